#include "vek/reports/forms/ReportsForms.h"

#include "vek/base/Registry.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/records/DiaryServices.h"
#include "vek/reports/forms/DiaryReports.h"
#include "vek/reports/forms/LADiaryReports.h"
#include "vek/reports/forms/LSReconReport.h"
#include "vek/reports/forms/StdReport.h"
#include "vek/reports/forms/ovRepPreview.h"

namespace ReportsForms {

void Register()
{
    ovRepPreview::RegisterPreviewInterface();
    RegisterLivestockReports();
    // The paddock diary's day listings of the Reports menu.
    Registry::Entry<PadView::TDayReport>() = &DiaryReports::ShowDayReport;
}

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowStandardReport"), [](const QVariantList &Args) {
        StdReport::ShowStandardReport(Args.value(0).toString(), QString(), Args.value(1).toString(),
                                      Args.value(2).toString(), true, 0, Args.value(3).toString());
        return QVariant();
    });
}

void RegisterLivestockReports()
{
    Registry::Entry<LSReportHooks::THooks>().ShowReconciliationReport = LSReconReport::ShowReconciliationReport;
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByDateReport = LADiaryReports::ShowLADiaryByDateReport;
    Registry::Entry<LSReportHooks::THooks>().ShowLADiaryByPaddockReport = LADiaryReports::ShowLADiaryByPaddockReport;
}

} // namespace ReportsForms
