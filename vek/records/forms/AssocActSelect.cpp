/*
 * Lets the user choose and order the activities associated with an operation, by moving rows
 * between a grid of available items and a grid of chosen ones. Each row's item carries a pointer
 * to a heap TPadActivity, and moving a row moves that pointer without touching the database. The
 * constructor opens the association query and finds the primary activity before it fills the
 * grids, as both decide which activities are offered. Nothing is stored until OK, when the order
 * of the chosen grid becomes the stored ProcessOrder.
 */
#include "vek/records/forms/AssocActSelect.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace {

QString Tr(const char *Text)
{
    // The fixed context lets the free functions here share the translations of the dialog class.
    return QCoreApplication::translate("TfmAssocActSelect", Text);
}

QTableWidget *MakeGrid(QWidget *Parent, const QString &Name)
{
    auto *grid = new QTableWidget(0, 1, Parent);
    grid->setObjectName(Name);
    grid->setHorizontalHeaderLabels({Tr("Activities")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both grids are drag source and drop target, but the drop itself is carried out by the
    // dialog's eventFilter() and not by the table widget.
    grid->setDragEnabled(true);
    grid->setAcceptDrops(true);
    grid->viewport()->setAcceptDrops(true);
    grid->setDragDropMode(QAbstractItemView::DragDrop);
    grid->setDefaultDropAction(Qt::MoveAction);
    return grid;
}

QToolButton *MakeButton(QWidget *Parent, const QString &Name, const QString &Text, const QString &Hint)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    b->setToolTip(Hint);
    b->setMinimumWidth(36);
    return b;
}

bool FieldFlag(TDataSet *Q, const char *Name, bool Default)
{
    TField *f = Q->FindField(QLatin1String(Name));
    // Default covers only a field that the query does not return. A field that is present but null
    // reads as false, even when Default is true.
    if (!f)
        return Default;
    return !f->IsNull() && f->AsBoolean();
}

} // namespace

bool TfmAssocActSelect::IsAllowedCandidate(int P, int A)
{
    // P selects the set that A has to belong to. P = 6 accepts A = 17, while P = 3 refuses it
    // because the smaller set lacks 17. The rule is not symmetric: P = 17 accepts A = 3, but P = 3
    // does not accept A = 17.
    static const std::set<int> harvests = {3, 6, 7, 9, 11, 12, 16, 17, 18, 20};
    static const std::set<int> applications = {3, 7, 9, 11, 12, 16};
    switch (P) {
    case 1:
    case 8:
    case 10:
    case 14:
    case 6:
        return harvests.count(A) > 0;
    case 3:
    case 7:
    case 9:
    case 11:
    case 12:
    case 16:
    case 15:
    case 17:
        return applications.count(A) > 0;
    case 18:
        // 18 and 20 exclude each other, though both belong to the larger set and either may
        // accompany the other primaries that use it.
        return A != 20 && harvests.count(A) > 0;
    case 20:
        return A != 18 && harvests.count(A) > 0;
    default:
        // A primary that is not listed accepts nothing, so a new one needs a case here before the
        // dialog can offer it any items.
        return false;
    }
}

TfmAssocActSelect::TfmAssocActSelect(TOperation *Operation, QWidget *Parent) : QDialog(Parent), FOperation(Operation)
{
    setObjectName(QStringLiteral("fmAssocActSelect"));
    setWindowTitle(Tr("Configure Associated Operation Activities settings"));
    auto *layout = new QVBoxLayout(this);
    Title = new QLabel(this);
    Title->setObjectName(QStringLiteral("Title"));
    QFont bold = Title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Title->setFont(bold);
    Title->setAlignment(Qt::AlignCenter);
    Title->setText(QString(Operation->Operation).replace(QLatin1Char('&'), Tr("and")));
    layout->addWidget(Title);

    auto *lists = new QGridLayout;
    grdMaster = MakeGrid(this, QStringLiteral("grdMaster"));
    grdSelect = MakeGrid(this, QStringLiteral("grdSelect"));
    auto *available = new QLabel(Tr("Available &Items List"), this), *chosen = new QLabel(Tr("Chosen Items &List"), this);
    // The shortcut letters in the two captions work only through a buddy, which receives the
    // focus.
    available->setBuddy(grdMaster);
    chosen->setBuddy(grdSelect);
    lists->addWidget(available, 0, 0);
    lists->addWidget(chosen, 0, 2);
    lists->addWidget(grdMaster, 1, 0);
    lists->addWidget(grdSelect, 1, 2);
    auto *moves = new QVBoxLayout;
    btnInclude = MakeButton(this, QStringLiteral("btnInclude"), QStringLiteral(">"), Tr("Include"));
    btnIncAll = MakeButton(this, QStringLiteral("btnIncAll"), QStringLiteral(">>"), Tr("Include all"));
    btnExclude = MakeButton(this, QStringLiteral("btnExclude"), QStringLiteral("<"), Tr("Exclude"));
    btnExAll = MakeButton(this, QStringLiteral("btnExAll"), QStringLiteral("<<"), Tr("Exclude all"));
    btnMoveUp = MakeButton(this, QStringLiteral("btnMoveUp"), Tr("Up"), Tr("Move up"));
    btnMoveDown = MakeButton(this, QStringLiteral("btnMoveDown"), Tr("Down"), Tr("Move down"));
    moves->addStretch();
    for (QToolButton *b : {btnInclude, btnIncAll, btnExclude, btnExAll})
        moves->addWidget(b);
    moves->addSpacing(16);
    moves->addWidget(btnMoveUp);
    moves->addWidget(btnMoveDown);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    layout->addLayout(lists);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->hide();
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnok"));
    layout->addWidget(buttons);
    // The choices are written before the dialog closes, so they are already stored when the
    // caller's exec() returns.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        btnokClick();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnInclude, &QToolButton::clicked, this, &TfmAssocActSelect::btnIncludeClick);
    connect(btnExclude, &QToolButton::clicked, this, &TfmAssocActSelect::btnExcludeClick);
    connect(btnIncAll, &QToolButton::clicked, this, &TfmAssocActSelect::btnIncAllClick);
    connect(btnExAll, &QToolButton::clicked, this, &TfmAssocActSelect::btnExAllClick);
    connect(btnMoveUp, &QToolButton::clicked, this, &TfmAssocActSelect::btnMoveUpClick);
    connect(btnMoveDown, &QToolButton::clicked, this, &TfmAssocActSelect::btnMoveDownClick);
    // A double click does the same as the button and respects its enabled state.
    connect(grdMaster, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnInclude->isEnabled())
            btnIncludeClick();
    });
    connect(grdSelect, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnExclude->isEnabled())
            btnExcludeClick();
    });
    // The filter is needed on both objects: key events reach the grid, while drag and drop events
    // reach its viewport.
    for (QTableWidget *grid : {grdMaster, grdSelect}) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    resize(560, 420);

    // This user's association rows; new rows get this user.
    const int user = MultiClient::GetUserID();
    // Stays open while the dialog is shown. It must be opened before the grids are filled, as
    // FillGrid() searches it to leave out the items already chosen.
    qryOpAct = std::make_unique<TovQuery>();
    qryOpAct->SetDatabaseName(dbUtil::CurrentDataAlias);
    qryOpAct->SetRequestLive(true);
    qryOpAct->SetSQL(QStringLiteral("SELECT * FROM OperationActivities WHERE UserID = %1").arg(user));
    qryOpAct->OnNewRecord = [user](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("UserID"))->SetAsInteger(user);
    };
    qryOpAct->BeforeEdit = [](TDataSet *DataSet) {
        if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
            log->BeforeEdit(DataSet, QStringLiteral("OperationActivities"));
    };
    qryOpAct->BeforePost = [](TDataSet *DataSet) {
        if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
            log->BeforePost(DataSet, QStringLiteral("OperationActivities"));
    };
    qryOpAct->Open();

    // Must be known before the FillGrid() calls, which test each activity against it.
    FPrimary = PadOperations::GetPrimaryActivityID(Operation->OperationID);
    FillGrid(grdMaster, QStringLiteral("SELECT * FROM Activities "), true);
    FillGrid(grdSelect,
             QStringLiteral("SELECT Activities.*,OperationActivities.CanFinish, OperationActivities.CanDisable, "
                            "OperationActivities.Enabled FROM Activities INNER JOIN OperationActivities ON "
                            "OperationActivities.ActivityID=Activities.ActivityID WHERE (OperationID=%1) AND "
                            "(IsVisible <> 0) ORDER BY OperationActivities.ProcessOrder")
                 .arg(Operation->OperationID),
             false);
}

TfmAssocActSelect::~TfmAssocActSelect()
{
    // The items hold plain pointers that Qt does not delete, so the activities are freed here,
    // while the grids still exist as children of the dialog.
    dbUtil::SafeCloseDataset(qryOpAct.get());
    FreeActivities(grdMaster);
    FreeActivities(grdSelect);
}

TPadActivity *TfmAssocActSelect::ActivityAt(QTableWidget *Grid, int Row)
{
    // Gives null for a row outside the grid, such as the current row -1 of an empty grid. Callers
    // can pass any row and test the result.
    if (Row < 0 || Row >= Grid->rowCount() || !Grid->item(Row, 0))
        return nullptr;
    return static_cast<TPadActivity *>(Grid->item(Row, 0)->data(Qt::UserRole).value<void *>());
}

void TfmAssocActSelect::FreeActivities(QTableWidget *Grid)
{
    for (int r = 0; r < Grid->rowCount(); ++r)
        delete ActivityAt(Grid, r);
    // Removing the rows straight away leaves no item behind that points to a deleted activity.
    Grid->setRowCount(0);
}

void TfmAssocActSelect::FillGrid(QTableWidget *Grid, const QString &SQL, bool Master)
{
    FreeActivities(Grid);
    // Without a primary activity there is nothing to test candidates against, so both grids stay
    // empty.
    if (FPrimary == -1)
        return;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int a = q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        // The primary activity passes this test even when it is disabled, but still has to pass
        // the ones below.
        if (!ListRefresh::IsActivityEnabled(a) && a != FPrimary)
            continue;
        // An activity with a visible association belongs in the chosen grid and is not offered
        // twice. One whose association is stored but hidden remains available.
        if (Master && qryOpAct->Locate(QStringLiteral("OperationID;ActivityID"),
                                       QVariantList{FOperation->OperationID, a}) &&
            FieldFlag(qryOpAct.get(), "IsVisible", false))
            continue;
        if (!IsAllowedCandidate(FPrimary, a))
            continue;
        // An operation that allows multiples accepts only activities that allow them too; other
        // operations take either kind.
        if (FOperation->MultipleAllowed && !FieldFlag(q.get(), "MultipleAllowed", false))
            continue;
        auto *activity = new TPadActivity;
        activity->Activity = dbRecs::GetDisplayNameForActivityID(a);
        activity->ActivityID = a;
        activity->UsesPaddocks = FieldFlag(q.get(), "UsesPaddocks", false);
        activity->UsesCroppedAreas = FieldFlag(q.get(), "UsesCroppedAreas", false);
        activity->MultipleAllowed = FieldFlag(q.get(), "MultipleAllowed", false);
        activity->NeedArea = FieldFlag(q.get(), "NeedArea", false);
        // CanFinish, CanDisable and Enabled count as true when the grid's SQL does not return
        // them, so a newly included activity starts with all three set in that case.
        activity->CanFinish = FieldFlag(q.get(), "canfinish", true);
        activity->CanDisable = FieldFlag(q.get(), "candisable", true);
        activity->Enabled = FieldFlag(q.get(), "enabled", true);
        activity->IsVisible = FieldFlag(q.get(), "IsVisible", true);
        const int row = Grid->rowCount();
        Grid->insertRow(row);
        auto *item = new QTableWidgetItem(QLatin1Char(' ') + activity->Activity);
        // From here the grid is responsible for the activity. Each filled row must carry one, as
        // moving, swapping and freeing depend on it.
        item->setData(Qt::UserRole, QVariant::fromValue<void *>(activity));
        Grid->setItem(row, 0, item);
    }
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
}

void TfmAssocActSelect::MoveRow(QTableWidget *From, QTableWidget *To, int Row)
{
    if (!ActivityAt(From, Row)) {
        QApplication::beep();
        return;
    }
    // takeItem() hands the item over before the row goes; removeRow() alone would delete it and
    // lose the only pointer to the activity.
    QTableWidgetItem *item = From->takeItem(Row, 0);
    From->removeRow(Row);
    const int row = To->rowCount();
    To->insertRow(row);
    To->setItem(row, 0, item);
    To->setCurrentCell(row, 0);
}

void TfmAssocActSelect::MoveAll(QTableWidget *From, QTableWidget *To)
{
    From->setUpdatesEnabled(false);
    // Row 0 is taken each time because the remaining rows shift up, which also keeps their order.
    // The loop ends only because MoveRow() removes the row, so every row must carry an activity.
    while (From->rowCount() > 0)
        MoveRow(From, To, 0);
    From->setUpdatesEnabled(true);
}

void TfmAssocActSelect::btnIncludeClick()
{
    MoveRow(grdMaster, grdSelect, grdMaster->currentRow());
}

void TfmAssocActSelect::btnExcludeClick()
{
    MoveRow(grdSelect, grdMaster, grdSelect->currentRow());
}

void TfmAssocActSelect::btnIncAllClick()
{
    MoveAll(grdMaster, grdSelect);
}

void TfmAssocActSelect::btnExAllClick()
{
    MoveAll(grdSelect, grdMaster);
}

void TfmAssocActSelect::Swap(int Delta)
{
    const int row = grdSelect->currentRow(), other = row + Delta;
    // Covers an empty grid and both ends: with row 0 and Delta -1 the other row is -1, which has
    // no activity, so the dialog beeps and changes nothing.
    if (!ActivityAt(grdSelect, row) || !ActivityAt(grdSelect, other)) {
        QApplication::beep();
        return;
    }
    // Both items are taken out before either is set, since setting an item into an occupied cell
    // deletes the one that is there.
    QTableWidgetItem *a = grdSelect->takeItem(row, 0), *b = grdSelect->takeItem(other, 0);
    grdSelect->setItem(row, 0, b);
    grdSelect->setItem(other, 0, a);
    // The selection follows the moved item, so repeated clicks carry it further.
    grdSelect->setCurrentCell(other, 0);
}

void TfmAssocActSelect::btnMoveUpClick()
{
    Swap(-1);
}

void TfmAssocActSelect::btnMoveDownClick()
{
    Swap(1);
}

bool TfmAssocActSelect::eventFilter(QObject *Watched, QEvent *Event)
{
    QTableWidget *grid = nullptr;
    for (QTableWidget *g : {grdMaster, grdSelect})
        if (Watched == g || Watched == g->viewport())
            grid = g;
    if (!grid)
        return QDialog::eventFilter(Watched, Event);
    QTableWidget *other = grid == grdMaster ? grdSelect : grdMaster;
    QToolButton *button = grid == grdMaster ? btnInclude : btnExclude;
    switch (Event->type()) {
    case QEvent::KeyRelease:
        // The space bar moves the current row just as the button does; a disabled button blocks
        // it.
        if (static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space && button->isEnabled()) {
            button->click();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(Event);
        // Only a drag from the opposite grid is accepted, so rows cannot be reordered by dragging
        // within one grid; the Up and Down buttons do that.
        const bool ok = drag->source() == other && ActivityAt(other, other->currentRow());
        ok ? drag->acceptProposedAction() : drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(Event);
        if (drop->source() == other && ActivityAt(other, other->currentRow())) {
            // The source's current row is moved and the dragged data is not read. With single
            // selection the two are the same row.
            MoveRow(other, grid, other->currentRow());
            drop->setDropAction(Qt::CopyAction); // the row moved already: the source must not remove anything
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfmAssocActSelect::btnokClick()
{
    Global::BeginBusyCursor();
    const int operation = FOperation->OperationID;
    // Closed while the statement below changes the same table, and opened again afterwards so that
    // Locate() and Edit() work on the changed rows.
    qryOpAct->Close();
    try {
        // Hides the optional associations first, and the loop below shows the chosen ones again,
        // so an item moved out of the chosen grid ends up hidden and not deleted. Rows where
        // CanFinish or CanDisable is 0 keep their visibility.
        dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE OperationActivities SET IsVisible = False WHERE (CanFinish <> 0) AND "
                                              "(CanDisable <> 0) AND (OperationID = %1)")
                                   .arg(operation),
                               dbUtil::CurrentDataAlias);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle());
    }
    qryOpAct->Open();
    // Numbering continues after the rows still visible: a highest order of 2 makes the chosen rows
    // 3, 4 and so on, and the default of -1 makes the first one 0. Only the relative order counts,
    // as the grid is read back sorted by ProcessOrder.
    int order = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MAX(processorder) FROM OperationActivities WHERE "
                                                       "(OperationID = %1) AND (IsVisible <> 0) ")
                                            .arg(operation),
                                        -1, dbUtil::CurrentDataAlias) +
                1;
    for (int r = 0; r < grdSelect->rowCount(); ++r) {
        const TPadActivity *a = ActivityAt(grdSelect, r);
        if (!a)
            continue;
        try {
            // Reuses a stored association, including one just hidden, so that an activity does not
            // get a second row for the operation.
            if (qryOpAct->Locate(QStringLiteral("OperationID;ActivityID"), QVariantList{operation, a->ActivityID}))
                qryOpAct->Edit();
            else
                qryOpAct->Append();
            qryOpAct->FieldByName(QStringLiteral("OperationID"))->SetAsInteger(operation);
            qryOpAct->FieldByName(QStringLiteral("ProcessOrder"))->SetAsInteger(order);
            qryOpAct->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(a->ActivityID);
            qryOpAct->FieldByName(QStringLiteral("CanFinish"))->SetAsBoolean(a->CanFinish);
            qryOpAct->FieldByName(QStringLiteral("CanDisable"))->SetAsBoolean(a->CanDisable);
            qryOpAct->FieldByName(QStringLiteral("Enabled"))->SetAsBoolean(a->Enabled);
            qryOpAct->FieldByName(QStringLiteral("IsVisible"))->SetAsBoolean(true);
            qryOpAct->Post();
            dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE OperationActivities SET IsVisible = TRUE WHERE (OperationID = "
                                                  "%1) AND (ActivityID = %2)")
                                       .arg(operation)
                                       .arg(a->ActivityID),
                                   dbUtil::CurrentDataAlias);
        } catch (...) {
            // Drops the unfinished edit or insert, so the query is back in browse state before the
            // next row is searched for.
            if (qryOpAct->State() != dsBrowse)
                qryOpAct->Cancel();
            Errors::ShowErrorTrap(std::current_exception(), windowTitle());
        }
        ++order;
    }
    dbUtil::SafeCloseDataset(qryOpAct.get());
    Global::EndBusyCursor();
}

namespace PadOperations {

bool ShowAssocActSelect(TOperation *Operation, QWidget *Parent)
{
    TfmAssocActSelect form(Operation, Parent);
    // True only after OK. The form keeps the Operation pointer while it runs, so the object must
    // exist until this returns.
    return form.exec() == QDialog::Accepted;
}

} // namespace PadOperations
