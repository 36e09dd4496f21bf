// Making the program's main database (dbSchema.xml, kind VEK: some 340 tables, 500 indexes, 170 views and 810
// triggers) with the schema processor, against SQLite alone running the DDL of the database the processor made on
// a new file (the same tables, indexes, views and triggers in the order they were made, one transaction). The
// files go to a memory file system where there is one, so that the syncs of the processor's commits do not drown
// the work measured.
// Run: schema_bench (it prints the ratio after the timings).

#include "bench/RawSqlite.h"
#include "bench/RatioReporter.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/schema_bench-XXXXXX")
                                                                      : QDir::tempPath() + QStringLiteral("/schema_bench-XXXXXX"));
  return dir;
}

QString NewFile() {
  static int serial = 0;
  return QDir(Folder().path()).filePath(QStringLiteral("made%1.db").arg(++serial));
}

void Remove(const QString& path) {
  for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-lock")}) QFile::remove(path + suffix);
}

// The DDL of a database the processor made, in the order its objects were made (SQLite's own indexes, which have
// no text, come with their tables, and its table of AUTOINCREMENT counters with the first such table).
const std::vector<QByteArray>& MadeDdl() {
  static std::vector<QByteArray> ddl;
  if (!ddl.empty()) return ddl;
  const QString path = NewFile();
  SchemaFixture::ApplySchema(QStringLiteral("VEK"), path);
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    ddl.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  Remove(path);
  return ddl;
}

void BM_MakeSchema_Processor(benchmark::State& state) {
  MadeDdl();
  for (auto _ : state) {
    const QString path = NewFile();
    SchemaFixture::ApplySchema(QStringLiteral("VEK"), path);
    state.PauseTiming();
    Remove(path);
    state.ResumeTiming();
  }
}

void BM_MakeSchema_Sqlite(benchmark::State& state) {
  const std::vector<QByteArray>& ddl = MadeDdl();
  for (auto _ : state) {
    const QString path = NewFile();
    sqlite3* db = RawSqlite::Open(path);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    QByteArray failed;
    for (const QByteArray& sql : ddl)
      if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        failed = sqlite3_errmsg(db) + QByteArray(": ") + sql.left(200);
        break;
      }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (!failed.isEmpty()) {
      state.SkipWithError(failed.constData());
      break;
    }
    state.PauseTiming();
    Remove(path);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_MakeSchema_Processor)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_MakeSchema_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  // The aliases the processor needs go to a registry of this run's own, never the user's.
  QTemporaryDir registry;
  if (!registry.isValid()) return 1;
  ::setenv("VEK_REGISTRY_DIR", registry.path().toLocal8Bit().constData(), 1);
  QCoreApplication app(argc, argv);
  TRatioReporter reporter;
  reporter.RunAll(argc, argv);
  reporter.Print("making the VEK schema: processor / SQLite alone", "BM_MakeSchema_Processor", "BM_MakeSchema_Sqlite",
                 "none set");
  benchmark::Shutdown();
  return 0;
}
