#pragma once
// The print designer "Print Map": a page laid out on screen and printed. The layout is a map of its own in page
// coordinates (tenths of a millimetre, mcLoMetric) shown in a print view; the map the user was looking at (the
// source view) reaches the page as map sections, each an embedded view, with trimmings (desk, shadow, page,
// border, title block), logos, a north arrow, scale bars and legends around them.

#include "lib/ovmap/MapView.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;

class EMapPrintError : public Exception {
public:
    using Exception::Exception;
};

class TMapPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPrintForm(QWidget *Parent = nullptr);
    ~TMapPrintForm() override;

    // ---- The layout (page furniture, sections, storage)
    void UpdatePrintInfo();
    void NewPrintLayout();
    void FreePrintLayout();
    void UpdateTrimmingsLayer();
    void UpdateGridLayer();
    TMapRect GetTitleBlockRect();
    void AddNorthArrow();
    void AddLogoObject(int LogoNo, double X1, double Y1, double Z1, double X2, double Y2, double Z2, int ObjectID);
    void AddLogoObjects(double X, double Y);
    void AddSavedLogoObjects();
    void CopyMapViewObjects();
    // Fits a map rectangle to the drawing area: W and H come back in page units.
    void NormaliseSize(TMapCoordSystem CoordSystem, const TMapRect &MapRect, double &Width, double &Height) const;
    TMapObject *AddEmbeddedMap(TMapView *Source, double X1, double Y1, double X2, double Y2, const TMapRect &Window);
    // Resizes a section to 1:Scale, its first corner fixed and its aspect kept.
    void ScaleMapViewObject(TMapObject *MapSection, double Scale);
    void UpdateLegendObjects();
    void UpdateViewRestriction();
    void FetchLayersFromMap(TMap *Map);
    void ResetZoom();
    void PrintMapViewStatistics(TMapViewBase *View, TStatisticID ID, void *Data);
    bool GetEmbeddedMapView(TMapObject *&MapSection, TMapView *&EmbeddedView);
    static int GetPrintMapIDforViewID(int ViewID);
    void LoadPrintLayout(int ViewID);
    void SavePrintLayout(int ViewID);
    void SaveLayout();
    // Runs Save with the trimmings layer kept out of the store, then stores the print settings, also after a failure.
    void SaveWithTrimmingsAside(const std::function<void()> &Save);
    void SaveLayoutAs();
    void OpenLayout(int ViewID);
    // The Label objects of "User" inside the title block.
    QList<TMapObject *> GetTitleBlockLabels();
    void UpdateScalesToMap(bool Value);
    // The objects of that type on "User".
    QList<TMapObject *> UserObjects(int Type) const;

    // ---- Commands
    void EditTitleBlock();
    void ScaleClick();
    void PrintClick();
    void PrinterSetupClick();
    void AddScaleBarsClick();
    void GridVisibleClick();
    void BorderVisibleClick();
    void ShadowVisibleClick();
    void SnapToGridClick();
    void StretchClick();
    void ZoomTitleBoxClick();
    void ObjectTypeClick(int Tag);
    void CreateObjectClick();
    void DeleteObjectClick();
    void ToFrontClick(bool Front);
    void DrawBorderClick();
    void SetMapOptionsClick();
    void LayersClick();
    void NewLayoutClick();
    void OpenLayoutClick();
    void FileMenuShow();
    void PrinterInfoClick();
    void ScreenInfoClick();

    // ---- Parts of the window
    TMapView *LayoutView = nullptr;
    TMapView *SourceView = nullptr;
    TMap *LayoutMap = nullptr;
    TMapLayerGroup *LayoutGroup = nullptr;
    TMapLayer *UserLayer = nullptr, *TrimmingsLayer = nullptr, *GridLayer = nullptr;
    TMapObject *PageObject = nullptr, *ShadowObject = nullptr, *BorderObject = nullptr;
    TMapRect HeadingStrip, DateStrip, WhoStrip;
    bool ViaPrintRects = false;
    bool LoadedWithLogos = false;
    bool DefaultLogosAdded = false;
    bool ScalesToMap = true;
    // The layout's legend copies (in the manager's list, freed with the form) and the legend each came from.
    struct TLegendCopy {
        int CopyID;
        TMapLegend *Source;
    };
    QList<TLegendCopy> LegendCopies;
    std::unique_ptr<QPrinter> Printer;
    QToolBar *MapDrawToolBar, *MapObjectsToolbar;
    QToolButton *btLayerMan, *btScale;
    QCheckBox *cbStretchEnabled;
    QStatusBar *StatusBar;
    QLabel *StatusPanels[2];
    QMenuBar *MenuBar;
    QMenu *FileMenu, *ToolsMenu, *OptionsMenu, *HelpMenu;
    QAction *miNewLayout, *miOpenLayout, *miSaveLayout, *miSaveLayoutAs, *miFileSep1, *miPrint, *miPrinterSetup,
        *miClose;
    QAction *miNorthArrow, *miAddScaleBars, *miAddImages, *miAddPrecision, *miMapOptions, *miTitleBlock,
        *miWholePage, *miZoomTitle;
    QAction *miScalesStick, *miGridVisible, *miDrawBorder, *miBorderVisible, *miShadowVisible, *miSnapToGrid;
    QAction *miHelpDesigner, *miHelpSep, *miPrinterInfo, *miScreenInfo;

    // ---- Seams: the printers and the standard dialogs (tests put answers in their place)
    struct TSeams {
        // The current printer (the system's default printer unless replaced).
        std::function<std::unique_ptr<QPrinter>()> CurrentPrinter;
        // The names of the installed printers.
        std::function<QStringList()> PrinterNames;
        std::function<bool(QPrinter *Printer)> PrintDialog;
        std::function<bool(QPrinter *Printer)> PageSetupDialog;
        std::function<bool(QPaintDevice *Device)> DeviceInfo;
        // Where the logos "company.bmp", "company2.bmp" ... are looked for.
        std::function<QString()> LogoFolder;
    };
    static TSeams &Seams();
    // The main program's precision-data outputs: their legends counted as the layout's copies, legend objects
    // added for the shown layers and dropped for the hidden ones. The farm map window fills it; empty until then.
    static std::function<void(TMapPrintForm *Form)> &PrecisionLegendsHook();
    // The live designer (one at a time), nullptr when none.
    static TMapPrintForm *Instance();

protected:
    void showEvent(QShowEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;

private:
    void Guard(const std::function<void()> &Step);
    void BuildMenus();
    void BuildToolbars();
    void ApplySnap();
    TMapObject *AddTrimmingsLine(const std::vector<TLogPoint> &Points);
    bool FShown = false;
};

namespace MapPrint {

// Runs the designer for a map view (Options: TMapView::TPrintDialogOption).
void ShowMapPrintDlg(TMapView *MapView, int Options);

} // namespace MapPrint
