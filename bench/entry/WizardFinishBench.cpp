// The activity wizard on the scaled cropping client (about 10,000 jobs): Finish of a one-area sundries job, which
// saves the job's rows, its summaries and its diary row (target under 100 ms, without painting). Each iteration
// drives the whole wizard as a user does; only the Finish click is timed.
// Run: wizard_finish_bench

#include "bench/QtBenchMain.h"
#include "bench/entry/WizardBenchSteps.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/db/ListRefresh.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/farmmap/MapLinks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace {

namespace CF = CroppingFixture;
using ovWizard::WizardForm;

constexpr int SundriesOperation = 1139, ItemGloves = 201;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({45, 2, 50});
    MakeBenchMapStore();
    ExecValues(QStringLiteral(
        "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
        "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (16, 'Sundries', 0, -1, -1, -1, 0, 0)"));
    ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                              "(1139, 16, 0, 'Sundries')"));
    ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                              "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1139, 1, 0, 0, 0, -1, -1), "
                              "(1, 1139, 2, 16, -1, 0, -1, -1)"));
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, CurrentlyInUse) VALUES "
                              "(1, 201, 'Gloves', 4, -1)"));
    ListRefresh::MarkAllListsChanged();
    // The program's wiring of the wizard and the map links the records reach.
    DbWidgets::Register();
    MapLinks::Register();
    EntryPanels::RegisterEntryPanels();
    PadWizardPages::RegisterAreaPage();
    // "Area used?" keeps the area offered.
    Registry::Entry<AreaPanel::TAskTextHook>() = [](const QString &, const QString &, QString &) { return true; };
}

// One wizard run: the sundries operation as an actual, the wheat of the top paddock, one item, Finish. Returns the
// time the Finish click took, or a negative value when a step found the wizard not as expected.
double RunOnce()
{
    double finishMs = -1;
    bool ok = true;
    std::deque<std::function<void()>> steps{
        [&] {
            BenchChooseOperation("Sundr");
            WizardForm->Next->click();
        },
        [&] {
            auto *page = BenchWizardPage<TAreaPanelForm>();
            TAreaInfo *found = nullptr;
            if (page)
                for (int i = 1; i <= page->moCroppedAreas->ItemCount() && !found; ++i)
                    if (TAreaInfo *item = ListFillAreaRows::AreaOf(page->moCroppedAreas->Items(i)->Data);
                        item && item->PdkID == CF::PdkTop && item->CropCode == QLatin1String("A"))
                        found = item;
            if (!found) {
                ok = false;
                return;
            }
            page->AddSelection(found);
            WizardForm->Next->click();
        },
        [&] {
            auto *page = BenchWizardPage<TSundPanelForm>();
            if (!page) {
                ok = false;
                return;
            }
            TovQuery *rows = page->NewRecs.get();
            rows->Append();
            rows->FieldByName(QStringLiteral("ConId"))->SetAsInteger(ItemGloves);
            rows->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(10);
            rows->FieldByName(QStringLiteral("Cost"))->SetAsFloat(4.5);
            rows->Post();
            finishMs = TimeBenchFinish();
        },
    };
    return RunBenchWizard(std::move(steps), ok) ? finishMs : -1;
}

void BM_WizardFinishOneAreaJob(benchmark::State &state)
{
    MakeClient();
    static const char *const failed = "the wizard did not save the job";
    if (!TimeBenchWizardRuns(state, RunOnce, failed))
        return;
    state.counters["jobs"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE ConID = 201"));
}

BENCHMARK(BM_WizardFinishOneAreaJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { TMapManager::Instance()->Clear(); });
}
