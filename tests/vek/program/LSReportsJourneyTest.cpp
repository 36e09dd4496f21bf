// The livestock reports through the program itself on the demonstration data, livestock switched on in Customise:
// with the livestock diary docked, "Reconciliation Reports..." gives the stock return of July 2026 for the sheep
// (previewed; the work table holds the opening, deaths and closing the stocking history gives) and the category
// numbers over all farms as at 1 August 2026; the diary is docked again when the selector closes. The mob QA
// reports' withholding listing of 2026 from the quality assurance menu. From "Deaths, Sales, Purchases etc
// Reports..." the deaths and causes of July 2026 by mobs and all the number changes of the month. As a client company
// (a home installed for a business of the client firm's name, which shows "Quvo Reports" in the livestock reports menu): the
// consolidated and the standard stock return of July 2026 from "Stock Return Reports...". From "Mob Histories..." the
// operations and transactions and the movements of July 2026, and the mobs' whereabouts on 20 July. From "Paddock
// Status && Grazing Histories Reports..." every entry: the stocking rate status today (its work table against the
// current stocking), the movements in and out of paddocks of 2026, the grazing days of July 2026 and the annual
// grazing-days table to December 2026 (each exported to a PDF read back), and the annual kilograms table. From
// "Livestock Gross Margin Reports..." the mobs', the paddocks' (exported) and the Special gross margins of 2026, and
// from "Combined Livestock && Cropping Report..." the combined report (exported, each paddock's cropping net read
// back against its records). From "Average Liveweight Reports..." on the demonstration stock weighed between runs:
// the monthly weights of 2026 and today's weight bands, both exported and read back against the stocking rows. As a
// client company, the livestock diary's "Mob Losses Report (for all time)..." (exported and read back). With the
// diary docked, "Activities Diary Reports..." grouped by paddock for July 2026 (exported and read back). From
// "&Treatments, Feeding and Operations Reports..." the treatments by mobs with their batches (exported, read back);
// from "&Matings, Births and Offspring Percentages Reports..." the mated mobs and the offspring percentages.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The text of an exported PDF as pdftotext lays it out.
QString PdfText(const QString &File)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

TEST(LSReportsJourney, TheStockReturnAndCategoryNumbersFromTheReconciliationMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "LS_ReconReps: cbReportList=Stock%20Return%20:%20For%20Selected%20Period AvailableItems=Sheep "
        "edFromDate=1/07/2026 edToDate=31/07/2026 grab btDoIt; "
        "ovPreviewForm: grab CloseBtn; "
        "LS_ReconReps: cbReportList=Category%20Numbers%20Listing%20:%20Overall%20Totals edFromDate=1/08/2026 grab "
        "btDoIt; "
        "ovPreviewForm: grab CloseBtn; "
        "MobHistoryRepsForm3: cbReportList=Mob%20Withholding%20Period%20Report edFromDate=1/01/2026 "
        "edToDate=31/12/2026 grab btDoIt; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,ReconciliationReports1,ReconciliationReports1,"
                         "MobsQA")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsreports-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.filter(QStringLiteral("-> done")).size(), 7) << all.toStdString();
    EXPECT_EQ(done.filter(QStringLiteral("ovPreviewForm: grab CloseBtn -> done")).size(), 3) << all.toStdString();

    // The return the preview printed: the ewes' 400 at the start, 3 deaths on 14 July, 397 at the end; the
    // wethers' 250 throughout; every row under the demonstration client.
    const QString work = home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb");
    EXPECT_EQ(Rows(work, "SELECT Category, Sex, YearBorn, CAST(total(Opening) AS INTEGER), CAST(total(Deaths) AS "
                         "INTEGER), CAST(total(Closing) AS INTEGER) FROM StockReturn GROUP BY Category, Sex, YearBorn "
                         "ORDER BY Sex"),
              (QStringList{QStringLiteral("Sheep|F|2023|400|3|397"), QStringLiteral("Sheep|N|2024|250|0|250")}))
        << all.toStdString();
    EXPECT_EQ(Rows(work, "SELECT COUNT(DISTINCT BusinessUnit) FROM StockReturn WHERE BusinessUnit <> ''"),
              QStringList{QStringLiteral("1")});
}

TEST(LSReportsJourney, DeathsAndAllChangesFromTheNumbersReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "LSNumbersRepForm: cbReportList=Deaths%20and%20Causes%20report:%20Listed%20by%20Mobs edFromDate=1/07/2026 "
        "edToDate=31/07/2026 grab btDoIt; "
        "ovPreviewForm: grab CloseBtn; "
        "LSNumbersRepForm: cbReportList=All%20Number%20Changes:%20Between%20Dates edFromDate=1/07/2026 "
        "edToDate=31/07/2026 btDoIt; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,DeathsSalesPurchasesBirthsetcReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsnumbers-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.filter(QStringLiteral("-> done")).size(), 5) << all.toStdString();
    EXPECT_EQ(done.filter(QStringLiteral("ovPreviewForm: grab CloseBtn -> done")).size(), 2) << all.toStdString();
    // The deaths the listing was made from: the ewes' three of 14 July, kept as the diary recorded them.
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    EXPECT_EQ(Rows(demo, "SELECT CAST(total(Deaths) AS INTEGER) FROM LS_MobStats WHERE Deaths <> 0 AND TheDate >= "
                         "julianday('2026-07-01') - 2415018.5 AND TheDate < julianday('2026-08-01') - 2415018.5"),
              QStringList{QStringLiteral("3")})
        << all.toStdString();
}

TEST(LSReportsJourney, TheClientCompanyStockReturnsFromTheQuvoReportsMenu)
{
    QTemporaryDir home;
    InstallForBusiness(home.path(), QStringLiteral("Quvo Pastoral Company"));
    if (HasFatalFailure())
        return;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "LS_ReconReps1: cbReportList=Consolidated%20Quvo%20Stock%20Return AvailableItems=Sheep cbMonth=July "
        "seYear=2026 btDoIt; "
        "ovPreviewForm: grab CloseBtn; "
        "LS_ReconReps1: cbReportList=Standard%20Quvo%20Stock%20Return AvailableItems=Sheep cbMonth=July seYear=2026 "
        "grab btDoIt; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,@list,QuvoStockRecReports,QuvoStockRecReports")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsquvo-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.filter(QStringLiteral("-> done")).size(), 5) << all.toStdString();
    EXPECT_EQ(done.filter(QStringLiteral("ovPreviewForm: grab CloseBtn -> done")).size(), 2) << all.toStdString();
    // The menu item is on offer for the client company's business.
    const QStringList offered = Matching(run.Lines, QStringLiteral("Item: ")).filter(QStringLiteral("| QuvoStockRecReports |"));
    EXPECT_EQ(offered.size(), 1) << all.toStdString();

    // The last build, the standard client-company return: the ewes' 400 at the start, 3 deaths on 14 July, 397 at
    // the end; the wethers' 250 throughout, counted as females since their sub-category is not marked male.
    const QString work = home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb");
    EXPECT_EQ(Rows(work, "SELECT Category, Sex, YearBorn, CAST(total(Opening) AS INTEGER), CAST(total(Deaths) AS "
                         "INTEGER), CAST(total(Closing) AS INTEGER) FROM StockReturn WHERE Opening <> 0 OR Deaths <> 0 "
                         "OR Closing <> 0 GROUP BY Category, Sex, YearBorn ORDER BY YearBorn"),
              (QStringList{QStringLiteral("Sheep|F|2023|400|3|397"), QStringLiteral("Sheep|F|2024|250|0|250")}))
        << all.toStdString();
}

TEST(LSReportsJourney, TheMobHistoriesFromTheLivestockReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: btOK; "
        "MobHistoryRepsForm: cbReportList=All%20Mob%20Operations%20and%20Transactions edFromDate=1/07/2026 "
        "edToDate=31/07/2026 grab btDoIt; "
        "ovPreviewForm: grab CloseBtn; "
        "MobHistoryRepsForm: cbReportList=Mob%20Movements%20Records edFromDate=1/07/2026 edToDate=31/07/2026 btDoIt; "
        "ovPreviewForm: grab CloseBtn; "
        "MobHistoryRepsForm: cbReportList=Current%20Mob%20Whereabouts edFromDate=20/07/2026 btDoIt; "
        "ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,DemoSwitch,MobMovementHistories1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lshistory-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.filter(QStringLiteral("-> done")).size(), 7) << all.toStdString();
    EXPECT_EQ(done.filter(QStringLiteral("ovPreviewForm: grab CloseBtn -> done")).size(), 3) << all.toStdString();
    // What the listing read: the demonstration ewes' deaths of 14 July, the mob's tally then 400.
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    EXPECT_EQ(Rows(demo, "SELECT CAST(S.CurrentMobTally AS INTEGER), CAST(S.Deaths AS INTEGER) FROM LS_MobStats AS S "
                         "WHERE S.Deaths <> 0 AND S.TheDate >= julianday('2026-07-01') - 2415018.5 AND S.TheDate < "
                         "julianday('2026-08-01') - 2415018.5"),
              QStringList{QStringLiteral("400|3")})
        << all.toStdString();
}

TEST(LSReportsJourney, ThePaddockStatusAndGrazingHistoriesFromTheLivestockReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const auto pdf = [&home](const char *Name) -> QString { return home.filePath(QString::fromLatin1(Name)); };
    const auto exportTo = [](const QString &File) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               QString(File).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox; ");
    };
    const QString dialogs =
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "PdkLSHistoriesForm: cbReportList=Paddock%20stocking%20rate%20status%20(Any%20Date) grab btDoIt "
                       "cbReportList=Mob%20movements%20in%20and%20out%20of%20Paddocks edFromDate=1/01/2026 "
                       "edToDate=31/12/2026 grab btDoIt "
                       "cbReportList=Paddock%20grazing%20days%20history edFromDate=1/07/2026 edToDate=31/07/2026 grab "
                       "btDoIt "
                       "cbReportList=Annual%20Paddock%20grazing%20days%20table cbMonth=December cbYear=2026 grab btDoIt "
                       "cbReportList=Annual%20Paddock%20Average%20Kilograms/ha%20%20table grab btDoIt btCancel; "
                       "ovPreviewForm: grab CloseBtn; ") +
        exportTo(pdf("moves.pdf")) + exportTo(pdf("grazing.pdf")) + exportTo(pdf("annual.pdf")) +
        QStringLiteral("ovPreviewForm: grab CloseBtn");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,PaddockGrazingHistoriesReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsgrazing-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.filter(QStringLiteral("-> done")).size(), 10) << all.toStdString();
    EXPECT_EQ(done.filter(QStringLiteral("ExportReportDialog")).size(), 3) << all.toStdString();

    // The status today took the current stocking rows: head per paddock as the client's records hold them.
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString work = home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb");
    const QStringList current = Rows(demo, "SELECT S.PdkID, P.Pdk, Sum(S.Tally) FROM LS_StkdPdks AS S INNER JOIN "
                                           "PdkStats AS P ON P.PdkID = S.PdkID WHERE S.[Current] <> 0 AND S.Tally > 0 "
                                           "GROUP BY S.PdkID, P.Pdk ORDER BY S.PdkID");
    EXPECT_EQ(current.size(), 4) << current.join(u'\n').toStdString();
    EXPECT_EQ(Rows(work, "SELECT PdkID, Pdk, Sum(Tally) FROM LSPaddockStockingRate GROUP BY PdkID, Pdk ORDER BY PdkID"),
              current);

    // The exported listings read back with their titles and the paddocks the records name.
    for (const char *file : {"moves.pdf", "grazing.pdf", "annual.pdf"})
        ASSERT_TRUE(QFile::exists(pdf(file))) << file << all.toStdString();
    const QString moves = PdfText(pdf("moves.pdf"));
    EXPECT_TRUE(moves.contains(QLatin1String("Mob Movements In and Out of Paddocks Report"))) << moves.toStdString();
    const QStringList movedInto = Rows(demo, "SELECT DISTINCT P.Pdk FROM LS_StkdPdks AS S INNER JOIN PdkStats AS P ON "
                                             "P.PdkID = S.PdkID WHERE S.Tally > 0 AND S.TheDate >= "
                                             "julianday('2026-01-01') - 2415018.5 AND S.TheDate < "
                                             "julianday('2027-01-01') - 2415018.5 ORDER BY P.Pdk");
    EXPECT_FALSE(movedInto.isEmpty());
    for (const QString &pdk : movedInto)
        EXPECT_TRUE(moves.contains(pdk)) << pdk.toStdString() << "\n" << moves.toStdString();
    const QString grazing = PdfText(pdf("grazing.pdf"));
    EXPECT_TRUE(grazing.contains(QLatin1String("Paddock Grazing Days Report Between 1/07/2026 and 31/07/2026")))
        << grazing.toStdString();
    EXPECT_TRUE(grazing.contains(QLatin1String("Report Totals :"))) << grazing.toStdString();
    const QString annual = PdfText(pdf("annual.pdf"));
    EXPECT_TRUE(annual.contains(QLatin1String("for the 12 month period to December 2026"))) << annual.toStdString();
    for (const QString &line : current)
        EXPECT_TRUE(annual.contains(line.section(u'|', 1, 1))) << line.toStdString() << "\n" << annual.toStdString();
}

TEST(LSReportsJourney, TheGrossMarginsAndTheCombinedReportFromTheMainMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString paddocks = home.filePath(QStringLiteral("paddocks.pdf")), combined = home.filePath(QStringLiteral("combined.pdf"));
    const auto exportTo = [](const QString &File) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               QString(File).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox; ");
    };
    const QString dialogs =
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "LSGrossMarginForm: cbReportList=Livestock%20Gross%20Margins%20by%20Mobs edFromDate=1/01/2026 "
                       "edToDate=31/12/2026 grab btDoIt cbReportList=Livestock%20Gross%20Margins%20by%20Paddocks grab "
                       "btDoIt cbReportList=Special%20%20Paddock-Livestock%20Gross%20Margins grab btDoIt btCancel; "
                       "ovPreviewForm: grab CloseBtn; ") +
        exportTo(paddocks) +
        QStringLiteral("ovPreviewForm: grab CloseBtn; "
                       "LSGrossMarginForm: edFromDate=1/01/2026 edToDate=31/12/2026 grab btDoIt btCancel; ") +
        exportTo(combined);
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,LivestockGrossMarginReports1,CombinedRep1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsmargins-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.filter(QStringLiteral("-> done")).size(), 9) << all.toStdString();
    ASSERT_TRUE(QFile::exists(paddocks) && QFile::exists(combined)) << all.toStdString();

    const QString byPaddock = PdfText(paddocks);
    EXPECT_TRUE(byPaddock.contains(QLatin1String("Paddock - Livestock Net Income Report From 1/01/2026 to 31/12/2026")))
        << byPaddock.toStdString();
    // Each paddock's cropping net of 2026: its harvests at their prices less every other record's costs, as the
    // client's actual records hold them.
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString inYear = QStringLiteral(" WHERE PdkID = P.PdkID AND ifnull(PABRID, 0) = 0 AND TheDate >= "
                                          "julianday('2026-01-01') - 2415018.5 AND TheDate < julianday('2027-01-01') - "
                                          "2415018.5)");
    QString costs;
    for (const char *table : {"ChemRecs", "IrriRecs", "FertRecs", "ManuRecs", "CropRecs", "MachRecs", "SundRecs"})
        costs += QStringLiteral(" - (SELECT total(TotCst) FROM ") + QLatin1String(table) + inYear;
    const QStringList nets = Rows(demo, QStringLiteral("SELECT P.Pdk, printf('%.2f', (SELECT total(UnitPrice * TotUnits) "
                                                       "FROM HarvRecs") + inYear +
                                            QStringLiteral(" + (SELECT total(UnitPrice * TotUnits) FROM HarvRecsOther") +
                                            inYear + costs + QStringLiteral(") FROM PdkStats AS P ORDER BY P.Pdk"));
    ASSERT_EQ(nets.size(), 6) << nets.join(u'\n').toStdString();
    const QString text = PdfText(combined);
    EXPECT_TRUE(text.contains(QLatin1String("Paddock Net Income Report (including Livestock and Paddock Activities)")))
        << text.toStdString();
    for (const QString &line : nets) {
        const QString pdk = line.section(u'|', 0, 0), net = line.section(u'|', 1, 1);
        bool found = false;
        for (const QString &l : text.split(u'\n'))
            if (l.simplified().startsWith(pdk + QLatin1Char(' ')) && l.contains(QLatin1Char(' ') + net + QLatin1Char(' ')))
                found = true;
        EXPECT_TRUE(found) << pdk.toStdString() << " " << net.toStdString() << "\n" << text.toStdString();
    }
}

TEST(LSReportsJourney, TheMobWeightsAndWeightBandsFromTheLivestockReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // The demonstration data made, then its stock weighed: 40 to 80 kg by stocking row.
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                   {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,DemoSwitch")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                    QStringLiteral("MoreGeneralSettingsForm: btOK")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    ASSERT_EQ(Rows(demo, QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 40 + (StkdID % 5) * 10 WHERE Tally > 0"), true),
              QStringList());

    const QString monthly = home.filePath(QStringLiteral("monthly.pdf")), bands = home.filePath(QStringLiteral("bands.pdf"));
    const auto exportTo = [](const QString &File) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               QString(File).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox; ");
    };
    const QString dialogs =
        QStringLiteral("MobHistoryRepsForm2: cbReportList=Mob%20Historical%20Weights cbEndMonth=December seYear=2026 "
                       "grab btDoIt cbReportList=Stock%20Numbers%20in%20Weight%20Range seLow=0 seHigh=100 seSpan=20 grab "
                       "btDoIt btCancel; ") +
        exportTo(monthly) + exportTo(bands);
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,AverageLiveweightReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsweights-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 5)
        << all.toStdString();
    ASSERT_TRUE(QFile::exists(monthly) && QFile::exists(bands)) << all.toStdString();

    // Every mob weighed in 2026 has its line.
    const QString weights = PdfText(monthly);
    EXPECT_TRUE(weights.contains(QLatin1String("Annual Mob Weights Report for the 12 month period to the end of December "
                                               "2026")))
        << weights.toStdString();
    const QStringList weighed = Rows(demo, "SELECT DISTINCT M.MobCode FROM LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON "
                                           "M.MobID = S.MobID WHERE S.BodyWgt > 0 AND S.Tally > 0 AND (S.OutDate IS NULL "
                                           "OR S.OutDate >= julianday('2026-01-01') - 2415018.5)");
    EXPECT_FALSE(weighed.isEmpty());
    // (The codes' soft hyphens do not reach the text layer.)
    for (const QString &mob : weighed)
        EXPECT_TRUE(weights.contains(QString(mob).remove(QChar(0xAD)))) << mob.toStdString() << "\n"
                                                                         << weights.toStdString();
    // Today's head in each band of 20 kg, as the current stocking rows hold them.
    const QString text = PdfText(bands);
    const QStringList expected = Rows(demo, "SELECT CAST(BodyWgt / 20 AS INTEGER) + 1, total(Tally) FROM LS_StkdPdks "
                                            "WHERE [Current] <> 0 AND Tally > 0 AND MobID > 0 AND BodyWgt BETWEEN 0 AND "
                                            "100 GROUP BY CAST(BodyWgt / 20 AS INTEGER) ORDER BY 1");
    EXPECT_FALSE(expected.isEmpty());
    for (const QString &band : expected) {
        const int number = band.section(u'|', 0, 0).toInt();
        const QString head = QStringLiteral("Weight Range : %1 : %2 - %3").arg(number).arg((number - 1) * 20).arg(number * 20 - 1);
        EXPECT_TRUE(text.simplified().contains(head)) << head.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1Char(' ') + QString::number(int(band.section(u'|', 1, 1).toDouble()))))
            << band.toStdString();
    }
}

TEST(LSReportsJourney, TheClientCompanysDiaryGivesTheLossesBalances)
{
    QTemporaryDir home;
    InstallForBusiness(home.path(), QStringLiteral("Quvo Pastoral Company"));
    if (HasFatalFailure())
        return;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // The demonstration data made, then two of its ewes lost on 20 July 2026.
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                   {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,DemoSwitch")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                    QStringLiteral("MoreGeneralSettingsForm: btOK")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    ASSERT_EQ(Rows(demo, QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, "
                                        "ActivityID, Losses, CurrentMobTally) SELECT S.ClientID, 99001, 0, "
                                        "julianday('2026-07-20') - 2415018.5, S.MobID, S.PdkID, 1163, 2, 395 FROM "
                                        "LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON M.MobID = S.MobID WHERE "
                                        "M.Nickname = 'Merino Ewes' AND S.PdkID > 0 LIMIT 1"),
                   true),
              QStringList());

    const QString pdf = home.filePath(QStringLiteral("losses.pdf"));
    const QString dialogs = QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; "
                                           "ExportReportDialog: fileNameEdit=") +
                            QString(pdf).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Report8")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lslosses-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 2)
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: LS_DiaryForm: Report8 -> done")).size(), 1)
        << all.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();
    // The balances printed the lost ewes under their mob code.
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Losses and Found balances - All Mobs"))) << text.toStdString();
    const QStringList lost = Rows(demo, "SELECT M.MobCode FROM LS_MobStats AS S INNER JOIN LS_MobsList AS M ON "
                                        "M.MobID = S.MobID WHERE S.JobNo = 99001");
    ASSERT_EQ(lost.size(), 1);
    EXPECT_TRUE(text.contains(QString(lost[0]).remove(QChar(0xAD)))) << text.toStdString();
}

TEST(LSReportsJourney, TheActivitiesDiaryReportByPaddockWithTheDiaryDocked)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("diary.pdf"));
    const QString dialogs =
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "Rep_LSDiaryfrm: cbReportList=Livestock%20Activities%20:%20Grouped%20by%20Paddocks "
                       "edFromDate=1/07/2026 edToDate=31/07/2026 grab btDoIt btCancel; "
                       "ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
        QString(pdf).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,ActivitiesDiaryReports1,@LS_DiaryForm: grab")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsdiary-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 4)
        << all.toStdString();
    // The diary is back in the main window after the selector: its window steps still run.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: LS_DiaryForm: grab -> done")).size(), 1) << all.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();
    // The month's one activity: the ewes' three deaths of 14 July on Back Run, as the records hold them.
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Livestock Activities Diary Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("1/07/2026 to 31/07/2026"))) << text.toStdString();
    const QStringList deaths = Rows(home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"),
                                    "SELECT P.Pdk, CAST(S.Deaths AS INTEGER) FROM LS_MobStats AS S INNER JOIN PdkStats "
                                    "AS P ON P.PdkID = S.PdkID WHERE S.Deaths <> 0 AND S.TheDate >= "
                                    "julianday('2026-07-01') - 2415018.5 AND S.TheDate < julianday('2026-08-01') - "
                                    "2415018.5");
    ASSERT_EQ(deaths, QStringList{QStringLiteral("Back Run|3")});
    EXPECT_TRUE(text.contains(QLatin1String("Back Run"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Deaths"))) << text.toStdString();
}

} // namespace

// From "&Treatments, Feeding and Operations Reports..." on the demonstration stock drenched in July 2026 (each
// current mob with a product split over two batches): the treatments listed by mobs with the batch option, exported
// and read back against the records; every mob's line, total cost and batch percentages on the page.
TEST(LSReportsJourney, TheTreatmentsByMobsWithBatchesFromTheLivestockReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                   {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,DemoSwitch")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                    QStringLiteral("MoreGeneralSettingsForm: btOK")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    for (const char *sql :
         {"INSERT INTO LS_Activity (ActivityID, Activity) VALUES (9801, 'Drench O''Neil \"Big\"')",
          "INSERT INTO Consumables (ConID, ClientID, Consumable, Type) SELECT 9801, ClientID, 'Journey Ivomec', 16 FROM "
          "LS_MobsList LIMIT 1",
          "INSERT INTO ls_MobRecs (ClientID, JobNo, MobRecsKey, MobID, PdkID, TheDate, ActivityID, ConID, Tally, RateHd, "
          "TtlCst, BatchID, PABRID) SELECT S.ClientID, 98000 + S.MobID, 98000 + S.MobID, S.MobID, S.PdkID, "
          "julianday('2026-07-10') - 2415018.5, 9801, 9801, S.Tally, 2, S.MobID + 0.5, 9801, 0 FROM LS_StkdPdks AS S "
          "WHERE S.[Current] <> 0 AND S.Tally > 0 AND S.MobID > 0 GROUP BY S.MobID",
          "INSERT INTO ChemRecsBatch (ClientID, BatchID, BatchNo, BatchPC) VALUES (1, 9801, 'JB-1', 75.5)",
          "INSERT INTO ChemRecsBatch (ClientID, BatchID, BatchNo, BatchPC) VALUES (1, 9801, 'JB-2', 24.5)"})
        ASSERT_EQ(Rows(demo, QString::fromLatin1(sql), true), QStringList()) << sql;

    const QString pdf = home.filePath(QStringLiteral("treatments.pdf"));
    const QString dialogs =
        QStringLiteral("lsTreatRepForm: cbxShowBatchNo edFromDate=1/07/2026 edToDate=31/07/2026 grab btDoIt btCancel; "
                       "ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
        QString(pdf).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,TreatmentsandOperationsReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lstreat-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.simplified().contains(QLatin1String("Livestock Treatments : Listed by Mobs Between 1/07/2026 and 31/07/2026")))
        << text.toStdString();
    const QStringList recs = Rows(demo, "SELECT M.MobCode, R.TtlCst, R.Tally * 2 FROM ls_MobRecs AS R INNER JOIN "
                                        "LS_MobsList AS M ON M.MobID = R.MobID WHERE R.ActivityID = 9801");
    ASSERT_FALSE(recs.isEmpty());
    double total = 0;
    for (const QString &r : recs) {
        const QString mob = r.section(u'|', 0, 0).remove(QChar(0xAD));
        const double cost = r.section(u'|', 1, 1).toDouble();
        total += cost;
        EXPECT_TRUE(text.contains(mob)) << mob.toStdString();
        // The mob's line cost and its footer total (that one as money).
        const QString amount = QString::number(cost, 'f', 2);
        EXPECT_EQ(text.count(QLatin1Char(' ') + amount) + text.count(QLatin1Char('$') + amount), 2) << r.toStdString();
        EXPECT_TRUE(text.contains(QString::number(r.section(u'|', 2, 2).toDouble(), 'g', 12))) << r.toStdString();
    }
    EXPECT_EQ(text.count(QLatin1String("75.5%")), recs.size()) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("JB-2")), recs.size());
    EXPECT_TRUE(text.contains(QLatin1Char('$') + QString::number(total, 'f', 2))) << text.toStdString();
}

// From "&Matings, Births and Offspring Percentages Reports..." on the demonstration stock mated in July 2026 (each
// current mob at 2% sires, the first with a recorded sire mob) and the offspring born to the first: the mated mobs
// by mobs and the offspring percentages by mobs, exported and read back against the records.
TEST(LSReportsJourney, TheMatingsAndOffspringPercentagesFromTheLivestockReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                   {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,DemoSwitch")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                    QStringLiteral("MoreGeneralSettingsForm: btOK")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    for (const char *sql :
         {"INSERT INTO ls_MobRecs (ClientID, JobNo, MobRecsKey, MobID, PdkID, TheDate, ActivityID, Tally, RateHd, PABRID) "
          "SELECT S.ClientID, 97000 + S.MobID, 97000 + S.MobID, S.MobID, S.PdkID, julianday('2026-07-03') - 2415018.5, "
          "-1, S.Tally, 2, 0 FROM LS_StkdPdks AS S WHERE S.[Current] <> 0 AND S.Tally > 0 AND S.MobID > 0 GROUP BY "
          "S.MobID",
          "INSERT INTO LS_MateSires (ClientID, JobNo, MobID, PdkID, Tally) SELECT R.ClientID, R.JobNo, R.MobID, "
          "R.PdkID, 3 FROM ls_MobRecs AS R WHERE R.ActivityID = -1 AND R.JobNo >= 97000 ORDER BY R.MobID LIMIT 1",
          "INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, ActivityID, TheDate, MobID, PdkID, Births, DamMobID, "
          "DamTally) SELECT R.ClientID, 97999, 0, 1160, julianday('2026-07-20') - 2415018.5, R.MobID, R.PdkID, 7, "
          "R.MobID, 10 FROM ls_MobRecs AS R WHERE R.ActivityID = -1 AND R.JobNo >= 97000 ORDER BY R.MobID LIMIT 1"})
        ASSERT_EQ(Rows(demo, QString::fromLatin1(sql), true), QStringList()) << sql;

    const QString mated = home.filePath(QStringLiteral("mated.pdf")), offspring = home.filePath(QStringLiteral("offspring.pdf"));
    const auto exportTo = [](const QString &File) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               QString(File).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox; ");
    };
    const QString dialogs =
        QStringLiteral("MatedMobsReps: edFromDate=1/07/2026 edToDate=31/07/2026 grab btDoIt "
                       "cbReportList=Offspring%20percentages%20report%20:%20Listed%20by%20mobs grab btDoIt btCancel; ") +
        exportTo(mated) + exportTo(offspring);
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,MatingandOffspringPercentagesReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsmatings-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    ASSERT_TRUE(QFile::exists(mated) && QFile::exists(offspring)) << all.toStdString();

    const QString text = PdfText(mated);
    EXPECT_TRUE(text.simplified().contains(QLatin1String("Mated Mobs Report Between 1/07/2026 and 31/07/2026")))
        << text.toStdString();
    // By mobs: category and mob groups.
    EXPECT_TRUE(text.contains(QLatin1String("Category :"))) << text.toStdString();
    const QStringList recs = Rows(demo, "SELECT M.MobCode, R.Tally FROM ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON "
                                        "M.MobID = R.MobID WHERE R.ActivityID = -1 AND R.JobNo >= 97000 ORDER BY R.MobID");
    ASSERT_FALSE(recs.isEmpty());
    for (const QString &r : recs)
        EXPECT_TRUE(text.contains(r.section(u'|', 0, 0).remove(QChar(0xAD)))) << r.toStdString();
    // The first mob's recorded sires; the others' 2% of their tally.
    EXPECT_TRUE(text.contains(QLatin1String("Sires Used"))) << text.toStdString();
    const int tally = int(recs.value(1).section(u'|', 1, 1).toDouble());
    EXPECT_TRUE(text.contains(QString::number(int(std::nearbyint(tally * 0.02))))) << text.toStdString();
    // 7 born to 10 mothers: 70%.
    const QString births = PdfText(offspring);
    EXPECT_TRUE(births.simplified().contains(QLatin1String("7 70 10"))) << births.toStdString();
    EXPECT_TRUE(births.simplified().contains(QLatin1String("Grand Totals : 7 70 10"))) << births.toStdString();
}

// From "A&gisted and Transferred Mobs Reports..." on the demonstration stock with an outside party's five head
// agisted on a mob in July 2026 at $10 a head ($5 of misc income): the agistments in and out of July exported and read
// back with the line's rate and the expected income to the month's end. From "Produce (Milk, &Eggs etc) Reports..."
// the mob's milk of July listed by mobs, exported and read back with its yield and value.
TEST(LSReportsJourney, TheAgistmentsAndTheProduceFromTheLivestockReportsMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                   {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,DemoSwitch")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                    QStringLiteral("MoreGeneralSettingsForm: btOK")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString mob = Rows(demo, QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = (SELECT Min(MobID) FROM "
                                                  "LS_MobsList WHERE MobID > 0)"))
                            .value(0);
    ASSERT_FALSE(mob.isEmpty());
    for (const char *sql :
         {"INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, ActivityID, TheDate, MobID, PdkID, Agistments, "
          "CostPerHead, MiscIncome, TotVal) SELECT ClientID, 98100, 0, 1156, julianday('2026-07-10') - 2415018.5, MobID, "
          "0, 5, 10, 5, 50 FROM LS_MobsList WHERE MobID = (SELECT Min(MobID) FROM LS_MobsList WHERE MobID > 0)",
          "INSERT INTO LS_HarvestTypes (HarvestID, ClientID, Item) SELECT 9810, ClientID, 'Journey Milk' FROM "
          "LS_MobsList LIMIT 1",
          "INSERT INTO LS_Harvest (ClientID, JobNo, MobID, PdkID, TheDate, HarvestID, Tally, TotalYield, UnitPrice, "
          "TotVal) SELECT ClientID, 98101, MobID, 0, julianday('2026-07-12') - 2415018.5, 9810, 40, 312.5, 0.8, 250 "
          "FROM LS_MobsList WHERE MobID = (SELECT Min(MobID) FROM LS_MobsList WHERE MobID > 0)"})
        ASSERT_EQ(Rows(demo, QString::fromLatin1(sql), true), QStringList()) << sql;

    const QString agisted = home.filePath(QStringLiteral("agisted.pdf")), produce = home.filePath(QStringLiteral("produce.pdf"));
    const auto exportTo = [](const QString &File) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               QString(File).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox; ");
    };
    const QString dialogs =
        QStringLiteral("MobHistoryRepsForm1: edFromDate=1/07/2026 edToDate=31/07/2026 grab btDoIt btCancel; ") +
        exportTo(agisted) +
        QStringLiteral("LSProduceRepsForm: edFromDate=1/07/2026 edToDate=31/07/2026 grab btDoIt btCancel; ") +
        exportTo(produce);
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,AgistedMobsReports1,LivestockProductionMilkEggsetcReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/lsagist-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 6)
        << all.toStdString();
    ASSERT_TRUE(QFile::exists(agisted) && QFile::exists(produce)) << all.toStdString();

    // The five head at $10 less $1 of misc a head, earning 21 days to 31 July: 5 x 9 / 7 x 21 = $135.00.
    const QString text = PdfText(agisted).simplified();
    const QString code = QString(mob).remove(QChar(0xAD));
    EXPECT_TRUE(text.contains(QLatin1String("Agisted In/Out mobs Between 1/07/2026 and 31/07/2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10/07/2026 ") + code)) << text.toStdString();
    // Money with the program's dollar, whatever the machine's locale.
    EXPECT_TRUE(text.contains(QLatin1String("External Party 5 $5.00 $9.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Total Expected Income : $135.00"))) << text.toStdString();
    // The category's footer shows the mob's head in its current stocking.
    const QString current = Rows(demo, QStringLiteral("SELECT CAST(total(Tally) AS INTEGER) FROM LS_StkdPdks WHERE [Current] <> 0 "
                                                      "AND MobID = (SELECT Min(MobID) FROM LS_MobsList WHERE MobID > 0)"))
                                .value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("(Current Mob Tally : ") + current + QLatin1Char(')')))
        << current.toStdString() << text.toStdString();
    // The mob's milk: 312.5 units from 40 head, $250.
    const QString listed = PdfText(produce).simplified();
    EXPECT_TRUE(listed.contains(QLatin1String("Livestock Produce : Listed by Mobs"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QLatin1String("12/07/2026 Journey Milk"))) << listed.toStdString();
    for (const char *figure : {"312.50", "7.81", "250.00"})
        EXPECT_TRUE(listed.contains(QLatin1String(figure))) << figure << listed.toStdString();
}

// From "Management Group Reports..." on the demonstration data with its 2026 paddock crops put into one management
// group named with both quote kinds: the season's summary of the chemical applications, exported and read back
// with each spray line and the group's totals as the records hold them.
TEST(LSReportsJourney, TheManagementGroupSummaryOfASeasonFromTheMainMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                   {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    ASSERT_EQ(Rows(demo,
                   QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode, Area) SELECT "
                                  "ClientID, [Year], 'O''Brien \"North\" group', PdkID, CropCode, Area FROM CropStats "
                                  "WHERE [Year] = '2026' AND IFNULL(PABRID, 0) = 0"),
                   true),
              QStringList());
    const QString pdf = home.filePath(QStringLiteral("groups.pdf"));
    const QString dialogs =
        QStringLiteral("REP_ManagementGroups: cbSeason=2026 lbActivities=Chemical%20Applications grab btDoIt btCancel; "
                       "ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
        QString(pdf).replace(u' ', QStringLiteral("%20")) + QStringLiteral(" buttonBox");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,ManagementGroupReports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/mgtgroups-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 3)
        << all.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();

    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(QLatin1String("Management Group : O'Brien \"North\" group Year: 2026"))) << text.toStdString();
    // The season's actual sprays on the group's crops, and their whole cost over the group's area.
    const QStringList totals = Rows(demo, QStringLiteral(
        "SELECT printf('%.2f', total(C.TotCst)), printf('%.2f', total(C.TotCst) / (SELECT total(Area) FROM PdkGroups)) "
        "FROM ChemRecs AS C INNER JOIN PdkGroups AS G ON C.PdkID = G.PdkID AND C.CropCode = G.CropCode AND C.[Year] = "
        "G.[Year] WHERE IFNULL(C.PABRID, 0) = 0"));
    ASSERT_EQ(totals.size(), 1);
    const QString total = totals.first().section(u'|', 0, 0), perHa = totals.first().section(u'|', 1, 1);
    EXPECT_NE(total, QStringLiteral("0.00"));
    EXPECT_TRUE(text.contains(QStringLiteral("Total Costs and Total Income : O'Brien \"North\" group ") + total +
                              QStringLiteral(" 0.00")))
        << total.toStdString() << "\n" << text.toStdString();
    // (The area term is the user's: "ha" here.)
    EXPECT_TRUE(text.contains(QStringLiteral("Costs and Net income per Ha (Arable Area): ") + perHa + QStringLiteral(" -") +
                                  perHa,
                              Qt::CaseInsensitive))
        << perHa.toStdString() << "\n" << text.toStdString();
    for (const QString &item : Rows(demo, QStringLiteral("SELECT DISTINCT K.Consumable FROM (ChemRecs AS C INNER JOIN "
                                                         "Consumables AS K ON C.ConID = K.ConID) INNER JOIN PdkGroups AS "
                                                         "G ON C.PdkID = G.PdkID AND C.CropCode = G.CropCode AND C.[Year] "
                                                         "= G.[Year] WHERE IFNULL(C.PABRID, 0) = 0")))
        EXPECT_TRUE(text.contains(item)) << item.toStdString();
}
