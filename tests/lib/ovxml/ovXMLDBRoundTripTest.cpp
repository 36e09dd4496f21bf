// Export then import gives back every value, except what the file format itself settles (listed below).
#include "lib/ovxml/ovXMLDB.h"

#include "platform/db/MemTable.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/lib/ovxml/SAXRecorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>

using namespace SysUtils;

namespace {

// Only joins strings; whether a file already lies there is left to the caller.
QString SandboxPath(const QString &name)
{
    return TestSupport::SandboxDir() + QStringLiteral("/tmp/") + name;
}

// A work database made from the program's schema, opened under its own name.
std::unique_ptr<TDatabase> WorkDatabase(const QString &name)
{
    // The file of an earlier run goes first, because its rows would otherwise still be there when
    // SampleID 1 to 6 are inserted again. Removing a file that doesn't exist merely returns false,
    // which is ignored.
    const QString file = SandboxPath(name + QStringLiteral(".mdb"));
    QFile::remove(file);
    SchemaFixture::CreateDatabase(QStringLiteral("VEKWork"), file);
    auto db = std::make_unique<TDatabase>(&Session());
    // The name is the handle for all later access: Read gives it to its query, and the tests give
    // it to the export and the import. Two databases open together therefore need different names.
    db->SetDatabaseName(name);
    db->Params().Add(QStringLiteral("PATH=") + file);
    db->Open();
    return db;
}

// Names, types and the value lists of Rows() are parallel: index i means the same column in each.
// The order must also be the table's own column order, because Insert names no columns in its
// statement.
const char *const kColumns[] = {"SampleID", "Name",   "Notes",    "SmallNumber", "LongNumber",
                                "Amount",   "Flag",   "WhenDone", "TimeOfDay"};
const TFieldType kTypes[] = {ftInteger, ftString, ftMemo,     ftSmallint, ftInteger,
                             ftFloat,   ftBoolean, ftDateTime, ftTime};
// The loops index both arrays and each row's lists up to this count without a bounds check, so a
// new column has to be added in all of them together.
constexpr int kColumnCount = 9;

// A date is a count of days and a time is a fraction of a day, so the two simply add up. At(1900,
// 1, 1, 0, 0, 0, 500) is day 2 plus 500/86400000.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

// Source is what goes into the database, Expected what the import must give back. Both hold one
// value per column, in the order of kColumns.
struct Row {
    QVariantList Source;
    QVariantList Expected;
};

// What the file format settles, as it always has:
// - NULL and the empty string are both left out and come back NULL;
// - floats are written with 15 significant digits, so 17-digit doubles come back rounded to 15;
// - dates not after 30/12/1899 (the zero date and earlier) and a time of day of midnight are written empty
//   and come back NULL;
// - a date and time is written to the whole second, and as the date alone when its time of day is at most
//   999 milliseconds; a time of day is written to the whole second.
// Everything else (text outside the code page, LF and lone CR, markup characters, extreme integers) comes back
// exactly.
QList<Row> Rows()
{
    // An invalid variant counts as null, so Insert gives the parameter no value and
    // ExpectSameValue demands a NULL.
    const QVariant null;
    // Mixes characters that need a numeric reference in the file (omega, arrow, an emoji that
    // takes two UTF-16 units) with two that have a byte of their own in the code page.
    const QString awkward = QString::fromUtf8("\u03A9 \u2192 \U0001F600 caf\u00E9 \u20AC");
    // Holds text that already looks like references. Its ampersands must be escaped and then
    // decoded exactly once: "&amp;lt;" is written as "&amp;amp;lt;", and a second decoding would
    // turn it into "&lt;".
    const QString markup =
        QString::fromUtf8("&#937; & <x> \"q\" 'a' \u00AD\u00B0\u00B2\ttab \u0081 \u0080 &amp;lt;");
    // A memo whose lines look like the file's own closing tags. CR LF stays a real line break in
    // the file, so just the escaped angle brackets keep these lines from ending the record early.
    const QString fileLines = QStringLiteral("x\r\n    </record>\r\n  </FieldTypeSample>\r\n</tables>\r\n");
    // SampleID rises from 1 in list order, so Read's sorted result can be compared by index. 0.1 +
    // 0.2 is 0.30000000000000004 and becomes 0.3 at 15 digits. The smallest integer is spelled
    // -2147483647 - 1 because the literal 2147483648 does not fit an int.
    return {
        {{1, awkward, QStringLiteral("a\nb"), -32768, 2147483647, 0.1 + 0.2, true, At(2024, 2, 29, 13, 14, 15),
          EncodeTime(13, 14, 15, 0)},
         {1, awkward, QStringLiteral("a\nb"), -32768, 2147483647, 0.3, true, At(2024, 2, 29, 13, 14, 15),
          EncodeTime(13, 14, 15, 0)}},
        {{2, QString(""), QStringLiteral("lone\rCR\r"), 32767, -2147483647 - 1, 1.0 / 3, false, At(1899, 12, 29), 0.0},
         {2, null, QStringLiteral("lone\rCR\r"), 32767, -2147483647 - 1, 0.333333333333333, false, null, null}},
        {{3, null, null, null, null, null, null, null, null}, {3, null, null, null, null, null, null, null, null}},
        {{4, markup, QStringLiteral("CR LF\r\nkept\r\n\r\n\nLF CR\n\rend\r"), 0, 0, 123456789.12345678, true,
          At(1900, 1, 1, 0, 0, 0, 500), EncodeTime(6, 0, 0, 750)},
         {4, markup, QStringLiteral("CR LF\r\nkept\r\n\r\n\nLF CR\n\rend\r"), 0, 0, 123456789.123457, true,
          At(1900, 1, 1), EncodeTime(6, 0, 0, 0)}},
        {{5, QStringLiteral("  spaces kept  "), fileLines, 1, 1, 2.0 / 3, false, 0.0,
          EncodeTime(23, 59, 59, 999)},
         {5, QStringLiteral("  spaces kept  "), fileLines, 1, 1, 0.666666666666667, false, null,
          EncodeTime(23, 59, 59, 0)}},
        {{6, QStringLiteral(" "), QStringLiteral("\r\n"), null, null, 0.0, null, At(2100, 12, 31, 23, 59, 59), null},
         {6, QStringLiteral(" "), QStringLiteral("\r\n"), null, null, 0.0, null, At(2100, 12, 31, 23, 59, 59), null}},
    };
}

// Builds one named parameter per column, so the statement reads VALUES (:SampleID,:Name,...) and
// awkward text never becomes part of the SQL.
void Insert(TDatabase &db, const QVariantList &values)
{
    TParams params;
    QStringList names;
    for (int i = 0; i < kColumnCount; ++i) {
        const QString name = QString::fromLatin1(kColumns[i]);
        TParam &p = params.CreateParam(kTypes[i], name);
        // A parameter without a value is stored as NULL. QString("") is empty but not null, so row
        // 2's name takes the SetValue path and tests the empty string separately from NULL.
        if (!values.at(i).isNull())
            p.SetValue(values.at(i));
        names << QLatin1Char(':') + name;
    }
    db.Execute(QStringLiteral("INSERT INTO FieldTypeSample VALUES (") + names.join(QLatin1Char(',')) +
                   QLatin1Char(')'),
               &params);
}

// Each row's values by the column's type, NULL as an invalid variant.
QList<QVariantList> Read(TDatabase &db)
{
    TQuery q;
    q.SetDatabaseName(db.DatabaseName());
    q.SetSQL(QStringLiteral("SELECT * FROM FieldTypeSample ORDER BY SampleID"));
    q.Open();
    QList<QVariantList> rows;
    for (; !q.Eof(); q.Next()) {
        QVariantList row;
        for (int i = 0; i < kColumnCount; ++i) {
            // Dates and times are read as day numbers and integers as 64-bit values, the same
            // forms in which ExpectSameValue compares them, so no result depends on how a value is
            // formatted as text.
            const TField &f = *q.FieldByName(QString::fromLatin1(kColumns[i]));
            if (f.IsNull())
                row << QVariant();
            else if (kTypes[i] == ftString || kTypes[i] == ftMemo)
                row << f.AsString();
            else if (kTypes[i] == ftBoolean)
                row << f.AsBoolean();
            else if (kTypes[i] == ftFloat || kTypes[i] == ftDateTime || kTypes[i] == ftTime)
                row << f.AsFloat();
            else
                row << f.AsLargeInt();
        }
        rows << row;
    }
    return rows;
}

// The row number is only for the message; callers count from 1 so that it equals SampleID.
void ExpectSameValue(const QVariant &expected, const QVariant &actual, int row, int column)
{
    const std::string where = "row " + std::to_string(row) + ", " + kColumns[column];
    // Checked first because a null variant converts to 0, false or an empty string and could pass
    // as a real value. A failed ASSERT leaves just this function, so the caller goes on to the
    // other columns.
    ASSERT_EQ(actual.isNull(), expected.isNull()) << where << ": " << actual.toString().toStdString();
    if (expected.isNull())
        return;
    switch (kTypes[column]) {
    case ftString:
    case ftMemo:
        EXPECT_EQ(actual.toString(), expected.toString()) << where;
        break;
    case ftBoolean:
        EXPECT_EQ(actual.toBool(), expected.toBool()) << where;
        break;
    case ftFloat:
        // Accepts a difference of up to four units in the last place, so a neighbouring double
        // still passes.
        EXPECT_DOUBLE_EQ(actual.toDouble(), expected.toDouble()) << where;
        break;
    // Around day 45351 (29/02/2024) neighbouring doubles are about 7e-12 apart, so the tolerance
    // absorbs rounding in the sum of date and time but not a lost millisecond.
    case ftDateTime:
    case ftTime:
        // Well inside a millisecond (1.16e-8 of a day).
        EXPECT_NEAR(actual.toDouble(), expected.toDouble(), 1e-9) << where;
        break;
    default:
        EXPECT_EQ(actual.toLongLong(), expected.toLongLong()) << where;
    }
}

} // namespace

// Goes from one database through a file into a second one, so the rows compared at the end can
// only have come through the import.
TEST(XMLDatasetRoundTrip, EveryFieldTypeComesBackValueByValue)
{
    auto source = WorkDatabase(QStringLiteral("RoundSource"));
    auto target = WorkDatabase(QStringLiteral("RoundTarget"));
    const QList<Row> rows = Rows();
    for (const Row &row : rows)
        Insert(*source, row.Source);
    // The source holds what was put in, so any difference below comes from the file.
    const QList<QVariantList> stored = Read(*source);
    // Must stop the test on failure, since the next lines index into the rows. They check the name
    // with characters outside the code page and the memo with lone CRs.
    ASSERT_EQ(stored.size(), rows.size());
    ASSERT_EQ(stored[0][1].toString(), rows[0].Source[1].toString());
    ASSERT_EQ(stored[1][2].toString(), rows[1].Source[2].toString());

    TStringList tables;
    tables.Add(QStringLiteral("FieldTypeSample"));
    TStringList params;
    // The parameter block has to carry the same difficult text as a field: a character outside the
    // code page and a lone LF.
    params.Add(QString::fromUtf8("Note=\u2192 line 1\nline 2"));
    const QString file = SandboxPath(QStringLiteral("roundtrip-types.xml"));
    ASSERT_TRUE(ovXMLDB::DBtoXMLWithParams(source->DatabaseName(), file, &params, &tables, nullptr, nullptr,
                                           dbBorland, nullptr));
    // The file stays in the code page and keeps one element per line outside CR LF memos.
    const QByteArray bytes = TestSupport::FileBytes(file);
    // Each character outside the code page becomes one decimal reference to its whole code point,
    // so the emoji is &#128512; and not two halves. The letter and the euro sign stay single
    // bytes, E9 and 80.
    EXPECT_TRUE(bytes.contains("<Name>&#937; &#8594; &#128512; caf\xE9 \x80</Name>\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<Notes>a&#10;b</Notes>\r\n"));
    EXPECT_TRUE(bytes.contains("<Notes>lone&#13;CR&#13;</Notes>\r\n"));
    // Only a CR directly followed by LF stays as it is. In "LF CR\n\rend" the LF comes first and
    // the CR is followed by "e", so both are written as references.
    EXPECT_TRUE(bytes.contains("<Notes>CR LF\r\nkept\r\n\r\n&#10;LF CR&#10;&#13;end&#13;</Notes>\r\n"));
    EXPECT_TRUE(bytes.contains("<Note>&#8594; line 1&#10;line 2</Note>\r\n"));

    TStringList fileParams;
    ASSERT_TRUE(ovXMLDB::XMLtoDBWithParams(file, target->DatabaseName(), &tables, nullptr, nullptr, &fileParams,
                                           dbBorland, nullptr, nullptr));
    EXPECT_EQ(fileParams.Values(QStringLiteral("Note")), QString::fromUtf8("\u2192 line 1\nline 2"));

    // The size is asserted before the loops, which use the same index for the expected and the
    // imported rows.
    const QList<QVariantList> imported = Read(*target);
    ASSERT_EQ(imported.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kColumnCount; ++c)
            ExpectSameValue(rows[r].Expected[c], imported[r][c], r + 1, c);
}

// Uses the exporter and importer classes directly on in-memory tables, without a database in
// between.
TEST(XMLDatasetRoundTrip, BlobsComeBackByteForByte)
{
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += char(i);
    // The second blob holds NUL, LF, CR, "<" and FF. The third is the very text that the second is
    // encoded to, so a writer that stored it raw would get the second blob back. The rest are a
    // bare line break, a single NUL and a long run.
    const QList<QByteArray> blobs = {everyByte,
                                     QByteArray::fromHex("000A0D3CFF"),
                                     QByteArray("base64:AAoNPP8="),
                                     QByteArray("\r\n", 2),
                                     QByteArray(1, '\0'),
                                     QByteArray(100000, '\xFF')};
    // Source and target are built by the same function so that their field names and types agree.
    auto makeTable = [] {
        auto t = std::make_unique<TMemTable>();
        t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("Data"), ftBlob);
        t->CreateTable();
        return t;
    };
    auto source = makeTable();
    for (int i = 0; i < blobs.size(); ++i) {
        source->Append();
        // The ID is the index into blobs, which lets the import check order and content together.
        source->FieldByName(QStringLiteral("ID"))->SetAsInteger(i);
        source->FieldByName(QStringLiteral("Data"))->SetAsBytes(blobs[i]);
        source->Post();
    }
    // After the last Post the cursor stands on the last record; this brings it back to the start
    // for the export.
    source->First();

    const QString file = SandboxPath(QStringLiteral("blobs.xml"));
    {
        // The calls follow the layout of the file: create, headers, tables, footers, close. The
        // file is closed before its bytes are read below.
        TXMLExportBase exporter;
        exporter.CreateXMLFile(file);
        exporter.WriteHeaders();
        EXPECT_EQ(exporter.ExportTableContents(QStringLiteral("Blobs"), *source), blobs.size());
        exporter.WriteFooters();
        exporter.CloseXMLFile();
    }
    EXPECT_TRUE(TestSupport::FileBytes(file).contains("      <Data>base64:AAoNPP8=</Data>\r\n"));

    TXMLDBImport importer;
    importer.OpenReadXMLFile(file);
    // NextTable moves to the table and leaves its rows in Records, which is why its result and the
    // size are asserted before Records is indexed.
    ASSERT_TRUE(importer.FileContainsTableData());
    ASSERT_TRUE(importer.NextTable());
    ASSERT_EQ(int(importer.Records.size()), blobs.size());
    auto target = makeTable();
    for (int i = 0; i < blobs.size(); ++i) {
        target->Append();
        // Fields are found by the name stored in the file. The values are checked before Post,
        // while the new record is still being edited.
        for (const TFieldDefinition &def : importer.Records[size_t(i)]->Fields)
            ASSERT_TRUE(ovXMLDB::FieldFromFileText(*target->FieldByName(def.FieldName), def.FieldValue));
        EXPECT_EQ(target->FieldByName(QStringLiteral("ID"))->AsInteger(), i);
        EXPECT_EQ(target->FieldByName(QStringLiteral("Data"))->AsBytes(), blobs[i]) << i;
        target->Post();
    }

    // Files from before hold a blob's raw text; text that only looks like the new form stays text too.
    struct Case {
        const char *text;
        QByteArray bytes;
    };
    // "base64:not base64!" has the prefix, but a space and "!" are not in the Base64 alphabet, so
    // all of it is kept as text. "base64:" alone is a valid encoding of nothing and gives an empty
    // blob.
    const Case older[] = {{"abc", "abc"}, {"base64:not base64!", "base64:not base64!"}, {"base64:", ""}};
    // One unposted record serves all cases, each overwriting the last, and Cancel then throws it
    // away.
    target->Append();
    for (const Case &c : older) {
        ovXMLDB::FieldFromFileText(*target->FieldByName(QStringLiteral("Data")), QString::fromLatin1(c.text));
        EXPECT_EQ(target->FieldByName(QStringLiteral("Data"))->AsBytes(), c.bytes) << c.text;
    }
    target->Cancel();
}

TEST(XMLDatasetRoundTrip, EscapingTakesTheLineReaderIntoAccount)
{
    // For the first list, text is the plain value and written its form in the file. The second
    // list goes the other way: text is what the file holds and written is the decoded value.
    struct Case {
        const char *text;
        const char *written;
    };
    // Byte 80 of the code page already stands for the euro sign, so U+0080 needs the reference
    // &#128;, while U+0081 passes unchanged. "&#937;" as plain text has its ampersand escaped and
    // so stays distinct from a real omega.
    const Case cases[] = {
        {"a\r\nb", "a\r\nb"},
        {"a\nb\rc\n\r", "a&#10;b&#13;c&#10;&#13;"},
        {"\u03A9\U0001F600", "&#937;&#128512;"},
        {"&<>\"'\u00AD\u00B0\u00B2", "&amp;&lt;&gt;&quot;&apos;&#173;&#176;&#178;"},
        {"\u20AC\u00E9\u0081\u0080", "\u20AC\u00E9\u0081&#128;"},
        {"&#937;", "&amp;#937;"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TXMLExportBase::XMLString(text), QString::fromUtf8(c.written)) << c.text;
        EXPECT_EQ(TXMLImportBase::FixXMLString(TXMLExportBase::XMLString(text)), text) << c.text;
    }
    // References the writer never makes are read too; malformed ones stay as written.
    const Case read[] = {
        {"&#x3A9;&#X3a9;", "\u03A9\u03A9"},
        {"&#;&#x;&#12a;&# 1;&#1114112;&#", "&#;&#x;&#12a;&# 1;&#1114112;&#"},
        {"&amp;#937; &amp;amp;", "&#937; &amp;"},
        {"&shy;&deg;&sup2;", "\u00AD\u00B0\u00B2"},
    };
    for (const Case &c : read)
        EXPECT_EQ(TXMLImportBase::FixXMLString(QString::fromUtf8(c.text)), QString::fromUtf8(c.written)) << c.text;
}
