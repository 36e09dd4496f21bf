#pragma once
// The paddock/season view's "Cropped Areas Summary Reports && Graphs..." for a budget: the options dialog, the
// listing of crop areas (or their percentages of each season's total) for the four seasons before the budget
// season and the budget season, grouped by farm or not, and the pie of the budget's crop areas.

#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/GraphForm.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class QCheckBox;
class QRadioButton;
class TPieSeries;

class TAreaSummaryRepForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TAreaSummaryRepForm(QWidget *Parent = nullptr);
    QRadioButton *rgAreas[3];
    QCheckBox *cbGroupByFarm;
    // The grouping box is off while the graph is chosen.
    void rgAreasClick();
};

class TAreaSummaryReport : public T_StdListingForm {
public:
    TAreaSummaryReport();
    QString ClassName() const override { return QStringLiteral("TAreaSummaryReport"); }

    QString BudgetSeason, BudgetID;
    int FirstActualSeason = 0;
    bool Grouped = true;
    TQRLabel *lblCurrentNote, *lblPercentNote;

    // Fills the work table; false when it listed no season.
    bool FillAreaSummaryTable(double &OutOfCrop);
    void PreviewAreas();
    void PreviewPercentages();

private:
    void OpenAndPreview(const QString &SQL);
};

class TBudgetedAreasGraphForm : public TGraphForm {
    Q_OBJECT
public:
    explicit TBudgetedAreasGraphForm(QWidget *Parent = nullptr);
    TPieSeries *Series1;
};

namespace AreaSummaryReport {

// Outputs: not grouped by farm, percentages, graph; true for OK.
bool AskAreaSummaryOptions(bool &NotGrouped, bool &Percentages, bool &Graph);
// A budget season text that is not a number raises a conversion error before anything is shown.
void ShowCroppedAreasSummaryReports(const QString &BudgetSeason, const QString &BudgetID);
// Fills the pie of the budget's crop areas with the out-of-crop slice last (the form is shown by the caller).
void FillBudgetedAreasGraph(TBudgetedAreasGraphForm &Form, const QString &BudgetID, double OutOfCrop);
void ShowBudgetedAreasGraph(const QString &BudgetID, double OutOfCrop);

} // namespace AreaSummaryReport
