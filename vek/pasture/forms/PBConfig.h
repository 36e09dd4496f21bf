#pragma once
// "Pasture Planner": a pasture plan's set-up (new plan, edit plan) and, in a reduced form, the retrieval of
// livestock tallies from the mob records into the loaded plan.

#include "vek/base/widgets/KeyForms.h"
#include "vek/pasture/PBSetup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QTextEdit;
class TCheckListBox;
class TRightEdit;

class TfmPastureBudgetConfig : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmPastureBudgetConfig(QWidget *Parent = nullptr);

    void SetWindowMode(int Mode);
    void PrepareNew();
    void PrepareEdit(int BudgetID);
    void PrepareRetrieve();
    // OK: the checks and the save (modes 0 and 1) or the retrieval (mode 2); true when the window may close.
    bool Accept();
    // After the stock-class editor: the classes read again and the lists rebuilt.
    void StockClassesEdited();

    PB_Config::TPlanSetup Setup;

    QLabel *lblCaption;
    QLineEdit *edName;
    QSpinBox *seYear, *sePeriods;
    QComboBox *cbMonth, *cbFarm, *cbLivestockType, *cbPeriod;
    QRadioButton *rbMonths, *rbWeeks, *rbBudget, *rbActual;
    TRightEdit *edExisting, *edResidual;
    QCheckBox *cbLink;
    QTabWidget *pcPages;
    QWidget *tsStockClasses, *tsLinks, *tsPaddocks, *paRetrieve, *paMain;
    TCheckListBox *lstClasses, *lstPaddocks;
    QTableWidget *grdLinks;
    QPushButton *btnStockClasses;

private:
    void FillClassChecks();
    void FillPaddockChecks();
    void FillLinkGrid();
    void ReadControls();
    void ShowLinksTab();
    bool FFilling = false;
};

namespace PB_Config {

// A new plan; true with its ID when saved, false (ID -1) on cancel.
bool ShowPlanSetupNew(int &BudgetID);
// The loaded plan; true when saved.
bool ShowPlanSetupEdit(int BudgetID);
// The retrieval for the loaded plan; true when tallies were retrieved.
bool ShowRetrieveTallies();

} // namespace PB_Config
