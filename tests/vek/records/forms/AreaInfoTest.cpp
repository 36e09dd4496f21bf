// Areas of the paddock records: loading from datasets in bulk, their texts, the list that owns them, and the
// client, budget and plan-record conditions.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"

#include <QListWidget>

using namespace AreaInfo;

namespace {

// Loads areas from small seeded tables and checks their fields, their display texts and who frees
// them. In a bulk load the query is bound first, one area is filled per row, and the binding is
// then ended; paddock data comes from a cache and crop data from the row. The other tests cover
// areas made without binding, the hand-over of areas between a list and a list box, and the text
// of the SQL conditions. The display texts and the conditions depend on global switches, which
// TearDown turns off again.
class Areas : public TVekDataFixture {
protected:
    // One INSERT per row of a VALUES list.
    void Exec(const QString &sql, const QString &database = QStringLiteral("VekLocal")) { ExecValues(sql, database); }
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Farm -20 is the one treated as overheads. Its stored name 'x' must not show up in the
        // results.
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North'), (1, -20, 'x')"));
        // Office has neither a code nor a map ID, which gives the tests a NULL beside each value
        // that Top has.
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCode, [Size], AArea, PdkMapID) "
                            "VALUES (1, 1, 10, 'Top', 7, 50, 40, 900), (1, -20, 30, 'Office', NULL, 1, 0, NULL)"));
        Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (5, 'Wheat')"));
        Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (3, 5, 'Mace')"));
        Exec(QStringLiteral("INSERT INTO CropStats (PdkID, Year, CropCode, CropID, VarietyID, Area, PerennialID) "
                            "VALUES (10, '2024', 'A', 5, 3, 12.5, 4), (30, '2024', 'B', 5, NULL, 1, NULL)"));
    }
    void TearDown() override
    {
        // Also runs when a test stops halfway through a bulk load, so no binding to a destroyed
        // query is carried into the next test.
        EndAreaInfoBulkLoad();
        OverheadPaddocksInUse = false;
        ShowPdkNumbers = false;
        TVekDataFixture::TearDown();
    }
};

} // namespace

TEST_F(Areas, BulkLoadTakesThePaddockFromTheCacheAndTheCropFromTheRow)
{
    ShowPdkNumbers = true;
    OverheadPaddocksInUse = true;
    // The query returns no farm, paddock name, size or year, so those fields can be right only if
    // they come from the cache or the season passed in. The area is named CroppedArea for the
    // loader.
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(QStringLiteral(
        "SELECT PdkID, CropCode, CropID, VarietyID, Area AS CroppedArea, PerennialID FROM CropStats ORDER BY PdkID"));
    // Has to come before the loop, because LoadFromBoundFields accepts just the dataset bound
    // here.
    BeginAreaInfoBulkLoad(crops.get(), QStringLiteral("2024"));
    TAreaList list;
    for (crops->First(); !crops->Eof(); crops->Next()) {
        auto area = std::make_unique<TAreaInfo>();
        area->LoadFromBoundFields(crops.get());
        list.Add(std::move(area));
    }
    // Ended before the checks: the areas hold their own values and need neither the cache nor the
    // binding any more.
    EndAreaInfoBulkLoad();
    ASSERT_EQ(list.Count(), 2);
    // A reference into the list, which keeps ownership, so it is valid as long as the list holds
    // the area.
    TAreaInfo &top = *list.Items(0);
    EXPECT_EQ(QString(top.Farm + "|" + top.Pdk + "|" + top.Year + "|" + top.CropCode + "|" + top.PdkCode),
              QStringLiteral("North|Top|2024|A|7"));
    EXPECT_EQ(top.FarmID, 1);
    // Two IDs in one check: 5 * 100 + 3 = 503.
    EXPECT_EQ(top.CropID * 100 + top.VarietyID, 503);
    EXPECT_EQ(top.Size, 50.0);
    EXPECT_EQ(top.AArea, 40.0);
    EXPECT_EQ(top.CropArea, 12.5);
    // The worked area starts out equal to the cropped area of the row.
    EXPECT_EQ(top.WorkedArea, 12.5);
    EXPECT_EQ(top.PerennialID, 4);
    // The paddock boundary draws it: the cached paddock has no arable link.
    EXPECT_EQ(top.PdkMapID, 900);
    EXPECT_EQ(top.DataLinkID, 900);
    EXPECT_EQ(top.MapObjectID, -999);
    EXPECT_FALSE(top.IsOverheads);
    // The 7 in brackets is the paddock's IsCode, added because ShowPdkNumbers is on.
    EXPECT_EQ(GetAreaInfoFarmPdkText(top), QStringLiteral("North : Top [7]"));
    EXPECT_EQ(top.GetPdkFarmText(), QStringLiteral("Top [7] : North"));
    EXPECT_EQ(GetAreaInfoCropVarietyText(top), QStringLiteral("Wheat Mace"));

    TAreaInfo &office = *list.Items(1);
    EXPECT_TRUE(office.IsOverheads);
    // The fixed overheads name replaces the farm's stored name.
    EXPECT_EQ(office.Farm, OverheadsFarmName);
    // Bound fields take a NULL as 0.
    EXPECT_EQ(office.VarietyID, 0);
    EXPECT_EQ(office.MapObjectID, -999);
    // No brackets although ShowPdkNumbers is still on, because this paddock's code is NULL.
    EXPECT_EQ(GetAreaInfoFarmPdkText(office), QStringLiteral("General Overheads : Office"));
    EXPECT_EQ(GetAreaInfoVarietyName(office), QString());

    // A dataset that is not bound is refused.
    EXPECT_THROW(list.Items(0)->LoadFromBoundFields(crops.get()), Exception);
    ShowPdkNumbers = false;
    // The switch is read when the text is built, so the loaded area changes its text without being
    // reloaded.
    EXPECT_EQ(GetAreaInfoFarmPdkText(top), QStringLiteral("North : Top"));
}

TEST_F(Areas, CreateCloneAndNamesLookedUpOnce)
{
    // CropCode is used in the condition but not selected, so the area made from this row has to
    // keep its default "#".
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(QStringLiteral(
        "SELECT PaddockList.Farm, PaddockList.Pdk, PaddockList.FarmID, PaddockList.PdkID, CropStats.CropID, "
        "CropStats.VarietyID, PaddockList.AArea FROM PaddockList INNER JOIN CropStats ON PaddockList.PdkID = "
        "CropStats.PdkID WHERE CropStats.CropCode = 'A'"));
    ASSERT_TRUE(rows->Active());
    ASSERT_FALSE(rows->Eof());
    std::unique_ptr<TAreaInfo> area = CreateAreaInfoFromDataset(rows.get());
    EXPECT_EQ(area->Pdk, QStringLiteral("Top"));
    EXPECT_EQ(area->CropCode, QStringLiteral("#"));
    EXPECT_EQ(area->AArea, 40.0);
    // The first request looks the name up and stores it in the area, which the rename below relies
    // on.
    EXPECT_EQ(GetAreaInfoCropName(*area), QStringLiteral("Wheat"));
    // The names are kept: a renamed crop shows under its old name on the same area.
    Exec(QStringLiteral("UPDATE CropNames SET CropName = 'Durum'"));
    EXPECT_EQ(GetAreaInfoCropName(*area), QStringLiteral("Wheat"));
    std::unique_ptr<TAreaInfo> copy = CloneAreaInfo(*area);
    EXPECT_EQ(QString(copy->Pdk + copy->Farm + copy->CropCode), QStringLiteral("TopNorth#"));
    EXPECT_EQ(copy->CropID, 5);
    // The copy takes the names the original holds.
    EXPECT_EQ(GetAreaInfoCropName(*copy), QStringLiteral("Wheat"));
    // A new area with the same CropID finds the new name, so the stored name belongs to the single
    // area and is not shared by crop ID.
    TAreaInfo renamed;
    renamed.CropID = 5;
    EXPECT_EQ(GetAreaInfoCropName(renamed), QStringLiteral("Durum"));
    // Pins the start values: "#" for the crop code, -1 for the crop, variety, farm and paddock
    // IDs, and -999 for the two map links.
    const TAreaInfo fresh;
    EXPECT_EQ(QString(fresh.CropCode + QString::number(fresh.CropID) + QString::number(fresh.VarietyID) +
                      QString::number(fresh.FarmID) + QString::number(fresh.PdkID) + QString::number(fresh.DataLinkID) +
                      QString::number(fresh.MapObjectID)),
              QStringLiteral("#-1-1-1-1-999-999"));
}

TEST_F(Areas, TheListFreesOnlyWhatItStillHolds)
{
    // The count covers live objects beyond this list, so the checks compare with this starting
    // value instead of 0.
    const int before = TListObject::LiveCount();
    {
        // The inner block ends the list's life before the last check, which tests its destructor.
        TAreaList list;
        list.Add(std::make_unique<TAreaInfo>());
        TAreaInfo *handed = list.Items(0);
        list.Add(std::make_unique<TAreaInfo>());
        EXPECT_EQ(list.IndexOf(handed), 0);
        // Cleared without freeing: the areas now belong to a list box's items.
        QListWidget box;
        for (int i = 0; i < list.Count(); ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("a"), &box);
            // For the moment both the list and the item point to the same area. The list has to
            // let go before either side frees it, or it would be deleted twice.
            Global::SetItemObject(item, list.Items(i));
        }
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        // Clear forgot the two areas but did not delete them; they live on in the box until
        // ClearObjects.
        EXPECT_EQ(TListObject::LiveCount(), before + 2);
        Global::ClearObjects(&box);
        EXPECT_EQ(TListObject::LiveCount(), before);

        list.Add(std::make_unique<TAreaInfo>());
        list.Add(std::make_unique<TAreaInfo>());
        list.ClearAndFree();
        EXPECT_EQ(TListObject::LiveCount(), before);
        // Deliberately left in the list, so that its destructor has one area to free.
        list.Add(std::make_unique<TAreaInfo>());
    }
    // The last one went with the list.
    EXPECT_EQ(TListObject::LiveCount(), before);
}

TEST_F(Areas, ClientBudgetAndPlanConditions)
{
    MultiClient::CurrentClientID = 4;
    // A client ID of 0 or -1 stands for the current client, here 4, while a positive one is used
    // as given.
    EXPECT_EQ(BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats")), QStringLiteral(" (PdkStats.ClientID = 4) "));
    EXPECT_EQ(BuildClientOrOverheadsWhere(2, QStringLiteral("Farms")), QStringLiteral(" (Farms.ClientID = 2) "));
    EXPECT_EQ(BuildFarmStatsClientWhere(-1, QStringLiteral("Farms"), QStringLiteral("FPYStats")),
              QStringLiteral(" (Farms.ClientID = 4) "));
    OverheadPaddocksInUse = true;
    EXPECT_EQ(BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats")),
              QStringLiteral(" ((PdkStats.ClientID = 4) OR (PdkStats.FarmID = -20)) "));
    // The overheads part also tests the client of the statistics row, because the farm number -20
    // alone does not tell whose figures they are.
    EXPECT_EQ(BuildFarmStatsClientWhere(3, QStringLiteral("Farms"), QStringLiteral("FPYStats")),
              QStringLiteral(" ((Farms.ClientID = 3) OR ((FPYStats.ClientID = 3) AND (Farms.FarmID = -20))) "));
    // The second argument puts WHERE in front, and a table name, if given, is set in brackets
    // before the column.
    EXPECT_EQ(PABR::BuildBudgetIDWhere(7, false), QStringLiteral(" (BudgetID = 7) "));
    EXPECT_EQ(PABR::BuildBudgetIDWhere(7, true, QStringLiteral("CropStats")),
              QStringLiteral(" WHERE ([CropStats].BudgetID = 7) "));
    EXPECT_EQ(PABR::BuildPABRIDWhere(12, true), QStringLiteral(" WHERE (PABRID = 12) "));
    EXPECT_EQ(PABR::BuildPABRIDWhere(12, false, QStringLiteral("ChemRecs")), QStringLiteral(" ([ChemRecs].PABRID = 12) "));

    // The conditions run: the client's paddocks and the overheads.
    MultiClient::CurrentClientID = 1;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PdkStats WHERE") +
                     BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats"))),
              QStringLiteral("2"));
    Exec(
        QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, Year, BudgetID) VALUES (1, -20, 30, '2024', 7), "
                       "(2, -20, 30, '2024', 7)"));
    // Both rows count, even the one of client 2: farm -20 itself is stored under client 1, so the
    // first half of the condition already holds for them. The pieces bring their own outer blanks,
    // so a bare AND can join them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Farms, fpystats WHERE Farms.FarmID = fpystats.FarmID AND") +
                     BuildFarmStatsClientWhere(0, QStringLiteral("Farms"), QStringLiteral("fpystats")) +
                     QStringLiteral("AND") + PABR::BuildBudgetIDWhere(7, false, QStringLiteral("fpystats"))),
              QStringLiteral("2"));
    OverheadPaddocksInUse = false;
    // No plan records were seeded, so the 0 shows that the finished statement runs, including the
    // bracketed table name.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs") + PABR::BuildPABRIDWhere(0, true, QStringLiteral("ChemRecs"))),
        QStringLiteral("0"));
}

TEST_F(Areas, HarvestTypeCaptions)
{
    // The lower-case f shows that case does not matter, and G stands for a type without a caption,
    // which yields an empty text.
    for (const auto &[type, caption] :
         {std::pair{"H", "(Hay)"}, std::pair{"f", "(Fodder)"}, std::pair{"S", "(Straw)"}, std::pair{"G", ""}}) {
        // A constant under the alias HarvType is enough, since the caption is taken from that
        // field of the current row and no table is needed.
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT '%1' AS HarvType").arg(QLatin1String(type)));
        EXPECT_EQ(GetHarvTypeCaption(q.get()), QLatin1String(caption)) << type;
    }
}
