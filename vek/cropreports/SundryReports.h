#pragma once
// The sundry consumables reports' data: the sundry records by paddocks or by crops, narrowed to actual records or
// a budget (joined to the budget's own crops) and to two dates, with the order, standard report and filter
// fields of each report-list entry.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace SundryReports {

// Indices of the report list.
enum TEntry { eByArea = 0, eBySundry = 1 };

struct TGenerateInput {
    int Entry = eByArea;
    bool ByCrops = false;
    int BudgetID = 0;   // 0 for actual records
    QString BudgetName; // the budget label's text
    bool TwoDates = false;
    TDateTime FromDate = 0, ToDate = 0;
    QString SeasonText = QStringLiteral("9999");
};

struct TGenerated {
    QString SQL, Suffix, ReportName, FilterFields;
};
TGenerated BuildRun(const TGenerateInput &In);

} // namespace SundryReports
