#pragma once
// "Pasture Budget": the planner window, docked in the main window. It shows one plan at a time on three pages
// (Main: the budget grid over the paddock grid and its footer; Paddock PGR; Supplements), chosen through the
// main window's status-bar panels. Edits go to a working copy of the plan; the window keeps a stored copy of every
// plan opened since its plan list was filled, so that unsaved edits survive switching plans, and the main window
// asks it before closing or switching datasets whether those edits may go.
//
// The grids only show what the grid model (vek/pasture/PBGridModel.h) builds and hand it the user's typing, drags
// and fill commands.

#include "lib/ovcont/ovStringGrid.h"
#include "vek/pasture/PBClasses.h"
#include "vek/pasture/PBGridModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TfmPastureBudgetView;
class TovGlobalForm;

// One of the planner's grids: draws the model's cells (joined cells, colours, bold text), shows their hints,
// hands typed entries on, and starts and ends drags across the planner's grids.
class TPBGridView : public TovStringGrid {
    Q_OBJECT
public:
    TPBGridView(TfmPastureBudgetView *Owner, PB_Grids::TGridKind Kind, const QString &Name);

    PB_Grids::TGridKind Kind;
    PB_Grids::TPBGrid Data;
    // Shows the cells, keeping the current cell and the first visible column where they still exist.
    void ShowData(const PB_Grids::TPBGrid &Grid);
    // The hint at a cell as rich text ("\r\n" as line breaks, "<B>" kept).
    QString RichHint(int Col, int Row) const;
    // The first cell of the join holding a cell (the cell itself when it stands alone).
    QPoint Origin(int Col, int Row) const;
    // The supplements grid's button in its current data cell (hidden elsewhere).
    QToolButton *btnCell = nullptr;
    void PlaceCellButton();

protected:
    bool SelectCell(int col, int row) override;
    void GridMouseDown(QMouseEvent *e) override;
    void GridMouseUp(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void DrawModelCell(int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State);
    TfmPastureBudgetView *FOwner;
    QPoint FPressCell{-1, -1};
};

class TfmPastureBudgetView : public QWidget {
    Q_OBJECT
public:
    explicit TfmPastureBudgetView(QWidget *Parent = nullptr);
    ~TfmPastureBudgetView() override;

    // ---- Controls
    QWidget *ParentPanel;
    QComboBox *cbxBudget;
    QLabel *pnlFarm;
    QPushButton *btnAdd, *btnSave, *btnUndo, *btnView, *btnTools, *btnReports, *btnClose;
    QStackedWidget *Notebook1;
    QSplitter *Splitter1;
    QWidget *pnlPaddock;
    TPBGridView *grdBudget, *grdPaddock, *grdPdkFooter, *grdPaddockPGR, *grdSupplements;
    TovGlobalForm *ovGlobalForm1;
    QMenu *pmView, *pmTools, *pmReports, *pmBudget, *pmPaddock;
    QAction *actSave, *actUndo, *actViewIntake, *actViewCC, *actViewDSETotals, *actConfigSC, *actConList,
        *actDQSettings, *actPGRActuals, *actPGRDefault, *actPGRDefaultPdk, *actPGRAverage, *actPGRCopyFirst,
        *actRetrieveTallies, *actEdit, *actDelete, *actSaveAs, *actFillBudgetRight, *actFillPaddockRight,
        *actSupplyDemand, *actPastureCover, *actPBReports;
    QAction *mnuPage[3];

    // ---- State
    bool Docked = false;
    bool Modified = false;
    bool ReadOnly = false;
    bool BatchUpdate = false;
    int CurrentPlanID = -1;
    int CurrentPage = 0;
    std::unique_ptr<PB_Classes::TMasterObj> CurrentPlan;
    std::unique_ptr<PB_Classes::TMasterListObj> PlanCache;
    std::unique_ptr<PB_Grids::TPBGridModel> Model;

    // ---- The window's routines
    void FillPlanList(int SelectID, bool AfterAdd);
    void PlanChanged();
    // Stores the current plan's copy, asks about every modified plan and saves the ticked ones; true when the
    // close or switch may go on. ForgetAfter empties the plan list and the cache after a true answer.
    bool CheckUnsavedPlans(bool ForgetAfter);
    void ShowPageTabs(bool Visible, bool MarkCurrent, int Page);
    void SelectPageFromStatusPanel(int Panel);
    void RelayoutStatusPanels();
    // The splitter's limits: the paddock panel held between 30 % and 80 % of the page's height.
    void ParentPanelResize();
    void RebuildPage();
    void RebuildMain();
    void UpdateActions();
    // Showing docked: the panel docked, the page panels shown, the view settings applied.
    void ShowDocked();
    // Shown again: the defaults and the words and units of the settings read afresh for the plan shown.
    void RefreshShownPlan();
    // Hiding: the view settings written, the page panels removed.
    void FormHide();

    // ---- Commands
    void DoAdd();
    void DoSave();
    void DoUndo();
    void DoClose();
    void DoDelete();
    void DoSaveAs();
    void DoPGRTool(int Tag);
    void DoRetrieveTallies();
    void DoEdit();
    void DoConfigSC();
    void DoConList();
    void DoDQSettings();
    // After the stock-class editor and the plan's set-up: classes and paddocks read again, the page rebuilt.
    void RefreshStockClassesAndPaddocks();
    void AfterSettingsScreen(const QVariant &Answer);
    // Save As after the name was chosen; false (with "Could not finish saving this Plan") when nothing was written.
    bool SaveAsName(const QString &Name);

    // ---- From the grids
    // A cell left with what was typed into it: false (with the note) when the value is refused, the cell kept.
    bool CellEntered(TPBGridView *Grid, int Col, int Row);
    void DragStarted(TPBGridView *Grid, int Col, int Row);
    // Target nullptr: the mouse was released outside every planner grid.
    void DragEnded(TPBGridView *Target, int Col, int Row);
    void GridFocus(bool In);
    // The budget grid's current column and the paddock grid's follow each other by period.
    void CurrentColumnMoved(TPBGridView *Grid, int OldCol, int NewCol);
    void PopupAt(TPBGridView *Grid, int Col, int Row, const QPoint &Global);
    // The feeding dialog of the supplements grid's cell; the page rebuilt after OK.
    void OpenApplyFeeds(int Col, int Row);
    PB_Grids::TPBScheme Scheme() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ResetGridsLayout();
    void LoadViewSettings();
    void SaveViewSettings();
    void SetModelFlags();
    int FPopupCol = -1, FPopupRow = -1;
    TPBGridView *FDragSource = nullptr;
    bool FFollowing = false;
};

namespace PastureBudgetView {

// The window, made on first use; nullptr before.
TfmPastureBudgetView *Instance();
// Creates the window on first use, fills or refreshes it and shows it (docked when Docked).
void ShowPastureBudgetView(bool Docked);
// The main window's check: true while the window does not exist or is not docked.
bool CheckUnsavedPlans(bool ForgetAfter);
void SelectPageFromStatusPanel(int Panel);
// Frees the window (tests).
void FreeView();

} // namespace PastureBudgetView
