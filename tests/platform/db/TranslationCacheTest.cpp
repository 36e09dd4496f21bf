// The translation cache stays within its bound and keeps a screen's repeated statements.

#include "platform/db/Engine.h"
#include "platform/db/SqlTranslator.h"
#include "tests/platform/db/DbFixture.h"

#include <gtest/gtest.h>

namespace {

// Statements without tables need nothing of the catalog but its default schema.
class TNoTables : public ICatalogInfo {
 public:
  QString DefaultSchema() override { return QStringLiteral("main"); }
  std::optional<QString> SchemaOfTable(const QString&) override { return std::nullopt; }
  std::optional<TColumnInfo> Column(const QString&, const QString&, const QString&) override { return std::nullopt; }
  std::vector<TColumnInfo> Columns(const QString&, const QString&) override { return {}; }
  std::optional<TIndexInfo> Index(const QString&, const QString&, const QString&) override { return std::nullopt; }
  std::optional<TSavedQuery> SavedQuery(const QString&, const QString&) override { return std::nullopt; }
  QString AttachFile(const QString&) override { return QStringLiteral("ext1"); }
};

QString OneOff(int i) { return QStringLiteral("SELECT %1 AS Value, 'Paddock %1' AS Name").arg(i); }
QString ScreenStatement(int i) { return QStringLiteral("SELECT %1 + :ID AS Screen%1").arg(i); }

TEST(TranslationCacheTest, HundredThousandDistinctStatementsStayWithinTheBound) {
  TNoTables catalog;
  TSqlTranslationCache cache;
  int largest = 0;
  qsizetype mostChars = 0;
  for (int i = 0; i < 100000; ++i) {
    ASSERT_FALSE(cache.Get(OneOff(i), catalog)->Statements.isEmpty());
    largest = std::max(largest, cache.Count());
    mostChars = std::max(mostChars, cache.Chars());
  }
  EXPECT_EQ(largest, cache.Capacity());
  EXPECT_LE(mostChars, cache.CharBudget());
  EXPECT_EQ(cache.Misses(), 100000);
  // The oldest went, the newest stayed.
  cache.Get(OneOff(99999), catalog);
  EXPECT_EQ(cache.Hits(), 1);
  cache.Get(OneOff(0), catalog);
  EXPECT_EQ(cache.Misses(), 100001);
}

TEST(TranslationCacheTest, RepeatedStatementsStayWhileOneOffStatementsPass) {
  // A screen runs its 50 statements over and over while texts built from values stream past: after the first
  // round every repeated statement is found, as in a cache without bound.
  TNoTables catalog;
  TSqlTranslationCache cache;
  cache.SetCapacity(200);
  int oneOff = 0;
  for (int round = 0; round < 40; ++round) {
    for (int s = 0; s < 50; ++s) {
      cache.Get(ScreenStatement(s), catalog);
      for (int k = 0; k < 3; ++k) cache.Get(OneOff(oneOff++), catalog);
    }
  }
  EXPECT_EQ(cache.Hits(), 39 * 50);
  EXPECT_EQ(cache.Misses(), 50 + oneOff);
  EXPECT_LE(cache.Count(), 200);
}

TEST(TranslationCacheTest, CharacterBudgetAndCapacityChanges) {
  TNoTables catalog;
  TSqlTranslationCache cache;
  // Long statements: the character budget, not the count, bounds them; the newest always stays.
  cache.SetCapacity(1000, 20000);
  const QString padding(3000, u'x');
  for (int i = 0; i < 50; ++i)
    cache.Get(QStringLiteral("SELECT '%1' AS Note%2").arg(padding).arg(i), catalog);
  EXPECT_LE(cache.Chars(), 20000);
  EXPECT_GE(cache.Count(), 1);
  EXPECT_LT(cache.Count(), 10);
  cache.Get(QStringLiteral("SELECT '%1' AS Note%2").arg(QString(30000, u'y')).arg(0), catalog);
  EXPECT_EQ(cache.Count(), 1);

  // Shrinking drops the least recently used at once; a capacity of 0 keeps nothing.
  cache.SetCapacity(3);
  for (int i = 0; i < 5; ++i) cache.Get(OneOff(i), catalog);
  cache.Get(OneOff(2), catalog);  // used again: stays
  cache.SetCapacity(1);
  const qint64 hits = cache.Hits();
  cache.Get(OneOff(2), catalog);
  EXPECT_EQ(cache.Hits(), hits + 1);
  cache.SetCapacity(0);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.Chars(), 0);
  cache.Get(OneOff(7), catalog);
  EXPECT_EQ(cache.Count(), 0);
}

// Two tables, A (one column) and B (two), and whatever a translation asks of them noted.
class TTwoTables : public TNoTables {
 public:
  std::optional<QString> SchemaOfTable(const QString& t) override {
    return t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
               ? std::optional<QString>(QStringLiteral("main"))
               : std::nullopt;
  }
  std::vector<TColumnInfo> Columns(const QString& schema, const QString& table) override {
    std::vector<TColumnInfo> out;
    for (const char* c : {"ID", "Name"}) {
      TColumnInfo i;
      i.Schema = schema;
      i.Table = table;
      i.Name = QString::fromLatin1(c);
      out.push_back(i);
      if (table.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) break;
    }
    return out;
  }
  std::optional<TColumnInfo> Column(const QString& schema, const QString& table, const QString& column) override {
    for (const TColumnInfo& c : Columns(schema, table))
      if (c.Name.compare(column, Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
  }
};

TEST(TranslationCacheTest, ForgettingANameDropsOnlyTheTranslationsThatReadIt) {
  TTwoTables catalog;
  TSqlTranslationCache cache;
  TTranslationLookups read;
  cache.Get(QStringLiteral("SELECT * FROM A"), catalog, &read);
  EXPECT_TRUE(read.Names.contains(QStringLiteral("a"))) << read.Names.values().join(u',').toStdString();
  EXPECT_FALSE(read.Any);
  cache.Get(QStringLiteral("SELECT * FROM [b] WHERE ID = 1"), catalog);
  cache.Get(QStringLiteral("SELECT 1 + 2 AS Three"), catalog);
  // A name no translation read, then one of them in another case.
  cache.Forget({QStringLiteral("zwork")});
  EXPECT_EQ(cache.Count(), 3);
  cache.Forget({QStringLiteral("b")});
  EXPECT_EQ(cache.Count(), 2);
  const qint64 misses = cache.Misses();
  cache.Get(QStringLiteral("SELECT * FROM A"), catalog);
  cache.Get(QStringLiteral("SELECT 1 + 2 AS Three"), catalog);
  EXPECT_EQ(cache.Misses(), misses);
  cache.Get(QStringLiteral("SELECT * FROM [b] WHERE ID = 1"), catalog);
  EXPECT_EQ(cache.Misses(), misses + 1);
  // A hit gives the names the entry read.
  TTranslationLookups again;
  cache.Get(QStringLiteral("SELECT * FROM [b] WHERE ID = 1"), catalog, &again);
  EXPECT_TRUE(again.Names.contains(QStringLiteral("b")));
}

// Through the dataset layer: work tables made and dropped leave the other translations as they are, and every
// statement still sees the schema as it now is.
class SchemaChangeTranslationTest : public DbFixture {
 protected:
  QStringList Fields(const QString& sql) {
    auto q = Query(sql);
    q->Open();
    QStringList names;
    for (int i = 0; i < q->FieldCount(); ++i) names << q->Field(i)->FieldName();
    return names;
  }
};

TEST_F(SchemaChangeTranslationTest, EachStatementSeesTheSchemaAsItIsAfterTablesAndViewsChange) {
  MakeTable(QStringLiteral("Recs"), {{"ID", ftInteger}, {"Name", ftString, 20}});
  Exec(QStringLiteral("INSERT INTO Recs (ID, Name) VALUES (1, 'Ewe')"));
  EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Recs")), QStringList({"ID", "Name"}));
  // A table the statement names, missing at first, then made: the statement finds it.
  EXPECT_ANY_THROW(Fields(QStringLiteral("SELECT * FROM Later")));
  Exec(QStringLiteral("CREATE TABLE Later (A INTEGER, B INTEGER)"));
  EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Later")), QStringList({"A", "B"}));
  // Made again with other columns: the statement reads the new ones.
  Exec(QStringLiteral("DROP TABLE Later"));
  Exec(QStringLiteral("CREATE TABLE Later (C INTEGER)"));
  EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Later")), QStringList({"C"}));
  // A work table made from another and dropped, as the stock rebuild does, again and again.
  for (int i = 0; i < 3; ++i) {
    auto into = Query(QStringLiteral("SELECT * INTO zWork FROM Recs WHERE ID = %1").arg(1));
    into->ExecSQL();
    EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM zWork")), QStringList({"ID", "Name"}));
    Exec(QStringLiteral("DROP TABLE zWork"));
    EXPECT_ANY_THROW(Fields(QStringLiteral("SELECT * FROM zWork")));
    EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Recs")), QStringList({"ID", "Name"}));
  }
  // A view's columns follow its table: a table a view reads, made again, changes what the view gives.
  Exec(QStringLiteral("CREATE TABLE Base (X INTEGER)"));
  Exec(QStringLiteral("CREATE VIEW Shown AS SELECT * FROM Base"));
  EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Shown")), QStringList({"X"}));
  EXPECT_EQ(Fields(QStringLiteral("SELECT Shown.* FROM Shown WHERE X = 1")), QStringList({"X"}));
  Exec(QStringLiteral("DROP TABLE Base"));
  Exec(QStringLiteral("CREATE TABLE Base (X INTEGER, Y INTEGER)"));
  EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Shown")), QStringList({"X", "Y"}));
  EXPECT_EQ(Fields(QStringLiteral("SELECT Shown.* FROM Shown WHERE X = 1")), QStringList({"X", "Y"}));
}

// A rollback forgets only what the rolled-back transaction changed: a transaction that wrote rows only keeps every
// translation, and after one that made, dropped or altered tables each statement sees the tables as they are again.
TEST_F(SchemaChangeTranslationTest, ARollbackForgetsOnlyWhatTheTransactionChanged) {
  MakeTable(QStringLiteral("Kept"), {{"ID", ftInteger}, {"Name", ftString, 20}});
  MakeTable(QStringLiteral("Gone"), {{"G", ftInteger}});
  MakeTable(QStringLiteral("Grown"), {{"A", ftInteger}});
  TEngine& engine = TEngine::Instance();
  const auto count = [&] { return Query(QStringLiteral("SELECT count(*) AS N FROM Kept")); };
  EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Kept")), QStringList({"ID", "Name"}));
  const quint64 generation = engine.TranslationGeneration();
  Db->StartTransaction();
  Exec(QStringLiteral("INSERT INTO Kept (ID, Name) VALUES (1, 'Ewe')"));
  Db->Rollback();
  EXPECT_EQ(engine.TranslationGeneration(), generation);
  auto rows = count();
  rows->Open();
  EXPECT_EQ(rows->Field(0)->AsInteger(), 0);

  struct TCase {
    const char* What;
    QStringList Inside;  // run inside the transaction, each followed by a read of the table
    QString Read;
    QStringList Inner, After;  // the read's columns inside the transaction and after its rollback (empty: refused)
  };
  const TCase cases[] = {
      {"made", {QStringLiteral("CREATE TABLE Made (M INTEGER)")}, QStringLiteral("SELECT * FROM Made"), {"M"}, {}},
      {"dropped", {QStringLiteral("DROP TABLE Gone")}, QStringLiteral("SELECT * FROM Gone"), {}, {"G"}},
      {"made again",
       {QStringLiteral("DROP TABLE Gone"), QStringLiteral("CREATE TABLE Gone (H INTEGER, I INTEGER)")},
       QStringLiteral("SELECT * FROM Gone"), {"H", "I"}, {"G"}},
      {"altered", {QStringLiteral("ALTER TABLE Grown ADD COLUMN B INTEGER")}, QStringLiteral("SELECT * FROM Grown"),
       {"A", "B"}, {"A"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (!c.After.isEmpty()) {
      EXPECT_EQ(Fields(c.Read), c.After);
    }
    Db->StartTransaction();
    for (const QString& sql : c.Inside) Exec(sql);
    if (c.Inner.isEmpty()) {
      EXPECT_ANY_THROW(Fields(c.Read));
    } else {
      EXPECT_EQ(Fields(c.Read), c.Inner);
    }
    EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Kept")), QStringList({"ID", "Name"}));
    Db->Rollback();
    if (c.After.isEmpty()) {
      EXPECT_ANY_THROW(Fields(c.Read));
    } else {
      EXPECT_EQ(Fields(c.Read), c.After);
    }
    EXPECT_EQ(Fields(QStringLiteral("SELECT * FROM Kept")), QStringList({"ID", "Name"}));
  }
}

}  // namespace
