// The per-crop configuration tables: one crop's rows with the names looked up from their master lists.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/lists/CropDataModel.h"

using namespace CropDataModel;

namespace {

// Fixture for the per-crop tables. It fills the master lists first and then the detail rows of
// crops 500, 501 and -999. A test opens a TCropDetailData for one table and one crop, then reads
// it through Shown or edits its dataset directly and checks the stored result with plain SQL.
class CropData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Two rows are there for edge cases. CMonItems item 99 has no master row, so its name
        // cannot be looked up, and TargetsList item 7 is inserted without a MeradoID. The second
        // crop in CropNutrRemoved and PestList would show up at once if a table were opened
        // without its crop filter.
        for (const char *sql : {
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName, CACode) VALUES (1, 'Nitrogen', 'N', "
                 "'CN')",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName, CACode) VALUES (2, 'Sulphur', 'S', "
                 "'CS')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName, CACode, MeradoGrowthStageID) "
                 "VALUES (5, 'Flowering', 'FL', 'GS65', 12)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType, CACode) VALUES (7, 'Rust', 'RU', 0, "
                 "'T7')",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType, CACode, MeradoID) "
                 "VALUES (8, 'Aphid', 'AP', 1, 'T8', 44)",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName, CACode) VALUES (20, 'Plant count', 'PC', 'M1')",
                 "INSERT INTO HarvMonMaster (HarvMonID, Item, ShortName, CACode) VALUES (30, 'Moisture', 'MO', 'H1')",
                 // Crop 500's rows; crop 501's must never show with them.
                 "INSERT INTO CropNutrRemoved (CropID, NutrientId, Amount) VALUES (500, 1, 21.5)",
                 "INSERT INTO CropNutrRemoved (CropID, NutrientId, Amount) VALUES (501, 2, 3)",
                 "INSERT INTO GrowthStages (CropID, GrowthID, DaysFromOrigin) VALUES (500, 5, 80)",
                 "INSERT INTO PestList (CropID, PestID) VALUES (500, 7)",
                 "INSERT INTO PestList (CropID, PestID) VALUES (500, 8)",
                 "INSERT INTO PestList (CropID, PestID) VALUES (501, 8)",
                 "INSERT INTO CMonItems (CropID, ItemID, GrowthID) VALUES (500, 20, 5)",
                 "INSERT INTO CMonItems (CropID, ItemID, GrowthID) VALUES (500, 99, 5)",
                 "INSERT INTO HarvMonSel (CropID, HarvMonId) VALUES (500, 30)",
                 "INSERT INTO HarvMonSel (CropID, HarvMonId) VALUES (-999, 30)",
             })
            Exec(QLatin1String(sql));
    }

    // The named columns of every row, "a|b|c" per row, sorted.
    static QStringList Shown(TDataSet *DataSet, const QStringList &Columns)
    {
        QStringList rows;
        // The walk starts from First and ends at Eof, so the caller's cursor position is lost; a
        // test that goes on to edit must position the dataset again.
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            QStringList values;
            // FieldByName takes stored and looked-up columns alike, and an empty value leaves an
            // empty part between the bars, as in "99|Item Not Found|||5".
            for (const QString &c : Columns)
                values << DataSet->FieldByName(c)->AsString();
            rows << values.join(QLatin1Char('|'));
        }
        // Sorting makes the comparison independent of the order in which the dataset delivers its
        // rows, so expected lists must be written in text order too.
        rows.sort();
        return rows;
    }
};

} // namespace

TEST_F(CropData, EachTableShowsTheCropsRowsWithTheMasterListsNames)
{
    // One table opened for one crop. The columns decide what each text in rows contains, so the
    // two lists have to be changed together.
    struct Case {
        TCropDetail kind;
        bool vitOnly;
        int cropID;
        QStringList columns;
        QStringList rows;
    };
    // ItemType is stored as a number and shown as a word: Rust has 0 and must read "Disease",
    // Aphid has 1 and must read "Pest". A stored item without a master row is kept and shown as
    // "Item Not Found" rather than dropped. Crop 777 has no rows and must give an empty list, not
    // an error.
    const Case cases[] = {
        {cdNutrRemoved,
         false,
         500,
         {"NutrientId", "Nutrient", "ShortName", "CACode", "Amount"},
         {"1|Nitrogen|N|CN|21.5"}},
        {cdNutrRemoved, false, 501, {"Nutrient", "Amount"}, {"Sulphur|3"}},
        {cdGrowthStages, false, 500, {"Stage", "ShortName", "CACode", "DaysFromOrigin"}, {"Flowering|FL|GS65|80"}},
        {cdGrowthStages, true, 500, {"Stage", "MeradoGrowthStageID"}, {"Flowering|12"}},
        {cdPestList,
         false,
         500,
         {"PestID", "ItemName", "ItemType", "ShortName", "CACode"},
         {"7|Rust|Disease|RU|T7", "8|Aphid|Pest|AP|T8"}},
        {cdPestList, true, 501, {"ItemName", "ItemType", "MeradoID"}, {"Aphid|Pest|44"}},
        {cdCMonItems,
         false,
         500,
         {"ItemID", "Item", "ShortName", "CACode", "GrowthID"},
         {"20|Plant count|PC|M1|5", "99|Item Not Found|||5"}},
        {cdHarvMonSel, false, 500, {"Item", "ShortName", "CACode"}, {"Moisture|MO|H1"}},
        {cdHarvMonSel, true, kMasterCropID, {"Item"}, {"Moisture"}},
        {cdHarvMonSel, false, 777, {"Item"}, {}},
    };
    for (const Case &c : cases) {
        // A new object per case keeps the columns and rows of one kind from carrying over into the
        // next.
        TCropDetailData data(c.kind, c.vitOnly);
        data.Open(c.cropID);
        EXPECT_EQ(Shown(data.Detail(), c.columns), c.rows) << CropDetailTable(c.kind).toStdString() << " " << c.cropID;
    }
    // The vineyard-model numbers are columns of the viticulture-only dataset alone.
    TCropDetailData stages(cdGrowthStages, false);
    stages.Open(500);
    // FindField answers nullptr for a column that is not there, which is the expected result here.
    EXPECT_EQ(stages.Detail()->FindField(QStringLiteral("MeradoGrowthStageID")), nullptr);
    TCropDetailData pests(cdPestList, false);
    pests.Open(500);
    EXPECT_EQ(pests.Detail()->FindField(QStringLiteral("MeradoID")), nullptr);
}

TEST_F(CropData, TheStoredColumnsAreEditedAndTheNamesFollowTheMasterList)
{
    TCropDetailData data(cdNutrRemoved, false);
    data.Open(500);
    // The detail query is edited in place, so this also proves that a dataset with looked-up names
    // still accepts changes to its stored columns.
    TovQuery *rows = data.Detail();
    rows->First();
    rows->Edit();
    rows->FieldByName(QStringLiteral("Amount"))->SetAsFloat(18);
    rows->Post();
    // Reading the table by SQL shows that Post reached the database: the seeded 21.5 has become
    // 18.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Amount FROM CropNutrRemoved WHERE CropID = 500")), QStringLiteral("18"));

    // A renamed master row shows under its new name the next time the rows are read.
    Exec(QStringLiteral("UPDATE MasterNutrients SET Nutrient = 'Nitrogen (N)' WHERE NutrientID = 1"));
    // Opening the same object again is what fetches the new name. The amount is still 18 from the
    // edit above, so the steps of this test depend on their order.
    data.Open(500);
    EXPECT_EQ(Shown(data.Detail(), {QStringLiteral("Nutrient"), QStringLiteral("Amount")}),
              QStringList({QStringLiteral("Nitrogen (N)|18")}));

    // A pick that adds a row gets its names at once.
    TCropDetailData pests(cdPestList, false);
    pests.Open(501);
    pests.Detail()->Append();
    // The test sets the crop number itself; the appended row needs it to be counted under crop 501
    // below.
    pests.Detail()->FieldByName(QStringLiteral("CropID"))->SetAsInteger(501);
    pests.Detail()->FieldByName(QStringLiteral("PestID"))->SetAsInteger(7);
    // The names are read before Post, so they must be filled in when PestID is set and not by a
    // later read of the table.
    EXPECT_EQ(pests.Detail()->FieldByName(QStringLiteral("ItemName"))->AsString(), QStringLiteral("Rust"));
    EXPECT_EQ(pests.Detail()->FieldByName(QStringLiteral("ItemType"))->AsString(), QStringLiteral("Disease"));
    pests.Detail()->Post();
    // Two rows: the seeded pest 8 and the new pest 7.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PestList WHERE CropID = 501")), QStringLiteral("2"));
}
