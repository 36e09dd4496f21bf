/*
 * Shows a modal list of graphs, each with a small picture, a title and a description, and opens
 * the one chosen. Grid row r stands for FEntries[r] throughout, in filling, drawing and running,
 * so the entries must keep their order while the window is open. A double click and the Show Graph
 * button both end in btnShowGraphClick, which calls the entry's Creator.
 */
#include "vek/reports/forms/GraphList.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>

namespace {

constexpr int kHelpContext = 12003;

} // namespace

// A click on the picture column selects the row here, before the base class handles the click.
// Outside the cells MouseToCell fails and the selection is not set here.
void TGraphListGrid::GridMouseDown(QMouseEvent *Event)
{
    int col = 0, row = 0;
    if (MouseToCell(Event->pos(), col, row) && col == 0)
        SetRow(row);
    TStringGrid::GridMouseDown(Event);
}

// The base class finishes with the event first, because the callback may open another window.
void TGraphListGrid::GridDblClick(QMouseEvent *Event)
{
    TStringGrid::GridDblClick(Event);
    if (OnDblClick)
        OnDblClick();
}

TGraphs::TGraphs(int Kind, std::vector<GraphChooser::TEntry> Entries, const QString &PaddockWord, QWidget *Parent)
    : T_KeyDlgForm(Parent), FKind(Kind), FEntries(std::move(Entries))
{
    setObjectName(QStringLiteral("Graphs"));
    setWindowTitle(QStringLiteral("Graphs"));
    SetHelpContext(kHelpContext);
    // No child widget exists yet, but Qt holds back the resize event of a hidden window until it
    // is shown, and by then resizeEvent finds its pointers set.
    resize(420, 440);
    FHeading = new QLabel(GraphChooser::Heading(Kind, PaddockWord), this);
    FHeading->setObjectName(QStringLiteral("pnlHeading"));
    QFont bold = FHeading->font();
    bold.setBold(true);
    FHeading->setFont(bold);
    FGraphList = new TGraphListGrid(this);
    FGraphList->setObjectName(QStringLiteral("GraphList"));
    FGraphList->SetColCount(2);
    FGraphList->SetFixedCols(0);
    FGraphList->SetFixedRows(0);
    FGraphList->SetColWidths(0, 100);
    FGraphList->SetColWidths(1, 285);
    FGraphList->SetDefaultRowHeight(70);
    FGraphList->SetScrollBars(ssVertical);
    // With default drawing off, GraphListDrawCell has to paint the whole cell, background and
    // selection included.
    FGraphList->SetDefaultDrawing(false);
    FGraphList->setFont(QFont(QStringLiteral("Arial")));
    FGraphList->SetRowCount(int(FEntries.size()));
    // The cells hold the raw entry text; the drawing takes its text from FEntries, so changing a
    // cell alone does not alter what is shown.
    for (int r = 0; r < int(FEntries.size()); ++r)
        FGraphList->SetCells(1, r, FEntries[std::size_t(r)].Text);
    FGraphList->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState) {
        GraphListDrawCell(Col, Row, P, Rect);
    };
    FGraphList->OnDblClick = [this] { btnShowGraphClick(); };
    btOK()->hide();
    btCancel()->setText(QStringLiteral("Close"));
    FShowGraph = new QPushButton(QStringLiteral("Show Graph..."), paKeyButtons());
    FShowGraph->setObjectName(QStringLiteral("btnShowGraph"));
    connect(FShowGraph, &QPushButton::clicked, this, [this] { btnShowGraphClick(); });
    FormResize();
}

void TGraphs::resizeEvent(QResizeEvent *Event)
{
    T_KeyDlgForm::resizeEvent(Event);
    FHeading->setGeometry(8, 4, width() - 16, 24);
    FGraphList->setGeometry(0, 30, width(), paKeyButtons()->y() - 30);
    // The button is a child of the key panel, so these coordinates count from the panel's corner
    // and not from the window's.
    FShowGraph->setGeometry(8, btCancel()->y(), 100, btCancel()->height());
}

QPixmap TGraphs::Image(int Index) const
{
    // A small chart glyph, its colours by kind and index.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The hue is kept within 0 to 359, which fromHsv requires: kind 1 with index 2 gives 90 + 74 =
    // 164.
    const QColor colour = QColor::fromHsv((FKind * 90 + Index * 37) % 360, 160, 200);
    p.setPen(Qt::darkGray);
    p.drawLine(6, 58, 60, 58);
    p.drawLine(6, 6, 6, 58);
    for (int b = 0; b < 4; ++b) {
        // Heights run from 12 to 51, so the tallest bar starts at 7 and stays below the top of the
        // axis at 6. Index 2 gives its first bar 63 % 40 = 23, plus 12, so 35.
        const int h = 12 + ((Index + 1) * (b + 3) * 7) % 40;
        p.fillRect(12 + b * 12, 58 - h, 9, h, b % 2 ? colour.darker(130) : colour);
    }
    return pixmap;
}

void TGraphs::GraphListDrawCell(int Col, int Row, QPainter &Painter, const QRect &Rect)
{
    // The grid keeps one row when there are no entries: it stays blank.
    const bool entry = Row >= 0 && Row < int(FEntries.size());
    const bool selected = entry && Row == FGraphList->Row();
    Painter.fillRect(Rect, selected ? palette().highlight() : QBrush(Qt::white));
    if (!entry)
        return;
    const GraphChooser::TEntryParts parts = GraphChooser::SplitEntry(FEntries[std::size_t(Row)].Text);
    if (Col == 0) {
        // An entry without a picture number of its own uses its row, so Image is not given a
        // negative index from here.
        Painter.drawPixmap(Rect.topLeft(), Image(parts.Image < 0 ? Row : parts.Image));
        return;
    }
    // "&&" shows as one "&".
    const auto shown = [](QString Text) { return Text.replace(QStringLiteral("&&"), QStringLiteral("&")); };
    Painter.setPen(selected ? palette().highlightedText().color() : QColor(Qt::black));
    QFont font(QStringLiteral("Arial"), 11, QFont::Bold);
    Painter.setFont(font);
    const QRect title = Rect.adjusted(3, 4, -20, 0);
    Painter.drawText(title, Qt::TextWordWrap, shown(parts.Title));
    font.setPointSize(8);
    font.setBold(false);
    Painter.setFont(font);
    Painter.drawText(title.adjusted(12, 20, 0, 0), Qt::TextWordWrap, shown(parts.Description));
}

void TGraphs::btnShowGraphClick()
{
    const int row = FGraphList->Row();
    // This also covers the empty list, where the grid's one blank row can still be double-clicked.
    if (row < 0 || row >= int(FEntries.size()))
        return;
    Global::BeginBusyCursor();
    // Resets the cursor on every way out, including an error thrown while the error itself is
    // being reported.
    const auto reset = qScopeGuard([] { Global::ResetBusyCursor(); });
    try {
        FEntries[std::size_t(row)].Creator();
    } catch (...) {
        // The error is dealt with here because this slot is connected without a guard; the list
        // stays open for another choice.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TGraphs.btnShowGraphClick"));
    }
}

namespace GraphList {

// The conditions are read once for each opening and serve both the entries and the heading, so the
// two agree. The form lives on the stack, which works because ShowModal returns only after the
// window has closed.
void ShowGraphList(int Kind)
{
    const GraphChooser::TConditions conditions = GraphChooser::CurrentConditions();
    TGraphs form(Kind, GraphChooser::LoadStrings(Kind, conditions), conditions.PaddockWord);
    KeyForms::ShowModal(&form);
}

} // namespace GraphList
