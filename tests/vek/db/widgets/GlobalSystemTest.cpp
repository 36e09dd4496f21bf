// The environment helpers, registry values, running other programs and the database identity.
#include "tests/vek/db/GlobalFixture.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QStandardPaths>

namespace {

// Exercises the program's global helpers through their visible effects: return values, registry
// and Config contents, the cursor and the messages the fixture collects in Shell. Many of the
// helpers read state shared by the whole program, such as the version flags, the language, the
// clock entry and the number format, so the tests set that state first and change it step by step.
// Within a test the order matters, because later expectations rest on rows, files, flags and
// message counts left by earlier steps.
class GlobalSystem : public TGlobalScreenFixture {};

} // namespace

TEST_F(GlobalSystem, CommandLineSwitchesIgnoreCaseAndOneSlash)
{
    struct Case {
        QStringList params;
        bool found;
    };
    // The search covers the whole list, so "/debug" is found behind "x". One leading slash may be
    // there or not, but a dash or a second slash is taken as part of the name, and a longer word
    // such as "debugger" does not match.
    const Case cases[] = {
        {{QStringLiteral("debug")}, true},     {{QStringLiteral("DeBuG")}, true},
        {{QStringLiteral("/DEBUG")}, true},    {{QStringLiteral("x"), QStringLiteral("/debug")}, true},
        {{QStringLiteral("-debug")}, false},   {{QStringLiteral("//debug")}, false},
        {{QStringLiteral("debugger")}, false}, {{}, false},
    };
    for (const Case &c : cases) {
        Global::SetParamList(c.params);
        EXPECT_EQ(Global::HasCommandLineSwitch(QStringLiteral("debug")), c.found) << c.params.join(u' ').toStdString();
    }
}

TEST_F(GlobalSystem, UserLanguageAndHelpFile)
{
    const QString user = Global::GetWindowsUserName();
    EXPECT_FALSE(user.isEmpty());
    EXPECT_NE(user, QStringLiteral("(unknown)"));

    EXPECT_TRUE(Global::IsLanguage(QStringLiteral("en")));
    Global::SetLanguageCode(QStringLiteral("DE"));
    EXPECT_TRUE(Global::IsLanguage(QStringLiteral("de")));
    EXPECT_FALSE(Global::IsLanguage(QStringLiteral("EN")));
    // Back to EN, because the localized help file created below carries that code in its name.
    Global::SetLanguageCode(QStringLiteral("EN"));

    Global::SetProgramFolder(Dir());
    // Only the file name survives: "help/vek.chm" becomes vek.chm directly in the program folder.
    // No vek_EN.chm exists there yet, so the plain name is used.
    Global::SetHelpFile(QStringLiteral("help/vek.chm"));
    EXPECT_EQ(Global::HelpFile(), Dir() + QStringLiteral("/vek.chm"));
    QFile local(Dir() + QStringLiteral("/vek_EN.chm"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();
    // The same name now resolves to the localized file, since that file exists; being empty does
    // not matter.
    Global::SetHelpFile(QStringLiteral("vek.chm"));
    EXPECT_EQ(Global::HelpFile(), Dir() + QStringLiteral("/vek_EN.chm"));
    Global::SetHelpFile(QString());
    EXPECT_EQ(Global::HelpFile(), QString());
}

TEST_F(GlobalSystem, NotImplementedNotice)
{
    Global::ShowNotImplemented();
    ASSERT_EQ(Shell.Messages.size(), 1);
    const auto &m = Shell.Messages.first();
    EXPECT_EQ(m.Caption, QCoreApplication::applicationName());
    EXPECT_EQ(m.Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(m.Text, QStringLiteral("This function is not part of %1.").arg(QCoreApplication::applicationName()));
    EXPECT_EQ(m.MsgKind, VekMessage::mkNote);
    EXPECT_EQ(m.Alignment, VekMessage::taCenter);
}

TEST_F(GlobalSystem, RefreshKeepsTheHourglassOnlyInsideABusySection)
{
    QWidget form;
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    // The refresh works on the active window, so going on without one would make the cursor checks
    // meaningless.
    ASSERT_EQ(QApplication::activeWindow(), &form);

    // Two nested sections make a count of 2, which shows below whether a refresh keeps the count
    // or resets it.
    Global::BeginBusyCursor();
    Global::BeginBusyCursor();
    Global::RefreshActiveForm(true);
    EXPECT_EQ(Global::BusyCount(), 2);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Some code put the default cursor back: the stale count goes.
    QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
    // Changing the override cursor swaps its shape but does not touch the counter, which still
    // says 2. The refresh sees the arrow, drops the count straight to 0 and removes the override.
    Global::RefreshActiveForm(false);
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(GlobalSystem, RegistryReadsNeverRaiseAndWritesCreateTheKey)
{
    const QString key = QStringLiteral("\\Software\\Olvenmar\\Dusqualen");
    // The key does not exist yet, so the read gives back the default 42, and the next check shows
    // that reading did not create the value.
    EXPECT_EQ(Global::GetRegistryInteger(HKEY_CURRENT_USER, key, QStringLiteral("N"), 42), 42);
    EXPECT_FALSE(Global::RegistryValueExists(HKEY_CURRENT_USER, key, QStringLiteral("N")));
    Global::SetRegistryInteger(HKEY_CURRENT_USER, key, QStringLiteral("N"), 7);
    Global::SetRegistryBoolean(HKEY_CURRENT_USER, key, QStringLiteral("UseVekData"), true);
    Global::SetRegistryString(HKEY_CURRENT_USER, key, QStringLiteral("Path"), QStringLiteral("/opt/dq"));
    EXPECT_TRUE(Global::RegistryValueExists(HKEY_CURRENT_USER, key, QStringLiteral("N")));
    EXPECT_EQ(Global::GetRegistryInteger(HKEY_CURRENT_USER, key, QStringLiteral("N"), 42), 7);
    EXPECT_TRUE(Global::GetRegistryBoolean(HKEY_CURRENT_USER, key, QStringLiteral("UseVekData"), false));
    EXPECT_EQ(Global::GetRegistryString(HKEY_CURRENT_USER, key, QStringLiteral("Path"), QString()),
              QStringLiteral("/opt/dq"));
    // A string that is no integer reads as the default.
    EXPECT_EQ(Global::GetRegistryInteger(HKEY_CURRENT_USER, key, QStringLiteral("Path"), 42), 42);
    // Deleting the parent key takes the Dusqualen key below it along, so the next read falls back
    // to its default.
    EXPECT_TRUE(Global::DeleteRegistryKey(HKEY_CURRENT_USER, QStringLiteral("\\Software\\Olvenmar")));
    EXPECT_EQ(Global::GetRegistryString(HKEY_CURRENT_USER, key, QStringLiteral("Path"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

TEST_F(GlobalSystem, ProgramsRunWithoutAShell)
{
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sh.isEmpty());
    ASSERT_FALSE(sleep.isEmpty());

    // A timeout of 0 does not mean giving up at once: the child's own exit code 3 comes back.
    EXPECT_EQ(Global::WinExecAndWait32(sh + QStringLiteral(" -c \"exit 3\""), 0, false), 3u);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Shell syntax is not interpreted: the whole text after -c is one argument, "; exit 9" never runs as a
    // second command of our own.
    EXPECT_EQ(Global::WinExecAndWait32(sh + QStringLiteral(" -c \"exit 0\" ; exit 9"), 5000, false), 0u);

    const QString missing = QStringLiteral("/nonexistent/program --flag");
    // 0xFFFFFFFF stands for a program that could not be started. The message quotes the whole
    // command line, arguments included.
    EXPECT_EQ(Global::WinExecAndWait32(missing, 1000, false), 0xFFFFFFFFu);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.last().Caption, QStringLiteral("Global.WinExecAndWait32()"));
    EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("Error"));
    EXPECT_EQ(LastMessage(), QStringLiteral("An error ocurred whilst attempting to run another process.\n\n"
                                            "The name of the program to execute is...\n\n") +
                                 missing);

    // An argument list reaches the program as given: quotes, blanks and ';' in a name stay one argument.
    const QString odd = QStringLiteral("it's \"a\" name; exit 7");
    // After -c and the script, sh takes the next argument as $0 and the one after it as $1. Both
    // are the odd name, so the test succeeds with 0 only if each arrives whole; split at blanks,
    // $0 would be "it's" and $1 "a", and the result 1.
    EXPECT_EQ(Global::WinExecAndWait32(sh, {QStringLiteral("-c"), QStringLiteral("test \"$1\" = \"$0\""), odd, odd},
                                       5000, false),
              0u);
    EXPECT_EQ(Global::WinExecAndWait32(sh, {QStringLiteral("-c"), QStringLiteral("exit 5")}, 5000, false), 5u);
    EXPECT_EQ(Global::WinExecAndWait32(QStringLiteral("/nonexistent/program"), {odd}, 1000, false), 0xFFFFFFFFu);
    ASSERT_EQ(Shell.Messages.size(), 2);
    // Drops the second start failure, so that the count of 2 further down includes the timeout
    // message.
    Shell.Messages.removeLast();

    const QString slow = sleep + QStringLiteral(" 20");
    QElapsedTimer timer;
    timer.start();
    // The wait ends after 300 ms while the child would sleep for 20 seconds. The limit of 10
    // seconds below leaves room for a slow machine and still proves that the call did not wait for
    // the child.
    EXPECT_EQ(Global::WinExecAndWait32(slow, 300, false), Global::STILL_ACTIVE);
    EXPECT_LT(timer.elapsed(), 10000);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Whilst running the program...\n\n") + slow +
                                         QStringLiteral("\n\nthe system detected")))
        << LastMessage().toStdString();
}

TEST_F(GlobalSystem, DatabaseIdentitySurvivesADecimalCommaAndKeepsTheFirstRow)
{
    // The identity is the clock's date as a day number with the time as its fraction: 17 December
    // 2026 at noon gives 46373.5.
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2026, 12, 17) + 0.5; };
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QString());
    ASSERT_TRUE(Global::CreateUniqueDataBaseID());
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QStringLiteral("46373.5"));

    // The country changes and with it the decimal separator: the identity stays.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    SysUtils::FormatSettings().ThousandSeparator = QLatin1Char('.');
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2027, 1, 1) + 0.25; };
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QStringLiteral("46373.5"));
    // Creating again at a later clock time must not replace an identity that is already there.
    ASSERT_TRUE(Global::CreateUniqueDataBaseID());
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QStringLiteral("46373.5"));
    // One written with a comma before the mend is read too.
    Exec(QStringLiteral("UPDATE Config SET Value1 = '46373,5' WHERE Domain = 'DBID'"));
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QStringLiteral("46373,5"));
    ASSERT_TRUE(Global::CreateUniqueDataBaseID());
    // Reads the column directly, to show that creating left the comma form in the table as it was.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'DBID'")), QStringLiteral("46373,5"));

    // Three rows: the first keeps its value, the others go; an empty value gets a new one, with ".".
    Exec(QStringLiteral("DELETE FROM Config"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('DBID', '')"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('DBID', '111.5')"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('DBID', '222.5')"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('Other', 'x')"));
    ASSERT_TRUE(Global::CreateUniqueDataBaseID());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Domain = 'DBID'")), QStringLiteral("1"));
    // The surviving row was the empty one, so it gets the current clock value: 1 January 2027 at
    // six in the morning is 46388.25, written with a point although the decimal separator is now a
    // comma. The 111.5 of the second row is not taken over.
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QStringLiteral("46388.25"));
    // The identity row and 'Other' remain, so the cleanup touched only the DBID domain.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config")), QStringLiteral("2"));

    Exec(QStringLiteral("DELETE FROM Config"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('DBID', '111.5')"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('DBID', '222.5')"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, Value1) VALUES ('DBID', '333.5')"));
    // Here the first row has a value, so it is kept and the clock plays no part.
    ASSERT_TRUE(Global::CreateUniqueDataBaseID());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Domain = 'DBID'")), QStringLiteral("1"));
    EXPECT_EQ(Global::GetUniqueDataBaseID(), QStringLiteral("111.5"));
    EXPECT_TRUE(Shell.TrapTexts().isEmpty());
}

TEST_F(GlobalSystem, PastureProgramLinkNeedsLivestockTheRegistryAndClientOne)
{
    const QString key = QStringLiteral("\\Software\\Olvenmar\\Dusqualen");
    Global::SetRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Path"), Dir());
    EXPECT_EQ(Global::GetPastureProgramPath(), Dir() + QStringLiteral("/Dusqualen.exe"));
    // From here the conditions are met one after another, and the link appears only once the last
    // of them holds.
    Version::Flags().UseLivestock = true;
    EXPECT_FALSE(Global::IsPastureProgramLinked()); // not set up to use our data
    Global::SetRegistryBoolean(HKEY_LOCAL_MACHINE, key, QStringLiteral("UseVekData"), true);
    EXPECT_FALSE(Global::IsPastureProgramLinked()); // not installed
    // An empty file will do, as only its existence counts.
    QFile exe(Global::GetPastureProgramPath());
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    EXPECT_TRUE(Global::IsPastureProgramLinked());
    Version::Flags().UseMultiClient = true;
    MultiClient::CurrentClientID = 2;
    EXPECT_FALSE(Global::IsPastureProgramLinked());
    // With UseCentral set, client 2 no longer blocks the link.
    Version::Flags().UseCentral = true;
    EXPECT_TRUE(Global::IsPastureProgramLinked());
    Version::Flags().UseLivestock = false;
    EXPECT_FALSE(Global::IsPastureProgramLinked());

    Global::SetSharedMappingData(true);
    EXPECT_TRUE(Global::SharedMapMode());
    EXPECT_TRUE(Global::GetRegistryBoolean(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK"),
                                           QStringLiteral("SharedMappingData"), false));
}

TEST_F(GlobalSystem, ClientEditionNames)
{
    EXPECT_EQ(Global::GetClientEditionName(), QString());
    Version::CompanyFlags()[3] = true;
    EXPECT_EQ(Global::GetClientEditionName(), QStringLiteral("Vantrel Group"));
    // Flag 3 is still set, so this shows only that adding flag 8 does not change the name.
    Version::CompanyFlags()[8] = true;
    EXPECT_EQ(Global::GetClientEditionName(), QStringLiteral("Vantrel Group"));
    // Flag 0 goes before the other two, which both remain set.
    Version::CompanyFlags()[0] = true;
    EXPECT_EQ(Global::GetClientEditionName(), QStringLiteral("QUVo"));
}

TEST_F(GlobalSystem, LoggedOutStateRespectsAReadOnlyLivestockPermission)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    Version::Flags().UseDataMerging = true;
    Global::SetLoggedOutState(true, false);
    EXPECT_TRUE(Global::LoggedOut());
    EXPECT_FALSE(Global::AllowLSEdit());
    Global::SetLoggedOutState(false, true);
    // Loading reads the state back from the settings store, so the checks below cover what was
    // stored as well as what was set.
    Global::LoadLoggedOutState();
    EXPECT_FALSE(Global::LoggedOut());
    EXPECT_TRUE(Global::AllowLSEdit());

    Global::SetLoggedOutState(true, true);
    Global::SetLivestockPermission(Global::TLivestockPermission::ReadOnly);
    // Under the ReadOnly permission this call changes nothing: both stored values stay True from
    // the call made before the permission was set.
    Global::SetLoggedOutState(false, false);
    EXPECT_TRUE(Global::LoggedOut());
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("LoggedOut"), false));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("AllowLSEdit"), false));
    Global::LoadLoggedOutState();
    EXPECT_TRUE(Global::LoggedOut());
    // The store still says True here; the ReadOnly permission overrides it on loading.
    EXPECT_FALSE(Global::AllowLSEdit());

    // Without data merging the client is never logged out.
    Version::Flags().UseDataMerging = false;
    // Needed for the AllowLSEdit check below, since under ReadOnly a load gave False despite the
    // stored True.
    Global::SetLivestockPermission(Global::TLivestockPermission::Write);
    Global::LoadLoggedOutState();
    EXPECT_FALSE(Global::LoggedOut());
    EXPECT_TRUE(Global::AllowLSEdit());
    // The default is true, so False can only come from the store: loading has overwritten the True
    // that was kept there.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("LoggedOut"), true));
}
