// Transactions of several databases sharing the one connection, first use of files inside a transaction, and
// attachments, on databases made from the schema files.
#include "lib/ovdata/ovData.h"
#include "platform/db/Engine.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

#include <sqlite3.h>

namespace {

QString Sandbox(const QString& name) { return QDir(TestSupport::SandboxDir()).filePath(name); }

// One schema-made client database, copied for each database a test needs (making it anew each time is slow).
QString FreshVekFile(const QString& name) {
  static const QString templ = [] {
    const QString p = Sandbox(QStringLiteral("TxnTemplate.db"));
    QFile::remove(p);
    SchemaFixture::CreateDatabase(QStringLiteral("VEK"), p);
    return p;
  }();
  const QString p = Sandbox(name);
  QFile::remove(p);
  QFile::remove(p + QStringLiteral("-journal"));
  EXPECT_TRUE(QFile::copy(templ, p));
  QFile(p).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return p;
}

// What another program reading the file sees: the committed Config domains, in order.
QStringList OnDisk(const QString& path) {
  sqlite3* db = nullptr;
  QStringList out;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Domain FROM Config ORDER BY Domain", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

QString Pragma(const QString& path, const char* pragma) {
  sqlite3* db = nullptr;
  QString out;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

QStringList Domains(const QString& database) {
  TovQuery q;
  q.SetDatabaseName(database);
  q.SetSQL("SELECT Domain FROM Config ORDER BY Domain");
  q.Open();
  QStringList out;
  for (; !q.Eof(); q.Next()) out << q.FieldByName("Domain")->AsString();
  return out;
}

void InsertDomain(const QString& database, const QString& domain) {
  TovQuery q;
  q.SetDatabaseName(database);
  q.SetSQL("INSERT INTO Config (Domain, Value1) VALUES (:D, 'x')");
  q.ParamByName("D").SetAsString(domain);
  q.ExecSQL();
}

// An insert that the trigger made in Make answers with a rollback of the whole transaction.
void InsertBoom(const QString& database) {
  TovQuery q;
  q.SetDatabaseName(database);
  q.SetSQL("INSERT INTO Units (UnitID, Unit) VALUES (2, 'boom')");
  q.ExecSQL();
}

class TransactionTest : public ::testing::Test {
 protected:
  // Databases "A", "B", "C" (the first a client database, the others work files of the same kind).
  void Make(int count) {
    static int serial = 0;
    ++serial;
    for (int i = 0; i < count; ++i) {
      const QString name = QStringLiteral("Txn%1%2").arg(serial).arg(QChar('A' + i));
      Paths << FreshVekFile(name + QStringLiteral(".db"));
      Names << name;
      ovData::ovSession()->AddStandardAlias(name, Paths.last());
      auto db = std::make_unique<TovDatabase>();
      db->SetDatabaseName(name);
      db->SetAliasName(name);
      db->Open();
      // A conflict clause ROLLBACK, as a trigger can raise it: SQLite ends the whole transaction.
      const QByteArray trigger = QStringLiteral("CREATE TEMP TRIGGER boom_%1 BEFORE INSERT ON %1.Units WHEN NEW.Unit = "
                                                "'boom' BEGIN SELECT RAISE(ROLLBACK, 'boom'); END")
                                     .arg(db->Schema())
                                     .toUtf8();
      EXPECT_EQ(sqlite3_exec(TEngine::Instance().Handle(), trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
      Dbs.push_back(std::move(db));
    }
  }

  void TearDown() override {
    // End whatever a case left open, inner databases first.
    for (auto it = Dbs.rbegin(); it != Dbs.rend(); ++it)
      if (*it && (*it)->InTransaction()) (*it)->Rollback();
    Dbs.clear();
    for (const QString& n : Names) ovData::ovSession()->DeleteAlias(n);
  }

  QStringList Paths;
  QStringList Names;
  std::vector<std::unique_ptr<TovDatabase>> Dbs;
};

// Steps: "A{" start, "A}" commit, "A~" rollback, "A#" close, "a" insert a row through A (a1, a2 ...), "a!" an
// insert through A that makes SQLite roll the whole transaction back. A trailing "!" on a step
// means it must raise.
struct TTxnCase {
  const char* Steps;
  const char* Seen[3];    // rows each database sees afterwards
  const char* OnDisk[3];  // rows another program sees in each file
  const char* InTransaction;  // per database: T or F
};

const TTxnCase TxnCases[] = {
    // Two databases: every order of commits and rollbacks.
    {"A{ a B{ b A} B}", {"a1", "b1"}, {"a1", "b1"}, "FF"},
    {"A{ a B{ b B} A}", {"a1", "b1"}, {"a1", "b1"}, "FF"},
    {"A{ a B{ b A} B~", {"a1", ""}, {"a1", ""}, "FF"},
    {"A{ a B{ b B~ A}", {"a1", ""}, {"a1", ""}, "FF"},
    {"A{ a B{ b B} A~", {"", ""}, {"", ""}, "FF"},  // the outermost's rollback undoes what was nested in it
    {"A{ a B{ b A~ B}!", {"", ""}, {"", ""}, "FF"},  // B learns its part went with A's
    {"A{ a B{ b A~ B~", {"", ""}, {"", ""}, "FF"},
    // A commit while another's transaction is open: its part waits for the real COMMIT.
    {"A{ B{ b A}", {"", "b1"}, {"", ""}, "FT"},
    {"B{ A{ a B}", {"a1", ""}, {"", ""}, "TF"},  // the work database started first
    {"B{ A{ a B} A}", {"a1", ""}, {"a1", ""}, "FF"},
    // Interleaved work: a rollback undoes its own rows only.
    {"A{ B{ b a B~ A}", {"a1", ""}, {"a1", ""}, "FF"},
    {"A{ B{ a b A} B~", {"a1", ""}, {"a1", ""}, "FF"},
    {"A{ B{ b a b a B~ A~", {"", ""}, {"", ""}, "FF"},
    {"A{ a B{ b a B} A~ a", {"a3", ""}, {"a3", ""}, "FF"},
    // Three databases.
    {"A{ a B{ b C{ c A} B} C}", {"a1", "b1", "c1"}, {"a1", "b1", "c1"}, "FFF"},
    {"A{ a B{ b C{ c A} B}", {"a1", "b1", "c1"}, {"", "", ""}, "FFT"},
    {"A{ a B{ b C{ c B~ A} C}", {"a1", "", "c1"}, {"a1", "", "c1"}, "FFF"},
    {"A{ a B{ b C{ c C~ B} A}", {"a1", "b1", ""}, {"a1", "b1", ""}, "FFF"},
    {"A{ a B{ b C{ c A} C~ B}", {"a1", "b1", ""}, {"a1", "b1", ""}, "FFF"},
    {"A{ a B{ b C{ c A} B~ C~", {"a1", "", ""}, {"a1", "", ""}, "FFF"},
    {"A{ a B{ b C{ c C} B~ A}", {"a1", "", "c1"}, {"a1", "", "c1"}, "FFF"},
    {"A{ a B{ b C{ c B} A~ C}!", {"", "", ""}, {"", "", ""}, "FFF"},
    {"C{ c B{ b A{ a B} C} A}", {"a1", "b1", "c1"}, {"a1", "b1", "c1"}, "FFF"},
    {"A{ B{ C{ c b a C~ B~ A}", {"a1", "", ""}, {"a1", "", ""}, "FFF"},
    // Closing: the holder of others' transactions refuses and loses nothing; an inner one rolls its part back.
    {"A{ a B{ b A#! B} A}", {"a1", "b1"}, {"a1", "b1"}, "FF"},
    {"A{ a B{ b A#!", {"a1", "b1"}, {"", ""}, "TT"},
    {"A{ a B{ b B# A}", {"a1", ""}, {"a1", ""}, "FF"},
    {"A{ a B{ b C{ c B# C} A}", {"a1", "", "c1"}, {"a1", "", "c1"}, "FFF"},
    // SQLite ends the transaction itself: every database learns so, the next Commit raises, later work is kept.
    {"A{ a B{ b a! B}! A}!", {"", ""}, {"", ""}, "FF"},
    {"A{ a B{ b b! A}! B~", {"", ""}, {"", ""}, "FF"},
    {"A{ a a! a", {"a2", ""}, {"a2", ""}, "FF"},
};

TEST_F(TransactionTest, SequencesOverTwoAndThreeDatabases) {
  for (const TTxnCase& c : TxnCases) {
    SCOPED_TRACE(c.Steps);
    const int n = int(qstrlen(c.InTransaction));
    Make(n);
    int inserted[3] = {0, 0, 0};
    for (const QString& step : QString::fromLatin1(c.Steps).split(' ')) {
      SCOPED_TRACE(step.toStdString());
      const bool mustRaise = step.size() > 1 && step.endsWith('!') && step[1] != '!';
      const QChar letter = step[0];
      const int i = letter.toUpper().unicode() - 'A';
      ASSERT_LT(i, n);
      TovDatabase& db = *Dbs[size_t(i)];
      std::function<void()> action;
      if (letter.isLower()) {
        const bool conflict = step.size() > 1 && step[1] == '!';
        if (conflict)
          action = [&, i] { InsertBoom(Names[i]); };
        else
          action = [&, i] { InsertDomain(Names[i], QStringLiteral("%1%2").arg(letter).arg(++inserted[i])); };
        if (conflict) {
          EXPECT_NE(TestSupport::MessageOf(action), "<no exception>");
          continue;
        }
      } else if (step[1] == '{') {
        action = [&] { db.StartTransaction(); };
      } else if (step[1] == '}') {
        action = [&] { db.Commit(); };
      } else if (step[1] == '~') {
        action = [&] { db.Rollback(); };
      } else if (step[1] == '#') {
        action = [&] { db.Close(); };
      }
      ASSERT_TRUE(action);
      const QString message = TestSupport::MessageOf(action);
      if (mustRaise)
        EXPECT_NE(message, "<no exception>");
      else
        EXPECT_EQ(message, "<no exception>");
    }
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(Names[i].toStdString());
      EXPECT_EQ(Dbs[size_t(i)]->InTransaction(), c.InTransaction[i] == 'T');
      const QStringList seen = QString::fromLatin1(c.Seen[i]).split(' ', Qt::SkipEmptyParts);
      const QStringList disk = QString::fromLatin1(c.OnDisk[i]).split(' ', Qt::SkipEmptyParts);
      EXPECT_EQ(Domains(Names[i]), seen);
      EXPECT_EQ(OnDisk(Paths[i]), disk);
    }
    TearDown();
    Paths.clear();
    Names.clear();
  }
}

TEST_F(TransactionTest, CommitAfterSqliteEndedTheTransactionSaysSo) {
  Make(2);
  Dbs[0]->StartTransaction();
  Dbs[1]->StartTransaction();
  InsertDomain(Names[1], "b1");
  EXPECT_NE(TestSupport::MessageOf([&] { InsertBoom(Names[0]); }), "<no exception>");
  EXPECT_FALSE(Dbs[0]->InTransaction());
  EXPECT_FALSE(Dbs[1]->InTransaction());
  EXPECT_EQ(TestSupport::MessageOf([&] { Dbs[1]->Commit(); }).left(56),
            QStringLiteral("The transaction of %1 was ended and rolled back by the").arg(Names[1]).left(56));
  // The message is given once; afterwards there is simply no transaction.
  EXPECT_EQ(TestSupport::MessageOf([&] { Dbs[1]->Commit(); }), "No transaction is active");
  EXPECT_EQ(TestSupport::MessageOf([&] { Dbs[0]->Rollback(); }), "<no exception>");
  EXPECT_EQ(TestSupport::MessageOf([&] { Dbs[0]->Rollback(); }), "No transaction is active");
}

// A destructor cannot refuse as Close does: the holder's transaction is rolled back and the others are told.
TEST_F(TransactionTest, DestroyingTheHolderOfOthersRollsBackAndTellsThem) {
  Make(2);
  Dbs[0]->StartTransaction();
  InsertDomain(Names[0], "a1");
  Dbs[1]->StartTransaction();
  InsertDomain(Names[1], "b1");
  Dbs[0].reset();
  EXPECT_FALSE(Dbs[1]->InTransaction());
  EXPECT_NE(TestSupport::MessageOf([&] { Dbs[1]->Commit(); }), "<no exception>");
  EXPECT_EQ(Domains(Names[1]), QStringList());
  EXPECT_EQ(OnDisk(Paths[0]), QStringList());
  EXPECT_EQ(OnDisk(Paths[1]), QStringList());
}

TEST_F(TransactionTest, EditsThroughDataSetsBelongToTheirDatabasesPart) {
  Make(2);
  InsertDomain(Names[1], "keep");
  Dbs[0]->StartTransaction();
  Dbs[1]->StartTransaction();
  TovTable t;
  t.SetDatabaseName(Names[1]);
  t.SetTableName("Config");
  t.Open();
  t.Edit();
  t.FieldByName("Value1")->SetAsString("changed");
  t.Post();
  t.Append();
  t.FieldByName("Domain")->SetAsString("added");
  t.Post();
  InsertDomain(Names[0], "a1");
  TovQuery del;
  del.SetDatabaseName(Names[1]);
  del.SetSQL("DELETE FROM Config WHERE Domain = 'keep'");
  del.ExecSQL();
  EXPECT_EQ(Domains(Names[1]), QStringList{"added"});
  Dbs[1]->Rollback();
  Dbs[0]->Commit();
  TovQuery q;
  q.SetDatabaseName(Names[1]);
  q.SetSQL("SELECT Domain, Value1 FROM Config");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("Domain")->AsString(), "keep");
  EXPECT_EQ(q.FieldByName("Value1")->AsString(), "x");
  EXPECT_EQ(OnDisk(Paths[0]), QStringList{"a1"});
}

TEST_F(TransactionTest, FirstUseOfAFileInsideATransactionWorksAndGetsTheJournalSettings) {
  Make(1);
  // A work file another program left in WAL mode.
  const QString work = FreshVekFile(QStringLiteral("TxnWorkFile.db"));
  EXPECT_EQ(Pragma(work, "PRAGMA journal_mode=WAL"), "wal");
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(work.toUtf8().constData(), &raw), SQLITE_OK);
  sqlite3_exec(raw, "INSERT INTO Config (Domain) VALUES ('w1')", nullptr, nullptr, nullptr);
  sqlite3_close(raw);

  Dbs[0]->StartTransaction();
  // A statement of a job: rows copied from a table IN the work file, inside the job's transaction.
  EXPECT_EQ(Dbs[0]->Execute(QStringLiteral("INSERT INTO Config (Domain) SELECT Domain FROM Config IN '%1'").arg(work)), 1);
  // First use of an alias inside the transaction.
  const QString other = FreshVekFile(QStringLiteral("TxnOtherFile.db"));
  ovData::ovSession()->AddStandardAlias("TxnOther", other);
  Names << "TxnOther";
  TovDatabase second;
  second.SetDatabaseName("TxnOther");
  second.SetAliasName("TxnOther");
  EXPECT_EQ(TestSupport::MessageOf([&] { second.StartTransaction(); }), "<no exception>");
  InsertDomain("TxnOther", "o1");
  second.Commit();
  Dbs[0]->Commit();
  EXPECT_EQ(OnDisk(Paths[0]), QStringList{"w1"});
  EXPECT_EQ(OnDisk(other), QStringList{"o1"});
  second.Close();
  // Once the transaction ended, the work file was given the rollback journal.
  Dbs[0]->Execute(QStringLiteral("INSERT INTO Config (Domain) SELECT Domain FROM Config IN '%1'").arg(work));
  EXPECT_EQ(Pragma(work, "PRAGMA journal_mode"), "delete");
}

TEST_F(TransactionTest, FilesWhoseNamesDifferOnlyInCaseAreTwoDatabases) {
  const QString lower = FreshVekFile(QStringLiteral("casefarm.db"));
  const QString upper = Sandbox(QStringLiteral("CaseFarm.db"));
  QFile::remove(upper);
  ASSERT_TRUE(QFile::copy(lower, upper));
  QFile(upper).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  ovData::ovSession()->AddStandardAlias("TxnLower", lower);
  ovData::ovSession()->AddStandardAlias("TxnUpper", upper);
  Names << "TxnLower" << "TxnUpper";
  {
    TovDatabase a, b;
    a.SetDatabaseName("TxnLower");
    a.SetAliasName("TxnLower");
    b.SetDatabaseName("TxnUpper");
    b.SetAliasName("TxnUpper");
    a.Open();
    b.Open();
    EXPECT_NE(a.Schema(), b.Schema());
    InsertDomain("TxnLower", "lower");
    InsertDomain("TxnUpper", "upper");
    EXPECT_EQ(Domains("TxnLower"), QStringList{"lower"});
    EXPECT_EQ(Domains("TxnUpper"), QStringList{"upper"});
  }
  EXPECT_EQ(OnDisk(lower), QStringList{"lower"});
  EXPECT_EQ(OnDisk(upper), QStringList{"upper"});
}

// The other process of the two-process test: holds a write transaction on the file for a while, then commits.
const char* const HolderEnv = "VEK_TXN_HOLDER_DB";

TEST(TransactionHolder, Run) {
  const QString path = qEnvironmentVariable(HolderEnv);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the two-process test's child";
  ovData::ovSession()->AddStandardAlias("Holder", path);
  TovDatabase db;
  db.SetDatabaseName("Holder");
  db.SetAliasName("Holder");
  db.StartTransaction();
  InsertDomain("Holder", "child");
  std::printf("holding\n");
  std::fflush(stdout);
  QThread::msleep(1500);
  db.Commit();
}

TEST_F(TransactionTest, WriteTransactionWaitsForAnotherProcesssCommit) {
  Make(1);
  const QString path = Paths[0];
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(HolderEnv), path);
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=TransactionHolder.Run")});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray out;
  while (!out.contains("holding") && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
  ASSERT_TRUE(out.contains("holding")) << out.constData();
  // Read, then write, in one transaction: the start waits for the other process instead of failing mid-way.
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(TestSupport::MessageOf([&] {
              Dbs[0]->StartTransaction();
              const int before = int(Domains(Names[0]).size());
              InsertDomain(Names[0], QStringLiteral("parent%1").arg(before));
              Dbs[0]->Commit();
            }),
            "<no exception>");
  EXPECT_LT(timer.elapsed(), 10000);
  ASSERT_TRUE(child.waitForFinished(20000));
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_EQ(OnDisk(path), QStringList({"child", "parent1"}));
}

}  // namespace
