/*
 * Asks for the coordinate system of some data and, where the system has one, its zone.
 * SystemChange shows or hides the zone controls to fit the selected entry, and the zone can be
 * typed or taken from a second dialog. The selected position is remembered in the settings between
 * uses.
 */
#include "lib/ovmap/MapPickCoords.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapCoords.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapSettings.h"
#include "lib/ovmap/MapPickZone.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString GridKey = QStringLiteral("MapGridCoordSys");
constexpr TMapCoordSystems Offered{mcAMG84, mcMGA94, mcNZMG, mcUTM, mcNZTM};

} // namespace

TMapPickCoordsForm1::TMapPickCoordsForm1(TMapCoordSystems Systems, QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QFormLayout;
    auto *note = new QLabel(
        QStringLiteral("Unable to detect the coordinate system of this data.  Please select  from the list"), this);
    note->setWordWrap(true);
    body->addRow(note);
    cbSystem = new QComboBox(this);
    MapCoords::FillObjWithCoordSystems(cbSystem, Systems.Empty() ? Offered : Systems);
    // The setting is a position in the list, not a system code, so its meaning depends on the
    // systems offered. A stored 4 selects the last of five entries; in a list of two it fits
    // nothing and no entry is selected.
    const int stored = MapSettings::ConfigInteger(GridKey, 1);
    cbSystem->setCurrentIndex(stored >= 0 && stored < cbSystem->count() ? stored : -1);
    body->addRow(QStringLiteral("Coordinate System:"), cbSystem);
    laZone = new QLabel(QStringLiteral("Zone:"), this);
    edZone = new QSpinBox(this);
    edZone->setRange(0, 99);
    edZone->setValue(50);
    btnPickZone = new QPushButton(QStringLiteral("Pick Zone..."), this);
    auto *zoneRow = new QHBoxLayout;
    zoneRow->addWidget(edZone);
    zoneRow->addWidget(btnPickZone);
    body->addRow(laZone, zoneRow);
    btnOK =
        MapDialogFrame::Build(this, QStringLiteral("Coordinate Selector"), QStringLiteral("Coordinate System"), body, 0)
            .OK;
    // Names a scripted run gives its steps to.
    setObjectName(QStringLiteral("MapPickCoordsForm1"));
    cbSystem->setObjectName(QStringLiteral("cbSystem"));
    edZone->setObjectName(QStringLiteral("edZone"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbSystem, &QComboBox::currentIndexChanged, this, [this] { SystemChange(); });
    connect(btnPickZone, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PickZoneClick(); }); });
    // The signal was connected after the stored index was set, so the first state of the zone
    // controls has to be worked out here.
    SystemChange();
}

// Runs after Cancel as well, so the last selection is remembered either way.
TMapPickCoordsForm1::~TMapPickCoordsForm1()
{
    MapSettings::StoreConfigInteger(GridKey, cbSystem->currentIndex());
}

void TMapPickCoordsForm1::SystemChange()
{
    // A stored index that fits no entry leaves the list empty: the zone controls just stay hidden.
    const QVariant code = cbSystem->currentData();
    const bool zoned = code.isValid() && MapCoords::CoordSystemHasZone(TMapCoordSystem(code.toInt()));
    for (QWidget *w : std::initializer_list<QWidget *>{laZone, edZone, btnPickZone})
        w->setVisible(zoned);
}

void TMapPickCoordsForm1::PickZoneClick()
{
    // A result of 0 or less leaves the zone as it is.
    const int zone = MapPickZone::ShowPickZoneDlg();
    if (zone > 0)
        edZone->setValue(zone);
}

namespace MapPickCoords {

bool ShowPickZoneDlg(TMapCoordSystem &CoordSystem, double &Zone, TMapCoordSystems Systems)
{
    // The spin box starts at 50. A Zone of 55.7 replaces it with 55, as int() drops the fraction,
    // while 0 or 120 lies outside the range and leaves 50.
    TMapPickCoordsForm1 form(Systems);
    // A zone the caller knows (the map's own) is offered first.
    if (Zone >= 1 && Zone <= form.edZone->maximum())
        form.edZone->setValue(int(Zone));
    if (form.exec() != QDialog::Accepted)
        return false;
    CoordSystem = MapCoords::TextAsCoordSystem(form.cbSystem->currentText());
    // Also written for a system without zones, then from the hidden spin box. On Cancel neither
    // reference is touched.
    Zone = form.edZone->value();
    return true;
}

} // namespace MapPickCoords
