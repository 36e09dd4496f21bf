#pragma once
// "Add..." / "Change...": a mob's category, sub-category, sex, year born, tag, common name, start number, creation
// date and map symbol, with its code composed while the user types. The configuration window writes the row.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/forms/LSDialogBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class TRightEdit;

class TAddFrm : public TLSDialog {
public:
    explicit TAddFrm(bool ChangeMode, QWidget *Parent = nullptr);

    QComboBox *cbCategory, *cbSubCats, *cbSex, *cbYearBorn;
    QSpinBox *seStartNumber;
    QDateEdit *dtDate;
    TRightEdit *eTag, *eCommonName;
    QLabel *stMobCode, *AlterNumbers, *stOnlyView;
    TMapSymbolPanel *paMapSymbol;
    QPushButton *btPickSymbol, *btnNewCat, *btnNewSubCat;
    QWidget *InputPanel;

    bool ChangeMode;
    int CatID = 0;
    QString SubCatID, SubCategory, LastCategory, PreviousCode;
    // The code composed (the label shows it with a visible hyphen).
    QString MobCode;

    // Selects the category (by name) and its sub-category (by code); the sub-category list follows.
    void SelectCategory(const QString &Category, const QString &SubCatCode);
    void cbCategoryChange();
    void btnNewCatClick();
    void btnNewSubCatClick();
    void btPickSymbolClick();
    void Ok_BtnClick();
    // The mob as entered (the code as shown, trimmed).
    LSMobConfig::TMobDetails Details() const;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    bool FInChange = false;
    void FillCategories();
    void FillSubCategories();
};
