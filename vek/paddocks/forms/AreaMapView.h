#pragma once
// The map of the area page: which objects of the farm map a click can pick for the job (zone polygons, paddock
// boundaries and arable areas, crops, the sub-areas drawn for the job), and the clicks handed to the page.

#include "vek/paddocks/forms/AreaMapColours.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class TAreaList;
class TAreaPanelForm;
class TMapObject;
class TMapView;

// The host of the area page's map view: the view made on first use with the client's colours, read-only without
// write access to mapping, its clicks handed on.
class TAreaMapHost : public QWidget {
public:
    explicit TAreaMapHost(QWidget *Parent = nullptr);
    // The user map's objects lose the selection colours the view gave them before the view goes.
    ~TAreaMapHost() override;
    // Loads the stored view; true when it shows a map.
    bool LoadView(int ViewID, bool ReadOnly);
    TMapView *View() const { return FView; }
    bool HasMap() const;
    // The view's selectable colours (0 crops, 1 un-cropped areas); 0 without a view.
    TMapColor SelectableColour(int Index) const;
    TAreaMapColours &Colours() { return FColours; }
    // The colours painted by the view (after "Config" changed them).
    void ApplyColours();
    void Zoom(double Percent);
    void ZoomReset();
    // The view's selected list made the job's selected objects.
    void SyncSelection();
    std::function<void(int ObjectID, double ObjectArea)> OnClick;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    TMapView *FView = nullptr;
    TAreaMapColours FColours;
};

// The legend: selected paddocks, selected crops and selectable crops in their colours; a click acts as "Config".
class TAreaMapLegend : public QWidget {
public:
    TAreaMapLegend(const TAreaMapColours *Colours, QWidget *Parent = nullptr);
    std::function<void()> OnClick;
    // The three captions, in slot order.
    QStringList Captions() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;

private:
    const TAreaMapColours *FColours;
};

namespace AreaMapView {

// What the page's state decides about the clickable objects.
struct TSelectableInputs {
    bool SelectCrops = false;   // "Select Crops" ticked
    bool CroppedColumn = false; // the selected-areas grid shows its cropped column
    bool SeedingJob = false;
    bool EditingSeeding = false; // a seeding job being edited
    bool EditMode = false;       // the job editor, not the wizard
    TAreaList *Crops = nullptr;  // the page's crops list (may be null)
};
// Draws every open map again (the page's and the farm map window's), after a saved job drew its sub-areas.
void RedrawOpenMaps();
// The saved user views, the stored one selected.
void FillMapViews(QComboBox *Combo, int ViewID);
// Crops receives the page's crops list; it borrows the page's items: Clear it after use, never free them.
TSelectableInputs InputsOf(TAreaPanelForm *Page, TAreaList &Crops);

// The objects of every paddock's link field ("PdkMapID" or "ArableMapID") the map store holds, made visible with
// their layers shown on the view; missing ones are traced and skipped.
QList<TMapObject *> GetObjects(TMapView *View, const QString &LinkField);
// The crops' objects (made selectable when asked); sub-areas among them join the job's drawn sub-areas.
void AddCropMapObjects(TMapView *View, TAreaList *Crops, QList<TMapObject *> &Collected, bool Selectable);
// Rebuilds the view's selectable list from the job and the inputs, and puts the view in choose mode.
void UpdateSelectableMapObjects(TMapView *View, const TSelectableInputs &In, bool ReloadView);
// The view's clicks on a selectable object, with the object's ID and area in square metres (the page's
// MapViewObjectClick).
void ConnectClicks(TMapView *View, std::function<void(int ObjectID, double ObjectArea)> Click);

// The view's selected list (the objects it paints in the selected colours in choose mode) made the job's selected
// objects; crops' objects are flagged for the crop colour, whole paddocks' unflagged.
void SyncSelectedObjects(TMapView *View);
QList<int> SelectedObjectIDs(const TMapView *View);

// The sketch pad's events as the page sees them: the object drawn or to be deleted, and whether it goes.
using TSketchEvent = std::function<void(TMapObject *Object, bool &Delete)>;
// The sketch pad on the view, drawing on the job's data-entry layer; true on OK.
bool ShowSubAreaSketch(TMapView *View, const TSketchEvent &OnNew, const TSketchEvent &OnDelete);
// The first selectable object whose bounding rectangle holds Object's; 0 without one.
int ParentObjectID(TMapView *View, TMapObject *Object);
int ObjectIDOf(TMapObject *Object);
// The stored object's area in square metres; -1 when the map store does not hold it.
double ObjectArea(int ObjectID);

} // namespace AreaMapView
