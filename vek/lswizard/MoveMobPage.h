#pragma once
// The livestock movements page: one band of grid rows per chosen mob (its figures and the number moving on the
// first row, one row per destination with the number allocated there), allocation by grazing area ("gates open")
// or by hand ("gates closed"), the stock-remaining dialog when fewer or more move than the mob holds, and the save.
// The same form is the map's stand-alone movement dialog.

#include "vek/livestock/LSMovements.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TovStringGrid;
class TovWizardPanel;
class TStockRemain;

class TMoveMobfrm : public QWidget {
    Q_OBJECT
public:
    explicit TMoveMobfrm(QWidget *Parent = nullptr);
    ~TMoveMobfrm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *laEditPastureCovers, *paTitle, *stOnlyView, *rbLabel;
    QPushButton *btPastureCovers, *btOK, *btCancel;
    QWidget *AllocMethod;
    QRadioButton *rbAuto, *rbManual;
    QCheckBox *DefaultMoveMode;
    TovStringGrid *Grid;

    // The bands as the grid shows them; their numbers live here, the texts in the grid.
    LSMovements::TMoveBands Bands;
    QList<double> Areas;
    bool Loading = false, StandAlone = false;
    // The dialog of the last band asked, shown by DoStockRemaining; tests answer it through this hook.
    std::function<int(TStockRemain &)> ExecStockRemain;

    int DestinationCount() const;
    bool BuildGrid();
    bool UpdateAllocationMethodPanel();
    void rbManualClick();
    bool DoAutoAllocation();
    bool DoManualAllocation(int BandRow, int MovingTotal);
    void GridCellExit(int OldCol, int OldRow, bool &Accept);
    bool DoStockRemaining();
    bool UpdateFinishButton();
    // The next column of the current row that takes typing, skipping read-only columns and cells and the ellipsis
    // column; with Wrap, once more from the other end when none is left on that side; -1 when there is none.
    int NextEditableColumn(int Column, bool Forwards, bool Wrap, int Depth);
    // Left, Right, Tab, Shift+Tab, Up and Down over the editable cells; true when the key was taken.
    bool GridKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    // With individual animals: one animal page row per mob and destination, the mobs' animals as candidates (an
    // edited job's own chosen), and a whole mob moved automatically shared out in list order.
    void PrepareAnimalMoves();
    // The grid's texts into the bands.
    void ReadBands();
    void Post();
    void btOKClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    int BandOfRow(int Row) const;
    // To the nearest row in the direction whose cell in Column takes typing; stays when there is none.
    bool MoveToEditableRow(int Column, int Direction);
    void LeaveCellInPlace();
    void ShowFromFirstColumn();
};

namespace LSWizard {
// The map's movement dialog on the wizard state's one mob and destination; True when it saved.
bool ShowLivestockMovements();
} // namespace LSWizard
