/*
 * Lets the user choose datasets, a destination and options, runs one backup in a progress window,
 * and registers the screens that open this and its sibling dialogs. ShowBackupDialog prepares the
 * dialog and shows it modally; its OK button settles the path and hands the choices to RunBackup.
 * That writes the catalogue, fills the progress window's Run and waits in exec() until the window
 * has done the run and closed itself by timer. RunBackup creates and frees the global file
 * service, through which the Abort button cancels. In the dialog, path field and drive list follow
 * each other, with FChanging holding back their handlers.
 */
#include "vek/backup/forms/BackupForms.h"
#include "vek/backup/forms/ExportBudget.h"
#include "vek/backup/forms/BrowsePrint.h"
#include "vek/backup/forms/DataMaintenance.h"
#include "vek/backup/forms/ExportDataset.h"
#include "vek/backup/forms/ImportDataset.h"
#include "vek/backup/forms/RestoreForms.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/volumes/Volumes.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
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
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace {

using pt_Globals::TClientObj;

const QString kCaption = QStringLiteral("Backup Data");

// The file name keeps to what a path may hold: " ; * ? | < > \ and codes above 128 are not taken.
class TFileNameValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    // There is no Intermediate state, so a refused character cannot be typed at all. The slash
    // passes because the field holds a whole path, and an empty text is Acceptable; whether the
    // path is usable is left to ValidateFileName.
    State validate(QString &Input, int &) const override
    {
        for (const QChar c : Input)
            if (c.unicode() > 128 || QStringLiteral("\";*?|<>\\").contains(c))
                return Invalid;
        return Acceptable;
    }
};

// Adds a slash only where none is there, so "/data" and "/data/" both give "/data/" and a file
// name can be appended directly. An empty folder becomes "/".
QString WithSlash(QString Folder)
{
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

// Swaps the extension of the last path part, or appends one if it has none. Extension must bring
// its own dot.
QString ChangeExtension(const QString &Path, const QString &Extension)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Path.lastIndexOf(QLatin1Char('.'));
    // The dot counts only if it stands at least one character into the file name. "/a.b/file" has
    // its dot before the slash and becomes "/a.b/file.zip", "/a/x.old" becomes "/a/x.zip", and a
    // name that merely starts with a dot keeps all of it and gains the extension.
    return (dot > slash + 1 ? Path.left(dot) : Path) + Extension;
}

// Text for default file names, as in "2024-March-05 1407": "nn" is the minutes, and there is no
// colon between hours and minutes. The finest unit is the minute, so two names made within the
// same minute are equal.
QString MomentText()
{
    return SysUtils::FormatDateTime(QStringLiteral("yyyy-mmmm-dd hhnn"), dbUtil::GetCurrentDateTime());
}

} // namespace

// ---- The dialog

Tpt_BackupDataForm::Tpt_BackupDataForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Tpt_BackupDataForm"));
    setWindowTitle(kCaption);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(kCaption, this);
    title->setObjectName(QStringLiteral("BackupTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    outer->addWidget(title);
    lblSel = new QLabel(QStringLiteral("Select the Datasets you wish to Backup ..."), this);
    lblSel->setObjectName(QStringLiteral("lblSel"));
    outer->addWidget(lblSel);
    auto *listRow = new QHBoxLayout;
    Datasets = new QListWidget(this);
    Datasets->setObjectName(QStringLiteral("Datasets"));
    Datasets->setSelectionMode(QAbstractItemView::MultiSelection);
    listRow->addWidget(Datasets, 1);
    auto *selectButtons = new QVBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto *none = new QPushButton(QStringLiteral("Select None"), this);
    none->setObjectName(QStringLiteral("btnSelectNone"));
    selectButtons->addWidget(all);
    selectButtons->addWidget(none);
    selectButtons->addStretch();
    listRow->addLayout(selectButtons);
    outer->addLayout(listRow);

    lblDrive = new QLabel(this);
    lblDrive->setObjectName(QStringLiteral("lblDrive"));
    outer->addWidget(lblDrive);
    cbDrives = new QComboBox(this);
    cbDrives->setObjectName(QStringLiteral("cbDrives"));
    // The list is filled before any signal is connected, so adding the first root, which makes it
    // current, does not run the drive handler against an empty file name.
    for (const Volumes::TVolume &v : Volumes::Provider().MountedVolumes())
        cbDrives->addItem(v.Root);
    outer->addWidget(cbDrives);
    lblFName = new QLabel(this);
    lblFName->setObjectName(QStringLiteral("lblFName"));
    outer->addWidget(lblFName);
    auto *nameRow = new QHBoxLayout;
    edFName = new QLineEdit(this);
    edFName->setObjectName(QStringLiteral("edFName"));
    edFName->setMaxLength(255);
    edFName->setValidator(new TFileNameValidator(edFName));
    nameRow->addWidget(edFName, 1);
    auto *selectFile = new QPushButton(QStringLiteral("..."), this);
    selectFile->setObjectName(QStringLiteral("btnSelectFile"));
    nameRow->addWidget(selectFile);
    btnDefault = new QPushButton(QStringLiteral("Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    nameRow->addWidget(btnDefault);
    outer->addLayout(nameRow);
    cbDeleteOld = new QCheckBox(this);
    cbDeleteOld->setObjectName(QStringLiteral("cbDeleteOld"));
    cbVerify = new QCheckBox(this);
    cbVerify->setObjectName(QStringLiteral("cbVerify"));
    cbEmail = new QCheckBox(this);
    cbEmail->setObjectName(QStringLiteral("cbEmail"));
    // Hidden until Prepare has given the box its text.
    cbEmail->setVisible(false);
    for (QCheckBox *box : {cbDeleteOld, cbVerify, cbEmail})
        outer->addWidget(box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("Backup"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("btHelp"));
    for (QPushButton *b : {btOK, cancel, help}) {
        // Without this Qt would make each button of a dialog an auto default, and Enter would
        // press whichever had the focus last instead of btOK.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // Every handler keeps its exceptions: they go to the error trap, never out of the slot.
    const auto guarded = [](const char *Routine, auto Handler) {
        // The returned closure keeps Routine as a bare pointer for as long as the connection
        // lives, so pass string literals, as the calls below do.
        return [Routine, Handler] {
            try {
                Handler();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QString::fromLatin1(Routine));
            }
        };
    };
    // Both buttons share one handler and differ by its Tag: 0 selects every row, 1 clears them.
    connect(all, &QPushButton::clicked, this, guarded("btnSelectAllClick", [this] { btnSelectAllClick(0); }));
    connect(none, &QPushButton::clicked, this, guarded("btnSelectAllClick", [this] { btnSelectAllClick(1); }));
    connect(Datasets, &QListWidget::itemSelectionChanged, this, [this] { UpdateBackupButton(); });
    // Fires for changes made in code as well as by the user. FChanging is true while the code
    // itself moves the combo, which keeps ValidateFileName from calling itself through this
    // signal.
    connect(cbDrives, &QComboBox::currentIndexChanged, this, guarded("cbDrivesChange", [this] {
                if (!FChanging)
                    ValidateFileName(true);
            }));
    // The counterpart for the text: here the typed path leads and the drive list follows, hence
    // false.
    connect(edFName, &QLineEdit::textChanged, this, guarded("edFNameChange", [this] {
                if (!FChanging)
                    ValidateFileName(false);
            }));
    connect(edFName, &QLineEdit::editingFinished, this, guarded("edFNameExit", [this] { edFNameExit(); }));
    connect(btnDefault, &QPushButton::clicked, this, guarded("btnDefaultClick", [this] {
                // SetDefaultFileName holds the text handler back while it works, and its fallback
                // path does not validate, so the button state is brought up to date separately.
                SetDefaultFileName();
                UpdateBackupButton();
            }));
    connect(selectFile, &QPushButton::clicked, this, guarded("btnSelectFileClick", [this] {
                const QFileInfo current(edFName->text().trimmed());
                // QFileInfo gives "." as the path of a bare name such as "x.zip", and an empty
                // field has no folder either; in both cases the file dialog starts in the work
                // folder.
                const QString folder = current.path() != QStringLiteral(".") && !edFName->text().trimmed().isEmpty()
                                           ? WithSlash(current.path())
                                           : QString(Global::GetWorkPath());
                // A path that ends in a slash has an empty fileName(), so a dated default name is
                // offered in that folder.
                const QString name = current.fileName().isEmpty()
                                         ? QString(folder + QStringLiteral("VEK Backup ") + MomentText() + QStringLiteral(".ZIP"))
                                         : QString(folder + current.fileName());
                const QString chosen =
                    QFileDialog::getSaveFileName(this, QStringLiteral("Select Destination Filename"), name,
                                                 QStringLiteral("ZIP Files (*.zip)"));
                // An empty result means that the user cancelled, and the field keeps what it had.
                if (!chosen.isEmpty())
                    edFName->setText(chosen);
                UpdateBackupButton();
            }));
    connect(btOK, &QPushButton::clicked, this, guarded("btOKClick", [this] { btOKClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {});
}

Tpt_BackupDataForm::~Tpt_BackupDataForm() = default;

// Call once before the dialog is shown. The order matters: OperationWord goes into the captions,
// and the check boxes are loaded before SetDefaultFileName because its validation may untick
// cbDeleteOld for the drive it settles on.
void Tpt_BackupDataForm::Prepare()
{
    pt_Globals::FillBackupDatasetList(FItems);
    SelectDefaultDatasets();
    OperationWord = QStringLiteral("Backup");
    cbDeleteOld->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("BackupDeleteOld"), false));
    cbVerify->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("BackupVerify"), true));
    lblDrive->setText(QStringLiteral("Select the Drive you wish to %1 to").arg(OperationWord) + QStringLiteral(" ..."));
    lblFName->setText(QStringLiteral("Specify the %1 Path and Filename").arg(OperationWord) + QStringLiteral(" ..."));
    cbDeleteOld->setText(
        QStringLiteral("Remove existing %1 Files from folder before writing? (Floppy disks only)").arg(OperationWord));
    cbVerify->setText(QStringLiteral("Confirm %1 File was correctly written to media?").arg(OperationWord));
    SetDefaultFileName();
    UpdateBackupButton();
    cbEmail->setVisible(true);
    cbEmail->setText(QStringLiteral("Send this %1 File via Email?").arg(OperationWord));
    // Until a run has taken place the outcome reads as not succeeded with code 1, so a cancelled
    // dialog cannot be taken for a finished backup.
    BackupSucceeded = Spanned = false;
    ResultCode = 1;
}

// Orders FItems and rebuilds the list from it. Row i of Datasets must stay item i of FItems, since
// SelectedDatasets matches them by position alone; do not sort or filter the widget by itself.
void Tpt_BackupDataForm::SelectDefaultDatasets()
{
    // Sorting comes first and the passes below keep its order within each group. Items "beta" (ID
    // 3), "Main" (ID 1), "Main map" (ID 1, mapping) and "Alpha" (ID 7) end up as Main, Main map,
    // Alpha, beta.
    std::stable_sort(FItems.begin(), FItems.end(), [](const TClientObj &a, const TClientObj &b) {
        return a.Description.compare(b.Description, Qt::CaseInsensitive) < 0;
    });
    // The main dataset first, its mapping dataset second, both selected.
    QList<TClientObj> ordered;
    for (const TClientObj &item : FItems)
        if (item.ID == 1 && item.Kind != pt_Globals::dkMapping)
            ordered << item;
    for (const TClientObj &item : FItems)
        if (item.ID == 1 && item.Kind == pt_Globals::dkMapping)
            ordered << item;
    for (const TClientObj &item : FItems)
        if (item.ID != 1)
            ordered << item;
    FItems = ordered;
    Datasets->clear();
    for (const TClientObj &item : FItems) {
        // The constructor with a parent list inserts the row at the end, which has to happen
        // before setSelected, as a row outside a list has no selection to change. The list owns
        // the row, and the later clear() deletes it.
        auto *row = new QListWidgetItem(item.Description, Datasets);
        row->setSelected(item.ID == 1);
    }
}

// Collects the items by row index. value() gives a default item for an index beyond FItems where
// operator[] would assert.
QList<TClientObj> Tpt_BackupDataForm::SelectedDatasets() const
{
    QList<TClientObj> out;
    for (int i = 0; i < Datasets->count(); ++i)
        if (Datasets->item(i)->isSelected())
            out << FItems.value(i);
    return out;
}

// Makes Root the current drive, adding it if it was not among the volumes listed when the dialog
// was built. An empty root that is not in the list gives index -1, which leaves nothing selected.
void Tpt_BackupDataForm::SetDriveCombo(const QString &Root)
{
    int index = cbDrives->findText(Root);
    if (index < 0 && !Root.isEmpty()) {
        cbDrives->addItem(Root);
        index = cbDrives->count() - 1;
    }
    cbDrives->setCurrentIndex(index);
}

// Proposes the remembered folder with a dated name, and falls back to the default folder with a
// plain name if anything on the way fails.
void Tpt_BackupDataForm::SetDefaultFileName()
{
    // Keeps the text and drive handlers quiet while both controls are set here. ValidateFileName
    // puts back the value it found, so the flag stays true across the call below.
    FChanging = true;
    try {
        const QString folder =
            WithSlash(ConfigFiler::GetConfigString(2, QStringLiteral("BackupDir"), pt_Globals::DefaultBackupFolder()));
        edFName->setText(folder + QStringLiteral("VEK Backup ") + MomentText() + QStringLiteral(".ZIP"));
        // A remembered folder that no longer yields a valid path is treated like an exception: the
        // EAbort goes no further than the catch below, which sets the fallback name.
        if (!ValidateFileName(false))
            throw EAbort(QString());
        SetDriveCombo(Volumes::GetPathDriveLetter(edFName->text()));
    } catch (...) {
        edFName->setText(pt_Globals::DefaultBackupFolder() + QStringLiteral("VEK Backup.ZIP"));
        SetDriveCombo(Volumes::GetPathDriveLetter(edFName->text()));
    }
    FChanging = false;
}

// Brings path and drive list into line and tells whether the text is an absolute path on a known
// root with a file name at its end. FromDriveCombo says which side leads: true rewrites the path
// for the chosen drive, false moves the drive list to the path's root. It does not look whether
// the folder exists.
bool Tpt_BackupDataForm::ValidateFileName(bool FromDriveCombo)
{
    const QString text = edFName->text().trimmed();
    bool valid = false;
    const QString root = Volumes::GetPathDriveLetter(text);
    if (QDir::isAbsolutePath(text) && !root.isEmpty()) {
        // The old value is saved and put back rather than set to false, because SetDefaultFileName
        // calls this with the flag already raised.
        const bool was = FChanging;
        FChanging = true;
        const QString combo = cbDrives->currentText();
        // With root "/media/a" and "/media/b" chosen in the list, "/media/a/old/x.zip" becomes
        // "/media/b/old/x.zip". If the text was typed, the list moves to "/media/a" instead.
        if (root != combo) {
            if (FromDriveCombo && !combo.isEmpty() && text.startsWith(root))
                edFName->setText(combo + text.mid(root.size()));
            else
                SetDriveCombo(root);
        }
        FChanging = was;
        // Read again because the branch above may have rewritten the field. "/data/" fails here,
        // as nothing follows its last slash.
        const QString name = edFName->text().trimmed();
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        valid = slash >= 0 && !name.left(slash + 1).isEmpty() && !name.mid(slash + 1).isEmpty();
    }
    // Judged by the drive list, which by now agrees with a valid path. Removing old files is
    // offered for removable drives alone; on others the box is disabled and unticked, and going
    // back to a removable drive does not tick it again.
    const bool removable = Volumes::GetDriveTypeOf(cbDrives->currentText()) == Volumes::vtRemovable;
    cbDeleteOld->setEnabled(removable);
    if (cbDeleteOld->isChecked())
        cbDeleteOld->setChecked(removable);
    UpdateBackupButton();
    return valid;
}

// Asks only for one selected dataset and a name that is not blank. Whether the path is usable is
// checked in btOKClick, so an enabled button does not mean a valid path.
void Tpt_BackupDataForm::UpdateBackupButton()
{
    btOK->setEnabled(!Datasets->selectedItems().isEmpty() && !edFName->text().trimmed().isEmpty());
}

void Tpt_BackupDataForm::btnSelectAllClick(int Tag)
{
    for (int i = 0; i < Datasets->count(); ++i)
        Datasets->item(i)->setSelected(Tag == 0);
    UpdateBackupButton();
}

// Gives the name the .zip extension when editing ends, so "x" and "x.ZIP" both become "x.zip". A
// changed text goes through the textChanged handler and is validated there.
void Tpt_BackupDataForm::edFNameExit()
{
    const QString text = edFName->text().trimmed();
    if (!text.isEmpty())
        edFName->setText(ChangeExtension(text, QStringLiteral(".zip")));
}

// Settles the path, runs the backup, mails and reports the result if it succeeded, remembers the
// choices and closes. A bad path leaves the dialog open; a failed run still closes it, with the
// outcome in BackupSucceeded and ResultCode.
void Tpt_BackupDataForm::btOKClick()
{
    const QString typed = edFName->text().trimmed();
    // Resolves ".." and doubled slashes before use: "/a/../b/x.old" becomes "/b/x.zip".
    if (!typed.isEmpty())
        edFName->setText(ChangeExtension(QDir::cleanPath(QFileInfo(typed).absoluteFilePath()), QStringLiteral(".zip")));
    // The absolute check looks at the text as typed, because the field has just been made absolute
    // and would pass for a relative name too.
    if (typed.isEmpty() || !QDir::isAbsolutePath(typed) || !ValidateFileName(false)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify a valid Path and Filename before proceeding.") +
                                       QStringLiteral("\n\neg. \"") + QDir::homePath() +
                                       QStringLiteral("/My Backup Folder/Backup.zip\""),
                                   VekMessage::mkNote, VekMessage::taCenter);
        edFName->setFocus();
        return;
    }
    const QString zip = edFName->text().trimmed();
    // Returns after the progress window has closed, with Spanned and ResultCode filled in.
    BackupSucceeded = BackupForms::RunBackup(SelectedDatasets(), zip, cbDeleteOld->isChecked(), cbVerify->isChecked(),
                                             OperationWord, Spanned, ResultCode);
    // The file is looked for again, since there must be something to attach.
    if (BackupSucceeded && QFileInfo::exists(zip) && cbEmail->isChecked()) {
        const QString subject =
            QStringLiteral("%1 for %2")
                .arg(Global::GetDefaultClientName() + QLatin1Char(' ') + OperationWord,
                     SysUtils::DateToStr(dbUtil::GetCurrentDateTime()) + QLatin1Char(' ') + SysUtils::TimeToStr(dbUtil::GetCurrentDateTime()));
        QString recipient = ConfigFiler::GetConfigString(2, QStringLiteral("BackupEmail"),
                                                         QStringLiteral("Please specify the Email address"));
        // The address is stored only when sending reports success, so it becomes the next default
        // after it has worked once.
        if (Backup::SendEmailWithAttachments({zip}, subject, true, false, recipient))
            ConfigFiler::SetConfigString(2, QStringLiteral("BackupEmail"), recipient);
    }
    QCoreApplication::processEvents();
    // Success implies code 0. Codes above 0 are reported by the progress window, so showing them
    // here too would tell the user twice.
    if (BackupSucceeded)
        pt_Globals::ShowBackupResult(windowTitle(), ResultCode);
    // The choices are remembered where the files allow it: a full disk has been told of once already.
    ConfigFiler::WriteScreenSettings([this, &zip] {
        // SetDefaultFileName reads this folder back the next time the dialog opens.
        ConfigFiler::SetConfigString(2, QStringLiteral("BackupDir"), WithSlash(QFileInfo(zip).absolutePath()));
        ConfigFiler::SetConfigString(2, QStringLiteral("BackupDrive"), cbDrives->currentText());
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("BackupDeleteOld"), cbDeleteOld->isChecked());
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("BackupVerify"), cbVerify->isChecked());
    });
    accept();
}

// ---- The progress window

Tpt_BackupProgressForm::Tpt_BackupProgressForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Tpt_BackupProgressForm"));
    setWindowTitle(kCaption);
    // It needs no user: the scripted runs leave it to close itself.
    setProperty("vekClosesItself", true);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(kCaption, this);
    title->setObjectName(QStringLiteral("Panel2"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    auto *destRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Destination File :"), this);
    label->setObjectName(QStringLiteral("Label2"));
    Destination = new QLabel(this);
    Destination->setObjectName(QStringLiteral("Destination"));
    Destination->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Destination->setMinimumWidth(360);
    destRow->addWidget(label);
    destRow->addWidget(Destination, 1);
    outer->addLayout(destRow);
    pglbl = new QLabel(this);
    pglbl->setObjectName(QStringLiteral("pglbl"));
    outer->addWidget(pglbl);
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setRange(0, 100);
    outer->addWidget(pg);
    btAbort = new QPushButton(QStringLiteral("&Abort"), this);
    btAbort->setObjectName(QStringLiteral("btAbort"));
    btAbort->setAutoDefault(false);
    outer->addWidget(btAbort, 0, Qt::AlignHCenter);
    Timer = new QTimer(this);
    Timer->setInterval(100);
    // The timer repeats by nature, so it is stopped before accept(). This is how the window closes
    // after a run, good or bad; callers must read Run.ResultCode to tell the two apart.
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        accept();
    });
    connect(btAbort, &QPushButton::clicked, this, [this] { btAbortClick(); });

    // The callbacks capture this window and are stored in its own member Run. QProgressBar ignores
    // values outside its range, so they are clamped: 104 shows as 100.
    Run.SetProgress = [this](int p) { pg->setValue(std::clamp(p, 0, 100)); };
    Run.SetActivity = [this](const QString &t) { pglbl->setText(t); };
    Run.SetDestination = [this](const QString &t) {
        QString shown = t;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Shortened to the label's inner width: 360 pixels leave 352 for the text. The floor of 40
        // covers a label that is still very narrow.
        Destination->setText(GlobalFileIO::ShortenPathToWidth(shown, Destination->fontMetrics(),
                                                              std::max(Destination->width() - 8, 40)));
    };
}

Tpt_BackupProgressForm::~Tpt_BackupProgressForm() = default;

void Tpt_BackupProgressForm::btAbortClick()
{
    // Only a confirmed abort stops the run; the window closes by itself when the run has ended.
    try {
        if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                          QStringLiteral("\nAre you sure you wish to cancel this %1 operation?\n")
                                              .arg(Run.OperationName),
                                          VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
            if (GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO())
                io->CancelArchiveOperation();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Tpt_BackupProgressForm.btAbortClick()"));
    }
}

// Does not call QDialog::reject(), so neither Esc nor the close button can end exec() while
// RunBackup still needs the window. It asks only once the run was started, before the closing
// timer runs and while the result code is still -1; otherwise the request is dropped.
void Tpt_BackupProgressForm::reject()
{
    // Esc and the window's close ask as the Abort button does.
    if (Activated && !Timer->isActive() && Run.ResultCode == -1)
        btAbortClick();
}

void Tpt_BackupProgressForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // The run is posted to the event loop instead of started here, so that showing can finish
    // first and the window is visible while it works.
    if (!Activated)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

// Does the whole run in this one call and then starts the timer that closes the window.
void Tpt_BackupProgressForm::FormActivate()
{
    if (Activated)
        return;
    // Set before processEvents() and the run, both of which may handle events: a second call that
    // arrives meanwhile returns at the check above instead of starting another backup.
    Activated = true;
    try {
        QCoreApplication::processEvents();
        Global::BeginBusyCursor();
        Run.DoXMLZIPBackup();
        const GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
        // A full disk has already been reported by the service, so no second message follows. Code
        // 0 is left to the dialog, and negative codes show nothing here.
        if (Run.ResultCode > 0 && !(io && io->OutOfSpace))
            pt_Globals::ShowBackupResult(windowTitle(), Run.ResultCode);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Tpt_BackupProgressForm.FormActivate()"));
    }
    // Outside the try block, so the cursor is restored and the window closes even when the run has
    // thrown.
    Global::ResetBusyCursor();
    Timer->start();
}

// ---- Routines

namespace BackupForms {

// Runs one backup modally and returns when its window has closed. Spanned and ResultCode are set
// on each normal return; exceptions other than the full disk handled below go to the caller.
bool RunBackup(const QList<TClientObj> &Datasets, const QString &ZipFile, bool DeleteOld, bool Verify,
               const QString &OperationName, bool &Spanned, int &ResultCode)
{
    GlobalFileIO::CreateGlobalFileIO();
    // Frees the service on every way out, early return and exceptions included. Declared before
    // the form, it is destroyed after it, so the window never outlives the service its Abort
    // button uses.
    struct TFree {
        ~TFree() { GlobalFileIO::FreeGlobalFileIO(); }
    } freeService;
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    Tpt_BackupProgressForm form(QApplication::activeWindow());
    form.Activated = false;
    form.Run.OperationName = OperationName;
    form.Run.ActivityText = QStringLiteral("Processing Datasets");
    QString catalogue;
    try {
        pt_Globals::WriteBackupInf(Datasets, catalogue);
    } catch (const EInOutError &e) {
        // A full disk or an exceeded quota ends the run with a message and code -1 before the
        // progress window is shown. Any other file error is passed on.
        if (e.ErrorCode != ENOSPC && e.ErrorCode != EDQUOT)
            throw;
        // Told as the archive's own full disk is, naming the catalogue's folder (the program's work folder).
        io->NoSpace(QFileInfo(catalogue).absolutePath());
        ResultCode = -1;
        Spanned = false;
        return false;
    }
    io->CatalogueFile = catalogue;
    io->DeleteOldFiles = DeleteOld;
    io->Password.clear();
    io->OperationCaption = form.windowTitle();
    form.Run.StepCaption = OperationName;
    form.Run.ZipFileName = ZipFile;
    form.Run.Verify = Verify;
    form.Run.DatabaseFiles.clear();
    // The catalogue goes first, with an empty dataset item, followed by one entry per chosen
    // dataset in list order. Two datasets thus make three entries.
    form.Run.DatabaseFiles << Backup::TDatabaseFile{catalogue, {}};
    for (const TClientObj &item : Datasets)
        form.Run.DatabaseFiles << Backup::TDatabaseFile{
            MultiClient::GetDBPathForClientID(item.ID, item.Kind == pt_Globals::dkMapping), item};
    const int result = form.exec();
    ResultCode = form.Run.ResultCode;
    Spanned = GlobalFileIO::ArchiveSpanned;
    // Accepted alone proves nothing, since the window also accepts itself after a failed run; the
    // code must be 0 as well.
    return result == QDialog::Accepted && ResultCode == 0;
}

// Creates the database tools if they are not there yet and frees them only if this call made them,
// so a caller that already holds them keeps them.
void ShowBackupDialog()
{
    Global::SetMainPanel(nullptr);
    const bool madeTools = pt_Globals::CreatePT_DBTools();
    try {
        // The form lives inside the try block so that it is destroyed before the tools are freed,
        // on the normal path and on an exception alike.
        Tpt_BackupDataForm form(QApplication::activeWindow());
        form.Prepare();
        KeyForms::ShowModal(&form);
    } catch (...) {
        if (madeTools)
            pt_Globals::FreePT_DBTools();
        throw;
    }
    if (madeTools)
        pt_Globals::FreePT_DBTools();
}

// Call once at start-up, before a screen is opened by name. Args.value() gives an empty value for
// a missing argument and toInt() turns that into 0, so a screen called without arguments gets 0.
void Register()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBackup"), [](const QVariantList &) {
        ShowBackupDialog();
        return QVariant();
    });
    Registry::Entry<GlobalFileIO::TBeep>() = [] { QApplication::beep(); };
    // {mode, -1}: 0 dataset maintenance, 2 the SQL utility; the repair modes open nothing here.
    BrowsePrint::Register();
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowDatasetMaintenance"), [](const QVariantList &Args) {
        DataMaintenance::ShowDataMaintenance(Args.value(0).toInt());
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowImportDataset"), [](const QVariantList &Args) {
        return QVariant(ImportDataset::ShowImportDataset(Args.value(0).toInt()));
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowExportRecommendations"), [](const QVariantList &) {
        return QVariant(ExportDataset::ShowExportRecommendations());
    });
    RestoreForms::Register();
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowExportBudget"), [](const QVariantList &) {
        return QVariant(ExportDataset::ShowExportBudget());
    });
}

} // namespace BackupForms
