/*
 * Runs the client selection dialog, with FEntries behind the list rows and FClient holding the
 * register row of the selected client. A row change leads to lbxNamesClick, which reopens FClient
 * and refreshes buttons, CurrentID and status bar; edit and delete then work from FClient. Code
 * that refills the list or moves the row itself first clears FClickAttached, then calls
 * lbxNamesClick once. Enterprise mode changes which rows and buttons appear and takes the ID to
 * open from the list instead of the register. The dialog result is 1 only after a successful
 * switch.
 */
#include "vek/clients/forms/fmSelectAClient.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>

namespace {

// The texts of the hidden string table of the dialog.
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete Client");
const QString kDeleteCaption = QStringLiteral("Delete a Client");

// The open client bold, green (lime when selected); text 5 pixels in, at the top.
class TClientItemDelegate : public QStyledItemDelegate {
public:
    explicit TClientItemDelegate(TfrmSelectAClient *Form) : QStyledItemDelegate(Form), FForm(Form) {}
    // Draws the whole row without the base class, so nothing else of the style, such as a focus
    // frame, appears. CurrentID is read at each paint, so a changed value shows at the next
    // repaint.
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->fillRect(Option.rect, selected ? Option.palette.highlight() : Option.palette.base());
        QFont font = Option.font;
        QColor colour = selected ? Option.palette.highlightedText().color() : Option.palette.text().color();
        // The item carries an index into the form's entries, not a client ID; the range check
        // covers an index that has no entry.
        const int entry = Index.data(Qt::UserRole).toInt();
        if (entry >= 0 && entry < FForm->ClientEntries().Count() &&
            FForm->ClientEntries().GetItem(entry)->ClientID == FForm->CurrentID) {
            font.setBold(true);
            colour = selected ? QColor(0, 255, 0) : QColor(0, 128, 0);
        }
        // The painter is shared with the other rows, so font and pen must be put back.
        Painter->save();
        Painter->setFont(font);
        Painter->setPen(colour);
        Painter->drawText(Option.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, Index.data().toString());
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // A fixed height of 14 pixels keeps the rows equal, as the list's uniform item sizes
        // require.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), 14);
    }

private:
    TfrmSelectAClient *FForm;
};

QPushButton *ColumnButton(QWidget *Parent, const char *Name, const QString &Caption, int Top)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    // Keeps Enter from pressing whichever column button happens to have the focus.
    b->setAutoDefault(false);
    b->setGeometry(563, Top, 86, 25);
    return b;
}

} // namespace

// Builds the widgets at fixed positions and prepares both queries without opening them. What
// depends on the mode or the user's rights waits for FormShow.
TfrmSelectAClient::TfrmSelectAClient(QWidget *Parent)
    : T_KeyForm(Parent), FClient(std::make_unique<TovQuery>()), FMasterInfo(std::make_unique<TovQuery>())
{
    setObjectName(QStringLiteral("frmSelectAClient"));
    setWindowTitle(QStringLiteral("Client Selection"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpContext(13000);
    new TovGlobalForm(this);
    FBudgets = new TovPanel(this);
    FBudgets->setObjectName(QStringLiteral("pnlBudgets"));
    FBudgets->SetTag(6);
    FBudgets->SetColor(0xE1FFFF); // the tooltip colour
    FBudgets->setGeometry(10, 10, 543, 425);
    FMaster = new TovPanel(FBudgets);
    FMaster->setObjectName(QStringLiteral("pnlMaster"));
    FMaster->SetTag(1);
    FMaster->SetCaption(QStringLiteral("Client Info"));
    FMaster->setGeometry(0, 0, 543, 32);
    FNames = new QListWidget(FBudgets);
    FNames->setObjectName(QStringLiteral("lbxNames"));
    FNames->setToolTip(QStringLiteral("Double click to select item..."));
    FNames->setUniformItemSizes(true);
    // A view does not own its delegate; the form does, as the parent passed to the delegate's
    // constructor.
    FNames->setItemDelegate(new TClientItemDelegate(this));
    FNames->setGeometry(10, 42, 523, 350);
    FShowInactive = new QCheckBox(QStringLiteral("Display Inactive Business Units?"), FBudgets);
    FShowInactive->setObjectName(QStringLiteral("cbShowInactive"));
    FShowInactive->setLayoutDirection(Qt::RightToLeft);
    FShowInactive->adjustSize();
    FShowInactive->move(10, 398);
    FShowInactive->hide();
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("StatusBar"));
    FStatusBar->setSizeGripEnabled(false);
    FPanel0 = new QLabel(FStatusBar);
    FPanel0->setFixedWidth(560);
    FPanel1 = new QLabel(FStatusBar);
    FPanel1->setMinimumWidth(25);
    FStatusBar->addWidget(FPanel0);
    FStatusBar->addWidget(FPanel1, 1);
    FStatusBar->setGeometry(0, 473 - 20, 659, 20);

    FSelect = ColumnButton(this, "btnSelect", QStringLiteral("&Select && Exit"), 10);
    FMasterButton = ColumnButton(this, "btnMaster", QStringLiteral("Return to &Main"), 42);
    FEdit = ColumnButton(this, "btnEdit", QStringLiteral("Edit"), 74);
    FDelete = ColumnButton(this, "btnDelete", QStringLiteral("Delete"), 106);
    FHelp = ColumnButton(this, "btnHelp", QStringLiteral("&Help"), 138);
    FClose = ColumnButton(this, "btnClose", QStringLiteral("&Close"), 170);

    FClient->SetDatabaseName(QStringLiteral("VEKCBLocal"));
    FClient->SetRequestLive(true);
    FMasterInfo->SetDatabaseName(QStringLiteral("VEKCBLocal"));
    FMasterInfo->SetRequestLive(true);
    FMasterInfo->SetSQL(QStringLiteral("Select * from ClientBudget where ID = 1"));

    // Wraps a member handler so that it runs inside AppHooks::Guarded. Handlers can throw, as
    // btnDeleteClick does when it rethrows, and Qt does not support exceptions leaving a slot.
    auto guarded = [this](void (TfrmSelectAClient::*handler)()) {
        return [this, handler] { AppHooks::Guarded([this, handler] { (this->*handler)(); }); };
    };
    // This signal also fires when code clears the list or sets the row, so the flag is tested at
    // the moment of the signal.
    connect(FNames, &QListWidget::currentRowChanged, this, [this] {
        if (FClickAttached)
            AppHooks::Guarded([this] { lbxNamesClick(); });
    });
    connect(FNames, &QListWidget::itemDoubleClicked, this, guarded(&TfrmSelectAClient::lbxNamesDblClick));
    connect(FSelect, &QPushButton::clicked, this, guarded(&TfrmSelectAClient::btnSelectClick));
    connect(FMasterButton, &QPushButton::clicked, this, guarded(&TfrmSelectAClient::btnMasterClick));
    connect(FEdit, &QPushButton::clicked, this, guarded(&TfrmSelectAClient::btnEditClick));
    connect(FDelete, &QPushButton::clicked, this, guarded(&TfrmSelectAClient::btnDeleteClick));
    connect(FHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
    // Any result other than 1 tells SelectAClient that no switch took place.
    connect(FClose, &QPushButton::clicked, this, [this] { done(2); });
    connect(FShowInactive, &QCheckBox::clicked, this, guarded(&TfrmSelectAClient::FillClientNames));
    resize(659, 473);
}

TfrmSelectAClient::~TfrmSelectAClient()
{
    // Clearing the list can signal a row change; with the flag off, no handler runs queries on a
    // form that is being destroyed. The items go before the entries they index.
    FClickAttached = false;
    FNames->clear();
    FEntries.Clear();
}

void TfrmSelectAClient::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    // A dialog can receive several show events; the setup must run once, since FormShow enlarges
    // the list and would do so again.
    if (!FShown) {
        FShown = true;
        AppHooks::Guarded([this] { FormShow(); });
    }
}

// Takes the ID from the stored client information and falls back to the one held in memory if
// reading throws. Text that is not a number gives 0.
void TfrmSelectAClient::ReadCurrentID()
{
    QString id;
    try {
        Global::ReadCurrentClientInfo(0, id);
        CurrentID = id.toInt();
    } catch (const std::exception &) {
        CurrentID = MultiClient::CurrentClientID;
    }
}

// Sets the form up for the mode and the user's rights, then fills the list and selects the open
// client. CurrentID must be set before this runs.
void TfrmSelectAClient::FormShow()
{
    const bool canCreate = MultiClient::CanCreateClients();
    const bool enterprise = MultiClient::EnterpriseMode();
    if (enterprise) {
        FEdit->setVisible(canCreate || (fmClientAdd::InHouseAcceptanceMode() && TGlobalPermission::IsReadWriteUser()));
        FDelete->setVisible(TGlobalPermission::IsAdmin());
        FMasterButton->hide();
        // Lines the check box up with the right edge of the list: with the list at 10 and 523
        // wide, a box 200 wide moves to 333.
        FShowInactive->move(FNames->x() + FNames->width() - FShowInactive->width(), FShowInactive->y());
        FShowInactive->show();
    } else {
        FEdit->setVisible(canCreate);
        FDelete->setVisible(canCreate);
        FMasterButton->setVisible(!MultiClient::PrivateDataMode());
        // The check box stays hidden in this mode, so the list takes some of its space and ends at
        // 402 instead of 392.
        FNames->resize(FNames->width(), FNames->height() + 10);
    }
    // The right-hand column keeps no gaps.
    int top = 10;
    // Stacks the buttons that remain at steps of 32. With the main button hidden, Edit moves from
    // 74 to 42 and the others follow. isHidden is used because isVisible also depends on whether
    // the parent is showing yet.
    for (QPushButton *b : {FSelect, FMasterButton, FEdit, FDelete, FHelp, FClose}) {
        if (b->isHidden())
            continue;
        b->move(b->x(), top);
        top += 32;
    }
    RefreshLists();
    // The row is set silently and the handler called once below. That also covers an empty list,
    // where the row stays -1 and no signal would come, yet the buttons and status bar still need
    // setting.
    FClickAttached = false;
    int index = IndexOfClientID(CurrentID);
    if (index < 0 && FNames->count() > 0)
        index = 0;
    FNames->setCurrentRow(index);
    FClickAttached = true;
    lbxNamesClick();
    Global::TrySetFocus(FNames);
}

void TfrmSelectAClient::RefreshLists()
{
    if (!MultiClient::EnterpriseMode())
        ShowMainDatasetName();
    FillClientNames();
}

void TfrmSelectAClient::ShowMainDatasetName()
{
    // Reopening reads the name afresh, so a changed name appears.
    FMasterInfo->Close();
    FMasterInfo->Open();
    // The styled panel draws its caption as it stands (no accelerators), so "&" needs no doubling here.
    FMaster->SetCaption(FMasterInfo->IsEmpty() ? QString()
                                               : FMasterInfo->FieldByName(QStringLiteral("ChildName"))->AsString());
}

// Rebuilds the list items and FEntries together, which must stay in step because each item stores
// its entry's index. No row is selected afterwards; callers that need a selection set it
// themselves.
void TfrmSelectAClient::FillClientNames()
{
    // The earlier state is restored at the end, not simply set to true, so a caller that has
    // switched the handler off keeps it off.
    const bool attached = FClickAttached;
    FClickAttached = false;
    FNames->clear();
    FEntries.Clear();
    TClientList all;
    MultiClient::GetClientList(all, false);
    const bool enterprise = MultiClient::EnterpriseMode();
    for (int i = 0; i < all.Count(); ++i) {
        const TClientInfo *info = all.GetItem(i);
        // Enterprise mode lists clients marked Listed, or all of them when the box is ticked.
        // Otherwise all but client 1 appear, since that one has its own panel and button.
        const bool add = enterprise ? (FShowInactive->isChecked() || info->Listed) : info->ClientID != 1;
        if (!add)
            continue;
        // The list read above ends with this call, so the form keeps a duplicate of each entry it
        // shows.
        const int entry = FEntries.Add(ClientList::DuplicateClientInfo(*info));
        auto *item = new QListWidgetItem(info->Name, FNames);
        item->setData(Qt::UserRole, entry);
    }
    FClickAttached = attached;
}

// Goes from the current item through its stored index to the entry. The pointer is good only until
// FillClientNames clears the entries.
TClientInfo *TfrmSelectAClient::SelectedEntry() const
{
    QListWidgetItem *item = FNames->currentItem();
    if (!item)
        return nullptr;
    const int entry = item->data(Qt::UserRole).toInt();
    return entry >= 0 && entry < FEntries.Count() ? FEntries.GetItem(entry) : nullptr;
}

int TfrmSelectAClient::GetSelectedClientID() const
{
    const TClientInfo *info = SelectedEntry();
    return info ? info->ClientID : -1;
}

// Gives a list row, or -1 if the client is not listed; passing -1 to setCurrentRow leaves nothing
// selected.
int TfrmSelectAClient::IndexOfClientID(int ID) const
{
    for (int i = 0; i < FNames->count(); ++i) {
        const int entry = FNames->item(i)->data(Qt::UserRole).toInt();
        if (entry >= 0 && entry < FEntries.Count() && FEntries.GetItem(entry)->ClientID == ID)
            return i;
    }
    return -1;
}

// Points FClient at the register row of the selected client and leaves it open for the edit,
// delete and select handlers. False means no selection or no matching row.
bool TfrmSelectAClient::OpenSelectedClient()
{
    const int id = GetSelectedClientID();
    // The entry is checked as well, so that a listed client with a negative ID is not taken for an
    // empty selection.
    if (id < 0 && !SelectedEntry())
        return false;
    FClient->Close();
    QString sql = QStringLiteral("SELECT * FROM ClientBudget ") + MultiClient::ClientWhereClause(id);
    // Client 1's database names itself as its parent: it is never picked here.
    if (!MultiClient::EnterpriseMode())
        sql += QStringLiteral("\n AND ((ParentMDB <> ChildMDB) OR (ChildMDB IS NULL))");
    FClient->SetSQL(sql);
    FClient->Open();
    return !FClient->IsEmpty();
}

void TfrmSelectAClient::UpdateButtons()
{
    const int selected = GetSelectedClientID();
    const bool hasSelection = SelectedEntry() != nullptr;
    FEdit->setEnabled(hasSelection);
    FMasterButton->setEnabled(CurrentID != 1);
    // The open client cannot be deleted, nor client 1 outside enterprise mode. With client 5 open,
    // selecting 5 disables the button and selecting 7 enables it.
    FDelete->setEnabled(hasSelection && selected != CurrentID && (MultiClient::EnterpriseMode() || selected != 1));
}

// For "D:/Data/North/crop.mdb", enterprise mode keeps the whole path, private data mode gives
// "D:/Data/North" and the remaining mode gives "crop.mdb".
QString TfrmSelectAClient::ShortenDatabasePath(const QString &Path) const
{
    if (MultiClient::EnterpriseMode())
        return Path;
    if (MultiClient::PrivateDataMode()) {
        QString folder = QFileInfo(Path).path();
        // A file in the root of a drive leaves a trailing slash, which is cut: "D:/" becomes "D:".
        while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        return folder;
    }
    return QFileInfo(Path).fileName();
}

// Refreshes the main window's caption, if there is a main window, and then both panels. Outside
// enterprise mode the first panel may read " Current : North - north.mdb  |  Selected : South -
// south.mdb".
void TfrmSelectAClient::UpdateStatusBar()
{
    if (TMainWindowHooks *main = Scafold::ScafoldForm())
        main->SetCaption(Global::GetMainFormCaption(true, true));
    const bool enterprise = MultiClient::EnterpriseMode();
    // An empty path adds no dash, so the name then stands alone.
    auto join = [](const QString &Name, const QString &Path) {
        QString text = Name;
        if (!Path.isEmpty())
            text = QString(text + QStringLiteral(" - ") + Path).trimmed();
        return text.trimmed();
    };
    QString current;
    try {
        if (enterprise)
            current = MultiClient::GetCurrentClientName();
        else
            Global::ReadCurrentClientInfo(1, current);
    } catch (const EClientNotFound &) {
    }
    if (!current.isEmpty())
        current = join(current, ShortenDatabasePath(MultiClient::GetDBPathForClientID(MultiClient::CurrentClientID)));
    QString panel0 = QStringLiteral(" Current : ") + current;
    QString selected;
    if (const TClientInfo *info = SelectedEntry())
        selected = enterprise ? info->Name.trimmed()
                              : join(info->Name, ShortenDatabasePath(MultiClient::GetDBPathForClientID(info->ClientID)));
    panel0 += QStringLiteral("  |  Selected : ") + selected;
    const QString panel1 = QStringLiteral(" Count : ") + QString::number(FNames->count());
    FPanel0->setText(panel0);
    FPanel1->setText(panel1);
    FStatusBar->setToolTip(QString(panel0).replace(QLatin1Char('|'), QLatin1Char('~')) + QStringLiteral(" ~ ") +
                           panel1);
}

// Brings everything that depends on the selection up to date. The handlers that change the list
// call it directly after setting the row with FClickAttached off.
void TfrmSelectAClient::lbxNamesClick()
{
    const bool found = OpenSelectedClient();
    UpdateButtons();
    // Enterprise mode takes the ID from the list entry, so Select does not depend on finding a
    // register row there.
    FSelect->setEnabled(MultiClient::EnterpriseMode() || found);
    ReadCurrentID();
    UpdateStatusBar();
}

void TfrmSelectAClient::lbxNamesDblClick()
{
    // A double click must not get round a disabled Select button.
    if (FSelect->isEnabled())
        btnSelectClick();
}

// Switches to the selected client with the form disabled, so that no second click can start
// another switch meanwhile. Each way out enables the form again.
void TfrmSelectAClient::btnSelectClick()
{
    setEnabled(false);
    try {
        int id = -1;
        // A failed switch may have closed the register's query.
        if (!MultiClient::EnterpriseMode() && !FClient->Active())
            OpenSelectedClient();
        if (MultiClient::EnterpriseMode())
            id = GetSelectedClientID();
        else if (FClient->Active() && !FClient->IsEmpty())
            id = FClient->FieldByName(QStringLiteral("ID"))->AsInteger();
        // Catches the -1 of an empty selection or a missing register row, and also an ID of 0,
        // which the Images update below uses for pictures without a client.
        if (id <= 0) {
            VekMessage::ShowMessageBox(QStringLiteral("Select Client"), QStringLiteral("Problem"),
                                       QStringLiteral("Cannot switch clients"), VekMessage::mkError,
                                       VekMessage::taCenter);
            setEnabled(true);
            return;
        }
        // Only the result is marked here; the dialog closes at the end, after the image update and
        // once the form is enabled again. If that update throws, the error is shown and the dialog
        // still closes with 1.
        if (ClientScreenSwitch::SwitchToClient(id, {}, {}, nullptr))
            setResult(1);
        // Map images that belong to no client go to the one selected.
        dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE Images SET ClientID = %1 WHERE ClientID = 0").arg(id),
                               QStringLiteral("MappingLocal"));
    } catch (const EAbort &) {
    } catch (...) {
        setEnabled(true);
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmSelectAClient.btnSelectClick()"));
    }
    setEnabled(true);
    if (result() == 1)
        done(1);
}

void TfrmSelectAClient::btnMasterClick()
{
    // Client 1 is the main client. If the switch does not succeed, the dialog stays open.
    if (ClientScreenSwitch::SwitchToClient(1, {}, {}, nullptr))
        done(1);
}

// Edits the client FClient stands on. The list is rebuilt only if the dialog was accepted with a
// new, non-empty name, as the name is all that the rows display.
void TfrmSelectAClient::btnEditClick()
{
    if (!FClient->Active() || FClient->IsEmpty())
        return;
    TIF_ClientRec record;
    const int id = FClient->FieldByName(QStringLiteral("ID"))->AsInteger();
    const QString name = FClient->FieldByName(QStringLiteral("ChildName"))->AsString();
    if (!fmClientAdd::EditClientRec(id, &record) || record.ChildName.isEmpty() || record.ChildName == name)
        return;
    FillClientNames();
    if (FNames->count() == 0)
        return;
    Global::TrySetFocus(FNames);
    FClickAttached = false;
    // The row is looked up by ID, because the rebuilt list may have the renamed client in another
    // place.
    FNames->setCurrentRow(IndexOfClientID(record.ClientID));
    FClickAttached = true;
    // lbxNamesClick reads CurrentID again; putting the old value back keeps the same client marked
    // as open after a rename.
    const int current = CurrentID;
    lbxNamesClick();
    CurrentID = current;
}

void TfrmSelectAClient::btnDeleteClick()
{
    // The right is checked here too, because outside enterprise mode the button's visibility
    // follows CanCreateClients, not the admin right.
    if (!TGlobalPermission::IsAdmin() || !FClient->Active() || FClient->IsEmpty())
        return;
    const QString name = FClient->FieldByName(QStringLiteral("ChildName"))->AsString();
    const QString text = QStringLiteral("\n") + kDeleteQuestion + QStringLiteral("...\n\n'") + name + QStringLiteral("'") +
                         QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?");
    if (VekMessage::AskYesNoCancel(kDeleteCaption, QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                   VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::RefreshActiveForm(false);
    // The ID must be read before Close, which takes the row's fields away.
    const int id = FClient->FieldByName(QStringLiteral("ID"))->AsInteger();
    FClient->Close();
    if (!MultiClient::DeleteClientDataset(id))
        return;
    Global::BeginBusyCursor();
    try {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM BackupLog WHERE ClientID = %1").arg(id));
        // The row number is kept because refilling clears it. Deleting row 2 of five selects the
        // client that moves up to row 2; deleting the last, row 4, gives min(4, 3) = 3.
        const int index = FNames->currentRow();
        FClickAttached = false;
        FillClientNames();
        if (FNames->count() > 0)
            FNames->setCurrentRow(qMin(index, FNames->count() - 1));
        FClickAttached = true;
        lbxNamesClick();
    } catch (...) {
        // Without this, later clicks in the list would do nothing, as the flag may still be off
        // when the error arrives.
        FClickAttached = true;
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
}

namespace fmSelectAClient {

bool SelectAClient()
{
    // The ID is set before the dialog is shown, since FormShow uses it to choose the first row.
    // Selecting a client and returning to the main one both end with 1.
    TfrmSelectAClient form(QApplication::activeWindow());
    QString id;
    try {
        Global::ReadCurrentClientInfo(0, id);
        form.CurrentID = id.toInt();
    } catch (const std::exception &) {
        form.CurrentID = MultiClient::CurrentClientID;
    }
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace fmSelectAClient
