#pragma once
// The note editor: the text of a note object's first point and the note's font.

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TMapObject;

class TMapGetNoteForm : public QDialog {
    Q_OBJECT
public:
    TMapGetNoteForm(TMapObject *Note, TMapCoordSystem CoordSystem, QWidget *Parent = nullptr);
    QPlainTextEdit *meText;
    QLabel *laFont;
    QPushButton *btnFont, *btnOK;
    TMapObjectStyle Style;
    void PickFontClick();
    // An empty memo raises and takes the focus.
    void OKClick();

private:
    TMapObject *FNote;
    TMapCoordSystem FCoordSystem;
};

namespace MapGetNote {

// On OK the note's first text point and its style are replaced. A note without points raises.
bool ShowMapNoteDlg(TMapObject *Note, TMapCoordSystem CoordSystem);

} // namespace MapGetNote
