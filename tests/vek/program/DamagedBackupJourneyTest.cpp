// Damaged backups restored through the program: a part with one byte flipped, and an archive cut short. Nothing of
// the data folder's databases changes, and the user is told once, plainly, what is wrong with the file.

#include "tests/support/LyingZip.h"
#include "tests/vek/program/RestoreJourney.h"
#include "tests/vek/support/DamagedFile.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Every database file of the data folder: the hash of its bytes, and every row of its tables, keyed by the file.
struct TDatabaseFiles {
    QMap<QString, QByteArray> Hashes;
    QMap<QString, QStringList> Rows;
};

TDatabaseFiles DatabaseFiles(const QString &Data)
{
    TDatabaseFiles files;
    for (QDirIterator it(Data, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        files.Hashes.insert(file.mid(Data.size()), FileHash(file).toHex());
        files.Rows.insert(file.mid(Data.size()), AllRows(file, DataTables(file, QString())));
    }
    return files;
}

// A row's key: its table and first value (the settings' Domain, a record's own key).
QString RowKey(const QString &Row)
{
    return Row.section(u'|', 0, 0);
}

// Every start writes a few settings of its own (its run counters): a plain start shows which, and those rows are
// left out when two starts' files are compared; every other row of every file is compared, and every file that a
// plain start leaves byte for byte must stay so.
void ExpectUnchanged(const TDatabaseFiles &Before, const TDatabaseFiles &StartOnly, const TDatabaseFiles &After)
{
    ASSERT_EQ(After.Hashes.keys(), StartOnly.Hashes.keys());
    for (const QString &file : StartOnly.Hashes.keys()) {
        SCOPED_TRACE(file.toStdString());
        if (Before.Hashes.value(file) == StartOnly.Hashes.value(file)) {
            EXPECT_EQ(After.Hashes.value(file), StartOnly.Hashes.value(file)) << "changed byte by byte";
        }
        QSet<QString> startKeys;
        const QStringList before = Before.Rows.value(file), started = StartOnly.Rows.value(file);
        for (const QString &row : before)
            if (!started.contains(row))
                startKeys << RowKey(row);
        for (const QString &row : started)
            if (!before.contains(row))
                startKeys << RowKey(row);
        EXPECT_LE(startKeys.size(), 4) << QStringList(startKeys.values()).join(u'\n').toStdString();
        const auto kept = [&startKeys](QStringList Rows) {
            Rows.removeIf([&startKeys](const QString &Row) { return startKeys.contains(RowKey(Row)); });
            return Rows;
        };
        EXPECT_EQ(kept(After.Rows.value(file)).join(u'\n').toStdString(), kept(started).join(u'\n').toStdString());
    }
}

TRun RestoreAttempt(const QString &Home, const QString &Zip, const QString &Close)
{
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7,Restore Maps=6"), {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("RestoreData")},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                        QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(Zip) + u' ' + Close}});
}

TEST(DamagedBackupJourney, APartFailingItsCheckOrAnArchiveCutShortRestoresNothingAndSaysSoOnce)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString zip = BackedUpDemonstration(home.path());
    ASSERT_FALSE(zip.isEmpty());
    const TDatabaseFiles before = DatabaseFiles(data);
    ASSERT_TRUE(before.Hashes.contains(QStringLiteral("VEK.mdb")) && before.Hashes.contains(QStringLiteral("Mapping.mdb")));
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(home.path(), QString(), QString(), QString()), 0));
    const TDatabaseFiles started = DatabaseFiles(data);

    // The main dataset and the maps are both chosen, as the screen offers them; either part damaged stops both.
    for (const char *member : {"KRN VEK.xml", "KRN Mapping.xml"}) {
        SCOPED_TRACE(member);
        // Beside the good one: the screen remembers the folder of the file named last.
        const QString damaged = data + QStringLiteral("Backup/damaged backup.zip");
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(zip, damaged));
        ASSERT_TRUE(TestSupport::FlipMemberByte(damaged, member));
        const TRun run = RestoreAttempt(home.path(), damaged, QStringLiteral("btOK"));
        ASSERT_TRUE(ScriptedRunDone(run, 1));
        const QStringList problems = Matching(run.Lines, QStringLiteral("Message: Restore Data from Backup | Problem | "
                                                                        "The backup file is damaged: its part \""));
        ASSERT_EQ(problems.size(), 1) << Transcript(run);
        EXPECT_TRUE(problems[0].contains(QString::fromLatin1(member), Qt::CaseInsensitive)) << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains(QStringLiteral("Nothing has been restored: your data is as it was.")))
            << problems[0].toStdString();
        EXPECT_EQ(run.Lines.filter(QStringLiteral("Process Complete")), QStringList()) << Transcript(run);
        EXPECT_EQ(run.Lines.filter(QStringLiteral("continue")), QStringList()) << Transcript(run);
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: TRestoreDatasetOptions")), QStringList()) << Transcript(run);
        ExpectUnchanged(before, started, DatabaseFiles(data));
    }

    // Cut short, the file is no archive at all: one message, and the screen is closed by its Cancel.
    const QString cut = data + QStringLiteral("Backup/cut.zip");
    ASSERT_TRUE(QFile::copy(zip, cut));
    CutInHalf(cut);
    const TRun run = RestoreAttempt(home.path(), cut, QStringLiteral("btCancel"));
    ASSERT_TRUE(ScriptedRunDone(run, 1));
    const QStringList messages = Matching(run.Lines, QStringLiteral("Message: Restore Data from Backup"));
    ASSERT_EQ(messages.size(), 1) << Transcript(run);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Message: Restore Data from Backup | Problem | ") + cut +
                                       QStringLiteral(" /  / This file is not a whole backup: it is damaged or was cut short")))
        << messages[0].toStdString();
    ExpectUnchanged(before, started, DatabaseFiles(data));
}

} // namespace
