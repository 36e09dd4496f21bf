// The program's folders, the database aliases over a case-sensitive file system, the data folder made from
// template databases, empty database files, the client register row and the main window's caption.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/db/GlobalFixture.h"
#include "lib/ovdata/DBAlias.h"
#include "lib/ovutil/NTReg.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Country.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

namespace {

// This key and the alias key end in a backslash: the alias name is appended straight to kAliasKey,
// so kAliasKey + "VEK" names the key of that one alias, whose file is in the value "Path".
// Deleting kAliasKey itself, as one test does between its passes, removes every alias under that
// root at once.
const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");
const QString kShellFolders = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
const QString kAliasKey = QStringLiteral("\\Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\");

// One empty database of each kind, made from schema/ once for the whole program.
QString SchemaDatabase(const QString &kind)
{
    // The folder is static, so it outlives the single tests and is removed with its files when the
    // program ends. A kind is built on its first request and found on disk afterwards. Callers
    // must copy the returned file and never open it for writing, or rows from one test would turn
    // up in the next.
    static QTemporaryDir folder;
    const QString file = folder.filePath(kind + QStringLiteral(".db"));
    if (!QFileInfo::exists(file))
        SchemaFixture::CreateDatabase(kind, file);
    return file;
}

void Touch(const QString &file)
{
    // Opening for writing creates the file but not its folders, so those come first. An existing
    // file is cut to zero bytes. Tests rely on that zero size later: a file that still has size 0
    // was not replaced by a real database.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Every file and folder below a folder, relative, with the content's hash for files.
QStringList Listing(const QString &folder)
{
    // A file gives "path|hash|time" and a folder just its path, for example "Budgets" followed by
    // "Budgets/Budget1.mdb|...|...". The modification time is there because a file copied again
    // from the same template has the same hash; the time can still give the second copy away.
    QStringList lines;
    // Hidden entries are included so that a temporary or lock file left behind also shows up as a
    // difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString line = QDir(folder).relativeFilePath(path);
        if (QFileInfo(path).isFile())
            line += QLatin1Char('|') +
                    QString::fromLatin1(QCryptographicHash::hash(TestSupport::FileBytes(path), QCryptographicHash::Sha1)
                                            .toHex()) +
                    QLatin1Char('|') + QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
        lines << line;
    }
    // The iterator promises no order, so the lines are sorted to make two listings comparable with
    // a plain equality test.
    lines.sort();
    return lines;
}

// Lays out a program folder, a documents folder and an application data folder below the test's
// own directory and points the program at them, through SetProgramFolder and the shell folder
// values of the current user. Tests then write machine settings, call the path or alias functions
// and read the resulting registry values back. The helpers below supply templates, alias lookups
// and the check that an alias really opens its file.
class GlobalPathsTest : public TGlobalFixture {
protected:
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        // The aliases below come from the driver's registry keys, as in the program.
        ovData::ovSession()->DeleteAlias(QStringLiteral("VEKWork"));
        ovData::ovSession()->DeleteAlias(QStringLiteral("VEKClientsAndBudgets"));
        // All three end in "/" because the expected values are built by plain concatenation, such
        // as App + "Template/".
        App = Dir() + QStringLiteral("/app/");
        Docs = Dir() + QStringLiteral("/docs/");
        AppData = Dir() + QStringLiteral("/appdata/");
        // The folders have to exist before the paths are worked out: a shell folder that is
        // missing on disk is passed over for another place, as WorkAndMappingFolders shows for
        // AppData.
        QDir().mkpath(App);
        QDir().mkpath(Docs);
        QDir().mkpath(AppData);
        Global::SetProgramFolder(App);
        Global::SetRegistryString(HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Personal"), Docs);
        Global::SetRegistryString(HKEY_CURRENT_USER, kShellFolders, QStringLiteral("AppData"), AppData);
    }

    // The template folder and the program's own databases, every file in another case than the program's.
    void MakeTemplates()
    {
        // QFile::copy neither creates folders nor overwrites, so each target's folder is made
        // first and a test can call this once at most. An ASSERT that fails in here leaves this
        // helper, not the test that called it.
        const QString t = App + QStringLiteral("Template/");
        // The first name is the file as it lies on disk, the second the schema it is made from.
        // Budget1 is built from the VEK schema too. The spellings differ from the canonical ones
        // on purpose, so a copy that looked for "VEK.mdb" literally would fail on a case-sensitive
        // file system.
        const std::pair<const char *, const char *> files[] = {
            {"vek.MDB", "VEK"},
            {"ClientsAndBudgets.MDB", "VEKClientsAndBudgets"},
            {"MAPPING.mdb", "Mapping"},
            {"budgets/BUDGET1.MDB", "VEK"},
            {"VekWork.MDB", "VEKWork"},
        };
        for (const auto &[name, kind] : files) {
            QDir().mkpath(QFileInfo(t + QString::fromLatin1(name)).absolutePath());
            ASSERT_TRUE(QFile::copy(SchemaDatabase(QString::fromLatin1(kind)), t + QString::fromLatin1(name)));
        }
        // These three go beside the program and not into the template folder. In shared mode the
        // machine aliases point straight at them, while in unshared mode Kestrabase is first
        // copied into the data folder.
        ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEKQueries")), App + QStringLiteral("VekQueries.MDB")));
        ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("Kestrabase")), App + QStringLiteral("kestrabase.MDB")));
        ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("Mapping")), App + QStringLiteral("MAPPINGDDF.mdb")));
    }

    static void SetMachine(const QString &name, const QVariant &value)
    {
        // Only a variant holding an int is stored as a registry integer; anything else is stored
        // as its text. A bool passed here would therefore become the string "true" and not the
        // number 1.
        if (value.typeId() == QMetaType::Int)
            Global::SetRegistryInteger(HKEY_LOCAL_MACHINE, kVekKey, name, value.toInt());
        else
            Global::SetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, name, value.toString());
    }

    static QString UserAlias(const QString &alias)
    {
        return Global::GetRegistryString(HKEY_CURRENT_USER, kAliasKey + alias, QStringLiteral("Path"), QStringLiteral("<none>"));
    }
    static QString MachineAlias(const QString &alias)
    {
        return Global::GetRegistryString(HKEY_LOCAL_MACHINE, kAliasKey + alias, QStringLiteral("Path"),
                                         QStringLiteral("<none>"));
    }

    // Opens the alias, writes a row, closes, opens it again and reads the row back: the file is the same one.
    void RoundTrip(const QString &alias)
    {
        SCOPED_TRACE(alias.toStdString());
        // A value of this alias's own: two aliases may name one file.
        const QString value = QString::number(qHash(alias) % 100000 + 1);
        // The first pass inserts and counts, the second opens a fresh database object and only
        // counts. Both expect exactly one row: 0 in the second pass would mean the alias had
        // opened a different file, and 2 that this alias had made the trip on the same file
        // before.
        for (int pass = 0; pass < 2; ++pass) {
            TovDatabase db(ovData::ovSession());
            // The query finds its database through this name, so it is made distinct for each
            // alias.
            db.SetDatabaseName(QStringLiteral("RoundTrip") + alias);
            db.SetAliasName(alias);
            db.Open();
            if (pass == 0)
                db.Execute(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (%1)").arg(value));
            TovQuery q;
            q.SetDatabaseName(db.DatabaseName());
            q.SetSQL(QStringLiteral("SELECT count(*) FROM ZDDFInfo WHERE VersionDate = %1").arg(value));
            q.Open();
            EXPECT_EQ(q.Field(0)->AsInteger(), 1);
            q.Close();
            db.Close();
        }
    }

    // No two entries of the folder tree differ only in case.
    static void ExpectOneSpellingEach(const QString &folder)
    {
        // The lower-cased relative path is the key, so "BUDGETS" beside "Budgets" is caught just
        // like two spellings of a file. An empty or missing folder passes, which is why callers
        // check for the expected files separately.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList seen;
        while (it.hasNext()) {
            const QString rel = QDir(folder).relativeFilePath(it.next()).toLower();
            EXPECT_FALSE(seen.contains(rel)) << "two spellings of " << rel.toStdString();
            seen << rel;
        }
    }

    QString App, Docs, AppData;
};

// ---- The resolver

TEST_F(GlobalPathsTest, ResolverFindsAFileWhateverItsCaseAndElseGivesOneSpelling)
{
    struct Case {
        QStringList present;
        const char *asked;
        const char *expected;
    };
    // With nothing on disk, a known name gets its canonical spelling and an unknown one keeps its
    // own with a lower-case extension: "CLIENT5.MDB" becomes "CLIENT5.mdb". With vek.MDB and
    // Vek.mdb both present, Vek.mdb is chosen because "V" sorts before "v", even when the caller
    // asks for exactly "vek.MDB". An exact match therefore gets no preference, and all callers end
    // up on the same file.
    const Case cases[] = {
        {{}, "VEKWork.MDB", "VEKWork.mdb"},
        {{}, "VekWork.mdb", "VEKWork.mdb"},
        {{}, "vek.MDB", "VEK.mdb"},
        {{}, "ClientsAndBudgets.MDB", "ClientsAndBudgets.mdb"},
        {{}, "CLIENT5.MDB", "CLIENT5.mdb"},
        {{}, "Budgets\\budget1.MDB", "Budgets/Budget1.mdb"},
        {{"vekwork.MDB"}, "VEKWork.MDB", "vekwork.MDB"},
        {{"VEK.MDB"}, "Vek.mdb", "VEK.MDB"},
        {{"client5.mdb"}, "CLIENT5.MDB", "client5.mdb"},
        {{"budgets/BUDGET1.MDB"}, "Budgets\\Budget1.mdb", "budgets/BUDGET1.MDB"},
        // Several spellings on disk: the program's own wins, else the first by name, whoever asks.
        {{"vek.MDB", "VEK.mdb"}, "vek.MDB", "VEK.mdb"},
        {{"vek.MDB", "Vek.mdb"}, "VEK.MDB", "Vek.mdb"},
        {{"vek.MDB", "Vek.mdb"}, "vek.MDB", "Vek.mdb"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case has a numbered folder of its own, since a file left from an earlier case would
        // change which spelling is found.
        const QString folder = Dir() + QStringLiteral("/resolve%1/").arg(n++);
        QDir().mkpath(folder);
        for (const QString &file : c.present)
            Touch(folder + file);
        EXPECT_EQ(Global::ResolveDatabaseFileName(folder, QString::fromLatin1(c.asked)),
                  folder + QString::fromLatin1(c.expected))
            << c.asked;
        // A full file name: the folder as given, the file resolved in it.
        if (!QString::fromLatin1(c.asked).contains(QLatin1Char('\\'))) {
            EXPECT_EQ(Global::ResolveDatabaseFilePath(folder + QString::fromLatin1(c.asked)),
                      folder + QString::fromLatin1(c.expected))
                << c.asked;
        }
    }
    // A folder that does not exist yet: the canonical spelling, with the folder written with "/".
    EXPECT_EQ(Global::ResolveDatabaseFileName(QStringLiteral("C:\\none\\here"), QStringLiteral("MAPPING.MDB")),
              QStringLiteral("C:/none/here/Mapping.mdb"));
}

// ---- Program paths

TEST_F(GlobalPathsTest, FolderRulesFollowTheMachineSettings)
{
    // The private folder must exist, because a configured path that cannot be found is an error,
    // as the next test shows. The path ends in "/" so that it can be compared directly with the
    // results.
    QDir().mkpath(Dir() + QStringLiteral("/private"));
    const QString priv = Dir() + QStringLiteral("/private/");
    struct Case {
        const char *name;
        QVariant sharedData; // invalid: value missing
        bool multiClient;
        QString privatePath;
        int appendUserName;
        QString database, user, privateData;
        bool shared, multiUser;
    };
    // A private path counts only together with the multi-client flag, and then it beats
    // SharedData: with SharedData 1 both set give shared = false and multiUser = true. Otherwise a
    // missing or non-zero SharedData puts database and user paths in the program folder, and 0
    // puts both in VEK/ below the documents folder. With the user name appended, "j.smith" loses
    // its dot and gives ".../private/jsmith/".
    const Case cases[] = {
        {"no SharedData value", {}, false, {}, 0, App, App, {}, true, false},
        {"SharedData 1", 1, false, {}, 0, App, App, {}, true, false},
        {"SharedData 0", 0, false, {}, 0, Docs + "VEK/", Docs + "VEK/", {}, false, false},
        {"private path without the multi-client edition", 1, false, priv, 0, App, App, {}, true, false},
        {"multi-client without a private path", 0, true, {}, 0, Docs + "VEK/", Docs + "VEK/", {}, false, false},
        {"private path", 1, true, priv, 0, priv, Docs + "VEK/", priv, false, true},
        {"private path with backslashes", 1, true, QString(priv).replace('/', '\\'), 0, priv, Docs + "VEK/", priv,
         false, true},
        {"private path for each user", 1, true, priv, 1, priv + "jsmith/", Docs + "VEK/", priv + "jsmith/", false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown runs once for the whole table, so each case has to put the global state back
        // itself. Shared map mode is switched on beforehand so that the multi-user cases can be
        // seen turning it off.
        Global::ResetGlobalPaths();
        Global::SetProgramFolder(App);
        Global::SetSharedMapMode(true);
        Global::SetWindowsUserNameOverride(QStringLiteral("j.smith"));
        Version::Flags() = Version::TVersionFlags();
        Version::Flags().UseMultiClient = c.multiClient;
        TNTRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // Values from the case before must go. The fourth case writes PrivateDataPath, and without
        // this deletion the fifth, which tests a missing private path in the multi-client edition,
        // would still find it.
        reg.DeleteKey(kVekKey);
        if (c.sharedData.isValid())
            SetMachine(QStringLiteral("SharedData"), c.sharedData.toInt());
        if (!c.privatePath.isEmpty())
            // The key is spelt "Vek" here; key names compare without regard to case.
            Global::SetRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\Vek\\"),
                                      QStringLiteral("PrivateDataPath"), c.privatePath);
        SetMachine(QStringLiteral("PrivateDataPath_AppendUserName"), c.appendUserName);

        Global::InitialiseGlobalPaths();
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_EQ(Global::AppPath, App);
        EXPECT_EQ(Global::DatabasePath, c.database);
        EXPECT_EQ(Global::UserPath, c.user);
        EXPECT_EQ(Global::PrivateDataPath, c.privateData);
        EXPECT_EQ(Global::SharedData, c.shared);
        EXPECT_EQ(Global::MultiClientMultiUser, c.multiUser);
        // Network1 and the shared map mode are not settings of the table but consequences:
        // multi-user private data turns the first on and the second off.
        EXPECT_EQ(Version::Flags().Network1, c.multiUser);
        EXPECT_EQ(Global::SharedMapMode(), !c.multiUser);
        EXPECT_TRUE(QFileInfo(Global::UserPath).isDir());
        EXPECT_EQ(Global::TempPath, QDir::tempPath() + QLatin1Char('/'));
        EXPECT_EQ(dbUtil::DebugLogFileName(), Global::UserPath + QStringLiteral("VekDebug.txt"));
    }
}

TEST_F(GlobalPathsTest, MissingFoldersGiveTheirMessages)
{
    Version::Flags().UseMultiClient = true;
    // The setting has no trailing slash, yet the message shows ".../gone/": the path is completed
    // before it is looked for.
    SetMachine(QStringLiteral("PrivateDataPath"), QString(Dir() + QStringLiteral("/gone")));
    const QString dataMessage = QStringLiteral("I was unable to locate your data at \"%1/gone/\".\r\nPlease contact "
                                               "your system administrator.")
                                    .arg(Dir());
    // Called directly, GetDatabasePath passes the failure to its caller and leaves
    // MultiClientMultiUser off. InitialiseGlobalPaths below catches the same failure and reports
    // it as one trap with its own prefix, so program start goes on past it.
    EXPECT_EQ(TestSupport::MessageOf([] { Global::GetDatabasePath(); }), dataMessage);
    EXPECT_FALSE(Global::MultiClientMultiUser);

    Global::InitialiseGlobalPaths();
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList{QStringLiteral("FilePaths.InitialiseGlobalPaths() - Unable to config program paths: ") +
                          dataMessage});

    EXPECT_EQ(TestSupport::MessageOf([] { Global::GetTemplatePath(); }),
              QStringLiteral("Template folder missing! (%1Template/)").arg(App));
}

TEST_F(GlobalPathsTest, WorkAndMappingFolders)
{
    // Asking for the work path also creates the folder, which the next line checks. SetUp made
    // just the application data folder above it.
    EXPECT_EQ(Global::GetWorkPath(), AppData + QStringLiteral("Olvenmar/VEK/"));
    EXPECT_TRUE(QFileInfo(AppData + QStringLiteral("Olvenmar/VEK")).isDir());
    // Without a usable shell folder, the desktop's data folder of this user.
    Global::SetRegistryString(HKEY_CURRENT_USER, kShellFolders, QStringLiteral("AppData"), Dir() + "/missing");
    // The expected value is taken from the environment, so the test program has to run with this
    // variable set to its data folder.
    const QString xdgData = qEnvironmentVariable("XDG_DATA_HOME");
    EXPECT_EQ(Global::GetWorkPath(), xdgData + QStringLiteral("/Olvenmar/VEK/"));

    EXPECT_EQ(Global::GetMappingUserDataPath(), App + QStringLiteral("User Data/Mapping/"));
    {
        // The two variables are set one after the other to show their order of preference:
        // ProgramFiles replaces the program folder, then ProgramFiles(x86) wins over ProgramFiles
        // while both are set. Both are restored at the closing brace. The check before this block
        // needs neither to be set from outside.
        TestSupport::TScopedEnv programFiles("ProgramFiles", Dir() + QStringLiteral("/pf"));
        EXPECT_EQ(Global::GetMappingUserDataPath(), Dir() + QStringLiteral("/pf/Olvenmar/User Data/Mapping/"));
        TestSupport::TScopedEnv programFiles86("ProgramFiles(x86)", Dir() + QStringLiteral("/pf86"));
        EXPECT_EQ(Global::GetMappingUserDataPath(), Dir() + QStringLiteral("/pf86/Olvenmar/User Data/Mapping/"));
    }
}

TEST_F(GlobalPathsTest, PathReportLines)
{
    // The multi-client flag is on but no private path is configured, so the report must show
    // "MultiClient = 1" with "MultiClientMultiUser = 0" and an empty PrivateDataPath. Network2 is
    // set by hand while Network1 stays 0, which tells the two lines apart. The lines are compared
    // in order, so a new report line has to be added here at its place.
    SetMachine(QStringLiteral("SharedData"), 0);
    Version::Flags().UseMultiClient = true;
    Version::Flags().Network2 = true;
    Global::SetWindowsUserNameOverride(QStringLiteral("jane"));
    Global::InitialiseGlobalPaths();
    const QStringList expected = {
        QStringLiteral("Enterprise Version = 0"),
        QStringLiteral("Windows UserName = jane"),
        QStringLiteral("AppPath = ") + App,
        QStringLiteral("Database Path = ") + Docs + QStringLiteral("VEK/"),
        QStringLiteral("TempPath = ") + QDir::tempPath() + QLatin1Char('/'),
        QStringLiteral("UserPath = ") + Docs + QStringLiteral("VEK/"),
        QStringLiteral("PrivateDataPath = "),
        QStringLiteral("WorkPath = ") + AppData + QStringLiteral("Olvenmar/VEK/"),
        QStringLiteral("MappingUserDataPath = ") + App + QStringLiteral("User Data/Mapping/"),
        QStringLiteral("MultiClient = 1"),
        QStringLiteral("MultiClientMultiUser = 0"),
        QStringLiteral("Shared Data = OFF"),
        QStringLiteral("Shared Mapping Data (Default) = OFF"),
        QStringLiteral("Network1 = 0"),
        QStringLiteral("Network2 = 1"),
    };
    EXPECT_EQ(Global::GetPathReport(), expected);
}

// ---- The data folder

TEST_F(GlobalPathsTest, DataFolderIsMadeFromTheTemplatesOnceWithOneSpellingPerFile)
{
    MakeTemplates();
    const QString data = Dir() + QStringLiteral("/data/");
    Global::SetupDataFolder(data);
    const QStringList made = Listing(data);
    QStringList names;
    for (const QString &line : made)
        names << line.section(QLatin1Char('|'), 0, 0);
    // The sources are named vek.MDB, MAPPING.mdb and budgets/BUDGET1.MDB, but the copies carry the
    // canonical spelling. VekWork.MDB is in the template folder as well and must not appear,
    // because the work database belongs in the work folder.
    EXPECT_EQ(names, (QStringList{"Budgets", "Budgets/Budget1.mdb", "Clients", "ClientsAndBudgets.mdb",
                                  "EmailAttachments", "Login", "Logout", "Mapping.mdb", "Precision Data",
                                  "VEK.mdb"}));
    EXPECT_EQ(TestSupport::FileBytes(data + "VEK.mdb"), TestSupport::FileBytes(App + "Template/vek.MDB"));

    // A second run over the complete folder copies nothing and changes nothing.
    Global::SetupDataFolder(data);
    // Equality covers hashes and modification times, so a file written again with the same content
    // can fail here too.
    EXPECT_EQ(Listing(data), made);

    // Files that exist in another case are kept and not copied again.
    const QString other = Dir() + QStringLiteral("/other/");
    // The two files are empty, so their size tells whether a template was copied over them.
    // BUDGETS also tests the folder level: a new "Budgets" made beside it would fail the spelling
    // check at the end.
    Touch(other + QStringLiteral("vek.MDB"));
    Touch(other + QStringLiteral("BUDGETS/budget1.mdb"));
    Version::Flags().UsePrecisionMaps = false;
    Global::SetupDataFolder(other);
    EXPECT_EQ(QFileInfo(other + "vek.MDB").size(), 0);
    EXPECT_FALSE(QFileInfo::exists(other + "VEK.mdb"));
    EXPECT_FALSE(QFileInfo::exists(other + "Precision Data"));
    ExpectOneSpellingEach(other);
}

// The marker a started template's main dataset carries: a ZDDFInfo row the plain template lacks. -1 when the file
// cannot be read.
int StartedMarkers(const QString &File)
{
    // SQLite is used directly and read-only, so a missing file is not created by the check and the
    // program's own session takes no part in it. Closing a null handle and finalising a null
    // statement do nothing, so the failure paths need no branches of their own.
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ZDDFInfo WHERE VersionDate = 4242", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

TEST_F(GlobalPathsTest, ANewDataFolderTakesTheStartedTemplatesOnlyWhenTheyFitTheProgram)
{
    MakeTemplates();
    const QString config = App + QStringLiteral("VEKExe.config");
    // The configuration is rewritten whole each time; the started templates are tied to its
    // content, as the second case of the table shows.
    const auto writeConfig = [&config](const QByteArray &Text) {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Text);
    };
    writeConfig("<Config>desktop</Config>");
    // No started templates yet: the plain ones.
    const QString first = Dir() + QStringLiteral("/first/");
    // This first data folder comes from the plain templates, hence no marker. The marker is then
    // written into its VEK.mdb by hand and the folder is kept as the started set. From there on, a
    // new folder with one marker was made from the started set and one with none from the plain
    // templates.
    Global::SetupDataFolder(first);
    ASSERT_EQ(StartedMarkers(first + QStringLiteral("VEK.mdb")), 0);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((first + QStringLiteral("VEK.mdb")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO ZDDFInfo (VersionDate) VALUES (4242)", nullptr, nullptr, nullptr), SQLITE_OK);
    // The database is closed before the files are kept, so that the copy is taken from a finished
    // file with no connection open on it.
    sqlite3_close(db);
    Global::KeepStartedTemplates(first);
    const QString started = Global::GetStartedTemplatePath();
    EXPECT_EQ(started, App + QStringLiteral("Template/Started/"));
    // The configuration is stored next to the three databases, and Budget1 is not part of the set.
    // The stored copy is what a later configuration can be compared with.
    EXPECT_EQ(QDir(started).entryList(QDir::Files, QDir::Name),
              (QStringList{"ClientsAndBudgets.mdb", "Mapping.mdb", "VEK.mdb", "VEKExe.config"}));
    EXPECT_TRUE(Global::StartedTemplatesUsable());

    // Change breaks one condition and Undo mends it again, so each case starts from a fitting set
    // and fails for its own reason alone.
    struct TCase {
        const char *Name;
        std::function<void()> Change; // what differs from a fitting set
        std::function<void()> Undo;
        bool Taken;
    };
    const QString plainMapping = App + QStringLiteral("Template/MAPPING.mdb");
    // The template's original time is remembered because Undo must set it back: left a minute in
    // the future, the template would count as newer than the started set in every later case.
    const QDateTime stamp = QFileInfo(plainMapping).lastModified();
    const TCase cases[] = {
        {"fitting", [] {}, [] {}, true},
        {"another edition's configuration", [&] { writeConfig("<Config>vineyard</Config>"); },
         [&] { writeConfig("<Config>desktop</Config>"); }, false},
        {"a template made again after them",
         [&] {
             QFile f(plainMapping);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
         },
         [&] {
             QFile f(plainMapping);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
         },
         false},
        {"one of them missing",
         [&] { ASSERT_TRUE(QFile::rename(started + "Mapping.mdb", started + "Mapping.kept")); },
         [&] { ASSERT_TRUE(QFile::rename(started + "Mapping.kept", started + "Mapping.mdb")); }, false},
        {"a data folder that has its register already",
         [&] { Touch(Dir() + QStringLiteral("/case-a data folder that has its register already/ClientsAndBudgets.mdb")); },
         [] {}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change();
        // The folder name is built from the case's name, and the last case prepares "case-a data
        // folder that has its register already/" in its Change. Renaming that case means changing
        // both strings, or its prepared register would lie in a folder nobody looks at.
        const QString data = Dir() + QStringLiteral("/case-") + QString::fromLatin1(c.Name) + QLatin1Char('/');
        Global::SetupDataFolder(data);
        // A refused set must give 0 and not -1: the new folder still needs a readable VEK.mdb,
        // taken from the plain template.
        EXPECT_EQ(StartedMarkers(data + QStringLiteral("VEK.mdb")), c.Taken ? 1 : 0);
        c.Undo();
    }
}

TEST_F(GlobalPathsTest, PrivateDataFolderHoldsOnlyTheDatabases)
{
    MakeTemplates();
    // The flag is set directly, without a private path in the registry, because SetupDataFolder
    // reads the global. The same templates that give ten entries in the ordinary case give three
    // here, without Budgets or the other subfolders.
    Global::MultiClientMultiUser = true;
    const QString data = Dir() + QStringLiteral("/data/");
    Global::SetupDataFolder(data);
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"ClientsAndBudgets.mdb", "Mapping.mdb", "VEK.mdb"}));
}

TEST_F(GlobalPathsTest, DataFolderFailures)
{
    const QString data = Dir() + QStringLiteral("/data/");
    EXPECT_EQ(TestSupport::MessageOf([&] { Global::SetupDataFolder(data); }),
              QStringLiteral("Template folder missing! (%1Template/)").arg(App));
    MakeTemplates();
    // With the file gone no spelling can be found, so the message names it canonically as
    // "Mapping.mdb" although the template was called "MAPPING.mdb".
    QFile::remove(App + QStringLiteral("Template/MAPPING.mdb"));
    EXPECT_EQ(TestSupport::MessageOf([&] { Global::SetupDataFolder(data); }),
              QStringLiteral("Whilst configuring your initial data setup, I was unable to copy the template files. I "
                             "was trying to copy files from \"%1Template/\" to \"%2\", but it failed.\r\n\r\nThe "
                             "reported error was: Unable to copy - file \"%1Template/Mapping.mdb\" not found?!")
                  .arg(App, data));
}

// ---- Aliases

TEST_F(GlobalPathsTest, UserAliasesPointAtOneFileEachAndOpenAgain)
{
    MakeTemplates();
    SetMachine(QStringLiteral("SharedData"), 0);
    Global::InitialiseGlobalPaths();
    // A work file left from an earlier run in another case is used, not copied beside.
    const QString work = AppData + QStringLiteral("Olvenmar/VEK/");
    // The work file has to be in place before the aliases are adjusted; afterwards the alias must
    // carry this odd spelling. A canonical "VEKWork.mdb" beside it would also be caught by the
    // spelling check on the work folder.
    QDir().mkpath(work);
    ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEKWork")), work + QStringLiteral("vekwork.MDB")));

    Global::AdjustDBAliasPaths();
    ASSERT_TRUE(Shell.Messages.isEmpty());
    const QString data = Docs + QStringLiteral("VEK/");
    EXPECT_EQ(UserAlias("VEKWork"), work + QStringLiteral("vekwork.MDB"));
    EXPECT_EQ(UserAlias("VEKClientsAndBudgets"), data + QStringLiteral("ClientsAndBudgets.mdb"));
    // The program's chemical database is copied into the data folder on the first start, and the copy is used.
    EXPECT_EQ(UserAlias("KRNKestrabase"), data + QStringLiteral("Kestrabase.mdb"));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("Kestrabase.mdb")));
    // Without shared data the aliases go under the current user, and the machine's keys stay
    // untouched.
    EXPECT_EQ(MachineAlias("VEKWork"), QStringLiteral("<none>"));
    // The path is asked for as "Vek.MDB" but registered as the file on disk, VEK.mdb. Setting VEK
    // also sets MappingData to the same file.
    EXPECT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, data + QStringLiteral("Vek.MDB")));
    EXPECT_EQ(UserAlias("VEK"), data + QStringLiteral("VEK.mdb"));
    EXPECT_EQ(UserAlias("MappingData"), data + QStringLiteral("VEK.mdb"));
    EXPECT_EQ(Global::GetAliasPath(Global::TVekAlias::VEKWork), work + QStringLiteral("vekwork.MDB"));
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::Mapping, data + QStringLiteral("MAPPING.MDB")));

    for (const char *alias : {"VEK", "VEKWork", "VEKClientsAndBudgets", "KRNKestrabase", "Mapping", "MappingData"})
        RoundTrip(QString::fromLatin1(alias));
    // Checked after the round trips and not before, since opening a database under a wrong
    // spelling could create a second file at that moment.
    ExpectOneSpellingEach(data);
    ExpectOneSpellingEach(work);

    // Private data: the register lives in the work folder.
    Version::Flags().UseMultiClient = true;
    QDir().mkpath(Dir() + QStringLiteral("/private"));
    SetMachine(QStringLiteral("PrivateDataPath"), QString(Dir() + QStringLiteral("/private")));
    Global::SetupUserAliases();
    EXPECT_EQ(UserAlias("VEKClientsAndBudgets"), work + QStringLiteral("ClientsAndBudgets.mdb"));
    RoundTrip(QStringLiteral("VEKClientsAndBudgets"));
    EXPECT_TRUE(Global::MultiClientMultiUser);
}

TEST_F(GlobalPathsTest, MachineAliasesReplaceTheUsersOwn)
{
    MakeTemplates();
    // No SharedData value is set, which means shared data, so the database folder is the program
    // folder itself.
    Global::InitialiseGlobalPaths();
    ASSERT_TRUE(Global::SharedData);
    // The shared data folder is the program folder; it needs its register.
    ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEKClientsAndBudgets")),
                            App + QStringLiteral("CLIENTSANDBUDGETS.MDB")));
    QDir().mkpath(AppData + QStringLiteral("Olvenmar/VEK"));
    ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEKWork")),
                            AppData + QStringLiteral("Olvenmar/VEK/VEKWork.mdb")));
    // These four belong to the program and are planted as outdated entries of the user; they must
    // be gone afterwards. "Other" is foreign to the program and has to survive, so the clean-up
    // must go by name and not empty the whole key.
    for (const char *alias : {"VEK", "VEKWork", "VEKQueries", "Mapping"})
        DBAlias::SetAccessAliasPath(QString::fromLatin1(alias), QStringLiteral("/stale"), HKEY_CURRENT_USER);
    DBAlias::SetAccessAliasPath(QStringLiteral("Other"), QStringLiteral("/kept"), HKEY_CURRENT_USER);

    Global::AdjustDBAliasPaths();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(MachineAlias("VEKClientsAndBudgets"), App + QStringLiteral("CLIENTSANDBUDGETS.MDB"));
    EXPECT_EQ(MachineAlias("VEKQueries"), App + QStringLiteral("VekQueries.MDB"));
    EXPECT_EQ(MachineAlias("KRNKestrabase"), App + QStringLiteral("kestrabase.MDB"));
    EXPECT_EQ(MachineAlias("VEKWork"), AppData + QStringLiteral("Olvenmar/VEK/VEKWork.mdb"));
    EXPECT_EQ(MachineAlias("MappingDDF"), App + QStringLiteral("MAPPINGDDF.mdb"));
    for (const char *alias : {"VEK", "VEKWork", "VEKQueries", "Mapping"})
        EXPECT_EQ(UserAlias(QString::fromLatin1(alias)), QStringLiteral("<none>")) << alias;
    EXPECT_EQ(UserAlias(QStringLiteral("Other")), QStringLiteral("/kept"));
    EXPECT_EQ(Global::GetAliasPath(Global::TVekAlias::VekQueries), App + QStringLiteral("VekQueries.MDB"));
    for (const char *alias : {"VEKClientsAndBudgets", "VEKQueries", "KRNKestrabase", "VEKWork", "MappingDDF"})
        RoundTrip(QString::fromLatin1(alias));

    // InitialiseGlobalPaths does not produce this combination, since a private path turns
    // SharedData off. It is forced by hand to reach the check.
    Global::MultiClientMultiUser = true;
    EXPECT_EQ(TestSupport::MessageOf([] { Global::SetupLocalMachineAliases(); }),
              QStringLiteral("MultiClientMultiUser and SharedData mode cannot be set at the same time!"));
}

TEST_F(GlobalPathsTest, AliasAdjustmentCanBeSwitchedOff)
{
    SetMachine(QStringLiteral("SharedData"), 0);
    // There are no templates in this test, so an adjustment that ran in spite of the setting would
    // show a message, as the next test does. The empty message list is therefore part of the
    // proof.
    SetMachine(QStringLiteral("AdjustDBAliasPaths"), 0);
    Global::InitialiseGlobalPaths();
    Global::AdjustDBAliasPaths();
    EXPECT_EQ(UserAlias("VEKWork"), QStringLiteral("<none>"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(GlobalPathsTest, UserAliasFailureEndsTheProgram)
{
    SetMachine(QStringLiteral("SharedData"), 0);
    Global::InitialiseGlobalPaths();
    bool aborted = false;
    // The template folder is missing, so the set-up shows its message, marks the application as
    // terminated and leaves by EAbort. Just that type is caught: another exception would fail the
    // test.
    try {
        Global::SetupUserAliases();
    } catch (const EAbort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(Global::ApplicationTerminated());
    ASSERT_EQ(Shell.Messages.size(), 1);
    const VekMessage::TMessageRequest &m = Shell.Messages[0];
    EXPECT_EQ(m.Caption, QStringLiteral("Setup Error"));
    EXPECT_EQ(m.Heading, QStringLiteral("Problem"));
    EXPECT_EQ(m.Text, QStringLiteral("Template folder missing! (%1Template/)").arg(App));
    EXPECT_EQ(m.MsgKind, 2);
    EXPECT_EQ(m.Alignment, 1);
}

TEST_F(GlobalPathsTest, SetVekDBPathSetsTheAliasesOfEachKind)
{
    struct Case {
        Global::TVekAlias alias;
        QStringList keys; // empty: refused
    };
    // VEK is the one kind that writes two keys. VEKWork is refused with a trap and a false result,
    // and no key is written for it.
    const Case cases[] = {
        {Global::TVekAlias::VEK, {"VEK", "MappingData"}},
        {Global::TVekAlias::VEKMaster, {"VEKMaster"}},
        {Global::TVekAlias::VEKClientsAndBudgets, {"VEKClientsAndBudgets"}},
        {Global::TVekAlias::Mapping, {"Mapping"}},
        {Global::TVekAlias::VekQueries, {"VEKQueries"}},
        {Global::TVekAlias::KRNKestrabase, {"KRNKestrabase"}},
        {Global::TVekAlias::MappingData, {"MappingData"}},
        {Global::TVekAlias::VekSrcTemp, {"VekSrcTemp"}},
        {Global::TVekAlias::VEKDstTemp, {"VEKDstTemp"}},
        {Global::TVekAlias::VEKSyncWork, {"VEKSyncWork"}},
        {Global::TVekAlias::P2P, {"P2P"}},
        {Global::TVekAlias::VEKWork, {}},
    };
    for (bool shared : {false, true}) {
        Global::SharedData = shared;
        int n = 0;
        for (const Case &c : cases) {
            const QString name = Global::AliasName(c.alias);
            SCOPED_TRACE(name.toStdString());
            // Every case has a path of its own, so a key left by an earlier one cannot pass for a
            // new result. In the first pass VEK sets MappingData to "/set00/File.mdb", and the
            // later MappingData case must replace that with "/set06/File.mdb". The files need not
            // exist: the name is stored with a lower-case extension all the same.
            const QString file = Dir() + QStringLiteral("/set%1%2/File.MDB").arg(shared).arg(n++);
            Shell.Traps.clear();
            EXPECT_EQ(Global::SetVekDBPath(c.alias, file), !c.keys.isEmpty());
            for (const QString &key : c.keys) {
                // SharedData selects the root, and the other root must hold nothing for the key.
                EXPECT_EQ(shared ? MachineAlias(key) : UserAlias(key), QString(file).replace(".MDB", ".mdb"));
                EXPECT_EQ(shared ? UserAlias(key) : MachineAlias(key), QStringLiteral("<none>"));
            }
            if (c.keys.isEmpty())
                EXPECT_EQ(Shell.TrapTexts(),
                          QStringList{QStringLiteral("SetVekDBPath: Failure setting \"VEKWork\" to ") + file +
                                      QStringLiteral(": Alias is unknown")});
            else
                EXPECT_TRUE(Shell.Traps.isEmpty());
        }
        TNTRegistry reg;
        reg.SetRootKey(shared ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
        reg.DeleteKey(kAliasKey);
    }
}

TEST_F(GlobalPathsTest, SetVekDBPathClosesTheOpenDatabaseOfItsAlias)
{
    const QString first = Dir() + QStringLiteral("/first.mdb");
    const QString second = Dir() + QStringLiteral("/second.mdb");
    ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEK")), first));
    ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEK")), second));
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, first));
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("SwitchTest"));
    db.SetAliasName(QStringLiteral("VEK"));
    db.Open();
    db.Execute(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (1)"));
    // Without the close, db would stay on the first file although the alias names the second. It
    // is closed but not reopened; the owner opens it again and then gets the new file.
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, second));
    EXPECT_FALSE(db.Connected());
    db.Open();
    EXPECT_EQ(db.FilePath(), second);
    // Kestrabase is set without closing.
    TovDatabase kestrabase(ovData::ovSession());
    kestrabase.SetDatabaseName(QStringLiteral("KTest"));
    kestrabase.SetAliasName(QStringLiteral("KRNKestrabase"));
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::KRNKestrabase, first));
    kestrabase.Open();
    // The other path of SetVekDBPath: for this alias an open connection is left alone. The files
    // have the VEK schema here, which does no harm because just the connection is looked at.
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::KRNKestrabase, second));
    EXPECT_TRUE(kestrabase.Connected());
}

TEST_F(GlobalPathsTest, CountriesComeFromTheFileOfTheQueriesAlias)
{
    // Country 9 exists in both files under different names, so the name returned tells which file
    // was read: "Session" while no alias is registered, "Installed" once the registry names the
    // other file. It also shows that the answer to the first lookup is not kept for the second.
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO Countries (CountryID, Name, LocaleID) VALUES (9, 'Session', 0)"));
    EXPECT_EQ(TCountry::GetCountryName(9), QStringLiteral("Session"));
    const QString installed = App + QStringLiteral("VEKQueries.mdb");
    ASSERT_TRUE(QFile::copy(SchemaDatabase(QStringLiteral("VEKQueries")), installed));
    Global::SetRegistryString(HKEY_LOCAL_MACHINE, kAliasKey + QStringLiteral("VEKQueries"), QStringLiteral("Path"),
                              installed);
    ovData::ovSession()->AddStandardAlias(QStringLiteral("InstalledQueries"), installed);
    dbUtil::ExecSQLOnAlias(QStringLiteral("INSERT INTO Countries (CountryID, Name, LocaleID) VALUES (9, 'Installed', 0)"),
                           QStringLiteral("InstalledQueries"));
    // The session is closed before the helper alias goes, so that no database opened through it is
    // still in use when the lookup follows.
    ovData::ovSession()->Close();
    ovData::ovSession()->DeleteAlias(QStringLiteral("InstalledQueries"));
    EXPECT_EQ(TCountry::GetCountryName(9), QStringLiteral("Installed"));
}

// ---- Empty database files

TEST_F(GlobalPathsTest, CreateBlankMDB)
{
    const QString file = Dir() + QStringLiteral("/Blank.mdb");
    ASSERT_TRUE(Global::CreateBlankMDB(file, false));
    EXPECT_TRUE(TestSupport::FileBytes(file).startsWith("SQLite format 3"));

    // Kept without Overwrite, also when asked in another case; replaced with it.
    Touch(Dir() + QStringLiteral("/odd.MDB"));
    // The result is true although nothing is created: true means that a file is there, not that it
    // is new or blank.
    EXPECT_TRUE(Global::CreateBlankMDB(Dir() + QStringLiteral("/ODD.mdb"), false));
    EXPECT_EQ(QFileInfo(Dir() + QStringLiteral("/odd.MDB")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Dir() + QStringLiteral("/ODD.mdb")));
    // The replacement keeps the name found on disk, so the new database is in odd.MDB and no
    // ODD.mdb appears.
    EXPECT_TRUE(Global::CreateBlankMDB(Dir() + QStringLiteral("/ODD.mdb"), true));
    EXPECT_TRUE(TestSupport::FileBytes(Dir() + QStringLiteral("/odd.MDB")).startsWith("SQLite format 3"));
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // The busy cursor is switched on and never switched off by the test. A count of 0 afterwards
    // shows that the failure clears it before the user has to answer a message.
    Global::BeginBusyCursor();
    const QString nowhere = Dir() + QStringLiteral("/no/such/folder/x.mdb");
    EXPECT_FALSE(Global::CreateBlankMDB(nowhere, false));
    EXPECT_EQ(Global::BusyCount(), 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Error"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("CreateBlankMDB()\n\n") + nowhere +
                                                  QStringLiteral("\n\n")));
    // The right-hand side has the length of the heading, the path and the four line breaks. A
    // longer text means that a reason follows, whose wording is left open because it comes from
    // elsewhere.
    EXPECT_GT(Shell.Messages[0].Text.size(), QString(QStringLiteral("CreateBlankMDB()\n\n\n\n") + nowhere).size());
    EXPECT_EQ(Shell.Messages[0].MsgKind, 2);
    EXPECT_EQ(Shell.Messages[0].Alignment, 1);

    // An old file that cannot be removed (here a folder holding a file) is named as it is, both kinds of quote in
    // its name.
    const QString held = Dir() + QStringLiteral("/it's \"held\".mdb");
    // A folder in place of the file cannot be deleted by a plain file removal whatever rights the
    // test runs with, which taking away write permission would not guarantee.
    QDir().mkpath(held);
    Touch(held + QStringLiteral("/inside"));
    Shell.Messages.clear();
    EXPECT_FALSE(Global::CreateBlankMDB(held, true));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QLatin1Char('\'') + held + QStringLiteral("'\n\nUnable to remove existing Dataset.")))
        << Shell.Messages[0].Text.toStdString();
}

TEST_F(GlobalPathsTest, CompactAliasDBCompactsTheFileRegisteredForTheAlias)
{
    Global::SharedData = false;
    Global::SetRegistryString(HKEY_CURRENT_USER, kAliasKey + QStringLiteral("VEK"), QStringLiteral("Path"),
                              ClientFile());
    // Fifty notes of 20000 characters make 1000000 bytes. Deleting them frees pages inside the
    // file without shortening it, so the size measured next is still the full one. The test asks
    // for at least 900000 bytes less, which leaves room for pages that remain in use.
    const QString wide(20000, QLatin1Char('x'));
    for (int job = 1; job <= 50; ++job)
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, %1, '%2')").arg(job).arg(wide));
    Exec(QStringLiteral("DELETE FROM JobNotes"));
    // The deleted notes' million bytes stay in the file until it is compacted.
    const qint64 before = QFileInfo(ClientFile()).size();

    EXPECT_TRUE(dbUtil::CompactAliasDB(Global::TVekAlias::VEK, false));
    EXPECT_LT(QFileInfo(ClientFile()).size(), before - 900000);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobNotes")), QStringLiteral("0"));

    // An alias without a registered file is a reported failure, not a success.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Mapping has no path in the registry. The call must return false with a single trap and also
    // release the busy cursor, which the last check covers.
    EXPECT_FALSE(dbUtil::CompactAliasDB(Global::TVekAlias::Mapping, false));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("dbUtil.CompactDB()"));
    EXPECT_EQ(Global::BusyCount(), 0);
}

// ---- Client register and caption

class ClientInfoTest : public GlobalPathsTest {
protected:
    void SetUp() override
    {
        GlobalPathsTest::SetUp();
        // Client 1 fills every column that can be asked for. Clients 5 and 6 have just a type, one
        // known and one unknown, and the remaining columns are left to the table's defaults.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType, Email, Address1, Address2, State, "
                            "PostCode, Phone, FAX, Mobile, ContactFirstName, ContactLastName, CustomerNum) VALUES "
                            "(1, 'Main & Co', 'client', 'a@b.au', '1 Road', 'Box 2', 'SA', '5000', '08 1', '08 2', "
                            "'04 3', 'Ann', 'Lee', 'C-9')"),
             QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (5, 'Far/Farm?', 'Budget')"),
             QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (6, 'Six', 'Trial')"),
             QStringLiteral("VEKCBLocal"));
    }
};

TEST_F(ClientInfoTest, ReadCurrentClientInfoByKind)
{
    // The position in the array is the kind: 0 gives the ID, 1 the name and 13 the customer
    // number. Kind 2 is not the stored text: "client" comes back as "CLIENT".
    const char *const expected[] = {"1",    "Main & Co", "CLIENT", "a@b.au", "1 Road", "Box 2", "SA",
                                    "5000", "08 1",      "08 2",   "04 3",   "Ann",    "Lee",   "C-9"};
    for (int kind = 0; kind < 14; ++kind) {
        QString text = QStringLiteral("old");
        Global::ReadCurrentClientInfo(kind, text);
        EXPECT_EQ(text, QString::fromLatin1(expected[kind])) << kind;
    }
    QString text = QStringLiteral("old");
    // A kind past the last one leaves the caller's text as it was, so callers must not take a
    // filled string as a sign of success.
    Global::ReadCurrentClientInfo(14, text);
    EXPECT_EQ(text, QStringLiteral("old"));

    MultiClient::CurrentClientID = 5;
    Global::ReadCurrentClientInfo(2, text);
    EXPECT_EQ(text, QStringLiteral("BUDGET"));
    // The type "Trial" is unknown and gives an empty text. Here the variable is overwritten, since
    // it held "BUDGET" from the call before, unlike with an unknown kind.
    MultiClient::CurrentClientID = 6;
    Global::ReadCurrentClientInfo(2, text);
    EXPECT_EQ(text, QString());

    // No row has ID 7. Reading a detail then fails with a message, while asking for the name gives
    // "(Unknown)" without failing.
    MultiClient::CurrentClientID = 7;
    EXPECT_EQ(TestSupport::MessageOf([&] { Global::ReadCurrentClientInfo(1, text); }),
              QStringLiteral("I was unable to locate the details for Client ID #7"));
    EXPECT_EQ(MultiClient::GetCurrentClientName(), QStringLiteral("(Unknown)"));
}

TEST_F(ClientInfoTest, GetCurrentClientInfoIgnoresItsFirstArgument)
{
    const struct {
        int ignored, kind;
        const char *expected;
    } cases[] = {{0, 0, "1"}, {-3, 1, "Main & Co"}, {99, 2, "CLIENT"}, {7, 13, "C-9"}, {1, 14, "old"}};
    // Client 1 stays current throughout, so the answers follow from the kind alone, whatever
    // number is passed first.
    for (const auto &c : cases) {
        QString text = QStringLiteral("old");
        Global::GetCurrentClientInfo(c.ignored, c.kind, text);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.kind;
    }
    MultiClient::CurrentClientID = 7;
    QString text;
    EXPECT_EQ(TestSupport::MessageOf([&] { Global::GetCurrentClientInfo(1, 1, text); }),
              QStringLiteral("I was unable to locate the details for Client ID #7"));
}

TEST_F(ClientInfoTest, DefaultClientName)
{
    EXPECT_EQ(Global::GetDefaultClientName(), QStringLiteral("Main & Co"));
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = ' \"Big\"; Farm/Co? [A.B] <x>|*:\\ ' WHERE ID = 1"),
         QStringLiteral("VEKCBLocal"));
    EXPECT_EQ(Global::GetSafeDefaultClientName(), QStringLiteral("Big FarmCo AB x"));
    Exec(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 1"), QStringLiteral("VEKCBLocal"));
    EXPECT_EQ(Global::GetDefaultClientName(), QString());
    // A missing register row and a missing register alias both give an empty name without a trap,
    // so the name can be asked for before any data is set up.
    ovData::ovSession()->DeleteAlias(QStringLiteral("VEKCBLocal"));
    EXPECT_EQ(Global::GetDefaultClientName(), QString());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ClientInfoTest, MainFormCaption)
{
    // The clock is fixed because the caption ends with the date in some cases; this one reads "Jul
    // 9, 2012".
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2012, 7, 9); };
    Global::SetWindowsUserNameOverride(QStringLiteral("jane"));
    const QString host = QSysInfo::machineHostName();
    // A machine without a host name gives an empty part and not a lone " on ". The expected text
    // puts separators round it either way.
    const QString server = host.isEmpty() ? QString() : QStringLiteral(" on ") + host;
    struct Case {
        const char *name;
        int client;
        bool details, doubleAmp, multiUser, enterpriseOrMidTier, enterprise, admin, fa, ca;
        QString expected;
    };
    // The ampersand is doubled in the bare name, but "Main & Co" stays single in the enterprise
    // case with details although doubling is asked for. "Client : " marks a client other than 1
    // and goes away with private data; the enterprise editions write "BU : " instead, for client 1
    // too. The mid-tier case has both modes on and shows neither, so the modes need the full
    // enterprise flag. The server part appears for the administrator.
    const Case cases[] = {
        {"name only, ampersand doubled", 1, false, true, false, false, false, false, false, false, "Main && Co"},
        {"name only", 1, false, false, false, false, false, false, false, false, "Main & Co"},
        {"client 1 with details", 1, true, false, false, false, false, false, false, false, "7.2.9  ~  Main & Co"},
        {"another client", 5, true, false, false, false, false, false, false, false, "7.2.9  ~  Client : Far/Farm?"},
        {"another client, private data", 5, true, false, true, false, false, false, false, false,
         "7.2.9  ~  Far/Farm?"},
        {"mid-tier user", 5, true, true, false, true, false, false, true, true,
         "7.2.9  ~  BU : Far/Farm?  ~   User: jane  ~  Jul 9, 2012"},
        {"enterprise user with modes", 1, true, true, false, true, true, false, true, true,
         "7.2.9  ~  BU : Main & Co  ~   User: jane  ~  Jul 9, 2012  ~  FA Mode  ~  CA Mode"},
        {"enterprise administrator", 1, true, false, false, true, true, true, false, true,
         "7.2.9  ~  BU : Main & Co  ~   VEK Administrator ~ jane  ~  " + server + "  ~  Jul 9, 2012  ~  CA Mode"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MultiClient::CurrentClientID = c.client;
        Global::MultiClientMultiUser = c.multiUser;
        Version::Flags().EnterpriseOrMidTier = c.enterpriseOrMidTier;
        Version::Flags().UseEnterprise = c.enterprise;
        UserCaps::SetUserIsAdmin(c.admin);
        Global::SetCaptionModes(c.fa, c.ca);
        // The enterprise editions read the register from the main database.
        const QString saved = dbUtil::CurrentDataAlias;
        if (c.enterpriseOrMidTier)
            dbUtil::CurrentDataAlias = QStringLiteral("VEKCBLocal");
        EXPECT_EQ(Global::GetMainFormCaption(c.details, c.doubleAmp), c.expected);
        dbUtil::CurrentDataAlias = saved;
    }
}

} // namespace
