// Statements that differ only in the values they compare share one translation, the values bound in their
// place: every statement must still mean what its own text says.

#include "tests/platform/db/DbFixture.h"

namespace {

class LiftedLiteralsTest : public DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    MakeTable("Recs", {{"ID", ftInteger}, {"Name", ftString, 20}, {"Year", ftString, 4}, {"Amount", ftFloat}});
    Exec("INSERT INTO Recs VALUES (1, 'Apple', '2020', 1.5)");
    Exec("INSERT INTO Recs VALUES (2, 'apple', '2021', 2.5)");
    Exec("INSERT INTO Recs VALUES (3, 'Banana', '2020', 4)");
    Exec("INSERT INTO Recs (ID, Year, Amount) VALUES (4, '2021', 8)");
    Exec("INSERT INTO Recs VALUES (5, 'O''Brien', '2022', 0)");
  }

  QString Ids(const QString& sql) {
    auto q = Query(sql);
    q->Open();
    return Column(*q, "ID").join(',');
  }

  int Changed(const QString& sql) {
    auto q = Query(sql);
    q->ExecSQL();
    return q->RowsAffected();
  }
};

TEST_F(LiftedLiteralsTest, EachStatementKeepsItsOwnValuesAndComparisonRules) {
  const struct {
    const char* Sql;
    const char* Ids;
  } cases[] = {
      {"SELECT ID FROM Recs WHERE ID = 1", "1"},
      {"SELECT ID FROM Recs WHERE ID = 3", "3"},
      {"SELECT ID FROM Recs WHERE (Year = '2021') AND (ID <> 2)", "4"},
      {"SELECT ID FROM Recs WHERE (Year = '2020') AND (ID <> 1)", "3"},
      // Text compares without regard to case; an integer against a text column compares as text.
      {"SELECT ID FROM Recs WHERE Name = 'APPLE' ORDER BY ID", "1,2"},
      {"SELECT ID FROM Recs WHERE Name = \"banana\"", "3"},
      {"SELECT ID FROM Recs WHERE Name = 'O''Brien'", "5"},
      {"SELECT ID FROM Recs WHERE Year = 2020 ORDER BY ID", "1,3"},
      {"SELECT ID FROM Recs WHERE Year = 2021 ORDER BY ID", "2,4"},
      {"SELECT ID FROM Recs WHERE Name <> 'apple' ORDER BY ID", "3,5"},
      // Beside literals that must stay as written: patterns, row counts, positions, lists, arithmetic.
      {"SELECT ID FROM Recs WHERE ID >= 2 AND Name LIKE 'b*'", "3"},
      {"SELECT TOP 2 ID FROM Recs WHERE ID > 0 ORDER BY 1 DESC", "5,4"},
      {"SELECT ID FROM Recs WHERE ID IN (2, 4) AND Year = '2021' ORDER BY ID", "2,4"},
      {"SELECT ID FROM Recs WHERE Amount = 2 * 2", "3"},
      {"SELECT ID FROM Recs WHERE IIf(ID = 1, 'x', 'y') = 'x'", "1"},
      {"SELECT ID FROM Recs WHERE IIf(ID = 2, 'x', 'y') = 'x'", "2"},
      {"SELECT ID FROM Recs WHERE ID = (SELECT Max(ID) FROM Recs WHERE Year = '2020')", "3"},
  };
  // Twice round: the second finds every shape already translated.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) EXPECT_EQ(Ids(QString::fromUtf8(c.Sql)), QString::fromLatin1(c.Ids)) << c.Sql;
}

TEST_F(LiftedLiteralsTest, ParametersAndChangesBindBesideLiftedValues) {
  for (const char* year : {"2020", "2021"}) {
    auto q = Query("SELECT ID FROM Recs WHERE Year = :Y AND ID > 1 AND Name <> 'x' ORDER BY ID");
    q->ParamByName("Y").SetAsString(QString::fromLatin1(year));
    q->Open();
    EXPECT_EQ(Column(*q, "ID").join(','), QLatin1String(year) == QLatin1String("2020") ? "3" : "2") << year;
  }

  EXPECT_EQ(Changed("UPDATE Recs SET Amount = 10 WHERE Name = 'banana'"), 1);
  EXPECT_EQ(Changed("UPDATE Recs SET Amount = 20, Year = '2023' WHERE Name = 'APPLE'"), 2);
  EXPECT_EQ(Ids("SELECT ID FROM Recs WHERE Amount = 20 ORDER BY ID"), "1,2");
  EXPECT_EQ(Ids("SELECT ID FROM Recs WHERE Amount = 10"), "3");
  EXPECT_EQ(Ids("SELECT ID FROM Recs WHERE Year = '2023' ORDER BY ID"), "1,2");
  EXPECT_EQ(Changed("DELETE FROM Recs WHERE ID = 4"), 1);
  EXPECT_EQ(Changed("DELETE FROM Recs WHERE ID = 40"), 0);

  // A failing statement's message shows the values it ran with.
  try {
    Changed("UPDATE Recs SET Year = '20245' WHERE ID = 3");
    ADD_FAILURE() << "a year longer than its column was written";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("'20245'") && e.Message().contains("= 3")) << e.Message().toStdString();
  }
  EXPECT_EQ(Ids("SELECT ID FROM Recs ORDER BY ID"), "1,2,3,5");
}

}  // namespace
