#pragma once
// The stock-remaining dialog of the movements page: how many of a mob move, how many stay, and the corrections of
// its numbers found on the way; moving and leaving must add up to the new tally before OK closes. The causes of
// its deaths are staged under the band's line for the save.

#include "vek/livestock/LSMovements.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;
class TRightEdit;

class TStockRemain : public QDialog {
    Q_OBJECT
public:
    explicit TStockRemain(QWidget *Parent = nullptr);

    QLabel *pnlTitle, *lblMoving2, *lblLeavingPaddockName, *lblAdd1, *lblRemove1, *stTotal, *lblNewTally;
    QWidget *paRemove, *paReinstDeaths, *paStraysIn, *paStraysRemoved;
    TRightEdit *edtMoving, *edtLeaving, *edtAlter, *edtRemove, *edtDeaths, *edtReinstDeaths, *edtRations,
        *edtReinstRations, *edtLosses, *edtFound, *edtStraysIn, *edtStraysRemoved;
    QPushButton *btDeathDetails, *Ok_Btn, *Cancel_Btn;

    int JobNo = 0, MobID = 0, PdkID = 0, LineNo = 0, OriginalTally = 0, NewTally = 0;

    // The boxes from the numbers, and back.
    void SetValues(const LSMovements::TModObj &Mod);
    LSMovements::TModObj Values() const;
    // A correction changed (Sender given): the change lands on the animals moving. Totals refreshed.
    void UpdateTotals(QWidget *Sender);
    void FormShow();
    void Ok_BtnClick();
    // The causes of the deaths staged under the dialog's line.
    void btDeathDetailsClick();

private:
    TRightEdit *Box(QWidget *Parent, bool Negatives);
};
