// Links of map objects to paddocks, crops and plantings on the cropping client, with the map manager holding the
// objects and their areas; the area check of a paddock against its objects; the best text of an area.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/db/Units.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/db/Version.h"
#include "vek/base/Registry.h"

using namespace MapLinks;
namespace CF = CroppingFixture;

namespace {

class MapLinksData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The map's links to the records, as the program's start-up gives them.
        MapLinks::Register();
        CF::Build();
        TMapManager *map = TMapManager::Instance();
        map->Clear();
        // Top's boundary (1,000,000 m² = 100 ha) and arable area (90 ha), a drawn sub-area inside the arable one.
        map->AddObject({101, 1000000, 1, 0});
        map->AddObject({102, 900000, 1, 0});
        map->AddObject({103, 120000, 1, 102});
        ExecValues(
            QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) "
                           "VALUES (1, 5010, 101, 10, '', '#', 0), (1, 6010, 102, 10, '', '#', 0), (1, 8010, 103, 10, "
                           "'2024', 'A', -1), (1, 8010, 104, 10, '2024', 'A', 0)"));
    }
    void TearDown() override
    {
        TMapManager::Instance()->Clear();
        DrawnSubAreas().clear();
        Registry::Entry<AreaInfo::TAreaChangeHook>() = nullptr;
        TVekDataFixture::TearDown();
    }
};

TEST_F(MapLinksData, CountsObjectsAndAreas)
{
    EXPECT_EQ(CountOtherMapLinks(8010, 0), 2);
    EXPECT_EQ(CountOtherMapLinks(8010, 103), 1);
    EXPECT_EQ(CountOtherMapLinks(4711, 0), 0);
    QList<int> ids{7};
    EXPECT_EQ(FetchObjectIDsForDataLinkID(0, 8010, ids), 2);
    EXPECT_EQ(ids, (QList<int>{7, 103, 104}));
    EXPECT_EQ(FetchObjectIDsForDataLinkID(2, 8010, ids), 0);
    // Object 104 is not on the map: it counts nothing.
    EXPECT_EQ(GetDataLinkObjectsArea(8010), 120000.0);
    EXPECT_EQ(GetDataLinkObjectsArea(5010), 1000000.0);
    EXPECT_EQ(GetDataLinkObjectsArea(1), 0.0);
    EXPECT_TRUE(IsSubAreaObject(8010, 103));
    EXPECT_FALSE(IsSubAreaObject(8010, 104));
    DrawnSubAreas().insert(104);
    EXPECT_TRUE(IsSubAreaObject(8010, 104));
}

TEST_F(MapLinksData, FindsThePaddockAndTheCropOfAnObject)
{
    int pdk = 0, link = 0, kind = -1;
    ASSERT_TRUE(FindPaddockForMapObjectID(102, pdk, link, kind));
    EXPECT_EQ(pdk * 10 + kind, CF::PdkTop * 10 + plArable);
    EXPECT_EQ(link, 6010);
    ASSERT_TRUE(FindPaddockForMapObjectID(101, pdk, link, kind));
    EXPECT_EQ(kind, int(plBoundary));
    EXPECT_FALSE(FindPaddockForMapObjectID(103, pdk, link, kind));
    EXPECT_EQ(kind, int(plNone));
    // A paddock no longer current is not found.
    Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = 0 WHERE PdkID = 10"));
    EXPECT_FALSE(FindPaddockForMapObjectID(102, pdk, link, kind));

    QString code;
    ASSERT_TRUE(FindCropAreaForMapObject(103, QStringLiteral("2024"), pdk, code, link));
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(pdk).arg(code).arg(link), QStringLiteral("10/A/8010"));
    EXPECT_FALSE(FindCropAreaForMapObject(103, QStringLiteral("2022"), pdk, code, link));
    EXPECT_FALSE(FindCropAreaForMapObject(101, QStringLiteral("2024"), pdk, code, link));
    // In budget mode the budget's crops.
    Exec(QStringLiteral("UPDATE CropStats_Budget SET MapID = 8010"));
    PABR::Context() = {3, CF::BudgetID, 0, false};
    ASSERT_TRUE(FindCropAreaForMapObject(103, QStringLiteral("2024"), pdk, code, link));
    Exec(QStringLiteral("UPDATE CropStats_Budget SET MapID = 9999"));
    EXPECT_FALSE(FindCropAreaForMapObject(103, QStringLiteral("2024"), pdk, code, link));
}

TEST_F(MapLinksData, PaddockLinksMadeAndErased)
{
    Shell.MessageAnswers = {7}; // the area check asks: No
    CreateMapDataLinks(CF::PdkCreek, 102, 0, QStringLiteral("ArableMapID"), 1);
    const int link = Scalar(QStringLiteral("SELECT ArableMapID FROM PdkStats WHERE PdkID = 11")).toInt();
    EXPECT_GT(link, 0);
    EXPECT_NE(link, 6011);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ObjectID FROM MapLinks WHERE DataLinkID = %1").arg(link)), "102");
    // A paddock's link has no season: a statement adding to the seasons of the client's tables passes it by.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Year] FROM MapLinks WHERE DataLinkID = %1").arg(link)), "<null>");
    Exec(QStringLiteral("UPDATE MapLinks SET [Year] = [Year] + Val(\"1\") WHERE DataLinkID = %1").arg(link));
    // Creek's arable area is 50, the object 90 ha: the question was asked and answered No.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Different Area"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = 11")), "50");
    // Mode 0 keeps the link's other objects, mode 1 replaces them.
    CreateMapDataLinks(CF::PdkCreek, 101, link, QStringLiteral("ArableMapID"), 0);
    EXPECT_EQ(CountOtherMapLinks(link, 0), 2);
    CreateMapDataLinks(CF::PdkCreek, 103, link, QStringLiteral("ArableMapID"), 1);
    EXPECT_EQ(CountOtherMapLinks(link, 0), 1);
    // The pasture link stores the object's area as the grazable area.
    CreateMapDataLinks(CF::PdkCreek, 103, 0, QStringLiteral("PastureMapID"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DSEArea FROM PdkStats WHERE PdkID = 11")), "12");
    EraseMapDataLinks(CF::PdkCreek, QStringLiteral("ArableMapID"));
    EXPECT_EQ(CountOtherMapLinks(link, 0), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ArableMapID FROM PdkStats WHERE PdkID = 11")), "<null>");
    EraseMapDataLinks(CF::PdkCreek, QStringLiteral("ArableMapID")); // nothing left: nothing happens
    // A field that is not a link field is refused through the trap.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    EraseMapDataLinks(CF::PdkCreek, QStringLiteral("Pdk; DROP TABLE PdkStats"));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("EraseMapDataLinks"));
}

TEST_F(MapLinksData, AreaCheckInAndOutOfTolerance)
{
    static QList<double> changes;
    changes.clear();
    Registry::Entry<AreaInfo::TAreaChangeHook>() = [](int, int Perennial, bool Ask, double Old, double New) {
        changes << Perennial << Ask << Old << New;
    };
    // Top: size 100 against 100 ha of boundary, arable 90 against 90 ha: nothing is asked.
    AreaInfo::CheckPdkIDArea(5010, CF::PdkTop, false);
    AreaInfo::CheckPdkIDArea(6010, CF::PdkTop, true);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // 1.5 % off is within 2 %; 3 % off is asked, and within 20 % only with horticulture.
    TMapManager::Instance()->AddObject({102, 900000 * 1.015, 1, 0});
    AreaInfo::CheckPdkIDArea(6010, CF::PdkTop, true);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    TMapManager::Instance()->AddObject({102, 927000, 1, 0});
    Version::Flags().Horticulture = true;
    AreaInfo::CheckPdkIDArea(6010, CF::PdkTop, true);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    Version::Flags().Horticulture = false;
    Shell.MessageAnswers = {6};
    AreaInfo::CheckPdkIDArea(6010, CF::PdkTop, true);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("but the objects represent an area of")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AArea & '/' & SprayArea & '/' & [Size] FROM PdkStats WHERE PdkID = 10")),
              QStringLiteral("92.7/92.7/100"));
    // The grazable area follows the size in proportion; the arable change goes on to the records.
    EXPECT_EQ(changes, (QList<double>{-1, 1, 90, 92.7}));
    // No map objects: nothing at all.
    Shell.Messages.clear();
    AreaInfo::CheckPdkIDArea(4711, CF::PdkTop, true);
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(MapLinksData, PlantingsLinkedAndUnlinked)
{
    const int link = LinkPerennialToMapObject(CF::PerennialBlock, 103, 0, 1);
    EXPECT_GT(link, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MapLinkID FROM PerennialCrops")).toInt(), link);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropStats WHERE MapID = %1").arg(link)), "2");
    Exec(QStringLiteral("UPDATE MapLinks SET SubArea = -1 WHERE DataLinkID = %1").arg(link));
    UnlinkPerennialMapObject(CF::PerennialBlock);
    EXPECT_EQ(TMapManager::Instance()->FindObjectID(103), nullptr); // the sub-area object went with it
    EXPECT_EQ(CountOtherMapLinks(link, 0), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MapLinkID FROM PerennialCrops")), "<null>");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropStats WHERE PerennialID = 1 AND MapID IS NULL")), "2");
}

TEST_F(MapLinksData, RecordAreasSaveTheirLinks)
{
    TAreaInfo drawn;
    drawn.PdkID = CF::PdkTop;
    drawn.Year = QStringLiteral("2024");
    drawn.CropCode = QStringLiteral("A");
    EXPECT_FALSE(CanSaveDataLink(3, drawn));
    drawn.MapObjectID = 103;
    drawn.FreshlyDrawn = true;
    EXPECT_TRUE(CanSaveDataLink(3, drawn));
    EXPECT_FALSE(CanSaveDataLink(18, drawn));
    EXPECT_FALSE(CanSaveDataLink(2, drawn));
    SaveMapDataLinks(3, 700, drawn);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ObjectID & '/' & SubArea & '/' & CropCode FROM MapLinks WHERE DataLinkID "
                                    "= 700")),
              QStringLiteral("103/-1/A"));
    // A whole-paddock area takes the objects of the link it was drawn by.
    TAreaInfo whole;
    whole.PdkID = CF::PdkTop;
    whole.DataLinkID = 8010;
    SaveMapDataLinks(3, 701, whole);
    EXPECT_EQ(CountOtherMapLinks(701, 0), 2);
}

TEST_F(MapLinksData, AssignModeQuestion)
{
    bool cancelled = true;
    Shell.MessageAnswers = {6, 7, 2};
    EXPECT_TRUE(AskMapAssignMode(false, 3, cancelled));
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("I have found 3 map objects already assigned to this paddock."));
    EXPECT_EQ(Shell.Messages[0].OKCaption,
              QStringLiteral("Add to the existing objects already assigned to this paddock"));
    EXPECT_FALSE(AskMapAssignMode(false, 3, cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(AskMapAssignMode(true, 1, cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ReportDataLayerGroup, QStringLiteral("_VEK_Report_Data_"));
}

TEST(MapAreaText, BestUnit)
{
    // Without an area unit: hectares or acres.
    TestSupport::PinFormatSettings();
    gAreaUnit = 0;
    const struct {
        double m2;
        bool metric;
        const char *text;
    } cases[] = {
        {9999.4, true, "9999m²"},         {10000, true, "1.000 Ha"},        {999000, true, "99.900 Ha"},
        {2500000, true, "250.00 Ha"},     {150000000, true, "150.00 Km²"},  {929.0304, false, "10000f²"},
        {40468.564224, false, "10.0 Ac"}, {4046856.4224, false, "1000 Ac"}, {2589988.110336 * 100, false, "100.0 mi²"}};
    for (const auto &c : cases) {
        gMetric = c.metric;
        EXPECT_EQ(MapCoords::BestTextArea(c.m2), QString::fromUtf8(c.text)) << c.m2;
    }
    gMetric = false;
}

} // namespace

// A paddock's crop link in a season: the planting's own link first, else the crop summary's; in a budget the
// budget's crop summary; nothing for a crop the season lacks.
TEST_F(MapLinksData, APaddocksCropLinkIsItsPlantingsElseItsSummarys)
{
    ExecValues(QStringLiteral("INSERT INTO CropStats_Budget (ClientID, BudgetID, PdkID, [Year], CropCode, CropID, "
                              "MapID) VALUES (1, 44, 10, '2024', 'A', %1, 9900)")
                   .arg(CF::CropWheat));
    const struct {
        int PABRID, PdkID;
        bool Budget;
        const char *Code;
        int Link;
    } cases[] = {
        {0, CF::PdkTop, false, "A", 8010},   // the crop summary's link
        {0, CF::PdkVines, false, "A", 7001}, // the planting's link before the summary's
        {0, CF::PdkTop, false, "Z", 0},      {44, CF::PdkTop, true, "A", 9900},
        {45, CF::PdkTop, true, "A", 0}, // another budget
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPaddockDataLinkID(c.PABRID, c.PdkID, CF::SeasonNew, c.Budget, QLatin1String(c.Code)), c.Link)
            << c.PdkID << " " << c.Code << " " << c.PABRID;
}
