#pragma once
// The area page of a paddock job: where the areas of one job are chosen from the crop, paddock, management group,
// zone and valve lists (the map side shows only its notice until the map view exists). It is a page of the
// activity wizard and, through ShowAreasDialog, a modal dialog of the job editor and the copy screens. It edits
// the job context (WizardData): the area list with each area's worked area, the totals, and the one-job choice
// that the entry panels read when they post.

#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QWidget;
class TAreaInfo;
class TAreaList;
class TMultiOutline;
class TOperation;
class TOutlineNode;
class TovWizardPanel;

// A string grid whose mouse, key and edit events the page handles; the page draws its cells.
class TAreaStringGrid : public TStringGrid, public ISelfDrawingGrid {
    Q_OBJECT
public:
    explicit TAreaStringGrid(QWidget *Parent = nullptr);
    void StyledBy(TovGlobalForm *) override {}

    std::function<void(int Col, int Row, Qt::MouseButton Button)> OnMouseDown;
    std::function<void(int Col, int Row)> OnDblClick;
    // A typed character; set it to null to swallow it.
    std::function<void(QChar &Key)> OnKeyPress;
    std::function<void(int Col, int Row, const QString &Text)> OnSetEditText;

    void KeyPress(QChar &Key) override;
    // Writes the text into the cell as if it had been typed there.
    void ApplyEdit(int Col, int Row, const QString &Text);

protected:
    void GridMouseDown(QMouseEvent *E) override;
    void GridDblClick(QMouseEvent *E) override;
    void SetEditText(int Col, int Row, const QString &Text) override;
};

class TAreaPanelForm : public QDialog {
    Q_OBJECT
public:
    // Dialog options.
    enum TOption : int { aoNoMap = 1, aoNoGroups = 2, aoNoRowDetails = 4, aoNoRowReload = 8 };
    // Columns of the selected-areas grid.
    enum TColumn : int { colPdk = 0, colCrop = 1, colSize = 2, colArable = 3, colCropped = 4, colWorked = 5 };

    explicit TAreaPanelForm(QWidget *Parent = nullptr, int Options = 0);
    ~TAreaPanelForm() override;

    // ---- Controls
    TovWizardPanel *ovWizardPanel1;
    TovPanel *paTitle;
    QTabWidget *pgMethod; // "Lists" and "Map"
    QWidget *tbsLists, *tbsMap;
    QLabel *lblNoMapView;
    QStackedWidget *pgSelectedAreas;
    QWidget *tbsSelectedAreas, *SingleAreaTab;
    TAreaStringGrid *grdSelectedAreas;
    QPushButton *btnClearSelectedAreas, *btnClearSelectedAreas2, *btnMaintainMgmntGroups, *btnRowDetails,
        *btnRowDetails2, *btnUpdateWeather, *btDrawArea;
    QCheckBox *cbOneJobNo;
    QLabel *TotalAreaLabel;
    QLabel *paInfo;
    QWidget *pnlEditingSeeding;
    QLabel *lblEditingSeeding;
    // Single-area panel.
    QStackedWidget *pgSingleArea;
    QLabel *lblSAFarm, *lblSAPdk, *lblSAYear, *lblSACrop, *lblSACropCaption, *lblSAArable, *lblSAArableCaption;
    QLabel *lblSACropAreaCaption, *lblSAWorkedAreaCaption;
    QLineEdit *edSACropArea, *edSAWorkedArea;
    QComboBox *cbPhenology;
    QLabel *lblPhenologyUpdated, *lblWeatherStation, *lblWeatherEnd;
    // Set by the Map tab: builds and loads the stored view (on entry, without rebuilding the clickable objects).
    std::function<void(bool UpdateSelectable)> OnCreateMapView;
    // Set by the Map tab: on activation with the Map tab open, the view is shown with its clickable objects rebuilt.
    std::function<void(bool On)> OnShowMapView;

    // Source lists.
    QTabWidget *pgSourceAreas;
    QWidget *tbsCroppedAreas, *tbsUnCroppedAreas, *tbsPaddocks, *tbsMgmntGroups, *ZonesPage, *tbsValves;
    TAreaStringGrid *grdCroppedAreas, *grdUnCroppedAreas, *grdPaddocks, *grdValves;
    TMultiOutline *moCroppedAreas, *moUnCroppedAreas, *moPaddocks, *moMgmntGroups, *moZones, *moValves;
    QCheckBox *cbxCroppedAreasDisplayAsList, *cbxCroppedAreasCollapseExpandOutline, *cbHideFullPaddocksList;
    QRadioButton *rbCroppedAreasSortByCrop, *rbCroppedAreasSortByPdk;
    QPushButton *btnUnCroppedAreasNewPdk, *btnPaddocksNewPdk;
    QCheckBox *cbxUnCroppedAreasDisplayAsList, *cbxUnCroppedAreasDisplayIndicatorPaddocksOnly,
        *cbxUnCroppedAreasCollapseExpandOutline;
    QCheckBox *cbxPaddocksDisplayAsList, *cbxPaddocksDisplayIndicatorPaddocksOnly, *cbxPaddocksCollapseExpandOutline;
    QLabel *pnlPaddocksListInfo, *lblUnCroppedNotice;
    QComboBox *cbFarms, *cbLayers;
    QCheckBox *cbxUseValvesList;
    QCheckBox *cbMapObjectSelectionMode;
    QPushButton *btOK, *btCancel;
    TovGlobalForm *ovGlobalForm1;

    // ---- Page state
    int Options = 0;       // working copy (valve operations change it)
    int DialogOptions = 0; // as given
    bool Loading = true;
    bool AreaAdded = false;
    bool CropTypeClash = false;
    bool SuppressOutlineSelect = false;
    bool SelectingFromZones = false;
    bool HasBeenLeft = false;
    double EntryTotalArea = 0;
    bool OriginalMultipleAllowed = false;
    bool ShowCropAreaColumn = false;
    bool ShowWorkedAreaColumn = false;
    int MapViewID = 0;
    // True while the page is a dialog (ShowAreasDialog): OK always runs the exit checks.
    bool AsDialog = false;

    // ---- The page's routines
    void ClearSelectedAreas();
    void AddSelection(TAreaInfo *Area);
    void RemoveSelection(TAreaInfo *Area);
    void RemoveSelectedRow(int Row);
    void WizardData_UpdateAreaList();
    void WizardData_CalcSelectedArea();
    // Rows of the grid that hold an area (the blank row does not count).
    int SelectedRowCount() const;
    TAreaInfo *RowArea(int Row) const;
    int FindAreaRow(const TAreaInfo &Area) const;
    double AdjustRowWorkedArea(TAreaInfo *Area, bool Add, int Row);
    void SetRowWorkedArea(int Row, double Value);
    void UpdateAllCtrls(TAreaInfo *Area, bool Selected);
    void RefreshOneJobBox();
    void RefreshSingleAreaPanel();
    void SetMultiAreaSelectionControlsDisplayAndLayout();
    void ShowCropTypeClash();
    // The grid, the totals and the job's three area lists into the trace (debug mode only).
    void DebugAreas();

    // The map's picks. UpdateMapAreaSelections takes an area carrying one map object and its area: a new row, the
    // object added to its row, or (clicked again) taken off it unless its area changed by more than 5%; true when
    // the grid changed. MapViewObjectClick turns a click on a drawn sub-area, a crop or a paddock object into that.
    bool UpdateMapAreaSelections(TAreaInfo *Area, bool ForcedAdd);
    // ObjectArea in square metres.
    void MapViewObjectClick(int ObjectID, double ObjectArea);

    // Source lists.
    void Refresh_VisibleTabsAndControls();
    void Refresh_CroppedAreas();
    void Refresh_UnCroppedAreas();
    void Refresh_Paddocks();
    void Refresh_MgmntGroups();
    void Refresh_Zones();
    void Refresh_Valves();
    void SourceAreas_SetDefaultActivePage();
    void SelectedAreas_SetActivePage();
    void GetActiveAreaInfoList(TAreaList &List, bool Cropped);
    void LoadDisplayOptions();
    void SaveDisplayOptions();
    // Picking: a grid row (valve rows stand for their paddocks) or an outline item.
    void PickFromGrid(TAreaStringGrid *Grid, int Row, Qt::MouseButton Button);
    void GridKeyPress(TAreaStringGrid *Grid, QChar &Key);
    void OutlineSelect(TMultiOutline *Outline);
    void OutlineClick(TMultiOutline *Outline);
    // Asks "Area used?" and adds the area with the answer; false when nothing was added.
    bool AskAndAddArea(TAreaInfo *Area);
    void ResolvePaddockCropConflict(const TAreaInfo &Area);

    // Wizard panel steps.
    void PanelCreate();
    void PanelNew();
    void PanelEntry();
    void PanelActivate();
    // Raises (or aborts silently) to keep the wizard on the page.
    void PanelExit(bool MovingForwards);
    void PanelDestroy();
    // False after a failed check (the message has been shown).
    bool ValidateAreas();

    // Job kinds.
    bool IsSeedingJob() const;
    bool IsIrrigationJob() const;
    bool IsDiseaseMonitoringJob() const;
    bool IsHarvestDeliveryJob() const;
    bool IsEditingSeedingJob() const;
    bool ZonesInUse() const;
    bool IsValveOperation() const;
    bool MultipleAllowed() const;

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool FRefreshingMarks = false;
    bool FLoadingDisplayOptions = false;
    QString FSelectedTabCaption;

    void BuildControls();
    // Shares the grid's width out over its six columns, so that every column shows.
    void FitGridColumns();
    void BuildSourceTabs();
    void BuildSingleAreaPanel();
    void SetGridHeaders();
    void FillRow(int Row, TAreaInfo *Area);
    void ApplyGridEditMode();
    void GridSetEditText(int Col, int Row, const QString &Text);
    void GridSelectCell(int Col, int Row, bool &CanSelect);
    void DrawSelectedCell(int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State);
    void DrawSourceCell(TAreaStringGrid *Grid, int Col, int Row, QPainter &P, const QRect &Rect,
                        TGridDrawState State);
    void MarkLists(TAreaInfo *Area, bool Selected);
    void RefreshAllMarks();
    void AfterPick(bool Added);
    void HandleNodePick(TMultiOutline *Outline, TOutlineNode *Node, bool Marked);
    bool IsAreaSelected(const TAreaInfo &Area) const;
    bool IsValveSelected(int ValveID) const;
    void PickValve(int ValveID, const QString &Valve, bool Remove);
    void SetOutlineMultiSelect();
    void FillLayers();
    void OptionClicked(QObject *Sender);
    void SingleAreaEdited(bool CropArea, const QString &Text);
    void ExitChecks();
    // Each selected whole paddock that holds crops this season becomes its crop's area (the user chooses where it
    // holds several).
    void TakeCropsOfWholePaddocks();
    void CheckVineyardModels();
    void ShowListsOrMap();
};

namespace AreaPanel {

// The page shown now; nullptr when none exists.
TAreaPanelForm *AreaPanelForm();
// A new area page for a wizard (the area selection activity, 0): the wizard fires its panel's events and frees
// it.
QWidget *CreateAreaPage(QWidget *Owner);

// The one-job choice the entry panels read when they post.
extern bool LinkAllAreasAsOneJob;
extern bool OneJobChoiceOffered;

// The area page as a modal dialog over the job context; false when cancelled (the area list and the map's
// selection are then as they were).
bool ShowAreasDialog(int Options);

// The help context of the area page for an operation (0 for other operations).
int GetAreaPageHelpContext(int OperationID);

// What the page asks through (Registry entries), replaceable by tests: the text input box ("Area used?"), and the
// vine-row picker of the entry panels (true on OK, the areas' worked areas updated).
struct TAskTextHook : std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)> {
    using std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)>::function;
};
// Builds the Map tab's view on a new page (the screens' library installs it; without it the tab shows its notice).
struct TMapTabHook : std::function<void(TAreaPanelForm *Page)> {
    using std::function<void(TAreaPanelForm *Page)>::function;
};
// Told when the job's selected map objects changed, to repaint them on the page's map.
struct TMapSelectionHook : std::function<void(TAreaPanelForm *Page)> {
    using std::function<void(TAreaPanelForm *Page)>::function;
};
struct TPickRowsHook : std::function<bool(TAreaList *Areas)> {
    using std::function<bool(TAreaList *Areas)>::function;
};

} // namespace AreaPanel
