#pragma once
// The font picker: the font fields of any text style (labels, notes, symbol labels, print-layout texts), with the
// way to give the same font to every label and note of the owner's layer.

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TMapObject;

enum TMapFontOption { foRotated = 1, foPointsOnly = 2 };
using TMapFontOptions = int;

class TMapPickFontForm : public QDialog {
    Q_OBJECT
public:
    TMapPickFontForm(const TMapObjectStyle &Style, TMapCoordSystem CoordSystem, TMapObject *Owner,
                     QWidget *Parent = nullptr);

    QComboBox *cbFont, *cbUnits;
    QSpinBox *seHeight, *seRotation;
    QCheckBox *cbBold, *cbItalic, *cbUnderline, *cbSameSize;
    QPushButton *btnColour, *btnApplyLayer, *btnOK;
    QWidget *pbCompass;

    TMapObjectStyle Style;
    int Changed = 0;

    // The controls into the working copy.
    void GetFontStyle();
    // A click on the compass picture at (X, Y).
    void CompassClick(int X, int Y);
    void ColourClick();
    void ApplyLayerClick();

private:
    TMapObject *FOwner;
};

namespace MapPickFont {

// True on OK with Style's font fields edited; Cancel gives True only when the layer's texts were changed.
bool ShowPickFontDialog(TMapObjectStyle &Style, TMapCoordSystem CoordSystem, TMapObject *Owner,
                        TMapFontOptions Options);

} // namespace MapPickFont
