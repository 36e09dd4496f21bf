// The sowing page on the scaled cropping client: leaving the page (the existing-crop test, every area's season
// already holding crops and answered "another main crop") and Finish of a 30-area sowing job with two varieties and
// two seed dressings (target under 1 s, without painting). Each iteration drives the whole wizard as a user does;
// only the Finish click, which runs the test and the save, is timed.
// Run: sowing_bench

#include "bench/QtBenchMain.h"
#include "bench/entry/WizardBenchSteps.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/panels/CropPanel.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/farmmap/MapLinks.h"

#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

using ovWizard::WizardForm;

constexpr int Areas = 30;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({45, 2, 50});
    MakeBenchMapStore();
    ExecValues(QStringLiteral(
        "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (2, 'kg', 'Kilograms', 'M', 1, "
        "True), (3, 't', 'Tonnes', 'M', 1000, True), (6, 'L', 'Litres', 'L', 1, True), (10, 'm2', 'Square Metres', "
        "'A', 1, True), (11, 'ha', 'Hectares', 'A', 10000, True)"));
    Units::RefreshUnitsList();
    dbRecs::CreateGlobalAreaUnitObject();
    ExecValues(QStringLiteral(
        "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
        "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (15, 'Seeding and Planting', 0, -1, -1, "
        "-1, 0, 0)"));
    ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                              "(1144, 15, 0, 'Sowing')"));
    ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                              "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1144, 1, 0, 0, 0, -1, -1), "
                              "(1, 1144, 2, 15, -1, 0, -1, -1)"));
    dbUtil::ExecSQL(QStringLiteral("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 11"));
    dbUtil::ExecSQL(QStringLiteral("UPDATE CropVarieties SET IsCurrent = True, SeedCost = 500, SeedCostUnit = 3"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, IsCurrent, SeedCost, "
                              "SeedCostUnit) VALUES (52, 5, 'Scepter', True, 400, 3)"));
    ExecValues(QStringLiteral(
        "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, CurrentlyInUse, Cost, ApplUnits, "
        "PurchUnits) VALUES (1, 401, 'Vibrance', 2, 'S', -1, 10, 6, 6), (1, 402, 'Raxil', 2, 'S', -1, 4, 6, 6)"));
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SoilMoisture"), true);
    ListRefresh::MarkAllListsChanged();
    // The program's wiring of the wizard and the map links the records reach.
    DbWidgets::Register();
    MapLinks::Register();
    EntryPanels::RegisterEntryPanels();
    PadWizardPages::RegisterAreaPage();
    Registry::Entry<AreaPanel::TAskTextHook>() = [](const QString &, const QString &, QString &) { return true; };
    KeyForms::SetModalRunner([](QDialog *Form) {
        if (auto *clash = qobject_cast<TCropClashForm *>(Form)) {
            clash->RadioButton1->setChecked(true);
            clash->OKClick();
        }
        return Form->result();
    });
}

// One wizard run; the time the Finish click took, or a negative value when a step found the wizard not as expected.
double RunOnce()
{
    double finishMs = -1;
    bool ok = true;
    std::deque<std::function<void()>> steps{
        [&] {
            BenchChooseOperation("Sowing");
            WizardForm->Next->click();
        },
        [&] {
            auto *page = BenchWizardPage<TAreaPanelForm>();
            if (!page) {
                ok = false;
                return;
            }
            for (int i = 0; i < Areas; ++i) {
                TAreaInfo area;
                area.LoadForPaddock(1000 + i);
                area.Year = QStringLiteral("2024");
                area.WorkedArea = 40;
                page->AddSelection(&area);
            }
            WizardForm->Next->click();
        },
        [&] {
            auto *page = BenchWizardPage<TCropPanelForm>();
            if (!page) {
                ok = false;
                return;
            }
            TovQuery *rows = page->NewRecs.get();
            for (const auto &[variety, rate] : {std::pair{51, 100.0}, std::pair{52, 50.0}}) {
                rows->Append();
                rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(variety);
                rows->FieldByName(QStringLiteral("SowRate"))->SetAsFloat(rate);
                rows->Post();
            }
            // The main crop's two dressings, as the picker leaves them.
            rows->First();
            const int key = rows->FieldByName(QStringLiteral("SeedDressingsKey"))->AsInteger();
            ExecValues(QStringLiteral("INSERT INTO CropRecsSeedDressings (ClientID, JobNo, ConId, Rate, Cost, TotCst, "
                                      "ChemType, ApplUnits, PurchUnits, Applied) VALUES (1, %1, 401, 2, 10, 2400, "
                                      "'S', 6, 6, 0), (1, %1, 402, 1, 4, 480, 'S', 6, 6, 0)")
                           .arg(key),
                       QStringLiteral("VekWorkLocal"));
            page->edtEstRate->setText(QStringLiteral("150"));
            finishMs = TimeBenchFinish();
        },
    };
    return RunBenchWizard(std::move(steps), ok) ? finishMs : -1;
}

void BM_SowingTestAndFinish30Areas(benchmark::State &state)
{
    MakeClient();
    static const char *const failed = "the wizard did not save the sowing";
    if (!TimeBenchWizardRuns(state, RunOnce, failed))
        return;
    state.counters["sowings"] =
        dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE TheDate = 45453"));
}

// Each run adds a crop to every paddock's season: 5 runs stay well inside the 42 codes.
BENCHMARK(BM_SowingTestAndFinish30Areas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { TMapManager::Instance()->Clear(); });
}
