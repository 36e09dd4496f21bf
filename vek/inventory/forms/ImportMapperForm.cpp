/*
 * Lets the user match values from an import file to entries of a master list, one page at a time.
 * Each page in MapListItems holds the source values with the index of their master entry; the list
 * shows those still unmatched and the grid shows the master entries with their matches. While a
 * page is on screen the grid holds the current matches, and StoreCurrentListMappings must copy
 * them back before the page changes or the pages are used. Mouse, keyboard and buttons all lead to
 * the same few move methods, which refuse to act while FBusy is set.
 */
#include "vek/inventory/forms/ImportMapperForm.h"

#include "vek/base/Errors.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A format of the mapper's own, by which the event filter tells its own drags from those of other
// programs or widgets.
const QString kDragMime = QStringLiteral("application/x-vek-mapper-item");

QPushButton *Button(const QString &Caption, const char *Name, QWidget *Parent)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

// A read-only text that looks like a label. Its height is fixed from the number of line breaks, as
// it has no scroll bar: one break gives two lines, so with a line spacing of 15 the limit is 2 *
// 15 + 8 = 38 pixels.
QPlainTextEdit *Note(const QString &Text, const char *Name, QWidget *Parent)
{
    auto *m = new QPlainTextEdit(Text, Parent);
    m->setObjectName(QLatin1String(Name));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    m->setFocusPolicy(Qt::NoFocus);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setMaximumHeight(m->fontMetrics().lineSpacing() * (Text.count(QLatin1Char('\n')) + 1) + 8);
    return m;
}

void SetNoteColour(QPlainTextEdit *Memo, const QColor &Colour)
{
    QPalette p = Memo->palette();
    p.setColor(QPalette::Text, Colour);
    Memo->setPalette(p);
}

// A cell that was never set has no item and reads as empty, so callers can treat "no item" and "no
// text" alike.
QString Cell(const QTableWidget *Grid, int Row, int Column)
{
    const QTableWidgetItem *i = Grid->item(Row, Column);
    return i ? i->text() : QString();
}

// Reuses the cell's item when there is one; a new item passes to the grid, which deletes it.
void SetCell(QTableWidget *Grid, int Row, int Column, const QString &Text)
{
    if (QTableWidgetItem *i = Grid->item(Row, Column))
        i->setText(Text);
    else
        Grid->setItem(Row, Column, new QTableWidgetItem(Text));
}

} // namespace

// Derived windows add to this layout by position and by object name, so the title must stay first,
// the button row last, and "pnlTitle" must keep its name.
TfmImportMultiListFieldMapper::TfmImportMultiListFieldMapper(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmImportMultiListFieldMapper"));
    setWindowTitle(QStringLiteral("Import data from an external source"));
    auto *title = new QLabel(QStringLiteral("Data Import"), this);
    title->setObjectName(QStringLiteral("pnlTitle"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    title->setFont(big);

    auto *gbMap = new QGroupBox(this);
    gbMap->setObjectName(QStringLiteral("gbMap"));
    lbinfo = new QLabel(QStringLiteral("Select and drag Items from your Import file and drop them onto a VEK Master "
                                       "List equivalent ... Select the \"Next\" button to proceed..."),
                        gbMap);
    lbinfo->setObjectName(QStringLiteral("lbinfo"));
    lbinfo->setWordWrap(true);
    stMapPart = new QLabel(gbMap);
    stMapPart->setObjectName(QStringLiteral("stMapPart"));
    stMapOp = new QLabel(gbMap);
    stMapOp->setObjectName(QStringLiteral("stMapOp"));
    lb = new QListWidget(gbMap);
    lb->setObjectName(QStringLiteral("lb"));
    // Row 0 serves as the heading, since both real headers are hidden below. Master entries
    // therefore begin at row 1, and every index is one less than its row.
    grd = new QTableWidget(2, 2, gbMap);
    grd->setObjectName(QStringLiteral("grd"));
    grd->verticalHeader()->hide();
    grd->horizontalHeader()->hide();
    grd->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *lbLabel = new QLabel(QStringLiteral("Import &file Items :"), gbMap);
    lbLabel->setBuddy(lb);
    auto *grdLabel = new QLabel(QStringLiteral("VEK &Master List :"), gbMap);
    grdLabel->setBuddy(grd);
    btnUp = Button(QStringLiteral("\u25B2"), "btnUp", gbMap);
    btnUp->setToolTip(QStringLiteral("Move selected item up"));
    // UpDownClick reads this tag to tell the two buttons apart: 0 moves up, anything else moves
    // down.
    btnUp->setProperty("tag", 0);
    btnDown = Button(QStringLiteral("\u25BC"), "btnDown", gbMap);
    btnDown->setToolTip(QStringLiteral("Move selected item down"));
    btnDown->setProperty("tag", 1);

    auto *g = new QGridLayout(gbMap);
    g->addWidget(lbinfo, 0, 0, 1, 3);
    g->addWidget(stMapPart, 1, 0);
    g->addWidget(stMapOp, 1, 1, 1, 2);
    g->addWidget(lbLabel, 2, 0);
    g->addWidget(grdLabel, 2, 1);
    g->addWidget(lb, 3, 0, 2, 1);
    g->addWidget(grd, 3, 1, 2, 1);
    g->addWidget(btnUp, 3, 2, Qt::AlignBottom);
    g->addWidget(btnDown, 4, 2, Qt::AlignTop);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 3);

    auto *notes = new QWidget(this);
    notes->setObjectName(QStringLiteral("pnlNotes"));
    auto *nl = new QVBoxLayout(notes);
    nl->setSpacing(0);
    nl->addWidget(new QLabel(QStringLiteral("Please Note :"), notes));
    InfoMemo1 = Note(QStringLiteral("1. Import File items in RED must be mapped to a VEK's Master List equivalent.  "
                                    "Records containing any un-matched Red items will not\nbe imported."),
                     "InfoMemo1", notes);
    InfoMemo2 = Note(QStringLiteral("2. Any un-matched Non Red Items will be added to VEK's configuration Lists and "
                                    "the data imported, where possible."),
                     "InfoMemo2", notes);
    InfoMemo3 = Note(QStringLiteral("3. Drag an Item, Space bar or Double Click an item to move items between Lists."),
                     "InfoMemo3", notes);
    InfoMemo4 = Note(QStringLiteral("4. Shift Up and Down keys or Drag an item to change the position within the VEK "
                                    "Master list."),
                     "InfoMemo4", notes);
    for (QPlainTextEdit *m : {InfoMemo1, InfoMemo2, InfoMemo3, InfoMemo4})
        nl->addWidget(m);

    btnPrev = Button(QStringLiteral("&Previous"), "btnPrev", this);
    btnNext = Button(QStringLiteral("&Next"), "btnNext", this);
    btnClose = Button(QStringLiteral("&Close"), "btnClose", this);
    btnHelp = Button(QStringLiteral("Help"), "btnHelp", this);
    btnHelp->hide();
    btnPrev->setEnabled(false);
    btnNext->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnPrev, btnNext, btnClose, btnHelp})
        buttons->addWidget(b);

    auto *v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addWidget(gbMap, 1);
    v->addWidget(notes);
    v->addLayout(buttons);
    resize(760, 560);

    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUp, &QPushButton::clicked, this, [this] { UpDownClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { UpDownClick(); });
    connect(lb, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *I) { MoveListItemToGrid(lb->row(I)); });
    connect(grd, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) { MoveGridMatchToList(Row); });
    // Both levels are watched because key presses go to the list and grid themselves, while mouse
    // and drag events go to their viewports.
    for (QWidget *w : {static_cast<QWidget *>(lb), static_cast<QWidget *>(grd), lb->viewport(), grd->viewport()})
        w->installEventFilter(this);
    lb->viewport()->setAcceptDrops(true);
    grd->viewport()->setAcceptDrops(true);

    ClearFormListControls();
    UpdateNavigationButtons();
    HighlightCurrentNote();
}

// Empties the controls only; MapListItems is not touched. The heading texts are written again each
// time because clearContents removes them along with the rest.
void TfmImportMultiListFieldMapper::ClearFormListControls()
{
    stMapPart->clear();
    stMapOp->clear();
    lb->clear();
    grd->clearContents();
    grd->setRowCount(2);
    SetCell(grd, 0, 0, QStringLiteral("Master Item"));
    SetCell(grd, 0, 1, QStringLiteral("Matched Item"));
    for (int c = 0; c < 2; ++c) {
        QFont f = grd->item(0, c)->font();
        f.setBold(true);
        grd->item(0, c)->setFont(f);
        // Enabled but not selectable, so the heading cannot be picked like a master entry.
        grd->item(0, c)->setFlags(Qt::ItemIsEnabled);
    }
}

// Draws the current page without its matches: matched values are left out of the list and the
// match column stays blank. ApplyCurrentListMappings must follow, or the matched values would show
// nowhere and the next store would clear them. With no pages it returns without changing what is
// shown.
void TfmImportMultiListFieldMapper::FillFormListControls()
{
    if (MapListItems.Count() == 0)
        return;
    if (FCurrentMapListIndex < 0 || FCurrentMapListIndex >= MapListItems.Count())
        throw Exception(QStringLiteral("TfmImportMultiListFieldMapper.FillFormListControls() - FCurrentMapListIndex "
                                       "Out Of Bounds"));
    ClearFormListControls();
    const TMapListItem &page = MapListItems[FCurrentMapListIndex];
    // Off while the items are added, so they go in by the page's order; sorting is done once
    // afterwards if the page asks for it.
    lb->setSortingEnabled(false);
    for (const TMapValueItem &v : page.SourceValues)
        if (v.Values.MappedToIndex < 0)
            lb->addItem(v.Text);
    // Red marks a page whose items must be matched, on white so that it stays readable under any
    // theme. ListShownRed reads this colour back from the palette.
    QPalette p = lb->palette();
    p.setColor(QPalette::Text, page.MustMap ? QColor(Qt::red) : palette().color(QPalette::Text));
    p.setColor(QPalette::Base, page.MustMap ? QColor(Qt::white) : palette().color(QPalette::Base));
    lb->setPalette(p);
    if (page.SortSourceList)
        lb->sortItems();
    // One row more than there are master entries, for the heading, and never fewer than two. Five
    // entries give six rows, with entry 0 in row 1 and entry 4 in row 5.
    grd->setRowCount(std::max<qsizetype>(2, page.MasterValues.size() + 1));
    for (int i = 0; i < page.MasterValues.size(); ++i) {
        SetCell(grd, i + 1, 0, page.MasterValues[i].Text);
        SetCell(grd, i + 1, 1, QString());
    }
    stMapPart->setText(QStringLiteral("Part %1 of %2").arg(FCurrentMapListIndex + 1).arg(MapListItems.Count()));
    stMapOp->setText(QStringLiteral("Match Import file's %1 List to VEK's %2 List")
                         .arg(page.SourceListCaption, page.MasterListCaption));
}

bool TfmImportMultiListFieldMapper::ListShownRed() const
{
    return lb->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Writes the stored matches into the grid that FillFormListControls has just prepared. An
// unmatched value with index -1 gives row 0 and is skipped, so the heading is not overwritten;
// index 3 goes to row 4. A row shows a single match, so if two values carry the same index the
// later text stands.
void TfmImportMultiListFieldMapper::ApplyCurrentListMappings()
{
    if (FCurrentMapListIndex < 0 || FCurrentMapListIndex >= MapListItems.Count())
        return;
    const TMapListItem &page = MapListItems[FCurrentMapListIndex];
    for (const TMapValueItem &v : page.SourceValues) {
        const int row = v.Values.MappedToIndex + 1;
        if (row >= 1 && row < grd->rowCount())
            SetCell(grd, row, 1, v.Text);
    }
}

// The reverse of ApplyCurrentListMappings: row r becomes index r - 1. Values are found again by
// their text, ignoring case, so every source value with an equal text gets the index.
void TfmImportMultiListFieldMapper::StoreCurrentListMappings()
{
    if (FCurrentMapListIndex < 0 || FCurrentMapListIndex >= MapListItems.Count())
        return;
    TMapListItem &page = MapListItems[FCurrentMapListIndex];
    // Cleared first, so that a match taken off the grid does not live on in the page.
    TMapListItem::ClearMappedToIndexValues(page.SourceValues);
    for (int r = 1; r < grd->rowCount(); ++r) {
        const QString text = Cell(grd, r, 1);
        if (text.isEmpty())
            continue;
        for (TMapValueItem &v : page.SourceValues)
            if (v.Text.compare(text, Qt::CaseInsensitive) == 0)
                v.Values.MappedToIndex = r - 1;
    }
}

// Changes the page's data only. If it is the page on screen, the grid still shows the old matches,
// and the next StoreCurrentListMappings would write them back unless the controls are filled
// again.
void TfmImportMultiListFieldMapper::ClearListMappings(int PageIndex)
{
    if (PageIndex >= 0 && PageIndex < MapListItems.Count())
        TMapListItem::ClearMappedToIndexValues(MapListItems[PageIndex].SourceValues);
}

void TfmImportMultiListFieldMapper::ClearAllListMappings()
{
    for (int i = 0; i < MapListItems.Count(); ++i)
        ClearListMappings(i);
}

// With four pages, index 0 allows only Next, index 3 only Previous, and 1 and 2 allow both.
// Without pages both are off.
void TfmImportMultiListFieldMapper::UpdateNavigationButtons()
{
    const int n = MapListItems.Count();
    btnPrev->setEnabled(n > 0 && FCurrentMapListIndex > 0);
    btnNext->setEnabled(n > 0 && FCurrentMapListIndex < n - 1);
}

// Goes by the page's position, not its MustMap flag: the first page puts the first note in red,
// all later pages the second.
void TfmImportMultiListFieldMapper::HighlightCurrentNote()
{
    const bool first = FCurrentMapListIndex == 0;
    SetNoteColour(InfoMemo1, first ? QColor(Qt::red) : QColor(Qt::black));
    SetNoteColour(InfoMemo2, first ? QColor(Qt::black) : QColor(Qt::red));
    InfoMemo1->viewport()->update();
    InfoMemo2->viewport()->update();
}

void TfmImportMultiListFieldMapper::btnPrevClick()
{
    if (FBusy)
        return;
    try {
        // Must come before the index changes, or the grid's matches would be stored in the wrong
        // page. On the first page the index stays and the page is simply drawn again.
        StoreCurrentListMappings();
        if (FCurrentMapListIndex > 0)
            --FCurrentMapListIndex;
        FillFormListControls();
        ApplyCurrentListMappings();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportMultiListFieldMapper.btnPrevClick()"));
    }
    // Outside the try, so the buttons and notes agree with the index even after an error was
    // shown.
    UpdateNavigationButtons();
    HighlightCurrentNote();
}

// The counterpart of btnPrevClick, with the same order of store, step and redraw; on the last page
// the index stays.
void TfmImportMultiListFieldMapper::btnNextClick()
{
    if (FBusy)
        return;
    try {
        StoreCurrentListMappings();
        if (FCurrentMapListIndex < MapListItems.Count() - 1)
            ++FCurrentMapListIndex;
        FillFormListControls();
        ApplyCurrentListMappings();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportMultiListFieldMapper.btnNextClick()"));
    }
    UpdateNavigationButtons();
    HighlightCurrentNote();
}

void TfmImportMultiListFieldMapper::Repaint()
{
    grd->viewport()->update();
}

// A negative Row asks the method to choose one. If grid row 3 is selected and free it is used; if
// it is taken, with row 1 matched and row 2 free, the item goes to row 2. When no row is free
// nothing moves.
void TfmImportMultiListFieldMapper::MoveListItemToGrid(int ListIndex, int Row)
{
    if (FBusy || ListIndex < 0 || ListIndex >= lb->count())
        return;
    // The grid's chosen row takes the item when it is free; otherwise the first free row from the top does.
    const int chosen = grd->currentRow();
    // A row without a master text is no target; the grid keeps such a row when the master list is
    // empty.
    if (Row < 0 && chosen >= 1 && chosen < grd->rowCount() && Cell(grd, chosen, 1).isEmpty() && !Cell(grd, chosen, 0).isEmpty())
        Row = chosen;
    if (Row < 0) {
        for (int r = 1; r < grd->rowCount() && Row < 0; ++r)
            if (Cell(grd, r, 1).isEmpty() && !Cell(grd, r, 0).isEmpty())
                Row = r;
        if (Row < 0)
            return;
    }
    DropListItemOnRow(ListIndex, Row);
}

// Moves an item only onto a free row that has a master entry; otherwise it returns false and
// changes nothing. A match is never overwritten, so an item cannot get lost from both sides.
bool TfmImportMultiListFieldMapper::DropListItemOnRow(int ListIndex, int Row)
{
    if (FBusy || ListIndex < 0 || ListIndex >= lb->count() || Row < 1 || Row >= grd->rowCount() ||
        !Cell(grd, Row, 1).isEmpty() || Cell(grd, Row, 0).isEmpty())
        return false;
    SetCell(grd, Row, 1, lb->item(ListIndex)->text());
    // takeItem hands the item over to the caller, so it has to be deleted here; its text was
    // copied into the grid beforehand.
    delete lb->takeItem(ListIndex);
    Repaint();
    return true;
}

// Undoes a match: the text goes back to the list before the cell is blanked. Rows without a match,
// and the heading row, are ignored.
void TfmImportMultiListFieldMapper::MoveGridMatchToList(int Row)
{
    if (FBusy || Row < 1 || Row >= grd->rowCount() || Cell(grd, Row, 1).isEmpty())
        return;
    lb->addItem(Cell(grd, Row, 1));
    // A page that is not sorted gets the item at the end of the list, not at its former place.
    if (FCurrentMapListIndex < MapListItems.Count() && MapListItems[FCurrentMapListIndex].SortSourceList)
        lb->sortItems();
    SetCell(grd, Row, 1, QString());
    Repaint();
}

// Swaps the two match cells, so a drop on a matched row exchanges the matches and a drop on a free
// row simply moves one. The master column stays where it is.
bool TfmImportMultiListFieldMapper::DropGridMatchOnRow(int FromRow, int ToRow)
{
    if (FBusy || FromRow < 1 || ToRow < 1 || FromRow >= grd->rowCount() || ToRow >= grd->rowCount() || FromRow == ToRow ||
        Cell(grd, FromRow, 1).isEmpty())
        return false;
    const QString from = Cell(grd, FromRow, 1);
    SetCell(grd, FromRow, 1, Cell(grd, ToRow, 1));
    SetCell(grd, ToRow, 1, from);
    Repaint();
    return true;
}

// Swaps the match with that of the neighbouring row. Row 1 moved up would reach the heading at row
// 0 and is refused, as is the last row moved down; a current row of -1, meaning no selection, is
// refused as well.
void TfmImportMultiListFieldMapper::MoveGridMatch(int Row, int Direction)
{
    const int to = Row + Direction;
    if (FBusy || Row < 1 || to < 1 || to >= grd->rowCount())
        return;
    const QString here = Cell(grd, Row, 1);
    SetCell(grd, Row, 1, Cell(grd, to, 1));
    SetCell(grd, to, 1, here);
    // The selection follows the match, so pressing again carries it further in the same direction.
    grd->setCurrentCell(to, grd->currentColumn() < 0 ? 1 : grd->currentColumn());
    Repaint();
}

// The Close button and the Esc key both arrive here, so a running import cannot have its window
// closed underneath it.
void TfmImportMultiListFieldMapper::reject()
{
    if (!FBusy)
        T_KeyForm::reject();
}

void TfmImportMultiListFieldMapper::UpDownClick()
{
    // The two buttons share this method and are told apart by the sender's tag.
    const int tag = sender() ? sender()->property("tag").toInt() : 0;
    MoveGridMatch(grd->currentRow(), tag == 0 ? -1 : 1);
}

// Returning true keeps an event from the widget, which is done for whatever the mapper has handled
// itself. A drag is followed through press, move, enter and drop, with FDragListIndex or FDragRow
// naming its source; at most one of the two is set.
bool TfmImportMultiListFieldMapper::eventFilter(QObject *Watched, QEvent *Event)
{
    try {
        if (Event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(Event);
            // Consumed, so that the list does not also act on the space bar with its own selection
            // handling.
            if (Watched == lb && k->key() == Qt::Key_Space) {
                MoveListItemToGrid(lb->currentRow());
                return true;
            }
            if (Watched == grd && k->key() == Qt::Key_Space) {
                MoveGridMatchToList(grd->currentRow());
                return true;
            }
            // Without Shift the arrow keys pass on and move the grid's selection as usual.
            if (Watched == grd && (k->modifiers() & Qt::ShiftModifier) &&
                (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                MoveGridMatch(grd->currentRow(), k->key() == Qt::Key_Up ? -1 : 1);
                return true;
            }
        } else if (Event->type() == QEvent::MouseButtonPress && (Watched == lb->viewport() || Watched == grd->viewport())) {
            // Only notes where a drag might begin. The event is then passed on, so a plain click
            // still selects.
            const QPoint pos = static_cast<QMouseEvent *>(Event)->position().toPoint();
            FDragListIndex = -1;
            FDragRow = -1;
            if (Watched == lb->viewport()) {
                if (QListWidgetItem *i = lb->itemAt(pos))
                    FDragListIndex = lb->row(i);
            } else {
                const int row = grd->rowAt(pos.y());
                // The heading and rows without a match cannot be dragged.
                if (row >= 1 && !Cell(grd, row, 1).isEmpty())
                    FDragRow = row;
            }
            setProperty("dragStart", pos);
        } else if (Event->type() == QEvent::MouseMove && (Watched == lb->viewport() || Watched == grd->viewport())) {
            auto *m = static_cast<QMouseEvent *>(Event);
            // A drag begins only once the mouse has moved the platform's start distance with the
            // left button held, so a slightly unsteady click does not start one.
            if ((m->buttons() & Qt::LeftButton) && (FDragListIndex >= 0 || FDragRow >= 0) &&
                (m->position().toPoint() - property("dragStart").toPoint()).manhattanLength() >=
                    QApplication::startDragDistance()) {
                auto *drag = new QDrag(this);
                auto *mime = new QMimeData;
                // One number tells both the source and the place. List items keep their index,
                // from 0 up, and grid row r becomes -r - 1: row 3 is sent as -4 and read back as 4
                // - 1 = 3. The sign alone thus tells list from grid.
                mime->setData(kDragMime, QByteArray::number(FDragListIndex >= 0 ? FDragListIndex : -FDragRow - 1));
                drag->setMimeData(mime);
                // Does not return until the drag has ended, with the drop already handled. The
                // source is reset afterwards so that the next mouse move does not start the same
                // drag again.
                drag->exec(Qt::MoveAction);
                FDragListIndex = -1;
                FDragRow = -1;
                return true;
            }
        } else if ((Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) &&
                   (Watched == lb->viewport() || Watched == grd->viewport())) {
            // The enter and move events are both derived from QDropEvent, so one cast serves for
            // the two.
            auto *d = static_cast<QDropEvent *>(Event);
            if (d->mimeData()->hasFormat(kDragMime)) {
                // The grid takes every drag of the mapper's items, then offers the drop only over a row where it would
                // move something, which is shown as the target; the list takes only matches.
                const int code = d->mimeData()->data(kDragMime).toInt();
                // Qt sends no further move events to a widget that refused the enter event, so the
                // grid has to accept there even though the pointer may be over a row that cannot
                // take the drop.
                bool can = code < 0 || (Watched == grd->viewport() && Event->type() == QEvent::DragEnter);
                if (Watched == grd->viewport() && Event->type() == QEvent::DragMove) {
                    const int row = grd->rowAt(d->position().toPoint().y());
                    // A list item needs a free row; a match may go to any other row with a master
                    // entry, since two matches are swapped. Code -4 comes from row 3, so row 3
                    // itself is not offered.
                    can = !FBusy && row >= 1 && !Cell(grd, row, 0).isEmpty() &&
                          (code >= 0 ? Cell(grd, row, 1).isEmpty() : row != -code - 1);
                    if (can)
                        grd->setCurrentCell(row, 1);
                }
                if (can)
                    d->acceptProposedAction();
                else
                    d->ignore();
                return true;
            }
        } else if (Event->type() == QEvent::Drop && (Watched == lb->viewport() || Watched == grd->viewport())) {
            auto *d = static_cast<QDropEvent *>(Event);
            // Leaves drops in other formats to the viewport.
            if (!d->mimeData()->hasFormat(kDragMime))
                return false;
            const int code = d->mimeData()->data(kDragMime).toInt();
            // Four cases: list to grid makes a match, grid to grid swaps, grid to list undoes a
            // match, and list to list changes nothing. The move methods check the row again, so a
            // drop outside the rows, where rowAt gives -1, has no effect.
            if (Watched == grd->viewport()) {
                const int row = grd->rowAt(d->position().toPoint().y());
                if (code >= 0)
                    DropListItemOnRow(code, row);
                else
                    DropGridMatchOnRow(-code - 1, row);
            } else if (code < 0) {
                MoveGridMatchToList(-code - 1);
            }
            d->acceptProposedAction();
            return true;
        }
    } catch (...) {
        // Qt does not support exceptions passing through its event handling, so they are shown and
        // stopped here and the event counts as handled.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportMultiListFieldMapper.Move()"));
        return true;
    }
    return T_KeyForm::eventFilter(Watched, Event);
}
