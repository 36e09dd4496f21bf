// The performance group listing of 5,000 animals, each with a period starting on the chosen day: the listing's
// fill in statements of 50 animals against the same INSERT ... SELECT over all 5,000 IDs at once, both in one
// transaction of the work database (target at most 2x).
// Run: QT_QPA_PLATFORM=offscreen traits_performance_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/PerformanceGroups.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kAnimals = 5000;
// Days are plain numbers here: each period runs from 45000 to 45090, and the listing is asked for
// the start day itself.
constexpr double kDay = 45000;

// MakeClient fills this list once with 1 to 5000 in ascending order. Before that call it is empty,
// so a benchmark has to call MakeClient before it reads the list.
QList<int> &IDs()
{
    static QList<int> ids;
    return ids;
}

void MakeClient()
{
    // The initialiser of a local static runs once per process. Both benchmarks call this function,
    // and the library may enter a benchmark several times while it settles the iteration count; a
    // second fill would append every ID again.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        for (int id = 1; id <= kAnimals; ++id) {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, "
                                                "MobID, PdkID) VALUES (1, :A, :V, 'F', 0, -99, -99)"),
                                 {{QStringLiteral("A"), id}, {QStringLiteral("V"), QStringLiteral("P%1").arg(id)}});
            // The remainder spreads the animals over groups 0 to 6, so animal 10 lands in group 3
            // and animal 14 in group 0.
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, EndDate, "
                                                "PerformanceGroup) VALUES (1, :A, :S, :E, :G)"),
                                 {{QStringLiteral("A"), id},
                                  {QStringLiteral("S"), kDay},
                                  {QStringLiteral("E"), kDay + 90},
                                  {QStringLiteral("G"), id % 7}});
            IDs() << id;
        }
        db->Commit();
        return true;
    }();
}

void BM_ListingInBatches(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(PerformanceGroups::FillListing(IDs(), kDay, 0, false));
}

// The path, the ID list and the statement text are all built before the loop, so the timing covers
// only the delete and the insert.
void BM_OneStatement(benchmark::State &State)
{
    MakeClient();
    // The statement runs in the work database but reads its source tables from another file, which
    // the IN clause names. The alias path is the fallback when the first lookup gives an empty
    // string.
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    QStringList ids;
    for (int id : IDs())
        ids << QString::number(id);
    // The arg call binds only to the last literal, so a percent sign in the file path is never
    // taken for a placeholder. The StartDate test also drops animals without a matching period,
    // although the join is a LEFT JOIN.
    const QString insert =
        QStringLiteral("INSERT INTO SA_PerformanceGroupRpt (VisualID, StartDate, EndDate, PerformanceGroup) SELECT "
                       "saa.VisualID, sap.StartDate, sap.EndDate, sap.PerformanceGroup FROM [SA_AllAnimals] AS saa LEFT "
                       "JOIN [SA_PerformanceInfo] AS sap ON sap.AnimalID = saa.AnimalID IN ") +
        dbUtil::QuoteSQLString(file) + QStringLiteral(" WHERE saa.AnimalID IN (%1) AND sap.StartDate = %2 ")
                                           .arg(ids.join(QLatin1Char(',')), dbUtil::DateToSQL(kDay));
    for (auto _ : State) {
        // Without this delete each pass would add another 5,000 rows to those of the last one. It
        // is inside the timed loop, so its cost counts towards the single statement.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_PerformanceGroupRpt"), {}, dbUtil::CurrentWorkAlias);
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(),
                                 [&] { dbUtil::ExecBoundSQL(insert, {}, dbUtil::CurrentWorkAlias); });
    }
    // Since every pass empties the table first, the count covers the last pass alone: one row per
    // animal, 5,000 in all, when the insert matches every period.
    const std::unique_ptr<TovQuery> n = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Count(*) FROM SA_PerformanceGroupRpt"), {}, dbUtil::CurrentWorkAlias);
    State.counters["rows"] = n->Field(0)->AsFloat();
}

BENCHMARK(BM_ListingInBatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneStatement)->Unit(benchmark::kMillisecond);

} // namespace

// Print finds the two results by the benchmark function names, so renaming a function means
// changing the string too.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("performance listing of 5,000 animals in batches of 50 / one INSERT ... SELECT", "BM_ListingInBatches",
                   "BM_OneStatement", "2.0");
    benchmark::Shutdown();
    return 0;
}
