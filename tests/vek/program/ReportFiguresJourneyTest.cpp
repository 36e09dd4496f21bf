// The figures, labels and rows of reports run from their menus on the demonstration data (written by the program's
// own record writers), each exported through the preview's Export button and read back: the mob histories' number
// changes and splits, the crop gross margins' group footers, the sprayed targets, the budget against the actuals of
// its own paddocks.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The lines of a text that match a pattern.
QStringList LinesMatching(const QString &Text, const QString &Pattern)
{
    const QRegularExpression re(Pattern);
    QStringList out;
    for (const QString &line : Text.split(u'\n'))
        if (re.match(line).hasMatch())
            out << line;
    return out;
}

TEST(ReportFiguresJourney, MobHistoriesCountTheHeadOfEachChangeAndListTheSplit)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("histories.pdf"));
    const QString dialogs =
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "MobHistoryRepsForm: cbReportList=All%20Mob%20Operations%20and%20Transactions "
                       "edFromDate=2/02/2026 edToDate=31/12/2026 btDoIt btCancel; ") +
        PreviewToPdfSteps(pdf);
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("Customise,DemoSwitch,MobMovementHistories1"), dialogs,
                                     QStringLiteral("histories-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QString text = PdfLayoutText(pdf);
    // The ewes' three deaths of 14 July are three head, not the mob's 400.
    const QStringList deaths = LinesMatching(text, QStringLiteral("14/07/2026.*Deaths"));
    ASSERT_EQ(deaths.size(), 1) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s3\\s+Deaths")).match(deaths[0]).hasMatch()) << deaths[0].toStdString();
    // The split of 15 October: 120 head leave the ewes for the maidens' mob, on the ewes' paddock.
    const QStringList split = LinesMatching(text, QStringLiteral("15/10/2026.*Split off to"));
    ASSERT_EQ(split.size(), 1) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Back Run.*\\s120\\s+Split off to F.?25-004-01A"))
                    .match(split[0])
                    .hasMatch())
        << split[0].toStdString();
}

TEST(ReportFiguresJourney, RankedGrossMarginsNameEachGroupsOwnCropInItsFooter)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("ranked.pdf"));
    const QString dialogs = QStringLiteral("REP_PdkIncExp1: cbReportList=") +
                            ScriptedText(QStringLiteral("Ranked Crop Gross Margins   : Grouped by Crops")) +
                            QStringLiteral(" btDoIt btCancel; ") + PreviewToPdfSteps(pdf);
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {DemoSeasonDay(),
                                 {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,CropRep3")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs}});
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    const QString text = PdfLayoutText(pdf);
    // A footer line starts with its crop (a detail line with its farm): the canola's 80 ha, the wheat's 64.5 + 118.
    EXPECT_EQ(LinesMatching(text, QStringLiteral("^\\s*Canola\\s+80(\\.0+)?\\s")).size(), 1) << text.toStdString();
    EXPECT_EQ(LinesMatching(text, QStringLiteral("^\\s*Wheat\\s+182\\.5")).size(), 1) << text.toStdString();
    EXPECT_EQ(LinesMatching(text, QStringLiteral("^\\s*Wheat\\s+80(\\.0+)?\\s")), QStringList()) << text.toStdString();
}

TEST(ReportFiguresJourney, TheSprayedTargetsAreThoseTheSprayLinesPicked)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("targets.pdf"));
    const QString dialogs = QStringLiteral("REP_Chemicals: cbReportList=") +
                            ScriptedText(QStringLiteral("Chemical Targets Sprayed : Grouped by Targets")) +
                            QStringLiteral(" btDoIt btCancel; ") + PreviewToPdfSteps(pdf);
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {DemoSeasonDay(),
                                 {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Chemreps0")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs}});
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    // The targets the demonstration's spray lines picked, as the picker stores them for each paddock's record.
    const QString demo = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    const QStringList picked =
        Rows(demo, QStringLiteral("SELECT DISTINCT T.ItemName FROM (ChemRecs AS C INNER JOIN ChemRecsTgt AS G ON "
                                  "G.ChemRecsKey = C.ChemRecsKey) INNER JOIN TargetsList AS T ON T.ItemID = G.TargetID "
                                  "WHERE C.PABRID = 0 ORDER BY T.ItemName"));
    EXPECT_EQ(picked, (QStringList{QStringLiteral("Annual ryegrass"), QStringLiteral("Stripe rust"),
                                   QStringLiteral("Summer weeds")}));
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE PABRID = 0 AND Target NOT IN ('N/A', "
                                        "'(space)') AND ifnull(ChemRecsKey, 0) = 0")),
              QStringList{QStringLiteral("0")});
    const QString text = PdfLayoutText(pdf);
    ASSERT_FALSE(text.isEmpty()) << Transcript(run);
    for (const QString &target : picked)
        EXPECT_TRUE(text.contains(target)) << target.toStdString() << "\n" << text.toStdString();
}

TEST(ReportFiguresJourney, TheBudgetIsSetAgainstTheActualsOfItsOwnPaddocks)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("versus.pdf"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: BudgetvsActualMonthlyFinancialsSpreadsheet1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), PreviewToPdfSteps(pdf)}});
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    const QString demo = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    // The budget holds River Flat alone; its April actuals are River Flat's knockdown spray.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT DISTINCT PdkID FROM CropRecs WHERE PABRID = (SELECT PABRID FROM PABR "
                                        "WHERE PABRNAME = '2026 Paddock Budget')")),
              QStringList{QStringLiteral("1")});
    const QStringList april = Rows(
        demo, QStringLiteral("SELECT CAST(round(Sum(TotCst)) AS INTEGER) FROM ChemRecs WHERE PABRID = 0 AND PdkID = 1 "
                             "AND TheDate >= julianday('2026-04-01') - 2415018.5 AND TheDate < "
                             "julianday('2026-05-01') - 2415018.5"));
    ASSERT_EQ(april.size(), 1);
    const QString text = PdfLayoutText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Paddock Budget vs Actuals - Income and Expenditure by Month")))
        << text.left(2000).toStdString();
    const QStringList actual = LinesMatching(text, QStringLiteral("^\\s*A\\s+Chemical Applications"));
    ASSERT_EQ(actual.size(), 1) << text.toStdString();
    // April is the first month with a figure on the actual chemicals' row.
    const QRegularExpressionMatch first = QRegularExpression(QStringLiteral("Chemical Applications\\s+(\\d+)")).match(actual[0]);
    ASSERT_TRUE(first.hasMatch()) << actual[0].toStdString();
    EXPECT_EQ(first.captured(1), april[0]) << actual[0].toStdString();
}

} // namespace
