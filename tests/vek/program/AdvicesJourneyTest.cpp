// Stock advice notices through the program itself on a fresh home folder, in cattle-station mode: the main menu's
// transport, yards and charges lists get a transport mode, a yard and a charge (a second mode of the same name
// refused), and the notice list opens from the main menu.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

TEST(AdvicesJourney, ThePickListsAreFilledFromTheMainMenuAndTheListOpens)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: PageControl1=3 cbCattleStation btOK; "
        // The stations page first; then transport modes, yards and other charges.
        "LS_SupplierList: btAdd1 edStations=Home%20Station btPost1 "
        "pcLists=2 btAdd3 edTransportModes=Road%20Train btPost3 btAdd3 edTransportModes=Road%20Train btPost3 "
        "btCancel3 btAdd3 edTransportModes=road%20train btPost3 "
        "pcLists=3 btAdd4 edYards=Roma btPost4 "
        "pcLists=1 btAdd2 edOtherCharges=Rail%20Freight btPost2 grab btClose; "
        "SANList: grab btnFilter; "
        "SANListFilterForm: cbStatus btOK");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,LivestockServices1,ShowSAN")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/advices-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    // Every scripted entry ran; the list, left standing after its filter, is closed by the run.
    QStringList done;
    for (const QString &entry : Matching(run.Lines, QStringLiteral("Dialog: ")))
        if (!entry.contains(u'|'))
            done << entry;
    EXPECT_EQ(done.size(), 4) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    // The same name again is refused; another letter case is accepted.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Transport Modes, Destination Yards and Other Charges | "
                                                 "Please Note | Transport Mode \"Road Train\" already exists"))
                  .size(),
              1)
        << all;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Mode, IsCurrent FROM QV_TransportModes ORDER BY ModeID")),
              (QStringList{QStringLiteral("Road Train|-1"), QStringLiteral("road train|-1")}))
        << all;
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Yard, IsCurrent FROM QV_Yards")),
              QStringList{QStringLiteral("Roma|-1")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT OtherCharges FROM QV_OtherCharges")),
              QStringList{QStringLiteral("Rail Freight")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Station FROM QV_Stations")),
              QStringList{QStringLiteral("Home Station")});
    // The filter stored for the user: every status unticked.
    const QStringList filter =
        Rows(home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb"),
             QStringLiteral("SELECT SANListFilter FROM CurrentUsers WHERE SANListFilter IS NOT NULL"));
    ASSERT_EQ(filter.size(), 1) << all;
    EXPECT_TRUE(filter[0].contains(QStringLiteral(",Status=,"))) << filter[0].toStdString();
}

// The trading pages that make a sale's notice come with their own work: the notice a sale page would have made is
// put into the client file between two runs, with the job's statistics row and a contact.
TEST(AdvicesJourney, ANoticeEditedFromTheListGetsItsPartiesTransportAndAChargeAndTheJobItsSupplier)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const auto run = [&home, &shots](const QString &Commands, const QString &Dialogs, const QString &Shots) {
        return RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                          {QStringLiteral("/nosplash")},
                          {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                           {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                           {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                           {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + Shots}});
    };
    const TRun first = run(QStringLiteral("Customise,LivestockServices1"),
                           QStringLiteral("MoreGeneralSettingsForm: PageControl1=3 cbCattleStation btOK; "
                                          "LS_SupplierList: btAdd1 edStations=Home%20Station btPost1 pcLists=2 btAdd3 "
                                          "edTransportModes=Road%20Train btPost3 pcLists=1 btAdd2 "
                                          "edOtherCharges=Rail%20Freight btPost2 btClose"),
                           QStringLiteral("/setup-%1.png"));
    ASSERT_TRUE(first.Finished);
    EXPECT_EQ(Matching(first.Lines, QStringLiteral("Trap:")), QStringList()) << first.Lines.join(u'\n').toStdString();
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    const QString client = Rows(data, QStringLiteral("SELECT ClientID FROM QV_Stations")).value(0);
    const QString station = Rows(data, QStringLiteral("SELECT StationID FROM QV_Stations")).value(0);
    ASSERT_FALSE(client.isEmpty());
    for (const QString &sql :
         {QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, Is_Agent, "
                         "Is_Carrier, IsCurrent) VALUES (7001, %1, 'Gulf Traders', -1, -1, -1, -1, -1)"),
          QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, JobNo, SANType, Status, Cancelled, "
                         "StationID, TheDate) VALUES (42, %1, 42, 9001, 0, 'O', 0, %2, 46300)"),
          QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID, Sales, "
                         "SupplierID, SANID) VALUES (%1, 9001, 5001, -99, 46300, 1160, 12, 0, 42)")})
        EXPECT_EQ(Rows(data, sql.arg(client, station), true), QStringList()) << sql.toStdString();

    const TRun second = run(
        QStringLiteral("ShowSAN"),
        QStringLiteral("SANList: grab btnPrint btnEdit miExportKVS; "
                       "ovPreviewForm: grab CloseBtn; "
                       "ls_SANRecs: cbConsignee=Gulf%20Traders cbAgent=Gulf%20Traders edWaybill=W%2042 grab "
                       "pcSAN=1 grdTransport[0,TransportModeID]=Road%20Train grdTransport[0,CarrierID]=Gulf%20Traders "
                       "grdTransport[0,Decks]=2 grab pcSAN=2 grdCharges[0,OtherChargeID]=Rail%20Freight "
                       "grdCharges[0,OCSupplierID]=Gulf%20Traders grdCharges[0,OCCost]=120 grab btSave"),
        QStringLiteral("/notice-%1.png"));
    const std::string all = second.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(second.Finished) << all;
    EXPECT_EQ(second.ExitCode, 0) << all;
    EXPECT_EQ(Matching(second.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    QStringList done;
    for (const QString &entry : Matching(second.Lines, QStringLiteral("Dialog: ")))
        if (!entry.contains(u'|'))
            done << entry;
    EXPECT_EQ(done.size(), 3) << all;
    // "Export to KVS" wrote the notice's file through the progress window and handed it to the send dialog.
    const auto shown = [&second](const QString &Caption) {
        return std::count_if(second.Lines.begin(), second.Lines.end(), [&Caption](const QString &Line) {
            return Line.startsWith(QStringLiteral("Dialog: ")) && Line.contains(QStringLiteral(" | ") + Caption);
        });
    };
    EXPECT_EQ(shown(QStringLiteral("Send Email")), 1) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    // "Print Preview" showed the movement advice; closed unprinted, the notice keeps no print date.
    EXPECT_EQ(Matching(second.Lines, QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done")).size(), 1) << all;
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Count(*) FROM QV_san WHERE PrintDate IS NULL")),
              QStringList{QStringLiteral("1")});
    // The notice keeps its number and station; the sale's consignee and agent are the contact.
    EXPECT_EQ(
        Rows(data, QStringLiteral("SELECT SANID, SANType, Status, StationID, ConsignedToID, AgentID, Waybill FROM "
                                  "QV_san")),
        QStringList{QStringLiteral("42|0|O|%1|7001|7001|W 42").arg(station)})
        << all;
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT T.SANID, M.Mode, T.CarrierID, T.Decks, T.StationPaysCosts FROM "
                                        "QV_Transport AS T LEFT JOIN QV_TransportModes AS M ON T.TransportModeID = "
                                        "M.ModeID")),
              QStringList{QStringLiteral("42|Road Train|7001|2.0|0")})
        << all;
    // The charge's supplier is stored by name and by its ID, which the printed notice joins through.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT O.SANID, C.OtherCharges, O.OCSupplier, O.OCSupplierID, O.OCCost, "
                                        "O.IsCostPerHead, O.StationPaysCosts FROM QV_SANOtherCharges AS O LEFT JOIN "
                                        "QV_OtherCharges AS C ON O.OtherChargeID = C.OtherChargesID")),
              QStringList{QStringLiteral("42|Rail Freight|Gulf Traders|7001|120.0|0|0")})
        << all;
    // A sale's supplier is its consignee; the row keeps the notice's number.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, SupplierID, SANID, NationalLivestockNumber FROM LS_MobStats")),
              QStringList{QStringLiteral("9001|7001|42|")})
        << all;
}

TEST(AdvicesJourney, AMobsDescriptionIsTypedIntoTheDescriptionEditorFromTheDiary)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral("MoreGeneralSettingsForm: btOK; "
                                           "AlterDecriptions: "
                                           "grdDescriptions[0,Group]=Weaner%20O'Neil grab btOK");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: AlterMobDescriptions1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/descriptions-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList editor = Matching(run.Lines, QStringLiteral("Dialog: AlterDecriptions: "));
    ASSERT_EQ(editor.size(), 1) << all;
    EXPECT_TRUE(editor[0].endsWith(QStringLiteral(" -> done"))) << all;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // The first current stocking row by mob code took the description.
    const QString first = QStringLiteral(
        "SELECT S.[Group], M.MobCode FROM LS_StkdPdks AS S LEFT JOIN LS_MobsList AS M ON S.MobID = M.MobID AND "
        "S.ClientID = M.ClientID WHERE S.[Current] <> 0 ORDER BY M.MobCode LIMIT 1");
    const QStringList row = Rows(demo, first);
    ASSERT_EQ(row.size(), 1) << all;
    EXPECT_TRUE(row[0].startsWith(QStringLiteral("Weaner O'Neil|"))) << row[0].toStdString();
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT COUNT(*) FROM LS_StkdPdks WHERE [Group] = 'Weaner O''Neil'")),
              QStringList{QStringLiteral("1")});
}

// The produce items list's wool brands page adds and edits brands through the wool brand dialog; a brand of another
// letter case is refused.
TEST(AdvicesJourney, WoolBrandsAreAddedAndEditedFromTheProduceItemsList)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "lsProduceConfig: pcLists=0 btCommand4 btCommand4 btCommand5 grab btClose; "
        "WoolBrandForm: edBrand=Bar%20O'Neil cbWoolType=Pieces grab btOK; "
        "WoolBrandForm: edBrand=bar%20o'neil btOK btCancel; "
        "WoolBrandForm: edBrand=Bar%20ONeil btOK");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,LSProduce")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/brands-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Add a Wool Brand | Please Note | Wool Brand \"bar o'neil\" "
                                                 "already exists"))
                  .size(),
              1)
        << all;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    // The brand belongs to no business unit; the edit renamed it, keeping its type.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, Descr, WoolType, IsCurrent FROM LS_WoolList")),
              QStringList{QStringLiteral("0|Bar ONeil|P|-1")})
        << all;
}

// The main menu's wool records open the wool book docked; a shearing is added with its dialog and renamed, and its
// bale descriptions open on a chosen range.
TEST(AdvicesJourney, AShearingIsAddedAndRenamedInTheWoolBook)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "ls_NewShearingForm: eName=Spring%20Shed grab btOK; "
        "ls_NewShearingForm: eName=spring%20shed%202 btOK; "
        "AllocateWoolForm: btFetch grab btOK; "
        "BaleRangeForm: edStart=1 edEnd=3 btOK; "
        "fmAllocateWoolMobs: grab btnClose");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,Woolrecords1,@ls_WoolView: btnAdd,@ls_WoolView: btnEdit,@ls_WoolView: btnStep2,"
                         "@ls_WoolView: btnStep3")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/wool-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    QStringList done;
    for (const QString &entry : Matching(run.Lines, QStringLiteral("Dialog: ")))
        if (!entry.contains(u'|'))
            done << entry;
    EXPECT_EQ(done.size(), 6) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    // Step 2 opens the bale descriptions, which say there are no brands yet; the range is chosen.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Allocate Wool... | Please Note | You have no Wool Brands "
                                                 "defined."))
                  .size(),
              1)
        << all;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    // Renamed in another letter case: its own name is no clash. The year and month are those of the day it was
    // added, the start date the day's.
    const QStringList rows = Rows(
        data, QStringLiteral("SELECT [Name], ShearYear = strftime('%Y', StartDate + 2415018.5), ShearMonth = "
                             "CAST(CAST(strftime('%m', StartDate + 2415018.5) AS INTEGER) AS TEXT), LotsOnly, "
                             "ClientID > 0, length(URI) > 0, length(GUID) > 0 FROM LS_Shearings"));
    EXPECT_EQ(rows, QStringList{QStringLiteral("spring shed 2|1|1|0|1|1|1")}) << all;
}

} // namespace

namespace {

// Through the program on the demonstration data: brands made in the produce items list, a shearing added in the
// wool book, its shearing job entered through the wizard from step 1 (100 of the maiden ewes and all the wethers,
// costs per head), a range of bales painted with two brands and weighed (step 2), the bales given to the mobs in
// both modes (step 3) and two lots made with their bales toggled by drag (step 4).
TEST(AdvicesJourney, AShearingJobItsBalesAndLotsAreRecordedFromTheWoolBook)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "lsProduceConfig: pcLists=0 btCommand4 btCommand4; "
        "WoolBrandForm: edBrand=AAA btOK; "
        "WoolBrandForm: edBrand=BBB cbWoolType=Pieces btOK; "
        "ls_NewShearingForm: eName=Spring%20Shed btOK; "
        "WizardForm: DoToday Next cbFromFarm=Riverside moMobCodes=F\u00ad25* moMobCodes=N\u00ad24* "
        "Selected[4,1]=100 edMiscPerHead=2 stTotal?=350 lblTotalCosts?=700 grab Next Commit Cancel; "
        // A crutching of 20 of the maiden ewes on the same day, from the livestock diary's Add.
        "WizardForm: lbActivity=Shearing%20and%20Crutching DoToday Next cbFromFarm=Riverside moMobCodes=F\u00ad25* "
        "Selected[4,1]=20 cbCrutching cbxShearing?=Spring%20Shed Next Commit Cancel; "
        "AllocateWoolForm: btFetch lbBrands=AAA grdBales[0,0]>>grdBales[0,2] lbBrands=BBB "
        "grdBales[1,3]>>grdBales[1,3] grdBales[2,0]=200 grdBales[2,1]=200 grdBales[2,2]=180 grdBales[2,3]=150 grab "
        "btCommit btOK; "
        "BaleRangeForm: edStart=1 edEnd=4 btOK; "
        "fmAllocateWoolMobs: grab btnSelectAll Bales[3,0]=1 Bales[3,3]=1 btnApply btnSingleMode Bales[0,1]= "
        "btnSelectAll btnApply grab btnSave btnClose; "
        "SetupLotsForm: btnNew grdBales[0,0]>>grdBales[0,2] grab btnSave btnNew grdBales[0,0]>>grdBales[0,0] btnSave "
        "btnClose; "
        "ls_NewLotForm: edLotNumber=101 btOK; "
        "ls_NewLotForm: cbBrand=BBB btOK; "
        // The tests page's custom summary of both lots and the (empty) sales, then the summary page's shearing
        // cost typed per head.
        "WoolPick: grab btnOK; "
        "WoolLotSummary: grab btOK; "
        "WoolSalesDetails: btOK; "
        // A super summary of the shearing from the Tools menu.
        "fmWoolSuperSummary: btnAdd grab btOK; "
        "InputForm: edInput=Season%20One OK; "
        "WoolPick: btnAll btnOK; "
        // The tests dialog from the tests page: lot 101 priced and sold at a new sale numbered "none", lot 102
        // priced, given a second new sale, then left at "No Sale".
        "WoolTestsForm: edGPrice=8.5 edSchYld=65 edMicron=20 lblHauteur?=49.4 btnNewSale grab btnNext edGPrice=5 "
        "edSchYld=60 btnNewSale cbSale=No%20Sale grab btnClose; "
        "ls_NewWoolSaleForm: grab btOK; "
        "ls_NewWoolSaleForm: eNumber=O'N\"%3B%20%252%20\u00e9 btOK; "
        // Every report from the main menu's wool reports, each previewed; the mob groups made and reported.
        "rep_SelectShearing: grab btDoIt cbReportList=Mob%20Wool%20Test%20Results%20Report btDoIt "
        "cbReportList=Wool%20Lots%20Test%20Results%20and%20Prices%20Report btDoIt "
        "cbReportList=Fleeces,%20Pieces,%20Bellies,Lambs%20and%20Oddments%20Ratios... btDoIt "
        "cbReportList=Wool%20Sales%20Listing%20Report btDoIt cbReportList=Unsold%20Wool%20Lots%20Report btDoIt "
        "cbReportList=Wool%20Summary%20Report btDoIt cbReportList=Wool%20Super%20Summary%20Report btDoIt "
        "cbReportList=Wool%20Bales%20Report btDoIt cbReportList=Mob%20Wool%20Groups%20Report btDoIt btClose; "
        "ovPreviewForm: grab CloseBtn; ovPreviewForm: CloseBtn; ovPreviewForm: CloseBtn; ovPreviewForm: grab CloseBtn; "
        "ovPreviewForm: CloseBtn; ovPreviewForm: CloseBtn; ovPreviewForm: grab CloseBtn; ovPreviewForm: CloseBtn; "
        "ovPreviewForm: CloseBtn; "
        "WoolMobGroupsForm: btnNew btnIncludeAll grab btOK btClose; "
        "InputForm: edInput=Ewes%20O'Neil OK; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral(
              "Customise,DemoSwitch,LSProduce,Woolrecords1,@ls_WoolView: btnAdd,@ls_WoolView: btnStep1,"
              "LivestockActivitiesDiary1,@LS_DiaryForm: Add,Woolrecords1,@ls_WoolView: btnStep2,@ls_WoolView: btnStep3,"
              "@ls_WoolView: btnStep4,@ls_WoolView: btnTests,@ls_WoolView: btnLotSummary,"
              "@ls_WoolView: btnSaleDetails,@ls_WoolView: btnSummary,"
              "@ls_WoolView: SummaryTabs=1 ShearCostHd=2 btnPost,@ls_WoolView: miSuperSummary,"
              "@ls_WoolView: btnTests TestsGrid>>miFreeze,@ls_WoolView: btnUpdateTests,MobWoolReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/woolsteps-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    QStringList done;
    for (const QString &entry : Matching(run.Lines, QStringLiteral("Dialog: ")))
        if (!entry.contains(u'|'))
            done << entry;
    EXPECT_EQ(done.size(), 35) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // One shearing record per mob with the head shorn, its costs per head and the shearing it belongs to.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT R.[Group], R.Tally, R.CurrentMobTally, R.ActivityID, R.RateHd, "
                                        "R.TtlCst, R.IsCrutching, S.[Name] FROM ls_MobRecs AS R INNER JOIN "
                                        "LS_Shearings AS S ON R.ShearingID = S.ShearingID ORDER BY R.Tally")),
              (QStringList{QStringLiteral("Maiden Ewes|20.0|120|14|0.0|0.0|-1|Spring Shed"),
                           QStringLiteral("Maiden Ewes|100.0|120|9|2.0|200.0|0|Spring Shed"),
                           QStringLiteral("Merino Wethers|250.0|250|9|2.0|500.0|0|Spring Shed")}))
        << all;
    // The contributing mobs derived on each save: the crutching summed into the ewes' contribution of that paddock
    // and day.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT [Group], Tally, MnthsGrth FROM LS_WoolRecs ORDER BY Tally")),
              (QStringList{QStringLiteral("Maiden Ewes|120|12"), QStringLiteral("Merino Wethers|250|12")}));
    // Bales 1 to 3 of AAA in lot 101 (bales 1 and 2 with both mobs), bale 4 of BBB in lot 102 with both.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT B.BaleNumber, L.Descr, T.LotNumber, R.[Group], B.Weight FROM "
                                        "((LS_WoolBales AS B LEFT JOIN LS_WoolList AS L ON B.WoolBrandID = "
                                        "L.WoolBrandID) LEFT JOIN LS_WoolLots AS T ON B.WoolLotID = T.WoolLotID) LEFT "
                                        "JOIN LS_WoolRecs AS R ON B.WoolKey = R.WoolKey ORDER BY B.BaleNumber, "
                                        "R.[Group]")),
              (QStringList{QStringLiteral("1|AAA|101|Maiden Ewes|200.0"), QStringLiteral("1|AAA|101|Merino Wethers|200.0"),
                           QStringLiteral("2|AAA|101|Maiden Ewes|200.0"), QStringLiteral("2|AAA|101|Merino Wethers|200.0"),
                           QStringLiteral("3|AAA|101||180.0"), QStringLiteral("4|BBB|102|Maiden Ewes|150.0"),
                           QStringLiteral("4|BBB|102|Merino Wethers|150.0")}))
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT T.LotNumber, L.Descr, T.Bales, T.GWeight, T.SchYld FROM LS_WoolLots AS "
                                        "T LEFT JOIN LS_WoolList AS L ON T.WoolBrandID = L.WoolBrandID ORDER BY "
                                        "T.LotNumber")),
              (QStringList{QStringLiteral("101|AAA|3.0|580.0|65.0"), QStringLiteral("102|BBB|1.0|150.0|60.0")}));
    // Each bale's average weight (580 / 3, 150) shared by the tallies 120 and 250 of the mobs in it; bale 3 has
    // none.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT T.LotNumber, R.[Group], round(M.GWeight, 2) FROM (LS_MobWoolLots AS M "
                                        "INNER JOIN LS_WoolLots AS T ON M.WoolLotID = T.WoolLotID) INNER JOIN "
                                        "LS_WoolRecs AS R ON M.WoolKey = R.WoolKey ORDER BY T.LotNumber, R.[Group]")),
              (QStringList{QStringLiteral("101|Maiden Ewes|125.41"), QStringLiteral("101|Merino Wethers|261.26"),
                           QStringLiteral("102|Maiden Ewes|48.65"), QStringLiteral("102|Merino Wethers|101.35")}));
    // The shearing's summary row, made when the new shearing was first selected, recomputed from both lots on the
    // summary page, with 2.00 a head of the 370 shorn typed as its shearing cost; its net from the prices typed later.
    EXPECT_EQ(Rows(demo, QStringLiteral(
                             "SELECT IsSuperSummary, SummaryID > 0, SumTotGfw, SumBales, SumLots, SumTally, "
                             "SumFlcs, SumPcs, SumShearing, SumNet FROM LS_WoolSummaries WHERE IsSuperSummary = 0")),
              QStringList{QStringLiteral("0|1|730.0|4.0|2|370|3.0|1.0|740.0|4940.0")})
        << all;
    // The super summary of the one shearing carries its figures and its cost.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT S.SummaryName, S.SumTotGfw, S.SumTally, S.SumShearing, S.SumNet FROM "
                                        "LS_WoolSummaries AS S INNER JOIN LS_WoolSummariesToSuperSummaries AS M ON "
                                        "S.SummaryID = M.SuperSummaryID WHERE S.IsSuperSummary <> 0")),
              QStringList{QStringLiteral("Season One|730.0|370|740.0|4940.0")})
        << all;
    // The tests dialog's prices: lot 101 in the sale "none", lot 102 at "No Sale"; closing recalculated the sales,
    // the summary and its super summary (gross 580 x 8.50 + 150 x 5).
    EXPECT_EQ(
        Rows(demo, QStringLiteral("SELECT T.LotNumber, T.GPrice, T.SchYld, T.CWeight, round(T.CPrice, 2), T.TotVal, "
                                  "T.Micron, S.SaleNumber, T.SummaryID = -1 FROM LS_WoolLots AS T LEFT JOIN "
                                  "LS_WoolSales AS S ON T.SummaryID = S.SaleID ORDER BY T.LotNumber")),
        (QStringList{QStringLiteral("101|8.5|65.0|377.0|13.08|4930.0|20.0|none|0"),
                     QStringLiteral("102|5.0|60.0|90.0|8.33|750.0|||1")}))
        << all;
    EXPECT_EQ(
        Rows(demo, QStringLiteral("SELECT SaleNumber, TotalGreasyKg, TotalCleanKg, Bales, Gross, AvgMicron FROM "
                                  "LS_WoolSales ORDER BY SaleID")),
        (QStringList{QStringLiteral("none|580.0|377.0|3.0|4930.0|20.0"), QString::fromUtf8("O'N\"; %2 \u00e9|||||")}))
        << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT IsSuperSummary, SumGross, SumTotCfw, SumNet FROM LS_WoolSummaries "
                                        "ORDER BY IsSuperSummary")),
              (QStringList{QStringLiteral("-1|5680.0|467.0|4940.0"), QStringLiteral("0|5680.0|467.0|4940.0")}))
        << all;
    // Ten previews from the reports' selector; the mob group holds both contributing mobs.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ovPreviewForm:")).size(), 10) << all;
    EXPECT_EQ(
        Rows(demo, QStringLiteral("SELECT N.[Desc], Count(*) FROM LS_WoolMobGroupNames AS N INNER JOIN "
                                  "LS_WoolMobGroupRptWork AS W ON N.WoolGroupID = W.WoolGroupID GROUP BY N.[Desc]")),
        QStringList{QStringLiteral("Ewes O'Neil|2")})
        << all;
    // A shearing moves no head; the diary holds the job's day.
    const QString stocking =
        QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 ORDER BY MobID, PdkID");
    EXPECT_EQ(Rows(demo, stocking),
              Rows(QFileInfo(ProgramFile()).absolutePath() + QStringLiteral("/Template/Budgets/Budget1.mdb"),
                   stocking));
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT shearingrecs <> 0 FROM LA_Diary WHERE TheDate IN (SELECT TheDate "
                                        "FROM ls_MobRecs WHERE ActivityID = 9)")),
              QStringList{QStringLiteral("1")});

    // Again: the member's freight typed on the summary page recomputes the super summary; the member deleted from
    // the wool book leaves it with no figures.
    const TRun again = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Delete a shearing=6"),
        {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,Woolrecords1,@ls_WoolView: btnSummary SummaryTabs=1 FreightCost=100 btnPost")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QString()}});
    const std::string second = again.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(again.Finished) << second;
    EXPECT_EQ(Matching(again.Lines, QStringLiteral("Trap:")), QStringList()) << second;
    const QString supers = QStringLiteral("SELECT S.SummaryName, S.SumTotGfw, S.SumFreight, S.SumNet FROM "
                                          "LS_WoolSummaries AS S WHERE S.IsSuperSummary <> 0");
    EXPECT_EQ(Rows(demo, supers), QStringList{QStringLiteral("Season One|730.0|100.0|4840.0")}) << second;
    const TRun deleted =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Delete a shearing=6"),
                   {QStringLiteral("/nosplash")},
                   {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                    {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                     QStringLiteral("DemoSwitch,Woolrecords1,@ls_WoolView: miDeleteShearing")},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QString()}});
    const std::string third = deleted.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(deleted.Finished) << third;
    EXPECT_EQ(Matching(deleted.Lines, QStringLiteral("Trap:")), QStringList()) << third;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM LS_Shearings")), QStringList{QStringLiteral("0")})
        << third;
    EXPECT_EQ(Rows(demo, supers), QStringList{QStringLiteral("Season One|0.0|0.0|0.0")}) << third;
}

} // namespace
