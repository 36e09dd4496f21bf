// The row picker on the scaled cropping client: filling the work table with the 2,000 rows of two plantings of the
// vines paddock and marking the grid, then re-marking it in another sort order (target under 500 ms together,
// without painting).
// Run: pick_rows_bench

#include "bench/QtBenchMain.h"
#include "bench/records/ScaledClient.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/panels/PickRows.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>

namespace {

namespace CF = CroppingFixture;

// Times the row picker on two plantings of 1,000 rows each, in two stages: filling it, then
// switching its sort order. MakeClient writes the rows once and puts both plantings into the
// shared wizard data before a form is made. Each iteration then empties the work table and makes a
// new form, so each fill starts afresh.
constexpr int RowsPerPlanting = 1000;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({45, 2, 50});
    // Only planting 2 is added here; planting 1, which the sections and rows below also refer to,
    // has to come from the client made above.
    ExecValues(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, "
                              "CropYear) VALUES (2, 1, %1, %2, %3, 5, '2012')")
                   .arg(CF::PdkVines)
                   .arg(CF::CropShiraz)
                   .arg(CF::VarietyShiraz));
    dbUtil::ExecSQL(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3, PlantsPerMetre = 1.5"));
    // Section numbers are 70 plus the planting's number, the same sum the row details use below.
    ExecValues(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) "
                              "VALUES (1, 1, 71, 1), (1, 2, 72, 2)"));
    for (int perennial = 1; perennial <= 2; ++perennial) {
        QStringList values;
        for (int i = 1; i <= RowsPerPlanting; ++i) {
            // Numbering runs on across plantings: planting 1 has rows 1 to 1000 and planting 2 has
            // 1001 to 2000, so no RowID repeats. The padded text, '0001' to '2000', sorts in the
            // same order as the numbers.
            const int row = (perennial - 1) * RowsPerPlanting + i;
            values << QStringLiteral("(1, %1, %2, %3, '%4', %5)")
                          .arg(perennial)
                          .arg(70 + perennial)
                          .arg(row)
                          .arg(row, 4, 10, QLatin1Char('0'))
                          .arg(100 + row % 50);
        }
        ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, "
                                  "RowNumber, VineSpace) VALUES ") +
                   values.join(QStringLiteral(", ")));
    }
    TWizardData &d = WizardData();
    d.Reset();
    d.RowsJobNo = 900;
    for (int perennial = 1; perennial <= 2; ++perennial) {
        auto a = std::make_unique<TAreaInfo>();
        a->FarmID = CF::FarmSouth;
        a->PdkID = CF::PdkVines;
        a->Year = CF::SeasonNew;
        a->CropCode = QStringLiteral("A");
        a->PerennialID = perennial;
        a->CropArea = a->WorkedArea = perennial == 1 ? 15 : 5;
        d.AreaList->Add(std::move(a));
    }
}

void BM_PickRowsFillAndRemark(benchmark::State &state)
{
    MakeClient();
    int shown = 0;
    double fillMs = 0, remarkMs = 0;
    for (auto _ : state) {
        // Clears the rows an earlier iteration may have left; this and the form's construction
        // come before the timer starts.
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM JobRowRecs"), dbUtil::CurrentWorkAlias);
        TPickRowsForm form(0, 0, QString());
        QElapsedTimer timer;
        timer.start();
        if (!form.Prepare()) {
            state.SkipWithError("the picker had nothing to show");
            return;
        }
        const qint64 filled = timer.nsecsElapsed();
        // Picks an index other than the current one, 1 if it is 2 and otherwise 2, so the call is
        // a real change of order.
        form.SetSortIndex(form.SortIndex() == 2 ? 1 : 2);
        // The timer is not restarted, so this reading covers both stages. With 300 ms at the first
        // reading and 420 ms here, the re-marking took 120 ms and the iteration counts as 420 ms.
        const qint64 all = timer.nsecsElapsed();
        fillMs += filled / 1e6;
        remarkMs += (all - filled) / 1e6;
        state.SetIterationTime(all / 1e9);
        shown = form.tbPickRecs()->RecordCount();
    }
    if (shown != 2 * RowsPerPlanting)
        state.SkipWithError("the picker did not show every row");
    state.counters["rows"] = shown;
    // The sums cover all iterations, so dividing gives the mean milliseconds of each stage, and
    // the two means add up to the mean iteration time.
    state.counters["fill_ms"] = fillMs / state.iterations();
    state.counters["remark_ms"] = remarkMs / state.iterations();
}

BENCHMARK(BM_PickRowsFillAndRemark)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
