#pragma once
// Found stock and reinstatements for mobs that have no stocking left: the mobs of a category without current
// stocking first stocked by the chosen date, a number, and one number-change job for the chosen mob saved with a
// rebuild of the stock numbers from that date.

#include "vek/livestock/LSNumberChanges.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class TMultiOutline;
class TRightEdit;
class TovDBDateEdit;

class TAddNegLosses : public QDialog {
    Q_OBJECT
public:
    // Mode 0 found stock, 1 recoveries, 2 reinstated deaths, 3 reinstated rations.
    TAddNegLosses(int Mode, TDateTime TheDate, TDateTime EarliestDate, QWidget *Parent = nullptr);
    ~TAddNegLosses() override;

    QLabel *Title, *laLockedTransactions;
    QWidget *paStep1, *paMobSelection, *paSingleMobSelection, *paNoLivestock, *paReferenceNumber, *paEmployeeInfo,
        *paAttributes, *paFeedlotAttributes;
    TovDBDateEdit *thedate;
    QPushButton *btnToday, *btnGetMobCode, *btEmployees, *btAttributes, *btnok, *btncancel;
    QComboBox *cbStock, *cbBreed, *cbMarketCategory;
    TMultiOutline *MO;
    TRightEdit *edtnum, *edtLW;
    QLabel *stMobCode;

    int Mode = 0;
    TDateTime EarliestDate = 0;
    bool Loading = false;

    static QString ModeTitle(int Mode);
    TMobObj *SelectedMob() const;
    bool SelectMob(int MobID);
    bool CanFinishTest();
    void ClearNumber();
    void FillMobOutline();
    void cbStockChange();
    void thedateChange();
    void btnTodayClick();
    void btnokClick();
    // The number change written; False (reported, nothing kept) on failure.
    bool SaveInfo();

private:
    std::vector<LSNumberChanges::TFoundStockMob> FMobs;
    bool FInDateChange = false;
};

namespace LSFoundStock {
// Shows the dialog; True on OK, TheDate then holds the chosen date. EarliestDate above 0 bounds the date.
bool ShowAlterMobNumbers(TDateTime &TheDate, int Mode, TDateTime EarliestDate);
} // namespace LSFoundStock
