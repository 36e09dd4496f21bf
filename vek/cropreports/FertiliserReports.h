#pragma once
// The fertiliser reports' data: each report-list entry's query by paddocks or by crops, narrowed to the plan or
// budget and the dates, with its sort order and the standard report or nutrient listing it runs.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace FertiliserReports {

// Indices of the report list.
enum TEntry { eByArea = 0, eByProduct = 1, eNutrients = 2, eSpecialBlends = 3 };

// What Generate knows when it builds the query.
struct TGenerateInput {
    int Entry = 0;
    bool ByCrops = false;
    int BudgetID = 0;      // 0 for actual records
    QString BudgetName;    // the plan's name shown for a budget
    bool TwoDates = false; // the date type's second item
    TDateTime FromDate = 0, ToDate = 0;
    QString SeasonText = QStringLiteral("9999"); // the selections' single season, or "9999"
};

// Where an entry goes: a standard report with its filter fields, or a nutrient listing (ReportName empty).
struct TGenerated {
    QString SQL;          // sorted
    QString Suffix;       // the title suffix; "9999" for none
    QString ReportName;   // the standard report; empty for the nutrient listings
    QString FilterFields; // the standard report's filter fields
    bool SpecialBlends = false;
};
TGenerated BuildRun(const TGenerateInput &In);

} // namespace FertiliserReports
