// The settings store over a Config table of 3,000 records: 1,000 reads and 100 writes, in table mode (the
// program's default, rows served from memory) against query mode (one SELECT per read).
// Run: config_bench (it prints the ratio after the timings).

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "bench/RatioReporter.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int Records = 3000;
constexpr int Operations = 1100;  // every 11th a write
const QString Alias = QStringLiteral("ConfigBenchDb");

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

std::unique_ptr<TovDatabase> db;

QString Domain(int i) { return QStringLiteral("Form%1.Setting").arg(i, 4, 10, QLatin1Char('0')); }

void MakeDatabase() {
  if (db) return;
  ovData::Initialise();
  const QString path = QDir(Folder().path()).filePath(QStringLiteral("config.db"));
  SchemaFixture::CreateDatabase(QStringLiteral("VEKClientsAndBudgets"), path);
  db = std::make_unique<TovDatabase>(ovData::ovSession());
  db->SetDatabaseName(Alias);
  db->Params().Add(QStringLiteral("PATH=") + path);
  db->SetFilterIDActive(true);
  db->SetFilterIDFieldName(QStringLiteral("ClientID"));
  db->SetFilterID(7);
  db->StartTransaction();
  TovQuery fill;
  fill.SetDatabaseName(Alias);
  fill.SetSQL(QStringLiteral("INSERT INTO Config (Domain, UserName, ClientID, Value1) VALUES (:D, :U, :C, :V)"));
  // A third each: the client's records, alice's and other users'.
  for (int i = 0; i < Records; ++i) {
    fill.ParamByName(QStringLiteral("D")).SetAsString(Domain(i / 3));
    if (i % 3 == 0) {
      fill.ParamByName(QStringLiteral("U")).Clear();
      fill.ParamByName(QStringLiteral("C")).SetAsInteger(7);
    } else {
      fill.ParamByName(QStringLiteral("U")).SetAsString(i % 3 == 1 ? QStringLiteral("alice")
                                                                   : QStringLiteral("user%1").arg(i % 17));
      fill.ParamByName(QStringLiteral("C")).Clear();
    }
    fill.ParamByName(QStringLiteral("V")).SetAsString(QString::number(i));
    fill.ExecSQL();
  }
  db->Commit();
}

void UseMode(ConfigFiler::TConfigMode mode) {
  MakeDatabase();
  ConfigFiler::FinaliseConfigFiler();
  ConfigFiler::SetConfigMode(mode);
  ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
  for (int loc = 1; loc <= 4; ++loc) ConfigFiler::SetConfigDatabase(loc, Alias);
}

qint64 Round(int round) {
  qint64 sum = 0;
  for (int i = 0; i < Operations; ++i) {
    const int k = (i * 37 + round) % (Records / 3 + 20);  // a few domains are missing
    const int location = i % 2 == 0 ? 2 : 3;
    if (i % 11 == 10)
      ConfigFiler::SetConfigString(location, Domain(k), QString::number(i + round));
    else
      sum += ConfigFiler::GetConfigString(location, Domain(k), QString()).size();
  }
  return sum;
}

void Work(benchmark::State& state, ConfigFiler::TConfigMode mode) {
  UseMode(mode);
  // An untimed round first: the disk's backlog from the fill (or the other mode's writes) is not the mode's cost.
  int round = 0;
  Round(round++);
  for (auto _ : state) benchmark::DoNotOptimize(Round(round++));
}

void BM_Config_TableMode(benchmark::State& state) { Work(state, ConfigFiler::cmTables); }
void BM_Config_QueryMode(benchmark::State& state) { Work(state, ConfigFiler::cmQueries); }

BENCHMARK(BM_Config_TableMode)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Config_QueryMode)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TRatioReporter reporter;
  reporter.RunAll(argc, argv);
  reporter.Print("settings table mode / query mode", "BM_Config_TableMode", "BM_Config_QueryMode", "2.0");
  benchmark::Shutdown();
  ConfigFiler::FinaliseConfigFiler();
  db.reset();
  return 0;
}
