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
    Registry::Entry<LSReportHooks::THooks>().ShowReconciliationReport = LSReconReport::ShowReconciliationReport;
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport = LADiaryReports::ShowLADiaryByDateReport;
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByPaddockReport = LADiaryReports::ShowLADiaryByPaddockReport;
}

} // namespace ReportsForms
