/*
 * Builds, changes, copies and destroys map objects, and keeps the table of type names and the
 * registry that decides which class a type code creates. The type code drives the rest: editing
 * abilities, vertex limits, point table and what the destructor has to clean up. Changes follow
 * one order, first the layer's lock, then the change, then the modified flag, because an object
 * already flagged asks for no lock. In the manager's FastAdd mode locks, flags and bounds updates
 * are largely skipped for bulk work. Vertices can be unloaded and read back on demand, and parts
 * are views worked out from break flags on the vertices.
 */
#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapStoreIntern.h"

#include <QCoreApplication>
#include <QFont>

#include <algorithm>

using namespace MapStoreIntern;

// Searched from the top in both directions. Code 15 appears twice, so it is shown as "Logo", while
// both "Logo" and "WayPoint" are read as 15; swapping those entries would change the displayed
// name.
const TObjectTypeEntry ObjectEntries[20] = {
    {1, "Polygon"},    {2, "Line"},         {3, "Point"},    {4, "Circle"},         {5, "Symbol"},
    {6, "Label"},      {7, "Note"},         {8, "Image"},    {9, "Scale"},          {10, "Map Section"},
    {11, "Rectangle"}, {12, "North Arrow"}, {13, "Legend"},  {14, "Metafile"},      {15, "Logo"},
    {15, "WayPoint"},  {0, "Any"},          {32768, "None"}, {17, "Inner Polygon"}, {18, "Outer Polygon"}};

namespace {

// The destructor's own names, by code 0 to 15.
const char *const DeleteNames[16] = {"Any",         "Polygon", "Line",     "Point", "Circle",  "Symbol",
                                     "Label",       "Note",    "Image",    "Scale", "MapView", "Rectangle",
                                     "North Arrow", "Legend",  "MetaFile", "Logo"};

const QString NoLayerText = QStringLiteral("No destination layer set when trying to add a new object");

// Factory may be empty. The type is then known through its prototype, but its objects are created
// as plain TMapObject.
struct TRegistered {
    TMapObject *Prototype;
    TMapObjectFactory Factory;
};

// The list is built on first use, so static initialisers in other source files can register their
// types whatever order they run in.
std::vector<TRegistered> &Registry()
{
    static std::vector<TRegistered> registry;
    return registry;
}

// Type 32768 is accepted without a layer, and the constructor leaves it without a point list. The
// one instance lives until the program ends.
TMapObject *BarePrototype()
{
    static TMapObject *bare = new TMapObject(nullptr, 32768);
    return bare;
}

} // namespace

// Codes outside the table are still given a name: 99 becomes "User #99". StrToObjectType does not
// read that form back and throws for it.
QString ObjectTypeToStr(int Code)
{
    for (const TObjectTypeEntry &e : ObjectEntries)
        if (e.Code == Code)
            return QLatin1String(e.Name);
    return QStringLiteral("User #") + QString::number(Code);
}

int StrToObjectType(const QString &Name)
{
    for (const TObjectTypeEntry &e : ObjectEntries)
        if (Name.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0)
            return e.Code;
    throw EMapError(QStringLiteral("Unknown object called \"%1\".").arg(Name));
}

void RegisterMapObjectClass(TMapObject *Prototype)
{
    RegisterMapObjectFactory(Prototype, {});
}

// Duplicates are recognised by the prototype pointer, not by its type code. Two prototypes with
// the same code are both accepted, and lookups then find the one registered first. The pointer is
// kept, so the prototype must stay alive.
void RegisterMapObjectFactory(TMapObject *Prototype, const TMapObjectFactory &Factory)
{
    for (const TRegistered &r : Registry())
        if (r.Prototype == Prototype)
            throw Exception(QStringLiteral("MapObject already registered!"));
    Registry().push_back({Prototype, Factory});
}

// Does not return null: an unregistered code gets the bare prototype, recognisable by its type
// 32768.
TMapObject *GetMapObjectClass(int Code)
{
    for (const TRegistered &r : Registry())
        if (r.Prototype->ObjectType == Code)
            return r.Prototype;
    return BarePrototype();
}

// Entries without a factory are passed over, so a later registration of the same code that has one
// can still be used.
TMapObject *CreateRegisteredObject(TMapLayer *Layer, int ObjectType)
{
    for (const TRegistered &r : Registry())
        if (r.Prototype->ObjectType == ObjectType && r.Factory)
            return r.Factory(Layer, ObjectType);
    return new TMapObject(Layer, ObjectType);
}

// The single source of what each type can do. Validate reads the vertex minimums, UpdateBounds the
// pick border, and the measuring texts the area and length bits. An unknown type gets 0, and so
// has neither abilities nor limits.
TEditCaps EditCapsOfType(int ObjectType)
{
    switch (ObjectType) {
    case 1:
    case 17:
    case 18:
        return ecCanCreate | ecCanInsert | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecHasArea |
               ecHasLength | ecUseRubber | ecIsClosed | ecMin3Points | ecLineStyle | ecLineColor | ecLineWidth |
               ecFillStyle | ecFillColor | ecFontFill;
    case 2:
        return ecCanAppend | ecCanCreate | ecCanInsert | ecCanPrepend | ecCanMove | ecCanDelete | ecCanMovePoint |
               ecCanExport | ecHasLength | ecUseRubber | ecMin2Points | ecNeedPickBorder | ecLineStyle | ecLineColor |
               ecLineWidth;
    case 3:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecCanDragObject |
               ecMultiCreateObject | ecMax1Point | ecNeedPickBorder | ecLineColor | ecFillStyle | ecFillColor;
    case 4:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecCanDragObject | ecHasArea |
               ecHasLength | ecIsotropic | ecUseRubber | ecMax2Points | ecMin2Points | ecLineStyle | ecLineColor |
               ecLineWidth | ecFillStyle | ecFillColor;
    case 5:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecCanDragObject | ecInstantDrag |
               ecMax1Point | ecNeedPickBorder | ecLineStyle | ecLineColor | ecLineWidth;
    case 6:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecCanDragObject | ecHasText |
               ecInstantDrag | ecMax1Point | ecNeedPickBorder | ecLineStyle | ecLineColor | ecLineWidth | ecFillStyle |
               ecFillColor;
    case 7:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecHasText | ecUseRubber |
               ecMax2Points | ecMin2Points | ecLineStyle | ecLineColor | ecLineWidth | ecFillStyle | ecFillColor;
    case 8:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanDragObject | ecHasArea | ecHasLength |
               ecInstantDrag | ecMultiCreateObject | ecMax2Points | ecMin2Points | ecLineStyle | ecLineColor |
               ecLineWidth;
    case 9:
    case 12:
    case 14:
        return ecCanMove | ecCanDelete | ecCanDragObject | ecInstantDrag | ecMax2Points | ecMin2Points;
    case 10:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanDragObject | ecMultiCreateObject |
               ecIsotropic | ecMax2Points | ecMin2Points | ecLineStyle | ecLineColor | ecLineWidth;
    case 11:
        return ecCanCreate | ecCanMove | ecCanDelete | ecCanMovePoint | ecCanExport | ecCanDragObject | ecHasArea |
               ecHasLength | ecUseRubber | ecMax2Points | ecMin2Points | ecLineStyle | ecLineColor | ecLineWidth |
               ecFillStyle | ecFillColor;
    case 13:
    case 15:
        return ecCanMove | ecCanDelete | ecCanMovePoint | ecCanDragObject | ecInstantDrag | ecMax2Points | ecMin2Points;
    default:
        return 0;
    }
}

// ---- Construction --------------------------------------------------------------------------------------------

void TMapObject::Initialise(int Type)
{
    // The type has to be set before the point table is chosen, as that choice reads it. An ID of 0
    // means none has been drawn yet; GetID draws one on first request.
    CreateDate = Manager()->GetNow();
    FFlags = ofVisible | ofInMemory | ofDiscardable | (Manager()->FastAdd() ? 0 : ofModified);
    ClearBoundRect(FBoundRect);
    ObjectType = Type;
    FObjectID = 0;
    PointTableID = GetDefaultPointTableID();
    FPoints = std::make_unique<TMapPoints>();
    // These two hooks tie the vertex list to the object: the layer is locked before the list
    // changes, and bounds and modified flag are renewed afterwards. Code that edits the list
    // directly therefore gets both as well.
    FPoints->OnBeforeModify = [this] { AcquireLayerLock(); };
    FPoints->OnModify = [this] { OnPointsChanged(); };
    if (Type == 13) {
        FFlags |= ofNotSaved;
        ExtraID = -1;
    }
}

TMapObject::TMapObject(TMapLayer *Layer, int Type) : FParts(std::make_unique<TMapObjectParts>(this))
{
    // The bare prototype returns before Initialise and so has no point list, which is how the
    // destructor recognises it later.
    if (Type == 32768) {
        ObjectType = Type;
        return;
    }
    if (!Layer)
        throw EMapError(NoLayerText);
    // Initialise has to run before SetLayer, which checks the type against the layer's restriction
    // and the bounds against the map's. The bounds are still cleared here, and inverted edges pass
    // that check.
    Initialise(Type);
    SetLayer(Layer);
    SetStyle(Layer->DefaultStyle);
    Layer->LastObjectType = Type;
    // For points the low byte of the escapement field holds the kind of point. It is replaced
    // while the upper bits stay: 0x1234 becomes 0x1200 combined with ptStandard.
    if (Type == 3) {
        FStyle.stFontEscapement = (FStyle.stFontEscapement & ~0xFF) | ptStandard;
        FStyle.stFontOrientation = 0;
    }
}

// Takes ownership of Image, which must not be null. The caller must neither delete it nor hand the
// same pointer to a second object, as each would then free it.
TMapObject::TMapObject(TMapLayer *Layer, TMapImage *Image) : FParts(std::make_unique<TMapObjectParts>(this))
{
    if (!Layer)
        throw EMapError(NoLayerText);
    Initialise(8);
    SetLayer(Layer);
    Layer->AcquireLock();
    FImage = std::shared_ptr<TMapImage>(Image);
    ExtraID = Image->ImageID;
    // An image is placed by two vertices, its north-west and south-east corners, which in turn
    // give the object its bounds.
    TMapPoint::Create(this, Image->BoundRect.West, Image->BoundRect.North, 0);
    TMapPoint::Create(this, Image->BoundRect.East, Image->BoundRect.South, 0);
    Image->ObjectID = GetID();
}

// Makes an object without a layer. The Create functions use it so that a refusal by the layer
// happens inside their try block, where the half-built object can still be deleted.
TMapObject::TMapObject(int Type) : FParts(std::make_unique<TMapObjectParts>(this))
{
    Initialise(Type);
}

namespace {

// A text height in map units, as the view draws it; 0 for fixed fonts.
double TextHeightInMapUnits(const TMapObjectStyle &Style, TMapCoordSystem System)
{
    if (Style.stFontUnits == fuFontFixed)
        return 0;
    double metres = Style.stFontHeight;
    switch (Style.stFontUnits) {
    case fuFontMillimetres:
        metres /= 1000;
        break;
    case fuFontCentimetres:
        metres /= 100;
        break;
    case fuFontKilometres:
        metres *= 1000;
        break;
    default:
        break;
    }
    if (EllipsoidSystems.Contains(System))
        return MapCoords::ConvertMetresToLats(metres, System);
    // On a page system one unit is a tenth of a millimetre, so 5 millimetres give 50 and 5
    // centimetres give 0.05 * 10000 = 500.
    if (System == mcLoMetric) {
        if (Style.stFontUnits == fuFontMillimetres)
            return Style.stFontHeight * 10.0;
        return metres * 10000.0;
    }
    return metres;
}

TMapCoordSystem SystemOf(const TMapObject *Object)
{
    const TMap *map = Object->GetMap();
    return map ? map->CoordSystem : mcNone;
}

} // namespace

// Creates a label on the same layer and links the pair by storing each one's ID in the other's
// ExtraID. The destructor follows this link from a point or symbol to remove its label.
TMapObject *TMapObject::MakeLinkedLabel(double X, double Y, const QString &Text, TMapColor Colour, int Height,
                                        TMapFontUnits Units, double H)
{
    auto *label = new TMapObject(FLayer, 6);
    label->FStyle.stFontUnits = Units;
    label->FStyle.stFontID = Manager()->GetFontID(QStringLiteral("Arial"));
    label->FStyle.stFontHeight = Height;
    label->FStyle.stFontColor = Colour;
    // H is the text height of the owning symbol, not of the label. The text is moved left by half
    // of it and down by a little less: with H at 23 the offsets are 11.5 and 10.
    TMapPointText::Create(label, X - H / 2, Y - H / 2.3, 0, Text);
    ExtraID = label->GetID();
    label->ExtraID = GetID();
    return label;
}

// The unnamed third coordinate is ignored and the text is stored at height 0. Unlike a linked
// label, this one is shifted by its own text height and has no partner in ExtraID.
TMapObject *TMapObject::CreateLabel(TMapLayer *Layer, double X, double Y, double, const QString &Text, TMapColor Colour,
                                    int Height, TMapFontUnits Units)
{
    if (!Layer)
        throw EMapError(NoLayerText);
    auto *label = new TMapObject(6);
    try {
        label->SetLayer(Layer);
        Layer->AcquireLock();
        label->FStyle.stFontUnits = Units;
        label->FStyle.stFontID = Manager()->GetFontID(QStringLiteral("Arial"));
        label->FStyle.stFontHeight = Height;
        label->FStyle.stFontColor = Colour;
        // The height in map units depends on the map's coordinate system, so it can only be
        // computed once the label is on its layer.
        const double h = TextHeightInMapUnits(label->FStyle, SystemOf(label));
        TMapPointText::Create(label, X - h / 2, Y - h / 2.3, 0, Text);
    } catch (...) {
        // Deleting the label also takes it off the layer again, so a failed call leaves nothing
        // behind there.
        delete label;
        throw;
    }
    return label;
}

TMapObject *TMapObject::CreateSymbol(TMapLayer *Layer, double X, double Y, double Z, QChar SymbolChar,
                                     TMapColor SymbolColour, int SymbolSize, TMapFontUnits SymbolUnits,
                                     const QString &LabelText, TMapColor LabelColour, int LabelHeight,
                                     TMapFontUnits LabelUnits)
{
    if (!Layer)
        throw EMapError(NoLayerText);
    auto *symbol = new TMapObject(5);
    try {
        symbol->SetLayer(Layer);
        Layer->AcquireLock();
        // The layer's default style goes in first and the arguments then overwrite single fields.
        // The other way round the defaults would wipe out the chosen font, size and colour.
        symbol->SetStyle(Layer->DefaultStyle);
        symbol->FStyle.stFontUnits = SymbolUnits;
        symbol->FStyle.stFontID = Manager()->GetFontID(Manager()->GetSymbolFont().family());
        symbol->FStyle.stFontHeight = SymbolSize;
        symbol->FStyle.stFillChar = SymbolChar.unicode();
        symbol->FStyle.stFontColor = SymbolColour;
        TMapPoint::Create(symbol, X, Y, Z);
        // The label comes last because it needs the finished style to work out the symbol's
        // height, and the symbol's layer to be placed on.
        if (!LabelText.isEmpty())
            symbol->MakeLinkedLabel(X, Y, LabelText, LabelColour, LabelHeight, LabelUnits,
                                    TextHeightInMapUnits(symbol->FStyle, SystemOf(symbol)));
    } catch (...) {
        delete symbol;
        throw;
    }
    return symbol;
}

TMapObject *TMapObject::CreatePoint(TMapLayer *Layer, double X, double Y, double Z, TMapColor Colour,
                                    const QString &LabelText, TMapColor LabelColour, int LabelHeight,
                                    TMapFontUnits LabelUnits)
{
    if (!Layer)
        throw EMapError(NoLayerText);
    auto *point = new TMapObject(3);
    try {
        point->SetLayer(Layer);
        Layer->AcquireLock();
        // A point starts from a fresh style rather than the layer's default, so settings made for
        // other objects on the layer do not show up in it.
        point->FStyle = TMapObjectStyle();
        point->FStyle.stLineColor = Colour;
        point->FStyle.stFillStyle = mfTransparentChar;
        TMapPoint::Create(point, X, Y, Z);
        if (!LabelText.isEmpty())
            point->MakeLinkedLabel(X, Y, LabelText.left(50), LabelColour, LabelHeight, LabelUnits,
                                   TextHeightInMapUnits(point->FStyle, SystemOf(point)));
    } catch (...) {
        delete point;
        throw;
    }
    return point;
}

// Labels and notes each have a point table of their own, and the other types share table 1.
// Initialise stores the result, so changing ObjectType later does not move the object to another
// table.
int TMapObject::GetDefaultPointTableID() const
{
    return ObjectType == 6 ? 2 : ObjectType == 7 ? 3 : 1;
}

QString TMapObject::GetDatasetName() const
{
    throw Exception(QStringLiteral("Datasets not available on standard map objects!"));
}

void TMapObject::GetFieldNames(QStringList &) const
{
    throw Exception(QStringLiteral("Datasets not available on standard map objects!"));
}

// ---- Destruction ---------------------------------------------------------------------------------------------

TMapObject::~TMapObject()
{
    // At shutdown the usual steps would reach into a manager and views that may be half gone, so
    // the object just leaves its layer's list and frees its vertices.
    if (MapStore::Terminating()) {
        // Only the memory: neither the layer, nor the views, nor the database hear of it.
        if (FLayer)
            Quietly(FLayer->Objects(), [this](TMapList &l) { l.Remove(this); });
        if (FPoints)
            FreePointsQuietly(*FPoints);
        return;
    }
    if (ObjectType == 32768 || !FPoints) // a bare prototype has nothing more
        return;
    try {
        AcquireLayerLock();
    } catch (...) {
        // Freeing goes on without the lock: the object is gone either way.
    }
    // Any edit in progress on this object is ended while its vertices still exist.
    Manager()->ClearActiveEdit(this);
    const int type = ObjectType;
    try {
        // Unload refuses modified objects and those not in memory, so both flags are set to let it
        // free the vertices here. Without this a changed object would keep them.
        FFlags = (FFlags & ~ofModified) | ofInMemory;
        Unload();
        FPoints.reset();
        // Kept in a local because FLayer is cleared below, while the search for a linked label
        // still needs the layer.
        TMapLayer *layer = FLayer;
        if (layer) {
            TMapLayerGroup *group = layer->Group();
            // Losing an object is a change to be saved, unless the object is not saved at all or
            // its layer or group is marked as system work.
            if (!(FFlags & ofNotSaved) && !(layer->Flags() & lfSystemWork) && group &&
                !(group->Flags() & gfSystemWork) && group->Map()) {
                layer->SetFlags(layer->Flags() | lfModified);
                group->Map()->SetModified(true);
            }
            layer->Objects().Remove(this);
            FLayer = nullptr;
        }
        switch (type) {
        case 13:
            Manager()->DeleteLegendID(ExtraID);
            break;
        case 8:
        case 14:
            FImage.reset();
            Picture = QImage();
            ExtraID = -1;
            break;
        case 15:
            Picture = QImage();
            break;
        case 3:
        case 5:
            // A point or symbol takes its linked label with it. The loop stops after the delete
            // because the label has removed itself from this list. A label's own ExtraID is not
            // followed, so the pair cannot delete each other in turn.
            if (ExtraID > 0 && layer)
                for (int i = layer->Objects().Count() - 1; i >= 0; --i)
                    if (layer->Objects().GetObject(i)->ObjectIDValue() == ExtraID) {
                        delete layer->Objects().GetObject(i);
                        break;
                    }
            break;
        default:
            break;
        }
        FParts.reset();
    } catch (const std::exception &) {
        // An exception leaving a destructor would end the program, so it is shown as a message
        // instead. Types from 16 up have no entry in DeleteNames and appear with an empty name.
        const QString message = AppHooks::ExceptionMessage(std::current_exception());
        const QString head = QStringLiteral("Exception Trapped in MapObject.Delete()");
        QString text;
        if (type < 1)
            text = head + QStringLiteral("\r\rBefore finding out the object type...\r\r") + message;
        else
            text = head + QStringLiteral("\rWhere the MapObject is a ") +
                   QLatin1String(type < 16 ? DeleteNames[type] : "") + QLatin1Char('\r') + message;
        AppHooks::ShowMessage(text);
    }
}

// The lock is taken here as well because a refusal can still be passed on and leaves the object
// intact, whereas the destructor swallows it. Change tracking needs the living object and so comes
// before the delete. The pointer is invalid afterwards.
void TMapObject::Delete()
{
    AcquireLayerLock();
    HandleTrackChanges(-2);
    delete this;
}

// ---- Layer, style, flags, identity ---------------------------------------------------------------------------

void TMapObject::SetLayer(TMapLayer *Layer)
{
    const bool fast = Manager()->FastAdd();
    if (!fast && Layer && Layer->Group() && Layer->Group()->Map() && (Layer->Group()->Map()->Flags() & mfRestricted)) {
        const TMapRect &r = Layer->Group()->Map()->RestrictRect;
        const TMapRect &b = FBoundRect;
        // The whole rectangle has to fit within the permitted one. An object without vertices has
        // inverted bounds and passes.
        if (b.West < r.West || b.East > r.East || b.South < r.South || b.North > r.North)
            throw EMapOutOfBoundsError(OutOfBoundsText());
    }
    if (Layer && Layer->RestrictedObjectType() != 0 && Layer->RestrictedObjectType() != ObjectType)
        throw ERestrictedObjectType(
            QStringLiteral("\"%1\" objects cannot be added to the layer \"%2\" - only \"%3\" objects allowed.")
                .arg(ObjectTypeToStr(ObjectType), Layer->Description(),
                     ObjectTypeToStr(Layer->RestrictedObjectType())));
    // Old and new layer are both locked before the object leaves its list, so a failed lock cannot
    // leave it on neither.
    if (Layer)
        Layer->AcquireLock();
    if (FLayer)
        FLayer->AcquireLock();
    if (FLayer)
        FLayer->Objects().Remove(this);
    FLayer = Layer;
    if (!Layer)
        return;
    // A layer whose objects were never read saves none of them: read them first, so the new one is saved with
    // them rather than dropped.
    if (!(Layer->Flags() & (lfInMemory | lfManualLoading)) && !Layer->Loading())
        Layer->ForceLoad();
    Layer->Objects().Add(this);
    if (!fast)
        SetFlags(FFlags | ofModified);
}

void TMapObject::NeedLayer() const
{
    if (!FLayer)
        throw EMapError(NoLayerText);
}

// Returns null as soon as a link in the chain from layer to group to map is missing.
TMap *TMapObject::GetMap() const
{
    return FLayer && FLayer->Group() ? FLayer->Group()->Map() : nullptr;
}

void TMapObject::SetStyle(const TMapObjectStyle &Style)
{
    // The order matters: once the modified flag is set, AcquireLayerLock returns without asking
    // for the lock.
    AcquireLayerLock();
    FStyle = Style;
    if (!Manager()->FastAdd())
        SetFlags(FFlags | ofModified);
}

// Replaces the whole set, so callers pass FFlags combined with the bit to add. A modified object
// marks its layer too, but clearing the bit does not clear the layer's, as other objects may have
// changed.
void TMapObject::SetFlags(TMapObjectFlags Flags)
{
    FFlags = Flags;
    if ((Flags & ofModified) && !Manager()->FastAdd() && FLayer && !(FLayer->Flags() & lfModified))
        FLayer->SetFlags(FLayer->Flags() | lfModified);
}

// Visibility is the normal state and is mentioned only when missing. A newly created object
// normally reads "[InMemory,Modified,Discardable]".
QString TMapObject::FlagsToStr() const
{
    QStringList words;
    if (!(FFlags & ofVisible))
        words << QStringLiteral("NotVisible");
    const std::pair<int, const char *> named[] = {{ofInMemory, "InMemory"},       {ofModified, "Modified"},
                                                  {ofDiscardable, "Discardable"}, {ofNotSaved, "NoSave"},
                                                  {ofNotPrinted, "NoPrint"},      {ofNotSelectable, "NoSelect"}};
    for (const auto &n : named)
        if (FFlags & n.first)
            words << QLatin1String(n.second);
    return QLatin1Char('[') + words.join(QLatin1Char(',')) + QLatin1Char(']');
}

// IDs are drawn on first request, so the first call changes the object; creating a link between
// two objects is one thing that triggers it.
int TMapObject::GetID()
{
    if (FObjectID == 0) {
        FObjectID = Manager()->NextObjectID();
        Manager()->NoteObjectID(FObjectID);
    }
    return FObjectID;
}

// Reports the given ID to the manager just as GetID does, so that the manager knows of IDs it did
// not hand out itself.
void TMapObject::SetObjectID(int ID)
{
    FObjectID = ID;
    Manager()->NoteObjectID(ID);
}

void TMapObject::SetExpiryDate(TDateTime Date)
{
    ExpiryDate = Date;
    SetFlags(FFlags | ofModified);
}

// An object already modified is taken to have its layer locked, which keeps repeated vertex edits
// from asking again. This is why callers lock before they set the flag.
void TMapObject::AcquireLayerLock()
{
    if (Manager()->FastAdd() || !FLayer || (FFlags & ofModified))
        return;
    FLayer->AcquireLock();
}

TEditCaps TMapObject::GetEditCaps() const
{
    const TEditCaps caps = EditCapsOfType(ObjectType);
    // Guards the table above: an isotropic type needs a two-point limit and cannot be of the
    // instant-drag kind. Types 4 and 10 carry the bit today and meet both rules, so this fires
    // only after a bad edit to the table.
    if (caps & ecIsotropic) {
        if (!(caps & (ecMax2Points | ecMin2Points)))
            throw Exception(QStringLiteral("Object type ") + ObjectTypeToStr(ObjectType) +
                            QStringLiteral(" has invalid ecMin/ecMax setting for ecIsotropic"));
        if (caps & ecInstantDrag)
            throw Exception(QStringLiteral("Object type ") + ObjectTypeToStr(ObjectType) +
                            QStringLiteral(" - ecInstantDrag incompatible with ecIsotropic"));
    }
    return caps;
}

// ---- Vertices ------------------------------------------------------------------------------------------------

void TMapObject::OnPointsChanged()
{
    // During bulk adding the bounds are not recomputed for each vertex, so whoever uses that mode
    // has to call UpdateBounds afterwards.
    if (Manager()->FastAdd())
        return;
    UpdateBounds();
    FFlags |= ofModified;
}

void TMapObject::Add(TMapPoint *Point)
{
    AcquireLayerLock();
    // The owner is set before the point enters the list, because adding it runs the hooks that
    // recompute the bounds.
    Point->SetOwner(this);
    FPoints->Add(Point);
}

TMapPoint *TMapObject::Insert(int Index, TMapPoint *Point)
{
    AcquireLayerLock();
    // The index refers to the full vertex list, so an unloaded object has to be read in before
    // anything is inserted.
    ForceLoad();
    Point->SetOwner(this);
    Point->HandleTrackChanges();
    FPoints->Insert(Index, Point);
    return Point;
}

// Takes the vertex out of the list without freeing it; that is left to the caller, as Validate
// does. An index out of range is ignored, and errors are not reported.
void TMapObject::Remove(int Index)
{
    try {
        AcquireLayerLock();
        ForceLoad();
        if (Index < 0 || Index >= FPoints->Count())
            return;
        FPoints->GetPoint(Index)->HandleTrackChanges();
        FPoints->Delete(Index);
    } catch (...) {
    }
}

// Finds the vertex by pointer, not by position on the map, and ignores one that is not in this
// object. As with removal by index, the caller still has to free it.
void TMapObject::Delete(TMapPoint *Point)
{
    try {
        AcquireLayerLock();
        ForceLoad();
        const int index = FPoints->IndexOf(Point);
        if (index < 0)
            return;
        Point->HandleTrackChanges();
        FPoints->Delete(index);
    } catch (...) {
    }
}

// ---- Loading and memory --------------------------------------------------------------------------------------

void TMapObject::ForceLoad()
{
    if (FFlags & ofInMemory)
        return;
    LoadFromFile();
}

// Modified objects stay in memory because their changes would be lost. The bounds are kept, so an
// unloaded object can still be located, and ForceLoad brings the vertices back.
void TMapObject::Unload()
{
    if (!(FFlags & ofInMemory) || (FFlags & ofModified) || !FPoints)
        return;
    if (ObjectType == 8)
        FImage.reset();
    FreePointsQuietly(*FPoints);
    FFlags &= ~(ofInMemory | ofModified);
}

QImage TMapObject::GetBitmap() const
{
    Q_ASSERT(ObjectType == 8 || ObjectType == 15);
    return FImage ? FImage->Bitmap : QImage();
}

// Returns null for an image that is loaded, so callers have to check the result. A null Layer
// makes the constructor throw.
TMapObject *TMapObject::CopyToLayer(TMapLayer *Layer)
{
    if (Layer)
        Layer->AcquireLock();
    if (ObjectType == 8 && FImage)
        return nullptr;
    // The copy is a plain TMapObject even if the source came from a registered factory. Its ID is
    // left at 0, so it will draw its own.
    auto *copy = new TMapObject(Layer, ObjectType);
    copy->FObjectID = 0;
    copy->SetStyle(FStyle);
    copy->SectionScale = SectionScale;
    copy->PointTableID = PointTableID;
    copy->ObjectType = ObjectType;
    copy->ExtraID = ExtraID;
    copy->FImage = FImage;
    copy->Picture = Picture;
    copy->Tag = Tag;
    copy->ExpiryDate = ExpiryDate;
    copy->CreateDate = CreateDate;
    copy->UserID = UserID;
    // The vertices have to be present before they are copied; without this an unloaded source
    // would give an empty copy.
    ForceLoad();
    for (TMapPoint *p : *FPoints)
        p->CopyToObject(copy);
    // A legend is duplicated rather than shared. The destructor deletes the legend named by
    // ExtraID, so two objects with one ID would leave the second without its legend once the first
    // is gone.
    if (ObjectType == 13) {
        if (const TMapLegend *source = Manager()->FindLegendID(ExtraID)) {
            TMapLegend *legend = TMapLegend::Create();
            legend->Assign(*source);
            copy->ExtraID = legend->LegendID;
            Manager()->LegendListModified();
        }
    }
    // Set last, so that the copy ends up with the source's flags, such as hidden or not printed,
    // and is still marked for saving.
    copy->SetFlags(FFlags | ofModified);
    return copy;
}

// ---- Parts ---------------------------------------------------------------------------------------------------

QString TMapObject::GetText() const
{
    if (PointCount() == 0)
        return QString();
    const auto *text = dynamic_cast<const TMapPointText *>(Point(0));
    return text ? text->Text() : QString();
}

TMapObjectParts *TMapObject::GetParts()
{
    if (!FParts)
        FParts = std::make_unique<TMapObjectParts>(this);
    return FParts.get();
}

// Numbers parts from 0, and a break vertex already belongs to the part it opens. With a break at
// vertex 4, vertices 0 to 3 are in part 0 and vertex 4 in part 1. The point is expected to belong
// to this object.
int TMapObject::GetPointPart(const TMapPoint *Point) const
{
    int part = 0;
    for (int i = 0; i < PointCount(); ++i) {
        const TMapPoint *p = this->Point(i);
        if (p->Flags() & pfBreak)
            ++part;
        if (p == Point)
            break;
    }
    return part;
}

// Counts the break flags anew on each call, so edits show at once. An object without vertices
// still counts as one part.
int TMapObjectParts::GetPartCount() const
{
    int breaks = 0;
    for (int i = 0; i < FObject->PointCount(); ++i)
        breaks += (FObject->Point(i)->Flags() & pfBreak) ? 1 : 0;
    return 1 + breaks;
}

// One part object serves all calls. A second GetPart re-aims the pointer returned by the first, so
// two parts cannot be held side by side.
TMapObjectPart *TMapObjectParts::GetPart(int Index)
{
    if (!FPart)
        FPart = std::make_unique<TMapObjectPart>();
    FPart->Prepare(FObject, Index);
    return FPart.get();
}

void TMapObjectPart::Prepare(TMapObject *Object, int PartNo)
{
    FObject = Object;
    FPartNo = PartNo;
    Recalc();
}

// With ten vertices and breaks at 4 and 7, part 0 covers 0 to 3, part 1 covers 4 to 6 and part 2
// covers 7 to 9. The last part has no following break, so it ends at the final vertex. The part
// number must be below GetPartCount.
void TMapObjectPart::Recalc()
{
    First = 0;
    int breaks = 0;
    const int n = FObject->PointCount();
    for (int i = 0; i < n; ++i) {
        if (!(FObject->Point(i)->Flags() & pfBreak))
            continue;
        ++breaks;
        if (breaks == FPartNo)
            First = i;
        else if (breaks > FPartNo) {
            Last = i - 1;
            return;
        }
    }
    Last = n - 1;
}

// Index counts from the start of the part: in a part that begins at vertex 4, index 2 is vertex 6
// of the object.
TMapPoint *TMapObjectPart::GetPoint(int Index) const
{
    return FObject->Point(First + Index);
}

bool TMapObjectPart::IsClockwise() const
{
    // The difference is one less than the number of vertices, so a part with fewer than four is
    // reported as clockwise without being measured.
    if (Last - First < 3)
        return true;
    TMapPoints points;
    for (int i = First; i <= Last; ++i)
        points.Add(FObject->Point(i));
    return MapCoords::IsPolyClockwise(points, mcWGS84, mcMGA94);
}

void TMapObjectPart::Delete()
{
    // Goes from the last vertex down, so the indices still to be removed do not shift. Afterwards
    // First and Last are -1, and the part has to be fetched again before further use.
    for (int i = Last; i >= First && i >= 0; --i)
        FObject->Remove(i);
    First = -1;
    Last = -1;
}

// Fills the list with the object's own vertices, not copies. A part with fewer than two leaves it
// empty, and whatever was in it before is dropped either way.
void TMapObjectPart::AssignTo(TMapPoints &Points) const
{
    Points.Clear();
    if (GetCount() < 2)
        return;
    for (int i = First; i <= Last; ++i)
        Points.Add(FObject->Point(i));
}

// ---- Report objects ------------------------------------------------------------------------------------------

TMapReportObject::TMapReportObject()
{
    InitStyle(ReportStyle);
}

// Copies field by field, so a field added to the class has to be added here too or it is silently
// left behind.
void TMapReportObject::Assign(const TMapReportObject &Source)
{
    RecordID = Source.RecordID;
    LabelText = Source.LabelText;
    ObjectID = Source.ObjectID;
    MapObject = Source.MapObject;
    UseObjectStyle = Source.UseObjectStyle;
    ReportStyle = Source.ReportStyle;
}
