#pragma once
// The record-table catalogue: record-table numbers (RecsID), activity IDs and table names converted both ways, the
// display captions of the record kinds, and the activity lists the diaries filter by (the datasets of a kind are in
// vek/records/RecsDatasets.h). Several kinds share one physical table (HarvRecsOther, CMonRecs, attrecs), so a
// table name does not identify a kind.

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>

class TDataSet;

namespace dbRecs {

// A set of RecsIDs (members 0 to 55).
using TRecsIDSet = std::bitset<56>;

// The RecsID of an activity; an unknown activity gives 1 and, unless Quiet, an error message box.
int GetRecsIDForActivityID(int ActivityID, bool Quiet = false);
// The activity of a RecsID; an unknown RecsID shows an error message box and gives -1.
int GetActivityIDForRecsID(int RecsID);
// The RecsID of a table or pseudo-table name (any case), at the first match in the catalogue's lookup order;
// unknown names give 1, silently.
int GetRecsIDForTableName(const QString &TableName, bool Quiet = true);
int GetActivityIDForTableName(const QString &TableName);
// The physical table of a RecsID; raises for an unknown number.
QString GetTableNameForRecsID(int RecsID);
QString GetTableNameForActivityID(int ActivityID, bool Quiet = false);
// The table names of the RecsIDs 0 to 50 of the set, ascending, each name once.
QStringList GetTableNameListForRecsSet(const TRecsIDSet &RecsIDs);
// The four laboratory test record tables.
QStringList GetTestRecsTableList();
// The caption of a record kind; "Unknown Recs (n)" for a RecsID without one. A planting is "Planting" with
// horticulture in use: the edition's flag, or the open client's where the caller knows it.
QString GetDisplayNameForRecsID(int RecsID);
QString GetDisplayNameForRecsID(int RecsID, bool Horticulture);
QString GetDisplayNameForActivityID(int ActivityID);
QString GetDisplayNameForTableName(const QString &TableName);

bool ActivityHasRecordTable(int ActivityID);
// The names of the records module's datasets of a RecsID, comma-separated ("ls:" first for the livestock
// module's); empty for kinds without one.
QString RecsDatasetNames(int RecsID);

// Activity IDs disabled in the client's Activities table, and those hidden in this run (the disabled ones plus
// those hidden with the local filter). Both live for the whole run.
QList<int> &DisabledActivities();
QList<int> &HiddenActivities();

} // namespace dbRecs
