#pragma once
// The report framework's screens at start-up.

namespace ReportsForms {

// Puts the program's preview window in place for every report and connects the livestock reports.
void Register();
// The livestock reports the mob engine's screens open (LSReportHooks).
void RegisterLivestockReports();

} // namespace ReportsForms
