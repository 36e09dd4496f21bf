#include "vek/livestock/LSAnimalContext.h"

#include "platform/rtl/Classes.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"

namespace LSAnimalContext {

void TAnimalJobContext::reset()
{
    SelectAnimalMode = samMobMove;
    SelectAnimalViewOnly = false;
    MobUnidentifiedCount = 0;
    MoveUnidentifiedCounts.clear();
    MatingFemales.clear();
    BirthDamRow.reset();
    SplitSourceRow.reset();
    SaleDetailsShown = false;
    LSJobAnimals::SharedJobLists().reset();
}

TAnimalJobContext &AnimalJobContext()
{
    static TAnimalJobContext context;
    return context;
}

QString MoveUnidentifiedKey(int MobID, int PdkID)
{
    return QString::number(MobID) + QLatin1Char(' ') + QString::number(PdkID);
}

QList<TGridObj *> PageRows()
{
    QList<TGridObj *> rows;
    if (const TStringList *list = LSJobAnimals::SharedJobLists().MobPdkList())
        for (int i = 0; i < list->Count(); ++i)
            if (auto *row = list->ObjectAs<TGridObj>(i))
                rows.append(row);
    return rows;
}

bool MoveUnidentifiedWithinCounts()
{
    const QList<TGridObj *> rows = PageRows();
    const auto &mobs = LSJobServices::LSWizardData().Mobs;
    for (int m = 0; m < mobs.Count(); ++m) {
        const TMobObj *mob = mobs.Objects(m);
        int sum = 0;
        for (TGridObj *r : rows)
            if (r->MobID == mob->MobID && r->PdkID == mob->PdkID)
                sum += RowUnidentifiedSelected(*r);
        if (sum > AnimalJobContext().MoveUnidentifiedCounts.value(MoveUnidentifiedKey(mob->MobID, mob->PdkID), 0))
            return false;
    }
    return true;
}

bool AreWholeMobsMoved()
{
    const QList<TGridObj *> rows = PageRows();
    const auto &mobs = LSJobServices::LSWizardData().Mobs;
    for (int m = 0; m < mobs.Count(); ++m) {
        const TMobObj *mob = mobs.Objects(m);
        if (!mob)
            continue;
        int sum = 0;
        for (TGridObj *r : rows)
            if (r->MobID == mob->MobID && r->PdkID == mob->PdkID)
                sum += RowNumber(*r);
        if (sum != mob->Tally)
            return false;
    }
    return true;
}

void AssignWholeMobAnimals()
{
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (TGridObj *r : PageRows()) {
        int left = RowNumber(*r);
        for (int i = 0; i < animals.Count() && left > 0; ++i) {
            auto *a = animals.ObjectAs<TAnimalObj>(i);
            if (!a || a->Selected || a->MobID != r->MobID || a->PdkID != r->PdkID)
                continue;
            a->Selected = true;
            AnimalDestPdkID(*a) = RowDestPdkID(*r);
            --left;
        }
    }
}

} // namespace LSAnimalContext
