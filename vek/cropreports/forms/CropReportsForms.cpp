#include "vek/cropreports/forms/CropReportsForms.h"

#include "vek/cropreports/forms/AnnualSummarySelector.h"
#include "vek/cropreports/forms/BarleyQAReport.h"
#include "vek/cropreports/forms/ChemSelector.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/cropreports/forms/ContractGrower.h"
#include "vek/cropreports/forms/FertiliserReportForms.h"
#include "vek/cropreports/forms/FoodQAReport.h"
#include "vek/cropreports/forms/IrrigationReportForms.h"
#include "vek/cropreports/forms/NutrientAuditForms.h"
#include "vek/cropreports/forms/OrchardLayout.h"
#include "vek/cropreports/forms/PADiaryReportForms.h"
#include "vek/cropreports/forms/PaddockSummary.h"
#include "vek/cropreports/forms/OpsFinancialSummary.h"
#include "vek/cropreports/forms/WithholdingForms.h"
#include "vek/reports/CropReportHooks.h"

namespace CropReportsForms {

void Register(const TScreenRegistrar &Register)
{
    // The paddock gross margin selector's fourth entry.
    Registry::Entry<CropReportHooks::THooks>().ShowOpsAndFinancialSummaryReport = ShowOpsAndFinancialSummaryReport;
    Registry::Entry<CropReportHooks::THooks>().ShowProductsConsumedReport = ShowProductsConsumedReport;
    // The quality-assurance menu's withholding periods of treatments, feeds and sprays.
    Register(QStringLiteral("ShowWithholdingReports"), [](const QVariantList &) {
        WithholdingForms::ShowWithholdingPeriodReports();
        return QVariant();
    });
    // The detailed chemical withholding periods ("WHP") and the re-entry intervals ("REI").
    Register(QStringLiteral("ShowChemicalIntervalReport"), [](const QVariantList &Args) {
        WithholdingForms::ShowChemicalWithholdingReports(Args.value(0).toString());
        return QVariant();
    });
    // Batch numbers of chemicals (true) or of livestock treatments (false).
    Register(QStringLiteral("ShowBatchUsageReport"), [](const QVariantList &Args) {
        WithholdingForms::ShowBatchNumberUsageReports(Args.value(0).toBool());
        return QVariant();
    });
    // The annual summaries' selector: budget (0 for actual records), paddock and season (-1 for none), and whether
    // it opens on the crop summary.
    Register(QStringLiteral("ShowAnnualPaddockSummaryReports"), [](const QVariantList &Args) {
        AnnualSummarySelector::ShowAnnualPaddockSummaryReports(Args.value(0).toInt(), Args.value(1, -1).toInt(),
                                                               Args.value(2, -1).toInt(), Args.value(3).toBool());
        return QVariant();
    });
    // The paddock/season view's budget reports: the paddock summary with its timings, and the budget's consumables
    // (budget, kind 3, the budget's name).
    Register(QStringLiteral("ShowBudgetSummaryTimingsReport"), [](const QVariantList &Args) {
        ShowBudgetPaddockSummaryReport(Args.value(0).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowProductsConsumedReport"), [](const QVariantList &Args) {
        ShowProductsConsumedReport(Args.value(0).toInt(), Args.value(2).toString(), Args.value(1, 3).toInt(), 0, 0, 0);
        return QVariant();
    });
    // The chemical applications selector: by crops, and the report index (0 the full list, 15 the spray record,
    // 17 the record sheet).
    Register(QStringLiteral("ShowChemicalApplicationsReports"), [](const QVariantList &Args) {
        ChemSelector::ShowChemicalApplicationsReports(Args.value(0).toBool(), Args.value(1).toInt());
        return QVariant();
    });
    // "&Nutrient Audit Report...": nutrients applied against those removed, per paddock and season.
    Register(QStringLiteral("ShowNutrientAuditReport"), [](const QVariantList &) {
        NutrientAuditForms::ShowNutrientAuditReport();
        return QVariant();
    });
    // "&Fertiliser Reports..." of the crop (true) and paddock (false) report menus.
    Register(QStringLiteral("ShowFertiliserReports"), [](const QVariantList &Args) {
        FertiliserReportForms::ShowFertiliserReports(Args.value(0).toBool());
        return QVariant();
    });
    // The paddock selector's "&Food Crop QA Report...".
    Registry::Entry<CropReportHooks::THooks>().ShowFoodQAReport =
        [](TStringList &Areas, bool Rainfall, bool CropMonitoring, bool ManualTasks, bool AllMachinery,
           bool SeasonNotes, bool Combined) {
            FoodQA::TOptions options;
            options.Rainfall = Rainfall;
            options.CropMonitoring = CropMonitoring;
            options.ManualTasks = ManualTasks;
            options.AllMachinery = AllMachinery;
            options.SeasonNotes = SeasonNotes;
            options.Combined = Combined;
            FoodQAReport::ShowFoodQualityAssuranceReport(Areas, options);
        };
    // The paddock selector's "Barley QA Report...".
    Registry::Entry<CropReportHooks::THooks>().ShowBarleyQAReport = [](TStringList &Areas) {
        BarleyQAReport::ShowQXRBarleyQAReport(Areas);
    };
    // "&Perennial Crop Layouts && Areas Report..." under Wendmoor: the option form over the command's query.
    Register(QStringLiteral("ShowOrchardLayoutReport"), [](const QVariantList &Args) {
        OrchardLayout::ShowTreeAndRowLayoutReport(Args.value(0).toString());
        return QVariant();
    });
    // "Paddock &Activities Diary Reports...".
    Register(QStringLiteral("ShowPADReports"), [](const QVariantList &) {
        PADiaryReportForms::ShowPaddockActivitiesDiaryReports();
        return QVariant();
    });
    // "&Irrigation Reports..." of the crop (true) and paddock (false) report menus.
    Register(QStringLiteral("ShowIrrigationReports"), [](const QVariantList &Args) {
        IrrigationReportForms::ShowIrrigationReports(Args.value(0).toBool());
        return QVariant();
    });
    // The multi-client menu's paddock summary and products consumed of the chosen paddocks.
    CropReportHooks::THooks &hooks = Registry::Entry<CropReportHooks::THooks>();
    hooks.ShowPaddockSummaryReport = [](const QStringList &Keys) { ShowPaddockSummaryReport(Keys); };
    hooks.ShowProductsConsumedForAreas = [](const QString &SQL, const QString &Season, const QStringList &Names) {
        ShowProductsConsumedSummary(SQL, Season, Names);
    };
    // The multi-client menu's "Contract Grower Report...".
    Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().ShowContractGrowerReport = [] {
        ContractGrower::ShowContractGrowerReportSelection();
    };
    RegisterIncomeAndMonitoringReports(Register);
    RegisterOperationsAndDeliveryReports(Register);
    RegisterPaddockStatusReports(Register);
}

} // namespace CropReportsForms
