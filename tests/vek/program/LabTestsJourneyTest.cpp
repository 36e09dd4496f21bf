// The salt test records through the program itself on the demonstration data: the main window's salt test item
// opens the window; Add gives a record on a paddock with its items, whose results and comments are typed in the
// grid; a second record on the same paddock and day is added and deleted again. The stored rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(LabTestsJourney, ASaltRecordIsAddedGivenResultsAndASecondOneDeleted)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString script = QStringLiteral(
        "frmSaltRecs: btnAdd DBGrid1[2,0]=6.5 DBGrid1[3,0]=it's%20\"wet\" grab btnAdd grab btnDelete grab btClose; "
        "frmSaltRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=S1 grab btOK; "
        "frmSaltRecsMaint: edtSite=S2 btOK");
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Salt Test Records=6"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,SaltTest1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script},
                                 {QStringLiteral("VEK_SCREENSHOT"),
                                  shots.isEmpty() ? QString() : shots + QStringLiteral("/salt-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    ASSERT_EQ(done.size(), 3) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Salt Test Records | Confirmation")).size(), 1) << all;
    // One record left, on River Flat in the current season, with its items and the typed result and comment.
    const QStringList headers = Rows(demo, QStringLiteral("SELECT SaltRecs.Site, PdkStats.Pdk, SaltRecs.CropCode FROM "
                                                          "SaltRecs JOIN PdkStats ON SaltRecs.PdkID = PdkStats.PdkID"));
    EXPECT_EQ(headers, QStringList{QStringLiteral("S1|River Flat|#")}) << all;
    const QStringList items = Rows(demo, QStringLiteral("SELECT d.Result, d.Comment FROM SaltRecsDet d JOIN SaltRecs "
                                                        "h ON d.JobNo = h.JobNo ORDER BY d.UserPick"));
    ASSERT_FALSE(items.isEmpty()) << all;
    EXPECT_EQ(items.first(), QStringLiteral("6.5|it's \"wet\"")) << all;
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT COUNT(*) FROM SaltRecsDet WHERE JobNo NOT IN (SELECT JobNo FROM "
                                        "SaltRecs)")),
              QStringList{QStringLiteral("0")});
}

} // namespace
