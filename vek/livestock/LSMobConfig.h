#pragma once
// Mob identity: composing and checking mob codes, and the writers behind adding, changing and deleting a mob.
// Each writer runs in one transaction on the client database (the caller's when one is open): a failure leaves
// every table as it was and reaches the caller.

#include "platform/rtl/SysUtils.h"

#include <QChar>
#include <QString>

#include <functional>

namespace LSMobConfig {

// The separators of a mob code: the ordinary one, and the one marking stock on agistment.
inline constexpr QChar kSoftHyphen = QChar(0x00AD);
inline constexpr QChar kDegreeSign = QChar(0x00B0);
// The activity of the start-number statistics row of a new mob (alter mob numbers).
constexpr int kNewMobActivity = 1154;
constexpr int kMobCodeLength = 12;

// Text with (Width - length) Fill characters added on the left, or on the right with PadRight; never cut.
QString PadString(const QString &Text, int Width, QChar Fill, bool PadRight);
// "Male..." -> "M", "Female..." -> "F", "Mixed..." -> "X", "Neuter..." -> "N", anything else empty.
QString SexNameToCode(const QString &Name);
// "M" -> "Male", "F" -> "Female", "X" -> "Mixed", "N" -> "Neuters", anything else empty.
QString SexCodeToName(const QString &Code);
// The stored YearBorn of a chosen year text: "MX" for "Mixed", else the text.
QString YearBornValue(const QString &YearText);

struct TMobCodeParts {
    QString SexCode;          // one letter, or empty (a blank in the code)
    QString Year;             // a four-digit year, "Mixed" or "MX", or empty (two blanks)
    QString Tag;              // trimmed and padded to 3
    int CatID = 0;            // 0: two blanks
    QString SubCatID;         // one letter
    bool OnAgistment = false; // the degree sign as separator
};

// sex, separator, year part, "-", tag, "-", category number, sub-category code. The separator is the degree sign
// on agistment, else "-" after a mixed year, else the soft hyphen.
QString ComposeMobCode(const TMobCodeParts &Parts);

enum class TMobCodeCheck { Ok, Exists, BadLength };
// The checks of a typed code on the current client. PreviousCode is the code of the mob being changed (empty when
// adding): keeping it skips the uniqueness check. AnyLength lifts the length rule (client-company mode).
TMobCodeCheck CheckMobCode(const QString &Code, const QString &PreviousCode, bool AnyLength);
// The message of a failed check, and its heading.
QString MobCodeCheckText(TMobCodeCheck Check);
QString MobCodeCheckHeading(TMobCodeCheck Check);

struct TMobDetails {
    QString MobCode;
    QString SexCode;
    QString Year; // year text as chosen ("Mixed" stored as "MX")
    int CatID = 0;
    QString SubCatID;
    QString Tag;
    QString Nickname;
    int NumStart = 1; // 0 or less is stored as 1
    TDateTime Created = 0;
    QString MapSymbol; // its first character is stored
    int MapColor = 0;
};

// A new mob: its LS_MobsList row, its first stocking row in the yards and its start-number statistics row, under a
// job and sequence drawn into the wizard state. Returns the new MobID.
int AddMob(const TMobDetails &Mob);

// The stored identity of a mob, as the configuration window shows it; Found false without the row.
struct TMobRow {
    bool Found = false;
    int MobID = 0, CatID = 0, NumStart = 0, MapColor = 0;
    QString MobCode, Sex, YearBorn, SubCatID, Tag, Nickname, MapSymbol;
    bool Current = false, OnAgistment = false;
    TDateTime LstUpdate = 0;
};
TMobRow ReadMob(int MobID);
// The row whose code is Code (ignoring case).
TMobRow ReadMobByCode(const QString &Code);
// The detail panel's edits: the common name and the pick-list flag of the mob.
void UpdateMobDetails(int MobID, const QString &Nickname, bool Current);

// The mob picker's new mob: its LS_MobsList row alone (start number 1, created on AtDate, OnAgistment as given); the
// job that needs it writes its stock. Returns the new MobID.
int CreatePickedMob(const TMobDetails &Mob, bool OnAgistment, TDateTime AtDate);

// The mob whose code is PreviousCode (ignoring case) takes the details (the tag padded to 3). When it never moved
// (one stocking row outside paddock -99) its creation rows take the new date, group and start number and
// RebuildFrom receives the earlier of its old and new creation dates; otherwise RebuildFrom is left alone.
// Raises "Adding New Mob" errors for a missing mob, a category below 1 or no sub-category. Returns the MobID.
int ChangeMob(const QString &PreviousCode, const TMobDetails &Mob, TDateTime &RebuildFrom);

// True when another mob's split sends stock into the mob: deleting it would leave rows the replay stocks again.
bool IsSplitDestination(int MobID);
// The note shown instead of deleting such a mob.
QString SplitDestinationText();

enum class TDeleteResult { Deleted, Cancelled, Refused };
// Deletes the mob with every row that names it: animals leave for mob and paddock -99 when individual animals are
// in use, the notices of its jobs go on a cattle station, its treatment batches, attribute, death-cause and weaning
// rows and the rows of the mob tables. Confirm is asked with the number of rows removed, before the commit; when it
// answers false, or nothing was found, everything is rolled back. A split destination is refused untouched.
TDeleteResult DeleteMob(int MobID, const std::function<bool(int Rows)> &Confirm);

// The mobs of the category, or of its sub-category when Code is not empty.
int CountMobs(int CatID, const QString &Code);
// Deletes the sub-category (Code set) or the whole category with every mob in it, each mob as DeleteMob deletes
// it, in one transaction. Refused untouched when one of its mobs received a split from a mob outside it.
TDeleteResult DeleteCategory(int CatID, const QString &Code);

// The code a stored mob takes in another category and sub-category: an empty sex is "X", an empty year "MX".
QString RecodedMobCode(const QString &Sex, const QString &YearBorn, const QString &Tag, bool OnAgistment, int CatID,
                       const QString &Code);
// False when a mob of the sub-category, re-coded for the new category and code, would take the code of another
// mob stocked in the same paddock now.
bool CanMoveSubCategory(int OldCatID, const QString &OldCode, int NewCatID, const QString &NewCode);
// Moves the sub-category (its row, renamed to NewName) and its mobs, re-coded, to the new category and code, in one
// transaction. Nothing changes and false is returned when CanMoveSubCategory fails.
bool MoveSubCategory(int OldCatID, const QString &OldCode, int NewCatID, const QString &NewCode,
                     const QString &NewName);

} // namespace LSMobConfig
