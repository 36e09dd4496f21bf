/*
 * Shows the area page's map and decides which of its objects can be clicked. The host widget makes
 * one map view on first load, passes clicks on through its callback and keeps the colours that the
 * legend reads by pointer. UpdateSelectableMapObjects rebuilds the clickable list from drawn
 * sub-areas, zone polygons, paddock boundaries and crops, according to the inputs taken from the
 * page; SyncSelectedObjects then marks what the job has selected. Selection and sub-areas live in
 * the shared WizardData, so a change there reaches the view only after one of these calls.
 */
#include "vek/paddocks/forms/AreaMapView.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmap/MapSketch.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmap/dbMapLists.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "lib/ovutil/ovColors.h"
#include "vek/db/Terminology.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

#include <QScopeGuard>

TAreaMapHost::TAreaMapHost(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("pnlMapView"));
}

// The flags set for the job's display sit on the map's objects, not on the view, so they would
// outlast this widget. The view is still alive here: as a child it is deleted later, by the
// QWidget destructor.
TAreaMapHost::~TAreaMapHost()
{
    if (FView)
        if (TMap *map = WizardData().DataEntryMap)
            map->ClearObjectFlags();
}

bool TAreaMapHost::LoadView(int ViewID, bool ReadOnly)
{
    // Made once and kept. ReadOnly, the stored colours and the click handler are taken only on
    // this first call; later calls just change the view ID.
    if (!FView) {
        FView = new TMapView(this);
        FView->setObjectName(QStringLiteral("MapView"));
        FView->setGeometry(rect());
        FView->SetReadOnly(ReadOnly);
        FView->SetDatabaseName(TMapManager::Instance()->DatabaseName());
        FColours = AreaMapColours::LoadAreaMapColours();
        AreaMapColours::ApplyAreaMapColours(FColours, FView);
        // OnClick is looked up at each click, so it may be assigned or replaced after the view is
        // made.
        AreaMapView::ConnectClicks(FView, [this](int ObjectID, double ObjectArea) {
            if (OnClick)
                OnClick(ObjectID, ObjectArea);
        });
    }
    FView->SetViewID(ViewID);
    // The view stays in place though it has no map, so View() can be non-null while HasMap() is
    // false.
    if (!FView->GetDefaultMap())
        return false;
    // The job's areas are measured on the ellipsoid.
    MapCoords::SetCoordSystem(mcWGS84);
    return true;
}

bool TAreaMapHost::HasMap() const
{
    return FView && FView->GetDefaultMap();
}

TMapColor TAreaMapHost::SelectableColour(int Index) const
{
    // Without a view, or for an index other than 0 and 1, the result is 0.
    return FView && (Index == 0 || Index == 1) ? FView->SelectableColours[Index] : 0;
}

void TAreaMapHost::ApplyColours()
{
    AreaMapColours::ApplyAreaMapColours(FColours, FView);
}

void TAreaMapHost::Zoom(double Percent)
{
    if (FView) {
        FView->Zoom(Percent);
        FView->InvalidateMap();
    }
}

void TAreaMapHost::ZoomReset()
{
    if (FView)
        FView->ZoomReset();
}

void TAreaMapHost::SyncSelection()
{
    AreaMapView::SyncSelectedObjects(FView);
}

void TAreaMapHost::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // The view is in no layout, so it has to be given the host's size by hand after each resize.
    if (FView)
        FView->setGeometry(rect());
}

TAreaMapLegend::TAreaMapLegend(const TAreaMapColours *Colours, QWidget *Parent) : QWidget(Parent), FColours(Colours)
{
    setObjectName(QStringLiteral("pbLegend"));
    setMinimumHeight(20);
}

QStringList TAreaMapLegend::Captions() const
{
    // The order must match the colours array in paintEvent, which pairs the two by index. The
    // selectable un-cropped colour has no entry in the legend.
    return {QStringLiteral("Selected %1").arg(Global::FarmPaddockTerms().PaddockPlural),
            QStringLiteral("Selected Crops"), QStringLiteral("Selectable Crops")};
}

void TAreaMapLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Three equal slots, at most 200 wide. At a width of 450 a slot is 150 and the swatch 20, so
    // the first caption starts at 25 and has 125; at 900 the slots stop at 200. On a narrow legend
    // the swatch shrinks, to 9 at a width of 90.
    const int slot = std::min(200, width() / 3);
    const int swatch = std::min(20, int(width() * 0.1));
    const TMapColor colours[] = {FColours->SelectedPaddock, FColours->SelectedCrop, FColours->SelectableCrop};
    const QStringList captions = Captions();
    for (int i = 0; i < 3; ++i) {
        const QRect box(i * slot, 0, swatch, height() - 1);
        painter.setPen(Qt::black);
        painter.setBrush(ovColors::ToQColor(colours[i]));
        painter.drawRect(box);
        const QRect text(i * slot + swatch + 5, 0, slot - swatch - 5, height());
        painter.save();
        // Cuts a long caption off at the end of its slot instead of letting it run over the next
        // swatch.
        painter.setClipRect(text);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, captions[i]);
        painter.restore();
    }
}

void TAreaMapLegend::mousePressEvent(QMouseEvent *)
{
    if (OnClick)
        OnClick();
}

namespace AreaMapView {

void RedrawOpenMaps()
{
    InvalidateAllMapViews();
}

namespace {

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(QStringLiteral("AreaMapView.") + Routine + QStringLiteral("()"), Text);
}

// Polygons, circles and rectangles can be picked.
bool Pickable(const TMapObject *Object)
{
    return Object->ObjectType == 1 || Object->ObjectType == 4 || Object->ObjectType == 11;
}

void ShowLayer(TMapView *View, TMapLayer *Layer)
{
    if (Layer && !View->LayerVisible(Layer)) {
        // Only the objects the job needs show on a layer the view did not show.
        Layer->SetAllObjectsVisible(false);
        View->AddVisibleLayer(Layer, true);
    }
}

void MakeSelectable(TMapView *View, TMapObject *Object)
{
    // An object can come from several sources, such as the arable and the paddock link of one
    // paddock, and is listed once.
    if (!View->SelectableObjects.contains(Object))
        View->SelectableObjects << Object;
}

} // namespace

void FillMapViews(QComboBox *Combo, int ViewID)
{
    dbMapLists::FillMapViewListDefault(Combo, vtUserView, ViewID);
}

// Finds the map objects linked to paddocks through the given PdkStats column, skipping links whose
// object is not loaded. As a side effect their layers and the objects themselves are made visible.
// An object with two links is returned twice.
QList<TMapObject *> GetObjects(TMapView *View, const QString &LinkField)
{
    // The field is one of the program's own link columns, never outside input.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT MapLinks.ClientID, MapLinks.ObjectID, MapLinks.PdkID FROM PdkStats INNER JOIN MapLinks "
                       "ON PdkStats.%1 = MapLinks.DataLinkID ORDER BY MapLinks.PdkID")
            .arg(LinkField),
        dbUtil::ooReRaise);
    QList<TMapObject *> objects;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->Field(1)->AsInteger();
        TMapObject *object = TMapManager::Instance()->FindObjectID(id);
        if (!object) {
            Trace(QStringLiteral("GetObjects"), QStringLiteral("ObjectID %1 not found ... skipping").arg(id));
            continue;
        }
        // Must come before the flag is set: ShowLayer hides all objects of a layer it adds, which
        // would undo it. For the next object on that layer it does nothing, so those already shown
        // stay shown.
        ShowLayer(View, object->Layer());
        object->SetFlags(object->Flags() | ofVisible);
        objects << object;
    }
    return objects;
}

// Collects the pickable objects of each crop area and records stored sub-areas in the job's two
// parallel lists. With Selectable false the objects are only collected, and the caller decides
// whether they can be clicked.
void AddCropMapObjects(TMapView *View, TAreaList *Crops, QList<TMapObject *> &Collected, bool Selectable)
{
    TWizardData &data = WizardData();
    if (!data.SubAreaMapObjects)
        data.SubAreaMapObjects = std::make_unique<QList<int>>();
    if (!data.SubAreaAreaInfo)
        data.SubAreaAreaInfo = std::make_unique<TAreaList>();
    for (int i = 0; Crops && i < Crops->Count(); ++i) {
        TAreaInfo *area = Crops->Items(i);
        QList<int> ids;
        if (MapLinks::FetchObjectIDsForDataLinkID(0, area->DataLinkID, ids) == 0) {
            Trace(QStringLiteral("AddCropMapObjects"),
                  QStringLiteral("No ObjectID's found for ") + AreaInfo::GetAreaInfoDebugText(*area));
            continue;
        }
        for (int id : ids) {
            TMapObject *object = TMapManager::Instance()->FindObjectID(id);
            if (!object || !Pickable(object))
                continue;
            Collected << object;
            if (Selectable)
                MakeSelectable(View, object);
            // The contains test keeps a rebuild from recording the same sub-area again. Each ID
            // gets its own copy of the area, since one area can have several sub-area objects: for
            // IDs 5 and 8 the copies hold 5 and 8, while the crop area itself ends with 8.
            if (MapLinks::IsSubAreaObject(area->DataLinkID, id) && !data.SubAreaMapObjects->contains(id)) {
                data.SubAreaMapObjects->append(id);
                auto copy = AreaInfo::CloneAreaInfo(*area);
                copy->MapObjectID = id;
                copy->OldMapObjectID = id;
                area->MapObjectID = id;
                area->OldMapObjectID = id;
                data.SubAreaAreaInfo->Add(std::move(copy));
            }
            if (TMapLayer *layer = object->Layer()) {
                // Taking the layer out and adding it again puts it on top, so crops are not
                // covered by paddock boundaries.
                View->DelVisibleLayer(layer);
                View->AddVisibleLayer(layer, true);
            }
        }
    }
}

void UpdateSelectableMapObjects(TMapView *View, const TSelectableInputs &In, bool ReloadView)
{
    if (!View)
        return;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TWizardData &data = WizardData();
    // Emptied before anything is added, so objects from an earlier mode can't still be clicked.
    View->SelectableObjects.clear();
    if (ReloadView && View->ViewIDValue() > 0)
        View->SetViewID(View->ViewIDValue());

    // The drawn sub-areas of whole paddocks, or of crops when crops are picked.
    QList<TMapObject *> collected;
    if (TMapLayer *entry = data.DataEntryLayer) {
        entry->SetVisible(true);
        if (!View->LayerVisible(entry))
            View->AddVisibleLayer(entry, true);
    }
    // A CropID of -1 marks a sub-area of a whole paddock. With crops picked and no cropped column
    // this is false, so an entry with CropID 7 is collected and one with -1 is left out; otherwise
    // it is the reverse.
    const bool paddockSubAreas = !In.SelectCrops || In.CroppedColumn;
    for (int i = 0; data.SubAreaMapObjects && data.SubAreaAreaInfo && i < data.SubAreaMapObjects->size() &&
                    i < data.SubAreaAreaInfo->Count();
         ++i)
        if ((data.SubAreaAreaInfo->Items(i)->CropID == -1) == paddockSubAreas)
            if (TMapObject *object = TMapManager::Instance()->FindObjectID(data.SubAreaMapObjects->at(i)))
                collected << object;

    // Zone polygons of the visible zone layers.
    if (!data.MapObjects)
        data.MapObjects = std::make_unique<QList<int>>();
    // Refilled from the layers visible now. Any polygon found also stops the crop branch below
    // from calling SetSelectable(true).
    data.MapObjects->clear();
    for (int i = 0; i < View->VisibleLayerCount(); ++i) {
        TMapLayer *layer = View->GetVisibleLayer(i)->Layer;
        if (!layer || !(layer->Flags() & lfDataEntry))
            continue;
        for (TMapObject *object : layer->Objects())
            if (object->ObjectType == 1) {
                MakeSelectable(View, object);
                data.MapObjects->append(object->GetID());
            }
    }
    const bool zones = !data.MapObjects->isEmpty();
    if (zones)
        View->SetSelectable(false);

    // Arable boundaries come before paddock ones, and the clickable list keeps that order.
    // ParentObjectID takes the first match, so an arable boundary is preferred to the paddock
    // around it.
    const auto boundaries = [&] {
        collected << GetObjects(View, QStringLiteral("ArableMapID"));
        collected << GetObjects(View, QStringLiteral("PdkMapID"));
    };
    if (In.SeedingJob) {
        boundaries();
        // In edit mode a sowing job's boundaries are shown but can't be clicked. Crops are added
        // after this loop, so whether they can be clicked depends only on the argument passed
        // below.
        if (!In.EditMode)
            for (TMapObject *object : std::as_const(collected))
                if (Pickable(object))
                    MakeSelectable(View, object);
        if (In.SelectCrops)
            AddCropMapObjects(View, In.Crops, collected, !In.EditingSeeding);
        View->SetSelectable(false);
    } else {
        if (In.SelectCrops) {
            // Passes false because the loop below makes all pickable collected objects clickable,
            // crops included.
            AddCropMapObjects(View, In.Crops, collected, false);
            if (!zones)
                View->SetSelectable(true);
        } else {
            boundaries();
            View->SetSelectable(false);
        }
        for (TMapObject *object : std::as_const(collected))
            if (Pickable(object))
                MakeSelectable(View, object);
    }

    View->EditMode(emChooseObject, nullptr, 0);
    if (TMapLayer *entry = data.DataEntryLayer) {
        // The drawn sub-areas lie on top.
        View->DelVisibleLayer(entry);
        View->AddVisibleLayer(entry, true);
    }
    View->InvalidateMap();
}

void ConnectClicks(TMapView *View, std::function<void(int ObjectID, double ObjectArea)> Click)
{
    // Takes the place of any handler set before. A choice without an object is not passed on.
    View->OnChooseObject = [Click = std::move(Click)](TMapView *, TMapObject *Object) {
        if (Object && Click)
            Click(Object->GetID(), Object->Area());
    };
}

void SyncSelectedObjects(TMapView *View)
{
    if (!View)
        return;
    QList<int> ids;
    const TAreaList *selected = WizardData().MapAreaInfo.get();
    for (int i = 0; selected && i < selected->Count(); ++i) {
        const TAreaInfo *area = selected->Items(i);
        // An area without a map object, or whose object is not loaded, is left out. When several
        // areas share an object, the first in the list decides its colour.
        TMapObject *object = area->MapObjectID > 0 ? TMapManager::Instance()->FindObjectID(area->MapObjectID) : nullptr;
        if (!object || ids.contains(area->MapObjectID))
            continue;
        // The flag is cleared first, so an object last selected as a crop loses the crop colour
        // when now selected as a whole paddock.
        const TMapObjectFlags flags = object->Flags() & ~ofSelectedColor_CroppedArea;
        object->SetFlags(area->CropID != -1 ? flags | ofSelectedColor_CroppedArea : flags);
        ids << area->MapObjectID;
    }
    // This runs after each rebuild and from the page's selection hook, so an unchanged list
    // returns without assigning it again or repainting.
    if (ids == View->ChooseObjectIDs)
        return;
    View->ChooseObjectIDs = ids;
    View->InvalidateMap();
}

QList<int> SelectedObjectIDs(const TMapView *View)
{
    return View ? View->ChooseObjectIDs : QList<int>();
}

bool ShowSubAreaSketch(TMapView *View, const TSketchEvent &OnNew, const TSketchEvent &OnDelete)
{
    // Drops the view argument, which the callers don't need. An empty event stays empty instead of
    // becoming a handler that would call nothing.
    const auto relay = [](const TSketchEvent &Event) -> TMapViewNewObjectEvent {
        if (!Event)
            return {};
        return [Event](TMapView *, TMapObject *Object, bool &Delete) { Event(Object, Delete); };
    };
    return MapSketch::ShowMapSketchDlg(View, QStringLiteral("Sub Area Drawing..."), WizardData().DataEntryLayer,
                                       nullptr, relay(OnNew), relay(OnDelete), View->window());
}

int ParentObjectID(TMapView *View, TMapObject *Object)
{
    // Compares bounding rectangles, not outlines, so the result is a suggestion that the user
    // confirms in the parent dialog. The first candidate in the list that contains the object
    // wins, not the smallest, and 0 means none does.
    for (TMapObject *candidate : View ? std::as_const(View->SelectableObjects) : QList<TMapObject *>())
        if (candidate != Object && MapCoords::IsRectInside(Object->BoundRect(), candidate->BoundRect()))
            return candidate->GetID();
    return 0;
}

int ObjectIDOf(TMapObject *Object)
{
    return Object ? Object->GetID() : 0;
}

double ObjectArea(int ObjectID)
{
    const TMapObject *object = TMapManager::Instance()->FindObjectID(ObjectID);
    // The -1 tells a missing object from one with an area of 0; DrawAreaClick skips negative
    // values.
    return object ? object->Area() : -1;
}

} // namespace AreaMapView
