#pragma once
// Many animals at once, one for each chosen un-assigned tag: each wears its tag's Visual, electronic and NLIS IDs,
// shares the common details entered once and gets one record of each trait offered for bulk entry. Each animal is
// one transaction (its row, trait records, placement, tag assignment and first performance row), so a failing
// animal leaves nothing behind and the others still go in; a trait record that cannot be stored is skipped alone.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/TraitObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace BulkAdd {

// The names of the breeding service's abattoir carcass columns, sorted: traits of these names are not offered
// while BreedPlan is on and the client's "SA_BPCarcass" setting is off.
QStringList GetCarcassColumnNames();

// The current traits by long name (with IsInBulkAdd), service traits only while their service is on, the excluded
// names left out.
QList<TTraitObj> LoadBulkAddTraits(bool BreedPlan, bool LambPlan, const QStringList &Excluded);
// Whether the dialog shows the trait, kept for the next time.
void SetTraitInBulkAdd(int TraitID, bool InBulkAdd);

// One trait row's value as entered.
struct TTraitValue {
    int TraitID = 0;
    quint8 TraitType = 0; // 0 numeric, 1 text, 2 list, 3 yes/no, 4 date
    double Rate = 0;
    QString TextValue;
    bool Boolean = false;
    TDateTime Date = 0;
};

// The details every new animal shares.
struct TCommon {
    QString Sex = QStringLiteral("U"); // the code
    TDateTime BirthDate = 0;           // 0: none
    int SireAID = -1, DamAID = -1;     // -1: none
    int MobID = -99, PdkID = -99;      // -99: none
    QString NickName, Tattoo, OtherID, Comments;
    bool OffFarm = false;
    TDateTime TraitDate = 0;
    QList<TTraitValue> Traits;
};

struct TTag {
    QString VisualID, ElectronicID, NLISID;
};

// Adds the animals of one apply. The look-ups every animal would repeat (animals, tags and performance rows already
// holding IDs the counter will draw next) are made once when the batch starts, and its own statements are kept
// prepared; each animal is still one transaction.
class TBatch {
public:
    TBatch(const TCommon &Common, int ClientID);
    ~TBatch();
    TBatch(const TBatch &) = delete;
    TBatch &operator=(const TBatch &) = delete;
    // Adds the animal of the tag in one transaction and answers its AnimalID; a failure undoes all of it and
    // propagates. A text trait left empty writes no record; a trait record whose insert fails is skipped (its own
    // savepoint). Placed on the chosen mob and paddock from the birth date (or day 1 without one); the first
    // performance row only with a birth date.
    int Add(const TTag &Tag);

private:
    struct TData;
    std::unique_ptr<TData> d;
};

// One animal as a batch of its own.
int AddAnimal(const TTag &Tag, const TCommon &Common, int ClientID);

} // namespace BulkAdd
