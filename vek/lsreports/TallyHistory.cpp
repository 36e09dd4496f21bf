/*
 * Compares, day by day, the head a mob's stocking rows give with the changes its activities and
 * splits recorded. MobDayLines reads the three sets of rows for a mob code and passes them to
 * DayLines, which does the whole calculation in memory. The two figures on a line come from
 * different tables and are computed independently, so they can disagree.
 */
#include "vek/lsreports/TallyHistory.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSStockingQueries.h"

#include <memory>

namespace TallyHistory {

double RecordedChange(const TNumberChange &C)
{
    // Activity 1174 stores the head leaving as a positive number, so 20 transferred counts as -20.
    // Corrections and agistments are added with the sign they are stored with.
    const double transfer = C.ActivityID == 1174 ? -C.Transfers : C.Transfers;
    return C.Purchases - C.Sales + C.Births + C.Strays - C.Losses - C.Deaths - C.Rations + C.Corrections +
           C.Agistments + transfer;
}

QList<TDayLine> DayLines(const QList<TStockingRow> &Rows, const QList<TNumberChange> &Changes,
                         const QList<TSplit> &Splits, TDateTime From, TDateTime To, TDateTime Today)
{
    QList<TDayLine> lines;
    // Starting from 0 gives the first stocked day a line of its own, without a movement figure
    // because there is nothing to compare it with.
    int last = 0;
    // Whole days are stepped with both ends included. A From later than To gives no lines.
    for (TDateTime day = SysUtils::DateOf(From); day <= SysUtils::DateOf(To); day += 1) {
        int tally = 0;
        // The rows in force on the day are added up, so a mob spread over two paddocks with 60 and
        // 40 head has a tally of 100.
        for (const TStockingRow &r : Rows)
            if (LSStockingQueries::IsStockedAtDate(r.Current, r.TheDate, r.OutDate, day, Today))
                tally += r.Tally;
        // Ten births and ten sales on one day leave the tally as it was, so that day has no line
        // unless it is the last one. The last day is printed even with no change and then shows a
        // movement of 0.
        if (tally != last || day == SysUtils::DateOf(To)) {
            TDayLine line;
            line.Day = day;
            line.Tally = tally;
            // Going from 100 to 90 shows -10, and ten deaths entered that day make Recorded -10 as
            // well. From 0 to 90 the change is computed but not shown.
            line.MovesShown = last != 0;
            line.MovesChange = tally - last;
            for (const TNumberChange &c : Changes)
                if (SysUtils::DateOf(c.TheDate) == day) {
                    // Set by the presence of a record and not by its amount, so entries that
                    // cancel out show 0 instead of a blank.
                    line.RecordedShown = true;
                    line.Recorded += RecordedChange(c);
                }
            for (const TSplit &s : Splits)
                if (SysUtils::DateOf(s.TheDate) == day) {
                    line.RecordedShown = true;
                    line.Recorded += s.From ? -s.Tally : s.Tally;
                }
            lines << line;
        }
        // Updated each day, yet it still equals the last printed tally, because a day on which it
        // changes always gets a line.
        last = tally;
    }
    return lines;
}

QString StockingSQL()
{
    return QStringLiteral("Select Farm, Pdk, thedate, outdate, tally, current, mobid from ls_stockedpaddocks where "
                          "mobcode = :MobCode order by thedate");
}

QString ChangesSQL()
{
    return QStringLiteral("SELECT S.TheDate, S.Purchases, S.Sales, S.Births, S.Strays, S.Losses, S.Deaths, S.Rations, "
                          "S.Corrections, S.Agistments, S.Transfers, S.ActivityID FROM LS_MobStats AS S INNER JOIN "
                          "LS_MobsList AS M ON S.MobID = M.MobID WHERE M.MobCode = :MobCode");
}

QString SplitsSQL()
{
    return QStringLiteral("SELECT frommob, tomob, tally, TheDate FROM ls_MobSplits WHERE frommob = :MobCode OR tomob = "
                          ":MobCode");
}

// Each of the three statements has :MobCode as its only parameter, so one set of bound values
// serves them all. The blocks destroy each query before the next is opened.
QList<TDayLine> MobDayLines(const QString &MobCode, TDateTime From, TDateTime To, int *MobID)
{
    const dbUtil::TBoundValues binds{{QStringLiteral("MobCode"), MobCode}};
    const auto num = [](TDataSet *Q, const char *Field) {
        TField *f = Q->FindField(QString::fromLatin1(Field));
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    // A Null date becomes 0, the same value a TStockingRow has for an OutDate that is not set.
    const auto date = [](TDataSet *Q, const char *Field) {
        TField *f = Q->FindField(QString::fromLatin1(Field));
        return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
    };
    QList<TStockingRow> rows;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(StockingSQL(), binds);
        // Taken from the earliest stocking row, as the statement sorts by date. A code without
        // stocking rows gives 0, even if it has activities or splits.
        if (MobID)
            *MobID = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("mobid"))->AsInteger();
        for (q->First(); !q->Eof(); q->Next()) {
            TField *current = q->FieldByName(QStringLiteral("current"));
            rows << TStockingRow{!current->IsNull() && current->AsBoolean(), date(q.get(), "thedate"),
                                 date(q.get(), "outdate"), int(num(q.get(), "tally"))};
        }
    }
    QList<TNumberChange> changes;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(ChangesSQL(), binds);
        for (q->First(); !q->Eof(); q->Next()) {
            TNumberChange c;
            c.TheDate = date(q.get(), "TheDate");
            c.Purchases = num(q.get(), "Purchases");
            c.Sales = num(q.get(), "Sales");
            c.Births = num(q.get(), "Births");
            c.Strays = num(q.get(), "Strays");
            c.Losses = num(q.get(), "Losses");
            c.Deaths = num(q.get(), "Deaths");
            c.Rations = num(q.get(), "Rations");
            c.Corrections = num(q.get(), "Corrections");
            c.Agistments = num(q.get(), "Agistments");
            c.Transfers = num(q.get(), "Transfers");
            c.ActivityID = int(num(q.get(), "ActivityID"));
            changes << c;
        }
    }
    QList<TSplit> splits;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SplitsSQL(), binds);
        // The code is compared without regard to case, so a split stored as "ab1" still counts for
        // "AB1". Each side is tested on its own, without an else, so one row can add two entries.
        for (q->First(); !q->Eof(); q->Next()) {
            // A split of a mob into itself both takes and gives.
            if (q->FieldByName(QStringLiteral("frommob"))->AsString().compare(MobCode, Qt::CaseInsensitive) == 0)
                splits << TSplit{date(q.get(), "TheDate"), true, int(num(q.get(), "tally"))};
            if (q->FieldByName(QStringLiteral("tomob"))->AsString().compare(MobCode, Qt::CaseInsensitive) == 0)
                splits << TSplit{date(q.get(), "TheDate"), false, int(num(q.get(), "tally"))};
        }
    }
    return DayLines(rows, changes, splits, From, To, LSJobServices::GetTodaysDate());
}

} // namespace TallyHistory
