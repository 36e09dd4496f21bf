#pragma once
// The report framework's screens at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace ReportsForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;

// Puts the program's preview window in place for every report and connects the livestock reports.
void Register();
// Connects the screens the menus open: "ShowStandardReport" (report name, SQL, season, title), "ShowMultiClientReport"
// (kind), "ShowGraphList" (kind) and, once the crop reports fill CropReportHooks, "ShowCroppedAreasQAReport" (kind).
void Register(const TScreenRegistrar &Register);
// The livestock reports the mob engine's screens open (LSReportHooks).
void RegisterLivestockReports();

} // namespace ReportsForms
