#pragma once
// Merging duplicate configuration list items: each merged item's master row is deleted and every row of the
// client database that refers to it (found through the FieldList metadata) is repointed to the item it is merged
// into, in one transaction per item. Error texts are collected in the merge log "MergeConfig.log".

#include <QList>
#include <QString>
#include <QStringList>

namespace fmMergeItems {

// A configuration list that can be merged.
struct TMergeList {
    int Kind;
    QString Caption;
    QString MasterTable;
    QString KeyField;
    QString VitiTable; // the viticulture configuration table of kinds 2 to 7
};
// The 26 list kinds (0 to 25); nullptr for another kind.
const TMergeList *MergeList(int Kind);
enum : int { mkCrops = 0, mkVarieties = 1, mkHarvestClasses = 6, mkVetActivities = 12, mkContacts = 19, mkRainGauges = 23 };

// One list item: its text and its ID (harvest classes are merged by their text).
struct TMergeItem {
    QString Text;
    int ID = 0;
};

// Merges Source into Target in one transaction: false (nothing changed) for an item of ID 0, the target itself,
// or after a failed child update, whose text is added to Log. Harvest classes are merged within CropID's classes.
bool MergeItem(int Kind, const TMergeItem &Source, const TMergeItem &Target, int CropID, QStringList &Log);
// Every item in turn; each is merged or not on its own. The number merged.
int MergeItems(int Kind, const QList<TMergeItem> &Items, const TMergeItem &Target, int CropID, QStringList &Log);

// Repoints Table.Field from Source to Target (values as SQL text); false after a failure, reported and logged.
bool DoChildTableUpdate(int Kind, const QString &ItemText, const QString &Table, const QString &Field,
                        const QString &Source, const QString &Target, const QString &Extra, QStringList &Log);

// "MergeConfig.log" in the trace log's folder; WriteMergeLog rewrites it (also when empty).
QString MergeLogFileName();
void WriteMergeLog(const QStringList &Log);

} // namespace fmMergeItems
