/*
 * Checks how TAccessDDF turns a schema's text into a database file, changes an existing file to
 * fit a new text and reads the text back out. The AccessDDF fixture writes tables and views as
 * schema XML, applies them by force to a file behind its own alias and returns the log; tests then
 * judge the log lines, the rows and the catalogue tables. Questions the processor asks go to a
 * fake that records them and gives scripted answers. The ProgramSchema tests apply the program's
 * own schema files by kind, compare file contents and keep two files open together.
 */
#include "lib/ovddf/ProcDDFAccess.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovxml/ovXML.h"
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Stands in for the questions asked during an update. Texts and captions are kept so a test can
// count them, or check that no question was asked.
class TFakeDialogs : public TDDFDialogs {
public:
    TDDFRebuildAnswer RebuildFailed(const QString &Caption, const QString &Text) override
    {
        Captions << Caption;
        Texts << Text;
        // Runs while the question is still open, so a test can clear an obstacle at the moment a
        // user would, just before Retry is returned.
        if (BeforeAnswer)
            BeforeAnswer();
        // Answers are used up in order. Once they run out the answer is Ignore, so a question no
        // test planned for cannot make the processor retry without end.
        return Answers.isEmpty() ? draIgnore : Answers.takeFirst();
    }
    bool ContinueQueries(const QString &Text) override
    {
        QueryTexts << Text;
        return Continue;
    }
    QList<TDDFRebuildAnswer> Answers;
    std::function<void()> BeforeAnswer;
    QStringList Captions, Texts, QueryTexts;
    bool Continue = true;
};

using TDefs = QList<std::pair<QString, QString>>;

// Gives each test a new folder, a database file in it and an alias for that file. Db stays open
// while a schema is applied, so a test can read and change the file between applications. Ddf
// holds the processor of the latest Apply, so its HasErrors and SchemaApplied can still be read
// afterwards, even when Apply threw.
class AccessDDF : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int n = 0;
        Alias = QStringLiteral("DDFTest%1").arg(++n);
        DBAlias::SetUserDatabaseAlias(Alias, Dir.filePath(QStringLiteral("test.mdb")));
        Db = TAccessDDF::OpenDatabase(Alias);
    }
    void TearDown() override
    {
        // The connection was opened by the alias, so it is closed before the alias is removed.
        Db.reset();
        DBAlias::DeleteDatabaseAlias(Alias, true);
    }

public:
    // Applies one database schema "Main" made of these tables and views, forced; returns the log.
    QStringList Apply(const TDefs &tables, const TDefs &views = {}, const QString &stamp = "20240301T10:20:30")
    {
        // The same stamp goes into the directory, the database element and both sections, so the
        // parts of the file agree on its age. Passing another stamp makes a newer or older schema
        // of the same tables.
        QByteArray xml = "<dbSchema Type=\"MSAccess\">\r\n<Contents>\r\n<Database Name=\"Main\" TimeStamp=\"" +
                         stamp.toLatin1() + "\" />\r\n</Contents>\r\n<Database Name=\"Main\" TimeStamp=\"" +
                         stamp.toLatin1() + "\">\r\n";
        for (const auto &[element, defs] : {std::pair{"Tables", &tables}, std::pair{"Views", &views}}) {
            xml += QByteArray("<") + element + " TimeStamp=\"" + stamp.toLatin1() + "\">\r\n";
            // Definitions are escaped, since a query may hold characters that mean something in
            // XML; names are written as they stand, so they must not.
            for (const auto &[name, text] : *defs)
                xml += "<Definition Name=\"" + name.toLatin1() + "\">" + ovXML::XMLEscape(text).toLatin1() +
                       "</Definition>\r\n";
            xml += QByteArray("</") + element + ">\r\n";
        }
        xml += "</Database>\r\n</dbSchema>\r\n";
        // Numbered from 1 within a test, so an earlier schema stays on disk and can be applied
        // once more, as schema1.xml is in the test of the version stamp.
        const QString path = Dir.filePath(QStringLiteral("schema%1.xml").arg(++Files));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        f.close();
        Ddf = std::make_unique<TAccessDDF>();
        Ddf->Dialogs = Dialogs;
        QStringList log;
        Ddf->OnLog = [&log](TCustomDDF *, const QString &text) { log << text; };
        // Forced, because tests apply several schemas under the same default stamp; without force
        // the second would find the file already stamped at that time and be skipped.
        Ddf->ApplySchemaFromFile(path, QStringLiteral("Main"), Alias, {doForceUpdate});
        return log;
    }

    void Exec(const QString &sql) { Db->Execute(sql); }
    // Rows of a query, fields joined by "|", rows by ";".
    QString Rows(const QString &sql)
    {
        TovQuery q;
        q.SetDatabaseName(Db->DatabaseName());
        q.SetSQL(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            // A null is written as the word null, so it differs from an empty string: a row of 0
            // and an empty text reads "0|".
            for (int i = 0; i < q.FieldCount(); ++i)
                values << (q.Fields()[i]->IsNull() ? QStringLiteral("null") : q.Fields()[i]->AsString());
            rows << values.join(u'|');
        }
        return rows.join(u';');
    }
    // Everything the file holds: schema objects, the catalog and the rows of T.
    // Index statements are left out when only their effect matters (re-created indexes read differently).
    QString Snapshot(bool indexSql = true)
    {
        // The result is one long text, meant for comparing a file with itself at another time.
        // Objects are ordered by name before they are joined, so the order of creation does not
        // matter. The ifnull is needed because a null in a concatenation makes the whole term
        // null, and group_concat would then drop the object. A table T with an ID must exist.
        const QString s = SqlName(Db->Schema());
        TEngine &e = TEngine::Instance();
        return e.Scalar(
                    QStringLiteral("SELECT group_concat(type || name || CASE WHEN type = 'index' AND NOT %2 THEN '' "
                                   "ELSE ifnull(sql, '') END, '|') FROM (SELECT * FROM %1.sqlite_master ORDER BY name)")
                        .arg(s, indexSql ? QStringLiteral("1") : QStringLiteral("0")))
                   .toString() +
               e.Scalar(QStringLiteral("SELECT group_concat(TableName || ColumnName || EngineType || Size || Required, "
                                       "'|') FROM (SELECT * FROM %1.MSysColumns ORDER BY TableName, ColumnName)")
                            .arg(s))
                   .toString() +
               e.Scalar(QStringLiteral("SELECT group_concat(TableName || IndexName || Fields, '|') FROM (SELECT * FROM "
                                       "%1.MSysIndexes ORDER BY TableName, IndexName)")
                            .arg(s))
                   .toString() +
               Rows(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    }
    QStringList Tables()
    {
        TStringList list;
        Db->GetTableNames(list, false);
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Strings(i);
        return out;
    }

    QTemporaryDir Dir;
    QString Alias;
    int Files = 0;
    std::unique_ptr<TovDatabase> Db;
    std::unique_ptr<TAccessDDF> Ddf;
    std::shared_ptr<TFakeDialogs> Dialogs = std::make_shared<TFakeDialogs>();
};

// A column line gives name, type, size and whether it is required: Code is text of 10 characters
// and required. After "Indexes:" come name, fields and flags, where P is primary and U unique;
// ByName ends in a comma because it has no flags.
const QString TDef = QStringLiteral("ID,A,0,0\r\nCode,S,10,1\r\nName,S,30,0\r\nQty,L,0,0\r\nIndexes:\r\n"
                                    "PrimaryKey,ID,PU\r\nByCode,Code,U\r\nByName,Name,");

void FillT(AccessDDF &t)
{
    t.Apply({{"T", TDef}});
    // Leaves the rows with ID 1 and 3. The gap shows whether a rebuild copies the counter's values
    // or numbers the rows afresh, and the nulls of row 3 show what becomes of empty values.
    for (const char *sql :
         {"INSERT INTO T (Code, Name, Qty) VALUES ('a', 'Alpha', 1)",
          "INSERT INTO T (Code, Name, Qty) VALUES ('b', 'Beta', 2)",
          "INSERT INTO T (Code, Name, Qty) VALUES ('c', null, null)", "DELETE FROM T WHERE Code = 'b'"})
        t.Db->Execute(QString::fromLatin1(sql));
}

int Count(const QStringList &log, const QString &start)
{
    int n = 0;
    for (const QString &l : log)
        n += l.startsWith(start) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(AccessDDF, VerifiesAltersAndRebuildsKeepingRows)
{
    FillT(*this);
    const QString rows = QStringLiteral("1|a|Alpha|1;3|c|null|null");
    ASSERT_EQ(Rows("SELECT * FROM T ORDER BY ID"), rows);

    QStringList log = Apply({{"T", TDef}});
    EXPECT_TRUE(log.contains(QStringLiteral("Verifying T")));
    EXPECT_EQ(Count(log, QStringLiteral("Reconfiguring Table:")), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Completed")));

    // A nullable column: one ALTER, no index rebuild.
    QString def = TDef;
    def.replace(QStringLiteral("Qty,L,0,0"), QStringLiteral("Qty,L,0,0\r\nNote,S,20,0"));
    log = Apply({{"T", def}});
    EXPECT_TRUE(log.contains(QStringLiteral("Reconfiguring Table: T")));
    EXPECT_TRUE(log.contains(QStringLiteral("New Column: ALTER TABLE [T] ADD COLUMN [Note] text(20)")));
    EXPECT_EQ(Count(log, QStringLiteral("New Column:")), 1);
    EXPECT_EQ(Count(log, QStringLiteral("Table T")), 0);
    EXPECT_EQ(Rows("SELECT ID, Code, Name, Qty FROM T ORDER BY ID"), rows);

    // A required column on a table with rows gets its type's zero.
    def.replace(QStringLiteral("Note,S,20,0"), QStringLiteral("Note,S,20,0\r\nFlag,L,0,1\r\nTag,S,5,1"));
    log = Apply({{"T", def}});
    EXPECT_TRUE(log.contains(QStringLiteral("New Column: ALTER TABLE [T] ADD COLUMN [Flag] long NOT NULL DEFAULT 0")));
    // The two rows read "0|" each: the number got 0 and the text got an empty string, not null.
    EXPECT_EQ(Rows("SELECT Flag, Tag FROM T ORDER BY ID"), QStringLiteral("0|;0|"));

    // Dropping an indexed column that a saved query names.
    Apply({{"T", def}}, {{"qNames", "SELECT Code, Name FROM T"}});
    // The index goes from the text together with its column; ByName has to be dropped first, as
    // SQLite refuses to drop a column that an index uses. The saved query is changed in the same
    // application, since its old text would name a column that is gone.
    def.replace(QStringLiteral("Name,S,30,0\r\n"), QString());
    def.replace(QStringLiteral("\r\nByName,Name,"), QString());
    log = Apply({{"T", def}}, {{"qNames", "SELECT Code FROM T"}});
    EXPECT_TRUE(log.contains(QStringLiteral("New Column: DROP INDEX [ByName] ON [T]")));
    EXPECT_TRUE(log.contains(QStringLiteral("New Column: ALTER TABLE [T] DROP COLUMN [Name]")));
    EXPECT_EQ(Rows("SELECT * FROM qNames ORDER BY Code"), QStringLiteral("a;c"));
    EXPECT_FALSE(Ddf->HasErrors);

    // Resize, retype and required: a rebuild that keeps counters and fills nulls of the now required column.
    def.replace(QStringLiteral("Code,S,10,1"), QStringLiteral("Code,S,20,1"));
    // Code grows, and Qty changes type and becomes required, which is not done by ALTER statements
    // here. The table is copied to ZTempTable under the new definition, the old one is set aside
    // as _OldT, and the copy takes the name T.
    def.replace(QStringLiteral("Qty,L,0,0"), QStringLiteral("Qty,F,0,1"));
    log = Apply({{"T", def}});
    for (const QString &line : {QStringLiteral("Slow Change"), QStringLiteral("Creating ZTempTable"),
                                QStringLiteral("Renaming T to _OldT"), QStringLiteral("Renaming ZTempTable to T")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    // The two are PrimaryKey and ByCode, the indexes left in the text after ByName went. These
    // messages are expected and do not set HasErrors.
    EXPECT_EQ(Count(log, QStringLiteral("Non fatal error dropping index [")), 2);
    EXPECT_FALSE(Ddf->HasErrors) << log.join('\n').toStdString();
    EXPECT_EQ(Rows("SELECT ID, Code, Qty, Flag FROM T ORDER BY ID"), QStringLiteral("1|a|1|0;3|c|0|0"));
    EXPECT_EQ(Tables(), QStringList({"T", "ZDDFInfo"}));
    // The highest ID is 3, so the next is 4 if the rebuild carried the counter over. The insert
    // after it uses 'A' and must fail against 'a', as the unique index takes no notice of case.
    Exec(QStringLiteral("INSERT INTO T (Code, Qty, Flag, Tag) VALUES ('d', 1.5, 0, '')"));
    EXPECT_EQ(Rows("SELECT ID FROM T WHERE Code = 'd'"), QStringLiteral("4"));
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO T (Code, Qty, Flag, Tag) VALUES ('A', 1, 0, '')")), Exception);

    // Verified again, nothing changes.
    log = Apply({{"T", def}});
    EXPECT_EQ(Count(log, QStringLiteral("Reconfiguring Table:")), 0);
    EXPECT_EQ(Count(log, QStringLiteral("Table T")), 0);
}

TEST_F(AccessDDF, FailedRebuildLeavesTheDatabaseAsItWas)
{
    FillT(*this);
    // A view holding the name the rebuild needs makes its fourth stage fail.
    Exec(QStringLiteral("CREATE VIEW [_OldT] AS SELECT 1 AS X"));
    QString def = TDef;
    def.replace(QStringLiteral("Code,S,10,1"), QStringLiteral("Code,S,20,1"));
    // The full text is compared after Abort. After Ignore the indexes are created again and their
    // statements may read differently, so the second snapshot leaves those statements out.
    const QString before = Snapshot();
    const QString beforeEffect = Snapshot(false);

    // With Abort the question is asked once, the table's error is logged and no version date is
    // set, so the file does not pass for updated.
    Dialogs->Answers = {draAbort};
    QStringList log = Apply({{"T", def}});
    ASSERT_EQ(Dialogs->Texts.size(), 1);
    EXPECT_EQ(Dialogs->Captions[0], QStringLiteral("Error updating database format!"));
    EXPECT_TRUE(Dialogs->Texts[0].startsWith(
        QStringLiteral("Unable to update the database format .. do you have the database open in another "
                       "application?\r\rTable: T, Stage: Copying Table T to _OldT\rError: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error processing table \"T\" - Operation aborted")));
    EXPECT_TRUE(Ddf->HasErrors);
    EXPECT_EQ(Count(log, QStringLiteral("Setting DB Version Date")), 0);
    EXPECT_EQ(Snapshot().toStdString(), before.toStdString());

    // Ignore goes on with the indexes of the table, as after a rebuild.
    Dialogs->Texts.clear();
    Dialogs->Answers = {draIgnore};
    log = Apply({{"T", def}});
    EXPECT_EQ(Dialogs->Texts.size(), 1);
    EXPECT_EQ(Count(log, QStringLiteral("Non fatal error dropping index")), 0);
    EXPECT_EQ(Snapshot(false).toStdString(), beforeEffect.toStdString());

    // Retry after the obstacle is gone starts again from the intact table.
    Dialogs->Texts.clear();
    Dialogs->Answers = {draRetry};
    // The view is dropped from inside the question, over the fixture's own connection. Retry then
    // runs the rebuild from its first stage, and the single question shows that the second run got
    // through.
    Dialogs->BeforeAnswer = [this] { Exec(QStringLiteral("DROP VIEW [_OldT]")); };
    Apply({{"T", def}});
    EXPECT_EQ(Dialogs->Texts.size(), 1);
    EXPECT_FALSE(Ddf->HasErrors);
    EXPECT_EQ(Rows("SELECT * FROM T ORDER BY ID"), QStringLiteral("1|a|Alpha|1;3|c|null|null"));
    TovTable t;
    t.SetDatabaseName(Db->DatabaseName());
    t.SetTableName(QStringLiteral("T"));
    t.FieldDefs().Update();
    // The size of 20 proves that the rebuild took place; the rows alone would look the same
    // without it.
    EXPECT_EQ(t.FieldDefs().Find(QStringLiteral("Code"))->Size, 20);
}

TEST_F(AccessDDF, PrimaryIndexTurnsNullsToZero)
{
    // P starts with no index, so a null in K is accepted; the primary key added below cannot hold
    // one.
    Apply({{"P", "K,L,0,0\r\nV,S,5,0"}});
    Exec(QStringLiteral("INSERT INTO P (K, V) VALUES (null, 'x')"));
    Exec(QStringLiteral("INSERT INTO P (K, V) VALUES (5, 'y')"));
    const QStringList log = Apply({{"P", "K,L,0,0\r\nV,S,5,0\r\nIndexes:\r\nPrimaryKey,K,PU"}});
    EXPECT_TRUE(log.contains(QStringLiteral("  Number of indexes has changed")));
    EXPECT_EQ(Rows("SELECT K, V FROM P ORDER BY K"), QStringLiteral("0|x;5|y"));
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO P (K, V) VALUES (5, 'z')")), Exception);
}

TEST_F(AccessDDF, ExpressionKeyCountsNullAsZero)
{
    // W gets its key on an update, X with its creation.
    Apply({{"W", "A,L,0,0\r\nB,L,0,0\r\nV,S,5,0\r\nIndexes:\r\nV,V,"}});
    // In the AB line the two fields are split by a semicolon and the flags are U and E. E makes
    // the key compare a null as 0. W already exists with index V alone, so the key has to be added
    // beside an index that stays.
    const QString keyed = QStringLiteral("A,L,0,0\r\nB,L,0,0\r\nV,S,5,0\r\nIndexes:\r\nAB,A;B,UE\r\nV,V,");
    Apply({{"W", keyed}, {"X", keyed}});
    EXPECT_FALSE(Ddf->HasErrors);
    for (const char *table : {"W", "X"}) {
        // With null counted as 0 these keys are 1,0 then 1,2 then 2,0 then 0,2, so they all
        // differ. The four rows of the next loop give 1,0 twice and 0,2 twice and must be refused.
        for (const char *row : {"1, null, 'x'", "1, 2, 'x'", "2, null, 'x'", "null, 2, 'x'"})
            Exec(QStringLiteral("INSERT INTO %1 (A, B, V) VALUES (%2)").arg(QLatin1String(table), QLatin1String(row)));
        // A null and a 0 are the same key; two nulls are too.
        for (const char *row : {"1, 0, 'd'", "1, null, 'd'", "null, 2, 'd'", "0, 2, 'd'"})
            EXPECT_THROW(Exec(QStringLiteral("INSERT INTO %1 (A, B, V) VALUES (%2)")
                                  .arg(QLatin1String(table), QLatin1String(row))),
                         Exception)
                << table << row;
        Exec(QStringLiteral("INSERT INTO %1 (A, B, V) VALUES (3, 3, 'x')").arg(QLatin1String(table)));
        // Four rows from the first loop and the row 3,3 make 5, so no refused row was kept.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("5"));
        // The plain index stays plain, and the key lists its fields as they are.
        EXPECT_EQ(Rows(QStringLiteral("SELECT Fields, IsUnique <> 0 FROM MSysIndexes WHERE TableName = '%1' ORDER BY "
                                      "IndexName")
                           .arg(QLatin1String(table))),
                  QStringLiteral("A;B|-1;V|0"))
            << table;
    }
}

TEST_F(AccessDDF, SavedQueriesAreCreatedUsedAndExtracted)
{
    FillT(*this);
    // A plain selection, a crosstab, whose columns come from the data, and an action query, which
    // must be stored without being run.
    const TDefs views = {{"qCodes", "SELECT Code, Qty FROM T WHERE Qty Is Not Null"},
                         {"qCross", "TRANSFORM Sum(Qty) AS S SELECT Name FROM T GROUP BY Name PIVOT Code"},
                         {"qBump", "UPDATE T SET Qty = Qty + 1"}};
    Apply({{"T", TDef}}, views);
    EXPECT_EQ(Rows("SELECT Count(*) FROM qCodes"), QStringLiteral("1"));

    TAccessDDF ddf;
    ddf.ExtractSchema(Alias, QStringLiteral("Out"), {}, nullptr);
    TDDFDatabaseSchema *out = ddf.FindDatabase(QStringLiteral("Out"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Views.Count(), 3);
    // Matched by name, so the test does not depend on the order of extraction. The texts must come
    // back exactly as given.
    for (int i = 0; i < out->Views.Count(); ++i) {
        const TDDFItem *item = out->Views.GetObject(i);
        const auto it = std::find_if(views.begin(), views.end(), [&](const auto &v) { return v.first == item->Name; });
        ASSERT_NE(it, views.end()) << item->Name.toStdString();
        EXPECT_EQ(item->Definition, it->second);
    }
    const auto cross = std::find_if(views.begin(), views.end(), [](const auto &v) { return v.first == "qCross"; });
    // The columns are Name and then one for each Code, here a and c. Row c has neither Name nor
    // Qty, which gives three nulls; Alpha has 1 under a. That 1 also shows that storing qBump did
    // not run it.
    EXPECT_EQ(Rows(cross->second), QStringLiteral("null|null|null;Alpha|1|null"));
    ASSERT_EQ(out->Tables.Count(), 2);
    EXPECT_EQ(out->Tables.GetObject(0)->Name, QStringLiteral("T"));
    EXPECT_EQ(out->Tables.GetObject(0)->Definition,
              QStringLiteral("ID,A,0,0\r\nCode,S,10,1\r\nName,S,30,0\r\nQty,L,0,0\r\nIndexes:\r\n"
                             "PrimaryKey,ID,PU\r\nByCode,Code,U\r\nByName,Name,"));

    // A failing query asks whether to go on; No ends the application of the schema.
    const TDefs bad = {{"qBad", "SELECT FROM WHERE"}, {"qLater", "SELECT Code FROM T"}};
    // qBad fails and the fake says to go on, so qLater, which comes after it, is still created.
    Apply({{"T", TDef}}, bad);
    ASSERT_EQ(Dialogs->QueryTexts.size(), 1);
    EXPECT_TRUE(Dialogs->QueryTexts[0].startsWith(QStringLiteral("qBad\n\nError: ")));
    EXPECT_TRUE(Dialogs->QueryTexts[0].endsWith(QStringLiteral("\n\nContinue processing Queries?")));
    EXPECT_EQ(Rows("SELECT Count(*) FROM qLater"), QStringLiteral("2"));
    Dialogs->Continue = false;
    // Apply throws here, but it stored the processor in Ddf first, so SchemaApplied can still be
    // read.
    EXPECT_THROW(Apply({{"T", TDef}}, bad), EAbort);
    EXPECT_FALSE(Ddf->SchemaApplied);

    // The file opens under another alias, views and all: their text names no schema.
    Db.reset();
    // A second alias for the same file gives it another schema name in the engine. A view whose
    // stored text named the first schema would fail to open here.
    DBAlias::SetUserDatabaseAlias(QStringLiteral("Elsewhere"), Dir.filePath(QStringLiteral("test.mdb")));
    {
        auto other = TAccessDDF::OpenDatabase(QStringLiteral("Elsewhere"));
        TovQuery q;
        q.SetDatabaseName(other->DatabaseName());
        q.SetSQL(QStringLiteral("SELECT Count(*) FROM qLater"));
        ASSERT_NO_THROW(q.Open());
        EXPECT_EQ(q.Fields()[0]->AsInteger(), 2);
        EXPECT_NE(other->Schema(), Alias.toLower());
    }
    DBAlias::DeleteDatabaseAlias(QStringLiteral("Elsewhere"), true);
    Db = TAccessDDF::OpenDatabase(Alias);
}

// A trigger in the engine's own dialect is created in the file's schema, replaced when the schema is applied again
// and never listed among the saved queries; a text naming another trigger is refused with the schema's question.
TEST_F(AccessDDF, TriggersAreCreatedReplacedAndNotListedAsQueries)
{
    const QString logT = QStringLiteral("L,S,10,0\r\n");
    const auto trigger = [](const char *value) {
        return QStringLiteral("CREATE TRIGGER T$log AFTER INSERT ON T BEGIN INSERT INTO L (L) VALUES ('%1'); END")
            .arg(QLatin1String(value));
    };
    Apply({{"T", TDef}, {"L", logT}}, {{"T$log", trigger("first")}});
    Exec(QStringLiteral("INSERT INTO T (Code) VALUES ('a')"));
    Apply({{"T", TDef}, {"L", logT}}, {{"T$log", trigger("second")}});
    Exec(QStringLiteral("INSERT INTO T (Code) VALUES ('b')"));
    // One row for each insert: a trigger left over from the first schema would fire again on the
    // second insert and give "first;first;second".
    EXPECT_EQ(Rows("SELECT L FROM L ORDER BY L"), QStringLiteral("first;second"));
    TStringList queries;
    Db->GetQueryNames(queries);
    EXPECT_LT(queries.IndexOf(QStringLiteral("T$log")), 0);
    EXPECT_TRUE(Dialogs->QueryTexts.empty());

    // The item is called T$other but its text creates T$log, so the names disagree and the
    // processor asks whether to go on.
    Apply({{"T", TDef}, {"L", logT}}, {{"T$other", trigger("third")}});
    ASSERT_EQ(Dialogs->QueryTexts.size(), 1);
    EXPECT_TRUE(Dialogs->QueryTexts[0].startsWith(QStringLiteral("T$other\n\nError: ")));
}

TEST_F(AccessDDF, VersionStamp)
{
    TAccessDDF ddf;
    // A file without a stamp table answers with 1 January 1970, older than the schemas used here,
    // and raises no error.
    EXPECT_EQ(ddf.GetDBVersionDate(Alias, QStringLiteral("ZDDFInfo")), SysUtils::EncodeDate(1970, 1, 1));

    // A stamp table the first two attempts cannot write.
    Exec(QStringLiteral("CREATE TABLE ZDDFInfo (Other long)"));
    // The table exists but lacks the columns for a stamp, so writing by query and by table both
    // fail; the third attempt makes the table again and then writes the date.
    const QStringList log = Apply({{"A", "X,L,0,0"}});
    const TDateTime stamp = SysUtils::EncodeDate(2024, 3, 1) + SysUtils::EncodeTime(10, 20, 30, 0);
    for (const QString &line : {QStringLiteral(" ****** Setting DB Version FAILED with error ... "),
                                QStringLiteral("  2nd Attempt : Trying again using a TTable instead of TQuery ...."),
                                QStringLiteral("  ****** 2nd Attempt FAILED with error ... "),
                                QStringLiteral("  3rd Attempt : Version table re-created."),
                                QStringLiteral("  3rd Attempt : DB Version Date set.")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    EXPECT_EQ(ddf.GetDBVersionDate(Alias, QStringLiteral("ZDDFInfo")), stamp);

    // Stamped at the very instant of the schema: not applied again unless forced.
    TAccessDDF again;
    QStringList second;
    again.OnLog = [&second](TCustomDDF *, const QString &text) { second << text; };
    // This is the file from the first Apply of this test, with the same stamp and without force. A
    // single line is logged and the schema is skipped, so equal times count as up to date.
    again.ApplySchemaFromFile(Dir.filePath(QStringLiteral("schema1.xml")), QStringLiteral("Main"), Alias, {});
    EXPECT_FALSE(again.SchemaApplied);
    EXPECT_EQ(second.size(), 1);

    // A table of the schema that fails leaves the stamp unwritten.
    const QStringList failed = Apply({{"A", "X,L,0,0"}, {"B", "Y,L,0,0\r\nIndexes:\r\nI,Nope,"}, {"C", "Z,Q,0,0"}}, {},
                                     QStringLiteral("20250101T00:00:00"));
    // B has an index on Nope, a column it does not define, and C has the type Q. The new stamp is
    // of 2025; the file must still answer 2024, so that the schema counts as not yet applied.
    EXPECT_TRUE(Ddf->HasErrors);
    EXPECT_EQ(Count(failed, QStringLiteral("Setting DB Version Date")), 0);
    EXPECT_EQ(ddf.GetDBVersionDate(Alias, QStringLiteral("ZDDFInfo")), stamp);
}

TEST_F(AccessDDF, ClientAndUserKeysDefaultToZero)
{
    // Neither table is in the schema applied below, which names just N. The processor still gives
    // their key columns a default, so applying a schema can change tables outside it.
    Exec(QStringLiteral("CREATE TABLE OnlyUser (UserID long, Name text(10))"));
    Exec(QStringLiteral("CREATE TABLE Both (ClientID long, UserID long, Name text(10))"));
    Exec(QStringLiteral("INSERT INTO OnlyUser (Name) VALUES ('u')"));
    Exec(QStringLiteral("INSERT INTO Both (Name) VALUES ('b')"));
    Apply({{"N", "ClientID,L,0,0\r\nName,S,10,0"}});
    EXPECT_EQ(Rows("SELECT UserID FROM OnlyUser"), QStringLiteral("0"));
    EXPECT_EQ(Rows("SELECT ClientID, UserID FROM Both"), QStringLiteral("0|0"));
    // The checks above cover rows that were there before; these inserts name no key and so show
    // that the columns now have a default.
    for (const char *table : {"OnlyUser", "Both", "N"})
        Exec(QStringLiteral("INSERT INTO %1 (Name) VALUES ('new')").arg(QLatin1String(table)));
    EXPECT_EQ(Rows("SELECT UserID FROM OnlyUser WHERE Name = 'new'"), QStringLiteral("0"));
    EXPECT_EQ(Rows("SELECT ClientID, UserID FROM Both WHERE Name = 'new'"), QStringLiteral("0|0"));
    EXPECT_EQ(Rows("SELECT ClientID FROM N"), QStringLiteral("0"));
}

// A work table made by SELECT ... INTO keeps a computed column without a type; its rebuild for the keys' defaults
// copies it as it is, asking nothing.
TEST_F(AccessDDF, AWorkTableWithAComputedColumnIsRebuiltForItsKeys)
{
    Exec(QStringLiteral("CREATE TABLE Animals (UserID long, Born datetime, Name text(10))"));
    Exec(QStringLiteral("INSERT INTO Animals (UserID, Born, Name) VALUES (3, 46000, 'a')"));
    Exec(QStringLiteral("SELECT UserID, 46010 - Born AS AgeDays, Name INTO Work FROM Animals"));
    Apply({{"N", "ClientID,L,0,0\r\nName,S,10,0"}});
    EXPECT_EQ(Dialogs->Captions, QStringList()) << Dialogs->Texts.join(u'\n').toStdString();
    // 46010 - 46000 gives an AgeDays of 10, which must come through the rebuild unchanged.
    EXPECT_EQ(Rows("SELECT UserID, AgeDays, Name FROM Work"), QStringLiteral("3|10|a"));
    Exec(QStringLiteral("INSERT INTO Work (AgeDays, Name) VALUES (4, 'b')"));
    EXPECT_EQ(Rows("SELECT UserID, AgeDays FROM Work WHERE Name = 'b'"), QStringLiteral("0|4"));
}

TEST_F(AccessDDF, ConnectionsAreNamedByCounterAndZapDropsTables)
{
    // The connection name is the alias followed by a counter, so cutting off the alias leaves the
    // number. Two connections to one alias therefore have different names.
    auto a = TAccessDDF::OpenDatabase(Alias);
    auto b = TAccessDDF::OpenDatabase(Alias);
    const int na = a->DatabaseName().mid(Alias.size()).toInt();
    const int nb = b->DatabaseName().mid(Alias.size()).toInt();
    EXPECT_EQ(nb, na + 1);
    a.reset();
    b.reset();
    Apply({{"A", "X,L,0,0"}, {"B", "Y,S,5,1"}});
    EXPECT_EQ(Tables(), QStringList({"A", "B", "ZDDFInfo"}));
    TAccessDDF ddf;
    QStringList log;
    ddf.OnLog = [&log](TCustomDDF *, const QString &text) { log << text; };
    ddf.ZapDB(Alias);
    // The stamp table ZDDFInfo goes as well. The list is read through Db, which stayed open
    // meanwhile.
    EXPECT_TRUE(Tables().isEmpty());
    EXPECT_EQ(log, QStringList({"Database Zapped!"}));
}

TEST(ProgramSchema, CreatesEveryDatabaseAndLeavesItAloneNextTime)
{
    QTemporaryDir dir;
    for (const QString &kind : SchemaFixture::Kinds()) {
        const QString path = dir.filePath(kind + QStringLiteral(".mdb"));
        SchemaFixture::ApplySchema(kind, path);
        const QString alias = QStringLiteral("Again") + kind;
        DBAlias::SetUserDatabaseAlias(alias, path);
        TAccessDDF ddf;
        QStringList log;
        ddf.OnLog = [&log](TCustomDDF *, const QString &text) { log << text; };
        ddf.ApplySchemaFromFile(SchemaFixture::SchemaFile(kind), kind, alias, {});
        EXPECT_FALSE(ddf.SchemaApplied) << kind.toStdString();
        // One line that begins with the quoted alias is all that an up-to-date file may produce;
        // work on a table would log more.
        ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("DB \"") + alias + '"'));
        DBAlias::DeleteDatabaseAlias(alias, true);
    }
    // The client database holds the program's own tables.
    const QString alias = QStringLiteral("ProgramVEK");
    DBAlias::SetUserDatabaseAlias(alias, dir.filePath(QStringLiteral("VEK.mdb")));
    auto db = TAccessDDF::OpenDatabase(alias);
    TStringList tables;
    db->GetTableNames(tables, false);
    for (const char *t : {"Config", "EditDelete", "Formulae", "ImportInfo", "Packages", "Units", "ZDDFInfo"})
        EXPECT_GE(tables.IndexOf(QLatin1String(t)), 0) << t;
    db.reset();
    DBAlias::DeleteDatabaseAlias(alias, true);
}

// Everything a database file holds, as text: its schema rows and every table's rows, sorted (the processor's own
// runs differ in the order they write the rows of its catalogue).
QString FileContents(const QString &path)
{
    QStringList out;
    sqlite3 *db = nullptr;
    // The file is read by SQLite directly, read-only and apart from the engine, so the comparison
    // does not depend on the code under test. sqlite3_open_v2 can hand back a handle even when it
    // fails, which is why it is closed on that path too.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("<cannot open>");
    }
    const auto rows = [&](const QString &sql) {
        QStringList result;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringList{QStringLiteral("<cannot read> ") + sql};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            // A null column comes back as a null pointer, which QString turns into an empty
            // string, so null and empty look alike in this text.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            result << fields.join(u'|');
        }
        sqlite3_finalize(st);
        return result;
    };
    const QStringList master =
        rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
    out << master;
    for (const QString &table :
         rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        QStringList content = rows(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        content.sort();
        out << table + QStringLiteral(":") << content;
    }
    sqlite3_close(db);
    return out.join(u'\n');
}

// The fixtures' databases are copies of the build's; a copy holds what the processor itself makes.
TEST(ProgramSchema, AFixtureDatabaseHoldsWhatTheProcessorMakes)
{
    QTemporaryDir dir;
    for (const QString &kind : SchemaFixture::Kinds()) {
        const QString applied = dir.filePath(kind + QStringLiteral("-applied.db"));
        const QString copied = dir.filePath(kind + QStringLiteral("-copied.db"));
        SchemaFixture::ApplySchema(kind, applied);
        SchemaFixture::CreateDatabase(kind, copied);
        const QString made = FileContents(applied);
        // Guards against two unreadable files passing as equal: the heading appears only if the
        // file was opened and its tables were listed.
        EXPECT_TRUE(made.contains(QStringLiteral("ZDDFInfo:"))) << kind.toStdString();
        EXPECT_EQ(FileContents(copied), made) << kind.toStdString();
    }
    // An empty file left by a caller is replaced the same way; a database that has tables gets the schema applied.
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), empty);
    // The loop above must have made Mapping-applied.db, so Mapping has to be one of the kinds.
    EXPECT_EQ(FileContents(empty), FileContents(dir.filePath(QStringLiteral("Mapping-applied.db"))));
}

// The queries database shares table names with the client database (Activities, Units, ...) but not all their
// columns. Open first, it must not stand in for the client file when the client file's tables are read, by the
// schema's application or by the undoing of the client's part of a transaction.
TEST(ProgramSchema, AnOpenFileWithTablesOfTheSameNamesDoesNotHideAnotherFilesColumns)
{
    QTemporaryDir dir;
    const QString queriesPath = dir.filePath(QStringLiteral("VEKQueries.mdb"));
    SchemaFixture::CreateDatabase(QStringLiteral("VEKQueries"), queriesPath);
    const QString queriesAlias = QStringLiteral("OpenQueries");
    DBAlias::SetUserDatabaseAlias(queriesAlias, queriesPath);
    // Opened before the client file, so that a table name without a schema could find this file's
    // table first.
    auto queries = TAccessDDF::OpenDatabase(queriesAlias);
    const auto fieldNames = [](const QString &alias, const QString &table) {
        TovTable t;
        t.SetDatabaseName(alias);
        t.SetTableName(table);
        t.FieldDefs().Update();
        QStringList names;
        for (int i = 0; i < t.FieldDefs().Count(); ++i)
            names << t.FieldDefs()[i].Name;
        return names;
    };
    // If the queries file had a URI column too, the test could not tell the two files apart.
    ASSERT_FALSE(fieldNames(queriesAlias, QStringLiteral("Activities")).contains(QStringLiteral("URI")));

    // Made and then verified by a forced application while the queries file stays open.
    const QString clientPath = dir.filePath(QStringLiteral("VEK.mdb"));
    EXPECT_NO_THROW(SchemaFixture::ApplySchema(QStringLiteral("VEK"), clientPath));
    EXPECT_NO_THROW(SchemaFixture::ApplySchema(QStringLiteral("VEK"), clientPath));
    const QString clientAlias = QStringLiteral("OpenClient");
    DBAlias::SetUserDatabaseAlias(clientAlias, clientPath);
    auto client = TAccessDDF::OpenDatabase(clientAlias);
    // For three shared names the column must be there in one file and missing in the other, so a
    // lookup that ends in the wrong file fails one of the two checks.
    for (const char *table : {"Activities", "CottonMicronaire", "SoilTest"}) {
        EXPECT_TRUE(fieldNames(clientAlias, QLatin1String(table)).contains(QStringLiteral("URI"))) << table;
        EXPECT_FALSE(fieldNames(queriesAlias, QLatin1String(table)).contains(QStringLiteral("URI"))) << table;
    }

    // The client's part of a transaction the queries database opened is undone column by column of its own file.
    client->Execute(QStringLiteral("INSERT INTO Units (UnitID, Unit, ClientID, PexFactor) VALUES (1, 'kg', 0, 1.5)"));
    // The queries database begins the transaction and the client joins it; the client's rollback
    // must restore its row while the outer transaction goes on to commit. Unit is text and
    // PexFactor a number with a fraction, so both kinds of value have to come back.
    queries->StartTransaction();
    client->StartTransaction();
    client->Execute(QStringLiteral("UPDATE Units SET Unit = 'g', PexFactor = 2 WHERE UnitID = 1"));
    client->Rollback();
    queries->Commit();
    TovQuery unit;
    unit.SetDatabaseName(clientAlias);
    unit.SetSQL(QStringLiteral("SELECT Unit, PexFactor FROM Units WHERE UnitID = 1"));
    unit.Open();
    EXPECT_EQ(unit.Fields()[0]->AsString(), QStringLiteral("kg"));
    EXPECT_DOUBLE_EQ(unit.Fields()[1]->AsFloat(), 1.5);
    unit.Close();
    client.reset();
    queries.reset();
    DBAlias::DeleteDatabaseAlias(clientAlias, true);
    DBAlias::DeleteDatabaseAlias(queriesAlias, true);
}

TEST_F(AccessDDF, SchemaListedOnlyInTheDirectoryAndSqlWithoutTarget)
{
    const QString path = Dir.filePath(QStringLiteral("dironly.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // Ghost is in the directory, but no Database element follows with its contents, so the name
    // alone must not count as a schema.
    f.write("<dbSchema Type=\"MSAccess\">\r\n<Contents>\r\n<Database Name=\"Ghost\" TimeStamp=\"20240101T00:00:00\" "
            "/>\r\n</Contents>\r\n</dbSchema>\r\n");
    f.close();
    TAccessDDF ddf;
    EXPECT_EQ(TestSupport::MessageOf([&] { ddf.ApplySchemaFromFile(path, QStringLiteral("Ghost"), Alias, {}); }),
              QStringLiteral("Schema name \"Ghost\" not found."));
    EXPECT_FALSE(ddf.SchemaApplied);
    EXPECT_THROW(ddf.ExtractSchema(Alias, QStringLiteral("Out"), {doGenerateSQL}, nullptr), Exception);
}

// Rows 1-10 with 9 and 10 deleted: 11 comes next, before a rebuild and after it, whether the counter is the key or
// stands beside another key.
TEST_F(AccessDDF, RebuildKeepsWhatCountersHandedOut)
{
    const TDefs tables = {{"KeyCounter", "ID,A,0,0\r\nName,S,20,0\r\nIndexes:\r\nPrimaryKey,ID,PU"},
                          {"SideCounter", "Code,S,5,1\r\nID,A,0,0\r\nName,S,20,0\r\nIndexes:\r\nPrimaryKey,Code,PU"}};
    // SideCounter needs a Code, its required key, so the name fills both columns; both %1 take the
    // same value.
    const auto insert = [this](const QString &table, const QString &name) {
        Exec(table == u"KeyCounter"
                 ? QStringLiteral("INSERT INTO KeyCounter (Name) VALUES ('%1')").arg(name)
                 : QStringLiteral("INSERT INTO SideCounter (Code, Name) VALUES ('%1', '%1')").arg(name));
    };
    Apply(tables);
    for (const auto &[table, def] : tables) {
        // The highest ID left is 8. A rebuild that derived the counter from the rows would hand
        // out 9, so the 11 expected later proves that the counter itself was carried over.
        for (int i = 1; i <= 10; ++i)
            insert(table, QString::number(i));
        Exec(QStringLiteral("DELETE FROM %1 WHERE ID >= 9").arg(table));
    }
    // Two sizes that differ from the first and from each other, so both applications change the
    // Name column and force a rebuild.
    TDefs wider = tables, narrower = tables;
    for (auto &d : wider)
        d.second.replace(QStringLiteral("Name,S,20,0"), QStringLiteral("Name,S,40,0"));
    for (auto &d : narrower)
        d.second.replace(QStringLiteral("Name,S,20,0"), QStringLiteral("Name,S,30,0"));
    const QStringList log = Apply(wider);
    EXPECT_EQ(Count(log, QStringLiteral("Slow Change")), 2);
    EXPECT_FALSE(Ddf->HasErrors) << log.join('\n').toStdString();
    for (const auto &[table, def] : tables) {
        insert(table, QStringLiteral("x"));
        EXPECT_EQ(Rows(QStringLiteral("SELECT ID FROM %1 WHERE Name = 'x'").arg(table)), QStringLiteral("11"))
            << table.toStdString();
        // Deleted again and rebuilt again: still never handed out twice.
        Exec(QStringLiteral("DELETE FROM %1 WHERE Name = 'x'").arg(table));
    }
    Apply(narrower);
    for (const auto &[table, def] : tables) {
        insert(table, QStringLiteral("y"));
        // Row 11 is gone and 12 follows it, so 9, 10 and 11 are not given out again.
        EXPECT_EQ(Rows(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(table)),
                  QStringLiteral("1;2;3;4;5;6;7;8;12"))
            << table.toStdString();
    }
}

// A retyped or shrunk column keeps only values it can hold: what the engine converts is converted, the rest is cut
// or emptied, and each such value is logged with its table, field and key.
TEST_F(AccessDDF, RetypedAndShrunkColumnsHoldOnlyWhatTheyCan)
{
    const QString thirty = QStringLiteral("abcdefghij0123456789ABCDEFGHIJ");
    Apply(
        {{"R", "ID,A,0,0\r\nQty,S,10,0\r\nName,S,40,0\r\nFlag,S,5,0\r\nNeed,S,10,1\r\nIndexes:\r\nPrimaryKey,ID,PU"}});
    Exec(QStringLiteral("INSERT INTO R (Qty, Name, Flag, Need) VALUES ('123', 'short', 'Yes', '7')"));
    Exec(QStringLiteral("INSERT INTO R (Qty, Name, Flag, Need) VALUES ('abc', '%1', 'No', 'x')").arg(thirty));
    Exec(QStringLiteral("INSERT INTO R (Qty, Name, Flag, Need) VALUES (' 4.6 ', null, 'maybe', '-2')"));
    Exec(QStringLiteral("INSERT INTO R (Qty, Name, Flag, Need) VALUES (null, '%1', '', '9999999999')")
             .arg(thirty.left(10)));

    const QStringList log = Apply(
        {{"R", "ID,A,0,0\r\nQty,L,0,0\r\nName,S,10,0\r\nFlag,B,0,0\r\nNeed,L,0,1\r\nIndexes:\r\nPrimaryKey,ID,PU"}});
    EXPECT_FALSE(Ddf->HasErrors) << log.join('\n').toStdString();
    QStringList fitted;
    for (const QString &l : log)
        if (l.startsWith(QStringLiteral("Table \"R\"")))
            fitted << l;
    // Ordered by column, then by key. Values that fit are not listed: '123', 'Yes', 'No', '-2',
    // the nulls, and the name of exactly 10 characters. A value that cannot be held empties an
    // optional column, but Need is required and gets 0; 9999999999 is numeric yet too large for a
    // 32-bit long.
    EXPECT_EQ(fitted, QStringList({
                          "Table \"R\", field \"Qty\", key ID=2: \"abc\" cannot be held as long and was emptied",
                          "Table \"R\", field \"Qty\", key ID=3: \" 4.6 \" rounded to 5",
                          "Table \"R\", field \"Name\", key ID=2: \"" + thirty + "\" cut to 10 characters",
                          "Table \"R\", field \"Flag\", key ID=3: \"maybe\" cannot be held as yesno and was emptied",
                          "Table \"R\", field \"Need\", key ID=2: \"x\" cannot be held as long and was replaced by 0",
                          "Table \"R\", field \"Need\", key ID=4: \"9999999999\" cannot be held as long and was "
                          "replaced by 0",
                      }))
        << log.join('\n').toStdString();
    // As stored: numbers where the columns are numbers, no text longer than its column.
    const QString stored =
        TEngine::Instance()
            .Scalar(QStringLiteral("SELECT group_concat(ID || ':' || quote(Qty) || ':' || quote(Name) || ':' || "
                                   "quote(Flag) || ':' || quote(Need), ' ') FROM (SELECT * FROM %1.R ORDER BY ID)")
                        .arg(SqlName(Db->Schema())))
            .toString();
    // quote() puts text in quotation marks and leaves numbers bare, so a bare 5 shows a stored
    // number. Yes is held as -1 and No as 0; the empty Flag of row 4 became NULL without a log
    // line.
    EXPECT_EQ(stored, QStringLiteral("1:123:'short':-1:7 2:NULL:'abcdefghij':0:0 3:5:NULL:NULL:-2 "
                                     "4:NULL:'abcdefghij':NULL:0"));
}

// A binary column keeps every byte, verifies as itself, can be added to a table that has rows, and a memo column
// retyped to binary is rebuilt.
TEST_F(AccessDDF, BinaryColumnsHoldBytes)
{
    // The length is given because the bytes include zeros, the first byte among them, which would
    // end a C string. The quote marks and 0xff would suffer if the value went through text or the
    // source of a statement.
    const QByteArray bytes("\x00\xff\x89PNG\r\n\x1a\n\x00'\"", 13);
    Apply({{"P", "ID,A,0,0\r\nPic,O,0,0\r\nNote,M,0,0\r\nIndexes:\r\nPrimaryKey,ID,PU"}});
    TovQuery insert;
    insert.SetDatabaseName(Db->DatabaseName());
    insert.SetSQL(QStringLiteral("INSERT INTO P (Pic, Note) VALUES (:Pic, 'n')"));
    insert.ParamByName(QStringLiteral("Pic")).SetValue(bytes);
    insert.ExecSQL();
    auto stored = [this](const char *Column) {
        TovQuery q;
        q.SetDatabaseName(Db->DatabaseName());
        q.SetSQL(QStringLiteral("SELECT %1 FROM P").arg(QLatin1String(Column)));
        q.Open();
        return q.Fields()[0]->AsBytes();
    };
    EXPECT_EQ(stored("Pic"), bytes);

    QStringList log = Apply({{"P", "ID,A,0,0\r\nPic,O,0,0\r\nNote,M,0,0\r\nIndexes:\r\nPrimaryKey,ID,PU"}}, {},
                            QStringLiteral("20240302T10:20:30"));
    EXPECT_FALSE(log.join('\n').contains(QStringLiteral("changed"))) << log.join('\n').toStdString();
    // Note goes from M to O, which forces the rebuild, and Thumb is new. Pic is read again
    // afterwards, as the copy must not alter its bytes.
    log = Apply({{"P", "ID,A,0,0\r\nPic,O,0,0\r\nNote,O,0,0\r\nThumb,O,0,0\r\nIndexes:\r\nPrimaryKey,ID,PU"}}, {},
                QStringLiteral("20240303T10:20:30"));
    EXPECT_FALSE(Ddf->HasErrors) << log.join('\n').toStdString();
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("<Field \"Note\" Datatype changed>")))
        << log.join('\n').toStdString();
    EXPECT_EQ(stored("Pic"), bytes);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Thumb FROM P")), QStringLiteral("null"));
}

// What an interrupted creation by an earlier version left out: counter and Yes/No triggers, the counter's row, an
// index's catalogue row (its physical index still there) and a physical index (its row still there).
TEST_F(AccessDDF, VerifyRepairsWhatAnInterruptedCreationLeftOut)
{
    const QString def = QStringLiteral("Code,S,10,1\r\nSeq,A,0,0\r\nName,S,30,0\r\nActive,B,0,0\r\nIndexes:\r\n"
                                       "PrimaryKey,Code,PU\r\nByName,Name,");
    Apply({{"H", def}});
    Exec(QStringLiteral("INSERT INTO H (Code, Name, Active) VALUES ('a', 'Zulu', True)"));
    TEngine &e = TEngine::Instance();
    const QString s = SqlName(Db->Schema());
    // The names are joined by character 31, a control character not expected in a name, and split
    // on it again. Four triggers are expected, for the counter Seq and the Yes/No column Active
    // together.
    const QString triggers =
        e.Scalar(QStringLiteral("SELECT group_concat(name, char(31)) FROM %1.sqlite_master WHERE type = 'trigger' AND "
                                "tbl_name = 'H'")
                     .arg(s))
            .toString();
    ASSERT_EQ(triggers.split(QChar(31)).size(), 4);
    // These statements go to the engine directly, under the schema name, so a catalogue row and
    // the physical object it describes can be removed one without the other.
    for (const QString &t : triggers.split(QChar(31)))
        e.Exec(QStringLiteral("DROP TRIGGER %1.%2").arg(s, SqlName(t)));
    e.Exec(QStringLiteral("DELETE FROM %1.MSysCounters WHERE TableName = 'H'").arg(s));
    e.Exec(QStringLiteral("DELETE FROM %1.MSysIndexes WHERE TableName = 'H' AND IndexName = 'ByName'").arg(s));
    e.Exec(QStringLiteral("DROP INDEX %1.%2").arg(s, SqlName(QStringLiteral("H$PrimaryKey"))));
    // The objects were removed behind the back of the translation layer, so what it has cached is
    // discarded before more statements run.
    e.ClearTranslationCache();
    // What the half-made table lets in.
    Exec(QStringLiteral("INSERT INTO H (Code, Name, Active) VALUES ('b', 'Alpha', 5)"));
    // Without its key index the table accepts a second 'a'. It is deleted again, because a unique
    // key could not be rebuilt over two equal codes.
    Exec(QStringLiteral("INSERT INTO H (Code, Name, Active) VALUES ('a', 'Twice', 0)"));
    Exec(QStringLiteral("DELETE FROM H WHERE Name = 'Twice'"));
    ASSERT_EQ(Rows("SELECT Code, Seq FROM H ORDER BY Code"), QStringLiteral("a|1;b|null"));

    QStringList log = Apply({{"H", def}});
    EXPECT_FALSE(Ddf->HasErrors) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Reason:  <Field \"Seq\" counter triggers, counter row missing> <Field "
                                            "\"Active\" Yes/No triggers missing> ")))
        << log.join('\n').toStdString();
    EXPECT_EQ(Count(log, QStringLiteral("Warning: Error creating index")), 0) << log.join('\n').toStdString();
    // Row b gets 2, the number after the 1 already in the table, and its Active of 5 reads as
    // True.
    EXPECT_EQ(Rows("SELECT Code, Seq, Active FROM H ORDER BY Code"), QStringLiteral("a|1|True;b|2|True"));

    // Whole again: counters number, Yes/No holds -1, the key is unique, and the index is found by its name.
    Exec(QStringLiteral("INSERT INTO H (Code, Name, Active) VALUES ('c', 'Mike', 3)"));
    EXPECT_EQ(Rows("SELECT Seq, Active FROM H WHERE Code = 'c'"), QStringLiteral("3|True"));
    // Read through the engine, without the database layer's True and False, the stored values show
    // as -1, including those given as 5 and 3.
    EXPECT_EQ(e.Scalar(QStringLiteral("SELECT group_concat(Active) FROM %1.H").arg(s)).toString(),
              QStringLiteral("-1,-1,-1"));
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO H (Code, Name) VALUES ('a', 'Again')")), Exception);
    TovTable t;
    t.SetDatabaseName(Db->DatabaseName());
    t.SetTableName(QStringLiteral("H"));
    t.SetIndexName(QStringLiteral("ByName"));
    ASSERT_NO_THROW(t.Open());
    // By name Alpha comes first; by key it would be Zulu of row a, so the first record shows that
    // ByName is in use.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Alpha"));
    t.Close();

    // And nothing more to repair next time.
    log = Apply({{"H", def}});
    EXPECT_EQ(Count(log, QStringLiteral("Reconfiguring Table:")), 0) << log.join('\n').toStdString();
    EXPECT_EQ(Count(log, QStringLiteral("Table H")), 0) << log.join('\n').toStdString();
}

TEST(DDFDialogs, TheDefaultQuestionsGoThroughTheMessageHooks)
{
    struct TRecording : TMessageHooks {
        int Ask(TMessageKind kind, const QString &caption, const QString &, int buttons, int defaultButton,
                int escapeButton) override
        {
            Kinds << int(kind);
            Captions << caption;
            Shapes << QList<int>{buttons, defaultButton, escapeButton};
            return Answer;
        }
        QList<int> Kinds;
        QStringList Captions;
        QList<QList<int>> Shapes;
        int Answer = mbRetry;
    } hooks;
    // The hooks are set for the whole process and this object is a local, so they are set back to
    // null at the end, before it goes.
    MessageHooks::SetHooks(&hooks);
    TDDFDialogs dialogs;
    const struct {
        int answer;
        TDDFRebuildAnswer expected;
    } rebuilds[] = {{mbAbort, draAbort}, {mbRetry, draRetry}, {mbIgnore, draIgnore}};
    for (const auto &c : rebuilds) {
        hooks.Answer = c.answer;
        EXPECT_EQ(dialogs.RebuildFailed(QStringLiteral("Error updating database format!"), QStringLiteral("t")),
                  c.expected);
    }
    // Retry is both the default and the escape button, so escaping from the question neither
    // aborts nor ignores.
    EXPECT_EQ(hooks.Shapes.last(), (QList<int>{mbAbort | mbRetry | mbIgnore, mbRetry, mbRetry}));
    EXPECT_EQ(hooks.Captions.last(), QStringLiteral("Error updating database format!"));
    hooks.Answer = mbYes;
    EXPECT_TRUE(dialogs.ContinueQueries(QStringLiteral("q")));
    hooks.Answer = mbNo;
    EXPECT_FALSE(dialogs.ContinueQueries(QStringLiteral("q")));
    // Here Yes is the default, but escape means No, which ends the work on the queries.
    EXPECT_EQ(hooks.Shapes.last(), (QList<int>{mbYes | mbNo, mbYes, mbNo}));
    EXPECT_EQ(hooks.Captions.last(), QStringLiteral("Error"));
    EXPECT_EQ(hooks.Kinds.last(), int(TMessageKind::Critical));
    MessageHooks::SetHooks(nullptr);
}
