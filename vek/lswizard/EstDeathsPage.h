#pragma once
// The estimated-deaths page: every mob of one category at the job's moment in a grid; deaths typed per mob or a
// percentage (an annual rate divided by 12 for a month) applied to the selected mobs' tallies, cut to whole
// animals; each mob with deaths gets a number change of its own in the job.

#include "vek/livestock/LSMobObjects.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class TRightEdit;
class TovStringGrid;
class TovWizardPanel;

class TEstDeathsFrm : public QWidget {
    Q_OBJECT
public:
    explicit TEstDeathsFrm(QWidget *Parent = nullptr);
    ~TEstDeathsFrm() override;

    enum TColumn { cMobCode, cDescription, cPaddock, cTally, cChange, cDeaths, cColumns };

    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle, *stOnlyView, *lblCategory, *lblPerc, *lbTotalDeaths, *lblTotal;
    QComboBox *cbStock;
    TRightEdit *edtPerc;
    QPushButton *btnDiv, *btnClearAll, *btnSelectAll, *btnapply;
    QWidget *pnlInfo;
    QTextEdit *reEstDeaths;
    TovStringGrid *sel;

    bool Loading = false;

    TMobObj *RowMob(int Row) const;
    bool IsRowSelected(int Row) const;
    void ToggleRow(int Row);
    void RecalcRow(int Row);
    bool AnyDeaths() const;
    void UpdateTotal();
    void UpdateButtons();
    bool Validate();
    void FillGrid();
    void ClearGrid();
    void cbStockChange();
    void btnDivClick();
    void btnapplyClick();
    void btnSelectAllClick();
    // A key released in the grid: Insert toggles the current row, a digit selects it; the row is worked out again.
    void selKeyUp(int Key);
    // A click on a cell: the read-only columns toggle the row.
    void selClick(int Col, int Row);
    void PanelNew();
    void PanelPost();
    // With individual animals: the mobs with deaths as the animal page's rows, their animals as its candidates.
    void PrepareDeathAnimals();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::vector<std::unique_ptr<TMobObj>> FMobs;
    bool ViewOnly() const;
    int IntCell(int Col, int Row) const;
};
