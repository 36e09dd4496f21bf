// The annual summaries through the program itself on the demonstration data: the main menu's "Annual Paddock
// Summary Report..." opens the selector, whose Generate previews the annual paddock summary (exported to a PDF that
// is read back), then the crop summary of every paddock's crops and the operations and financial summary; the
// crop summary command opens the same selector on the crop summary.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A run that ended by itself without an error trap or a command that is not there yet.
void ExpectCleanRun(const TRun &Run)
{
    const QString all = Run.Lines.join(u'\n');
    ASSERT_TRUE(Run.Finished) << all.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
}

TEST(AnnualSummaryJourney, TheMenuOpensTheSelectorWhoseEntriesPreviewTheirReports)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("annual.pdf"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,AnnualPaddockSummaryReport1,CropRep4")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_PdkIncExp2: grab Select3 btDoIt cbReportList=Annual%20Paddock%20Crop%20Summary btDoIt "
                         "cbReportList=Operations%20and%20Financial%20Summary%20Report btDoIt btCancel; "
                         "ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
              QString(pdf).replace(u' ', QStringLiteral("%20")) +
              QStringLiteral(" buttonBox; ovPreviewForm: CloseBtn; ovPreviewForm: CloseBtn; "
                             "REP_PdkIncExp2: grab Select3 btDoIt btCancel; ovPreviewForm: CloseBtn")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/annual-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ExpectCleanRun(run);
    if (!run.Finished)
        return;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              (QStringList{QStringLiteral("Dialog: ExportReportDialog: fileNameEdit=") + QString(pdf).replace(u' ', QStringLiteral("%20")) +
                               QStringLiteral(" buttonBox -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab ExportBtn CloseBtn -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: CloseBtn -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: CloseBtn -> done"),
                           QStringLiteral("Dialog: REP_PdkIncExp2: grab Select3 btDoIt cbReportList=Annual%20Paddock%20Crop%20Summary "
                                          "btDoIt cbReportList=Operations%20and%20Financial%20Summary%20Report btDoIt btCancel -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: CloseBtn -> done"),
                           QStringLiteral("Dialog: REP_PdkIncExp2: grab Select3 btDoIt btCancel -> done")}))
        << all.toStdString();
    // The exported summary reads back with its title and the demonstration farms' paddock blocks.
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QLatin1String("Annual Paddock Summary Report"))) << page.left(2000).toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Net Income or Loss:"))) << page.left(2000).toStdString();
}

// The multi-client menu's paddock summary and products consumed through the paddock selector, and the contract
// grower report from its menu command over the demonstration client; the selector's crop and operations entries
// pictured on the way.
TEST(AnnualSummaryJourney, TheMultiClientMenusPaddockSummaryProductsAndContractGrowers)
{
    // The contract grower report is the malting company's: the home is installed for it.
    QTemporaryDir home;
    InstallForBusiness(home.path(), QStringLiteral("Qexaril Malting"));
    if (HasFatalFailure())
        return;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockSummaryReport1,ProductsConsumed1,miGrowerRep,CropRep4")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("PdkSelector: SeasonCombo=2026 btnOK; ovPreviewForm: grab CloseBtn; "
                         "PdkSelector: SeasonCombo=2026 btnOK; ovPreviewForm: grab CloseBtn; "
                         "QXRClientSelectForm: grab btnAll btnReport btnClose; ovPreviewForm: grab CloseBtn; "
                         "REP_PdkIncExp2: cbReportList=Annual%20Cropping%20Summary grab "
                         "cbReportList=Operations%20and%20Financial%20Summary%20Report grab btCancel")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/multiclient-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ExpectCleanRun(run);
    if (!run.Finished)
        return;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              (QStringList{QStringLiteral("Dialog: PdkSelector: SeasonCombo=2026 btnOK -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done"),
                           QStringLiteral("Dialog: PdkSelector: SeasonCombo=2026 btnOK -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done"),
                           QStringLiteral("Dialog: QXRClientSelectForm: grab btnAll btnReport btnClose -> done"),
                           QStringLiteral("Dialog: REP_PdkIncExp2: cbReportList=Annual%20Cropping%20Summary grab "
                                          "cbReportList=Operations%20and%20Financial%20Summary%20Report grab btCancel -> done")}))
        << all.toStdString();
}

} // namespace
