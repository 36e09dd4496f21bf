// The activity wizard on the scaled cropping client: Finish of a 50-area job with fertiliser, machinery (a tractor
// with two workers' labour rows) and manual task pages, which saves every page's rows per area, the labour rows
// under new keys, the summaries and the diary row (target under 1 s, without painting). Each iteration drives the
// whole wizard as a user does; only the Finish click is timed.
// Run: work_job_finish_bench

#include "bench/QtBenchMain.h"
#include "bench/entry/WizardBenchSteps.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapManager.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/db/Formulae.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/FertPanel.h"
#include "vek/entry/panels/WorkPanel.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/farmmap/MapLinks.h"

#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QRadioButton>

#include <deque>
#include <functional>
#include <string>

namespace {

using ovWizard::WizardForm;

// Measures a single click: each run opens the wizard, feeds it five steps and keeps only the time
// of the click that saves the job. MakeClient has to come first, because the steps look for the
// operation, consumable, methods and workers it inserts. Trouble travels two ways: the run's local
// ok flag stops the steps, and the shared Failed text becomes the benchmark's error message. Saved
// jobs are not removed between runs, so the tables grow as the benchmark goes on and the closing
// counters cover every run.
constexpr int Areas = 50;
// The step that found the wizard not as expected.
const char *Failed = "the wizard did not save the job";

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    // Set before the work starts, so that a further call, for instance under benchmark
    // repetitions, returns at once instead of inserting the same IDs a second time.
    made = true;
    MakeBenchProgram({45, 2, 50});
    MakeBenchMapStore();
    // Each string is a complete VALUES list. The Urea row below refers to these units by ID: 2
    // (kg) as ApplUnits and 3 (t) as PurchUnits.
    for (const char *row : {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False"})
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                       "VALUES (%1)")
                            .arg(QLatin1String(row)));
    // Has to follow the inserts, so that the refreshed list includes both units.
    Units::RefreshUnitsList();
    ExecValues(QStringLiteral(
        "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
        "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (7, 'Fertiliser Applications', 0, -1, -1, "
        "-1, 0, 0), (12, 'Machinery', 0, -1, -1, -1, 0, 0), (9, 'Manual Tasks', 0, -1, -1, -1, 0, 0)"));
    ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                              "(1145, 7, 0, 'Fertiliser Applications')"));
    // ProcessOrder 1 to 4 gives activities 0, 7, 12 and 9: areas, fertiliser, machinery, manual
    // tasks. The steps in RunOnce expect the pages in this same order, so a change here needs the
    // matching change there.
    ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                              "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1145, 1, 0, 0, 0, -1, -1), "
                              "(1, 1145, 2, 7, -1, 0, -1, -1), (1, 1145, 3, 12, -1, 0, -1, -1), "
                              "(1, 1145, 4, 9, -1, 0, -1, -1)"));
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, CurrentlyInUse, "
                              "ApplUnits, PurchUnits, Cost, DefaultRate) VALUES (1, 401, 'Urea', 1, 1, -1, 2, 3, 500, "
                              "100)"));
    // The Manual column separates the two methods: 61 is entered on the machinery page and 62 on
    // the manual task page. RunOnce and the closing counters use the same IDs.
    ExecValues(QStringLiteral(
        "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
        "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES "
        "(1, 61, 'Tractor', 0, 0, -1, 'T', 60, 'O', 5, 'A', 3, 'A', 0, 10), "
        "(1, 62, 'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'T', 30, 'A', 5, 0)"));
    // The hourly rates 20 and 25 agree with the labour costs that EnterMethod writes for these two
    // workers.
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) VALUES "
                              "(31, 'Ann', -1, -1, 1, 20), (32, 'Bob', -1, -1, 1, 25)"));
    // Comes after all the inserts, so that lists read from now on include the new rows.
    ListRefresh::MarkAllListsChanged();
    // The program's wiring of the wizard and the map links the records reach.
    DbWidgets::Register();
    MapLinks::Register();
    EntryPanels::RegisterEntryPanels();
    PadWizardPages::RegisterAreaPage();
    // Answers true at once and leaves the third argument as it came, so that no step is held up
    // waiting for a user.
    Registry::Entry<AreaPanel::TAskTextHook>() = [](const QString &, const QString &, QString &) { return true; };
}

// One row of the method on the page, with two workers' labour rows when asked; the last page's Finish is timed into
// FinishMs.
template <class T>
std::function<void()> EnterMethod(bool &Ok, int MethodID, double Hours, bool Labour, double *FinishMs = nullptr)
{
    // Ok is held by reference and FinishMs as a pointer, both to locals of RunOnce. That holds
    // because RunBenchWizard finishes the modal loop before RunOnce returns; the step must not be
    // kept beyond that. The other arguments are copied.
    return [&Ok, MethodID, Hours, Labour, FinishMs] {
        auto *page = BenchWizardPage<T>();
        if (!page) {
            // Only the text and the flag are set here. The next turn in RunBenchWizard sees the
            // cleared flag and cancels the wizard.
            Failed = "a work page was not shown";
            Ok = false;
            return;
        }
        TovQuery *rows = page->NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("MethodId"))->SetAsInteger(MethodID);
        // Zero means that the field is left as Append made it, which is how the machinery step
        // calls this; the manual step enters 4 hours.
        if (Hours > 0)
            rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(Hours);
        // The labour rows refer to the work row through this key, so a row without a positive key
        // is given a new one before it is posted.
        if (Labour && rows->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger() <= 0)
            rows->FieldByName(QStringLiteral("WorkRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
        const int key = rows->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger();
        rows->Post();
        // The two rows cost what the workers' rates give for 4 hours: 4 x 20 = 80 for worker 31
        // and 4 x 25 = 100 for worker 32. They go into the current work database under the key
        // read above, and must be there before the wizard moves on.
        if (Labour)
            ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, HoursWorked, "
                                      "TotalCost) VALUES (1, %1, 31, 4, 80), (1, %1, 32, 4, 100)")
                           .arg(key),
                       dbUtil::CurrentWorkAlias);
        // Without a place for the time this is a middle page, so the step moves on; with one it is
        // the last page and the step finishes the wizard.
        if (!FinishMs) {
            WizardForm->Next->click();
            return;
        }
        *FinishMs = TimeBenchFinish();
    };
}

// One wizard run; the time the Finish click took, or a negative value when a step found the wizard not as expected.
double RunOnce()
{
    // Stays negative until the last step has timed Finish, so a run that ends early cannot pass
    // for a measured one.
    double finishMs = -1;
    bool ok = true;
    std::deque<std::function<void()>> steps{
        [&] {
            // The true ticks every offered activity, since the steps below expect the machinery
            // and manual pages as well as the fertiliser page.
            BenchChooseOperation("Fertiliser", true);
            WizardForm->Next->click();
        },
        [&] {
            auto *page = BenchWizardPage<TAreaPanelForm>();
            if (!page) {
                Failed = "no area page";
                ok = false;
                return;
            }
            // The season's 49 cropped areas; the top paddock as a whole makes the fiftieth.
            int added = 0;
            // Items are numbered from 1. An item that carries no area is passed over without being
            // counted, and the loop stops at 49 to leave room for the whole paddock.
            for (int i = 1; i <= page->moCroppedAreas->ItemCount() && added < Areas - 1; ++i)
                if (TAreaInfo *item = ListFillAreaRows::AreaOf(page->moCroppedAreas->Items(i)->Data)) {
                    page->AddSelection(item);
                    ++added;
                }
            TAreaInfo whole;
            whole.LoadForPaddock(CroppingFixture::PdkTop);
            // The same year that RunBenchWizard opens the wizard with.
            whole.Year = QStringLiteral("2024");
            page->AddSelection(&whole);
            ++added;
            // The whole paddock always adds one, so 30 cropped areas would end as 31 and be
            // reported as "only 31 areas offered".
            if (added < Areas) {
                // Static because Failed keeps a bare pointer to these characters and is read after
                // the step has returned.
                static const std::string offered = "only " + std::to_string(added) + " areas offered";
                Failed = offered.c_str();
                ok = false;
                return;
            }
            WizardForm->Next->click();
        },
        [&] {
            auto *page = BenchWizardPage<TFertPanelForm>();
            if (!page) {
                Failed = "no fertiliser page";
                ok = false;
                return;
            }
            page->NewRecs->Append();
            page->NewRecs->FieldByName(QStringLiteral("ConID"))->SetAsInteger(401);
            page->NewRecs->Post();
            WizardForm->Next->click();
        },
        EnterMethod<TMachPanelForm>(ok, 61, 0, true),
        EnterMethod<TManuPanelForm>(ok, 62, 4, false, &finishMs),
    };
    // A time is given only when every step went well and the wizard saved; a measured click
    // without a save still gives -1.
    return RunBenchWizard(std::move(steps), ok) ? finishMs : -1;
}

void BM_WizardFinishFiftyAreaWorkJob(benchmark::State &state)
{
    MakeClient();
    // Failed is passed by reference, so the text that a step sets during a run is the one
    // reported, not the one it held at the call.
    if (!TimeBenchWizardRuns(state, RunOnce, Failed))
        return;
    // The counts include the untimed first run. With one row per area and job, 1 + 10 runs of 50
    // areas would give 550.
    state.counters["fert"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM FertRecs WHERE ConID = 401"));
    state.counters["mach"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE MethodID = 61"));
    state.counters["manu"] = dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM ManuRecs WHERE MethodID = 62"));
    state.counters["labr"] =
        dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM LabrRecs WHERE LabrID IN (31, 32)"));
}

// Manual time makes the reported figure the Finish click and not the whole wizard run. The fixed
// count also fixes how many jobs pile up in the tables while measuring.
BENCHMARK(BM_WizardFinishFiftyAreaWorkJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { TMapManager::Instance()->Clear(); });
}
