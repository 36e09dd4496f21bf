#pragma once
// "Block Target & Actual Bud Counts": one vintage's target and actual bud counts of every block in an editable
// grid over the work table, with the vintages to step through, a new vintage's rows (optionally with the targets
// of an earlier one) and the targets copied from a past vintage; and the two small dialogs for those.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDBGrid;
class TDataSource;
class TovTable;

class TfrmMeradoBudCounts : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmMeradoBudCounts(QWidget *Parent = nullptr);
    ~TfrmMeradoBudCounts() override;

    void LoadSeasons();
    void UpdateNavigationButtons();

    QComboBox *cbSeason = nullptr;
    QPushButton *sbFirst = nullptr;
    QPushButton *sbPrior = nullptr;
    QPushButton *sbNext = nullptr;
    QPushButton *sbLast = nullptr;
    QPushButton *btAddVintage = nullptr;
    QPushButton *btCopy = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    TDBGrid *wwDBGrid1 = nullptr;
    TovTable *tbBudCounts() const { return FTable.get(); }

    // The handlers (each hands its failures to the error trap).
    void sbFirstClick(int Tag);
    void btAddVintageClick();
    void btCopyClick();
    void btnOKClick();
    void btnCancelClick();

private:
    void LoadBudCountsWork(int Vintage);
    // False when the save failed (reported); the grid keeps its values.
    bool SaveBudCounts();
    bool HasUnsavedChanges();
    // The Save Changes question before leaving the vintage; false when a save was asked for and failed.
    bool AskToSave();
    int SelectedVintage() const;
    int NextVintage() const;
    void Guard(const QString &Routine, const std::function<void()> &Work);

    std::unique_ptr<TovTable> FTable;
    std::unique_ptr<TDataSource> FSource;
};

class TfrmMeradoAddBudCount : public T_KeyForm {
    Q_OBJECT
public:
    TfrmMeradoAddBudCount(int Vintage, QWidget *Parent = nullptr);

    QLineEdit *edVintage = nullptr;
    QCheckBox *cbCopy = nullptr;
    QLineEdit *edVintage2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void cbCopyClick();
    void BitBtn1Click();

private:
    int FVintage;
};

class TfrmMeradoCopyBudCount : public T_KeyForm {
    Q_OBJECT
public:
    TfrmMeradoCopyBudCount(int Vintage, QWidget *Parent = nullptr);

    QLineEdit *edVintage = nullptr;
    QLineEdit *edVintage2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QCheckBox *cbOverwrite = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void BitBtn1Click();

private:
    int FVintage;
};

namespace BudCountsForm {

// Creates the window, loads the vintages, shows it modally and frees it; true when closed with OK.
bool ShowBudCounts();
// The add and copy dialogs for Vintage; true when closed with OK (their rows written).
bool ShowAddBudCountVintage(int Vintage);
bool ShowCopyBudCountTargets(int Vintage);

} // namespace BudCountsForm
