// The dataset layer against the bare SQLite C API on the same file:
//  - opening a 10,000-, 100,000- and 1,000,000-row, 10-column SELECT through TovQuery and reading every field of
//    every row;
//  - appending 100,000 rows through a TovTable inside one transaction, against one prepared INSERT;
//  - what screens do most: opening, reading and closing a one-row query 10,000 times (the same text, the key
//    bound), against one prepared statement bound, stepped and reset.
// The reads take each field as the typed value a caller gets (see ReadTovRow).
// Run: db_bench (it prints the three ratios after the timings).

#include "bench/RawSqlite.h"
#include "bench/RatioReporter.h"
#include "lib/ovdata/ovData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <vector>


namespace {

constexpr int Rows = 100000;
// The table the SELECTs read; its first Rows rows serve the other benchmarks.
constexpr int BigRows = 1000000;
const QString Alias = QStringLiteral("BenchDb");

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString FilePath() { return QDir(Folder().path()).filePath(QStringLiteral("bench.db")); }

std::unique_ptr<TovDatabase> db;
sqlite3* raw = nullptr;

TovDatabase& Database() {
  if (!db) {
    ovData::ovSession()->AddStandardAlias(Alias, FilePath());
    db = std::make_unique<TovDatabase>();
    db->SetDatabaseName(Alias);
    db->SetAliasName(Alias);
    for (const char* name : {"Big", "Appended"}) {
      TTable t;
      t.SetDatabaseName(Alias);
      t.SetTableName(name);
      t.FieldDefs().Add("ID", ftAutoInc);
      t.FieldDefs().Add("ClientID", ftInteger);
      t.FieldDefs().Add("PdkID", ftInteger);
      t.FieldDefs().Add("Name", ftString, 30);
      t.FieldDefs().Add("Code", ftString, 10);
      t.FieldDefs().Add("TheDate", ftDateTime);
      t.FieldDefs().Add("Area", ftFloat);
      t.FieldDefs().Add("Cost", ftCurrency);
      t.FieldDefs().Add("IsCurrent", ftBoolean);
      t.FieldDefs().Add("Notes", ftString, 50);
      t.IndexDefs().Add("PrimaryKey", "ID", {ixPrimary});
      t.CreateTable();
    }
    db->StartTransaction();
    TQuery fill;
    fill.SetDatabaseName(Alias);
    fill.SetSQL("INSERT INTO Big (ClientID, PdkID, Name, Code, TheDate, Area, Cost, IsCurrent, Notes) "
                "VALUES (:C, :P, :N, :K, :D, :A, :M, :B, :T)");
    for (int i = 0; i < BigRows; ++i) {
      fill.Params()[0].SetAsInteger(i % 7);
      fill.Params()[1].SetAsInteger(i);
      fill.Params()[2].SetAsString(QStringLiteral("Paddock number %1").arg(i));
      fill.Params()[3].SetAsString(QStringLiteral("C%1").arg(i % 1000));
      fill.Params()[4].SetAsDateTime(38051 + i % 3000);
      fill.Params()[5].SetAsFloat(i * 0.25);
      fill.Params()[6].SetAsCurrency(i * 1.5);
      fill.Params()[7].SetAsBoolean(i % 2 == 0);
      fill.Params()[8].SetAsString(QStringLiteral("Note %1").arg(i));
      fill.ExecSQL();
    }
    db->Commit();
  }
  return *db;
}

sqlite3* RawConnection() {
  if (!raw) {
    Database();
    raw = RawSqlite::Open(FilePath(), SQLITE_OPEN_READWRITE);
  }
  return raw;
}

// The first n rows, by the same text on both sides.
QByteArray SelectSql(benchmark::State& state) {
  return "SELECT ClientID, PdkID, Name, Code, TheDate, Area, Cost, IsCurrent, Notes, ID FROM Big WHERE ID <= " +
         QByteArray::number(state.range(0));
}

// Both sides do what a program reading the rows does: every field of every row taken as the value its caller
// works with, by the field's type (programs read fields through the typed getters far more often than as
// variants): a QString for a text, a double for a date, number or amount, an int, a bool. The raw side therefore
// makes the QString the caller gets from its UTF-8 (a loop that only touched the text's bytes would not have done
// the job the data layer does), and the data layer's side asks for the typed values rather than for variants it
// would then convert. The fields of both sides by position, as the statement lists them.
qint64 ReadTovRow(TDataSet& q) {
  qint64 sum = q.Field(0)->AsInteger() + q.Field(1)->AsInteger();
  sum += q.Field(2)->AsString().size() + q.Field(3)->AsString().size();
  sum += qint64(q.Field(4)->AsDateTime()) + qint64(q.Field(5)->AsFloat()) + qint64(q.Field(6)->AsFloat());
  sum += q.Field(7)->AsBoolean() ? 1 : 0;
  sum += q.Field(8)->AsString().size() + q.Field(9)->AsInteger();
  return sum;
}

QString RawText(sqlite3_stmt* st, int c) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

qint64 ReadRawRow(sqlite3_stmt* st) {
  qint64 sum = sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1);
  sum += RawText(st, 2).size() + RawText(st, 3).size();
  sum += qint64(sqlite3_column_double(st, 4)) + qint64(sqlite3_column_double(st, 5)) +
         qint64(sqlite3_column_double(st, 6));
  sum += sqlite3_column_int(st, 7) != 0 ? 1 : 0;
  sum += RawText(st, 8).size() + sqlite3_column_int(st, 9);
  return sum;
}

void BM_OpenSelect_TovQuery(benchmark::State& state) {
  Database();
  TovQuery q;
  q.SetDatabaseName(Alias);
  q.SetSQL(QString::fromLatin1(SelectSql(state)));
  for (auto _ : state) {
    q.Open();
    qint64 sum = 0;
    while (!q.Eof()) {
      sum += ReadTovRow(q);
      q.Next();
    }
    benchmark::DoNotOptimize(sum);
    q.Close();
  }
}

void BM_OpenSelect_Sqlite(benchmark::State& state) {
  sqlite3* db = RawConnection();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, SelectSql(state).constData(), -1, &st, nullptr);
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) sum += ReadRawRow(st);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_Append_TovTable(benchmark::State& state) {
  TovDatabase& db = Database();
  TovTable t;
  t.SetDatabaseName(Alias);
  t.SetTableName("Appended");
  for (auto _ : state) {
    state.PauseTiming();
    db.Execute("DELETE FROM Appended");
    t.Open();
    state.ResumeTiming();
    db.StartTransaction();
    for (int i = 0; i < Rows; ++i) {
      t.Append();
      t.Field(1)->SetAsInteger(i % 7);
      t.Field(2)->SetAsInteger(i);
      t.Field(3)->SetAsString(QStringLiteral("Paddock number %1").arg(i));
      t.Field(4)->SetAsString(QStringLiteral("C%1").arg(i % 1000));
      t.Field(5)->SetAsDateTime(38051 + i % 3000);
      t.Field(6)->SetAsFloat(i * 0.25);
      t.Field(7)->SetAsCurrency(i * 1.5);
      t.Field(8)->SetAsBoolean(i % 2 == 0);
      t.Field(9)->SetAsString(QStringLiteral("Note %1").arg(i));
      t.Post();
    }
    db.Commit();
    state.PauseTiming();
    t.Close();
    state.ResumeTiming();
  }
}

void BM_Append_PreparedInsert(benchmark::State& state) {
  sqlite3* db = RawConnection();
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(db, "DELETE FROM Appended", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Appended (ClientID, PdkID, Name, Code, TheDate, Area, Cost, IsCurrent, Notes) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (int i = 0; i < Rows; ++i) {
      const QByteArray name = QStringLiteral("Paddock number %1").arg(i).toUtf8();
      const QByteArray code = QStringLiteral("C%1").arg(i % 1000).toUtf8();
      const QByteArray note = QStringLiteral("Note %1").arg(i).toUtf8();
      sqlite3_bind_int(st, 1, i % 7);
      sqlite3_bind_int(st, 2, i);
      sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 4, code.constData(), int(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(st, 5, 38051 + i % 3000);
      sqlite3_bind_double(st, 6, i * 0.25);
      sqlite3_bind_double(st, 7, i * 1.5);
      sqlite3_bind_int(st, 8, i % 2 == 0 ? -1 : 0);
      sqlite3_bind_text(st, 9, note.constData(), int(note.size()), SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
}

constexpr int Lookups = 10000;
const char* const LookupSql = "SELECT Name, Area, Cost FROM Big WHERE ID = :ID";

void BM_OneRow_TovQuery(benchmark::State& state) {
  Database();
  TovQuery q;
  q.SetDatabaseName(Alias);
  q.SetSQL(LookupSql);
  for (auto _ : state) {
    qint64 sum = 0;
    for (int i = 0; i < Lookups; ++i) {
      q.ParamByName("ID").SetAsInteger(i * 7 % Rows + 1);
      q.Open();
      sum += q.Field(0)->AsString().size() + qint64(q.Field(1)->AsFloat()) + qint64(q.Field(2)->AsFloat());
      q.Close();
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_OneRow_Sqlite(benchmark::State& state) {
  sqlite3* db = RawConnection();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT Name, Area, Cost FROM Big WHERE ID = ?", -1, &st, nullptr);
  for (auto _ : state) {
    qint64 sum = 0;
    for (int i = 0; i < Lookups; ++i) {
      sqlite3_bind_int(st, 1, i * 7 % Rows + 1);
      while (sqlite3_step(st) == SQLITE_ROW)
        sum += RawText(st, 0).size() + qint64(sqlite3_column_double(st, 1)) + qint64(sqlite3_column_double(st, 2));
      sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(st);
}

// Repeated, and the ratio takes the medians; the two sides' repetitions run in turns (see main), so a busy spell of
// the machine falls on both rather than on whichever side happened to run then. The 10,000-row read takes a few
// milliseconds: fifty of them a repetition, so one stall does not decide its median. The smaller reads are short
// enough to repeat five times; the 1,000,000-row one three. The appends and the one-row lookups, a second or half
// a second a repetition, are repeated five times too: a single run of each side took its ratio from one spell of
// the machine, and its figure moved by more than the gap measured.
BENCHMARK(BM_OpenSelect_TovQuery)->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(50)->Repetitions(5);
BENCHMARK(BM_OpenSelect_TovQuery)->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(5)->Repetitions(5);
BENCHMARK(BM_OpenSelect_TovQuery)->Unit(benchmark::kMillisecond)->Arg(BigRows)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_OpenSelect_Sqlite)->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(50)->Repetitions(5);
BENCHMARK(BM_OpenSelect_Sqlite)->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(5)->Repetitions(5);
BENCHMARK(BM_OpenSelect_Sqlite)->Unit(benchmark::kMillisecond)->Arg(BigRows)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_Append_TovTable)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_Append_PreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_OneRow_TovQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);
BENCHMARK(BM_OneRow_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TRatioReporter reporter;
  // Repetitions of all the benchmarks run interleaved in a random order (a later flag on the command line wins).
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave);
  args.push_back(nullptr);
  int count = argc + 1;
  reporter.RunAll(count, args.data());
  reporter.Print("open+read 10,000 rows TovQuery / sqlite3", "BM_OpenSelect_TovQuery/10000/",
                 "BM_OpenSelect_Sqlite/10000/", "1.05");
  reporter.Print("open+read 100,000 rows TovQuery / sqlite3", "BM_OpenSelect_TovQuery/100000/",
                 "BM_OpenSelect_Sqlite/100000/", "1.05");
  reporter.Print("open+read 1,000,000 rows TovQuery / sqlite3", "BM_OpenSelect_TovQuery/1000000/",
                 "BM_OpenSelect_Sqlite/1000000/", "1.05");
  reporter.Print("append TovTable / prepared INSERT", "BM_Append_TovTable", "BM_Append_PreparedInsert", "1.10");
  reporter.Print("one-row open+read+close TovQuery / prepare-bind-step-reset", "BM_OneRow_TovQuery",
                 "BM_OneRow_Sqlite", "1.10");
  benchmark::Shutdown();
  // Before the process's statics go: the database belongs to the session list.
  sqlite3_close(raw);
  db.reset();
  return 0;
}
