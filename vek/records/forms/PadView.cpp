/*
 * Shows the activities of one day at a time, with a year's days in an outline beside one grid for
 * actual and planned events and one for recommendations. Data runs from year to outline to day:
 * LoadAtDate picks the year, FillDateList lists its days, SelectDate chooses one and FillGrids
 * reads its records. UpdateCommands then sets buttons and menu items from the selected row, the
 * day and the user's rights. The Loading flag holds the event handlers back while ShowPadView
 * prepares the form. There is one form, kept between showings and used either as a window or with
 * its panel docked in the main window.
 */
#include "vek/records/forms/PadView.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovcont/ovOutlookBar.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/DataChanges.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/ListFillRecords.h"

#include <QStyle>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int Settings = 5;                                 // per user, with the program-wide value as fallback
constexpr int PerUserSettings = 2, ProgramWideSettings = 4; // where location 5 writes
// Pixels for the dates panel until a width has been saved. RestoreLayout still widens it when a
// day's text needs more.
constexpr int FirstUseDatesWidth = 133;

// True for a crop-only setup without viticulture. In it ReadSettings hides the choice of record
// kinds and unticks plans and recommendations, and ActualsKinds adds the actuals without looking
// at their menu item.
bool Sedrowick()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

QPointer<TPadViewForm> &Instance()
{
    // A QPointer turns null when the form is destroyed, so a later ShowPadView sees that there is
    // none and builds a new one.
    static QPointer<TPadViewForm> form;
    return form;
}

QString ProperCase(const QString &Lower)
{
    // Only the first letter changes: "chem" gives "Chem". The rest must be lower case already if
    // the result is to be.
    return Lower.isEmpty() ? Lower : Lower.left(1).toUpper() + Lower.mid(1);
}

QLabel *TitleLabel(const QString &Name, const QString &Text, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    // Without this the Window colour that SetTitles puts into the palette would not be painted
    // behind the text.
    label->setAutoFillBackground(true);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TPadViewForm::TPadViewForm(QWidget *Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("PadViewForm"));
    setWindowTitle(QStringLiteral("Paddock Activities Diary"));
    setProperty("HelpContext", 9800);
    // The menus come first because BuildControls attaches ToolsMenu and ReportsMenu to its
    // buttons.
    BuildMenus();
    BuildControls();
    ConnectCommands();
    FDelegate =
        new PadGlobals::TDiaryGridDelegate(PadGlobals::DiaryImageList(QStringLiteral("ImageList_CroppingActivities")),
                                           PadGlobals::DiaryImageList(QStringLiteral("ImageList_PABR")));
    // One delegate serves both grids and asks through the callback whether its grid is the focused
    // one. A change of FocusedGrid therefore needs both grids repainted, as GridEnter does.
    for (TStringGrid *grid : {RecList, RecommendationsGrid})
        FDelegate->Install(grid, [this, grid] { return FocusedGrid == grid; });
    // This handler only takes notes and leaves the reload to RecordsDelivered, so several changes
    // before one delivery cost a single reload.
    connect(&DataChanges::Notifier(), &TDataChanges::RecordsChanged, this,
            [this](const TRecordsChange &Change) { RecordsChanged(Change); });
    connect(&DataChanges::Notifier(), &TDataChanges::RecordsDelivered, this,
            [this] { AppHooks::Guarded([this] { RecordsDelivered(); }); });
}

void TPadViewForm::RecordsChanged(const TRecordsChange &Change)
{
    // Livestock records have their own diary.
    if (Change.RecsID < 23) {
        FRecordsChanged = true;
        // A change without a date still asks for a reload but does not replace a dated job noted
        // before it, so the diary can still go to that job's day.
        if (Change.Date > 0)
            FSavedJob = Change;
    }
}

void TPadViewForm::RecordsDelivered()
{
    // The note is taken and cleared before any return, so a delivery that loads nothing cannot
    // leave an old job behind for the next one. In the test below, the exchange stands left of
    // Loading for the same reason: the flag is cleared even while the form is loading.
    const TRecordsChange saved = std::exchange(FSavedJob, TRecordsChange{});
    if (!std::exchange(FRecordsChanged, false) || Loading)
        return;
    // A diary not on screen is loaded again when it comes back.
    if (!isVisible() && !(ParentPanel && Global::MainPanel() == ParentPanel))
        return;
    // The diary shows the day of the job just saved, with the job selected.
    const TDateTime day = saved.Date > 0 ? saved.Date : SelectedDate();
    // The load runs even when the day is already on screen, because a save can add a day to the
    // outline or take one away. Without a saved date and a selected day it goes to today.
    LoadAtDate(day > 0 ? day : SysUtils::Date());
    if (saved.JobNo > 0)
        for (int row = RecList->FixedRows(); row < RecList->RowCount(); ++row)
            if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(RecList, row);
                info && info->JobNo == saved.JobNo) {
                // Only RecList is searched and the first row of the job is taken. LoadAtDate set
                // the commands for the row selected at that time, so they are worked out again for
                // this one.
                RecList->SetRow(row);
                UpdateCommands();
                break;
            }
}

TPadViewForm::~TPadViewForm()
{
    // The grids own their row objects.
    PadGlobals::ClearDiaryGrid(RecList, false, false);
    // Child widgets are destroyed by the base class destructor, after this body, so both grids
    // still exist here and can free their rows.
    PadGlobals::ClearDiaryGrid(RecommendationsGrid, false, false);
    // The delegate was created without a parent, so it is deleted by hand.
    delete FDelegate;
}

QAction *TPadViewForm::AddItem(QMenu *Menu, const QString &Name, const QString &Caption, bool Checkable, int Tag)
{
    QAction *a = Menu->addAction(Caption);
    a->setObjectName(Name);
    a->setCheckable(Checkable);
    // The number travels with the action as a dynamic property; ShowOptionToggled reads it back to
    // find the settings key.
    a->setProperty("tag", Tag);
    // The form becomes the owner in place of the menu. The action stays in the menu, because a
    // menu's list of actions does not depend on who owns them.
    a->setParent(this);
    return a;
}

QAction *TPadViewForm::Item(const QString &Name) const
{
    // The object name is the key, and an unknown name gives null. UpdateCommands tests for that in
    // its helpers, but ReadSettings and others use the result directly, so a name changed in
    // BuildMenus must be changed at its uses as well.
    return findChild<QAction *>(Name);
}

void TPadViewForm::BuildMenus()
{
    ToolsMenu = new QMenu(this);
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    // Tags 1 to 4 are positions in the key list of ShowOptionToggled. A further show option needs
    // a key there at the position of its tag.
    for (const auto &[name, caption, tag] :
         {std::tuple{"ShowActuals1", "Show Actuals", 1}, std::tuple{"ShowPlans1", "Show Plans", 2},
          std::tuple{"ShowRecommendations1", "Show Recommendations", 3},
          std::tuple{"ShowVerifiable1", "Show Verifiable", 4}}) {
        QAction *a = AddItem(ToolsMenu, QLatin1String(name), QLatin1String(caption), true, tag);
        connect(a, &QAction::triggered, this, [this, a] { ShowOptionToggled(a); });
    }
    // Named so that ReadSettings can find this separator and hide it together with the show
    // options.
    ToolsMenu->addSeparator()->setObjectName(QStringLiteral("N_ShowItems"));
    QAction *planNo = AddItem(ToolsMenu, QStringLiteral("ShowPlanNo1"), QStringLiteral("Show Plan Numbers"), true);
    // The doubled ampersand is displayed as one; a single one would mark a shortcut letter.
    QAction *fins =
        AddItem(ToolsMenu, QStringLiteral("ShowFins1"), QStringLiteral("Show Costs && Income Information"), true);
    QAction *units =
        AddItem(ToolsMenu, QStringLiteral("PadShowAreaUnits1"), QStringLiteral("Show Area Units in Columns"), true);
    // The three options share one handler. It listens to triggered, which a click emits and
    // setChecked does not, so ReadSettings can set the ticks without saving them again or filling
    // the grids.
    for (auto [item, key] :
         {std::pair{planNo, "ShowPlanNo"}, std::pair{fins, "ShowFins"}, std::pair{units, "PadShowAreaUnits"}})
        connect(item, &QAction::triggered, this, [this, item, key](bool On) {
            if (Loading)
                return;
            ConfigFiler::SetConfigBoolean(Settings, QLatin1String(key), On);
            // Painting stops while the grids are emptied, filled and resized, and the scope guard
            // turns it on again even if one of the steps throws.
            setUpdatesEnabled(false);
            const auto unfreeze = qScopeGuard([this] { setUpdatesEnabled(true); });
            FillGrids();
            ResetColumnLayout();
            Q_UNUSED(item);
        });
    QMenu *rate = ToolsMenu->addMenu(QStringLiteral("Show Rate as"));
    for (const auto &[name, caption, tag] : {std::tuple{"RateStyle0", "5.3", 0}, std::tuple{"RateStyle1", "5.3 Kg", 1},
                                             std::tuple{"RateStyle2", "5.3 Kg/Ha", 2}}) {
        QAction *a = AddItem(rate, QLatin1String(name), QLatin1String(caption), true, tag);
        connect(a, &QAction::triggered, this, [this, tag] {
            if (Loading)
                return;
            // Stored and checked only: the line builders take no rate style.
            RateStyle = tag;
            ConfigFiler::SetConfigInteger(Settings, QStringLiteral("PadRateStyle"), tag);
            // No action group ties the three styles together, so the loop clears the other two
            // ticks. It also puts the tick back when the user clicks the style already chosen,
            // since that click has just removed it.
            for (int i = 0; i < 3; ++i)
                Item(QStringLiteral("RateStyle%1").arg(i))->setChecked(i == tag);
            FillGrids();
        });
    }
    QAction *fy = AddItem(ToolsMenu, QStringLiteral("DisplayAsFinancialYear1"),
                          QStringLiteral("Display as Financial Year"), true);
    connect(fy, &QAction::triggered, this, [this](bool On) {
        if (Loading)
            return;
        ConfigFiler::SetConfigBoolean(Settings, QStringLiteral("PadDisplayFinancialYear"), On);
        // The day must be read before FillDateList clears the outline. Afterwards there would be
        // no selected day and the diary would jump to today.
        const TDateTime at = SelectedDate();
        FillDateList();
        LoadAtDate(at > 0 ? at : SysUtils::Date());
    });
    ToolsMenu->addSeparator();
    const std::pair<const char *, const char *> commands[] = {
        {"DeleteSelectedRecord1", "Delete Selected Record..."},
        {"DeleteJob1", "Delete Job for Selected Record"},
        {"JobNotes1", "Job Notes for Selected Record"},
        {"PaddockSeasonNotes1", "Paddock Season Notes for Selected  Record"},
        {"GeneralPaddockNotes1", "General Paddock Notes for Selected  Record"},
        {"CopyActivities1", "Copy Activities..."},
        {"ChangeActivityDates1", "Change Activity Dates..."},
        {"CreateNewLine1", "Create New Line..."},
        {"AssignProject1", "Assign Project for Job..."},
        {"EnableAccountingExchange1", "Enable Accounting Exchange Status"},
        {"CopyToOnboardDevice1", "Copy Activities to Onboard Device..."},
        {"ImportFromOnboardDevice1", "Import Completed Activities from Onboard Device..."},
        {"ViewSeasonCosts1", "View Season Costs..."},
        {"RebuildDiary1", "Rebuild Diary"}};
    // These items get no tag or handler here. Their names are what UpdateCommands uses to enable
    // or hide them.
    for (const auto &[name, caption] : commands)
        AddItem(ToolsMenu, QLatin1String(name), QLatin1String(caption));

    ReportsMenu = new QMenu(this);
    ReportsMenu->setObjectName(QStringLiteral("ReportsMenu"));
    AddItem(ReportsMenu, QStringLiteral("PaddockDiaryReport1"),
            QStringLiteral("Paddock Diary Report (Actuals Only)..."));
    AddItem(ReportsMenu, QStringLiteral("MapReportJob1"),
            QStringLiteral("Map Report for Selected Job (Actuals Only)... "), false, 10);
    // The name goes on the action that stands for the sub-menu in its parent menu. That lets Item
    // find it, so a whole sub-menu can be hidden or disabled like a single command.
    const auto subMenu = [this](const QString &Name, const QString &Caption) {
        QMenu *menu = ReportsMenu->addMenu(Caption);
        menu->menuAction()->setObjectName(Name);
        menu->menuAction()->setParent(this);
        return menu;
    };
    // The planned consumables reports close both sub-menus: 0 required, 1 quantities and 2 costs per month.
    const auto consumables = [this](QMenu *Menu, const QString &Kind) {
        const char *const captions[] = {"Consumables Required", "Consumable Quantities Required Per Month",
                                        "Consumables Costs Per Month"};
        // The kind and the report number make up the name: "Plan" and 1 give PlanConsumables1. The
        // number is also stored as the tag.
        for (int report = 0; report < 3; ++report)
            AddItem(Menu, QStringLiteral("%1Consumables%2").arg(Kind).arg(report), QLatin1String(captions[report]),
                    false, report);
    };
    QMenu *plans = subMenu(QStringLiteral("ActivityPlanningReports1"), QStringLiteral("Activity Planning Reports"));
    AddItem(plans, QStringLiteral("PlannedEventWorksheet1"), QStringLiteral("Planned Event Worksheet..."), false, 4);
    AddItem(plans, QStringLiteral("MapReportPlan1"), QStringLiteral("Map Report for Selected Plan..."), false, 8);
    AddItem(plans, QStringLiteral("AllPaddockPlans1"), QStringLiteral("All Paddock Plans for Current Date..."));
    AddItem(plans, QStringLiteral("SprayOrderForm1"), QStringLiteral("Spray Order Form..."), false, 6);
    AddItem(plans, QStringLiteral("SprayOrderFormBMP1"), QStringLiteral("Spray Order Form with \"BMP\" Declaration..."),
            false, 7);
    QAction *irriSep = plans->addSeparator();
    irriSep->setObjectName(QStringLiteral("N_IrrigationPlans"));
    AddItem(plans, QStringLiteral("IrrigationPlansWorksheet1"), QStringLiteral("Irrigation Plans Worksheet..."), false,
            11);
    plans->addSeparator();
    consumables(plans, QStringLiteral("Plan"));
    QMenu *recs = subMenu(QStringLiteral("RecommendationReports1"), QStringLiteral("Recommendation Reports"));
    AddItem(recs, QStringLiteral("MapReportRecommendation1"),
            QStringLiteral("Map Report for Selected Recommendation..."), false, 9);
    AddItem(recs, QStringLiteral("RecommendationReport1"),
            QStringLiteral("Recommendation Report for Selected Recommendation"), false, 5);
    AddItem(recs, QStringLiteral("ChemRecsConcise1"),
            QStringLiteral("Chemical Recommendations Report (Concise Version)"));
    AddItem(recs, QStringLiteral("ConciseRecommendations1"),
            QStringLiteral("Concise Recommendations Report for Selected Date  "));
    AddItem(recs, QStringLiteral("RecommendationsBetweenDates1"),
            QStringLiteral("All Recommendations Between Dates..."));
    recs->addSeparator();
    consumables(recs, QStringLiteral("Recommendation"));
    AddItem(ReportsMenu, QStringLiteral("QuarantinedPaddocks1"),
            QStringLiteral("Paddocks under Quarantine for Chemicals Applications..."));
    // The number selects the report inside DayReport: 0 to 2 go to a registered report function,
    // while 3 opens a screen of its own.
    connect(Item(QStringLiteral("PaddockDiaryReport1")), &QAction::triggered, this, [this] { DayReport(0); });
    connect(Item(QStringLiteral("ChemRecsConcise1")), &QAction::triggered, this, [this] { DayReport(1); });
    connect(Item(QStringLiteral("ConciseRecommendations1")), &QAction::triggered, this, [this] { DayReport(2); });
    connect(Item(QStringLiteral("AllPaddockPlans1")), &QAction::triggered, this, [this] { DayReport(3); });

    PABRConvertMenu = new QMenu(this);
    PABRConvertMenu->setObjectName(QStringLiteral("PABRConvertMenu"));
    AddItem(PABRConvertMenu, QStringLiteral("ConvertToPlan1"), QStringLiteral("Convert Recommendation to Plan"));
    AddItem(PABRConvertMenu, QStringLiteral("ConvertToActual1"), QStringLiteral("Convert Recommendation to Actual"));
    AddItem(PABRConvertMenu, QStringLiteral("ConvertToVerifiable1"),
            QStringLiteral("Convert Recommendation to Verifiable"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(AddItem(PopupMenu1, QStringLiteral("AllOpen1"), QStringLiteral("All Open")), &QAction::triggered, this,
            [this] { DateList->FullExpand(); });
    connect(AddItem(PopupMenu1, QStringLiteral("AllClose1"), QStringLiteral("All Close")), &QAction::triggered, this,
            [this] {
                // The grids are filled again after the collapse, from whatever item is selected by
                // then. If that is a month they end up empty.
                DateList->FullCollapse();
                DateListClick();
            });
    AddItem(PopupMenu1, QStringLiteral("Cancel1"), QStringLiteral("Cancel"));
    for (QMenu *menu : {ToolsMenu, ReportsMenu, PABRConvertMenu, PopupMenu1})
        menu->setProperty("HelpContext", 9800);
}

void TPadViewForm::BuildControls()
{
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    // The controls sit on this panel and not on the form itself, because ShowPadView hands the
    // panel to the main window when the diary is docked. A new control has to go on the panel too,
    // or it would be missing there.
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("ParentPanel"));
    formLayout->addWidget(ParentPanel);
    auto *main = new QVBoxLayout(ParentPanel);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    pnlButtons = new QWidget(ParentPanel);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 3, 4, 3);
    buttons->setSpacing(5);
    laYear = new QLabel(QStringLiteral("&Year :"), pnlButtons);
    laYear->setObjectName(QStringLiteral("laYear"));
    YearList = new QComboBox(pnlButtons);
    YearList->setObjectName(QStringLiteral("YearList"));
    YearList->setToolTip(QStringLiteral("Choose which season to display"));
    laYear->setBuddy(YearList);
    auto *spin = new QWidget(pnlButtons);
    spin->setObjectName(QStringLiteral("SeasonSpin"));
    spin->setToolTip(QStringLiteral("Changes displayed year"));
    auto *spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    SeasonSpinUp = new QToolButton(spin);
    SeasonSpinUp->setArrowType(Qt::UpArrow);
    SeasonSpinDown = new QToolButton(spin);
    SeasonSpinDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {SeasonSpinUp, SeasonSpinDown}) {
        b->setFixedSize(16, 11);
        spinLayout->addWidget(b);
    }
    connect(SeasonSpinUp, &QToolButton::clicked, this, [this] { SeasonSpinClick(true); });
    connect(SeasonSpinDown, &QToolButton::clicked, this, [this] { SeasonSpinClick(false); });
    buttons->addWidget(laYear);
    buttons->addWidget(YearList);
    buttons->addWidget(spin);
    // The button is created in the member passed by reference and added to the bar at once, so the
    // order of the calls below is the order on screen.
    auto button = [this, buttons](QPushButton *&B, const char *Name, const char *Caption) {
        B = new QPushButton(QLatin1String(Caption), pnlButtons);
        B->setObjectName(QLatin1String(Name));
        buttons->addWidget(B);
    };
    button(Add, "Add", "&Add...");
    button(EditRec, "EditRec", "&Edit...");
    button(btView, "btView", "&View...");
    button(btnConvert, "btnConvert", "Con&vert");
    btnConvert->setToolTip(QStringLiteral("Convert the selected Plan to Actual"));
    button(btnFilter, "btnFilter", "&Filter...");
    button(btnSwitchToSeasonView, "btnSwitchToSeasonView", "..to &Season");
    button(Tools, "Tools", "&Tools");
    Tools->setMenu(ToolsMenu);
    button(PaReport, "PaReport", "Re&ports");
    PaReport->setMenu(ReportsMenu);
    button(CloseUp, "CloseUp", "Cl&ose");
    buttons->addStretch();
    connect(CloseUp, &QPushButton::clicked, this, [this] { CloseUpClick(); });
    connect(Add, &QPushButton::clicked, this, [this] { AddClick(); });
    // The activated signal comes only when the user picks an entry. Code that sets the index
    // itself, such as SeasonSpinClick, has to call YearListClick on its own.
    connect(YearList, QOverload<int>::of(&QComboBox::activated), this, [this](int) { YearListClick(); });
    // Refreshing as the menu opens catches changes in rights, filters or records that no selection
    // event announced.
    connect(ToolsMenu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    connect(ReportsMenu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    main->addWidget(pnlButtons);

    HSplit = new QSplitter(Qt::Horizontal, ParentPanel);
    HSplit->setObjectName(QStringLiteral("HSplit"));
    DatesPanel = new QWidget(HSplit);
    DatesPanel->setObjectName(QStringLiteral("DatesPanel"));
    auto *dates = new QVBoxLayout(DatesPanel);
    dates->setContentsMargins(0, 0, 0, 0);
    DateList = new TMultiOutline(DatesPanel);
    DateList->setObjectName(QStringLiteral("DateList"));
    DateList->setToolTip(QStringLiteral("Click on a date to display the activities for that day"));
    DateList->MultiSelect = false;
    DateList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DateList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PopupMenu1->popup(DateList->mapToGlobal(P)); });
    // A click makes the day under the pointer the outline's selected item (its change event).
    DateList->OnChange = [this](TOutlineNode *) {
        // FillDateList and SelectDate take this handler off while they work. Otherwise the grids
        // could be filled once for each step of building or searching the outline.
        if (!Loading)
            DateListClick();
    };
    dates->addWidget(DateList);

    pnlRecordDisplay = new QWidget(HSplit);
    pnlRecordDisplay->setObjectName(QStringLiteral("pnlRecordDisplay"));
    auto *display = new QVBoxLayout(pnlRecordDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    display->setSpacing(0);
    pnlDiaryTitle = TitleLabel(QStringLiteral("pnlDiaryTitle"), QString(), pnlRecordDisplay);
    QFont bold = pnlDiaryTitle->font();
    bold.setBold(true);
    pnlDiaryTitle->setFont(bold);
    display->addWidget(pnlDiaryTitle);
    VSplit = new QSplitter(Qt::Vertical, pnlRecordDisplay);
    VSplit->setObjectName(QStringLiteral("VSplit"));
    auto gridPanel = [this](QWidget *&Panel, QLabel *&Title, TStringGrid *&Grid, const char *PanelName,
                            const char *TitleName, const char *Text, const char *GridName) {
        Panel = new QWidget(VSplit);
        Panel->setObjectName(QLatin1String(PanelName));
        auto *l = new QVBoxLayout(Panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        Title = TitleLabel(QLatin1String(TitleName), QLatin1String(Text), Panel);
        // A label takes no focus of its own, so a click on the title is caught in eventFilter and
        // passed on as entering the grid below it.
        Title->installEventFilter(this);
        Grid = new TStringGrid(Panel);
        Grid->setObjectName(QLatin1String(GridName));
        Grid->SetDefaultRowHeight(18);
        Grid->SetFixedCols(0);
        Grid->installEventFilter(this);
        // Mouse events arrive at the viewport, while focus, key and resize events arrive at the
        // grid, so eventFilter has to watch both objects.
        Grid->viewport()->installEventFilter(this);
        Grid->OnClick = [this, Grid] { GridClick(Grid); };
        l->addWidget(Title);
        l->addWidget(Grid);
    };
    gridPanel(pnlActualsPlansVerifyable, pnlActualsAndPlansTitle, RecList, "pnlActualsPlansVerifyable",
              "pnlActualsAndPlansTitle", "Actual and Planned Events", "RecList");
    gridPanel(RecommendationsPanel, pnlRecommendationTitle, RecommendationsGrid, "RecommendationsPanel",
              "pnlRecommendationTitle", "Recommendations", "RecommendationsGrid");
    display->addWidget(VSplit, 1);
    pnlNoRecordTypesSelected =
        new QLabel(QStringLiteral("No activity record types selected for display."), pnlRecordDisplay);
    pnlNoRecordTypesSelected->setObjectName(QStringLiteral("pnlNoRecordTypesSelected"));
    pnlNoRecordTypesSelected->setAlignment(Qt::AlignCenter);
    pnlNoRecordTypesSelected->hide();
    display->addWidget(pnlNoRecordTypesSelected, 1);
    // Extra width goes to the records side, and the dates panel keeps its size when the window
    // grows.
    HSplit->setStretchFactor(1, 1);
    ParentPanel->installEventFilter(this);
    pnlRecordDisplay->installEventFilter(this);
    main->addWidget(HSplit, 1);
    for (QSplitter *s : {HSplit, VSplit}) {
        s->setChildrenCollapsible(false);
        // clGradientActiveCaption of the standard scheme.
        s->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: rgb(185, 209, 234); }"));
    }
    connect(HSplit, &QSplitter::splitterMoved, this, [this] {
        if (!Loading && DatesPanel->width() != FDatesWidth) {
            FDatesWidth = DatesPanel->width();
            ApplyDefaultColumnWidths();
        }
    });
    // A first state for the empty grids, with the cost and plan number options on. LoadAtDate
    // clears them again with the user's own settings.
    PadGlobals::ClearDiaryGrid(RecList, true, true);
    PadGlobals::ClearDiaryGrid(RecommendationsGrid, false, false);
}

// Returns true only for a double click on a record, which is used up here. Everything else goes on
// to the base class and the watched widget after the extra work is done.
bool TPadViewForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The docked panel is resized by the main window, not with the form.
    if (Event->type() == QEvent::Resize && (Watched == ParentPanel || Watched == pnlRecordDisplay ||
                                            Watched == RecList || Watched == RecommendationsGrid)) {
        if (!Loading && !QCoreApplication::closingDown())
            ApplyDefaultColumnWidths();
        return QWidget::eventFilter(Watched, Event);
    }
    if (Event->type() == QEvent::FocusIn && (Watched == RecList || Watched == RecommendationsGrid))
        GridEnter(static_cast<TStringGrid *>(Watched));
    else if (Event->type() == QEvent::KeyRelease && (Watched == RecList || Watched == RecommendationsGrid)) {
        // Any key may have moved the selected row, so the commands are refreshed first. The Delete
        // key then works through the menu action, and its enabled and visible state decides; for a
        // read-only user the action is hidden and the key does nothing.
        UpdateCommands();
        QAction *remove = Item(QStringLiteral("DeleteSelectedRecord1"));
        if (static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete && remove->isEnabled() && remove->isVisible())
            remove->trigger();
    } else if (Event->type() == QEvent::MouseButtonPress &&
               (Watched == RecList->viewport() || Watched == RecommendationsGrid->viewport())) {
        // A right click selects the row under the pointer first.
        auto *mouse = static_cast<QMouseEvent *>(Event);
        auto *grid = static_cast<TStringGrid *>(static_cast<QWidget *>(Watched)->parentWidget());
        int col = 0, row = 0;
        // The cell test keeps clicks beside the cells out, and the comparison with FixedRows keeps
        // the heading rows from being selected.
        if (mouse->button() == Qt::RightButton && grid->MouseToCell(mouse->position().toPoint(), col, row) &&
            row >= grid->FixedRows())
            grid->SetRow(row);
    } else if (Event->type() == QEvent::MouseButtonDblClick &&
               (Watched == RecList->viewport() || Watched == RecommendationsGrid->viewport())) {
        // A double click on a record edits it (or shows it to a user who may not edit).
        auto *mouse = static_cast<QMouseEvent *>(Event);
        auto *grid = static_cast<TStringGrid *>(static_cast<QWidget *>(Watched)->parentWidget());
        int col = 0, row = 0;
        if (mouse->button() == Qt::LeftButton && grid->MouseToCell(mouse->position().toPoint(), col, row) &&
            row >= grid->FixedRows()) {
            // Row and focused grid are set before the edit starts, because SelectedRow reads the
            // current row of FocusedGrid.
            grid->SetRow(row);
            GridEnter(grid);
            EditClick(false);
            return true;
        }
    } else if (Event->type() == QEvent::MouseButtonPress && Watched == pnlActualsAndPlansTitle) {
        FocusedGrid = nullptr;
        RecList->setFocus();
        GridEnter(RecList);
    } else if (Event->type() == QEvent::MouseButtonPress && Watched == pnlRecommendationTitle) {
        RecommendationsGrid->setFocus();
        // Called in addition to setFocus, since a grid that already has the focus receives no new
        // FocusIn event.
        GridEnter(RecommendationsGrid);
    }
    return QWidget::eventFilter(Watched, Event);
}

void TPadViewForm::closeEvent(QCloseEvent *Event)
{
    QWidget::closeEvent(Event);
    // When the diary runs as a window, ShowPadView waits in its own event loop and this signal
    // ends the wait.
    Q_EMIT Closed();
}

void TPadViewForm::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    if (!Loading)
        ApplyDefaultColumnWidths();
}

// ---- Settings, show options, layout

void TPadViewForm::ReadSettings()
{
    using namespace ConfigFiler;
    // Runs at each showing, before ApplyShowOptions, which works from the ticks set here. Style 1
    // is the default, and a stored value outside 0 to 2 leaves all three styles unticked.
    RateStyle = GetConfigInteger(Settings, QStringLiteral("PadRateStyle"), 1);
    for (int i = 0; i < 3; ++i)
        Item(QStringLiteral("RateStyle%1").arg(i))->setChecked(i == RateStyle);
    Item(QStringLiteral("PadShowAreaUnits1"))
        ->setChecked(GetConfigBoolean(Settings, QStringLiteral("PadShowAreaUnits"), false));
    Item(QStringLiteral("ShowFins1"))->setChecked(GetConfigBoolean(Settings, QStringLiteral("ShowFins"), true));
    for (const char *key : {"ShowActuals", "ShowPlans", "ShowRecommendations"}) {
        QAction *a = Item(QLatin1String(key) + QLatin1Char('1'));
        // The form is reused, so an item hidden by the last showing has to be made visible again
        // before the block below decides.
        a->setVisible(true);
        a->setChecked(GetConfigBoolean(Settings, QLatin1String(key), true));
    }
    // The verifiable kind is hidden and unticked whatever the settings hold, so ActualsKinds
    // leaves koVerifiable out.
    Item(QStringLiteral("ShowVerifiable1"))->setVisible(false);
    Item(QStringLiteral("ShowVerifiable1"))->setChecked(false);
    Item(QStringLiteral("ConvertToVerifiable1"))->setVisible(false);
    Item(QStringLiteral("ConvertToActual1"))->setVisible(true);
    Item(QStringLiteral("DisplayAsFinancialYear1"))
        ->setChecked(GetConfigBoolean(Settings, QStringLiteral("PadDisplayFinancialYear"), false));
    const bool sedrowick = Sedrowick();
    for (QAction *a : ToolsMenu->actions())
        if (a->isSeparator() && a->objectName() == QLatin1String("N_ShowItems"))
            a->setVisible(!sedrowick);
    Item(QStringLiteral("ActivityPlanningReports1"))->setEnabled(!sedrowick);
    Item(QStringLiteral("RecommendationReports1"))->setEnabled(!sedrowick);
    btnConvert->setEnabled(!sedrowick);
    if (sedrowick) {
        Item(QStringLiteral("ShowActuals1"))->setVisible(false);
        for (const char *name : {"ShowPlans1", "ShowRecommendations1"}) {
            Item(QLatin1String(name))->setVisible(false);
            Item(QLatin1String(name))->setChecked(false);
        }
    }
    // This must follow the block above, which may hide and untick the plans. Plan numbers are only
    // offered while plans are both available and shown.
    QAction *plans = Item(QStringLiteral("ShowPlans1"));
    QAction *planNo = Item(QStringLiteral("ShowPlanNo1"));
    planNo->setVisible(plans->isVisible() && plans->isChecked());
    planNo->setEnabled(planNo->isVisible() && plans->isEnabled());
    // The tick is read even when the item is hidden. ShowsPlanNumbers tests the plans as well, so
    // the stored choice survives until plans are shown again.
    planNo->setChecked(GetConfigBoolean(Settings, QStringLiteral("ShowPlanNo"), true));
}

bool TPadViewForm::ShowsPlanNumbers() const
{
    return Item(QStringLiteral("ShowPlanNo1"))->isChecked() && Item(QStringLiteral("ShowPlans1"))->isChecked();
}

int TPadViewForm::DisplayOptions() const
{
    // The two starting values share bit 4 and differ in bits 1 and 2, which the area units option
    // therefore switches on together.
    int options = Item(QStringLiteral("PadShowAreaUnits1"))->isChecked() ? 7 : 4;
    if (Item(QStringLiteral("ShowFins1"))->isChecked())
        options |= PadGlobals::ddoCosts;
    if (ShowsPlanNumbers())
        options |= PadGlobals::ddoPlanNumbers;
    return options;
}

int TPadViewForm::ActualsKinds() const
{
    // A ticked item that is hidden counts as off, so a stored tick cannot bring in a kind the user
    // has no way to switch off.
    auto shown = [this](const char *Name) {
        QAction *a = Item(QLatin1String(Name));
        return a->isChecked() && a->isVisible();
    };
    int kinds = 0;
    if (Sedrowick() || shown("ShowActuals1"))
        kinds |= PABR::koActuals;
    if (shown("ShowPlans1"))
        kinds |= PABR::koPlans;
    if (shown("ShowVerifiable1"))
        kinds |= PABR::koVerifiable;
    // A result of 0 is allowed and makes FillGrids leave RecList empty.
    return kinds;
}

void TPadViewForm::UpdateStatusLegend()
{
    if (Sedrowick())
        return;
    // Bits 1 and 2 are there in any case and each ticked kind adds its own. With actuals and plans
    // ticked the value is 1 + 2 + 4 + 8 = 15.
    int options = 1 | 2;
    const std::pair<const char *, int> items[] = {
        {"ShowActuals1", 4}, {"ShowPlans1", 8}, {"ShowRecommendations1", 16}, {"ShowVerifiable1", 32}};
    for (const auto &[name, bit] : items)
        if (Item(QLatin1String(name))->isChecked())
            options |= bit;
    PadGlobals::ShowDiaryStatusBarLegend(options);
}

void TPadViewForm::ApplyShowOptions()
{
    UpdateStatusLegend();
    const bool actuals = Item(QStringLiteral("ShowActuals1"))->isChecked();
    const bool plans = Item(QStringLiteral("ShowPlans1"))->isChecked();
    const bool verifiable = Item(QStringLiteral("ShowVerifiable1"))->isChecked();
    const bool recommendations = Item(QStringLiteral("ShowRecommendations1"))->isChecked();
    // Bit 1 stands for the upper panel, bit 2 for the recommendations. Plans alone give 1, plans
    // with recommendations 3, and 0 puts the message label in place of the splitter. FillGrids
    // only fills a grid whose bit is set, so this method has to run before a load when a tick has
    // changed.
    PanelFlags = (actuals || plans || verifiable ? 1 : 0) | (recommendations ? 2 : 0);
    pnlActualsPlansVerifyable->setVisible(PanelFlags & 1);
    RecommendationsPanel->setVisible(PanelFlags & 2);
    VSplit->setVisible(PanelFlags != 0);
    pnlNoRecordTypesSelected->setVisible(PanelFlags == 0);
    if (PanelFlags == 3) {
        int height = ConfigFiler::GetConfigInteger(Settings, QStringLiteral("PadRecHeight"), 150);
        // The lower bound of 3 keeps a third of the height at 1 or more, even before the layout
        // has given the splitter a size. With 300 pixels and a title of 20, a saved height of 290
        // is over 280 and falls back to 100, leaving 200 for the upper grid.
        const int total = std::max(VSplit->height(), 3);
        // The diary title must keep its room.
        if (height > total - pnlDiaryTitle->sizeHint().height())
            height = total / 3;
        VSplit->setSizes({std::max(total - height, 1), height});
    }
    SetTitles();
}

void TPadViewForm::SetTitles()
{
    const bool actuals = Item(QStringLiteral("ShowActuals1"))->isChecked();
    const bool plans = Item(QStringLiteral("ShowPlans1"))->isChecked();
    // The combined title serves both when actuals and plans are ticked together and when neither
    // is.
    pnlActualsAndPlansTitle->setText(actuals && !plans   ? QStringLiteral("Actual Events")
                                     : plans && !actuals ? QStringLiteral("Planned Events")
                                                         : QStringLiteral("Actual and Planned Events"));
    auto style = [](QLabel *Title, bool Focused) {
        QFont f = Title->font();
        f.setBold(Focused);
        Title->setFont(f);
        QPalette p = Title->palette();
        p.setColor(QPalette::Window, Focused ? QColor(153, 180, 209) : QColor(191, 205, 219));
        Title->setPalette(p);
    };
    style(pnlActualsAndPlansTitle, FocusedGrid == RecList && (actuals || plans));
    style(pnlRecommendationTitle, FocusedGrid == RecommendationsGrid);
}

void TPadViewForm::ShowOptionToggled(QAction *ItemToggled)
{
    if (Loading)
        return;
    // The grids, panels and column widths change one after another below; painting is held until
    // all of it is done or an exception leaves the method.
    setUpdatesEnabled(false);
    const auto unfreeze = qScopeGuard([this] { setUpdatesEnabled(true); });
    ApplyShowOptions();
    // The empty entry at 0 lets the tags 1 to 4 be used as positions without a subtraction.
    const char *keys[] = {"", "ShowActuals", "ShowPlans", "ShowRecommendations", "ShowVerifiable"};
    const int tag = ItemToggled->property("tag").toInt();
    if (tag >= 1 && tag <= 4)
        ConfigFiler::SetConfigBoolean(Settings, QLatin1String(keys[tag]), ItemToggled->isChecked());
    // A grid whose panel has just been hidden cannot stay the focused one. With FocusedGrid
    // cleared, SelectedRow falls back to RecList.
    if ((FocusedGrid == RecList && !(PanelFlags & 1)) || (FocusedGrid == RecommendationsGrid && !(PanelFlags & 2)))
        FocusedGrid = nullptr;
    QAction *planNo = Item(QStringLiteral("ShowPlanNo1"));
    planNo->setVisible(Item(QStringLiteral("ShowPlans1"))->isVisible() &&
                       Item(QStringLiteral("ShowPlans1"))->isChecked());
    // The outline is rebuilt and not only the grids, because the ticks also decide which days are
    // listed at all. Without a selected day the year on screen is kept, whereas LoadAtDate would
    // move to today.
    const TDateTime at = SelectedDate();
    if (at > 0)
        LoadAtDate(at);
    else {
        FillDateList();
        FillGrids();
    }
    ResetColumnLayout();
    if (FocusedGrid)
        FocusedGrid->setFocus();
}

void TPadViewForm::ApplyDefaultColumnWidths()
{
    PadGlobals::SetDiaryGridColumnWidths(RecList, Item(QStringLiteral("ShowFins1"))->isChecked(), ShowsPlanNumbers());
    // The standard widths may leave the first column narrower than this, so it is raised to at
    // least 16 pixels after they are set.
    RecList->SetColWidths(0, std::max(RecList->ColWidths(0), 16));
    // isVisibleTo tells whether the panel would show once ParentPanel does. It also works while
    // the diary is not on screen yet, when isVisible would be false.
    if (RecommendationsPanel->isVisibleTo(ParentPanel)) {
        PadGlobals::SetDiaryGridColumnWidths(RecommendationsGrid, false, false);
        // The first column here has to hold a whole activity image; without an image list it falls
        // back to 16 pixels.
        TImageList *images = PadGlobals::DiaryImageList(QStringLiteral("ImageList_CroppingActivities"));
        RecommendationsGrid->SetColWidths(
            0, std::max(RecommendationsGrid->ColWidths(0), images ? images->Size.width() : 16));
    }
}

void TPadViewForm::ResetColumnLayout()
{
    ApplyDefaultColumnWidths();
    // Location 5 writes the user's row, or the program-wide one for an administrator.
    for (int location : {PerUserSettings, ProgramWideSettings})
        for (int c = 0; c < 16; ++c)
            try {
                // Clears PdkCol0 to PdkCol15 in both places, since a width left in either could be
                // read back through location 5. A failure is passed over so that the remaining
                // columns and the other location are still cleared.
                ConfigFiler::ClearConfigDomain(location, QStringLiteral("PdkCol%1").arg(c));
            } catch (const std::exception &) {
            }
}

void TPadViewForm::RestoreLayout()
{
    using namespace ConfigFiler;
    int width = GetConfigInteger(Settings, QStringLiteral("PadDateWidth"), 0);
    // There are three cases: with no saved width, or without the NewColWidthsPAD mark, the
    // standard widths are set and the mark is written; with PadWidthsSet the saved columns are
    // used; otherwise the standard widths are set and saved at once.
    if (width == 0 || !GetConfigBoolean(Settings, QStringLiteral("NewColWidthsPAD"), false)) {
        width = FirstUseDatesWidth;
        ResetColumnLayout();
        WriteScreenSettings([] { SetConfigBoolean(Settings, QStringLiteral("NewColWidthsPAD"), true); });
    } else if (GetConfigBoolean(Settings, QStringLiteral("PadWidthsSet"), false)) {
        // A column with no stored value keeps the width it has now, as that is passed in as the
        // default.
        for (int c = 0; c < RecList->ColCount(); ++c)
            RecList->SetColWidths(c,
                                  GetConfigInteger(Settings, QStringLiteral("PdkCol%1").arg(c), RecList->ColWidths(c)));
    } else {
        ResetColumnLayout();
        SaveLayout();
    }
    // The docked panel takes its size from the main window's layout first.
    for (QWidget *w = ParentPanel->parentWidget(); w; w = w->parentWidget())
        if (w->layout())
            w->layout()->activate();
    // Never so narrow that a day's text is cut.
    width = std::max(width, DatesWidthNeeded());
    // The records side gets at least 50 pixels in the sum, so its size never comes out as zero or
    // less. A splitter 640 wide with dates of 133 is divided into 133 and 507.
    const int total = std::max(HSplit->width(), width + 50);
    HSplit->setSizes({width, total - width});
    FDatesWidth = width;
}

int TPadViewForm::DatesWidthNeeded() const
{
    int widest = 0;
    // The outline counts its items from 1, not 0. The widest item of either level sets the width.
    for (int i = 1; i <= DateList->ItemCount(); ++i)
        widest = std::max(widest, DateList->GetNodeDisplayWidth(DateList->Items(i)));
    // An empty outline asks for no width, so the callers leave the panel as it is instead of
    // fitting it to a bare frame and scroll bar.
    if (widest == 0)
        return 0;
    // The widest row with its indent, the outline's frame and its scroll bar.
    return widest + 2 * DateList->frameWidth() +
           DateList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DateList) + 2;
}

void TPadViewForm::SaveLayout()
{
    using namespace ConfigFiler;
    WriteScreenSettings([this] {
        // The splitter is asked first; the panel's own width only stands in when the splitter has
        // no sizes.
        SetConfigInteger(Settings, QStringLiteral("PadDateWidth"), HSplit->sizes().value(0, DatesPanel->width()));
        SetConfigBoolean(Settings, QStringLiteral("PadWidthsSet"), true);
        // The height is saved only while both panels are visible. A panel that is alone fills the
        // splitter, and storing that height would spoil the division the next time both are shown.
        if (RecommendationsPanel->isVisible() && pnlActualsPlansVerifyable->isVisible())
            SetConfigInteger(Settings, QStringLiteral("PadRecHeight"), RecommendationsPanel->height());
        for (int c = 0; c < RecList->ColCount(); ++c)
            SetConfigInteger(Settings, QStringLiteral("PdkCol%1").arg(c), RecList->ColWidths(c));
    });
}

// ---- Loading

void TPadViewForm::RefreshYears(quint8 Flags)
{
    // Bit 1 asks for the list of years to be read again; with any other value only the days of the
    // year on screen are reloaded. The entry is kept by position, not by year, and a position past
    // the new end goes to the first entry.
    if (Flags & 1) {
        const int index = YearList->currentIndex();
        const bool block = YearList->blockSignals(true);
        PadGlobals::FillYearsComboBox(2, YearList);
        YearList->setCurrentIndex(index >= 0 && index < YearList->count() ? index : 0);
        YearList->blockSignals(block);
    }
    YearListClick();
}

void TPadViewForm::LoadAtDate(TDateTime Date)
{
    Global::BeginBusyCursor();
    // The guard also covers the early return for an empty list of years, so the busy cursor ends
    // and the commands match the emptied grids on every way out.
    const auto done = qScopeGuard([this] {
        UpdateCommands();
        dbUtil::ShowTableCount();
        Global::EndBusyCursor();
    });
    PadGlobals::ClearDiaryGrid(RecList, Item(QStringLiteral("ShowFins1"))->isChecked(), ShowsPlanNumbers());
    PadGlobals::ClearDiaryGrid(RecommendationsGrid, false, false);
    // Zero, a negative number or an unusable date means today.
    if (Date <= 0 || !SysUtils::DateTimeToQDate(Date).isValid())
        Date = SysUtils::Date();
    DateList->Clear();
    // The list is refilled with its signals blocked, so only the explicit calls below load
    // anything.
    const bool block = YearList->blockSignals(true);
    PadGlobals::FillYearsComboBox(2, YearList);
    const QString year = QString::number(SysUtils::DateTimeToQDate(Date).year());
    // A year missing from the list falls back to the first entry. SelectDate then looks in that
    // year for the latest day not after the date asked for.
    const int index = YearList->findText(year);
    YearList->setCurrentIndex(index >= 0 ? index : 0);
    YearList->blockSignals(block);
    if (YearList->count() == 0)
        return;
    FillDateList();
    SelectDate(Date);
}

QString TPadViewForm::DayLabels(const QStringList &TrueColumns) const
{
    // A kind is filtered out only when its item is offered and unticked; a hidden item filters
    // nothing here.
    auto hiddenItem = [this](const char *Name) {
        QAction *a = Item(QLatin1String(Name));
        return a->isVisible() && !a->isChecked();
    };
    const bool actualsOff = !Item(QStringLiteral("ShowActuals1"))->isChecked() &&
                            (Item(QStringLiteral("ShowActuals1"))->isVisible() || Sedrowick());
    const ListRefresh::TRecsSet &hidden = ListRefresh::HiddenRecordTables();
    QStringList labels;
    QString text;
    for (const QString &column : TrueColumns) {
        const QString lower = column.toLower();
        // The column name is taken apart around "recs". For ChemRecsPlan the prefix is "chem", the
        // table looked up is ChemRecs, the ending marks a plan and the label is "Chem".
        const int at = lower.indexOf(QLatin1String("recs"));
        // Columns without "recs", or with nothing before it, name no record table and are passed
        // over.
        if (at <= 0)
            continue;
        const QString prefix = lower.left(at);
        const int recsID = dbRecs::GetRecsIDForTableName(ProperCase(prefix) + QStringLiteral("Recs"));
        // The number is checked against 0 to 55 before it is used as a position in the set. A
        // column whose table has no such number is not filtered here.
        if (recsID >= 0 && recsID <= 55 && hidden.test(size_t(recsID)))
            continue;
        QString label = prefix == QLatin1String("crop")                ? QStringLiteral("Seed")
                        : prefix == QLatin1String("cobs")              ? QStringLiteral("Obs")
                        : prefix == QLatin1String("diseaseassessment") ? QStringLiteral("PDA")
                                                                       : ProperCase(prefix);
        // What follows "recs" tells the kind. A column with none of the three endings counts as an
        // actual, which is why that test comes last.
        if (lower.contains(QLatin1String("recsplan"))) {
            if (hiddenItem("ShowPlans1"))
                continue;
        } else if (lower.contains(QLatin1String("recsrmd"))) {
            if (hiddenItem("ShowRecommendations1"))
                continue;
        } else if (lower.contains(QLatin1String("recsverifiable"))) {
            if (hiddenItem("ShowVerifiable1"))
                continue;
        } else if (actualsOff) {
            continue;
        }
        // Labels are compared by containment, so "Harv" is not listed after "HarvOther".
        if (text.contains(label))
            continue;
        labels << label;
        // The joined text is renewed after each label because the containment test above searches
        // it; it is also the result.
        text = labels.join(QLatin1Char(','));
    }
    return text;
}

void TPadViewForm::FillDateList()
{
    // The handler is off while the outline is cleared and built, so the grids do not follow along.
    // They still show the old day afterwards, and the caller has to fill them.
    const auto change = DateList->OnChange;
    DateList->OnChange = nullptr;
    const auto restore = qScopeGuard([this, change] { DateList->OnChange = change; });
    // Once measured, the dates panel is widened to show its longest day whole.
    const auto fitted = qScopeGuard([this] {
        // The panel is only ever widened, and the records side gives up the difference. With 133
        // and 507 and a need of 180 the sizes become 180 and 460.
        const QList<int> sizes = HSplit->sizes();
        if (const int needed = DatesWidthNeeded(); sizes.size() == 2 && sizes[0] < needed)
            HSplit->setSizes({needed, std::max(0, sizes[0] + sizes[1] - needed)});
    });
    DateList->Clear();
    // The outline measures its rows once, when the whole year is in and expanded, instead of on every month's
    // expansion (each measuring every row shown: a year of days twelve times over).
    DateList->BeginUpdate();
    // The guards run in reverse order of declaration: EndUpdate measures the rows, then the panel
    // is fitted to those widths, and last the handler comes back. Moving one of the declarations
    // would change that order.
    const auto measured = qScopeGuard([this] { DateList->EndUpdate(); });
    bool ok = false;
    // A year box that is empty or holds no number stands for the current year.
    int year = YearList->currentText().toInt(&ok);
    if (!ok)
        year = SysUtils::TodayDate().year();
    DateList->setToolTip(SysUtils::Format(QStringLiteral("Activities for %s"), QString::number(year)));
    try {
        // Newest first matters twice: the days of a month arrive together, and SelectDate can stop
        // at the first day that is not too late.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PA_Diary WHERE Year(TheDate) = %1 ORDER BY TheDate DESC").arg(year),
            dbUtil::ooReRaise);
        int month = 0;
        TOutlineNode *monthNode = nullptr;
        // A month is added before it is known whether any of its days will be listed. If none was,
        // it is removed when the next month begins or the rows end.
        auto dropEmptyMonth = [this, &monthNode] {
            if (monthNode && !monthNode->HasChildren())
                DateList->Delete(monthNode->Index());
            monthNode = nullptr;
        };
        for (q->First(); !q->Eof(); q->Next()) {
            // The time of day is cut off, so the number stored with the node is the plain day.
            const TDateTime day = std::trunc(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
            const QDate date = SysUtils::DateTimeToQDate(day);
            // The starting value 0 matches no month, so the first record opens one.
            if (date.month() != month) {
                dropEmptyMonth();
                month = date.month();
                const int index = DateList->AddChild(0, SysUtils::FormatDateTime(QStringLiteral("mmmm"), day));
                monthNode = DateList->Items(index);
            }
            QStringList flags;
            // Each true yes/no column stands for a kind of record present on that day. Null counts
            // as false.
            for (int i = 0; i < q->FieldCount(); ++i) {
                TField *f = q->Field(i);
                if (f->DataType() == ftBoolean && !f->IsNull() && f->AsBoolean())
                    flags << f->FieldName();
            }
            const QString labels = DayLabels(flags);
            // A day whose labels were all filtered out is left off the list. Others read like
            // "5-Wed   (Chem,Seed)" and carry the day number as node data, from which ItemDate
            // gets the date back.
            if (!labels.isEmpty())
                DateList->AddChildObject(monthNode->Index(),
                                         SysUtils::FormatDateTime(QStringLiteral("d-ddd"), day) +
                                             QStringLiteral("   (") + labels + QLatin1Char(')'),
                                         Global::IDSlot(int(day)));
        }
        dropEmptyMonth();
        DateList->FullExpand();
    } catch (...) {
        // A failed read is reported and not passed on, so the diary stays open with whatever the
        // outline holds by then.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FillDateList()"));
    }
}

TDateTime TPadViewForm::ItemDate(int Index) const
{
    // Positions start at 1, so an index of 0 or less, or one past the end, gives 0 for no day.
    if (Index < 1 || Index > DateList->ItemCount())
        return 0;
    TOutlineNode *node = DateList->Items(Index);
    // Days are on level 2 and months on level 1. A selected month therefore gives 0, and FillGrids
    // leaves the grids empty for it.
    return node && node->Level() == 2 ? TDateTime(Global::SlotID(node->Data)) : 0;
}

bool TPadViewForm::SelectDate(TDateTime Date)
{
    const auto change = DateList->OnChange;
    DateList->OnChange = nullptr;
    bool found = false;
    {
        const auto restore = qScopeGuard([this, change] { DateList->OnChange = change; });
        for (int i = 1; i <= DateList->ItemCount(); ++i) {
            const TDateTime day = ItemDate(i);
            // Days run from newest to oldest, so the first one not after the date is the nearest.
            // With days on the 20th, 12th and 5th, the 15th selects the 12th. If all days are
            // later, the selection is left alone and the result is false.
            if (day > 0 && day <= std::trunc(Date)) {
                DateList->SetSelectedItem(i);
                found = true;
                break;
            }
        }
    }
    // One fill for the final selection, needed because the handler was off while it was set. It
    // also runs when no day was found.
    FillGrids();
    return found;
}

void TPadViewForm::AddClick()
{
    if (Loading)
        return;
    // A new job on the selected day (or today), in that day's season and outside any budget.
    TDateTime date = SelectedDate();
    if (date <= 0)
        date = SysUtils::Date();
    QWidget *panel = ParentPanel ? ParentPanel : this;
    // The diary takes no clicks or keys while the wizard is open. The guard below enables it again
    // and returns the focus to the grid, even if the wizard throws.
    panel->setEnabled(false);
    TStringGrid *grid = CommandGrid();
    {
        const auto restore = qScopeGuard([panel, grid] {
            panel->setEnabled(true);
            grid->setFocus();
        });
        // A saved job tells the diary itself (RecordsChanged).
        PadWizard::ShowPadWizard(date, QString::number(PadGlobals::CalculateSeason(date)), -999);
    }
    repaint();
}

void TPadViewForm::DayReport(int Which)
{
    if (Loading)
        return;
    const TDateTime day = SelectedDate();
    if (!VekMessage::RequireSelection(day > 0, property("DayNoteCaption").toString(),
                                      QStringLiteral("Please select a Date before proceeding.")))
        return;
    const auto &dayReport = Registry::Entry<PadView::TDayReport>();
    // Report 3 needs no registered function because it opens a screen; the other three cannot run
    // without one.
    if (Which != 3 && !dayReport) {
        AppHooks::ShowMessage(QStringLiteral("This report is not available."));
        return;
    }
    // The report table has to be filled before the report is opened. Reports 1 and 2 are started
    // without it.
    if (Which == 0 || Which == 3) {
        // The day's actuals or plans into the report table (records carry times: the day up to the next).
        const QString where = QStringLiteral("(%s.TheDate >= ") + dbUtil::DateToSQL(day) +
                              QStringLiteral(" AND %s.TheDate < ") + dbUtil::DateToSQL(day + 1) + QLatin1Char(')');
        PadGlobals::BuildPADiaryReportTable(where, ListRefresh::HiddenRecordTables(), true, false,
                                            Which == 3 ? PABR::koPlans : PABR::koActuals, true);
    }
    if (Which == 3)
        ScafoldCommands::OpenScreenFor(QStringLiteral("All Paddock Plans for Current Date"),
                                       ScafoldCommands::Screen<"PreviewPaddockPlans">(), {double(day)},
                                       QStringLiteral("TPadViewForm.AllPaddockPlans1Click()"));
    else
        dayReport(Which, day);
}

TDateTime TPadViewForm::SelectedDate() const
{
    if (DateList->ItemCount() == 0)
        return 0;
    const TDateTime day = ItemDate(DateList->SelectedItem());
    // Reading the selection has a side effect: the day is also published through
    // SelectedDiaryDate. A month or an empty outline does not overwrite the day published last.
    if (day > 0)
        PadView::SelectedDiaryDate() = day;
    return day;
}

void TPadViewForm::FillGrids()
{
    Global::BeginBusyCursor();
    // The guard runs on the early return for no day as well, so the commands are also updated for
    // empty grids and the focus goes back to the grid that had it.
    const auto done = qScopeGuard([this] {
        Global::EndBusyCursor();
        if (FocusedGrid)
            FocusedGrid->setFocus();
        UpdateCommands();
        dbUtil::ShowTableCount();
    });
    const bool fins = Item(QStringLiteral("ShowFins1"))->isChecked();
    pnlDiaryTitle->setText(windowTitle().isEmpty() ? QString() : property("DiaryTitle").toString());
    // Both grids are cleared before the day is tested, so records of the previous day never stay
    // on screen under a title without a date.
    PadGlobals::ClearDiaryGrid(RecList, fins, ShowsPlanNumbers());
    PadGlobals::ClearDiaryGrid(RecommendationsGrid, false, false);
    Global::CloseDiaryDatasets(Global::TCloseDiaryDatasetsOptions{Global::cddo_PADDiary});
    const TDateTime day = SelectedDate();
    if (day <= 0)
        return;
    pnlDiaryTitle->setText(property("DiaryTitle").toString() + QStringLiteral(" - ") +
                           SysUtils::FormatDateTime(QStringLiteral("ddd. d mmm yyyy"), day));
    // The query belongs to the shared records module and is not owned here. It may still be open
    // from an earlier use, so it is closed before the new day is set.
    TovQuery *diary = dbRecs::GetRecs()->Query(QStringLiteral("PADiary"));
    dbUtil::SafeCloseDataset(diary);
    diary->ParamByName(QStringLiteral("DiaryDate")).SetAsDateTime(day);
    diary->Open();
    // Records carry times; the day's records are those from the day up to the next.
    const QString where = QStringLiteral("(%s.TheDate >= ") + dbUtil::DateToSQL(day) +
                          QStringLiteral(" AND %s.TheDate < ") + dbUtil::DateToSQL(day + 1) + QLatin1Char(')');
    const dbRecs::TRecsIDSet &hidden = ListRefresh::HiddenRecordTables();
    const int kinds = ActualsKinds();
    if (!diary->IsEmpty()) {
        // RecList needs its panel shown and at least one kind of record. Recommendations go
        // through the same call with their own kind and their own grid.
        if ((PanelFlags & 1) && kinds)
            PadGlobals::GeneratePADiaryDisplayTable(diary, where, hidden, nullptr, RecList, kinds, true, true,
                                                    DisplayOptions());
        if ((PanelFlags & 2) && Item(QStringLiteral("ShowRecommendations1"))->isChecked())
            PadGlobals::GeneratePADiaryDisplayTable(diary, where, hidden, nullptr, RecommendationsGrid,
                                                    PABR::koRecommendations, true, true, DisplayOptions());
    }
    diary->Close();
    // The rows get their final order before the job groups are numbered; numbering first would
    // give the groups numbers in the unsorted order.
    PadGlobals::SortDiaryGridRows(RecList, true);
    PadGlobals::SortDiaryGridRows(RecommendationsGrid, false);
    PadGlobals::NumberDiaryJobGroups(RecList);
    PadGlobals::NumberDiaryJobGroups(RecommendationsGrid);
    RecList->InvalidateGrid();
    RecommendationsGrid->InvalidateGrid();
}

// ---- Commands

const TDiaryGridRowInfo *TPadViewForm::SelectedRow() const
{
    // With no focused grid the actuals grid counts. The result can be null, and it points to an
    // object owned by the grid, so it must not be kept beyond the next ClearDiaryGrid.
    TStringGrid *grid = FocusedGrid ? FocusedGrid : RecList;
    try {
        return PadGlobals::DiaryRowInfo(grid, grid->Row());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPadViewForm.GetSelectedGridRowInfo()"));
        return nullptr;
    }
}

void TPadViewForm::UpdateCommands()
{
    const PadView::TCropRights rights = PadView::CropRights();
    const TDiaryGridRowInfo *row = SelectedRow();
    const bool date = SelectedDate() > 0;
    const bool job = row && row->JobNo > 0;
    // This can only be true when row is set. Conditions below that begin with edit may therefore
    // use row without a test of their own, and edit has to stay on the left.
    const bool edit = rights.Write && job;
    auto set = [this](const char *Name, bool Enabled) {
        if (QAction *a = Item(QLatin1String(Name)))
            a->setEnabled(Enabled);
    };
    auto show = [this](const char *Name, bool Visible) {
        if (QAction *a = Item(QLatin1String(Name)))
            a->setVisible(Visible);
    };
    Add->setEnabled(rights.Write);
    EditRec->setEnabled(edit);
    set("DeleteJob1", edit);
    set("JobNotes1", edit);
    set("DeleteSelectedRecord1", edit && !(row->RecsID == 4 && row->ValveID > 0));
    btView->setEnabled(job);
    set("PaddockSeasonNotes1", job);
    set("GeneralPaddockNotes1", job);
    // Rows with a PABRID of 0 and records with RecsID 1, 11, 12 or 13 cannot be converted. A row
    // with PABRID -2 also needs UserRight1, while one with -1 only needs the right to write.
    const bool convert = edit && !Sedrowick() && row->PABRID != 0 && row->RecsID != 1 && row->RecsID != 11 &&
                         row->RecsID != 12 && row->RecsID != 13 && (row->PABRID != -2 || rights.UserRight1);
    btnConvert->setEnabled(convert);
    // Without a selected row the button is set up for the value 0.
    PadGlobals::SetupConvertButton(this, btnConvert, true, row ? row->PABRID : 0);
    PaReport->setEnabled(true);
    set("CopyActivities1", date);
    set("ChangeActivityDates1", date);
    set("PaddockDiaryReport1", date);
    set("MapReportJob1", edit && row->PABRID == 0);

    QAction *plansShown = Item(QStringLiteral("ShowPlans1"));
    const bool planReports = plansShown->isVisible() && plansShown->isChecked();
    show("ActivityPlanningReports1", planReports);
    // The count is a database query and stands last, so it only runs when plans are shown and a
    // day is selected.
    const bool anyPlans = !Sedrowick() && planReports && date &&
                          PadGlobals::CountCroppingRecsForDate(QStringLiteral("(PABRID = -1)"), 2, SelectedDate()) > 0;
    set("ActivityPlanningReports1", anyPlans);
    set("AllPaddockPlans1", anyPlans);
    // From here on the plan commands need a selected plan row. As planMap includes edit, it also
    // guarantees that row is set for jobHas.
    const bool planMap = anyPlans && edit && row->PABRID == -1;
    set("MapReportPlan1", planMap);
    // Counts the records of the selected job table by table and stops at the first table that has
    // some. The calls below put planMap in front, which saves the queries for any other row.
    auto jobHas = [row](const QStringList &Tables) {
        for (const QString &t : Tables)
            if (PadGlobals::CountCroppingRecs(t, QStringLiteral(" WHERE (JobNo = %1)").arg(row->JobNo), 0) > 0)
                return true;
        return false;
    };
    set("PlannedEventWorksheet1",
        planMap && jobHas({QStringLiteral("ChemRecs"), QStringLiteral("MachRecs"), QStringLiteral("ManuRecs"),
                           QStringLiteral("CropRecs"), QStringLiteral("FertRecs")}));
    const bool chem = planMap && jobHas({QStringLiteral("ChemRecs")});
    set("SprayOrderForm1", chem);
    set("SprayOrderFormBMP1", chem);
    show("IrrigationPlansWorksheet1", AreaInfo::IrrigationInUse);
    show("N_IrrigationPlans", AreaInfo::IrrigationInUse);
    for (QAction *a : findChildren<QAction *>())
        if (a->objectName() == QLatin1String("N_IrrigationPlans"))
            a->setVisible(AreaInfo::IrrigationInUse);
    set("IrrigationPlansWorksheet1", row && row->RecsID == 4 && row->PABRID == -1);

    QAction *recsShown = Item(QStringLiteral("ShowRecommendations1"));
    const bool recReports = recsShown->isVisible() && recsShown->isChecked();
    show("RecommendationReports1", recReports);
    // The row must come from the focused recommendations grid. With a plan selected in RecList
    // these commands are off, even on a day that has recommendations.
    const bool recommendation =
        !Sedrowick() && date && FocusedGrid == RecommendationsGrid && row && row->PabrType == PABR::ptRecommendation;
    set("RecommendationReports1", recommendation);
    set("MapReportRecommendation1", recommendation);
    set("RecommendationReport1", recommendation);
    set("ChemRecsConcise1", date);
    set("ConciseRecommendations1", date);

    show("AssignProject1", CompanySettings::UseProjects());
    set("AssignProject1", edit);
    // Seed lines belong to the seed-crop options; a new line splits a main-crop sowing.
    const bool seedLines = CompanySettings::IsOrbanvale();
    show("CreateNewLine1", seedLines);
    // Opening the record costs a query on each update, so it is done only for a row with RecsID 9
    // that the user may edit. A record that cannot be found leaves the command disabled.
    bool mainCropSowing = false;
    if (seedLines && edit && row->RecsID == 9)
        if (std::unique_ptr<TovQuery> record = PadGlobals::OpenRecordForDiaryRow(row, false);
            record && !record->IsEmpty())
            mainCropSowing = record->FieldByName(QStringLiteral("MainCrop"))->AsBoolean();
    set("CreateNewLine1", mainCropSowing);
    show("EnableAccountingExchange1", false);
    // The onboard-device commands stay hidden in every edition until the device feature exists.
    show("CopyToOnboardDevice1", false);
    show("ImportFromOnboardDevice1", false);

    const bool readOnly = rights.ReadOnly;
    Add->setVisible(!readOnly);
    EditRec->setVisible(!readOnly);
    btnConvert->setVisible(!readOnly);
    // For a read-only user all of these are hidden. Otherwise they are shown again, except
    // AssignProject1 and CreateNewLine1, whose visibility was decided above and must not be
    // overruled. The loop therefore has to stay after those two calls.
    for (const char *name : {"DeleteSelectedRecord1", "CopyActivities1", "ChangeActivityDates1", "AssignProject1",
                             "RebuildDiary1", "CreateNewLine1"})
        if (readOnly)
            show(name, false);
        else if (QLatin1String(name) != QLatin1String("AssignProject1") &&
                 QLatin1String(name) != QLatin1String("CreateNewLine1"))
            show(name, true);
}

// ---- Events

void TPadViewForm::YearListClick()
{
    if (Loading)
        return;
    // The day is read before the outline is rebuilt, which would lose the selection.
    const TDateTime before = SelectedDate();
    FillDateList();
    if (before > 0) {
        const QDate old = SysUtils::DateTimeToQDate(before);
        // The same day and month are looked for in the new year. 29 February 2024 has no
        // counterpart in 2023, so today's date is used for the search instead.
        const QDate target(YearList->currentText().toInt(), old.month(), old.day());
        SelectDate(target.isValid() ? SysUtils::QDateToDateTime(target) : SysUtils::Date());
    } else {
        FillGrids();
    }
}

void TPadViewForm::SeasonSpinClick(bool Up)
{
    if (Loading || YearList->count() == 0)
        return;
    const int shown = YearList->currentText().toInt();
    int pick = -1;
    // With the years listed newest first, the search upwards starts at the bottom and the one
    // downwards at the top, so each meets the nearest year first. With 2024, 2022 and 2021 in the
    // list and 2022 shown, up gives 2024 and down gives 2021.
    if (Up) {
        for (int i = YearList->count() - 1; i >= 0; --i)
            if (YearList->itemText(i).toInt() >= shown + 1) {
                pick = i;
                break;
            }
    } else {
        for (int i = 0; i < YearList->count(); ++i)
            if (YearList->itemText(i).toInt() <= shown - 1) {
                pick = i;
                break;
            }
    }
    // At either end of the list nothing is found and the year stays as it is.
    if (pick < 0)
        return;
    // Setting the index by code does not emit activated, so the days are loaded by the call that
    // follows.
    YearList->setCurrentIndex(pick);
    YearListClick();
}

void TPadViewForm::DateListClick()
{
    Global::BeginBusyCursor();
    FillGrids();
    Global::EndBusyCursor();
}

void TPadViewForm::GridEnter(TStringGrid *Grid)
{
    // The grid that loses the focus is repainted as well, or it would go on looking like the
    // focused one.
    if (FocusedGrid && FocusedGrid != Grid)
        FocusedGrid->InvalidateGrid();
    // This must be set before the calls below, since both the commands and the title colours are
    // worked out from FocusedGrid.
    FocusedGrid = Grid;
    Grid->InvalidateGrid();
    UpdateCommands();
    SetTitles();
}

void TPadViewForm::GridClick(TStringGrid *Grid)
{
    if (FocusedGrid != Grid)
        GridEnter(Grid);
    Grid->InvalidateGrid();
    UpdateCommands();
    // The clicked record is published through CurrentRecord for other parts of the program. A row
    // without a record leaves the previous values in place. The farm is known by name only, so its
    // ID is looked up.
    if (const TDiaryGridRowInfo *row = PadGlobals::DiaryRowInfo(Grid, Grid->Row())) {
        PadView::TCurrentRecord &current = PadView::CurrentRecord();
        current.FarmID = dBLists::GetFarmIDByName(row->Farm);
        current.PdkID = row->PdkID;
        current.CropID = row->CropID;
        current.VarietyID = row->VarietyID;
        current.Season = row->Year;
        current.RecsID = row->RecsID;
        current.ActivityID = dbRecs::GetActivityIDForRecsID(row->RecsID);
    }
}

void TPadViewForm::CloseUpClick()
{
    if (Loading)
        return;
    FDatesWidth = DatesPanel->width();
    // A docked diary only has its panel taken out of the main window; its HideForm is registered
    // as the OnHide of the view. A window calls HideForm itself, and does so before closing,
    // because SaveLayout stores the split height only while the panels are visible.
    if (Embedded) {
        Global::SetMainPanel(nullptr);
    } else {
        HideForm();
        close();
    }
}

void TPadViewForm::HideForm()
{
    FDatesWidth = DatesPanel->width();
    if (Loading)
        return;
    SaveLayout();
    // The legend is set to 0 here, the counterpart of UpdateStatusLegend, which also does nothing
    // for a crop-only setup.
    if (!Sedrowick())
        PadGlobals::ShowDiaryStatusBarLegend(0);
    RecommendationsPanel->setVisible(PanelFlags & 2);
    Global::CloseDiaryDatasets(Global::TCloseDiaryDatasetsOptions{Global::cddo_PADDiary});
}

// ---------------------------------------------------------------------------------------------------------------

namespace PadView {

TCropRights CropRights()
{
    const auto &rights = Registry::Entry<TCropRightsSource>();
    // Without a registered source the rights are those of a default TCropRights.
    return rights ? rights() : TCropRights();
}

TPadViewForm *PadViewForm()
{
    // Null before the first ShowPadView and again after FreePadView.
    return Instance().data();
}

TCurrentRecord &CurrentRecord()
{
    static TCurrentRecord current;
    return current;
}

// Lives as long as the program runs and is not stored; 0 means no day yet. It is written when a
// diary window closes, and ShowPadView starts from it when it is given no date.
TDateTime &LastDiaryDate()
{
    static TDateTime date = 0;
    return date;
}

// Follows the outline: SelectedDate writes it each time it finds a day selected, so unlike
// LastDiaryDate it changes while the diary is open.
TDateTime &SelectedDiaryDate()
{
    static TDateTime date = 0;
    return date;
}

void ShowPadView(bool Embedded, TDateTime Date)
{
    QWidget *main = Global::MainForm();
    // The main window is disabled below for the whole call, so a second call made during this one
    // ends here. The same goes for a call made while something else has disabled it.
    if (main && !main->isEnabled())
        return;
    if (main)
        main->setEnabled(false);
    Global::ResetBusyCursor();
    if (Date <= 0)
        Date = LastDiaryDate() > 0 ? LastDiaryDate() : SysUtils::Date();
    TPadViewForm *form = Instance();
    // The form is built and registered once and then reused. The callbacks hold its plain pointer,
    // so the registration must end before the form is deleted, as FreePadView does.
    if (!form) {
        form = new TPadViewForm;
        Instance() = form;
        Global::TDiaryView view;
        view.Kind = Global::dvPadDiary;
        view.Form = form;
        view.ParentPanel = form->ParentPanel;
        view.Refresh = [form](quint8 Flags) { form->RefreshYears(Flags); };
        view.OnHide = [form](QWidget *) { form->HideForm(); };
        Global::RegisterDiaryView(view);
    }
    // From here until it is cleared, resizes, clicks and menu handlers return without doing
    // anything, so they cannot act on settings and sizes that are only half set. The guard clears
    // the flag if a step throws.
    form->Loading = true;
    const auto finish = qScopeGuard([form, main] {
        form->Loading = false;
        if (main)
            main->setEnabled(true);
        form->DateList->setFocus();
        (form->FocusedGrid ? form->FocusedGrid : form->RecList)->setFocus();
    });
    Global::LoadFarmPaddockTerms(false);
    QString paddock = Global::FarmPaddockTerms().Paddock;
    if (paddock.isEmpty())
        paddock = QStringLiteral("Paddock");
    const QString title = SysUtils::Format(QStringLiteral("%s Activities Diary"), ProperCase(paddock));
    form->setProperty("DiaryTitle", title);
    // The note asking for a day names the diary with the word as the user entered it.
    form->setProperty("DayNoteCaption", SysUtils::Format(QStringLiteral("%s Activities Diary"), paddock));
    form->pnlDiaryTitle->setText(title);
    Global::CloseDiaryDatasets(Global::TCloseDiaryDatasetsOptions{Global::cddo_PADDiary});
    form->FocusedGrid = nullptr;
    // ApplyShowOptions and the loads below read the menu ticks, so these have to be set first.
    form->ReadSettings();
    {
        // Refreshing the farm filter must not reload the half-built diary.
        const DataChanges::THold hold;
        form->Embedded = Embedded;
        form->btnSwitchToSeasonView->setVisible(Embedded);
        FarmFilterServices::RefreshFarmFilter();
        PadGlobals::SetFilterButtonGlyph(form, form->btnFilter, ListRefresh::IsLocalActivityFilterActive());
    }
    if (Embedded) {
        Global::BeginBusyCursor();
        if (main)
            main->setUpdatesEnabled(false);
        {
            // The main window paints again and the cursor comes back however the layout ends.
            const auto resume = qScopeGuard([main] {
                if (main) {
                    main->setUpdatesEnabled(true);
                    main->update();
                }
                Global::EndBusyCursor();
            });
            // The order matters: docking gives the panel its place, RestoreLayout then divides the
            // real width, and ApplyShowOptions uses the height of the splitter. The form itself is
            // hidden because its contents now live in the main window, which is why
            // RecordsDelivered also asks for the main panel.
            Global::SetMainPanel(form->ParentPanel);
            form->RestoreLayout();
            form->ApplyShowOptions();
            form->hide();
        }
        // Cleared before the load and not only by the guard at the end, so that events raised by
        // the load are handled.
        form->Loading = false;
        form->LoadAtDate(Date);
    } else {
        form->Loading = false;
        // The panels shown decide which grids the load fills.
        form->ApplyShowOptions();
        form->LoadAtDate(Date);
        // In a window the layout is restored after the load, when the outline has its days and
        // their width can be measured. The second ApplyShowOptions then divides the height between
        // the two grids.
        form->RestoreLayout();
        form->ApplyShowOptions();
        form->YearList->setFocus();
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
        QEventLoop loop;
        QObject::connect(form, &TPadViewForm::Closed, &loop, &QEventLoop::quit);
        QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
        // The wait is skipped if the form is no longer visible, because the signal that ends the
        // loop would have come already.
        if (form->isVisible())
            loop.exec();
        // Only a real day is remembered, so closing with a month selected keeps the earlier one.
        if (form->SelectedDate() > 0)
            LastDiaryDate() = form->SelectedDate();
    }
}

void FreePadView()
{
    if (TPadViewForm *form = Instance()) {
        // The panel leaves the main window first, then the registered callbacks go, and only then
        // is the form deleted. In another order the main window or the view list could still refer
        // to a deleted object.
        if (Global::MainPanel() == form->ParentPanel)
            Global::SetMainPanel(nullptr);
        Global::UnregisterDiaryView(form);
        delete form;
    }
    Instance() = nullptr;
}

void RegisterPadViewCommands(const TScreenRegistrar &Register)
{
    // The first argument says whether to dock the diary and defaults to true; the second is the
    // date, where 0 lets ShowPadView choose. With docking off the command returns only after the
    // window has closed.
    Register(QStringLiteral("ShowPadView"), [](const QVariantList &Args) {
        ShowPadView(Args.value(0, true).toBool(), Args.value(1, 0.0).toDouble());
        return QVariant();
    });
}

} // namespace PadView
