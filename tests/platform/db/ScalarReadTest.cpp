// A single-value question asked again is answered through the statement kept from the first time: the answer must
// still be the table's as it is now, with this call's values, whatever changed in between.
#include "platform/db/Engine.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class ScalarReadTest : public DbFixture {
 protected:
  QVariant Ask(const QString& sql, const QVariantList& binds = {}) {
    return TEngine::Instance().Scalar(sql.arg(SqlName(Db->Schema())), binds);
  }
};

TEST_F(ScalarReadTest, AnAnswerAskedAgainFollowsTheRowsTheTableAndTheValuesOfEachCall) {
  MakeTable(QStringLiteral("T"), {{"ID", ftInteger}});
  const QString count = QStringLiteral("SELECT count(*) FROM %1.T");
  EXPECT_EQ(Ask(count).toInt(), 0);
  Exec(QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
  EXPECT_EQ(Ask(count).toInt(), 1);

  // The table made again with other columns: the kept statement is prepared again by SQLite.
  const QString first = QStringLiteral("SELECT * FROM %1.T");
  EXPECT_EQ(Ask(first).toInt(), 7);
  Exec(QStringLiteral("DROP TABLE T"));
  MakeTable(QStringLiteral("T"), {{"Name", ftString, 10}, {"ID", ftInteger}});
  Exec(QStringLiteral("INSERT INTO T (Name, ID) VALUES ('x', 8)"));
  EXPECT_EQ(Ask(first).toString(), QStringLiteral("x"));
  EXPECT_EQ(Ask(count).toInt(), 1);

  // Each call binds its own values; a call without them sees none of the last call's.
  const QString plus = QStringLiteral("SELECT ? + ID FROM %1.T");
  EXPECT_EQ(Ask(plus, {1}).toInt(), 9);
  EXPECT_EQ(Ask(plus, {5}).toInt(), 13);
  EXPECT_TRUE(Ask(plus).isNull());

  // A question that fails keeps failing, and the next good one is answered.
  const QString missing = QStringLiteral("SELECT count(*) FROM %1.Missing");
  EXPECT_THROW(Ask(missing), EDBEngineError);
  EXPECT_THROW(Ask(missing), EDBEngineError);
  EXPECT_EQ(Ask(count).toInt(), 1);
  // Made after the failed questions, the table answers them.
  MakeTable(QStringLiteral("Missing"), {{"ID", ftInteger}});
  EXPECT_EQ(Ask(missing).toInt(), 0);
}

}  // namespace
