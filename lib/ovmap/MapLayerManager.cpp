/*
 * Runs the layer manager window and its small dialogs for new layers, renaming, move or merge, and
 * view size limits. Two grids hold the map's groups and the selected group's layers, and rows
 * carry pointers to the map's own objects, so the grids must be filled again after the map's lists
 * change. Commands take the current row's object through NeedLayer or NeedGroup, change the map,
 * then refresh the rows and report through Changed. Groups are refreshed before layers, because
 * the layer rows are read from the group row that is current. A drag begins in the layers grid and
 * keeps its state in FDragLayer, FDragRow and FDragTarget until EndDrag clears them.
 */
#include "lib/ovmap/MapLayerManager.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmap/MapLayerManagerView.h"
#include "lib/ovmapbase/MapStore.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace MapLayerManager {
bool LayersModified = false;
}

namespace {

const QString NoLayer = QStringLiteral("No Layer selected");
const QString NoGroup = QStringLiteral("No Layer Group is selected");

TMapManager *Manager()
{
    return TMapManager::Instance();
}

// Only a Yes answer counts: No and Cancel both come back as false, so callers treat them alike and
// leave the map as it was.
bool Yes(const QString &Question)
{
    return AppHooks::AskYesNoCancel(Question) == TAppAnswer::Yes;
}

// A button of one of the boxes, wired to a guarded command.
template <typename F>
QPushButton *Button(QWidget *Parent, QLayout *Layout, const QString &Text, const char *Name, F Step)
{
    auto *button = new QPushButton(Text, Parent);
    button->setObjectName(QLatin1String(Name));
    Layout->addWidget(button);
    // Parent is the context object, so the connection ends with the form whose this pointer the
    // command has captured. Commands report a missing selection by throwing, and running them
    // through Guarded puts that wrapper between the exception and Qt's event loop.
    QObject::connect(button, &QPushButton::clicked, Parent, [Step] { AppHooks::Guarded(Step); });
    return button;
}

// The layers or groups of a list as rows: the last of the list (drawn on top) first.
template <typename L> int IndexOfRow(const L &List, int Row)
{
    // With 4 entries, row 1 gives index 3 and row 4 gives index 0. Row 0 is the header and would
    // give an index past the end, so callers must start at row 1.
    return List.Count() - Row;
}

} // namespace

// The grids of the window: the mouse with its button and cell, and the moves and release of a drag in screen
// coordinates (the press grabs the mouse, so the layers grid sees the whole drag).
class TLayerManagerGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    // When set, this takes the press in place of TStringGrid's own handling, so the handler has to
    // move the current cell itself. It may be called with a header row.
    std::function<void(Qt::MouseButton Button, int Col, int Row)> OnMouseDown;
    // Called on mouse moves whether or not a drag is under way; the handler has to check that for
    // itself.
    std::function<void(const QPoint &Global)> OnDragMove;
    std::function<void(const QPoint &Global)> OnDragEnd;
    // Runs after the grid has dealt with the key release.
    std::function<void()> OnKeyUp;
    // The data row under a screen point; -1 when there is none.
    int RowAtGlobal(const QPoint &Global) const;

protected:
    void GridMouseDown(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
};

// ---- The grids -------------------------------------------------------------------------------------------------

int TLayerManagerGrid::RowAtGlobal(const QPoint &Global) const
{
    // Points arrive from a drag that may have left this grid, so the viewport test comes first and
    // a point over the other grid gives -1. Header rows also give -1, which lets callers accept a
    // row with a simple test for greater than 0.
    const QPoint local = viewport()->mapFromGlobal(Global);
    int c = 0, r = 0;
    if (!viewport()->rect().contains(local) || !MouseToCell(local, c, r) || r < FixedRows())
        return -1;
    return r;
}

// A press that hits no cell is dropped. A press on a cell goes either to OnMouseDown or to the
// base class, not to both, so a grid with a handler has no built-in selection by mouse.
void TLayerManagerGrid::GridMouseDown(QMouseEvent *e)
{
    int c = 0, r = 0;
    if (!MouseToCell(e->position().toPoint(), c, r))
        return;
    if (OnMouseDown)
        AppHooks::Guarded([&] { OnMouseDown(e->button(), c, r); });
    else
        TStringGrid::GridMouseDown(e);
}

void TLayerManagerGrid::mouseMoveEvent(QMouseEvent *e)
{
    if (OnDragMove)
        AppHooks::Guarded([&] { OnDragMove(viewport()->mapToGlobal(e->position().toPoint())); });
}

// The point is turned into screen coordinates because the release may lie over the other grid,
// where this viewport's own coordinates mean nothing.
void TLayerManagerGrid::mouseReleaseEvent(QMouseEvent *e)
{
    if (OnDragEnd)
        AppHooks::Guarded([&] { OnDragEnd(viewport()->mapToGlobal(e->position().toPoint())); });
    TStringGrid::mouseReleaseEvent(e);
}

// The base class goes first, so the handler sees the grid after its own key handling is done.
void TLayerManagerGrid::keyReleaseEvent(QKeyEvent *e)
{
    TStringGrid::keyReleaseEvent(e);
    if (OnKeyUp)
        AppHooks::Guarded(OnKeyUp);
}

// ---- The window ------------------------------------------------------------------------------------------------

TLayerManagerForm::TLayerManagerForm(TMapView *View, TChooseLayerFlags Flags, QWidget *Parent)
    : QDialog(Parent), FView(View), FFlags(Flags)
{
    setWindowTitle(QStringLiteral("Layer Manager"));
    setWindowFlag(Qt::Tool);
    // Read once, when the window is built. It decides for the window's whole life whether the
    // fifth column with the lock holder exists, and code that touches column 4 has to test it.
    FLockColumn = MapLayerManagerView::ShiftDown(View);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Layer Manager"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addWidget(new QLabel(QStringLiteral("Currently Selected Group & Layer:"), this));
    edSelected = new QLineEdit(this);
    edSelected->setObjectName(QStringLiteral("edSelected"));
    edSelected->setReadOnly(true);
    edSelected->setFont(bold);
    edSelected->setMinimumWidth(220);
    top->addWidget(edSelected, 1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    top->addWidget(btnOK);
    top->addWidget(btnCancel);
    top->addWidget(btnHelp);
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { AppHooks::Guarded([] { MapGlobal::MappingHelpContext(33000); }); });

    // Both grids start with a header row and one data row. Default drawing is off, so what a cell
    // shows comes entirely from DrawCell; the lambda also captures the grid, because that is how
    // DrawCell tells layers from groups.
    const auto makeGrid = [this](const char *Name) {
        auto *grid = new TLayerManagerGrid(this);
        grid->setObjectName(QLatin1String(Name));
        grid->SetDefaultRowHeight(17);
        grid->SetFixedRows(1);
        grid->SetFixedCols(0);
        grid->SetRowCount(2);
        grid->SetDefaultDrawing(false);
        grid->OnDrawCell = [this, grid](int C, int R, QPainter &P, const QRect &Rect, TGridDrawState S) {
            DrawCell(grid, C, R, P, Rect, S);
        };
        return grid;
    };
    grLayerGroups = makeGrid("grLayerGroups");
    grLayerGroups->SetColCount(1);
    grLayerGroups->SetCells(0, 0, QStringLiteral("Layer Group"));
    // Any mouse button selects the group. The layers have to be read again at once, since the
    // layers grid shows only the current group.
    grLayerGroups->OnMouseDown = [this](Qt::MouseButton, int Col, int Row) {
        grLayerGroups->MoveCurrent(Col, Row, true);
        RefreshLayers();
    };
    // Moving through the groups with the keyboard reloads the layers when the key is released, not
    // for each repeat while it is held down.
    grLayerGroups->OnKeyUp = [this] { RefreshLayers(); };
    grLayers = makeGrid("grLayers");
    grLayers->SetColCount(FLockColumn ? 5 : 4);
    for (const auto &[col, width] : {std::pair{0, 16}, {1, 150}, {2, 50}, {3, 56}})
        grLayers->SetColWidths(col, width);
    if (FLockColumn)
        grLayers->SetColWidths(4, 250);
    // Only the name column can become current, so the current cell stands for a layer and not for
    // one of its flags. The grid is still asking for permission here and the row has not moved
    // yet; the queued call lets UpdateSelected run after the move and read the new row.
    grLayers->OnSelectCell = [this](int Col, int, bool &Can) {
        Can = Col == 1;
        if (Can)
            QMetaObject::invokeMethod(
                this, [this] { UpdateSelected(); }, Qt::QueuedConnection);
    };
    grLayers->OnMouseDown = [this](Qt::MouseButton Button, int Col, int Row) { LayersMouseDown(Button, Col, Row); };
    grLayers->OnDragMove = [this](const QPoint &Global) { DragMove(Global); };
    grLayers->OnDragEnd = [this](const QPoint &Global) { DragEnd(Global); };

    const auto panel = [this](const QString &Heading, QWidget *Grid) {
        auto *box = new QWidget(this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(Heading, box));
        layout->addWidget(Grid);
        return box;
    };
    auto *splitter = new QSplitter(this);
    splitter->addWidget(panel(QStringLiteral("Layer Groups"), grLayerGroups));
    splitter->addWidget(panel(QStringLiteral("Layers"), grLayers));
    splitter->setStretchFactor(1, 2);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { FitGroupColumn(8); });

    auto *layersBox = new QGroupBox(QStringLiteral("Layers..."), this);
    auto *lb = new QVBoxLayout(layersBox);
    btnAllVisible = Button(this, lb, QStringLiteral("All &Visible"), "btnAllVisible", [this] { LayersClick(true); });
    btnAllInvisible =
        Button(this, lb, QStringLiteral("All &Invisible"), "btnAllInvisible", [this] { LayersClick(false); });
    btnNewLayer = Button(this, lb, QStringLiteral("&New"), "btnNewLayer", [this] { NewLayerClick(); });
    btnDeleteLayer = Button(this, lb, QStringLiteral("&Delete"), "btnDeleteLayer", [this] { DeleteLayerClick(); });
    btnRenameLayer = Button(this, lb, QStringLiteral("&Rename"), "btnRenameLayer", [this] { RenameLayerClick(); });
    btnLayerUp = Button(this, lb, QStringLiteral("Move &Up"), "btnLayerUp", [this] { MoveLayerClick(1); });
    btnLayerDown = Button(this, lb, QStringLiteral("Move D&own"), "btnLayerDown", [this] { MoveLayerClick(-1); });
    btnDisplay = Button(this, lb, QStringLiteral("Display..."), "btnDisplay", [this] { DisplayClick(); });
    auto *groupsBox = new QGroupBox(QStringLiteral("Layer Groups..."), this);
    auto *gb = new QVBoxLayout(groupsBox);
    btnNewGroup = Button(this, gb, QStringLiteral("New"), "btnNewGroup", [this] { NewGroupClick(); });
    btnDeleteGroup = Button(this, gb, QStringLiteral("Delete"), "btnDeleteGroup", [this] { DeleteGroupClick(); });
    btnRenameGroup = Button(this, gb, QStringLiteral("Rename"), "btnRenameGroup", [this] { RenameGroupClick(); });
    btnGroupUp = Button(this, gb, QStringLiteral("Move Up"), "btnGroupUp", [this] { MoveGroupClick(1); });
    btnGroupDown = Button(this, gb, QStringLiteral("Move Down"), "btnGroupDown", [this] { MoveGroupClick(-1); });
    btnLockGroup = Button(this, gb, QStringLiteral("Lock/Unlock"), "btnLockGroup", [this] { LockGroupClick(); });
    // Display is greyed out and Lock/Unlock is hidden for users who are not administrators. Both
    // commands test the right again when they run, so they do not depend on the button state.
    const bool admin = Manager()->UserIsAdmin;
    btnDisplay->setEnabled(admin);
    btnLockGroup->setVisible(admin);

    auto *side = new QVBoxLayout;
    side->addWidget(layersBox);
    side->addWidget(groupsBox);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(splitter, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    // The extra 250 matches the width given to the lock column: the window opens 720 wide without
    // it and 970 with it.
    resize(720 + (FLockColumn ? 250 : 0), 420);
}

void TLayerManagerForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // A row selected before the grids had a height scrolled them; now that they have one, start at the top.
    for (TLayerManagerGrid *grid : {grLayerGroups, grLayers}) {
        grid->verticalScrollBar()->setValue(0);
        grid->MoveCurrent(grid->Col(), grid->Row(), false);
    }
    // The group column is fitted here because the viewport gets its real width only once the
    // window is laid out.
    FitGroupColumn(5);
}

// Makes the single group column fill its viewport less a small margin, but never narrower than 40.
// A viewport of 200 with Less 5 gives 195; one of 42 with Less 8 would give 34 and is held at 40.
void TLayerManagerForm::FitGroupColumn(int Less)
{
    grLayerGroups->SetColWidths(0, std::max(40, grLayerGroups->viewport()->width() - Less));
}

// Must be called when the window is to show another map, since the rows still point into the
// previous one. Null is allowed and leaves both grids with one blank row.
void TLayerManagerForm::SetMap(TMap *Map)
{
    FMap = Map;
    RefreshLayerGroups();
    RefreshLayers();
}

// Commands call this after altering the map: it records the change for the form and has the view
// update its layers for the user.
void TLayerManagerForm::Changed()
{
    FChanged = true;
    MapLayerManagerView::UpdateLayersForUser(FView);
}

// The group travels with its row as a cell object, so names need not be unique to find it. The
// header, a row out of range and the blank row of an empty list all give null.
TMapLayerGroup *TLayerManagerForm::GroupOfRow(int Row) const
{
    if (Row < 1 || Row >= grLayerGroups->RowCount())
        return nullptr;
    return static_cast<TMapLayerGroup *>(grLayerGroups->Objects(0, Row));
}

// The layer pointer sits in column 1, beside the name; the other columns hold text only. As with
// groups, null means that there is no layer on that row.
TMapLayer *TLayerManagerForm::LayerOfRow(int Row) const
{
    if (Row < 1 || Row >= grLayers->RowCount())
        return nullptr;
    return static_cast<TMapLayer *>(grLayers->Objects(1, Row));
}

QString TLayerManagerForm::CurrentGroup() const
{
    return grLayerGroups->Cells(0, grLayerGroups->Row());
}

TMapLayerGroup *TLayerManagerForm::CurrentGroupPtr() const
{
    return GroupOfRow(grLayerGroups->Row());
}

QString TLayerManagerForm::CurrentLayer() const
{
    return grLayers->Cells(1, grLayers->Row());
}

TMapLayer *TLayerManagerForm::CurrentLayerPtr() const
{
    return LayerOfRow(grLayers->Row());
}

// The way for commands to get their layer: it throws instead of returning null, so callers can use
// the result without a test. A row whose name is empty counts as no selection.
TMapLayer *TLayerManagerForm::NeedLayer() const
{
    TMapLayer *layer = CurrentLayerPtr();
    if (!layer || CurrentLayer().isEmpty())
        throw Exception(NoLayer);
    return layer;
}

// Partner of NeedLayer for groups. Since it throws, it should run before a command starts to
// change anything.
TMapLayerGroup *TLayerManagerForm::NeedGroup() const
{
    TMapLayerGroup *group = CurrentGroupPtr();
    if (!group)
        throw Exception(NoGroup);
    return group;
}

// Finds the row by pointer, which still works after a rename or when two layers share a name.
// Gives -1 for null or for a layer that is not listed; the row is never 0, as the search starts
// below the header.
int TLayerManagerForm::RowOfLayer(const TMapLayer *Layer) const
{
    for (int r = 1; r < grLayers->RowCount(); ++r)
        if (Layer && LayerOfRow(r) == Layer)
            return r;
    return -1;
}

int TLayerManagerForm::RowOfGroup(const TMapLayerGroup *Group) const
{
    for (int r = 1; r < grLayerGroups->RowCount(); ++r)
        if (Group && GroupOfRow(r) == Group)
            return r;
    return -1;
}

// Rebuilds the group rows from the map and tries to keep the selection by name. After a rename the
// old name is not found, so callers that hold the group move to it again with RowOfGroup.
void TLayerManagerForm::RefreshLayerGroups()
{
    const QString selected = CurrentGroup();
    QList<TMapLayerGroup *> listed;
    // Runs backwards so that the last group of the map, the topmost, lands in row 1. Groups marked
    // as hidden or for manual loading get no row, so a row number cannot be turned into an index
    // of the map's list by arithmetic.
    if (FMap)
        for (int i = FMap->Groups().Count() - 1; i >= 0; --i) {
            TMapLayerGroup *group = FMap->Groups().GetLayerGroup(i);
            if (!(group->Flags() & (gfManualLoading | gfHidden)))
                listed << group;
        }
    // A grid with no groups still keeps the header and one blank row. That row is cleared first,
    // so it cannot go on pointing to a group that has since been removed.
    grLayerGroups->SetRowCount(std::max(2, int(listed.size()) + 1));
    grLayerGroups->SetCells(0, 1, QString());
    grLayerGroups->SetObjects(0, 1, nullptr);
    for (int i = 0; i < listed.size(); ++i) {
        grLayerGroups->SetCells(0, i + 1, listed[i]->Description());
        grLayerGroups->SetObjects(0, i + 1, listed[i]);
    }
    // With equal names the first match from the top is selected. If nothing matches, the grid's
    // current row is left alone.
    for (int r = 1; r < grLayerGroups->RowCount(); ++r)
        if (!selected.isEmpty() && grLayerGroups->Cells(0, r) == selected) {
            grLayerGroups->MoveCurrent(0, r, false);
            break;
        }
    grLayerGroups->InvalidateGrid();
}

// Writes one layer into one existing row, replacing what was there. It is used for the full
// refresh and also alone after a click, so a flag toggle need not rebuild the whole list.
void TLayerManagerForm::LayerToRow(TMapLayer *Layer, int Row)
{
    const TMapLayerFlags flags = Layer->Flags();
    grLayers->SetObjects(1, Row, Layer);
    grLayers->SetCells(0, Row, flags & lfModified ? QStringLiteral("*") : QString());
    grLayers->SetCells(1, Row, Layer->Description());
    grLayers->SetCells(2, Row, flags & lfVisible ? QStringLiteral("Show") : QStringLiteral("Hide"));
    grLayers->SetCells(3, Row, flags & lfEditable ? QStringLiteral("Edit") : QStringLiteral("Locked"));
    // Without the fifth column there is no cell to fill, and the lock is not queried at all.
    if (!FLockColumn)
        return;
    QString holder;
    if (Layer->IsLockedByMe()) {
        holder = QStringLiteral("(Me)");
    } else {
        // A UserID of 0 means that nobody holds the lock, and the cell stays empty. Otherwise it
        // shows the user name, a comma and the time of the lock.
        TMapLockInfo info;
        Layer->GetLockInfo(info);
        if (info.UserID != 0)
            holder =
                Manager()->GetUserName(info.UserID) + QStringLiteral(", ") + SysUtils::DateTimeToStr(info.LockDateTime);
    }
    grLayers->SetCells(4, Row, holder);
}

// Reloads the layers of the current group and keeps the selection by name, falling back to the
// first row. Call it after the group row is right; a layer that has just been renamed needs
// SetCurrentLayer instead.
void TLayerManagerForm::RefreshLayers()
{
    // The name has to be read before the rows below are cleared, or there would be nothing left to
    // match.
    const QString selected = CurrentLayer();
    static const char *const headers[] = {"", "Layer Name", "Visible", "Editable", "Locked By"};
    for (int c = 0; c < grLayers->ColCount(); ++c)
        grLayers->SetCells(c, 0, QLatin1String(headers[c]));
    // The grid is first cut down to the header and one blank row without a layer pointer. This is
    // also the final state for a missing or empty group, so LayerOfRow gives null there and
    // NeedLayer throws.
    grLayers->SetRowCount(2);
    for (int c = 0; c < grLayers->ColCount(); ++c)
        grLayers->SetCells(c, 1, QString());
    grLayers->SetObjects(1, 1, nullptr);
    grLayers->MoveCurrent(1, 1, false);
    TMapLayerGroup *group = CurrentGroupPtr();
    if (!group || group->Layers().Count() == 0) {
        edSelected->clear();
        grLayers->InvalidateGrid();
        return;
    }
    const TMapLayers &layers = group->Layers();
    grLayers->SetRowCount(layers.Count() + 1);
    // Rows run from 1 to Count, and IndexOfRow turns the list round: with 3 layers, row 1 shows
    // index 2, the layer drawn on top.
    for (int r = 1; r <= layers.Count(); ++r)
        LayerToRow(layers.GetLayer(IndexOfRow(layers, r)), r);
    for (int r = 1; r < grLayers->RowCount(); ++r)
        if (!selected.isEmpty() && grLayers->Cells(1, r) == selected) {
            grLayers->MoveCurrent(1, r, false);
            break;
        }
    UpdateSelected();
    grLayers->InvalidateGrid();
}

void TLayerManagerForm::UpdateSelected()
{
    edSelected->setText(CurrentGroup() + QStringLiteral(" - ") + CurrentLayer());
}

// Selects a layer by pointer. Its group has to become current first, since only then does the
// layers grid hold its row. If the group is not listed, the selection stays where it was; null
// just refreshes both grids.
void TLayerManagerForm::SetCurrentLayer(TMapLayer *Layer)
{
    RefreshLayerGroups();
    if (Layer) {
        const int groupRow = RowOfGroup(Layer->Group());
        if (groupRow > 0) {
            grLayerGroups->MoveCurrent(0, groupRow, false);
            RefreshLayers();
            const int row = RowOfLayer(Layer);
            if (row > 0)
                grLayers->MoveCurrent(1, row, false);
        }
    } else {
        RefreshLayers();
    }
    UpdateSelected();
}

// The press handler of the layers grid, where the column decides the action: 0 starts a drag, 2
// and 3 toggle a flag, and 4 can release a lock. The row becomes current whichever column is hit;
// the header and the blank row have no layer and are ignored.
void TLayerManagerForm::LayersMouseDown(Qt::MouseButton Button, int Col, int Row)
{
    TMapLayer *layer = LayerOfRow(Row);
    if (!layer)
        return;
    grLayers->MoveCurrent(1, Row, false);
    UpdateSelected();
    switch (Col) {
    case 0:
        if (Button == Qt::LeftButton && CurrentGroupPtr())
            StartDrag(Row);
        return;
    case 2:
        // The exclusive or flips just this bit: a shown layer becomes hidden, a hidden one shown,
        // and its other flags keep their values.
        layer->SetFlags(layer->Flags() ^ lfVisible);
        break;
    case 3:
        layer->SetFlags(layer->Flags() ^ lfEditable);
        break;
    case 4:
        // Needs the right button, an administrator and the visible lock column. The question
        // quotes the holder from column 4 as it stood at the last refresh, so the rows are read
        // again after the release.
        if (Button == Qt::RightButton && Manager()->UserIsAdmin && FLockColumn) {
            const QString question =
                QStringLiteral("Clear lock for layer \"%1\" - if the user \"%2\" has legitimately "
                               "locked this layer, they will lose all their changes!\r\n\r\nUnlock?")
                    .arg(layer->Description(), grLayers->Cells(4, Row));
            if (!Yes(question))
                return;
            layer->ForceReleaseLock();
            RefreshLayers();
            return;
        }
        break;
    default:
        break;
    }
    // Reached by the toggles and by plain clicks on the name. Only this row's cells are rewritten
    // from the layer, so the text matches the flags just set.
    LayerToRow(layer, Row);
    UpdateSelected();
    grLayers->InvalidateGrid();
}

// ---- Layer commands --------------------------------------------------------------------------------------------

void TLayerManagerForm::NewLayerClick()
{
    // The current group is only a suggestion for the dialog and may be null. On success the new
    // layer may be in another group, which SetCurrentLayer then makes current.
    TMapLayer *layer = nullptr;
    if (MapLayerManager::CreateNewLayerDialog(FMap, CurrentGroupPtr(), layer)) {
        SetCurrentLayer(layer);
        Changed();
    }
}

void TLayerManagerForm::DeleteLayerClick()
{
    // The view lets go of its active layer before a layer is deleted, so it does not hold on to
    // one that is about to go.
    MapLayerManagerView::ClearActiveLayer(FView);
    TMapLayer *layer = NeedLayer();
    // Taken now because the layer must not be used after Delete, while the group is still needed
    // to work out its bounds again.
    TMapLayerGroup *group = layer->Group();
    // Layers marked as fixed or for data entry are passed over without a question, as the test on
    // the flags comes first.
    if (!(layer->Flags() & (lfFixed | lfDataEntry)) &&
        Yes(QStringLiteral("Delete the Layer \"%1?\"").arg(layer->Description()))) {
        MapGlobal::PushCursorWait();
        try {
            layer->Delete();
        } catch (...) {
            // The wait cursor is pushed and popped in pairs, so a failed delete has to pop it as
            // well before the error travels on.
            MapGlobal::PopCursorWait();
            throw;
        }
        MapGlobal::PopCursorWait();
        Changed();
    }
    if (group)
        group->UpdateBounds();
    RefreshLayers();
}

// Step 1 means up on screen, which is one index higher in the list. With 4 layers, the one in row
// 2 has index 2; moving it up gives index 3 and row 1. At either end of the list the layer stays
// where it is.
void TLayerManagerForm::MoveLayerClick(int Step)
{
    TMapLayer *layer = NeedLayer();
    TMapLayerGroup *group = NeedGroup();
    try {
        TMapLayers &layers = group->Layers();
        const int i = layers.IndexOf(layer);
        if (Step > 0 && i < layers.Count() - 1)
            layers.Move(i, i + 1);
        else if (Step < 0 && i > 0)
            layers.Move(i, i - 1);
        grLayers->SetRowCount(std::max(2, layers.Count() + 1));
        grLayers->MoveCurrent(1, RowOfLayer(layer) > 0 ? RowOfLayer(layer) : 1, false);
        RefreshLayers();
        grLayers->setFocus();
        Changed();
    } catch (const std::exception &) {
    }
}

// Sets or clears the visible bit on the listed layers, so only the current group is affected.
// Other flags are kept, unlike with a plain assignment. The rows are refreshed on the error path
// too, since some layers may already have been changed.
void TLayerManagerForm::LayersClick(bool Visible)
{
    MapGlobal::PushCursorWait();
    try {
        for (int r = 1; r < grLayers->RowCount(); ++r) {
            grLayers->MoveCurrent(1, r, false);
            if (TMapLayer *layer = LayerOfRow(r))
                layer->SetFlags(Visible ? layer->Flags() | lfVisible : layer->Flags() & ~lfVisible);
        }
        Changed();
    } catch (...) {
        MapGlobal::PopCursorWait();
        RefreshLayers();
        throw;
    }
    MapGlobal::PopCursorWait();
    RefreshLayers();
}

void TLayerManagerForm::RenameLayerClick()
{
    TMapLayer *layer = NeedLayer();
    if (layer->Flags() & lfDataEntry)
        throw Exception(QStringLiteral("This is a special layer which cannot be renamed here.\r\rRenaming is handled "
                                       "via the Right Mouse Click menu \r\ron the layer list on the main screen"));
    QString name = layer->Description();
    if (MapLayerManager::ShowRenameDlg(name)) {
        layer->SetDescription(name);
        // RefreshLayers looks for the old name and loses the row, so SetCurrentLayer follows to
        // find the layer by its pointer.
        RefreshLayers();
        SetCurrentLayer(layer);
        Changed();
    }
}

void TLayerManagerForm::DisplayClick()
{
    if (!Manager()->UserIsAdmin)
        return;
    MapLayerManager::ShowMapLayerViewRestrict(NeedLayer());
}

// ---- Group commands --------------------------------------------------------------------------------------------

void TLayerManagerForm::NewGroupClick()
{
    // Asks again until the name is free, with a fresh proposal each round. Cancel or a name of
    // blanks ends the loop with nothing created.
    for (;;) {
        const QString proposal =
            QStringLiteral("Group ") + QString::number(Manager()->GetNextID(QStringLiteral("UsrGroupID")));
        QInputDialog box(this);
        box.setWindowTitle(QStringLiteral("New Layer Group"));
        box.setLabelText(QStringLiteral("Enter a name for this layer group :"));
        box.setTextValue(proposal);
        if (auto *edit = box.findChild<QLineEdit *>())
            edit->setMaxLength(MapNameSize);
        if (box.exec() != QDialog::Accepted)
            return;
        // The edit box already limits the length; the cut here makes the limit hold even if the
        // box was not found above.
        const QString name = SysUtils::LeftChars(box.textValue(), MapNameSize);
        if (name.trimmed().isEmpty())
            return;
        bool exists = false;
        // Names are compared trimmed and without regard to case, so " roads " clashes with
        // "Roads". The check covers the map's whole list, including groups that have no row in the
        // grid.
        for (TMapLayerGroup *group : FMap->Groups())
            if (group->Description().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                exists = true;
        if (!exists) {
            TMapLayerGroup *group = FMap->CreateLayerGroup(name);
            Changed();
            RefreshLayerGroups();
            // RowOfGroup gives -1 for a group without a row; the lower bound turns that into row
            // 1, so the header is never made current.
            grLayerGroups->MoveCurrent(0, std::max(1, RowOfGroup(group)), false);
            RefreshLayers();
            return;
        }
        AppHooks::ShowMessage(QStringLiteral("A layer group called \"%1\" already exists.").arg(name));
    }
}

void TLayerManagerForm::DeleteGroupClick()
{
    MapLayerManagerView::ClearActiveLayer(FView);
    TMapLayerGroup *group = NeedGroup();
    // One fixed layer is enough to protect the whole group, because deleting the group would take
    // its layers with it. The check comes before the question, so the user is not asked about
    // something that will be refused.
    bool fixed = group->Flags() & gfFixed;
    for (TMapLayer *layer : group->Layers())
        fixed = fixed || (layer->Flags() & lfFixed);
    if (fixed)
        throw Exception(QStringLiteral("Layer Group \"%1\" contains standard layers, which cannot be deleted\r\rIf "
                                       "nescessary to delete this group, move the layers to another group")
                            .arg(group->Description()));
    if (Yes(QStringLiteral(
                "Delete the Layer Group \"%1?\"\r\rBeware, this will delete all the layers in the group also!")
                .arg(group->Description()))) {
        MapGlobal::PushCursorWait();
        try {
            FMap->DeleteLayerGroup(group);
            MapLayerManagerView::LayersChanged(FView);
        } catch (...) {
            MapGlobal::PopCursorWait();
            throw;
        }
        MapGlobal::PopCursorWait();
    }
    // The group rows must be rebuilt first: until then the current row can still point to the
    // deleted group, and RefreshLayers would read its layers through that pointer.
    RefreshLayerGroups();
    RefreshLayers();
    Changed();
}

// Works like MoveLayerClick, with step 1 for up, but on the map's list of groups. The row is found
// again by pointer afterwards, and the layers are reloaded for it.
void TLayerManagerForm::MoveGroupClick(int Step)
{
    TMapLayerGroup *group = NeedGroup();
    TMapLayerGroups &groups = FMap->Groups();
    const int i = groups.IndexOf(group);
    if (Step > 0 && i < groups.Count() - 1)
        groups.Move(i, i + 1);
    else if (Step < 0 && i > 0)
        groups.Move(i, i - 1);
    RefreshLayerGroups();
    grLayerGroups->MoveCurrent(0, std::max(1, RowOfGroup(group)), false);
    RefreshLayers();
    grLayerGroups->setFocus();
    Changed();
}

void TLayerManagerForm::RenameGroupClick()
{
    TMapLayerGroup *group = NeedGroup();
    QString name = group->Description();
    if (!MapLayerManager::ShowRenameDlg(name))
        return;
    group->SetDescription(name);
    RefreshLayerGroups();
    // The refresh searched for the old name, so the renamed group is selected again by its
    // pointer.
    grLayerGroups->MoveCurrent(0, std::max(1, RowOfGroup(group)), false);
    grLayerGroups->SetCells(0, grLayerGroups->Row(), group->Description());
    Changed();
}

void TLayerManagerForm::LockGroupClick()
{
    if (!Manager()->UserIsAdmin)
        return;
    TMapLayerGroup *group = NeedGroup();
    // Flips the lock bit only. The message below reads the flags again after the change, so it
    // names the new state.
    group->SetFlags(group->Flags() ^ gfLayersLocked);
    AppHooks::ShowMessage(QStringLiteral("\"") + group->Description() + QStringLiteral("\" ") +
                          (group->Flags() & gfLayersLocked ? tr("locked") : tr("unlocked")));
}

void TLayerManagerForm::OKClick()
{
    // Called for their exceptions, not their results: without a group and a layer the dialog is
    // not accepted and stays open.
    NeedGroup();
    NeedLayer();
    accept();
}

// ---- Dragging --------------------------------------------------------------------------------------------------

void TLayerManagerForm::StartDrag(int Row)
{
    // Remembers the layer and its row; CellLook paints that row yellow. A row without a layer
    // gives a null FDragLayer, which the other drag steps read as no drag.
    FDragLayer = LayerOfRow(Row);
    FDragRow = FDragLayer ? Row : -1;
    grLayers->InvalidateGrid();
}

// Needs a drag, a layer under the pointer and a layer other than the dragged one, so releasing on
// the starting row does nothing.
bool TLayerManagerForm::CanDropOnLayer(int Row) const
{
    TMapLayer *target = LayerOfRow(Row);
    return FDragLayer && target && target != FDragLayer;
}

// Besides answering, this sets FDragTarget, which CellLook paints green. The layer's own group
// also gives true but is not marked as a target.
bool TLayerManagerForm::CanDropOnGroup(int Row)
{
    FDragTarget = nullptr;
    TMapLayerGroup *group = GroupOfRow(Row);
    if (!FDragLayer || !group)
        return false;
    if (group != FDragLayer->Group())
        FDragTarget = group;
    return true;
}

void TLayerManagerForm::DropOnLayer(int Row)
{
    TMapLayer *target = LayerOfRow(Row);
    // Kept in a local because EndDrag clears FDragLayer, while the code below goes on using the
    // layer.
    TMapLayer *dragged = FDragLayer;
    TMapLayerGroup *group = CurrentGroupPtr();
    // Both layers must belong to the group on display, since the move works with two indexes of
    // one list. CanDropOnLayer comes first and rules out null, so the Group calls after it can
    // rely on both pointers.
    if (!CanDropOnLayer(Row) || !group || dragged->Group() != group || target->Group() != group) {
        EndDrag();
        return;
    }
    int choice = -1;
    if (MapLayerManager::ShowLayerMoveDlg(dragged, target, choice)) {
        TMapLayers &layers = group->Layers();
        if (choice == 0) {
            const int i = layers.IndexOf(dragged), j = layers.IndexOf(target);
            // Puts the dragged layer just above the target, which is one index higher. Taking it
            // out shifts later entries down by one: from 1 to above 3, the target slips to 2 and
            // the layer goes to 3. From 3 to above 1 nothing shifts below it, so it goes to 2.
            layers.Move(i, i < j ? j : j + 1);
        } else if (choice == 1) {
            MapLayerManagerView::ClearActiveLayer(FView);
            // A layer that is not in memory is loaded first, so that the loop below finds its
            // objects to move.
            if (!(dragged->Flags() & lfInMemory))
                dragged->ForceLoad();
            // The manager's FastAdd setting is switched off while objects change layers. The old
            // value is kept and put back on both the normal and the error path, so the setting
            // does not leak out of the merge.
            const bool fast = Manager()->FastAdd();
            Manager()->SetFastAdd(false);
            int count = 0;
            try {
                // SetLayer takes the object out of this list, so the next one is always at index 0
                // and the loop ends when the list is empty. Counting an index upwards would skip
                // every second object. With 3 objects it runs three times and count ends at 3.
                while (dragged->Objects().Count() > 0) {
                    dragged->Objects().GetObject(0)->SetLayer(target);
                    ++count;
                }
            } catch (...) {
                // Objects moved before the failure stay in the target, so the rows are refreshed
                // and the change is reported before the error goes on.
                Manager()->SetFastAdd(fast);
                EndDrag();
                RefreshLayers();
                Changed();
                throw;
            }
            Manager()->SetFastAdd(fast);
            // The number fills %1 first, then both names go in with one call, so a percent sign
            // inside the first name is not taken for a place marker.
            if (Yes(QStringLiteral("Merged %1 objects from \"%2\" into \"%3\"\r\rDelete the empty layer \"%2\"?")
                        .arg(count)
                        .arg(dragged->Description(), target->Description())))
                dragged->Delete();
        }
        // The dragged layer may just have been deleted, so the drag pointers are cleared before
        // the refresh.
        EndDrag();
        RefreshLayers();
        Changed();
    }
    EndDrag();
}

// Asks, then hands the layer to the group under the pointer. CanDropOnGroup has to pass before the
// names are read, as it rules out a null layer or group. The grid stays on the current group, so
// the moved layer drops out of the list.
void TLayerManagerForm::DropOnGroup(int Row)
{
    TMapLayerGroup *group = GroupOfRow(Row);
    TMapLayer *layer = FDragLayer;
    if (!CanDropOnGroup(Row)) {
        EndDrag();
        return;
    }
    if (Yes(QStringLiteral("Move the layer \" %1 \" into the layer group \" %2 \"")
                .arg(layer->Description(), group->Description()) +
            QStringLiteral("?"))) {
        layer->SetLayerGroup(group);
        RefreshLayers();
        Changed();
    }
    EndDrag();
}

// Every drag has to end here, whether dropped, refused or failed, or the colours and the layer
// pointer would outlive it. A second call finds nothing left to clear, so paths may overlap.
void TLayerManagerForm::EndDrag()
{
    FDragLayer = nullptr;
    FDragRow = -1;
    FDragTarget = nullptr;
    grLayers->InvalidateGrid();
    grLayerGroups->InvalidateGrid();
}

// Mouse moves without a drag leave at once. The target is cleared before the test, so the green
// mark goes away when the pointer leaves the groups.
void TLayerManagerForm::DragMove(const QPoint &Global)
{
    if (!FDragLayer)
        return;
    FDragTarget = nullptr;
    const int groupRow = grLayerGroups->RowAtGlobal(Global);
    if (groupRow > 0)
        CanDropOnGroup(groupRow);
    grLayerGroups->InvalidateGrid();
}

// Decides where the layer was dropped. A point lies over one grid at most, so at least one of the
// two rows is -1. A simple click in the first column starts a drag and is released on the same
// row: neither test passes and EndDrag tidies up.
void TLayerManagerForm::DragEnd(const QPoint &Global)
{
    if (!FDragLayer)
        return;
    const int layerRow = grLayers->RowAtGlobal(Global);
    const int groupRow = grLayerGroups->RowAtGlobal(Global);
    if (layerRow > 0 && CanDropOnLayer(layerRow))
        DropOnLayer(layerRow);
    else if (groupRow > 0)
        DropOnGroup(groupRow);
    else
        EndDrag();
}

// ---- Cell drawing ----------------------------------------------------------------------------------------------

QString TLayerManagerForm::Cell(bool Layers, int Col, int Row) const
{
    // In this and the next accessors, true picks the layers grid and false the groups grid. Rows
    // count the header as 0.
    return (Layers ? grLayers : grLayerGroups)->Cells(Col, Row);
}

int TLayerManagerForm::RowCount(bool Layers) const
{
    return (Layers ? grLayers : grLayerGroups)->RowCount();
}

int TLayerManagerForm::ColCount(bool Layers) const
{
    return (Layers ? grLayers : grLayerGroups)->ColCount();
}

int TLayerManagerForm::SelectedRow(bool Layers) const
{
    return (Layers ? grLayers : grLayerGroups)->Row();
}

QWidget *TLayerManagerForm::GridViewport(bool Layers) const
{
    return (Layers ? grLayers : grLayerGroups)->viewport();
}

QPoint TLayerManagerForm::CellCentre(bool Layers, int Col, int Row) const
{
    return (Layers ? grLayers : grLayerGroups)->CellRect(Col, Row).center();
}

// Works out colours and weight for a cell without painting, so DrawCell is left with the drawing.
// Headers come first, then layers, then groups; the drag colours are set last because they
// override the usual look.
TLayerCellLook TLayerManagerForm::CellLook(bool Layers, int Col, int Row) const
{
    const TLayerManagerGrid *Grid = Layers ? grLayers : grLayerGroups;
    TLayerCellLook look;
    look.Text = Qt::black;
    look.Background = Qt::white;
    if (Row < Grid->FixedRows()) {
        look.Centred = true;
        look.Background = palette().color(QPalette::Button);
        return look;
    }
    if (Grid == grLayers) {
        TMapLayerGroup *group = CurrentGroupPtr();
        // The layer is looked up by the name in the row, inside the current group. A blank row
        // finds none and keeps the plain black on white.
        TMapLayer *layer = group ? group->FindLayer(Grid->Cells(1, Row)) : nullptr;
        if (!layer)
            return look;
        // Bold follows GetVisible, while the Show or Hide text in column 2 follows the lfVisible
        // flag.
        look.Bold = layer->GetVisible();
        look.Centred = Col == 0 || Col == 2 || Col == 3;
        if (Col == 3)
            look.Text = layer->Flags() & lfEditable ? QColor(Qt::darkGreen) : QColor(Qt::red);
        if (Row == FDragRow && FDragLayer) {
            look.Text = Qt::black;
            look.Background = Qt::yellow;
            look.Bold = true;
        }
        return look;
    }
    look.Bold = Row == Grid->Row();
    if (FDragTarget && GroupOfRow(Row) == FDragTarget) {
        look.Text = Qt::white;
        look.Background = Qt::darkGreen;
        look.Bold = true;
    }
    return look;
}

void TLayerManagerForm::DrawCell(TLayerManagerGrid *Grid, int Col, int Row, QPainter &P, const QRect &R, int State)
{
    TLayerCellLook look = CellLook(Grid == grLayers, Col, Row);
    // The highlight is used only on a white background, so the yellow drag row and the green
    // target group keep their colours even when they are selected.
    const bool selected = (State & gdSelected) && !(State & gdFixed) && look.Background == Qt::white;
    P.fillRect(R, selected ? palette().color(QPalette::Highlight) : look.Background);
    QFont font = P.font();
    font.setBold(look.Bold);
    P.setFont(font);
    // Only black text changes to the highlight colour; the red and green of the Editable column
    // stay readable as a state on a selected row.
    P.setPen(selected && look.Text == Qt::black ? palette().color(QPalette::HighlightedText) : look.Text);
    P.drawText(R.adjusted(2, 0, -2, 0), (look.Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
               Grid->Cells(Col, Row));
}

// ---- New Layer -------------------------------------------------------------------------------------------------

TNewLayerForm::TNewLayerForm(TMap *Map, TMapLayerGroup *Group, QWidget *Parent) : QDialog(Parent), FMap(Map)
{
    // Checked before any control is built, because the group list and OKClick both use the map
    // without a further test.
    if (!Map)
        throw Exception(QStringLiteral("Assertion failed: no map for a new layer (MapLayerManager)"));
    auto *body = new QVBoxLayout;
    auto *form = new QFormLayout;
    edName = new QLineEdit(
        QStringLiteral("Layer ") + QString::number(Manager()->GetNextID(QStringLiteral("UsrLayerID"))), this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(MapNameSize);
    form->addRow(QStringLiteral("New Layer Name:"), edName);
    cbGroup = new QComboBox(this);
    cbGroup->setObjectName(QStringLiteral("cbGroup"));
    QList<TMapLayerGroup *> groups;
    for (TMapLayerGroup *g : Map->Groups())
        if (!(g->Flags() & gfManualLoading))
            groups << g;
    // The combo box is in alphabetical order, not in drawing order as in the manager. The stable
    // sort keeps groups whose names differ only in case in their map order.
    std::stable_sort(groups.begin(), groups.end(), [](TMapLayerGroup *A, TMapLayerGroup *B) {
        return A->Description().compare(B->Description(), Qt::CaseInsensitive) < 0;
    });
    for (TMapLayerGroup *g : groups)
        cbGroup->addItem(g->Description(), QVariant::fromValue(static_cast<void *>(g)));
    // Preselects the given group. A null or unlisted group falls back to the first entry, and with
    // no entries at all the index is -1.
    const int at = Group ? int(groups.indexOf(Group)) : -1;
    cbGroup->setCurrentIndex(at >= 0 ? at : (groups.isEmpty() ? -1 : 0));
    form->addRow(QStringLiteral("Layer Group:"), cbGroup);
    body->addLayout(form);
    auto *restrictBox = new QGroupBox(QStringLiteral("Restrict this layer to contain only objects of type:"), this);
    auto *grid = new QGridLayout(restrictBox);
    static const std::pair<const char *, int> types[] = {{"Any", 0},    {"Polygon", 1},    {"Circle", 4},
                                                         {"Line", 2},   {"Rectangle", 11}, {"Point", 3},
                                                         {"Symbol", 5}, {"Label", 6},      {"Image", 8}};
    // The bound must equal the number of table entries. Each button carries its type number as a
    // property, so the order on screen is free to differ from the numbers. Five go in a column: i
    // = 6, Symbol, lands in row 1 of column 1.
    for (int i = 0; i < 9; ++i) {
        auto *radio = new QRadioButton(QLatin1String(types[i].first), restrictBox);
        radio->setProperty("ObjectType", types[i].second);
        radio->setChecked(i == 0);
        grid->addWidget(radio, i % 5, i / 5);
        rgRestrict << radio;
    }
    body->addWidget(restrictBox);
    const auto buttons =
        MapDialogFrame::Build(this, QStringLiteral("New Layer"), QStringLiteral("New Layer"), body, 33003);
    btnOK = buttons.OK;
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

// The name checks come first and throw, so nothing has been created when a name is refused and the
// form stays open for another try.
void TNewLayerForm::OKClick()
{
    const QString name = edName->text().trimmed();
    if (name == QLatin1String("Print Areas"))
        throw Exception(QStringLiteral("That layer name is reserved for system use - please choose a different name"));
    // A layer name must be unique in the whole map, not just in its group, again ignoring case and
    // outer blanks.
    for (TMapLayerGroup *g : FMap->Groups())
        for (TMapLayer *layer : g->Layers())
            if (layer->Description().trimmed().compare(name, Qt::CaseInsensitive) == 0)
                throw Exception(QStringLiteral("A Layer called \"%1\" already exists.").arg(name));
    const QString groupName = cbGroup->currentText().trimmed();
    TMapLayerGroup *group = nullptr;
    for (TMapLayerGroup *g : FMap->Groups())
        if (g->Description().trimmed().compare(groupName, Qt::CaseInsensitive) == 0)
            group = g;
    // Declining returns without accept, so the form stays open. The new group has to exist before
    // CreateLayer, which needs it as an argument.
    if (!group) {
        if (!Yes(QStringLiteral("Create the new layer group \"%1\"?").arg(groupName)))
            return;
        group = FMap->CreateLayerGroup(groupName);
    }
    // Radio buttons in one box exclude each other, so at most one sets the type; 0, the number of
    // Any, remains if none is checked.
    int type = 0;
    for (QRadioButton *radio : rgRestrict)
        if (radio->isChecked())
            type = radio->property("ObjectType").toInt();
    Layer = FMap->CreateLayer(group, edName->text());
    Layer->LastObjectType = 1;
    Layer->SetRestrictedObjectType(type);
    accept();
}

// ---- Rename ----------------------------------------------------------------------------------------------------

TMapRenameForm::TMapRenameForm(const QString &Name, QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("Enter the new name..."), this));
    edName = new QLineEdit(Name, this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(MapNameSize);
    body->addWidget(edName);
    const auto buttons = MapDialogFrame::Build(this, QStringLiteral("Rename"), QStringLiteral("Rename"), body, 0);
    btnOK = buttons.OK;
    btnHelp = buttons.Help;
    // The frame is built with a Help button, but this dialog is given help context 0, so the
    // button is hidden.
    btnHelp->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

// An empty name throws before accept, so a caller that sees the dialog accepted has at least one
// character.
void TMapRenameForm::OKClick()
{
    if (edName->text().isEmpty())
        throw Exception(QStringLiteral("Please supply a new name, or select Cancel..."));
    accept();
}

// ---- Move or Merge ---------------------------------------------------------------------------------------------

TMapLayerMoveForm::TMapLayerMoveForm(TMapLayer *Layer, TMapLayer *Target, QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("What would you like to do?"), this));
    rbMove = new QRadioButton(
        QStringLiteral("MOVE \"%1\" above \"%2\"").arg(Layer->Description(), Target->Description()), this);
    // Moving is preselected as the step that can be undone; merging needs a deliberate click.
    rbMove->setChecked(true);
    body->addWidget(rbMove);
    body->addWidget(new QLabel(QStringLiteral("or"), this));
    rbMerge = new QRadioButton(
        QStringLiteral("MERGE \"%1\" into \"%2\"").arg(Layer->Description(), Target->Description()), this);
    body->addWidget(rbMerge);
    body->addWidget(new QLabel(QStringLiteral("Warning:  You cannot easily reverse merging of two layers!"), this));
    const auto buttons =
        MapDialogFrame::Build(this, QStringLiteral("Move or Merge"), QStringLiteral("Move or Merge"), body, 33002);
    btnOK = buttons.OK;
    btnHelp = buttons.Help;
    btnHelp->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
}

void TMapLayerMoveForm::OKClick()
{
    if (!rbMove->isChecked() && !rbMerge->isChecked()) {
        AppHooks::ShowMessage(QStringLiteral("Please choose an option..."));
        return;
    }
    accept();
}

// ---- Layer View ------------------------------------------------------------------------------------------------

TMapLayerViewSizeForm::TMapLayerViewSizeForm(TMapLayer *Layer, QWidget *Parent) : QDialog(Parent), FLayer(Layer)
{
    auto *body = new QGridLayout;
    body->addWidget(new QLabel(QStringLiteral("Display layer if display width is:"), this), 0, 0, 1, 3);
    const auto sizeBox = [this](double Value) {
        // A limit below 1 is shown as an empty box, which OKClick reads back as 0: a stored 0
        // appears blank and is saved as 0 again, while 250 appears as 250.
        auto *edit = new QLineEdit(Value >= 1 ? SysUtils::FloatToStr(Value) : QString(), this);
        return edit;
    };
    edMin = sizeBox(Layer->MinViewSize());
    edMin->setObjectName(QStringLiteral("edMin"));
    edMax = sizeBox(Layer->MaxViewSize());
    edMax->setObjectName(QStringLiteral("edMax"));
    body->addWidget(new QLabel(QStringLiteral("wider than"), this), 1, 0);
    body->addWidget(edMin, 1, 1);
    body->addWidget(new QLabel(QStringLiteral("metres"), this), 1, 2);
    body->addWidget(new QLabel(QStringLiteral("..and less than"), this), 2, 0);
    body->addWidget(edMax, 2, 1);
    body->addWidget(new QLabel(QStringLiteral("metres"), this), 2, 2);
    cbAllLayers = new QCheckBox(QStringLiteral("Apply to all Layers in this Group"), this);
    body->addWidget(cbAllLayers, 3, 0, 1, 3);
    const auto buttons =
        MapDialogFrame::Build(this, QStringLiteral("Layer View"), QStringLiteral("Layer Visibility"), body, 0);
    btnOK = buttons.OK;
    buttons.Help->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

void TMapLayerViewSizeForm::OKClick()
{
    const auto value = [](const QLineEdit *Edit) {
        const QString text = Edit->text().trimmed();
        return text.isEmpty() ? 0.0 : SysUtils::StrToFloat(text);
    };
    // Both boxes are read before any layer is touched, so if a text cannot be converted and
    // throws, no layer has been given half of the new limits.
    const double low = value(edMin), high = value(edMax);
    const auto apply = [low, high](TMapLayer *Layer) {
        Layer->SetMinViewSize(low);
        Layer->SetMaxViewSize(high);
    };
    // The layer itself is set first, which also covers a layer that has no group. With the box
    // checked the loop sets it once more to the same values.
    apply(FLayer);
    if (cbAllLayers->isChecked() && FLayer->Group())
        for (TMapLayer *layer : FLayer->Group()->Layers())
            apply(layer);
    accept();
}

// ---- Creators --------------------------------------------------------------------------------------------------

namespace MapLayerManager {

// Layer is written only on success; after Cancel it keeps the caller's value. The form is gone on
// return, but the layer was made by the map and does not depend on it.
bool CreateNewLayerDialog(TMap *Map, TMapLayerGroup *Group, TMapLayer *&Layer)
{
    TNewLayerForm form(Map, Group, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return false;
    Layer = form.Layer;
    return true;
}

// Name goes in as the text to edit and comes back changed only on OK, so callers can pass a copy
// of the old name and ignore it after false.
bool ShowRenameDlg(QString &Name)
{
    TMapRenameForm form(Name, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return false;
    Name = form.edName->text();
    return true;
}

// Choice is 0 for move and 1 for merge, the values DropOnLayer acts on. It is set to -1 before the
// dialog runs, so after Cancel it names neither.
bool ShowLayerMoveDlg(TMapLayer *Layer, TMapLayer *Target, int &Choice)
{
    TMapLayerMoveForm form(Layer, Target, QApplication::activeWindow());
    Choice = -1;
    if (form.exec() != QDialog::Accepted)
        return false;
    Choice = form.rbMove->isChecked() ? 0 : 1;
    return true;
}

bool ShowMapLayerViewRestrict(TMapLayer *Layer)
{
    TMapLayerViewSizeForm form(Layer, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}

} // namespace MapLayerManager
