// The files under the dataset layer failing as disks and copies fail: a disk that fills up refuses every write as
// SQLite reports a full disk and keeps the file as it was; SQLite's check names a damaged table, the header check
// a file cut short, and neither judges a file whose unfinished commit is still to be rolled back.

#include "platform/db/AttachmentHold.h"
#include "platform/db/Engine.h"
#include "platform/db/FileCheck.h"
#include "platform/db/WriteFaults.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class FileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFaults::Install();
        File = Dir.filePath(QStringLiteral("data.db"));
        // Two tables of a few pages each.
        Run("CREATE TABLE a (x INTEGER PRIMARY KEY, y TEXT); CREATE TABLE b (x INTEGER PRIMARY KEY, y TEXT); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO a SELECT i, printf('%.60c', 'a') FROM n; INSERT INTO b SELECT x, y FROM a");
    }
    void TearDown() override { WriteFaults::SetDiskFull(false); }

    int Run(const char *Sql)
    {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(qUtf8Printable(File), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, Sql, nullptr, nullptr, nullptr);
        Message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return rc;
    }
    QByteArray Hash() const
    {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    void ZeroRootPageOf(const char *Table)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(qUtf8Printable(File), &db), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, Table, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        QFile f(File);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(root - 1) * 4096));
        f.write(QByteArray(4096, '\0'));
    }

    QTemporaryDir Dir;
    QString File;
    QString Message;
};

} // namespace

TEST_F(FileFaultsTest, AFullDiskRefusesEveryWriteAsSQLiteReportsItAndKeepsTheFile)
{
    const QByteArray before = Hash();
    WriteFaults::SetDiskFull(true);
    EXPECT_EQ(Run("INSERT INTO a (y) VALUES ('more')"), SQLITE_FULL);
    EXPECT_EQ(Message, QStringLiteral("database or disk is full"));
    EXPECT_EQ(Run("SELECT COUNT(*) FROM a"), SQLITE_OK) << "reads go on";
    EXPECT_EQ(Hash(), before);
    WriteFaults::SetDiskFull(false);
    EXPECT_EQ(Run("INSERT INTO a (y) VALUES ('more')"), SQLITE_OK);
}

TEST_F(FileFaultsTest, TheChecksNameWhatIsDamagedAndLeaveAnUnfinishedCommitAlone)
{
    EXPECT_FALSE(FileCheck::Check(File).Damaged);
    EXPECT_FALSE(FileCheck::CheckHeader(File).Damaged);

    ZeroRootPageOf("b");
    TFileCheck check = FileCheck::Check(File);
    EXPECT_TRUE(check.Damaged);
    EXPECT_EQ(check.Tables, QStringList{QStringLiteral("b")});
    EXPECT_EQ(FileCheck::DamageText(File, check), QStringLiteral("The data file %1 is damaged, in its table b.").arg(File));
    // The header still counts every page there is.
    EXPECT_FALSE(FileCheck::CheckHeader(File).Damaged);

    QFile f(File);
    ASSERT_TRUE(f.resize(f.size() / 2));
    check = FileCheck::CheckHeader(File);
    EXPECT_TRUE(check.Damaged);
    EXPECT_TRUE(check.Problem.contains(QLatin1String("pages"))) << check.Problem.toStdString();

    // A killed commit's journal beside it: the next opening rolls it back, so the file is not judged yet.
    QFile journal(File + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(512, 'j'));
    journal.close();
    EXPECT_FALSE(FileCheck::CheckHeader(File).Damaged);
    EXPECT_FALSE(FileCheck::Check(File).Damaged);
}

// The header check made on the program's own connection finds what the header check of the file finds; a sound file
// it attached stays attached for the database that opens it next while the engine holds its attachments, and is let
// go without a hold; a damaged one is let go at once (it can then be put aside); a file a database has attached
// already keeps its attachment as it was.
TEST_F(FileFaultsTest, TheCheckOnTheProgramsConnectionJudgesAsTheHeaderDoesAndLeavesTheFileAsItsDatabasesNeedIt)
{
    TEngine &engine = TEngine::Instance();
    const auto cut = [](const QString &Name) {
        QFile f(Name);
        return f.resize(f.size() / 2);
    };
    const auto overwrite = [](const QString &Name) {
        QFile f(Name);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("not a database, not at all") > 0;
    };
    const struct {
        const char *Name;
        std::function<bool(const QString &)> Damage;
        bool Damaged;
    } cases[] = {
        {"sound", {}, false},
        {"cut in half", cut, true},
        {"overwritten", overwrite, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Damage) {
            ASSERT_TRUE(c.Damage(File));
        }
        ASSERT_EQ(FileCheck::CheckHeader(File).Damaged, c.Damaged);
        {
            const TAttachmentHold hold;
            const TFileCheck check = FileCheck::CheckOpening(File, QStringLiteral("Checked"));
            EXPECT_EQ(check.Damaged, c.Damaged) << check.Problem.toStdString();
            EXPECT_EQ(!engine.SchemaOfFile(File).isEmpty(), !c.Damaged) << "kept for its database while held";
        }
        EXPECT_TRUE(engine.SchemaOfFile(File).isEmpty()) << "let go with the hold";
        EXPECT_EQ(FileCheck::CheckOpening(File, QStringLiteral("Checked")).Damaged, c.Damaged);
        EXPECT_TRUE(engine.SchemaOfFile(File).isEmpty()) << "let go at once without a hold";
    }

    // A database's attachment is read as it is and stays.
    ASSERT_TRUE(QFile::remove(File));
    SetUp();
    const QString schema = engine.Attach(File, QStringLiteral("Open"));
    EXPECT_FALSE(FileCheck::CheckOpening(File, QStringLiteral("Checked")).Damaged);
    EXPECT_EQ(engine.SchemaOfFile(File), schema);
    engine.Detach(schema);
}

// A sound file that another connection holds locked for a moment (another copy of the program writing it) is waited
// for and found sound, never named as damaged.
TEST_F(FileFaultsTest, ASoundFileHeldByAnotherConnectionForAMomentIsFoundSound)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(qUtf8Printable(File), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Nothing written yet: no journal tells the check to leave the file alone, only the lock holds it off.
    ASSERT_FALSE(QFileInfo(File + QStringLiteral("-journal")).size() > 0);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const TFileCheck check = FileCheck::Check(File);
    release.join();
    sqlite3_close(other);
    EXPECT_FALSE(check.Damaged) << check.Problem.toStdString();
}
