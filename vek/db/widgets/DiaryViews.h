#pragma once
// The global helper module, continued: the diary views shown one at a time in the main window. A view is a form of
// its own whose content sits on one panel; SetMainPanel docks that panel into the main window and returns the
// previous one to its form, RefreshMainPanelView refreshes whichever view is docked, and CloseDiaryDatasets
// closes the datasets behind the views before bulk work so that they reopen with fresh data.
//
// The views and the data modules behind them belong to other parts of the program and may not exist in a given
// edition or test, so they reach this module through a registry of hooks, each of which may be empty.

#include "platform/db/DB.h"
#include "vek/base/Registry.h"
#include "vek/db/DiaryDatasetHooks.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace Global {

// ---- The views
enum TDiaryViewKind { dvPdkYear, dvPadDiary, dvGPDiary, dvLSDiary, dvWoolView, dvOther };

struct TDiaryView {
    TDiaryViewKind Kind = dvOther;
    // The view's form and the panel it publishes as ParentPanel.
    QPointer<QWidget> Form;
    QPointer<QWidget> ParentPanel;
    // The view's refresh (Flags bit 0: reload the season list first, keeping the selected season).
    std::function<void(quint8 Flags)> Refresh;
    // The form's OnHide handler, called with the form when its panel goes back to it.
    std::function<void(QWidget *Sender)> OnHide;
};

// A view registers when its form is created and unregisters when it is freed (undocking it first). One view per
// kind but dvOther, of which there may be several.
void RegisterDiaryView(const TDiaryView &View);
void UnregisterDiaryView(QWidget *Form);
// The registered view of a kind whose form still exists, or nullptr.
const TDiaryView *FindDiaryView(TDiaryViewKind Kind);

// ---- The data modules behind the views: Registry::Entry<TDiaryDatasetHooks>() (vek/db/DiaryDatasetHooks.h).

// ---- Module state
// Refreshing and closing wait while a screen holds the data's changes (DataChanges::THold).
// The panel docked in the main window, and the control it came from; nullptr when nothing is docked.
QWidget *MainPanel();
QWidget *MainPanelHome();

// ---- Routines
// Docks Panel into the main window, returning the docked panel to its form first; nullptr only undocks.
void SetMainPanel(QWidget *Panel);
void RefreshMainPanelView(quint8 Flags);

enum TCloseDiaryDatasetsOption {
    cddo_PADDiary,
    cddo_PdkYear,
    cddo_gpDiary,
    cddo_LSDiary,
    cddo_LSWoolDiary,
    cddo_PADWizard,
    cddo_LSWizard,
    cddo_TSWizard,
    cddo_PADEdit,
    cddo_IgnorePADDatasets
};
using TCloseDiaryDatasetsOptions = TSet<TCloseDiaryDatasetsOption>;

// ---- The pasture planner, docked like a view (its form's object name is "fmPastureBudgetView")
// The main window's status-bar panels after the first two, set by a docked view: panel 1 takes Panel1Width and
// the given panels follow it (an empty list removes them). Filled by the shell's wiring.
struct TViewStatusPanel {
    QString Text;
    int Width = 20;
    bool Lowered = false;
    bool Raised = true;
};
struct TViewStatusBar {
    std::function<void(int Panel1Width, const QList<TViewStatusPanel> &Panels)> SetPanels;
    // The bar's client width and panel 0's width; 0 while there is no bar.
    std::function<int()> ClientWidth;
    std::function<int()> FirstPanelWidth;
};
// What the main window asks of the planner; filled by the planner's library, empty without it.
struct TPastureBudgetViewHooks {
    // True while the planner exists and is docked.
    std::function<bool()> Docked;
    std::function<bool(bool ForgetAfter)> CheckUnsavedPlans;
    std::function<void(int Panel)> SelectPageFromStatusPanel;
};

void CloseDiaryDatasets(TCloseDiaryDatasetsOptions Options);
// "None", or the names of the flags set, in number order, joined by ", ".
QString DiaryDatasetOptionsToText(TCloseDiaryDatasetsOptions Options);
// Opens (SafeOpenDataset) or closes (SafeCloseDataset) every dataset placed on the form.
void SetFormDatasetsActiveState(QObject *Form, bool Active);

} // namespace Global
