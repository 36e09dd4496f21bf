// A restore through the program itself: the demonstration data, made by the program and taken as the main
// dataset, is backed up from the menu; a paddock is renamed and a job deleted; "Restore Data Files..." then puts
// the backup's rows back in every table.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Every table's rows in a fixed order, a line each prefixed by the table's name.
QStringList AllRows(const QString &File, const QStringList &Tables)
{
    QStringList out;
    for (const QString &table : Tables)
        for (const QString &row : Rows(File, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY 1, 2")))
            out << table + QStringLiteral(": ") + row;
    return out;
}

TEST(RestoreJourney, TheDemonstrationDataBackedUpChangedAndRestoredHoldsTheBackupsRows)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const TRun demo = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(demo.Finished) << Transcript(demo);
    // The demonstration data becomes the main dataset, as a user's own data would be.
    const QString main = data + QStringLiteral("VEK.mdb");
    ASSERT_TRUE(QFile::remove(main));
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("Budgets/Budget1.mdb"), main));

    const TRun backup = ScriptedJourney(home.path(), QStringLiteral("BackupData"), QStringLiteral("Tpt_BackupDataForm: btOK"),
                                        QString());
    ASSERT_TRUE(ScriptedRunDone(backup, 1));
    const QStringList zips = QDir(home.path() + QStringLiteral("/VekBackup")).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(zips.size(), 1) << Transcript(backup);
    const QString zip = home.path() + QStringLiteral("/VekBackup/") + zips[0];

    QStringList tables;
    for (const QString &name : Rows(main, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                         "NOT LIKE 'sqlite%' AND name NOT LIKE 'z%' ORDER BY name")))
        tables << name;
    const QStringList jobs = Rows(main, QStringLiteral("SELECT Count(*) FROM ChemRecs"));
    ASSERT_NE(jobs, QStringList({QStringLiteral("0")}));
    const QStringList before = AllRows(main, tables);

    // The user's changes after the backup.
    EXPECT_EQ(Rows(main, QStringLiteral("UPDATE PdkStats SET Pdk = 'Renamed after backup'"), true), QStringList());
    EXPECT_EQ(Rows(main, QStringLiteral("DELETE FROM ChemRecs WHERE JobNo = (SELECT Max(JobNo) FROM ChemRecs)"), true), QStringList());
    ASSERT_NE(AllRows(main, tables), before);

    const TRun restore = ScriptedJourney(home.path(), QStringLiteral("RestoreData"),
                                         QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(zip) +
                                             QStringLiteral(" btOK"),
                                         QStringLiteral("restore-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(restore, 1));
    EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: Preparing to Restore Data from Backup | Please Note | "
                                                     "Process Complete"))
                  .size(),
              1)
        << Transcript(restore);
    const QStringList after = AllRows(main, tables);
    // Table by table and row by row; the start-up's own bookkeeping rows aside.
    EXPECT_EQ(after.size(), before.size());
    QStringList differing;
    for (const QString &row : before)
        if (!after.contains(row))
            differing << QStringLiteral("- ") + row;
    for (const QString &row : after)
        if (!before.contains(row))
            differing << QStringLiteral("+ ") + row;
    EXPECT_EQ(differing, QStringList()) << Transcript(restore);
    EXPECT_EQ(Rows(main, QStringLiteral("PRAGMA integrity_check")), QStringList({QStringLiteral("ok")}));
    // Nothing of the run is left beside the data.
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.vekcopy-*"), QStringLiteral("*.old*")}, QDir::Files), QStringList());
}

} // namespace
