// The edit and delete log: dataset handlers, the SQL-driven loggers and keys no quoting style can hold.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"

namespace {

// Gives each test two farms with known keys and a log that is switched on. Rows() turns the
// EditDelete table into one text per row, so a test can compare the whole log at once.
class EditDeleteLog : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, because the statements below need its databases.
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        // Farms are keyed by ClientID and FarmID; ChemRecs by AutoRecID; PABR has no key rows.
        for (const char *key : {"'Farms', 'FarmID'", "'Farms', 'ClientID'", "'ChemRecs', 'AutoRecID'"})
            dbUtil::ExecQueriesSQL(
                QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES (") +
                QLatin1String(key) + QStringLiteral(", False, True)"));
        // Both farms share ClientID 5 and differ in FarmID, so their key texts are "5;12" and
        // "5;13".
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm, URI) VALUES (12, 5, 'Home', 'u12')"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm, URI) VALUES (13, 5, 'Hill', 'u13')"));
        // The log object is fetched only after the key rows and the configuration are in place, so
        // it cannot have read an earlier state of either.
        Log = EditOrDelete::GetEditOrDelete();
        Log->SetRecordEditsDeletes(true);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the log goes first, then the configuration,
        // and the databases last.
        EditOrDelete::FreeEditOrDelete();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // Every logged row as "Table|Old|New|E/D|URI|NewURI", in insertion order.
    QStringList Rows()
    {
        QStringList rows;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral(
            "SELECT TableName, OldKeyValues, NewKeyValues, EditOrDelete, URIField, NewURiField FROM EditDelete "
            "ORDER BY rowid"));
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cols;
            // The bound must equal the number of columns in the SELECT, and the column order there
            // sets the order of the parts in the text.
            for (int i = 0; i < 6; ++i)
                cols << q->Fields()[i]->AsString();
            rows << cols.join(u'|');
        }
        return rows;
    }

    // The table comes back open but without event handlers, so a test has to attach them before
    // its first Edit. The caller owns it and, as a local, it is gone before TearDown frees the
    // log.
    std::unique_ptr<TovTable> FarmsTable()
    {
        auto t = std::make_unique<TovTable>();
        t->SetDatabaseName(QStringLiteral("VekLocal"));
        t->SetTableName(QStringLiteral("Farms"));
        t->Open();
        return t;
    }

    // Borrowed: the object ends with FreeEditOrDelete, after which the pointer has to be fetched
    // again.
    TEditOrDelete *Log = nullptr;
};

} // namespace

TEST_F(EditDeleteLog, EditsOfATableLogOldAndNewKeysThroughItsEvents)
{
    std::unique_ptr<TovTable> farms = FarmsTable();
    // BeforeEdit notes the old keys and BeforePost pairs them with the new ones, so both are
    // needed for an edit, while a delete needs one call. The empty name leaves the table's name to
    // be taken from the dataset.
    farms->BeforeEdit = [this](TDataSet *d) { Log->BeforeEdit(d, QString()); };
    farms->BeforePost = [this](TDataSet *d) { Log->BeforePost(d, QString()); };
    farms->BeforeDelete = [this](TDataSet *d) { Log->BeforeDelete(d, QString()); };
    ASSERT_TRUE(farms->Locate(QStringLiteral("FarmID"), 12));

    // A non-key field: equal key texts, in field-name order (ClientID before FarmID).
    farms->Edit();
    farms->FieldByName(QStringLiteral("Farm"))->SetAsString(QStringLiteral("Home block"));
    farms->Post();
    // A key change, with a new URI.
    farms->Edit();
    // The old key must come from the time of Edit: by the time of the post the field already holds
    // 20, and "5;12" could no longer be read from it.
    farms->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(20);
    farms->FieldByName(QStringLiteral("URI"))->SetAsString(QStringLiteral("u20"));
    farms->Post();
    ASSERT_TRUE(farms->Locate(QStringLiteral("FarmID"), 13));
    farms->Delete();

    // The three rows follow the three actions. Only the key change has different halves, 5;12 to
    // 5;20 and u12 to u20; the delete repeats its key and URI in both.
    EXPECT_EQ(Rows(),
              QStringList({QStringLiteral("Farms|5;12|5;12|E|u12|u12"), QStringLiteral("Farms|5;12|5;20|E|u12|u20"),
                           QStringLiteral("Farms|5;13|5;13|D|u13|u13")}));
}

TEST_F(EditDeleteLog, KeysHoldingBothQuoteCharactersNeitherBlockNorBreakTheRow)
{
    // Imported data: a key value with ' and " must be logged and must not stop the user's post.
    dbUtil::ExecQueriesSQL(QStringLiteral(
        "INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('Farms', 'Farm', False, True)"));
    // Farm has just become a third key field. The object is made anew so that the added row counts
    // whatever the old one had already read from FieldList.
    EditOrDelete::FreeEditOrDelete();
    Log = EditOrDelete::GetEditOrDelete();
    const QString awkward = QStringLiteral("O'Brien's \"Top\" pdk");
    // Quote throws on a text holding both quote characters, so the UPDATE below builds its literal
    // with QuoteSQLString.
    EXPECT_THROW(dbUtil::Quote(awkward), Exception);
    Exec(QStringLiteral("UPDATE Farms SET Farm = ") + dbUtil::QuoteSQLString(awkward) +
         QStringLiteral(" WHERE FarmID = 12"));
    std::unique_ptr<TovTable> farms = FarmsTable();
    farms->BeforeEdit = [this](TDataSet *d) { Log->BeforeEdit(d, QString()); };
    farms->BeforePost = [this](TDataSet *d) { Log->BeforePost(d, QString()); };
    ASSERT_TRUE(farms->Locate(QStringLiteral("FarmID"), 12));
    farms->Edit();
    farms->FieldByName(QStringLiteral("Farmcode"))->SetAsString(QStringLiteral("H1"));
    EXPECT_NO_THROW(farms->Post());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farmcode FROM Farms WHERE FarmID = 12")), QStringLiteral("H1"));
    // With three keys in field-name order, Farm stands between ClientID and FarmID. Farmcode is
    // not a key, so the old and new texts are equal.
    const QString keys = QStringLiteral("5;") + awkward + QStringLiteral(";12");
    EXPECT_EQ(Rows(), QStringList(QStringLiteral("Farms|") + keys + u'|' + keys + QStringLiteral("|E|u12|u12")));

    // The delete handler likewise.
    EXPECT_NO_THROW(Log->BeforeDelete(farms.get(), QString()));
    // The handler was called directly and no record was deleted; the second row comes from the
    // handler alone.
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(EditDeleteLog, NothingIsLoggedWhenOffOrForAnotherTableThanTheEditedOne)
{
    std::unique_ptr<TovTable> farms = FarmsTable();
    // The switch has to silence the dataset handlers and the SQL loggers alike, so both kinds are
    // called before the log is checked.
    Log->SetRecordEditsDeletes(false);
    Log->BeforeEdit(farms.get(), QString());
    Log->BeforePost(farms.get(), QString());
    Log->BeforeDelete(farms.get(), QString());
    Log->LogEditsForSQL(QStringLiteral("Farms"), QStringLiteral("SELECT * FROM Farms"));
    Log->LogKeyChangesForSQL(QStringLiteral("Farms"), QStringLiteral("SELECT * FROM Farms"), QStringLiteral("9"),
                             QStringLiteral("FarmID"));
    EXPECT_TRUE(Rows().isEmpty());
    // The setting is the client's own and is read again.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), true);
    // Reading the setting also turns recording back on: the delete at the end of this test is
    // logged although nothing calls SetRecordEditsDeletes(true) again.
    EXPECT_TRUE(Log->ReadRecordEditsDeletes());

    // A post of a query for another table than the last edit writes nothing.
    Log->BeforeEdit(farms.get(), QString());
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PABR"));
    // The last BeforeEdit was for Farms, so there are no old keys that belong to PABR, and pairing
    // the two would log a false change.
    Log->BeforePost(q.get(), QStringLiteral("PABR"));
    EXPECT_TRUE(Rows().isEmpty());
    // A table without key rows logs empty key texts.
    Log->BeforeDelete(q.get(), QStringLiteral("PABR"));
    // Lacking key rows does not suppress the entry: the table name and the D are still written,
    // with the key and URI parts empty.
    EXPECT_EQ(Rows(), QStringList(QStringLiteral("PABR|||D||")));
}

TEST_F(EditDeleteLog, SqlDrivenLoggersAndRecordTableQueries)
{
    // One entry is written for each row the statement returns, so its ORDER BY also fixes the
    // order of the log.
    Log->LogEditsForSQL(QStringLiteral("Farms"), QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
    Log->LogKeyChangesForSQL(QStringLiteral("farms"), QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"),
                             QStringLiteral("7"), QStringLiteral("clientid"));
    // A broken statement ends silently.
    Log->LogDeletesForSQL(QStringLiteral("Farms"), QStringLiteral("SELECT * FROM NoSuchTable"));
    // The lower-case "farms" and "clientid" are matched without regard to case and logged as
    // Farms. The given 7 replaces only the ClientID part of the new key, so 5;12 becomes 7;12.
    EXPECT_EQ(Rows(),
              QStringList({QStringLiteral("Farms|5;12|5;12|E|u12|u12"), QStringLiteral("Farms|5;13|5;13|E|u13|u13"),
                           QStringLiteral("Farms|5;12|7;12|E|u12|u12"), QStringLiteral("Farms|5;13|7;13|E|u13|u13")}));

    // A query named after a record table logs against that kind's physical table.
    Exec(QStringLiteral("DELETE FROM EditDelete"));
    // AutoRecID is the only key field listed for ChemRecs, so the ClientID of 5 must not show up
    // in the key text.
    Exec(QStringLiteral("INSERT INTO ChemRecs (AutoRecID, ClientID, URI) VALUES (4, 5, 'c4')"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ChemRecs"));
    q->SetName(QStringLiteral("chemrecs"));
    Log->BeforeDelete(q.get(), QString());
    q->SetName(QStringLiteral("Unnamed"));
    Log->BeforeDelete(q.get(), QString());
    // "Unnamed" matches no table with key rows, so its key texts are empty. The URI is still c4,
    // because it is read from the query's own record.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("ChemRecs|4|4|D|c4|c4"), QStringLiteral("Unnamed|||D|c4|c4")}));
}
