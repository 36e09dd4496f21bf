/*
 * Edits the line and fill style of map objects, with a live sample, and routes each object type to
 * the dialog that suits it. EditObjectStyle is the entry for an object; EditStyle wraps a bare
 * style in a temporary object and takes the same path. In the style form, a user action runs an
 * Update method, which copies the controls through AssignLineStyle or AssignPolyStyle into both
 * the sample objects and the working Style. The apply buttons push the same controls onto many
 * objects at once, independently of OK, and Count carries the result back to the caller.
 */
#include "lib/ovmap/MapPickStyle.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmap/MapPickFont.h"
#include "lib/ovmap/MapPickSymbol.h"
#include "lib/ovmapbase/MapProj.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/MapView.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used as a mask: an object with any one of these abilities gets all three line fields in ApplyTo.
constexpr TEditCaps LineCaps = ecLineStyle | ecLineColor | ecLineWidth;

} // namespace

void MapPickStyle::PaintSwatch(QPushButton *Swatch, TMapColor Colour)
{
    Swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(MapQColor(Colour).name()));
    Swatch->setProperty("Colour", int(Colour));
}

// Colour is written only when the user accepts, so callers may pass a live field by reference.
bool MapPickStyle::PickColour(TMapColor &Colour, QWidget *Parent)
{
    QColorDialog dialog(MapQColor(Colour), Parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Colour = ovColors::FromQColor(dialog.selectedColor());
    return true;
}

namespace {

QIcon PenIcon(int Index, bool Width)
{
    QPixmap pixmap(60, 14);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QPen pen(Qt::black);
    pen.setWidth(Width ? Index + 1 : 1);
    // Rows 0 to 4 map to Qt's pen styles 1 to 5, solid to dash-dot-dot. Row 5 means no line and
    // needs its own case, as Qt's style 6 is a custom dash. In the width list, row 0 is drawn 1
    // pixel wide and row 5 is drawn 6 wide.
    pen.setStyle(Width ? Qt::SolidLine : Index == 5 ? Qt::NoPen : Qt::PenStyle(Index + 1));
    p.setPen(pen);
    p.drawLine(2, 7, 58, 7);
    return QIcon(pixmap);
}

// Draws the icon with the map's own rectangle routine, so the list shows the pattern as a
// character of the hatch font, black on white. Line style 5 keeps a border out of the icon.
QIcon PatternIcon(QChar Pattern)
{
    QPixmap pixmap(40, 16);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    TMapObjectStyle style;
    InitStyle(style);
    style.stFillStyle = mfChar;
    style.stFillChar = Pattern.unicode();
    style.stFillColor = 0xFFFFFF;
    style.stFontColor = 0;
    style.stFontHeight = 16;
    style.stFontID = TMapManager::Instance()->GetFontID(MapGlyphs::HatchFontName);
    style.stLineStyle = 5;
    TMapCanvas canvas(&p);
    DrawMapRect(canvas, pixmap.rect(), style, 1, mcLoMetric, nullptr);
    return QIcon(pixmap);
}

} // namespace

// Works on a copy of Source. A selection of one object or none is dropped, which also hides the
// button for applying to the selection. Line colour, fill colours and the original line style and
// width are kept in fields, because the swatches and combo boxes cannot hold every stored value.
TMapPickStyleForm::TMapPickStyleForm(TMapLayer *Layer, const TMapObjectStyle &Source, int ObjectType,
                                     const QList<TMapObject *> &Selected, QWidget *Parent)
    : QDialog(Parent), Style(Source), FLayer(Layer), FSelected(Selected.size() > 1 ? Selected : QList<TMapObject *>()),
      FLineColour(Source.stLineColor), FForeground(Source.stFontColor), FBackground(Source.stFillColor),
      FLineStyle(Source.stLineStyle), FLineWidth(Source.stLineWidth)
{
    auto *body = new QHBoxLayout;
    auto *controls = new QVBoxLayout;
    body->addLayout(controls);

    auto *lineBox = new QGroupBox(QStringLiteral("Line Style"), this);
    auto *lines = new QGridLayout(lineBox);
    cbLinePattern = new QComboBox(lineBox);
    cbLineWidth = new QComboBox(lineBox);
    for (int i = 0; i < 6; ++i) {
        cbLinePattern->addItem(PenIcon(i, false), QString());
        cbLineWidth->addItem(PenIcon(i, true), QString());
    }
    cbLinePattern->setIconSize(QSize(60, 14));
    cbLineWidth->setIconSize(QSize(60, 14));
    // A stored value outside the lists selects nothing and is written back as it was.
    cbLinePattern->setCurrentIndex(FLineStyle < 6 ? FLineStyle : -1);
    cbLineWidth->setCurrentIndex(FLineWidth < 6 ? FLineWidth : -1);
    btnLineColour = new QPushButton(lineBox);
    btnLineColour->setObjectName(QStringLiteral("btnLineColour"));
    btnLineColour->setFixedSize(40, 20);
    MapPickStyle::PaintSwatch(btnLineColour, FLineColour);
    lines->addWidget(new QLabel(QStringLiteral("Pattern"), lineBox), 0, 0);
    lines->addWidget(cbLinePattern, 0, 1);
    lines->addWidget(new QLabel(QStringLiteral("Width"), lineBox), 1, 0);
    lines->addWidget(cbLineWidth, 1, 1);
    lines->addWidget(new QLabel(QStringLiteral("Colour"), lineBox), 2, 0);
    lines->addWidget(btnLineColour, 2, 1);
    controls->addWidget(lineBox);

    gbFill = new QGroupBox(QStringLiteral("Fill Style"), this);
    auto *fills = new QGridLayout(gbFill);
    cbFillPattern = new QComboBox(gbFill);
    cbFillPattern->setIconSize(QSize(40, 16));
    const QString patterns = MapPickStyle::FillPatterns();
    int selected = 0;
    for (int i = 0; i < patterns.size(); ++i) {
        cbFillPattern->addItem(PatternIcon(patterns[i]), patterns.mid(i, 1));
        // The row text is the pattern character itself, which AssignPolyStyle later reads back.
        // Case is ignored, so a stored 'a' selects the row 'A'; a character outside the list, such
        // as the space of an unfilled object, selects row 0.
        if (QString(QChar(Source.stFillChar)).compare(patterns.mid(i, 1), Qt::CaseInsensitive) == 0)
            selected = i;
    }
    cbFillPattern->setCurrentIndex(selected);
    btnForeground = new QPushButton(gbFill);
    btnBackground = new QPushButton(gbFill);
    for (QPushButton *swatch : {btnForeground, btnBackground})
        swatch->setFixedSize(40, 20);
    MapPickStyle::PaintSwatch(btnForeground, FForeground);
    MapPickStyle::PaintSwatch(btnBackground, FBackground);
    cbTransparent = new QCheckBox(QStringLiteral("Transparent"), gbFill);
    cbNotFilled = new QCheckBox(QStringLiteral("Not Filled"), gbFill);
    btnSolidFill = new QPushButton(QStringLiteral("Solid Fill"), gbFill);
    auto *sizeBox = new QGroupBox(QStringLiteral("Style Size"), gbFill);
    auto *sizes = new QHBoxLayout(sizeBox);
    // The pattern size is stored as the font height. It is brought into 20 to 100 for display: 12
    // shows as 20.
    edSize = new QLineEdit(QString::number(std::clamp(Source.stFontHeight, 20, 100)), sizeBox);
    edSize->setObjectName(QStringLiteral("edSize"));
    btnSizeUp = new QToolButton(sizeBox);
    btnSizeUp->setArrowType(Qt::UpArrow);
    btnSizeDown = new QToolButton(sizeBox);
    btnSizeDown->setArrowType(Qt::DownArrow);
    sizes->addWidget(edSize);
    sizes->addWidget(btnSizeUp);
    sizes->addWidget(btnSizeDown);
    fills->addWidget(new QLabel(QStringLiteral("Pattern"), gbFill), 0, 0);
    fills->addWidget(cbFillPattern, 0, 1);
    fills->addWidget(new QLabel(QStringLiteral("Foreground"), gbFill), 1, 0);
    fills->addWidget(btnForeground, 1, 1);
    fills->addWidget(new QLabel(QStringLiteral("Background"), gbFill), 2, 0);
    fills->addWidget(btnBackground, 2, 1);
    fills->addWidget(cbTransparent, 3, 0);
    fills->addWidget(btnSolidFill, 3, 1);
    fills->addWidget(sizeBox, 4, 0, 1, 2);
    fills->addWidget(cbNotFilled, 5, 0, 1, 2);
    controls->addWidget(gbFill);

    // The fill box is read from the style without changing it: an unknown fill style reads as a character fill.
    int fill = Source.stFillStyle;
    if (fill != mfClear && fill != mfText && fill != mfChar && fill != mfTransparentChar)
        fill = mfChar;
    cbTransparent->setChecked(fill == mfTransparentChar);
    cbNotFilled->setChecked(Source.stFillChar == u' ' || fill == mfClear);
    btnBackground->setVisible(fill != mfTransparentChar);

    auto *right = new QVBoxLayout;
    auto *sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    SampleView = new TMapView(sampleBox);
    SampleView->setMinimumSize(160, 160);
    SampleView->SetProjection(std::make_unique<TMapMetric>());
    sampleLayout->addWidget(SampleView);
    right->addWidget(sampleBox);
    btnApplyLayer = new QPushButton(QStringLiteral("Apply to Entire Layer"), this);
    btnApplySelected = new QPushButton(QStringLiteral("Apply to Selected Objects"), this);
    btnApplyLayer->setVisible(Layer != nullptr);
    btnApplySelected->setVisible(FSelected.size() > 1);
    right->addWidget(btnApplyLayer);
    right->addWidget(btnApplySelected);
    body->addLayout(right);

    // The form owns the sample map and the view gets a bare pointer to it, which fixes the order
    // of destruction in the destructor.
    FSampleMap = std::make_unique<TMap>();
    FSampleMap->CoordSystem = mcLoMetric;
    FSampleMap->Description = QStringLiteral("SampleMap");
    SampleView->AddMap(FSampleMap.get());
    // The sample shapes below use coordinates within this 500 by 500 window.
    SampleView->SetMapWindow(0, 500, 500, 0);
    TMapLayer *work = SampleView->GetWorkLayer();
    SamplePolygon = new TMapObject(work, 1);
    for (const auto &[x, y] : {std::pair{50, 450}, {300, 420}, {450, 250}, {250, 60}, {60, 200}})
        TMapPoint::Create(SamplePolygon, x, y, 0);
    SampleLine = new TMapObject(work, 2);
    TMapPoint::Create(SampleLine, 40, 30, 0);
    TMapPoint::Create(SampleLine, 470, 480, 0);
    SamplePolygon->SetStyle(Style);
    SampleLine->SetStyle(Style);

    // Type 2 objects get line settings only, with a help page of their own.
    const bool withFill = ObjectType != 2;
    gbFill->setVisible(withFill);
    HelpContext = withFill ? 32201 : 32202;
    const auto buttons =
        MapDialogFrame::Build(this, QStringLiteral("Style Selector"), QStringLiteral("Style"), body, HelpContext);
    btnOK = buttons.OK;
    btnHelp = buttons.Help;

    // Wraps a step so that it runs under AppHooks::Guarded. Step is captured by value because the
    // connected lambda outlives this constructor.
    const auto guarded = [this](auto Step) {
        return [this, Step] { AppHooks::Guarded([this, Step] { Step(this); }); };
    };
    // The signals chosen here fire on user actions, not when code sets a value. Methods that
    // change controls themselves, such as SolidFillClick and SizeStep, therefore have to call
    // UpdateFillStyle explicitly.
    connect(cbLinePattern, &QComboBox::activated, this, guarded([](TMapPickStyleForm *F) { F->UpdateLineStyle(); }));
    connect(cbLineWidth, &QComboBox::activated, this, guarded([](TMapPickStyleForm *F) { F->UpdateLineStyle(); }));
    connect(cbFillPattern, &QComboBox::activated, this, guarded([](TMapPickStyleForm *F) { F->UpdateFillStyle(); }));
    connect(cbTransparent, &QCheckBox::clicked, this, guarded([](TMapPickStyleForm *F) { F->UpdateFillStyle(); }));
    connect(cbNotFilled, &QCheckBox::clicked, this, guarded([](TMapPickStyleForm *F) { F->NotFilledClick(); }));
    connect(btnSolidFill, &QPushButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->SolidFillClick(); }));
    connect(edSize, &QLineEdit::textEdited, this, guarded([](TMapPickStyleForm *F) { F->UpdateFillStyle(); }));
    connect(btnSizeUp, &QToolButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->SizeStep(1); }));
    connect(btnSizeDown, &QToolButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->SizeStep(-1); }));
    connect(btnLineColour, &QPushButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->ColourClick(0); }));
    connect(btnForeground, &QPushButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->ColourClick(1); }));
    connect(btnBackground, &QPushButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->ColourClick(2); }));
    connect(btnApplyLayer, &QPushButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->ApplyLayerClick(); }));
    connect(btnApplySelected, &QPushButton::clicked, this,
            guarded([](TMapPickStyleForm *F) { F->ApplySelectedClick(); }));
    connect(btnOK, &QPushButton::clicked, this, guarded([](TMapPickStyleForm *F) { F->OKClick(); }));

    // Brings visibility, sample and working Style in line with the controls before the first edit,
    // so OK without any change returns what the controls show.
    ShowFillControls(!cbNotFilled->isChecked());
    UpdateFillStyle();
    UpdateLineStyle();
}

TMapPickStyleForm::~TMapPickStyleForm()
{
    // The view must go before the map it points to. Left to Qt, it would be deleted as a child
    // widget by the base class, after the FSampleMap member had already been destroyed.
    delete SampleView;
    SampleView = nullptr;
    FSampleMap.reset();
}

void TMapPickStyleForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // The view has its laid-out size only once the dialog is shown, so the viewport and the zoom
    // are set here and not in the constructor.
    SampleView->SetMapViewPort(0, 0, SampleView->width(), SampleView->height());
    SampleView->ZoomToVisibleObjects();
}

// A list without a selection falls back to the stored value: a width of 9 has no row and is
// written back as 9, unless the user picks a row.
void TMapPickStyleForm::AssignLineStyle(TMapObjectStyle &Target) const
{
    Target.stLineWidth = std::uint16_t(cbLineWidth->currentIndex() >= 0 ? cbLineWidth->currentIndex() : FLineWidth);
    Target.stLineStyle = std::uint8_t(cbLinePattern->currentIndex() >= 0 ? cbLinePattern->currentIndex() : FLineStyle);
    Target.stLineColor = FLineColour;
}

void TMapPickStyleForm::AssignPolyStyle(TMapObjectStyle &Target)
{
    // Parsed before Target is touched, so a text that cannot be converted leaves it unchanged.
    const int size = SysUtils::StrToInt(edSize->text().trimmed());
    AssignLineStyle(Target);
    Target.stFontID = TMapManager::Instance()->GetFontID(MapGlyphs::HatchFontName);
    Target.stFontHeight = size;
    Target.stFontUnits = fuFontFixed;
    // The pattern is drawn as text, so its foreground is the font colour and its background the
    // fill colour.
    Target.stFontColor = FForeground;
    Target.stFillStyle = cbTransparent->isChecked() ? mfTransparentChar : mfChar;
    btnBackground->setVisible(Target.stFillStyle == mfChar);
    // A space as fill character marks an unfilled object; the constructor reads the same mark back
    // into the check box. The background swatch has no meaning then and is hidden.
    if (cbNotFilled->isChecked()) {
        Target.stFillChar = u' ';
        btnBackground->setVisible(false);
    } else {
        const QString pattern = cbFillPattern->currentText();
        if (pattern.isEmpty())
            throw Exception(QStringLiteral("Assertion failed: no fill pattern selected (MapPickStyle)"));
        Target.stFillChar = pattern.at(0).unicode();
    }
    Target.stFillColor = FBackground;
}

void TMapPickStyleForm::UpdateLineStyle()
{
    // Each sample starts from its own current style, so the polygon keeps its fill while the line
    // fields change.
    for (TMapObject *sample : {SampleLine, SamplePolygon}) {
        TMapObjectStyle s = sample->Style();
        AssignLineStyle(s);
        sample->SetStyle(s);
    }
    AssignLineStyle(Style);
    SampleView->InvalidateMap();
}

void TMapPickStyleForm::UpdateFillStyle()
{
    TMapObjectStyle s = SamplePolygon->Style();
    // Both styles are prepared as copies and stored only after both assignments succeed. If
    // AssignPolyStyle throws, for example on a half-typed size, the sample and Style keep their
    // last good state.
    TMapObjectStyle working = Style;
    AssignPolyStyle(s);
    AssignPolyStyle(working);
    SamplePolygon->SetStyle(s);
    Style = working;
    SampleView->InvalidateMap();
}

void TMapPickStyleForm::ShowFillControls(bool Show)
{
    // Only direct children are switched, as the contents of the size box follow their parent. The
    // Not Filled box stays visible, or the user could not turn the fill back on.
    for (QWidget *child : gbFill->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != cbNotFilled)
            child->setVisible(Show);
    // The loop has just shown the background swatch too; a transparent fill has to hide it again.
    if (Show)
        btnBackground->setVisible(!cbTransparent->isChecked());
}

void TMapPickStyleForm::NotFilledClick()
{
    ShowFillControls(!cbNotFilled->isChecked());
    UpdateFillStyle();
}

void TMapPickStyleForm::SolidFillClick()
{
    // Not Filled is cleared first, since AssignPolyStyle would otherwise store a space instead of
    // the pattern in row 0.
    cbNotFilled->setChecked(false);
    ShowFillControls(true);
    cbFillPattern->setCurrentIndex(0);
    cbTransparent->setChecked(false);
    UpdateFillStyle();
}

void TMapPickStyleForm::SizeStep(int Step)
{
    bool ok = false;
    const int size = edSize->text().trimmed().toInt(&ok);
    // An unreadable text counts as 35, so one step up gives 36. The result stays within 20 to 100:
    // a step up from 100 changes nothing.
    edSize->setText(QString::number(std::clamp((ok ? size : 35) + Step, 20, 100)));
    UpdateFillStyle();
}

void TMapPickStyleForm::ColourClick(int Tag)
{
    // Tag 0 is the line colour, 1 the foreground and any other value the background. The reference
    // lets PickColour write directly into the chosen field.
    TMapColor &colour = Tag == 0 ? FLineColour : Tag == 1 ? FForeground : FBackground;
    if (!MapPickStyle::PickColour(colour, this))
        return;
    MapPickStyle::PaintSwatch(Tag == 0 ? btnLineColour : Tag == 1 ? btnForeground : btnBackground, colour);
    UpdateFillStyle();
    UpdateLineStyle();
}

// Writes the current controls into the objects and marks the changed ones as modified. The result
// counts style parts, not objects: one that takes both line and fill adds 2, one that takes
// neither adds 0 and is left alone.
int TMapPickStyleForm::ApplyTo(const QList<TMapObject *> &Objects)
{
    int count = 0;
    for (TMapObject *object : Objects) {
        const TEditCaps caps = object->GetEditCaps();
        TMapObjectStyle s = object->Style();
        bool changed = false;
        if (caps & LineCaps) {
            AssignLineStyle(s);
            ++count;
            changed = true;
        }
        // Type 4 gets the fill even without the font fill ability. AssignPolyStyle sets the line
        // fields as well.
        if ((caps & ecFontFill) || object->ObjectType == 4) {
            AssignPolyStyle(s);
            ++count;
            changed = true;
        }
        if (changed) {
            object->SetStyle(s);
            object->SetFlags(object->Flags() | ofModified);
        }
    }
    InvalidateAllMapViews();
    return count;
}

void TMapPickStyleForm::ApplyLayerClick()
{
    // FLayer can be used without a check because the button is hidden when the dialog has no
    // layer.
    if (AppHooks::AskYesNoCancel(QStringLiteral("Apply current style to all objects on \"") + FLayer->Description() +
                                 QStringLiteral("\"?")) != TAppAnswer::Yes)
        return;
    // Count reports the latest apply only; earlier ones are not added up.
    Count = 0;
    // The objects must be in memory before the list is collected from the layer.
    if (!(FLayer->Flags() & lfInMemory))
        FLayer->ForceLoad();
    QList<TMapObject *> objects;
    for (TMapObject *object : FLayer->Objects())
        objects << object;
    Count += ApplyTo(objects);
}

void TMapPickStyleForm::ApplySelectedClick()
{
    if (AppHooks::AskYesNoCancel(QStringLiteral("Apply current style to all selected objects?")) != TAppAnswer::Yes)
        return;
    Count = 0;
    Count += ApplyTo(FSelected);
}

void TMapPickStyleForm::OKClick()
{
    // Callers take a result above 0 as a change, so OK without an earlier apply has to report at
    // least 1. The count of an earlier apply is kept.
    if (Count == 0)
        Count = 1;
    accept();
}

// ---- The routines ----------------------------------------------------------------------------------------------

namespace MapPickStyle {

// Characters 33 to 90 without 'I', which makes 57 patterns. Their order is the row order of the
// pattern list, and SolidFillClick relies on row 0 being '!'.
QString FillPatterns()
{
    QString patterns;
    for (char16_t c = 33; c <= 90; ++c)
        if (c != u'I')
            patterns += QChar(c);
    return patterns;
}

// Presets the three hooks with the real dialogs; the lambda only supplies the options argument
// that the hook's signature lacks.
TStyleDialogs::TStyleDialogs()
    : PickFont([](TMapObjectStyle &Style, TMapCoordSystem System, TMapObject *Owner) {
          return MapPickFont::ShowPickFontDialog(Style, System, Owner, 0);
      }),
      PickSymbol(MapPickSymbol::ShowPickSymbolDlg), PointStyle(MapPickSymbol::ShowPointStyleDlg)
{
}

// One shared set, created on first use. It is returned by reference, so a replaced hook takes
// effect in later calls of EditObjectStyle.
TStyleDialogs &StyleDialogs()
{
    static TStyleDialogs dialogs;
    return dialogs;
}

// Style changes only on OK, but the count is returned either way: it is above 0 after Cancel if an
// apply button changed objects.
int ShowStyleDlg(TMapLayer *Layer, TMapObjectStyle &Style, int ObjectType, const QList<TMapObject *> &Selected)
{
    TMapPickStyleForm form(Layer, Style, ObjectType, Selected);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok)
        Style = form.Style;
    return form.Count;
}

// Returns 0 when nothing was changed. Types 17 and 18 are edited like type 1. The text test comes
// before the type tests, so an object with text gets the font dialog whatever its type; an empty
// hook counts as Cancel.
int EditObjectStyle(TMapObject *Object, TMapCoordSystem CoordSystem, const QList<TMapObject *> &Selected)
{
    int type = Object->ObjectType;
    if (type == 17 || type == 18)
        type = 1;
    const TEditCaps caps = Object->GetEditCaps();
    const TStyleDialogs &dialogs = StyleDialogs();
    if (caps & ecHasText) {
        TMapObjectStyle style = Object->Style();
        if (!dialogs.PickFont || !dialogs.PickFont(style, CoordSystem, Object))
            return 0;
        Object->SetStyle(style);
        Object->SetFlags(Object->Flags() | ofModified);
        return 1;
    }
    if (type == 5)
        return dialogs.PickSymbol ? dialogs.PickSymbol(Object, CoordSystem) : 0;
    if (type == 3) {
        // This dialog receives the object itself instead of a style copy, so only the modified
        // flag is left to set here.
        if (!dialogs.PointStyle || !dialogs.PointStyle(Object))
            return 0;
        Object->SetFlags(Object->Flags() | ofModified);
        return 1;
    }
    if (!(caps & (LineCaps | ecFillStyle | ecFillColor)))
        throw Exception(QStringLiteral("No style settings available for selected object type..."));
    TMapObjectStyle style = Object->Style();
    const int result = ShowStyleDlg(Object->Layer(), style, type, Selected);
    if (result > 0) {
        Object->SetStyle(style);
        Object->SetFlags(Object->Flags() | ofModified);
    }
    return result;
}

int EditStyle(TMapObjectStyle &Style, int ObjectType, TMapCoordSystem CoordSystem, const QList<TMapObject *> &Selected)
{
    // The dialogs expect an object, so a temporary one carries the style. It lives until the end
    // of this call, and its style is copied back only for a result above 0.
    TMapObject object(ObjectType);
    object.SetStyle(Style);
    const int result = EditObjectStyle(&object, CoordSystem, Selected);
    if (result > 0)
        Style = object.Style();
    return result;
}

} // namespace MapPickStyle
