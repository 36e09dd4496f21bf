#pragma once
// The map view: a widget that shows maps of the map store through a projection and lets the user pan, zoom,
// select, draw, edit and measure. It paints into an off-screen image that its paint box copies to the screen;
// the rubber band of a gesture is an overlay of that copy. TMapEdit holds the edit state of one view, TRubber
// the feedback figure of a gesture in progress.

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapProj.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapViews.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QMimeData;
class QPrinter;
class QScrollBar;
class TovQuery;
class TMapView;

enum TMapEditMode {
    emNone,
    emZoom,
    emEndZoom,
    emDragMap,
    emDraggingMap,
    emSelectObject,
    emCreateObject,
    emEditObject,
    emInsertPoint,
    emMovePoint,
    emDeletePoint,
    emMoveNewPoint,
    emChooseAnyObject,
    emChooseObject,
    emDragDrop,
    emMeasureDistance,
    emMeasureDistanceGotFirst,
    emInformation
};
// The names of emNone to emMeasureDistanceGotFirst.
extern const char *const TMapEditModes[17];

enum TMapEditAction : int {
    eaCreateObject = 1,
    eaDeleteObject = 2,
    eaInsertPoint = 4,
    eaMovePoint = 8,
    eaDeletePoint = 16,
    eaSelectObject = 32
};
using TMapEditActions = int;

enum TMapSnapMode { smFine, smMedium, smCourse };
enum TMapSnapStyle { ssNone, ssSnapToVisiblePoints, ssSnapToLogCoords };
enum TMapViewType { vtUserView, vtPrintView, vtEmbeddedView, vtSnapshot, vtNone };
enum TMapGridType { gtNone, gtFullLines, gtCrosses };
enum TMapViewOption : int { voShowWaitCursorOnDraw = 1, voDrawBorderOnPrint = 2, voHighlightCheckpointObjects = 4 };
enum TMapOutputDevice { odUnknown, odScreen, odPrinter };
enum TRubberType { rtBox, rt2PointLine, rt3PointLine, rtCircle };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// What a drag started by the view carries: the active object's ID as decimal text.
inline constexpr char MapObjectMimeType[] = "application/x-vek-map-object";

constexpr int otNone = 0x8000;
// The two hand cursors of panning.
constexpr int crFlatHand = 55;
constexpr int crGrabHand = 16;

class EMapViewError : public Exception {
public:
    using Exception::Exception;
};

struct TMapMeasure {
    TMapCoordSystem CoordSystem = mcNone;
    TLogPoint P1, P2;
    double Distance = 0;
    double XDistance = 0;
    double YDistance = 0;
    double TotalDistance = 0;
    double Bearing = 0;
    double Area = 0;
};

// The keys the view reads while it handles a call. Right Shift only where the platform reports it.
struct TMapKeyState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool RightShift = false;
};

// The modal dialogs the view opens from its mouse handlers; the map dialogs set them, tests script them.
// The real dialogs by default; tests put answers in their place.
struct TMapViewDialogs {
    TMapViewDialogs();
    std::function<bool(TMapObject *Object, TMapCoordSystem System, const QString &Caption)> ShowMapTextDlg;
    std::function<bool(TMapObject *Object, TMapCoordSystem System)> ShowMapNoteDlg;
    std::function<int(TMapObject *Object, TMapCoordSystem System)> ShowPickSymbolDlg;
    std::function<bool(double &Radius)> ShowCircleRadiusDlg;
    // The object picker over candidates; nullptr on cancel.
    std::function<TMapObject *(const QList<TMapObject *> &Objects)> UserPickObject;
    // The circle statistics a click on a circle shows in the zoom tool.
    std::function<void(TMapObject *Object)> ShowCircleStats;
    // The layer manager: True with a chosen layer on OK (Layer comes preset).
    std::function<bool(TMapView *View, TMap *Map, int Flags, TMapLayer *&Layer)> ChooseLayer;
    std::function<bool(TMapView *View)> ShowMapCheckpointsForm;
    std::function<bool()> ShowExportImageDlg;
    std::function<bool(TMapView *View)> ShowMapRelocateDlg;
    std::function<void(TMapView *View, int Options)> ShowMapPrintDlg;
    std::function<bool(TMapCoordSystem System, double &X, double &Y, double &Z)> ShowMapGetCoordsDlg;
    // "Export to Bitmap": the file name, the description, whether to write the ".vdm" file and the (hidden)
    // prescription choice; True on OK.
    std::function<bool(QString &FileName, QString &Description, bool &WriteMetadata, bool &ForPrescription)>
        ShowFormExportBMP;
    // The save-as dialog: the new name and, when an existing view is overwritten, its ID (else -1).
    std::function<bool(QString &Name, int &OverwriteID, TMapViewType Type)> MapViewSaveAsDlg;
    // The bulk delete's choices: restrict to the window, leave out objects across its edge, remove emptied layers.
    std::function<bool(bool &Restrict, bool &ExcludePartial, bool &DeleteEmptyLayers)> ShowMapDeleteObjectsDlg;
    // The dialog that removes excess points from the view's objects.
    std::function<void(TMapView *View)> ShowMapRemoveExcessDlg;
};
TMapViewDialogs &MapViewDialogs();

// One entry of the visible-layer list: the layer and whether the view shows it.
struct TVisibleLayer {
    TMapLayer *Layer = nullptr;
    bool Shown = false;
};

class TMapEdit {
public:
    explicit TMapEdit(TMapView *View);
    ~TMapEdit();
    TMapEdit(const TMapEdit &) = delete;
    TMapEdit &operator=(const TMapEdit &) = delete;

    void SetEditMode(TMapEditMode Mode);
    void SetEditActions(TMapEditActions Actions);
    void SetActiveObject(TMapObject *Object);
    void SetActiveLayer(TMapLayer *Layer);
    void SetSketchLayer(TMapLayer *Layer);
    void SetObjectType(int Type);
    int GetBaseObjectType() const;
    void UnselectAllSelectedObjects();
    void DeleteActiveObject(bool NoConfirm);
    void FinishObject();
    // The selection handles of the active object.
    void DrawObject(QPainter *Painter);
    void SetCursor(int X, int Y);
    QList<int> GetSelectedObjectIDs() const;

    TMapView *View() const { return FView; }
    TMapEditMode EditMode() const { return FEditMode; }
    TMapEditMode PrevEditMode() const { return FPrevEditMode; }
    TMapEditActions EditActions() const { return FEditActions; }
    TMapObject *ActiveObject() const { return FActiveObject; }
    TMapPoint *ActivePoint = nullptr;
    TMapLayer *ActiveLayer() const { return FActiveLayer; }
    TMapLayer *SketchLayer() const { return FSketchLayer; }
    int ObjectType() const { return FObjectType; }
    bool ChooseAny = false;
    QList<TMapObject *> Selection;
    bool CreationFinished = true;
    bool DragObject = false;
    bool Disposed = false;
    int MouseDownX = 0, MouseDownY = 0;
    TLogPoint MouseDownPoint;
    TMapObjectStyle Style;
    std::function<void(TMapLayer *Layer)> OnLayerChange;
    std::function<void(TMapObject *Object)> OnObjectChange;
    // The cursor last set (a Qt::CursorShape, or crFlatHand / crGrabHand).
    int Cursor = Qt::ArrowCursor;

private:
    friend class TMapView;
    TMapView *FView;
    TMapEditMode FEditMode = emNone;
    TMapEditMode FPrevEditMode = emNone;
    TMapEditActions FEditActions = 0;
    TMapObject *FActiveObject = nullptr;
    TMapLayer *FActiveLayer = nullptr;
    TMapLayer *FSketchLayer = nullptr;
    int FObjectType = 1;
};

class TRubber {
public:
    explicit TRubber(TMapView *View);
    void Init(TRubberType Type, const TLogPoint &A, const TLogPoint &B, const TLogPoint &M);
    void InitForObject(TMapObject *Object, TMapPoint *Point, const TLogPoint &M);
    void Relocate(const TLogPoint &M);
    void Remove();
    // The figure in device coordinates, drawn inverted over the map.
    void DrawRubber(QPainter *Painter);
    bool Shown() const { return FShown; }
    TRubberType Type() const { return FType; }
    TLogPoint A, B, M;
    int Width = 0, Height = 0;

private:
    TMapView *FView;
    TRubberType FType = rtBox;
    bool FShown = false;
};

class TMapPaintBox;

class TMapView : public QWidget, public TMapViewBase {
public:
    explicit TMapView(QWidget *Parent = nullptr);
    ~TMapView() override;

    // ---- Maps and visible layers
    const TMaps &Maps() const { return *FMaps; }
    TMap *GetDefaultMap() const;
    void AddMap(TMap *Map);
    void RemoveMap(TMap *Map) override;
    void ResetToNew();
    bool GetModified() const;
    void SaveMapsToFile();
    // Yes without asking when nothing changed; else the answer to "Save changes?".
    TAppAnswer SaveChanges();
    QString GetDatabaseName() const;
    void SetDatabaseName(const QString &Value);

    int VisibleLayerCount() const { return int(FVisibleLayers.size()); }
    TVisibleLayer *GetVisibleLayer(int Index) const { return FVisibleLayers.at(size_t(Index)).get(); }
    int VisibleLayerIndexOf(const TMapLayer *Layer) const;
    bool LayerVisible(const TMapLayer *Layer) const;
    TMapLayer *TopmostVisibleLayer() const;
    void AddVisibleLayer(TMapLayer *Layer, bool Visible);
    void DelVisibleLayer(TMapLayer *Layer) override;
    void ClearVisibleLayers();
    void ApplyVisibleLayersToMaps();
    void FetchVisibleLayersFromMap(TMap *Map);
    // Tells every map view that the layers changed.
    void UpdateLayersForUser();
    void MoveLayerToFirstOfGroup(TMapLayer *Layer);
    void MoveLayerToLastOfGroup(TMapLayer *Layer);
    TMapLayer *GetWorkLayer();
    TMapLayer *GetLegendLayer();

    // ---- Batched redraw
    void BeginUpdate();
    void EndUpdate();
    bool GetDrawing() const { return FUpdateCount > 0; }
    void InvalidateMap() override;
    void ReloadFromStore() override;
    void InvalidateMapAtRect(const QRect &R);
    void InvalidateMapAtObject(TMapObject *Object);
    void InvalidateRegion(const QRegion &Region);
    void ValidateMap();
    void PreloadObjectsInView();

    // ---- Toolbars (buttons carry their command in the dynamic property "Tag")
    void AddEditToolbar(QWidget *ToolBar);
    void RemoveToolBar(QWidget *ToolBar);
    QWidget *GetEditToolbar(int Index) const { return FEditToolbars.at(Index); }
    int GetEditToolBarCount() const { return int(FEditToolbars.size()); }
    void RefreshToolBar();
    void RefreshToolbarEx(QWidget *ToolBar);
    void SetToolBarButtonDown(int Tag, bool Down);
    void SetToolBarButtonDownEx(QWidget *ToolBar, int Tag, bool Down);
    void SetToolBarButtonEnabled(int Tag, bool Enabled);
    void SetToolBarButtonEnabledEx(QWidget *ToolBar, int Tag, bool Enabled);
    void SetObjectsToolbar(QWidget *ToolBar);
    void RefreshObjectsBar(int &ObjectType);
    int GetObjectBarSelection();
    static int GetObjectBarSelectionEx(QWidget *ToolBar);

    // ---- Window, transforms and zoom
    void SetMapViewPort(int Left, int Top, int Right, int Bottom);
    bool SetMapWindow(double X1, double Y1, double X2, double Y2);
    bool SetMapWindow(const TMapView *View);
    bool SetMapWindowCentre(double X, double Y);
    const TMapRect &MapWindow() const { return FWindow; }
    const TRect &ViewPort() const { return FViewPort; }
    void MapDPtoLP(int X, int Y, TLogPoint &LP);
    void MapLPtoDP(double X, double Y, TPoint &P);
    bool MapLPtoDPBool(double X, double Y, TPoint &P);
    TLogPoint MapMPtoLP(const TMapPoint *Point) const;
    void MapDPtoLPRect(const TRect &R, TMapRect &MR);
    void MapLPtoDPRect(const TMapRect &MR, TRect &R);
    double GetUnitsPerPixelX();
    double GetUnitsPerPixelY();
    bool IsObjectInView(const TMapObject *Object) const;
    bool IsPointInMapRestriction(const TLogPoint &LP) const;
    bool GetRestrictedView() const;
    TMapRect GetRestrictedMapRect() const;
    void SetRestrictedMapRect(const TMapRect &R);
    void SetRestrictedView(bool On);
    void SetProjection(std::unique_ptr<TMapProjection> Projection);
    TMapProjection *Projection() const { return FProjection.get(); }
    void Zoom(double Percent);
    void ZoomIn();
    void ZoomOut();
    void ZoomTo(TMapCoordSystem CoordSystem, double X1, double Y1, double X2, double Y2, int Zone);
    void ZoomToObject(TMapObject *Object);
    void ZoomToObject(TMapLayer *Layer);
    void ZoomToObject(TMapLayerGroup *Group);
    void ZoomToVisibleObjects();
    void ZoomReset();
    // The device polygon of an object: points outside the 16-bit range left out, closed parts of fewer than
    // three points dropped.
    void PointsToPoly(TMapObject *Object, std::vector<QPoint> &Points, int &PartCount, std::vector<int> &PartSizes,
                      int &PointCount);
    // The window on a printer (the default printer when none is given).
    void Print(QPrinter *Printer = nullptr);
    [[noreturn]] void PrintMap(const QString &Name);
    void PositionScrollBars();
    void AdjustScrollBars();
    // A scroll of one bar to Position; the position the bar keeps comes back.
    int OnScrollbar(bool Vertical, int Position);
    QScrollBar *HorzScrollBar() const { return FHorzBar; }
    QScrollBar *VertScrollBar() const { return FVertBar; }
    // Makes the geographic window use the linear projection whatever its size (what Right Shift does).
    bool ForceLinearProjection = false;

    // ---- Hit testing and snapping
    bool InMapRect(int X, int Y, TLogPoint &LP);
    bool HitObject(TMapObject *Object, int X, int Y);
    // Topmost layer first; a layer or an object filter limits the search to it.
    QList<TMapObject *> GetObjectsAtPt(TMapLayer *LayerFilter, TMapObject *ObjectFilter, int X, int Y);
    // Several hits go to the object picker.
    TMapObject *GetObjectAtPt(TMapLayer *LayerFilter, TMapObject *ObjectFilter, int X, int Y);
    TMapPoint *GetPointAtPt(TMapObject *Object, int X, int Y);
    TMapObject *GetNearestObject(double X, double Y);
    void AddObjectToRgn(QRegion &Region, TMapObject *Object);
    void SetSnapMode(TMapSnapMode Mode);
    void SetSnapShowPoints(bool Value);
    TMapSnapMode SnapMode() const { return FSnapMode; }
    bool SnapShowPoints() const { return FSnapShowPoints; }
    TMapSnapStyle SnapStyle = ssNone;
    double SnapToleranceX = 0;
    double SnapToleranceY = 0;

    // ---- Editor
    TMapEdit *Edit() const { return FEdit.get(); }
    TRubber *Rubber() const { return FRubber.get(); }
    void EditMode(TMapEditMode Mode, TMapLayer *Layer, int ObjectType);
    void ResetEdit();
    void SetSketching(bool On);
    bool Sketching() const { return FSketching; }
    void AddToSketchObjects(TMapLayer *Layer);
    void ClearSketchObjects();
    QList<TMapObject *> SketchObjects;
    void AddToSelectable(const QString &LayerName, int ObjectType);
    void SetSelectable(bool Value);
    QList<TMapObject *> SelectableObjects;
    TMapLayer *SelectionRestrictionLayer = nullptr;
    TMapObject *ActiveObject() const override;
    void SetActiveObject(TMapObject *Object) override;
    bool Reporting() const { return FReporting; }

    // ---- Report mode, legends and enumeration
    // Off: every object of the shown and the report-added layers visible again, and the report cleared.
    void SetReporting(bool On);
    // Shows the entries' polygons, circles and rectangles; layers the view did not show show only those.
    void ReportOnObjectIDs(const std::vector<TMapReportObject> &Entries, bool Zoom);
    int AddReportObject(const TMapReportObject &Entry);
    int ReportMapObjectIndexOf(const TMapObject *Object) const;
    bool RemoveReportObject(TMapObject *Object);
    void ClearReportObjects();
    void SetReportObjects(const std::vector<TMapReportObject> *Entries);
    int ReportObjectCount() const { return int(FReportObjects.size()); }
    const TMapReportObject &ReportObject(int Index) const { return *FReportObjects.at(size_t(Index)); }
    const QList<TMapLayer *> &ReportAddedLayers() const { return FReportAddedLayers; }
    // Legends and titles are objects that are never saved, on Layer or else the view's legend layer.
    void CreateMinMaxLegend(int &LegendID, TMapObject *&LegendObject, TMapLayer *Layer, const TMapRect &Rect,
                            const QString &Title, double Min, double Max, const TLogPalette *Palette,
                            const QString &Units, TMapImage *Image, double Interval);
    void CreateTextLegend(int &LegendID, TMapObject *&LegendObject, const std::vector<TMapLegendTitle> &Lines,
                          const QString &Title, const TMapRect &Rect, TMapLayer *Layer);
    void CreateReportTitle(int &ID, TMapObject *&TitleObject, const QStringList &Lines, const TMapRect &Rect,
                           TMapLayer *Layer);
    void ClearLegends();
    void ClearNotSavedObjects();
    using TEnumLayerProc = std::function<void(TMapView *View, TMapLayer *Layer, int Data)>;
    using TEnumObjectProc = std::function<void(TMapView *View, TMapObject *Object, int Data)>;
    void EnumVisibleObjects(bool Touching, bool InWindowOnly, const TEnumLayerProc &LayerProc,
                            const TEnumObjectProc &ObjectProc, int Data);
    // The colour table of the first image in the window as a palette; none without one.
    TOwnedPalette GetPalette() const;
    // Zone: the first image's grid zone (-1 without one); False when a later image has another zone.
    bool CheckVisibleImages(int &Zone) const;

    // ---- Object and layer commands
    void ShowLayerManager();
    bool ShowCircleRadiusDlg();
    bool ShowCheckpointToolbar();
    bool ShowExportImageDlg();
    bool ShowMapRelocateDlg();
    TMapLayer *ShowMoveObjectToNewLayerDlg();
    TMapLayer *ShowCopyObjectToNewLayerDlg();
    enum TPrintDialogOption { pdViaPrintRects = 1, pdReportMode = 2 };
    void PrintDesignDlg(int Options);
    void CreatePointViaDlg();
    void MoveObjectToBack();
    void MoveObjectToFront();

    // ---- Mouse input and measuring
    bool MoveObjectRelEx(TMapObject *Object, QRegion &Region, double DX, double DY);
    void MoveObjectRel(TMapObject *Object, double DX, double DY);
    bool MoveObjectAbsEx(TMapObject *Object, QRegion &Region, double X, double Y);
    void MoveObjectAbs(TMapObject *Object, double X, double Y);
    void BroadcastActiveObjectArea();
    void DoOnMeasure(const TLogPoint &P1, const TLogPoint &P2, double Distance, double Area);
    void PaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBoxDblClick();
    // Drags over the paint box go to OnDragOver and OnDragDrop; a drag the view starts to OnStartDrag.
    void PaintBoxDragOver(QObject *Source, int X, int Y, TDragState State, bool &Accept);
    void PaintBoxDragDrop(QObject *Source, int X, int Y);
    void PaintBoxStartDrag(QMimeData *DragObject);
    // Starts a drag of the view at once, carrying the active object (the drag-drop tool's mouse-down).
    void BeginDrag();
    QWidget *PaintBox() const;
    TLogPoint LastMeasuredPoint, PrevMeasuredPoint;
    double MeasuredDistance = 0;
    bool ViewLocked = false;
    QMenu *PopupMenu = nullptr;

    // ---- Drawing
    // One complete drawing pass onto the view's current canvas (the off-screen image, the printer's or a parent
    // view's painter). Nothing escapes it: a failing object is left out, a failing pass ends early.
    void DrawMaps();
    void DrawLayer(TMapLayer *Layer);
    void DrawObject(TMapObject *Object);
    // A picture stretched onto a map rectangle, clipped to the window; Transparent leaves the pixels of
    // TransparentColor showing what lies below.
    void DrawBitmapObject(QPainter *Canvas, const QImage *Bitmap, const TMapRect &MapRect, bool Transparent,
                          QRgb TransparentColor);
    // The coordinate grid over the window (drawn by DrawMaps while ShowGrid is on).
    void DrawGrid();
    // Print-layout objects on a page map (tenths of a millimetre), drawn on the canvas of this (the layout's) view.
    // A map section draws its embedded view clipped to the section; this view's visible layers hold afterwards.
    void DrawMapViewObject(QPainter *Canvas, TMapObject *MapObject);
    // A scale bar that cannot be drawn shows a placeholder with the reason.
    void DrawScaleObject(QPainter *Canvas, TMapObject *MapObject);
    void DrawNorthArrowObject(QPainter *Canvas, TMapObject *MapObject);
    void DrawLegendObject(QPainter *Canvas, TMapObject *MapObject);
    // There is no metafile playback here: metafiles show the missing-object placeholder.
    void DrawMetaFileObject(QPainter *Canvas, TMapObject *MapObject);
    void DrawLogoObject(QPainter *Canvas, TMapObject *MapObject);
    void DrawMissingObject(QPainter *Canvas, TMapObject *MapObject, const QString &Text);
    // A 66 x 8 mm scale bar centred on X below Y for the section; raises EMapError off page maps. Length is unused.
    TMapObject *CreateScaleObject(TMapLayer *Layer, double X, double Y, double Length, int MapSectionID);
    // An embedded view is reset to its home window before every drawing (its window when first drawn, unless set),
    // and has EmbeddedDrawing raised while it draws into its parent's canvas.
    TMapRect HomeWindow = {ClearedBound, -ClearedBound, -ClearedBound, ClearedBound};
    bool EmbeddedDrawing = false;
    // The painter set from outside (printing, an embedded view), else the paint event's; none raises.
    QPainter *GetCanvas() const;
    // The off-screen image's painter while the pass draws there, else GetCanvas.
    QPainter *GetDrawCanvas() const;
    // Draws into the given painter until cleared (an embedded view into its parent's canvas).
    void SetCanvasOverride(QPainter *Painter) { FPrintPainter = Painter; }
    // The maps at the view's size without double buffering, kept as the user bitmap.
    QImage DrawToUserBitmap();
    const QImage &UserBitmap() const { return FUserBitmap; }
    const QImage &Bitmap() const { return FBitmap; }
    void AbortDrawing() { FAbortDrawing = true; }
    bool DrawingAborted() const { return FAbortDrawing; }
    void SetSpecialDrawing(const std::function<void(TMapView *, QPainter *)> &Handler) { FSpecialDrawing = Handler; }
    void SetDefaultDrawing() { FSpecialDrawing = {}; }
    void SetMapViewOptions(int Options) { ViewOptions = Options; }
    void TextZoomIncrease();
    void TextZoomDecrease();
    void TextZoomReset();
    void Flush();
    // The screen shape of an object as a region of device pixels (polygons alternate, rotated labels winding);
    // empty when it has none. GetObjectPath is the same shape for outlining.
    QRegion GetObjectRgn(TMapObject *Object);
    QPainterPath GetObjectPath(TMapObject *Object);
    // The bounding box of the region; (0, 0, 0, 0) when there is none.
    QRect GetObjectRect(TMapObject *Object);
    // Valid and at least one metre from corner to corner.
    bool RectIsViewable(const TMapRect &Rect) const;
    bool DeleteObject(TMapObject *Object);
    // The bulk delete of the visible layers after the "Delete Layer Objects" dialog.
    void DeleteVisibleObjects();
    void ShowMapRemoveExcessDlg();
    void ShowPolyAreas();
    void ShowCircleStats(TMapObject *Circle);
    // The circle statistics text ("Circle Statistics:" ...).
    static QString CircleStatsText(TMapObject *Circle);
    // The layer menu: fixed layers of each map (a submenu per map when several) and "Custom Layers...".
    void FillLayerMenu(QMenu *Menu, const std::function<void(int Tag)> &LayerClick,
                       const std::function<void(int Tag)> &CustomClick);
    void DisplayHintForMapObject(int X, int Y);
    void HideMapHint();
    const QString &MapHint() const { return FHint; }
    double GetViewZone() const;
    bool GetAltKey() const { return KeyState().Alt; }
    void SetDoubleBuffer(bool Value);
    bool DoubleBuffer() const { return FDoubleBuffer; }
    void SetReadOnly(bool Value);
    bool GetReadOnly() const;
    double GetScaleWidth();
    TDateTime GetDrawingDate() const;
    TDateTime DrawingDateValue() const { return FDrawingDate; }
    void SetDrawingDate(TDateTime Date);
    TDateTime GetLastCheckpointDate() const;
    bool GetTrackingChanges() const;
    const TMapReportObject *GetReportedObject(const TMapObject *Object) const;
    bool GetPrinting() const { return FOutputDevice == odPrinter; }
    bool GetMapPosition() const { return false; }
    bool SetupMapTextFont(TMapObject *Object, TMapCanvas &Canvas, double Factor, QPoint &P);
    // Device resolution of the last pass (the page projection's own on layouts).
    int HorzDPI = 96, VertDPI = 96;
    int ViewOptions = voShowWaitCursorOnDraw;
    bool ShowGrid = false;
    TMapGridType GridType = gtCrosses;
    TMapCoordSystem GridCoordSystem = mcNone;
    TMapCoordSystem CoordDisplaySystem = mcNone;
    TMapCoordDisplay CoordDisplay = cdDegreesMinutesSeconds;
    // Shades what lies outside a restricted map's rectangle.
    bool ShadeRestricted = false;
    bool DrawingSuspended = false;
    TMapBackground Background;
    double TextZoom = 1.0;
    QColor HighlightColour = Qt::red;
    // The fill colours of selectable objects and of the candidates of emChooseObject (second: flagged objects).
    TMapColor SelectableColours[2] = {0x00FFFF, 0x00FF00};
    QList<int> ChooseObjectIDs;
    TMapColor ChooseColours[2] = {0x00FFFF, 0x00FF00};
    TMapView *ParentView = nullptr;
    bool CopyBitmapFlag = false;
    QImage CopyBitmap;
    // The highlight the drawing gives objects by ID.
    QList<int> HighlightIDs;

    // ---- Identity and saved views
    TMapCoordSystem CoordSystem() const { return FCoordSystem; }
    // A new ID from key "ViewID" for a view without one, unless the view is read-only (0 then).
    int GetViewID();
    int AssignNewViewID();
    // Writes the view's rows under its ID in one transaction (its previous rows replaced); False after the
    // error message. A view without a name asks for one.
    bool SaveViewToFile();
    bool SaveAsViewToFile(bool AsUserView);
    void CreateView(const QString &Name);
    void SaveAsTempView();
    // Loads the stored view of that ID, else the lowest of its family, else a "Default View" made and saved.
    void SetViewID(int ID);
    void SetActiveView(const QString &Name);
    int TakeSnapshot();
    void RestoreSnapshot(int ID) { SetViewID(ID); }
    const TMapRect &SavedExtent() const { return FSavedExtent; }
    // "SELECT * FROM Views ORDER BY Description", live, made on first use and reopened when the manager's
    // database changed.
    TovQuery *GetViewsTable();
    // Only for tests and the view lists: the ID as it stands, none assigned.
    int ViewIDValue() const { return FViewID; }
    QString ActiveView;
    TMapViewType ViewType = vtUserView;
    TMapObject *OwnerObject = nullptr;
    struct TPrintInfo {
        QString Printer;
        int Orientation = 0, MarginX = 0, MarginY = 0, DrawWidth = 0, DrawHeight = 0, PageWidth = 0, PageHeight = 0;
    } PrintInfo;
    // The page information from a printer: its printable area in whole millimetres less 1 mm, 0.5 mm margins.
    void UpdatePrintInfo(QPrinter *Printer);

    // ---- Keys
    TMapKeyState KeyState() const;
    // Tests set the keys the view reads outside its event handlers.
    static void SetKeyStateSeam(std::function<TMapKeyState()> Seam);

    // ---- Events (every handler gets the view first)
    std::function<void(TMapView *, bool &Deleted)> OnAfterDeleteObject;
    std::function<void(TMapView *, TMapObject *)> OnBeforeDeleteObject;
    std::function<void(TMapView *, TMapLayer *)> OnBeforeDeleteLayer;
    std::function<void(TMapView *, TMapEditMode)> OnEditModeChanging;
    std::function<void(TMapView *, TMapEditMode)> OnEditModeChanged;
    std::function<void(TMapView *, TMapObject *)> OnChooseObject;
    std::function<void(TMapView *, QPainter *, TMapObject *)> OnDrawObject;
    std::function<void(TMapView *, TMapObject *, QPainterPath &)> OnGetObjectRgn;
    std::function<void(TMapView *, const TMapMeasure &)> OnMeasure;
    std::function<void(TMapView *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y, TMapObject *)> OnInfoMouseDown,
        OnInfoMouseUp;
    std::function<void(TMapView *, Qt::KeyboardModifiers, int X, int Y, TMapObject *)> OnInfoMouseMove;
    std::function<void(TMapView *, TMapObject *, bool &Delete)> OnNewObject;
    std::function<void(TMapView *, TMapPoint *, bool &Delete)> OnNewPoint;
    std::function<void(TMapView *, int X, int Y, QString &Text)> OnMouseMoveGetText;
    std::function<void(TMapView *)> BeforeZoom, AfterZoom;
    // Hides the drawing toolbar before the view is captured.
    std::function<void(TMapView *, bool Show)> ShowDrawBar;
    std::function<void(TMapView *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseDown, OnMouseUp;
    std::function<void(TMapView *, Qt::KeyboardModifiers, int X, int Y)> OnMouseMove;
    // Source is the object the drag came from (the view itself for its own drags), nullptr from another program.
    // Accept comes in True; a drag over a view without OnDragOver is refused.
    std::function<void(TMapView *, QObject *Source, int X, int Y, TDragState State, bool &Accept)> OnDragOver;
    std::function<void(TMapView *, QObject *Source, int X, int Y)> OnDragDrop;
    // The data of a drag the view starts, the active object's ID already in it; the handler may add its own.
    std::function<void(TMapView *, QMimeData *DragObject)> OnStartDrag;
    // OnStatistics (inherited) receives this view as its TMapViewBase.
    void Statistic(TStatisticID ID, void *Data);

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    friend class TMapEdit;
    friend class TRubber;
    friend class TMapPaintBox;
    void PaintBoxPaint(QPainter &Painter, const QRect &Area);
    void DrawObjectOn(TMapCanvas &Canvas, TMapObject *Object);
    void DrawPointSymbol(QPainter *P, const QPoint &C, const TMapObjectStyle &Style);
    QRect ClipBox() const;
    void ChooseProjection();
    void RaiseZoom(bool After);
    void SetCursorShape(int Cursor);
    // Runs a handler's work; exceptions go to the application's handler, never to Qt.
    void Guard(Qt::KeyboardModifiers Shift, const std::function<void()> &Step);
    void CreateObjectClick(const TLogPoint &LP, int X, int Y);
    void DragStep(const TLogPoint &LP, bool Up, Qt::KeyboardModifiers Shift);
    void RequireEditableActiveLayer() const;
    bool Designing() const { return false; }
    void RemoveVisibleEntry(size_t Index);
    // The selected objects and then the active one, each once; empty after the "select first" message.
    QList<TMapObject *> CommandObjects();

    std::unique_ptr<TMaps> FMaps;
    std::vector<std::unique_ptr<TVisibleLayer>> FVisibleLayers;
    TMapCoordSystem FCoordSystem = mcNone;
    TMapLayer *FWorkLayer = nullptr;
    TMapLayer *FLegendLayer = nullptr;
    std::unique_ptr<TMapEdit> FEdit;
    std::unique_ptr<TRubber> FRubber;
    std::unique_ptr<TMapProjection> FProjection;
    QList<QWidget *> FEditToolbars;
    QPointer<QWidget> FObjectsToolbar;
    TMapRect FWindow{-100, 1100, 1100, -100};
    TRect FViewPort;
    QPoint FOrigin;
    bool FDoubleBuffer = true;
    QImage FBitmap;
    QPainter *FPrintPainter = nullptr;
    QPainter *FPaintPainter = nullptr;
    QPainter *FBitmapPainter = nullptr;
    QImage FUserBitmap;
    bool FAbortDrawing = false;
    bool FCapture = false;
    QString FHint;
    int FSavedHintDelay = -1;
    std::function<void(TMapView *, QPainter *)> FSpecialDrawing;
    // Looked up once per pass rather than once per object.
    TDateTime FPassCheckpoint = 0;
    QSet<const TMapObject *> FPassSelectable;
    QSet<int> FPassChoose;
    QRect FPassClip;
    // Reused by every polygon of a pass.
    std::vector<QPoint> FPolyPoints;
    std::vector<int> FPolySizes;
    bool FDirty = true;
    bool FPreloading = false;
    int FUpdateCount = 0;
    int FViewID = 0;
    TMapSnapMode FSnapMode = smFine;
    bool FSnapShowPoints = true;
    bool FSketching = false;
    bool FSelectable = false;
    bool FReporting = false;
    bool FReadOnly = false;
    bool FDoubleClick = false;
    TDateTime FDrawingDate = -2;
    TMapOutputDevice FOutputDevice = odScreen;
    TMapPaintBox *FPaintBox = nullptr;
    QScrollBar *FHorzBar = nullptr;
    QScrollBar *FVertBar = nullptr;
    std::optional<TMapKeyState> FEventKeys;
    std::vector<std::unique_ptr<TMapReportObject>> FReportObjects;
    TMapRect FSavedExtent;
    QList<TMapLayer *> FReportAddedLayers;
    std::shared_ptr<TovQuery> FViewsTable;
    QString FViewsTableDatabase;
};

// The nearest segment of an object to P, measured in pixels on 15 samples per segment: its ends A and B and
// the index a point inserted between them takes.
double GetNearestPointsEx(TMapObject *Object, const TLogPoint &P, TLogPoint &A, TMapView *View, int &InsertIndex,
                          TLogPoint &B);
double GetNearestPoints(TMapObject *Object, const TLogPoint &P, TLogPoint &A, TMapView *View, TLogPoint &B);
double GetNearestPointDistance(TMapObject *Object, const TLogPoint &P, TMapView *View);

// The "1 : n" scale of a Map Section object on a sheet showing Embedded (the section's own view): the embedded
// window's width in metres over the section's width in millimetres; 1 for a section of no width.
double GetMapViewObjectScale(TMapObject *Object, TMapView *Embedded);
// Why a Scale object cannot be drawn ("Not LoMetric", "Embedded map missing", "MapView is nil"); empty when it can.
QString ScaleObjectProblem(TMapObject *Scale);
// The four labels of a scale bar at 1:Scale (metres, or kilometres from 1:50,000) and then its caption.
QStringList ScaleBarTexts(double Scale);

// One stored map for the pickers.
enum TMapFileType { ftPellmarsh, ftDatabase };
struct TMapFileInfo {
    QString Description;
    TDateTime LastEdit = 0;
    TMapFileType FileType = ftDatabase;
    int MapID = 0;
    // Backups of the older map product only: their folder and name.
    QString Path;
    QString FileName;
};
// Every row of Maps in table order.
QList<TMapFileInfo> GetMapList();

// Deletes a stored view's rows; a print layout also its embedded views' rows and its layout maps' rows.
void MapViewDelete(int ViewID);

// The live view of that ID (asking each view its ID, which gives one to a view that has none); nullptr when none.
TMapView *GetMapViewByID(int ID);

// Every live view repaints its whole area (the object does not narrow the set).
void InvalidateAllMapViews();
void InvalidateMapViewsByObject(TMapObject *Object);

// The grid spacing of one axis: the major step M and the minor step N for a window whose larger extent is Span
// map units (metres or degrees); imperial spans are stepped in feet. False when Span is not above 0.
bool GridSpacing(double Span, bool Metric, double &Major, double &Minor);

// The stretch of a picture onto a map rectangle: which part of the picture (Source, in picture pixels) goes
// where (Target, in device pixels), for a window and a viewport. False when rectangle and window do not meet.
// Rectangles are in projected coordinates, y growing north.
struct TBitmapStretch {
    QRect Source;
    QRect Target;
};
bool BitmapStretchRects(const TMapRect &Window, const QRect &ViewPort, const TMapRect &Rect, QSize Bitmap,
                        TBitmapStretch &Stretch);

// Drawing of the objects that other units draw: images (their rendering and, on one-to-one views, their
// preview placeholder). Until a unit sets its entry, such objects are left out with one line on the debug channel.
struct TMapDrawEntries {
    std::function<void(TMapImage *Image, QPainter *Canvas, const QRect &ViewPort, const TMapRect &Window,
                       const TMapRect &Bounds, double Zone, TMapCoordSystem System, TMapProjection *Projection)>
        Render;
    std::function<void(TMapImage *Image, QPainter *Canvas, const QRect &ViewPort, const TMapRect &Window,
                       const TMapRect &Bounds)>
        RenderPreview;
};
TMapDrawEntries &MapDrawEntries();
