// The sync component's table copy (one generated INSERT per row, each through the dialect's translator) of 20,000
// rows of a ten-column table, against the same rows read the same way and written by one prepared statement with
// bound values, both in one transaction. Prints the ratio (goal at most 10).
// Run: QT_QPA_PLATFORM=offscreen ovsync_copy_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "lib/ovsync/SyncUtils.h"
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int Rows = 20000;
const QString Name = QStringLiteral("SyncBenchDB");
// The order matters: the generated SELECT below and the ten placeholders of the bound INSERT both
// fill these columns by position.
const QString Columns = QStringLiteral("ID LONG, T1 TEXT(40), T2 TEXT(40), N1 LONG, N2 DOUBLE, D1 DATETIME, B1 YESNO, "
                                       "T3 TEXT(40), N3 LONG, M1 MEMO");

// Opens the database and fills BenchSource on the first call; later calls return the same one. The
// directory is declared before the database so that at exit the database is destroyed first, while
// its file still exists.
TDatabase &Database()
{
    static QTemporaryDir dir;
    static std::unique_ptr<TDatabase> db;
    if (!db) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("sync.mdb"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEKWork"), path);
        db = std::make_unique<TDatabase>(&Session());
        db->SetDatabaseName(Name);
        db->Params().Add(QStringLiteral("PATH=") + path);
        db->Open();
        db->Execute(QStringLiteral("CREATE TABLE BenchSource (%1)").arg(Columns));
        db->Execute(QStringLiteral("CREATE TABLE BenchRows (%1)").arg(Columns));
        // One recursive query makes all the rows: i = 100 gives N1 = 3, N2 = 25, D1 = 38100, B1 =
        // 0 and N3 = 300. The doubled quote stores O'Neil, a value that needs escaping again in a
        // generated INSERT. QString fills the lowest placeholder first, so the schema goes to %1
        // and the row count to %2 although %2 stands earlier; the remainder signs keep a space
        // before their number so that they are not taken for placeholders.
        TEngine::Instance().Exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) INSERT INTO "
                           "%1.BenchSource SELECT i, 'Paddock ' || i, 'O''Neil block', i % 97, i * 0.25, 38000 + i % 3000, "
                           "i % 2, 'text three', i * 3, 'a memo of row ' || i FROM n")
                .arg(SqlName(db->Schema()))
                .arg(Rows));
    }
    return *db;
}

void BM_CopyTable(benchmark::State &state)
{
    // Called before the loop so that creating and filling the tables is not timed.
    TDatabase &db = Database();
    TSyncUtility sync;
    sync.DatabaseName = Name;
    for (auto _ : state) {
        if (!sync.CopyTable(Name, QStringLiteral("SELECT * FROM BenchSource"), Name, QStringLiteral("BenchRows")))
            state.SkipWithError("rows failed");
        // Emptied after each copy so that messages do not pile up from one pass to the next.
        sync.Log().Clear();
    }
    (void)db;
}

void BM_BoundInserts(benchmark::State &state)
{
    TDatabase &db = Database();
    TEngine &engine = TEngine::Instance();
    const QString target = SqlName(db.Schema()) + QStringLiteral(".BenchRows");
    for (auto _ : state) {
        TQuery source;
        source.SetDatabaseName(Name);
        source.SetSQL(QStringLiteral("SELECT * FROM BenchSource"));
        source.Open();
        db.StartTransaction();
        // Clears what earlier passes left, inside the same transaction as the inserts.
        db.Execute(QStringLiteral("DELETE FROM BenchRows"));
        {
            // The block ends the statement's life before the commit.
            TStatement insert(engine.Handle(),
                              QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(target));
            for (source.First(); !source.Eof(); source.Next()) {
                for (int i = 0; i < source.FieldCount(); ++i)
                    insert.Bind(i + 1, source.Field(i)->Value());
                while (insert.Step()) {
                }
                // Readies the one prepared statement for the next row, so the SQL is not prepared
                // again per row.
                insert.Reset();
            }
        }
        db.Commit();
    }
}

// Both are compared by elapsed time, so waiting on the disk counts as well as processor time.
BENCHMARK(BM_CopyTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoundInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("CopyTable / bound INSERTs, 20,000 rows of ten columns", "BM_CopyTable", "BM_BoundInserts", "10");
    benchmark::Shutdown();
    return 0;
}
