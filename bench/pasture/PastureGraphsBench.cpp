// The data behind two graphs, beside one plain SELECT of the rows each reads, in the same run:
// - the pasture growth rate graph of one paddock over a calendar year compared with five other paddocks, with its
//   forecasts, farm average and comparison entries, on 60 paddocks with ten seasons of weekly pasture records;
// - the paddocks' grazing compared over twelve months, on 60 paddocks and 200 mobs moved six times in the year.
// Run: pasture_graphs_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/rainfall/RainBenchClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/pasture/PGRGraphData.h"
#include "vek/pasture/PastureGraphsData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

// The pasture records run from 2015 to 2024. The stock movements are all made in the last of those
// years, so a graph year other than 2024 would find no stays starting in it.
constexpr int kPaddocks = 60, kMobs = 200, kFirstYear = 2015, kYears = 10;

TDateTime D(int Y, int M, int Day)
{
    return SysUtils::EncodeDate(Y, M, Day);
}

// Called by every benchmark before its timed loop. The first call makes the rows and later calls
// return at once, so the benchmarks can run alone or in any order and the inserts are never timed.
void MakeClient()
{
    MakeRainBenchClient([] {
        // One transaction holds all the inserts, over 32,000 of them, instead of a commit for each
        // row.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 2, 'Back')"));
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_Categories (CatID, Category, ClientID) VALUES (1, 'Sheep', 1)"));
            // Odd paddocks go to farm 2 and even ones to farm 1, so paddock 1 is on 'Back', as the
            // entry "Paddock 01 : Back" in the graph benchmark needs. Areas run from 5 (paddock
            // 40) to 44 (paddock 39).
            for (int p = 1; p <= kPaddocks; ++p)
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk, DseArea, InCrop, "
                                               "InCropThisYear) VALUES (1, %1, %2, 'Paddock %3', %4, 0, 0)")
                                    .arg(p)
                                    .arg(1 + p % 2)
                                    .arg(p, 2, 10, QLatin1Char('0'))
                                    .arg(5 + p % 40));
            // Counts on across paddocks, which keeps AutoRecID unique and starts each paddock at a
            // different point of the value cycles. Record 1 gets a PGR of 11, a forecast of 13 and
            // a Tdm of 801.
            int rec = 0;
            // Dates count in days, so adding 7 steps a week: 522 records per paddock from 3
            // January 2015, 31,320 in all.
            for (int p = 1; p <= kPaddocks; ++p)
                for (TDateTime d = D(kFirstYear, 1, 3); d < D(kFirstYear + kYears, 1, 1); d += 7) {
                    ++rec;
                    dbUtil::ExecSQL(QStringLiteral("INSERT INTO PastureRecs (AutoRecID, ClientID, PdkID, TheDate, PGR, "
                                                   "ForecastPGR, Tdm) VALUES (%1, 1, %2, %3, %4, %5, %6)")
                                        .arg(rec)
                                        .arg(p)
                                        .arg(dbUtil::DateToSQL(d))
                                        .arg(10 + (rec % 30))
                                        .arg(12 + (rec % 25))
                                        .arg(800 + (rec % 900)));
                }
            int stkd = 0;
            for (int m = 1; m <= kMobs; ++m) {
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_MobsList (MobID, ClientID, CatID, MobCode, Sex) VALUES "
                                               "(%1, 1, 1, 'Mob %1', 'F')")
                                    .arg(m));
                // Six stays of two months each in successive paddocks, the last still current.
                for (int s = 0; s < 6; ++s) {
                    // Stay 0 runs from 1 January to 1 March and stay 4 from 1 September to 1
                    // November, each ending on the day the next begins.
                    const TDateTime in = D(kFirstYear + kYears - 1, 1 + 2 * s, 1);
                    // The last stay has no out date. The test also keeps month 13 from being
                    // encoded, which 3 + 2 * 5 would give; the 0 is written as NULL below.
                    const TDateTime out = s < 5 ? D(kFirstYear + kYears - 1, 3 + 2 * s, 1) : 0;
                    // Each stay moves a mob seven paddocks on, wrapping at 60: mob 1 goes through
                    // 2, 9, 16, 23, 30 and 37. With 200 mobs, every paddock holds three or four at
                    // a time. The last call to arg fills %4, %5 and %6 together.
                    dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, ClientID, MobID, PdkID, TheDate, "
                                                   "TheTime, OutDate, OutTime, [Current], Tally, BodyWgt, DSE, JobNo, "
                                                   "Sequence) VALUES (%1, 1, %2, %3, %4, 0, %5, 0, %6, 50, 45, 1.2, 0, 0)")
                                        .arg(++stkd)
                                        .arg(m)
                                        .arg(1 + (m + s * 7) % kPaddocks)
                                        .arg(dbUtil::DateToSQL(in),
                                             out > 0 ? dbUtil::DateToSQL(out) : QStringLiteral("NULL"),
                                             s < 5 ? QStringLiteral("0") : QStringLiteral("-1")));
                }
            }
        });
    });
}

const int kYear = kFirstYear + kYears - 1;

// Makes the calls for paddock 1's graph: its own growth and forecasts, the average of its farm 2,
// and the growth of paddocks 2 to 6. The period is worked out before the loop and so is not timed.
void BM_GrowthRateGraphData(benchmark::State &State)
{
    MakeClient();
    TDateTime start = 0, end = 0;
    PGRGraph::YearPeriod(1, kYear, start, end);
    const PGRGraph::TMonthValues defaults{};
    for (auto _ : State) {
        size_t n = PGRGraph::PaddocksWithRecords(start, end).size();
        n += PGRGraph::CompareEntries(1, QStringLiteral("Paddock 01 : Back"), start, end).size();
        n += PGRGraph::PaddockGrowth(1, start, end).size() + PGRGraph::Forecasts(1, start, end).size();
        n += PGRGraph::FarmAverage(2, start, end, false, true, true, defaults).Points.size();
        for (int other = 2; other <= 6; ++other)
            n += PGRGraph::PaddockGrowth(other, start, end).size();
        // The summed sizes depend on every result, which keeps the calls from being optimised
        // away.
        benchmark::DoNotOptimize(n);
    }
}

// The baseline reads 33 paddocks: the 30 odd ones of farm 2, and 2, 4 and 6 from the comparison.
// Change this filter together with the paddocks and farm used in BM_GrowthRateGraphData, or the
// ratio compares different rows.
void BM_GrowthRateRowsSelected(benchmark::State &State)
{
    MakeClient();
    TDateTime start = 0, end = 0;
    PGRGraph::YearPeriod(1, kYear, start, end);
    // Starting seven days early takes in one more weekly record per paddock, the last before the
    // period.
    const QString sql = QStringLiteral("SELECT PastureRecs.PdkID, TheDate, PGR, ForecastPGR FROM PastureRecs INNER JOIN "
                                       "PaddockList ON PastureRecs.PdkID = PaddockList.PdkID WHERE TheDate BETWEEN %1 "
                                       "AND %2 AND (PaddockList.FarmID = 2 OR PastureRecs.PdkID <= 6)")
                            .arg(dbUtil::DateToSQL(start - 7), dbUtil::DateToSQL(end));
    for (auto _ : State) {
        // Opened inside the loop, so both running the query and fetching its rows are timed. Field
        // 2, counted from 0, is PGR.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        double sum = 0;
        for (q->First(); !q->Eof(); q->Next())
            sum += q->Field(2)->AsFloat();
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PaddockComparison(benchmark::State &State)
{
    MakeClient();
    // Twelve months matches the span of the stays made for each mob.
    const PastureGraphs::TMonthWindow window = PastureGraphs::MonthWindow(12, kYear);
    for (auto _ : State)
        benchmark::DoNotOptimize(PastureGraphs::ComparisonBars({}, false, false, true, window).size());
}

// Needs no date filter, since all 1,200 stays start in the compared year. Field 5, counted from 0,
// is Tally.
void BM_StockingRowsSelected(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT [Current], TheDate, OutDate, TheTime, OutTime, Tally, DSE, BodyWgt, DSEArea, PdkID "
                           "FROM ls_StockedPaddocks ORDER BY PdkID, TheDate"),
            dbUtil::ooReRaise);
        double sum = 0;
        for (q->First(); !q->Eof(); q->Next())
            sum += q->Field(5)->AsFloat();
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// The registered names are the function names, and main passes the same names as strings, so
// renaming a benchmark means changing both.
BENCHMARK(BM_GrowthRateGraphData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthRateRowsSelected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaddockComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockingRowsSelected)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    // Has to come before the Print calls, whose ratios need the times of both benchmarks in a
    // pair.
    reporter.RunAll(argc, argv);
    reporter.Print("growth rate graph / its rows", "BM_GrowthRateGraphData", "BM_GrowthRateRowsSelected",
                   "none set");
    reporter.Print("paddock comparison / its rows", "BM_PaddockComparison", "BM_StockingRowsSelected",
                   "none set");
    benchmark::Shutdown();
    return 0;
}
