#pragma once
// The back-dating dialog: the current price of the chosen list items applied to the records already entered with
// them, for the actual records of a period or for one budget. It stays open for further runs; the job state's
// data type is put back as it was when it closes.

#include "vek/entry/BackDate.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class TDatePanel;

class TfrmBackDater : public QDialog {
    Q_OBJECT
public:
    TfrmBackDater(int Kind, int CropID, QWidget *Parent = nullptr);
    ~TfrmBackDater() override;

    const int Kind, CropID;
    QLabel *pnlTitle;
    QListWidget *lbx;
    QAction *SelectAll, *DeselectAll, *InvertSelection;
    QRadioButton *rbActuals, *rbBudget;
    TDatePanel *DatePanel1;
    QWidget *BudgetPanel;
    QComboBox *cbBudgets;
    QRadioButton *CurrentCosts, *CurrentCostsPlus;
    QDoubleSpinBox *AlterBy;
    QCheckBox *cbxUseAvInv;
    QTextBrowser *infoOther, *infoHarvest;
    QPushButton *btnOk, *btnClose;
    // At least one run took place.
    bool Ran = false;
    // Shows why an item was skipped; the note box unless replaced.
    std::function<void(const QString &Note)> ShowNote;

    // The data type chosen: the job state follows it (a budget without budgets falls back to Actuals).
    void DataTypeChanged();
    void UpdateOk();
    // Re-prices the selected items; the completion message, or the error with nothing changed.
    void btnOkClick();

protected:
    void done(int Result) override;

private:
    int m_SavedMode = 0, m_SavedPABRID = 0, m_SavedConversion = 0;
    void FillItems();
};

namespace BackDater {

// Shows the dialog for a kind of list (and for varieties and classes the crop) modally.
int ShowBackDater(int Kind, int CropID);
// Makes it available to the list screens: the consumables list, the work lists and the crop setup by name.
void Install();

} // namespace BackDater
