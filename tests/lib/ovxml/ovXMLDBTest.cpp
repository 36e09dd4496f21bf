/*
 * Runs exports and imports of small databases and checks the rows, file bytes, log lines, progress
 * and errors they produce. The fixture opens two databases with the same tables and fills only the
 * source; Export goes from the source to a file, Import from a file into the target. Both collect
 * the log in a shared list that they clear first. Tests of unusual input write the file by hand,
 * with DatasetFile and Record supplying the frame. The last two tests stand outside the fixture:
 * one reads time stamps, the other repeats the round trip with the data layer's own classes.
 */
#include "lib/ovxml/ovXMLDB.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXML.h"
#include "tests/lib/ovxml/SAXRecorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace SysUtils;

namespace {

QString SandboxPath(const QString &name)
{
    return TestSupport::SandboxDir() + QStringLiteral("/tmp/") + name;
}

// A function that returns a value cannot use ASSERT, so a file that fails to open is reported as a
// failure and then read as empty.
QByteArray ReadBytes(const QString &fileName)
{
    QFile f(fileName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return f.readAll();
}

// Replaces old content. The file is closed when f goes out of scope, so the bytes are on disk
// before an import opens it. A failed ASSERT ends this function but not the calling test.
void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A database file with the fixture's tables, empty.
std::unique_ptr<TDatabase> MakeDatabase(const QString &name)
{
    const QString file = SandboxPath(name + QStringLiteral(".db"));
    // Without this the CREATE TABLE statements would meet the tables of an earlier run.
    QFile::remove(file);
    auto db = std::make_unique<TDatabase>(&Session());
    db->SetDatabaseName(name);
    db->Params().Add(QStringLiteral("PATH=") + file);
    db->Open();
    // The primary key matters: the test of a failing table relies on a second PdkID 1 being
    // refused.
    db->Execute(QStringLiteral("CREATE TABLE Paddocks (PdkID LONG PRIMARY KEY, PdkName TEXT(50), Area DOUBLE, "
                               "Sown DATETIME, Active YESNO, Notes MEMO)"));
    // The lower-case name shows that table order ignores case: the log expects crops, Empty,
    // Paddocks, while a plain byte comparison would put crops last.
    db->Execute(QStringLiteral("CREATE TABLE crops (CropID LONG, CropName TEXT(30))"));
    db->Execute(QStringLiteral("CREATE TABLE Empty (ID LONG)"));
    return db;
}

// Expects six values in the order of names, which is also the table's column order.
void AddPaddock(TDatabase &db, const QVariantList &values)
{
    TParams params;
    const char *names[] = {"PdkID", "PdkName", "Area", "Sown", "Active", "Notes"};
    const TFieldType types[] = {ftInteger, ftString, ftFloat, ftDateTime, ftBoolean, ftMemo};
    for (int i = 0; i < 6; ++i) {
        TParam &p = params.CreateParam(types[i], QString::fromLatin1(names[i]));
        // Tests for validity, not for null: an invalid QVariant leaves the parameter without a
        // value, whereas a variant holding a null QString is still passed to SetValue. Rows 3 and
        // 4 of the fixture use both forms.
        if (values.at(i).isValid())
            p.SetValue(values.at(i));
    }
    db.Execute(QStringLiteral("INSERT INTO Paddocks VALUES (:PdkID, :PdkName, :Area, :Sown, :Active, :Notes)"),
               &params);
}

// The fixture's rows: text with every escaped character, a three-line memo, dates with and without a time of
// day, a zero date and a row of NULLs.
void FillSource(TDatabase &db)
{
    const TDateTime sown = EncodeDate(2004, 1, 15);
    AddPaddock(db, {1, QStringLiteral("North & <East> \"Top\" 'Hill'"), 12.5, sown, true,
                    QStringLiteral("Line 1\r\nLine 2\r\nLine 3")});
    AddPaddock(db, {2, QString::fromUtf8("Bend \u00AD 4\u00B0 2m\u00B2"), 0.25, sown + EncodeTime(9, 5, 30, 0), false,
                    QStringLiteral("&lt; stays")});
    AddPaddock(db, {3, QString(), QVariant(), 0.0, QVariant(), QString()});
    // 999 milliseconds is the longest time of day that the export drops, so this row sits exactly
    // on the limit.
    AddPaddock(db, {4, QStringLiteral("Early"), QVariant(), sown + EncodeTime(0, 0, 0, 999), QVariant(), QVariant()});
    db.Execute(QStringLiteral("INSERT INTO crops VALUES (7, 'Wheat')"));
}

// Turns each row into one line with "|" between the values, so a whole table can be compared as a
// string list. NULL becomes the word NULL, which keeps it apart from an empty string.
QStringList Rows(TDatabase &db, const QString &sql)
{
    TQuery q;
    q.SetDatabaseName(db.DatabaseName());
    q.SetSQL(sql);
    q.Open();
    QStringList rows;
    for (; !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << (q.Field(i)->IsNull() ? QStringLiteral("NULL") : q.Field(i)->AsString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Tests derive from this to get a filled source and an empty target, both made anew for each test.
class XMLDatasetFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = MakeDatabase(QStringLiteral("XmlSource"));
        FillSource(*source);
        target = MakeDatabase(QStringLiteral("XmlTarget"));
        // This setting belongs to no object and would outlast a test that turns it on, so it is
        // set back both before and after each test.
        ovXMLDB::XMLSetContinueOnError(false);
    }
    void TearDown() override
    {
        ovXMLDB::XMLSetContinueOnError(false);
        source->Close();
        target->Close();
    }

    // With no table list the export takes all the tables of the source. An exception passes
    // through to the test, and log then still holds the lines written up to it.
    QString Export(const QString &name, TStringList *tables = nullptr, const TStringList *params = nullptr)
    {
        const QString file = SandboxPath(name);
        // Only log is cleared. progress grows over the life of the fixture, so a second export in
        // one test would add to the first one's entries.
        log.clear();
        ovXMLDB::DBtoXMLWithParams(
            source->DatabaseName(), file, params, tables, [this](const QString &t) { log << t; },
            [this](int percent, int absolute, int total) {
                progress << QStringLiteral("%1/%2/%3").arg(percent).arg(absolute).arg(total);
            },
            dbBorland, nullptr);
        return file;
    }

    // Returns the import's own result and lets its exceptions through, so tests can check either.
    // The log afterwards holds this import's lines alone, even when an export ran just before.
    bool Import(const QString &file, TStringList *tables = nullptr, TStringList *params = nullptr)
    {
        log.clear();
        return ovXMLDB::XMLtoDBWithParams(
            file, target->DatabaseName(), tables, [this](const QString &t) { log << t; }, nullptr, params, dbBorland,
            nullptr, nullptr);
    }

    std::unique_ptr<TDatabase> source;
    std::unique_ptr<TDatabase> target;
    QStringList log;
    QStringList progress;
};

} // namespace

TEST_F(XMLDatasetFile, ExportMatchesTheHandWrittenFileByteForByte)
{
    TStringList params;
    // The list has an ampersand to escape, an empty value and a repeated name; the comparison with
    // the stored file settles how each is written.
    params.Add(QStringLiteral("Source=Test & Co"));
    params.Add(QStringLiteral("Blank="));
    params.Add(QStringLiteral("Source=second"));
    const TDateTime before = Now();
    const QString file = Export(QStringLiteral("export.xml"), nullptr, &params);

    // The time stamp is the moment of the export; the rest is fixed.
    const TDateTime stamp = ovXMLDB::XMLGetFileTimeStamp(file);
    // The stamp is written to the whole second, so it can lie up to one second (1/86400 of a day)
    // before the start: an export begun at 09:05:00.700 is stamped 09:05:00.
    EXPECT_GE(stamp, before - 1.0 / 86400);
    EXPECT_LE(stamp, Now());
    QByteArray actual = ReadBytes(file);
    // Puts a fixed stamp in place of the real one, so that every other byte can be compared.
    actual.replace(ovXML::XMLDateTimeToStr(stamp).toLatin1(), "20040115T09:05:00");
    EXPECT_EQ(actual, ReadBytes(TestSupport::FixturePath(QStringLiteral("ovxml/export.xml"))));

    EXPECT_EQ(log,
              (QStringList{"DBtoXML - Begin - XmlSource to " + file, "Exported crops     (1 records)",
                           "Exported Empty     (0 records)", "Exported Paddocks     (4 records)", "DBtoXML - End"}));
    // Progress is reported before each table, with the number already done. The percentage is cut
    // off, not rounded: 2 of 3 gives 66. No 100 follows at the end.
    EXPECT_EQ(progress, (QStringList{"0/0/3", "33/1/3", "66/2/3"}));
}

TEST_F(XMLDatasetFile, ImportIntoAnEmptyCopyGivesTheSameRows)
{
    const QString file = Export(QStringLiteral("roundtrip.xml"));
    // The file has the table Empty but no records for it. This row must still disappear, which
    // shows that the import clears a table before filling it.
    target->Execute(QStringLiteral("INSERT INTO Empty VALUES (99)"));
    TStringList params;
    ASSERT_TRUE(Import(file, nullptr, &params));

    // The time stamp is stored as the first entry of the parameter block and is handed back with
    // the others.
    EXPECT_EQ(params.Names(0), QStringLiteral("TimeStamp"));
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT * FROM crops")),
              Rows(*source, QStringLiteral("SELECT * FROM crops")));
    EXPECT_TRUE(Rows(*target, QStringLiteral("SELECT * FROM Empty")).isEmpty());

    // The source's own rows are the starting point, so rows 1 and 2 must come back unchanged and
    // just the two that lose something are replaced.
    QStringList expected = Rows(*source, QStringLiteral("SELECT * FROM Paddocks ORDER BY PdkID"));
    // What the file cannot carry: the zero date and a time of day under one second come back as NULL and
    // midnight; NULL and empty text are the same.
    ASSERT_EQ(expected.size(), 4);
    expected[2] = QStringLiteral("3|NULL|NULL|NULL|NULL|NULL");
    expected[3] = QStringLiteral("4|Early|NULL|15/01/2004|NULL|NULL");
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT * FROM Paddocks ORDER BY PdkID")), expected);
    // Compared with the literal text, because the check above would also pass if source and target
    // had both stored the memo wrongly in the same way.
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT Notes FROM Paddocks WHERE PdkID = 1")).value(0),
              QStringLiteral("Line 1\r\nLine 2\r\nLine 3"));

    EXPECT_EQ(log, (QStringList{"XMLtoDB - Begin - " + file + " to XmlTarget", "Using TQuery",
                                "Imported crops     (1 records)", "Imported Empty     (0 records)",
                                "Imported Paddocks     (4 records)", "XMLtoDB - End"}));
}

TEST_F(XMLDatasetFile, ChosenTablesAndSortOrders)
{
    TStringList tables;
    // The name differs in case from the table's and must still select it. The order text has
    // blanks around it, which are trimmed.
    tables.AddObject(QStringLiteral("PADDOCKS"),
                     new TXMLSQLInfo(QStringLiteral(" x "), QStringLiteral(" PdkID DESC ")));
    tables.AddObject(QStringLiteral("crops"), new TXMLSQLInfo(QString(), QString()));
    const QString file = Export(QStringLiteral("chosen.xml"), &tables);
    const QByteArray bytes = ReadBytes(file);
    EXPECT_FALSE(bytes.contains("<Empty>"));
    // Descending order puts record 4 ahead of record 1 in the file.
    EXPECT_LT(bytes.indexOf("<PdkID>4</PdkID>"), bytes.indexOf("<PdkID>1</PdkID>"));
    EXPECT_TRUE(bytes.contains("  <crops>\r\n    <record>\r\n      <CropID>7</CropID>"));
    // The result starts with a blank, so it can be appended directly to a SELECT statement.
    EXPECT_EQ(TXMLSQLInfo(QString(), QStringLiteral(" A ")).GetOrderBy(), QStringLiteral(" ORDER BY A"));
    // Two tables were chosen, yet the total is still 3: the figures are those of an export of the
    // whole database.
    EXPECT_EQ(progress, (QStringList{"0/0/3", "33/1/3", "66/2/3"}));
    // The test created these objects with new and deletes them itself, after the last use of the
    // list.
    for (int i = 0; i < tables.Count(); ++i)
        delete tables.ObjectAs<TXMLSQLInfo>(i);
}

TEST_F(XMLDatasetFile, ExportFailureLogsAndKeepsWhatWasWritten)
{
    const QString file = SandboxPath(QStringLiteral("failed.xml"));
    log.clear();
    // The callback can change each table's SQL before it runs. It breaks the statement for Empty
    // alone, which comes second, so one table is already written when the export fails.
    EXPECT_THROW(ovXMLDB::DBtoXML(
                     source->DatabaseName(), file, nullptr, [this](const QString &t) { log << t; }, nullptr, dbBorland,
                     [](QString &sql, TDataSet &, const QString &table) {
                         if (table == QLatin1String("Empty"))
                             sql += QStringLiteral(" WHERE NoSuchColumn = 1");
                     }),
                 Exception);
    // The four lines are Begin, the exported crops, the failure and End. The count is asserted
    // because the checks below index into the list.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("Export Failed - "))) << log[2].toStdString();
    EXPECT_TRUE(log[2].endsWith(QStringLiteral(" -- SELECT * FROM [Empty] WHERE NoSuchColumn = 1")));
    EXPECT_EQ(log[3], QStringLiteral("DBtoXML - End"));
    // The file stops after the last complete table: it has no opening tag for Empty and no closing
    // tags for the document.
    EXPECT_TRUE(ReadBytes(file).endsWith("  </crops>\r\n"));

    log.clear();
    // When the database itself cannot be found no statement has run, so the log has no failure
    // line, but End still follows Begin.
    EXPECT_THROW(ovXMLDB::DBtoXML(
                     QStringLiteral("Nowhere"), file, nullptr, [this](const QString &t) { log << t; }, nullptr,
                     dbBorland, nullptr),
                 Exception);
    EXPECT_EQ(log, (QStringList{"DBtoXML - Begin - Nowhere to " + file, "DBtoXML - End"}));
}

namespace {
// A file as the export writes it, with the given Paddocks records.
QByteArray DatasetFile(const QByteArray &records, const QByteArray &extraTables = QByteArray())
{
    // extraTables come before Paddocks and are therefore imported first, which the test of a
    // failing table depends on.
    return "<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n    <TimeStamp>20040115T09:05:00</TimeStamp>\r\n"
           "  </parameters>\r\n<tables>\r\n" +
           extraTables + "  <Paddocks>\r\n" + records + "  </Paddocks>\r\n</tables>\r\n</root>\r\n";
}
// Expects complete field lines with their own indent and CR LF. An empty argument gives a record
// without fields.
QByteArray Record(const QByteArray &fields)
{
    return "    <record>\r\n" + fields + "    </record>\r\n";
}
} // namespace

TEST_F(XMLDatasetFile, ImportReadsValuesLeniently)
{
    const QString file = SandboxPath(QStringLiteral("lenient.xml"));
    // Covers a field the table lacks, dates with a month name and with dots, text that is no date,
    // a key that is no number, and a record with no fields at all.
    WriteBytes(file,
               DatasetFile(Record("      <PdkID>1</PdkID>\r\n      <Area>1.5</Area>\r\n"
                                  "      <Sown>15-mar-2004</Sown>\r\n      <NotAField>x</NotAField>\r\n") +
                           Record("      <PdkID>2</PdkID>\r\n      <Sown>15.03.2004 10:11:12</Sown>\r\n") +
                           Record("      <PdkID>3</PdkID>\r\n      <Sown>no date at all</Sown>\r\n") +
                           Record("      <PdkID>abc</PdkID>\r\n      <PdkName>&amp;lt;&#176;&deg;</PdkName>\r\n") +
                           Record("")));
    // A decimal comma in the settings must not affect the file, where 1.5 is always written with a
    // point.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    const bool ok = Import(file);
    // Restored before the result is asserted, so a failed import cannot leave the comma behind for
    // later tests, and before Rows formats numbers as text.
    TestSupport::PinFormatSettings();
    ASSERT_TRUE(ok);
    // Five records give four rows: the empty one adds none. "abc" leaves the key NULL, which sorts
    // first, and "&amp;lt;" is decoded once to "&lt;".
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT PdkID, PdkName, Area, Sown FROM Paddocks ORDER BY PdkID")),
              (QStringList{QString::fromUtf8("NULL|&lt;°°|NULL|NULL"), "1|NULL|1.5|15/03/2004",
                           "2|NULL|NULL|15/03/2004 10:11:12 AM", "3|NULL|NULL|NULL"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Unreadable date or time \"no date at all\" in Paddocks.Sown left empty")))
        << log.join(QLatin1Char('\n')).toStdString();
}

TEST_F(XMLDatasetFile, FailedTableIsRolledBackWholeUnlessContinuing)
{
    // This row was there before the import. Finding it afterwards proves that the rollback also
    // undoes the clearing of the table.
    AddPaddock(*target, {50, QStringLiteral("Kept"), QVariant(), QVariant(), QVariant(), QVariant()});
    const QString file = SandboxPath(QStringLiteral("duplicate.xml"));
    // The second record repeats key 1 and fails, with a good record still to come after it. crops
    // is complete by then.
    WriteBytes(file, DatasetFile(Record("      <PdkID>1</PdkID>\r\n") + Record("      <PdkID>1</PdkID>\r\n") +
                                     Record("      <PdkID>2</PdkID>\r\n"),
                                 "  <crops>\r\n" + Record("      <CropID>8</CropID>\r\n") + "  </crops>\r\n"));
    // Caught by hand and not with EXPECT_THROW, because the message has to name the record and the
    // table.
    try {
        Import(file);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error adding record 2 to Paddocks - ")))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Fatal Error: Error adding record 2 to Paddocks - ")));
    // The failed row's statement follows its error, for the log reader.
    ASSERT_GE(log.size(), 3);
    // Counted from the end: the error is third from last, the statement second from last and the
    // fatal error last.
    EXPECT_TRUE(log[log.size() - 3].startsWith(QStringLiteral("Error adding record 2 to Paddocks - ")));
    EXPECT_TRUE(log[log.size() - 2].startsWith(QStringLiteral("INSERT INTO Paddocks ([PdkID],[PdkName],")))
        << log[log.size() - 2].toStdString();
    // Each table is its own transaction: Paddocks is back to its old row, while crops, finished
    // earlier, keeps its new one.
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT PdkID, PdkName FROM Paddocks")), QStringList{"50|Kept"});
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT * FROM crops")), QStringList{"8|NULL"});

    // When continuing, only the failing record is left out. The second key 1 is skipped, record 3
    // still goes in, and the old row 50 is gone because the table was cleared. The log counts the
    // 2 records that were stored.
    ovXMLDB::XMLSetContinueOnError(true);
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT PdkID FROM Paddocks ORDER BY PdkID")), (QStringList{"1", "2"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Imported Paddocks     (2 records)")));
}

TEST_F(XMLDatasetFile, TableNamesFromTheFileMustBeTablesOfTheDatabase)
{
    const QString file = SandboxPath(QStringLiteral("foreign.xml"));
    // The first name contains a closing bracket and a second statement, so putting it into SQL as
    // a quoted table name would drop crops. The second is merely a table that the database doesn't
    // have.
    const QByteArray hostile = "  <Nope] ; DROP TABLE [crops>\r\n" + Record("      <A>1</A>\r\n") +
                               "  </Nope] ; DROP TABLE [crops>\r\n  <Unknown>\r\n" + Record("      <A>1</A>\r\n") +
                               "  </Unknown>\r\n";
    WriteBytes(file, DatasetFile(Record("      <PdkID>5</PdkID>\r\n"), hostile));
    target->Execute(QStringLiteral("INSERT INTO crops VALUES (1, 'Oats')"));
    // Without a table list, names the database doesn't know are passed over and the import still
    // succeeds.
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT * FROM crops")), QStringList{"1|Oats"});
    EXPECT_EQ(Rows(*target, QStringLiteral("SELECT PdkID FROM Paddocks")), QStringList{"5"});

    // A table asked for by name is different: if the database lacks it, the import fails instead
    // of skipping it.
    TStringList tables;
    tables.Add(QStringLiteral("Unknown"));
    EXPECT_THROW(Import(file, &tables), EDatabaseError);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Fatal Error: ")));
}

TEST_F(XMLDatasetFile, ParameterBlockWithoutTables)
{
    const QString file = SandboxPath(QStringLiteral("params.xml"));
    WriteBytes(file, "<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n    <Client>A &amp; B</Client>\r\n"
                     "    <Blank></Blank>\r\n  </parameters>\r\n</root>\r\n");
    TStringList params;
    // The list passed in is replaced, not added to, so this entry must be gone afterwards.
    params.Add(QStringLiteral("stale=1"));
    EXPECT_TRUE(Import(file, nullptr, &params));
    // "&amp;" comes back as a plain "&", and a parameter without a value is kept as "Blank=" and
    // not dropped.
    EXPECT_EQ(params.Text(), QStringLiteral("Client=A & B\r\nBlank=\r\n"));
    // A file with parameters alone counts as a success, but its log has no End line, since the
    // import returns before any table.
    EXPECT_EQ(log, (QStringList{"XMLtoDB - Begin - " + file + " to XmlTarget", "Using TQuery"}));
}

TEST(XMLGetFileTimeStamp, NeedsBothTagsOnOneLine)
{
    // A null error means that the stamp must be read; otherwise error is the exact message
    // expected.
    struct Case {
        const char *content;
        const char *error;
    };
    // Other text on the line does no harm, but the tags must match in case and stand on the same
    // line. A value in another date form is found and then refused, with a message that quotes it.
    const Case cases[] = {
        {"<root>\r\n<TimeStamp>20040115T09:05:00</TimeStamp>\r\n", nullptr},
        {"<x><TimeStamp>20040115T09:05:00</TimeStamp></x>", nullptr},
        {"<root>\r\n<TimeStamp>20040115T09:05:00\r\n</TimeStamp>\r\n", "No, or incorrect timestamp"},
        {"<root>\r\n<timestamp>20040115T09:05:00</timestamp>\r\n", "No, or incorrect timestamp"},
        {"<TimeStamp>2004-01-15</TimeStamp>", "\"2004-01-15\" is not a valid XML date/time"},
    };
    const QString file = SandboxPath(QStringLiteral("stamp.xml"));
    for (const Case &c : cases) {
        WriteBytes(file, c.content);
        if (!c.error) {
            EXPECT_DOUBLE_EQ(ovXMLDB::XMLGetFileTimeStamp(file), EncodeDate(2004, 1, 15) + EncodeTime(9, 5, 0, 0));
            continue;
        }
        EXPECT_EQ(TestSupport::MessageOf([&] { ovXMLDB::XMLGetFileTimeStamp(file); }), QString::fromLatin1(c.error)) << c.content;
    }
}

TEST(XMLDatasetFileOv, TheDataLayersClassesExportAndImportToo)
{
    // Comes first because the databases below are created on the session that ovData provides.
    ovData::Initialise();
    auto open = [](const QString &name) {
        const QString file = SandboxPath(name + QStringLiteral(".db"));
        QFile::remove(file);
        auto db = std::make_unique<TovDatabase>(ovData::ovSession());
        db->SetDatabaseName(name);
        db->Params().Add(QStringLiteral("PATH=") + file);
        db->Open();
        db->Execute(QStringLiteral("CREATE TABLE Mobs (MobID LONG, MobName TEXT(20))"));
        return db;
    };
    auto from = open(QStringLiteral("OvSource"));
    auto to = open(QStringLiteral("OvTarget"));
    from->Execute(QStringLiteral("INSERT INTO Mobs VALUES (1, 'Ewes')"));
    // Switched on so that the last check can show the import switching it off on the target. It
    // stays off after the import has finished.
    to->SetFilterIDActive(true);

    const QString file = SandboxPath(QStringLiteral("ov.xml"));
    QStringList log;
    const TOnLogEvent onLog = [&log](const QString &t) { log << t; };
    // dbOlvenmar makes the import work through TovQuery, as the log line confirms, where the other
    // tests get TQuery with dbBorland.
    ASSERT_TRUE(ovXMLDB::DBtoXML(QStringLiteral("OvSource"), file, nullptr, onLog, nullptr, dbOlvenmar, nullptr));
    ASSERT_TRUE(
        ovXMLDB::XMLtoDB(file, QStringLiteral("OvTarget"), nullptr, onLog, nullptr, dbOlvenmar, nullptr, nullptr));
    EXPECT_TRUE(log.contains(QStringLiteral("Using TovQuery")));
    EXPECT_EQ(Rows(*to, QStringLiteral("SELECT * FROM Mobs")), QStringList{"1|Ewes"});
    EXPECT_FALSE(to->FilterIDActive());
}
