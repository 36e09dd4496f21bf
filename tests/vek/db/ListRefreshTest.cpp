// Refresh flags per consumer, the activity filter against the Activities table, and the batch-number rules
// through the settings store.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/DataChanges.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/RecsIDs.h"

using namespace ListRefresh;

namespace {

class RefreshFlags : public testing::Test {
protected:
    void TearDown() override { FreeListRefreshSets(); }
};

class ActivityFilter : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        dbRecs::DisabledActivities().clear();
        dbRecs::HiddenActivities().clear();
        ClearDisabledActivities();
        // 14 harvest (record table 7), 15 planting (9), 50 without a record table of its own; 120 is not a
        // paddock activity.
        for (const char *row :
             {"(14, 'Harvest', False)", "(15, 'Planting', True)", "(50, 'Other', False)", "(120, 'Livestock', True)"})
            Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES ") +
                 QLatin1String(row));
    }
    void TearDown() override
    {
        dbRecs::DisabledActivities().clear();
        dbRecs::HiddenActivities().clear();
        ClearDisabledActivities();
        TVekDataFixture::TearDown();
    }
};

} // namespace

TEST_F(RefreshFlags, ConsumersAreMadeOnFirstUseAndClearedTogether)
{
    MarkAllListsChanged(); // nothing registered: nothing happens
    EXPECT_EQ(ConsumerCount(), 0);
    EXPECT_FALSE(IsListUpToDate(5, ckPdkYear));
    EXPECT_EQ(ConsumerCount(), 1);
    MarkListUpToDate(5, ckPdkYear);
    MarkListUpToDate(5, ckLSDiary);
    MarkListUpToDate(9, ckLSDiary);
    EXPECT_TRUE(IsListUpToDate(5, ckPdkYear));
    EXPECT_TRUE(IsListUpToDate(5, ckLSDiary));
    EXPECT_FALSE(IsListUpToDate(5, ckRecs));

    MarkListChanged(5); // for every consumer
    EXPECT_FALSE(IsListUpToDate(5, ckPdkYear));
    EXPECT_FALSE(IsListUpToDate(5, ckLSDiary));
    EXPECT_TRUE(IsListUpToDate(9, ckLSDiary));

    // Numbers above 55 are never stored; 55 is.
    MarkListUpToDate(56, ckPdkYear);
    MarkListUpToDate(55, ckPdkYear);
    EXPECT_FALSE(IsListUpToDate(56, ckPdkYear));
    EXPECT_TRUE(IsListUpToDate(55, ckPdkYear));
    MarkListChanged(200);
    EXPECT_TRUE(IsListUpToDate(55, ckPdkYear));

    MarkAllListsChanged();
    EXPECT_FALSE(IsListUpToDate(9, ckLSDiary));
    EXPECT_FALSE(IsListUpToDate(55, ckPdkYear));
}

// A change told on the notifier alone, by whoever tells it, reaches every cache's set: the caches need not be told
// through MarkListChanged.
TEST_F(RefreshFlags, AChangeToldOnTheNotifierReachesEveryConsumer)
{
    const struct {
        const char *what;
        std::function<void()> tell;
        std::vector<unsigned char> stale, current;
    } cases[] = {
        {"one list", [] { DataChanges::ListChanged(7); }, {7}, {9, 55}},
        {"a number above the sets", [] { DataChanges::ListChanged(56); }, {}, {7, 9, 55}},
        {"every list", [] { DataChanges::ListChanged(-1); }, {7, 9, 55}, {}},
        {"a client switch", [] { DataChanges::ClientSwitched(2); }, {7, 9, 55}, {}},
    };
    const unsigned char consumers[] = {ckPdkYear, ckRecs, ckLSDiary};
    for (const auto &c : cases) {
        for (unsigned char consumer : consumers)
            for (unsigned char list : {7, 9, 55})
                MarkListUpToDate(list, consumer);
        c.tell();
        for (unsigned char consumer : consumers) {
            for (unsigned char list : c.stale)
                EXPECT_FALSE(IsListUpToDate(list, consumer)) << c.what << " " << int(list);
            for (unsigned char list : c.current)
                EXPECT_TRUE(IsListUpToDate(list, consumer)) << c.what << " " << int(list);
        }
    }
}

TEST_F(ActivityFilter, LoadHideAndSaveRoundTripThroughActivities)
{
    LoadDisabledActivities();
    EXPECT_EQ(dbRecs::DisabledActivities(), QList<int>({15}));
    EXPECT_FALSE(IsActivityEnabled(15));
    EXPECT_FALSE(IsActivityEnabledInDatabase(15));
    EXPECT_TRUE(IsActivityEnabled(14));
    EXPECT_FALSE(IsLocalActivityFilterActive());
    EXPECT_TRUE(HiddenRecordTables().test(9));
    EXPECT_EQ(HiddenRecordTables().count(), 1u);

    // Hidden for this run only: the filter is active and harvest's record table is hidden too.
    SetActivityVisible(14, false);
    EXPECT_TRUE(IsLocalActivityFilterActive());
    EXPECT_TRUE(IsActivityEnabledInDatabase(14));
    EXPECT_TRUE(HiddenRecordTables().test(7));

    // Saving writes the hidden list; rows from 100 up are left alone.
    SetActivityEnabled(15, true);
    SaveDisabledActivities();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 14")), QStringLiteral("True"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 15")), QStringLiteral("False"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 120")), QStringLiteral("True"));

    // A reload keeps the hidden list (14 is disabled in the database now) and re-enables 15.
    LoadDisabledActivities();
    EXPECT_EQ(dbRecs::DisabledActivities(), QList<int>({14}));
    EXPECT_TRUE(IsActivityEnabled(15));
    EXPECT_FALSE(IsLocalActivityFilterActive());
    // The shared fetch query was cleared.
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());
}

TEST_F(ActivityFilter, ListsChangeOnceAndUnknownActivitiesAreReported)
{
    SetActivityEnabled(14, false);
    SetActivityEnabled(14, false);
    EXPECT_EQ(dbRecs::DisabledActivities(), QList<int>({14}));
    EXPECT_EQ(dbRecs::HiddenActivities(), QList<int>({14}));
    SetActivityVisible(50, false);
    // Activity 50 has no record table: it hides none, and says nothing (the viticulture activities have none
    // here either, and every start-up hides them).
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(HiddenRecordTables().test(7));
    EXPECT_FALSE(HiddenRecordTables().test(1));

    ClearDisabledActivities();
    EXPECT_TRUE(dbRecs::DisabledActivities().isEmpty());
    EXPECT_TRUE(HiddenRecordTables().none());
    EXPECT_EQ(dbRecs::HiddenActivities(), QList<int>({14, 50}));
    SetActivityEnabled(14, true);
    EXPECT_EQ(dbRecs::HiddenActivities(), QList<int>({50}));

    // A missing table: the shared query reports it, the lists stay as cleared and the query is closed.
    Exec(QStringLiteral("DROP TABLE Activities"));
    SetActivityEnabled(14, false);
    EXPECT_NO_THROW(LoadDisabledActivities());
    EXPECT_TRUE(dbRecs::DisabledActivities().isEmpty());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.FetchSQL()"));
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());
}

namespace {

class BatchTracking : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
    }
    void TearDown() override
    {
        BatchNoTracking::FreeInventoryBatchNoTracking();
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TVekDataFixture::TearDown();
    }
    static bool Stored(const char *key, bool Default = false)
    {
        return ConfigFiler::GetConfigBoolean(4, QLatin1String(key), Default);
    }
};

} // namespace

TEST_F(BatchTracking, StartUpMakesTheRulesAndTheTolerancesForTheEdition)
{
    for (bool cropOnly : {false, true}) {
        Version::Flags().UseCropOnly = cropOnly;
        BatchNoTracking::InitUnit();
        ASSERT_NE(BatchNoTracking::InventoryBatchNoTracking(), nullptr);
        EXPECT_EQ(BatchNoTracking::InventoryBatchNoTracking()->Mandatory, !cropOnly);
        EXPECT_NE(BatchNoTracking::InvSOH_Tolerances(), nullptr);
        BatchNoTracking::FinaliseUnit();
        EXPECT_EQ(BatchNoTracking::InventoryBatchNoTracking(), nullptr);
        EXPECT_EQ(BatchNoTracking::InvSOH_Tolerances(), nullptr);
    }
    Version::Flags() = Version::TVersionFlags();
}

TEST_F(BatchTracking, RulesFollowTheMasterSwitchAndTheStoredKeys)
{
    TInventoryBatchNoTracking *t = BatchNoTracking::CreateInventoryBatchNoTracking(false);
    EXPECT_TRUE(t->Mandatory);
    EXPECT_FALSE(BatchNoTracking::CreateInventoryBatchNoTracking(true)->Mandatory);
    t = BatchNoTracking::InventoryBatchNoTracking();
    // Every chemical rule hangs from the owner, not from the chemical object.
    EXPECT_EQ(t->Chemicals.Herbicide.Parent, t);
    EXPECT_EQ(t->Fertilisers.Parent, t);

    ConfigFiler::SetConfigBoolean(4, QStringLiteral("InvBatchNoTracking.Chemicals.Herbicide"), true);
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("InvBatchNoTracking.Sundries"), true);
    struct Case {
        const char *name;
        TBatchTrackingOptions options;
        bool master;
    };
    // Master key missing: on by default with inventory, unless forced off.
    const Case cases[] = {
        {"inventory", {true, false, false}, true},
        {"no inventory", {false, false, false}, false},
        {"Marrick", {true, true, false}, false},
        {"crop only", {true, false, true}, false},
    };
    for (const Case &c : cases) {
        t->LoadSettings(c.options);
        EXPECT_EQ(t->IsMandatory(), c.master) << c.name;
        EXPECT_EQ(t->Chemicals.Herbicide.IsMandatory(), c.master) << c.name;
        EXPECT_EQ(t->Sundries.IsMandatory(), c.master) << c.name;
        EXPECT_FALSE(t->Chemicals.Fungicide.IsMandatory()) << c.name;
        // The own switch is kept whatever the master says.
        EXPECT_TRUE(t->Chemicals.Herbicide.Mandatory) << c.name;
    }

    // A stored master key off wins even with inventory.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("InvBatchNoTracking"), false);
    t->LoadSettings({true, false, false});
    EXPECT_FALSE(t->IsMandatory());
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("InvBatchNoTracking"), true);
    t->LoadSettings({true, false, false});
    EXPECT_TRUE(t->IsMandatory());
    t->SaveSettings();
    EXPECT_TRUE(Stored("InvBatchNoTracking.Chemicals.Herbicide"));
    EXPECT_TRUE(Stored("InvBatchNoTracking.Sundries"));
    EXPECT_FALSE(Stored("InvBatchNoTracking.Chemicals.WettingAgent", true));

    // Crop only: saving stores the effective values, so all eighteen keys become False (the rules are lost).
    t->LoadSettings({true, false, true});
    t->SaveSettings();
    for (const char *key : {"InvBatchNoTracking", "InvBatchNoTracking.Sundries", "InvBatchNoTracking.Fertilisers",
                            "InvBatchNoTracking.Chemicals.Herbicide", "InvBatchNoTracking.Chemicals.SeedDressing"})
        EXPECT_FALSE(Stored(key, true)) << key;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Domain LIKE 'InvBatchNoTracking%'"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("18"));
}
