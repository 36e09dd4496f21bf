// The value sources of the thematic map reports, run over a small farm.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/MapSQLs.h"
#include "vek/db/dbUtil.h"

#include <map>

namespace {

// Opens the map report queries that can run locally over a small farm and compares map object,
// hits and units with figures worked out from the inserted rows. SetUp creates a separate database
// for the user's maps and fills the farm, the tests create the global MapSQLs module themselves,
// and TearDown deletes it. Rows turns a result into text so that it can be compared in one step.
// The expected figures follow from the inserted numbers, so a changed insert means working the
// sums again.
class MapTemplates : public TVekDataFixture {
protected:
    // One INSERT per row of a VALUES list.
    void Exec(const QString &sql, const QString &database = QStringLiteral("VekLocal")) { ExecValues(sql, database); }
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), MapFile());
        // The module's map database refers to this alias by name, so the alias has to exist before
        // a test opens a query on the maps.
        ovData::ovSession()->AddStandardAlias(QStringLiteral("Mapping"), MapFile());
        // Paddock 10 has map object 100 and arable object 110, paddock 11 has 200 and no arable
        // one. Some records carry a map object of their own and others none, which lets the
        // expected rows show the object a source falls back to.
        const char *const rows[] = {
            "INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')",
            "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, AArea, DseArea, PdkMapID, ArableMapID) VALUES "
            "(1, 1, 10, 'Top', 40, 20, 100, 110), (1, 1, 11, 'Low', 10, 5, 200, NULL)",
            "INSERT INTO CropNames (CropID, CropName) VALUES (5, 'Wheat')",
            "INSERT INTO CropVarieties (VarietyID, CropID, Variety, stFillColor, stFontName) VALUES "
            "(3, 5, 'Mace', 255, 'Arial')",
            "INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, TotYield, MapID, "
            "TotInc, SeedCost, FertCost, ChemCost, FuelCosts, ContractCosts, WorkCosts, LabrCosts, InsCost, SundCost, "
            "IrriCost) VALUES (1, 10, '2024', 'A', 5, 3, 20, 60, NULL, 10000, 100, 200, 300, 50, 50, 100, 100, 50, "
            "25, 25), (1, 11, '2024', 'A', 5, 3, 10, 25, 333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            "INSERT INTO CropRecs (PdkID, Year, CropCode, MapId) VALUES (10, '2024', 'A', 120)",
            "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (6, 'L', 'Litres', 'L', 1), "
            "(2, 'kg', 'Kilograms', 'M', 1000), (16, 'ea', 'Each', 'O', 1)",
            "INSERT INTO Consumables (ConID, Consumable, Type, UnitID, SundUnitId, ResistGroup) VALUES "
            "(100, 'Urea', 1, 2, NULL, NULL), (101, 'Glyphosate', 2, 6, NULL, 'M'), (102, 'Twine', 4, NULL, 16, NULL)",
            "INSERT INTO FertRecs (ClientID, PdkID, Year, CropCode, TheDate, PABRID, ConID, Rate, MapId) VALUES "
            "(1, 10, '2024', 'A', 45000, 0, 100, 80, NULL)",
            "INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'N')",
            "INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (100, 1, 46)",
            "INSERT INTO ChemRecs (ClientID, PdkID, Year, CropCode, ConID, Rate, MapId) VALUES "
            "(1, 10, '2024', 'A', 101, 1.5, 150), (1, 11, '2024', 'A', 101, 2, NULL)",
            "INSERT INTO SundRecs (ClientID, PdkID, ConID, Quantity) VALUES (1, 10, 102, 12)",
            "INSERT INTO WorkList (MethodID, Method, MachOpID) VALUES (7, 'Sow', 7)",
            "INSERT INTO MachRecs (ClientID, PdkID, MethodID) VALUES (1, 10, 7)",
            "INSERT INTO ManuRecs (ClientID, PdkID, TotCst) VALUES (1, 11, 99.5)",
            "INSERT INTO IrriRecs (ClientID, PdkID, AppRate, PumpID) VALUES (1, 10, 25, 3)",
            "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (8, 'Aphids')",
            "INSERT INTO TargetsList (ItemID, ItemName) VALUES (9, 'Ryegrass')",
            "INSERT INTO CMonRecs (ClientID, PdkID, ItemID, TargetID, Reading, ZoneMapID) VALUES (1, 10, 8, 9, 14, "
            "555)",
            "INSERT INTO SoilTest (Id, LongName) VALUES (1, 'pH')",
            "INSERT INTO SoilRecs (JobNo, ClientID, PdkID, ZoneMapID) VALUES (1, 1, 10, 600)",
            "INSERT INTO SoilRecsDet (JobNo, ID, Result) VALUES (1, 1, 6.5)",
            "INSERT INTO LeafTest (Id, LongName) VALUES (2, 'Zinc')",
            "INSERT INTO LeafRecs (JobNo, ClientID, PdkID, ZoneMapID) VALUES (1, 1, 11, 601)",
            "INSERT INTO LeafRecsDet (JobNo, ID, Result) VALUES (1, 2, 31)",
            "INSERT INTO PastureRecs (ClientID, PdkID, TheDate, Tdm, PGR) VALUES (1, 10, 45292, 1800, 35)",
            "INSERT INTO LS_Categories (CatID, Category, DSE) VALUES (1, 'Ewes', 1.5), (2, 'Rams', 0)",
            "INSERT INTO LS_MobsList (MobID, MobCode, [Group], CatID) VALUES (1, 'E1', 'Ewes', 1), "
            "(2, 'R1', 'Rams', 2)",
            "INSERT INTO LS_StkdPdks (MobID, PdkID, InDate, Tally, [Current]) VALUES (1, 10, 45000, 100, -1), "
            "(2, 10, 45001, 10, -1), (1, 11, 44000, 0, 0)",
            // Ewes in the yards, which the livestock paddock views list and the map has no object for: no map query
            // counts them.
            "INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, InDate, Tally, [Current]) VALUES (1, 1, -1, 45002, 7, "
            "-1)",
            "INSERT INTO fpystats (ClientID, FarmID, PdkID, Year, Net) VALUES (1, 1, 10, '2024', 4000)",
            "INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID) VALUES (1, '2024', 'Zeta', 11), "
            "(1, '2024', 'Alpha', 10)",
        };
        for (const char *row : rows)
            Exec(QLatin1String(row));
    }
    void TearDown() override
    {
        // Deleting is harmless when a test made no module, since delete accepts null. The next
        // check requires the destructor to clear the global, which the following test needs
        // because it expects to start without a module.
        delete MapSQLs;
        EXPECT_EQ(MapSQLs, nullptr);
        // The session lets go of its open databases before the alias they were opened through is
        // deleted.
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(QStringLiteral("Mapping"));
        TVekDataFixture::TearDown();
    }
    QString MapFile() const { return Dir() + QStringLiteral("/map.db"); }

    // Each row as "name=value" of the named columns.
    static QStringList Rows(TovQuery &Query, const QStringList &Columns)
    {
        QStringList rows;
        // Starts from the first row whatever the query's position and leaves it at the end, so the
        // same open query can be read again with other columns. A null is shown as "-", which
        // keeps it apart from 0 and from empty text.
        for (Query.First(); !Query.Eof(); Query.Next()) {
            QStringList cells;
            for (const QString &c : Columns) {
                TField *f = Query.FieldByName(c);
                cells << (f->IsNull() ? QStringLiteral("-") : f->AsString());
            }
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }
};

} // namespace

TEST_F(MapTemplates, ClosingBeforeTheModuleExistsDoesNothing)
{
    // Without this check, a module left over from an earlier test would let the call succeed
    // without exercising the null case.
    ASSERT_EQ(MapSQLs, nullptr);
    EXPECT_NO_THROW(dbMapReps::CloseAllMapSQLs());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(MapTemplates, TheModuleAndItsQueries)
{
    MapSQLs = new TMapSQLs();
    // A query added to the module needs this count raised. If it runs locally, it also needs an
    // entry in the table of the next test, which stops at a name it does not know.
    ASSERT_EQ(MapSQLs->Queries().size(), 29);
    for (TovQuery *q : MapSQLs->Queries()) {
        EXPECT_TRUE(q->RequestLive()) << q->Name().toStdString();
        EXPECT_TRUE(q->FilterByID()) << q->Name().toStdString();
        EXPECT_EQ(q->DatabaseName(),
                  q == &MapSQLs->UserMaps ? QStringLiteral("MappingLocal") : QStringLiteral("VekLocal"));
        // Looking the query up by its upper-case name and getting the same object back shows that
        // the lookup ignores case.
        EXPECT_EQ(MapSQLs->QueryByName(q->Name().toUpper()), q);
    }
    TovDatabase *map = MapSQLs->MapDatabase();
    EXPECT_EQ(map->DatabaseName(), QStringLiteral("MappingLocal"));
    EXPECT_EQ(map->AliasName(), QStringLiteral("Mapping"));
    EXPECT_FALSE(map->LoginPrompt());
    EXPECT_FALSE(map->KeepConnection());
    EXPECT_EQ(map->Params().Text().trimmed(), QStringLiteral("USER NAME=Admin"));
    // The server templates are text for the server engine.
    EXPECT_TRUE(MapSQLs->CropsGM_MSSQL.SQLText().contains(QLatin1String("CASE WHEN CropStats.Area IS NULL")));
    // The server templates are compared as text because the next test passes over the server-only
    // queries instead of opening them.
    EXPECT_TRUE(MapSQLs->CmonWeedsPestsZonesShort.SQLText().trimmed().endsWith(QLatin1String("/*OV*/")));
    EXPECT_TRUE(
        MapSQLs->CmonWeedsPestsZonesShort.SQLText().contains(QLatin1String("dbo.Get_CMonObservationsCountForJob")));
}

TEST_F(MapTemplates, EverySourceGivesHitsUnitsAndTheMapObject)
{
    MapSQLs = new TMapSQLs();
    // The type 0 maps go in as 2 and then 1, together with one map of type 1. The later result
    // "1,Base", "2,Mine" therefore shows both that UserMaps sorts its rows and that it leaves the
    // other type out.
    Exec(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (2, 'Mine', 0), (1, 'Base', 0), "
                        "(3, 'Layer', 1)"),
         QStringLiteral("MappingLocal"));
    // Crop yields per cropped area are 60 / 20 = 3 and 25 / 10 = 2.5, while the paddock yield of
    // the first is taken over the paddock's 40 ha and gives 1.5. Its gross margin is the income of
    // 10000 less costs that add up to 1000, over 20 ha, which is 450.
    const QStringList hmu = {QStringLiteral("MapID"), QStringLiteral("Hits"), QStringLiteral("Units")};
    // Source -> expected rows of MapID, Hits, Units (ordered as the source gives them, or sorted).
    const std::map<QString, QStringList> expected = {
        // The crop season has no map object: the seeding record's, then the arable area's, then the paddock's.
        {QStringLiteral("CroppedAreas"), {"120,3,t/ha", "333,2.5,t/ha"}},
        {QStringLiteral("AllCroppedAreas"), {"120,3,t/ha", "333,2.5,t/ha"}},
        {QStringLiteral("CropsGM"), {"110,450,Per Ha", "333,0,Per Ha"}},
        {QStringLiteral("PdkCropYields"), {"110,1.5,t/ha", "200,2.5,t/ha"}},
        {QStringLiteral("Fertilisers"), {"100,80,kg/Ha"}},
        {QStringLiteral("NutrientApplications"), {"100,36.8,Kg/Ha"}},
        {QStringLiteral("Chemicals"), {"150,1.5,L/Ha", "200,2,L/Ha"}},
        {QStringLiteral("Sundries"), {"100,12,ea"}},
        {QStringLiteral("MachineOperations"), {"100,7,Events"}},
        {QStringLiteral("ManualTasks"), {"200,99.5,Total Costs"}},
        {QStringLiteral("Irrigation"), {"100,25,mm."}},
        {QStringLiteral("CropObservations"), {"555,14,Counts"}},
        {QStringLiteral("CropPestsCounts"), {"555,14, Counts"}},
        {QStringLiteral("AvgSoilTestResults"), {"600,6.5,Average"}},
        {QStringLiteral("AvgLeafTestResults"), {"601,31,Average"}},
        {QStringLiteral("AvgFoodOnOffer"), {"-1,1800,Kg/Ha"}},
        {QStringLiteral("AvePGR"), {"-1,35,Kg/Ha/Day"}},
        // 100 ewes at 1.5 and 10 rams counted as 1 on 20 livestock hectares.
        {QStringLiteral("CurrentStockRates"), {"100,8,L.U. / Ha"}},
        {QStringLiteral("CurrentHaRates"), {"100,0.125,Ha / L.U."}},
        {QStringLiteral("StockingRatesAnyDate"), {"100,7.5,L.U. / Ha", "100,0.5,L.U. / Ha"}},
        {QStringLiteral("StockingRatesAnyDate2"), {"100,0.133333333333333,Ha / L.U.", "100,2,Ha / L.U."}},
        {QStringLiteral("HerbicideResistance"), {"100,1,hits", "200,1,hits"}},
        {QStringLiteral("NutrientAudit"), {"100,36.8,kg/ha"}},
        {QStringLiteral("PdkGrossMargins"), {"100,100,Per Ha"}},
        {QStringLiteral("qyManagementGroups"), {"100,1,Management Groups", "200,1,Management Groups"}},
    };
    for (TovQuery *q : MapSQLs->Queries()) {
        const QString name = q->Name();
        // Left out before Open, since these queries are written for the server engine and the
        // local one is not asked to run them.
        if (TMapSQLs::ServerOnlyQueries().contains(name))
            continue;
        q->Open();
        ASSERT_TRUE(q->Active()) << name.toStdString();
        if (name == QLatin1String("MobWhereabouts")) {
            // Both mobs currently stand in paddock 10, whose map object is 100. The ewes' finished
            // stay in paddock 11, marked as not current, must not add a third row.
            QStringList rows = Rows(*q, {"MapID", "MobCode", "Group", "MobID"});
            rows.sort();
            EXPECT_EQ(rows, QStringList({"100,E1,Ewes,1", "100,R1,Rams,2"}));
            // The two current stays began on days 45000 and 45001, which add up to 90001. A row
            // from the finished stay or from the yards would change the total, so this checks the
            // dates and the choice of rows together.
            double days = 0;
            for (q->First(); !q->Eof(); q->Next())
                days += q->FieldByName(QStringLiteral("InDate"))->AsFloat();
            EXPECT_EQ(days, 90001.0);
            continue;
        }
        if (name == QLatin1String("UserMaps")) {
            EXPECT_EQ(Rows(*q, {"MapID", "MapName"}), QStringList({"1,Base", "2,Mine"}));
            continue;
        }
        // Some further sums: 80 kg of urea with 46 percent nutrient give 36.8, and a net of 4000
        // over the paddock's 40 ha gives 100. The chemical record with object 150 keeps it, while
        // the one without takes its paddock's 200.
        const auto found = expected.find(name);
        ASSERT_NE(found, expected.end()) << name.toStdString();
        // The any-date stock rates come per mob: 100 x 1.5 / 20 = 7.5 for the ewes and 10 x 1 / 20
        // = 0.5 for the rams. The hectare forms turn these round: 20 / 160 = 0.125 for both mobs
        // together, 20 / 150 for the ewes and 20 / 10 = 2 for the rams.
        QStringList rows = Rows(*q, hmu);
        // For the management groups the order is part of the check: "Zeta" was inserted first, yet
        // "Alpha" must lead. The other results are sorted on both sides, so their row order does
        // not matter here.
        if (name != QLatin1String("qyManagementGroups"))
            rows.sort();
        QStringList want = found->second;
        if (name != QLatin1String("qyManagementGroups"))
            want.sort();
        EXPECT_EQ(rows, want) << name.toStdString();
    }
    // The variety's styles come with the cropped areas, the groups' own columns with the groups.
    EXPECT_EQ(Rows(MapSQLs->CroppedAreas, {"stFillColor", "stFontName", "PABRID"}).first(),
              QStringLiteral("255,Arial,0"));
    // Reads the query again after the loop has run it to its end, which works because Rows goes
    // back to the first row.
    EXPECT_EQ(Rows(MapSQLs->qyManagementGroups, {"GroupName"}), QStringList({"Alpha", "Zeta"}));
    EXPECT_EQ(Rows(MapSQLs->StockingRatesAnyDate, {"Year"}).first(), QStringLiteral("9999"));
    // The pasture record was inserted with a date but no year, so the 2024 has to be worked out
    // from TheDate.
    EXPECT_EQ(Rows(MapSQLs->AvgFoodOnOffer, {"Year"}).first(), QStringLiteral("2024"));

    dbMapReps::CloseAllMapSQLs();
    // Closing leaves the query objects in place and just makes them inactive. The server-only ones
    // were not opened and satisfy the same check.
    for (TovQuery *q : MapSQLs->Queries())
        EXPECT_FALSE(q->Active()) << q->Name().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty());
}
