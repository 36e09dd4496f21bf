/*
 * Lets the user pick a symbol character and a colour from a grid, and supplies the cell drawing
 * and colour choice that other map dialogs share. The form holds the current colour, and the
 * delegate reads it by reference while painting, so a new colour needs only a repaint. The choice
 * is read back after the dialog closes, from the grid's current cell and the form's colour. Two
 * replaceable functions, kept in static variables for the whole program, can stand in for the
 * colour dialog and for the modal run.
 */
#include "lib/ovmap/MapPickSymbol2.h"

#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapGlyphs.h"

#include <QColorDialog>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCellWidth = 30, kCellHeight = 30;

// A function-local static is built on first use, so a picker can be installed at any time, even
// during static initialisation. It starts empty, which ChooseColour takes as a request for the
// real dialog.
MapPickSymbol2::TColourPicker &ColourPicker()
{
    static MapPickSymbol2::TColourPicker picker;
    return picker;
}

std::function<int(TMapPickSymbolForm2 *)> &ModalRunner()
{
    static std::function<int(TMapPickSymbolForm2 *)> runner;
    return runner;
}

// Draws the cell's symbol from the glyph set, centred, in the chosen colour, on the highlight when selected.
class TSymbolDelegate : public QStyledItemDelegate {
public:
    TSymbolDelegate(const TColor &Colour, QObject *Parent) : QStyledItemDelegate(Parent), FColour(Colour) {}
    void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const bool selected = Option.state & QStyle::State_Selected;
        P->fillRect(Option.rect, selected ? Option.palette.highlight() : QBrush(Qt::white));
        const QString text = Index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        const QPainterPath glyph = MapGlyphs::GlyphPath(MapGlyphs::SymbolFontName, text.at(0));
        // The smaller side less 6 leaves a 3 pixel margin all round: a 30 by 30 rectangle gives a
        // symbol of 24.
        const int side = std::min(Option.rect.width(), Option.rect.height()) - 6;
        // The painter is shared by all the cells, so the shift and scale must be undone or they
        // would pile up on the next cell.
        P->save();
        P->setRenderHint(QPainter::Antialiasing);
        // The origin moves to the top left of the centred square first; then the scale makes one
        // unit of the glyph path as long as that square's side.
        P->translate(Option.rect.center().x() - side / 2.0, Option.rect.center().y() - side / 2.0);
        P->scale(side, side);
        P->fillPath(glyph, ovColors::ToQColor(FColour));
        P->restore();
    }

private:
    // Whoever supplies the colour must keep the variable alive for as long as the delegate can
    // paint.
    const TColor &FColour;
};

} // namespace

TMapPickSymbolForm2::TMapPickSymbolForm2(const QString &Symbol, TColor Colour, QWidget *Parent)
    : QDialog(Parent), FColour(Colour)
{
    Grid = new QTableWidget(MapPickSymbol2::kRows, MapPickSymbol2::kColumns, this);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    Grid->verticalHeader()->setDefaultSectionSize(kCellHeight);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setFixedSize(kCellWidth * MapPickSymbol2::kColumns + 2 * Grid->frameWidth(),
                       kCellHeight * MapPickSymbol2::kRows + 2 * Grid->frameWidth());
    // The member is passed, not the constructor's Colour parameter, which is gone once the
    // constructor returns while the delegate goes on reading its reference.
    Grid->setItemDelegate(new TSymbolDelegate(FColour, Grid));
    const QString chars = MapGlyphs::SymbolChars();
    int selected = 0;
    for (int r = 0; r < MapPickSymbol2::kRows; ++r)
        for (int c = 0; c < MapPickSymbol2::kColumns; ++c) {
            const int i = c + MapPickSymbol2::kColumns * r;
            // If the symbol order is shorter than the grid, the remaining cells get an empty text
            // and the delegate paints only their background.
            const QString ch = i < chars.size() ? QString(chars.at(i)) : QString();
            Grid->setItem(r, c, new QTableWidgetItem(ch));
            // 0 stands both for the first cell and for no match yet, so an empty or unknown Symbol
            // starts the dialog on the first cell.
            if (!ch.isEmpty() && ch == Symbol && selected == 0)
                selected = i;
        }
    // This reverses the index made in the loop: 29 = 3 + 13 * 2 goes back to row 2, column 3.
    Grid->setCurrentCell(selected / MapPickSymbol2::kColumns, selected % MapPickSymbol2::kColumns);

    btColour = new QPushButton(QStringLiteral("Colour..."), this);
    auto *body = new QVBoxLayout;
    body->addWidget(Grid);
    auto *row = new QHBoxLayout;
    row->addWidget(btColour);
    row->addStretch();
    body->addLayout(row);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Choose Symbol"), QStringLiteral("Symbols"), body, 0);
    connect(buttons.OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btColour, &QPushButton::clicked, this, [this] {
        // Working on a copy keeps FColour as it is when the choice is cancelled.
        TColor c = FColour;
        if (MapPickSymbol2::ChooseColour(c, this))
            SetColour(c);
    });
}

QString TMapPickSymbolForm2::Symbol() const
{
    const QTableWidgetItem *item = Grid->currentItem();
    // The result is empty when no cell is current or the current cell is blank.
    return item ? item->text() : QString();
}

void TMapPickSymbolForm2::SetColour(TColor Colour)
{
    FColour = Colour;
    DrawCells();
}

void TMapPickSymbolForm2::DrawCells()
{
    // The table is a scroll area, so its cells are painted on the viewport; that is the widget to
    // update.
    Grid->viewport()->update();
}

namespace MapPickSymbol2 {

QStyledItemDelegate *SymbolDelegate(const TColor &Colour, QObject *Parent)
{
    return new TSymbolDelegate(Colour, Parent);
}

void SetColourPicker(TColourPicker Picker)
{
    ColourPicker() = std::move(Picker);
}

bool ChooseColour(TColor &Colour, QWidget *Parent)
{
    // An installed picker replaces the dialog completely, and its own result is returned.
    if (ColourPicker())
        return ColourPicker()(Colour);
    const QColor chosen = QColorDialog::getColor(ovColors::ToQColor(Colour), Parent);
    // getColor returns an invalid colour on Cancel, and Colour then keeps its value.
    if (chosen.isValid())
        Colour = ovColors::FromQColor(chosen);
    return chosen.isValid();
}

void SetModalRunner(std::function<int(TMapPickSymbolForm2 *)> Runner)
{
    ModalRunner() = std::move(Runner);
}

bool ShowPickOnlySymbolDlg(QString &Symbol, TColor &Colour)
{
    TMapPickSymbolForm2 form(Symbol, Colour);
    // A runner receives the finished form and must return a QDialog result code; only Accepted
    // copies the choice out.
    const int result = ModalRunner() ? ModalRunner()(&form) : form.exec();
    if (result != QDialog::Accepted)
        return false;
    Symbol = form.Symbol();
    Colour = form.Colour();
    return true;
}

} // namespace MapPickSymbol2
