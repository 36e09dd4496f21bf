#pragma once
// The records of a laboratory test member: headers of a paddock and season, the items of a record with their
// master data (name, guide range, numeric or not), the generator that gives a record one item row per item in use,
// the duplicate count of the maintenance dialog, notes, results and the deletion of a record. Every typed text
// reaches SQL as a bound value; every write of more than one statement runs in one transaction of the main
// database.

#include "vek/labtests/LabTestMembers.h"
#include "platform/db/InputRanges.h"
#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace LabTests {

// The key values a header carries between the window and the add or edit routine.
struct TTestRecord {
    int JobNo = 0;
    int PdkID = 0;
    int FarmID = 0;
    QString Year;
    QString Farm;
    QString Pdk;
    TDateTime TheDate = 0;
    QString Site;
    // Leaf and sap records: the growth stage (a value above 0 presets the dialog).
    int GrowthID = 0;
    bool Added = false;
};

// One header row as the window shows it.
struct THeaderRow {
    int JobNo = 0;
    int PdkID = 0;
    QString Year;
    TDateTime TheDate = 0;
    QString CropCode;
    QString Site;
    QString Notes;
    int MapID = 0;
    int PABRID = 0;
    QString FarmPdk; // farm, " / ", paddock
    QString Variety; // variety name (crop name in viticulture-only datasets); empty without a crop row
    // Virus records: the test type (with its name), the laboratory's test ID and the sample's comment; whether
    // linked documents are kept.
    int VirusTestTypeID = 0;
    // Water records: the water source (PumpList) and its name.
    int PumpID = 0;
    QString Pump;
    // Leaf and sap records: the growth stage at sampling (GrowthStagesMaster) and its name.
    int GrowthID = 0;
    QString Stage;
    QString VirusTestType, TestID, Comment;
    bool HasLinkedDocuments = false;
    // Soil, leaf and sap records: the soil zone or region (SoilList) and the paddock zone (its map object), with
    // their names.
    int SoilTypeID = 0;
    QString Soil;
    int ZoneMapID = 0;
    QString PdkZoneName;
    // Soil records: the depth list's entry (its text) or, for records made before the list, a free depth in
    // centimetres; below 0 when not given. Whether recycled water irrigates the site.
    int TestDepth = -1, TestDepthID = -1;
    QString SoilTestDepth;
    bool SiteIrrigated = false;
};

// One item row of a record, with the master list's calculated fields.
struct TItemRow {
    int ID = 0;
    int UserPick = 0;
    QVariant Result; // null until entered
    QString Comment;
    QString LongName;
    QString Guide;   // "low - high" for numeric items with a guide
    bool IsNumeric = false;
};

// What a numeric test item's result can be, by its name: a pH from 0 to 14, any other measured amount not
// negative, within what the results' column holds.
TInputRange ResultRange(const QString &ItemName);
// The note refusing Text typed as a result of the item (empty when it is none or a result the item can be).
QString ResultRefusal(const QString &ItemName, const QString &Text);

// Headers of a paddock and season, ordered by date, then site.
std::vector<THeaderRow> LoadHeaders(const TMemberInfo &M, int PdkID, const QString &Year);
// A header by JobNo; JobNo 0 when there is none.
THeaderRow LoadHeader(const TMemberInfo &M, int JobNo);
// The record's items in UserPick order. Each row's master data is read by its own query (a missing item leaves
// the calculated fields empty).
std::vector<TItemRow> LoadItems(const TMemberInfo &M, int JobNo);

// Other records of the paddock with that date and site (the record's own JobNo, 0 for a new one, left out).
int CountDuplicates(const TMemberInfo &M, int JobNo, int PdkID, TDateTime TheDate, const QString &Site);

// Adds a header from the values (site cut to 20 characters, a blank crop saved as "#") and generates its items,
// all in one transaction; returns the new JobNo. Errors propagate with nothing written.
int AddRecord(const TMemberInfo &M, const THeaderRow &Values);
// Saves an edited header (paddock, season, date, crop, site); items are not regenerated.
void SaveHeader(const TMemberInfo &M, const THeaderRow &Values);
// One item row per item in use: existing rows take the item's UserPick, missing ones are appended with an empty
// result; rows of items out of use stay. Returns the rows written; JobNo 0 or less does nothing.
int GenerateDetails(const TMemberInfo &M, int JobNo);
// Items in use that the record has no row for.
int CountMissingItems(const TMemberInfo &M, int JobNo);
// The kind's test items in use (UserPick above 0).
int ItemsInUse(const TMemberInfo &M);
// Writes the notes; an empty text stores NULL.
void SetNotes(const TMemberInfo &M, int JobNo, const QString &Notes);
// Writes an item's result (null when the variant is null) and comment (cut to 20 characters).
// The characters an item row's Comment column holds.
inline constexpr int ItemCommentLength = 20;
void SaveItem(const TMemberInfo &M, int JobNo, int ID, const QVariant &Result, const QString &Comment);
// Removes an item row of a record.
void DeleteItem(const TMemberInfo &M, int JobNo, int ID);
// Deletes a record with its items in one transaction, for the members that keep map objects also the sub-areas
// drawn for the record and its map links (between the two deletes); errors propagate after the rollback.
void DeleteRecord(const TMemberInfo &M, int JobNo);
// ---- Water records: one source (PumpList) and calendar year of the date, no paddock and no dialog.
// The records of a source in a year ("1900" when the year is not a number), by date.
std::vector<THeaderRow> LoadWaterHeaders(int PumpID, const QString &Year);
// The title line: the source's name, then " / " and the year of the date when there is one.
QString PumpYear(const QString &Pump, TDateTime Date);
// The source of that name (case and surrounding blanks ignored); 0 when none.
int FindWaterSource(const QString &Name);
// A new source of that name (cut to 50 characters); its PumpID.
int AddWaterSource(const QString &Name);
// "Please specify a Pump / Water Source before proceeding." or the date's message; empty when it may post.
QString ValidateWaterRec(int PumpID, TDateTime TheDate);
// A new record under the JobNo drawn when Add was pressed, its header and generated items in one transaction.
void AddWaterRecord(int JobNo, int PumpID, TDateTime TheDate);
void SaveWaterHeader(int JobNo, int PumpID, TDateTime TheDate);

// The growth stages a leaf or sap record may take, by name: in a viticulture-only dataset the vineyard stage set's.
struct TGrowthStage {
    int ID = 0;
    QString Name;
};
QList<TGrowthStage> GrowthStages(bool VitOnly);

// The soil zones and regions (SoilList) and the soil test depths (SoilTestDepths, by their text), for the dialog's
// lists.
struct TListEntry {
    int ID = 0;
    QString Name;
};
QList<TListEntry> SoilZones();
QList<TListEntry> SoilTestDepthList();
// The season, paddock and farm of a soil record, as its outline path names them; false when there is no record.
bool SoilRecordPlace(int JobNo, QString &Year, QString &Pdk, QString &Farm);

// The virus test types, by name.
struct TVirusTestType {
    int ID = 0;
    QString Name;
};
QList<TVirusTestType> VirusTestTypes();
// The message refusing a name (empty, or another type's name ignoring case); empty when it may be kept. ExceptID: the
// type being renamed.
QString VirusTestTypeNameRefused(const QString &Name, int ExceptID);
// The new type's ID; names cut to 50 characters.
int AddVirusTestType(const QString &Name);
void RenameVirusTestType(int ID, const QString &Name);
bool VirusTestTypeInUse(int ID);
void DeleteVirusTestType(int ID);

// The PABRID a header post stamps for the member; -1 when the member stamps none.
int StampedPABRID(const TMemberInfo &M);

} // namespace LabTests
