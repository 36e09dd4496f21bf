/*
 * Works out where the program's databases and folders lie and points the database aliases at them.
 * InitialiseGlobalPaths fills the path variables in a fixed order, because GetDatabasePath also
 * sets SharedData and MultiClientMultiUser, on which the user path and the aliases depend.
 * AdjustDBAliasPaths then writes the aliases for the machine or for the user; the user's way also
 * fills a new data folder from the templates. Database names go through ResolveDatabaseFileName,
 * so a file spelled in another case is still found. The last functions read the client register
 * and build the main window's caption.
 */
#include "vek/db/GlobalPaths.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/DataLocations.h"
#include "lib/ovdata/unMDBUtil.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovutil/ovFileUtils.h"
#include "lib/ovutil/ovStrings.h"
#include "platform/db/FileReplace.h"
#include "platform/registry/RegistryStore.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Context.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/WinNetUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Global {

namespace {

const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");
const QString kAliasKey = QStringLiteral("\\Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\");

// Empty means the folder of the running executable.
QString g_programFolder;
// Set by TerminateApplication, for code that runs while no event loop can be told to quit.
bool g_terminated = false;

// The spellings of the program's own database files and folders.
const QStringList &KnownSpellings()
{
    static const QStringList names = {VekFileName,      ClientsAndBudgetsFileName, VekWorkFileName,
                                      VekQueriesFileName, KestrabaseFileName,      MappingDDFFileName,
                                      MappingFileName,  QStringLiteral("Budgets"), QStringLiteral("Budget1.mdb")};
    return names;
}

QString CanonicalPart(const QString &Part, bool Last)
{
    // A known name takes its listed spelling, so "budgets" becomes "Budgets". Of other names only
    // the extension of the last part changes: "Farm.MDB" becomes "Farm.mdb", while a folder
    // "Old.Data" is kept.
    for (const QString &known : KnownSpellings())
        if (known.compare(Part, Qt::CaseInsensitive) == 0)
            return known;
    const auto dot = Part.lastIndexOf(QLatin1Char('.'));
    if (!Last || dot < 0)
        return Part;
    return Part.left(dot) + Part.mid(dot).toLower();
}

QString Slashed(const QString &Path)
{
    return QString(Path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString Folder(const QString &Path)
{
    return SysUtils::IncludeTrailingPathDelimiter(Slashed(Path));
}

QString AppFolder()
{
    // Once AppPath is filled it wins over a later SetProgramFolder; until then the folder is
    // worked out at each call.
    return AppPath.isEmpty() ? GetAppPath() : AppPath;
}

QString MessageOf(std::exception_ptr E)
{
    return MessageHooks::ExceptionMessage(E);
}

void SetUserAlias(const QString &Alias, const QString &File)
{
    DBAlias::SetAccessAliasPath(Alias, File, HKEY_CURRENT_USER);
}

void SetMachineAlias(const QString &Alias, const QString &File)
{
    DBAlias::SetAccessAliasPath(Alias, File, HKEY_LOCAL_MACHINE);
}

// Copies a template database into the folder unless the folder has it already (in any case).
void CopyTemplate(const QString &Template, const QString &Destination, const QString &Name)
{
    ovFileUtils::SafeFileCopy(ResolveDatabaseFileName(Template, Name), ResolveDatabaseFileName(Destination, Name),
                              TSafeCopyOptions(TSafeCopyOption::scDontCopyIfExists));
}

// The chemical database is written beside itself (updates, imports), and the program folder is read-only: the
// first start copies the program's file into the shared data folder, and that copy is used. Without either file
// the program folder's name is kept.
QString KestrabaseDataCopy(const QString &Program, const QString &Data)
{
    const QString copy = ResolveDatabaseFileName(Data, KestrabaseFileName);
    if (QFileInfo::exists(copy))
        return copy;
    const QString original = ResolveDatabaseFileName(Program, KestrabaseFileName);
    if (!QFileInfo::exists(original))
        return original;
    CopyTemplate(Program, Data, KestrabaseFileName);
    return copy;
}

QString OnOff(bool Value)
{
    return Value ? QStringLiteral("ON") : QStringLiteral("OFF");
}

QString ZeroOne(bool Value)
{
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

// These two modes only add text to the caption, and only with UseEnterprise on.
bool g_faMode = false;
bool g_caMode = false;

} // namespace

// ---- Database file names

QString CanonicalDatabaseFileName(const QString &Name)
{
    // Both slashes separate and empty parts vanish, so "budgets\BUDGET1.MDB" becomes
    // "Budgets/Budget1.mdb". A leading slash is lost as well, which makes this a function for
    // relative names.
    const QStringList parts = Slashed(Name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList canonical;
    for (qsizetype i = 0; i < parts.size(); ++i)
        canonical << CanonicalPart(parts[i], i == parts.size() - 1);
    return canonical.join(QLatin1Char('/'));
}

// Walks Name part by part and prefers the canonical spelling, then an entry that differs only in
// case, then the canonical spelling again for something not there yet. With "BUDGETS/budget1.MDB"
// on disk, "Budgets/Budget1.mdb" resolves to the disk's spelling. Folder_ itself is taken as
// given, apart from its slashes.
QString ResolveDatabaseFileName(const QString &Folder_, const QString &Name)
{
    QString path = Folder(Folder_);
    const QStringList parts = Slashed(Name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString canonical = CanonicalPart(parts[i], i == parts.size() - 1);
        QString chosen = canonical;
        QDir dir(path);
        // The folder is listed only when the canonical name is missing, so the usual case costs
        // one file test per part.
        if (dir.exists() && !QFileInfo::exists(path + canonical)) {
            // Sorted, so that every caller picks the same one of several spellings.
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &entry : entries)
                if (entry.compare(canonical, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    break;
                }
        }
        // The spelling found becomes the folder in which the next part is looked up.
        path += chosen;
        if (i < parts.size() - 1)
            path += QLatin1Char('/');
    }
    return path;
}

QString ResolveDatabaseFilePath(const QString &FileName)
{
    const QString file = Slashed(FileName);
    const auto slash = file.lastIndexOf(QLatin1Char('/'));
    // A bare name is looked up in the current folder as "./name"; mid(2) cuts the "./" off again,
    // so the result stays relative.
    if (slash < 0)
        return ResolveDatabaseFileName(QStringLiteral("."), file).mid(2);
    // Only the file name is matched without regard to case; its folder must be spelled as on disk.
    return ResolveDatabaseFileName(file.left(slash + 1), file.mid(slash + 1));
}

// ---- Program paths

void SetProgramFolder(const QString &Folder)
{
    g_programFolder = Folder;
}

QString GetAppPath()
{
    return Folder(g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder);
}

QString GetPersonalFolder()
{
    return DataLocations::PersonalFolder(AppFolder());
}

QString GetWorkPath()
{
    DataLocations::TWorkFolderRules Rules;
    Rules.AppFolder = AppFolder();
    Rules.UserName = GetWindowsUserName();
    return DataLocations::WorkFolder(Rules);
}

QString GetDefaultDataPath()
{
    if (SharedData)
        return AppFolder();
    const QString personal = GetPersonalFolder();
    // A missing personal folder is an error and is not made here; only the VEK folder inside it
    // is.
    if (!SysUtils::DirectoryExists(personal))
        throw Exception(DataLocations::UnableToLocateData(personal));
    const QString folder = personal + QStringLiteral("VEK/");
    SysUtils::ForceDirectories(folder);
    return folder;
}

QString GetDatabasePath()
{
    // More than a getter: each call sets SharedData afresh, and a folder for several clients and
    // users also switches on MultiClientMultiUser and Network1 and sets the private path. Nothing
    // here switches those off again.
    const DataLocations::TDataFolder Data =
        DataLocations::DataFolder(AppFolder(), Version::Flags().UseMultiClient, GetWindowsUserName());
    SharedData = Data.SharedData;
    if (Data.MultiClientMultiUser) {
        MultiClientMultiUser = true;
        Version::Flags().Network1 = true;
        PrivateDataPath = Data.PrivateDataPath;
        // Only the mode of this run changes; SetSharedMappingData would write the registry value
        // too.
        SetSharedMapMode(false);
    }
    return Data.Folder;
}

QString GetTemplatePath()
{
    return DataLocations::TemplateFolder(AppFolder());
}

QString GetUserPath()
{
    // Uses the two flags that GetDatabasePath sets, so that must have run first.
    return DataLocations::UserDataFolder(AppFolder(), MultiClientMultiUser, SharedData);
}

QString GetMappingUserDataPath()
{
    try {
        // These are Windows variables; where neither is set, the mapping data lies below the
        // program folder.
        QString programFiles = qEnvironmentVariable("ProgramFiles(x86)");
        if (programFiles.isEmpty())
            programFiles = qEnvironmentVariable("ProgramFiles");
        if (!programFiles.isEmpty())
            return Folder(programFiles) + QStringLiteral("Olvenmar/User Data/Mapping/");
    } catch (...) {
    }
    return AppFolder() + QStringLiteral("User Data/Mapping/");
}

void InitialiseGlobalPaths()
{
    try {
        AppPath = GetAppPath();
        // Must come before GetUserPath, which reads the flags this call sets.
        DatabasePath = GetDatabasePath();
        TempPath = ovFileUtils::GetTemporaryPath();
        UserPath = GetUserPath();
        MappingUserDataPath = GetMappingUserDataPath();
        // Both logs go to the user folder, so they can be placed only once it is known. An
        // exception earlier on skips these lines; it is reported and not passed on, so the caller
        // goes on with the paths set so far.
        dbUtil::SetDebugLogFolder(UserPath);
        MapGlobal::SetLogFolder(UserPath);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("FilePaths.InitialiseGlobalPaths() - Unable to config program paths"));
    }
}

// False means only that someone else holds the folder. When the lock file cannot be opened, or
// locking fails for another reason, the answer is True, so a folder that takes no lock does not
// keep the program from starting.
bool HoldDataFolder(const QString &Folder)
{
    // One descriptor for the program's life: closing it (or the program ending, however) lets the lock go.
    static int held = -1;
    static QString heldFolder;
    const QString folder = Folder.endsWith(u'/') ? Folder : Folder + u'/';
    // Asking again for the folder already held must not open the file anew: flock treats a second
    // descriptor as a rival, and the program would find itself busy.
    if (held >= 0 && heldFolder == folder)
        return true;
    const QByteArray name = QFile::encodeName(folder + DataFolderLockName);
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // beyond this program's end.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    // LOCK_NB gives the answer at once instead of waiting for the other holder to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return !busy;
    }
    // The old folder is let go only after the new one is locked, so a failed change leaves the old
    // lock in place.
    if (held >= 0)
        ::close(held);
    held = fd;
    heldFolder = folder;
    return true;
}

QStringList GetPathReport()
{
    // The work and mapping paths are worked out at the call, while the other paths are shown as
    // stored. Comparing them can therefore show a setting that changed after the start.
    const Version::TVersionFlags &f = Version::Flags();
    return {QStringLiteral("Enterprise Version = 0"),
            QStringLiteral("Windows UserName = ") + GetWindowsUserName(),
            QStringLiteral("AppPath = ") + AppPath,
            QStringLiteral("Database Path = ") + DatabasePath,
            QStringLiteral("TempPath = ") + TempPath,
            QStringLiteral("UserPath = ") + UserPath,
            QStringLiteral("PrivateDataPath = ") + PrivateDataPath,
            QStringLiteral("WorkPath = ") + GetWorkPath(),
            QStringLiteral("MappingUserDataPath = ") + GetMappingUserDataPath(),
            QStringLiteral("MultiClient = ") + ZeroOne(f.UseMultiClient),
            QStringLiteral("MultiClientMultiUser = ") + ZeroOne(MultiClientMultiUser),
            QStringLiteral("Shared Data = ") + OnOff(SharedData),
            QStringLiteral("Shared Mapping Data (Default) = ") + OnOff(SharedMapMode()),
            QStringLiteral("Network1 = ") + ZeroOne(f.Network1),
            QStringLiteral("Network2 = ") + ZeroOne(f.Network2)};
}

void ResetGlobalPaths()
{
    // Puts back the paths, the program folder, the end flag and the caption modes. The version
    // flags, the shared-map mode and the lock of HoldDataFolder are not touched.
    AppContext::Current.Session.Paths = AppContext::TPaths{};
    g_programFolder.clear();
    g_terminated = false;
    g_faMode = g_caMode = false;
}

// ---- Aliases

QString AliasName(TVekAlias Alias)
{
    // Indexed by the enum's value, so the names must stand in the order of TVekAlias; a new alias
    // needs its name at the same place.
    static const char *const names[] = {"VEK",         "VEKMaster",  "VEKClientsAndBudgets", "VEKWork",
                                        "Mapping",     "KRNKestrabase", "VekQueries",        "MappingData",
                                        "VekSrcTemp",  "VEKDstTemp", "VEKSyncWork",          "P2P"};
    return QString::fromLatin1(names[int(Alias)]);
}

QString GetAliasPath(TVekAlias Alias)
{
    // VekQueries is read from the machine's root in either mode, the other aliases from the root
    // that SharedData selects. A missing entry gives an empty text.
    const HKEY root = SharedData || Alias == TVekAlias::VekQueries ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    return GetRegistryString(root, kAliasKey + AliasName(Alias), QStringLiteral("Path"), QString());
}

void AdjustDBAliasPaths()
{
    // A machine-wide switch that leaves the aliases as they are when off; a missing value counts
    // as on.
    if (!GetRegistryBoolean(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("AdjustDBAliasPaths"), true))
        return;
    // SharedData must be current, so GetDatabasePath has to run before this.
    if (SharedData)
        SetupLocalMachineAliases();
    else
        SetupUserAliases();
}

void SetupUserAliases()
{
    try {
        // The aliases, new on a first start, are written in one commit (before any message below is shown).
        const TRegistryStore::TBatch batch(TRegistryStore::Root(HKEY_CURRENT_USER));
        const QString work = GetWorkPath();
        // Called before MultiClientMultiUser is tested, because this call may switch it on.
        const QString data = GetDatabasePath();
        const QString app = AppFolder();
        SetUserAlias(QStringLiteral("VEKWork"), ResolveDatabaseFileName(work, VekWorkFileName));
        if (MultiClientMultiUser) {
            // With several clients and users the register lies in the work folder, as a copy of
            // the template, and the data folder is not set up from here.
            SetUserAlias(QStringLiteral("VEKClientsAndBudgets"), ResolveDatabaseFileName(work, ClientsAndBudgetsFileName));
            CopyTemplate(GetTemplatePath(), work, ClientsAndBudgetsFileName);
        } else {
            SetUserAlias(QStringLiteral("VEKClientsAndBudgets"), ResolveDatabaseFileName(data, ClientsAndBudgetsFileName));
            // Fills the data folder before KestrabaseDataCopy, below, puts its file there.
            SetupDataFolder(data);
        }
        // The work database is copied only when missing, so an existing one keeps its contents.
        CopyTemplate(GetTemplatePath(), work, VekWorkFileName);
        SetUserAlias(QStringLiteral("KRNKestrabase"), KestrabaseDataCopy(app, data));
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        VekMessage::ShowMessageBox(QStringLiteral("Setup Error"), QStringLiteral("Problem"), MessageOf(e), 2, 1);
        // This call returns, since it only sets the flag and perhaps asks the event loop to quit;
        // Abort then stops the start-up code that called.
        TerminateApplication();
        Abort();
    }
}

void SetupLocalMachineAliases()
{
    // Raised outside the try, so it reaches the caller, whereas the failures below end in the
    // error trap.
    if (MultiClientMultiUser)
        throw Exception(QStringLiteral("MultiClientMultiUser and SharedData mode cannot be set at the same time!"));
    try {
        const QString data = DatabasePath.isEmpty() ? GetDatabasePath() : DatabasePath;
        const QString work = GetWorkPath();
        const QString app = AppFolder();
        SetMachineAlias(QStringLiteral("VEKClientsAndBudgets"), ResolveDatabaseFileName(data, ClientsAndBudgetsFileName));
        SetMachineAlias(QStringLiteral("VEKQueries"), ResolveDatabaseFileName(app, VekQueriesFileName));
        SetMachineAlias(QStringLiteral("KRNKestrabase"), KestrabaseDataCopy(app, data));
        SetMachineAlias(QStringLiteral("VEKWork"), ResolveDatabaseFileName(work, VekWorkFileName));
        SetMachineAlias(QStringLiteral("MappingDDF"), ResolveDatabaseFileName(app, MappingDDFFileName));
        // Entries of these names under the user's root are deleted, so that none from an earlier
        // user set-up stays beside the machine's aliases.
        for (const char *alias : {"VEK", "VEKWork", "VEKMaster", "VEKQueries", "VEKClientsAndBudgets", "VekSrcTemp",
                                  "VEKDstTemp", "Mapping", "MappingData", "KRNKestrabase"}) {
            // Each deletion has its own try, so one key that cannot be removed does not keep the
            // rest.
            try {
                if (TRegistryStore *store = TRegistryStore::Root(HKEY_CURRENT_USER))
                    store->DeleteKey(kAliasKey + QString::fromLatin1(alias) + QLatin1Char('\\'));
            } catch (...) {
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SetupLocalMachineAliases"));
    }
}

QString GetStartedTemplatePath()
{
    return GetTemplatePath() + QStringLiteral("Started/");
}

const QStringList &StartedTemplateFiles()
{
    // The one list that StartedTemplatesUsable, KeepStartedTemplates and SetupDataFolder work
    // through; a file added here is checked, kept and copied by all three.
    static const QStringList files = {VekFileName, ClientsAndBudgetsFileName, MappingFileName};
    return files;
}

namespace {

const QString kConfigFile = QStringLiteral("VEKExe.config");

QByteArray FileBytes(const QString &Name)
{
    // A file that cannot be opened reads as empty, just like an empty one, so callers must test
    // for existence themselves where that matters.
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool StartedTemplatesUsable()
{
    const QString templates = GetTemplatePath();
    const QString started = templates + QStringLiteral("Started/");
    for (const QString &name : StartedTemplateFiles()) {
        const QFileInfo copy(ResolveDatabaseFileName(started, name));
        const QFileInfo original(ResolveDatabaseFileName(templates, name));
        // One missing file or one copy older than its template rejects the whole set; equal times
        // pass. A template replaced by a newer one thus puts the started copies out of use until
        // they are made again.
        if (!copy.isFile() || !original.isFile() || copy.lastModified() < original.lastModified())
            return false;
    }
    // The config kept beside the copies must match the program's byte for byte. The test for
    // existence is needed because a missing copy and a missing original would both read as empty
    // and compare equal.
    return QFileInfo::exists(started + kConfigFile) &&
           FileBytes(started + kConfigFile) == FileBytes(AppFolder() + kConfigFile);
}

void KeepStartedTemplates(const QString &DataFolder)
{
    const QString started = GetStartedTemplatePath();
    if (!QDir().mkpath(started))
        throw Exception(QStringLiteral("The folder \"%1\" cannot be made").arg(started));
    for (const QString &name : StartedTemplateFiles()) {
        QString message;
        const QString source = ResolveDatabaseFileName(Folder(DataFolder), name);
        const QString copy = ResolveDatabaseFileName(started, name);
        // Any result but 0 is a failure, with its reason in message.
        if (DBFiles::CopyDatabaseFile(source, copy, &message) != 0)
            throw Exception(QStringLiteral("%1 cannot be kept as a started template: %2").arg(name, message));
        // Readable as the templates are by everyone who starts the program.
        QFile::setPermissions(copy, QFileInfo(ResolveDatabaseFileName(GetTemplatePath(), name)).permissions());
    }
    // Written last: without it the copies are not used.
    QFile::remove(started + kConfigFile);
    // QFile::copy does not overwrite, hence the removal before it. When the program folder has no
    // config, none is kept and StartedTemplatesUsable answers False.
    const QString config = AppFolder() + kConfigFile;
    if (QFileInfo::exists(config) && !QFile::copy(config, started + kConfigFile))
        throw Exception(QStringLiteral("%1 cannot be kept beside the started templates").arg(kConfigFile));
}

void SetupDataFolder(const QString &DataFolder)
{
    const QString data = Folder(DataFolder);
    // Made outside the list of additions below, so the data folder itself stays after a failure.
    ovFileUtils::SafeCreateDirectory(data);
    const QString templates = GetTemplatePath();
    // A data folder made new whose first start would run the same data steps the build's own first start ran.
    bool fresh = true;
    // One file already there is enough to make the folder not fresh. With only the register
    // present, for example, the other two come from the plain templates, so started copies are not
    // mixed with existing data.
    for (const QString &name : StartedTemplateFiles())
        fresh = fresh && !QFileInfo::exists(ResolveDatabaseFileName(data, name));
    const bool started = fresh && StartedTemplatesUsable();
    if (started)
        dbUtil::DebugLogLine(QStringLiteral("First start: the main dataset, register and map store copied from the "
                                            "started templates in \"") +
                             GetStartedTemplatePath() + QLatin1Char('"'));
    // What this call adds, so that a first run that fails leaves no half-made data folder behind.
    QStringList made;
    // A path is noted before it is made, so a step that fails halfway is cleared up too. What
    // existed before is not noted and so is not removed.
    const auto makeFolder = [&made](const QString &Folder) {
        if (!QFileInfo::exists(Folder))
            made << Folder;
        ovFileUtils::SafeCreateDirectory(Folder);
    };
    const auto copy = [&](const QString &Name, const QString &From) {
        // Resolved first, so a file present in another spelling counts as present, both for the
        // list and for the copy.
        const QString target = ResolveDatabaseFileName(data, Name);
        if (!QFileInfo::exists(target))
            made << target;
        CopyTemplate(From, data, Name);
    };
    try {
        // With several clients and users only the started files are copied; the budget file and
        // the client folders are left out.
        if (!MultiClientMultiUser) {
            makeFolder(ResolveDatabaseFileName(data, QStringLiteral("Budgets")));
            copy(BudgetFileName, templates);
            QStringList folders = {QStringLiteral("Clients"), QStringLiteral("EmailAttachments"),
                                   QStringLiteral("Logout"), QStringLiteral("Login")};
            if (Version::Flags().UsePrecisionMaps)
                folders << QStringLiteral("Precision Data");
            for (const QString &folder : folders)
                makeFolder(data + folder);
        }
        for (const QString &name : StartedTemplateFiles())
            copy(name, started ? GetStartedTemplatePath() : templates);
    } catch (...) {
        // Backwards, so that files go before the folder that holds them. rmdir removes only an
        // empty folder, so anything else put there in the meantime survives.
        for (auto it = made.crbegin(); it != made.crend(); ++it) {
            if (QFileInfo(*it).isDir())
                QDir().rmdir(*it);
            else
                QFile::remove(*it);
        }
        // Replaces the first error by one that names both folders and carries the first error's
        // text. SetupUserAliases, for one, shows it and ends the program.
        throw Exception(SysUtils::Format(QStringLiteral("Whilst configuring your initial data setup, I was unable to copy the "
                                              "template files. I was trying to copy files from \"%s\" to \"%s\", but "
                                              "it failed.\r\n\r\nThe reported error was: %s"),
                               {templates, data, MessageOf(std::current_exception())}));
    }
}

bool SetVekDBPath(TVekAlias Alias, const QString &FileName)
{
    const QString name = Alias == TVekAlias::VekQueries ? QStringLiteral("VEKQueries") : AliasName(Alias);
    try {
        const QString file = ResolveDatabaseFilePath(FileName);
        switch (Alias) {
        case TVekAlias::VEK: {
            // Closed before the alias moves, since an open connection would stay with the old
            // file.
            dbUtil::CloseDatabase(name);
            // VEK and MappingData name the same file; the batch writes both in one commit, so the
            // pair is not stored half changed.
            const TRegistryStore::TBatch batch(TRegistryStore::Root(SharedData ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER));
            DBAlias::SetDatabaseAlias(SharedData, name, file);
            DBAlias::SetDatabaseAlias(SharedData, AliasName(TVekAlias::MappingData), file);
            break;
        }
        case TVekAlias::VEKMaster:
        case TVekAlias::VEKClientsAndBudgets:
        case TVekAlias::Mapping:
        case TVekAlias::VekQueries:
            dbUtil::CloseDatabase(name);
            DBAlias::SetDatabaseAlias(SharedData, name, file);
            break;
        // These aliases are only rewritten; no database is closed, so a caller that has one open
        // must close it first.
        case TVekAlias::KRNKestrabase:
        case TVekAlias::MappingData:
        case TVekAlias::VekSrcTemp:
        case TVekAlias::VEKDstTemp:
        case TVekAlias::VEKSyncWork:
        case TVekAlias::P2P:
            DBAlias::SetDatabaseAlias(SharedData, name, file);
            break;
        default:
            // VEKWork, for one, lands here: its alias is set only by the two set-up functions. The
            // exception goes no further than the catch below, so the caller gets a report and
            // False.
            throw Exception(QStringLiteral("Alias is unknown"));
        }
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("SetVekDBPath: Failure setting \"") + name + QStringLiteral("\" to ") +
                                  FileName);
        return false;
    }
}

bool CreateBlankMDB(const QString &FileName, bool Overwrite)
{
    try {
        const QString file = ResolveDatabaseFilePath(FileName);
        if (QFileInfo::exists(file)) {
            // An existing file counts as success and keeps its contents, so True does not mean
            // that the file is blank.
            if (!Overwrite)
                return true;
            // The owner's rights are widened so that a write-protected file does not hinder the
            // removal. The result of remove is not used; the test for existence after it decides.
            QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            QFile::remove(file);
            if (QFileInfo::exists(file))
                throw Exception(QStringLiteral("CreateBlankMDB()\n\nDataset already exists...\n\n") +
                                QLatin1Char('\'') + file + QStringLiteral("'\n\nUnable to remove existing Dataset."));
        }
        BeginBusyCursor();
        // The inner try pairs BeginBusyCursor with one EndBusyCursor on either way out, before the
        // outer catch shows its message.
        try {
            TMDBUtil util;
            if (!util.CreateMDB(file))
                throw Exception(QStringLiteral("Unable to create ") + file);
        } catch (...) {
            EndBusyCursor();
            throw;
        }
        EndBusyCursor();
        return true;
    } catch (...) {
        const QString message = MessageOf(std::current_exception());
        ResetBusyCursor();
        VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                                   QStringLiteral("CreateBlankMDB()\n\n") + FileName + QStringLiteral("\n\n") + message,
                                   2, 1);
        return false;
    }
}

// ---- Program end

void TerminateApplication()
{
    // quit does nothing before an event loop runs, so during start-up the flag is the only trace
    // of the request, and the code there has to ask ApplicationTerminated.
    g_terminated = true;
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

bool ApplicationTerminated()
{
    return g_terminated;
}

void ResetApplicationTerminated()
{
    g_terminated = false;
}

// ---- Caption modes

void SetCaptionModes(bool FAMode, bool CAMode)
{
    g_faMode = FAMode;
    g_caMode = CAMode;
}

// ---- Client register and caption

QString ClientRegisterWhere(int ClientID)
{
    return QStringLiteral(" WHERE (ID = ") + QString::number(ClientID) + QLatin1Char(')');
}

// Kind is the index into fields: 1 gives ChildName, 7 Postcode, 13 CustomerNum. Kinds 0 and 2 are
// handled apart, and a Kind outside 0 to 13 leaves Text as it was. The order of the list is
// therefore part of the contract with callers.
void ReadCurrentClientInfo(int Kind, QString &Text)
{
    static const char *const fields[] = {"ID",       "ChildName", "ChildType", "Email",  "Address1",
                                         "Address2", "State",     "Postcode",  "Phone",  "FAX",
                                         "Mobile",   "ContactFirstName", "ContactLastName", "CustomerNum"};
    const int id = AppContext::CurrentClientID;
    TovQuery query;
    query.SetDatabaseName(Version::Flags().EnterpriseOrMidTier ? dbUtil::CurrentDataAlias
                                                               : dbUtil::ClientsAndBudgetsAlias);
    query.SetSQL(QStringLiteral("SELECT * FROM ClientBudget ") + ClientRegisterWhere(id));
    query.Open();
    // Tested for each Kind, so even Kind 0, which needs no field, raises when the current client
    // has no row.
    if (query.IsEmpty())
        throw ::EClientNotFound(id);
    if (Kind == 0) {
        Text = QString::number(id);
    } else if (Kind == 2) {
        // The type comes back in capitals whatever its spelling in the table; a value that is
        // neither of the two gives an empty text.
        const QString type = query.FieldByName(QStringLiteral("ChildType"))->AsString();
        Text.clear();
        for (const QString &known : {QStringLiteral("CLIENT"), QStringLiteral("BUDGET")})
            if (type.compare(known, Qt::CaseInsensitive) == 0)
                Text = known;
    } else if (Kind > 0 && Kind <= 13) {
        Text = query.FieldByName(QString::fromLatin1(fields[Kind]))->AsString();
    }
}

void GetCurrentClientInfo(int, int Kind, QString &Text)
{
    ReadCurrentClientInfo(Kind, Text);
}

QString GetDefaultClientName()
{
    try {
        // Reads client 1, whichever client is current. A failed query and a missing row both give
        // an empty name, so callers cannot tell them apart.
        const auto query = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT ChildName FROM ClientBudget ") + ClientRegisterWhere(1), false, dbUtil::ooReRaise);
        if (query->Active() && !query->IsEmpty())
            return query->Field(0)->AsString();
    } catch (...) {
    }
    return QString();
}

QString GetSafeDefaultClientName()
{
    // Drops the characters that file names cannot carry or that would upset a path: "A/B: Farm."
    // becomes "AB Farm". Nothing takes their place, so the result can be empty.
    QString name = GetDefaultClientName();
    name.remove(QLatin1Char('"'));
    for (const QChar c : QStringLiteral(";./:*?\\|<>[]"))
        name.remove(c);
    return name.trimmed();
}

QString GetMainFormCaption(bool Details, bool DoubleAmpersands)
{
    QString text;
    // Read before the mode is known, so a current client without a row raises here even where the
    // enterprise text replaces the name.
    ReadCurrentClientInfo(1, text);
    // A single ampersand in a label or menu text marks a shortcut key and is not shown; two show
    // as one.
    if (DoubleAmpersands)
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!Details)
        return text;
    const Version::TVersionFlags &f = Version::Flags();
    if (f.EnterpriseOrMidTier) {
        const QString today = SysUtils::FormatDateTime(QStringLiteral("mmm d, yyyy"), dbUtil::GetCurrentDateTime());
        const QString client = QStringLiteral("BU : ") + AppContext::CurrentClientName();
        if (AppContext::UserIsAdmin()) {
            QString server;
            WinNetUtils::GetServerName(0, server);
            // Without a server name the part stays empty and only its separators remain in the
            // caption.
            if (!server.isEmpty())
                server = QStringLiteral(" on ") + server;
            text = client + QStringLiteral("  ~   VEK Administrator ~ ") + GetWindowsUserName() +
                   QStringLiteral("  ~  ") + server + QStringLiteral("  ~  ") + today;
        } else {
            text = client + QStringLiteral("  ~   User: ") + GetWindowsUserName() + QStringLiteral("  ~  ") + today;
        }
        if (f.UseEnterprise) {
            if (g_faMode)
                text += QStringLiteral("  ~  FA Mode");
            if (g_caMode)
                text += QStringLiteral("  ~  CA Mode");
        }
    } else if (AppContext::CurrentClientID > 2 && !MultiClientMultiUser) {
        // Clients 1 and 2 appear by name alone; client 3, named Hill, gives "Client : Hill".
        text = QStringLiteral("Client : ") + text;
    }
    // Only the detailed caption carries the version; the plain one returned further up is the bare
    // name.
    return Version::ProgramVersion + QStringLiteral("  ~  ") + text;
}

} // namespace Global
