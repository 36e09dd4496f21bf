// The stock take and the stock-on-hand report over the generated client's 500 items: the stock take's generation
// (one stock-on-hand calculation per item, location and batch into the work table) and the report's fill with the
// read of its rows, each as rows per second; the ratio is the generation against BuildStockOnHandTable alone over
// the same items in the same run.
// Run: stock_take_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/inventory/InventoryClient.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/inventory/InvSOHReport.h"
#include "vek/inventory/InvStock.h"
#include "vek/inventory/InvStockTake.h"

#include <benchmark/benchmark.h>

namespace {

using namespace InventoryClient;

void Tracking()
{
    [[maybe_unused]] static const bool on = [] {
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Sundries.Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        return true;
    }();
}

void BM_StockTakeGeneration(benchmark::State &State)
{
    MakeClient();
    Tracking();
    InvStockTake::TSelection selection;
    selection.LocationTracking = true;
    selection.Locations = {-2, 1, 2};
    selection.Types = {1, 2, 4};
    int rows = 0;
    for (auto _ : State)
        rows = InvStockTake::Generate(selection, true, AsAt);
    State.counters["rows/s"] = benchmark::Counter(double(rows) * State.iterations(), benchmark::Counter::kIsRate);
}

void BM_StockOnHandReportFill(benchmark::State &State)
{
    MakeClient();
    Tracking();
    int rows = 0;
    for (auto _ : State) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(InvSOHReport::Fill(
            InvSOHReport::roByBatch | InvSOHReport::roByLocation | InvSOHReport::roPrices, {}, {}, AsAt));
        rows = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++rows;
    }
    State.counters["rows/s"] = benchmark::Counter(double(rows) * State.iterations(), benchmark::Counter::kIsRate);
}

void BM_BuildStockOnHandTable(benchmark::State &State)
{
    MakeClient();
    Tracking();
    for (auto _ : State)
        InvStock::BuildStockOnHandTable(InvStock::stBatch | InvStock::stLocation, QString(), QString(), AsAt);
    State.counters["items/s"] = benchmark::Counter(double(kItems) * State.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_StockTakeGeneration)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StockOnHandReportFill)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildStockOnHandTable)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv, "stock take generation / BuildStockOnHandTable", "BM_StockTakeGeneration",
                              "BM_BuildStockOnHandTable", "none set");
}
