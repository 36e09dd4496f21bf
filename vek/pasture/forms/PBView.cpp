/*
 * Shows a pasture plan in five linked grids on three pages, and turns typing, dragging, menus and
 * buttons into changes of the plan. The window owns the working plan (CurrentPlan), a grid model
 * built on it and a cache of the plans opened so far; the grids hold copies of what the model
 * builds and pass their gestures back to the window. After a change the window sets Modified,
 * rebuilds what is shown and updates the commands. Switching plans puts the old one in the cache
 * with its edits and takes the new one from the cache or the store. The functions at the end keep
 * one window and reuse it between openings.
 */
#include "vek/pasture/forms/PBView.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/CloseGuard.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/base/InputRules.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/pasture/PBGlobals.h"
#include "vek/pasture/forms/PBApplyFeedsForm.h"
#include "vek/pasture/forms/PBConfig.h"
#include "vek/pasture/forms/PBDialogs.h"
#include "vek/pasture/forms/PBPlanGraphs.h"
#include "vek/pasture/forms/PBRptSelect.h"
#include "vek/pasture/forms/PBStockClasses.h"

#include <QActionGroup>
#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace PB_Classes;
using namespace PB_Grids;

namespace {

// What a paddock's growth rate may be, and the name its note gives it.
std::optional<TInputRange> PGRRule()
{
    // The same rule is given to the grid's in-place editor and asked again in CellEntered, so both
    // refuse the same values.
    return InputRules::ForColumn(QStringLiteral("PB_PdkPGR"), QStringLiteral("PGR"));
}

QString PGRColumn()
{
    return QStringLiteral("Pasture Growth Rate");
}


// Colour numbers carry red in the lowest byte, then green, then blue. For example 0x00FF8000 gives
// red 0, green 128 and blue 255; reading it as the usual RRGGBB would swap red and blue.
QColor Colour(int Value)
{
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

// A QPointer turns null by itself when the window is destroyed, whether by FreeView or by its
// parent, so the functions at the end can test it at any time.
QPointer<TfmPastureBudgetView> g_view;

const QString Caption = QStringLiteral("Pasture Budget");

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// TPBGridView

TPBGridView::TPBGridView(TfmPastureBudgetView *Owner, TGridKind Kind, const QString &Name)
    : TovStringGrid(Owner->ParentPanel), Kind(Kind), FOwner(Owner)
{
    // The base class has just been given the owner's ParentPanel, so the window must create that
    // panel before its first grid.
    setObjectName(Name);
    SetOptions(goVertLine | goHorzLine);
    SetDefaultRowHeight(20);
    OnDrawCell = [this](int c, int r, QPainter &p, const QRect &rect, TGridDrawState st) {
        DrawModelCell(c, r, p, rect, st);
    };
    // Two neighbours are joined when both lead back to the same starting cell. Both are checked
    // with Valid first, because Origin reads the data without a range test.
    OnJoinedRight = [this](int c, int r) {
        return Data.Valid(c + 1, r) && Data.Valid(c, r) && Origin(c + 1, r) == Origin(c, r);
    };
    OnJoinedBelow = [this](int c, int r) {
        return Data.Valid(c, r + 1) && Data.Valid(c, r) && Origin(c, r + 1) == Origin(c, r);
    };
    // A false Accept comes from CellEntered refusing the typed value, and tells the grid not to
    // leave the cell.
    OnCellExit = [this](TovStringGrid *, int oldCol, int oldRow, int, int, bool &Accept) {
        Accept = FOwner->CellEntered(this, oldCol, oldRow);
    };
    // The other grids get no button, which is why PlaceCellButton and SelectCell test btnCell
    // before using it. The click reads the current cell at that moment, so the button needs no
    // cell of its own.
    if (Kind == gkSupplements) {
        btnCell = new QToolButton(viewport());
        btnCell->setObjectName(QStringLiteral("btnCell"));
        btnCell->setText(QStringLiteral("."));
        btnCell->setFixedSize(13, 13);
        btnCell->hide();
        connect(btnCell, &QToolButton::clicked, this,
                [this] { AppHooks::Guarded([&] { FOwner->OpenApplyFeeds(Col(), Row()); }); });
    }
}

// Puts the small button at the left of the current cell, centred vertically: in a row 20 high with
// the button's 13, it stands (20 - 13) / 2 = 3 pixels down. It is hidden on headings, without a
// plan, in read-only use and when the cell has no rectangle on screen.
void TPBGridView::PlaceCellButton()
{
    if (!btnCell)
        return;
    const QRect r = CellRect(Col(), Row());
    const bool data = Data.Valid(Col(), Row()) && Col() >= 2 && Row() >= 1 && FOwner->Model && !FOwner->ReadOnly;
    btnCell->setVisible(data && !r.isEmpty());
    // isVisible is also false while the grid's page is hidden, so the button is then not moved; a
    // later call places it.
    if (btnCell->isVisible())
        btnCell->move(r.left() + 1, r.top() + (r.height() - btnCell->height()) / 2);
}

// Takes a copy of the model's grid, so the view keeps painting and comparing against it until the
// next ShowData, even after the plan has changed. An empty grid is allowed and clears the view.
void TPBGridView::ShowData(const TPBGrid &Grid)
{
    Data = Grid;
    // The current cell is read before the counts change, because resizing the grid may move it.
    const int col = Col(), row = Row();
    // One column and one row more than the fixed ones are kept even when the data has none. With 2
    // fixed columns and no data the count is 3.
    SetColCount(std::max(Grid.ColCount, Grid.FixedCols + 1));
    SetRowCount(std::max(Grid.RowCount, Grid.FixedRows + 1));
    SetFixedCols(Grid.FixedCols);
    SetFixedRows(Grid.FixedRows);
    // Cells outside the data are blanked, otherwise text of an earlier, larger plan would stay in
    // them.
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            SetCells(c, r, Grid.Valid(c, r) ? Grid.At(c, r).Text : QString());
    // The user's place is given back when it still exists in the new size; otherwise the grid's
    // own choice stands.
    if (col < ColCount() && row < RowCount())
        MoveCurrent(col, row, false);
    InvalidateGrid();
    PlaceCellButton();
}

// Finds the cell that starts the join covering this one by looking back up to 2 rows and 3
// columns, so joins up to 3 rows high and 4 columns wide are found whole. A start at column 2 with
// ColSpan 3 covers column 4, as 2 + 3 > 4, but not column 5. A plain cell with spans of 1 finds
// itself at the first step. The caller must have checked Valid for the cell asked about.
QPoint TPBGridView::Origin(int Col, int Row) const
{
    for (int r = Row; r >= std::max(0, Row - 2); --r)
        for (int c = Col; c >= std::max(0, Col - 3); --c) {
            const TPBCell &cell = Data.At(c, r);
            if (cell.ColSpan > 0 && c + cell.ColSpan > Col && r + cell.RowSpan > Row)
                return QPoint(c, r);
        }
    // No start within reach: the cell stands for itself.
    return QPoint(Col, Row);
}

// Turns the model's hint into rich text for the tool tip; an empty result means that no tip is
// shown.
QString TPBGridView::RichHint(int Col, int Row) const
{
    if (!FOwner->Model)
        return QString();
    QString hint = FOwner->Model->CellHint(Kind, Data, Col, Row);
    if (hint.isEmpty())
        return hint;
    // The whole text is escaped first and the bold marks are brought back afterwards. In the other
    // order the marks would be escaped too, and without escaping, a name containing a less-than
    // sign would be read as markup.
    hint = hint.toHtmlEscaped();
    hint.replace(QStringLiteral("&lt;B&gt;"), QStringLiteral("<b>"));
    hint.replace(QStringLiteral("&lt;/B&gt;"), QStringLiteral("</b>"));
    hint.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return QStringLiteral("<qt>") + hint + QStringLiteral("</qt>");
}

// Paints one cell's part of a join: text, colours and alignment are those of the starting cell,
// laid out over the whole join and clipped to this part. The parts painted one by one thus make up
// a single picture.
void TPBGridView::DrawModelCell(int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState)
{
    if (!Data.Valid(Col, Row) || !FOwner->Model) {
        P.fillRect(Rect, Qt::white);
        return;
    }
    // A joined cell: the cell that starts it, and the rectangle of the whole join around this part.
    const QPoint origin = Origin(Col, Row);
    const int c0 = origin.x(), r0 = origin.y();
    const TPBCell &cell = Data.At(c0, r0);
    QRect whole = Rect;
    // The rectangle is widened by the columns and rows on each side, with their grid lines. In a
    // join over columns 2 to 4, each 49 wide with a line of 1, painting column 3 moves the left
    // edge 50 to the left and the right edge 50 to the right.
    for (int c = c0; c < Col; ++c)
        whole.setLeft(whole.left() - ColWidths(c) - GridLineWidth());
    for (int c = Col + 1; c < c0 + std::max(1, cell.ColSpan); ++c)
        whole.setRight(whole.right() + ColWidths(c) + GridLineWidth());
    for (int r = r0; r < Row; ++r)
        whole.setTop(whole.top() - RowHeights(r) - GridLineWidth());
    for (int r = Row + 1; r < r0 + std::max(1, cell.RowSpan); ++r)
        whole.setBottom(whole.bottom() + RowHeights(r) + GridLineWidth());

    // The look is asked for the starting cell, so that all parts agree. The parameters hide the
    // grid's own Col and Row, hence this->: the model also needs the current cell.
    const TPBLook look = FOwner->Model->CellLook(Kind, Data, c0, r0, this->Col(), this->Row(), FOwner->Scheme());
    // Inside a join the grid line's place is part of the cell.
    const QRect area = Rect.adjusted(0, 0, OnJoinedRight(Col, Row) ? GridLineWidth() : 0,
                                     OnJoinedBelow(Col, Row) ? GridLineWidth() : 0);
    // The text below is drawn for the whole join, so without the clip it would run over
    // neighbouring cells that were already painted.
    P.setClipRect(area);
    P.fillRect(area, Colour(look.Background));
    // The first column of each period carries a line in the budget grid's fixed colour.
    if ((Kind == gkBudget || Kind == gkPaddock || Kind == gkFooter) && Col >= 2 && Col < Data.ColCount - 1 &&
        (Col - 2) % 3 == 0) {
        // With the periods three columns wide from column 2, the line falls at columns 2, 5, 8 and
        // so on; the last column gets none.
        P.setPen(Colour(FOwner->Scheme().FixedDark));
        P.drawLine(Rect.topLeft(), Rect.bottomLeft());
    }
    QFont font = P.font();
    font.setBold(cell.Bold);
    P.setFont(font);
    P.setPen(Colour(look.Text));
    // Heading rows are centred, the first two columns are left-aligned and the rest right-aligned.
    // The test uses the join's start, not this part, or the parts of one text would be placed
    // differently.
    Qt::Alignment align = Qt::AlignVCenter;
    const bool threeColumn = Kind == gkBudget || Kind == gkPaddock || Kind == gkFooter;
    if (r0 < Data.FixedRows)
        align |= Qt::AlignHCenter;
    else if (threeColumn ? c0 >= 2 : c0 > 1)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    P.drawText(whole.adjusted(3, 0, -3, 0), int(align), cell.Text);
}

// Decides cell by cell whether typing is allowed, then lets the base class select, and tells the
// window about a change of column so that the partner grid can follow.
bool TPBGridView::SelectCell(int col, int row)
{
    const bool editable = FOwner->Model && !FOwner->ReadOnly && FOwner->Model->IsEditable(Kind, Data, col, row);
    // Editing is switched before the base class selects the cell, so the option already fits the
    // cell being entered.
    SetOptions(editable ? (Options() | goEditing) : (Options() & ~goEditing));
    // Taken before the base call, which may change the current column.
    const int oldCol = Col();
    const bool ok = TovStringGrid::SelectCell(col, row);
    if (ok && col != oldCol)
        FOwner->CurrentColumnMoved(this, oldCol, col);
    // The look of a cell depends on the current cell, so cells other than the old and the new one
    // may need painting again.
    InvalidateGrid();
    // PlaceCellButton reads the grid's current cell, so it waits for the event loop, when the move
    // is finished. With the grid as the timer's context, the call is dropped if the grid is
    // destroyed first.
    if (ok && btnCell)
        QTimer::singleShot(0, this, [this] { PlaceCellButton(); });
    return ok;
}

// Remembers the cell of a left press for GridMouseUp and offers it to the window as the start of a
// drag. A right press opens the cell's menu instead.
void TPBGridView::GridMouseDown(QMouseEvent *e)
{
    TovStringGrid::GridMouseDown(e);
    int c = -1, r = -1;
    // (-1, -1) stands for no press. A press beside the cells or with another button leaves it so,
    // and GridMouseUp then does nothing.
    FPressCell = QPoint(-1, -1);
    if (!MouseToCell(e->position().toPoint(), c, r))
        return;
    if (e->button() == Qt::RightButton) {
        FOwner->PopupAt(this, c, r, e->globalPosition().toPoint());
        return;
    }
    if (e->button() == Qt::LeftButton) {
        FPressCell = QPoint(c, r);
        FOwner->DragStarted(this, c, r);
    }
}

// Ends what the left press began. Qt sends the release to the grid that was pressed, so the grid
// under the pointer is looked up by its screen position.
void TPBGridView::GridMouseUp(QMouseEvent *e)
{
    TovStringGrid::GridMouseUp(e);
    if (FPressCell.x() < 0 || e->button() != Qt::LeftButton)
        return;
    const QPoint global = e->globalPosition().toPoint();
    const QPoint press = FPressCell;
    // Cleared before the window is told, so one press cannot end two drags.
    FPressCell = QPoint(-1, -1);
    // The grid under the pointer, and its cell there.
    TPBGridView *target = nullptr;
    // Grids on pages that are not shown are passed over by isVisible.
    for (TPBGridView *g : {FOwner->grdBudget, FOwner->grdPaddock, FOwner->grdPdkFooter, FOwner->grdPaddockPGR,
                           FOwner->grdSupplements})
        if (g->isVisible() && g->viewport()->rect().contains(g->viewport()->mapFromGlobal(global)))
            target = g;
    int c = -1, r = -1;
    // Over a grid but beside its cells, the target is kept with the place -1, -1, which differs
    // from the -2 used for a click.
    if (target && !target->MouseToCell(target->viewport()->mapFromGlobal(global), c, r)) {
        c = -1;
        r = -1;
    }
    // A press and release on one cell is a click, not a drag.
    if (target == this && QPoint(c, r) == press) {
        // -2 tells DragEnded to cancel: a simple click must not drop a cell on itself.
        FOwner->DragEnded(this, -2, -2);
        return;
    }
    FOwner->DragEnded(target, c, r);
}

// Tool tips are answered per cell, with the position taken in the viewport's coordinates. Where
// there is no hint, the old tip is hidden so that it does not linger over another cell.
bool TPBGridView::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        int c = -1, r = -1;
        const QString hint = MouseToCell(help->pos(), c, r) ? RichHint(c, r) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport());
        return true;
    }
    return TovStringGrid::viewportEvent(e);
}

// While a grid has the focus the window turns off Enter acting as Tab; focusOutEvent turns it on
// again.
void TPBGridView::focusInEvent(QFocusEvent *e)
{
    TovStringGrid::focusInEvent(e);
    FOwner->GridFocus(true);
}

void TPBGridView::focusOutEvent(QFocusEvent *e)
{
    TovStringGrid::focusOutEvent(e);
    FOwner->GridFocus(false);
}

// ---------------------------------------------------------------------------------------------------------------
// TfmPastureBudgetView

namespace {

// TabFocus lets the keyboard reach the button, but a mouse click does not take the focus from the
// grid.
QPushButton *Button(QWidget *Parent, const char *Name, const QString &Text, const QString &Hint = QString())
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QAction *Action(QObject *Parent, const char *Name, const QString &Text, bool Checkable = false)
{
    auto *a = new QAction(Text, Parent);
    a->setObjectName(QString::fromLatin1(Name));
    a->setCheckable(Checkable);
    return a;
}

} // namespace

TfmPastureBudgetView::TfmPastureBudgetView(QWidget *Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmPastureBudgetView"));
    setWindowTitle(Caption);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created before everything else inside it: the grids take it as their parent, and when docked
    // it is this panel, not the window, that is handed to the main window.
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("ParentPanel"));
    ParentPanel->setProperty("HelpContext", 3000);
    outer->addWidget(ParentPanel);
    auto *main = new QVBoxLayout(ParentPanel);
    main->setContentsMargins(2, 2, 2, 2);

    auto *pnlButtons = new QWidget(ParentPanel);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *bar = new QHBoxLayout(pnlButtons);
    bar->setContentsMargins(4, 2, 4, 2);
    auto *lblPlan = new QLabel(QStringLiteral("&Plan:"), pnlButtons);
    cbxBudget = new QComboBox(pnlButtons);
    cbxBudget->setObjectName(QStringLiteral("cbxBudget"));
    cbxBudget->setMinimumWidth(220);
    lblPlan->setBuddy(cbxBudget);
    pnlFarm = new QLabel(pnlButtons);
    pnlFarm->setObjectName(QStringLiteral("pnlFarm"));
    pnlFarm->setFrameShape(QFrame::Panel);
    pnlFarm->setFrameShadow(QFrame::Sunken);
    pnlFarm->setMinimumWidth(140);
    QFont bold = pnlFarm->font();
    bold.setBold(true);
    pnlFarm->setFont(bold);
    btnAdd = Button(pnlButtons, "btnAdd", QStringLiteral("&Add..."), QStringLiteral("Add a new Pasture Budget"));
    btnSave = Button(pnlButtons, "btnSave", QStringLiteral("&Save"));
    btnUndo = Button(pnlButtons, "btnUndo", QStringLiteral("&Undo"));
    btnView = Button(pnlButtons, "btnView", QStringLiteral("&VIew"));
    btnTools = Button(pnlButtons, "btnTools", QStringLiteral("&Tools"));
    btnReports = Button(pnlButtons, "btnReports", QStringLiteral("&Reports"));
    btnClose = Button(pnlButtons, "btnClose", QStringLiteral("Cl&ose"), QStringLiteral("Close the form"));
    bar->addWidget(lblPlan);
    bar->addWidget(cbxBudget);
    bar->addWidget(pnlFarm);
    for (QPushButton *b : {btnAdd, btnSave, btnUndo, btnView, btnTools, btnReports})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(btnClose);
    main->addWidget(pnlButtons);

    Notebook1 = new QStackedWidget(ParentPanel);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    main->addWidget(Notebook1, 1);
    Splitter1 = new QSplitter(Qt::Vertical, Notebook1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    grdBudget = new TPBGridView(this, gkBudget, QStringLiteral("grdBudget"));
    pnlPaddock = new QWidget(Splitter1);
    pnlPaddock->setObjectName(QStringLiteral("pnlPaddock"));
    auto *pdk = new QVBoxLayout(pnlPaddock);
    pdk->setContentsMargins(0, 0, 0, 0);
    pdk->setSpacing(0);
    grdPaddock = new TPBGridView(this, gkPaddock, QStringLiteral("grdPaddock"));
    grdPdkFooter = new TPBGridView(this, gkFooter, QStringLiteral("grdPdkFooter"));
    // Stays hidden until RebuildMain has a plan's footer to show.
    grdPdkFooter->setVisible(false);
    pdk->addWidget(grdPaddock, 1);
    pdk->addWidget(grdPdkFooter);
    Splitter1->addWidget(grdBudget);
    Splitter1->addWidget(pnlPaddock);
    Splitter1->setSizes({300, 258});
    Notebook1->addWidget(Splitter1);
    // The height limits are applied both when the page is resized, through the event filter, and
    // when the bar is dragged, through splitterMoved.
    Splitter1->installEventFilter(this);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { AppHooks::Guarded([&] { ParentPanelResize(); }); });
    grdPaddockPGR = new TPBGridView(this, gkPGR, QStringLiteral("grdPaddockPGR"));
    // A rate typed is one its column may hold: refused when its cell is left by Tab, Enter or a click.
    NumberBoxes::Rule(grdPaddockPGR->InplaceEditor(), PGRRule(), PGRColumn());
    grdSupplements = new TPBGridView(this, gkSupplements, QStringLiteral("grdSupplements"));
    // The order in which the pages are added is the page number used by CurrentPage, ShowPageTabs
    // and RebuildPage: 0 main, 1 growth rates, 2 supplements.
    Notebook1->addWidget(grdPaddockPGR);
    Notebook1->addWidget(grdSupplements);
    // The budget and paddock grids scroll across with the footer's bar, and with each other (moving the current
    // cell out of sight scrolls a grid without the bar).
    grdBudget->SetScrollBars(ssVertical);
    grdPaddock->SetScrollBars(ssVertical);
    grdPdkFooter->SetScrollBars(ssHorizontal);
    // A grid whose range is too short is left where it is. If it were set to 400 with a maximum of
    // 350, it would stop at 350, report that, and pull the others back. The echo of a grid that
    // did follow ends by itself, as an unchanged value is not signalled again.
    for (TPBGridView *from : {grdBudget, grdPaddock, grdPdkFooter})
        connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, from](int v) {
            for (TPBGridView *g : {grdBudget, grdPaddock, grdPdkFooter})
                if (g != from && g->horizontalScrollBar()->maximum() >= v)
                    g->horizontalScrollBar()->setValue(v);
        });

    // ---- Commands
    actSave = Action(this, "actSave", QStringLiteral("&Save"));
    actUndo = Action(this, "actUndo", QStringLiteral("&Undo"));
    pmView = new QMenu(this);
    const QString pages[3] = {QStringLiteral("Main"), QStringLiteral("Paddock PGR"), QStringLiteral("Supplements")};
    // An action group is exclusive by default, so checking one page clears the others.
    auto *pageGroup = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        mnuPage[i] = Action(this, i == 0 ? "mnuMain" : i == 1 ? "mnuPaddockPGR" : "mnuSupplements",
                            Global::ApplyTerminologyToText(pages[i]), true);
        pageGroup->addAction(mnuPage[i]);
        pmView->addAction(mnuPage[i]);
        connect(mnuPage[i], &QAction::triggered, this, [this, i] { AppHooks::Guarded([&] { ShowPageTabs(true, true, i); }); });
    }
    pmView->addSeparator();
    actViewIntake = Action(this, "actViewIntake", QStringLiteral("Intake Column"), true);
    actViewCC = Action(this, "actViewCC", QStringLiteral("Paddock Capacity Row"), true);
    actViewDSETotals = Action(this, "actViewDSETotals",
                              Global::ApplyTerminologyToText(QStringLiteral("View Paddock DSE Totals")), true);
    // These change what the model builds, not the plan: the flags go to the model first, then the
    // page is built again, and Modified is untouched.
    for (QAction *a : {actViewIntake, actViewCC, actViewDSETotals}) {
        pmView->addAction(a);
        connect(a, &QAction::triggered, this, [this] { AppHooks::Guarded([&] { SetModelFlags(); RebuildPage(); }); });
    }
    pmTools = new QMenu(this);
    actConfigSC = Action(this, "actConfigSC", QStringLiteral("Configure Stock Classes..."));
    actConList = Action(this, "actConList", QStringLiteral("Consumables List..."));
    actDQSettings = Action(this, "actDQSettings", QStringLiteral("Dusqualen Settings..."));
    actPGRActuals = Action(this, "actPGRActuals", QStringLiteral("Retrieve Actual Values"));
    actPGRDefault = Action(this, "actPGRDefault", QStringLiteral("Restore Default Values"));
    actPGRDefaultPdk = Action(this, "actPGRDefaultPdk", QStringLiteral("Restore Default Values for each Paddock"));
    actPGRAverage = Action(this, "actPGRAverage", QStringLiteral("Calculate Values from Paddock History"));
    actPGRCopyFirst = Action(this, "actPGRCopyFirst", QStringLiteral("Copy First Paddock Values to all"));
    actRetrieveTallies = Action(this, "actRetrieveTallies", QStringLiteral("Retrieve Livestock Tallies..."));
    actEdit = Action(this, "actEdit", QStringLiteral("Edit..."));
    actDelete = Action(this, "actDelete", QStringLiteral("Delete"));
    actSaveAs = Action(this, "actSaveAs", QStringLiteral("Save As..."));
    pmTools->addAction(actConfigSC);
    pmTools->addAction(actConList);
    pmTools->addAction(actDQSettings);
    pmTools->addSeparator();
    QMenu *pgr = pmTools->addMenu(QStringLiteral("Pasture Growth Rates"));
    for (QAction *a : {actPGRActuals, actPGRDefault, actPGRDefaultPdk, actPGRAverage, actPGRCopyFirst})
        pgr->addAction(a);
    pmTools->addAction(actRetrieveTallies);
    pmTools->addSeparator();
    pmTools->addAction(actEdit);
    pmTools->addAction(actDelete);
    pmTools->addAction(actSaveAs);
    pmReports = new QMenu(this);
    actSupplyDemand = Action(this, "actSupplyDemand", QStringLiteral("Feed Supply vs Demand Graph..."));
    actPastureCover = Action(this, "actPastureCover", QStringLiteral("Budgeted Feed on Offer Graph..."));
    pmReports->addAction(actSupplyDemand);
    pmReports->addAction(actPastureCover);
    actPBReports = Action(this, "actPBReports", QStringLiteral("Pasture Budgeting Reports..."));
    pmReports->addAction(actPBReports);
    pmBudget = new QMenu(this);
    // The doubled ampersand shows a real one; a single one would mark a shortcut letter.
    actFillBudgetRight = Action(this, "actFillBudgetRight", QStringLiteral("Fill Tally && DSE Values Right"));
    pmBudget->addAction(actFillBudgetRight);
    pmPaddock = new QMenu(this);
    actFillPaddockRight = Action(this, "actFillPaddockRight", QStringLiteral("Fill Tally Value Right"));
    pmPaddock->addAction(actFillPaddockRight);
    for (QAction *a : {actSave, actUndo, actViewIntake, actViewCC, actViewDSETotals, actConfigSC, actConList,
                       actDQSettings, actPGRActuals, actPGRDefault, actPGRDefaultPdk, actPGRAverage, actPGRCopyFirst,
                       actRetrieveTallies, actEdit, actDelete, actSaveAs, actFillBudgetRight, actFillPaddockRight,
                       actSupplyDemand, actPastureCover, actPBReports, mnuPage[0], mnuPage[1], mnuPage[2]})
        addAction(a);

    // Wraps a method for connect. The inner lambda copies the method pointer, because it is called
    // long after this one has returned.
    auto guarded = [this](void (TfmPastureBudgetView::*Method)()) {
        return [this, Method] { AppHooks::Guarded([&] { (this->*Method)(); }); };
    };
    connect(btnAdd, &QPushButton::clicked, this, guarded(&TfmPastureBudgetView::DoAdd));
    // The buttons go through the actions, so both ways run the same code, and UpdateActions
    // decides for both whether they are enabled.
    connect(btnSave, &QPushButton::clicked, actSave, &QAction::trigger);
    connect(btnUndo, &QPushButton::clicked, actUndo, &QAction::trigger);
    connect(actSave, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoSave));
    connect(actUndo, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoUndo));
    connect(btnClose, &QPushButton::clicked, this, guarded(&TfmPastureBudgetView::DoClose));
    // A plan changed and not saved is asked about before the planner closes, by Close, the close box or a setting
    // that closes the open windows.
    // The guard is on the window and on its panel, which is what the main window holds while docked.
    const CloseGuard::TGuard guard{[this] { return Modified && !ReadOnly; },
                                   [this] {
                                       DoSave();
                                       // DoSave leaves Modified set when saving fails, so a failed
                                       // save answers false here.
                                       return !Modified;
                                   },
                                   [this] { Modified = false; },
                                   QStringLiteral("Do you wish to save the changes made to this pasture plan?")};
    CloseGuard::Guard(this, guard);
    CloseGuard::Guard(ParentPanel, guard);
    connect(btnView, &QPushButton::clicked, this, [this] { pmView->popup(btnView->mapToGlobal(QPoint(0, btnView->height()))); });
    connect(btnTools, &QPushButton::clicked, this, [this] { pmTools->popup(btnTools->mapToGlobal(QPoint(0, btnTools->height()))); });
    connect(btnReports, &QPushButton::clicked, this, [this] { pmReports->popup(btnReports->mapToGlobal(QPoint(0, btnReports->height()))); });
    connect(actSupplyDemand, &QAction::triggered, this, [this] {
        AppHooks::Guarded([&] {
            if (CurrentPlan)
                PB_PlanGraphs::ShowSupplyDemandGraph(CurrentPlan.get());
        });
    });
    connect(actPastureCover, &QAction::triggered, this, [this] {
        AppHooks::Guarded([&] {
            if (CurrentPlan)
                PB_PlanGraphs::ShowPastureCoverGraph(CurrentPlan.get());
        });
    });
    connect(actPBReports, &QAction::triggered, this, [this] {
        AppHooks::Guarded([&] {
            if (CurrentPlan)
                PB_RptSelect::ShowPBReportSelector(CurrentPlan.get());
        });
    });
    connect(actConfigSC, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoConfigSC));
    connect(actConList, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoConList));
    connect(actDQSettings, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoDQSettings));
    // The numbers are the cases of DoPGRTool and must be changed together with them.
    const std::pair<QAction *, int> tools[] = {{actPGRDefault, 1}, {actPGRDefaultPdk, 2}, {actPGRCopyFirst, 3},
                                               {actPGRAverage, 4}, {actPGRActuals, 5}};
    for (const auto &[a, tag] : tools)
        connect(a, &QAction::triggered, this, [this, tag = tag] { AppHooks::Guarded([&] { DoPGRTool(tag); }); });
    connect(actRetrieveTallies, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoRetrieveTallies));
    connect(actEdit, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoEdit));
    connect(actDelete, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoDelete));
    connect(actSaveAs, &QAction::triggered, this, guarded(&TfmPastureBudgetView::DoSaveAs));
    connect(actFillBudgetRight, &QAction::triggered, this, [this] {
        AppHooks::Guarded([&] {
            if (Model) {
                // The cell comes from PopupAt, which noted it when the menu was opened; the menu
                // itself has no place in the grid.
                Model->FillBudgetRight(FPopupCol, FPopupRow);
                // Joined with the old value, so a fill that changes nothing does not hide earlier
                // unsaved edits.
                Modified = Modified || Model->Modified;
                RebuildMain();
            }
        });
    });
    connect(actFillPaddockRight, &QAction::triggered, this, [this] {
        AppHooks::Guarded([&] {
            if (Model) {
                Model->FillPaddockRight(FPopupCol, FPopupRow);
                Modified = Modified || Model->Modified;
                RebuildMain();
            }
        });
    });
    // activated comes when the user picks a plan, not when code sets the index. That is why
    // FillPlanList and DoUndo call PlanChanged themselves after selecting.
    connect(cbxBudget, &QComboBox::activated, this, [this] { AppHooks::Guarded([&] { PlanChanged(); }); });

    // Creation.
    ovGlobalForm1 = new TovGlobalForm(this);
    ovGlobalForm1->setObjectName(QStringLiteral("ovGlobalForm1"));
    ovGlobalForm1->SetFormOptions(ovGlobalForm1->FormOptions() | FormOption(foEnterToTab));
    PlanCache = std::make_unique<TMasterListObj>();
    mnuPage[0]->setChecked(true);
    // Without the right to write, the form is made read-only and the tools are hidden; the edit,
    // drag and menu handlers test ReadOnly as well.
    ReadOnly = !UserCaps::Permissions()->Livestock->Budgeting->Write();
    if (ReadOnly) {
        Global::MakeFormReadOnly(this);
        btnTools->setVisible(false);
    }
    // The widths of the status panels depend on the main window's size, so its resizes are watched
    // too.
    if (QWidget *mainForm = Global::MainForm())
        mainForm->installEventFilter(this);
    // The registration holds pointers to this window and its panel, and a callback into it, so the
    // destructor must take it back. The callback saves the view settings when the view is hidden.
    Global::RegisterDiaryView({Global::dvOther, this, ParentPanel, nullptr, [this](QWidget *) { FormHide(); }});
    ResetGridsLayout();
    UpdateActions();
}

TfmPastureBudgetView::~TfmPastureBudgetView()
{
    Global::UnregisterDiaryView(this);
}

// The colours of the program's grid style, for the model and for painting. Without ovGlobal the
// values that TPBScheme starts with are kept.
TPBScheme TfmPastureBudgetView::Scheme() const
{
    TPBScheme s;
    if (ovGlobal) {
        const TControlStyle &style = ovGlobal->StringGridStyle;
        s.Title = style.Title.Color;
        s.Fixed = style.Fixed.Color;
        s.Normal = style.Normal.Color;
        s.ReadOnly = style.ReadOnly.Color;
    }
    // Worked out last, because it is derived from the fixed colour set above.
    s.FixedDark = Global::DarkenColor(s.Fixed);
    return s;
}

// Gives all grids their column widths and empties them. It is skipped while BatchUpdate is set, as
// the rebuilds are.
void TfmPastureBudgetView::ResetGridsLayout()
{
    if (BatchUpdate)
        return;
    for (TPBGridView *g : {grdBudget, grdPaddock, grdPdkFooter})
        g->SetDefaultColWidth(49);
    // The first two columns add up to the same in all three grids, 40 + 100 = 119 + 21 = 140. The
    // period columns after them therefore line up, and the shared scrolling keeps them so.
    grdBudget->SetColWidths(0, 40);
    grdBudget->SetColWidths(1, 100);
    grdPaddock->SetColWidths(0, 119);
    grdPaddock->SetColWidths(1, 21);
    grdPdkFooter->SetColWidths(0, 119);
    grdPdkFooter->SetColWidths(1, 21);
    for (TPBGridView *g : {grdPaddockPGR, grdSupplements}) {
        g->SetDefaultColWidth(50);
        g->SetColWidths(0, 150);
        g->SetColWidths(1, 70);
    }
    // Showing an empty grid drops the copies of the old plan's cells.
    const TPBGrid empty;
    for (TPBGridView *g : {grdBudget, grdPaddock, grdPdkFooter, grdPaddockPGR, grdSupplements})
        g->ShowData(empty);
}

// Copies the menu's choices and the user's wording into the model. Each new TPBGridModel needs
// this before its first build, so the call follows each place that makes one. Does nothing while
// no plan is open.
void TfmPastureBudgetView::SetModelFlags()
{
    if (!Model)
        return;
    Model->ViewIntake = actViewIntake->isChecked();
    Model->ViewCC = actViewCC->isChecked();
    Model->ViewDSETotals = actViewDSETotals->isChecked();
    Model->DSEWord = Global::LivestockUnitLabel().isEmpty() ? QStringLiteral("DSE") : Global::LivestockUnitLabel();
    Model->PaddockWord = Global::ApplyTerminologyToText(QStringLiteral("Paddock"));
    Model->AreaUnit = Global::GetAreaUnitShortName();
}

// Brings the plan on screen up to date when the kept window is opened again. Defaults are read
// first, then the classes and paddocks, whose refresh ends by building the page again.
void TfmPastureBudgetView::RefreshShownPlan()
{
    if (cbxBudget->currentIndex() < 0 || !CurrentPlan)
        return;
    CurrentPlan->RefreshDefaults();
    RefreshStockClassesAndPaddocks();
}

// Sets what can be used from three things: a plan is chosen and loaded, it has unsaved changes,
// and writing is allowed. Call it after a change to any of them.
void TfmPastureBudgetView::UpdateActions()
{
    const bool plan = cbxBudget->currentIndex() >= 0 && CurrentPlan;
    actSave->setEnabled(plan && Modified && !ReadOnly);
    actUndo->setEnabled(plan && Modified && !ReadOnly);
    btnSave->setEnabled(actSave->isEnabled());
    btnUndo->setEnabled(actUndo->isEnabled());
    btnAdd->setEnabled(!ReadOnly);
    for (QAction *a : {actViewIntake, actViewCC, actViewDSETotals, actPGRDefault, actPGRDefaultPdk, actPGRAverage,
                       actPGRCopyFirst, actEdit, actDelete, actSaveAs, actSupplyDemand, actPastureCover, actPBReports})
        a->setEnabled(plan);
    // BudgetInfo is read when a plan is shown, and the two commands that fetch actual values need
    // a plan whose BudgetType is set.
    const bool actual = plan && PB_Globals::BudgetInfo().BudgetType;
    actPGRActuals->setEnabled(actual);
    actRetrieveTallies->setEnabled(actual);
}

// ---- The plan list and switching

void TfmPastureBudgetView::FillPlanList(int SelectID, bool AfterAdd)
{
    {
        // The block closes the query and ends the busy cursor before PlanChanged runs, also when
        // the query throws.
        Global::BeginBusyCursor();
        auto end = qScopeGuard([] { Global::EndBusyCursor(); });
        cbxBudget->clear();
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT BudgetID, BudgetName FROM PB_Budgets ORDER BY BudgetName"), dbUtil::ooReRaise);
        // -1 means no selection. It stays so when SelectID is not in the list, and PlanChanged
        // then clears the view.
        int select = -1;
        for (; !q->Eof(); q->Next()) {
            const int id = q->FieldByName(QStringLiteral("BudgetID"))->AsInteger();
            cbxBudget->addItem(q->FieldByName(QStringLiteral("BudgetName"))->AsString(), id);
            if (id == SelectID)
                select = cbxBudget->count() - 1;
        }
        // Needed even for -1, because a combo box selects its first item by itself when it is
        // filled.
        cbxBudget->setCurrentIndex(select);
    }
    PlanChanged();
    // A new plan with BudgetType set starts with its actual growth rates, saved straight away. The
    // ID tests make sure that PlanChanged really opened this plan, or the rates would go into
    // another.
    if (AfterAdd && CurrentPlan && CurrentPlan->BudgetID == SelectID &&
        PB_Globals::BudgetInfo().BudgetID == SelectID && PB_Globals::BudgetInfo().BudgetType) {
        CurrentPlan->Paddocks.RetrieveActualPGR();
        Modified = !CurrentPlan->Save(0);
        RebuildPage();
    }
    UpdateActions();
}

// Makes the plan chosen in the list the working plan. The plan being left goes into the cache with
// its unsaved edits, so switching loses nothing. To drop a plan's edits instead, a caller first
// sets CurrentPlanID to -1 and resets CurrentPlan, as undo, delete and save-as do.
void TfmPastureBudgetView::PlanChanged()
{
    ResetGridsLayout();
    // No plan chosen: the working plan is let go without being stored.
    if (cbxBudget->currentIndex() < 0) {
        Model.reset();
        CurrentPlan.reset();
        CurrentPlanID = -1;
        Modified = false;
        pnlFarm->clear();
        UpdateActions();
        return;
    }
    if (CurrentPlanID != -1 && CurrentPlan) {
        // The name is taken from the loaded budget info, so DoEdit loads that again before it gets
        // here and a new name reaches the cached plan.
        CurrentPlan->BudgetName = PB_Globals::BudgetInfo().BudgetName;
        PlanCache->Store(*CurrentPlan);
    }
    CurrentPlanID = cbxBudget->currentData().toInt();
    // The model was built on a pointer to the plan, so it goes before the plan is replaced or
    // overwritten.
    Model.reset();
    if (PlanCache->IndexOfBudget(CurrentPlanID) >= 0) {
        if (!CurrentPlan)
            CurrentPlan = std::make_unique<TMasterObj>(CurrentPlanID);
        // A cached plan comes back with its edits, and Modified follows it, so Save is enabled
        // again for a plan left unsaved. Its defaults are refreshed because they may have changed
        // since it was stored.
        PlanCache->Restore(CurrentPlanID, *CurrentPlan);
        CurrentPlan->RefreshDefaults();
        Modified = CurrentPlan->IsModified();
    } else {
        CurrentPlan = std::make_unique<TMasterObj>(CurrentPlanID);
        Modified = CurrentPlan->IsModified();
        // Stored at once, so that the next switch back finds it in the cache.
        PlanCache->Store(*CurrentPlan);
    }
    Model = std::make_unique<TPBGridModel>(CurrentPlan.get());
    SetModelFlags();
    if (Docked)
        ShowPageTabs(true, true, CurrentPage);
    const QString farm = PB_Globals::BudgetInfo().FarmName;
    // A plan without a farm name is shown as covering all farms.
    pnlFarm->setText(farm.isEmpty() ? QStringLiteral("All Farms") : farm);
    RebuildPage();
    grdBudget->setFocus();
    UpdateActions();
}

// Builds the budget grid, the paddock grid and its footer together, since a change in one can show
// in the others. Does nothing during a drop or without a model.
void TfmPastureBudgetView::RebuildMain()
{
    if (BatchUpdate || !Model)
        return;
    // The periods are refreshed before any grid is built, so that all three are laid out on the
    // same ones.
    Model->RefreshPeriods();
    grdBudget->ShowData(Model->BuildBudgetGrid());
    grdPaddock->ShowData(Model->BuildPaddockGrid());
    const TPBGrid footer = Model->BuildPaddockFooter();
    grdPdkFooter->setVisible(true);
    // The footer is taller when the DSE totals are shown, to make room for their rows.
    grdPdkFooter->setFixedHeight(Model->ViewDSETotals ? 80 : 38);
    grdPdkFooter->ShowData(footer);
    // Must follow ShowData, which sets the fixed rows from the data; the footer is to have none.
    for (TPBGridView *g : {grdPdkFooter})
        g->SetFixedRows(0);
    UpdateActions();
}

// Builds the page being shown and leaves the other two as they are. They may be out of date until
// ShowPageTabs switches to them and calls this again.
void TfmPastureBudgetView::RebuildPage()
{
    if (BatchUpdate || !Model)
        return;
    Model->RefreshPeriods();
    switch (CurrentPage) {
    case 0:
        RebuildMain();
        break;
    case 1:
        grdPaddockPGR->ShowData(Model->BuildPGRGrid());
        break;
    default:
        grdSupplements->ShowData(Model->BuildSupplementsGrid());
        break;
    }
    UpdateActions();
}

// ---- The grids' gestures

bool TfmPastureBudgetView::CellEntered(TPBGridView *Grid, int Col, int Row)
{
    // True lets the cell be left. Nothing can be stored here, so the user must not be held in the
    // cell.
    if (!Model || ReadOnly || !Grid->Data.Valid(Col, Row))
        return true;
    const QString text = Grid->Cells(Col, Row);
    // Compared with the text last shown by the model, so passing through a cell without typing
    // does not mark the plan as changed.
    if (text == Grid->Data.At(Col, Row).Text || !Model->IsEditable(Grid->Kind, Grid->Data, Col, Row))
        return true;
    if (Grid->Kind == gkPGR) {
        // A growth rate is held to its column's rule, whichever way the cell was left.
        const QString note = InputRanges::Refusal(text, PGRRule(), PGRColumn());
        if (!note.isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), note, VekMessage::mkNote,
                                       VekMessage::taCenter);
            // The editor is focused again with its text selected, so the next key typed replaces
            // the refused value.
            if (TInplaceEdit *editor = Grid->InplaceEditor(); editor && editor->isVisible()) {
                editor->setFocus();
                editor->selectAll();
            }
            return false;
        }
    }
    QString shown;
    // The model stores the value and returns the text to show, which may differ from what was
    // typed.
    switch (Grid->Kind) {
    case gkBudget:
        shown = Model->EnterBudget(Col, Row, text);
        break;
    case gkPaddock:
        shown = Model->EnterPaddock(Col, Row, text);
        break;
    case gkPGR:
        shown = Model->EnterPGR(Col, Row, text);
        break;
    default:
        // Supplements are not typed into the grid; they are entered through OpenApplyFeeds.
        return true;
    }
    Grid->SetCells(Col, Row, shown);
    Modified = true;
    // The growth rate page is not rebuilt after an entry, so its copy of the text is brought up to
    // date by hand. Otherwise the next visit to the cell would find a difference and enter the
    // value again. On the main page other cells may depend on the value, so everything there is
    // rebuilt.
    if (Grid->Kind == gkPGR)
        Grid->Data.At(Col, Row).Text = shown;
    else
        RebuildMain();
    UpdateActions();
    return true;
}

// Starts a drag if the model accepts the cell as a source. The cursor changes at the press
// already, and DragEnded puts it back even if the press proves to be a click.
void TfmPastureBudgetView::DragStarted(TPBGridView *Grid, int Col, int Row)
{
    FDragSource = nullptr;
    if (!Model || ReadOnly || Model->Dragging())
        return;
    if (Model->StartDrag(Grid->Kind, Grid->Data, Col, Row)) {
        FDragSource = Grid;
        Grid->viewport()->setCursor(Qt::DragMoveCursor);
    }
}

// Ends a drag, with a drop or without one. Col is -2 for a click and -1 for a place beside the
// cells; Target is null outside the grids.
void TfmPastureBudgetView::DragEnded(TPBGridView *Target, int Col, int Row)
{
    if (FDragSource)
        FDragSource->viewport()->unsetCursor();
    FDragSource = nullptr;
    if (!Model || !Model->Dragging())
        return;
    // A click, a release outside the grids or a grid that takes no drops: the model must be told,
    // or it would go on dragging and DragStarted would refuse the next press.
    if (Col == -2 || !Target || (Target->Kind != gkBudget && Target->Kind != gkPaddock)) {
        Model->CancelDrag();
        return;
    }
    // Cleared so that afterwards it tells whether this drop changed something; the window's own
    // Modified keeps the earlier edits.
    Model->Modified = false;
    // Holds back rebuilding while the model is in the middle of the drop. It is reset when Drop
    // throws as well, or the grids would stay frozen from then on.
    BatchUpdate = true;
    bool dropped = false;
    try {
        dropped = Model->Drop(Target->Kind, Col, Row);
    } catch (...) {
        BatchUpdate = false;
        throw;
    }
    BatchUpdate = false;
    if (!dropped)
        return;
    Modified = Modified || Model->Modified;
    RebuildMain();
    // The cell dropped on becomes the current one, unless the release was beside the cells.
    if (Col >= 0 && Row >= 0) {
        Target->MoveCurrent(Col, Row, false);
        Target->setFocus();
    }
}

void TfmPastureBudgetView::PopupAt(TPBGridView *Grid, int Col, int Row, const QPoint &Global)
{
    // Headings and the first two columns hold no period values, so there is nothing to fill from
    // there.
    if (!Model || ReadOnly || Row < Grid->FixedRows() || Col < 2)
        return;
    // Kept for the fill commands, which run after the menu has closed.
    FPopupCol = Col;
    FPopupRow = Row;
    if (Grid->Kind == gkBudget)
        pmBudget->popup(Global);
    else if (Grid->Kind == gkPaddock)
        pmPaddock->popup(Global);
}

// Opens the feeds dialog for the paddock of a row and the date of a column. A row without a
// paddock, a column without a date or a cancelled dialog leaves the plan as it was.
void TfmPastureBudgetView::OpenApplyFeeds(int Col, int Row)
{
    if (!Model || ReadOnly)
        return;
    TPaddockObj *paddock = Model->PaddockOfListRow(Row);
    const TDateTime date = Model->PGRDateOfColumn(Col);
    if (!paddock || date == 0 || !PB_ApplyFeedsForm::ShowApplyFeeds(paddock, date))
        return;
    Modified = CurrentPlan->IsModified();
    // The feeds applied may change the capacities, so these are worked out before the page is
    // built from them.
    CurrentPlan->Paddocks.RecalcCapacity();
    RebuildPage();
    grdSupplements->MoveCurrent(Col, Row, false);
    // ShowData has already placed the button once; it is placed again for the cell just made
    // current.
    grdSupplements->PlaceCellButton();
}

void TfmPastureBudgetView::CurrentColumnMoved(TPBGridView *Grid, int OldCol, int NewCol)
{
    // Moving the partner grid makes it report its own move here. The flag stops that answer, or
    // the two grids would go on moving each other.
    if (FFollowing || NewCol < 2)
        return;
    FFollowing = true;
    auto done = qScopeGuard([this] { FFollowing = false; });
    const int period = TPBGridModel::PeriodStartColumn(NewCol);
    if (Grid == grdBudget) {
        // The paddock grid goes to the period's first column.
        if (period < grdPaddock->ColCount())
            grdPaddock->MoveCurrent(period, grdPaddock->Row(), false);
    } else if ((Grid == grdPaddock || Grid == grdPdkFooter) && period != TPBGridModel::PeriodStartColumn(OldCol)) {
        // The budget grid keeps its place within the period.
        const int offset = grdBudget->Col() - TPBGridModel::PeriodStartColumn(grdBudget->Col());
        // If the periods start at columns 2 and 5, and the budget grid stands in column 4 (offset
        // 2) while the paddock grid goes from 3 to 6, the budget grid moves to 5 + 2 = 7. A column
        // past its end leaves it in place.
        if (period + offset < grdBudget->ColCount())
            grdBudget->MoveCurrent(period + offset, grdBudget->Row(), false);
    }
    // Both are painted again, as the look of their cells depends on the current column.
    grdBudget->InvalidateGrid();
    grdPaddock->InvalidateGrid();
}

void TfmPastureBudgetView::GridFocus(bool In)
{
    // Enter moves between grid cells while a grid has the focus; docked, the main window's styling decides.
    TovGlobalForm *styler = ovGlobalForm1;
    if (Docked && Global::MainForm())
        if (auto *main = Global::MainForm()->findChild<TovGlobalForm *>(QString(), Qt::FindDirectChildrenOnly))
            styler = main;
    // Just this one bit is changed, so the other options of the form stay as they are.
    const int option = FormOption(foEnterToTab);
    styler->SetFormOptions(In ? styler->FormOptions() & ~option : styler->FormOptions() | option);
}

// ---- Pages and the status bar

void TfmPastureBudgetView::ShowPageTabs(bool Visible, bool MarkCurrent, int Page)
{
    // A page number out of range is held to the nearest one: 7 shows page 2.
    CurrentPage = std::clamp(Page, 0, 2);
    mnuPage[CurrentPage]->setChecked(true);
    Notebook1->setCurrentIndex(CurrentPage);
    const auto &bar = Registry::Entry<Global::TViewStatusBar>();
    // The main window supplies these functions; without them the page is still switched, just
    // without tabs in the status bar.
    if (bar.SetPanels && bar.ClientWidth && bar.FirstPanelWidth) {
        int allowance = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (allowance <= 0)
            allowance = 20;
        const int client = bar.ClientWidth(), first = bar.FirstPanelWidth();
        QList<Global::TViewStatusPanel> panels;
        if (Visible) {
            const QFontMetrics metrics(QApplication::font());
            for (int i = 0; i < 3; ++i) {
                Global::TViewStatusPanel p;
                p.Text = mnuPage[i]->text();
                p.Width = metrics.horizontalAdvance(p.Text) + 20;
                p.Lowered = MarkCurrent && i == CurrentPage;
                panels << p;
            }
            Global::TViewStatusPanel filler;
            filler.Raised = false;
            panels << filler;
        }
        // What is left over goes to SetPanels as its first width. With a bar 1000 wide, a first
        // panel of 200, an allowance of 17 and panels adding up to 250, used is 200 + 17 + 1 + 250
        // = 468, which leaves 532.
        int used = first + allowance + (Visible ? 1 : 0);
        for (const auto &p : panels)
            used += p.Width;
        bar.SetPanels(client - used, panels);
    }
    // Switching pages has to rebuild, because RebuildPage leaves hidden pages alone.
    if (Model)
        RebuildPage();
}

void TfmPastureBudgetView::SelectPageFromStatusPanel(int Panel)
{
    // The three tabs are panels 2 to 4 of the status bar, so panel 3 is page 1; clicks on other
    // panels are ignored.
    if (Panel >= 2 && Panel <= 4)
        ShowPageTabs(true, true, Panel - 2);
}

void TfmPastureBudgetView::RelayoutStatusPanels()
{
    // Resizing the main window must not put this view's tabs into the status bar while another
    // panel is on show.
    if (Docked && Global::MainPanel() == ParentPanel)
        ShowPageTabs(true, true, CurrentPage);
}

void TfmPastureBudgetView::ParentPanelResize()
{
    // The paddock panel keeps between 30 % and 80 % of the page's height.
    const int total = Splitter1->height();
    if (total <= 0)
        return;
    // With a page 600 high the paddock panel is held between 180 and 480. Dragged to 100, it is
    // set back to 180 and the budget grid gets the rest, less the handle. A height within the
    // limits is left alone, so the user's own choice stands.
    const int low = static_cast<int>(total * 0.3), high = static_cast<int>(total * 0.8);
    const int height = pnlPaddock->height();
    const int held = std::clamp(height, low, high);
    if (held != height)
        Splitter1->setSizes({total - held - Splitter1->handleWidth(), held});
}

// Reacts to two resizes and passes the events on, so the watched widgets still handle them.
bool TfmPastureBudgetView::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Resize && Watched == Splitter1)
        AppHooks::Guarded([&] { ParentPanelResize(); });
    if (Event->type() == QEvent::Resize && Watched == Global::MainForm())
        AppHooks::Guarded([&] { RelayoutStatusPanels(); });
    return QWidget::eventFilter(Watched, Event);
}

void TfmPastureBudgetView::LoadViewSettings()
{
    // Without a stored height the panel keeps its present one, or 258 before it has been laid out.
    // If the page has no height yet either, 600 is assumed, giving 342 to the budget grid.
    const int height = ConfigFiler::GetConfigInteger(1, QStringLiteral("PB_GridHeight"), pnlPaddock->height() > 0 ? pnlPaddock->height() : 258);
    const int total = Splitter1->height() > 0 ? Splitter1->height() : 600;
    Splitter1->setSizes({std::max(0, total - height), height});
    actViewIntake->setChecked(ConfigFiler::GetConfigBoolean(1, QStringLiteral("PB_ViewIntake"), false));
    actViewCC->setChecked(ConfigFiler::GetConfigBoolean(1, QStringLiteral("PB_ViewCC"), false));
    actViewDSETotals->setChecked(ConfigFiler::GetConfigBoolean(1, QStringLiteral("PB_ViewDSETotal"), false));
    // Setting the checks in code does not trigger the actions, so the model is told here. The
    // caller rebuilds the page.
    SetModelFlags();
}

// Stores under the same names that LoadViewSettings reads; the two must be changed together.
void TfmPastureBudgetView::SaveViewSettings()
{
    ConfigFiler::SetConfigInteger(1, QStringLiteral("PB_GridHeight"), pnlPaddock->height());
    ConfigFiler::SetConfigBoolean(1, QStringLiteral("PB_ViewIntake"), actViewIntake->isChecked());
    ConfigFiler::SetConfigBoolean(1, QStringLiteral("PB_ViewCC"), actViewCC->isChecked());
    ConfigFiler::SetConfigBoolean(1, QStringLiteral("PB_ViewDSETotal"), actViewDSETotals->isChecked());
}

void TfmPastureBudgetView::ShowDocked()
{
    // Set before the tabs are shown, as the view now counts as docked for PlanChanged, GridFocus
    // and the resize handling.
    Docked = true;
    Global::SetMainPanel(ParentPanel);
    ShowPageTabs(true, true, CurrentPage);
    LoadViewSettings();
    // The loaded settings can add or remove rows and columns, so the page is built again after
    // them.
    RebuildPage();
}

// Runs when the docked view is taken away: the settings are saved, then an empty list of panels
// removes the page tabs from the status bar, so that they do not stay for the next view.
void TfmPastureBudgetView::FormHide()
{
    SaveViewSettings();
    Docked = false;
    const auto &bar = Registry::Entry<Global::TViewStatusBar>();
    if (bar.SetPanels && bar.ClientWidth && bar.FirstPanelWidth) {
        int allowance = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        bar.SetPanels(bar.ClientWidth() - bar.FirstPanelWidth() - (allowance > 0 ? allowance : 20), {});
    }
}

// ---- Commands

void TfmPastureBudgetView::DoAdd()
{
    // Filled in by the set-up dialog with the new plan's ID, which is then selected in the
    // refilled list.
    int id = -1;
    if (PB_Config::ShowPlanSetupNew(id))
        FillPlanList(id, true);
}

void TfmPastureBudgetView::DoSave()
{
    if (!CurrentPlan || !Modified)
        return;
    // A failed save leaves Modified set, so Save stays enabled and the edits can be saved again.
    Modified = !CurrentPlan->Save(0);
    // The cache must get the saved state as well, or switching away and back could bring up an
    // older one.
    if (!Modified)
        PlanCache->Store(*CurrentPlan);
    UpdateActions();
}

// Drops the edits by forgetting the working copy and opening the plan again from the store.
void TfmPastureBudgetView::DoUndo()
{
    if (!CurrentPlan)
        return;
    try {
        Global::BeginBusyCursor();
        auto end = qScopeGuard([] { Global::EndBusyCursor(); });
        CurrentPlan->Reload();
        RebuildPage();
    } catch (...) {
        // If the plan cannot be read, the undo stops here, before the cache entry and the working
        // copy are thrown away.
        return;
    }
    const int id = CurrentPlanID;
    const QString name = cbxBudget->currentText();
    // With the cache entry removed and no current plan, PlanChanged can neither store the edited
    // copy nor find it again, and so must read the plan anew.
    PlanCache->Remove(id);
    CurrentPlanID = -1;
    CurrentPlan.reset();
    Model.reset();
    FillPlanList(-1, false);
    // The refilled list may hold the plan at another index, so it is found by name. A name no
    // longer there gives -1, and PlanChanged then shows an empty view.
    cbxBudget->setCurrentIndex(cbxBudget->findText(name));
    PlanChanged();
}

void TfmPastureBudgetView::DoClose()
{
    // Asks about unsaved changes. Both answers that let the view close clear Modified, so the
    // guard on the window itself has nothing more to ask when close() runs.
    if (!CloseGuard::MayClose(ParentPanel))
        return;
    if (Docked) {
        Global::SetMainPanel(nullptr);
    } else {
        close();
    }
}

void TfmPastureBudgetView::DoDelete()
{
    if (CurrentPlanID < 0)
        return;
    if (VekMessage::AskYesNoCancel(Caption, QStringLiteral("Delete"),
                                   QStringLiteral("Do you want to delete this Pasture Plan and all its associated "
                                                  "records?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != 6)
        return;
    const int id = CurrentPlanID;
    // Cleared before the list is filled again, otherwise PlanChanged would put the deleted plan
    // back into the cache.
    CurrentPlanID = -1;
    PB_Globals::DeleteBudget(id);
    PlanCache->Remove(id);
    CurrentPlan.reset();
    Model.reset();
    FillPlanList(-1, false);
}

// Writes the working plan under a new ID and name and opens the copy. False means that nothing was
// switched and the old plan is still open with its edits.
bool TfmPastureBudgetView::SaveAsName(const QString &Name)
{
    const int newID = Formulae::GetNextPrimaryID();
    // The copy's plan row, its links and its series are written together or not at all.
    if (!CurrentPlan->SaveAs(newID, Name)) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Save Plan As"),
                                   QStringLiteral("Could not finish saving this Plan"), VekMessage::mkError,
                                   VekMessage::taCenter);
        // The working copy keeps its edits: the failed save left its flags as they were.
        Modified = CurrentPlan->IsModified() || Modified;
        UpdateActions();
        return false;
    }
    // The old plan's edits went into the copy; the old plan is read again from the store when next opened.
    PlanCache->Remove(CurrentPlanID);
    // Together with the resets below, this keeps PlanChanged from storing the edited old plan
    // again after its cache entry was removed.
    CurrentPlanID = -1;
    CurrentPlan.reset();
    Model.reset();
    Modified = false;
    FillPlanList(newID, false);
    return true;
}

void TfmPastureBudgetView::DoSaveAs()
{
    if (!CurrentPlan)
        return;
    // Asks again as long as the name is taken; cancelling the name box is the way out.
    for (;;) {
        QString name;
        if (!Inputs::AskForItemName(false, QString(), name, 50, QString(), QStringLiteral("Save Plan As")))
            return;
        if (PB_Globals::BudgetNameExists(name, -1)) {
            VekMessage::ShowMessageBox(Caption, QStringLiteral("Save Plan As"), QStringLiteral("Plan Name Exists"),
                                       VekMessage::mkNote, VekMessage::taCenter);
            continue;
        }
        SaveAsName(name);
        return;
    }
}

void TfmPastureBudgetView::DoPGRTool(int Tag)
{
    // The tools replace growth rates for the whole plan, so the user is asked first, and any
    // answer but 6 changes nothing.
    if (!CurrentPlan)
        return;
    if (VekMessage::AskYesNoCancel(Caption, QStringLiteral("Calculate PGR"),
                                   QStringLiteral("This will override your existing PGR values, do you want to "
                                                  "proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != 6)
        return;
    TPaddockListObj &p = CurrentPlan->Paddocks;
    switch (Tag) {
    case 1:
        p.RestoreDefaultPGR();
        break;
    case 2:
        p.RestorePaddockDefaultPGR();
        break;
    case 3:
        p.CopyFirstPGRToAll();
        break;
    case 4:
        p.CalcPGRFromHistory();
        break;
    case 5:
        p.RetrieveActualPGR();
        break;
    default:
        return;
    }
    // Read from the plan itself, as the tools work on its paddocks directly and not through the
    // model.
    Modified = CurrentPlan->IsModified();
    RebuildPage();
}

void TfmPastureBudgetView::DoRetrieveTallies()
{
    if (!CurrentPlan || !PB_Globals::BudgetInfo().BudgetType)
        return;
    // The retrieval ends with DoUndo, which reads the plan again and would throw unsaved edits
    // away. They are therefore saved or undone first, and any other answer stops the command.
    if (Modified) {
        const int answer = VekMessage::ShowMessageBoxCustom(
            Caption, QStringLiteral("Plan Modified"),
            QStringLiteral("Changes have been made to this plan.\r\n\r\nPlease save or undo these changes before "
                           "proceeding."),
            QStringLiteral("&Save"), QStringLiteral("&Undo"), VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer == 6)
            DoSave();
        else if (answer == 7)
            DoUndo();
        else
            return;
    }
    // The retrieved tallies are in the store, not in the working copy, so the plan is opened again
    // to show them.
    if (PB_Config::ShowRetrieveTallies())
        DoUndo();
}

void TfmPastureBudgetView::DoEdit()
{
    if (CurrentPlanID < 0)
        return;
    const int id = CurrentPlanID;
    if (!PB_Config::ShowPlanSetupEdit(id))
        return;
    // Comes before the list is filled: PlanChanged takes the name for the cached plan from this
    // info.
    PB_Globals::LoadBudgetInfo(id);
    FillPlanList(id, false);
    // Unsaved edits have survived through the cache, but that copy does not know of changes made
    // in the set-up dialog, so its classes and paddocks are brought into line here.
    RefreshStockClassesAndPaddocks();
}

// Fits the open plan to the present stock classes and paddocks. The order matters: classes and the
// paddock list come first, then the DSE worked out from them, then the capacities, and last a new
// model for the changed plan.
void TfmPastureBudgetView::RefreshStockClassesAndPaddocks()
{
    if (!CurrentPlan)
        return;
    CurrentPlan->RefreshStockClasses();
    CurrentPlan->SyncPaddocks();
    CurrentPlan->RecalcPaddockDSE();
    CurrentPlan->Paddocks.RecalcCapacity();
    Model = std::make_unique<TPBGridModel>(CurrentPlan.get());
    SetModelFlags();
    RebuildPage();
}

void TfmPastureBudgetView::DoConfigSC()
{
    // A cancelled editor has stored nothing, so the plan needs no refresh.
    if (PB_StockClasses::ShowStockClassEditor())
        RefreshStockClassesAndPaddocks();
}

void TfmPastureBudgetView::DoConList()
{
    AfterSettingsScreen(ScafoldCommands::OpenScreenFor(
        QStringLiteral("Consumables List"), ScafoldCommands::Screen<"ShowConsumablesList">(), {2, -1, 7},
        QStringLiteral("TfmPastureBudgetView.actConListExecute")));
}

void TfmPastureBudgetView::DoDQSettings()
{
    AfterSettingsScreen(ScafoldCommands::OpenScreenFor(QStringLiteral("Settings"),
                                                       ScafoldCommands::Screen<"ShowProgramSettings">(), {6},
                                                       QStringLiteral("TfmPastureBudgetView.actDQSettingsExecute")));
}

// Called with the answer of a settings screen. An empty answer counts as no, and the plan is left
// as it was.
void TfmPastureBudgetView::AfterSettingsScreen(const QVariant &Answer)
{
    // Consumables and intake settings feed the plan's defaults.
    if (Answer.toBool() && CurrentPlan) {
        CurrentPlan->RefreshDefaults();
        RebuildPage();
    }
}

// Offers the cached plans with unsaved changes for saving. True means that the caller may go on; a
// cancelled list or a failed save gives false. With ForgetAfter, a true result also empties the
// view and its cache.
bool TfmPastureBudgetView::CheckUnsavedPlans(bool ForgetAfter)
{
    bool result = true;
    // The edits on screen are not in the cache yet; without this the open plan would be missing
    // from the list or be saved in an older state.
    if (CurrentPlan && CurrentPlanID != -1)
        PlanCache->Store(*CurrentPlan);
    QList<std::pair<QString, int>> list = PlanCache->GetModifiedBudgets();
    if (!list.isEmpty()) {
        if (!PB_SaveList::ShowUnsavedPlans(list)) {
            result = false;
        } else {
            const int shown = CurrentPlanID;
            for (const auto &[name, id] : list) {
                // Each plan is saved through an object of its own, so the one on screen is not
                // disturbed.
                TMasterObj work(0);
                if (PlanCache->Restore(id, work)) {
                    const bool saved = work.Save(0);
                    // One failure makes the result false, but the remaining plans are still saved.
                    result = result && saved;
                    if (saved)
                        PlanCache->Store(work);
                }
            }
            // The plan on screen goes on with its saved state.
            if (shown != -1 && CurrentPlan && PlanCache->Restore(shown, *CurrentPlan)) {
                Modified = CurrentPlan->IsModified();
                UpdateActions();
            }
        }
    }
    // Not reached with a failed save, so edits that could not be written stay in the cache.
    if (result && ForgetAfter) {
        CurrentPlanID = -1;
        // The list box still holds the ID of each plan, so it must be emptied after the cache.
        for (int i = 0; i < cbxBudget->count(); ++i)
            PlanCache->Remove(cbxBudget->itemData(i).toInt());
        CurrentPlan.reset();
        Model.reset();
        // An empty list is also the sign for ShowPastureBudgetView to read the plans again at the
        // next opening.
        cbxBudget->clear();
        ResetGridsLayout();
        Modified = false;
        UpdateActions();
    }
    return result;
}

namespace PastureBudgetView {

// Null until the view is first opened and again after it has been destroyed.
TfmPastureBudgetView *Instance()
{
    return g_view;
}

void ShowPastureBudgetView(bool Docked)
{
    if (!g_view) {
        g_view = new TfmPastureBudgetView(Global::MainForm());
        // The list is filled without a selection: the user picks the first plan.
        g_view->FillPlanList(-1, false);
    } else {
        // The window is kept between openings: the intakes and nitrogen settings, and the stock classes, may have
        // been changed meanwhile, and every plan shown from now on is worked out with those of now.
        PB_Globals::LoadIntakeDefaults();
        PB_Globals::LoadNResponseSettings();
        // The list is empty after CheckUnsavedPlans has forgotten the plans, or when there were
        // none; otherwise the plan on screen is kept, with its edits, and brought up to date.
        if (g_view->cbxBudget->count() == 0)
            g_view->FillPlanList(-1, false);
        else
            g_view->RefreshShownPlan();
    }
    if (Docked) {
        g_view->ShowDocked();
    } else {
        g_view->Docked = false;
        g_view->showMaximized();
    }
}

bool CheckUnsavedPlans(bool ForgetAfter)
{
    // Without a docked view nothing is asked and the caller may go on.
    if (!g_view || !g_view->Docked)
        return true;
    return g_view->CheckUnsavedPlans(ForgetAfter);
}

void SelectPageFromStatusPanel(int Panel)
{
    if (g_view)
        g_view->SelectPageFromStatusPanel(Panel);
}

void FreeView()
{
    // The main window must let go of the panel before it is deleted along with the view.
    if (g_view && Global::MainPanel() == g_view->ParentPanel)
        Global::SetMainPanel(nullptr);
    // Deleting null is allowed, so this may be called when no view is open, and g_view is null
    // afterwards.
    delete g_view;
}

} // namespace PastureBudgetView
