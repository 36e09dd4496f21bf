// The crop income and yield reports through the program itself on the demonstration data: "&Crop Gross Margin
// Reports..." and "Crop &Yields and Areas Planted Reports..." open the selector, whose Generate previews a standard
// report and, after the report list's change, a listing; each preview exports a PDF that reads back with the
// report's title and the demonstration's crops. The sundries by crops preview, and the herbicide resistance report
// counts the demonstration's spraying by group.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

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

// The run ended by itself without a trap or a command still waiting for its screen; False with the transcript in
// the failures otherwise.
bool EndedCleanly(const TRun &Run)
{
    const std::string all = Run.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(Run.Finished) << all;
    EXPECT_EQ(Run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("not available")), QStringList()) << all;
    return Run.Finished && Run.ExitCode == 0;
}

// The preview's export of its report to Home's Name.pdf.
QString Exports(const QTemporaryDir &Home, const QString &Name)
{
    return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
           Scripted(Home.filePath(Name + QStringLiteral(".pdf"))) + QStringLiteral(" buttonBox");
}

TEST(CropIncomeJourney, GrossMarginsAndYieldsPreviewAStandardReportAndAListing)
{
    QTemporaryDir home;
    auto exports = [&](const QString &Name) { return Exports(home, Name); };
    auto selector = [&](const QString &Second, const QString &Prefix) -> QString {
        return QStringLiteral("REP_PdkIncExp1: grab btDoIt cbReportList=") + Scripted(Second) +
               QStringLiteral(" btDoIt btCancel; ") + exports(Prefix + QStringLiteral("-first")) + QStringLiteral("; ") +
               exports(Prefix + QStringLiteral("-second"));
    };
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,CropRep3,CropRep1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          selector(QStringLiteral("Ranked Crop Gross Margins   : Grouped by Crops"), QStringLiteral("income")) +
              QStringLiteral("; ") +
              selector(QStringLiteral("Yields and Areas Report : Grouped By Crops"), QStringLiteral("yields"))}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(EndedCleanly(run));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("could not be located")), QStringList()) << all.toStdString();
    const struct {
        const char *File, *Title;
    } reports[] = {
        {"income-first", "Crop Income and Expenditure : Values per"},
        {"income-second", "Crop Income and Expenses : Ranked by Net"},
        {"yields-first", "Seed Used and Planted Areas : Grouped by Crops"},
        {"yields-second", "Yields and Areas Report: Grouped by Crops"},
    };
    for (const auto &r : reports) {
        const QString page = PdfText(home.filePath(QLatin1String(r.File) + QStringLiteral(".pdf")));
        ASSERT_FALSE(page.isEmpty()) << r.File << "\n" << all.toStdString();
        EXPECT_TRUE(page.contains(QLatin1String(r.Title))) << r.File << "\n" << page.left(3000).toStdString();
        EXPECT_TRUE(page.contains(QLatin1String("Wheat"))) << r.File << "\n" << page.left(3000).toStdString();
    }
}

} // namespace

namespace {

TEST(CropIncomeJourney, SundriesByCropsAndHerbicideGroupHitsFromTheMenus)
{
    QTemporaryDir home;
    auto exports = [&](const QString &Name) { return Exports(home, Name); };
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,SundReps1,Chemreps2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          // The demonstration records no sundries: their preview has no pages to export.
          QStringLiteral("REP_Sundries: grab btDoIt btCancel; ovPreviewForm: grab CloseBtn; "
                         "HerbiResRepForm: grab btDoIt btCancel; ") + exports(QStringLiteral("herbicides"))}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(EndedCleanly(run));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("could not be located")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done")).size(), 1) << all.toStdString();
    const QString herbicides = PdfText(home.filePath(QStringLiteral("herbicides.pdf")));
    EXPECT_TRUE(herbicides.contains(QLatin1String("Herbicide Group Hits on Paddocks"))) << all.toStdString();
    EXPECT_TRUE(herbicides.contains(QLatin1String("Total Hits :"))) << herbicides.left(3000).toStdString();
}

} // namespace

namespace {

// The demonstration records no crop monitoring: the table previews its empty pages and is closed, and the
// selection by crop area has nothing to report.
TEST(CropIncomeJourney, CropMonitoringReportsFromTheCroppedAreasAndMultiClientMenus)
{
    QTemporaryDir home;
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,CmonRep,MCP_Report")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_CMON: grab btDoIt cbReportList=") +
              Scripted(QStringLiteral("Crop Observations Table : Listed by Paddocks")) +
              QStringLiteral(" btDoIt btCancel; ovPreviewForm: grab CloseBtn; ovPreviewForm: grab CloseBtn; "
                             "PdkSelector3: grab btnCancel")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(EndedCleanly(run));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("could not be located")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: REP_CMON: grab btDoIt")).filter(QStringLiteral("-> done")).size(), 1)
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: PdkSelector3: grab")).filter(QStringLiteral("-> done")).size(), 1)
        << all.toStdString();
    // Without monitored areas the selection form offers no report.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done")).size(), 2) << all.toStdString();
}

} // namespace

namespace {

// In a viticulture-only dataset "Phenology Timings Report..." lists each block's first date of every stage.
TEST(CropIncomeJourney, ThePhenologyTimingsOfAViticultureOnlyDataset)
{
    QTemporaryDir home;
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString program = CopyViticultureProgram(home.path());
    ASSERT_TRUE(StartViticultureDemo(home.path(), answers, program));
    // River Flat's budburst of the 2026 season, recorded before the run.
    const QString data = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    EXPECT_EQ(Rows(data, QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (901, 'Budburst', 'BB')"), true),
              QStringList());
    EXPECT_EQ(Rows(data, QStringLiteral("INSERT INTO PhenologyDates (ClientID, PdkID, [Year], VarietyID, GrowthID, TheDate) "
                                        "SELECT ClientID, PdkID, '2026', 0, 901, 46280 FROM PdkStats WHERE Pdk = 'River Flat'"),
                   true),
              QStringList());
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Phenology1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_PdkIncExp1: grab YearList=2026 btDoIt btCancel; ") + Exports(home, QStringLiteral("phenology"))}},
        program);
    ASSERT_TRUE(ScriptedRunDone(run, 3)) << run.Lines.join(u'\n').toStdString();
    const QString page = PdfText(home.filePath(QStringLiteral("phenology.pdf")));
    for (const char *text : {"Phenology Timings Report 2026", "River Flat", "Budburst", "Averages :", "15/09/2026"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.left(3000).toStdString();
}

} // namespace
