#pragma once
// The annual summary selector "Annual Paddock Summary Reports" (or "Budget Summary Report" for a budget): the
// annual paddock summary, the crop summaries of a paddock's crops or of chosen crops and varieties, and the
// operations and financial summary over two dates, with the options of each, the Projects page in projects mode
// and, for the Marrick client's own entries, the overhead allocation panel.

#include "platform/rtl/Classes.h"
#include "vek/reports/forms/SelectReport.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

class TREP_PdkIncExp2 : public T_ReportSelector {
    Q_OBJECT
public:
    TREP_PdkIncExp2(int BudgetID, int PdkID, int Season, bool OpenOnCropReport, QWidget *Parent = nullptr);

    QGroupBox *grpCheckBoxes;
    QCheckBox *cbSummaryReport, *HideWaterUseInfo, *ShowNotes, *SplitChems, *cbColourBanding, *cbOperatingPaddocks,
        *cbCapitalPaddocks, *cbNewPage, *cbxHideZeros;
    QLabel *lblDiscrepancy;
    QWidget *tsProjects;
    QComboBox *cbProjectStartYear, *cbProjectEndYear;
    QListWidget *lbProjects;
    QPushButton *btnProjectsAll, *btnProjectsNone, *btnProjectsInvert;
    QWidget *pnlAllocatedInfo;
    QLabel *lblAllocatedInfo;
    QTableWidget *grdAllocatedInfo;

    int BudgetID = 0;
    bool IsBudget = false, OpenOnCropReport = false, DiscrepancyMode = false, ClientSpecific = false,
         CropSelection = false, FarmSelectionPending = false;
    int PassedPdkID = -999;

    // The entry chosen, as an index of the full list.
    int Entry() const;
    bool ProjectsMode() const;

    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool FillItems) override;
    void FillListsByKind(bool WithOverheads, int AreaID) override;
    void ArrangeSelectionControls() override;
    void UpdateSummaryCheckBox();
    void ArrangeCheckBoxes();
    void ShowAllocationInfo();
    void FillProjectYears();
    void FillProjectList();
    void SelectProjectPaddocks();
    // Builds the crop-area list into the selections; false when it failed (reported) and no report is to run.
    bool BuildCropAreas(int Entry);
    // Narrows the crop areas through "Select Crops"; OK and Cancel alike.
    void SelectCropAreas();
    void ToggleDiscrepancyMode();
    void cbSummaryReportClick();

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    bool FFirstShow = true;
    int FSeason = -1;
};

namespace AnnualSummarySelector {

// The reports the entries run, the real ones unless a test records the calls instead.
struct TCreators {
    // PABRID, ShowFinancials, SummaryOnly, ShowNotes, DiscrepancyMode, SplitActivities, ShadedBackground,
    // AllocateOverheads, PageBreaks.
    std::function<void(int, bool, bool, bool, bool, bool, bool, bool, bool)> AnnualPaddock;
    // PABRID, ShowFinancials, SummaryOnly, HideWaterUse, ShowNotes, DiscrepancyMode, SplitActivities,
    // ShadedBackground, PageBreaks.
    std::function<void(int, bool, bool, bool, bool, bool, bool, bool, bool)> AnnualCrop;
    // BudgetID, ByPaddock, AllocateOverheads, FromDate, ToDate.
    std::function<void(int, bool, bool, TDateTime, TDateTime)> OpsFinancial;
    // BudgetID, ByPaddock, OperatingPaddocks, FromDate, ToDate, CapitalPaddocks, AllocateOverheads, Projects.
    std::function<void(int, bool, bool, TDateTime, TDateTime, bool, bool, const TStringList &)> OpsProjects;
};
TCreators &Creators();
// Puts the real reports back.
void ResetCreators();

// Creates the selector, shows it modally and frees it. A PdkID of -1 is no paddock; a Season other than -1 is the
// only season offered.
void ShowAnnualPaddockSummaryReports(int BudgetID, int PdkID, int Season, bool OpenOnCropReport);

} // namespace AnnualSummarySelector
