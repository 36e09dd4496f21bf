// The animal file import on a client of 50,000 animals (ANIMALS_BENCH sets another number; IMPORT_BENCH the number
// of incoming animals, 100,000 by default). Measured: importing the incoming animals of ten columns (visual ID, sex,
// five traits, two weights, a breed value) through the engine's automatic matching and the writer, against bound
// inserts of the same animal, trait and weight rows in one transaction (target at most 5x); building the matching
// state for 10,000 incoming IDs (loading and automatic matching) against reading the visual IDs of SA_AllAnimals
// alone (target at most 3x). The writes are rolled back after each run.
// Run: QT_QPA_PLATFORM=offscreen animalio_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animalio/AnimalFileWriter.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <deque>

namespace {

using namespace ImportMatching;

int Count(const char *Variable, int Default)
{
    const int n = qEnvironmentVariableIntValue(Variable);
    return n > 0 ? n : Default;
}

const QStringList kTraits{"BenchT1", "BenchT2", "BenchT3", "BenchT4", "BenchT5"};

void MakeClient()
{
    [[maybe_unused]] static const int animals = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        const int n = AnimalFixture::Build(Count("ANIMALS_BENCH", 50000) - AnimalFixture::BaseAnimals);
        for (int i = 0; i < kTraits.size(); ++i)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, "
                                                "CreateType, IsCurrent) VALUES (1, :ID, :Name, 'N', 'S', True)"),
                                 {{QStringLiteral("ID"), 5001 + i}, {QStringLiteral("Name"), kTraits[i]}});
        return n;
    }();
}

struct TFile {
    std::deque<TCSVRecord> Storage;
    TIncomingList Records;
    TColumnList Columns;
};

// Half the incoming animals are in the register, half are new.
void MakeFile(TFile &File, int Incoming)
{
    File.Columns.clear();
    int position = 0;
    const auto column = [&](const QString &Field, const QString &Type) {
        File.Columns.push_back({Field, TCSVObj(Type, ++position, Field)});
    };
    column(QStringLiteral("VisualID"), QStringLiteral("Animal"));
    column(QStringLiteral("Sex"), QStringLiteral("Animal"));
    for (const QString &t : kTraits)
        column(t, QStringLiteral("Trait"));
    column(QStringLiteral("Weaning"), QStringLiteral("Weight"));
    column(QStringLiteral("Yearling"), QStringLiteral("Weight"));
    column(QStringLiteral("Other"), QStringLiteral("Animal"));
    File.Storage.clear();
    File.Records.clear();
    for (int i = 0; i < Incoming; ++i) {
        const QString vid = i % 2 ? AnimalFixture::VisualIDOf(1001 + i / 2) : QStringLiteral("NEWB%1").arg(i);
        File.Storage.push_back({{vid, i % 3 ? "F" : "M", "1", "2", "3", "4", "5", "200", "300", "x"}});
        File.Records.push_back({vid, &File.Storage.back()});
    }
}

TImportInputs Inputs(TFile &File)
{
    TImportInputs in;
    in.Kind = ikCSVAnimals;
    in.KeyColumns = {-1, 0, -1, -1};
    in.ImportDate = SysUtils::EncodeDate(2024, 7, 1);
    in.Records = &File.Records;
    in.Columns = &File.Columns;
    return in;
}

void BM_ImportAnimalFile(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        TFile file;
        MakeFile(file, Count("IMPORT_BENCH", 100000));
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        State.ResumeTiming();
        TImportMatchModel model(Inputs(file));
        model.Build();
        AnimalFileWriter::ImportAnimalFile(model);
        State.PauseTiming();
        db->Rollback();
        State.ResumeTiming();
    }
}

void BM_BareImportInserts(benchmark::State &State)
{
    MakeClient();
    const int incoming = Count("IMPORT_BENCH", 100000);
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        for (int i = 0; i < incoming; ++i) {
            const int id = i % 2 ? 1001 + i / 2 : 900000 + i;
            if (i % 2 == 0)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, "
                                                    "MobID, PdkID, Status, JustImported) VALUES (1, :A, :V, 'M', -99, "
                                                    "-99, 0, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("V"), QStringLiteral("NEWB%1").arg(i)}});
            for (int t = 0; t < kTraits.size(); ++t)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, "
                                                    "Rate, IsValidTrait) VALUES (1, :A, :T, 45474, :R, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("T"), 5001 + t}, {QStringLiteral("R"), t + 1}});
            for (int w = 0; w < 2; ++w)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, Weight, "
                                                    "IsValidWeight) VALUES (1, :A, :D, :W, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("D"), 45474 + w}, {QStringLiteral("W"), 200 + 100 * w}});
        }
        db->Rollback();
    }
}

void BM_BuildMatching(benchmark::State &State)
{
    MakeClient();
    TFile file;
    MakeFile(file, 10000);
    for (auto _ : State) {
        TImportMatchModel model(Inputs(file));
        model.Build();
        benchmark::DoNotOptimize(model.Unmatched().size());
    }
}

void BM_ReadVisualIDs(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT VisualID, AnimalID FROM SA_AllAnimals ORDER BY VisualID"), {});
        qsizetype size = 0;
        for (; !q->Eof(); q->Next())
            size += q->Field(0)->AsString().size() + q->Field(1)->AsInteger();
        benchmark::DoNotOptimize(size);
    }
}

BENCHMARK(BM_ImportAnimalFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareImportInserts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildMatching)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadVisualIDs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("animal file imported / bare inserts", "BM_ImportAnimalFile", "BM_BareImportInserts", "5.0");
    reporter.Print("matching state built / visual IDs read", "BM_BuildMatching", "BM_ReadVisualIDs", "3.0");
    benchmark::Shutdown();
    return 0;
}
