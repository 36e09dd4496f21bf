// The chemical applications reports through the program itself on the demonstration data: "&Chemical Reports..."
// opens the selector, whose Generate previews the applications by paddock; the preview exports its pages to a PDF
// that reads back with the listing's title and its totals. "Ch&emical Reports..." opens it by crops, whose Generate
// previews the crop application histories.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(ChemApplicationsJourney, TheChemicalReportsPreviewTheApplicationsByPaddock)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("chemicals.pdf"));
    const QString pdfArg = QString(pdf).replace(u' ', QStringLiteral("%20"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Chemreps0,ChemReps1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_Chemicals: grab btDoIt btCancel; ovPreviewForm: grab ExportBtn CloseBtn; "
                         "ExportReportDialog: fileNameEdit=") +
              pdfArg + QStringLiteral(" buttonBox; REP_Chemicals: grab btDoIt btCancel; ovPreviewForm: grab CloseBtn")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/chemicals-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              (QStringList{QStringLiteral("Dialog: ExportReportDialog: fileNameEdit=") + pdfArg +
                               QStringLiteral(" buttonBox -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab ExportBtn CloseBtn -> done"),
                           QStringLiteral("Dialog: REP_Chemicals: grab btDoIt btCancel -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done"),
                           QStringLiteral("Dialog: REP_Chemicals: grab btDoIt btCancel -> done")}))
        << all.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QLatin1String("Applied Chemicals Report : Grouped by Selected"))) << page.left(2000).toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Report Totals :"))) << page.right(1500).toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("/Arable Ha."))) << page.left(2000).toStdString();
}

} // namespace
