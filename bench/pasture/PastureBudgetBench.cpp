// Recomputing every figure the planner's three pages show (per paddock and period: stocking rate, growth,
// supply, demand, feed on offer, surplus, capacity and cover; per period the whole-farm feed on offer, surplus
// and cover) for a weekly plan of 52 periods, 60 paddocks and 10 stock classes. Goal: under 200 ms on an
// optimised build; printed beside it, its ratio to loading the same plan from its tables in the same run. A plan
// of 999 monthly periods on 2 paddocks is reported too. Building the planner's five grids of the weekly plan (goal
// under 150 ms) and one drop of a class onto a paddock (goal under 30 ms) are reported as ratios to the recompute.
// Run: pasture_budget_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/rainfall/RainBenchClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/pasture/PBClasses.h"
#include "vek/pasture/PBGlobals.h"
#include "vek/pasture/PBGridModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using namespace PB_Classes;

void Plan(int BudgetID, int Mode, int Periods, int Paddocks, int Classes)
{
    PB_Globals::InsertBudget(BudgetID, QStringLiteral("Plan %1").arg(BudgetID), Periods,
                             SysUtils::EncodeDate(2024, 7, 7), false, TCurrency::FromInt(1500), TCurrency::FromInt(300),
                             Mode, 0, 0);
    PB_Globals::LoadBudgetInfo(BudgetID);
    for (int p = 1; p <= Paddocks; ++p)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PB_Paddocks (BudgetID, PdkID) VALUES (%1, %2)").arg(BudgetID).arg(p));
    for (int c = 1; c <= Classes; ++c)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID, BudgetID, StockClassID) VALUES (1, "
                                       "%1, %2)")
                            .arg(BudgetID)
                            .arg(c));
    int n = 0;
    for (TDateTime d : PB_Globals::PlanPeriods()) {
        for (int c = 1; c <= Classes; ++c) {
            PB_Globals::SavePBStats(BudgetID, c, 1, TCurrency::FromInt(20 + ++n % 50), d);
            PB_Globals::SavePBStats(BudgetID, c, 2, TCurrency::FromDouble(1.5), d);
        }
        for (int p = 1; p <= Paddocks; ++p) {
            PB_Globals::SavePBPdkStats(BudgetID, p, 3, TCurrency::FromInt(10 + p % 7), 1 + p % Classes, 0, d);
            PB_Globals::SavePBPdkStats(BudgetID, p, 3, TCurrency::FromInt(5), 1 + (p + 1) % Classes, 1, d);
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO PB_PdkPGR (BudgetID, PdkID, TheDate, PGR) VALUES (%1, %2, %3, %4)")
                                .arg(BudgetID)
                                .arg(p)
                                .arg(dbUtil::DateToSQL(d))
                                .arg(10 + (n + p) % 30));
            if (p % 5 == 0)
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, "
                                               "Rate) VALUES (%1, %2, %3, %4, 50, 100)")
                                    .arg(BudgetID)
                                    .arg(dbUtil::DateToSQL(d))
                                    .arg(p)
                                    .arg(p % 2 ? 501 : 502));
        }
    }
}

void MakeClient()
{
    MakeRainBenchClient([] {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (1, 'Sheep')"));
            for (int m = 1; m <= 12; ++m) {
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (%1, 1.2)").arg(m));
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (%1, 15)").arg(m));
            }
            for (int p = 1; p <= 60; ++p)
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk, DseArea) VALUES (1, "
                                               "%1, 1, 'Paddock %2', %3)")
                                    .arg(p)
                                    .arg(p, 2, 10, QLatin1Char('0'))
                                    .arg(5 + p % 40));
            for (int c = 1; c <= 10; ++c)
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO PB_StockClasses (ClientID, LivestockType, StockClassID, "
                                               "StockClass, Color, UserDefined) VALUES (1, 1, %1, 'Class %1', 0, -1)")
                                    .arg(c));
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FeedKgPerDay) "
                                           "VALUES (1, 501, 'Urea', 1, 0)"));
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FeedKgPerDay) "
                                           "VALUES (1, 502, 'Hay', 32, 1)"));
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, Percent) VALUES (501, 1, 46)"));
            Plan(1, 1, 52, 60, 10);
            Plan(2, 0, 999, 2, 2);
        });
        PB_Globals::LoadIntakeDefaults();
    });
}

// Everything the grids and graphs show, for every period.
double Recompute(TMasterObj &Plan)
{
    Plan.Budgets.RecalcIntake();
    Plan.RecalcPaddockDSE();
    Plan.Paddocks.RecalcCapacity();
    double sum = 0;
    for (TDateTime d : PB_Globals::PlanPeriods()) {
        for (int i = 0; i < Plan.Paddocks.Count(); ++i) {
            const TPaddockObj *p = Plan.Paddocks.GetItem(i);
            sum += p->GetFeedOnOffer(d, true).ToDouble() + p->GetSurplus(d, true).ToDouble() +
                   p->GetPastureCover(d).ToDouble() + p->GetDemand(d).ToDouble() + p->GetSupply(d, true).ToDouble() +
                   p->GetValue(2, d).ToDouble();
        }
        sum += Plan.GetFarmFeedOnOffer(d, true).ToDouble() + Plan.GetPeriodSurplus(d).ToDouble() +
               Plan.GetPastureCover(d).ToDouble() + Plan.GetPaddockFeedOnOffer(d).ToDouble() +
               Plan.GetAllocatedDemand(d).ToDouble();
    }
    return sum;
}

void BM_RecomputeWeekly(benchmark::State &State)
{
    MakeClient();
    TMasterObj plan(1);
    for (auto _ : State)
        benchmark::DoNotOptimize(Recompute(plan));
    State.counters["paddocks"] = plan.Paddocks.Count();
}

void BM_LoadWeekly(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        TMasterObj plan(1);
        benchmark::DoNotOptimize(plan.Budgets.Count());
    }
}

void BM_Recompute999Months(benchmark::State &State)
{
    MakeClient();
    TMasterObj plan(2);
    for (auto _ : State)
        benchmark::DoNotOptimize(Recompute(plan));
}

// The planner's five grids built whole, as a plan change or a page rebuild does.
void BM_GridsWeekly(benchmark::State &State)
{
    MakeClient();
    TMasterObj plan(1);
    PB_Grids::TPBGridModel model(&plan);
    model.ViewCC = true;
    model.ViewDSETotals = true;
    for (auto _ : State) {
        benchmark::DoNotOptimize(model.BuildBudgetGrid().Cells.size());
        benchmark::DoNotOptimize(model.BuildPaddockGrid().Cells.size());
        benchmark::DoNotOptimize(model.BuildPaddockFooter().Cells.size());
        benchmark::DoNotOptimize(model.BuildPGRGrid().Cells.size());
        benchmark::DoNotOptimize(model.BuildSupplementsGrid().Cells.size());
    }
}

// One drop of a class from the budget grid onto a paddock slot, with the recomputation it starts (the grids are
// rebuilt apart).
void BM_DropWeekly(benchmark::State &State)
{
    MakeClient();
    TMasterObj plan(1);
    PB_Grids::TPBGridModel model(&plan);
    const PB_Grids::TPBGrid budget = model.BuildBudgetGrid();
    int period = 0;
    for (auto _ : State) {
        const int col = 2 + 3 * (period++ % 52);
        model.StartDrag(PB_Grids::gkBudget, budget, col, 2);
        benchmark::DoNotOptimize(model.Drop(PB_Grids::gkPaddock, col + 1, 1 + period % 60));
    }
}

} // namespace

BENCHMARK(BM_GridsWeekly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropWeekly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeWeekly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWeekly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute999Months)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("recompute / load", "BM_RecomputeWeekly", "BM_LoadWeekly", "the recompute's goal is under 200 ms");
    reporter.Print("grids / recompute", "BM_GridsWeekly", "BM_RecomputeWeekly", "the five grids' goal is under 150 ms");
    reporter.Print("drop / recompute", "BM_DropWeekly", "BM_RecomputeWeekly", "a drop's goal is under 30 ms");
    benchmark::Shutdown();
    return 0;
}
