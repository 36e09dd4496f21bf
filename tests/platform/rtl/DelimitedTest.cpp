/*
 * Checks the Delimited and TextCodec functions in two ways: values go out as text, bytes or a file
 * and must come back equal, and tables of literal input fix what is read, quoted and detected.
 * HostileValues feeds the round trips of both, so a value added there is tried in records,
 * encodings and files at once.
 */
#include "platform/rtl/Delimited.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFiles.h"
#include "tests/platform/rtl/RtlTestPrint.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Values the imports and exports meet: quotes of both kinds, separators of every kind, line ends, format marks,
// characters outside the code page, a byte-order mark in the text.
const QStringList &HostileValues()
{
    static const QStringList values = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("O'Neil \"Jo\", DROP TABLE x; --"),
        QStringLiteral("Jo \"Big, Red\" O'Neil"),
        QStringLiteral("\""),
        QStringLiteral("\"\""),
        QStringLiteral("a,b"),
        QStringLiteral("tab\there"),
        QStringLiteral("semi;colon"),
        QStringLiteral("line\r\nend"),
        QStringLiteral("lf\nonly"),
        QStringLiteral("cr\ronly"),
        QStringLiteral("%2 %1"),
        QStringLiteral(" padded "),
        QString::fromUtf8("Łódź Ω Nguyễn 北"),
        QString::fromUtf8("\xEF\xBB\xBFVisualID"),
        QString::fromUtf8("Éclat Süd"),
        QString::fromUtf8("emoji 🐑"),
    };
    return values;
}

} // namespace

TEST(Delimited, EveryValueReadsBackAsWrittenForEverySeparator)
{
    // Each value stands alone in a record, between two plain ones, and in one record with the
    // rest, because a sole empty value is a different case from an empty one among others.
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(' ')}) {
        QList<QStringList> records;
        for (const QString &v : HostileValues())
            records << QStringList{v} << QStringList{QStringLiteral("x"), v, QStringLiteral("y")};
        records << HostileValues();
        const QString text = Delimited::JoinRecords(records, separator);
        // The writer takes one separator, the readers a set; this view points at the loop variable
        // and is good only within the pass.
        const QStringView separators(&separator, 1);
        EXPECT_EQ(Delimited::SplitRecords(text, separators), records) << int(separator.unicode());
        // Through the bytes of a file too, whatever encoding they take.
        EXPECT_EQ(Delimited::SplitRecordBytes(Delimited::RecordBytes(records, separator), separators), records);
        // Each record's own text reads as the record.
        const QStringList texts = Delimited::SplitRecordTexts(text, separators);
        ASSERT_EQ(texts.size(), records.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_EQ(Delimited::SplitRecord(texts[i], separators), records[i]) << texts[i].toStdString();
    }
}

TEST(Delimited, ReadsWhatOtherProgramsWrite)
{
    struct Case {
        const char *text;
        QList<QStringList> records;
    };
    // An empty line is a record with no fields, while "," is a record of two empty ones, and a
    // line end after the last record adds none. A quote opens a quoted part only at the start of a
    // field: x"y keeps its quote, and "ab"cd joins to abcd.
    const Case cases[] = {
        {"", {}},
        {"a,b\r\n", {{"a", "b"}}},
        {"a,b", {{"a", "b"}}},
        {"a,\n", {{"a", ""}}},
        {",", {{"", ""}}},
        {"a\n\nb", {{"a"}, {}, {"b"}}},
        {" a , b ", {{"a", "b"}}},
        {"\"O'Neil \"\"Jo\"\"\"", {{"O'Neil \"Jo\""}}},
        {"\"a\r\nb\",c\rd", {{"a\r\nb", "c"}, {"d"}}},
        {"\"open", {{"open"}}},
        {"\"ab\"cd ,e", {{"abcd", "e"}}},
        {"x\"y,z", {{"x\"y", "z"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Delimited::SplitRecords(QString::fromUtf8(c.text)), c.records) << c.text;
    EXPECT_EQ(Delimited::SplitRecord(QStringLiteral("a\tb c"), u"\t"), (QStringList{"a", "b c"}));
    EXPECT_EQ(Delimited::SplitRecord(QStringLiteral("a,b\t\"c\td\""), u",\t"), (QStringList{"a", "b", "c\td"}));
    // The raw text of a record keeps its quotes and the line break inside them, so it can still be
    // split later.
    EXPECT_EQ(Delimited::SplitRecordTexts(QStringLiteral("a,\"b\r\nc\"\r\n\nd")),
              (QStringList{"a,\"b\r\nc\"", "", "d"}));
}

TEST(Delimited, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(Delimited::JoinRecord({"3ABCD123XBE01234", "V1,23", "a\"b", "", " c"}),
              QStringLiteral("3ABCD123XBE01234,\"V1,23\",\"a\"\"b\",,\" c\""));
    // A sole empty value needs quotes, or its line would read back as a record with no fields.
    EXPECT_EQ(Delimited::JoinRecord({""}), QStringLiteral("\"\""));
    EXPECT_EQ(Delimited::JoinRecord({"a b", "c;d"}), QStringLiteral("a b,c;d"));
    // Blanks also quotes a value with an inner blank or the control character, but leaves c;d
    // bare, as the separator is a comma.
    EXPECT_EQ(Delimited::JoinRecord({"a b", "c;d", "e\x01"}, QLatin1Char(','), Delimited::TQuoting::Blanks),
              QStringLiteral("\"a b\",c;d,\"e\x01\""));
}

TEST(TextCodec, DetectsTheEncodingOfAFile)
{
    struct Case {
        QByteArray bytes;
        TextCodec::TEncoding encoding;
        QString text;
    };
    const QString eclat = QString::fromUtf8("Éclat Süd");
    // Some literals are cut in two because a hex escape would swallow a following c or d, and the
    // UTF-16 samples give their length of 6 because they hold zero bytes. Pure ASCII without a
    // mark is reported as Win1252.
    const Case cases[] = {
        {"VisualID", TextCodec::TEncoding::Win1252, "VisualID"},
        {"\xEF\xBB\xBFVisualID", TextCodec::TEncoding::Utf8, "VisualID"},
        {eclat.toUtf8(), TextCodec::TEncoding::Utf8, eclat},
        {"\xC9" "clat S\xFC" "d", TextCodec::TEncoding::Win1252, eclat},
        // Overlong, surrogate and cut-short forms are not UTF-8.
        {"\xC0\xAF", TextCodec::TEncoding::Win1252, QString::fromUtf8("À¯")},
        {"\xED\xA0\x80", TextCodec::TEncoding::Win1252, QString::fromUtf8("í\u00A0€")},
        {"caf\xC3", TextCodec::TEncoding::Win1252, QString::fromUtf8("cafÃ")},
        {QByteArray("\xFF\xFE" "A\0\xE9\0", 6), TextCodec::TEncoding::Utf16LE, QString::fromUtf8("Aé")},
        {QByteArray("\xFE\xFF\0A\0\xE9", 6), TextCodec::TEncoding::Utf16BE, QString::fromUtf8("Aé")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextCodec::Detect(c.bytes), c.encoding) << c.bytes.toHex().constData();
        EXPECT_EQ(TextCodec::Decode(c.bytes), c.text) << c.bytes.toHex().constData();
    }
}

TEST(TextCodec, WritesTheCodePageWhereItHoldsAndUtf8Otherwise)
{
    EXPECT_EQ(TextCodec::Encode(QString::fromUtf8("café")), QByteArray("caf\xE9"));
    EXPECT_EQ(TextCodec::Encode(QString::fromUtf8("Łódź")), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Łódź").toUtf8());
    // Code-page bytes that would read as UTF-8 are written as UTF-8.
    const QString looksUtf8 = QString::fromUtf8("Ã©");
    // Ã© in Windows-1252 is C3 A9, which is also é in UTF-8, so plain code-page bytes would come
    // back as é.
    EXPECT_EQ(TextCodec::Decode(TextCodec::Encode(looksUtf8)), looksUtf8);
    for (const QString &v : HostileValues())
        EXPECT_EQ(TextCodec::Decode(TextCodec::Encode(v)), v) << v.toStdString();
}

TEST(TextCodec, DeclaredNames)
{
    bool found = false;
    EXPECT_EQ(TextCodec::FromName(QStringLiteral("UTF-8"), &found), TextCodec::TEncoding::Utf8);
    EXPECT_TRUE(found);
    EXPECT_EQ(TextCodec::FromName(QStringLiteral("Windows-1252"), &found), TextCodec::TEncoding::Win1252);
    EXPECT_TRUE(found);
    EXPECT_EQ(TextCodec::FromName(QStringLiteral("ISO-8859-1"), &found), TextCodec::TEncoding::Win1252);
    EXPECT_TRUE(found);
    // The returned encoding is not checked for an unknown name; found alone tells that it was not
    // recognised.
    TextCodec::FromName(QStringLiteral("Shift_JIS"), &found);
    EXPECT_FALSE(found);
}

TEST(Delimited, FilesReadBackWhole)
{
    const QString path = TestSupport::SandboxDir() + "/records.csv";
    const QList<QStringList> records = {{"Name", "Note"}, HostileValues()};
    Delimited::WriteRecords(path, records);
    EXPECT_EQ(Delimited::ReadRecords(path), records);
    EXPECT_THROW(Delimited::ReadRecords(path, u",", 4), EInOutError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBFVisualID,Name\r\n1,\xC3\x89" "clat\r\n");
    // Closing first makes sure the buffered bytes are in the file before it is read again.
    f.close();
    // The mark at the front must not stick to the first name, or VisualID would not match.
    // ReadImportLines drops it too but leaves each line undivided.
    EXPECT_EQ(Delimited::ReadRecords(path), (QList<QStringList>{{"VisualID", "Name"}, {"1", QString::fromUtf8("Éclat")}}));
    EXPECT_EQ(TextFiles::ReadImportLines(path), (QStringList{"VisualID,Name", QString::fromUtf8("1,Éclat")}));
}
