#pragma once
// The data side of the livestock setup lists: fates and the status of the animals that carry them, the treatment
// methods and the links of products and methods to activities, the reproductive seasons, and the use counts that
// decide whether a produce item, breed, sales class or wool brand may be deleted. Every name and key is bound as a
// parameter, so names holding quote characters are stored and compared as typed.
//
// The screens of these lists live in the livestock screens' library; what they need of other parts of the program
// above this floor (the code list editor, the notes editor, the fates window for the causes-of-deaths dialog)
// reaches them through the hooks below, which the program installs at start-up.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TStringList;

namespace LSSetupLists {

// ---- Fates
// Another fate than FateID already has the name (letter case ignored).
bool FateNameTaken(int FateID, const QString &Name);
// The animals of the fate that are current (0) or inactive (1) become inactive (1) or current (0); dead, sold and
// every other status are left alone. Returns the number of animals changed.
int UpdateFateAnimalsStatus(int FateID, bool MakesInactive);
// One LS_FateChangeLog row: the fate, the user, the user's login name, today and the new status (1 or 0).
void LogFateChange(int FateID, bool MakesInactive);
// "007 - Name": the disposal code as at least three digits when it is a number, " - ", the name.
QString FatePickText(const QString &DisposalCode, const QString &Name);

// ---- Treatment products and methods
// Links a free product to the activity (in use). Returns false when the product is not free.
bool LinkProductToActivity(int ConId, int ActivityId);
// The product of that activity becomes free (no activity, not in use); true when a row changed.
bool RemoveTreatmentItem(int ConId, int ActivityId);
// A method of that name exists (letter case ignored), other than ExceptMethodId.
bool MethodNameTaken(const QString &Name, int ExceptMethodId = -1);
// A new LS_Method row with the next record ID; returns the ID.
int AppendMethod(const QString &Name);
void RenameMethod(int MethodId, const QString &Name);
void LinkMethodToActivity(int ActivityId, int MethodId);
bool RemoveActivityMethod(int ActivityId, int MethodId);
// Deletes the method and its links to activities. Outside a transaction it runs in its own: no row rolls back
// (false), one row commits, more ask the user to confirm the total (No rolls back). Inside the caller's
// transaction it deletes and returns true, leaving commit or rollback to the caller. A database error rolls its
// own transaction back, is reported with "Removing a Livestock Method" and gives false.
bool DeleteLSMethod(int MethodId);

// ---- Reproductive seasons
struct TMatingSeason {
    int MatingID = -1; // -1: a new season
    QString Name;
    int LivestockTypeID = -1; // -1: every livestock type
    bool IsCurrent = true;
    bool Default = false;
};
// Reads a season; false when there is none.
bool LoadMatingSeason(int MatingID, TMatingSeason &Season);
// Another season has the same name and livestock type.
bool MatingSeasonExists(const TMatingSeason &Season);
// Writes the season (a new one takes the next record ID into MatingID); a Default season takes the Default from
// every other season of its livestock type. In one transaction.
void SaveMatingSeason(TMatingSeason &Season);
// Reproduction records (mob statistics, mob records, notice health details) name the season.
bool MatingSeasonInUse(int MatingID);
void DeleteMatingSeasonRow(int MatingID);
// The name of the season's livestock type, "All" for -1.
QString MatingSeasonTypeName(int LivestockTypeID);
// The seasons offered to a job: the current ones and KeepMatingID (a job's old season stays selectable); with a
// LivestockType of 0 or more and not AllTypes, only that type's and those of every type. ShowTypeName adds
// " (type)" ("All" for -1). Ordered by name (then type).
struct TSeasonChoice {
    QString Text;
    int MatingID = 0;
};
QList<TSeasonChoice> MatingSeasonChoices(bool AllTypes, int KeepMatingID, int LivestockType, bool ShowTypeName);
// The Default season of the livestock type, 0 when none.
int DefaultMatingSeason(int LivestockType);

// ---- Items named by livestock records
// The rows of the usage tables (names separated by ";"; "X*" stands for every table of the client database whose
// name starts with X) whose KeyField holds Key, stopping once more than one is found. Tables that do not exist or
// lack the key column hold no use.
int CountItemUses(const QString &UsageTables, const QString &KeyField, int Key);
// In use: the uses less the item's own row when its own table is among the usage tables.
bool ItemInUse(const QString &Table, const QString &UsageTables, const QString &KeyField, int Key);
void DeleteItem(const QString &Table, const QString &KeyField, int Key);
// Another row of the table than the one keyed Key holds the name in NameField (letter case ignored).
bool ItemNameTaken(const QString &Table, const QString &NameField, const QString &Name, const QString &KeyField = {},
                   int Key = 0);

// ---- Hooks of the screens (Registry::Entry<TSetupHooks>()), filled by the program's Register()s; each may be empty.
struct TSetupHooks {
    // The code list editor of OV_Type: list name, caption, and one column (field, caption, width).
    std::function<bool(const QString &ListName, const QString &Caption, const QString &Field, const QString &Label,
                       int Width)>
        EditTypeCodes;
    // The fates window (installed by the livestock screens).
    std::function<void()> ShowLSFates;
    // Wool brands (subsystem of stock advices and wool): add returns the new brand's description.
    std::function<bool(QString &Descr)> AddWoolBrand;
    std::function<bool(int WoolBrandID)> EditWoolBrand;
};

} // namespace LSSetupLists
