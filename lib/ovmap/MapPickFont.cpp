/*
 * Lets the user edit the font fields of a text style in a modal dialog that works on its own copy.
 * The constructor fills the controls from the source style; GetFontStyle reads them back, on OK
 * and before a layer-wide apply, while a picked colour goes into the copy at once. The layer apply
 * writes straight to the layer's objects and counts them in Changed, so Cancel does not undo it.
 * ShowPickFontDialog hands the edited style to the caller only on OK.
 */
#include "lib/ovmap/MapPickFont.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/MapView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The compass the rotation is clicked on.
class TCompass : public QWidget {
public:
    explicit TCompass(TMapPickFontForm *Form) : QWidget(Form), FForm(Form) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.drawEllipse(rect().adjusted(2, 2, -3, -3));
        p.drawLine(width() / 2, 4, width() / 2, height() - 4);
        p.drawLine(4, height() / 2, width() - 4, height() / 2);
    }
    void mousePressEvent(QMouseEvent *E) override
    {
        const QPoint at = E->position().toPoint();
        AppHooks::Guarded([&] { FForm->CompassClick(at.x(), at.y()); });
    }

private:
    TMapPickFontForm *FForm;
};

} // namespace

TMapPickFontForm::TMapPickFontForm(const TMapObjectStyle &Source, TMapCoordSystem CoordSystem, TMapObject *Owner,
                                   QWidget *Parent)
    : QDialog(Parent), Style(Source), FOwner(Owner)
{
    auto *body = new QVBoxLayout;
    auto *form = new QFormLayout;
    cbFont = new QComboBox(this);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    cbFont->addItems(families);
    const QString name = TMapManager::Instance()->GetFontName(Source.stFontID);
    int font = 0;
    for (int i = 0; i < families.size(); ++i)
        if (families[i].compare(name, Qt::CaseInsensitive) == 0)
            font = i;
    // A name that matches no installed family leaves the first one selected; without families
    // nothing is, and GetFontStyle then returns early.
    cbFont->setCurrentIndex(families.isEmpty() ? -1 : font);
    form->addRow(QStringLiteral("Font:"), cbFont);
    seHeight = new QSpinBox(this);
    seHeight->setRange(1, 1000);
    seHeight->setValue(Source.stFontHeight);
    cbUnits = new QComboBox(this);
    cbUnits->addItems({"points", "millimetres", "centimetres", "metres", "kilometres"});
    // The row number doubles as the stored unit value, so only rows at the end may go. Row 4 is
    // removed before row 3: the other way round, kilometres would move up to row 3 and
    // removeItem(4) would miss it.
    if (CoordSystem == mcLoMetric) {
        cbUnits->removeItem(4);
        cbUnits->removeItem(3);
    }
    // Imperial shares the points row. A unit without a row, such as 3 after the removal above,
    // selects nothing.
    const int units = Source.stFontUnits == fuFontImperial ? 0 : Source.stFontUnits;
    cbUnits->setCurrentIndex(units < cbUnits->count() ? units : -1);
    auto *heightRow = new QHBoxLayout;
    heightRow->addWidget(seHeight);
    heightRow->addWidget(cbUnits);
    form->addRow(QStringLiteral("Height:"), heightRow);
    seRotation = new QSpinBox(this);
    seRotation->setRange(-180, 180);
    seRotation->setSingleStep(15);
    // The style keeps tenths of a degree: 450 shows as 45, and so does 455, because the integer
    // division drops the rest.
    seRotation->setValue(Source.stFontEscapement / 10);
    pbCompass = new TCompass(this);
    auto *rotationRow = new QHBoxLayout;
    rotationRow->addWidget(seRotation);
    rotationRow->addWidget(pbCompass);
    form->addRow(QStringLiteral("Rotation:"), rotationRow);
    cbBold = new QCheckBox(QStringLiteral("Bold"), this);
    cbItalic = new QCheckBox(QStringLiteral("Italic"), this);
    cbUnderline = new QCheckBox(QStringLiteral("Underline"), this);
    cbBold->setChecked(Source.stFontStyle & fsBold);
    cbItalic->setChecked(Source.stFontStyle & fsItalic);
    cbUnderline->setChecked(Source.stFontStyle & fsUnderline);
    auto *styleRow = new QHBoxLayout;
    for (QCheckBox *box : {cbBold, cbItalic, cbUnderline})
        styleRow->addWidget(box);
    form->addRow(styleRow);
    btnColour = new QPushButton(QStringLiteral("Colour..."), this);
    MapPickStyle::PaintSwatch(btnColour, Source.stFontColor);
    form->addRow(QStringLiteral("Colour:"), btnColour);
    body->addLayout(form);
    btnApplyLayer = new QPushButton(QStringLiteral("Apply to entire layer"), this);
    cbSameSize = new QCheckBox(QStringLiteral("..only apply to text of same size"), this);
    const bool layer = Owner && Owner->Layer();
    btnApplyLayer->setEnabled(layer);
    cbSameSize->setEnabled(layer);
    body->addWidget(btnApplyLayer);
    body->addWidget(cbSameSize);
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Font Picker"), QStringLiteral("Font"), body, 32203).OK;
    connect(btnOK, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            GetFontStyle();
            accept();
        });
    });
    connect(btnColour, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ColourClick(); }); });
    connect(btnApplyLayer, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ApplyLayerClick(); }); });
}

void TMapPickFontForm::GetFontStyle()
{
    // Without a font to choose, the style copy keeps its font fields; a colour set by ColourClick
    // is not affected.
    if (cbFont->count() == 0)
        return;
    Style.stFontUnits = std::uint8_t(cbUnits->currentIndex() >= 0 ? cbUnits->currentIndex() : fuFontMetres);
    Style.stFontID = TMapManager::Instance()->GetFontID(cbFont->currentText());
    Style.stFontHeight = seHeight->value();
    Style.stFontStyle = std::uint8_t((cbBold->isChecked() ? fsBold : 0) | (cbItalic->isChecked() ? fsItalic : 0) |
                                     (cbUnderline->isChecked() ? fsUnderline : 0));
    Style.stFontEscapement = seRotation->value() * 10;
}

void TMapPickFontForm::CompassClick(int X, int Y)
{
    const TLogPoint centre{pbCompass->width() / 2.0, pbCompass->height() / 2.0};
    // Turns the bearing from the centre to the click into a text rotation and folds it into the
    // spin box's range: a bearing of 90 gives 180 and stays, 45 gives 225 and becomes -135.
    double angle = 270 - MapCoords::LogPtBearing(centre, TLogPoint{double(X), double(Y)});
    if (angle > 180)
        angle -= 360;
    seRotation->setValue(int(angle));
}

void TMapPickFontForm::ColourClick()
{
    TMapColor colour = Style.stFontColor;
    if (!MapPickStyle::PickColour(colour, this))
        return;
    Style.stFontColor = colour;
    MapPickStyle::PaintSwatch(btnColour, colour);
}

void TMapPickFontForm::ApplyLayerClick()
{
    TMapLayer *layer = FOwner ? FOwner->Layer() : nullptr;
    if (!layer)
        return;
    if (AppHooks::AskYesNoCancel(
            QStringLiteral("Apply this font style to all labels on \"%1\"").arg(layer->Description()) +
            QStringLiteral("?")) != TAppAnswer::Yes)
        return;
    // The size to match is the one stored in the owner, not the one in the controls. It is read
    // before the loop because the owner is normally on this layer and gets the new size there,
    // after which its siblings would no longer match.
    const int height = FOwner->Style().stFontHeight, units = FOwner->Style().stFontUnits;
    GetFontStyle();
    if (!(layer->Flags() & lfInMemory))
        layer->ForceLoad();
    int count = 0;
    for (TMapObject *object : layer->Objects()) {
        if (object->ObjectType != 6 && object->ObjectType != 7)
            continue;
        // Starts from the object's own style and replaces only the font fields, so its other style
        // settings survive.
        TMapObjectStyle s = object->Style();
        if (cbSameSize->isChecked() && (s.stFontHeight != height || s.stFontUnits != units))
            continue;
        s.stFontID = Style.stFontID;
        s.stFontHeight = Style.stFontHeight;
        s.stFontUnits = Style.stFontUnits;
        s.stFontColor = Style.stFontColor;
        s.stFontEscapement = Style.stFontEscapement;
        s.stFontOrientation = Style.stFontOrientation;
        s.stFontStyle = Style.stFontStyle;
        object->SetStyle(s);
        object->SetFlags(object->Flags() | ofModified);
        ++count;
    }
    // Adds up over repeated applies, so the dialog's result still reports an earlier one when the
    // last changed nothing.
    Changed += count;
    if (count > 0)
        InvalidateMapViewsByObject(FOwner);
}

namespace MapPickFont {

// After Cancel the result is true if a layer apply changed objects, yet Style is left as it was;
// true alone does not mean that Style was edited.
bool ShowPickFontDialog(TMapObjectStyle &Style, TMapCoordSystem CoordSystem, TMapObject *Owner, TMapFontOptions)
{
    TMapPickFontForm form(Style, CoordSystem, Owner);
    if (form.exec() != QDialog::Accepted)
        return form.Changed > 0;
    Style = form.Style;
    return true;
}

} // namespace MapPickFont
