// The edition's start-menu and desktop entries (freedesktop ".desktop" files) written for the installer.
#pragma once

#include "lib/vekutil/InstallVars.h"

#include <QString>

namespace Shortcuts {

struct TShortcutFolders {
    QString ProgramFolder;      // the machine setting "SQLInstallAppPath" of "\SOFTWARE\Olvenmar\Vek"
    QString SystemApplications; // "<prefix>/share/applications"; the prefix is the setting "InstallPrefix"
                                // of the same key, "/usr/local" when it is not set
    QString UserDesktop;        // the installing user's XDG desktop folder
    QString UserApplications;   // "$XDG_DATA_HOME/applications"
};

TShortcutFolders InstallFolders();

// A program argument as the desktop entry format quotes it inside Exec.
QString QuoteExecArgument(const QString &Argument);
// The entry's text: Name, Exec (the program and its arguments), the working folder and the icon file.
QString DesktopEntry(const QString &Name, const QString &Exec, const QString &Folder, const QString &Icon);

// Creates the entries of the edition the variables choose (standard "VEK 8", mid-tier "VEK Kezmarrow",
// enterprise "VEK Enterprise"; the server editions also get "<name> Admin.desktop" in the program folder,
// starting the program with "/Admin"), deleting old ones first. Problems are not reported: always 0.
int CreateShortcuts(const TInstallVarBlock *Block);

} // namespace Shortcuts
