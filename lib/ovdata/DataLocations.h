#pragma once
// The rules that find the data, template, user and work folders, as functions of the data-location flags. The
// program calls them with its session's flags (vek/db/GlobalPaths.h), the chemical database library with its
// own. Paths use "/" and end with "/".

#include <QString>

namespace DataLocations {

// The installation's key in the machine settings ("SharedData", "PrivateDataPath", "WorkPath", ...).
inline const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");
inline const QString kShellFolders =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Slashes turned to "/", a trailing "/" added.
QString Folder(const QString &Path);

// The user's documents folder; AppFolder when it cannot be found.
QString PersonalFolder(const QString &AppFolder);
// AppFolder + "Template/"; raises "Template folder missing! (<folder>)" when it does not exist.
QString TemplateFolder(const QString &AppFolder);
// With per-user data, or without shared data, the documents folder + "VEK/" (created, failures ignored);
// otherwise the program folder.
QString UserDataFolder(const QString &AppFolder, bool MultiClientMultiUser, bool SharedData);

// Where the data lives, and the flags that finding it set.
struct TDataFolder {
    QString Folder;
    bool SharedData = true;
    // Per-user data from a configured private data path (shared data and shared map data then off).
    bool MultiClientMultiUser = false;
    QString PrivateDataPath;
};
// Reads "SharedData" (on when missing); in multi-client mode a configured "PrivateDataPath" is the data folder
// (raising "I was unable to locate your data at ..." when it does not exist), with the user's name (without the
// characters a file name cannot hold) appended when "PrivateDataPath_AppendUserName" is set; otherwise the
// program folder with shared data, else the documents folder + "VEK/" (created).
TDataFolder DataFolder(const QString &AppFolder, bool MultiClient, const QString &UserName);
// "I was unable to locate your data at "<folder>".\r\nPlease contact your system administrator."
QString UnableToLocateData(const QString &Folder);

// What the work folder depends on.
struct TWorkFolderRules {
    QString AppFolder;
    // The shell folder the work folder is made in ("AppData", "Local AppData").
    QString ShellFolderValue = QStringLiteral("AppData");
    // Per-user data: the machine's "WorkPath" + the user's name, when that value is set.
    bool MultiClientMultiUser = false;
    // Shared data without per-user data puts the work files in the program folder.
    bool SharedDataInProgramFolder = false;
    bool SharedData = false;
    QString UserName;
};
// The work folder's name by the rules (nothing is created).
QString WorkFolderName(const TWorkFolderRules &Rules);
// Creates the folder; raises "I was unable to locate your work path at ..." when it still does not exist.
void EnsureWorkFolder(const QString &Folder);
// The two above.
QString WorkFolder(const TWorkFolderRules &Rules);

} // namespace DataLocations
