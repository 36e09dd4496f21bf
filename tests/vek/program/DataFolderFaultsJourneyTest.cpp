// The program started on a data folder it cannot use as it stands: one the user may not write to, one whose main
// dataset file or map store is cut short, one whose demonstration data is damaged. Each says what is wrong, naming
// the folder or file, and what to do; a damage once named is never met again as an error.

#include "tests/vek/program/FreshHome.h"
#include "tests/vek/support/DamagedFile.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <unistd.h>

namespace {

class DataFolderFaultsJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Folder() const { return Home.path() + QStringLiteral("/Documents/VEK/"); }
    QString Data() const { return Folder() + QStringLiteral("VEK.mdb"); }

    TRun Start(const QString &Commands, const QStringList &Dialogs, const QString &Answers,
               const QString &Program = QString())
    {
        return RunProgram(Home.path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers,
                          {QStringLiteral("/nosplash")},
                          {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                           {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))}},
                          Program);
    }
    // The farm and its paddock made on a fresh home: a data folder with records.
    void MakeData()
    {
        const TRun run = Start(FreshHomeFarmCommand, FreshHomeFarmSteps(), QString());
        ASSERT_TRUE(run.Finished && run.ExitCode == 0) << run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(QFileInfo::exists(Data()));
    }
    QString Maps() const { return Folder() + QStringLiteral("Mapping.mdb"); }
    QString Demo() const { return Folder() + QStringLiteral("Budgets/Budget1.mdb"); }
    static QStringList Messages(const TRun &Run, const QString &Caption)
    {
        return Matching(Run.Lines, QStringLiteral("Message: ") + Caption + QStringLiteral(" | "));
    }
    // A start on the damaged File whose offer is declined: it ends without an error of its own and leaves the file
    // as it was (Hash). The one "Damaged Data File" message (empty after a failure, which is reported).
    QString DeclinedStart(const QString &File, const QByteArray &Hash)
    {
        const TRun run = Start(QString(), {}, QStringLiteral(",Damaged Data File=7"));
        const std::string all = run.Lines.join(u'\n').toStdString();
        EXPECT_TRUE(run.Finished) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Problem")), QStringList()) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Main window shown")), QStringList()) << all;
        EXPECT_EQ(FileHash(File), Hash);
        const QStringList shown = Messages(run, QStringLiteral("Damaged Data File"));
        EXPECT_EQ(shown.size(), 1) << all;
        EXPECT_TRUE(shown.value(0).contains(QStringLiteral("The data file %1 is damaged").arg(File))) << all;
        return shown.value(0);
    }
    // A start on the damaged File whose offer is taken, with Commands: it starts without an error, the damaged file
    // kept whole beside a new one that passes its check. The run.
    TRun PutAsideStart(const QString &File, const QByteArray &Hash, const QString &Commands)
    {
        const TRun run = Start(Commands, {}, QStringLiteral(",Damaged Data File=6"));
        const std::string all = run.Lines.join(u'\n').toStdString();
        EXPECT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        EXPECT_EQ(Messages(run, QStringLiteral("Damaged Data File")).size(), 1) << all;
        EXPECT_EQ(FileHash(File + QStringLiteral(".damaged")), Hash);
        EXPECT_EQ(RawScalar(File, "PRAGMA quick_check"), QStringLiteral("ok"));
        return run;
    }
};

} // namespace

TEST_F(DataFolderFaultsJourney, ADataFolderTheUserCannotWriteIsNamedWithHowToMendItAndNothingIsTouched)
{
    MakeData();
    if (HasFatalFailure())
        return;
    // The folder and its files lose their write rights. The administrator writes anywhere, so as one the program
    // runs without the rights that override a file's own (it stays the same user, reaching every folder it did).
    QString program;
    if (geteuid() == 0) {
        program = Home.path() + QStringLiteral("/../run-without-overrides.sh");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search,-fowner '") +
                     QFile::encodeName(ProgramFile()) + "' \"$@\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QProcess lock;
    lock.start(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), Folder()});
    ASSERT_TRUE(lock.waitForFinished() && lock.exitCode() == 0);
    const QByteArray before = FileHash(Data());

    const TRun run = Start(QString(), {}, QString(), program);
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList shown = Matching(run.Lines, QStringLiteral("Message: "));
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_TRUE(shown[0].contains(QStringLiteral("The data folder \"%1\" cannot be written").arg(Folder())))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("chmod -R u+w"))) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(QLatin1String("reinstall"), Qt::CaseInsensitive)) << shown[0].toStdString();
    EXPECT_EQ(FileHash(Data()), before);
    QProcess unlock;
    unlock.start(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), Folder()});
    unlock.waitForFinished();
}

TEST_F(DataFolderFaultsJourney, AMainDatasetCutShortIsNamedAndCanBePutAsideToStartOnANewOne)
{
    MakeData();
    if (HasFatalFailure())
        return;
    CutInHalf(Data());
    const QByteArray damaged = FileHash(Data());

    // Declined: the program ends, the file as it was.
    const QString shown = DeclinedStart(Data(), damaged);
    EXPECT_TRUE(shown.contains(QLatin1String("Restore Data Files"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("integrity check and repair"))) << shown.toStdString();

    // Put aside: kept whole beside a new main dataset, and the program starts, its menus within reach.
    const TRun run = PutAsideStart(Data(), damaged, QStringLiteral("RestoreData"));
    const QStringList commands = Matching(run.Lines, QStringLiteral("Command: "));
    ASSERT_EQ(commands.size(), 1) << Transcript(run);
    EXPECT_FALSE(commands[0].contains(QLatin1String(" -> failed"))) << commands[0].toStdString();
}

TEST_F(DataFolderFaultsJourney, AMapStoreCutShortIsNamedAndCanBeMadeAgainToStartWithoutAnError)
{
    MakeData();
    if (HasFatalFailure())
        return;
    CutInHalf(Maps());
    const QByteArray damaged = FileHash(Maps());

    // Declined: the program ends without an error of its own, the file as it was.
    const QString shown = DeclinedStart(Maps(), damaged);
    EXPECT_TRUE(shown.contains(QLatin1String("(kept as \"Mapping.mdb.damaged\")"))) << shown.toStdString();

    // Made again: the damaged file kept whole beside a new map store, and the program starts on the main dataset,
    // its restore within reach; the records are untouched.
    const QStringList farms = Rows(Data(), QStringLiteral("SELECT FarmName FROM Farms ORDER BY 1"));
    const TRun run = PutAsideStart(Maps(), damaged, QStringLiteral("RestoreData"));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Problem")), QStringList()) << Transcript(run);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT FarmName FROM Farms ORDER BY 1")), farms);
    const QStringList commands = Matching(run.Lines, QStringLiteral("Command: "));
    ASSERT_EQ(commands.size(), 1) << Transcript(run);
    EXPECT_TRUE(commands[0].endsWith(QLatin1String("Main Dataset"))) << commands[0].toStdString();
}

// Switched to with one of its tables damaged, the demonstration data is named with what can mend it. Declined, the
// main dataset stays open and the window says so, with no error met in the damaged file; agreed, the
// demonstration data is made again as it was installed and opened, the damaged file kept.
TEST_F(DataFolderFaultsJourney, DamagedDemonstrationDataIsNamedAndLeftClosedOrMadeAgain)
{
    MakeData();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFileInfo::exists(Demo()));
    ZeroTablePage(Demo(), QStringLiteral("PdkStats"));
    const QByteArray damaged = FileHash(Demo());

    TRun run = Start(QStringLiteral("DemoSwitch,@list"), {}, QStringLiteral(",Damaged Data File=7"));
    std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(ScriptedRunDone(run, 0));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Problem")), QStringList()) << all;
    QStringList shown = Messages(run, QStringLiteral("Damaged Data File"));
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_TRUE(shown[0].contains(QStringLiteral("The data file %1 is damaged, in its table PdkStats.").arg(Demo())))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("made again as it was installed"))) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(QLatin1String("Restore it from a backup"))) << shown[0].toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Command: DemoSwitch")),
              QStringList{QStringLiteral("Command: DemoSwitch -> 7.2.9  ~  Main Dataset")})
        << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Shown: caption")), QStringList()) << all;
    EXPECT_EQ(run.Lines.filter(QStringLiteral("| DemoSwitch | ")).size(), 1) << all;
    EXPECT_TRUE(run.Lines.filter(QStringLiteral("| DemoSwitch | ")).value(0).endsWith(QLatin1String("Switch to Demonstration Data")))
        << all;
    EXPECT_EQ(FileHash(Demo()), damaged);

    run = Start(QStringLiteral("DemoSwitch"), {}, QStringLiteral(",Damaged Data File=6"));
    all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(ScriptedRunDone(run, 0));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Problem")), QStringList()) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Command: DemoSwitch")),
              QStringList{QStringLiteral("Command: DemoSwitch -> 7.2.9  ~  Demonstration Data")})
        << all;
    EXPECT_EQ(FileHash(Demo() + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(RawScalar(Demo(), "PRAGMA quick_check"), QStringLiteral("ok"));
    EXPECT_NE(RawScalar(Demo(), "SELECT Count(*) FROM PdkStats"), QStringLiteral("0"));
}
