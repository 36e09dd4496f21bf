/*
 * Keeps one reusable tool window that lists the default map's checkpoints and sets the drawing
 * date of the attached view to the row chosen. ShowMapCheckpointsForm creates the window on first
 * use, attaches the view, fills the list and notes whether the view was read-only; the click
 * handlers then work on the current row and that view. Each row carries its checkpoint ID and date
 * as item data, which Info reads back, so nothing is parsed from the visible text. Closing puts
 * the drawing date back to 0 and hides the window, while the destructor stores the settings and
 * clears the shared pointer.
 */
#include "lib/ovmap/MapPickCheckpoint.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapNewCheckpoint.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapSettings.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/dbMapUtil.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString ShowAllKey = QStringLiteral("MA_ShowAllCP");
const QString TopKey = QStringLiteral("MA_CheckToolTop");
const QString LeftKey = QStringLiteral("MA_CheckToolLeft");
constexpr int IDRole = Qt::UserRole;
constexpr int DateRole = Qt::UserRole + 1;

// Returned by reference, so callers can assign the pointer as well as read it. It is null until
// the first show and again once the window has been destroyed.
TMapCheckpointsForm *&TheForm()
{
    static TMapCheckpointsForm *form = nullptr;
    return form;
}

// The list owns the new item, so the clear() in FillList deletes it. Both values sit on column 0,
// the date as a plain double that Info turns back into a TDateTime.
QTreeWidgetItem *AddRow(QTreeWidget *List, const QString &Caption, const QString &Description, int ID,
                        TDateTime Date)
{
    auto *item = new QTreeWidgetItem(List, {Caption, Description});
    item->setData(0, IDRole, ID);
    item->setData(0, DateRole, double(Date));
    return item;
}

} // namespace

TMapCheckpointsForm::TMapCheckpointsForm(QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MapCheckpointsForm"));
    setWindowTitle(QStringLiteral("Checkpoints"));
    auto *outer = new QVBoxLayout(this);
    lvCheckpoints = new QTreeWidget(this);
    lvCheckpoints->setObjectName(QStringLiteral("lvCheckpoints"));
    lvCheckpoints->setHeaderLabels({QStringLiteral("Date/Time"), QStringLiteral("Description")});
    lvCheckpoints->setRootIsDecorated(false);
    lvCheckpoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCheckpoints->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCheckpoints->header()->resizeSection(0, 140);
    lvCheckpoints->header()->resizeSection(1, 150);
    lvCheckpoints->setMinimumWidth(300);
    outer->addWidget(lvCheckpoints, 1);
    cbShowAll = new QCheckBox(QStringLiteral("Show All"), this);
    cbShowAll->setObjectName(QStringLiteral("cbShowAll"));
    cbShowAll->setChecked(MapSettings::ConfigInteger(ShowAllKey, 1) != 0);
    cbHighlight = new QCheckBox(QStringLiteral("Highlight New && Changed Objects "), this);
    cbHighlight->setObjectName(QStringLiteral("cbHighlight"));
    outer->addWidget(cbShowAll);
    outer->addWidget(cbHighlight);
    auto *buttons = new QHBoxLayout;
    btnShow = new QPushButton(QStringLiteral("Show"), this);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btDelete = new QToolButton(this);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btDelete->setText(QStringLiteral("Hide"));
    btDelete->setToolTip(QStringLiteral("Hide the selected checkpoint"));
    btnCreate = new QPushButton(QStringLiteral("Create..."), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnShow);
    buttons->addWidget(btDelete);
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    // Turns a member function into a slot that runs inside AppHooks::Guarded. The inner lambda
    // copies Step, so it stays valid after the constructor returns, and it takes no arguments, so
    // those of the signals are dropped.
    const auto guarded = [this](void (TMapCheckpointsForm::*Step)()) {
        return [this, Step] { AppHooks::Guarded([this, Step] { (this->*Step)(); }); };
    };
    connect(btnShow, &QPushButton::clicked, this, guarded(&TMapCheckpointsForm::ShowClick));
    connect(lvCheckpoints, &QTreeWidget::itemDoubleClicked, this, guarded(&TMapCheckpointsForm::ShowClick));
    connect(btDelete, &QToolButton::clicked, this, guarded(&TMapCheckpointsForm::HideClick));
    connect(btnCreate, &QPushButton::clicked, this, guarded(&TMapCheckpointsForm::CreateClick));
    connect(btnClose, &QPushButton::clicked, this, guarded(&TMapCheckpointsForm::CloseClick));
    connect(cbShowAll, &QCheckBox::clicked, this, guarded(&TMapCheckpointsForm::FillList));
    // Connected to clicked, which setChecked does not emit: ShowMapCheckpointsForm can match the
    // box to the view without changing the view's options.
    connect(cbHighlight, &QCheckBox::clicked, this, [this](bool On) {
        AppHooks::Guarded([this, On] {
            if (!FView)
                return;
            // Sets or clears this one flag and leaves the view's other options as they are.
            FView->SetMapViewOptions(On ? FView->ViewOptions | voHighlightCheckpointObjects
                                        : FView->ViewOptions & ~voHighlightCheckpointObjects);
            FView->InvalidateMap();
        });
    });
    resize(330, 300);
    // Kept on the screen: a stored place beyond it is pulled back.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // With nothing stored the window opens at the top right. The limits use the size set by
    // resize, which therefore has to come first: on a screen 1920 wide, a window 330 wide gets at
    // most left 1590, so a stored 2500 becomes 1590.
    const int top = MapSettings::ConfigInteger(TopKey, 0);
    const int left = MapSettings::ConfigInteger(LeftKey, screen.width() - width());
    move(std::min(screen.width() - width(), left), std::min(screen.height() - height(), top));
}

// The place and the "Show All" state are stored here and not on closing, since closing only hides
// the window. The child widgets still exist at this point; QWidget's own destructor deletes them
// afterwards. Clearing the shared pointer matters also when Qt deletes the window along with its
// parent view, because the next show would otherwise use a dead window.
TMapCheckpointsForm::~TMapCheckpointsForm()
{
    MapSettings::StoreConfigInteger(ShowAllKey, cbShowAll->isChecked() ? 1 : 0);
    MapSettings::StoreConfigInteger(TopKey, y());
    MapSettings::StoreConfigInteger(LeftKey, x());
    if (TheForm() == this)
        TheForm() = nullptr;
}

void TMapCheckpointsForm::SetMapView(TMapView *View)
{
    FView = View;
}

TCheckpointInfo TMapCheckpointsForm::Info(const QTreeWidgetItem *Item) const
{
    return {Item->data(0, IDRole).toInt(), Item->data(0, DateRole).toDouble()};
}

// Rebuilds the whole list: "Now!", the checkpoints from newest to oldest, then "Start". The two
// fixed rows have ID 0, which HideClick refuses. Without a view or a default map they are the only
// rows.
void TMapCheckpointsForm::FillList()
{
    lvCheckpoints->clear();
    AddRow(lvCheckpoints, QStringLiteral("Now!"), QStringLiteral("Show current map"), 0, -2);
    TMap *map = FView ? FView->GetDefaultMap() : nullptr;
    if (map) {
        QString sql = QStringLiteral("SELECT Description, CheckpointID, CheckpointDate FROM Checkpoints WHERE MapID=") +
                      QString::number(map->GetID());
        // The store writes no Hidden value: a checkpoint without one has never been hidden.
        if (!cbShowAll->isChecked())
            sql += QStringLiteral(" AND (Hidden=0 OR Hidden IS NULL) ");
        sql += QStringLiteral(" ORDER BY CheckpointDate DESC");
        TovQuery *q = dbMapUtil::MapFetchSQL(sql, {spMapNoClientID});
        // MapClearSQL is called on both ways out, so an exception while the rows are read does not
        // skip it.
        try {
            for (q->First(); !q->Eof(); q->Next()) {
                const TDateTime date = q->FieldByName(QStringLiteral("CheckpointDate"))->AsDateTime();
                AddRow(lvCheckpoints, SysUtils::DateTimeToStr(date), q->FieldByName(QStringLiteral("Description"))->AsString(),
                       q->FieldByName(QStringLiteral("CheckpointID"))->AsInteger(), date);
            }
        } catch (...) {
            dbMapUtil::MapClearSQL();
            throw;
        }
        dbMapUtil::MapClearSQL();
    }
    AddRow(lvCheckpoints, QStringLiteral("Start"), QStringLiteral("Show starting map"), 0, 1.0);
    // The dates in full, whatever the font.
    lvCheckpoints->resizeColumnToContents(0);
    // 140 is a lower limit only: contents 120 wide give 140, contents 180 wide stay at 180.
    if (lvCheckpoints->columnWidth(0) < 140)
        lvCheckpoints->setColumnWidth(0, 140);
}

// Hands the row's date to the view, for the fixed rows -2 or 1.0. Also runs on a double click in
// the list.
void TMapCheckpointsForm::ShowClick()
{
    QTreeWidgetItem *item = lvCheckpoints->currentItem();
    if (!item || !FView)
        return;
    FView->SetDrawingDate(Info(item).CheckpointDate);
    // Done after the date change, so a view that was read-only when the window was opened ends up
    // read-only whatever date is shown.
    if (ViewWasReadOnly)
        FView->SetReadOnly(true);
    FView->InvalidateMap();
}

void TMapCheckpointsForm::HideClick()
{
    QTreeWidgetItem *item = lvCheckpoints->currentItem();
    // Stops at the fixed rows too, as their ID 0 belongs to no stored checkpoint.
    if (!item || Info(item).CheckpointID <= 0)
        return;
    TAppMessageRequest ask;
    ask.Caption = QStringLiteral("Hide Checkpoint!");
    ask.Text = QStringLiteral("Hide checkpoint \"%1 - %2\" .. are you sure?\r\n(Use the \"Show All\" box to reveal "
                              "later)")
                   .arg(item->text(0), item->text(1));
    ask.Kind = 0;
    ask.Buttons = TAppButtons::YesNo;
    ask.DefaultResult = kAppResultNo;
    if (AppHooks::ShowMessageBox(ask) != kAppResultYes)
        return;
    // Only marks the record, which stays in the table. With "Show All" ticked the row is therefore
    // still listed after the refill.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Checkpoints SET Hidden=1 WHERE CheckpointID=") +
                              QString::number(Info(item).CheckpointID),
                          {spMapNoClientID});
    FillList();
}

void TMapCheckpointsForm::CreateClick()
{
    TMap *map = FView ? FView->GetDefaultMap() : nullptr;
    if (!map)
        return;
    // Filled by the dialog but not needed here, because FillList reads the new checkpoint from the
    // database.
    int id = 0;
    if (MapNewCheckpoint::ShowMapNewCheckpointForm(map->GetID(), id)) {
        FillList();
        FView->InvalidateMap();
    }
}

// Goes through close(), so the button and the window's own close box both end in closeEvent and
// its reset of the view.
void TMapCheckpointsForm::CloseClick()
{
    close();
}

void TMapCheckpointsForm::closeEvent(QCloseEvent *Event)
{
    AppHooks::Guarded([this] {
        if (!FView)
            return;
        FView->SetDrawingDate(0);
        if (ViewWasReadOnly)
            FView->SetReadOnly(true);
        FView->InvalidateMap();
    });
    // Accepted: the window is hidden and kept (it is not deleted on close).
    QWidget::closeEvent(Event);
}

namespace MapPickCheckpoint {

// The administrator check comes before anything is created. A window that already exists is reused
// with the new view, but its Qt parent stays the view it was first created with. View must not be
// null, as its read-only state and options are read here.
bool ShowMapCheckpointsForm(TMapView *View)
{
    TMapManager::Instance()->EnsureUserIsAdmin();
    if (!TheForm())
        TheForm() = new TMapCheckpointsForm(View);
    TMapCheckpointsForm *form = TheForm();
    form->SetMapView(View);
    form->FillList();
    form->show();
    form->ViewWasReadOnly = View->GetReadOnly();
    form->cbHighlight->setChecked(View->ViewOptions & voHighlightCheckpointObjects);
    return true;
}

TMapCheckpointsForm *CheckpointsForm()
{
    return TheForm();
}

// Harmless without a window, as deleting null does nothing. The destructor resets the pointer, so
// a second call finds null.
void FreeCheckpointsForm()
{
    delete TheForm();
}

} // namespace MapPickCheckpoint
