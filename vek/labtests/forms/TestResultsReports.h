#pragma once
// The laboratory test listings: results as a crosstab (one column per chosen item, listed by paddock or by crop),
// details (one line per result, by paddock or by crop) and the soil and leaf/tissue results of each sample side
// by side. Each previews modally and is freed afterwards. The crop monitoring selector uses the two results
// listings too, which is why the report type covers its lists (7 to 10).

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace TestResultsReports {

// Report types: 1 soil, 2 leaf, 3 water, 4 sap, 5 salt, 6 virus, 7 nutrients, 8 monitoring items, 9 and 10
// targets, 11 bud dissections.
struct TTableInput {
    int Kind = 0;
    QString SQL, Season = QStringLiteral("9999");
    TDateTime FromDate = 0, ToDate = 0;
    bool DatesMode = false;
    QStringList Items;
    bool Full = true;
    QString Title;
    bool ByManagementGroup = false, ByZone = true, ListIndicators = false;
    // The details and combined listings: the record table ("soilrecs"); the combined listing's data query.
    QString RecordTable, DataSQL;
    // The row filter by the selections and dates; off only to measure what it costs.
    bool RecordFilter = true;

    // The screens' argument list: kind, SQL, season, from date, to date, dates mode, items, full, title,
    // management groups, zones, indicator paddocks, record table, data SQL. Callers may stop after the title.
    QVariantList Args() const;
    static TTableInput FromArgs(const QVariantList &Args);
};

// Grouped by farm, paddock and season, and zone.
void ShowSoilTestsReport(const TTableInput &In);
// Grouped by crop, variety, season and zone.
void ShowCropSoilTestsReport(const TTableInput &In);
// One line per result, by farm, paddock, date and zone. Without a report type the test table is read from the
// title's words.
void ShowSoilTestDetails(const TTableInput &In);
// One line per result, by crop, variety, date and zone.
void ShowCropSoilDetails(const TTableInput &In);
// Soil and leaf/tissue results of each sample side by side: SQL groups the samples, DataSQL holds their results.
void ShowSoilLeafCombinedReport(const TTableInput &In);

// The test table the details listing takes from a title: "ap" sap, "oil" soil, "alt" salt, "ater" water, "eaf"
// leaf, "utrient" nutrients; a later word wins.
QString TestTableFromTitle(const QString &Title);
// The title with " Between <from> and <to>" (dates mode) or " <season>" (one season).
QString FullTitle(const TTableInput &In);

} // namespace TestResultsReports
