#pragma once
// The symbol picker ("Choose Symbol": a symbol object's character, size, colour and linked label) and the
// point-style dialog ("Point Style": a point object's line and fill colour).

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TMapObject;

class TMapPickSymbolForm : public QDialog {
    Q_OBJECT
public:
    TMapPickSymbolForm(TMapObject *Symbol, TMapCoordSystem CoordSystem, QWidget *Parent = nullptr);

    QTableWidget *grSymbols;
    QSpinBox *seHeight;
    QComboBox *cbUnits;
    QLabel *laText;
    QLineEdit *edText;
    QPushButton *btnColour, *btnFont, *btnOK;
    QCheckBox *cbSizeToLayer, *cbAllToLayer;

    TMapObjectStyle TextStyle;
    TMapObject *Label = nullptr;
    int Colour = 0;

    void SelectSymbol(QChar Character);
    QChar SelectedSymbol() const;
    void ColourClick();
    void FontClick();
    // Writes the choices into the symbol, the layer's symbols and the label; the count of restyled objects.
    int Apply();

private:
    TMapObject *FSymbol;
    TMapCoordSystem FCoordSystem;
};

class TMapPickPointStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickPointStyleForm(TMapObject *Point, QWidget *Parent = nullptr);

    QPushButton *btnLineColour, *btnFillColour, *btnApplyLayer, *btnOK;
    QCheckBox *cbTransparent;
    QWidget *pnSample;
    TMapObjectStyle Style;

    void ColourClick(int Tag);
    void TransparentClick();
    void ApplyLayerClick();

private:
    TMapObject *FPoint;
};

namespace MapPickSymbol {

// The number of objects restyled (0 on Cancel).
int ShowPickSymbolDlg(TMapObject *Symbol, TMapCoordSystem CoordSystem);
// True when the point's style was replaced.
bool ShowPointStyleDlg(TMapObject *Point);

} // namespace MapPickSymbol
