#pragma once
// The products used on livestock: veterinary treatment products (Consumables of Type 16, each linked to a
// livestock activity) and supplementary feeds (Type 32, linked to the activity "Feeding"). One dialog edits both
// kinds on a query of its own; one routine deletes either.

#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/base/widgets/KeyForms.h"

#include <QVariant>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TovQuery;
class TwwDBComboBox;

class TfrmLSConsum : public T_KeyDlgForm {
    Q_OBJECT
public:
    enum TKind { lcVet, lcFeed };
    // Query: the livestock consumables, positioned on (or appended to) the product.
    TfrmLSConsum(TovQuery *Query, TKind Kind, bool Adding, QWidget *Parent = nullptr);
    ~TfrmLSConsum() override;

    QLineEdit *edName() const { return FName; }
    QLineEdit *edCost() const { return FCost; }
    QLineEdit *edWithHold() const { return FWithHold; }
    QLineEdit *edESI() const { return FESI; }
    QLineEdit *edKgsPerSec() const { return FKgsPerSec; }
    QLabel *lblWithHold() const { return FWithHoldLabel; }
    QLabel *lblKgsPerSec() const { return FKgsPerSecLabel; }
    QLabel *lblHeader() const { return FHeader; }
    TwwDBComboBox *cbPurchUnits() const { return FPurchUnits; }
    TwwDBComboBox *cbApplUnits() const { return FApplUnits; }
    TwwDBComboBox *cbActivity() const { return FActivity; }
    QPushButton *btNewActivity() const { return FNewActivity; }
    QCheckBox *chkHGP() const { return FHGP; }
    QWidget *DataPanel() const { return FPanel; }
    bool NameChanged() const { return FNameChanged; }
    // The product is for a given activity: its combo and label disabled, "&New..." hidden.
    void LockActivity();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FormShow();
    void LoadControls();
    void PurchUnitsChanged();
    void NewActivityClick();
    void Checks();
    void OKClick();
    void Bind(QLineEdit *Edit, const QString &Field);

    TovQuery *FQuery;
    TKind FKind;
    bool FAdding;
    ConsumableDialogs::TDialogOptions FOptions;
    QString FNameAtOpening;
    QVariant FActivityAtOpening;
    int FPurchAtOpening = 0;
    int FApplAtOpening = 0;
    bool FShowing = false;
    bool FLoading = false;
    bool FUnitsFilled = false;
    bool FApplUnitsFilled = false;
    bool FNameChanged = false;
    std::unique_ptr<QStringList> FNames;
    QString FWithHoldField = QStringLiteral("WithHold");

    QWidget *FPanel = nullptr;
    QLabel *FHeader = nullptr;
    QLineEdit *FName = nullptr;
    QLineEdit *FCACode = nullptr;
    TwwDBComboBox *FPurchUnits = nullptr;
    TwwDBComboBox *FApplUnits = nullptr;
    QLabel *FCostLabel = nullptr;
    QLineEdit *FCost = nullptr;
    QLabel *FWithHoldLabel = nullptr;
    QLabel *FWithHoldDays = nullptr;
    QLineEdit *FWithHold = nullptr;
    QLabel *FESILabel = nullptr;
    QLabel *FESIDays = nullptr;
    QLineEdit *FESI = nullptr;
    QLabel *FActivityLabel = nullptr;
    TwwDBComboBox *FActivity = nullptr;
    QPushButton *FNewActivity = nullptr;
    QLabel *FKgsPerSecLabel = nullptr;
    QLabel *FKgsPerSecNote = nullptr;
    QLineEdit *FKgsPerSec = nullptr;
    QCheckBox *FHGP = nullptr;
    QCheckBox *FInclude = nullptr;

    friend struct TLSConsumCreator;
};

namespace fmLSConsum {

// True after OK. The flag is not used.
bool EditVetConsumable(int ConId, bool Flag = false);
// The new product's ConId, or -1.
int AddVetConsumable();
// A new product for the activity, which the dialog does not let the user change.
int AddVetConsumableForActivity(int ActivityId);
bool EditFeedConsumable(int ConId, bool Flag = false);
// A new supplementary feed (linked to "Feeding", made when missing).
int AddLivestockConsumable();
bool DeleteLivestockConsumable(TDataSet *DataSet);

} // namespace fmLSConsum
