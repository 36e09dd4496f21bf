#pragma once
// The report engine's temporary files ("qrp*.tmp") live in a folder of this program's own under the temporary
// folder, and only that folder is cleared at the end of a run: the shared temporary folder (or a drive's root)
// holds other programs' files.

#include <QString>

namespace Global {

// The temporary folder + "vek-<user id>/", made (owner access only) when missing, when it is this user's own folder
// closed to others; otherwise a private folder made for this run beside it. Ends with "/".
QString ReportTempFolder();
// Deletes "qrp*.tmp" in ReportTempFolder(); returns how many were deleted. Never raises.
int RemoveTempReportFiles();

} // namespace Global
