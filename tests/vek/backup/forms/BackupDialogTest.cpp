// The "Backup Data" dialog: the list order and selection, the Backup button's state, the volume following the path
// and the path its volume, the old-archive option on removable volumes only, the typed characters refused, the
// default file name, and the note for an invalid name.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/platform/volumes/FakeVolumes.h"
#include "tests/vek/backup/BackupRegister.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/widgets/VekMessageForm.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/forms/BackupForms.h"
#include "vek/base/Registry.h"
#include "platform/db/WriteFaults.h"
#include "vek/clients/MultiClient.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QLabel>

namespace {

class BackupDialog : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (const int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        Volumes.Set(QStringLiteral("/"), Volumes::vtFixed);
        Volumes.Set(QStringLiteral("/media/stick/"), Volumes::vtRemovable);
        Volumes.Set(QStringLiteral("/mnt/share/"), Volumes::vtRemote);
    }
    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        TBackupRegister::TearDown();
    }
    TFakeVolumesScope Volumes;
    // The dialog ready to back up the main dataset and its maps, unverified, into Zip on a fixed volume.
    void PrepareUnverified(Tpt_BackupDataForm &Form, const QString &Zip)
    {
        Volumes.Set(Dir() + QLatin1Char('/'), Volumes::vtFixed);
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Mapping.mdb"));
        Form.Prepare();
        Form.cbVerify->setChecked(false);
        Form.edFName->setText(Zip);
    }
    // The plain message of a full disk, naming its folder.
    static QString NoSpaceText(const QString &Folder)
    {
        return QStringLiteral("There is not enough disk space in the folder \"%1\" to write the archive. Free some "
                              "space there, or choose another folder, and try again.")
            .arg(QDir::toNativeSeparators(Folder));
    }
};

QStringList Items(const QListWidget *List, bool SelectedOnly)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        if (!SelectedOnly || List->item(i)->isSelected())
            out << List->item(i)->text();
    return out;
}

TEST_F(BackupDialog, TheMainDatasetAndItsMappingComeFirstAndSelected)
{
    Tpt_BackupDataForm form;
    form.Prepare();
    EXPECT_EQ(Items(form.Datasets, false),
              QStringList({QStringLiteral("Home Farm, Main Dataset"), QStringLiteral("Home Farm, Main Mapping Dataset"),
                           QStringLiteral("Able Downs, Client Dataset"), QStringLiteral("Able Downs, Client Mapping Dataset"),
                           QStringLiteral("Smith & Sons, Client Dataset"),
                           QStringLiteral("Smith & Sons, Client Mapping Dataset")}));
    EXPECT_EQ(Items(form.Datasets, true),
              QStringList({QStringLiteral("Home Farm, Main Dataset"), QStringLiteral("Home Farm, Main Mapping Dataset")}));
    EXPECT_EQ(form.SelectedDatasets().size(), 2);
    EXPECT_EQ(form.SelectedDatasets()[1].Kind, pt_Globals::dkMapping);
    // The default name: the stored folder (or the one beside the user's data), the moment with the month in full.
    EXPECT_EQ(form.edFName->text(), pt_Globals::DefaultBackupFolder() + QStringLiteral("VEK Backup 2023-March-15 1201.ZIP"));
    EXPECT_TRUE(form.cbVerify->isChecked());
    EXPECT_FALSE(form.cbEmail->isHidden());
    EXPECT_EQ(form.cbEmail->text(), QStringLiteral("Send this Backup File via Email?"));
    SaveShot(&form, QStringLiteral("backup-dialog.png"));

    // The Backup button wants a dataset and a file name.
    EXPECT_TRUE(form.btOK->isEnabled());
    form.btnSelectAllClick(1);
    EXPECT_FALSE(form.btOK->isEnabled());
    form.btnSelectAllClick(0);
    EXPECT_EQ(Items(form.Datasets, true).size(), 6);
    EXPECT_TRUE(form.btOK->isEnabled());
    form.edFName->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.btOK->isEnabled());
}

TEST_F(BackupDialog, TheVolumeFollowsThePathAndOldArchivesGoOnlyFromRemovableOnes)
{
    Tpt_BackupDataForm form;
    form.Prepare();
    form.cbDeleteOld->setChecked(true);
    const struct {
        const char *Typed;
        const char *Volume;
        bool Valid, DeleteOld;
    } cases[] = {
        {"/media/stick/backups/VEK.zip", "/media/stick/", true, true},
        {"/home/pat/VEK.zip", "/", true, false},
        {"/media/stick/VEK.zip", "/media/stick/", true, false},
        {"/mnt/share/x/VEK.zip", "/mnt/share/", true, false},
        {"/media/stick/backups/", "/media/stick/", false, false},
        {"relative/VEK.zip", "/media/stick/", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        if (c.DeleteOld)
            form.cbDeleteOld->setChecked(true);
        form.edFName->setText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(form.ValidateFileName(false), c.Valid);
        EXPECT_EQ(form.cbDrives->currentText(), QString::fromLatin1(c.Volume));
        EXPECT_EQ(form.cbDeleteOld->isEnabled(), QString::fromLatin1(c.Volume) == QStringLiteral("/media/stick/"));
        EXPECT_EQ(form.cbDeleteOld->isChecked(), c.DeleteOld);
    }
    // Choosing a volume puts its root in front of the path.
    form.edFName->setText(QStringLiteral("/media/stick/backups/VEK.zip"));
    form.cbDrives->setCurrentText(QStringLiteral("/mnt/share/"));
    EXPECT_EQ(form.edFName->text(), QStringLiteral("/mnt/share/backups/VEK.zip"));
    EXPECT_FALSE(form.cbDeleteOld->isEnabled());

    // Characters a path cannot hold are not taken.
    const QValidator *keys = form.edFName->validator();
    ASSERT_TRUE(keys);
    for (const char *text : {"a\"b", "a;b", "a*b", "a?b", "a|b", "a<b", "a>b", "a\\b", "caf\xc3\xa9"}) {
        QString t = QString::fromUtf8(text);
        int pos = 0;
        EXPECT_EQ(keys->validate(t, pos), QValidator::Invalid) << text;
    }
    QString ok = QStringLiteral("/home/pat/My Backups: 2023/a.zip");
    int pos = 0;
    EXPECT_EQ(keys->validate(ok, pos), QValidator::Acceptable);

    form.edFName->setText(QStringLiteral("/home/pat/Backup.ZIP"));
    form.edFNameExit();
    EXPECT_EQ(form.edFName->text(), QStringLiteral("/home/pat/Backup.zip"));
}

// A volume prompt as the user sees it: the volume not ready, asked again on Yes.
TEST_F(BackupDialog, AVolumeNotReadyIsAskedAbout)
{
    Volumes.Set(QStringLiteral("/media/stick/"), Volumes::vtRemovable, 0, false);
    Shell.MessageAnswers = {VekMessage::mrNo};
    bool cancelled = false;
    EXPECT_FALSE(GlobalFileIO::CheckDriveReady(QStringLiteral("/media/stick/"), QStringLiteral("Backup"), cancelled));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Drive \"/media/stick/\" Not Ready?\n\nPlease check that the Removable Media is in the drive "
                             "and that the Write Protect system is disabled.\n\nDo you wish to try again?"));
    TfmVekMessage prompt(Shell.Messages[0]);
    EXPECT_EQ(prompt.Heading()->text(), QStringLiteral("Error"));
    SaveShot(&prompt, QStringLiteral("backup-volume-prompt.png"));
}

TEST_F(BackupDialog, AnInvalidNameIsRefusedWithANoteAndTheDialogStays)
{
    Tpt_BackupDataForm form;
    form.Prepare();
    form.show();
    // A path on no volume at all.
    Volumes.Fake->ByRoot.remove(QStringLiteral("/"));
    for (const char *typed : {"/home/pat/VEK.zip", "/srv/x/"}) {
        Shell.Messages.clear();
        form.edFName->setText(QString::fromLatin1(typed));
        form.btOKClick();
        ASSERT_EQ(Shell.Messages.size(), 1) << typed;
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
            QStringLiteral("Please specify a valid Path and Filename before proceeding.\n\neg. \"")));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.result(), 0);
    }
}

TEST_F(BackupDialog, ARunFromTheDialogReportsItsEndAndStoresTheSettings)
{
    Volumes.Set(Dir() + QLatin1Char('/'), Volumes::vtFixed);
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Mapping.mdb"));
    Tpt_BackupDataForm form;
    form.Prepare();
    form.btnSelectAllClick(1);
    form.Datasets->item(1)->setSelected(true);
    form.cbVerify->setChecked(false);
    form.edFName->setText(Dir() + QStringLiteral("/dest/Mapping only.ZIP"));
    form.btOKClick();
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Process Complete"));
    EXPECT_TRUE(form.BackupSucceeded);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo::exists(Dir() + QStringLiteral("/dest/Mapping only.zip")));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("BackupVerify"), true));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("BackupDeleteOld"), true));
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("BackupDir"), QString()), Dir() + QStringLiteral("/dest/"));
    // The next dialog starts from them.
    Tpt_BackupDataForm again;
    again.Prepare();
    EXPECT_FALSE(again.cbVerify->isChecked());
    EXPECT_TRUE(again.edFName->text().startsWith(Dir() + QStringLiteral("/dest/VEK Backup ")));
}

TEST_F(BackupDialog, ADiskThatFillsDuringTheRunIsToldOnceNamingTheFolder)
{
    Tpt_BackupDataForm form;
    const QString dest = Dir() + QStringLiteral("/dest");
    PrepareUnverified(form, dest + QStringLiteral("/Full.zip"));
    // Part way through the archive the disk is full, for the archive and the databases alike (the run takes up
    // the service made here, and frees it).
    GlobalFileIO::CreateGlobalFileIO();
    GlobalFileIO::fmGlobalFileIO()->WriteFault = [](double done) {
        if (done <= 0.2)
            return 0;
        WriteFaults::SetDiskFull(true);
        return ENOSPC;
    };
    form.btOKClick();
    WriteFaults::SetDiskFull(false);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{NoSpaceText(dest)});
    EXPECT_FALSE(form.BackupSucceeded);
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/Full.zip")));
}

// The disk is full from the start: the catalogue cannot be written in the work folder. The same plain message,
// naming that folder, and nothing of the run left there, in its own folder or at the destination.
TEST_F(BackupDialog, ADiskFullBeforeTheRunIsToldOnceNamingTheFolderAndLeavesNothing)
{
    Tpt_BackupDataForm form;
    const QString dest = Dir() + QStringLiteral("/dest");
    PrepareUnverified(form, dest + QStringLiteral("/Full.zip"));
    GlobalFileIO::CreateGlobalFileIO();
    const QString archiveFolder = GlobalFileIO::fmGlobalFileIO()->PrivateFolder();
    const QString folder = QFileInfo(Global::GetWorkPath()).absolutePath();
    const QStringList work = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    {
        const WriteFaults::TDiskFull full;
        form.btOKClick();
    }
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{NoSpaceText(folder)});
    EXPECT_FALSE(form.BackupSucceeded);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), work);
    EXPECT_FALSE(QFileInfo::exists(archiveFolder)) << "the run's own folder is gone with it";
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(BackupDialog, AbortAnsweredNoLetsTheRunFinishAndYesCancelsIt)
{
    Volumes.Set(Dir() + QLatin1Char('/'), Volumes::vtFixed);
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Mapping.mdb"));
    for (const int answer : {VekMessage::mrNo, VekMessage::mrYes}) {
        SCOPED_TRACE(answer);
        Shell.Messages.clear();
        GlobalFileIO::CreateGlobalFileIO();
        const pt_Globals::TClientObj mapping{QStringLiteral("m"), 1, pt_Globals::dkMapping};
        QString catalogue;
        pt_Globals::WriteBackupInf({mapping}, catalogue);
        Tpt_BackupProgressForm form;
        form.Run.OperationName = form.Run.StepCaption = QStringLiteral("Backup");
        form.Run.ActivityText = QStringLiteral("Processing Datasets");
        form.Run.ZipFileName = Dir() + QStringLiteral("/dest/Backup.zip");
        form.Run.DatabaseFiles = {{catalogue, {}}, {MultiClient::GetDBPathForClientID(1, true), mapping}};
        const auto show = form.Run.SetProgress;
        bool asked = false, shot = false;
        form.Run.SetProgress = [&](int p) {
            show(p);
            // The window as it stands mid-run (screenshots checked by eye).
            if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty() && p >= 40 && !shot) {
                shot = true;
                form.grab().save(shots + QStringLiteral("/backup-progress.png"));
            }
            if (!asked && p > 0) {
                asked = true;
                Shell.MessageAnswers = {answer};
                form.btAbortClick();
            }
        };
        EXPECT_EQ(form.exec(), QDialog::Accepted);
        EXPECT_EQ(form.Run.ResultCode, answer == VekMessage::mrNo ? 0 : 1);
        ASSERT_GE(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you wish to cancel this Backup operation?\n"));
        EXPECT_EQ(Shell.Messages[0].DefaultResult, VekMessage::mrNo);
        if (answer == VekMessage::mrYes) {
            ASSERT_EQ(Shell.Messages.size(), 2);
            EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Process Cancelled"));
        } else {
            EXPECT_EQ(Shell.Messages.size(), 1);
        }
        EXPECT_EQ(QFileInfo::exists(form.Run.ZipFileName), answer == VekMessage::mrNo);
        GlobalFileIO::FreeGlobalFileIO();
        QFile::remove(form.Run.ZipFileName);
    }
}

// The e-mail after a run goes through the shell's sender with the archive alone; the address it was sent to is
// kept for the next one. A run stopped by Abort and Yes sends nothing; Abort and No lets the run end complete, with
// its e-mail.
TEST_F(BackupDialog, AWholeRunSendsItsArchiveByEmailAndACancelledOneDoesNot)
{
    Volumes.Set(Dir() + QLatin1Char('/'), Volumes::vtFixed);
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Data + QStringLiteral("Mapping.mdb"));
    struct TMail {
        QStringList Attachments;
        QString Subject, Recipient;
        bool UseBureau, Silent;
    };
    QList<TMail> mails;
    QString answerWith;
    struct TSenderScope {
        ~TSenderScope() { Registry::Entry<Backup::TEmailSender>() = nullptr; }
    } sender;
    Registry::Entry<Backup::TEmailSender>() = [&](const QStringList &Attachments, const QString &Subject,
                                                  bool UseBureau, bool Silent, QString &Recipient) {
        mails << TMail{Attachments, Subject, Recipient, UseBureau, Silent};
        if (answerWith.isEmpty())
            return false;
        Recipient = answerWith;
        return true;
    };
    // The Abort button pressed, with this answer, once the run is under way.
    const auto abortWith = [&](int Answer) {
        auto *watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [watch, Answer, this] {
            auto *progress = qobject_cast<Tpt_BackupProgressForm *>(QApplication::activeModalWidget());
            if (!progress || progress->pg->value() <= 0)
                return;
            watch->stop();
            watch->deleteLater();
            Shell.MessageAnswers = {Answer};
            progress->btAbort->click();
        });
        watch->start(0);
    };
    const struct {
        int Abort; // 0: not pressed
        const char *SentTo;
        const char *Stored;
        bool Mailed;
    } runs[] = {
        {0, "pat@farm.example", "pat@farm.example", true},
        {VekMessage::mrNo, "", "pat@farm.example", true},
        {VekMessage::mrYes, "", "pat@farm.example", false},
    };
    const QString zip = Dir() + QStringLiteral("/dest/Mail.zip");
    for (const auto &r : runs) {
        SCOPED_TRACE(r.Abort);
        mails.clear();
        Shell.Messages.clear();
        answerWith = QString::fromLatin1(r.SentTo);
        const QString before = ConfigFiler::GetConfigString(2, QStringLiteral("BackupEmail"),
                                                            QStringLiteral("Please specify the Email address"));
        Tpt_BackupDataForm form;
        form.Prepare();
        form.cbVerify->setChecked(false);
        form.cbEmail->setChecked(true);
        form.edFName->setText(zip);
        if (r.Abort)
            abortWith(r.Abort);
        form.btOKClick();
        EXPECT_EQ(Shell.TrapTexts(), QStringList());
        ASSERT_EQ(mails.size(), r.Mailed ? 1 : 0);
        ASSERT_EQ(Shell.Messages.size(), r.Abort ? 2 : 1);
        if (r.Abort) {
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
        }
        EXPECT_EQ(Shell.Messages.last().Text,
                  r.Mailed ? QStringLiteral("Process Complete") : QStringLiteral("Process Cancelled"));
        EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("BackupEmail"), QString()), QString::fromLatin1(r.Stored));
        if (!r.Mailed)
            continue;
        EXPECT_EQ(mails[0].Attachments, QStringList({zip}));
        EXPECT_EQ(mails[0].Subject, QStringLiteral("Home Farm Backup for 15/03/2023 12:01:00 PM"));
        EXPECT_EQ(mails[0].Recipient, before);
        EXPECT_TRUE(mails[0].UseBureau);
        EXPECT_FALSE(mails[0].Silent);
    }
}

} // namespace
