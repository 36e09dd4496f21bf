#pragma once
// "Bitmap Digitiser / Viewer": the stored images in a list, one shown at a time in the window's own one-to-one
// map in its pixel frame, with the list's actions (view, rename in place, delete, export, read a coordinate
// file), a new picture chosen, a transparent colour set, and "Import Image to Layer" ending with the shown image.
// MapImportImage imports one picture file and opens the window for a picture without coordinates.

#include "lib/ovmapbase/MapDigitise.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovutil/ovColors.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMap;
class TMapImage;
class QTableWidget;
class TMapObject;
class TMapLayerGroup;
class TMapView;

class TMapPhotoForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPhotoForm(QWidget *Parent = nullptr);
    ~TMapPhotoForm() override;

    QToolButton *btnMenu;
    QTreeWidget *ListView1;
    QCheckBox *cbPrecision;
    QSplitter *Splitter;
    QWidget *LeftPanel;
    TMapView *MapView;
    QTabWidget *Pages;
    QLineEdit *edWest, *edEast, *edNorth, *edSouth;
    QPushButton *btnDigitise, *btnSelect, *btnExport, *btnZoomIn, *btnZoomOut, *btnZoomReset;
    // The "Digitise Image" page: the control points' grid (row 0 the heading, row i + 1 point i) and its buttons.
    QWidget *DigitisePage;
    QTableWidget *DigiGrid;
    QPushButton *btnDigiSave, *btnDigiCancel, *btnDigiStartAgain;
    QComboBox *cbGrid;
    QPushButton *btnImport, *btnClose, *btnBackground, *btnShowGrid, *btnTransparency;
    QLabel *StatusPanels[4];
    QMenu *PopupMenu;
    QAction *acView, *acDelete, *acRename, *acEditPath, *acExport, *acReadVDM;
    QAction *acLarge, *acSmall, *acList, *acDetails;

    // Open straight into geo-locating the shown image (set before the window shows).
    bool ImportMode = false;
    TMapImage *Image() const { return FImage.get(); }
    bool ImageShown() const { return FImageShown; }
    // The extent the shown image really has; the image itself holds its pixel frame while shown.
    const TMapRect &RealExtent() const { return FRealExtent; }
    TMapObject *ImageObject() const { return FImageObject; }
    int ViewStyle() const { return FViewStyle; }

    void FillList(int SelectedID);
    void SetCurrentImage(int ID);
    int SelectedImageID() const;
    void SetViewStyle(int Style);
    void ResetZoom();
    void SelectImageClick();
    void ViewClick();
    void RenameClick();
    void DeleteClick();
    void ExportClick();
    void ReadVDMClick();
    void TransparencyClick();
    // A Shift-click at a view pixel: the transparency dialog for the colour under it.
    void PickTransparentAt(int X, int Y);
    void SetCurrentImageTransColor(bool Transparent, TColor Colour);
    void ImportToLayerClick();
    // The digitiser: up to five control points tie pixels to WGS 84 places; Save stores the extent and the points.
    void SetDigitiseMode(bool On, bool KeepPoints);
    bool Digitising() const;
    // While digitising: the message, then the silent abort of the action that asked.
    void AbortIfDigitising();
    void AddDigiCoord(bool ShowWarnings, int PixelX, int PixelY, double X, double Y, double Zone);
    void UpdateDigiCoord(bool ShowWarnings, int Index, int PixelX, int PixelY, double X, double Y, double Zone);
    bool RecalculateMesh(bool ShowWarnings);
    // A left click at a device point of the view; Row a grid row double-clicked.
    void DigitiseClickAt(int X, int Y);
    void EditDigiPoint(int Index);
    void SaveDigitiseClick();
    const QList<MapDigitise::TControlPoint> &ControlPoints() const { return FPoints; }
    const MapDigitise::TGridExtent &GridExtent() const { return FGrid; }
    bool HasGridExtent() const { return FHaveGrid; }
    void BackgroundClick();
    // A picture file chosen by the user (Image Files filter, MPF_Dir remembered, a transient file copied on
    // consent with its companions); false on Cancel.
    bool ShowOpenDialog(QString &FileName);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void PrepareWorkLayer();
    void FillBoundsEdits();
    void ItemRenamed(QTreeWidgetItem *Item, int Column);
    void SaveSettings();
    std::shared_ptr<TMapImage> FImage;
    std::unique_ptr<TMap> FMap;
    TMapObject *FImageObject = nullptr;
    bool FImageShown = false;
    bool FFilling = false;
    int FViewStyle = 3;
    TMapRect FRealExtent;
    QList<MapDigitise::TControlPoint> FPoints;
    MapDigitise::TGridExtent FGrid;
    bool FHaveGrid = false;
    void ShowDigiPoints();
};

namespace MapPhoto {
// The file, save and coordinate-file dialogs of the window and of MapImportImage; tests answer for the user (Kind
// "open", "save" or "coords"; for "save" Jpeg tells whether the JPEG filter was chosen). Empty: the file dialogs.
using TFileChooser = std::function<bool(const QString &Kind, QString &FileName, bool &Jpeg)>;
void SetFileChooser(TFileChooser Chooser);
// The colour picker of "Background..."; empty: the map dialogs' one.
void SetColourPicker(std::function<bool(TColor &Colour)> Picker);
// The window, modal: true with the shown image's ID only through "Import Image to Layer" (false for ID -1).
// The coordinate system is kept for the callers and not used.
bool DigitiseImage(TMapCoordSystem CoordSystem, int &ImageID);
// One picture file chosen, imported and stored; without coordinates the window opens to geo-locate it.
bool MapImportImage(TMapCoordSystem CoordSystem, int &ImageID);
// Every picture of a chosen folder ("folder" for the file chooser) onto the layer "Images" of the group "Image
// Mosaic" of the view's default map, one image object each; the group, or nullptr when no folder was chosen.
TMapLayerGroup *ImportMultipleImages(TMapView *View);
} // namespace MapPhoto
