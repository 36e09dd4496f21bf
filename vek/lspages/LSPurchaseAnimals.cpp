/*
 * Ties the animals in the wizard's list to the mob lines of the page and saves them with the job.
 * An animal belongs to a line when its MobID, PdkID and SAID all match, so these must follow each
 * change of the line, and lines with equal keys cannot be told apart. PrepareAnimalPages fills the
 * list for animals coming back from agistment. SaveJobAnimals first takes back what an edited job
 * had stored and then writes each selected animal's job record, movement and current position.
 */
#include "vek/lspages/LSPurchaseAnimals.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/Context.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lspages/LSSelectionAnimals.h"

#include <QList>
#include <QScopeGuard>

namespace LSPurchaseAnimals {

// Must be given the line's keys from before the change, since those are what the animals still
// carry. If a line moves from paddock 2 to 3, its selected animals move along, while unselected
// ones keep the old keys.
void UpdateRowAnimalKeys(const TLineKey &Before, const TLineKey &After)
{
    if (Before == After)
        return;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < animals.Count(); ++i)
        if (auto *a = animals.ObjectAs<TAnimalObj>(i);
            a && a->Selected && a->MobID == Before.MobID && a->PdkID == Before.PdkID && a->SAID == Before.SAID) {
            a->MobID = After.MobID;
            a->PdkID = After.PdkID;
            a->SAID = After.SAID;
        }
}

// Unlike UpdateRowAnimalKeys this takes unselected animals too. They stay in the list, but with
// keys reset so that they no longer match the line.
void ReleaseRowAnimals(const TLineKey &Line)
{
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < animals.Count(); ++i)
        if (auto *a = animals.ObjectAs<TAnimalObj>(i);
            a && a->MobID == Line.MobID && a->PdkID == Line.PdkID && a->SAID == Line.SAID) {
            a->MobID = a->PdkID = -99;
            a->SAID = -1;
            a->SetSexText(QString());
            a->Selected = false;
        }
}

void PrepareAnimalPages(const QList<TReturnLine> &Lines, bool Skip)
{
    using namespace LSAnimalContext;
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    AnimalJobContext().SelectAnimalMode = samAgistReturn;
    TStringList &animals = LSSelectionAnimals::StartAnimalLists(false);
    const TStringList &stored = LSJobAnimals::JobAnimals();
    for (const TReturnLine &l : Lines) {
        if (l.MobID <= 0)
            continue;
        // Marks where this line's animals begin. The loop below treats everything from here on as
        // theirs, which holds only while new entries go to the end of the list.
        const int before = animals.Count();
        const int found = LSJobAnimals::LoadWizardMobAnimals(l.MobID, l.AgistPdkID, animals);
        animals.SetSorted(false);
        for (int i = before; i < animals.Count(); ++i) {
            auto *a = animals.ObjectAs<TAnimalObj>(i);
            if (!a)
                continue;
            // When editing, the animals stored with the job are selected and Skip is ignored; for
            // a new job Skip selects all or none.
            a->Selected = w.IsEdit ? stored.IndexOf(a->GetAnimalIDText()) >= 0 : Skip;
            if (!w.IsEdit && Skip)
                a->SAID = 0;
            // A line without a new mob returns its animals to the mob they were in: NewMobID 0
            // with MobID 12 gives 12.
            a->ToMobID = l.NewMobID > 0 ? l.NewMobID : l.MobID;
            a->ToPdkID = l.PdkID;
        }
        // With a current tally of 40 and 35 animals found, 5 head are passed as having no record;
        // the count never drops below 0.
        LSJobAnimals::AddToMobPdkList(l.MobCode, RegisterUtils::GetPaddockName(l.AgistPdkID), QString(), QString(),
                                      l.MobID, l.AgistPdkID, l.PdkID, nullptr, l.Tally,
                                      std::max(0, l.CurrentMobTally - found), 0, l.Tally, l.SAID, 0);
    }
}

void SaveJobAnimals(int RecsID)
{
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    const TDateTime date = w.GetJobDate();
    const bool returning = RecsID == 36;
    // Looks a stored animal up by visual ID or by ID text, and the first match decides. One that
    // is no longer in the list counts as not taken.
    const auto taking = [&animals](const TAnimalObj &Original) {
        for (int i = 0; i < animals.Count(); ++i)
            if (const auto *a = animals.ObjectAs<TAnimalObj>(i);
                a && (a->VisualID == Original.VisualID || a->GetAnimalIDText() == Original.GetAnimalIDText()))
                return a->Selected;
        return false;
    };
    if (w.IsEdit) {
        const TStringList &stored = LSJobAnimals::JobAnimals();
        for (int i = 0; i < stored.Count(); ++i) {
            const auto *o = stored.ObjectAs<TAnimalObj>(i);
            if (!o || o->AnimalID <= 0)
                continue;
            const bool dropped = !taking(*o);
            // Done for kept animals as well, because the loop further down inserts their records
            // afresh and would otherwise double them.
            LSJobAnimals::DeleteAnimalJobRecords(o->AnimalID, w.JobNo, true, dropped);
            if (!dropped)
                continue;
            // An animal taken out of a return goes back to being agisted away, at the position
            // looked up from before this job. For the other kinds it is left without mob or
            // paddock, both set to -99.
            if (returning) {
                TDateTime found = date;
                int mob = 0, pdk = 0;
                Whereabouts::GetAnimalPositionBefore(o->AnimalID, w.Sequence(), found, date, mob, pdk);
                Whereabouts::SetAnimalAgistedAway(o->AnimalID, mob, pdk, found);
            } else {
                Whereabouts::UpdateAnimalStatus(o->AnimalID, -99, -99, 0, QVariant(), QString(), 0);
            }
        }
    }
    animals.SetSorted(false);
    LSSelectionAnimals::TStoredNewAnimals newAnimals(animals, date);
    const int client = AppContext::CurrentClientID;
    for (int i = 0; i < animals.Count(); ++i) {
        const auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected || a->AnimalID <= 0)
            continue;
        // For a return MobID and PdkID are where the animal comes from and the To fields where it
        // goes. For the other kinds the movement starts from 0 and MobID and PdkID are the
        // destination.
        if (returning) {
            Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, date, a->MobID, a->PdkID,
                                         a->ToMobID, a->ToPdkID, client);
            Whereabouts::SetAnimalCurrent(a->AnimalID, a->ToMobID, a->ToPdkID, date);
            AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), date, w.OperationID, -1, QString(), 0, 0, 0,
                                    client);
            continue;
        }
        // Price and weight are recorded for kind 26 only; other kinds store a price of 0, and a
        // weight of 0 or less is not written.
        const bool purchase = RecsID == 26;
        AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), date, w.OperationID, a->SAID, QString(), 0, 0,
                                purchase ? a->Price : 0, client);
        if (purchase && a->Weight > 0)
            AnimalJobs::SetAnimalJobWeight(a->AnimalID, w.JobNo, date, a->Weight);
        Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, date, 0, 0, a->MobID,
                                     a->PdkID, client);
        Whereabouts::SetAnimalCurrent(a->AnimalID, a->MobID, a->PdkID, date);
    }
    // Reached only when every write above has succeeded; an exception destroys newAnimals without
    // this call.
    newAnimals.Keep();
}

} // namespace LSPurchaseAnimals
