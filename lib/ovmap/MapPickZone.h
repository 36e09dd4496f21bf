#pragma once
// The zone picker ("Zone Selection"): a map of the user's region on which a click picks the grid zone.

#include <QDialog>

class QSpinBox;
class QPushButton;

enum TZoneMap { zmAustralia, zmCanada, zmUSA };

class TPickZoneForm : public QDialog {
    Q_OBJECT
public:
    explicit TPickZoneForm(QWidget *Parent = nullptr);
    QWidget *Picture;
    QSpinBox *edZone;
    QPushButton *btnOK;
    TZoneMap ZoneMap = zmAustralia;
    // A click on the picture at (X, Y), in picture coordinates.
    void PictureClick(int X, int Y);
};

namespace MapPickZone {

// The zone a click at (X, Y) on the Canadian picture stands for.
int CanadaZone(double X, double Y);
// The chosen zone, or -1 after Cancel.
int ShowPickZoneDlg();

} // namespace MapPickZone
