#pragma once
// "Wool Reports...": the wool reports' selector. Step 1 chooses one of the ten reports, step 2 the shearings (or,
// for the super summary report, the super summaries) it covers; "&Generate Report" previews the chosen report over
// the chosen entries (every entry when none is chosen) and the selector stays open. The mob groups entry opens the
// mob groups dialog instead.

#include "vek/advices/WoolReports.h"
#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class Trep_SelectShearing : public T_KeyForm {
    Q_OBJECT
public:
    explicit Trep_SelectShearing(QWidget *Parent = nullptr);

    // The list and options of the chosen report; one entry selected (at the position of the first one selected
    // before, else the first).
    void cbReportListChange();
    void SelectAll(bool Selected);
    // Rebuilds the selection and runs the chosen report; False with the note when there is nothing to report.
    bool btDoItClick();
    // The selection as the last "&Generate Report" built it.
    QList<int> Selection;

    QLabel *lblHeader = nullptr, *lblStep2 = nullptr;
    QComboBox *cbReportList = nullptr;
    QListWidget *lbShearings = nullptr;
    QCheckBox *cbSummaryOnly = nullptr, *cbExcludeCrutching = nullptr, *cbGroupShearings = nullptr;
    QPushButton *btnAll = nullptr, *btnNone = nullptr, *btDoIt = nullptr, *btClose = nullptr;

private:
    QList<WoolReports::TEntry> FEntries;
};

namespace WoolReportsForm {

// The selector, modal.
void ShowWoolReports();

} // namespace WoolReportsForm
