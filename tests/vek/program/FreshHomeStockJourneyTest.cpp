// A new user's stock, weather, store and soil records on a fresh home folder, each made by hand through the
// program's screens (clicks at what is shown, keys typed into the editor that opens), nothing made by SQL or
// fixtures: a farm and a paddock first; livestock, on from the start, gets a mob made in the mobs window, a purchase
// into the paddock and a move of part of the mob out of the yards through the livestock wizard; an animal added to
// the mob in the register with a visual ID made in the tag list the register's picker opens, then weighed; a
// rainfall day typed on a new station's year and the weekly totals printed to the scripted printer; a chemical made
// in the list set-up bought into a new store; a soil test on the paddock with its item made where the soil window
// offers it and its result typed in the grid. Each run is a program start of its own; the stored rows are checked
// after each.

#include "tests/vek/program/FreshHome.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class FreshHomeStockJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    // A fresh home's dataset: the main one.
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/VEK.mdb"); }

    // One run; every dialog and window entry must be done, no command fail and no trap show.
    TRun Run(const QString &Commands, const QStringList &Dialogs, const QString &Answers = QString(),
             const QList<QPair<QString, QString>> &Extra = {})
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        // The machine's locale is of no account: the C locale's named-month dates are not the date boxes' own.
        QList<QPair<QString, QString>> env{
            {QStringLiteral("LC_ALL"), QStringLiteral("C")},
            {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
            {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
            {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/freshstock-%1.png")}};
        env << Extra;
        const TRun run = RunProgram(Home.path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers,
                                    {QStringLiteral("/nosplash")}, env);
        const std::string all = Transcript(run);
        EXPECT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
        EXPECT_EQ(done.size(), Dialogs.size()) << all;
        for (const QString &line : done + Matching(run.Lines, QStringLiteral("Window: ")))
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString() << "\n" << all;
        for (const QString &line : Matching(run.Lines, QStringLiteral("Command: ")))
            EXPECT_FALSE(line.contains(QStringLiteral(" -> failed: "))) << line.toStdString();
        return run;
    }

    // The farm and its paddock, made on the farms and paddocks list.
    void MakeFarmAndPaddock()
    {
        Run(FreshHomeFarmCommand, FreshHomeFarmSteps());
        ASSERT_EQ(Rows(Data(), QStringLiteral("SELECT f.Farm, p.Pdk, p.Size FROM PdkStats p JOIN Farms f ON f.FarmID = "
                                              "p.FarmID")),
                  QStringList{QStringLiteral("Hillview|North Block|50.0")});
    }

    // A mob of 100 merino ewes born 2020 in the yards, made in the mobs window with its category and sub-category;
    // its mob code, as the pickers show it.
    QString MakeMob()
    {
        Run(QStringLiteral("mniLS_CatMobs"),
            {QStringLiteral("MobsFrm: btnAdd CloseBtn"),
             QStringLiteral("AddFrm: btnNewCat btnNewSubCat cbSex=Female cbYearBorn=2020 seStartNumber=100 "
                            "eCommonName=Merino%20Ewes btOK"),
             QStringLiteral("NewCatFrm: eCategory=Merino LSType=Sheep btOK"),
             QStringLiteral("AddNewSubCatFrm: eName=Ewes eCode=E btOK")});
        EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Nickname, Sex, YearBorn, NumStart FROM LS_MobsList")),
                  QStringList{QStringLiteral("Merino Ewes|F|2020|100.0")});
        EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0")),
                  QStringList{QStringLiteral("-1|100")});
        return Rows(Data(), QStringLiteral("SELECT MobCode FROM LS_MobsList")).value(0);
    }

    QString PaddockID() const { return Rows(Data(), QStringLiteral("SELECT PdkID FROM PdkStats")).value(0); }
};

// A partial move with animal records in use (a new installation keeps them) goes on to the animals' page, where the
// mob's head without tags are moved as counted: no "leave some behind" question, the rest stays.
TEST_F(FreshHomeStockJourney, LivestockOnAMobMadePurchasedAndMovedInPartThroughTheWizard)
{
    MakeFarmAndPaddock();
    if (HasFatalFailure())
        return;
    // A new installation starts with livestock on.
    EXPECT_EQ(Rows(Home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb"),
                   QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'Livestock' AND ClientID = 0")),
              QStringList{QStringLiteral("1")});
    const QString mob = MakeMob();
    ASSERT_FALSE(mob.isEmpty());
    // 20 more bought into the paddock at 90.00 a head, the mob picked from the cell's mob dialog; then 40 of the
    // 100 in the yards moved to the paddock.
    Run(QStringLiteral("LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        {QStringLiteral("WizardForm: lbActivity=Livestock%20Purchases DoToday Next Selections[0,MobCode] "
                        "Selections[0,PdkID]=North%20Block%20:%20Hillview Selections[0,Tally]=20 "
                        "Selections[0,CostPerHead]=90 grab Commit "
                        "lbActivity=Livestock%20Movements DoToday Next cbFromFarm=Hillview moMobCodes=F\u00ad20* "
                        "moDestPaddocks=North%20Block* Next Grid[7,1]=40 Next grab Commit Cancel"),
         QStringLiteral("NewExistingMobFrm: MobListBox=") + ScriptedText(mob + QStringLiteral(" : Merino Ewes  [100]")) +
             QStringLiteral(" Ok_Btn")});
    const QString paddock = PaddockID();
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT PdkID, Purchases, CostPerHead, TotVal, JobNo > 0 FROM LS_MobStats "
                                          "WHERE ActivityID = 1161")),
              QStringList{paddock + QStringLiteral("|20|90.0|1800.0|1")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT FromPdkID, ToPdkID, Tally FROM LS_Moves")),
              QStringList{QStringLiteral("-1|") + paddock + QStringLiteral("|40")});
    // 60 stay in the yards; the paddock holds the 20 bought and the 40 moved.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 ORDER BY PdkID")),
              (QStringList{QStringLiteral("-1|60"), paddock + QStringLiteral("|60")}));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT pchrecs <> 0, movrecs <> 0 FROM LA_Diary")),
              QStringList{QStringLiteral("1|1")});
}

TEST_F(FreshHomeStockJourney, AnAnimalAddedWithAVisualIDFromTheTagListIntoTheMobAndWeighed)
{
    MakeFarmAndPaddock();
    if (HasFatalFailure())
        return;
    const QString mob = MakeMob();
    ASSERT_FALSE(mob.isEmpty());
    // The visual ID picker is empty: its "Visual ID List..." makes three tags without the year, the first is picked.
    Run(QStringLiteral("SARecord,@fmIARMain: btnShowAnimals>miCurrent pcDetails=0 btnAddAnimal"),
        {QStringLiteral("fmSingleEdit: cbxSex=Female btnVisualID edtNickname=Bella btnMobPdk grab btnOK"),
         QStringLiteral("fmPickList: btnExtra lbItems=HV0001 btnOK"), QStringLiteral("fmVIDList: btnCreate grab btnClose"),
         QStringLiteral("fmVisualIDs: chkIncYear edtTag=HV edtNumAnimals=3 grab btnOK"),
         QStringLiteral("NewExistingMobFrm: MobListBox=") +
             ScriptedText(QStringLiteral("*Yards* : ") + mob + QStringLiteral(" [100 Unidentified]")) +
             QStringLiteral(" Ok_Btn")},
        QStringLiteral(",Add Animal's Details=6"));
    const QString id = Rows(Data(), QStringLiteral("SELECT AnimalID FROM SA_AllAnimals")).value(0);
    ASSERT_FALSE(id.isEmpty());
    const QString mobID = Rows(Data(), QStringLiteral("SELECT MobID FROM LS_MobsList")).value(0);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT VisualID, NickName, Sex, Status, MobID, PdkID FROM SA_AllAnimals")),
              QStringList{QStringLiteral("HV0001|Bella|F|0|") + mobID + QStringLiteral("|-1")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT VisualID, Assigned, AssignedTo FROM SA_VIDList ORDER BY VisualID")),
              (QStringList{QStringLiteral("HV0001|-1|") + id, QStringLiteral("HV0002|0|"), QStringLiteral("HV0003|0|")}));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT FromMobID, FromPdkID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE "
                                          "AnimalID = ") + id),
              QStringList{QStringLiteral("-99|-99|") + mobID + QStringLiteral("|-1")});
    if (HasFailure())
        return;

    // Weighed from the register's Weights page.
    Run(QStringLiteral("SARecord,@fmIARMain: btnShowAnimals>miCurrent pcDetails=2 btnTools2>miAddRecord0"),
        {QStringLiteral("fmWeight: txtVisualID?=HV0001 edtWeight=52.5 grab btnOK")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT AnimalID, Weight, IsValidWeight FROM SA_WeightRecs")),
              QStringList{id + QStringLiteral("|52.5|-1")});
}

TEST_F(FreshHomeStockJourney, ARainfallDayOnANewStationsYearAndItsWeeklyTotalsPrinted)
{
    // The daily page opens on January of the new year: two months on, the 15th of March.
    Run(QStringLiteral("Rainfall1"),
        {QStringLiteral("frmRainfall: mniAddDaily btnNextMonth btnNextMonth Day15=12.5 grab btnSave btnClose"),
         QStringLiteral("frmGaugeYearMaint: btnNew edtYear=2026 btOK"),
         QStringLiteral("frmRainGaugeMaint: edtStation=Homestead btOK")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Gauge FROM RainGauges")), QStringList{QStringLiteral("Homestead")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT d.[Month], d.Day15, d.Wets, d.MonthTot FROM DayTotal d JOIN "
                                          "RainGauges g ON g.GaugeID = d.GaugeID WHERE d.[Year] = '2026' AND "
                                          "d.MonthTot <> 0")),
              QStringList{QStringLiteral("3|12.5|1.0|12.5")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Rain, MarTot, Marwet FROM MonthTot WHERE [Year] = '2026'")),
              QStringList{QStringLiteral("12.5|12.5|1.0")});
    if (HasFailure())
        return;

    const QString pdf = Home.filePath(QStringLiteral("weekly.pdf"));
    const TRun run = Run(QStringLiteral("Rainfall1"),
                         {QStringLiteral("frmRainfall: molGaugeYear=2026 mniWeeklyTotals btnClose"),
                          QStringLiteral("RainPickStnYear: btOK"), QStringLiteral("ovPreviewForm: grab PrintBtn CloseBtn")},
                         QString(), {{QStringLiteral("VEK_SCRIPTED_PRINTER"), pdf}});
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Printed: ")).size(), 1) << Transcript(run);
    const QString text = PdfLayoutText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Homestead Weekly Rainfall Totals Report"))) << text.toStdString();
    // The 15th falls in the week from Monday the 9th.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Mon 9 Mar 2026 +12.5\\n")))) << text.toStdString();
}

TEST_F(FreshHomeStockJourney, AChemicalMadeInTheListSetUpIsBoughtIntoANewStore)
{
    Run(QStringLiteral("Chemicals1,mniInv"),
        {QStringLiteral("ListsForm: btnAddChemicals btnClose"),
         QStringLiteral("TfrmChemicals: cbChemType=Herbicide cbName=Glyphosate%20450 edCost=6.2 btOK"),
         QStringLiteral("InventoryForm: btnAdd grab btnClose"),
         QStringLiteral("InventoryMaintenanceForm: cbKind=Chemical cbItem=Glyphosate%20450 edPrice=6.5 edQuantity=200 "
                        "edBatchNo=GL-1 btnNewLocation grab btOK"),
         QStringLiteral("InputForm: edInput=Chem%20Shed OK")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT c.Consumable, i.Quantity, i.Cost, i.BatchNo, h.Destination, "
                                          "h.InventoryStore, i.Purchase, i.TransactionType, i.UseThisCost, "
                                          "i.MergeJobNo > 0 FROM Inventory i JOIN Consumables c ON c.ConID = i.ConID "
                                          "JOIN HarDsLst h ON h.HarvDestID = i.LocID")),
              QStringList{QStringLiteral("Glyphosate 450|200.0|6.5|GL-1|Chem Shed|-1|-1|P|-1|1")});
    // The price paid became the chemical's own.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Cost FROM Consumables WHERE Consumable = 'Glyphosate 450'")),
              QStringList{QStringLiteral("6.5")});
}

// An expiry date that is no date (31/02/2027) is refused where it is typed and again at OK, which stores nothing
// then; the date put right is stored with the purchase.
TEST_F(FreshHomeStockJourney, AnExpiryDateThatIsNoDateIsRefusedAndTheOneTypedRightIsStored)
{
    const TRun run = Run(QStringLiteral("Chemicals1,mniInv"),
                         {QStringLiteral("ListsForm: btnAddChemicals btnClose"),
                          QStringLiteral("TfrmChemicals: cbChemType=Herbicide cbName=Glyphosate%20450 edCost=6.2 btOK"),
                          QStringLiteral("InventoryForm: btnAdd btnClose"),
                          QStringLiteral("InventoryMaintenanceForm: cbKind=Chemical cbItem=Glyphosate%20450 edPrice=6.5 "
                                         "edQuantity=200 edBatchNo=GL-2 btnNewLocation edExpiry=31/02/2027 btOK "
                                         "edExpiry=28/02/2027 btOK"),
                          QStringLiteral("InputForm: edInput=Chem%20Shed OK")});
    const QStringList refused =
        Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("'31/02/2027' is not a valid date for Expiry Date."));
    EXPECT_GE(refused.size(), 2) << Transcript(run);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT c.Consumable, i.Quantity, i.BatchNo, CAST(i.ExpieryDate AS INTEGER) "
                                          "FROM Inventory i JOIN Consumables c ON c.ConID = i.ConID")),
              QStringList{QStringLiteral("Glyphosate 450|200.0|GL-2|%1").arg(QDate(1899, 12, 30).daysTo(QDate(2027, 2, 28)))});
}

TEST_F(FreshHomeStockJourney, ASoilTestOnThePaddockWithTheItemItOffersToMakeAndItsResult)
{
    MakeFarmAndPaddock();
    if (HasFatalFailure())
        return;
    // The record's question that no items are in use yet, answered Yes, opens the test items set-up.
    const TRun run = Run(
        QStringLiteral("Soil1"),
        {QStringLiteral("frmSoilRecs: btnAdd DBGrid1[2,0]=6.2 grab btClose"),
         QStringLiteral("frmSoilRecsMaint: cbxPdkId=Hillview%20:%20North%20Block edtSite=1 btOK"),
         QStringLiteral("frmSLWTest: btNewItem grdAvailable=pH%20(CaCl2) btAdd grab btClose"),
         QStringLiteral("frmSoilTestEdit: edLongName=pH%20(CaCl2) edGuideLow=5.5 edGuideHigh=7 btOK")},
        QStringLiteral(",Soil Test Records=6"));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Soil Test Records | Confirmation | There are no Soil Test "
                                                 "Items in use yet"))
                  .size(),
              1)
        << Transcript(run);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT LongName, TextOrNum, GuideLow, GuideHigh, UserPick FROM SoilTest")),
              QStringList{QStringLiteral("pH (CaCl2)|N|5.5|7.0|1")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT h.Site, p.Pdk, t.LongName, d.UserPick, d.Result FROM (SoilRecs h JOIN "
                                          "PdkStats p ON p.PdkID = h.PdkID) JOIN SoilRecsDet d ON d.JobNo = h.JobNo "
                                          "JOIN SoilTest t ON t.Id = d.ID")),
              QStringList{QStringLiteral("1|North Block|pH (CaCl2)|1|6.2")});
}

} // namespace
