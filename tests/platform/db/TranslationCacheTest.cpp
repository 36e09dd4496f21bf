// The translation cache stays within its bound and keeps a screen's repeated statements.

#include "platform/db/SqlTranslator.h"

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

}  // namespace
