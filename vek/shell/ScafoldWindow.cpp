// The main window's life: show, close query and close, the toolbar layout, the logos, the default screen, the
// keyboard chords, the calculator and the application events.

#include "vek/shell/ScafoldForm.h"

#include "vek/db/TempReportFiles.h"

#include "vek/shell/OptionBox97.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/base/VekMessage.h"

#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ProgramOptions.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Start and End lines are written by hand around a routine's body, so a new early return in a
// traced routine needs its own End line, as the refusals in FormCloseQuery have.
void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(Routine, Text);
}

// Stays true when UseViticulture is set as well. With both flags on, this answers true while
// CropDiaryEdition answers false, so choose between the two with care. The flags are read afresh
// on each call.
bool CropOnlyEdition()
{
    return Version::Flags().UseCropOnly;
}

// The narrower test: crop only and without viticulture. It decides where the client choice and the
// report budget are left out, whereas CropOnlyEdition decides about the pasture budgets.
bool CropDiaryEdition()
{
    return Version::Flags().UseCropOnly && !Version::Flags().UseViticulture;
}

// The livestock and individual-animal tables the delete chord empties, in the order they are emptied.
const char *const kLivestockTables[] = {"SA_AllAnimals", "SA_TraitRecs", "SA_Jobs",     "SA_Matings",
                                        "SA_StkdPdks",   "SA_VIDList",   "LS_MobStats", "LS_MobRecs",
                                        "LS_Moves",      "LS_StkdPdks",  "LS_Splits"};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Show

void TScafoldForm::SetScheme()
{
    // The log lines of this method carry the routine name "Scafold.Create()", so search the log
    // for that name rather than for SetScheme.
    const QString routine = QStringLiteral("Scafold.Create()");
    Trace(routine, QStringLiteral("Start Set Scheme"));
    try {
        QString name;
        // Until the VEKQA flag has been stored, no stored scheme is looked at: "Default" is used
        // and saved, and the flag is set. Later runs find the flag and read the name under the
        // same first argument, 5, with which FormClose saves it.
        if (ConfigFiler::GetConfigBoolean(4, QStringLiteral("VEKQA"), false)) {
            name = ConfigFiler::GetConfigString(5, QStringLiteral("ColourScheme"), QStringLiteral("Default"));
        } else {
            name = QStringLiteral("Default");
            ConfigFiler::SetConfigString(4, QStringLiteral("ColourScheme"), name);
            ConfigFiler::SetConfigBoolean(4, QStringLiteral("VEKQA"), true);
        }
        // The name can be empty only when an empty string was stored. The scheme then stays as it
        // is, and the log says so.
        if (!name.isEmpty()) {
            dbUtil::DebugLogLine(QStringLiteral("Using Scheme \"") + name + QStringLiteral("\""));
            // Without the shared ovGlobal object nothing is applied. FormClose allows for the same
            // case and then stores "Default".
            if (ovGlobal) {
                ovGlobal->SetScheme(name);
                ovGlobal->SetFlatStyle(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ColourSchemeFlat"), false));
            }
            dbUtil::DebugLogLine(QStringLiteral("Adjusting ToolBar Images"));
        } else {
            dbUtil::DebugLogLine(QStringLiteral("No Scheme available? (s = \"\")"));
        }
    } catch (...) {
        // Caught only to complete the Start and End pair in the log. The rethrow hands the failure
        // on to the caller unchanged.
        Trace(routine, QStringLiteral("End Set Scheme"));
        throw;
    }
    Trace(routine, QStringLiteral("End Set Scheme"));
}

// Qt sends a show event each time the window is shown again, so FShown lets the first-time work in
// FormShow run once per window.
void TScafoldForm::showEvent(QShowEvent *Event)
{
    QMainWindow::showEvent(Event);
    if (FShown)
        return;
    // Set before FormShow runs, because a tip shown from there may let further events in. A second
    // show event arriving meanwhile must not start FormShow again.
    FShown = true;
    AppHooks::Guarded([this] { FormShow(); });
}

// Offers the start-up tips first and then brings the window in line with the dataset through
// AfterDatasetSwitch. The second step also runs when no tip service is registered.
void TScafoldForm::FormShow()
{
    const QString routine = QStringLiteral("Scafold.FormShow()");
    Trace(routine, QStringLiteral("Start"));
    const auto &services = Registry::Entry<ScafoldServices::TServices>();
    if (services.ShowStartupTip) {
        // Each tip has its own counter in the configuration, so finishing with one does not
        // silence the other.
        const std::pair<const char *, int> tips[] = {{"DemoUsed", 0}, {"Feature.InvTracking", 1}};
        for (const auto &[key, tip] : tips) {
            const int count = ConfigFiler::GetConfigInteger(2, QString::fromLatin1(key), 0);
            // A missing counter reads as 0, so a tip is offered at counts 0 to 6, seven times in
            // all. At count 6 the stored value becomes 7 and the test fails from then on. A result
            // of 7 stores 7 at once, which ends that tip after a single showing.
            if (count <= 6) {
                const int result = services.ShowStartupTip(tip);
                ConfigFiler::SetConfigInteger(2, QString::fromLatin1(key), result == 7 ? 7 : count + 1);
            }
        }
    }
    AfterDatasetSwitch(7);
    Trace(routine, QStringLiteral("End"));
}

// ---------------------------------------------------------------------------------------------------------------
// Close

bool TScafoldForm::CheckPastureBudgets(bool Ask)
{
    // False here does not come from an unsaved plan. A caller that reads false as a refusal has to
    // test the edition first, as FormCloseQuery does.
    if (CropOnlyEdition())
        return false;
    const auto &check = Registry::Entry<ScafoldServices::TServices>().PastureBudgetCanClose;
    // With no service registered there is nothing that could object, so the answer is true.
    // Otherwise the registered check decides, and Ask is passed on to it.
    return check ? check(Ask) : true;
}

// Puts the questions that can keep the window open: pasture budgets, map changes, then the backup.
// A false answer makes closeEvent ignore the close. No settings are saved and no databases are
// closed here; that waits for FormClose.
bool TScafoldForm::FormCloseQuery()
{
    const QString routine = QStringLiteral("Scafold.FormCloseQuery()");
    Trace(routine, QStringLiteral("Start"));
    const auto &services = Registry::Entry<ScafoldServices::TServices>();
    bool canClose = true;
    dbUtil::DebugLogLine(QStringLiteral("Checking Pasture Budgets"));
    // Comes before the main panel is cleared, because the registered check consults the planner
    // only while it is docked. A refusal at this point also leaves the docked screen where it was.
    if (!CropOnlyEdition() && !CheckPastureBudgets(false)) {
        Trace(routine, QStringLiteral("End"));
        return false;
    }
    dbUtil::DebugLogLine(QStringLiteral("Setting Main Panel"));
    Global::SetMainPanel(nullptr);
    dbUtil::DebugLogLine(QStringLiteral("Checking Map Changes"));
    // A missing service counts as no map changes to save. A false answer from the service stops
    // the close before the backup is offered.
    if (services.AskSaveMapChanges && !services.AskSaveMapChanges()) {
        Trace(routine, QStringLiteral("End"));
        return false;
    }
    if (ProgramOptions::Flags().BackupOnExit) {
        // Three outcomes: Yes backs up and lets the close go on, No goes on without a backup, and
        // any other answer keeps the window open.
        const int answer = VekMessage::AskYesNoCancelYesDefault(
            QStringLiteral("Backup Data"), QStringLiteral("Confirmation"),
            QStringLiteral("\nWould you like to backup your data now?"), VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer == VekMessage::mrYes) {
            // The timers stand still while the dataset is switched and copied. They are started
            // again on both ways out: after an error the exception leaves closeEvent's canClose at
            // false, so the window stays in use and needs them.
            StopRunningTimers();
            try {
                dbUtil::DebugLogLine(QStringLiteral("Switching to Main Dataset"));
                // The backup is started from the main dataset, so the switch has to come before
                // it.
                if (services.SwitchToDB)
                    services.SwitchToDB(1, TSwitchOptions(), TValidateOptions());
                dbUtil::DebugLogLine(QStringLiteral("Backing Up Data"));
                // The registered service comes first. The menu command of the same name stands in
                // only when no service was registered.
                if (services.BackupData)
                    services.BackupData();
                else
                    RunMenuCommand(QStringLiteral("BackupData"));
            } catch (...) {
                ReStartStoppedTimers();
                throw;
            }
            ReStartStoppedTimers();
        } else if (answer != VekMessage::mrNo) {
            canClose = false;
        }
    }
    Trace(routine, QStringLiteral("End"));
    return canClose;
}

// The work of closing, run once the close has been agreed. It is split into three try blocks so
// that a failure in one, say while saving a setting, is logged and the later ones still run. No
// exception caught here goes back to closeEvent, which accepts the event afterwards.
void TScafoldForm::FormClose()
{
    const QString routine = QStringLiteral("Scafold.FormClose()");
    Trace(routine, QStringLiteral("Start"));
    const auto &services = Registry::Entry<ScafoldServices::TServices>();
    try {
        StopRunningTimers();
        dbUtil::DebugLogLine(QStringLiteral("Closing Calculator"));
        // Only the calculator this program started: another program's window is none of ours.
        if (FCalculator && FCalculator->state() != QProcess::NotRunning) {
            // Asks the program to end and waits up to 2000 milliseconds. One that has not ended by
            // then is killed, so closing is held up by about two seconds at most here.
            FCalculator->terminate();
            if (!FCalculator->waitForFinished(2000))
                FCalculator->kill();
        }
        dbUtil::DebugLogLine(QStringLiteral("Saving ToolBar Options"));
        SaveToolbarLayout();
        dbUtil::DebugLogLine(QStringLiteral("Saving Screen Options"));
        // isVisibleTo(this) tells whether the bar would show if the window were shown. isVisible
        // would answer false for a window that is already hidden and so store the wrong setting.
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("ScrStatusbar"), FStatusBar->isVisibleTo(this));
        ConfigFiler::SetConfigString(5, QStringLiteral("ColourScheme"),
                                     ovGlobal ? ovGlobal->SchemeName : QStringLiteral("Default"));
        dbUtil::DebugLogLine(QStringLiteral("Saving Last Dataset in Use"));
        // Must come before the switch to the main dataset further down; after that switch the
        // current client name would no longer be the dataset the user was working in.
        ConfigFiler::SetConfigString(2, QStringLiteral("LastDatasetInUse"), MultiClient::GetCurrentClientName());
        dbUtil::DebugLogLine(QStringLiteral("Freeing Help System"));
        Global::SetHelpFile(QString());
        if (Version::Flags().UseSA) {
            dbUtil::DebugLogLine(QStringLiteral("Setting IAR menu tag"));
            ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), -1);
        }
        dbUtil::DebugLogLine(QStringLiteral("Removing Temp Files"));
        RemoveTempReportFiles();
    } catch (...) {
        dbUtil::DebugLogLine(AppHooks::ExceptionMessage(std::current_exception()));
    }
    try {
        // In private data mode no switch is made, and the databases are closed from whichever
        // dataset is current.
        if (!MultiClient::PrivateDataMode()) {
            dbUtil::DebugLogLine(QStringLiteral("Switching to Main Dataset"));
            if (services.SwitchToDB)
                services.SwitchToDB(1, TSwitchOptions{soAppIsClosing},
                                    TValidateOptions{vdBypassDDF, vdBypassSystemDataUpdates});
        }
    } catch (...) {
        dbUtil::DebugLogLine(AppHooks::ExceptionMessage(std::current_exception()));
    }
    try {
        dbUtil::DebugLogLine(QStringLiteral("Closing ALL Databases"));
        // Last, because the dataset switch above still needs the databases. It has its own try
        // block, so it is reached even when that switch failed.
        dbUtil::CloseAllDatabases();
    } catch (...) {
        dbUtil::DebugLogLine(AppHooks::ExceptionMessage(std::current_exception()));
    }
    Trace(routine, QStringLiteral("End"));
}

QString TScafoldForm::TempReportFolder()
{
    return Global::ReportTempFolder();
}

void TScafoldForm::RemoveTempReportFiles()
{
    // Only the program's own temporary folder: never a shared or root folder.
    Global::RemoveTempReportFiles();
}

// Runs FormCloseQuery and then, if that agrees, FormClose. Closing from the exit menu command
// comes through here too, since it calls close().
void TScafoldForm::closeEvent(QCloseEvent *Event)
{
    // Once closing has gone through, a further close event is accepted without asking the
    // questions or saving the settings a second time.
    if (FClosed) {
        Event->accept();
        return;
    }
    // Starts as false so that a query ended by an exception counts as a refusal: the assignment in
    // the lambda is then never reached.
    bool canClose = false;
    AppHooks::Guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        Event->ignore();
        return;
    }
    // Set before FormClose, so a close event that arrives while it is still working takes the
    // short way out above.
    FClosed = true;
    FormClose();
    Event->accept();
}

// ---------------------------------------------------------------------------------------------------------------
// Toolbar layout

void TScafoldForm::SaveToolbarLayout()
{
    // As with the status bar, the toolbar's own setting is wanted, not whether the window happens
    // to be on screen at this moment.
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("ScrToolbar"), FToolbar->isVisibleTo(this));
    // The toolbar always sits in the window's top (or bottom) dock: its position there and row 0.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("ScrToolbarDockL"), FToolbar->x());
    ConfigFiler::SetConfigInteger(5, QStringLiteral("ScrToolbarDockT"), 0);
    // Stores 1 for the top dock and 2 for the bottom one. The value 0, which ToolbarPlacement
    // treats as not docked, is never written here.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("ScrToolbarTopDock"),
                                  toolBarArea(FToolbar) == Qt::BottomToolBarArea ? 2 : 1);
}

// Works out a placement from the stored settings and the sizes passed in, without touching the
// toolbar itself. A Dock other than 0 gives a docked placement, where missing positions read as 0;
// a Dock of 0 gives a free one, where they read as 10.
TScafoldForm::TToolbarPlacement TScafoldForm::ToolbarPlacement(int ScreenWidth, int ScreenHeight, int ToolbarWidth,
                                                               int ToolbarHeight)
{
    TToolbarPlacement p;
    p.Visible = ConfigFiler::GetConfigBoolean(5, QStringLiteral("ScrToolbar"), true);
    p.Dock = ConfigFiler::GetConfigInteger(5, QStringLiteral("ScrToolbarTopDock"), 1);
    if (p.Dock != 0) {
        p.Left = ConfigFiler::GetConfigInteger(5, QStringLiteral("ScrToolbarDockL"), 0);
        p.Top = ConfigFiler::GetConfigInteger(5, QStringLiteral("ScrToolbarDockT"), 0);
        // Keeps a position that left the toolbar far off screen, for instance on a wider screen,
        // from being used again. With a screen width of 1024 and a toolbar width of 300, values
        // from -300 to 1024 are kept, while -301 or 1025 becomes 0.
        if (p.Left > ScreenWidth || p.Left < -ToolbarWidth)
            p.Left = 0;
        // A docked toolbar sits in row 0, so any other stored top is dropped.
        if (p.Top != 0)
            p.Top = 0;
    } else {
        p.Left = ConfigFiler::GetConfigInteger(5, QStringLiteral("ScrToolbarDockL"), 10);
        p.Top = ConfigFiler::GetConfigInteger(5, QStringLiteral("ScrToolbarDockT"), 10);
        if (p.Left > ScreenWidth || p.Left < -ToolbarWidth)
            p.Left = 10;
        // The free placement is checked in height as well. With a screen height of 768 and a
        // toolbar height of 30, a stored top of 800 falls back to 10, and so does -31.
        if (p.Top > ScreenHeight || p.Top < -ToolbarHeight)
            p.Top = 10;
    }
    return p;
}

void TScafoldForm::RestoreToolbarLayout()
{
    // Takes the screen the window is on, else the primary screen. With neither, a size of 1024 by
    // 768 stands in so that the range checks still have limits to work with.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    // The whole result is kept in FToolbarPlacement, but only Visible is applied to the toolbar
    // here.
    FToolbarPlacement = ToolbarPlacement(size.width(), size.height(), FToolbar->width(), FToolbar->height());
    FToolbar->setVisible(FToolbarPlacement.Visible);
    // A floating toolbar is not offered: the toolbar stays docked at the top, where the dock position is kept.
    if (toolBarArea(FToolbar) != Qt::TopToolBarArea)
        addToolBar(Qt::TopToolBarArea, FToolbar);
}

// ---------------------------------------------------------------------------------------------------------------
// Logos

QString TScafoldForm::EditionPictureForm()
{
    // The first matching flag wins, so the order matters when several are set. An edition with
    // both UseViticulture and UseCropOnly gets a viticulture name, and UseEnterprise overrides all
    // the others. With none of the tested flags set, the general form name is returned.
    const Version::TVersionFlags &v = Version::Flags();
    if (v.UseEnterprise)
        return QStringLiteral("TImages4LunarthForm");
    if (v.UseViticulture)
        return v.SecondViticultureEdition ? QStringLiteral("TImages4QuoravelForm")
                                          : QStringLiteral("TImages4MeradoForm");
    if (v.UseTalmerend)
        return QStringLiteral("TImages4TalmerendForm");
    if (v.UseCropOnly)
        return QStringLiteral("TImages4VekSedrowick");
    return QStringLiteral("TImages4VekForm");
}

void TScafoldForm::SetLogoLayouts()
{
    const QString form = EditionPictureForm();
    // This method runs on every resize, so the pictures are loaded or drawn again only when the
    // edition's form name has changed since the last layout.
    if (form != FLogoForm) {
        FLogoForm = form;
        FLogo1->setPixmap(EditionLogo(form, 1));
        FLogo1->adjustSize();
        const QPixmap second = EditionLogo(form, 2);
        FLogo2->setPixmap(second);
        FLogo2->adjustSize();
        // A missing second picture comes back as a null pixmap. Hiding the label then makes the
        // placement below treat the first logo as the only one.
        FLogo2->setVisible(!second.isNull());
    }
    QWidget *site = centralWidget();
    // The desk fills the whole client area and is lowered behind the widgets that share it.
    FDesk->setGeometry(site->rect());
    FDesk->lower();
    const int clientHeight = site->height();
    const int clientWidth = site->width();
    const bool logo2 = FLogo2->isVisibleTo(this);
    // The logos sit above the status bar already (it is outside the client area here).
    const int y = clientHeight - (logo2 ? FLogo2->height() : FLogo1->height()) - 5;
    // The lowest logo ends 5 pixels above the bottom and the first logo 7 pixels from the right.
    // In a client area of 1000 by 600 with a single logo of 200 by 40, x is 793 and y is 555.
    const int x = clientWidth - (FLogo1->width() + 7);
    int h = 0;
    // With two logos the second takes the bottom place and the first stands 2 pixels above it,
    // both starting at the same x. If the second is 30 high and the first 40 in a height of 600,
    // they are placed at 565 and 523.
    if (logo2) {
        FLogo2->move(x, y);
        FLogo1->move(x, y - FLogo1->height() - 2);
        h = FLogo2->height();
    } else {
        FLogo1->move(x, y);
        h = FLogo1->height();
    }
    // Raised after the desk was lowered, so the logos stay above whatever else lies in the client
    // area.
    FLogo1->raise();
    FLogo2->raise();
    FEnterpriseLabel->hide();
    FKZQEnterpriseLabel->hide();
    // A label is sized to its text once, before it is first placed to be shown: the demonstration label on the
    // demonstration data (shown after this layout), the edition labels below.
    const auto fitted = [](QLabel *Label) {
        // Qt sets WA_Resized when a widget is given an explicit size, and adjustSize does so as
        // well. The attribute therefore serves as the mark that a label has already been fitted.
        if (!Label->testAttribute(Qt::WA_Resized))
            Label->adjustSize();
        return Label;
    };
    if (MultiClient::CurrentClientID == 2 || FDemoLabel->isVisibleTo(this))
        fitted(FDemoLabel);
    // y + h is the bottom edge of the lowest logo, so the label's lower edge lines up with it.
    // With y 555, h 40 and a label 20 high, the label goes to 575. It is moved even while hidden,
    // ready for being shown later.
    FDemoLabel->move(10, y + h - FDemoLabel->height());
    const Version::TVersionFlags &v = Version::Flags();
    if (v.UseEnterprise) {
        fitted(FEnterpriseLabel)->move(10, y + h - FEnterpriseLabel->height());
        FEnterpriseLabel->show();
    } else if (v.UseKZQ) {
        fitted(FKZQEnterpriseLabel)->move(10, y + h - FKZQEnterpriseLabel->height());
        FKZQEnterpriseLabel->show();
    }
    // The edition labels and the demonstration label share the same bottom left place, so only one
    // kind may show there.
    if (v.UseEnterprise || v.UseKZQ)
        FDemoLabel->hide();
    FDemoLabel->raise();
}

// The caller has to expect a null pixmap: it is the normal answer for Index 2 when the edition has
// no second picture file. For Index 1 there is always a picture, since the name plate is drawn
// when no file loads.
QPixmap TScafoldForm::EditionLogo(const QString &Form, int Index)
{
    // The edition's pictures: "<form>_<n>.png" among the program's images, else a drawn name plate.
    const QString file = QDir(Global::GetAppPath()).filePath(QStringLiteral("images/%1_%2.png").arg(Form).arg(Index));
    QPixmap pixmap;
    // A file that exists but cannot be loaded as a picture is treated like a missing one.
    if (QFile::exists(file) && pixmap.load(file))
        return pixmap;
    if (Index != 1)
        return QPixmap();
    const QString text = Form == QLatin1String("TImages4VekSedrowick")
                             ? QStringLiteral("VEK Crop Diary")
                             : QStringLiteral("VEK ") + Version::ProgramVersion;
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(20);
    f.setBold(true);
    const QFontMetrics metrics(f);
    // The plate is the text's size plus a margin of 12 pixels left and right and 6 above and
    // below, so its size follows the font metrics.
    pixmap = QPixmap(metrics.horizontalAdvance(text) + 24, metrics.height() + 12);
    // A pixmap created by size alone has undefined content. Clearing it also leaves the corners
    // outside the rounded plate see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 102, 51));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(pixmap.rect().adjusted(0, 0, -1, -1), 8, 8);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

void TScafoldForm::resizeEvent(QResizeEvent *Event)
{
    QMainWindow::resizeEvent(Event);
    // The logos and labels are placed by fixed coordinates, so each resize needs a new layout,
    // except once the application is ending.
    if (Global::ApplicationTerminated())
        return;
    SetLogoLayouts();
}

// ---------------------------------------------------------------------------------------------------------------
// Default screen and activation

void TScafoldForm::ShowDefaultScreen(bool Open)
{
    // Drops a client choice still pending from before, so that it cannot open on the next
    // activation in place of the screen chosen now.
    SelectClientOnActivation = false;
    const int screen = ConfigFiler::GetConfigInteger(5, QStringLiteral("DefaultScreen"), 0);
    // Writes back the value just read, so that the setting exists, as 0, after the first run. This
    // happens even when Open is false and no screen is opened.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("DefaultScreen"), screen);
    if (Global::ApplicationTerminated() || !Open)
        return;
    const ProgramOptions::TProgramFlags &flags = ProgramOptions::Flags();
    switch (screen) {
    case 1:
        RunMenuCommand(QStringLiteral("FarmMap"));
        break;
    case 2:
        // Screens that depend on a feature are passed over without a message when that feature is
        // off; the stored choice itself is kept.
        if (ProgramOptions::LastInputs().Livestock)
            RunMenuCommand(QStringLiteral("LivestockActivitiesDiary"));
        break;
    case 3:
        if (flags.WoolSystem)
            RunMenuCommand(QStringLiteral("WoolSystem"));
        break;
    case 4:
        RunMenuCommand(QStringLiteral("PaddockActivitiesDiary"));
        break;
    case 5:
        RunMenuCommand(QStringLiteral("PaddockSeasonSummary"));
        break;
    case 6: {
        QAction *select = Item(QStringLiteral("Selectaclient1"));
        // The client choice is made only when the user could pick the menu item personally and
        // nothing has suppressed it.
        if (!ClientChoiceSuppressed && select->isEnabled() && select->isVisible()) {
            // The flag hands the request to ApplicationEvents1Activate, which opens the choice
            // when the window becomes active.
            SelectClientOnActivation = true;
            if (QApplication::activeWindow() == this)
                activateWindow();
            // If an activation has already been handled by now, the flag is down and the choice
            // has been dealt with. If it is still up, the handler is called directly, so the
            // choice appears once and not twice.
            if (SelectClientOnActivation)
                ApplicationEvents1Activate();
        }
        break;
    }
    // The default value 0 and unknown numbers open nothing.
    default:
        break;
    }
}

// Opens the client choice when ShowDefaultScreen has asked for it. It runs on every activation of
// the window, so the flag is what keeps the choice from appearing each time the user comes back to
// the program.
void TScafoldForm::ApplicationEvents1Activate()
{
    if (Global::ApplicationTerminated())
        return;
    try {
        if (CropDiaryEdition()) {
            raise();
        } else {
            QAction *select = Item(QStringLiteral("Selectaclient1"));
            if (SelectClientOnActivation && !ClientChoiceSuppressed && select->isEnabled() && select->isVisible()) {
                // Cleared before the command runs, because a dialog opened by it gives the window
                // a new activation when it closes, and that would start the choice again.
                SelectClientOnActivation = false;
                RunMenuCommand(QStringLiteral("Selectaclient1"));
            }
        }
    } catch (...) {
        // A failure is logged and goes no further, as this runs in the middle of an activation
        // event.
        dbUtil::DebugLogLine(QStringLiteral("Scafold.ApplicationEvents1Activate() - ") +
                             AppHooks::ExceptionMessage(std::current_exception()));
    }
    // A request lasts for one activation. If the menu item was disabled or the command failed, it
    // is dropped rather than tried again later.
    SelectClientOnActivation = false;
}

void TScafoldForm::changeEvent(QEvent *Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::LocaleChange) {
        AppHooks::Guarded([] {
            // The formats are set before the view is refreshed, so that the refreshed screen
            // already uses them. The refresh takes place even when no format service is
            // registered.
            if (const auto &formats = Registry::Entry<ScafoldServices::TServices>().SetDateTimeFormats)
                formats();
            Global::RefreshMainPanelView(0);
        });
    } else if (Event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Qt sends ActivationChange both when a window gains and when it loses activation; the
        // isActiveWindow test lets only the gain through.
        ApplicationEvents1Activate();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Small services of the menu commands

void TScafoldForm::CheckFarmMapOpen(bool Open)
{
    // Serves commands in two ways. With Open false it is a precondition: unless the map is docked,
    // EAbort ends the calling command. With Open true it shows the map, whether or not it is there
    // already. A missing FarmMapViewExists service counts as no map.
    const auto &services = Registry::Entry<ScafoldServices::TServices>();
    const bool exists = services.FarmMapViewExists && services.FarmMapViewExists();
    if (!Open) {
        if (!exists)
            throw EAbort(QString());
        return;
    }
    if (services.ShowFarmMap)
        services.ShowFarmMap();
}

// Sets Scafold::ReportBudgetID for the report about to run: to the selected budget, or to 0 when
// none applies. The crop diary edition leaves the earlier value untouched.
void TScafoldForm::SetReportBudget(QAction *Sender)
{
    if (CropDiaryEdition())
        return;
    const auto &budget = Registry::Entry<ScafoldServices::TServices>().SelectedBudgetID;
    bool fromReportsMenu = false;
    // Sender sits in a sub-menu of the Reports menu: its menu's own item is a child of Reports1's menu.
    if (Sender) {
        QAction *reports = Item(QStringLiteral("Reports1"));
        // Walks up exactly one level: from the item to the menus holding it, then to the menus
        // holding those menus' own items. An item placed directly in the Reports menu does not
        // count, since that menu's own item is not inside the Reports menu.
        for (QObject *o : Sender->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu)
                continue;
            for (QObject *p : menu->menuAction()->associatedObjects())
                if (auto *parentMenu = qobject_cast<QMenu *>(p); parentMenu && parentMenu == reports->menu())
                    fromReportsMenu = true;
        }
    }
    // There is no selection when the command came from the Reports menu, when no budget service is
    // registered, or when the service has none to give. All three lead to budget 0.
    const std::optional<int> selected = fromReportsMenu || !budget ? std::nullopt : budget();
    if (!selected) {
        Scafold::ReportBudgetID = 0;
        return;
    }
    const int id = *selected;
    // An ID of 12 passes and is stored below. An ID of -999 brings the request to select a budget,
    // and EAbort then stops the command with ReportBudgetID still at its former value.
    if (!VekMessage::RequireSelection(
            id != -999, QApplication::applicationName(),
            QStringLiteral("Please select a %1 before proceeding.").arg(QStringLiteral("Budget"))))
        throw EAbort(QString());
    Scafold::ReportBudgetID = id;
}

// ---------------------------------------------------------------------------------------------------------------
// Calculator

void TScafoldForm::ShowCalculator()
{
    Global::RefreshActiveForm(false);
    // A calculator this program started and that still runs is used again; nobody else's window is touched.
    if (FCalculator && FCalculator->state() != QProcess::NotRunning)
        return;
    // A registered chooser replaces the search altogether. When it answers with an empty name, the
    // list below is not tried and the built-in calculator is used.
    const auto &chooser = Registry::Entry<ScafoldServices::TServices>().CalculatorProgram;
    QString program = chooser ? chooser() : QString();
    // The first program found on the search path wins, in the order of the list. If none is found,
    // the last lookup leaves the name empty for the test below.
    if (!chooser)
        for (const char *name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"})
            if (program = QStandardPaths::findExecutable(QString::fromLatin1(name)); !program.isEmpty())
                break;
    if (program.isEmpty()) {
        // No calculator program on this system: the controls' own calculator window, if there is one.
        AppHooks::Hooks().ShowCalculator();
        return;
    }
    // One process object, owned by the window, is kept and reused. It can run one program at a
    // time, which the test at the top ensures by returning while a calculator is still running.
    if (!FCalculator) {
        FCalculator = new QProcess(this);
        FCalculator->setObjectName(QStringLiteral("CalculatorProcess"));
    }
    FCalculator->setProgram(program);
    // start returns without waiting, so the signal below tells that a start was requested, not
    // that the program came up.
    FCalculator->start();
    Q_EMIT OutsideProgramStarted(program);
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void TScafoldForm::ShowDeskWhenUncovered()
{
    if (!FDesk)
        return;
    QWidget *docked = Global::MainPanel();
    // The desk gives way only to a main panel that is visible and lies in this very window. A
    // panel that is hidden or has been moved to a window of its own leaves the desk showing.
    FDesk->setVisible(!(docked && docked->isVisible() && docked->window() == this));
}

// Handles two kinds of event: children coming and going in the central widget, and key presses.
// The desk check is put off with a zero timer because a child may still be under construction when
// ChildAdded arrives, and the main panel may not have been updated yet.
bool TScafoldForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // A screen docked into the window or taken back out: the desk shows only while nothing lies over it.
    if ((Event->type() == QEvent::ChildAdded || Event->type() == QEvent::ChildRemoved) && Watched == centralWidget())
        QTimer::singleShot(0, this, [this] { ShowDeskWhenUncovered(); });
    // The window sees every key before the focused control, as the form's key preview did.
    if (Event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(Watched);
        // Keys pressed in a dialog or another window pass through untouched, so the chords work
        // only within the main window.
        if (widget && widget->window() == this) {
            auto *key = static_cast<QKeyEvent *>(Event);
            bool handled = false;
            AppHooks::Guarded([&] { handled = FormKeyDown(key->key(), key->modifiers()); });
            if (handled)
                return true;
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

// Returns true when the key was a chord and has been dealt with; eventFilter then swallows it, so
// the focused control does not see it. All other keys go on as usual.
bool TScafoldForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    const bool alt = Shift.testFlag(Qt::AltModifier);
    // Alt must be up here, so Ctrl+Alt+Shift+S is not taken for this chord.
    if (ctrl && shift && !alt && Key == Qt::Key_S) {
        RunMenuCommand(QStringLiteral("DataMaintenance2"));
        return true;
    }
    // All three modifiers, an administrator and the UseIAR input are required. If one is missing,
    // nothing is shown and the key goes on to the focused control.
    if (ctrl && alt && shift && Key == Qt::Key_F12 && UserCaps::UserIsAdmin() && ProgramOptions::LastInputs().UseIAR) {
        DeleteAllLivestockData();
        return true;
    }
    return false;
}

// Hands out a fresh list in the order of the constant array, which is also the order in which
// DeleteAllLivestockData empties the tables.
QStringList TScafoldForm::LivestockDeleteTables()
{
    QStringList tables;
    for (const char *name : kLivestockTables)
        tables.append(QString::fromLatin1(name));
    return tables;
}

void TScafoldForm::DeleteAllLivestockData()
{
    // Asked first, No being the default: one key chord must not wipe a business's records unasked.
    if (VekMessage::AskYesNoNoDefault(QApplication::applicationName(), QStringLiteral("Confirmation"),
                                      QStringLiteral("Delete ALL Livestock and Individual Animals Data?\n\nThis cannot "
                                                     "be undone."),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // The deletions run as one transaction, so that the tables are emptied together and not table
    // by table. The message below is reached only when the transaction ended without an exception.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
        for (const QString &table : LivestockDeleteTables())
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM ") + table);
    });
    VekMessage::ShowMessageBox(QApplication::applicationName(), QString(),
                               QStringLiteral("All Livestock and Individual Animals Data Deleted!"), VekMessage::mkNote,
                               VekMessage::taCenter);
}
