#pragma once
// The map object model in memory: the map manager owns the loaded maps, each map its layer groups, each group
// its layers, each layer its objects, each object its vertices. Objects, layers and the manager need each other,
// so they are declared together here; MapManager.h and MapLayers.h include this header.
//
// Ownership is by raw pointers as the model's lists hold them: deleting an item takes it out of its owner's list
// and frees what it owns. Flags are bit sets (bit n = member n) in plain integers.

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmapbase/MapList.h"
#include "lib/ovmapbase/MapStyle.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TFieldsByName;
class TDatabase;
class TMap;
class TMapLayer;
class TMapLayerGroup;
class TMapManager;
class TMapObject;
class TMapPointText;
class TMapView;

// The size of the stored names of maps, layer groups and layers (their Description columns): a longer name is cut
// where it is set, so the name in memory is the name stored.
constexpr int MapNameSize = 100;
// Text cut to MapNameSize whole characters; a text that was longer is said to the user ("The <What> name ... was
// shortened"), so that nothing is cut without a word.
QString FitMapName(const QString &Text, const QString &What);

// West, north, east, south (the GUI library's Left, Top, Right, Bottom).
struct TMapRect {
    double West = 0;
    double North = 0;
    double East = 0;
    double South = 0;
};

// The exceptions of the map model; each carries its message only.
// A broken rule of a caller, named by its code.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

class EMapError : public Exception {
public:
    using Exception::Exception;
};
class EMapLockError : public Exception {
public:
    using Exception::Exception;
};
class EMapOutOfBoundsError : public Exception {
public:
    using Exception::Exception;
};
class EMapReadOnly : public Exception {
public:
    using Exception::Exception;
};
class ERestrictedObjectType : public Exception {
public:
    using Exception::Exception;
};
class EAdministratorOnlyError : public Exception {
public:
    using Exception::Exception;
};

// ---- Bound rectangles ---------------------------------------------------------------------------------------

constexpr double ClearedBound = 9999999999.0;
void ClearBoundRect(TMapRect &Rect);
bool MapRectValid(const TMapRect &Rect);
void UnionBoundRect(TMapRect &Dest, const TMapRect &Source);
// West, East, South and North of the current row, normalised (an absurd rectangle comes back cleared).
void LoadBoundRect(TMapRect &Rect, TDataSet *DataSet);
// The same, with the columns looked up once for many rows.
void LoadBoundRect(TMapRect &Rect, TFieldsByName &Fields);
// Normalises Rect, then writes it into the current row (edit or insert state).
void SaveBoundRect(TMapRect &Rect, TDataSet *DataSet);
// The normalising of SaveBoundRect alone: an inverted or absurd rectangle is cleared.
void NormaliseBoundRect(TMapRect &Rect);

// ---- Flags ---------------------------------------------------------------------------------------------------

enum TMapObjectFlag : int {
    ofVisible = 1 << 0,
    ofModified = 1 << 1,
    ofInMemory = 1 << 2,
    ofDiscardable = 1 << 3,
    ofMultipart = 1 << 4,
    ofNotPrinted = 1 << 5,
    ofNotSaved = 1 << 6,
    ofNotSelectable = 1 << 7,
    ofSelectedColor_CroppedArea = 1 << 8,
    ofSelectableColor_PaddockOrUnCroppedArea = 1 << 9,
    ofLabelCenterVertical = 1 << 10,
    ofLabelOffset = 1 << 11,
    ofHasScale = 1 << 12
};
using TMapObjectFlags = int;

enum TMapPointFlag : int { pfBreak = 1 };
using TMapPointFlags = int;

enum TEditCap : quint32 {
    ecCanAppend = 1u << 0,
    ecCanCreate = 1u << 1,
    ecCanInsert = 1u << 2,
    ecCanPrepend = 1u << 3,
    ecCanMove = 1u << 4,
    ecCanDelete = 1u << 5,
    ecCanMovePoint = 1u << 6,
    ecCanExport = 1u << 7,
    ecCanDragObject = 1u << 8,
    ecHasData = 1u << 9,
    ecHasText = 1u << 10,
    ecHasLinkedText = 1u << 11,
    ecHasArea = 1u << 12,
    ecHasLength = 1u << 13,
    ecInstantDrag = 1u << 14,
    ecMultiCreateObject = 1u << 15,
    ecIsotropic = 1u << 16,
    ecUseRubber = 1u << 17,
    ecIsClosed = 1u << 18,
    ecMax1Point = 1u << 19,
    ecMax2Points = 1u << 20,
    ecMin2Points = 1u << 21,
    ecMin3Points = 1u << 22,
    ecNeedPickBorder = 1u << 23,
    ecLineStyle = 1u << 24,
    ecLineColor = 1u << 25,
    ecLineWidth = 1u << 26,
    ecFillStyle = 1u << 27,
    ecFillColor = 1u << 28,
    ecFontFill = 1u << 29
};
using TEditCaps = quint32;

enum TMapFlag : int { mfVisible = 1, mfEditable = 2, mfSystemWork = 4, mfRestricted = 8 };
using TMapFlags = int;

enum TMapLayerGroupFlag : int {
    gfFixed = 1,
    gfHasData = 2,
    gfSystemWork = 4,
    gfManualLoading = 8,
    gfHidden = 16,
    gfLayersLocked = 32,
    gfModified = 64
};
using TMapLayerGroupFlags = int;

enum TMapLayerFlag : int {
    lfVisible = 1,
    lfEditable = 2,
    lfFixed = 4,
    lfHasData = 8,
    lfHasHiddenObjects = 16,
    lfManualLoading = 32,
    lfTrackChanges = 64,
    lfDataEntry = 128, // the zone layer of other pieces
    lfInMemory = 256,
    lfModified = 512,
    lfSystemWork = 1024,
    lfSystemWorkPrint = 2048,
    lfSystemWorkSaveInView = 4096,
    lfSystemWorkEditable = 8192
};
using TMapLayerFlags = int;

enum TMapType { mtUserMap, mtPrintMap };

enum TStatisticID {
    siCoordsChanged,
    siScaleChanged,
    siObjectChanged,
    siObjectMoved,
    siObjectResized,
    siObjectArea,
    siLayerChanged,
    siProgressStart,
    siProgressing,
    siProgressFinished,
    siProgressMessage,
    siErrorMessage,
    siLayersChanged,
    siEditModeChanged,
    siSnapModeChanged,
    siObjectDeselected,
    siObjectSelected,
    siLegendChanged,
    siViewsChanged,
    siGPSStartup,
    siGPSFinish,
    siGPSNoCoords,
    siGPSCoords,
    siImagesChanged,
    siImageManagerClosed,
    siLegendSelect,
    siShowObjectInfo
};

enum TProgressState { psStart, psProgressing, psMessage, psFinished };
enum TMapManagerOption { moNoOptions };

enum TMapFieldType { mfLong, mfInteger, mfSingle, mfDouble, mfDateTime, mfString, mfMemo };
struct TMapField {
    TMapFieldType FieldType = mfLong;
    QString Name;
    int Size = 0;
};

// ---- Object kinds --------------------------------------------------------------------------------------------

struct TObjectTypeEntry {
    int Code;
    const char *Name;
};
extern const TObjectTypeEntry ObjectEntries[20];
// "User #<code>" for a code not in the table.
QString ObjectTypeToStr(int Code);
// Ignoring case; an unknown name raises EMapError.
int StrToObjectType(const QString &Name);

// ---- The typed lists -----------------------------------------------------------------------------------------

template <typename T> class TTypedMapList : public TMapList {
public:
    T *Item(int Index) const { return static_cast<T *>(Get(Index)); }
    class const_iterator {
    public:
        const_iterator(const TTypedMapList *List, int Index) : FList(List), FIndex(Index) {}
        T *operator*() const { return FList->Item(FIndex); }
        const_iterator &operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator!=(const const_iterator &Other) const { return FIndex != Other.FIndex; }

    private:
        const TTypedMapList *FList;
        int FIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }
};

class TMapPoint;
class TMapPoints : public TTypedMapList<TMapPoint> {
public:
    TMapPoint *GetPoint(int Index) const { return Item(Index); }
    void PutPoint(int Index, TMapPoint *Point) { Put(Index, Point); }
    // The first point with the same coordinates (TMapPoint::IsSameCoord); -1 when none.
    int IndexOfCoord(const TMapPoint *Point) const;
};

class TMapObjects : public TTypedMapList<TMapObject> {
public:
    TMapObject *GetObject(int Index) const { return Item(Index); }
    void PutObject(int Index, TMapObject *Object) { Put(Index, Object); }
};

class TMapLayers : public TTypedMapList<TMapLayer> {
public:
    TMapLayer *GetLayer(int Index) const { return Item(Index); }
    void PutLayer(int Index, TMapLayer *Layer) { Put(Index, Layer); }
};

class TMapLayerGroups : public TTypedMapList<TMapLayerGroup> {
public:
    TMapLayerGroup *GetLayerGroup(int Index) const { return Item(Index); }
    void PutLayerGroup(int Index, TMapLayerGroup *Group) { Put(Index, Group); }
};

class TMaps : public TTypedMapList<TMap> {
public:
    TMap *GetMap(int Index) const { return Item(Index); }
    void PutMap(int Index, TMap *Map) { Put(Index, Map); }
};

// ---- Vertices ------------------------------------------------------------------------------------------------

class TMapPoint {
public:
    // A free vertex, in no object's list (scratch lists and geometry helpers).
    TMapPoint() = default;
    TMapPoint(double X, double Y, double Z = 0) : FX(X), FY(Y), FZ(Z) {}
    virtual ~TMapPoint() = default;
    TMapPoint(const TMapPoint &) = default;
    TMapPoint &operator=(const TMapPoint &) = default;

    // A vertex appended to Object; the setters run with all their checks before it is appended.
    static TMapPoint *Create(TMapObject *Object, double X, double Y, double Z);
    // (X, Y) given in FromSystem (zone Zone) and converted to ToSystem; Z is 0.
    static TMapPoint *Create(TMapObject *Object, double X, double Y, double Z, double Zone, TMapCoordSystem FromSystem,
                             TMapCoordSystem ToSystem);

    double GetX() const { return FX; }
    double GetY() const { return FY; }
    double GetZ() const { return FZ; }
    void SetX(double Value);
    void SetY(double Value);
    void SetZ(double Value);
    TMapPointFlags Flags() const { return FFlags; }
    // pfBreak makes the owner multipart; the owner is not marked modified.
    void SetFlags(TMapPointFlags Flags);
    TMapObject *Owner() const { return FOwner; }
    void SetOwner(TMapObject *Owner) { FOwner = Owner; }

    void AcquireLayerLock();
    virtual TMapPoint *CopyToObject(TMapObject *Object) const;
    // Within about a metre; only for vertices of geographic maps.
    bool IsSameCoord(const TMapPoint &Other) const;
    void HandleTrackChanges();
    // The index in the owner's list; -1 when the list does not hold it.
    int GetID() const;
    // The vertex in grid coordinates: the stored values on a grid map, else projected into ZoneIn, or converted
    // with the zone the conversion picks when ZoneIn is negative.
    void XYAsGrid(double &X, double &Y, double &Zone, TMapCoordSystem ToSystem, double ZoneIn) const;

protected:
    // Sets the owner and the coordinates through the setters, then appends.
    void Attach(TMapObject *Object, double X, double Y, double Z);
    bool Tracking() const;
    void MarkOwnerModified();

private:
    double FX = 0;
    double FY = 0;
    double FZ = 0;
    TMapPointFlags FFlags = 0;
    TMapObject *FOwner = nullptr;
};

class TMapPointText : public TMapPoint {
public:
    using TMapPoint::TMapPoint;
    static TMapPointText *Create(TMapObject *Object, double X, double Y, double Z, const QString &Text);
    static TMapPointText *Create(TMapObject *Object, double X, double Y, double Z, const QString &Text, double Zone,
                                 TMapCoordSystem FromSystem, TMapCoordSystem ToSystem);
    const QString &Text() const { return FText; }
    // Asks the manager's text-change event first; keeps at most 50 characters.
    void SetText(const QString &Text);
    TMapPoint *CopyToObject(TMapObject *Object) const override;

private:
    QString FText;
};

class TMapPointVar : public TMapPoint {
public:
    using TMapPoint::TMapPoint;
    // The value count follows the owner's point table: 10 for tables 4 and 6, 20 for 5 and 7.
    static TMapPointVar *Create(TMapObject *Object, double X, double Y, double Z, int DatasetID);
    int DatasetID = 0;
    QVariantList Values;
};

// The values of a point table's data vertices; raises for a table without values.
int PointTableFieldCount(int PointTableID);

// One definition read from PointTables.
struct TMapPointTable {
    int PointTableID = 0;
    QString TableName;
    QString Description;
    int PointType = 0;
};

// The image unit (MapImage.h, included at the end) holds the pictures.
class TMapImage;

// ---- Parts of an object --------------------------------------------------------------------------------------

class TMapObjectPart {
public:
    void Prepare(TMapObject *Object, int PartNo);
    void Recalc();
    int First = -1;
    int Last = -1;
    int GetCount() const { return Last < 0 ? 0 : Last - First + 1; }
    TMapPoint *GetPoint(int Index) const;
    // Fewer than four points count as clockwise.
    bool IsClockwise() const;
    // Removes the part's points from the object (not freed).
    void Delete();
    // References to the part's points; empty for a part of fewer than two points.
    void AssignTo(TMapPoints &Points) const;
    int PartNo() const { return FPartNo; }

private:
    TMapObject *FObject = nullptr;
    int FPartNo = 0;
};

class TMapObjectParts {
public:
    explicit TMapObjectParts(TMapObject *Object) : FObject(Object) {}
    int GetPartCount() const;
    // The one reused part object, prepared for part Index: a caller holds one part at a time.
    TMapObjectPart *GetPart(int Index);

private:
    TMapObject *FObject;
    std::unique_ptr<TMapObjectPart> FPart;
};

// ---- Objects -------------------------------------------------------------------------------------------------

class TMapObject {
public:
    // A bare object (type 32768: the part list only) or an object on Layer with the layer's default style.
    TMapObject(TMapLayer *Layer, int ObjectType);
    // An Image object showing Image.
    TMapObject(TMapLayer *Layer, TMapImage *Image);
    // An object of that type on no layer.
    explicit TMapObject(int ObjectType);
    virtual ~TMapObject();
    TMapObject(const TMapObject &) = delete;
    TMapObject &operator=(const TMapObject &) = delete;

    // A label at (X - h/2, Y - h/2.3) with h the text height in map units (0 for fixed fonts).
    static TMapObject *CreateLabel(TMapLayer *Layer, double X, double Y, double Z, const QString &Text,
                                   TMapColor Colour, int Height, TMapFontUnits Units);
    // A symbol with its linked label when LabelText is not empty.
    static TMapObject *CreateSymbol(TMapLayer *Layer, double X, double Y, double Z, QChar SymbolChar,
                                    TMapColor SymbolColour, int SymbolSize, TMapFontUnits SymbolUnits,
                                    const QString &LabelText, TMapColor LabelColour, int LabelHeight,
                                    TMapFontUnits LabelUnits);
    // A point with its linked label (text cut to 50 characters) when LabelText is not empty.
    static TMapObject *CreatePoint(TMapLayer *Layer, double X, double Y, double Z, TMapColor Colour,
                                   const QString &LabelText, TMapColor LabelColour, int LabelHeight,
                                   TMapFontUnits LabelUnits);

    // Extension points of a subclass that links its objects to a dataset.
    virtual int GetDefaultPointTableID() const;
    virtual QString GetDatasetName() const;
    virtual void GetFieldNames(QStringList &List) const;

    // Removes the object from its map: lock, history copy, free. The object is gone afterwards.
    void Delete();
    void SetLayer(TMapLayer *Layer);
    void NeedLayer() const;
    TMapLayer *Layer() const { return FLayer; }
    TMap *GetMap() const;
    const TMapObjectStyle &Style() const { return FStyle; }
    void SetStyle(const TMapObjectStyle &Style);
    TMapObjectFlags Flags() const { return FFlags; }
    void SetFlags(TMapObjectFlags Flags);
    QString FlagsToStr() const;
    int GetID();
    int ObjectIDValue() const { return FObjectID; }
    // A number the object was stored under (or is given): the manager's next draws stand above it.
    void SetObjectID(int ID);
    void SetExpiryDate(TDateTime Date);
    void AcquireLayerLock();
    TEditCaps GetEditCaps() const;

    // Vertex list editing; each takes the layer lock first.
    void Add(TMapPoint *Point);
    TMapPoint *Insert(int Index, TMapPoint *Point);
    // The removed vertex is not freed; a bad index changes nothing.
    void Remove(int Index);
    void Delete(TMapPoint *Point);
    const TMapPoints &Points() const { return *FPoints; }
    TMapPoints &Points() { return *FPoints; }
    int PointCount() const { return FPoints ? FPoints->Count() : 0; }
    TMapPoint *Point(int Index) const { return FPoints->GetPoint(Index); }

    void ForceLoad();
    void Unload();
    // Writes the row and the points in one savepoint (when modified); reads the points back.
    void SaveToFile();
    void LoadFromFile();
    // The image of an Image or Logo object; null without one.
    QImage GetBitmap() const;
    // Nil for an Image object that holds its image.
    TMapObject *CopyToLayer(TMapLayer *Layer);

    // Geometry.
    const TMapRect &BoundRect() const { return FBoundRect; }
    void SetBoundRect(const TMapRect &Rect) { FBoundRect = Rect; }
    void UpdateBounds();
    double Area() const;
    double Length() const;
    QString AreaString() const;
    QString LengthString() const;
    QString MeasureString() const;
    bool Center(TLogPoint &Point) const;
    bool IsPointInside(double X, double Y) const;
    void RotateBounds(TMapRect &Rect, double Angle) const;
    bool Intersect(TMapObject *Line, TMapLayer *Layer);
    bool Equals(const TMapObject *Other) const;
    bool Validate();

    // Change tracking: the history copy of this version when one is due (Time -2: one second before now), and
    // whether this version is the one that exists at Time.
    TMapObject *HandleTrackChanges(TDateTime Time);
    bool IsCurrent(TDateTime Time) const;

    // The parts view and helpers.
    QString GetText() const;
    bool GetIsMultiPart() const { return FFlags & ofMultipart; }
    TMapObjectParts *GetParts();
    int GetPointPart(const TMapPoint *Point) const;

    int ObjectType = 0;
    int PointTableID = 1;
    int ExtraID = 0;
    int Tag = 0;
    int UserID = 0;
    TDateTime CreateDate = 0;
    TDateTime ExpiryDate = 0;
    double SectionScale = 0;
    bool NoPoints = false;
    // The object a records sub-area was drawn inside; 0 for none.
    int ParentID = 0;
    // The linked items: the image holder of Image and Logo objects, the picture of Metafile and Logo objects.
    // Pictures are shared values, so a copy and its source each free theirs once.
    TMapImage *LinkedImage() const { return FImage.get(); }
    void SetLinkedImage(std::shared_ptr<TMapImage> Image) { FImage = std::move(Image); }
    QImage Picture;
    // The view a Map Section object shows on its sheet; the map's views give it (ViewManager::SectionViews).
    QPointer<TMapView> EmbeddedView;

    // The manager's records seam: an object the records know only by its measured area.
    void SetKnownArea(double Area) { FKnownArea = Area; }

protected:
    void Initialise(int ObjectType);
    void OnPointsBeforeChange();
    void OnPointsChanged();

private:
    friend class TMapLayer;
    friend class TMapPoint;
    friend class TMapManager;
    friend class TMap;
    void ApplyPickBorder();
    TMapObject *MakeLinkedLabel(double X, double Y, const QString &Text, TMapColor Colour, int Height,
                                TMapFontUnits Units, double H);
    void DestroyCascade();

    int FObjectID = 0;
    TMapObjectFlags FFlags = 0;
    TMapLayer *FLayer = nullptr;
    TMapObjectStyle FStyle;
    TMapRect FBoundRect;
    std::unique_ptr<TMapPoints> FPoints;
    std::unique_ptr<TMapObjectParts> FParts;
    std::shared_ptr<TMapImage> FImage;
    double FKnownArea = -1;
};

// The registry of object classes used when objects are read back.
void RegisterMapObjectClass(TMapObject *Prototype);
TMapObject *GetMapObjectClass(int Code);
// The objects of a code made through a registered factory; plain objects otherwise.
using TMapObjectFactory = std::function<TMapObject *(TMapLayer *Layer, int ObjectType)>;
void RegisterMapObjectFactory(TMapObject *Prototype, const TMapObjectFactory &Factory);
TMapObject *CreateRegisteredObject(TMapLayer *Layer, int ObjectType);
TEditCaps EditCapsOfType(int ObjectType);

// What a thematic report attaches to one map object of a view.
class TMapReportObject {
public:
    TMapReportObject();
    void Assign(const TMapReportObject &Source);
    int RecordID = -1;
    QString LabelText;
    int ObjectID = 0;
    TMapObject *MapObject = nullptr;
    bool UseObjectStyle = true;
    TMapObjectStyle ReportStyle;
};

// Who holds a layer's edit lock (0: nobody) and since when.
struct TMapLockInfo {
    int UserID = 0;
    TDateTime LockDateTime = 0;
};

// ---- Layers --------------------------------------------------------------------------------------------------

class TMapLayer {
public:
    // A new layer in the group (owned by it): modified, in memory, visible and editable.
    static TMapLayer *Create(TMapLayerGroup *Group);
    virtual ~TMapLayer();
    TMapLayer(const TMapLayer &) = delete;
    TMapLayer &operator=(const TMapLayer &) = delete;

    // Frees the layer after the views let go of its objects, and tells them.
    void Delete();
    int GetID();
    int LayerIDValue() const { return FLayerID; }
    void SetLayerID(int ID) { FLayerID = ID; }
    TMapLayerFlags Flags() const { return FFlags; }
    void SetFlags(TMapLayerFlags Flags);
    void SetVisible(bool Value);
    bool GetVisible() const { return FFlags & lfVisible; }
    const QString &Description() const { return FDescription; }
    // Cut to MapNameSize; a name another layer holds becomes unique.
    void SetDescription(const QString &Name);
    TMapLayerGroup *Group() const { return FGroup; }
    void SetLayerGroup(TMapLayerGroup *Group);
    TMap *Map() const { return FMap; }
    double MinViewSize() const { return FMinViewSize; }
    double MaxViewSize() const { return FMaxViewSize; }
    void SetMinViewSize(double Value);
    void SetMaxViewSize(double Value);
    int RestrictedObjectType() const { return FRestrictedObjectType; }
    void SetRestrictedObjectType(int Type);
    bool GetViewSizeClipped() const { return FMinViewSize > 1 && FMaxViewSize > 1; }
    QString FlagsToStr() const;
    void OnBeforeModify();
    void OnModify();

    void ForceLoad();
    void Unload();
    // The layer's row and its modified objects; False when another user holds the layer (nothing written).
    bool SaveToFile();
    // The layer's objects, without their points.
    void LoadFromFile();
    void SetAllObjectsVisible(bool Visible);
    void UpdateBounds();
    TMapObject *FindObjectID(int ID);
    TMapObject *GetNearestObject(double X, double Y) const;
    void DeleteAttachedObjects(int ID);
    double Area() const;
    double Length() const;
    QString AreaString() const;
    QString LengthString() const;
    TMapLayer *Copy(const QString &Name);
    bool ExistsOnDisk();

    // The edit lock of the layer's row; with the manager's UserID 0 there is none to take.
    void AcquireLock();
    void ReleaseLock();
    bool IsLockedByMe() const;
    // Administrators only: clears whoever holds the row; the holder with unsaved changes is refused.
    void ForceReleaseLock();
    void GetLockInfo(TMapLockInfo &Info);

    TMapObjects &Objects() { return *FObjects; }
    const TMapObjects &Objects() const { return *FObjects; }
    const TMapRect &BoundRect() const { return FBoundRect; }
    void SetBoundRect(const TMapRect &Rect) { FBoundRect = Rect; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }

    TMapObjectStyle DefaultStyle;
    int LastObjectType = 1;
    int Revision = 0;

private:
    explicit TMapLayer(TMapLayerGroup *Group);
    void SetViewSize(double &Field, double Value);
    friend class TMapLayerGroup;
    friend class TMap;

    int FLayerID = -9999;
    TMapLayerFlags FFlags = 0;
    TMapLayerGroup *FGroup = nullptr;
    TMap *FMap = nullptr;
    double FMinViewSize = 0;
    double FMaxViewSize = 0;
    QString FDescription;
    int FRestrictedObjectType = 0;
    TMapRect FBoundRect;
    bool FLoading = false;
    std::unique_ptr<TMapObjects> FObjects;
};

// ---- Layer groups --------------------------------------------------------------------------------------------

class TMapLayerGroup {
public:
    // A new group appended to the map (owned by it).
    static TMapLayerGroup *Create(TMap *Map);
    virtual ~TMapLayerGroup();
    TMapLayerGroup(const TMapLayerGroup &) = delete;
    TMapLayerGroup &operator=(const TMapLayerGroup &) = delete;

    int GetID();
    int GroupIDValue() const { return FGroupID; }
    void SetGroupID(int ID) { FGroupID = ID; }
    const QString &Description() const { return FDescription; }
    // Cut to MapNameSize; a name the map already holds (this group's own included) raises.
    void SetDescription(const QString &Name);
    TMapLayerGroupFlags Flags() const { return FFlags; }
    void SetFlags(TMapLayerGroupFlags Flags);
    // Without the setter: no modified mark.
    void SetFlagsDirect(TMapLayerGroupFlags Flags) { FFlags = Flags; }
    QString FlagsToStr() const;
    TMap *Map() const { return FMap; }
    // "$AUTO$" names the layer "Layer <next UsrLayerID>".
    TMapLayer *CreateLayer(const QString &Name);
    TMapLayer *FindLayer(const QString &Name) const;
    TMapLayer *FindLayerID(int ID) const;
    TMapObject *FindObjectID(int ID) const;
    void UpdateBounds();
    bool ExistsOnDisk();
    // The group as stored: no longer new or modified (the map store writes its row).
    void SaveToFile();
    bool Saved() const { return FSaved; }

    const TMapLayers &Layers() const { return *FLayers; }
    TMapLayers &Layers() { return *FLayers; }
    const TMapRect &BoundRect() const { return FBoundRect; }
    void SetBoundRect(const TMapRect &Rect) { FBoundRect = Rect; }
    // Folded in the layer list of a view (kept with saved views).
    bool Collapsed = false;

private:
    explicit TMapLayerGroup(TMap *Map);
    friend class TMapLayer;
    friend class TMap;

    int FGroupID = -9999;
    TMapLayerGroupFlags FFlags = 0;
    QString FDescription;
    TMap *FMap;
    std::unique_ptr<TMapLayers> FLayers;
    TMapRect FBoundRect;
    bool FSaved = false;
};

// ---- Maps ----------------------------------------------------------------------------------------------------

using TGetEditCapsEvent = std::function<TEditCaps(TMap *Map, int ObjectType)>;
using TEnumObjectsCallback = std::function<void(TMapObject *Object, void *Value, bool &Stop)>;

class TMap {
public:
    // A map registered with the manager.
    TMap();
    // A map of that ID (the records' look-up: an ID already loaded raises).
    explicit TMap(int MapID);
    virtual ~TMap();
    TMap(const TMap &) = delete;
    TMap &operator=(const TMap &) = delete;

    int GetID();
    int MapID() const { return FMapID; }
    void SetID(int ID);
    TMapFlags Flags() const { return FFlags; }
    void SetFlags(TMapFlags Flags);
    QString GetCoordSystemText() const;
    void SetCoordSystemText(const QString &Text);
    bool GetModified();
    void SetModified(bool Value) { FModified = Value; }
    void ClearModifiedFlags();
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TMapLayerGroup *CreateLayerGroup(const QString &Name);
    TMapLayer *CreateLayer(TMapLayerGroup *Group, const QString &Name);
    [[noreturn]] void CreateMap();
    TMapLayer *FindLayer(const QString &Name) const;
    TMapLayer *FindLayerID(int ID) const;
    TMapLayerGroup *FindLayerGroupID(int ID) const;
    TMapLayerGroup *FindLayerGroup(const QString &Name) const;
    TMapObject *FindObjectID(int ID);
    bool EnumAllObjects(const TEnumObjectsCallback &Callback, void *Value);
    void ClearObjectFlags();
    void UpdateBounds();
    void ForceUpdateBounds();
    int FixedLayersCount() const;
    int UserLayersCount() const;
    void DeleteLayerGroupFromFile(int GroupID);
    void DeleteLayerFromFile(int LayerID);
    void DeleteObjectFromFile(int ObjectID);
    // The records' removal of a group with its layers.
    void DeleteLayerGroup(TMapLayerGroup *Group);
    void SaveToTextFile(const QString &FileName);
    // Checkpoints: a new one (not in the future) and the newest one's date, cached (-2: none).
    int CreateCheckpoint(const QString &Description, TDateTime Date);
    TDateTime GetLastCheckpointDate();
    TDateTime UpdateLastCheckpointDate();
    // The whole map in one transaction, so a save cut short leaves the old map whole; a failure is shown with its
    // stage, what was written before it stays (the failing object undoes its own part) and the map stays modified.
    void SaveToFile();
    // The header, groups and layers, without their objects. A map ID without a row loads as an empty map.
    void LoadFromFile(int MapID);
    int ProgressCount = 0;
    // The store marks its steps with these; they do no database work.
    void StartTransaction() {}
    void Commit() {}
    void Rollback() {}
    static QString GetTableIDName(int ID);
    static TMapField MapField(TMapFieldType FieldType, const QString &Name, int Size);
    void CreateUserPointTable(int DataType, const QString &Name, const std::vector<TMapField> &Fields);

    const TMapLayerGroups &Groups() const { return *FGroups; }
    TMapLayerGroups &Groups() { return *FGroups; }
    const TMapRect &BoundRect() const { return FBoundRect; }
    void SetBoundRect(const TMapRect &Rect) { FBoundRect = Rect; }
    TMapRect RestrictRect;

    TMapCoordSystem CoordSystem = mcWGS84;
    QString Author;
    // Cut to MapNameSize when the map is saved.
    QString Description;
    TDateTime CreatedOn = 0;
    int Zone = 0;
    TMapType MapType = mtUserMap;
    TGetEditCapsEvent OnGetEditCaps;
    TDateTime LastCheckpointDate = -1;
    QString SaveStage;

private:
    friend class TMapLayerGroup;
    friend class TMapManager;
    void Initialise();

    int FMapID = -9999;
    TMapFlags FFlags = mfVisible | mfEditable;
    bool FModified = false;
    bool FReadOnly = false;
    TMapRect FBoundRect;
    std::unique_ptr<TMapLayerGroups> FGroups;
    std::unique_ptr<QList<int>> FEditableLayerIDs;
    QSet<TMapLayer *> FRefusedLayers;
};

// ---- The manager ---------------------------------------------------------------------------------------------

using TProgressEvent = std::function<void(TMap *Map, TProgressState State, int Value, const QString &Text)>;
using TUserNameEvent = std::function<QString(TMapManager *Manager, int UserID)>;
using TMapPointSetTextEvent = std::function<void(TMapPointText *Point, const QString &NewText, bool &AllowChange)>;

// What the records set about an object they link to.
struct TMapObjectRec {
    int ID = 0;
    double Area = 0; // square metres
    int ObjectType = 1;
    int ParentID = 0;
};

class TMapManager {
public:
    TMapManager();
    virtual ~TMapManager();
    TMapManager(const TMapManager &) = delete;
    TMapManager &operator=(const TMapManager &) = delete;

    // The program's manager, made by the unit start-up (on first use when nothing started it).
    static TMapManager *Instance();

    // The client whose map objects are loaded (the map database's client filter).
    static int ClientID();
    static void SetClientID(int ClientID);
    int GetClientID() const { return ClientID(); }

    // The aliases of the map database and of the map-data database. A new map database name reloads the point
    // table definitions and the font registry.
    static QString DatabaseName();
    // The alias of the store's database, for a database of its own (a transaction) on the same file: the alias of
    // the session's database of that name when it has one, else the name.
    static QString DatabaseAlias();
    static void SetDatabaseName(const QString &Name);
    static QString DataDatabaseName();
    static void SetDataDatabaseName(const QString &Name);
    void NeedDatabase() const;
    void NeedDataDatabase() const;
    // Probes the manager's own database; the message of a failure stays in LastDatabaseError.
    bool IsDatabaseOk();
    QString LastDatabaseError;
    // Works without a database: IDs from the settings store, fonts not stored.
    bool UseDatabase = true;

    // Shows 'Database error "<message>" while in function "<routine>"', then raises the silent abort.
    [[noreturn]] static void HandleDBException(std::exception_ptr E, TDataSet *DataSet, const QString &Routine);
    // The same with "Unexpected error".
    [[noreturn]] static void HandleException(std::exception_ptr E, const QString &Routine);
    // Raises the message the first time, the silent abort afterwards (CR and LF compared alike).
    void RaiseErrorOnce(const QString &Msg);
    QString GetUserName(int UserID);
    // The open database object of the map (map-data) alias, given the client stamp of posted rows; nullptr when
    // it is not open. Without a name set they raise.
    TDatabase *GetMapDatabase() const;
    TDatabase *GetMapDataDatabase() const;
    // "Area / Group" of the IDs, a blank and the year.
    static QString GetGroupAreaYear(int GroupID, int AreaID, int Year);
    static QString GetGroupAreaYear(int GroupID, int AreaID, const QString &YearText);
    // The window of loaded maps, through the hook the widget library fills (nothing until it does).
    void ShowHeirarchy()
    {
        if (ShowHeirarchyHook())
            ShowHeirarchyHook()();
    }
    static std::function<void()> &ShowHeirarchyHook()
    {
        static std::function<void()> hook;
        return hook;
    }

    // Time and modes.
    TDateTime GetNow() const;
    void SetNow(TDateTime Value) { FNow = Value; }
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate() { FUpdating = false; }
    bool Updating() const { return FUpdating; }
    bool FastAdd() const { return FFastAdd; }
    void SetFastAdd(bool Value);
    void SetFastAddNoUpdate(bool Value) { FFastAdd = Value; }
    void EnsureUserIsAdmin() const;
    void BroadcastStatistic(TStatisticID ID, void *Data);
    void LegendListModified() { BroadcastStatistic(siLegendChanged, nullptr); }

    // IDs.
    int GetNextID(const QString &KeyName);
    // Draws the next Count IDs of a key in one step, for a save about to draw them one at a time inside the map
    // database's write transaction: while that transaction holds, no other program can draw, so the key's next
    // draws get from the block the very numbers single draws would have given. The block is void once the
    // transaction ends or work in it is undone (draws go to the database again); EndIDBlock gives back what is
    // left of a block still valid. Nothing is drawn outside a transaction or without the database.
    void BeginIDBlock(const QString &KeyName, int Count);
    void EndIDBlock();
    // Object numbers: a number drawn stands above every object stored, every object the run holds and every number
    // that records outside the store hold (the program's links to map objects, read through the hook once after
    // the store is opened or reloaded), whatever the store's counter says (a store put back from a backup carries
    // the counter of its day).
    void NoteObjectID(int ID) { FHighestObjectID = std::max(FHighestObjectID, ID); }
    static std::function<int()> &ObjectLinkFloorHook()
    {
        static std::function<int()> hook;
        return hook;
    }
    virtual int NextMapID() { return GetNextID(QStringLiteral("MapID")); }
    int NextLayerGroupID() { return GetNextID(QStringLiteral("LayerGroup")); }
    int NextLayerID() { return GetNextID(QStringLiteral("LayerID")); }
    int NextDataID() { return GetNextID(QStringLiteral("DataID")); }
    int NextObjectID() { return GetNextID(QStringLiteral("ObjectID")); }
    int NextPointID() { return GetNextID(QStringLiteral("PointID")); }
    int NextImageID() { return GetNextID(QStringLiteral("ImageID")); }
    int NextUserID() { return GetNextID(QStringLiteral("UserID")); }
    int NextReadOnlyID() { return --FReadOnlyID; }
    int NextLegendID() { return ++FLegendID; }

    // Fonts. A font first used while the store cannot be written (a full disk, another program's lock) is known
    // for the run under a number of its own, and stored by the next save (StorePendingFonts).
    int GetFontID(const QString &Name);
    QString GetFontName(int ID) const;
    void LoadFontDefs();
    void StorePendingFonts();
    // The two shipped glyph sets, named "Olvenmar Hatch Patterns" and "Olvenmar Symbols".
    const QFont &GetFillFont();
    const QFont &GetSymbolFont();
    void SetFillFontHeight(int Height) { FillFontHeight = Height; }
    int FillFontHeight = 35;

    // Point tables.
    void LoadPointTableDefs();
    const TMapPointTable &FindTableID(int ID) const;

    // Over all loaded maps.
    const TMaps &Maps() const { return *FMaps; }
    TMap *FindMapID(int ID) const;
    virtual TMap *LoadMapID(int MapID);
    // Every loaded map saves itself, in list order.
    void SaveMapsToFile();
    // True when a loaded map other than a system work map has unsaved changes.
    bool GetModified() const;
    void UpdateBounds();
    void ValidateObjects();
    void UnloadAllMaps();
    void UnloadDistantMaps(const TMapRect &, double) {}
    [[noreturn]] void PreLoadMapsInRect(const TMapRect &Rect);
    // The first object of that ID on the loaded maps (each map walked its own way); nullptr when none.
    virtual TMapObject *FindObjectID(int ID);
    // Every object of every loaded map, hidden layers included; True when the callback stopped the walk.
    bool EnumAllObjects(const TEnumObjectsCallback &Callback, void *Value);
    TMapLayer *FindLayer(const QString &Name) const;
    TMapLayer *FindLayerID(int ID) const;
    TMapLayerGroup *FindLayerGroup(const QString &Name) const;
    TMapLayerGroup *FindLayerGroupID(int ID) const;
    TMapLegend *FindLegendID(int ID) const;
    // The last loaded Image object showing that image; nullptr when none.
    TMapObject *FindObjectWithImageID(int ID);
    static int FindDatasetID(const QString &Name);
    // The group, layer (with its objects) or object (with its points) of that ID, loaded with its map when it is
    // not in memory yet; nullptr when the store has no such row.
    TMapLayerGroup *ForceLoadLayerGroupID(int ID);
    TMapLayer *ForceLoadLayerID(int ID);
    TMapObject *ForceLoadObjectID(int ID);
    TMapLayerGroup *GetWorkLayerGroup();
    // The picture of a stored image, from its row or its file; null when the row, the file or the picture is
    // missing.
    QImage LoadImageID(int ID);
    // The image's rows, its digitised points, its Image objects (with their points) stored and loaded, and with
    // DeleteFile its picture file.
    void DeleteImageID(int ID, bool DeleteFile);
    // Clears the lock columns of every layer, or of those UserID holds; errors are ignored.
    void ClearLayerLocks(int UserID);
    // Every map view lets go of its active object when it is Item or lies on it.
    void ClearActiveEdit(void *Item);
    void DeleteLegendID(int ID);
    std::vector<std::unique_ptr<TMapLegend>> Legends;
    // The image holders the image unit registers (not owned), and the first of them showing that image.
    QList<TMapImage *> Images;
    TMapImage *FindImageID(int ID) const;

    // The records' seam: an object with its measured area on the work map; removing an object removes the
    // sub-areas drawn inside it too.
    void AddObject(const TMapObjectRec &Object, TMapLayer *Layer = nullptr);
    virtual bool DeleteObject(int ID);
    // Frees every loaded map, the work map included.
    void Clear();
    // After the store was replaced under the loaded maps (a restore): what they held unsaved is dropped, every map
    // is freed and every open view shows the store's maps again.
    void ReloadFromStore();
    int ObjectCount();

    // The precision-data folders under the user's data folder; made when missing.
    QString GetPrecisionPath(const QString &Folder1, const QString &Folder2, const QString &Season);
    QString GetPrecisionArchivePath(const QString &Season);

    // Settings.
    int UserID = 0;
    bool UserIsAdmin = true;
    bool Tracking = false;
    int MemoryLoad = 75;
    QString AreaWord = QStringLiteral("Area");
    QString GroupWord = QStringLiteral("Group");
    QString UnassignedAreaWord = QStringLiteral("(Unassigned)");
    QString UnassignedGroupWord = QStringLiteral("(Unassigned)");
    QString DataAreasSQL = QStringLiteral("SELECT * From DataAreas");
    QString DataGroupsSQL = QStringLiteral("SELECT * FROM DataGroups");
    QString DataAreaGroupsSQL = QStringLiteral(
        "SELECT DataAreas.Group, DataAreas.Area, DataAreas.GroupID, DataAreas.AreaID FROM DataAreas INNER JOIN "
        "DataGroups ON DataAreas.Group = DataGroups.Group ORDER BY DataAreas.Group, DataAreas.Area");
    TMapRect DefaultMapBounds{105.357594, -30.0053235, 105.357594, -30.79054};
    int LockRetries = 10;
    int LockTimeoutMilliSecs = 250;
    double PreferredZone = 0;
    bool BoundRectMode = false;
    bool DrawCircleCentres = false;
    bool DrawBoundingRects = false;
    bool DrawObjectID = false;
    bool DrawCoordInfo = false;
    bool VRT256 = false;
    bool IgnoreFPUErrors = false;
    bool SlowPolygons = false;
    TProgressEvent OnProgress;
    TUserNameEvent OnGetUserName;
    TMapPointSetTextEvent OnSetText;
    // Read from "\Software\Olvenmar\Mapping\" of the current user at creation.
    void ReadRegistrySettings();

private:
    friend class TMap;
    void ApplyDatabaseName(const QString &Name);

    // The IDs of a key drawn at once (Next up to Last), valid while the transaction mark stays Mark.
    struct TIDBlock {
        QString Key;
        int Next = 0;
        int Last = 0;
        quint64 Mark = 0;
    };
    std::optional<TIDBlock> FIDBlock;
    bool IDBlockValid() const;
    // Moves the key's counter on by Count inside one write transaction; the last number drawn.
    int DrawIDs(const QString &Key, int Count);
    // The lowest number the object counter may stand at: see NoteObjectID.
    int ObjectIDFloor();
    int FHighestObjectID = 0;
    std::optional<int> FLinkFloor;

    std::unique_ptr<TMaps> FMaps;
    TDateTime FNow = 0;
    bool FUpdating = false;
    bool FFastAdd = false;
    int FReadOnlyID = -100;
    int FLegendID = 0;
    QStringList FFontNames;
    QList<int> FFontIDs;
    // Names of the fonts known only to this run.
    QStringList FPendingFonts;
    std::unique_ptr<QFont> FFillFont;
    std::unique_ptr<QFont> FSymbolFont;
    std::vector<TMapPointTable> FPointTables;
    QStringList FRaisedOnce;
    TMap *FWorkMap = nullptr;
    TMapLayerGroup *FWorkGroup = nullptr;
};

// Fast-add mode for one block, given back as it was without a bounds pass, however the block ends.
class TFastAdd {
public:
    TFastAdd() : FWas(TMapManager::Instance()->FastAdd()) { TMapManager::Instance()->SetFastAddNoUpdate(true); }
    ~TFastAdd() { TMapManager::Instance()->SetFastAddNoUpdate(FWas); }
    TFastAdd(const TFastAdd &) = delete;
    TFastAdd &operator=(const TFastAdd &) = delete;

private:
    bool FWas;
};

// Text + ": " + the available physical memory in bytes, to the debug output.
void MemDebug(const QString &Text);

// The name, or the name with " (2)", " (3)" ... that no loaded layer (layer group) bears.
QString GetUniqueLayerName(const QString &Name);
QString GetUniqueLayerGroupName(const QString &Name);
// How a layer waits between two attempts at its lock (tests wait 0 ms and count).
void SetLockSleeper(const std::function<void(int Milliseconds)> &Sleeper);

namespace MapStore {

// The unit start-up: the map globals' defaults and the manager.
void Initialise();
// The unit shutdown: the terminating flag first, then the manager is freed.
void Finalise();
// Set while the program ends: objects then free only their memory.
bool Terminating();
void SetTerminating(bool Value);
// The seven point table definitions, added to PointTables of the map database where missing (after its schema).
void FillPointTables(const QString &Alias);

} // namespace MapStore

#include "lib/ovmapbase/MapImage.h"
