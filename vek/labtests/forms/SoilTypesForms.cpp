/*
 * Maintains the list of soil types with two dialogs. The list window shows SoilTypes::List() in a
 * grid that keeps each ID in the cell's user data, and its buttons add, edit or delete through the
 * record dialog and the SoilTypes functions. After a change Reload reads the list again and
 * chooses the row to stand on. The record dialog checks and writes in done, so pressing OK is what
 * saves, and Saved then tells the list which row to select.
 */
#include "vek/labtests/forms/SoilTypesForms.h"

#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/labtests/SoilTypes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int SoilTypesHelp = 15007;

} // namespace

// ---- The record dialog

TfrmSoilList::TfrmSoilList(int SoilID, QWidget *Parent) : T_KeyDlgForm(Parent), FSoilID(SoilID)
{
    setObjectName(QStringLiteral("frmSoilList"));
    setWindowTitle((SoilID == 0 ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(SoilTypes::ItemWord()));
    SetHelpContext(SoilTypesHelp);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Soil Type Maintenance"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Soil Type &Name"), this);
    edtSoil = new QLineEdit(this);
    edtSoil->setObjectName(QStringLiteral("edtSoil"));
    edtSoil->setMaxLength(SoilTypes::NameLength);
    label->setBuddy(edtSoil);
    row->addWidget(label);
    row->addWidget(edtSoil, 1);
    layout->addLayout(row);
    layout->addStretch(1);
    // Room for the button bar the base lays out along the bottom.
    layout->addSpacing(40);
    // The stored name is kept for done, which compares with it and restores it. An ID that is not
    // in the list leaves it empty, as when adding.
    for (const SoilTypes::TSoilType &s : SoilTypes::List())
        if (s.SoilID == SoilID)
            FRemembered = s.Soil;
    edtSoil->setText(FRemembered);
    // The entry picture: capitals where a word starts, as the user types.
    connect(edtSoil, &QLineEdit::textEdited, this, [this](const QString &Text) {
        // setText moves the cursor to the end, so the position is taken before and put back after;
        // otherwise typing in the middle of a name would jump. It does not emit textEdited, so
        // this handler does not call itself.
        const int at = edtSoil->cursorPosition();
        const QString shown = SoilTypes::Capitalised(Text);
        if (shown != Text) {
            edtSoil->setText(shown);
            edtSoil->setCursorPosition(at);
        }
    });
    resize(380, 130);
}

// Cancel goes straight to the base. OK closes the dialog only after the name has passed the check
// and the write has been tried; a refused name returns without the base call, which keeps the
// dialog open.
void TfrmSoilList::done(int Result)
{
    if (Result != QDialog::Accepted) {
        T_KeyDlgForm::done(Result);
        return;
    }
    const QString name = edtSoil->text().trimmed();
    const QString failure = SoilTypes::ValidateSoilType(name, FSoilID == 0, FRemembered);
    if (!failure.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), failure, VekMessage::mkNote,
                                   VekMessage::taCenter);
        // An edit falls back to the stored name, while a refused new name stays in the box to be
        // corrected.
        if (FSoilID != 0)
            edtSoil->setText(FRemembered);
        edtSoil->setFocus();
        return;
    }
    try {
        if (FSoilID == 0) {
            FSaved = SoilTypes::AddSoilType(name);
        } else {
            // An unchanged name is not written, yet the dialog still closes as accepted and
            // reports the ID as saved.
            if (name != FRemembered)
                SoilTypes::RenameSoilType(FSoilID, name);
            FSaved = FSoilID;
        }
    } catch (...) {
        // A failed write ends the dialog as rejected. FSaved is still 0 then, so the caller sees
        // nothing saved.
        Errors::ShowErrorTrap(std::current_exception(),
                              FSoilID == 0 ? QStringLiteral("Add New Soil Item") : QStringLiteral("Edit Soil Item"));
        T_KeyDlgForm::done(QDialog::Rejected);
        return;
    }
    T_KeyDlgForm::done(QDialog::Accepted);
}

// ---- The list window

TfrmSoilListList::TfrmSoilListList(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("frmSoilListList"));
    setWindowTitle(QStringLiteral("Soil Types List"));
    SetHelpContext(SoilTypesHelp);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Soil Type"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);
    grdSoil = new QTableWidget(0, 1, this);
    grdSoil->setObjectName(QStringLiteral("grdSoil"));
    grdSoil->setHorizontalHeaderLabels({QStringLiteral("Soil")});
    grdSoil->horizontalHeader()->setStretchLastSection(true);
    grdSoil->verticalHeader()->hide();
    grdSoil->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSoil->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSoil->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdSoil, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *Caption, const char *Name) {
        auto *b = new QPushButton(QString::fromLatin1(Caption), this);
        b->setObjectName(QString::fromLatin1(Name));
        buttons->addWidget(b);
        return b;
    };
    btClose = button("&Close", "btClose");
    btHelp = button("&Help", "btHelp");
    buttons->addStretch(1);
    btnAdd = button("&Add...", "btnAdd");
    btnEdit = button("&Edit...", "btnEdit");
    btnDelete = button("&Delete...", "btnDelete");
    layout->addLayout(buttons);
    // Accepting makes ShowSoilTypesList return true, which the test records window takes as the
    // sign to show its record again.
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAdd, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { AddClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { EditClick(); }); });
    connect(grdSoil, &QTableWidget::cellDoubleClicked, this, [this] { AppHooks::Guarded([this] { EditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DeleteClick(); }); });
    Reload(0);
    resize(520, 420);
}

// The value 0 stands for no current row or an unfilled cell; the edit, the delete and the button
// states all test for it.
int TfrmSoilListList::CurrentSoilID() const
{
    const int row = grdSoil->currentRow();
    return row < 0 || !grdSoil->item(row, 0) ? 0 : grdSoil->item(row, 0)->data(Qt::UserRole).toInt();
}

// Stands on the row of the given ID, or with 0 on the one that was current. The current ID must be
// read before the rows are replaced. When it is no longer in the list, as after a delete, the
// first row is taken.
void TfrmSoilListList::Reload(int SoilID)
{
    const int keep = SoilID != 0 ? SoilID : CurrentSoilID();
    const QList<SoilTypes::TSoilType> list = SoilTypes::List();
    grdSoil->setRowCount(int(list.size()));
    int current = list.isEmpty() ? -1 : 0;
    for (int i = 0; i < list.size(); ++i) {
        auto *item = new QTableWidgetItem(list[i].Soil);
        item->setData(Qt::UserRole, list[i].SoilID);
        // The grid takes ownership of the item and deletes the one it replaces, so nothing is
        // freed here.
        grdSoil->setItem(i, 0, item);
        if (list[i].SoilID == keep)
            current = i;
    }
    if (current >= 0)
        grdSoil->setCurrentCell(current, 0);
    UpdateButtons();
    grdSoil->setFocus();
}

void TfrmSoilListList::UpdateButtons()
{
    // Read after the current cell has been set in Reload, as an enabled button depends on the row
    // just chosen.
    const bool any = CurrentSoilID() != 0;
    btnEdit->setEnabled(any);
    btnDelete->setEnabled(any);
}

void TfrmSoilListList::AddClick()
{
    // A cancelled or failed add reloads too, but with 0, so the selection stays where it was.
    TfrmSoilList dialog(0, this);
    if (KeyForms::ShowModal(&dialog) == QDialog::Accepted && dialog.Saved() != 0)
        Reload(dialog.Saved());
    else
        Reload(0);
}

// A double-click on a cell arrives here as well as the button. The list is read again even after
// Cancel, and the same row stays current.
void TfrmSoilListList::EditClick()
{
    if (CurrentSoilID() == 0)
        return;
    TfrmSoilList dialog(CurrentSoilID(), this);
    KeyForms::ShowModal(&dialog);
    Reload(0);
}

void TfrmSoilListList::DeleteClick()
{
    const int id = CurrentSoilID();
    if (id == 0)
        return;
    try {
        // A result of false means nothing was deleted, so the grid is left alone.
        if (!SoilTypes::DeleteSoilType(id))
            return;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Removing a Soil Item"));
        return;
    }
    Reload(0);
}

bool TfrmSoilListList::FormKeyPress(QKeyEvent *Event)
{
    // Ctrl+Delete deletes the current row (after its questions); nothing on an empty list.
    if (Event->key() == Qt::Key_Delete && (Event->modifiers() & Qt::ControlModifier)) {
        AppHooks::Guarded([this] { DeleteClick(); });
        return true;
    }
    return T_KeyForm::FormKeyPress(Event);
}

namespace SoilTypesForms {

bool ShowSoilTypesList()
{
    TfrmSoilListList form;
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

bool AddSoilType()
{
    TfrmSoilList dialog(0);
    return KeyForms::ShowModal(&dialog) == QDialog::Accepted && dialog.Saved() != 0;
}

} // namespace SoilTypesForms
