// The record writers of group trait entry and bulk add on a client made from the schema. Measured: group entry
// writing four traits to 5,000 animals (each record looked up and written on its own) against 20,000 bound INSERTs
// of the same rows (target at most 3x); bulk add of 1,000 tags with three traits in one batch (each animal one
// transaction with its trait records under a savepoint, placement, job, tag and performance rows) against bound
// INSERTs of the same animal, trait, placement and tag rows in one transaction per animal (target at most 4x). The
// writes are rolled back after each run.
// Run: QT_QPA_PLATFORM=offscreen traits_records_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "vek/animals/BulkAdd.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/GroupTraits.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kAnimals = 5000, kTags = 1000;

// Shorthand for statements on the default database; the bound values may be left out for SQL
// without parameters.
void Exec(const QString &Sql, const dbUtil::TBoundValues &Values = {})
{
    dbUtil::ExecBoundSQL(Sql, Values);
}

// Builds the four traits in memory to go with the four SA_TraitList rows. Traits 1 and 3 get
// create type S, 2 and 4 get M. Trait 4 alone has type 2, and it is the one the bare inserts write
// as text instead of a rate.
QList<TTraitObj> Columns()
{
    QList<TTraitObj> out;
    for (int t = 1; t <= 4; ++t) {
        TTraitObj c;
        c.ID = t;
        c.TraitType = t == 4 ? 2 : 0;
        c.CreateType = t % 2 ? QStringLiteral("S") : QStringLiteral("M");
        out << c;
    }
    return out;
}

void MakeClient()
{
    // Runs once per process however many benchmarks call it. A second run would insert the same
    // animals and tags again.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        TDatabase *db = dbUtil::MainDatabaseObject();
        // All the setup rows go into one transaction, which is committed before any benchmark
        // opens its own. A later rollback therefore takes back only the benchmark's writes and
        // leaves this data in place.
        db->StartTransaction();
        for (int t = 1; t <= 4; ++t)
            Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, "
                                "IsCurrent) VALUES (1, :ID, :Name, 'N', 'S', -1)"),
                 {{QStringLiteral("ID"), t}, {QStringLiteral("Name"), QStringLiteral("Trait %1").arg(t)}});
        // The number is padded with zeros to five digits, so animal 42 gets the visual ID GA00042.
        for (int a = 1; a <= kAnimals; ++a)
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID) VALUES (1, "
                                ":A, :V, 'F', -99, -99)"),
                 {{QStringLiteral("A"), a}, {QStringLiteral("V"), QStringLiteral("GA%1").arg(a, 5, 10, QLatin1Char('0'))}});
        // The tags run from BK00001 to BK01000 and start unassigned. Both bulk benchmarks build
        // the same text with the same padding; a change to the format here has to be made there as
        // well, or their tags would no longer match these rows.
        for (int t = 1; t <= kTags; ++t)
            Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, :V, 0)"),
                 {{QStringLiteral("V"), QStringLiteral("BK%1").arg(t, 5, 10, QLatin1Char('0'))}});
        db->Commit();
        return true;
    }();
}

// Runs the work once per iteration inside a transaction that is then undone, so each pass starts
// from the same rows. If the writes stayed, a second pass of group entry would meet the records of
// the first and measure a different case. MakeClient comes before the loop and is not timed.
template <typename Work> void RolledBack(benchmark::State &State, Work &&W)
{
    MakeClient();
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        W();
        // The clock stops before the rollback, as undoing thousands of rows is not part of the
        // work compared. Starting the transaction is still timed, equally for both sides of a
        // ratio.
        State.PauseTiming();
        db->Rollback();
        State.ResumeTiming();
    }
}

// Makes 5,000 x 4 = 20,000 calls of WriteRecord. The column list is built outside the timed work.
void BM_GroupEntry(benchmark::State &State)
{
    const QList<TTraitObj> columns = Columns();
    RolledBack(State, [&] {
        // One record serves all four columns, so it carries both a rate and a text; only the
        // column passed with it changes between calls.
        TTraitRecObj r;
        r.TheDate = 45000;
        r.Rate = 3.5;
        r.TextValue = QStringLiteral("Twin");
        for (int a = 1; a <= kAnimals; ++a)
            for (const TTraitObj &c : columns)
                GroupTraits::WriteRecord(a, c, r, 1);
    });
}

void BM_BareGroupInserts(benchmark::State &State)
{
    // Writes the same 20,000 animal and trait pairs without any lookup. Traits 1 to 3 get the rate
    // 3.5 and a null text, trait 4 a null rate and the text Twin.
    RolledBack(State, [] {
        for (int a = 1; a <= kAnimals; ++a)
            for (int t = 1; t <= 4; ++t)
                Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate, TextValue, "
                                    "IsValidTrait) VALUES (1, :A, :T, 45000, :R, :X, -1)"),
                     {{QStringLiteral("A"), a},
                      {QStringLiteral("T"), t},
                      {QStringLiteral("R"), t == 4 ? QVariant() : QVariant(3.5)},
                      {QStringLiteral("X"), t == 4 ? QVariant(QStringLiteral("Twin")) : QVariant()}});
    });
}

void BM_BulkAdd(benchmark::State &State)
{
    BulkAdd::TCommon common;
    common.Sex = QStringLiteral("F");
    common.BirthDate = 45000;
    common.TraitDate = 45010;
    // Two traits with a number and a third, of type 2, with a text: the same mix of kinds as in
    // group entry.
    common.Traits = {{1, 0, 4.5, {}, false, 0}, {2, 0, 1, {}, false, 0}, {3, 2, 0, QStringLiteral("Twin"), false, 0}};
    RolledBack(State, [&] {
        // One apply of the dialog: one batch for every chosen tag.
        BulkAdd::TBatch batch(common, 1);
        // The batch is created and destroyed within the work, so its construction and clean-up are
        // timed and it is gone before RolledBack undoes the transaction.
        for (int t = 1; t <= kTags; ++t)
            batch.Add({QStringLiteral("BK%1").arg(t, 5, 10, QLatin1Char('0')), QString(), QString()});
    });
}

void BM_BareBulkInserts(benchmark::State &State)
{
    RolledBack(State, [] {
        for (int t = 1; t <= kTags; ++t) {
            // New animals get IDs 100001 to 101000, well above the 5,000 animals already there, so
            // the two sets cannot clash.
            const int id = 100000 + t;
            const QString vid = QStringLiteral("BK%1").arg(t, 5, 10, QLatin1Char('0'));
            // One call per animal copies the batch's rhythm of a transaction per animal. All of
            // them run within the transaction that RolledBack has already opened.
            dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
                Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, BirthDate, Sex, MobID, "
                                    "PdkID, Status, OffFarm) VALUES (1, :A, :V, 45000, 'F', -99, -99, 0, 0)"),
                     {{QStringLiteral("A"), id}, {QStringLiteral("V"), vid}});
                for (int k = 1; k <= 3; ++k)
                    Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, "
                                        ":A, :T, 45010, 1)"),
                         {{QStringLiteral("A"), id}, {QStringLiteral("T"), k}});
                Exec(QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, "
                                    "FromPdkID, ToMobID, ToPdkID) VALUES (1, :A, -1, 45000, -1, -99, -99, -99, -99)"),
                     {{QStringLiteral("A"), id}});
                // This updates a row from MakeClient and inserts none, so the tag text has to
                // equal the stored VisualID for the statement to touch anything.
                Exec(QStringLiteral("UPDATE SA_VIDList SET Assigned = -1, AssignedTo = :A WHERE VisualID = :V"),
                     {{QStringLiteral("A"), id}, {QStringLiteral("V"), vid}});
            });
        }
    });
}

// The iteration count is fixed at three because a single pass already writes thousands of rows;
// otherwise the library would pick the count itself.
BENCHMARK(BM_GroupEntry)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareGroupInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BulkAdd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareBulkInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // Each Print divides one pair of results, the measured code first and its bare counterpart
    // second. The names have to match the registered functions, and RunAll has to come first to
    // collect the times.
    reporter.Print("group entry, four traits to 5,000 animals / 20,000 bare inserts", "BM_GroupEntry",
                   "BM_BareGroupInserts", "3.0");
    reporter.Print("bulk add of 1,000 tags with three traits / bare inserts per animal", "BM_BulkAdd",
                   "BM_BareBulkInserts", "4.0");
    benchmark::Shutdown();
    return 0;
}
