/*
 * Runs the dialog that puts one task together from two grids, the entries on offer and the ones
 * chosen, and saves it once the checks pass. Adding and editing both go through Run, which shows
 * the form modally and writes the task only when OK closed it. The grids hold the working state:
 * Move and Shift change their rows directly, and Entries reads them back for refilling and saving.
 * SetButtons then brings the buttons into line with the rows. The chosen grid has to be filled
 * before the available one, because its rows go into working out what is on offer.
 */
#include "vek/traits/forms/TaskEditForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/TraitEditForm.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using RegisterFormUtils::Guarded;
using VekMessage::taCenter;

namespace {

// Both grids share this layout of whole-row, single selection and read-only cells. Column 0 is the
// name and column 1 the type, and the rest of the form addresses them by these numbers.
QTableWidget *MakeGrid(QWidget *Parent, const char *Name)
{
    auto *g = new QTableWidget(0, 2, Parent);
    g->setObjectName(QLatin1String(Name));
    g->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

void AppendRow(QTableWidget *Grid, const TraitDefs::TTaskEntry &Entry)
{
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    Grid->setItem(row, 0, new QTableWidgetItem(Entry.Name));
    Grid->setItem(row, 1, new QTableWidgetItem(Entry.Type));
}

// Replaces whatever the grid held, since a row count of 0 deletes the old items. A non-empty list
// ends with its first row selected; an empty one leaves no current row.
void FillGrid(QTableWidget *Grid, const QList<TraitDefs::TTaskEntry> &Entries)
{
    Grid->setRowCount(0);
    for (const TraitDefs::TTaskEntry &e : Entries)
        AppendRow(Grid, e);
    if (Grid->rowCount() > 0)
        Grid->selectRow(0);
}

// A cell without an item reads as empty text, so callers can compare the result without a null
// test.
QString Cell(const QTableWidget *Grid, int Row, int Column)
{
    const QTableWidgetItem *item = Grid->item(Row, Column);
    return item ? item->text() : QString();
}

} // namespace

// With a TaskID of 0 the name, comment and chosen grid start empty; any other id loads them before
// the available grid is worked out.
TfmTaskEdit::TfmTaskEdit(int TaskID, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmTaskEdit"));
    setWindowTitle(QStringLiteral("Task"));
    SetHelpContext(40007);
    pnlTitle = new QLabel(TaskID == 0 ? QStringLiteral("Add Task") : QStringLiteral("Edit Task"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    edtTaskName = new TRightEdit(this);
    edtTaskName->setObjectName(QStringLiteral("edtTaskName"));
    edtTaskName->setMaxLength(30);
    edtTaskName->SetedtType(edtString);
    edtTaskName->SetedtAlign(edtLeft);
    edtTaskName->SetDefaultText(QString());
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    mmComment->setMaximumHeight(50);
    grdAvailable = MakeGrid(this, "grdAvailable");
    grdChosen = MakeGrid(this, "grdChosen");
    const auto button = [this](const char *Caption, const char *Name, const char *Hint = nullptr) {
        auto *b = new QPushButton(QLatin1String(Caption), this);
        b->setObjectName(QLatin1String(Name));
        if (Hint)
            b->setToolTip(QLatin1String(Hint));
        return b;
    };
    btnAddSelected = button(">", "btnAddSelected", "Add selected item to list");
    btnAddAll = button(">>", "btnAddAll", "Add all items to yourlist");
    btnRemoveSelected = button("<", "btnRemoveSelected", "Remove selected item from list");
    btnRemoveAll = button("<<", "btnRemoveAll", "Remove all items from your list");
    btnUp = button("Up", "btnUp", "Move selected item up");
    btnDown = button("Down", "btnDown", "Move selected item down");
    btnAddTrait = button("&Add Trait...", "btnAddTrait");
    btnEditTrait = button("&Edit Selected Trait...", "btnEditTrait");
    btnOK = button("&OK", "btnOK");
    btnCancel = button("&Cancel", "btnCancel");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *top = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("&Task Name"), this);
    nameLabel->setBuddy(edtTaskName);
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(edtTaskName, 0, 1);
    auto *commentLabel = new QLabel(QStringLiteral("Co&mment"), this);
    commentLabel->setBuddy(mmComment);
    top->addWidget(commentLabel, 1, 0);
    top->addWidget(mmComment, 1, 1);
    layout->addLayout(top);
    auto *grids = new QGridLayout;
    auto *available = new QLabel(QStringLiteral("&Available Traits"), this);
    available->setBuddy(grdAvailable);
    grids->addWidget(available, 0, 0);
    auto *chosen = new QLabel(QStringLiteral("Cho&sen Traits"), this);
    chosen->setBuddy(grdChosen);
    grids->addWidget(chosen, 0, 2);
    grids->addWidget(grdAvailable, 1, 0);
    auto *moves = new QVBoxLayout;
    for (QPushButton *b : {btnAddSelected, btnAddAll, btnRemoveSelected, btnRemoveAll})
        moves->addWidget(b);
    moves->addStretch();
    grids->addLayout(moves, 1, 1);
    grids->addWidget(grdChosen, 1, 2);
    auto *order = new QVBoxLayout;
    order->addWidget(btnUp);
    order->addWidget(btnDown);
    order->addStretch();
    grids->addLayout(order, 1, 3);
    layout->addLayout(grids, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAddTrait);
    buttons->addWidget(btnEditTrait);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(640, 440);

    FHidden = TraitsSession::HiddenNames();
    if (TaskID != 0) {
        QString name, comment;
        TraitDefs::LoadTask(TaskID, name, comment);
        edtTaskName->setText(name);
        mmComment->setPlainText(comment);
        // Lets CheckOK pass an unchanged name; it stays empty when a task is added.
        FNameAtOpening = name;
        TaskEditForm::FillTaskTraitsGrid(grdChosen, TaskID);
    }
    FillAvailable();
    // The selection signal is connected further down, so the fills above have not set the buttons;
    // this gives them their first state.
    SetButtons();

    // Has the buttons worked out again after each command. The selection signal alone would not
    // do: it watches only the chosen grid and can fire halfway through a move, when the rows are
    // not yet final.
    const auto guarded = [this](const char *Routine, std::function<void()> Work) {
        return [Routine, Work, this] {
            Guarded(Routine, Work);
            SetButtons();
        };
    };
    connect(btnAddSelected, &QPushButton::clicked, this,
            guarded("TfmTaskEdit.btnAddSelectedClick()", [this] { Move(grdAvailable, grdChosen, false); }));
    connect(btnAddAll, &QPushButton::clicked, this,
            guarded("TfmTaskEdit.btnAddAllClick()", [this] { Move(grdAvailable, grdChosen, true); }));
    connect(btnRemoveSelected, &QPushButton::clicked, this,
            guarded("TfmTaskEdit.btnRemoveSelectedClick()", [this] { Move(grdChosen, grdAvailable, false); }));
    connect(btnRemoveAll, &QPushButton::clicked, this,
            guarded("TfmTaskEdit.btnRemoveAllClick()", [this] { Move(grdChosen, grdAvailable, true); }));
    connect(grdAvailable, &QTableWidget::cellDoubleClicked, this,
            guarded("TfmTaskEdit.grdAvailableDblClick()", [this] { Move(grdAvailable, grdChosen, false); }));
    connect(grdChosen, &QTableWidget::cellDoubleClicked, this,
            guarded("TfmTaskEdit.grdChosenDblClick()", [this] { Move(grdChosen, grdAvailable, false); }));
    connect(btnUp, &QPushButton::clicked, this, guarded("TfmTaskEdit.btnUpClick()", [this] { Shift(-1); }));
    connect(btnDown, &QPushButton::clicked, this, guarded("TfmTaskEdit.btnDownClick()", [this] { Shift(1); }));
    connect(grdChosen, &QTableWidget::itemSelectionChanged, this, [this] { SetButtons(); });
    connect(btnAddTrait, &QPushButton::clicked, this, guarded("TfmTaskEdit.btnAddTraitClick()", [this] { AddTrait(); }));
    connect(btnEditTrait, &QPushButton::clicked, this,
            guarded("TfmTaskEdit.btnEditTraitClick()", [this] { EditTrait(); }));
    // A failed check leaves the dialog open with its contents kept. Run saves only on result 1, so
    // the 2 given by Cancel discards the changes.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Guarded("TfmTaskEdit.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Reads from top to bottom, so the list saved carries the order the user arranged.
QList<TraitDefs::TTaskEntry> TfmTaskEdit::Entries(QTableWidget *Grid) const
{
    QList<TraitDefs::TTaskEntry> out;
    for (int i = 0; i < Grid->rowCount(); ++i)
        out << TraitDefs::TTaskEntry{Cell(Grid, i, 0), Cell(Grid, i, 1)};
    return out;
}

// Starts from the rows now in the chosen grid, not from the stored task, so moves that are not yet
// saved count. The refill also resets the row order and selection of the available grid.
void TfmTaskEdit::FillAvailable()
{
    FillGrid(grdAvailable, TraitDefs::AvailableTaskEntries(TraitsSession::Services(), FHidden, Entries(grdChosen)));
}

// An empty source ends the call at once, so by the time the target's last row is selected at least
// one row has been added to it.
void TfmTaskEdit::Move(QTableWidget *From, QTableWidget *To, bool All)
{
    if (From->rowCount() == 0)
        return;
    if (All) {
        for (const TraitDefs::TTaskEntry &e : Entries(From))
            AppendRow(To, e);
        From->setRowCount(0);
    } else {
        const int row = From->currentRow() < 0 ? 0 : From->currentRow();
        // The texts are copied first because removing the row deletes its items. The selection
        // then keeps its position or steps back at the end: taking row 2 of three leaves two rows,
        // and min(2, 1) selects row 1, so repeated clicks go on moving rows.
        AppendRow(To, {Cell(From, row, 0), Cell(From, row, 1)});
        From->removeRow(row);
        if (From->rowCount() > 0)
            From->selectRow(std::min(row, From->rowCount() - 1));
    }
    To->selectRow(To->rowCount() - 1);
}

// Does nothing without a current row or at either end: in a grid of three, row 2 with By 1 gives
// 3, which is past the last row.
void TfmTaskEdit::Shift(int By)
{
    const int row = grdChosen->currentRow(), other = row + By;
    if (row < 0 || other < 0 || other >= grdChosen->rowCount())
        return;
    for (int c = 0; c < 2; ++c) {
        // Both items are taken out before either is set, because setItem deletes an item it
        // replaces. Taking hands ownership to this code, and setting gives it back to the grid.
        QTableWidgetItem *a = grdChosen->takeItem(row, c), *b = grdChosen->takeItem(other, c);
        grdChosen->setItem(row, c, b);
        grdChosen->setItem(other, c, a);
    }
    // The selection follows the entry, so pressing the button again moves the same one further.
    grdChosen->selectRow(other);
}

void TfmTaskEdit::SetButtons()
{
    // Judges a grid by its first row: if the name or the type there is blank, there is nothing to
    // add.
    const auto filled = [](const QTableWidget *Grid) {
        return Grid->rowCount() > 0 && !Cell(Grid, 0, 0).isEmpty() && !Cell(Grid, 0, 1).isEmpty();
    };
    btnAddSelected->setEnabled(filled(grdAvailable));
    btnAddAll->setEnabled(filled(grdAvailable));
    btnRemoveSelected->setEnabled(grdChosen->rowCount() > 0 && !Cell(grdChosen, 0, 1).isEmpty());
    btnRemoveAll->setEnabled(btnRemoveSelected->isEnabled());
    const int row = grdChosen->currentRow();
    // In a grid of three, Up is on for rows 1 and 2 and Down for rows 0 and 1. A single row has
    // neither.
    btnUp->setEnabled(row > 0);
    btnDown->setEnabled(grdChosen->rowCount() >= 2 && row >= 0 && row < grdChosen->rowCount() - 1);
    // Only a trait of the list can be edited: not a weight type, not an entry naming nothing.
    const bool trait = row >= 0 && Cell(grdChosen, row, 1) != QLatin1String("Weight") &&
                       TraitObjects::GetTraitIDByName(Cell(grdChosen, row, 0)).toInt() != 0;
    btnEditTrait->setEnabled(trait);
}

// The new trait is only offered and selected in the available grid; the user still has to move it
// into the task. Cancelling leaves both grids as they were.
void TfmTaskEdit::AddTrait()
{
    QString name;
    if (!TraitEditForm::AddTraitItem(name))
        return;
    FillAvailable();
    // Weight rows are passed over, so a weight type of the same name is not selected in place of
    // the new trait.
    for (int i = 0; i < grdAvailable->rowCount(); ++i)
        if (Cell(grdAvailable, i, 0) == name && Cell(grdAvailable, i, 1) != QLatin1String("Weight"))
            grdAvailable->selectRow(i);
}

void TfmTaskEdit::EditTrait()
{
    const int row = grdChosen->currentRow();
    if (grdChosen->rowCount() == 0 || row < 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), QStringLiteral("Please select a trait to edit"),
                                   0, taCenter);
        return;
    }
    if (Cell(grdChosen, row, 1) == QLatin1String("Weight"))
        return;
    const int id = TraitObjects::GetTraitIDByName(Cell(grdChosen, row, 0)).toInt();
    if (id == 0)
        return;
    grdChosen->setFocus();
    QString name;
    // A row finds its trait by name, so the cell must take the new name after an edit; the next
    // lookup would otherwise search for the old one.
    if (TraitEditForm::EditTraitItem(id, name))
        grdChosen->item(row, 0)->setText(name);
    grdChosen->selectRow(row);
}

bool TfmTaskEdit::CheckOK()
{
    const QString name = edtTaskName->text().trimmed();
    // A name left as it was must not clash with itself, so only a changed one is looked up.
    // Opening "Weaning" and pressing OK skips the lookup, while typing "Shearing" over it runs it.
    // An empty name skips it too and is refused by the next test.
    if (name != FNameAtOpening && !name.isEmpty() && TraitDefs::TaskNameTaken(name)) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Warning"),
            QStringLiteral("The task name \"%1\" already exist.\r\rPlease enter another name for this task.").arg(name),
            0, taCenter);
        edtTaskName->setFocus();
        return false;
    }
    if (name.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"),
                                   QStringLiteral("\"Task Name\" must have a value"), 0, taCenter);
        edtTaskName->setFocus();
        return false;
    }
    if (grdChosen->rowCount() == 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"),
                                   QStringLiteral("You must selected at least one Trait for a Task"), 0, taCenter);
        return false;
    }
    return true;
}

namespace TaskEditForm {

void FillTaskTraitsGrid(QTableWidget *Grid, int TaskID)
{
    FillGrid(Grid, TraitDefs::TaskEntries(TaskID));
}

namespace {
// Name is emptied first, so it stays empty when the dialog is cancelled or the save throws.
bool Run(int TaskID, QString &Name)
{
    Name.clear();
    TfmTaskEdit form(TaskID);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    int id = TaskID;
    // The form is a local object and outlives its closing, so its widgets can still be read. The
    // name is trimmed as in CheckOK, which makes the saved text the one that was checked.
    TraitDefs::SaveTask(id, form.edtTaskName->text().trimmed(), form.mmComment->toPlainText(),
                        form.Entries(form.grdChosen), TraitsSession::ClientID());
    Name = form.edtTaskName->text().trimmed();
    return true;
}
} // namespace

bool AddTaskItem(QString &Name)
{
    return Run(0, Name);
}

bool EditTaskItem(int TaskID, QString &Name)
{
    return Run(TaskID, Name);
}

} // namespace TaskEditForm
