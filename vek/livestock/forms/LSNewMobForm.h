#pragma once
// The mob picker and creator: a list of existing mobs filtered by category (and sex, farm, agistment, accounts
// link), and a page that composes a new mob code from sex, year born, tag, category and sub-category and creates the
// mob. Three entry routines: one mob, several mobs, sire mobs.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TMapSymbolPanel;
class TRightEdit;

using TMobObjects = std::vector<std::unique_ptr<TMobObj>>;

// What the caller asks of the picker.
struct TMobPickerOptions {
    QString Category; // "All", "*All Herds*", "All Categories" or empty: every category
    int FarmID = -1;  // -1: no farm filter
    bool AssignSelectionID = false, AllowCategoryChange = true;
    TSexType Sex = sexAll;
    int AccountsLink = 0;
    TDateTime AtDate = 0;
    int OperationID = 0, AtSequence = 0;
    int AgistMode = 0; // 0 none, 1 agisted and internal, 2 agisted, 3 internal
    QString YearBorn;
    bool StockReturnA = false, StockReturnB = false;
    const TMobObj *PresetMob = nullptr;
};

class TNewExistingMobFrm : public QDialog {
public:
    explicit TNewExistingMobFrm(QWidget *Parent = nullptr);
    ~TNewExistingMobFrm() override;

    QLabel *Panel2, *MobCodeLabel, *lblYearBorn, *lblCat, *lblAgist;
    QPushButton *SpeedButton1, *SpeedButton2, *btnNewCat, *btnNewSubCat, *btPickSymbol, *Ok_Btn, *Cancel_Btn, *HelpBtn;
    QStackedWidget *Notebook1;
    QComboBox *cbCategory, *cbSubCats, *cbSex, *cbYearBorn, *cbCategory1;
    TRightEdit *eTag, *eNickName;
    TMapSymbolPanel *paMapSymbol;
    QListWidget *MobListBox;
    QCheckBox *CheckBox2;

    TMobPickerOptions Options;
    bool AllCategories = false, MultiSelect = false, SireMode = false;
    int CatID = 0;
    QString SubCatID, SubCategory, LastCategory, LastCategory1;
    // The code composed or chosen (the label shows it with a visible hyphen).
    QString MobCode;
    int MobID = -100;
    QStringList QuvoYears;
    // The mobs of the list, one per list row.
    TMobObjects ListMobs;

    void Prepare(const TMobPickerOptions &Options);
    void FillYearBornList(bool AddMixed, bool StopAfterMixed, TDateTime AtDate);
    void PreselectMobs(const TMobObjects &List);
    void RemoveEmptyMobs();
    void ShowPage(int Page);
    void cbSexChange();
    void cbCategory1Change(bool Force);
    void UpdateOK();
    void Ok_BtnClick();
    void btnNewCatClick();
    void btnNewSubCatClick();
    void btPickSymbolClick();
    // The selected rows' mobs.
    QList<const TMobObj *> SelectedMobs() const;

private:
    bool ExcludeAgisted() const;
    bool ExcludeInternalAgistment() const;
};

namespace LSNewMobForm {
// One mob: a copy of the chosen one, or the mob created. True on OK.
bool SelectOrCreateMob(std::unique_ptr<TMobObj> &Mob, const TMobPickerOptions &Options);
// Several mobs (List preselects and receives copies of the chosen ones, or the mob created). True on OK.
bool SelectMobCodes(TMobObjects &List, const TMobPickerOptions &Options, bool HideNewMobButtons);
// Male mobs for a mating; "No Sire mobs available to choose from." and false when none, the dialog not shown.
bool SelectSireMobs(TMobObjects &List, const QString &Category);
// "Select Paddock/Mob": the existing-mob page listing the caller's entries, its category, agistment and new-mob
// parts hidden. The row of the first selected entry, or -1 on Cancel.
int SelectPaddockMob(const QStringList &Entries);
} // namespace LSNewMobForm
