#pragma once
// The farm map window: the user map's view docked in the main window, with its layer list, the image list, and
// the menu of map tools (drawing tools, layer manager, view options, delete, save). One window in the program.

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class TMapView;

class TFarmMapViewForm : public QWidget {
    Q_OBJECT
public:
    explicit TFarmMapViewForm(QWidget *Parent = nullptr);
    ~TFarmMapViewForm() override;

    // The view (on the client's user map), its tools menu and the panel that is docked.
    TMapView *MapView = nullptr;
    QMenu *ToolsMenu = nullptr;
    QWidget *ParentPanel = nullptr;
    QTreeWidget *LayerList = nullptr;
    QTreeWidget *Images = nullptr;
    QLabel *AreaLabel = nullptr;
    // The status bar: the selected object's measure (panel 1) and the map position under the mouse (panel 2).
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    // The mob display (livestock features on): each stocked paddock with the mobs standing in it.
    QTreeWidget *Mobs = nullptr;
    // The delete command asks before it deletes the selected object.
    bool AskBeforeDelete = true;

    void DeleteButtonClick();
    // The view's layers with their visibility, the one being edited in bold.
    void RefreshLayerList();
    // Shows or hides the image list.
    // Tools > Image Manager: the "Images" pane shown or hidden, the item ticked while it is shown.
    void ShowImageManagerClick();
    // The pane shown (not hidden when it is shown already), as the main menu's "Image Manager..." opens it.
    void ShowImageManager(bool Show);
    // A map of the store opened into the view; the view's map saved under a name; a saved view opened.
    void OpenMapClick();
    void SaveMapAsClick();
    void OpenViewClick();
    // A picture file stored as an image and, when it has its place, shown on the map's aerial photo layer.
    void LoadImageClick();
    // The stored images' export window.
    void ExportImageClick();
    // The map and the view's layers, visibility and window.
    void SaveClick();
    // The view shown again as stored (after its changes were dropped).
    void ReloadView();
    // Fills the mob display from the stocking, shown only with livestock features on.
    void RefreshMobDisplay(bool Livestock);
    // The mob chosen in the display moved to the paddock of the selected map object, through the movements dialog.
    void MoveMobClick();

private:
    void OnStatistic(int ID, void *Data);
    void ShowSelectedArea();
    bool FFilling = false;
};

namespace FarmMapView {

// The window when it exists.
TFarmMapViewForm *FarmMapViewForm();
// Makes the window when it does not exist (the main window docks its ParentPanel); nullptr when the map store
// cannot be opened (the error is shown).
TFarmMapViewForm *MakeFarmMapView();
// Frees the window, its panel wherever it is docked, and the loaded maps, without asking.
void FreeFarmMapView();

} // namespace FarmMapView
