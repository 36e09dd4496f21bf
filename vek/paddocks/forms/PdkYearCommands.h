#pragma once
// The commands of the paddock/season view: the tool-bar buttons and the Tools, Reports, Budgets, budget reports
// and Convert menus. Which command is visible and enabled is one pure function of the view's state
// (CommandStates); TPdkYearCommands builds the menus on the form, gathers that state, applies it and runs each
// command. Screens of other parts are reached through Services() (the job editor, the date change, the copy
// screen, the budget dialogs, the costs screen) or, for reports, by their creator name through the main window's
// screen registry; either way a screen that is not in this build is reported as not available.

#include "vek/lists/RecDelete.h"
#include "vek/records/forms/CopyInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>

class QAction;
class QEvent;
class QMenu;
class QPushButton;
class TDataSet;
class TDiaryGridRowInfo;
class TPdkYearForm;

namespace PdkYearCommands {

// Every command, or group of commands sharing one rule.
enum TCommand : int {
    cmAdd,
    cmEdit,
    cmView,
    cmConvert,
    cmFilter,
    cmReports,
    cmBudgets,
    cmBudgetSelected,   // the Budgets menu's edit, save-as and delete
    cmDeleteRecord,
    cmDeleteFPY,
    cmCopyActivities,
    cmCopyToBudget,
    cmChangeDate,
    cmSetupNew,
    cmAdjustDisplayOrder,
    cmAssignProject,
    cmShowCosts,
    cmApportion,
    cmApportionCrops,
    cmApportionPaddock,
    cmPaddockNotes,     // season and general paddock notes
    cmJobNotes,
    cmPaddockReports,   // graph and annual summaries
    cmMapReportJob,
    cmShowKinds,        // Show Actuals, Plans, Recommendations
    cmPlanReports,
    cmMapReportPlan,
    cmWorksheet,
    cmSprayOrder,
    cmIrrigationWorksheet,
    cmRecReports,       // the submenu and its two job items
    cmExportBudget,
    cmBudgetReports,    // reports of the selected budget
    cmBudgetPaddockReports,
    cmIrrigationComparison,
    cmCropRotation,
    cmAlways,           // items without a rule
    cmCount
};

struct TCommandState {
    bool Visible = true;
    bool Enabled = true;
    bool operator==(const TCommandState &) const = default;
};
using TCommandStates = std::array<TCommandState, cmCount>;

// What the rules read of the view, the user and the program.
struct TViewState {
    bool BudgetMode = false;
    int BudgetID = -999;
    int PdkID = -1;
    QString Season;       // the selector's season
    QString BudgetSeason; // the selected budget's season
    bool HasRecord = false;
    int Kind = 1;         // RecsID of the current record
    int PABRID = -999;
    QString CropCode;
    int ValveID = 0;
    bool RecGridActive = false; // the recommendations (or budget) grid holds the current record
    bool Shown = false;         // record panels or the recommendations grid are shown
    bool PaddockListEmpty = true;
    bool BudgetHasRecords = false; // the budget has records for the paddock and season
    bool PlanRecords = false;      // the paddock season has plans
    bool JobHasReportActivity = false;
    bool JobHasChemRecs = false;
    bool ShowPlans = false, ShowRecommendations = false; // their items checked
    bool Bureau = false;
    bool ReadOnly = false;
    bool Right1 = true, Right3 = true; // members of the user's rights
    bool Projects = false, Irrigation = false, CropsOrPerennials = true, VitOnly = false, CropOnlyEdition = false;
};

// A paddock is selected (in actuals mode also a season).
bool Selected(const TViewState &S);
// Budget mode with a budget selected.
bool BudgetSelected(const TViewState &S);
TCommandStates CommandStates(const TViewState &S);

// PABRConversionMode values.
enum TConversion : int {
    cvNone = 0,
    cvPlanToActual = 1,
    cvToPlan = 2,
    cvRecommendationToActual = 3,
    cvBudgetToPlan = 4,
    cvBudgetToActual = 5,
    cvCopyToBudget = 6,
    cvVerifiableToActual = 7,
    cvPlanToVerifiable = 8,
    cvBudgetToVerifiable = 9,
    cvRecommendationToVerifiable = 10
};
// The Convert button on a plan (1) or verifiable record (7); 0 for anything else.
int ButtonConversion(int PABRID);
// A Convert menu item: Tag 0 to plan, 1 to actual, 2 to verifiable.
int MenuConversion(int Tag, bool BudgetMode, int PABRID);
// The options of "Delete Selected Record".
RecDelete::TRecDeleteOptions RecordDeleteOptions(bool BudgetMode, bool FullDataRight);
// The crosstab of the crop rotations browse: one row per farm and paddock, one column per season.
QString CropRotationsCrosstabSQL();

// The program's own wizard, notes editor and job map report, which a default-made TServices holds.
bool DefaultShowPadWizard(TDateTime &Date, const QString &Season, int BudgetID);
void DefaultShowNotesEditor(const QString &PdkID, const QString &Season, const QString &JobNo);
bool DefaultShowJobMapReport(const QString &Table, const QString &Subtitle, int JobNo, int PdkID);

// Screens of other parts (Registry::Entry<TServices>()). Unset: the command says the screen is not available and
// changes nothing.
struct TServices {
    // The activity wizard (the program's own by default); true when a job was saved.
    std::function<bool(TDateTime &Date, const QString &Season, int BudgetID)> ShowPadWizard = DefaultShowPadWizard;
    // The notes of a job, else of a paddock season, else of a paddock (the program's own by default).
    std::function<void(const QString &PdkID, const QString &Season, const QString &JobNo)> ShowNotesEditor =
        DefaultShowNotesEditor;
    // The map report of a job's areas (PdkID -1: every paddock; the program's own by default).
    std::function<bool(const QString &Table, const QString &Subtitle, int JobNo, int PdkID)> ShowJobMapReport =
        DefaultShowJobMapReport;
    // The job editor on a record (a grid row or a dataset's current row); true when saved.
    std::function<bool(TDiaryGridRowInfo *Row, TDataSet *DataSet)> ShowPadEdit;
    // The date change of the collected records; true when dates changed.
    std::function<bool(TCopyInfoList &Items, const QString &Season, TDataSet *DataSet)> ShowPadDateChange;
    // The copy screen; true when a copy was applied.
    std::function<bool(TCopyInfoList &Items, const QString &Season, int Flags, int PdkID)> ShowCopyActivities;
    // Budgets: -999 adds one; true on OK with BudgetID the dialog's budget.
    std::function<bool(int &BudgetID)> ShowPdkBudgetDialog;
    std::function<bool(int &BudgetID)> SavePdkBudgetAs;
    std::function<bool(int BudgetID)> DeletePdkBudget;
    // The costs and income screen (crop key -999: none); true on close, Changed when something was saved.
    std::function<bool(int PdkID, int CropKey, const QString &Year, bool &Changed)> ShowPdkYearCosts;
    // Exports the current budget to the accounting software.
    std::function<void()> ExportBudgetToAccounting;
};

} // namespace PdkYearCommands

// The command side of one view: owns nothing but its menus (children of the form).
class TPdkYearCommands : public QObject {
    Q_OBJECT
public:
    explicit TPdkYearCommands(TPdkYearForm *Form);

    // Builds the menus on the form and connects the buttons; sets the form's menu members.
    void BuildMenus();
    // An item by object name, nullptr when none.
    QAction *Item(const QString &Name) const;
    QMenu *ToolsMenu() const { return FTools; }
    QMenu *ReportsMenu() const { return FReports; }
    QMenu *BudgetsMenu() const { return FBudgets; }
    QMenu *BudgetReportsMenu() const { return FBudgetReports; }
    QMenu *ConvertMenu() const { return FConvert; }

    // The view's state as the rules read it (counts records where a rule needs them).
    PdkYearCommands::TViewState ReadState();
    void UpdateCommandStates();
    // Captions that follow the mode and the dataset.
    void ApplyModeCaptions();

    // ---- Commands
    void AddClick();
    // Caller: the Edit button or a grid (nullptr), or the Convert button.
    void EditRecsClick(QObject *Caller = nullptr);
    void btViewClick();
    void btnConvertClick();
    void ConvertMenuClick(int Tag);
    // Tag 1: the date change.
    void CopyActivitiesClick(int Tag);
    void CopyActivitiesToBudgetClick();
    void SetupNewClick();
    void AssignProjectClick();
    void ShowCostsClick();
    void DeleteRecordClick();
    void DelFPYClick();
    void ExportBudgetClick();
    // Notes, worksheets and map reports by Tag.
    void PaddockSeasonNotesClick(int Tag);
    // Budgets menu by Tag.
    void BudgetsMenuClick(int Tag);
    void CropRotationsBrowseClick();
    void QuarantineBrowseClick();
    // A report of another part by its creator name.
    void OpenReport(const QString &Caption, const QString &Creator, const QVariantList &Args);

protected:
    // A double click on the recommendations grid edits its record.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TPdkYearForm *F;
    QMenu *FTools = nullptr, *FReports = nullptr, *FBudgets = nullptr, *FBudgetReports = nullptr,
          *FConvert = nullptr, *FApportion = nullptr;
    QHash<QString, QAction *> FItems;
    QHash<QAction *, int> FRules;
    // The budget report menus' copies of the main window's items, each with its original (visible as it is).
    QHash<QAction *, QPointer<QAction>> FMainWindowCopies;

    QAction *AddItem(QMenu *Menu, const char *Name, const QString &Caption, int Rule, int Tag = 0);
    QMenu *AddSubMenu(QMenu *Menu, const char *Name, const QString &Caption, int Rule);
    void BuildToolsMenu();
    void BuildReportsMenu();
    void BuildBudgetMenus();
    // Copies into Menu every item with Tag 1 of the main window's menu of that name: same caption, name and help
    // context, Tag 9000, running the main window's command with the copy as the item chosen.
    void CopyMainWindowItems(QMenu *Menu, const QString &MainMenuName);
    void ConnectButtons();
    void Apply(const PdkYearCommands::TCommandStates &States);

    // The view's mode as the current PABR mode, and back to actuals.
    void EnterMode();
    void LeaveMode();
    // Disables the view's panel for a modal screen.
    void SetViewEnabled(bool Enabled);
    void Rebuild(int FarmID, int PdkID, const QString &Season);
    // The current record's job, date and table; false when there is none.
    bool ReadJob(int &JobNo, TDateTime &Date, QString &Table);
    QString ViewSeason() const;
    bool CollectRecords(TCopyInfoList &Items, bool DateMode, int Kinds);
    void NoActivitiesMessage();
};
