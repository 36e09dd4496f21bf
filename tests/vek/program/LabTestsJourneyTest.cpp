// The salt test records through the program itself on the demonstration data, with two salt test items put in
// use between a first run that makes the data and the journey's run: the main window's salt test item opens the
// window; Add gives a record on a paddock with its items, whose result and comment are typed in the grid; a second
// record on the same paddock and day is added and deleted again; the nutrient tests item adds a nutrient record
// with a result. The stored rows are checked. The virus tests item adds a virus record with its test ID and
// comment and a result, the text item's result locked; the sap tests item adds a sap record with a result; the bud
// dissections item adds a record whose results at two nodes are stored one row per node; the water tests item takes
// a record typed in the window on a new water source. The soil tests item adds a record at a depth from the list
// with a result and notes, browses, adds a second record and deletes it; the leaf tests item adds a leaf record at
// a growth stage with a result. The soil window's import entry reads a laboratory file into a record of the
// paddock its name was matched to before, and the export entry writes the season back to a file. A positioned
// laboratory file and a SoilTRAX sampling file imported from the soil window become records with points on the
// client's map, saved to its map store.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The demonstration data made by a first run, then the given test items put in use in it.
void MakeDemoWithItems(const QString &Home, const QString &Demo, std::initializer_list<const char *> Sql)
{
    const TRun first =
        RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    for (const char *sql : Sql)
        ASSERT_EQ(Rows(Demo, QString::fromLatin1(sql), true), QStringList()) << sql;
}

// The journey's run: the menu commands with the dialog script, screenshots named after Shot.
TRun RunJourney(const QString &Home, const QString &Answers, const QString &Commands, const QString &Script,
                const QString &Shot)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, Answers, {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Script},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        shots.isEmpty() ? QString() : shots + QLatin1Char('/') + Shot + QStringLiteral("-%1.png")}});
}

// The run finished cleanly, without a trap, and each of its Count dialog entries ran all its steps.
void ExpectCleanRun(const TRun &Run, int Count)
{
    const std::string all = Run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Finished) << all;
    EXPECT_EQ(Run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList done = Matching(Run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.size(), Count) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
}

TEST(LabTestsJourney, ASaltRecordIsAddedGivenResultsAndASecondOneDeleted)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    MakeDemoWithItems(home.path(), demo,
                      {"UPDATE SaltTest SET UserPick = 0",
                       "INSERT INTO SaltTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                       "(9001, 'ECe', 1, 'N', 0.5, 4)",
                       "INSERT INTO SaltTest (ID, LongName, UserPick, TextOrNum) VALUES (9002, 'Crust', 2, 'T')",
                       "UPDATE MasterNutrients SET UserPick = 0",
                       "INSERT INTO MasterNutrients (NutrientID, Nutrient, UserPick) VALUES (9101, 'Boron', 1)"});
    if (::testing::Test::HasFatalFailure())
        return;
    const QString script = QStringLiteral(
        "frmSaltRecs: btnAdd DBGrid1[2,0]=6.5 DBGrid1[3,0]=it's%20\"wet\" grab btnAdd grab btnDelete grab btClose; "
        "frmSaltRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=S1 grab btOK; "
        "frmSaltRecsMaint: edtSite=S2 btOK; "
        "frmNutrientRecs: btnAdd DBGrid1[1,0]=0.8 grab btClose; "
        "frmNutrientRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=N1 btOK");
    const TRun run = RunJourney(home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Salt Test Records=6"),
                                QStringLiteral("DemoSwitch,SaltTest1,Nutrient1"), script, QStringLiteral("salt"));
    ExpectCleanRun(run, 5);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string all = run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Salt Test Records | Confirmation")).size(), 1) << all;
    // One record left, on River Flat in the current season, with its items and the typed result and comment.
    const QStringList headers = Rows(demo, QStringLiteral("SELECT SaltRecs.Site, PdkStats.Pdk, SaltRecs.CropCode FROM "
                                                          "SaltRecs JOIN PdkStats ON SaltRecs.PdkID = PdkStats.PdkID"));
    ASSERT_EQ(headers.size(), 1) << all;
    EXPECT_TRUE(headers[0].startsWith(QStringLiteral("S1|River Flat|"))) << all;
    const QStringList items = Rows(demo, QStringLiteral("SELECT d.ID, d.UserPick, d.Result, d.Comment FROM SaltRecsDet "
                                                        "d JOIN SaltRecs h ON d.JobNo = h.JobNo ORDER BY d.UserPick"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("9001|1|6.5|it's \"wet\""), QStringLiteral("9002|2||")})) << all;
    // The nutrient record from the main window's nutrient tests item, with Boron's result.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, d.ID, d.Result FROM NutrientRecs h JOIN NutrientRecsDet d ON "
                                        "d.JobNo = h.JobNo WHERE h.Site = 'N1'")),
              QStringList{QStringLiteral("N1|9101|0.8")})
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT COUNT(*) FROM SaltRecsDet WHERE JobNo NOT IN (SELECT JobNo FROM "
                                        "SaltRecs)")),
              QStringList{QStringLiteral("0")});
}

TEST(LabTestsJourney, VirusSapAndBudRecordsAreAddedWithTheirOwnFieldsAndResults)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    MakeDemoWithItems(home.path(), demo,
                      {"UPDATE VirusTest SET UserPick = 0",
                       "INSERT INTO VirusTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                       "(9301, 'GLRaV-3', 1, 'N', 0, 1)",
                       "INSERT INTO VirusTest (ID, LongName, UserPick, TextOrNum) VALUES (9302, 'Appearance', 2, 'T')",
                       "DELETE FROM VirusTestTypes WHERE VirusTestTypeID = 0",
                       "INSERT INTO VirusTestTypes (VirusTestTypeID, VirusTestType) VALUES (0, 'General')",
                       "UPDATE SapTest SET UserPick = 0",
                       "INSERT INTO SapTest (ID, LongName, UserPick, TextOrNum) VALUES (9401, 'Nitrate', 1, 'N')",
                       "UPDATE BudTest SET UserPick = 0",
                       "INSERT INTO BudTest (ID, LongName, UserPick, TextOrNum) VALUES (9501, 'Primary', 1, 'N')",
                       "UPDATE WaterTest SET UserPick = 0",
                       "INSERT INTO WaterTest (ID, LongName, UserPick, TextOrNum) VALUES (9601, 'EC', 1, 'N')"});
    if (::testing::Test::HasFatalFailure())
        return;
    const QString script = QStringLiteral(
        "frmVirusRecs: btnAdd DBGrid1[2,0]=0.5 grab btClose; "
        "frmVirusRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=V1 edtTestID=T-9 "
        "edtComment=it's%20\"odd\"%3B%205% grab btOK; "
        "frmLeafRecs: btnAdd DBGrid1[2,0]=150 grab btClose; "
        "frmLeafRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=P1 grab btOK; "
        "frmBudRecs: btnAdd DBGrid1[1,0]=3 DBGrid1[2,0]=1.5 grab btClose; "
        "frmBudRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat grab btOK; "
        "frmWaterRecs: btnAdd cbxPump=Bore%20O'Neil cbxTheDate=10/01/2026 btnSave DBGrid1[2,0]=1.2 grab btClose");
    const TRun run =
        RunJourney(home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Water Test Records=6"),
                   QStringLiteral("DemoSwitch,VirusTest1,Sap1,BudTest1,WaterTests1"), script, QStringLiteral("virus"));
    ExpectCleanRun(run, 7);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string all = run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, h.TestID, h.Comment, h.PABRID, d.ID, d.Result FROM VirusRecs h "
                                        "JOIN VirusRecsDet d ON d.JobNo = h.JobNo ORDER BY d.UserPick")),
              (QStringList{QStringLiteral("V1|T-9|it's \"odd\"; 5%|0|9301|0.5"),
                           QStringLiteral("V1|T-9|it's \"odd\"; 5%|0|9302|")}))
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, d.ID, d.Result FROM SapRecs h JOIN SapRecsDet d ON d.JobNo = "
                                        "h.JobNo")),
              QStringList{QStringLiteral("P1|9401|150.0")})
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, d.Site, d.ID, d.Result FROM BudRecs h JOIN BudRecsDet d ON "
                                        "d.JobNo = h.JobNo WHERE d.Site IS NOT NULL ORDER BY d.Site")),
              (QStringList{QStringLiteral("BUDRECS|1|9501|3.0"), QStringLiteral("BUDRECS|2|9501|1.5")}))
        << all;
    EXPECT_EQ(
        Rows(demo, QStringLiteral("SELECT p.Pump, CAST(h.TheDate AS INTEGER), d.ID, d.Result FROM (WaterRecs h JOIN "
                                  "PumpList p ON p.PumpID = h.PumpID) JOIN WaterRecsDet d ON d.JobNo = h.JobNo")),
        QStringList{QStringLiteral("Bore O'Neil|46032|9601|1.2")})
        << all;
}

TEST(LabTestsJourney, SoilAndLeafRecordsWithDepthNotesStageAndResults)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    MakeDemoWithItems(home.path(), demo,
                      {"UPDATE SoilTest SET UserPick = 0",
                       "INSERT INTO SoilTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                       "(9701, 'pH (CaCl2)', 1, 'N', 5.5, 7)",
                       "INSERT INTO SoilTest (ID, LongName, UserPick, TextOrNum) VALUES (9702, 'Texture', 2, 'T')",
                       "INSERT INTO SoilTestDepths (TestDepthID, TestDepth) VALUES (9801, '0-10 cm')",
                       "UPDATE LeafTest SET UserPick = 0",
                       "INSERT INTO LeafTest (ID, LongName, UserPick, TextOrNum) VALUES (9711, 'Nitrogen', 1, 'N')",
                       "INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (9901, 'Journey Flowering')"});
    if (::testing::Test::HasFatalFailure())
        return;
    const QString script = QStringLiteral(
        "frmSoilRecs: btnAdd DBGrid1[2,0]=6.2 btNotes btnBrowse btnAdd grab btnDelete grab btClose; "
        "frmSoilRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat cbSoilTestDepths=0-10%20cm edtSite=1 grab btOK; "
        "MemoEditForm: Memo=it's%20\"dry\"%3B%20100%25 btOK; "
        "Browser: grab; "
        "frmSoilRecsMaint: edtSite=2 btOK; "
        "frmLeafRecs: btnAdd DBGrid1[2,0]=2.8 grab btClose; "
        "frmLeafRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=L1 cbxGrowthId=Journey%20Flowering grab btOK");
    const TRun run = RunJourney(home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Soil Test Records=6"),
                                QStringLiteral("DemoSwitch,Soil1,Leaf1"), script, QStringLiteral("soil"));
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    // Every entry ran its steps; the browser, left open, is closed for the run.
    QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    done.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("Dialog: Browser |")); });
    EXPECT_EQ(done.size(), 7) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Soil Test Records | Confirmation")).size(), 1) << all;
    // One soil record left: site 1 on River Flat at the listed depth, its notes as typed, both items.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, p.Pdk, h.TestDepthID, h.Notes, h.PABRID FROM SoilRecs h JOIN "
                                        "PdkStats p ON h.PdkID = p.PdkID")),
              QStringList{QStringLiteral("1|River Flat|9801|it's \"dry\"; 100%|0")})
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT d.ID, d.UserPick, d.Result FROM SoilRecsDet d JOIN SoilRecs h ON "
                                        "d.JobNo = h.JobNo ORDER BY d.UserPick")),
              (QStringList{QStringLiteral("9701|1|6.2"), QStringLiteral("9702|2|")}))
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT COUNT(*) FROM SoilRecsDet WHERE JobNo NOT IN (SELECT JobNo FROM "
                                        "SoilRecs)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, g.Stage, d.ID, d.Result FROM (LeafRecs h JOIN GrowthStagesMaster "
                                        "g ON g.GrowthID = h.GrowthID) JOIN LeafRecsDet d ON d.JobNo = h.JobNo")),
              QStringList{QStringLiteral("L1|Journey Flowering|9711|2.8")})
        << all;
}

TEST(LabTestsJourney, ASoilFileIsImportedFromTheSoilWindowAndTheSeasonExported)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString in = home.path() + QStringLiteral("/lab.csv"), out = home.path() + QStringLiteral("/season.csv");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Paddock,Crop,Site,Date,pH (CaCl2),Texture,Notes\r\nRiver Flat,,J1,10/01/2026,6.1,Clay loam,it's "
                "\"heavy\"\r\n");
    }
    MakeDemoWithItems(home.path(), demo,
                      {"UPDATE SoilTest SET UserPick = 0",
                       // The file's paddock name was matched to River Flat by an earlier import.
                       "INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue) VALUES (4, 'PDK', "
                       "'River Flat', 'River Flat (Riv)')"});
    if (::testing::Test::HasFatalFailure())
        return;
    const QString script = QStringLiteral("frmSoilRecs: Tools>mniImportGenericCSV grab Tools>mniExport grab btClose; "
                                          "TextFileImport: btnBrowse cbxSeason=2026 grab btnImport; "
                                          "OpenDialog: fileNameEdit=%1 buttonBox; "
                                          "fmImportListMatch: grab btok; "
                                          "frmCSVExport: edtFileName=%2 cbxYear=2026 grab btnOK")
                               .arg(in, out);
    const TRun run = RunJourney(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                QStringLiteral("DemoSwitch,Soil1"), script, QStringLiteral("soilimport"));
    ExpectCleanRun(run, 5);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string all = run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT p.Pdk, h.[Year], h.Site, CAST(h.TheDate AS INTEGER), h.Notes, h.PABRID "
                                        "FROM SoilRecs h JOIN PdkStats p ON p.PdkID = h.PdkID")),
              QStringList{QStringLiteral("River Flat|2026|J1|46032|it's \"heavy\"|0")})
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT t.LongName, t.TextOrNum, d.Result, d.Comment FROM SoilRecsDet d JOIN "
                                        "SoilTest t ON t.Id = d.ID ORDER BY d.UserPick")),
              (QStringList{QStringLiteral("pH (CaCl2)|N|6.1|"), QStringLiteral("Texture|T||Clay loam")}))
        << all;
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << all;
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QByteArray("Lat,Long,\"Field ID\",\"Sample No\",Site,\"Sample Date\",\"pH (CaCl2)\","
                                              "\"pH (CaCl2) - Comment\",Texture,Notes"));
    EXPECT_TRUE(lines[1].startsWith(",,\"River Flat\",,J1,10/01/2026,6.1,,\"Clay loam\"")) << lines[1].toStdString();
}

TEST(LabTestsJourney, APositionedFileAndASoilTraxFileBecomeRecordsWithMapPoints)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString store = home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb");
    const QString csv = home.path() + QStringLiteral("/points.csv"), sxe = home.path() + QStringLiteral("/samples.sxe");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Latitude,Longitude,Paddock,Crop,Site,Date,pH\r\n-35.101,149.201,River Flat,,G1,10/01/2026,6.1\r\n"
                ",,River Flat,,G2,10/01/2026,6.3\r\n");
        QFile t(sxe);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("$company: Rinex Technology\r\n$version: V100\r\n$program: SoilTRAX\r\n$date: 2026\r\n"
                "$operation: SOILSAMPLING\r\n$type: CSBP\r\nNorth,1768046400,River Flat,T1,0,10,149.202,-35.102,300,1,"
                "12,Loam\r\n$endlayer ==========================\r\n");
    }
    MakeDemoWithItems(home.path(), demo,
                      {"INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue) VALUES (4, 'PDK', "
                       "'River Flat', 'River Flat (Riv)')",
                       "INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue) VALUES (1, 'PDK', "
                       "'River Flat', 'River Flat (Riv)')"});
    if (::testing::Test::HasFatalFailure())
        return;
    const QString script =
        QStringLiteral("frmSoilRecs: Tools>mniImportGenericCSV grab Tools>mniImportSoilTrax grab btClose; "
                       "TextFileImport: btnBrowse cbxSeason=2026 grab btnImport; "
                       "OpenDialog: fileNameEdit=%1 buttonBox; "
                       "fmImportListMatch: grab btok; "
                       "TextFileImport: btnBrowse cbxSeason=2026 grab btnImport; "
                       "OpenDialog: fileNameEdit=%2 buttonBox; "
                       "fmImportListMatch: btok")
            .arg(csv, sxe);
    const TRun run = RunJourney(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                QStringLiteral("DemoSwitch,Soil1"), script, QStringLiteral("soilpoints"));
    ExpectCleanRun(run, 7);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string all = run.Lines.join(u'\n').toStdString();
    // G2 has no position: a record without a point.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, CAST(h.TheDate * 24 AS INTEGER) - CAST(h.TheDate AS INTEGER) * 24, "
                                        "l.PdkID = h.PdkID, l.[Year], l.CropCode FROM SoilRecs h LEFT JOIN MapLinks l "
                                        "ON l.DataLinkID = h.MapID ORDER BY h.Site")),
              (QStringList{QStringLiteral("G1|0|1|2026|#"), QStringLiteral("G2|0|||"), QStringLiteral("T1|12|1|2026|#")}))
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT t.LongName, d.Result FROM SoilRecsDet d JOIN SoilTest t ON t.Id = d.ID "
                                        "JOIN SoilRecs h ON h.JobNo = d.JobNo WHERE h.Site = 'T1' AND t.LongName = 'Gravel %'")),
              QStringList{QStringLiteral("Gravel %|12.0")})
        << all;
    // The points in the map store, each in its kind's group and the season's layer.
    QStringList objects = Rows(demo, QStringLiteral("SELECT l.ObjectID FROM MapLinks l JOIN SoilRecs h ON h.MapID = "
                                                    "l.DataLinkID ORDER BY h.Site"));
    ASSERT_EQ(objects.size(), 2) << all;
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT g.Description, y.Description, Round(p.X, 3), Round(p.Y, 3) FROM Points3d p "
                                         "JOIN Objects o ON o.ObjectID = p.ObjectID JOIN Layers y ON y.LayerID = "
                                         "o.LayerID JOIN LayerGroups g ON g.LayerGroupID = y.LayerGroupID WHERE "
                                         "p.ObjectID IN (%1, %2) ORDER BY p.X")
                                  .arg(objects[0], objects[1])),
              (QStringList{QStringLiteral("CSV Soil Test Data|2026|149.201|-35.101"),
                           QStringLiteral("SoilTrax|2026 (Soil)|149.202|-35.102")}))
        << all;
}

} // namespace

namespace {

const QByteArray kViticultureEdition = "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                                       "    <UseViticulture>1</UseViticulture>\n"
                                       "    <UseMultiClient>1</UseMultiClient>\n  </Config>\n</Function>\n";

// A viticulture-only dataset: the leaf record of a Shiraz block with a boron result, and the advice tables of the
// client register filled; the leaf window's "Recommendation" opens the advice window on it, two boron answers are
// ticked and Advice shows the advice of the marginal class, and the answers are stored in the record when the
// window closes.
TEST(LabTestsJourney, TheLeafWindowsRecommendationOpensTheAdviceAndStoresItsAnswers)
{
    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), kViticultureEdition);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}}, program);
    ASSERT_TRUE(first.Finished);
    const QStringList paddock =
        Rows(data, QStringLiteral("SELECT PdkID FROM PdkStats WHERE ClientID = 2 ORDER BY PdkID LIMIT 1"));
    ASSERT_EQ(paddock.size(), 1);
    const QString pdk = paddock.first();
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"),
          QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (9007, 'Shiraz', -1, 2)"),
          QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current) "
                         "VALUES (9001, 2, %1, 9007, 0, '1999', -1)")
              .arg(pdk),
          QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, PerennialID, Area) "
                         "VALUES (2, %1, '2001', 'A', 9007, 0, 9001, 2.5)")
              .arg(pdk),
          QStringLiteral("UPDATE LeafTest SET UserPick = 0, MeradoNutrientID = 0 WHERE MeradoNutrientID = 192"),
          QStringLiteral("INSERT INTO LeafTest (ID, LongName, UserPick, TextOrNum, MeradoNutrientID) VALUES (9721, "
                         "'Boron (mg/kg)', 1, 'N', 192)"),
          QStringLiteral("INSERT INTO LeafRecs (JobNo, ClientID, PdkID, Year, TheDate, CropCode, Site, PABRID) VALUES "
                         "(99201, 2, %1, '2001', 36951, 'A', 'B1', 0)")
              .arg(pdk),
          QStringLiteral("INSERT INTO LeafRecsDet (JobNo, ID, UserPick, Result, ClientID) VALUES (99201, 9721, 1, 0.8, 2)")})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    // The reference rows of the client register, as delivered with it: the viticulture start keeps them.
    const QString cb = home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb");
    for (const QString &sql :
         {QStringLiteral("INSERT INTO MeradoNutrRecmdOutComes (NutrientID, Nutrient, RangeType, OutCome, LowerValue, "
                         "UpperValue) VALUES (192, NULL, 'Normal', 'Deficient', 0, 0.5), (192, NULL, 'Normal', "
                         "'Marginal', 0.5, 1.2), (192, NULL, 'Normal', 'Adequate', 1.2, 60)"),
          QStringLiteral("INSERT INTO MeradoNutrRecmd (NutrientID, NutrientName, RecCode, Recommendation) VALUES "
                         "(192, 'Boron', '13', 'Treat the soil again before budburst.'), (192, 'Boron', '14', 'Not this one.')")})
        ASSERT_EQ(Rows(cb, sql, true), QStringList()) << sql.toStdString();
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun vit = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Leaf1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("frmLeafRecs: btnMeradoRecmd grab btClose; TMeradoNutrientRecmd: cbBoronSOILTREAT "
                         "cbBoronSYMPTOMS btnBoronRex "
                         "memAdvice?=Treat%20the%20soil%20again%20before%20budburst. grab btnPrint btnClose")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/advice-%1.png")}},
        program);
    const std::string all = vit.Lines.join(u'\n').toStdString();
    ExpectCleanRun(vit, 2);
    // 0.8 is marginal; with the soil treated and symptoms seen the advice is code 13's, which "&Print" sends to the
    // default printer (a machine without one says so); the answers ticked are stored on closing.
    const QStringList messages = Matching(vit.Lines, QStringLiteral("Message: Petiole Nutrient Recommendations"));
    ASSERT_EQ(messages.size(), 1) << all;
    EXPECT_TRUE(messages[0].contains(QStringLiteral("| Please Note | Recommendation printed successfully.")) ||
                messages[0].contains(QStringLiteral("| Error | An Error occurred while printing file Recommendation.")))
        << all;
    EXPECT_EQ(Rows(cb, QStringLiteral("SELECT COUNT(*) FROM MeradoNutrRecmd")), QStringList{QStringLiteral("2")}) << all;
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT BoronSOILTREAT, BoronSYMPTOMS, BoronFoliarSpray, PHLevel, StateIndex FROM "
                                        "LeafRecs WHERE JobNo = 99201")),
              QStringList{QStringLiteral("-1|-1|0|0.0|0")})
        << all;
}

} // namespace

// The salt window's Reports button opens the report selector on the salt results; its basic report is previewed,
// then its details.
TEST(LabTestsJourneyReports, TheSaltWindowsReportsButtonPreviewsTheSaltResults)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    MakeDemoWithItems(home.path(), demo,
                      {"UPDATE SaltTest SET UserPick = 0",
                       "INSERT INTO SaltTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                       "(9001, 'ECe', 1, 'N', 0.5, 4)"});
    if (::testing::Test::HasFatalFailure())
        return;
    const QString script = QStringLiteral(
        "frmSaltRecs: btnAdd DBGrid1[2,0]=6.5 btRpts btClose; "
        "frmSaltRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=S1 btOK; "
        "SoilLeafRepForm: TheStory?=This%20report%20lists%20salt%20test%20results%20for%20the%20selected%20paddocks."
        "%20The%20report%20groups%20records%20by%20paddocks. grab btDoIt btCancel; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunJourney(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                QStringLiteral("DemoSwitch,SaltTest1"), script, QStringLiteral("saltreports"));
    ExpectCleanRun(run, 4);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string all = run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT h.Site, d.ID, d.Result FROM SaltRecs h JOIN SaltRecsDet d ON d.JobNo = "
                                        "h.JobNo")),
              QStringList{QStringLiteral("S1|9001|6.5")})
        << all;
}
