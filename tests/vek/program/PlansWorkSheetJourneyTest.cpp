// A planned job's work sheet through the program itself: in the paddock activities diary of the demonstration
// data the planned fertilising job is chosen, "Planned Event Worksheet..." opens the work-sheet options, Generate
// previews the planned event sheet and the options are closed; "All Paddock Plans for Current Date..." previews
// the day's plans.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// One run on the demonstration data's diary; every dialog entry done, no trap.
void RunDiary(const QStringList &dialogs)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(QStringLiteral("; "))},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/plans-worksheet-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.size(), dialogs.size()) << all.toStdString();
    for (const QString &line : done)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString();
}

TEST(PlansWorkSheetJourney, ThePlannedEventSheetOfTheDiarysPlannedJob)
{
    RunDiary({QStringLiteral("ParentPanel: DateList=30-Thu* RecList=Creek%20Block%20:%20Hilltop PlannedEventWorksheet1"),
              QStringLiteral("rep_PlansWorkSheetForm: cbxHideCropNames grab btDoIt"),
              QStringLiteral("ovPreviewForm: grab CloseBtn"), QStringLiteral("rep_PlansWorkSheetForm: btnClose")});
}

TEST(PlansWorkSheetJourney, AllPaddockPlansOfTheDiarysDay)
{
    RunDiary({QStringLiteral("ParentPanel: DateList=30-Thu* AllPaddockPlans1"),
              QStringLiteral("ovPreviewForm: grab CloseBtn")});
}

} // namespace
