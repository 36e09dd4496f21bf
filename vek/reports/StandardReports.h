#pragma once
// Listing reports defined by rows of the queries database's StandardReports table: the run options, the item
// columns' settings kept between reports, and the parsers of the definition lines. The report built from a row
// is the screens' (vek/reports/forms/StdReport.h).

#include <QString>
#include <QStringList>

namespace StandardReports {

// The run options, combined as bits of one byte.
enum TStdReportOption : int {
    sroNone = 1,
    // The record filter on areas and items, without a season test.
    sroAreasAndItems = 2,
    // Item columns built at run time from the stored column settings.
    sroBuildColumns = 8,
    // A record passes when the value of the one field FilterFields names is a selected item.
    sroListedFieldFilter = 16,
    // A record passes when the value of ItemField is a selected item...
    sroItemFieldFilter = 32,
    // ... by its integer value among the selected items' IDs.
    sroItemFieldIsID = 64,
};
using TStdReportOptions = int;

// The item columns of reports run with sroBuildColumns. A copy of the names is kept, never the caller's list.
struct TLoadColumnInfo {
    QStringList ColumnList;
    bool UseShortNames = false;
    QString MasterTable;
    QString ValueMask;
    QString PdkTotalExpr;
    QString FooterTotalExpr;
    QString SummaryTotalExpr;
    QString BusinessUnitTotalExpr;
};

// Stays in force for every later report with sroBuildColumns, until set again.
void SetStdReportOptions(QStringList ColumnList, bool UseShortNames, const QString &MasterTable,
                         const QString &ValueMask, const QString &PdkTotalExpr, const QString &FooterTotalExpr,
                         const QString &SummaryTotalExpr, const QString &BusinessUnitTotalExpr);
const TLoadColumnInfo &LoadColumnInfo();

// The fields of one definition line: split at commas outside quoted runs (a quote of either kind opens a run,
// either kind closes it), each trimmed and unquoted; none for an empty line. A trailing ";" is dropped.
QStringList SplitDefinitionLine(const QString &Line);
// Without its opening quote and then its closing quote, "'#39'" becoming a single quote; texts of one character
// are returned as they are.
QString UnquoteDefinitionText(const QString &Text);

// The query of one definition row, the name bound as :Report (names may hold both quote kinds).
QString DefinitionSQL();
// Whether the season text names one season: a positive whole number of at most four characters, not "9999"
// (every season).
bool IsSingleSeason(const QString &Season);
// The printed title: the caption, the season unless "9999", and " (Summary)" for a report without details.
QString ReportTitle(const QString &Caption, const QString &Season, bool ShowDetails);

} // namespace StandardReports
