// The scheduling window's data over a generated client of 200 blocks with 10 seasons of readings (4 a season):
// the outline's reading groups in both orders and the next-irrigation prediction of every block's latest reading;
// and the bud-count work table of one vintage of 200 blocks. Each is printed as a ratio to one plain SELECT of the
// same rows in the same run.
// Run: scheduling_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/BudCounts.h"
#include "vek/vineyard/IrrigationScheduling.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// The figures are tied to literals further down: with kSeasons at 10 the last season is 2001 + 9 =
// 2010, the year written into the statements, BudCounts::LoadBudCountsWork and BM_Predictions.
// Changing either constant means changing those literals and the "200 predictions" label in main
// too.
constexpr int kBlocks = 200;
constexpr int kSeasons = 10;

void MakeClient()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, and every benchmark here calls MakeClient. Without this flag the rows would
    // be inserted again and the measured row counts would change.
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchDatabases(true);
    // The current client is the ClientID 1 that the block and bud-count rows below carry.
    MultiClient::CurrentClientID = 1;
    ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (7, 'Shiraz')"));
    int job = 1;
    for (int b = 1; b <= kBlocks; ++b) {
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, Pdk, AArea) VALUES (1, %1, 'Block %1', 2)")
                            .arg(b));
        // Both rows of a block share one job number and differ in ProblemID, the two values
        // BM_PlainBudCountSelect filters on. Block 7 gets job 100007 twice, each with reading 57.
        // Starting above 100000 keeps these numbers apart from the moisture jobs, which run from 1
        // to 8000.
        for (int pair = 0; pair < 2; ++pair)
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, CmonType, "
                                           "ProblemID, Reading, CropId, VarietyId, PABRID) VALUES (1, %1, %2, '2010', "
                                           "'A', 3, %3, %4, 7, 0, 0)")
                                .arg(100000 + b)
                                .arg(b)
                                .arg(pair == 0 ? -102 : -103)
                                .arg(50 + b));
        // Seasons lie 365 days apart and readings 7 days apart. The last one of each block has s =
        // 9 and r = 3: year 2010, day 36900 + 3285 + 21 = 40206, tension 50.
        for (int s = 0; s < kSeasons; ++s)
            for (int r = 0; r < 4; ++r)
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO SoilMoistureRecs (JobNo, PdkID, [Year], CropCode, TheDate, "
                                               "TensionAtDepth2, TensionUsedIndex) VALUES (%1, %2, '%3', 'A', %4, %5, 1)")
                                    .arg(job++)
                                    .arg(b)
                                    .arg(2001 + s)
                                    .arg(36900 + s * 365 + r * 7)
                                    .arg(20 + r * 10));
    }
}

// Walks the whole result instead of asking for a count, so that the baseline pays for fetching
// each row.
int CountRows(const QString &SQL, const QString &Alias = QStringLiteral("VekLocal"))
{
    TovQuery q;
    q.SetDatabaseName(Alias);
    q.SetSQL(SQL);
    q.Open();
    int n = 0;
    for (; !q.Eof(); q.Next())
        ++n;
    return n;
}

void BM_OutlineGroups(benchmark::State &State)
{
    // Set-up stays outside the State loop, which is the only part timed.
    MakeClient();
    for (auto _ : State) {
        benchmark::DoNotOptimize(IrrigationScheduling::ReadingGroups(IrrigationScheduling::soByYear).size());
        benchmark::DoNotOptimize(IrrigationScheduling::ReadingGroups(IrrigationScheduling::soByPaddock).size());
    }
}

void BM_PlainReadingsSelect(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(CountRows(QStringLiteral("SELECT PdkID, [Year] FROM SoilMoistureRecs")));
}

void BM_Predictions(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        for (int b = 1; b <= kBlocks; ++b) {
            // Rebuilds the block's last inserted reading by hand, so no query for it enters the
            // timing; the day and the tension of 50 must follow the formulas in MakeClient.
            IrrigationScheduling::TReading reading{b, QStringLiteral("2010"), QStringLiteral("A"), 1, 50,
                                                   double(36900 + 9 * 365 + 21)};
            benchmark::DoNotOptimize(IrrigationScheduling::PredictNextIrrigation(QStringLiteral("100"), reading));
        }
}

void BM_PlainLatestReadings(benchmark::State &State)
{
    MakeClient();
    // Returns all four 2010 readings of each block, 800 rows, against the 200 calls of
    // BM_Predictions.
    for (auto _ : State)
        benchmark::DoNotOptimize(CountRows(QStringLiteral("SELECT PdkID, TheDate, TensionAtDepth2 FROM SoilMoistureRecs "
                                                          "WHERE [Year] = '2010'")));
}

void BM_BudCountGrid(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        // The load is timed together with reading the table back, which lives under another alias
        // than the client's data.
        BudCounts::LoadBudCountsWork(2010);
        benchmark::DoNotOptimize(CountRows(QStringLiteral("SELECT * FROM BudCountsWork"), QStringLiteral("VekWorkLocal")));
    }
}

void BM_PlainBudCountSelect(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(
            CountRows(QStringLiteral("SELECT * FROM CMonRecs WHERE [Year] = '2010' AND ProblemID IN (-102, -103)")));
}

} // namespace

// Registration happens before main runs, under the function's name; the Print calls in main refer
// to the benchmarks by exactly these names.
BENCHMARK(BM_OutlineGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadingsSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Predictions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLatestReadings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BudCountGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBudCountSelect)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // Printing comes after RunAll because a ratio needs the measurements of both named benchmarks.
    reporter.Print("outline groups, both orders / one plain select", "BM_OutlineGroups", "BM_PlainReadingsSelect", "5.0");
    reporter.Print("200 predictions / one plain select", "BM_Predictions", "BM_PlainLatestReadings", "50.0");
    reporter.Print("bud-count grid / one plain select", "BM_BudCountGrid", "BM_PlainBudCountSelect", "10.0");
    benchmark::Shutdown();
    return 0;
}
