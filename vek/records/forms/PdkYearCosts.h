#pragma once
// "Costs and Income": the cost and income break-down of one season, by paddock (the paddock-year summary) or by
// crop (the crop summary), with totals per area. Insurance is entered per crop, notes per paddock-year; the
// other costs and income screen, the general overheads details, a browse of the summaries and a print of the
// value panel are reached from here. In budget mode the current budget's summaries are shown.

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAreaInfo;
class TDataSet;
class TovQuery;

class TYearCostsForm : public QDialog {
public:
    explicit TYearCostsForm(QWidget *Parent = nullptr);
    ~TYearCostsForm() override;

    QLabel *laYear = nullptr, *lblBreakDown = nullptr;
    QComboBox *YearList = nullptr;
    QToolButton *SeasonSpinUp = nullptr, *SeasonSpinDown = nullptr;
    QRadioButton *rbByPaddocks = nullptr, *rbByCrops = nullptr;
    QTreeWidget *Outline = nullptr;
    QWidget *pnlValues = nullptr;
    QLabel *pnlTitle = nullptr;
    // Value panels.
    QLabel *pnlSeed = nullptr, *pnlFert = nullptr, *pnlChem = nullptr, *pnlFuel = nullptr, *pnlContract = nullptr,
           *pnlMachinery = nullptr, *pnlLabour = nullptr, *pnlSundries = nullptr, *pnlIrrigation = nullptr,
           *pnlOtherCosts = nullptr, *pnlIns = nullptr, *pnlGeneralOverheads = nullptr, *Total = nullptr,
           *Carried = nullptr, *pnlHarvInc = nullptr, *pnlOtherInc = nullptr, *GrossInc = nullptr, *NetInc = nullptr,
           *pnlTotalArea = nullptr, *pnlArea = nullptr, *NetIncPerHa = nullptr, *TotExpHa = nullptr,
           *NetIncAArea = nullptr, *TotExpAHa = nullptr;
    // Captions that change with the view.
    QLabel *lblOtherCosts = nullptr, *lblOtherIncome = nullptr, *lblGeneralOverheads = nullptr,
           *lblOverheadsDetails = nullptr, *lblPriorCosts = nullptr, *lblTotalArea = nullptr, *lblArea = nullptr,
           *lblNetIncPerHa = nullptr, *lblTotExpHa = nullptr, *lblNetIncAArea = nullptr, *lblTotExpAHa = nullptr,
           *lblClass = nullptr, *lblInsuranceNote = nullptr;
    QLineEdit *Insurance = nullptr, *InsClass = nullptr;
    QTextEdit *PdkNotes = nullptr;
    QPushButton *BtnNotes = nullptr, *Tools = nullptr, *BtnClose = nullptr, *BtnHelp = nullptr;
    QMenu *mnuTools = nullptr;
    QAction *actBrowse = nullptr, *actPrint = nullptr, *actOtherCosts = nullptr, *actOverheads = nullptr;
    std::unique_ptr<TovQuery> CropStats, FPYStats, PaddockList;

    QString Season;
    bool Changed = false;

    // Steps 2 to 4 of the opening; false when there is no season to show.
    bool Init(int PdkID, int CropKey, const QString &Year);
    // Season list click; the spins step to the next listed season newer or older than the shown one.
    void SeasonChange();
    void SpinClick(bool Up);
    void ViewChange();
    bool ByCrops() const;
    // Selects the first tree item of the paddock (and crop code in the view by crops); the first item when absent.
    void SelectPdk(int PdkID, const QString &CropCode = QString());
    // The selected item's area record, or nullptr for none or a farm or crop heading.
    TAreaInfo *SelectedArea() const;
    void RefreshDisplay();
    // The general overheads of the shown paddock-year row (0 in the view by crops).
    double ShownGeneralOverheads();
    bool IsAGeneralOverheadArea(int PdkID);

    // Insurance of the shown crop (view by crops), posted and carried into the paddock-year.
    void PostInsurance(double Amount, const QString &Class);
    // Notes of the shown paddock-year; empty stores NULL.
    void PostNotes(const QString &Notes);
    void NotesClick();
    void BrowseClick();
    void PrintClick();
    void OtherCostsClick();
    void OverheadsClick();

protected:
    // Enter moves to the next control.
    void keyPressEvent(QKeyEvent *Event) override;

private:
    bool FUpdating = false;
    double FOverheadsTotal = 0, FTotalArea = 0;
    bool FBudget = false;

    TDataSet *Stats() const;
    void OpenStats();
    void FillTree();
    void FillCropTree();
    void FreeTree();
    void LocateRow();
    void ClearValues();
    void PaddockRowPosted(bool KeepChanged);
    void SetNegativeColour(QLabel *Label, double Value);
    void SetOverheadsControls();
    void PostPending();
};

namespace PdkYearCosts {

// Shows the screen for a season; PdkID -1 for none, a CropKey of 1 or more opens the view by crops. True when
// closed with Close, false without a season to show. Changed: summaries edited here or other costs changed.
bool ShowCostsAndIncome(int PdkID, int CropKey, const QString &Year, bool &Changed);

} // namespace PdkYearCosts
