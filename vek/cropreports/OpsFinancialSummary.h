#pragma once
// The operations and financial summary's data: its sections (one per kind of record, chemical kind, machinery
// operation kind, manual method and harvest kind) with the query that totals each over a date range, their
// completion for a paddock, farm or project, the overhead sections and the work table they read.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace OpsFinancial {

// One section of the report.
struct TSQLData {
    int OperationID = 0;
    QString OperationName, Caption, SQL;
    // The record table as the section's text names it ("croprecs", "chemrecs", ...).
    QString TableName;
    bool Overhead = false, OnFarm = false, OffFarm = false;
};
using TSQLDataList = std::vector<std::unique_ptr<TSQLData>>;

// The section query texts by name ("CropRecs", "ChemHerb", "MachLand", "OverheadsOnFarm", ...); empty for an
// unknown name.
QString SectionQuery(const QString &Name);
QStringList SectionQueryNames();
// The paddock's areas, plants and IsCurrent for :APdkID.
extern const QString PdkStatsSQL;

// The routine names failures are reported under.
extern const QString AddOnFarmRoutine, AddOffFarmRoutine, PopulateRoutine;

// The display names of every operation the report takes when none is selected (crop monitoring, weed counts,
// disease and pest monitoring and yield estimates left out).
QStringList DefaultOperations();

// Appends the sections of the selected operations (display names, exact match) in the report's order, each
// limited to PABRID.
void BuildSectionList(TSQLDataList &List, const QStringList &SelectedItems, int PABRID);
// The allocation sections, appended last: the on-farm overheads; with the Marrick client setting the off-farm
// "Allocated Discrepancies" and "General Maintenance". Failures reach the error trap under their routine.
void AddOnFarmOverheadToSQLList(TSQLDataList &List, int PABRID);
void AddOffFarmOverheadToSQLList(TSQLDataList &List, int PABRID);

// What a section is completed for.
struct TArea {
    bool ByPaddock = true;
    bool ProjectsMode = false;
    bool GroupByBusinessUnit = false;
    int ClientID = 0;
    // The paddock (by paddock), the farm (farm summary), or the project in projects mode.
    int PdkID = 0, FarmID = 0, ProjectID = 0;
    TDateTime FromDate = 0, ToDate = 0;
};
QString BuildSectionSQL(const TSQLData &Section, const TArea &Area);
// The section over the overheads farm's records (and the paddock's by paddock).
QString BuildOverheadSectionSQL(const TSQLData &Section, const TArea &Area);

// Rebuilds the work table AnnualReportWork for one paddock: emptied, then (with allocation, without the Marrick
// client setting, for an on-farm section and a current paddock) every selected operation's records of the date
// range of every uncoded overhead paddock. Failures reach the error trap under PopulateRoutine; the rows written
// stay. Returns the rows written.
int PopulateOverheadsWorkTable(const TSQLData &Section, bool AllocateOverheads, bool IsCurrent,
                               const QStringList &SelectedItems, const TArea &Area, int PABRID);
void ClearOverheadsWorkTable();

} // namespace OpsFinancial
