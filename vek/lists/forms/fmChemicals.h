#pragma once
// The chemical product dialog: adds or edits one chemical of the consumables list (a Consumables row of Type 2)
// on the caller's live dataset, offers the products of the chemical database or of the client register's master
// chemical list for the chosen type, and copies the chosen product's details and active ingredients into the
// record. Beside it: the deletion of a chemical.

#include "lib/kestrabase/Kestrabase.h"
#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/base/widgets/KeyForms.h"

#include <QVariant>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TwwDBComboBox;

// One active ingredient: Amount numerator units per denominator unit.
struct TActiveIngredientInfo {
    QString Active;
    int ActiveID = 0;
    double Amount = 0;
    int DenominatorUnitID = 0;
    int NumeratorUnitID = 0;
};

// One product offered in the name combo.
struct TConsumableInfo {
    int ConsumableID = 0;
    // As offered: at most 50 characters, trimmed.
    QString Name;
    // The source's full name: the key for looking the product up.
    QString ProductName;
    QString ChemType;
    QString RegistrationCode;
    QString Group1;
    QString Group2;
    int WithholdingPeriod = 0;
    int Unit = 0;
    std::vector<TActiveIngredientInfo> Actives;
    int CorvalumeID = 0;
    int ReEntryInterval = 0;
};

class TfrmChemicals : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    // DataSet: a live dataset over Consumables, appended to (Adding) or positioned on the chemical. A form made
    // only to load and write a product's actives may have no dataset.
    TfrmChemicals(TDataSet *DataSet, bool Adding, QWidget *Parent = nullptr);
    ~TfrmChemicals() override;

    // Fills the info's details and actives from its product name and type.
    void LoadProductDetails(TConsumableInfo &Info);
    // Writes the info's actives for its consumable ID (Replace: the old ones go first). Errors go to the error
    // trap as "TfrmChemicals.InsertActiveIngredients()"; rows already written stay.
    void InsertActiveIngredients(TConsumableInfo &Info, bool Replace);

    // The type letters offered, in the order of the type combo.
    static QStringList TypeLetters();
    // The product names offered (the name combo's items in order).
    QStringList OfferedNames() const;
    const TConsumableInfo *CurrentInfo() const;

    QComboBox *cbChemType() const { return FChemType; }
    QComboBox *cbName() const { return FName; }
    QLineEdit *edShortName() const { return FShortName; }
    QComboBox *cbGroup1() const { return FGroup1; }
    QComboBox *cbGroup2() const { return FGroup2; }
    TwwDBComboBox *cbPurchaseUnits() const { return FPurchaseUnits; }
    TwwDBComboBox *cbApplUnits() const { return FApplUnits; }
    QLineEdit *edCost() const { return FCost; }
    QLineEdit *edWithHold() const { return FWithHold; }
    QLineEdit *edREI() const { return FREI; }
    QCheckBox *chkContaminant() const { return FContaminant; }
    QCheckBox *chkInclude() const { return FInclude; }
    QPushButton *btChemicalDatabase() const { return FDatabaseButton; }
    QPushButton *btLookup() const { return FLookup; }
    QPushButton *btDownload() const { return FDownload; }
    QWidget *DataPanel() const { return FDataPanel; }
    QWidget *Panel(const QString &Name) const;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void BuildControls();
    void FormShow();
    void LoadControls();
    void BuildProductList();
    void NameChanged();
    void TypeChanged();
    void ApplyProductDetails();
    void DeriveShortName();
    void DefaultUnits();
    void PurchaseUnitsChanged();
    void RefreshButtons();
    void ChemicalDatabaseClick();
    void OKClick();
    bool Checks();
    void WriteActives(TConsumableInfo &Info, bool Replace);
    void ImportManufacturerContact();
    void LoadLabelActives(TConsumableInfo &Info);
    void AddGroupItem(QComboBox *Combo, const QString &Text);
    QString CurrentLetter() const;
    TConsumableInfo *FindInfo(const QString &Name) const;
    TConsumableInfo *SelectedInfo() const;

    TDataSet *FDataSet;
    bool FAdding;
    ConsumableDialogs::TDialogOptions FOptions;
    int FDefaultUnit;
    QVariant FNameAtOpening;
    int FPurchAtOpening = 0;
    int FApplAtOpening = 0;
    bool FShowing = false;
    bool FLoading = false;
    bool FUnitsFilled = false;
    bool FApplUnitsFilled = false;
    QStringList FExistingNames;
    std::vector<std::unique_ptr<TConsumableInfo>> FProducts;
    bool FProductListBuilt = false;

    QWidget *FDataPanel = nullptr;
    QComboBox *FChemType = nullptr;
    QComboBox *FName = nullptr;
    QLineEdit *FShortName = nullptr;
    QComboBox *FGroup1 = nullptr;
    QComboBox *FGroup2 = nullptr;
    TwwDBComboBox *FPurchaseUnits = nullptr;
    TwwDBComboBox *FApplUnits = nullptr;
    QLineEdit *FCost = nullptr;
    QLineEdit *FWithHold = nullptr;
    QLineEdit *FREI = nullptr;
    QCheckBox *FContaminant = nullptr;
    QComboBox *FRestrictionStage = nullptr;
    QLineEdit *FRestrictionDays = nullptr;
    QLineEdit *FVariancePercent = nullptr;
    QLineEdit *FVarianceValue = nullptr;
    QCheckBox *FInclude = nullptr;
    QPushButton *FDatabaseButton = nullptr;
    QPushButton *FLookup = nullptr;
    QPushButton *FDownload = nullptr;
};

namespace fmChemicals {

// True when the user confirmed with OK and the record was posted. The flag is not used.
bool AddChemical(TDataSet *DataSet, bool Flag = false);
bool EditChemical(TDataSet *DataSet, bool Flag = false);
// Deletes the chemical and everything that refers to it, after both questions. True when deleted.
bool DeleteChemical(TDataSet *DataSet);

// The chemical-type set of a letter as the chemical database filters take it: exactly that letter's type, or
// the empty set for a letter it does not know.
TKestrabaseChemTypes ChemTypeSetOfLetter(const QString &Letter);
// The chemical database filter of the program (company codes and industry types) as sets.
TKestrabaseCompanyCodes CompanyCodes();
TKestrabaseIndustryTypes IndustryTypes();
// "B Group" from "b", "C Group" from "Group C": upper case, " Group" added unless it says "GROUP".
QString GroupText(const QString &Group);

} // namespace fmChemicals
