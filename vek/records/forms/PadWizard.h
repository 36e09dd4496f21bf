#pragma once
// The paddock activity wizard: its first page (operation, kind of record, date and season, activities, project),
// the page list of the job, and the save of every page in one transaction with the job number drawn first and
// the notes, project link and plan or recommendation header written last.
//
// The area page and the entry pages live in libraries that link this one, so they are not called from here: each
// registers a factory for its ActivityID (and the area page its answers) at start-up.

#include "vek/db/Context.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/DataChanges.h"
#include "vek/records/WizardServices.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class TOperation;
class TPadActivity;
class TovDBDateEdit;
class TovWizardGlobal;
class TovWizardPanel;
class TwwDBSpinEdit;

namespace PadWizard {

// Makes the page form of an activity; the wizard owns and frees it. Null: the activity has no page.
using TPageFactory = std::function<QWidget *()>;
void RegisterPageFactory(int ActivityID, TPageFactory Factory);
void UnregisterPageFactory(int ActivityID);
bool HasPageFactory(int ActivityID);
// A new page form of the activity from its factory (the caller owns it); nullptr when it has none.
QWidget *CreatePage(int ActivityID);

// What the entry pages and the wizard ask of the area page (Registry::Entry<TAreaPageHooks>()); unset: areas linked
// as one job, no choice offered, no map to refresh.
struct TAreaPageHooks {
    std::function<bool()> LinkAllAreasAsOneJob;
    std::function<bool()> OneJobChoiceOffered;
    std::function<void()> RefreshMap;
};
bool LinkAllAreasAsOneJob();
bool OneJobChoiceOffered();

void SaveProjectJob(int ProjectID, int JobNo);

// Whether the project list is per client and job date (the client's projects running on the day).
inline bool &ClientProjectMode = AppContext::Current.Settings.ClientProjectMode;

// The entry pages call this when the areas of a job are not linked: the notes of the job number just used are
// saved, a new number is drawn and becomes the job's, and it is listed with the job's numbers.
void StartNextJobForArea();
// The job number the rows of the area (its index in the job's area list) are saved under: the job's own when the
// areas are linked as one job; otherwise the area's number of the job's list, drawn when the area is the first
// page's to reach it. The job's number becomes the area's.
int JobNoForArea(int AreaIndex);

// Records one new paddock job. Date is the job date proposed and, after a saved job, the date it was saved on.
// Raises for a budget without its period dates (nothing opens).
bool ShowPadWizard(TDateTime &Date, const QString &Season, int BudgetID);

} // namespace PadWizard

// The first page of the wizard.
class TPadWizardForm : public QWidget {
    Q_OBJECT
public:
    explicit TPadWizardForm(QWidget *Parent = nullptr);
    ~TPadWizardForm() override;

    TovWizardPanel *ovWizardPanel1;
    TovWizardGlobal *ovWizardGlobal1;
    QLabel *paTitle;
    QListWidget *lbOperations;
    QStackedWidget *nb;
    QWidget *pgStandard, *pgBudget;
    QLabel *lblRecordType;
    QRadioButton *rbActual, *rbPlan, *rbRecommendation, *rbVerifyable;
    QLabel *stRecmdOrPlanName;
    QLabel *lblDate;
    TovDBDateEdit *edTheDate;
    QPushButton *DoToday;
    QLabel *lblOrWithin, *lblDays;
    TwwDBSpinEdit *edRecDays;
    QLabel *lblSeason;
    TwwDBSpinEdit *edSeason;
    QCheckBox *cbxRecheck;
    TovDBDateEdit *RecheckedDate;
    QLabel *lblBudgetDate;
    QComboBox *cbDates;
    QLabel *lblActivities;
    QListWidget *ActivitiesList;
    QPushButton *btnAssocActSelect;
    QWidget *paProjects;
    QListWidget *lbProjects;
    QPushButton *btnProjects;
    QTextEdit *LinkedDocuments;

    // The pages of the job (the area page first) and the activities the list offers.
    std::vector<std::unique_ptr<TPadActivity>> JobActivities;
    std::vector<std::unique_ptr<TPadActivity>> OfferedActivities;
    TOperation *SelectedOperation = nullptr;
    int BudgetID = -999;
    int DefaultOperationSlot = 0;
    int RecNumber = -1;
    bool Filling = false;
    quint8 SelectedRecordType = 0;
    // The recommendation's PABRID, drawn once per wizard run; 0 until the job first becomes a recommendation.
    int RecommendationID = 0;

    // The record kind and, for a budget, its periods; false (after a note) for a budget without its periods.
    bool PrepareRecordType();
    int GetSelectedPABRMode() const;
    int SelectedProjectID() const;

    // The first page's events.
    void FormCreate();
    void FormActivate();
    void FormEntry();
    void FormExit();
    void FormDestroy();
    void BuildActivityList(QList<int> &List);
    void CreatePageForm(int ActivityID, QWidget *&Form);
    void BeforePost();
    void AfterPost(bool Success);
    void AfterChange();
    void UserButtonClick();

    // The handlers of the controls.
    void rbActualClick();
    void OperationsChange();
    void btnAssocActSelectClick();
    void ActivitiesListClickCheck(QListWidgetItem *Item);
    void edTheDateChange();
    void DoTodayClick();
    void edRecDaysChange();
    void cbxRecheckClick();
    void btnProjectsClick();
    void FillProjectsList(const QString &Name);

private:
    // The views wait for the job while the wizard is open.
    std::optional<DataChanges::THold> FChangesHold;
    void LoadActivities();
    void ShowRecmdOrPlanName();
    bool DateValid() const;
    void EnableNext();
    bool m_Open = false;        // the opening ran to its end
    bool m_ChangingChecks = false;
};
