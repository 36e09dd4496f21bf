#include "vek/lspages/LSSelectionAnimals.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/db/Context.h"
#include "vek/base/KeyedList.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"

namespace LSSelectionAnimals {

int AnimalPageMode(int RecsID)
{
    switch (RecsID) {
    case 23: return LSAnimalContext::samTreatments;
    case 35: return LSAnimalContext::samSuppFeed;
    default: return -1;
    }
}

int AnimalPageID(int RecsID)
{
    switch (RecsID) {
    case 23: return 147;
    case 35: return 148;
    default: return 0;
    }
}

void BuildAnimalMobPdkList(int RecsID, const TKeyedList<TMobObj> &Mobs, bool Skip, bool ViewOnly)
{
    using namespace LSAnimalContext;
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    TAnimalJobContext &context = AnimalJobContext();
    context.SelectAnimalMode = quint8(AnimalPageMode(RecsID));
    context.SelectAnimalViewOnly = ViewOnly;
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    animals.SetOwnsObjects(true);
    animals.Clear();
    TStringList &stored = LSJobAnimals::JobAnimals();
    if (w.IsEdit) {
        stored.Clear();
        LSJobAnimals::AddJobAnimalsToList(w.JobNo);
    }
    for (int m = 0; m < Mobs.Count(); ++m) {
        const TMobObj *mob = Mobs.Objects(m);
        const int before = animals.Count();
        const int found = LSJobAnimals::LoadWizardMobAnimals(mob->MobID, mob->PdkID, animals);
        animals.SetSorted(false);
        const bool whole = mob->HeadInJob() == mob->HeadStanding();
        int chosen = 0;
        for (int i = 0; i < animals.Count(); ++i) {
            auto *a = animals.ObjectAs<TAnimalObj>(i);
            if (!a || a->MobID != mob->MobID || a->PdkID != mob->PdkID)
                continue;
            if (i >= before || w.IsEdit)
                a->Selected = Skip || whole || (w.IsEdit && stored.IndexOf(a->GetAnimalIDText()) >= 0);
            chosen += a->Selected ? 1 : 0;
        }
        const int number = mob->HeadInJob();
        LSJobAnimals::AddToMobPdkList(mob->MobCode, mob->Pdk, QString(), QString(), mob->MobID, mob->PdkID, 0,
                                      nullptr, number, std::max(0, mob->HeadStanding() - found), chosen,
                                      std::max(0, number - chosen), 0, 0);
    }
}

void SaveJobAnimals()
{
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    const TStringList &animals = LSJobAnimals::WizardAnimals();
    const auto chosen = [&animals](const TAnimalObj &Original) -> const TAnimalObj * {
        for (int i = 0; i < animals.Count(); ++i)
            if (const auto *a = animals.ObjectAs<TAnimalObj>(i);
                a && (a->VisualID == Original.VisualID || a->GetAnimalIDText() == Original.GetAnimalIDText()))
                return a->Selected ? a : nullptr;
        return nullptr;
    };
    if (w.IsEdit) {
        const TStringList &stored = LSJobAnimals::JobAnimals();
        for (int i = 0; i < stored.Count(); ++i) {
            const auto *o = stored.ObjectAs<TAnimalObj>(i);
            if (!o)
                continue;
            if (o->AnimalID == 0)
                throw Exception(QStringLiteral("AnimalID for \"%1\" is zero").arg(o->VisualID));
            LSJobAnimals::DeleteAnimalJobRecords(o->AnimalID, w.JobNo, true, !chosen(*o));
        }
    }
    for (int i = 0; i < animals.Count(); ++i)
        if (const auto *a = animals.ObjectAs<TAnimalObj>(i); a && a->Selected && a->AnimalID > 0)
            AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), w.GetJobDate(), w.OperationID, -1, QString(),
                                    0, 0, 0, AppContext::CurrentClientID);
}

} // namespace LSSelectionAnimals
