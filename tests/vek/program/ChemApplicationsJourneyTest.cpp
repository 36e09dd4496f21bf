// The chemical applications reports through the program itself on the demonstration data: "&Chemical Reports..."
// opens the selector, whose Generate previews the applications by paddock; the preview exports its pages to a PDF
// that reads back with the listing's title and its totals, and to a CSV. "Ch&emical Reports..." opens it by crops,
// whose Generate previews the crop application histories, exported the same way.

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
    // Each preview exported to a PDF and a CSV.
    auto exports = [&](const QString &Name) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               QString(home.filePath(Name + QStringLiteral(".pdf"))).replace(u' ', QStringLiteral("%20")) +
               QStringLiteral(" buttonBox; ExportReportDialog: fileTypeCombo=Comma%20Separated%20(CSV)%20(*.CSV) "
                              "fileNameEdit=") +
               QString(home.filePath(Name + QStringLiteral(".csv"))).replace(u' ', QStringLiteral("%20")) +
               QStringLiteral(" buttonBox");
    };
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Chemreps0,ChemReps1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_Chemicals: grab btDoIt btCancel; ") + exports(QStringLiteral("chemicals")) +
              QStringLiteral("; REP_Chemicals: grab btDoIt btCancel; ") + exports(QStringLiteral("crops"))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/chemicals-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 8)
        << all.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << all.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QLatin1String("Applied Chemicals Report : Grouped by Selected"))) << page.left(2000).toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Report Totals :"))) << page.right(1500).toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("/Arable Ha."))) << page.left(2000).toStdString();
    // The CSVs of both previews: the applications' and the crop histories' pages.
    for (const auto &[name, heading] : {std::pair{"chemicals", "Total Cost"}, {"crops", "Total Cost"}}) {
        QFile csv(home.filePath(QLatin1String(name) + QStringLiteral(".csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QLatin1String(heading))) << name;
    }
}

} // namespace

namespace {

QString PdfText(const QString &Pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// A blank, ";" and "%" in a scripted text are written %20, %3B and %25.
QString Scripted(QString Text)
{
    return Text.replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20")).replace(u';', QStringLiteral("%3B"));
}

} // namespace

// The spray diary QA report and the application record sheet from their own menu commands on the demonstration
// data: each opens the selector on its one report, whose Generate previews it; the preview exports a PDF that reads
// back with the report's title and columns, and a CSV of the same pages. The GAP menu's spray diary item is offered
// where the program's country is the third one (chosen in the settings), the quality-assurance reports' item on a
// viticulture-only dataset of the viticulture edition.
TEST(ChemApplicationsJourney, TheSprayRecordAndTheRecordSheetExportTheirPages)
{
    QTemporaryDir home, vineyard;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString csvFilter = Scripted(QStringLiteral("Comma Separated (CSV) (*.CSV)"));
    QStringList files, steps;
    for (const QString &name : {QStringLiteral("spray"), QStringLiteral("spray2"), QStringLiteral("sheet")}) {
        files << home.filePath(name);
        steps << QStringLiteral("REP_Chemicals: grab btDoIt btCancel; ovPreviewForm: grab ExportBtn ExportBtn CloseBtn; "
                                "ExportReportDialog: fileNameEdit=") +
                     Scripted(home.filePath(name + QStringLiteral(".pdf"))) +
                     QStringLiteral(" buttonBox; ExportReportDialog: fileTypeCombo=") + csvFilter +
                     QStringLiteral(" fileNameEdit=") + Scripted(home.filePath(name + QStringLiteral(".csv"))) +
                     QStringLiteral(" buttonBox");
    }
    const TRun run =
        RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                     QStringLiteral("DemoSwitch,Customise,SprayDiaryReport2,PesticidesApplicationRecordSheet1")},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                     QStringLiteral("MoreGeneralSettingsForm: cbCountry=United%20States btOK; ") + steps[1] +
                         QStringLiteral("; ") + steps[2]},
                    {QStringLiteral("VEK_SCREENSHOT"),
                     shots.isEmpty() ? QString() : shots + QStringLiteral("/spray-records-%1.png")}});
    const QString program = CopyViticultureProgram(vineyard.path());
    ASSERT_TRUE(StartViticultureDemo(vineyard.path(), answers, program));
    const TRun vitRun =
        RunProgram(vineyard.path(), answers, {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,SprayDiaryReport1")},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), steps[0]}},
                   program);
    for (const TRun *each : {&run, &vitRun}) {
        const QString all = each->Lines.join(u'\n');
        ASSERT_TRUE(each->Finished) << all.toStdString();
        EXPECT_EQ(each->ExitCode, 0) << all.toStdString();
        EXPECT_EQ(Matching(each->Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
        EXPECT_EQ(Matching(each->Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
        EXPECT_EQ(Matching(each->Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(),
                  each == &run ? 9 : 4)
            << all.toStdString();
    }
    const QString all = run.Lines.join(u'\n') + u'\n' + vitRun.Lines.join(u'\n');
    // Both spray diary items give the spray record, the third command the record sheet.
    for (int i = 0; i < 3; ++i) {
        const QString page = PdfText(files[i] + QStringLiteral(".pdf"));
        ASSERT_FALSE(page.isEmpty()) << files[i].toStdString() << "\n" << all.toStdString();
        QFile csv(files[i] + QStringLiteral(".csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        const QString rows = QString::fromUtf8(csv.readAll());
        if (i < 2) {
            EXPECT_TRUE(page.contains(QLatin1String("For sprays applied"))) << page.left(2000).toStdString();
            EXPECT_TRUE(page.contains(QLatin1String("Registered Product Name"))) << page.left(2000).toStdString();
            EXPECT_TRUE(rows.contains(QLatin1String("Registered Product Name"))) << rows.left(2000).toStdString();
        } else {
            EXPECT_TRUE(page.contains(QLatin1String("Chemical Application Record Report : Grouped by Job Date")))
                << page.left(2000).toStdString();
            EXPECT_TRUE(page.contains(QLatin1String("Date :"))) << page.left(2000).toStdString();
            EXPECT_TRUE(rows.contains(QLatin1String("Chemical Mix"))) << rows.left(2000).toStdString();
        }
    }
}
