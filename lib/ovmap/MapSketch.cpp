/*
 * Builds a modal drawing window around a map view of its own and turns toolbar tags into zoom,
 * edit, delete and option actions on that view. ShowMapSketchDlg creates the form on the stack,
 * gives it the caller's view ID, area, layer and events, publishes its view through
 * CurrentSketchView and then runs it. The area is applied again in showEvent, when the view has
 * its final size. Deleting works only on objects listed in the view's SketchObjects, and
 * CancelClick clears that list's objects before rejecting. The destructor withdraws the published
 * view.
 */
#include "lib/ovmap/MapSketch.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDrawBar.h"
#include "lib/ovmap/MapMeasure.h"
#include "lib/ovmap/MapUtil.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmap/MapViewOptions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returned by reference so that one function serves for reading and assigning. ShowMapSketchDlg
// sets it just before the modal loop and the form's destructor sets it back to nullptr.
TMapView *&CurrentSketchView()
{
    static TMapView *view = nullptr;
    return view;
}

using MapDrawBar::TToolEntry;

// The tag decides the route in ToolClick: 1 to 4, 104 and 300 are handled there, while 5, 99 to
// 103 and 105 fall through to MapDrawBar::ApplyTool. A new entry therefore needs either a case
// there or support in ApplyTool.
const QList<TToolEntry> Tools{{1, "Zoom In", "Zoom +"},
                              {2, "Zoom Out", "Zoom -"},
                              {3, "Reset View", "Reset"},
                              {4, "Zoom to Selected", "Zoom Sel"},
                              {5, "Drag View", "Pan"},
                              {99, "Selector", "Sel"},
                              {100, "Insert Points", "+Pt"},
                              {101, "Delete Points", "-Pt"},
                              {102, "Move Points", "MvPt"},
                              {103, "Create new object", "New"},
                              {104, "Delete Object", "Del"},
                              {105, "Measure", "Meas"},
                              {300, "Grid/Snap settings etc...", "Options"}};

// Each tag is 2000 plus the type code handed to SetObjectType, so 2004 selects type 4 and 2011
// type 11.
const QList<TToolEntry> Objects{
    {2001, "Polygon", "Poly"}, {2004, "Circle/Ellipse", "Circ"}, {2011, "Rectangle", "Rect"}};

} // namespace

TMapSketchForm::TMapSketchForm(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Mapping Sketch Pad"));
    auto *layout = new QVBoxLayout(this);
    laTitle = new QLabel(QStringLiteral("Mapping Sketch Pad"), this);
    QFont bold = laTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    laTitle->setFont(bold);
    layout->addWidget(laTitle);
    auto *bars = new QHBoxLayout;
    ToolBar = MapDrawBar::ToolBar(this, "ToolBar", Tools, 99, [this](int Tag) { ToolClick(Tag); });
    ObjectBar = MapDrawBar::ToolBar(this, "ObjectBar", Objects, 2001, [this](int Tag) { ObjectClick(Tag); });
    btnStyle = new QToolButton(this);
    btnStyle->setText(QStringLiteral("Style"));
    // The sample gets a function, not the pointer, because MapView is still nullptr here and is
    // created further down.
    pbExampleStyle = MapDrawBar::StyleSample(this, [this] { return MapView; });
    bars->addWidget(ToolBar);
    bars->addWidget(ObjectBar);
    bars->addWidget(btnStyle);
    bars->addWidget(pbExampleStyle);
    bars->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->hide();
    bars->addWidget(btnOK);
    bars->addWidget(btnCancel);
    layout->addLayout(bars);
    MapView = new TMapView(this);
    MapView->setMinimumSize(400, 300);
    layout->addWidget(MapView, 1);
    layout->addLayout(MapUtil::StatusPanels(this, StatusPanel1, 320, StatusPanel2, 200));

    MapView->AddEditToolbar(ToolBar);
    MapView->SetObjectsToolbar(ObjectBar);
    MapView->SetDatabaseName(TMapManager::DatabaseName());
    // Forwarded through a lambda that looks up OnNewObject at call time, since the caller assigns
    // it only after construction. With no handler set, Delete keeps the value the view gave it.
    MapView->OnNewObject = [this](TMapView *View, TMapObject *Object, bool &Delete) {
        if (OnNewObject)
            OnNewObject(View, Object, Delete);
    };
    MapView->OnMeasure = [](TMapView *, const TMapMeasure &Measure) { MapMeasure::UpdateMeasureForm(Measure); };
    // ShowOnStatusPanels deals with coordinates and the active object, the switch with messages.
    // Position and progress text share StatusPanel2, so whichever comes last is shown; an error
    // replaces the window title and leaves laTitle alone.
    MapView->OnStatistics = [this](TMapViewBase *, TStatisticID ID, void *Data) {
        MapUtil::ShowOnStatusPanels(MapView, ID, Data, StatusPanel1, StatusPanel2);
        switch (ID) {
        case siProgressMessage:
            if (Data)
                StatusPanel2->setText(*static_cast<QString *>(Data));
            break;
        case siErrorMessage:
            if (Data)
                setWindowTitle(*static_cast<QString *>(Data));
            break;
        default:
            break;
        }
    };
    MapView->Edit()->OnObjectChange = [this](TMapObject *) { pbExampleStyle->update(); };
    // Only the starting mode: ShowMapSketchDlg switches to emCreateObject once the layer is set.
    MapView->Edit()->SetEditMode(emSelectObject);
    connect(btnStyle, &QToolButton::clicked, this, [this] { AppHooks::Guarded([this] { StyleClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { CancelClick(); }); });
}

// The body runs before Qt deletes the child widgets, so MapView is still a valid pointer to
// compare. The comparison keeps a form that was never published, for example after "No Map
// available!", from clearing another view's entry.
TMapSketchForm::~TMapSketchForm()
{
    if (CurrentSketchView() == MapView)
        CurrentSketchView() = nullptr;
}

// Searches all descendants, not just the two bars, and returns the first match. A button without a
// "Tag" property reads as 0, so 0 is no usable tag.
QToolButton *TMapSketchForm::Button(int Tag) const
{
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->property("Tag").toInt() == Tag)
            return button;
    return nullptr;
}

void TMapSketchForm::ToolClick(int Tag)
{
    switch (Tag) {
    case 1:
        MapView->ZoomIn();
        break;
    case 2:
        MapView->ZoomOut();
        break;
    case 3:
        MapView->ZoomReset();
        break;
    case 4:
        // Without an active object the button does nothing.
        if (TMapObject *object = MapView->Edit()->ActiveObject()) {
            MapView->ZoomToObject(object);
            MapView->InvalidateMap();
        }
        break;
    case 104:
        DeleteObjectClick();
        break;
    case 300:
        MapViewOptions::ShowMapViewOptionsDlg(MapView);
        break;
    default:
        MapDrawBar::ApplyTool(MapView, Tag);
        break;
    }
}

void TMapSketchForm::ObjectClick(int Tag)
{
    // Wider than the three buttons on the bar: types 2, 3, 5 and 6 are accepted too when called
    // from code.
    if ((Tag < 2001 || Tag > 2006) && Tag != 2011)
        throw Exception(QStringLiteral("Unknown object type selected."));
    MapDrawBar::SetObjectType(MapView, Tag - 2000);
    pbExampleStyle->update();
}

void TMapSketchForm::DeleteObjectClick()
{
    TMapEdit *edit = MapView->Edit();
    TMapObject *object = edit->ActiveObject();
    if (!object) {
        AppHooks::ShowMessage(QStringLiteral("Please choose an object to delete first..."));
        return;
    }
    // Membership in SketchObjects is what limits deletion to this session; objects that were
    // already on the layer are refused here.
    if (!MapView->SketchObjects.contains(object))
        throw Exception(QStringLiteral("Sorry, you can only delete objects created in this session..."));
    // Starts as true, so a handler that leaves the flag alone agrees to the deletion. A handler
    // also replaces the question to the user.
    bool remove = true;
    if (OnDeleteObject)
        OnDeleteObject(MapView, object, remove);
    else
        remove = AppHooks::AskYesNoCancel(QStringLiteral("Delete the currently select object?")) == TAppAnswer::Yes;
    if (!remove)
        return;
    // Every path from here on must reach EndUpdate, hence the catch that calls it and raises
    // again.
    MapView->BeginUpdate();
    try {
        // Has to come first, while the object is certain to exist; the layer and its count are
        // read now for the same reason.
        MapView->InvalidateMapAtObject(object);
        TMapLayer *layer = object->Layer();
        const int count = layer ? layer->Objects().Count() : 0;
        edit->SetActiveObject(nullptr);
        // Clearing the selection frees an object that does not validate; only a survivor is freed here.
        const bool survived = layer && layer->Objects().Count() == count;
        // The object may already be gone, so its pointer is only compared here, not followed. With
        // 5 objects before, a count of 4 means it was freed by the deselection, and 5 means it is
        // still to be deleted.
        MapView->SketchObjects.removeAll(object);
        if (survived)
            delete object;
    } catch (...) {
        MapView->EndUpdate();
        throw;
    }
    MapView->EndUpdate();
}

void TMapSketchForm::StyleClick()
{
    MapDrawBar::EditViewStyle(MapView);
    pbExampleStyle->update();
}

void TMapSketchForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Maximised, the view has its size only now: the caller's area again for it.
    layout()->activate();
    // The viewport must carry the real pixel size before the map window is set, and the activated
    // layout above is what gives PaintBox that size.
    MapView->SetMapViewPort(0, 0, MapView->PaintBox()->width(), MapView->PaintBox()->height());
    MapView->SetMapWindow(Area.West, Area.North, Area.East, Area.South);
}

void TMapSketchForm::CancelClick()
{
    // The drawn objects are discarded before the dialog closes, so the caller gets False with none
    // of them left; OK goes straight to accept and keeps them.
    MapView->ClearSketchObjects();
    reject();
}

namespace MapSketch {

TMapView *SketchView()
{
    return CurrentSketchView();
}

bool ShowMapSketchDlg(TMapView *View, const QString &Title, TMapLayer *Layer, const QList<TMapObject *> *,
                      const TMapViewNewObjectEvent &OnNewObject, const TMapViewNewObjectEvent &OnDeleteObject,
                      QWidget *)
{
    TMapSketchForm form(View ? View->window() : nullptr);
    form.laTitle->setText(Title);
    form.MapView->SetViewID(View->GetViewID());
    if (form.MapView->Maps().Count() == 0)
        throw Exception(QStringLiteral("No Map available!"));
    // Kept in the form as well as applied, because showEvent needs it again after maximising.
    form.Area = View->MapWindow();
    form.MapView->SetMapWindow(form.Area.West, form.Area.North, form.Area.East, form.Area.South);
    form.OnNewObject = OnNewObject;
    form.OnDeleteObject = OnDeleteObject;
    form.MapView->Edit()->SetActiveLayer(Layer);
    form.MapView->SetSketching(true);
    // Published before exec so that code running inside the modal loop can find the pad through
    // SketchView.
    CurrentSketchView() = form.MapView;
    form.MapView->Edit()->SetEditMode(emCreateObject);
    // Moves the layer's group to the end of the map's list, for example from index 1 of 4 to index
    // 3. A group that does not belong to this map gives IndexOf -1 and is left where it is.
    if (TMap *map = form.MapView->GetDefaultMap())
        if (Layer->Group() && map->Groups().IndexOf(Layer->Group()) >= 0)
            map->Groups().Move(map->Groups().IndexOf(Layer->Group()), map->Groups().Count() - 1);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.resize(screen->availableGeometry().size());
    form.setWindowState(Qt::WindowMaximized);
    return form.exec() == QDialog::Accepted;
}

} // namespace MapSketch
