#pragma once
// "Individual Animals Traits & Weights Browse": the animal report selector with the animal detail columns and the
// traits, breed values and breed indexes to show, an optional date range for the values recorded per date, and
// named layouts of the chosen items. "&Generate List" builds one row per animal and opens the trait browser.

#include "vek/traits/forms/SARepSel.h"

class QCheckBox;
class QMenu;

class TfmTraitBrowseSelect : public TfmSARepSel {
    Q_OBJECT
public:
    explicit TfmTraitBrowseSelect(QWidget *Parent = nullptr);
    ~TfmTraitBrowseSelect() override;

    void FormCreate() override;
    void FormDestroy() override;
    void btnGenerateReportClick() override;

    // Refills the trait list from the Show boxes.
    void ShowTraits1Click();
    void FillDetailList();
    void UseDateRangeClick();
    // The layout commands.
    void SaveLayout(bool AskForName);
    void LoadLayout(int LayoutID, const QString &Name);
    void DeleteLayout(int LayoutID);
    void PrepareLayoutMenu();

    QPushButton *btnLayout;
    QLabel *lblLayout, *lblDateNote;
    QCheckBox *cbIncludeAll, *cbUseDateRange;
    QGroupBox *gbTraits;
    QListWidget *lbxDetails, *lbxTraits;
    QCheckBox *cbShowTraits, *cbShowWeights, *cbShowBreedValues, *cbShowBreedIndexes, *cbShowBreedPlan, *cbShowLambPlan,
        *cbShowOther;
    QMenu *pmLayout, *pmLoad, *pmDelete;
    QAction *miSave, *miSaveAs;

    // The current layout (0: none).
    int LayoutID = 0;
    QString LayoutName;
    // The detail columns offered, by row of the detail list.
    QStringList DetailColumns;
    // After each run: the AnimalID lists that were sent.
    QStringList LastBatches;

private:
    void SetCurrentLayout(int ID, const QString &Name);
    QList<int> SelectedItemIDs() const;
    // The item's ID, whatever its kind; 0 for none.
    int ItemID(int Row) const;
    // "T" trait, "B" breed value, "I" breed index.
    QChar ItemKind(int Row) const;
    static constexpr int KindRole = Qt::UserRole + 1;
    bool FDestroyedHere = false;
};

namespace TraitBrowseSelect {
// The window, starting from the animal register's show item of that tag (-1: none), modal.
void ShowTraitBrowseSelect(int ShowTag);
// Removes a layout after asking; true when it was removed.
bool DeleteBrowseLayout(int LayoutID);
// Fills the menu with one item per stored layout (its data the ID) and enables it only when it has items.
void FillLayoutMenu(QMenu *Menu);
} // namespace TraitBrowseSelect
