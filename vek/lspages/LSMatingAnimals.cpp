/*
 * Readies a shared animal list for the selection pages and later turns the animals left selected
 * in it into database rows. PrepareMatingAnimalPages fills the list or keeps it, and derives a
 * summary row per mob from it; WriteMatingAnimalRecords expects Selected, MatingType and Matings
 * to be settled by then. An animal belongs to a mob when both MobID and PdkID agree, so the same
 * mob in two paddocks counts as two.
 */
#include "vek/lspages/LSMatingAnimals.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/KeyedList.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSMobObjects.h"

#include <QSet>

namespace LSMatingAnimals {

namespace {

// Shared by the SA_Jobs row and the stocking row of an animal, so that both carry the same
// operation.
constexpr int kMatingOperation = 1157;

// The sex is an exact, case-sensitive text match. An animal whose text is neither "Female" nor
// "Male" fails both tests, so it appears in no page row.
bool IsFemale(const TAnimalObj &A)
{
    return A.SexText == QLatin1String("Female");
}
bool IsMale(const TAnimalObj &A)
{
    return A.SexText == QLatin1String("Male");
}

// The animals of the list on the mob and paddock, of the sex the row takes.
QList<TAnimalObj *> MobAnimals(TStringList &Animals, const TMobObj &Mob, bool Females)
{
    // The pointers are borrowed: the string list keeps ownership, so the result must not outlive a
    // Clear or Delete on it.
    QList<TAnimalObj *> out;
    for (int i = 0; i < Animals.Count(); ++i)
        if (auto *a = Animals.ObjectAs<TAnimalObj>(i);
            a && a->MobID == Mob.MobID && a->PdkID == Mob.PdkID && (Females ? IsFemale(*a) : IsMale(*a)))
            out << a;
    return out;
}

// A new job's candidates: the mob's animals where it stands, those of the other sex left out.
void LoadMobAnimals(const TMatingAnimalsJob &Job, const TMobObj &Mob, bool Females, TStringList &Animals)
{
    int found = 0;
    LSJobAnimals::LoadMobPdkAnimalsForJob(Job.JobNo, Job.Sequence, Mob.MobID, Job.JobDate, Mob.PdkID, Animals, found);
    // Runs backwards because Delete shifts the later entries down. Animals of other mobs or
    // paddocks are passed over, as the list already holds those loaded for earlier mobs.
    for (int i = Animals.Count() - 1; i >= 0; --i)
        if (auto *a = Animals.ObjectAs<TAnimalObj>(i);
            a && a->MobID == Mob.MobID && a->PdkID == Mob.PdkID && !(Females ? IsFemale(*a) : IsMale(*a)))
            Animals.Delete(i);
}

} // namespace

void PrepareMatingAnimalPages(const TMatingAnimalsJob &Job, const TKeyedList<TMobObj> &Dams,
                              const TKeyedList<TMobObj> &Sires)
{
    using namespace LSAnimalContext;
    AnimalJobContext().SelectAnimalMode = Job.Skip ? samMatingPairs : samMatingAnimals;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    // Ownership is set before the Clear below, so that clearing the list also frees the animals it
    // held.
    animals.SetOwnsObjects(true);
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    QSet<int> original;
    if (!Job.ByAnimals) {
        animals.Clear();
        if (Job.Editing) {
            LSJobAnimals::LoadJobAnimalsForEdit(Job.JobNo);
            LSJobAnimals::LoadJobMatings(Job.JobNo);
            const TStringList &originals = LSJobAnimals::JobAnimals();
            for (int i = 0; i < originals.Count(); ++i)
                if (const TAnimalObj *a = originals.ObjectAs<TAnimalObj>(i))
                    original.insert(a->AnimalID);
        } else {
            for (int m = 0; m < Dams.Count(); ++m)
                LoadMobAnimals(Job, *Dams.Objects(m), true, animals);
            for (int m = 0; m < Sires.Count(); ++m)
                LoadMobAnimals(Job, *Sires.Objects(m), false, animals);
        }
    }
    const auto addRows = [&](const TKeyedList<TMobObj> &Mobs, bool Females) {
        for (int m = 0; m < Mobs.Count(); ++m) {
            const TMobObj &mob = *Mobs.Objects(m);
            const QList<TAnimalObj *> own = MobAnimals(animals, mob, Females);
            int chosen = 0;
            for (TAnimalObj *a : own) {
                if (!Job.ByAnimals) {
                    // An edited job takes its selection from the saved animals and ignores Skip.
                    // Animals picked on the page bypass this block and keep both their selection
                    // and their mating type.
                    a->Selected = Job.Editing ? original.contains(a->AnimalID) : Job.Skip;
                    if (!Job.Editing)
                        a->MatingType = QStringLiteral("N");
                }
                chosen += a->Selected ? 1 : 0;
            }
            const int used = Females ? (Job.ByAnimals ? chosen : Job.NumberMated) : mob.HeadInJob();
            // Example: 50 head standing with 42 listed animals leaves 8 unidentified. If 45 are
            // used and 40 animals are chosen, min(8, 45 - 40) = 5 of the unidentified are used;
            // with 46 chosen the difference is negative and becomes 0.
            const int unidentified = Job.ByAnimals ? 0 : std::max(0, mob.HeadStanding() - int(own.size()));
            const int unidentifiedUsed = Job.ByAnimals ? 0 : std::max(0, std::min(unidentified, used - chosen));
            LSJobAnimals::AddToMobPdkList(
                mob.MobCode, mob.Pdk, Females ? QStringLiteral("Female") : QStringLiteral("Male"), QString(), mob.MobID,
                mob.PdkID, 0, nullptr, used, unidentified, chosen, unidentifiedUsed, 0, 0);
        }
    };
    addRows(Dams, true);
    addRows(Sires, false);
}

void WriteMatingAnimalRecords(const TMatingAnimalsJob &Job, const TKeyedList<TMobObj> &Sires,
                              const TStringList &Animals)
{
    const int client = AppContext::CurrentClientID;
    // The old rows go before the inserts below, otherwise an edited job would hold its animals
    // twice. Table names cannot be bound as parameters, so they are put into the text from this
    // fixed list.
    if (Job.Editing)
        for (const char *table : {"SA_Jobs", "SA_StkdPdks", "SA_MatingPairs", "SA_MatingDams", "SA_MATINGSIRES"})
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = :J").arg(QLatin1String(table)),
                                 {{QStringLiteral("J"), Job.JobNo}});
    for (int i = 0; i < Animals.Count(); ++i) {
        const TAnimalObj *a = Animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected || a->AnimalID <= 0)
            continue;
        const QString type = a->MatingType.isEmpty() ? QStringLiteral("N") : a->MatingType;
        AnimalJobs::InsertSAJob(a->AnimalID, Job.JobNo, Job.Sequence, Job.JobDate, kMatingOperation, -1, type, 0, 0, 0,
                                0);
        Whereabouts::InsertSAStkdPdk(a->AnimalID, Job.JobNo, Job.Sequence, kMatingOperation, Job.JobDate, a->MobID,
                                     a->PdkID, a->MobID, a->PdkID, 0);
        // Whatever is not "Female" takes the sire branch, a blank sex text included.
        if (!IsFemale(*a)) {
            // Stays an empty QVariant, stored as NULL, when no sire mob matches or its date is not
            // above 0.
            QVariant out;
            for (int m = 0; m < Sires.Count(); ++m)
                if (const TMobObj *s = Sires.Objects(m); s->MobID == a->MobID && s->PdkID == a->PdkID)
                    out = s->SireOutDate > 0 ? QVariant(s->SireOutDate) : QVariant();
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO SA_MATINGSIRES (ClientID, JobNo, AnimalID, MatingType, OutDate) "
                               "VALUES (:C, :J, :A, :T, :O)"),
                {{QStringLiteral("C"), client},
                 {QStringLiteral("J"), Job.JobNo},
                 {QStringLiteral("A"), a->AnimalID},
                 {QStringLiteral("T"), type},
                 {QStringLiteral("O"), out}});
            continue;
        }
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (:C, :J, :A, :T)"),
            {{QStringLiteral("C"), client},
             {QStringLiteral("J"), Job.JobNo},
             {QStringLiteral("A"), a->AnimalID},
             {QStringLiteral("T"), type}});
        // Pairs are written from the dam's side, so a male's own Matings are not read. An empty
        // type is stored here as NULL, whereas the dam's row falls back to "N".
        for (const auto &m : a->Matings) {
            if (m->SireAID <= 0)
                continue;
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO SA_MatingPairs (ClientID, JobNo, SireAID, DamAID, MatingType) "
                               "VALUES (:C, :J, :S, :D, :T)"),
                {{QStringLiteral("C"), client},
                 {QStringLiteral("J"), Job.JobNo},
                 {QStringLiteral("S"), m->SireAID},
                 {QStringLiteral("D"), a->AnimalID},
                 {QStringLiteral("T"), m->MatingType.isEmpty() ? QVariant() : QVariant(m->MatingType)}});
        }
    }
}

} // namespace LSMatingAnimals
