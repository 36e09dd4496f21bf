/*
 * Turns the choices in the shared wizard animal list into database rows, either placing tags on
 * mobs or taking animals off them. The confirmation text and the save walk the same list with the
 * same placement test, and both rank a late birth above a detachment, so the dates shown to the
 * user are the dates written. The database work runs in one transaction, and the page rows' counts
 * change in memory only after it has returned.
 */
#include "vek/livestock/LSIdentityAssign.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"

namespace LSIdentityAssign {

using namespace LSAnimalContext;

namespace {

// Stands in the job, operation and SAID places of the rows an assignment writes. The removal finds
// an animal's rows by this same job number, so both branches must go on using one value.
constexpr int kNoJob = -1;

// Both halves are needed: an animal with a mob but no paddock is passed over by the confirmation
// and by the save alike.
bool IsPlaced(const TAnimalObj &A) { return A.MobID != NoMob && A.PdkID != NoMob; }

TDateTime Epoch() { return SysUtils::EncodeDate(1970, 1, 1); }

} // namespace

QString SexFromMobCode(const QString &SexText, int MobID)
{
    // Only an empty text or one beginning with "u" in either case goes on to the mob code. A
    // stored "F" returns an empty string here, whatever the mob.
    if (!SexText.isEmpty() && SexText.left(1).toLower() != QLatin1String("u"))
        return QString();
    const QString letter = RegisterUtils::GetMobCode(MobID).left(1).toUpper();
    // A mob code "m12" gives "M", while "x3" gives an empty string; an empty mob code does too,
    // since its first letter is empty.
    return letter == QLatin1String("X") ? QString() : letter;
}

TDateTime AssignDate(const TAnimalObj &A)
{
    // Strictly later: with a last stocking on 10 March, a birth on 12 March gives 12 March, but a
    // birth on 10 March itself falls through to the next test.
    if (A.GetBirthDate() > A.AssignedDate)
        return A.GetBirthDate();
    if (A.DetachedDate > Epoch())
        return A.DetachedDate;
    return A.AssignedDate;
}

QStringList ConfirmationLines()
{
    QStringList born, detached;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    auto line = [](const TAnimalObj &A, TDateTime Date) -> QString {
        return A.VisualID + QStringLiteral(" (") + SysUtils::FormatDateTime(QStringLiteral("DD/MM/YYYY"), Date) +
               QStringLiteral(")");
    };
    for (int i = 0; i < animals.Count(); ++i) {
        const auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || !IsPlaced(*a))
            continue;
        // The tests run in AssignDate's order, so an animal born late and also detached is listed
        // once, among the births.
        if (a->GetBirthDate() > a->AssignedDate)
            born << line(*a, a->GetBirthDate());
        else if (a->DetachedDate > Epoch())
            detached << line(*a, a->DetachedDate);
    }
    if (born.isEmpty() && detached.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Please review the following and select \"OK\" to assign animals on the dates "
                                     "indicated, or select \"Cancel\" to change your selections.")};
    if (!born.isEmpty())
        lines << QString() << QString::number(born.size()) + QStringLiteral(" animal(s) have BIRTH DATES after the "
                                                                            "last transaction date for the assigned "
                                                                            "mob/paddock...")
              << QString() << born;
    if (!detached.isEmpty())
        lines << QString() << QString::number(detached.size()) + QStringLiteral(" animal(s) have been DETACHED after "
                                                                                "the last transaction date for the "
                                                                                "assigned mob/paddock...")
              << QString() << detached;
    return lines;
}

bool RowTakesPart(const TGridObj &Row, bool Assign)
{
    return RowChosen(Row) && (Assign ? Row.UnidentifiedCount > 0 : Row.IdentifiedCount > 0);
}

void SaveIdentityChanges(bool Assign)
{
    TStringList &animals = LSJobAnimals::WizardAnimals();
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (Assign) {
            // Drawn once, before the loop, so that all tags of this save share it; drawing it
            // inside the loop would split them.
            const int sequence = Formulae::GetNextPrimaryID();
            for (int i = 0; i < animals.Count(); ++i) {
                const auto *a = animals.ObjectAs<TAnimalObj>(i);
                if (!a || !IsPlaced(*a))
                    continue;
                const TDateTime date = AssignDate(*a);
                Whereabouts::InsertSAStkdPdk(a->AnimalID, kNoJob, sequence, kNoJob, date, NoMob, NoMob, a->MobID,
                                             a->PdkID, 0);
                AnimalJobs::InsertSAJob(a->AnimalID, kNoJob, sequence, date, kNoJob, kNoJob, QString(), 0, 0, 0, 0);
                Whereabouts::UpdateAnimalStatus(a->AnimalID, a->MobID, a->PdkID, 0, QVariant(),
                                                SexFromMobCode(a->GetSexCode(), a->MobID), 0);
            }
        } else {
            for (int i = 0; i < animals.Count(); ++i) {
                const auto *a = animals.ObjectAs<TAnimalObj>(i);
                // Removal goes by the Selected flag alone and does not ask for a placement, unlike
                // the assignment above.
                if (!a || !a->Selected)
                    continue;
                // Movement rows go too, without a recalculation, because the next call sets the
                // animal to no mob directly.
                LSJobAnimals::DeleteAnimalJobRecords(a->AnimalID, kNoJob, true, false);
                Whereabouts::UpdateAnimalStatus(a->AnimalID, NoMob, NoMob, 0, QVariant(), QString(), 0);
            }
        }
    });
    // Written: the rows' counts follow.
    for (TGridObj *r : PageRows()) {
        // An error in the transaction leaves the function before this loop, so the counts never
        // run ahead of the database. Assigning 3 tags turns 5 identified and 7 available into 8
        // and 4; removing 3 does the reverse.
        if (!RowChosen(*r))
            continue;
        const int moved = Assign ? RowIdentifiedSelected(*r) : RowUnidentifiedSelected(*r);
        r->IdentifiedCount += Assign ? moved : -moved;
        RowUnidentifiedAvailable(*r) += Assign ? -moved : moved;
    }
}

} // namespace LSIdentityAssign
