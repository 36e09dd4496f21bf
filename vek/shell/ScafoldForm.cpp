/*
 * Builds the main window and routes what the user chooses in it to registered commands. The
 * constructor collects the menu items by name, then adds the toolbar buttons to the same table,
 * fits the status bar with callbacks and finally connects the table's entries. A click passes
 * through the rights check of RunUserCommand to RunMenuCommand, which finds the command by name
 * and handles its errors. Progress display and the farm filter text share one status panel.
 * Pausing timers and restarting them work as a pair over two lists kept in step.
 */
#include "vek/shell/ScafoldForm.h"

#include "vek/shell/DeferredIcon.h"
#include "vek/shell/OptionBox97.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/ScafoldMenus.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/shell/StandardIcons.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ProgressForm.h"

#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QStatusTipEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>


namespace {

// Not an owner. Set as the constructor starts and cleared by the destructor of the window it still
// points to.
TScafoldForm *g_scafold = nullptr;

// The position is the contract, because rsl() finds a text by its index. Neighbouring literals
// without a comma between them form one entry: rsl(8) is the whole two-line sentence on reducing
// the database, and rsl(9) is "Repair Database". Inserting a text anywhere but at the end
// renumbers those after it. The %s places come back unfilled.
const char *const kTexts[] = {
    "Livestock Produce Items",
    "Livestock Produce Items and Breeds Lists",
    "Livestock Transport, Yards and Other Charges",
    "Print any %s (%s)",
    "Livestock Consignees and Consignors",
    "Crop Inspection Report",
    "Compact Data",
    "Compacting Database",
    "This facility will reduce the size of your database by eliminating the space occupied by deleted data. This "
    "may improve the performance.",
    "Repair Database",
    "This facility will attempt to repair an invalid database.",
    "Laboratory test results",
    "Laboratory test reports",
    "Language Selection",
    "To adjust the language %s will use, please select the \"Customise your %s program\" menu option from under the "
    "Configuration menu.",
    "View and Print any %s",
    "Customise your %s program",
    "Unknown Help Context ID : %s in Help File : %s",
    "About %s",
    "Drugs Withholding period Report",
    "Chemicals Withholding period Report",
    "Chemicals && Drugs Withholding period Report",
    "Viticulture Crops, Rootstock and Varieties Lists",
    "Viticulture Rootstock and Clones Lists",
    "Do you wish to run the Dataset Fixes and Updates utility?",
    "Applying Dataset Fixes and Updates",
    "&Tarrowinds Reports",
    "&Stock Reconciliation Reports",
    "Weather Station and Rainfall Records (F11)",
    "Weather Station and Rainfall Reports and Graphs",
    "|Access the Weather Station and Rainfall reports and graphs",
    "Crop Monitoring and Associated Lists",
    "Select a Business Unit",
    "Add a Business Unit",
    "Business Unit Reports",
    "Harvested Produce Destinations",
    "Livestock Negative Stock Numbers",
    "%s Layouts && Areas Report",
    "Laboratory and Harvest Tests Results",
    "Laboratory and Harvest Tests Results Setup",
    "Rainfall Records (F11)",
    "Rainfall Reports and Graphs",
    "|Access the Rainfall reports and graphs",
};

// The toolbar, left to right: name, hint, the menu item whose command the button runs, option box.
struct TButtonDef {
    // Serves as the action's object name, the key in FItems and FButtonNames, and the name under
    // which a command is looked up first. It has to differ from every menu item's name, since
    // FItems holds both.
    const char *Name;
    const char *Hint;
    const char *Caption;
    // The second name tried when no command is registered for Name. Empty means there is no second
    // try.
    const char *MenuItem;
    // True builds a TOptionBox97, which can drop down a menu; false builds a plain tool button.
    bool OptionBox;
    // The state at start only; the action can be shown or hidden later through Item().
    bool Visible;
    // A stand-in glyph from the style's pictures, or one of the program's own drawn pictures (dgNone: the glyph).
    QStyle::StandardPixmap Glyph;
    // A TDrawnGlyph value. Anything but dgNone wins over Glyph, so the Livestock, Wool and Browse
    // rows do not use the style picture they also name.
    int Drawn = 0;
};
// dgNone has to stay 0, because rows that leave Drawn out get 0 and rely on it to mean the style's
// glyph.
enum TDrawnGlyph { dgNone, dgLivestock, dgWool, dgBrowse };
// BuildToolbar looks up TestResults, btnMerado and btnGAP by name among the option boxes and uses
// the result unchecked, so these rows have to stay, with OptionBox true.
const TButtonDef kButtons[] = {
    {"PaddockActivitiesDiary", "Paddock Diary  (F7)", "Diary", "PaddockActivitiesDiary1", false, true, QStyle::SP_FileDialogDetailedView},
    {"PaddockSeasonSummary", "Paddock-Season Summary Screen (F8)", "Season", "PaddockYearRecords1", false, true, QStyle::SP_FileDialogListView},
    {"PaddockBudgetView2", "Paddock Budget View screen ", "Budget", "PaddockBudgetView1", false, true, QStyle::SP_DialogSaveButton},
    {"LivestockActivitiesDiary", "Livestock Diary (F9)", "Livestock", "LivestockActivitiesDiary1", false, true, QStyle::SP_DirHomeIcon, dgLivestock},
    {"WoolSystem", "Access Wool Records", "Wool", "Woolrecords1", false, true, QStyle::SP_DirIcon, dgWool},
    {"TestResults", "Laboratory Tests Results", "Tests", "", true, true, QStyle::SP_FileDialogInfoView},
    {"Rainfall", "Rainfall Records (F11)", "Rainfall", "Rainfall1", false, true, QStyle::SP_ArrowDown},
    {"btnGAP", "Access GAP Reports", "GAP", "", true, false, QStyle::SP_MessageBoxInformation},
    {"btnMerado", "Access Viticultural Features", "Viticulture", "", true, false, QStyle::SP_DirLinkIcon},
    {"btnMachineryEvents", "Machinery Events", "Machinery", "", false, false, QStyle::SP_BrowserReload},
    {"SANListButton", "SAN List", "SAN List", "", false, true, QStyle::SP_FileLinkIcon},
    {"GPD", "General Purpose Diary (F2)", "GP Diary", "GPD1", false, true, QStyle::SP_FileIcon},
    {"Calculator", "Calculator (F3)", "Calculator", "NumericCalculator1", false, true, QStyle::SP_ComputerIcon},
    {"ViewAnyDatabaseFile", "Browse Any Dataset (F4)", "Browse", "Viewanydatabasefile1", false, true, QStyle::SP_DirOpenIcon, dgBrowse},
    {"FarmMap", "Farm Map (F5)", "Farm Map", "DisplayFarmMap1", false, true, QStyle::SP_DriveNetIcon},
    // The backup button's own part backs up; its arrow drops the backup menu.
    {"btnBackupRestore", "Backup, Restore and Transfer Data", "Backup", "BackupData", true, true, QStyle::SP_DriveHDIcon},
    {"FarmFilter", "Farm Filter (F6)", "Filter", "Farmfilter1", false, true, QStyle::SP_FileDialogContentsView},
    {"btnHelpMenu", "Access the Help system", "Help", "", true, true, QStyle::SP_TitleBarContextHelpButton},
};

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(Routine, Text);
}

} // namespace

// Already returns the window while its constructor is still running, when items and bars may not
// exist yet.
TScafoldForm *ScafoldFormInstance()
{
    return g_scafold;
}

QString TScafoldForm::rsl(int Index)
{
    // An index outside the table gives a null string instead of reading past the array; with 43
    // entries the last valid index is 42.
    if (Index < 0 || Index >= static_cast<int>(std::size(kTexts)))
        return QString();
    return QString::fromUtf8(kTexts[Index]);
}

// The order of the steps matters: menus before toolbar, toolbar and menus before ConnectCommands,
// the status bar before its colours, and showing last.
TScafoldForm::TScafoldForm(QWidget *Parent, bool Show) : QMainWindow(Parent)
{
    const QString routine = QStringLiteral("Scafold.Create()");
    Trace(routine, QStringLiteral("Start"));
    try {
        setObjectName(QStringLiteral("ScafoldForm"));
        // The three registrations come first, so that code called by the build steps below can
        // already find the window.
        g_scafold = this;
        Scafold::SetScafoldForm(this);
        Global::SetMainForm(this);
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(8);
        setFont(f);
        // The size the window falls back to when the user leaves the maximised state set further
        // down.
        resize(1052, 694);

        auto *central = new QWidget(this);
        central->setObjectName(QStringLiteral("MainPanel"));
        auto *layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        setCentralWidget(central);

        const ScafoldMenus::TBuiltMenus menus = ScafoldMenus::BuildMenus(menuBar(), this);
        menuBar()->setObjectName(QStringLiteral("MainMenu1"));
        // Both tables are needed by BuildToolbar: it adds its buttons to FItems and takes
        // drop-down menus from FPopups.
        FItems = menus.Items;
        FPopups = menus.Popups;
        BuildToolbar();
        BuildStatusBar();
        BuildLogos();
        FQATimer = new QTimer(this);
        FQATimer->setObjectName(QStringLiteral("QATimer"));
        // Walks FItems, so an item added to the table after this call would have no command
        // connected.
        ConnectCommands();
        // Installed on the application, so eventFilter sees events bound for other objects and
        // windows too, not just this one's.
        qApp->installEventFilter(this);

        Trace(routine, QStringLiteral("SetStatusBarColours()"));
        SetStatusBarColours();
        Trace(routine, QStringLiteral("Setting Window size and position"));
        move(0, 0);
        setWindowState(windowState() | Qt::WindowMaximized);

        Trace(routine, QStringLiteral("Setting Default Menu options"));
        // Item() returns nullptr for an unknown name and the result is used at once, so each name
        // listed here and below must come from BuildMenus or the button table.
        for (const char *name : {"PrecisionMenu", "TimeSheetWizard1", "PocketIARFile1", "ZarovuDUVFile1"})
            Item(QString::fromLatin1(name))->setVisible(false);
        for (const char *name : {"NlisReconciliationsMenuOption", "NlisUnAccountedForMenuOption",
                                 "NLISReconciliationSeparator", "NlisCommunicationsSetupMenuOption",
                                 "ConnectToNlisDatabase", "NlisDirectQuery"}) {
            Item(QString::fromLatin1(name))->setVisible(false);
            Item(QString::fromLatin1(name))->setEnabled(false);
        }
        Item(QStringLiteral("MappingHelpContents1"))->setVisible(true);
        Trace(routine, QStringLiteral("Setting Default Mapping Menu options"));
        Item(QStringLiteral("DisplayFarmMap1"))->setEnabled(true);
        Item(QStringLiteral("MapReportsMenu"))->setEnabled(true);
        // FarmMap is the toolbar button, while DisplayFarmMap1 above is the menu item whose
        // command it can run.
        Item(QStringLiteral("FarmMap"))->setVisible(true);
        Item(QStringLiteral("CompactMapDb"))->setVisible(true);

        SetScheme();
        Trace(routine, QStringLiteral("Setting Default display variables"));
        SelectClientOnActivation = false;
        ClientChoiceSuppressed = false;
        Trace(routine, QStringLiteral("Set Form Caption"));
        SetCaption(Global::GetMainFormCaption(true, true));
        // Showing delivers the show event within this call, so whatever its handler reads has to
        // be set by now.
        if (Show) {
            Trace(routine, QStringLiteral("Show"));
            show();
        }
        Global::ResetBusyCursor();
    } catch (...) {
        // Keeps the log's Start and End paired when building fails; the exception still goes on to
        // the caller.
        Trace(routine, QStringLiteral("End"));
        throw;
    }
    Trace(routine, QStringLiteral("End"));
}

TScafoldForm::~TScafoldForm()
{
    Trace(QStringLiteral("ScafoldForm.FormDestroy()"), QStringLiteral("Start"));
    // Stops application events from being sent to a window that is being taken apart.
    qApp->removeEventFilter(this);
    // A window created later has taken over the registration. If A is built, then B, destroying A
    // leaves B registered in all three places.
    if (g_scafold == this) {
        g_scafold = nullptr;
        if (Scafold::ScafoldForm() == this)
            Scafold::SetScafoldForm(nullptr);
        if (Global::MainForm() == this)
            Global::SetMainForm(nullptr);
    }
    // The calculator is asked to close rather than killed, and this wait for it lasts at most 1000
    // ms.
    if (FCalculator && FCalculator->state() != QProcess::NotRunning) {
        FCalculator->terminate();
        FCalculator->waitForFinished(1000);
    }
    Trace(QStringLiteral("ScafoldForm.FormDestroy()"), QStringLiteral("End"));
}

namespace ScafoldToolbar {

// Every button's picture at the toolbar's one size, so that the icons match and the captions under them share a
// baseline: a picture the style has only smaller is scaled up, centred on a square of that size.
QIcon OneSizeIcon(const QIcon &Icon, int Size)
{
    // QIcon may return a smaller picture than asked for but does not enlarge one, hence the
    // scaling below.
    QPixmap picture = Icon.pixmap(QSize(Size, Size));
    // Two early ways out: an icon without a picture is returned as it came, and a picture already
    // of the right size is used unscaled.
    if (picture.isNull() || picture.deviceIndependentSize().toSize() == QSize(Size, Size))
        return picture.isNull() ? Icon : QIcon(picture);
    // Scaling works in device pixels, so the logical size is multiplied by the pixel ratio: 24 at
    // ratio 2 gives 48. The shape is kept; a picture of 16 by 12 becomes 24 by 18 at ratio 1.
    const QPixmap scaled = picture.scaled(QSize(Size, Size) * picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
    QPixmap square(QSize(Size, Size) * picture.devicePixelRatio());
    // Set before the painter is opened, so that the drawing below works in logical coordinates
    // whatever the screen's ratio.
    square.setDevicePixelRatio(picture.devicePixelRatio());
    square.fill(Qt::transparent);
    QPainter painter(&square);
    // Half of the space left over on each axis: 24 by 18 on a square of 24 is drawn at (0, 3).
    const QSizeF at = (QSizeF(Size, Size) - scaled.deviceIndependentSize()) / 2;
    painter.drawPixmap(QPointF(at.width(), at.height()), scaled);
    painter.end();
    return QIcon(square);
}

// A picture of the program's own at Size: an animal's ear tag (livestock), a ball of wool, a table under a
// magnifying glass (browsing a dataset).
QPixmap DrawnGlyph(int Kind, int Size)
{
    QPixmap picture(Size, Size);
    // A new pixmap's contents are undefined, so it has to be cleared first. A Kind with no branch
    // below returns this empty picture.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are written on a grid of 24 by 24 units, whatever the Size. At Size 48 a
    // unit covers two pixels, and the pen widths grow with it.
    p.scale(Size / 24.0, Size / 24.0);
    p.setPen(QPen(QColor(60, 60, 60), 1.1));
    if (Kind == dgLivestock) {
        QPainterPath tag;
        tag.moveTo(12, 1.5);
        tag.lineTo(20.5, 8);
        tag.lineTo(20.5, 22.5);
        tag.lineTo(3.5, 22.5);
        tag.lineTo(3.5, 8);
        tag.closeSubpath();
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 7), 2, 2);
        p.setPen(QPen(QColor(60, 60, 60), 1.6));
        p.drawLine(QPointF(7, 14), QPointF(17, 14));
        p.drawLine(QPointF(7, 18), QPointF(14, 18));
    } else if (Kind == dgWool) {
        p.setBrush(QColor(245, 240, 225));
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 130, 100), 1.1));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: these
        // start at 60 degrees and sweep 150, ending at 210. The three strands are the same arc
        // moved by 5 units.
        for (const qreal bend : {-5.0, 0.0, 5.0})
            p.drawArc(QRectF(2.5 + bend, 3, 19, 18), 60 * 16, 150 * 16);
        p.drawArc(QRectF(4, 8, 16, 16), 10 * 16, 120 * 16);
        p.drawLine(QPointF(19, 19), QPointF(23, 23));
    } else if (Kind == dgBrowse) {
        // The table is painted first and the glass over it. The lens fill is partly transparent,
        // so the grid shows through.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 17, 15));
        p.setBrush(QColor(120, 150, 200));
        p.drawRect(QRectF(1.5, 2.5, 17, 4));
        for (const qreal y : {10.5, 14.0})
            p.drawLine(QPointF(1.5, y), QPointF(18.5, y));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 17.5));
        p.setPen(QPen(QColor(30, 30, 30), 1.6));
        p.setBrush(QColor(220, 235, 255, 200));
        p.drawEllipse(QPointF(15.5, 15.5), 4.5, 4.5);
        p.setPen(QPen(QColor(30, 30, 30), 2.4));
        p.drawLine(QPointF(18.8, 18.8), QPointF(22.5, 22.5));
    }
    return picture;
}

// A button's picture: its own drawing, or its glyph from the program's copy of the style's pictures (the same on
// every desktop, whatever icon theme it uses), or else the style's.
QIcon MadeButtonIcon(const QStyle *Style, QStyle::StandardPixmap Glyph, int Drawn, int Size)
{
    // Returns before the style is consulted, so a drawn picture looks the same under any style.
    if (Drawn != dgNone)
        return QIcon(DrawnGlyph(Drawn, Size));
    const QIcon own = TStandardIconStyle::ResourceIcon(Glyph);
    return OneSizeIcon(own.isNull() ? Style->standardIcon(Glyph) : own, Size);
}

// The lambda captures its values by copy, because it runs long after the caller's table loop has
// ended. The style is asked for at that moment too. The QIcon takes ownership of the engine.
QIcon ButtonIcon(QStyle::StandardPixmap Glyph, int Drawn, int Size)
{
    // Made as it is first drawn, once: the toolbar's eighteen pictures are not read, scaled and drawn while the
    // window is built, each is made at its one size when the button is painted (or asked for it).
    return QIcon(new TDeferredIconEngine(QStringLiteral("TButtonIconEngine"), [Glyph, Drawn, Size] {
        return MadeButtonIcon(QApplication::style(), Glyph, Drawn, Size);
    }));
}

} // namespace ScafoldToolbar

// Turns each row of kButtons into an action with the same properties, whether an option box or a
// plain button stands behind it, so the rest of the window can treat both alike through Item().
// Needs FPopups to be filled.
void TScafoldForm::BuildToolbar()
{
    FToolbar = new QToolBar(QStringLiteral("Toolbar"), this);
    FToolbar->setObjectName(QStringLiteral("ToolbarPanel"));
    FToolbar->setMovable(false);
    FToolbar->setFloatable(false);
    FToolbar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    FToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FToolbar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, FToolbar);
    for (const TButtonDef &def : kButtons) {
        const QString name = QString::fromLatin1(def.Name);
        QAction *action = nullptr;
        if (def.OptionBox) {
            auto *box = new TOptionBox97(FToolbar);
            box->setObjectName(name);
            box->setText(QString::fromLatin1(def.Caption));
            box->setToolTip(QString::fromLatin1(def.Hint));
            box->SetChangeCaptionOnSelect(false);
            box->setIconSize(FToolbar->iconSize());
            // 56 pixels wide, or as its caption needs (the terminology may lengthen it later).
            box->setMinimumWidth(56);
            box->setIcon(ScafoldToolbar::ButtonIcon(def.Glyph, def.Drawn, FToolbar->iconSize().width()));
            FOptionBoxes.insert(name, box);
            // A widget in a toolbar is shown and hidden through the action returned here, not
            // through the widget itself, which is why the box's action goes into FItems.
            action = FToolbar->addWidget(box);
        } else {
            action = FToolbar->addAction(
                ScafoldToolbar::ButtonIcon(def.Glyph, def.Drawn, FToolbar->iconSize().width()),
                QString::fromLatin1(def.Caption));
            // The toolbar makes the button for a plain action itself, so it has to be fetched back
            // to set its width.
            if (QWidget *button = FToolbar->widgetForAction(action))
                button->setMinimumWidth(56);
        }
        action->setObjectName(name);
        action->setToolTip(QString::fromLatin1(def.Hint));
        action->setStatusTip(QString::fromLatin1(def.Hint));
        action->setVisible(def.Visible);
        // Read back by RunMenuCommand when the button's own name has no command.
        action->setProperty("MenuItem", QString::fromLatin1(def.MenuItem));
        FItems.insert(name, action);
        // Kept apart from FItems because a hash has no order; this list preserves left to right.
        FButtonNames.append(name);
    }
    // The option boxes' drop-downs: the laboratory tests, viticulture and GAP pop-ups are taken over when the
    // buttons are loaded; the help and backup buttons get theirs from the option loading.
    FOptionBoxes.value(QStringLiteral("TestResults"))->SetDropDownMenu(Popup(QStringLiteral("PopupMenu1")));
    FOptionBoxes.value(QStringLiteral("btnMerado"))->SetDropDownMenu(Popup(QStringLiteral("MeradoMenu")));
    FOptionBoxes.value(QStringLiteral("btnGAP"))->SetDropDownMenu(Popup(QStringLiteral("GAPMenu")));
    for (TOptionBox97 *box : std::as_const(FOptionBoxes)) {
        const QString name = box->objectName();
        // Option boxes report clicks through this callback, and ConnectCommands skips them for
        // that reason. The name is copied into the lambda, and the click passes the same rights
        // check as any other.
        box->OnClick = [this, name](QObject *) { RunUserCommand(name); };
        // Called last, once the box has its caption, icon, any menu from above and its click
        // handler.
        box->Loaded();
    }
}

// The bar asks the window about the docked views through these callbacks each time it needs to
// know, so nothing here has to be updated when a view is opened, docked or closed.
void TScafoldForm::BuildStatusBar()
{
    FStatusBar = new TScafoldStatusBar(this);
    setStatusBar(FStatusBar);
    using Global::TDiaryViewKind;
    // A view counts as docked only when its parent panel is the main panel; one that is open
    // elsewhere gives nullptr.
    auto docked = [](TDiaryViewKind Kind) -> const Global::TDiaryView * {
        const Global::TDiaryView *view = Global::FindDiaryView(Kind);
        return view && view->ParentPanel && view->ParentPanel == Global::MainPanel() ? view : nullptr;
    };
    // The first match wins: paddock year, paddock diary, livestock diary, pasture budget, then
    // Other. Without a main panel the answer is None. The paddock year view is split further by
    // its form's BudgetMode property, and a missing form counts as no budget.
    FStatusBar->DockedView = [docked] {
        if (!Global::MainPanel())
            return TDockedViewKind::None;
        if (const auto *view = docked(Global::dvPdkYear))
            return view->Form && view->Form->property("BudgetMode").toBool() ? TDockedViewKind::PdkYearBudget
                                                                           : TDockedViewKind::PdkYear;
        if (docked(Global::dvPadDiary))
            return TDockedViewKind::PadDiary;
        if (docked(Global::dvLSDiary))
            return TDockedViewKind::LSDiary;
        // A docked panel's own window is the main window: its form is the control it came from.
        if (QWidget *home = Global::MainPanelHome();
            home && (home->objectName() == QLatin1String("fmPastureBudgetView") ||
                     home->window()->objectName() == QLatin1String("fmPastureBudgetView")))
            return TDockedViewKind::PastureBudget;
        return TDockedViewKind::Other;
    };
    FStatusBar->PaddockViewExists = [] {
        return Global::FindDiaryView(Global::dvPdkYear) || Global::FindDiaryView(Global::dvPadDiary);
    };
    FStatusBar->LSDiaryExists = [] { return Global::FindDiaryView(Global::dvLSDiary) != nullptr; };
    // Panel 2 shows actual records (kind 0), 3 plans (kind 2), 4 recommendations (kind 1).
    FStatusBar->RecordKindColour = [](int Panel) { return PABR::GetPABRTypeColour(Panel == 0 ? 0 : Panel == 1 ? 2 : 1); };
    // The views' own commands, found by their names on the docked view's form.
    auto runViewCommand = [](const QString &Name) {
        // While a view is docked, its panel's window() is the main window, so the control it came
        // from is preferred for finding the view's form. Without a panel, a form or an action of
        // that name the click does nothing.
        QWidget *panel = Global::MainPanelHome() ? Global::MainPanelHome() : Global::MainPanel();
        QWidget *form = panel ? panel->window() : nullptr;
        if (QAction *action = form ? form->findChild<QAction *>(Name) : nullptr)
            action->trigger();
    };
    // Any panel other than 2 or 3 is taken as recommendations.
    FStatusBar->PaddockLegendClick = [runViewCommand](int Panel) {
        runViewCommand(Panel == 2 ? QStringLiteral("ShowActuals1")
                       : Panel == 3 ? QStringLiteral("ShowPlans1")
                                    : QStringLiteral("ShowRecommendations1"));
    };
    FStatusBar->PastureBudgetPanelClick = [](int Panel) {
        // Looked up at the click, so the hook may be registered after the window is built; until
        // then the click is ignored.
        const auto &planner = Registry::Entry<Global::TPastureBudgetViewHooks>();
        if (planner.SelectPageFromStatusPanel)
            AppHooks::Guarded([&] { planner.SelectPageFromStatusPanel(Panel); });
    };
    FStatusBar->RebuildLivestockNumbers = [runViewCommand] { runViewCommand(QStringLiteral("RebuildStockNumbers1")); };
    // A child of the window rather than of the status bar; ShowStatusBarProgress lays it over
    // panel 0 when work starts.
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("pgDDF"));
    FProgress->setTextVisible(false);
    FProgress->hide();
    FDDFProgress = new TProgress(this);
    // Database code reports to the TProgress object and the bar follows it, so that code needs no
    // access to the widget.
    ProgressForm::FollowProgress(FDDFProgress, FProgress);
}

void TScafoldForm::BuildLogos()
{
    FDesk = new QWidget(centralWidget());
    FDesk->setObjectName(QStringLiteral("Desk"));
    // Lets clicks pass through the logos to whatever lies beneath, and lower() keeps the desk
    // under the other children of the central widget.
    FDesk->setAttribute(Qt::WA_TransparentForMouseEvents);
    FDesk->lower();
    QWidget *site = FDesk;
    FLogo1 = new QLabel(site);
    FLogo1->setObjectName(QStringLiteral("VEKLogo1"));
    FLogo2 = new QLabel(site);
    FLogo2->setObjectName(QStringLiteral("VEKLogo2"));
    FDemoLabel = new QLabel(QStringLiteral("Demonstration Data In Use"), site);
    FDemoLabel->setObjectName(QStringLiteral("DemoLabel"));
    FEnterpriseLabel = new QLabel(QStringLiteral("VEK Enterprise Edition"), site);
    FEnterpriseLabel->setObjectName(QStringLiteral("EnterpriseLabel"));
    FKZQEnterpriseLabel = new QLabel(QStringLiteral("VEK Enterprise Edition"), site);
    FKZQEnterpriseLabel->setObjectName(QStringLiteral("KZQEnterpriseLabel"));
    // Sized to their text as they are first placed to be shown (the logo layout): most starts show none of them.
    for (QLabel *label : {FDemoLabel, FEnterpriseLabel, FKZQEnterpriseLabel}) {
        QFont f = label->font();
        f.setPointSize(14);
        f.setBold(true);
        label->setFont(f);
        // Hidden explicitly, because a child that is not would appear together with its parent.
        label->hide();
    }
}

// To be run once, since a second run would connect each action again and run its command twice per
// click. Only the name is bound, so a command registered after this call is still found when the
// item is chosen.
void TScafoldForm::ConnectCommands()
{
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it) {
        QAction *action = it.value();
        // Items that open a submenu and separators have nothing to run, and option boxes are
        // already served by OnClick.
        if (action->menu() || action->isSeparator() || FOptionBoxes.contains(it.key()))
            continue;
        const QString name = it.key();
        connect(action, &QAction::triggered, this, [this, name] { RunUserCommand(name); });
    }
}

QAction *TScafoldForm::Item(const QString &Name) const
{
    // value() returns nullptr for an unknown name and adds no entry to the table.
    return FItems.value(Name);
}

QMenu *TScafoldForm::Popup(const QString &Name) const
{
    return FPopups.value(Name);
}

QStringList TScafoldForm::ItemNames() const
{
    // In no particular order, as the names come from a hash; ToolbarButtonNames() gives the
    // toolbar's order.
    return FItems.keys();
}

QStringList TScafoldForm::ToolbarButtonNames() const
{
    return FButtonNames;
}

TOptionBox97 *TScafoldForm::OptionBox(const QString &Name) const
{
    // Plain buttons are not in this table: "Calculator" gives nullptr here although Item() finds
    // it.
    return FOptionBoxes.value(Name);
}

void TScafoldForm::RunUserCommand(const QString &Name, QAction *Sender)
{
    // Rights hold here too, not only in the menus: a shortcut of a disabled menu runs nothing.
    if (ProgramOptions::RightsAllow(Name))
        RunMenuCommand(Name, Sender);
}

// Tries the command of the given name, then that of the button's MenuItem, then the refresh for
// option boxes, and at last tells the user there is none. Exceptions end here, because they must
// not pass through Qt's event loop, which calls this on a click.
void TScafoldForm::RunMenuCommand(const QString &Name, QAction *Sender)
{
    QAction *action = Item(Name);
    // Set before the command starts, so the command can see which item it was chosen from.
    Scafold::LastMenuCommand = Sender ? Sender : action;
    try {
        Scafold::TMenuCommand command = Scafold::MenuCommand(Name);
        // With no command under "FarmMap", for example, the button runs the one registered for
        // "DisplayFarmMap1".
        if (!command && action)
            if (const QString menuItem = action->property("MenuItem").toString(); !menuItem.isEmpty())
                command = Scafold::MenuCommand(menuItem);
        if (command) {
            command();
            return;
        }
        // The three option boxes only refresh the window.
        if (FOptionBoxes.contains(Name)) {
            Global::RefreshActiveForm(false);
            return;
        }
        ScafoldCommands::ShowNoCommand(action ? action->text() : Name);
    } catch (...) {
        // The error trap forgets the command, so that a failed one is not offered again.
        Scafold::LastMenuCommand = nullptr;
        AppHooks::HandleException(std::current_exception());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// What the data services ask of the window

bool TScafoldForm::StatusBarShowing() const
{
    // The pointer is tested because the window is registered, and can be asked, before
    // BuildStatusBar has made the bar.
    return isVisible() && FStatusBar && FStatusBar->isVisible();
}

// Mode 0 starts a run with Value as its maximum, 1 moves to Value, and 2 advances by one and
// ignores Value. Any other mode just repaints. While the window or its bar is hidden, calls do
// nothing.
void TScafoldForm::ShowStatusBarProgress(int Mode, int Value)
{
    if (!StatusBarShowing())
        return;
    if (Mode == 0) {
        // In the window's coordinates, laid over panel 0 with a margin of 2 above and below, but
        // at least 4 high: a bar of 20 gives 16, one of 5 gives 4.
        FProgress->setGeometry(0, FStatusBar->y() + 2, FStatusBar->Panels().value(0).Width,
                               qMax(4, FStatusBar->height() - 4));
        // A negative maximum becomes 0. With minimum and maximum both 0, Qt shows a busy indicator
        // instead of a share done.
        FProgress->setMaximum(qMax(0, Value));
        FProgress->setValue(0);
        FProgress->show();
        FProgress->raise();
        if (FStatusBar->PanelCount() > 1) {
            QString text = QStringLiteral(" ") +
                           (ProgressCaption.isEmpty() ? QStringLiteral("Validating Database structure") : ProgressCaption);
            text += QStringLiteral(" ") + QStringLiteral("...") + QStringLiteral(" ") + QStringLiteral("Please wait");
            FStatusBar->SetPanelText(1, text);
        }
        FProgress->update();
        FStatusBar->update();
        Global::RefreshActiveForm(true);
    } else if (Mode == 1) {
        // QProgressBar ignores a value beyond its maximum, so without the limit a report of 12 out
        // of 10 would leave the bar where it was instead of full.
        FProgress->setValue(qMin(Value, FProgress->maximum()));
    } else if (Mode == 2) {
        FProgress->setValue(qMin(FProgress->value() + 1, FProgress->maximum()));
    }
    // Paints at once rather than queueing it, since the work being reported may keep the event
    // loop from running.
    FProgress->repaint();
}

void TScafoldForm::HideStatusBarProgress()
{
    // Works without the visibility test, so a run that was started can be ended after the window
    // is hidden. Panel 1 is left empty; the farm filter text shown there returns with the next
    // ShowFarmFilterStatus().
    FProgress->hide();
    if (FStatusBar->PanelCount() > 1)
        FStatusBar->SetPanelText(1, QString());
    repaint();
}

QString TScafoldForm::Caption() const
{
    // Gives the title as stored, with doubled ampersands already reduced, not the text passed to
    // SetCaption.
    return windowTitle();
}

void TScafoldForm::SetCaption(const QString &Caption)
{
    // The caption arrives with "&" doubled for the menu-style form caption; a window title shows it literally.
    QString title = Caption;
    // "Crops && Stock" becomes "Crops & Stock".
    title.replace(QStringLiteral("&&"), QStringLiteral("&"));
    setWindowTitle(title);
}

// ---------------------------------------------------------------------------------------------------------------
// Timers

void TScafoldForm::RegisterPausableTimer(const QString &EntryName, QTimer *Timer)
{
    // A null timer withdraws the entry, and a name already present has its timer replaced. The
    // table holds guarded pointers, so a timer deleted without being withdrawn reads as null.
    if (Timer)
        FPausableTimers.insert(EntryName, Timer);
    else
        FPausableTimers.remove(EntryName);
}

// Stops the running timers among the registered ones and the window's own, and records them for
// ReStartStoppedTimers. Calls do not nest: a second stop starts a new record, and timers the first
// one stopped are idle by then and so not in it.
void TScafoldForm::StopRunningTimers()
{
    const QString routine = QStringLiteral("Scafold.StopRunningTimers()");
    Trace(routine, QStringLiteral("Start"));
    try {
        // Made at the first stop, so StoppedTimers() can tell "never stopped" (nullptr) from
        // "nothing was running" (an empty list).
        if (!FStoppedTimerNames)
            FStoppedTimerNames = std::make_unique<QStringList>();
        FStoppedTimerNames->clear();
        FStoppedTimers.clear();
        QList<QPair<QString, QTimer *>> candidates;
        for (auto it = FPausableTimers.cbegin(); it != FPausableTimers.cend(); ++it)
            if (it.value())
                candidates.append({it.key(), it.value()});
        // The window's own timer is added under the same "Form.Timer" naming, here
        // "ScafoldForm.QATimer".
        candidates.append({objectName() + QStringLiteral(".") + FQATimer->objectName(), FQATimer});
        for (const auto &[entry, timer] : candidates) {
            // An idle timer is left out of the record, otherwise the restart would set going one
            // that was not running.
            if (!timer->isActive())
                continue;
            timer->stop();
            // The two lists grow together, so index i is the same timer in both; the restart
            // depends on it.
            FStoppedTimerNames->append(entry);
            FStoppedTimers.append(timer);
            dbUtil::DebugLogLine(QStringLiteral("Timer Stopped : ") + entry);
        }
    } catch (...) {
        // Timers stopped before the error stay in the record and can still be restarted.
        dbUtil::DebugLogLine(AppHooks::ExceptionMessage(std::current_exception()));
        AppHooks::ShowErrorTrap(std::current_exception(), routine);
    }
    Trace(routine, QStringLiteral("End"));
}

void TScafoldForm::ReStartStoppedTimers()
{
    const QString routine = QStringLiteral("Scafold.ReStartStoppedTimers()");
    Trace(routine, QStringLiteral("Start"));
    if (!FStoppedTimerNames) {
        dbUtil::DebugLogLine(QStringLiteral("List is NIL - No Timers to process - exiting"));
    } else if (FStoppedTimerNames->isEmpty()) {
        dbUtil::DebugLogLine(QStringLiteral("Zero Timers to process - exiting"));
    } else {
        for (int i = 0; i < FStoppedTimerNames->size(); ++i) {
            const QString name = FStoppedTimerNames->at(i);
            // The guarded pointer is null if the timer was deleted during the pause. The name from
            // the other list then still identifies it in the log.
            QTimer *timer = FStoppedTimers.value(i);
            if (timer) {
                // Begins a full interval anew; time that had run before the stop is not credited.
                timer->start();
                dbUtil::DebugLogLine(QStringLiteral("Timer Re-Started : ") + name);
            } else {
                dbUtil::DebugLogLine(QStringLiteral("*** Error : Could Not Restart Timer : ") + name);
                dbUtil::DebugLogLine(QStringLiteral("The timer no longer exists"));
            }
        }
        // Emptied so that a second call finds nothing and does not start the same timers again.
        FStoppedTimerNames->clear();
        FStoppedTimers.clear();
    }
    Trace(routine, QStringLiteral("End"));
}

// ---------------------------------------------------------------------------------------------------------------
// Status bar

bool TScafoldForm::event(QEvent *Event)
{
    // The long hint of whatever the mouse is over goes to panel 0 (the application's hint handler).
    if (Event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent *>(Event)->tip());
        // Handled here, so QMainWindow does not also show the tip as a message across the status
        // bar.
        return true;
    }
    return QMainWindow::event(Event);
}

void TScafoldForm::AppHint(const QString &Hint)
{
    // A hint may hold a short and a long part divided by "|". "|Access the Rainfall reports and
    // graphs" shows what follows the bar, and "Calculator (F3)", having none, is shown whole. An
    // empty hint leaves a single space, which clears the panel.
    const int bar = Hint.indexOf(QLatin1Char('|'));
    FStatusBar->SetPanelText(0, QStringLiteral(" ") + (bar >= 0 ? Hint.mid(bar + 1) : Hint));
}

// Copies the scheme's colours to the bar's own fields and then to its palette. To be called again
// after the scheme changes, because the values are copies.
void TScafoldForm::SetStatusBarColours()
{
    if (ovGlobal) {
        FStatusBar->BarColour = ovColors::ToQColor(ovGlobal->DialogStyle.Fixed.Color);
        FStatusBar->BarTextColour = ovColors::ToQColor(ovGlobal->DialogStyle.Fixed.FontColor);
        FStatusBar->HighlightColour = ovColors::ToQColor(ovGlobal->StringGridStyle.Normal.Color);
        FStatusBar->HighlightTextColour = ovColors::ToQColor(ovGlobal->StringGridStyle.Normal.FontColor);
        // The Winter scheme takes a fixed grey for dimmed text; the other schemes take the
        // window's disabled text colour.
        FStatusBar->DimTextColour = ovGlobal->SchemeName.compare(QLatin1String("Winter"), Qt::CaseInsensitive) == 0
                                        ? QColor(128, 128, 128)
                                        : palette().color(QPalette::Disabled, QPalette::WindowText);
    } else {
        // Without the global settings the bar keeps the colours it already has and just the dimmed
        // text is set.
        FStatusBar->DimTextColour = palette().color(QPalette::Disabled, QPalette::WindowText);
    }
    // Has to follow the assignments above, as the palette is filled from the bar's fields.
    QPalette p = FStatusBar->palette();
    p.setColor(QPalette::Window, FStatusBar->BarColour);
    p.setColor(QPalette::WindowText, FStatusBar->BarTextColour);
    FStatusBar->setPalette(p);
    FStatusBar->update();
}

void TScafoldForm::ShowFarmFilterStatus()
{
    const auto &services = Registry::Entry<ScafoldServices::TServices>();
    // The service is optional; one that is not registered counts as an empty filter.
    const QString caption = (services.FarmFilterCaption ? services.FarmFilterCaption() : QString()).trimmed();
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTerms();
    // The user's own terms for a farm replace the words, each with a plain default when empty.
    const QString farm = terms.Farm.isEmpty() ? QStringLiteral("Farm") : terms.Farm;
    const QString farms = terms.FarmPlural.isEmpty() ? QStringLiteral("Farms") : terms.FarmPlural;
    const QString pattern = QStringLiteral(" ") + QStringLiteral("%1 in Filter : %2");
    QString text;
    // A "/" in the caption is taken as the sign of several farms. An empty caption gives "Farms in
    // Filter : No Farms selected", "North" gives "Farm in Filter : North", and "North/South" gives
    // "Farms in Filter : North/South". Both values go into one arg() call, so a "%1" inside a
    // farm's name is not replaced in turn.
    if (caption.isEmpty())
        text = pattern.arg(farms, QStringLiteral("No %1 selected").arg(farms));
    else if (!caption.contains(QLatin1Char('/')))
        text = pattern.arg(farm, caption);
    else
        text = pattern.arg(farms, caption);
    FStatusBar->SetPanelText(1, text);
}
