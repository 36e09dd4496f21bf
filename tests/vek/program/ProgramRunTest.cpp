// The program itself, run offscreen on a fresh home folder with scripted answers: the start-up reaches its end,
// the main window opens on the main dataset, and the program closes cleanly.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/DamagedFile.h"
#include "tests/vek/support/ProgramRun.h"
#include "tests/vek/support/QtPrint.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The trace's entries without their time stamps and indents.
QStringList Trace(const QString &File)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no trace file>")};
    QStringList entries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        // "d/m/yyyy hh:nn:ss.zzz", then the entry.
        const QStringList parts = text.split(QLatin1Char(' '));
        if (parts.size() > 2)
            entries << parts.mid(2).join(QLatin1Char(' ')).trimmed();
    }
    return entries;
}

TEST(ProgramRun, StartsOnAFreshHomeShowsTheMainDatasetAndClosesCleanly)
{
    QTemporaryDir home;
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash"), QStringLiteral("/debug")});
    ASSERT_TRUE(run.Finished) << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList());
    const QStringList shown = Matching(run.Lines, QStringLiteral("Main window shown after "));
    ASSERT_EQ(shown.size(), 1) << run.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(": 7.2.9  ~  Main Dataset"))) << shown[0].toStdString();
    // The one question of a first start, answered No: the backup on closing. The totals were made by the build.
    const QStringList asked = Matching(run.Lines, QStringLiteral("Message: "));
    ASSERT_EQ(asked.size(), 1) << run.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Message: Backup Data | Confirmation |"))) << asked[0].toStdString();

    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    for (const char *name : {"VEK.mdb", "ClientsAndBudgets.mdb", "Mapping.mdb", "Budgets/Budget1.mdb", "Clients",
                             "EmailAttachments", "Login", "Logout"})
        EXPECT_TRUE(QFileInfo::exists(data + QString::fromLatin1(name))) << name;
    const QStringList trace = Trace(data + QStringLiteral("VekDebug.txt"));
    const qsizetype start = trace.indexOf(QStringLiteral("Start Initialise.Init()"));
    const qsizetype success = trace.indexOf(QStringLiteral("Initialisation process Successfull"));
    const qsizetype end = trace.indexOf(QStringLiteral("End Initialise.Init()"));
    EXPECT_GE(start, 0) << trace.join(u'\n').toStdString();
    EXPECT_GT(success, start);
    EXPECT_GT(end, success);
    // Nothing is written where the program was started from.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("VekDebug.txt"))));
    for (const char *step : {"Validating Global Databases", "SwitchToDB()", "PrepareVEKMapping()"})
        EXPECT_GT(trace.indexOf(QString::fromLatin1(step)), start) << step;

    // Totals to make (the setting as a dataset of an older version has it): not answered Yes, the question comes
    // again at the next start.
    QFile::remove(data + QStringLiteral("VekDebug.txt"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((data + QStringLiteral("VEK.mdb")).toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DELETE FROM Config WHERE [Domain] = 'RefreshAllData'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    for (int start = 0; start < 2; ++start) {
        const TRun again =
            RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")});
        EXPECT_EQ(again.ExitCode, 0) << again.Lines.join(u'\n').toStdString();
        const QStringList askedAgain = Matching(again.Lines, QStringLiteral("Message: Update Financials"));
        EXPECT_EQ(askedAgain.size(), 1) << again.Lines.join(u'\n').toStdString();
    }
    QFile::remove(data + QStringLiteral("VekDebug.txt"));
    // Without /debug, databases found current write no trace; a schema change does.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("VekDebug.txt")))
        << Trace(data + QStringLiteral("VekDebug.txt")).join(u'\n').toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((data + QStringLiteral("VEK.mdb")).toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM ZDDFInfo", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const TRun changed =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")});
    EXPECT_EQ(changed.ExitCode, 0) << changed.Lines.join(u'\n').toStdString();
    const QStringList changeTrace = Trace(data + QStringLiteral("VekDebug.txt"));
    EXPECT_TRUE(changeTrace.contains(QStringLiteral("DDF - Applying Schema \"VEK\" to Alias \"VEK\" at \"") + data +
                                     QStringLiteral("VEK.mdb\"")))
        << changeTrace.join(u'\n').toStdString();
}

// A run of the program with /ddfall: its exit code, and what it said on standard output.
QPair<int, QStringList> Ddfall(const QString &Home)
{
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment(Home, QString()));
    process.start(ProgramFile(), {QStringLiteral("/nosplash"), QStringLiteral("/ddfall"), QStringLiteral("/debug")});
    if (!process.waitForFinished(180000)) {
        process.kill();
        return {-1, {}};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

// Answered Yes, the totals of a start that asks for them run in their window, which closes by itself when they are
// done: the scripted run waits for it and closes nothing. (A first start asks nothing, as its templates come with
// their totals made; the setting is taken away as a dataset of an older version has it.)
TEST(ProgramRun, TheTotalsWindowOfAStartClosesByItself)
{
    QTemporaryDir home;
    ASSERT_EQ(RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")})
                  .ExitCode,
              0);
    EXPECT_EQ(Rows(home.path() + QStringLiteral("/Documents/VEK/VEK.mdb"),
                   QStringLiteral("DELETE FROM Config WHERE [Domain] = 'RefreshAllData'"), true),
              QStringList());
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=6,Backup Data=7"), {QStringLiteral("/nosplash")});
    EXPECT_TRUE(ScriptedRunDone(run, 0));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Update Financials")).size(), 1) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Main window shown")).size(), 1) << Transcript(run);
}

// Every client database, the demonstration data among them, is validated and named with what was found; a damaged
// one fails the run.
TEST(ProgramRun, DdfallValidatesEveryClientDatabaseSaysWhatItFoundAndEndsWithoutAMainWindow)
{
    QTemporaryDir home;
    const TRun run = RunProgram(home.path(), QString(), {QStringLiteral("/nosplash"), QStringLiteral("/ddfall"), QStringLiteral("/debug")});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Main window shown")), QStringList());
    const QStringList trace = Trace(home.path() + QStringLiteral("/Documents/VEK/VekDebug.txt"));
    EXPECT_GE(trace.indexOf(QStringLiteral("Start Forced DDF")), 0) << trace.join(u'\n').toStdString();
    EXPECT_LT(trace.indexOf(QStringLiteral("Initialisation process Successfull")), 0);

    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString demo = data + QStringLiteral("Budgets/Budget1.mdb");
    const auto [code, said] = Ddfall(home.path());
    EXPECT_EQ(code, 0) << said.join(u'\n').toStdString();
    EXPECT_EQ(said, (QStringList{QStringLiteral("Validated \"Main Dataset\" (%1VEK.mdb): passed").arg(data),
                                 QStringLiteral("Validated \"Demonstration Data\" (%1): passed").arg(demo),
                                 QStringLiteral("2 databases validated, 0 failed.")}));

    QFile damaged(demo);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a database, not at all");
    damaged.close();
    const auto [failedCode, failedSaid] = Ddfall(home.path());
    EXPECT_NE(failedCode, 0) << failedSaid.join(u'\n').toStdString();
    ASSERT_GE(failedSaid.size(), 3) << failedSaid.join(u'\n').toStdString();
    EXPECT_EQ(failedSaid[0], QStringLiteral("Validated \"Main Dataset\" (%1VEK.mdb): passed").arg(data));
    EXPECT_EQ(failedSaid[1], QStringLiteral("Validated \"Demonstration Data\" (%1): failed").arg(demo));
    EXPECT_EQ(failedSaid[2], QStringLiteral("  The data file %1 is damaged.").arg(demo));
    EXPECT_EQ(failedSaid.last(), QStringLiteral("2 databases validated, 1 failed."));
}

// The user's settings' "Path" values of the main client's database aliases named in Aliases ('VEK', 'MappingData').
QString AliasValues(const QString &Aliases)
{
    return QStringLiteral(" FROM RegValues v WHERE v.Name = 'Path' AND v.KeyId IN (SELECT Id FROM RegKeys WHERE Name IN "
                          "(%1) AND Parent IN (SELECT Id FROM RegKeys WHERE Name = 'Aliases'))")
        .arg(Aliases);
}

QString UserRegistry(const QString &Home)
{
    return Home + QStringLiteral("/.config/vek/registry-user.db");
}

// The path the user's settings keep for one of the main client's database aliases ("VEK", "MappingData").
QString AliasPath(const QString &Home, const QString &Alias)
{
    return Rows(UserRegistry(Home),
                QStringLiteral("SELECT CAST(v.Data AS TEXT)") + AliasValues(QLatin1Char('\'') + Alias + QLatin1Char('\'')))
        .join(u',');
}

// Run by a script with no one to answer and no display: /ddfall on a home whose demonstration data has a damaged
// table shows no window and asks nothing, ends by itself with 1, names the failed database on standard output, and
// leaves the aliases on the main dataset.
TEST(ProgramRun, DdfallUnattendedWithoutADisplayEndsByItselfNamingTheDamagedDatabase)
{
    QTemporaryDir home;
    ASSERT_EQ(RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")})
                  .ExitCode,
              0);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString demo = data + QStringLiteral("Budgets/Budget1.mdb");
    ZeroTablePage(demo, QStringLiteral("PdkStats"));
    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(home.path(), QString());
    for (const char *name : {"VEK_SCRIPTED_ANSWERS", "VEK_EXIT_WHEN_SHOWN", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(ProgramFile(), {QStringLiteral("/ddfall")});
    const bool ended = process.waitForFinished(120000);
    if (!ended)
        process.kill();
    const QStringList said = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    ASSERT_TRUE(ended) << "it waited for an answer\n" << errors.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << said.join(u'\n').toStdString() << '\n' << errors.toStdString();
    EXPECT_EQ(said, (QStringList{QStringLiteral("Validated \"Main Dataset\" (%1VEK.mdb): passed").arg(data),
                                 QStringLiteral("Validated \"Demonstration Data\" (%1): failed").arg(demo),
                                 QStringLiteral("  The data file %1 is damaged, in its table PdkStats.").arg(demo),
                                 QStringLiteral("2 databases validated, 1 failed.")}))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Trap:"))) << errors.toStdString();
    EXPECT_EQ(AliasPath(home.path(), QStringLiteral("VEK")), QStringLiteral("~/Documents/VEK/VEK.mdb"));
    EXPECT_EQ(AliasPath(home.path(), QStringLiteral("MappingData")), QStringLiteral("~/Documents/VEK/VEK.mdb"));
}

// A run that ended while another dataset was open (a validation of every client stopped while it checked the
// damaged demonstration data) left the main client's aliases on that dataset: the next start opens the main dataset
// all the same and points the aliases back at it. A damaged one (a page of a table zeroed, or the file overwritten)
// is named to the person in a note saying the start is on the main dataset; a sound one is no news.
TEST(ProgramRun, AStartAfterARunLeftTheAliasesOnADamagedDatasetOpensTheMainDatasetAndSaysSo)
{
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    enum TDamage { dmNone, dmZeroedPage, dmOverwritten };
    for (const TDamage damage : {dmZeroedPage, dmOverwritten, dmNone}) {
        SCOPED_TRACE(int(damage));
        QTemporaryDir home;
        ASSERT_EQ(RunProgram(home.path(), answers, {QStringLiteral("/nosplash")}).ExitCode, 0);
        const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
        if (damage == dmZeroedPage) {
            ZeroTablePage(demo, QStringLiteral("PdkStats"));
        } else if (damage == dmOverwritten) {
            QFile damaged(demo);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("not a database, not at all");
            damaged.close();
        }
        EXPECT_EQ(Rows(UserRegistry(home.path()),
                       QStringLiteral("UPDATE RegValues SET Data = CAST('~/Documents/VEK/Budgets/Budget1.mdb' AS BLOB) "
                                      "WHERE Seq IN (SELECT v.Seq") +
                           AliasValues(QStringLiteral("'VEK', 'MappingData'")) + u')',
                       true),
                  QStringList());
        ASSERT_EQ(AliasPath(home.path(), QStringLiteral("VEK")), QStringLiteral("~/Documents/VEK/Budgets/Budget1.mdb"));
        const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")});
        EXPECT_TRUE(ScriptedRunDone(run, 0));
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Main window shown")).size(), 1) << Transcript(run);
        EXPECT_TRUE(
            Matching(run.Lines, QStringLiteral("Main window shown")).value(0).endsWith(QStringLiteral("Main Dataset")))
            << Transcript(run);
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Problem")), QStringList()) << Transcript(run);
        const QStringList notes = Matching(run.Lines, QStringLiteral("Message: VEK | Please Note"));
        if (damage == dmNone) {
            EXPECT_EQ(notes, QStringList()) << Transcript(run);
        } else {
            ASSERT_EQ(notes.size(), 1) << Transcript(run);
            EXPECT_TRUE(notes[0].contains(QStringLiteral("The data file %1 is damaged").arg(demo))) << notes[0].toStdString();
            if (damage == dmZeroedPage) {
                EXPECT_TRUE(notes[0].contains(QStringLiteral(", in its table PdkStats."))) << notes[0].toStdString();
            }
            EXPECT_TRUE(notes[0].contains(QStringLiteral("It is the dataset that was open when VEK last ended, so VEK "
                                                         "has started on the main dataset instead.")))
                << notes[0].toStdString();
        }
        EXPECT_EQ(AliasPath(home.path(), QStringLiteral("VEK")), QStringLiteral("~/Documents/VEK/VEK.mdb"));
    }
}

// A second copy started on a data folder another running copy holds (here the test holds it as a running copy
// does) says so and ends cleanly, leaving the first copy's trace alone; once it is free the program starts.
TEST(ProgramRun, ASecondCopyOnADataFolderInUseSaysSoAndEnds)
{
    QTemporaryDir home;
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    ASSERT_EQ(RunProgram(home.path(), answers, {QStringLiteral("/nosplash")}).ExitCode, 0);
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QByteArray trace = TestSupport::FileBytes(data + QStringLiteral("VekDebug.txt"));
    TRun run;
    {
        const int fd = ::open(QFile::encodeName(data + QStringLiteral("VekRunning.lock")).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash"), QStringLiteral("/debug")});
        ::close(fd);
    }
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    const QStringList said = Matching(run.Lines, QStringLiteral("Message: VEK | Problem | The data folder "));
    ASSERT_EQ(said.size(), 1) << Transcript(run);
    EXPECT_TRUE(said[0].contains(QStringLiteral("is in use by another running copy of VEK."))) << said[0].toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Main window shown")), QStringList());
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList());
    EXPECT_EQ(TestSupport::FileBytes(data + QStringLiteral("VekDebug.txt")), trace);
    const TRun free = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")});
    EXPECT_EQ(Matching(free.Lines, QStringLiteral("Main window shown")).size(), 1) << Transcript(free);
}

TEST(ProgramRun, AddsAClientSwitchesToItAndBackThroughTheMultiClientMenu)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("mniAddClient,ReturnToMainDataset1,Selectaclient1,ReturnToMainDataset1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("frmClientAdd: edtChildName=Smith btnOK; frmSelectAClient: lbxNames=Smith btnSelect")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/program-step%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog:")),
              QStringList({QStringLiteral("Dialog: frmClientAdd: edtChildName=Smith btnOK -> done"),
                           QStringLiteral("Dialog: frmSelectAClient: lbxNames=Smith btnSelect -> done")}))
        << all.toStdString();
    // The caption names the open client after each command: the new client is open once it is made.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Command: ")),
              QStringList({QStringLiteral("Command: mniAddClient -> 7.2.9  ~  Client : Smith"),
                           QStringLiteral("Command: ReturnToMainDataset1 -> 7.2.9  ~  Main Dataset"),
                           QStringLiteral("Command: Selectaclient1 -> 7.2.9  ~  Client : Smith"),
                           QStringLiteral("Command: ReturnToMainDataset1 -> 7.2.9  ~  Main Dataset")}))
        << all.toStdString();
    // The new client has its own database beside the main one's.
    const QDir clients(home.path() + QStringLiteral("/Documents/VEK/Clients"));
    EXPECT_FALSE(clients.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ProgramRun, ProgramSettingsOpenFromCustomiseAndSaveOnOk)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    // Every page shown and pictured, the paddock word changed, then OK; the second time livestock switched off (its
    // pages go at once, so the livestock page cannot be chosen), then Cancel.
    QString steps;
    // A fresh dataset has livestock: the Livestock, Individual Animals and Pasture pages (3-5) are shown too.
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7})
        steps += QStringLiteral(" PageControl1=%1 grab").arg(page);
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,Customise")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("MoreGeneralSettingsForm:") + steps +
              QStringLiteral(" PageControl1=6 edPaddockName=Block btOK; MoreGeneralSettingsForm: cbLivestock grab btCancel")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/settings-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList dialogs = Matching(run.Lines, QStringLiteral("Dialog:"));
    ASSERT_EQ(dialogs.size(), 2) << all.toStdString();
    EXPECT_TRUE(dialogs[0].endsWith(QStringLiteral("PageControl1=6 edPaddockName=Block btOK -> done")))
        << dialogs[0].toStdString();
    EXPECT_TRUE(dialogs[1].endsWith(QStringLiteral("-> done"))) << dialogs[1].toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Command: ")).size(), 2) << all.toStdString();
    // The word reached the client's settings.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((home.path() + QStringLiteral("/Documents/VEK/VEK.mdb")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Value1 FROM Config WHERE Domain = 'PaddockName'", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))), QStringLiteral("Block"));
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The date shift ("Set Demo Dates Up by One Year") is the maker's: it is offered only in its acceptance-test mode,
// whose switch the About box shows on the maker's own network to an administrator, so no journey here reaches it
// (DemoDates in tests/vek/shell covers it).
TEST(ProgramRun, OpensTheDemonstrationDataAndShowsItsViews)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    // Livestock switched on, the demonstration data through its switch, its farm map, diaries and season view.
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,VEK=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("Customise,DemoSwitch,DisplayFarmMap1,PaddockActivitiesDiary1,PaddockYearRecords1,"
                         "LivestockActivitiesDiary1,SetDemoDates1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("MoreGeneralSettingsForm: btOK")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/demo-step%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QStringList commands = Matching(run.Lines, QStringLiteral("Command: "));
    ASSERT_EQ(commands.size(), 7) << all.toStdString();
    EXPECT_EQ(commands[1], QStringLiteral("Command: DemoSwitch -> 7.2.9  ~  Demonstration Data")) << all.toStdString();
    for (int i = 2; i < 7; ++i)
        EXPECT_FALSE(commands[i].contains(QLatin1String("failed"))) << commands[i].toStdString();
    // Outside the acceptance-test mode the date shift asks nothing and does nothing: the data keeps its dates.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("ADD 365")), QStringList())
        << all.toStdString();
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const int knockdown = QDate(1899, 12, 30).daysTo(QDate(2026, 4, 20));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT CAST(Min(TheDate) AS INTEGER) || '|' || Min([Year]) FROM ChemRecs "
                                        "WHERE ConID = 101")),
              QStringList{QStringLiteral("%1|2026").arg(knockdown)});
}

} // namespace

namespace {

// The rows a statement gives on the home folder's main database, columns joined by "|".
QStringList MainRows(const QString &Home, const char *SQL)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2((Home + QStringLiteral("/Documents/VEK/VEK.mdb")).toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {QStringLiteral("<no database>")};
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, SQL, -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            rows << row.join(u'|');
        }
    else
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

} // namespace

TEST(ProgramRun, AStationMadeAndAMonthsRainRecordedThroughTheRainfallScreen)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Rainfall3,Rainfall1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("frmRainStations: btnAdd grab btnClose; frmRainGaugeMaint: edtStation=North%20Gauge grab btOK; "
                         "frmRainfall: mniAddDaily btnFirstMonth Day3=5.2 Day30=0.4 btnSave grab PageControl=2 grab "
                         "PageControl=3 mniUpdateLTA grab PageControl=1 lblLetter3@4x4 grab mniMonthlyTotals btnGraphs "
                         "mniExport btnClose; frmGaugeYearMaint: edtYear=2024 grab btOK; TransRainForm: grab btOK "
                         "btCancel")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/rain-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    // The export dialog opens on the station; its file dialog, left unanswered, is closed and writes nothing.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog:")).size(), 8) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: SaveFile | Save Rainfall Data -> closed")).size(), 1)
        << all.toStdString();
    // The Reports button's monthly totals ask for the station and years (left unanswered, closed); the Graphs button
    // opens the graph chooser.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | ")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: RainPickStnYear")),
              QStringList{"Dialog: RainPickStnYear |  Report Parameters... -> closed"})
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: Graphs")), QStringList{"Dialog: Graphs | Graphs -> closed"})
        << all.toStdString();
    EXPECT_EQ(MainRows(home.path(), "SELECT Gauge FROM RainGauges"), QStringList{"North Gauge"});
    // January's row holds the two days and their totals; the month, the year and the daily weather follow.
    EXPECT_EQ(MainRows(home.path(), "SELECT d.Day3, d.Day30, d.Wets, d.MonthTot FROM DayTotal d INNER JOIN RainGauges "
                                    "g ON d.GaugeID = g.GaugeID WHERE d.[Year] = '2024' AND d.[Month] = 1"),
              QStringList{"5.2|0.4|2.0|5.6"});
    EXPECT_EQ(MainRows(home.path(), "SELECT Count(*) FROM DayTotal"), QStringList{"12"});
    EXPECT_EQ(MainRows(home.path(), "SELECT JanTot, Janwet, Rain FROM MonthTot"), QStringList{"5.6|2.0|5.6"});
    // The long-term averages made on their page from the one year.
    EXPECT_EQ(MainRows(home.path(), "SELECT Jan, LtJan, LtRain FROM LngtRmav"), QStringList{"5.6|2.0|5.6"});
    EXPECT_EQ(MainRows(home.path(), "SELECT DayNumber, Rainfall FROM WeatherStationData ORDER BY DayNumber"),
              (QStringList{"3|5.2", "30|0.4"}));
}

// The tag list from the main menu on a fresh home: a run of Visual IDs made with "C&reate..." is stored as free tags.
TEST(ProgramRun, TheTagListMakesARunOfFreeTags)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("SAVIDList")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("fmVIDList: btnCreate grab btnClose; fmVisualIDs: edtYear=2024 edtTag=qu%22te edtNumAnimals=3 grab "
                         "btnOK")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/tags-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(MainRows(home.path(), "SELECT VisualID, ClientID, Assigned, AssignedTo, VIDTag, VIDYear, VIDNumber FROM "
                                    "SA_VIDList ORDER BY VisualID"),
              (QStringList{"2024QU\"TE0001|1|0||QU\"TE|2024|1", "2024QU\"TE0002|1|0||QU\"TE|2024|2",
                           "2024QU\"TE0003|1|0||QU\"TE|2024|3"}))
        << all.toStdString();
}

namespace {

// A stand-in for the program in Folder, running Body; its path.
QString StandInProgram(const QTemporaryDir &Folder, const QByteArray &Body)
{
    return WriteStandIn(Folder.filePath(QStringLiteral("stand-in")), Body);
}

} // namespace

// A run that dies fails the test that started it, whatever that test checks: ended by a signal, named, or leaving
// a core file where the kernel writes them; a run that ends by itself, with any exit code, fails nothing here.
TEST(ProgramRun, ARunThatDiesFailsItsTestWithTheSignalOrTheCoreNamed)
{
    QTemporaryDir home, folder;
    const QString crashing = StandInProgram(folder, "kill -SEGV $$");
    const auto crash = [&] { RunProgram(home.path(), QString(), {}, {}, crashing); };
    EXPECT_NONFATAL_FAILURE(crash(), "the program died of SIGSEGV (Segmentation fault)");
    const QString aborting = StandInProgram(folder, "kill -ABRT $$");
    const auto abort = [&] { RunProgram(home.path(), QString(), {}, {}, aborting); };
    EXPECT_NONFATAL_FAILURE(abort(), "the program died of SIGABRT");
    const TRun failed = RunProgram(home.path(), QString(), {}, {}, StandInProgram(folder, "exit 3"));
    EXPECT_TRUE(failed.Finished);
    EXPECT_EQ(failed.ExitCode, 3);
    EXPECT_EQ(failed.Death, QString());

    // A core file as the plain pattern names it, in the run's working folder: written by the stand-in itself, which
    // then exits 0 (cores written by the kernel depend on the machine's limits).
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    ASSERT_TRUE(pattern.open(QIODevice::ReadOnly));
    const QByteArray plain = pattern.readAll().trimmed();
    if (plain != "core")
        GTEST_SKIP() << "the core pattern is " << plain.toStdString() << ", not a plain file name";
    const QString leaving = StandInProgram(folder, "echo > core.$$");
    const auto core = [&] { RunProgram(home.path(), QString(), {}, {}, leaving); };
    const QStringList before = QDir::current().entryList({QStringLiteral("core.*")}, QDir::Files);
    EXPECT_NONFATAL_FAILURE(core(), "the program left the core file ");
    for (const QString &file : QDir::current().entryList({QStringLiteral("core.*")}, QDir::Files))
        if (!before.contains(file))
            QFile::remove(QDir::current().filePath(file));
}
