#pragma once
// The backup of the data files, as the main window's close and the menus call it.

namespace Backup {

// Backups are not part of this version yet: a note says so.
void ShowBackup();

} // namespace Backup
