// The cropping steps of the client data updates: perennial crops and rows, row records, the general overheads
// farm, spray, seed and fodder records, map links and the client ID stamp.

#include "tests/vek/clients/ClientDataFixture.h"

#include "vek/db/BulkTables.h"

namespace {

// Seeds small sets of rows with SQL, runs one or more update steps by name through RunStep, and
// compares what the tables then hold with expected rows written as text by Rows. Most seeds set a
// row the step must change beside near misses that differ in one respect, so a test shows both the
// effect of a rule and its limit. Where a test runs several steps in a row, the later ones work on
// what the earlier ones left. The user map test goes through InitialiseClientData instead, because
// it is about what repeated whole runs do. Client 3 is the current client throughout.
class ClientDataCropping : public TClientDataFixture {};

// Row sections and row details point at their crop through PerennialID, which holds the crop's
// AutoRecID. The rebuild therefore has to bring 501 and 502 through unchanged, or the surviving
// children would lose their crop.
TEST_F(ClientDataCropping, PerennialKeyIsRebuiltKeepingTheIDsAndOrphanRowsGo)
{
    ExecAll(QStringLiteral(
        "INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, CropID, VarietyID, PlantsPerMetre) VALUES "
        "(3, 10, 501, 1, 2, 0.5), (3, 11, 502, 1, 3, 0)"));
    ExecAll(
        QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, VineFirstRow, VineLastRow) "
                       "VALUES (3, 501, 1, 100, 80), (3, 999, 2, 10, 10)"));
    // One row of each kind: row 1 has both its crop and its section, row 2 has crop 501 but names
    // section 3, which that crop lacks, and row 3 names crop 999, which does not exist. Having the
    // crop alone is not enough to stay.
    ExecAll(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, VineSpace) VALUES "
                           "(3, 501, 1, 1, 90), (3, 501, 3, 2, 90), (3, 999, 2, 3, 10)"));
    RunStep(QStringLiteral("UpdatePerennials1"));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ClientID, PdkID, AutoRecID, CropID, VarietyID, PlantsPerMetre FROM PerennialCrops "
                            "ORDER BY AutoRecID")),
        (QStringList{"3|10|501|1|2|0.5", "3|11|502|1|3|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SectionID FROM PerennialRowSections")), QStringList{"1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT RowID FROM PerennialRowDetail")), QStringList{"1"});
    // The rebuilt key refuses a second crop row with the same key.
    EXPECT_THROW(
        Exec(QStringLiteral("INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, CropID, VarietyID) VALUES "
                            "(3, 10, 501, 1, 2)")),
        std::exception);

    // Lengths are the stored vine figures times the crop's PlantsPerMetre of 0.5: 100 gives 50 and
    // 80 gives 40 for the section, and 90 gives 45 for the row. The factor is found through the
    // crop, so this runs after the orphans have gone.
    RunStep(QStringLiteral("UpdatePerennialRowLengths1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LengthFirstRow, LengthLastRow FROM PerennialRowSections")),
              QStringList{"50|40"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT RowLength FROM PerennialRowDetail")), QStringList{"45"});
}

// Shows that the rebuild is all or nothing: when the new key cannot take the rows, the step
// raises, both crops are still there and no transaction stays open to swallow later work.
TEST_F(ClientDataCropping, AFailingRebuildLeavesTheCropsAsTheyWere)
{
    // Two crops that differ only in what the new key leaves out cannot both keep their rows under it.
    ExecAll(QStringLiteral("INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, CropID, VarietyID, URI) VALUES "
                           "(3, 10, 501, 1, 2, 'a')"));
    // The key has to go before the second insert, since it would refuse a row that repeats 3, 10,
    // 501, 1, 2. The URI, 'a' against 'b', is then the one thing that tells the two crops apart.
    Exec(QStringLiteral("DROP INDEX pk_PerennialCrops ON PerennialCrops"));
    ExecAll(QStringLiteral("INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, CropID, VarietyID, URI) VALUES "
                           "(3, 10, 501, 1, 2, 'b')"));
    EXPECT_ANY_THROW(RunStep(QStringLiteral("UpdatePerennials1")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AutoRecID, URI FROM PerennialCrops ORDER BY URI")),
              (QStringList{"501|a", "501|b"}));
    // An exception that left the transaction open would pass the row check above, because the same
    // connection still sees its own state. This line catches that case.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

// A row record is worth keeping when it picks out part of a block. The records are weighed per
// job, and for labour per worker, against the number of rows the block has in PerennialRowDetail.
TEST_F(ClientDataCropping, RowRecordsCoveringAWholeBlockGo)
{
    ExecAll(QStringLiteral(
        "INSERT INTO PerennialCrops (ClientID, PdkID, AutoRecID, CropID, VarietyID) VALUES (3, 10, 501, 1, 2)"));
    for (int row = 1; row <= 10; ++row)
        ExecAll(QStringLiteral(
                    "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID) VALUES (3, 501, 1, %1)")
                    .arg(row));
    // Job 1 names 10 of the block's 10 rows, which says no more than the block itself, so its
    // records go. Job 2 below names 4 of 10 and keeps all four.
    for (int row = 1; row <= 10; ++row)
        ExecAll(QStringLiteral(
                    "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, RowID) VALUES (3, 1, 10, 501, %1)")
                    .arg(row));
    for (int row = 1; row <= 4; ++row)
        ExecAll(QStringLiteral(
                    "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, RowID) VALUES (3, 2, 10, 501, %1)")
                    .arg(row));
    // A block without rows: its row records say nothing.
    ExecAll(QStringLiteral(
        "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, RowID) VALUES (3, 3, 10, 777, 1)"));
    // Rows 1 to 5 go to worker 1 and rows 6 to 10 to worker 2. Counted by job they would cover the
    // block and be deleted; counted by worker each has 5 of 10, so all ten records stay.
    for (int row = 1; row <= 10; ++row)
        ExecAll(QStringLiteral(
                    "INSERT INTO LabrRowRecs (ClientID, JobNo, PdkID, PerennialID, WorkRecsKey, LabrID, RowID) VALUES "
                    "(3, 1, 10, 501, 7, %1, %2)")
                    .arg(row <= 5 ? 1 : 2)
                    .arg(row));
    RunStep(QStringLiteral("FixJobAndLabourRowRecs1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, COUNT(*) FROM JobRowRecs GROUP BY JobNo")), QStringList{"2|4"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT LabrID, COUNT(*) FROM LabrRowRecs GROUP BY LabrID")),
              (QStringList{"1|5", "2|5"}))
        << "each worker covers half the block";

    ExecAll(QStringLiteral("INSERT INTO Filter_Areas (PdkID) VALUES (1), (2)"));
    RunStep(QStringLiteral("FixFilter_AreasRecs1"));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT PdkID FROM Filter_Areas")).isEmpty());
}

// Covers both ways to the fixed farm: taking over a row that already has FarmID -20, and making
// one where there is none.
TEST_F(ClientDataCropping, GeneralOverheadsFarmIsOneFixedRowThatKeepsItsIdentity)
{
    ExecAll(QStringLiteral(
        "INSERT INTO Farms (ClientID, FarmID, Farm, UserPick, URI) VALUES (3, -20, 'Overheads', -1, 'u-20'), "
        "(3, 1, 'Home', -1, 'u1')"));
    // The second call in a row must neither add another row nor alter the first. The row keeps its
    // URI 'u-20', while its name, UserPick and both GUIDs are set to the fixed values; farm 1
    // keeps its null fields as proof that the update is limited to -20.
    RunStep(QStringLiteral("AddGeneralOverheadsFarm1"));
    RunStep(QStringLiteral("AddGeneralOverheadsFarm1"));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ClientID, FarmID, Farm, UserPick, ImportedViaDQ, LSLoggedOutToQB, URI, RemoteGUID, "
                            "ServerGUID FROM Farms ORDER BY FarmID")),
        (QStringList{"3|-20|General Overheads|0|0|0|u-20|4C3A33A5-6D2B-4D8B-9120-B86B7375360F|"
                     "4C3A33A5-6D2B-4D8B-9120-B86B7375360F",
                     "3|1|Home|-1|<null>|<null>|u1|<null>|<null>"}));
    // With the table empty there is no URI to keep, so the new row has to be given one of its own.
    Exec(QStringLiteral("DELETE FROM Farms"));
    RunStep(QStringLiteral("AddGeneralOverheadsFarm1"));
    EXPECT_NE(Scalar(QStringLiteral("SELECT URI FROM Farms WHERE FarmID = -20")), QStringLiteral("<null>"));
}

// Two separate groups of seeds: spray details and targets checked against their chemical records
// first, then seed details copied into the crop records.
TEST_F(ClientDataCropping, SprayTargetAndSeedRecords)
{
    ExecAll(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, SprayID, ChemRecsKey) VALUES (3, 1, 11, 101), "
                           "(3, 2, 12, 102)"));
    // Spray 11 has no client and spray 12 the wrong one; both take client 3 from the ChemRecs row
    // with the same SprayID. Spray 13 has no such row and is deleted, although its client is
    // right.
    ExecAll(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, SprayerMethodID) VALUES (NULL, 11, 7), "
                           "(9, 12, 8), (3, 13, 7)"));
    ExecAll(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, MethodID) VALUES (3, 1, 7), (3, 2, 9)"));
    // The match needs client and key together: 555 is unknown, and 102 exists but belongs to
    // client 3, not 4, so both go.
    ExecAll(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey) VALUES (3, 101), (3, 555), (4, 102)"));
    RunStep(QStringLiteral("FixChemSprayRecords1"));
    RunStep(QStringLiteral("FixChemSprayRecords2"));
    RunStep(QStringLiteral("UpdateChemRecsTgtRemoveOrphanRecords1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, SprayID, SprayerMethodID FROM ChemRecsSpray ORDER BY SprayID")),
              (QStringList{"3|11|7", "3|12|<null>"}))
        << "the sprayer method of job 2 is not among its machinery records";
    EXPECT_EQ(Rows(QStringLiteral("SELECT ChemRecsKey FROM ChemRecsTgt")), QStringList{"101"});

    ExecAll(QStringLiteral("INSERT INTO PABR (PABRID, PABRType) VALUES (0, 0), (30, 3), (20, 2)"));
    ExecAll(
        QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, SeedEstablishmentRate, SeedWeight, "
                       "SeedWeightScale, Germination, SeedFieldLossPerc, SeedGraded, SeedInoculation, SoilMoisture) "
                       "VALUES (3, 10, '2020', 'A', 80, 40.5, NULL, 95, 5, -1, 0, 12)"));
    // The plan's figures differ from those in CropStats and carry BudgetID 30, so the result shows
    // which table a crop record was filled from.
    ExecAll(QStringLiteral(
        "INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], CropCode, BudgetID, SeedEstablishmentRate, "
        "SeedWeightScale, SeedGraded) VALUES (3, 10, '2021', 'A', 30, 60, 1000, 0)"));
    // Job 1 has PABRID 0 and reads CropStats; job 2 points at 30, a PABR row of type 3, and reads
    // CropStats_Budget. Job 3 points at a row of type 2 and job 4 is not the main crop, so neither
    // is filled.
    ExecAll(QStringLiteral(
        "INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, MainCrop) VALUES "
        "(3, 1, 10, '2020', 'A', 0, -1), (3, 2, 10, '2021', 'A', 30, -1), (3, 3, 10, '2020', 'A', 20, -1), "
        "(3, 4, 10, '2020', 'A', 0, 0)"));
    RunStep(QStringLiteral("FixCropRecsSeedDetails1"));
    // Two values change on the way for job 1: the missing SeedWeightScale becomes 1, and
    // SeedGraded turns from -1 into 1. Job 2 keeps its own scale of 1000, and fields its source
    // leaves null stay null.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT JobNo, SeedEstablishmentRate, SeedWeight, SeedWeightScale, Germination, "
                  "SeedFieldLossPerc, SeedGraded, SeedInoculation, SoilMoisture FROM CropRecs ORDER BY JobNo")),
              (QStringList{"1|80|40.5|1|95|5|1|0|12", "2|60|<null>|1000|<null>|<null>|0|<null>|<null>",
                           "3|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
}

TEST_F(ClientDataCropping, WaterSourcesPlanRecheckFlagsAndActiveCropStatistics)
{
    // Null and 0 both count as no report unit and take the pump's UnitID, 5 and 6. Pump 3 has
    // chosen 8, which must survive even though its UnitID is 7.
    ExecAll(QStringLiteral(
        "INSERT INTO PumpList (PumpID, UnitID, ReportUnitID) VALUES (1, 5, NULL), (2, 6, 0), (3, 7, 8)"));
    RunStep(QStringLiteral("DefaultWaterSourceReportUnitID1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ReportUnitID FROM PumpList ORDER BY PumpID")), (QStringList{"5", "6", "8"}));

    // The first two rows have the same type and end one day apart, which pins the limit exactly:
    // the earlier is flagged, the later is not. The third ends long before but has type 2, so the
    // date alone does not decide.
    ExecAll(
        QStringLiteral("INSERT INTO PABR (PABRID, PABRType, EndDate, HasRecheckDate) VALUES (1, 1, #11/16/2010#, 0), "
                       "(2, 1, #11/17/2010#, 0), (3, 2, #1/1/2000#, 0)"));
    RunStep(QStringLiteral("UpdatePABRHasRecheckDateFlag"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT HasRecheckDate FROM PABR ORDER BY PABRID")), (QStringList{"-1", "0", "0"}));

    ExecAll(QStringLiteral("INSERT INTO CropStats (PdkID, IsActive) VALUES (1, 0), (2, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO CropStats_Budget (PdkID, IsActive) VALUES (1, 0)"));
    RunStep(QStringLiteral("AddNewCropStatsIsActiveField"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsActive FROM CropStats UNION ALL SELECT IsActive FROM CropStats_Budget")),
              (QStringList{"-1", "-1", "-1"}));
}

// A fodder harvest moves to crop code '#' when its crop was neither sown nor perennial. The crop's
// statistics are then deleted, and the other records of that crop follow to '#', so nothing is
// left pointing at a crop that is gone.
TEST_F(ClientDataCropping, FodderHarvestsOnCropsWithoutSowingMoveToThePaddock)
{
    ExecAll(QStringLiteral("INSERT INTO PABR (PABRID, PABRType) VALUES (30, 3), (20, 2)"));
    // Jobs 1 and 5 are the two that move. Each of the others fails one condition: job 2 was sown,
    // job 3 is perennial, job 4 belongs to a PABR row of type 2, and job 6 has HarvType 'G'
    // although it shares its paddock and crop with job 1.
    ExecAll(QStringLiteral(
        "INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, TheDate, Area, HarvType) VALUES "
        "(3, 1, 10, '2020', 'A', 0, 45000, 12, 'F'), (3, 2, 11, '2020', 'A', 0, 45001, 5, 'F'), "
        "(3, 3, 12, '2020', 'A', 0, 45002, 5, 'F'), (3, 4, 13, '2020', 'A', 20, 45003, 5, 'F'), "
        "(3, 5, 14, '2021', 'B', 30, 45004, 7, 'F'), (3, 6, 10, '2020', 'A', 0, 45005, 12, 'G')"));
    // Paddock 11 was sown; paddock 12 holds a perennial crop.
    ExecAll(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, MainCrop) VALUES "
                           "(3, 20, 11, '2020', 'A', 0, -1)"));
    ExecAll(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, PerennialID) VALUES "
                           "(3, 10, '2020', 'A', NULL), (3, 11, '2020', 'A', NULL), (3, 12, '2020', 'A', 501)"));
    // PerennialID 0 has to count like null, as no perennial crop; otherwise job 5 would stay where
    // it is.
    ExecAll(
        QStringLiteral("INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], CropCode, BudgetID, PerennialID) VALUES "
                       "(3, 14, '2021', 'B', 30, 0)"));
    ExecAll(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID) VALUES "
                           "(3, 30, 10, '2020', 'A', 0), (3, 31, 11, '2020', 'A', 0), (3, 32, 14, '2021', 'B', 30)"));
    ExecAll(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID) VALUES "
                           "(3, 33, 10, '2020', 'A', 0)"));
    // The hook below keeps a reference to this local list. That is sound because TearDown puts
    // back the recalculation saved in SetUp, so the hook does not outlive the test's use of it.
    QList<ClientDataServices::TCostsAndDiaryValidateItem> processed;
    Registry::Entry<ClientDataServices::TCostsAndDiaryRecalculation>().Process = [&](const auto &Items) {
        processed = Items;
    };
    RunStep(QStringLiteral("RemoveFodderCrops1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, CropCode FROM HarvRecsOther ORDER BY JobNo")),
              (QStringList{"1|#", "2|A", "3|A", "4|A", "5|#", "6|A"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PdkID FROM CropStats ORDER BY PdkID")), (QStringList{"11", "12"}));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT PdkID FROM CropStats_Budget")).isEmpty());
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT JobNo, CropCode FROM ChemRecs UNION ALL SELECT JobNo, CropCode FROM FertRecs")),
        (QStringList{"30|#", "31|A", "32|#", "33|#"}));
    // One item for each harvest moved, carrying the new crop code '#' and not the old 'A', since
    // the recalculation works on the records as they are after the move.
    ASSERT_EQ(processed.size(), 2);
    EXPECT_EQ(processed[0].PdkID, 10);
    EXPECT_EQ(processed[0].RecsID, 8);
    EXPECT_EQ(processed[0].CropCode, QStringLiteral("#"));
    EXPECT_EQ(processed[0].Area, 12);
    EXPECT_EQ(processed[1].PdkID, 14);

    // Nothing is left to move: a second run deletes no statistics of the paddock as a whole.
    ExecAll(QStringLiteral(
        "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, PerennialID) VALUES (3, 10, '2020', '#', NULL)"));
    // Job 1 is still a fodder harvest without a sowing, and its code '#' now matches the
    // statistics row just added. If '#' were treated as one more crop to remove, that row would be
    // deleted here.
    RunStep(QStringLiteral("RemoveFodderCrops1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PdkID, CropCode FROM CropStats ORDER BY PdkID")),
              (QStringList{"10|#", "11|A", "12|A"}));
}

// The clearing step compares map IDs with the links that exist, so it runs while all the links are
// still there, in the order the full list has as well.
TEST_F(ClientDataCropping, MapLinksLegacyIDsAndDuplicates)
{
    // Client 3's three links agree in everything but DataLinkID, and that field does not make a
    // link distinct: 101, the highest, is the one kept. Client 4's link has the same contents but
    // another client, so it is no duplicate.
    ExecAll(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES "
                           "(3, 100, 1, 'A', 5, '2020'), (3, 100, 1, 'A', 5, '2020'), (3, 101, 1, 'A', 5, '2020'), "
                           "(4, 100, 1, 'A', 5, '2020')"));
    ExecAll(QStringLiteral("INSERT INTO ChemRecs (JobNo, MapId) VALUES (1, 100), (2, 999), (3, NULL)"));
    ExecAll(QStringLiteral("INSERT INTO CropStats (PdkID, MapID) VALUES (1, 101), (2, 7)"));
    RunStep(QStringLiteral("UpdateClearLegacyMapIDs1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, MapId FROM ChemRecs ORDER BY JobNo")),
              (QStringList{"1|100", "2|<null>", "3|<null>"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PdkID, MapID FROM CropStats ORDER BY PdkID")),
              (QStringList{"1|101", "2|<null>"}));
    RunStep(QStringLiteral("UpdateMapLinksRemoveDuplicates1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, DataLinkID FROM MapLinks ORDER BY ClientID, DataLinkID")),
              (QStringList{"3|101", "4|100"}));
}

TEST_F(ClientDataCropping, AStoreWithoutAUserMapGetsOneOnce)
{
    // The joins make a map count only when it is tied to a view, so a map made without its view
    // would show up as missing.
    const auto userMaps = [this] {
        return Rows(QStringLiteral("SELECT Maps.Description, Views.Description FROM (Maps INNER JOIN ViewsMaps ON "
                                   "Maps.MapID = ViewsMaps.MapID) INNER JOIN Views ON Views.ViewID = ViewsMaps.ViewID "
                                   "WHERE Maps.MapType = 0"),
                    QStringLiteral("Mapping"));
    };
    ASSERT_TRUE(userMaps().isEmpty());
    ClientData::InitialiseClientData({}, nullptr);
    EXPECT_EQ(userMaps(), QStringList{"User Map 1|Default View"});
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("CreateUserMap1"), false));
    ClientData::InitialiseClientData({}, nullptr);
    // A forced run repeats steps already recorded as done, so here the record does not protect the
    // map; the step has to notice that a user map exists.
    ClientData::InitialiseClientData({vdForceDataUpdates}, nullptr);
    EXPECT_EQ(userMaps(), QStringList{"User Map 1|Default View"}) << "still one, also when forced";

    // A user map the user deleted is not made again: entering jobs tells that there is none.
    ExecAll(QStringLiteral("DELETE FROM Maps"), QStringLiteral("Mapping"));
    // A plain run this time: CreateUserMap1 is recorded as done and is skipped, even though the
    // store is back to having no user map.
    ClientData::InitialiseClientData({}, nullptr);
    EXPECT_TRUE(userMaps().isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// The tables to stamp come from two registers, TableList for the client data and MappingTableList
// for the mapping database. The seeds cover a table in each, one that is registered but exempt,
// and one that is not registered.
TEST_F(ClientDataCropping, EveryRegisteredTableTakesTheClientIDButTheSettingsKeepTheirs)
{
    ExecAll(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('Farms'), ('Config'), ('PdkStats')"),
            QStringLiteral("VEKQueriesLocal"));
    ExecAll(QStringLiteral("INSERT INTO MappingTableList (TableName) VALUES ('Maps')"),
            QStringLiteral("VEKQueriesLocal"));
    ExecAll(QStringLiteral("INSERT INTO Maps (MapID, ClientID) VALUES (1, 0)"), QStringLiteral("Mapping"));
    // The table names are cached, so without this the step could work from a list read before the
    // inserts above. The call at the end keeps this test's names from reaching the next one.
    dbUtil::ClearTableListCaches();
    ExecAll(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (0, 1, 'A'), (NULL, 2, 'B')"));
    ExecAll(QStringLiteral("INSERT INTO Config ([Domain], ClientID, Value1) VALUES ('VEK6DB', -2, '1')"));
    ExecAll(QStringLiteral("INSERT INTO Consumables (ClientID, ConID) VALUES (0, 1)"));
    RunStep(QStringLiteral("UpdateClientID2"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID FROM Farms")), (QStringList{"3", "3"}));
    // Config is in TableList and still keeps -2: being registered is not enough for the settings
    // table, whose client column must not be overwritten by the stamp.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID FROM Config WHERE [Domain] = 'VEK6DB'")), QStringList{"-2"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID FROM Consumables")), QStringList{"0"}) << "not registered";
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID FROM Maps"), QStringLiteral("Mapping")), QStringList{"3"});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    dbUtil::ClearTableListCaches();
}

} // namespace
