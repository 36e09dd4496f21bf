#pragma once
// The record dialogs of the livestock produce items list: a produce item (LS_HarvestTypes) with its unit and price,
// a breed (QV_Breeds), and the named-item dialog for any list whose items are one name with a numeric key (sales
// classes, breeds added from an activity page). Each refuses an empty name and a name another item has (letter case
// ignored) and draws new keys from the program-wide ID counter.

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"

#include <QVariant>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;
class TovQuery;

class TLSProduceForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TLSProduceForm(QWidget *Parent = nullptr);
    ~TLSProduceForm() override;

    QLabel *paTitle;
    QLineEdit *PackName, *edtPrice, *eCACode, *eItemCode;
    QComboBox *cbUnits;
    QCheckBox *cbIsMilk;
    QLabel *lblPrice;
    bool EditMode = false;
    QString OpenedName;

    // Units of the type letters (all units when empty); each item's data is its UnitID.
    void FillUnits(const QString &TypeLetters);
    void UpdateOKButton();
    // Shows the price as a number with four decimals.
    void edtPriceExit();
    bool ItemNameIsValid();
    void btOKClick();
    // The live table the dialog writes.
    TovQuery *Table() const { return FTable.get(); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::unique_ptr<TovQuery> FTable;
};

class TBreedsMaintForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TBreedsMaintForm(QWidget *Parent = nullptr);
    ~TBreedsMaintForm() override;

    QLabel *paTitle;
    QLineEdit *BreedName, *eItemCode, *edtShortName;
    QComboBox *MasterBreeds;
    QCheckBox *cbIsPrimary;
    bool EditMode = false;
    QString OpenedName;

    bool BreedNameIsValid();
    void btOKClick();
    TovQuery *Table() const { return FTable.get(); }

private:
    std::unique_ptr<TovQuery> FTable;
};

class TNewClassForm : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    explicit TNewClassForm(QWidget *Parent = nullptr);

    QLabel *paTitle, *lblClassName;
    QLineEdit *edtClassName;

    // The caller's words and names for the dialog shown.
    QString ItemWord, NameField, TableName, KeyField, UsageTables;
    bool AddMode = true;
    QVariant OpeningValue;
    bool Saved = false;
    TDataSet *DataSet = nullptr;

    bool NameExists(const QString &Name) const;
    bool NameIsValid();
    void btOKClick();

protected:
    void showEvent(QShowEvent *Event) override;
};

namespace LSProduceDialogs {

// Words shared by the dialogs and the list.
QString CapitaliseFirstLetters(const QString &Text);

bool AddLSProduceItem(int &UnitID, QString &Name);
bool EditLSProduceItem(int &UnitID, QString &Name, const QString &UnitText);
bool AddLSBreed(int &BreedID, QString &Name);
bool EditLSBreed(int BreedID, QString &Name, const QString &MasterBreedName);
// Adds one row to Table (an open dataset of TableName) through the named-item dialog, in a transaction of its own
// when none is open; true when saved.
bool ShowNewClassDialog(TDataSet *Table, const QString &ItemWord, const QString &LabelText, const QString &UsageTables,
                        const QString &KeyField, const QString &TableName, const QString &NameField);
// Renames the current row of Table the same way.
bool ShowEditClassDialog(TDataSet *Table, const QString &ItemWord, const QString &LabelText, const QString &UsageTables,
                         const QString &KeyField, const QString &TableName, const QString &NameField);

} // namespace LSProduceDialogs
