/*
 * Keeps the state that one wizard run shares between its pages and saves, and does the counting,
 * pairing and sale arithmetic on it. Page rows come from the shared MobPdkList, animals from
 * WizardAnimals and source mobs from the wizard data; the functions change those objects in place
 * through pointers they do not own. In a sale, SetDefaultSaleValues fills in missing weights and
 * prices, ApplySellingMethod may reprice the animals, and UpdateSaleTotals then sums them, so
 * totals must be updated after either of the others.
 */
#include "vek/livestock/LSAnimalContext.h"

#include "platform/rtl/Classes.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"

#include <algorithm>
#include <cstdlib>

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
    // The pointer is dropped without a delete, because the sales details page owns the list.
    SaleDetailsList = nullptr;
    LSJobAnimals::SharedJobLists().reset();
}

TAnimalJobContext &AnimalJobContext()
{
    static TAnimalJobContext context;
    return context;
}

QString MoveUnidentifiedKey(int MobID, int PdkID)
{
    // The space keeps pairs apart: mob 1 in paddock 23 gives "1 23", mob 12 in paddock 3 gives "12
    // 3".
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
        // A mob and paddock without an entry counts as 0, so its rows may move no unidentified
        // head. With a count of 5, rows of 3 and 2 pass, and rows of 3 and 3 fail.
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
        // The sum must match exactly: a tally of 40 is met by rows of 25 and 15, while 39 or 41
        // means the mob is not moved whole.
        if (sum != mob->Tally)
            return false;
    }
    return true;
}

void AssignWholeMobAnimals()
{
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (TGridObj *r : PageRows()) {
        // Marking animals as selected stops a later row from taking them again. For rows of 3 and
        // 2 from the same mob and paddock, the first takes the first three free animals and the
        // second the next two.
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

TAnimalObj *FindWizardAnimal(const QString &AnimalIDText)
{
    TStringList &animals = LSJobAnimals::WizardAnimals();
    const int at = animals.IndexOf(AnimalIDText);
    // A hit on the list key is not enough: where the list is keyed by Visual ID, the text may be
    // another animal's Visual ID. The AnimalID is therefore checked, and the full scan follows
    // when it differs.
    if (auto *a = at >= 0 ? animals.ObjectAs<TAnimalObj>(at) : nullptr; a && a->GetAnimalIDText() == AnimalIDText)
        return a;
    for (int i = 0; i < animals.Count(); ++i)
        if (auto *a = animals.ObjectAs<TAnimalObj>(i); a && a->GetAnimalIDText() == AnimalIDText)
            return a;
    return nullptr;
}

void SetMatingPair(const QString &FemaleKey, const QString &MatingType, int MaleID)
{
    // The sign carries the action: 57 adds the pairing with male 57, and -57 removes it.
    const bool remove = MaleID < 0;
    const int male = std::abs(MaleID);
    TAnimalObj *female = FindWizardAnimal(FemaleKey);
    if (!female)
        return;
    // Handles either side of the pair: a female's mating names its partner in SireAID, a male's in
    // DamAID. Adding a pair that is already there changes nothing, not even its mating type.
    auto pair = [&](TAnimalObj &A, int Partner, bool AsFemale) {
        auto &m = A.Matings;
        const auto at = std::find_if(m.begin(), m.end(), [&](const std::unique_ptr<TMatingsObj> &x) {
            return (AsFemale ? x->SireAID : x->DamAID) == Partner;
        });
        if (remove) {
            if (at != m.end())
                m.erase(at);
        } else if (at == m.end()) {
            auto mating = std::make_unique<TMatingsObj>();
            (AsFemale ? mating->SireAID : mating->DamAID) = Partner;
            mating->MatingType = MatingType.left(18);
            m.push_back(std::move(mating));
        }
    };
    pair(*female, male, true);
    // The male may be absent from the list; the pairing is then kept on the female alone.
    if (TAnimalObj *m = FindWizardAnimal(QString::number(male)))
        pair(*m, female->AnimalID, false);
}

// With a total of 10 and cells 6, 3, 3 after typing in row 0, the result is 6, 4, 0. With 4, 8, 3
// after typing in row 1, it is 4, 6, 0. A low number typed in the last row stays, and the
// remainder goes to no row. A Row outside the list returns the cells unchanged.
QList<int> SpreadUnidentifiedFemales(QList<int> Cells, int Row, int Total)
{
    if (Row < 0 || Row >= Cells.size())
        return Cells;
    int before = 0;
    for (int r = 0; r < Row; ++r)
        before += Cells[r];
    if (before + Cells[Row] > Total) {
        // The floor of 0 matters when the rows before already exceed the total.
        Cells[Row] = std::max(0, Total - before);
        for (int r = Row + 1; r < Cells.size(); ++r)
            Cells[r] = 0;
    } else if (Row + 1 < Cells.size()) {
        Cells[Row + 1] = Total - before - Cells[Row];
        for (int r = Row + 2; r < Cells.size(); ++r)
            Cells[r] = 0;
    }
    return Cells;
}

QList<TAnimalObj *> LineAnimals(const TSalesDetailsObj &Line)
{
    QList<TAnimalObj *> out;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < animals.Count(); ++i)
        if (auto *a = animals.ObjectAs<TAnimalObj>(i);
            a && a->Selected && a->SaleGroup == Line.SaleGroup && a->SalesClassID == Line.SalesClassID)
            out << a;
    return out;
}

void SetDefaultSaleValues()
{
    TAnimalJobContext &ctx = AnimalJobContext();
    // An edited sale's animals keep what they were sold at; one added in the edit has neither and takes the line's.
    if (ctx.SaleDetailsShown || !ctx.SaleDetailsList)
        return;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < animals.Count(); ++i) {
        auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected)
            continue;
        for (const TSalesDetailsObj *l : *ctx.SaleDetailsList) {
            if (l->SaleGroup != a->SaleGroup || l->SalesClassID != a->SalesClassID)
                continue;
            if (AnimalSaleWeight(*a) == 0)
                AnimalSaleWeight(*a) = l->AveWeight;
            if (AnimalSalePrice(*a) == 0)
                AnimalSalePrice(*a) = l->CostPerHead;
            // The first line with the same group and class supplies the values; later ones are not
            // looked at.
            break;
        }
    }
}

// For a tally of 10 with 8 animals of weight 400 and price 500, a default weight of 380 and 450 a
// head, the weight is 3200 + 760 = 3960, the value 4000 + 900 = 4900 and the average 396.
void UpdateSaleTotals(TSalesDetailsObj &L)
{
    double weight = 0, value = 0;
    int weighed = 0, n = 0;
    for (const TAnimalObj *a : LineAnimals(L)) {
        if (a->Weight > 0 || a->Price > 0) {
            weight += a->Weight;
            ++weighed;
        }
        value += a->Price;
        ++n;
    }
    // The head not identified are sold at the line's default weight and price.
    const int rest = L.Tally - n;
    value += rest * L.CostPerHead;
    // DefaultWeight is used rather than AveWeight, which is overwritten below; otherwise each call
    // would feed its own result into the next.
    weight += rest * L.DefaultWeight;
    if (rest > 0 && L.DefaultWeight > 0)
        weighed += rest;
    L.TotWeight = weight;
    L.TotVal = value;
    // With nothing weighed, the average keeps its earlier value and a division by zero is avoided.
    if (weighed > 0)
        L.AveWeight = weight / weighed;
}

void ApplySellingMethod(TSalesDetailsObj &L, int Index)
{
    // Index -1 becomes 0, 0 becomes 1 and 1 becomes 2. Method 0 leaves the animals' prices alone;
    // with method 1, a weight of 400 at 3.5 a kilogram gives 1400.
    L.PriceSoldMethod = Index < 0 ? 0 : Index + 1;
    for (TAnimalObj *a : LineAnimals(L)) {
        if (L.PriceSoldMethod == 1)
            AnimalSalePrice(*a) = AnimalSaleWeight(*a) * L.PriceKg;
        else if (L.PriceSoldMethod == 2)
            AnimalSalePrice(*a) = L.CostPerHead;
    }
}

} // namespace LSAnimalContext
