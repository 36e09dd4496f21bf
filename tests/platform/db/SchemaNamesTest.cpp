// The engine's names of each schema (what TableExists and the translator's look-ups answer from) follow the
// connection's own DDL without reading sqlite_master again, and still see what they cannot follow: another
// connection's change, a rollback, a renamed table, the tables a virtual table makes of its own.

#include "tests/platform/db/DbFixture.h"

#include "platform/db/Engine.h"

#include <sqlite3.h>

#include <QMap>
#include <QSet>

#include <cstring>

namespace {

// Counts the statements that read one schema's sqlite_master, while on.
struct TMasterReads {
  QByteArray Needle;
  bool On = true;
  int Count = 0;
  // Of those, the ones that read every name (not one name, nor one row).
  int Whole = 0;
};

int CountMasterReads(unsigned, void* ctx, void*, void* text) {
  auto* reads = static_cast<TMasterReads*>(ctx);
  const char* sql = static_cast<const char*>(text);
  if (reads->On && std::strstr(sql, reads->Needle.constData())) {
    ++reads->Count;
    if (std::strstr(sql, "tbl_name FROM ")) ++reads->Whole;
  }
  return 0;
}

QString Folded(const QString& name) {
  QString k = name;
  for (QChar& c : k)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return k;
}

class SchemaNamesTest : public DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    Schema = Db->Schema();
    Reads.Needle = (SqlName(Schema) + QStringLiteral(".sqlite_master")).toUtf8();
    sqlite3_trace_v2(Engine().Handle(), SQLITE_TRACE_STMT, &CountMasterReads, &Reads);
  }
  void TearDown() override {
    sqlite3_trace_v2(Engine().Handle(), 0, nullptr, nullptr);
    DbFixture::TearDown();
  }

  static TEngine& Engine() { return TEngine::Instance(); }

  // The kinds of every name in a schema's sqlite_master as NameKinds gives them (1 table, 2 view, 4 other),
  // read afresh through the C API on the connection itself (which sees its own open transaction and temp).
  QMap<QString, int> Stored(const QString& schema) {
    Reads.On = false;
    QMap<QString, int> kinds;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT type, name FROM %1.sqlite_master").arg(SqlName(schema)).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(Engine().Handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QByteArray type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      kinds[Folded(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))))] |=
          type == "table" ? 1 : type == "view" ? 2 : 4;
    }
    sqlite3_finalize(st);
    Reads.On = true;
    return kinds;
  }

  // NameKinds agrees with sqlite_master for every name there and every name given (gone ones too), whatever
  // the letters' case.
  void ExpectNamesAsStored(const QString& schema, const QStringList& probes, const QString& why) {
    const QMap<QString, int> stored = Stored(schema);
    QSet<QString> names(probes.begin(), probes.end());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) names.insert(it.key());
    for (const QString& n : names) {
      EXPECT_EQ(Engine().NameKinds(schema, n), stored.value(Folded(n))) << qPrintable(why) << ": " << qPrintable(n);
      EXPECT_EQ(Engine().NameKinds(schema, n.toUpper()), stored.value(Folded(n))) << qPrintable(why) << ": " << qPrintable(n);
    }
  }

  QString Schema;
  TMasterReads Reads;
};

// Runs one statement: "kept:" through a kept statement (prepared once, run again), "raw:" through the C API on the
// connection (prepared by other code), "other:" through another connection on the file, "look:" looks a name up;
// else through Exec. %1 is the test database's schema.
void RunStatement(const QString& statement, const QString& schema, const QString& path) {
  TEngine& engine = TEngine::Instance();
  const qsizetype colon = statement.indexOf(QLatin1Char(':'));
  const QString how = colon > 0 && colon < 6 ? statement.left(colon) : QString();
  QString sql = how.isEmpty() ? statement : statement.mid(colon + 1);
  if (sql.contains(QLatin1String("%1"))) sql = sql.arg(how == QLatin1String("other") ? QStringLiteral("main") : SqlName(schema));
  if (how == QLatin1String("look")) {
    engine.NameKinds(schema, QStringLiteral("A"));
  } else if (how == QLatin1String("other") || how == QLatin1String("raw")) {
    sqlite3* other = engine.Handle();
    if (how == QLatin1String("other")) {
      ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
      sqlite3_busy_timeout(other, 5000);
    }
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    if (how == QLatin1String("other")) sqlite3_close(other);
  } else if (how == QLatin1String("kept")) {
    TCachedStatement st(sql);
    while (st.Step()) {
    }
  } else {
    engine.Exec(sql);
  }
}

TEST_F(SchemaNamesTest, NamesFollowEachFormOfDdlAsAFreshReadGivesThem) {
  const QString other = QDir(TestSupport::SandboxDir()).filePath(QStringLiteral("SchemaNamesOther.db"));
  QFile::remove(other);
  struct TCase {
    const char* What;
    QStringList Sql;
    int Reads;  // reads of the test schema's sqlite_master the case and its check may take
  };
  const std::vector<TCase> cases = {
      {"a table with AUTOINCREMENT and UNIQUE (its counters' table, its own index)",
       {"CREATE TABLE %1.A (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT UNIQUE)"}, 0},
      {"a table keyed by text, an index, a trigger, a view and a trigger on the view",
       {"CREATE TABLE %1.B (K TEXT PRIMARY KEY, V)", "CREATE INDEX %1.B_V ON B(V)",
        "CREATE TRIGGER %1.B_T AFTER INSERT ON B BEGIN SELECT 1; END", "CREATE VIEW %1.BV AS SELECT * FROM B",
        "CREATE TRIGGER %1.BV_T INSTEAD OF INSERT ON BV BEGIN SELECT 1; END"},
       0},
      {"IF NOT EXISTS that finds the names (in other letters)",
       {"CREATE TABLE IF NOT EXISTS %1.b (X)", "CREATE INDEX IF NOT EXISTS %1.b_v ON b(V)",
        "CREATE VIEW IF NOT EXISTS %1.bv AS SELECT 2", "CREATE TRIGGER IF NOT EXISTS %1.b_t AFTER INSERT ON b BEGIN SELECT 2; END",
        "CREATE TABLE IF NOT EXISTS %1.bV (X)"},
       0},
      {"a dropped view takes its trigger", {"DROP VIEW %1.bv"}, 0},
      {"a temp table and a temp trigger on the file's table",
       {"CREATE TEMP TABLE T1 (X)", "CREATE TEMP TRIGGER T1_T AFTER INSERT ON %1.B BEGIN SELECT 1; END"}, 0},
      {"a dropped table takes its indexes and triggers, the temp one too", {"DROP TABLE %1.B"}, 0},
      {"a dropped name made again as another kind", {"CREATE VIEW %1.B AS SELECT 1 AS X", "DROP TABLE IF EXISTS %1.Absent"}, 0},
      {"a kept statement", {"kept:CREATE TABLE IF NOT EXISTS %1.K (X)"}, 0},
      {"kept statements run again after what they did was undone (SQLite prepares them again)",
       {"DROP TABLE %1.K", "kept:CREATE TABLE IF NOT EXISTS %1.K (X)", "kept:DROP VIEW IF EXISTS %1.B",
        "CREATE VIEW %1.B AS SELECT 2 AS X", "kept:DROP VIEW IF EXISTS %1.B"},
       1},
      // (SQLite rolls back the failed statement's own transaction, which changed no name: the names stay.)
      {"DDL that fails as it runs", {"INSERT INTO %1.K VALUES (1), (1)", "CREATE UNIQUE INDEX %1.K_X ON K(X)"}, 0},
      // Each undoes a table the names held, and another connection's change then gives the schema the version
      // number the names had.
      {"a transaction rolled back",
       {"BEGIN", "CREATE TABLE %1.R (X)", "look:", "ROLLBACK", "other:CREATE TABLE %1.R1 (X)"}, 1},
      {"a savepoint rolled back",
       {"BEGIN", "SAVEPOINT P", "CREATE TABLE %1.R2 (X)", "look:", "ROLLBACK TO P", "RELEASE P", "COMMIT",
        "other:CREATE TABLE %1.R3 (X)"},
       1},
      {"a savepoint rolled back by other code",
       {"BEGIN", "SAVEPOINT P", "CREATE TABLE %1.R4 (X)", "look:", "raw:ROLLBACK TO P; RELEASE P", "COMMIT",
        "other:CREATE TABLE %1.R5 (X)"},
       1},
      {"DDL prepared by other code", {"raw:CREATE TABLE %1.R6 (X); DROP TABLE %1.R1"}, 1},
      {"a renamed table", {"ALTER TABLE %1.A RENAME TO A2", "ALTER TABLE %1.A2 ADD COLUMN W"}, 1},
      {"another connection's CREATE and DROP", {"other:CREATE TABLE %1.Elsewhere (X)", "other:DROP TABLE %1.R3"}, 1},
      {"a virtual table and the tables it makes", {"CREATE VIRTUAL TABLE %1.RT USING rtree(ID, X0, X1)"}, 1},
      {"a virtual table dropped with its tables", {"DROP TABLE %1.RT"}, 1},
      // Another file's coming and going changes nothing of this schema: its names are not read again.
      {"another file attached and detached", {QStringLiteral("ATTACH DATABASE '%2' AS NkOther").arg(other), "DETACH DATABASE NkOther"}, 0},
      {"temp objects dropped", {"CREATE INDEX temp.T1_X ON T1(X)", "DROP INDEX temp.T1_X", "DROP TABLE temp.T1"}, 0},
  };
  const QStringList probes = {"A", "A2", "B", "B_V", "B_T", "BV", "BV_T", "T1", "T1_T", "T1_X", "K", "K_X", "R", "R1", "R2", "R3", "R4", "R5", "R6",
                              "Elsewhere", "RT", "RT_node", "Absent", "sqlite_sequence", "sqlite_autoindex_A_1",
                              "sqlite_autoindex_B_1"};
  for (const TCase& c : cases) {
    // The names are read before the case, so that the case changes names the engine holds.
    Engine().NameKinds(Schema, QStringLiteral("A"));
    Engine().NameKinds(QStringLiteral("temp"), QStringLiteral("A"));
    Reads.Count = 0;
    for (const QString& sql : c.Sql) {
      try {
        RunStatement(sql, Schema, Path);
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(QLatin1String(c.What), QLatin1String("DDL that fails as it runs")) << qPrintable(e.Message());
      }
    }
    ExpectNamesAsStored(Schema, probes, QLatin1String(c.What));
    ExpectNamesAsStored(QStringLiteral("temp"), probes, QLatin1String(c.What));
    EXPECT_EQ(Reads.Count, c.Reads) << c.What;
  }
  EXPECT_TRUE(Engine().TableExists(Schema, QStringLiteral("elsewhere")));
  EXPECT_FALSE(Engine().TableExists(Schema, QStringLiteral("R")));
  // A file attached under a name another file had: none of the other's names stay.
  for (const char* sql : {"CREATE TABLE Only1 (X)", "CREATE TABLE Only2 (X)"}) {
    QFile::remove(other);
    const QString schema = Engine().Attach(other, QStringLiteral("NkOther"));
    Engine().Exec(QString::fromLatin1(sql).replace(QLatin1String("Only"), SqlName(schema) + QStringLiteral(".Only")));
    ExpectNamesAsStored(schema, {QStringLiteral("Only1"), QStringLiteral("Only2")}, QString::fromLatin1(sql));
    // Nor any of its tables' columns: a table of the same name in each file is described as this file has it.
    const QString column = QString::fromLatin1(sql).contains(QLatin1String("Only1")) ? QStringLiteral("First")
                                                                                     : QStringLiteral("Second");
    Engine().Exec(QStringLiteral("CREATE TABLE %1.Same (%2)").arg(SqlName(schema), column));
    const std::vector<TColumnInfo> columns = Engine().Columns(schema, QStringLiteral("Same"));
    ASSERT_EQ(columns.size(), 1u) << sql;
    EXPECT_EQ(columns[0].Name, column) << sql;
    Engine().Detach(schema);
  }
}

TEST_F(SchemaNamesTest, MakingTablesReadsTheNamesOnce) {
  // Each table as the schema processor makes it: created after a look-up, with triggers, counters and indexes.
  constexpr int Tables = 30;
  for (int i = 0; i < Tables; ++i)
    MakeTable(QStringLiteral("Made%1").arg(i),
              {{"ID", ftAutoInc}, {"Code", ftString, 10}, {"Done", ftBoolean}, {"Counted", ftAutoInc}},
              {"PrimaryKey:ID:p", "ByCode:Code:u"});
  // Every name read once, after a few tables asked for one by one.
  EXPECT_LE(Reads.Whole, 1);
  EXPECT_LE(Reads.Count, 9);
  ExpectNamesAsStored(Schema, {QStringLiteral("Made0"), QStringLiteral("Made29"), QStringLiteral("Made30")},
                      QStringLiteral("made"));
  // The translator finds the last table made.
  Exec(QStringLiteral("INSERT INTO Made29 (Code, Done) VALUES ('x', 1)"));
  auto q = Query(QStringLiteral("SELECT Code, Done FROM Made29"));
  q->Open();
  EXPECT_EQ(q->FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("x"));
}

}  // namespace

namespace {

// Whether a file has a table is told from SQLite's own schema, without reading every name of the file, and as
// the file is now when another connection has made or dropped tables since.
TEST_F(SchemaNamesTest, TablesAreToldWithoutReadingEveryName) {
  for (const char* sql : {"CREATE TABLE %1.T1 (X)", "CREATE VIEW %1.V1 AS SELECT 1 AS X", "other:CREATE TABLE %1.Other1 (X)"})
    RunStatement(QString::fromLatin1(sql), Schema, Path);
  Reads.Count = Reads.Whole = 0;
  EXPECT_TRUE(Engine().TableExists(Schema, QStringLiteral("t1")));
  EXPECT_TRUE(Engine().TableExists(Schema, QStringLiteral("OTHER1")));
  // A view, and a name that is neither, read by their names alone.
  EXPECT_TRUE(Engine().TableExists(Schema, QStringLiteral("v1")));
  EXPECT_FALSE(Engine().TableExists(Schema, QStringLiteral("Absent")));
  EXPECT_EQ(Reads.Whole, 0);
  struct TCase {
    const char* Sql;
    const char* Name;
    bool Exists;
  };
  for (const TCase& c : {TCase{"other:DROP TABLE %1.T1", "T1", false}, TCase{"other:CREATE TABLE %1.T2 (X)", "t2", true},
                         TCase{"DROP TABLE %1.T2", "T2", false}, TCase{"CREATE TABLE %1.T3 (X)", "T3", true},
                         TCase{"other:DROP VIEW %1.V1", "V1", false}}) {
    RunStatement(QString::fromLatin1(c.Sql), Schema, Path);
    EXPECT_EQ(Engine().TableExists(Schema, QString::fromLatin1(c.Name)), c.Exists) << c.Sql;
  }
  // A view is no table; the names read for it answer the rest as they are stored.
  RunStatement(QStringLiteral("CREATE VIEW %1.V2 AS SELECT 2 AS X"), Schema, Path);
  EXPECT_TRUE(Engine().TableExists(Schema, QStringLiteral("V2")));
  ExpectNamesAsStored(Schema, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("V1"),
                               QStringLiteral("V2"), QStringLiteral("Other1"), QStringLiteral("sqlite_master")},
                      QStringLiteral("tables told"));
  EXPECT_FALSE(Engine().TableExists(Schema, QStringLiteral("sqlite_master")));
}

}  // namespace
