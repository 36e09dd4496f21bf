// The library as the installation script loads it: every export found by its name and called through the C ABI,
// and the driver that install scripts run, with its output and exit codes.
#include "tests/lib/vekutil/InstallFixture.h"

#include "lib/ovutil/Datefuncs.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QProcess>

#include <dlfcn.h>

namespace {

using TBlockExport = int32_t (*)(TInstallVarBlock *);

// Loads the library afresh for a test and looks up its exports by name, as a script host would.
// The registry values are written before the load, so they are in place for whatever the library
// reads.
class LoadedLibrary : public TInstallTest {
protected:
    void SetUp() override
    {
        TInstallTest::SetUp();
        // The shortcuts go below the test folder, never into the machine's own folders.
        HKEY key = 0;
        ASSERT_TRUE(Registry::CreateKey(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Olvenmar\\Vek"), KEY_ALL_ACCESS,
                                        key));
        ASSERT_TRUE(Registry::SetValue(key, QStringLiteral("InstallPrefix"), TRegValue::FromString(Dir())));
        ASSERT_TRUE(Registry::SetValue(key, QStringLiteral("SQLInstallAppPath"), TRegValue::FromString(Dir())));
        Registry::CloseKey(key);
        // RTLD_NOW resolves all the library's undefined symbols here, so a missing dependency
        // fails at the load and not in the middle of a call. RTLD_LOCAL keeps its symbols out of
        // the lookups of libraries loaded later.
        m_handle = ::dlopen(VEKUTIL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
    }
    void TearDown() override
    {
        // The handle is null when the load failed. The library is unloaded before the base class
        // takes down the state and HOME it ran with.
        if (m_handle)
            ::dlclose(m_handle);
        TInstallTest::TearDown();
    }
    // The lookup knows nothing of types, so F must match the export's real signature. The check is
    // an EXPECT because ASSERT cannot be used in a function that returns a value; callers may get
    // null.
    template <typename F> F Symbol(const char *Name)
    {
        void *found = ::dlsym(m_handle, Name);
        EXPECT_NE(found, nullptr) << Name;
        return reinterpret_cast<F>(found);
    }

private:
    void *m_handle = nullptr;
};

// Exit stays -1 when the driver did not start, ran longer than a minute or crashed, which keeps
// these cases apart from its own codes 0, 1 and 2.
struct TRun {
    int Exit = -1;
    QString Out, Err;
};

// Runs the driver as a separate process, which inherits the HOME set by the fixture. On a timeout
// the early return destroys p, and that kills the process if it is still running.
TRun Driver(const QStringList &Arguments)
{
    QProcess p;
    p.start(QStringLiteral(VEKUTIL_DRIVER), Arguments);
    TRun run;
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return run;
    run.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace

TEST_F(LoadedLibrary, EveryBlockExportAnswersThroughTheCInterface)
{
    // One block serves all the calls: S555 names the configuration file to write, S9512 selects
    // livestock, and the remaining three are for the server and group exports.
    TBlock b;
    b.Put("S555", Dir() + QStringLiteral("/VEKExe.config"));
    b.Put("S9512", QStringLiteral("A"));
    b.Put("SQL_SERVER", QStringLiteral("FARMSQL"));
    b.Put("NT_SERVER", QStringLiteral("ELSEWHERE"));
    b.Put("NT_GROUPNAME", QStringLiteral("vekusers"));
    struct Case {
        const char *Name;
        int32_t Result;
    };
    // No server here: the database exports fail as they say; the group is asked of another computer.
    const Case cases[] = {
        {"IsDatePtrValid", 0}, {"CreateShortcuts", 0}, {"CreateUserGroup", -1}, {"GetSQLDataPath", -1},
        {"ParseSQLScript", -1}, {"RunSQLScript", -1},  {"TestVars", 0},         {"DoesServerExist", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto call = Symbol<TBlockExport>(c.Name);
        // Ends the test before a null pointer could be called.
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call(&b.Block), c.Result);
    }
    // The results alone do not show that anything was done, so the files are checked too: the
    // configuration with the selected flag, the shortcut below the test folder and the log below
    // HOME.
    EXPECT_TRUE(TestSupport::FileBytes(Dir() + QStringLiteral("/VEKExe.config")).contains("<UseLivestock>1</UseLivestock>"));
    EXPECT_TRUE(QFile::exists(Dir() + QStringLiteral("/share/applications/VEK 8.desktop")));
    EXPECT_TRUE(QFile::exists(LogPath()));
    // Still the five variables put in above: no export added one, not even those that failed.
    EXPECT_EQ(b.Block.VarCount, 5);
}

TEST_F(LoadedLibrary, TheDateRoutinesAreExportedToo)
{
    // 1900 is divisible by 100 but not by 400, so it is no leap year. Month 13 gives 0 days, and a
    // null text counts as no date.
    EXPECT_EQ(Symbol<int32_t (*)(int32_t)>("IsLeapYear")(2024), 1);
    EXPECT_EQ(Symbol<int32_t (*)(int32_t)>("IsLeapYear")(1900), 0);
    EXPECT_EQ(Symbol<int32_t (*)(int32_t, int32_t)>("LastDayInMonth")(2023, 2), 28);
    EXPECT_EQ(Symbol<int32_t (*)(int32_t, int32_t)>("LastDayInMonth")(2023, 13), 0);
    EXPECT_EQ(Symbol<int32_t (*)(const char *)>("IsDate")("not a date"), 0);
    EXPECT_EQ(Symbol<int32_t (*)(const char *)>("IsDate")(nullptr), 0);
    const double day = SysUtils::EncodeDate(2026, 5, 17);
    EXPECT_EQ(Symbol<int32_t (*)(double)>("IsDateValid")(day), 1);
    // Exact equality of doubles is right here: the export and the function called directly should
    // do the same arithmetic on the same day.
    EXPECT_EQ(Symbol<double (*)(double)>("GetLastMonthEnd")(day), Datefuncs::GetLastMonthEnd(day));
    EXPECT_EQ(Symbol<double (*)(double)>("StartLastQtr")(day), Datefuncs::StartLastQtr(day));
    EXPECT_EQ(Symbol<double (*)(double)>("EndLastQtr")(day), Datefuncs::EndLastQtr(day));
    EXPECT_EQ(Symbol<double (*)(double)>("StartThisQtr")(day), SysUtils::EncodeDate(2026, 4, 1));
}

TEST_F(LoadedLibrary, TheDriverGivesTheSameResultsAsExitCodes)
{
    const QString config = Dir() + QStringLiteral("/driver.config");
    // The export's name comes first, then the variables as NAME=value. IsDatePtrValid is the
    // export that writes the configuration file named by S555.
    const TRun written = Driver({QStringLiteral("IsDatePtrValid"), QStringLiteral("S555=") + config,
                                 QStringLiteral("S8787=A")});
    EXPECT_EQ(written.Exit, 0) << qPrintable(written.Err);
    // Nothing is printed because the export changed no variable.
    EXPECT_EQ(written.Out, QString());
    EXPECT_TRUE(TestSupport::FileBytes(config).contains("<UseViticulture>1</UseViticulture>"));

    const TRun failed = Driver({QStringLiteral("GetSQLDataPath"), QStringLiteral("SQL_SERVER=FARMSQL")});
    // A result of -1 from the export becomes exit code 1, with the warning's text on the error
    // output. Code 2 is kept for an unknown or absent export name, where the known names are
    // listed.
    EXPECT_EQ(failed.Exit, 1);
    EXPECT_TRUE(failed.Err.contains(QStringLiteral("Unable to connect - SQL Server is not available on this system.")))
        << qPrintable(failed.Err);

    const TRun unknown = Driver({QStringLiteral("FormatDisk")});
    EXPECT_EQ(unknown.Exit, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("  DoesServerExist\n"))) << qPrintable(unknown.Err);
    EXPECT_EQ(Driver({}).Exit, 2);
}

TEST_F(LoadedLibrary, TheDriverListsWhatAnExportAddedOrChanged)
{
    QStringList changed;
    // Calls the function directly, with a lambda in place of an export. "EMPTY" has no equals sign
    // and must read as an empty value.
    const int32_t result = InstallVars::RunWithVariables(
        {QStringLiteral("KEEP=same"), QStringLiteral("EDIT=old"), QStringLiteral("EMPTY")},
        [](TInstallVarBlock *Block) {
            InstallVars::SetInstallVar(Block, QStringLiteral("KEEP"), QStringLiteral("same"));
            InstallVars::SetInstallVar(Block, QStringLiteral("EDIT"), QStringLiteral("new value"));
            InstallVars::SetInstallVar(Block, QStringLiteral("SQL_DSTPATH"), QStringLiteral("C:\\DATA\\"));
            return InstallVars::GetInstallVar(Block, QStringLiteral("EMPTY")).isEmpty() ? 0 : -1;
        },
        changed);
    EXPECT_EQ(result, 0);
    // KEEP was set again to the value it had, so it is not listed. EDIT has a new value and
    // SQL_DSTPATH did not exist before.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("EDIT=new value"), QStringLiteral("SQL_DSTPATH=C:\\DATA\\")}));
}
