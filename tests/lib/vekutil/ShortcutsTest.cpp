// The edition's desktop entries: names, icons, the administrator entry of the server editions, old entries
// removed, every file valid by desktop-file-validate.
#include "tests/lib/vekutil/InstallFixture.h"

#include "lib/vekutil/Shortcuts.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Points the XDG folders and the two machine settings into the test folder, so CreateShortcuts
// writes where Entries can look. The tests share this layout: the program in a folder with a blank
// in its name, the desktop, the system applications folder under the install prefix, and the
// user's applications folder under XDG_DATA_HOME.
class DesktopEntries : public TInstallTest {
protected:
    // The base SetUp runs first because the paths below are built on Dir(). The install path is
    // stored with a trailing slash, while the tests expect a single slash before the program's
    // name.
    void SetUp() override
    {
        TInstallTest::SetUp();
        m_data = std::make_unique<TestSupport::TScopedEnv>("XDG_DATA_HOME", Dir() + QStringLiteral("/data"));
        m_config = std::make_unique<TestSupport::TScopedEnv>("XDG_CONFIG_HOME", Dir() + QStringLiteral("/config"));
        QDir().mkpath(Program());
        SetMachineSetting(QStringLiteral("SQLInstallAppPath"), Program() + QLatin1Char('/'));
        SetMachineSetting(QStringLiteral("InstallPrefix"), Dir() + QStringLiteral("/prefix"));
    }
    // Undoes SetUp in reverse: both settings are set to an empty string and the environment
    // variables released before the base class ends, so nothing here points into the test folder
    // any longer.
    void TearDown() override
    {
        SetMachineSetting(QStringLiteral("SQLInstallAppPath"), QString());
        SetMachineSetting(QStringLiteral("InstallPrefix"), QString());
        m_config.reset();
        m_data.reset();
        TInstallTest::TearDown();
    }
    // ASSERT_TRUE only compiles in a function returning void, and a failure leaves this helper
    // alone: the calling test carries on with the setting unwritten.
    static void SetMachineSetting(const QString &Name, const QString &Value)
    {
        HKEY key = 0;
        ASSERT_TRUE(Registry::CreateKey(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Olvenmar\\Vek"),
                                        KEY_ALL_ACCESS, key));
        ASSERT_TRUE(Registry::SetValue(key, Name, TRegValue::FromString(Value)));
        Registry::CloseKey(key);
    }
    QString Program() const { return Dir() + QStringLiteral("/opt/VEK program"); }
    QString Desktop() const { return Dir() + QStringLiteral("/Desktop"); }
    QString SystemApps() const { return Dir() + QStringLiteral("/prefix/share/applications"); }
    QString UserApps() const { return Dir() + QStringLiteral("/data/applications"); }

    // Every .desktop file below the test folder, relative to it.
    QStringList Entries() const
    {
        QStringList found;
        // Only these four folders are read, without their subfolders. A folder that does not exist
        // gives an empty list, so a case may leave one unmade. The result is sorted so that it can
        // be compared as a whole list.
        const QStringList folders{Desktop(), SystemApps(), UserApps(), Program()};
        for (const QString &folder : folders)
            for (const QString &name : QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files))
                found.append(QDir(Dir()).relativeFilePath(folder + QLatin1Char('/') + name));
        found.sort();
        return found;
    }

private:
    std::unique_ptr<TestSupport::TScopedEnv> m_data;
    std::unique_ptr<TestSupport::TScopedEnv> m_config;
};

// Matches a whole line by asking for a line feed on both sides: "Name=VEK 8" is not found in
// "Name=VEK 8 Admin". A line that opens the file, or ends it without a line feed, does not match.
bool HasLine(const QByteArray &Entry, const QString &Line)
{
    const QByteArray line = QByteArray("\n") + Line.toUtf8() + QByteArray("\n");
    return Entry.contains(line);
}

// Gives an empty string for a valid file and otherwise the text to show in the failure. A tool
// that cannot be started also gives text, so a machine without it fails the test instead of
// passing unchecked. Hints and warnings pass as long as the exit code is 0 and no "error:" is
// printed.
QString Validate(const QString &File)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {File});
    if (!p.waitForStarted())
        return QStringLiteral("desktop-file-validate not installed (desktop-file-utils)");
    p.waitForFinished();
    const QString output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 && !output.contains(QLatin1String("error:")) ? QString() : output;
}

} // namespace

TEST_F(DesktopEntries, EachEditionGetsItsEntriesAndIcon)
{
    struct Case {
        const char *What;
        std::vector<const char *> Selected;
        QString Name, Icon;
        bool Server;
    };
    // Each row selects components and names the entry and icon they lead to. In the third row
    // S8787 and S8777 are both selected and the icon is that of S8787. In the last row S8790
    // decides the name although S8791 is selected too, and the icon stays Sentrova_EE.png despite
    // S8787.
    const Case cases[] = {
        {"standard", {}, "VEK 8", "Sentrova.png", false},
        {"standard cropping", {"S8777"}, "VEK 8", "Talmerend.png", false},
        {"standard viticulture", {"S8787", "S8777"}, "VEK 8", "Quoravel.png", false},
        {"mid-tier", {"S8791"}, "VEK Kezmarrow", "Sentrova_EE.png", true},
        {"mid-tier cropping", {"S8791", "S8777"}, "VEK Kezmarrow", "Talmerend_EE.png", true},
        {"mid-tier, the second viticulture choice", {"S8791", "S8806"}, "VEK Kezmarrow", "Quoravel_EE.png", true},
        {"enterprise viticulture", {"S8790", "S8791", "S8787"}, "VEK Enterprise", "Sentrova_EE.png", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The cases share one test folder, so entries left by one would be counted in the next.
        // The program folder is made once in SetUp and therefore loses only its .desktop files.
        for (const QString &folder : {Desktop(), SystemApps(), UserApps()})
            QDir(folder).removeRecursively();
        for (const QString &name : QDir(Program()).entryList({QStringLiteral("*.desktop")}, QDir::Files))
            QFile::remove(Program() + QLatin1Char('/') + name);
        TBlock b;
        for (const char *name : c.Selected)
            b.Put(name, QStringLiteral("A"));
        EXPECT_EQ(Shortcuts::CreateShortcuts(&b.Block), 0);

        // A standard edition leaves two entries, a server edition a third in the program folder.
        // The sort is needed because "opt/" is appended last but comes before "prefix/" in the
        // sorted list from Entries.
        QStringList expected{QStringLiteral("Desktop/") + c.Name + QStringLiteral(".desktop"),
                             QStringLiteral("prefix/share/applications/") + c.Name + QStringLiteral(".desktop")};
        if (c.Server)
            expected.append(QStringLiteral("opt/VEK program/") + c.Name + QStringLiteral(" Admin.desktop"));
        expected.sort();
        EXPECT_EQ(Entries(), expected);
        // Only the server editions make the user's own applications folder.
        EXPECT_EQ(QDir(UserApps()).exists(), c.Server);

        const QByteArray entry = TestSupport::FileBytes(Desktop() + QLatin1Char('/') + c.Name + QStringLiteral(".desktop"));
        EXPECT_TRUE(HasLine(entry, QStringLiteral("Name=") + c.Name)) << entry.constData();
        // The program's path holds a blank, so the whole path stands in quotes. In the
        // administrator entry /Admin follows outside them, as an argument of its own.
        EXPECT_TRUE(HasLine(entry, QStringLiteral("Exec=\"") + Program() + QStringLiteral("/vek\""))) << entry.constData();
        EXPECT_TRUE(HasLine(entry, QStringLiteral("Icon=") + Program() + QLatin1Char('/') + c.Icon)) << entry.constData();
        if (c.Server) {
            const QByteArray admin =
                TestSupport::FileBytes(Program() + QLatin1Char('/') + c.Name + QStringLiteral(" Admin.desktop"));
            EXPECT_TRUE(HasLine(admin, QStringLiteral("Name=") + c.Name + QStringLiteral(" Admin"))) << admin.constData();
            EXPECT_TRUE(HasLine(admin, QStringLiteral("Exec=\"") + Program() + QStringLiteral("/vek\" /Admin")))
                << admin.constData();
        }
        for (const QString &file : Entries())
            EXPECT_EQ(Validate(Dir() + QLatin1Char('/') + file).toStdString(), std::string()) << qPrintable(file);
    }
}

TEST_F(DesktopEntries, OldEntriesAreReplacedAndOldAdministratorEntriesRemoved)
{
    QDir().mkpath(Desktop());
    QDir().mkpath(UserApps());
    // The first file has the name the new desktop entry takes and must be overwritten. The other
    // two are administrator entries in places where none is written now, since that entry goes to
    // the program folder, so they must be gone.
    const QStringList olds{Desktop() + QStringLiteral("/VEK Enterprise.desktop"),
                           Desktop() + QStringLiteral("/VEK Enterprise Admin.desktop"),
                           UserApps() + QStringLiteral("/VEK Enterprise Admin.desktop")};
    for (const QString &old : olds) {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nName=old\n");
    }
    TBlock b;
    b.Put("S8790", QStringLiteral("A"));
    EXPECT_EQ(Shortcuts::CreateShortcuts(&b.Block), 0);
    EXPECT_FALSE(QFile::exists(Desktop() + QStringLiteral("/VEK Enterprise Admin.desktop")));
    EXPECT_FALSE(QFile::exists(UserApps() + QStringLiteral("/VEK Enterprise Admin.desktop")));
    EXPECT_FALSE(TestSupport::FileBytes(Desktop() + QStringLiteral("/VEK Enterprise.desktop")).contains("Name=old"));
}

TEST_F(DesktopEntries, ProgramPathsAreQuotedAsTheFormatAsks)
{
    // A path is quoted only when it holds a character that needs it. Inside the quotes the dollar
    // sign, the double quote and the backtick each get a backslash. A percent sign is doubled
    // because it starts a field code in an Exec line, and that alone brings no quotes:
    // /opt/100%/vek becomes /opt/100%%/vek.
    EXPECT_EQ(Shortcuts::QuoteExecArgument(QStringLiteral("/opt/vek/vek")), QStringLiteral("/opt/vek/vek"));
    EXPECT_EQ(Shortcuts::QuoteExecArgument(QStringLiteral("/opt/a b/vek")), QStringLiteral("\"/opt/a b/vek\""));
    EXPECT_EQ(Shortcuts::QuoteExecArgument(QStringLiteral("/opt/$x\"`/vek")),
              QStringLiteral("\"/opt/\\$x\\\"\\`/vek\""));
    EXPECT_EQ(Shortcuts::QuoteExecArgument(QStringLiteral("/opt/100%/vek")), QStringLiteral("/opt/100%%/vek"));
}

TEST_F(DesktopEntries, AMissingProgramFolderSettingStillAnswersZero)
{
    // No program folder, and an applications folder that cannot be made (a file stands in its way).
    QFile blocker(Dir() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetMachineSetting(QStringLiteral("SQLInstallAppPath"), QString());
    // Overrides the prefix from SetUp with a path that is a plain file, so no folder can be made
    // below it. The export must still answer 0 and warn of nothing.
    SetMachineSetting(QStringLiteral("InstallPrefix"), Dir() + QStringLiteral("/blocker"));
    TBlock b;
    EXPECT_EQ(Shortcuts::CreateShortcuts(&b.Block), 0);
    EXPECT_TRUE(Warnings.isEmpty());
}
