#pragma once
// The animal selection page of the livestock wizard: for each mob and paddock row the page before staged, the
// identified animals taking part are moved from the left list to the right one; the row's unidentified head is
// its number less those. What the page shows and which work fields of the animals it sets is decided by the
// context's SelectAnimalMode, never by its page id. It writes nothing itself: the operation's save reads the
// animals' work fields.

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>

#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class TAnimalObj;
class TStringList;
class TovStringGrid;
class TovWizardPanel;
namespace LSAnimalContext {
struct TSalesDetailsObj;
}
struct TGridObj;

class TfmSelectAnimal : public QWidget {
    Q_OBJECT
public:
    explicit TfmSelectAnimal(QWidget *Parent = nullptr);
    ~TfmSelectAnimal() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *pnlTitle, *lblTop, *lblLeftList, *lblRightList, *lblFromPdkSelected, *lblNumFromPdk,
        *lblSelectedSelected, *lblNumSelected;
    TovStringGrid *grdMobMove, *grdAdjustment, *grdMatingsSelAni, *grdPregTests, *grdTreatments, *grdAssignID;
    // Mating pairs: the males with their females; the mating type of the current male.
    TovStringGrid *grdMatingsSelMate;
    QComboBox *cbxMatingType;
    // Sale classes and details, with a sale group column on a cattle station ("NCB" without it); the details of
    // the current line's animals and its selling method.
    TovStringGrid *grdSalesSelClass, *grdSalesSelClassNCB, *grdSalesIdvDetails, *grdSalesIdvDetailsNCB, *grdDetails;
    QWidget *paSalesDetails;
    QLabel *lblDetails;
    QGroupBox *rgpSellingMethod;
    QRadioButton *rbPriceKg, *rbPriceHead;
    QPushButton *btnImport, *btnWeightList;
    // The weight type the sale weights are recorded in, and its decimal places.
    QComboBox *cbxWeightType;
    int WeightDecimals = 1;
    void FillWeightTypes();
    void cbxWeightTypeChange();
    // Mating pairs: the unidentified females still to share, and the balancing row (the last).
    int UnidentifiedFemales = 0, BalanceRow = -1;
    // The dialog's buttons, shown only when the form runs as a dialog.
    QPushButton *btnOk, *btnCancel;
    // The form runs as the assign identities dialog.
    bool IdentityAssign = false;
    // The form runs as a dialog (identities, stock adjustments) rather than as a wizard page.
    bool AsDialog = false;
    QListWidget *lbxLeft, *lbxRight;
    QToolButton *btnInclude, *btnIncAll, *btnExclude, *btnExAll;
    QPushButton *btnToolsLeft, *btnToolsRight;
    QMenu *popmFromPdk, *popmDestPdk;
    // The left menu's "Add New Animals..." and its five display options (tags 1-5); both menus' tags from a file.
    QAction *mniAddNewAnimals, *mniFromCSVLeft, *mniFromCSVRight;
    // The tag file dialog: the tags read (Visual or electronic IDs with a weight and price each), KeyKind 0 visual,
    // 1 electronic, Extra bit 0 weights given, bit 1 prices; false on Cancel. Tests answer it through this hook.
    struct TTagEntry {
        QString VisualID, ElectronicID;
        double Weight = 0, Price = 0;
    };
    std::function<bool(QList<TTagEntry> &Tags, int Options, int &KeyKind, int &Extra)> ExecSelectTags;
    // The tags of a file chosen on the left and included; their weights and prices go to their animals.
    void SelectFromCSVClick();
    QAction *mniShow[5];

    // The grid of the mode; raises for a mode the page does not serve.
    TovStringGrid *GetGrid() const;
    // The row object of the grid's current row; null when the row has none.
    TGridObj *CurrentRow() const;
    void FillAnimalLists();
    void UpdateDetails();
    bool CanChangePage() const;
    bool CanFinishPage() const;
    void RefreshAllRows();
    void CountJobAnimals();
    // The AnimalID text of the animal whose Visual ID (the item text before its first comma) matches, ignoring
    // letter case, or whose electronic ID does with ByElectronicID; empty when none.
    QString FindAnimalKey(const QString &Text, bool ByElectronicID = false) const;

    void PanelEntry();
    void PanelActivate();
    void PanelExit();
    void btnIncludeClick();
    void btnIncAllClick();
    void btnExcludeClick();
    void btnExAllClick();
    // "Add New Animals...": the bulk add dialog in its wizard mode, then the animals on no mob added to the
    // candidates.
    void AddNewAnimalsClick();
    // Mating pairs: the male of the current row; the unidentified females typed on a row shared out.
    TAnimalObj *CurrentMale() const;
    void SpreadUnidentifiedFemales(int Row);
    // The switch from choosing rows to typing the unidentified females of the current one; false on the balancing
    // row or with none to share.
    bool StartTypingUnidentified();
    void cbxMatingTypeChange();
    // Sale classes and details: the line of the current row; the current line's animals shown with its method.
    LSAnimalContext::TSalesDetailsObj *CurrentSaleLine() const;
    void ShowSaleLine();
    void rgpSellingMethodClick(int Index);
    // A weight typed for an animal of the current line (price a kilogram): its price and the line's totals.
    void grdDetailsWeightChanged(int Row);
    // The assign dialog's check of the dates tags will be recorded from; false keeps the dialog open.
    bool ConfirmIdentityDates();
    // OK of the dialogs: the assign dialog first confirms the dates.
    void btnOkClick();
    // 0 select all, 1 none, 2 invert.
    static void SelectItems(QListWidget *List, int How);
    // Every grid's columns share its width.
    void FitGridsToPanel();

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QList<TovStringGrid *> Grids() const;
    // The page's own unidentified male of the mating pairs.
    std::unique_ptr<TAnimalObj> FUnidentifiedMale;
    void FillPairsGrid();
    void FillSaleGrid();
    // While the rows are visited on entry: the right list's count of the row, counted without filling the lists.
    int FRowCount = -1;
    int CountRightList(TGridObj &Row) const;
    bool InMode() const;
    int Mode() const;
    TStringList &AnimalList() const;
    TAnimalObj *AnimalOf(const QString &ItemText) const;
    void ShowCounts();
    void MoveItems(bool Include, bool All);
    void ApplySetter(TAnimalObj &Animal, TGridObj &Row, bool Include);
    void FillGrid();
    void UpdateButtons();
    void DisplayOptionToggled(int Option, bool Checked);
};

namespace SelectAnimalPage {
// The wizard's page factory for the animal selection page ids; the screens "ShowAssignIdentities" and
// "ShowStockAdjustmentAnimals".
void Register();
// The identity dialog over the context's MobPdkList rows (the caller's: one TGridObj per current mob and paddock
// with MobCode, MobID, Pdk, PdkID, Group, Tally = the mob's head, IdentifiedCount, UnidentifiedCount = the head not
// identified, RowState 1 when ticked). Assign: tags on no mob are given to the ticked rows; otherwise the ticked
// rows' identified animals may be taken off. On OK the database is written in one transaction and the rows' counts
// follow; true then. An error is reported, rolls everything back and keeps the dialog open.
bool ShowAssignIdentities(bool Assign);
// The stock adjustment rows of MobPdkList (mode 1) with their animals in WizardAnimals; true on OK, the choices
// left in the animals' work fields.
bool ShowStockAdjustmentAnimals();
} // namespace SelectAnimalPage
