#pragma once
// The farm dialog: adds a farm or edits one (name, nearest town, farm code and the country's identifiers). In New
// Zealand it also keeps the farm's supply, licence and animal health board numbers, loaded for an existing farm
// and written with the farm when the dialog is confirmed; Cancel leaves every table as it was.

#include "vek/base/widgets/KeyForms.h"
#include "vek/paddocks/FarmNumbers.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TovQuery;

class TNewFarmForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    // FarmName is looked for ignoring case: found, the farm is edited; not found, a new one is added.
    explicit TNewFarmForm(const QString &FarmName, QWidget *Parent = nullptr);
    ~TNewFarmForm() override;

    bool IsNewFarm() const { return FNew; }
    bool NewZealand() const { return FNewZealand; }
    QString FarmName() const;

    QLineEdit *edName() const { return FName; }
    QLineEdit *edTown() const { return FTown; }
    QLineEdit *edCode() const { return FCode; }
    QLineEdit *edPIC() const { return FPIC; }
    QLabel *lbCode() const { return FCodeLabel; }
    QLabel *lbPIC() const { return FPICLabel; }
    QLineEdit *edAgribase() const { return FAgribase; }
    QLineEdit *edNZLivestock() const { return FNZLivestock; }
    QLineEdit *edBusinessUnit() const { return FBusinessUnit; }
    QCheckBox *cbDairy() const { return FDairy; }
    QTableWidget *grdADG() const { return FADG; }
    QTableWidget *Grid(FarmNumbers::TKind Kind) const { return FGrids[Kind]; }
    QPushButton *AddButton(FarmNumbers::TKind Kind) const { return FAdd[Kind]; }
    QPushButton *EditButton(FarmNumbers::TKind Kind) const { return FEdit[Kind]; }
    QPushButton *DeleteButton(FarmNumbers::TKind Kind) const { return FDelete[Kind]; }

    void btOKClick();
    void AddNumber(FarmNumbers::TKind Kind);
    void EditNumber(FarmNumbers::TKind Kind);
    void DeleteNumber(FarmNumbers::TKind Kind);

private:
    void BuildDefaultPage(QWidget *Page);
    void BuildNewZealandPage(QWidget *Page);
    void Load();
    void Save(const QString &Name);
    void UpdateNumberButtons();
    QList<FarmNumbers::TNumber> GridNumbers(FarmNumbers::TKind Kind) const;
    void AppendNumberRow(FarmNumbers::TKind Kind, const FarmNumbers::TNumber &Number);

    std::unique_ptr<TovQuery> FFarms;
    bool FNew = true;
    bool FNewZealand = false;
    QString FGivenName;

    QStackedWidget *FPages;
    QLineEdit *FName;
    QLineEdit *FTown;
    QLineEdit *FCode;
    QLineEdit *FPIC;
    QLabel *FCodeLabel;
    QLabel *FPICLabel;
    QLineEdit *FAgribase = nullptr;
    QLineEdit *FNZLivestock = nullptr;
    QLineEdit *FBusinessUnit = nullptr;
    QCheckBox *FDairy = nullptr;
    QTableWidget *FADG = nullptr;
    QTableWidget *FGrids[3] = {};
    QPushButton *FAdd[3] = {};
    QPushButton *FEdit[3] = {};
    QPushButton *FDelete[3] = {};
    QList<QPair<int, QString>> FSpecies;
};

namespace FarmDialog {

constexpr int HelpContextFarm = 15002;

// Adds or edits the farm named FarmName; on OK FarmName is the farm's trimmed name and the result true.
bool ShowFarmDialog(QString &FarmName);

} // namespace FarmDialog
