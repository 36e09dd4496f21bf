/*
 * Prepares the candidate animals for the page that follows the mob selection and writes the chosen
 * ones into the job. BuildAnimalMobPdkList fills the shared wizard list and marks animals as
 * selected; SaveJobAnimals later reads those marks from the same list. When a job is edited, a
 * second shared list holds the animals it had, and the difference between the two lists decides
 * who is taken out of the job. LineWay ties an animal to its mob's line in the work table, both
 * when the page is built and at the save, so the work table must still hold the lines then.
 */
#include "vek/lspages/LSSelectionAnimals.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/KeyedList.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lspages/LSMobSelections.h"

#include <QList>
#include <QScopeGuard>

namespace LSSelectionAnimals {

int AnimalPageMode(int RecsID)
{
    using namespace LSAnimalContext;
    switch (RecsID) {
    case 23: return samTreatments;
    case 25: return samSales;
    case 32: return samTransferOutLS;
    case 35: return samSuppFeed;
    case 37: return samAgistAway;
    case 38: return samTransferOut;
    case 45: return samShearing;
    default: return -1;
    }
}

// Treatments and shearing share page 147; what sets them apart is the mode from AnimalPageMode, so
// the two functions have to be kept in step when a kind is added.
int AnimalPageID(int RecsID)
{
    switch (RecsID) {
    case 23: return 147;
    case 25: return 149;
    case 32: return 155;
    case 35: return 148;
    case 37: return 152;
    case 38: return 154;
    case 45: return 147;
    default: return 0;
    }
}

bool TakesAnimalsAway(int RecsID)
{
    return RecsID == 25 || RecsID == 32 || RecsID == 37 || RecsID == 38;
}

TLineWay LineWay(int MobID, int PdkID)
{
    TLineWay way;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT NewMobID, SupplierID, DressedOrLiveWeight FROM ") + LSMobSelections::WorkTable +
            QStringLiteral(" WHERE MobID = :MobID AND PdkID = :PdkID ORDER BY AutoID"),
        {{QStringLiteral("MobID"), MobID}, {QStringLiteral("PdkID"), PdkID}}, dbUtil::CurrentWorkAlias);
    // The default answer has Found false, which callers test before trusting the other fields.
    // When several lines share the mob and paddock, the lowest AutoID decides.
    if (q->Eof())
        return way;
    way.Found = true;
    way.NewMobID = q->Fields()[0]->AsInteger();
    way.SupplierID = q->Fields()[1]->AsInteger();
    way.Dressed = q->Fields()[2]->AsBoolean();
    return way;
}

TStringList &StartAnimalLists(bool SaleJob)
{
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    // Ownership is set before the clear so that the clear frees the animals of the previous round.
    // Pointers to them taken earlier are dead after this call.
    animals.SetOwnsObjects(true);
    animals.Clear();
    if (w.IsEdit) {
        LSJobAnimals::JobAnimals().Clear();
        if (SaleJob)
            LSJobAnimals::LoadSaleJobAnimals(w.JobNo);
        else
            LSJobAnimals::AddJobAnimalsToList(w.JobNo);
    }
    return animals;
}

void BuildAnimalMobPdkList(int RecsID, const TKeyedList<TMobObj> &Mobs, bool Skip, bool ViewOnly)
{
    using namespace LSAnimalContext;
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    TAnimalJobContext &context = AnimalJobContext();
    context.SelectAnimalMode = quint8(AnimalPageMode(RecsID));
    context.SelectAnimalViewOnly = ViewOnly;
    TStringList &animals = StartAnimalLists(RecsID == 25);
    const TStringList &stored = LSJobAnimals::JobAnimals();
    const bool grid = TakesAnimalsAway(RecsID);
    const bool cattleStation = LSSettings::IsCattleStation();
    for (int m = 0; m < Mobs.Count(); ++m) {
        const TMobObj *mob = Mobs.Objects(m);
        const TLineWay way = grid ? LineWay(mob->MobID, mob->PdkID) : TLineWay();
        const int before = animals.Count();
        const int found = LSJobAnimals::LoadWizardMobAnimals(mob->MobID, mob->PdkID, animals);
        animals.SetSorted(false);
        // A mob of 50 with 50 in the job has all its animals ticked; with 30 of 50 none is ticked
        // for the user, unless the page is skipped or the job already had them.
        const bool whole = mob->HeadInJob() == mob->HeadStanding();
        int chosen = 0;
        for (int i = 0; i < animals.Count(); ++i) {
            auto *a = animals.ObjectAs<TAnimalObj>(i);
            if (!a || a->MobID != mob->MobID || a->PdkID != mob->PdkID)
                continue;
            const int original = w.IsEdit ? stored.IndexOf(a->GetAnimalIDText()) : -1;
            // On a new job only animals just added are marked, so a mark set for an earlier line
            // stands. Editing, each animal of the mob is marked again from the originals.
            if (i >= before || w.IsEdit)
                a->Selected = Skip || whole || original >= 0;
            chosen += a->Selected ? 1 : 0;
            if (RecsID == 25) {
                // On a cattle station the last character of the mob code is the sale group, so a
                // code ending in B gives B; otherwise the group is "-1".
                a->SaleGroup = cattleStation && !mob->MobCode.isEmpty() ? mob->MobCode.right(1) : QStringLiteral("-1");
                a->DressedOrLive = way.Dressed;
                // The candidates were loaded afresh and know nothing of the sale, so what the job
                // stored is copied over from the original.
                if (original >= 0) {
                    const auto *o = stored.ObjectAs<TAnimalObj>(original);
                    a->SAID = o->SAID;
                    a->Weight = o->Weight;
                    a->Price = o->Price;
                }
            } else if (RecsID == 37 && way.Found) {
                // A line without a receiving mob leaves the animal in its own mob; only the
                // paddock changes.
                a->ToMobID = way.NewMobID > 0 ? way.NewMobID : mob->MobID;
                a->ToPdkID = way.SupplierID;
            }
        }
        const int number = mob->HeadInJob();
        const QString party = RecsID == 37 && way.SupplierID > 0 ? RegisterUtils::GetPaddockName(way.SupplierID)
                                                                 : QString();
        // With 30 in the job, 50 standing, 45 found and 28 chosen, the row shows 5 without records
        // and 2 still to choose. Both differences stop at 0.
        LSJobAnimals::AddToMobPdkList(mob->MobCode, mob->Pdk, QString(), party, mob->MobID, mob->PdkID, 0, nullptr,
                                      number, std::max(0, mob->HeadStanding() - found), chosen,
                                      std::max(0, number - chosen), 0, 0);
    }
}

TStoredNewAnimals::TStoredNewAnimals(TStringList &Animals, TDateTime Date, bool Store)
{
    if (!Store)
        return;
    for (int i = 0; i < Animals.Count(); ++i) {
        auto *a = Animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected || a->AnimalID != -1)
            continue;
        QString message;
        if (AnimalLifeCycle::AddNewAnimal(*a, false, message, Date)) {
            FAdded.append(a);
        } else {
            // Unticking makes the save loop pass the refused animal over, and -1 keeps it
            // recognisable as new for another try.
            a->AnimalID = -1;
            a->Selected = false;
        }
    }
}

TStoredNewAnimals::~TStoredNewAnimals()
{
    // Runs during stack unwinding too, which is how a failed save resets the numbers. The guard
    // holds bare pointers into the list, so the list must not be cleared while it lives.
    for (TAnimalObj *a : FAdded)
        a->AnimalID = -1;
}

namespace {

// The animal is current again where it stood just before the job.
void PutBackBeforeJob(int AnimalID, const LSJobServices::TLSWizardData &W)
{
    TDateTime found = W.GetJobDate();
    int mob = 0, pdk = 0;
    Whereabouts::GetAnimalPositionBefore(AnimalID, W.Sequence(), found, W.GetJobDate(), mob, pdk);
    // An animal with no earlier mob or paddock is set to -99, the value the save also uses for
    // none.
    Whereabouts::SetAnimalCurrent(AnimalID, mob > 0 ? mob : -99, pdk > 0 ? pdk : -99, found);
}

} // namespace

void SaveJobAnimals(int RecsID, bool ByAnimals)
{
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    const TStringList &animals = LSJobAnimals::WizardAnimals();
    // The first candidate that matches by visual ID or ID text decides. One found but unticked
    // gives null just like one that is absent, so both count as removed.
    const auto chosen = [&animals](const TAnimalObj &Original) -> const TAnimalObj * {
        for (int i = 0; i < animals.Count(); ++i)
            if (const auto *a = animals.ObjectAs<TAnimalObj>(i);
                a && (a->VisualID == Original.VisualID || a->GetAnimalIDText() == Original.GetAnimalIDText()))
                return a->Selected ? a : nullptr;
        return nullptr;
    };
    const TDateTime date = w.GetJobDate();
    if (w.IsEdit) {
        const TStringList &stored = LSJobAnimals::JobAnimals();
        for (int i = 0; i < stored.Count(); ++i) {
            const auto *o = stored.ObjectAs<TAnimalObj>(i);
            if (!o)
                continue;
            if (o->AnimalID == 0)
                throw Exception(QStringLiteral("AnimalID for \"%1\" is zero").arg(o->VisualID));
            const bool removed = !chosen(*o);
            LSJobAnimals::DeleteAnimalJobRecords(o->AnimalID, w.JobNo, true, removed);
            // Kinds that leave animals in their mobs have no position to restore. An animal still
            // chosen gets its movement and status again in the loop below.
            if (removed && TakesAnimalsAway(RecsID))
                PutBackBeforeJob(o->AnimalID, w);
        }
    }
    // Declared before the loop so that an exception from any insert below passes through its
    // destructor.
    TStoredNewAnimals newAnimals(LSJobAnimals::WizardAnimals(), date, ByAnimals);
    const int client = AppContext::CurrentClientID;
    for (int i = 0; i < animals.Count(); ++i) {
        const auto *a = animals.ObjectAs<TAnimalObj>(i);
        // An animal still at -1, as when ByAnimals is false, has no register number to write under
        // and is skipped.
        if (!a || !a->Selected || a->AnimalID <= 0)
            continue;
        // A new animal stands on no mob.
        const int fromMob = a->MobID == -999 || a->MobID == 0 ? -99 : a->MobID;
        const int fromPdk = a->PdkID == 0 ? -99 : a->PdkID;
        // Looks up by the animal's own mob and paddock, not the -99 forms, since the lines are
        // found by those values.
        const TLineWay way = TakesAnimalsAway(RecsID) ? LineWay(a->MobID, a->PdkID) : TLineWay();
        switch (RecsID) {
        case 25: {
            Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, date, fromMob, fromPdk, 0,
                                         0, client);
            AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), date, w.OperationID, a->SAID, QString(), 0,
                                    a->Price, 0, client);
            if (a->Weight > 0)
                AnimalJobs::SetAnimalJobWeight(a->AnimalID, w.JobNo, date, a->Weight);
            if (way.Found ? way.Dressed : a->DressedOrLive)
                Whereabouts::SetAnimalSoldSlaughtered(a->AnimalID, date);
            else
                Whereabouts::SetAnimalSoldLive(a->AnimalID, date);
            // The sale has written its own job row with price and sale line; going on to the
            // common insert below would add a second one without them.
            continue;
        }
        case 32:
        case 38:
            Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, date, fromMob, fromPdk, 0,
                                         0, client);
            Whereabouts::SetAnimalTransferredOut(a->AnimalID, date);
            break;
        case 37: {
            // The line names where its animals go; an animal of no line keeps what the animal page gave it.
            const int toMob = way.Found ? (way.NewMobID > 0 ? way.NewMobID : a->MobID) : a->ToMobID;
            const int toPdk = way.Found ? way.SupplierID : a->ToPdkID;
            Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, date, fromMob, fromPdk,
                                         toMob, toPdk, client);
            Whereabouts::SetAnimalAgistedAway(a->AnimalID, toMob, toPdk, date);
            break;
        }
        default:
            break;
        }
        AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), date, w.OperationID, -1, QString(), 0, 0, 0,
                                client);
    }
    // Last on purpose: only when each insert has gone through do the new animals keep their
    // numbers.
    newAnimals.Keep();
}

} // namespace LSSelectionAnimals
