/*
 * Asks which colour of a picture is meant and whether it is to be transparent or opaque. The
 * swatch shows the current colour and opens the shared colour choice when pressed. The two answer
 * buttons close the dialog with their own result codes, from which ShowTransparencyDlg fills both
 * of its outputs.
 */
#include "lib/ovmap/MapPickTrans.h"

#include "lib/ovmap/MapPickSymbol2.h"
#include "lib/ovmapbase/MapGlobal.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpContext = 0;

} // namespace

TMapPickTransForm::TMapPickTransForm(TColor Colour, QWidget *Parent) : QDialog(Parent), FColour(Colour)
{
    setWindowTitle(QStringLiteral("Transparency"));
    auto *title = new QLabel(QStringLiteral("Transparent Colour Selected"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    paColor = new QFrame(this);
    paColor->setObjectName(QStringLiteral("paColor"));
    paColor->setFixedSize(80, 40);
    paColor->setFrameShape(QFrame::Box);
    // The swatch shows its colour through the palette's window colour, which a child frame paints
    // only with this switched on.
    paColor->setAutoFillBackground(true);
    // QFrame has no clicked signal, so the form watches the frame's mouse presses in eventFilter.
    paColor->installEventFilter(this);
    btnTransparent = new QPushButton(QStringLiteral("Transparent"), this);
    btnOpaque = new QPushButton(QStringLiteral("Opaque"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    auto *swatch = new QHBoxLayout;
    swatch->addWidget(new QLabel(QStringLiteral("Colour:"), this));
    swatch->addWidget(paColor);
    swatch->addStretch();
    layout->addLayout(swatch);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnTransparent, btnOpaque, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The codes 10 and 11 stay clear of QDialog's own 0 and 1, so the answers cannot be mistaken
    // for a plain reject or accept.
    connect(btnTransparent, &QPushButton::clicked, this, [this] { done(Transparent); });
    connect(btnOpaque, &QPushButton::clicked, this, [this] { done(Opaque); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { MapGlobal::MappingHelpContext(HelpContext); });
    // This must follow the creation of paColor, whose palette it sets.
    SetColour(Colour);
}

void TMapPickTransForm::SetColour(TColor Colour)
{
    FColour = Colour;
    QPalette p = paColor->palette();
    p.setColor(QPalette::Window, ovColors::ToQColor(Colour));
    paColor->setPalette(p);
}

bool TMapPickTransForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == paColor && Event->type() == QEvent::MouseButtonPress) {
        TColor c = FColour;
        if (MapPickSymbol2::ChooseColour(c, this))
            SetColour(c);
        // The press is consumed whether or not a colour was chosen; everything else goes on to the
        // base class.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

namespace MapPickTrans {

void SetColourPicker(std::function<bool(TColor &)> Picker)
{
    // There is a single picker for all users of ChooseColour, so installing one here also replaces
    // it for the symbol grid dialog.
    MapPickSymbol2::SetColourPicker(std::move(Picker));
}

bool ShowTransparencyDlg(TColor &Colour, bool &Transparent)
{
    TMapPickTransForm form(Colour);
    const int result = form.exec();
    // Cancel, Escape and closing the window all end with another code, and both references keep
    // their values.
    if (result != TMapPickTransForm::Transparent && result != TMapPickTransForm::Opaque)
        return false;
    Colour = form.Colour();
    Transparent = result == TMapPickTransForm::Transparent;
    return true;
}

} // namespace MapPickTrans
