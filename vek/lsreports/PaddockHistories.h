#pragma once
// The paddock livestock histories: the entries of the "Paddock Status & Grazing Histories" selector (mob movements
// in and out of paddocks, the stocking rate status at a date, grazing days over a period, the annual grazing-days
// and kilograms tables), which controls each entry shows, its stories and statements; the stocking rate work table;
// a paddock's grazing days over a period with the days grazed; the twelve-month window and the annual tables' totals.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSGrazingCalcs.h"

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

namespace PaddockHistories {

enum TEntry : int { phMoves, phStockingRate, phGrazingDays, phAnnualGrazing, phAnnualKilograms, kEntryCount };

QString EntryCaption(int Entry);
QString Story(int Entry);

// The controls an entry shows.
struct TEntryControls {
    bool Categories = false, Options = false, Range = false, SingleDate = false, Months = false, PerKm = false;
    QString PaddockStep, DateStep;
};
TEntryControls Controls(int Entry, bool ShowinLUPerKm);

// " Between <from> and <to>".
QString Between(TDateTime From, TDateTime To);
// The movements of the period: stays whose in or out date lies in it, by farm, paddock, date and time.
QString MovesSQL(TDateTime From, TDateTime To);

// Fills the work table LSPaddockStockingRate from the stocking source SQL: the rows of the chosen paddocks and
// categories (with AtDate, only those stocked on Date). Every value is bound. Returns the rows written.
int FillPaddockStockingRateTable(const QString &SQL, bool AtDate, TDateTime Date);
// The status listing's statement over the work table: per paddock the units, head and largest area.
QString StockingRateReportSQL();

// The grazing-days period: the earlier date to the later, and its length in days; one day for a single day (the
// start then a day earlier).
struct TGrazingPeriod {
    TDateTime Start = 0, End = 0;
    double Length = 0;
};
TGrazingPeriod GrazingPeriod(TDateTime From, TDateTime To);

// One paddock's grazing over the period.
struct TPaddockGrazing {
    double Area = 0;        // the grazing area, 0 taken as 1
    double GrazingDays = 0; // livestock-unit grazing days, after feeding and lock-ups with Adjust
    int DaysGrazed = 0;     // distinct days stocked, at most the period's whole days
    int Feeding = 0, Fodder = 0;
    QString Marks() const; // " *" for feeding, once more for fodder
};
// The stocked rows of the paddock in the period that Accept lets through (the chosen categories).
TPaddockGrazing PaddockGrazing(int PdkID, double DSEArea, const TGrazingPeriod &Period, bool Adjust,
                               const std::function<bool(TDataSet *)> &Accept);

using LSGrazingCalcs::MonthWindow;
using LSGrazingCalcs::TMonthWindow;
// " for the 12 month period to <long month> <year>" after the caption.
QString AnnualTitle(const QString &Caption, int Month, int Year);

// One paddock's line of the annual grazing table: the month values (per hectare or km²), their sum and whether the
// paddock was ever stocked.
struct TAnnualLine {
    bool Stocked = false;
    QList<double> Values;
    double Total = 0;
};
TAnnualLine AnnualGrazingLine(int PdkID, bool Adjust, bool PerKm, const TMonthWindow &Window);
// The kilograms table's line: average kilograms per hectare of each begun month.
TAnnualLine AnnualKilogramsLine(int PdkID, const TMonthWindow &Window);

// A farm's sums of the annual grazing table: area-weighted paddock totals; the area also as the report's running
// total, which no farm resets.
struct TAnnualTotals {
    double WeightedTotal = 0, FarmArea = 0, RunningArea = 0;
    void StartFarm() { WeightedTotal = FarmArea = 0; }
    void Add(double Area, double Total)
    {
        WeightedTotal += Area * Total;
        FarmArea += Area;
        RunningArea += Area;
    }
    double FarmFigure() const;
};

} // namespace PaddockHistories
