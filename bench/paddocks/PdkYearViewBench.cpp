// The paddock/season view on a client whose paddock-seasons hold about 200 records of each of the twelve cropping
// record tables (2,400 jobs per paddock and season): one refresh of a paddock-season, which loads the record
// datasets, stacks the panels and fills the recommendations grid, without painting.
// Run: pdkyear_view_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/db/AreaUnit.h"
#include "vek/shell/FarmFilter.h"
#include "vek/base/widgets/ActiveForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

namespace {

namespace CF = CroppingFixture;

constexpr int JobsPerPaddockSeason = 2400;

QMainWindow *Main = nullptr;

TPdkYearForm *View()
{
    if (Main)
        return PdkYearView::PdkYearForm();
    MakeBenchProgram({0, 0, JobsPerPaddockSeason});
    Units::UseMetricUnits = true;
    Units::RefreshUnitsList();
    dbRecs::CreateGlobalAreaUnitObject();
    ListRefresh::MarkAllListsChanged();
    FarmFilter::RefreshFarmFilter();
    Main = new QMainWindow;
    Main->resize(1280, 900);
    Main->show();
    Global::SetMainForm(Main);
    PdkYearView::ShowPdkYearView(true, CF::FarmNorth, CF::PdkTop, false, CF::SeasonNew);
    QApplication::processEvents();
    return PdkYearView::PdkYearForm();
}

void BM_PdkYearViewRefreshPaddockSeason(benchmark::State &state)
{
    TPdkYearForm *view = View();
    if (!view || view->PdkID != CF::PdkTop) {
        state.SkipWithError("the view did not open on the paddock");
        return;
    }
    // The first refresh reads the tables' pages and prepares the statements once per session.
    view->moPdkYearListClick();
    for (auto _ : state)
        view->moPdkYearListClick();
    int records = 0;
    for (TovQuery *dataset : view->RecDatasets)
        if (dataset && dataset->Active())
            records += dataset->RecordCount();
    state.counters["records"] = records;
    state.counters["panels"] = static_cast<double>(view->InfoPanels.size());
}

BENCHMARK(BM_PdkYearViewRefreshPaddockSeason)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        PdkYearView::FreePdkYearView();
        Global::SetMainForm(nullptr);
        delete Main;
        dbRecs::FreeGlobalAreaUnitObject();
    });
}
