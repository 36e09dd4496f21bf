// A commit that writes two attached files, cut short by a kill at each file operation it makes: both files come
// out old or both new, whatever the engine's tidying of crashed engines' folders did meanwhile.
#include "platform/db/Engine.h"
#include "platform/db/EngineFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file system shim that counts the operations that change files (opens, writes, syncs, truncations,
// deletions) once armed, and kills the process as it is about to make operation KillAt.
namespace KillStep {

sqlite3_vfs* Real = nullptr;
sqlite3_vfs Shim;
sqlite3_io_methods Methods;
bool Armed = false;
long Counted = 0;
long KillAt = 0;  // 0: never

void Step() {
  if (!Armed) return;
  if (++Counted == KillAt) ::kill(::getpid(), SIGKILL);
}

struct TFile {
  sqlite3_file Base;
  sqlite3_file* Real;
};
sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<TFile*>(f)->Real; }

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  Step();
  return R(f)->pMethods->xWrite(R(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) {
  Step();
  return R(f)->pMethods->xTruncate(R(f), n);
}
int Sync(sqlite3_file* f, int flags) {
  Step();
  return R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return R(f)->pMethods->xFileSize(R(f), n); }
int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int CheckReserved(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int Characteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) { return R(f)->pMethods->xShmMap(R(f), i, n, w, p); }
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  Step();
  auto* file = reinterpret_cast<TFile*>(f);
  file->Real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = Real->xOpen(Real, name, file->Real, flags, outFlags);
  file->Base.pMethods = file->Real->pMethods ? &Methods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  Step();
  return Real->xDelete(Real, name, syncDir);
}

// Makes the shim the default file system of this process.
void Install() {
  Real = sqlite3_vfs_find(nullptr);
  Shim = *Real;
  Shim.zName = "killstep";
  Shim.szOsFile = int(sizeof(TFile)) + Real->szOsFile;
  Shim.xOpen = Open;
  Shim.xDelete = Delete;
  Methods = {3,        Close, Read,      Write,   Truncate, Sync,   FileSize, Lock,  Unlock, CheckReserved, FileControl,
             SectorSize, Characteristics, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, Fetch, Unfetch};
  sqlite3_vfs_register(&Shim, 1);
}

}  // namespace KillStep

// Runs Work in a forked child; true when it ran to its end.
bool RunInChild(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      work();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Raw(const QString& file, const char* sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The file's check and its total of v, read by a connection of its own (which rolls back a hot journal).
QString State(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  QString state;
  for (const char* sql : {"PRAGMA integrity_check", "SELECT sum(v) FROM T"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      state += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u' ';
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return state.trimmed();
}

QStringList Leftovers() {
  return QDir(TEngineFolder::Base()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

class MultiFileCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TEngine::Shutdown();  // a forked child makes its own engine
    Dir = QDir(TestSupport::SandboxDir()).filePath(QStringLiteral("multifile"));
    QDir(Dir).removeRecursively();
    QDir().mkpath(Dir);
    for (const QString& f : {A(), B()}) {
      ASSERT_TRUE(Raw(f, "CREATE TABLE T (k INTEGER PRIMARY KEY, v INTEGER, pad TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                         "INSERT INTO T SELECT i, 0, printf('%.200c', 'x') FROM n"));
      QFile::copy(f, f + QStringLiteral(".old"));
    }
  }
  void TearDown() override { TEngine::Shutdown(); }

  QString A() const { return Dir + QStringLiteral("/a.db"); }
  QString B() const { return Dir + QStringLiteral("/b.db"); }
  void Restore() const {
    for (const QString& f : {A(), B()}) {
      for (const char* side : {"", "-journal", "-lock"}) QFile::remove(f + QLatin1String(side));
      QFile::copy(f + QStringLiteral(".old"), f);
    }
  }
  // The commit under test: one transaction over both files, the program's way; the step count goes to a file.
  void Commit(long killAt) const {
    KillStep::Install();
    KillStep::KillAt = killAt;
    TEngine& engine = TEngine::Instance();
    const QString a = engine.Attach(A(), QStringLiteral("A"));
    const QString b = engine.Attach(B(), QStringLiteral("B"));
    const int owner = 0;
    engine.BeginTransaction(&owner, a);
    for (const QString& s : {a, b}) engine.Exec(QStringLiteral("UPDATE %1.T SET v = v + 1").arg(SqlName(s)));
    KillStep::Armed = true;
    engine.CommitTransaction(&owner);
    KillStep::Armed = false;
    QFile steps(Dir + QStringLiteral("/steps"));
    if (steps.open(QIODevice::WriteOnly)) steps.write(QByteArray::number(qint64(KillStep::Counted)));
  }

  QString Dir;
};

TEST_F(MultiFileCommitTest, KilledAtEachStepOfTheCommitBothFilesAgree) {
  const QString before = QStringLiteral("ok 0"), after = QStringLiteral("ok 2000");
  ASSERT_TRUE(RunInChild([this] { Commit(0); }));
  EXPECT_EQ(State(A()), after);
  EXPECT_EQ(State(B()), after);
  QFile stepsFile(Dir + QStringLiteral("/steps"));
  ASSERT_TRUE(stepsFile.open(QIODevice::ReadOnly));
  const long steps = stepsFile.readAll().toLong();
  ASSERT_GT(steps, 20);  // both files' pages, their journals and the super-journal
  bool changed = false;
  for (long at = 1; at <= steps; ++at) {
    Restore();
    EXPECT_FALSE(RunInChild([this, at] { Commit(at); })) << "step " << at;
    // The killed engine's folder, with the super-journal its files' journals name, is tidied first: what a
    // journal still needs must stay.
    TEngineFolder::TidyLeftovers();
    const QString a = State(A()), b = State(B());
    EXPECT_EQ(a, b) << "killed at step " << at << " of " << steps;
    EXPECT_TRUE(a == before || a == after) << a.toStdString();
    // Once the commit has taken, every later kill leaves it taken.
    if (changed) {
      EXPECT_EQ(a, after) << "killed at step " << at;
    }
    changed = changed || a == after;
  }
  EXPECT_TRUE(changed);
  // Once the journals are rolled back nothing of the crashed engines is left.
  TEngineFolder::TidyLeftovers();
  EXPECT_EQ(Leftovers(), QStringList());
}

const char* const ChildEnv = "VEK_ENGINE_CHILD_NOTES";

// The second instance, run in a process of its own: it notes its engine's folder, then closes the engine.
TEST(MultiFileCommitChild, Run) {
  const QString notes = qEnvironmentVariable(ChildEnv);
  if (notes.isEmpty()) GTEST_SKIP() << "runs only as the private folder test's child";
  qputenv("XDG_DATA_HOME", qgetenv("VEK_TEST_DATA_HOME"));  // the first instance's data folder
  const QString theirs = TEngine::Instance().PrivateFolder();
  ASSERT_TRUE(QFileInfo::exists(theirs));
  TEngine::Shutdown();
  QFile file(notes);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QFile::encodeName(theirs));
}

TEST_F(MultiFileCommitTest, EachEngineHasItsOwnPrivateFolderThatStoresNothing) {
  TEngine& engine = TEngine::Instance();
  const QString mine = engine.PrivateFolder();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(QFileInfo(mine).absolutePath(), QFileInfo(TEngineFolder::Base()).absoluteFilePath());

  // Tables go to attached files and temp, never to the main database, which stays empty.
  EXPECT_THROW(engine.Exec(QStringLiteral("CREATE TABLE Stray (a)")), EDatabaseError);
  EXPECT_THROW(engine.Exec(QStringLiteral("CREATE VIEW main.StrayView AS SELECT 1")), EDatabaseError);
  engine.Exec(QStringLiteral("CREATE TEMP TABLE Scratch (a)"));
  engine.Exec(QStringLiteral("INSERT INTO temp.Scratch VALUES (1)"));
  const QString a = engine.Attach(A(), QStringLiteral("A"));
  const int owner = 0;
  engine.BeginTransaction(&owner, a);
  engine.Exec(QStringLiteral("UPDATE %1.T SET v = 1").arg(SqlName(a)));
  engine.CommitTransaction(&owner);
  EXPECT_EQ(engine.Scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master")).toInt(), 0);
  EXPECT_EQ(engine.Scalar(QStringLiteral("PRAGMA main.page_count")).toInt(), 1);  // its header page only
  EXPECT_EQ(State(A()), QStringLiteral("ok 2000"));

  // A second instance gets a folder of its own, does not tidy away the first one's, and removes its own when it
  // closes.
  const QString notes = Dir + QStringLiteral("/child");
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(ChildEnv), notes);
  env.insert(QStringLiteral("VEK_TEST_DATA_HOME"), qEnvironmentVariable("XDG_DATA_HOME"));
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=MultiFileCommitChild.Run")});
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.exitCode(), 0);
  QFile file(notes);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString theirs = QFile::decodeName(file.readAll());
  EXPECT_EQ(QFileInfo(theirs).absolutePath(), QFileInfo(mine).absolutePath());
  EXPECT_NE(theirs, mine);
  EXPECT_FALSE(QFileInfo::exists(theirs));
  EXPECT_TRUE(QFileInfo::exists(mine + QStringLiteral("/engine.db")));

  TEngine::Shutdown();
  EXPECT_FALSE(QFileInfo::exists(mine));
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(MultiFileCommitTest, LeftoversOfACrashGoOnlyWhenNoJournalNeedsThem) {
  // The folder name of this machine's engines, taken from a live one.
  const QString live = TEngine::Instance().PrivateFolder();
  const QString prefix = QFileInfo(live).fileName().chopped(6);
  const QString journal = Dir + QStringLiteral("/a.db-journal");
  struct TCase {
    const char* What;
    QString SuperJournalNames;  // empty: none
    bool JournalThere;
    bool Kept;
  };
  const TCase cases[] = {
      {"no super-journal", QString(), false, false},
      {"its journals gone", journal + QChar(0) + Dir + QStringLiteral("/b.db-journal") + QChar(0), false, false},
      {"a journal it names still there", QStringLiteral("/nowhere/x-journal") + QChar(0) + journal + QChar(0), true,
       true},
  };
  for (const TCase& c : cases) {
    const QString left = TEngineFolder::Base() + u'/' + prefix + QStringLiteral("Crash1");
    QDir().mkpath(left);
    for (const char* name : {"lock", "engine.db"}) {
      QFile f(left + u'/' + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (!c.SuperJournalNames.isEmpty()) {
      QFile f(left + QStringLiteral("/engine.db-mj0A1B2C3D"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QFile::encodeName(c.SuperJournalNames));
    }
    QFile::remove(journal);
    if (c.JournalThere) {
      QFile f(journal);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TEngineFolder::TidyLeftovers();
    EXPECT_EQ(QFileInfo::exists(left), c.Kept) << c.What;
    if (c.Kept) {
      EXPECT_FALSE(QFileInfo::exists(left + QStringLiteral("/engine.db"))) << c.What;
      EXPECT_TRUE(QFileInfo::exists(left + QStringLiteral("/engine.db-mj0A1B2C3D"))) << c.What;
    }
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/engine.db"))) << "the live engine's folder stays";
    QDir(left).removeRecursively();
  }
  QFile::remove(journal);
}

}  // namespace
