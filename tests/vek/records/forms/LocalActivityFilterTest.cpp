// The local activity filter dialog: the kinds from the diary table's flag columns, what is listed, the orders of
// the season view, OK writing the filter and the orders, Cancel changing nothing; a picture of the dialog.
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/ListRefresh.h"
#include "vek/records/forms/LocalActivityFilter.h"
#include "vek/db/RecsIDs.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace LocalActivityFilter;

namespace {

void SaveShot(QWidget *Window, const QString &Name)
{
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        Window->grab().save(dir + QLatin1Char('/') + Name);
}

class LocalFilter : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VekLocal"));
        dbRecs::DisabledActivities().clear();
        dbRecs::HiddenActivities().clear();
    }
    void TearDown() override
    {
        dbRecs::DisabledActivities().clear();
        dbRecs::HiddenActivities().clear();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    static int Activity(const char *Table) { return dbRecs::GetActivityIDForTableName(QLatin1String(Table)); }
    static QList<int> Ids(const QList<TFilterInfo> &List)
    {
        QList<int> ids;
        for (const TFilterInfo &i : List)
            ids << i.ActivityID;
        return ids;
    }
};

} // namespace

TEST_F(LocalFilter, KindsFromTheDiaryFlagsListedWhenAvailableOrShown)
{
    const QList<TFilterInfo> all = BuildFilterList(false);
    ASSERT_GT(all.size(), 10);
    QStringList names;
    for (const TFilterInfo &i : all) {
        names << i.Name;
        EXPECT_TRUE(i.Shown);
        EXPECT_EQ(i.Order, 999);
        EXPECT_EQ(i.Name, dbRecs::GetDisplayNameForActivityID(i.ActivityID));
    }
    // Alphabetical, each kind once (the plan, recommendation and verifiable flags are not kinds).
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &A, const QString &B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    const QList<int> ids = Ids(all);
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), all.size());
    EXPECT_TRUE(Ids(all).contains(Activity("ChemRecs")));
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // Disabled in the client's table and hidden: gone; disabled but shown locally: still listed.
    const int chem = Activity("ChemRecs"), fert = Activity("FertRecs");
    dbRecs::DisabledActivities() << chem << fert;
    dbRecs::HiddenActivities() << chem;
    const QList<TFilterInfo> some = BuildFilterList(false);
    EXPECT_FALSE(Ids(some).contains(chem));
    ASSERT_TRUE(Ids(some).contains(fert));
    EXPECT_EQ(some.size(), all.size() - 1);
}

TEST_F(LocalFilter, OrdersOkAndCancel)
{
    const int chem = Activity("ChemRecs"), fert = Activity("FertRecs"), sow = Activity("CropRecs");
    ConfigFiler::SetConfigInteger(2, QStringLiteral("Activity%1Order").arg(fert), 0);
    ConfigFiler::SetConfigInteger(2, QStringLiteral("Activity%1Order").arg(chem), 1);
    const QList<TFilterInfo> ordered = BuildFilterList(true);
    ASSERT_GE(ordered.size(), 3);
    EXPECT_EQ(Ids(ordered).mid(0, 2), (QList<int>{fert, chem}));

    // Cancel: nothing written.
    {
        TLocalActivityFilterForm form(true);
        form.btNone->click();
        form.reject();
        EXPECT_TRUE(ListRefresh::IsActivityEnabled(chem));
        EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("Activity%1Order").arg(sow), 999), 999);
    }
    // OK: the ticks into the filter and the positions as orders; chemicals moved above fertilisers.
    TLocalActivityFilterForm form(true);
    form.show();
    EXPECT_TRUE(form.btUp->isVisible());
    form.CheckList->setCurrentRow(1);
    form.btUp->click();
    form.btUp->click(); // nothing above the first
    form.CheckList->item(0)->setCheckState(Qt::Unchecked);
    SaveShot(&form, QStringLiteral("LocalActivityFilter.png"));
    form.btOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(ListRefresh::IsActivityEnabled(chem));
    EXPECT_TRUE(ListRefresh::IsActivityEnabled(fert));
    // The unticked kind is hidden, not disabled: the filter reads active and the kind is still offered, unticked.
    EXPECT_TRUE(ListRefresh::IsActivityEnabledInDatabase(chem));
    EXPECT_TRUE(ListRefresh::IsLocalActivityFilterActive());
    const QList<TFilterInfo> after = BuildFilterList(true);
    const auto listed = std::find_if(after.begin(), after.end(), [&](const TFilterInfo &f) { return f.ActivityID == chem; });
    ASSERT_NE(listed, after.end());
    EXPECT_FALSE(listed->Shown);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("Activity%1Order").arg(chem), 999), 0);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("Activity%1Order").arg(fert), 999), 1);
    // Every kind now has its position as its order.
    EXPECT_LT(ConfigFiler::GetConfigInteger(2, QStringLiteral("Activity%1Order").arg(sow), 999), ordered.size());

    // Without reordering there are no move buttons; moving without a selection says so.
    TLocalActivityFilterForm plain(false);
    plain.show();
    EXPECT_FALSE(plain.btUp->isVisible());
    plain.CheckList->setCurrentRow(-1);
    plain.btDown->click();
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QStringLiteral("Please select an item before proceeding.")));
}
