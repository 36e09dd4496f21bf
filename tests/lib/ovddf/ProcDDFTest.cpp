/*
 * Checks how TCustomDDF splits structure lines, saves and loads schema files, and decides whether
 * a schema is applied, with a recording subclass in place of a database engine. A test sets
 * DatabaseDate and Existing first, because they steer the version check and the choice between
 * creating and verifying a table. It then runs a base class method, which calls back into the
 * overrides, and reads what piled up in Tables and Logged. Recorded calls are not cleared between
 * runs on one engine, so the file reuse test can compare successive runs by position. File tests
 * write their XML into a temporary directory of their own.
 */
#include "lib/ovddf/ProcDDF.h"

#include "lib/ovxml/ovXML.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An engine that records what it is asked and answers the version date it is given.
class TRecordingDDF : public TCustomDDF {
public:
    // One recorded call. Verified is true when it came through VerifyTable and false when it came
    // through CreateTable.
    struct TTable {
        QString Name;
        bool Verified = false;
        std::vector<TFieldDef> Fields;
        std::vector<TIndexDef> Indexes;
    };

    void ZapDB(const QString &) override {}
    // Gives the same date whatever database is asked about, so a test controls the stamp
    // comparison through DatabaseDate alone.
    TDateTime GetDBVersionDate(const QString &, const QString &) override { return DatabaseDate; }
    // Indexes may be null here, unlike in VerifyTable; Record copes with both.
    void CreateTable(const QString &name, TFieldDefs &fields, TIndexDefs *indexes, TDDFOptions) override
    {
        Record(name, false, fields, indexes);
    }
    void VerifyTable(const QString &name, TFieldDefs &fields, TIndexDefs &indexes, TDDFOptions) override
    {
        Record(name, true, fields, &indexes);
    }
    // Has to match the Type attribute of the schema files below, because loading a file of another
    // type raises an exception.
    QString GetSchemaID() override { return QStringLiteral("MSAccess"); }
    void ApplySchema(const QString &schemaName, const QString &alias, TDDFOptions options) override
    {
        // The base runs first: if it raises, the name is not added to Applied and no table is
        // processed.
        TCustomDDF::ApplySchema(schemaName, alias, options);
        Applied << schemaName;
        // A name that FindDatabase does not know gives null, and then no tables are processed.
        // Otherwise the tables go through ProcessTableDDF, which ends in CreateTable or
        // VerifyTable and so in Record.
        if (TDDFDatabaseSchema *s = FindDatabase(schemaName))
            ProcessTableDDF(Existing, alias, s->Tables, options);
    }
    void ExtractSchema(const QString &, const QString &, TDDFOptions, TCustomDDF *) override {}

    // Copies the definitions by value, so the recorded table stays valid after the caller's lists
    // are gone.
    void Record(const QString &name, bool verified, TFieldDefs &fields, TIndexDefs *indexes)
    {
        TTable t{name, verified, {}, {}};
        for (int i = 0; i < fields.Count(); ++i)
            t.Fields.push_back(fields[i]);
        // The null test sits in the loop condition, so a missing index list records an empty
        // Indexes.
        for (int i = 0; indexes && i < indexes->Count(); ++i)
            t.Indexes.push_back((*indexes)[i]);
        Tables.push_back(t);
    }

    TDateTime DatabaseDate = 0;
    // Names of tables treated as already in the database. A table found here is verified instead
    // of created.
    QStringList Existing;
    QStringList Applied;
    std::vector<TTable> Tables;
    QStringList Logged;
};

std::unique_ptr<TRecordingDDF> MakeDDF()
{
    auto ddf = std::make_unique<TRecordingDDF>();
    TRecordingDDF *p = ddf.get();
    // Captures the raw pointer, not the local unique_ptr, which is gone after the return. Moving
    // the unique_ptr leaves the engine at the same address, and the handler lives inside that
    // engine, so p stays valid as long as the handler does.
    ddf->OnLog = [p](TCustomDDF *, const QString &text) { p->Logged << text; };
    return ddf;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // WriteOnly truncates, so writing the same name again replaces the old content. The file is
    // flushed and closed when f goes out of scope, before the caller hands the path to a loader.
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Builds a file with one database, Main, and puts the same stamp on the directory entry, the
// database, its tables and its views, so the stamps cannot disagree.
QByteArray SchemaText(const QByteArray &stamp, const QByteArray &tables)
{
    return "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<dbSchema Type=\"MSAccess\">\r\n<Contents>\r\n"
           "<Database Name=\"Main\" TimeStamp=\"" +
           stamp +
           "\" />\r\n</Contents>\r\n"
           "<Database Name=\"Main\" TimeStamp=\"" +
           stamp + "\">\r\n<Tables TimeStamp=\"" + stamp + "\">\r\n" + tables + "</Tables>\r\n<Views TimeStamp=\"" +
           stamp + "\">\r\n</Views>\r\n</Database>\r\n</dbSchema>\r\n";
}

} // namespace

TEST(DDFParseString, SplitsByCommasOutsideQuotes)
{
    struct Case {
        QString line;
        QStringList values;
    };
    // The last value follows different rules from the others. In " a , b ,c " the first two lose
    // their spaces but the last stays "c ". A quote counts only at the start of a value: "x,y" in
    // quotes stays one value, while the space before "text" keeps its quotes as plain characters.
    // An inner quote, as in in"ner, survives the removal of the outer pair. An empty line gives
    // zero values, not one empty value.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("Code,S,10,1"), {"Code", "S", "10", "1"}},
        {QStringLiteral(" a , b ,c "), {"a", "b", "c "}},
        {QStringLiteral("a,,\"\""), {"a", "", ""}},
        {QStringLiteral("\"x,y\",z"), {"x,y", "z"}},
        {QStringLiteral("Notes,M,0,0, \"text\""), {"Notes", "M", "0", "0", " \"text\""}},
        {QStringLiteral("a,\"in\"ner\""), {"a", "in\"ner"}},
    };
    for (const Case &c : cases) {
        QStringList values;
        EXPECT_EQ(TCustomDDF::DDFParseString(c.line, values), c.values.size()) << c.line.toStdString();
        EXPECT_EQ(values, c.values) << c.line.toStdString();
    }
}

TEST(ProcessTableDDF, ReadsFieldAndIndexLinesAndLogsBadOnes)
{
    auto ddf = MakeDDF();
    TDDFList items;
    // Three field lines are good: Code, Notes and ID. Bad, Two and Low are logged, while the
    // comment and Three, with only three values, are skipped silently. The spaced "Indexes : "
    // must not lead to a second ByName, since just two indexes are expected. TwoValues lacks the
    // options value and is dropped without a log entry.
    items.Add(std::make_unique<TDDFItem>(
        QStringLiteral("Stock"),
        QStringLiteral("; comment\r\n  Code,S,10,1  \r\nBad,S,ten,1\r\nThree,S,10\r\nTwo,SS,10,1\r\nLow,s,10,1\r\n"
                       "Notes,M,0,0, \"text\"\r\nID,A,0,0\r\nIndexes : \r\nByName,Name;ClientID,\r\n"
                       "Indexes:\r\nByName,Name;ClientID,\r\nPK,ID,PU\r\nTwoValues,ID\r\n")));
    // Upper case on purpose: Stock must still be found as existing, which the Verified check below
    // confirms.
    ddf->Existing = {QStringLiteral("STOCK")};
    ddf->ProcessTableDDF(ddf->Existing, QStringLiteral("A"), items, {});

    ASSERT_EQ(ddf->Tables.size(), 1u);
    const auto &t = ddf->Tables[0];
    EXPECT_TRUE(t.Verified);
    ASSERT_EQ(t.Fields.size(), 3u);
    EXPECT_EQ(t.Fields[0].Name, QStringLiteral("Code"));
    EXPECT_EQ(t.Fields[0].DataType, ftString);
    EXPECT_EQ(t.Fields[0].Size, 10);
    EXPECT_TRUE(t.Fields[0].Required);
    EXPECT_EQ(t.Fields[1].DataType, ftMemo);
    EXPECT_EQ(t.Fields[1].DefaultValue, QStringLiteral(" \"text\""));
    EXPECT_EQ(t.Fields[2].DataType, ftAutoInc);
    ASSERT_EQ(t.Indexes.size(), 2u);
    EXPECT_EQ(t.Indexes[0].Fields, QStringLiteral("Name;ClientID"));
    // Whole sets are compared. Empty options give a case-insensitive index, while PU gives primary
    // and unique without that flag.
    EXPECT_TRUE(t.Indexes[0].Options == TIndexOptions({ixCaseInsensitive}));
    EXPECT_TRUE(t.Indexes[1].Options == TIndexOptions({ixPrimary, ixUnique}));

    EXPECT_TRUE(ddf->HasErrors);
    // The first entry is only a prefix, because the conversion error text that follows it is not
    // checked; the other two are complete messages.
    const QStringList expected = {
        QStringLiteral("Error in structure file, fields section Stock, offending line = \"Bad,S,ten,1\"\n\n"),
        QStringLiteral("Error in structure file, fields section Stock, offending line = \"Two,SS,10,1\"\n\n"
                       "Illegal field type - must be one character"),
        QStringLiteral("Error in structure file, fields section Stock, offending line = \"Low,s,10,1\"\n\n"
                       "Unknown field type \"s\""),
    };
    ASSERT_EQ(ddf->Logged.size(), 3);
    EXPECT_TRUE(ddf->Logged[0].startsWith(expected[0]));
    EXPECT_EQ(ddf->Logged[1], expected[1]);
    EXPECT_EQ(ddf->Logged[2], expected[2]);
}

TEST(DDFFiles, SaveAndLoadKeepItemsAndScanReadsTheDirectory)
{
    QTemporaryDir dir;
    auto ddf = MakeDDF();
    // The ampersand here, and the angle brackets and quotes in the view below, must survive being
    // written to XML and read back.
    TDDFDatabaseSchema *a = ddf->AddDatabase(QStringLiteral("A & B"));
    a->TimeStamp = SysUtils::EncodeDate(2020, 5, 6) + SysUtils::EncodeTime(7, 8, 9, 0);
    a->Tables.Add(std::make_unique<TDDFItem>(QStringLiteral("T1"), QStringLiteral("Code,S,10,1\r\nIndexes:")));
    a->Views.Add(std::make_unique<TDDFItem>(QStringLiteral("Q<1>"),
                                            QStringLiteral("SELECT * FROM T1 WHERE Code = \"x\""),
                                            QStringLiteral("DROP VIEW Q"), 7));
    a->Views.Add(std::make_unique<TDDFItem>(QStringLiteral("Q2"), QStringLiteral("SELECT 1"), QString(), 9));
    ddf->AddDatabase(QStringLiteral("Second"));
    // Database names are unique regardless of case. The refused call must add nothing, as the scan
    // below expects two schemas.
    EXPECT_THROW(ddf->AddDatabase(QStringLiteral("second")), Exception);
    const QString path = dir.filePath(QStringLiteral("s.xml"));
    ddf->SaveToFile(path);

    auto scan = MakeDDF();
    // Reads just the directory of names and stamps, so Loaded stays false although the schemas can
    // already be listed.
    scan->LoadContentsFromFile(path);
    EXPECT_FALSE(scan->Loaded);
    ASSERT_EQ(scan->SchemaCount(), 2);
    EXPECT_EQ(scan->Schemas(0)->TimeStamp, a->TimeStamp);

    auto full = MakeDDF();
    full->LoadFromFile(path);
    EXPECT_TRUE(full->Loaded);
    TDDFDatabaseSchema *b = full->FindDatabase(QStringLiteral("a & b"));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Tables.Count(), 1);
    EXPECT_EQ(b->Tables.GetObject(0)->Definition, QStringLiteral("Code,S,10,1\r\nIndexes:"));
    ASSERT_EQ(b->Views.Count(), 2);
    EXPECT_EQ(b->Views.GetObject(0)->Name, QStringLiteral("Q<1>"));
    EXPECT_EQ(b->Views.GetObject(0)->Definition, QStringLiteral("SELECT * FROM T1 WHERE Code = \"x\""));
    EXPECT_EQ(b->Views.GetObject(0)->DropCommand, QStringLiteral("DROP VIEW Q"));
    // The view was saved with 7 and reports 8, while the 9 of the second view is unchanged.
    EXPECT_EQ(b->Views.GetObject(0)->MinSQLServerVersion(), 8);
    EXPECT_EQ(b->Views.GetObject(1)->DropCommand, QString());
    EXPECT_EQ(b->Views.GetObject(1)->MinSQLServerVersion(), 9);
}

TEST(DDFFiles, ReadingRulesAndFailures)
{
    QTemporaryDir dir;
    // Covers several reading rules at once. A and B share one line in the directory, and the scan
    // takes only A. The Tables block outside a Database is ignored, so Stray never appears. NoText
    // has a drop command but no definition text and is left out, which leaves T as the single
    // table.
    const QString twoOnOneLine = WriteFile(
        dir, QStringLiteral("two.xml"),
        "<dbSchema Type=\"MSAccess\">\r\n<Contents>\r\n<Database Name=\"A\" TimeStamp=\"20200101T00:00:00\" />"
        "<Database Name=\"B\" TimeStamp=\"20200101T00:00:00\" />\r\n</Contents>\r\n"
        "<Tables TimeStamp=\"20200101T00:00:00\"><Definition Name=\"Stray\">X,S,1,0</Definition></Tables>\r\n"
        "<Database Name=\"A\" TimeStamp=\"20200101T00:00:00\"><Tables TimeStamp=\"20200101T00:00:00\">"
        "<Definition Name=\"T\">X,S,1,0</Definition><Definition Name=\"NoText\"><DropCommand>d</DropCommand>"
        "</Definition></Tables></Database>\r\n</dbSchema>\r\n");
    auto ddf = MakeDDF();
    ddf->LoadContentsFromFile(twoOnOneLine);
    ASSERT_EQ(ddf->SchemaCount(), 1);
    EXPECT_EQ(ddf->Schemas(0)->Name, QStringLiteral("A"));
    // Runs on the engine that already holds A from the scan. The full load must end with one A,
    // neither doubled nor refused as a duplicate name.
    ddf->LoadFromFile(twoOnOneLine);
    ASSERT_EQ(ddf->SchemaCount(), 1);
    ASSERT_EQ(ddf->Schemas(0)->Tables.Count(), 1);
    EXPECT_EQ(ddf->Schemas(0)->Tables.GetObject(0)->Name, QStringLiteral("T"));

    const QString other = WriteFile(dir, QStringLiteral("other.xml"), "<dbSchema Type=\"MSSQL\"></dbSchema>");
    EXPECT_EQ(TestSupport::MessageOf([&] { ddf->LoadFromFile(other); }),
              QStringLiteral("Schema definition not for this database type"));
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    // Both loaders have the same signature, so one loop over member pointers checks that they
    // report a missing file alike.
    for (auto load : {&TCustomDDF::LoadFromFile, &TCustomDDF::LoadContentsFromFile}) {
        try {
            (ddf.get()->*load)(missing);
            FAIL();
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unable to open Schema file \"") + missing + "\" - "));
        }
    }
}

TEST(ApplySchemaFromFile, ComparesStampsAndForces)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("s.xml"),
                                   SchemaText("20240301T10:20:30", "<Definition Name=\"T\">X,S,1,0</Definition>\r\n"));
    const TDateTime stamp = SysUtils::EncodeDate(2024, 3, 1) + SysUtils::EncodeTime(10, 20, 30, 0);
    struct Case {
        TDateTime database;
        TDDFOptions options;
        bool applied;
    };
    // The schema is applied only when its stamp is later than the database date or the update is
    // forced. An equal stamp is not applied, a database one second older (1/86400 of a day) is
    // updated, and one a day newer is left alone unless doForceUpdate is given.
    const Case cases[] = {
        {stamp, {}, false},
        {stamp - 1.0 / 86400, {}, true},
        {stamp + 1, {}, false},
        {stamp + 1, {doForceUpdate}, true},
    };
    for (const Case &c : cases) {
        // A new engine for each case keeps the recorded tables, the log and the loaded file of one
        // case out of the next.
        auto ddf = MakeDDF();
        int before = 0, after = 0;
        ddf->SetOnBeforeDDF([&](TCustomDDF *) { ++before; });
        ddf->SetOnAfterDDF([&](TCustomDDF *) { ++after; });
        ddf->DatabaseDate = c.database;
        ddf->ApplySchemaFromFile(path, QStringLiteral("Main"), c.options);
        EXPECT_EQ(ddf->SchemaApplied, c.applied);
        // The handlers run once each around a real update and not at all when the schema is
        // skipped.
        EXPECT_EQ(before, c.applied ? 1 : 0);
        EXPECT_EQ(after, c.applied ? 1 : 0);
        EXPECT_EQ(ddf->Tables.size(), c.applied ? 1u : 0u);
        // The stamp is logged whether or not the schema is applied, with the day first and
        // unpadded. Using value(0) gives an empty string if nothing was logged, so the check fails
        // instead of reading past the end.
        EXPECT_TRUE(ddf->Logged.value(0).startsWith(QStringLiteral("DB \"Main\" .. Schema TimeStamp: 1/03/2024")))
            << ddf->Logged.value(0).toStdString();
    }
}

TEST(ApplySchemaFromFile, ReusesTheSameFileAndRescansAnother)
{
    QTemporaryDir dir;
    const QString first = WriteFile(dir, QStringLiteral("a.xml"),
                                    SchemaText("20240301T10:20:30", "<Definition Name=\"A\">X,S,1,0</Definition>\r\n"));
    const QString second =
        WriteFile(dir, QStringLiteral("b.xml"),
                  SchemaText("20240301T10:20:30", "<Definition Name=\"B\">X,S,1,0</Definition>\r\n"));
    auto ddf = MakeDDF();
    ddf->ApplySchemaFromFile(first, QStringLiteral("Main"), {doForceUpdate});
    // The same file is not read again: a change on disk is not seen.
    WriteFile(dir, QStringLiteral("a.xml"), "garbage");
    ddf->ApplySchemaFromFile(first, QStringLiteral("Main"), {doForceUpdate});
    ddf->ApplySchemaFromFile(second, QStringLiteral("Main"), {doForceUpdate});
    // One table per call: A, then A again despite the overwritten file, then B from the second
    // file.
    ASSERT_EQ(ddf->Tables.size(), 3u);
    EXPECT_EQ(ddf->Tables[1].Name, QStringLiteral("A"));
    EXPECT_EQ(ddf->Tables[2].Name, QStringLiteral("B"));
    EXPECT_EQ(ddf->FileName, second);

    try {
        ddf->ApplySchemaFromFile(second, QStringLiteral("Nope"), {doForceUpdate});
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Database \"Nope\" not found in \"") + second + '"');
        // The flag must be false after the failure, even though the earlier calls on this engine
        // applied their schemas.
        EXPECT_FALSE(ddf->SchemaApplied);
    }
}

TEST(ProcDDF, RetiredRoutinesAndBaseSQLRaise)
{
    // The arguments are empty or null because each routine is expected to raise before doing any
    // work, with its own name as the message.
    const std::pair<const char *, std::function<void()>> calls[] = {
        {"ProcessDDF", [] { ProcDDF::ProcessDDF({}, nullptr, false, false); }},
        {"ProcessTableDDFEx", [] { ProcDDF::ProcessTableDDFEx({}, {}, {}, false, false); }},
        {"GetLastDDFDBVersionDateTime", [] { ProcDDF::GetLastDDFDBVersionDateTime(); }},
        {"DropDBQuery", [] { ProcDDF::DropDBQuery({}, {}); }},
    };
    for (const auto &[name, call] : calls) {
        try {
            call();
            FAIL() << name;
        } catch (const EDDFSystemUnsupported &e) {
            EXPECT_EQ(e.Message(), QLatin1String(name));
        }
    }
    auto ddf = MakeDDF();
    TFieldDefs f;
    TIndexDefs i;
    // The recorder does not override this method, so the base version runs and must raise.
    EXPECT_THROW(ddf->GetCreateTableSQL({}, f, i, {}), Exception);
}
