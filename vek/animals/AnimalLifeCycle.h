#pragma once
// Identities and the start of an animal's life in the register: a Visual ID belongs to at most one animal across
// SA_AllAnimals and the tag list, and every Visual ID in use has a tag row assigned to its animal.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

class TAnimalObj;

namespace AnimalLifeCycle {

// How CheckVisualIDAvailable may write the tag list.
enum TVIDCheckMode : quint8 {
    vcCreateFreeTag = 0, // a new Visual ID becomes a free tag; the AnimalID is ignored
    vcAddAnimal = 1,     // a new or free Visual ID is assigned to the animal; a different previous one is released
    vcChangeAnimal = 2,  // as vcAddAnimal
    vcCheckOnly = 3,     // nothing is written
};

// Every Visual ID is valid here: the format is kept where Visual IDs are made.
bool IsValidVisualID(const QString &VisualID);

// Whether the Visual ID (upper-cased) may be used by the animal in the given mode, writing the tag list as the mode
// says; the message tells why not, or that a new Visual ID was created. ClientID answers the current client.
bool CheckVisualIDAvailable(const QString &VisualID, const QString &PreviousVisualID, int AnimalID, quint8 Mode,
                            int &ClientID, QString &Message);
// Whether the electronic ID (blanks removed, upper-cased; empty is always available) may be the animal's: not on
// another animal or on a tag assigned to another. Without an animal (AnimalID below 1) an assigned tag holding it
// is "allocated". Unused has no effect.
bool CheckEIDAvailable(const QString &ElectronicID, int AnimalID, bool Unused, QString &Message);

// The tag row's assignment; with an AnimalID other than 0 every other tag of that animal is released.
void SetVIDListAssignment(const QString &VisualID, bool Assigned, int AnimalID);
// The tag row's assignment alone, for a caller that knows the animal holds no other tag.
void SetVIDListAssignmentOnly(const QString &VisualID, bool Assigned, int AnimalID);
// The tag's national ID (NULL when empty); a non-empty one leaves every other tag that held it.
void SetVIDListNLISID(const QString &NLISID, const QString &VisualID);
// The same for the electronic ID.
void SetVIDListEID(const QString &ElectronicID, const QString &VisualID);
// Gives the animal the Visual ID (a check in vcChangeAnimal mode; a refusal raises with its message) and the
// tag the non-empty national and electronic IDs, all or nothing.
void AssignVisualIDToAnimal(int AnimalID, const QString &VisualID, const QString &NLISID, const QString &ElectronicID);

// The replaced Visual ID in the animal's history; an empty tag, year or number takes all three from the old
// Visual ID's tag row of the animal; a year of more than two characters keeps its last two.
void RecordVIDTransfer(int AnimalID, const QString &OldVisualID, const QString &Tag, const QString &Year,
                       const QString &Number);
// One history row dated now (ClientID -1: the current client); nothing when all four texts are empty.
void InsertVIDTransferRow(int AnimalID, const QString &VisualID, int ClientID, const QString &Year, const QString &Tag,
                          const QString &Number);
// The replaced electronic ID's history row dated now; nothing for an empty ID.
void InsertEIDTransferRow(int AnimalID, const QString &ElectronicID, int ClientID);

// The animal's first performance row (group 1) from the date, unless it has one; nothing for an AnimalID of -1 or
// a date of 0.
void EnsurePerformanceInfo(int AnimalID, TDateTime StartDate);
// The first performance row written, for a caller that knows the animal has none.
void InsertFirstPerformanceInfo(int AnimalID, TDateTime StartDate);
// The animal's performance row of that start date goes.
void DeletePerformanceInfo(const QString &AnimalID, TDateTime StartDate);
// Stores the animal as a new one of the current client: a new AnimalID when it has none, its Visual ID upper-cased
// and checked (a refusal stores nothing and says why), and with Place its initial placement on its mob and paddock
// when it has a mob; then its first performance row. All of it or nothing: a failure undoes the tag row too (inside
// the caller's transaction, only this animal's rows) and propagates.
bool AddNewAnimal(TAnimalObj &Animal, bool Place, QString &Message, TDateTime PerformanceStartDate);
// Deletes the animal, its tag rows and its rows of every "SA_" table, and clears the links of other animals and
// matings to it. All or nothing: a failing table undoes the delete, goes to the error trap, and answers False.
bool DeleteAnimal(int AnimalID);
// Deletes the animals (IDs as decimal texts) as DeleteAnimal does, but frees their tags instead of deleting them.
// A failing table undoes the whole delete and raises.
void DeleteAnimals(const QStringList &AnimalIDs);

// Whether the first animal is a parent or, through either parent, an ancestor of the second (sire line first).
// An animal met twice ends its line, so stored cyclic parentage ends.
bool IsAncestorOf(int AnimalID, int OtherAnimalID);
// Whether the first animal (or the given date, when positive) is born on a later day than the second; a missing
// birth date counts as day 0.
bool IsBornAfter(int AnimalID, int OtherAnimalID, TDateTime Date);
// The proposed parent's codes, in this order: 1 the child is its ancestor, 2 the same animal, 3 the child is not
// born after it, 0 acceptable (and True).
enum TParentCheck : int { pcAcceptable = 0, pcChildIsAncestor = 1, pcSameAnimal = 2, pcNotBornAfter = 3 };
bool CheckParent(int ChildID, int ParentID, int &Code, TDateTime ChildBirthDate);
// What the user is told of a refused parent's code (empty for an acceptable one).
QString ParentRefusalText(int Code, const QString &ChildVID, const QString &ParentVID);

// Look-ups on the animal table; nothing found gives 0 or the empty text.
int GetAnimalIDByVID(const QString &VisualID);
QString GetVIDByAnimalID(int AnimalID, int Options = 0);
QString GetVIDByEID(const QString &ElectronicID, int Options = 0);
QString GetAnimalSex(int AnimalID);
// One column of the animal as text; the column is the program's own name, never outside input.
QString GetAnimalField(int AnimalID, const QString &ColumnName);
QString GetAnimalVID(int AnimalID);
QString GetAnimalNickname(int AnimalID);
// The identity of the first animal whose ElectronicID (kind 1), AnimalID (kind 2) or VisualID (other kinds) is
// Value; False when none.
bool LoadAnimalByIdentity(int Kind, const QString &Value, TAnimalObj &Animal);

} // namespace AnimalLifeCycle
