// The data-entry map: which user map is taken, its data-entry group and layer made once, the job's drawing
// cleared, the map given back without an unsaved change of its own, and the layer of a zone object.
#include "tests/vek/farmmap/MapStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PadWizGlobals.h"

using namespace PadGlobals;

namespace {

// Takes the data-entry map through its whole cycle: found or prepared, drawn on, cleared, reset
// for a new job and released. The functions under test take no map as an argument; they share
// WizardData(), the map manager's single instance and the configured VekMapID. The store holds two
// maps of type 0, which count as user maps, and one of type 1, which does not. TearDown releases
// the data-entry map before clearing the manager, since WizardData() points at a map the manager
// holds.
class DataEntryMap : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The manager reads its maps from this store; the test loads one before the records name it.
        AddMapStore(Dir() + QStringLiteral("/map.db"));
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0), (7, 'Soil', 1), "
                                  "(9, 'Second', 0)"),
                   MapStoreDatabase);
        // The manager lasts for the whole process, so maps held from an earlier test are dropped
        // once the new rows are in place.
        TMapManager::Instance()->Clear();
    }
    void TearDown() override
    {
        ReleaseDataEntryMap();
        TMapManager::Instance()->Clear();
        ConfigFiler::FinaliseConfigFiler();
        ovData::ovSession()->DeleteAlias(MapStoreDatabase);
        TVekDataFixture::TearDown();
    }
};

TEST_F(DataEntryMap, TheStoredUserMapElseTheFirstOne)
{
    // No map has been looked for yet, so the check raises; after each successful search below it
    // must pass.
    EXPECT_THROW(CheckDataEntryMap(), Exception);
    const struct {
        int stored, found;
    } cases[] = {{-1, 5}, {9, 9}, {42, 5}, {7, 5}};
    // Map 9 is a user map and is kept. With -1 or 42 there is no such map, and 7 exists but has
    // type 1, so these three fall back to map 5.
    for (const auto &c : cases) {
        ConfigFiler::SetConfigInteger(3, QStringLiteral("VekMapID"), c.stored);
        FindDataEntryMap();
        ASSERT_TRUE(WizardData().DataEntryMap);
        EXPECT_EQ(WizardData().DataEntryMap->MapID(), c.found) << c.stored;
        // The map taken is also written back to the configuration, so a stored 42 reads 5
        // afterwards.
        EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("VekMapID"), 0), c.found) << c.stored;
        EXPECT_NO_THROW(CheckDataEntryMap());
    }
    // Only the map of type 1 is left, and it must not be taken as a substitute.
    Exec(QStringLiteral("DELETE FROM Maps WHERE MapType = 0"), MapStoreDatabase);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("VekMapID"), -1);
    try {
        FindDataEntryMap();
        ADD_FAILURE() << "no user map must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No user map has been created/cannot be found ... data "
                                                              "entry mapping will be unavailable"));
    }
}

TEST_F(DataEntryMap, PreparedOnceAndGivenBackUnmodified)
{
    // The map is prepared once from a clean state and once with a change already pending, as the
    // release has to restore either.
    for (const bool modifiedBefore : {false, true}) {
        SCOPED_TRACE(modifiedBefore);
        TMap *map = TMapManager::Instance()->LoadMapID(5);
        map->SetModified(modifiedBefore);
        PrepareDataEntryMap();
        // The second call must find the group and layer of the first, and must not record the
        // first call's change as the map's earlier state.
        PrepareDataEntryMap();
        ASSERT_EQ(WizardData().DataEntryMap, map);
        int groups = 0, layers = 0;
        for (const auto &g : map->Groups()) {
            groups += g->Description() == DataEntryLayerGroupName;
            for (const auto &l : g->Layers())
                layers += l->Description() == DataEntryLayerName;
        }
        EXPECT_EQ(groups, 1);
        EXPECT_EQ(layers, 1);
        EXPECT_EQ(WizardData().DataEntryLayerGroup->Flags(), gfSystemWork | gfModified);
        EXPECT_EQ(WizardData().DataEntryLayer->Flags(),
                  lfVisible | lfEditable | lfInMemory | lfModified | lfSystemWork | lfSystemWorkEditable);
        EXPECT_FALSE(WizardData().DataEntryLayerGroup->Saved());
        TMapLayerGroup *report = map->FindLayerGroup(QStringLiteral("_vek_report_data_"));
        ASSERT_TRUE(report);
        EXPECT_EQ(report->Flags(), 8);
        EXPECT_TRUE(report->Saved());

        // Drawing for the job, then clearing it.
        TMapManager::Instance()->AddObject({501, 1000, 1, 0}, WizardData().DataEntryLayer);
        TMapManager::Instance()->AddObject({502, 1000, 1, 0});
        WizardData().MapObjects->append(502);
        WizardData().MapAreaInfo->Add(std::make_unique<TAreaInfo>());
        ClearDataEntryMapObjects();
        EXPECT_FALSE(TMapManager::Instance()->FindObjectID(501));
        EXPECT_TRUE(TMapManager::Instance()->FindObjectID(502));
        EXPECT_EQ(WizardData().DataEntryLayer->Objects().Count(), 0);
        EXPECT_TRUE(WizardData().MapObjects->isEmpty());
        EXPECT_EQ(WizardData().MapAreaInfo->Count(), 0);
        // A new job within the same wizard keeps the map and what the store had before it was prepared.
        WizardData().Reset();
        EXPECT_EQ(WizardData().DataEntryMap, map);
        EXPECT_EQ(WizardData().MapWasModified, modifiedBefore);

        // Preparing and drawing mark the map as modified in both passes. The release must undo
        // that for the map that was clean and keep it for the one that was not.
        EXPECT_TRUE(TMapManager::Instance()->GetModified());
        ReleaseDataEntryMap();
        EXPECT_FALSE(WizardData().DataEntryMap);
        EXPECT_FALSE(map->FindLayerGroup(DataEntryLayerGroupName));
        // The report group stays on the map after the release; only the data-entry group is
        // removed.
        EXPECT_TRUE(map->FindLayerGroup(MapLinks::ReportDataLayerGroup));
        EXPECT_EQ(TMapManager::Instance()->GetModified(), modifiedBefore);
    }
}

TEST_F(DataEntryMap, ZoneLayerOfAnObject)
{
    CroppingFixture::Build();
    ExecValues(
        QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, LayerName, ObjectID) VALUES "
                       "(1, 1, 10, 'Low', 'EM survey', 410)"));
    EXPECT_EQ(GetZoneLayerName(410), QStringLiteral("EM survey"));
    // An object that no zone names gives an empty text, not an exception.
    EXPECT_EQ(GetZoneLayerName(411), QString());
}

} // namespace
