#pragma once
// The cropped area summaries of a budget: the work table AreaSummaryReport filled with the crop areas of the
// current paddocks for the four seasons before the budget season and for the budget ("Out of Crop" rows for a
// paddock without a crop), each row's share of its season's total, the crosstab texts of the listings and the
// budget's crop areas of the pie.

#include <QString>
#include <QStringList>

namespace AreaSummaries {

// Season keys: "xxA" + an actual season, "xxB" + the budget season.
QString ActualKey(int Season);
QString BudgetKey(int Season);

struct TFill {
    QStringList SeasonKeys; // in the order filled: the four actual seasons ascending, then the budget
    double OutOfCrop = 0;   // arable area of the current paddocks without a budget crop
};

// Empties the work table, then fills it for the four seasons from FirstActualSeason and the budget's season.
TFill FillAreaSummaryTable(int FirstActualSeason, int BudgetSeason, int BudgetID);
// Sets each row's percentage of its season's total area (Grouped: of its season's and farm's); a total of 0
// leaves the percentages empty.
void UpdatePercentages(bool Grouped);
// "DELETE FROM AreaSummaryReport".
void EmptyWorkTable();

// The listings' crosstab on the work database: areas or percentages, with or without the farm heading.
QString ListingSQL(bool Percentages, bool Grouped);
// The budget's crop areas, the budget ID its parameter ":1".
QString BudgetCropsSQL();

} // namespace AreaSummaries
