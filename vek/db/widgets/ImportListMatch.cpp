// The import value matching dialog and the stored pairs of ImportInfo.
#include "vek/db/widgets/ImportListMatch.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Global.h"
#include "vek/db/ImportMappings.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both the grid and the list test a drag for this format, so text or files dragged in from
// elsewhere are refused.
const QString kDragFormat = QStringLiteral("application/x-vek-import-match");
// Together with the import type this is the key of the stored pairs. Loading and saving must use
// the same value, or saved pairs are not found again.
const QString kSourceField = QStringLiteral("PDK");
const QString kRoutine = QStringLiteral("MaintainFieldMappings()");

// Holder of the one kept dialog. It is returned by reference so that the functions below can fill
// it, read it and reset it.
std::unique_ptr<TfmImportListMatch> &Dialog()
{
    static std::unique_ptr<TfmImportListMatch> dialog;
    return dialog;
}

// Column 1 of two rows, text and object, change places.
void SwapMatches(TStringGrid *Grid, int RowA, int RowB)
{
    // Text and object of RowA are put aside first, because the next two calls overwrite them. With
    // RowA equal to RowB the row ends up as it was.
    const QString text = Grid->Cells(1, RowA);
    void *object = Global::GridObject(Grid, 1, RowA);
    Grid->SetCells(1, RowA, Grid->Cells(1, RowB));
    Global::SetGridObject(Grid, 1, RowA, Global::GridObject(Grid, 1, RowB));
    Grid->SetCells(1, RowB, text);
    Global::SetGridObject(Grid, 1, RowB, object);
}

// An empty text in column 1 is what marks a row as free for a match, so the object must go
// together with the text.
void ClearMatch(TStringGrid *Grid, int Row)
{
    Grid->SetCells(1, Row, QString());
    Global::SetGridObject(Grid, 1, Row, nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TImportMatchGrid::TImportMatchGrid(QWidget *parent) : TStringGrid(parent)
{
    viewport()->setAcceptDrops(true);
}

const QString &TImportMatchGrid::DragFormat()
{
    return kDragFormat;
}

bool TImportMatchGrid::SelectCell(int col, int row)
{
    return row >= 1 && TStringGrid::SelectCell(col, row);
}

void TImportMatchGrid::DrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state)
{
    if (row == 0)
        state = (state & ~(gdSelected | gdFocused)) | gdFixed;
    TStringGrid::DrawCell(col, row, p, rect, state);
}

void TImportMatchGrid::keyPressEvent(QKeyEvent *e)
{
    // Stays false when no handler is set, and the key then goes to the base grid. A handler that
    // sets it to true keeps the base grid from acting on the same key as well.
    bool handled = false;
    if (OnKeyDown)
        OnKeyDown(e, handled);
    if (!handled)
        TStringGrid::keyPressEvent(e);
}

void TImportMatchGrid::GridMouseDown(QMouseEvent *e)
{
    // The base grid handles the press first, so OnMouseDown runs after anything the press does to
    // the current cell.
    TStringGrid::GridMouseDown(e);
    int col = -1;
    int row = -1;
    MouseToCell(e->position().toPoint(), col, row);
    m_pressPos = e->position().toPoint();
    // Only the left button arms a drag. The position kept above is the point from which
    // mouseMoveEvent measures the distance.
    m_pressed = e->button() == Qt::LeftButton;
    if (OnMouseDown)
        OnMouseDown(col, row);
}

void TImportMatchGrid::GridDblClick(QMouseEvent *)
{
    // Disarms the drag begun by the first press, so that a small movement after the double click
    // does not start one.
    m_pressed = false;
    if (OnDblClick)
        OnDblClick();
}

void TImportMatchGrid::mouseMoveEvent(QMouseEvent *e)
{
    // The distance is the sum of the horizontal and vertical parts: if the platform's start
    // distance is 10, a move of 6 right and 4 down is enough.
    if (m_pressed && (e->buttons() & Qt::LeftButton) &&
        (e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the handler is called, because a drag runs its own event loop and a
        // further move must not start a second one. The next drag needs a new press.
        m_pressed = false;
        if (OnStartDrag)
            OnStartDrag();
        return;
    }
    TStringGrid::mouseMoveEvent(e);
}

void TImportMatchGrid::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(kDragFormat))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TImportMatchGrid::dragMoveEvent(QDragMoveEvent *e)
{
    int col = -1;
    int row = -1;
    MouseToCell(e->position().toPoint(), col, row);
    // Without an OnDragOver handler no cell accepts a drop; with one, the answer is asked anew for
    // the cell under the mouse at each move.
    if (e->mimeData()->hasFormat(kDragFormat) && OnDragOver && OnDragOver(col, row))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TImportMatchGrid::dropEvent(QDropEvent *e)
{
    int col = -1;
    int row = -1;
    MouseToCell(e->position().toPoint(), col, row);
    // The cell is passed on without a test here, so the handler has to check it itself, as
    // grdDragDrop does by calling grdDragOver again.
    if (OnDragDrop)
        OnDragDrop(col, row);
    e->acceptProposedAction();
}

// ---------------------------------------------------------------------------------------------------------------

TfmImportListMatch::TfmImportListMatch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmImportListMatch"));
    setWindowTitle(QStringLiteral("Import Data to Master List Data"));
    resize(620, 460);

    auto *intro = new QLabel(QStringLiteral("Select and drag Items from your Imported Data List and drop them onto a "
                                            "Master List equivalent. Please note, any unassigned Imported List items "
                                            "will not be imported."),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);

    lblimportfrom = new QLabel(this);
    lblimportfrom->setObjectName(QStringLiteral("lblimportfrom"));
    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list's own drag and drop is off because eventFilter does that work. The viewport must
    // still accept drops, or the drag events would not arrive there at all.
    lb->setDragDropMode(QAbstractItemView::NoDragDrop);
    lb->viewport()->setAcceptDrops(true);
    // Key events go to the list itself, mouse and drag events to its viewport, so the filter has
    // to be installed on both.
    lb->installEventFilter(this);
    lb->viewport()->installEventFilter(this);

    lblimportto = new QLabel(this);
    lblimportto->setObjectName(QStringLiteral("lblimportto"));
    grd = new TImportMatchGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetColCount(2);
    grd->SetFixedCols(0);
    grd->SetRowCount(1);
    grd->SetFixedRows(1);
    grd->SetScrollBars(ssVertical);
    grd->SetColWidths(0, 165);
    grd->SetColWidths(1, 165);
    grd->SetCells(0, 0, QStringLiteral("Master Item"));
    grd->SetCells(1, 0, QStringLiteral("Matched Item"));

    btnUp = new QPushButton(QStringLiteral("\u25B2"), this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setToolTip(QStringLiteral("Move selected item up"));
    btnDown = new QPushButton(QStringLiteral("\u25BC"), this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setToolTip(QStringLiteral("Move selected item down"));
    for (QPushButton *b : {btnUp, btnDown})
        b->setFixedWidth(32);

    auto *notes = new QLabel(QStringLiteral("Notes: 1. Drag an Item, Space bar or Double Click an item to move items "
                                            "between Lists. 2. Shift Up and Down keys or Drag an item to change the "
                                            "position within the Master list."),
                             this);
    notes->setObjectName(QStringLiteral("lblNotes"));
    notes->setWordWrap(true);

    btok = new QPushButton(QStringLiteral("&OK"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // In a dialog, Enter would otherwise press an auto-default button, and so could close the
    // dialog while the user is still matching.
    btok->setAutoDefault(false);
    btCancel->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(lblimportfrom);
    left->addWidget(lb, 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(grd, 1);
    gridRow->addLayout(moves);
    auto *right = new QVBoxLayout;
    right->addWidget(lblimportto);
    right->addLayout(gridRow, 1);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btok);
    buttons->addWidget(btCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(intro);
    top->addLayout(lists, 1);
    top->addWidget(notes);
    top->addLayout(buttons);

    // Handles Space and the shifted arrows. Up and Down without Shift stay unhandled and reach the
    // grid as usual.
    grd->OnKeyDown = [this](QKeyEvent *e, bool &handled) {
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        if (e->key() == Qt::Key_Space) {
            MoveItem(grd, 0);
            handled = true;
        } else if (shift && e->key() == Qt::Key_Up) {
            MoveItem(grd, 1);
            handled = true;
        } else if (shift && e->key() == Qt::Key_Down) {
            MoveItem(grd, 2);
            handled = true;
        }
    };
    grd->OnMouseDown = [this](int col, int row) { grdMouseDown(col, row); };
    grd->OnDblClick = [this] { MoveItem(grd, 0); };
    // FDragRow was set by grdMouseDown at the press that came before this move. A row without a
    // match has nothing to drag, so no drag starts.
    grd->OnStartDrag = [this] {
        if (FDragRow >= 1 && !grd->Cells(1, FDragRow).isEmpty())
            StartDrag(grd);
    };
    // Outside a drag started by StartDrag the source is null, and grdDragOver refuses that. A drag
    // that has the right format but began in another window is therefore not accepted.
    grd->OnDragOver = [this](int col, int row) { return grdDragOver(FDragging ? FDragSource() : nullptr, col, row); };
    grd->OnDragDrop = [this](int col, int row) { grdDragDrop(FDragSource(), col, row); };

    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(VekMessage::mrCancel); });
}

TfmImportListMatch::~TfmImportListMatch() = default;

void TfmImportListMatch::reject()
{
    done(VekMessage::mrCancel);
}

QObject *TfmImportListMatch::FDragSource() const
{
    return FDragIndex >= 0 ? static_cast<QObject *>(lb) : FDragCol >= 0 ? static_cast<QObject *>(grd) : nullptr;
}

void TfmImportListMatch::StartDrag(QObject *Source)
{
    FDragging = true;
    auto *drag = new QDrag(Source);
    auto *data = new QMimeData;
    data->setData(kDragFormat, Source == lb ? QByteArray("lb") : QByteArray("grd"));
    drag->setMimeData(data);
    // Returns when the drag is over; the drag-over and drop handlers run inside this call and read
    // the remembered start. That is why the flag and the indexes are reset after it and not
    // before.
    drag->exec(Qt::MoveAction);
    FDragging = false;
    FDragIndex = -1;
    FDragCol = FDragRow = -1;
}

// Does the list's mouse, Space and drag work in place of QListWidget. Returning true keeps the
// event from the list, so what the list would have done with it, such as choosing the pressed
// item, has to be done here.
bool TfmImportListMatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lb && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            MoveItem(lb, 0);
            return true;
        }
    } else if (watched == lb->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Must come before lbMouseDown, which takes the list's current row as the start of a
            // drag.
            if (QListWidgetItem *item = lb->itemAt(mouse->position().toPoint()))
                lb->setCurrentItem(item);
            FListPress = mouse->position().toPoint();
            lbMouseDown();
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // StartDrag resets FDragIndex to -1 when it ends, so moving on with the button still
            // down does not begin another drag; a new press is needed.
            if ((mouse->buttons() & Qt::LeftButton) && FDragIndex >= 0 && !FDragging &&
                (mouse->position().toPoint() - FListPress).manhattanLength() >= QApplication::startDragDistance())
                StartDrag(lb);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            MoveItem(lb, 0);
            return true;
        case QEvent::DragEnter:
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasFormat(kDragFormat) && lbDragOver(FDragSource()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop:
            lbDragDrop(FDragSource());
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmImportListMatch::FillMasterList()
{
    // Texts and objects are emptied before the rows go, so that no match of an earlier import can
    // show up when rows are added again.
    for (int row = 1; row < grd->RowCount(); ++row)
        for (int col = 0; col < 2; ++col) {
            grd->SetCells(col, row, QString());
            Global::SetGridObject(grd, col, row, nullptr);
        }
    grd->SetRowCount(1);
    TovQuery *query = dbUtil::FetchSQL(QStringLiteral("select farm,pdk,pdkid from PaddockList ORDER BY Farm,Pdk"));
    if (query && query->Active()) {
        // One row more than the records, for the header: 3 paddocks give 4 rows, with the data in
        // rows 1 to 3.
        grd->SetRowCount(1 + query->RecordCount());
        int row = 1;
        for (query->First(); !query->Eof(); query->Next(), ++row) {
            grd->SetCells(0, row,
                          ImportListMatch::MasterText(query->FieldByName(QStringLiteral("pdk"))->AsString(),
                                                      query->FieldByName(QStringLiteral("farm"))->AsString()));
            grd->SetCells(1, row, QString());
            // The paddock's id is kept in the object slot of column 0, because the text need not
            // be unique: a paddock House on the farms North and Northern reads "House (Nor)" both
            // times.
            Global::SetGridObject(grd, 0, row,
                                  Global::IDSlot(query->FieldByName(QStringLiteral("pdkid"))->AsInteger()));
        }
    }
    // Comes after the last read of the query; the pointer is not used from here on.
    dbUtil::ClearSQL();
    // A client without paddocks still gets its dialog: the header row stays fixed over no data rows.
    grd->SetFixedRows(1);
    // MoveItem tries the current row first, so starting at row 1 sends the first item moved from
    // the list to the first master item.
    if (grd->RowCount() > 1)
        grd->MoveCurrent(0, 1, false);
    grd->InvalidateGrid();
}

void TfmImportListMatch::MaintainFieldMappings(bool Load)
{
    // Pairs are kept for mode 0 alone; in other modes both loading and saving do nothing.
    if (Mode != 0)
        return;
    if (Load) {
        try {
            for (const ImportMappings::TMapping &m : ImportMappings::LoadMappings(ImportType, kSourceField)) {
                // The whole text, without regard to case.
                const QList<QListWidgetItem *> found = lb->findItems(m.Incoming, Qt::MatchFixedString);
                // A stored pair whose value does not occur in this import is passed over. It does
                // not show in the dialog.
                if (found.isEmpty())
                    continue;
                QListWidgetItem *item = found.first();
                lb->setCurrentItem(item);
                int matchPos = 0;
                int col = -1;
                const int row = Global::FindInObjectEx(grd, m.Mapped, false, false, matchPos, 0, 0, col);
                // A result below 1 names no data row, for instance when the paddock has been
                // renamed since. The value then stays in the list for the user to match.
                if (row >= 1) {
                    grd->SetCells(1, row, item->text());
                    // takeItem gives up ownership, so the item has to be deleted here. Its text
                    // must be copied to the grid first, as in the line above; the other moves out
                    // of the list keep the same order.
                    delete lb->takeItem(lb->row(item));
                }
            }
        } catch (...) {
            // The error is shown and not passed on, so the dialog still opens, with the pairs
            // matched up to that point.
            Errors::ShowErrorTrap(std::current_exception(), kRoutine);
        }
        return;
    }

    // Each pair is the imported value from column 1, then the master text from column 0, the same
    // way round as loading uses them. Rows without a match are left out.
    QList<ImportMappings::TMapping> mappings;
    for (int row = 1; row < grd->RowCount(); ++row)
        if (!grd->Cells(1, row).isEmpty())
            mappings.append({grd->Cells(1, row), grd->Cells(0, row)});
    // With no match in the grid SaveMappings is not called at all.
    if (mappings.isEmpty())
        return;
    try {
        ImportMappings::SaveMappings(ImportType, kSourceField, mappings);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), kRoutine);
    }
}

void TfmImportListMatch::MoveItem(QObject *Source, int Action)
{
    // Repaints the grid on each way out of this method, so the early returns below need no call of
    // their own.
    const auto repaint = qScopeGuard([this] { grd->InvalidateGrid(); });
    if (Source == grd) {
        const int row = grd->Row();
        if (row < 1 || row >= grd->RowCount() || grd->Cells(1, row).isEmpty())
            return;
        switch (Action) {
        case 0:
            // The value goes to the end of the list, not back to its former place. The cell must
            // be read before ClearMatch empties it.
            lb->addItem(grd->Cells(1, row));
            ClearMatch(grd, row);
            break;
        case 1:
            // Row 1 is the first data row; going further up would swap with the header.
            if (row == 1)
                return;
            // Only column 1 changes places, the master items stay. From row 3 the match goes to
            // row 2 and the one there comes down to row 3. The current cell follows, so repeated
            // Shift+Up carries the same match further.
            SwapMatches(grd, row, row - 1);
            grd->MoveCurrent(grd->Col(), row - 1, false);
            break;
        case 2:
            // The last row is RowCount - 1: with 4 rows, a match in row 3 cannot go lower.
            if (row >= grd->RowCount() - 1)
                return;
            SwapMatches(grd, row, row + 1);
            grd->MoveCurrent(grd->Col(), row + 1, false);
            break;
        default:
            break;
        }
    } else if (Source == lb) {
        QListWidgetItem *item = lb->currentItem();
        // Moving up and down has no meaning for the list, so just action 0 is served, and an item
        // that is current but not selected stays where it is.
        if (!item || !item->isSelected() || Action != 0)
            return;
        // The grid's chosen row takes the item when it is free; otherwise the first free row from the top does.
        if (const int chosen = grd->Row(); chosen >= 1 && chosen < grd->RowCount() && grd->Cells(1, chosen).isEmpty() &&
                                            !grd->Cells(0, chosen).isEmpty()) {
            grd->SetCells(1, chosen, item->text());
            delete lb->takeItem(lb->row(item));
            return;
        }
        // When no row is free the loop ends without a change, and the item remains in the list as
        // unmatched.
        for (int row = 1; row < grd->RowCount(); ++row) {
            if (grd->Cells(1, row).isEmpty() && !grd->Cells(0, row).isEmpty()) {
                grd->SetCells(1, row, item->text());
                delete lb->takeItem(lb->row(item));
                return;
            }
        }
    }
}

void TfmImportListMatch::lbMouseDown()
{
    // A press during a drag must not change the remembered start. An empty list has the current
    // row -1, which here means that there is nothing to drag.
    if (!FDragging)
        FDragIndex = lb->currentRow();
}

// The list takes back a match dragged out of the grid, and nothing else; an item dragged from the
// list over the list itself is refused.
bool TfmImportListMatch::lbDragOver(QObject *Source)
{
    return Source == grd && FDragCol >= 0 && FDragRow >= 1 && FDragRow < grd->RowCount() &&
           !grd->Cells(1, FDragRow).isEmpty();
}

void TfmImportListMatch::lbDragDrop(QObject *Source)
{
    // The drop event is handed on untested, so the check is made again before anything is changed.
    if (!lbDragOver(Source))
        return;
    lb->addItem(grd->Cells(1, FDragRow));
    ClearMatch(grd, FDragRow);
    grd->InvalidateGrid();
}

void TfmImportListMatch::grdMouseDown(int Col, int Row)
{
    if (FDragging)
        return;
    // A press on the header or outside the two columns clears the start, so that a following move
    // finds no row to drag.
    if (Col >= 0 && Col <= 1 && Row >= 1) {
        FDragCol = Col;
        FDragRow = Row;
    } else {
        FDragCol = FDragRow = -1;
    }
}

bool TfmImportListMatch::grdDragOver(QObject *Source, int Col, int Row)
{
    if (Col < 0 || Col > 1 || Row < 1 || Row >= grd->RowCount())
        return false;
    // An item from the list needs a free cell beside a master text, since it would replace a
    // match. A match from the grid may go to any data row, because there the two rows swap and
    // nothing is lost.
    if (Source == lb)
        return FDragIndex >= 0 && FDragIndex < lb->count() && grd->Cells(1, Row).isEmpty() &&
               !grd->Cells(0, Row).isEmpty();
    if (Source == grd)
        return FDragCol >= 0 && FDragRow >= 1 && FDragRow < grd->RowCount();
    return false;
}

void TfmImportListMatch::grdDragDrop(QObject *Source, int Col, int Row)
{
    // Only what the drag-over accepted: a drop never overwrites a match.
    if (!grdDragOver(Source, Col, Row))
        return;
    if (Source == grd) {
        // Dropped on a free row, the match moves there and leaves its old row free; dropped on its
        // own row, it changes nothing.
        SwapMatches(grd, Row, FDragRow);
    } else {
        // grdDragOver has just checked FDragIndex against the list's count, so the item exists.
        QListWidgetItem *item = lb->item(FDragIndex);
        grd->SetCells(1, Row, item->text());
        delete lb->takeItem(FDragIndex);
        // The index would now point at the item that followed the removed one.
        FDragIndex = -1;
    }
    grd->InvalidateGrid();
}

void TfmImportListMatch::btnUpClick()
{
    if (grd->Row() > 1)
        MoveItem(grd, 1);
}

void TfmImportListMatch::btnDownClick()
{
    // With the header alone the row count is 1, so no row passes this test.
    if (grd->Row() < grd->RowCount() - 1)
        MoveItem(grd, 2);
}

void TfmImportListMatch::btokClick()
{
    setResult(0);
    // Matching takes an item out of the list, so what is left in it is exactly what has no match.
    // An answer other than yes returns with the dialog still open.
    if (lb->count() > 0 &&
        VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                   QStringLiteral("Not all Import file items have been matched to a Master List item."
                                                  "\n\nThe records containing these items will not be imported.\n\nDo "
                                                  "you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Pairs are stored on OK alone; Cancel closes without coming here. An error in saving is shown
    // by the method itself, and the dialog still closes as accepted.
    MaintainFieldMappings(false);
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------------------------------

namespace ImportListMatch {

// " House " on the farm "Northern" gives "House (Nor)"; with a blank farm it is just "House". The
// stored pairs hold this text as their master side, so another format would leave existing pairs
// without a row to match.
QString MasterText(const QString &Pdk, const QString &Farm)
{
    const QString farm = Farm.trimmed();
    QString text = Pdk.trimmed();
    if (!farm.isEmpty())
        text += QStringLiteral(" (") + farm.left(3) + QLatin1Char(')');
    return text;
}

int ShowImportListMatch(int ImportType, const QStringList &Values, const QString &FromCaption, int Mode)
{
    if (!Dialog())
        Dialog() = std::make_unique<TfmImportListMatch>();
    TfmImportListMatch *form = Dialog().get();
    form->grd->SetCells(0, 0, QStringLiteral("Master Item"));
    form->grd->SetCells(1, 0, QStringLiteral("Matched Item"));
    form->lb->setUpdatesEnabled(false);
    form->lb->clear();
    form->lb->addItems(Values);
    form->lb->setUpdatesEnabled(true);
    // The type and mode have to be set before MaintainFieldMappings, which reads both. It also
    // needs the list and the master rows already filled, as it looks up each stored pair in the
    // two of them.
    form->ImportType = ImportType;
    form->Mode = Mode;
    form->lblimportfrom->setText(FromCaption);
    if (Mode == 0) {
        form->FillMasterList();
        form->lblimportto->setText(
            QStringLiteral("Master %1 list matches").arg(Global::FarmPaddockTermsCapitalised().Paddock));
        form->MaintainFieldMappings(true);
    }
    // A hook, when set, replaces exec, and its return value becomes the result.
    const int result = Registry::Entry<TShowHook>() ? Registry::Entry<TShowHook>()(form) : form->exec();
    Global::ResetBusyCursor();
    return result;
}

// Closing the dialog does not clear it, so the matches can be read from its grid until the next
// ShowImportListMatch or FreeImportListMatch.
TfmImportListMatch *fmImportListMatch()
{
    return Dialog().get();
}

void FreeImportListMatch()
{
    // Pointers obtained from fmImportListMatch are invalid after this; the next
    // ShowImportListMatch makes a new dialog. Call it while the QApplication still exists, because
    // the static holder would otherwise destroy the widget at program exit.
    Dialog().reset();
}

} // namespace ImportListMatch
