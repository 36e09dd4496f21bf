// The dBase reader on tables written by the test: the variants by their first byte, the code page by the
// language-driver byte, fields by name, the header's record count with deleted records left out, the one-field
// filter, and headers whose counts or field places pass the file's end refused.

#include "platform/dbf/DbfTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray Bytes(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString &Name, const QByteArray &Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
}

const std::vector<DbfTable::TField> kFields = {{QStringLiteral("PRODUCT"), 'C', 20, 0},
                                               {QStringLiteral("Amount"), 'N', 6, 1}};

QString Table(const QTemporaryDir &Dir, uchar Version)
{
    const QString name = Dir.filePath(QStringLiteral("t%1.dbf").arg(Version));
    DbfTable::Write(name, kFields,
                    {{QStringLiteral("Caf\u00e9 Spray"), 1.5}, {QStringLiteral("Gone"), 2.0}, {QStringLiteral(" caf\u00e9 spray "), 3.0}},
                    Version);
    QByteArray b = Bytes(name);
    // The second record is deleted.
    const int header = uchar(b[8]) | uchar(b[9]) << 8, length = uchar(b[10]) | uchar(b[11]) << 8;
    b[header + length] = '*';
    Put(name, b);
    return name;
}

} // namespace

TEST(DbfReader, ReadsBothVariantsByFieldNameWithoutDeletedRecords)
{
    QTemporaryDir dir;
    for (const auto &[version, variant] : {std::pair{uchar(0x03), DbfTable::TVariant::DBase3},
                                           std::pair{uchar(0xF5), DbfTable::TVariant::FoxPro},
                                           std::pair{uchar(0x8B), DbfTable::TVariant::DBase4}}) {
        SCOPED_TRACE(int(version));
        const DbfTable::TTable t = DbfTable::Read(Table(dir, version));
        EXPECT_EQ(t.Variant(), variant);
        EXPECT_EQ(t.RecordCount, 3);
        EXPECT_EQ(t.DeletedCount, 1);
        ASSERT_EQ(t.Rows.size(), 2u);
        EXPECT_EQ(t.FieldIndex(QStringLiteral("amount")), 1);
        EXPECT_EQ(t.FieldIndex(QStringLiteral("Missing")), -1);
        EXPECT_EQ(t.Value(t.Rows[0], QStringLiteral("product")).toString(), QStringLiteral("Caf\u00e9 Spray"));
        EXPECT_DOUBLE_EQ(t.Value(t.Rows[1], QStringLiteral("AMOUNT")).toDouble(), 3.0);
        EXPECT_FALSE(t.Value(t.Rows[0], QStringLiteral("Missing")).isValid());
        // The one-field filter compares trimmed text without regard to case; both café rows, not the deleted one.
        EXPECT_EQ(t.Filtered(QStringLiteral("Product"), QStringLiteral("CAF\u00c9 SPRAY")).size(), 2u);
        EXPECT_TRUE(t.Filtered(QStringLiteral("Nope"), QStringLiteral("x")).empty());
    }
}

TEST(DbfReader, TakesTheCodePageFromTheLanguageDriverByte)
{
    QTemporaryDir dir;
    const QString name = Table(dir, 0x03);
    QByteArray b = Bytes(name);
    EXPECT_EQ(DbfTable::Read(name).CodePage(), 1252);
    // 0xE9 is "é" in Windows-1252 and "Ú" in code page 850.
    b[29] = 0x02;
    Put(name, b);
    const DbfTable::TTable t = DbfTable::Read(name);
    EXPECT_EQ(t.CodePage(), 850);
    EXPECT_EQ(t.Rows[0][0].toString(), QStringLiteral("Caf\u00da Spray"));
}

TEST(DbfReader, RefusesHeadersThatPassTheFilesEnd)
{
    QTemporaryDir dir;
    const QString name = Table(dir, 0x30);
    const QByteArray good = Bytes(name);
    struct TCase {
        const char *What;
        int At;
        char Value;
    };
    // Record count (bytes 4-7), header length (8-9), record length (10-11), the first field's place (44-47).
    for (const TCase &c : {TCase{"count", 6, 0x7F}, TCase{"header", 9, 0x40}, TCase{"record", 10, 0x7F},
                           TCase{"place", 44, 0x7F}}) {
        SCOPED_TRACE(c.What);
        QByteArray b = good;
        b[c.At] = c.Value;
        Put(name, b);
        EXPECT_THROW(DbfTable::Read(name), EInOutError);
    }
    // A FoxPro table whose field places are filled in the usual way reads.
    QByteArray b = good;
    b[32 + 12] = 1;
    b[64 + 12] = 21;
    Put(name, b);
    EXPECT_EQ(DbfTable::Read(name).Rows.size(), 2u);
}
