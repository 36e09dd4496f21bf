// The vineyard models through the program itself, run as the viticulture edition on the demonstration data made
// viticulture-only: the season estimates window opened from the main menu fills one row per current planting and
// stores the applied bud-burst date; the weather station data maintenance reaches the conversion, which says its
// outside program is missing.

#include "tests/vek/support/ProgramRun.h"
#include "tests/support/TestSupport.h"
#include "vek/vineyard/RuleSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The first run: the demonstration data made and switched to, and Australia chosen as the program's country in the
// settings, as a grower there does: the viticulture models are offered from the next start on.
TRun FirstVineyardRun(const QString &Home, const QString &Answers, const QString &Program)
{
    const TRun run = RunProgram(
        Home, Answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Customise")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("MoreGeneralSettingsForm: cbCountry=Australia btOK")}},
        Program);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              QStringList{QStringLiteral("Dialog: MoreGeneralSettingsForm: cbCountry=Australia btOK -> done")})
        << run.Lines.join(u'\n').toStdString();
    return run;
}

const QByteArray kViticultureEdition = "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                                       "    <UseViticulture>1</UseViticulture>\n"
                                       "    <UseMultiClient>1</UseMultiClient>\n"
                                       "    <UsePrecisionMaps>1</UsePrecisionMaps>\n  </Config>\n</Function>\n";

TEST(VineyardJourney, SeasonEstimatesAreStoredAndTheWeatherMaintenanceReachesTheConversion)
{
    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), kViticultureEdition);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = FirstVineyardRun(home.path(), answers, program);
    ASSERT_TRUE(first.Finished);
    // A viticulture-only dataset with a block of Shiraz on one of its paddocks, and a weather station there.
    const QStringList paddock = Rows(data, QStringLiteral("SELECT PdkID FROM PdkStats ORDER BY PdkID LIMIT 1"));
    ASSERT_EQ(paddock.size(), 1);
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"),
          QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (9007, 'Shiraz', -1, 2)"),
          QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (9070, 9007, 'Clone 1654')"),
          QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, "
                         "Area) VALUES (9001, 2, %1, 9007, 9070, '2004', -1, 2.5)")
              .arg(paddock.first()),
          QStringLiteral("INSERT INTO RainGauges (GaugeID, ClientID, Gauge, WeatherStationTypeID) VALUES (9501, 2, "
                         "'Block \"A\" station', 1)"),
          QStringLiteral("UPDATE PdkStats SET GaugeID = 9501 WHERE PdkID = %1").arg(paddock.first())})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,CropSeasonEstimates1,WeatherStationDataMaintenance1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("fmCropSeasonEstimates: cbCrops=Shiraz grab btnApplyBB btnOK")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/vineyard-%1.png")}},
        program);
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << transcript.toStdString();

    // One estimate for the planting, its bud burst the applied date.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Count(*), Sum(IIf(EstimatedBudBurst IS NULL, 0, 1)) FROM "
                                        "CropSeasonEstimates WHERE PerennialID = 9001")
                             .replace(QStringLiteral("IIf("), QStringLiteral("iif("))),
              QStringList{QStringLiteral("1|1")})
        << transcript.toStdString();
    // The conversion was asked for and found no outside program to run.
    EXPECT_FALSE(Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("Unable to locate")).isEmpty())
        << transcript.toStdString();
}

} // namespace

namespace {

// "Bud Counts" is not on the menus a person sees: choosing it fails and the block's counts stay as they were.
TEST(VineyardJourney, BudCountsAreNotOfferedOnTheMenus)
{
    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), kViticultureEdition);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7,Save Changes=6");
    const TRun first = FirstVineyardRun(home.path(), answers, program);
    ASSERT_TRUE(first.Finished);
    const QStringList paddock =
        Rows(data, QStringLiteral("SELECT PdkID FROM PdkStats WHERE ClientID = 2 ORDER BY PdkID LIMIT 1"));
    ASSERT_EQ(paddock.size(), 1);
    // Vintage 2001 holds the block's pair (target 100, actual 90); crops are recorded for 2002.
    const QString pdk = paddock.first();
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"),
          QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (9007, 'Shiraz', -1, 2)"),
          QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID) VALUES (2, %1, "
                         "'2002', 'A', 9007, 0)")
              .arg(pdk),
          QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, Year, CropCode, CmonType, ProblemID, Reading, "
                         "CropId, VarietyId, PABRID) VALUES (2, 99001, %1, '2001', 'A', 3, -102, 100, 9007, 0, 0)")
              .arg(pdk),
          QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, Year, CropCode, CmonType, ProblemID, Reading, "
                         "CropId, VarietyId, PABRID) VALUES (2, 99001, %1, '2001', 'A', 3, -103, 90, 9007, 0, 0)")
              .arg(pdk)})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    // The menu rules hide "Bud Counts" in every edition and no other command opens the window: a person is not
    // offered it, so the command fails as hidden and nothing is written (the window itself: BudCountsFormTest).
    const TRun run =
        RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,BudCounts1")}}, program);
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(ScriptedRunDone(run, 0)) << transcript.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Command: BudCounts1 ")),
              QStringList{QStringLiteral("Command: BudCounts1 -> failed: BudCounts1 is hidden in MeradoMenu")})
        << transcript.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Year, ProblemID, Reading, CropId, CmonType FROM CMonRecs WHERE "
                                        "ProblemID IN (-102, -103) ORDER BY Year, ProblemID")),
              (QStringList{"2001|-103|90.0|9007|3", "2001|-102|100.0|9007|3"}))
        << transcript.toStdString();
}

} // namespace

namespace {

// The vine growth and irrigation scheduling from its menu: the block's reading group is selected, a tension typed
// and the reading saved with its average shoot length.
TEST(VineyardJourney, ASoilMoistureReadingIsEditedAndSaved)
{
    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), kViticultureEdition);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = FirstVineyardRun(home.path(), answers, program);
    ASSERT_TRUE(first.Finished);
    const QStringList paddock =
        Rows(data, QStringLiteral("SELECT PdkID FROM PdkStats WHERE ClientID = 2 ORDER BY PdkID LIMIT 1"));
    ASSERT_EQ(paddock.size(), 1);
    const QString pdk = paddock.first();
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"),
          QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (9007, 'Shiraz', -1, 2)"),
          QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, "
                         "GrowthID) VALUES (9001, 2, %1, 9007, 0, '1999', -1, 9041)")
              .arg(pdk),
          QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, PerennialID, Area) "
                         "VALUES (2, %1, '2001', 'A', 9007, 0, 9001, 2.5)")
              .arg(pdk),
          QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (9041, "
                         "'Flowering', 12)"),
          QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (-999, 9041)"),
          QStringLiteral("INSERT INTO SoilMoistureRecs (JobNo, PdkID, Year, CropCode, TheDate, GrowthID, "
                         "TensionAtDepth2, TensionUsedIndex, SurfaceIsDry, AppearanceIndex, ShootLength1, ShootLength2) "
                         "VALUES (99101, %1, '2001', 'A', 36951, 9041, 30, 1, 0, 2, 10, 14)")
              .arg(pdk)})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,VineGrowthandIrrigationScheduling1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("fmMeradoIrriSched: DBEdit3=45 btnPost grab btClose")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/irrisched-%1.png")}},
        program);
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << transcript.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, PdkID, Year, CropCode, GrowthID, TensionAtDepth2, "
                                        "AverageShootLength FROM SoilMoistureRecs")),
              QStringList{QStringLiteral("99101|%1|2001|A|9041|45.0|12.0").arg(pdk)})
        << transcript.toStdString();
}

} // namespace

namespace {

// The pest and disease models from the vineyard menu: the options page offers the models with a target (black spot
// here), its date and season lead to the area page of the operation, which asks for the block's weather before
// going on; cancelling keeps no crop-monitoring row.
TEST(VineyardJourney, ThePestAndDiseaseModelsOpenFromTheMenuAndReachTheAreaPage)
{
    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), kViticultureEdition);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7,Cancel=6");
    const TRun first = FirstVineyardRun(home.path(), answers, program);
    ASSERT_TRUE(first.Finished);
    const QStringList before = Rows(data, QStringLiteral("SELECT Count(*) FROM CMonRecs"));
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"),
          QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, MeradoID) VALUES (2, 9301, 'Black "
                         "Spot', 1)")})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PestandDiseaseModelling1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("WizardForm: edTheDate=10/11/2026 edSeason=2027 grab Next grab Cancel")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/models-%1.png")}},
        program);
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << transcript.toStdString();
    EXPECT_TRUE(Matching(run.Lines, QStringLiteral("Trap:")).isEmpty()) << transcript.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Count(*) FROM CMonRecs")), before) << transcript.toStdString();
}

} // namespace

namespace {

// A black spot job to its end: a block of Shiraz in the 2027 vintage whose station has converted weather up to the
// job date, and the recommendation rules in the data folder's "Merado/Clips/". Finish stores the monitoring row and
// the black spot answers under the job, and shows the recommendations.
TEST(VineyardJourney, APestAndDiseaseJobIsStoredWithItsModelAnswers)
{
    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), kViticultureEdition);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = FirstVineyardRun(home.path(), answers, program);
    ASSERT_TRUE(first.Finished);
    const QStringList paddock = Rows(data, QStringLiteral("SELECT PdkID FROM PdkStats ORDER BY PdkID LIMIT 1"));
    ASSERT_EQ(paddock.size(), 1);
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"),
          QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, MeradoID) VALUES (2, 9301, 'Black "
                         "Spot', 1)"),
          QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (9007, 'Shiraz', -1, 2)"),
          QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (9070, 9007, 'Clone 1654')"),
          QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, "
                         "Area) VALUES (9001, 2, %1, 9007, 9070, '2004', -1, 2.5)")
              .arg(paddock.first()),
          QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, "
                         "Area) VALUES (2, %1, '2027', 'A', 9007, 9070, 9001, 2.5)")
              .arg(paddock.first()),
          QStringLiteral("INSERT INTO RainGauges (GaugeID, ClientID, Gauge, WeatherStationTypeID) VALUES (9501, 2, "
                         "'Valley', 1)"),
          QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (9400, "
                         "'Berry set test', 27)"),
          QStringLiteral("UPDATE PdkStats SET GaugeID = 9501 WHERE PdkID = %1").arg(paddock.first())})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    const QString merado = home.path() + QStringLiteral("/Documents/VEK/Merado/");
    ASSERT_TRUE(QDir().mkpath(merado + QStringLiteral("Valley")));
    ASSERT_TRUE(QDir().mkpath(merado + QStringLiteral("Clips")));
    {
        QFile ini(merado + QStringLiteral("Valley/convert.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Merado]\r\nEndTime=2026-11-12 06:00\r\n");
    }
    // The black spot model's last run for the block: the infection potential the rules read.
    const QStringList pdk = Rows(data, QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(paddock.first()));
    ASSERT_EQ(pdk.size(), 1);
    ASSERT_TRUE(QDir().mkpath(merado + QStringLiteral("Exe")));
    {
        QFile ini(merado + QStringLiteral("Exe/bs.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Demonstration Data %1 2027]\r\ninfval=Medium\r\n").arg(pdk.first()).toUtf8());
    }
    ASSERT_TRUE(BsaveRuleFile(TestSupport::FixturePath(QStringLiteral("vineyard/merado5.clp")),
                              merado + QStringLiteral("Clips/merado5.bin")));

    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PestandDiseaseModelling1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("WizardForm: edTheDate=10/11/2026 edSeason=2027 lb-=Botrytis lb-=Downy%20Mildew "
                         "lb-=Light%20Brown%20Apple%20Moth lb-=Powdery%20Mildew lb-=Mealybugs Next "
                         "moCroppedAreas=Shiraz\\Clone* "
                         "cbPhenology=Berry%20set%20test grab Next Incidence=Heaps grab Commit;"
                         "fmMeradoRecmd: stBS?=HIGH grab btnOk")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/models-job-%1.png")}},
        program);
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(ScriptedRunDone(run, 2)) << transcript.toStdString();
    EXPECT_TRUE(Matching(run.Lines, QStringLiteral("Trap:")).isEmpty()) << transcript.toStdString();
    const QStringList job = Rows(data, QStringLiteral("SELECT JobNo FROM MeradoBlackSpot WHERE JobNo > 0"));
    ASSERT_EQ(job.size(), 1) << transcript.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, PdkID, [Year], CropCode, ProblemID, Reading, Comment FROM "
                                        "CMonRecs WHERE ProblemID = 9301")),
              QStringList{job.first() + QStringLiteral("|%1|2027|A|9301|10.0|Heaps").arg(paddock.first())})
        << transcript.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Incidence FROM MeradoBlackSpot WHERE JobNo > 0")),
              QStringList{QStringLiteral("2")});
}

} // namespace
