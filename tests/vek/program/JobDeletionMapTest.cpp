// Deleting the records of a job with the program wired, on the cropping client with its map store: a record's map
// links go with the sub-area drawn for it and the label attached to that sub-area, from the stored map as well;
// the paddock boundary the record also named stays, and a sub-area another record of the job still names stays
// until that record goes too.

#include "tests/vek/program/WiredFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"

#include "lib/ovmapbase/MapStore.h"
#include "tests/support/HostileNames.h"
#include "vek/entry/forms/PadEditJob.h"
#include "vek/lists/RecDelete.h"
#include "vek/records/PABR.h"

#include <tuple>

namespace {

namespace CF = CroppingFixture;

class JobDeletionMap : public TWiredFixture {
protected:
    void SetUp() override
    {
        TWiredFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        Store = Dir() + QStringLiteral("/map.db");
        WiredStore::MakeStore(Store);
        TMap *map = TMapManager::Instance()->LoadMapID(5);
        ASSERT_TRUE(map);
        const QStringList names = TestSupport::HostileNames();
        TMapLayerGroup *group = map->CreateLayerGroup(names.value(2));
        TMapLayer *boundaries = map->CreateLayer(group, names.value(7));
        TMapLayer *drawn = map->CreateLayer(group, names.value(9));
        const auto square = [](TMapLayer *Layer, double X) {
            auto *object = new TMapObject(Layer, 1);
            for (const auto &[dx, dy] : {std::pair{0.0, 0.0}, {0.01, 0.0}, {0.01, -0.01}, {0.0, -0.01}})
                TMapPoint::Create(object, X + dx, -30 + dy, 0);
            return object;
        };
        Boundary = square(boundaries, 150)->GetID();
        SubArea = square(drawn, 150.002)->GetID();
        TMapObject *label =
            TMapObject::CreateLabel(drawn, 150.005, -30.005, 0, names.value(0), 0, 10, fuFontFixed);
        label->ExtraID = SubArea;
        Label = label->GetID();
        Other = square(drawn, 150.02)->GetID();
        map->SaveToFile();
        ASSERT_FALSE(map->GetModified());
        TMapManager::Instance()->Clear();
        // The spray record of job 1 names the sub-area and the paddock; its machinery record names the sub-area too.
        Exec(QStringLiteral("UPDATE ChemRecs SET MapId = 4000 WHERE JobNo = %1").arg(CF::JobChemAndMach));
        Exec(QStringLiteral("UPDATE MachRecs SET MapId = 4001 WHERE JobNo = %1").arg(CF::JobChemAndMach));
        for (const auto &[link, object, subArea] :
             {std::tuple{4000, SubArea, -1}, {4000, Boundary, 0}, {4001, SubArea, -1}})
            Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                                "SubArea) VALUES (1, %1, %2, 10, '2024', 'A', %3)")
                     .arg(link)
                     .arg(object)
                     .arg(subArea));
    }
    void TearDown() override
    {
        WiredStore::CloseStore(Store);
        PABR::ResetPABRContext();
        SettingsStoreFixture::Release();
        TWiredFixture::TearDown();
    }
    void DeleteRecord(const QString &Table)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetName(Table);
        q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2").arg(Table).arg(CF::JobChemAndMach));
        q.SetRequestLive(true);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << Table.toStdString();
        EXPECT_TRUE(RecDelete::DeleteJobOrRecord(&q, Table, RecDelete::Opt(RecDelete::rdoUpdateCosts)));
    }
    // The stored objects of the map and their point rows, "ID:points".
    QString Stored()
    {
        QStringList objects;
        for (const int id : {Boundary, SubArea, Label, Other}) {
            const QString points = Scalar(QStringLiteral("SELECT COUNT(*) FROM Points3d WHERE ObjectID = %1").arg(id),
                                          PadGlobals::MapStoreDatabase) +
                                   Scalar(QStringLiteral("SELECT COUNT(*) FROM Points3dText WHERE ObjectID = %1").arg(id),
                                          PadGlobals::MapStoreDatabase);
            if (Scalar(QStringLiteral("SELECT COUNT(*) FROM Objects WHERE ObjectID = %1").arg(id),
                       PadGlobals::MapStoreDatabase) != QLatin1String("0"))
                objects << QStringLiteral("%1:%2").arg(id == Boundary ? "boundary"
                                                       : id == SubArea ? "sub-area"
                                                       : id == Label   ? "label"
                                                                       : "other",
                                                       points);
            else if (points != QLatin1String("00"))
                objects << QStringLiteral("points without object %1").arg(id);
        }
        return objects.join(u' ');
    }

    QString Store;
    int Boundary = 0, SubArea = 0, Label = 0, Other = 0;
};

} // namespace

TEST_F(JobDeletionMap, ARecordsSubAreaAndItsLabelGoWithItsLinksOnceNoOtherRecordNamesIt)
{
    ASSERT_EQ(Stored(), QStringLiteral("boundary:40 sub-area:40 label:01 other:40"));
    // The machinery record still names the sub-area: only the spray record's links go.
    DeleteRecord(QStringLiteral("ChemRecs"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE DataLinkID = 4000")), "0");
    EXPECT_EQ(Stored(), QStringLiteral("boundary:40 sub-area:40 label:01 other:40"));
    // The last record that names it takes the sub-area and its label out of the stored map.
    DeleteRecord(QStringLiteral("MachRecs"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE DataLinkID = 4001")), "0");
    EXPECT_EQ(Stored(), QStringLiteral("boundary:40 other:40"));
    // And a fresh load of the map agrees.
    TMapManager::Instance()->Clear();
    TMap *map = TMapManager::Instance()->LoadMapID(5);
    ASSERT_TRUE(map);
    EXPECT_FALSE(TMapManager::Instance()->ForceLoadObjectID(SubArea));
    EXPECT_FALSE(TMapManager::Instance()->ForceLoadObjectID(Label));
    EXPECT_TRUE(TMapManager::Instance()->ForceLoadObjectID(Boundary));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The job editor's save erases the old records' links the same way: a link's own sub-area and its label go from
// the stored map once no other link names it; the paddock boundary stays.
TEST_F(JobDeletionMap, TheJobEditorsErasedLinksTakeTheirSubAreasToo)
{
    PadEditJob::EraseDataLinks({4000});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE DataLinkID = 4000")), "0");
    EXPECT_EQ(Stored(), QStringLiteral("boundary:40 sub-area:40 label:01 other:40"));
    PadEditJob::EraseDataLinks({4001});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks")), "0");
    EXPECT_EQ(Stored(), QStringLiteral("boundary:40 other:40"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
