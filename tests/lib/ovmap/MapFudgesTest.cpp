// The map fix-ups on a map database and a map-data database made from the schema, with rows for every step: each
// runs once, the area and comment steps fail alone, any other failure stops the later steps until the next call,
// missing palette files are passed over; the flags live in the per-user and per-client private store.

#include "lib/ovmap/MapFudges.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/dbMapRecs.h"
#include "tests/lib/ovmap/MapModelFixture.h"

using namespace MapModelFixture;
using namespace dbMapUtil;

namespace {

const QStringList Flags{"$FixMTArea", "$UpdateAreas", "$FixVRTCmt", "$NewPalettes"};

class MapFudgesTest : public MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
        ConfigFiler::SetConfigDatabase(1, DataAlias);
        MapFudges::SetPaletteFolder(QString());
        // The program's map records module, its datasets read afresh from this test's files.
        if (!MapRecs)
            FRecs = std::make_unique<TMapRecs>();
        for (TDBDataSet *ds : {static_cast<TDBDataSet *>(MapRecs->SnapshotsTable.get()),
                               static_cast<TDBDataSet *>(MapRecs->DatasetsTable.get()),
                               static_cast<TDBDataSet *>(MapRecs->Images.get())})
            ds->Close();
        MapDataExecSQL(QStringLiteral("INSERT INTO MapDataSets (DataSetID, ImportCode, GroupID, AreaID, TotalDataArea, "
                                      "TotalDataUnits) VALUES (1, 'MTB', 11, 111, 5, 7)"));
        MapDataExecSQL(QStringLiteral("INSERT INTO MapDataSets (DataSetID, ImportCode, GroupID, AreaID, TotalDataArea, "
                                      "TotalDataUnits) VALUES (2, 'YLD', 22, 222, 5, 7)"));
        const char *snapshots[] = {"(1, 'mesh_imageid=7')",                       // image 7 takes data set 1's IDs
                                   "(2, 'cells=40\r\nmesh_imageid=8\r\nsize=2')", // image 8 takes data set 2's
                                   "(2, 'cells=40')",                             // no image: nothing
                                   "(99, 'mesh_imageid=9')",                      // no data set: nothing
                                   "(2, 'mesh_imageid=x')"};                      // not a number: nothing
        for (const char *row : snapshots)
            MapDataExecSQL(QStringLiteral("INSERT INTO MapDataSnapshots (DataSetID, Statistics) VALUES ") +
                           QLatin1String(row));
        for (int id : {7, 8, 9})
            MapExecSQL(
                QStringLiteral("INSERT INTO Images (ImageID, Description, GroupID, AreaID) VALUES (%1, 'I%1', 0, 0)")
                    .arg(id));
        MapExecSQL(QStringLiteral("INSERT INTO VRTProjects (ProjectID, Comment) VALUES (1, 'Spray early')"));
    }
    void TearDown() override
    {
        FRecs.reset();
        MapModel::TearDown();
    }
    static QString Set() // the flags that are set
    {
        QStringList set;
        for (const QString &flag : Flags)
            if (ConfigFiler::GetPrivateConfigBoolean(flag, false))
                set << flag;
        return set.join(QLatin1Char(' '));
    }
    static QString Areas()
    {
        return QString::number(MapDataSQLScalar(QStringLiteral("SELECT Sum(TotalDataArea) FROM MapDataSets")));
    }
    static QString ImageAreas()
    {
        auto q = MapCreateQuery(QStringLiteral("SELECT ImageID, GroupID, AreaID FROM Images ORDER BY ImageID"));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1:%2/%3")
                        .arg(q->FieldByName(QStringLiteral("ImageID"))->AsInteger())
                        .arg(q->FieldByName(QStringLiteral("GroupID"))->AsInteger())
                        .arg(q->FieldByName(QStringLiteral("AreaID"))->AsInteger());
        return rows.join(QLatin1Char(' '));
    }
    static QString BigComment()
    {
        auto q = MapCreateQuery(QStringLiteral("SELECT BigComment FROM VRTProjects"));
        return q->FieldByName(QStringLiteral("BigComment"))->AsString();
    }
    static int Palettes() { return MapSQLScalar(QStringLiteral("SELECT Count(*) FROM MapPalettes")); }
    TRecordingHooks Hooks;
    std::unique_ptr<TMapRecs> FRecs;
};

TEST_F(MapFudgesTest, EachFixUpRunsOnceInThePrivateStore)
{
    MapFudges::DoMappingFudges();
    EXPECT_TRUE(Hooks.Errors.isEmpty()) << Hooks.Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Set(), "$FixMTArea $UpdateAreas $FixVRTCmt $NewPalettes");
    EXPECT_EQ(Areas(), "5") << "only the MTB data set's totals are cleared";
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT TotalDataUnits FROM MapDataSets WHERE DataSetID=1")), 0);
    EXPECT_EQ(ImageAreas(), "7:11/111 8:22/222 9:0/0");
    EXPECT_EQ(BigComment(), QStringLiteral("Spray early"));
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT Count(*) FROM MapPalettes WHERE Description IN ('White To Blue', "
                                          "'White To Red', 'White To Green', 'White To Yellow')")),
              4);

    // A second call runs nothing: what the first one changed, changed back, stays.
    MapDataExecSQL(QStringLiteral("UPDATE MapDataSets SET TotalDataArea=5"));
    MapExecSQL(QStringLiteral("UPDATE Images SET GroupID=0, AreaID=0"));
    MapExecSQL(QStringLiteral("UPDATE VRTProjects SET BigComment='kept'"));
    MapFudges::DoMappingFudges();
    EXPECT_EQ(Areas(), "10");
    EXPECT_EQ(ImageAreas(), "7:0/0 8:0/0 9:0/0");
    EXPECT_EQ(BigComment(), QStringLiteral("kept"));
    EXPECT_EQ(Palettes(), 4);

    // Another user of the same client, and the same user of another client, have flags of their own.
    ConfigFiler::SetConfigUserName(QStringLiteral("bob"), false);
    EXPECT_EQ(Set(), "");
    ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
    EXPECT_EQ(Set(), "$FixMTArea $UpdateAreas $FixVRTCmt $NewPalettes");
}

TEST_F(MapFudgesTest, TheAreaAndCommentStepsFailAlone)
{
    // No map records module and no prescription table: both are shown, both stay to do, the rest runs.
    MapExecSQL(QStringLiteral("DROP TABLE VRTProjects"));
    TMapRecs *module = std::exchange(MapRecs, nullptr);
    MapFudges::DoMappingFudges();
    MapRecs = module;
    ASSERT_EQ(Hooks.Errors.size(), 2) << Hooks.Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Hooks.Errors[0].contains(QStringLiteral("map records module"))) << Hooks.Errors[0].toStdString();
    EXPECT_TRUE(Hooks.Errors[1].contains(QStringLiteral("VRTProjects"))) << Hooks.Errors[1].toStdString();
    EXPECT_EQ(Set(), "$FixMTArea $NewPalettes");
    EXPECT_EQ(Palettes(), 4);

    MapFudges::DoMappingFudges();
    EXPECT_EQ(Set(), "$FixMTArea $UpdateAreas $NewPalettes") << "the area step runs at the next call";
    EXPECT_EQ(ImageAreas(), "7:11/111 8:22/222 9:0/0");
    EXPECT_EQ(Hooks.Errors.size(), 3);
}

TEST_F(MapFudgesTest, AnyOtherFailureStopsTheLaterStepsUntilTheNextCall)
{
    MapDataExecSQL(QStringLiteral("DROP TABLE MapDataSets"));
    MapFudges::DoMappingFudges();
    ASSERT_EQ(Hooks.Errors.size(), 1);
    EXPECT_TRUE(Hooks.Errors[0].contains(QStringLiteral("MapDataSets"))) << Hooks.Errors[0].toStdString();
    EXPECT_EQ(Set(), "");
    EXPECT_EQ(BigComment(), QString());
    EXPECT_EQ(Palettes(), 0);

    // Once the first step is done, the next call goes on from there (the area step now fails alone).
    ConfigFiler::SetPrivateConfigBoolean(QStringLiteral("$FixMTArea"), true);
    MapFudges::DoMappingFudges();
    EXPECT_EQ(Set(), "$FixMTArea $FixVRTCmt $NewPalettes");
    EXPECT_EQ(BigComment(), QStringLiteral("Spray early"));
    EXPECT_EQ(Palettes(), 4);
}

TEST_F(MapFudgesTest, AMissingPaletteFileIsPassedOver)
{
    const QString folder = TestSupport::SandboxDir() + QStringLiteral("/palettes");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(TestSupport::SourcePath(QStringLiteral("resources/White To Red.vdp")),
                            folder + QStringLiteral("/White To Red.vdp")));
    MapFudges::SetPaletteFolder(folder);
    MapFudges::DoMappingFudges();
    EXPECT_TRUE(Hooks.Errors.isEmpty());
    EXPECT_EQ(Set(), "$FixMTArea $UpdateAreas $FixVRTCmt $NewPalettes") << "the flag is set all the same";
    EXPECT_EQ(Palettes(), 1);
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT Count(*) FROM MapPalettes WHERE Description='White To Red'")), 1);
}

} // namespace
