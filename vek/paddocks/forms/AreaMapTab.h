#pragma once
// The Map tab of the area page: the map view chosen for data entry ("View:"), zoom, "Config" and the legend over
// the view, and the view made, loaded and given its clickable objects when the tab is shown. Installed into every
// area page by Register.

#include <QObject>

class QComboBox;
class QPushButton;
class TAreaMapHost;
class TAreaMapLegend;
class TAreaPanelForm;
class TMapObject;
class TMapView;

class TAreaMapTab : public QObject {
    Q_OBJECT
public:
    explicit TAreaMapTab(TAreaPanelForm *Page);

    QComboBox *cbMapViews() const { return FViews; }
    QPushButton *btZoomIn() const { return FZoomIn; }
    QPushButton *btZoomOut() const { return FZoomOut; }
    QPushButton *btZoomAll() const { return FZoomAll; }
    QPushButton *btConfig() const { return FConfig; }
    TAreaMapHost *Host() const { return FHost; }
    TAreaMapLegend *Legend() const { return FLegend; }

    // Builds (once) and loads the stored view; with UpdateSelectable the clickable objects are rebuilt.
    void CreateMapView(bool UpdateSelectable);
    void UpdateSelectableMapObjects(bool ReloadView);
    // The page's activation: with On, a page not loading and the view and the data-entry layer made, the view is
    // shown and its clickable objects rebuilt on the reloaded view; otherwise the failed condition is traced.
    void SetMapViewVisibleAndUpdateSelectableMapObjects(bool On);
    void ViewChosen(int Index);
    void ConfigClick();
    // "Draw Sub Areas...": the sketch pad on the data-entry layer; afterwards redrawn sub-areas take their new areas.
    void DrawAreaClick();
    // The sketch pad's events: a new object asks for its parent area (Cancel rejects the object); a delete of a
    // drawn sub-area takes it out of the job.
    void MapViewNewObject(TMapView *View, TMapObject *Object, bool &Delete);
    void MapViewDeleteObject(TMapView *View, TMapObject *Object, bool &Delete);

    // The tab of a page; nullptr without one.
    static TAreaMapTab *Of(TAreaPanelForm *Page);

private:
    TAreaPanelForm *FPage;
    QComboBox *FViews;
    QPushButton *FZoomIn, *FZoomOut, *FZoomAll, *FConfig;
    TAreaMapHost *FHost;
    TAreaMapLegend *FLegend;
};

namespace AreaMapTab {

// Every area page made from now on gets its Map tab, its view showing the job's selected objects.
void Register();

} // namespace AreaMapTab
