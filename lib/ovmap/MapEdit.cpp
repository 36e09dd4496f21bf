// The edit state of a map view: edit modes and actions, the active object and layer, selection, object-type
// fonts, deleting and finishing objects, selection handles and cursors; and the view's operations on it.

#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovmap/MapView.h"

#include <QPainter>

namespace {

// Covers both stages of a measurement, so SetEditMode clears the measuring line whichever stage is
// being left, and starting to measure does not switch reporting off.
bool IsMeasuring(TMapEditMode Mode)
{
    return Mode == emMeasureDistance || Mode == emMeasureDistanceGotFirst;
}

bool IsEditing(TMapEditMode Mode)
{
    return Mode == emCreateObject || Mode == emEditObject || Mode == emInsertPoint || Mode == emMovePoint ||
           Mode == emDeletePoint || Mode == emMoveNewPoint;
}

// An object without a layer counts as not being in a zone, so DeleteActiveObject does not refuse
// it on that ground.
bool IsZoneLayer(const TMapLayer *Layer)
{
    return Layer && (Layer->Flags() & lfDataEntry);
}

// SetEditActions enables each of these tags whatever actions it is given. Tags 105 and 106, which
// SetEditMode presses for measuring and information, are absent, so their enabled state is left
// alone.
constexpr int EnabledTags[] = {1, 2, 3, 5, 4, 103, 99, 100, 102, 101, 104, 300, 1000, 1002};

} // namespace

TMapEdit::TMapEdit(TMapView *View) : FView(View)
{
    if (!View)
        throw EMapViewError(QStringLiteral("Owner not set for edit!"));
    TMapManager *m = TMapManager::Instance();
    InitStyle(Style);
    Style.stFontID = m->GetFontID(MapGlyphs::HatchFontName);
    Style.stFillChar = u' ';
}

TMapEdit::~TMapEdit() = default;

// Types 17 and 18 are variants of type 1 here: 18 gives 1, while 5 gives 5. FObjectType keeps the
// exact type.
int TMapEdit::GetBaseObjectType() const
{
    return FObjectType == 17 || FObjectType == 18 ? 1 : FObjectType;
}

// Works in a fixed order: the read-only check and the OnEditModeChanging callback, then the
// clean-up of the mode being left, then the new mode with its actions and pressed button, and last
// the cursor and notifications. FEditMode holds the old mode until the first switch, and the
// clean-up relies on that.
void TMapEdit::SetEditMode(TMapEditMode Mode)
{
    if (FView->GetReadOnly() && IsEditing(Mode))
        Abort();
    if (FView->OnEditModeChanging)
        FView->OnEditModeChanging(FView, Mode);
    DragObject = false;
    // Ending a zoom does not count as a mode to go back to. From emMovePoint, emZoom stores
    // emMovePoint here, emEndZoom leaves it stored, and the switch below then returns to
    // emMovePoint.
    if (Mode != emEndZoom)
        FPrevEditMode = FEditMode;
    // An object that is still active has yet to be judged. The flag lets SetActiveObject run its
    // acceptance checks once if the mode just left was emCreateObject.
    CreationFinished = !FActiveObject;
    // The measuring line is released before its work layer is unloaded, so the editor is not left
    // holding an object of that layer.
    if (IsMeasuring(FEditMode)) {
        SetActiveObject(nullptr);
        FView->GetWorkLayer()->Unload();
    }
    // Shared by the normal, zoom and failure paths. The position lies off the map, so the cursor
    // follows from the mode and not from a point under the mouse.
    const auto finish = [this] {
        SetCursor(-999, -999);
        int mode = FEditMode;
        FView->Statistic(siEditModeChanged, &mode);
    };
    switch (Mode) {
    case emZoom:
        // Zooming returns early: the active object, the rubber band and the pressed button stay as
        // they are, ready for emEndZoom, and OnEditModeChanged is not called.
        FEditMode = emZoom;
        FEditActions = 0;
        finish();
        return;
    case emEndZoom:
        FEditMode = FEditMode == emZoom ? FPrevEditMode : emEndZoom;
        break;
    // Both choosing modes run as emChooseObject; ChooseAny alone tells them apart afterwards.
    case emChooseAnyObject:
        ChooseAny = true;
        FEditMode = emChooseObject;
        break;
    case emChooseObject:
        ChooseAny = false;
        FEditMode = emChooseObject;
        break;
    default:
        FEditMode = Mode;
        break;
    }
    FView->FRubber->Remove();
    // Depends on the order of TMapEditMode: the modes from emCreateObject upwards, measuring
    // excepted, end reporting. A new mode must be placed in the enumeration with this in mind.
    if (FView->Reporting() && FEditMode >= emCreateObject && !IsMeasuring(FEditMode)) {
        FView->SetReporting(false);
        FView->InvalidateMap();
    }
    try {
        switch (FEditMode) {
        case emNone:
            FEditActions = 0;
            SetActiveObject(nullptr);
            break;
        case emDragMap:
        case emDraggingMap:
            FView->SetToolBarButtonDown(5, true);
            break;
        case emSelectObject:
            FEditActions = eaSelectObject;
            SetActiveObject(nullptr);
            FView->SetToolBarButtonDown(99, true);
            break;
        case emCreateObject:
            if (!FActiveLayer)
                throw ENotice(QStringLiteral("Please pick a layer to draw onto first..."));
            FEditActions = eaCreateObject | eaMovePoint;
            // With an object active, the next one is drawn like it, so its type and style go to
            // its layer and to the editor. Everything is read from it before
            // SetActiveObject(nullptr), which deletes an object that fails Validate. Style is set
            // first because that same call writes Style back to the layer's DefaultStyle.
            if (TMapObject *like = FActiveObject) {
                if (TMapLayer *layer = like->Layer()) {
                    layer->LastObjectType = like->ObjectType;
                    layer->DefaultStyle = like->Style();
                }
                Style = like->Style();
                SetObjectType(like->ObjectType);
                SetActiveObject(nullptr);
            }
            FView->SetToolBarButtonDown(103, true);
            break;
        case emInsertPoint:
            FEditActions = eaInsertPoint | eaSelectObject;
            FView->SetToolBarButtonDown(100, true);
            break;
        case emMovePoint:
            FEditActions = eaMovePoint | eaSelectObject;
            FView->SetToolBarButtonDown(102, true);
            break;
        case emDeletePoint:
            FEditActions = eaDeletePoint | eaSelectObject;
            FView->SetToolBarButtonDown(101, true);
            break;
        case emMeasureDistance:
            FView->MeasuredDistance = 0;
            FView->SetToolBarButtonDown(105, true);
            break;
        case emInformation:
            FView->SetToolBarButtonDown(106, true);
            break;
        default:
            break;
        }
        // Setting the same object again is not idle: it ends a creation in progress and works out
        // the actions again for the new mode.
        SetActiveObject(FActiveObject);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (FView->OnEditModeChanged)
        FView->OnEditModeChanged(FView, FEditMode);
}

void TMapEdit::SetEditActions(TMapEditActions Actions)
{
    FEditActions = Actions;
    for (int tag : EnabledTags)
        FView->SetToolBarButtonEnabled(tag, true);
}

// Releases the old active object and takes up the new one. The old object may be deleted on the
// way, so a caller that kept its pointer must look at Disposed before using it. Passing the object
// that is already active is allowed and can delete it too, if it turns out unacceptable after
// being drawn.
void TMapEdit::SetActiveObject(TMapObject *Object)
{
    Disposed = false;
    const bool shift = FView->KeyState().Shift;
    // Nothing was active and nothing will be: the actions set by the caller stand and
    // OnObjectChange is not called. Without Shift, a remaining selection is still cleared.
    if (!Object && !FActiveObject) {
        if (!shift && !Selection.isEmpty())
            UnselectAllSelectedObjects();
        return;
    }
    TMapObject *old = FActiveObject;
    bool dispose = false;
    if (old) {
        // An object that does not validate is discarded as soon as another object, or none, takes
        // its place.
        if (old != Object && !old->Validate()) {
            dispose = true;
        } else {
            if (old->Layer())
                old->Layer()->DefaultStyle = Style;
            // Runs once after drawing ends. The flag is set before OnNewObject is called, so a
            // handler that changes the active object does not start the same check again.
            if (FPrevEditMode == emCreateObject && !CreationFinished) {
                CreationFinished = true;
                if (!old->Validate()) {
                    dispose = true;
                } else {
                    // The handler can turn the object down through remove, and is asked only about
                    // objects with a single part. What is accepted joins SketchObjects.
                    if (FView->OnNewObject && old->GetParts()->GetPartCount() == 1) {
                        bool remove = false;
                        FView->OnNewObject(FView, old, remove);
                        dispose = remove;
                    }
                    if (!dispose)
                        FView->SketchObjects << old;
                }
            }
        }
        if (!dispose && old != Object)
            FView->Statistic(siObjectDeselected, old);
    }
    FActiveObject = Object;
    bool clearSelection = false;
    // Multiple selection exists only in emMovePoint and for type 1. With A active and nothing
    // selected, Shift and B first adds A, then B, giving both; Shift and B again takes B out.
    // Without Shift, choosing a type 1 object or nothing clears the selection.
    if (FEditMode == emMovePoint) {
        if (Object && Object->ObjectType == 1) {
            if (shift) {
                if (Selection.isEmpty() && old && old != Object && !dispose)
                    Selection << old;
                if (Selection.contains(Object))
                    Selection.removeAll(Object);
                else
                    Selection << Object;
            } else {
                clearSelection = true;
            }
        } else if (!Object && !shift) {
            clearSelection = true;
        }
    }
    // ActivePoint must belong to the active object. This is settled before the old object can be
    // deleted, so the pointer does not outlive its owner.
    if (ActivePoint && (!FActiveObject || FActiveObject->Points().IndexOf(ActivePoint) < 0))
        ActivePoint = nullptr;
    if (!FActiveObject) {
        FView->FRubber->Remove();
        FView->Statistic(siObjectArea, nullptr);
    }
    FView->BeginUpdate();
    try {
        if (old && old != Object)
            FView->InvalidateMapAtObject(old);
        if (clearSelection)
            UnselectAllSelectedObjects();
        if (dispose) {
            if (old->PointCount() > 2 && FActiveObject != old)
                FView->InvalidateMapAtObject(FActiveObject);
            else
                FView->InvalidateMap();
            // When the object being set is the one refused, nothing remains active. The pointer
            // and the three lists are cleared before the delete, so none of them refers to a freed
            // object.
            if (FActiveObject == old)
                FActiveObject = nullptr;
            Selection.removeAll(old);
            FView->SketchObjects.removeAll(old);
            FView->SelectableObjects.removeAll(old);
            try {
                delete old;
            } catch (...) {
                AppHooks::ShowMessage(
                    QStringLiteral("Warning: Unable to dispose of previously active object..continuing (") +
                    AppHooks::ExceptionMessage(std::current_exception()) + QLatin1Char(')'));
            }
            Disposed = true;
        }
        if (FActiveObject)
            FView->InvalidateMapAtObject(FActiveObject);
    } catch (...) {
        FView->EndUpdate();
        throw;
    }
    FView->EndUpdate();
    // The object's capabilities override what the mode allowed. With no object left, only creating
    // and selecting survive: after emCreateObject releases its model object, eaMovePoint is
    // dropped and eaCreateObject stays.
    TMapEditActions actions = FEditActions;
    if (FActiveObject) {
        FView->Statistic(siObjectChanged, FActiveObject);
        // The view's own work objects (a measuring line) leave the object type the person chose as it was.
        if (!FActiveObject->Layer() || !(FActiveObject->Layer()->Flags() & lfSystemWork))
            SetObjectType(FActiveObject->ObjectType);
        const TEditCaps caps = FActiveObject ? FActiveObject->GetEditCaps() : 0;
        const auto put = [&actions](int Action, bool On) { actions = On ? actions | Action : actions & ~Action; };
        put(eaInsertPoint, caps & (ecCanAppend | ecCanInsert | ecCanPrepend));
        put(eaMovePoint, caps & ecCanMove);
        put(eaDeletePoint, caps & ecCanDelete);
        put(eaCreateObject, caps & ecCanCreate);
        actions |= eaDeleteObject;
    } else {
        actions &= eaCreateObject | eaSelectObject;
    }
    SetEditActions(actions | eaSelectObject);
    if (OnObjectChange)
        OnObjectChange(FActiveObject);
}

// Makes a layer visible and loaded before it becomes active. While the view is sketching, the
// sketch layer becomes active whatever layer is passed, and having none is an error that leaves no
// layer active.
void TMapEdit::SetActiveLayer(TMapLayer *Layer)
{
    if (!Layer && !FActiveLayer)
        return;
    if (Layer) {
        FView->AddVisibleLayer(Layer, true);
        Layer->ForceLoad();
        Layer->SetVisible(true);
        FView->InvalidateMap();
    } else if (FActiveObject) {
        SetActiveObject(nullptr);
    }
    if (FView->Sketching()) {
        if (!FSketchLayer) {
            FActiveLayer = nullptr;
            throw Exception(QStringLiteral("Sketch mode selected, but no Sketch layer chosen!"));
        }
        FActiveLayer = FSketchLayer;
    } else {
        FActiveLayer = Layer;
    }
    // A system work layer does become active, but listeners are told there is no layer.
    TMapLayer *reported = FActiveLayer && !(FActiveLayer->Flags() & lfSystemWork) ? FActiveLayer : nullptr;
    if (OnLayerChange)
        OnLayerChange(reported);
    FView->Statistic(siLayerChanged, reported);
}

void TMapEdit::SetSketchLayer(TMapLayer *Layer)
{
    // Must be assigned first, because SetActiveLayer reads FSketchLayer while sketching.
    FSketchLayer = Layer;
    SetActiveLayer(Layer);
}

// Sets the type to draw next and lets go of an active object of another type. It then replaces a
// font that does not suit the type or fill; a suitable one keeps its height and character.
void TMapEdit::SetObjectType(int Type)
{
    if (FActiveObject && FActiveObject->ObjectType != Type)
        SetActiveObject(nullptr);
    FObjectType = Type;
    FView->RefreshObjectsBar(FObjectType);
    TMapManager *m = TMapManager::Instance();
    // Chosen after the deselection above, so the layer's default style is adjusted only when an
    // object of this very type is still active; otherwise it is the editor's own style.
    TMapObjectStyle &s = FActiveObject && FActiveObject->Layer() ? FActiveObject->Layer()->DefaultStyle : Style;
    const QString font = m->GetFontName(s.stFontID);
    const bool hatch = font.compare(MapGlyphs::HatchFontName, Qt::CaseInsensitive) == 0;
    const bool symbol = font.compare(MapGlyphs::SymbolFontName, Qt::CaseInsensitive) == 0;
    if ((s.stFillStyle == mfChar || s.stFillStyle == mfTransparentChar) && !hatch) {
        s.stFontID = m->GetFontID(MapGlyphs::HatchFontName);
        s.stFontHeight = m->FillFontHeight;
        s.stFontUnits = fuFontFixed;
        s.stFillChar = u' ';
    }
    if (Type == 5 && !symbol) {
        s.stFontID = m->GetFontID(MapGlyphs::SymbolFontName);
        s.stFontHeight = 150;
        s.stFontUnits = fuFontMetres;
        s.stFillChar = u'G';
    }
    // Text needs a readable font. Going from type 5 to type 6 leaves the symbol font in the style,
    // which becomes Arial 12 in fixed units here, while another text font is kept.
    if ((Type == 6 || Type == 7) && (symbol || hatch)) {
        s.stFontID = m->GetFontID(QStringLiteral("Arial"));
        s.stFontHeight = 12;
        s.stFontUnits = fuFontFixed;
    }
}

void TMapEdit::UnselectAllSelectedObjects()
{
    // The list is emptied before the repaint requests, because DrawObject picks red or black by
    // looking in Selection.
    const QList<TMapObject *> copy = Selection;
    Selection.clear();
    for (qsizetype i = copy.size(); i-- > 0;)
        FView->InvalidateMapAtObject(copy[i]);
}

// Deletes the whole selection if there is one, otherwise the active object. NoConfirm skips the
// question but not the refusal to delete zones.
void TMapEdit::DeleteActiveObject(bool NoConfirm)
{
    if (!FActiveObject) {
        AppHooks::ShowMessage(QStringLiteral("Please choose an object to delete first..."));
        return;
    }
    const QString zones = QStringLiteral("Zones can only be deleted via the Tools menu");
    if (Selection.isEmpty()) {
        if (IsZoneLayer(FActiveObject->Layer())) {
            AppHooks::ShowMessage(zones);
            return;
        }
        if (!NoConfirm &&
            AppHooks::AskYesNoCancel(QStringLiteral("Delete the currently select object?")) != TAppAnswer::Yes)
            return;
        TMapObject *object = FActiveObject;
        if (FView->DeleteObject(object))
            SetEditMode(emSelectObject);
        else
            SetActiveObject(object);
        return;
    }
    if (!NoConfirm &&
        AppHooks::AskYesNoCancel(QStringLiteral("Delete the currently select objects?")) != TAppAnswer::Yes)
        return;
    // Copied before the active object is released, since SetActiveObject(nullptr) itself empties
    // Selection in emMovePoint when Shift is up.
    const QList<TMapObject *> copy = Selection;
    SetActiveObject(nullptr);
    Selection.clear();
    if (IsZoneLayer(copy.first()->Layer())) {
        AppHooks::ShowMessage(zones);
        return;
    }
    for (TMapObject *object : copy)
        FView->DeleteObject(object);
}

// Ends drawing by switching to emMovePoint, which makes SetActiveObject validate the object and
// offer it to OnNewObject. For types that allow several in a row, it then goes back to
// emCreateObject, which copies the style of the finished object and releases it.
void TMapEdit::FinishObject()
{
    if (FEditMode != emCreateObject || !FActiveObject)
        return;
    ActivePoint = nullptr;
    // Read now because the mode change below can delete the object.
    const bool multi = FActiveObject->GetEditCaps() & ecMultiCreateObject;
    FView->BeginUpdate();
    try {
        FView->FRubber->Remove();
        SetEditMode(emMovePoint);
        if (multi)
            SetEditMode(emCreateObject);
    } catch (...) {
        FView->EndUpdate();
        throw;
    }
    FView->EndUpdate();
}

void TMapEdit::DrawObject(QPainter *Painter)
{
    if (!FActiveObject || FView->GetPrinting())
        return;
    // Red marks an active object that is part of the multiple selection.
    const QColor colour = Selection.contains(FActiveObject) ? Qt::red : Qt::black;
    Painter->save();
    Painter->setPen(QPen(colour, 1));
    if (FEditMode == emDragDrop) {
        Painter->setBrush(Qt::NoBrush);
        Painter->drawPath(FView->GetObjectPath(FActiveObject));
    } else {
        Painter->setBrush(colour);
        for (int i = 0; i < FActiveObject->PointCount(); ++i) {
            TPoint p;
            FView->MapLPtoDP(FActiveObject->Point(i)->GetX(), FActiveObject->Point(i)->GetY(), p);
            // The handle is centred on the vertex: a point at (100, 50) gives a 7 by 7 rectangle
            // from (97, 47) to (103, 53).
            Painter->drawRect(QRect(QPoint(p.X - 3, p.Y - 3), QPoint(p.X + 3, p.Y + 3)));
        }
    }
    Painter->restore();
}

void TMapEdit::SetCursor(int X, int Y)
{
    const bool alt = FView->KeyState().Alt;
    int cursor = Qt::ArrowCursor;
    switch (FEditMode) {
    case emDragMap:
        cursor = crFlatHand;
        break;
    case emDraggingMap:
        cursor = crGrabHand;
        break;
    case emCreateObject:
    case emInsertPoint:
    case emDeletePoint:
    case emMoveNewPoint:
        if (FView->GetPointAtPt(FActiveObject, X, Y) && !alt)
            cursor = Qt::CrossCursor;
        break;
    case emInformation:
        cursor = Qt::CrossCursor;
        break;
    case emMovePoint:
        if (FActiveObject) {
            const TEditCaps caps = FActiveObject->GetEditCaps();
            const bool onVertex = FView->GetPointAtPt(FActiveObject, X, Y) != nullptr;
            // A vertex that can be moved wins over the body of the object. Over such a vertex the
            // cross is shown even if the whole object can be dragged; elsewhere on the object the
            // hand is.
            if ((caps & ecCanDragObject) && FActiveObject->PointCount() > 0 && FView->HitObject(FActiveObject, X, Y) &&
                !((caps & ecCanMovePoint) && onVertex))
                cursor = crFlatHand;
            else if ((caps & ecCanMovePoint) && onVertex)
                cursor = Qt::CrossCursor;
        }
        break;
    default:
        break;
    }
    Cursor = cursor;
    FView->SetCursorShape(cursor);
}

QList<int> TMapEdit::GetSelectedObjectIDs() const
{
    QList<int> ids;
    for (TMapObject *object : Selection)
        ids << object->GetID();
    return ids;
}

// ---- The view's operations on its editor -----------------------------------------------------------------------

TMapObject *TMapView::ActiveObject() const
{
    return FEdit ? FEdit->ActiveObject() : nullptr;
}

void TMapView::SetActiveObject(TMapObject *Object)
{
    // The model lets go of an object it is freeing: forget it without the checks of a user's change.
    if (!FEdit)
        return;
    if (Object) {
        FEdit->SetActiveObject(Object);
        return;
    }
    // Assigned directly, because TMapEdit::SetActiveObject would call Validate on the object being
    // freed and could delete it a second time.
    FEdit->FActiveObject = nullptr;
    FEdit->ActivePoint = nullptr;
    FRubber->Remove();
}

void TMapView::EditMode(TMapEditMode Mode, TMapLayer *Layer, int ObjectType)
{
    // The mode is set before the layer, so for emCreateObject a layer must already be active when
    // this is called.
    FEdit->SetEditMode(Mode);
    FEdit->SetActiveLayer(Layer);
    TMapObject *active = FEdit->ActiveObject();
    if (active && (active->Layer() != Layer || Mode == emCreateObject || Mode == emNone))
        FEdit->SetActiveObject(nullptr);
    FEdit->SetObjectType(ObjectType);
}

// Returns to plain selecting with no active layer. While sketching, the sketch layer stays active
// instead, picking is restricted to it and the mode ends as emChooseObject.
void TMapView::ResetEdit()
{
    FEdit->SetEditMode(emSelectObject);
    if (FSketching) {
        SelectionRestrictionLayer = FEdit->SketchLayer();
        FEdit->SetActiveLayer(FEdit->SketchLayer());
        FEdit->SetEditMode(emChooseObject);
    } else {
        SelectionRestrictionLayer = nullptr;
        FEdit->SetActiveLayer(nullptr);
    }
    FEdit->SetActiveObject(nullptr);
}

void TMapView::SetSketching(bool On)
{
    if (On) {
        if (!FEdit->ActiveLayer())
            throw EMapError(QStringLiteral("An active layer must be set prior to setting Sketching mode"));
        // Set before SetSketchLayer, so that SetActiveLayer already takes its sketching path. The
        // list is only emptied here, whereas turning sketching off deletes the objects in it.
        FSketching = true;
        FEdit->SetSketchLayer(FEdit->ActiveLayer());
        SelectionRestrictionLayer = FEdit->SketchLayer();
        SketchObjects.clear();
    } else {
        FSketching = false;
        ClearSketchObjects();
        FEdit->FSketchLayer = nullptr;
    }
}

// Objects listed here are also deleted by ClearSketchObjects when sketching ends, unless they
// leave the list before that.
void TMapView::AddToSketchObjects(TMapLayer *Layer)
{
    for (TMapObject *object : Layer->Objects())
        if (object->ObjectType == 1 || object->ObjectType == 4 || object->ObjectType == 11)
            SketchObjects << object;
}

void TMapView::ClearSketchObjects()
{
    // Works on a copy with the list already empty, so SketchObjects holds no freed object during
    // the loop. Each object also leaves Selection before it is deleted.
    const QList<TMapObject *> objects = SketchObjects;
    SketchObjects.clear();
    for (TMapObject *object : objects) {
        FEdit->Selection.removeAll(object);
        delete object;
    }
}

// Gathers from each map that has a layer of this name. Nothing filters duplicates, so a second
// identical call lists the objects twice; SetActiveObject removes all entries of an object it
// deletes.
void TMapView::AddToSelectable(const QString &LayerName, int ObjectType)
{
    for (TMap *map : TMapManager::Instance()->Maps())
        if (TMapLayer *layer = map->FindLayer(LayerName))
            for (TMapObject *object : layer->Objects())
                if (object->ObjectType == ObjectType)
                    SelectableObjects << object;
}

void TMapView::SetSelectable(bool Value)
{
    if (FSelectable == Value)
        return;
    FSelectable = Value;
    InvalidateMap();
}
