/*
 * Works out where data, templates, per-user files and work files live, from registry values and
 * flags passed in by the caller. Folder brings a path into one form first, so the other functions
 * can build longer paths by plain concatenation. DataFolder chooses between private, shared and
 * personal data and hands back the flags that follow from that choice; WorkFolderName takes flags
 * of the same kind in its rules. No result is kept between calls. TemplateFolder, DataFolder and
 * EnsureWorkFolder raise an Exception with a readable message when a folder they need is missing.
 */
#include "lib/ovdata/DataLocations.h"

#include "lib/ovutil/NTReg.h"
#include "lib/ovutil/ovFileUtils.h"
#include "lib/ovutil/ovStrings.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QStandardPaths>

namespace DataLocations {

QString Folder(const QString &Path)
{
    // Backslashes go first, so a path that already ends in one does not get a second delimiter:
    // both "C:\Data" and "C:\Data\" become "C:/Data/".
    return SysUtils::IncludeTrailingPathDelimiter(QString(Path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString PersonalFolder(const QString &AppFolder)
{
    try {
        // The shell folder "Personal"; when it is missing, the user's own documents folder, never a guessable
        // folder under the shared temporary folder.
        return Folder(ovFileUtils::GetMyDocumentsPath());
    } catch (...) {
        return Folder(AppFolder);
    }
}

QString TemplateFolder(const QString &AppFolder)
{
    const QString Result = Folder(AppFolder) + QStringLiteral("Template/");
    if (!SysUtils::DirectoryExists(Result))
        throw Exception(QStringLiteral("Template folder missing! (") + Result + QLatin1Char(')'));
    return Result;
}

QString UserDataFolder(const QString &AppFolder, bool MultiClientMultiUser, bool SharedData)
{
    // Per-user mode outranks shared data: with both flags on, the documents folder is used.
    if (!MultiClientMultiUser && SharedData)
        return Folder(AppFolder);
    const QString Result = PersonalFolder(AppFolder) + QStringLiteral("VEK/");
    // A failure to create the folder is swallowed and the path returned anyway, so a caller cannot
    // take its existence for granted.
    try {
        SysUtils::ForceDirectories(Result);
    } catch (...) {
    }
    return Result;
}

QString UnableToLocateData(const QString &Folder)
{
    return SysUtils::Format(QStringLiteral("I was unable to locate your data at \"%s\".\r\nPlease contact your system "
                                           "administrator."),
                            {Folder});
}

TDataFolder DataFolder(const QString &AppFolder, bool MultiClient, const QString &UserName)
{
    TDataFolder Result;
    Result.SharedData = NTReg::GetRegistryBoolean(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SharedData"), true);
    if (MultiClient) {
        QString Private = NTReg::GetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("PrivateDataPath"),
                                                   QString());
        if (!Private.isEmpty()) {
            Private = Folder(Private);
            // The test covers the configured root, before the user name is added. With "D:\Data"
            // and user "ann" the check is on "D:/Data/" and the result is "D:/Data/ann/".
            if (!SysUtils::DirectoryExists(Private))
                throw Exception(UnableToLocateData(Private));
            if (NTReg::GetRegistryInteger(HKEY_LOCAL_MACHINE, kVekKey,
                                          QStringLiteral("PrivateDataPath_AppendUserName"), 0) != 0)
                Private += ovStrings::ValidateFileName(UserName) + QLatin1Char('/');
            Result.Folder = Private;
            Result.PrivateDataPath = Private;
            Result.MultiClientMultiUser = true;
            // Private data switches sharing off even when the registry value read above says
            // otherwise.
            Result.SharedData = false;
            return Result;
        }
    }
    if (Result.SharedData) {
        Result.Folder = Folder(AppFolder);
        return Result;
    }
    const QString Personal = PersonalFolder(AppFolder);
    if (!SysUtils::DirectoryExists(Personal))
        throw Exception(UnableToLocateData(Personal));
    Result.Folder = Personal + QStringLiteral("VEK/");
    // Unlike in UserDataFolder, an exception from creating the folder reaches the caller here.
    SysUtils::ForceDirectories(Result.Folder);
    return Result;
}

QString WorkFolderName(const TWorkFolderRules &Rules)
{
    QString Result;
    // Per-user mode with no "WorkPath" leaves Result empty and does not try the program folder; it
    // goes on to the shell folder below.
    if (Rules.MultiClientMultiUser) {
        const QString Work =
            NTReg::GetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("WorkPath"), QString());
        if (!Work.isEmpty())
            Result = Folder(Work) + ovStrings::ValidateFileName(Rules.UserName) + QLatin1Char('/');
    } else if (Rules.SharedData && Rules.SharedDataInProgramFolder) {
        Result = Folder(Rules.AppFolder);
    }
    if (Result.isEmpty()) {
        const QString Shell = NTReg::GetRegistryString(HKEY_CURRENT_USER, kShellFolders, Rules.ShellFolderValue,
                                                       QString());
        QString Base;
        if (!Shell.isEmpty() && SysUtils::DirectoryExists(Folder(Shell)))
            Base = Shell;
        else
            // The user's own data folder, never a guessable one under the shared temporary folder.
            Base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Qt returns an empty string when it can determine no location, and an empty base would
        // otherwise lose the user's home.
        if (Base.isEmpty())
            Base = QDir::homePath() + QStringLiteral("/.local/share");
        Result = Folder(Base) + QStringLiteral("Olvenmar/VEK/");
    }
    return Result;
}

void EnsureWorkFolder(const QString &Folder)
{
    SysUtils::ForceDirectories(Folder);
    // The outcome of the creation is judged by looking for the folder, since the call's return
    // value is not used.
    if (!SysUtils::DirectoryExists(Folder))
        throw Exception(SysUtils::Format(QStringLiteral("I was unable to locate your work path at \"%s\".\r\nPlease "
                                                        "contact your system administrator."),
                                         {Folder}));
}

QString WorkFolder(const TWorkFolderRules &Rules)
{
    const QString Result = WorkFolderName(Rules);
    EnsureWorkFolder(Result);
    return Result;
}

} // namespace DataLocations
