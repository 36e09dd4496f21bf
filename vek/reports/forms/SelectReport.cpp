/*
 * Runs the dialog in which a report's items, areas and seasons or dates are chosen, and hands the
 * choice to ReportSelections. FormCreate sets the starting state, the first show fills the lists
 * from the database by SelectorKind, and GetSelections later reads them into the shared
 * selections. The area choice exists twice, as a tree and as a flat list, and SyncAreaSelection
 * matches the two by position, so both have to be filled in the same order. Objects made for the
 * rows belong to the selector and outlive the rows. SelectorFilling mutes the selection handlers
 * while code changes the lists.
 */
#include "vek/reports/forms/SelectReport.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/ReportServices.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace SelectReport {
// One flag for the whole program rather than one per form: while it is set, the handlers that test
// it leave tree and list unsynced. ListOrMOClick still switches its page.
bool SelectorFilling = false;
} // namespace SelectReport

using ReportSelections::AsAreaObject;
using ReportSelections::AsIntegerObj;

namespace {

// Joins the two parts of a row's text, as in "Paddock: Farm" or "Crop: Variety".
const QString kSeparator = QStringLiteral(": ");

// The caption without its accelerator marks.
QString FlatText(QString text)
{
    // The doubled mark is parked as \x01 first, or the removal of single marks would take it too.
    // "Step &2 : Oats && Hay" becomes "Step 2 : Oats & Hay".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Check boxes and radio buttons are abstract buttons as well, so they are excluded by hand. What
// remains counts as a push button for the spacing in StackBelow.
bool IsButton(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w) &&
           !qobject_cast<const QRadioButton *>(w);
}

// QLabel and the list widgets derive from QFrame too, so the cast alone would match them;
// comparing the meta object leaves them out.
bool IsBevel(const QWidget *w)
{
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && frame->metaObject() == &QFrame::staticMetaObject;
}

// Busy cursor for the length of a step.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

// The filling flag for the length of a fill; the previous state comes back after.
struct TFilling {
    // Saved is initialised before the constructor body sets the flag, so it holds the outer state.
    // In a nested fill the inner object puts back true, and the handlers stay muted until the
    // outermost fill ends.
    bool Saved = SelectReport::SelectorFilling;
    TFilling() { SelectReport::SelectorFilling = true; }
    ~TFilling() { SelectReport::SelectorFilling = Saved; }
};

// The tag goes into a dynamic property and comes back in the click handler as the command number
// of ChangeStateClick, so a new button needs a number with its own case there.
QPushButton *Button(QWidget *parent, const QString &name, const QString &caption, int tag)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setProperty("Tag", tag);
    b->resize(124, 24);
    return b;
}

QListWidget *MultiList(QWidget *parent, const QString &name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    // Each click toggles one entry.
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

QString Text(TDataSet *q, const QString &field)
{
    return q->FieldByName(field)->AsString();
}

int Int(TDataSet *q, const QString &field)
{
    return q->FieldByName(field)->AsInteger();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// TSelectorRadioGroup

TSelectorRadioGroup::TSelectorRadioGroup(const QString &Caption, const QStringList &Items, QWidget *Parent)
    : QWidget(Parent), FBox(new QGroupBox(Caption, this))
{
    // Items start 20 down and follow every 20, and the group ends 6 after the next free position:
    // two items sit at 20 and 40 and give a height of 66.
    int y = 20;
    for (const QString &text : Items) {
        auto *b = new QRadioButton(text, FBox);
        b->move(10, y);
        b->adjustSize();
        y += 20;
        FItems << b;
        // clicked comes from the user and not from setChecked, so SetItemIndex and the preset
        // first item do not call OnClick. Code that changes the choice has to update the dependent
        // controls itself.
        connect(b, &QRadioButton::clicked, this, [this] {
            if (OnClick)
                OnClick();
        });
    }
    // One item is checked from the start and radio buttons under one parent exclude each other, so
    // -1 from ItemIndex means an empty group.
    if (!FItems.isEmpty())
        FItems.front()->setChecked(true);
    resize(300, y + 6);
}

int TSelectorRadioGroup::ItemIndex() const
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->isChecked())
            return i;
    return -1;
}

void TSelectorRadioGroup::SetItemIndex(int Index)
{
    // An index outside the list is ignored and the present choice stands.
    if (Index >= 0 && Index < FItems.size())
        FItems[Index]->setChecked(true);
}

void TSelectorRadioGroup::resizeEvent(QResizeEvent *)
{
    FBox->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------------------
// T_ReportSelector: design

T_ReportSelector::T_ReportSelector(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("_ReportSelector"));
    setProperty("HelpContext", 12000);
    // The size is fixed because the groups are placed by hand in pixels. Lists, buttons and check
    // boxes inside them get their final places from ArrangeSelectionControls.
    setFixedSize(720, 660);

    ReportTitle = new QLabel(this);
    ReportTitle->setObjectName(QStringLiteral("ReportTitle"));
    ReportTitle->setGeometry(10, 6, 700, 22);
    QFont bold = ReportTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    ReportTitle->setFont(bold);
    TheStory = new QLabel(this);
    TheStory->setObjectName(QStringLiteral("TheStory"));
    TheStory->setGeometry(10, 28, 700, 40);
    TheStory->setWordWrap(true);
    TheStory->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pnlBack = new QWidget(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    pnlBack->setGeometry(0, 70, 720, 546);

    grpReport = new QGroupBox(QStringLiteral("Step &1 : Select Report "), pnlBack);
    grpReport->setGeometry(8, 0, 704, 52);
    cbReportList = new QComboBox(grpReport);
    cbReportList->setObjectName(QStringLiteral("cbReportList"));
    cbReportList->setGeometry(10, 20, 440, 24);
    chkClientGrouping = new QCheckBox(QStringLiteral("Group by Business Unit"), grpReport);
    chkClientGrouping->setObjectName(QStringLiteral("chkClientGrouping"));
    chkClientGrouping->setGeometry(466, 22, 200, 20);

    // Step 2: items.
    grpSelect_1 = new QGroupBox(QStringLiteral("Step &2"), pnlBack);
    grpSelect_1->setObjectName(QStringLiteral("grpSelect_1"));
    grpSelect_1->setGeometry(8, 58, 330, 190);
    AvailableItems = MultiList(grpSelect_1, QStringLiteral("AvailableItems"));
    SelectAll = Button(grpSelect_1, QStringLiteral("SelectAll"), QStringLiteral("Select All"), 0);
    DeSelectAll = Button(grpSelect_1, QStringLiteral("DeSelectAll"), QStringLiteral("De-Select All"), 1);
    Invert = Button(grpSelect_1, QStringLiteral("Invert"), QStringLiteral("Invert"), 2);

    // Step 3: areas, on a page control with the management groups.
    pcPaddocks = new QTabWidget(pnlBack);
    pcPaddocks->setObjectName(QStringLiteral("pcPaddocks"));
    pcPaddocks->setGeometry(344, 58, 368, 372);
    tbsPaddocks = new QWidget;
    tbsPaddocks->setObjectName(QStringLiteral("tbsPaddocks"));
    tbsManagementGroups = new QWidget;
    tbsManagementGroups->setObjectName(QStringLiteral("tbsManagementGroups"));
    pcPaddocks->addTab(tbsPaddocks, QStringLiteral("Paddocks"));
    pcPaddocks->addTab(tbsManagementGroups, QStringLiteral("Management Groups"));

    grpSelect_2 = new QGroupBox(QStringLiteral("Step &3"), tbsPaddocks);
    grpSelect_2->setObjectName(QStringLiteral("grpSelect_2"));
    grpSelect_2->setGeometry(2, 2, 360, 340);
    cbxAllocateOverheadsToPaddocks = new QCheckBox(QStringLiteral("Allocate Overheads to Paddocks"), grpSelect_2);
    cbxAllocateOverheadsToPaddocks->setObjectName(QStringLiteral("cbxAllocateOverheadsToPaddocks"));
    cbxAllocateOverheadsToPaddocks->resize(240, 18);
    cbxAllocateOverheadsToPaddocks->hide();
    NoteBook1 = new QStackedWidget(grpSelect_2);
    NoteBook1->setObjectName(QStringLiteral("NoteBook1"));
    MO = new QWidget;
    MO->setObjectName(QStringLiteral("MO"));
    LB = new QWidget;
    LB->setObjectName(QStringLiteral("LB"));
    // Both views of the areas are pages of one stack: MO holds the tree and LB the flat list.
    // addWidget makes the stack the parent of the page, and LayoutSelectionList relies on that
    // when it looks for the stack two levels above a list.
    NoteBook1->addWidget(MO);
    NoteBook1->addWidget(LB);
    tvAvailableAreas = new TovTreeView(MO);
    tvAvailableAreas->setObjectName(QStringLiteral("tvAvailableAreas"));
    tvAvailableAreas->MultiSelect = true;
    tvAvailableAreas->setHeaderHidden(true);
    tvAvailableAreas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvAvailableAreas->setContextMenuPolicy(Qt::CustomContextMenu);
    AvailableAreas = MultiList(LB, QStringLiteral("AvailableAreas"));
    SelectAll2 = Button(grpSelect_2, QStringLiteral("SelectAll2"), QStringLiteral("Select All"), 3);
    DeSelectAll2 = Button(grpSelect_2, QStringLiteral("DeSelectAll2"), QStringLiteral("De-Select All"), 4);
    Invert2 = Button(grpSelect_2, QStringLiteral("Invert2"), QStringLiteral("Invert"), 5);
    lblIndicator = new QLabel(QStringLiteral("Display Only..."), grpSelect_2);
    lblIndicator->setObjectName(QStringLiteral("lblIndicator"));
    CurrentPdk = new QCheckBox(QStringLiteral("Current Paddocks"), grpSelect_2);
    CurrentPdk->setObjectName(QStringLiteral("CurrentPdk"));
    cbIndicatorPdks = new QCheckBox(QStringLiteral("Indicator Paddocks"), grpSelect_2);
    cbIndicatorPdks->setObjectName(QStringLiteral("cbIndicatorPdks"));
    cbIndicatorPdks->hide();
    cbAllocateALL = new QCheckBox(QStringLiteral("Allocate ALL"), grpSelect_2);
    cbAllocateALL->setObjectName(QStringLiteral("cbAllocateALL"));
    cbAllocateALL->hide();
    lbAllocateAll = new QLabel(QStringLiteral("Net Income to Selected Paddocks"), grpSelect_2);
    lbAllocateAll->setObjectName(QStringLiteral("lbAllocateAll"));
    lbAllocateAll->setWordWrap(true);
    lbAllocateAll->hide();
    bvlIndicatorSeparate = new QFrame(grpSelect_2);
    bvlIndicatorSeparate->setObjectName(QStringLiteral("bvlIndicatorSeparate"));
    bvlIndicatorSeparate->setFrameShape(QFrame::HLine);
    bvlIndicatorSeparate->setFrameShadow(QFrame::Sunken);
    ListOrMO = new QCheckBox(QStringLiteral("Display as list"), grpSelect_2);
    ListOrMO->setObjectName(QStringLiteral("ListOrMO"));
    // Starting sizes: ArrangeSelectionControls sets the widths anew, but it keeps the heights
    // given here (30, 4 or 18), and they decide the spacing of the stack.
    for (QWidget *w : std::initializer_list<QWidget *>{lblIndicator, CurrentPdk, cbIndicatorPdks, cbAllocateALL,
                                                       lbAllocateAll, bvlIndicatorSeparate, ListOrMO})
        w->resize(96, w == lbAllocateAll ? 30 : w == bvlIndicatorSeparate ? 4 : 18);
    CurrentPdk->resize(120, 18);

    mnuAreas = new QMenu(this);
    mnuAreas->setObjectName(QStringLiteral("mnuAreas"));
    // The first two entries reuse the numbers of the area buttons, so menu and buttons run the
    // same command; 12 and 13 exist in the menu alone.
    for (auto [text, tag] : {std::pair{"Select All", 3}, std::pair{"De-Select All", 4}, std::pair{"&Expand All", 12},
                             std::pair{"Co&llapse All", 13}}) {
        QAction *a = mnuAreas->addAction(QString::fromLatin1(text));
        a->setProperty("Tag", tag);
        // Copied because a lambda cannot capture a structured binding before C++20.
        const int t = tag;
        connect(a, &QAction::triggered, this, [this, t] { ChangeStateClick(t); });
    }
    connect(tvAvailableAreas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuAreas->popup(tvAvailableAreas->viewport()->mapToGlobal(at)); });

    grpSelect_3 = new QGroupBox(QStringLiteral("Step &3"), tbsManagementGroups);
    grpSelect_3->setObjectName(QStringLiteral("grpSelect_3"));
    grpSelect_3->setGeometry(2, 2, 360, 340);
    cbxMGCategory = new QComboBox(grpSelect_3);
    cbxMGCategory->setObjectName(QStringLiteral("cbxMGCategory"));
    cbxMGCategory->setGeometry(4, 18, 150, 22);
    cbxMGSeason = new QComboBox(grpSelect_3);
    cbxMGSeason->setObjectName(QStringLiteral("cbxMGSeason"));
    cbxMGSeason->setGeometry(160, 18, 70, 22);
    moMGPaddocks = new TMultiOutline(grpSelect_3);
    moMGPaddocks->setObjectName(QStringLiteral("moMGPaddocks"));
    Select4 = Button(grpSelect_3, QStringLiteral("Select4"), QStringLiteral("Select All"), 9);
    DeselectAll4 = Button(grpSelect_3, QStringLiteral("DeselectAll4"), QStringLiteral("De-Select All"), 10);
    Invert4 = Button(grpSelect_3, QStringLiteral("Invert4"), QStringLiteral("Invert"), 11);

    // Step 4: seasons or two dates.
    GrpReportDateType = new TSelectorRadioGroup(
        QStringLiteral("Step &4 : Report Date Selection "),
        {QStringLiteral("Generate Report for Selected Season(s)"), QStringLiteral("Generate Report between Two Dates")},
        pnlBack);
    GrpReportDateType->setObjectName(QStringLiteral("GrpReportDateType"));
    GrpReportDateType->Item(0)->setObjectName(QStringLiteral("rbSeasons"));
    GrpReportDateType->Item(1)->setObjectName(QStringLiteral("rbTwoDates"));
    GrpReportDateType->setGeometry(8, 254, 330, 68);
    grpYearSelection = new QGroupBox(QStringLiteral("Season Selection"), pnlBack);
    grpYearSelection->setObjectName(QStringLiteral("grpYearSelection"));
    grpYearSelection->setGeometry(8, 328, 330, 210);
    YearList = MultiList(grpYearSelection, QStringLiteral("YearList"));
    Select3 = Button(grpYearSelection, QStringLiteral("Select3"), QStringLiteral("Select All"), 6);
    DeselectAll3 = Button(grpYearSelection, QStringLiteral("DeselectAll3"), QStringLiteral("De-Select All"), 7);
    Invert3 = Button(grpYearSelection, QStringLiteral("Invert3"), QStringLiteral("Invert"), 8);
    lblBudgetReport = new QLabel(QStringLiteral("Budget Report For "), grpYearSelection);
    lblBudgetReport->setObjectName(QStringLiteral("lblBudgetReport"));
    lblBudgetReport->setGeometry(10, 30, 200, 18);
    lblBudgetReport->hide();
    lblBudgetReport2 = new QLabel(QStringLiteral("Budget Report For "), grpYearSelection);
    lblBudgetReport2->setObjectName(QStringLiteral("lblBudgetReport2"));
    lblBudgetReport2->setGeometry(10, 52, 300, 18);
    lblBudgetReport2->hide();
    grpDateSelection = new QGroupBox(QStringLiteral("Date Selection"), pnlBack);
    grpDateSelection->setObjectName(QStringLiteral("grpDateSelection"));
    // The date group takes the same rectangle as the season group and starts hidden;
    // GrpReportDateTypeClick shows one of the two.
    grpDateSelection->setGeometry(8, 328, 330, 210);
    grpDateSelection->hide();
    DatePanel1 = new TDatePanel(grpDateSelection);
    DatePanel1->setObjectName(QStringLiteral("DatePanel1"));
    DatePanel1->setGeometry(6, 20, 318, 150);

    // Step 5: style.
    FullorSummary = new TSelectorRadioGroup(QStringLiteral("Step &5 : Select Report Style"),
                                            {QStringLiteral("Full detailed report"), QStringLiteral("Summary report only")},
                                            pnlBack);
    FullorSummary->setObjectName(QStringLiteral("FullorSummary"));
    FullorSummary->setGeometry(344, 436, 368, 68);

    btnSelectFarm = new QPushButton(QStringLiteral("Select Reporting Entities or Farms..."), this);
    btnSelectFarm->setObjectName(QStringLiteral("btnSelectFarm"));
    btnSelectFarm->setGeometry(10, 624, 250, 28);
    btDoIt = new QPushButton(QStringLiteral("&Generate Report"), this);
    btDoIt->setObjectName(QStringLiteral("btDoIt"));
    btDoIt->setGeometry(400, 624, 130, 28);
    btDoIt->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Close"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(536, 624, 84, 28);
    btHelp = new QPushButton(QStringLiteral("&Help"), this);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    btHelp->setGeometry(626, 624, 84, 28);

    // Events.
    for (QPushButton *b : {SelectAll, DeSelectAll, Invert, SelectAll2, DeSelectAll2, Invert2, Select3, DeselectAll3,
                           Invert3, Select4, DeselectAll4, Invert4})
        connect(b, &QPushButton::clicked, this, [this, b] {
            Guard(QStringLiteral("ChangeStateClick"), [this, b] { ChangeStateClick(b->property("Tag").toInt()); });
        });
    // currentIndexChanged also fires when code fills or moves the list, which is why
    // cbReportListChange first tests whether the form is ready.
    connect(cbReportList, &QComboBox::currentIndexChanged, this,
            [this] { Guard(QStringLiteral("cbReportListChange"), [this] { cbReportListChange(); }); });
    tvAvailableAreas->OnClick = [this](QObject *) {
        Guard(QStringLiteral("tvAvailableAreasClick"), [this] { tvAvailableAreasClick(); });
    };
    connect(AvailableAreas, &QListWidget::itemClicked, this,
            [this] { Guard(QStringLiteral("AvailableAreasClick"), [this] { AvailableAreasClick(); }); });
    // clicked is used here and for the check boxes below, not toggled, so setting a box from code
    // neither syncs nor refills the lists.
    connect(ListOrMO, &QCheckBox::clicked, this,
            [this] { Guard(QStringLiteral("ListOrMOClick"), [this] { ListOrMOClick(); }); });
    connect(pcPaddocks, &QTabWidget::currentChanged, this,
            [this] { Guard(QStringLiteral("pcPaddocksChange"), [this] { pcPaddocksChange(); }); });
    connect(pcPaddocks, &QTabWidget::tabBarClicked, this,
            [this] { Guard(QStringLiteral("pcPaddocksChanging"), [this] { pcPaddocksChanging(); }); });
    for (QComboBox *c : {cbxMGCategory, cbxMGSeason})
        connect(c, &QComboBox::currentIndexChanged, this,
                [this] { Guard(QStringLiteral("cbxMGCategoryChange"), [this] { cbxMGCategoryChange(); }); });
    for (QCheckBox *c : {CurrentPdk, cbIndicatorPdks, cbxAllocateOverheadsToPaddocks})
        connect(c, &QCheckBox::clicked, this,
                [this] { Guard(QStringLiteral("CurrentPdkClick"), [this] { CurrentPdkClick(); }); });
    moMGPaddocks->OnSelect = [this] {
        Guard(QStringLiteral("tvAvailableAreasClick"), [this] { moMGPaddocksClick(moMGPaddocks->SelectedItem()); });
    };
    GrpReportDateType->OnClick = [this] {
        Guard(QStringLiteral("GrpReportDateTypeClick"), [this] { GrpReportDateTypeClick(); });
    };
    connect(btDoIt, &QPushButton::clicked, this, [this] { GenerateClicked(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(12000); });
}

T_ReportSelector::~T_ReportSelector()
{
    // FormDestroy.
    try {
        // Another selector may have registered itself since, so the pointer is dropped only when
        // it still names this form.
        if (ReportServices::ActiveReportForm == this)
            ReportServices::ActiveReportForm = nullptr;
        // FormCreate reads a value above 0 as budget mode, so an id left standing would carry over
        // to the next selector.
        Scafold::ReportBudgetID = 0;
        // The rows and the shared selections point to objects kept in FObjects, so they are
        // emptied first and the objects are released last.
        tvAvailableAreas->clear();
        AvailableAreas->clear();
        AvailableItems->clear();
        ReportSelections::ResetSelections();
        FObjects.clear();
    } catch (...) {
        // An exception leaving a destructor would end the program, so errors are reported here and
        // go no further.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("T_ReportSelector.FormDestroy()"));
    }
}

// Handlers run their step through here because an exception must not travel through Qt's event
// dispatch. EAbort is a quiet cancel and shows nothing; anything else resets the busy cursor and
// is reported under the routine's name.
void T_ReportSelector::Guard(const QString &Routine, const std::function<void()> &Step)
{
    try {
        Step();
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("T_ReportSelector.") + Routine + QStringLiteral("()"));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Life cycle

void T_ReportSelector::FormCreate()
{
    ReportSelections::GroupByBusinessUnit = false;
    // Kind 1 lists paddocks by farm, see FillListsByKind. Code that wants another kind has to set
    // it after this routine, which overwrites it.
    SelectorKind = 1;
    // Keeps the handlers quiet while the tab page, the report and the seasons are set, when the
    // area lists hold nothing worth syncing yet.
    SelectReport::SelectorFilling = true;
    FFirstActivation = true;
    {
        TBusy busy;
        SetupFarmSelectButton();
        pcPaddocks->setCurrentWidget(tbsPaddocks);
        if (cbReportList->count() > 0)
            cbReportList->setCurrentIndex(0);
        Formulae::FillYears(YearList);
        // In budget mode the season list and its three buttons give way to the two budget labels
        // in the same group.
        const bool budget = Scafold::ReportBudgetID > 0;
        for (QWidget *w : {static_cast<QWidget *>(YearList), static_cast<QWidget *>(Select3),
                           static_cast<QWidget *>(DeselectAll3), static_cast<QWidget *>(Invert3)})
            w->setVisible(!budget);
        lblBudgetReport->setVisible(budget);
        lblBudgetReport2->setVisible(budget);
        ReportSelections::ResetSelections();
        chkClientGrouping->hide();
        ReportServices::ActiveReportForm = this;
    }
    SelectReport::SelectorFilling = false;
}

void T_ReportSelector::FormShow()
{
    PrepareSelections(true, true);
    grpDateSelection->setVisible(UsesTwoDates());
    grpYearSelection->setVisible(UsesSeasons());
    for (int i = 0; i < cbReportList->count(); ++i) {
        QString text = cbReportList->itemText(i);
        if (Global::ApplyTerminology(metaObject()->className(), text))
            cbReportList->setItemText(i, text.remove(QChar(0xA0)));
    }
    if (cbReportList->count() > 0 && cbReportList->currentIndex() < 0) {
        // Without the block this default choice would run cbReportListChange in the middle of the
        // show.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    chkClientGrouping->hide();
}

void T_ReportSelector::FormActivate()
{
    // Activation comes again whenever the window regains the focus. The two captions are
    // remembered without accelerator marks so that cbReportListChange can tell which group has got
    // a new caption since. Clearing FFirstActivation also opens that handler, which until then
    // only arranges the controls.
    if (cbReportList->currentIndex() >= 0)
        ReportTitle->setText(cbReportList->currentText());
    FStep2Caption = FlatText(grpSelect_1->title());
    FPaddockGroupCaption = FlatText(grpSelect_2->title());
    if (FFirstActivation) {
        // The date panel's labels take the date group's font colour.
        QPalette palette = DatePanel1->palette();
        palette.setColor(QPalette::WindowText, grpDateSelection->palette().color(QPalette::WindowText));
        DatePanel1->setPalette(palette);
        FFirstActivation = false;
    }
}

void T_ReportSelector::showEvent(QShowEvent *Event)
{
    // A dialog can be shown more than once. The flag keeps a later show from reloading the lists
    // and losing the user's choice.
    if (!FShown) {
        FShown = true;
        Guard(QStringLiteral("FormShow"), [this] { FormShow(); });
    }
    QDialog::showEvent(Event);
}

bool T_ReportSelector::event(QEvent *Event)
{
    if (Event->type() == QEvent::WindowActivate)
        Guard(QStringLiteral("FormActivate"), [this] { FormActivate(); });
    return QDialog::event(Event);
}

void T_ReportSelector::cbReportListChange()
{
    // Before the first activation the captions have not been remembered, and during a fill they
    // may still change, so only the layout is brought up to date.
    if (!isVisible() || SelectReport::SelectorFilling || FFirstActivation) {
        ArrangeSelectionControls();
        return;
    }
    // The arranging sits in a destructor so that it happens on each way out, also when the
    // terminology step throws.
    struct TArrange {
        T_ReportSelector *Form;
        ~TArrange() { Form->ArrangeSelectionControls(); }
    } arrange{this};
    QString story = TheStory->text();
    if (Global::ApplyTerminology(metaObject()->className(), story))
        TheStory->setText(story.remove(QChar(0xA0)));
    ReportTitle->setText(cbReportList->currentText().replace(QLatin1Char('&'), QStringLiteral("&&")));
    // A caption equal to the remembered one is skipped as unchanged. A new one goes through the
    // terminology and is remembered in its final form, so the next call skips it.
    for (auto [group, remembered] : {std::pair{grpSelect_1, &FStep2Caption}, std::pair{grpSelect_2, &FPaddockGroupCaption}}) {
        QString caption = group->title();
        if (FlatText(caption) == *remembered)
            continue;
        if (Global::ApplyTerminology(metaObject()->className(), caption))
            group->setTitle(caption.remove(QChar(0xA0)));
        *remembered = FlatText(group->title());
    }
}

void T_ReportSelector::GenerateClicked()
{
    // A counter tells a click that arrives during another one apart: the first sees 1, the nested
    // one sees 2 and is refused in btDoItClick. Exceptions are caught here so that the decrement
    // below is reached.
    ++FGenerating;
    try {
        btDoItClick();
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("T_ReportSelector.btDoItClick()"));
    }
    --FGenerating;
}

void T_ReportSelector::btDoItClick()
{
    // A report is already being built (a click that arrived while it was prepared): this one is refused.
    if (FGenerating > 1)
        throw EAbort();
    // A tick left on a hidden grouping box does not count. isHidden asks about the box itself,
    // while isVisible would also be false when a parent is not showing.
    ReportSelections::GroupByBusinessUnit = !chkClientGrouping->isHidden() && chkClientGrouping->isChecked();
    // Kinds 0 and 4, crop varieties and custom lists, go without the stock check, as does the
    // crop-only edition. Cancelling the check throws EAbort, so nothing that follows this call is
    // run.
    if (!Version::CropOnlyEdition() && SelectorKind >= 1 && SelectorKind <= 3)
        CheckStockNumbersBeforeReport();
}

void T_ReportSelector::GrpReportDateTypeClick()
{
    const int top = grpYearSelection->y();
    for (QGroupBox *g : {grpYearSelection, grpDateSelection}) {
        g->hide();
        g->setEnabled(false);
    }
    if (GrpReportDateType->ItemIndex() == 0) {
        grpYearSelection->move(grpYearSelection->x(), top);
        grpYearSelection->setEnabled(true);
        grpYearSelection->show();
    } else {
        // Seasons and two dates exclude each other, so seasons taken by an earlier report are
        // dropped from the shared selections at once.
        ReportSelections::SelectedYears().Clear();
        grpDateSelection->setGeometry(grpDateSelection->x(), top, grpDateSelection->width(), grpYearSelection->height());
        grpDateSelection->setEnabled(true);
        grpDateSelection->show();
    }
}

void T_ReportSelector::CheckVisible(bool Hide)
{
    CurrentPdk->setVisible(!Hide);
}

bool T_ReportSelector::UsesTwoDates() const
{
    return GrpReportDateType->ItemIndex() == 1;
}

bool T_ReportSelector::UsesSeasons() const
{
    return GrpReportDateType->ItemIndex() == 0;
}

// ---------------------------------------------------------------------------------------------------------
// Selection commands

void T_ReportSelector::ChangeStateClick(int Tag)
{
    {
        TBusy busy;
        // Tags 0 to 2 act on the items, 3 to 5 on the areas, 6 to 8 on the seasons and 9 to 11 on
        // the management groups, in the order all, none, invert; 12 and 13 open and close the
        // tree. Other tags do nothing.
        switch (Tag) {
        case 0: SetAll(AvailableItems, true); break;
        case 1: SetAll(AvailableItems, false); break;
        case 2: InvertAll(AvailableItems); break;
        case 3: SetAllAreas(true); break;
        case 4: SetAllAreas(false); break;
        case 5: InvertAllAreas(); break;
        case 6: SetAll(YearList, true); break;
        case 7: SetAll(YearList, false); break;
        case 8: InvertAll(YearList); break;
        case 9: MGSetAllPdks(true); break;
        case 10: MGSetAllPdks(false); break;
        case 11: MGInvertAllPdks(); break;
        case 12: tvAvailableAreas->ExpandAllNodes(); break;
        case 13: tvAvailableAreas->CollapseAllNodes(); break;
        default: break;
        }
    }
    UpdateTreeMenu(tvAvailableAreas);
}

void T_ReportSelector::SetAll(QListWidget *List, bool Select)
{
    List->setUpdatesEnabled(false);
    // A single-select list cannot hold several rows, so both commands clear it. For the report
    // that still means all rows, because TakenEntries takes the whole list when no row is current.
    if (List->selectionMode() == QAbstractItemView::MultiSelection) {
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(Select);
    } else {
        List->clearSelection();
        // clearSelection leaves the current row standing, and that is what TakenEntries reads in
        // single mode, so it has to be reset as well.
        List->setCurrentRow(-1);
    }
    List->setUpdatesEnabled(true);
}

void T_ReportSelector::InvertAll(QListWidget *List)
{
    // The inverse of one chosen row would be several rows, which a single-select list cannot hold,
    // so it stays as it is.
    if (List->selectionMode() != QAbstractItemView::MultiSelection)
        return;
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setSelected(!List->item(i)->isSelected());
}

void T_ReportSelector::SetAllAreas(bool Select)
{
    // Tree and list are set together here, so these commands need no sync afterwards.
    if (Select)
        tvAvailableAreas->SelectAllNodes();
    else
        tvAvailableAreas->UnSelectAllNodes();
    for (int i = 0; i < AvailableAreas->count(); ++i)
        AvailableAreas->item(i)->setSelected(Select);
}

void T_ReportSelector::InvertAllAreas()
{
    tvAvailableAreas->InvertSelectedNodes();
    // Both views are inverted on their own, which keeps them alike as long as they agreed before.
    // NoUpdate puts the current row back without altering the selection just inverted.
    const int current = AvailableAreas->currentRow();
    InvertAll(AvailableAreas);
    AvailableAreas->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

void T_ReportSelector::MGSetAllPdks(bool Select)
{
    // Outline items count from 1 to ItemCount inclusive. The paddocks are at level 2, and the
    // nodes above them are left alone.
    moMGPaddocks->BeginUpdate();
    for (int i = 1; i <= moMGPaddocks->ItemCount(); ++i)
        if (TOutlineNode *node = moMGPaddocks->Items(i); node->Level() == 2)
            node->SetSelect(Select);
    moMGPaddocks->EndUpdate();
    SyncAreaSelection(false);
}

void T_ReportSelector::MGInvertAllPdks()
{
    moMGPaddocks->BeginUpdate();
    // Each node is flipped on its own, so a paddock that sits in two groups keeps its nodes alike
    // only if they were alike before.
    for (int i = 1; i <= moMGPaddocks->ItemCount(); ++i)
        if (TOutlineNode *node = moMGPaddocks->Items(i); node->Level() == 2)
            node->SetSelect(!node->Selected());
    moMGPaddocks->EndUpdate();
    SyncAreaSelection(false);
}

// Nodes are matched by the address of their object and not by an id, so two copies of one
// paddock's object would not follow each other.
void T_ReportSelector::SetMGPaddocksSelect(void *Object, bool Select)
{
    // One paddock may sit in several groups: every node carrying it follows.
    for (int i = 1; i <= moMGPaddocks->ItemCount(); ++i)
        if (TOutlineNode *node = moMGPaddocks->Items(i); node->Level() == 2 && node->Data == Object)
            node->SetSelect(Select);
}

void T_ReportSelector::tvAvailableAreasClick()
{
    if (SelectReport::SelectorFilling)
        return;
    SyncAreaSelection(false);
}

void T_ReportSelector::moMGPaddocksClick(int Index)
{
    // The index comes from the outline's selected item and may name no item, so it is checked
    // against 1 to ItemCount before it is used.
    if (SelectReport::SelectorFilling || Index < 1 || Index > moMGPaddocks->ItemCount())
        return;
    {
        TBusy busy;
        TOutlineNode *node = moMGPaddocks->Items(Index);
        if (node->Data)
            SetMGPaddocksSelect(node->Data, node->Selected());
    }
    SyncAreaSelection(false);
}

void T_ReportSelector::AvailableAreasClick()
{
    if (SelectReport::SelectorFilling)
        return;
    TBusy busy;
    SyncAreaSelection(false);
}

void T_ReportSelector::ListOrMOClick()
{
    // The sync has to run before the page switch: IsListPageActive still sees the page being left,
    // so its selection is copied to the one about to appear. Switching first would copy the new
    // page's old state over the user's choice.
    if (!SelectReport::SelectorFilling) {
        TBusy busy;
        SyncAreaSelection(false);
    }
    NoteBook1->setCurrentWidget(ListOrMO->isChecked() ? LB : MO);
}

void T_ReportSelector::pcPaddocksChanging()
{
    if (!SelectReport::SelectorFilling)
        SyncAreaSelection(false);
}

void T_ReportSelector::pcPaddocksChange()
{
    // With true the list is the source whichever view is showing; with false, as on a tab click,
    // the visible view decides.
    if (!SelectReport::SelectorFilling)
        SyncAreaSelection(true);
}

void T_ReportSelector::cbxMGCategoryChange()
{
    if (SelectReport::SelectorFilling)
        return;
    TBusy busy;
    if (pcPaddocks->currentWidget() == tbsManagementGroups)
        SyncAreaSelection(true);
}

void T_ReportSelector::CurrentPdkClick()
{
    TBusy busy;
    pnlBack->setUpdatesEnabled(false);
    // The lists are rebuilt with -999, which stands for no single area, so an area choice made
    // before the click is lost.
    tvAvailableAreas->UnSelectAllNodes();
    FillSelectionLists(-999);
    pnlBack->setUpdatesEnabled(true);
}

bool T_ReportSelector::IsManagementGroupPage() const
{
    // The page alone does not decide: without the company setting the management page is treated
    // as absent, and IsListPageActive goes by the notebook alone.
    return CompanySettings::IsPemberlo() && pcPaddocks->currentWidget() == tbsManagementGroups;
}

bool T_ReportSelector::IsListPageActive() const
{
    return NoteBook1->currentWidget() == LB && !IsManagementGroupPage();
}

void T_ReportSelector::UpdateTreeMenu(TovTreeView *Tree)
{
    // An empty tree is disabled, and its menu commands with it. The routines that fill a tree end
    // with this call, so rows that come back enable both again.
    Tree->setEnabled(Tree->topLevelItemCount() > 0);
    if (Tree == tvAvailableAreas)
        for (QAction *a : mnuAreas->actions())
            a->setEnabled(Tree->isEnabled());
}

// Copies the selection one way between the tree's lowest nodes and the flat list. The list is the
// source when the caller says so or when it is the page in view, otherwise the tree is. Row i
// belongs to lowest node i, so filling one view without the other, or in another order, would move
// the choice to the wrong areas.
void T_ReportSelector::SyncAreaSelection(bool FromList)
{
    TBusy busy;
    const bool listShowing = IsListPageActive();
    const int current = listShowing ? AvailableAreas->currentRow() : -1;
    const QList<QTreeWidgetItem *> lowest = tvAvailableAreas->GetLowestNodeList();
    if (FromList || listShowing) {
        tvAvailableAreas->setUpdatesEnabled(false);
        const int count = AvailableAreas->count();
        const int selected = int(AvailableAreas->selectedItems().size());
        const bool single = AvailableAreas->selectionMode() != QAbstractItemView::MultiSelection;
        // None and all are each set in one call. With 10 rows, 0 selected clears the tree, 10
        // select it whole, and 3 go node by node, up to the end of the shorter side.
        if (count == 0 || selected == 0)
            tvAvailableAreas->UnSelectAllNodes();
        else if (selected == count || (single && count == 1))
            tvAvailableAreas->SelectAllNodes();
        else
            for (int i = 0; i < lowest.size() && i < count; ++i)
                tvAvailableAreas->SelectNode(lowest[i], AvailableAreas->item(i)->isSelected());
        tvAvailableAreas->setUpdatesEnabled(true);
    } else {
        const int selected = tvAvailableAreas->GetLowestNodeSelectedCount();
        for (int i = 0; i < AvailableAreas->count(); ++i) {
            // The other way round, a fully selected tree marks every row. With 2 of 5 nodes
            // selected each row asks its own node, and a row beyond the last node stays
            // unselected.
            bool select = false;
            if (selected > 0 && !lowest.isEmpty())
                select = selected == lowest.size() || (i < lowest.size() && tvAvailableAreas->NodeIsSelected(lowest[i]));
            AvailableAreas->item(i)->setSelected(select);
        }
    }
    // The row that was current in the visible list becomes current again, without changing the
    // selection just set.
    if (listShowing)
        AvailableAreas->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// ---------------------------------------------------------------------------------------------------------
// Filling

void T_ReportSelector::SetupFarmSelectButton()
{
    btnSelectFarm->hide();
    btnSelectFarm->setEnabled(false);
}

void T_ReportSelector::RefreshSelectionLists(bool Reload, bool, int AreaID)
{
    TBusy busy;
    // Without Reload the rows and choices stay and the controls are only laid out again. The
    // unnamed flag has no effect here.
    if (Reload)
        FillSelectionLists(AreaID);
    ArrangeSelectionControls();
}

void T_ReportSelector::PrepareSelections(bool Reload, bool Second)
{
    TBusy busy;
    RefreshSelectionLists(Reload, Second, -999);
}

void T_ReportSelector::FillSelectionLists(int AreaID)
{
    FillListsByKind(ProgramOptions::Flags().GeneralOverheads, AreaID);
}

void T_ReportSelector::FillListsByKind(bool WithOverheads, int AreaID)
{
    // The paddock group sits on the back panel in the page control's place; descendants with management groups
    // show the page control again.
    pcPaddocks->hide();
    // setParent hides a widget, hence the show below. The hidden page control keeps its geometry
    // and has pnlBack as its parent too, so the group can copy its rectangle as it stands.
    grpSelect_2->setParent(pnlBack);
    grpSelect_2->setGeometry(pcPaddocks->geometry());
    grpSelect_2->show();
    // ArrangeSelectionControls hides this line when there is nothing to separate, so it is shown
    // again here and the next arranging decides anew.
    bvlIndicatorSeparate->show();
    // The kind decides what the area tree and list contain: 0 crop varieties, 1 paddocks, 2 mobs,
    // 3 paddocks with the yards entry, 4 a custom list. Another value leaves the rows as they are.
    switch (SelectorKind) {
    case 0: FillCropVarieties(false); break;
    case 1: {
        bool overheadPdk = false;
        // Farm -20 is the one BuildOverheadsListSQL reads. When the single area asked for lies
        // there, overheads are switched on whatever the option says, and their query is narrowed
        // to that area.
        if (AreaID != -999 && dBLists::GetFarmIDForPdkID(AreaID) == -20) {
            WithOverheads = true;
            overheadPdk = true;
        }
        FillAreaTreeAndList(false, AreaID, WithOverheads, overheadPdk);
        break;
    }
    case 2:
        // The query runs once for each view with the same sort order, so rows and nodes still pair
        // up by position.
        FillMobLists(tvAvailableAreas, QString());
        FillMobLists(AvailableAreas, QString());
        break;
    case 3: FillAreaTreeAndList(true, AreaID, WithOverheads, false); break;
    case 4: FillCustomList(); break;
    default: break;
    }
}

void T_ReportSelector::FillAreaTreeAndList(bool IncludeYards, int AreaID, bool WithOverheads, bool AreaIsOverhead)
{
    // The tree has to come first, since the list is copied from it.
    FillAreaTree(tvAvailableAreas, IncludeYards, AreaID, WithOverheads, AreaIsOverhead);
    CopyTreeToAreaList(tvAvailableAreas, AvailableAreas);
}

void T_ReportSelector::FillAreaTree(TovTreeView *Tree, bool IncludeYards, int AreaID, bool WithOverheads,
                                    bool AreaIsOverhead)
{
    TFilling filling;
    Tree->setUpdatesEnabled(false);
    // Turns painting back on also when one of the queries below throws.
    struct TUpdates {
        TovTreeView *Tree;
        ~TUpdates() { Tree->setUpdatesEnabled(true); }
    } updates{Tree};
    // 1. The nodes' objects stay with the selector.
    Tree->UnSelectAllNodes();
    Tree->clear();
    const int clientID = MultiClient::CurrentClientID;
    // 2.
    std::unique_ptr<TovQuery> overheads;
    // Held in a query of its own, so its rows can still be read in step 5, after ClearSQL has
    // ended the paddock query. A single overhead area is passed on by its id; -999 asks for all of
    // them.
    if (WithOverheads)
        overheads = dbUtil::OpenQuery(BuildOverheadsListSQL(AreaIsOverhead ? AreaID : -999), dbUtil::ooReRaise);
    // 3.
    if (IncludeYards) {
        // The yards entry has no farm node above it: the top node carries the object itself and
        // has no children. It is told apart by -1 for both farm and paddock.
        auto *yards = Own(new TReportAreaObject);
        yards->FarmID = -1;
        yards->PdkID = -1;
        yards->ClientID = clientID;
        yards->Text = QStringLiteral("*Yards*");
        auto *node = new QTreeWidgetItem(Tree, {QStringLiteral("*Yards*")});
        Global::SetItemObject(node, yards);
    }
    // 4.
    TovQuery *q = dbUtil::FetchSQL(BuildPaddockListSQL(AreaID), dbUtil::ooReRaise);
    QTreeWidgetItem *farmNode = nullptr;
    QString farm;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString rowFarm = Text(q, QStringLiteral("Farm"));
        // The farm filter is tested before a node is made, so a farm left out does not show up as
        // an empty node.
        if (!FarmFilterServices::IsFarmIncluded(rowFarm))
            continue;
        // Rows arrive sorted by farm, so a new node is needed only when the name changes. Case is
        // ignored: "NORTH" after "North" stays under the first node, while each area keeps the
        // spelling of its own row.
        if (!farmNode || rowFarm.compare(farm, Qt::CaseInsensitive) != 0) {
            farmNode = new QTreeWidgetItem(Tree, {rowFarm});
            farm = rowFarm;
        }
        auto *area = Own(new TReportAreaObject);
        area->BusinessUnit = Text(q, QStringLiteral("ChildName"));
        area->ClientID = Int(q, QStringLiteral("ClientID"));
        area->FarmID = Int(q, QStringLiteral("FarmID"));
        area->Farm = rowFarm;
        area->PdkID = Int(q, QStringLiteral("PdkID"));
        area->Pdk = Text(q, QStringLiteral("Pdk"));
        area->PdkCode = Text(q, QStringLiteral("PdkCode"));
        area->Text = area->Pdk + kSeparator + rowFarm;
        Global::SetItemObject(new QTreeWidgetItem(farmNode, {area->Pdk}), area);
    }
    dbUtil::ClearSQL();
    // 5.
    const QString overheadsName = ProgramOptions::Flags().GeneralOverheadsDefaultName;
    // When one ordinary paddock is asked for, overheads are left out even with the option on. They
    // appear for the whole list, or when the one area is itself an overhead. An empty result adds
    // no node.
    if ((AreaID == -999 || AreaIsOverhead) && WithOverheads && FarmFilterServices::IsFarmIncluded(overheadsName) &&
        overheads && !overheads->IsEmpty()) {
        auto *node = new QTreeWidgetItem(Tree, {overheadsName});
        for (overheads->First(); !overheads->Eof(); overheads->Next()) {
            auto *area = Own(new TReportAreaObject);
            area->BusinessUnit = AppContext::CurrentClientName();
            area->FarmID = Int(overheads.get(), QStringLiteral("FarmID"));
            area->PdkID = Int(overheads.get(), QStringLiteral("PdkID"));
            area->Farm = overheadsName;
            area->Pdk = Text(overheads.get(), QStringLiteral("Pdk"));
            area->PdkCode = Text(overheads.get(), QStringLiteral("PdkCode"));
            area->ClientID = clientID;
            area->Text = area->Pdk + kSeparator + overheadsName;
            Global::SetItemObject(new QTreeWidgetItem(node, {area->Pdk}), area);
        }
    }
    // 6.
    Tree->UnSelectAllNodes();
    UpdateTreeMenu(Tree);
}

void T_ReportSelector::CopyTreeToAreaList(TovTreeView *Tree, QListWidget *List)
{
    // Makes one row for each lowest node, in tree order and also for a node without an area
    // object, because SyncAreaSelection pairs rows and nodes by number. A row shares its node's
    // object and does not own it.
    TFilling filling;
    List->clear();
    for (QTreeWidgetItem *node : Tree->GetLowestNodeList()) {
        void *object = Global::ItemObject(node);
        if (TReportAreaObject *area = AsAreaObject(object))
            Global::SetItemObject(new QListWidgetItem(area->Text, List), area);
        else
            new QListWidgetItem(node->text(0), List);
    }
}

QString T_ReportSelector::BuildPaddockListSQL(int AreaID) const
{
    // The arg call with two values replaces both markers in one pass, so a client name that
    // contains "%2" stays as it is.
    QString sql =
        QStringLiteral("SELECT 1 AS ItemOrder, %1 AS ChildName, %2 AS ClientID, PaddockList.Farm, "
                       "PaddockList.Pdk, PaddockList.FarmID, PaddockList.PdkID, PaddockList.Paddock AS PdkCode "
                       "FROM PaddockList GROUP BY PaddockList.Farm, PaddockList.Pdk, PaddockList.FarmID, "
                       "PaddockList.PdkID, PaddockList.Paddock")
            .arg(dbUtil::QuoteSQLString(AppContext::CurrentClientName()), QString::number(MultiClient::CurrentClientID));
    // Farm -20 is left to the overheads query, or its areas would be listed twice when overheads
    // are on.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("PaddockList.FarmID <> -20"));
    // The two conditions exclude each other: with Current Paddocks ticked the area id is not
    // looked at. Otherwise ids from -1 upward narrow the list, and -999 adds nothing.
    if (CurrentPdk->isChecked())
        dbUtil::InsertSQLWhere(sql, QStringLiteral("IsCurrent <> 0"));
    else if (AreaID >= -1)
        dbUtil::InsertSQLWhere(sql, Global::GetPdkWhereClause(AreaID, false));
    if (cbIndicatorPdks->isChecked())
        dbUtil::InsertSQLWhere(sql, QStringLiteral("IsIndicatorPdk <> 0"));
    return sql + QStringLiteral(" ORDER BY %1 PaddockList.Farm, PaddockList.Pdk").arg(QString());
}

QString T_ReportSelector::BuildOverheadsListSQL(int AreaID) const
{
    QString sql =
        QStringLiteral(
            "SELECT 99 AS ItemOrder, %1 AS Childname, PaddockList.ClientID, PaddockList.Farm, PaddockList.Pdk, "
            "PaddockList.FarmID, PaddockList.PdkID, PaddockList.Paddock AS PdkCode FROM PaddockList WHERE "
            "(PaddockList.FarmID = -20) AND ((PaddockList.ACCode IS NULL) OR (PaddockList.ACCode = '')) "
            "GROUP BY PaddockList.ClientID, PaddockList.Farm, PaddockList.Pdk, PaddockList.FarmID, "
            "PaddockList.PdkID, PaddockList.Paddock ORDER BY PaddockList.Farm, PaddockList.Pdk")
            .arg(dbUtil::QuoteSQLString(ProgramOptions::Flags().GeneralOverheadsDefaultName));
    // An id reduces the result to that one overhead area, and it has to meet the two conditions
    // already in the text as well.
    if (AreaID != -999)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("PaddockList.PdkID = %1").arg(AreaID));
    return sql;
}

void T_ReportSelector::FillItemsFromSQL(const QString &SQL, const QString &TextField, const QString &IDField,
                                        bool WithClient)
{
    TFilling filling;
    AvailableItems->clear();
    auto q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(Text(q.get(), TextField), AvailableItems);
        const int id = Int(q.get(), IDField);
        // A row carries either an object with client and id, kept alive by the selector, or the id
        // alone through IDSlot. GetSelections passes on whichever it finds, so a reader of the
        // selected items has to know which way the list was filled.
        if (WithClient)
            Global::SetItemObject(item, Own(new TIntegerObj(MultiClient::CurrentClientID, id, 0)));
        else
            Global::SetItemObject(item, Global::IDSlot(id));
    }
}

void T_ReportSelector::FillHarvestDestinations(bool OnFarmStores, bool OffFarm)
{
    QString sql = QStringLiteral("SELECT DISTINCT HarDsLst.Destination, HarDsLst.HarvDestId FROM HarDsLst");
    const QString onFarm = QStringLiteral("((HarDsLst.OnFarm <> 0) AND (HarDsLst.InventoryStore <> 0))");
    const QString offFarm = QStringLiteral("((HarDsLst.OnFarm = 0) AND (HarDsLst.InventoryStore = 0))");
    // An on-farm store needs both fields set and an off-farm destination needs both clear. A row
    // with OnFarm set and InventoryStore clear fits neither, so it is listed only when both
    // arguments are false and no condition is added.
    if (OnFarmStores && OffFarm)
        dbUtil::InsertSQLWhere(sql, QLatin1Char('(') + onFarm + QStringLiteral(" OR ") + offFarm + QLatin1Char(')'));
    else if (OnFarmStores)
        dbUtil::InsertSQLWhere(sql, onFarm);
    else if (OffFarm)
        dbUtil::InsertSQLWhere(sql, offFarm);
    FillItemsFromSQL(sql + QStringLiteral(" ORDER BY Destination"), QStringLiteral("Destination"),
                     QStringLiteral("HarvDestID"), true);
}

void T_ReportSelector::FillPumps()
{
    QString sql = QStringLiteral("SELECT DISTINCT PumpList.Pump, PumpList.PumpID FROM PumpList ORDER BY PumpList.Pump");
    const auto &options = ProgramOptions::Flags();
    // The emitter condition needs both irrigation options on and the edition test false; in the
    // other cases every pump is listed.
    if (options.Irrigation && options.UseEmitter && !Version::Sedrowick())
        dbUtil::InsertSQLWhere(sql, QStringLiteral("IsEmitterPump = True"));
    FillItemsFromSQL(sql, QStringLiteral("Pump"), QStringLiteral("PumpID"), false);
}

void T_ReportSelector::FillValves()
{
    FillItemsFromSQL(QStringLiteral("SELECT DISTINCT Valves.Valve, Valves.ValveID FROM Valves ORDER BY Valves.Valve"),
                     QStringLiteral("Valve"), QStringLiteral("ValveID"), false);
}

void T_ReportSelector::FillVarietyItems()
{
    FillItemsFromSQL(QStringLiteral("SELECT DISTINCT Variety, VarietyID FROM CropVarieties Order By Variety"),
                     QStringLiteral("Variety"), QStringLiteral("VarietyID"), false);
}

void T_ReportSelector::FillCropVarieties(bool Budget)
{
    // The crops-in-use query of the browse module.
    QString sql = QStringLiteral(
        "SELECT DISTINCT CropNames.CropName, CropVarieties.Variety, CropVarieties.VarietyID FROM (CropStats "
        "INNER JOIN CropVarieties ON CropVarieties.VarietyID = CropStats.VarietyID) INNER JOIN CropNames ON "
        "CropNames.CropID = CropVarieties.CropID ORDER BY CropNames.CropName, CropVarieties.Variety, "
        "CropVarieties.VarietyID");
    // The same query serves budgets by a change of table name, either because the caller asks for
    // it or because the current budget is of type 3.
    if (Budget || ClientDataServices::GetPABRType(Scafold::ReportBudgetID) == 3)
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
    FillCropVarietiesFrom(sql);
}

void T_ReportSelector::FillCropVarietiesFrom(const QString &SQL)
{
    TFilling filling;
    tvAvailableAreas->UnSelectAllNodes();
    tvAvailableAreas->clear();
    AvailableAreas->clear();
    auto q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    QTreeWidgetItem *cropNode = nullptr;
    QString crop;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString rowCrop = Text(q.get(), QStringLiteral("CropName"));
        // This counts on rows sorted by crop: a crop that came back later in the result would get
        // a second node. SQL handed in by a caller needs the same order.
        if (!cropNode || rowCrop != crop) {
            cropNode = new QTreeWidgetItem(tvAvailableAreas, {rowCrop});
            crop = rowCrop;
        }
        const QString variety = Text(q.get(), QStringLiteral("Variety"));
        // Node and row point to one object and are made in the same pass, so both views hold the
        // varieties in the same order. The row spells out the crop because it has no parent node
        // to show it.
        auto *object = Own(new TIntegerObj(Int(q.get(), QStringLiteral("VarietyID"))));
        Global::SetItemObject(new QTreeWidgetItem(cropNode, {variety}), object);
        Global::SetItemObject(new QListWidgetItem(rowCrop + kSeparator + variety, AvailableAreas), object);
    }
    UpdateTreeMenu(tvAvailableAreas);
}

void T_ReportSelector::FillMobLists(QWidget *Control, const QString &Sex)
{
    TBusy busy;
    TFilling filling;
    QString sql = LSStockNumbers::MobsListForReportsSQL();
    // The sex is bound, never pasted into the text.
    if (!Sex.isEmpty())
        dbUtil::InsertSQLWhere(sql, QStringLiteral("((LS_MobsList.Sex = :Sex) OR (LS_MobsList.Sex = 'MX'))"));
    // Category leads the sort because the loops below start a new node whenever it changes.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Category;MobCode"), QStringLiteral("AA"));
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(sql);
    // The parameter is in the text only when a sex was given, so it is set under the same test.
    // Rows marked 'MX' pass beside the sex asked for.
    if (!Sex.isEmpty())
        q.ParamByName(QStringLiteral("Sex")).SetAsString(Sex);
    q.Open();
    const auto mobText = [&q]() -> QString {
        return Text(&q, QStringLiteral("MobCode")) + kSeparator + Text(&q, QStringLiteral("Nickname"));
    };
    const auto mobObject = [this, &q] {
        return Own(new TIntegerObj(Int(&q, QStringLiteral("ClientID")), Int(&q, QStringLiteral("MobID")), 0));
    };
    if (auto *outline = qobject_cast<TMultiOutline *>(Control)) {
        outline->BeginUpdate();
        outline->Clear();
        int categoryNode = 0;
        QString category;
        // Covers a first row with an empty category: it equals the empty starting text, and
        // without the flag its mob would be added under node 0 instead of a category node. The
        // tree branch uses its null node pointer for the same purpose.
        bool first = true;
        for (q.First(); !q.Eof(); q.Next()) {
            const QString rowCategory = Text(&q, QStringLiteral("Category"));
            if (first || rowCategory != category) {
                categoryNode = outline->Add(0, rowCategory);
                category = rowCategory;
                first = false;
            }
            outline->AddChildObject(categoryNode, mobText(), mobObject());
        }
        outline->EndUpdate();
    } else if (auto *tree = qobject_cast<TovTreeView *>(Control)) {
        tree->UnSelectAllNodes();
        tree->clear();
        QTreeWidgetItem *categoryNode = nullptr;
        QString category;
        for (q.First(); !q.Eof(); q.Next()) {
            const QString rowCategory = Text(&q, QStringLiteral("Category"));
            if (!categoryNode || rowCategory != category) {
                categoryNode = new QTreeWidgetItem(tree, {rowCategory});
                category = rowCategory;
            }
            Global::SetItemObject(new QTreeWidgetItem(categoryNode, {mobText()}), mobObject());
        }
        UpdateTreeMenu(tree);
    } else if (auto *list = qobject_cast<QListWidget *>(Control)) {
        list->clear();
        for (q.First(); !q.Eof(); q.Next())
            new QListWidgetItem(Text(&q, QStringLiteral("MobCode")) + kSeparator + Text(&q, QStringLiteral("Category")), list);
    } else {
        // A null control fails the three casts as well and ends here, reported as nil.
        throw EBadParam(QStringLiteral("FillMobLists: unsupported control %1")
                            .arg(Control ? QString::fromLatin1(Control->metaObject()->className()) : QStringLiteral("nil")));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Stock numbers and selections

void T_ReportSelector::CheckStockNumbersBeforeReport()
{
    // The client register is attached to the main database; its table is named by its schema.
    TDatabase *registerDb = ovData::ovSession()->OpenDatabase(dbUtil::ClientsAndBudgetsAlias);
    // Finds the business units in this user's farm filter that have a stock number message
    // waiting. DISTINCT names a unit once, however many messages it has.
    const QString sql =
        QStringLiteral("SELECT DISTINCT rptFarmFilter.ClientID, ClientBudget.ChildName FROM (rptFarmFilter INNER JOIN "
                       "LS_Messages ON LS_Messages.ClientID = rptFarmFilter.ClientID) INNER JOIN [%1].ClientBudget ON "
                       "ClientBudget.[ID] = rptFarmFilter.ClientID WHERE (rptFarmFilter.UserID = %2) AND "
                       "(LS_Messages.MsgType = %3)")
            .arg(registerDb->Schema())
            .arg(MultiClient::GetUserID())
            .arg(LSStockNumbers::kMsgStockNumbers);
    auto q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    if (q->IsEmpty())
        return;
    TStringList units;
    QStringList names;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = Text(q.get(), QStringLiteral("ChildName"));
        // units carries the client ids for the rebuild, while names only feeds the text of the
        // question.
        units.AddObject(name, Global::IDSlot(Int(q.get(), QStringLiteral("ClientID"))));
        names << name;
    }
    const int answer = VekMessage::AskYesNoCancel(
        QStringLiteral("Stock Numbers"), QStringLiteral("Confirm"),
        QStringLiteral("Stock numbers need rebuilding in the following business unit(s): \n\n%1\n"
                       "Do you want to rebuild stock numbers before proceeding with this report?")
            .arg(names.join(QLatin1Char('\n'))),
        VekMessage::mkQuestion, VekMessage::taCenter);
    // Yes rebuilds and goes on, No goes on with the numbers as they are. Any other answer throws
    // EAbort, which GenerateClicked swallows, so the report stops without an error message.
    if (answer == VekMessage::mrYes)
        LSStockNumbers::RebuildStockNumbers(LSStockNumbers::kReportRebuildOptions, units, -1);
    else if (answer != VekMessage::mrNo)
        throw EAbort();
}

namespace {

// Entries of a list as the selections take them: the selected ones, or all when none is (a single-select list:
// the chosen one, or all when none is chosen).
QList<QListWidgetItem *> TakenEntries(QListWidget *List)
{
    QList<QListWidgetItem *> taken;
    const bool multi = List->selectionMode() == QAbstractItemView::MultiSelection;
    for (int i = 0; i < List->count(); ++i)
        if (multi ? List->item(i)->isSelected() : i == List->currentRow())
            taken << List->item(i);
    // With five rows and two selected, those two are taken; with none selected, all five are. In a
    // single-select list a current row of -1 has the same effect.
    if (taken.isEmpty())
        for (int i = 0; i < List->count(); ++i)
            taken << List->item(i);
    return taken;
}

} // namespace

void T_ReportSelector::GetSelections(QString &SeasonText)
{
    using namespace ReportSelections;
    // 1.
    TStringList &areas = SelectedAreas();
    // The list is filled unsorted, in display order, and sorted afterwards, once it is known
    // whether the entries carry area objects.
    areas.SetSorted(false);
    areas.Clear();
    bool anyArea = false;
    for (QListWidgetItem *entry : TakenEntries(AvailableAreas)) {
        void *object = Global::ItemObject(entry);
        if (TReportAreaObject *area = AsAreaObject(object)) {
            // The selection gets copies of area and integer objects, so the selector can refill
            // its lists without the chosen areas depending on them.
            areas.AddObject(entry->text(), area->Clone());
            anyArea = true;
        } else if (TIntegerObj *integer = AsIntegerObj(object)) {
            areas.AddObject(entry->text(), new TIntegerObj(integer->ClientID, integer->ID, integer->Extra));
        } else {
            areas.Add(entry->text());
        }
    }
    // 2.
    if (!areas.IsEmpty()) {
        if (anyArea)
            areas.CustomSort([](TStringList &list, int a, int b) {
                // An entry without an area object is compared as a blank area, so a mixed list can
                // still be sorted.
                static const TReportAreaObject none;
                const TReportAreaObject *x = AsAreaObject(list.Objects(a));
                const TReportAreaObject *y = AsAreaObject(list.Objects(b));
                return CompareAreaObjects(x ? *x : none, y ? *y : none);
            });
        else
            areas.Sort();
    }
    // 3.
    AllAreasSelected = areas.Count() == AvailableAreas->count();
    // 4.
    SelectedItems().Clear();
    // Items are handed on with the objects of the rows and not with copies, so they are valid only
    // while the selector lives. Its destructor resets the selections before it releases the
    // objects.
    for (QListWidgetItem *entry : TakenEntries(AvailableItems))
        SelectedItems().AddObject(entry->text(), Global::ItemObject(entry));
    // This is also true when the user selected nothing, since all rows are taken then. An empty
    // item list gives false.
    AllItemsSelected = AvailableItems->count() > 0 && SelectedItems().Count() == AvailableItems->count();
    // 5.
    SeasonText = QStringLiteral("9999");
    // The 9999 set above stays unless exactly one season is chosen. With two dates the routine
    // ends here, with no years and AllYearsSelected false.
    SelectedYears().Clear();
    AllYearsSelected = false;
    if (UsesTwoDates())
        return;
    // 6.
    const QList<QListWidgetItem *> years = TakenEntries(YearList);
    for (QListWidgetItem *entry : years)
        SelectedYears().Add(entry->text());
    const bool multi = YearList->selectionMode() == QAbstractItemView::MultiSelection;
    // In a multi-select list of three seasons, one selected gives its own text; two selected, or
    // none with all three taken, leave 9999. A single-select list gives its current row.
    if ((multi && YearList->selectedItems().size() == 1) || (!multi && YearList->currentRow() >= 0))
        SeasonText = multi ? YearList->selectedItems().front()->text() : YearList->currentItem()->text();
    AllYearsSelected = YearList->count() > 0 && SelectedYears().Count() == YearList->count();
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void T_ReportSelector::LayoutSelectionList(QWidget *List, QWidget *&LastControl, QWidget *Header,
                                           QWidget *InvertButton, QWidget *DeSelectButton, QWidget *SelectButton)
{
    // On a tab sheet the page control is placed and the list fills its page; otherwise the list is placed.
    QWidget *container = List;
    if (auto *pages = qobject_cast<QStackedWidget *>(List->parentWidget() ? List->parentWidget()->parentWidget() : nullptr)) {
        container = pages;
        List->setGeometry(4, 4, pages->width() - 8, pages->height() - 8);
    }
    QWidget *parent = container->parentWidget();
    const int top = Header ? Header->y() + Header->height() + 10 : 17;
    // In the item group, 330 by 190 with buttons 124 wide and no header, the list is 330 - 124 -
    // 24 = 182 wide and 190 - 6 - 17 = 167 high. The buttons start at 330 - 8 - 124 = 198, which
    // is 12 past the list's right edge at 186.
    container->setGeometry(4, top, parent->width() - SelectButton->width() - 24, parent->height() - 6 - top);
    // Measured again because the stack has only now got its new size.
    if (container != List)
        List->setGeometry(4, 4, container->width() - 8, container->height() - 8);
    SelectButton->move(parent->width() - 8 - SelectButton->width(), top);
    // Each button goes 4 below the one before: with a top of 17 and heights of 24 they stand at
    // 17, 45 and 73.
    DeSelectButton->move(SelectButton->x(), SelectButton->y() + SelectButton->height() + 4);
    InvertButton->move(SelectButton->x(), DeSelectButton->y() + DeSelectButton->height() + 4);
    if (Header)
        Header->resize(SelectButton->x() + SelectButton->width() - Header->x(), Header->height());
    // The caller stacks further controls below this button.
    LastControl = InvertButton;
}

void T_ReportSelector::StackBelow(QWidget *Control, QWidget *&LastControl, int Gap)
{
    // isHidden asks whether the control itself was hidden. isVisible would be false for all of
    // them before the dialog shows, and nothing would be stacked then. A skipped control leaves
    // LastControl alone, so it leaves no hole either.
    if (Control->isHidden())
        return;
    // Directly under a button the line would separate nothing, so it goes away and the next
    // control moves up to its place.
    if (IsBevel(Control) && IsButton(LastControl)) {
        Control->hide();
        return;
    }
    // From a button to another kind of control the gap is doubled. With Invert2 ending at 97 and a
    // gap of 2, the indicator label lands at 97 + 2 + 2 = 101, and the box after its height of 18
    // at 101 + 18 + 2 = 121.
    const int extra = IsButton(LastControl) && !IsButton(Control) ? Gap : 0;
    Control->move(LastControl->x(), LastControl->y() + LastControl->height() + Gap + extra);
    LastControl = Control;
}

void T_ReportSelector::ArrangeSelectionControls()
{
    QWidget *last = nullptr;
    LayoutSelectionList(AvailableItems, last, nullptr, Invert, DeSelectAll, SelectAll);
    // Each of these calls sets last to its own Invert button. The stack further down has to start
    // from Invert2, so this call must be the latest one before it.
    LayoutSelectionList(tvAvailableAreas, last, nullptr, Invert2, DeSelectAll2, SelectAll2);
    AvailableAreas->setGeometry(tvAvailableAreas->geometry());
    if (!cbxAllocateOverheadsToPaddocks->isHidden()) {
        cbxAllocateOverheadsToPaddocks->move(4, 14);
        // The box takes its room from the top of the stack: 14 + 18 + 4 gives 36 where it was 17,
        // so the stack starts 19 lower, is 19 shorter and keeps its bottom edge.
        const int top = 14 + cbxAllocateOverheadsToPaddocks->height() + 4;
        NoteBook1->setGeometry(NoteBook1->x(), top, NoteBook1->width(), NoteBook1->height() - (top - NoteBook1->y()));
        tvAvailableAreas->resize(NoteBook1->width() - 8, NoteBook1->height() - 8);
        AvailableAreas->setGeometry(tvAvailableAreas->geometry());
    }
    const struct {
        QWidget *Control;
        int Gap;
    } stack[] = {{lblIndicator, 2}, {CurrentPdk, 2}, {cbIndicatorPdks, 2}, {cbAllocateALL, 4},
                 {lbAllocateAll, 0}, {bvlIndicatorSeparate, 2}, {ListOrMO, 4}};
    // The entries run from top to bottom, since each control is placed under the last one that was
    // not hidden.
    for (const auto &s : stack) {
        StackBelow(s.Control, last, s.Gap);
        // The stacked controls take the width of the button column.
        s.Control->resize(s.Control->parentWidget()->width() - s.Control->x() - 2, s.Control->height());
    }
    // A stacked check box whose caption needs more keeps its right edge there and reaches a little to the left, so
    // that its caption is read whole (the others stay in the column).
    for (const auto &s : stack)
        if (auto *box = qobject_cast<QCheckBox *>(s.Control); box && box->sizeHint().width() > box->width()) {
            // A box at 236 with a width of 130 ends at 366. If its caption needs 150, it moves to
            // 216 and still ends at 366. This waits until the stacking is done, because a control
            // takes its x from the one above it.
            const int right = box->x() + box->width();
            box->setGeometry(right - box->sizeHint().width(), box->y(), box->sizeHint().width(), box->height());
        }
    // With nothing stacked below it the line has nothing to separate.
    if (last == bvlIndicatorSeparate)
        bvlIndicatorSeparate->hide();
    LayoutSelectionList(moMGPaddocks, last, cbxMGCategory, Invert4, DeselectAll4, Select4);
    LayoutSelectionList(YearList, last, nullptr, Invert3, DeselectAll3, Select3);
    // The indent comes last, as controls stacked under the label would take over its x. Each call
    // stacks the label anew first, so the 18 does not add up.
    if (!lbAllocateAll->isHidden())
        lbAllocateAll->move(lbAllocateAll->x() + 18, lbAllocateAll->y());
}
