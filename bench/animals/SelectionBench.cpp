// Animal selection on a client of 50,000 animals (ANIMALS_BENCH sets another number), each with a tag, a placement
// and a move, each with its job row. Measured, each against a baseline of the same run:
// - "All Animals Assigned or Off Farm" written into the selection table at a job's date and sequence (the
//   statement, the finishing steps) against its SELECT ... INTO run bare (target at most 1.5x);
// - the wizard's animal frame showing 5,000 animals of the user's tag filter for a treatment (the selection, the
//   frame's statement, the list filled and the job's animals kept) against the selection's statement and the
//   frame's statement run bare, the latter's rows read (target at most 3x).
// Run: QT_QPA_PLATFORM=offscreen selection_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animals/AnimalSelection.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kFrameAnimals = 5000;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

TDateTime JobDate()
{
    return LivestockFixture::StartDate() + 20;
}

void MakeClient()
{
    [[maybe_unused]] static const int animals = [] {
        MakeBenchDatabases(true);
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        const int n = AnimalFixture::Build(Animals() - AnimalFixture::BaseAnimals);
        // The extra animals' moves get their job rows, as a saved move writes them.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, "
                                            "OperationID, SAID) SELECT ClientID, AnimalID, JobNo, Sequence, TheDate, "
                                            "OperationID, 1 FROM SA_StkdPdks WHERE JobNo >= 1000"),
                             {});
        return n;
    }();
}

AnimalSelection::TSelectionRequest AssignedAtJob()
{
    AnimalSelection::TSelectionRequest r;
    r.SenderTag = 0;
    r.IntoTable = true;
    r.ExplicitColumns = true;
    r.Date = JobDate();
    r.Sequence = 1;
    return r;
}

void BM_SelectionAtDate(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(AnimalSelection::BuildAnimalSelectionTable(AssignedAtJob()));
    State.counters["animals"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM ") +
                                                      AnimalSelection::ShowAnimalsTableName());
}

void BM_SelectionAtDateBare(benchmark::State &State)
{
    MakeClient();
    QString sql;
    AnimalSelection::BuildAnimalSelectionTable(AssignedAtJob(), &sql);
    for (auto _ : State) {
        dbUtil::ExecSQLNoError(QStringLiteral("DROP TABLE ") + AnimalSelection::ShowAnimalsTableName());
        dbUtil::ExecSQL(sql);
    }
}

// The user's tag filter holds the first 5,000 extra animals; the wizard is on a treatment at the job's date.
void PrepareFrame()
{
    MakeClient();
    [[maybe_unused]] static const bool done = [] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_AllAnimalsCSVFilter"), {});
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) "
                                            "SELECT ClientID, :U, AnimalID, VisualID FROM SA_AllAnimals WHERE AnimalID "
                                            "> 1000 AND AnimalID <= :Last"),
                             {{QStringLiteral("U"), AppContext::UserID()}, {QStringLiteral("Last"), 1000 + kFrameAnimals}});
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.OperationID = 1158;
        w.SetJobDate(JobDate());
        w.SetSequence(1);
        return true;
    }();
}

void BM_FrameLoad(benchmark::State &State)
{
    PrepareFrame();
    TFrameSelectAnimals frame;
    for (auto _ : State)
        frame.ShowAnimalsFor(nullptr, true);
    State.counters["animals"] = frame.Count();
}

void BM_FrameLoadBare(benchmark::State &State)
{
    PrepareFrame();
    TFrameSelectAnimals frame;
    AnimalSelection::TSelectionRequest r;
    r.SenderTag = 16;
    r.FilterReady = true;
    r.IntoTable = true;
    r.ExplicitColumns = true;
    r.Date = JobDate();
    r.Sequence = 1;
    QString selection;
    AnimalSelection::BuildAnimalSelectionTable(r, &selection);
    const QString sql = frame.FrameQuery(frame.FromCSVFile);
    for (auto _ : State) {
        dbUtil::ExecSQLNoError(QStringLiteral("DROP TABLE ") + AnimalSelection::ShowAnimalsTableName());
        dbUtil::ExecSQL(selection);
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        int rows = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_SelectionAtDate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectionAtDateBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameLoadBare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("selection at a job's date / its SELECT ... INTO", "BM_SelectionAtDate", "BM_SelectionAtDateBare",
                   "1.5");
    reporter.Print("the frame showing 5,000 animals / its statements read", "BM_FrameLoad", "BM_FrameLoadBare", "3.0");
    benchmark::Shutdown();
    return 0;
}
