// The stored views the paddock screens and reports read (zones, row details, sown varieties, recommendations) and
// the harvest-monitoring selection of the record queries module, on the cropping client.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/dbRecs.h"

namespace CF = CroppingFixture;

namespace {

// The SQL texts below write 501 out as a number, so a change here must be carried into them, or
// the header made from the constant loses its records.
constexpr int ChemRecommendation = 501, JobChemRecommendation = 30;

// The tests add rows to the cropping client's data, read them back through a stored view or a
// module's query and compare the result as text. CF::Build runs for each test, so the literal IDs
// in the statements (client 1, paddocks 10, 11 and 13, job 3) must stay in step with that fixture.
class StoredViews : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
    }
    void TearDown() override
    {
        // The module is the one the harvest test obtains from GetRecs. It goes before the base
        // tears down the data its queries read; deleting a null pointer does nothing.
        delete Recs;
        TVekDataFixture::TearDown();
    }
    // Every row of a query as "col=value" texts joined by "; ", one string per row.
    static QStringList Rows(const QString &SQL, const QStringList &Columns)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row;
            for (const QString &column : Columns) {
                TField *field = q->FindField(column);
                // FindField gives a null pointer for a column the view does not have. That becomes
                // a text of its own, which fails the comparison with the whole row shown instead
                // of crashing, and a database NULL stays distinct from an empty string.
                row << (field ? (field->IsNull() ? QStringLiteral("<null>") : field->AsString()) : QStringLiteral("<missing>"));
            }
            rows << row.join(QStringLiteral("; "));
        }
        return rows;
    }
    // A chemical recommendation on Top (wheat A and barley B, one item) and Creek, with its spray details and notes.
    void AddChemicalRecommendation()
    {
        // The header that the chemical records refer to by PABRID 501. Its name, 00002 - 00001,
        // and its end date, 15 July, come back from the views as PABRName and EndDate.
        PABR::InsertPABRRecord(CF::ClientID, ChemRecommendation, QStringLiteral("00002 - 00001"), 1,
                               SysUtils::EncodeDate(2024, 7, 1), SysUtils::EncodeDate(2024, 7, 15), 1, 0, 2024, true);
        // One job with one item on three crops: Top wheat 20, Top barley 10, Creek 40. The paddock
        // view adds Top up to 30, the crop view keeps the three apart.
        ExecValues(QStringLiteral(
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, Applied, ConID, Rate, "
            "SprayID, PcWater) VALUES (1, 30, 10, '2024', 'A', 20, #7/1/2024#, 501, 0, 100, 1.5, 900, 0.75), "
            "(1, 30, 10, '2024', 'B', 10, #7/1/2024#, 501, 0, 100, 1.5, 900, 0.75), "
            "(1, 30, 11, '2024', 'A', 40, #7/1/2024#, 501, 0, 100, 1.5, 900, 0.75)"));
        ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, ClientID, Nozzle) VALUES (4, 1, 'AIXR 110-02')"));
        ExecValues(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (8, 'Tillering')"));
        // SprayID 900 links the records to this row, and its NozzleID 4 and GrowthID 8 lead on to
        // the nozzle and stage names inserted above. The notes hang on the job number instead.
        ExecValues(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, GroundSpd, GrowthID, BandPc, "
                                  "ConfigPc, NozzleID, Pressure) VALUES (1, 900, 80, 16, 8, 50, 100, 4, 3)"));
        ExecValues(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 30, 'Before the rain')"));
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit) VALUES (990, 'L')"));
        // The unit is set on the product, not on the record; the view needs this link to show L
        // beside the rate of 1.5.
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 990 WHERE ConID = 100"));
    }
};

TEST_F(StoredViews, ZonesAndRowDetailsCarryTheirPaddockAndPlanting)
{
    ExecValues(QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, LayerName, Area, UserArea, "
                              "MapID, ObjectID) VALUES (1, 1, 10, 'Low', 'EM survey', 30.5, 30, 41, 410), "
                              "(2, 1, 10, 'High', 'EM survey', 59.5, NULL, 42, 420)"));
    // SeedArea is 90 in both rows, the paddock's figure and not the zone's own 59.5 or 30.5. High
    // comes first because of the name order, although its zone ID is 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM PaddockZones ORDER BY PdkZoneName"),
                   {"ClientID", "Farm", "FarmID", "Pdk", "PdkID", "PdkZoneName", "LayerName", "Area", "MapID",
                    "PdkZoneID", "ObjectID", "AArea", "UserArea", "SeedArea"}),
              QStringList({"1; North; 1; Top; 10; High; EM survey; 59.5; 42; 2; 420; 90; <null>; 90",
                           "1; North; 1; Top; 10; Low; EM survey; 30.5; 41; 1; 410; 90; 30; 90"}));

    Exec(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3, PlantsPerMetre = 1.5"));
    ExecValues(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber, "
                              "NumberOfRows) VALUES (1, 1, 71, 1, 2), (1, 1, 72, 2, 1)"));
    // Row 3 has InUse 0 and is still expected: the view does not filter on it, so a reader that
    // wants only rows in use must do so itself.
    ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, "
                              "VineSpace, RowLength, InUse) VALUES (1, 1, 71, 1, '01', 100, 150, -1), "
                              "(1, 1, 71, 2, '02', 90, 135, -1), (1, 1, 72, 3, '03', 80, 120, 0)"));
    // A row of a planting that is not there any more is not a planted row.
    ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, VineSpace) "
                              "VALUES (1, 99, 71, 1, 5)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM PerennialRowSectionDetails ORDER BY RowID"),
                   {"ClientID", "FarmID", "PdkID", "PerennialID", "SectionID", "RowID", "VineSpace", "RowSpacing",
                    "PlantsPerMetre", "SectionNumber", "RowNumber", "RowLength", "PerennialArea", "AArea"}),
              QStringList({"1; 2; 13; 1; 71; 1; 100; 3; 1.5; 1; 01; 150; 15; 18",
                           "1; 2; 13; 1; 71; 2; 90; 3; 1.5; 1; 02; 135; 15; 18",
                           "1; 2; 13; 1; 72; 3; 80; 3; 1.5; 2; 03; 120; 15; 18"}));
    // The row selection's reader: rows of the filtered areas of one user.
    ExecValues(QStringLiteral("INSERT INTO Filter_Areas (UserID, ClientID, PdkID, FarmID, PerennialID) VALUES (3, 1, 13, 2, 1)"));
    // All three rows count, since the one filter entry matches them by client, farm, paddock and
    // planting together. DISTINCT keeps a row from counting again when several filter entries
    // match it.
    EXPECT_EQ(Scalar(QStringLiteral(
                  "SELECT Count(*) FROM (SELECT DISTINCT PerennialRowSectionDetails.RowID FROM PerennialRowSectionDetails "
                  "INNER JOIN Filter_Areas ON (PerennialRowSectionDetails.ClientID = Filter_Areas.ClientID) AND "
                  "(PerennialRowSectionDetails.FarmID = Filter_Areas.FarmID) AND (PerennialRowSectionDetails.PdkID = "
                  "Filter_Areas.PdkID) AND (PerennialRowSectionDetails.PerennialID = Filter_Areas.PerennialID) WHERE "
                  "(Filter_Areas.UserID = 3) AND (Filter_Areas.ClientID = 1))")),
              QStringLiteral("3"));
}

TEST_F(StoredViews, SownVarietiesOfADayByKind)
{
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (52, 5, 'Scepter')"));
    // Gives the recorded sowing, job 3, its variety: 51 is the Mace expected below.
    Exec(QStringLiteral("UPDATE CropRecs SET VarietyId = 51 WHERE JobNo = 3"));
    // The same day: a planned sowing of another variety, and a sowing without a variety (not listed).
    ExecValues(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CropId, "
                              "VarietyId) VALUES (1, 40, 11, '2024', 'A', #5/6/2024#, -1, 5, 52), "
                              "(1, 41, 11, '2024', 'A', #5/6/2024#, 0, 5, NULL), "
                              "(1, 42, 11, '2024', 'A', #5/7/2024#, 0, 5, 52)"));
    // PABRType tells the kinds apart: here 0 is the recorded sowing and 2 the planned one with
    // PABRID -1. Date literals are month first, so #5/6/2024# is 6 May; without the date condition
    // job 42, of 7 May, would add Scepter to kind 0. An empty condition gives both kinds.
    const struct {
        QString kinds;
        QStringList varieties;
    } cases[] = {
        {QStringLiteral(" AND (PABRType = 0)"), {"Mace"}},
        {QStringLiteral(" AND (PABRType = 2)"), {"Scepter"}},
        {QStringLiteral(" AND ((PABRType = 0) OR (PABRType = 2))"), {"Mace", "Scepter"}},
        {QStringLiteral(" AND (PABRType = 1)"), {}},
        {QString(), {"Mace", "Scepter"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT Variety FROM PadViewCropVarieties WHERE (TheDate = #5/6/2024#)") +
                           c.kinds + QStringLiteral(" ORDER BY Variety"),
                       {"Variety"}),
                  c.varieties)
            << c.kinds.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT JobNo & '/' & PdkID & '/' & [Year] & '/' & VarietyID FROM PadViewCropVarieties "
                                    "WHERE JobNo = 3")),
              QStringLiteral("3/10/2024/51"));
}

TEST_F(StoredViews, ChemicalRecommendationsOneRowPerItemAndPaddock)
{
    AddChemicalRecommendation();
    // The reader's own statement with the day's condition added.
    QString sql = QStringLiteral("Select * from ChemicalRecommendations order by farm, jobno");
    // The condition has to go in front of the ORDER BY, which remains the end of the statement.
    // That is what lets the next lines append another sort column by plain text addition.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("TheDate=") + dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 1), false));
    // Top's wheat and barley, 20 and 10, form one row with area 30. Sorting by paddock as well
    // fixes the order, as farm and job are the same in both rows.
    EXPECT_EQ(Rows(sql + QStringLiteral(", Pdk"),
                   {"Farm", "TheDate", "JobNo", "Pdk", "Label1", "Item", "Rate", "Unit", "WaterRate", "PCWater",
                    "Nozzle", "PABRName", "GroundSpd", "BandPC", "ConfigPC", "Notes", "Area"}),
              QStringList({"North; 1/07/2024; 30; Creek; Chemical Application; Glyphosate; 1.5; L; 80; "
                           "0.75; AIXR 110-02; 00002 - 00001; 16; 50; 100; Before the rain; 40",
                           "North; 1/07/2024; 30; Top; Chemical Application; Glyphosate; 1.5; L; 80; "
                           "0.75; AIXR 110-02; 00002 - 00001; 16; 50; 100; Before the rain; 30"}));
    // Valid until: the recommendation header's end date. Actual, plan and budget spraying is not a recommendation.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemicalRecommendations WHERE EndDate = #7/15/2024#")),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemicalRecommendations WHERE JobNo <> 30")), QStringLiteral("0"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(StoredViews, AllRecommendationsWithCropsOneRowPerRecord)
{
    AddChemicalRecommendation();
    QString sql = QStringLiteral("Select * from AllRecommendationsWithCrops3 Order by JobNo, Pdk");
    dbUtil::InsertSQLWhere(sql, QStringLiteral("TheDate=") + dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 1), false));
    // CropCode is the third sort key, as job and paddock do not separate Top's wheat (20) from its
    // barley (10). Here each keeps its own area, and barley is listed although it has no variety.
    EXPECT_EQ(Rows(sql + QStringLiteral(", CropCode"),
                   {"JobNo", "Pdk", "Farm", "CropName", "Variety", "Year", "JobArea", "TableName", "Label1", "Item",
                    "Rate", "WaterRate", "Nozzle", "Pressure", "GrowthStage", "PABRName", "HasRecheckDate", "Applied"}),
              QStringList({"30; Creek; North; Wheat; Mace; 2024; 40; ChemRecs; Chemical Application; Glyphosate; 1.5; 80; "
                           "AIXR 110-02; 3; Tillering; 00002 - 00001; True; False",
                           "30; Top; North; Wheat; Mace; 2024; 20; ChemRecs; Chemical Application; Glyphosate; 1.5; 80; "
                           "AIXR 110-02; 3; Tillering; 00002 - 00001; True; False",
                           "30; Top; North; Barley; <null>; 2024; 10; ChemRecs; Chemical Application; Glyphosate; 1.5; 80; "
                           "AIXR 110-02; 3; Tillering; 00002 - 00001; True; False"}));
    // Every record kind of a recommendation job, and nothing of the actuals, plans or budgets.
    ExecValues(QStringLiteral("INSERT INTO ManuRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                              "MethodID, Hours) VALUES (1, 21, 10, '2024', 'A', 5, #5/6/2024#, 500, 1, 4)"));
    // For a manual task the Rate column carries the hours, 4, not the area of 5. The fertiliser
    // row of job 21 comes from the cropping client itself.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TableName, Label1, Rate FROM AllRecommendationsWithCrops3 WHERE JobNo = 21 "
                                  "ORDER BY TableName"),
                   {"TableName", "Label1", "Rate"}),
              QStringList({"FertRecs; Fertiliser Application; 80", "ManuRecs; Manual Task; 4"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM AllRecommendationsWithCrops3 WHERE PABRID <> 500 AND PABRID <> 501")),
              QStringLiteral("0"));
}

TEST_F(StoredViews, HarvestMonitoringItemsOfACropForEveryClient)
{
    ExecValues(QStringLiteral("INSERT INTO harvmonmaster (harvmonid, Item) VALUES (1, 'Moisture'), (2, 'Protein'), "
                              "(3, 'Screenings')"));
    // The second entry belongs to client 2 and is still expected for wheat, so the query must not
    // be narrowed to one client; FilterByID being false below fits this.
    ExecValues(QStringLiteral("INSERT INTO HarvMonSel (ClientID, CropID, HarvMonId, URI) VALUES (1, 5, 2, 'U1'), "
                              "(2, 5, 1, 'U2'), (1, 6, 3, 'U3')"));
    TRecs *recs = dbRecs::GetRecs();
    TovQuery *items = recs->Query(QStringLiteral("HarvMonSel"));
    ASSERT_TRUE(items);
    EXPECT_FALSE(items->FilterByID());
    EXPECT_EQ(recs->Tag(QStringLiteral("HarvMonSel")), 0);
    const struct {
        int crop;
        QStringList items;
    } cases[] = {{CF::CropWheat, {"1; Moisture; U2", "2; Protein; U1"}}, {CF::CropBarley, {"3; Screenings; U3"}},
                 {CF::CropShiraz, {}}};
    for (const auto &c : cases) {
        // An open query keeps the rows of the previous crop, so it is closed, given the new
        // parameter and opened again. Shiraz has no entries and yields an empty list, not an
        // error.
        items->Close();
        items->ParamByName(QStringLiteral("CropID")).SetAsInteger(c.crop);
        items->Open();
        QStringList rows;
        for (items->First(); !items->Eof(); items->Next())
            rows << QStringLiteral("%1; %2; %3")
                        .arg(items->FieldByName(QStringLiteral("HarvMonId"))->AsString(),
                             items->FieldByName(QStringLiteral("Item"))->AsString(),
                             items->FieldByName(QStringLiteral("URI"))->AsString());
        EXPECT_EQ(rows, c.items) << c.crop;
    }
    // Closing the record datasets closes it too; only-summary leaves it open.
    dbRecs::CloseRecsDatasets(true);
    // Relies on the loop having left the query open after its last crop, even though that crop has
    // no rows.
    EXPECT_TRUE(items->Active());
    dbRecs::CloseRecsDatasets(false);
    // The query is closed but not freed, so the pointer obtained from Query is still usable here.
    EXPECT_FALSE(items->Active());
}

} // namespace
