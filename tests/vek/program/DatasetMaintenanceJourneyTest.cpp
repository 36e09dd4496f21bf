// Dataset maintenance through the program itself on a fresh home folder: the main menu's "Dataset Maintenance"
// opens the screen, a table is chosen and emptied after the question, and its rows are gone from the client file;
// the structure's validation passes on a fresh home folder and on the demonstration data.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(DatasetMaintenanceJourney, ATableChosenFromTheListIsEmptiedAfterTheQuestion)
{
    QTemporaryDir home;
    const QString table = QStringLiteral("PestStages");
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Dataset Maintenance=6,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DataMaintenance2")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                  QStringLiteral("TDataMaintenance: cb=%1 btnEmptyTable btnClose").arg(table)}});
    ASSERT_TRUE(ScriptedRunDone(run, 1));
    const QString all = run.Lines.join(u'\n');
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Dataset Maintenance")),
              QStringList{QStringLiteral("Message: Dataset Maintenance | Confirmation | Are you sure you wish to empty "
                                         "this table... /  / %1 -> 6")
                              .arg(table)})
        << all.toStdString();
    const QString file = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    EXPECT_EQ(Rows(file, QStringLiteral("SELECT Count(*) FROM \"%1\"").arg(table)), QStringList{QStringLiteral("0")});
    // The other tables keep their rows.
    EXPECT_NE(Rows(file, QStringLiteral("SELECT Count(*) FROM ZDDFInfo")), QStringList{QStringLiteral("0")});
}

// On the demonstration data the animal register has made its work table (from a view with computed columns) first.
TEST(DatasetMaintenanceJourney, ValidateDatabaseStructurePassesOnAFreshHomeAndOnTheDemonstrationData)
{
    for (const QString &commands : {QStringLiteral("ValidateDatabaseStructure1"),
                                    QStringLiteral("DemoSwitch,SARecord,ValidateDatabaseStructure1")}) {
        SCOPED_TRACE(commands.toStdString());
        QTemporaryDir home;
        const TRun run = ScriptedJourney(home.path(), commands, QString(), QString());
        const QString all = run.Lines.join(u'\n');
        ASSERT_TRUE(run.Finished) << all.toStdString();
        EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")), QStringList()) << all.toStdString();
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Validate data")),
                  QStringList{QStringLiteral("Message: Validate data | Please Note | Process Complete -> 6")})
            << all.toStdString();
    }
}

} // namespace
