// The management group summary on the scaled cropping client of 20,000 jobs (100 paddocks over four seasons, 50 jobs
// each): the season 2024's paddock crops shared out over 20 management groups, every activity of the report chosen
// and split by type. The summary's walk of the 20 groups (every section query bound, opened and each line
// formatted and summed), against the bare work: the same section statements bound, opened and stepped through.
// Goal: at most 1.5, and the ratio at 20,000 jobs at most 1.2 times the ratio on a client of 2,000 jobs
// (MGT_BENCH_PADDOCKS=5: five paddocks beyond the base five instead of 97). Lines per second are counted.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target mgtgroups_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/lsreports/mgtgroups_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/dbUtil.h"
#include "vek/lsreports/MgtGroupSummary.h"
#include "vek/records/PadOperations.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using namespace MgtGroupSummary;

struct TBench {
    QStringList Groups;
    QList<TSqlData> Sections;
};

const TBench &Bench()
{
    static const TBench bench = [] {
        const int paddocks = qEnvironmentVariableIsSet("MGT_BENCH_PADDOCKS")
                                 ? qEnvironmentVariableIntValue("MGT_BENCH_PADDOCKS")
                                 : 97;
        MakeBenchProgram({paddocks, 2, 50});
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode, Area) SELECT ClientID, "
                           "[Year], 'Group ' & Format(PdkID Mod 20, '00'), PdkID, CropCode, Area FROM CropStats WHERE "
                           "[Year] = '2024' AND Nz(PABRID, 0) = 0"),
            {});
        TBench b;
        for (int g = 0; g < 20; ++g)
            b.Groups << QStringLiteral("Group %1").arg(g, 2, 10, QLatin1Char('0'));
        QStringList activities;
        for (int op : {opSowing, opChemical, opFertiliser, opSundries, opIrrigation, opMachinery, opManual, opHarvest,
                       opHay, opFodder, opStraw, opPasture})
            activities << PadOperations::GetOperationName(op);
        b.Sections = BuildSections(activities, true);
        return b;
    }();
    return bench;
}

void BM_MgtGroupSummary(benchmark::State &state)
{
    const TBench &b = Bench();
    TOptions options;
    options.SplitByType = true;
    qint64 lines = 0;
    for (auto _ : state) {
        const QList<TReportLine> walk = Walk(b.Groups, QStringLiteral("2024"), b.Sections, options, {});
        for (const TReportLine &l : walk)
            lines += l.Kind == lkLine;
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

void BM_BareSectionQueries(benchmark::State &state)
{
    const TBench &b = Bench();
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetRequestLive(false);
    qint64 rows = 0;
    for (auto _ : state)
        for (const QString &group : b.Groups)
            for (const TSqlData &section : b.Sections) {
                QString sql = section.SQL;
                dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("thedate"), QStringLiteral("A"));
                query.Close();
                query.SetSQL(sql);
                dbUtil::BindValues(query, {{QStringLiteral("GroupName"), group}, {QStringLiteral("Season"), QStringLiteral("2024")}});
                query.Open();
                for (query.First(); !query.Eof(); query.Next())
                    ++rows;
            }
    query.Close();
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MgtGroupSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSectionQueries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("management group summary of 20 groups / its bare section queries", "BM_MgtGroupSummary",
                   "BM_BareSectionQueries", "1.5");
    benchmark::Shutdown();
    return 0;
}
