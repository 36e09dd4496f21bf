/*
 * Puts up the modal dialogs for a map view's display options, for relocating map data and for
 * general options. The view dialog copies the view's state into its controls when built, and
 * ApplyToView writes the controls back when OK is pressed. Picking a region takes effect at once
 * instead, going to the configuration store and the default hemisphere. A hidden button, shown by
 * a Shift+Ctrl click, leads through a confirmation dialog to ObjectsToRelocate and then
 * RelocateMap, which rewrites object coordinates in place. Some settings live in the shared
 * TMapManager instance and so are not tied to one view.
 */
#include "lib/ovmap/MapViewOptions.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/Geomath.h"
#include "lib/ovmap/MapCoords.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmap/MapView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString RegionKey = QStringLiteral("DefRegion");
const QString HemisphereKey = QStringLiteral("Hemisphere");
// The constructor falls back to Auto when the view displays a grid system that is not in this
// list.
constexpr TMapCoordSystems OfferedGrids{mcAMG84, mcMGA94, mcNZMG, mcUTM, mcNZTM};

// The per-client store keeps the region; one that cannot answer gives the first region.
QString StoredRegion()
{
    // The section number 3 and the key must match those RegionChange writes with, or the saved
    // choice is not found again.
    try {
        return ConfigFiler::GetConfigString(3, RegionKey, MapViewOptions::Regions().first());
    } catch (const std::exception &) {
        return MapViewOptions::Regions().first();
    }
}

// Moves the items into a titled box, stacked in the order given. Radio buttons exclude each other
// among siblings of one parent, so giving each set its own box lets Grid Lines, Snap and the
// others hold separate choices.
QGroupBox *Box(const QString &Title, QWidget *Parent, std::initializer_list<QWidget *> Items)
{
    auto *box = new QGroupBox(Title, Parent);
    auto *layout = new QVBoxLayout(box);
    for (QWidget *w : Items) {
        w->setParent(box);
        layout->addWidget(w);
    }
    return box;
}

// Y grows northwards, and a position exactly on an edge counts as outside. With West 150 and East
// 152, X = 150 fails and X = 150.1 passes.
bool StrictlyInside(const TMapRect &Window, double X, double Y)
{
    return X > Window.West && X < Window.East && Y < Window.North && Y > Window.South;
}

} // namespace

// Fills the controls from View first and connects the signals afterwards, so the initial
// setChecked and setCurrentIndex calls trigger none of the handlers. View is used without a null
// check, here and later through FView.
TMapViewOptionsForm::TMapViewOptionsForm(TMapView *View, QWidget *Parent) : QDialog(Parent), FView(View)
{
    auto *body = new QGridLayout;
    cbShowGrid = new QCheckBox(QStringLiteral("Show Grid"), this);
    cbShowGrid->setChecked(View->ShowGrid);
    rbAuto = new QRadioButton(QStringLiteral("Auto"));
    rbLatLng = new QRadioButton(QStringLiteral("Latitude && Longitude (WGS84)"));
    rbEastNorth = new QRadioButton(QStringLiteral("Eastings && Northings"));
    cbGridSystem = new QComboBox;
    MapCoords::FillObjWithCoordSystems(cbGridSystem, OfferedGrids);
    cbDegreeFormat = new QComboBox;
    cbDegreeFormat->addItems({"Degrees Minutes and Seconds", "Degrees and Decimal Minutes", "Decimal Degrees"});
    gbGridCoords =
        Box(QStringLiteral("Grid Coordinates"), this, {rbAuto, rbLatLng, cbDegreeFormat, rbEastNorth, cbGridSystem});
    // Both filters feed eventFilter, which looks for the modifier-key clicks on the box and on
    // Auto.
    gbGridCoords->installEventFilter(this);
    rbAuto->installEventFilter(this);
    // Auto and index 1 are the starting state. The tests below replace it only for an ellipsoid
    // system or for a grid system that the combo box holds.
    rbAuto->setChecked(true);
    cbGridSystem->setCurrentIndex(1);
    const TMapCoordSystem display = View->CoordDisplaySystem;
    if (EllipsoidSystems.Contains(display)) {
        rbLatLng->setChecked(true);
    } else if (GridSystems.Contains(display) && cbGridSystem->findData(int(display)) >= 0) {
        rbEastNorth->setChecked(true);
        cbGridSystem->setCurrentIndex(cbGridSystem->findData(int(display)));
    }
    // The indexes follow the order of the items added above and of the formats array in
    // ApplyToView, so all three must change together. A format other than the first two shows as
    // Decimal Degrees.
    cbDegreeFormat->setCurrentIndex(View->CoordDisplay == cdDegreesMinutesSeconds   ? 0
                                    : View->CoordDisplay == cdDegreesDecimalMinutes ? 1
                                                                                    : 2);
    cbCircleCentres = new QCheckBox(QStringLiteral("Draw a point at Circle Centres"), this);
    cbCircleCentres->setChecked(TMapManager::Instance()->DrawCircleCentres);
    rbLinesNone = new QRadioButton(QStringLiteral("None"));
    rbLinesFull = new QRadioButton(QStringLiteral("Full Lines"));
    rbLinesCrosses = new QRadioButton(QStringLiteral("Crosses"));
    (View->GridType == gtNone        ? rbLinesNone
     : View->GridType == gtFullLines ? rbLinesFull
                                     : rbLinesCrosses)
        ->setChecked(true);
    auto *lines = Box(QStringLiteral("Grid Lines"), this, {rbLinesNone, rbLinesFull, rbLinesCrosses});
    rbSnapOff = new QRadioButton(QStringLiteral("Off"));
    rbSnapFine = new QRadioButton(QStringLiteral("Fine"));
    rbSnapMedium = new QRadioButton(QStringLiteral("Medium"));
    rbSnapCoarse = new QRadioButton(QStringLiteral("Coarse"));
    cbShowPoints = new QCheckBox(QStringLiteral("Show Points"));
    cbShowPoints->setChecked(View->SnapShowPoints());
    if (View->SnapStyle == ssNone)
        rbSnapOff->setChecked(true);
    else
        (View->SnapMode() == smFine     ? rbSnapFine
         : View->SnapMode() == smMedium ? rbSnapMedium
                                        : rbSnapCoarse)
            ->setChecked(true);
    auto *snap = Box(QStringLiteral("Snap"), this, {rbSnapOff, rbSnapFine, rbSnapMedium, rbSnapCoarse, cbShowPoints});
    // Set by hand because the toggled handler that keeps this in step is connected further down.
    cbShowPoints->setEnabled(!rbSnapOff->isChecked());
    rbGrey = new QRadioButton(QStringLiteral("Grey"));
    rbWhite = new QRadioButton(QStringLiteral("White"));
    btnChooseColour = new QPushButton(QStringLiteral("&Choose Colour"));
    // Colour holds the actual choice and the buttons only reflect it. A background that is neither
    // grey nor white leaves both buttons unchecked, and ApplyToView reads Colour alone.
    Colour = View->Background.BrushColour;
    rbGrey->setChecked(Colour == QColor(0xC0, 0xC0, 0xC0));
    rbWhite->setChecked(Colour == QColor(Qt::white));
    auto *background = Box(QStringLiteral("Background Colour"), this, {rbGrey, rbWhite, btnChooseColour});
    cbFlickerFree = new QCheckBox(QStringLiteral("Flicker free drawing (turn off for faster redraw)"), this);
    cbFlickerFree->setChecked(View->DoubleBuffer());
    cbRegion = new QComboBox(this);
    cbRegion->addItems(MapViewOptions::Regions());
    // findText gives -1 for a stored name no longer in the list, and max turns that into 0, the
    // first region.
    cbRegion->setCurrentIndex(std::max(0, int(cbRegion->findText(StoredRegion()))));
    btnFixCoords = new QPushButton(QStringLiteral("Fix Co-ords"), this);
    btnFixCoords->hide();

    body->addWidget(cbShowGrid, 0, 0);
    body->addWidget(gbGridCoords, 1, 0, 2, 1);
    body->addWidget(lines, 1, 1);
    body->addWidget(snap, 2, 1);
    body->addWidget(background, 1, 2);
    body->addWidget(cbCircleCentres, 3, 0);
    body->addWidget(cbFlickerFree, 3, 1, 1, 2);
    auto *region = new QFormLayout;
    region->addRow(QStringLiteral("Region:"), cbRegion);
    body->addLayout(region, 4, 0, 1, 2);
    body->addWidget(btnFixCoords, 4, 2);
    btnOK =
        MapDialogFrame::Build(this, QStringLiteral("Show Options"), QStringLiteral("Show Options..."), body, 34400).OK;

    connect(cbShowGrid, &QCheckBox::toggled, this, [this] { ShowGridClick(); });
    // activated fires only when the user picks an entry, so choosing a degree format also selects
    // latitude and longitude, while setting the index from code does not.
    connect(cbDegreeFormat, &QComboBox::activated, this, [this] { rbLatLng->setChecked(true); });
    connect(rbSnapOff, &QRadioButton::toggled, this, [this](bool Off) { cbShowPoints->setEnabled(!Off); });
    // clicked, unlike toggled, also fires on a button that is already checked. Pressing Grey again
    // after choosing another colour therefore brings grey back.
    connect(rbGrey, &QRadioButton::clicked, this, [this] { Colour = QColor(0xC0, 0xC0, 0xC0); });
    connect(rbWhite, &QRadioButton::clicked, this, [this] { Colour = Qt::white; });
    connect(btnChooseColour, &QPushButton::clicked, this, [this] {
        QColorDialog dialog(Colour, this);
        if (dialog.exec() == QDialog::Accepted)
            Colour = dialog.selectedColor();
    });
    connect(cbRegion, &QComboBox::activated, this, [this] { AppHooks::Guarded([this] { RegionChange(); }); });
    connect(btnFixCoords, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { FixCoordsClick(); }); });
    // accept comes after ApplyToView, so an exception while applying skips it and the dialog is
    // not closed as accepted.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            ApplyToView();
            accept();
        });
    });
    // Brings the enabled state in line with the check box, which was set before its handler was
    // connected.
    ShowGridClick();
}

// Disabling a control keeps its checked state, so ApplyToView still stores the grid choices while
// Show Grid is off, and they are there when the grid is turned on again.
void TMapViewOptionsForm::ShowGridClick()
{
    for (QWidget *w : std::initializer_list<QWidget *>{rbAuto, rbLatLng, rbEastNorth, cbGridSystem, rbLinesNone,
                                                       rbLinesFull, rbLinesCrosses})
        w->setEnabled(cbShowGrid->isChecked());
}

// Runs as soon as the user picks a region, without waiting for OK. "Chile" stores "Southern" and
// passes false to SetDefaultHemisphere; "Canada" stores "Northern" and passes true. If a write to
// the store throws, the default hemisphere keeps its old value.
void TMapViewOptionsForm::RegionChange()
{
    // The program keeps the region per client and leaves the metric flag to the host.
    const QString region = cbRegion->currentText();
    const bool southern = MapViewOptions::IsSouthernRegion(region);
    ConfigFiler::SetConfigString(3, RegionKey, region);
    ConfigFiler::SetConfigString(3, HemisphereKey, southern ? QStringLiteral("Southern") : QStringLiteral("Northern"));
    CoordConverter::SetDefaultHemisphere(!southern);
}

// Writes the dialog's state to the view and to TMapManager. The redraw is requested last, once all
// the settings are in place.
void TMapViewOptionsForm::ApplyToView()
{
    FView->Background.Mode = bmBrush;
    FView->Background.BrushColour = Colour;
    // Starts from snapping on; the Off branch then replaces the style and leaves the snap mode as
    // it was.
    FView->SnapStyle = ssSnapToVisiblePoints;
    if (rbSnapOff->isChecked())
        FView->SnapStyle = ssNone;
    else
        FView->SetSnapMode(rbSnapFine->isChecked() ? smFine : rbSnapMedium->isChecked() ? smMedium : smCourse);
    FView->SetSnapShowPoints(cbShowPoints->isChecked());
    FView->ShowGrid = cbShowGrid->isChecked();
    TMapManager::Instance()->DrawCircleCentres = cbCircleCentres->isChecked();
    if (rbAuto->isChecked()) {
        // mcNone stands for Auto: the constructor checks neither other button for it unless one of
        // the system sets contains it.
        FView->CoordDisplaySystem = mcNone;
    } else if (rbLatLng->isChecked()) {
        // A view already working in an ellipsoid system keeps that system for display; WGS84 is
        // used only when the view's own system is not one.
        FView->CoordDisplaySystem = EllipsoidSystems.Contains(FView->CoordSystem()) ? FView->CoordSystem() : mcWGS84;
        static const TMapCoordDisplay formats[] = {cdDegreesMinutesSeconds, cdDegreesDecimalMinutes, cdDecimalDegrees};
        // CoordDisplay changes only in this branch, so a format shown in the combo box is not
        // stored under Auto or Eastings and Northings. An empty selection (-1) becomes entry 0.
        FView->CoordDisplay = formats[std::max(0, cbDegreeFormat->currentIndex())];
    } else {
        // The item data carries the enum value as an int, the same value the constructor looks up
        // with findData.
        FView->CoordDisplaySystem = TMapCoordSystem(cbGridSystem->currentData().toInt());
    }
    FView->GridType = rbLinesNone->isChecked() ? gtNone : rbLinesFull->isChecked() ? gtFullLines : gtCrosses;
    FView->SetDoubleBuffer(cbFlickerFree->isChecked());
    FView->InvalidateMap();
}

// Watches for the two modifier clicks but does not consume them: each event goes on to the base
// class, so the controls still react normally.
bool TMapViewOptionsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == gbGridCoords && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        const TMapKeyState keys = FView->KeyState();
        if (keys.Shift && keys.Ctrl)
            btnFixCoords->show();
    }
    // Shift with a double click on Auto asks about bounding rectangles. Only Yes turns them on;
    // any other answer turns them off.
    if (Watched == rbAuto && Event->type() == QEvent::MouseButtonDblClick && FView->KeyState().Shift)
        AppHooks::Guarded([] {
            TMapManager::Instance()->DrawBoundingRects =
                AppHooks::AskYesNoCancel(QStringLiteral("Draw bounding rectangles around objects?")) == TAppAnswer::Yes;
        });
    return QDialog::eventFilter(Watched, Event);
}

// Collects the objects RelocateMap will change, from layers that are both shown and editable. The
// current map window sets the limit, so zooming in narrows the selection.
QList<TMapObject *> TMapViewOptionsForm::ObjectsToRelocate() const
{
    const TMapRect window = FView->MapWindow();
    QList<TMapObject *> objects;
    for (int i = 0; i < FView->VisibleLayerCount(); ++i) {
        const TVisibleLayer *entry = FView->GetVisibleLayer(i);
        if (!entry->Shown || !(entry->Layer->Flags() & lfEditable))
            continue;
        for (TMapObject *object : entry->Layer->Objects()) {
            // Type 3 is judged by its first point instead of its bounds, and an object of that
            // type without points is left out.
            if (object->ObjectType == 3) {
                if (object->PointCount() > 0 &&
                    StrictlyInside(window, object->Point(0)->GetX(), object->Point(0)->GetY()))
                    objects << object;
                continue;
            }
            // The north-west and south-east corners both have to be inside, which puts the whole
            // rectangle inside. An object whose bounds cross or touch the window edge is not
            // collected.
            const TMapRect &b = object->BoundRect();
            if (StrictlyInside(window, b.West, b.North) && StrictlyInside(window, b.East, b.South))
                objects << object;
        }
    }
    return objects;
}

void TMapViewOptionsForm::FixCoordsClick()
{
    if (!MapViewOptions::ShowMapMoveLayersDlg())
        return;
    TMapWaitCursor wait;
    // The list is complete before any point moves, so the bounds updated during relocation cannot
    // affect which objects are chosen.
    RelocateMap(ObjectsToRelocate());
}

// Corrects points whose AMG84 grid figures were taken for MGA94. Each point goes from WGS84 to
// MGA94 easting, northing and zone; the same figures are then read as AMG84, giving AGD84
// longitude and latitude, which are shifted to WGS84. A point reading 334000 E, 6251000 N, zone 56
// keeps those figures through the middle step and only their datum changes. The shift applies on
// every call, so relocating the same objects twice moves them twice.
void TMapViewOptionsForm::RelocateMap(const QList<TMapObject *> &Objects)
{
    TMapWaitCursor wait;
    for (TMapObject *object : Objects) {
        for (int i = 0; i < object->PointCount(); ++i) {
            TMapPoint *p = object->Point(i);
            double e = 0, n = 0, zone = 0, lng = 0, lat = 0, zone2 = 0;
            // The second conversion takes the easting, northing and zone of the first, so && stops
            // it from running on values that were never filled in.
            const bool ok = MapCoords::ConvertCoords(mcWGS84, p->GetX(), p->GetY(), 0, mcMGA94, e, n, zone) &&
                            MapCoords::ConvertCoords(mcAMG84, e, n, zone, mcAGD84, lng, lat, zone2);
            if (!ok) {
                MapGlobal::DebugOutput(QStringLiteral("RelocateMap: point %1 of object %2 not moved (%3, %4)")
                                           .arg(i)
                                           .arg(object->GetID())
                                           .arg(p->GetX())
                                           .arg(p->GetY()));
                // Only this point stays where it was; the object's other points are still
                // converted.
                continue;
            }
            // A height of 0 is passed to the datum shift as 1 and the result dropped, so the point
            // stays at 0. A height of 35 goes in as 35 and the value left in height is stored.
            const double z = p->GetZ();
            double height = z == 0 ? 1 : z;
            Geomath::agd84_wgs84(lng, lat, height);
            p->SetX(lng);
            p->SetY(lat);
            if (z != 0)
                p->SetZ(height);
        }
        // Done after the last point, since ObjectsToRelocate and its window test depend on bounds
        // that match the points.
        object->UpdateBounds();
    }
    FView->InvalidateMap();
}

// ---- Relocate Map ----------------------------------------------------------------------------------------------

TMapExportLayersForm1::TMapExportLayersForm1(QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    for (const char *note : {"Please Note: If you set up your map(s) using AMG84 Northings and Eastings then you may "
                             "need this facility.",
                             "This relocate function will move your map data to the new format based on WGS84. You "
                             "can restrict this function by zooming into a section of your map.",
                             "Please Note: Objects to be moved must be unlocked and visible.",
                             "Please Note: Partially visible objets will be moved."}) {
        auto *label = new QLabel(QLatin1String(note), this);
        label->setWordWrap(true);
        body->addWidget(label);
    }
    rbRestrict = new QRadioButton(QStringLiteral("&Restrict to currently visible objects"), this);
    rbRestrict->setChecked(true);
    lbPartial = new QListWidget(this);
    lbPartial->addItems({"Include partially displayed objects", "Exclude partially displayed objects"});
    lbPartial->setCurrentRow(0);
    // The list starts enabled and the button starts checked, so the two agree before the first
    // toggle.
    connect(rbRestrict, &QRadioButton::toggled, lbPartial, &QWidget::setEnabled);
    body->addWidget(rbRestrict);
    body->addWidget(lbPartial);
    const auto buttons =
        MapDialogFrame::Build(this, QStringLiteral("Relocate Map"), QStringLiteral("Relocate Map Data"), body, 0);
    btnOK = buttons.OK;
    btnOK->setText(QStringLiteral("Relocate... "));
    buttons.Help->hide();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- General options -------------------------------------------------------------------------------------------

TMapOptionsForm::TMapOptionsForm(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Options"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget(this);
    auto *general = new QWidget(pages);
    auto *form = new QFormLayout(general);
    edMemoryLoad = new QLineEdit(QString::number(TMapManager::Instance()->MemoryLoad), general);
    form->addRow(QStringLiteral("Max image memory load %:"), edMemoryLoad);
    // These have no effect in the program: shown as they are, not to be changed.
    for (const char *text : {"Animated map zooming", "Grid on top of drawn objects", "Flicker Free Display"}) {
        auto *box = new QCheckBox(QLatin1String(text), general);
        // Of the three, only the flicker free box appears ticked.
        box->setChecked(QLatin1String(text) == QLatin1String("Flicker Free Display"));
        box->setEnabled(false);
        form->addRow(box);
    }
    pages->addTab(general, QStringLiteral("&General"));
    auto *correct = new QWidget(pages);
    auto *correctLayout = new QVBoxLayout(correct);
    correctLayout->addWidget(new QPushButton(QStringLiteral("Move My Maps..."), correct));
    // Disabling the page also disables the button on it, which has no handler.
    correct->setEnabled(false);
    pages->addTab(correct, QStringLiteral("Correct Co-ordinates"));
    layout->addWidget(pages);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseClick(); });
}

// Text that is not a whole number, including an empty field, stores 5: " 40 " gives 40, while
// "12.5" and "abc" give 5. Only the Close button comes here; dismissing the window another way
// rejects the dialog and leaves MemoryLoad alone.
void TMapOptionsForm::CloseClick()
{
    bool ok = false;
    const int load = edMemoryLoad->text().trimmed().toInt(&ok);
    TMapManager::Instance()->MemoryLoad = ok ? load : 5;
    accept();
}

namespace MapViewOptions {

// The first entry is the default when nothing usable is stored. These texts are also what gets
// saved and compared, so renaming one means changing IsSouthernRegion too, and an older saved name
// then falls back to the first entry.
QStringList Regions()
{
    return {"Australia and New Zealand", "Argentina", "Canada", "Chile", "South Africa", "USA"};
}

// The match is exact and case-sensitive, and a name not listed here counts as northern.
bool IsSouthernRegion(const QString &Region)
{
    return QStringList{"Australia and New Zealand", "Chile", "South Africa", "Argentina"}.contains(Region);
}

// Blocks until the dialog closes. True means OK was pressed and the view has already been updated;
// a region picked before cancelling stays stored. View must not be null.
bool ShowMapViewOptionsDlg(TMapView *View)
{
    TMapViewOptionsForm form(View, View->window());
    return form.exec() == QDialog::Accepted;
}

bool ShowMapMoveLayersDlg()
{
    TMapExportLayersForm1 form;
    return form.exec() == QDialog::Accepted;
}

// Unlike ShowMapViewOptionsDlg, this accepts a null View and then opens without a parent window.
void ShowOptionForm(TMapView *View)
{
    TMapOptionsForm form(View ? View->window() : nullptr);
    form.exec();
}

} // namespace MapViewOptions
