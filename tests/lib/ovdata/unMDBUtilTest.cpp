/*
 * Checks the database-file utilities by what they leave on disk: bytes, file names in the folder,
 * and tables read back by SQL. The helpers attach a file to the shared engine, run statements
 * under the schema name it returns and detach it again, so the utility under test finds the file
 * closed. Where a file must not change, its bytes are taken first and compared afterwards; a
 * refused or failed operation has to leave both the bytes and the folder listing as they were.
 */
#include "lib/ovdata/unMDBUtil.h"

#include "platform/db/DB.h"
#include "platform/db/Engine.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace unMDBUtil;

namespace {

using TestSupport::FileBytes;
using TestSupport::MessageOf;

// Runs statements on a database file through the process's connection, then lets the file go.
void OnFile(const QString &file, const std::function<void(const QString &schema)> &work)
{
    // The schema name comes from Attach and must be used in the statements, so it is handed to the
    // callback. Detach runs on both paths: a fixture statement that throws would otherwise leave
    // the file attached, and CompactDB and RepairDB refuse an attached file.
    TEngine &engine = TEngine::Instance();
    const QString schema = engine.Attach(file, QStringLiteral("fixture"));
    try {
        work(schema);
    } catch (...) {
        engine.Detach(schema);
        throw;
    }
    engine.Detach(schema);
}

QVariant ScalarOn(const QString &file, const QString &sqlWithSchema)
{
    // The text carries %1 where the schema belongs, as in "SELECT count(*) FROM %1.Keep". The
    // result is stored in v before the file is detached.
    QVariant v;
    OnFile(file, [&](const QString &s) { v = TEngine::Instance().Scalar(sqlWithSchema.arg(SqlName(s))); });
    return v;
}

void MakeDatabase(const QString &file, const QStringList &tables, int rows = 3)
{
    OnFile(file, [&](const QString &s) {
        TEngine &e = TEngine::Instance();
        for (const QString &t : tables) {
            e.Exec(QStringLiteral("CREATE TABLE %1.%2 (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE)")
                       .arg(SqlName(s), SqlName(t)));
            // The recursive query counts from 1 to the first bound value; the second is the table
            // name put before each number. With Paddocks and 3 rows the names are Paddocks1,
            // Paddocks2 and Paddocks3, a pattern later checks rely on. A count below 1 still gives
            // one row, since the first SELECT has no condition.
            e.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO %1.%2 (ID, Name) SELECT i, ? || i FROM n")
                       .arg(SqlName(s), SqlName(t)),
                   {rows, t});
        }
    });
}

class MDBUtilTest : public testing::Test
{
protected:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir m_dir;
};

}  // namespace

TEST(MDBUtilTextTest, DeriveTempFileName)
{
    struct Case {
        const char *file;
        const char *suffix;
        const char *expected;
    };
    // The base name ends at its first dot, so Vek.work.mdb becomes Vek, and the last extension is
    // kept. A name without a dot gives the suffix alone, the suffix is trimmed, and a bare file
    // name gets no folder.
    const Case cases[] = {
        {"/data/Vek.work.mdb", "_Compacted", "/data/Vek_Compacted.mdb"},
        {"/data/Vek", "_Compacted", "/data/_Compacted"},
        {"/data/Vek.mdb", " _X ", "/data/Vek_X.mdb"},
        {"Vek.mdb", "_Bck", "Vek_Bck.mdb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(DeriveTempFileName(QString::fromLatin1(c.file), QString::fromLatin1(c.suffix)),
                  QString::fromLatin1(c.expected));
    }
    // An empty path with a blank suffix leaves no name at all, which is an error and not an empty
    // result.
    EXPECT_EQ(MessageOf([] { DeriveTempFileName(QString(), QStringLiteral("  ")); }),
              QStringLiteral("Unable to derive temporary file name."));
}

TEST(MDBUtilTextTest, GetByteSizeFmt)
{
    struct Case {
        qint64 bytes;
        int decimals;
        const char *expected;
    };
    // The number is padded to eight characters ahead of the unit. The unit is picked before
    // rounding: 1048575 bytes are just under 1 MB, so they print as 1024KB. MB is the largest
    // unit, so 5 GB print as 5120.0MB, and a negative size gives an empty text.
    const Case cases[] = {
        {1536, 2, "    1.50KB"},     {1048576, 0, "       1MB"}, {0, 1, "     0.0KB"},
        {-1, 2, ""},                 {1048575, 0, "    1024KB"}, {qint64(5) << 30, 1, "  5120.0MB"},
        {qint64(3) << 40, 0, " 3145728MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(GetByteSizeFmt(c.bytes, c.decimals).toStdString(), c.expected);
    }
}

TEST(MDBUtilTextTest, DateLiterals)
{
    // The literals put the month first, without leading zeros. SQLDateTime gives just the date and
    // a trailing space; the time, with dots between its parts, comes from SQLDateAndTime.
    const TDateTime when = SysUtils::EncodeDate(2004, 3, 5) + SysUtils::EncodeTime(14, 7, 9, 0);
    EXPECT_EQ(TMDBUtil::SQLDate(when), QStringLiteral("#3/5/2004#"));
    EXPECT_EQ(TMDBUtil::SQLDateTime(when), QStringLiteral("#3/5/2004 #"));
    EXPECT_EQ(TMDBUtil::SQLDateAndTime(when), QStringLiteral("#3/5/2004 14.07.09#"));
    EXPECT_EQ(TMDBUtil::SQLDate(SysUtils::EncodeDate(2010, 12, 31)), QStringLiteral("#12/31/2010#"));
    // Text goes through the locale's conversion (day first here).
    EXPECT_EQ(TMDBUtil::SQLDateStr(QStringLiteral("5/03/2004")), QStringLiteral("#3/5/2004#"));
    EXPECT_THROW(TMDBUtil::SQLDateStr(QStringLiteral("not a date")), EConvertError);
}

TEST(MDBUtilTextTest, ShowErrorAddsPendingSystemError)
{
    QStringList shown;
    ShowErrorHandler = [&](const QString &caption, const QString &text) { shown << caption << text; };
    errno = 0;
    ShowError(QStringLiteral("Compact failed"));
    errno = ENOENT;
    ShowError(QStringLiteral("Compact failed"));
    ShowErrorHandler = nullptr;
    // Each call adds a caption and a text, so index 1 is the message with errno at 0 and index 3
    // the one with ENOENT pending.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("Error"));
    EXPECT_EQ(shown[1], QStringLiteral("Compact failed"));
    EXPECT_EQ(shown[3], QStringLiteral("Compact failed\n\nMessage is...\n\n") +
                            QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char('\n'));
}

TEST_F(MDBUtilTest, FileSizesAreSixtyFourBit)
{
    EXPECT_EQ(GetFileSizeInBytes(Path("missing")), -1);
    QFile f(Path("big"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the length is set, so a sparse file system stores next to nothing. A size cut to 32
    // bits would come out as 5 instead of 4294967301.
    if (!f.resize((qint64(1) << 32) + 5))
        GTEST_SKIP() << "no sparse files here";
    f.close();
    EXPECT_EQ(GetFileSizeInBytes(Path("big")), (qint64(1) << 32) + 5);
}

TEST_F(MDBUtilTest, CreateMDBMakesFileOnceWithMetadataTables)
{
    TMDBUtil util;
    const QString file = Path("new.mdb");
    EXPECT_TRUE(util.CreateMDB(file));
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(ScalarOn(file, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name IN ('MSysColumns', "
                                            "'MSysIndexes', 'MSysLinks')"))
                  .toInt(),
              3);

    MakeDatabase(file, {QStringLiteral("Existing")});
    const QByteArray before = FileBytes(file);
    EXPECT_FALSE(util.CreateMDB(file));
    EXPECT_EQ(FileBytes(file), before);
}

TEST_F(MDBUtilTest, CompactLeavesOnlyTheCompactedFile)
{
    const QString file = Path("Vek.work.mdb");
    MakeDatabase(file, {QStringLiteral("Paddocks")}, 2000);
    // Deleting 1990 of the 2000 rows leaves free pages in the file, which gives the compaction
    // something to remove.
    OnFile(file, [](const QString &s) {
        TEngine::Instance().Exec(QStringLiteral("DELETE FROM %1.Paddocks WHERE ID > 10").arg(SqlName(s)));
    });
    const qint64 before = GetFileSizeInBytes(file);

    TMDBUtil util;
    EXPECT_TRUE(util.CompactDB(file));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Vek.work.mdb")});
    EXPECT_LT(GetFileSizeInBytes(file), before);
    EXPECT_EQ(ScalarOn(file, QStringLiteral("SELECT group_concat(Name) FROM %1.Paddocks WHERE ID <= 2")).toString(),
              QStringLiteral("Paddocks1,Paddocks2"));
}

TEST_F(MDBUtilTest, CompactAndRepairRefuseAnOpenFile)
{
    const QString file = Path("open.mdb");
    MakeDatabase(file, {QStringLiteral("T")});
    const QByteArray before = FileBytes(file);
    TEngine &engine = TEngine::Instance();
    // The attached schema is what makes the file count as in use; it is released after both
    // refusals and before the bytes are read.
    const QString schema = engine.Attach(file, QStringLiteral("inuse"));
    TMDBUtil util;
    EXPECT_THROW(util.CompactDB(file), EMDBUtil_Error);
    EXPECT_THROW(util.RepairDB(file), EMDBUtil_Error);
    engine.Detach(schema);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("open.mdb")});
}

TEST_F(MDBUtilTest, RepairOfHealthyFileChangesNothing)
{
    const QString file = Path("good.mdb");
    MakeDatabase(file, {QStringLiteral("T")});
    const QByteArray before = FileBytes(file);
    TMDBUtil util;
    EXPECT_TRUE(util.RepairDB(file));
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("good.mdb")});
}

TEST_F(MDBUtilTest, FailedRepairKeepsTheOriginal)
{
    const QString file = Path("junk.mdb");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const QByteArray before = FileBytes(file);
    TMDBUtil util;
    EXPECT_THROW(util.RepairDB(file), Exception);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("junk.mdb")});
}

TEST_F(MDBUtilTest, RepairRebuildsDamagedIndexAndKeepsBackup)
{
    const QString file = Path("damaged.mdb");
    OnFile(file, [](const QString &s) {
        TEngine &e = TEngine::Instance();
        e.Exec(QStringLiteral("CREATE TABLE %1.T (A INTEGER, B INTEGER)").arg(SqlName(s)));
        e.Exec(QStringLiteral("CREATE INDEX %1.IxA ON T (A)").arg(SqlName(s)));
        e.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                              "INSERT INTO %1.T SELECT i, 100 - i FROM n")
                   .arg(SqlName(s)));
        // The index's definition no longer matches its entries.
        e.Exec(QStringLiteral("PRAGMA writable_schema = ON"));
        // The index keeps its entries for A while its definition now names B, so entries and
        // definition disagree. SQLite lets its schema table be written only while writable_schema
        // is on.
        e.Exec(QStringLiteral("UPDATE %1.sqlite_master SET sql = 'CREATE INDEX IxA ON T (B)' WHERE name = 'IxA'")
                   .arg(SqlName(s)));
        e.Exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    });
    const QByteArray before = FileBytes(file);
    ASSERT_NE(ScalarOn(file, QStringLiteral("PRAGMA %1.integrity_check(1)")).toString(), QStringLiteral("ok"));

    TMDBUtil util;
    EXPECT_TRUE(util.RepairDB(file));
    EXPECT_EQ(ScalarOn(file, QStringLiteral("PRAGMA %1.integrity_check(1)")).toString(), QStringLiteral("ok"));
    // A is i and B is 100 - i, so each of the 50 rows adds 100; a lost or doubled row would change
    // the 5000.
    EXPECT_EQ(ScalarOn(file, QStringLiteral("SELECT sum(A) + sum(B) FROM %1.T")).toInt(), 50 * 100);
    EXPECT_EQ(FileBytes(file + QStringLiteral("_Bck")), before);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("damaged.mdb"), QStringLiteral("damaged.mdb_Bck")}));
}

TEST_F(MDBUtilTest, LinkingCopiesTablesAndFreeRemovesExactlyThem)
{
    const QString target = Path("main.mdb");
    const QString source = Path("service.mdb");
    MakeDatabase(target, {QStringLiteral("Keep")});
    MakeDatabase(source, {QStringLiteral("Animals"), QStringLiteral("Sires")});
    {
        // The util goes at the end of this block, so the tables and link rows checked next are
        // those that stay in the file.
        TMDBUtil util;
        util.EstLinkDosDBtoDB(target, source, QString(), true);
        EXPECT_EQ(util.TableList(), (QStringList{QStringLiteral("Animals"), QStringLiteral("Sires")}));
    }
    EXPECT_EQ(ScalarOn(target, QStringLiteral("SELECT group_concat(Name || '=' || SourceTable || '=' || Connect) FROM "
                                              "(SELECT * FROM %1.MSysLinks ORDER BY Name)"))
                  .toString(),
              QStringLiteral("ZLNK_Animals=Animals=;DATABASE=%1;,ZLNK_Sires=Sires=;DATABASE=%1;").arg(source));
    EXPECT_EQ(ScalarOn(target, QStringLiteral("SELECT group_concat(Name) FROM %1.ZLNK_Sires")).toString(),
              QStringLiteral("Sires1,Sires2,Sires3"));

    // Linking again from a source without tables removes the old links and makes none.
    const QString empty = Path("empty.mdb");
    TMDBUtil().CreateMDB(empty);
    TMDBUtil().EstLinkDosDBtoDB(target, empty, QString(), true);
    EXPECT_EQ(ScalarOn(target, QStringLiteral("SELECT group_concat(name) FROM %1.sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'MSys%'"))
                  .toString(),
              QStringLiteral("Keep"));

    // Two separate objects link and free, so the second has to find the links from the target file
    // itself.
    TMDBUtil().EstLinkDosDBtoDB(target, source, QString(), true);
    TMDBUtil().FreeLinkDosDBtoDB(target);
    EXPECT_EQ(ScalarOn(target, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name LIKE 'ZLNK%'")).toInt(),
              0);
    EXPECT_EQ(ScalarOn(target, QStringLiteral("SELECT count(*) FROM %1.Keep")).toInt(), 3);
}

TEST_F(MDBUtilTest, ConnectionFailures)
{
    TMDBUtil util;
    EXPECT_FALSE(util.ConnectToDB(Path("missing.mdb")));
    EXPECT_FALSE(util.GetConStatusDB());

    const QString folder = Path("no such folder");
    // The target main.mdb does not exist yet either, but the message names the source folder.
    EXPECT_EQ(MessageOf([&] { util.EstLinkDosDBtoDB(Path("main.mdb"), folder, QStringLiteral("dBASE 5.0;"), false); }),
              QStringLiteral("Unable To Connect to Database : ") + folder);
    EXPECT_EQ(MessageOf([&] { util.FreeLinkDosDBtoDB(Path("missing.mdb")); }),
              QStringLiteral("Cannot Connect to DataBase"));

    MakeDatabase(Path("main.mdb"), {QStringLiteral("T")});
    EXPECT_TRUE(util.ConnectToDB(Path("main.mdb")));
    util.SetConStatusDB(false);
    EXPECT_FALSE(util.GetConStatusDB());
    // No path is given here, so the util has to remember the one it got from ConnectToDB.
    util.SetConStatusDB(true);
    EXPECT_TRUE(util.GetConStatusDB());
}
