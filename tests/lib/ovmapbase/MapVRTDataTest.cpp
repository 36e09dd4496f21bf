// The variable-rate data module on the fixture databases: a new project's defaults, the product union of the
// client's database, a bin's colour-rate summary and a rate list's values.

#include "lib/ovmapbase/MapVRTData.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

using namespace MapModelFixture;

namespace {

using MapVRTData = MapModel;

// Opens the ready-made datasets of TVRTDataModule over rows planted by SQL and compares what they
// return as text. All() is the shared reader: it walks an open dataset from the first row to the
// last and joins the fields with bars, so column order and row order both count. It leaves the
// dataset at its end. Planting comes before Open, and a query's parameters are set before it is
// opened.
QStringList All(TDataSet *DataSet)
{
    QStringList rows;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        QStringList fields;
        for (int i = 0; i < DataSet->FieldCount(); ++i)
            fields << DataSet->Field(i)->AsString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

TEST_F(MapVRTData, ANewProjectStartsOnRateListOne)
{
    TVRTDataModule module;
    module.Projects->Open();
    module.Projects->Append();
    // The default is there right after Append, before any field has been set, so it belongs to the
    // new record and not to Post.
    EXPECT_EQ(module.Projects->FieldByName(QStringLiteral("RateListID"))->AsInteger(), 1);
    module.Projects->FieldByName(QStringLiteral("ProjectID"))->SetAsInteger(7);
    module.Projects->FieldByName(QStringLiteral("ProjectName"))->SetAsString(QStringLiteral("Spring"));
    module.Projects->Post();
    // Reads the row back through a separate query to show that the default reached the table.
    // FallbackRate was never assigned and is stored as 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ProjectName, RateListID, FallbackRate FROM VRTProjects")),
              QStringLiteral("Spring|1|0"));
    module.Images->Open();
    EXPECT_TRUE(module.Images->IsEmpty());
}

TEST_F(MapVRTData, TheProductUnionTakesWhatIsInUse)
{
    // Each row covers one case: types 2, 1, 9 and 3 in use, and one of type 2 that is not. In
    // these columns -1 stands for true and 0 for false.
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, [Type], CurrentlyInUse, "
                                             "ShortName) VALUES (1, 'Roundup', 2, -1, 'RU')"));
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, [Type], CurrentlyInUse, "
                                             "ShortName) VALUES (2, 'Old spray', 2, 0, 'OS')"));
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, [Type], CurrentlyInUse, "
                                             "ShortName) VALUES (3, 'Urea', 1, -1, 'UR')"));
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, [Type], CurrentlyInUse, "
                                             "ShortName) VALUES (4, 'Compost', 9, -1, 'CP')"));
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, [Type], CurrentlyInUse, "
                                             "ShortName) VALUES (5, 'Diesel', 3, -1, 'DI')"));
    // The variety's ID of 11 lies outside the consumables' 1 to 5, so a row of the union can be
    // traced to its table.
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, IsCurrent, "
                                             "ShortName) VALUES (11, 1, 'Mace', -1, 'MA')"));
    dbMapUtil::MapDataExecSQL(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, IsCurrent, "
                                             "ShortName) VALUES (12, 1, 'Spear', 0, 'SP')"));
    TVRTDataModule module;
    module.VEKConsumables->Open();
    QStringList products = All(module.VEKConsumables.get());
    // Sorting frees the test from the union's row order. It is a text sort, so 11|Mace comes
    // before 1|Roundup because the digit 1 sorts before the bar.
    products.sort();
    // The last column is a product kind, not the stored Type: 2 becomes 1, types 1 and 9 both
    // become 3, and a variety gets 2. Old spray and Spear are left out as not in use, and Diesel
    // is left out for its type 3 although it is in use.
    EXPECT_EQ(products, (QStringList{"11|Mace|2", "1|Roundup|1", "3|Urea|3", "4|Compost|3"}));
    module.AllVEKConsumables->Open();
    EXPECT_EQ(module.AllVEKConsumables->FieldCount(), 4);
    // This dataset adds the short name as a fourth column.
    EXPECT_TRUE(All(module.AllVEKConsumables.get()).contains(QStringLiteral("11|Mace|2|MA")));
    module.Consumables->Open();
    // The plain table is not filtered, so Diesel and Old spray count too.
    EXPECT_EQ(module.Consumables->RecordCount(), 5);
}

TEST_F(MapVRTData, ABinsSummaryAndARateList)
{
    for (const char *sql : {"INSERT INTO VRTColorRatesTemp (BinNum, ColorID, ActualRate, PolyArea) VALUES (0, 1, 10, 2)",
                            "INSERT INTO VRTColorRatesTemp (BinNum, ColorID, ActualRate, PolyArea) VALUES (0, 2, 20, 3)",
                            "INSERT INTO VRTColorRatesTemp (BinNum, ColorID, ActualRate, PolyArea) VALUES (1, 1, 99, 9)",
                            "INSERT INTO VRCRateValue (RateListID, RateID, RateValue) VALUES (1, 2, 60)",
                            "INSERT INTO VRCRateValue (RateListID, RateID, RateValue) VALUES (1, 1, 40)",
                            "INSERT INTO VRCRateValue (RateListID, RateID, RateValue) VALUES (2, 1, 5)"})
        dbMapUtil::MapSQLExec(QLatin1String(sql));
    TVRTDataModule module;
    module.ColorRateSummaryQuery->ParamByName(QStringLiteral("BinNum")).SetValue(0);
    module.ColorRateSummaryQuery->Open();
    // The first figure is the sum of rate times area, 10 * 2 + 20 * 3 = 80, and the second the
    // total area, 2 + 3 = 5. The row of bin 1 would change both if the parameter were ignored.
    EXPECT_EQ(All(module.ColorRateSummaryQuery.get()), QStringList{QStringLiteral("80|5")});
    module.qyRateValueList->ParamByName(QStringLiteral("ARateListID")).SetValue(1);
    module.qyRateValueList->Open();
    // Rate 2 was inserted before rate 1, and the rows are not sorted here, so the query itself
    // must order them. The value 5 of list 2 must not appear.
    EXPECT_EQ(All(module.qyRateValueList.get()), (QStringList{"1|1|40", "1|2|60"}));
}

} // namespace
