// The assign screen's grid ("Assign Tagged Animals To Mobs") for 200 stocked mobs, each holding tagged animals, on
// the animal client. Measured: rebuilding the grid against running its counting queries alone (the stocked
// paddocks of the chosen mobs and one identified count per mob and paddock; target at most 2x).
// Run: QT_QPA_PLATFORM=offscreen traits_assign_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/Whereabouts.h"
#include "platform/db/DBTables.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/BulkTables.h"
#include "vek/animals/forms/AssignIdentityForm.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kMobs = 200;

QStringList &MobIDs()
{
    static QStringList ids;
    return ids;
}

void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        LivestockFixture::TSize size;
        size.ExtraMobs = kMobs - 5;
        LivestockFixture::Build(size);
        // Ten tagged animals on each mob and paddock.
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT MobID, PdkID FROM ls_stockedPaddocks WHERE [Current] <> 0 ORDER BY MobID"), {});
        int id = 1;
        for (q->First(); !q->Eof(); q->Next()) {
            const int mob = q->Field(0)->AsInteger(), pdk = q->Field(1)->AsInteger();
            if (!MobIDs().contains(QString::number(mob)))
                MobIDs() << QString::number(mob);
            for (int i = 0; i < 10; ++i, ++id) {
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, "
                                                    "Status, MobID, PdkID) VALUES (:C, :A, :V, 'F', 0, :M, :P)"),
                                     {{QStringLiteral("C"), LivestockFixture::ClientID},
                                      {QStringLiteral("A"), id},
                                      {QStringLiteral("V"), QStringLiteral("B%1").arg(id)},
                                      {QStringLiteral("M"), mob},
                                      {QStringLiteral("P"), pdk}});
                Whereabouts::InsertSAStkdPdk(id, -1, 1, -1, LivestockFixture::StartDate() + 1, -99, -99, mob, pdk,
                                             LivestockFixture::ClientID);
            }
        }
        db->Commit();
        return true;
    }();
}

void BM_AssignGrid(benchmark::State &State)
{
    MakeClient();
    TfmAssignIdentity form;
    form.MobIDs = MobIDs();
    for (auto _ : State) {
        form.FillGrid(false);
        benchmark::DoNotOptimize(form.grd);
    }
    State.counters["mob rows"] = double(form.grd->RowCount() - 1);
}

void BM_CountingQueries(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        int total = 0;
        const std::unique_ptr<TovQuery> max =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT Max(TheDate) FROM SA_StkdPdks"), {});
        const TDateTime asOf = max->Field(0)->AsFloat();
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Farm, MobID, MobCode, PdkID, Pdk, [Group], Tally FROM ls_stockedPaddocks WHERE "
                           "([Current] <> 0) AND (MobID IN (%1)) ORDER BY Farm, Pdk, MobCode")
                .arg(MobIDs().join(QLatin1Char(','))));
        for (q->First(); !q->Eof(); q->Next())
            total += MobPdkAnimals::CountAnimalsInMobPdk(q->Field(1)->AsInteger(), q->Field(3)->AsInteger(), 99999999,
                                                         asOf, false, false, -99, -99);
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_AssignGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountingQueries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("assign screen grid of 200 mobs / its counting queries alone", "BM_AssignGrid",
                   "BM_CountingQueries", "2.0");
    benchmark::Shutdown();
    return 0;
}
