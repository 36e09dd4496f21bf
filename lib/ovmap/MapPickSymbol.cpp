/*
 * Edits the look of one map object in a modal dialog: a symbol with its linked text label, or a
 * point. Each form copies the object's style into its own members when built, and the handlers
 * change those copies and repaint the preview. The functions at the end run a form and let the
 * object be written after OK, the symbol by the form's Apply, the point directly from the form's
 * Style. Apply can also carry the choices to the layer's other symbols and create, update or
 * delete the label. The point form's layer button is the exception: it writes to the layer while
 * the dialog is still open.
 */
#include "lib/ovmap/MapPickSymbol.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmap/MapGetText.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmap/MapPickFont.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmap/MapPickSymbol2.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/MapView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid has 13 * 5 = 65 cells, one row more than the picker in MapPickSymbol2, whose cell
// drawing it borrows.
constexpr int Columns = 13, Rows = 5, Cell = 30;

int SymbolFontID()
{
    TMapManager *m = TMapManager::Instance();
    return m->GetFontID(m->GetSymbolFont().family());
}

// The point sample of the style editor.
class TPointSample : public QWidget {
public:
    // The style is kept by reference, so it must live as long as the widget can paint; the point
    // form passes its own Style member.
    explicit TPointSample(const TMapObjectStyle &Style, QWidget *Parent) : QWidget(Parent), FStyle(Style)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // 3 is the object type of a point, the same value ApplyLayerClick tests for.
        MapPickStyle::DrawStyle(p, rect(), FStyle, 3);
    }

private:
    // Because this refers to the form's live Style, a handler only has to call update() for the
    // sample to follow an edit.
    const TMapObjectStyle &FStyle;
};

} // namespace

// ---- Symbols ---------------------------------------------------------------------------------------------------

TMapPickSymbolForm::TMapPickSymbolForm(TMapObject *Symbol, TMapCoordSystem CoordSystem, QWidget *Parent)
    : QDialog(Parent), Colour(Symbol->Style().stFontColor), FSymbol(Symbol), FCoordSystem(CoordSystem)
{
    // Symbol must not be null, as the initialiser list has already read its style. The constructor
    // only reads the symbol, so Cancel leaves it as it was.
    const TMapObjectStyle &style = Symbol->Style();
    grSymbols = new QTableWidget(Rows, Columns, this);
    grSymbols->horizontalHeader()->hide();
    grSymbols->verticalHeader()->hide();
    grSymbols->horizontalHeader()->setDefaultSectionSize(Cell);
    grSymbols->verticalHeader()->setDefaultSectionSize(Cell);
    grSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
    grSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grSymbols->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grSymbols->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grSymbols->setFixedSize(Cell * Columns + 2 * grSymbols->frameWidth(), Cell * Rows + 2 * grSymbols->frameWidth());
    // The delegate is given the Colour member rather than the symbol's style, so ColourClick can
    // change the whole grid by assigning Colour and repainting.
    grSymbols->setItemDelegate(MapPickSymbol2::SymbolDelegate(Colour, grSymbols));
    const QString chars = MapGlyphs::SymbolChars();
    // Cells are filled row by row: row 2, column 4 takes character 4 + 13 * 2 = 30. Past the end
    // of the string mid() returns an empty text, which leaves a blank cell.
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            grSymbols->setItem(r, c, new QTableWidgetItem(chars.mid(c + Columns * r, 1)));
    SelectSymbol(QChar(style.stFillChar));

    seHeight = new QSpinBox(this);
    // The spin box clamps what it is given, so a stored height outside 1 to 1000 shows as the
    // nearest limit, and OK writes that limit back.
    seHeight->setRange(1, 1000);
    seHeight->setValue(style.stFontHeight);
    cbUnits = new QComboBox(this);
    // The index of an entry is the number Apply stores in stFontUnits, so "metres" stores 3.
    // Reordering the names would change the units that are written.
    cbUnits->addItems({"points", "millimetres", "centimetres", "metres", "kilometres"});
    cbUnits->setCurrentIndex(style.stFontUnits == fuFontImperial ? 0 : style.stFontUnits);
    btnColour = new QPushButton(QStringLiteral("Colour..."), this);

    // The linked label carries the symbol's caption.
    if (Symbol->ExtraID != 0)
        Label = TMapManager::Instance()->FindObjectID(Symbol->ExtraID);
    // An id that finds no object leaves Label null and is treated as no label. An object of any
    // type but 6 is refused, because Apply would otherwise overwrite or delete something that is
    // not a label. The exception leaves the constructor, so the dialog is not shown.
    if (Label && Label->ObjectType != 6)
        throw Exception(QStringLiteral("Label Text is not a Label!"));
    laText = new QLabel(QStringLiteral("Symbol Text:"), this);
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    if (Label) {
        if (TMapPointText *text = MapGetText::FirstText(Label))
            edText->setText(text->Text());
        TextStyle = Label->Style();
    } else {
        // With no label yet, the text style starts from the defaults but takes the symbol's units
        // and height, so a new caption matches the symbol in size.
        InitStyle(TextStyle);
        TextStyle.stFontUnits = style.stFontUnits;
        TextStyle.stFontHeight = style.stFontHeight;
    }
    btnFont = new QPushButton(QStringLiteral("Font..."), this);
    cbSizeToLayer = new QCheckBox(QStringLiteral("Apply symbol size only to entire layer"), this);
    cbAllToLayer = new QCheckBox(QStringLiteral("Apply all attributes to entire layer"), this);
    // The label and the layer-wide choices need a layer to work on. Apply relies on the same
    // condition and returns before its label part when there is none.
    if (!Symbol->Layer())
        for (QWidget *w : std::initializer_list<QWidget *>{laText, edText, btnFont, cbSizeToLayer, cbAllToLayer})
            w->hide();

    auto *body = new QVBoxLayout;
    body->addWidget(grSymbols);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Size:"), this));
    row->addWidget(seHeight);
    row->addWidget(cbUnits);
    row->addWidget(btnColour);
    body->addLayout(row);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(laText);
    textRow->addWidget(edText, 1);
    textRow->addWidget(btnFont);
    body->addLayout(textRow);
    body->addWidget(cbSizeToLayer);
    body->addWidget(cbAllToLayer);
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Choose Symbol"), QStringLiteral("Symbols"), body, 32204).OK;
    // OK only closes the dialog with Accepted. The writing is left to Apply, which
    // ShowPickSymbolDlg calls after exec() returns.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnColour, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ColourClick(); }); });
    connect(btnFont, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { FontClick(); }); });
}

void TMapPickSymbolForm::SelectSymbol(QChar Character)
{
    // indexOf gives -1 for a character outside the symbol order, and max() turns that into the
    // first cell. Index 30 selects row 30 / 13 = 2, column 30 % 13 = 4.
    const int i = std::max(0, int(MapGlyphs::SymbolChars().indexOf(Character)));
    grSymbols->setCurrentCell(i / Columns, i % Columns);
}

QChar TMapPickSymbolForm::SelectedSymbol() const
{
    const QTableWidgetItem *item = grSymbols->currentItem();
    // No current cell, or a blank one, falls back to the first symbol, so Apply has a character to
    // store in either case.
    return item && !item->text().isEmpty() ? item->text().at(0) : MapGlyphs::SymbolChars().at(0);
}

void TMapPickSymbolForm::ColourClick()
{
    // The picker works on a copy, so Colour changes only once a colour has been chosen.
    TMapColor colour = Colour;
    if (!MapPickStyle::PickColour(colour, this))
        return;
    Colour = colour;
    grSymbols->viewport()->update();
}

void TMapPickSymbolForm::FontClick()
{
    // The font dialog edits the pending TextStyle; the label itself gets it in Apply.
    MapPickFont::ShowPickFontDialog(TextStyle, FCoordSystem, nullptr, 0);
}

int TMapPickSymbolForm::Apply()
{
    int result = 1;
    TMapObjectStyle s = FSymbol->Style();
    s.stFillChar = SelectedSymbol().unicode();
    s.stFontUnits = std::uint8_t(cbUnits->currentIndex());
    s.stFontID = SymbolFontID();
    s.stFontHeight = seHeight->value();
    s.stFontColor = Colour;
    FSymbol->SetStyle(s);
    FSymbol->SetFlags(FSymbol->Flags() | ofModified);
    TMapLayer *layer = FSymbol->Layer();
    if (layer && (cbSizeToLayer->isChecked() || cbAllToLayer->isChecked()))
        for (TMapObject *object : layer->Objects()) {
            // Type 5 is a symbol; the layer's labels and other objects keep their styles.
            if (object->ObjectType != 5)
                continue;
            TMapObjectStyle o = object->Style();
            o.stFontID = s.stFontID;
            o.stFontHeight = s.stFontHeight;
            o.stFontUnits = s.stFontUnits;
            // Size only means font, height and units. Colour and character are copied only with
            // the second box ticked, which therefore includes the first one's effect.
            if (cbAllToLayer->isChecked()) {
                o.stFontColor = s.stFontColor;
                o.stFillChar = s.stFillChar;
            }
            object->SetStyle(o);
            object->SetFlags(object->Flags() | ofModified);
            ++result;
        }
    if (!layer)
        return result;
    const QString text = edText->text();
    // The text decides what happens to the label: with text an existing label is updated or a
    // missing one is created, and without text an existing one is deleted. No text and no label
    // leaves nothing to do.
    if (Label && !text.isEmpty()) {
        // A label without a text part has nowhere to put the new caption, but it still takes the
        // style below.
        if (TMapPointText *point = MapGetText::FirstText(Label))
            point->SetText(text);
        Label->SetStyle(TextStyle);
    } else if (Label) {
        Label->Delete();
        Label = nullptr;
        // The link is cleared with the label; a stale id would be looked up again the next time
        // the symbol is edited.
        FSymbol->ExtraID = 0;
    } else if (!text.isEmpty() && FSymbol->PointCount() > 0) {
        auto *label = new TMapObject(layer, 6);
        label->SetStyle(TextStyle);
        // The caption is placed one symbol height below the symbol's point: with a height of 20
        // and the point at y 500 it goes to y 480. In fixed units no drop is applied and it sits
        // at the point itself.
        const double drop = s.stFontUnits == fuFontFixed ? 0 : GetFontHeight(s, FSymbol->GetMap()->CoordSystem);
        TMapPointText::Create(label, FSymbol->Point(0)->GetX(), FSymbol->Point(0)->GetY() - drop, 0, text);
        label->ExtraID = FSymbol->GetID();
        // The ids are stored in both directions. This one lets the constructor find the label when
        // the symbol is next edited.
        FSymbol->ExtraID = label->GetID();
        Label = label;
    }
    return result;
}

// ---- Points ----------------------------------------------------------------------------------------------------

TMapPickPointStyleForm::TMapPickPointStyleForm(TMapObject *Point, QWidget *Parent)
    : QDialog(Parent), Style(Point->Style()), FPoint(Point)
{
    auto *body = new QFormLayout;
    btnLineColour = new QPushButton(this);
    btnFillColour = new QPushButton(this);
    for (QPushButton *swatch : {btnLineColour, btnFillColour})
        swatch->setFixedSize(40, 20);
    MapPickStyle::PaintSwatch(btnLineColour, Style.stLineColor);
    MapPickStyle::PaintSwatch(btnFillColour, Style.stFillColor);
    cbTransparent = new QCheckBox(QStringLiteral("Transparent"), this);
    // Both see-through fill styles tick the box. Any other style leaves it clear and is kept until
    // the user clicks the box.
    cbTransparent->setChecked(Style.stFillStyle == mfClear || Style.stFillStyle == mfTransparentChar);
    // The box stands for one fill style: a clear point is kept as a transparent one.
    if (cbTransparent->isChecked())
        Style.stFillStyle = mfTransparentChar;
    pnSample = new TPointSample(Style, this);
    btnApplyLayer = new QPushButton(QStringLiteral("Apply to Entire Layer"), this);
    // ApplyLayerClick uses the layer without a null check, so a point outside a layer must not
    // offer the button.
    btnApplyLayer->setVisible(Point->Layer() != nullptr);
    body->addRow(QStringLiteral("Line Colour"), btnLineColour);
    body->addRow(QStringLiteral("Fill Colour"), btnFillColour);
    body->addRow(cbTransparent, pnSample);
    body->addRow(btnApplyLayer);
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Point Style"), QStringLiteral("Point Style"), body, 32801).OK;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnLineColour, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ColourClick(0); }); });
    connect(btnFillColour, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ColourClick(1); }); });
    connect(cbTransparent, &QCheckBox::clicked, this, [this] { AppHooks::Guarded([this] { TransparentClick(); }); });
    connect(btnApplyLayer, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ApplyLayerClick(); }); });
}

void TMapPickPointStyleForm::ColourClick(int Tag)
{
    // The reference lets the picker write straight into Style; Tag 0 is the line colour, any other
    // value the fill colour.
    TMapColor &colour = Tag == 0 ? Style.stLineColor : Style.stFillColor;
    if (!MapPickStyle::PickColour(colour, this))
        return;
    MapPickStyle::PaintSwatch(Tag == 0 ? btnLineColour : btnFillColour, colour);
    pnSample->update();
}

void TMapPickPointStyleForm::TransparentClick()
{
    // Clearing the box sets a solid fill; a fill style the point had before is not brought back.
    Style.stFillStyle = cbTransparent->isChecked() ? mfTransparentChar : mfSolid;
    pnSample->update();
}

void TMapPickPointStyleForm::ApplyLayerClick()
{
    TMapLayer *layer = FPoint->Layer();
    // Only Yes goes on. The objects are changed at once, so a later Cancel of the dialog does not
    // take the layer's new style back.
    if (AppHooks::AskYesNoCancel(
            QStringLiteral("Apply current style to all points on \"%1\"").arg(layer->Description()) +
            QStringLiteral("?")) != TAppAnswer::Yes)
        return;
    int count = 0;
    for (TMapObject *object : layer->Objects())
        if (object->ObjectType == 3) {
            object->SetStyle(Style);
            ++count;
        }
    // The views are invalidated once after the loop, so they repaint with all the points changed
    // and before the message appears.
    InvalidateAllMapViews();
    AppHooks::ShowMessage(QStringLiteral("%1 points updated").arg(count));
}

namespace MapPickSymbol {

int ShowPickSymbolDlg(TMapObject *Symbol, TMapCoordSystem CoordSystem)
{
    TMapPickSymbolForm form(Symbol, CoordSystem);
    // Cancel returns before Apply, so 0 also means that neither the layer nor the label was
    // touched.
    if (form.exec() != QDialog::Accepted)
        return 0;
    return form.Apply();
}

bool ShowPointStyleDlg(TMapObject *Point)
{
    TMapPickPointStyleForm form(Point);
    if (form.exec() != QDialog::Accepted)
        return false;
    Point->SetStyle(form.Style);
    // The flag is added to those already set, so the object's other flags survive.
    Point->SetFlags(Point->Flags() | ofModified);
    return true;
}

} // namespace MapPickSymbol
