/*
 * Runs the wool book window, where a tree of shearings drives three stacked pages: mobs against
 * lots, test results and the summary. The chosen shearing is held in
 * WoolBook::CurrentShearingID(), which is shared with code outside the window. A change in the
 * tree leads to DateListClick, which resets that ID, reads the selection again and loads the
 * visible page. RefreshWoolBook rebuilds the tree and holds the Refreshing flag while doing so, so
 * that the tree's own signals do not load pages halfway. After a change to the data,
 * RecalculateWoolBook resaves the lots, then updates sales, summary and super summaries in that
 * order, stopping at the first failure.
 */
#include "vek/advices/forms/WoolBook.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/advices/Shearings.h"
#include "vek/advices/WoolLots.h"
#include "vek/advices/forms/WoolLotsForm.h"
#include "vek/advices/forms/ShearingForm.h"
#include "vek/advices/forms/WoolAllocation.h"
#include "vek/advices/forms/WoolBaleMobs.h"
#include "vek/advices/WoolSales.h"
#include "vek/advices/forms/WoolSalesForms.h"
#include "vek/advices/forms/WoolSummaryPage.h"
#include "vek/advices/forms/WoolSuperSummary.h"
#include "vek/advices/forms/WoolTestsForm.h"
#include "vek/clients/UserCaps.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when Qt deletes the window, for instance together with its
// parent, so the null tests below stay valid without any bookkeeping in the destructor.
QPointer<Tls_WoolView> g_view;

// Wraps the work of a slot, because an exception must not travel out through Qt's signal delivery.
// An EAbort ends the step silently; anything else is shown to the user under the name in Routine.
template <class F> void Guarded(const QString &Routine, F &&Step)
{
    try {
        Step();
    } catch (const EAbort &) {
    } catch (...) {
        // The cursor is put back before the error is shown, so the user does not meet a message
        // under a busy cursor.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

} // namespace

// Builds the widgets first, then connects the signals, and applies the write permission and
// registers the view last, when everything those steps touch exists.
Tls_WoolView::Tls_WoolView(QWidget *Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("ls_WoolView"));
    setWindowTitle(QStringLiteral("Wool System"));
    // The whole content sits in this panel and not directly in the window, because ShowWoolBook
    // hands the panel alone to Global::SetMainPanel.
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("ParentPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ParentPanel);
    auto *main = new QVBoxLayout(ParentPanel);
    auto *bar = new QHBoxLayout;
    // Creates a button, stores it in the member passed by reference and appends it to the bar. The
    // order of the calls is therefore the order on screen, and btnClose, made after the stretch,
    // ends up at the far right.
    const auto button = [this, bar](QPushButton *&B, const char *Name, const QString &Caption) {
        B = new QPushButton(Caption, ParentPanel);
        B->setObjectName(QLatin1String(Name));
        bar->addWidget(B);
    };
    button(btnAdd, "btnAdd", QStringLiteral("&Add..."));
    button(btnEdit, "btnEdit", QStringLiteral("&Edit"));
    button(btnMobWool, "btnMobWool", QStringLiteral("Mob &Wool "));
    button(btnTests, "btnTests", QStringLiteral("Test &Results"));
    button(btnSummary, "btnSummary", QStringLiteral("Wool &Summary"));
    button(btnTools, "btnTools", QStringLiteral("&Tools"));
    // Auto-exclusive buttons with the same parent form one group, so checking one unchecks the
    // other two. The remaining buttons on the panel are not auto-exclusive and stay outside the
    // group.
    for (QPushButton *b : {btnMobWool, btnTests, btnSummary}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    btnMobWool->setChecked(true);
    // These two pages need a shearing; DateListClick switches the buttons on once one is selected.
    btnTests->setEnabled(false);
    btnSummary->setEnabled(false);
    lblViewOnly = new QLabel(QStringLiteral(" View Mode Only "), ParentPanel);
    lblViewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    bar->addWidget(lblViewOnly);
    bar->addStretch();
    button(btnClose, "btnClose", QStringLiteral("Cl&ose"));
    main->addLayout(bar);

    auto *split = new QSplitter(ParentPanel);
    DateList = new QTreeWidget(split);
    DateList->setObjectName(QStringLiteral("DateList"));
    DateList->setHeaderHidden(true);
    DateList->setToolTip(QStringLiteral("Select a Shearing to View details..."));
    DateList->setMinimumWidth(60);
    DateList->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *page = new QWidget(split);
    auto *pageLayout = new QVBoxLayout(page);
    auto *steps = new QHBoxLayout;
    const char *stepCaptions[] = {"&1: Shearing && Crutching", "&2: Bale Descriptions", "&3: Alloc. Bales to Mobs",
                                  "&4: Setup/Edit Wool Lots"};
    for (int i = 0; i < 4; ++i) {
        btnStep[i] = new QPushButton(QString::fromUtf8(stepCaptions[i]), page);
        btnStep[i]->setObjectName(QStringLiteral("btnStep%1").arg(i + 1));
        // Steps 2 to 4 follow the selection.
        btnStep[i]->setEnabled(i == 0);
        steps->addWidget(btnStep[i]);
        if (i == 0) {
            lblShearingName = new QLabel(page);
            lblShearingName->setObjectName(QStringLiteral("lblShearingName"));
            lblShearingName->setMinimumWidth(160);
            steps->addWidget(lblShearingName);
        }
    }
    steps->addStretch();
    pageLayout->addLayout(steps);
    MobGrid = new QTableWidget(page);
    MobGrid->setObjectName(QStringLiteral("MobGrid"));
    MobGrid->horizontalHeader()->hide();
    MobGrid->verticalHeader()->hide();
    MobGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Pages = new QStackedWidget(page);
    Pages->setObjectName(QStringLiteral("Pages"));
    MobGrid->setParent(Pages);
    // The order of the addWidget calls fixes the page numbers: 0 for the mob grid, 1 for the
    // tests, 2 for the summary. ShowPage and the switch in DateListClick rely on these numbers, so
    // a new page belongs at the end or needs changes there too.
    Pages->addWidget(MobGrid);
    auto *tests = new QWidget(Pages);
    tests->setObjectName(QStringLiteral("WoolTests"));
    auto *testsLayout = new QVBoxLayout(tests);
    auto *testButtons = new QHBoxLayout;
    btnUpdateTests = new QPushButton(QStringLiteral("Update Wool Test / &Prices Information"), tests);
    btnUpdateTests->setObjectName(QStringLiteral("btnUpdateTests"));
    btnSaleDetails = new QPushButton(QStringLiteral("Wool Sale by Sale &details..."), tests);
    btnSaleDetails->setObjectName(QStringLiteral("btnSaleDetails"));
    btnLotSummary = new QPushButton(QStringLiteral("Summary of selected &Lots..."), tests);
    btnLotSummary->setObjectName(QStringLiteral("btnLotSummary"));
    for (QPushButton *b : {btnUpdateTests, btnSaleDetails, btnLotSummary})
        testButtons->addWidget(b);
    // The enabled state of this button also serves as the permission to edit: both double-click
    // handlers test it before opening the tests dialog. FillTestsGrid sets it from the number of
    // lots and ViewOnly.
    btnUpdateTests->setEnabled(false);
    testButtons->addStretch();
    testsLayout->addLayout(testButtons);
    TestsGrid = new QTableWidget(tests);
    TestsGrid->setObjectName(QStringLiteral("TestsGrid"));
    TestsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TestsGrid->verticalHeader()->hide();
    testsLayout->addWidget(TestsGrid, 1);
    // The frozen columns: a second view of the grid's cells over its left edge, scrolled down with it but never
    // sideways.
    FrozenView = new QTableView(TestsGrid);
    FrozenView->setObjectName(QStringLiteral("FrozenView"));
    // Sharing the model means the frozen columns show the very cells of TestsGrid, with nothing to
    // copy when the grid is filled again.
    FrozenView->setModel(TestsGrid->model());
    // Must follow setModel, which gives the view a new selection model of its own. With the shared
    // one, a selection made in either view appears in both.
    FrozenView->setSelectionModel(TestsGrid->selectionModel());
    FrozenView->setFocusPolicy(Qt::NoFocus);
    FrozenView->verticalHeader()->hide();
    FrozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FrozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FrozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FrozenView->setFrameShape(QFrame::NoFrame);
    FrozenView->hide();
    // The two scroll bars drive each other. This does not loop, because valueChanged is emitted
    // only when the value really changes, so the echo of a move ends at once.
    connect(FrozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, TestsGrid->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(TestsGrid->verticalScrollBar(), &QAbstractSlider::valueChanged, FrozenView->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A column dragged wider or narrower moves the edge of the frozen part, so the overlay is laid
    // out again. PlaceFrozenView does not resize columns of TestsGrid and so does not trigger this
    // signal again.
    connect(TestsGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceFrozenView(); });
    TestsGrid->installEventFilter(this);
    // The overlay covers the grid's left columns and takes the double clicks there. The clicked
    // cell is made current first, because EditTestsClick picks the lot from the grid's current
    // row.
    connect(FrozenView, &QTableView::doubleClicked, this, [this](const QModelIndex &At) {
        Guarded(QStringLiteral("Tls_WoolView.TestsGridDblClick()"), [this, At] {
            TestsGrid->setCurrentCell(At.row(), At.column());
            if (btnUpdateTests->isEnabled())
                EditTestsClick();
        });
    });
    TestsMenu = new QMenu(this);
    TestsMenu->setObjectName(QStringLiteral("TestsMenu"));
    miFreeze = TestsMenu->addAction(QStringLiteral("Freeze Columns"));
    miFreeze->setObjectName(QStringLiteral("miFreeze"));
    miUnfreeze = TestsMenu->addAction(QStringLiteral("Un-Freeze Columns"));
    miUnfreeze->setObjectName(QStringLiteral("miUnfreeze"));
    TestsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TestsGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { TestsMenu->popup(TestsGrid->viewport()->mapToGlobal(At)); });
    // Both menu items move the count by one and leave the limits to SetFrozenColumns, so they can
    // be chosen at either end without harm.
    connect(miFreeze, &QAction::triggered, this, [this] { SetFrozenColumns(FrozenColumns + 1); });
    connect(miUnfreeze, &QAction::triggered, this, [this] { SetFrozenColumns(FrozenColumns - 1); });
    Pages->addWidget(tests);
    SummaryPage = new TWoolSummaryPage(Pages);
    Pages->addWidget(SummaryPage);
    pageLayout->addWidget(Pages, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 600});
    main->addWidget(split, 1);

    ToolsMenu = new QMenu(this);
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    miUpdateMobs = ToolsMenu->addAction(QStringLiteral("&Update Contributing Mobs for Shearing"));
    miUpdateMobs->setObjectName(QStringLiteral("miUpdateMobs"));
    miDeleteShearing = ToolsMenu->addAction(QStringLiteral("&Delete Shearing"));
    miDeleteShearing->setObjectName(QStringLiteral("miDeleteShearing"));
    miSuperSummary = ToolsMenu->addAction(QStringLiteral("&Wool Super Summary"));
    miSuperSummary->setObjectName(QStringLiteral("miSuperSummary"));
    QMenu *utilities = ToolsMenu->addMenu(QStringLiteral("Utilities"));
    miUtilities = utilities->menuAction();
    miUtilities->setObjectName(QStringLiteral("miUtilities"));
    miValidateBales = utilities->addAction(QStringLiteral("Validate Wool Bales"));
    miValidateBales->setObjectName(QStringLiteral("miValidateBales"));
    miRecalculateSales = utilities->addAction(QStringLiteral("Recalculate Wool Sale Data"));
    miRecalculateSales->setObjectName(QStringLiteral("miRecalculateSales"));
    connect(miValidateBales, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("Tls_WoolView.ValidateWoolBales()"), [this] { ValidateWoolBales(false); }); });
    // The items are enabled at the moment the menu opens, so a change of selection needs no update
    // here. The Tools button and the tree's context menu show this same menu. Disabling the
    // Utilities entry also closes off Validate Wool Bales, which has no line of its own here.
    connect(ToolsMenu, &QMenu::aboutToShow, this, [this] {
        const bool selected = WoolBook::CurrentShearingID() > 0;
        miUpdateMobs->setEnabled(!ViewOnly && selected);
        miSuperSummary->setEnabled(true);
        miUtilities->setEnabled(!ViewOnly);
        miRecalculateSales->setEnabled(!ViewOnly);
        miDeleteShearing->setEnabled(!ViewOnly && selected);
    });
    // The page is loaded again after the allocator returns, whether or not anything was changed
    // there, since this call reports no result.
    connect(btnStep[1], &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.btnStep2Click()"), [this] {
            if (WoolBook::CurrentShearingID() > 0)
                WoolAllocation::ShowWoolAllocator(WoolBook::CurrentShearingID());
            DateListClick();
        });
    });
    connect(btnStep[2], &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.btnStep3Click()"), [this] {
            if (WoolBook::CurrentShearingID() > 0)
                WoolBaleMobs::ShowAllocateWoolMobs(WoolBook::CurrentShearingID());
            DateListClick();
        });
    });
    connect(btnStep[0], &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.btnStep1Click()"), [this] { ShearingJobClick(); });
    });
    connect(btnStep[3], &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.btnStep4Click()"), [this] { SetupLotsClick(); });
    });
    connect(miUpdateMobs, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.UpdateContributingMobsClick()"), [this] { UpdateContributingMobsClick(); });
    });
    connect(miDeleteShearing, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("Tls_WoolView.DeleteShearing()"), [this] { DeleteShearing(); }); });
    connect(btnTools, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(ToolsMenu, btnTools); });
    connect(DateList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { ToolsMenu->popup(DateList->viewport()->mapToGlobal(At)); });
    connect(btnAdd, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Tls_WoolView.AddClick()"), [this] { AddClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Tls_WoolView.EditClick()"), [this] { EditClick(); }); });
    // The list of buttons is in page order, and p is captured by value, so each button keeps its
    // own page number after the loop has ended.
    for (int p = 0; p < 3; ++p)
        connect(QList<QPushButton *>{btnMobWool, btnTests, btnSummary}[p], &QPushButton::clicked, this, [this, p] {
            Guarded(QStringLiteral("Tls_WoolView.DateListClick()"), [this, p] { ShowPage(p); });
        });
    connect(btnSaleDetails, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.btnSaleDetailsClick()"), [this] {
            WoolSalesForms::ShowWoolSalesDetails(WoolBook::CurrentShearingID(), CurrentShearingName);
            DateListClick();
        });
    });
    connect(btnLotSummary, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.btnLotSummaryClick()"), [this] {
            WoolSalesForms::ShowWoolLotSummary(WoolBook::CurrentShearingID(), CurrentShearingName);
        });
    });
    connect(btnUpdateTests, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Tls_WoolView.btnUpdateTestsClick()"), [this] { EditTestsClick(); }); });
    connect(TestsGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.TestsGridDblClick()"), [this] {
            if (btnUpdateTests->isEnabled())
                EditTestsClick();
        });
    });
    connect(miSuperSummary, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.miSuperSummaryClick()"), [this] {
            WoolSuperSummary::ShowWoolSuperSummary();
            DateListClick();
        });
    });
    // Gives the summary page a hook into this window for bringing the super summaries up to date.
    // UpdateWoolSuperSummaries shows its own errors, so the dropped result loses no message.
    SummaryPage->AfterPost = [this] { UpdateWoolSuperSummaries(); };
    connect(miRecalculateSales, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("Tls_WoolView.RecalculateSalesClick()"), [this] { RecalculateSalesClick(); });
    });
    // Closing is ignored while the tree is being rebuilt; otherwise it takes the panel out of the
    // main form by setting no panel.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (!Refreshing)
            Global::SetMainPanel(nullptr);
    });
    // This signal also fires when code clears the tree or sets the current item, not just on a
    // user's click. The Refreshing test at the top of DateListClick is what filters those out.
    connect(DateList, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded(QStringLiteral("Tls_WoolView.DateListClick()"), [this] { DateListClick(); }); });

    // The permission is read once, at construction. ShowWoolBook reuses an existing window, so the
    // value lasts as long as the window does.
    ViewOnly = !LSEditRecs::LSLivestockWrite();
    lblViewOnly->setVisible(ViewOnly);
    btnAdd->setEnabled(!ViewOnly);
    btnEdit->setEnabled(!ViewOnly);
    for (QPushButton *b : btnStep)
        b->setVisible(!ViewOnly);
    SummaryPage->ViewOnly = ViewOnly;
    ClearMobGrid();
    // The registered callback reloads the current page when the diary views are refreshed. It
    // captures this, so the registration must not outlive the window; the destructor removes it.
    Global::RegisterDiaryView({Global::dvWoolView, this, ParentPanel,
                               [this](quint8) {
                                   Guarded(QStringLiteral("Tls_WoolView.DateListClick()"), [this] { DateListClick(); });
                               },
                               nullptr});
}

Tls_WoolView::~Tls_WoolView()
{
    // Without this the registry would keep a callback pointing at a destroyed window.
    Global::UnregisterDiaryView(this);
}

// Resets the grid to its fixed frame, on which both fill methods depend. Columns 0 to 4 describe
// lots and columns from 5 on are mobs; rows 0 to 5 describe mobs, row 6 holds the lot titles and
// rows from 7 on are lots. The third mob thus stands in column 7 and the third lot in row 9.
void Tls_WoolView::ClearMobGrid()
{
    MobGrid->clear();
    // Six columns and eight rows leave room for exactly one mob and one lot. The fill methods
    // extend the grid when there are more, and setting the counts here drops what an earlier
    // shearing had added.
    MobGrid->setColumnCount(6);
    MobGrid->setRowCount(8);
    const char *lots[] = {"Brand", "Type", "Bales", "Greasy Kg.", "Lot #"};
    for (int c = 0; c < 5; ++c)
        MobGrid->setItem(6, c, new QTableWidgetItem(QLatin1String(lots[c])));
    const char *mobs[] = {"Mob ", "Group", "Paddock", "Tally", "Shear. Date"};
    for (int r = 0; r < 5; ++r)
        MobGrid->setItem(r, 4, new QTableWidgetItem(QLatin1String(mobs[r])));
    // Cells without an item return null and are skipped; so far just the title cells have one.
    for (int r = 0; r < MobGrid->rowCount(); ++r)
        for (int c = 0; c < MobGrid->columnCount(); ++c)
            if (QTableWidgetItem *item = MobGrid->item(r, c))
                item->setTextAlignment(Qt::AlignCenter);
}

// Reads the list of shearings again and rebuilds the tree, keeping the selection where possible. A
// caller that wants a certain shearing selected sets CurrentShearingID() first, as AddClick does.
void Tls_WoolView::RefreshWoolBook()
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    const int remembered = WoolBook::CurrentShearingID();
    {
        // The flag must fall at the end of this block, before the call to DateListClick below,
        // which would otherwise return without loading anything. The scope guard also clears it
        // when reading the outline throws.
        Refreshing = true;
        const auto done = qScopeGuard([this] { Refreshing = false; });
        FItems = Shearings::ShearingOutline();
        DateList->clear();
        QTreeWidgetItem *year = nullptr;
        // The outline is a flat list in which a level 1 line is a year and the lines after it are
        // its shearings, so a year has to come before its first shearing. One tree item is made
        // per line, in the same order, and the search further down counts on that.
        for (const Shearings::TOutlineItem &item : FItems) {
            if (item.Level == 1) {
                year = new QTreeWidgetItem(DateList, QStringList{item.Text});
                // Years carry -1 in place of a shearing ID.
                year->setData(0, Qt::UserRole, -1);
            } else {
                auto *child = new QTreeWidgetItem(year, QStringList{item.Text});
                child->setData(0, Qt::UserRole, item.ShearingID);
            }
        }
        DateList->expandAll();
        // The remembered shearing, else the first (the line under the newest year).
        int at = FindShearingItem(remembered);
        if (at < 0 && FItems.size() > 1 && FItems[1].Level == 2)
            at = 1;
        if (at >= 0) {
            // Turns the list index into a tree item by counting. The iterator visits a year, then
            // its children, then the next year, which is the order of FItems. With two shearings
            // under the first year, index 4 is the first shearing of the second year: year 0,
            // shearings 1 and 2, year 3, shearing 4.
            int line = 0;
            for (QTreeWidgetItemIterator it(DateList); *it; ++it, ++line)
                if (line == at)
                    DateList->setCurrentItem(*it);
        }
    }
    ClearMobGrid();
    // Called by hand, because the signals raised during the rebuild were ignored.
    DateListClick();
}

// Returns the index in FItems, or -1 when the shearing is not in the list. The level test keeps a
// year line from matching, whatever ID it carries.
int Tls_WoolView::FindShearingItem(int ShearingID) const
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Level == 2 && FItems[i].ShearingID == ShearingID)
            return i;
    return -1;
}

// Copies the tree's selection into the shared ID, the name and the label. They are cleared first,
// so each early return leaves a consistent state of no shearing: ID -1 and an empty name.
bool Tls_WoolView::SelectCurrentShearing()
{
    WoolBook::CurrentShearingID() = -1;
    CurrentShearingName.clear();
    lblShearingName->clear();
    QTreeWidgetItem *item = DateList->currentItem();
    // An item without a parent is a year, which does not count as a selection.
    if (!item || !item->parent())
        return false;
    const int id = item->data(0, Qt::UserRole).toInt();
    // The name comes from FItems and not from the tree text, and an ID that the list no longer
    // holds counts as no selection.
    const int at = FindShearingItem(id);
    if (at < 0)
        return false;
    WoolBook::CurrentShearingID() = id;
    CurrentShearingName = FItems[at].Name;
    lblShearingName->setText(CurrentShearingName);
    return true;
}

// The central reload: takes over the selection, sets the buttons to match and fills the visible
// page alone. Hidden pages may hold older data, because ShowPage calls this method again when one
// of them comes to the front.
void Tls_WoolView::DateListClick()
{
    if (Refreshing)
        return;
    const bool selected = SelectCurrentShearing();
    btnEdit->setEnabled(!ViewOnly && selected);
    for (int i = 1; i < 4; ++i)
        btnStep[i]->setEnabled(!ViewOnly && selected);
    MobGrid->setEnabled(selected);
    btnTests->setEnabled(selected);
    btnSummary->setEnabled(selected);
    ClearMobGrid();
    // With no shearing the test and summary pages are emptied here regardless of which one is
    // visible; the mob grid was already cleared above.
    if (!selected) {
        TestsGrid->setRowCount(0);
        SummaryPage->Load(-1);
        SummaryPage->setEnabled(false);
        btnSaleDetails->setEnabled(false);
        btnLotSummary->setEnabled(false);
        return;
    }
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // Writing needs permission, so a view-only user skips this step. A failure is shown and the
    // page is still loaded afterwards.
    if (!ViewOnly) {
        try {
            WoolLots::EnsureWoolSummaryRecord(WoolBook::CurrentShearingID());
        } catch (...) {
            // The busy guard above is still alive inside this handler, so the cursor has to be
            // reset by hand before the message appears.
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("Adding Wool Summary Record for ShearingID : %1")
                                      .arg(WoolBook::CurrentShearingID()));
        }
    }
    switch (Pages->currentIndex()) {
    case 1:
        FillTestsGrid();
        break;
    case 2:
        // The summary is recalculated before Load reads it, so the page shows the new figures.
        // When the update reports failure the page is loaded but stays disabled.
        SummaryPage->setEnabled(UpdateWoolSummary());
        SummaryPage->Load(WoolBook::CurrentShearingID());
        break;
    default:
        // The order matters: FillMobColumns stores each mob's wool key in row 0, and FillLotRows
        // looks those keys up to place the weights. The other way round, no weight would find its
        // column.
        FillMobColumns();
        FillLotRows();
        break;
    }
}

// Page must be 0, 1 or 2. The index is changed before DateListClick, which decides by the current
// page what to load.
void Tls_WoolView::ShowPage(int Page)
{
    QPushButton *buttons[] = {btnMobWool, btnTests, btnSummary};
    buttons[Page]->setChecked(true);
    Pages->setCurrentIndex(Page);
    DateListClick();
}

void Tls_WoolView::FillTestsGrid()
{
    const int id = WoolBook::CurrentShearingID();
    // The titles stand in the same order as the first 21 fields of the query, so column c shows
    // field c. A new column has to go into both lists, and the column numbers used for formatting
    // below then shift.
    const QStringList titles{"Lot Number", "Brand", "Type", "Greasy Kg", "Price/Kg Greasy", "Clean Kg",
                             "Price/Kg Clean", "Average Micron", "Yield %", "Vegetable Matter %", "Length", "Bales",
                             "Strength", "% Break Bottom", "Middle", "Top", "C/V Diameter", "C/V Length",
                             "Total Income", "Sale Number", "Sale Date"};
    // This removes the header labels along with the cells, so they are set again after it.
    TestsGrid->clear();
    TestsGrid->setColumnCount(int(titles.size()));
    TestsGrid->setHorizontalHeaderLabels(titles);
    // The left joins keep a lot in the list when its brand or its sale is not found; those cells
    // then come back null and stay blank.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral(
            "SELECT L.LotNumber, B.Descr, L.Buyerstype, L.GWeight, L.GPrice, L.CWeight, L.CPrice, L.Micron, "
            "L.SchYld, L.Vmb, L.Length, L.Bales, L.Strength, L.BreakB, L.BreakM, L.BreakT, L.CvDiameter, "
            "L.CvLength, L.GWeight * L.GPrice, S.SaleNumber, S.TheDate, L.WoolLotID FROM (LS_WoolLots AS L LEFT JOIN "
            "LS_WoolList AS B ON L.WoolBrandID = B.WoolBrandID) LEFT JOIN LS_WoolSales AS S ON "
            "(S.SaleID = L.SummaryID) AND (S.ShearingID = L.ShearingID) AND (S.ClientID = L.ClientID) "
            "WHERE (L.ShearingID = :s) AND (L.ClientID = :client) ORDER BY L.LotNumber, L.WoolLotID"),
        {{QStringLiteral("s"), id}, {QStringLiteral("client"), MultiClient::CurrentClientID}});
    int row = 0;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        // On the first lot this sets the count to 1, which drops rows left from an earlier fill;
        // after that the grid grows by one row per lot.
        TestsGrid->setRowCount(row + 1);
        for (int c = 0; c < titles.size(); ++c) {
            TField *f = q->Field(c);
            QString text;
            // Null is tested first, so a missing figure shows as blank and not as 0.0. Column 20
            // is a date. Columns 3 to 18 are numbers with one decimal, except 4, 6 and 18, the
            // prices and the income, with two: 1234.56 in column 3 becomes 1234.6, and 7.256 in
            // column 4 becomes 7.26.
            if (f->IsNull())
                text.clear();
            else if (c == 20)
                text = SysUtils::DateToStr(f->AsDateTime());
            else if (c >= 3 && c <= 18)
                text = QString::asprintf(c == 18 || c == 4 || c == 6 ? "%.2f" : "%.1f", f->AsFloat());
            else
                text = f->AsString();
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(c >= 3 && c <= 18 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            TestsGrid->setItem(row, c, item);
        }
        // Field 21, one past the titles, is WoolLotID. It is kept unseen on the row's first cell,
        // where EditTestsClick reads it.
        TestsGrid->item(row, 0)->setData(Qt::UserRole, q->Field(int(titles.size()))->AsInteger());
    }
    btnSaleDetails->setEnabled(row > 0);
    btnLotSummary->setEnabled(row > 0);
    btnUpdateTests->setEnabled(row > 0 && !ViewOnly);
    // Colours and column widths are settled before PlaceFrozenView, because it copies the style
    // sheet and the widths from the grid.
    ApplyTestsGridColours();
    TestsGrid->resizeColumnsToContents();
    PlaceFrozenView();
    // Row -1 leaves no current cell when there are no lots.
    TestsGrid->setCurrentCell(row > 0 ? 0 : -1, 0);
}

// Watches the grid's resizing to keep the overlay fitted to it. The event is always passed on, so
// the grid still handles it itself.
bool Tls_WoolView::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == TestsGrid && Event->type() == QEvent::Resize && FrozenColumns > 0)
        PlaceFrozenView();
    return QWidget::eventFilter(Watched, Event);
}

// Keeps the count between 0 and the number of columns. With 21 columns, unfreezing at 0 asks for
// -1 and gives 0, and freezing at 21 asks for 22 and gives 21. Before the first fill there are no
// columns, so the result is 0.
void Tls_WoolView::SetFrozenColumns(int Count)
{
    FrozenColumns = std::clamp(Count, 0, TestsGrid->columnCount());
    PlaceFrozenView();
}

// Lays the overlay exactly over the frozen columns. It copies sizes instead of sharing them,
// because Qt keeps widths, heights and hidden columns per view, so it has to run again after each
// change to the grid's layout.
void Tls_WoolView::PlaceFrozenView()
{
    const int columns = TestsGrid->columnCount();
    FrozenColumns = std::min(FrozenColumns, columns);
    if (FrozenColumns <= 0) {
        FrozenView->hide();
        return;
    }
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        // The shared model brings in all columns, so those from FrozenColumns on are hidden. With
        // two frozen columns of 80 and 120 pixels, columns 0 and 1 stay visible and width becomes
        // 200.
        FrozenView->setColumnHidden(c, c >= FrozenColumns);
        if (c < FrozenColumns) {
            FrozenView->setColumnWidth(c, TestsGrid->columnWidth(c));
            width += TestsGrid->columnWidth(c);
        }
    }
    // Without equal row heights the two halves of a row would drift apart further down the grid.
    for (int r = 0; r < TestsGrid->rowCount(); ++r)
        FrozenView->setRowHeight(r, TestsGrid->rowHeight(r));
    FrozenView->horizontalHeader()->setFixedHeight(TestsGrid->horizontalHeader()->height());
    FrozenView->setStyleSheet(TestsGrid->styleSheet());
    // The overlay starts inside the grid's frame and reaches down over header and viewport, which
    // leaves a horizontal scroll bar below them uncovered.
    FrozenView->setGeometry(TestsGrid->frameWidth(), TestsGrid->frameWidth(), width,
                            TestsGrid->viewport()->height() + TestsGrid->horizontalHeader()->height());
    FrozenView->verticalScrollBar()->setValue(TestsGrid->verticalScrollBar()->value());
    FrozenView->show();
    // Puts the overlay above its siblings inside the grid, such as the viewport, which would
    // otherwise hide it.
    FrozenView->raise();
}

// Translates the program's grid colours into a style sheet, with QColor::name() supplying the
// #rrggbb form that style sheets accept. Without ovGlobal the grid keeps its default look.
void Tls_WoolView::ApplyTestsGridColours()
{
    if (!ovGlobal)
        return;
    const TControlStyle &style = ovGlobal->StringGridStyle;
    const auto colour = [](TColor C) { return ovColors::ToQColor(C).name(); };
    TestsGrid->setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; color: %2; } QHeaderView::section "
                                            "{ background-color: %3; color: %4; }")
                                 .arg(colour(style.Normal.Color), colour(style.Normal.FontColor),
                                      colour(style.Title.Color), colour(style.Title.FontColor)));
}

void Tls_WoolView::EditTestsClick()
{
    const int id = WoolBook::CurrentShearingID();
    // With no current row the value is -1, which becomes row 0, so the button opens the first lot.
    // An empty grid has no item there and the method ends below.
    const int row = std::max(TestsGrid->currentRow(), 0);
    QTableWidgetItem *lot = TestsGrid->item(row, 0);
    if (id <= 0 || !lot)
        return;
    {
        // The guard asks for a repaint when the block is left, also when the dialog throws.
        const auto repaint = qScopeGuard([this] { update(); });
        WoolTestsForm::ShowWoolTests(id, lot->data(Qt::UserRole).toInt());
    }
    // The dialog recalculated the shearing when a lot changed; the page shows what is stored.
    DateListClick();
}

// Returns false only when the update threw. Sales that could not be found are reported one by one
// and do not count as failure, so the recalculation goes on after them.
bool Tls_WoolView::UpdateWoolSales()
{
    const int id = WoolBook::CurrentShearingID();
    QList<int> missing;
    try {
        WoolSales::UpdateWoolSales(id, missing);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Update Wool Sales information...\n\nProcess Terminated"));
        return false;
    }
    for (int sale : missing)
        VekMessage::ShowMessageBox(QStringLiteral("Wool Sales..."), QStringLiteral("Problem"),
                                   QStringLiteral("Cannot locate existing Wool Sale for Lot...\n\nSale ID : %1\n\n"
                                                  "Attempting to continue...")
                                       .arg(sale),
                                   VekMessage::mkError, VekMessage::taCenter);
    return true;
}

// Returns whether the summary page may be used. False means no shearing, an empty list or a failed
// update.
bool Tls_WoolView::UpdateWoolSummary()
{
    const int id = WoolBook::CurrentShearingID();
    if (id == -1 || FItems.isEmpty())
        return false;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // This asks about read-only users, while ViewOnly below asks about livestock write permission.
    // A user who is not read-only but lacks that permission gets the lamb mobs updated and the
    // summary left as stored. An error here is shown and does not stop the summary.
    if (!TGlobalPermission::IsReadOnlyUser()) {
        try {
            WoolSales::UpdateLambMobs(id);
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Update Lamb Mobs."));
        }
    }
    // Nothing is written in view mode, yet the result is true, so that the stored summary can
    // still be looked at.
    if (ViewOnly)
        return true;
    try {
        WoolSales::UpdateWoolSummary(id);
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Updating Wool Summary information."));
        return false;
    }
}

// Reports its own errors and returns false for them, so it can stand last in the chain in
// RecalculateWoolBook and also be called as the summary page's hook.
bool Tls_WoolView::UpdateWoolSuperSummaries()
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        WoolSales::UpdateWoolSuperSummaries(WoolBook::CurrentShearingID());
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("UpdateWoolSuperSummaries()"));
        return false;
    }
}

void Tls_WoolView::RecalculateSalesClick()
{
    // No, Cancel and closing the question without a Yes are treated alike: nothing is changed.
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                   QStringLiteral("This Utility recalculates the Sales and Summary totals for the "
                                                  "current Shearing.\n\nDo you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    WoolSalesForms::FixupLegacyWoolTables(false);
    // Selects and loads again after the table fix-up, so the recalculation that follows works on
    // the shearing the tree shows now.
    DateListClick();
    if (WoolBook::CurrentShearingID() > 0)
        RecalculateWoolBook();
}

// Adds the lots below row 6 and puts each weight under its mob. The query gives one record per lot
// and weight, sorted by lot, so a new grid row starts whenever the lot ID changes. Lot 10 with two
// weights and lot 11 with none make three records but two rows, 7 and 8.
void Tls_WoolView::FillLotRows()
{
    const int id = WoolBook::CurrentShearingID();
    const bool newZealand = ProgramOptions::LastInputs().IsCountry(1);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT L.WoolLotID, B.Descr, B.LongName, L.Buyerstype, L.Bales, L.GWeight, L.LotNumber, "
                       "W.WoolKey, W.OldGWeight FROM (LS_WoolLots AS L LEFT JOIN LS_WoolWeights AS W ON "
                       "(L.WoolLotID = W.WoolLotID) AND (L.ClientID = W.ClientID)) LEFT JOIN LS_WoolList AS B ON "
                       "L.WoolBrandID = B.WoolBrandID WHERE (L.ShearingID = :s) AND (L.ClientID = :client) ORDER BY "
                       "L.ShearingID, L.WoolLotID, W.WoolKey"),
        {{QStringLiteral("s"), id}, {QStringLiteral("client"), MultiClient::CurrentClientID}});
    // Starts on the title row, since the row is advanced before the first lot is written.
    int row = 6;
    int lot = -1;
    const auto cell = [this](int Row, int Column, const QString &Text) {
        auto *item = new QTableWidgetItem(Text);
        item->setTextAlignment(Qt::AlignCenter);
        MobGrid->setItem(Row, Column, item);
        return item;
    };
    for (q->First(); !q->Eof(); q->Next()) {
        if (q->Field(0)->AsInteger() != lot) {
            lot = q->Field(0)->AsInteger();
            ++row;
            // ClearMobGrid leaves rows 0 to 7, so the second lot, in row 8, is the first to need
            // another row.
            if (row >= MobGrid->rowCount())
                MobGrid->setRowCount(row + 1);
            const QString descr = q->Field(1)->AsString();
            // For this country the long name comes first with the short description in brackets,
            // as in "Long (Short)". Where the long name is empty the description stands alone.
            const QString brand = newZealand && !q->Field(2)->AsString().isEmpty()
                                      ? q->Field(2)->AsString() + QStringLiteral(" (") + descr + QLatin1Char(')')
                                      : descr;
            cell(row, 0, brand)->setData(Qt::UserRole, lot);
            cell(row, 1, q->Field(3)->AsString());
            cell(row, 2, QString::asprintf("%.1f", q->Field(4)->AsFloat()));
            cell(row, 3, q->Field(5)->AsString());
            cell(row, 4, q->Field(6)->AsString());
        }
        // The left join returns a lot without weights as one record with a null key. Its row is
        // already written at this point, and there is nothing to place.
        if (q->Field(7)->IsNull())
            continue;
        const int key = q->Field(7)->AsInteger();
        // Finds the column by the key stored on its top cell rather than by position. A weight
        // whose key matches no column is left out of the grid.
        for (int c = 5; c < MobGrid->columnCount(); ++c)
            if (QTableWidgetItem *head = MobGrid->item(0, c); head && head->data(Qt::UserRole).toInt() == key)
                cell(row, c, QString::asprintf("%.1f", q->Field(8)->AsFloat()));
    }
}

// Opens the livestock wizard for a new shearing job, dated today. It needs no selected shearing,
// which is why its button is the one step that stays enabled without one.
void Tls_WoolView::ShearingJobClick()
{
    if (Refreshing)
        return;
    // This is a reference to data shared with the wizard, so the flags have to be reset before it
    // opens; otherwise they would carry over from its last use.
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.IsEdit = false;
    w.JobChanged = false;
    w.CanWrite = LSEditRecs::LSLivestockWrite();
    w.IsInsert = false;
    // The panel is blocked while the wizard is open, and the guard opens it again on every way
    // out, including an exception.
    ParentPanel->setEnabled(false);
    const auto enable = qScopeGuard([this] { ParentPanel->setEnabled(true); });
    LSEditRecs::TLSWizardRequest request;
    request.Date = SysUtils::DateOf(dbUtil::GetCurrentDateTime());
    request.RecordKind = 45;
    request.FixedOperation = true;
    request.Time = 0.5;
    request.ShowTime = true;
    if (LSEditRecs::ShowLSWizard(request)) {
        RefreshWoolBook();
        Global::RefreshActiveForm(false);
    }
}

void Tls_WoolView::SetupLotsClick()
{
    const int id = WoolBook::CurrentShearingID();
    if (id <= 0)
        return;
    bool changed = false;
    {
        const auto repaint = qScopeGuard([this] { update(); });
        changed = WoolLotsForm::ShowSetupWoolLots(id);
    }
    // A change in the lots affects the sales and summary totals, so everything is recalculated;
    // without one, loading the page again is enough.
    if (changed)
        RecalculateWoolBook();
    else
        DateListClick();
}

// Brings the stored totals of the current shearing up to date. It does nothing without a shearing
// or while WoolLots reports its window open.
void Tls_WoolView::RecalculateWoolBook()
{
    const int id = WoolBook::CurrentShearingID();
    if (id <= 0 || WoolLots::LotsWindowOpen())
        return;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        WoolLots::ResaveLots(id);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Updating Wool Book information."));
        return;
    }
    // The && chain runs each step only if the one before returned true. After a failure, already
    // reported by the step itself, the rest is skipped and the page is not loaded again.
    if (UpdateWoolSales() && UpdateWoolSummary() && UpdateWoolSuperSummaries())
        DateListClick();
}

void Tls_WoolView::UpdateContributingMobsClick()
{
    const int id = WoolBook::CurrentShearingID();
    if (id <= 0)
        return;
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirm"),
                                            QStringLiteral("Do you want to update contributing mobs for this shearing?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // A true result leads to a recalculation of this shearing; otherwise the list and the page are
    // just read again.
    if (LSJobServices::UpdateContributingMobs(id, false))
        RecalculateWoolBook();
    else
        RefreshWoolBook();
}

// Asks, validates the bales and recalculates. FirstOpening changes nothing but the wording of the
// question. Returns false when the user declines.
bool Tls_WoolView::ValidateWoolBales(bool FirstOpening)
{
    const QString twice = QStringLiteral("\n\n");
    QString question;
    if (FirstOpening)
        question = QStringLiteral("This update of VEK requires a once off validation of VEK's Wool Lot information for "
                                  "all Bales for all Shearings.") +
                   twice + QStringLiteral("This procedure will fix possible incorrect allocations of wool to mobs. ") +
                   twice +
                   QStringLiteral("If you do not wish to perform this procedure now, you may manually perform this "
                                  "function via the Tools / \"Validate Wool Bales\" menu option.") +
                   twice + QStringLiteral("Do you wish to proceed?");
    else
        question = QStringLiteral("This Utility will validate the Brand and Wool Lot information for all Bales for all "
                                  "Shearings.") +
                   twice + QStringLiteral("Any Bales which have an unknown Wool Brand or Wool Lot will be reset.") +
                   twice + QStringLiteral("Do you wish to proceed?");
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"), question, VekMessage::mkQuestion,
                                   VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // Exceptions are not caught here, so after a failure the recalculation is skipped and the
    // error goes to the caller; the menu item runs this inside Guarded.
    Shearings::ValidateWoolBales();
    DateListClick();
    // The validation covers the bales of all shearings, but the recalculation covers the selected
    // one alone.
    RecalculateWoolBook();
    return true;
}

// Offers the validation once and then records that in the configuration. Declining counts as well,
// and so does an empty list of shearings. If the validation throws, the flag is not written and
// the question comes again at the next opening.
void Tls_WoolView::FirstOpeningValidation()
{
    if (ConfigFiler::GetConfigBoolean(3, QStringLiteral("FixWoolBales1"), false))
        return;
    // The list is read afresh and not taken from FItems, because ShowWoolBook calls this before
    // the tree is filled.
    if (!Shearings::ShearingOutline().isEmpty())
        ValidateWoolBales(true);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("FixWoolBales1"), true);
}

// Adds one column per wool record of the shearing, from column 5 on. The same mob takes several
// columns when it has several records, for example in different paddocks or on different dates.
void Tls_WoolView::FillMobColumns()
{
    const int id = WoolBook::CurrentShearingID();
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT LS_MobsList.MobCode, LS_WoolRecs.[Group], LSPaddockList.Pdk, LS_WoolRecs.Tally, "
                       "LS_WoolRecs.TheDate, LS_WoolRecs.WoolKey, LS_WoolRecs.MobID, LS_WoolRecs.PdkID FROM "
                       "(LS_WoolRecs LEFT JOIN LS_MobsList ON LS_WoolRecs.MobID = LS_MobsList.MobID) LEFT JOIN "
                       "LSPaddockList ON (LS_WoolRecs.PdkID = LSPaddockList.PdkID) AND (LS_WoolRecs.ClientID = "
                       "LSPaddockList.ClientID) WHERE (LS_WoolRecs.ShearingID = :s) AND (LS_WoolRecs.ClientID = "
                       ":client) ORDER BY LS_MobsList.MobCode, LS_WoolRecs.PdkID, LS_WoolRecs.[Group], "
                       "LS_WoolRecs.TheDate"),
        {{QStringLiteral("s"), id}, {QStringLiteral("client"), MultiClient::CurrentClientID}});
    int column = 5;
    for (q->First(); !q->Eof(); q->Next(), ++column) {
        // The first record fits in the sixth column left by ClearMobGrid; each later one adds a
        // column.
        if (column >= MobGrid->columnCount())
            MobGrid->setColumnCount(column + 1);
        const TDateTime date = q->Field(4)->AsDateTime();
        // A separate count per column finds out whether the mob had a crutching record in that
        // paddock on that day. The time of day is cut off before comparing, so a value of 45000.75
        // is looked up as 45000.
        std::unique_ptr<TovQuery> crutching = LSBoundSQL::Open(
            QStringLiteral("SELECT Count(*) FROM ls_MobRecs WHERE (ShearingID = :s) AND (MobID = :mob) AND (PdkID = "
                           ":pdk) AND (TheDate = :date) AND (IsCrutching <> 0)"),
            {{QStringLiteral("s"), id},
             {QStringLiteral("mob"), q->Field(6)->AsInteger()},
             {QStringLiteral("pdk"), q->Field(7)->AsInteger()},
             {QStringLiteral("date"), double(SysUtils::DateOf(date))}});
        const QString cells[] = {q->Field(0)->AsString(),
                                 q->Field(1)->AsString(),
                                 q->Field(2)->AsString(),
                                 q->Field(3)->AsString(),
                                 SysUtils::DateToStr(date),
                                 crutching->Field(0)->AsInteger() > 0 ? QStringLiteral("Crutching Event")
                                                                      : QStringLiteral("Shearing Event")};
        // Rows 0 to 4 line up with the labels that ClearMobGrid put in column 4; row 5 carries the
        // kind of event and has no label.
        for (int r = 0; r < 6; ++r) {
            auto *item = new QTableWidgetItem(cells[r]);
            item->setTextAlignment(Qt::AlignCenter);
            // The wool key goes on the top cell, where FillLotRows looks for it.
            if (r == 0)
                item->setData(Qt::UserRole, q->Field(5)->AsInteger());
            MobGrid->setItem(r, column, item);
        }
        MobGrid->setColumnWidth(column, 95);
    }
}

void Tls_WoolView::AddClick()
{
    int id = 0;
    if (!ShearingForm::AddShearing(id))
        return;
    // Setting the ID before the refresh makes RefreshWoolBook treat the new shearing as the
    // remembered one and select it.
    WoolBook::CurrentShearingID() = id;
    RefreshWoolBook();
}

void Tls_WoolView::EditClick()
{
    const int id = WoolBook::CurrentShearingID();
    if (id <= 0 || !ShearingForm::EditShearing(id))
        return;
    RefreshWoolBook();
}

// Deletes the selected shearing with its associated data, then repairs what referred to it: first
// the super summaries, then the diary.
void Tls_WoolView::DeleteShearing()
{
    const int id = WoolBook::CurrentShearingID();
    if (id <= 0)
        return;
    std::unique_ptr<TovQuery> shearing = LSBoundSQL::Open(
        QStringLiteral("SELECT * FROM LS_Shearings WHERE (ShearingID = :id) AND (ClientID = :client)"),
        {{QStringLiteral("id"), id}, {QStringLiteral("client"), MultiClient::CurrentClientID}});
    // The record may be gone already, for example deleted at another workstation; then there is
    // nothing to delete.
    if (shearing->IsEmpty())
        return;
    // From here on the window is refreshed on each way out, including a cancelled deletion. As
    // this guard is declared before the busy guard, it is destroyed after it, so the refresh comes
    // last, once the diary has been rebuilt.
    const auto refresh = qScopeGuard([this] { RefreshWoolBook(); });
    // Collected before the deletion, while the shearing's data is still there to tell which super
    // summaries it belongs to.
    const QList<int> supers = WoolSales::SuperSummariesOf(id);
    if (!unDBDelete::DeleteRecordWithAssociatedData(shearing.get(), QStringLiteral("Delete a shearing"),
                                                    QStringLiteral("Shearing"), CurrentShearingName,
                                                    QStringLiteral("ShearingID"), QString::number(id), false, true))
        return;
    shearing->Close();
    // Its super summaries go on without it.
    for (int super : supers)
        WoolSales::RecalcWoolSuperSummary(super);
    // The shearing's records went with it: the diary is rebuilt from the earliest record still naming it, or
    // whole.
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    std::unique_ptr<TovQuery> left = LSBoundSQL::Open(
        QStringLiteral("SELECT Min(TheDate) FROM LS_MobRecs WHERE (ShearingID = :id) AND (NOT TheDate IS NULL)"),
        {{QStringLiteral("id"), id}});
    // Min over no records still returns one row, holding null. The date then becomes 0 and the
    // third argument of the rebuild false, which is the case of the whole rebuild.
    const TDateTime from = left->Field(0)->IsNull() ? TDateTime(0) : left->Field(0)->AsDateTime();
    LADiary::RebuildLADiary(from, true, from > 0, true);
}

namespace WoolBook {

// Returns a reference, so callers assign through it as well as read it. The value lives as long as
// the program and survives the window; -1 stands for no shearing, and callers test for an ID above
// 0.
int &CurrentShearingID()
{
    static int id = -1;
    return id;
}

// Null before the first ShowWoolBook and again after the window has been destroyed.
Tls_WoolView *Instance()
{
    return g_view;
}

// Entry point for code outside the window. If the window has this shearing selected, its own
// method does the work and reloads the page; otherwise the totals are recalculated directly with
// no page to update.
void RecalculateWoolBook(int ShearingID)
{
    if (g_view && CurrentShearingID() == ShearingID) {
        g_view->RecalculateWoolBook();
        return;
    }
    if (WoolLots::LotsWindowOpen())
        return;
    try {
        QList<int> missing;
        // Whether the user may write is passed along as a flag. The missing sales are collected
        // but not shown on this path, unlike in UpdateWoolSales.
        WoolSales::RecalculateShearing(ShearingID, !TGlobalPermission::IsReadOnlyUser(), missing);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Updating Wool Book information."));
    }
}

// Opens the book in the main form, creating the window at first use and reusing it afterwards.
void ShowWoolBook()
{
    QWidget *mainForm = Global::MainForm();
    // A disabled main form works as a lock: this function disables it while opening, so a second
    // call arriving in that time returns at once.
    if (mainForm && !mainForm->isEnabled())
        return;
    if (mainForm)
        mainForm->setEnabled(false);
    // Enables the main form again on each way out; without it an exception during the opening
    // would leave the program unusable.
    const auto enable = qScopeGuard([mainForm] {
        if (mainForm)
            mainForm->setEnabled(true);
    });
    Global::ResetBusyCursor();
    // The main form becomes the parent and so owns the window. If it deletes the window, g_view
    // turns null and the next call creates a new one.
    if (!g_view)
        g_view = new Tls_WoolView(mainForm);
    g_view->btnMobWool->setChecked(true);
    Global::SetMainPanel(g_view->ParentPanel);
    // Comes before the refresh, so the tree and the first page are read from the data as the
    // validation left it.
    g_view->FirstOpeningValidation();
    g_view->RefreshWoolBook();
}

} // namespace WoolBook
