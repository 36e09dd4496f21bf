// Back-dating on the scaled cropping client: one chemical's current price applied to its 1,000 records of June 2024
// spread over the client's crops, with each record's crop season costs, paddock-season totals and diary refreshed
// (goal under 30 s), in one transaction. The second benchmark refreshes the same records' summaries alone, the
// share of the run spent on them.
// Run: back_date_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/BackDate.h"
#include "vek/records/PadWizGlobals.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <memory>

namespace {

// MakeClient writes 1,000 chemical records once per process, and both benchmarks then work on that
// same set. Record i belongs to crop i modulo the size of Crops and to day i modulo 30; the
// summaries benchmark repeats this arithmetic to reach the same records without querying for them.
// Times are set by hand, so the set-up and the price update stay out of the figures.
constexpr int Records = 1000, Chem = 300;
// Day offsets run from 0 to 29, and 45444 + 29 = 45473, so every record falls inside the
// back-dating range.
constexpr double June1 = 45444, June30 = 45473;

struct TCrop {
    int PdkID;
    QString CropCode;
};
// Filled once by MakeClient and only read afterwards. It must not be empty, because indices into
// it are taken modulo its size.
QList<TCrop> Crops;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    // Either benchmark may run first or alone under a filter; the flag keeps the second call from
    // inserting the rows and filling Crops again.
    made = true;
    MakeBenchProgram({45, 2, 50});
    for (const char *row : {"5, 'mL', 'MilliLitres', 'L', 0.001", "6, 'L', 'Litres', 'L', 1"})
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (%1)")
                            .arg(QLatin1String(row)));
    Units::RefreshUnitsList();
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, Cost, ApplUnits, "
                              "PurchUnits) VALUES (1, 300, 'Glyphosate', 2, 12, 5, 6)"));
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(
        QStringLiteral("SELECT PdkID, CropCode FROM CropStats WHERE ([Year] = '2024') AND (ClientID = 1) ORDER BY "
                       "PdkID, CropCode"),
        dbUtil::ooReRaise);
    for (; !crops->Eof(); crops->Next())
        Crops.append({crops->Fields()[0]->AsInteger(), crops->Fields()[1]->AsString()});
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    for (int i = 0; i < Records; ++i) {
        const TCrop &crop = Crops.at(i % Crops.size());
        // Each record gets a job number of its own, 900000 to 900999. Its cost of 10 differs from
        // the consumable's 12, so there is a price to bring up to date.
        dbUtil::ExecBoundSQL(
            QStringLiteral(
                "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, Year, CropCode, Area, TheDate, PABRID, ConID, "
                "Rate, Cost, TotCst, YrPercent) VALUES (1, :job, :pdk, '2024', :code, 10, :day, 0, 300, "
                "500, 10, 50, 100)"),
            {{QStringLiteral("job"), 900000 + i},
             {QStringLiteral("pdk"), crop.PdkID},
             {QStringLiteral("code"), crop.CropCode},
             {QStringLiteral("day"), June1 + i % 30}});
    }
    db->Commit();
}

void BM_BackDateOneChemicalOverAThousandRecords(benchmark::State &state)
{
    MakeClient();
    int count = 0;
    double price = 12;
    for (auto _ : state) {
        // The price goes 13, 14, 15 over the three iterations, so no iteration applies the price
        // that the one before it left.
        price += 1;
        dbUtil::ExecSQL(QStringLiteral("UPDATE Consumables SET Cost = %1 WHERE ConID = 300").arg(price));
        BackDate::TRunState run;
        run.Kind = BackDate::bkChemicals;
        run.From = June1;
        run.To = June30;
        QElapsedTimer timer;
        timer.start();
        count = BackDate::Run(run, {{Chem}});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["records"] = count;
    state.counters["ms_per_record"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // This tests the last iteration's count: fewer than 1,000 would make the timing one of a
    // smaller job.
    if (count != Records)
        state.SkipWithError("not every record was selected");
}

void BM_SummariesOfTheSameRecords(benchmark::State &state)
{
    MakeClient();
    dbRecs::TRecsIDSet kinds;
    kinds.set(3);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TDatabase *db = dbUtil::MainDatabaseObject();
        // The timer is already running here and is read after the commit, so the cost of the
        // transaction itself is counted.
        db->StartTransaction();
        for (int i = 0; i < Records; ++i) {
            const TCrop &crop = Crops.at(i % Crops.size());
            PadWizGlobals::UpdateCostsAndDiaryForRecord(3, crop.PdkID, QStringLiteral("2024"), true, kinds, 10,
                                                        crop.CropCode, June1 + i % 30);
        }
        db->Commit();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// The fixed count stops the library from choosing its own number of iterations for so long a run.
BENCHMARK(BM_BackDateOneChemicalOverAThousandRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SummariesOfTheSameRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
