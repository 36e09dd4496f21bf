// The main window: its menus, toolbar and status bar as built, the commands behind them, the close sequence with
// the backup question, the timers, the keyboard chords, the calculator it starts, and a look at it.

#include "tests/support/TestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/MenuCommandNumbers.h"
#include "vek/shell/ScafoldWiring.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/OptionBox97.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldMenus.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/shell/ScafoldWiring.h"
#include "vek/db/widgets/DiaryViews.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/records/AreaInfo.h"
#include "vek/shell/StandardIcons.h"

#include <QScopeGuard>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Builds a real main window on the fixture's own database and settings, then drives it through its
// actions and public methods. A test first puts callbacks into the service registry or commands
// under menu item names, builds the window with Make, acts, and checks what the callbacks, Shell's
// recorded messages, the stored settings or the debug log received. The registry, the program
// options and the command table are shared by the whole process and outlive a window. SetUp and
// TearDown therefore put the services, the options and the backup command back, while tests that
// register other commands remove them themselves, because those commands hold references to local
// variables.
class ScafoldFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        // Default-constructed services hold none of the callbacks an earlier test installed. Such
        // a callback captures locals of a test that has ended, so calling it from this test's
        // window would touch dead variables.
        Registry::Entry<ScafoldServices::TServices>() = ScafoldServices::TServices();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        ProgramOptions::LastInputs() = ProgramOptions::TOptionInputs();
        // The log lines that Trace() searches for are written in debug mode, so the tests that
        // check the trace depend on this switch.
        dbUtil::DebugMode = true;
    }
    void TearDown() override
    {
        // The window goes first, while the services, options, settings and database it works with
        // are still in place. Releasing any of them earlier would leave its destructor running
        // against things already gone.
        Form.reset();
        Registry::Entry<ScafoldServices::TServices>() = ScafoldServices::TServices();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        ProgramOptions::LastInputs() = ProgramOptions::TOptionInputs();
        // The close test registers this command with a lambda that counts into a local variable,
        // and it does so again for each row. Removing it here covers that test even when an
        // assertion ends it early.
        Scafold::RegisterMenuCommand(QStringLiteral("BackupData"), nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // The returned pointer is borrowed: the fixture owns the window, and it is valid until Form is
    // reset or Make is called again. With Show true the constructor also runs the start-up steps,
    // so callbacks and settings those steps read have to be in place before the call.
    TScafoldForm *Make(bool Show = false)
    {
        // The new window is constructed before the assignment destroys the old one, so a second
        // Make without a reset would have two main windows alive at once. Tests that build one per
        // row call Form.reset() at the end of the row for this reason.
        Form = std::make_unique<TScafoldForm>(nullptr, Show);
        return Form.get();
    }

    // Reads the whole log from its start on each call, so a line written once keeps satisfying
    // later checks in the same test. A log that cannot be opened gives an empty string, which
    // makes a check for a line fail instead of crashing.
    QString Trace() const
    {
        QFile file(dbUtil::DebugLogFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    std::unique_ptr<TScafoldForm> Form;
};

TEST_F(ScafoldFormTest, MenuTableBuildsUniquelyNamedItemsInTheirMenus)
{
    TScafoldForm *form = Make();
    QSet<QString> names;
    // The table itself is the expectation here: each row must have an action under its own name,
    // and a row with a parent must sit in that parent's menu. A new row is covered without
    // touching this test, but a repeated name fails, since Item() looks actions up by name.
    for (const ScafoldMenus::TMenuItemDef &def : ScafoldMenus::MenuItemDefs()) {
        EXPECT_FALSE(names.contains(def.Name)) << def.Name.toStdString();
        names.insert(def.Name);
        QAction *item = form->Item(def.Name);
        ASSERT_NE(item, nullptr) << def.Name.toStdString();
        EXPECT_EQ(item->objectName(), def.Name);
        if (!def.Parent.isEmpty()) {
            QMenu *parent = form->Item(def.Parent)->menu();
            // A fatal assertion, because the next line dereferences the menu. It fails when a row
            // names a parent that is a plain item without a sub-menu.
            ASSERT_NE(parent, nullptr) << def.Parent.toStdString();
            EXPECT_TRUE(parent->actions().contains(item)) << def.Name.toStdString();
        }
    }
    // The top-level menus are compared as an ordered list, so moving, adding or dropping one fails
    // here although the loop above would accept it.
    QStringList bar;
    for (QAction *menu : form->menuBar()->actions())
        bar.append(menu->objectName());
    EXPECT_EQ(bar, QStringList({"DataEntry", "Reports1", "MultiClient1", "Utilities1", "Configuration1",
                                "PrecisionMenu", "SingleAnimal", "KVS1", "Help1"}));
    EXPECT_EQ(form->Item(QStringLiteral("DataEntry"))->text(), QStringLiteral("&Data Entry"));
    // Help context and tag are kept as dynamic properties of the action. A property that was never
    // set converts to 0, so the non-zero values expected here also show that the properties exist.
    EXPECT_EQ(form->Item(QStringLiteral("DataEntry"))->property("HelpContext").toInt(), 101);
    EXPECT_EQ(form->Item(QStringLiteral("MonthlyTotalsChart1"))->property("Tag").toInt(), 1);
    EXPECT_EQ(form->Item(QStringLiteral("GrowingSeasonRainfallReport1"))->property("Tag").toInt(), 2);
}

TEST_F(ScafoldFormTest, ShortcutsSitOnTheirItems)
{
    TScafoldForm *form = Make();
    // Each pair is an item name and its keys. F11 stands on two items, so the table fixes what
    // each item carries and does not demand that a chord be used once only.
    const std::pair<const char *, const char *> chords[] = {
        {"GPD1", "F2"},           {"NumericCalculator1", "F3"},     {"Viewanydatabasefile1", "F4"},
        {"DisplayFarmMap1", "F5"}, {"Farmfilter1", "F6"},            {"PaddockActivitiesDiary1", "F7"},
        {"PaddockYearRecords1", "F8"}, {"LivestockActivitiesDiary1", "F9"}, {"Rainfall1", "F11"},
        {"WeatherStationRecords1", "F11"}, {"HarvInvMenu", "Ctrl+H"}, {"ExportConfigurationLists2", "Alt+F1"},
        {"ImportConfigurationLists1", "Alt+F2"}, {"Machinerylist1", "Alt+F3"}, {"EXitfromVEK1", "Alt+F4"},
        {"BackupData", "Alt+F5"}, {"RestoreData", "Alt+F6"}, {"DemoSwitch", "Alt+F7"},
        {"LogoutDatatoaRemoteDataset1", "Alt+F8"}, {"LoginDatafromaRemoteDataset1", "Alt+F9"},
        {"RefreshOverwriteDatafromMasterDataset1", "Alt+F10"}, {"CreateUpdatefileforMasterDataset1", "Alt+F11"},
        {"TimeSheetWizard1", "Alt+W"}, {"TimeSheetQuickAdd1", "Alt+Q"}, {"DataManager1", "Shift+F8"},
        {"SetDemoDates1", "Ctrl+Shift+F4"}, {"ExportReportsAndGraphs1", "Ctrl+Shift+F5"},
        {"ToggleStaffHoursRecording1", "Ctrl+Shift+F6"}, {"DataFixesAndUpdates1", "Ctrl+Shift+F9"},
        {"EnableFixupMenu1", "Ctrl+Shift+F10"}, {"DataMaintenance2", "Ctrl+Shift+F11"},
    };
    // Both sides are compared as key sequences and not as text, so the spelling of a chord in the
    // table does not have to match how it is displayed.
    for (const auto &[item, keys] : chords)
        EXPECT_EQ(form->Item(QString::fromLatin1(item))->shortcut(), QKeySequence(QString::fromLatin1(keys)))
            << item;
}

TEST_F(ScafoldFormTest, ToolbarHoldsTheEighteenButtonsInOrder)
{
    TScafoldForm *form = Make();
    QStringList shown;
    // The panel's action list includes hidden buttons, which is why the three checked as invisible
    // further down still appear among the eighteen names.
    for (QAction *action : form->ToolbarPanel()->actions())
        shown.append(action->objectName());
    EXPECT_EQ(shown, QStringList({"PaddockActivitiesDiary", "PaddockSeasonSummary", "PaddockBudgetView2",
                                  "LivestockActivitiesDiary", "WoolSystem", "TestResults", "Rainfall", "btnGAP",
                                  "btnMerado", "btnMachineryEvents", "SANListButton", "GPD", "Calculator",
                                  "ViewAnyDatabaseFile", "FarmMap", "btnBackupRestore", "FarmFilter", "btnHelpMenu"}));
    EXPECT_EQ(form->Item(QStringLiteral("PaddockActivitiesDiary"))->toolTip(), QStringLiteral("Paddock Diary  (F7)"));
    // These three are built and keep their place in the order but start hidden, so code that looks
    // them up by name still finds an action.
    for (const char *hidden : {"btnGAP", "btnMerado", "btnMachineryEvents"})
        EXPECT_FALSE(form->Item(QString::fromLatin1(hidden))->isVisible()) << hidden;
    // The laboratory tests button took its pop-up over: items numbered in order.
    TOptionBox97 *tests = form->OptionBox(QStringLiteral("TestResults"));
    // Fatal, since the item checks below mean something only when the button's drop-down is the
    // very same menu object as the named pop-up, not a copy of it.
    ASSERT_EQ(tests->DropDownMenu(), form->Popup(QStringLiteral("PopupMenu1")));
    EXPECT_EQ(tests->Items().value(0), QStringLiteral("Soil Tests..."));
    EXPECT_EQ(form->Item(QStringLiteral("LeafTests1"))->property("Tag").toInt(), 1);
    EXPECT_FALSE(tests->ChangeCaptionOnSelect());
}

// On a desktop with an icon theme as on one without, each shown button has a picture of its own (no two folders),
// and Help shows a question mark.
TEST_F(ScafoldFormTest, EachToolbarButtonHasAPictureOfItsOwnWhateverTheIconTheme)
{
    // The program's style, as its start installs it.
    const QString theme = QIcon::themeName(), style = QApplication::style()->name();
    // QApplication takes ownership of the new style and deletes the one it had. That is why the
    // name of the old style is saved above and the guard restores it by name; a saved pointer
    // would be dangling.
    QApplication::setStyle(new TStandardIconStyle);
    const auto back = qScopeGuard([&] {
        QIcon::setThemeName(theme);
        QApplication::setStyle(style);
    });
    for (const QString &desktop : {QString(), QStringLiteral("hicolor")}) {
        SCOPED_TRACE(desktop.toStdString());
        // The theme is set before the window is built, so that icons chosen during construction
        // are already chosen under it. The empty name stands for a desktop without a theme.
        QIcon::setThemeName(desktop);
        TScafoldForm *form = Make();
        const QSize size = form->ToolbarPanel()->iconSize();
        QHash<QString, QImage> pictures;
        for (QAction *action : form->ToolbarPanel()->actions()) {
            if (!action->isVisible())
                continue;
            // A button with a drop-down is an option box that carries its own icon, while a plain
            // button shows the icon of its action. OptionBox gives null for the plain ones, and
            // the picture is then taken from the action.
            TOptionBox97 *box = form->OptionBox(action->objectName());
            const QIcon icon = box ? box->icon() : action->icon();
            // Images in different pixel formats compare as unequal even when they look alike.
            // Converting all of them to one format makes the comparison below depend on the pixels
            // alone, so two equal icons cannot slip through as different.
            const QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(picture.size(), size) << action->objectName().toStdString();
            // Each picture is compared with those of the buttons before it, so after the last
            // button every pair of visible ones has been compared once.
            for (auto other = pictures.cbegin(); other != pictures.cend(); ++other)
                EXPECT_NE(picture, other.value())
                    << action->objectName().toStdString() << " looks like " << other.key().toStdString();
            pictures.insert(action->objectName(), picture);
        }
        // The question mark, not the style's help button (a life ring, at this size taken for a broken picture).
        const auto picture = [&](QStyle::StandardPixmap Glyph) {
            return QApplication::style()->standardIcon(Glyph).pixmap(size).toImage().convertToFormat(
                QImage::Format_ARGB32);
        };
        EXPECT_EQ(pictures.value(QStringLiteral("btnHelpMenu")), picture(QStyle::SP_TitleBarContextHelpButton));
        EXPECT_NE(pictures.value(QStringLiteral("btnHelpMenu")), picture(QStyle::SP_DialogHelpButton));
        // Ends this theme's window before the next pass builds another under the other theme.
        Form.reset();
    }
}

TEST_F(ScafoldFormTest, CommandsRunByNameAndButtonsShareTheirMenuItemsCommand)
{
    TScafoldForm *form = Make();
    int diary = 0;
    Scafold::RegisterMenuCommand(QStringLiteral("PaddockActivitiesDiary1"), [&] { ++diary; });
    form->Item(QStringLiteral("PaddockActivitiesDiary1"))->trigger();
    // The button's name lacks the trailing 1 of the menu item's name and has no command registered
    // here, yet it runs the one registered for the menu item. Two triggers therefore bring the
    // counter to 2.
    form->Item(QStringLiteral("PaddockActivitiesDiary"))->trigger();
    EXPECT_EQ(diary, 2);
    // What is remembered is the action that was triggered, here the button, and not the menu item
    // whose command ran.
    EXPECT_EQ(Scafold::LastMenuCommand, form->Item(QStringLiteral("PaddockActivitiesDiary")));
    // The command captures the local counter by reference and the command table outlives this
    // test, so it has to be removed before the function returns.
    Scafold::RegisterMenuCommand(QStringLiteral("PaddockActivitiesDiary1"), nullptr);

    // Without a command the user is told plainly.
    form->Item(QStringLiteral("CropRep4"))->trigger();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\"Annual Crop Summary Report\" is a menu item without a command."));

    // A failing command goes to the error trap and is forgotten as the last command.
    Scafold::RegisterMenuCommand(QStringLiteral("Favourites1"), [] { throw Exception(QStringLiteral("broken")); });
    // The exception must not come out of trigger(), because Qt signal delivery is no place for it
    // to pass through. It ends up as one entry in Shell.Traps, and the last command is cleared.
    form->Item(QStringLiteral("Favourites1"))->trigger();
    EXPECT_EQ(Scafold::LastMenuCommand, nullptr);
    EXPECT_EQ(Shell.Traps.size(), 1);
    Scafold::RegisterMenuCommand(QStringLiteral("Favourites1"), nullptr);
}

TEST_F(ScafoldFormTest, RegistersItselfWhileItExists)
{
    EXPECT_EQ(Scafold::ScafoldForm(), nullptr);
    TScafoldForm *form = Make();
    EXPECT_EQ(Scafold::ScafoldForm(), form);
    EXPECT_EQ(ScafoldFormInstance(), form);
    // Destroying the window must clear both ways of reaching it, since code that asks for the main
    // window later would otherwise get a pointer to freed memory.
    Form.reset();
    EXPECT_EQ(Scafold::ScafoldForm(), nullptr);
    EXPECT_EQ(ScafoldFormInstance(), nullptr);
}

TEST_F(ScafoldFormTest, FarmFilterStatusText)
{
    TScafoldForm *form = Make();
    // The caption decides both the wording and the plural. Blanks around a single name are dropped
    // and give "Farm", a slash between names gives "Farms", and an empty caption gives "Farms"
    // with the text for no selection.
    struct TCase {
        const char *Caption;
        const char *Text;
    } cases[] = {
        {"", " Farms in Filter : No Farms selected"},
        {"  North  ", " Farm in Filter : North"},
        {"North / South", " Farms in Filter : North / South"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Caption);
        // The callback holds a reference to the current row, so it is replaced in each pass and
        // the status is refreshed while that row is still in use.
        Registry::Entry<ScafoldServices::TServices>().FarmFilterCaption = [&c] {
            return QString::fromLatin1(c.Caption);
        };
        form->ShowFarmFilterStatus();
        EXPECT_EQ(form->StatusBar1()->PanelText(1), QString::fromLatin1(c.Text));
    }
}

TEST_F(ScafoldFormTest, StatusBarProgressRun)
{
    TScafoldForm *form = Make();
    // The window has to be shown first: the progress calls do nothing on a hidden one, as the end
    // of this test checks.
    form->show();
    ASSERT_TRUE(form->StatusBarShowing());
    // The first argument selects the action and the second is its amount. 0 starts a run and takes
    // the amount as the maximum, here 10; 1 moves the bar by an amount; 2 moves it by one step and
    // ignores the amount.
    form->ShowStatusBarProgress(0, 10);
    EXPECT_TRUE(form->pgDDF()->isVisible());
    EXPECT_EQ(form->pgDDF()->maximum(), 10);
    EXPECT_EQ(form->pgDDF()->width(), 240);
    EXPECT_EQ(form->StatusBar1()->PanelText(1), QStringLiteral(" Validating Database structure ... Please wait"));
    form->ShowStatusBarProgress(1, 4);
    form->ShowStatusBarProgress(2, 0);
    // From 0, the amount 4 and then one single step give 5. The unknown action 7 below leaves the
    // value at 5, so its amount of 9 is not used.
    EXPECT_EQ(form->pgDDF()->value(), 5);
    form->ShowStatusBarProgress(7, 9);
    EXPECT_EQ(form->pgDDF()->value(), 5);
    form->HideStatusBarProgress();
    EXPECT_FALSE(form->pgDDF()->isVisible());
    EXPECT_EQ(form->StatusBar1()->PanelText(1), QString());
    // The caption replaces only the middle of the text. The leading blank and the request to wait
    // are added around it when a run starts.
    form->ProgressCaption = QStringLiteral("Updating Data");
    form->ShowStatusBarProgress(0, 3);
    EXPECT_EQ(form->StatusBar1()->PanelText(1), QStringLiteral(" Updating Data ... Please wait"));
    // Hidden window: nothing happens.
    form->hide();
    form->HideStatusBarProgress();
    form->ShowStatusBarProgress(0, 3);
    EXPECT_FALSE(form->pgDDF()->isVisible());
}

TEST_F(ScafoldFormTest, TimersStoppedAndRestarted)
{
    TScafoldForm *form = Make();
    // No stop has happened yet, so there is no list at all, and the log says so. That differs from
    // the later case, where a list exists but is empty and another line is logged.
    form->ReStartStoppedTimers();
    EXPECT_TRUE(Trace().contains(QStringLiteral("List is NIL - No Timers to process - exiting")));
    QTimer diaryTimer;
    form->RegisterPausableTimer(QStringLiteral("LSDiaryForm.LS_MessagesTimer"), &diaryTimer);
    // With 100 seconds the timer cannot fire during the test, so isActive() changes only through
    // the calls made here.
    diaryTimer.start(100000);
    // The window's own timer is stopped beforehand. If it were running it would be recorded too,
    // and the exact comparison of the list below would fail.
    form->QATimer()->stop();
    form->StopRunningTimers();
    EXPECT_FALSE(diaryTimer.isActive());
    ASSERT_NE(form->StoppedTimers(), nullptr);
    EXPECT_EQ(*form->StoppedTimers(), QStringList({"LSDiaryForm.LS_MessagesTimer"}));
    EXPECT_TRUE(Trace().contains(QStringLiteral("Timer Stopped : LSDiaryForm.LS_MessagesTimer")));
    // Not nested: a second stop forgets the first, since nothing is running now.
    form->StopRunningTimers();
    form->ReStartStoppedTimers();
    EXPECT_FALSE(diaryTimer.isActive());
    EXPECT_TRUE(Trace().contains(QStringLiteral("Zero Timers to process - exiting")));
    // The timer has to be started by hand, because the second stop lost its name and the restart
    // left it alone.
    diaryTimer.start(100000);
    form->StopRunningTimers();
    form->ReStartStoppedTimers();
    EXPECT_TRUE(diaryTimer.isActive());
    EXPECT_TRUE(Trace().contains(QStringLiteral("Timer Re-Started : LSDiaryForm.LS_MessagesTimer")));
    // Restarting uses the list up, so a further restart without a new stop finds no timers to
    // start.
    EXPECT_TRUE(form->StoppedTimers()->isEmpty());
}

// One way of closing the window: what each check answers, and what should follow. The checks run
// in the order of the fields, and the first refusal ends the close, so the later fields of such a
// row have no effect.
struct TCloseCase {
    const char *Name;
    // When false the window stays open, and the backup question is not asked even with
    // BackupOnExit set.
    bool PastureBudgetMayClose;
    bool MapAnswer;
    bool BackupOnExit;
    int Answer; // the backup question's answer, 0 when none is expected
    bool Closes;
    // True only for the answer Yes. No closes without a backup, and Cancel (2) neither backs up
    // nor closes.
    bool BackedUp;
};

TEST_F(ScafoldFormTest, CloseQueryAndTheBackupQuestion)
{
    const TCloseCase cases[] = {
        {"unsaved pasture budget", false, true, true, 0, false, false},
        {"map changes cancelled", true, false, true, 0, false, false},
        {"no backup on exit", true, true, false, 0, true, false},
        {"backup: Yes", true, true, true, 6, true, true},
        {"backup: No", true, true, true, 7, true, false},
        {"backup: Cancel", true, true, true, 2, false, false},
    };
    for (const TCloseCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScafoldForm *form = Make();
        int backups = 0;
        QList<int> switches;
        auto &services = Registry::Entry<ScafoldServices::TServices>();
        services.PastureBudgetCanClose = [&c](bool Ask) {
            // The close sequence has to pass false here. The expectation sits inside the callback,
            // so it is checked on each call the window makes.
            EXPECT_FALSE(Ask);
            return c.PastureBudgetMayClose;
        };
        services.AskSaveMapChanges = [&c] { return c.MapAnswer; };
        // Records the dataset numbers asked for. A backup on exit has to switch to dataset 1 once;
        // a row without a backup must not switch at all.
        services.SwitchToDB = [&](int ID, TSwitchOptions, TValidateOptions) {
            switches.append(ID);
            return true;
        };
        Scafold::RegisterMenuCommand(QStringLiteral("BackupData"), [&] { ++backups; });
        ProgramOptions::Flags().BackupOnExit = c.BackupOnExit;
        // Shell lives for the whole test, so messages from the previous row, or from building this
        // window, are dropped before counting. Exactly one message is then expected, or none.
        Shell.Messages.clear();
        // An answer is supplied only in rows that expect the question. The other rows check that
        // no message appeared at all, so a question asked there by mistake fails.
        if (c.Answer)
            Shell.MessageAnswers = {c.Answer};
        EXPECT_EQ(form->FormCloseQuery(), c.Closes);
        EXPECT_EQ(backups, c.BackedUp ? 1 : 0);
        EXPECT_EQ(switches, c.BackedUp ? QList<int>{1} : QList<int>{});
        if (c.Answer) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Backup Data"));
            EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nWould you like to backup your data now?"));
            EXPECT_EQ(Shell.Messages[0].DefaultResult, 6);
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
        Form.reset();
    }
}

TEST_F(ScafoldFormTest, CloseSavesTheLayoutAndReturnsToTheMainDataset)
{
    TScafoldForm *form = Make();
    QList<std::pair<int, quint16>> switches;
    // The options go into the list as plain bits and are turned back into a set for the check
    // below.
    Registry::Entry<ScafoldServices::TServices>().SwitchToDB = [&](int ID, TSwitchOptions Options, TValidateOptions) {
        switches.append({ID, Options.Bits()});
        // A failing switch must not stop the rest of the close: the checks below still expect the
        // temporary file gone, the layout saved and the later log lines written. The return after
        // the throw is never reached, but it gives the lambda its bool result type.
        throw Exception(QStringLiteral("switch failed"));
        return false;
    };
    QDir(QDir::tempPath()).mkpath(TScafoldForm::TempReportFolder());
    const QString temp = QDir(TScafoldForm::TempReportFolder()).filePath(QStringLiteral("qrp1.tmp"));
    QFile tempFile(temp);
    ASSERT_TRUE(tempFile.open(QIODevice::WriteOnly));
    // Closed before the window tries to delete it, because some platforms refuse to remove a file
    // that is still open.
    tempFile.close();
    form->FormClose();
    ASSERT_EQ(switches.size(), 1);
    EXPECT_EQ(switches[0].first, 1);
    EXPECT_TRUE(TSwitchOptions::FromBits(switches[0].second).Contains(soAppIsClosing));
    EXPECT_FALSE(QFile::exists(temp));
    // The defaults passed here, false and -1, differ from the expected values, so a setting that
    // was never written fails the check.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ScrToolbar"), false));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(5, QStringLiteral("ScrToolbarTopDock"), -1), 1);
    const QString trace = Trace();
    EXPECT_TRUE(trace.contains(QStringLiteral("switch failed")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Closing ALL Databases")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Saving Last Dataset in Use")));
}

TEST_F(ScafoldFormTest, ToolbarPlacementIsCorrectedToTheScreen)
{
    // A docked toolbar keeps a left position that fits and falls back to 0 otherwise, and its top
    // is 0 whatever was stored, so row 2 becomes 0. A floating one keeps both values when they
    // fit, such as 30 and 50, and goes to 10, 10 when it lies beyond the screen.
    struct TCase {
        const char *Name;
        int Dock, Left, Top;
        int ExpectLeft, ExpectTop;
    } cases[] = {
        {"docked, in range", 1, 40, 0, 40, 0},
        {"docked beyond the screen width", 1, 5000, 0, 0, 0},
        {"docked far left", 1, -900, 0, 0, 0},
        {"docked in row 2", 1, 40, 2, 40, 0},
        {"floating, in range", 0, 30, 50, 30, 50},
        {"floating beyond the screen", 0, 5000, 5000, 10, 10},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ConfigFiler::SetConfigInteger(5, QStringLiteral("ScrToolbarTopDock"), c.Dock);
        ConfigFiler::SetConfigInteger(5, QStringLiteral("ScrToolbarDockL"), c.Left);
        ConfigFiler::SetConfigInteger(5, QStringLiteral("ScrToolbarDockT"), c.Top);
        // The screen is given as 1280 by 1024 and the toolbar as 800 by 60. The function is static
        // and reads the stored position from the settings, so no window is needed.
        const auto p = TScafoldForm::ToolbarPlacement(1280, 1024, 800, 60);
        EXPECT_EQ(p.Left, c.ExpectLeft);
        EXPECT_EQ(p.Top, c.ExpectTop);
    }
}

TEST_F(ScafoldFormTest, DefaultScreen)
{
    TScafoldForm *form = Make();
    QStringList opened;
    // All five commands record their own name. Joining the names shows at once when a wrong
    // screen, or more than one, was opened.
    for (const char *name : {"DisplayFarmMap1", "LivestockActivitiesDiary1", "Woolrecords1", "PaddockActivitiesDiary1",
                             "PaddockYearRecords1"})
        Scafold::RegisterMenuCommand(QString::fromLatin1(name), [&opened, name] { opened.append(QString::fromLatin1(name)); });
    // Screen 2 opens the livestock diary only when livestock is in use. 0 and 7 open nothing, so a
    // number outside the known choices is ignored.
    struct TCase {
        int Screen;
        bool Livestock;
        const char *Opened;
    } cases[] = {{0, false, ""}, {1, false, "DisplayFarmMap1"}, {2, false, ""}, {2, true, "LivestockActivitiesDiary1"},
                 {4, false, "PaddockActivitiesDiary1"}, {5, false, "PaddockYearRecords1"}, {7, false, ""}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Screen);
        opened.clear();
        ConfigFiler::SetConfigInteger(5, QStringLiteral("DefaultScreen"), c.Screen);
        ProgramOptions::LastInputs().Livestock = c.Livestock;
        form->ShowDefaultScreen(true);
        EXPECT_EQ(opened.join(QString()), QString::fromLatin1(c.Opened));
    }
    opened.clear();
    ConfigFiler::SetConfigInteger(5, QStringLiteral("DefaultScreen"), 1);
    // With false the same stored screen 1, which opened the map above, opens nothing.
    form->ShowDefaultScreen(false);
    EXPECT_TRUE(opened.isEmpty());
    for (const char *name : {"DisplayFarmMap1", "LivestockActivitiesDiary1", "Woolrecords1", "PaddockActivitiesDiary1",
                             "PaddockYearRecords1"})
        Scafold::RegisterMenuCommand(QString::fromLatin1(name), nullptr);
}

TEST_F(ScafoldFormTest, LivestockDeleteChordAsksFirstAndRunsInOneTransaction)
{
    TScafoldForm *form = Make();
    UserCaps::SetUserIsAdmin(true);
    ProgramOptions::LastInputs().UseIAR = true;
    Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo) VALUES (1, 7)"));
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID) VALUES (1, 9)"));
    // Adds the rows of both tables, so one value answers for the two: "2" means both rows are
    // there and "0" means both are gone.
    const auto count = [this] {
        return Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM LS_Splits) + (SELECT COUNT(*) FROM SA_AllAnimals)"));
    };
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

    // Not an administrator, or no individual animals: nothing.
    UserCaps::SetUserIsAdmin(false);
    // A false result means the chord was not taken. For an administrator it returns true even when
    // the question is answered No, because the key was still handled.
    EXPECT_FALSE(form->FormKeyDown(Qt::Key_F12, chord));
    UserCaps::SetUserIsAdmin(true);

    // Enter (the default) answers No: nothing deleted.
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F12, chord));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].DefaultResult, 7);
    EXPECT_EQ(count(), QStringLiteral("2"));

    // Cleared so that the question is message 0 and the report of the deletion message 1.
    Shell.Messages.clear();
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_F12, chord));
    EXPECT_EQ(count(), QStringLiteral("0"));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("All Livestock and Individual Animals Data Deleted!"));

    // A failure part-way (the last table is gone) leaves the tables emptied before it as they were.
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID) VALUES (1, 9)"));
    Exec(QStringLiteral("DROP TABLE LS_Splits"));
    Shell.MessageAnswers = {6};
    // The exception leaves FormKeyDown, and the row put in again just before must still be there.
    // Without one transaction around all the deletions it would be gone, since its table is
    // emptied before the missing one is reached.
    EXPECT_ANY_THROW(form->FormKeyDown(Qt::Key_F12, chord));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SA_AllAnimals")), QStringLiteral("1"));
}

TEST_F(ScafoldFormTest, CalculatorOnlyItsOwnProcess)
{
    // A harmless program that runs for as long as it is told takes the calculator's place, so its
    // process can be watched.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(program.isEmpty());
    // Another program's "calculator" the window must never touch.
    QProcess foreign;
    foreign.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(foreign.waitForStarted());
    TScafoldForm *form = Make();
    int starts = 0;
    Registry::Entry<ScafoldServices::TServices>().CalculatorProgram = [&] {
        ++starts;
        return program;
    };
    form->ShowCalculator();
    ASSERT_NE(form->CalculatorProcess(), nullptr);
    // The first start ran without arguments, and the program ends at once that way. The argument
    // is set on the process object for the next start, which then lasts 30 seconds, long enough
    // for the checks.
    form->CalculatorProcess()->setArguments({QStringLiteral("30")});
    form->CalculatorProcess()->kill();
    // Waiting makes sure the object has noticed the end. Otherwise the next call could still take
    // the calculator as running and would not start it again.
    form->CalculatorProcess()->waitForFinished();
    form->ShowCalculator();
    ASSERT_TRUE(form->CalculatorProcess()->waitForStarted());
    const qint64 pid = form->CalculatorProcess()->processId();
    // Chosen again while it runs: the same process, no second start.
    form->ShowCalculator();
    EXPECT_EQ(form->CalculatorProcess()->processId(), pid);
    // The program is looked up only when a start is needed: once for the first call and once after
    // the kill. The third call found it running.
    EXPECT_EQ(starts, 2);
    form->FormClose();
    EXPECT_EQ(form->CalculatorProcess()->state(), QProcess::NotRunning);
    // Closing ends the window's own process and leaves the other one alone, although both run the
    // same program. Ending processes by program name would fail here.
    EXPECT_EQ(foreign.state(), QProcess::Running);
    foreign.kill();
    foreign.waitForFinished();
}

TEST_F(ScafoldFormTest, StartupTipsShowOnSevenStartsAtMost)
{
    // The stored count decides whether a tip is shown. From 0 an answer of 0 makes it 1, from 6 it
    // makes it 7, and at 7 nothing is shown any more. An answer of 7 stores 7 at once, so a user
    // at 3 sees no more tips.
    struct TCase {
        int Stored;
        int Answer;
        bool Shown;
        int After;
    } cases[] = {{0, 0, true, 1}, {6, 0, true, 7}, {3, 7, true, 7}, {7, 0, false, 7}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Stored);
        ConfigFiler::SetConfigInteger(2, QStringLiteral("DemoUsed"), c.Stored);
        ConfigFiler::SetConfigInteger(2, QStringLiteral("Feature.InvTracking"), 7);
        QList<int> shown;
        // Installed before the window is built, since the constructor itself asks for the tip.
        Registry::Entry<ScafoldServices::TServices>().ShowStartupTip = [&](int Tip) {
            shown.append(Tip);
            return c.Answer;
        };
        // Showing runs the start-up steps: the tips, then the option loading.
        Make(true);
        EXPECT_EQ(shown, c.Shown ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("DemoUsed"), -1), c.After);
        Form.reset();
    }
}

TEST_F(ScafoldFormTest, AfterDatasetSwitchForTheDemonstrationDataset)
{
    TScafoldForm *form = Make();
    MultiClient::CurrentClientID = 2;
    form->AfterDatasetSwitch(0);
    // The window was never shown, so isVisible() would be false in either case. isVisibleTo()
    // tells whether the label would appear if the window did.
    EXPECT_TRUE(form->DemoLabel()->isVisibleTo(form));
    EXPECT_EQ(form->Item(QStringLiteral("DemoSwitch"))->text(), QStringLiteral("Switch to Main Database"));
    // Going back to dataset 1 must undo both changes, so the label and the menu text follow the
    // current dataset and not the last switch made.
    MultiClient::CurrentClientID = 1;
    form->AfterDatasetSwitch(0);
    EXPECT_FALSE(form->DemoLabel()->isVisibleTo(form));
    EXPECT_EQ(form->Item(QStringLiteral("DemoSwitch"))->text(), QStringLiteral("Switch to Demonstration Data"));
}

TEST_F(ScafoldFormTest, ReminderPopupsFollowTheOptionBits)
{
    TScafoldForm *form = Make();
    int reminders = 0;
    Registry::Entry<ScafoldServices::TServices>().ShowReminderPopup = [&] { ++reminders; };
    // The options are bits: 4 alone brings no reminder, while 2 brings one. The counter is not
    // reset between the calls, so 1 at the end belongs to the second.
    form->AfterDatasetSwitch(4);
    EXPECT_EQ(reminders, 0);
    form->AfterDatasetSwitch(2);
    EXPECT_EQ(reminders, 1);
}

TEST_F(ScafoldFormTest, OptionLoadingOnAFreshDesktopAndAScreenshot)
{
    UserCaps::SetUserIsAdmin(true);
    Make(false);
    Form->resize(1052, 694);
    Form->show();
    EXPECT_TRUE(Form->Item(QStringLiteral("PrecisionMenu"))->isVisible());
    EXPECT_FALSE(Form->Item(QStringLiteral("MultiClient1"))->isVisible());
    // The chemical database library is not beside the test program: the note says so once per run.
    int notes = 0;
    for (const auto &m : Shell.Messages)
        notes += m.Text.startsWith(QStringLiteral("Unable to locate the Chemical Database prerequisites")) ? 1 : 0;
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(ProgramOptions::Flags().UseKestrabase);
    EXPECT_FALSE(Form->Item(QStringLiteral("ChemicalDatabase1"))->isVisible());
    // Lets pending layout and paint events run, so the picture shows the finished window.
    QCoreApplication::processEvents();
    const QImage shot = Form->grab().toImage();
    // The image is measured in device pixels and the window in logical ones, so the two are equal
    // on a display with a pixel ratio of 1.
    EXPECT_EQ(shot.size(), Form->size());
    // VEK_SCREENSHOT_DIR keeps the picture for a look by eye.
    const QString folder = qEnvironmentVariable("VEK_SCREENSHOT_DIR", TestSupport::SandboxDir());
    EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("ScafoldForm.png"))));
}

} // namespace

namespace {

// The program options reach the records library when the options are set.
TEST_F(ScafoldFormTest, ProgramOptionsReachTheAreaRecords)
{
    TScafoldForm *form = Make();
    // This flag is a static of the records library and no fixture method resets it, so the guard
    // puts it back even when the check fails.
    const auto reset = qScopeGuard([] { AreaInfo::OverheadPaddocksInUse = false; });
    // (Setting the options also decides whether this user may write shared settings: written first.)
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("GeneralOverheads"), true);
    form->SetProgramOptions(false);
    EXPECT_TRUE(AreaInfo::OverheadPaddocksInUse);
}

// The items of Menu down its sub-menus, one line each: caption, shown, enabled.
QStringList MenuLines(const QMenu *Menu, const QString &Indent = QString())
{
    QStringList lines;
    for (const QAction *item : Menu->actions()) {
        lines << Indent + item->text() + (item->isVisible() ? QStringLiteral(" | shown") : QStringLiteral(" | hidden")) +
                     (item->isEnabled() ? QStringLiteral(" | on") : QStringLiteral(" | off"));
        if (item->menu())
            lines << MenuLines(item->menu(), Indent + QStringLiteral("  "));
    }
    return lines;
}

// The backup button's drop-down (the utilities pop-up) is a copy of the backup menu as the options leave it: the
// items of a data-merging sub-menu follow its own state, in the menu and in the copy.
TEST_F(ScafoldFormTest, UtilitiesPopUpCopiesTheBackupMenuAsTheOptionsLeaveIt)
{
    TScafoldForm *form = Make();
    // The options decide which items are shown and enabled, so they are applied before either menu
    // is read.
    form->SetProgramOptions(false);
    const QMenu *backup = form->Item(QStringLiteral("BackUpandRestoreDataFiles1"))->menu();
    QMenu *popup = form->Popup(QStringLiteral("UtilitiesMenu"));
    ASSERT_TRUE(backup && popup);
    EXPECT_EQ(form->OptionBox(QStringLiteral("btnBackupRestore"))->DropDownMenu(), popup);
    const QStringList lines = MenuLines(backup);
    EXPECT_EQ(MenuLines(popup), lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("&Backup Data Files... | shown | on"))) << lines.join(u'\n').toStdString();
    for (const char *name : {"DataMergingforMaster1", "DataMergingforRemote1"}) {
        const QAction *merging = form->Item(QString::fromLatin1(name));
        // Items inside a merging sub-menu are expected to be enabled exactly when the entry that
        // opens it is visible, so a hidden sub-menu has no usable item in it.
        for (const QAction *item : merging->menu()->actions())
            EXPECT_EQ(item->isEnabled(), merging->isVisible()) << name << ' ' << item->text().toStdString();
    }
}

} // namespace

namespace {

// The pasture planner as the main window sees it: a form of that name whose panel is docked, and its hooks.
TEST_F(ScafoldFormTest, TheDockedPlannerSetsItsPagePanelsAndTakesTheirClicks)
{
    TScafoldForm *form = Make();
    form->resize(900, 600);
    ScafoldWiring::Register();
    auto &services = Registry::Entry<ScafoldServices::TServices>();
    auto &planner = Registry::Entry<Global::TPastureBudgetViewHooks>();
    bool docked = false;
    QList<int> clicked;
    int asked = 0;
    // The hooks capture locals by reference, and the guard further down empties them before those
    // locals go out of scope, also when a fatal assertion leaves early.
    planner.Docked = [&] { return docked; };
    planner.CheckUnsavedPlans = [&](bool) {
        ++asked;
        return false;
    };
    planner.SelectPageFromStatusPanel = [&](int Panel) { clicked << Panel; };
    auto reset = qScopeGuard([&] { planner = Global::TPastureBudgetViewHooks(); });
    // Not docked: the close check answers true without asking.
    EXPECT_TRUE(services.PastureBudgetCanClose(false));
    EXPECT_EQ(asked, 0);

    QWidget view;
    view.setObjectName(QStringLiteral("fmPastureBudgetView"));
    auto *panel = new QWidget(&view);
    Global::SetMainPanel(panel);
    // Declared after the view, so it runs before the view and its panel are destroyed, and the
    // main panel never points to a deleted widget.
    auto undock = qScopeGuard([] { Global::SetMainPanel(nullptr); });
    docked = true;
    // Once docked, the planner is asked and its refusal is passed on as the answer. The counter
    // goes from 0 to 1, which shows that the earlier true came without asking.
    EXPECT_FALSE(services.PastureBudgetCanClose(false));
    EXPECT_EQ(asked, 1);

    const auto &bar = Registry::Entry<Global::TViewStatusBar>();
    ASSERT_TRUE(bar.SetPanels && bar.ClientWidth && bar.FirstPanelWidth);
    TScafoldStatusBar *status = form->StatusBar1();
    status->resize(900, 24);
    const int width = bar.ClientWidth();
    EXPECT_EQ(width, status->width());
    QList<Global::TViewStatusPanel> pages;
    for (const char *text : {"Main", "Paddock PGR", "Supplements"})
        pages << Global::TViewStatusPanel{QString::fromLatin1(text), 80, QLatin1String(text) == QLatin1String("Main"), true};
    pages << Global::TViewStatusPanel{QString(), 20, false, false};
    // The first argument is the width left for the second panel. The pages take 3 times 80 and 20
    // for the filler, 260 in all, so the first panel, the second panel and the pages together fill
    // the bar exactly.
    bar.SetPanels(width - bar.FirstPanelWidth() - 260, pages);
    // Two fixed panels and four pages make 6. The pages start at index 2, so "Main" is panel 2 and
    // "Paddock PGR" panel 3.
    ASSERT_EQ(status->PanelCount(), 6);
    EXPECT_EQ(status->PanelText(3), QStringLiteral("Paddock PGR"));
    EXPECT_EQ(status->Panels()[1].Width, width - bar.FirstPanelWidth() - 260);
    EXPECT_TRUE(status->Panels()[2].Lowered);
    EXPECT_TRUE(status->PanelLook(2).Bold); // the planner's look: the current page stands out

    // A click on a raised page panel goes to the planner; the lowered one does nothing.
    status->StatusBar1MouseDown(status->PanelRect(3).center().x(), 5);
    status->StatusBar1MouseDown(status->PanelRect(2).center().x(), 5);
    // The number handed to the planner is the index in the status bar, fixed panels included, not
    // the position among the pages. The click on the lowered panel 2 adds nothing.
    EXPECT_EQ(clicked, QList<int>{3});
    // Panels after the first two go when the planner takes them away.
    bar.SetPanels(width - bar.FirstPanelWidth(), {});
    EXPECT_EQ(status->PanelCount(), 2);
}

} // namespace

namespace {

// Every action of the main window has its own number, the same for its name in any run; a number runs its
// action through the wiring, and a number no action carries does nothing.
TEST_F(ScafoldFormTest, CommandNumbersRunTheirActions)
{
    TScafoldForm *form = Make();
    ScafoldWiring::Register();
    QHash<int, QString> numbers;
    for (QAction *action : form->findChildren<QAction *>()) {
        if (action->objectName().isEmpty())
            continue;
        const int n = MenuCommandNumbers::NumberOf(action->objectName());
        EXPECT_GT(n, 0);
        // Two actions may share a name and then share its number. What must not happen is one
        // number for two different names, because a number would then run the wrong command.
        EXPECT_FALSE(numbers.contains(n) && numbers.value(n) != action->objectName())
            << numbers.value(n).toStdString() << " " << action->objectName().toStdString();
        numbers.insert(n, action->objectName());
    }
    EXPECT_GT(numbers.size(), 100);
    // Fixed values: a stored favourite's number keeps meaning the same command.
    EXPECT_EQ(MenuCommandNumbers::NumberOf(QStringLiteral("Favourites1")), MenuCommandNumbers::NumberOf(QStringLiteral("Favourites1")));
    EXPECT_NE(MenuCommandNumbers::NumberOf(QStringLiteral("Favourites1")), MenuCommandNumbers::NumberOf(QStringLiteral("Favourites2")));
    // Clearing the top bit keeps the result positive as an int: 0xE40C292C becomes 0x640C292C. The
    // literal pins the calculation itself, so changing it fails here before it can turn stored
    // numbers into other commands.
    EXPECT_EQ(MenuCommandNumbers::NumberOf(QStringLiteral("a")), int(0xE40C292Cu & 0x7FFFFFFFu));
    int diary = 0;
    Scafold::RegisterMenuCommand(QStringLiteral("PaddockActivitiesDiary1"), [&] { ++diary; });
    EXPECT_TRUE(MenuCommandNumbers::RunCommandNumber(MenuCommandNumbers::NumberOf(QStringLiteral("PaddockActivitiesDiary1"))));
    EXPECT_EQ(diary, 1);
    // Counts up from 1 to the first number no action carries, so the check does not depend on a
    // fixed number that a new action might one day receive.
    int unknown = 1;
    while (numbers.contains(unknown))
        ++unknown;
    EXPECT_FALSE(MenuCommandNumbers::RunCommandNumber(unknown));
    EXPECT_EQ(diary, 1);
    // An unknown number is ignored quietly: it reports false, shows no message and leaves nothing
    // in the error trap.
    EXPECT_TRUE(Shell.Messages.empty() && Shell.Traps.empty());
    Scafold::RegisterMenuCommand(QStringLiteral("PaddockActivitiesDiary1"), nullptr);
    // The fixture does not reset this registry entry, so it is emptied by hand and later tests
    // start without a number runner.
    Registry::Entry<MenuCommandNumbers::TRunCommandNumber>() = nullptr;
}

} // namespace
