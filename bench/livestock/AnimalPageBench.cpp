// The wizard's animal selection page in the movement mode on a client made from the schema: 10 mobs of 1,000
// identified animals, each moved to two paddocks (20 rows). Measured: entering the page (the grid, and each row's
// two lists filled from the 10,000 candidates) against reading the 10,000 animals' rows in one query (target at most
// 3x); including the 1,000 animals of one row against reading those 1,000 rows in one query (target at most 3x).
// Run: QT_QPA_PLATFORM=offscreen lsanimals_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

namespace {

using namespace LSAnimalContext;

// Mobs are numbered 500 to 509 and their paddocks 100 to 109. Animal a goes to mob 500 + (a - 1) /
// 1000, so animal 1000 is the last of mob 500 and animal 1001 the first of mob 501. The table rows
// and the wizard's list both use this formula and must stay in step.
constexpr int kMobs = 10, kPerMob = 1000, kFirstMob = 500, kFirstPdk = 100;

void MakeClient()
{
    // The lambda initialises a static, so the client is built once per process, by whichever
    // benchmark calls first, and shared by the rest. Each benchmark calls this before its loop,
    // which keeps the building out of the timings.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            for (int a = 1; a <= kMobs * kPerMob; ++a)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, "
                                                    "ElectronicID, Sex, MobID, PdkID, Status) VALUES (1, :A, :V, :E, "
                                                    "'F', :M, :P, 0)"),
                                     {{QStringLiteral("A"), a},
                                      {QStringLiteral("V"), QStringLiteral("TAG%1").arg(a, 5, 10, QLatin1Char('0'))},
                                      {QStringLiteral("E"), QStringLiteral("982%1").arg(a, 12, 10, QLatin1Char('0'))},
                                      {QStringLiteral("M"), kFirstMob + (a - 1) / kPerMob},
                                      {QStringLiteral("P"), kFirstPdk + (a - 1) / kPerMob}});
        });
        // The context as the movements page leaves it: the candidates, a row per mob and destination.
        AnimalJobContext().reset();
        AnimalJobContext().SelectAnimalMode = samMobMove;
        TStringList &animals = LSJobAnimals::WizardAnimals();
        // The list takes over each animal released into it below and frees it.
        animals.SetOwnsObjects(true);
        for (int a = 1; a <= kMobs * kPerMob; ++a) {
            auto animal = std::make_unique<TAnimalObj>();
            animal->AnimalID = a;
            animal->VisualID = QStringLiteral("TAG%1").arg(a, 5, 10, QLatin1Char('0'));
            animal->SetSexText(QStringLiteral("F"));
            animal->MobID = kFirstMob + (a - 1) / kPerMob;
            animal->PdkID = kFirstPdk + (a - 1) / kPerMob;
            // 0 matches neither destination used below, 900 or 901, so no animal starts out
            // assigned to a row.
            AnimalDestPdkID(*animal) = 0;
            // The key is taken in its own statement because the order in which arguments are
            // evaluated is not fixed: release() could empty the pointer before the text was read
            // from it.
            const QString key = animal->GetAnimalIDText();
            animals.AddObject(key, animal.release());
        }
        for (int m = 0; m < kMobs; ++m) {
            AnimalJobContext().MoveUnidentifiedCounts.insert(MoveUnidentifiedKey(kFirstMob + m, kFirstPdk + m), 0);
            // Both rows of a mob share its source paddock and differ in destination, each for 500
            // of the 1,000 animals.
            for (int d = 0; d < 2; ++d)
                LSJobAnimals::AddToMobPdkList(QStringLiteral("F-MOB%1").arg(m), QStringLiteral("P%1").arg(m), QString(),
                                              QString(), kFirstMob + m, kFirstPdk + m, 900 + d, nullptr, kPerMob / 2,
                                              0, 0, kPerMob / 2, 0, 0);
        }
        return true;
    }();
}

// Calls the panel's handlers directly, entry before activation, since no wizard drives the page
// here.
void Enter(TfmSelectAnimal &Page)
{
    Page.ovWizardPanel1->OnEntry(&Page);
    Page.ovWizardPanel1->OnActivate(&Page);
}

// Reads every column the page shows of the animals of the statement.
int ReadAnimals(const QString &Where)
{
    // Where is joined straight onto the table name, so a condition must begin with a space.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT AnimalID, VisualID, ElectronicID, OtherID, NickName, Tattoo, Sex, MobID, PdkID FROM "
                       "SA_AllAnimals") +
        Where);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Field indexes follow the SELECT list from 0: 1 is VisualID, 7 is MobID. DoNotOptimize
        // keeps the compiler from dropping the converted values.
        benchmark::DoNotOptimize(q->Field(1)->AsString());
        benchmark::DoNotOptimize(q->Field(7)->AsInteger());
        ++n;
    }
    return n;
}

void BM_EnterPage(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        // The page is built and destroyed inside the loop, so both are part of the time.
        TfmSelectAnimal page;
        Enter(page);
        benchmark::DoNotOptimize(page.lbxLeft->count());
    }
}

void BM_ReadCandidates(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        if (ReadAnimals(QString()) != kMobs * kPerMob)
            State.SkipWithError("not every animal read");
}

// One page, entered before the loop, serves all iterations. Only btnIncAllClick is meant to be
// timed; selecting the row, filling its lists and excluding the animals again happen with the
// clock stopped.
void BM_IncludeRow(benchmark::State &State)
{
    MakeClient();
    TfmSelectAnimal page;
    Enter(page);
    for (auto _ : State) {
        State.PauseTiming();
        page.GetGrid()->SetRow(1);
        page.FillAnimalLists();
        page.UpdateDetails();
        // Fewer animals on the left would make the include cheaper than the 1,000-row read it is
        // compared with.
        if (page.lbxLeft->count() != kPerMob)
            State.SkipWithError("the row does not offer its mob's animals");
        State.ResumeTiming();
        page.btnIncAllClick();
        State.PauseTiming();
        // Puts the animals back for the next iteration, which needs the full list on the left and
        // a running clock to pause.
        page.btnExAllClick();
        State.ResumeTiming();
    }
}

void BM_ReadRowAnimals(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State)
        if (ReadAnimals(QStringLiteral(" WHERE MobID = %1").arg(kFirstMob)) != kPerMob)
            State.SkipWithError("not every animal read");
}

BENCHMARK(BM_EnterPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadCandidates)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IncludeRow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadRowAnimals)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // The benchmarks create widgets, which need a QApplication to exist first.
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // The strings repeat the names of the functions registered above, so renaming one means
    // changing it here too.
    reporter.Print("animal page entered, 20 rows over 10,000 animals / reading them", "BM_EnterPage",
                   "BM_ReadCandidates", "3.0");
    reporter.Print("1,000 animals included / reading their rows", "BM_IncludeRow", "BM_ReadRowAnimals", "3.0");
    benchmark::Shutdown();
    return 0;
}
