// Trait definitions on a client with 500 traits, 200 weight types and 100,000 records of one trait. Measured:
// deleting that trait with its records, 20 task entries and 50 formulas against one bound DELETE of the same
// records in one transaction (target at most 1.5x); re-marking its range against one bound UPDATE of those records
// (target at most 2x); opening the setup window against reading the trait and weight type tables (with the livestock
// types) whole (target at most 10x). The writes are rolled back after each run.
// Run: QT_QPA_PLATFORM=offscreen traits_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/TraitDefs.h"
#include "vek/traits/forms/SetupForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// The IDs made from these counts lie in separate ranges: traits 1 to 500, weight types 1001 to
// 1200, tasks 5001 to 5020 and formulas 6001 to 6050. Raising kTraits above 1000 would make trait
// and weight IDs overlap.
constexpr int kTraits = 500, kWeights = 200, kRecords = 100000, kTasks = 20, kFormulas = 50;
constexpr int kTrait = 1; // the trait with the records

void Exec(const QString &Sql, const dbUtil::TBoundValues &Values = {})
{
    dbUtil::ExecBoundSQL(Sql, Values);
}

void MakeClient()
{
    // Built once per process and shared by all six benchmarks. It is committed before they run, so
    // their rollbacks return to exactly this state.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        for (int location : {1, 2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        for (int t = 1; t <= kTraits; ++t)
            Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, "
                                "IsCurrent, IsBreedPlan, IsLambPlan) VALUES (1, :ID, :Name, 'T', 'N', -1, 0, 0)"),
                 {{QStringLiteral("ID"), t}, {QStringLiteral("Name"), QStringLiteral("Trait %1").arg(t, 4, 10, QLatin1Char('0'))}});
        for (int i = 1; i <= 5; ++i)
            Exec(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (:ID, :Name)"),
                 {{QStringLiteral("ID"), i}, {QStringLiteral("Name"), QStringLiteral("Type %1").arg(i)}});
        // The remainder hands out the five livestock types in turn: weight 4 gets type 5, weight 5
        // gets type 1. Every weight type therefore finds its partner in the join of the bare read.
        for (int w = 1; w <= kWeights; ++w)
            Exec(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, "
                                "LivestockTypeID, StartAge, EndAge, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (1, :ID, "
                                ":Name, 'W', :Type, 1, 100, -1, 0, 0)"),
                 {{QStringLiteral("ID"), 1000 + w},
                  {QStringLiteral("Name"), QStringLiteral("Weight %1").arg(w, 4, 10, QLatin1Char('0'))},
                  {QStringLiteral("Type"), w % 5 + 1}});
        // Rates repeat from 0 to 99, 1,000 records each. The range 10 to 60 holds 51 of these
        // values, so re-marking it leaves 51,000 records inside and 49,000 outside, and both
        // outcomes are exercised.
        for (int r = 0; r < kRecords; ++r)
            Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate) VALUES (1, :A, :T, :R)"),
                 {{QStringLiteral("A"), r}, {QStringLiteral("T"), kTrait}, {QStringLiteral("R"), r % 100}});
        // Each task holds the trait between two others.
        for (int k = 1; k <= kTasks; ++k) {
            Exec(QStringLiteral("INSERT INTO SA_TaskList (ClientID, TaskID, TaskName) VALUES (1, :ID, :Name)"),
                 {{QStringLiteral("ID"), 5000 + k}, {QStringLiteral("Name"), QStringLiteral("Task %1").arg(k)}});
            // Order 1 holds trait 2, order 2 the trait under test and order 3 trait 4. Deleting
            // the trait therefore hits an entry in the middle of each task, not at its end.
            for (int o = 1; o <= 3; ++o)
                Exec(QStringLiteral("INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, "
                                    ":ID, :O, :T, 'T')"),
                     {{QStringLiteral("ID"), 5000 + k}, {QStringLiteral("O"), o}, {QStringLiteral("T"), o == 2 ? kTrait : 1 + o}});
        }
        for (int f = 1; f <= kFormulas; ++f) {
            Exec(QStringLiteral("INSERT INTO SA_Formula (ClientID, FormulaID, FormulaName) VALUES (1, :ID, 'F')"),
                 {{QStringLiteral("ID"), 6000 + f}});
            // Values are stored as text. The first entry of each formula is "1", the ID of the
            // trait under test, and the other two are "12" and "13".
            for (int o = 1; o <= 3; ++o)
                Exec(QStringLiteral("INSERT INTO SA_FormulaRecs (ClientID, FormulaID, [Order], [Value]) VALUES (1, :ID, "
                                    ":O, :V)"),
                     {{QStringLiteral("ID"), 6000 + f}, {QStringLiteral("O"), o},
                      {QStringLiteral("V"), QString::number(o == 1 ? kTrait : 10 + o)}});
        }
        db->Commit();
        return true;
    }();
}

// Undoes the work after each iteration. This matters most for the deletes: without it the second
// pass would find the 100,000 records already gone and time an almost empty statement.
template <typename Work> void RolledBack(benchmark::State &State, Work &&W)
{
    MakeClient();
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        W();
        // Restoring the rows can cost as much as the work itself, so it is kept off the clock. The
        // clock has to run again before the next iteration begins.
        State.PauseTiming();
        db->Rollback();
        State.ResumeTiming();
    }
}

void BM_DeleteTrait(benchmark::State &State)
{
    RolledBack(State, [] { TraitDefs::DeleteTrait(kTrait); });
}

// Removes only the records and leaves the trait, the task entries and the formulas, so the ratio
// shows what all the remaining work of DeleteTrait adds.
void BM_BareRecordDelete(benchmark::State &State)
{
    RolledBack(State, [] {
        Exec(QStringLiteral("DELETE FROM SA_TraitRecs WHERE TraitID = :ID"), {{QStringLiteral("ID"), kTrait}});
    });
}

void BM_RemarkRange(benchmark::State &State)
{
    RolledBack(State, [] { TraitDefs::ApplyRangeMarks(kTrait, 10, 60); });
}

// Both bounds are inclusive, as rates 10 and 60 give -1 while 9 and 61 give 0. The limits are the
// same 10 and 60 that BM_RemarkRange passes; change them together or the two sides no longer mark
// the same records.
void BM_BareRecordUpdate(benchmark::State &State)
{
    RolledBack(State, [] {
        Exec(QStringLiteral("UPDATE SA_TraitRecs SET IsValidTrait = IIF(Rate >= :F AND Rate <= :T, -1, 0) WHERE "
                            "TraitID = :ID"),
             {{QStringLiteral("ID"), kTrait}, {QStringLiteral("F"), 10.0}, {QStringLiteral("T"), 60.0}});
    });
}

void BM_OpenSetupWindow(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        // A new form is made in each pass and destroyed at its end, so the time covers
        // construction, the page change and destruction. It needs the QApplication that main
        // creates first.
        TfmSetup form;
        form.PageChanged();
        benchmark::DoNotOptimize(form.molTraits);
    }
}

// Only reads, so it needs no rollback. Both queries are opened anew in each pass, and each is
// released before the next is opened.
void BM_BareDefinitionRead(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        qsizetype size = 0;
        for (const char *sql :
             {"SELECT * FROM SA_TraitList", "SELECT SA_WeightList.*, LivestockTypes.TypeName FROM SA_WeightList LEFT JOIN "
                                            "LivestockTypes ON LivestockTypes.TypeID = SA_WeightList.LivestockTypeID"}) {
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QLatin1String(sql), dbUtil::ooReRaise);
            // Two fields of every row are read and added up, which makes the loop walk the whole
            // result. Passing the sum to DoNotOptimize keeps the compiler from dropping the reads.
            for (q->First(); !q->Eof(); q->Next())
                size += q->Field(0)->AsInteger() + q->Field(2)->AsString().size();
        }
        benchmark::DoNotOptimize(size);
    }
}

// Five passes each, set by hand so that both sides of a ratio are averaged over the same number of
// runs.
BENCHMARK(BM_DeleteTrait)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareRecordDelete)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RemarkRange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareRecordUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSetupWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareDefinitionRead)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // The three pairs have separate limits, and each pair names its measured function before the
    // bare one.
    reporter.Print("trait deleted with records, task entries, formulas / one bare delete", "BM_DeleteTrait",
                   "BM_BareRecordDelete", "1.5");
    reporter.Print("range re-marked / one bare update", "BM_RemarkRange", "BM_BareRecordUpdate", "2.0");
    reporter.Print("setup window opened / both tables read whole", "BM_OpenSetupWindow", "BM_BareDefinitionRead", "10.0");
    benchmark::Shutdown();
    return 0;
}
