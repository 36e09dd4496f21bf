#pragma once
// The work lists screen: machines, manual tasks, staff and contractors, projects, other cost and income items and
// the two payment-type lists, one page each. Pages 0 to 2 open together; each of the others opens alone. The
// screen lists the rows and edits their fields in place; adding, editing and deleting machines, tasks, staff and
// projects go through the machinery module's dialogs. Which pages and commands a user sees is one table
// (Visibility) that the tests read as well.

#include "vek/machinery/WorkLists.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TMultiOutline;
class TovQuery;

namespace ListsSetup2 {

using WorkLists::TPage;
using enum WorkLists::TPage;
// Options of ShowWorkLists: bit 0 enables "Machinery QA Records...", bit 1 shows the "&Backdate Costs..." commands.
enum TWorkListsOption : unsigned char { woQARecords = 1, woBackdate = 2 };

// What the visibility rules read.
struct TWorkListsInputs {
    bool IsAdmin = false;
    bool ConfigAdminWrite = false; // write access on the global ConfigAdmin permission
    bool Reporter = false;
    bool MachineryFeature = true, ManualFeature = true, StaffFeature = false;
    bool ProjectsFeature = false, CapitalProjects = false, MachMaintenance = false;
    bool Pemberlo = false, Wendmoor = false;
    bool Sedrowick = false; // crop-only edition without viticulture
    bool Horticulture = false;
    bool NewZealand = false;
    bool BackDaterAvailable = false; // the back-dating dialog is part of this build
};
TWorkListsInputs CurrentInputs();
// The back-dating dialog for a kind of work item (5 machinery, 6 staff, 7 manual tasks), connected at start-up;
// unset, the lists hide "&Backdate Costs...".
using TBackDater = std::function<void(int Kind)>;
void SetBackDater(TBackDater BackDater);

struct TWorkListsVisibility {
    bool CanEdit = false; // administrator or ConfigAdmin writer
    // The popup Delete commands.
    bool DeleteMachine = false, DeleteManualTask = false, DeleteStaff = false, DeleteProject = false,
         DeletePaymentType = false, DeleteOtherCost = false;
    bool MoveToManual = false, MoveToMachinery = false, MaintainOperations = false, MaintainCategories = false;
    bool MaintainTypes = false;
    bool CostsCalculator = false;
    bool Backdate = false;
    bool QAEnabled = false;
    // Hide-non-current boxes: shown to editors; for others checked and hidden.
    bool HideBoxesShown = false;
    bool CapexPanel = false, ChargeOutPanel = false, TareWeightPanel = false, MaintenancePanel = false;
    bool SprayerIDRow = true;
    // Tabs shown for the page opened.
    std::array<bool, PageCount> Tabs{};
    QString QACaption;
    QString CertifiedCaption;
    QString Caption; // the window caption
    bool HelpShown = true;
};
TWorkListsVisibility Visibility(const TWorkListsInputs &In, int Page, unsigned char Options);

// Sprayer details of a machine: a sprayer has operation 8, or an own operation mapped to 8 ("Chemical
// Application"); spot sprayers (type 4) have no calibration.
struct TSprayerState {
    bool IsSprayer = false;
    bool DetailsEnabled = false;     // sprayer type, tank volume, sprayer ID
    bool CalibrationEnabled = false; // "Spray Unit Calibration", "Last Calibration", details button, QA command
    bool SprayerTypeShown = false;   // horticulture only; elsewhere Tank Volume takes its row
};
TSprayerState SprayerState(int MachOpID, int InternalMachOpID, int SprayerTypeID, bool Horticulture);

// The settings (per user, location 2) of the two hide boxes.
inline const char *const HideMachinesSetting = "Form.Lists2Form.cbHideNonCurrent.Checked";
inline const char *const HideManualTasksSetting = "Form.Lists2Form.cbHideNonCurrentManualTasks.Checked";

class TLists2Form : public QDialog {
    Q_OBJECT
public:
    TLists2Form(int Page, unsigned char Options, const TWorkListsInputs &Inputs, QWidget *Parent = nullptr);
    ~TLists2Form() override;

    const TWorkListsVisibility &Shown() const { return FShown; }
    QTabWidget *PageControl() const { return FPages; }
    TMultiOutline *Outline(int Page) const;
    TovQuery *Query(int Page) const;
    QMenu *ToolsMenu(int Page) const;
    // The popup command of a page by its caption ("&Delete Machine"), or nullptr.
    QAction *Command(int Page, const QString &Caption) const;
    QPushButton *AddButton(int Page) const;
    QGroupBox *RecordPanel(int Page) const;
    QCheckBox *HideMachines() const { return FHideMachines; }
    QCheckBox *HideManualTasks() const { return FHideTasks; }
    // A record control of a page by its field name ("IsCurrent", "SprayerTypeID", ...), or nullptr.
    QWidget *FieldControl(int Page, const QString &FieldName) const;
    QLabel *RecordTitle(int Page) const;
    QLabel *LastCalibration() const { return FLastCalibration; }
    QLabel *OperationText() const { return FOperation; }
    QLabel *CategoryText() const { return FCategory; }
    bool JobsChanged() const { return FJobsChanged; }

    // The list items of a page as shown.
    QStringList ItemTexts(int Page) const;
    bool SelectByName(int Page, const QString &Name);
    // Writes the page's pending edits; the after-post rules follow.
    bool PostPage(int Page);
    // Sets a record field as the user would through its control (puts the row in edit).
    void SetFieldValue(int Page, const QString &FieldName, const QVariant &Value);
    // The close with OK: pending edits posted and, for an editor, the hide settings written.
    void CloseWithOK();

    // Commands (also reached through the popup menus and buttons).
    void AddMachine();
    void EditMachine();
    void DeleteMachine();
    void MoveMachineToManualTasks();
    void AddManualTask();
    void EditManualTask();
    void DeleteManualTask();
    void MoveManualTaskToMachinery();
    void AddStaff();
    void EditStaff();
    void DeleteStaff();
    void AddProject();
    void EditProject();
    void DeleteProject();
    void AddOtherCost();
    void EditOtherCost();
    void DeleteOtherCost();
    void AddPaymentType(int Page);
    void EditPaymentType(int Page);
    void DeletePaymentType(int Page);
    void MachineryQARecords();
    void ShowNotes(int Page);
    void Browse(int Page);

    void FillPage(int Page);

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    struct TPageParts;
    void BuildPage(int Page, const QString &Caption);
    void BuildRecordControls(int Page);
    void AddCommand(int Page, const QString &Caption, void (TLists2Form::*Handler)(), const QString &Name);
    void PageChanged();
    void SelectItem(int Page);
    void ShowRecord(int Page);
    void AfterWorkPost(int Page);
    void UpdateSprayerDetails();
    void UpdatePageEnabled(int Page);
    void ControlEdited(int Page, const QString &FieldName);
    bool NamedRow(int Page, const QString &Word);
    int CurrentPageIndex() const;
    QString PageCaption(int Page) const;
    void SelectByID(int Page, int ID);
    void ReloadOperations();
    void AddWork(int Page);
    void EditWork(int Page);
    void DeleteWork(int Page);
    void MoveWork(int Page);
    void NoteExists(const QString &Kind, const QString &Name);

    int FPage;
    unsigned char FOptions;
    TWorkListsInputs FInputs;
    TWorkListsVisibility FShown;
    QTabWidget *FPages;
    std::array<std::unique_ptr<TPageParts>, PageCount> FParts;
    std::unique_ptr<TovQuery> FMachOps;
    std::unique_ptr<TovQuery> FMachineryQA;
    QCheckBox *FHideMachines = nullptr;
    QCheckBox *FHideTasks = nullptr;
    QLabel *FLastCalibration = nullptr;
    QLabel *FOperation = nullptr;
    QLabel *FCategory = nullptr;
    QPushButton *FClose = nullptr;
    QPushButton *FHelp = nullptr;
    bool FLoading = true;
    bool FJobsChanged = false;
};

// Opens the screen modally on Page. After it closes, whatever closed it, the activity diary is rebuilt when a
// machine or manual task was deleted.
void ShowWorkLists(int Page, unsigned char Options);

} // namespace ListsSetup2
