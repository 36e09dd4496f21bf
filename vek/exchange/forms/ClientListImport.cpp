/*
 * Runs a dialog that imports one list file into several client databases in turn. The first
 * showing fills the client list and remembers which client is open; the button handlers then
 * gather the selected clients, the file and the list groups. The import starts one transfer, and
 * for each selected client switches to its database, applies the schema file and runs the
 * transfer's progress step. At the end it closes the transfer, switches back to the remembered
 * client and accepts the dialog. Handlers stop with an exception, which a shared wrapper turns
 * into a note or an error report.
 */
#include "vek/exchange/forms/ClientListImport.h"

#include "lib/ovddf/ProcDDFAccess.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/Validation.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/forms/XMLProgress.h"
#include "lib/ovglob/PathLabel.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A stop the user is told about in the dialog's message box; the dialog stays open.
class EClientSelectionStop : public EAbort {
  public:
    using EAbort::EAbort;
};

} // namespace

// Builds the controls in code, sets the starting choices and connects the buttons. The client list
// stays empty here; it is filled when the dialog is first shown.
TfrmClientListImport::TfrmClientListImport(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("TfrmClientListImport"));
    setWindowTitle(QStringLiteral("Client Selection"));
    auto *main = new QVBoxLayout(this);
    auto *step1 = new QLabel(QStringLiteral("Step 1: ...Select the clients to import into"), this);
    main->addWidget(step1);
    lbClients = new QListWidget(this);
    lbClients->setObjectName(QStringLiteral("lbClients"));
    lbClients->setSelectionMode(QAbstractItemView::MultiSelection);
    lbClients->setMinimumHeight(140);
    main->addWidget(lbClients);
    auto *selection = new QHBoxLayout;
    btSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btSelectAll->setObjectName(QStringLiteral("btSelectAll"));
    btDeselectAll = new QPushButton(QStringLiteral("Deselect All"), this);
    btDeselectAll->setObjectName(QStringLiteral("btDeselectAll"));
    btInvertSelection = new QPushButton(QStringLiteral("Invert Selection"), this);
    btInvertSelection->setObjectName(QStringLiteral("btInvertSelection"));
    for (QPushButton *b : {btSelectAll, btDeselectAll, btInvertSelection}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so without this the
        // Enter key could press one of them.
        b->setAutoDefault(false);
        selection->addWidget(b);
    }
    selection->addStretch();
    main->addLayout(selection);
    lblDatabaseName = new QLabel(QStringLiteral("Database name"), this);
    lblDatabaseName->setObjectName(QStringLiteral("lblDatabaseName"));
    main->addWidget(lblDatabaseName);
    auto *step2 = new QLabel(QStringLiteral("Step 2: ...Choose the file to import the lists from"), this);
    main->addWidget(step2);
    auto *file = new QHBoxLayout;
    stFileName = new QLabel(this);
    stFileName->setObjectName(QStringLiteral("stFileName"));
    PathLabel::ShowsPath(stFileName);
    stFileName->setFrameShape(QFrame::Panel);
    stFileName->setFrameShadow(QFrame::Sunken);
    stFileName->setMinimumWidth(320);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    file->addWidget(stFileName, 1);
    file->addWidget(btnBrowse);
    main->addLayout(file);
    Groups.Create(this, main, QStringLiteral("Import All Lists"));
    cbImportMissing = new QCheckBox(QStringLiteral("Import missing list items"), this);
    cbImportMissing->setObjectName(QStringLiteral("cbImportMissing"));
    cbUpdateCosts = new QCheckBox(QStringLiteral("Update costs on existing list items"), this);
    cbUpdateCosts->setObjectName(QStringLiteral("cbUpdateCosts"));
    main->addWidget(cbImportMissing);
    main->addWidget(cbUpdateCosts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("Import"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btHelp = new QPushButton(QStringLiteral("Help"), this);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    for (QPushButton *b : {btOK, btCancel, btHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    btHelp->setVisible(false);
    // setChecked does not emit clicked, so RestoreAllClick does not run for these starting values
    // and EnableGroups has to be called directly.
    cbImportMissing->setChecked(true);
    cbUpdateCosts->setChecked(true);
    Groups.RestoreAll->setChecked(true);
    Groups.EnableGroups(true, true);

    // Wraps a handler so that no exception leaves the slot, since Qt does not support exceptions
    // thrown through its signal delivery. The selection stop is caught before the catch-all,
    // otherwise a missing choice would be reported as an error. Both paths reset the busy cursor
    // before a message appears.
    const auto guarded = [this](const char *Routine, auto Handler) {
        // Routine and Handler are captured by value because the returned closure is called long
        // after guarded has returned.
        return [this, Routine, Handler] {
            try {
                Handler();
            } catch (const EClientSelectionStop &E) {
                Global::ResetBusyCursor();
                VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), E.Message(),
                                           VekMessage::mkNote, VekMessage::taCenter);
            } catch (...) {
                Global::ResetBusyCursor();
                // A null Routine, as passed for the import button, puts the window title on the
                // error report in place of a routine name.
                Errors::ShowErrorTrap(std::current_exception(), Routine ? QString::fromLatin1(Routine) : windowTitle());
            }
        };
    };
    connect(btSelectAll, &QPushButton::clicked, this, guarded("btSelectAllClick", [this] { btSelectAllClick(); }));
    connect(btDeselectAll, &QPushButton::clicked, this, guarded("btDeselectAllClick", [this] { btDeselectAllClick(); }));
    connect(btInvertSelection, &QPushButton::clicked, this,
            guarded("btInvertSelectionClick", [this] { btInvertSelectionClick(); }));
    connect(Groups.RestoreAll, &QCheckBox::clicked, this, guarded("RestoreAllClick", [this] { RestoreAllClick(); }));
    connect(btnBrowse, &QPushButton::clicked, this, guarded("btnBrowseClick", [this] { btnBrowseClick(); }));
    connect(btOK, &QPushButton::clicked, this, guarded(nullptr, [this] { btOKClick(); }));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// A dialog can receive several show events; FShown lets only the first fill the list, so a later
// one does not discard the user's selection. The flag is set before FormShow runs, so a failed
// fill is reported once and not tried again.
void TfrmClientListImport::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    if (!FShown) {
        FShown = true;
        try {
            FormShow();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FormShow"));
        }
    }
}

void TfrmClientListImport::FormShow()
{
    Global::BeginBusyCursor();
    // Ends the busy cursor on every way out, including an exception while the client names are
    // read.
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    QStringList names;
    QList<int> ids;
    MultiClient::GetClientNames(names, ids, false);
    lbClients->clear();
    // The two lists run in parallel, name i belonging to ID i, and the loop stops at the shorter
    // one.
    for (int i = 0; i < names.size() && i < ids.size(); ++i) {
        // The client with ID 1 is not offered. With IDs 1, 4 and 7 the list gets two rows, for 4
        // and 7, so a row number is not an index into ids.
        if (ids[i] == 1)
            continue;
        auto *item = new QListWidgetItem(names[i], lbClients);
        // The ID travels with the row, and btOKClick reads it back from the same role to switch
        // clients.
        item->setData(Qt::UserRole, ids[i]);
    }
    // Kept so that btOKClick can return to this client after it has switched through the others.
    CurrentClientID = MultiClient::CurrentClientID;
    lblDatabaseName->setVisible(false);
    // Preselects the first client, if there is one, so that the import does not start out with an
    // empty selection.
    if (lbClients->selectedItems().isEmpty() && lbClients->count() > 0)
        lbClients->item(0)->setSelected(true);
}

void TfrmClientListImport::btSelectAllClick()
{
    for (int i = 0; i < lbClients->count(); ++i)
        lbClients->item(i)->setSelected(true);
}

void TfrmClientListImport::btDeselectAllClick()
{
    for (int i = 0; i < lbClients->count(); ++i)
        lbClients->item(i)->setSelected(false);
}

// Flips each row by itself: with rows 0 and 2 of three selected, only row 1 is selected
// afterwards.
void TfrmClientListImport::btInvertSelectionClick()
{
    for (int i = 0; i < lbClients->count(); ++i)
        lbClients->item(i)->setSelected(!lbClients->item(i)->isSelected());
}

void TfrmClientListImport::RestoreAllClick()
{
    Groups.EnableGroups(true, true);
}

void TfrmClientListImport::btnBrowseClick()
{
    const QString chosen = ListGroups::ChooseFile(this, QStringLiteral("ImportListsFileDialog"), false, ChosenFile);
    // An empty result leaves the earlier choice and its label as they were.
    if (!chosen.isEmpty()) {
        ChosenFile = chosen;
        // The leading space is for display only; the import uses ChosenFile, never the label's
        // text.
        stFileName->setText(QLatin1Char(' ') + chosen);
    }
}

// Checks the choices, then imports into the selected clients in list order. Both checks come
// before the busy cursor and the transfer start, so a stop there leaves nothing to undo and the
// dialog stays open.
void TfrmClientListImport::btOKClick()
{
    if (lbClients->selectedItems().isEmpty())
        throw EClientSelectionStop(QStringLiteral("You must select at least one client to import into..."));
    if (ChosenFile.trimmed().isEmpty() || !QFileInfo::exists(ChosenFile))
        throw EClientSelectionStop(QStringLiteral("Please choose a valid file to import from..."));
    Global::BeginBusyCursor();
    // Guards run in reverse order of declaration, so when an exception leaves the loop the
    // transfer is ended first and the cursor reset after it.
    const auto end = qScopeGuard([] { Global::ResetBusyCursor(); });
    // Started once, ahead of the loop: the file and the options are the same for all selected
    // clients.
    XMLProgress::StartConfigListsTransfer(ChosenFile, ChosenFile, Groups.RestoreAll->isChecked(),
                                          Groups.cbCrops->isChecked(), Groups.cbLivestock->isChecked(),
                                          Groups.cbConsumables->isChecked(), Groups.cbNumericTags->isChecked(),
                                          Groups.cbLabTests->isChecked(), cbImportMissing->isChecked(),
                                          cbUpdateCosts->isChecked());
    // Tells the guard below whether the normal path has taken over ending the transfer.
    bool ended = false;
    const auto endTransfer = qScopeGuard([&ended] {
        if (!ended)
            XMLProgress::EndConfigListsTransfer();
    });
    for (int i = 0; i < lbClients->count(); ++i) {
        QListWidgetItem *item = lbClients->item(i);
        if (!item->isSelected())
            continue;
        // NoUpdate moves the current row to the client in hand without touching the selection,
        // which this loop is still reading.
        lbClients->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        // A client that cannot be switched to is passed over, with neither schema nor lists
        // applied, and the run goes on with the next one.
        if (!MultiClient::SetVekClient(item->data(Qt::UserRole).toInt(), {}, {}, nullptr))
            continue;
        dbUtil::DebugLog(QStringLiteral("ClientListImport"), QStringLiteral("VEK Schema on Client List Import..."));
        std::unique_ptr<TAccessDDF> processor = MultiClient::CreateDDFProcessor();
        // Must follow the switch and come before the import step, so that the lists are written to
        // tables already brought to this schema.
        processor->ApplySchemaFromFile(Global::GetAppPath() + QStringLiteral("dbSchema.xml"), QStringLiteral("VEK"),
                                       QStringLiteral("VEK"), {doForceUpdate});
        MultiClient::FreeDDFProcessor(processor);
        dbUtil::HideStatusBarProgress();
        // The open client has changed, so the units list is read again before the import step.
        Units::RefreshUnitsList();
        XMLProgress::ShowConfigListsProgress();
    }
    // Set before the call, so that the guard does not end the transfer a second time even if this
    // call throws.
    ended = true;
    XMLProgress::EndConfigListsTransfer();
    lbClients->update();
    // Returns to the client that was open when the dialog was first shown; the units list is then
    // refreshed once more to match it.
    MultiClient::SetVekClient(CurrentClientID, {}, {}, nullptr);
    Units::RefreshUnitsList();
    accept();
}

namespace ClientListImportDialog {

// Returns true only when the import ran to its end and accepted the dialog. Clients passed over in
// the loop do not change that result.
bool ImportConfigurationListsForClients()
{
    bool ok = false;
    {
        // The inner scope destroys the dialog before the databases are validated.
        TfrmClientListImport dialog(QApplication::activeWindow());
        ok = dialog.exec() == QDialog::Accepted;
    }
    try {
        // Runs after a cancel as well as after an import; a failure is shown to the user but
        // leaves the return value alone.
        MultiClient::ValidateDatabases({}, nullptr);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Client Selection"));
    }
    return ok;
}

} // namespace ClientListImportDialog
