// The recommendations between two dates through the program itself, on the demonstration data: from the paddock
// activities diary's "All Recommendations Between Dates..." and from the paddock/season view's "All
// Recommendations Between Two Dates...", the date-span dialog takes a span holding the demonstration's
// recommendation (Creek Block, 29 August 2026), Generate previews it (its page names the
// recommendation and its paddock) and the dialog is closed.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// One run of Commands with the dialog entries; every entry done, no trap.
void RunSpan(const QString &Commands, const QStringList &Dialogs, const QString &Shots)
{
    QTemporaryDir home;
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                   {DemoSeasonDay(),
                    {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
                    {QStringLiteral("VEK_SCREENSHOT"),
                     dir.isEmpty() ? QString() : dir + QStringLiteral("/") + Shots + QStringLiteral("-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.size(), Dialogs.size()) << all.toStdString();
    for (const QString &line : done)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString();
}

// Whichever way the day and month are written, 1/1 and 12/12 hold August.
const QStringList SpanDialogs = {
    QStringLiteral("Rep_Pick2Dates: edFromDate=1/1/2026 edToDate=12/12/2026 cbTargets grab btDoIt"),
    QStringLiteral("ovPreviewForm: ovPreview?=Recommendation%20#:%202%20-%2000001 ovPreview?=Creek%20Block grab CloseBtn"),
    QStringLiteral("Rep_Pick2Dates: btCancel")};

TEST(RecommendationsJourney, AllRecommendationsBetweenDatesFromTheDiary)
{
    // The recommendation's day chosen and its row clicked, which offers the recommendation reports.
    QStringList dialogs{
        QStringLiteral("ParentPanel: DateList=28-Fri* RecommendationsGrid@30x30 RecommendationsBetweenDates1")};
    RunSpan(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"), dialogs + SpanDialogs, QStringLiteral("rex-diary"));
}

TEST(RecommendationsJourney, AllRecommendationsBetweenTwoDatesFromThePaddockSeasonView)
{
    // The recommendation's paddock chosen and its row clicked, which offers the recommendation reports.
    QStringList dialogs{QStringLiteral(
        "ParentPanel: moPdkYearList=Creek%20Block* RecommendationsGrid@30x30 AllRecoomendationsBeetweenTwoDates1")};
    RunSpan(QStringLiteral("DemoSwitch,PaddockYearRecords1"), dialogs + SpanDialogs, QStringLiteral("rex-season"));
}

} // namespace
