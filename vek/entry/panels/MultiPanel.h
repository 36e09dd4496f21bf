#pragma once
// The base of the activity wizard's entry pages: a page panel with the title labels, the entry rows of the page
// in a work table ("NewRecs", shown in the grid Selections) whose new, deleted and cancelled rows move the job's
// entry row count and with it the Finish button, value rules that colour a column's failing cells, the leaving
// rule for a half-typed row, and the cost allocation to later seasons. Each page copies its rows into the record
// tables in its post step.

#include "vek/records/PadWizGlobals.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class TDataSource;
class TDBGrid;
class TField;
class TovQuery;
class TovWizardPanel;
class TPickNavigator;

// A value rule of an entry column; Flags is a set of TColumnRuleFlag.
enum TColumnRuleFlag : int { crZeroOrAbove = 1, crNonZero = 2, crAboveZero = 4 };
struct TColumnRule {
    TField *Field = nullptr;
    int Flags = 0;
};

class TMultiPanelForm : public QWidget, public PadWizGlobals::TEntryDatasetSource {
    Q_OBJECT
public:
    // WorkTable: the work table of the page's entry rows, emptied when the page is made and when it is dropped;
    // with KeepRows (a page showing rows an earlier page wrote there) left as that page wrote it.
    TMultiPanelForm(int ActivityID, const QString &WorkTable, QWidget *Parent = nullptr, bool KeepRows = false);
    ~TMultiPanelForm() override;

    const int ActivityID;
    TovWizardPanel *ovWizardPanel1;
    QLabel *DialogTitle, *ChemSprayTitle, *SeedDetailsTitle;
    QToolButton *Tools;
    // Insert, Delete, Post and Cancel on the entry rows, left of the Tools button.
    TPickNavigator *DBNavigator1;
    QMenu *ToolsMenu;
    // "Pre-saved Mixes": one item per saved mix of the page's activity, filled as the Tools menu opens.
    QMenu *ChooseMix;
    QAction *SaveAsMix1, *BrowseRenameDeleteMixes1, *AllocateCosts1, *ClearAll;
    // Checked while the pages show their tips (a setting shared by every page); hidden on pages without tips.
    QAction *ShowTips;
    // The bottom row: the Tools button at the left, the total cost per area at the right.
    QWidget *Panel4;
    QLabel *TotCostHa;
    // The total last shown in TotCostHa.
    double TotalCostHa = 0;
    // Each stored row's cost per area unit, in row order, as the total last added them up: while a row is typed
    // the total is the others' and the typed row's own.
    QList<double> RowCostsHa;
    // The user chose to go on without a batch number or location for these rows: a second leaving check of the
    // same rows (the job editor's save leaves every page twice) does not ask again. Any change of the rows clears it.
    bool BatchRulesAccepted = false;
    std::unique_ptr<TovQuery> NewRecs;
    std::unique_ptr<TDataSource> NewRecsDataSouce;
    // The entry rows; hidden until a page shows its rows in it.
    TDBGrid *Selections;
    // Where a page puts its own controls.
    QVBoxLayout *Body;

    // The job's cost of the page by season: the entry season and the four after it, in percent.
    PadWizGlobals::TYearPercents CostAllocation{100, 0, 0, 0, 0};
    bool JobHasMachinery = false, JobHasManual = false, JobHasChemical = false;
    // The last key in the grid went backwards (Shift+Tab or Left): a read-only column is skipped to the left.
    bool BackwardNav = false;

    TDataSet *FindEntryDataset(const QString &Name) const override;

    // Costs are hidden on a recommendation unless the setting shows them there; never while a recommendation or
    // plan is converted.
    static bool CostsVisible();
    // The help context of the page of an activity, shown in the wizard and the job editor while the page is; 0 for
    // activities whose page has none (the window's own stays).
    static int PageHelpContext(int ActivityID);
    void SetTotalCostHa(double Value);
    // The total of the rows' CostHa; the label is hidden on pages without that field.
    void UpdateTotalCost();
    // Shows or hides the cost columns as CostsVisible says, except those a page keeps as its own.
    void SetCostFieldsVisible();

    void AddColumnRule(TField *Field, int Flags);
    // False when the field's value breaks a bit of the rule (a null reads as 0); Message is the text of the last
    // failed check, its "%s" left in.
    static bool CheckColumnRule(const TColumnRule &Rule, QString &Message);
    // Whether any rule of the field fails for the current row.
    bool CellFailsRules(const TField *Field) const;
    // The Finish button: on a paddock record page enabled exactly while the job has entry rows; elsewhere as the
    // wizard set it. True without a wizard window.
    bool UpdateFinishState();
    // Calls Handler on every entry row in edit and posts it; a failure cancels the row and is raised.
    void ApplyToAllRows(const std::function<void()> &Handler);
    // Empties the entry rows, lowering the job's count by as many.
    void ClearAllRows();
    // Ctrl+Enter: posts the row being typed and starts a new one at the end; nothing when the post fails.
    void AddRowAfterPost();
    // Applies the mix of a "Pre-saved Mixes" item: each of its items updates the row of that item or gets a new
    // one; with rows entered the user chooses to add to them or replace them.
    virtual void MixesSubMenuClick(QAction *Item);
    // The entry rows saved as a new mix of the page's activity.
    virtual void SaveAsMix1Click();
    void BrowseRenameDeleteMixes1Click();
    // The mix name of a menu caption: a doubled "&" is one, a single "&" is an accelerator mark.
    static QString MixNameOfCaption(const QString &Caption);
    // The tips of a page with a TipPanel (with TipText and paSpacer when it has them): shown as the setting says,
    // the text the activity's own or the general one.
    void UpdateTips();
    void ShowTipsClick();
    // Before a navigator button (TPickNavigator::TNavigateBtn) on DataSet: Insert appends at the end, Delete on no
    // rows only refreshes; both in place of the navigator's own action (raises EAbort).
    void DBNavigator1BeforeAction(TDataSet *DataSet, int Button);
    // A list item just made (NewID in the IDField of Items) entered as a new row: the grid's choices of EntryField
    // are read again from Items (DisplayField shown) and the new row gets the item.
    void AddNewItemRow(TDataSet *Items, int NewID, const QString &IDField, const QString &DisplayField,
                       const QString &EntryField);
    // The cost allocation dialog for the job's season.
    void AllocateCostsClick();
    // The job editor's load entry: appends one entry row per row of Records, with the fields of the same names.
    virtual void LoadRows(TDataSet *Records);

protected:
    // Copies the entry rows into the record tables; runs inside the wizard's transaction.
    virtual void SaveRecords() = 0;
    // Called after rows changed, to redraw what shows them.
    virtual void RowsChanged() {}
    // The page events: each page runs the base's first, then its own.
    virtual void PanelNew();
    virtual void PanelEntry();
    virtual void PanelExit();
    // The leaving rule: a row being typed whose first column holds text is posted, an empty one is dropped.
    void SettlePendingRow();
    // Whether the job includes machinery, manual work and a spray, with their modules on.
    void UpdateJobFlags();
    // Runs Step while Recalculating is clear and the row is being edited, with the flag set meanwhile; a failed
    // computation leaves the field Result at 0, without a word.
    void Recalc(const char *Result, const std::function<void()> &Step);
    bool Recalculating = false;
    // Runs Step while Flag is clear and the row is being edited, with Flag set meanwhile; a failure clears it again
    // and is raised.
    void RunGuarded(bool &Flag, const std::function<void()> &Step);
    // The batch rules of the inventory kind, checked row by row when moving on with the batch column shown; raises
    // EAbort when a row fails and the user does not choose to go on. With TypeField, a batch number is required
    // where tracking is mandatory for the row's type (chemicals by their type letter).
    void CheckBatchRulesOnExit(int InvKind, const QString &TypeField = QString());
    // The batch column shown as batch numbers and locations are tracked.
    void SetupBatchColumn();
    // Where batches or locations are tracked, the BatchNo cell is the batch picker's: its button, a double click,
    // F2, Space or Alt+Down open the row's picker, and the cell takes no typing.
    void OfferBatchPicker(bool Tracked);
    // Shows the entry grid, then Below (when given) and the Tools button under it; a double click on a BatchNo
    // cell opens the row's batch picker.
    void PlaceEntryGrid(QWidget *Below = nullptr);
    virtual void BatchDlgCustomDlg() {}
    // Before a row's batch picker: without an item (ItemID not above 0) the note naming ItemWord and false; else the
    // row in edit with a batch key of its own.
    bool PrepareBatchRow(int ItemID, const QString &ItemWord);
    // Only these entry fields shown, in the grid under these titles ("~" breaks a title).
    void ShowEntryFields(const QList<QPair<const char *, QString>> &Fields);
    // The job editor is loading a job into its pages: handlers leave the loaded values alone.
    static bool EditorLoading();
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Rows of the page outside the entry rows (a page's own record) counted for the job and the Finish button.
    void AddEntryRowCount(int Count);
    // Frees the page's controls while the data sources they show still exist; each page's destructor calls it
    // before its own sources go.
    void FreeControls();

    const QString m_WorkTable;
    const bool m_KeepRows;
    std::vector<TColumnRule> ColumnRules;

protected:
    // The saved mixes of the page's activity as the lists module reads them; null for activities without mixes.
    virtual std::unique_ptr<TovQuery> CreateMixQuery() const;

private:
    void FillMixMenu();

    QPointer<TovWizardPanel> m_Panel;
    QSet<QString> m_CostHidden;
};
