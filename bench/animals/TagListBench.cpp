// The tag list on a client of 100,000 tags. Measured: loading the whole list with its counts against reading the
// same rows and their values with one bare query (target at most 2x); storing a created run of 10,000 Visual IDs (both
// checks and the insert per tag, one transaction) against 10,000 bound inserts of the same rows (target at most 5x).
// The writes are rolled back after each run. Run: QT_QPA_PLATFORM=offscreen taglist_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "vek/animals/TagList.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// Both sizes stay below 1,000,000 because the IDs pad their number to six digits, which keeps
// every ID of a set the same length and its text order equal to its number order.
constexpr int kTags = 100000;
constexpr int kRun = 10000;

// The static initialiser runs its lambda on the first call only, so each benchmark can call this
// before its timed loop and whichever runs first pays for the setup, untimed.
void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        VIDFormat::UseFormat({});
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        // Every third tag is assigned, counting from 0: tag 3 becomes 2024BENCH000003 with
        // Assigned -1 and AssignedTo 4, while tag 4 gets 0 and NULL. That makes 33,334 assigned
        // tags and 66,666 free ones.
        for (int i = 0; i < kTags; ++i)
            dbUtil::ExecBoundSQL(
                QStringLiteral(
                    "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID, "
                    "NLISID, VIDTag, VIDYear, VIDNumber) VALUES (1, :VisualID, :Assigned, :AssignedTo, :EID, "
                    ":NLISID, 'BENCH', 2024, :Number)"),
                {{QStringLiteral("VisualID"), QStringLiteral("2024BENCH%1").arg(i, 6, 10, QLatin1Char('0'))},
                 {QStringLiteral("Assigned"), i % 3 == 0 ? -1 : 0},
                 {QStringLiteral("AssignedTo"), i % 3 == 0 ? QVariant(i + 1) : QVariant()},
                 {QStringLiteral("EID"), QStringLiteral("982%1").arg(i)},
                 {QStringLiteral("NLISID"), QStringLiteral("N%1").arg(i)},
                 {QStringLiteral("Number"), i}});
        // Committed, so the rollbacks in the storing benchmarks undo only their own rows and leave
        // these tags in place.
        db->Commit();
        return true;
    }();
}

// The counts and the list are local to the loop body, so each pass starts from zero and the time
// includes destroying the list as well as loading it.
void BM_LoadTagListCounted(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        int assigned = 0, free = 0;
        const std::unique_ptr<TTagList> list = TagList::LoadTagListCounted(assigned, free);
        benchmark::DoNotOptimize(list->Count() + assigned + free);
    }
}

void BM_BareTagQuery(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        // Opened inside the loop so that every pass pays for running the statement, as the load it
        // is compared with does.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT VisualID, Assigned, ElectronicID, NLISID, VIDTag, VIDYear, VIDNumber FROM "
                           "SA_VIDList ORDER BY VisualID"),
            dbUtil::ooReRaise);
        // Each row's values read as the list keeps them.
        qsizetype size = 0;
        // The sum is only a sink that makes each value count as used. It is not a size to rely on,
        // since an assigned tag adds -1 through its second field.
        for (q->First(); !q->Eof(); q->Next())
            size += q->Field(0)->AsString().size() + q->Field(1)->AsInteger() + q->Field(2)->AsString().size() +
                    q->Field(3)->AsString().size();
        benchmark::DoNotOptimize(size);
    }
}

// Number 7 gives 2025RUN000007. The prefix differs from that of the 2024BENCH tags, so a run never
// repeats a stored Visual ID, and both storing benchmarks take their IDs from here to write the
// same ones.
QString RunID(int I)
{
    return QStringLiteral("2025RUN%1").arg(I, 6, 10, QLatin1Char('0'));
}

void BM_StoreCreatedRun(benchmark::State &State)
{
    MakeClient();
    TTagEntries entries;
    // The entries are built once, outside the timed loop, and every pass stores the same set. Each
    // is keyed by the Visual ID it also carries, and the list takes ownership of it.
    for (int i = 0; i < kRun; ++i) {
        auto e = std::make_unique<TVIDListObj>();
        e->VisualID = RunID(i);
        e->NLISID = QStringLiteral("R%1").arg(i);
        entries.Add(RunID(i), std::move(e));
    }
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        // A new empty list for each pass, because tags kept from the pass before would no longer
        // match the table after its rollback.
        TTagList loaded;
        int free = 0;
        benchmark::DoNotOptimize(TagList::StoreTagEntries(loaded, entries, TagList::smAdd, free).size());
        // Without the rollback the next pass would meet its own IDs already in the table, and
        // later reads would find more than 100,000 tags. It sits inside the timed loop here and in
        // the baseline, so both sides bear its cost.
        db->Rollback();
    }
}

void BM_BareRunInserts(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        // The NLISID values R0, R1 and so on repeat those of the entries in BM_StoreCreatedRun.
        // Change the two together, or the ratio compares different rows.
        for (int i = 0; i < kRun; ++i)
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, VIDTag, VIDYear, "
                               "VIDNumber, NLISID) VALUES (1, :VisualID, 0, NULL, 'RUN00', 2025, :Number, :NLISID)"),
                {{QStringLiteral("VisualID"), RunID(i)},
                 {QStringLiteral("Number"), i},
                 {QStringLiteral("NLISID"), QStringLiteral("R%1").arg(i)}});
        db->Rollback();
    }
}

// The pass count is fixed at three instead of being chosen from the measured time, since one pass
// already handles thousands of rows.
BENCHMARK(BM_LoadTagListCounted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareTagQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreCreatedRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareRunInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    // This must come before the Print calls, which compare the timings it collects. They find the
    // benchmarks by name as text, so renaming a function means changing its string here too.
    reporter.RunAll(argc, argv);
    reporter.Print("tag list loaded with counts / one bare query", "BM_LoadTagListCounted", "BM_BareTagQuery", "2.0");
    reporter.Print("created run stored / bare inserts", "BM_StoreCreatedRun", "BM_BareRunInserts", "5.0");
    benchmark::Shutdown();
    return 0;
}
