// The spray job on the scaled cropping client: the record writer's save of a 50-area job of five chemical lines
// with targets, two batches each and three weather rows (target under 1 s, without painting), and a water-rate
// change on the spray page recalculating 30 lines (target under 50 ms); the job editor opening (pages made, the
// job's rows loaded into the work tables, the first page shown) and saving unchanged such a job, each under 1 s.
// Run: spray_bench

#include "bench/QtBenchMain.h"
#include "bench/entry/BenchMapStore.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ovData.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/ChemPost.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/records/PadOperations.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/farmmap/MapLinks.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

namespace {

namespace CF = CroppingFixture;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({45, 2, 50});
    MakeBenchMapStore();
    TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
    rules->Mandatory = true;
    rules->Chemicals.Herbicide.Mandatory = true;
    for (int con = 301; con <= 330; ++con)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, "
                                       "CurrentlyInUse, DefaultRateType, DefaultRate, Cost, ApplUnits, PurchUnits) "
                                       "VALUES (1, %1, 'Chemical %1', 2, 'H', -1, 0, 1.5, 10, 6, 6)")
                            .arg(con));
    // The job: the first 50 cropped areas of the season.
    TWizardData &d = WizardData();
    d.Reset();
    d.Year = CF::SeasonNew;
    d.TheDate = SysUtils::EncodeDate(2024, 6, 10);
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(
        QStringLiteral("SELECT TOP 50 PdkID, CropCode, Area FROM CropStats WHERE [Year] = '2024' AND PABRID = 0 "
                       "ORDER BY PdkID, CropCode"),
        dbUtil::ooReRaise);
    for (; !crops->Eof(); crops->Next()) {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = crops->Fields()[0]->AsInteger();
        area->Year = CF::SeasonNew;
        area->CropCode = crops->Fields()[1]->AsString();
        area->CropArea = area->WorkedArea = crops->Fields()[2]->AsFloat();
        d.AreaList->Add(std::move(area));
    }
    // The season has 49 crops; the first paddock as a whole makes the fiftieth area.
    while (d.AreaList->Count() < 50) {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = CF::PdkTop;
        area->Year = CF::SeasonNew;
        area->CropArea = area->WorkedArea = 10;
        d.AreaList->Add(std::move(area));
    }
    PadWizGlobals::CalcJobAreaTotals();
    const QString work = QStringLiteral("VekWorkLocal");
    for (int con = 301; con <= 305; ++con) {
        ExecValues(QStringLiteral("INSERT INTO ChemRecsWork (ConID, ChemType, Rate, TotUnits, "
                                  "AmountToDeductFromInventory, Cost, TotCst, Target, BatchNo, BatchID, ChemRecsKey) "
                                  "VALUES (%1, 'H', 1.5, 100, 100, 10, 1000, 'Weeds', 'B1; B2', %1, %1)")
                       .arg(con),
                   work);
        ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID) VALUES (1, %1, 41), "
                                  "(1, %1, 42)")
                       .arg(con),
                   work);
        ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, Quantity) "
                                  "VALUES (1, %1, 'B1', 50, 50), (1, %1, 'B2', 50, 50)")
                       .arg(con),
                   work);
    }
    ExecValues(QStringLiteral("INSERT INTO ChemRecsSprayWork (SprayID, WaterRate, TotalWater, BandPc, ConfigPc) "
                              "VALUES (-1, 100, 1000, 100, 100)"),
               work);
    ExecValues(QStringLiteral("INSERT INTO ChemRecsWeatherWork (StartTime, StopTime, Temp) VALUES (45453.25, "
                              "45453.3, 14), (45453.3, 45453.35, 16), (45453.35, 45453.4, 18)"),
               work);
}

void BM_PostFiftyAreaSprayJob(benchmark::State &state)
{
    MakeClient();
    std::unique_ptr<TovQuery> lines =
        dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ChemRecsWork ORDER BY ConID"), dbUtil::ooReRaise);
    const PadWizGlobals::TYearPercents split{70, 30, 0, 0, 0};
    TDatabase *db = dbUtil::MainDatabaseObject();
    for (auto _ : state) {
        // As the wizard does: one transaction, undone here so that each run writes the same job.
        db->StartTransaction();
        WizardData().JobNo = Formulae::GetNextPrimaryID();
        QElapsedTimer timer;
        timer.start();
        const bool ok = ChemPanel::PostChemRecsData(lines.get(), split, ChemPanel::SprayPostOptions, nullptr, -999);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        db->Rollback();
        if (!ok) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.counters["areas"] = WizardData().AreaList->Count();
}

BENCHMARK(BM_PostFiftyAreaSprayJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int SavedJob();

void BM_WaterRateChangeThirtyLines(benchmark::State &state)
{
    // The page replaces the job's five lines in the work table, so the editor's job is written from them first.
    SavedJob();
    TChemPanelForm page;
    for (int i = 0; i < 30; ++i) {
        page.NewRecs->Append();
        page.NewRecs->FieldByName(QStringLiteral("ConID"))->SetAsInteger(301 + i);
        page.NewRecs->FieldByName(QStringLiteral("ChemRecsKey"))->SetAsInteger(5000 + i);
        page.NewRecs->Post();
    }
    double rate = 100;
    for (auto _ : state) {
        rate = rate == 100 ? 120 : 100;
        page.ChemRecsSprayWork->Edit();
        QElapsedTimer timer;
        timer.start();
        page.ChemRecsSprayWork->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(rate);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        page.ChemRecsSprayWork->Post();
    }
    state.counters["lines"] = page.NewRecs->RecordCount();
    // Every line followed the last rate: 1.5 per area unit is 1.5 per 100 at 100, 1.25 at 120.
    page.NewRecs->First();
    state.counters["pcwater"] = page.NewRecs->FieldByName(QStringLiteral("PcWater"))->AsFloat();
}

BENCHMARK(BM_WaterRateChangeThirtyLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The job the editor opens: the lines of MakeClient written once by the record writer under a number of its own.
int SavedJob()
{
    static int job = 0;
    if (job > 0)
        return job;
    MakeClient();
    std::unique_ptr<TovQuery> lines =
        dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ChemRecsWork ORDER BY ConID"), dbUtil::ooReRaise);
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    job = WizardData().JobNo = Formulae::GetNextPrimaryID();
    ChemPanel::PostChemRecsData(lines.get(), {70, 30, 0, 0, 0}, ChemPanel::SprayPostOptions, nullptr, -999);
    db->Commit();
    // The program's wiring of the wizard and the map links the records reach.
    DbWidgets::Register();
    MapLinks::Register();
    EntryPanels::RegisterEntryPanels();
    PadEditRecs::Register();
    return job;
}

// The editor as ShowPadEdit makes it, short of showing it.
std::unique_ptr<TPadEditRecsForm> Open(const std::unique_ptr<TOperation> &Operation)
{
    TWizardData &d = WizardData();
    auto f = std::make_unique<TPadEditRecsForm>();
    PadEditRecs::PadEditRecsForm = f.get();
    f->RowInfo.JobNo = SavedJob();
    f->RowInfo.TheDate = SysUtils::EncodeDate(2024, 6, 10);
    f->RowInfo.RecsID = 3;
    f->RowInfo.Year = CF::SeasonNew;
    d.EditMode = true;
    d.EditPanelsReady = false;
    d.Operation = Operation.get();
    int operation = -1;
    if (!f->CreateFormPanels(operation) || !f->PrepareFormsForEditing())
        return nullptr;
    f->SetCurrentArea();
    f->UpdateApplyCheckBox(true);
    f->ShowPanel(0);
    d.EditPanelsReady = true;
    return f;
}

void Close(std::unique_ptr<TPadEditRecsForm> &Form)
{
    Form.reset();
    PadEditRecs::PadEditRecsForm = nullptr;
    TWizardData &d = WizardData();
    d.EditMode = false;
    d.EditPanelsReady = false;
    d.Operation = nullptr;
}

void BM_OpenFiftyAreaSprayJob(benchmark::State &state)
{
    SavedJob();
    auto operation = std::make_unique<TOperation>();
    int lines = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TPadEditRecsForm> f = Open(operation);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!f) {
            state.SkipWithError("the editor did not open");
            return;
        }
        lines = f->Panels.at(0)->NewRecs->RecordCount();
        state.counters["areas"] = WizardData().AreaList->Count();
        Close(f);
    }
    state.counters["lines"] = lines;
}

BENCHMARK(BM_OpenFiftyAreaSprayJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_SaveFiftyAreaSprayJobUnchanged(benchmark::State &state)
{
    SavedJob();
    auto operation = std::make_unique<TOperation>();
    for (auto _ : state) {
        std::unique_ptr<TPadEditRecsForm> f = Open(operation);
        if (!f) {
            state.SkipWithError("the editor did not open");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const bool ok = f->SavePanelFormData();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        Close(f);
        if (!ok) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.counters["records"] = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = %1").arg(SavedJob()), 0, dbUtil::CurrentDataAlias);
}

BENCHMARK(BM_SaveFiftyAreaSprayJobUnchanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        WizardData().Reset();
        BatchNoTracking::FreeInventoryBatchNoTracking();
    });
}
