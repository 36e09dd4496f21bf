/*
 * Carries out the maintenance commands of the main menu, which RegisterDatabaseMaintenanceCommands
 * binds to menu item names at the end. Compacting and repairing share one shape: confirm, show the
 * busy cursor, open a TLongCommand bracket, undock, work through the files, then report and reopen
 * the databases and mark the cached lists as changed. Scope guards and the caption keeper put the
 * cursor, progress bar and caption back when an exception leaves a command; several commands also
 * do this by hand before their closing box. The two toggle commands keep no flag of their own:
 * they read the present state from the visibility of menu items.
 */
#include "vek/shell/DatabaseMaintenance.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovdata/unMDBUtil.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/Validation.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>

namespace DatabaseMaintenance {

using namespace ScafoldCommands;

namespace {


// A compactor entered in the registry replaces dbUtil::CompactDB for both CompactOne and
// CompactAll, because both reach the files through this function. The entry is looked up at each
// call, so setting or emptying it takes effect from the next file on.
bool Compact(const QString &FileName, bool AlsoWork)
{
    return Registry::Entry<TCompactor>() ? Registry::Entry<TCompactor>()(FileName, AlsoWork) : dbUtil::CompactDB(FileName, AlsoWork);
}

// Closing question appended to a confirmation text. Confirm adds it itself, so texts passed there
// must not end with it; RebuildFinancials builds its own box and adds it by hand.
const QString kProceed = QStringLiteral("\n\nDo you wish to proceed?");

// True for Yes alone: No and Cancel both come back as false, so callers have one test for going
// ahead.
bool Confirm(const QString &Caption, const QString &Text)
{
    return VekMessage::AskYesNoCancel(Caption, QStringLiteral("Confirmation"), Text + kProceed, VekMessage::mkQuestion,
                                      VekMessage::taCenter) == VekMessage::mrYes;
}

// A maintenance command that ran to its end says so, as every one of them does.
void ProcessComplete(const QString &Caption)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// One wording for CompactOne and CompactAll, so the question does not say whether one file or the
// whole list is about to be compacted.
bool ConfirmCompact()
{
    return Confirm(QStringLiteral("Compact Data"),
                   QStringLiteral("This facility will reduce the size of your database by eliminating the space "
                                  "occupied by deleted data. This may improve the performance."));
}

// Waits for the user, so commands that still show the busy cursor reset it before calling this.
// Their scope guard would do it too late, since it runs when the function returns, after the box
// has been closed.
void Done(const QString &Caption)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// With a path, "Repair Database" and "D:\a.mdb" give "Repair Database - D:\a.mdb ... Please wait".
// With an empty path the dash goes too: "Validate data ... Please wait".
QString PleaseWait(const QString &What, const QString &Path)
{
    return What + (Path.isEmpty() ? QString() : QStringLiteral(" - ") + Path) + QStringLiteral(" ... Please wait");
}

// Null while there is no main window; the small helpers below test for that, so the commands can
// also run without one.
TMainWindowHooks *Window()
{
    return Scafold::ScafoldForm();
}

// The main window's caption, put back however the command ends.
class TCaptionKeeper {
public:
    // Reads the caption at construction, so the keeper must exist before the first Set; built
    // later, it would save a progress text as the caption to put back.
    TCaptionKeeper()
        : FCaption(Window() ? Window()->Caption() : QString())
    {
    }
    // Runs on an exception or early exit as well. After an explicit Restore it writes the same
    // saved text once more, which changes nothing, as FCaption is not altered after construction.
    ~TCaptionKeeper() { Restore(); }
    void Set(const QString &Caption)
    {
        if (Window())
            Window()->SetCaption(Caption);
    }
    // Called by hand where a closing box follows, so that the window behind the box no longer
    // shows "Please wait".
    void Restore()
    {
        if (Window())
            Window()->SetCaption(FCaption);
    }

private:
    QString FCaption;
};

// Called both in the normal flow and from scope guards, so one command may call it twice.
void HideProgress()
{
    if (Window())
        Window()->HideStatusBarProgress();
}

// Sets the progress text of the main form; an empty string clears it, which is how the scope
// guards below end a command's status text.
void SetStatusText(const QString &Text)
{
    if (TScafoldForm *form = ScafoldFormInstance())
        form->ProgressCaption = Text;
}

// Pairs a menu item name with the screen mode it stands for. The name is used twice: to register
// the command, and as the key by which DatasetMaintenance finds the mode again.
struct TFixupItem {
    const char *Name;
    int Mode; // of the dataset maintenance screen; -1 opens nothing
};
// An entry added here is registered without further code, since the registration loop walks this
// table. Its name must equal the name of the menu item. The two entries with -1 still run the
// refresh in DatasetMaintenance.
const TFixupItem kMaintenanceItems[] = {
    {"DataMaintenance2", 0},          {"FixP2PCropDups1", 4}, {"FixP2PLSDups1", 3}, {"FixInvalidCropCodes1", 5},
    {"FixLabourCosts1", 6},           {"FixLivestockLegacyRecords1", -1},          {"LivestockTraceUtil1", -1},
};

} // namespace


// Turns the alias into a file path at the time of the call and hands back the compactor's result
// unchanged.
bool CompactAliasDatabase(Global::TVekAlias Alias, bool AlsoWork)
{
    return Compact(Global::GetAliasPath(Alias), AlsoWork);
}

QStringList CompactAllFileNames()
{
    QStringList files;
    // Client 2 is left out here, the same ID that DemoData::DemoSwitch switches to. With ooReRaise
    // a failing query is meant to reach the caller rather than yield a short list.
    auto ids = dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT ID FROM ClientBudget WHERE (ID <> 2) "), false,
                                                  dbUtil::ooReRaise);
    for (ids->First(); !ids->Eof(); ids->Next())
        files.append(MultiClient::GetDBPathForClientID(ids->Field(0)->AsInteger()));
    // The work database is an entry of its own here, which is why CompactAll compacts with
    // AlsoWork false: with true it would be done again after each dataset. An alias whose path is
    // empty is left out of the list.
    for (Global::TVekAlias alias : {Global::TVekAlias::VEKWork, Global::TVekAlias::Mapping})
        if (const QString path = Global::GetAliasPath(alias); !path.isEmpty())
            files.append(path);
    return files;
}

// Tag 1 picks the map store and any other value the current VEK dataset; the registrations at the
// end pass 1 and 0. The work database is compacted along with either, as AlsoWork is true.
void CompactOne(int Tag)
{
    if (!ConfirmCompact())
        return;
    Global::BeginBusyCursor();
    // Covers the case where compacting or reopening throws. On the normal path the cursor is reset
    // by hand further down, ahead of the closing box.
    const auto cursor = qScopeGuard([] { Global::ResetBusyCursor(); });
    TLongCommand bracket;
    Undock();
    CompactAliasDatabase(Tag == 1 ? Global::TVekAlias::Mapping : Global::TVekAlias::VEK, true);
    // Compacting closed every connection; the program goes on with them open again.
    dBLists::OpenDatabases();
    // Follows the reopening, so that a screen reloading a list because of this mark finds the
    // connections open.
    ListRefresh::MarkAllListsChanged();
    Global::ResetBusyCursor();
    Done(QStringLiteral("Compact Data"));
}

// Compacts the files of CompactAllFileNames one after the other, naming the current one in the
// window caption. The result of each compaction is not looked at, so a false return moves on to
// the next file, while an exception leaves the loop.
void CompactAll()
{
    if (!ConfirmCompact())
        return;
    Global::BeginBusyCursor();
    const auto cursor = qScopeGuard([] { Global::ResetBusyCursor(); });
    TLongCommand bracket;
    Undock();
    // Declared after the guard and the bracket, so on an exception it is destroyed first: the
    // caption comes back before the bracket ends and the cursor is reset.
    TCaptionKeeper caption;
    // The list is complete before the first file is touched, because a range-for evaluates its
    // range once. The ClientBudget query is therefore no longer being read when compaction begins.
    for (const QString &file : CompactAllFileNames()) {
        // Set ahead of the call, and followed by a repaint, because the compaction occupies this
        // thread and the window would otherwise go on showing the previous file's name.
        caption.Set(PleaseWait(QStringLiteral("Compacting Database"), file));
        Repaint(false);
        // A failure is reported by the compaction; Abort in the error trap ends the command here.
        Compact(file, false);
        Repaint(false);
    }
    Global::ResetBusyCursor();
    caption.Restore();
    // The databases are reopened after this box is dismissed, unlike in CompactOne, which reopens
    // them first.
    Done(QStringLiteral("Compact Data"));
    dBLists::OpenDatabases();
    ListRefresh::MarkAllListsChanged();
}

// Repairs the map store, the VEK dataset and the work database in that order, then validates the
// datasets. Validation comes second because it has to open the files and read their structure,
// which needs them repaired.
void RepairAndValidate()
{
    if (!Confirm(QStringLiteral("Repair Database"),
                 QStringLiteral("This facility will attempt to repair an invalid database.")))
        return;
    Repaint(false);
    Global::BeginBusyCursor();
    // Declared before the bracket and the caption keeper, so it runs after both on the way out and
    // its repaint shows the restored caption.
    const auto cleanup = qScopeGuard([] {
        Global::ResetBusyCursor();
        HideProgress();
        Repaint(false);
    });
    TLongCommand bracket;
    Undock();
    TCaptionKeeper caption;
    // Connections are let go at two levels, the program's own databases and then the session's,
    // before RepairDB is given the files. Initialise comes between them because ovSession() is
    // used right after it.
    dbUtil::CloseAllDatabases();
    ovData::Initialise();
    ovData::ovSession()->DropConnections();
    TMDBUtil util;
    // Moving an alias changes what has already been repaired when a later one fails, since the
    // throw below ends the loop. With VEK failing, for example, the map store is done and the work
    // database untouched.
    for (Global::TVekAlias alias : {Global::TVekAlias::Mapping, Global::TVekAlias::VEK, Global::TVekAlias::VEKWork}) {
        const QString file = Global::GetAliasPath(alias);
        if (file.isEmpty())
            continue; // no such file in this installation
        caption.Set(PleaseWait(QStringLiteral("Repair Database"), file));
        Repaint(false);
        // A file that cannot be repaired ends the command: the rest is not touched.
        if (!util.RepairDB(file))
            throw Exception(QStringLiteral("Unable to repair the database \"%1\"").arg(file));
        Repaint(false);
    }
    // An empty path, as this step covers several databases and has no single file to name.
    caption.Set(PleaseWait(QStringLiteral("Validate data"), QString()));
    Repaint(false);
    // Passes vdForceDDF without vdDoDBUpgrade, and leaves out the global databases;
    // ValidateStructure does both of those in addition.
    MultiClient::ValidateDatabases(TValidateOptions{vdForceDDF}, nullptr);
    Units::RefreshUnitsList();
    // These three calls repeat what the guard and the keeper do on exit, because the closing box
    // comes before that exit and should appear over a window in its normal state.
    Global::ResetBusyCursor();
    HideProgress();
    caption.Restore();
    Done(QStringLiteral("Repair Database"));
    dBLists::OpenDatabases();
    ListRefresh::MarkAllListsChanged();
}

// Starts without a confirmation, unlike compacting and repairing. The connections are closed
// first, then the global databases are validated before the client datasets.
void ValidateStructure()
{
    Global::BeginBusyCursor();
    const auto cleanup = qScopeGuard([] {
        Global::ResetBusyCursor();
        HideProgress();
    });
    TLongCommand bracket;
    Undock();
    dbUtil::CloseAllDatabases();
    MultiClient::ValidateGlobalDatabases(TValidateOptions{vdForceDDF});
    // The extra vdDoDBUpgrade sets this pass apart from the validation after a repair, which
    // forces the DDF step alone.
    MultiClient::ValidateDatabases(TValidateOptions{vdForceDDF, vdDoDBUpgrade}, nullptr);
    Global::ResetBusyCursor();
    HideProgress();
    Done(QStringLiteral("Validate data"));
    ListRefresh::MarkAllListsChanged();
    dBLists::OpenDatabases();
    // Comes last because the units are read again from databases that OpenDatabases has just made
    // available.
    Units::RefreshUnitsList();
}

// Switches to the client that is already current, with options that force the data updates and
// bypass the DDF step. The ordinary dataset switch thus does the work, and no separate update path
// has to be kept in step with it.
void DataFixesAndUpdates()
{
    // One text for three places: the question's caption, the status text during the run and the
    // caption of the closing box.
    const QString caption = QStringLiteral("Applying Dataset Fixes and Updates");
    if (!Confirm(caption, QStringLiteral("Do you wish to run the Dataset Fixes and Updates utility?")))
        return;
    {
        // The inner block exists for this guard: it ends before Done is called, so the cursor,
        // progress bar and status text are already back when the closing box opens.
        const auto cleanup = qScopeGuard([] {
            Global::ResetBusyCursor();
            HideProgress();
            SetStatusText(QString());
        });
        TLongCommand bracket;
        Undock();
        SetStatusText(caption);
        if (Window())
            Window()->ShowStatusBarProgress(0, 0);
        // Without a main form the switch gets a null progress object instead.
        TScafoldForm *form = ScafoldFormInstance();
        try {
            // The named update steps run again; the schema files are not applied.
            ClientScreenSwitch::SwitchToDB(MultiClient::CurrentClientID, {},
                                           TValidateOptions{vdForceDataUpdates, vdBypassDDF},
                                           form ? form->DDFProgress() : nullptr);
        } catch (...) {
        }
        HideProgress();
    }
    Done(caption);
}

// Walks the tables of the current data alias, probes each for a URI field and then edits its rows
// one by one. Rows are posted singly, so an exception halfway leaves the rows handled before it
// changed.
void RecreateURIs(bool Overwrite)
{
    QWidget *form = ScafoldFormInstance();
    Global::BeginBusyCursor();
    SetStatusText(QStringLiteral("ReCreating URI Values"));
    // Captures the form pointer by value and enables the form again on each way out. Without it an
    // exception in a table would leave the whole main window disabled.
    const auto cleanup = qScopeGuard([form] {
        Global::ResetBusyCursor();
        SetStatusText(QString());
        if (form)
            form->setEnabled(true);
        HideProgress();
    });
    TStringList tables;
    ovData::Initialise();
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, tables);
    if (form) {
        Window()->ShowStatusBarProgress(0, 100);
        // Disabled for the whole run, so the window takes no mouse or keyboard input and no second
        // command can be started from it while rows are being rewritten.
        form->setEnabled(false);
    }
    const int n = tables.Count();
    for (int i = 0; i < n; ++i) {
        const QString table = tables[i];
        Repaint(false);
        // The share of tables finished before this one. With 40 tables, i = 10 gives 10 / 40 * 100
        // = 25 and the last, i = 39, gives 97. The cast to double matters: in whole numbers i / n
        // would be 0 throughout.
        if (Window())
            Window()->ShowStatusBarProgress(1, int(double(i) / n * 100));
        // A table without a URI field, or one that cannot be read, is left alone.
        try {
            // Asks for the field by name in a one-row query, so a table lacking it is found out
            // cheaply, before its full contents are opened. ooSilent goes with it because such a
            // failure is expected here. The brackets admit table names with spaces or reserved
            // words.
            auto probe = dbUtil::OpenQuery(QStringLiteral("SELECT top 1 URI FROM [%1]").arg(table),
                                           dbUtil::ooReRaise | dbUtil::ooSilent);
            if (!probe->Active() || !probe->FindField(QStringLiteral("URI")))
                continue;
        } catch (...) {
            continue;
        }
        // Opened live because the rows are edited in place. This query stands outside the try
        // block, so an error from here on ends the run and reaches the caller instead of skipping
        // the table.
        auto rows = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1]").arg(table), dbUtil::ooLive | dbUtil::ooReRaise);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // The row goes into edit state before AssignURI, which works on the dataset itself. An
            // empty result means there is nothing to store, and Cancel then takes the row out of
            // edit state without writing it.
            rows->Edit();
            if (URI::AssignURI(rows.get(), Overwrite ? 1 : 0).isEmpty())
                rows->Cancel();
            else
                rows->Post();
        }
    }
}

// Asks twice, whether to run and whether to overwrite, using the variant of the question box
// without a default answer. RecreateURIs itself asks nothing and can be called directly.
void RecreateURIsCommand()
{
    const QString caption = Window() ? Window()->Caption() : QApplication::applicationName();
    if (VekMessage::AskYesNoCancelNoDefault(caption, QStringLiteral("Confirmation"),
                                            QStringLiteral("\nRecreate URI values for all tables?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Yes alone turns overwriting on; otherwise RecreateURIs gets false and keeps the values that
    // are already filled.
    const bool overwrite =
        VekMessage::AskYesNoCancelNoDefault(caption, QStringLiteral("Confirmation"),
                                            QStringLiteral("\nSelect \"Yes\" to overwrite/repopulate ALL URI values or "
                                                           "\"No\" to only populate Blank/Null URI values"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
    try {
        // The EAbort handler has to stand before the general one, since handlers are tried in
        // order: an abort passes on to the caller without a message. Any other exception is shown
        // here, and the return keeps "Process Complete" from appearing after it.
        RecreateURIs(overwrite);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RecreateURIs()"));
        return;
    }
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("Process Complete"), VekMessage::mkNote, VekMessage::taCenter);
}

void DatasetMaintenance(const QString &ItemName)
{
    if (!IsAdministrator())
        return;
    // Stays -1 for a name that is not in the table, which then acts like the entries that open
    // nothing. "FixP2PLSDups1", for example, finds 3 and opens the screen with {3, -1}.
    int mode = -1;
    for (const TFixupItem &item : kMaintenanceItems)
        if (ItemName == QLatin1String(item.Name))
            mode = item.Mode;
    // Holds an exception from the screen until the refresh is through. The screen may have changed
    // data before it failed, so lists, farm filter and units are reloaded in either case.
    std::exception_ptr failure;
    {
        TLongCommand bracket;
        try {
            if (mode >= 0)
                OpenScreen(ScafoldCommands::Screen<"ShowDatasetMaintenance">(), {mode, -1});
        } catch (...) {
            failure = std::current_exception();
        }
        ListRefresh::MarkAllListsChanged();
        FarmFilter::RefreshFarmFilter();
        Units::RefreshUnitsList();
    }
    // Runs after the inner block, so the long-command bracket has ended by the time the form
    // updates itself.
    if (TScafoldForm *form = ScafoldFormInstance())
        form->AfterDatasetSwitch(5);
    Global::ResetBusyCursor();
    // Rethrown as the last step, so the caller still sees the original exception with its type.
    if (failure)
        std::rethrow_exception(failure);
}

// Flips the items from their present visibility, so two calls with the same arguments restore a
// menu whose 101 and 102 items fit those arguments. A hidden tag 101 item appears if cropping is
// in use and disappears on the next call; with cropping not in use it ends hidden both times.
void EnableFixupMenu(QMenu *Maintenance, bool CroppingInUse, bool LivestockInUse)
{
    if (!Maintenance)
        return;
    for (QAction *item : Maintenance->actions()) {
        // An item without a "Tag" property yields 0 and is left as it is, as is one with any tag
        // other than the three below.
        const int tag = item->property("Tag").toInt();
        if (tag == 100)
            item->setVisible(!item->isVisible());
        else if (tag == 101)
            item->setVisible(CroppingInUse && !item->isVisible());
        else if (tag == 102)
            item->setVisible(LivestockInUse && !item->isVisible());
    }
}

// The screen opens after a Yes only, because && stops at the first false. The completion box in
// turn needs a true result from the screen, so a calculation that was cancelled there ends without
// a message.
void RebuildFinancials()
{
    Undock();
    const QString text = QStringLiteral("VEK will now validate your data files ...\n\nAll income/expenditure for all "
                                        "Crops and %1, for all seasons will be calculated, and indexed for faster "
                                        "access.")
                             .arg(Global::FarmPaddockTermsLower().PaddockPlural);
    if (VekMessage::AskYesNoCancel(QStringLiteral("Update Financials"), QStringLiteral("Confirmation"), text + kProceed,
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes &&
        OpenScreen(ScafoldCommands::Screen<"ShowCalculateAllTotals">()).toBool())
        ProcessComplete(QStringLiteral("Update Financials"));
}

// Asks nothing itself; the screen's result decides whether the completion box is shown.
void RebuildLivestockCosts()
{
    Undock();
    if (OpenScreen(ScafoldCommands::Screen<"RecalculateLivestockCosts">()).toBool())
        ProcessComplete(QStringLiteral("Livestock Activities"));
}

// A false result from the screen leaves the menu and the logged-out state as they were. After a
// true one both are brought up to date, the state even when there is no main form.
void ResetLivestockLogout()
{
    if (!OpenScreen(ScafoldCommands::Screen<"ReactivateLivestockEntry">()).toBool())
        return;
    if (TScafoldForm *form = ScafoldFormInstance())
        form->SetDataMergeMenuItems();
    Global::LoadLoggedOutState();
}

void Note(const QString &Text)
{
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

// The visibility of the staff records item is the switch: visible means on. The message reads it
// again after the change, so it reports what the menu now shows rather than what was asked for.
void ToggleStaffHoursRecording()
{
    TScafoldForm *form = ScafoldFormInstance();
    if (!form)
        return;
    QAction *records = form->Item(QStringLiteral("StaffRecords1"));
    form->SetStaffHoursRecording(!records->isVisible());
    const QString item = QStringLiteral("Data Entry > \"%1\"").arg(PlainCaption(records->text()));
    Note(records->isVisible() ? QStringLiteral("Staff hours recording is switched on: %1 is shown.").arg(item)
                              : QStringLiteral("Staff hours recording is switched off: %1 is hidden.").arg(item));
}

// Shows or hides the fix-up items, ticks the item while they are on, and says which items it showed and hid.
void ToggleFixupItems()
{
    TScafoldForm *form = ScafoldFormInstance();
    if (!form)
        return;
    QMenu *maintenance = form->Item(QStringLiteral("DataMaintenance1"))->menu();
    if (!maintenance)
        return;
    // Must come before the loop, which works out the message and the tick from the visibility this
    // call leaves behind.
    EnableFixupMenu(maintenance, ProgramOptions::Flags().UseCropping, LivestockInUse());
    QStringList fixes, regular;
    bool on = false;
    for (const QAction *item : maintenance->actions()) {
        const int tag = item->property("Tag").toInt();
        // Keeps untagged items and separators out of the message. A separator with one of the
        // fix-up tags has still been shown or hidden by the call above.
        if (tag < 100 || item->isSeparator())
            continue;
        const QString caption = QLatin1Char('"') + PlainCaption(item->text()) + QLatin1Char('"');
        // The tag 100 items are the ones shown while the fix-up items are off.
        if (tag == 100) {
            // Listed whether visible or not, since both messages name these items. One hidden tag
            // 100 item is enough to set the mode to on.
            regular << caption;
            on = on || !item->isVisible();
        } else if (item->isVisible()) {
            fixes << caption;
        }
    }
    // Overrides whatever the click did to the tick, so it follows the items themselves.
    if (QAction *toggle = form->Item(QStringLiteral("EnableFixupMenu1")))
        toggle->setChecked(on);
    const QString others = regular.join(QStringLiteral(" and "));
    // The list of fixes is empty when, for instance, neither cropping nor livestock is in use,
    // hence the shorter text. The longer one passes both strings to a single arg call, which fills
    // the places in one pass, so a "%2" inside a caption would not be taken for a place to fill.
    if (on)
        Note(fixes.isEmpty()
                 ? QStringLiteral("The fix-up items are on: %1 are hidden until \"Enable Fixup Menu\" is chosen again.")
                       .arg(others)
                 : QStringLiteral("The fix-up items are on: Database Maintenance shows %1; %2 are hidden until "
                                  "\"Enable Fixup Menu\" is chosen again.")
                       .arg(fixes.join(QStringLiteral(", ")), others));
    else
        Note(QStringLiteral("The fix-up items are off: Database Maintenance shows %1 again.").arg(others));
}

// The names must match the menu items' own names, as they are the sole link between an item and
// its command here.
void RegisterDatabaseMaintenanceCommands()
{
    using Scafold::RegisterMenuCommand;
    // CompactOne takes a tag while a menu command takes no argument, so these two lambdas fix it:
    // 0 for the VEK dataset, 1 for the map store.
    RegisterMenuCommand(QStringLiteral("mniCompact"), [] { CompactOne(0); });
    RegisterMenuCommand(QStringLiteral("CompactMapDb"), [] { CompactOne(1); });
    RegisterMenuCommand(QStringLiteral("CompactAllDatabases1"), CompactAll);
    RegisterMenuCommand(QStringLiteral("RepairDatabases1"), RepairAndValidate);
    RegisterMenuCommand(QStringLiteral("ValidateDatabaseStructure1"), ValidateStructure);
    RegisterMenuCommand(QStringLiteral("MergeConfigurationLists1"),
                        [] { OpenScreen(ScafoldCommands::Screen<"ShowMergeItems">(), {QString()}); });
    RegisterMenuCommand(QStringLiteral("UpdatePaddockandCropFinancials1"), RebuildFinancials);
    RegisterMenuCommand(QStringLiteral("UpdateLivestockActivitiesCosts1"), RebuildLivestockCosts);
    RegisterMenuCommand(QStringLiteral("ToggleStaffHoursRecording1"), ToggleStaffHoursRecording);
    RegisterMenuCommand(QStringLiteral("EnableFixupMenu1"), ToggleFixupItems);
    RegisterMenuCommand(QStringLiteral("RecreateURIs1"), RecreateURIsCommand);
    RegisterMenuCommand(QStringLiteral("DataFixesAndUpdates1"), DataFixesAndUpdates);
    for (const TFixupItem &item : kMaintenanceItems) {
        // The lambda captures this QString by value and so keeps its own copy, which lasts after
        // the loop variable is gone.
        const QString name = QString::fromLatin1(item.Name);
        RegisterMenuCommand(name, [name] { DatasetMaintenance(name); });
    }
    RegisterMenuCommand(QStringLiteral("ResetLSLoggedOutStatus1"), ResetLivestockLogout);
    RegisterNoCommandItems({"PromoteViticultureData1", "TruncateTransactionTables1", "ExportReportsAndGraphs1"});
}

} // namespace DatabaseMaintenance
