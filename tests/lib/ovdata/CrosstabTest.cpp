// Crosstab queries through the library's query: headings in the order of the pivot values' own type, and Null in
// every cell no row falls in, whatever the aggregate.

#include "lib/ovdata/ovData.h"

#include "tests/lib/ovddf/SchemaFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class CrosstabTest : public testing::Test {
 protected:
  void SetUp() override {
    ovData::Initialise();
    ASSERT_TRUE(FDir.isValid());
    const QString path = FDir.filePath(QStringLiteral("vek.db"));
    SchemaFixture::CreateDatabase(QStringLiteral("VEK"), path);
    FDb = std::make_unique<TovDatabase>(ovData::ovSession());
    FDb->SetDatabaseName(QStringLiteral("CrosstabDB"));
    FDb->Params().Add(QStringLiteral("PATH=") + path);
    FDb->Open();
    // Scales 1, 2, 3 and 10 sort differently as numbers and as text; one unit has none.
    for (const char* values : {"1, 'g', 'W', 1", "2, 'kg', 'W', 10", "3, 'L', 'V', 2", "4, 'mL', 'V', 3",
                               "5, 'ha', 'A', 10", "6, 'ac', 'A', NULL", "7, 'oz', 'w', 3"})
      FDb->Execute(QStringLiteral("INSERT INTO Units (UnitID, Unit, Type, Scale) VALUES (%1)").arg(QLatin1String(values)));
  }

  void TearDown() override { FDb->Close(); }

  // The headings, then one line per row, cells joined by "|", Null as "~".
  QStringList Crosstab(const QString& sql) {
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("CrosstabDB"));
    q.SetSQL(sql);
    q.Open();
    QStringList out{q.FieldNames().join(u'|')};
    for (; !q.Eof(); q.Next()) {
      QStringList cells;
      for (TField* f : q.Fields()) cells << (f->IsNull() ? QStringLiteral("~") : f->AsString());
      out << cells.join(u'|');
    }
    return out;
  }

  QTemporaryDir FDir;
  std::unique_ptr<TovDatabase> FDb;
};

TEST_F(CrosstabTest, NumericHeadingsInNumberOrderAndEmptyCountCellsNull) {
  EXPECT_EQ(Crosstab(QStringLiteral(
                "TRANSFORM Count(UnitID) SELECT Type FROM Units GROUP BY Type ORDER BY Type PIVOT Scale")),
            (QStringList{"Type|<>|1|2|3|10", "A|1|~|~|~|1", "V|~|~|1|1|~", "W|~|1|~|1|1"}));
  EXPECT_EQ(Crosstab(QStringLiteral("TRANSFORM Sum(UnitID) SELECT Type FROM Units WHERE Scale > 1 "
                                    "GROUP BY Type ORDER BY Type PIVOT Scale")),
            (QStringList{"Type|2|3|10", "A|~|~|5", "V|3|4|~", "W|~|7|2"}));
}

TEST_F(CrosstabTest, TextHeadingsIgnoreCaseAndEveryAggregateLeavesEmptyCellsNull) {
  // 'w' and 'W' are one heading, as they are one group.
  EXPECT_EQ(Crosstab(QStringLiteral("TRANSFORM Count(*) SELECT Scale FROM Units WHERE Scale IS NOT NULL "
                                    "GROUP BY Scale ORDER BY Scale PIVOT Type")),
            (QStringList{"Scale|A|V|W", "1|~|~|1", "2|~|1|~", "3|~|1|1", "10|1|~|1"}));
  for (const char* aggregate : {"Count(Unit)", "Sum(Scale)", "Min(Unit)", "First(Unit)", "Avg(Scale)"}) {
    SCOPED_TRACE(aggregate);
    const QStringList rows = Crosstab(QStringLiteral("TRANSFORM %1 SELECT Scale FROM Units WHERE Scale = 2 "
                                                     "GROUP BY Scale PIVOT Type IN ('A', 'V')")
                                          .arg(QLatin1String(aggregate)));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2|~|"))) << rows[1].toStdString();
    EXPECT_FALSE(rows[1].endsWith(QStringLiteral("|~"))) << rows[1].toStdString();
  }
}

}  // namespace
