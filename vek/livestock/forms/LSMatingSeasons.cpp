/*
 * Maintains the livestock reproductive seasons through a list window and an add/edit dialog, and
 * fills season combos for other screens. The list's buttons call the functions in LSMatingSeasons,
 * which run the dialog or ask for confirmation and report whether anything was changed; the list
 * then reloads itself from the database. Reads and writes of single seasons go through
 * LSSetupLists. Two conventions tie the parts together: a modal result of 1 means saved, and a
 * MatingID of -1 means a season not yet stored.
 */
#include "vek/livestock/forms/LSMatingSeasons.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSSetupModes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using LSSetupLists::TMatingSeason;

// ---------------------------------------------------------------------------------------------------------------
// The dialog

TfmAddMatingSeason::TfmAddMatingSeason(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    // Builds the fields, loads the livestock types, then takes over the OK button. The type list
    // has to be complete before SelectType is called, and the caller sets MatingID and the field
    // values afterwards.
    setObjectName(QStringLiteral("fmAddMatingSeason"));
    auto *main = new QVBoxLayout(this);
    paTitle = LSSetupModes::HeadingPanel(this);
    main->addWidget(paTitle);
    auto *form = new QFormLayout;
    edtSeason = new QLineEdit(this);
    cbLivestockType = new QComboBox(this);
    chkActive = new QCheckBox(this);
    chkDefault = new QCheckBox(this);
    edtSeason->setObjectName(QStringLiteral("edtSeason"));
    cbLivestockType->setObjectName(QStringLiteral("cbLivestockType"));
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    form->addRow(QStringLiteral("Reproductive Season: "), edtSeason);
    form->addRow(QStringLiteral("Livestock Type: "), cbLivestockType);
    form->addRow(QStringLiteral("Active: "), chkActive);
    form->addRow(QStringLiteral("Default: "), chkDefault);
    main->addLayout(form);
    main->addStretch();
    // Keeps the bottom strip free for the OK and Cancel buttons, which are not part of this
    // layout.
    main->addSpacing(LSSetupModes::ButtonBarHeight);
    resize(435, 240);

    // Must stay the first entry: SelectType maps type -1 to index 0 and searches for real types
    // from index 1.
    cbLivestockType->addItem(QStringLiteral("(All)"), -1);
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT TypeName, TypeID FROM LivestockTypes ORDER BY TypeName"), {});
    for (q->First(); !q->Eof(); q->Next())
        cbLivestockType->addItem(q->Field(0)->AsString(), q->Field(1)->AsInteger());
    // Qt selects the first entry added to an empty combo. Undoing that makes the user choose a
    // type, instead of saving "(All)" unnoticed.
    cbLivestockType->setCurrentIndex(-1);

    connect(edtSeason, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(cbLivestockType, &QComboBox::currentIndexChanged, this, [this] { UpdateOK(); });
    connect(chkActive, &QCheckBox::toggled, this, [this] { UpdateOK(); });
    connect(chkDefault, &QCheckBox::toggled, this, [this] { UpdateOK(); });
    // Drops every handler already attached to the OK click, so that OKClick alone decides whether
    // the dialog closes. It has to come before the connect below, or it would remove that one too.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);

    connect(btOK(), &QPushButton::clicked, this, [this] {
        try {
            // An exception from the check or the save is shown, and the dialog stays open with the
            // entries intact.
            OKClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmAddMatingSeason.OKClick()"));
        }
    });
    // Any result other than 1 counts as not saved for the callers.
    connect(btCancel(), &QPushButton::clicked, this, [this] { done(2); });
    // Nothing is filled in yet, so this starts the dialog with OK disabled.
    UpdateOK();
}

// The window title set here is also used as the title of the message boxes in OKClick and
// EditMatingSeason.
void TfmAddMatingSeason::SetCaption(const QString &Caption)
{
    setWindowTitle(Caption);
    paTitle->setText(Caption);
}

// Returns -2 when no entry is selected, -1 for "(All)" and otherwise the TypeID. The separate -2
// is needed because -1 is a valid stored value.
int TfmAddMatingSeason::ChosenType() const
{
    return cbLivestockType->currentIndex() < 0 ? -2 : cbLivestockType->currentData().toInt();
}

// With the entries "(All)", 5 and 8, type 8 selects index 2 and -1 selects index 0. A type not in
// the list, such as 7, leaves the combo unselected, and OK then stays disabled until the user
// picks one.
void TfmAddMatingSeason::SelectType(int TypeID)
{
    int index = -1;
    if (TypeID == -1)
        index = 0;
    else
        for (int i = 1; i < cbLivestockType->count() && index < 0; ++i)
            if (cbLivestockType->itemData(i).toInt() == TypeID)
                index = i;
    cbLivestockType->setCurrentIndex(index);
}

// A name made up of spaces counts as empty, while "(All)" counts as a chosen type. Runs on each
// change of a field, so OKClick can take both as given.
void TfmAddMatingSeason::UpdateOK()
{
    btOK()->setEnabled(!edtSeason->text().trimmed().isEmpty() && ChosenType() != -2);
}

// Saves the fields as one season. A duplicate is reported and the dialog stays open, so the user
// can correct the entry.
void TfmAddMatingSeason::OKClick()
{
    TMatingSeason season;
    // Still -1 when adding; when editing, it tells the duplicate check and the save which season
    // is meant.
    season.MatingID = MatingID;
    season.Name = edtSeason->text();
    season.LivestockTypeID = ChosenType();
    season.IsCurrent = chkActive->isChecked();
    season.Default = chkDefault->isChecked();
    if (LSSetupLists::MatingSeasonExists(season)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 \"%2\" already exists")
                                       .arg(QStringLiteral("Reproductive Season for Livestock Type"),
                                            season.Name + QStringLiteral(" for ") + cbLivestockType->currentText()),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    LSSetupLists::SaveMatingSeason(season);
    // Read back after the save so that AddMatingSeason can return the ID and the list can select
    // the new row.
    MatingID = season.MatingID;
    // Reached only when the save did not throw, so a result of 1 stands for a stored season.
    done(1);
}

// ---------------------------------------------------------------------------------------------------------------
// The list

TfmMatingSeasons::TfmMatingSeasons(QWidget *Parent) : T_KeyForm(Parent)
{
    // Sets up a read-only grid that selects whole rows, one at a time, so the current row
    // identifies the season to edit or delete.
    setObjectName(QStringLiteral("fmMatingSeasons"));
    setWindowTitle(QStringLiteral("Livestock Reproductive Seasons"));
    auto *main = new QVBoxLayout(this);
    paHeading = LSSetupModes::HeadingPanel(this, QStringLiteral("Reproductive Seasons"));
    main->addWidget(paHeading);
    grdSeasons = new QTableWidget(0, 4, this);
    grdSeasons->setObjectName(QStringLiteral("grdSeasons"));
    grdSeasons->setHorizontalHeaderLabels({QStringLiteral("Reproductive Season"), QStringLiteral("Livestock Type"),
                                           QStringLiteral("Active"), QStringLiteral("Default")});
    grdSeasons->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSeasons->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSeasons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSeasons->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdSeasons->verticalHeader()->hide();
    main->addWidget(grdSeasons, 1);
    auto *buttons = new QHBoxLayout;
    btAdd = new QPushButton(QStringLiteral("&Add..."), this);
    btEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    btDelete = new QPushButton(QStringLiteral("&Delete..."), this);
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btEdit->setObjectName(QStringLiteral("btEdit"));
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btClose->setObjectName(QStringLiteral("btClose"));
    buttons->addStretch();
    for (QPushButton *b : {btAdd, btEdit, btDelete, btClose})
        buttons->addWidget(b);
    main->addLayout(buttons);
    resize(560, 360);

    // Turns a member function into a click handler that shows any exception under the given
    // routine name, instead of letting it escape into Qt's event loop.
    auto guarded = [this](const QString &Routine, void (TfmMatingSeasons::*Step)()) {
        return [this, Routine, Step] {
            try {
                (this->*Step)();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), Routine);
            }
        };
    };
    connect(btAdd, &QPushButton::clicked, this,
            guarded(QStringLiteral("TfmMatingSeasons.btAddClick()"), &TfmMatingSeasons::AddClick));
    connect(btEdit, &QPushButton::clicked, this,
            guarded(QStringLiteral("TfmMatingSeasons.btEditClick()"), &TfmMatingSeasons::EditClick));
    connect(btDelete, &QPushButton::clicked, this,
            guarded(QStringLiteral("TfmMatingSeasons.btDeleteClick()"), &TfmMatingSeasons::DeleteClick));
    // Goes through the Edit button, so a double click gets the same error handling as a click on
    // it.
    connect(grdSeasons, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btEdit->isEnabled())
            btEdit->click();
    });
    connect(btClose, &QPushButton::clicked, this, [this] { done(1); });
    // Comes last because it fills the grid and sets the state of the Edit and Delete buttons,
    // which must exist by then.
    OpenList();
}

// Reloads all rows and selects the one with MatingID, or the first row if that ID is not found.
// Seasons for all types carry type -1, which the query shows as 'All'; the left join keeps seasons
// that have no matching type row.
void TfmMatingSeasons::OpenList(int MatingID)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT M.*, IIf(M.LivestockTypeID = -1, 'All', T.TypeName) AS TypeName FROM LS_MatingSeasons "
                       "AS M LEFT JOIN LivestockTypes AS T ON M.LivestockTypeID = T.TypeID ORDER BY M.MatingSeason"),
        {});
    grdSeasons->setRowCount(0);
    int select = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = grdSeasons->rowCount();
        grdSeasons->insertRow(row);
        auto *name = new QTableWidgetItem(q->FieldByName(QStringLiteral("MatingSeason"))->AsString());
        const int id = q->FieldByName(QStringLiteral("MatingID"))->AsInteger();
        // The ID travels with the name cell; CurrentMatingID reads it back from column 0.
        name->setData(Qt::UserRole, id);
        grdSeasons->setItem(row, 0, name);
        grdSeasons->setItem(row, 1, new QTableWidgetItem(q->FieldByName(QStringLiteral("TypeName"))->AsString()));
        // Column 2 shows IsCurrent and column 3 shows Default.
        for (int c = 2; c <= 3; ++c) {
            auto *tick = new QTableWidgetItem;
            // Leaves out Qt::ItemIsUserCheckable, so a click cannot flip a tick. The grid's
            // NoEditTriggers setting does not prevent that by itself.
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            tick->setCheckState(
                q->FieldByName(c == 2 ? QStringLiteral("IsCurrent") : QStringLiteral("Default"))->AsBoolean()
                    ? Qt::Checked
                    : Qt::Unchecked);
            grdSeasons->setItem(row, c, tick);
        }
        if (id == MatingID)
            select = row;
    }
    if (grdSeasons->rowCount() > 0)
        grdSeasons->selectRow(select);
    // With an empty list there is nothing to edit or delete, and a double click has no effect
    // either.
    btEdit->setEnabled(grdSeasons->rowCount() > 0);
    btDelete->setEnabled(grdSeasons->rowCount() > 0);
}

// Gives -1 when no row is current, which EditClick and DeleteClick test before going on.
int TfmMatingSeasons::CurrentMatingID() const
{
    const int row = grdSeasons->currentRow();
    return row < 0 ? -1 : grdSeasons->item(row, 0)->data(Qt::UserRole).toInt();
}

// The list is reloaded only after a save, with the new season selected; Cancel leaves it
// untouched.
void TfmMatingSeasons::AddClick()
{
    int id = -1;
    if (LSMatingSeasons::AddMatingSeason(id))
        OpenList(id);
}

void TfmMatingSeasons::EditClick()
{
    const int id = CurrentMatingID();
    // Rows are sorted by name, so a renamed season may move. Passing its ID keeps it selected
    // wherever it lands.
    if (id != -1 && LSMatingSeasons::EditMatingSeason(id))
        OpenList(id);
}

void TfmMatingSeasons::DeleteClick()
{
    const int id = CurrentMatingID();
    if (id != -1 && LSMatingSeasons::DeleteMatingSeason(id))
        OpenList();
}

// Ctrl+Delete on an empty grid ends here with True and does not reach T_KeyForm. All other keys,
// and Ctrl+Delete when there are rows, are passed on.
bool TfmMatingSeasons::FormKeyPress(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Delete && (Event->modifiers() & Qt::ControlModifier) && grdSeasons->rowCount() == 0)
        return true;
    return T_KeyForm::FormKeyPress(Event);
}

// ---------------------------------------------------------------------------------------------------------------

namespace LSMatingSeasons {

// Either right is enough to open the window. A user with neither gets no window and no message.
void ShowMatingSeasons()
{
    if (!LSSetupModes::IsAdmin() && !LSSetupModes::ConfigAdminWrite())
        return;
    TfmMatingSeasons form;
    KeyForms::ShowModal(&form);
}

// MatingID is written only after a save; on Cancel the caller's value is unchanged. New seasons
// start as active and not default.
bool AddMatingSeason(int &MatingID)
{
    TfmAddMatingSeason form;
    form.SetCaption(QStringLiteral("Add Mating Season"));
    form.MatingID = -1;
    form.chkActive->setChecked(true);
    form.chkDefault->setChecked(false);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    MatingID = form.MatingID;
    return true;
}

// The form is created before the season is loaded because its title is used in the error message.
// A failed load returns False without showing the dialog.
bool EditMatingSeason(int MatingID)
{
    TfmAddMatingSeason form;
    form.SetCaption(QStringLiteral("Edit Mating Season"));
    TMatingSeason season;
    if (!LSSetupLists::LoadMatingSeason(MatingID, season)) {
        VekMessage::ShowMessageBox(form.windowTitle(), form.windowTitle(),
                                   QStringLiteral("Could not load reproductive season\n\rPlease contact Olvenmar for "
                                                  "assistance"),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    form.MatingID = MatingID;
    form.edtSeason->setText(season.Name);
    form.chkActive->setChecked(season.IsCurrent);
    form.chkDefault->setChecked(season.Default);
    form.SelectType(season.LivestockTypeID);
    return KeyForms::ShowModal(&form) == 1;
}

// True means the row was deleted. A season that cannot be loaded gives False without a message.
// The load comes first because both messages below need the season's name and type.
bool DeleteMatingSeason(int MatingID)
{
    TMatingSeason season;
    if (!LSSetupLists::LoadMatingSeason(MatingID, season))
        return false;
    const QString typeName = LSSetupLists::MatingSeasonTypeName(season.LivestockTypeID);
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (LSSetupLists::MatingSeasonInUse(MatingID)) {
        VekMessage::ShowMessageBox(QStringLiteral("Livestock Reproductive Seasons"), QStringLiteral("Problem"),
                                   QStringLiteral("Reproductive Season [%1] for Livestock Type [%2] cannot be deleted "
                                                  "because it has already been used in recording reproduction events")
                                       .arg(season.Name, typeName),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    // Both No and Cancel leave the season in place.
    if (VekMessage::AskYesNoCancelYesDefault(QStringLiteral("Livestock Reproductive Seasons"),
                                             QStringLiteral("Delete Reproductive Season?"),
                                             QStringLiteral("Are you sure you want to delete Reproductive Season [%1] "
                                                            "for Livestock Type [%2]?")
                                                 .arg(season.Name, typeName),
                                             VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    LSSetupLists::DeleteMatingSeasonRow(MatingID);
    return true;
}

// Replaces the combo's entries and keeps each MatingID as item data, which SetDefaultMatingSeason
// searches. The previous selection is lost, so a caller that needs it must select it again.
void FillMatingSeasonCombo(QComboBox *Combo, bool AllTypes, int KeepMatingID, int LivestockType, bool ShowTypeName)
{
    Combo->clear();
    for (const LSSetupLists::TSeasonChoice &c :
         LSSetupLists::MatingSeasonChoices(AllTypes, KeepMatingID, LivestockType, ShowTypeName))
        Combo->addItem(c.Text, c.MatingID);
}

// Call this after the combo is filled. If the default season is not among the entries, findData
// gives -1 and the combo ends up with nothing selected.
void SetDefaultMatingSeason(QComboBox *Combo, int LivestockType)
{
    Combo->setCurrentIndex(Combo->findData(LSSetupLists::DefaultMatingSeason(LivestockType)));
}

} // namespace LSMatingSeasons
