#pragma once
// Data locations: the program's folders (program, data, work, user, mapping data, templates), the database
// driver's aliases that point at each database file, the data folder made from the template databases on first
// use, empty database files, the current client's register row and the main window's caption.
//
// Paths use "/" and end with "/". Names are case-sensitive on this system while the program's callers spell one
// database several ways ("VEKWork.MDB", "VekWork.mdb"), so every database file name goes through
// ResolveDatabaseFileName: an existing file is found whatever its case, a new one gets one spelling.

#include "vek/db/Context.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace Global {

// ---- Database file names

// The spelling every new file of a database gets.
inline const QString VekFileName = QStringLiteral("VEK.mdb");
inline const QString ClientsAndBudgetsFileName = QStringLiteral("ClientsAndBudgets.mdb");
inline const QString VekWorkFileName = QStringLiteral("VEKWork.mdb");
inline const QString VekQueriesFileName = QStringLiteral("VEKQueries.mdb");
inline const QString KestrabaseFileName = QStringLiteral("Kestrabase.mdb");
inline const QString MappingDDFFileName = QStringLiteral("MappingDDF.mdb");
inline const QString MappingFileName = QStringLiteral("Mapping.mdb");
inline const QString BudgetFileName = QStringLiteral("Budgets/Budget1.mdb");

// The name's one spelling: a known database's spelling above, otherwise the name with its extension in lower
// case. "\" becomes "/".
QString CanonicalDatabaseFileName(const QString &Name);
// The full name of the database file Name (which may hold sub-folders) in Folder: each part that exists on disk
// in some case is taken as it is on disk (the exact spelling first, then the canonical one, then the first in
// name order); the parts that do not exist get their canonical spelling.
QString ResolveDatabaseFileName(const QString &Folder, const QString &Name);
// The same for a full file name: the file is resolved in its folder, the folder taken as given.
QString ResolveDatabaseFilePath(const QString &FileName);

// ---- Program paths, set by InitialiseGlobalPaths

inline QString &AppPath = AppContext::Current.Session.Paths.AppPath;
inline QString &DatabasePath = AppContext::Current.Session.Paths.DatabasePath;
inline QString &TempPath = AppContext::Current.Session.Paths.TempPath;
inline QString &UserPath = AppContext::Current.Session.Paths.UserPath;
// The private data folder when one is configured, else empty.
inline QString &PrivateDataPath = AppContext::Current.Session.Paths.PrivateDataPath;
inline QString &MappingUserDataPath = AppContext::Current.Session.Paths.MappingUserDataPath;
// Data in the program folder for all users (registry value "SharedData", on when missing).
inline bool &SharedData = AppContext::Current.Session.Paths.SharedData;
// Private data folders per user (a private data path is configured).
inline bool &MultiClientMultiUser = AppContext::Current.Session.Paths.MultiClientMultiUser;

// The folder GetAppPath gives; empty (the default) is the folder of the program file. Tests and relocated
// installations set it.
void SetProgramFolder(const QString &Folder);
// The folder of the program file.
QString GetAppPath();
// The user's documents folder ("Personal" of the shell folders, else the desktop's documents folder); AppPath
// when that fails.
QString GetPersonalFolder();
// The work folder: the user's data folder ("AppData" of the shell folders, else the desktop's data folder)
// + "Olvenmar/VEK/", created; raises when it cannot be made.
QString GetWorkPath();
// AppPath with shared data, else the personal folder + "VEK/" (created).
QString GetDefaultDataPath();
// Reads "SharedData"; with the multi-client edition a configured private data path is the data folder (and
// switches private-data mode on); otherwise the default data folder.
QString GetDatabasePath();
// AppPath + "Template/"; raises when it is missing.
QString GetTemplatePath();
QString GetUserPath();
QString GetMappingUserDataPath();
// Sets the path variables; a failure goes to the error trap.
void InitialiseGlobalPaths();
// Holds the data folder for this run of the program (a lock on the file DataFolderLockName in it, kept until the
// program ends): false while another running copy of the program holds it. A folder that cannot take the lock
// file is not refused here; the start-up's own checks find what is wrong with it.
bool HoldDataFolder(const QString &Folder);
inline const QString DataFolderLockName = QStringLiteral("VekRunning.lock");
// The lines of the start-up log's path report.
QStringList GetPathReport();
// Puts every path variable and flag back to its start value (tests).
void ResetGlobalPaths();

// ---- Aliases

// The program's aliases; the registry name of each is its name here.
enum class TVekAlias {
    VEK,
    VEKMaster,
    VEKClientsAndBudgets,
    VEKWork,
    Mapping,
    KRNKestrabase,
    VekQueries,
    MappingData,
    VekSrcTemp,
    VEKDstTemp,
    VEKSyncWork,
    P2P
};
QString AliasName(TVekAlias Alias);

// The file the driver's key of the alias points at (the machine's key with shared data and for the queries
// alias, else the user's); empty when there is none.
QString GetAliasPath(TVekAlias Alias);
// Sets up the aliases at start-up unless the machine's "AdjustDBAliasPaths" value is off.
void AdjustDBAliasPaths();
// Private data: the user's aliases, the work files and the data folder made from the templates. A failure is
// shown, the program is told to end and a silent abort unwinds the start-up.
void SetupUserAliases();
// Shared data: the machine's aliases; the user's own alias keys are removed so that the machine's apply.
void SetupLocalMachineAliases();
// Creates the data folder and its sub-folders and copies the missing template databases into it; files that
// exist are kept. A data folder made new takes its main dataset, register and map store from the started templates
// when they are usable (StartedTemplatesUsable), so that its first start finds their data steps done.
void SetupDataFolder(const QString &DataFolder);
// The started templates: the main dataset, register and map store as the build's own first start left them once
// their data steps had run (GetTemplatePath() + "Started/"), with the configuration file of that start beside them.
QString GetStartedTemplatePath();
// The databases a started template holds.
const QStringList &StartedTemplateFiles();
// True when every started template is there, none is older than the template it was started from, and the
// program's configuration file is the one they were started with (the editions decide which data steps run).
bool StartedTemplatesUsable();
// Keeps the data folder's databases as the started templates, the configuration file with them. Raises when a copy
// fails. The databases must be closed, and the dataset's own identity (its DBID setting) removed first, so that
// every data folder made from them makes its own.
void KeepStartedTemplates(const QString &DataFolder);
// Points the alias at the database file; False after a reported failure (VEKWork is refused).
bool SetVekDBPath(TVekAlias Alias, const QString &FileName);
// An empty database file. An existing file is kept (True) unless Overwrite; False after a shown failure.
bool CreateBlankMDB(const QString &FileName, bool Overwrite);

// ---- Program end

// Tells the program to end as soon as its start-up unwinds (the main block checks it before showing a window).
void TerminateApplication();
bool ApplicationTerminated();
void ResetApplicationTerminated();

// ---- Client register and caption

// The register's condition for one client, put after "SELECT ... FROM ClientBudget ".
QString ClientRegisterWhere(int ClientID);

// One item of the current client's register row: 0 ID, 1 ChildName, 2 ChildType ("CLIENT" or "BUDGET", else
// empty), 3 Email, 4 Address1, 5 Address2, 6 State, 7 Postcode, 8 Phone, 9 FAX, 10 Mobile, 11 ContactFirstName,
// 12 ContactLastName, 13 CustomerNum; other kinds leave Text as it is. Raises the register's EClientNotFound
// without a row.
void ReadCurrentClientInfo(int Kind, QString &Text);
// The same for callers that pass a value of their own first; it is not used.
void GetCurrentClientInfo(int Ignored, int Kind, QString &Text);
// The name of client 1 from the register; empty when there is none or on any error.
QString GetDefaultClientName();
// The same without the characters file and profile names cannot hold, trimmed.
QString GetSafeDefaultClientName();
// The About window's two display modes, shown in the enterprise caption.
void SetCaptionModes(bool FAMode, bool CAMode);
// The main window's caption: the client's name; with Details the version, the user and the date as the edition
// shows them.
QString GetMainFormCaption(bool Details, bool DoubleAmpersands);

} // namespace Global
