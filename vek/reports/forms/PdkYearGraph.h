#pragma once
// The paddock-season pie graph: a season's income and expenses of chosen paddocks or cropped areas, one paddock's
// season or budget, or the area of each crop of a season with the uncropped remainder.

#include "vek/reports/forms/GraphForm.h"

#include <memory>

class QComboBox;
class QPushButton;
class TAreaList;
class TDataSet;
class TovQuery;
class TPieSeries;

class TPdkYearGraphForm : public TGraphForm {
    Q_OBJECT
public:
    explicit TPdkYearGraphForm(QWidget *Parent = nullptr);
    ~TPdkYearGraphForm() override;

    TPieSeries *Series1;
    QComboBox *YearList, *cbPdkList;
    QPushButton *PdksList;
    std::unique_ptr<TovQuery> Qry;

    bool ByPaddock = true;
    bool IsBudget = false;
    bool IsAreaUsage = false;
    bool SingleAreaPicked = false;
    std::unique_ptr<TAreaList> Areas;
    QStringList AreaKeys;

    void YearListChange();
    void PdksListClick();
    void cbPdkListChange();
    void QryFilterRecord(TDataSet *DataSet, bool &Accept);
    void RotaterChange() override;
    // The season's records of the chosen areas, drawn.
    void LoadAndDraw();
    // The money pie of the query's records under Title.
    void DrawMoneyChart(const QString &Title);
    void DrawAreaUsage(const QString &Season);
    // Selects entry 0 of the combo box without its change event.
    void SelectFirstQuietly(QComboBox *Combo);

private:
    bool FQuiet = false;
};

namespace PdkYearGraph {

void ShowPaddockIncomeGraph();
void ShowCropIncomeGraph();
void ShowAreaUsageGraph();
// One paddock's season or budget, from the paddock/season view.
void ShowPaddockSeasonGraph(const QString &Farm, const QString &Pdk, const QString &Year);
void ShowPaddockBudgetGraph(const QString &Farm, const QString &Pdk, const QString &BudgetID);

// The three chooser rows' creators.
void RegisterGraphs();

} // namespace PdkYearGraph
