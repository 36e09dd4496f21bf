#pragma once
// The text dialog: the text of a text object's first point (at most 50 characters) and its font.

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TMapObject;
class TMapPointText;

// The font picker "Pick Font..." opens on the dialog's copy of the style (rotated fonts allowed); true on OK.
using TPickFontDialog = std::function<bool(TMapObjectStyle &Style, TMapCoordSystem System, TMapObject *Object)>;

class TMapGetTextForm : public QDialog {
    Q_OBJECT
public:
    TMapGetTextForm(TMapObject *TextObject, TMapCoordSystem CoordSystem, const QString &Title,
                    QWidget *Parent = nullptr);
    QLineEdit *NewInput;
    QLabel *laFont;
    QPushButton *btnFont;
    QPushButton *btnOK;
    TMapObjectStyle Style;

    void PickFontClick();
    // An empty text raises and the focus goes back to the box.
    void OKClick();

private:
    TMapObject *FObject;
    TMapCoordSystem FCoordSystem;
};

namespace MapGetText {

// The text point an object's text lives in (its first point); nullptr when there is none.
TMapPointText *FirstText(TMapObject *Object);

// The font picker by default; tests put answers in its place (empty: the picker again).
void SetPickFontDialog(const TPickFontDialog &Dialog);
// On OK the object's first text point and its style are updated. An object without points raises.
bool ShowMapTextDlg(TMapObject *TextObject, TMapCoordSystem CoordSystem, const QString &Title);

} // namespace MapGetText
