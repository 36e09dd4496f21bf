/*
 * Builds and runs the livestock diary: a tree of a year's days, a grid of the chosen day's
 * records, and the menus that act on them. ShowLSDiary creates the single form on first use and
 * calls ShowDate, which fills the years and the tree and, through SelectDate, reaches
 * ShowRecordsOfSelectedDate. That method rebuilds Lines, where element r belongs to grid row r,
 * and commands go from the current row to a dataset record by way of SelectedLine and a bookmark.
 * Commands that change jobs end in ShowDate again. Busy holds off user events while the form is
 * being filled.
 */
#include "vek/livestock/forms/LSDiaryForm.h"
#include "vek/livestock/forms/LSFoundStockForm.h"
#include "vek/livestock/LSMobFilter.h"
#include "vek/livestock/forms/LSMobNotesForm.h"

#include <QSet>

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/db/DBErrors.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/lists/LSRecDelete.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LADiaryFilter.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/livestock/LSSettings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/base/Screens.h"
#include "vek/base/Registry.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "lib/ovglob/HeaderFit.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using LSDiaryLines::TDiaryLine;

// The record icons live in this static library's resources, which the linker keeps only when named.
static void InitLivestockResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay outside the
    // anonymous one below.
    Q_INIT_RESOURCE(lsforms);
}

namespace {

constexpr int Settings = 5; // per user, with the program-wide value as fallback
// Item data under this role is the node's TDateTime as a double. Month nodes carry it too, so a
// reader has to tell months from days by the parent, as GetSelectedDate does.
constexpr int DateRole = Qt::UserRole + 1;
const QString Caption = QStringLiteral("Livestock Activities Diary");

// The one diary form. ShowLSDiary sets it, and the form's destructor sets it back to null, so it
// does not outlive the object.
TLS_DiaryForm *g_form = nullptr;

// Kinds whose records may not change before the minimum rebuild date, and the kinds the commands know.
const QSet<int> LockedKinds = {24, 25, 26, 28, 30, 32, 33, 36, 37, 38, 40, 46};
const QSet<int> StockKinds = {24, 25, 26, 28, 30, 32, 33, 34, 36, 37, 38, 40, 41, 42, 44, 48};
// The kinds whose jobs carry a stock advice notice.
const QSet<int> SANKinds = {25, 26, 28, 32, 33, 36, 37, 38};
// Together with StockKinds this decides whether the Tools menu offers anything for a line:
// PrepareToolsMenu leaves its commands disabled for a kind in neither set, such as 47. A new kind
// needs an entry in one of the two.
const QSet<int> OtherKinds = {23, 27, 29, 31, 35, 39, 45, 46};

QPixmap Icon(int Number)
{
    // The number is padded to two digits: 7 gives lsdiary_07.png and 12 gives lsdiary_12.png.
    return QPixmap(QStringLiteral(":/vek/livestock/lsdiary_%1.png").arg(Number, 2, 10, QLatin1Char('0')));
}

// The record grid's cells: icons, band colours, coloured columns and right-aligned figures.
class TRecListDelegate : public QStyledItemDelegate {
public:
    explicit TRecListDelegate(TLS_DiaryForm *Form) : QStyledItemDelegate(Form), FForm(Form) {}
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const auto &lines = FForm->Lines.Lines();
        const int row = Index.row(), col = Index.column();
        // The grid can have one more row than there are lines, so the blank bottom row has no line
        // and is drawn without band, icon or income colour.
        const TDiaryLine *line = row < int(lines.size()) ? &lines[size_t(row)] : nullptr;
        const bool selected = Option.state & QStyle::State_Selected;
        // BandByJob numbers the bands; odd ones are grey and even ones white, and a selected row
        // takes the highlight colour instead.
        QColor back = selected ? Option.palette.color(QPalette::Highlight)
                               : (line && line->Band % 2 != 0 ? QColor(Qt::lightGray) : QColor(Qt::white));
        Painter->fillRect(Option.rect, back);
        if (col == 0) {
            if (line && line->Icon > 0) {
                int icon = line->Icon;
                // An icon number above 100 means the same icon on a yellow ground: 107 draws icon
                // 7 on yellow. The fill also covers the selection colour in this cell.
                if (icon > 100) {
                    Painter->fillRect(Option.rect, QColor(Qt::yellow));
                    icon -= 100;
                }
                const QPixmap pm = Icon(icon);
                Painter->drawPixmap(Option.rect.left() + 1, Option.rect.top() + (Option.rect.height() - 16) / 2, pm);
            }
            // Column 0 holds just the icon, so the text drawing below is skipped for it.
            return;
        }
        QColor text = selected ? Option.palette.color(QPalette::HighlightedText) : QColor(Qt::black);
        if (!selected) {
            if (col == 2)
                text = Qt::red;
            else if (col == 3)
                text = Qt::blue;
            else if (col == 4)
                text = Qt::gray;
            else if (col == 5)
                text = QColor(Qt::darkGreen);
            // Columns 9 and 10 are the two money columns; a line that is not income is shown in
            // red there. They exist while costs are shown.
            if ((col == 9 || col == 10) && line && !line->Income)
                text = Qt::red;
        }
        Painter->setPen(text);
        // Figures start at column 7, the same limit SetGridHeaders uses to align the titles;
        // change both together.
        const Qt::Alignment align = (col >= 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // The cells hold "&&" for an "&" (the grid's text convention); one is shown.
        QString shown = Index.data().toString();
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        Painter->drawText(Option.rect.adjusted(2, 0, -2, 0), int(align), shown);
    }

private:
    TLS_DiaryForm *FForm;
};

// The diary panel is disabled while a wizard or a deletion runs, and enabled again whatever happens.
class TPanelDisabled {
public:
    // Disabling happens in the constructor and enabling in the destructor, so how long the panel
    // stays off is set by the scope of the variable. Copying is deleted because a second object
    // would enable the panel too early.
    explicit TPanelDisabled(QWidget *Panel) : FPanel(Panel) { FPanel->setEnabled(false); }
    ~TPanelDisabled() { FPanel->setEnabled(true); }
    TPanelDisabled(const TPanelDisabled &) = delete;
    TPanelDisabled &operator=(const TPanelDisabled &) = delete;

private:
    QWidget *FPanel;
};

QTableWidgetItem *Cell(const QString &Text)
{
    auto *item = new QTableWidgetItem(Text);
    // The flags leave out ItemIsEditable, so a cell can be selected but not typed into.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TSeasonSpin::TSeasonSpin(QWidget *Parent) : QAbstractSpinBox(Parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFixedWidth(18);
    setReadOnly(true);
}

void TSeasonSpin::stepBy(int Steps)
{
    // Passes on the direction and not the count, so a Page Up of 10 steps moves one season. OnStep
    // is set by the diary form and may be empty.
    if (OnStep)
        OnStep(Steps > 0 ? 1 : -1);
}

// Builds the widgets, then the menus, then the connections, and last registers the form with the
// program. SetGridHeaders comes at the end because it reads the check state of a menu action that
// BuildMenus creates.
TLS_DiaryForm::TLS_DiaryForm(QWidget *Owner) : QWidget(Owner)
{
    InitLivestockResources();
    setObjectName(QStringLiteral("LS_DiaryForm"));
    setWindowTitle(Caption);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("ParentPanel"));
    formLayout->addWidget(ParentPanel);
    auto *panelLayout = new QVBoxLayout(ParentPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    pnlButtons = new QWidget(ParentPanel);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(5);
    auto *yearLabel = new QLabel(QStringLiteral("&Year :"), pnlButtons);
    YearList = new QComboBox(pnlButtons);
    YearList->setObjectName(QStringLiteral("YearList"));
    YearList->setMaxVisibleItems(16);
    YearList->setToolTip(QStringLiteral("Choose which season to display"));
    yearLabel->setBuddy(YearList);
    SeasonSpin = new TSeasonSpin(pnlButtons);
    SeasonSpin->setObjectName(QStringLiteral("SeasonSpin"));
    SeasonSpin->setToolTip(QStringLiteral("Changes displayed year"));
    buttons->addWidget(yearLabel);
    buttons->addWidget(YearList);
    buttons->addWidget(SeasonSpin);
    // Takes the member pointer by reference, so each call creates the button, stores it in its
    // member and appends it to the bar; the order of the calls is the order on screen.
    const auto button = [this, buttons](QPushButton *&B, const char *Name, const char *Text, const char *Hint) {
        B = new QPushButton(QLatin1String(Text), pnlButtons);
        B->setObjectName(QLatin1String(Name));
        B->setToolTip(QLatin1String(Hint));
        buttons->addWidget(B);
    };
    button(Add, "Add", "&Add...", "Add a new Activity");
    button(EditRec, "EditRec", "&Edit", "Edit the selected Activity");
    button(Filter, "Filter", "&Filter", "Filter Menu");
    button(Tools, "Tools", "&Tools", "Diary Tools and Options");
    button(ReportsButton, "ReportsButton", "Re&ports", "Reports Menu");
    button(CloseUp, "CloseUp", "Cl&ose", "Close the Diary");
    button(btnSANS, "btnSANS", "&SAN", "");
    connect(btnSANS, &QPushButton::clicked, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.btnSANSClick()"), [this] { SANListClick(); }); });
    buttons->addStretch(1);
    panelLayout->addWidget(pnlButtons);

    HSplit = new QSplitter(Qt::Horizontal, ParentPanel);
    HSplit->setObjectName(QStringLiteral("HSplit"));
    DatesPanel = new QWidget(HSplit);
    DatesPanel->setObjectName(QStringLiteral("DatesPanel"));
    auto *datesLayout = new QVBoxLayout(DatesPanel);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    DateList = new QTreeWidget(DatesPanel);
    DateList->setObjectName(QStringLiteral("DateList"));
    DateList->setHeaderHidden(true);
    DateList->setIndentation(10);
    DateList->setToolTip(QStringLiteral("Click on a date to display the activities for that day"));
    DateList->setContextMenuPolicy(Qt::CustomContextMenu);
    datesLayout->addWidget(DateList);
    Panel2 = new QWidget(HSplit);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *recLayout = new QVBoxLayout(Panel2);
    recLayout->setContentsMargins(0, 0, 0, 0);
    pnlDiaryTitle = new QLabel(Caption, Panel2);
    pnlDiaryTitle->setObjectName(QStringLiteral("pnlDiaryTitle"));
    pnlDiaryTitle->setAlignment(Qt::AlignCenter);
    RecList = new QTableWidget(Panel2);
    RecList->setObjectName(QStringLiteral("RecList"));
    RecList->setFont(QFont(QStringLiteral("Arial")));
    RecList->verticalHeader()->setVisible(false);
    RecList->verticalHeader()->setDefaultSectionSize(17);
    // Without this, Qt's style-dependent minimum width would widen the narrow icon columns and the
    // columns that RestoreLayout sets to 0.
    RecList->horizontalHeader()->setMinimumSectionSize(0);
    RecList->setSelectionBehavior(QAbstractItemView::SelectRows);
    RecList->setSelectionMode(QAbstractItemView::SingleSelection);
    RecList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RecList->setItemDelegate(new TRecListDelegate(this));
    RecList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the Delete key before the table handles it.
    RecList->installEventFilter(this);
    recLayout->addWidget(pnlDiaryTitle);
    recLayout->addWidget(RecList);
    HSplit->addWidget(DatesPanel);
    HSplit->addWidget(Panel2);
    HSplit->setStretchFactor(1, 1);
    panelLayout->addWidget(HSplit, 1);

    MessagesTimer = new QTimer(this);
    MessagesTimer->setObjectName(QStringLiteral("MessagesTimer"));
    BuildMenus();

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
    // code can set the year without starting YearListClick.
    connect(YearList, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { RunGuarded(QStringLiteral("TLS_DiaryForm.YearListClick()"), [this] { YearListClick(); }); });
    // Finds the nearest listed year in the wanted direction without relying on the list's order or
    // on consecutive years. With 2024, 2022 and 2021 listed and 2022 shown, a step up gives 2024
    // and a step down 2021; at either end nothing happens.
    SeasonSpin->OnStep = [this](int Direction) {
        if (Busy || YearList->count() == 0 || YearList->currentText().isEmpty())
            return;
        const int shown = YearList->currentText().toInt();
        int best = -1;
        for (int i = 0; i < YearList->count(); ++i) {
            const int y = YearList->itemText(i).toInt();
            const bool candidate = Direction > 0 ? y > shown : y < shown;
            if (candidate && (best < 0 || (Direction > 0 ? y < YearList->itemText(best).toInt()
                                                         : y > YearList->itemText(best).toInt())))
                best = i;
        }
        if (best < 0)
            return;
        // Setting the index from code does not emit activated, so YearListClick has to be called
        // explicitly.
        YearList->setCurrentIndex(best);
        RunGuarded(QStringLiteral("TLS_DiaryForm.YearListClick()"), [this] { YearListClick(); });
    };
    // Covers mouse and keyboard moves in the tree. While Busy is set the records are loaded by the
    // code that fills the form, so the event is ignored.
    connect(DateList, &QTreeWidget::currentItemChanged, this, [this] {
        if (!Busy)
            RunGuarded(QStringLiteral("TLS_DiaryForm.DateListClick()"), [this] { ShowRecordsOfSelectedDate(); });
    });
    connect(DateList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PopupMenu1->popup(DateList->viewport()->mapToGlobal(P)); });
    connect(RecList, &QTableWidget::itemSelectionChanged, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.RecListClick()"), [this] { UpdateEditButton(); }); });
    connect(RecList, &QTableWidget::cellDoubleClicked, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.EditRecClick()"), [this] { EditRecClick(); }); });
    // A right click on a line selects it first, so the menu acts on the line under the pointer. On
    // the blank row or below, the former selection stays.
    connect(RecList, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        const int row = RecList->rowAt(P.y());
        if (row >= 0 && row < int(Lines.Lines().size()))
            RecList->selectRow(row);
        // The menu's captions and enabled states are not kept up to date while it is closed, so
        // they are worked out just before it opens.
        PrepareToolsMenu();
        ToolsMenu->popup(RecList->viewport()->mapToGlobal(P));
    });
    connect(Add, &QPushButton::clicked, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.AddClick()"), [this] { AddClick(); }); });
    connect(EditRec, &QPushButton::clicked, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.EditRecClick()"), [this] { EditRecClick(); }); });
    connect(Tools, &QPushButton::clicked, this, [this] {
        PrepareToolsMenu();
        ToolsMenu->popup(Tools->mapToGlobal(QPoint(0, Tools->height())));
    });
    connect(Filter, &QPushButton::clicked, this, [this] {
        if (!Busy)
            FilterMenu->popup(Filter->mapToGlobal(QPoint(0, Filter->height())));
    });
    connect(ReportsButton, &QPushButton::clicked, this, [this] {
        if (!Busy)
            ReportsMenu->popup(ReportsButton->mapToGlobal(QPoint(0, ReportsButton->height())));
    });
    connect(CloseUp, &QPushButton::clicked, this, [this] { CloseUpClick(); });

    // Registers the form as the livestock diary view. The callbacks capture this, which is why the
    // destructor must unregister them. CleanUp empties the rows but keeps the columns, so
    // SaveLayout can still read their widths after it.
    Global::TDiaryView view;
    view.Kind = Global::dvLSDiary;
    view.Form = this;
    view.ParentPanel = ParentPanel;
    view.Refresh = [this](quint8 Options) { ReloadYears(Options); };
    view.OnHide = [this](QWidget *) {
        CleanUp();
        SaveLayout();
    };
    Global::RegisterDiaryView(view);
    // Other livestock code reaches the open diary through these two entries: one asks for the
    // selected day, the other reloads the diary at a given day.
    Registry::Entry<LSEditRecs::TSelectedDiaryDate>() = [this](TDateTime &Date) { return GetSelectedDate(Date); };
    Registry::Entry<LADiary::TDiaryRefresh>() = [this](TDateTime AtDate) { ShowDate(true, AtDate); };
    SetGridHeaders();
}

// The registered functions hold a pointer to this form, so they are withdrawn first. Clearing
// g_form here covers every way the form can be deleted, and the next ShowLSDiary then creates a
// new one.
TLS_DiaryForm::~TLS_DiaryForm()
{
    Registry::Entry<LSEditRecs::TSelectedDiaryDate>() = nullptr;
    Registry::Entry<LADiary::TDiaryRefresh>() = nullptr;
    Global::UnregisterDiaryView(this);
    Lines.Clear();
    if (g_form == this)
        g_form = nullptr;
}

// Creates the Tools, Reports, Filter and date tree menus. Each action's object name is its key:
// Item finds the action by it, so a renamed action has to be renamed at every lookup. Actions
// added without a connect, such as MobNotes1 and CopyJob1, get their handlers in
// ConnectDiaryCommands.
void TLS_DiaryForm::BuildMenus()
{
    const auto add = [this](QMenu *Menu, const char *Name, const QString &Text) {
        QAction *a = Menu->addAction(Text);
        a->setObjectName(QLatin1String(Name));
        return a;
    };
    ToolsMenu = new QMenu(this);
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    add(ToolsMenu, "MobNotes1", QStringLiteral("Mob Notes..."));
    connect(add(ToolsMenu, "JobNotes1", QStringLiteral("Job Notes...")), &QAction::triggered, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.JobNotesClick()"), [this] { JobNotesClick(); }); });
    add(ToolsMenu, "N1", QString())->setSeparator(true);
    // The caption is left blank because PrepareToolsMenu writes it, using the notice's short name
    // from the settings.
    connect(add(ToolsMenu, "SANDetails1", QString()), &QAction::triggered, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.SANDetailsClick()"), [this] { SANDetailsClick(); }); });
    connect(add(ToolsMenu, "SANReport1", QString()), &QAction::triggered, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.SANReportClick()"), [this] { SANReportClick(); }); });
    add(ToolsMenu, "ReOpenSAN1", QString());
    add(ToolsMenu, "N2", QString())->setSeparator(true);
    connect(add(ToolsMenu, "AddBefore1", QStringLiteral("Add Livestock Activity Before This One...")),
            &QAction::triggered, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.AddBeforeClick()"), [this] { AddBeforeClick(); }); });
    add(ToolsMenu, "CopyJob1", QStringLiteral("Repeat / Copy..."))->setToolTip(QStringLiteral("Copy selected Job..."));
    connect(add(ToolsMenu, "Delete1", QStringLiteral("Delete...")), &QAction::triggered, this,
            [this] { RunGuarded(QStringLiteral("TLS_DiaryForm.DeleteClick()"), [this] { DeleteClick(); }); });
    add(ToolsMenu, "N3", QString())->setSeparator(true);
    connect(add(ToolsMenu, "AlterMobDescriptions1", QStringLiteral("Alter Mob Descriptions...")), &QAction::triggered,
            this, [this] {
                RunGuarded(QStringLiteral("TLS_DiaryForm.AlterMobDescriptionsClick()"), [this] {
                    repaint();
                    ScafoldCommands::OpenScreenFor(QStringLiteral("Alter Mob Descriptions"),
                                                   ScafoldCommands::Screen<"ShowAlterMobDescriptions">(), {},
                                                   QStringLiteral("TLS_DiaryForm.AlterMobDescriptionsClick()"));
                    repaint();
                    TDateTime date = 0;
                    if (GetSelectedDate(date))
                        ShowDate(false, date);
                });
            });
    // The pair shares one handler and differs in mode, 0 or 1. The capture is written mode = mode
    // because a structured binding cannot be captured by its bare name before C++20.
    for (const auto &[name, text, mode] :
         {std::tuple{"RecordFoundStock1", "Record Found stock for any Mob...", 0},
          std::tuple{"RecordRecoveries1", "Record Recoveries for Non Existing Mobs...", 1}})
        connect(add(ToolsMenu, name, QLatin1String(text)), &QAction::triggered, this, [this, mode = mode] {
            RunGuarded(QStringLiteral("TLS_DiaryForm.RecordFoundStockClick()"),
                       [this, mode] { FoundStockClick(mode); });
        });
    add(ToolsMenu, "N4", QString())->setSeparator(true);
    // The names and keys must match the table in ShowLSDiary, which reads the saved values back
    // when the form is first created; here a click writes them.
    const struct {
        const char *Name, *Text, *Key;
    } options[] = {
        {"ShowMobCodes1", "Show MobCodes", "LadShowCodes"},
        {"ShowMobDescriptions1", "Show Mob Descriptions", "LadShowCommonNames"},
        {"ShowCostsAndIncome1", "Show Costs and Income", "LadShowCostsAndIncome"},
        {"ShowCurrentStatus1", "Show Current Mob-Paddock Status Records", "LadShowCurrentStkdPdk"},
        {"DisplayMovementTimes1", "Display Movement Times", "LadShowMoveTimes"},
    };
    for (const auto &o : options) {
        QAction *a = add(ToolsMenu, o.Name, QLatin1String(o.Text));
        a->setCheckable(true);
        const QString key = QLatin1String(o.Key);
        connect(a, &QAction::triggered, this, [this, a, key] {
            RunGuarded(QStringLiteral("TLS_DiaryForm.DisplayOptionClick()"),
                       [this, a, key] { DisplayOptionClick(a, key); });
        });
    }
    QAction *lights = add(ToolsMenu, "ShowTrafficLights1", QStringLiteral("Show Traffic Lights"));
    lights->setCheckable(true);
    lights->setChecked(true);
    add(ToolsMenu, "N5", QString())->setSeparator(true);
    connect(add(ToolsMenu, "RebuildDiary1", QStringLiteral("Rebuild Diary")), &QAction::triggered, this, [this] {
        RunGuarded(QStringLiteral("TLS_DiaryForm.RebuildDiaryClick()"), [this] { RebuildDiaryClick(); });
    });
    add(ToolsMenu, "RebuildStockNumbers1", QStringLiteral("Rebuild Stock Numbers..."));

    ReportsMenu = new QMenu(this);
    ReportsMenu->setObjectName(QStringLiteral("ReportsMenu"));
    // The object names follow the order of the texts: the eighth, the losses report, becomes
    // Report8. ConnectDiaryCommands looks them up by number, so a text inserted in the middle
    // would shift the handlers of those after it.
    int n = 0;
    for (const char *text : {"Todays Events...", "Mob - Paddock Listing...", "Mob - Paddock Listing with Attributes...",
                             "Paddock - Mob Listing...", "Empty Paddocks Listing...", "Category Mob Numbers Report...",
                             "Category Total Numbers Report...", "Mob Losses Report  (for all time)...",
                             "Paddocks under Quarantine for Chemical Applications...",
                             "Mobs under Quarantine for Veterinary Drugs...", "Trail Feeding Times for  Mobs..."}) {
        QAction *a = ReportsMenu->addAction(QLatin1String(text));
        a->setObjectName(QStringLiteral("Report%1").arg(++n));
        a->setEnabled(false); // the reports come with their own subsystems
    }

    FilterMenu = new QMenu(this);
    FilterMenu->setObjectName(QStringLiteral("FilterMenu"));
    add(FilterMenu, "FilterActivities1", QStringLiteral("Filter by Activities..."));
    connect(add(FilterMenu, "FilterMobCodes1", QStringLiteral("Filter by Mob Codes...")), &QAction::triggered, this,
            [this] {
                RunGuarded(QStringLiteral("TLS_DiaryForm.FilterMobCodesClick()"), [this] {
                    if (LSMobNotesForm::SelectMobCodesFilter(MobFilter, false, false))
                        FiltersChanged();
                });
            });
    QAction *edited = add(FilterMenu, "FilterEdited1", QStringLiteral("Filter by Edited Transactions"));
    edited->setCheckable(true);
    connect(edited, &QAction::triggered, this, [this, edited] {
        RunGuarded(QStringLiteral("TLS_DiaryForm.FilterEditedClick()"), [this, edited] {
            // A checkable action has already switched its state when triggered arrives, so
            // isChecked gives the new value.
            EditedOnly = edited->isChecked();
            FiltersChanged();
        });
    });
    connect(add(FilterMenu, "ClearFilters1", QStringLiteral("Clear All Filters")), &QAction::triggered, this, [this] {
        RunGuarded(QStringLiteral("TLS_DiaryForm.ClearFiltersClick()"), [this] {
            // This path skips FiltersChanged: the reset already clears the filters and the bold
            // button font, so a plain reload is enough.
            ResetLSDiaryFilters();
            RefreshDiary(false);
        });
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(add(PopupMenu1, "AllOpen1", QStringLiteral("All Open")), &QAction::triggered, this,
            [this] { DateList->expandAll(); });
    connect(add(PopupMenu1, "AllClose1", QStringLiteral("All Close")), &QAction::triggered, this, [this] {
        DateList->collapseAll();
        RunGuarded(QStringLiteral("TLS_DiaryForm.DateListClick()"), [this] { ShowRecordsOfSelectedDate(); });
    });
    add(PopupMenu1, "Cancel1", QStringLiteral("Cancel"));
    // Must stay last, since it looks up actions that the lines above create.
    ConnectDiaryCommands();
}

QAction *TLS_DiaryForm::Item(const QString &Name) const
{
    // findChild searches all levels below the form, so actions inside the menus are found. An
    // unknown name gives null, and the callers use the result without a test, so names have to
    // match those in BuildMenus.
    return findChild<QAction *>(Name);
}

void TLS_DiaryForm::RunGuarded(const QString &Routine, const std::function<void()> &Step)
{
    // Nearly every command slot runs through here, because Qt does not support exceptions passing
    // out of a slot into its event loop. The busy cursor is reset first, since the step may have
    // thrown while it was on.
    try {
        Step();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

bool TLS_DiaryForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == RecList && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete) {
        // Refreshes the state of Delete1 first, because otherwise it would still be that of the
        // last time the menu was opened, perhaps for another line.
        PrepareToolsMenu();
        QAction *del = Item(QStringLiteral("Delete1"));
        if (del->isEnabled() && del->isVisible())
            RunGuarded(QStringLiteral("TLS_DiaryForm.DeleteClick()"), [this] { DeleteClick(); });
        // The key is consumed even when deletion is not allowed, so the table does not see it.
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------------------------------------------
// Dates, years and records

bool TLS_DiaryForm::GetSelectedDate(TDateTime &Date) const
{
    // Days are children of month nodes. A month, which has no parent, or an empty selection gives
    // false and leaves Date untouched, so callers then choose their own fallback, often today.
    const QTreeWidgetItem *item = DateList->currentItem();
    if (!item || !item->parent())
        return false;
    Date = item->data(0, DateRole).toDouble();
    return true;
}

void TLS_DiaryForm::SetGridHeaders()
{
    // Costs add two columns at the right, so the grid has 9 or 11 columns and the numbers of the
    // first nine do not change.
    const bool costs = Item(QStringLiteral("ShowCostsAndIncome1"))->isChecked();
    RecList->setColumnCount(LSDiaryForm::ColumnCount(costs));
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    QStringList headers = {QString(),
                           QStringLiteral("Mob "),
                           QString(),
                           QStringLiteral("%1 (%2)").arg(LSSettings::PaddockWord(), QStringLiteral("Farm")),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("No."),
                           QStringLiteral("%1 / Hd").arg(QStringLiteral("Rate"))};
    if (costs)
        headers << QStringLiteral("%1 / Hd").arg(currency) << QStringLiteral("Total ") + currency;
    RecList->setHorizontalHeaderLabels(headers);
    for (int c = 7; c < RecList->columnCount(); ++c)
        RecList->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Columns 4 and 6 are hidden rather than removed, because the delegate, the cell list and the
    // saved widths all use fixed column numbers.
    RecList->setColumnHidden(4, true);
    RecList->setColumnHidden(6, true);
    HeaderFit::FitSectionsToTitles(RecList->horizontalHeader());
}

void TLS_DiaryForm::CleanUp()
{
    // Errors are trapped here, so a caller such as ShowLSDiary goes on with its own work after a
    // failed cleanup.
    try {
        // The lines hold dataset pointers and bookmarks, so they go before the datasets are
        // closed.
        Lines.Clear();
        RecList->clearContents();
        RecList->setRowCount(1);
        Global::CloseDiaryDatasets(Global::TCloseDiaryDatasetsOptions{Global::cddo_LSDiary});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Livestock Diary Form Cleanup"));
    }
}

// The common way to show a day. Reload refills the year list as well; callers pass true when a
// change may have added or removed a year and false when the list still holds. A Date of 0 or less
// closes the datasets and returns with the tree and grid untouched.
void TLS_DiaryForm::ShowDate(bool Reload, TDateTime Date)
{
    Global::BeginBusyCursor();
    // Resets the cursor on each way out, including the early returns and an exception.
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    LSDataModule::CloseLSDataSets();
    int year = 0, month = 0, day = 0;
    if (!(Date > 0))
        return;
    SysUtils::DecodeDate(Date, year, month, day);
    // 0 means that no record is locked by date. A configured value is cut to the whole day, so the
    // comparisons in IsLocked and PrepareToolsMenu work from the start of that day.
    MinRebuildDate = 0;
    if (ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false))
        MinRebuildDate = std::floor(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), 0));
    if (Reload)
        PadGlobals::FillYearsComboBox(5, YearList);
    // With no year to show, the grid, tree and edit button are emptied here, because FillDateList
    // would otherwise build a tree for the current year.
    if (YearList->count() == 0) {
        CleanUp();
        DateList->clear();
        UpdateEditButton();
        return;
    }
    // A year missing from the list falls back to the first entry. SelectDate then does not find
    // the day in that year's tree and takes its first day.
    const int index = YearList->findText(QString::number(year));
    YearList->setCurrentIndex(index >= 0 ? index : 0);
    // The order matters: FillDateList reads the year chosen above, and SelectDate searches the
    // tree just built.
    FillDateList();
    SelectDate(Date);
}

void TLS_DiaryForm::SelectDate(TDateTime Date)
{
    // Whole days are compared, so a date with a time part still finds its node: 45000.75 matches
    // the day 45000.
    const int day = int(std::floor(Date));
    QTreeWidgetItem *found = nullptr;
    for (int m = 0; m < DateList->topLevelItemCount() && !found; ++m)
        for (int d = 0; d < DateList->topLevelItem(m)->childCount(); ++d)
            if (int(DateList->topLevelItem(m)->child(d)->data(0, DateRole).toDouble()) == day) {
                found = DateList->topLevelItem(m)->child(d);
                break;
            }
    // Falls back to the first day in the tree. If there is none this is null, which clears the
    // current item and leads to an empty grid.
    if (!found)
        found = FFirstDateNode;
    {
        // With signals blocked, currentItemChanged does not load the records; the explicit call
        // below loads them once, also when the current item has not changed.
        const QSignalBlocker block(DateList);
        DateList->setCurrentItem(found);
    }
    ShowRecordsOfSelectedDate();
}

void TLS_DiaryForm::FillDateList()
{
    const QSignalBlocker block(DateList);
    DateList->clear();
    // Clearing the tree deleted the old nodes, so the pointer must not survive it.
    FFirstDateNode = nullptr;
    bool ok = false;
    int year = YearList->currentText().toInt(&ok);
    if (!ok)
        year = SysUtils::YearOf(LSJobServices::GetTodaysDate());
    DateList->setToolTip(QStringLiteral("Activities for %1").arg(year));
    // With a mob filter only the days on which a chosen mob has a record are listed.
    QSet<double> mobDays;
    // Collects the whole year's days for the chosen mobs in one pass. The filter table is a work
    // table and is emptied as soon as its dates are in the set.
    if (!MobFilter.isEmpty()) {
        LSMobFilter::PopulateDateFilterTable(SysUtils::EncodeDate(year, 1, 1), SysUtils::EncodeDate(year, 12, 31));
        for (TDateTime d : LSMobFilter::DateFilterDates())
            mobDays.insert(d);
        LSMobFilter::ClearDateFilterTable();
    }
    QTreeWidgetItem *month = nullptr;
    // The nodes come as a month followed by its days, so month is the parent for all that follow
    // until the next one. A month whose days were all filtered out is deleted when the next month
    // arrives, or after the loop for the last one; deleting the item also takes it out of the
    // tree.
    for (const LSDiaryLines::TDiaryDateNode &node : LSDiaryLines::DiaryDateNodes(year, HiddenKinds)) {
        if (node.Month) {
            if (month && month->childCount() == 0)
                delete month;
            month = new QTreeWidgetItem(DateList, {node.Text});
            month->setData(0, DateRole, node.Date);
        } else if (month && !MobFilter.isEmpty() && !mobDays.contains(SysUtils::DateOf(node.Date))) {
            continue;
        } else if (month) {
            auto *item = new QTreeWidgetItem(month, {node.Text});
            item->setData(0, DateRole, node.Date);
            // Set after the mob filter has been applied, so it is a day that is really in the
            // tree.
            if (!FFirstDateNode)
                FFirstDateNode = item;
        }
    }
    if (month && month->childCount() == 0)
        delete month;
    DateList->expandAll();
}

// Rebuilds the title, Lines and the grid for the selected day. Any TDiaryLine pointer taken before
// this call is invalid afterwards, as Lines is cleared and filled again.
void TLS_DiaryForm::ShowRecordsOfSelectedDate()
{
    pnlDiaryTitle->setText(Caption);
    LSDataModule::CloseLSDataSets();
    Lines.Clear();
    RecList->clearContents();
    // Done at each load, because switching costs on or off changes the number of columns.
    SetGridHeaders();
    TDateTime date = 0;
    if (!GetSelectedDate(date)) {
        RecList->setRowCount(1);
        UpdateEditButton();
        return;
    }
    // Remembered for when the tree has no selected day: ReloadYears and ShowLSDiary return to this
    // date.
    LastDate = date;
    pnlDiaryTitle->setText(Caption + QStringLiteral(" - ") +
                           SysUtils::FormatDateTime(QStringLiteral("ddd. d mmm yyyy"), date));
    TDataSet *diary = LSDataModule::GetLSData()->Table(QStringLiteral("LADiary"));
    // Closing and reopening the table makes it read rows that a rebuild has just written.
    diary->Close();
    diary->Open();
    if (diary->Locate(QStringLiteral("TheDate"), QVariant(date))) {
        LSDiaryLines::TDiaryOptions options;
        options.ApplyActivityFilter = options.ApplyFarmFilter = options.ApplyMobFilter = true;
        options.ShowCodes = Item(QStringLiteral("ShowMobCodes1"))->isChecked();
        options.ShowDescriptions = Item(QStringLiteral("ShowMobDescriptions1"))->isChecked();
        options.ShowCosts = Item(QStringLiteral("ShowCostsAndIncome1"))->isChecked();
        options.ShowCurrent = Item(QStringLiteral("ShowCurrentStatus1"))->isChecked();
        options.ShowMoveTimes = Item(QStringLiteral("DisplayMovementTimes1"))->isChecked();
        options.EditedOnly = EditedOnly;
        options.HideActivityAttributes = true;
        // The day's row has Boolean fields that say which kinds of record exist. Each one that is
        // true passes its field name to ListDiaryRecords, which adds to Lines, so kinds without
        // records that day are not queried.
        for (int i = 0; i < diary->Fields().Count(); ++i) {
            TField *f = diary->Field(i);
            if (f->DataType() == ftBoolean && f->AsBoolean())
                LSDiaryLines::ListDiaryRecords(f->FieldName(), LSDiaryLines::DateFilter(date), HiddenKinds, options,
                                               MobFilter, &Lines, nullptr);
        }
    }
    // Bands depend on neighbouring lines, so they are assigned once all kinds have been listed.
    Lines.BandByJob();
    // One empty row stays below the lines, unless there are more than two rows.
    const int rows = int(Lines.Lines().size()) + 1;
    // No lines give 1 row, one line gives 2, and two lines give 2 again, since 3 is reduced by
    // one.
    RecList->setRowCount(rows > 2 ? rows - 1 : rows);
    for (int r = 0; r < int(Lines.Lines().size()); ++r) {
        const TDiaryLine &l = Lines.Lines()[size_t(r)];
        // Eleven texts in column order; without costs the loop below stops at nine and the last
        // two are not used. The empty entries belong to the icon and hidden columns.
        const QStringList cells = {QString(), l.MobText,    QStringLiteral(" "), l.PdkText,  QString(),  l.ItemText,
                                   QString(), l.NumberText, l.RateText,          l.CostText, l.TotalText};
        for (int c = 0; c < RecList->columnCount(); ++c)
            RecList->setItem(r, c, Cell(cells.value(c)));
    }
    UpdateEditButton();
}

void TLS_DiaryForm::ReloadYears(quint8 Options)
{
    TDateTime date = 0;
    // The selected day comes first, then the last day shown, then today.
    if (!GetSelectedDate(date))
        date = LastDate > 0 ? LastDate : LSJobServices::GetTodaysDate();
    // Bit 0 asks for a refill of the year list. The former position is kept if it still exists,
    // and the date is then moved into the year now at that position, so that ShowDate does not
    // switch the year back.
    if (Options & 1) {
        const int index = YearList->currentIndex();
        PadGlobals::FillYearsComboBox(5, YearList);
        YearList->setCurrentIndex(index >= 0 && index < YearList->count() ? index : 0);
        if (YearList->count() > 0)
            date = LSDiaryLines::DateInYear(date, YearList->currentText().toInt());
    }
    ShowDate(false, date);
}

void TLS_DiaryForm::YearListClick()
{
    // The old day is read first, so that DateInYear can look for its counterpart in the new year.
    TDateTime date = 0;
    if (!GetSelectedDate(date))
        date = LSJobServices::GetTodaysDate();
    CleanUp();
    try {
        bool ok = false;
        int year = YearList->currentText().toInt(&ok);
        if (!ok)
            year = 1970;
        // The year list is refilled when the chosen year differs from that of the day shown.
        const bool changed = year != SysUtils::YearOf(date);
        ShowDate(changed, LSDiaryLines::DateInYear(date, year));
    } catch (...) {
        ShowDate(true, LSJobServices::GetTodaysDate());
    }
}

void TLS_DiaryForm::RefreshDiary(bool Rebuild)
{
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    // The day is taken before anything is cleared or rebuilt, so the diary can return to it
    // afterwards.
    TDateTime date = 0;
    if (!GetSelectedDate(date))
        date = LSJobServices::GetTodaysDate();
    CleanUp();
    // The LADiary table decides which days and kinds are listed, so it is rebuilt before ShowDate
    // reads it.
    if (Rebuild)
        LADiary::RebuildLADiary(0, true, false, false);
    ShowDate(true, date);
}

void TLS_DiaryForm::FiltersChanged()
{
    // When the last filter has been switched off, the full reset also empties the mob filter
    // tables and records the current client.
    if (!EditedOnly && MobFilter.isEmpty() && !LADiaryFilter::IsActivityFilterActive(HiddenKinds))
        ResetLSDiaryFilters();
    QFont f = Filter->font();
    // Bold type on the Filter button tells the user that some activities are hidden.
    f.setBold(EditedOnly || !MobFilter.isEmpty() || LADiaryFilter::IsActivityFilterActive(HiddenKinds));
    Filter->setFont(f);
    RefreshDiary(false);
}

void TLS_DiaryForm::ResetLSDiaryFilters()
{
    try {
        MobFilter.clear();
        LSMobFilter::ClearMobFilterTables();
        EditedOnly = false;
        // setChecked does not emit triggered, so the handler of this action does not run and no
        // reload starts here; reloading is left to the caller.
        Item(QStringLiteral("FilterEdited1"))->setChecked(false);
        HiddenKinds.reset();
        QFont f = Filter->font();
        f.setBold(false);
        Filter->setFont(f);
        // Records the client the filters belong to. ShowLSDiary resets the filters when the
        // current client is another one.
        FilterClientID = AppContext::CurrentClientID;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ResetLSDiaryFilters"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

void TLS_DiaryForm::SaveLayout()
{
    ConfigFiler::WriteScreenSettings([this] {
        ConfigFiler::SetConfigInteger(Settings, QStringLiteral("LadDateWidth"), DatesPanel->width());
        // Saves the columns present now, so with costs off the stored widths of columns 9 and 10
        // are left alone. The icon columns get at least 16, the width of an icon, and the hidden
        // ones are stored as 0.
        for (int c = 0; c < RecList->columnCount(); ++c) {
            int width = RecList->columnWidth(c);
            if (c == 0 || c == 2)
                width = std::max(width, 16);
            if (c == 4 || c == 6)
                width = 0;
            ConfigFiler::SetConfigInteger(Settings, QStringLiteral("LSCol%1").arg(c), width);
        }
    });
}

void TLS_DiaryForm::RestoreLayout()
{
    const int dates = ConfigFiler::GetConfigInteger(Settings, QStringLiteral("LadDateWidth"), 0);
    // Before the first layout the grid has no width of its own yet: that of the panel's host less the date list.
    const QWidget *host = ParentPanel->parentWidget() ? ParentPanel->parentWidget() : ParentPanel;
    // The date list's share of 160 is taken off first, and the result is at least 400: a host 1160
    // wide gives 1000.
    const int total = std::max(host->width() - 160, 400);
    // Saved widths are used when a date list width exists and the NewColWidthsLAD flag has been
    // set; otherwise the columns get default shares.
    if (dates != 0 && ConfigFiler::GetConfigBoolean(Settings, QStringLiteral("NewColWidthsLAD"), false)) {
        HSplit->setSizes({dates, std::max(HSplit->width() - dates, 100)});
        for (int c = 0; c < RecList->columnCount(); ++c) {
            int width =
                ConfigFiler::GetConfigInteger(Settings, QStringLiteral("LSCol%1").arg(c), RecList->columnWidth(c));
            if (c == 0 || c == 2)
                width = std::max(width, 16);
            RecList->setColumnWidth(c, width);
        }
    } else {
        HSplit->setSizes({135, std::max(HSplit->width() - 135, 100)});
        // Percentages of total by column number, 98 in all: with 1000, column 1 gets 220 and
        // column 3 gets 230. There are eleven entries, one for each column of the widest grid, so
        // another column needs another entry.
        static const int shares[] = {2, 22, 2, 23, 0, 18, 0, 6, 8, 8, 9};
        for (int c = 0; c < RecList->columnCount(); ++c)
            RecList->setColumnWidth(c, int(std::lround(total * shares[c] / 100.0)));
        // Marks the saved widths as usable from now on; the widths themselves are written by
        // SaveLayout when the diary is hidden.
        ConfigFiler::WriteScreenSettings(
            [] { ConfigFiler::SetConfigBoolean(Settings, QStringLiteral("NewColWidthsLAD"), true); });
    }
    RecList->setColumnHidden(4, true);
    RecList->setColumnHidden(6, true);
    HeaderFit::FitSectionsToTitles(RecList->horizontalHeader());
}

// ---------------------------------------------------------------------------------------------------------------
// The selected line and the commands' states

const TDiaryLine *TLS_DiaryForm::SelectedLine() const
{
    // Null for no selection, for the blank row below the lines and for a line without a dataset,
    // so a caller that gets a line may use its Dataset. The pointer goes into Lines and is valid
    // until the lines are next cleared.
    const int row = RecList->currentRow();
    if (row < 0 || row >= int(Lines.Lines().size()) || RecList->selectedItems().isEmpty())
        return nullptr;
    const TDiaryLine &line = Lines.Lines()[size_t(row)];
    return line.Dataset ? &line : nullptr;
}

// Opens the line's dataset if need be and moves it to the line's record. The move is the purpose:
// callers read fields such as Jobno straight afterwards, so they must not reposition the dataset
// in between. A failure is reported and gives null.
TDataSet *TLS_DiaryForm::GetSelectedRecordDataset()
{
    const TDiaryLine *line = SelectedLine();
    if (!line)
        return nullptr;
    try {
        TDataSet *ds = line->Dataset;
        if (!ds->Active())
            ds->Open();
        // The record can have gone since the grid was filled; the exception is caught just below
        // and shown to the user.
        if (!ds->BookmarkValid(line->Bookmark))
            throw Exception(QStringLiteral("Job Dataset no longer available"));
        ds->GotoBookmark(line->Bookmark);
        return ds;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("No dataset found"));
        return nullptr;
    }
}

bool TLS_DiaryForm::IsLocked(const TDiaryLine &Line) const
{
    // A record on the minimum date itself stays open: with 45000, day 44999 is locked and day
    // 45000 is not. Kinds outside LockedKinds, such as 23, are not locked at any date.
    return LockedKinds.contains(Line.RecsID) && MinRebuildDate > 0 && Line.TheDate > 0 && Line.TheDate < MinRebuildDate;
}

void TLS_DiaryForm::UpdateEditButton()
{
    const TDiaryLine *line = SelectedLine();
    bool enabled = false, locked = false;
    int recsID = 0;
    if (line) {
        locked = IsLocked(*line);
        // Positions the dataset for PrepareLSRecordEdit, which is tried here without starting an
        // edit; the && chain keeps it from being called with a null dataset.
        TDataSet *ds = GetSelectedRecordDataset();
        enabled =
            ds && LSEditRecs::LSWizardAvailable() && LSJobServices::PrepareLSRecordEdit(ds, recsID, false) && !locked;
    }
    EditRec->setEnabled(enabled);
    EditRec->setToolTip(QStringLiteral("View selected Livestock Activity"));
    // A locked line or a user without write access gets the View caption. For a locked line the
    // button is disabled as well.
    if (locked || !LSEditRecs::LSLivestockWrite()) {
        EditRec->setText(QStringLiteral("&View"));
    } else if (LSJobServices::LSWizardData().CanWrite) {
        EditRec->setText(QStringLiteral("Edit"));
        EditRec->setToolTip(QStringLiteral("Edit selected Livestock Activity"));
    } else {
        EditRec->setText(QStringLiteral("&View"));
    }
}

void TLS_DiaryForm::PrepareToolsMenu()
{
    const bool station = LSSettings::IsCattleStation();
    // These commands start disabled and are enabled again further down, so the early return for an
    // unsuitable line leaves them off.
    for (const char *name : {"Delete1", "CopyJob1", "AddBefore1"})
        Item(QLatin1String(name))->setEnabled(false);
    const QString san = LSSettings::ShortSANWord();
    Item(QStringLiteral("SANDetails1"))->setText(QStringLiteral("View / Edit ") + san + QStringLiteral(" Details..."));
    Item(QStringLiteral("SANReport1"))->setText(QStringLiteral("Preview ") + san + QStringLiteral(" Report..."));
    Item(QStringLiteral("ReOpenSAN1"))
        ->setText(QStringLiteral("Re-Open the currently selected ") + san + QStringLiteral(" Transaction"));
    // The separators N1 and N2 enclose the notice commands and are hidden along with them.
    for (const char *name : {"SANDetails1", "SANReport1", "N1", "N2"})
        Item(QLatin1String(name))->setVisible(station);
    Item(QStringLiteral("SANDetails1"))->setEnabled(false);
    Item(QStringLiteral("SANReport1"))->setEnabled(false);
    TVekPermission *rights = UserCaps::Permissions();
    // Each link of the chain may be null, so it is tested before the next one is used.
    const bool regional = rights && rights->GlobalRoles && rights->GlobalRoles->RegionalAdmin &&
                          rights->GlobalRoles->RegionalAdmin->Write();
    Item(QStringLiteral("ReOpenSAN1"))
        ->setVisible(LSSettings::IsPemberloClient() && station && (TGlobalPermission::IsAdmin() || regional));
    Item(QStringLiteral("ReOpenSAN1"))->setEnabled(false);

    const TDiaryLine *line = SelectedLine();
    if (!line || !(StockKinds.contains(line->RecsID) || OtherKinds.contains(line->RecsID)))
        return;
    const bool write = LSEditRecs::LSLivestockWrite();
    const bool locked = IsLocked(*line);
    Item(QStringLiteral("Delete1"))->setEnabled(write && LSJobServices::CanDeleteLivestockJob(line->JobNo) && !locked);
    // Repeat / Copy is offered for the kinds 23 and 35.
    Item(QStringLiteral("CopyJob1"))->setEnabled(write && (line->RecsID == 23 || line->RecsID == 35));
    Item(QStringLiteral("SANDetails1"))
        ->setEnabled(station && SANKinds.contains(line->RecsID) &&
                     bool(Registry::Entry<LSJobServices::TShowSANForJob>()));
    Item(QStringLiteral("SANReport1"))
        ->setEnabled(station && SANKinds.contains(line->RecsID) &&
                     bool(Registry::Entry<LSReportHooks::THooks>().PrintSANForJob));
    // SelectedLine has already ruled out a null Dataset. AddBeforeClick needs the Sequence field
    // to place the new activity, so a record without it cannot be used.
    const bool hasSequence = line->Dataset->FindField(QStringLiteral("Sequence")) != nullptr;
    // The date limit applies here whatever the line's kind, unlike in IsLocked, because the new
    // activity would fall on the same day.
    Item(QStringLiteral("AddBefore1"))
        ->setEnabled(hasSequence && !(MinRebuildDate > 0 && line->TheDate < MinRebuildDate) &&
                     LSEditRecs::LSWizardAvailable());
}

// ---------------------------------------------------------------------------------------------------------------
// Commands

bool TLS_DiaryForm::RunNewJobWizard(TDateTime Date)
{
    // The panel is enabled again when this method returns, before the caller reloads the diary.
    // Callers have to fill LSWizardData first, since the request carries little more than the date
    // and the kind.
    const TPanelDisabled disabled(ParentPanel);
    LSEditRecs::TLSWizardRequest request;
    request.Date = Date;
    request.RecordKind = 24;
    if (!LSEditRecs::ShowLSWizard(request))
        return false;
    repaint();
    return true;
}

void TLS_DiaryForm::AddClick()
{
    if (Busy)
        return;
    TDateTime date = 0;
    if (!GetSelectedDate(date))
        date = LSJobServices::GetTodaysDate();
    // The wizard data is one shared object that keeps its values between runs, so each flag is set
    // here; IsInsert, for instance, is still true after AddBeforeClick.
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.IsEdit = false;
    w.JobChanged = false;
    w.CanWrite = LSEditRecs::LSLivestockWrite();
    w.IsInsert = false;
    // The date can be changed in the wizard, so the diary goes to the job's date and not to the
    // one selected before.
    if (RunNewJobWizard(date))
        ShowDate(true, w.GetJobDate());
}

void TLS_DiaryForm::SANDetailsClick()
{
    const TDiaryLine *line = SelectedLine();
    TDataSet *ds = GetSelectedRecordDataset();
    if (!line || !ds || !ds->FindField(QStringLiteral("Tally")) || !ds->FindField(QStringLiteral("Jobno")) ||
        !ds->FindField(QStringLiteral("TheDate")))
        return;
    // A kind outside SANKinds gets past the test below for one type of client, and then only if
    // its job already has a notice. The default branch of the switch leaves mode as that test left
    // it.
    int mode = -1;
    if (!SANKinds.contains(line->RecsID) &&
        !(LSSettings::IsPemberloClient() && LSJobServices::DoesSANExistForJobNo(line->JobNo, mode, 0)))
        return;
    // The sign of Tally chooses between two modes for the kinds 28 and 32: kind 28 with a tally of
    // 12 gives mode 4, and with -12 or 0 it gives mode 5.
    const bool positive = ds->FieldByName(QStringLiteral("Tally"))->AsInteger() > 0;
    switch (line->RecsID) {
    case 25:
        mode = 0;
        break;
    case 26:
        mode = 1;
        break;
    case 28:
        mode = positive ? 4 : 5;
        break;
    case 32:
        mode = positive ? 2 : 3;
        break;
    case 38:
        mode = 3;
        break;
    case 33:
        mode = 11;
        break;
    case 36:
        mode = 6;
        break;
    case 37:
        mode = 7;
        break;
    default:
        break;
    }
    // Job number and date are copied out now, so the steps below do not depend on where the
    // dataset stands.
    const int jobNo = ds->FieldByName(QStringLiteral("Jobno"))->AsInteger();
    const TDateTime date = ds->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
    int recsID = 0;
    if (!LSJobServices::PrepareLSRecordEdit(ds, recsID, false))
        return;
    const auto &show = Registry::Entry<LSJobServices::TShowSANForJob>();
    if (!show)
        return;
    // Clears the mob selections and the notice number left by an earlier run before the screen
    // opens.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobSelections"));
    LSJobServices::LSWizardData().SANID = -1;
    show(jobNo, mode, date);
    LSJobServices::ReuseCancelledSANForJob(jobNo);
    ShowDate(false, date);
}

void TLS_DiaryForm::SANReportClick()
{
    if (Busy)
        return;
    const TDiaryLine *line = SelectedLine();
    TDataSet *ds = GetSelectedRecordDataset();
    const auto &print = Registry::Entry<LSReportHooks::THooks>().PrintSANForJob;
    if (!line || !ds || !SANKinds.contains(line->RecsID) || !ds->FindField(QStringLiteral("Jobno")) || !print)
        return;
    const int jobNo = ds->FieldByName(QStringLiteral("Jobno"))->AsInteger();
    // The type comes from the job's existing notice; without one, type 0 is printed.
    int type = 0;
    if (!LSJobServices::DoesSANExistForJobNo(jobNo, type, 0))
        type = 0;
    print(jobNo, type);
}

void TLS_DiaryForm::SANListClick()
{
    if (Busy)
        return;
    repaint();
    // -1 stands for no particular notice. It stays when no suitable line is selected and is
    // restored when the notice number is not numeric, as a failed toInt gives 0.
    int number = -1;
    const TDiaryLine *line = SelectedLine();
    TDataSet *ds = GetSelectedRecordDataset();
    if (line && ds && SANKinds.contains(line->RecsID) && ds->FindField(QStringLiteral("Jobno"))) {
        QString value;
        LSJobServices::GetSANFieldForJob(AppContext::CurrentClientID, QStringLiteral("San No"),
                                         ds->FieldByName(QStringLiteral("Jobno"))->AsInteger(), value);
        bool ok = false;
        number = value.toInt(&ok);
        if (!ok)
            number = -1;
        int recsID = 0;
        LSJobServices::PrepareLSRecordEdit(ds, recsID, false);
    }
    ScafoldCommands::OpenScreenFor(QStringLiteral("Stock Advice List"), ScafoldCommands::Screen<"DisplaySANList">(),
                                   {number}, QStringLiteral("TLS_DiaryForm.btnSANSClick()"));
    // Opens the diary afresh when the list closes. Date 0 makes it return to the last day shown.
    LSDiaryForm::ShowLSDiary(true, 0);
}

void TLS_DiaryForm::EditRecClick()
{
    // A double click on the grid comes here as well, so the button's state is tested to hold for
    // both ways in.
    if (Busy || !EditRec->isEnabled())
        return;
    TDataSet *ds = GetSelectedRecordDataset();
    int recsID = 0;
    if (!ds || !LSJobServices::PrepareLSRecordEdit(ds, recsID, true))
        return;
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // Clears what an earlier wizard run left in the shared data before the entry is opened.
    w.IsEdit = false;
    w.LoadState = 0;
    w.JobChanged = false;
    // This lasts to the end of the method, so the panel also stays disabled during the reload.
    const TPanelDisabled disabled(ParentPanel);
    // After a successful edit the diary follows the job to its date, which may be new, and the
    // years are refilled. Otherwise it goes back to the job's original date with the year list as
    // it is.
    if (LSEditRecs::EditLSDiaryEntry(ds, recsID))
        ShowDate(true, w.GetJobDate());
    else
        ShowDate(false, w.GetOriginalJobDate());
}

void TLS_DiaryForm::AddBeforeClick()
{
    if (Busy)
        return;
    TDateTime date = 0;
    const TDiaryLine *line = SelectedLine();
    if (!GetSelectedDate(date) || !line)
        return;
    TDataSet *ds = GetSelectedRecordDataset();
    TField *sequence = ds ? ds->FindField(QStringLiteral("Sequence")) : nullptr;
    if (!sequence)
        return;
    // Describes a new job, number -1, that takes the selected record's sequence on the selected
    // day. IsInsert marks it as placed before an existing one; all of this has to be set before
    // the wizard starts.
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.JobNo = -1;
    w.IsEdit = false;
    w.JobChanged = false;
    w.CanWrite = LSEditRecs::LSLivestockWrite();
    w.SetSequence(sequence->AsInteger());
    w.SetJobDate(date);
    w.IsInsert = true;
    if (RunNewJobWizard(date))
        ShowDate(true, date);
}

void TLS_DiaryForm::FoundStockClick(int Mode)
{
    repaint();
    TDateTime date = 0;
    if (!GetSelectedDate(date))
        date = LSJobServices::GetTodaysDate();
    // The lock date goes along so that the dialog knows the limit the diary applies.
    if (LSFoundStock::ShowAlterMobNumbers(date, Mode, MinRebuildDate))
        ShowDate(true, date);
}

void TLS_DiaryForm::DeleteClick()
{
    repaint();
    TDataSet *ds = GetSelectedRecordDataset();
    if (!ds)
        return;
    TDateTime date = 0;
    if (!GetSelectedDate(date))
        date = LSJobServices::GetTodaysDate();
    // Declared before the panel guard and therefore destroyed after it: the panel is enabled
    // first, and the grid can then take the focus, which a disabled widget cannot.
    struct TFocus {
        QWidget *Grid;
        ~TFocus() { Grid->setFocus(); }
    } focus{RecList};
    const TPanelDisabled disabled(ParentPanel);
    if (LSRecDelete::LSDeleteJobOrRecord(ds)) {
        // The diary table has to be brought up to date for this day before ShowDate reads it.
        LADiary::RebuildLADiary(date, false, true, false);
        ShowDate(true, date);
    }
}

void TLS_DiaryForm::JobNotesClick()
{
    TDataSet *ds = GetSelectedRecordDataset();
    TField *job = ds ? ds->FindField(QStringLiteral("JobNo")) : nullptr;
    if (!job) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please select the livestock activity whose job notes you wish to "
                                                  "see first."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // Reloading the records rebuilds the rows, so the row number is kept and selected again if it
    // still exists.
    const int row = RecList->currentRow();
    // Option 16: the notes are shown for viewing only.
    PadGlobals::ShowNotesEditorDlgForKey(QString(), QString(), QString::number(job->AsInteger()),
                                         LSEditRecs::LSLivestockWrite() ? 0 : 16);
    repaint();
    ShowRecordsOfSelectedDate();
    if (row >= 0 && row < RecList->rowCount())
        RecList->selectRow(row);
}

void TLS_DiaryForm::RebuildDiaryClick()
{
    // Answers other than Yes, including closing the question, leave the diary unchanged.
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Validate data"),
                                            QStringLiteral("This procedure will validate your Diary to ensure that all "
                                                           "dates with activities are displayed.") +
                                                QStringLiteral("\n\nDo you wish to proceed?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    repaint();
    RefreshDiary(true);
}

void TLS_DiaryForm::DisplayOptionClick(QAction *Option, const QString &Key)
{
    // The new state is saved for the user; the reload then reads the same check marks from the
    // menu actions.
    ConfigFiler::SetConfigBoolean(Settings, Key, Option->isChecked());
    ShowRecordsOfSelectedDate();
}

void TLS_DiaryForm::CloseUpClick()
{
    if (Busy)
        return;
    // When embedded, the panel sits in the main window, so it is taken out of there, provided it
    // is still the one shown. Otherwise the diary is a window of its own and is closed.
    if (Embedded) {
        if (Global::MainPanel() == ParentPanel)
            Global::SetMainPanel(nullptr);
    } else {
        close();
    }
}

// ---------------------------------------------------------------------------------------------------------------

namespace LSDiaryForm {

TLS_DiaryForm *Form()
{
    return g_form;
}

void FreeForm()
{
    if (!g_form)
        return;
    // The main window must let go of the panel before the form that owns it is deleted. The
    // destructor clears g_form, so a second call does nothing.
    if (Global::MainPanel() == g_form->ParentPanel)
        Global::SetMainPanel(nullptr);
    delete g_form;
}

int ColumnCount(bool ShowCosts)
{
    // The two extra columns are the last ones, 9 and 10, so the other column numbers hold in both
    // layouts.
    return ShowCosts ? 11 : 9;
}

void ShowLSDiary(bool Embedded, TDateTime Date)
{
    QWidget *main = Global::MainForm();
    // A disabled main window means that something else has it blocked, perhaps this same function,
    // so a repeated call is dropped.
    if (main && !main->isEnabled())
        return;
    if (main)
        main->setEnabled(false);
    // Enables the main window and resets the cursor on each way out, also after an exception.
    struct TEnable {
        QWidget *M;
        ~TEnable()
        {
            if (M)
                M->setEnabled(true);
            Global::ResetBusyCursor();
        }
    } enable{main};
    Global::ResetBusyCursor();
    Global::BeginBusyCursor();
    const bool first = !g_form;
    if (first) {
        // Created without a parent, so nothing else deletes it; aboutToQuit frees it while the
        // application object still exists.
        g_form = new TLS_DiaryForm();
        // Kept for the program's run and freed with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_form, [] { FreeForm(); });
        const struct {
            const char *Name, *Key;
            bool Default;
        } checks[] = {{"ShowMobCodes1", "LadShowCodes", false},
                      {"ShowMobDescriptions1", "LadShowCommonNames", false},
                      {"ShowCostsAndIncome1", "LadShowCostsAndIncome", true},
                      {"ShowCurrentStatus1", "LadShowCurrentStkdPdk", false},
                      {"DisplayMovementTimes1", "LadShowMoveTimes", false}};
        // setChecked does not emit triggered, so restoring the saved options neither writes them
        // back nor reloads the grid.
        for (const auto &c : checks)
            g_form->Item(QLatin1String(c.Name))
                ->setChecked(ConfigFiler::GetConfigBoolean(Settings, QLatin1String(c.Key), c.Default));
    }
    TLS_DiaryForm *f = g_form;
    f->YearList->setFocus();
    // Without a given date the diary opens at the last day shown, or at today on first use.
    if (!(Date > 0))
        Date = f->LastDate > 0 ? f->LastDate : LSJobServices::GetTodaysDate();
    // A one-off tidy of older versions' rows, not part of what is shown: when the files refuse it (a full disk,
    // another program's lock) the diary opens all the same and the tidy runs at a later opening.
    try {
        LSJobServices::FixLegacyStkdPdks1();
    } catch (const EDatabaseError &) {
        // Faults of the files are logged and passed over; other database errors are thrown on and
        // stop the opening.
        if (DBErrors::FileFault(std::current_exception()) == DBErrors::ffNone)
            throw;
        qWarning("The livestock diary's tidy of older rows was left for later: %s",
                 qUtf8Printable(AppHooks::ExceptionMessage(std::current_exception())));
    }

    const bool station = LSSettings::IsCattleStation(), quvo = LSSettings::IsQuvoClient();
    const bool write = LSEditRecs::LSLivestockWrite();
    f->btnSANS->setVisible(station);
    if (station)
        f->btnSANS->setText(QStringLiteral("&") + LSSettings::ShortSANWord());
    f->btnSANS->setEnabled(station && ScafoldCommands::ScreenAvailable(ScafoldCommands::Screen<"DisplaySANList">()));
    f->Item(QStringLiteral("DisplayMovementTimes1"))->setVisible(!quvo);
    f->Item(QStringLiteral("ShowTrafficLights1"))->setVisible(quvo);
    f->Item(QStringLiteral("RecordFoundStock1"))->setVisible(station && write);
    f->Item(QStringLiteral("RecordRecoveries1"))->setVisible(station && !LSSettings::IsPemberloClient());
    f->Item(QStringLiteral("FilterEdited1"))->setVisible(LSSettings::IsPemberloClient());

    // Keeps tree and button events from acting while the year list and the tree are being filled.
    f->Busy = true;
    f->Embedded = Embedded;
    // Mob filters belong to one client's mobs, so they are dropped when the client has changed
    // since they were last reset.
    if (f->FilterClientID != AppContext::CurrentClientID)
        f->ResetLSDiaryFilters();
    f->CleanUp();
    f->Add->setEnabled(write && LSEditRecs::LSWizardAvailable());
    f->EditRec->setEnabled(false);
    f->Item(QStringLiteral("AlterMobDescriptions1"))
        ->setEnabled(write && ScafoldCommands::ScreenAvailable(ScafoldCommands::Screen<"ShowAlterMobDescriptions">()));
    // RestoreLayout measures the panel's host, so the embedded panel is handed to the main window
    // before the widths are set. The form itself is then hidden, as its panel is shown elsewhere.
    // As a window of its own, the form is filled and laid out before it appears.
    if (Embedded) {
        f->DateList->clear();
        Global::SetMainPanel(f->ParentPanel);
        f->RestoreLayout();
        f->hide();
        f->ShowDate(true, Date);
    } else {
        f->ShowDate(true, Date);
        f->RestoreLayout();
        f->show();
    }
    f->Busy = false;
}

} // namespace LSDiaryForm
