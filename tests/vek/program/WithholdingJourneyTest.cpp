// The withholding, re-entry and batch use reports through the program itself on the demonstration data: each menu
// command opens its dialog, whose Generate runs the report (a preview, or the note that nothing is within its
// period), and Close ends it.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(WithholdingJourney, TheMenusOpenTheDialogsAndGenerateRunsTheReports)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,Withhold,DetailWithhold,mniREI,ChemicalBatchNumberUsageReport1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_WithholdForm: grab rbDate btDoIt btCancel; REP_ChemWithholdForm: rbDate btDoIt btCancel; "
                         "REP_ChemWithholdForm: grab btDoIt btCancel; BatchUseForm: rbAllRecords btDoIt btCancel")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/withholding-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    // Each dialog takes its steps; what Generate opens on top (a preview, a note) is closed unscripted.
    QStringList scripted;
    for (const QString &line : Matching(run.Lines, QStringLiteral("Dialog: ")))
        if (line.contains(QLatin1String("Form: ")))
            scripted << line;
    EXPECT_EQ(scripted, (QStringList{QStringLiteral("Dialog: REP_WithholdForm: grab rbDate btDoIt btCancel -> done"),
                                     QStringLiteral("Dialog: REP_ChemWithholdForm: rbDate btDoIt btCancel -> done"),
                                     QStringLiteral("Dialog: REP_ChemWithholdForm: grab btDoIt btCancel -> done"),
                                     QStringLiteral("Dialog: BatchUseForm: rbAllRecords btDoIt btCancel -> done")}))
        << all.toStdString();
}

} // namespace
