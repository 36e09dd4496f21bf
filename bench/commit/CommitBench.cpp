// What a commit costs that writes one attached file and one that writes two (a row updated in each), with the
// main database in memory (as the engine had it: no super-journal, so not atomic across the files) and as an
// empty file (as the engine has it now), on bare SQLite connections and through the engine. The baseline is the
// one-file commit with the main database in memory. Every file is in DELETE journal mode with full syncs, as
// the engine attaches them, on the disk the build is on. The engine begins its transactions IMMEDIATE, which
// opens a write transaction on every attached file, and SQLite counts those: with a file as main database a
// commit that changed one file of several attached writes the super-journal too.
// Run: commit_bench (it prints the ratios after the timings).

#include "bench/RatioReporter.h"
#include "platform/db/Engine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

namespace {

constexpr int Rows = 1000;

QTemporaryDir& Folder() {
  static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/commit-bench-XXXXXX"));
  return dir;
}

QString FileOf(const char* name) { return QDir(Folder().path()).filePath(QString::fromLatin1(name)); }

void Run(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, error);
    std::exit(1);
  }
}

// The two data files, made once.
void MakeFiles() {
  static bool made = false;
  if (made) return;
  made = true;
  for (const char* name : {"a.db", "b.db"}) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(FileOf(name)).constData(), &db);
    Run(db, "CREATE TABLE T (k INTEGER PRIMARY KEY, v INTEGER, pad TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO T SELECT i, 0, printf('%.100c', 'x') FROM n");
    sqlite3_close(db);
  }
}

// A bare connection with the two files attached as the engine attaches them; main in memory or an empty file.
sqlite3* Connect(bool fileMain) {
  MakeFiles();
  const QByteArray main = fileMain ? QFile::encodeName(FileOf("main.db")) : QByteArray(":memory:");
  sqlite3* db = nullptr;
  sqlite3_open_v2(main.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const QByteArray attach = "ATTACH '" + QFile::encodeName(FileOf("a.db")) + "' AS a; ATTACH '" +
                            QFile::encodeName(FileOf("b.db")) + "' AS b;";
  Run(db, attach.constData());
  Run(db, "PRAGMA a.journal_mode=DELETE; PRAGMA b.journal_mode=DELETE; PRAGMA a.synchronous=FULL; "
          "PRAGMA b.synchronous=FULL");
  return db;
}

void Bare(benchmark::State& state, bool fileMain) {
  sqlite3* db = Connect(fileMain);
  sqlite3_stmt* update[2] = {};
  sqlite3_prepare_v2(db, "UPDATE a.T SET v = v + 1 WHERE k = ?", -1, &update[0], nullptr);
  sqlite3_prepare_v2(db, "UPDATE b.T SET v = v + 1 WHERE k = ?", -1, &update[1], nullptr);
  int k = 0;
  for (auto _ : state) {
    Run(db, "BEGIN IMMEDIATE");
    for (int f = 0; f < state.range(0); ++f) {
      sqlite3_bind_int(update[f], 1, k % Rows + 1);
      sqlite3_step(update[f]);
      sqlite3_reset(update[f]);
    }
    Run(db, "COMMIT");
    ++k;
  }
  for (sqlite3_stmt* st : update) sqlite3_finalize(st);
  sqlite3_close(db);
}

void BM_MemoryMain(benchmark::State& state) { Bare(state, false); }
void BM_FileMain(benchmark::State& state) { Bare(state, true); }

// The program's way: the engine's connection, one transaction of its, committed by its owner.
void BM_Engine(benchmark::State& state) {
  MakeFiles();
  TEngine& engine = TEngine::Instance();
  const QString schemas[2] = {engine.Attach(FileOf("a.db"), QStringLiteral("A")),
                              engine.Attach(FileOf("b.db"), QStringLiteral("B"))};
  const QString sql[2] = {QStringLiteral("UPDATE %1.T SET v = v + 1 WHERE k = ?").arg(SqlName(schemas[0])),
                          QStringLiteral("UPDATE %1.T SET v = v + 1 WHERE k = ?").arg(SqlName(schemas[1]))};
  const int owner = 0;
  int k = 0;
  for (auto _ : state) {
    engine.BeginTransaction(&owner, schemas[0]);
    for (int f = 0; f < state.range(0); ++f) engine.Exec(sql[f], {k % Rows + 1});
    engine.CommitTransaction(&owner);
    ++k;
  }
  TEngine::Shutdown();
}

BENCHMARK(BM_MemoryMain)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);
BENCHMARK(BM_FileMain)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);
BENCHMARK(BM_Engine)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The engine's private folder goes beside the data files, not into the user's data folder.
  qputenv("XDG_DATA_HOME", QFile::encodeName(Folder().path()));
  TRatioReporter reporter;
  reporter.RunAll(argc, argv);
  reporter.Print("one file, file main / memory main (bare)", "BM_FileMain/1/", "BM_MemoryMain/1/", "1.1");
  reporter.Print("one file, engine / memory main (bare)", "BM_Engine/1/", "BM_MemoryMain/1/", "2.0");
  reporter.Print("two files, memory main / one file memory main", "BM_MemoryMain/2/", "BM_MemoryMain/1/",
                 "2.0");
  reporter.Print("two files, file main / one file memory main", "BM_FileMain/2/", "BM_MemoryMain/1/", "3.0");
  reporter.Print("two files, engine / one file memory main", "BM_Engine/2/", "BM_MemoryMain/1/", "3.0");
  reporter.Print("two files, file main / memory main", "BM_FileMain/2/", "BM_MemoryMain/2/", "1.5");
  benchmark::Shutdown();
  return 0;
}
