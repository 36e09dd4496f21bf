#pragma once
// The sections of the annual crop summary: the records that belong to one crop of a paddock and season (the crop's
// own and the crop's share of whole-paddock records, crop code "#"), one block per kind of record with the query
// that lists it, and their completion for a crop area. A whole-paddock record over more than the crop's area is
// charged to the crop for the crop's area only, pro rata to its total cost (NewArea, TotalCost).

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace CropSections {

// One section of the crop summary.
struct TSQLData {
    int ActivityID = 0;
    QString Heading, Caption, SQL;
    // The record table the section's key condition qualifies.
    QString TableName;
};
using TSQLDataList = std::vector<std::unique_ptr<TSQLData>>;

// The monitoring operations, whose rows print without type heading or footer.
bool IsMonitoring(int ActivityID);

// The crop summary's section query texts by name ("CropRecs", "ChemHerb", "YieldEstimates", ...); empty for an
// unknown name.
QString SectionQuery(const QString &Name);
QStringList SectionQueryNames();

// Appends the sections of the selected operation names (exact match) in the report's order, each limited to
// PABRID; split manual tasks take their methods from WorkList.
void BuildSectionList(TSQLDataList &List, bool Split, const QStringList &SelectedItems, int PABRID);
// The section's query for the crop area (paddock, season, crop code); a budget PABRID turns CropStats into the
// budget's CropStats_Budget rows.
QString BuildSectionSQL(const TSQLData &Section, int PdkID, const QString &Season, const QString &CropCode, int PABRID);

} // namespace CropSections
