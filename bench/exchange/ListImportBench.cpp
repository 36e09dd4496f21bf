// The list import of a file of 10,000 consumables and 10,000 varieties into a client that holds as many: every
// record matched (by its URI), then every record new (the client emptied first), each beside posting the same
// 20,000 rows through one bound INSERT each in one transaction, in the same run. Goal: at most 5 times each.
// Run: list_import_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "platform/rtl/Win1252.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ListImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times the list import in its two extremes, every record already present and every record new,
// against plain bound inserts of matching rows. All three benchmarks use one database and one XML
// file, made on the first call to MakeClient, which also points the import at the file. Each
// benchmark empties the two list tables itself, so none relies on what another left behind. The
// row count is checked after each import benchmark, and main prints two ratios over the same
// baseline.
constexpr int kRows = 10000;

QString MakeClient()
{
    // Lives until the program ends, because the directory and the file in it are removed with this
    // object. The database, the file and the import settings are made together in the initialiser
    // below, once for all benchmarks.
    static QTemporaryDir dir;
    static const QString file = [] {
        MakeBenchDatabases(true);
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (100000, 0)"));
        // The file's varieties name their crop as Wheat and its consumables name their unit as
        // Kilograms, so these two rows have to exist before an import.
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')"));
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (1, 'kg', 'Kilograms')"));
        QStringList lines{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"), QStringLiteral("  <tables>"),
                          QStringLiteral("    <Consumables>")};
        // IDs start at 1 while names and URIs start at 0. For i = 57 the record has ConID 58,
        // "Consumable 57", Cost 7.5 (57 % 50 with .5 appended) and URI k57.
        for (int i = 0; i < kRows; ++i)
            lines << QStringLiteral("      <record>") << QStringLiteral("        <ConID>%1</ConID>").arg(i + 1)
                  << QStringLiteral("        <Consumable>Consumable %1</Consumable>").arg(i)
                  << QStringLiteral("        <AppUnit>Kilograms</AppUnit>") << QStringLiteral("        <ApplUnits>1</ApplUnits>")
                  << QStringLiteral("        <Cost>%1.5</Cost>").arg(i % 50) << QStringLiteral("        <URI>k%1</URI>").arg(i)
                  << QStringLiteral("      </record>");
        lines << QStringLiteral("    </Consumables>") << QStringLiteral("    <CropVarieties>");
        // The crop is given by name and not by ID. The URIs begin with v, so they differ from the
        // consumables' k.
        for (int i = 0; i < kRows; ++i)
            lines << QStringLiteral("      <record>") << QStringLiteral("        <CropName>Wheat</CropName>")
                  << QStringLiteral("        <VarietyID>%1</VarietyID>").arg(i + 1)
                  << QStringLiteral("        <Variety>Variety %1</Variety>").arg(i)
                  << QStringLiteral("        <SeedCost>%1</SeedCost>").arg(i % 90) << QStringLiteral("        <URI>v%1</URI>").arg(i)
                  << QStringLiteral("      </record>");
        lines << QStringLiteral("    </CropVarieties>") << QStringLiteral("  </tables>") << QStringLiteral("</root>");
        const QString path = dir.filePath(QStringLiteral("lists.xml"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(Win1252::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        // These settings are shared by the process and made only here, so ImportXMLLists must not
        // be called before MakeClient.
        ListImport::Transfer().FileName = path;
        ListImport::Transfer().Catalogue = {TableObjects::TTableObject{QStringLiteral("Consumables"), {}, {}, {}, false, true},
                                            TableObjects::TTableObject{QStringLiteral("CropVarieties"), {}, {}, {}, false, true}};
        return path;
    }();
    return file;
}

// Empties just the two imported lists. CropNames and Units stay, since the records refer to them
// on every import.
void Clear()
{
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM Consumables"));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM CropVarieties"));
}

// Adds both tables together, so a complete import gives 20,000.
int Count()
{
    return dbUtil::GetSQLInteger(QStringLiteral("SELECT Count(*) FROM Consumables")) +
           dbUtil::GetSQLInteger(QStringLiteral("SELECT Count(*) FROM CropVarieties"));
}

void BM_ImportMatched(benchmark::State &State)
{
    MakeClient();
    Clear();
    // An untimed import into the empty tables puts in the rows that the timed passes then find by
    // URI. This is why the loop does not clear anything.
    ListImport::ImportXMLLists(true, true, {}, {});
    for (auto _ : State)
        ListImport::ImportXMLLists(true, true, {}, {});
    // Matched passes leave the count at 20,000. A single pass that appended everything instead
    // would bring it to 40,000.
    if (Count() != 2 * kRows)
        State.SkipWithError("the rows were not matched");
    State.counters["records/s"] = benchmark::Counter(2.0 * kRows * State.iterations(), benchmark::Counter::kIsRate);
}

void BM_ImportNew(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        // Emptying the tables is kept off the clock; without it, every pass after the first would
        // find its records already there and measure matching.
        State.PauseTiming();
        Clear();
        State.ResumeTiming();
        ListImport::ImportXMLLists(true, true, {}, {});
    }
    // Each pass starts empty, so this checks the last one: a lost or doubled record moves the
    // count away from 20,000.
    if (Count() != 2 * kRows)
        State.SkipWithError("not every record was appended");
    State.counters["records/s"] = benchmark::Counter(2.0 * kRows * State.iterations(), benchmark::Counter::kIsRate);
}

// The same rows through one bound INSERT each, in one transaction.
void BM_BoundInserts(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        // The inserts below use the same IDs and URIs in every pass, so the rows of the pass
        // before must go first.
        Clear();
        State.ResumeTiming();
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // Costs equal those in the file: i = 57 gives 57 % 50 + 0.5 = 7.5. Unit 1 is written
            // directly, where the file also gives the unit's name.
            for (int i = 0; i < kRows; ++i)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, ApplUnits, Cost, URI) "
                                                    "VALUES (:I, :N, 1, :C, :U)"),
                                     {{QStringLiteral("I"), 200000 + i}, {QStringLiteral("N"), QStringLiteral("Consumable %1").arg(i)},
                                      {QStringLiteral("C"), i % 50 + 0.5}, {QStringLiteral("U"), QStringLiteral("k%1").arg(i)}});
            // CropID 1 is the Wheat row from MakeClient, so this side has no crop name to look up.
            for (int i = 0; i < kRows; ++i)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, SeedCost, URI) "
                                                    "VALUES (:I, 1, :N, :C, :U)"),
                                     {{QStringLiteral("I"), 300000 + i}, {QStringLiteral("N"), QStringLiteral("Variety %1").arg(i)},
                                      {QStringLiteral("C"), i % 90}, {QStringLiteral("U"), QStringLiteral("v%1").arg(i)}});
        });
    }
    // 20,000 rows per pass times the number of passes; kIsRate makes the library divide that by
    // the elapsed time.
    State.counters["records/s"] = benchmark::Counter(2.0 * kRows * State.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ImportMatched)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportNew)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BoundInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // Both ratios divide by the same BM_BoundInserts timing, so a change to that benchmark moves
    // both. The quoted names must stay equal to the registered ones.
    reporter.Print("list import, every record matched / bound INSERTs", "BM_ImportMatched", "BM_BoundInserts", "5");
    reporter.Print("list import, every record new / bound INSERTs", "BM_ImportNew", "BM_BoundInserts", "5");
    benchmark::Shutdown();
    return 0;
}
