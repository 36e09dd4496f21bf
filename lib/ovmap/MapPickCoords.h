#pragma once
// The coordinate-system picker ("Coordinate Selector"): the grid system and zone of data that does not say.

#include "lib/ovmapbase/MapCoords.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TMapPickCoordsForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickCoordsForm1(TMapCoordSystems Systems, QWidget *Parent = nullptr);
    ~TMapPickCoordsForm1() override;
    QComboBox *cbSystem;
    QLabel *laZone;
    QSpinBox *edZone;
    QPushButton *btnPickZone, *btnOK;
    void SystemChange();
    void PickZoneClick();
};

namespace MapPickCoords {

// An empty set offers the five grid systems; a Zone from 1 up on entry is offered first. True on OK with the system
// and the zone.
bool ShowPickZoneDlg(TMapCoordSystem &CoordSystem, double &Zone, TMapCoordSystems Systems);

} // namespace MapPickCoords
