#pragma once
// The machinery operations reports' data: the machinery records by paddocks or by crops, narrowed to actual records
// or a budget (joined to the budget's own crops) and to two dates, with the order, standard report and filter fields
// of each report-list entry; and the job areas of the "Grouped by Operations" reports, which count the area of each
// job once however many machines worked it.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TDataSet;

namespace MachineryReports {

// Indices of the report list; the last is on the paddock menu only.
enum TEntry { eByArea = 0, eByOperation = 1, eByMachine = 2, eByPdkCropOps = 3, eUsageByMachine = 4 };

// A selector's choices for a report of machinery or manual work records.
struct TWorkRecordsInput {
    int Entry = 0;
    bool ByCrops = false;
    int BudgetID = 0;   // 0 for actual records
    QString BudgetName; // the budget label's text
    bool TwoDates = false;
    TDateTime FromDate = 0, ToDate = 0;
    QString SeasonText = QStringLiteral("9999");
};
using TGenerateInput = TWorkRecordsInput;

// The browse query of that name without its order, narrowed to actual records or the budget (read with the budget's
// own crops) and to the two dates, on the record table Table.
QString NarrowedSQL(const QString &BrowseName, const QString &Table, const TWorkRecordsInput &In);

struct TGenerated {
    QString SQL, Suffix, ReportName, FilterFields;
    bool Listing = false;  // the listing by crops within paddocks instead of a standard report
    bool JobAreas = false; // the standard report takes the job-area hooks
    bool Nothing = false;  // the entry generates no report
};
TGenerated BuildRun(const TGenerateInput &In);

// The title suffix: the season, or " - Budget: " and the budget's name, then " Between ... and ..." for two dates;
// "9999" when nothing is left.
QString Suffix(const QString &Table, const TWorkRecordsInput &In);

// The job areas of one report run.
class TJobAreaTally {
public:
    void Reset();
    // Counts the rows of the operation whose last row is Last (0-based in the dataset's filtered rows): back from
    // it while MachOpID stays the same, each job (operation, client, job, paddock, season and, when the dataset has
    // it, crop code) once. Returns the operation's job area.
    double AddOperation(TDataSet *DataSet, int Last);
    double Operation() const { return FOperation; }
    double Report() const { return FReport; }
    // "(Job Area : n)".
    static QString Caption(double Area);

private:
    double FOperation = 0, FReport = 0;
};

// The row whose group a footer printing now ends: footers print on their group's last row.
int EndingRow(TDataSet *DataSet);

} // namespace MachineryReports
