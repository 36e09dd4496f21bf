#pragma once
// The fertiliser dialog: adds or edits one fertiliser (a Consumables row of Type 1, or 9 when it can be applied
// as a liquid) on the caller's live dataset, offers the master fertilisers of the client register for the
// client's country, and writes the chosen master fertiliser's analysis into the fertiliser nutrient list. Beside
// it: the deletion of a fertiliser and the loader of a fertiliser mix's constituents.

#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/base/widgets/KeyForms.h"

#include <QVariant>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDataSet;
class TStringList;
class TwwDBComboBox;

// One master fertiliser offered.
struct TAvailFerts {
    struct TSlot {
        int NutrientID = 0;
        QString Nutrient;
        double Percent = 0;
    };
    QString Name;
    double Cost = 0;
    std::array<TSlot, 9> Nutrients;
    int Index = 0;
};

// One fertiliser of a mix.
struct TFertObj {
    int ConID = 0;
    bool Included = false;
    double Percentage = 0;
    int ApplUnitID = 0;
};

class TfrmFertilizers : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TfrmFertilizers(TDataSet *DataSet, bool Adding, QWidget *Parent = nullptr);
    ~TfrmFertilizers() override;

    // The master column and nutrient name of each of the nine slots.
    static const std::array<std::pair<const char *, const char *>, 9> &Slots();
    // The master entries offered, in name order (built at the first show).
    const std::vector<std::unique_ptr<TAvailFerts>> &MasterList() const { return FMaster; }
    // The analysis box's text for a master entry's name; empty without an entry.
    QString AnalysisText(const QString &Name) const;

    QComboBox *cbName() const { return FName; }
    QLineEdit *edShortName() const { return FShortName; }
    QLineEdit *edCost() const { return FCost; }
    TwwDBComboBox *cbPurchaseUnits() const { return FPurchaseUnits; }
    TwwDBComboBox *cbApplUnits() const { return FApplUnits; }
    QCheckBox *chkLiquid() const { return FLiquid; }
    QCheckBox *chkInclude() const { return FInclude; }
    QWidget *DataPanel() const { return FDataPanel; }

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FormShow();
    void LoadControls();
    void BuildMasterList();
    void NameExit();
    void PurchaseUnitsChanged();
    void OKClick();
    void SaveAnalysis();
    const TAvailFerts *Entry(const QString &Name) const;

    TDataSet *FDataSet;
    bool FAdding;
    ConsumableDialogs::TDialogOptions FOptions;
    QVariant FNameAtOpening;
    int FPurchAtOpening = 0;
    int FApplAtOpening = 0;
    bool FShowing = false;
    bool FLoading = false;
    bool FUnitsFilled = false;
    bool FApplUnitsFilled = false;
    bool FMasterBuilt = false;
    std::vector<std::unique_ptr<TAvailFerts>> FMaster;

    QWidget *FDataPanel = nullptr;
    QComboBox *FName = nullptr;
    QLineEdit *FShortName = nullptr;
    QLineEdit *FCost = nullptr;
    TwwDBComboBox *FPurchaseUnits = nullptr;
    TwwDBComboBox *FApplUnits = nullptr;
    QCheckBox *FLiquid = nullptr;
    QCheckBox *FInclude = nullptr;
};

namespace fmFertilizers {

// True on OK with the record posted. The flag is not used.
bool AddFertiliser(TDataSet *DataSet, bool Flag = false);
bool EditFertiliser(TDataSet *DataSet, bool Flag = false);
// Deletes the fertiliser and everything that refers to it, after both questions.
bool DeleteFertiliser(TDataSet *DataSet);
// Fills List with each constituent's name and a new TFertObj; the list is made the owner of its objects, so the
// old ones are freed here and the new ones with the caller's list.
void LoadFertMixConstituents(int MixID, TStringList *List);

} // namespace fmFertilizers
