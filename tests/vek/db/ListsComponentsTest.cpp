// The lists module's tables and queries over databases made from schema/: every one opens or runs, the queries
// give the rows their pick lists expect, lookup fields read their sources, and the events reach the edit log.

#include "tests/vek/db/GlobalFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"

namespace {

// Runs the TLists module against the fixture's databases and compares what its tables and queries
// return, as text, with rows each test has inserted. SetUp builds the surroundings first and the
// module last; TearDown takes them down starting with the module. The tests reach a dataset
// through the global Lists, by accessor or by name through Component, and turn its rows into
// strings with Rows.
class ListsComponents : public TGlobalFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the aliases below are made from the database
        // files the fixture provides.
        TGlobalFixture::SetUp();
        // The module's databases reach their files through the aliases, as in the program.
        ovData::ovSession()->AddStandardAlias(QStringLiteral("Vek"), ClientFile());
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VekQueries"), QueriesFile());
        // Settings are switched to tables, and the numbers 3 and 4 are tied to their databases,
        // before the module is constructed, so that a setting read from its constructor onwards
        // goes to the test's own tables.
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        // The global pointer is what the tests and the feed mix handler use. The fixture has no
        // delete for it; TearDown ends the module through FreeDataModules.
        Lists = new TLists;
    }
    void TearDown() override
    {
        // The module goes before the aliases its datasets open through, and the base fixture goes
        // last because the databases are its own.
        dBLists::FreeDataModules();
        ovData::ovSession()->DeleteAlias(QStringLiteral("Vek"));
        ovData::ovSession()->DeleteAlias(QStringLiteral("VekQueries"));
        // The user name is held outside the fixture object, so it is emptied here rather than
        // carried into the next test.
        ConfigFiler::SetConfigUserName(QString(), false);
        TGlobalFixture::TearDown();
    }

    // Statements run one at a time and in list order, so a row that depends on another belongs
    // after it.
    void ExecAll(const QStringList &statements)
    {
        for (const QString &sql : statements)
            Exec(sql);
    }

    // Tells a statement to execute from a dataset to open. A table fails the cast and gives false;
    // a query is judged by its first word, ignoring leading blanks and case. UPDATE is the one
    // word recognised, so a module query beginning with INSERT or DELETE would be opened as if it
    // returned rows.
    static bool IsStatement(TDBDataSet *DataSet)
    {
        auto *query = dynamic_cast<TovQuery *>(DataSet);
        return query && query->SQL().Text().trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive);
    }

    // The rows of an open dataset as "a|b|c" lines of the named fields.
    static QStringList Rows(TDataSet *DataSet, const QStringList &Fields)
    {
        QStringList rows;
        // The walk starts from First, so the cursor may stand anywhere beforehand, and it leaves
        // the dataset at its end. Rows come out in the dataset's own order, which lets a
        // comparison check the sorting too.
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            QStringList values;
            for (const QString &field : Fields) {
                TField *f = DataSet->FieldByName(field);
                // A null prints as a dash and an empty text as nothing, so the two stay
                // distinguishable: "Mark|-" holds a null, "Lime|" an empty value.
                values << (f->IsNull() ? QStringLiteral("-") : f->AsString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

// Opens each dataset without conditions of its own, which catches a table or column that the SQL
// names but the schema lacks.
TEST_F(ListsComponents, EveryTableAndQueryOfTheModuleOpensOrRuns)
{
    EXPECT_EQ(dBLists::ListTableNames().size(), 26);
    EXPECT_EQ(dBLists::ListQueryNames().size(), 34);
    // The 26 tables and 34 queries together make the 60 datasets, so a dataset added to the module
    // must also be entered in one of the name lists, and these counts raised with it.
    EXPECT_EQ(Lists->DataSets().size(), size_t(60));
    for (TDBDataSet *dataSet : Lists->DataSets()) {
        // The name is attached to any failure inside the loop, since the expectations are the same
        // for all sixty datasets.
        SCOPED_TRACE(dataSet->Name().toStdString());
        // The Latin-1 bytes are a temporary that QLatin1String merely points into. They last until
        // the end of this expression, so the lookup must stay inside it; keeping the QLatin1String
        // in a variable would leave it dangling.
        EXPECT_EQ(Lists->Component(QLatin1String(dataSet->Name().toLatin1())), dataSet);
        // An UPDATE gives no result set, so it is executed, and the check for an active dataset is
        // skipped.
        if (IsStatement(dataSet)) {
            // The unchecked cast is valid because IsStatement returns true only after its dynamic
            // cast to TovQuery has succeeded.
            EXPECT_NO_THROW(static_cast<TovQuery *>(dataSet)->ExecSQL());
            continue;
        }
        EXPECT_NO_THROW(dataSet->Open());
        EXPECT_TRUE(dataSet->Active());
    }
    // One call has to close everything opened above; the loop after it also covers the update
    // statements, which were never opened.
    dBLists::CloseAllListTables();
    for (TDBDataSet *dataSet : Lists->DataSets())
        EXPECT_FALSE(dataSet->Active()) << dataSet->Name().toStdString();
}

// Checks that columns exist by name, not their values or order. A query may return more columns
// than are listed; renaming or dropping a listed one fails the test.
TEST_F(ListsComponents, QueriesGiveTheColumnsTheirUsersRead)
{
    const struct {
        const char *Query;
        QStringList Fields;
    } cases[] = {
        {"CmonItems", {"CropID", "ItemID", "Item", "Units"}},
        {"ChemList", {"ConID", "Consumable", "PurchasedIn", "AppliedIn"}},
        {"FertList", {"ConID", "Consumable", "PurchasedIn", "AppliedIn"}},
        {"PdkGroups",
         {"GroupID", "GroupName", "Year", "Farm", "Pdk", "AArea", "SeedArea", "SprayArea", "IsCode", "PdkMapID",
          "CropId", "VarietyId", "CroppedArea", "PerennialID", "CropName", "Variety"}},
        {"ChemMixes",
         {"ClientID", "MixName", "Consumable", "Rate", "Unit", "ConID", "URI", "ConcentrationFactor",
          "UnitsPer100Ltrs"}},
        {"FertMixes", {"ClientID", "MixName", "Consumable", "Rate", "Unit", "ConID", "URI"}},
        {"MachMixes", {"ClientID", "MixName", "Method", "MethodID", "MachOpID", "Rate", "URI"}},
        {"CropMixes",
         {"ClientID", "MixName", "Rate", "SowDepth", "RowSpacing", "CropName", "Variety", "Unit", "VarietyID", "URI"}},
        {"CmonMixes", {"ClientID", "MixName", "CmonItemID", "Item", "CmonType", "CropID"}},
        {"VetMixes",
         {"ClientID", "MixName", "ActivityID", "ConID", "MethodID", "RateHD", "Method", "Activity", "Consumable",
          "Unit", "URI"}},
        {"SuppFeedMixes",
         {"ClientID", "MixName", "ActivityID", "ConID", "MethodID", "RateHD", "Method", "Activity", "Consumable",
          "Unit", "URI"}},
        {"QV_TransportMixes",
         {"ClientID", "MixName", "TransportModeID", "Mode", "CarrierID", "Carrier", "SourceYard", "DestinationYard",
          "Decks", "CombinationID", "StationPaysCosts"}},
        {"QV_SANOtherChargesMixes",
         {"ClientID", "MixName", "OtherChargeID", "OtherCharges", "Cost", "IsCostPerHead", "Supplier",
          "StationPaysCosts"}},
        {"LS_BirthsMixes",
         {"ClientID", "BirthMixID", "MixName", "MobID", "BreedID", "MarketCategoryID", "Tally", "MinWeight",
          "AvgWeight", "MaxWeight"}},
        {"PestList", {"PestID", "CropID", "ItemName", "ItemType"}},
        {"VetMethods", {"ActivityID", "Activity", "MethodID", "Method"}},
        {"FixLabrCosts",
         {"JobNo", "PdkID", "Year", "WorkRecsKey", "TotalHours", "TotalCost", "TotalArea", "CostPerArea", "PABRID",
          "RecType"}},
        {"qryFillAreas",
         {"Farm", "FarmID", "PdkID", "Pdk", "Year", "CropCode", "CropID", "VarietyID", "Area", "AArea", "CroppedArea",
          "HarvType", "MapID", "GroupName", "PerennialID", "AcquirerID", "ContractNumber", "IsActive"}},
        {"qryFillAreasOrbanvale", {"Farm", "PdkID", "Year", "CropCode", "GroupName", "LineNo"}},
        {"qryFillPerennials",
         {"Farm", "Pdk", "PdkID", "Year", "CropCode", "Crop", "Variety", "CroppedArea", "PerennialID"}},
        {"qryFillPerennialsWithFilterAreas", {"Farm", "Pdk", "PdkID", "Year", "CropCode", "Crop", "Variety"}},
        {"ValvePdksAreas", {"ValveID", "PdkID", "Valve", "PumpID", "EmmiterOutput", "Emmiters", "Farm", "Pdk"}},
        {"qySuppliers", {"SupplierID", "Supplier"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Query);
        TDBDataSet *query = Lists->Component(QLatin1String(c.Query));
        // An assertion rather than an expectation, because the pointer is used on the next line.
        // An unknown name therefore ends the whole test, and the cases after it are not tried.
        ASSERT_NE(query, nullptr);
        query->Open();
        // FindField answers a missing column with null, so the loop goes on and reports each
        // missing column of the query in a single run.
        for (const QString &field : c.Fields)
            EXPECT_NE(query->FindField(field), nullptr) << field.toStdString();
        query->Close();
    }
}

// Each pick list gets rows it must show beside rows it must leave out, and the full result is
// compared, order included.
TEST_F(ListsComponents, ListQueriesSelectAndOrderTheirRows)
{
    // Consumable types decide the list: 2 goes to ChemList, 1 and 9 to FertList, 4 to SundList, 16
    // to VetList and 32 to SuppFeeds. Wire and Vaccine are not in use and must drop out of their
    // lists, whereas Amitrole, Urea, Lime and Hay are not in use either and must still appear. The
    // years are inserted out of order so that the descending sort shows.
    ExecAll({
        "INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (1, 'L', 'Litres')",
        "INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (2, 'kg', 'Kilograms')",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse, ApplUnits, PurchUnits) VALUES "
        "(1, 'Urea', 1, 0, 2, 2)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse, ApplUnits, PurchUnits) VALUES "
        "(2, 'Roundup', 2, -1, 1, 1)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse, ApplUnits, PurchUnits) VALUES "
        "(3, 'Amitrole', 2, 0, 1, 2)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (4, 'Twine', 4, -1)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (5, 'Wire', 4, 0)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (6, 'Lime', 9, 0)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (7, 'Drench', 16, -1)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (8, 'Vaccine', 16, 0)",
        "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (9, 'Hay', 32, 0)",
        "INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (1, 'Ryegrass', 2)",
        "INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (2, 'Aphid', 1)",
        "INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (3, 'Rust', 0)",
        "INSERT INTO PestList (PestID, CropID) VALUES (1, 5)",
        "INSERT INTO PestList (PestID, CropID) VALUES (2, 5)",
        "INSERT INTO PestList (PestID, CropID) VALUES (3, 6)",
        "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (1, 'Move')",
        "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (2, 'Drench')",
        "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (3, 'Feed')",
        "INSERT INTO LS_Method (MethodID, Method) VALUES (1, 'Oral')",
        "INSERT INTO LS_Method (MethodID, Method) VALUES (2, 'Pour-on')",
        "INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (2, 1)",
        "INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (2, 2)",
        "INSERT INTO HarDsLst (HarvDestID, Destination, InventoryStore) VALUES (1, 'Silo', -1)",
        "INSERT INTO HarDsLst (HarvDestID, Destination, InventoryStore) VALUES (2, 'Buyer', 0)",
        "INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID) VALUES (1, '2024', 'East', 1)",
        "INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID) VALUES (1, '2026', 'East', 1)",
        "INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID) VALUES (1, '2025', 'West', 2)",
    });
    // Ryegrass has a PestList row for crop 5, yet its item type 2 puts it in WeedList alone; Aphid
    // and Rust, types 1 and 0, remain in PestList. The Move activity is likewise absent from
    // VetActList while Drench and Feed are kept.
    const struct {
        const char *Query;
        QStringList Fields;
        QStringList Expected;
    } cases[] = {
        // Chemicals ordered by name, their units in long form.
        {"ChemList",
         {"Consumable", "AppliedIn", "PurchasedIn"},
         {"Amitrole|Litres|Kilograms", "Roundup|Litres|Litres"}},
        {"FertList", {"Consumable", "AppliedIn"}, {"Lime|", "Urea|Kilograms"}},
        {"SundList", {"Consumable"}, {"Twine"}},
        {"VetList", {"Consumable"}, {"Drench"}},
        {"SuppFeeds", {"Consumable"}, {"Hay"}},
        {"WeedList", {"ItemName"}, {"Ryegrass"}},
        {"PestList", {"ItemName", "CropID"}, {"Aphid|5", "Rust|6"}},
        {"VetActList", {"Activity"}, {"Drench", "Feed"}},
        {"VetMethods", {"Activity", "Method"}, {"Drench|Oral", "Drench|Pour-on"}},
        {"Locations", {"Destination"}, {"Silo"}},
        {"PdkGroupYears", {"Year"}, {"2026", "2025", "2024"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Query);
        TDBDataSet *query = Lists->Component(QLatin1String(c.Query));
        query->Open();
        // Lime has no application unit, so its line may read "Lime|-" or "Lime|" at this point.
        // The replacement below makes both "Lime|". It needs the bar in front, so a null in the
        // first field would still show as a dash.
        QStringList rows = Rows(query, c.Fields);
        // A lookup that finds nothing is empty rather than null.
        rows.replaceInStrings(QStringLiteral("|-"), QStringLiteral("|"));
        // Comparing whole lists checks selection and order together: Roundup was inserted before
        // Amitrole but must come after it.
        EXPECT_EQ(rows, c.Expected);
        query->Close();
    }
}

// Builds two paddocks: Creek with two wheat crops, A and B, and Hill with one perennial vine crop.
// The differences between the three crop rows show which source each column is taken from.
TEST_F(ListsComponents, AreaQueriesJoinPaddocksCropsGroupsAndPlantings)
{
    ExecAll({
        "INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')",
        "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, [Size], AArea, PdkMapID, ArableMapID) VALUES "
        "(1, 1, 10, 'Creek', 50, 40, 100, 200)",
        "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, [Size], AArea, PdkMapID) VALUES "
        "(1, 1, 11, 'Hill', 30, 25, 110)",
        "INSERT INTO CropNames (CropID, CropName) VALUES (5, 'Wheat')",
        "INSERT INTO CropNames (CropID, CropName) VALUES (6, 'Vines')",
        "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (50, 5, 'Mace')",
        "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (60, 6, 'Shiraz')",
        // The crop's own map link, the arable one, then the paddock's.
        "INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, MapID) VALUES "
        "(1, 10, '2026', 'A', 5, 50, 20, 300)",
        "INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area) VALUES "
        "(1, 10, '2026', 'B', 5, 50, 15)",
        "INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, PerennialID) VALUES "
        "(1, 11, '2026', 'A', 6, 60, 12, 7)",
        "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, CropYear) VALUES "
        "(7, 1, 11, 6, 60, 12, '2001')",
        "INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID, CropCode) VALUES (1, '2026', 'North', 10, 'A')",
        "INSERT INTO CropRecs (ClientID, PdkID, Year, CropCode, PABRID, LineNo) VALUES (1, 10, '2026', 'A', 0, 4)",
        "INSERT INTO Filter_Areas (ClientID, UserID, FarmID, PdkID, Year, CropCode) VALUES (1, 3, 1, 11, '2026', 'A')",
    });
    // The sort order is added to the end of the stored text, so that text must not end in an ORDER
    // BY of its own. The aliases PaddockList and CropStats have to match those used inside it.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(dBLists::ListQuerySQL(QStringLiteral("qryFillAreas")) +
                                                    QStringLiteral(" ORDER BY PaddockList.Pdk, CropStats.CropCode"));
    // MapID takes the first link present: Creek A has its own, 300; Creek B falls back to the
    // arable map, 200; Hill has neither and gets the paddock's 110. Area is the paddock's size,
    // 50, while the crop's 20 appears as CroppedArea. The group is matched by crop code as well as
    // paddock, so North appears for A and not for B.
    EXPECT_EQ(
        Rows(q.get(), {"Farm", "Pdk", "CropCode", "CropName", "Variety", "Area", "AArea", "CroppedArea", "MapID",
                       "GroupName", "PerennialID", "PlantedYear"}),
        (QStringList{"Home|Creek|A|Wheat|Mace|50|40|20|300|North|-|-", "Home|Creek|B|Wheat|Mace|50|40|15|200|-|-|-",
                     "Home|Hill|A|Vines|Shiraz|30|25|12|110|-|7|2001"}));

    // The seed company's form adds the sowing line; the list fillers add their own conditions.
    QString sql = dBLists::ListQuerySQL(QStringLiteral("qryFillAreasOrbanvale"));
    // Creek A is the one crop with a CropRecs row. For the others there is no PABRID to equal 0,
    // so the condition leaves a single line, with LineNo 4.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("CropRecs.PABRID = 0"));
    // The new query is opened before the assignment destroys the previous one, so the two exist
    // side by side for a moment.
    q = dbUtil::OpenQuery(sql);
    EXPECT_EQ(Rows(q.get(), {"Pdk", "CropCode", "LineNo"}), QStringList{"Creek|A|4"});

    // Two conditions are inserted into the same text one after the other, so the second must
    // combine with the first instead of starting another WHERE. Each names a table by the alias
    // used in the stored query.
    sql = dBLists::ListQuerySQL(QStringLiteral("qryFillPerennialsWithFilterAreas"));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(Filter_Areas.[UserID] = 3) AND (Filter_Areas.[ClientID] = 1)"));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("CropStatsBrowse.[Year] = '2026'"));
    q = dbUtil::OpenQuery(sql);
    EXPECT_EQ(Rows(q.get(), {"Farm", "Pdk", "Crop", "Variety", "CropCode", "CroppedArea", "CropYear"}),
              QStringList{"Home|Hill|Vines|Shiraz|A|12|2001"});
    // With the filter table emptied, the same SQL must give no rows: an empty filter selects
    // nothing, not everything.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM Filter_Areas"));
    q = dbUtil::OpenQuery(sql);
    EXPECT_TRUE(q->IsEmpty());
    // This version does not depend on Filter_Areas, which is empty by now. Hill is listed because
    // its crop row has PerennialID 7; the wheat crops on Creek have none.
    Lists->qryFillPerennials()->Open();
    EXPECT_EQ(Rows(Lists->qryFillPerennials(), {"Pdk", "Crop", "PerennialID"}), QStringList{"Hill|Vines|7"});

    // Management groups with their paddock and the group's crop; a group without a crop keeps its paddock.
    Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID, CropCode) VALUES "
                        "(1, '2026', 'North', 11, 'C')"));
    // Opened after the extra group row is in, so that both are read. Paddock 11 has no crop with
    // code C, hence the three nulls after Hill, while Creek's group finds crop A and its area of
    // 20.
    Lists->PdkGroups()->Open();
    EXPECT_EQ(Rows(Lists->PdkGroups(), {"GroupName", "Farm", "Pdk", "CropName", "Variety", "CroppedArea"}),
              (QStringList{"North|Home|Creek|Wheat|Mace|20", "North|Home|Hill|-|-|-"}));
}

// The mix tables hold mostly numbers; these queries have to turn them into names without losing a
// row whose number is missing.
TEST_F(ListsComponents, MixQueriesNameTheirMembers)
{
    ExecAll({
        "INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (3, 'mL/hd', 'Millilitres per head')",
        "INSERT INTO Consumables (ConID, Consumable, Type, ApplUnits) VALUES (7, 'Drench', 16, 3)",
        "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (2, 'Drench')",
        "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (4, 'Mark')",
        "INSERT INTO LS_Method (MethodID, Method) VALUES (1, 'Oral')",
        "INSERT INTO LS_VetMixes (ClientID, MixName, ActivityID, ConID, MethodID, RateHD) VALUES "
        "(1, 'Weaners', 2, 7, 1, 10)",
        "INSERT INTO LS_VetMixes (ClientID, MixName, ActivityID, RateHD) VALUES (1, 'Weaners', 4, 0)",
        "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (1, 'Plant count')",
        "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (2, 'Weed count')",
        "INSERT INTO CmonMixes (ClientID, MixName, CmonType, CropID, CmonItemID) VALUES (1, 'Counts', 2, 0, 1)",
        "INSERT INTO CmonMixes (ClientID, MixName, CmonType, CropID, CmonItemID) VALUES (1, 'Counts', 2, 0, 2)",
        "INSERT INTO CmonMixes (ClientID, MixName, CmonType, CropID, CmonItemID) VALUES (1, 'Wheat only', 2, 5, 2)",
        "INSERT INTO CmonMixes (ClientID, MixName, CmonType, CropID, CmonItemID) VALUES (1, 'Other type', 1, 0, 1)",
        "INSERT INTO QV_TransportModes (ModeID, Mode) VALUES (1, 'Truck')",
        "INSERT INTO QV_Yards (YardID, Yard) VALUES (1, 'Home yards')",
        "INSERT INTO QV_Yards (YardID, Yard) VALUES (2, 'Saleyards')",
        "INSERT INTO InvSuppliers (SupplierID, Supplier) VALUES (9, 'Carrier Co')",
        "INSERT INTO QV_TransportMixes (ClientID, MixName, TransportModeID, CarrierID, SourceYardID, "
        "DestinationYardID, Decks) VALUES (1, 'To market', 1, 9, 1, 2, 2)",
        "INSERT INTO QV_OtherCharges (OtherChargesID, OtherCharges) VALUES (1, 'Yard dues')",
        "INSERT INTO QV_SANOtherChargesMixes (ClientID, MixName, OtherChargeID, OCSupplierID, OCCost, IsCostPerHead) "
        "VALUES (1, 'Sale costs', 1, 9, 1.5, -1)",
    });
    Lists->VetMixes()->Open();
    // The unit is reached through the consumable: Drench applies in unit 3, which is mL/hd. The
    // Mark row has no consumable and no method, so those names and the unit are null, but the row
    // stays and its rate reads 0 rather than null.
    EXPECT_EQ(Rows(Lists->VetMixes(), {"MixName", "Activity", "Consumable", "Method", "RateHD", "Unit"}),
              (QStringList{"Weaners|Drench|Drench|Oral|10|mL/hd", "Weaners|Mark|-|-|0|-"}));

    // The crop-monitoring mixes take the condition of one monitoring type and crop after their text.
    std::unique_ptr<TovQuery> cmon =
        dbUtil::OpenQuery(dBLists::ListQuerySQL(QStringLiteral("CmonMixes")) +
                          QStringLiteral(" WHERE ((CmonType = 2) AND ((CropID = 0) OR (CropID =5)))"));
    // Crop 0 stands beside the chosen crop 5 in the condition, so both Counts rows join the wheat
    // mix. The mix called Other type also has crop 0 but is monitoring type 1, and drops out.
    EXPECT_EQ(Rows(cmon.get(), {"MixName", "Item"}),
              (QStringList{"Counts|Plant count", "Counts|Weed count", "Wheat only|Weed count"}));

    Lists->QV_TransportMixes()->Open();
    // Source and destination are both read from QV_Yards, by ids 1 and 2. Different names in the
    // two columns show that each has its own link to that table.
    EXPECT_EQ(
        Rows(Lists->QV_TransportMixes(), {"MixName", "Mode", "Carrier", "SourceYard", "DestinationYard", "Decks"}),
        QStringList{"To market|Truck|Carrier Co|Home yards|Saleyards|2"});
    Lists->QV_SANOtherChargesMixes()->Open();
    // The stored OCCost and OCSupplierID come out as Cost and the supplier's name, and the flag
    // stored as -1 reads as True.
    EXPECT_EQ(Rows(Lists->QV_SANOtherChargesMixes(), {"MixName", "OtherCharges", "Cost", "IsCostPerHead", "Supplier"}),
              QStringList{"Sale costs|Yard dues|1.5|True|Carrier Co"});
}

// Checks the UPDATE statements that fill TotCst, then the totals query, on the same job rows. The
// figures are chosen so that a missed rate, area or season share changes the result.
TEST_F(ListsComponents, CostRepairStatementsAndLabourTotals)
{
    ExecAll({
        // Rates with gaps count 0; a season share above 0 scales the cost.
        "INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, Area, OHeads, Fuel, Contract, Labour, Hours, "
        "WorkRecsKey, PABRID, YRPercent) VALUES (1, 1, 10, '2026', 10, 1, 2, NULL, 3, 4, 70, 0, NULL)",
        "INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, Area, OHeads, Fuel, Contract, Labour, Hours, "
        "WorkRecsKey, PABRID, YRPercent) VALUES (1, 1, 10, '2026', 5, 0, 0, 4, 0, 2, 70, 0, 50)",
        "INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, Area, OHeads, Fuel, Contract, Labour, Hours, "
        "WorkRecsKey, PABRID, YRPercent) VALUES (1, 2, 11, '2026', 8, 1, 1, 0, 0, 1, 71, 0, 0)",
        "INSERT INTO ManuRecs (ClientID, JobNo, PdkID, Year, Area, Contract, Labour, Hours, WorkRecsKey, PABRID, "
        "YRPercent) VALUES (1, 3, 10, '2026', 4, 2, 3, 6, 72, 5, 25)",
        "INSERT INTO ManuRecs (ClientID, JobNo, PdkID, Year, Area, Contract, Labour, Hours, WorkRecsKey, PABRID, "
        "YRPercent) VALUES (1, 4, 10, '2026', 4, 2, 3, 6, 73, 0, NULL)",
        "INSERT INTO LS_MobRecs (ClientID, JobNo, PdkID, Year, Area, Labour, Hours, WorkRecsKey, PABRID) VALUES "
        "(1, 5, -999, '2026', 2, 10, 3, 74, 0)",
        "INSERT INTO LS_MobRecs (ClientID, JobNo, PdkID, Year, Area, Labour, Hours, WorkRecsKey, PABRID) VALUES "
        "(1, 6, 10, '2026', 2, 10, 3, 75, 0)",
    });
    // Callers add their own condition to the repair statements.
    QString mach = Lists->FixMachRecs()->SQL().Text();
    // The condition goes into a copy of the statement's text, so the module's own query keeps its
    // SQL and can be run again without it.
    dbUtil::InsertSQLWhere(mach, QStringLiteral("MachRecs.JobNo = 1"));
    dbUtil::ExecSQL(mach);
    // The four rates add up to 1 + 2 + 0 + 3 = 6, with the null contract rate counted as 0, and 6
    // times area 10 gives 60. The null season share leaves that unscaled, and the hours play no
    // part.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM MachRecs WHERE JobNo = 1 AND Area = 10")),
              QStringLiteral("60"));
    // A contract rate of 4 times area 5 is 20, and the season share of 50 percent halves it to 10.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM MachRecs WHERE JobNo = 1 AND Area = 5")), QStringLiteral("10"));
    // Job 2 lies outside the inserted condition, so its cost must still be null; a value here
    // would mean the statement had touched every row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM MachRecs WHERE JobNo = 2")), QStringLiteral("<null>"));
    // Run as stored, without a condition, it reaches both rows. Each costs (2 + 3) times area 4,
    // which is 20; job 3 has a share of 25 percent and gets 5, job 4 has none and keeps 20.
    Lists->FixManuRecs()->ExecSQL();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM ManuRecs WHERE JobNo = 3")), QStringLiteral("5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM ManuRecs WHERE JobNo = 4")), QStringLiteral("20"));

    // Labour and contract totals per job, paddock, season and work key; livestock rows only off paddock.
    Lists->FixLabrCosts()->Open();
    QStringList rows = Rows(Lists->FixLabrCosts(), {"RecType", "JobNo", "PdkID", "WorkRecsKey", "TotalHours",
                                                    "TotalCost", "TotalArea", "CostPerArea", "PABRID"});
    // The lines are sorted here because the query's own row order is not what is being tested.
    rows.sort();
    // Job 1 merges two machine rows: 4 + 2 hours, area 10 + 5, and cost 3 x 10 + 4 x 5 = 50, so 50
    // / 15 per area. Labour and contract count, the season share does not, or the second row would
    // add 10 instead of 20. Job 2 has neither cost and is absent, as is livestock job 6, which is
    // on paddock 10; job 5 on -999 stays.
    EXPECT_EQ(rows, (QStringList{"LS_MobRecs|5|-999|74|3|20|2|10|0", "MachRecs|1|10|70|6|50|15|3.33333333333333|0",
                                 "ManuRecs|3|10|72|6|20|4|5|5", "ManuRecs|4|10|73|6|20|4|5|0"}));
}

// Opens a table whose lookup fields read from another table, and checks that the other table is
// opened along with it.
TEST_F(ListsComponents, LookupFieldsReadTheirSourcesOpenedOnDemand)
{
    ExecAll({
        "INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (1, 'L', 'Litres')",
        "INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (2, 'kg', 'Kilograms')",
        "INSERT INTO Consumables (ConID, Consumable, Type, ApplUnits, PurchUnits) VALUES (1, 'Roundup', 2, 1, 2)",
        "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName, CACode) VALUES (1, 'Nitrogen', 'N', 'n1')",
        "INSERT INTO FertNutrList (ConID, NutrientID, Percent) VALUES (1, 1, 46)",
        "INSERT INTO CropNames (CropID, CropName) VALUES (5, 'Wheat')",
        "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (50, 5, 'Mace')",
        "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName, CACode) VALUES (3, 'Tillering', 'Z20', 'g3')",
        "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (5, 3)",
    });
    const struct {
        const char *DataSet;
        QStringList Fields;
        const char *Expected;
        // The table the lookup fields read from, which the test itself never opens.
        const char *Source;
    } cases[] = {
        {"Consumables",
         {"Consumable", "AppliedIn", "PurchasedIn", "PurchasedinLong"},
         "Roundup|L|kg|Kilograms",
         "Units"},
        {"FertNutrList", {"Percent", "Nutrient", "ShortName", "CACode"}, "46|Nitrogen|N|n1", "MasterNutrients"},
        {"CropVarieties", {"Variety", "Crop"}, "Mace|Wheat", "CropNames"},
        {"GrowthStages", {"CropID", "Stage", "ShortName", "CACode"}, "5|Tillering|Z20|g3", "GrowthStagesMaster"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.DataSet);
        // Everything is closed before each case. Otherwise a source left open by an earlier case
        // would satisfy the check below without having been opened on demand.
        dBLists::CloseAllListTables();
        TDBDataSet *dataSet = Lists->Component(QLatin1String(c.DataSet));
        dataSet->Open();
        EXPECT_TRUE(Lists->Component(QLatin1String(c.Source))->Active());
        // Application unit 1 gives L, and purchase unit 2 gives both kg and Kilograms, so two
        // lookups can share one key with different result columns. A lookup that failed with a
        // null would show as a dash here, as nothing is replaced in this test.
        EXPECT_EQ(Rows(dataSet, c.Fields), QStringList{QString::fromLatin1(c.Expected)});
    }
}

// Edits one record through each of five datasets and reads back what the log received. Two must
// leave an entry and three must leave none.
TEST_F(ListsComponents, EditsThroughTheModuleReachTheEditLogWhereTheModuleSaysSo)
{
    ExecAll({
        "INSERT INTO CropNames (CropID, CropName) VALUES (5, 'Wheat')",
        "INSERT INTO Packages (PackID, PackName) VALUES (1, 'Bag')",
        "INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (3, 'Tillering')",
        "INSERT INTO Formulae (ClientID, Year1, PrimaryId) VALUES (1, '2020', 100)",
        "INSERT INTO Config (Domain, ClientID, Value1) VALUES ('Something', 1, 'x')",
    });
    // Key fields are registered for all five tables, including those expected to log nothing, so a
    // missing entry comes from the module's choice and not from a table without a known key.
    for (const char *key : {"'CropNames', 'CropID'", "'Packages', 'PackID'", "'GrowthStagesMaster', 'GrowthID'",
                            "'Formulae', 'Year1'", "'Config', 'Domain'"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES (") +
                               QLatin1String(key) + QStringLiteral(", False, True)"));
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);

    // A query passes no table name, so its row names none (the log names the table only for tables).
    const struct {
        const char *DataSet;
        const char *Field;
        const char *Logged;
    } cases[] = {
        {"CropNames", "CropName", "CropNames|E"}, {"qryFormulae", "SummerRn", "|E"},
        {"Packages", "PackName", "<none>"},       {"GrowthStagesMaster", "Stage", "<none>"},
        {"Config", "Value1", "<none>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.DataSet);
        // The log is emptied for each case, so the single value read below cannot be an entry left
        // by the case before.
        Exec(QStringLiteral("DELETE FROM EditDelete"));
        TDBDataSet *dataSet = Lists->Component(QLatin1String(c.DataSet));
        dataSet->Open();
        dataSet->Edit();
        TField *field = dataSet->FieldByName(QLatin1String(c.Field));
        // The new value has to suit the column: a text field takes a word, any other type gets a
        // number it can convert.
        field->SetAsString(field->DataType() == ftString ? QStringLiteral("changed") : QStringLiteral("7"));
        dataSet->Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT TableName & '|' & EditOrDelete FROM EditDelete")),
                  QString::fromLatin1(c.Logged));
        dataSet->Close();
    }
    // Errors can be reported to the shell instead of being thrown, so an empty log alone would not
    // prove that logging was skipped on purpose. No trap may have been recorded.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListsComponents, SuppliersFollowTheCurrentClientAndFeedMixesDrawJobNumbers)
{
    ExecAll({
        "INSERT INTO InvSuppliers (SupplierID, Supplier) VALUES (1, 'Agent A')",
        "INSERT INTO InvSuppliers (SupplierID, Supplier) VALUES (2, 'Agent B')",
        "INSERT INTO InvSuppliers (SupplierID, Supplier) VALUES (3, 'Nobody''s')",
        "INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (1, 1)",
        "INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (2, 1)",
        "INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (2, 2)",
    });
    TovQuery *suppliers = Lists->qySuppliers();
    const struct {
        int Client;
        QStringList Expected;
    } cases[] = {{1, {"Agent A"}}, {2, {"Agent A", "Agent B"}}, {3, {}}};
    // The client is a global that the query picks up when it opens, so each change needs a close
    // and a reopen. Supplier 3 is linked to no client and must never appear, and client 3 has no
    // links, so its list is empty.
    for (const auto &c : cases) {
        MultiClient::CurrentClientID = c.Client;
        suppliers->Close();
        suppliers->Open();
        QStringList rows = Rows(suppliers, {"Supplier"});
        // Sorting makes the comparison depend on which suppliers are listed and not on their
        // order.
        rows.sort();
        EXPECT_EQ(rows, c.Expected) << c.Client;
    }

    // Each new feed mix row draws the next record number into MergeJobNo.
    Exec(QStringLiteral("INSERT INTO Formulae (ClientID, Year1, PrimaryId) VALUES (1, '2020', 100)"));
    // Rows are appended through this query, so it is opened live, and with errors raised again so
    // that a failure reaches the test.
    std::unique_ptr<TovQuery> mixes =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_SuppFeedMixes"), dbUtil::ooLive | dbUtil::ooReRaise);
    // This query is not one of the module's datasets, so the handler is attached by hand, and
    // before the first Append, which is what fires it. The lambda captures nothing and reaches the
    // module through the global Lists.
    mixes->OnNewRecord = [](TDataSet *DataSet) { Lists->SuppFeedMixesNewRecord(DataSet); };
    QList<int> numbers;
    for (int i = 0; i < 2; ++i) {
        mixes->Append();
        mixes->FieldByName(QStringLiteral("MixName"))->SetAsString(QStringLiteral("Winter"));
        mixes->Post();
        // The test never sets MergeJobNo itself, so whatever is read after the Post was put there
        // by the handler.
        numbers << mixes->FieldByName(QStringLiteral("MergeJobNo"))->AsInteger();
    }
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_GT(numbers[0], 0);
    // Nothing else draws a number between the two appends, so the second must be exactly one
    // higher; an equal number would mean the counter had not moved on.
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    // Counting in the table shows that both numbers were stored with their rows and did not exist
    // merely in the open dataset.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_SuppFeedMixes WHERE MergeJobNo > 0")),
              QStringLiteral("2"));
}
