// The paddock activities diary reports through the program itself on the demonstration data: "Paddock &Activities
// Diary Reports..." opens the selector; Generate by paddocks previews the jobs between the dates typed (December's:
// the wheat harvest), and the exported PDF reads back with River Flat's three deliveries under its
// paddock and the totals.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

TEST(PADiaryJourney, TheDiaryByPaddocksListsTheSeasonsJobs)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("diary.pdf"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesdiary2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_PADReps: grab cbReportList=") +
              ScriptedText(QStringLiteral("Paddock Activities : Grouped by Paddocks")) +
              QStringLiteral(" edFromDate=1/12/2026 edToDate=31/12/2026 btDoIt btCancel; ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
              ScriptedText(pdf) + QStringLiteral(" buttonBox")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QString text = PdfLayoutText(pdf);
    ASSERT_FALSE(text.isEmpty()) << all.toStdString();
    for (const char *line : {"Paddock Activities Diary Report : Activities Grouped by Paddocks", "River Flat",
                             "Paddock Totals :", "Report Totals :", "Harvest Delivery", "JGT-0001", "JGT-0003",
                             "102.25 t"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.left(4000).toStdString();
}

// The diary's menu command on the demonstration data docks the diary in the main window; a run asked to time its
// commands (the start-up benchmark's) reports the command's time once its window is painted, one line for each
// command and before the command's own line.
TEST(PADiaryJourney, TheDiaryDocksFromItsMenuCommandAndATimedRunReportsItsTime)
{
    QTemporaryDir home;
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_TIME_COMMANDS"), QStringLiteral("1")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Shown: docked")),
              QStringList{QStringLiteral("Shown: docked PadViewForm")})
        << all.toStdString();
    const QStringList timed = Matching(run.Lines, QStringLiteral("Command shown after "));
    ASSERT_EQ(timed.size(), 2) << all.toStdString();
    const QRegularExpression line(QStringLiteral("^Command shown after \\d+ ms: (\\w+)$"));
    const QStringList commands{QStringLiteral("DemoSwitch"), QStringLiteral("PaddockActivitiesDiary1")};
    for (int i = 0; i < 2; ++i) {
        const QRegularExpressionMatch match = line.match(timed[i]);
        ASSERT_TRUE(match.hasMatch()) << timed[i].toStdString();
        EXPECT_EQ(match.captured(1), commands[i]);
        const qsizetype own =
            run.Lines.indexOf(QRegularExpression(QStringLiteral("^Command: ") + commands[i] + QStringLiteral(" -> .*")));
        EXPECT_GT(own, run.Lines.indexOf(timed[i])) << all.toStdString();
    }
}
