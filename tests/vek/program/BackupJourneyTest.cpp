// A backup through the program itself on a fresh home folder: the menu's "Backup Data", through the dialog and the
// progress window, gives an archive of the main dataset and its mapping; so does the backup the program offers when
// it is closed, answered Yes.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QStringList Members(const QString &Zip)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), Zip});
    if (!unzip.waitForFinished())
        return {QStringLiteral("<unzip is needed: scripts/install-deps>")};
    return QString::fromLocal8Bit(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(BackupJourney, TheMenuBacksUpTheMainDatasetAndItsMapping)
{
    QTemporaryDir home;
    const QStringList members = {QStringLiteral("Backup.inf"), QStringLiteral("KRN vek.xml"),
                                 QStringLiteral("KRN mapping.xml")};
    // The menu's command, to the default destination; the backup offered on closing declined (a dialog it opens
    // cannot be scripted: the run closes only once its dialog entries are served).
    const TRun menu = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                 {QStringLiteral("/nosplash")},
                                 {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("BackupData")},
                                  {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("Tpt_BackupDataForm: btOK")}});
    const QString all = menu.Lines.join(u'\n');
    ASSERT_TRUE(menu.Finished) << all.toStdString();
    EXPECT_EQ(menu.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(menu.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(menu.Lines, QStringLiteral("Dialog: ")),
              QStringList({QStringLiteral("Dialog: Tpt_BackupDataForm: btOK -> done")}))
        << all.toStdString();
    EXPECT_EQ(Matching(menu.Lines, QStringLiteral("Message: Backup Data | Please Note | Process Complete")).size(), 1)
        << all.toStdString();
    const QStringList made =
        QDir(home.path() + QStringLiteral("/Documents/VEK/Backup")).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(made.size(), 1) << all.toStdString();
    EXPECT_TRUE(made[0].startsWith(QStringLiteral("VEK Backup "))) << made[0].toStdString();
    EXPECT_EQ(Members(home.path() + QStringLiteral("/Documents/VEK/Backup/") + made[0]), members);
}

// The backup opens from its key, Alt+F5, and from the main part of the tool bar's backup button; the file it
// offers lies in the folder beside the user's data.
TEST(BackupJourney, AltF5AndTheBackupButtonOpenTheBackupOfferingTheDataFolder)
{
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Documents/VEK/Backup/");
    // The second backup is named apart from the first, made within the same minute.
    const QString offered = QStringLiteral("Tpt_BackupDataForm: edFName?=") + ScriptedText(folder) +
                            QStringLiteral("VEK%20Backup%20");
    const QString second = offered + QStringLiteral(" edFName=") + ScriptedText(folder + QStringLiteral("Second.zip"));
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                                  QStringLiteral("@ScafoldForm: {Alt+F5},@ScafoldForm: btnBackupRestore")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                  offered + QStringLiteral(" btOK; ") + second + QStringLiteral(" btOK")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 2)
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Backup Data | Please Note | Process Complete")).size(), 2)
        << all.toStdString();
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/VekBackup")).exists());
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 2) << all.toStdString();
}

// Closing the program asks whether to back up first; Yes backs up the main dataset, its mapping and the second
// client chosen beside them before the program ends.
TEST(BackupJourney, ClosingTheProgramAsksToBackUpAndYesBacksUp)
{
    QTemporaryDir home;
    const QString dialogs = QStringLiteral("frmClientAdd: edtChildName=Smith btnOK; "
                                           "Tpt_BackupDataForm: Datasets=Smith,%20Client%20Dataset btOK");
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=6"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("mniAddClient,EXitfromVEK1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Backup Data")),
              QStringList({QStringLiteral("Message: Backup Data | Confirmation |  / Would you like to backup your data "
                                          "now? -> 6"),
                           QStringLiteral("Message: Backup Data | Please Note | Process Complete -> 6")}))
        << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              QStringList({QStringLiteral("Dialog: frmClientAdd: edtChildName=Smith btnOK -> done"),
                           QStringLiteral("Dialog: Tpt_BackupDataForm: Datasets=Smith,%20Client%20Dataset btOK -> done")}))
        << all.toStdString();
    const QString folder = home.path() + QStringLiteral("/Documents/VEK/Backup/");
    const QStringList made = QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(made.size(), 1) << all.toStdString();
    const QString zip = folder + made[0];
    EXPECT_EQ(Members(zip), QStringList({QStringLiteral("Backup.inf"), QStringLiteral("KRN vek.xml"),
                                         QStringLiteral("KRN mapping.xml"), QStringLiteral("KRN client1.xml")}));
    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), zip});
    ASSERT_TRUE(test.waitForFinished()) << "unzip is needed (scripts/install-deps)";
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    // The catalogue names the main client's two datasets and the second client's.
    QProcess catalogue;
    catalogue.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("Backup.inf")});
    ASSERT_TRUE(catalogue.waitForFinished());
    const QStringList lines = QString::fromLatin1(catalogue.readAllStandardOutput()).split(QStringLiteral("\r\n"));
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    for (const QString &line : QStringList{QStringLiteral("  FullPath=") + data + QStringLiteral("VEK.mdb"),
                                           QStringLiteral("  FullPath=") + data + QStringLiteral("Mapping.mdb"),
                                           QStringLiteral("  FullDesc=Smith, Client Dataset"),
                                           QStringLiteral("  DataType=RECORDS"), QStringLiteral("  DataType=MAPS"),
                                           QStringLiteral("  ClientID=1")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
}

} // namespace
