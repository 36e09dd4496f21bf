// The diary's activity filter: the kinds on offer under the feature switches, the dialog's All / None / OK /
// Cancel, and the kinds of switched-off features, which never make the filter count as on.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LADiaryFilter.h"
#include "vek/livestock/forms/LADFilterForm.h"

#include <QListWidget>
#include <QPushButton>

using namespace LADiaryFilter;

namespace {

// Checks the diary's activity filter at two levels: the kinds on offer and the hidden set as plain
// values, and then the dialog that edits that set. The feature flags belong to the whole program,
// so SetUp puts the ones used here into a known state before each test, and a test then turns off
// what it wants to miss. The dialog is driven through the modal runner, whose return value stands
// for the button pressed.
class ActivityFilter : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        auto &f = ProgramOptions::Flags();
        f.LSTransfers = f.LSAgistAway = f.LSAgistIn = f.LSBreeding = f.LSHarvest = true;
        f.CattleStation = false;
    }
    void TearDown() override
    {
        // The runner installed by the dialog test captures that test's local variables, so it must
        // not outlive the test.
        KeyForms::SetModalRunner(nullptr);
        TLivestockTest::TearDown();
    }
    static QList<int> Offered()
    {
        QList<int> ids;
        for (const TActivityKind &k : DiaryActivityKinds())
            ids << k.RecsID;
        return ids;
    }
    static THiddenKinds Kinds(std::initializer_list<int> IDs)
    {
        THiddenKinds k;
        for (int id : IDs)
            k.set(size_t(id));
        return k;
    }
};

} // namespace

TEST_F(ActivityFilter, KindsOnOfferFollowTheFeatureSwitches)
{
    const QList<int> all = Offered();
    for (int id : {27, 28, 29, 30, 31, 32, 36, 37, 24})
        EXPECT_TRUE(all.contains(id)) << id;
    // Paddock totals and reclasses never; group transfers only on a cattle station.
    for (int id : {39, 42, 38})
        EXPECT_FALSE(all.contains(id)) << id;
    // A set drops duplicates, so equal sizes prove that each kind is offered once.
    EXPECT_EQ(all.size(), QSet<int>(all.begin(), all.end()).size());

    auto &f = ProgramOptions::Flags();
    f.CattleStation = true;
    f.LSBreeding = f.LSHarvest = f.LSAgistIn = false;
    const QList<TActivityKind> station = DiaryActivityKinds();
    QStringList captions;
    for (const TActivityKind &k : station)
        captions << k.Caption;
    EXPECT_TRUE(captions.contains(QStringLiteral("Stock Transfers In")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Stock Transfers Out")));
    const QList<int> ids = Offered();
    for (int id : {27, 28, 29, 30, 31})
        EXPECT_FALSE(ids.contains(id)) << id;
    EXPECT_TRUE(ids.contains(38));
}

TEST_F(ActivityFilter, SwitchedOffFeaturesHideTheirKindsWithoutCountingAsAFilter)
{
    ProgramOptions::Flags().LSBreeding = false;
    // Kind 3 is a marker: with true as the second argument the set is emptied before the four
    // breeding kinds go in, so 3 must be gone.
    THiddenKinds hidden = Kinds({3});
    AddDisabledFeatureKinds(hidden, true);
    // Births, matings, pregnancy tests and weanings hidden, the earlier set cleared.
    EXPECT_EQ(hidden, Kinds({27, 29, 30, 48}));
    EXPECT_FALSE(IsActivityFilterActive(hidden));
    EXPECT_FALSE(IsActivityFilterActive(THiddenKinds()));
    // 24 belongs to no switched-off feature, so hiding it is a choice of the user and makes the
    // filter active.
    hidden.set(24);
    EXPECT_TRUE(IsActivityFilterActive(hidden));
    // With false the set is not emptied first, so 24 survives.
    AddDisabledFeatureKinds(hidden, false);
    EXPECT_TRUE(hidden.test(24));
    // A kind above 55 is never held.
    EXPECT_EQ(HiddenKindsFromUnchecked({24, 56, 99}), Kinds({24, 27, 29, 30, 48}));
}

TEST_F(ActivityFilter, TheDialogChecksTheShownKindsAndHidesTheUncheckedOnOK)
{
    const QList<int> offered = Offered();
    QString shown;
    THiddenKinds everyKind;
    for (int id : offered)
        everyKind.set(size_t(id));
    struct TCase {
        const char *Name;
        std::function<void(TLADFilterForm &)> User;
        int Result;
        bool Chosen;
        THiddenKinds Expected;
    } cases[] = {
        {"None then OK hides every listed kind", [](TLADFilterForm &F) { F.btNone->click(); }, 1, true, everyKind},
        {"Cancel keeps the set", [](TLADFilterForm &F) { F.btNone->click(); }, 2, false, Kinds({24})},
        {"All then OK hides nothing", [](TLADFilterForm &F) { F.btAll->click(); }, 1, true, THiddenKinds()},
    };
    for (const TCase &c : cases) {
        // Each case starts with only 24 hidden, so Cancel has something to keep and All something
        // to bring back.
        THiddenKinds hidden = Kinds({24});
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto &f = static_cast<TLADFilterForm &>(*D);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Diary Activity Filter"));
            EXPECT_EQ(f.TheList->count(), offered.size());
            EXPECT_EQ(f.UncheckedKinds(), QList<int>{24}) << c.Name; // the kind hidden before
            if (shown.isEmpty()) {
                shown = c.Name;
                SaveShot(&f, QStringLiteral("activity-filter.png"));
            }
            c.User(f);
            // 1 is taken as OK and 2 as Cancel; the unchecked kinds reach the set only with 1.
            return c.Result;
        });
        EXPECT_EQ(LADFilter::SelectDiaryActivities(hidden), c.Chosen) << c.Name;
        EXPECT_EQ(hidden, c.Expected) << c.Name;
    }
}
