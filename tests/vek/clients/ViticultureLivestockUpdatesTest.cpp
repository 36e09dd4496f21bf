// The viticulture, individual-animal and larger livestock steps of the client data updates.

#include "tests/vek/clients/ClientDataFixture.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "vek/vineyard/ViticultureOnly.h"

#include "vek/clients/ViticultureLivestockUpdates.h"

namespace {

// Each test writes rows into the test databases, runs one named update step with RunStep and reads
// the tables back. Rows gives one string per record with the fields joined by '|', a null shown as
// <null> and a true comparison as -1, so the expected lists depend on both column order and ORDER
// BY.
class ViticultureLivestockSteps : public TClientDataFixture {
protected:
    void SetUp() override
    {
        TClientDataFixture::SetUp();
        // A viticulture-only dataset with the master grape crop, one other grape crop and one crop of another kind.
        // Promoted: the upgrade steps copy the master crop's lists only then.
        ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true);
        ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnlyPromoted"), true);
        // Crop -999 is the master, crop 7 is a grape crop that receives copies, and crop 8 has
        // Viticulture 0, so it must not appear in any copied list.
        ExecAll(QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (-999, 'Grapes', -1), "
                               "(7, 'Shiraz', -1), (8, 'Wheat', 0)"));
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it covers
    // the whole of each test.
    const TVitOnlyByFlag Edition;
};

// One run of VitiMasterLists1 covers three targets: reference tables in VEKCBLocal that are
// refilled, weather station types that are merged, and growth stages that are matched by name and
// then copied between crops.
TEST_F(ViticultureLivestockSteps, MasterListsAreRefilledAndGrowthStagesLinkedToTheModel)
{
    // The DataN columns are generic and get their meaning from UpdateName. For MeradoLocations,
    // Data1 to Data7 become Location, State, AvgRain, Latitude, Longitude, TimeZone and LocationID
    // in that order, while a long text such as the recommendation travels in Other1.
    ExecAll(QStringLiteral("INSERT INTO Updates (UpdateName, Data1, Data2, Data3, Data4, Data5, Data6, Data7, Other1) VALUES "
                           "('MeradoExplanations1', 'T', 'S1', NULL, NULL, NULL, NULL, NULL, 'Explained'), "
                           "('MeradoNutrRecmdOutComes1', '3', 'N', 'High', 'Cut back', '1.5', '9', NULL, NULL), "
                           "('MeradoNutrRecmd1', '3', 'Nitrogen', 'R1', NULL, NULL, NULL, NULL, 'Less urea'), "
                           "('MeradoVarieties', 'Shiraz', 'L', 'M', 'H', NULL, NULL, NULL, NULL), "
                           "('MeradoDefaultTemps', 'Clare', '1', '30.5', '14', NULL, NULL, NULL, NULL), "
                           "('MeradoLocations', 'Clare', 'SA', '630', '-33.8', '138.6', '9.5', '12', NULL), "
                           "('WeatherStationTypes1', 'Davis', '2', NULL, NULL, NULL, NULL, NULL, NULL), "
                           "('WeatherStationTypes1', 'existing', '3', NULL, NULL, NULL, NULL, NULL, NULL), "
                           "('MeradoGrowthStages', '5', '  Budburst  ', 'EL4x', NULL, NULL, NULL, NULL, NULL), "
                           "('MeradoGrowthStages', '6', 'Flowering', 'EL23', NULL, NULL, NULL, NULL, NULL)"),
            QStringLiteral("VEKQueriesLocal"));
    // This row has no counterpart among the update rows and must be gone afterwards, because the
    // table is emptied before it is refilled.
    ExecAll(QStringLiteral("INSERT INTO MeradoExplanations (ExpType, Scenario, Descr) VALUES ('old', 'old', 'old')"),
            QStringLiteral("VEKCBLocal"));
    // The name differs from the update row's 'existing' only in case. It must count as the same
    // type, so no second row is added, and its client 0 must become 3.
    ExecAll(QStringLiteral("INSERT INTO WeatherStationTypes (ClientID, WeatherStationType, WeatherStationTypeID) VALUES "
                           "(0, 'Existing', 3)"));
    // 'flowering' has to match the update's 'Flowering' regardless of case. The row then keeps its
    // ID 50 and its own short name, and gains only the model's stage ID.
    ExecAll(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (50, 'flowering', 'FL')"));
    RunStep(QStringLiteral("VitiMasterLists1"));

    const QString cb = QStringLiteral("VEKCBLocal");
    // A single row in the result proves both the refill and the removal of 'old'.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ExpType, Scenario, Descr FROM MeradoExplanations"), cb), QStringList{"T|S1|Explained"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT NutrientID, Nutrient, RangeType, OutCome, LowerValue, UpperValue FROM "
                                  "MeradoNutrRecmdOutComes"),
                   cb),
              QStringList{"3|N|High|Cut back|1.5|9"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT NutrientID, NutrientName, RecCode, Recommendation FROM MeradoNutrRecmd"), cb),
              QStringList{"3|Nitrogen|R1|Less urea"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Variety, PMSUSCEPT, BSSUSCEPT, BTSUSCEPT FROM MeradoVarieties"), cb),
              QStringList{"Shiraz|L|M|H"});
    // The update rows hold text, while the target columns give numbers back: '1', '30.5' and '14'
    // read as 1, 30.5 and 14.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Location, MonthNumber, AvgMax, AvgMin FROM MeradoDefaultTemps"), cb),
              QStringList{"Clare|1|30.5|14"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Location, State, AvgRain, Latitude, Longitude, TimeZone, LocationID FROM "
                                  "MeradoLocations"),
                   cb),
              QStringList{"Clare|SA|630|-33.8|138.6|9.5|12"});
    // The model's own stage table takes the text exactly as delivered, with the blanks around
    // Budburst and the full 'EL4x'. Tidying happens only on the way into GrowthStagesMaster.
    EXPECT_EQ(Rows(QStringLiteral("SELECT GrowthStageID, GrowthStage, ShortName FROM MeradoGrowthStages ORDER BY "
                                  "GrowthStageID"),
                   cb),
              (QStringList{"5|  Budburst  |EL4x", "6|Flowering|EL23"}));

    EXPECT_EQ(Rows(QStringLiteral("SELECT WeatherStationType, WeatherStationTypeID, ClientID, URI IS NOT NULL FROM "
                                  "WeatherStationTypes ORDER BY WeatherStationTypeID")),
              (QStringList{"Davis|2|3|-1", "Existing|3|3|-1"}))
        << "added once, and every row touched so that it takes the client and a URI";
    // Budburst had no match, so it is added with its name trimmed, 'EL4x' shortened to 'EL4',
    // InCrop 0 and an ID from 1000 up. The matched stage keeps 'FL', a null InCrop and an ID below
    // 1000.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Stage, ShortName, InCrop, MeradoGrowthStageID, GrowthID >= 1000 FROM "
                                  "GrowthStagesMaster ORDER BY MeradoGrowthStageID")),
              (QStringList{"Budburst|EL4|0|5|-1", "flowering|FL|<null>|6|0"}));
    // The step assigns this ID itself, so it is read back for the expected rows below instead of
    // being written as a fixed number.
    const QString budburst = Scalar(QStringLiteral("SELECT GrowthID FROM GrowthStagesMaster WHERE MeradoGrowthStageID = 5"));
    // Two stages for each of two grape crops give four rows. Those of the master crop carry a URI
    // and the copies do not; the new ID sorts after 50 because it is at least 1000.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropID, GrowthID, DaysFromOrigin, URI IS NOT NULL FROM GrowthStages ORDER BY "
                                  "CropID, GrowthID")),
              (QStringList{"-999|50|0|-1", "-999|" + budburst + "|0|-1", "7|50|0|0", "7|" + budburst + "|0|0"}))
        << "the master crop's stages are copied to the other grape crop only";
}

// Whether a table is emptied is decided table by table: without update rows for it, a refill would
// leave it blank.
TEST_F(ViticultureLivestockSteps, AReferenceTableWithoutUpdateRowsKeepsItsDeliveredRows)
{
    // Only the advice outcomes come with update rows: the advice texts and explanations are kept as delivered.
    ExecAll(QStringLiteral("INSERT INTO Updates (UpdateName, Data1, Data2, Data3, Data4, Data5, Data6) VALUES "
                           "('MeradoNutrRecmdOutComes1', '3', 'N', 'High', 'Cut back', '1.5', '9')"),
            QStringLiteral("VEKQueriesLocal"));
    const QString cb = QStringLiteral("VEKCBLocal");
    // Both rows share nutrient 3, the nutrient of the outcome row being delivered, so replacing
    // the outcomes must not reach into the advice texts through that ID.
    ExecAll(QStringLiteral("INSERT INTO MeradoNutrRecmd (NutrientID, NutrientName, RecCode, Recommendation) VALUES "
                           "(3, 'Nitrogen', 1, 'Less urea'), (3, 'Nitrogen', 2, 'Hold off')"),
            cb);
    // This table does have an update row, so 'old' must give way to 'Cut back'.
    ExecAll(QStringLiteral("INSERT INTO MeradoNutrRecmdOutComes (NutrientID, Nutrient, RangeType, OutCome, LowerValue, "
                           "UpperValue) VALUES (3, 'N', 'Low', 'old', 0, 1)"),
            cb);
    ExecAll(QStringLiteral("INSERT INTO MeradoExplanations (ExpType, Scenario, Descr) VALUES ('T', 'S', 'kept')"), cb);
    RunStep(QStringLiteral("VitiMasterLists1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT RecCode, Recommendation FROM MeradoNutrRecmd ORDER BY RecCode"), cb),
              (QStringList{"1|Less urea", "2|Hold off"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT OutCome FROM MeradoNutrRecmdOutComes"), cb), QStringList{"Cut back"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Descr FROM MeradoExplanations"), cb), QStringList{"kept"});
}

// The same step runs three times on one database: without administrator rights, with them, and
// again after activity 20 is removed.
TEST_F(ViticultureLivestockSteps, ModelActivitiesAndOperationsAreAddedOnlyForAnAdministrator)
{
    // Three starting cases: 18 is to be overwritten, 20 has a name and tip of its own, and 21 has
    // a name but no tip. The last two must come through untouched.
    ExecAll(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Tips) VALUES (18, 'Old obs', NULL), "
                           "(20, 'My yield', 'mine'), (21, 'Kept', NULL)"));
    ExecAll(QStringLiteral("INSERT INTO Operations (OperationID, Operation) VALUES (1148, 'Old monitoring')"));
    // The right is set explicitly before each phase because it is shared program state and not
    // part of the fixture.
    UserCaps::SetUserIsAdmin(false);
    RunStep(QStringLiteral("VitiRecs1"));
    // The count stays at the three rows inserted above, so without the right nothing is added; the
    // next check shows that nothing is renamed either.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Activities")), QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Operation FROM Operations")), QStringLiteral("Old monitoring"));

    UserCaps::SetUserIsAdmin(true);
    RunStep(QStringLiteral("VitiRecs1"));
    using ::ViticultureLivestockUpdates::CropObservationTip;
    using ::ViticultureLivestockUpdates::CropMonitoringInfo;
    // The filter above 21 leaves just the activities that the step created, 22 to 26. They apply
    // to cropped areas and not to paddocks.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ActivityID, Activity, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, NeedArea, "
                                  "GroupIndex, ClientID FROM Activities WHERE ActivityID > 21 ORDER BY ActivityID")),
              (QStringList{"22|Merado Botrytis|0|-1|0|0|0|0", "23|Merado Downy Mildew|0|-1|0|0|0|0",
                           "24|Merado Powdery Mildew|0|-1|0|0|0|0", "25|Merado Light Brown Apple Moth|0|-1|0|0|0|0",
                           "26|Merado Mealybugs|0|-1|0|0|0|0"}));
    // An existing activity 20 or 21 is left alone even where its tip is null, so a missing tip is
    // not filled in.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ActivityID, Activity, Tips FROM Activities WHERE ActivityID IN (20, 21)")),
              (QStringList{"20|My yield|mine", "21|Kept|<null>"}));
    // Activity 18 is treated differently from 20 and 21: its name and tip are replaced although
    // the row was already there.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Activity FROM Activities WHERE ActivityID = 18")), QStringLiteral("Crop Observations"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tips FROM Activities WHERE ActivityID = 18")), CropObservationTip());
    // The check above compares with the function's own result. This one pins the wording itself,
    // including the leading line break and the four blanks.
    EXPECT_TRUE(CropObservationTip().startsWith(QStringLiteral("\r\n    Select one or more Crop Observation items")));
    // Operation 1148 existed, so it is renamed while its other columns stay null. The two new
    // operations point at activities 20 and 21 through PrimaryActivityID, which is why those
    // activities have to exist.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OperationID, Operation, PrimaryActivityID, GroupID, MonoActivity FROM Operations "
                                  "ORDER BY OperationID")),
              (QStringList{"1148|Crop Monitoring|<null>|<null>|<null>", "1177|Yield Estimates|20|0|0",
                           "1179|Pests and Diseases Models|21|2|0"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Info FROM Operations WHERE OperationID = 1148")), CropMonitoringInfo());
    const QString yieldInfo = Scalar(QStringLiteral("SELECT Info FROM Operations WHERE OperationID = 1177"));
    EXPECT_TRUE(yieldInfo.startsWith(QStringLiteral("To enter Yield Estimate items"))) << yieldInfo.toStdString();
    // The yield text must not carry over any wording about crop monitoring.
    EXPECT_FALSE(yieldInfo.contains(QStringLiteral("Crop Monitoring")));

    // A database without activity 20: it is added with the yield estimate tip.
    Exec(QStringLiteral("DELETE FROM Activities WHERE ActivityID = 20"));
    RunStep(QStringLiteral("VitiRecs1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Activity, GroupIndex FROM Activities WHERE ActivityID = 20")),
              QStringList{"Yield Estimates|2"});
    // The yield tip is the observation tip with one phrase exchanged, so a change to the shared
    // text has to suit both.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tips FROM Activities WHERE ActivityID = 20")),
              CropObservationTip().replace(QStringLiteral("Crop Observation"), QStringLiteral("Yield Estimate")));
}

// The step links existing test items and targets to the model's IDs by name pattern, creates the
// targets it cannot find, and must be repeatable.
TEST_F(ViticultureLivestockSteps, TestItemsAndTargetsAreLinkedToTheModelIDs)
{
    // Two items matching one pattern: neither holds the ID / the last in name order holds it / only the other does.
    ExecAll(QStringLiteral("INSERT INTO LeafTest (Id, LongName, MeradoNutrientID) VALUES "
                           "(1, 'Calcium (%)', 77), (2, 'Calcium (mg/kg)', NULL), "
                           "(3, 'Sodium (%)', 5), (4, 'Sodium (mg/kg)', 207), "
                           "(5, 'Sulphur (%)', 209), (6, 'Sulphur (mg/kg)', 12), "
                           "(7, 'Boron ppm', NULL), (8, 'Boronate', NULL), (9, 'Germination(%)', NULL)"));
    // Botrytis is a lone match without an ID. The two downy mildew spellings compete for ID 3,
    // which the later name already holds.
    ExecAll(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName, MeradoID) VALUES (5, 'Botrytis Bunch Rot', NULL), "
                           "(6, 'Downy mildew', NULL), (7, 'Dwny Mildew old', 3)"));
    RunStep(QStringLiteral("VitiMapMeradoIDs1"));
    // When several items match, the last by name ends up with the ID unless one already has it.
    // Calcium (mg/kg) gets 193 while item 1 keeps 77; sodium item 4 already has 207, so item 3
    // keeps 5; sulphur item 5 already has 209, so item 6 loses its 12. 'Boronate' does not match
    // the boron pattern.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Id, MeradoNutrientID FROM LeafTest ORDER BY Id")),
              (QStringList{"1|77", "2|193", "3|5", "4|207", "5|209", "6|<null>", "7|192", "8|<null>", "9|196"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ItemID, MeradoID FROM TargetsList WHERE ItemID < 100 ORDER BY ItemID")),
              (QStringList{"5|2", "6|<null>", "7|3"}))
        << "the target last in name order already holds the downy mildew ID";
    // IDs 2 and 3 were found among the existing targets, so only 1, 4, 5 and 6 are created, with
    // item IDs from 1000 up.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ItemName, ShortName, ItemType, MeradoID FROM TargetsList WHERE ItemID >= 1000 "
                                  "ORDER BY MeradoID")),
              (QStringList{"Black Spot|BS|1|1", "Lt Brown Apple Moth|LAM|1|4", "Powdery Mildew|PM|1|5", "Mealybugs|MB|1|6"}));
    // The four created targets go on each list. The existing Botrytis and downy mildew targets are
    // not added, and crop 8 gets no list.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropID, COUNT(*) FROM PestList GROUP BY CropID ORDER BY CropID")),
              (QStringList{"-999|4", "7|4"}))
        << "new targets go on the master crop's pest list, which is copied to the other grape crop";

    // A second run finds every target and changes nothing.
    const QStringList before = Rows(QStringLiteral("SELECT ItemID, ItemName, MeradoID FROM TargetsList ORDER BY ItemID"));
    RunStep(QStringLiteral("VitiMapMeradoIDs1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ItemID, ItemName, MeradoID FROM TargetsList ORDER BY ItemID")), before);
    // Eight is still four targets for each of two crops, so copying the pest list again adds no
    // duplicates.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PestList")), QStringLiteral("8"));
}

// An opening row records where an animal stood before its first job, so it needs a real mob and a
// real paddock.
TEST_F(ViticultureLivestockSteps, AnimalsInAMobAndPaddockGetTheirOpeningRows)
{
    // Only animals 1 and 4 qualify. Animal 2 has mob -99, 5 has mob -9, 6 has a null mob and 3 has
    // paddock 0.
    ExecAll(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID) VALUES (3, 1, 5, 6), (3, 2, -99, 6), "
                           "(3, 3, 5, 0), (3, 4, 5, 6), (3, 5, -9, 6), (3, 6, NULL, 6)"));
    // Animal 4 already has a job, which must spare it the opening job but not the opening
    // movement.
    ExecAll(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, OperationID) VALUES (3, 4, 77, 1160)"));
    // The step runs twice in a row, and the single rows expected below show that the second run
    // adds nothing.
    RunStep(QStringLiteral("InitIARAnimalMobPdk2"));
    RunStep(QStringLiteral("InitIARAnimalMobPdk2"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT AnimalID, JobNo, [Sequence], TheDate, OperationID FROM SA_Jobs ORDER BY AnimalID")),
              (QStringList{"1|-1|-1|" + QString::number(SysUtils::EncodeDate(1901, 1, 1)) + "|-1", "4|77|<null>|<null>|1160"}));
    // The movement goes from mob and paddock -99 to the animal's current 5 and 6. Animal 4 gets
    // one too, since jobs and movements are checked separately.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AnimalID, JobNo, FromMobID, FromPdkID, ToMobID, ToPdkID, [Sequence], OperationID "
                                  "FROM SA_StkdPdks ORDER BY AnimalID")),
              (QStringList{"1|-1|-99|-99|5|6|-1|-1", "4|-1|-99|-99|5|6|-1|-1"}));
}

TEST_F(ViticultureLivestockSteps, EarliestRebuildDateIsTheMonthOfTheLastPastDiaryDay)
{
    // A fixed clock, half a day into 1 June 2021, decides which diary days count as past.
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2021, 6, 1) + 0.5; };
    RunStep(QStringLiteral("SystemMinLSRebuildDate2"));
    // The last argument is the default, so getting -1 back means that no setting was stored.
    EXPECT_EQ(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), -1), -1) << "no diary, no setting";

    // The date literals are month first. Of the three days, 20 May 2021 is the latest that is not
    // in the future, which gives 1 May 2021.
    ExecAll(QStringLiteral("INSERT INTO LA_Diary (TheDate) VALUES (#3/10/2020#), (#5/20/2021#), (#1/1/2030#)"));
    RunStep(QStringLiteral("SystemMinLSRebuildDate2"));
    EXPECT_EQ(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), -1), SysUtils::EncodeDate(2021, 5, 1));

    // Only future days: the month of today.
    Exec(QStringLiteral("DELETE FROM LA_Diary WHERE TheDate < #1/1/2030#"));
    RunStep(QStringLiteral("SystemMinLSRebuildDate2"));
    // The fallback also replaces the May value stored by the run before.
    EXPECT_EQ(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), -1), SysUtils::EncodeDate(2021, 6, 1));
}

TEST_F(ViticultureLivestockSteps, ElectronicIDsLoseTheirBlanksFromTheFirstTwentyCharacters)
{
    // Row 2 is 24 characters long. Its first 20 are '123 4567890123456789', which without the
    // blank leave 19 digits, and the last four characters are dropped. Row 3 has no blank and
    // stays as it is, and null stays null.
    ExecAll(QStringLiteral("INSERT INTO SA_AllAnimals (AnimalID, ElectronicID) VALUES (1, '982 000123456789'), "
                           "(2, '123 45678901234567890123'), (3, '982000123456789'), (4, NULL), (5, ' A B ')"));
    ExecAll(QStringLiteral("INSERT INTO SA_VIDList (AssignedTo, ElectronicID) VALUES (1, 'V 1')"));
    RunStep(QStringLiteral("RemoveEIDSpaces"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ElectronicID FROM SA_AllAnimals ORDER BY AnimalID")),
              (QStringList{"982000123456789", "1234567890123456789", "982000123456789", "<null>", "AB"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ElectronicID FROM SA_VIDList")), QStringList{"V1"});
}

// A weight is filled in only where BW is 0 and the statistics offer one; DSE is set on the same
// rows.
TEST_F(ViticultureLivestockSteps, AttributeBodyWeightsComeFromTheMobStatistics)
{
    ExecAll(QStringLiteral("INSERT INTO LS_Categories (CatID, DefaultLSUnitRating) VALUES (1, 1.6)"));
    // Mob 6 belongs to category 2, which has no row in LS_Categories.
    ExecAll(QStringLiteral("INSERT INTO LS_MobsList (MobID, CatID) VALUES (5, 1), (6, 2)"));
    ExecAll(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, BW, DSE) VALUES (3, 1, 5, 6, 0, NULL), "
                           "(3, 2, 6, 6, 0, NULL), (3, 3, 5, 6, 45, NULL), (3, 4, 5, 6, 0, NULL)"));
    // Job 1 has two different weights, so the result shows which column counts. Job 3 has a weight
    // to offer but its BW is already set, and job 4 has none to offer.
    ExecAll(QStringLiteral("INSERT INTO LS_MobStats (JobNo, MobID, PdkID, AveWeight, AvgWeight) VALUES (1, 5, 6, 50, 52), "
                           "(2, 6, 6, NULL, 30), (3, 5, 6, 60, 0), (4, 5, 6, 0, 0)"));
    QList<QPair<int, int>> progress;
    Registry::Entry<dbUtil::TProgressEvent>() = [&](int Mode, int Value) { progress << qMakePair(Mode, Value); };
    RunStep(QStringLiteral("UpdateLS_AttributesBW1"));
    // Job 1 takes AvgWeight 52, not AveWeight 50. Its DSE comes out as 2 with a category rating of
    // 1.6, while job 2, whose category has no row, gets 1. Jobs 3 and 4 keep their values,
    // including the null DSE.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, BW, DSE FROM LS_Attributes ORDER BY JobNo")),
              (QStringList{"1|52|2", "2|30|1", "3|45|<null>", "4|0|<null>"}));
    // The first event sets the range to 100. Two steps of 50 follow, matching the two rows that
    // were updated and not the four in the table.
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{0, 100}, {1, 50}, {1, 100}}));
}

TEST_F(ViticultureLivestockSteps, OldMatingRowsAreSplitIntoSiresDamsPairsAndPregnancyTests)
{
    // The first two rows are identical and must collapse into one record per target table. The
    // third has job -1 and the fourth has sire -1, and these two decide which tables a row
    // reaches.
    ExecAll(QStringLiteral("INSERT INTO SA_Matings (ClientID, JobNo, SireAID, DamAID, MatingType, NumNonSA, SireOutDate, "
                           "PregTestJobNo, PregTestDate, Pregnant, Embryo, PredictedBirthGroup, PredictedBirthDate) VALUES "
                           "(3, 1, 10, 20, 1, 0, 45000, 5, 45100, 1, 2, 3, 45200), "
                           "(3, 1, 10, 20, 1, 0, 45000, 5, 45100, 1, 2, 3, 45200), "
                           "(3, -1, 11, 21, 2, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                           "(3, 2, -1, 22, 1, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    RunStep(QStringLiteral("UpdateLS_Matings1"));
    // Sire 11 is missing because its row has job -1, and the fourth row names no sire.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, AnimalID, MatingType, NumNonSA, OutDate FROM SA_MATINGSIRES")),
              QStringList{"1|10|1|0|45000"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, AnimalID, MatingType FROM SA_MatingDams ORDER BY JobNo")),
              (QStringList{"1|20|1", "2|22|1"}));
    // Pairs follow the opposite rule for the job: the row with job -1 is kept here, while the row
    // without a sire cannot form a pair.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, DamAID, SireAID, MatingType FROM SA_MatingPairs ORDER BY JobNo")),
              (QStringList{"-1|21|11|2", "1|20|10|1"}));
    // The test is filed under its own job 5 and date 45100, not under mating job 1, and belongs to
    // the dam. Rows without test values produce none.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, TheDate, AnimalID, Pregnant, Embryo, PredictedBirthGroup, "
                                  "PredictedBirthDate FROM SA_PregTests")),
              QStringList{"5|45100|20|1|2|3|45200"});
}

} // namespace
