// The monthly grazing table of one paddock on a ten-year client of daily moves: 200 mobs on 100 paddocks of two
// farms, every mob moved whole to the next paddock each day, so each paddock holds about 7,300 stocking rows of the
// 730,000, with supplementary feeding of the paddock once a month. The stocking rows are written as a rebuild leaves
// them. Measured: twelve months of grazing, adjusted for the feeding, for each year of the ten (budget 200 ms a
// year of months).
// Run: QT_QPA_PLATFORM=offscreen grazing_bench (on an optimised build)

#include "bench/QtBenchMain.h"
#include "bench/livestock/DailyMovesClient.h"
#include "bench/records/ScaledClient.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>

namespace {

namespace LF = LivestockFixture;
using namespace DailyMovesClient;

// Ties the feeding records to their Consumables row through ConID.
constexpr int kFeed = 7000;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchDatabases(true);
    MultiClient::CurrentClientID = LF::ClientID;
    LF::Build();
    const TDateTime start = LF::StartDate();
    // One transaction holds all the inserts; committing some 730,000 rows one by one would be far
    // slower. AddPaddocksAndMobs also counts on the caller having opened it.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        LSBoundSQL::Insert(QStringLiteral("Consumables"), {{QStringLiteral("ClientID"), LF::ClientID},
                                                           {QStringLiteral("ConID"), kFeed},
                                                           {QStringLiteral("Consumable"), QStringLiteral("Hay")},
                                                           {QStringLiteral("Type"), 32},
                                                           {QStringLiteral("FeedKgPerDay"), 1.0}});
        AddPaddocksAndMobs();
        int id = 1000000;
        for (int d = 1; d <= Days(); ++d) {
            // Each stay ends on the date the mob's next one starts: mob 0 enters paddock 3001 on
            // day 1 and leaves on day 2, when its row for 3002 begins. The last day's row has no
            // OutDate and is marked Current, so a mob has just one open row among these.
            const bool last = d == Days();
            // All 200 moves of a day share one JobNo and Sequence, 100000 + d, so both rise with
            // the date. The feeding jobs below start from 200000 to keep clear of them.
            for (int m = 0; m < kMobs; ++m)
                LSBoundSQL::Insert(QStringLiteral("LS_StkdPdks"),
                                   {{QStringLiteral("StkdID"), ++id},
                                    {QStringLiteral("ClientID"), LF::ClientID},
                                    {QStringLiteral("MobID"), kFirstMob + m},
                                    {QStringLiteral("PdkID"), PaddockOf(m, d)},
                                    {QStringLiteral("TheDate"), double(start + d)},
                                    {QStringLiteral("TheTime"), 0.0},
                                    {QStringLiteral("OutDate"), last ? QVariant() : QVariant(double(start + d + 1))},
                                    {QStringLiteral("OutTime"), 0.0},
                                    {QStringLiteral("Current"), last ? -1 : 0},
                                    {QStringLiteral("Tally"), 100},
                                    {QStringLiteral("DSE"), 1.5},
                                    {QStringLiteral("JobNo"), 100000 + d},
                                    {QStringLiteral("Sequence"), 100000 + d}});
            // The fed mob has to be standing on the first paddock that day, so its index plus d
            // must be a multiple of 100. On day 30 that is mob 70: (70 + 30) % 100 = 0, paddock
            // 3000. On day 100 the outer modulo turns 100 into mob 0. Mobs 100 apart share a
            // paddock, so two mobs are there each day and the feeding is recorded against the
            // lower one.
            if (d % 30 == 0)
                LSBoundSQL::Insert(QStringLiteral("ls_MobRecs"),
                                   {{QStringLiteral("ClientID"), LF::ClientID},
                                    {QStringLiteral("JobNo"), 200000 + d},
                                    {QStringLiteral("TheDate"), double(start + d)},
                                    {QStringLiteral("MobID"), kFirstMob + (kPaddocks - d % kPaddocks) % kPaddocks},
                                    {QStringLiteral("PdkID"), kFirstPaddock},
                                    {QStringLiteral("ActivityID"), 1},
                                    {QStringLiteral("ConID"), kFeed},
                                    {QStringLiteral("Tally"), 100},
                                    {QStringLiteral("RateHd"), 2.0},
                                    {QStringLiteral("UnitID"), 2}});
        }
    });
}

void BM_MonthlyGrazingOneYear(benchmark::State &State)
{
    MakeClient();
    const QDate first = SysUtils::DateTimeToQDate(LF::StartDate()).addMonths(1);
    // Whole years only: 3650 days give 10, and fewer than 365 give 0, which leaves the loop below
    // with nothing to calculate.
    const int years = Days() / 365;
    int rows = 0;
    double grazed = 0;
    QElapsedTimer timer;
    // Started after MakeClient, so building the client is not counted in ms_per_year.
    timer.start();
    for (auto _ : State) {
        for (int y = 0; y < years; ++y) {
            QList<TDateTime> starts, ends;
            for (int m = 0; m < 12; ++m) {
                // Every month is counted from the same first date instead of from the month
                // before, so a day shortened by a short month does not carry over. Year 1, month 2
                // is 14 months on. Each end is the day before the next start, so the periods meet
                // without overlapping.
                const QDate s = first.addMonths(12 * y + m);
                starts << SysUtils::QDateToDateTime(s);
                ends << SysUtils::QDateToDateTime(s.addMonths(1).addDays(-1));
            }
            QList<LSGrazingCalcs::TLSPdkMonthInfo> months;
            if (LSGrazingCalcs::CalcPdkMonthlyGrazing(months, kFirstPaddock, true, starts, ends, false, 0))
                rows += int(months.size());
            for (const auto &month : months)
                grazed += month.DSEDays;
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    State.counters["years"] = years;
    // Total time is divided by iterations and then by years: 1,500 ms over 3 iterations of 10
    // years is 50 ms a year. The max avoids dividing by zero when there is no whole year.
    State.counters["ms_per_year"] = ms / double(State.iterations()) / std::max(years, 1);
    // This is the total over all iterations, while dse_days below is the figure for one.
    State.counters["months"] = rows;
    State.counters["dse_days"] = grazed / double(State.iterations());
}

} // namespace

// With the default ten years, each of the 3 iterations makes ten calls of twelve months.
BENCHMARK(BM_MonthlyGrazingOneYear)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
