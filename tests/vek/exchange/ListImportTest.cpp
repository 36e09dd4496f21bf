// The list importer: its log line by line, the generic path's matching, the writers' per-table rules, the ID
// pairs, look-ups of hostile names, dates under either date order, and a fault half-way through a file.

#include "tests/support/HostileNames.h"
#include "tests/support/KilledWriter.h"
#include "tests/vek/exchange/ListExchangeFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/base/Progress.h"
#include "vek/clients/MultiClient.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace {

using TR = QList<std::pair<QString, QString>>;

// The bytes are decoded as UTF-8, so names such as "Glen Ørd" reach the SQL and the import file
// unharmed whatever the system's own code page is.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// The cases share the fixture's client database, log and file writer. What is added here is one
// reader for dates, which would be awkward to compare as text.
class ListImportTest : public TListExchange {
protected:
    // Floor drops the time of day, so the result can be compared with a whole day such as
    // EncodeDate(2026, 11, 3). An item without a row gives -1, which no date used in these tests
    // equals, so a missing row fails the comparison instead of throwing.
    static double StoredDate(const QString &Item)
    {
        const auto q = dbUtil::OpenBoundQuery(S("SELECT TheDate FROM LS_HarvestTypes WHERE Item = :I"), {{S("I"), Item}});
        return q->IsEmpty() ? -1 : std::floor(q->Field(0)->AsDateTime());
    }
};

// Three kinds of trouble meet in one run: a post the database refuses, a crop name that cannot be
// resolved, and a table that is in the catalogue but cannot be imported. The run has to carry on
// after each of them, so the order of the log lines matters as much as their text.
TEST_F(ListImportTest, TheLogOfARunWithAnErrorAnInvalidKeyAndATableWithoutWriter)
{
    // The unit shares its URI with the file's first record, so that record becomes an update.
    // Barley is left out of the crops on purpose: its look-up yields 0, and that is the CropId in
    // the invalid-key line.
    Exec(S("INSERT INTO Units (UnitID, Unit, LongUnit, URI) VALUES (1, 'kg', 'Kilograms', 'u1')"));
    Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (1, 'Wheat', 'c1')"));
    // A unit the database refuses, so that its post fails alone.
    RawSQL(ClientFile(), S("CREATE TRIGGER RefuseUnit BEFORE INSERT ON Units WHEN NEW.LongUnit = 'Refused' "
                           "BEGIN SELECT RAISE(ABORT, 'unit refused'); END"));
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, which is why
    // Tonnes, posted before the refused unit, is still there at the end. Kilograms differs from
    // the stored row in its Scale alone, and that is enough for a "Record Updated" line.
    const QString file = WriteFile({
        {S("Units"),
         {TR{{S("UnitID"), S("1")}, {S("Unit"), S("kg")}, {S("LongUnit"), S("Kilograms")}, {S("URI"), S("u1")},
             {S("Scale"), S("1000")}},
          TR{{S("UnitID"), S("5")}, {S("Unit"), S("t")}, {S("LongUnit"), S("Tonnes")}, {S("URI"), S("u5")}},
          TR{{S("UnitID"), S("6")}, {S("LongUnit"), S("Refused")}, {S("URI"), S("u6")}}}},
        {S("NotInTheCatalogue"), {TR{{S("Name"), S("x")}, {S("URI"), S("n1")}}}},
        {S("CropVarieties"),
         {TR{{S("CropName"), S("Barley")}, {S("VarietyID"), S("3")}, {S("Variety"), S("Hindmarsh")}, {S("URI"), S("v3")}}}},
        {S("SprayNozzles"), {TR{{S("Nozzle"), S("x")}, {S("URI"), S("m1")}}}},
    });
    TProgress progress;
    // The positions fit the element's number times 100 divided by the catalogue's size, cut to a
    // whole number: 2 * 100 / 3 = 66 and 4 * 100 / 3 = 133. The element missing from the catalogue
    // is counted too, although it leaves no line in the log.
    QList<int> positions;
    QObject::connect(&progress, &TProgress::progressChanged, [&](int Position, int) { positions << Position; });
    // The run finds the progress object through the shared transfer record, not through a
    // parameter of Import. It is a pointer to a local, so the object has to live until the run is
    // over.
    ListImport::Transfer().Progress = &progress;
    Import(file, {Entry(S("Units"), S("LongUnit"), S("UnitID")), Entry(S("CropVarieties"), QString(), S("VarietyID")),
                  Entry(S("SprayNozzles"))});
    // The engine's message carries its statement on a line of its own.
    QStringList log = LogLines();
    // Exactly one statement line may mention the refused unit. It is checked by pattern and then
    // removed, so that the full comparison below does not depend on how the INSERT is worded.
    EXPECT_EQ(log.filter(QRegularExpression(S("^Statement: INSERT INTO .*Refused"))).size(), 1) << log.join(u'\n').toStdString();
    log.removeIf([](const QString &Line) { return Line.startsWith(S("Statement: ")); });
    // The whole log is compared, blank lines included. The refused unit is not counted, so Units
    // reports one row inserted although two were tried. A table that brings in nothing but has
    // something to report still gets its heading and both totals.
    EXPECT_EQ(log,
              QStringList({S("Import Log for ") + MultiClient::GetCurrentClientName(),
                           S("Date Imported : ") + Today(),
                           QString(),
                           S("Table : Units"),
                           S("Record Updated : LongUnit = Kilograms"),
                           S("Record Inserted : LongUnit = Tonnes"),
                           S("Error : Writing to table : Units"),
                           S("Error Message : unit refused"),
                           QString(),
                           S("  Total number of rows inserted in the Units table : 1"),
                           S("  Total number of rows updated in the Units table : 1"),
                           QString(),
                           S("Table : CropVarieties"),
                           S("Invalid Key Value(s) : CropId = 0, Variety = Hindmarsh, OldID = 3, uri = v3"),
                           QString(),
                           S("  Total number of rows inserted in the CropVarieties table : 0"),
                           S("  Total number of rows updated in the CropVarieties table : 0"),
                           QString(),
                           S("Table : SprayNozzles"),
                           S("Records could not be imported"),
                           QString(),
                           S("  Total number of rows inserted in the SprayNozzles table : 0"),
                           S("  Total number of rows updated in the SprayNozzles table : 0"),
                           QString(),
                           S("******** End of Import Log ********"),
                           QString(),
                           QString()}));
    // The existing unit takes the file's scale, keeps its key; the new one gets a new key; the refused one is not there.
    EXPECT_EQ(QueryRows(S("SELECT UnitID, Unit, LongUnit, Scale, URI FROM Units ORDER BY UnitID")),
              QStringList({S("1|kg|Kilograms|1000|u1"), S("7000|t|Tonnes|-|u5")}));
    // Four table elements against three catalogue entries: 33, 66, 100 and past it (the start sets 0 twice).
    EXPECT_EQ(positions, QList<int>({0, 0, 33, 66, 100, 133}));
}

// A table's heading and totals are written only when the table has something to report. The second
// and third runs check this with a file whose row is already stored.
TEST_F(ListImportTest, ARunThatLogsNothingAndTheLogContinuedOrStartedAfresh)
{
    const QString file =
        WriteFile({{S("Units"), {TR{{S("UnitID"), S("5")}, {S("LongUnit"), S("Tonnes")}, {S("URI"), S("u5")}}}}});
    // These six lines are the whole log of a run without news: the heading, the closing line and
    // the blank lines around them, with no section for Units.
    const QStringList quiet{S("Import Log for ") + MultiClient::GetCurrentClientName(),
                            S("Date Imported : ") + Today(),
                            QString(),
                            S("******** End of Import Log ********"),
                            QString(),
                            QString()};
    // The first run inserts the row and says so; the same file again finds it unchanged and says nothing.
    Import(file, {Entry(S("Units"), S("LongUnit"), S("UnitID"))});
    QStringList first = quiet;
    // Each insertion pushes the rest down. The new blank line goes in at 2, the section fills 3 to
    // 7, and the blank line that stood at 2 ends up at 8, just before the closing line.
    first.insert(2, QString());
    first.insert(3, S("Table : Units"));
    first.insert(4, S("Record Inserted : LongUnit = Tonnes"));
    first.insert(5, QString());
    first.insert(6, S("  Total number of rows inserted in the Units table : 1"));
    first.insert(7, S("  Total number of rows updated in the Units table : 0"));
    EXPECT_EQ(LogLines(), first);
    ListImport::Transfer().FileName = file;
    // The third argument decides what becomes of the existing log. With false the new run is
    // appended, so the result is the first log followed by the quiet one; with true, as in the
    // next call, the earlier text is gone.
    ListImport::ImportXMLListsWithLog(true, true, false);
    EXPECT_EQ(LogLines(), first + quiet);
    ListImport::ImportXMLListsWithLog(true, true, true);
    EXPECT_EQ(LogLines(), quiet);
    // Three runs of the same file leave one row, because the later runs find it by its URI instead
    // of inserting it again.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM Units")), S("1"));
}

// The URI is tried first and the name second, and in either case the row keeps the key it has
// here; the file's 99 and 98 are not stored.
TEST_F(ListImportTest, TheGenericPathMatchesByURIThenByNameAndKeepsItsKey)
{
    Exec(S("INSERT INTO Units (UnitID, Unit, LongUnit, URI) VALUES (1, 'kg', 'Kilograms', 'u1')"));
    Exec(S("INSERT INTO Units (UnitID, Unit, LongUnit, URI) VALUES (2, 'mL', 'Millilitres', 'u2')"));
    Exec(S("INSERT INTO LS_HarvestTypes (HarvestID, Item, Price, URI) VALUES (1, 'Wool', 5, 'h1')"));
    // The first record also carries a column the table does not have, which must be ignored and
    // not fail the row. The second differs from its row in case and has blanks around its unit, so
    // the name has to match regardless of case and the unit has to be stored trimmed.
    const QString file = WriteFile({
        {S("Units"),
         {// URI of row 1, name of row 2: row 1 takes the name.
          TR{{S("UnitID"), S("99")}, {S("LongUnit"), S("Litres")}, {S("URI"), S("u1")}, {S("NoSuchColumn"), S("x")}},
          // Found by name, another URI: the row takes it.
          TR{{S("UnitID"), S("98")}, {S("LongUnit"), S("millilitres")}, {S("Unit"), S(" mL ")}, {S("URI"), S("u2b")}},
          // Without a URI or without a name: passed over.
          TR{{S("LongUnit"), S("Grams")}},
          TR{{S("Unit"), S("g")}, {S("URI"), S("u9")}}}},
        {S("LS_HarvestTypes"), {TR{{S("Item"), S("Milk")}, {S("URI"), S("h2")}}}},
    });
    // Updates only: the livestock list (its flag shares the run's mask) gets no new row.
    Import(file, {Entry(S("Units"), S("LongUnit"), S("UnitID")), Entry(S("LS_HarvestTypes"), S("Item"), S("HarvestID"), true)},
           false, true);
    // Row 1 still has kg because its record carries no Unit: a column absent from the file is left
    // as it was, not cleared.
    EXPECT_EQ(QueryRows(S("SELECT UnitID, Unit, LongUnit, URI FROM Units ORDER BY UnitID")),
              QStringList({S("1|kg|Litres|u1"), S("2|mL|millilitres|u2b")}));
    // Milk matches no row by URI or by name, so it could only be an insert, and this run does not
    // allow inserts.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM LS_HarvestTypes")), S("1"));
    // Both rows changed, each named in the log; nothing was inserted.
    EXPECT_EQ(LogLines().filter(S("Record ")),
              QStringList({S("Record Updated : LongUnit = Litres"), S("Record Updated : LongUnit = millilitres")}));
}

// A farm's number in the file means nothing here. Importing the farms records which key each
// number became, and the paddocks are then translated through those pairs: 40 becomes 5, and 2183
// becomes whatever key the new farm was given.
TEST_F(ListImportTest, PaddocksComeInUnderTheirFarmsKeyHere)
{
    // This database's farm 5 is the file's farm 40; the file's farm 2183 is new here. Both farms have a "North".
    Exec(S("INSERT INTO Farms (FarmID, Farm, URI) VALUES (5, 'Home Block', 'f40')"));
    // This paddock's URI differs from the file's p3, so it can be found only by its name within
    // the translated farm. A match by name alone could hit it with the other farm's "North" as
    // well.
    Exec(S("INSERT INTO PdkStats (PdkID, FarmID, Pdk, URI) VALUES (50, 5, 'North', 'p-home-north')"));
    const QString file = WriteFile({
        {S("Farms"),
         {TR{{S("FarmID"), S("2183")}, {S("Farm"), S("Glen Ørd")}, {S("URI"), S("f2183")}},
          TR{{S("FarmID"), S("40")}, {S("Farm"), S("Home Block")}, {S("URI"), S("f40")}}}},
        {S("PdkStats"),
         {TR{{S("PdkID"), S("1")}, {S("FarmID"), S("2183")}, {S("Pdk"), S("North")}, {S("URI"), S("p1")}},
          TR{{S("PdkID"), S("2")}, {S("FarmID"), S("2183")}, {S("Pdk"), S("Creek")}, {S("URI"), S("p2")}},
          // The farm here already has it: updated in place, under its farm.
          TR{{S("PdkID"), S("3")}, {S("FarmID"), S("40")}, {S("Pdk"), S("North")}, {S("URI"), S("p3")}},
          // A farm the file does not carry keeps the file's number.
          TR{{S("PdkID"), S("4")}, {S("FarmID"), S("77")}, {S("Pdk"), S("Stray")}, {S("URI"), S("p4")}}}},
    });
    // Farms come before PdkStats in both the file and the catalogue, so the farm pairs exist by
    // the time the paddocks need them.
    Import(file, {Entry(S("Farms"), S("Farm"), S("FarmID")), Entry(S("PdkStats"), S("Pdk"), S("PdkID"))});
    // The new farm's key is read back by its URI, as the comparison further down needs the actual
    // number.
    const QString glen = Scalar(S("SELECT FarmID FROM Farms WHERE URI = 'f2183'"));
    // If the new key happened to be 2183, a paddock with an untranslated farm number would look
    // right. The test stops here in that case, as the rest would prove nothing.
    ASSERT_NE(glen, S("2183"));
    EXPECT_EQ(Scalar(S("SELECT Farm FROM Farms WHERE URI = 'f2183'")), S("Glen Ørd"));
    // Sorting by FarmID puts the new farm's paddocks last, which holds as long as its key is above
    // the stray 77. Within that farm Creek comes before North by name.
    EXPECT_EQ(QueryRows(S("SELECT Pdk, FarmID, URI FROM PdkStats ORDER BY FarmID, Pdk")),
              QStringList({S("North|5|p3"), S("Stray|77|p4"), S("Creek|") + glen + S("|p2"), S("North|") + glen + S("|p1")}))
        << "the farm of the file's 40 is 5 here; the new farm is " << glen.toStdString();
}

TEST_F(ListImportTest, TheFileIsReadInTheEncodingItDeclaresOrItsByteOrderMarkSays)
{
    // Windows-1252 can hold the first text but not the second, so the second is used in the UTF-8
    // cases and "Zoë" stands in for it in the others.
    const QString eclat = S("Éclat"), far = S("Łódź Ω Nguyễn 北");
    // The markers are plain ASCII, so the written file can serve as a template and be encoded anew
    // for each case.
    const QString file = WriteFile({{S("Units"), {TR{{S("UnitID"), S("1")}, {S("LongUnit"), S("#1")}, {S("Unit"), S("a1")}, {S("URI"), S("e1")}},
                                                   TR{{S("UnitID"), S("2")}, {S("LongUnit"), S("#2")}, {S("Unit"), S("a2")}, {S("URI"), S("e2")}}}}});
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = Win1252::Decode(in.readAll());
    in.close();
    // Works on a copy of the template, so the cases do not affect each other. An empty encoding
    // leaves the XML declaration as it was written, without an encoding attribute.
    const auto declared = [&](const QString &Encoding, const QString &First, const QString &Second) {
        QString t = text;
        t.replace(S("#1"), First).replace(S("#2"), Second);
        // The replacement depends on the exact text of the declaration in the written file. Were
        // that text to change, the encoding would silently not be added and the case would test
        // something else.
        if (!Encoding.isEmpty())
            t.replace(S("<?xml version=\"1.0\"?>"), S("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(Encoding));
        return t;
    };
    // The byte-order mark stands in a file without a declared encoding, so the mark alone has to
    // decide. With neither, the file is read as Windows-1252. A wrong choice shows at once: "É" is
    // C3 89 in UTF-8, and reading those bytes as Windows-1252 gives "Ã‰clat".
    const struct {
        const char *Name;
        QByteArray Bytes;
        QString First, Second;
    } cases[] = {
        {"declared UTF-8", declared(S("UTF-8"), eclat, far).toUtf8(), eclat, far},
        {"declared utf-8 in single quotes", declared(S("utf-8"), eclat, far).replace(u'"', u'\'').toUtf8(), eclat, far},
        {"a byte-order mark", "\xEF\xBB\xBF" + declared(QString(), eclat, far).toUtf8(), eclat, far},
        {"declared windows-1252", Win1252::Encode(declared(S("windows-1252"), eclat, S("Zoë"))), eclat, S("Zoë")},
        {"none declared", Win1252::Encode(declared(QString(), eclat, S("Zoë"))), eclat, S("Zoë")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share their URIs and some of their texts. Without emptying the table, a row
        // left by the case before could hide a file that was not read at all.
        Exec(S("DELETE FROM Units"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.Bytes);
        out.close();
        Import(file, {Entry(S("Units"), S("LongUnit"), S("UnitID"))});
        // Sorting by URI keeps the file's order; sorting by the texts themselves would depend on
        // how accented letters collate.
        EXPECT_EQ(QueryRows(S("SELECT LongUnit FROM Units ORDER BY URI")), (QStringList{c.First, c.Second}));
    }
    // An encoding the program does not read is refused, not guessed.
    QFile out(file);
    // The bytes are valid UTF-8 and only the declaration names something else, so it is the
    // declaration that must cause the refusal.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(declared(S("Shift_JIS"), eclat, far).toUtf8());
    out.close();
    Exec(S("DELETE FROM Units"));
    // The refusal has to reach the caller as an exception. As the table was emptied just before,
    // the count of 0 then shows that no row was written.
    EXPECT_THROW(Import(file, {Entry(S("Units"), S("LongUnit"), S("UnitID"))}), Exception);
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM Units")), S("0"));
}

// A before-post event that raises the silent abort turns its row down: the row is not written, nothing is logged,
// and the run goes on with the next row, on the generic path, through a writer and for a perennial crop (whose
// new row is posted twice). The event sees the row being written and the file's record.
TEST_F(ListImportTest, ABeforePostEventThatAbortsTurnsItsRowDownWithoutAWord)
{
    // These rows let the crop, variety and paddock names in the perennial records find their IDs.
    Exec(S("INSERT INTO Farms (FarmID, Farm) VALUES (1, 'Home')"));
    Exec(S("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (3, 1, 'Block A')"));
    Exec(S("INSERT INTO CropNames (CropID, CropName) VALUES (4, 'Grapes')"));
    Exec(S("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (12, 4, 'Shiraz')"));
    // Both perennial records name the same crop, variety and paddock. The merge job number is what
    // keeps them two separate rows.
    const auto perennial = [](const char *Old, const char *Merge, const char *URI) {
        return TR{{S("cropname"), S("Grapes")}, {S("variety"), S("Shiraz")}, {S("pdk"), S("Block A")},
                  {S("mergejobno"), S(Merge)}, {S("autorecid"), S(Old)}, {S("URI"), S(URI)}};
    };
    const QString file = WriteFile({
        {S("Units"),
         {TR{{S("UnitID"), S("5")}, {S("LongUnit"), S("Tonnes")}, {S("Unit"), S("no")}, {S("URI"), S("u5")}},
          TR{{S("UnitID"), S("6")}, {S("LongUnit"), S("Grams")}, {S("Unit"), S("g")}, {S("URI"), S("u6")}}}},
        {S("Consumables"),
         {TR{{S("ConID"), S("8")}, {S("Consumable"), S("Urea")}, {S("URI"), S("c8")}, {S("Comment"), S("no")}},
          TR{{S("ConID"), S("9")}, {S("Consumable"), S("Potash")}, {S("URI"), S("c9")}}}},
        {S("PerennialCrops"), {perennial("77", "1", "p77"), perennial("78", "2", "p78")}},
    });
    QStringList seen;
    int refused = 0;
    // A row is noted before it is judged, so refused rows appear in the trace too. Perennial rows
    // are noted by merge job number, the others by URI.
    const TListImportPostEvent refuse = [&seen, &refused](XMLListImport &I, TDataSet &Row) {
        const TField *key = Row.FindField(I.TableName == S("PerennialCrops") ? S("MergeJobNo") : S("URI"));
        seen << I.TableName + S(":") + key->AsString();
        // The element is written as "Unit" in the file and asked for as "UNIT", so the look-up
        // must not depend on case. These values come from the file's record, whereas the key above
        // comes from the row about to be posted.
        if (I.ElementValue(S("UNIT")) == S("no") || I.ElementValue(S("comment")) == S("no") ||
            I.ElementValue(S("autorecid")) == S("77")) {
            // The odd refusals cancel the row here: Tonnes is the first and perennial 77 the
            // third. Urea, the second, is left in edit state, so the importer has to cancel it
            // before it goes on to Potash.
            if (++refused % 2)
                Row.Cancel(); // the event may cancel the row itself or leave that to the importer
            throw EAbort();
        }
    };
    Import(file, {Entry(S("Units"), S("LongUnit"), S("UnitID")), Entry(S("Consumables")), Entry(S("PerennialCrops"))},
           true, true, refuse);
    // Perennial 78 appears twice because its new row is posted twice. Perennial 77 appears once,
    // as its first post is refused and a second must not follow.
    EXPECT_EQ(seen, QStringList({S("Units:u5"), S("Units:u6"), S("Consumables:c8"), S("Consumables:c9"),
                                 S("PerennialCrops:1"), S("PerennialCrops:2"), S("PerennialCrops:2")}));
    EXPECT_EQ(QueryRows(S("SELECT LongUnit FROM Units")), QStringList{S("Grams")});
    EXPECT_EQ(QueryRows(S("SELECT Consumable FROM Consumables")), QStringList{S("Potash")});
    EXPECT_EQ(QueryRows(S("SELECT MergeJobNo, URI FROM PerennialCrops")), QStringList{S("2|p78")});
    // The log names the rows written and says nothing of those turned down.
    const QStringList written = LogLines().filter(S("Record "));
    // One line each for Grams, Potash and perennial 78. Its second post must not add a line of its
    // own.
    EXPECT_EQ(written.size(), 3) << LogLines().join(u'\n').toStdString();
    EXPECT_TRUE(written.filter(S("Tonnes")).isEmpty() && written.filter(S("Urea")).isEmpty() &&
                written.filter(S("p77")).isEmpty())
        << written.join(u'\n').toStdString();
    // A silent abort has to be told apart from a failed post, which would log "Error : Writing to
    // table".
    EXPECT_TRUE(LogLines().filter(S("Error")).isEmpty());
}

// The importer is used directly here, without a file, to test its look-up and its ID pairs on
// their own.
TEST_F(ListImportTest, LookUpsBindTheNameAndPairKeysDoNotCollide)
{
    XMLListImport importer;
    int id = 1;
    for (const QString &name : TestSupport::HostileNames()) {
        // The name goes into the SQL text here, so its quotes are doubled. It is filled in after
        // the ID, so a name that itself contains %1 is not expanded.
        Exec(S("INSERT INTO CropNames (CropID, CropName) VALUES (%1, '%2')").arg(id).arg(QString(name).replace(u'\'', S("''"))));
        QString value;
        importer.LookupValue(S("CropNames"), S("CropID"), value, name, S("CropName"));
        // Each name must give its own ID, which also catches a name that is treated as a pattern
        // and finds an earlier row.
        EXPECT_EQ(value, QString::number(id)) << name.toStdString();
        ++id;
    }
    QString value;
    importer.LookupValue(S("CropNames"), S("CropID"), value, S("No 'such' \"crop\" %"), S("CropName"));
    // A name that is not found gives "0" and not an empty text. The writers report the same 0 as
    // the ID in their invalid-key lines.
    EXPECT_EQ(value, S("0"));
    // Run together without a separator, UnitID1 with 2 and UnitID with 12 would both read
    // "UnitsUnitID12". The parts have to be kept apart for 100 and 200 both to be found.
    importer.AddIDPair(S("Units"), S("UnitID1"), 2, 100);
    importer.AddIDPair(S("Units"), S("UnitID"), 12, 200);
    importer.AddIDPair(S(" units "), S("UNITID"), 12, 300);
    EXPECT_EQ(importer.FindIDPair(S("Units"), S("UnitID1"), 2), 100);
    // The pair added first still answers: the later 300, given in another spelling, does not
    // displace 200.
    EXPECT_EQ(importer.FindIDPair(S("UNITS"), S("unitid"), 12), 200);
    // An unknown pair gives -1, so it can be told from a pair whose new key is 0.
    EXPECT_EQ(importer.FindIDPair(S("Units"), S("UnitID"), 2), -1);
}

TEST_F(ListImportTest, DatesReadTheSameUnderEitherDateOrder)
{
    for (const char *format : {"dd/mm/yyyy", "m/d/yyyy"}) {
        SCOPED_TRACE(format);
        // The setting is global, and the importer must not be led by it. Read by the second
        // format, 03/11/2026 would be 11 March instead of 3 November.
        SysUtils::FormatSettings().ShortDateFormat = S(format);
        // Both rows have to be inserted afresh under each format, or the second pass would be
        // checking dates stored by the first.
        Exec(S("DELETE FROM LS_HarvestTypes"));
        const QString file = WriteFile({{S("LS_HarvestTypes"),
                                         {TR{{S("Item"), S("Wool")}, {S("TheDate"), S("03/11/2026")}, {S("URI"), S("h1")}},
                                          TR{{S("Item"), S("Milk")}, {S("TheDate"), S("no date")}, {S("URI"), S("h2")}}}}});
        Import(file, {Entry(S("LS_HarvestTypes"), QString(), QString(), true)});
        EXPECT_EQ(StoredDate(S("Wool")), SysUtils::EncodeDate(2026, 11, 3));
        // A text that is no date does not lose the row: today's date is stored in its place, and
        // the log quotes the text that could not be read.
        EXPECT_EQ(StoredDate(S("Milk")), SysUtils::Date());
        const QStringList log = LogLines();
        EXPECT_TRUE(log.contains(S("Data  : no date"))) << log.join(u'\n').toStdString();
    }
}

// Each table is imported in a transaction of its own. RAISE(ROLLBACK) ends the whole open
// transaction, unlike the ABORT that fails a single statement, so the run cannot simply go on with
// the next record.
TEST_F(ListImportTest, AFailureOnTheThirdTableTakesBackThatTableOnly)
{
    Exec(S("INSERT INTO QV_Yards (YardID, Yard, URI) VALUES (1, 'Old Yard', 'y0')"));
    // East Yard is inserted without trouble before West Yard brings the run down, so its absence
    // afterwards shows that the whole table was taken back. The fourth table is there to show that
    // the run stops.
    const QString file = WriteFile({
        {S("QV_Breeds"), {TR{{S("Breed"), S("Angus")}, {S("URI"), S("b1")}}}},
        {S("QV_Stations"), {TR{{S("Station"), S("North")}, {S("URI"), S("s1")}}}},
        {S("QV_Yards"),
         {TR{{S("Yard"), S("East Yard")}, {S("URI"), S("y1")}},
          TR{{S("Yard"), S("West Yard")}, {S("URI"), S("y2")}}}},
        {S("QV_TransportModes"), {TR{{S("Mode"), S("Truck")}, {S("URI"), S("t1")}}}},
    });
    // The third table's second record ends the run by a statement the database aborts with its transaction.
    RawSQL(ClientFile(), S("CREATE TRIGGER EndRun BEFORE INSERT ON QV_Yards WHEN NEW.Yard = 'West Yard' "
                           "BEGIN SELECT RAISE(ROLLBACK, 'disk gone'); END"));
    const QList<TableObjects::TTableObject> catalogue{Entry(S("QV_Breeds"), QString(), QString(), true),
                                                      Entry(S("QV_Stations"), QString(), QString(), true),
                                                      Entry(S("QV_Yards"), QString(), QString(), true),
                                                      Entry(S("QV_TransportModes"), QString(), QString(), true)};
    // The failure is logged and also reaches the caller, who would otherwise take the import for
    // complete.
    EXPECT_ANY_THROW(Import(file, catalogue));
    EXPECT_EQ(QueryRows(S("SELECT Breed, URI FROM QV_Breeds")), QStringList({S("Angus|b1")}));
    EXPECT_EQ(QueryRows(S("SELECT Station, URI FROM QV_Stations")), QStringList({S("North|s1")}));
    EXPECT_EQ(QueryRows(S("SELECT Yard, URI FROM QV_Yards")), QStringList({S("Old Yard|y0")}));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM QV_TransportModes")), S("0"));
    const QStringList log = LogLines();
    // The closing line is third from the end because two blank lines follow it. The size is
    // asserted first, since a shorter log would put the index out of range.
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[log.size() - 3], S("******** End of Import Log ********"));
    EXPECT_TRUE(log.contains(S("Error Message : disk gone"))) << log.join(u'\n').toStdString();
}

// Old IDs go into the ID pairs as integers, so "x" cannot be recorded. Unlike a refused post, this
// is not passed over row by row but ends the run.
TEST_F(ListImportTest, AnOldIDThatIsNoNumberEndsTheRunWithTheLogClosed)
{
    Exec(S("INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')"));
    // Mace is a good record ahead of the bad one, so it tells a table that was taken back from one
    // that merely stopped.
    const QString file = WriteFile({{S("CropVarieties"),
                                     {TR{{S("CropName"), S("Wheat")}, {S("VarietyID"), S("4")}, {S("Variety"), S("Mace")}, {S("URI"), S("v4")}},
                                      TR{{S("CropName"), S("Wheat")}, {S("VarietyID"), S("x")}, {S("Variety"), S("Scout")}, {S("URI"), S("v5")}}}},
                                    {S("QV_Breeds"), {TR{{S("Breed"), S("Angus")}, {S("URI"), S("b1")}}}}});
    EXPECT_THROW(Import(file, {Entry(S("CropVarieties")), Entry(S("QV_Breeds"), {}, {}, true)}), EConvertError);
    // The table in hand is taken back; the tables after it are not reached.
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM CropVarieties")), S("0"));
    EXPECT_EQ(Scalar(S("SELECT Count(*) FROM QV_Breeds")), S("0"));
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[log.size() - 3], S("******** End of Import Log ********"));
}

// No exception handler gets to run when the process is killed, so what is kept depends on the
// database's transactions alone.
TEST_F(ListImportTest, AKillDuringTheThirdTableLeavesTheFirstTwoAndTheThirdAsItWas)
{
    Exec(S("INSERT INTO QV_Yards (YardID, Yard, URI) VALUES (1, 'Old Yard', 'y0')"));
    // The 3000 names have at least 52 characters each, more than 150,000 bytes in all, far beyond
    // the 16384 bytes of room allowed below. The URIs start at y1 because y0 belongs to Old Yard
    // and would turn the first record into an update.
    QList<TR> yards;
    for (int i = 0; i < 3000; ++i)
        yards << TR{{S("Yard"), S("Yard number %1 of the saleyards at the river crossing").arg(i)}, {S("URI"), S("y%1").arg(i + 1)}};
    const QString file = WriteFile({{S("QV_Breeds"), {TR{{S("Breed"), S("Angus")}, {S("URI"), S("b1")}}}},
                                    {S("QV_Stations"), {TR{{S("Station"), S("North")}, {S("URI"), S("s1")}}}},
                                    {S("QV_Yards"), yards}});
    const QList<TableObjects::TTableObject> catalogue{Entry(S("QV_Breeds"), QString(), QString(), true),
                                                      Entry(S("QV_Stations"), QString(), QString(), true),
                                                      Entry(S("QV_Yards"), QString(), QString(), true)};
    // The first two tables fit the database's pages; the third's rows need new ones, past the limit.
    const long limit = long(QFileInfo(ClientFile()).size()) + 16384;
    // The result is checked because a run that got to its end would make everything below
    // meaningless.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(limit, [&] { Import(file, catalogue); }));
    // Opening the file after the kill lets SQLite undo the unfinished transaction first; the check
    // then shows that its pages are consistent.
    EXPECT_EQ(RawScalar(ClientFile(), "PRAGMA integrity_check"), S("ok"));
    EXPECT_EQ(RawScalar(ClientFile(), "SELECT Breed || '|' || URI FROM QV_Breeds"), S("Angus|b1"));
    EXPECT_EQ(RawScalar(ClientFile(), "SELECT Station || '|' || URI FROM QV_Stations"), S("North|s1"));
    // "Yard number ..." sorts after "Old Yard", so a leftover row would change the maximum as well
    // as the count.
    EXPECT_EQ(RawScalar(ClientFile(), "SELECT Count(*) || '|' || Max(Yard) FROM QV_Yards"), S("1|Old Yard"));
}

} // namespace
