/*
 * Keeps the list of diary views and docks one panel at a time in the main window, remembering the
 * parent it came from so that it can go back. SetMainPanel moves the panels, and
 * RefreshMainPanelView later finds the registered view whose panel is docked and calls its
 * refresh. CloseDiaryDatasets closes datasets partly through hooks filled in elsewhere and partly
 * by walking those of registered forms. While data changes are held, nothing is refreshed or
 * closed.
 */
#include "vek/db/widgets/DiaryViews.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/DataChanges.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"

#include <QLayout>
#include <QMainWindow>
#include <QVBoxLayout>

#include <vector>

namespace Global {

namespace {

// Holds at most one entry per form, and one per kind except dvOther. Entries whose Form is null
// are passed over by the lookups and dropped at the next registration or unregistration.
std::vector<TDiaryView> g_views;
QPointer<QWidget> g_mainPanel;
// The parent the docked panel had before docking; as a QPointer it turns null when that widget is
// destroyed.
QPointer<QWidget> g_mainPanelHome;

const TDiaryView *FindViewOfForm(const QWidget *Form)
{
    for (const TDiaryView &View : g_views)
        if (View.Form && View.Form == Form)
            return &View;
    return nullptr;
}

// Schedules a repaint of the panel's controls; string grids and outlines repaint themselves when shown.
void InvalidateChildren(QWidget *Panel)
{
    for (QWidget *Child : Panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<TStringGrid *>(Child) && !qobject_cast<TMultiOutline *>(Child))
            Child->update();
}

// The widget whose layout holds a docked panel: the main window's central widget, or the main window itself.
QWidget *DockSite(QWidget *Main)
{
    if (auto *Window = qobject_cast<QMainWindow *>(Main)) {
        if (!Window->centralWidget())
            Window->setCentralWidget(new QWidget(Window));
        return Window->centralWidget();
    }
    return Main;
}

// Gives the panel a new parent and lets it fill that parent's layout.
void Reparent(QWidget *Panel, QWidget *NewParent)
{
    if (QWidget *Old = Panel->parentWidget(); Old && Old->layout())
        Old->layout()->removeWidget(Panel);
    Panel->setParent(NewParent);
    if (!NewParent->layout()) {
        auto *Layout = new QVBoxLayout(NewParent);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->setSpacing(0);
    }
    NewParent->layout()->addWidget(Panel);
    // Setting a new parent hides a widget in Qt, so it has to be shown again; under a hidden form
    // it appears only once that form does.
    Panel->show();
}

void Trace(const QString &Line)
{
    dbUtil::DebugLogLine(Line);
}

} // namespace

// A new entry replaces any entry of the same form and, unless the kind is dvOther, the one of its
// kind: registering dvLSDiary for a second form drops the first form's entry. View must not refer
// to an element of the list, because the erasing comes before the copy.
void RegisterDiaryView(const TDiaryView &View)
{
    if (View.Kind != dvOther)
        std::erase_if(g_views, [&](const TDiaryView &Old) { return Old.Kind == View.Kind; });
    std::erase_if(g_views, [&](const TDiaryView &Old) { return !Old.Form || Old.Form == View.Form; });
    g_views.push_back(View);
}

void UnregisterDiaryView(QWidget *Form)
{
    std::erase_if(g_views, [&](const TDiaryView &Old) { return !Old.Form || Old.Form == Form; });
}

// The pointer leads into the list's own storage, so it must not be kept across a registration or
// unregistration.
const TDiaryView *FindDiaryView(TDiaryViewKind Kind)
{
    for (const TDiaryView &View : g_views)
        if (View.Kind == Kind && View.Form)
            return &View;
    return nullptr;
}

QWidget *MainPanel()
{
    return g_mainPanel;
}

QWidget *MainPanelHome()
{
    return g_mainPanelHome;
}

// Sends the docked panel back to its home, then docks the new one; a null Panel stops after the
// first half and clears both pointers. Without a main form it throws before the busy cursor
// begins, so nothing has to be undone.
void SetMainPanel(QWidget *Panel)
{
    QWidget *Main = MainForm();
    if (!Main)
        throw Exception(QStringLiteral("Global.SetMainPanel() - called without a main form!?"));
    BeginBusyCursor();
    // Runs on each way out after this point, exceptions included, to balance BeginBusyCursor and
    // free the control data list.
    auto Finally = [] {
        EndBusyCursor();
        ovWizard::FreeControlDataList();
        RefreshActiveForm(false);
    };
    try {
        if (Panel)
            InvalidateChildren(Panel);
        Main->update();
        Main->setProperty("HelpContext", 10);
        if (Panel && Panel == g_mainPanel) {
            Finally();
            return;
        }
        if (QWidget *Docked = g_mainPanel) {
            QWidget *Home = g_mainPanelHome;
            // Control states are taken before the panel changes parent and set again afterwards,
            // here and when docking below.
            ovWizard::GetControlStates(Docked);
            if (Home == Main) {
                // A screen made on the main window itself (the staff hours) has no form to go back to: it is put
                // away hidden, not laid over the view docked next.
                if (QWidget *Site = Docked->parentWidget(); Site && Site->layout())
                    Site->layout()->removeWidget(Docked);
                Docked->setParent(Main);
                Docked->hide();
            } else if (Home) {
                Reparent(Docked, Home);
            }
            ovWizard::SetControlStates();
            // OnHide comes only after the panel has left the dock, and only if the home is itself
            // a window registered as a view.
            if (Home && Home->isWindow())
                if (const TDiaryView *View = FindViewOfForm(Home); View && View->OnHide)
                    View->OnHide(Home);
        }
        if (!Panel) {
            g_mainPanel = nullptr;
            g_mainPanelHome = nullptr;
            Finally();
            return;
        }
        // Has to be read before Reparent, which makes the dock site the parent.
        g_mainPanelHome = Panel->parentWidget();
        if (auto *Styled = qobject_cast<TovCustomPanel *>(Panel)) {
            Styled->SetBevelInner(bvNone);
            Styled->SetBevelOuter(bvNone);
            Styled->SetBorderWidth(0);
        }
        ovWizard::GetControlStates(Panel);
        Reparent(Panel, DockSite(Main));
        ovWizard::SetControlStates();
        g_mainPanel = Panel;
        if (QWidget *Home = g_mainPanelHome) {
            QWidget *Owner = Home->window();
            if (Owner && Owner != Main)
                Main->setProperty("HelpContext", Owner->property("HelpContext"));
            if (auto *Styler = Home->findChild<TovGlobalForm *>(QStringLiteral("ovGlobalForm1")))
                Styler->UpdateViaControl(Panel);
        }
        InvalidateChildren(Panel);
        Main->update();
    } catch (...) {
        Finally();
        throw;
    }
    Finally();
}

// Looks up each listed kind and refreshes it only if its ParentPanel is the docked panel. Views
// registered as dvOther are not in the list and get no refresh from here.
void RefreshMainPanelView(quint8 Flags)
{
    if (DataChanges::Held() || !g_mainPanel)
        return;
    for (TDiaryViewKind Kind : {dvPdkYear, dvPadDiary, dvGPDiary, dvLSDiary, dvWoolView}) {
        const TDiaryView *View = FindDiaryView(Kind);
        if (View && View->ParentPanel && View->ParentPanel == g_mainPanel && View->Refresh)
            View->Refresh(Flags);
    }
}

QString DiaryDatasetOptionsToText(TCloseDiaryDatasetsOptions Options)
{
    // Indexed by option value, so the names must stay in the enum's order. A set of cddo_PADDiary
    // and cddo_LSDiary becomes "cddo_PADDiary, cddo_LSDiary".
    static const char *const Names[] = {"cddo_PADDiary",  "cddo_PdkYear",  "cddo_gpDiary", "cddo_LSDiary",
                                        "cddo_LSWoolDiary", "cddo_PADWizard", "cddo_LSWizard", "cddo_TSWizard",
                                        "cddo_PADEdit",   "cddo_IgnorePADDatasets"};
    QStringList Set;
    for (int I = 0; I <= cddo_IgnorePADDatasets; ++I)
        if (Options.Contains(TCloseDiaryDatasetsOption(I)))
            Set << QString::fromLatin1(Names[I]);
    return Set.isEmpty() ? QStringLiteral("None") : Set.join(QStringLiteral(", "));
}

void SetFormDatasetsActiveState(QObject *Form, bool Active)
{
    for (TDataSet *DataSet : OwnedDataSets(Form)) {
        if (Active)
            dbUtil::SafeOpenDataset(DataSet);
        else
            dbUtil::SafeCloseDataset(DataSet);
    }
}

// Of the options only cddo_IgnorePADDatasets changes what is closed; the others just show in the
// log.
void CloseDiaryDatasets(TCloseDiaryDatasetsOptions Options)
{
    const QString Routine = QStringLiteral("Global.CloseDiaryDatasets()");
    dbUtil::DebugLog(Routine, QStringLiteral("Start"));
    try {
        Trace(QStringLiteral("Close Diary Datasets Options : ") + DiaryDatasetOptionsToText(Options));
        if (DataChanges::Held()) {
            Trace(QStringLiteral("RefreshMainPanel option is FALSE ... exiting"));
            dbUtil::DebugLog(Routine, QStringLiteral("End"));
            return;
        }
        const TDiaryDatasetHooks &Hooks = Registry::Entry<Global::TDiaryDatasetHooks>();
        Trace(QStringLiteral("dbLists.CloseAllListTables()"));
        // A hook that is not set is skipped; DbWidgets::Register fills this one and
        // CloseAllMapRepTables.
        if (Hooks.CloseAllListTables)
            Hooks.CloseAllListTables();
        if (Options.Contains(cddo_IgnorePADDatasets)) {
            Trace(QStringLiteral("dbRecs.CloseAllRecsTables(OnlyStatsTables = True)"));
            if (Hooks.CloseRecsDatasets)
                Hooks.CloseRecsDatasets(true);
        } else {
            // Reached only without cddo_IgnorePADDatasets: the form's own datasets close before
            // the records' hook runs. With that option they stay as they are and the hook gets
            // true.
            if (const TDiaryView *PdkYear = FindDiaryView(dvPdkYear)) {
                Trace(QStringLiteral("Global.SetFormDatasetsActiveState(PdkYearForm, ActiveState = False)"));
                SetFormDatasetsActiveState(PdkYear->Form, false);
            }
            Trace(QStringLiteral("dbRecs.CloseAllRecsTables(OnlyStatsTables = False)"));
            if (Hooks.CloseRecsDatasets)
                Hooks.CloseRecsDatasets(false);
        }
        Trace(QStringLiteral("dbLSData.CloseAllLSDataTables()"));
        if (Hooks.CloseLSDataSets)
            Hooks.CloseLSDataSets();
        Trace(QStringLiteral("dbDirect.CloseAllDirectTables()"));
        if (Hooks.CloseDirectDatasets)
            Hooks.CloseDirectDatasets();
        if (const TDiaryView *Wool = FindDiaryView(dvWoolView)) {
            Trace(QStringLiteral("Global.SetFormDatasetsActiveState(ls_WoolView, ActiveState = False)"));
            SetFormDatasetsActiveState(Wool->Form, false);
        }
        // The map data module is never created by the program, so there is nothing to close.
        Trace(QStringLiteral("dbMaps.CloseAllMapTables()"));
        Trace(QStringLiteral("dbMapReps.CloseAllMapRepTables()"));
        if (Hooks.CloseAllMapRepTables)
            Hooks.CloseAllMapRepTables();
        dbUtil::ShowTableCount();
    } catch (...) {
        // The log gets its End line on failure too, so Start and End stay paired.
        dbUtil::DebugLog(Routine, QStringLiteral("End"));
        throw;
    }
    dbUtil::DebugLog(Routine, QStringLiteral("End"));
}

} // namespace Global
