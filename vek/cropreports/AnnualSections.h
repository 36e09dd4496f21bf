#pragma once
// The sections of the annual summaries: one block of rows per kind of activity record (sowings, chemicals by type,
// fertilisers, sundries, irrigation, machinery by operation kind, manual tasks by method, harvests), each with the
// query that lists that kind for a paddock and season. The paddock summary's list follows the operations the user
// ticked (by display name) and the "Split Activities by Type" choice; a section's query is completed for a client,
// season and paddock before it opens.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace AnnualSections {

// Section flags.
enum TARDIFlag : unsigned {
    afOverheadRows = 1,
    afOnFarmOverhead = 2,
    afOffFarmOverhead = 4,
    afSowing = 8,
    afHarvest = 16,
    afChemical = 32,
    afChemicalMachinery = 64,
    afFertiliser = 128,
    afFertiliserMachinery = 256,
    afManualTask = 512,
    afMachinery = 1024,
    afSundries = 2048,
    afIrrigation = 4096,
};

// One section of the paddock summary.
struct TARDI {
    int ActivityID = 0;
    QString Heading;
    QString Caption;
    // Already limited to the report's PABRID.
    QString SQL;
    // The record table the completion qualifies ("chemrecs").
    QString TableName;
    unsigned Flags = 0;
    bool Has(TARDIFlag Flag) const { return (Flags & Flag) != 0; }
};
using TARDIList = std::vector<std::unique_ptr<TARDI>>;

// The operation IDs of the sections.
enum TOperation : int {
    opManualTasks = 1138,
    opSundries = 1139,
    opHay = 1140,
    opStraw = 1141,
    opFodder = 1142,
    opChemicals = 1143,
    opSowing = 1144,
    opFertiliser = 1145,
    opIrrigation = 1147,
    opHarvest = 1151,
    opMachinery = 1152,
    opGeneralOverheads = 1000,
    opOverheadAllocation = 1001,
};

// The paddock summary's section query texts by name ("CropRecs", "ChemHerb", "MachLand", ...); empty for an
// unknown name.
QString SectionQuery(const QString &Name);
// Every name SectionQuery knows.
QStringList SectionQueryNames();

// The manual work methods of WorkList, one section each when manual tasks are split.
QStringList ManualMethods();

// Appends the paddock summary's sections for the selected operation names (exact match) in the report's order;
// split manual tasks take their methods from WorkList on the data alias.
void BuildARDIList(TARDIList &List, bool Split, const QStringList &SelectedItems, int PABRID);
// The section's query for the client (none when 0 or less), season and paddock: the Marrick capital-project jobs
// left out, the budget's crops for a budget PABRID, sorted by the record table's date and job.
QString BuildSectionSQL(const TARDI &Section, int ClientID, const QString &Season, int PdkID, int PABRID);

} // namespace AnnualSections
