// Statements that differ only in the values they compare share one translation, the values bound in their
// place: every statement must still mean what its own text says.

#include "platform/db/Engine.h"
#include "platform/db/SqlTranslator.h"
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

// Rows generated one statement each (values written into the text) share a translation and a prepared statement
// per shape: every stored value must be the one the text as written stores, of the same type, exactly.
TEST_F(LiftedLiteralsTest, InsertedValuesAreStoredAsTheTextAsWrittenStoresThem) {
  const std::initializer_list<TFieldSpec> columns = {{"ID", ftInteger}, {"Name", ftString, 20}, {"Amount", ftFloat},
                                                     {"Price", ftCurrency}, {"At", ftDateTime}, {"Flag", ftBoolean},
                                                     {"Note", ftMemo}, {"Whole", ftInteger}};
  MakeTable("Lifted", columns);
  MakeTable("AsWritten", columns);
  TEngine& engine = TEngine::Instance();
  QStringList rows = {
      "(1, 'O''Neil', 0.1, 1.23456, #1/15/2004 10.30.00#, 1, 'memo', 2.0)",
      "(2, '12', -0.5, -3, #2/29/2000#, 0, NULL, -7)",
      "(3, 'x', 1e3, 12.34567, #12/31/1899 23:59:59#, -1, '', 1.5)",
      "(4, \"dq\", .25, 0, #6/1/2021 6:00:00 PM#, True, 'a''b\"c', 123456789012345)",
      "(5, 'p', 0.30000000000000004, 99999.99995, #1/1/2000#, 0, 'z', 0);",
      // Expressions stay as written beside lifted values.
      "(6, UCase('q'), 1 + 2, 2 * 1.5, DateSerial(2020, 1, 2), Not 0, 'n' & 'm', -(3))",
      "(7, 'y', 2.5E-3, 0.00005, #3/4/2010 1:02:03#, 1, 'h', 99999999999999999)",
      // Numbers and dates into a text column keep what SQLite makes of them as numbers.
      "(8, 0.30000000000000004, 1, 1, #1/1/2000#, 0, -1.10000000000000009, 1)",
      "(9, #1/15/2004 10.30.00#, 1, 1, #1/1/2000#, 0, 12, 1)",
  };
  // Many rows of a few shapes, each with values of its own.
  for (int i = 10; i < 110; ++i)
    rows << QStringLiteral("(%1, 'n%1 ''q''', %2, %3, #%4/%5/20%6 %7.%8.00#, %9, 'memo %1', %10)")
                .arg(i)
                .arg(i % 3 ? QString::number(i * 0.37, 'g', 17) : QString::number(-i))
                .arg(i / 7.0, 0, 'g', 12)
                .arg(i % 12 + 1)
                .arg(i % 28 + 1)
                .arg(i % 90 + 10)
                .arg(i % 24)
                .arg(i % 60)
                .arg(i % 2)
                .arg(i % 5 ? QString::number(i) : QStringLiteral("NULL"));
  for (const QString& row : rows) {
    Db->Execute(QStringLiteral("INSERT INTO Lifted VALUES ") + row);
    engine.SetDefaultSchema(Db->Schema());
    for (const QString& statement :
         SqlTranslator::Translate(QStringLiteral("INSERT INTO AsWritten VALUES ") + row, engine).Statements)
      engine.Exec(statement);
  }
  Db->Execute("INSERT INTO Lifted (ID, Note, Amount) VALUES (200, 'only', 3)");
  Db->Execute("INSERT INTO AsWritten (ID, Note, Amount) VALUES (200, 'only', 3)");

  const QString a = SqlName(Db->Schema()) + ".Lifted", b = SqlName(Db->Schema()) + ".AsWritten";
  EXPECT_EQ(engine.Scalar("SELECT Count(*) FROM " + a).toInt(), rows.size() + 1);
  EXPECT_EQ(engine.Scalar("SELECT Count(*) FROM " + b).toInt(), rows.size() + 1);
  for (const char* c : {"ID", "Name", "Amount", "Price", "At", "Flag", "Note", "Whole"}) {
    const QString differ = QStringLiteral("SELECT group_concat(a.ID) FROM %1 a JOIN %2 b ON a.ID = b.ID "
                                          "WHERE a.%3 IS NOT b.%3 OR typeof(a.%3) <> typeof(b.%3)")
                               .arg(a, b, QLatin1String(c));
    EXPECT_TRUE(engine.Scalar(differ).isNull()) << c << ": " << engine.Scalar(differ).toString().toStdString();
  }
  EXPECT_EQ(Ids("SELECT ID FROM Lifted WHERE Name = 'O''Neil' AND Note = 'memo'"), "1");
  EXPECT_EQ(Ids("SELECT ID FROM Lifted WHERE Name = 'n57 ''q''' AND Note = 'memo 57'"), "57");

  // A row the table refuses names its own values.
  try {
    Db->Execute("INSERT INTO Lifted VALUES (300, 'a name far longer than twenty', 1.5, 1, #1/1/2001#, 0, 'm', 4)");
    ADD_FAILURE() << "a name longer than its column was written";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("'a name far longer than twenty'") && e.Message().contains("300"))
        << e.Message().toStdString();
  }
}

}  // namespace
