#include "vek/reports/forms/ReportsForms.h"

#include "vek/base/Registry.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/records/DiaryServices.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/forms/AreaSummaryReport.h"
#include "vek/reports/forms/BudgetSummaryRep.h"
#include "vek/reports/forms/BudgetedMonthly.h"
#include "vek/reports/forms/CmonGraph.h"
#include "vek/reports/forms/CropRotateReport.h"
#include "vek/reports/forms/DiaryReports.h"
#include "vek/reports/forms/GraphList.h"
#include "vek/reports/forms/HarvestGraph.h"
#include "vek/reports/forms/HerbResGraph.h"
#include "vek/reports/forms/IrriGraph.h"
#include "vek/reports/forms/FavoriteReps.h"
#include "vek/reports/forms/IrrigationWorkSheet.h"
#include "vek/reports/forms/JobDetails.h"
#include "vek/reports/forms/JobPlans.h"
#include "vek/reports/forms/LADiaryReports.h"
#include "vek/reports/forms/LSReconReport.h"
#include "vek/reports/forms/MarginGraph.h"
#include "vek/reports/forms/PdkGrossMargin.h"
#include "vek/reports/forms/PdkSelector.h"
#include "vek/reports/forms/PdkRexOptions.h"
#include "vek/reports/forms/SprayOrder.h"
#include "vek/reports/forms/PdkYearGraph.h"
#include "vek/reports/forms/PlannedConsumables.h"
#include "vek/reports/forms/PlansWorkSheet.h"
#include "vek/reports/forms/RecommendationReport.h"
#include "vek/reports/forms/SANReport.h"
#include "vek/reports/forms/WoolListing.h"
#include "vek/reports/forms/StdReport.h"
#include "vek/reports/forms/WUEGraph.h"
#include "vek/reports/forms/WUEReport.h"
#include "vek/reports/forms/ovRepPreview.h"

namespace ReportsForms {

void Register()
{
    ovRepPreview::RegisterPreviewInterface();
    RegisterLivestockReports();
    // The paddock diary's day listings of the Reports menu.
    Registry::Entry<PadView::TDayReport>() = &DiaryReports::ShowDayReport;
    PdkYearGraph::RegisterGraphs();
    CmonGraph::RegisterGraphs();
    WUEGraph::RegisterGraphs();
    IrriGraph::RegisterGraphs();
    MarginGraph::RegisterGraphs();
    HarvestGraph::RegisterGraphs();
    HerbResGraph::RegisterGraphs();
    WUEReport::RegisterGraphs();
}

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowStandardReport"), [](const QVariantList &Args) {
        StdReport::ShowStandardReport(Args.value(0).toString(), QString(), Args.value(1).toString(),
                                      Args.value(2).toString(), true, 0, Args.value(3).toString());
        return QVariant();
    });
    // Paddock summary (0), cropped areas (1) and products consumed (2) for chosen paddocks.
    Register(QStringLiteral("ShowMultiClientReport"), [](const QVariantList &Args) {
        PdkSelector::ShowPaddockSummaryReports(Args.value(0).toInt());
        return QVariant();
    });
    // The graph chooser of a kind: 0 paddocks, 1 crops, 2 rainfall, 3 livestock.
    Register(QStringLiteral("ShowGraphList"), [](const QVariantList &Args) {
        GraphList::ShowGraphList(Args.value(0).toInt());
        return QVariant();
    });
    // The paddock/season view's pies: farm, paddock and season; budget, farm and paddock.
    Register(QStringLiteral("ShowPdkYearGraph"), [](const QVariantList &Args) {
        PdkYearGraph::ShowPaddockSeasonGraph(Args.value(0).toString(), Args.value(1).toString(),
                                             Args.value(2).toString());
        return QVariant();
    });
    Register(QStringLiteral("ShowBudgetExpensesGraph"), [](const QVariantList &Args) {
        PdkYearGraph::ShowPaddockBudgetGraph(Args.value(1).toString(), Args.value(2).toString(),
                                             Args.value(0).toString());
        return QVariant();
    });
    // A planned job's work-sheet options: job and date.
    Register(QStringLiteral("ShowPlansWorkSheetOptions"), [](const QVariantList &Args) {
        PlansWorkSheet::ShowPlansWorkSheetOptions(Args.value(0).toInt(), Args.value(1).toDouble());
        return QVariant();
    });
    // The paddock plans of PaDiaryReport: title suffix (or the diary's day as a number), paddock, season, job.
    Register(QStringLiteral("PreviewPaddockPlans"), [](const QVariantList &Args) {
        const QVariant first = Args.value(0);
        const QString title = first.typeId() == QMetaType::QString ? first.toString()
                                                                     : SysUtils::DateToStr(first.toDouble());
        JobPlans::PreviewPaddockPlans(title, Args.value(1).toString(), Args.value(2).toString(),
                                      Args.value(3).toInt());
        return QVariant();
    });
    // Every recommendation between two dates; the spray order defaults before a job's spray order (true on Preview).
    Register(QStringLiteral("ShowRecommendationsBetweenDates"), [](const QVariantList &) {
        RecommendationReport::ShowRecommendationsBetweenDates();
        return QVariant();
    });
    Register(QStringLiteral("ShowSprayOrderDefaults"), [](const QVariantList &) {
        return QVariant(RecommendationReport::ShowSprayOrderDefaults());
    });
    // The main menu's water use efficiency listing options.
    Register(QStringLiteral("ShowWUEReports"), [](const QVariantList &) {
        WUEReport::ShowWUEvsYieldReportOptions();
        return QVariant();
    });
    // The main menu's paddock income and expenses (gross margin) reports.
    Register(QStringLiteral("ShowPaddockGrossMarginReports"), [](const QVariantList &) {
        PdkGrossMargin::ShowPaddockGrossMarginReports();
        return QVariant();
    });
    // The crop rotation options (start season, concise) answer {OK, start season, span index, concise}; the
    // report takes the last three.
    Register(QStringLiteral("AskCropRotationOptions"), [](const QVariantList &Args) {
        QString start = Args.value(0).toString();
        int span = 1;
        bool concise = Args.value(1).toBool();
        const bool ok = CropRotateReport::AskCropRotationOptions(start, span, concise);
        return QVariant(QVariantList{ok, start, span, concise});
    });
    // The paddock/season view's cropped area summaries: the budget ID, then the budget's season.
    Register(QStringLiteral("ShowCroppedAreasSummaries"), [](const QVariantList &Args) {
        AreaSummaryReport::ShowCroppedAreasSummaryReports(Args.value(1).toString(), Args.value(0).toString());
        return QVariant();
    });
    Register(QStringLiteral("PreviewCropRotationReport"), [](const QVariantList &Args) {
        CropRotateReport::PreviewCropRotationReport(Args.value(0).toString(), Args.value(1).toInt(),
                                                    Args.value(2).toBool());
        return QVariant();
    });
    // A planned irrigation job's worksheet: the job (callers list by farm).
    Register(QStringLiteral("PreviewIrrigationWorkSheet"), [](const QVariantList &Args) {
        IrrigationWorkSheet::PreviewIrrigationWorkSheet(Args.value(0).toInt(), Args.value(1).toBool());
        return QVariant();
    });
    // Everything recorded for one diary job: the job.
    Register(QStringLiteral("ShowDiaryJobDetails"), [](const QVariantList &Args) {
        JobDetails::ShowDiaryJobDetails(Args.value(0).toInt());
        return QVariant();
    });
    // The favourite reports: the kinds shown (1 the main window's, 2 the budget favourites), a favourite just added.
    Register(QStringLiteral("ShowFavouriteReports"), [](const QVariantList &Args) {
        FavoriteReps::ShowFavouriteReports(Args.value(0).toInt(), Args.value(1).toInt(), Args.value(2).toString());
        return QVariant();
    });
    // A spray job's order for the contractor: the job, the paddock (not used), the long form with its checklist.
    Register(QStringLiteral("PreviewSprayOrder"), [](const QVariantList &Args) {
        SprayOrder::PreviewSprayOrder(Args.value(0).toInt(), Args.value(1).toInt(), Args.value(2).toBool());
        return QVariant();
    });
    // The options of a job's recommendation report: the job.
    Register(QStringLiteral("ShowRecommendationReportOptions"), [](const QVariantList &Args) {
        PdkRexOptions::ShowRecommendationReportOptions(Args.value(0).toInt());
        return QVariant();
    });
    // The planned consumables selector: report (0 required, 1 quantities, 2 costs per month), on the planned jobs.
    Register(QStringLiteral("ShowPlannedConsumablesReports"), [](const QVariantList &Args) {
        PlannedConsumables::ShowPlannedConsumablesReports(Args.value(0).toInt(), Args.value(1).toBool());
        return QVariant();
    });
    // The paddock/season view's budget spreadsheets: the budget, then versus the actual records; the budget's
    // consumables costs per month.
    Register(QStringLiteral("ShowBudgetMonthlySpreadsheet"), [](const QVariantList &Args) {
        BudgetedMonthly::ShowBudgetedMonthlyIESpreadsheet(Args.value(0).toInt(), Args.value(1).toBool());
        return QVariant();
    });
    // The view's budgeted operations and costs of its paddock: budget, paddock.
    Register(QStringLiteral("ShowBudgetedOperationsReport"), [](const QVariantList &Args) {
        BudgetSummaryRep::ShowBudgetSummaryReport(Args.value(0).toInt(), Args.value(1).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowBudgetConsumablesPerMonth"), [](const QVariantList &Args) {
        BudgetedMonthly::ShowBudgetConsumablesPerMonth(Args.value(0).toInt());
        return QVariant();
    });
    // The herbicide resistance graph options are reached through the graph chooser; the menu's herbicide
    // resistance report is the crop reports' group hits selector.
    // The paddock/season view's budget irrigation against the actual records: budget, paddock.
    Register(QStringLiteral("ShowBudgetIrrigationGraph"), [](const QVariantList &Args) {
        IrriGraph::ShowBudgetIrrigationGraph(Args.value(0).toInt(), Args.value(1).toInt());
        return QVariant();
    });
    // The launcher runs the crop reports' QA reports: it is offered once their Register() has filled the hooks
    // (it runs before this one), so that the menu says "not available" until then.
    const CropReportHooks::THooks &hooks = Registry::Entry<CropReportHooks::THooks>();
    if (hooks.ShowFoodQAReport || hooks.ShowBarleyQAReport)
        Register(QStringLiteral("ShowCroppedAreasQAReport"), [](const QVariantList &Args) {
            PdkSelector::ShowCroppedAreasQAReports(Args.value(0).toInt());
            return QVariant();
        });
}

void RegisterLivestockReports()
{
    Registry::Entry<LSReportHooks::THooks>().ShowReconciliationReport = LSReconReport::ShowReconciliationReport;
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport = LADiaryReports::ShowLADiaryByDateReport;
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByPaddockReport = LADiaryReports::ShowLADiaryByPaddockReport;
    Registry::Entry<LSReportHooks::THooks>().PrintSANForJob = SANReport::PrintSANForJob;
    Registry::Entry<WoolReports::THooks>().PreviewListing = WoolListing::PreviewWoolListing;
}

} // namespace ReportsForms
