// What a translation reads of the catalog (which schema holds a table, its columns) follows every change of the
// file between translations: the engine's own DDL, a rollback of it, a rename, another connection's change,
// another file attached under the schema's name. A translation leaves the file unlocked behind it.

#include "tests/platform/db/DbFixture.h"

#include "platform/db/Engine.h"

#include <sqlite3.h>

namespace {

class CatalogPassTest : public DbFixture {
 protected:
  void TearDown() override {
    Engine().Exec(QStringLiteral("DROP TABLE IF EXISTS temp.T"));
    DbFixture::TearDown();
  }

  static TEngine& Engine() { return TEngine::Instance(); }

  // Where a fresh translation (a text not translated before) finds T: "file" or "temp".
  QString FindsT() {
    const QString sql = QStringLiteral("SELECT * FROM T AS Probe%1").arg(++Probes);
    const QString text = Engine().Translate(sql, Schema)->Statements.join(QLatin1Char(';'));
    if (text.contains(QStringLiteral("FROM [temp].T"))) return QStringLiteral("temp");
    if (text.contains(QStringLiteral("FROM %1.T").arg(Schema))) return QStringLiteral("file");
    return text;
  }

  // Runs a step: "other:" on a second connection to the file, which must find it unlocked at once; "finds:" checks
  // where a translation finds T; else through the engine. %1 is the file's schema.
  void Step(const QString& step) {
    if (step.startsWith(QLatin1String("finds:"))) {
      EXPECT_EQ(FindsT(), step.mid(6)) << qPrintable(step);
      return;
    }
    if (!step.startsWith(QLatin1String("other:"))) {
      Engine().Exec(step.contains(QLatin1String("%1")) ? step.arg(SqlName(Schema)) : step);
      return;
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path).constData(), &other), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, step.mid(6).toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(other);
  }

  QStringList ColumnsOfT() {
    QStringList names;
    for (const TColumnInfo& c : Engine().Columns(Schema, QStringLiteral("T"))) names << c.Name;
    return names;
  }

  QString Schema;
  int Probes = 0;
};

TEST_F(CatalogPassTest, TranslationsFollowEachChangeOfTheFile) {
  Schema = Db->Schema();
  Engine().Exec(QStringLiteral("CREATE TEMP TABLE T (A, B)"));
  struct TCase {
    const char* What;
    QStringList Steps;
    const char* Finds;
    QStringList Columns;  // the file's T, when found there
  };
  const std::vector<TCase> cases = {
      {"made", {"CREATE TABLE %1.T (C)"}, "file", {"C"}},
      {"dropped", {"DROP TABLE %1.T"}, "temp", {}},
      {"made under another name and renamed", {"CREATE TABLE %1.U (C)", "ALTER TABLE %1.U RENAME TO T"}, "file", {"C"}},
      {"renamed away", {"ALTER TABLE %1.T RENAME TO U"}, "temp", {}},
      {"made in a transaction rolled back", {"BEGIN", "CREATE TABLE %1.T (C)", "finds:file", "ROLLBACK"}, "temp", {}},
      {"made by another connection", {"other:CREATE TABLE T (C, D, E)"}, "file", {"C", "D", "E"}},
      {"made again with other columns by another connection", {"other:DROP TABLE T; CREATE TABLE T (F, G)"}, "file",
       {"F", "G"}},
      {"dropped by another connection", {"other:DROP TABLE T"}, "temp", {}},
  };
  EXPECT_EQ(FindsT(), QStringLiteral("temp"));
  for (const TCase& c : cases) {
    for (const QString& step : c.Steps) Step(step);
    EXPECT_EQ(FindsT(), QLatin1String(c.Finds)) << c.What;
    // Read once here, so that the next case changes columns the engine holds.
    if (!c.Columns.isEmpty()) {
      EXPECT_EQ(ColumnsOfT(), c.Columns) << c.What;
    }
  }
}

TEST_F(CatalogPassTest, AnotherFileAttachedUnderTheSchemaNameIsReadAfresh) {
  const QString dir = TestSupport::SandboxDir();
  struct TFile {
    const char* Name;
    const char* Sql;
    const char* Finds;
  };
  for (const TFile& f : {TFile{"CatalogPassWith.db", "CREATE TABLE T (C)", "file"},
                         TFile{"CatalogPassWithout.db", "CREATE TABLE V (C)", "temp"}}) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(f.Name));
    QFile::remove(path);
    Schema = Engine().Attach(path, QStringLiteral("CatalogPass"));
    Engine().Exec(QString::fromLatin1(f.Sql).replace(QLatin1String("TABLE "), QStringLiteral("TABLE %1.").arg(SqlName(Schema))));
    Engine().Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS T (A, B)"));
    EXPECT_EQ(FindsT(), QLatin1String(f.Finds)) << f.Name;
    Engine().Detach(Schema);
  }
}

}  // namespace
