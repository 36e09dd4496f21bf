#pragma once
// The paddock/season view: one season (or one paddock budget) at a time, docked into the main window and kept
// between uses. On the left the farms and paddocks worked in the season with a costs-and-rainfall summary, on the
// right the selected paddock's records: a stack of record panels (one per kind, each as high as its rows) and the
// recommendations grid in actuals mode, only the budget grid in budget mode.

#include "vek/paddocks/PdkYearViewServices.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/records/forms/DiaryGrid.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class TDBGrid;
class TPdkYearCommands;
class TMultiOutline;
class TStringGrid;
class TovQuery;

// One record panel: a title, a bevel and the kind's data grid. The grid is moved onto the scroll box when the
// panels are stacked.
class TInfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit TInfoPanel(QWidget *Parent);
    TDBGrid *PanelGrid = nullptr;
    QFrame *PanelBevel = nullptr;
    QLabel *TitleLabel = nullptr;
    std::unique_ptr<TDataSource> Source;
    bool ShowPanel = true;
    int DisplayOrder = 999;
    int RecsID = 0;
    QString PanelTitle;
    QString DataSetName;
};

// The features the view follows; read from the program's flags when the view is opened.
struct TPdkYearFeatures {
    bool GeneralOverheads = false;
    bool Rainfall = false, Weather = false, Irrigation = false;
    bool Projects = false;
    bool Horticulture = false;
    bool VitOnly = false;
    bool CropOnlyEdition = false; // the Sedrowick edition: no plans or recommendations
    bool Orbanvale = false;       // contaminants monitoring
    bool SeasonViewR = true;
    bool Metric = true;
};

class TPdkYearForm : public QWidget {
    Q_OBJECT
public:
    explicit TPdkYearForm(QWidget *Parent = nullptr);
    ~TPdkYearForm() override;

    // ---- Selection and state
    int FarmID = -1;
    int PdkID = -1;
    QString Season;
    QString SelFarmName, SelPdkName;
    int BudgetID = -999;
    QString BudgetSeason;
    bool MonthlyBudget = true;
    bool BudgetMode = false;
    bool Embedded = true;
    bool Busy = false;
    bool LayoutChanged = false;
    int PanelMode = 0; // bit 0 record panels, bit 1 recommendations/budget grid
    bool ShowFins = true, ShowPlanNo = true, ShowAreaUnits = false;
    std::vector<TInfoPanel *> InfoPanels;
    std::vector<TovQuery *> RecDatasets;
    QPointer<QWidget> ActiveGrid;
    TDataSet *CurrentDataSet = nullptr;
    TDiaryGridRowInfo *CurrentRowInfo = nullptr;
    double OverheadsTotal = 0, TotalArableArea = 0;
    QHash<QString, int> JobBands;        // grid name + job number -> band 0 or 1
    QHash<QString, int> LastBandOfGrid;  // the band of the latest key of each grid
    QFont GridFont;
    QColor GridColour;
    int TitleFontSize = 10, GridFontSize = 8;
    bool TitleLabelsVisible = false;
    TPdkYearFeatures Features;
    // The main window's painting is suspended while this is above 0 (every path resumes it).
    int PaintingSuspended = 0;

    // ---- Components
    // The buttons' and menus' commands; builds the menus below.
    TPdkYearCommands *Commands = nullptr;
    QWidget *ParentPanel = nullptr;
    QLabel *lblSeason = nullptr;
    QComboBox *YearList = nullptr;
    QToolButton *SeasonSpinUp = nullptr, *SeasonSpinDown = nullptr;
    QPushButton *btnBudgets = nullptr, *btnScenarios = nullptr, *btnAdd = nullptr, *btnEdit = nullptr,
                *btnView = nullptr, *btnConvert = nullptr, *btnFilter = nullptr, *btnSwitchToPaddockDiary = nullptr,
                *btnTools = nullptr, *btnReports = nullptr, *btClose = nullptr;
    QWidget *ToolBar = nullptr;
    QSplitter *HSplit = nullptr, *VSplit = nullptr;
    TMultiOutline *moPdkYearList = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *CnILabel = nullptr, *Exp = nullptr, *Inc = nullptr, *Net = nullptr;
    QLabel *RainfallTitle = nullptr, *GSR = nullptr, *TotalRain = nullptr, *lGSR = nullptr, *lTotal = nullptr;
    // The station of the shown paddock's rain box (0 for none): a click on the box opens its rainfall.
    int RainGaugeID = 0;
    QLabel *lblStoredMoisture = nullptr, *lblStoredMoistureValue = nullptr;
    QLabel *pnlDiaryTitle = nullptr;
    QWidget *pnlRecordDisplay = nullptr;
    QWidget *pnlActualsPlansVerifyable = nullptr;
    QLabel *pnlActualsAndPlansTitle = nullptr;
    QScrollArea *MasterPanel = nullptr;
    QWidget *MasterContent = nullptr;
    QWidget *RecommendationsPanel = nullptr;
    QLabel *pnlRecommendationTitle = nullptr;
    TStringGrid *RecommendationsGrid = nullptr;
    QLabel *pnlNoRecordTypesSelected = nullptr;
    QMenu *Menu = nullptr;
    QMenu *OptionsMenu = nullptr;
    QAction *ShowActuals1 = nullptr, *ShowPlans1 = nullptr, *ShowRecommendations1 = nullptr,
            *ShowVerifiable1 = nullptr;
    QAction *ShowFinancialDataColumns = nullptr, *ShowPlanNumbers = nullptr;
    QAction *AssignProjectForJob = nullptr, *AssignProjectSeparator = nullptr;
    QAction *DeleteFarmPaddockSeason = nullptr, *SeasonCostsAndIncome = nullptr;
    QAction *ConvertToVerifiable = nullptr, *ConvertToActual = nullptr;
    QAction *AdjustDisplaySize = nullptr, *SizeSmall = nullptr, *SizeMedium = nullptr, *SizeLarge = nullptr;
    QAction *ActivityPlanningReports = nullptr, *RecommendationReports = nullptr;

    // ---- The view (8.101)
    void ReadFeatures();
    void ApplyMode();
    void ApplyDisplaySize();
    void BuildPaddockList();
    void FillSeasonList(const QString &Wanted);
    void ReadBudgetSelection();
    void RefreshAndSelect(int AFarmID, int APdkID, const QString &ASeason);
    void YearListClick();
    void SeasonSpinUpClick();
    void SeasonSpinDownClick();
    void StepSeason(bool Up);
    void moPdkYearListClick();
    bool ReadSelection();
    void FilterData();
    void ShowTitleAndTotals();
    void SetupRainfallPanel();
    void SaveSettings();
    void HideView();
    void CloseView();
    void RefreshView(quint8 Options);
    // Places the tool-bar buttons that are shown, left to right.
    void LayoutToolBar();
    // The legend flags the status bar shows for the view's options (0 in budget mode).
    int StatusBarLegendFlags() const;
    void ShowStatusBarLegend();
    // The caption of the view's messages: "%s Season View" with the capitalised paddock word.
    static QString MessageCaption();
    // Selects the paddock item of the outline by its full path (any case); false when none matches.
    bool SelectPaddockByPath(const QString &Path);
    QString SelectedPath();
    // The outline item of a paddock; 0 when it is not listed.
    int ItemOfPaddock(int APdkID);

    // ---- Record panels and the recommendations grid (8.102)
    void CreateDatasets();
    TovQuery *FindDataSet(const QString &Name) const;
    void LoadLayout();
    void SaveLayout();
    void SortPanels();
    void BuildPanelGrids(bool Restyle);
    void SetupDatasetColumns(TovQuery *DataSet);
    // False when the user chose not to continue after a missing field.
    bool ApplyColumnLayout(TovQuery *DataSet);
    void ApplyActivityFilter();
    void FilterRecs(TovQuery *DataSet, int KindFlags);
    void ArrangePanels(bool SuspendPainting);
    void FillRecommendationsGrid();
    void SizeRecommendationColumns();
    // The grid's period groups (months, or weeks of a weekly budget) and their first-column captions.
    void NumberPeriodGroups();
    // The row object of a data row of the recommendations grid (1 = first); nullptr outside the rows.
    TDiaryGridRowInfo *GridRowInfo(int Row) const;
    int GridRowCount() const;
    void GetCurrentRecord();
    void FocusGridByName(const QString &Name);
    void FocusFirstGridWithData();
    void RestoreGridFocus();
    void ApplyRecordKindOptions();
    void UpdatePanelTitles();
    // The recommendations panel's stored height (a third of the area when that leaves the records no room).
    void ApplyRecommendationsHeight();
    void UpdatePlanNumberOption(bool ReadSetting);
    void ShowActuals1Click(QAction *Item);
    void ShowPlanNumbersClick(QAction *Item);
    TInfoPanel *PanelOf(const QString &DataSetName) const;
    // The colours of a record grid's cell for a row of the given PABRID and job (also updates the job bands).
    void RowColours(const QString &GridName, int PABRID, int JobNo, QColor &Font, QColor &Brush);
    void CropRecsCalcFields(TDataSet *DataSet);
    bool SelectedRecHasAssociatedReportActivity(const QStringList &Tables = {});
    // Record-kind flags of the checked "Show" menus (1 actuals, 4 plans, 16 verifiable).
    int RecordKindFlags() const;

protected:
    void hideEvent(QHideEvent *Event) override;
    // Resizing the record area stacks the panels again.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::vector<std::unique_ptr<TovQuery>> FDatasets;
    void BuildComponents();
    void BuildMenus();
    void SuspendPainting();
    void ResumePainting();
    void RecommendationsGridEnter();
    std::unique_ptr<PadGlobals::TDiaryGridDelegate> FGridDelegate;
    bool FRecHeightApplied = false;
    // Column layouts the user declined to continue; not applied again.
    QStringList FAbortedLayouts;
    // The row each record grid is painting (its colour hook reads the row's PABRID and job from it).
    QHash<const QWidget *, int> FPaintRow;
    friend class TPaintRowDelegate;
};

namespace PdkYearView {

// The one view; nullptr until first shown.
TPdkYearForm *PdkYearForm();
// The creator. A zero FarmID or PdkID and an empty Season keep what the form holds.
void ShowPdkYearView(bool Embedded, int FarmID, int PdkID, bool Budget, const QString &Season);
// The docked view's refresh; bit 0 refills the season or budget selector first.
void RefreshView(quint8 Options);
void ShowStatusBarLegend();
// Frees the form (program end, tests).
void FreePdkYearView();
// Installs the screen "ShowPdkYearView" (argument: budget mode) for the main window's commands.
void RegisterPdkYearViewCommands();

} // namespace PdkYearView
