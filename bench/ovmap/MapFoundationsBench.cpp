// Adding 1,000,000 pointers to a TMapList, and random reads and writes over a 2,000 x 2,000 TDouble2DArray, each
// against a plain std::vector doing the same in the same run (goal: at most 3x).
#include "bench/RatioReporter.h"
#include "lib/ovmapbase/Double2d.h"
#include "lib/ovmapbase/MapList.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Times two containers against std::vector with the same work on each side. The append pair builds
// a new list in every pass, so growth and destruction count on both sides. The random-access pair
// keeps one grid for the whole benchmark and walks the cell list shared through Cells, so both
// touch the same positions in the same order. main pairs the results by benchmark name once all
// have run.
constexpr int Items = 1000000;
constexpr int Side = 2000;
constexpr int Accesses = 1000000;

void BM_MapListAdd(benchmark::State &state)
{
    for (auto _ : state) {
        TMapList list;
        for (int i = 0; i < Items; ++i)
            list.Add(reinterpret_cast<void *>(std::uintptr_t(i + 1)));
        benchmark::DoNotOptimize(list.Last());
    }
}

void BM_VectorAdd(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<void *> list;
        for (int i = 0; i < Items; ++i)
            list.push_back(reinterpret_cast<void *>(std::uintptr_t(i + 1)));
        benchmark::DoNotOptimize(list.back());
    }
}

// The same random cells for both sides.
const std::vector<std::pair<int, int>> &Cells()
{
    // Built once, on the first call; both callers fetch it before their timing loop, so drawing
    // the cells is not measured.
    static const std::vector<std::pair<int, int>> cells = [] {
        std::mt19937 random(42);
        // The range includes both ends, so Side - 1 is the last valid index.
        std::uniform_int_distribution<int> pick(0, Side - 1);
        std::vector<std::pair<int, int>> c(Accesses);
        for (auto &cell : c)
            cell = {pick(random), pick(random)};
        return c;
    }();
    return cells;
}

void BM_BlockArrayRandom(benchmark::State &state)
{
    TDouble2DArray grid(Side, Side);
    grid.Zero();
    const auto &cells = Cells();
    for (auto _ : state) {
        double sum = 0;
        for (const auto &[col, row] : cells) {
            sum += grid.GetItem(col, row);
            // The write goes to the transposed cell, usually far from the one just read, so a pass
            // makes two scattered accesses per pair.
            grid.SetItem(row, col, sum);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_VectorRandom(benchmark::State &state)
{
    std::vector<double> grid(size_t(Side) * Side, 0.0);
    const auto &cells = Cells();
    for (auto _ : state) {
        double sum = 0;
        for (const auto &[col, row] : cells) {
            // Row-major index: for the pair (3, 5) this reads 5 * 2000 + 3 = 10003 and the next
            // line writes 3 * 2000 + 5 = 6005. The grid starts at zero and only sums of its own
            // cells are stored, so every value stays 0 and the sum cannot grow between passes.
            sum += grid[size_t(row) * Side + size_t(col)];
            grid[size_t(col) * Side + size_t(row)] = sum;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_MapListAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockArrayRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorRandom)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("map list add / vector", "BM_MapListAdd", "BM_VectorAdd", "3");
    reporter.Print("block array random / vector", "BM_BlockArrayRandom", "BM_VectorRandom", "3");
    return 0;
}
