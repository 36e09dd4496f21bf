#pragma once
// The report framework's screens at start-up.

namespace ReportsForms {

// Puts the program's preview window in place for every report.
void Register();

} // namespace ReportsForms
