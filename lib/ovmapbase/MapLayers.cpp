/*
 * Keeps a map in memory as a tree in which maps own groups, groups own layers and layers own
 * objects; a child takes itself out of its parent's list when freed. The first change to a layer
 * goes through AcquireLock, which claims the layer's database row, and lfModified then marks the
 * claim as held. The manager's fast-add mode switches locking and marking off for bulk work.
 * Bounding boxes are built upwards from objects to map. Deleting stored rows is separate from
 * freeing the objects in memory, and TStoreTransaction keeps an object's row and its points
 * together.
 */
#include "lib/ovmapbase/MapLayers.h"

#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStoreIntern.h"
#include "lib/ovmapbase/MapViews.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/db/Engine.h"

#include <QFile>
#include <QTextStream>
#include <QThread>

#include <cmath>
#include <limits>

using namespace MapStoreIntern;

namespace {

QString LockedGroupText(const QString &Group)
{
    return QStringLiteral("Layer Group \"%1\" is locked - layers cannot be added, removed or renamed while the Layer "
                          "Group is locked.  Please create/choose an alternate Layer Group.")
        .arg(Group);
}

bool RowExists(const QString &SQL)
{
    return !dbMapUtil::MapCreateQuery(SQL, {spMapNoClientID})->IsEmpty();
}

// The wait between lock attempts sits behind a reference so that SetLockSleeper can replace it.
// The replacement must be callable, since AcquireLock invokes it without a check and an empty
// std::function throws.
std::function<void(int)> &LockSleeper()
{
    static std::function<void(int)> sleeper = [](int Milliseconds) { QThread::msleep(ulong(Milliseconds)); };
    return sleeper;
}

template <typename List, typename Item> void LeaveQuietly(List &Owner, Item *Self)
{
    Quietly(Owner, [Self](TMapList &l) { l.Remove(Self); });
}

} // namespace

namespace {

// Name, or Name + " (2)", " (3)" ... the first that Taken refuses, the name cut so that each fits MapNameSize.
template <typename Taken> QString Unique(const QString &Name, Taken IsTaken)
{
    if (!IsTaken(Name))
        return Name;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The name is cut afresh for each number because the suffix grows: " (2)" takes 4
        // characters and " (10)" takes 5.
        if (const QString candidate = SysUtils::LeftChars(Name, MapNameSize - int(suffix.size())) + suffix;
            !IsTaken(candidate))
            return candidate;
    }
}

} // namespace

// The search covers each map the manager holds, not just the one being edited, so a name may get a
// number because of a layer in a different open map.
QString GetUniqueLayerName(const QString &Name)
{
    return Unique(Name, [](const QString &Candidate) {
        for (TMap *map : Manager()->Maps())
            if (map->FindLayer(Candidate))
                return true;
        return false;
    });
}

QString GetUniqueLayerGroupName(const QString &Name)
{
    return Unique(Name, [](const QString &Candidate) {
        for (TMap *map : Manager()->Maps())
            if (map->FindLayerGroup(Candidate))
                return true;
        return false;
    });
}

void SetLockSleeper(const std::function<void(int)> &Sleeper)
{
    LockSleeper() = Sleeper;
}

// ---- Layers --------------------------------------------------------------------------------------------------

TMapLayer *TMapLayer::Create(TMapLayerGroup *Group)
{
    if (!Group)
        throw EMapError(QStringLiteral("No Layer Group specified when creating a new layer"));
    // The group's lock is tested before construction, because the constructor already adds the
    // layer to the group.
    if (Group->Flags() & gfLayersLocked)
        throw EMapError(LockedGroupText(Group->Description()));
    return new TMapLayer(Group);
}

// FLoading stays true during construction, so SetLayerGroup below neither asks the database for a
// lock nor has its list changes treated as edits.
TMapLayer::TMapLayer(TMapLayerGroup *Group) : FLoading(true)
{
    try {
        FMap = Group->Map();
        ClearBoundRect(FBoundRect);
        InitStyle(DefaultStyle);
        FObjects = std::make_unique<TMapObjects>();
        FObjects->OnBeforeModify = [this] { OnBeforeModify(); };
        FObjects->OnModify = [this] { OnModify(); };
        SetLayerGroup(Group);
        // The flags are set only after the layer has joined its group. Starting with lfModified
        // means AcquireLock returns at once for a new layer, which has no row to claim yet.
        FFlags =
            lfVisible | lfEditable | lfInMemory | lfModified | (Group->Flags() & gfManualLoading ? lfManualLoading : 0);
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
}

TMapLayer::~TMapLayer()
{
    // During shutdown only the objects are freed and the group's list is left; the active edit,
    // the modified mark and the views are not touched.
    if (MapStore::Terminating()) {
        while (FObjects->Count() > 0)
            delete FObjects->GetObject(0);
        if (FGroup)
            LeaveQuietly(FGroup->Layers(), this);
        return;
    }
    Manager()->ClearActiveEdit(this);
    while (FObjects->Count() > 0) {
        TMapObject *object = FObjects->GetObject(0);
        delete object;
        // An object whose removal failed must not be freed twice.
        if (FObjects->Count() > 0 && FObjects->GetObject(0) == object)
            Quietly(*FObjects, [](TMapList &l) { l.Delete(0); });
    }
    if (FGroup) {
        // Work layers and layers of work groups are not part of what gets saved, so losing one
        // does not mark the map as changed.
        if (!(FFlags & lfSystemWork) && FGroup->Map() && !(FGroup->Flags() & gfSystemWork))
            FGroup->Map()->SetModified(true);
        FGroup->Layers().Remove(this);
    }
    // The views are told last and drop their pointer to this layer before it is gone, so that a
    // repaint does not reach a freed layer.
    for (int i = 0; i < ViewManager::Count(); ++i) {
        ViewManager::View(i)->DelVisibleLayer(this);
        ViewManager::View(i)->InvalidateMap();
    }
}

void TMapLayer::Delete()
{
    Manager()->ClearActiveEdit(this);
    // After this line no member may be touched. The broadcast that follows goes through the
    // manager and passes a null pointer instead of this layer.
    delete this;
    Manager()->BroadcastStatistic(siLayersChanged, nullptr);
}

int TMapLayer::GetID()
{
    // The value -9999 means no number has been given yet. The number is drawn on first request and
    // then kept, so merely asking for an ID uses one up; layers of a read-only map draw from a
    // separate counter.
    if (FLayerID == -9999)
        FLayerID = FMap && FMap->ReadOnly() ? Manager()->NextReadOnlyID() : Manager()->NextLayerID();
    return FLayerID;
}

// Ignored while the layer is loading. Otherwise the flags are first adjusted to the map's state,
// and a change of lfModified also takes or gives up the database lock.
void TMapLayer::SetFlags(TMapLayerFlags Flags)
{
    if (FLoading)
        return;
    TMapLayerFlags flags = Flags;
    if (FMap && FMap->ReadOnly()) {
        flags &= ~lfEditable;
    } else {
        // The order of the two tests decides: a work layer loses lfEditable, and
        // lfSystemWorkEditable then gives it back. On a read-only map neither can make the layer
        // editable.
        if (flags & lfSystemWork)
            flags &= ~lfEditable;
        if (flags & lfSystemWorkEditable)
            flags |= lfEditable;
    }
    const TMapLayerFlags old = FFlags;
    // The lock has to be taken before FFlags changes, since AcquireLock does nothing once
    // lfModified is set. If it raises, the old flags stay in force.
    if (!(flags & lfSystemWork) && (flags & lfModified) && !(old & lfModified))
        AcquireLock();
    FFlags = flags;
    // Releasing works the other way round: ReleaseLock does nothing while lfModified is set, so
    // the new flags must already be stored.
    if (!(flags & lfSystemWork) && !(flags & lfModified) && (old & lfModified))
        ReleaseLock();
    // Showing a layer that has not been read yet loads it here, so SetVisible(true) can cost a
    // full read.
    if ((flags & lfVisible) && !(flags & lfInMemory))
        ForceLoad();
}

void TMapLayer::SetVisible(bool Value)
{
    SetFlags(Value ? FFlags | lfVisible : FFlags & ~lfVisible);
}

QString FitMapName(const QString &Text, const QString &What)
{
    // Names are cut to MapNameSize characters before they are compared or stored. The caller gets
    // the cut name back, so the search for duplicates runs on the text that is really kept.
    const QString name = SysUtils::LeftChars(Text, MapNameSize);
    if (name.size() < Text.size())
        AppHooks::ShowMessage(QStringLiteral("The %1 name is longer than %2 characters and was shortened to \"%3\".")
                                  .arg(What)
                                  .arg(MapNameSize)
                                  .arg(name));
    return name;
}

void TMapLayer::SetDescription(const QString &Text)
{
    if (FGroup && (FGroup->Flags() & gfLayersLocked))
        throw EMapError(LockedGroupText(FGroup->Description()));
    AcquireLock();
    const QString name = FitMapName(Text, QStringLiteral("layer"));
    TMapLayer *other = FMap ? FMap->FindLayer(name) : nullptr;
    // Finding the layer itself is no clash, so changing only the case of its own name works. For a
    // real clash the layer is renamed and the user told, whereas a layer group raises an error.
    if (other && other != this) {
        FDescription = GetUniqueLayerName(name);
        AppHooks::ShowMessage(QStringLiteral("Warning: Layer %1 already existed whilst loading .. renamed to %2")
                                  .arg(QLatin1Char('\'') + name + QLatin1Char('\''), FDescription));
    } else {
        FDescription = name;
    }
    if (!FLoading)
        SetFlags(FFlags | lfModified);
}

void TMapLayer::SetLayerGroup(TMapLayerGroup *Group)
{
    // The lock comes first, so a refusal leaves the layer in its old group.
    AcquireLock();
    if (FGroup)
        FGroup->Layers().Remove(this);
    FGroup = Group;
    // With a null Group the layer belongs to no group but keeps its FMap, so ID and read-only
    // checks still work.
    if (Group) {
        FMap = Group->Map();
        Group->Layers().Add(this);
        if (FFlags & lfInMemory)
            Group->UpdateBounds();
    }
    // AcquireLock sets this flag only when it really claims the row. Setting it here covers the
    // early returns too, such as fast-add mode or a user ID of 0.
    FFlags |= lfModified;
    if (!MapStore::Terminating())
        MapGlobal::DebugOutput(QStringLiteral("TMapLayer.SetLayerGroup: ") + FDescription +
                               QStringLiteral(" Modified"));
}

void TMapLayer::SetMinViewSize(double Value)
{
    SetViewSize(FMinViewSize, Value);
}

void TMapLayer::SetMaxViewSize(double Value)
{
    SetViewSize(FMaxViewSize, Value);
}

void TMapLayer::SetViewSize(double &Field, double Value)
{
    // An unchanged value returns before the lock, so setting the same size again neither contacts
    // the database nor marks the layer.
    if (Value == Field)
        return;
    AcquireLock();
    Field = Value;
    OnModify();
}

void TMapLayer::SetRestrictedObjectType(int Type)
{
    if (Type == FRestrictedObjectType)
        return;
    AcquireLock();
    FRestrictedObjectType = Type;
    // Lifting the restriction with 0 leaves LastObjectType as it was.
    if (Type != 0)
        LastObjectType = Type;
    OnModify();
}

QString TMapLayer::FlagsToStr() const
{
    QStringList words;
    if (FFlags & lfVisible)
        words << QStringLiteral("Visible");
    if (FFlags & lfModified)
        words << QStringLiteral("Modified");
    // One of the two words always appears, unlike the others. A new layer in a plain group reads
    // "[Visible,Modified,Edit,InMemory]".
    words << (FFlags & lfEditable ? QStringLiteral("Edit") : QStringLiteral("Locked"));
    const std::pair<int, const char *> named[] = {
        {lfFixed, "Fixed"},     {lfHasData, "HasData"},          {lfInMemory, "InMemory"},
        {lfSystemWork, "Work"}, {lfManualLoading, "ManualLoad"}, {lfTrackChanges, "TrackChanges"}};
    for (const auto &n : named)
        if (FFlags & n.first)
            words << QLatin1String(n.second);
    return QLatin1Char('[') + words.join(QLatin1Char(',')) + QLatin1Char(']');
}

void TMapLayer::OnBeforeModify()
{
    // The constructor hooks this to the object list, so adding or removing an object claims the
    // layer just as a direct edit does.
    AcquireLock();
}

void TMapLayer::OnModify()
{
    // Objects arriving through bulk adding or loading are not edits by the user, so they leave the
    // layer unmarked.
    if (!Manager()->FastAdd() && !FLoading)
        FFlags |= lfModified;
}

void TMapLayer::ForceLoad()
{
    if (FFlags & lfInMemory)
        return;
    LoadFromFile();
}

void TMapLayer::Unload()
{
    MapGlobal::DebugOutput(QStringLiteral("Unloading Layer \"") + FDescription + QLatin1Char('"'));
    if (!(FFlags & lfInMemory))
        return;
    while (FObjects->Count() > 0) {
        TMapObject *object = FObjects->GetObject(0);
        delete object;
        if (FObjects->Count() > 0 && FObjects->GetObject(0) == object)
            Quietly(*FObjects, [](TMapList &l) { l.Delete(0); });
    }
    // A work layer keeps lfInMemory although it is now empty, so ForceLoad will not try to read it
    // back.
    if (!(FFlags & lfSystemWork))
        FFlags &= ~lfInMemory;
}

void TMapLayer::UpdateBounds()
{
    // A layer that is not loaded has no objects to measure, so its present box is kept instead of
    // being cleared.
    if (!(FFlags & lfInMemory))
        return;
    ClearBoundRect(FBoundRect);
    for (TMapObject *object : *FObjects) {
        object->UpdateBounds();
        UnionBoundRect(FBoundRect, object->BoundRect());
    }
}

TMapObject *TMapLayer::FindObjectID(int ID)
{
    for (TMapObject *object : *FObjects)
        if (object->GetID() == ID)
            return object;
    return nullptr;
}

// Distance is measured to the vertices, not to the lines between them. A long fence passing 10
// units away with its ends 500 away loses to a point object at 100. On a tie the earlier object
// wins, and a layer without points gives null.
TMapObject *TMapLayer::GetNearestObject(double X, double Y) const
{
    TMapObject *nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (TMapObject *object : *FObjects)
        for (int i = 0; i < object->PointCount(); ++i) {
            const double d = MapCoords::Distance(X, Y, object->Point(i)->GetX(), object->Point(i)->GetY());
            if (d < best) {
                best = d;
                nearest = object;
            }
        }
    return nearest;
}

void TMapLayer::DeleteAttachedObjects(int ID)
{
    // Running backwards keeps the indexes still to come valid. The second bounds check covers a
    // deletion that takes more than one object out of the list.
    for (int i = FObjects->Count() - 1; i >= 0; --i)
        if (i < FObjects->Count() && FObjects->GetObject(i)->ExtraID == ID)
            delete FObjects->GetObject(i);
}

double TMapLayer::Area() const
{
    // A layer that is not loaded reports 0 instead of loading itself; AreaString turns that into
    // an empty text.
    double area = 0;
    if (FFlags & lfInMemory)
        for (TMapObject *object : *FObjects)
            area += object->Area();
    return area;
}

double TMapLayer::Length() const
{
    double length = 0;
    if (FFlags & lfInMemory)
        for (TMapObject *object : *FObjects)
            length += object->Length();
    return length;
}

QString TMapLayer::AreaString() const
{
    const double area = Area();
    return (FFlags & lfInMemory) && area > 0 ? MapCoords::BestTextArea(area) : QString();
}

QString TMapLayer::LengthString() const
{
    const double length = Length();
    return (FFlags & lfInMemory) && length > 0 ? MapCoords::BestTextDistance(length) : QString();
}

TMapLayer *TMapLayer::Copy(const QString &Name)
{
    // The copy lands in the same group and is named like a new layer, so a name already in use
    // gets a number, and a locked group raises an error.
    TMapLayer *copy = FMap->CreateLayer(FGroup, Name);
    // Current objects only: history copies stay with their layer.
    for (TMapObject *object : *FObjects)
        if (object->ExpiryDate == 0)
            object->CopyToLayer(copy);
    return copy;
}

bool TMapLayer::ExistsOnDisk()
{
    return RowExists(QStringLiteral("SELECT LayerID FROM Layers WHERE LayerID=%1").arg(GetID()));
}

// The edit lock of the layer's row: a conditional UPDATE and a read-back, retried LockRetries times.
void TMapLayer::AcquireLock()
{
    TMapManager *m = Manager();
    // lfModified means the row is already claimed or the layer is new, so repeated edits cost no
    // query. A user ID of 0 switches locking off.
    if (FLoading || (FFlags & lfModified) || m->FastAdd() || m->UserID == 0)
        return;
    if (FMap && FMap->ReadOnly())
        throw EMapReadOnly(QStringLiteral("The map is \"view only\" and cannot be edited."));
    const int id = GetID();
    const int stored = dbMapUtil::MapSQLScalar(QStringLiteral("SELECT Revision FROM Layers WHERE LayerID=%1").arg(id),
                                               0, {spMapNoClientID}, QString());
    // A differing revision means someone saved the layer after it was loaded here. Editing the old
    // copy could overwrite that work, so this is refused before a lock is attempted.
    if (stored != Revision)
        throw EMapLockError(QStringLiteral("You cannot edit this layer, as another user has edited it in since you "
                                           "have loaded it.\r\nYou will need to revert/restart mapping to get the "
                                           "latest revision of the layer."));
    // Each way out below pops the cursor once: success, an exception, and running out of attempts.
    MapGlobal::PushCursorWait();
    try {
        for (int attempt = 0; attempt < m->LockRetries; ++attempt) {
            // The condition on LockedByID lets just one user win, since for a second user the
            // update changes no row. Writing and testing in one statement leaves no gap in which
            // two users could both see the row as free.
            dbMapUtil::MapSQLExec(
                QStringLiteral("UPDATE Layers SET LockedByID=%1, LockDateTime=%2 WHERE LayerID=%3 AND "
                               "LockedByID IS NULL")
                    .arg(m->UserID)
                    .arg(dbMapUtil::SQLDateAndTime(m->GetNow()))
                    .arg(id),
                {spMapNoClientID});
            auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT LockedByID FROM Layers WHERE LayerID=%1").arg(id),
                                               {spMapNoClientID});
            // The read-back tells who holds the row. Our own number counts as success, also when
            // left from an earlier claim, and so does a missing row, because a layer not yet saved
            // cannot be held by others.
            if (q->IsEmpty() || q->Field(0)->AsInteger() == m->UserID) {
                FFlags |= lfModified;
                MapGlobal::PopCursorWait();
                return;
            }
            // The wait follows each failed attempt, the last one included, so 3 retries at 500
            // milliseconds take about 1.5 seconds before the error.
            LockSleeper()(m->LockTimeoutMilliSecs);
        }
    } catch (...) {
        MapGlobal::PopCursorWait();
        throw;
    }
    MapGlobal::PopCursorWait();
    throw EMapLockError(
        QStringLiteral("Layer \"%1\" is currently locked by another user and cannot be edited.").arg(FDescription));
}

void TMapLayer::ReleaseLock()
{
    TMapManager *m = Manager();
    // The caller must clear lfModified first, as SetFlags does; otherwise the lock is kept.
    if ((FMap && FMap->ReadOnly()) || FLoading || m->UserID == 0 || (FFlags & lfModified))
        return;
    // Matching on LockedByID frees only our own claim and leaves another user's lock alone.
    dbMapUtil::MapSQLExec(
        QStringLiteral("UPDATE Layers SET LockedByID=NULL, LockDateTime=NULL WHERE LayerID=%1 AND LockedByID=%2")
            .arg(GetID())
            .arg(m->UserID),
        {spMapNoClientID});
}

bool TMapLayer::IsLockedByMe() const
{
    // FLayerID is read directly because GetID would give an unnumbered layer a number, which a
    // mere question should not do.
    TMapManager *m = Manager();
    if (m->UserID == 0)
        return true;
    // The row says who holds the layer, also for a layer with changes; a layer never saved has no holder but us.
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT LockedByID FROM Layers WHERE LayerID=%1").arg(FLayerID),
                                       {spMapNoClientID});
    return q->IsEmpty() || q->Field(0)->AsInteger() == m->UserID;
}

// ---- Layer groups --------------------------------------------------------------------------------------------

TMapLayerGroup *TMapLayerGroup::Create(TMap *Map)
{
    if (!Map)
        throw EMapError(QStringLiteral("No map specified for new layer group"));
    return new TMapLayerGroup(Map);
}

TMapLayerGroup::TMapLayerGroup(TMap *Map) : FMap(Map), FLayers(std::make_unique<TMapLayers>())
{
    ClearBoundRect(FBoundRect);
    // The group joins the map before it has a name, so a caller that fails to name it has to
    // delete it again, as CreateLayerGroup does.
    Map->Groups().Add(this);
}

TMapLayerGroup::~TMapLayerGroup()
{
    if (!MapStore::Terminating()) {
        Manager()->ClearActiveEdit(this);
        if (!(FFlags & gfSystemWork) && FMap)
            FMap->SetModified(true);
    }
    // Each layer takes itself out of FLayers as it is freed, which ends the loop. The check on the
    // first entry stops a layer whose removal failed from being freed a second time.
    while (FLayers->Count() > 0) {
        TMapLayer *layer = FLayers->GetLayer(0);
        delete layer;
        if (FLayers->Count() > 0 && FLayers->GetLayer(0) == layer)
            Quietly(*FLayers, [](TMapList &l) { l.Delete(0); });
    }
    if (FMap)
        LeaveQuietly(FMap->Groups(), this);
}

int TMapLayerGroup::GetID()
{
    // Groups draw from the same counter as layers, so a group and a layer numbered from it do not
    // share an ID.
    if (FGroupID == -9999)
        FGroupID = FMap && FMap->ReadOnly() ? Manager()->NextReadOnlyID() : Manager()->NextLayerID();
    return FGroupID;
}

void TMapLayerGroup::SetDescription(const QString &Text)
{
    const QString name = FitMapName(Text, QStringLiteral("layer group"));
    // Only groups of this map are compared, and a clash raises with the old name kept.
    if (FMap && FMap->FindLayerGroup(name))
        throw EMapError(QStringLiteral("A layer group by the name ") + name + QStringLiteral(" already exists."));
    FDescription = name;
}

void TMapLayerGroup::SetFlags(TMapLayerGroupFlags Flags)
{
    // A change made through here always adds gfModified, so the mark cannot be cleared this way;
    // ClearModifiedFlags writes FFlags directly for that reason.
    if (Flags != FFlags)
        FFlags = Flags | gfModified;
}

QString TMapLayerGroup::FlagsToStr() const
{
    QStringList words;
    const std::pair<int, const char *> named[] = {
        {gfFixed, "Fixed"}, {gfHasData, "HasData"}, {gfSystemWork, "Work"}, {gfManualLoading, "ManualLoad"}};
    for (const auto &n : named)
        if (FFlags & n.first)
            words << QLatin1String(n.second);
    return QLatin1Char('[') + words.join(QLatin1Char(',')) + QLatin1Char(']');
}

TMapLayer *TMapLayerGroup::CreateLayer(const QString &Name)
{
    TMapLayer *layer = TMapLayer::Create(this);
    // The marker name "$AUTO$" asks for a numbered name: with a counter value of 12 the layer is
    // called "Layer 12".
    if (Name == QLatin1String("$AUTO$"))
        layer->SetDescription(QStringLiteral("Layer ") +
                              QString::number(Manager()->GetNextID(QStringLiteral("UsrLayerID"))));
    else
        layer->SetDescription(Name);
    return layer;
}

TMapLayer *TMapLayerGroup::FindLayer(const QString &Name) const
{
    // Outer spaces and case are ignored here, while the map-wide FindLayer ignores case only. A
    // layer stored as "Farm " is found by "farm" in its group but not through the map.
    const QString name = Name.trimmed();
    for (TMapLayer *layer : *FLayers)
        if (layer->Description().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return layer;
    return nullptr;
}

TMapLayer *TMapLayerGroup::FindLayerID(int ID) const
{
    // Comparing through GetID gives a number to each unnumbered layer met on the way.
    for (TMapLayer *layer : *FLayers)
        if (layer->GetID() == ID)
            return layer;
    return nullptr;
}

TMapObject *TMapLayerGroup::FindObjectID(int ID) const
{
    for (TMapLayer *layer : *FLayers)
        if (TMapObject *object = layer->FindObjectID(ID))
            return object;
    return nullptr;
}

void TMapLayerGroup::UpdateBounds()
{
    ClearBoundRect(FBoundRect);
    for (TMapLayer *layer : *FLayers) {
        layer->UpdateBounds();
        UnionBoundRect(FBoundRect, layer->BoundRect());
    }
}

bool TMapLayerGroup::ExistsOnDisk()
{
    return RowExists(QStringLiteral("SELECT LayerGroupID FROM LayerGroups WHERE LayerGroupID=%1").arg(GetID()));
}

// ---- Maps ----------------------------------------------------------------------------------------------------

void TMap::Initialise()
{
    // Both constructors share this. The map joins the manager's list at the end, when its groups
    // list exists, so code walking the list does not meet a map without one.
    CreatedOn = SysUtils::Now();
    CoordSystem = DefaultCoordSystem;
    FBoundRect = Manager()->DefaultMapBounds;
    FGroups = std::make_unique<TMapLayerGroups>();
    Manager()->FMaps->Add(this);
}

TMap::TMap()
{
    Initialise();
}

TMap::TMap(int MapID)
{
    Initialise();
    try {
        SetID(MapID);
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the map must be taken off
        // the manager's list here, or the list would keep a pointer to freed memory.
        LeaveQuietly(*Manager()->FMaps, this);
        throw;
    }
}

TMap::~TMap()
{
    const bool terminating = MapStore::Terminating();
    TMapManager *m = Manager();
    const bool fast = m->FastAdd();
    // Fast-add mode stops the layers from claiming locks or being marked while they are taken
    // apart. The previous state is put back afterwards, because the caller may have been in this
    // mode already.
    if (!terminating)
        m->SetFastAddNoUpdate(true);
    while (FGroups->Count() > 0) {
        TMapLayerGroup *group = FGroups->GetLayerGroup(0);
        delete group;
        if (FGroups->Count() > 0 && FGroups->GetLayerGroup(0) == group)
            Quietly(*FGroups, [](TMapList &l) { l.Delete(0); });
    }
    if (!terminating)
        m->SetFastAddNoUpdate(fast);
    LeaveQuietly(*m->FMaps, this);
    // The manager's work group belongs to its work map and has just been freed with it, so both
    // pointers are cleared together.
    if (m->FWorkMap == this) {
        m->FWorkMap = nullptr;
        m->FWorkGroup = nullptr;
    }
    if (!terminating)
        for (int i = 0; i < ViewManager::Count(); ++i)
            ViewManager::View(i)->RemoveMap(this);
}

int TMap::GetID()
{
    if (FMapID == -9999)
        FMapID = FReadOnly ? Manager()->NextReadOnlyID() : Manager()->NextMapID();
    return FMapID;
}

void TMap::SetID(int ID)
{
    // Two maps with one ID would be two copies of the same stored data, so the second is refused
    // before FMapID changes.
    if (Manager()->FindMapID(ID))
        throw EMapError(QStringLiteral("An attempt to load the same map into memory twice occurred - Aborted."));
    FMapID = ID;
}

void TMap::SetFlags(TMapFlags Flags)
{
    // The exclusive or picks out the bits that differ, so only switching mfRestricted on or off
    // marks the map as modified; other flags change silently.
    if ((Flags ^ FFlags) & mfRestricted)
        FModified = true;
    FFlags = Flags;
}

QString TMap::GetCoordSystemText() const
{
    return MapCoords::CoordSystemAsText(CoordSystem);
}

void TMap::SetCoordSystemText(const QString &Text)
{
    CoordSystem = MapCoords::TextAsCoordSystem(Text);
}

// A true answer is remembered until ClearModifiedFlags runs, while a false one is worked out again
// on each call. The search goes from objects to groups to layers, and each stage runs only if the
// earlier ones found nothing.
bool TMap::GetModified()
{
    if (FModified)
        return true;
    bool found = false;
    EnumAllObjects(
        [this, &found](TMapObject *Object, void *, bool &Stop) {
            TMapLayer *layer = Object->Layer();
            // Objects that are not to be saved, and those on work layers, do not make the map
            // count as changed.
            if ((Object->Flags() & ofModified) && !(Object->Flags() & ofNotSaved) && layer &&
                !(layer->Flags() & lfSystemWork)) {
                MapGlobal::DebugOutput(QStringLiteral("IsModifiedProc: Layer ") + layer->Description() +
                                       QStringLiteral(", Obj#") + QString::number(Object->ObjectIDValue()) +
                                       QStringLiteral(" modified"));
                found = Stop = true;
            }
        },
        nullptr);
    if (!found)
        for (TMapLayerGroup *group : *FGroups)
            if (group->Flags() & gfModified) {
                found = true;
                break;
            }
    if (!found)
        for (TMapLayerGroup *group : *FGroups)
            for (TMapLayer *layer : group->Layers())
                if ((layer->Flags() & lfModified) && !(layer->Flags() & lfSystemWork)) {
                    found = true;
                    break;
                }
    FModified = found;
    return FModified;
}

void TMap::ClearModifiedFlags()
{
    TMapManager *m = Manager();
    const bool fast = m->FastAdd();
    // Fast-add mode keeps the layers' OnModify from setting lfModified again while the objects'
    // flags are rewritten.
    m->SetFastAddNoUpdate(true);
    EnumAllObjects([](TMapObject *Object, void *, bool &) { Object->SetFlags(Object->Flags() & ~ofModified); },
                   nullptr);
    m->SetFastAddNoUpdate(fast);
    for (TMapLayerGroup *group : *FGroups) {
        // The fields are written directly on purpose: the group's SetFlags would add gfModified
        // again, and the layer's SetFlags would also run ReleaseLock.
        group->FFlags &= ~gfModified;
        for (TMapLayer *layer : group->Layers())
            layer->FFlags &= ~lfModified;
    }
    FModified = false;
}

void TMap::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    if (!FEditableLayerIDs)
        FEditableLayerIDs = std::make_unique<QList<int>>();
    // FReadOnly must change before the layers' flags do. A layer strips lfEditable for as long as
    // its map is read-only, so restoring the flags first would have no effect.
    FReadOnly = Value;
    if (Value) {
        FEditableLayerIDs->clear();
        for (TMapLayerGroup *group : *FGroups)
            for (TMapLayer *layer : group->Layers()) {
                // The layers that were editable are remembered by ID, so that lifting the
                // read-only state does not unlock layers that were locked before it.
                if (layer->Flags() & lfEditable)
                    FEditableLayerIDs->append(layer->GetID());
                layer->SetFlags(layer->Flags() & ~lfEditable);
            }
        return;
    }
    // IDs are used instead of pointers, so a layer deleted in the meantime is simply not found and
    // is skipped.
    for (const int id : std::as_const(*FEditableLayerIDs))
        if (TMapLayer *layer = FindLayerID(id))
            layer->SetFlags(layer->Flags() | lfEditable);
}

TMapLayerGroup *TMap::CreateLayerGroup(const QString &Name)
{
    TMapLayerGroup *group = TMapLayerGroup::Create(this);
    try {
        group->SetDescription(Name);
    } catch (...) {
        // A group that cannot have its name is not kept.
        delete group;
        throw;
    }
    return group;
}

TMapLayer *TMap::CreateLayer(TMapLayerGroup *Group, const QString &Name)
{
    // The new layer's map is the one Group belongs to, not necessarily this one, so Group should
    // be one of this map's own groups.
    TMapLayer *layer = TMapLayer::Create(Group);
    layer->SetDescription(Name);
    return layer;
}

void TMap::CreateMap()
{
    throw EMapError(QStringLiteral("CreateMap not supported in this release"));
}

TMapLayer *TMap::FindLayer(const QString &Name) const
{
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers())
            if (layer->Description().compare(Name, Qt::CaseInsensitive) == 0)
                return layer;
    return nullptr;
}

TMapLayer *TMap::FindLayerID(int ID) const
{
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers())
            if (layer->GetID() == ID)
                return layer;
    return nullptr;
}

TMapLayerGroup *TMap::FindLayerGroupID(int ID) const
{
    for (TMapLayerGroup *group : *FGroups)
        if (group->GetID() == ID)
            return group;
    return nullptr;
}

TMapLayerGroup *TMap::FindLayerGroup(const QString &Name) const
{
    // A match including spaces is preferred. With both "Farm " and "Farm" present, asking for
    // "Farm" returns the second even if the first comes earlier; only without such a match are
    // outer spaces ignored.
    for (TMapLayerGroup *group : *FGroups)
        if (group->Description().compare(Name, Qt::CaseInsensitive) == 0)
            return group;
    const QString name = Name.trimmed();
    for (TMapLayerGroup *group : *FGroups)
        if (group->Description().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return group;
    return nullptr;
}

TMapObject *TMap::FindObjectID(int ID)
{
    TMapObject *found = nullptr;
    EnumAllObjects(
        [ID, &found](TMapObject *Object, void *, bool &Stop) {
            if (Object->GetID() == ID) {
                found = Object;
                Stop = true;
            }
        },
        nullptr);
    return found;
}

// Visits the objects group by group until the callback sets its Stop argument, and returns true if
// it was stopped. Value is handed through untouched. The callback should not add or remove
// objects, layers or groups, because the lists are being iterated while it runs.
bool TMap::EnumAllObjects(const TEnumObjectsCallback &Callback, void *Value)
{
    bool stop = false;
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers()) {
            // Under the alternate host hidden layers are left out, so searches built on this
            // function, such as FindObjectID, do not see their objects there.
            if (gAlternateHost && !layer->GetVisible())
                continue;
            for (TMapObject *object : layer->Objects()) {
                Callback(object, Value, stop);
                if (stop)
                    return true;
            }
        }
    return stop;
}

void TMap::ClearObjectFlags()
{
    EnumAllObjects(
        [](TMapObject *Object, void *, bool &) {
            Object->SetFlags((Object->Flags() | ofVisible) &
                             ~(ofSelectedColor_CroppedArea | ofSelectableColor_PaddockOrUnCroppedArea));
        },
        nullptr);
}

void TMap::UpdateBounds()
{
    // The box starts empty and grows by each group's box, so groups and layers are recalculated on
    // the way; a layer that is not loaded contributes the box it already has.
    ClearBoundRect(FBoundRect);
    for (TMapLayerGroup *group : *FGroups) {
        group->UpdateBounds();
        UnionBoundRect(FBoundRect, group->BoundRect());
    }
}

// Unlike UpdateBounds this reads in each layer and object first, so the boxes come from real
// geometry and not from remembered values. On a large map that is slow, hence the wait cursor.
void TMap::ForceUpdateBounds()
{
    MapGlobal::PushCursorWait();
    try {
        for (TMapLayerGroup *group : *FGroups) {
            for (TMapLayer *layer : group->Layers()) {
                layer->ForceLoad();
                for (TMapObject *object : layer->Objects())
                    object->ForceLoad();
                ClearBoundRect(layer->FBoundRect);
            }
            ClearBoundRect(group->FBoundRect);
            group->UpdateBounds();
        }
        UpdateBounds();
    } catch (...) {
        MapGlobal::PopCursorWait();
        throw;
    }
    MapGlobal::PopCursorWait();
}

int TMap::FixedLayersCount() const
{
    int n = 0;
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers())
            n += (layer->Flags() & lfFixed) ? 1 : 0;
    return n;
}

int TMap::UserLayersCount() const
{
    int n = 0;
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers())
            n += (layer->Flags() & lfFixed) ? 0 : 1;
    return n;
}

void TMap::DeleteLayerGroupFromFile(int GroupID)
{
    QList<int> layers;
    {
        // The IDs are collected and the query closed before deletion starts, so no rows are
        // removed underneath an open result. The layers go before the group, which leaves no layer
        // row pointing at a missing group if it stops halfway.
        auto q = dbMapUtil::MapCreateQuery(
            QStringLiteral("SELECT LayerID FROM Layers WHERE LayerGroupID=%1").arg(GroupID), {spMapNoClientID});
        for (q->First(); !q->Eof(); q->Next())
            layers << q->Field(0)->AsInteger();
    }
    for (const int id : layers)
        DeleteLayerFromFile(id);
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM LayerGroups WHERE LayerGroupID=%1").arg(GroupID),
                          {spMapNoClientID});
}

void TMap::DeleteLayerFromFile(int LayerID)
{
    // If the layer is loaded here, its lock is claimed first. Should another user hold it, this
    // raises before a single row has gone.
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers())
            if (layer->LayerIDValue() == LayerID)
                layer->AcquireLock();
    QList<int> objects;
    {
        auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT ObjectID FROM Objects WHERE LayerID=%1").arg(LayerID),
                                           {spMapNoClientID});
        for (q->First(); !q->Eof(); q->Next())
            objects << q->Field(0)->AsInteger();
    }
    // Each object is deleted in a transaction of its own, or in a savepoint when a transaction is
    // already open. The layer's row goes last, so a failure halfway leaves the remaining objects
    // with their layer.
    for (const int id : objects)
        DeleteObjectFromFile(id);
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM Layers WHERE LayerID=%1").arg(LayerID), {spMapNoClientID});
}

void TMap::DeleteObjectFromFile(int ObjectID)
{
    MapStoreIntern::DeleteStoredObject(ObjectID);
}

namespace {

// A savepoint statement run many times a save (one per object): prepared once and kept by the engine.
void RunKept(const QString &SQL)
{
    TCachedStatement statement(SQL);
    statement.Step();
}

} // namespace

MapStoreIntern::TStoreTransaction::TStoreTransaction(const QString &Name)
{
    TEngine &engine = TEngine::Instance();
    // The store's statements run on the alias's own database, so only a savepoint of the one connection undoes
    // them when this part fails inside a transaction already open.
    if (engine.AnyTransaction() && engine.RealTransactionOpen()) {
        // A savepoint nests inside the open transaction, so undoing this part keeps the caller's
        // earlier work. Name becomes part of the SQL text and must therefore be a plain
        // identifier; a non-empty FSavepoint is also how Commit and the destructor tell the two
        // kinds apart.
        FSavepoint = Name;
        RunKept(QStringLiteral("SAVEPOINT ") + FSavepoint);
    } else {
        FDatabase.SetDatabaseName(Name);
        FDatabase.SetAliasName(TMapManager::DatabaseAlias());
        FDatabase.StartTransaction();
    }
    FOpen = true;
}

MapStoreIntern::TStoreTransaction::~TStoreTransaction()
{
    // Leaving the scope without Commit undoes the work, so callers need no error handling of their
    // own for that.
    if (!FOpen)
        return;
    try {
        if (FSavepoint.isEmpty()) {
            if (FDatabase.InTransaction())
                FDatabase.Rollback();
        } else if (TEngine::Instance().RealTransactionOpen()) {
            // ROLLBACK TO undoes the changes but leaves the savepoint itself open; the RELEASE
            // after it takes it off the stack.
            TEngine::Instance().Exec(QStringLiteral("ROLLBACK TO ") + FSavepoint);
            TEngine::Instance().Exec(QStringLiteral("RELEASE ") + FSavepoint);
        }
    } catch (...) {
        // Leaving after a failure: the failure itself is what the caller reports.
    }
}

void MapStoreIntern::TStoreTransaction::Commit()
{
    if (FSavepoint.isEmpty())
        FDatabase.Commit();
    else
        RunKept(QStringLiteral("RELEASE ") + FSavepoint);
    // Cleared only after the commit has succeeded; if that raises, the destructor still rolls
    // back.
    FOpen = false;
}

void MapStoreIntern::DeleteStoredObject(int ObjectID)
{
    auto q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT PointTableID FROM Objects WHERE ObjectID=%1").arg(ObjectID), {spMapNoClientID});
    // The points can sit in one of several tables, and only the object's row says which. Without
    // the row there is nothing to look up, so an unknown ID is quietly accepted.
    if (q->IsEmpty())
        return;
    const QString table = TMap::GetTableIDName(q->Field(0)->AsInteger());
    // The reading query is closed before the transaction starts writing to the same table.
    q.reset();
    // A row never stays without its points, nor points without their row.
    TStoreTransaction transaction(QStringLiteral("MapObjectDelete"));
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM %1 WHERE ObjectID=%2").arg(table).arg(ObjectID),
                          {spMapNoClientID});
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM Objects WHERE ObjectID=%1").arg(ObjectID), {spMapNoClientID});
    transaction.Commit();
}

void TMap::DeleteLayerGroup(TMapLayerGroup *Group)
{
    // A null group or one belonging to a different map is ignored. The stored rows are not touched
    // here; DeleteLayerGroupFromFile does that.
    if (Group && Group->Map() == this)
        delete Group;
}

// Writes one line of fixed-width columns per point. The object number runs on across layers and
// groups, so lines with the same number belong to one object. Only objects currently in memory
// appear, because nothing is loaded here.
void TMap::SaveToTextFile(const QString &FileName)
{
    QByteArray text;
    int number = 0;
    for (TMapLayerGroup *group : *FGroups)
        for (TMapLayer *layer : group->Layers())
            for (TMapObject *object : layer->Objects()) {
                ++number;
                const TMapObjectStyle &s = object->Style();
                for (int i = 0; i < object->PointCount(); ++i) {
                    const TMapPoint *p = object->Point(i);
                    // Line width and fill style share one column, the width in the tens: width 3
                    // with fill style 2 is written as 32.
                    text += QString::asprintf("%11.2f%11.2f%12d%12d%12d%12.2f%12d%12s\r\n", p->GetX(), p->GetY(),
                                              layer->GetID(), s.stLineColor, number, p->GetZ(),
                                              s.stLineWidth * 10 + s.stFillStyle, "...........")
                                .toLatin1();
                }
            }
    TextFiles::WriteFileWhole(FileName, text);
}

QString TMap::GetTableIDName(int ID)
{
    static const char *const names[] = {"Points3d",         "Points3dText",     "Points3dNotes",   "Points3dVar10x10",
                                        "Points3dVar20x10", "Points3dVar10x50", "Points3dVar20x50"};
    // IDs start at 1 while the array starts at 0, so 1 gives "Points3d" and 7 gives
    // "Points3dVar20x50". The check matters because the result goes straight into SQL text as a
    // table name.
    if (ID < 1 || ID > 7)
        throw Exception(QStringLiteral("TableID type %1 not supported in GetTableIDName").arg(ID));
    return QLatin1String(names[ID - 1]);
}

TMapField TMap::MapField(TMapFieldType FieldType, const QString &Name, int Size)
{
    return {FieldType, Name, Size};
}

void TMap::CreateUserPointTable(int DataType, const QString &, const std::vector<TMapField> &)
{
    const int type = DataType == 4 ? 4 + 16384 : DataType;
    if (type < 0 || type > 16384)
        throw EMapError(QStringLiteral("DataType out of range when trying to create a user point table"));
}
