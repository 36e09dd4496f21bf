/*
 * Shows loaded maps in a widget: the view keeps a map window and a device viewport, picks a
 * projection that carries one onto the other, and draws to an off-screen image, straight to the
 * screen or to a printer. A change of window or viewport marks the drawing dirty, and the next
 * paint or the closing EndUpdate draws it again. Mouse, drag and paint events arrive through a
 * child paint box. Each view orders its visible layers in its own list and writes that order back
 * to the shared maps. Static initialisers also install the hooks for section views and image
 * questions.
 */
#include "lib/ovmap/MapHierarchy.h"
#include "lib/ovmap/MapOpenDialogs.h"
#include "lib/ovmap/MapPickCoords.h"
#include "lib/ovmap/MapPickZone.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmap/MapProgress.h"
#include "lib/ovutil/MessageHooks.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmap/MapDrawBar.h"
#include "lib/ovmap/MapMeasure.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "lib/ovmapbase/dbMapUtil.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

// The bound is written out, so an entry taken away leaves a null pointer at the end instead of a
// shorter table.
const char *const TMapEditModes[17] = {"emNone",
                                       "emZoom",
                                       "emEndZoom",
                                       "emDragMap",
                                       "emDraggingMap",
                                       "emSelectObject",
                                       "emCreateObject",
                                       "emEditObject",
                                       "emInsertPoint",
                                       "emMovePoint",
                                       "emDeletePoint",
                                       "emMoveNewPoint",
                                       "emChooseAnyObject",
                                       "emChooseObject",
                                       "emDragDrop",
                                       "emMeasureDistance",
                                       "emMeasureDistanceGotFirst"};

namespace {

// One seam serves all views. As a local static it is constructed on the first call, whatever the
// order of static initialisation elsewhere.
std::function<TMapKeyState()> &KeySeam()
{
    static std::function<TMapKeyState()> seam;
    return seam;
}

// The command number is a dynamic property of the widget; without one the answer is 0, which no
// entry of CommandTags uses.
int ButtonTag(const QObject *Object)
{
    const QVariant tag = Object->property("Tag");
    return tag.isValid() ? tag.toInt() : 0;
}

// The command buttons a toolbar holds (tool and speed buttons alike).
QList<QAbstractButton *> Buttons(QWidget *ToolBar)
{
    // The search also goes into nested widgets. A null toolbar gives an empty list, so the
    // callers' loops need no check of their own.
    return ToolBar ? ToolBar->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
}

// The grid preferred for geographic maps; a settings store that cannot answer gives the default.
int GridSystemSetting(int Default)
{
    try {
        return ConfigFiler::GetConfigInteger(QStringLiteral("MA_GridSystem"), Default);
    } catch (const std::exception &) {
        return Default;
    }
}

// The commands RefreshToolbarEx enables on each refresh. Each is handled by itself, so their order
// has no effect.
constexpr int CommandTags[] = {1, 2, 3, 5, 4, 103, 99, 100, 102, 101, 104, 300, 1000, 1002};

} // namespace

// One shared instance, made on the first call and handed out by reference, so a change made
// through it holds for all callers.
TMapViewDialogs &MapViewDialogs()
{
    static TMapViewDialogs dialogs;
    return dialogs;
}

// The child that receives the mouse and paints the off-screen image.
class TMapPaintBox : public QWidget {
public:
    // The view is the Qt parent, which deletes the box, and also the receiver of its events, so
    // FView stays valid as long as the box is a child of it.
    explicit TMapPaintBox(TMapView *View) : QWidget(View), FView(View)
    {
        // Without tracking Qt reports moves only while a button is held, and the view would miss
        // the plain movement of the mouse.
        setMouseTracking(true);
        setAcceptDrops(true);
    }

protected:
    // An enter event is a kind of move event in Qt, so one handler serves both and just the state
    // differs.
    void dragEnterEvent(QDragEnterEvent *E) override { DragOver(E, dsDragEnter); }
    void dragMoveEvent(QDragMoveEvent *E) override { DragOver(E, dsDragMove); }
    // Qt gives a leaving drag neither source nor place: those of its last move.
    void dragLeaveEvent(QDragLeaveEvent *) override
    {
        // The call needs a variable for the answer, but a drag that leaves has nothing left to
        // accept, so it is not read.
        bool accept = true;
        FView->PaintBoxDragOver(FDragSource, FDragAt.x(), FDragAt.y(), dsDragLeave, accept);
        FDragSource = nullptr;
    }
    void dropEvent(QDropEvent *E) override
    {
        const QPoint at = E->position().toPoint();
        // The drag ends with the drop, so its source is forgotten before the view acts on it.
        FDragSource = nullptr;
        FView->PaintBoxDragDrop(E->source(), at.x(), at.y());
        E->acceptProposedAction();
    }
    void paintEvent(QPaintEvent *E) override
    {
        // The painter lives for this one event; PaintBoxPaint keeps a pointer to it and clears
        // that before it returns.
        QPainter painter(this);
        FView->PaintBoxPaint(painter, E->rect());
    }
    // Qt delivers the second press of a double click before the double click itself; it is recognised here
    // by its time and place, so the view sees the double click first and then ignores that press.
    void mousePressEvent(QMouseEvent *E) override
    {
        const QPoint at = E->position().toPoint();
        const QStyleHints *hints = QGuiApplication::styleHints();
        // A second press counts when it has the same button and is near in time and place. With an
        // interval of 400 ms, presses at 1000 and 1300 ms pair up; a shift of 3 across and 2 down
        // counts as a distance of 5.
        if (FLastPress >= 0 && E->button() == FLastButton &&
            E->timestamp() - quint64(FLastPress) <= quint64(hints->mouseDoubleClickInterval()) &&
            (at - FLastPressAt).manhattanLength() <= hints->mouseDoubleClickDistance()) {
            // Forgetting the press makes a third quick press start a new pair, so a triple click
            // does not become two double clicks.
            FLastPress = -1;
            // Qt's own double click event for this press is still to come; the flag makes
            // mouseDoubleClickEvent swallow it once.
            FDoubleSeen = true;
            FView->PaintBoxDblClick();
            FView->PaintBoxMouseDown(E->button(), E->modifiers(), at.x(), at.y());
            return;
        }
        FLastPress = qint64(E->timestamp());
        FLastPressAt = at;
        FLastButton = E->button();
        FView->PaintBoxMouseDown(E->button(), E->modifiers(), at.x(), at.y());
    }
    void mouseMoveEvent(QMouseEvent *E) override
    {
        FView->PaintBoxMouseMove(E->modifiers(), E->position().toPoint().x(), E->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent *E) override
    {
        FView->PaintBoxMouseUp(E->button(), E->modifiers(), E->position().toPoint().x(), E->position().toPoint().y());
    }
    void mouseDoubleClickEvent(QMouseEvent *E) override
    {
        if (FDoubleSeen) {
            FDoubleSeen = false;
            return;
        }
        // Reached when the press handler did not pair the presses; the view still gets the double
        // click first and the press after it.
        FView->PaintBoxDblClick();
        FView->PaintBoxMouseDown(E->button(), E->modifiers(), E->position().toPoint().x(), E->position().toPoint().y());
    }

private:
    void DragOver(QDragMoveEvent *E, TDragState State)
    {
        // Kept for dragLeaveEvent, which has to report a source and a place but receives neither.
        FDragSource = E->source();
        FDragAt = E->position().toPoint();
        // Acceptance is the default; the view refuses by clearing the variable, and Qt then shows
        // the drag as not allowed here.
        bool accept = true;
        FView->PaintBoxDragOver(E->source(), FDragAt.x(), FDragAt.y(), State, accept);
        if (accept)
            E->acceptProposedAction();
        else
            E->ignore();
    }
    TMapView *FView;
    // A guarded pointer, since the source may be destroyed during the drag; it then reads as null
    // instead of dangling.
    QPointer<QObject> FDragSource;
    QPoint FDragAt;
    // The time of the last press in milliseconds, or -1 when there is no press that a second one
    // could pair with.
    qint64 FLastPress = -1;
    QPoint FLastPressAt;
    Qt::MouseButton FLastButton = Qt::NoButton;
    // True from a recognised second press until Qt's double click event for it arrives.
    bool FDoubleSeen = false;
};

// ---- Creation --------------------------------------------------------------------------------------------------

TMapView::TMapView(QWidget *Parent) : QWidget(Parent), FMaps(std::make_unique<TMaps>())
{
    ScreenPixelsPerInchY();
    // The one drawing toolbar: shown for this view on request; hidden (never made) for a capture.
    ShowDrawBar = [](TMapView *View, bool Show) {
        // The bar may not exist yet, which is why it is tested. It is hidden only while it serves
        // this view, so one view cannot take it away from another.
        TMapDrawBarForm *bar = MapDrawBar::MapDrawBarForm();
        if (Show)
            MapDrawBar::ShowDrawBar(View, true);
        else if (bar && bar->MapView() == View)
            bar->hide();
    };
    // Each measured step shows in the one measuring window, whichever view measures.
    OnMeasure = [](TMapView *, const TMapMeasure &Measure) { MapMeasure::UpdateMeasureForm(Measure); };
    // SetMapViewPort below ends in SetMapWindow, which uses the projection without a null check,
    // so one has to exist by then.
    FProjection = std::make_unique<TMapLinear>();
    FPaintBox = new TMapPaintBox(this);
    FHorzBar = new QScrollBar(Qt::Horizontal, this);
    FVertBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {FHorzBar, FVertBar}) {
        // Positions are ten-thousandths of the restricted area; AdjustScrollBars and OnScrollbar
        // calculate with the same 10000, so the three must change together.
        bar->setRange(0, 10000);
        bar->setSingleStep(5);
        bar->setPageStep(25);
        bar->setVisible(false);
        // The property holds the last accepted position; OnScrollbar measures a shift from it and
        // goes back to it when a move is refused.
        bar->setProperty("Tag", 0);
    }
    // This signal comes while the user drags the slider, so positions the view sets itself do not
    // come back as scrolling.
    connect(FHorzBar, &QScrollBar::sliderMoved, this, [this](int Pos) { OnScrollbar(false, Pos); });
    connect(FVertBar, &QScrollBar::sliderMoved, this, [this](int Pos) { OnScrollbar(true, Pos); });
    FEdit = std::make_unique<TMapEdit>(this);
    FRubber = std::make_unique<TRubber>(this);
    // The viewport comes before the window, because the projection scales the window onto the
    // viewport it finds.
    SetMapViewPort(0, 0, width(), height());
    const TMapRect window = MapUtil::NewViewWindow();
    SetMapWindow(window.West, window.North, window.East, window.South);
}

TMapView::~TMapView()
{
    try {
        // Reporting is switched off first, then the objects go. The editor and the rubber were
        // given this view, so they are destroyed while its other members still exist.
        SetReporting(false);
        SketchObjects.clear();
        FEdit.reset();
        FRubber.reset();
        FVisibleLayers.clear();
    } catch (...) {
        // A view going away never throws; the registry entry goes with the base.
    }
}

// Entries of the registry that are not a TMapView are passed over by the cast. The first match
// wins, and null means no live view has that ID.
TMapView *GetMapViewByID(int ID)
{
    for (int i = 0; i < ViewManager::Count(); ++i)
        if (auto *view = dynamic_cast<TMapView *>(ViewManager::View(i)); view && view->GetViewID() == ID)
            return view;
    return nullptr;
}

namespace {

// The hidden views made for the Map Sections the store reads; they stand for the application's and go with the
// loaded maps.
QList<QPointer<TMapView>> &StoreViews()
{
    static QList<QPointer<TMapView>> views;
    return views;
}

// A Map Section shows the live view of its view ID, else a hidden one made for it. A section whose view is not
// stored gets none: loading the lowest view of the family, or making and saving a default view on a new map,
// would show a view nobody chose.
void AttachSectionView(TMapObject *Section, int &Step)
{
    const int id = Section->ExtraID;
    // Widgets cannot be made without a QApplication, so a program that runs without one leaves its
    // sections unattached.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    TMapView *view = GetMapViewByID(id);
    // Step is written through the caller's reference, so its last value survives an exception
    // thrown further down and shows how far the work got.
    Step = 14;
    if (view) {
        Section->EmbeddedView = view;
        Step = 18;
        return;
    }
    // A stored print view with this ID does not count; with no other stored view the section stays
    // without one.
    if (dbMapUtil::MapSQLScalar(
            QStringLiteral("SELECT Count(*) FROM Views WHERE ViewID=%1 AND ViewType<>%2").arg(id).arg(vtPrintView), 0,
            {spMapNoClientID}, QString()) == 0)
        return;
    view = new TMapView();
    // Listed at once, before the calls below that may throw, so FreeSectionViews also finds a view
    // that was set up only half way.
    StoreViews() << view;
    view->SetDoubleBuffer(false);
    view->hide();
    view->ViewType = vtEmbeddedView;
    Step = 15;
    view->SetDatabaseName(gMapDatabaseName);
    Step = 16;
    view->SetViewID(id);
    Step = 17;
    Section->EmbeddedView = view;
    Step = 18;
}

void FreeSectionViews()
{
    // The list is emptied before the first delete, so a destructor that leads back here does not
    // disturb the loop. Views already gone read as null, and deleting null does nothing.
    const QList<QPointer<TMapView>> views = std::exchange(StoreViews(), {});
    for (const QPointer<TMapView> &view : views)
        delete view.data();
}

// The store reaches the views of its Map Sections through these from the moment the views are in the program.
[[maybe_unused]] const bool SectionViewsInstalled = [] {
    // The constant exists to run this lambda during static initialisation; the value itself
    // carries no meaning.
    ViewManager::SectionViews() = {&AttachSectionView,
                                   [](TMapObject *Section) {
                                       // A section that was given no view is skipped when saving.
                                       if (TMapView *view = Section->EmbeddedView)
                                           view->SaveViewToFile();
                                   },
                                   &FreeSectionViews};
    // The manager's "hierarchy" command opens the window of loaded maps.
    TMapManager::ShowHeirarchyHook() = &MapHierarchy::MapShowHeirarchy;
    return true;
}();

// The image's questions are asked by this library's dialogs.
[[maybe_unused]] const bool ImageHooksInstalled = [] {
    TMapImageHooks &h = MapImageHooks();
    h.AskTitle = [](QString &Title) {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, QStringLiteral("Image Title"),
                                                   QStringLiteral("Enter a description of this image:"),
                                                   QLineEdit::Normal, QString(), &ok);
        // Cancel leaves Title as it was, while OK hands over the text even when it is empty.
        if (ok)
            Title = text;
        return ok;
    };
    h.RelocateFile = &MapOpenDialogs::ShowRelocateFileDlg;
    // Through the data libraries' message routine: tools and tests without boxes get the answer that stops.
    h.Confirm = [](const QString &Text) {
        return MessageHooks::Hooks().Ask(TMessageKind::Information, QString(), Text, mbOK | mbCancel, mbOK, mbCancel) ==
               mbOK;
    };
    h.PickZone = [](double &Zone) {
        const int zone = MapPickZone::ShowPickZoneDlg();
        // A negative answer means no zone was chosen; Zone then keeps its value and the caller
        // gets false.
        if (zone < 0)
            return false;
        Zone = zone;
        return true;
    };
    h.PickCoordSystem = [](TMapCoordSystem &System, double &Zone) {
        return MapPickCoords::ShowPickZoneDlg(System, Zone, {});
    };
    // Asks for the keys held at this moment, not those of the last event handled, which may be old
    // when an image is loaded.
    h.ControlHeld = [] { return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier); };
    h.RunWithProgress = [](const QString &Task, const QString &Info, int Max, const std::function<void()> &Work) {
        MapProgress::OpenProgress(Task, Info, Max, Work, QString());
    };
    h.UpdateProgress = [](int Position) { MapProgress::UpdateProgress(Position); };
    return true;
}();

} // namespace

// The keys recorded with the event being handled win, then the seam, then the live keyboard. An
// event handled late is thus judged by the keys it came with.
TMapKeyState TMapView::KeyState() const
{
    if (FEventKeys)
        return *FEventKeys;
    if (KeySeam())
        return KeySeam()();
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    // Qt's modifiers do not tell the two Shift keys apart, so RightShift can be true only through
    // the event keys or the seam.
    return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier), false};
}

// The seam holds for all views at once; passing an empty function goes back to the live keyboard.
void TMapView::SetKeyStateSeam(std::function<TMapKeyState()> Seam)
{
    KeySeam() = std::move(Seam);
}

// What Data points to depends on the ID: a QString for siErrorMessage, null for siScaleChanged and
// siLayersChanged. Without a handler the notice is dropped.
void TMapView::Statistic(TStatisticID ID, void *Data)
{
    if (OnStatistics)
        OnStatistics(this, ID, Data);
}

// ---- Maps ------------------------------------------------------------------------------------------------------

TMap *TMapView::GetDefaultMap() const
{
    // Maps with the system flag, such as the work map, are passed over. The result is null when
    // nothing else is loaded, so callers have to test it.
    for (TMap *map : *FMaps)
        if (!(map->Flags() & mfSystemWork))
            return map;
    return nullptr;
}

void TMapView::AddMap(TMap *Map)
{
    // A map already present changes nothing, so GetWorkLayer and GetLegendLayer can call this each
    // time.
    if (!Map || FMaps->IndexOf(Map) >= 0)
        return;
    // The view takes over the coordinate system of the map added last; a caller that wants to keep
    // the view's system sets it on the map first.
    FCoordSystem = Map->CoordSystem;
    FMaps->Add(Map);
    FetchVisibleLayersFromMap(Map);
    Map->SetReadOnly(FReadOnly);
}

void TMapView::RemoveMap(TMap *Map)
{
    const int i = FMaps->IndexOf(Map);
    if (i >= 0)
        FMaps->Delete(i);
    // Walked from the end, because an erase moves the later entries down and a forward walk would
    // step over one.
    for (size_t k = FVisibleLayers.size(); k-- > 0;)
        if (FVisibleLayers[k]->Layer->Map() == Map)
            RemoveVisibleEntry(k);
    // The cached layers belong to the map that leaves. Set to null, they are created afresh by the
    // next GetWorkLayer or GetLegendLayer.
    if (FWorkLayer && FWorkLayer->Map() == Map)
        FWorkLayer = nullptr;
    if (FLegendLayer && FLegendLayer->Map() == Map)
        FLegendLayer = nullptr;
}

void TMapView::ResetToNew()
{
    FViewID = 0;
    ActiveView.clear();
    FMaps->Clear();
    ClearVisibleLayers();
}

bool TMapView::GetModified() const
{
    // The work map is never saved, so its changes are no reason to ask.
    for (TMap *map : *FMaps)
        if (!(map->Flags() & mfSystemWork) && map->GetModified())
            return true;
    return false;
}

void TMapView::SaveMapsToFile()
{
    ResetEdit();
    TMapWaitCursor wait;
    for (TMap *map : *FMaps)
        map->SaveToFile();
}

TAppAnswer TMapView::SaveChanges()
{
    // With nothing to save the answer is Yes, so a caller has to stop only on Cancel.
    if (!GetModified())
        return TAppAnswer::Yes;
    const TAppAnswer answer = AppHooks::AskYesNoCancel(QStringLiteral("Save changes?"));
    if (answer == TAppAnswer::Yes)
        SaveMapsToFile();
    return answer;
}

QString TMapView::GetDatabaseName() const
{
    return TMapManager::DatabaseName();
}

void TMapView::SetDatabaseName(const QString &Value)
{
    // The name belongs to the manager, so setting it on one view changes it for all of them.
    TMapManager::SetDatabaseName(Value);
}

// ---- Visible layers --------------------------------------------------------------------------------------------

int TMapView::VisibleLayerIndexOf(const TMapLayer *Layer) const
{
    // Pointers are compared and the layer asked for is never dereferenced, so the search also
    // works for one that may have been freed.
    for (size_t i = 0; i < FVisibleLayers.size(); ++i)
        if (FVisibleLayers[i]->Layer == Layer)
            return int(i);
    return -1;
}

bool TMapView::LayerVisible(const TMapLayer *Layer) const
{
    const int i = VisibleLayerIndexOf(Layer);
    return i >= 0 && FVisibleLayers[size_t(i)]->Shown;
}

TMapLayer *TMapView::TopmostVisibleLayer() const
{
    // The list is read from the end: the last entry that is shown counts as the topmost.
    for (size_t i = FVisibleLayers.size(); i-- > 0;)
        if (FVisibleLayers[i]->Shown)
            return FVisibleLayers[i]->Layer;
    return nullptr;
}

void TMapView::AddVisibleLayer(TMapLayer *Layer, bool Visible)
{
    if (!Layer)
        throw EMapViewError(QStringLiteral("AVL"));
    Layer->SetVisible(Visible);
    // A listed layer keeps its place and just changes its state; a new one goes to the end of the
    // list.
    const int i = VisibleLayerIndexOf(Layer);
    if (i >= 0)
        FVisibleLayers[size_t(i)]->Shown = Visible;
    else
        FVisibleLayers.push_back(std::make_unique<TVisibleLayer>(TVisibleLayer{Layer, Visible}));
}

void TMapView::RemoveVisibleEntry(size_t Index)
{
    FVisibleLayers.erase(FVisibleLayers.begin() + std::ptrdiff_t(Index));
}

void TMapView::DelVisibleLayer(TMapLayer *Layer)
{
    // Only pointers are compared, which ApplyVisibleLayersToMaps relies on when it removes layers
    // that may no longer exist.
    for (size_t k = FVisibleLayers.size(); k-- > 0;)
        if (FVisibleLayers[k]->Layer == Layer)
            RemoveVisibleEntry(k);
}

void TMapView::ClearVisibleLayers()
{
    FVisibleLayers.clear();
}

void TMapView::ApplyVisibleLayersToMaps()
{
    // Everything in the view's maps is hidden first, so a layer without an entry in the list ends
    // up hidden.
    for (TMap *map : *FMaps)
        for (TMapLayerGroup *group : map->Groups())
            for (TMapLayer *layer : group->Layers())
                layer->SetVisible(false);
    // Removal waits until the loop is over, since erasing entries inside it would shift the
    // indexes it counts by.
    QList<TMapLayer *> gone;
    // Going backwards and moving each layer to the front rebuilds the order of the list. With
    // entries A, B, C, first C goes to the front, then B, then A, which leaves A, B, C.
    for (int i = int(FVisibleLayers.size()) - 1; i >= 0; --i) {
        TVisibleLayer *entry = FVisibleLayers[size_t(i)].get();
        try {
            // Asked by ID: the entry's layer may have been freed, so it is not touched before it is found.
            TMapLayer *known = nullptr;
            // All maps of the manager are searched, not just those of this view.
            for (TMap *map : TMapManager::Instance()->Maps()) {
                for (TMapLayerGroup *group : map->Groups())
                    if (group->Layers().IndexOf(entry->Layer) >= 0)
                        known = entry->Layer;
            }
            if (!known || !known->Group()) {
                gone << entry->Layer;
                continue;
            }
            TMapLayers &layers = known->Group()->Layers();
            layers.Move(layers.IndexOf(known), 0);
            known->SetVisible(entry->Shown);
        } catch (...) {
            // An entry that fails is reported by its index and the loop goes on, so one bad layer
            // does not keep the others from being applied.
            AppHooks::ShowMessage(QStringLiteral("Visible Layer error on item ") + QString::number(i));
        }
    }
    for (TMapLayer *layer : gone)
        DelVisibleLayer(layer);
}

void TMapView::FetchVisibleLayersFromMap(TMap *Map)
{
    // Null stands for the default map; when there is none either, the call throws instead of
    // emptying the list.
    if (!Map)
        Map = GetDefaultMap();
    if (!Map)
        throw Exception(QStringLiteral("No map set in FVLFM"));
    // The map's old entries are dropped and its layers are listed again at the end in map order,
    // so entries of other maps keep their order among themselves.
    for (size_t k = FVisibleLayers.size(); k-- > 0;)
        if (FVisibleLayers[k]->Layer->Map() == Map)
            RemoveVisibleEntry(k);
    for (TMapLayerGroup *group : Map->Groups())
        for (TMapLayer *layer : group->Layers())
            FVisibleLayers.push_back(std::make_unique<TVisibleLayer>(TVisibleLayer{layer, layer->GetVisible()}));
    // A layer that is no longer listed, or may no longer be edited, must not stay the target of
    // the editor.
    TMapLayer *active = FEdit ? FEdit->ActiveLayer() : nullptr;
    if (active && (VisibleLayerIndexOf(active) < 0 || !(active->Flags() & lfEditable)))
        FEdit->SetActiveLayer(nullptr);
}

void TMapView::MoveLayerToFirstOfGroup(TMapLayer *Layer)
{
    const int from = VisibleLayerIndexOf(Layer);
    if (from < 0)
        return;
    // The first entry of the same group lies at or before the layer itself, so taking the layer
    // out does not move the target. With X, G1, G2, G3 and G3 chosen, from is 3 and to is 1, which
    // gives X, G3, G1, G2.
    int to = from;
    for (size_t i = 0; i < FVisibleLayers.size(); ++i)
        if (FVisibleLayers[i]->Layer->Group() == Layer->Group()) {
            to = int(i);
            break;
        }
    auto entry = std::move(FVisibleLayers[size_t(from)]);
    FVisibleLayers.erase(FVisibleLayers.begin() + from);
    FVisibleLayers.insert(FVisibleLayers.begin() + to, std::move(entry));
    ApplyVisibleLayersToMaps();
    Statistic(siLayersChanged, nullptr);
}

void TMapView::MoveLayerToLastOfGroup(TMapLayer *Layer)
{
    const int from = VisibleLayerIndexOf(Layer);
    if (from < 0)
        return;
    // The last entry of the group lies at or after the layer. Taking the layer out moves that
    // entry down by one, so inserting at the old index lands just behind it: G1, G2, X with G1
    // chosen has to 1 and becomes G2, G1, X.
    int to = from;
    for (size_t i = 0; i < FVisibleLayers.size(); ++i)
        if (FVisibleLayers[i]->Layer->Group() == Layer->Group())
            to = int(i);
    auto entry = std::move(FVisibleLayers[size_t(from)]);
    FVisibleLayers.erase(FVisibleLayers.begin() + from);
    FVisibleLayers.insert(FVisibleLayers.begin() + to, std::move(entry));
    // The maps get the new order before the notice goes out, so a handler that reads them sees the
    // result.
    ApplyVisibleLayersToMaps();
    Statistic(siLayersChanged, nullptr);
}

namespace {

// All loaded maps are asked, not just the work map, so a new name cannot clash with a layer
// elsewhere.
bool LayerNameTaken(const QString &Name)
{
    for (TMap *map : TMapManager::Instance()->Maps())
        if (map->FindLayer(Name))
            return true;
    return false;
}

} // namespace

TMapLayer *TMapView::GetWorkLayer()
{
    TMapManager *m = TMapManager::Instance();
    TMapLayerGroup *group = m->GetWorkLayerGroup();
    if (!FWorkLayer) {
        // The work layer group is shared, so each view needs a name of its own: the first gets the
        // plain one, the next "/$Work_Layer (2)", then (3) and so on.
        QString name = QStringLiteral("/$Work_Layer");
        for (int n = 2; LayerNameTaken(name); ++n)
            name = QStringLiteral("/$Work_Layer (%1)").arg(n);
        FWorkLayer = group->CreateLayer(name);
        FWorkLayer->SetFlags(FWorkLayer->Flags() | lfSystemWork | lfVisible);
    }
    // The default style is set again on each call, so a style changed during earlier work does not
    // carry over.
    InitStyle(FWorkLayer->DefaultStyle);
    FWorkLayer->DefaultStyle.stLineColor = 0;
    FWorkLayer->DefaultStyle.stLineWidth = 1;
    FWorkLayer->DefaultStyle.stLineStyle = 0;
    FWorkLayer->DefaultStyle.stFillColor = 0xC0C0C0;
    FWorkLayer->DefaultStyle.stFillStyle = mfCross;
    // This must come before AddMap, which copies the map's system into the view when the map is
    // new to it and would otherwise change the view's own.
    group->Map()->CoordSystem = FCoordSystem;
    AddMap(group->Map());
    return FWorkLayer;
}

TMapLayer *TMapView::GetLegendLayer()
{
    TMapManager *m = TMapManager::Instance();
    TMapLayerGroup *group = m->GetWorkLayerGroup();
    if (!FLegendLayer) {
        const QString name =
            QStringLiteral("/$Legend_Layer ") + SysUtils::FormatDateTime(QStringLiteral("hh:nn:ss"), m->GetNow());
        FLegendLayer = group->CreateLayer(name);
        // Unlike the work layer, this one has its visible and editable flags cleared.
        FLegendLayer->SetFlags((FLegendLayer->Flags() | lfSystemWork) & ~(lfVisible | lfEditable));
    }
    // As for the work layer, the map gets the view's system before AddMap could hand its own to
    // the view.
    group->Map()->CoordSystem = FCoordSystem;
    AddMap(group->Map());
    return FLegendLayer;
}

// ---- Batched redraw --------------------------------------------------------------------------------------------

void TMapView::BeginUpdate()
{
    // Calls may nest; the drawing waits for the EndUpdate that brings the count back to zero.
    ++FUpdateCount;
}

void TMapView::EndUpdate()
{
    // The count never goes below zero, so a surplus EndUpdate merely repaints and cannot upset the
    // next pair.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount > 0)
        return;
    try {
        // A buffered view draws its image now and the paint has only to copy it; a direct view
        // does its drawing in the paint.
        if (FDoubleBuffer && FDirty)
            DrawMaps();
        FPaintBox->update();
    } catch (...) {
        // The copy to the screen is best effort; the next paint draws again.
    }
}

void TMapView::InvalidateMap()
{
    // Nothing is drawn here: Qt merges the update requests, so many changes in a row cost one
    // redraw at the next paint.
    FDirty = true;
    if (FPaintBox)
        FPaintBox->update();
}

void TMapView::InvalidateMapAtRect(const QRect &R)
{
    // The image is marked dirty as a whole; the rectangle limits just what is painted again on the
    // screen.
    FDirty = true;
    FPaintBox->update(R);
}

void TMapView::InvalidateMapAtObject(TMapObject *Object)
{
    if (!Object)
        return;
    QRegion region;
    AddObjectToRgn(region, Object);
    FDirty = true;
    FPaintBox->update(region);
}

void TMapView::InvalidateRegion(const QRegion &Region)
{
    FDirty = true;
    FPaintBox->update(Region);
}

// Declares the image current without drawing, so the next buffered paint copies it as it stands.
void TMapView::ValidateMap()
{
    FDirty = false;
}

void TMapView::PreloadObjectsInView()
{
    FPreloading = true;
    try {
        DrawMaps();
    } catch (...) {
        // The flag has to be cleared on the failing way out too, or later ordinary draws would
        // still run as preloading.
        FPreloading = false;
        throw;
    }
    FPreloading = false;
}

// ---- Toolbars --------------------------------------------------------------------------------------------------

void TMapView::AddEditToolbar(QWidget *ToolBar)
{
    // A bar is listed once, but adding it again still brings its buttons up to date.
    if (!FEditToolbars.contains(ToolBar))
        FEditToolbars << ToolBar;
    RefreshToolbarEx(ToolBar);
}

void TMapView::RemoveToolBar(QWidget *ToolBar)
{
    FEditToolbars.removeAll(ToolBar);
}

void TMapView::RefreshToolBar()
{
    for (QWidget *bar : FEditToolbars)
        RefreshToolbarEx(bar);
}

void TMapView::RefreshToolbarEx(QWidget *ToolBar)
{
    // The commands are enabled first, then the button of the current edit mode is pressed, which
    // releases the others in the bar.
    for (int tag : CommandTags)
        SetToolBarButtonEnabledEx(ToolBar, tag, true);
    int pressed = 0;
    switch (FEdit->EditMode()) {
    case emDragMap:
    case emDraggingMap:
        pressed = 5;
        break;
    case emSelectObject:
        pressed = 99;
        break;
    case emCreateObject:
        pressed = 103;
        break;
    case emInsertPoint:
        pressed = 100;
        break;
    case emMovePoint:
        pressed = 102;
        break;
    case emDeletePoint:
        pressed = 101;
        break;
    case emMeasureDistance:
        pressed = 105;
        break;
    default:
        break;
    }
    // Zero stands for a mode without a button of its own; the checked states then stay as they
    // are.
    if (pressed)
        SetToolBarButtonDownEx(ToolBar, pressed, true);
}

void TMapView::SetToolBarButtonDown(int Tag, bool Down)
{
    for (QWidget *bar : FEditToolbars)
        SetToolBarButtonDownEx(bar, Tag, Down);
}

void TMapView::SetToolBarButtonDownEx(QWidget *ToolBar, int Tag, bool Down)
{
    for (QAbstractButton *button : Buttons(ToolBar)) {
        if (!button->isCheckable())
            continue;
        // Pressing works like a radio group over the whole bar: each other checkable button is
        // released. With Down false all of them end up released.
        button->setChecked(ButtonTag(button) == Tag ? Down : false);
    }
}

void TMapView::SetToolBarButtonEnabled(int Tag, bool Enabled)
{
    for (QWidget *bar : FEditToolbars)
        SetToolBarButtonEnabledEx(bar, Tag, Enabled);
}

void TMapView::SetToolBarButtonEnabledEx(QWidget *ToolBar, int Tag, bool Enabled)
{
    // The first match in the toolbar ends the search; the objects toolbar is asked only when the
    // toolbar has no such button.
    for (QAbstractButton *button : Buttons(ToolBar))
        if (ButtonTag(button) == Tag) {
            button->setEnabled(Enabled);
            return;
        }
    if (!FObjectsToolbar)
        return;
    // Here combo boxes count as well as buttons, and each match is set, not just the first.
    for (QWidget *child : FObjectsToolbar->findChildren<QWidget *>())
        if ((qobject_cast<QComboBox *>(child) || qobject_cast<QAbstractButton *>(child)) && ButtonTag(child) == Tag)
            child->setEnabled(Enabled);
}

void TMapView::SetObjectsToolbar(QWidget *ToolBar)
{
    FObjectsToolbar = ToolBar;
    if (FEdit && ToolBar) {
        // A local copy, because RefreshObjectsBar may replace it when the bar has no button for
        // the type. The editor is told only if that happened.
        int type = FEdit->ObjectType();
        RefreshObjectsBar(type);
        if (type != FEdit->ObjectType())
            FEdit->SetObjectType(type);
    }
}

void TMapView::RefreshObjectsBar(int &ObjectType)
{
    if (!FObjectsToolbar)
        return;
    bool matched = false;
    for (QAbstractButton *button : Buttons(FObjectsToolbar)) {
        // Buttons carry the object type plus 2000, so type 4 lights the button tagged 2004.
        const bool on = ButtonTag(button) == ObjectType + 2000;
        button->setCheckable(true);
        button->setChecked(on);
        matched = matched || on;
    }
    if (matched)
        return;
    // No button fits the type, so it falls back to type 1 and its button 2001; the caller sees the
    // change through the reference.
    ObjectType = 1;
    for (QAbstractButton *button : Buttons(FObjectsToolbar))
        if (ButtonTag(button) == 2001) {
            button->setChecked(true);
            break;
        }
}

int TMapView::GetObjectBarSelection()
{
    return GetObjectBarSelectionEx(FObjectsToolbar);
}

int TMapView::GetObjectBarSelectionEx(QWidget *ToolBar)
{
    if (!ToolBar)
        throw Exception(QStringLiteral("No Object bar to get default object type..."));
    for (QAbstractButton *button : Buttons(ToolBar)) {
        // The first checked button decides. If its tag is not one of those below the answer is
        // otNone, and the call throws only when no button is checked at all.
        if (!button->isChecked())
            continue;
        switch (ButtonTag(button)) {
        case 2001:
            return 1;
        case 2002:
            return 2;
        case 2004:
            return 4;
        case 2005:
            return 5;
        case 2006:
            return 6;
        case 2011:
            return 11;
        default:
            return otNone;
        }
    }
    throw Exception(QStringLiteral("Unknown object type selected."));
}

// ---- Viewport and window ---------------------------------------------------------------------------------------

void TMapView::SetMapViewPort(int Left, int Top, int Right, int Bottom)
{
    // Corners may come in any order.
    if (Left > Right)
        std::swap(Left, Right);
    if (Top > Bottom)
        std::swap(Top, Bottom);
    if (FDoubleBuffer) {
        // The buffered viewport starts at zero inside the image, and FOrigin remembers where the
        // image goes. A call with 10, 20, 110, 70 gives the origin 10, 20, the viewport 0, 0, 100,
        // 50 and an image of 100 by 50.
        FOrigin = QPoint(Left, Top);
        FViewPort = {0, 0, Right - Left, Bottom - Top};
        // At least one pixel each way, because an image without size cannot be painted on.
        const QSize size(std::max(1, Right - Left), std::max(1, Bottom - Top));
        if (FBitmap.size() != size)
            FBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
    } else {
        FViewPort = {Left, Top, Right, Bottom};
    }
    FDirty = true;
    // The scale depends on the viewport, so the same window has to be projected again onto the new
    // one.
    SetMapWindow(FWindow.West, FWindow.North, FWindow.East, FWindow.South);
}

void TMapView::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    int w = width(), h = height();
    if (GetRestrictedView()) {
        // The bars are placed first, since the lines below read their sizes to see what is left
        // for the map.
        PositionScrollBars();
        w -= FVertBar->width();
        h -= FHorzBar->height();
    }
    FPaintBox->setGeometry(0, 0, w, h);
    SetMapViewPort(0, 0, w - 1, h - 1);
    AdjustScrollBars();
}

// The order of the tests matters: a forced linear plane beats everything, and the regional test
// comes before the distance test, so even a wide window there gets its grid.
void TMapView::ChooseProjection()
{
    const double x1 = FWindow.West, y1 = FWindow.North;
    // The fraction is cut off before the comparison below, so 149999.9 still counts as less than
    // 150000.
    const double d = std::trunc(MapCoords::LogPtMaxLatitudeDistance(FCoordSystem, FWindow));
    if (ForceLinearProjection || KeyState().RightShift) {
        FProjection = std::make_unique<TMapLinear>();
    } else if (x1 > 155.0 && y1 < -30.0) {
        if (GridSystemSetting(9) == 9)
            FProjection = std::make_unique<TMapNZMG>();
        else
            FProjection = std::make_unique<TMapNZTM>();
    } else if (d >= 150000) {
        FProjection = std::make_unique<TMapLinear>();
    } else {
        if (GridSystemSetting(8) == 10)
            FProjection = std::make_unique<TMapUTM>();
        else
            FProjection = std::make_unique<TMapMGA>();
        // A positive zone reported by the visible images wins; otherwise the manager's preferred
        // zone is used.
        int zone = -1;
        CheckVisibleImages(zone);
        FProjection->MapZone = zone > 0 ? zone : TMapManager::Instance()->PreferredZone;
    }
}

// Takes corners in any order, adjusts the window to the system's limits and to any restriction,
// and passes it to the projection. It returns false and changes nothing while there is no
// coordinate system.
bool TMapView::SetMapWindow(double X1, double Y1, double X2, double Y2)
{
    if (FCoordSystem == mcNone)
        return false;
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 < Y2)
        std::swap(Y1, Y2);
    if (EllipsoidSystems.Contains(FCoordSystem)) {
        // The window is shifted, not cut, so its width stays: 170 to 185 becomes 164.9 to 179.9,
        // still 15 wide.
        if (X2 > 179.9) {
            X1 = X1 - X2 + 179.9;
            X2 = 179.9;
        }
        // Stored already here because ChooseProjection reads the window from the field.
        FWindow = {X1, Y1, X2, Y2};
        ChooseProjection();
    } else if (FCoordSystem == mcLoMetric && FProjection->GetCoordSystem() != mcLoMetric) {
        // The linear plane keeps a window within 180 by 90 units: a page in tenths of a millimetre needs its own.
        FProjection = std::make_unique<TMapMetric>();
    }
    // In a restricted view each edge is cut back to the permitted area, so the window may end up
    // smaller than asked for.
    if (GetRestrictedView()) {
        const TMapRect r = GetRestrictedMapRect();
        X1 = std::max(X1, r.West);
        X2 = std::min(X2, r.East);
        Y1 = std::min(Y1, r.North);
        Y2 = std::max(Y2, r.South);
    }
    FProjection->SetMapWindow(FCoordSystem, X1, Y1, X2, Y2, FViewPort.Left, FViewPort.Top, FViewPort.Right,
                              FViewPort.Bottom);
    // The field takes the values after the cutting, so that later zooms and scrolls start from
    // what is really shown.
    FWindow = {X1, Y1, X2, Y2};
    FDirty = true;
    AdjustScrollBars();
    Statistic(siScaleChanged, nullptr);
    return true;
}

bool TMapView::SetMapWindow(const TMapView *View)
{
    return SetMapWindow(View->FWindow.West, View->FWindow.North, View->FWindow.East, View->FWindow.South);
}

// One method serves both notices, and a handler that is not set is skipped.
void TMapView::RaiseZoom(bool After)
{
    if (After ? AfterZoom : BeforeZoom)
        (After ? AfterZoom : BeforeZoom)(this);
}

bool TMapView::SetMapWindowCentre(double X, double Y)
{
    RaiseZoom(false);
    // The size is kept and only the middle moves: a window from 10 to 20 centred on 18 becomes 13
    // to 23.
    const double w = FWindow.East - FWindow.West, h = FWindow.North - FWindow.South;
    const bool result = SetMapWindow(X - w / 2, Y - h / 2, X + w / 2, Y + h / 2);
    RaiseZoom(true);
    return result;
}

// An exception, CannotCompute in either coordinate and a value that is not finite all end in the
// same mark, 2147483647 in both, so callers have one value to test for.
void TMapView::MapDPtoLP(int X, int Y, TLogPoint &LP)
{
    try {
        FProjection->MapDPtoLP(X, Y, LP.X, LP.Y);
    } catch (...) {
        LP.X = LP.Y = CannotCompute;
    }
    if (LP.X == CannotCompute || LP.Y == CannotCompute || !std::isfinite(LP.X) || !std::isfinite(LP.Y))
        LP = {2147483647.0, 2147483647.0};
}

void TMapView::MapLPtoDP(double X, double Y, TPoint &P)
{
    try {
        FProjection->MapLPtoDP(X, Y, P.X, P.Y);
    } catch (...) {
        P.X = P.Y = -32000;
    }
    // Both coordinates at -32000 mean failure; one alone is an ordinary position. The replacement
    // is the largest int, which MapLPtoDPBool then rejects as out of range.
    if (P.X == -32000 && P.Y == -32000)
        P = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}

// True when both coordinates lie within 32767 of zero. P is filled in either way, so it may be
// used only after a true answer.
bool TMapView::MapLPtoDPBool(double X, double Y, TPoint &P)
{
    MapLPtoDP(X, Y, P);
    return P.X >= -32767 && P.X <= 32767 && P.Y >= -32767 && P.Y <= 32767;
}

TLogPoint TMapView::MapMPtoLP(const TMapPoint *Point) const
{
    return {Point->GetX(), Point->GetY()};
}

void TMapView::MapDPtoLPRect(const TRect &R, TMapRect &MR)
{
    // The top left corner gives west and north, the bottom right one east and south.
    TLogPoint a, b;
    MapDPtoLP(R.Left, R.Top, a);
    MapDPtoLP(R.Right, R.Bottom, b);
    MR = {a.X, a.Y, b.X, b.Y};
}

void TMapView::MapLPtoDPRect(const TMapRect &MR, TRect &R)
{
    FProjection->MapLPtoDPRect(MR, R);
}

double TMapView::GetUnitsPerPixelX()
{
    double w = 0, h = 0;
    MapCoords::MapRectDimensions(FWindow, FCoordSystem, w, h);
    // Held as a floating value, so a viewport without width gives infinity or no number instead of
    // a crash, and the check below turns that into 0. A window 1000 units wide on 500 pixels gives
    // 2.
    const double pixels = FViewPort.Right - FViewPort.Left;
    const double result = std::fabs(w / pixels);
    return std::isfinite(result) ? result : 0;
}

double TMapView::GetUnitsPerPixelY()
{
    double w = 0, h = 0;
    MapCoords::MapRectDimensions(FWindow, FCoordSystem, w, h);
    const double pixels = FViewPort.Bottom - FViewPort.Top;
    const double result = std::fabs(h / pixels);
    return std::isfinite(result) ? result : 0;
}

bool TMapView::IsObjectInView(const TMapObject *Object) const
{
    return MapCoords::IsRectInside(Object->BoundRect(), FWindow);
}

bool TMapView::GetRestrictedView() const
{
    for (TMap *map : *FMaps)
        if (map->Flags() & mfRestricted)
            return true;
    return false;
}

TMapRect TMapView::GetRestrictedMapRect() const
{
    // The first restricted map decides when there are several; without one the answer is the
    // current window.
    for (TMap *map : *FMaps)
        if (map->Flags() & mfRestricted)
            return map->RestrictRect;
    return FWindow;
}

// Stricter than GetRestrictedMapRect: the point must lie within the area of each restricted map,
// not just the first.
bool TMapView::IsPointInMapRestriction(const TLogPoint &LP) const
{
    for (TMap *map : *FMaps)
        if ((map->Flags() & mfRestricted) && !MapCoords::IsLogPtInRect(LP, map->RestrictRect))
            return false;
    return true;
}

void TMapView::SetRestrictedMapRect(const TMapRect &R)
{
    // The area is just stored on the default map; it takes effect once SetRestrictedView sets the
    // flag.
    if (TMap *map = GetDefaultMap())
        map->RestrictRect = R;
}

void TMapView::SetRestrictedView(bool On)
{
    TMap *map = GetDefaultMap();
    // Nothing happens without a default map or when the state is already as asked, which spares a
    // needless zoom reset.
    if (!map || bool(map->Flags() & mfRestricted) == On)
        return;
    map->SetFlags(On ? map->Flags() | mfRestricted : map->Flags() & ~mfRestricted);
    if (On && !MapCoords::IsRectInside(FWindow, map->RestrictRect))
        ZoomReset();
    PositionScrollBars();
    AdjustScrollBars();
}

void TMapView::SetProjection(std::unique_ptr<TMapProjection> Projection)
{
    // The view takes ownership. For ellipsoid systems the next SetMapWindow chooses a projection
    // again and so replaces this one.
    FProjection = std::move(Projection);
}

// ---- Zoom ------------------------------------------------------------------------------------------------------

void TMapView::Zoom(double Percent)
{
    // The percentage is added on each side, so a window 100 wide becomes 140 with 20 and 80 with
    // -10. The zoom notices go out before and after the change.
    RaiseZoom(false);
    const double p = Percent / 100;
    const double w = EllipsoidSystems.Contains(FCoordSystem)
                         ? std::fabs(CoordConverter::SubLng(FWindow.East, FWindow.West))
                         : FWindow.East - FWindow.West;
    const double h = FWindow.North - FWindow.South;
    SetMapWindow(FWindow.West - w * p, FWindow.North + h * p, FWindow.East + w * p, FWindow.South - h * p);
    RaiseZoom(true);
}

void TMapView::ZoomIn()
{
    const TMapKeyState keys = KeyState();
    // Ctrl gives the fine step and wins when Shift is held too. With Shift, -25 on each side
    // halves the window, and the 50 of ZoomOut doubles it again.
    Zoom(keys.Ctrl ? -1 : keys.Shift ? -25 : -10);
    InvalidateMap();
}

void TMapView::ZoomOut()
{
    const TMapKeyState keys = KeyState();
    Zoom(keys.Ctrl ? 2 : keys.Shift ? 50 : 20);
    InvalidateMap();
}

void TMapView::ZoomTo(TMapCoordSystem System, double X1, double Y1, double X2, double Y2, int Zone)
{
    RaiseZoom(false);
    double a = 0, b = 0, c = 0, d = 0, z1 = 0, z2 = 0;
    // The corners are converted one by one from the given system and zone; the zones that come
    // back are not used.
    MapCoords::ConvertCoords(System, X1, Y1, Zone, FCoordSystem, a, b, z1);
    MapCoords::ConvertCoords(System, X2, Y2, Zone, FCoordSystem, c, d, z2);
    SetMapWindow(a, b, c, d);
    RaiseZoom(true);
}

void TMapView::ZoomToObject(TMapObject *Object)
{
    if (!Object || !MapRectValid(Object->BoundRect()))
        return;
    const TMapRect r = Object->BoundRect();
    // A margin of a tenth on each side: an object 50 wide is shown in a window 60 wide.
    const double w = (r.East - r.West) * 0.1, h = (r.North - r.South) * 0.1;
    SetMapWindow(r.West - w, r.North + h, r.East + w, r.South - h);
}

void TMapView::ZoomToObject(TMapLayer *Layer)
{
    if (!Layer || !MapRectValid(Layer->BoundRect()))
        return;
    // Zooming to a layer also shows it, lists it and makes it the layer being edited, which
    // zooming to an object or a group does not.
    Layer->SetVisible(true);
    AddVisibleLayer(Layer, true);
    FEdit->SetActiveLayer(Layer);
    const TMapRect r = Layer->BoundRect();
    SetMapWindow(r.West, r.North, r.East, r.South);
}

void TMapView::ZoomToObject(TMapLayerGroup *Group)
{
    if (!Group || !MapRectValid(Group->BoundRect()))
        return;
    const TMapRect r = Group->BoundRect();
    SetMapWindow(r.West, r.North, r.East, r.South);
}

void TMapView::ZoomToVisibleObjects()
{
    TMapRect all;
    ClearBoundRect(all);
    for (const auto &entry : FVisibleLayers)
        for (TMapObject *object : entry->Layer->Objects())
            UnionBoundRect(all, object->BoundRect());
    // Without any object the rectangle is still the cleared one, and the window stays where it is.
    if (!MapRectValid(all))
        return;
    SetMapWindow(all.West, all.North, all.East, all.South);
    // Leaves a margin around the objects and sends the zoom notices, which the plain SetMapWindow
    // above does not.
    Zoom(10);
}

void TMapView::ZoomReset()
{
    SetActiveView(ActiveView);
    InvalidateMap();
}

// ---- Scroll bars -----------------------------------------------------------------------------------------------

void TMapView::PositionScrollBars()
{
    const bool on = GetRestrictedView();
    FHorzBar->setVisible(on);
    FVertBar->setVisible(on);
    if (!on)
        return;
    const int hh = FHorzBar->sizeHint().height(), vw = FVertBar->sizeHint().width();
    // Each bar stops short of the corner where they would meet, so neither covers the end of the
    // other.
    FHorzBar->setGeometry(0, height() - hh, width() - vw, hh);
    FVertBar->setGeometry(width() - vw, 0, vw, height() - hh);
}

void TMapView::AdjustScrollBars()
{
    if (!GetRestrictedView())
        return;
    try {
        const TMapRect r = GetRestrictedMapRect();
        const TLogPoint c = MapCoords::MapRectMiddle(FWindow);
        // An area without width has no position to calculate, and dividing by it would fail.
        if (r.East - r.West != 0) {
            // The middle of the window as a share of the area: with an area from 0 to 200 and the
            // middle at 50 the position is 2500.
            const int pos = int(std::trunc((c.X - r.West) / (r.East - r.West) * 10000));
            const QSignalBlocker block(FHorzBar);
            FHorzBar->setValue(pos);
            FHorzBar->setProperty("Tag", pos);
        }
        if (r.North - r.South != 0) {
            // The bar counts downwards from the north while coordinates grow upwards, hence the
            // reversal: a middle three quarters up the area gives 10000 - 7500 = 2500.
            const int pos = 10000 - int(std::trunc((c.Y - r.South) / (r.North - r.South) * 10000));
            const QSignalBlocker block(FVertBar);
            FVertBar->setValue(pos);
            FVertBar->setProperty("Tag", pos);
        }
    } catch (...) {
        // Positions are cosmetic.
    }
}

// Moves the window by the distance between the new position and the last accepted one, and returns
// the position the bar ends up at, which is the old one when the move is refused.
int TMapView::OnScrollbar(bool Vertical, int Position)
{
    QScrollBar *bar = Vertical ? FVertBar : FHorzBar;
    const int old = bar->property("Tag").toInt();
    int result = Position;
    try {
        const TMapRect r = GetRestrictedMapRect();
        if (GetRestrictedView()) {
            TMapRect w = FWindow;
            if (Vertical) {
                // Scrolling down moves the window south: in an area 100 high, going from 2500 to
                // 3500 gives 100 * (6500 - 7500) / 10000 = -10.
                const double shift = (r.North - r.South) * ((10000 - Position) - (10000 - old)) / 10000.0;
                w.North += shift;
                w.South += shift;
            } else {
                const double shift = (r.East - r.West) * (Position - old) / 10000.0;
                w.West += shift;
                w.East += shift;
            }
            // A step that would cross an edge is refused as a whole, and the bar returns to its
            // old place.
            if (w.West < r.West || w.East > r.East || w.North > r.North || w.South < r.South) {
                result = old;
            } else {
                bar->setProperty("Tag", Position);
                SetMapWindow(w.West, w.North, w.East, w.South);
            }
        } else {
            bar->setProperty("Tag", Position);
            SetMapWindowCentre(r.West + (r.East - r.West) * FHorzBar->property("Tag").toInt() / 10000.0,
                               r.South + (r.North - r.South) * (10000 - FVertBar->property("Tag").toInt()) / 10000.0);
        }
    } catch (...) {
        // A scroll that cannot be computed leaves the window.
    }
    {
        // Signals are held back while the bar is set, and the inner braces end that before the map
        // is invalidated.
        const QSignalBlocker block(bar);
        bar->setValue(result);
    }
    InvalidateMap();
    return result;
}

// ---- Device polygons -------------------------------------------------------------------------------------------

void TMapView::PointsToPoly(TMapObject *Object, std::vector<QPoint> &Points, int &PartCount,
                            std::vector<int> &PartSizes, int &PointCount)
{
    // Points holds the parts one after another and PartSizes their lengths. For a single part
    // PartSizes stays empty, and PointCount is its length.
    Points.clear();
    PartSizes.clear();
    Points.reserve(size_t(Object->PointCount()));
    PartCount = 1;
    size_t partStart = 0;
    const TMapProjection *proj = FProjection.get();
    // The shortcut needs exactly the linear class, since a derived one may convert differently, a
    // scale that can be divided by, and points in a zone the projection works in.
    const bool linear = typeid(*proj) == typeid(TMapLinear) && proj->ScaleX != 0 && proj->ScaleY != 0 &&
                        (proj->PointZone == proj->Zone || proj->PointZone == proj->SecondZone);
    for (int i = 0; i < Object->PointCount(); ++i) {
        const TMapPoint *point = Object->Point(i);
        if (i > 0 && (point->Flags() & pfBreak)) {
            // A break closes the part before it, and one of fewer than three points is dropped
            // since it encloses nothing. Runs of 5, 2 and 4 points give the sizes 5 and 4, two
            // parts and nine points.
            const size_t size = Points.size() - partStart;
            if (size < 3) {
                Points.resize(partStart);
            } else {
                PartSizes.push_back(int(size));
                ++PartCount;
                partStart = Points.size();
            }
        }
        TPoint p;
        if (linear) {
            // The identity plane's conversion written out: the same rounding and limits, without two virtual
            // calls per vertex (the polygons of a redraw are most of its time).
            const double x = std::round((point->GetX() - proj->CentreX) / proj->ScaleX) + proj->DevCentreX;
            // Device rows grow downwards while map coordinates grow upwards, so the offset is
            // subtracted here but added for x.
            const double y = proj->DevCentreY - std::round((point->GetY() - proj->CentreY) / proj->ScaleY);
            // A vertex outside these limits is left out, just as MapLPtoDPBool would reject it on
            // the slower way.
            if (x >= -32767 && x <= 32767 && y >= -32767 && y <= 32767)
                Points.emplace_back(int(x), int(y));
        } else if (MapLPtoDPBool(point->GetX(), point->GetY(), p)) {
            Points.emplace_back(p.X, p.Y);
        }
    }
    if (PartCount > 1)
        PartSizes.push_back(int(Points.size() - partStart));
    PointCount = int(Points.size());
}

// ---- Printing --------------------------------------------------------------------------------------------------

void TMapView::Print(QPrinter *Printer)
{
    // Declared before the painter, so it is destroyed after it; a painter must not outlive the
    // device it paints on.
    std::unique_ptr<QPrinter> own;
    if (!Printer) {
        own = std::make_unique<QPrinter>();
        Printer = own.get();
    }
    TMapWaitCursor wait;
    Printer->setDocName(QStringLiteral("Mapping"));
    const bool doubleBuffer = FDoubleBuffer;
    const TRect viewPort = FViewPort;
    const QPoint origin = FOrigin;
    const TMapRect window = FWindow;
    QPainter painter;
    // Runs after success and after failure alike, so a print that breaks off does not leave the
    // view drawing to the printer.
    const auto restore = [&] {
        FPrintPainter = nullptr;
        FOutputDevice = odScreen;
        FDoubleBuffer = doubleBuffer;
        FViewPort = viewPort;
        FOrigin = origin;
        FWindow = window;
        // A page (a print layout) keeps the printer's page projection: it maps the restored window onto the
        // restored viewport again, so the view shows what it showed before.
        if (FCoordSystem == mcLoMetric)
            FProjection->SetMapWindow(FCoordSystem, FWindow.West, FWindow.North, FWindow.East, FWindow.South,
                                      FViewPort.Left, FViewPort.Top, FViewPort.Right, FViewPort.Bottom);
        if (painter.isActive())
            painter.end();
        InvalidateMap();
    };
    try {
        if (!painter.begin(Printer))
            throw EMapViewError(QStringLiteral("The printer could not be started"));
        // The field is set directly, because SetDoubleBuffer would also set the viewport and the
        // window again.
        FDoubleBuffer = false;
        const QRect page = Printer->pageLayout().paintRectPixels(Printer->resolution());
        FViewPort = {0, 0, page.width() - 1, page.height() - 1};
        FProjection = std::make_unique<TMapMetric>();
        const QSizeF mm = Printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
        // Millimetres times ten give the tenths the page system counts in, less one millimetre: a
        // printable width of 190 mm gives 1890.
        double x1 = 0, y1 = 0, x2 = mm.width() * 10 - 10, y2 = mm.height() * 10 - 10;
        // The larger y goes in as the north edge, so the page counts upwards from its bottom.
        FProjection->SetMapWindow(mcLoMetric, x1, y2, x2, y1, FViewPort.Left, FViewPort.Top, FViewPort.Right,
                                  FViewPort.Bottom);
        FPrintPainter = &painter;
        FOutputDevice = odPrinter;
        DrawMaps();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TMapView::PrintMap(const QString &)
{
    throw EMapViewError(QStringLiteral("PrintMap via Design Name not supported"));
}

// ---- Painting --------------------------------------------------------------------------------------------------

QWidget *TMapView::PaintBox() const
{
    return FPaintBox;
}

void TMapView::PaintBoxPaint(QPainter &Painter, const QRect &Area)
{
    FPaintPainter = &Painter;
    // Nothing drawn here may open a window or run events: they would end this paint's painter under it. A
    // picture found missing while drawing is asked for once the paint is over.
    const TMapImage::TQuestionsHeld held;
    try {
        if (FDoubleBuffer) {
            if (FDirty)
                DrawMaps();
            Painter.drawImage(FOrigin, FBitmap);
        } else {
            // Straight onto the screen: what lies outside the area to repaint is culled.
            Painter.setClipRect(Area);
            DrawMaps();
            Painter.setClipping(false);
        }
        // The rubber is drawn over the finished picture and not into the image, so in a buffered
        // view the next copy removes it.
        if (FRubber->Shown())
            FRubber->DrawRubber(&Painter);
    } catch (...) {
        // No exception may leave a paint handler through Qt, so it becomes a notice. The text is a
        // local, so a handler that wants to keep it must copy it.
        QString text = QStringLiteral("PaintError: ") + AppHooks::ExceptionMessage(std::current_exception());
        try {
            Statistic(siErrorMessage, &text);
        } catch (...) {
            // A failing notice handler must not take the paint down with it.
        }
    }
    // Reached after a failure too, since the handler above swallows it; the painter does not
    // outlive the event.
    FPaintPainter = nullptr;
    // Shared by all views, so several paints in a row queue the questions once.
    static bool asking = false;
    if (!asking && TMapImage::HasHeldRelocations()) {
        asking = true;
        // Queued, so the questions are asked from the event loop after this paint has ended.
        QMetaObject::invokeMethod(
            qApp,
            [view = QPointer<TMapView>(this)] {
                // Cleared before the questions are asked, so that a failure among them cannot
                // block later ones.
                asking = false;
                AppHooks::Guarded([&view] {
                    // The order counts: the questions are asked even if this view has gone, and
                    // the guarded pointer is tested after them because the view may be closed
                    // while they are open.
                    if (TMapImage::AskHeldRelocations() && view)
                        view->InvalidateMap();
                });
            },
            Qt::QueuedConnection);
    }
}

void TMapView::SetCursorShape(int Cursor)
{
    // The two hands are numbers of this program's own and need translating; any other value is
    // taken as a Qt cursor shape.
    if (Cursor == crFlatHand)
        FPaintBox->setCursor(Qt::OpenHandCursor);
    else if (Cursor == crGrabHand)
        FPaintBox->setCursor(Qt::ClosedHandCursor);
    else
        FPaintBox->setCursor(Qt::CursorShape(Cursor));
}

void TMapView::SetDoubleBuffer(bool Value)
{
    // The flag has to change first, because SetMapViewPort reads it to choose between the layout
    // with an image and the direct one.
    FDoubleBuffer = Value;
    SetMapViewPort(FViewPort.Left + FOrigin.x(), FViewPort.Top + FOrigin.y(), FViewPort.Right + FOrigin.x(),
                   FViewPort.Bottom + FOrigin.y());
}
