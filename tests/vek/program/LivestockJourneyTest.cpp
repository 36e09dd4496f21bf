// Livestock through the program itself, on a fresh home folder: the features switched on in Customise, a new mob
// made in the mobs window, part of it moved to a paddock of the demonstration data through the livestock wizard
// (three dying on the way), and the livestock diary and the stored stocking rows after it. Moving more head than the
// mob has, unconfirmed, and a move cancelled half-way leave nothing behind. A treatment of two mobs, one in part,
// recorded through the wizard. A transfer out of part of a mob with its expenses. A purchase of a mob made in the mob
// dialog, stocked into a paddock. A sale of part of a mob split into two sale rows on the sales details page. A
// feed made from the feeding page and given to two mobs. Lambs of the maiden ewes born into a new mob, the ewes
// mated and tested, the mating and the test listed as such by the diary. On a cattle station, a sale of three mobs
// in two sale groups and a group transfer, each with its notice. With animal records in use, a mating with the sires
// given as a percentage and a pregnancy test of untagged ewes go through the animal pages and are stored.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A run of the program (the built one when Program is empty) on the home folder with the window commands and
// dialog steps.
TRun RunJourney(const QString &Home, const QString &Commands, const QString &Dialogs, const QString &Program = {})
{
    // The machine's locale is of no account: the C locale's named-month dates are not the date boxes' own.
    QList<QPair<QString, QString>> extra{{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                                         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs}};
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        extra.append({QStringLiteral("VEK_SCREENSHOT"), shots + QStringLiteral("/livestock-%1.png")});
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")}, extra,
                      Program);
}

// A program folder under Home whose edition keeps mobs only (several clients, maps, livestock, no individual
// animals): the journeys of a mob's whole numbers, without the animal pages the wizard adds for identified animals.
QString MobsOnlyProgram(const QString &Home)
{
    return CopyProgramFolder(Home + QStringLiteral("/program"),
                             "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                             "    <UseMultiClient>1</UseMultiClient>\n"
                             "    <UsePrecisionMaps>1</UsePrecisionMaps>\n"
                             "    <UseLivestock>1</UseLivestock>\n  </Config>\n</Function>\n");
}

// The run's transcript as one text.
std::string All(const TRun &Run)
{
    return Run.Lines.join(u'\n').toStdString();
}

// How many of the lines end " -> done".
qsizetype DoneCount(const QStringList &Lines)
{
    return std::count_if(Lines.begin(), Lines.end(),
                         [](const QString &Line) { return Line.endsWith(QStringLiteral(" -> done")); });
}

// Whether the run finished; its exit code 0 and no error trap are expected.
bool CleanRun(const TRun &Run)
{
    EXPECT_TRUE(Run.Finished) << All(Run);
    EXPECT_EQ(Run.ExitCode, 0) << All(Run);
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << All(Run);
    return Run.Finished;
}

// The journey's own mobs: all but the demonstration data's.
#define OWN_MOBS                                                                                                       \
    "(SELECT MobID FROM LS_MobsList WHERE Nickname NOT IN ('Merino Ewes', 'Merino Wethers', 'Angus Steers', "          \
    "'Maiden Ewes'))"

TEST(LivestockJourney, SwitchedOnAMobIsMadeMovedInPartWithDeathsAndTheDiaryAndStockingFollow)
{
    QTemporaryDir home;
    // The mob's name holds both quotes, ";", "%2" and a letter outside ASCII (written encoded in the script).
    const QString name = QStringLiteral("O'Neil \"Big\";%2 \u00c9t\u00e9");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "MobsFrm: btnAdd CloseBtn; "
        "AddFrm: btnNewCat btnNewSubCat cbSex=Female cbYearBorn=2020 seStartNumber=100 "
        "eCommonName=O'Neil%20\"Big\"%3B%252%20\u00c9t\u00e9 btOK; "
        "NewCatFrm: eCategory=Dorper LSType=Sheep btOK; "
        "AddNewSubCatFrm: eName=Ewes eCode=E btOK; "
        // The mob is picked by its code (sex, soft hyphen, year), the demonstration data's mobs being
        // there too; a stocked paddock's item also shows its stocking rate.
        // 150 of the 100 would add 50 to the mob: not confirmed. Then 40 go from the yards to the
        // river flat; 57 stay and 3 died. A second move is cancelled half-way.
        "WizardForm: lbActivity=Livestock%20Movements DoToday Next cbFromFarm=Riverside "
        "MOMobCodesPdk=F\u00ad20* moMobCodes=F\u00ad20* moDestPaddocks=River%20Flat Next Grid[7,1]=150 Grid[7,1]=40 "
        "Commit lbActivity=Livestock%20Movements Next cbFromFarm=Riverside "
        "MOMobCodesPdk=F\u00ad20* moMobCodes=F\u00ad20* moDestPaddocks=Home%20Paddock* Next Cancel; "
        "StockRemain: grab Cancel_Btn; "
        "StockRemain: edtDeaths=3 edtMoving=40 edtLeaving=57 Ok_Btn");
    const TRun run = RunJourney(
        home.path(), QStringLiteral("Customise,DemoSwitch,mniLS_CatMobs,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        dialogs, MobsOnlyProgram(home.path()));
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.size(), 8) << all;
    for (const QString &line : done + Matching(run.Lines, QStringLiteral("Window: ")))
        EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString();

    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString demo = data + QStringLiteral("Budgets/Budget1.mdb");
    // The switch is kept where the feature flags are read.
    EXPECT_EQ(Rows(data + QStringLiteral("ClientsAndBudgets.mdb"),
                   "SELECT Value1 FROM Config WHERE Domain = 'Livestock' AND ClientID = 0"),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(Rows(demo, "SELECT Nickname, NumStart FROM LS_MobsList WHERE MobID IN " OWN_MOBS),
              QStringList{name + QStringLiteral("|100.0")});
    // The current stocking: 57 left in the yards, 40 on the river flat, under the mob's name.
    EXPECT_EQ(Rows(demo, "SELECT S.PdkID, S.[Group], S.Tally FROM LS_StkdPdks AS S WHERE S.[Current] <> 0 AND "
                         "S.MobID IN " OWN_MOBS " ORDER BY S.PdkID"),
              (QStringList{QStringLiteral("-1|") + name + QStringLiteral("|57"),
                           QStringLiteral("1|") + name + QStringLiteral("|40")}));
    EXPECT_EQ(Rows(demo, "SELECT Pdk FROM PdkStats WHERE PdkID = 1"), QStringList{QStringLiteral("River Flat")});
    // Two jobs besides the mob's start: the deaths (a number change) and the move.
    EXPECT_EQ(Rows(demo, "SELECT ActivityID, PdkID, Deaths, [Add] FROM LS_MobStats WHERE MobID IN " OWN_MOBS
                         " ORDER BY JobNo"),
              (QStringList{QStringLiteral("1154|-1|0.0|100"), QStringLiteral("1154|-1|3.0|0")}));
    EXPECT_EQ(Rows(demo, "SELECT FromPdkID, ToPdkID, Tally FROM LS_Moves WHERE MobID IN " OWN_MOBS),
              QStringList{QStringLiteral("-1|1|40")});
    EXPECT_EQ(Rows(demo, "SELECT COUNT(*) FROM (SELECT DISTINCT JobNo FROM LS_StkdPdks WHERE MobID IN " OWN_MOBS ")"),
              QStringList{QStringLiteral("3")});
    // The livestock diary lists both on the day of the move.
    EXPECT_EQ(Rows(demo, "SELECT movrecs <> 0, numrecs <> 0 FROM LA_Diary WHERE TheDate IN (SELECT TheDate FROM "
                         "LS_Moves WHERE MobID IN " OWN_MOBS ")"),
              QStringList{QStringLiteral("1|1")});
}

TEST(LivestockJourney, ATreatmentOfTwoMobsIsRecordedThroughTheWizardAndStoredPerMob)
{
    QTemporaryDir home;
    // A drenching activity made in the activities setup; then 100 of the 120 maiden ewes and all 250 wethers of
    // Riverside drenched through the wizard from the diary's Add.
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "frmJobsList: btAdd; "
        "TfrmLSActivityMaint: edActivity=Drenching btOK; "
        "WizardForm: lbActivity=Veterinary%20Treatments DoToday Next cbFromFarm=Riverside "
        "moMobCodes=F\u00ad25* moMobCodes=N\u00ad24* Selected[4,1]=100 Next Next Selections[0,ActivityID]=Drenching "
        "Commit Cancel");
    const TRun run = RunJourney(
        home.path(), QStringLiteral("Customise,DemoSwitch,mniLS_Act,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        dialogs);
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    for (const QString &line : done + Matching(run.Lines, QStringLiteral("Window: ")))
        // The setup window has no close button of its own: the run closes it as a user would.
        EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done")) ||
                    line.startsWith(QStringLiteral("Dialog: frmJobsList |")))
            << line.toStdString();
    EXPECT_EQ(DoneCount(done), 4) << all;

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QStringList stockingBefore =
        Rows(QFileInfo(ProgramFile()).absolutePath() + QStringLiteral("/Template/Budgets/Budget1.mdb"),
             "SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 ORDER BY MobID, PdkID");
    // One row per mob, with the head treated and the head standing; the job's date on the diary.
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, R.Tally, R.CurrentMobTally, A.Activity, R.ConID, R.JobNo > 0 FROM "
                         "ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = M.MobID INNER JOIN LS_Activity AS "
                         "A ON R.ActivityID = A.ActivityID ORDER BY M.Nickname"),
              (QStringList{QStringLiteral("Maiden Ewes|100.0|120|Drenching|-1|1"),
                           QStringLiteral("Merino Wethers|250.0|250|Drenching|-1|1")}));
    EXPECT_EQ(Rows(demo, "SELECT COUNT(DISTINCT JobNo) FROM ls_MobRecs"), QStringList{QStringLiteral("1")});
    // A treatment moves no head.
    EXPECT_EQ(Rows(demo, "SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 ORDER BY MobID, PdkID"),
              stockingBefore);
    EXPECT_EQ(Rows(demo, "SELECT vetrecs <> 0 FROM LA_Diary WHERE TheDate IN (SELECT TheDate FROM ls_MobRecs)"),
              QStringList{QStringLiteral("1")});
}

TEST(LivestockJourney, AFeedMadeOnTheFeedingPageIsGivenToTwoMobsAndStoredPerMob)
{
    QTemporaryDir home;
    // 100 of the 120 maiden ewes and all 250 wethers of Riverside fed through the wizard from the diary's Add, with a
    // feed made through the page's "New Consumable..." at 2.00 a unit.
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "WizardForm: lbActivity=Supplementary%20Feed DoToday Next cbFromFarm=Riverside "
        "moMobCodes=F\u00ad25* moMobCodes=N\u00ad24* Selected[4,1]=100 Next Next NewConsumable "
        "Selections[0,Consumable]=Lucerne%20Hay Commit Cancel; "
        "TfrmLSConsum: edName=Lucerne%20Hay edCost=2 btOK");
    const TRun run = RunJourney(
        home.path(), QStringLiteral("Customise,DemoSwitch,mniLS_Act,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        dialogs);
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(DoneCount(done), 3) << all;

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // One row per mob with its head fed, activity 1, the rate of 1 a head a chosen feed starts with and the
    // feed's cost per unit.
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, R.Tally, R.CurrentMobTally, R.ActivityID, C.Consumable, C.Type, R.RateHd, "
                         "R.Cost, R.JobNo > 0 FROM (ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = M.MobID) "
                         "INNER JOIN Consumables AS C ON R.ConID = C.ConID ORDER BY M.Nickname"),
              (QStringList{QStringLiteral("Maiden Ewes|100.0|120|1|Lucerne Hay|32|1.0|2.0|1"),
                           QStringLiteral("Merino Wethers|250.0|250|1|Lucerne Hay|32|1.0|2.0|1")}));
    EXPECT_EQ(Rows(demo, "SELECT COUNT(DISTINCT JobNo) FROM ls_MobRecs"), QStringList{QStringLiteral("1")});
}

TEST(LivestockJourney, PartOfAMobTransferredOutLeavesItsPaddockWithTheExpensesOnItsStatisticsRow)
{
    QTemporaryDir home;
    // 100 of the 120 maiden ewes of Riverside transferred out at 2.50 a head, with 10.00 of other costs.
    const QString dialogs =
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "WizardForm: lbActivity=Mob%20Transfers DoToday Next cbFromFarm=Riverside moMobCodes=F\u00ad25* "
                       "grdSel[0,Tally]=100 grdSel[0,CostPerHead]=2.5 edMiscCosts=10 Next Commit Cancel");
    const TRun run = RunJourney(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"), dialogs);
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(DoneCount(done), 2) << all;

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    EXPECT_EQ(
        Rows(demo,
             "SELECT M.Nickname, S.ActivityID, S.PdkID, S.CurrentMobTally, S.Transfers, S.SaleGroup, S.MiscCosts, "
             "S.TotVal, S.CostPerHead, S.JobNo > 0 FROM LS_MobStats AS S INNER JOIN LS_MobsList AS M ON "
             "S.MobID = M.MobID WHERE S.ActivityID = 1166"),
        QStringList{QStringLiteral("Maiden Ewes|1166|2|120|-100|E|10.0|260.0|2.6|1")});
    // 20 stay where they were.
    EXPECT_EQ(Rows(demo, "SELECT S.PdkID, S.Tally FROM LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON S.MobID = "
                         "M.MobID WHERE S.[Current] <> 0 AND M.Nickname = 'Maiden Ewes'"),
              QStringList{QStringLiteral("2|20")});
    // One job for the one line.
    EXPECT_EQ(Rows(demo, "SELECT COUNT(DISTINCT JobNo) FROM LS_MobStats WHERE ActivityID = 1166"),
              QStringList{QStringLiteral("1")});
}

TEST(LivestockJourney, AMobMadeInTheMobDialogIsPurchasedIntoAPaddockWithItsCostsOnItsStatisticsRow)
{
    QTemporaryDir home;
    // 12 head of a new merino mob bought at 80.00 a head into the river flat, with 24.00 of other costs.
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "WizardForm: lbActivity=Livestock%20Purchases DoToday Next Selections[0,MobCode] "
        "Selections[0,PdkID]=River%20Flat%20:%20Riverside Selections[0,Tally]=12 Selections[0,CostPerHead]=80 "
        "edMiscCosts=24 grab Commit Cancel; "
        "NewExistingMobFrm: SpeedButton2 cbCategory=Sheep cbSubCats=Merino cbSex=Male cbYearBorn=Mixed eTag=PJ "
        "Ok_Btn");
    const TRun run = RunJourney(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"), dialogs);
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    EXPECT_EQ(DoneCount(Matching(run.Lines, QStringLiteral("Dialog: "))), 3) << all;

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // Cost per head 80 + 24 / 12.
    EXPECT_EQ(Rows(demo, "SELECT S.PdkID, S.Purchases, S.MiscCosts, S.TotVal, S.CostPerHead, S.JobNo > 0 FROM "
                         "LS_MobStats AS S WHERE S.ActivityID = 1161 AND S.MobID IN " OWN_MOBS),
              QStringList{QStringLiteral("1|12|24.0|984.0|82.0|1")});
    EXPECT_EQ(Rows(demo, "SELECT S.PdkID, S.Tally FROM LS_StkdPdks AS S WHERE S.[Current] <> 0 AND S.Tally > 0 AND "
                         "S.MobID IN " OWN_MOBS),
              QStringList{QStringLiteral("1|12")});
    EXPECT_EQ(Rows(demo, "SELECT COUNT(*) FROM LA_Diary WHERE pchrecs <> 0 AND TheDate IN (SELECT TheDate FROM "
                         "LS_MobStats WHERE ActivityID = 1161)"),
              QStringList{QStringLiteral("1")});
}

TEST(LivestockJourney, PartOfAMobSoldInTwoSaleRowsIsStoredPerRowWithItsPrices)
{
    QTemporaryDir home;
    // 100 of the 120 maiden ewes sold: 60 of 45 kg at 3.00 a kilogram, the 40 left at 120.00 a head.
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "WizardForm: lbActivity=Livestock%20Sales DoToday Next cbFromFarm=Riverside moMobCodes=F\u00ad25* "
        "grdSel[0,Tally]=100 Next Selections[0,Tally]=60 Selections[0,AveWeight]=45 Selections[0,PriceKg]=3 "
        "Selections[1,CostPerHead]=120 eMiscCosts=50 grab Next Next Next grab Commit Cancel");
    const TRun run = RunJourney(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"), dialogs);
    ASSERT_TRUE(CleanRun(run));
    EXPECT_EQ(DoneCount(Matching(run.Lines, QStringLiteral("Dialog: "))), 2) << All(run);

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, S.PdkID, S.Sales, S.AveWeight, S.PriceKg, S.CostPerHead, S.TotVal, "
                         "S.MiscCosts FROM LS_MobStats AS S INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID WHERE "
                         "S.ActivityID = 1160 ORDER BY S.Sales DESC"),
              (QStringList{QStringLiteral("Maiden Ewes|2|60|45.0|3.0|135.0|8100.0|30.0"),
                           QStringLiteral("Maiden Ewes|2|40|0.0|0.0|120.0|4800.0|20.0")}));
    EXPECT_EQ(Rows(demo, "SELECT S.PdkID, S.Tally FROM LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON S.MobID = "
                         "M.MobID WHERE S.[Current] <> 0 AND M.Nickname = 'Maiden Ewes'"),
              QStringList{QStringLiteral("2|20")});
    EXPECT_EQ(Rows(demo, "SELECT COUNT(*) FROM LA_Diary WHERE salrecs <> 0 AND TheDate IN (SELECT TheDate FROM "
                         "LS_MobStats WHERE ActivityID = 1160)"),
              QStringList{QStringLiteral("1")});
}

TEST(LivestockJourney, OnACattleStationASaleOfTwoSaleGroupsAndAGroupTransferAreStoredPerMob)
{
    QTemporaryDir home;
    // Cattle-station and transfer features on, a station for the notices, and a mob of hoggets (sale group B) of
    // 100 in the yards. Sold: 20 of the maiden ewes and 10 of the wethers (group A; 25 at 100.00, the 5 left at
    // 80.00) and 10 hoggets (group B, at 90.00), each group's head shared over its own mobs. Then 10 more of the
    // ewes and 10 hoggets transferred out as a group at 70.00 and 60.00. Each job's notice is made from the page.
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: PageControl1=3 cbCattleStation btOK; "
        "LS_SupplierList: btAdd1 edStations=Home%20Station btPost1 btClose; "
        "MobsFrm: btnAdd CloseBtn; "
        "AddFrm: cbCategory=Sheep btnNewSubCat cbSex=Female cbYearBorn=2020 seStartNumber=100 "
        "eCommonName=Hoggets btOK; "
        "AddNewSubCatFrm: eName=Hoggets eCode=B btOK; "
        "WizardForm: lbActivity=Livestock%20Sales DoToday Next cbFromFarm=Riverside cbStocktype=Sheep "
        "moMobCodes=F\u00ad25* moMobCodes=N\u00ad24* moMobCodes=F\u00ad20* grdSel[0,Tally]=10 grdSel[1,Tally]=20 "
        "grdSel[2,Tally]=10 grab Next Selections[0,Tally]=25 Selections[0,CostPerHead]=100 Selections[2,CostPerHead]=80 "
        "Selections[1,CostPerHead]=90 btnSAN grab Next Next Next Commit "
        "lbActivity=Stock%20Transfers%20Out DoToday Next cbFromFarm=Riverside cbStocktype=Sheep "
        "moMobCodes=F\u00ad25* moMobCodes=F\u00ad20* grdSel[0,Tally]=10 grdSel[1,Tally]=10 Next Next "
        "Selections[0,CostPerHead]=70 Selections[1,CostPerHead]=60 btnSAN grab Commit Cancel; "
        "ls_SANRecs: grab btSave; "
        "ls_SANRecs: btSave");
    const TRun run = RunJourney(
        home.path(),
        QStringLiteral("Customise,DemoSwitch,LivestockServices1,mniLS_CatMobs,LivestockActivitiesDiary1,"
                       "@LS_DiaryForm: Add"),
        dialogs);
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    EXPECT_EQ(DoneCount(Matching(run.Lines, QStringLiteral("Dialog: "))), 8) << all;

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const auto byMob = [&demo](int Activity, const char *Head) {
        return Rows(demo, QStringLiteral("SELECT M.Nickname, S.SaleGroup, Sum(S.%1), Sum(S.TotVal) FROM LS_MobStats AS S "
                                         "INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID WHERE S.ActivityID = %2 "
                                         "GROUP BY M.Nickname, S.SaleGroup ORDER BY M.Nickname")
                                .arg(QLatin1String(Head))
                                .arg(Activity));
    };
    // Group A's 25 at 100.00 and 5 at 80.00 shared by head over the ewes and the wethers (17 and 8, then the 3 and
    // 2 each has left); group B's 10 to the hoggets whole. Each mob's rows hold the head it sold.
    EXPECT_EQ(byMob(1160, "Sales"),
              (QStringList{QStringLiteral("Hoggets|B|10|900.0"), QStringLiteral("Maiden Ewes|A|20|1940.0"),
                           QStringLiteral("Merino Wethers|A|10|960.0")}))
        << all;
    EXPECT_EQ(byMob(1174, "Transfers"),
              (QStringList{QStringLiteral("Hoggets|B|10|600.0"), QStringLiteral("Maiden Ewes|A|10|700.0")}))
        << all;
    // A notice per job, its number on the job's rows.
    EXPECT_EQ(Rows(demo, "SELECT S.ActivityID, Count(DISTINCT S.SANID), Count(*) FROM LS_MobStats AS S INNER JOIN "
                         "QV_san AS Q ON S.SANID = Q.SANID WHERE S.ActivityID IN (1160, 1174) GROUP BY S.ActivityID"),
              (QStringList{QStringLiteral("1160|1|5"), QStringLiteral("1174|1|2")}))
        << all;
    // What stands after both: 90 maiden ewes, 240 wethers, 80 hoggets in the yards.
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, S.PdkID, S.Tally FROM LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON "
                         "S.MobID = M.MobID WHERE S.[Current] <> 0 AND S.Tally > 0 AND M.Nickname IN ('Maiden Ewes', "
                         "'Merino Wethers', 'Hoggets') ORDER BY M.Nickname"),
              (QStringList{QStringLiteral("Hoggets|-1|80"), QStringLiteral("Maiden Ewes|2|90"),
                           QStringLiteral("Merino Wethers|1|240")}))
        << all;
    EXPECT_EQ(Rows(demo, "SELECT salrecs <> 0, quvogrpsalesrecs <> 0 FROM LA_Diary WHERE TheDate IN (SELECT TheDate "
                         "FROM LS_MobStats WHERE ActivityID = 1174)"),
              QStringList{QStringLiteral("1|1")});
}

TEST(LivestockJourney, BirthsToTheMaidenEwesGoIntoANewMobInTheirPaddockAndAMatingIsStoredPerDamMob)
{
    QTemporaryDir home;
    // 90 lambs and 2 stillborn of 100 of the 120 maiden ewes into a mob made in the offspring mob dialog, a
    // reproductive season made from the births page; then 100 of them mated at 2.00 a head with 3 % sires, and 100
    // tested with 80 pregnant. The diary lists the mating under its season and the test as a pregnancy test; the
    // test opened from there shows its numbers.
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "WizardForm: lbActivity=Livestock%20Births DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* "
        "edtMothers=100 edtLive=90 edtStillborn=2 btnNewSeason grdOffspring[0,MobCode] grdOffspring[0,Tally]=90 Post grab "
        "Commit "
        "lbActivity=Mating%20Records DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* edtNum=100 edtcph=2 "
        "edtPerc=3 cbxMatingSeason=Spring%202026 grab Commit "
        "lbActivity=Pregnancy%20Tests DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* edtNum=100 "
        "edtTotal=80 cbxMatingSeason=Spring%202026 grab Commit Cancel; "
        "fmMatingSeasons: btAdd btClose; "
        "fmAddMatingSeason: edtSeason=Spring%202026 cbLivestockType=(All) chkDefault grab btOK; "
        "NewExistingMobFrm: SpeedButton2 cbCategory=Sheep cbSubCats=Merino cbSex=Male cbYearBorn=Mixed eTag=LB "
        "Ok_Btn; "
        "WizardForm: Next edtNum?=100 edtTotal?=80 grab Cancel");
    const TRun run = RunJourney(home.path(),
                                QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add,"
                                               "@LS_DiaryForm: RecList=Spring%202026 RecList=Pregnancy%20Test grab "
                                               "EditRec"),
                                dialogs, MobsOnlyProgram(home.path()));
    ASSERT_TRUE(CleanRun(run));
    const std::string all = All(run);
    EXPECT_EQ(DoneCount(Matching(run.Lines, QStringLiteral("Dialog: "))), 6) << all;
    EXPECT_EQ(DoneCount(Matching(run.Lines, QStringLiteral("Window: "))), 2) << all;

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // One births row: the new mob's 90 lambs born to 100 of the maiden ewes in their paddock, with the season's
    // year as the lambs' year born.
    EXPECT_EQ(Rows(demo, "SELECT D.Nickname, S.PdkID, S.Births, S.DamTally, S.StillBorns, S.CurrentMobTally, "
                         "length(S.SRYearBorn), S.JobNo > 0 FROM LS_MobStats AS S INNER JOIN LS_MobsList AS D ON "
                         "S.DamMobID = D.MobID WHERE S.ActivityID = 1162 AND S.MobID IN " OWN_MOBS),
              QStringList{QStringLiteral("Maiden Ewes|2|90|100|2|120|4|1")});
    EXPECT_EQ(Rows(demo, "SELECT S.PdkID, S.Tally FROM LS_StkdPdks AS S WHERE S.[Current] <> 0 AND S.Tally > 0 AND "
                         "S.MobID IN " OWN_MOBS),
              QStringList{QStringLiteral("2|90")});
    EXPECT_EQ(Rows(demo, "SELECT COUNT(*) FROM LA_Diary WHERE bthrecs <> 0 AND TheDate IN (SELECT TheDate FROM "
                         "LS_MobStats WHERE ActivityID = 1162)"),
              QStringList{QStringLiteral("1")});
    // The mating: one mob record of the maiden ewes with the built-in mating activity, no sire mobs.
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, R.Tally, R.CurrentMobTally, R.RateHd, R.Cost, R.TtlCst, A.Activity, "
                         "R.ConID, R.JobNo > 0 FROM (ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = "
                         "M.MobID) INNER JOIN LS_Activity AS A ON R.ActivityID = A.ActivityID WHERE R.ActivityID = -1"),
              QStringList{QStringLiteral("Maiden Ewes|100.0|120|3.0|2.0|200.0|Mating|-1|1")})
        << all;
    EXPECT_EQ(Rows(demo, "SELECT COUNT(*) FROM LS_MateSires"), QStringList{QStringLiteral("0")});
    // The test: one mob record of the built-in pregnancy activity in the new season, the 80 with one embryo.
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, R.ActivityID, R.Tally, R.RateHd, S.MatingSeason, A.OneEmbryo, "
                         "A.Pregnant FROM ((ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = M.MobID) "
                         "INNER JOIN LS_MatingSeasons AS S ON R.MatingID = S.MatingID) INNER JOIN LS_Attributes AS A "
                         "ON (A.JobNo = R.JobNo AND A.MobID = R.MobID) WHERE R.ActivityID <> -1"),
              QStringList{QStringLiteral("Maiden Ewes|-2|100.0|80.0|Spring 2026|80|-1")})
        << all;
    // The day's diary row marks births, a mating and a pregnancy test, and no treatment.
    EXPECT_EQ(Rows(demo, "SELECT bthrecs <> 0, matrecs <> 0, prgrecs <> 0, vetrecs <> 0 FROM LA_Diary WHERE TheDate "
                         "IN (SELECT TheDate FROM ls_MobRecs)"),
              QStringList{QStringLiteral("1|1|1|0")});
}

// With animal records in use, as a new installation keeps them: 100 of the 120 maiden ewes mated at 2.00 a head with
// 3 % sires and no sire mob (the data holds no males), in a reproductive season made from the page, go on through
// the dams' animals, none of them tagged, and the pairs, which have no male to pair, and are stored as the mob's
// mating; then 100 of them tested with 80 carrying one embryo go on through the females to test (the head without
// tags are tested) and the results page, which has no female, and are stored as the mob's test.
TEST(LivestockJourney, WithAnimalRecordsAMatingAndATestOfUntaggedEwesGoThroughTheAnimalPagesAndAreStored)
{
    QTemporaryDir home;
    const QString dialogs = QStringLiteral(
        "WizardForm: lbActivity=Mating%20Records DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* "
        "edtNum=100 edtcph=2 edtPerc=3 btnNewSeason cbxMatingSeason=Spring%202026 grab Next grab Next grab Commit "
        "lbActivity=Pregnancy%20Tests DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* edtNum=100 edt1=80 "
        "cbxMatingSeason=Spring%202026 Next grab Next grab Commit Cancel; "
        "fmMatingSeasons: btAdd btClose; "
        "fmAddMatingSeason: edtSeason=Spring%202026 cbLivestockType=(All) chkDefault btOK");
    const TRun run =
        RunJourney(home.path(), QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"), dialogs);
    ASSERT_TRUE(CleanRun(run));
    EXPECT_EQ(DoneCount(Matching(run.Lines, QStringLiteral("Dialog: "))), 3) << All(run);

    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // The mating (activity -1, the sires' percentage as its rate) and the test (activity -2, 80 % expected), both in
    // the season made.
    EXPECT_EQ(Rows(demo, "SELECT M.Nickname, R.ActivityID, R.Tally, R.CurrentMobTally, R.RateHd, R.Cost, R.TtlCst, "
                         "S.MatingSeason, R.JobNo > 0 FROM (ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = "
                         "M.MobID) INNER JOIN LS_MatingSeasons AS S ON R.MatingID = S.MatingID ORDER BY R.ActivityID "
                         "DESC"),
              (QStringList{QStringLiteral("Maiden Ewes|-1|100.0|120|3.0|2.0|200.0|Spring 2026|1"),
                           QStringLiteral("Maiden Ewes|-2|100.0|120|80.0|0.0|0.0|Spring 2026|1")}))
        << All(run);
    EXPECT_EQ(Rows(demo, "SELECT A.OneEmbryo, A.Pregnant FROM LS_Attributes AS A INNER JOIN ls_MobRecs AS R ON "
                         "(A.JobNo = R.JobNo AND A.MobID = R.MobID) WHERE R.ActivityID = -2"),
              QStringList{QStringLiteral("80|-1")});
    for (const char *table : {"LS_MateSires", "SA_MatingDams", "SA_PregTests"})
        EXPECT_EQ(Rows(demo, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                  QStringList{QStringLiteral("0")})
            << table;
    EXPECT_EQ(Rows(demo, "SELECT matrecs <> 0, prgrecs <> 0 FROM LA_Diary WHERE TheDate IN (SELECT TheDate FROM "
                         "ls_MobRecs)"),
              QStringList{QStringLiteral("1|1")});
}

} // namespace
