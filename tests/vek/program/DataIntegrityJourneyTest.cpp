// The data integrity checks through the program itself on the demonstration data: the register's client 2 is
// given another name (as an installation that used the demonstration data's ID for a real client leaves it), the
// main menu's "Dataset Maintenance" runs the check list on its third page, and the fix moves client 2 to a new ID
// in the client file, its map and the register.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(DataIntegrityJourney, AClientTwoThatIsNotTheDemonstrationDataIsFoundAndRenumbered)
{
    QTemporaryDir home;
    const TRun first = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    const QString vek = home.path() + QStringLiteral("/Documents/VEK/");
    const QString demo = vek + QStringLiteral("Budgets/Budget1.mdb");
    const QString reg = vek + QStringLiteral("ClientsAndBudgets.mdb");
    ASSERT_TRUE(QFileInfo::exists(demo)) << QDir(vek).entryList().join(u' ').toStdString();
    ASSERT_TRUE(QFileInfo::exists(reg)) << QDir(vek).entryList().join(u' ').toStdString();
    const QString farms = Rows(demo, QStringLiteral("SELECT Count(*) FROM Farms WHERE ClientID = 2")).value(0);
    ASSERT_NE(farms, QStringLiteral("0"));
    const QString name = QStringLiteral("O'Brien \"Downs\" 50%_a");
    Rows(reg, QStringLiteral("UPDATE ClientBudget SET ChildName = 'O''Brien \"Downs\" 50%_a' WHERE ID = 2"), true);

    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DemoSwitch,DataMaintenance2"),
        QStringLiteral("TDataMaintenance: pcDM=2 btnDataIntegrityRunCheckList clbDataIntegrityCheckList=Invalid%20ClientID%20"
                       "value%20of%202%20from%20installation btnDataIntegrityFix btnClose"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    const QStringList messages = Matching(run.Lines, QStringLiteral("Message: Data Integrity Checks"));
    ASSERT_GE(messages.size(), 4) << Transcript(run);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("5 Data Integrity Checks performed."))) << Transcript(run);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Do you wish to execute the Data Integrity Checks Fix")))
        << Transcript(run);
    EXPECT_TRUE(messages[2].contains(QStringLiteral("Process Complete"))) << Transcript(run);
    // The second scan finds no client 2 left and counts it no more.
    EXPECT_TRUE(messages[3].contains(QStringLiteral("4 Data Integrity Checks performed."))) << Transcript(run);
    EXPECT_TRUE(Matching(run.Lines, QStringLiteral("Trap:")).isEmpty()) << Transcript(run);

    const QStringList ids = Rows(reg, QStringLiteral("SELECT ID FROM ClientBudget WHERE ChildMDB = 'BUDGET1.MDB'"));
    ASSERT_EQ(ids.size(), 1);
    const QString moved = ids[0];
    EXPECT_NE(moved, QStringLiteral("2"));
    EXPECT_EQ(Rows(reg, QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = %1").arg(moved)), QStringList{name});
    EXPECT_EQ(Rows(reg, QStringLiteral("SELECT Count(*) FROM ClientBudget WHERE ID = 2")), QStringList{"0"});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM Farms WHERE ClientID = %1").arg(moved)), QStringList{farms});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM Farms WHERE ClientID = 2")), QStringList{"0"});
    // The client's files are where its new ID finds them, and the program went on with it.
    const QStringList copies = QDir(vek + QStringLiteral("Clients")).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    ASSERT_EQ(copies.filter(QStringLiteral("budget1"), Qt::CaseInsensitive).size(), 1) << copies.join(u' ').toStdString();
    const QString copy = vek + QStringLiteral("Clients/") + copies.filter(QStringLiteral("budget1"), Qt::CaseInsensitive)[0];
    EXPECT_EQ(Rows(copy, QStringLiteral("SELECT Count(*) FROM Farms WHERE ClientID = %1").arg(moved)), QStringList{farms});
}

} // namespace
