#pragma once
// Links of map objects to the areas of records, paddocks and perennial plantings. A link group (DataLinkID) is a
// set of MapLinks rows, one per map object; a paddock names its groups in PdkStats (PdkMapID, ArableMapID,
// PastureMapID), a crop of a season in CropStats.MapID, a planting in PerennialCrops.MapLinkID.

#include <QList>
#include <QSet>
#include <QString>

class TAreaInfo;

namespace MapLinks {

// The layer group of the user map that belongs to the thematic map reports.
inline const QString ReportDataLayerGroup = QStringLiteral("_VEK_Report_Data_");

// Kinds of paddock link FindPaddockForMapObjectID matched.
enum TPaddockLinkKind : int { plNone = 0, plArable = 1, plBoundary = 2 };

// Whether the map links of the area are saved with records of that kind: the record kind has a table and the
// area carries map objects of its own (chosen, drawn or picked from the map).
bool CanSaveDataLink(int RecsID, const TAreaInfo &Area);
// MapLinks rows of the link with another object (every row of the link for ObjectID 0).
int CountOtherMapLinks(int DataLinkID, int ObjectID);
// Links the object to a paddock field (PdkMapID, ArableMapID or PastureMapID), drawing a new link ID when
// DataLinkID is 0 or less; Mode 1 replaces the link's objects, 0 only this object's row. The pasture link stores
// the object's area as the paddock's DSEArea; the others compare the paddock's area with the map's.
void CreateMapDataLinks(int PdkID, int ObjectID, int DataLinkID, const QString &FieldName, int Mode);
// Deletes the MapLinks rows of the paddock field's link and empties the field.
void EraseMapDataLinks(int PdkID, const QString &FieldName);
// Options of erasing a record's link: the layers keep the deletions in memory only; only the objects drawn as
// sub-areas go.
enum TEraseLinkOptions : int { elNoSave = 2, elSubAreasOnly = 4 };
// Deletes the link's map objects (with elSubAreasOnly only its sub-areas) from the map store, each with the objects
// attached to it on its layer and those inside it, loading them when needed, then every MapLinks row of the link. An object another link still holds
// stays. Unless elNoSave the layers they lay on are saved. The caller logs the MapLinks rows.
void EraseMapDataLinks(int DataLinkID, int Options);
// Adds the map object IDs of the link (ClientID 0 or less: the current client) to List; their number.
int FetchObjectIDsForDataLinkID(int ClientID, int DataLinkID, QList<int> &List);
// The data link of a paddock's crop in a season: its planting's link, else its crop summary's (the budget's crop
// summary, of the budget PABRID, when Budget); 0 when none.
int GetPaddockDataLinkID(int PABRID, int PdkID, const QString &Year, bool Budget, const QString &CropCode);
// The season's crop drawn by the object (the budget's crops in budget mode).
bool FindCropAreaForMapObject(int ObjectID, const QString &Year, int &PdkID, QString &CropCode, int &DataLinkID);
// The current paddock whose arable link, or else whose boundary link, holds the object.
bool FindPaddockForMapObjectID(int ObjectID, int &PdkID, int &DataLinkID, int &Kind);
// The summed area, in square metres, of the link's objects the map manager holds.
double GetDataLinkObjectsArea(int DataLinkID);
// Sub-areas drawn in the job being entered; IsSubAreaObject also knows those stored as sub-areas of a link.
QSet<int> &DrawnSubAreas();
bool IsSubAreaObject(int DataLinkID, int ObjectID);
// Links the object to a planting (a new link ID when DataLinkID is 0 or less; Mode 1 first drops the link's
// other objects) and names the link in the planting and its crops of the seasons.
int LinkPerennialToMapObject(int AutoRecID, int ObjectID, int DataLinkID, int Mode);
// Writes the MapLinks rows of a record's area under DataLinkID: its own object (a sub-area when freshly drawn), or
// the objects of the paddock or crop link it was drawn by.
void SaveMapDataLinks(int RecsID, int DataLinkID, const TAreaInfo &Area);
// Deletes the sub-area objects of the planting's link, its MapLinks rows, and the link in the planting and its
// crops.
void UnlinkPerennialMapObject(int AutoRecID);
// The question when an object is assigned to a paddock or planting that has objects already: True to add to them,
// False to replace them; Cancelled set when the user cancelled.
bool AskMapAssignMode(bool Perennial, int LinkedObjects, bool &Cancelled);

// The highest map object number that a link of any client's dataset holds (0 when none): the map store draws its
// object numbers above it, so a link never points at an object drawn after it.
int HighestLinkedObjectID();

// Gives the records their map services (AreaInfo::TMapLinkServices) and the map store the links' object numbers.
void Register();

} // namespace MapLinks
