#pragma once
// The style editor: the choice of editor by object kind, the "Style Selector" window for lines and fills with its
// live sample view and its apply buttons (the style samples that other windows draw are lib/ovmapbase/MapPickStyle.h).

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapPickStyle.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPainter;
class QPushButton;
class QToolButton;
class TMap;
class TMapLayer;
class TMapObject;
class TMapView;

class TMapPickStyleForm : public QDialog {
    Q_OBJECT
public:
    // Selected: shown as "Apply to Selected Objects" only with more than one object.
    TMapPickStyleForm(TMapLayer *Layer, const TMapObjectStyle &Style, int ObjectType,
                      const QList<TMapObject *> &Selected, QWidget *Parent = nullptr);
    ~TMapPickStyleForm() override;

    QComboBox *cbLinePattern, *cbLineWidth, *cbFillPattern;
    QPushButton *btnLineColour, *btnForeground, *btnBackground;
    QCheckBox *cbNotFilled, *cbTransparent;
    QLineEdit *edSize;
    QToolButton *btnSizeUp, *btnSizeDown;
    QPushButton *btnSolidFill, *btnApplyLayer, *btnApplySelected, *btnOK, *btnHelp;
    QGroupBox *gbFill;
    TMapView *SampleView;
    TMapObject *SamplePolygon = nullptr;
    TMapObject *SampleLine = nullptr;

    // The working copy, and how many objects the apply buttons restyled.
    TMapObjectStyle Style;
    int Count = 0;
    int HelpContext = 0;

    void AssignLineStyle(TMapObjectStyle &Target) const;
    void AssignPolyStyle(TMapObjectStyle &Target);
    void UpdateLineStyle();
    void UpdateFillStyle();
    void ColourClick(int Tag);
    void NotFilledClick();
    void SolidFillClick();
    void SizeStep(int Step);
    void ApplyLayerClick();
    void ApplySelectedClick();
    void OKClick();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    int ApplyTo(const QList<TMapObject *> &Objects);
    void ShowFillControls(bool Show);
    TMapLayer *FLayer;
    QList<TMapObject *> FSelected;
    TMapColor FLineColour, FForeground, FBackground;
    int FLineStyle, FLineWidth;
    std::unique_ptr<TMap> FSampleMap;
};

namespace MapPickStyle {

// A colour swatch button painted in its colour.
void PaintSwatch(QPushButton *Swatch, TMapColor Colour);
// The colour dialog on Colour; True with a colour chosen.
bool PickColour(TMapColor &Colour, QWidget *Parent);

// The 57 fill patterns: "!" to "Z" without "I".
QString FillPatterns();

// The editors of the kinds the style window does not edit: the font, symbol and point dialogs by default; tests
// put answers in their place.
struct TStyleDialogs {
    TStyleDialogs();
    std::function<bool(TMapObjectStyle &Style, TMapCoordSystem System, TMapObject *Owner)> PickFont;
    std::function<int(TMapObject *Symbol, TMapCoordSystem System)> PickSymbol;
    std::function<bool(TMapObject *Point)> PointStyle;
};
TStyleDialogs &StyleDialogs();

// 0: nothing changed; 1: the object; more: several objects (the caller repaints the whole map).
int EditObjectStyle(TMapObject *Object, TMapCoordSystem CoordSystem, const QList<TMapObject *> &Selected);
int EditStyle(TMapObjectStyle &Style, int ObjectType, TMapCoordSystem CoordSystem, const QList<TMapObject *> &Selected);
int ShowStyleDlg(TMapLayer *Layer, TMapObjectStyle &Style, int ObjectType, const QList<TMapObject *> &Selected);

} // namespace MapPickStyle
