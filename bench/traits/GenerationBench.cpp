// "Generate Breed Indexes..." on the scaled animal client (50,000 animals, or ANIMALS_BENCH), every animal a Merino
// with five breed values and three indexes of five terms each. Measured: the generation run against evaluating
// the same formulas over the same values in memory and writing the results with bound INSERTs in one transaction
// per animal (target at most 2x). The writes are rolled back after each run.
// Run: QT_QPA_PLATFORM=offscreen traits_generation_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animals/BreedIndexGeneration.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>

namespace {

constexpr int kValues = 5, kIndexes = 3;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

void Exec(const QString &Sql, const dbUtil::TBoundValues &Values = {})
{
    dbUtil::ExecBoundSQL(Sql, Values);
}

void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        AnimalFixture::Build(Animals() - AnimalFixture::BaseAnimals);
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        Exec(QStringLiteral("DELETE FROM SA_BreedIndexes"));
        Exec(QStringLiteral("DELETE FROM SA_BreedIndexesValues"));
        Exec(QStringLiteral("DELETE FROM SA_BreedIndexesRecs"));
        Exec(QStringLiteral("DELETE FROM SA_BreedValueRecs"));
        Exec(QStringLiteral("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9901, 1, 'Merino')"));
        Exec(QStringLiteral("UPDATE SA_AllAnimals SET BreedID = 9901, Sex = 'F'"));
        for (int v = 1; v <= kValues; ++v)
            Exec(QStringLiteral("INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex, IsCurrent) VALUES "
                                "(1, :ID, :N, 'B', -1)"),
                 {{QStringLiteral("ID"), 7000 + v}, {QStringLiteral("N"), QStringLiteral("Value %1").arg(v)}});
        // Index i: value i + value i+1 x 2 - value i+2 (five terms).
        for (int i = 1; i <= kIndexes; ++i) {
            Exec(QStringLiteral("INSERT INTO SA_BreedIndexes (ClientID, BreedIndexID, LongName, Sex) VALUES (1, :ID, :N, 'B')"),
                 {{QStringLiteral("ID"), 8000 + i}, {QStringLiteral("N"), QStringLiteral("Index %1").arg(i)}});
            Exec(QStringLiteral("INSERT INTO SA_BreedIndexesBreeds (ClientID, BreedIndexID, BreedID) VALUES (1, :ID, 9901)"),
                 {{QStringLiteral("ID"), 8000 + i}});
            const int elements[5][3] = {{7, 7000 + i, 0}, {1, -1, 0}, {7, 7000 + i + 1, 0}, {4, -1, 0}, {8, -1, 2}};
            for (int o = 0; o < 5; ++o)
                Exec(QStringLiteral("INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, "
                                    "[Order], [Value]) VALUES (1, :ID, :B, :K, :O, :V)"),
                     {{QStringLiteral("ID"), 8000 + i},
                      {QStringLiteral("B"), elements[o][1]},
                      {QStringLiteral("K"), elements[o][0]},
                      {QStringLiteral("O"), o},
                      {QStringLiteral("V"), elements[o][2]}});
        }
        const std::unique_ptr<TovQuery> ids = dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals"), {});
        for (ids->First(); !ids->Eof(); ids->Next())
            for (int v = 1; v <= kValues; ++v)
                Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES "
                                    "(1, :A, 45000, :B, :R)"),
                     {{QStringLiteral("A"), ids->Field(0)->AsInteger()}, {QStringLiteral("B"), 7000 + v}, {QStringLiteral("R"), v * 0.5}});
        db->Commit();
        return true;
    }();
}

template <typename Work> void RolledBack(benchmark::State &State, Work &&W)
{
    MakeClient();
    for (auto _ : State) {
        W();
        State.PauseTiming();
        Exec(QStringLiteral("DELETE FROM SA_BreedIndexesRecs"));
        State.ResumeTiming();
    }
}

void BM_Generation(benchmark::State &State)
{
    RolledBack(State, [] {
        TProgress progress;
        benchmark::DoNotOptimize(BreedIndexGeneration::GenerateAll(progress, [] { return false; }).Log.size());
    });
}

void BM_BareGeneration(benchmark::State &State)
{
    RolledBack(State, [] {
        // The values read once, the same expressions evaluated, the results inserted per animal.
        std::map<int, std::map<int, double>> values;
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID, BreedValueID, Rate FROM SA_BreedValueRecs"), {});
        for (q->First(); !q->Eof(); q->Next())
            values[q->Field(0)->AsInteger()][q->Field(1)->AsInteger()] = q->Field(2)->AsFloat();
        for (const auto &[animal, rates] : values)
            dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
                for (int i = 1; i <= kIndexes; ++i) {
                    double result = 0;
                    const QString expression = QStringLiteral("%1 + %2 * 2 ")
                                                   .arg(rates.at(7000 + i), 0, 'g', 15)
                                                   .arg(rates.at(7000 + i + 1), 0, 'g', 15);
                    BreedValueObjects::EvaluateExpression(expression, result);
                    Exec(QStringLiteral("INSERT INTO SA_BreedIndexesRecs (ClientID, AnimalID, BreedIndexID, LastDate, "
                                        "IndexValue) VALUES (1, :A, :I, 45000, :V)"),
                         {{QStringLiteral("A"), animal}, {QStringLiteral("I"), 8000 + i}, {QStringLiteral("V"), result}});
                }
            });
    });
}

BENCHMARK(BM_Generation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareGeneration)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("breed index generation / the same formulas in memory with bare inserts", "BM_Generation",
                   "BM_BareGeneration", "2.0");
    benchmark::Shutdown();
    return 0;
}
