// The stock-numbers rebuild on a generated client: 200 mobs on 100 paddocks of two farms, every mob moved whole
// once a day in one movement job per day, and a number change per mob every 30 days, written as job rows and given
// their history by the first full rebuild. Measured: the full rebuild (budget 120 s), a rebuild from 30 days before
// the last date (2 s), the full diary table (10 s), one whole-mob move at the end through the engine (20 ms), the
// Finish of a movement of three mobs to three paddocks at the end, diary included (300 ms), and a full rebuild of
// the client with its history standing, as a person starts one (its stocking rows go before the replay; 120 s).
// Each rebuild also gives the database pages SQLite looked up per event (pages_per_event) and read from the files
// (reads_per_event): a cost per event that grows with the history shows there whatever the machine's load.
// The number of days comes from LS_BENCH_DAYS (default 3650: about 730,000 move events).
// Run: stock_rebuild_bench (on an optimised build)

#include "bench/livestock/DailyMovesClient.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMovements.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/livestock/LSStockingQueries.h"
#include "platform/db/Engine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <sqlite3.h>
#include <sys/resource.h>

namespace {

namespace LF = LivestockFixture;
using namespace DailyMovesClient;

// The client, once per run: its job rows written directly, its stocking history by the first full rebuild.
void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    // With the query database: job deletion reads its table list.
    MakeBenchDatabases(true);
    MultiClient::CurrentClientID = LF::ClientID;
    LF::Build();
    const TDateTime start = LF::StartDate();
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        AddPaddocksAndMobs();
        int job = 100000000;
        for (int d = 1; d <= Days(); ++d) {
            ++job;
            for (int m = 0; m < kMobs; ++m)
                LSBoundSQL::Insert(QStringLiteral("LS_Moves"),
                                   {{QStringLiteral("ClientID"), LF::ClientID},
                                    {QStringLiteral("JobNo"), job},
                                    {QStringLiteral("Sequence"), job},
                                    {QStringLiteral("TheDate"), double(start + d)},
                                    {QStringLiteral("TheTime"), 0.0},
                                    {QStringLiteral("MobID"), kFirstMob + m},
                                    {QStringLiteral("FromPdkID"), d == 1 ? LF::Yards : PaddockOf(m, d - 1)},
                                    {QStringLiteral("ToPdkID"), PaddockOf(m, d)},
                                    {QStringLiteral("Tally"), 100 + (d - 1) / 30},
                                    {QStringLiteral("Display"), -1},
                                    {QStringLiteral("Group"), QStringLiteral("Mob %1").arg(m)}});
            if (d % 30 == 0)
                for (int m = 0; m < kMobs; ++m) {
                    ++job;
                    LSBoundSQL::Insert(QStringLiteral("LS_MobStats"),
                                       {{QStringLiteral("ClientID"), LF::ClientID},
                                        {QStringLiteral("JobNo"), job},
                                        {QStringLiteral("Sequence"), job},
                                        {QStringLiteral("ActivityID"), 1154},
                                        {QStringLiteral("TheDate"), double(start + d)},
                                        {QStringLiteral("MobID"), kFirstMob + m},
                                        {QStringLiteral("PdkID"), PaddockOf(m, d)},
                                        {QStringLiteral("Group"), QStringLiteral("Mob %1").arg(m)},
                                        {QStringLiteral("Corrections"), 1}});
                }
        }
    });
}

long PeakMemoryKB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Events(TDateTime From)
{
    return dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT Count(*) FROM LS_RebuildStkdPdks WHERE TheDate >= %1").arg(double(From)), 0);
}

// Pages of the database files SQLite looked up (its page cache's hits and misses) and, of them, those it read from
// the files since the last call, which starts the count again: B-tree searches visit more pages as the tables deepen,
// a count independent of the machine's load.
QPair<qint64, qint64> PagesLookedUpAndRead()
{
    int hits = 0, misses = 0, highest = 0;
    sqlite3 *db = TEngine::Instance().Handle();
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_HIT, &hits, &highest, 1);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
    return {qint64(hits) + misses, misses};
}

void Rebuild(benchmark::State &State, TDateTime From)
{
    const int events = Events(From);
    PagesLookedUpAndRead();
    for (auto _ : State)
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, From, false, false, false);
    const QPair<qint64, qint64> pages = PagesLookedUpAndRead();
    const double runs = double(State.iterations()) * std::max(events, 1);
    State.counters["pages_per_event"] = double(pages.first) / runs;
    State.counters["reads_per_event"] = double(pages.second) / runs;
    State.counters["events"] = events;
    State.counters["events_per_s"] = benchmark::Counter(events, benchmark::Counter::kIsIterationInvariantRate);
    State.counters["peak_kb"] = double(PeakMemoryKB());
}

// Whether the client's stocking history stands: the first full rebuild gives it.
bool HistoryMade = false;

void BM_FullRebuild(benchmark::State &State)
{
    MakeClient();
    Rebuild(State, LF::StartDate());
    HistoryMade = true;
}

// The first rebuild after the history adds the attribute rows the directly written jobs lack (one per stocking
// key, as a save would have written them): it runs once untimed and its time is reported as first_s.
void BM_RebuildLast30Days(benchmark::State &State)
{
    MakeClient();
    const TDateTime from = LF::StartDate() + Days() - 30;
    QElapsedTimer first;
    first.start();
    LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, from, false, false, false);
    const double firstSeconds = double(first.nsecsElapsed()) / 1e9;
    Rebuild(State, from);
    State.counters["first_s"] = firstSeconds;
}

void BM_FullDiary(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        LADiary::RebuildLADiary(0, false, false, false);
    State.counters["dates"] = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM LA_Diary"), 0);
}

// One mob moved whole to its next paddock the day after the last, through the engine as the movement save does;
// undone after each iteration.
void BM_OneMoveAtTheEnd(benchmark::State &State)
{
    MakeClient();
    TDatabase *db = dbUtil::MainDatabaseObject();
    const TDateTime day = LF::StartDate() + Days() + 1;
    const int tally = dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0").arg(kFirstMob), 0);
    for (auto _ : State) {
        db->StartTransaction();
        LSJobServices::LSWizardData().reset();
        LSStockingEngine::MoveTheseOut(PaddockOf(0, Days()), PaddockOf(0, Days() + 1), kFirstMob, day, 0,
                                       QStringLiteral("Mob 0"), tally, 0, true, true, 0, 0, false, false, 0);
        LSStockingEngine::MoveTheseIn(PaddockOf(0, Days()), PaddockOf(0, Days() + 1), kFirstMob, day, 0, tally,
                                      QStringLiteral("Mob 0"), 0, 0, 0, 0, QStringLiteral("#"), 0, 0, 0, 0, 0, false,
                                      0);
        State.PauseTiming();
        db->Rollback();
        State.ResumeTiming();
    }
}

// Finish of a new movement of three mobs to three paddocks the day after the last, as the wizard saves it: numbers
// drawn, the movement written, committed, no replay needed (the engine's rows stand), the diary brought up to date
// from the day. Undone after each iteration.
void BM_MovementFinishAtTheEnd(benchmark::State &State)
{
    MakeClient();
    TDatabase *db = dbUtil::MainDatabaseObject();
    const TDateTime day = LF::StartDate() + Days() + 1;
    for (auto _ : State) {
        State.PauseTiming();
        db->StartTransaction();
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.reset();
        w.OperationID = 1153;
        w.SetJobDate(day);
        w.SetJobTime(0.5);
        LSJobServices::LSEditJobDate = day;
        LSJobServices::LSEditJobTime = 0.5;
        for (int m = 0; m < 3; ++m) {
            auto mob = std::make_unique<TMobObj>();
            mob->MobID = kFirstMob + m;
            mob->PdkID = PaddockOf(m, Days());
            mob->Tally = dbUtil::GetSQLIntegerDef(
                QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0").arg(mob->MobID), 0);
            mob->DSE = 1.5;
            mob->Group = QStringLiteral("Mob %1").arg(m);
            mob->Current = true;
            const QString key = QString::number(mob->MobID);
            w.Mobs.Add(key, std::move(mob));
        }
        for (int p = 0; p < 3; ++p) {
            auto pdk = std::make_unique<LSGrazingCalcs::TPdkID>();
            pdk->PdkID = kFirstPaddock + 90 + p;
            pdk->DSEArea = 10;
            const QString key = QString::number(pdk->PdkID);
            w.DestPaddocks.Add(key, std::move(pdk));
        }
        LSMovements::TMoveBands bands = LSMovements::BuildMoveBands(w.Mobs, 3, false, 0, nullptr);
        for (LSMovements::TMoveBand &b : bands) {
            const QList<int> shares = LSMovements::AutoAllocation(b.Mod.Moving, {10, 10, 10});
            b.Allocations.clear();
            for (int s : shares)
                b.Allocations << QString::number(s);
        }
        db->Commit();
        State.ResumeTiming();

        db->StartTransaction();
        w.JobNo = Formulae::GetNextPrimaryID();
        w.SetSequence(Formulae::GetNextPrimaryID());
        TDateTime last = 0;
        const bool before = LSStockingQueries::IsBeforeLastStocking(w.Sequence(), last, day);
        LSMovements::SaveMovement(bands, w.DestPaddocks, false, false);
        db->Commit();
        const LSJobServices::TMobPdkList list = w.GetRebuildMobList();
        LSJobServices::RebuildStockNumbersFromDate(w.GetLowestSequence(), before ? nullptr : &list, nullptr, day, true,
                                                   false, false);

        State.PauseTiming();
        // A movement not written or not undone would time something else: the next iteration would find a job
        // already there.
        const int moved = dbUtil::GetSQLIntegerDef(
            QStringLiteral("SELECT Count(*) FROM LS_StkdPdks WHERE JobNo = %1").arg(w.JobNo), 0);
        if (moved == 0 || !LSJobServices::DeleteLSJob(w.JobNo, LF::ClientID)) {
            State.SkipWithError("the movement was not written or not deleted");
            break;
        }
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, day - 1, true, false, false);
        State.ResumeTiming();
    }
}

// A full rebuild over the history the first one left: every stocking row goes and is written again. The first
// rebuild after the history adds the attribute rows the directly written jobs lack (see BM_RebuildLast30Days); a
// short rebuild, untimed, adds them first, so that what is timed is the rebuild a person starts on such a client.
void BM_FullRebuildOverHistory(benchmark::State &State)
{
    MakeClient();
    if (!HistoryMade) {
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, LF::StartDate(), false, false, false);
        HistoryMade = true;
    }
    static bool attributes = false;
    if (!attributes) {
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, LF::StartDate() + Days() - 30, false, false,
                                                   false);
        attributes = true;
    }
    Rebuild(State, LF::StartDate());
}

} // namespace

// The first full rebuild gives the history; it is measured as the full rebuild.
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RebuildLast30Days)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullDiary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneMoveAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MovementFinishAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(5);
// Last: it replaces every stocking row, which the first-rebuild figures above must not see.
BENCHMARK(BM_FullRebuildOverHistory)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
