// The trait browser's Generate for 5,000 animals with 60 dated values each (six multiple numeric traits on ten
// days: 300,000 values), against copying the same rows into SA_BrowseUnion and pivoting them by one crosstab
// statement read whole (target at most 3x). BROWSE_ANIMALS sets another number of animals.
//   VEK_BUILD_DIR=$PWD/build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j5 --target traits_browse_generate_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/traits/traits_browse_generate_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/TraitBrowse.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int kTraits = 6, kDays = 10;
constexpr double kFirstDay = 45000;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("BROWSE_ANIMALS");
    return n > 0 ? n : 5000;
}

TraitBrowse::TBrowseRequest &Request()
{
    static TraitBrowse::TBrowseRequest request;
    return request;
}

void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        AppContext::CurrentClientID = 1;
        TraitBrowse::TBrowseRequest &r = Request();
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (int t = 0; t < kTraits; ++t) {
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, "
                                                    "TraitType, CreateType, IsCurrent) VALUES (1, :T, :N, 'N', 'M', -1)"),
                                     {{QStringLiteral("T"), 100 + t}, {QStringLiteral("N"), QStringLiteral("Trait %1").arg(t)}});
                r.MultipleNumeric << 100 + t;
            }
            for (int a = 1; a <= Animals(); ++a) {
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, "
                                                    "MobID, PdkID) VALUES (1, :A, :V, 'F', 0, -99, -99)"),
                                     {{QStringLiteral("A"), a}, {QStringLiteral("V"), QStringLiteral("G%1").arg(a, 5, 10, QLatin1Char('0'))}});
                r.Animals << TraitBrowse::TListedAnimal{a - 1, a};
                for (int t = 0; t < kTraits; ++t)
                    for (int d = 0; d < kDays; ++d)
                        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, "
                                                            "TheDate, Rate) VALUES (1, :A, :T, :D, :R)"),
                                             {{QStringLiteral("A"), a},
                                              {QStringLiteral("T"), 100 + t},
                                              {QStringLiteral("D"), kFirstDay + 7 * d},
                                              {QStringLiteral("R"), (a % 50) + t + d * 0.5}});
            }
        });
        r.Weights = false;
        r.ToDate = kFirstDay + 365;
        return true;
    }();
}

void BM_Generate(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(TraitBrowse::Generate(Request()));
}

// The same rows into the work table by bound inserts in one transaction, then one crosstab read whole.
void BM_CopyAndCrosstab(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM SA_BrowseUnion"));
        const std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT SA_AllAnimals.VisualID, SA_TraitRecs.TraitID, SA_TraitRecs.TheDate, SA_TraitRecs.Rate "
                           "FROM SA_AllAnimals INNER JOIN SA_TraitRecs ON SA_AllAnimals.AnimalID = SA_TraitRecs.AnimalID "
                           "ORDER BY SA_TraitRecs.TheDate"),
            {});
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
            for (rows->First(); !rows->Eof(); rows->Next())
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_BrowseUnion (VisualID, Type, TraitID, TheDate, "
                                                    "TraitValue) VALUES (:V, 'T', :T, :D, :R)"),
                                     {{QStringLiteral("V"), rows->Field(0)->AsString()},
                                      {QStringLiteral("T"), rows->Field(1)->AsInteger()},
                                      {QStringLiteral("D"), rows->Field(2)->AsFloat()},
                                      {QStringLiteral("R"), rows->Field(3)->AsString()}},
                                     dbUtil::CurrentWorkAlias);
        });
        const auto cross = std::make_unique<TovQuery>();
        cross->SetDatabaseName(dbUtil::CurrentWorkAlias);
        cross->SetSQL(QStringLiteral(
            "TRANSFORM First(SA_BrowseUnion.TraitValue) AS TraitValue SELECT SA_BrowseUnion.[VisualID] FROM "
            "SA_BrowseUnion GROUP BY SA_BrowseUnion.[VisualID] PIVOT "
            "Type+Trim(Str([TraitID]))+IIf(IsNull(TheDate),\"\",\"~\"+Format([TheDate],\"dd/mm/yyyy\"))"));
        cross->Open();
        qint64 chars = 0;
        for (cross->First(); !cross->Eof(); cross->Next())
            for (int f = 0; f < cross->FieldCount(); ++f)
                chars += cross->Field(f)->AsString().size();
        benchmark::DoNotOptimize(chars);
    }
}

BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CopyAndCrosstab)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("generate for 5,000 animals and 300,000 values / copy and one crosstab", "BM_Generate",
                   "BM_CopyAndCrosstab", "3.0");
    benchmark::Shutdown();
    return 0;
}
