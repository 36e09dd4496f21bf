#pragma once
// "Pick Coord System": one of the grid systems AMG84, MGA94, NZMG or the geographic WGS84 and GDA94.

#include "lib/ovmapbase/MapCoords.h"

#include <QDialog>

class QRadioButton;

class TMapPickCoordSystemForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickCoordSystemForm(TMapCoordSystem System, QWidget *Parent = nullptr);
    QRadioButton *rbAMG84, *rbMGA94, *rbNZMG, *rbWGS84, *rbGDA94;
    // The tag of the option last clicked (10 AMG84, 11 MGA94, 12 NZMG, 20 WGS84, 21 GDA94).
    int Tag = 20;
    TMapCoordSystem Chosen() const;
};

namespace MapPickCoordSystem {
// True on OK with the chosen system.
bool ShowCoordSystemSelectDlg(TMapCoordSystem &CoordSystem);
} // namespace MapPickCoordSystem
