// The main window's graph menus through the program itself: each opens the graph chooser of its kind, which is
// closed by its own button.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(GraphChooserJourney, TheGraphMenusOpenTheChooser)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,GraphsPaddock,GraphsCropped")},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("Graphs: grab btCancel; Graphs: btCancel")},
                    {QStringLiteral("VEK_SCREENSHOT"),
                     shots.isEmpty() ? QString() : shots + QStringLiteral("/graph-chooser-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              QStringList({QStringLiteral("Dialog: Graphs: grab btCancel -> done"),
                           QStringLiteral("Dialog: Graphs: btCancel -> done")}))
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
}

} // namespace
