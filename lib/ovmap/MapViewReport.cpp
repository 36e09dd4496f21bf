// Report mode of the map view (chosen objects shown highlighted, the rest of their layers hidden), legends and
// titles that are never saved, the walk over the objects a view shows, and the images in its window.

#include "lib/ovmap/MapView.h"

#include <cmath>

namespace {

// What no map save writes: visible, not saved, not modified.
void MarkUnsaved(TMapObject *Object)
{
    // The inner parentheses matter, because & binds tighter than |: without them ofModified would
    // be masked out of ofNotSaved alone, and a modified object would keep that flag.
    Object->SetFlags(((Object->Flags() | ofVisible | ofNotSaved) & ~ofModified));
}

} // namespace

// Switching on only sets the flag; the caller fills the object list itself. Switching off does the
// real work: it shows the hidden objects again and drops the list and the layers added for the
// report.
void TMapView::SetReporting(bool On)
{
    if (FReporting == On)
        return;
    if (On) {
        FReporting = true;
        return;
    }
    TMapWaitCursor wait;
    for (const auto &entry : FVisibleLayers)
        entry->Layer->SetAllObjectsVisible(true);
    // This must run before ClearReportObjects, which empties FReportAddedLayers; afterwards the
    // layers whose objects were hidden for the report would no longer be known here.
    for (TMapLayer *layer : FReportAddedLayers)
        layer->SetAllObjectsVisible(true);
    ClearReportObjects();
    FReporting = false;
}

int TMapView::ReportMapObjectIndexOf(const TMapObject *Object) const
{
    for (size_t i = 0; i < FReportObjects.size(); ++i)
        if (FReportObjects[i]->MapObject == Object)
            return int(i);
    return -1;
}

// Returns the index of the entry, whether new or already there. An entry with a MapObject is
// matched by that pointer, one without by its ObjectID. With two entries listed, adding the first
// again returns 0 and leaves its data unchanged, while an unknown one is appended and returns 2.
int TMapView::AddReportObject(const TMapReportObject &Entry)
{
    for (size_t i = 0; i < FReportObjects.size(); ++i) {
        const TMapReportObject &known = *FReportObjects[i];
        if (Entry.MapObject ? known.MapObject == Entry.MapObject : known.ObjectID == Entry.ObjectID)
            return int(i);
    }
    auto copy = std::make_unique<TMapReportObject>();
    copy->Assign(Entry);
    FReportObjects.push_back(std::move(copy));
    return int(FReportObjects.size()) - 1;
}

// The result tells whether an entry was removed, judged by the change in size. A layer that was
// added for the object stays in FReportAddedLayers until ClearReportObjects.
bool TMapView::RemoveReportObject(TMapObject *Object)
{
    const size_t before = FReportObjects.size();
    std::erase_if(FReportObjects, [Object](const auto &Entry) { return Entry->MapObject == Object; });
    return FReportObjects.size() != before;
}

void TMapView::ClearReportObjects()
{
    FReportObjects.clear();
    // The member is emptied first and the loop runs over a local copy, so nothing that
    // AddVisibleLayer does to the member can disturb the loop.
    const QList<TMapLayer *> added = FReportAddedLayers;
    FReportAddedLayers.clear();
    for (TMapLayer *layer : added)
        AddVisibleLayer(layer, false);
}

// Replaces the whole list; a null Entries just clears it.
void TMapView::SetReportObjects(const std::vector<TMapReportObject> *Entries)
{
    ClearReportObjects();
    if (Entries)
        for (const TMapReportObject &entry : *Entries)
            AddReportObject(entry);
}

void TMapView::ReportOnObjectIDs(const std::vector<TMapReportObject> &Entries, bool Zoom)
{
    // Leaving report mode first undoes the previous report's hidden objects and added layers, so
    // that the LayerVisible test below sees the ordinary state of the view.
    SetReporting(false);
    ClearLegends();
    TMapRect all;
    ClearBoundRect(all);
    int reported = 0;
    {
        TMapWaitCursor wait;
        TMapManager *m = TMapManager::Instance();
        for (const TMapReportObject &entry : Entries) {
            // The lookup comes first, and a load is forced only for an object the manager does not
            // find.
            TMapObject *object = m->FindObjectID(entry.ObjectID);
            if (!object) {
                try {
                    object = m->ForceLoadObjectID(entry.ObjectID);
                } catch (const std::exception &) {
                    object = nullptr; // an object that cannot be read is left out
                }
            }
            // Only objects on a layer and of these three types are reported; the others are passed
            // over without a message and do not count towards the zoom.
            if (!object || !object->Layer() ||
                (object->ObjectType != 1 && object->ObjectType != 4 && object->ObjectType != 11))
                continue;
            TMapLayer *layer = object->Layer();
            // Three cases. A layer already added for this report only gets this object shown; a
            // layer not visible is added with all its objects hidden but this one; a layer the
            // view already showed keeps its object flags. With two IDs on one hidden layer, the
            // first adds the layer and hides the rest, and the second only sets ofVisible, so both
            // end up shown. Hiding again for the second would lose the first.
            if (FReportAddedLayers.contains(layer)) {
                object->SetFlags(object->Flags() | ofVisible);
            } else if (!LayerVisible(layer)) {
                FReportAddedLayers << layer;
                if (layer->Flags() & lfManualLoading)
                    DelVisibleLayer(layer);
                AddVisibleLayer(layer, true);
                layer->SetAllObjectsVisible(false);
                object->SetFlags(object->Flags() | ofVisible);
            }
            UnionBoundRect(all, object->BoundRect());
            TMapReportObject found;
            found.Assign(entry);
            found.MapObject = object;
            AddReportObject(found);
            ++reported;
        }
    }
    if (Zoom && reported > 0 && MapRectValid(all)) {
        SetMapWindow(all.West, all.North, all.East, all.South);
        // The class name is needed because the bool parameter Zoom hides the method of the same
        // name.
        TMapView::Zoom(10);
    }
    // Report mode is switched on even when no object was found. The redraw is asked for
    // separately, since switching on does nothing but set the flag.
    SetReporting(true);
    InvalidateMap();
}

// ---- Legends and titles --------------------------------------------------------------------------------------

namespace {

TMapLegend *NewLegend(TMapLegendType Type, const QString &Title)
{
    TMapLegend *legend = TMapLegend::Create();
    legend->LegendType = Type;
    legend->SetDefaultTitle(Title);
    return legend;
}

// The Legend object linked to the legend; nullptr (and the object freed) when it is not valid.
TMapObject *LegendObject(TMapLayer *Layer, const TMapRect &Rect, int LegendID)
{
    // The two points are opposite corners of the rectangle, north-west then south-east.
    // ClearLegends finds legends by this same type 13.
    auto *object = new TMapObject(Layer, 13);
    TMapPoint::Create(object, Rect.West, Rect.North, 0);
    TMapPoint::Create(object, Rect.East, Rect.South, 0);
    MarkUnsaved(object);
    object->ExtraID = LegendID;
    TMapManager::Instance()->LegendListModified();
    if (object->Validate())
        return object;
    object->ExtraID = 0; // the legend stays in the manager's list for its caller
    delete object;
    return nullptr;
}

} // namespace

// LegendID and Object can differ in outcome: when the object fails validation, Object is null but
// LegendID still names the legend created. A null Layer means the view's legend layer, and an
// Interval of 0 or less leaves the legend's interval alone.
void TMapView::CreateMinMaxLegend(int &LegendID, TMapObject *&Object, TMapLayer *Layer, const TMapRect &Rect,
                                  const QString &Title, double Min, double Max, const TLogPalette *Palette,
                                  const QString &Units, TMapImage *Image, double Interval)
{
    LegendID = -1;
    Object = nullptr;
    TMapLayer *layer = Layer ? Layer : GetLegendLayer();
    TMapLegend *legend = NewLegend(ltMinMax, Title);
    legend->Min = Min;
    legend->Max = Max;
    legend->SetPalette(Palette);
    legend->Units = Units;
    if (Interval > 0)
        legend->SetCustomInterval(Interval);
    legend->Image = Image;
    LegendID = legend->LegendID;
    Object = LegendObject(layer, Rect, LegendID);
}

void TMapView::CreateTextLegend(int &LegendID, TMapObject *&Object, const std::vector<TMapLegendTitle> &Lines,
                                const QString &Title, const TMapRect &Rect, TMapLayer *Layer)
{
    LegendID = -1;
    Object = nullptr;
    TMapLayer *layer = Layer ? Layer : GetLegendLayer();
    TMapLegend *legend = NewLegend(ltTitles, Title);
    // Each row gets its own copy of the line's style, so later changes to the caller's style do
    // not reach the legend; a line without a style stays without one.
    for (const TMapLegendTitle &line : Lines)
        legend->Rows.push_back(
            {line.Text, line.Style ? std::make_shared<TMapObjectStyle>(*line.Style) : nullptr, line.Angle});
    LegendID = legend->LegendID;
    Object = LegendObject(layer, Rect, LegendID);
}

// The title is one text object at the north-west corner of Rect, with the lines joined by hyphens:
// "A" and "B" become "A-B". On failed validation the object is freed, ID stays -1 and TitleObject
// null.
void TMapView::CreateReportTitle(int &ID, TMapObject *&TitleObject, const QStringList &Lines, const TMapRect &Rect,
                                 TMapLayer *Layer)
{
    ID = -1;
    TitleObject = nullptr;
    TMapLayer *layer = Layer ? Layer : GetLegendLayer();
    auto *title = new TMapObject(layer, 6);
    TMapPointText::Create(title, Rect.West, Rect.North, 0, Lines.join(QLatin1Char('-')));
    MarkUnsaved(title);
    if (!title->Validate()) {
        delete title;
        return;
    }
    TitleObject = title;
    ID = title->GetID();
}

void TMapView::ClearLegends()
{
    // The objects are gathered first and deleted afterwards, so no layer's object list is being
    // walked while its objects are destroyed.
    QList<TMapObject *> legends;
    for (const auto &entry : FVisibleLayers)
        for (TMapObject *object : entry->Layer->Objects())
            if (object->ObjectType == 13)
                legends << object;
    for (TMapObject *object : legends)
        delete object;
}

// Goes by the flag and not the type, so it takes the legends and titles marked by MarkUnsaved
// along with other unsaved objects, but only on layers in the visible-layer list.
void TMapView::ClearNotSavedObjects()
{
    QList<TMapObject *> unsaved;
    for (const auto &entry : FVisibleLayers)
        for (TMapObject *object : entry->Layer->Objects())
            if (object->Flags() & ofNotSaved)
                unsaved << object;
    for (TMapObject *object : unsaved)
        delete object;
}

// ---- Enumeration and images ----------------------------------------------------------------------------------

void TMapView::EnumVisibleObjects(bool Touching, bool InWindowOnly, const TEnumLayerProc &LayerProc,
                                  const TEnumObjectProc &ObjectProc, int Data)
{
    // The callbacks run inside this loop, so they must not add or remove entries of
    // FVisibleLayers, which would invalidate its iterators.
    for (const auto &entry : FVisibleLayers) {
        TMapLayer *layer = entry->Layer;
        if (!entry->Shown || !(layer->Flags() & lfInMemory) || (layer->Flags() & (lfSystemWork | lfManualLoading)))
            continue;
        // Called before the layer's objects, even if none of them passes the tests below.
        if (LayerProc)
            LayerProc(this, layer, Data);
        for (TMapObject *object : layer->Objects()) {
            if (object->PointCount() == 0 || !(object->Flags() & ofInMemory) || !(object->GetEditCaps() & ecCanExport))
                continue;
            // Touching counts only together with InWindowOnly. An object reaching over the
            // window's edge is reported when Touching is true and left out when it is false, as it
            // must then lie wholly inside.
            if (InWindowOnly && !(Touching ? MapCoords::DoMapRectIntersect(object->BoundRect(), FWindow)
                                           : MapCoords::IsRectInside(object->BoundRect(), FWindow)))
                continue;
            if (ObjectProc)
                ObjectProc(this, object, Data);
        }
    }
}

namespace {

// Image objects with a picture in the window, in the order of the visible-layer list (shown or not).
template <typename F>
void ForImagesInWindow(const std::vector<std::unique_ptr<TVisibleLayer>> &Entries, const TMapRect &Window, F &&Visit)
{
    // Visit returns true to go on; false ends the walk over all layers, not just the current one.
    for (const auto &entry : Entries)
        for (TMapObject *object : entry->Layer->Objects()) {
            const TMapImage *image = object->ObjectType == 8 ? object->LinkedImage() : nullptr;
            if (image && !image->Bitmap.isNull() && MapCoords::DoMapRectIntersect(object->BoundRect(), Window))
                if (!Visit(*image))
                    return;
        }
}

} // namespace

TOwnedPalette TMapView::GetPalette() const
{
    TOwnedPalette palette;
    // Both paths return false, so the first image in the window alone decides. If it has no colour
    // table, or there is no image, the palette stays empty. A table of 16 colours gives 16
    // entries, and 256 is the upper limit.
    ForImagesInWindow(FVisibleLayers, FWindow, [&palette](const TMapImage &Image) {
        const QList<QRgb> table = Image.Bitmap.colorTable();
        if (table.isEmpty())
            return false;
        palette.reset(MapPalette::NewPalette());
        palette->palNumEntries = quint16(std::min<qsizetype>(table.size(), 256));
        for (int i = 0; i < palette->palNumEntries; ++i)
            palette->palPalEntry[i] = {quint8(qRed(table[i])), quint8(qGreen(table[i])), quint8(qBlue(table[i])), 0};
        return false;
    });
    return palette;
}

// Zone gets the rounded zone of the first image, or -1 with a result of true when the window holds
// none. For zones 55, 55 and 56 the walk stops at the third, giving false with Zone still 55.
bool TMapView::CheckVisibleImages(int &Zone) const
{
    Zone = -1;
    bool same = true;
    ForImagesInWindow(FVisibleLayers, FWindow, [&](const TMapImage &Image) {
        const int zone = int(std::lround(Image.Zone));
        if (Zone == -1) {
            Zone = zone;
            return true;
        }
        same = zone == Zone;
        return same;
    });
    return same;
}
