// The map database helpers end to end: a map database and a map-data database made from the schema, attached to
// the one connection; the shared fetch queries, statements, scalars, literals, dataset helpers and the map
// records module.
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmap/MapUtil.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/dbMapRecs.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/support/TestSupport.h"
#include "platform/rtl/Classes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace dbMapUtil;

namespace {

const QString MapAlias = QStringLiteral("MappingLocal");
const QString DataAlias = QStringLiteral("MappingDataLocal");

QString TemplateDir()
{
    // The function-local static runs the lambda once per process, so the schema is built a single
    // time and each test copies the two finished files. Nothing may write to the templates
    // themselves, since a change would reach every later test.
    static const QString dir = [] {
        const QString folder = TestSupport::SandboxDir() + QStringLiteral("/map-templates");
        QDir().mkpath(folder);
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), folder + QStringLiteral("/map.db"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), folder + QStringLiteral("/vek.db"));
        return folder;
    }();
    return dir;
}

// Gives each test its own pair of databases: SetUp copies the templates to a fresh folder,
// registers both as aliases and names them to TMapManager, which is how the dbMapUtil helpers find
// them. Tests may therefore drop tables or leave rows behind. FHooks holds the messages and errors
// shown meanwhile.
class MapDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        ovData::Initialise();
        const QString templates = TemplateDir();
        static int run = 0;
        // The counter gives every test another folder, mapdb1, mapdb2 and so on. QFile::copy does
        // not overwrite, so a reused folder would fail the copies below.
        FDir = TestSupport::SandboxDir() + QStringLiteral("/mapdb%1").arg(++run);
        QDir().mkpath(FDir);
        for (const char *name : {"map.db", "vek.db"})
            ASSERT_TRUE(QFile::copy(templates + QLatin1Char('/') + QLatin1String(name),
                                    FDir + QLatin1Char('/') + QLatin1String(name)));
        ovData::ovSession()->AddStandardAlias(MapAlias, FDir + QStringLiteral("/map.db"));
        ovData::ovSession()->AddStandardAlias(DataAlias, FDir + QStringLiteral("/vek.db"));
        TMapManager::SetDatabaseName(MapAlias);
        TMapManager::SetDataDatabaseName(DataAlias);
    }
    void TearDown() override
    {
        // The order matters: the shared queries are released first, then the session is closed,
        // and last the aliases it was using are removed. A test may end with a fetch still open,
        // as the one about the warning does.
        MapClearSQL();
        MapDataClearSQL();
        // Clears a wait cursor that a failed test left on, so that the next test's count starts
        // from 0.
        MapGlobal::ForceDefaultCursor();
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(MapAlias);
        ovData::ovSession()->DeleteAlias(DataAlias);
    }
    QString FDir;
    TRecordingHooks FHooks;
};

// One INSERT per row: the desktop dialect has no lists of VALUES rows.
void InsertRows(void (*Exec)(const QString &, TovMapSQLOptions), const QString &Head, const QStringList &Rows)
{
    // Exec decides which database is written. A row brings its own parentheses: "INSERT INTO
    // Images (...)" and "(1, 'b.jpg', 'Barn')" are joined by " VALUES ".
    for (const QString &row : Rows)
        Exec(Head + QStringLiteral(" VALUES ") + row, {});
}

// The message and the silent abort a failing routine ends in.
QString AbortMessage(TRecordingHooks &Hooks, const std::function<void()> &Action)
{
    // Emptied first, so the text returned holds the errors of this action alone.
    Hooks.Errors.clear();
    try {
        Action();
    } catch (const EAbort &) {
        // Only EAbort counts as the silent end; any other exception passes through and fails the
        // calling test.
        return Hooks.Errors.join(u'|');
    }
    // A text no error uses, so a missing abort shows up in the caller's comparison.
    return QStringLiteral("<no abort>");
}

} // namespace

TEST_F(MapDatabase, RecordsModuleOpensItsDatasetsOnBothDatabases)
{
    // The rows go in against the expected order, Barn before Aerial and data set 4 before 3, so
    // the first-record checks below fail if a query stops sorting.
    InsertRows(MapExecSQL, QStringLiteral("INSERT INTO Images (ClientID, FileName, Description)"),
               {QStringLiteral("(1, 'b.jpg', 'Barn')"), QStringLiteral("(1, 'a.jpg', 'Aerial')")});
    InsertRows(MapDataExecSQL, QStringLiteral("INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year])"),
               {QStringLiteral("(4, 1, 'North', 'Top', '2024')"), QStringLiteral("(3, 1, 'North', 'Bottom', '2023')")});
    // Snapshot "Orphan" points at data set 9, which does not exist.
    InsertRows(MapDataExecSQL, QStringLiteral("INSERT INTO MapDataSnapshots (ClientID, DataSetID, Description)"),
               {QStringLiteral("(1, 4, 'Yield')"), QStringLiteral("(1, 9, 'Orphan')")});
    TMapRecs recs;
    // Constructing the module sets the global pointer, through which other code reaches these
    // datasets.
    EXPECT_EQ(MapRecs, &recs);
    TDBDataSet *const all[] = {recs.Maps.get(),          recs.ImageDigitise.get(), recs.Images.get(),
                               recs.DatasetsTable.get(), recs.DatasetsQuery.get(), recs.SnapshotsTable.get(),
                               recs.SnapshotsQuery.get()};
    for (TDBDataSet *ds : all) {
        // Set beforehand to show that OpenTb clears the filter options of a dataset it opens.
        ds->SetFilterOptions({foCaseInsensitive});
        OpenTb(ds);
        EXPECT_TRUE(ds->Active()) << ds->Name().toStdString();
        EXPECT_TRUE(ds->FilterOptions().IsEmpty()) << ds->Name().toStdString();
        // Tables and queries each have their own FilterByID, so the dataset must be cast to its
        // real class. The second cast is unchecked and holds because each entry in the array that
        // is not a table is a query; a new kind of dataset would need its own branch.
        const bool stamped = dynamic_cast<TovTable *>(ds) ? static_cast<TovTable *>(ds)->FilterByID()
                                                          : static_cast<TovQuery *>(ds)->FilterByID();
        EXPECT_TRUE(stamped) << ds->Name().toStdString();
    }
    EXPECT_EQ(recs.Images->FieldByName(QStringLiteral("Description"))->AsString(), QStringLiteral("Aerial"));
    EXPECT_EQ(recs.DatasetsQuery->FieldByName(QStringLiteral("Area"))->AsString(), QStringLiteral("Bottom"));
    // The snapshots keep those whose data set has gone.
    EXPECT_EQ(recs.SnapshotsQuery->RecordCount(), 2);
    // Moves to the snapshot of data set 4, whose Area "Top" is read in the next line through the
    // join.
    EXPECT_TRUE(recs.SnapshotsQuery->Locate(QStringLiteral("Description"), QStringLiteral("Yield")));
    EXPECT_EQ(recs.SnapshotsQuery->FieldByName(QStringLiteral("Area"))->AsString(), QStringLiteral("Top"));
    // The live image query takes edits.
    recs.Images->Edit();
    recs.Images->FieldByName(QStringLiteral("Description"))->SetAsString(QStringLiteral("Air photo"));
    recs.Images->Post();
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MapDataSets")), 2);
    // Asked through a separate query, so the edit must have reached the table and not just the
    // open dataset.
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Images WHERE Description = 'Air photo'")), 1);
    for (TDBDataSet *ds : all) {
        CloseTb(ds);
        EXPECT_FALSE(ds->Active());
    }
    EXPECT_TRUE(FHooks.Errors.isEmpty()) << FHooks.Errors.join(u'\n').toStdString();
}

TEST_F(MapDatabase, BothDatabasesShareOneTransaction)
{
    TDatabase *map = ovData::ovSession()->OpenDatabase(MapAlias);
    TDatabase *data = ovData::ovSession()->OpenDatabase(DataAlias);
    // Both handles start a transaction although they share one connection, so the second start has
    // to be accepted while the first is still open.
    map->StartTransaction();
    data->StartTransaction();
    MapFetchSQL(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType, ClientID) VALUES (7, 'Farm', 0, 1)"));
    // A statement run through a fetch also has to be cleared, or the next fetch on this database
    // would warn.
    MapClearSQL();
    MapDataFetchSQL(QStringLiteral("INSERT INTO MapDataSets (DataSetID, ClientID, [Group]) VALUES (5, 1, 'North')"));
    MapDataClearSQL();
    // Each sees the other's uncommitted row, through the one connection.
    TovQuery *q = MapFetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM Maps"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("N"))->AsInteger(), 1);
    MapClearSQL();
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MapDataSets")), 1);
    // Undone in the reverse order of the starts. Both inserts must be gone afterwards, which the
    // two counts of 0 confirm.
    data->Rollback();
    map->Rollback();
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps")), 0);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MapDataSets")), 0);
}

TEST_F(MapDatabase, FetchClassifiesByTheFirstSixCharacters)
{
    MapExecSQL(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType, ClientID) VALUES (1, 'A', 0, 1)"));
    struct TCase {
        const char *SQL;
        const char *Refused; // nullptr: accepted
    };
    // The order counts. The update renames the one row to B, then row 2 is inserted and deleted
    // again, which leaves the single row checked at the end; the index is dropped before its
    // table. The leading blank in " SELECT" shifts the first six characters, so a valid statement
    // is refused, while the case of the letters does not matter.
    const TCase cases[] = {
        {"select MapName FROM Maps", nullptr},
        {"SELECT MapName FROM Maps", nullptr},
        {"UPDATE Maps SET MapName = 'B'", nullptr},
        {"insert INTO Maps (MapID, MapName, MapType, ClientID) VALUES (2, 'C', 0, 1)", nullptr},
        {"DELETE FROM Maps WHERE MapID = 2", nullptr},
        {"DROP INDEX ImageID ON ImageDigitise", nullptr},
        {"DROP TABLE ImageDigitise", nullptr},
        {" SELECT MapName FROM Maps", "Unidentified SQL?\r\r SELECT MapName FROM Maps"},
        {"CREATE TABLE T (A LONG)", "Unidentified SQL?\r\rCREATE TABLE T (A LONG)"},
        {"ALTER TABLE Maps ADD COLUMN B LONG", "Unidentified SQL?\r\rALTER TABLE Maps ADD COLUMN B LONG"},
    };
    for (const TCase &c : cases) {
        const QString sql = QLatin1String(c.SQL);
        if (!c.Refused) {
            TovQuery *q = MapFetchSQL(sql);
            // Only a SELECT leaves the shared query open; the other accepted statements are
            // executed and return it closed.
            EXPECT_EQ(q->Active(), sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) << c.SQL;
            MapClearSQL();
            continue;
        }
        // A refused statement reports one error with the SQL in it and then ends in EAbort, so no
        // query comes back to the caller.
        EXPECT_EQ(AbortMessage(FHooks, [&] { MapFetchSQL(sql); }),
                  QStringLiteral("Database error \"") + QLatin1String(c.Refused) +
                      QStringLiteral("\" while in function \"FetchSQL\""))
            << c.SQL;
        // The wait cursor must be given back on the failing path as well.
        EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    }
    // The accepted UPDATE really ran; its single row is also what remains after the insert and
    // delete of row 2.
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps WHERE MapName = 'B'")), 1);
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps")), 1);
    // The dropped table is gone; so a statement on it is an error passed to the caller.
    EXPECT_NE(TestSupport::MessageOf([] { MapExecSQL(QStringLiteral("DELETE FROM ImageDigitise")); }),
              QStringLiteral("<no exception>"));
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
}

TEST_F(MapDatabase, WarnsOnceWhenTheLastFetchWasNotCleared)
{
    InsertRows(MapExecSQL, QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType, ClientID)"),
               {QStringLiteral("(1, 'A', 0, 1)"), QStringLiteral("(2, 'B', 1, 1)")});
    // Deliberately not cleared, to provoke the warning in the next fetch.
    MapFetchSQL(QStringLiteral("SELECT * FROM Maps WHERE MapType = 0"));
    // The warning does not stop the fetch: the second statement replaces the first on the shared
    // query and delivers its own row. A caller still reading the first result would have lost it.
    TovQuery *second = MapFetchSQL(QStringLiteral("SELECT * FROM Maps WHERE MapType = 1"), {spMapRequestLive});
    EXPECT_EQ(FHooks.Messages,
              QStringList{QStringLiteral("Warning: FetchSQL() found that the last use didn't call ClearSQL")});
    EXPECT_EQ(second->FieldByName(QStringLiteral("MapName"))->AsString(), QStringLiteral("B"));
    EXPECT_TRUE(second->RequestLive());
    second->Edit();
    second->FieldByName(QStringLiteral("MapName"))->SetAsString(QStringLiteral("Print"));
    // Posted before MapClearSQL, which ends the use of the query that holds the edit.
    second->Post();
    MapClearSQL();
    MapFetchSQL(QStringLiteral("SELECT * FROM Maps"));
    // Still the one message: after a clear, the next fetch is silent.
    EXPECT_EQ(FHooks.Messages.size(), 1);
    MapClearSQL();
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps WHERE MapName = 'Print'")), 1);
    // Each database has its own shared query.
    MapFetchSQL(QStringLiteral("SELECT * FROM Maps"));
    MapDataFetchSQL(QStringLiteral("SELECT * FROM MapDataSets"));
    // The Maps query is left open on purpose here; the fetch on the data database does not warn
    // about it.
    EXPECT_EQ(FHooks.Messages.size(), 1);
}

TEST_F(MapDatabase, ScalarsOfEachKind)
{
    // One true and one false SubArea, so that the scalar's results can be told from the default 9
    // used below.
    InsertRows(MapDataExecSQL, QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, SubArea)"),
               {QStringLiteral("(1, 5, 50, True)"), QStringLiteral("(1, 6, 60, False)")});
    MapDataExecSQL(QStringLiteral("INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area) VALUES "
                                  "(1, 1, NULL, 'Top')"));
    MapExecSQL(QStringLiteral("INSERT INTO ImageDigitise (ClientID, ImageID, X, North) VALUES (1, 3, 2.5, NULL)"));
    const QString onData = DataAlias;
    // The last argument sends the query to the data database instead of the map one. True comes
    // back as -1, so callers should test for non-zero and not for 1; False is 0, and 9 appears
    // only where no row matches.
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT SubArea FROM MapLinks WHERE DataLinkID = 5"), 9, {}, onData), -1);
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT SubArea FROM MapLinks WHERE DataLinkID = 6"), 9, {}, onData), 0);
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT SubArea FROM MapLinks WHERE DataLinkID = 7"), 9, {}, onData), 9);
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT ImageID FROM ImageDigitise"), -1, {}, QString()), 3);
    // With no default given, no row reads as 0, which a caller cannot tell from a stored 0.
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT ImageID FROM ImageDigitise WHERE ImageID = 4")), 0);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT ObjectID FROM MapLinks WHERE DataLinkID = 6")), 60);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT ObjectID FROM MapLinks WHERE DataLinkID = 8"), -2), -2);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT Area FROM MapDataSets"), QStringLiteral("none")),
              QStringLiteral("Top"));
    // The row exists but its field is NULL, and the default comes back just as for a missing row.
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT [Group] FROM MapDataSets"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_DOUBLE_EQ(MapSQLScalarFloat(QStringLiteral("SELECT X FROM ImageDigitise"), -1), 2.5);
    EXPECT_DOUBLE_EQ(MapSQLScalarFloat(QStringLiteral("SELECT North FROM ImageDigitise"), -1), -1);
    EXPECT_DOUBLE_EQ(MapSQLScalarFloat(QStringLiteral("SELECT X FROM ImageDigitise WHERE ImageID = 0"), -1), -1);
    // Engine errors reach the caller; the hourglass is not left on.
    EXPECT_NE(TestSupport::MessageOf([] { MapSQLScalar(QStringLiteral("SELECT Nothing FROM Nowhere")); }),
              QStringLiteral("<no exception>"));
    // This variant swallows the engine's error; were it to throw, the bare call would fail the
    // test.
    MapSQLExecNoError(QStringLiteral("DELETE FROM Nowhere"));
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
}

TEST_F(MapDatabase, DeletesWithAndWithoutACondition)
{
    InsertRows(MapSQLExec, QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType, ClientID)"),
               {QStringLiteral("(1, 'A', 0, 1)"), QStringLiteral("(2, 'B', 0, 1)"), QStringLiteral("(3, 'C', 1, 1)")});
    // The condition is passed without the word WHERE; it takes row 3 and leaves two.
    MapSQLDelete(QStringLiteral("Maps"), QStringLiteral("MapType=1"));
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps")), 2);
    // An empty condition deletes every row, so a caller that builds its condition must make sure
    // that it did not come out empty.
    MapSQLDelete(QStringLiteral("Maps"), QString());
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps")), 0);
}

TEST_F(MapDatabase, LiteralsKeepTheirMeaning)
{
    struct TCase {
        QString Got;
        QString Expected;
    };
    const TDateTime dec1 = SysUtils::EncodeDate(2005, 12, 1);
    // A TDateTime counts days, so the time is added as a fraction: 15:04:05 is about 0.628.
    const TDateTime afternoon = dec1 + SysUtils::EncodeTime(15, 4, 5, 0);
    const TDateTime morning = SysUtils::EncodeDate(2004, 3, 7) + SysUtils::EncodeTime(9, 30, 0, 0);
    // Dates put the month first whatever the locale, without leading zeros: 1 December is 12/1 and
    // 7 March is 3/7. Times are in 12-hour form with dots, so 15:04:05 becomes 03.04.05 PM. Quote
    // changes to double quotes when the text has an apostrophe, while FilterQuote stays with
    // single ones and doubles each apostrophe inside.
    const TCase cases[] = {
        {SQLDate(dec1), QStringLiteral("#12/1/2005#")},
        {SQLDate(SysUtils::EncodeDate(2004, 3, 7)), QStringLiteral("#3/7/2004#")},
        {SQLDateAndTime(afternoon), QStringLiteral("#12/1/2005 03.04.05 PM#")},
        {SQLDateAndTime(morning), QStringLiteral("#3/7/2004 09.30.00 AM#")},
        {Quote(QStringLiteral("plain")), QStringLiteral("'plain'")},
        {Quote(QStringLiteral("it's")), QStringLiteral("\"it's\"")},
        {Quote(QStringLiteral("say \"hi\"")), QStringLiteral("'say \"hi\"'")},
        {FilterQuote(QStringLiteral("a'b'c")), QStringLiteral("'a''b''c'")},
        {FilterQuote(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'")},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(c.Got, c.Expected);
    // With both kinds of quote in the text, neither can enclose it, so Quote throws and does not
    // return a broken literal.
    EXPECT_NE(TestSupport::MessageOf([] { Quote(QStringLiteral("it's \"x\"")); }), QStringLiteral("<no exception>"));

    // The translator reads both date forms back, the 12-hour time included.
    MapExecSQL(QStringLiteral("INSERT INTO ImageDigitise (ClientID, ImageID, X) VALUES (1, 1, ") +
               SQLDateAndTime(afternoon) + QStringLiteral(")"));
    // X is a plain number, so the stored date reads back as its day count; 1e-8 of a day is under
    // a millisecond.
    EXPECT_NEAR(MapSQLScalarFloat(QStringLiteral("SELECT X FROM ImageDigitise"), 0), afternoon, 1e-8);
    // A date literal means midnight, so 15:04:05 on the same day is greater and the row is found.
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ImageDigitise WHERE X > ") + SQLDate(dec1)), 1);

    // Numbers use "." under a comma locale, and the locale comes back, also after an error.
    TFormatSettings &fs = SysUtils::FormatSettings();
    // The two separators are swapped against the SQL form, so a helper that used the locale would
    // give "1234,5" or misread the text.
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(SQLFloat(1234.5), QStringLiteral("1234.5"));
    EXPECT_DOUBLE_EQ(SQLFloat(QStringLiteral("1234.5")), 1234.5);
    EXPECT_EQ(SQLFormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
    // The comma is refused even though it is the locale's own separator. The separators checked
    // next must have survived this exception, since the settings are shared by the process.
    EXPECT_NE(TestSupport::MessageOf([] { SQLFloat(QStringLiteral("12,5")); }), QStringLiteral("<no exception>"));
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.ThousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(gCurrentDecimalSeparator, QLatin1Char('.'));
    TestSupport::PinFormatSettings();
}

TEST_F(MapDatabase, AliasPathsAndDatasetTexts)
{
    EXPECT_EQ(GetAliasPath(MapAlias), FDir + QStringLiteral("/map.db"));
    TStringList params;
    // Neither parameter is the one GetAliasPath reads: the first has another name and the second
    // differs in case. The result is then an empty string and no error.
    params.Add(QStringLiteral("DATABASE NAME=") + FDir + QStringLiteral("/map.db"));
    params.Add(QStringLiteral("path=lower case is not the parameter"));
    ovData::ovSession()->AddAlias(QStringLiteral("NoPathAlias"), QStringLiteral("MSACCESS"), params);
    EXPECT_EQ(GetAliasPath(QStringLiteral("NoPathAlias")), QString());
    // TearDown removes only the two standard aliases, so this one has to go here.
    ovData::ovSession()->DeleteAlias(QStringLiteral("NoPathAlias"));

    TovQuery q;
    q.SetName(QStringLiteral("qMaps"));
    q.SetSQL(QStringLiteral("SELECT * FROM Maps"));
    // Only the start is compared, since the text may have a line end after the statement; for the
    // same reason the expectations below use SQLText itself.
    ASSERT_TRUE(q.SQLText().startsWith(QStringLiteral("SELECT * FROM Maps")));
    TovTable t;
    t.SetName(QStringLiteral("tMaps"));
    t.SetTableName(QStringLiteral("Maps"));
    // A dataset that is neither table nor query gets the same text as a null pointer.
    TovStoredProc plain;
    EXPECT_EQ(IdentifyDataset(&q), QStringLiteral("TovQuery \"qMaps\" (No owner)\r\r") + q.SQLText());
    EXPECT_EQ(IdentifyDataset(&q, QStringLiteral("MapRecs")),
              QStringLiteral("TovQuery \"qMaps\" Owner: MapRecs\r\r") + q.SQLText());
    EXPECT_EQ(IdentifyDataset(&t), QStringLiteral("TovTable \"tMaps\" (No owner) TableName \"Maps\""));
    EXPECT_EQ(IdentifyDataset(&plain), QStringLiteral("(dataset unidentifiable)"));
    EXPECT_EQ(IdentifyDataset(nullptr), QStringLiteral("(dataset unidentifiable)"));
}

TEST_F(MapDatabase, CopiesOnlyMatchingDataFields)
{
    MapExecSQL(QStringLiteral("INSERT INTO ImageDigitise (ClientID, ImageID, X, Y, Zone) VALUES (1, 8, 1.5, 2.5, 55)"));
    TovQuery source;
    source.SetDatabaseName(MapAlias);
    // Each column tests one rule: Zone returns 99 where the table has 55, so the copied value must
    // come from the query; Unknown has no partner in the target and is passed over; AutoRecID is
    // in both and is still left null.
    source.SetSQL(QStringLiteral("SELECT AutoRecID, ImageID, X, Y, 99 AS Zone, 'x' AS Unknown FROM ImageDigitise"));
    source.Open();
    TovTable target;
    target.SetDatabaseName(MapAlias);
    target.SetTableName(QStringLiteral("ImageDigitise"));
    // Y stands for a calculated field of the target, which is never written.
    target.FieldDefs().Update();
    for (int i = 0; i < target.FieldDefs().Count(); ++i) {
        TField *field = TField::Attach(target.FieldDefs()[i].CreateField(), &target);
        if (field->FieldName() == QLatin1String("Y"))
            field->SetFieldKind(fkCalculated);
    }
    target.Open();
    // Field values can be written only in an insert or edit state, so the caller starts the record
    // and also posts it; CopyMatchingFields does neither.
    target.Append();
    CopyMatchingFields(&source, &target);
    EXPECT_EQ(target.FieldByName(QStringLiteral("ImageID"))->AsInteger(), 8);
    EXPECT_DOUBLE_EQ(target.FieldByName(QStringLiteral("X"))->AsFloat(), 1.5);
    EXPECT_EQ(target.FieldByName(QStringLiteral("Zone"))->AsInteger(), 99);
    EXPECT_TRUE(target.FieldByName(QStringLiteral("Y"))->IsNull());
    EXPECT_TRUE(target.FieldByName(QStringLiteral("AutoRecID"))->IsNull());
    target.Post();
    // The source row has Zone 55, so the one row counted is the copy just posted.
    EXPECT_EQ(MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ImageDigitise WHERE Zone = 99")), 1);
}

TEST_F(MapDatabase, FieldSettersPostOnlyWhatTheyBegan)
{
    MapDataExecSQL(QStringLiteral("INSERT INTO MapDataSets (DataSetID, ClientID, [Year]) VALUES (1, 1, '2020')"));
    TovTable t;
    t.SetDatabaseName(DataAlias);
    t.SetTableName(QStringLiteral("MapDataSets"));
    t.Open();
    TField *year = t.FieldByName(QStringLiteral("Year"));
    // The expected texts below rest on a width of four characters.
    ASSERT_EQ(year->Size(), 4);
    // "20245" is cut to the field's four characters and not rejected. The table was only browsing,
    // so the setter starts the edit and posts it by itself, and the state is dsBrowse again.
    SetStringValue(year, QStringLiteral("20245"));
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT [Year] FROM MapDataSets"), QString()), QStringLiteral("2024"));
    // 255 is FF in hexadecimal, filled with zeros to the field's width of four.
    SetHexValue(year, 255);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT [Year] FROM MapDataSets"), QString()), QStringLiteral("00FF"));
    // Writes the digits 31 as they are; in hexadecimal the number would be 1F.
    SetHexValue2(year, 31);
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT [Year] FROM MapDataSets"), QString()), QStringLiteral("31"));
    // Inside the caller's own insert nothing is posted.
    t.Append();
    t.FieldByName(QStringLiteral("DataSetID"))->SetAsInteger(2);
    SetStringValue(year, QStringLiteral("1999"));
    // The record was begun by the caller, so the setter leaves it open. Posting here would store a
    // half-filled row before the other fields are set.
    EXPECT_EQ(t.State(), dsInsert);
    t.Post();
    EXPECT_EQ(MapDataSQLScalar(QStringLiteral("SELECT [Year] FROM MapDataSets WHERE DataSetID = 2"), QString()),
              QStringLiteral("1999"));
}

TEST_F(MapDatabase, OpenAndCloseFailuresEndInTheSilentAbort)
{
    TovTable missing;
    missing.SetName(QStringLiteral("Missing"));
    missing.SetDatabaseName(MapAlias);
    missing.SetTableName(QStringLiteral("NoSuchTable"));
    // The middle of the message is the engine's own wording, so only the fixed start and end are
    // compared.
    const QString message = AbortMessage(FHooks, [&] { OpenTb(&missing); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Database error \""))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\" while in function \"Open Dataset\""))) << message.toStdString();
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0);
    // An open dataset is left as it is.
    TovQuery open;
    open.SetDatabaseName(MapAlias);
    open.SetSQL(QStringLiteral("SELECT * FROM Maps"));
    open.Open();
    // The option marks whether OpenTb touched the dataset: it clears the options of one it opens,
    // so finding it still set shows that an open one was passed over.
    open.SetFilterOptions({foCaseInsensitive});
    OpenTb(&open);
    EXPECT_FALSE(open.FilterOptions().IsEmpty());
    CloseTb(&open);
    EXPECT_FALSE(open.Active());
    // CloseTb also releases the prepared statement, not just the cursor.
    EXPECT_FALSE(open.Prepared());
}

TEST_F(MapDatabase, FileDialogKeepsTheLastFolder)
{
    // The per-user settings of the map database's Config table.
    ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
    ConfigFiler::SetConfigDatabase(2, MapAlias);
    const QString shapes = FDir + QStringLiteral("/shapes");
    QDir().mkpath(shapes);
    // The dialog runs in ExistingFile mode and accepts only a file that is really there.
    QFile(shapes + QStringLiteral("/paddocks.shp")).open(QIODevice::WriteOnly);

    QFileDialog dialog;
    // The platform's own dialog would ignore the selection and the accept made from the timer, so
    // Qt's widget dialog is needed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList shownFilters;
    QString startFolder;
    const auto choose = [&](bool Accept) {
        // DialogExecute does not return until the dialog closes, so the answer is queued
        // beforehand and runs inside the dialog's event loop. Filters and folder are noted there
        // because the filters are put back once the call ends.
        QTimer::singleShot(0, &dialog, [&, Accept] {
            shownFilters = dialog.nameFilters();
            startFolder = dialog.directory().absolutePath();
            dialog.selectFile(shapes + QStringLiteral("/paddocks.shp"));
            // accept is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            QDialog &plain = dialog;
            Accept ? plain.accept() : plain.reject();
        });
    };
    choose(true);
    // The filter is in the "text|pattern" form. It has no "*.*", so an "All Files" entry is added
    // while the dialog is shown.
    EXPECT_TRUE(MapUtil::DialogExecute(&dialog, QStringLiteral("Shape Files (*.shp)|*.shp")));
    EXPECT_EQ(shownFilters, (QStringList{QStringLiteral("Shape Files (*.shp)"), QStringLiteral("All Files (*.*)")}));
    // Lower-case "files" is Qt's own initial filter, back in place after the call.
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("All files (*.*)")});
    // The folder is kept without the file name, and is what the next dialog starts in.
    EXPECT_EQ(ConfigFiler::GetConfigString(QStringLiteral("MA_LastPath"), QString()), shapes);

    // The next dialog starts there; a filter that has "*.*" stays as it is, "@" keeps the dialog's own.
    choose(false);
    EXPECT_FALSE(MapUtil::DialogExecute(&dialog, QStringLiteral("Any (*.*)|*.*")));
    EXPECT_EQ(startFolder, shapes);
    EXPECT_EQ(shownFilters, QStringList{QStringLiteral("Any (*.*)")});
    dialog.setNameFilters({QStringLiteral("Mine (*.mif)")});
    choose(false);
    EXPECT_FALSE(MapUtil::DialogExecute(&dialog, QStringLiteral("@")));
    EXPECT_EQ(shownFilters, QStringList{QStringLiteral("Mine (*.mif)")});
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Mine (*.mif)")});
    choose(false);
    // With no filter given, the "All Files" entry stands alone.
    EXPECT_FALSE(MapUtil::DialogExecute(&dialog, QString()));
    EXPECT_EQ(shownFilters, QStringList{QStringLiteral("All Files (*.*)")});
    // The settings live in the map database, so they are let go before TearDown closes the
    // session.
    ConfigFiler::CloseConfigDatabase(2);
}
