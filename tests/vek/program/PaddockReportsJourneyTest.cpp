// The multi-client menu's "Cropped Areas Report..." through the program itself: the paddock selector opens on the
// demonstration data, a season is chosen and the report's preview opens. The main menu's "Paddock &Gross Margin
// Reports...": a season chosen, Generate previews the per-area listing of that season (its farm averages), then the totals listing
// (its farm totals). "Crop &Rotation Reports..." from both main menus, in the full and the concise layout; the
// paddock budget view's cropped area summaries, the listing and the pie.

#include "tests/vek/support/ProgramRun.h"
#include "vek/base/MenuCommandNumbers.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(PaddockReportsJourney, TheCroppedAreasReportIsReachedFromTheMultiClientMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,CroppedAreasReport1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("PdkSelector: SeasonCombo=2026 grab btnOK; ovPreviewForm: grab CloseBtn")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/paddock-selector-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    // The selector, then the report's preview, each shown and left by its own button.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              QStringList({QStringLiteral("Dialog: PdkSelector: SeasonCombo=2026 grab btnOK -> done"),
                           QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done")}))
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Command: CroppedAreasReport1")).size(), 1) << all.toStdString();
}

TEST(PaddockReportsJourney, PaddockGrossMarginReportsFromTheMainMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QStringList dialogs{
        QStringLiteral("REP_PdkIncExp: YearList=2026 grab btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Farm%20Averages%20: grab CloseBtn"),
        QStringLiteral("REP_PdkIncExp: cbReportList=Income%20and%20expenditure%20:%20Values%20in%20Total%20$'s btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Farm%20Totals%20: grab CloseBtn"),
        QStringLiteral("REP_PdkIncExp: btCancel")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Paddockgrossmarginreports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/pdk-gm-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

// "Crop &Rotation Reports..." from the reports menu and from the cropping menu: ten seasons in the main window's
// full layout, the crop of a paddock with one crop in the last season shown by its first ten letters; then three seasons with
// the layout made concise, whose page notes the two-crop mark.
TEST(PaddockReportsJourney, CropRotationReportsFromTheMainMenus)
{
    const QString shipped =
        QFileInfo(ProgramFile()).absolutePath() + QStringLiteral("/Template/Budgets/Budget1.mdb");
    const QStringList first = Rows(shipped, QStringLiteral(
        "SELECT Min(CropNames.CropName) FROM (CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) "
        "INNER JOIN CropNames ON CropStats.CropID = CropNames.CropID WHERE CropStats.[Year] = '2026' "
        "GROUP BY CropStats.PdkID HAVING Count(*) = 1"));
    ASSERT_FALSE(first.isEmpty());
    const QString crop = first.value(0).left(10).replace(QLatin1Char(' '), QStringLiteral("%20"));
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QStringList dialogs{
        QStringLiteral("RotationRepForm: seStartYear=2017 rbSpan2 grab btOK"),
        QStringLiteral("ovPreviewForm: ovPreview?=Ten%20Year%20Crop%20Rotation%20Report%20starting%20:%202017 "
                       "ovPreview?=") + crop + QStringLiteral(" grab CloseBtn"),
        QStringLiteral("RotationRepForm: seStartYear=2024 rbSpan0 cbConcise btOK"),
        QStringLiteral("ovPreviewForm: ovPreview?=Three%20Year%20Crop%20Rotation%20Report%20starting%20:%202024 "
                       "ovPreview?=*%20indicates%20more%20than%20one%20crop grab CloseBtn")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,CropRotationReports1,CropRep2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/rotation-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

// The paddock budget view's "Cropped Areas Summary Reports && Graphs...": the areas listing of the budget's season
// with the four seasons before it, then the budget's pie.
TEST(PaddockReportsJourney, CroppedAreasSummariesFromThePaddockBudgetView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QStringList dialogs{
        QStringLiteral("AreaSummaryRepForm: grab btOK"),
        QStringLiteral("ovPreviewForm: ovPreview?=Area%20Summary%20Report ovPreview?=Out%20of%20Crop grab CloseBtn"),
        QStringLiteral("AreaSummaryRepForm: rgAreas2 btOK"),
        QStringLiteral("BudgetedAreasGraphForm: grab CloseButton")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: CroppedAreasSummaryReport1,"
                         "@PdkYearForm: CroppedAreasSummaryReport1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/areas-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

QString PdfText(const QString &File)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

QString Escaped(QString Text)
{
    return Text.replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20"));
}

// The paddock budget view's monthly spreadsheets: the budget versus the actual records exported to a PDF that
// reads back with its balance rows, the budget alone, and the budget's consumables costs per month exported to
// CSV. The main window's gross margin selector afterwards reads the actual records again (a command of the Reports
// menu clears the reports' budget): it offers the operations and financial summary, which a budget's list lacks.
TEST(PaddockReportsJourney, BudgetSpreadsheetsFromThePaddockBudgetViewThenTheActualGrossMargins)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("monthly.pdf"));
    const QString csv = home.filePath(QStringLiteral("consumables.csv"));
    const QStringList dialogs{
        QStringLiteral("ovPreviewForm: ovPreview?=Paddock%20Budget%20vs%20Actuals%20-%20Income%20and%20Expenditure "
                       "ovPreview?=Actuals%20Balance grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileNameEdit=") + Escaped(pdf) + QStringLiteral(" buttonBox"),
        QStringLiteral("ovPreviewForm: ovPreview?=Paddock%20Budget%20-%20Income%20and%20Expenditure%20by%20Month "
                       "ovPreview?=Balance grab CloseBtn"),
        QStringLiteral("ovPreviewForm: ovPreview?=Paddock%20Budget%20-%20Consumables%20Costs%20by%20Month "
                       "grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileTypeCombo=Comma%20Separated%20(CSV)%20(*.CSV) fileNameEdit=") +
            Escaped(csv) + QStringLiteral(" buttonBox"),
        QStringLiteral("REP_PdkIncExp: grab cbReportList=Operations%20and%20Financial%20Summary%20Report btCancel")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: BudgetvsActualMonthlyFinancialsSpreadsheet1,"
                         "@PdkYearForm: BudgetedMonthlyIncomeandExpensesSpreadsheet2,"
                         "@PdkYearForm: ConsumablesCostsPerMonth1,Paddockgrossmarginreports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/monthly-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
    const QString all = run.Lines.join(u'\n');
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const QString page = PdfText(pdf);
    for (const char *text : {"Budget Balance", "Actuals Balance", "Variance", "Expenses", "Income", "Total"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << page.left(3000).toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << all.toStdString();
    const QString table = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(table.contains(QLatin1String("Paddock Budget - Consumables Costs by Month"))) << table.left(2000).toStdString();
}

// The consumables per month from the paddock activities diary and from the paddock/season view: each plan command
// opens the selector on the planned jobs and each recommendation command on the recommendations, whose Generate
// previews the report of that activity type.
TEST(PaddockReportsJourney, ConsumablesPerMonthFromTheDiaryAndTheView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QStringList dialogs{
        QStringLiteral("REP_PlannedConsumables: grab btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Planned%20-%20Consumables%20Required%20by%20Month grab CloseBtn"),
        QStringLiteral("REP_PlannedConsumables: btCancel"),
        QStringLiteral("REP_PlannedConsumables: btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Recommended%20-%20Consumables%20Costs%20by%20Month CloseBtn"),
        QStringLiteral("REP_PlannedConsumables: btCancel"),
        QStringLiteral("REP_PlannedConsumables: btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Planned%20-%20Consumables%20Costs%20by%20Month CloseBtn"),
        QStringLiteral("REP_PlannedConsumables: btCancel"),
        QStringLiteral("REP_PlannedConsumables: btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Recommended%20-%20Consumables%20Required%20by%20Month CloseBtn"),
        QStringLiteral("REP_PlannedConsumables: btCancel")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {DemoSeasonDay(),
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          // The plan's day (30 July) and the recommendation's (28 August, its row clicked) are chosen in the
          // diary, and in the view their paddock (and the recommendation's row), which offers their reports.
          QStringLiteral("DemoSwitch,PaddockActivitiesDiary1,@PadViewForm: DateList=30-Thu* PlanConsumables1,"
                         "@PadViewForm: DateList=28-Fri* RecommendationsGrid@30x30 RecommendationConsumables2,"
                         "PaddockYearRecords1,@PdkYearForm: moPdkYearList=Creek%20Block* ConsumablesCostsPerMonth2,"
                         "@PdkYearForm: moPdkYearList=Creek%20Block* RecommendationsGrid@30x30 "
                         "ConsumableQuantitiesRequiredPerMonth2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/consumables-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

// The paddock budget view's "Budgeted Operations and Costs Report" for the paddock chosen, exported to a PDF
// that reads back with the budget's sections and the paddock's totals.
TEST(PaddockReportsJourney, BudgetedOperationsAndCostsFromThePaddockBudgetView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("operations.pdf"));
    const QStringList dialogs{
        QStringLiteral("ovPreviewForm: ovPreview?=Budgeted%20Operations%20and%20Costs%20Report grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileNameEdit=") + Escaped(pdf) + QStringLiteral(" buttonBox")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: moPdkYearList=Riverside\\River%20Flat "
                         "BudgetedOperationsandCostsReport1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/operations-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
    const QString page = PdfText(pdf);
    for (const char *text : {"Budgeted Operations and Costs Report", "Total Operation Costs:", "Total Costs:",
                             "Costs and income for the arable area :"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << page.left(3000).toStdString();
}

} // namespace

namespace {

// The paddock/season view's "Recommendation Report for Selected Recommendation": the canola's recommendation of
// Creek Block chosen, the options dialog's Generate previews the recommendation report with its insecticide.
TEST(PaddockReportsJourney, RecommendationOptionsFromThePaddockSeasonView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QStringList dialogs{QStringLiteral("rep_PdkRexForm: grab btDoIt btnClose"),
                              QStringLiteral("ovPreviewForm: ovPreview?=Paddock%20Recommendations "
                                             "ovPreview?=Alpha-Cypermethrin grab CloseBtn")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockYearRecords1,@PdkYearForm: moPdkYearList=Hilltop\\Creek%20Block grab "
                         "RecommendationsGrid=Aug PdkRexRep")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/rex-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

// "Spray Order Form with "BMP" Declaration..." from the paddock activities diary: the demonstration data's
// recommended spray joins the planned job of 30 July, the defaults dialog's Preview opens the long spraying order
// with the plan's name as its order number and the insecticide's line.
TEST(PaddockReportsJourney, SprayOrderFromTheDiarysPlannedJob)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun first = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    QString data;
    QDirIterator files(home.path(), {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (Rows(file, QStringLiteral("SELECT count(*) FROM ChemRecs WHERE JobNo = 1037")).value(0) == QLatin1String("1"))
            data = file;
    }
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(Rows(data, QStringLiteral("UPDATE ChemRecs SET JobNo = 1035, PABRID = -1, TheDate = 46233 WHERE JobNo = 1037"), true),
              QStringList());
    const QString pdf = home.filePath(QStringLiteral("spray-order.pdf"));
    const QStringList dialogs{
        QStringLiteral("ParentPanel: DateList=30-Thu* RecList=Creek%20Block%20:%20Hilltop SprayOrderFormBMP1"),
        QStringLiteral("SprayOrderDefaults: grab btnPreview"),
        QStringLiteral("ovPreviewForm: ovPreview?=DEMO%20-%2000001 ovPreview?=Alpha-Cypermethrin "
                       "ovPreview?=Signed%20By grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileNameEdit=") + Escaped(pdf) + QStringLiteral(" buttonBox")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/spray-order-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
    // The order read back: the job's area and the insecticide's rate from the data, the total the order computes.
    const QStringList line = Rows(data, QStringLiteral("SELECT Rate, Area FROM ChemRecs WHERE JobNo = 1035"));
    ASSERT_EQ(line.size(), 1);
    const QStringList values = line.value(0).split(u'|');
    const double total = values.value(0).toDouble() * values.value(1).toDouble();
    const QString page = PdfText(pdf);
    for (const QString &text : {QStringLiteral("DEMO - 00001"), QStringLiteral("Alpha-Cypermethrin"),
                                QString::number(total), QStringLiteral("Signed By")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << page.left(3000).toStdString();
}

} // namespace

namespace {

// The main menu's "Favourites..." on the demonstration data with a favourite of the gross margin reports stored
// for everybody: the window lists it in its group, Preview runs its command and the selector that opens has the
// stored report picked.
TEST(PaddockReportsJourney, AFavouriteRunFromTheMainMenusFavourites)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun first = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    // The client register, which holds the favourites.
    const QString registerFile = home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb");
    ASSERT_TRUE(QFileInfo::exists(registerFile));
    const int number = MenuCommandNumbers::NumberOf(QStringLiteral("Paddockgrossmarginreports1"));
    EXPECT_EQ(Rows(registerFile,
                   QStringLiteral("INSERT INTO Config (Domain, Value1, Value2, Value3, Value4, Value5) VALUES ('RepFav%1', "
                                  "'Paddock Reports', '', 'Margins in total', '%1', '1')")
                       .arg(number),
                   true),
              QStringList());
    const QStringList dialogs{
        QStringLiteral("TFavoriteReps: tvFavourites=Margins%20in%20total grab btnPreview btnClose"),
        QStringLiteral("REP_PdkIncExp: grab cbReportList?=Income%20and%20expenditure%20:%20Values%20in%20Total%20$'s btCancel")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Favourites1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/favourites-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

// The paddock budget view's "&Paddock Budget Reports" holds the main window's "Paddock &Gross Margin Reports...":
// chosen there, the selector opens on the view's budget (its name shown, no operations summary) and the totals
// listing of the budget exports to a PDF that reads back with the budget's paddock and its figures. The main
// menu's own item afterwards reports on the actual records again.
TEST(PaddockReportsJourney, TheBudgetsGrossMarginsFromTheMainMenuItemCopiedIntoThePaddockBudgetView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("budget-margins.pdf"));
    const QStringList dialogs{
        QStringLiteral("REP_PdkIncExp: lblBudgetReport2?=2026%20Paddock%20Budget grab "
                       "cbReportList=Income%20and%20expenditure%20:%20Values%20in%20Total%20$'s btDoIt"),
        QStringLiteral("ovPreviewForm: ovPreview?=Budget:%202026%20Paddock%20Budget grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileNameEdit=") + Escaped(pdf) + QStringLiteral(" buttonBox"),
        QStringLiteral("REP_PdkIncExp: btCancel"),
        QStringLiteral("REP_PdkIncExp: cbReportList=Operations%20and%20Financial%20Summary%20Report btCancel")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: Paddockgrossmarginreports1,"
                         "Paddockgrossmarginreports1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/budget-gm-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
    const QStringList budget = Rows(
        home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"),
        QStringLiteral("SELECT PdkStats.Pdk, fpystats_Budget.Total, fpystats_Budget.Income + fpystats_Budget.OtherIncome, "
                       "PdkStats.AArea FROM fpystats_Budget "
                       "INNER JOIN PdkStats ON fpystats_Budget.PdkID = PdkStats.PdkID "
                       "INNER JOIN PABR ON fpystats_Budget.BudgetID = PABR.PABRID "
                       "WHERE PABR.PABRName = '2026 Paddock Budget'"));
    ASSERT_EQ(budget.size(), 1);
    const QStringList values = budget.first().split(u'|');
    const double total = values.value(1).toDouble(), net = values.value(2).toDouble() - total;
    // The paddock's line: its costs and net in whole dollars, then its net per arable hectare.
    const QString line = values.value(0) + QStringLiteral(" +2026 .* ") + QString::number(qRound(total)) +
                         QStringLiteral(" +") + QString::number(qRound(net)) + QStringLiteral(" +") +
                         QString::number(net / values.value(3).toDouble(), 'f', 1);
    const QString page = PdfText(pdf);
    EXPECT_TRUE(page.contains(QRegularExpression(line))) << line.toStdString() << page.left(3000).toStdString();
}

} // namespace

namespace {

// The paddock budget view's "Favourites..." with a budget favourite of the gross margins (the main window's item the
// view copies into its budget reports): the window lists it, Preview runs the view's copy and the selector opens on
// the view's budget with the stored report picked.
TEST(PaddockReportsJourney, ABudgetFavouriteRunFromThePaddockBudgetView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun first = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    const QString registerFile = home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb");
    const int number = MenuCommandNumbers::NumberOf(QStringLiteral("Paddockgrossmarginreports1"));
    EXPECT_EQ(Rows(registerFile,
                   QStringLiteral("INSERT INTO Config (Domain, Value1, Value2, Value3, Value4, Value5) VALUES ('RepFavB%1', "
                                  "'Paddock Budget Reports', '', 'Budget margins in total', '%1', '1')")
                       .arg(number),
                   true),
              QStringList());
    const QStringList dialogs{
        QStringLiteral("TFavoriteReps: tvFavourites=Budget%20margins%20in%20total grab btnPreview btnClose"),
        QStringLiteral("REP_PdkIncExp: grab lblBudgetReport2?=2026%20Paddock%20Budget "
                       "cbReportList?=Income%20and%20expenditure%20:%20Values%20in%20Total%20$'s btCancel")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: Favourites1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/budget-favourite-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
}

} // namespace

namespace {

// "Irrigation Plans Worksheet..." from the paddock activities diary on the demonstration data with a planned
// irrigation job of 31 July 2026 on Creek Block (25 mm over 10 hours from a pump named with both quote kinds):
// the worksheet exported to a PDF that reads back with the pump, the paddock and the job's figures.
TEST(PaddockReportsJourney, IrrigationWorksheetFromTheDiarysPlannedJob)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun first = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    for (const char *sql :
         {"INSERT INTO PumpList (PumpID, Pump, ClientID) SELECT 901, 'Bore O''Neil \"East\"', ClientID FROM PlannedJobs "
          "WHERE JobNo = 1035",
          "INSERT INTO PlannedJobs (ClientID, JobNo, PlanNo, PABRName, Season) SELECT ClientID, 1999, 2, 'Irrigation "
          "plan', '2026' FROM PlannedJobs WHERE JobNo = 1035",
          "INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, AppRate, PumpID, Hours, "
          "TotOp, TotCst) SELECT ClientID, 1999, 4, '2026', 'A', 80, 46234, -1, 25, 901, 10, 500, 200 FROM PlannedJobs "
          "WHERE JobNo = 1035"})
        ASSERT_EQ(Rows(data, QString::fromLatin1(sql), true), QStringList()) << sql;
    const QString pdf = home.filePath(QStringLiteral("irrigation.pdf"));
    const QStringList dialogs{
        // The diary validated first, so that the new job's date is listed.
        QStringLiteral("ParentPanel: RebuildDiary1 DateList=31-Fri* RecList=Creek%20Block%20:%20Hilltop "
                       "IrrigationPlansWorksheet1"),
        QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileNameEdit=") + Escaped(pdf) + QStringLiteral(" buttonBox")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Validate Activities Diary=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/irrigation-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
    // 500 output over 10 hours, 25 mm over 10 hours.
    const QString page = PdfText(pdf).simplified();
    for (const QString &text : {QStringLiteral("Bore O'Neil \"East\""), QStringLiteral("Creek Block"),
                                QStringLiteral("80.0"), QStringLiteral("10.0"), QStringLiteral("500.0"),
                                QStringLiteral("25.0"), QStringLiteral("50.0"), QStringLiteral("2.5")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << page.left(3000).toStdString();
}

} // namespace

namespace {

// The paddock activities diary's View on the demonstration data's spray job (moved to 31 July): the job details
// sheet opens (the recommended spray made an actual one) with its chemicals on its one page and is exported; the PDF holds the job's paddock, its chemical with
// the rate the data gives, and the section titles.
TEST(PaddockReportsJourney, JobDetailsFromTheDiarysView)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun first = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    QString data;
    QDirIterator files(home.path(), {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (Rows(file, QStringLiteral("SELECT count(*) FROM ChemRecs WHERE JobNo = 1037")).value(0) == QLatin1String("1"))
            data = file;
    }
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(Rows(data, QStringLiteral("UPDATE ChemRecs SET TheDate = 46234, PABRID = 0 WHERE JobNo = 1037"), true), QStringList());
    const QStringList job = Rows(data, QStringLiteral(
        "SELECT PaddockList.Pdk, PaddockList.Farm, Consumables.Consumable, ChemRecs.Rate FROM (ChemRecs INNER JOIN "
        "PaddockList ON ChemRecs.PdkID = PaddockList.PdkID) INNER JOIN Consumables ON ChemRecs.ConID = Consumables.ConID "
        "WHERE ChemRecs.JobNo = 1037"));
    ASSERT_EQ(job.size(), 1);
    const QStringList v = job.value(0).split(u'|');
    const QString pdk = v.value(0), farm = v.value(1), chemical = v.value(2);
    const QString rate = QString::number(v.value(3).toDouble(), 'f', 2);
    const QString pdf = home.filePath(QStringLiteral("job-details.pdf"));
    const QStringList dialogs{
        // The diary validated first, so that the moved job's date is listed.
        QStringLiteral("ParentPanel: RebuildDiary1 DateList=31-Fri* RecList=") + Escaped(pdk + QStringLiteral(" : ") + farm) +
            QStringLiteral(" btView"),
        // The small job's sections on one page.
        QStringLiteral("ovPreviewForm: ovPreview?=Diary%20Event ovPreview?=Chemical%20Applications grab ExportBtn CloseBtn"),
        QStringLiteral("ExportReportDialog: fileNameEdit=") + Escaped(pdf) + QStringLiteral(" buttonBox")};
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Validate Activities Diary=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/job-details-%1.png")}});
    EXPECT_TRUE(ScriptedRunDone(run, int(dialogs.size())));
    const QString text = PdfText(pdf);
    const QString area = QStringLiteral("Area : ") + farm.trimmed() + QStringLiteral(" / ") + pdk;
    for (const QString &t : QStringList{QStringLiteral("Diary Event"), area, QStringLiteral("Chemical Applications"), chemical, rate})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << text.left(3000).toStdString();
}

} // namespace
