#pragma once
// The restore journeys' common start: the demonstration data, made by the program, taken as the main dataset and
// backed up from the menu; and every table's rows for comparing a file before and after a restore.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>

// Every table's rows, a line each prefixed by the table's name, sorted (a restore writes a table's rows again in an
// order of its own). A backup writes a zero date as
// an empty element, which comes back empty: a lone "0" reads as empty here. It writes times to the second, the
// day's fraction first rounded to the millisecond: with ToTheSecond, times are read so, in the same steps.
inline QStringList AllRows(const QString &File, const QStringList &Tables, bool ToTheSecond = false)
{
    QStringList out;
    for (const QString &table : Tables) {
        QString columns = QStringLiteral("*");
        if (ToTheSecond) {
            QStringList named;
            for (const QString &column :
                 Rows(File, QStringLiteral("SELECT name, type FROM pragma_table_info('") + table + QStringLiteral("')"))) {
                const QString name = QLatin1Char('[') + column.section(u'|', 0, 0) + QLatin1Char(']');
                named << (column.section(u'|', 1) == QLatin1String("DATETIME")
                              ? QStringLiteral("CAST(%1 AS INTEGER) * 86400 + CAST(ROUND((%1 - CAST(%1 AS INTEGER)) * "
                                               "86400000) AS INTEGER) / 1000")
                                    .arg(name)
                              : name);
            }
            columns = named.join(u',');
        }
        for (const QString &row :
             Rows(File, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [") + table + QStringLiteral("] ORDER BY 1, 2"))) {
            QStringList values = row.split(u'|');
            for (QString &value : values)
                if (value == QStringLiteral("0"))
                    value.clear();
            out << table + QStringLiteral(": ") + values.join(u'|');
        }
    }
    out.sort();
    return out;
}

// The data tables of a database file (the layer's own, the scratch tables and Except left out).
inline QStringList DataTables(const QString &File, const QString &Except)
{
    QStringList tables;
    for (const QString &name : Rows(File, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                         "NOT LIKE 'sqlite%' AND name NOT LIKE 'z%' AND name NOT LIKE 'MSys%' "
                                                         "AND name <> '") + Except + QStringLiteral("' ORDER BY name")))
        tables << name;
    return tables;
}

// The demonstration data made in Home and put in place of the main dataset, with the main dataset's client number;
// false after a failure, which is reported.
inline bool DemonstrationAsMain(const QString &Home)
{
    const QString data = Home + QStringLiteral("/Documents/VEK/");
    const TRun demo = ScriptedJourney(Home, QStringLiteral("DemoSwitch"), QString(), QString());
    EXPECT_TRUE(demo.Finished) << Transcript(demo);
    const QString main = data + QStringLiteral("VEK.mdb");
    if (!QFile::remove(main) || !QFile::copy(data + QStringLiteral("Budgets/Budget1.mdb"), main)) {
        ADD_FAILURE() << "the demonstration data did not become the main dataset";
        return false;
    }
    // Its rows and its maps' carry the main dataset's client number, as the switch after a restore would give them.
    for (const QString &file : QStringList{main, data + QStringLiteral("Mapping.mdb")})
        for (const QString &table : Rows(file, QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                                              "WHERE m.type = 'table' AND c.name = 'ClientID'")))
            EXPECT_EQ(Rows(file, QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ClientID = 1 WHERE ClientID = 2"), true),
                      QStringList());
    return true;
}

// The main dataset and its maps backed up from the menu to the default folder; the archive's path (empty after a
// failure, which is reported).
inline QString BackedUpFromMenu(const QString &Home)
{
    const TRun backup = ScriptedJourney(Home, QStringLiteral("BackupData"), QStringLiteral("Tpt_BackupDataForm: btOK"),
                                        QString());
    if (!ScriptedRunDone(backup, 1))
        return QString();
    const QStringList zips = QDir(Home + QStringLiteral("/Documents/VEK/Backup")).entryList({QStringLiteral("*.zip")}, QDir::Files);
    EXPECT_EQ(zips.size(), 1) << Transcript(backup);
    return zips.size() == 1 ? Home + QStringLiteral("/Documents/VEK/Backup/") + zips[0] : QString();
}

// The demonstration data as the main dataset, backed up from the menu; the archive's path (empty after a failure,
// which is reported).
inline QString BackedUpDemonstration(const QString &Home)
{
    return DemonstrationAsMain(Home) ? BackedUpFromMenu(Home) : QString();
}

// "Restore Data Files..." of the archive Zip among Commands (the restore command alone when empty): the target
// dialog keeps the main dataset and the shared maps' overwrite question is answered Yes. The run, checked to have
// ended by itself with both dialogs done and "Process Complete" said once.
inline TRun RestoredFromMenu(const QString &Home, const QString &Zip, const QString &Commands = QString())
{
    const TRun restore = RunProgram(
        Home, QStringLiteral("Update Financials=7,Backup Data=7,Restore Maps=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands.isEmpty() ? QStringLiteral("RestoreData") : Commands},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(Zip) +
                                                      QStringLiteral(" btOK; TRestoreDatasetOptions: btOK")}});
    if (ScriptedRunDone(restore, 2)) {
        EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: Restore Data from Backup | Please Note | Process Complete"))
                      .size(),
                  1)
            << Transcript(restore);
    }
    return restore;
}
