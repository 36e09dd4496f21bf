// The animal register window on a client of 50,000 animals (ANIMALS_BENCH sets another number); the first 500
// extra animals carry three weighings each. Each window operation against the bare statements it runs, timed in
// the same run:
// - "All Animals Assigned or Off Farm" shown (work table rebuilt, query opened, grid filled) against the
//   SELECT ... INTO of the same rows and a bare read of them (target at most 2x);
// - a quick filter narrowing to about 1,000 animals, likewise (at most 2x);
// - a sort re-show (Nickname) against the SELECT ... INTO and a bare read in that order (at most 2x);
// - moving to the next animal with the Weights page active against that page's own query (at most 3x), over the
//   weighed animals;
// - the animal search of five kept criteria (about 500 animals) without its dialog, its statement read, against reading that statement
//   bare (at most 1.5x).
// Run: QT_QPA_PLATFORM=offscreen register_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace {

constexpr int kWeighed = 500;
const QString kQuickFilter = QStringLiteral("(VisualID LIKE 'AF01*')");

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

TfmIARMain *Window()
{
    static TfmIARMain *window = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
        for (int location : {2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        AnimalFixture::Build(Animals() - AnimalFixture::BaseAnimals);
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            for (int i = 0; i < kWeighed; ++i)
                for (int w = 0; w < 3; ++w)
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, "
                                                        "WeightID, Weight) VALUES (:C, :A, :D, 2002, :W)"),
                                         {{QStringLiteral("C"), LivestockFixture::ClientID},
                                          {QStringLiteral("A"), 1001 + i},
                                          {QStringLiteral("D"), LivestockFixture::StartDate() + 30 * w},
                                          {QStringLiteral("W"), 40.5 + w}});
        });
        auto *w = IARMainForm::Window();
        w->ParentPanel->resize(1000, 700);
        return w;
    }();
    return window;
}

// The grid filled: every row of the model asked for its first cell, as painting the rows would.
int FillGrid(TfmIARMain *W)
{
    QAbstractItemModel *m = W->grdAnimals->model();
    int n = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        n += m->data(m->index(r, 0)).isValid() ? 1 : 0;
    return n;
}

// The statements alone: the work table made from the view, then read whole in the given order.
int Bare(const QString &Condition, const QString &Order)
{
    AnimalRegister::TShowFilter filter;
    AnimalRegister::ShowItemFilter(AnimalRegister::stAssignedOrOffFarm, filter);
    AnimalRegister::BuildWorkTable(AnimalRegister::JoinConditions({filter.Condition, Condition}), filter.Join);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM ") + AnimalRegister::IARMainTableName() + QLatin1Char(' ') + Order,
        dbUtil::ooReRaise);
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next())
        ++rows;
    return rows;
}

void Show(TfmIARMain *W)
{
    W->ShowAnimals(W->ShowItem(AnimalRegister::stAssignedOrOffFarm), true);
    benchmark::DoNotOptimize(FillGrid(W));
}

void BM_ShowAll(benchmark::State &State)
{
    TfmIARMain *w = Window();
    w->edQuickFilter->clear();
    w->ShowAnimals(w->ShowItem(AnimalRegister::stAssignedOrOffFarm), false);
    for (auto _ : State)
        Show(w);
    State.counters["animals"] = w->GetShownAnimalCount();
}

void BM_ShowAllBare(benchmark::State &State)
{
    Window();
    for (auto _ : State)
        benchmark::DoNotOptimize(Bare(QString(), QStringLiteral("ORDER BY [VisualID]")));
}

void BM_QuickFilter(benchmark::State &State)
{
    TfmIARMain *w = Window();
    w->ShowAnimals(w->ShowItem(AnimalRegister::stAssignedOrOffFarm), false);
    w->edQuickFilter->setText(QStringLiteral("AF01"));
    for (auto _ : State) {
        w->ApplyQuickFilter();
        benchmark::DoNotOptimize(FillGrid(w));
    }
    State.counters["animals"] = w->GetShownAnimalCount();
    w->edQuickFilter->clear();
    w->ShowAnimals(w->ShowItem(AnimalRegister::stAssignedOrOffFarm), false);
}

void BM_QuickFilterBare(benchmark::State &State)
{
    Window();
    for (auto _ : State)
        benchmark::DoNotOptimize(Bare(kQuickFilter, QStringLiteral("ORDER BY [VisualID]")));
}

void BM_SortReShow(benchmark::State &State)
{
    TfmIARMain *w = Window();
    w->ShowAnimals(w->ShowItem(AnimalRegister::stAssignedOrOffFarm), false);
    for (auto _ : State) {
        w->SortByField(QStringLiteral("NickName"), 1);
        benchmark::DoNotOptimize(FillGrid(w));
    }
    w->SortByField(QStringLiteral("NickName"), 3);
}

void BM_SortReShowBare(benchmark::State &State)
{
    Window();
    for (auto _ : State)
        benchmark::DoNotOptimize(Bare(QString(), QStringLiteral("ORDER BY [NickName], [VisualID]")));
}

// The weighed animals in turn, from the first.
void BM_NextWithWeights(benchmark::State &State)
{
    TfmIARMain *w = Window();
    w->ShowAnimals(w->ShowItem(AnimalRegister::stAssignedOrOffFarm), false);
    w->Pages->SetActivePage(TIARDetailPages::pgWeights);
    w->Query()->Locate(QStringLiteral("AnimalID"), 1001);
    int moved = 0;
    for (auto _ : State) {
        if (w->Query()->FieldByName(QStringLiteral("AnimalID"))->AsInteger() >= 1001 + kWeighed - 1)
            w->Query()->Locate(QStringLiteral("AnimalID"), 1001);
        w->Query()->Next();
        ++moved;
    }
    benchmark::DoNotOptimize(moved);
    State.counters["weights"] = w->Pages->Weights().Count();
    w->Pages->SetActivePage(TIARDetailPages::pgOtherDetails);
}

void BM_WeightsQuery(benchmark::State &State)
{
    Window();
    TKeyedList<TWeightObj> list;
    int i = 0;
    for (auto _ : State) {
        TraitObjects::LoadAnimalWeights(1001 + i++ % kWeighed, list);
        benchmark::DoNotOptimize(list.Count());
    }
}

// Five criteria kept for the search: females, current, of any age, a Visual ID prefix and a birth date range.
QString KeepFiveCriteria()
{
    static const QString sql = [] {
        Window();
        TfmSearchAnimal form;
        form.PrepareFilter();
        for (int tag : {3, 4, 7, 8, 11})
            form.FilterTick(tag)->click();
        form.cbxBirthDateAnimalFrom->setDate(QDate(2020, 1, 1));
        form.cbxBirthDateAnimalTo->setDate(QDate(2030, 1, 1));
        form.cbxStatusAnimal->setCurrentText(QStringLiteral("Current"));
        form.cbxSexAnimal->setCurrentText(QStringLiteral("Female"));
        form.edtVisualIDAnimal->setText(QStringLiteral("AF01"));
        form.edtAgeToAnimal->setValue(99);
        form.SaveFilterCriteria();
        QString statement, description, out, in;
        SearchAnimalForm::SearchForAnimal(statement, description, true, out, in);
        return statement;
    }();
    return sql;
}

int ReadAll(const QString &Sql)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(Sql, dbUtil::ooReRaise);
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next())
        ++rows;
    return rows;
}

void BM_FilterSearch(benchmark::State &State)
{
    KeepFiveCriteria();
    int rows = 0;
    for (auto _ : State) {
        QString sql, description, out, in;
        SearchAnimalForm::SearchForAnimal(sql, description, true, out, in);
        rows = ReadAll(sql);
        benchmark::DoNotOptimize(rows);
    }
    State.counters["animals"] = rows;
}

void BM_FilterSearchBare(benchmark::State &State)
{
    const QString sql = KeepFiveCriteria();
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadAll(sql));
}

BENCHMARK(BM_ShowAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowAllBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuickFilter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QuickFilterBare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortReShow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortReShowBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NextWithWeights)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_WeightsQuery)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FilterSearch)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FilterSearchBare)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("show all assigned or off farm / SELECT INTO and read", "BM_ShowAll", "BM_ShowAllBare", "2.0");
    reporter.Print("quick filter / SELECT INTO and read", "BM_QuickFilter", "BM_QuickFilterBare", "2.0");
    reporter.Print("sort re-show / SELECT INTO and ordered read", "BM_SortReShow", "BM_SortReShowBare", "2.0");
    reporter.Print("next animal on the weights page / the page's query", "BM_NextWithWeights", "BM_WeightsQuery",
                   "3.0");
    reporter.Print("animal search of five criteria / its statement read", "BM_FilterSearch", "BM_FilterSearchBare",
                   "1.5");
    delete IARMainForm::Instance();
    benchmark::Shutdown();
    return 0;
}
