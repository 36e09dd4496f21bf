#include "vek/reports/forms/ReportsForms.h"

#include "vek/base/Registry.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/records/DiaryServices.h"
#include "vek/reports/forms/DiaryReports.h"
#include "vek/reports/forms/LADiaryReports.h"
#include "vek/reports/forms/LSReconReport.h"
#include "vek/reports/forms/ovRepPreview.h"

namespace ReportsForms {

void Register()
{
    ovRepPreview::RegisterPreviewInterface();
    RegisterLivestockReports();
    // The paddock diary's day listings of the Reports menu.
    Registry::Entry<PadView::TDayReport>() = &DiaryReports::ShowDayReport;
}

void RegisterLivestockReports()
{
    LSReportHooks::Hooks().ShowReconciliationReport = LSReconReport::ShowReconciliationReport;
    LSReportHooks::Hooks().ShowLADiaryByDateReport = LADiaryReports::ShowLADiaryByDateReport;
    LSReportHooks::Hooks().ShowLADiaryByPaddockReport = LADiaryReports::ShowLADiaryByPaddockReport;
}

} // namespace ReportsForms
