#pragma once
// The Coordinates dialog: one location typed as a grid position or as longitude and latitude in one of three
// notations on a chosen datum, returned in the caller's coordinate system; optionally a pixel position first.

#include "lib/ovmapbase/MapCoords.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TMapGetCoordsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapGetCoordsForm(QWidget *Parent = nullptr);
    ~TMapGetCoordsForm() override;

    QWidget *PixelPage;
    QSpinBox *edX, *edY;
    QTabWidget *Pages;
    QLineEdit *Easting, *Northing, *edZone, *Longitude, *Latitude;
    QLabel *laZone;
    QToolButton *btnZone, *btnWest, *btnEast, *btnNorth, *btnSouth;
    QComboBox *GridSystem, *cbCoordFormat, *cbSystem;
    QPushButton *btnOK, *btnCancel, *btnHelp;

    TMapCoordSystem CoordSystem = mcWGS84;
    double X = 0, Y = 0, Z = 0;
    double Lat = 0, Lng = 0;
    bool Decoded = false;

    // Decodes the boxes in the notation last shown, then shows them in the chosen one.
    void FormatChange();
    void GridSystemChange();
    void ZoneClick();
    void OKClick();
    // Prefills the grid page from a location in the target system.
    void Prefill(double AX, double AY, double AZ);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    int FShownFormat = 0;
};

namespace MapGetCoords {

// The zone picker behind "...": the Zone Selection window. True with a zone.
using TZonePicker = std::function<bool(TMapCoordSystem System, int &Zone)>;

// On entry X, Y, Z prefill the grid page (in CoordSystem); on OK they hold the location entered.
bool ShowMapGetCoordsDlg(TMapCoordSystem CoordSystem, double &X, double &Y, double &Z);
bool ShowMapGetPixelCoordsDlg(TMapCoordSystem CoordSystem, int &PixelX, int &PixelY, int MaxX, int MaxY, double &X,
                              double &Y, double &Z);

} // namespace MapGetCoords
