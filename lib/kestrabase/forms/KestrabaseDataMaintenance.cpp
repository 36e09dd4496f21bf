/*
 * One dialog class carries out the maintenance tasks of the chemical database: importing a
 * provider's data, editing tables and master lists, and making the update files. The functions at
 * the end build the dialog, call one of its Prepare methods and run it modally; that method sets
 * Mode, which the button handlers, the status line and the SQL then go by. The list pages share a
 * single query and data source, so work that rewrites a table first closes that query and ends in
 * ResetSQL(), which opens it again. Long work runs inside the button handlers, with progress
 * callbacks that repaint the bars and labels directly.
 */
#include "lib/kestrabase/forms/KestrabaseDataMaintenance.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseLists.h"
#include "lib/kestrabase/KestrabasePackage.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "platform/dbcontrols/DBGrid.h"
#include "lib/kestrabase/forms/KestrabaseGlobal.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace KestrabaseGlobal;
using namespace KestrabaseImport;

namespace {

// The dialog on show, kept in a static QPointer that turns null by itself when the dialog is
// destroyed. It is returned by reference so that the launching functions can assign to it; it does
// not own the dialog.
QPointer<TDataMaint> &Open()
{
    static QPointer<TDataMaint> open;
    return open;
}

// "C:/Data" becomes "C:/Data/" and "C:/Data/" stays as it is. An empty folder stays empty instead
// of turning into "/", so the isEmpty() tests elsewhere still mean that no folder is known.
QString WithDelimiter(const QString &Folder)
{
    return Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

// A setting whose reading raises counts as its default, so a failing configuration does not keep
// the dialog from opening.
QString ConfigText(int Location, const QString &Domain, const QString &Default)
{
    try {
        return ConfigFiler::GetConfigString(Location, Domain, Default);
    } catch (const std::exception &) {
        return Default;
    }
}

// The yes/no counterpart of ConfigText(), with the same fallback to the default.
bool ConfigBool(int Location, const QString &Domain, bool Default)
{
    try {
        return ConfigFiler::GetConfigBoolean(Location, Domain, Default);
    } catch (const std::exception &) {
        return Default;
    }
}

} // namespace

// Builds the pages for every mode, whichever one will be used; the Prepare methods later pick a
// page and hide what does not apply. The page indexes are relied on throughout: 0 import, 1 table
// maintenance, 2 master lists, 3 update file.
TDataMaint::TDataMaint(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DataMaint"));
    setWindowTitle(QStringLiteral("Data Maintenance"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    auto *outer = new QHBoxLayout(this);
    pnlBack = new QWidget(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    auto *back = new QVBoxLayout(pnlBack);
    back->setContentsMargins(0, 0, 0, 0);
    pnlTitle = new QLabel(QStringLiteral("KRN Master Chemicals"), pnlBack);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFrameShape(QFrame::StyledPanel);
    pnlTitle->setMargin(6);
    QFont title = pnlTitle->font();
    title.setBold(true);
    title.setPointSize(11);
    pnlTitle->setFont(title);
    back->addWidget(pnlTitle);

    nb = new QStackedWidget(pnlBack);
    nb->setObjectName(QStringLiteral("nb"));
    auto *importPage = new QWidget(nb);
    importPage->setObjectName(QStringLiteral("ImportDB"));
    auto *importBox = new QVBoxLayout(importPage);
    auto *strip = new QHBoxLayout;
    lblSelectFolder = new QLabel(importPage);
    lblSelectFolder->setObjectName(QStringLiteral("lblSelectFolder"));
    rbImportDBase = new QRadioButton(QStringLiteral("DBase"), importPage);
    rbImportDBase->setObjectName(QStringLiteral("rbImportDBase"));
    // Checked before the toggled signals are connected further down, so no handler runs while the
    // dialog is still half built.
    rbImportDBase->setChecked(true);
    rbImportAccess = new QRadioButton(QStringLiteral("MS Access"), importPage);
    rbImportAccess->setObjectName(QStringLiteral("rbImportAccess"));
    rbImportDBase->setVisible(false);
    rbImportAccess->setVisible(false);
    strip->addWidget(lblSelectFolder);
    strip->addSpacing(5);
    strip->addWidget(rbImportDBase);
    strip->addSpacing(3);
    strip->addWidget(rbImportAccess);
    strip->addStretch(1);
    importBox->addLayout(strip);
    auto *folderRow = new QHBoxLayout;
    stDirectory = new QLabel(importPage);
    stDirectory->setObjectName(QStringLiteral("stDirectory"));
    stDirectory->setFrameShape(QFrame::Panel);
    stDirectory->setFrameShadow(QFrame::Sunken);
    stDirectory->setMinimumWidth(340);
    btnSelFolder = new QPushButton(QStringLiteral("..."), importPage);
    btnSelFolder->setObjectName(QStringLiteral("btnSelFolder"));
    btnSelFolder->setAutoDefault(false);
    folderRow->addWidget(stDirectory, 1);
    folderRow->addWidget(btnSelFolder);
    importBox->addLayout(folderRow);
    nbImportDB = new QStackedWidget(importPage);
    nbImportDB->setObjectName(QStringLiteral("nbImportDB"));
    auto *meradoPage = new QWidget(nbImportDB);
    auto *meradoBox = new QVBoxLayout(meradoPage);
    meradoBox->addWidget(new QLabel(QStringLiteral("Company Code Name :"), meradoPage));
    edCompanyName = new QLineEdit(meradoPage);
    edCompanyName->setObjectName(QStringLiteral("edCompanyName"));
    edCompanyName->setMaxLength(50);
    meradoBox->addWidget(edCompanyName);
    meradoBox->addWidget(new QLabel(QStringLiteral("Message :"), meradoPage));
    Notes = new QPlainTextEdit(meradoPage);
    Notes->setObjectName(QStringLiteral("Notes"));
    meradoBox->addWidget(Notes, 1);
    nbImportDB->addWidget(meradoPage);
    importBox->addWidget(nbImportDB, 1);
    nb->addWidget(importPage);
    // The order of these names fixes page indexes 1, 2 and 3. The two Build methods below fetch
    // their pages by index and so have to come after this loop.
    for (const char *name : {"TableMaint", "KRNMasterLists", "KRNCreateUpdateFile"}) {
        auto *page = new QWidget(nb);
        page->setObjectName(QLatin1String(name));
        nb->addWidget(page);
    }
    BuildUpdatePage(nb->widget(3));
    BuildListPages();
    back->addWidget(nb, 1);

    auto *status = new QWidget(pnlBack);
    status->setObjectName(QStringLiteral("pnlStatus"));
    auto *statusRow = new QHBoxLayout(status);
    lblProgTable = new QLabel(QStringLiteral("Table Progress :"), status);
    lblProgTable->setObjectName(QStringLiteral("lblProgTable"));
    pgTable = new QProgressBar(status);
    pgTable->setObjectName(QStringLiteral("pgTable"));
    lblProg = new QLabel(QStringLiteral("Overall Progress :"), status);
    lblProg->setObjectName(QStringLiteral("lblProg"));
    pg = new QProgressBar(status);
    pg->setObjectName(QStringLiteral("pg"));
    for (QProgressBar *bar : {pgTable, pg}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    statusRow->addWidget(lblProgTable);
    statusRow->addWidget(pgTable, 1);
    statusRow->addWidget(lblProg);
    statusRow->addWidget(pg, 1);
    back->addWidget(status);
    outer->addWidget(pnlBack, 1);

    auto *buttons = new QVBoxLayout;
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // The filter sees the mouse press on OK before the button does, which is how the Shift state
    // is known by the time the click is handled.
    btnOk->installEventFilter(this);
    // The colour scheme, applied again through the back panel on every resize.
    FStyler = new TovGlobalForm(this);
    FStyler->Loaded();

    // accept() comes after the guarded work in every mode, so the dialog also closes when an
    // import has returned false. accept() ends in done(), where the import settings are stored.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] { btnOkClick(); });
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelFolder, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnSelFolderClick(); }); });
    // A change of choice toggles both buttons, one off and one on. Acting on the one switched on
    // gives a single call per change.
    for (QRadioButton *rb : {rbImportDBase, rbImportAccess})
        connect(rb, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                AppHooks::Guarded([this] { rbImportDBaseClick(); });
        });
}

// The grids are child widgets, deleted by the QWidget base after this class's own members are
// gone. They are therefore detached here, while the query and its data source still exist.
TDataMaint::~TDataMaint()
{
    for (TDBGrid *g : {grdTM, grdKRNMasterLists})
        if (g)
            g->SetDataSource(nullptr);
    if (qry)
        qry->Close();
}

bool TDataMaint::eventFilter(QObject *Watched, QEvent *Event)
{
    // Shift held as the mouse goes down on OK shows the table pairs while importing.
    if (Watched == btnOk && Event->type() == QEvent::MouseButtonPress)
        ShowTableNames = (static_cast<QMouseEvent *>(Event)->modifiers() & Qt::ShiftModifier) != 0;
    // The press is passed on, so the button still works as usual. A click made from the keyboard
    // sends no mouse press and leaves ShowTableNames at its last value.
    return QDialog::eventFilter(Watched, Event);
}

// FStyler is made near the end of the constructor, hence the test for it. Once the application
// object is closing down, the scheme is no longer applied.
void TDataMaint::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    if (FStyler && !QCoreApplication::closingDown())
        FStyler->UpdateViaControl(pnlBack);
}

// With ProviderName "Merado" and FileExtension ".dbf" the label reads "Select folder containing
// Merado (.dbf) data files :". Both fields have to be set before the call.
void TDataMaint::FolderLabel()
{
    lblSelectFolder->setText(
        QStringLiteral("Select folder containing %1 (%2) data files").arg(ProviderName, FileExtension) +
        QStringLiteral(" :"));
}

// Sets up the dialog for an import of the given type: reads the stored settings, finds the source
// folder, and lets SetStatus() decide whether OK can be pressed. It expects a freshly built
// dialog, with the DBase button checked.
void TDataMaint::PrepareImport(TImportDatabaseType Type)
{
    Mode = dmImport;
    ImportType = Type;
    // A starting value; each of the import types handled in the switch below puts its own folder
    // here.
    SourceFolder = QStringLiteral("/");
    setWindowTitle(QStringLiteral("Data Import"));
    nb->setCurrentIndex(0);
    nbImportDB->setCurrentIndex(0);
    edCompanyName->setText(
        ConfigText(2, QStringLiteral("CompanyName"), QStringLiteral("<Enter your Company Name here>")).trimmed());
    btnOk->setText(QStringLiteral("&Import"));
    UpdtVersPathLocal = ConfigText(2, QStringLiteral("UpdtVersPathLocal"), QString());
    CopyMDBToSvrPath = ConfigText(2, QStringLiteral("CopyMDBToSvrPath"), QString());
    ConfigBool(2, QStringLiteral("UpdtVersion"), true);
    ConfigBool(2, QStringLiteral("CopyMDBToSvr"), true);
    FileExtension = QStringLiteral(".dbf");
    rbImportDBase->setVisible(false);
    rbImportAccess->setVisible(false);
    switch (Type) {
    case idtMeradoDBase:
    case idtMeradoAccess:
        ProviderName = QStringLiteral("Merado");
        // The folder has to be known before the radio buttons are touched, because
        // rbImportDBaseClick() searches it for files.
        SourceFolder = WithDelimiter(ConfigText(1, QStringLiteral("ImportMeradoPath"), QString()));
        // The buttons are shown before one is chosen, since rbImportDBaseClick() returns early
        // while both are hidden.
        rbImportDBase->setVisible(true);
        rbImportAccess->setVisible(true);
        // Checking a button that was not checked runs the handler through the toggled signal. In a
        // new dialog the DBase button is checked already, so checking it again would emit nothing;
        // the handler is then called directly.
        if (Type == idtMeradoAccess)
            rbImportAccess->setChecked(true);
        else if (rbImportDBase->isChecked())
            rbImportDBaseClick();
        else
            rbImportDBase->setChecked(true);
        break;
    case idtInfoPestFoxPro: {
        // No company page: the dialog shrinks to the title, the folder strip and the bars.
        nbImportDB->setVisible(false);
        // The layout is redone at once so that the minimum height read next leaves out the page
        // just hidden. Without this the fixed height could still include it.
        nb->widget(0)->layout()->activate();
        nb->setFixedHeight(nb->widget(0)->layout()->minimumSize().height() + 8);
        adjustSize();
        ProviderName = QStringLiteral("InfoPest");
        SourceFolder = ConfigText(1, QStringLiteral("ImportInfoPestPath"), QString());
        // With no stored path the first CD drive is tried. The folder name is joined on without a
        // separator, so a drive text of "D:/" gives "D:/Database", and "D:/Database/" after
        // WithDelimiter(). With no drive the folder stays empty and SetStatus() disables OK.
        if (SourceFolder.isEmpty()) {
            const QString cd = GetFirstCDDriveLetter();
            SourceFolder = cd.isEmpty() ? QString() : cd + QStringLiteral("Database");
        }
        SourceFolder = WithDelimiter(SourceFolder);
        break;
    }
    }
    // The common end for the providers: title and label need ProviderName and FileExtension, and
    // SetStatus() needs the final SourceFolder, so these calls stay behind the switch.
    pnlTitle->setText(QStringLiteral("%1 Data Import").arg(ProviderName));
    FolderLabel();
    CheckDirForFiles(false);
    SetDirectoryDisplay(stDirectory, SourceFolder);
    SetStatus();
}

// Serves both radio buttons: works out the import type and file extension from the one checked,
// then refreshes the label, the folder display and the OK button for the new type.
void TDataMaint::rbImportDBaseClick()
{
    FileExtension = QStringLiteral(".dbf");
    // Both buttons hidden means that the provider offers no choice of format, so ImportType is
    // left alone. isHidden() is used because it tells whether the button itself was hidden;
    // isVisible() would also be false while the dialog has not been shown yet, as during
    // PrepareImport().
    if (rbImportDBase->isHidden() && rbImportAccess->isHidden())
        return;
    if (rbImportAccess->isChecked()) {
        ImportType = idtMeradoAccess;
        FileExtension = QStringLiteral(".mdb");
    } else {
        ImportType = idtMeradoDBase;
    }
    FolderLabel();
    CheckDirForFiles(false);
    SetDirectoryDisplay(stDirectory, SourceFolder);
    SetStatus();
}

// OK is disabled just in import mode, when no folder is known or the folder holds no matching
// files. An empty folder is settled before the search is made.
void TDataMaint::SetStatus()
{
    btnOk->setEnabled(Mode != dmImport || (!SourceFolder.isEmpty() && CheckDirForFiles(false)));
}

// Called with false before an import and with true after it. Both times the bars go back to 0 and
// the label to its standing text, which the import's callbacks overwrite. repaint() draws at once,
// without waiting for the event loop.
void TDataMaint::ResetFormControls(bool Enabled)
{
    btnOk->setEnabled(Enabled);
    btnCancel->setEnabled(Enabled);
    nb->setEnabled(Enabled);
    lblProg->setText(QStringLiteral("Overall Progress") + QStringLiteral(" :"));
    pgTable->setValue(0);
    pg->setValue(0);
    repaint();
}

// Folder is both input and result: the dialog opens there if the folder exists, and on cancel it
// keeps its value. A chosen folder comes back with a trailing "/", as the rest of the class
// expects.
bool TDataMaint::GetFolderName(QString &Folder)
{
    QFileDialog dialog(this, QStringLiteral("Select Folder"), QFileInfo(Folder).isDir() ? Folder : QString());
    dialog.setObjectName(QStringLiteral("dlgBrowseForFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Folder = WithDelimiter(dialog.selectedFiles().constFirst());
    return true;
}

// A newly chosen folder is kept even when it holds no matching files; the user gets the message,
// and SetStatus() then disables OK until another folder is picked.
void TDataMaint::btnSelFolderClick()
{
    QString folder = SourceFolder;
    if (GetFolderName(folder)) {
        SourceFolder = folder;
        CheckDirForFiles(true);
    }
    // Fewer than three characters do not count as a folder: "/" is cleared, "C:/" stays. An empty
    // SourceFolder in turn disables OK.
    if (SourceFolder.size() < 3)
        SourceFolder.clear();
    SetDirectoryDisplay(stDirectory, SourceFolder);
    SetStatus();
}

// A label gets a shortened path, a line edit the full one, and other widgets are left alone. The
// member holding the folder is not touched, so the shortened text must not be read back as a path.
// For a contents width of 336 and a blank 3 pixels wide, 336 - 3 - 4 = 329 pixels remain for the
// path; the floor of 20 covers a label that is very narrow or not yet laid out.
void TDataMaint::SetDirectoryDisplay(QWidget *Control, const QString &Folder)
{
    // Shortened to what the panel holds inside its frame, after the leading space, with a few pixels to spare for
    // the glyphs' overhang.
    if (auto *label = qobject_cast<QLabel *>(Control))
        label->setText(QLatin1Char(' ') +
                       MinimizeFileName(Folder, label->fontMetrics(),
                                        qMax(20, label->contentsRect().width() -
                                                     label->fontMetrics().horizontalAdvance(QLatin1Char(' ')) - 4)));
    else if (auto *edit = qobject_cast<QLineEdit *>(Control))
        edit->setText(Folder);
}

// Tells whether SourceFolder holds files for the current import type. ShowMessage is true just
// after the user has picked a folder; the silent form serves the refreshing of the controls.
bool TDataMaint::CheckDirForFiles(bool ShowMessage)
{
    if (ImportType != idtMeradoDBase && ImportType != idtMeradoAccess && ImportType != idtInfoPestFoxPro)
        return false;
    // The namespace has to be written out: inside the class the bare name means this method, not
    // the import unit's function.
    const bool found = KestrabaseImport::CheckDirForFiles(ImportType, SourceFolder);
    if (!found && ShowMessage)
        ShowMessageRequest(windowTitle(), QStringLiteral("Please Note"),
                           QStringLiteral("No matching files were found in folder...\n\n\"") + SourceFolder +
                               QStringLiteral("\"\n\nPlease specify another folder."),
                           pminfo, pmCenter);
    return found;
}

// Forwards to the import unit; as above, the qualified name is what keeps this from calling
// itself.
QString TDataMaint::GetFirstCDDriveLetter()
{
    return KestrabaseImport::GetFirstCDDriveLetter();
}

// The frame around both providers' imports: locks the controls, hands the import its progress
// callbacks, and unlocks the controls however the import ends. With OK, Cancel and the pages
// disabled, a second import cannot be started from the dialog meanwhile.
bool TDataMaint::RunProviderImport(const std::function<bool(const TImportFeedback &)> &Import)
{
    ResetFormControls(false);
    TImportFeedback feedback;
    // The callbacks repaint their own widget directly, because the import runs inside the button
    // handler and the event loop does not get to paint until that returns. They capture this, so
    // they are good for the length of the call.
    feedback.TableProgress = [this](int P) {
        pgTable->setValue(P);
        pgTable->repaint();
    };
    feedback.OverallProgress = [this](int P) {
        pg->setValue(P);
        pg->repaint();
    };
    feedback.ProgressLabel = [this](const QString &Text) {
        lblProg->setText(Text);
        lblProg->repaint();
    };
    feedback.TableLabel = [this](const QString &Text) {
        lblProgTable->setText(Text);
        lblProgTable->repaint();
    };
    bool ok = false;
    try {
        ok = Import(feedback);
    } catch (...) {
        // Everything thrown is caught, not just std::exception, so that the controls are usable
        // again before the exception goes on to the caller. The table label is restored separately
        // because ResetFormControls() rewrites the overall label alone.
        ResetFormControls(true);
        lblProgTable->setText(QStringLiteral("Table Progress :"));
        throw;
    }
    ResetFormControls(true);
    lblProgTable->setText(QStringLiteral("Table Progress :"));
    return ok;
}

// Gathers the dialog's state into the request for a Merado import. ImportType goes along because
// this provider comes in two formats, and ShowTableNames carries the Shift state taken at the
// mouse press.
bool TDataMaint::DoImportData_Merado()
{
    TMeradoImport run;
    run.Type = ImportType;
    run.SourceFolder = SourceFolder;
    run.ShowTableNames = ShowTableNames;
    run.Title = pnlTitle->text();
    // The request is captured by reference, which holds because RunProviderImport() calls the
    // import before it returns.
    return RunProviderImport([&run](const TImportFeedback &F) { return KestrabaseImport::DoImportData_Merado(run, F); });
}

// The InfoPest counterpart, with one format and so no type to pass. Tracing depends on whether
// cdCreateImportLogFile is among the operating modes.
bool TDataMaint::DoImportData_InfoPest()
{
    TInfoPestImport run;
    run.SourceFolder = SourceFolder;
    run.Title = pnlTitle->text();
    run.Trace = gKestrabaseOperatingModes.count(cdCreateImportLogFile) > 0;
    return RunProviderImport([&run](const TImportFeedback &F) { return KestrabaseImport::DoImportData_InfoPest(run, F); });
}

// What OK does depends on Mode: make the update files, post the row being edited on a list page,
// or run the import. The completion message follows an import that returned true.
void TDataMaint::btnOkClick()
{
    if (Mode == dmCreateUpdateFile) {
        CreateKRNUpdateFilesAndCopy(cdccMerado);
        return;
    }
    if (Mode != dmImport) {
        // Posting here keeps the changes of the row in progress, since accept() closes the dialog
        // right after.
        if (qry)
            PostIfEditing(qry.get());
        return;
    }
    bool ok = false;
    if (ImportType == idtMeradoDBase || ImportType == idtMeradoAccess)
        ok = DoImportData_Merado();
    else if (ImportType == idtInfoPestFoxPro)
        ok = DoImportData_InfoPest();
    if (ok)
        ShowMessageRequest(QString(), QStringLiteral("Please Note"),
                           pnlTitle->text() + QStringLiteral("\n\nProcess Complete"), pminfo, pmCenter);
}

// A small bar with Delete, Post and Cancel for a list page. The buttons act on the shared query,
// not on a particular grid, so the same code serves both pages. Button names join the bar's name
// and the action: "dbnTM" gives "dbnTMDelete".
QWidget *TDataMaint::Navigator(QWidget *Parent, const QString &Name)
{
    auto *bar = new QWidget(Parent);
    bar->setObjectName(Name);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const std::pair<const char *, const char *> buttons[] = {{"Delete", "-"}, {"Post", "\u2713"}, {"Cancel", "\u2717"}};
    for (const auto &[name, text] : buttons) {
        auto *b = new QPushButton(QString::fromUtf8(text), bar);
        b->setObjectName(Name + QLatin1String(name));
        b->setToolTip(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFixedWidth(26);
        row->addWidget(b);
        // Copied into a plain variable because a lambda cannot capture a structured binding before
        // C++20. The copy also outlives the loop, which the click handler needs.
        const QString which = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, which] {
            AppHooks::Guarded([this, which] {
                // The query is looked at when the button is clicked, not when the bar is built. On
                // a closed dataset the buttons do nothing, Delete also does nothing on an empty
                // one, and Cancel acts just while a row is being edited or inserted.
                if (!qry || !qry->Active())
                    return;
                if (which == QLatin1String("Delete")) {
                    if (qry->IsEmpty())
                        return;
                    if (ShowMessageRequest(windowTitle(), QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                                           pmConfirm, pmCenter, TAppButtons::YesNo) != kAppResultYes)
                        return;
                    qry->Delete();
                } else if (which == QLatin1String("Post")) {
                    PostIfEditing(qry.get());
                } else if (qry->State() == dsEdit || qry->State() == dsInsert) {
                    qry->Cancel();
                }
            });
        });
    }
    return bar;
}

// Makes the shared query with its data source and builds pages 1 and 2 around them. No dataset is
// opened here and the grids are not yet connected; PrepareList() does that for the page in use.
void TDataMaint::BuildListPages()
{
    qry = std::make_unique<TovQuery>();
    // A first database name; PrepareList() replaces it with that of the opened connection before a
    // list is shown.
    qry->SetDatabaseName(TKestrabaseDataModule::AliasName());
    dsQry = std::make_unique<TDataSource>(qry.get());
    // One handler for the events after which the number of rows may differ, so the status line
    // follows the user's editing. Closing is not among them, which is why cbTMTablesChange()
    // refreshes the count itself.
    const auto count = [this](TDataSet *) { qryAfterPost(); };
    qry->AfterOpen = count;
    qry->AfterPost = count;
    qry->AfterCancel = count;
    qry->AfterDelete = count;
    const auto grid = [this](QWidget *Parent, const QString &Name) {
        auto *g = new TDBGrid(Parent);
        g->setObjectName(Name);
        g->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgAlwaysShowSelection);
        g->setWordWrap(true);
        return g;
    };
    // Any table.
    QWidget *tables = nb->widget(1);
    auto *tablesBox = new QVBoxLayout(tables);
    auto *tablesStrip = new QHBoxLayout;
    tablesStrip->addWidget(new QLabel(QStringLiteral("Table :"), tables));
    cbTMTables = new QComboBox(tables);
    cbTMTables->setObjectName(QStringLiteral("cbTMTables"));
    cbTMTables->setMinimumWidth(220);
    btnEmptyTable = new QPushButton(QStringLiteral("Empty Table"), tables);
    btnEmptyTable->setObjectName(QStringLiteral("btnEmptyTable"));
    btnEmptyTable->setAutoDefault(false);
    dbnTM = Navigator(tables, QStringLiteral("dbnTM"));
    tablesStrip->addWidget(cbTMTables);
    tablesStrip->addWidget(btnEmptyTable);
    tablesStrip->addStretch(1);
    tablesStrip->addWidget(dbnTM);
    tablesBox->addLayout(tablesStrip);
    grdTM = grid(tables, QStringLiteral("grdTM"));
    tablesBox->addWidget(grdTM, 1);
    // The master lists.
    QWidget *lists = nb->widget(2);
    auto *listsBox = new QVBoxLayout(lists);
    auto *listsStrip = new QHBoxLayout;
    btnImportMasterListFile = new QPushButton(QStringLiteral("&Import Master List"), lists);
    btnImportMasterListFile->setObjectName(QStringLiteral("btnImportMasterListFile"));
    btnRebuild = new QPushButton(QStringLiteral("&Rebuild Master List"), lists);
    btnRebuild->setObjectName(QStringLiteral("btnRebuild"));
    btnExportMasterDataFile = new QPushButton(QStringLiteral("Create Master List File"), lists);
    btnExportMasterDataFile->setObjectName(QStringLiteral("btnExportMasterDataFile"));
    // Hidden until PrepareList() shows it for the two actives lists, the modes
    // KRN_ExportMasterDataFile() accepts.
    btnExportMasterDataFile->setVisible(false);
    btnEmptyMasterList = new QPushButton(QStringLiteral("Empty Table"), lists);
    btnEmptyMasterList->setObjectName(QStringLiteral("btnEmptyMasterList"));
    for (QPushButton *b : {btnImportMasterListFile, btnRebuild, btnExportMasterDataFile, btnEmptyMasterList}) {
        b->setAutoDefault(false);
        listsStrip->addWidget(b);
    }
    listsStrip->addStretch(1);
    dbnMasterLists = Navigator(lists, QStringLiteral("dbnMasterLists"));
    listsStrip->addWidget(dbnMasterLists);
    listsBox->addLayout(listsStrip);
    grdKRNMasterLists = grid(lists, QStringLiteral("grdKRNMasterLists"));
    listsBox->addWidget(grdKRNMasterLists, 1);
    auto *units = new QHBoxLayout;
    cbNumeratorUnits = new QComboBox(lists);
    cbNumeratorUnits->setObjectName(QStringLiteral("cbNumeratorUnits"));
    cbDenominatorUnits = new QComboBox(lists);
    cbDenominatorUnits->setObjectName(QStringLiteral("cbDenominatorUnits"));
    // The unit boxes belong to the unresolved actives alone and stay hidden until PrepareList()
    // fills them for that mode.
    for (QComboBox *c : {cbNumeratorUnits, cbDenominatorUnits}) {
        c->setVisible(false);
        units->addWidget(c);
    }
    units->addStretch(1);
    listsBox->addLayout(units);

    // activated is emitted for a choice by the user, not for changes made in code, so filling the
    // box in PrepareList() opens no table.
    connect(cbTMTables, &QComboBox::activated, this, [this] { AppHooks::Guarded([this] { cbTMTablesChange(); }); });
    connect(btnEmptyTable, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnEmptyTableClick(); }); });
    connect(btnEmptyMasterList, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnEmptyMasterListClick(); }); });
    connect(btnRebuild, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnRebuildClick(); }); });
    connect(btnExportMasterDataFile, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnExportMasterDataFileClick(); }); });
    connect(btnImportMasterListFile, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnImportMasterListFileClick(); }); });
    // Which box edits which field. ShowUnitsOfRow() holds the same pairs for the other direction,
    // from row to boxes, so a change here is needed there too.
    const std::pair<QComboBox *, const char *> unitFields[] = {{cbNumeratorUnits, "NumeratorUnitID"},
                                                              {cbDenominatorUnits, "DenominatorUnitID"}};
    // Because activated reports user choices alone, ShowUnitsOfRow() can set the boxes without
    // writing back into the row. A choice puts the dataset into edit state first if needed and
    // sets the field; the row is not posted here.
    for (const auto &[combo, field] : unitFields)
        connect(combo, &QComboBox::activated, this, [this, combo = combo, name = QLatin1String(field)] {
            AppHooks::Guarded([this, combo, name] {
                if (!qry || !qry->Active() || qry->IsEmpty())
                    return;
                if (qry->State() != dsEdit && qry->State() != dsInsert)
                    qry->Edit();
                qry->FieldByName(name)->SetValue(combo->currentData());
            });
        });
}

// The grid of the current mode. Mode has to be set before the call, as it decides which of the two
// grids gets the data source.
TDBGrid *TDataMaint::Grid() const
{
    return Mode == dmTableMaintenance ? grdTM : grdKRNMasterLists;
}

// The table behind the current actives list, or an empty text in the other modes. Callers use the
// empty text as "no fixed table"; ResetSQL() can still open the product list without a name,
// because it picks that statement by Mode.
QString TDataMaint::ListTable() const
{
    switch (Mode) {
    case dmMasterActives:
        return QStringLiteral("Actives");
    case dmUnresolvedActives:
        return QStringLiteral("KRNUnresolvedActives");
    default:
        return QString();
    }
}

// Turns the dialog into one of the list windows: resizable, with the status line as a record
// count, and with the buttons, page and grid that fit the mode. Mode is set first because Grid(),
// ListTable() and ResetSQL() read it.
void TDataMaint::PrepareList(TDataMaintMode ListMode)
{
    Mode = ListMode;
    // The grid works on the data module's connection.
    const QString database = dbKestrabase::KestrabaseDatabase().DatabaseName();
    qry->SetDatabaseName(database);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // The label and bar of the overall progress are given new roles: the label shows the record
    // count and the bar is hidden. The table bar stays for the actives list, whose rebuild reports
    // a percentage.
    lblProg->setText(QStringLiteral("Record Count") + QStringLiteral(" : 0"));
    pg->setVisible(false);
    const bool tableBar = Mode == dmMasterActives;
    lblProgTable->setVisible(tableBar);
    pgTable->setVisible(tableBar);
    if (tableBar)
        lblProgTable->setText(QStringLiteral("Progress :"));
    QString caption;
    switch (Mode) {
    case dmTableMaintenance: {
        caption = QStringLiteral("Table Maintenance");
        nb->setCurrentIndex(1);
        TStringList names;
        dbKestrabase::FillObjectWithTableNames(names);
        cbTMTables->clear();
        for (int i = 0; i < names.Count(); ++i)
            cbTMTables->addItem(names[i]);
        // Adding the first item to an empty box selects it. The selection is taken off again so
        // that the box does not name a table that is not open.
        cbTMTables->setCurrentIndex(-1);
        break;
    }
    case dmMasterProducts:
        caption = QStringLiteral("KRN Master Product List");
        btnImportMasterListFile->setVisible(false);
        break;
    case dmMasterActives:
        caption = QStringLiteral("KRN Create Master Actives List");
        btnExportMasterDataFile->setVisible(true);
        break;
    case dmUnresolvedActives: {
        caption = QStringLiteral("KRN Master UnResolved Actives List");
        btnRebuild->setVisible(false);
        btnExportMasterDataFile->setVisible(true);
        // The units serve two places: the grid's pick lists and the boxes below it. Both show the
        // name and hold the ID, so a row with UnitID 7 and Unit "g/L" appears as "g/L" and stores
        // 7.
        TovQuery units;
        units.SetDatabaseName(database);
        units.SetSQL(QStringLiteral("SELECT UnitID, Unit FROM Kestrabase_Units ORDER BY Unit"));
        units.Open();
        QList<TDBGrid::TPickItem> items;
        for (QComboBox *c : {cbNumeratorUnits, cbDenominatorUnits})
            c->clear();
        for (units.First(); !units.Eof(); units.Next()) {
            items.append({units.Field(1)->AsString(), units.Field(0)->Value()});
            for (QComboBox *c : {cbNumeratorUnits, cbDenominatorUnits})
                c->addItem(units.Field(1)->AsString(), units.Field(0)->Value());
        }
        grdKRNMasterLists->SetPickList(QStringLiteral("NumeratorUnitID"), items);
        grdKRNMasterLists->SetPickList(QStringLiteral("DenominatorUnitID"), items);
        for (QComboBox *c : {cbNumeratorUnits, cbDenominatorUnits})
            c->setVisible(true);
        break;
    }
    default:
        break;
    }
    setWindowTitle(caption);
    pnlTitle->setText(caption);
    if (Mode != dmTableMaintenance)
        nb->setCurrentIndex(2);
    // Connected once Mode and the page are settled; the other grid stays without a data source.
    Grid()->SetDataSource(dsQry.get());
    // Moving to another row brings the unit boxes to that row's values.
    if (Mode == dmUnresolvedActives)
        connect(grdKRNMasterLists->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { ShowUnitsOfRow(); });
    btnOk->setText(QStringLiteral("&OK"));
    btnOk->setEnabled(true);
    // Table maintenance opens nothing yet: its dataset waits for the user to choose a table, and
    // the count stays at 0 until then.
    if (Mode != dmTableMaintenance)
        ResetSQL(ListTable());
}

// Copies the current row's units into the two boxes. It returns at once in other modes, since
// ResetSQL() calls it for each list it opens.
void TDataMaint::ShowUnitsOfRow()
{
    if (Mode != dmUnresolvedActives)
        return;
    if (!qry || !qry->Active() || qry->IsEmpty()) {
        cbNumeratorUnits->setCurrentIndex(-1);
        cbDenominatorUnits->setCurrentIndex(-1);
        return;
    }
    const std::pair<QComboBox *, const char *> unitFields[] = {{cbNumeratorUnits, "NumeratorUnitID"},
                                                              {cbDenominatorUnits, "DenominatorUnitID"}};
    // findData() gives -1 for a value that is not among the units, and index -1 leaves the box
    // blank instead of showing the previous row's unit.
    for (const auto &[combo, field] : unitFields)
        combo->setCurrentIndex(combo->findData(qry->FieldByName(QLatin1String(field))->Value()));
}

// Closes the shared query, gives it the statement of the current mode and opens it again.
// TableName counts in table maintenance alone, where an empty name leaves the dataset closed; in
// the import and update modes nothing is opened.
void TDataMaint::ResetSQL(const QString &TableName)
{
    CloseTb(qry.get());
    switch (Mode) {
    case dmTableMaintenance:
        if (TableName.isEmpty())
            return;
        // The brackets let a table name with blanks or a reserved word pass as one identifier.
        qry->SetSQL(QStringLiteral("SELECT * FROM [") + TableName + QStringLiteral("]"));
        break;
    case dmMasterProducts:
        qry->SetSQL(QStringLiteral("SELECT * FROM KRNMasterProducts"));
        break;
    case dmMasterActives:
        qry->SetSQL(QStringLiteral("SELECT * FROM Actives ORDER BY ActiveID"));
        break;
    case dmUnresolvedActives:
        qry->SetSQL(QStringLiteral("SELECT * FROM KRNUnresolvedActives ORDER BY Product, Constituent"));
        break;
    default:
        return;
    }
    // A live result is asked for so that the grid, the navigator bar and the unit boxes can edit
    // the rows.
    qry->SetRequestLive(true);
    OpenTb(qry.get());
    ShowUnitsOfRow();
}

// Writes the record count, 0 for a closed query. It keeps off the label in the import and update
// modes, where the label shows progress, and while SuppressRecordCount is set, when running work
// writes its own count there.
void TDataMaint::qryAfterPost()
{
    if (Mode == dmImport || Mode == dmCreateUpdateFile || SuppressRecordCount)
        return;
    lblProg->setText(QStringLiteral("Record Count") + QStringLiteral(" : ") +
                     QString::number(qry && qry->Active() ? qry->RecordCount() : 0));
    repaint();
}

void TDataMaint::cbTMTablesChange()
{
    CloseTb(qry.get());
    // Only a name of the database's own list is opened.
    if (cbTMTables->currentIndex() >= 0 && cbTMTables->findText(cbTMTables->currentText(), Qt::MatchExactly) >= 0)
        ResetSQL(cbTMTables->currentText());
    else
        qryAfterPost();
}

// Empties a table that the grid may be showing. The edit in progress is ended and the query closed
// first, so the dialog holds no open dataset on the table while its rows are removed.
void TDataMaint::EmptyTable(const QString &TableName)
{
    PostIfEditing(qry.get());
    CloseTb(qry.get());
    Grid()->setUpdatesEnabled(false);
    // Switches the grid's painting back on in its destructor, so also when emptying the table or
    // reopening it raises. On the normal path ResetSQL() has run by then, and the grid is next
    // drawn with the reloaded table.
    struct TResume {
        TDataMaint *Form;
        QString Table;
        ~TResume()
        {
            Form->Grid()->setUpdatesEnabled(true);
        }
    } resume{this, TableName};
    KestrabaseLists::EmptyTable(dbKestrabase::KestrabaseDatabase(), TableName);
    ResetSQL(TableName);
}

void TDataMaint::btnEmptyTableClick()
{
    if (cbTMTables->currentIndex() < 0 || cbTMTables->currentText().isEmpty())
        return;
    EmptyTable(cbTMTables->currentText());
    cbTMTablesChange();
}

// For the lists with a fixed table. ListTable() is empty in the master product mode, and the
// method then returns without touching anything.
void TDataMaint::btnEmptyMasterListClick()
{
    const QString table = ListTable();
    if (table.isEmpty())
        return;
    EmptyTable(table);
    ResetSQL(table);
}

// The frame around rebuild, export and import of a master list: ends the current edit, closes the
// query, stops the grid's painting, runs Work, then shows the list afresh. Work must leave the
// query closed or closable, as ResetSQL() closes and reopens it.
void TDataMaint::RunListWork(const std::function<bool()> &Work, bool AlwaysSuccess)
{
    PostIfEditing(qry.get());
    CloseTb(qry.get());
    Grid()->setUpdatesEnabled(false);
    bool ok = false;
    try {
        // Work stands to the left of ||, so it runs whatever AlwaysSuccess says.
        ok = Work() || AlwaysSuccess;
    } catch (...) {
        // The grid is made usable and the list reopened before the exception goes on, so the
        // window does not stay frozen or empty behind the error.
        Grid()->setUpdatesEnabled(true);
        ResetSQL(ListTable());
        throw;
    }
    if (ok)
        ShowMessageRequest(windowTitle(), QStringLiteral("Please Note"), QStringLiteral("Process Complete"), pminfo,
                           pmCenter);
    Grid()->setUpdatesEnabled(true);
    ResetSQL(ListTable());
    if (FStyler)
        FStyler->UpdateViaControl(pnlBack);
}

// The same button serves the product and the actives list; Mode picks the rebuild.
void TDataMaint::btnRebuildClick()
{
    RunListWork([this] { return Mode == dmMasterProducts ? KRN_RebuildMasterProductList() : KRN_RebuildMasterActivesList(); },
                true);
}

// With false for AlwaysSuccess, a cancelled file dialog or a failed export ends without the
// completion message.
void TDataMaint::btnExportMasterDataFileClick()
{
    RunListWork([this] { return KRN_ExportMasterDataFile(); }, false);
}

void TDataMaint::btnImportMasterListFileClick()
{
    RunListWork([this] { return KRN_ImportMasterDataFile(); }, false);
}

// Rebuilds the product list under a wait cursor. On success the cursor is popped again; on failure
// it is reset before the message box appears, and the result is false.
bool TDataMaint::KRN_RebuildMasterProductList()
{
    if (Mode != dmMasterProducts)
        return false;
    PushCursorWait();
    try {
        KestrabaseLists::RebuildMasterProductList(dbKestrabase::KestrabaseDatabase());
    } catch (const std::exception &) {
        ForceDefaultCursor();
        ShowMessageRequest(windowTitle(), QStringLiteral("Error"), AppHooks::ExceptionMessage(std::current_exception()),
                           pmError, pmCenter);
        return false;
    }
    PopCursorWait();
    return true;
}

// Rebuilds the actives list and reports as it goes: a callback with 40 and 120 sets the bar to 40
// and the label to "Record Count : 120".
bool TDataMaint::KRN_RebuildMasterActivesList()
{
    if (Mode != dmMasterActives)
        return false;
    PushCursorWait();
    // The progress callback owns the count label during the rebuild, so qryAfterPost() is kept
    // from writing to it.
    SuppressRecordCount = true;
    pgTable->setValue(0);
    bool ok = true;
    try {
        KestrabaseLists::RebuildMasterActivesList(dbKestrabase::KestrabaseDatabase(), [this](int Percent, int Rows) {
            pgTable->setValue(Percent);
            lblProg->setText(QStringLiteral("Record Count") + QStringLiteral(" : ") + QString::number(Rows));
            repaint();
        });
    } catch (const std::exception &) {
        ForceDefaultCursor();
        ShowMessageRequest(windowTitle(), QStringLiteral("Error"), AppHooks::ExceptionMessage(std::current_exception()),
                           pmError, pmCenter);
        ok = false;
    }
    // Cleared before returning, because RunListWork() reopens the list next and the AfterOpen
    // handler has to show the real count.
    SuppressRecordCount = false;
    if (ok)
        PopCursorWait();
    pgTable->setValue(0);
    return ok;
}

namespace {

// The list file dialog; the chosen file, or empty when cancelled.
QString AskListFile(QWidget *Parent, bool Save, const QString &Default)
{
    // Default supplies two things: its folder is where the dialog starts, and its file name is
    // preselected.
    QFileDialog dialog(Parent, QStringLiteral("Select Master Data File..."), QFileInfo(Default).path());
    dialog.setObjectName(QStringLiteral("dlgMasterDataFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters({QStringLiteral("KRN Master Lists (*.xml)"), QStringLiteral("All Files (*)")});
    // A name typed without an extension gets one: "list" becomes "list.xml".
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name, while opening requires a file that exists.
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.selectFile(QFileInfo(Default).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The proposed file for the current list, in the default server folder. Modes other than
// dmMasterActives get the unresolved name; both callers have ruled out all but the two actives
// modes beforehand.
QString DefaultListFile(TDataMaintMode Mode)
{
    return KestrabaseDataMaintenance::DefaultServerFolder() +
           (Mode == dmMasterActives ? QStringLiteral("KRNMasterActives.xml")
                                    : QStringLiteral("KRNMasterUnResolvedActives.xml"));
}

} // namespace

// Writes the current actives list to a file the user picks. False means a wrong mode, a cancelled
// dialog or an error already shown, and RunListWork() then leaves out its completion message.
bool TDataMaint::KRN_ExportMasterDataFile()
{
    if (Mode != dmMasterActives && Mode != dmUnresolvedActives)
        return false;
    SuppressRecordCount = true;
    pgTable->setValue(0);
    // Undoes the two settings above on each way out: cancelled dialog, error or success. Export
    // has several returns, and a flag left set would stop the record count from being updated.
    struct TAlways {
        TDataMaint *Form;
        ~TAlways()
        {
            Form->SuppressRecordCount = false;
            Form->pgTable->setValue(0);
        }
    } always{this};
    const QString file = AskListFile(this, true, DefaultListFile(Mode));
    if (file.isEmpty())
        return false;
    PushCursorWait();
    try {
        KestrabaseLists::ExportMasterDataFile(dbKestrabase::KestrabaseDatabase(), ListTable(), file,
                                              [this](int P, int I, int N) { DataMaintProgress(P, I, N); });
    } catch (const std::exception &) {
        ForceDefaultCursor();
        ShowMessageRequest(QStringLiteral("Export Master List Data File"), QStringLiteral("Error"),
                           AppHooks::ExceptionMessage(std::current_exception()), pmError, pmCenter);
        return false;
    }
    PopCursorWait();
    return true;
}

// Reads a list file into the table of the current mode. A cancelled dialog or a path that is not a
// file returns false without a message, before the query or the table is touched.
bool TDataMaint::KRN_ImportMasterDataFile()
{
    if (Mode != dmMasterActives && Mode != dmUnresolvedActives)
        return false;
    const QString file = AskListFile(this, false, DefaultListFile(Mode));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    PushCursorWait();
    CloseTb(qry.get());
    try {
        KestrabaseLists::ImportMasterDataFile(dbKestrabase::KestrabaseDatabase(), ListTable(), file,
                                              [this](int P, int I, int N) { DataMaintProgress(P, I, N); });
    } catch (const std::exception &) {
        ForceDefaultCursor();
        pgTable->setValue(0);
        ShowMessageRequest(QStringLiteral("Import Master List Data File"), QStringLiteral("Error"),
                           AppHooks::ExceptionMessage(std::current_exception()), pmError, pmCenter);
        return false;
    }
    PopCursorWait();
    pgTable->setValue(0);
    return true;
}

// Lays out page 3. Widgets that depend on a check box carry a "tag" property, 100 for making the
// files and 200 for the server copy, and EnableTagged() switches each group as a whole. The check
// boxes themselves carry no tag, otherwise unticking one would disable it and it could not be
// ticked again.
void TDataMaint::BuildUpdatePage(QWidget *Page)
{
    auto *box = new QVBoxLayout(Page);
    const auto tagged = [](QWidget *W, int Tag) {
        W->setProperty("tag", Tag);
        return W;
    };
    const auto note = [&](const QString &Text, int Tag) {
        auto *label = new QLabel(Text, Page);
        label->setWordWrap(true);
        box->addWidget(tagged(label, Tag));
    };
    cbxImportDBUptVersion = new QCheckBox(QStringLiteral("Create database and Version update files?"), Page);
    cbxImportDBUptVersion->setObjectName(QStringLiteral("cbxImportDBUptVersion"));
    cbxImportDBUptVersion->setChecked(true);
    box->addWidget(cbxImportDBUptVersion);
    note(QStringLiteral("The version date of this company's data is set to today and written as the date entry of "
                        "\"Version.txt\"."),
         100);
    note(QStringLiteral("The database is exported to XML with only the tables listed in TableImportMap for this "
                        "company code and the shared system tables, then zipped."),
         100);
    note(QStringLiteral("Copy the files to the web folder by hand."), 100);
    box->addWidget(tagged(new QLabel(QStringLiteral("Local working Folder :"), Page), 100));
    auto *localRow = new QHBoxLayout;
    stFolderLocal = new QLabel(Page);
    stFolderLocal->setObjectName(QStringLiteral("stFolderLocal"));
    stFolderLocal->setFrameShape(QFrame::Panel);
    stFolderLocal->setFrameShadow(QFrame::Sunken);
    stFolderLocal->setMinimumWidth(340);
    btnSelFolderLocal = new QPushButton(QStringLiteral("..."), Page);
    btnSelFolderLocal->setObjectName(QStringLiteral("btnSelFolderLocal"));
    btnSelFolderLocal->setAutoDefault(false);
    btnSelFolderLocal->setFixedWidth(28);
    localRow->addWidget(tagged(stFolderLocal, 100), 1);
    localRow->addWidget(tagged(btnSelFolderLocal, 100));
    box->addLayout(localRow);
    box->addSpacing(8);
    cbxCopyMDBToServer = new QCheckBox(QStringLiteral("Copy Kestrabase.mdb to Server? (MSAccess only)"), Page);
    cbxCopyMDBToServer->setObjectName(QStringLiteral("cbxCopyMDBToServer"));
    cbxCopyMDBToServer->setChecked(true);
    box->addWidget(cbxCopyMDBToServer);
    box->addWidget(tagged(new QLabel(QStringLiteral("Server Folder :"), Page), 200));
    auto *serverRow = new QHBoxLayout;
    stServerFolder = new QLabel(Page);
    stServerFolder->setObjectName(QStringLiteral("stServerFolder"));
    stServerFolder->setFrameShape(QFrame::Panel);
    stServerFolder->setFrameShadow(QFrame::Sunken);
    stServerFolder->setMinimumWidth(340);
    btnSelSvrFolder = new QPushButton(QStringLiteral("..."), Page);
    btnSelSvrFolder->setObjectName(QStringLiteral("btnSelSvrFolder"));
    btnSelSvrFolder->setAutoDefault(false);
    btnSelSvrFolder->setFixedWidth(28);
    serverRow->addWidget(tagged(stServerFolder, 200), 1);
    serverRow->addWidget(tagged(btnSelSvrFolder, 200));
    box->addLayout(serverRow);
    lblMSAccessFileInfo = new QLabel(Page);
    lblMSAccessFileInfo->setObjectName(QStringLiteral("lblMSAccessFileInfo"));
    box->addWidget(tagged(lblMSAccessFileInfo, 200));
    box->addStretch(1);
    // clicked is used, not toggled: setChecked() in PrepareCreateUpdateFile() does not emit it, so
    // showing a stored setting does not count as the user changing it.
    connect(cbxImportDBUptVersion, &QCheckBox::clicked, this,
            [this] { AppHooks::Guarded([this] { cbxImportDBUptVersionClick(); }); });
    connect(cbxCopyMDBToServer, &QCheckBox::clicked, this,
            [this] { AppHooks::Guarded([this] { cbxCopyMDBToServerClick(); }); });
    connect(btnSelFolderLocal, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnSelFolderLocalClick(); }); });
    connect(btnSelSvrFolder, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnSelSvrFolderClick(); }); });
}

// Searches the update page at all depths. A widget without the property reads as 0, so 0 cannot
// serve as a group's tag.
void TDataMaint::EnableTagged(int Tag, bool Enabled)
{
    for (QWidget *w : nb->widget(3)->findChildren<QWidget *>())
        if (w->property("tag").toInt() == Tag)
            w->setEnabled(Enabled);
}

// Sets up the update page for the provider cdccMerado, with both folders at their defaults and the
// check boxes as last stored. No dataset is opened here.
void TDataMaint::PrepareCreateUpdateFile()
{
    Mode = dmCreateUpdateFile;
    ProviderName = Kestrabase_GetCompanyCodeNameForCompanyCode(cdccMerado);
    setWindowTitle(QStringLiteral("KRN Create Update File"));
    pnlTitle->setText(QStringLiteral("KRN Create Update File"));
    lblProgTable->setText(QStringLiteral("Progress :"));
    lblProgTable->setVisible(false);
    pgTable->setVisible(false);
    nb->setCurrentIndex(3);
    FolderLocal = KestrabaseDataMaintenance::DefaultLocalFolder();
    ServerFolder = KestrabaseDataMaintenance::DefaultServerFolder();
    SetDirectoryDisplay(stFolderLocal, FolderLocal);
    SetDirectoryDisplay(stServerFolder, ServerFolder);
    cbxImportDBUptVersion->setChecked(ConfigBool(2, QStringLiteral("UpdtVersion"), true));
    // setChecked() does not run the click handler, so the group is brought in line with the box by
    // hand.
    EnableTagged(100, cbxImportDBUptVersion->isChecked());
    cbxCopyMDBToServer->setEnabled(true);
    cbxCopyMDBToServer->setChecked(true);
    // The server group is enabled as built, so a stored "yes" needs nothing more. For a stored
    // "no" the box is cleared and the handler called to disable the group; it writes the same
    // value back.
    if (!ConfigBool(2, QStringLiteral("CopyMDBToSvr"), true)) {
        cbxCopyMDBToServer->setChecked(false);
        cbxCopyMDBToServerClick();
    }
    lblMSAccessFileInfo->setText(QStringLiteral("The file will be copied as \"%1\"")
                                     .arg(KestrabasePackage::ServerFileName(ProviderName)));
    btnOk->setText(QStringLiteral("&OK"));
    btnOk->setEnabled(true);
}

// The choice is stored at the click, not when the dialog closes, since StoreSettings() does its
// work in import mode alone.
void TDataMaint::cbxImportDBUptVersionClick()
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("UpdtVersion"), cbxImportDBUptVersion->isChecked());
    EnableTagged(100, cbxImportDBUptVersion->isChecked());
}

void TDataMaint::cbxCopyMDBToServerClick()
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("CopyMDBToSvr"), cbxCopyMDBToServer->isChecked());
    EnableTagged(200, cbxCopyMDBToServer->isChecked());
}

// GetFolderName() changes FolderLocal just when a folder is accepted, so a cancelled dialog keeps
// the old one. The choice lasts as long as this dialog; the next one starts from the default
// again.
void TDataMaint::btnSelFolderLocalClick()
{
    if (GetFolderName(FolderLocal))
        SetDirectoryDisplay(stFolderLocal, FolderLocal);
}

void TDataMaint::btnSelSvrFolderClick()
{
    if (GetFolderName(ServerFolder))
        SetDirectoryDisplay(stServerFolder, ServerFolder);
}

// QFileInfo gives 0 for a file that does not exist, so 0 alone does not tell an empty file from an
// absent one.
qint64 TDataMaint::GetSizeOfFile(const QString &FileName)
{
    return QFileInfo(FileName).size();
}

// Turns a position into a percentage of the overall bar: 50 of 200 gives 25, and a count of 0
// gives 0 instead of a division by zero. The product is formed in 64 bits, because an index of
// 30,000,000 times 100 would exceed an int. The first argument is ignored.
void TDataMaint::DataMaintProgress(int, int Index, int Count)
{
    pg->setValue(Count > 0 ? int(qint64(Index) * 100 / Count) : 0);
    repaint();
}

// Passes the page's choices to the package unit and shows its progress. A std::exception ends here
// in a message box and is not passed on, so btnOkClick() returns normally after a failure.
void TDataMaint::CreateKRNUpdateFilesAndCopy(TKestrabaseCompanyCode Code)
{
    const QString provider = Kestrabase_GetCompanyCodeNameForCompanyCode(Code);
    if (!provider.isEmpty())
        lblMSAccessFileInfo->setText(
            QStringLiteral("The file will be copied as \"%1\"").arg(KestrabasePackage::ServerFileName(provider)));
    KestrabasePackage::TPackageRequest request;
    request.Provider = Code;
    request.CreateFiles = cbxImportDBUptVersion->isChecked();
    request.CopyToServer = cbxCopyMDBToServer->isChecked();
    request.LocalFolder = FolderLocal;
    request.ServerFolder = ServerFolder;
    KestrabasePackage::TPackageFeedback feedback;
    feedback.Label = [this](const QString &Text) {
        lblProg->setText(Text);
        lblProg->repaint();
    };
    // The percentage is passed as a position out of 100, so DataMaintProgress() yields the same
    // number: 37 * 100 / 100 = 37.
    feedback.Overall = [this](int Percent) { DataMaintProgress(Percent, Percent, 100); };
    PushCursorWait();
    try {
        KestrabasePackage::CreateKRNUpdateFilesAndCopy(request, feedback);
        PopCursorWait();
    } catch (const std::exception &) {
        ForceDefaultCursor();
        ShowMessageRequest(QApplication::applicationName(), QStringLiteral("Error"),
                           QStringLiteral("CreateKRNUpdateFilesAndCopy()\n\n") +
                               AppHooks::ExceptionMessage(std::current_exception()),
                           pmError, pmCenter);
    }
}

// Remembers the import folder, under the provider's own key, together with the paths and the
// company name. It runs for OK, Cancel and the window's close button alike; the other modes store
// nothing here.
void TDataMaint::StoreSettings()
{
    if (Mode != dmImport || FStored)
        return;
    // Set before the writing starts. Closing the window reaches this method through closeEvent()
    // and again through done(), and a failed write must not bring up its message twice.
    FStored = true;
    try {
        ConfigFiler::SetConfigString(1,
                                     ImportType == idtInfoPestFoxPro ? QStringLiteral("ImportInfoPestPath")
                                                                     : QStringLiteral("ImportMeradoPath"),
                                     SourceFolder);
        ConfigFiler::SetConfigString(2, QStringLiteral("UpdtVersPathLocal"), UpdtVersPathLocal);
        ConfigFiler::SetConfigString(2, QStringLiteral("CopyMDBToSvrPath"), CopyMDBToSvrPath);
        ConfigFiler::SetConfigString(2, QStringLiteral("CompanyName"), edCompanyName->text().trimmed());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Please Note"), QStringLiteral("Data Maintenance"), QString::fromLocal8Bit(e.what()));
    }
}

// Closing a visible QDialog leads on to reject() and so to done(); FStored makes the second call
// there harmless.
void TDataMaint::closeEvent(QCloseEvent *Event)
{
    StoreSettings();
    QDialog::closeEvent(Event);
}

// accept() and reject() both end here, which covers the two buttons and the Escape key.
void TDataMaint::done(int Result)
{
    StoreSettings();
    QDialog::done(Result);
}

namespace KestrabaseDataMaintenance {

// The dialog now open, or nullptr when there is none. The pointer belongs to the launching
// function and must not be deleted or kept by the caller.
TDataMaint *gDataMaint()
{
    return Open().data();
}

// With a temporary folder of "/tmp" this gives "/tmp/Kestrabase Update/". It just builds the text;
// the folder is not created here.
QString DefaultLocalFolder()
{
    return WithDelimiter(QDir::tempPath()) + QStringLiteral("Kestrabase Update/");
}

// A "Kestrabase/" folder below the user's documents. Besides the update page, DefaultListFile()
// builds on it, so the trailing "/" has to stay.
QString DefaultServerFolder()
{
    return WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
           QStringLiteral("Kestrabase/");
}

namespace {
// Builds, prepares and runs a list window, returning when it is closed. The unique_ptr frees the
// dialog on return, also when PrepareList() raises because the database cannot be opened, and the
// QPointer behind Open() then becomes null. A Qt child deleted this way takes itself off its
// parent, so it is not deleted twice.
void ShowList(TDataMaintMode Mode)
{
    auto form = std::make_unique<TDataMaint>(QApplication::activeWindow());
    Open() = form.get();
    form->PrepareList(Mode);
    if (Mode == dmTableMaintenance)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    form->exec();
}
} // namespace

void TableMaintenance()
{
    ShowList(dmTableMaintenance);
}

void KRNMasterProductList()
{
    ShowList(dmMasterProducts);
}

void KRNCreateMasterActivesList()
{
    ShowList(dmMasterActives);
}

void KRNMasterUnResolvedActivesList()
{
    ShowList(dmUnresolvedActives);
}

// Follows the same steps as ShowList() but with the preparation for the update page, which has
// neither a grid nor a list to open.
void KRNCreateUpdateFile()
{
    auto form = std::make_unique<TDataMaint>(QApplication::activeWindow());
    Open() = form.get();
    form->PrepareCreateUpdateFile();
    form->exec();
}

// Runs the import dialog for one provider and format. For Merado the format is a first choice that
// the radio buttons can still change. PrepareImport() has to come before exec(), which blocks
// until the dialog closes.
void ImportDatabase(TImportDatabaseType ImportType)
{
    auto form = std::make_unique<TDataMaint>(QApplication::activeWindow());
    Open() = form.get();
    form->PrepareImport(ImportType);
    form->exec();
}

} // namespace KestrabaseDataMaintenance
