// The stock on hand of a generated client: 500 items (sundries, chemicals and fertilisers) with 20,000 movements and
// usages between them. CalculateStockOnHand for every item, and BuildStockOnHandTable by location and batch, each
// printed as items per second; the ratio is the per-item calculation against one SUM(QuantityIn - QuantityOut) per
// item over InventoryTransactions in the same run (the floor of any calculation that reads the view per item).
// Run: stock_on_hand_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/inventory/InventoryClient.h"
#include "vek/inventory/InvStock.h"

#include <benchmark/benchmark.h>

namespace {

using namespace InventoryClient;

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
