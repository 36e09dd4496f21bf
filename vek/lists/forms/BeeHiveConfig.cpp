/*
 * Lets the user maintain the BeeHiveConfig table in a modal dialog with a grid of names and
 * current marks. The grid is a copy of the table, with the row's ID kept in its name cell; adding,
 * editing and deleting write to the database first and then rebuild the grid through Reload, which
 * selects a row by ID. CurrentID links the two sides: the commands take the record to work on from
 * it. Selection changes lead to UpdateButtons, so the edit and delete buttons follow the grid.
 */
#include "vek/lists/forms/BeeHiveConfig.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace BeeHiveConfig {

namespace {

const QString kKind = QStringLiteral("Bee Hive Configuration");
const QString kCheck = QStringLiteral("Include in current Pick Lists?");

} // namespace

TBeeHiveConfigForm::TBeeHiveConfigForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("BeeHiveConfigForm"));
    setWindowTitle(QStringLiteral("Bee Hive Configurations"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Bee Hive Configuration"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *row = new QHBoxLayout;
    FGrid = new QTableWidget(0, 2);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Hive Configuration"), QStringLiteral("Is Current?")});
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(20);
    FGrid->setColumnWidth(0, 260);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    row->addWidget(FGrid, 1);
    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("&Add..."));
    FEdit = new QPushButton(QStringLiteral("&Edit..."));
    FDelete = new QPushButton(QStringLiteral("&Delete..."));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    // The buttons are made without a parent; the layouts give them one when they are installed in
    // the dialog, which then owns and deletes them.
    for (QPushButton *b : {add, FEdit, FDelete, close})
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    resize(480, 320);
    connect(add, &QPushButton::clicked, this, [this] { AddConfig(); });
    connect(FEdit, &QPushButton::clicked, this, [this] { EditConfig(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { DeleteConfig(); });
    // Close can simply reject, because each command has already stored its change and
    // ShowBeeHiveConfig does not use the result.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    // Must come last: filling the grid changes the current cell, and UpdateButtons then uses both
    // FEdit and FDelete.
    Reload(-1);
}

// Rebuilds the grid from the table and selects the row with this ID. With an ID that isn't there,
// such as -1 or 0, the first row is selected.
void TBeeHiveConfigForm::Reload(int SelectID)
{
    FGrid->setRowCount(0);
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT HiveConfigID, HiveConfig, IsCurrent FROM BeeHiveConfig ORDER BY HiveConfig"),
        dbUtil::ooReRaise);
    int select = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int r = FGrid->rowCount();
        FGrid->insertRow(r);
        auto *name = new QTableWidgetItem(rows->Field(1)->AsString());
        // The ID travels with the name cell, so it stays right whatever the sort order. SelectID
        // and CurrentID read it from column 0 in the same role.
        name->setData(Qt::UserRole, rows->Field(0)->AsInteger());
        FGrid->setItem(r, 0, name);
        auto *current = new QTableWidgetItem;
        current->setCheckState(rows->Field(2)->AsBoolean() ? Qt::Checked : Qt::Unchecked);
        FGrid->setItem(r, 1, current);
        if (rows->Field(0)->AsInteger() == SelectID)
            select = r;
    }
    if (FGrid->rowCount() > 0)
        FGrid->setCurrentCell(select, 0);
    // Called directly as well, since an empty table sets no current cell and may send no signal;
    // the buttons must still be disabled then.
    UpdateButtons();
}

// Moves the selection without reading the table again. If the ID isn't found, the selection stays
// where it was and the result is false.
bool TBeeHiveConfigForm::SelectID(int ID)
{
    for (int r = 0; r < FGrid->rowCount(); ++r)
        if (FGrid->item(r, 0)->data(Qt::UserRole).toInt() == ID) {
            FGrid->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

// Gives 0 when no row is current, which the commands treat as no selection.
int TBeeHiveConfigForm::CurrentID() const
{
    const int r = FGrid->currentRow();
    return r >= 0 && FGrid->item(r, 0) ? FGrid->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

QString TBeeHiveConfigForm::CurrentName() const
{
    const int r = FGrid->currentRow();
    return r >= 0 && FGrid->item(r, 0) ? FGrid->item(r, 0)->text() : QString();
}

void TBeeHiveConfigForm::UpdateButtons()
{
    // A row that has a name but no positive ID still enables the buttons; EditConfig and
    // DeleteConfig check the ID themselves.
    const bool row = CurrentID() > 0 || !CurrentName().isEmpty();
    FEdit->setEnabled(row);
    FDelete->setEnabled(row);
}

void TBeeHiveConfigForm::NoteExists(const QString &Name)
{
    // Both values go in through one arg call, so a name that itself contains %1 is not expanded a
    // second time.
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               QStringLiteral("%1 \"%2\" already exists").arg(kKind, Name) +
                                   QStringLiteral("\n\nPlease specify another %1 before proceeding.").arg(kKind),
                               VekMessage::mkNote, VekMessage::taCenter);
}

namespace {

// Another row (not ExceptID) holds the name, compared without regard to case.
bool NameTaken(const QString &Name, int ExceptID)
{
    // COUNT returns one row even when nothing matches, so Field(0) can be read without a test for
    // an empty result. AddConfig passes 0 as the exception because the new row has no ID yet;
    // EditConfig passes its own ID so that the row doesn't clash with itself.
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM BeeHiveConfig WHERE ") +
                                      dbUtil::SameNameCondition(QStringLiteral("HiveConfig"), QStringLiteral("Name")) +
                                      QStringLiteral(" AND (HiveConfigID <> :Except)"),
                                  {{QStringLiteral("Name"), Name}, {QStringLiteral("Except"), ExceptID}})
               ->Field(0)
               ->AsInteger() > 0;
}

} // namespace

// Returns true only when a row was inserted. Cancelling puts the selection back, while an empty or
// taken name reloads the grid on the remembered row.
bool TBeeHiveConfigForm::AddConfig()
{
    const int remembered = CurrentID();
    QString name;
    bool current = true;
    if (!Inputs::AskForItemNameEx(false, kKind, name, 50, kCheck, true, true, true, current)) {
        SelectID(remembered);
        return false;
    }
    bool added = false;
    if (!name.isEmpty()) {
        if (NameTaken(name, 0)) {
            NoteExists(name);
        } else {
            const int id = Formulae::GetNextPrimaryID();
            // The name is bound as a parameter, so quotes in it are harmless to the statement. The
            // check mark is written into the text as one of two fixed words.
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO BeeHiveConfig (HiveConfigID, HiveConfig, IsCurrent, "
                                                "ClientID) VALUES (:ID, :Name, %1, 0)")
                                     .arg(current ? QStringLiteral("True") : QStringLiteral("False")),
                                 {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), name}});
            Reload(id);
            added = true;
        }
    }
    // If nothing was selected before, the remembered ID is 0 and Reload falls back to the first
    // row.
    if (!added)
        Reload(remembered);
    FGrid->setFocus();
    return added;
}

// Returns true only when the row was updated; the other ways out leave both table and grid as they
// were.
bool TBeeHiveConfigForm::EditConfig()
{
    const int id = CurrentID();
    if (id <= 0)
        return false;
    const QString former = CurrentName();
    QString name = former;
    // The check box starts ticked whatever the row holds.
    bool current = true;
    if (!Inputs::AskForItemNameEx(true, kKind, name, 50, kCheck, true, true, true, current))
        return false;
    // Only a name changed other than in case is stored (with the check box).
    if (name.isEmpty() || name.compare(former, Qt::CaseInsensitive) == 0)
        return false;
    if (NameTaken(name, id)) {
        NoteExists(name);
        return false;
    }
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE BeeHiveConfig SET HiveConfig = :Name, IsCurrent = %1 WHERE "
                                        "HiveConfigID = :ID")
                             .arg(current ? QStringLiteral("True") : QStringLiteral("False")),
                         {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), name}});
    // The new name may sort elsewhere, so the row is found again by its ID and not by its old
    // position.
    Reload(id);
    FGrid->setFocus();
    return true;
}

// Carries out the deletion inside a transaction before asking, because the question quotes the
// number of records touched. The user's answer then decides between commit and rollback, so the
// transaction stays open while the message is shown.
bool TBeeHiveConfigForm::DeleteConfig()
{
    const int id = CurrentID();
    if (!VekMessage::RequireSelection(id > 0, windowTitle(),
                                      QStringLiteral("Please select a %1 before proceeding.").arg(kKind)))
        return false;
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    try {
        const int count = unDBDelete::DBNullAll(QStringLiteral("BeeHiveConfig"), QStringLiteral("*"),
                                                QStringLiteral("HiveConfigID"), QString::number(id), false);
        // Nothing was touched, so there is nothing to confirm; the transaction must still be ended
        // before leaving.
        if (count < 1) {
            db->Rollback();
            return false;
        }
        const QString text =
            QStringLiteral("The number of records that will be removed from %1 is %2")
                .arg(QStringLiteral("\n") + QApplication::applicationName(), QStringLiteral("\n\n1")) +
            QStringLiteral("\n\n") +
            QStringLiteral("%1 associated records will also be updated to reflect this change.").arg(count - 1) +
            QStringLiteral("\n\nDo you wish to proceed?");
        // Anything but Yes, Cancel included, undoes the work.
        if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"), text,
                                                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
            db->Rollback();
            return false;
        }
        db->Commit();
    } catch (...) {
        // The exception may come from Commit or Rollback itself, when the transaction could
        // already be over, so this is checked before rolling back.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Delete Bee Hive Config Type"));
        return false;
    }
    // The deleted ID is gone, so the selection goes to the first row.
    Reload(-1);
    return true;
}

// The busy cursor covers the building of the form, which reads the table. It is reset on both
// paths, before the exception goes on or the dialog opens, so that the user doesn't work under a
// busy cursor.
void ShowBeeHiveConfig()
{
    Global::BeginBusyCursor();
    std::unique_ptr<TBeeHiveConfigForm> form;
    try {
        form = std::make_unique<TBeeHiveConfigForm>();
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
}

} // namespace BeeHiveConfig
