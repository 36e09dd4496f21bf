// The restore selection screen: the catalogue of an archive read into its list with the first line and the main
// mapping line chosen, each refusal with its text, the data options' rule, the automatic-replace box by mode, and the
// backup folder remembered on Cancel.
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/TextFiles.h"
#include "tests/platform/volumes/FakeVolumes.h"
#include "tests/vek/backup/BackupRegister.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/pt_Globals.h"
#include "vek/backup/forms/RestoreForms.h"
#include "vek/base/VekMessage.h"

#include "tests/vek/support/SaveShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the restore forms against archives packed for each test in a folder of its own. The
// fixture sets up the configuration, the volumes and the global file service, and Archive() packs
// through that same service, whose file list and Cancelled flag are shared state that outlives one
// call. A test packs its archive first, then puts the path in a form's edFName, which alone makes
// the form read the catalogue. The results are read back from the list, the buttons and the
// messages recorded in Shell. No form is run modally: handlers and clicks are called directly.
class RestoreSelection : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // All four locations name one database. The Cancel test reads "BackupDir" back from
        // location 2.
        for (const int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        Volumes.Set(QStringLiteral("/"), Volumes::vtFixed);
        GlobalFileIO::CreateGlobalFileIO();
        // The trailing slash matters twice: Archive() joins Folder and a file name with nothing
        // between them, and the Cancel test expects the remembered folder to equal this string
        // exactly.
        Folder = Dir() + QStringLiteral("/archives/");
        QDir().mkpath(Folder);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the file service first, then the configuration, and the base
        // fixture last.
        GlobalFileIO::FreeGlobalFileIO();
        ConfigFiler::FinaliseConfigFiler();
        TBackupRegister::TearDown();
    }
    // An archive holding the catalogue's lines as "Backup.inf" (none when Catalogue is empty) and one other member.
    QString Archive(const QString &Name, const QStringList &Catalogue)
    {
        // The archive's name is part of the work folder's, as in "work-good.zip/", so the archives
        // of one test do not overwrite each other's members before packing.
        const QString work = Dir() + QStringLiteral("/work-") + Name + u'/';
        QDir().mkpath(work);
        GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
        // The list belongs to the shared service and is appended to below. Without the clear,
        // "nocatalogue.zip" would also be given the catalogue of an archive packed before it.
        io->Zip.FileList.clear();
        if (!Catalogue.isEmpty()) {
            TextFiles::WriteAllLines(work + QStringLiteral("Backup.inf"), Catalogue);
            io->Zip.FileList << work + QStringLiteral("Backup.inf");
        }
        // Added whether or not there is a catalogue, so that an archive without one still has a
        // member and is refused for the missing catalogue, not for being empty.
        TextFiles::WriteAllLines(work + QStringLiteral("KRN vek.xml"), {QStringLiteral("<root/>")});
        io->Zip.FileList << work + QStringLiteral("KRN vek.xml");
        io->Zip.ArchiveFile = Folder + Name;
        // The flag is shared with the progress window's Abort, so a cancel left set earlier must
        // not reach this run.
        io->Cancelled = false;
        // EXPECT, not ASSERT: GoogleTest's fatal assertions return without a value and do not
        // compile in a function that returns a QString.
        EXPECT_TRUE(io->Compress());
        return Folder + Name;
    }
    // One catalogue block, from "begin" to "end" with a blank line after it. ChildName is the
    // description up to its first comma: "Smith & Sons, Client Dataset" gives "Smith & Sons". A
    // description without a comma would be used whole.
    static QStringList Block(const char *Desc, const char *Name, const char *Type)
    {
        return {QStringLiteral("begin"), QStringLiteral("  FullDesc=") + QString::fromLatin1(Desc),
                QStringLiteral("  FullPath=C:\\VEK\\") + QString::fromLatin1(Name) + QStringLiteral(".MDB"),
                QStringLiteral("  ChildName=") + QString::fromLatin1(Desc).section(u',', 0, 0),
                QStringLiteral("  DataType=") + QString::fromLatin1(Type), QStringLiteral("end"), QString()};
    }
    QStringList Catalogue(const char *Extra = nullptr) const
    {
        QStringList lines{QStringLiteral("Version=7.2.9"), QStringLiteral("FileVersion=2")};
        // Extra goes in among the header lines, before the blank line that comes ahead of the
        // first block, so "BackupVersion=1.1" is read as a property of the backup and not of a
        // dataset.
        if (Extra)
            lines << QString::fromLatin1(Extra);
        return lines << QString() << Block("Home Farm, Main Dataset", "VEK", "RECORDS")
                     << Block("Home Farm, Main Mapping Dataset", "Mapping", "MAPS")
                     << Block("Smith & Sons, Client Dataset", "CLIENT7", "RECORDS");
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the substitute volumes
    // cover the whole test.
    TFakeVolumesScope Volumes;
    QString Folder;
};

// Returns the texts in row order, whatever order the rows were selected in, so the result can be
// compared with a fixed list. An empty list, or one with nothing selected, gives an empty result.
QStringList Lines(const QListWidget *List, bool Selected)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        if (!Selected || List->item(i)->isSelected())
            out << List->item(i)->text();
    return out;
}

TEST_F(RestoreSelection, TheCatalogueFillsTheListWithTheMainLinesChosen)
{
    const QString zip = Archive(QStringLiteral("good.zip"), Catalogue());
    Tpt_RestoreDataForm form(0, QStringLiteral("Restore Data from Backup"), 120310);
    // Setting the text is the only trigger: the form reads the archive while this call runs, so
    // the checks below need no event loop.
    form.edFName->setText(zip);
    EXPECT_TRUE(form.Acceptable);
    EXPECT_EQ(Lines(form.Datasets, false),
              QStringList({QStringLiteral("Home Farm, Main Dataset"), QStringLiteral("Home Farm, Main Mapping Dataset"),
                           QStringLiteral("Smith & Sons, Client Dataset")}));
    // The client's dataset is listed third but not chosen: at the start just the main dataset and
    // its maps are.
    EXPECT_EQ(Lines(form.Datasets, true),
              QStringList({QStringLiteral("Home Farm, Main Dataset"), QStringLiteral("Home Farm, Main Mapping Dataset")}));
    EXPECT_TRUE(form.btOK->isEnabled());
    EXPECT_FALSE(form.btHelp->isHidden());
    SaveShot(&form, QStringLiteral("restore-selection.png"));
    // The extracted catalogue is gone after the reading.
    EXPECT_FALSE(QFile::exists(GlobalFileIO::fmGlobalFileIO()->PrivateFolder() + QStringLiteral("Backup.inf")));
    // OK follows the selection and not only the archive: the file is still acceptable here, yet
    // with no line chosen the button is disabled.
    form.btnSelectNone->click();
    EXPECT_FALSE(form.btOK->isEnabled());
    form.btnSelectAll->click();
    EXPECT_EQ(Lines(form.Datasets, true).size(), 3);
    EXPECT_TRUE(form.btOK->isEnabled());
}

// An old catalogue (no FileVersion) lists no block for the maps its archive holds: a "Mapping Data" line is added
// for them, and the list is sorted with the first block's line on top. With FileVersion 2 nothing is added.
TEST_F(RestoreSelection, AnOldCataloguesMapsGetALineOfTheirOwnAndTheListIsSorted)
{
    // The names are out of alphabetical order on purpose, so that sorting shows. The old catalogue
    // must give Zed, Able, Mapping Data, Smith, and the new one keeps Zed, Smith, Able.
    const QStringList blocks = Block("Zed Farm, Main Dataset", "VEK", "RECORDS") +
                               Block("Smith & Sons, Client Dataset", "CLIENT7", "RECORDS") +
                               Block("Able Downs, Client Dataset", "client8", "RECORDS");
    for (const bool old : {true, false}) {
        QStringList catalogue{QStringLiteral("Version=4.4")};
        if (!old)
            catalogue << QStringLiteral("FileVersion=2");
        // The << operators change catalogue itself, so after this line it holds the header and the
        // blocks, and the repacking below can write the same lines again.
        const QString zip = Archive(old ? QStringLiteral("old.zip") : QStringLiteral("new.zip"), catalogue << QString() << blocks);
        {
            // The maps member as the old program stored it: lower case.
            GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
            const QString work = Dir() + QStringLiteral("/maps-member/");
            QDir().mkpath(work);
            TextFiles::WriteAllLines(work + QStringLiteral("krn mapping.xml"), {QStringLiteral("<root/>")});
            TextFiles::WriteAllLines(work + QStringLiteral("Backup.inf"), catalogue);
            // Assigning replaces the list Archive() left, so this packing takes the catalogue and
            // the maps member only. It goes to the same path, which is the one the form is then
            // given.
            io->Zip.FileList = {work + QStringLiteral("Backup.inf"), work + QStringLiteral("krn mapping.xml")};
            io->Zip.ArchiveFile = zip;
            ASSERT_TRUE(io->Compress());
        }
        Tpt_RestoreDataForm form(0, QStringLiteral("Restore Data from Backup"), 120310);
        form.edFName->setText(zip);
        EXPECT_TRUE(form.Acceptable) << old;
        if (!old) {
            EXPECT_EQ(Lines(form.Datasets, false), QStringList({QStringLiteral("Zed Farm, Main Dataset"),
                                                                 QStringLiteral("Smith & Sons, Client Dataset"),
                                                                 QStringLiteral("Able Downs, Client Dataset")}));
            continue;
        }
        EXPECT_EQ(Lines(form.Datasets, false),
                  QStringList({QStringLiteral("Zed Farm, Main Dataset"), QStringLiteral("Able Downs, Client Dataset"),
                               QStringLiteral("Mapping Data"), QStringLiteral("Smith & Sons, Client Dataset")}));
        // The item carries its block's number, which is not its row. The catalogue has three
        // blocks, so the added one is number 4, although sorting puts its line in row 2.
        const int block = form.Datasets->item(2)->data(Qt::UserRole).toInt();
        EXPECT_EQ(block, 4);
        QString value;
        // The lookup is by block number and without the form, so it answers from the catalogue
        // that the form's reading left behind, the added block included.
        pt_Globals::GetBackupInfValue(QStringLiteral("DataType"), block, value);
        EXPECT_EQ(value, QStringLiteral("MAPS"));
        pt_Globals::GetBackupInfValue(QStringLiteral("FullPath"), block, value);
        // The member name derived from the added block is "KRN Mapping.xml", while the archive
        // holds "krn mapping.xml". The two agree only when case is ignored.
        EXPECT_EQ(Restore::MemberNameOfPath(value), QStringLiteral("KRN Mapping.xml"));
        pt_Globals::GetBackupInfValue(QStringLiteral("ChildName"), block, value);
        EXPECT_EQ(value, QStringLiteral("Mapping Data"));
    }
}

TEST_F(RestoreSelection, EachUnusableFileIsRefusedWithItsText)
{
    const QString plain = Folder + QStringLiteral("notes.txt");
    TextFiles::WriteAllLines(plain, {QStringLiteral("x")});
    const QString old = Folder + QStringLiteral("VEK.001");
    TextFiles::WriteAllLines(old, {QStringLiteral("x")});
    // Makes the bare name "notes.txt" point to a file that does exist, so that case is refused for
    // lacking a folder and not because the file is missing.
    QDir::setCurrent(Folder);
    // An empty Heading means the file is refused without a message. Start is only the beginning of
    // the expected text, since some messages go on with details of the file. The archives in the
    // table are packed as it is initialised, before any form exists.
    const struct {
        QString File;
        const char *Heading, *Start;
    } cases[] = {
        {Folder + QStringLiteral("missing.zip"), "", ""},
        {QStringLiteral("notes.txt"), "Please Note", "Please select a folder which exists on your computer"},
        {old, "Problem", "This file ("},
        {plain, "Problem", "File "},
        {Archive(QStringLiteral("nocatalogue.zip"), {}), "Problem", "Unable to locate catalog file in File..."},
        {Archive(QStringLiteral("newer.zip"), Catalogue("BackupVersion=1.1")), "Problem",
         "This backup was written by a later version of VEK and cannot be imported"},
        {Archive(QStringLiteral("cropqa.zip"),
                 QStringList{QStringLiteral("FileVersion=2"), QString()} + Block("Home Farm, Crop QA", "VEK", "CROPQADATA")),
         "Problem", "You are attempting to restore VEK data but have chosen a Crop QA Data export file"},
    };
    for (const auto &c : cases) {
        Shell.Messages.clear();
        // A new form for each case, so that neither Acceptable nor the list can carry over from
        // the file before.
        Tpt_RestoreDataForm form(0, QStringLiteral("Restore Data from Backup"), 0);
        form.edFName->setText(c.File);
        EXPECT_FALSE(form.Acceptable) << c.File.toStdString();
        EXPECT_FALSE(form.btOK->isEnabled()) << c.File.toStdString();
        // A path to a missing file is refused silently: OK stays disabled, but nothing is shown.
        if (*c.Heading == 0) {
            EXPECT_TRUE(Shell.Messages.isEmpty()) << c.File.toStdString();
            continue;
        }
        // Fatal, because the next two lines index the first message.
        ASSERT_EQ(Shell.Messages.size(), 1) << c.File.toStdString();
        EXPECT_EQ(Shell.Messages[0].Heading, QString::fromLatin1(c.Heading));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QString::fromLatin1(c.Start))) << Shell.Messages[0].Text.toStdString();
    }
    // The crop QA import takes only the export.
    Shell.Messages.clear();
    // This is the archive that the last case above refused in mode 0. In mode 4 it is accepted
    // without a message.
    Tpt_RestoreDataForm import(4, QStringLiteral("Import Crop QA Data"), 0);
    import.edFName->setText(Folder + QStringLiteral("cropqa.zip"));
    EXPECT_TRUE(import.Acceptable);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(import.btOK->text(), QStringLiteral("Import"));
    EXPECT_TRUE(import.cbxAutoReplaceCreate->isHidden());
    SaveShot(&import, QStringLiteral("restore-cropqa-selection.png"));
}

TEST_F(RestoreSelection, AllOrNoneOfTheSubsetsMeansAllDataAndTheFolderIsKeptOnCancel)
{
    const QString zip = Archive(QStringLiteral("good.zip"), Catalogue());
    Tpt_RestoreDataForm form(0, QStringLiteral("Restore Data from Backup"), 0);
    form.edFName->setText(zip);
    // Despite their prefix these are check boxes, so each can be ticked independently, unlike the
    // rbAll and rbCustom pair.
    QCheckBox *const boxes[] = {form.rbPdkCrop, form.rbLiveStock, form.rbRainfall, form.rbGPD};
    EXPECT_TRUE(form.rbAll->isChecked());
    for (QCheckBox *b : boxes)
        EXPECT_FALSE(b->isEnabled());
    // "Custom" ticks the four and leaves them to the user to clear.
    form.rbCustom->click();
    for (QCheckBox *b : boxes)
        EXPECT_TRUE(b->isChecked() && b->isEnabled()) << b->objectName().toStdString();
    // Four ticked is all data: as one is cleared the choice is custom, as the last is cleared all data again.
    form.rbCustom->setChecked(true);
    // setChecked does not emit clicked(), so the handler is called by hand on the next line. The
    // click() calls further down reach it through the signal.
    form.rbRainfall->setChecked(false);
    form.SubsetClick();
    EXPECT_TRUE(form.rbCustom->isChecked());
    EXPECT_TRUE(form.rbPdkCrop->isEnabled());
    EXPECT_FALSE(form.RestoreAllData());
    // Rainfall is already clear, so these three clicks take the ticks from three to none, and the
    // last of them switches the choice back to all data.
    for (QCheckBox *b : {form.rbPdkCrop, form.rbLiveStock, form.rbGPD}) {
        b->click();
    }
    EXPECT_TRUE(form.rbAll->isChecked());
    EXPECT_TRUE(form.RestoreAllData());
    for (QCheckBox *b : boxes)
        EXPECT_FALSE(b->isChecked() || b->isEnabled()) << b->objectName().toStdString();
    // Multi-client mode shows the automatic-replace box.
    EXPECT_FALSE(form.cbxAutoReplaceCreate->isHidden());
    // Cancel stores the folder part of the file name: for ".../archives/good.zip" that is
    // ".../archives/", slash included.
    form.reject();
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("BackupDir"), QString()), Folder);
    // No file was entered in this form, so the folder it leaves remembered is compared with the
    // default one. The empty fallback in the lookup would show up a value that was not there.
    Tpt_RestoreDataForm none(0, QStringLiteral("Restore Data from Backup"), 0);
    none.reject();
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("BackupDir"), QString()), pt_Globals::DefaultBackupFolder());
}

TEST_F(RestoreSelection, TheTargetDialogPlacesTheDatasetByItsName)
{
    // The main dataset's name chooses the main option; a client's name that client; another name a new client.
    const struct {
        // Kind 0 places a dataset and kind 5 its maps. A null File means that no fixed name is
        // expected and the next free client name is used instead. Smith & Sons is number 7 in both
        // kinds: CLIENT7.MDB for the data, MAP7.MDB for the maps.
        const char *Name;
        int Kind;
        bool Main;
        const char *Note, *File;
    } cases[] = {{"home farm", 0, true, "", "VEK.MDB"},
                 {"smith & sons", 0, false, "(Existing client will be replaced)", "CLIENT7.MDB"},
                 {"Brand New", 0, false, "(A new client will be created)", nullptr},
                 {"Smith & Sons", 5, false, "Please Note : Maps can only be restored to main, or existing clients.", "MAP7.MDB"}};
    for (const auto &c : cases) {
        // The names are matched without regard to case: "home farm" here and "HOME FARM" further
        // down both find the main dataset.
        TRestoreDatasetOptions dialog(QString::fromLatin1(c.Name), c.Kind);
        EXPECT_EQ(dialog.rbMain->isChecked(), c.Main) << c.Name;
        EXPECT_EQ(dialog.lblNote->text(), QString::fromLatin1(c.Note)) << c.Name;
        SaveShot(&dialog, QStringLiteral("restore-target-%1.png").arg(c.Kind));
        dialog.OKClick();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << c.Name;
        QString next;
        // Asked for after OKClick, so the comparison for "Brand New" relies on accepting the
        // dialog not using up the name.
        pt_Globals::GetNewClientDBFileName(pt_Globals::dkClient, false, next);
        // Only the file name is compared, in upper case, so neither the folder nor the case of the
        // stored name matters.
        EXPECT_EQ(QFileInfo(dialog.TargetFile).fileName().toUpper(),
                  c.File ? QString::fromLatin1(c.File) : QFileInfo(next).fileName().toUpper())
            << c.Name;
    }
    // An empty name, and a new name equal to the main dataset's, keep the dialog open with their notes.
    for (const char *typed : {"  ", "HOME FARM"}) {
        Shell.Messages.clear();
        // "Other" is replaced by the typed text below, so it is the edited text that OK must
        // check, not the name the dialog was opened with. Two spaces count as an empty name.
        TRestoreDatasetOptions dialog(QStringLiteral("Other"), 0);
        dialog.cbClients->setEditText(QString::fromLatin1(typed));
        dialog.OKClick();
        // A dialog that was never accepted keeps a result other than Accepted, which is how
        // staying open shows without running it.
        EXPECT_NE(dialog.result(), int(QDialog::Accepted)) << typed;
        ASSERT_EQ(Shell.Messages.size(), 1) << typed;
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    }
    // Typed text loses the refused characters, keeps its letters and stops at 60 characters.
    TRestoreDatasetOptions dialog(QStringLiteral("Other"), 0);
    // Removes "Other" first, as it would count towards the 60 characters. The text is then sent as
    // key events so that it passes through the field's own input handling.
    dialog.cbClients->lineEdit()->clear();
    QTest::keyClicks(dialog.cbClients->lineEdit(), QStringLiteral("A/b:c*d?e&-_,'()<>|\""));
    // The accented letter goes as the event's text with an unknown key code, so it must be taken
    // from the text and not from the key.
    QTest::sendKeyEvent(QTest::Click, dialog.cbClients->lineEdit(), Qt::Key_unknown, QStringLiteral("\u00e9"),
                        Qt::NoModifier);
    // Of the twenty characters typed first, eight are refused and twelve stay. The accented letter
    // makes thirteen, so only 47 of these 70 fit.
    QTest::keyClicks(dialog.cbClients->lineEdit(), QString(70, u'x'));
    EXPECT_EQ(dialog.cbClients->currentText(), QStringLiteral("Abcde&-_,'()\u00e9") + QString(47, u'x'));
}

} // namespace

namespace {

// The progress window as a run shows it, and its abort: asked first (naming the operation), Yes stops the archive
// service, No goes on.
TEST_F(RestoreSelection, TheProgressWindowAsksBeforeItAborts)
{
    // Mode 0 words the question as a Restore and mode 4 as an Import.
    for (const quint8 mode : {quint8(0), quint8(4)}) {
        Tpt_RestoreProgressForm form;
        // Shown as during a run (its own run is not started here).
        form.Activated = true;
        form.Run.Mode = mode;
        form.Run.SetDatasetName(QStringLiteral("Smith && Sons - Mapping Data"));
        form.Run.SetActivity(QStringLiteral("Restoring Data ..."));
        // A value above the range is held at the bar's limit: 140 shows as 100.
        form.Run.SetProgress(140);
        EXPECT_EQ(form.pg->value(), 100);
        form.Run.SetProgress(40);
        // The name comes with its "&" doubled for a caption; the panel shows it once.
        EXPECT_EQ(form.lblDataset->text(), QStringLiteral("Smith & Sons - Mapping Data"));
        if (mode == 0)
            SaveShot(&form, QStringLiteral("restore-progress.png"));
        // No comes before Yes on purpose: the loop must end with Cancelled set, because the check
        // after it needs a pending cancel.
        for (const int answer : {int(VekMessage::mrNo), int(VekMessage::mrYes)}) {
            Shell.Messages.clear();
            Shell.MessageAnswers = {answer};
            // Needed before each click: the Yes answered for mode 0 would otherwise still be
            // pending when mode 4 starts, and Abort would ask nothing.
            GlobalFileIO::fmGlobalFileIO()->Cancelled = false;
            form.btAbort->click();
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
            EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you wish to cancel this %1 operation?\n")
                                                  .arg(mode == 4 ? QStringLiteral("Import") : QStringLiteral("Restore")));
            EXPECT_EQ(GlobalFileIO::fmGlobalFileIO()->Cancelled, answer == VekMessage::mrYes);
        }
        // Once a cancel is pending, Abort asks nothing more.
        Shell.Messages.clear();
        form.btAbort->click();
        EXPECT_TRUE(Shell.Messages.isEmpty());
    }
}

} // namespace
