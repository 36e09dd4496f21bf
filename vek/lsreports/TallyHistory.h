#pragma once
// The mob tally history: day by day over a period, the head a mob's stocking rows give, printed as a line on each
// day that tally changes and on the last day, beside the change the livestock activities and mob splits recorded
// that day. A pure function of the mob's rows, so the listing only prints the lines.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace TallyHistory {

struct TStockingRow {
    bool Current = false;
    TDateTime TheDate = 0, OutDate = 0;
    int Tally = 0;
};
// One ls_mobstats row of the mob.
struct TNumberChange {
    TDateTime TheDate = 0;
    double Purchases = 0, Sales = 0, Births = 0, Strays = 0, Losses = 0, Deaths = 0, Rations = 0, Corrections = 0,
           Agistments = 0, Transfers = 0;
    int ActivityID = 0;
};
// One split row naming the mob as its source (From) or destination.
struct TSplit {
    TDateTime TheDate = 0;
    bool From = false;
    int Tally = 0;
};

struct TDayLine {
    TDateTime Day = 0;
    int Tally = 0;
    // The change from the last line's tally; not shown while that tally was 0.
    bool MovesShown = false;
    int MovesChange = 0;
    // The change recorded by the day's activities and splits; not shown on a day with neither.
    bool RecordedShown = false;
    double Recorded = 0;
};

// The change a number-change row records: purchases - sales + births + strays - losses - deaths - rations +
// corrections + agistments + transfers (a group transfer out, 1174, counts negative).
double RecordedChange(const TNumberChange &Change);
// The lines from From to To; Today is the latest stocking date of the stocked-at test.
QList<TDayLine> DayLines(const QList<TStockingRow> &Rows, const QList<TNumberChange> &Changes,
                         const QList<TSplit> &Splits, TDateTime From, TDateTime To, TDateTime Today);

// The statements the mob's rows are read with (client database; :MobCode).
QString StockingSQL();
QString ChangesSQL();
QString SplitsSQL();
// The lines of the mob of that code read from the client database.
QList<TDayLine> MobDayLines(const QString &MobCode, TDateTime From, TDateTime To, int *MobID = nullptr);

} // namespace TallyHistory
