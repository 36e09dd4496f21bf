// The stored-harvest stock list of a generated client: 4 on-farm stores, 20 varieties in 3 classes, 25,000 harvest
// deliveries and 25,000 stock transactions. The list's statement opened and read to its end (what a rebuild reads),
// beside one SUM over StoredHarvestProduce in the same run (the floor of any read of the movements).
// Run: harvest_stock_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/HarvestStock.h"

#include <benchmark/benchmark.h>

namespace {

// Even numbers become deliveries and odd ones stock transactions, so an even total gives exactly
// half of each. Both benchmarks also use it as the amount of work behind their rates.
constexpr int kMovements = 50000;

// Generates the data on the first call and returns at once on later ones, so both benchmarks read
// the same rows whichever of them runs first. The work hangs on the initialiser of a static, which
// the language runs once.
void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        const int client = AppContext::CurrentClientID;
        const auto exec = [](const QString &SQL, const dbUtil::TBoundValues &Values) {
            dbUtil::ExecBoundSQL(SQL, Values);
        };
        // One transaction holds all 50,044 inserts (4 stores, 20 crops, 20 varieties and 50,000
        // movements), which spares a commit for each row.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // Store ids 1 to 4 are the values that 1 + r % 4 gives the movements below.
            for (int s = 1; s <= 4; ++s)
                exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                    "VALUES (:C, :ID, :Name, -1, -1)"),
                     {{QStringLiteral("C"), client}, {QStringLiteral("ID"), s},
                      {QStringLiteral("Name"), QStringLiteral("Silo %1").arg(s)}});
            // Crop 900 + v owns variety 9000 + v. The movements use the same r % 20 for both ids,
            // so a movement's crop and variety belong together.
            for (int v = 0; v < 20; ++v) {
                exec(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (:C, :ID, :Name)"),
                     {{QStringLiteral("C"), client}, {QStringLiteral("ID"), 900 + v},
                      {QStringLiteral("Name"), QStringLiteral("Crop %1").arg(v)}});
                exec(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (:C, :ID, "
                                    ":Crop, :Name)"),
                     {{QStringLiteral("C"), client}, {QStringLiteral("ID"), 9000 + v}, {QStringLiteral("Crop"), 900 + v},
                      {QStringLiteral("Name"), QStringLiteral("Variety %1").arg(v)}});
            }
            // Movement 7 has crop 907, variety 9007, store 4 (1 + 3), class H1 and date 45007, and
            // being odd goes to HarvInvSales. As 4 divides 20, a variety stays in one store, so
            // variety, store and class form 60 combinations, not 240; other divisors would change
            // how many groups the list has to build.
            for (int r = 0; r < kMovements; ++r) {
                const dbUtil::TBoundValues values{{QStringLiteral("C"), client},
                                                  {QStringLiteral("N"), r},
                                                  {QStringLiteral("V"), 9000 + r % 20},
                                                  {QStringLiteral("Crop"), 900 + r % 20},
                                                  {QStringLiteral("S"), 1 + r % 4},
                                                  {QStringLiteral("K"), QStringLiteral("H%1").arg(r % 3)},
                                                  {QStringLiteral("D"), 45000 + r % 700}};
                // Both statements use the same seven parameter names, so one list of values serves
                // either. :N is the job number in one table and the merge job number in the other.
                if (r % 2 == 0)
                    exec(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, CropID, VarietyID, HarvDestID, "
                                        "Class, TotUnits, UnitPrice, TheDate, PABRID) VALUES (:C, :N, 1, :Crop, :V, "
                                        ":S, :K, 10, 250, :D, 0)"),
                         values);
                else
                    exec(QStringLiteral("INSERT INTO HarvInvSales (ClientID, MergeJobNo, CropID, VarietyID, HarvDestID, "
                                        "Class, TotUnits, UnitPrice, TheDate, SoldTo) VALUES (:C, :N, :Crop, :V, :S, "
                                        ":K, 3, 260, :D, 'C')"),
                         values);
            }
        });
        // The value means nothing; the static just needs something to hold.
        return true;
    }();
}

// Opens the list afresh in each iteration and steps through to its end, so that fetching the rows
// is timed as well as opening the statement.
void BM_StockList(benchmark::State &State)
{
    MakeClient();
    int rows = 0;
    for (auto _ : State) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(HarvestStock::StockListSQL({}), dbUtil::ooReRaise);
        for (; !q->Eof(); q->Next())
            ++rows;
    }
    // Uses the count, so that the compiler cannot drop the work of counting.
    benchmark::DoNotOptimize(rows);
    // The rate counts movements behind the list, not rows listed, so it can be set beside the rate
    // of the SUM.
    State.counters["movements/s"] =
        benchmark::Counter(double(kMovements) * State.iterations(), benchmark::Counter::kIsRate);
}

// One SUM over the movements: the floor of a read of the view.
void BM_SumOfMovements(benchmark::State &State)
{
    MakeClient();
    double total = 0;
    for (auto _ : State) {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT SUM(Qty) FROM StoredHarvestProduce"), dbUtil::ooReRaise);
        // A SUM without GROUP BY gives exactly one row, so the field is read without testing for
        // the end.
        total += q->Fields()[0]->AsFloat();
    }
    benchmark::DoNotOptimize(total);
    State.counters["movements/s"] =
        benchmark::Counter(double(kMovements) * State.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

// Both run five times over unchanged data, as neither writes anything.
BENCHMARK(BM_StockList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SumOfMovements)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // The two names must match the functions registered above, since they are passed as plain
    // text.
    return RunRatioBenchmarks(argc, argv, "stock list / one SUM over the movements", "BM_StockList",
                              "BM_SumOfMovements", "none set");
}
