// Animals of mobs on a client of 50,000 animals (ANIMALS_BENCH sets another number) in 200 stocked mobs: the first
// 2,000 extra animals stand in one mob, the others are shared out over the other 199, every mob with head not yet
// identified. Each against a baseline of the same run:
// - the single animal editor's paddock/mob entries (the stocked mobs, one count of identified animals per mob)
//   against one grouped query counting the same animals (target at most 3x);
// - the animals of the 2,000-animal mob for a new job (the job's statement read, then where each animal stood
//   just before the job, looked up for all of them at once) against that statement read alone (at most 2x).
// For comparison the same look-up one animal at a time is timed too.
// Run: QT_QPA_PLATFORM=offscreen mobpdk_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobAnimals.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>

namespace {

namespace LF = LivestockFixture;

constexpr int kMobs = 200, kFirstMob = 5000, kBigMob = 2000, kNewJob = 99990;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

// The day the mobs are looked at: after every movement row.
TDateTime Day()
{
    return LF::StartDate() + 30;
}

// The mob of extra animal i (from 0).
int MobOf(int i)
{
    return i < kBigMob ? kFirstMob : kFirstMob + 1 + (i - kBigMob) % (kMobs - 1);
}

// Made once for the run, by the first benchmark that needs it.
void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        AppContext::CurrentClientID = LF::ClientID;
        const int extra = Animals() - AnimalFixture::BaseAnimals;
        AnimalFixture::Build(extra);
        QList<int> heads(kMobs, 0);
        for (int i = 0; i < extra; ++i)
            ++heads[MobOf(i) - kFirstMob];
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // Every mob in the yards with a tenth more head than its animals.
            for (int m = 0; m < kMobs; ++m)
                LF::AddMob(kFirstMob + m, QStringLiteral("F-23-%1-01B").arg(m, 3, 10, QLatin1Char('0')), LF::CatSheep,
                           QStringLiteral("A"), QStringLiteral("F"), heads[m] + heads[m] / 10 + 1, LF::StartDate() + 12);
            const TDateTime moved = LF::StartDate() + 15;
            for (int i = 0; i < extra; ++i)
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, "
                                   "FromPdkID, ToMobID, ToPdkID, OperationID, DateSequence) VALUES (:C, :A, 8000, "
                                   ":D, 1, :FM, :FP, :TM, -1, 1153, :DS)"),
                    {{QStringLiteral("C"), LF::ClientID},
                     {QStringLiteral("A"), 1001 + i},
                     {QStringLiteral("D"), std::trunc(moved)},
                     {QStringLiteral("FM"), LF::MobEwes},
                     {QStringLiteral("FP"), LF::PdkFlat},
                     {QStringLiteral("TM"), MobOf(i)},
                     {QStringLiteral("DS"), Whereabouts::MakeDateSequence(1, moved)}});
            dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET PdkID = -1, MobID = (SELECT S.ToMobID FROM "
                                           "SA_StkdPdks AS S WHERE S.AnimalID = SA_AllAnimals.AnimalID AND S.JobNo = "
                                           "8000) WHERE AnimalID > 1000"));
        });
        return true;
    }();
}

void BM_PaddockMobEntries(benchmark::State &State)
{
    MakeClient();
    size_t entries = 0;
    for (auto _ : State) {
        entries = LSJobAnimals::PaddockMobEntries(QStringLiteral("F"), Day()).size();
        benchmark::DoNotOptimize(entries);
    }
    State.counters["entries"] = double(entries);
}

// The identified animals of every mob and paddock at the end of the day, counted as the entries count them, in one
// grouped statement.
void BM_GroupedCount(benchmark::State &State)
{
    MakeClient();
    const QString sql =
        QStringLiteral("SELECT a.ToMobID, a.ToPdkID, COUNT(c.AnimalID) FROM sa_AllAnimals AS c INNER JOIN SA_StkdPdks "
                       "AS a ON c.AnimalID = a.AnimalID WHERE NOT ((a.FromMobID = 0) AND (a.FromPdkID = 0) AND "
                       "(a.ToMobID = 0) AND (a.ToPdkID = 0)) AND (Status = 0) AND ((OffFarm IS NULL) OR (OffFarm=0)) "
                       "AND (a.DateSequence = (SELECT Max(b.DateSequence) FROM SA_StkdPdks AS b WHERE (b.AnimalID = "
                       "c.AnimalID) AND NOT ((b.FromMobID = 0) AND (b.FromPdkID = 0) AND (b.ToMobID = 0) AND "
                       "(b.ToPdkID = 0)) AND (b.DateSequence <= %1))) GROUP BY a.ToMobID, a.ToPdkID")
            .arg(QString::number(Whereabouts::MakeDateSequence(99999999, Day()), 'f', 8));
    int groups = 0;
    for (auto _ : State) {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        groups = 0;
        for (q->First(); !q->Eof(); q->Next())
            groups += q->Field(2)->AsInteger() > 0 ? 1 : 0;
        benchmark::DoNotOptimize(groups);
    }
    State.counters["groups"] = groups;
}

void BM_MobAnimalsForJob(benchmark::State &State)
{
    MakeClient();
    int count = 0;
    for (auto _ : State) {
        TStringList list;
        LSJobAnimals::LoadMobPdkAnimalsForJob(kNewJob, 1, kFirstMob, Day(), -1, list, count);
        benchmark::DoNotOptimize(count);
    }
    State.counters["animals"] = count;
}

void BM_MobAnimalsStatement(benchmark::State &State)
{
    MakeClient();
    int rows = 0;
    for (auto _ : State) {
        const std::unique_ptr<TovQuery> q = LSJobAnimals::OpenMobPdkAnimalsForJob(kNewJob, 1, kFirstMob, Day(), -1);
        rows = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    State.counters["rows"] = rows;
}

void BM_PositionsOneByOne(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        int placed = 0;
        for (int i = 0; i < kBigMob; ++i) {
            TDateTime found = 0;
            int mob = 0, pdk = 0;
            Whereabouts::GetAnimalPositionBefore(1001 + i, 1, found, Day(), mob, pdk);
            placed += mob == kFirstMob ? 1 : 0;
        }
        benchmark::DoNotOptimize(placed);
    }
}

BENCHMARK(BM_PaddockMobEntries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupedCount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MobAnimalsForJob)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MobAnimalsStatement)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PositionsOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("paddock/mob entries / one grouped count", "BM_PaddockMobEntries", "BM_GroupedCount", "3.0");
    reporter.Print("animals of a 2,000-animal mob for a job / its statement read", "BM_MobAnimalsForJob",
                   "BM_MobAnimalsStatement", "2.0");
    reporter.Print("(the look-up one animal at a time / the statement read)", "BM_PositionsOneByOne",
                   "BM_MobAnimalsStatement", "-");
    benchmark::Shutdown();
    return 0;
}
