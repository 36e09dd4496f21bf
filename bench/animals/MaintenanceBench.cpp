// The register's maintenance and group edit on a client of 50,000 animals (ANIMALS_BENCH sets another number),
// each against a baseline of the same run:
// - every animal's whereabouts recalculated against one UPDATE of the same correlated form over all animals (target
//   at most 5x);
// - the orphaned-records screen opened against its two job-list statements read bare (at most 2x);
// - group edit loading every animal of the register's work table against reading that table bare (at most 3x);
// - group edit saving 5,000 changed rows against 5,000 bound UPDATEs (at most 4x);
// - a custom tag file of 100,000 lines read into entries against reading its lines and splitting each with the
//   shared field splitter alone (at most 2x).
// Run: QT_QPA_PLATFORM=offscreen animals_maintenance_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/OrphanedJobs.h"
#include "vek/animals/TagReaderFiles.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/GroupEditForm.h"
#include "vek/animals/forms/OrphanedJobsForms.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobAnimals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The saved rows take animal IDs 1001 to 6000, so the client needs that many extra animals for
// each row to match one.
constexpr int kSavedRows = 5000;
constexpr int kTagLines = 100000;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

// The client, and the register's work table holding every animal.
void MakeClient()
{
    // The static initialiser does the work on the first call and later calls return at once; if it
    // throws, the next call tries again. Benchmarks call this before their timed loops, so the
    // set-up is not measured.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
        for (int location : {2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        // Build takes the number of animals to add to the fixture's own, hence the subtraction.
        // The work table is built after it, so that the added animals are there to be picked up.
        AnimalFixture::Build(Animals() - AnimalFixture::BaseAnimals);
        AnimalRegister::BuildWorkTable(QString(), QString());
        return true;
    }();
}

void BM_RecalculateAll(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(OrphanedJobs::RecalculateWhereabouts(false, {}));
    // Counted after the loop, so the query adds nothing to the measured time.
    State.counters["animals"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM SA_AllAnimals"));
}

void BM_RecalculateAllBare(benchmark::State &State)
{
    MakeClient();
    // Taking the per-animal condition out of the register's own statement leaves one UPDATE over
    // the whole table. The text removed must match that statement's wording exactly, spaces
    // included; otherwise nothing is replaced and the :AnimalID parameter stays without a value.
    QString all = Whereabouts::RecalculationStatement();
    all.replace(QStringLiteral(" WHERE AnimalID = :AnimalID"), QString());
    for (auto _ : State)
        dbUtil::ExecSQL(all);
}

void BM_OrphanedScreen(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        // A new screen for each pass, so making and destroying it are timed along with opening its
        // lists.
        TfmIAROrphanedJobs screen;
        screen.OpenJobLists();
        benchmark::DoNotOptimize(screen.HasJobs(0));
    }
    State.counters["jobs"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM (") +
                                                   OrphanedJobs::JobListSQL(false) + QStringLiteral(") AS J"));
}

// Returns the number of non-null fields, not of rows: two rows of three fields with one null give
// 5. Visiting each field makes the baseline fetch the values as well as step through the records.
int ReadAll(const QString &SQL)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next())
        for (int f = 0; f < q->FieldCount(); ++f)
            rows += q->Field(f)->IsNull() ? 0 : 1;
    return rows;
}

void BM_OrphanedScreenBare(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadAll(OrphanedJobs::JobListSQL(false)) + ReadAll(OrphanedJobs::JobListSQL(true)));
}

void BM_GroupEditLoad(benchmark::State &State)
{
    MakeClient();
    // Made once outside the loop, so only the loading is timed, and each pass after the first
    // reloads a grid that is already filled.
    TfmGroupEdit form(nullptr, true);
    for (auto _ : State)
        form.LoadGrid();
    State.counters["rows"] = form.RowCount();
}

void BM_GroupEditLoadBare(benchmark::State &State)
{
    MakeClient();
    // The sort by VisualID is part of the baseline's time.
    const QString sql = QStringLiteral("SELECT * FROM ") + AnimalRegister::IARMainTableName() +
                        QStringLiteral(" ORDER BY VisualID");
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadAll(sql));
}

// The round number goes into the nickname, so each round writes values that differ from those of
// the round before. In round 2, i = 7 gives animal 1008 the name "Nick 2.7".
std::vector<LSJobAnimals::TGroupEditRow> ChangedRows(int Round)
{
    std::vector<LSJobAnimals::TGroupEditRow> rows;
    for (int i = 0; i < kSavedRows; ++i) {
        LSJobAnimals::TGroupEditRow row;
        row.AnimalID = 1001 + i;
        row.Columns.append({QStringLiteral("NickName"), QStringLiteral("Nick %1.%2").arg(Round).arg(i)});
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rounds of 5,000 changed rows, each round's rows made outside the timing and written by Write.
template <class TWrite> void SaveRounds(benchmark::State &State, TWrite Write)
{
    MakeClient();
    // Counts from 1 again in each benchmark that calls this; the first call to ChangedRows gets 1.
    int round = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const std::vector<LSJobAnimals::TGroupEditRow> rows = ChangedRows(++round);
        State.ResumeTiming();
        Write(rows);
    }
}

void BM_GroupEditSave(benchmark::State &State)
{
    // The row list is taken by reference, so no copy of the 5,000 rows is timed. The date starts
    // at 0 for each round and is not used afterwards.
    SaveRounds(State, [](const std::vector<LSJobAnimals::TGroupEditRow> &Rows) {
        TDateTime earliest = 0;
        benchmark::DoNotOptimize(LSJobAnimals::SaveGroupEditRows(Rows, earliest));
    });
}

void BM_GroupEditSaveBare(benchmark::State &State)
{
    SaveRounds(State, [](const std::vector<LSJobAnimals::TGroupEditRow> &Rows) {
        // One statement per row. Taking the first column's value relies on ChangedRows giving each
        // row NickName as its single column.
        for (const LSJobAnimals::TGroupEditRow &row : Rows)
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET NickName = :V WHERE AnimalID = :AnimalID"),
                                 {{QStringLiteral("V"), row.Columns.first().second},
                                  {QStringLiteral("AnimalID"), row.AnimalID}});
    });
}

// A reader's file: a heading line, then "NLIS ID, electronic ID, Visual ID" lines.
const QString &TagFile()
{
    // Static, so the folder lasts until the program ends and the path stays valid for both tag
    // file benchmarks. The file itself is written once, on the first call, and closed when the
    // lambda returns.
    static QTemporaryDir dir;
    static const QString name = [] {
        const QString path = dir.path() + QStringLiteral("/tags.csv");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the tag file");
        f.write("NLIS,EID,VID\r\n");
        // Line i = 7 reads "3ABCD000007XBN0007,982 000 100007,BT000007". The first argument fills
        // both %1 places, so the first and last fields share a number that is unique to the line,
        // while the four digits after XBN repeat every 1,000 lines.
        for (int i = 0; i < kTagLines; ++i)
            f.write(QStringLiteral("3ABCD%1XBN%2,982 000 %3,BT%1\r\n")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i % 1000, 4, 10, QLatin1Char('0'))
                        .arg(100000 + i)
                        .toLatin1());
        return path;
    }();
    return name;
}

void BM_CustomTagFile(benchmark::State &State)
{
    TagReaderFiles::TCustomRules rules;
    // Skips the heading line, as the bare benchmark does by starting at index 1. The three rules
    // then take columns 1, 2 and 3, the order in which TagFile writes them.
    rules.LinesBefore = 1;
    for (int v = 0; v < 3; ++v)
        rules.Rules[v].Column = v + 1;
    // Called once before the loop so that writing the file is not timed; inside the loop it just
    // returns the path.
    TagFile();
    for (auto _ : State) {
        const QStringList lines = TagReaderFiles::ReadTextLines(TagFile());
        TTagEntries entries;
        TagReaderFiles::CustomEntries(lines, rules, entries);
        benchmark::DoNotOptimize(entries.Count());
    }
}

void BM_CustomTagFileBare(benchmark::State &State)
{
    TagFile();
    for (auto _ : State) {
        // Both tag file benchmarks read the file inside the timed loop, so the ratio compares
        // reading plus building entries with reading plus splitting.
        const QStringList lines = TagReaderFiles::ReadTextLines(TagFile());
        int fields = 0;
        for (int i = 1; i < lines.size(); ++i) {
            TStringList split;
            // Summing the results gives DoNotOptimize a value that depends on each split. A new
            // list for each line keeps its allocation in the baseline.
            fields += Global::ParseStringEx(lines[i], &split, false, true);
        }
        benchmark::DoNotOptimize(fields);
    }
}

// The iteration counts are fixed, so the library does not choose its own number of repeats for
// these long passes; each benchmark has the same count as its baseline.
BENCHMARK(BM_RecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RecalculateAllBare)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OrphanedScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrphanedScreenBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupEditLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupEditLoadBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupEditSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupEditSaveBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CustomTagFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CustomTagFileBare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before RunAll, since the screen and group edit benchmarks
    // create forms.
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // In each Print call the measured benchmark comes first and its baseline second, followed by
    // the target ratio as text.
    reporter.Print("every animal's whereabouts / one UPDATE over all", "BM_RecalculateAll", "BM_RecalculateAllBare",
                   "5.0");
    reporter.Print("the orphaned-records screen opened / its job lists read", "BM_OrphanedScreen",
                   "BM_OrphanedScreenBare", "2.0");
    reporter.Print("group edit loading the work table / reading it", "BM_GroupEditLoad", "BM_GroupEditLoadBare",
                   "3.0");
    reporter.Print("group edit saving 5,000 rows / 5,000 bound UPDATEs", "BM_GroupEditSave", "BM_GroupEditSaveBare",
                   "4.0");
    reporter.Print("a custom tag file of 100,000 lines / its lines split", "BM_CustomTagFile", "BM_CustomTagFileBare",
                   "2.0");
    benchmark::Shutdown();
    return 0;
}
