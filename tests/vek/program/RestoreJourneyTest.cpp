// A restore through the program itself: the demonstration data, made by the program and taken as the main
// dataset, is backed up from the menu; a paddock is renamed and a job deleted; "Restore Data Files..." then puts
// the backup's rows back in every table.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Every table's rows in a fixed order, a line each prefixed by the table's name. A backup writes a zero date as
// an empty element, which comes back empty: a lone "0" reads as empty here.
QStringList AllRows(const QString &File, const QStringList &Tables)
{
    QStringList out;
    for (const QString &table : Tables)
        for (const QString &row : Rows(File, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY 1, 2"))) {
            QStringList values = row.split(u'|');
            for (QString &value : values)
                if (value == QStringLiteral("0"))
                    value.clear();
            out << table + QStringLiteral(": ") + values.join(u'|');
        }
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
    // Its rows carry the main dataset's client number, as the switch after a restore would give them.
    for (const QString &table : Rows(main, QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                                          "WHERE m.type = 'table' AND c.name = 'ClientID'")))
        EXPECT_EQ(Rows(main, QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ClientID = 1 WHERE ClientID = 2"), true),
                  QStringList());

    const TRun backup = ScriptedJourney(home.path(), QStringLiteral("BackupData"), QStringLiteral("Tpt_BackupDataForm: btOK"),
                                        QString());
    ASSERT_TRUE(ScriptedRunDone(backup, 1));
    const QStringList zips = QDir(home.path() + QStringLiteral("/VekBackup")).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(zips.size(), 1) << Transcript(backup);
    const QString zip = home.path() + QStringLiteral("/VekBackup/") + zips[0];

    QStringList tables;
    for (const QString &name : Rows(main, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                         "NOT LIKE 'sqlite%' AND name NOT LIKE 'z%' AND name NOT LIKE 'MSys%' "
                                                         "AND name <> 'Config' ORDER BY name")))
        tables << name;
    const QStringList jobs = Rows(main, QStringLiteral("SELECT Count(*) FROM ChemRecs"));
    ASSERT_NE(jobs, QStringList({QStringLiteral("0")}));
    const QStringList before = AllRows(main, tables);
    const QString maps = data + QStringLiteral("Mapping.mdb");
    QStringList mapTables;
    for (const QString &name : Rows(maps, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                         "NOT LIKE 'sqlite%' AND name NOT LIKE 'z%' AND name NOT LIKE 'MSys%' "
                                                         "AND name <> 'PointTables' ORDER BY name")))
        mapTables << name;
    const auto counts = [&maps, &mapTables] {
        QStringList out;
        for (const QString &table : mapTables)
            out << table + QStringLiteral(": ") + Rows(maps, QStringLiteral("SELECT Count(*) FROM [") + table + u']').join(u',');
        return out;
    };
    const QStringList mapsBefore = counts();

    // The user's changes after the backup.
    EXPECT_EQ(Rows(main, QStringLiteral("UPDATE PdkStats SET Pdk = 'Renamed after backup'"), true), QStringList());
    EXPECT_EQ(Rows(main, QStringLiteral("DELETE FROM ChemRecs WHERE JobNo = (SELECT Max(JobNo) FROM ChemRecs)"), true), QStringList());
    ASSERT_NE(AllRows(main, tables), before);

    // The target dialog keeps the main dataset; the shared maps' overwrite question is answered Yes.
    const TRun restore = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Restore Maps=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("RestoreData")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(zip) +
                                                      QStringLiteral(" btOK; TRestoreDatasetOptions: btOK")}});
    ASSERT_TRUE(ScriptedRunDone(restore, 2));
    EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: Restore Data from Backup | Please Note | Process Complete"))
                  .size(),
              1)
        << Transcript(restore);
    const QStringList after = AllRows(main, tables);
    // Table by table and row by row (the settings the switch writes and the layer's own tables aside; an empty text
    // comes back empty, as the backup leaves it out).
    EXPECT_EQ(after.size(), before.size());
    QStringList differing;
    for (const QString &row : before)
        if (!after.contains(row))
            differing << QStringLiteral("- ") + row;
    for (const QString &row : after)
        if (!before.contains(row))
            differing << QStringLiteral("+ ") + row;
    EXPECT_EQ(differing.join(u'\n').toStdString(), std::string()) << Transcript(restore);
    EXPECT_EQ(Rows(main, QStringLiteral("PRAGMA integrity_check")), QStringList({QStringLiteral("ok")}));
    EXPECT_EQ(counts(), mapsBefore);
    // Nothing of the run is left beside the data.
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.vekcopy-*"), QStringLiteral("*.old*")}, QDir::Files), QStringList());
}

} // namespace
