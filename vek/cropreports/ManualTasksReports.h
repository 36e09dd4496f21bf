#pragma once
// The manual task reports' data: the manual work records by paddocks or by crops (crops named only), narrowed to
// actual records or a budget (joined to the budget's own crops) and to two dates, with the order and the standard
// report or listing of each report-list entry, grouped by project first when the client groups by projects.

#include "vek/cropreports/MachineryReports.h"

#include <QString>

namespace ManualTasksReports {

// Indices of the report list.
enum TEntry { eByArea = 0, eByTask = 1, eByCategory = 2, eByPdkCrop = 3 };
// The listings of this family.
enum TListing { lsNone, lsByPaddocks, lsByPaddocksInProjects, lsByCropsInPaddocks };

struct TGenerateInput : MachineryReports::TWorkRecordsInput {
    bool Projects = false; // the client groups by projects
};

struct TGenerated {
    QString SQL, Suffix, ReportName, FilterFields;
    TListing Listing = lsNone; // lsNone: the standard report ReportName
};
TGenerated BuildRun(const TGenerateInput &In);

// The fields each listing's rows are filtered by.
inline const QString ListingFilterFields = QStringLiteral("Farm;Pdk;Year;Task");

} // namespace ManualTasksReports
