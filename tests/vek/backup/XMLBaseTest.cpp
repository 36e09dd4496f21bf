// The table XML base: values by field type, the line layout written for a table of every field type, and the
// reader that takes it back table by table and record by record.

#include "platform/db/DBTables.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/backup/BackupTestData.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/Backup.h"
#include "vek/backup/XMLBase.h"

#include <QFile>

namespace {

using namespace pt_XMLBase;

TEST(XMLBaseValues, EachFieldTypeIsWrittenInItsOwnForm)
{
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    struct TCase {
        TFieldType Type;
        QVariant Value;
        const char *Text;
    } cases[] = {
        {ftDate, 45000.75, "15/03/2023"},
        {ftTime, 45000.75, "18:00:00"},
        {ftDateTime, 45000.5, "2023-03-15T12:00:00"},
        {ftDateTime, 1.0 + 59.0 / 86400.0 + 0.9999 / 86400.0, "1899-12-31T00:01:00"},
        {ftDate, 0.0, ""},
        {ftTime, -0.25, ""},
        {ftDateTime, -400.0, ""},
        {ftDateTime, QVariant(), ""},
        {ftFloat, 2.5, "2.5"},
        {ftFloat, 0.1234567890123456, "0.123456789012346"},
        {ftCurrency, -12.3456, "-12.3456"},
        {ftBoolean, true, "True"},
        {ftBoolean, false, "False"},
        {ftInteger, -7, "-7"},
        {ftString, QStringLiteral("a, b"), "a, b"},
        {ftMemo, QString(), ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TXMLExportBase::ColumnText(c.Type, c.Value), QString::fromUtf8(c.Text))
            << c.Type << " " << c.Value.toString().toStdString();
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
}

TEST(XMLBaseValues, EntitiesAreWrittenAmpersandFirstAndDecodedOnce)
{
    const struct {
        const char *Plain, *Escaped;
    } cases[] = {{"Smith & Sons <Pty>", "Smith &amp; Sons &lt;Pty&gt;"},
                 {"&lt;", "&amp;lt;"},
                 {"\"it's\"", "&quot;it&apos;s&quot;"},
                 {"&amp;amp;", "&amp;amp;amp;"},
                 {"plain", "plain"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TXMLExportBase::XMLString(QString::fromLatin1(c.Plain)), QString::fromLatin1(c.Escaped));
        EXPECT_EQ(TXMLImportBase::XMLUnescape(QString::fromLatin1(c.Escaped)), QString::fromLatin1(c.Plain));
    }
}

// The work database holds the table of every field type.
const QString kWork = QStringLiteral("VekWorkLocal");

class XMLBaseFile : public TVekDataFixture {
protected:
    QString File() const { return Dir() + QStringLiteral("/table.xml"); }
    void WriteSample(TXMLExportBase &writer)
    {
        InsertRow(QStringLiteral("FieldTypeSample"),
                  {{"Name", QStringLiteral("Smith & Sons <Pty> \u0151")},
                   {"Notes", QStringLiteral("line1\r\nline2")},
                   {"SmallNumber", 3},
                   {"LongNumber", -7},
                   {"Amount", 2.5},
                   {"Flag", true},
                   {"WhenDone", 45000.5},
                   {"TimeOfDay", 0.75}},
                  kWork);
        InsertRow(QStringLiteral("FieldTypeSample"), {{"Name", QVariant()}}, kWork);
        InsertRow(QStringLiteral("FieldTypeSample"),
                  {{"Name", QStringLiteral("&lt;")}, {"WhenDone", 0.0}, {"TimeOfDay", -1.0}, {"Amount", 1234567.89012345}},
                  kWork);
        writer.CreateXMLFile(File());
        writer.WriteHeaders();
        for (const char *table : {"FieldTypeSample", "PdkZoneLayers"}) {
            TQuery query;
            query.SetDatabaseName(kWork);
            query.SetSQL(QStringLiteral("Select * from [%1] Order By 1").arg(QString::fromLatin1(table)));
            TRowReader rows(query);
            writer.ExportTableContents(QString::fromLatin1(table), rows);
        }
        writer.WriteFooters();
        writer.CloseXMLFile();
    }
};

TEST_F(XMLBaseFile, ATableIsWrittenLineByLineInTheCodePage)
{
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    TXMLExportBase writer;
    WriteSample(writer);
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList expected = {
        QStringLiteral("<?xml version=\"1.0\"?>"),
        QStringLiteral("<root>"),
        QStringLiteral("  <tables>"),
        QStringLiteral("    <FieldTypeSample>"),
        QStringLiteral("      <record>"),
        QStringLiteral("        <SampleID>1</SampleID>"),
        QStringLiteral("        <Name>Smith &amp; Sons &lt;Pty&gt; ?</Name>"),
        QStringLiteral("        <Notes>line1"),
        QStringLiteral("line2</Notes>"),
        QStringLiteral("        <SmallNumber>3</SmallNumber>"),
        QStringLiteral("        <LongNumber>-7</LongNumber>"),
        QStringLiteral("        <Amount>2.5</Amount>"),
        QStringLiteral("        <Flag>True</Flag>"),
        QStringLiteral("        <WhenDone>2023-03-15T12:00:00</WhenDone>"),
        // A query types a time-only column as a date and time, and so does the row reader.
        QStringLiteral("        <TimeOfDay>1899-12-30T18:00:00</TimeOfDay>"),
        QStringLiteral("      </record>"),
        QStringLiteral("      <record>"),
        QStringLiteral("        <SampleID>2</SampleID>"),
        QStringLiteral("        <Name></Name>"),
        QStringLiteral("        <Notes></Notes>"),
        QStringLiteral("        <SmallNumber></SmallNumber>"),
        QStringLiteral("        <LongNumber></LongNumber>"),
        QStringLiteral("        <Amount></Amount>"),
        QStringLiteral("        <Flag></Flag>"),
        QStringLiteral("        <WhenDone></WhenDone>"),
        QStringLiteral("        <TimeOfDay></TimeOfDay>"),
        QStringLiteral("      </record>"),
        QStringLiteral("      <record>"),
        QStringLiteral("        <SampleID>3</SampleID>"),
        QStringLiteral("        <Name>&amp;lt;</Name>"),
        QStringLiteral("        <Notes></Notes>"),
        QStringLiteral("        <SmallNumber></SmallNumber>"),
        QStringLiteral("        <LongNumber></LongNumber>"),
        QStringLiteral("        <Amount>1234567.89012345</Amount>"),
        QStringLiteral("        <Flag></Flag>"),
        QStringLiteral("        <WhenDone></WhenDone>"),
        QStringLiteral("        <TimeOfDay></TimeOfDay>"),
        QStringLiteral("      </record>"),
        QStringLiteral("    </FieldTypeSample>"),
        QStringLiteral("    <PdkZoneLayers>"),
        QStringLiteral("    </PdkZoneLayers>"),
        QStringLiteral("  </tables>"),
        QStringLiteral("</root>"),
    };
    EXPECT_EQ(TextFiles::SplitLines(Win1252::Decode(bytes)), expected);
}

TEST_F(XMLBaseFile, TheReaderTakesEachTableBackAndDropsEmptyRecords)
{
    TXMLExportBase writer;
    WriteSample(writer);
    using TFields = QList<QPair<QString, QString>>;
    const auto fields = [](const TTableRecord &record) {
        TFields out;
        for (const TFieldDefinition &f : record.Fields)
            out << qMakePair(f.FieldName, f.FieldValue);
        EXPECT_EQ(record.FieldCount, int(record.Fields.size()));
        return out;
    };
    const QList<TFields> rows = {
        {{QStringLiteral("SampleID"), QStringLiteral("1")},
         {QStringLiteral("Name"), QStringLiteral("Smith & Sons <Pty> ?")},
         {QStringLiteral("Notes"), QStringLiteral("line1\r\nline2")},
         {QStringLiteral("SmallNumber"), QStringLiteral("3")},
         {QStringLiteral("LongNumber"), QStringLiteral("-7")},
         {QStringLiteral("Amount"), QStringLiteral("2.5")},
         {QStringLiteral("Flag"), QStringLiteral("True")},
         {QStringLiteral("WhenDone"), QStringLiteral("2023-03-15T12:00:00")},
         {QStringLiteral("TimeOfDay"), QStringLiteral("1899-12-30T18:00:00")}},
        {{QStringLiteral("SampleID"), QStringLiteral("2")}},
        {{QStringLiteral("SampleID"), QStringLiteral("3")},
         {QStringLiteral("Name"), QStringLiteral("&lt;")},
         {QStringLiteral("Amount"), QStringLiteral("1234567.89012345")}},
    };

    for (const bool oneAtATime : {false, true}) {
        SCOPED_TRACE(oneAtATime);
        TXMLImportBase reader;
        reader.OpenReadXMLFile(File());
        reader.OneRecordAtATime = oneAtATime;
        ASSERT_TRUE(reader.FileContainsTableData());
        ASSERT_EQ(reader.NextTable(), 1);
        EXPECT_EQ(reader.TableName, QStringLiteral("FieldTypeSample"));
        QList<TFields> read;
        if (oneAtATime) {
            EXPECT_EQ(reader.RecordCount, 0);
            while (!reader.IsEndOfTable()) {
                reader.ClearRecords();
                reader.ReadNextRecord();
                if (reader.RecordCount == 1)
                    read << fields(*reader.Records.front());
            }
        } else {
            EXPECT_EQ(reader.RecordCount, 3);
            for (const auto &record : reader.Records)
                read << fields(*record);
        }
        EXPECT_EQ(read, rows);
        ASSERT_EQ(reader.NextTable(), 1);
        EXPECT_EQ(reader.TableName, QStringLiteral("PdkZoneLayers"));
        EXPECT_EQ(reader.RecordCount, 0);
        // Record by record, the caller reads up to the table's end itself.
        if (oneAtATime) {
            reader.ReadNextRecord();
            EXPECT_TRUE(reader.IsEndOfTable());
            EXPECT_EQ(reader.RecordCount, 0);
        }
        EXPECT_EQ(reader.NextTable(), 0);
        EXPECT_EQ(reader.NextTable(), 0);
    }

    // A file without a tables element holds no table data.
    TextFiles::WriteAllLines(File(), {QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"),
                                      QStringLiteral("</root>")});
    TXMLImportBase empty;
    empty.OpenReadXMLFile(File());
    EXPECT_FALSE(empty.FileContainsTableData());
    EXPECT_EQ(empty.NextTable(), 0);
}

TEST_F(XMLBaseFile, OpeningFailsWithItsMessageAndTableExistsAsksTheDatabase)
{
    TXMLImportBase reader;
    EXPECT_EQ(TestSupport::MessageOf([&] { reader.OpenReadXMLFile(Dir() + QStringLiteral("/none.xml")); }),
              QStringLiteral("Unable to open the file named %1/none.xml\r\nPerhaps it is being used by another "
                             "application?")
                  .arg(Dir()));
    EXPECT_TRUE(reader.TableExists(QStringLiteral("Formulae"), QString()));
    EXPECT_TRUE(reader.TableExists(QStringLiteral("FieldTypeSample"), kWork));
    EXPECT_FALSE(reader.TableExists(QStringLiteral("NoSuchTable"), QString()));
    EXPECT_FALSE(reader.TableExists(QStringLiteral("FieldTypeSample"), QString()));

    Backup::TBackupExportXMLZIP backup;
    for (const char *name : {"SystemFlags", "systemflags", "SYSTEMFLAGS"})
        EXPECT_FALSE(backup.ExportField(QString::fromLatin1(name)));
    EXPECT_TRUE(backup.ExportField(QStringLiteral("SystemFlag")));
}

} // namespace
