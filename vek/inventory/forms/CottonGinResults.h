#pragma once
// The cotton gin results window: the modules (cotton harvest records) of a paddock-year chosen in an outline, each
// with its seed, mote, trash and ginning figures and the grid of its bales; the module's lint weight, turn-out,
// averages and net value are worked out and written back to the harvest record whenever the module is left. The
// module averages dialog sets one price, discount and premium per kilogram on every bale of a module.

#include "vek/base/widgets/KeyForms.h"
#include "vek/inventory/CottonGinning.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMultiOutline;
class TAreaInfo;

class TfmHarvRecsAverages : public T_KeyForm {
    Q_OBJECT
public:
    TfmHarvRecsAverages(int HarvRecsKey, QWidget *Parent = nullptr);

    QLineEdit *edBasePrice;
    std::array<QLineEdit *, CottonGinning::CategoryCount> edDiscounts{}, edPremiums{};
    QLabel *lbNetPrice;
    QCheckBox *cbApplyAll;
    QPushButton *btOK, *btCancel;

    CottonGinning::TAverages Averages() const;
    // OK: asks, then sets the averages; a failure keeps the dialog open.
    void OKClick();

private:
    void ShowNetPrice();
    int FKey;
};

class TCottonTestfrm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TCottonTestfrm(QWidget *Parent = nullptr);
    ~TCottonTestfrm() override;

    enum TBaleColumn : int {
        bcBale, bcLint, bcGrade, bcColour, bcLeaf, bcStaple, bcMicron, bcStrength, bcPrice, bcGross,
        bcDiscounts, bcPremiums = bcDiscounts + CottonGinning::CategoryCount,
        bcNet = bcPremiums + CottonGinning::CategoryCount, bcCount
    };

    TMultiOutline *mol;
    QComboBox *cbSortBy;
    QLabel *lblTitle, *lbReceipt, *lbGin, *lbTotLint, *lbTotModule, *lbTotBales, *lbTurnOut, *lbDiscounts,
        *lbPremiums, *lbLintPrice, *lbNetValue, *lbNetValueKg;
    QLineEdit *edSeedKg, *edSeedPrice, *edMoteKg, *edMotePrice, *edTrashKg, *edTrashPrice, *edGinningCost;
    QPushButton *btnModFirst, *btnModPrior, *btnModNext, *btnModLast, *btnAddBale, *btnDeleteBale, *btnClose,
        *btnBrowse, *btnReports, *btnImport, *HelpButton;
    std::array<QPushButton *, 3> btnAverages{};
    QTableWidget *grdBales;

    // Fills the outline in the chosen order and chooses its first paddock-year.
    void Reload();
    // Saves the module on screen: the pending bale, then its figures.
    void SaveModule();
    void ShowModuleAt(int Index);
    int ModuleCount() const { return int(FModules.size()); }
    const CottonGinning::TModuleFigures &Figures() const { return FFigures; }
    void AddBale();
    void DeleteBale();
    // Works the module's figures out and writes them (the trigger: the edit box left).
    void CalcModuleTotals(CottonGinning::TTrigger Trigger, bool LoadBoxes);

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void ChooseArea();
    void FillBaleRow(int Row);
    void BaleCellChanged(int Row, int Column);
    void MicronChanged(int Row);
    void PostRow(int Row);
    void BoxLeft(QLineEdit *Box, CottonGinning::TTrigger Trigger);
    void ShowFigures();
    void Averages();
    CottonGinning::TModuleEntry EntryFromBoxes() const;
    void EnableModule(bool On);
    bool FBusy = false, FShown = false, FFilling = false, FReadOnly = false;
    QList<CottonGinning::TModule> FModules;
    int FModuleIndex = -1;
    QList<CottonGinning::TBale> FBales;
    QList<bool> FDirty;
    std::optional<CottonGinning::TBale> FLastBale;
    QList<std::pair<int, QString>> FRanges;
    CottonGinning::TModuleFigures FFigures;
    QMap<QLineEdit *, QString> FBoxTexts;
};

namespace CottonGinningForms {

void ShowCottonGinResults();
bool ShowModuleAverages(int HarvRecsKey, int Season, int PdkID);

} // namespace CottonGinningForms
