#pragma once
// "Transparency": the colour drawn transparent and whether it is, for a picture.

#include "lib/ovutil/ovColors.h"

#include <QDialog>

#include <functional>

class QFrame;
class QPushButton;

class TMapPickTransForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickTransForm(TColor Colour, QWidget *Parent = nullptr);
    QFrame *paColor;
    QPushButton *btnTransparent, *btnOpaque, *btnCancel, *btnHelp;
    TColor Colour() const { return FColour; }
    void SetColour(TColor Colour);
    // The answer buttons' results.
    enum { Transparent = 10, Opaque = 11 };

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TColor FColour;
};

namespace MapPickTrans {
// The colour dialog a click on the swatch opens (the map dialogs' one, MapPickSymbol2::ChooseColour); tests install
// their own. True with a colour chosen.
void SetColourPicker(std::function<bool(TColor &Colour)> Picker);
// False on Cancel; otherwise true with the swatch's colour, Transparent true for "Transparent".
bool ShowTransparencyDlg(TColor &Colour, bool &Transparent);
} // namespace MapPickTrans
