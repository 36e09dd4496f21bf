// The stock return builders on a livestock client of daily moves: 200 mobs on 100 paddocks, every mob moved whole to
// the next paddock each day (a job each), with a number change a mob a day. LS_BENCH_DAYS sets the days: 100 gives
// 20,000 jobs (the default), 10 gives 2,000. Measured: the client-company builder and the standard builder for the
// last month, each against its source statements opened and read bare; the builders' rows per second. The growth of
// the ratio from 2,000 to 20,000 jobs is the ratio of two runs. Also the paddock reports over the whole history: the
// annual grazing-days table of every paddock for the twelve months to the last day, against each paddock's stocking
// rows read bare; the gross margins by paddock (the sources' money, the grazing pass and the listing's pass over the
// paddock statement) against the same statements read bare; paddocks per second. And the treatments by mobs (a drench
// a mob a day) with each line's batch split against their statement read bare; lines per second.
// Run: QT_QPA_PLATFORM=offscreen lsreports_bench; LS_BENCH_DAYS=10 QT_QPA_PLATFORM=offscreen lsreports_bench

#include "bench/RatioReporter.h"
#include "bench/livestock/DailyMovesClient.h"
#include "bench/records/ScaledClient.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/lsreports/GrossMargins.h"
#include "vek/lsreports/PaddockHistories.h"
#include "vek/lsreports/StockReturnBuild.h"
#include "vek/lsreports/Treatments.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

namespace LF = LivestockFixture;
using namespace DailyMovesClient;

// Unset, zero, negative or non-numeric text in LS_BENCH_DAYS all come out as 100, because
// qEnvironmentVariableIntValue gives 0 for a value it can't read. The number sets both the rows
// MakeClient writes and the dates the benchmarks ask for, so both must take it from here.
int BenchDays()
{
    const int days = qEnvironmentVariableIntValue("LS_BENCH_DAYS");
    return days > 0 ? days : 100;
}

// The period of both builders and of their bare sources, so that each pair works on the same
// dates. From end - 29 to end is 30 days with both ends counted. At LS_BENCH_DAYS=10 it starts 19
// days before StartDate and so spans the whole history.
StockReturnBuild::TPeriod LastMonth()
{
    const TDateTime end = LF::StartDate() + BenchDays();
    return {{QStringLiteral("Sheep"), QStringLiteral("Cattle")}, end - 29, end};
}

// Every benchmark calls this before its timed loop. The first call of the process builds the
// client and the later ones return at once, so a benchmark picked out by a filter still finds its
// data and the build is never timed.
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
    // One transaction holds the three rows a mob a day, 60,000 at 100 days, besides the paddocks,
    // mobs, batches and category, in place of a commit for each row.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        AddPaddocksAndMobs();
        // The counter is raised before use, so the first StkdID is 1000001. The same value, one
        // for each mob and day, also makes the job number of the death row further down.
        int id = 1000000;
        // Days run from 1 up to and including BenchDays(), so the newest rows fall on StartDate +
        // BenchDays(), the date that LastDay() and the end of LastMonth() give.
        for (int d = 1; d <= BenchDays(); ++d) {
            // On the last day the mob has not moved on: its row keeps a null OutDate and Current
            // -1. Each earlier row ends at time 0 of day d + 1, just where the mob's next row
            // begins, so a mob's stays follow one another without gap or overlap.
            const bool last = d == BenchDays();
            for (int m = 0; m < kMobs; ++m) {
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
                // A drench a mob a day, every fourth mob's from two batches (no cost, so that no margin moves).
                LSBoundSQL::Insert(QStringLiteral("ls_MobRecs"), {{QStringLiteral("ClientID"), LF::ClientID},
                                                                  {QStringLiteral("JobNo"), 100000 + d},
                                                                  {QStringLiteral("MobID"), kFirstMob + m},
                                                                  {QStringLiteral("PdkID"), PaddockOf(m, d)},
                                                                  {QStringLiteral("TheDate"), double(start + d)},
                                                                  {QStringLiteral("ActivityID"), 2},
                                                                  {QStringLiteral("Tally"), 100},
                                                                  {QStringLiteral("RateHd"), 2.5},
                                                                  {QStringLiteral("BatchID"), m % 4 == 0 ? 500 + m : 0},
                                                                  {QStringLiteral("PABRID"), 0}});
                // One death a mob a day, the number change that the losses are drawn from. The job
                // number is 300000 + id, so the first is 1300001 and no two deaths share one,
                // while the stocking and drench rows of day d carry 100000 + d for all mobs.
                LSBoundSQL::Insert(QStringLiteral("LS_MobStats"),
                                   {{QStringLiteral("ClientID"), LF::ClientID},
                                    {QStringLiteral("JobNo"), 300000 + id},
                                    {QStringLiteral("ActivityID"), 1163},
                                    {QStringLiteral("TheDate"), double(start + d)},
                                    {QStringLiteral("MobID"), kFirstMob + m},
                                    {QStringLiteral("PdkID"), PaddockOf(m, d)},
                                    {QStringLiteral("Deaths"), 1.0},
                                    {QStringLiteral("SRSubCatID"), 1},
                                    {QStringLiteral("YearNumber"), 2023}});
            }
        }
        // The batches belong to the mob and not to the day: every drench of mob 4 points to
        // BatchID 504, which is split here 60 to 40. The step of 4 and the base of 500 must match
        // the BatchID written with the drenches, or those lines would find no batches. 50 mobs
        // with two batches each make 100 rows.
        for (int m = 0; m < kMobs; m += 4)
            for (const auto &[no, pc] : {std::pair{"A", 60.0}, std::pair{"B", 40.0}})
                LSBoundSQL::Insert(QStringLiteral("ChemRecsBatch"), {{QStringLiteral("ClientID"), LF::ClientID},
                                                                     {QStringLiteral("BatchID"), 500 + m},
                                                                     {QStringLiteral("BatchNo"), QString::fromLatin1(no)},
                                                                     {QStringLiteral("BatchPC"), pc}});
        // The deaths above name SRSubCatID 1; this row ties that number to the sheep category.
        LSBoundSQL::Insert(QStringLiteral("LS_SRSubCats"), {{QStringLiteral("ClientID"), LF::ClientID},
                                                            {QStringLiteral("SRCatID"), LF::CatSheep},
                                                            {QStringLiteral("SRSubCatID"), 1},
                                                            {QStringLiteral("SRSubCategory"), QStringLiteral("Adults")},
                                                            {QStringLiteral("MaxReportYears"), 3}});
    });
}

// The bare cost of a statement: bind, open and step to the end, with no value converted. The
// sources benchmarks are built from it, so anything added here raises the floor and lowers the
// printed ratios.
int ReadAll(const QString &SQL, const dbUtil::TBoundValues &Binds)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Binds);
    int rows = 0;
    // The field count is asked for on each row so that the record's fields are touched; a row with
    // at least one column adds 1.
    for (q->First(); !q->Eof(); q->Next())
        rows += q->Fields().Count() > 0 ? 1 : 0;
    return rows;
}

// The size of the work table the last build left behind. The build benchmarks ask for it after
// their timed loop, so the count itself isn't timed.
int WorkRows()
{
    // The table is in the work database, so the alias has to be named. Count(*) gives exactly one
    // row even for an empty table, so the field is read without a check for the end.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM StockReturn"), {}, QStringLiteral("VekWorkLocal"));
    return q->Field(0)->AsInteger();
}

// Times the client-company builder over LastMonth(). The rows are counted once at the end and
// multiplied by the iterations, so the rate takes each build to leave as many rows as the last
// one.
void BM_QuvoBuild(benchmark::State &State)
{
    MakeClient();
    // The switch is turned on outside the timed loop and off again at the end, because the
    // standard builder runs later in the same process and must not find it set.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    for (auto _ : State)
        StockReturnBuild::BuildQuvoStockReturn(LastMonth());
    // kIsRate divides the value by the measured time: 3 iterations that leave 400 rows each in 2
    // seconds would show 600 rows per second.
    State.counters["rows_per_s"] = benchmark::Counter(double(WorkRows()) * double(State.iterations()),
                                                       benchmark::Counter::kIsRate);
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
}

// The client-company builder's statements read bare: the stocking twice (opening and closing), the losses twice,
// the period's changes and both sides of the splits.
void BM_QuvoSources(benchmark::State &State)
{
    MakeClient();
    const StockReturnBuild::TPeriod p = LastMonth();
    const dbUtil::TBoundValues period{{QStringLiteral("dStart"), double(p.Start)}, {QStringLiteral("dEnd"), double(p.End)}};
    int rows = 0;
    for (auto _ : State) {
        // Stocking and losses are read twice because the builder needs them for two dates; a
        // single pass would make the floor too low and the ratio too high.
        for (int i = 0; i < 2; ++i) {
            rows += ReadAll(StockReturnBuild::StockingSQL(), {});
            rows += ReadAll(StockReturnBuild::LossesSQL(), {{QStringLiteral("A"), double(p.End)}});
        }
        rows += ReadAll(StockReturnBuild::ActivitySQL(), period);
        // The flag picks the side of the split, and each side is a statement of its own.
        rows += ReadAll(StockReturnBuild::SplitsSQL(false), period);
        rows += ReadAll(StockReturnBuild::SplitsSQL(true), period);
    }
    // Keeps the compiler from dropping the reads as unused; the sum itself isn't reported.
    benchmark::DoNotOptimize(rows);
}

// Fills the same StockReturn table as the client-company builder, so WorkRows() must be read
// before another builder runs.
void BM_StandardBuild(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        StockReturnBuild::BuildStandardStockReturn(LastMonth());
    State.counters["rows_per_s"] = benchmark::Counter(double(WorkRows()) * double(State.iterations()),
                                                       benchmark::Counter::kIsRate);
}

// The floor of BM_StandardBuild: its activity statement, its splits and its stock numbers, all
// bound to the same two dates.
void BM_StandardSources(benchmark::State &State)
{
    MakeClient();
    const StockReturnBuild::TPeriod p = LastMonth();
    const dbUtil::TBoundValues period{{QStringLiteral("dStart"), double(p.Start)}, {QStringLiteral("dEnd"), double(p.End)}};
    int rows = 0;
    for (auto _ : State) {
        rows += ReadAll(StockReturnBuild::StandardActivitySQL(), period);
        // The standard splits come as four statements, numbered 0 to 3, and each is read once.
        for (int part = 0; part < 4; ++part)
            rows += ReadAll(StockReturnBuild::StandardSplitsSQL(part), period);
        rows += ReadAll(StockReturnBuild::StandardStockNumbersSQL(), period);
    }
    benchmark::DoNotOptimize(rows);
}

// The paddocks of the report statements (the yards left out).
QList<int> Paddocks()
{
    // Read before the timed loops of both grazing benchmarks, so they visit the same paddocks in
    // the same order and the list itself costs neither of them anything.
    QList<int> ids;
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT PdkID FROM LSPdks_Reports WHERE PdkID <> -1 ORDER BY PdkID"), {});
    for (q->First(); !q->Eof(); q->Next())
        ids << q->Field(0)->AsInteger();
    return ids;
}

// The date of the newest stocking rows, those still open. Reports that run up to this day take in
// everything MakeClient wrote.
TDateTime LastDay()
{
    return LF::StartDate() + BenchDays();
}

// One table line for each paddock and iteration. The totals are summed so that the work has a
// result which can't be optimised away.
void BM_AnnualGrazing(benchmark::State &State)
{
    MakeClient();
    const QList<int> paddocks = Paddocks();
    // The window is fixed by the month and year of the last day, not by the day itself, and is
    // worked out once for all paddocks.
    const PaddockHistories::TMonthWindow window =
        PaddockHistories::MonthWindow(SysUtils::MonthOf(LastDay()), SysUtils::YearOf(LastDay()));
    double total = 0;
    for (auto _ : State)
        for (int pdk : paddocks)
            total += PaddockHistories::AnnualGrazingLine(pdk, false, false, window).Total;
    benchmark::DoNotOptimize(total);
    State.counters["paddocks_per_s"] =
        benchmark::Counter(double(paddocks.size()) * double(State.iterations()), benchmark::Counter::kIsRate);
}

// A statement is opened afresh for each paddock, not one for them all, so the floor carries the
// cost of opening as many queries as there are paddocks.
void BM_AnnualGrazingSources(benchmark::State &State)
{
    MakeClient();
    const QList<int> paddocks = Paddocks();
    int rows = 0;
    for (auto _ : State)
        for (int pdk : paddocks)
            rows += ReadAll(QStringLiteral("SELECT [Current], TheDate, OutDate, TheTime, OutTime, Tally, DSE, BodyWgt, "
                                           "DSEArea FROM ls_StockedPaddocks WHERE PdkID = :p ORDER BY TheDate, TheTime"),
                            {{QStringLiteral("p"), pdk}});
    benchmark::DoNotOptimize(rows);
}

// Follows the report's steps: the livestock money of the period, the grazing days of all paddocks
// to spread it over, then a second pass for the listing.
void BM_PaddockMargins(benchmark::State &State)
{
    MakeClient();
    // 364 days back from the last day makes a year of 365 days with both ends counted.
    const TDateTime from = LastDay() - 364, to = LastDay();
    const QString sql = GrossMargins::PaddockSQL(false, false);
    double net = 0;
    for (auto _ : State) {
        const double livestock =
            GrossMargins::LivestockNet(GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp1"), from, to),
                                       GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp2"), from, to));
        // The net money for one grazing day. With 5,000 over 2,000 days it is 2.5, and multiplying
        // by the second pass's 2,000 days gives 5,000 again.
        const double perDay = Global::SafeDivide(livestock, GrossMargins::SumGrazingDays(sql, from, to, {}));
        // This repeats the pass on purpose, since the listing goes through the paddock statement
        // again. Reusing the first sum would leave half of the paddock work out of the measure.
        net += perDay * GrossMargins::SumGrazingDays(sql, from, to, {});
    }
    benchmark::DoNotOptimize(net);
    State.counters["paddocks_per_s"] =
        benchmark::Counter(double(Paddocks().size()) * double(State.iterations()), benchmark::Counter::kIsRate);
}

// The floor of BM_PaddockMargins. Its statements must stay in step with the ones there: two money
// sums and two readings of the paddock statement.
void BM_PaddockMarginsSources(benchmark::State &State)
{
    MakeClient();
    const TDateTime from = LastDay() - 364, to = LastDay();
    const QString sql = GrossMargins::PaddockSQL(false, false);
    // The dates are written into the text and the table name is left as %1. arg() returns a new
    // string, so the same template serves both tables.
    const QString money = QStringLiteral("SELECT SUM(Expense), SUM(Income) FROM %1 WHERE (TheDate >= ") +
                          dbUtil::DateToSQL(from) + QStringLiteral(") AND (TheDate <= ") + dbUtil::DateToSQL(to) +
                          QLatin1Char(')');
    int rows = 0;
    for (auto _ : State) {
        rows += ReadAll(money.arg(QStringLiteral("ls_IncExp1")), {});
        rows += ReadAll(money.arg(QStringLiteral("ls_IncExp2")), {});
        // Read twice for the two SumGrazingDays passes. The statement takes no dates here, as the
        // benchmark hands them to SumGrazingDays beside it.
        rows += ReadAll(sql, {});
        rows += ReadAll(sql, {});
    }
    benchmark::DoNotOptimize(rows);
}

// The treatments by mobs over the whole history: the listing's statement with each line's batches read as the
// listing prints them, against the statement read bare; lines per second.
QString TreatmentsSQL()
{
    // Both treatment benchmarks take their statement from here, so they can't drift apart. The
    // drenches start on day 1 and end on LastDay(), so the range holds them all.
    return Treatments::ReportSQL(Treatments::teTreatByMobs, LF::StartDate(), LastDay());
}

// BatchLines is called for each row, also for the three mobs in four whose BatchID is 0, so the
// ratio shows what that call adds to the bare statement.
void BM_TreatmentsByMobs(benchmark::State &State)
{
    MakeClient();
    int lines = 0;
    for (auto _ : State) {
        // Set back on each pass, so that after the loop it holds the lines of one pass; the
        // counter then multiplies by the iterations. Without this they would be counted twice
        // over.
        lines = 0;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(TreatmentsSQL(), {});
        for (q->First(); !q->Eof(); q->Next()) {
            // The treatment's own line and one for each batch line: a drench with two batch lines
            // counts 3.
            lines += 1 + int(Treatments::BatchLines(q->FieldByName(QStringLiteral("BatchID"))->AsInteger()).size());
        }
    }
    State.counters["lines_per_s"] =
        benchmark::Counter(double(lines) * double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_TreatmentsSource(benchmark::State &State)
{
    MakeClient();
    int rows = 0;
    for (auto _ : State)
        rows += ReadAll(TreatmentsSQL(), {});
    benchmark::DoNotOptimize(rows);
}

} // namespace

// Benchmarks run in the order they are registered. The first one pays for building the client,
// outside its timed loop. The count is fixed at 3 so that the library doesn't choose a different
// one for each side of a ratio.
BENCHMARK(BM_TreatmentsByMobs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TreatmentsSource)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnnualGrazing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnnualGrazingSources)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaddockMargins)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaddockMarginsSources)->Unit(benchmark::kMillisecond)->Iterations(3);
// The build that sets the company switch comes after the reports above and puts it back before the
// standard builder below.
BENCHMARK(BM_QuvoBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuvoSources)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StandardBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StandardSources)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    // Everything has to run before the first Print, which looks results up by the function names
    // given as strings; renaming a benchmark means changing its string too.
    reporter.RunAll(argc, argv);
    // 100 days by 200 mobs prints 20000, which tells the outputs of two runs apart.
    std::printf("jobs: %d\n", BenchDays() * kMobs);
    // The last argument is the goal, and the dash stands for none.
    reporter.Print("client-company builder / bare sources", "BM_QuvoBuild", "BM_QuvoSources", "-");
    reporter.Print("standard builder / bare sources", "BM_StandardBuild", "BM_StandardSources", "-");
    reporter.Print("annual grazing-days table / bare stocking rows", "BM_AnnualGrazing", "BM_AnnualGrazingSources", "-");
    reporter.Print("gross margins by paddock / bare statements", "BM_PaddockMargins", "BM_PaddockMarginsSources", "-");
    reporter.Print("treatments by mobs with batches / bare statement", "BM_TreatmentsByMobs", "BM_TreatmentsSource", "-");
    benchmark::Shutdown();
    return 0;
}
