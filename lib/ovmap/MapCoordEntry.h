#pragma once
// The Coordinates Entry dialog: a view width and a centre point (latitude or northing, longitude or easting)
// typed by the user, turned into a map rectangle centred on the point.

#include "lib/ovmapbase/MapStore.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TMapCoordEntryForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapCoordEntryForm(QWidget *Parent = nullptr);

    QLineEdit *ViewWidth, *North, *East;
    QPushButton *btnOK, *btnCancel;
    TMapRect Rect;

    // Reads width, northing and easting in that order (each edit focused before its text is read, so a bad
    // number leaves the focus there) and closes with the centred rectangle; raises when it is empty.
    void OKClick();

protected:
    // Enter moves the focus on instead of closing the dialog.
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

namespace MapCoordEntry {

// On OK Rect becomes the rectangle entered and True comes back; on Cancel Rect is unchanged.
bool MapCoordEntryDialog(TMapRect &Rect);

} // namespace MapCoordEntry
