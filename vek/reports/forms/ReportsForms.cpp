#include "vek/reports/forms/ReportsForms.h"

#include "vek/livestock/LSReportHooks.h"
#include "vek/reports/forms/LADiaryReports.h"
#include "vek/reports/forms/LSReconReport.h"
#include "vek/reports/forms/ovRepPreview.h"

namespace ReportsForms {

void Register()
{
    ovRepPreview::RegisterPreviewInterface();
    RegisterLivestockReports();
}

void RegisterLivestockReports()
{
    LSReportHooks::Hooks().ShowReconciliationReport = LSReconReport::ShowReconciliationReport;
    LSReportHooks::Hooks().ShowLADiaryByDateReport = LADiaryReports::ShowLADiaryByDateReport;
    LSReportHooks::Hooks().ShowLADiaryByPaddockReport = LADiaryReports::ShowLADiaryByPaddockReport;
}

} // namespace ReportsForms
