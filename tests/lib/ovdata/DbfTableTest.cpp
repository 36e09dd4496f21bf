// The dBase reader on a small table under tests/fixtures/animalio/lambplan (character, numeric, date, logical and
// memo fields, Windows-1252 text, a deleted record, a blank in its name) and on damaged copies of it; and the
// folder of dBase tables linked into a database, each table as "ZLNK_" and its name, removed again exactly.

#include "platform/dbf/DbfTable.h"
#include "lib/ovdata/unMDBUtil.h"
#include "platform/db/Engine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString Fixture(const char *Name)
{
    return TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/lambplan/")) + QLatin1String(Name);
}

// A file that cannot be opened gives an empty array and no error, so the damage test asserts that
// it got bytes before it changes any by index.
QByteArray Bytes(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Name may include a subfolder, which must already exist. The local QFile closes on return, so the
// bytes are on disk before the caller uses the path.
QString Write(const QTemporaryDir &Dir, const char *Name, const QByteArray &Bytes)
{
    const QString path = Dir.filePath(QLatin1String(Name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Bytes);
    return path;
}

} // namespace

TEST(DbfTable, ReadsEveryFieldTypeAndLeavesDeletedRecordsOut)
{
    const DbfTable::TTable t = DbfTable::Read(Fixture("Flock traits.dbf"));
    QStringList names;
    // Each field becomes name:type, length, point, decimals; "PWWT:N6.1" is a numeric field six
    // wide with one decimal.
    for (const auto &f : t.Fields)
        names << f.Name + u':' + QLatin1Char(f.Type) + QString::number(f.Length) + u'.' + QString::number(f.Decimals);
    EXPECT_EQ(names, (QStringList{"ID:N6.0", "SIRE:C10.0", "DOB:D8.0", "SEX:C1.0", "PWWT:N6.1", "FLAG:L1.0",
                                  "NAME:C12.0", "NOTES:M10.0"}));
    // A deleted record is counted here but has no entry in Rows, so the indexes below run over the
    // three live records only.
    EXPECT_EQ(t.DeletedCount, 1);
    ASSERT_EQ(t.Rows.size(), 3u);
    const QVariantList &a = t.Rows[0];
    EXPECT_EQ(a[0], QVariant(qint64(3)));
    EXPECT_EQ(a[1].toString(), QStringLiteral("SIRE9"));
    EXPECT_EQ(a[2].toDate(), QDate(2023, 8, 15));
    EXPECT_EQ(a[4].toDouble(), 45.5);
    EXPECT_EQ(a[5], QVariant(true));
    EXPECT_EQ(a[6].toString(), QString::fromUtf8("Zoë"));
    EXPECT_EQ(a[7].toString(), QStringLiteral("First note"));
    const QVariantList &b = t.Rows[1];
    EXPECT_TRUE(b[4].isNull()); // blank number
    EXPECT_EQ(b[5], QVariant(false));
    // The euro sign is byte 0x80 in Windows-1252 and a control character in Latin-1, so this value
    // tells the two encodings apart, which "Zoë" cannot. The dash in the memo below does the same
    // for memo text.
    EXPECT_EQ(b[6].toString(), QString::fromUtf8("Café €"));
    EXPECT_EQ(b[7].toString(), QString::fromUtf8("Second – note"));
    // Bad or blank values do not stop the read: the impossible date becomes null and the other
    // fields of the row still arrive.
    const QVariantList &c = t.Rows[2];
    EXPECT_EQ(c[0].toDouble(), 5);
    EXPECT_EQ(c[1].toString(), QString());
    EXPECT_TRUE(c[2].isNull()); // 13th month
    EXPECT_TRUE(c[5].isNull()); // blank logical
    EXPECT_TRUE(c[7].isNull()); // no memo
}

TEST(DbfTable, DamagedTablesAreRefusedWithTheirMessages)
{
    QTemporaryDir dir;
    const QByteArray good = Bytes(Fixture("Flock traits.dbf"));
    ASSERT_FALSE(good.isEmpty());
    // A null Message marks content not recognised as dBase at all, which has its own error text;
    // otherwise Message is the reason quoted in the "is damaged" text.
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        const char *Message;
    };
    // Bytes 4 to 7 of a dBase header hold the record count, low byte first, so this claims at
    // least 200 records in a file that has only a few.
    QByteArray moreRecords = good;
    moreRecords[4] = char(200);
    QByteArray hugeCount = good;
    // The largest 32-bit count, 4294967295. Multiplied by the record length it no longer fits in
    // 32 bits, yet it must still be reported as too few records.
    hugeCount[4] = hugeCount[5] = hugeCount[6] = hugeCount[7] = char(0xFF);
    QByteArray badHeader = good;
    // Bytes 8 and 9 are the header length; 65535 reaches far past the end of this small file.
    badHeader[8] = char(0xFF);
    badHeader[9] = char(0xFF);
    QByteArray badRecord = good;
    // Bytes 10 and 11 are the record length. The fields add up to 6+10+8+1+6+1+12+10 = 54, plus
    // one byte for the deletion flag makes 55, which a low byte of 5 cannot match.
    badRecord[10] = char(5);
    QByteArray notDbf = good;
    notDbf[0] = 'x';
    // The cuts fall in different places. Losing 30 bytes breaks into the last 55-byte record; 200
    // bytes end inside the field descriptors, which need 32 + 8 * 32 = 288; 20 bytes do not even
    // hold the fixed 32-byte start of the header.
    for (const TCase &c : {
             TCase{"truncated.dbf", good.left(good.size() - 30), "it holds fewer records than its header says"},
             TCase{"count.dbf", moreRecords, "it holds fewer records than its header says"},
             TCase{"huge.dbf", hugeCount, "it holds fewer records than its header says"},
             TCase{"header.dbf", badHeader, "its header length is wrong"},
             TCase{"record.dbf", badRecord, "its record length does not match its fields"},
             TCase{"text.dbf", notDbf, nullptr},
             TCase{"short.dbf", good.left(20), nullptr},
             TCase{"cut header.dbf", good.left(200), "its header length is wrong"},
         }) {
        SCOPED_TRACE(c.Name);
        const QString path = Write(dir, c.Name, c.Bytes);
        const QString expected = c.Message
                                     ? QStringLiteral("The dBase table \"%1\" is damaged: %2.").arg(path, c.Message)
                                     : QStringLiteral("The file \"%1\" is not a dBase table.").arg(path);
        EXPECT_EQ(TestSupport::MessageOf([&] { DbfTable::Read(path); }).toStdString(), expected.toStdString());
    }
}

TEST(DbfTable, AFolderOfTablesIsLinkedAsZLNKTablesAndFreedExactly)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("VEK_LP.mdb"));
    ASSERT_TRUE(TMDBUtil().CreateMDB(target));
    const QString folder = QFileInfo(Fixture("sires.dbf")).absolutePath();
    TMDBUtil().EstLinkDosDBtoDB(target, folder, QStringLiteral("dBASE 5.0;"), false);
    TEngine &engine = TEngine::Instance();
    // Attach returns the schema name to use in SQL, so the queries take it from s and not from the
    // name asked for.
    const QString s = engine.Attach(target, QStringLiteral("lp"));
    const auto scalar = [&](const QString &SQL) { return engine.Scalar(SQL.arg(SqlName(s))).toString(); };
    // The link stores the folder in Connect and the file name without its extension in
    // SourceTable. The ordered subquery gives group_concat its rows in name order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Name || '=' || SourceTable || '=' || Connect, '|') FROM "
                                    "(SELECT * FROM %1.MSysLinks ORDER BY Name)")),
              QStringLiteral("ZLNK_Flock traits=Flock traits=dBASE 5.0;DATABASE=%1|ZLNK_sires=sires=dBASE 5.0;DATABASE=%1")
                  .arg(folder));
    // True is stored as -1 and false as 0. SIRE and NAME have no ifnull: a null would make the
    // whole joined text null and group_concat would drop the row, so "5::38.2" also shows that a
    // blank SIRE is stored as empty text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ID || ':' || SIRE || ':' || ifnull(PWWT, '-') || ':' || "
                                    "ifnull(FLAG, '-') || ':' || NAME, '|') FROM (SELECT * FROM %1.[ZLNK_Flock traits] "
                                    "ORDER BY ID)")),
              QString::fromUtf8("1:SIRE8:-:0:Café €|3:SIRE9:45.5:-1:Zoë|5::38.2:-:Odd date"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT EngineType FROM %1.MSysColumns WHERE TableName = 'ZLNK_Flock traits' AND "
                                    "ColumnName = 'DOB'")),
              QStringLiteral("datetime"));
    // The database is detached while the links are removed by file path, then attached afresh to
    // look at the result.
    engine.Detach(s);
    TMDBUtil().FreeLinkDosDBtoDB(target);
    const QString s2 = engine.Attach(target, QStringLiteral("lp"));
    EXPECT_EQ(engine.Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name LIKE 'ZLNK%'")
                                .arg(SqlName(s2)))
                  .toInt(),
              0);
    engine.Detach(s2);
}

TEST(DbfTable, ADamagedTableInTheFolderStopsTheLinkWithItsName)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("VEK_LP.mdb"));
    ASSERT_TRUE(TMDBUtil().CreateMDB(target));
    QDir().mkpath(dir.filePath(QStringLiteral("tables")));
    // Sixty bytes hold the 32-byte start of the header and only 28 bytes of the first 32-byte
    // field descriptor.
    Write(dir, "tables/bad.dbf", Bytes(Fixture("sires.dbf")).left(60));
    const QString message = TestSupport::MessageOf([&] {
        TMDBUtil().EstLinkDosDBtoDB(target, dir.filePath(QStringLiteral("tables")), QStringLiteral("dBASE 5.0;"), false);
    });
    // Only the start is compared: it must name the table, without its extension, ahead of the
    // reader's own error text.
    EXPECT_TRUE(message.startsWith(QStringLiteral("\r\nUnable to connect to DBase File:\r\nTable : bad\r\nError : ")))
        << message.toStdString();
}

TEST(DbfTable, AWrittenTableReadsBackAndRefusesWhatItCannotHold)
{
    QTemporaryDir dir;
    const std::vector<DbfTable::TField> fields = {{QStringLiteral("NAME"), 'C', 6, 0},
                                                  {QStringLiteral("COUNT"), 'N', 5, 0},
                                                  {QStringLiteral("RATE"), 'N', 8, 2},
                                                  {QStringLiteral("WHEN"), 'D', 8, 0},
                                                  {QStringLiteral("OK"), 'L', 1, 0}};
    // The rows cover a value needing rounding, a text longer than its field, and a row of nulls
    // for each field type.
    const std::vector<QVariantList> rows = {
        {QStringLiteral("Café"), 12, 3.456, QDate(2005, 3, 7), true},
        {QStringLiteral("Too long a name"), -4, 0.0, QVariant(), false},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}};
    // The version byte given to Write must come back from Read, and the fields and rows must be
    // the same under both versions.
    for (const uchar version : {uchar(0x03), uchar(0xF5)}) {
        const QString path = dir.filePath(QStringLiteral("T%1.DBF").arg(version));
        DbfTable::Write(path, fields, rows, version);
        const DbfTable::TTable table = DbfTable::Read(path);
        EXPECT_EQ(table.Version, version);
        ASSERT_EQ(table.Fields.size(), fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(table.Fields[i].Name, fields[i].Name);
            EXPECT_EQ(table.Fields[i].Type, fields[i].Type);
            EXPECT_EQ(table.Fields[i].Length, fields[i].Length);
            EXPECT_EQ(table.Fields[i].Decimals, fields[i].Decimals);
        }
        ASSERT_EQ(table.Rows.size(), 3u);
        // RATE has two decimals, so 3.456 is written as 3.46; the int 12 reads back as a 64-bit
        // integer.
        EXPECT_EQ(table.Rows[0], QVariantList({QStringLiteral("Café"), qint64(12), 3.46, QDate(2005, 3, 7), true}));
        // Text is cut to the field; a blank character field reads back empty, other blanks as null.
        EXPECT_EQ(table.Rows[1], QVariantList({QStringLiteral("Too lo"), qint64(-4), 0.0, QVariant(), false}));
        EXPECT_EQ(table.Rows[2], QVariantList({QString(), QVariant(), QVariant(), QVariant(), QVariant()}));
    }
    const QString refused = dir.filePath(QStringLiteral("R.DBF"));
    // 12345 needs five digits and the field has three. A number is refused where text would be
    // cut, since losing digits would change its value.
    EXPECT_NE(TestSupport::MessageOf([&] { DbfTable::Write(refused, {{QStringLiteral("N"), 'N', 3, 0}}, {{12345}}); }),
              QStringLiteral("<no exception>"));
    // A memo field is refused for its type alone, even with no rows to write.
    EXPECT_NE(TestSupport::MessageOf([&] { DbfTable::Write(refused, {{QStringLiteral("M"), 'M', 10, 0}}, {}); }),
              QStringLiteral("<no exception>"));
    // Neither refused call may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(refused));
}
