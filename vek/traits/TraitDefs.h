#pragma once
// The definitions of individual animal recording: traits (SA_TraitList), data-entry tasks (SA_TaskList with their
// entries in SA_TaskRecs), weight types (SA_WeightList), the client's choice of them (SA_LocalTraits), and the
// breed value and breed index definitions as the setup window lists and deletes them. Every save and every
// deletion is one transaction: a failure undoes all of it and propagates. Every text reaches SQL bound.

#include "vek/animals/BreedValueObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace TraitDefs {

// Which definitions a list offers: the breeding services switched on, the edition, the client's choice.
struct TServiceFilter {
    bool BreedPlan = false, LambPlan = false;
};

// ---------------------------------------------------------------------------------------------------------------
// Traits

struct TTraitDef {
    int TraitID = 0;
    QString LongName, ShortName;
    QString TraitType = QStringLiteral("N"); // N, T, L, B, D
    QString CreateType = QStringLiteral("S"); // S single, M multiple
    QString Comment, ListItem, Unit, ExportName, IARColumnHeading;
    bool ApplyRange = false;
    double RangeFrom = 0, RangeTo = 0;
    int DecimalPlaces = 1;
    bool IsCurrent = true, IsNotDeletable = true, IsBreedPlan = false, IsLambPlan = false;
    bool ValidateOnImport = false, IARColumn = false;
};

// The trait of that ID; False when there is none.
bool LoadTrait(int TraitID, TTraitDef &Trait);
// True when a trait has that long name, letter case ignored (the editors ask only when the name changed, so a
// change of letter case alone is refused as the trait's own name).
bool TraitNameTaken(const QString &LongName);

// The trait outline's names: sorted by name, or by type letter then name; in an enterprise edition without
// ShowAll only the traits the client chose; service traits only while their service is on; HiddenNames left out.
struct TTraitOutline {
    TServiceFilter Services;
    bool ByType = false;
    bool ClientOnly = false; // enterprise editions, "Show All Traits" unticked
    int ClientID = 0;
    QStringList HiddenNames;
};
QStringList TraitOutlineNames(const TTraitOutline &Filter);
// The same with each trait's ID.
QList<std::pair<int, QString>> TraitOutline(const TTraitOutline &Filter);

// The list items of a ListItem text: cut at each comma, a last piece without its comma is an item too.
QStringList SplitListItems(const QString &ListItem);
// Items trimmed, each followed by a comma.
QString JoinListItems(const QStringList &Items);

// Saves the definition (a new row with a new TraitID when Add, which Trait then carries; else the row of
// Trait.TraitID) and the client's SA_LocalTraits row: deleted, and inserted again when UsedByClient. Texts are cut
// to their columns. One transaction.
void SaveTrait(TTraitDef &Trait, bool Add, int ClientID, bool UsedByClient);
// The trait with its records, its task entries (a task left empty goes, the others are renumbered 1, 2, 3 ...),
// every formula with an element naming it and the definition. One transaction.
void DeleteTrait(int TraitID);

// A list item renamed: the trait's records holding Old get New. Deleted: those records go. Each its own
// transaction; the number of records changed.
int RenameListItemRecords(int TraitID, const QString &Old, const QString &New);
int DeleteListItemRecords(int TraitID, const QString &Item);

// Range re-marking: records outside [From, To] not yet invalid (nOut) and inside not yet valid (nIn).
void CountRangeChanges(int TraitID, double From, double To, int &nOut, int &nIn);
// Marks the outside records invalid and the inside ones valid, in one transaction.
void ApplyRangeMarks(int TraitID, double From, double To);
// Records marked invalid and valid; and clearing every mark of the trait.
void CountRangeMarks(int TraitID, int &nInvalid, int &nValid);
void ClearRangeMarks(int TraitID);

// A breeding service's trait or weight type of that name (IsBreedPlan or IsLambPlan, letter case ignored): its ID
// or 0; the records and task entries naming it; and its removal with them, in one transaction.
int ServiceTraitID(const QString &LongName, bool LambPlan);
int ServiceWeightID(const QString &Name, bool LambPlan);
int TraitUseCount(int TraitID);
// The trait's records only.
int TraitRecordCount(int TraitID);
int WeightUseCount(int WeightID);
void RemoveServiceTrait(int TraitID);
void RemoveServiceWeight(int WeightID);

// ---------------------------------------------------------------------------------------------------------------
// Tasks

// One entry of a task or of the task editor's lists: the name and the type in words ("Weight" for a weight type).
struct TTaskEntry {
    QString Name, Type;
    bool operator==(const TTaskEntry &) const = default;
};
struct TTaskRow {
    int TaskID = 0;
    QString TaskName;
};
// All tasks by their order in the table (TaskID).
QList<TTaskRow> TaskRows();
bool LoadTask(int TaskID, QString &Name, QString &Comment);
// The task's entries by their order; an entry whose trait or weight type is gone has an empty name.
QList<TTaskEntry> TaskEntries(int TaskID);
// True when another task has that name, letter case ignored.
bool TaskNameTaken(const QString &Name);
// What the task editor offers: current traits by name (not service traits of a service switched off, not the
// hidden names, not chosen ones), then current weight types by name on the same rules.
QList<TTaskEntry> AvailableTaskEntries(const TServiceFilter &Services, const QStringList &HiddenNames,
                                       const QList<TTaskEntry> &Chosen);
// Saves the task (a new TaskID when TaskID is 0, which it then holds): the row and its entries in their order, a
// "Weight" entry looked up among the weight types, any other among the traits; a name found in neither leaves its
// position as a gap. One transaction: a failure leaves the task as it was.
void SaveTask(int &TaskID, const QString &Name, const QString &Comment, const QList<TTaskEntry> &Entries,
              int ClientID);
void DeleteTask(int TaskID);

// ---------------------------------------------------------------------------------------------------------------
// Weight types

struct TWeightDef {
    int WeightID = 0;
    QString WeightName, WeightShortName;
    int LivestockTypeID = -1; // -1: none
    int StartAge = 0, EndAge = 0;
};
struct TWeightRow {
    int WeightID = 0;
    QString WeightName, WeightShortName, LivestockType;
    int StartAge = 0, EndAge = 0;
};
// The weights grid: all weight types by name with their livestock type's name, service ones only while on.
QList<TWeightRow> WeightRows(const TServiceFilter &Services);
bool LoadWeight(int WeightID, TWeightDef &Weight);
bool WeightNameTaken(const QString &Name);
// The livestock types by name: (TypeID, TypeName).
QList<std::pair<int, QString>> LivestockTypeItems();
// Saves the weight type (a new row with the defaults when Add) and deletes the client's SA_LocalTraits row of it.
void SaveWeight(TWeightDef &Weight, bool Add, int ClientID);
// The weight type with its weighings; its task entries stay. One transaction.
void DeleteWeight(int WeightID);

// ---------------------------------------------------------------------------------------------------------------
// The client's traits

struct TChoice {
    int ID = 0;
    QString Name;
    bool Chosen = false;
};
// Current traits (not the excluded names) and current weight types by name, each ticked when the client has it.
QList<TChoice> ClientTraitChoices(int ClientID, const TServiceFilter &Services, const QStringList &Excluded);
QList<TChoice> ClientWeightChoices(int ClientID, const TServiceFilter &Services);
// Replaces the client's SA_LocalTraits rows by one per ID. One transaction.
void SaveClientTraits(int ClientID, const QList<int> &IDs);

// ---------------------------------------------------------------------------------------------------------------
// Breed values and indexes as the setup window shows and deletes them

// Every breed value (TBVObj) and every breed index (TBIObj, with its formula text), by long name.
std::vector<std::unique_ptr<TBVObj>> LoadBreedValues();
std::vector<std::unique_ptr<TBVObj>> LoadBreedIndexes();
// The breed value's definition and breeds; its records stay.
void DeleteBreedValue(int BreedValueID);
// The breed index's definition, breeds and values.
void DeleteBreedIndex(int BreedIndexID);

// The names of the breeding service's abattoir carcass columns, sorted: traits of these names are hidden while
// BreedPlan is on and the client's "SA_BPCarcass" setting is off.
QStringList GetCarcassColumnNames();
// That list when the service asks for it, else empty.
QStringList HiddenCarcassNames(bool BreedPlan, bool ShowCarcass);

} // namespace TraitDefs
