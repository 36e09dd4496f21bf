// The paddock activities diary on the scaled cropping client of 20,000 jobs (100 paddocks over four seasons):
// the diary opening at a day (the form made, its settings read, the seasons, the year's date tree and the day's
// records loaded; target under 1 s), a year's month and day tree from the diary table, and one day's records into
// the two grids (targets under 100 ms each, without painting).
// Run: diary_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/ListRefresh.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/PADiary.h"
#include "vek/records/forms/PadView.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/RecordsWiring.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

namespace {

namespace CF = CroppingFixture;

TPadViewForm *form = nullptr;

TPadViewForm *DiaryForm()
{
    if (form)
        return form;
    MakeScaledClient({97, 2, 50});
    ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
    for (int location : {2, 4})
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
    ListRefresh::MarkAllListsChanged();
    PadGlobals::ValidatePAD(CF::ClientID, 0, 0);
    // The farm filter the diary reads, wired as the program does.
    RecordsWiring::Register();
    FarmFilter::RefreshFarmFilter();
    form = new TPadViewForm;
    form->resize(1100, 600);
    form->ReadSettings();
    form->ApplyShowOptions();
    form->YearList->addItem(QStringLiteral("2024"));
    form->YearList->setCurrentIndex(0);
    return form;
}

// A day with one record on every paddock (100).
const TDateTime BusyDay = SysUtils::EncodeDate(2024, 1, 1);

void BM_DiaryYearDateTree(benchmark::State &state)
{
    TPadViewForm *form = DiaryForm();
    for (auto _ : state)
        form->FillDateList();
    state.counters["nodes"] = form->DateList->ItemCount();
}

void BM_DiaryDayIntoGrids(benchmark::State &state)
{
    TPadViewForm *form = DiaryForm();
    form->FillDateList();
    form->SelectDate(BusyDay);
    for (auto _ : state)
        form->FillGrids();
    int rows = 0;
    for (int r = 1; r < form->RecList->RowCount(); ++r)
        rows += PadGlobals::DiaryRowInfo(form->RecList, r) != nullptr;
    state.counters["records"] = rows;
}

void BM_DiaryOpens(benchmark::State &state)
{
    DiaryForm();
    for (auto _ : state) {
        TPadViewForm opened;
        opened.resize(1100, 600);
        opened.ReadSettings();
        opened.ApplyShowOptions();
        opened.LoadAtDate(BusyDay);
        benchmark::DoNotOptimize(opened.DateList->ItemCount());
    }
}

BENCHMARK(BM_DiaryOpens)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DiaryYearDateTree)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DiaryDayIntoGrids)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { delete form; });
}
