#pragma once
// The data-merging commands of the main window: log an update file in (activity 7), log a client out to a file (8),
// write the remote's update file (9), refresh the remote from the master's file (10), and the master's re-activation of
// livestock data entry while a dataset is logged out; and the livestock information system's list import (activity 6)
// with its three exports (3, 4 and 11).

#include <QString>

namespace DataMerging {

// Connects the transfer window's activities 3, 4, 6, 7 to 11 and the menu items' commands.
void Register();

// The transfer window with the activity on the file: 8 and 9 write it, 10 reads it. ZipFile (activity 9) is the
// archive the XML work file is zipped into. True when the activity completed.
bool RunTransfer(int Activity, const QString &FileName, const QString &ZipFile = QString());

// The question "Activate LiveStock Data Entry"; on Yes livestock data entry is allowed again. True on Yes.
bool ReactivateLivestockDataEntry();

} // namespace DataMerging
