/*
 * Creates, changes and compares the points that make up map objects, including points that carry
 * text or a row of data values. Creation attaches a point to its owner through Attach, which runs
 * the ordinary setters and then adds the point to the owner's list. Outside fast-add mode a setter
 * goes through fixed stages: limit or permission check, layer lock, change tracking, storing, then
 * marking the owner modified. In fast-add mode the setters only store the value, so whoever turns
 * that mode on must take care of the owner's bounds and flags.
 */
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapStoreIntern.h"
#include "lib/ovmapbase/Redfern.h"

#include <cmath>

using namespace MapStoreIntern;

namespace MapStoreIntern {

void FreePointsQuietly(TMapPoints &Points)
{
    // The points are deleted before Clear, because the list holds the only pointers used here to
    // reach them.
    Quietly(Points, [](TMapList &List) {
        for (int i = 0; i < List.Count(); ++i)
            delete static_cast<TMapPoint *>(List.Get(i));
        List.Clear();
    });
}

QString OutOfBoundsText()
{
    return QStringLiteral("An attempt was made to add a point which is outside the limits of this map.\r\nThe point "
                          "was not added.");
}

} // namespace MapStoreIntern

namespace {

TMap *MapOf(const TMapObject *Object)
{
    return Object ? Object->GetMap() : nullptr;
}

} // namespace

void TMapPoint::Attach(TMapObject *Object, double X, double Y, double Z)
{
    // The lock is requested on the object directly, since the point has no owner yet. The owner
    // must be set before the coordinates so that the setters can check the map's limits and widen
    // the object's bounds. Adding to the list comes last: a coordinate refused by SetX or SetY
    // leaves the list without this point, and Create can delete it.
    Object->AcquireLayerLock();
    FOwner = Object;
    SetX(X);
    SetY(Y);
    SetZ(Z);
    Object->FPoints->Add(this);
}

TMapPoint *TMapPoint::Create(TMapObject *Object, double X, double Y, double Z)
{
    if (!Object)
        throw EMapError(QStringLiteral("No MapObject assigned when creating point"));
    auto *point = new TMapPoint;
    try {
        point->Attach(Object, X, Y, Z);
    } catch (...) {
        delete point;
        throw;
    }
    return point;
}

TMapPoint *TMapPoint::Create(TMapObject *Object, double X, double Y, double, double Zone, TMapCoordSystem FromSystem,
                             TMapCoordSystem ToSystem)
{
    // The height parameter is unnamed and the new point gets a height of 0. The zone that comes
    // out of the conversion is dropped.
    double x = 0, y = 0, zone = 0;
    MapCoords::ConvertCoords(FromSystem, X, Y, Zone, ToSystem, x, y, zone);
    return Create(Object, x, y, 0);
}

bool TMapPoint::Tracking() const
{
    return !Manager()->FastAdd();
}

void TMapPoint::MarkOwnerModified()
{
    if (FOwner)
        FOwner->SetFlags(FOwner->Flags() | ofModified);
}

void TMapPoint::SetX(double Value)
{
    // The limit check precedes the lock and the tracking call, so a refused value changes nothing
    // in the point. The limits are inclusive: a value equal to West or East is accepted.
    const bool fast = Manager()->FastAdd();
    if (!fast)
        if (TMap *map = MapOf(FOwner);
            map && (map->Flags() & mfRestricted) && (Value < map->RestrictRect.West || Value > map->RestrictRect.East))
            throw EMapOutOfBoundsError(OutOfBoundsText());
    AcquireLayerLock();
    if (!fast)
        HandleTrackChanges();
    FX = Value;
    if (fast || !FOwner)
        return;
    // The owner's rectangle only widens here: with East at 150, a point moved from 150 to 140
    // leaves East at 150, while one moved to 155 raises it to 155.
    MarkOwnerModified();
    TMapRect rect = FOwner->BoundRect();
    rect.West = std::min(rect.West, Value);
    rect.East = std::max(rect.East, Value);
    FOwner->SetBoundRect(rect);
}

void TMapPoint::SetY(double Value)
{
    // Works as SetX does, with South and North as the inclusive limits.
    const bool fast = Manager()->FastAdd();
    if (!fast)
        if (TMap *map = MapOf(FOwner); map && (map->Flags() & mfRestricted) &&
                                       (Value < map->RestrictRect.South || Value > map->RestrictRect.North))
            throw EMapOutOfBoundsError(OutOfBoundsText());
    AcquireLayerLock();
    if (!fast)
        HandleTrackChanges();
    FY = Value;
    if (fast || !FOwner)
        return;
    MarkOwnerModified();
    TMapRect rect = FOwner->BoundRect();
    rect.South = std::min(rect.South, Value);
    rect.North = std::max(rect.North, Value);
    FOwner->SetBoundRect(rect);
}

void TMapPoint::SetZ(double Value)
{
    const bool fast = Manager()->FastAdd();
    AcquireLayerLock();
    if (!fast)
        HandleTrackChanges();
    FZ = Value;
    if (!fast)
        MarkOwnerModified();
}

void TMapPoint::SetFlags(TMapPointFlags Flags)
{
    // A break point makes its owner multipart. Clearing the flag later does not take ofMultipart
    // away, as other points may still hold breaks.
    FFlags = Flags;
    if ((Flags & pfBreak) && FOwner)
        FOwner->SetFlags(FOwner->Flags() | ofMultipart);
}

void TMapPoint::AcquireLayerLock()
{
    // An owner already flagged ofModified is not locked again. This is why the setters must call
    // this before MarkOwnerModified: in the other order the lock would be skipped.
    if (Manager()->FastAdd() || !FOwner || (FOwner->Flags() & ofModified))
        return;
    FOwner->AcquireLayerLock();
}

TMapPoint *TMapPoint::CopyToObject(TMapObject *Object) const
{
    // The raw coordinates are handed over without conversion, and Create can throw if they break
    // the target map's limits. The flags follow creation so that a break point marks the new owner
    // as multipart.
    TMapPoint *copy = Create(Object, FX, FY, FZ);
    copy->SetFlags(FFlags);
    return copy;
}

bool TMapPoint::IsSameCoord(const TMapPoint &Other) const
{
    // The tolerances are per axis and meant for coordinates of an ellipsoid system. A difference
    // of 0.00001 counts as the same in X but not in Y. Such matches do not chain: A may equal B
    // and B equal C while A differs from C.
    Q_ASSERT(!MapOf(FOwner) || EllipsoidSystems.Contains(MapOf(FOwner)->CoordSystem));
    return std::fabs(FX - Other.FX) < 1.079335e-05 && std::fabs(FY - Other.FY) < 8.952909e-06;
}

void TMapPoint::HandleTrackChanges()
{
    Q_ASSERT(FOwner);
    if (FOwner)
        FOwner->HandleTrackChanges(-2);
}

int TMapPoint::GetID() const
{
    // The number is the position in the owner's list, so it shifts when an earlier point is
    // inserted or removed.
    Q_ASSERT(FOwner);
    return FOwner ? FOwner->Points().IndexOf(this) : -1;
}

void TMapPoint::XYAsGrid(double &X, double &Y, double &Zone, TMapCoordSystem ToSystem, double ZoneIn) const
{
    if (!GridSystems.Contains(ToSystem))
        throw EMapError(QStringLiteral("GetXY: not a grid output"));
    const TMap *map = MapOf(FOwner);
    const TMapCoordSystem system = map ? map->CoordSystem : mcNone;
    // A map that is already on a grid returns its stored values and its own zone; ToSystem and
    // ZoneIn play no part.
    if (GridSystems.Contains(system)) {
        X = FX;
        Y = FY;
        Zone = map->Zone;
        return;
    }
    // A zone of 0 or more forces the projection into that zone, and Zone is left as the caller
    // passed it. A negative value leaves the choice to ConvertCoords, which fills Zone.
    if (ZoneIn >= 0) {
        MapCoords::SetCoordSystem(EllipsoidSystems.Contains(system) ? system : mcWGS84);
        Redfern::LongLatToGridEx(FX, FY, ZoneIn, X, Y);
        return;
    }
    MapCoords::ConvertCoords(system, FX, FY, map ? map->Zone : 0, ToSystem, X, Y, Zone);
}

int TMapPoints::IndexOfCoord(const TMapPoint *Point) const
{
    // With several matching points the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (GetPoint(i)->IsSameCoord(*Point))
            return i;
    return -1;
}

// ---- Text and data vertices ----------------------------------------------------------------------------------

TMapPointText *TMapPointText::Create(TMapObject *Object, double X, double Y, double Z, const QString &Text)
{
    if (!Object)
        throw EMapError(QStringLiteral("No MapObject assigned when creating point"));
    auto *point = new TMapPointText;
    try {
        point->Attach(Object, X, Y, Z);
    } catch (...) {
        delete point;
        throw;
    }
    // The text is set outside the try block: by now the object's list holds the point, so it must
    // not be deleted here. A handler that refuses the text leaves an attached point with empty
    // text.
    point->SetText(Text);
    return point;
}

TMapPointText *TMapPointText::Create(TMapObject *Object, double X, double Y, double, const QString &Text, double Zone,
                                     TMapCoordSystem FromSystem, TMapCoordSystem ToSystem)
{
    double x = 0, y = 0, zone = 0;
    MapCoords::ConvertCoords(FromSystem, X, Y, Zone, ToSystem, x, y, zone);
    return Create(Object, x, y, 0, Text);
}

void TMapPointText::SetText(const QString &Text)
{
    const bool fast = Manager()->FastAdd();
    if (!fast && Manager()->OnSetText) {
        // The handler sees the full text and can refuse it by clearing allow. If it throws, the
        // exception is swallowed and allow keeps whatever value it had by then.
        bool allow = true;
        try {
            Manager()->OnSetText(this, Text, allow);
        } catch (...) {
        }
        if (!allow)
            return;
    }
    AcquireLayerLock();
    if (!fast)
        HandleTrackChanges();
    // Longer text is cut without notice: of 60 characters the first 50 are kept.
    FText = Text.left(50);
    if (!fast)
        MarkOwnerModified();
}

TMapPoint *TMapPointText::CopyToObject(TMapObject *Object) const
{
    return Create(Object, GetX(), GetY(), GetZ(), FText);
}

int PointTableFieldCount(int PointTableID)
{
    switch (PointTableID) {
    case 4:
    case 6:
        return 10;
    case 5:
    case 7:
        return 20;
    default:
        throw Exception(QStringLiteral("Unable to get field count for Point Table #%1").arg(PointTableID));
    }
}

TMapPointVar *TMapPointVar::Create(TMapObject *Object, double X, double Y, double Z, int DatasetID)
{
    if (!Object)
        throw EMapError(QStringLiteral("No MapObject assigned when creating point"));
    // The field count is looked up before anything is allocated or attached, so an unknown table
    // number throws without leaving a point behind.
    const int count = PointTableFieldCount(Object->PointTableID);
    auto *point = new TMapPointVar;
    try {
        point->Attach(Object, X, Y, Z);
    } catch (...) {
        delete point;
        throw;
    }
    point->DatasetID = DatasetID;
    // One empty value per table field, 10 for tables 4 and 6 and 20 for 5 and 7, so that a field's
    // index is also its index in Values.
    for (int i = 0; i < count; ++i)
        point->Values.append(QVariant());
    return point;
}
