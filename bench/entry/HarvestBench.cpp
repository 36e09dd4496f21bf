// The harvest delivery page on the scaled cropping client: a delivery job of 30 areas and 20 loads (600 per-area
// rows) entered row by row, its split built and checked on leaving the page, and saved in one transaction as the
// wizard's Finish does (target under 1 s, without painting). Each iteration starts from empty work tables;
// entering, leaving and saving are timed together.
// Run: harvest_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ovData.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/panels/HarvPanel.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

namespace {

constexpr int Areas = 30, Loads = 20;

class TBenchHarvPage : public THarvPanelForm {
public:
    using THarvPanelForm::PanelExit;
    using THarvPanelForm::PanelNew;
    using THarvPanelForm::SaveRecords;
};

// The client and the job's areas, once per run.
bool MakeClient()
{
    MakeBenchProgram({45, 2, 50});
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (3, 't', "
                              "'Tonnes', 'M', 1000, True)"));
    Units::RefreshUnitsList();
    dbUtil::ExecSQL(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3, SpecialHarvestUnits = False"));
    ExecValues(QStringLiteral("INSERT INTO HarvestClasses (CropID, Class, IsCurrent, BasePrice, ClientID) VALUES (5, "
                              "'APW', True, 300, 1)"));
    TWizardData &d = WizardData();
    d.Reset();
    d.Year = QStringLiteral("2024");
    d.TheDate = 45453;
    for (int i = 0; i < Areas; ++i) {
        auto area = std::make_unique<TAreaInfo>();
        area->LoadForPaddock(1000 + i);
        area->Year = d.Year;
        area->CropCode = QStringLiteral("A");
        area->CropID = CroppingFixture::CropWheat;
        area->WorkedArea = 30 + i % 7;
        d.AreaList->Add(std::move(area));
    }
    PadWizGlobals::CalcJobAreaTotals();
    return true;
}

void BM_HarvestDelivery30Areas20Loads(benchmark::State &state)
{
    static const bool made = MakeClient();
    (void)made;
    TBenchHarvPage page;
    for (auto _ : state) {
        WizardData().JobNos.clear();
        WizardData().JobNo = Formulae::GetNextPrimaryID();
        page.PanelNew();
        page.Configure();
        QElapsedTimer timer;
        timer.start();
        TovQuery *rows = page.NewRecs.get();
        for (int load = 0; load < Loads; ++load) {
            rows->Append();
            rows->FieldByName(QStringLiteral("Receipt"))->SetAsString(QStringLiteral("L%1").arg(load + 1));
            rows->FieldByName(QStringLiteral("Class"))->SetAsString(QStringLiteral("APW"));
            rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(20 + load);
            rows->Post();
        }
        page.PanelExit();
        // The save runs inside one transaction of the client database, as the wizard's Finish does.
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        page.SaveRecords();
        db->Commit();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QStringList jobs;
        for (int job : std::as_const(WizardData().JobNos))
            jobs << QString::number(job);
        const int saved = dbUtil::GetSQLInteger(
            QStringLiteral("SELECT COUNT(*) FROM HarvRecs WHERE JobNo IN (%1)").arg(jobs.join(u',')));
        if (saved != Areas * Loads)
            state.SkipWithError("the job was not saved per load and area");
    }
}
BENCHMARK(BM_HarvestDelivery30Areas20Loads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
