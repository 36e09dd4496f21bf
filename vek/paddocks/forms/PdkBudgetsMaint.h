#pragma once
// Paddock budgets: a PABR row of type 3 with its name, season and period kind (monthly or weekly), the activity
// records carrying its PABRID and its own area rows in CropStats_Budget and FPYStats_Budget.
//
// The paddock/season view (and the copy screen) reach budgets through the three entry routines of
// PdkBudgetsMaint: add or edit a budget, save one under a new name and season with everything that belongs to it,
// and delete one. Each returns true when the user confirmed and the work went through; the view then makes the
// returned ID its current budget (-999 after a delete) and rebuilds.

#include "platform/rtl/SysUtils.h"
#include "vek/paddocks/PdkBudgetCopy.h"
#include "vek/base/widgets/KeyForms.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TDataSet;
class TovQuery;

// "Budgets": the budget maintenance dialog in one of three modes fixed by Prepare: add, edit, or save-as (only
// name and season asked). The budget row stays in insert or edit state while the dialog shows; OK posts it.
class TPdkBudgetsForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TPdkBudgetsForm(QWidget *Parent = nullptr);
    ~TPdkBudgetsForm() override;

    // BudgetID -999 adds, any other edits that budget; SaveAs copies it. Raises "Budget ID not found! : <id>".
    void Prepare(int BudgetID, bool SaveAs);

    // The row's ID (the new one when adding or saving as).
    int BudgetID() const { return FBudgetID; }
    bool IsEdit() const { return FEdit; }
    bool IsSaveAs() const { return FSaveAs; }
    int HeldBudgetType() const { return FHeldBudgetType; }
    TDataSet *Budgets() const;

    QLabel *TitlePanel() const { return FTitle; }
    QLineEdit *edBudgetName() const { return FName; }
    QComboBox *cbSeason() const { return FSeason; }
    QRadioButton *rbMonthly() const { return FMonthly; }
    QRadioButton *rbWeekly() const { return FWeekly; }
    QComboBox *cbStartDate() const { return FStartDate; }
    QComboBox *cbEndDate() const { return FEndDate; }
    QLabel *lblStartDate() const { return FStartLabel; }
    QLabel *lblEndDate() const { return FEndLabel; }
    QCheckBox *cbxAutoCreatePerennials() const { return FAutoCreate; }

    // The handlers, public so that tests drive them as the user would.
    void OKClick();
    void rbMonthlyClick();
    void cbSeasonChange();
    void cbStartDateChange();
    void cbEndDateChange();
    void cbxAutoCreatePerennialsClick();

    // Copies the source budget's records, child rows and areas into the target budget, moved to NewSeason.
    bool DoCopyBudgetRecs(int SourceID, int TargetID, const QString &NewSeason, const QString &OldSeason);

private:
    void qryBudgetsNewRecord();
    void qryBudgetsBeforePost();
    void FillSeasons();
    void SelectSeason(const QString &Season);
    bool EditingRow() const;
    bool InvalidInput();
    void Note(const QString &Text, QWidget *Focus);
    bool MoveSeason(const QString &OldSeason, const QString &NewSeason);
    void ShrinkForSaveAs();

    std::unique_ptr<TovQuery> FBudgets;
    QWidget *FPanel;
    QLabel *FTitle;
    QLineEdit *FName;
    QComboBox *FSeason;
    QLabel *FTypeLabel;
    QRadioButton *FMonthly;
    QRadioButton *FWeekly;
    QLabel *FStartLabel;
    QLabel *FEndLabel;
    QComboBox *FStartDate;
    QComboBox *FEndDate;
    QCheckBox *FAutoCreate;

    bool FEdit = false;
    bool FSaveAs = false;
    int FBudgetID = -999;
    int FSourceID = -999;
    int FHeldBudgetType = 0;
    QString FOpeningSeason;
    TDateTime FRangeStart = 0;
    TDateTime FRangeEnd = 0;
};

namespace PdkBudgetsMaint {

// -999 adds a budget (BudgetID then receives its ID), any other value edits that budget. True after OK.
bool ShowPdkBudgetDialog(int &BudgetID);
// Copies the budget into a new one named and placed in a season by the user; BudgetID receives the new ID. False
// without a budget (below -998), on Cancel and when the copy failed (the new budget is then removed again).
bool SavePdkBudgetAs(int &BudgetID);
// Asks, then deletes the budget with its records, areas and season marks in one transaction. True when it is gone.
bool DeletePdkBudget(int BudgetID);
// The deletion engine of configuration items, which lives above this library: start-up installs its budget kind
// (RecDelete::DeleteFromConfig for a budget, with the season and the budget as PABRID). It reports its own
// failures and gives false after undoing everything. Until one is installed (Registry::Entry<TBudgetDeletion>()) a
// deletion is refused as unavailable.
struct TBudgetDeletion : std::function<bool(int BudgetID, const QString &Season)> {
    using std::function<bool(int BudgetID, const QString &Season)>::function;
};
// The main window's status panel "Deleting Budget..." shown or removed.
void ShowDeletingBudgetStatus(bool Show);

} // namespace PdkBudgetsMaint
