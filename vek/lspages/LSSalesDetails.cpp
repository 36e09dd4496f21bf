/*
 * Keeps a sale row's tally, weights, prices and values in step with each other, checks the rows
 * against the head selected, and shares the rows out over the mobs at the save. An edit goes
 * through Recalculate, and the row's figures are then held in a TShadowRows, which the strip
 * texts, the totals check, the new row's proposal and the tally clamp all read. ShareOut works
 * from plain lists instead and hands back indexes into them. Apart from the vendor declaration,
 * which is queried, the results depend on the arguments and the held rows alone.
 */
#include "vek/lspages/LSSalesDetails.h"

#include "lib/ovdata/ovData.h"
#include "vek/livestock/LSBoundSQL.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/GlobalText.h"
#include "vek/livestock/LSMovements.h"

#include <algorithm>
#include <cmath>

namespace LSSalesDetails {

namespace {

double Div(double A, double B)
{
    return Global::SafeDivide(A, B);
}

// The value at the weight's price, plus the skins when there is one, else at the price per head.
double ValueOf(const TSaleFigures &R)
{
    // 10 head of 40 kg at 2.50 with skins of 3 give 1000 + 30 = 1030. With no weight or no price a
    // kilogram the product is 0 and the price per head decides.
    const double value = R.Tally * R.AveWeight * R.PriceKg;
    return value != 0 ? R.Tally * R.SkinsPerHead + value : R.Tally * R.CostPerHead;
}

// The pointer leads into the caller's list, so it holds only while that list is alive and
// unchanged. With a code listed twice the first entry counts.
const TSaleGroup *FindGroup(const QList<TSaleGroup> &Groups, const QString &Code)
{
    for (const TSaleGroup &g : Groups)
        if (g.Code == Code)
            return &g;
    return nullptr;
}

} // namespace

TSaleFigures Recalculate(TSaleFigures R, TSaleColumn Column)
{
    switch (Column) {
    case scTally:
        R.Tally = std::max(R.Tally, 0);
        R.TotVal = R.Tally * R.AveWeight * R.PriceKg + R.Tally * R.SkinsPerHead;
        R.TotWeight = R.Tally * R.AveWeight;
        break;
    case scAveWeight:
        R.TotWeight = R.Tally * R.AveWeight;
        if (R.CostPerHead != 0) {
            // The price a head kept: the price a kilogram follows the weight.
            R.PriceKg = Div(std::abs(R.CostPerHead - R.SkinsPerHead), R.AveWeight);
            // The new price a kilogram must reach the total too: 103 a head with skins of 3 at 40
            // kg gives 2.50, and the second pass rebuilds the value from it. That case does not
            // recurse again.
            return Recalculate(R, scPriceKg);
        }
        R.TotVal = R.Tally * R.AveWeight * R.PriceKg + R.Tally * R.SkinsPerHead;
        break;
    case scTotWeight:
        R.AveWeight = Div(R.TotWeight, R.Tally);
        break;
    case scPriceKg:
    case scSkinsPerHead:
        // The value comes first because the price per head is divided out of it. With no price a
        // kilogram, ValueOf still reads the old price per head here.
        R.TotVal = ValueOf(R);
        R.CostPerHead = Div(R.TotVal, R.Tally);
        break;
    case scCostPerHead:
        // Must precede ValueOf, which reads PriceKg. Without a weight the price becomes 0 and the
        // value falls back to tally times price per head.
        R.PriceKg = Div(std::abs(R.CostPerHead - R.SkinsPerHead), R.AveWeight);
        R.TotVal = ValueOf(R);
        break;
    case scTotVal:
        R.CostPerHead = Div(R.TotVal, R.Tally);
        break;
    }
    return R;
}

int TShadowRows::NewRow()
{
    // Only keys still held count: after 1, 2, 3, removing 2 gives 4 next, but removing 3 gives 3
    // again.
    int key = 0;
    for (const TShadowRow &r : FRows)
        key = std::max(key, r.Key);
    TShadowRow row;
    row.Key = key + 1;
    FRows.append(row);
    return row.Key;
}

// Adding or removing rows can move the list's storage, so the pointer should not be kept across
// either.
TShadowRow *TShadowRows::Row(int Key)
{
    if (Key <= 0)
        return nullptr;
    for (TShadowRow &r : FRows)
        if (r.Key == Key)
            return &r;
    return nullptr;
}

void TShadowRows::Set(int Key, const TShadowRow &Values)
{
    if (TShadowRow *r = Row(Key)) {
        *r = Values;
        // The assignment also overwrote the key with the one in Values; without this the row could
        // no longer be found by its own key.
        r->Key = Key;
    }
}

void TShadowRows::Remove(int Key)
{
    if (Key > 0)
        FRows.removeIf([Key](const TShadowRow &r) { return r.Key == Key; });
}

int TShadowRows::Total() const
{
    int total = 0;
    for (const TShadowRow &r : FRows)
        total += r.Tally;
    return total;
}

int TShadowRows::GroupTally(const QString &Group) const
{
    int total = 0;
    for (const TShadowRow &r : FRows)
        if (r.SaleGroup == Group)
            total += r.Tally;
    return total;
}

QStringList StripTexts(const TShadowRows &Rows)
{
    const int total = Rows.Total();
    QStringList texts(7);
    texts[0] = QString::number(total);
    if (total <= 0)
        return texts;
    // Averages come from the sums, so each row weighs by its head: 10 head of 400 kg and 30 of
    // 1500 kg average 1900 / 40 = 47.50.
    double weight = 0, value = 0, skins = 0;
    for (const TShadowRow &r : Rows.Rows()) {
        weight += r.TotWeight;
        value += r.TotVal;
        skins += r.Tally * r.SkinsPerHead;
    }
    const auto money = [](double V) { return SysUtils::Format(QStringLiteral("%m"), {V}); };
    texts[1] = SysUtils::Format(QStringLiteral("%.2f"), {Div(weight, total)});
    texts[2] = SysUtils::Format(QStringLiteral("%.1f"), {weight});
    if (value > 0)
        texts[3] = money(Div(std::abs(value - skins), weight));
    texts[4] = money(Div(skins, total));
    texts[5] = money(Div(value, total));
    texts[6] = money(value);
    return texts;
}

bool TotalsAgree(const TShadowRows &Rows, int TotalTally, const QList<TSaleGroup> &Groups)
{
    if (Rows.Total() != TotalTally)
        return false;
    // A row whose group is not listed counts towards the total only.
    for (const TShadowRow &r : Rows.Rows())
        if (const TSaleGroup *g = FindGroup(Groups, r.SaleGroup); g && Rows.GroupTally(g->Code) != g->Count)
            return false;
    return true;
}

bool NewRowGroup(const TShadowRows &Rows, int TotalTally, const QList<TSaleGroup> &Groups, QString &Group,
                 int &Tally)
{
    // With 50 selected, A of 30 already held and B of 20 empty, the new row gets B and 20. When no
    // listed group has room it gets no group and all that is left. On false, Group and Tally are
    // untouched.
    const int left = TotalTally - Rows.Total();
    if (left <= 0)
        return false;
    Group.clear();
    Tally = left;
    for (const TSaleGroup &g : Groups)
        if (const int held = Rows.GroupTally(g.Code); held < g.Count) {
            Group = g.Code;
            Tally = g.Count - held;
            break;
        }
    return true;
}

int ClampTypedTally(const TShadowRows &Rows, const QList<TSaleGroup> &Groups, const QString &Group, int Key,
                    int Typed)
{
    const TSaleGroup *g = FindGroup(Groups, Group);
    if (!g)
        return Typed;
    // The row's own stored tally is taken out so it is not counted twice: in a group of 30 with 20
    // in other rows, typing 15 gives 10. A Key of 0 takes nothing out.
    int others = Rows.GroupTally(Group);
    for (const TShadowRow &r : Rows.Rows())
        if (Key > 0 && r.Key == Key)
            others -= r.Tally;
    return g->Count < others + Typed || g->Count < others ? std::abs(g->Count - others) : Typed;
}

int GetSellingMethodIndex(int Stored)
{
    return Stored == 0 ? -1 : Stored == 2 ? 1 : 0;
}

int SetSellingMethod(int Index)
{
    return Index == -1 ? 0 : Index == 1 ? 2 : 1;
}

QList<TShare> ShareOut(const QList<TSaleLine> &Rows, const QList<TSoldMob> &Mobs, const QList<TSaleGroup> &Groups)
{
    // Each group's last mob and last row: the remainders stay in the group.
    QMap<QString, int> lastMob, lastRow;
    // Later entries overwrite earlier ones, so each group ends with its highest index. Mobs
    // without a line are passed over here as in the loop below.
    for (int k = 0; k < Mobs.size(); ++k)
        if (Mobs[k].HasLine)
            lastMob[Mobs[k].SaleGroup] = k;
    for (int i = 0; i < Rows.size(); ++i)
        lastRow[Rows[i].SaleGroup] = i;
    int pageTotal = 0;
    for (const TSaleLine &r : Rows)
        pageTotal += r.Tally;
    QList<int> headGiven(Mobs.size(), 0), currentGiven(Mobs.size(), 0);
    QList<TShare> shares;
    for (int i = 0; i < Rows.size(); ++i) {
        const TSaleLine &row = Rows[i];
        const TSaleGroup *group = FindGroup(Groups, row.SaleGroup);
        if (!group)
            continue;
        const bool lastOfGroup = lastRow.value(row.SaleGroup) == i;
        int givenInRow = 0;
        for (int k = 0; k < Mobs.size(); ++k) {
            const TSoldMob &mob = Mobs[k];
            if (!mob.HasLine || mob.SaleGroup != row.SaleGroup)
                continue;
            // Rows of 5 and 5 over mobs of 7 and 3: the first row gives 3.5, rounded to 4, and the
            // last mob the remaining 1; the last row gives 3 and 2, so rows and mobs both come out
            // exactly.
            int share = LSMovements::RoundHalfEven(Div(row.Tally, group->Count) * mob.Head);
            if (lastMob.value(row.SaleGroup) == k)
                share = row.Tally - givenInRow;
            if (lastOfGroup)
                share = std::abs(mob.Head - headGiven[k]);
            if (share + headGiven[k] > mob.Head)
                share = mob.Head - headGiven[k];
            headGiven[k] += share;
            if (share <= 0)
                continue;
            int current = LSMovements::RoundHalfEven(Div(double(mob.CurrentMobTally) * share, mob.Head));
            if (lastOfGroup)
                current = std::abs(mob.CurrentMobTally - currentGiven[k]);
            if (current + currentGiven[k] > mob.CurrentMobTally)
                current = mob.CurrentMobTally - currentGiven[k];
            currentGiven[k] += current;
            // The ratio is of all rows on the page, not of the group: 4 head of a page of 10 give
            // 0.4.
            shares.append({i, k, share, current, Div(share, pageTotal)});
            givenInRow += share;
        }
    }
    return shares;
}

QString GetVendorDeclaration(int JobNo, bool FromNotice)
{
    const auto first = [JobNo](const QString &SQL) {
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, {{QStringLiteral("j"), JobNo}});
        return q->Eof() ? QString() : q->Field(0)->AsString();
    };
    QString text;
    if (FromNotice)
        text = first(QStringLiteral("SELECT VendorDEC FROM QV_SAN WHERE JobNo = :j"));
    if (text.isEmpty())
        text = first(QStringLiteral("SELECT VendorDEC FROM LS_MobStats WHERE JobNo = :j ORDER BY AutoID"));
    return text;
}

} // namespace LSSalesDetails
