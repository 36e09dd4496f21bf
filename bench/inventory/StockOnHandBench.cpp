// The stock on hand of a generated client: 500 items (sundries, chemicals and fertilisers) with 20,000 movements and
// usages between them. CalculateStockOnHand for every item, and BuildStockOnHandTable by location and batch, each
// printed as items per second; the ratio is the per-item calculation against one SUM(QuantityIn - QuantityOut) per
// item over InventoryTransactions in the same run (the floor of any calculation that reads the view per item).
// Run: stock_on_hand_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/InvStock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 500;
constexpr int kRows = 20000;
const TDateTime AsAt = 46100;

void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        const int client = AppContext::CurrentClientID;
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (int i = 0; i < kItems; ++i) {
                const int kind = i % 3 == 0 ? 4 : i % 3 == 1 ? 2 : 1;
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, "
                                                    "ChemType) VALUES (:C, :ID, :Name, :Kind, :Letter)"),
                                     {{QStringLiteral("C"), client},
                                      {QStringLiteral("ID"), 10000 + i},
                                      {QStringLiteral("Name"), QStringLiteral("Item %1").arg(i)},
                                      {QStringLiteral("Kind"), kind},
                                      {QStringLiteral("Letter"), kind == 2 ? QStringLiteral("H") : QString()}});
            }
            // Half the rows movements into two stores and three batches, half usage by sundry records.
            for (int r = 0; r < kRows; ++r) {
                const int item = 10000 + r % kItems;
                const QString batch = QStringLiteral("B-%1").arg(r % 3);
                if (r % 2 == 0)
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, "
                                                        "BatchNo, LocID, Purchase) VALUES (:C, :I, :D, 10, :B, :L, -1)"),
                                         {{QStringLiteral("C"), client},
                                          {QStringLiteral("I"), item},
                                          {QStringLiteral("D"), 45000 + r % 900},
                                          {QStringLiteral("B"), batch},
                                          {QStringLiteral("L"), 1 + r % 2}});
                else
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, TheDate, ConID, "
                                                        "Quantity, BatchNo, PABRID) VALUES (:C, :J, 1, :D, :I, 2, :B, 0)"),
                                         {{QStringLiteral("C"), client},
                                          {QStringLiteral("J"), r},
                                          {QStringLiteral("D"), 45000 + r % 900},
                                          {QStringLiteral("I"), item},
                                          {QStringLiteral("B"), batch}});
            }
        });
        return true;
    }();
}

void BM_CalculateStockOnHand(benchmark::State &State)
{
    MakeClient();
    double total = 0;
    for (auto _ : State)
        for (int i = 0; i < kItems; ++i)
            total += InvStock::CalculateStockOnHand(0, AppContext::CurrentClientID, 10000 + i, 0, AsAt, QString(),
                                                    InvStock::ikChemical);
    benchmark::DoNotOptimize(total);
    State.counters["items/s"] = benchmark::Counter(double(kItems) * State.iterations(), benchmark::Counter::kIsRate);
}

// One SUM per item over the same view: the floor of a per-item read.
void BM_SumPerItem(benchmark::State &State)
{
    MakeClient();
    double total = 0;
    for (auto _ : State)
        for (int i = 0; i < kItems; ++i) {
            std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT SUM(QuantityIn - QuantityOut) FROM InventoryTransactions WHERE ConID = :I AND "
                               "TheDate <= :D"),
                {{QStringLiteral("I"), 10000 + i}, {QStringLiteral("D"), static_cast<double>(AsAt)}});
            total += q->Fields()[0]->AsFloat();
        }
    benchmark::DoNotOptimize(total);
    State.counters["items/s"] = benchmark::Counter(double(kItems) * State.iterations(), benchmark::Counter::kIsRate);
}

void BM_BuildStockOnHandTable(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        InvStock::BuildStockOnHandTable(InvStock::stBatch | InvStock::stLocation, QString(), QString(), AsAt);
    State.counters["items/s"] = benchmark::Counter(double(kItems) * State.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CalculateStockOnHand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SumPerItem)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildStockOnHandTable)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv, "stock on hand per item / one SUM per item", "BM_CalculateStockOnHand",
                              "BM_SumPerItem", "none set");
}
