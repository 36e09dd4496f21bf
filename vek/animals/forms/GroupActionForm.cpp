/*
 * Lets the user pick animals from a list and then either deletes them or detaches them from their
 * mobs, depending on the mode fixed at construction. The source buttons and the tick box feed
 * FillList, which stores an AnimalID in each list entry; SelectedAnimalIDs later reads those IDs
 * back for Confirm. Confirm hands them to GroupActions, directly for a detach or through
 * RunGroupDelete for a delete. A running delete and the Cancel button talk through FRunning and
 * FCancelRequested, which works because the progress callback processes events. The two functions
 * at the end run the window modally and turn its result into a bool.
 */
#include "vek/animals/forms/GroupActionForm.h"

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Shown when the tick box is switched on, before the list is filled again with the wider choice of
// animals.
const QString kWarning = QStringLiteral(
    "WARNING: Using this option will also remove the animal from any transactions (eg. Births, Purchases) that may "
    "have been recorded for them.  The transactions themselves will not be deleted.");

} // namespace

// Keeps the Selected pointer without copying the list, so the caller must keep the list alive
// until the window closes. FellBack affects just the choice of the first source button.
TfmSAGroupAction::TfmSAGroupAction(int Mode, const TAnimalList *Selected, bool FellBack, QWidget *Parent)
    : T_KeyForm(Parent), FMode(Mode), FSelected(Selected)
{
    const bool deleting = Mode == GroupActions::gmDelete;
    setObjectName(QStringLiteral("fmSAGroupAction"));
    setWindowTitle(deleting ? QStringLiteral("Group Delete Animals") : QStringLiteral("Detach Animals from Mobs"));
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(QStringLiteral("Select Animals"), this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(pnlTitle);
    layout->addWidget(pnlTitle);

    gbSource = new QGroupBox(deleting ? QStringLiteral("Show Unassigned Animals From")
                                      : QStringLiteral("Show Assigned Animals From"),
                             this);
    gbSource->setObjectName(QStringLiteral("gbSource"));
    auto *sources = new QHBoxLayout(gbSource);
    // The buttons share gbSource as parent, which makes Qt treat them as one exclusive group:
    // checking one unchecks the others.
    const auto radio = [this, sources](const char *Name, const char *Text) {
        auto *r = new QRadioButton(QLatin1String(Text), gbSource);
        r->setObjectName(QLatin1String(Name));
        sources->addWidget(r);
        return r;
    };
    rbIARMainSelected = radio("rbIARMainSelected", "IAR Main Selected");
    rbIARMainAll = radio("rbIARMainAll", "IAR Main All");
    rbAll = radio("rbAll", "All");
    layout->addWidget(gbSource);

    chkDeleteAssigned = new QCheckBox(QStringLiteral("Include animals with transactions"), this);
    chkDeleteAssigned->setObjectName(QStringLiteral("chkDeleteAssigned"));
    // In detach mode the box stays disabled and unticked, so FillList passes false for it there.
    chkDeleteAssigned->setEnabled(deleting);
    layout->addWidget(chkDeleteAssigned);

    pnlDate = new QWidget(this);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    auto *dateRow = new QHBoxLayout(pnlDate);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(new QLabel(QStringLiteral("Date Detached:"), pnlDate));
    edTheDate = new QDateEdit(pnlDate);
    edTheDate->setObjectName(QStringLiteral("edTheDate"));
    edTheDate->setCalendarPopup(true);
    edTheDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edTheDate->setDate(SysUtils::DateTimeToQDate(dbUtil::GetCurrentDateTime()));
    dateRow->addWidget(edTheDate);
    dateRow->addStretch(1);
    // The date is used by the detach alone, so a delete hides the whole row; edTheDate still
    // exists and holds the current date.
    pnlDate->setVisible(!deleting);
    layout->addWidget(pnlDate);

    lbxAnimals = new QListWidget(this);
    lbxAnimals->setObjectName(QStringLiteral("lbxAnimals"));
    lbxAnimals->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(lbxAnimals, 1);

    auto *selectRow = new QHBoxLayout;
    const auto button = [this](QBoxLayout *Row, const char *Name, const QString &Text) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        Row->addWidget(b);
        return b;
    };
    btnSelectAll = button(selectRow, "btnSelectAll", QStringLiteral("Select &All"));
    btnSelectNone = button(selectRow, "btnSelectNone", QStringLiteral("Select &None"));
    btnInvertSelection = button(selectRow, "btnInvertSelection", QStringLiteral("&Invert Selection"));
    layout->addLayout(selectRow);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Stays hidden until RunGroupDelete shows it; a detach reports no progress.
    ProgressBar->setVisible(false);
    layout->addWidget(ProgressBar);

    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    btnOK = button(okRow, "btnOK", deleting ? QStringLiteral("Delete") : QStringLiteral("Detach"));
    btnCancel = button(okRow, "btnCancel", QStringLiteral("&Cancel"));
    layout->addLayout(okRow);

    auto *status = new QHBoxLayout;
    // Panel 0 shows the number of animals listed and panel 1 the number selected; UpdateStatus
    // relies on these positions.
    for (int i = 0; i < 2; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(StatusPanels[i], 1);
    }
    layout->addLayout(status);

    // Runs a handler's work and reports whatever it throws under the given routine name. Qt does
    // not support exceptions leaving a slot, so handlers that load or change data go through this.
    const auto trapped = [](const char *Routine, auto Work) {
        try {
            Work();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
        }
    };
    for (QRadioButton *r : {rbIARMainSelected, rbIARMainAll, rbAll})
        connect(r, &QRadioButton::toggled, this, [this, trapped](bool On) {
            // Switching sources emits toggled twice, once for the button going off and once for
            // the one going on. Reacting to the second alone loads the list once.
            if (On)
                trapped("TfmSAGroupAction.FillList()", [this] { FillList(); });
        });
    connect(chkDeleteAssigned, &QCheckBox::toggled, this, [this, trapped](bool On) {
        trapped("TfmSAGroupAction.chkDeleteAssignedClick()", [this, On] {
            if (On)
                VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"), kWarning, VekMessage::mkWarning,
                                           VekMessage::taCenter);
            FillList();
        });
    });
    // These buttons change the selection and nothing else; the counts follow through
    // itemSelectionChanged below.
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { lbxAnimals->selectAll(); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { lbxAnimals->clearSelection(); });
    connect(btnInvertSelection, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lbxAnimals->count(); ++i)
            lbxAnimals->item(i)->setSelected(!lbxAnimals->item(i)->isSelected());
    });
    connect(lbxAnimals, &QListWidget::itemSelectionChanged, this, [this] { UpdateStatus(); });
    connect(btnOK, &QPushButton::clicked, this, [this, trapped] { trapped("TfmSAGroupAction.btnOKClick()", [this] { Confirm(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // During a delete this click arrives through processEvents in the progress callback. It
        // must not close the window then, so it leaves a request that the callback picks up; at
        // other times it closes the window as rejected.
        if (FRunning)
            FCancelRequested = true;
        else
            reject();
    });

    const bool listed = Selected && Selected->Count() > 0;
    // Picks the narrowest source that has something to show. With 5 animals and FellBack false it
    // is the selected ones, with 5 animals and FellBack true it is all in the register, and with a
    // null or empty list it is all animals.
    QRadioButton *first = listed && !FellBack ? rbIARMainSelected : listed ? rbIARMainAll : rbAll;
    // Must come after the connections above: checking the button fires toggled, and that is what
    // fills the list for the first time.
    first->setChecked(true);
    // Sets the counts even when the first fill failed and its error was trapped before FillList
    // reached its own update.
    UpdateStatus();
    resize(460, 520);
}

// Translates the checked button into the source code that LoadEntries takes. The last case is the
// default, so it also covers the time before a button is checked.
int TfmSAGroupAction::Source() const
{
    return rbIARMainSelected->isChecked() ? GroupActions::gsRegisterSelected
           : rbIARMainAll->isChecked()    ? GroupActions::gsRegisterAll
                                          : GroupActions::gsAll;
}

void TfmSAGroupAction::FillList()
{
    lbxAnimals->clear();
    for (const GroupActions::TGroupEntry &e :
         GroupActions::LoadEntries(FMode, Source(), chkDeleteAssigned->isChecked(), FSelected)) {
        // Passing the list to the constructor adds the item to it and gives the list ownership, so
        // nothing here deletes it. The AnimalID travels in UserRole because the visible text is
        // the Visual ID.
        auto *item = new QListWidgetItem(e.VisualID, lbxAnimals);
        item->setData(Qt::UserRole, e.AnimalID);
    }
    UpdateStatus();
}

QList<int> TfmSAGroupAction::SelectedAnimalIDs() const
{
    // Walks the rows by index because selectedItems does not promise list order.
    QList<int> ids;
    for (int i = 0; i < lbxAnimals->count(); ++i)
        if (lbxAnimals->item(i)->isSelected())
            ids.append(lbxAnimals->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

void TfmSAGroupAction::UpdateStatus()
{
    StatusPanels[0]->setText(QString::number(lbxAnimals->count()) + QStringLiteral(" Animals Listed"));
    StatusPanels[1]->setText(QString::number(lbxAnimals->selectedItems().size()) + QStringLiteral(" Animals Selected"));
}

// An answer of 6 is Yes. Any other answer changes no animals but still closes the window with
// result 1.
void TfmSAGroupAction::Confirm()
{
    const QString question =
        FMode == GroupActions::gmDelete
            ? QStringLiteral("Do you want to delete these animals and remove them from all transactions, including "
                             "weights & traits?")
            : QStringLiteral("Do you want to detach these animals from their mobs?\r\n\r\nNOTE: Animals with "
                             "transactions after the detach date cannot be attached to another mob until the animal "
                             "is removed from any such transactions.");
    // The window closes with OK whatever the answer; the register then shows its animals again.
    const auto close = qScopeGuard([this] { done(1); });
    // The closing guard is already armed here, so it covers this return, the normal end and an
    // exception alike. If the detach throws, the window is closed first and the trap around
    // Confirm then reports the error.
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"), question, VekMessage::mkQuestion,
                                   VekMessage::taCenter) != 6)
        return;
    if (FMode == GroupActions::gmDelete) {
        RunGroupDelete();
        return;
    }
    Global::BeginBusyCursor();
    // This guard is destroyed before the closing one, so the busy cursor ends before the window
    // closes.
    const auto done = qScopeGuard([] { Global::EndBusyCursor(); });
    GroupActions::DetachAnimals(SelectedAnimalIDs(), SysUtils::QDateToDateTime(edTheDate->date()));
}

// Runs the delete under a progress bar and lets the user stop it from the callback. Exceptions are
// reported here and go no further, so Confirm then closes the window as usual.
void TfmSAGroupAction::RunGroupDelete()
{
    // Taken before the work starts, because the callback processes events and the list's selection
    // could change during the delete.
    const QList<int> ids = SelectedAnimalIDs();
    FCancelRequested = false;
    // Turns the Cancel button from closing the window into requesting a stop; the guard below
    // turns it back however the delete ends.
    FRunning = true;
    Global::BeginBusyCursor();
    ProgressBar->setRange(0, int(ids.size()));
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    const auto done = qScopeGuard([this] {
        FRunning = false;
        ProgressBar->setVisible(false);
        Global::EndBusyCursor();
    });
    try {
        // The callback's result decides whether the delete goes on: true continues, false gives up
        // and has the changes rolled back.
        GroupActions::GroupDeleteAnimals(ids, [this](int Done) {
            ProgressBar->setValue(Done);
            // The delete runs on the window's own thread, so without this the bar would not redraw
            // and a click on Cancel would not be noticed until the end.
            QApplication::processEvents();
            if (!FCancelRequested)
                return true;
            if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Warning"),
                                           QStringLiteral("Are you sure you want to cancel the group delete?\r\nIf you "
                                                          "cancel the group delete, all changes will be rolled back."),
                                           VekMessage::mkNote, VekMessage::taLeftJustify) == 6)
                return false;
            // The user chose to carry on. Clearing the request keeps the question from coming up
            // again at the next step unless Cancel is clicked once more.
            FCancelRequested = false;
            return true;
        });
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("GroupDeleteAnimals"));
    }
}

namespace GroupActionForm {

namespace {

// Result 1 comes from Confirm, which sets it whatever was answered. True therefore tells the
// caller that the window was closed through OK, not that an animal was changed.
bool Run(int Mode, const TAnimalList *Selected, bool FellBack)
{
    TfmSAGroupAction form(Mode, Selected, FellBack);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace

bool DeleteAnimals(const TAnimalList *Selected, bool FellBack)
{
    return Run(GroupActions::gmDelete, Selected, FellBack);
}

bool DetachAnimals(const TAnimalList *Selected, bool FellBack)
{
    return Run(GroupActions::gmDetach, Selected, FellBack);
}

} // namespace GroupActionForm
