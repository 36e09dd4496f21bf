// The engine keeps each schema's table and view names between statements: what another connection or a rollback
// changes must show at once.

#include "platform/db/Engine.h"
#include "tests/platform/db/DbFixture.h"

#include <sqlite3.h>

namespace {

class CatalogNamesTest : public DbFixture {
 protected:
  // Runs SQL through a second connection of its own on the same file.
  void ExecElsewhere(const char* sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
  }
  bool Exists(const QString& name) { return Table(name)->Exists(); }
};

TEST_F(CatalogNamesTest, NamesFollowOtherConnectionsAndCaseRules) {
  Exec("CREATE TABLE Paddocks (PdkID INTEGER)");
  Exec("CREATE VIEW BigPaddocks AS SELECT * FROM Paddocks");
  Exec("CREATE INDEX ByPdk ON Paddocks (PdkID)");
  const struct {
    const char* Name;
    bool Exists;
  } cases[] = {{"Paddocks", true}, {"PADDOCKS", true}, {"bigpaddocks", true}, {"ByPdk", false}, {"Paddock", false}};
  for (const auto& c : cases) EXPECT_EQ(Exists(QString::fromLatin1(c.Name)), c.Exists) << c.Name;
  // Only ASCII letters fold, as in SQLite's own comparison of names.
  Exec("CREATE TABLE [Äcker] (X INTEGER)");
  EXPECT_TRUE(Exists(QStringLiteral("Äcker")));
  EXPECT_FALSE(Exists(QStringLiteral("äcker")));

  ExecElsewhere("CREATE TABLE Later (X INTEGER)");
  EXPECT_TRUE(Exists(QStringLiteral("Later")));
  ExecElsewhere("DROP TABLE Paddocks");
  EXPECT_FALSE(Exists(QStringLiteral("Paddocks")));
}

TEST_F(CatalogNamesTest, RolledBackTablesGoEvenWhenTheVersionNumberComesBack) {
  ASSERT_FALSE(Exists(QStringLiteral("Undone")));
  Db->StartTransaction();
  Exec("CREATE TABLE Undone (X INTEGER)");
  EXPECT_TRUE(Exists(QStringLiteral("Undone")));
  Db->Rollback();
  // The other connection's change gives the schema the version number it had inside the rolled back work.
  ExecElsewhere("CREATE TABLE Other (X INTEGER)");
  EXPECT_FALSE(Exists(QStringLiteral("Undone")));
  EXPECT_TRUE(Exists(QStringLiteral("Other")));

  // The same through a savepoint.
  TEngine& engine = TEngine::Instance();
  Db->StartTransaction();
  engine.Exec(QStringLiteral("SAVEPOINT s"));
  Exec("CREATE TABLE Inner (X INTEGER)");
  EXPECT_TRUE(Exists(QStringLiteral("Inner")));
  engine.Exec(QStringLiteral("ROLLBACK TO s"));
  Exec("CREATE TABLE Second (X INTEGER)");
  EXPECT_FALSE(Exists(QStringLiteral("Inner")));
  EXPECT_TRUE(Exists(QStringLiteral("Second")));
  Db->Commit();
}

TEST_F(CatalogNamesTest, TemporaryTablesResolveWhereTheFileHasNone) {
  Exec("CREATE TABLE Shared (Origin TEXT)");
  Exec("INSERT INTO Shared VALUES ('file')");
  TEngine& engine = TEngine::Instance();
  engine.Exec(QStringLiteral("CREATE TEMP TABLE Scratch (Origin TEXT)"));
  engine.Exec(QStringLiteral("INSERT INTO temp.Scratch VALUES ('temp')"));
  auto q = Query("SELECT Origin FROM Scratch");
  q->Open();
  EXPECT_EQ(q->FieldByName("Origin")->AsString(), "temp");
  q = Query("SELECT Origin FROM Shared");
  q->Open();
  EXPECT_EQ(q->FieldByName("Origin")->AsString(), "file");
  engine.Exec(QStringLiteral("DROP TABLE temp.Scratch"));
  EXPECT_THROW(Query("SELECT Origin FROM Scratch")->Open(), EDatabaseError);
}

}  // namespace
