/*
 * Lets the user restore datasets from a backup archive, or import a crop QA export in mode 4. The
 * selection screen unpacks the archive's catalogue, lists its datasets and turns the choice into a
 * TRestoreRun; RunRestore copies that into a progress window, which starts the work once it is
 * shown. The target dialog is reached through a registry entry and answers with a file and a name.
 * The screens share the global file object, with its cancel flag, and the catalogue lines held by
 * pt_Globals, so a catalogue must have been read before a choice can be turned into a run.
 * RestoreDataFromBackup makes those helpers first and frees just the ones it made.
 */
#include "vek/backup/forms/RestoreForms.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/TextRules.h"
#include "lib/ovmap/MapFudges.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/pt_Globals.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/DiaryViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Restore Data from Backup");

void Problem(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Problem"), Text, VekMessage::mkError, VekMessage::taCenter);
}

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

QString BlockValue(const QString &Key, int Block)
{
    // A key that the call does not fill in gives an empty string. ReadBackupFile relies on this to
    // pass over blocks without a FullDesc.
    QString value;
    pt_Globals::GetBackupInfValue(Key, Block, value);
    return value;
}

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    // Qt makes push buttons in a dialog automatic defaults, so Enter in an edit field would press
    // one of them. With this off, Enter in the file name field just reads the file again.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- Selection

Tpt_RestoreDataForm::Tpt_RestoreDataForm(quint8 Mode_, const QString &Caption, int HelpContext, QWidget *Parent)
    : QDialog(Parent), Mode(Mode_)
{
    // Mode 4 narrows the screen to the crop QA import: one dataset at a time, no Select All or
    // None, no choice of data kinds and no automatic replacement. The hidden controls still exist,
    // so code that reads them has to ask whether they are hidden.
    setObjectName(QStringLiteral("Tpt_RestoreDataForm"));
    setWindowTitle(Caption);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(Caption, this);
    title->setObjectName(QStringLiteral("Panel2"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    const bool enterprise = Version::Flags().EnterpriseOrMidTier;
    // Word turns both terms for mode 4, so the line then reads "Specify the Export File you wish
    // to Import Data from...".
    outer->addWidget(new QLabel(QStringLiteral("Specify the %1 File you wish to %2 Data from...").arg(Word("Backup"), Word("Restore")),
                                this));
    auto *fileRow = new QHBoxLayout;
    edFName = new QLineEdit(this);
    edFName->setObjectName(QStringLiteral("edFName"));
    edFName->setMaxLength(255);
    edFName->setMinimumWidth(380);
    btnSelectFile = Button(this, "btnSelectFile", QStringLiteral("..."));
    fileRow->addWidget(edFName, 1);
    fileRow->addWidget(btnSelectFile);
    outer->addLayout(fileRow);
    outer->addWidget(new QLabel((enterprise ? QStringLiteral("Select the Business Units you wish to %1...")
                                            : QStringLiteral("Select the Datasets you wish to %1..."))
                                    .arg(Word("Restore")),
                                this));
    Datasets = new QListWidget(this);
    Datasets->setObjectName(QStringLiteral("Datasets"));
    Datasets->setSelectionMode(Mode == 4 ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection);
    outer->addWidget(Datasets, 1);
    auto *selectRow = new QHBoxLayout;
    btnSelectAll = Button(this, "btnSelectAll", QStringLiteral("Select All"));
    btnSelectNone = Button(this, "btnSelectNone", QStringLiteral("Select None"));
    selectRow->addWidget(btnSelectAll);
    selectRow->addWidget(btnSelectNone);
    selectRow->addStretch();
    outer->addLayout(selectRow);
    btnSelectAll->setVisible(Mode != 4);
    btnSelectNone->setVisible(Mode != 4);

    auto *options = new QWidget(this);
    options->setObjectName(QStringLiteral("pnlOptions"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    lblOptions = new QLabel(
        (enterprise ? QStringLiteral("Optionally select what VEK data you wish to %1 from this Business Unit...")
                    : QStringLiteral("Optionally select what VEK data you wish to %1 from this Dataset..."))
            .arg(Word("Restore")),
        options);
    lblOptions->setObjectName(QStringLiteral("lblOptions"));
    optionsLayout->addWidget(lblOptions);
    rbAll = new QRadioButton(QStringLiteral("%1 All Data").arg(Word("Restore")), options);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbCustom = new QRadioButton(QStringLiteral("Custom"), options);
    rbCustom->setObjectName(QStringLiteral("rbCustom"));
    rbAll->setChecked(true);
    auto *optionRow = new QHBoxLayout;
    optionRow->addWidget(rbAll);
    optionRow->addWidget(rbCustom);
    optionRow->addStretch();
    optionsLayout->addLayout(optionRow);
    auto *subsetRow = new QHBoxLayout;
    // Box is a reference to the member pointer, so the assignment in the loop below sets rbPdkCrop
    // and the others themselves, even though the array is const.
    const struct {
        QCheckBox *&Box;
        const char *Name, *Text;
    } subsets[] = {{rbPdkCrop, "rbPdkCrop", "Paddocks and Crops"},
                   {rbLiveStock, "rbLiveStock", "Livestock"},
                   {rbRainfall, "rbRainfall", "Rainfall"},
                   {rbGPD, "rbGPD", "General Purpose Diary"}};
    for (const auto &s : subsets) {
        s.Box = new QCheckBox(QString::fromLatin1(s.Text), options);
        s.Box->setObjectName(QString::fromLatin1(s.Name));
        subsetRow->addWidget(s.Box);
        // The clicked signal comes from the user's clicks and not from setChecked. SubsetClick can
        // therefore change the boxes without being called again.
        connect(s.Box, &QCheckBox::clicked, this, [this] { SubsetClick(); });
    }
    optionsLayout->addLayout(subsetRow);
    outer->addWidget(options);
    // A viticulture-only dataset without the livestock module has nothing to choose from: all of it is restored.
    const bool vitOnly = ClientFeatures::ClientFlags().VitOnly && !Version::Flags().UseLivestock;
    // Hiding the panel also decides the result: RestoreAllData takes a hidden panel as "all data".
    options->setVisible(Mode != 4 && !vitOnly);

    cbxAutoReplaceCreate = new QCheckBox(
        enterprise ? QStringLiteral("Automatically replace existing Business Units or create as new if they do not exist?")
                   : QStringLiteral("Automatically replace existing Datasets or create as new if they do not exist?"),
        this);
    cbxAutoReplaceCreate->setObjectName(QStringLiteral("cbxAutoReplaceCreate"));
    cbxAutoReplaceCreate->setVisible(Mode != 4 && MultiClient::MultiClientMode());
    // The saved setting is used outside the enterprise editions only; there the box starts
    // unticked whatever was saved.
    cbxAutoReplaceCreate->setChecked(!enterprise && MultiClient::MultiClientMode() &&
                                     ConfigFiler::GetConfigBoolean(2, QStringLiteral("RestoreAutoReplaceCreate"), false));
    outer->addWidget(cbxAutoReplaceCreate);

    auto *buttons = new QHBoxLayout;
    btOK = Button(this, "btOK", Word("Restore"));
    btCancel = Button(this, "btCancel", QStringLiteral("Cancel"));
    btHelp = Button(this, "btHelp", QStringLiteral("Help"));
    btHelp->setVisible(HelpContext == 120310);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    buttons->addWidget(btHelp);
    outer->addLayout(buttons);

    // Wraps a handler so that an exception ends in an error box carrying the routine's name. Qt
    // does not support exceptions thrown out of a slot into its event loop. The name is kept as a
    // pointer, so it must be a literal or live as long as the connection.
    const auto guarded = [this](const char *Routine, const std::function<void()> &Work) {
        return [Routine, Work] {
            try {
                Work();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QString::fromLatin1(Routine));
            }
        };
    };
    // This runs at each change of the text, so a path being typed is tested letter by letter.
    // ReadBackupFile stays silent while the name is not an existing file, and the user is not
    // bothered in between.
    connect(edFName, &QLineEdit::textChanged, this, guarded("Tpt_RestoreDataForm.edFNameChange()", [this] {
                Acceptable = ReadBackupFile();
                UpdateControls();
            }));
    // Enter reads the file again though the text is the same, which helps when the file has
    // appeared or changed since it was typed.
    connect(edFName, &QLineEdit::returnPressed, this, guarded("Tpt_RestoreDataForm.edFNameChange()", [this] {
                Acceptable = ReadBackupFile();
                UpdateControls();
            }));
    connect(btnSelectFile, &QPushButton::clicked, this, guarded("Tpt_RestoreDataForm.btnSelectFileClick()", [this] {
                // The dialog opens in the typed file's folder, else in the remembered backup
                // folder, else in the work folder, the first two on condition that they exist. The
                // test for an absolute path is needed because absolutePath completes a bare name
                // with the current directory, which would pass as an existing folder.
                const QString typed = QFileInfo(edFName->text()).absolutePath();
                QString start = QFileInfo(edFName->text()).isAbsolute() && QDir(typed).exists() ? typed : QString();
                if (start.isEmpty()) {
                    const QString saved =
                        ConfigFiler::GetConfigString(2, QStringLiteral("BackupDir"), pt_Globals::DefaultBackupFolder());
                    start = QDir(saved).exists() ? saved : Global::GetWorkPath();
                }
                const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Select Backup File"), start,
                                                                    QStringLiteral("Olvenmar Backup Files (*.zip)"));
                if (chosen.isEmpty())
                    return;
                // Blocks textChanged while the name is set. Without it the file would be read by
                // the change handler and again below, and a problem would be reported twice.
                const QSignalBlocker quiet(edFName);
                edFName->setText(chosen);
                Acceptable = ReadBackupFile();
                UpdateControls();
            }));
    connect(Datasets, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] {
        Datasets->selectAll();
        UpdateControls();
    });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] {
        Datasets->clearSelection();
        UpdateControls();
    });
    connect(rbAll, &QRadioButton::clicked, this, [this] {
        for (QCheckBox *b : {rbPdkCrop, rbLiveStock, rbRainfall, rbGPD})
            b->setChecked(false);
        UpdateControls();
    });
    connect(rbCustom, &QRadioButton::clicked, this, [this] {
        // Choosing "Custom" ticks all four boxes as a starting point to clear from. Until one is
        // cleared RestoreAllData still answers true, since four ticks count as everything.
        for (QCheckBox *b : {rbPdkCrop, rbLiveStock, rbRainfall, rbGPD})
            b->setChecked(true);
        UpdateControls();
    });
    connect(cbxAutoReplaceCreate, &QCheckBox::clicked, this, [this] {
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("RestoreAutoReplaceCreate"),
                                      MultiClient::MultiClientMode() && cbxAutoReplaceCreate->isChecked());
    });
    connect(btOK, &QPushButton::clicked, this, guarded("Tpt_RestoreDataForm.btOKClick()", [this] { btOKClick(); }));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
}

// Outside mode 4 the word comes back unchanged. In mode 4 "Backup" becomes "Export" and whatever
// else is passed becomes "Import", so a third word would need its own case.
QString Tpt_RestoreDataForm::Word(const char *Backup) const
{
    const QString word = QString::fromLatin1(Backup);
    if (Mode != 4)
        return word;
    return word == QStringLiteral("Backup") ? QStringLiteral("Export") : QStringLiteral("Import");
}

// No tick and four ticks mean the same, all data, and so does a hidden options panel. With
// "Custom" chosen and just Rainfall ticked the count is 1 and the result false. isHidden is asked
// rather than isVisible because it tells what was set on the panel itself, whether or not the
// window is on screen.
bool Tpt_RestoreDataForm::RestoreAllData() const
{
    const int ticked = int(rbPdkCrop->isChecked()) + int(rbLiveStock->isChecked()) + int(rbRainfall->isChecked()) +
                       int(rbGPD->isChecked());
    return rbPdkCrop->parentWidget()->isHidden() || rbAll->isChecked() || ticked == 0 || ticked == 4;
}

// Keeps the radio buttons in step with the boxes. From four ticks, clearing Rainfall leaves three
// and "Custom" stays; ticking it again makes four, so "All Data" is chosen and the boxes are
// emptied. UpdateControls then disables them, as they can be used under "Custom" alone.
void Tpt_RestoreDataForm::SubsetClick()
{
    const int ticked = int(rbPdkCrop->isChecked()) + int(rbLiveStock->isChecked()) + int(rbRainfall->isChecked()) +
                       int(rbGPD->isChecked());
    if (ticked == 0 || ticked == 4) {
        rbAll->setChecked(true);
        for (QCheckBox *b : {rbPdkCrop, rbLiveStock, rbRainfall, rbGPD})
            b->setChecked(false);
    } else {
        rbCustom->setChecked(true);
    }
    UpdateControls();
}

void Tpt_RestoreDataForm::UpdateControls()
{
    const bool lines = Datasets->count() > 0;
    Datasets->setEnabled(lines);
    btnSelectAll->setEnabled(lines);
    btnSelectNone->setEnabled(lines);
    // The file is looked for again here, as it may have vanished since its catalogue was read.
    // Acceptable holds the last answer of ReadBackupFile, so a list that is filled but of the
    // wrong kind does not enable the button.
    btOK->setEnabled(Acceptable && Datasets->isEnabled() && !Datasets->selectedItems().isEmpty() &&
                     QFileInfo::exists(edFName->text()));
    // The options hang on the current row and not on the selection, which is why ReadBackupFile
    // sets both.
    const bool options = Datasets->isEnabled() && Datasets->currentItem();
    lblOptions->setEnabled(options);
    rbAll->setEnabled(options);
    rbCustom->setEnabled(options);
    // The boxes are the user's to clear while "Custom" is chosen, also right after choosing it (all four ticked);
    // ticking the last one or clearing the last one returns to all data.
    for (QCheckBox *b : {rbPdkCrop, rbLiveStock, rbRainfall, rbGPD})
        b->setEnabled(rbCustom->isEnabled() && rbCustom->isChecked());
}

bool Tpt_RestoreDataForm::ReadBackupFile()
{
    // Reads the catalogue of the named archive into the list; the result goes into Acceptable. The
    // steps run from cheap to costly: the name, the drive, unpacking the catalogue, its version,
    // its blocks, and last whether the kind of data fits the mode. The cursor is released by a
    // destructor because the function has many returns.
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    // The list is emptied before the first test, so a name that fails cannot leave the datasets of
    // the previous file on show.
    Datasets->clear();
    Datasets->setEnabled(false);
    FLastDataType.clear();
    const QString name = edFName->text().trimmed();
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return false;
    // A relative name can get this far when such a file lies in the current directory; it is
    // refused with a note because the folder is used as an absolute path from here on.
    if (!QFileInfo(name).isAbsolute() || name.contains(QStringLiteral("://"))) {
        Note(windowTitle(), QStringLiteral("Please select a folder which exists on your computer or is mapped to a "
                                           "drive letter eg. p:\\\n\nYou cannot specify a network or system folder "
                                           "which is not mapped to a drive letter."));
        return false;
    }
    if (!GlobalFileIO::fmGlobalFileIO())
        GlobalFileIO::CreateGlobalFileIO();
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    io->DestinationFolder = QFileInfo(name).absolutePath() + u'/';
    io->DriveLetter = GlobalFileIO::GetPathDriveLetter(io->DestinationFolder);
    io->FirstDisk = true;
    io->OldFilesDeleted = false;
    const QString catalogue = io->PrivateFolder() + QStringLiteral("Backup.inf");
    // A catalogue left from another archive would pass the existence test further down and be
    // listed as this file's. It is removed now, and the destructor removes the new one on each way
    // out; what is needed later is kept in the catalogue lines in memory.
    QFile::remove(catalogue);
    struct TDropCatalogue {
        QString File;
        ~TDropCatalogue() { QFile::remove(File); }
    } drop{catalogue};
    const QString extension = QFileInfo(name).suffix();
    if (extension.compare(QStringLiteral("zip"), Qt::CaseInsensitive) != 0) {
        if (extension == QStringLiteral("001"))
            Problem(windowTitle(), QStringLiteral("This file (") + name +
                                       QStringLiteral(") is a format no longer supported by VEK,\r\rTo restore, use "
                                                      "VEK 4.3 or earlier, or send to Olvenmar for conversion to the "
                                                      "\r\rnew format."));
        else
            Problem(windowTitle(), QStringLiteral("File ") + name + QStringLiteral(" is not a recognized backup?!"));
        return false;
    }
    io->Cancelled = false;
    // Both conditions are needed to give up: a drive reported as not ready without a cancel goes
    // on, and the extraction settles the matter.
    if (!GlobalFileIO::CheckDriveReady(io->DriveLetter, windowTitle(), io->Cancelled) && io->Cancelled)
        return false;
    io->UnZip.ArchiveFile = name;
    io->UnZip.ExtractDir = io->PrivateFolder();
    // Just the catalogue is asked for, so a large archive is not unpacked to show its list.
    io->UnZip.FileList = {QStringLiteral("Backup.inf")};
    io->ExtractFiles.clear();
    io->RefuseDamaged = true;
    io->ArchiveWord = QStringLiteral("backup");
    const int extracted = io->Extract();
    // The file object is shared with the restore that follows, so the refusal of damaged members
    // and the cancel flag are put back once this extraction is over.
    io->RefuseDamaged = false;
    io->Cancelled = false;
    // A file that is no archive, or whose catalogue is damaged, has been named already: nothing more to say.
    if (!io->DamagedMember.isEmpty()) {
        Problem(windowTitle(), Restore::DamagedBackupText(name, io->DamagedMember, io->DamagedReason));
        return false;
    }
    if (extracted < 0)
        return false;
    // A negative result has already returned without a further message. Zero files, or a file that
    // is not on disk after all, means the archive has no usable catalogue, and this is said here.
    if (extracted == 0 || !QFileInfo::exists(catalogue)) {
        Problem(windowTitle(), QStringLiteral("Unable to locate catalog file in File...\n\n") + name +
                                   QStringLiteral("\n\nNo datasets found in this backup file?"));
        return false;
    }
    TDateTime when = 0;
    bool client = false, multi = false;
    int fileVersion = 1;
    double backupVersion = 0;
    pt_Globals::ReadBackupInf(catalogue, when, client, multi, fileVersion, backupVersion);
    if (backupVersion > 0) {
        Problem(windowTitle(), QStringLiteral("This backup was written by a later version of VEK and cannot be imported"));
        return false;
    }
    // The highest block number is sought, not the number of blocks, because numbers may be
    // missing. With entries 1, 1 and 3 the loop tries blocks 1 to 3 and passes over 2, which has
    // no FullDesc.
    int blocks = 0;
    for (const pt_Globals::TBackupInfLine &line : pt_Globals::BackupInfLines())
        blocks = std::max(blocks, line.Entry);
    for (int block = 1; block <= blocks; ++block) {
        const QString desc = BlockValue(QStringLiteral("FullDesc"), block);
        if (desc.isEmpty())
            continue;
        auto *item = new QListWidgetItem(desc, Datasets);
        // The block number travels with the item, since the sorting below breaks the link between
        // row and block. btOKClick and the preselection find the catalogue values through it.
        item->setData(Qt::UserRole, block);
        // The last listed block decides the type by which the whole file is judged at the end. The
        // mapping entry added for old catalogues does not touch it.
        FLastDataType = BlockValue(QStringLiteral("DataType"), block);
    }
    if (fileVersion <= 1) {
        // Catalogues of old versions list no block for the maps they hold.
        bool maps = false;
        for (const Restore::TArchiveMember &member : Restore::ArchiveMembers(name))
            maps = maps || member.Name.section(u'/', -1).section(u'\\', -1).compare(QStringLiteral("krn mapping.xml"),
                                                                                  Qt::CaseInsensitive) == 0;
        if (maps) {
            // The new block takes the first free number, 4 when the highest was 3, so it cannot
            // mix with a real one. Its lines join the shared catalogue, and from then on
            // BlockValue finds them just like lines read from the file.
            const int block = blocks + 1;
            for (const char *line : {"ParentName=Main", "FullDesc=Mapping Data", "FullPath=C:\\Vek\\Mapping.MDB",
                                     "FileName=KRN Mapping.xml", "ChildType=CLIENT", "ChildName=Mapping Data",
                                     "DataType=MAPS", "Status=0"})
                pt_Globals::BackupInfLines() << pt_Globals::TBackupInfLine{QString::fromLatin1(line), block};
            auto *item = new QListWidgetItem(QStringLiteral("Mapping Data"), Datasets);
            item->setData(Qt::UserRole, block);
        }
        // Sorts by the text shown, then moves block 1 back to the top. Blocks 1 "West", 2 "East"
        // and 3 "North" sort to East, North, West and end as West, East, North. The loop must stop
        // after the move, as the rows have shifted.
        Datasets->sortItems();
        for (int i = 0; i < Datasets->count(); ++i)
            if (Datasets->item(i)->data(Qt::UserRole).toInt() == 1) {
                Datasets->insertItem(0, Datasets->takeItem(i));
                break;
            }
    }
    if (Datasets->count() > 0) {
        Datasets->setEnabled(true);
        // Being current and being selected are separate states in a list with multiple selection.
        // UpdateControls wants a current row for the options and a selected one for the OK button.
        Datasets->setCurrentRow(0);
        Datasets->item(0)->setSelected(true);
        if (Mode != 4)
            for (int i = 0; i < Datasets->count(); ++i) {
                const int block = Datasets->item(i)->data(Qt::UserRole).toInt();
                // The main maps are selected together with the first dataset, so that restoring
                // the main data brings its maps along by default. Both the type and the text must
                // fit; maps of clients stay unselected, and so does the "Mapping Data" entry added
                // above.
                if (BlockValue(QStringLiteral("DataType"), block).compare(QStringLiteral("MAPS"), Qt::CaseInsensitive) == 0 &&
                    Datasets->item(i)->text().toLower().contains(QStringLiteral("main mapping dataset"))) {
                    Datasets->item(i)->setSelected(true);
                    break;
                }
            }
    }
    // A file of the wrong kind is turned down after the list has been filled. Its datasets stay
    // visible, but the false result keeps the OK button disabled.
    const bool cropQA = FLastDataType.compare(QStringLiteral("CROPQADATA"), Qt::CaseInsensitive) == 0;
    if (Mode == 4 && !cropQA) {
        Problem(windowTitle(), QStringLiteral("You are attempting to import a Crop QA Data set but you have chosen a "
                                              "standard VEK Backup file"));
        return false;
    }
    if (Mode != 4 && cropQA) {
        Problem(windowTitle(), QStringLiteral("You are attempting to restore VEK data but have chosen a Crop QA Data "
                                              "export file"));
        return false;
    }
    return true;
}

void Tpt_RestoreDataForm::btOKClick()
{
    // Each selected item becomes a pair of its ChildName and its block number, which lets the
    // restore find the block's other catalogue values.
    Restore::TRestoreRun run;
    for (int i = 0; i < Datasets->count(); ++i)
        if (Datasets->item(i)->isSelected()) {
            const int block = Datasets->item(i)->data(Qt::UserRole).toInt();
            run.Datasets << qMakePair(BlockValue(QStringLiteral("ChildName"), block), block);
        }
    run.FileName = edFName->text().trimmed();
    // The four data kinds are passed on as ticked, even when RestoreAll is true; they may then be
    // all false or all true, so RestoreAll has to be looked at first.
    run.RestoreAll = RestoreAllData();
    run.PaddocksAndCrops = rbPdkCrop->isChecked();
    run.Livestock = rbLiveStock->isChecked();
    run.Rainfall = rbRainfall->isChecked();
    run.GeneralPurposeDiary = rbGPD->isChecked();
    run.Mode = Mode;
    // In mode 4 the box is hidden but may still be ticked from the saved setting. The hidden test
    // keeps a choice the user cannot see from taking effect.
    run.AutoReplaceCreate = !cbxAutoReplaceCreate->isHidden() && cbxAutoReplaceCreate->isChecked();
    try {
        Restored = RestoreForms::RunRestore(run);
    } catch (...) {
        Restored = false;
        if (GlobalFileIO::fmGlobalFileIO())
            GlobalFileIO::fmGlobalFileIO()->CleanUpArchiveTempFiles();
        // The screen is closed before the error goes on, and the wrapper around this handler then
        // shows it. The temporary files are removed on this path as well as on the normal one.
        accept();
        throw;
    }
    if (GlobalFileIO::fmGlobalFileIO())
        GlobalFileIO::fmGlobalFileIO()->CleanUpArchiveTempFiles();
    accept();
}

void Tpt_RestoreDataForm::done(int Result)
{
    // The folder of the file named last is remembered however the screen closes.
    const QFileInfo named(edFName->text().trimmed());
    // QDialog leads accept, reject and the close box through done, so one place is enough to save
    // the folder. A relative name, or one in a folder that does not exist, stores the default
    // backup folder, so no dead path is remembered from the text field.
    ConfigFiler::SetConfigString(2, QStringLiteral("BackupDir"),
                                 named.isAbsolute() && QDir(named.absolutePath()).exists()
                                     ? named.absolutePath() + u'/'
                                     : pt_Globals::DefaultBackupFolder());
    QDialog::done(Result);
}

// ---- Target dialog

TRestoreDatasetOptions::TRestoreDatasetOptions(const QString &Name, int Kind, QWidget *Parent)
    : QDialog(Parent), FMaps(Kind == 5)
{
    // Kind 4 changes the wording to an import. Kind 5 stands for maps and sets FMaps, which also
    // limits the choice to the main maps or an existing client and makes OKClick ask for map
    // files.
    setObjectName(QStringLiteral("TRestoreDatasetOptions"));
    setWindowTitle(Kind == 4 ? QStringLiteral("Import Crop QA Data from Export File") : kCaption);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Confirmation"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    outer->addWidget(new QLabel(Kind == 4 ? QStringLiteral("You are about to import ...")
                                          : QStringLiteral("You are about to restore ..."),
                                this));
    QString shown = Name;
    shown.replace(u'&', QStringLiteral("&&"));
    lblName = new QLabel(FMaps ? QStringLiteral("Mapping for %1").arg(shown) : shown, this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFont(bold);
    outer->addWidget(lblName);
    outer->addWidget(new QLabel(Kind == 4 ? QStringLiteral("Do you wish to import this data as ...")
                                          : QStringLiteral("Do you wish to restore this data as ..."),
                                this));
    rbMain = new QRadioButton(FMaps ? QStringLiteral("My Main Maps") : QStringLiteral("My &Main Dataset"), this);
    rbMain->setObjectName(QStringLiteral("rbMain"));
    rbClient = new QRadioButton(FMaps ? QStringLiteral("Replace existing Clients Maps ...")
                                      : QStringLiteral("A new Cli&ent or replace an existing Client ..."),
                                this);
    rbClient->setObjectName(QStringLiteral("rbClient"));
    outer->addWidget(rbMain);
    outer->addWidget(rbClient);
    cbClients = new QComboBox(this);
    cbClients->setObjectName(QStringLiteral("cbClients"));
    cbClients->setEditable(!FMaps);
    QStringList names;
    QList<int> ids;
    MultiClient::GetClientNames(names, ids, false);
    // The names go in before the signals are connected. Adding the first one changes the combo's
    // current text, and ClientChanged would take that as the user choosing the client option.
    cbClients->addItems(names);
    // A combo that cannot be edited, as for maps, has no line edit, so the limits on typed names
    // are set just where one exists.
    if (cbClients->lineEdit()) {
        TextRules::LimitChars(cbClients->lineEdit(), 60);
        TextRules::RefuseNameChars(cbClients->lineEdit());
        connect(cbClients->lineEdit(), &QLineEdit::textEdited, this, [this] { ClientChanged(); });
    }
    connect(cbClients, &QComboBox::currentTextChanged, this, [this] { ClientChanged(); });
    outer->addWidget(cbClients);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    if (FMaps)
        lblNote->setText(QStringLiteral("Please Note : Maps can only be restored to main, or existing clients."));
    outer->addWidget(lblNote);
    auto *buttons = new QHBoxLayout;
    btOK = Button(this, "btOK", QStringLiteral("&OK"));
    btCancel = Button(this, "btCancel", QStringLiteral("&Cancel"));
    btCancel->setToolTip(QStringLiteral("DO NOT Restore this Dataset ..."));
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    outer->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] {
        try {
            OKClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TRestoreDatasetOptions.btOKClick()"));
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Preselects the target by name, ignoring case: the main dataset when the name is that of
    // client 1, else the client option. A name not in the list is put into the edit field, cut to
    // the 60 characters the field accepts; the fixed list for maps keeps its entry.
    if (MultiClient::GetClientNameForID(1).compare(Name, Qt::CaseInsensitive) == 0) {
        rbMain->setChecked(true);
    } else {
        const int at = cbClients->findText(Name, Qt::MatchFixedString);
        rbClient->setChecked(true);
        if (at >= 0)
            cbClients->setCurrentIndex(at);
        else if (cbClients->isEditable())
            cbClients->setEditText(Name.left(60));
        // Called directly because choosing the entry that is already current sends no signal, and
        // the note would stay empty.
        ClientChanged();
    }
}

void TRestoreDatasetOptions::ClientChanged()
{
    // Picking or typing a client chooses the client option for the user. The sender test limits
    // this to the combo's own signal, so calls from elsewhere leave the radio buttons alone.
    if (!rbClient->isChecked() && sender() == cbClients)
        rbClient->setChecked(true);
    if (FMaps)
        return;
    // The text is trimmed and compared without regard to case, as OKClick does it, so the note
    // foretells what OK will do: " north " with a client "North" in the list announces a
    // replacement, not a new client.
    const QString text = cbClients->currentText().trimmed();
    if (text.isEmpty())
        lblNote->clear();
    else if (cbClients->findText(text, Qt::MatchFixedString) >= 0)
        lblNote->setText(QStringLiteral("(Existing client will be replaced)"));
    else
        lblNote->setText(QStringLiteral("(A new client will be created)"));
}

void TRestoreDatasetOptions::OKClick()
{
    // Cleared at each attempt, so that a path left from an earlier click cannot satisfy the test
    // for an empty name at the end.
    TargetFile.clear();
    if (rbMain->isChecked()) {
        TargetName = MultiClient::GetClientNameForID(1);
        TargetFile = MultiClient::GetDBPathForClientID(1, FMaps);
    } else {
        const QString name = cbClients->currentText().trimmed();
        if (name.isEmpty()) {
            Note(windowTitle(), QStringLiteral("Please select a %1 before proceeding.").arg(QStringLiteral("Client Name")));
            cbClients->setFocus();
            return;
        }
        const int at = cbClients->findText(name, Qt::MatchFixedString);
        if (at < 0) {
            // A name that is not in the list would make a new client. The main dataset's name is
            // refused for that, since two datasets would then answer to one name.
            if (MultiClient::MultiClientMode() &&
                name.compare(MultiClient::GetClientNameForID(1), Qt::CaseInsensitive) == 0) {
                Note(windowTitle(), QStringLiteral("Dataset name \"") + name +
                                        QStringLiteral("\" already exists\n\nPlease specify another Dataset name "
                                                       "before proceeding."));
                return;
            }
            pt_Globals::GetNewClientDBFileName(pt_Globals::dkClient, FMaps, TargetFile);
        } else {
            // The id is looked up by the list's own spelling, and that spelling is returned as
            // TargetName too: typing "north" for the client "North" yields "North".
            const int id = MultiClient::GetClientIDForName(cbClients->itemText(at));
            TargetFile = MultiClient::GetDBPathForClientID(id, FMaps);
        }
        TargetName = at < 0 ? name : cbClients->itemText(at);
    }
    // Without a path there is nothing to restore into. The exception is shown by the button's
    // handler and the dialog stays open, because accept was not reached.
    if (TargetFile.isEmpty())
        throw Exception(QStringLiteral("No filename?!"));
    accept();
}

// ---- Progress

Tpt_RestoreProgressForm::Tpt_RestoreProgressForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Tpt_RestoreProgressForm"));
    setWindowTitle(QStringLiteral("Preparing to Restore Data from Backup"));
    setProperty("vekClosesItself", true);
    auto *outer = new QVBoxLayout(this);
    lblActivity = new QLabel(QStringLiteral("Preparing Dataset for Restore"), this);
    lblActivity->setObjectName(QStringLiteral("pnlActivity"));
    QFont bold = lblActivity->font();
    bold.setBold(true);
    lblActivity->setFont(bold);
    outer->addWidget(lblActivity);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Dataset :"), this));
    lblDataset = new QLabel(this);
    lblDataset->setObjectName(QStringLiteral("pnlDataset"));
    lblDataset->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDataset->setMinimumWidth(320);
    row->addWidget(lblDataset, 1);
    outer->addLayout(row);
    outer->addWidget(new QLabel(QStringLiteral("Progress :"), this));
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setRange(0, 100);
    outer->addWidget(pg);
    btAbort = Button(this, "btAbort", QStringLiteral("&Abort"));
    outer->addWidget(btAbort, 0, Qt::AlignHCenter);
    Timer = new QTimer(this);
    Timer->setInterval(5);
    // The timer is started when the work is over and closes the window shortly after. It always
    // accepts, also after a failure, so the dialog's result alone says nothing about the outcome;
    // Success does.
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        accept();
    });
    connect(btAbort, &QPushButton::clicked, this, [this] { btAbortClick(); });
    // The run reports through these callbacks, which hold a pointer to the window. Run is a member
    // of it, so they do not outlive what they point to. The clamp matters because a progress bar
    // ignores a value outside its range: 104 would leave the bar where it was instead of filling
    // it.
    Run.SetProgress = [this](int p) { pg->setValue(std::clamp(p, 0, 100)); };
    Run.SetActivity = [this](const QString &t) { lblActivity->setText(t); };
    // Names come with "&" doubled for captions that take mnemonics; the panel shows plain text.
    Run.SetDatasetName = [this](const QString &t) { lblDataset->setText(QString(t).replace(QStringLiteral("&&"), QStringLiteral("&"))); };
    Run.SetCaption = [this](const QString &t) { setWindowTitle(t); };
}

void Tpt_RestoreProgressForm::btAbortClick()
{
    try {
        // Once the operation is marked as cancelled, further clicks do not ask again.
        if (GlobalFileIO::fmGlobalFileIO() && GlobalFileIO::fmGlobalFileIO()->Cancelled)
            return;
        if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                          QStringLiteral("\nAre you sure you wish to cancel this %1 operation?\n")
                                              .arg(Run.Mode == 4 ? QStringLiteral("Import") : QStringLiteral("Restore")),
                                          VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
            if (GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO())
                io->CancelArchiveOperation();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Tpt_RestoreProgressForm.btAbortClick()"));
    }
}

// Escape and the close box arrive here and are turned into the abort question. The base class is
// not called on purpose of keeping the window open while the restore runs; it closes through the
// timer. Before the work starts and while the timer is running the request is ignored.
void Tpt_RestoreProgressForm::reject()
{
    if (Activated && !Timer->isActive())
        btAbortClick();
}

void Tpt_RestoreProgressForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // The restore is started from the event loop and not inside the show event, so the window has
    // finished opening before the long work begins.
    if (!Activated)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void Tpt_RestoreProgressForm::FormActivate()
{
    if (Activated)
        return;
    // Set before the work starts. A further show event, or a second queued call, could otherwise
    // start the restore again while it is running.
    Activated = true;
    try {
        Success = Run.DoRestore();
        if (Success)
            Note(windowTitle(), QStringLiteral("Process Complete"));
    } catch (...) {
        Success = false;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Tpt_RestoreProgressForm.FormActivate()"));
    }
    // Started after success and failure alike, since reject does not close the window and nothing
    // else would end its exec.
    Timer->start();
}

// ---- Routines

namespace RestoreForms {

bool RunRestore(Restore::TRestoreRun &Run)
{
    Tpt_RestoreProgressForm form(QApplication::activeWindow());
    // The inputs are copied one by one. Assigning Run as a whole would overwrite the progress
    // callbacks that the window's constructor put into form.Run.
    form.Run.Datasets = Run.Datasets;
    form.Run.FileName = Run.FileName;
    form.Run.RestoreAll = Run.RestoreAll;
    form.Run.PaddocksAndCrops = Run.PaddocksAndCrops;
    form.Run.Livestock = Run.Livestock;
    form.Run.Rainfall = Run.Rainfall;
    form.Run.GeneralPurposeDiary = Run.GeneralPurposeDiary;
    form.Run.Mode = Run.Mode;
    form.Run.AutoReplaceCreate = Run.AutoReplaceCreate;
    if (Run.Mode == 4) {
        form.setWindowTitle(QStringLiteral("Preparing to Import Crop QA data"));
        form.lblActivity->setText(QStringLiteral("Preparing to Import data"));
    }
    Global::BeginBusyCursor();
    const int result = form.exec();
    Global::EndBusyCursor();
    // The window dies with this function, so the log and the restored entries are handed back to
    // the caller's run first, also when the restore failed.
    Run.ErrorLog = form.Run.ErrorLog;
    Run.Restored = form.Run.Restored;
    Run.LogFile = form.Run.LogFile;
    return result == QDialog::Accepted && form.Success;
}

bool RestoreDataFromBackup(int HelpContext, quint8 Mode, const QString &Caption)
{
    Global::SetMainPanel(nullptr);
    // Both helpers may exist already when another screen is using them. The two flags record what
    // was made here, and the destructor frees no more than that, also when an exception passes
    // through.
    const bool madeTools = pt_Globals::CreatePT_DBTools();
    const bool madeIO = !GlobalFileIO::fmGlobalFileIO();
    if (madeIO)
        GlobalFileIO::CreateGlobalFileIO();
    struct TFree {
        bool Tools, IO;
        ~TFree()
        {
            if (IO)
                GlobalFileIO::FreeGlobalFileIO();
            if (Tools)
                pt_Globals::FreePT_DBTools();
        }
    } release{madeTools, madeIO};
    GlobalFileIO::fmGlobalFileIO()->OperationCaption = Caption;
    // The form is declared after the release object and is therefore destroyed before it, so the
    // helpers still exist for as long as the form does.
    Tpt_RestoreDataForm form(Mode, Caption, HelpContext, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
    return form.Restored;
}

void Register()
{
    // Missing arguments read as 0 or as an empty text, so a call without any opens a normal
    // restore under the default caption. {0, "", 4} opens the crop QA import, still with the
    // default caption.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowRestore"), [](const QVariantList &Args) {
        // {help context, caption, mode}: the main window's command restores (mode 0); mode 4 imports a crop QA export.
        return QVariant(RestoreDataFromBackup(Args.value(0).toInt(), quint8(Args.value(2).toInt()),
                                              Args.value(1).toString().isEmpty() ? kCaption : Args.value(1).toString()));
    });
    Registry::Entry<Restore::TMapFixUps>() = [] { MapFudges::DoMappingFudges(); };
    // Gives the restore a way to ask for a target without knowing this dialog. False means the
    // user declined the dataset, and File and TargetName are then left as the caller passed them.
    Registry::Entry<Restore::TAskTarget>() = [](const QString &, const QString &Name, int Kind, QString &File,
                                                 QString &TargetName) {
        TRestoreDatasetOptions dialog(Name, Kind, QApplication::activeWindow());
        if (KeyForms::ShowModal(&dialog) != QDialog::Accepted)
            return false;
        File = dialog.TargetFile;
        TargetName = dialog.TargetName;
        return true;
    };
}

} // namespace RestoreForms
