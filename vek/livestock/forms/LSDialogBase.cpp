/*
 * Builds the shared frame of the livestock dialogs, the small panel that draws a mob's map symbol,
 * and helpers for text boxes, browse windows, error trapping and notes. The dialog stacks a title,
 * a grid of rows and a stretch in one content widget, which resizeEvent keeps above the button
 * bar. The symbol panel holds one character and a colour, which SetSymbol sets, Pick edits and
 * paintEvent draws. The helpers in LSDialogs need no dialog instance.
 */
#include "vek/livestock/forms/LSDialogBase.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmap/MapPickSymbol2.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/widgets/Browse.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

TLSDialog::TLSDialog(const QString &Caption, const QString &Title, int HelpContext, QWidget *Parent)
    : T_KeyDlgForm(Parent)
{
    setWindowTitle(Caption);
    SetHelpContext(HelpContext);
    FContent = new QWidget(this);
    Body = new QVBoxLayout(FContent);
    PanelTitle = new QLabel(Title, FContent);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    QFont bold = PanelTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    PanelTitle->setFont(bold);
    Body->addWidget(PanelTitle);
    Rows = new QGridLayout;
    Rows->setColumnStretch(1, 1);
    Body->addLayout(Rows);
    Body->addStretch(1);
}

QLabel *TLSDialog::AddRow(const QString &Caption, QWidget *Control, QWidget *Beside)
{
    // An empty QGridLayout already reports one row, so the first caption lands in row 1 and row 0
    // stays empty; each later call takes the next row.
    const int row = Rows->rowCount();
    auto *label = new QLabel(Caption, FContent);
    label->setBuddy(Control);
    Rows->addWidget(label, row, 0);
    Rows->addWidget(Control, row, 1);
    if (Beside)
        Rows->addWidget(Beside, row, 2);
    return label;
}

void TLSDialog::resizeEvent(QResizeEvent *Event)
{
    T_KeyDlgForm::resizeEvent(Event);
    // The content widget is positioned by hand, and the lowest 34 pixels stay free for the button
    // bar: a dialog 400 high gives it 366.
    FContent->setGeometry(0, 0, width(), height() - 34);
}

TMapSymbolPanel::TMapSymbolPanel(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("paMapSymbol"));
    setFixedSize(28, 28);
}

void TMapSymbolPanel::SetSymbol(const QString &Symbol, int Colour)
{
    // An empty string becomes "5", so FSymbol keeps at least one character and paintEvent can take
    // at(0).
    FSymbol = Symbol.left(1).isEmpty() ? QStringLiteral("5") : Symbol.left(1);
    FColour = Colour;
    update();
}

void TMapSymbolPanel::Pick()
{
    // The picker works on copies, so a cancelled choice leaves the panel as it was.
    QString symbol = FSymbol;
    TColor colour = FColour;
    if (MapPickSymbol2::ShowPickOnlySymbolDlg(symbol, colour))
        SetSymbol(symbol, colour);
}

void TMapSymbolPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QPainterPath glyph = MapGlyphs::GlyphPath(MapGlyphs::SymbolFontName, FSymbol.at(0));
    // A code without a glyph draws the default symbol.
    if (glyph.isEmpty())
        glyph = MapGlyphs::GlyphPath(MapGlyphs::SymbolFontName, QLatin1Char('5'));
    p.setRenderHint(QPainter::Antialiasing);
    // The glyph starts 4 pixels in, and with the fixed size of 28 it is scaled by 28 - 8 = 20.
    p.translate(4, 4);
    p.scale(width() - 8, height() - 8);
    p.fillPath(glyph, ovColors::ToQColor(FColour));
}

namespace LSDialogs {

QString ShownCode(const QString &Code)
{
    return QString(Code).remove(QChar(0x00AD));
}

TRightEdit *TextEdit(QWidget *Parent, const char *Name, int MaxLength, bool CapWords)
{
    auto *e = new TRightEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetedtType(edtString);
    e->SetedtAlign(edtLeft);
    e->setMaxLength(MaxLength);
    e->SetCapWords(CapWords);
    return e;
}

void BrowseLSQuery(const QString &Name, const QString &Caption)
{
    // Keeps a query opened here alive until the browser call has returned; a query found in
    // LSBrowse is not owned here.
    std::unique_ptr<TovQuery> own;
    TovQuery *q = ::LSBrowse ? ::LSBrowse->Query(Name) : nullptr;
    if (!q) {
        own = LSBoundSQL::Open(BrowseQueries::LSBrowseSQL(Name), {});
        q = own.get();
    }
    BrowseView::BrowseDataset(Caption, q, {0, 4, 5});
}

void Guarded(const QString &Routine, const std::function<void()> &Step)
{
    try {
        Step();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

} // namespace LSDialogs
