/*
 * Shows one paddock's records and money figures for a season or for a budget, beside an outline of
 * farms and their paddocks. A choice in the season box rebuilds the outline, a click in the
 * outline reads the selection and the farm overheads, and both paths end in FilterData, which
 * writes the title and summary and refills the record grids. BudgetMode decides which tables,
 * captions and buttons are in use, so it has to be set before ApplyMode and the list filling run.
 * One form instance is kept and reused by ShowPdkYearView, and its Busy flag holds back refreshes,
 * hiding and clicks while the form is being set up.
 */
#include "vek/paddocks/forms/PdkYearView.h"

#include "vek/paddocks/forms/PdkYearCommands.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/LocalActivityFilter.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/dbRecs.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Version.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/ListFillRecords.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The farm ID under which general overheads are listed. BuildPaddockList also writes this number
// as a literal in its SQL condition, so the two must be changed together.
constexpr int OverheadsFarmID = -20;
// Serves both as the form's object name and as the component key for the terminology lookup in
// ApplyMode, so a change here affects the wording as well.
const QString kForm = QStringLiteral("PdkYearForm");

QString CurrencyText(double Value)
{
    return SysUtils::Format(QStringLiteral("%m"), {Value});
}

// The single form instance. The QPointer turns null by itself when the widget is destroyed, so
// callers can test it instead of keeping a flag, and the local static is constructed on first use.
QPointer<TPdkYearForm> &Form()
{
    static QPointer<TPdkYearForm> form;
    return form;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TInfoPanel::TInfoPanel(QWidget *Parent) : QFrame(Parent) {}

// The order matters: the widgets must exist before the later steps touch them, and HSplit gets its
// sizes last. No paddock or season data is read here; that waits for ShowPdkYearView.
TPdkYearForm::TPdkYearForm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Paddock/Season View"));
    ReadFeatures();
    BuildComponents();
    BuildMenus();
    CreateDatasets();
    GridFont = font();
    GridFont.setPointSize(GridFontSize);
    GridColour = QColor(Qt::white);
    LoadLayout();
    BuildPanelGrids(false);
    // The stored width of the left side, 145 when none is stored. QSplitter treats the sizes as
    // proportions when their sum differs from its real width, so 800 does not have to match the
    // window.
    HSplit->setSizes({ConfigFiler::GetConfigInteger(5, QStringLiteral("PaddockYearWidth"), 145), 800});
}

// Row objects of the recommendations grid are freed by hand, from row 1 because row 0 is the
// heading. The data sets are closed last, once no grid or data source reads them.
TPdkYearForm::~TPdkYearForm()
{
    for (int r = 1; r < RecommendationsGrid->RowCount(); ++r)
        PadGlobals::FreeDiaryRowObject(RecommendationsGrid, r);
    // Grids and data sources go before the datasets they read.
    for (TInfoPanel *panel : InfoPanels) {
        // The panel outlives this loop, so its grid pointer is cleared at once and later teardown
        // code cannot reach a deleted grid.
        delete panel->PanelGrid;
        panel->PanelGrid = nullptr;
        panel->Source.reset();
    }
    for (TovQuery *q : RecDatasets)
        q->Close();
}

// Takes a snapshot of the options the form depends on. It runs in the constructor and again at
// each ShowPdkYearView, so an option changed in between takes effect the next time the view is
// shown, not while it is open.
void TPdkYearForm::ReadFeatures()
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    Features.GeneralOverheads = f.GeneralOverheads;
    Features.Rainfall = f.Rainfall;
    Features.Weather = f.Weather;
    Features.Irrigation = f.Irrigation;
    Features.Projects = CompanySettings::UseProjects() || f.UseProjects;
    Features.Horticulture = ClientFeatures::ClientFlags().UseHorticulture;
    Features.VitOnly = ClientFeatures::ClientFlags().VitOnly;
    Features.CropOnlyEdition = Version::CropOnlyEdition();
    Features.Orbanvale = CompanySettings::IsOrbanvale();
    Features.SeasonViewR = ConfigFiler::GetConfigBoolean(5, QStringLiteral("SeasonViewR"), true);
    Features.Metric = Units::UseMetricUnits;
}

// Creates the widgets and connects their handlers, without loading records. The tool bar has no
// layout object: its buttons get their place and width from LayoutToolBar, which has to run again
// whenever a button is shown or hidden or the season box changes width.
void TPdkYearForm::BuildComponents()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("ParentPanel"));
    outer->addWidget(ParentPanel);
    auto *main = new QVBoxLayout(ParentPanel);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(2);

    ToolBar = new QWidget(ParentPanel);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setFixedHeight(30);
    main->addWidget(ToolBar);
    lblSeason = new QLabel(QStringLiteral("&Season :"), ToolBar);
    YearList = new QComboBox(ToolBar);
    YearList->setObjectName(QStringLiteral("YearList"));
    // Editable, so the user can type a season that is not listed. That is why BuildPaddockList
    // checks that the text is a number.
    YearList->setEditable(true);
    lblSeason->setBuddy(YearList);
    SeasonSpinUp = new QToolButton(ToolBar);
    SeasonSpinUp->setArrowType(Qt::UpArrow);
    SeasonSpinDown = new QToolButton(ToolBar);
    SeasonSpinDown->setArrowType(Qt::DownArrow);
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, ToolBar);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnBudgets = button("btnBudgets", QStringLiteral("&Budgets"));
    btnScenarios = button("btnScenarios", QStringLiteral("Sce&narios"));
    btnAdd = button("btnAdd", QStringLiteral("&Add"));
    btnEdit = button("btnEdit", QStringLiteral("&Edit"));
    btnView = button("btnView", QStringLiteral("&View..."));
    btnConvert = button("btnConvert", QStringLiteral("&Convert"));
    btnFilter = button("btnFilter", QStringLiteral("&Filter"));
    btnSwitchToPaddockDiary = button("btnSwitchToPaddockDiary", QStringLiteral("..to D&iary"));
    btnTools = button("btnTools", QStringLiteral("&Tools"));
    btnReports = button("btnReports", QStringLiteral("&Reports"));
    btClose = button("btClose", QStringLiteral("Cl&ose"));

    HSplit = new QSplitter(Qt::Horizontal, ParentPanel);
    HSplit->setObjectName(QStringLiteral("HSplit"));
    main->addWidget(HSplit, 1);
    auto *left = new QWidget(HSplit);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    moPdkYearList = new TMultiOutline(left);
    moPdkYearList->setObjectName(QStringLiteral("moPdkYearList"));
    moPdkYearList->MultiSelect = false;
    leftLayout->addWidget(moPdkYearList, 1);
    Panel2 = new QFrame(left);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    // As high as its shown lines need: the costs and the rainfall lines are read whole.
    Panel2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    leftLayout->addWidget(Panel2);
    auto *summary = new QVBoxLayout(Panel2);
    summary->setContentsMargins(4, 2, 4, 2);
    summary->setSpacing(0);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, Panel2);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    CnILabel = label("CnILabel", QStringLiteral("Costs and Income"));
    QFont bold = CnILabel->font();
    bold.setBold(true);
    CnILabel->setFont(bold);
    Exp = label("Exp", QString());
    Inc = label("Inc", QString());
    Net = label("Net", QString());
    RainfallTitle = label("RainfallTitle", QString());
    lGSR = label("lGSR", QString());
    GSR = label("GSR", QString());
    lTotal = label("lTotal", QString());
    TotalRain = label("TotalRain", QString());
    lblStoredMoisture = label("lblStoredMoisture", QString());
    lblStoredMoistureValue = label("lblStoredMoistureValue", QString());
    lblStoredMoisture->hide();
    lblStoredMoistureValue->hide();
    for (QLabel *l : {CnILabel, Exp, Inc, Net, RainfallTitle, lGSR, GSR, lTotal, TotalRain})
        summary->addWidget(l);
    // A QLabel has no click signal, so eventFilter watches these labels and turns a mouse release
    // on them into opening the rainfall screen.
    for (QLabel *l : {RainfallTitle, lGSR, GSR, lTotal, TotalRain})
        l->installEventFilter(this);
    summary->addStretch(1);

    pnlRecordDisplay = new QWidget(HSplit);
    pnlRecordDisplay->setObjectName(QStringLiteral("pnlRecordDisplay"));
    auto *right = new QVBoxLayout(pnlRecordDisplay);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(1);
    pnlDiaryTitle = new QLabel(pnlRecordDisplay);
    pnlDiaryTitle->setObjectName(QStringLiteral("pnlDiaryTitle"));
    pnlDiaryTitle->setFont(bold);
    right->addWidget(pnlDiaryTitle);
    pnlNoRecordTypesSelected =
        new QLabel(QStringLiteral("No activity record types selected for display."), pnlRecordDisplay);
    pnlNoRecordTypesSelected->setObjectName(QStringLiteral("pnlNoRecordTypesSelected"));
    pnlNoRecordTypesSelected->setAlignment(Qt::AlignCenter);
    pnlNoRecordTypesSelected->hide();
    right->addWidget(pnlNoRecordTypesSelected);
    VSplit = new QSplitter(Qt::Vertical, pnlRecordDisplay);
    VSplit->setObjectName(QStringLiteral("VSplit"));
    right->addWidget(VSplit, 1);
    VSplit->installEventFilter(this);

    pnlActualsPlansVerifyable = new QWidget(VSplit);
    pnlActualsPlansVerifyable->setObjectName(QStringLiteral("pnlActualsPlansVerifyable"));
    auto *apv = new QVBoxLayout(pnlActualsPlansVerifyable);
    apv->setContentsMargins(0, 0, 0, 0);
    apv->setSpacing(0);
    pnlActualsAndPlansTitle = new QLabel(QStringLiteral("Actual and Planned Events"), pnlActualsPlansVerifyable);
    pnlActualsAndPlansTitle->setObjectName(QStringLiteral("pnlActualsAndPlansTitle"));
    pnlActualsAndPlansTitle->setAutoFillBackground(true);
    apv->addWidget(pnlActualsAndPlansTitle);
    MasterPanel = new QScrollArea(pnlActualsPlansVerifyable);
    MasterPanel->setObjectName(QStringLiteral("MasterPanel"));
    // The scroll area does not size its content. The panels are placed by ArrangePanels, and the
    // viewport is watched below so that eventFilter can place them again when its size changes.
    MasterPanel->setWidgetResizable(false);
    MasterPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MasterContent = new QWidget;
    MasterContent->setObjectName(QStringLiteral("MasterContent"));
    MasterPanel->setWidget(MasterContent);
    MasterPanel->viewport()->installEventFilter(this);
    apv->addWidget(MasterPanel, 1);

    RecommendationsPanel = new QWidget(VSplit);
    RecommendationsPanel->setObjectName(QStringLiteral("RecommendationsPanel"));
    auto *rp = new QVBoxLayout(RecommendationsPanel);
    rp->setContentsMargins(0, 0, 0, 0);
    rp->setSpacing(0);
    pnlRecommendationTitle = new QLabel(QStringLiteral("Recommendations"), RecommendationsPanel);
    pnlRecommendationTitle->setObjectName(QStringLiteral("pnlRecommendationTitle"));
    pnlRecommendationTitle->setAutoFillBackground(true);
    rp->addWidget(pnlRecommendationTitle);
    RecommendationsGrid = new TStringGrid(RecommendationsPanel);
    RecommendationsGrid->setObjectName(QStringLiteral("RecommendationsGrid"));
    // The cells are painted by the delegate installed below. It receives a function rather than a
    // fixed value for the active state, so it sees the current ActiveGrid whenever it asks.
    RecommendationsGrid->SetDefaultDrawing(false);
    FGridDelegate = std::make_unique<PadGlobals::TDiaryGridDelegate>(
        PadGlobals::DiaryImageList(QStringLiteral("ImageList_CroppingActivities")),
        PadGlobals::DiaryImageList(QStringLiteral("ImageList_PABR")));
    FGridDelegate->Install(RecommendationsGrid, [this] { return ActiveGrid == RecommendationsGrid; });
    RecommendationsGrid->OnClick = [this] { RecommendationsGridEnter(); };
    rp->addWidget(RecommendationsGrid, 1);
    RecommendationsGrid->installEventFilter(this);
    PadGlobals::ClearDiaryGrid(RecommendationsGrid, ShowFins, ShowPlanNo);

    // QComboBox emits activated for a choice by the user and not for setCurrentIndex. Code that
    // changes the season itself, such as StepSeason, therefore has to call YearListClick.
    connect(YearList, qOverload<int>(&QComboBox::activated), this, [this](int) { YearListClick(); });
    connect(SeasonSpinUp, &QToolButton::clicked, this, [this] { SeasonSpinUpClick(); });
    connect(SeasonSpinDown, &QToolButton::clicked, this, [this] { SeasonSpinDownClick(); });
    // Setting the selected item in code can run this handler too, so RefreshAndSelect and
    // YearListClick take it off while they restore the selection.
    moPdkYearList->OnChange = [this](TOutlineNode *) { moPdkYearListClick(); };
    connect(btClose, &QPushButton::clicked, this, [this] {
        if (!Busy)
            CloseView();
    });
    connect(btnFilter, &QPushButton::clicked, this, [this] {
        // Nothing is refreshed when the filter dialog returns false. After a confirmed change the
        // filter is applied first, so that FilterData already works with the new choice of record
        // kinds.
        if (Busy || !LocalActivityFilter::ShowLocalActivityFilter(true))
            return;
        ApplyActivityFilter();
        FilterData();
    });
    connect(btnSwitchToPaddockDiary, &QPushButton::clicked, this, [this] {
        const auto &switchToDiary = Registry::Entry<PdkYearView::TSwitchToDiary>();
        if (Busy || !switchToDiary)
            return;
        GetCurrentRecord();
        // The diary opens at the date of the current record. The data set's TheDate field is
        // preferred, then the date of the current grid row, and with neither the date stays 0.
        TDateTime date = 0;
        if (CurrentDataSet && CurrentDataSet->FindField(QStringLiteral("TheDate")))
            date = CurrentDataSet->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        else if (CurrentRowInfo)
            date = CurrentRowInfo->TheDate;
        SaveSettings();
        switchToDiary(date);
    });
    connect(HSplit, &QSplitter::splitterMoved, this, [this] { UpdatePanelTitles(); });
    connect(VSplit, &QSplitter::splitterMoved, this, [this] {
        // From now on eventFilter leaves the height alone when VSplit is resized, so the user's
        // own split is kept.
        FRecHeightApplied = true;
        UpdatePanelTitles();
    });
}

void TPdkYearForm::BuildMenus()
{
    Commands = new TPdkYearCommands(this);
    Commands->BuildMenus();
}

// Calls can be nested. The first one stops painting in the main window and the rest just count:
// two calls need two ResumePainting calls before the window paints again. FilterData pairs them
// through a scope guard, so an exception cannot leave the window frozen.
void TPdkYearForm::SuspendPainting()
{
    if (PaintingSuspended++ == 0)
        if (QWidget *main = Global::MainForm())
            main->setUpdatesEnabled(false);
}

// Painting comes back when the count returns to 0. A surplus call finds the count already at 0 and
// does nothing, so the count cannot become negative.
void TPdkYearForm::ResumePainting()
{
    if (PaintingSuspended > 0 && --PaintingSuspended == 0)
        if (QWidget *main = Global::MainForm())
            main->setUpdatesEnabled(true);
}

QString TPdkYearForm::MessageCaption()
{
    return QStringLiteral("%1 Season View").arg(Global::FarmPaddockTermsCapitalised().Paddock);
}

// ---------------------------------------------------------------------------------------------------------------
// Modes

void TPdkYearForm::LayoutToolBar()
{
    // The season or budget box is as wide as its longest entry in its own font needs, never below its design.
    {
        const QFontMetrics fm(YearList->font());
        int widest = 0;
        for (int i = 0; i < YearList->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(YearList->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(YearList);
        // The style adds the frame and the drop-down arrow to the bare text width. With an empty
        // list the text width is 0 and the minimum below applies.
        const int needed =
            YearList->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fm.height()), YearList).width();
        YearList->setFixedWidth(std::max(BudgetMode ? 120 : 57, needed));
    }
    // SeasonSpinUp stands for both halves of the spinner. The order of this list is the order on
    // screen, from left to right.
    QList<QWidget *> order;
    if (BudgetMode)
        order = {YearList, btnBudgets, btnAdd, btnEdit, btnConvert, btnFilter, btnTools, btnReports, btClose};
    else
        order = {YearList, SeasonSpinUp, btnAdd, btnEdit, btnView, btnConvert, btnFilter, btnSwitchToPaddockDiary,
                 btnTools, btnReports,   btClose};
    lblSeason->adjustSize();
    lblSeason->move(4, 6);
    // Running left edge for the next control. Each step adds the control's width and a gap of 5: a
    // season box at 58 that is 57 wide moves it to 120.
    int x = lblSeason->x() + lblSeason->width() + 4;
    for (QWidget *w : order) {
        if (w == SeasonSpinUp) {
            // The two halves of the spinner sit 3 pixels right of the selector, one above the other.
            SeasonSpinUp->setGeometry(x - 2, 2, 16, 13);
            SeasonSpinDown->setGeometry(x - 2, 15, 16, 13);
            // The spinner is shifted 2 to the left but the edge is not: with x at 120 it covers
            // 118 to 134, and the next button starts at 141.
            x += 16 + 5;
            continue;
        }
        // isHidden tells whether the control itself was hidden, whereas isVisible would also be
        // false while a parent is off screen. The row is thus laid out correctly before the view
        // is shown.
        if (w->isHidden())
            continue;
        if (auto *b = qobject_cast<QPushButton *>(w))
            b->setFixedWidth(std::max(60, b->sizeHint().width()));
        w->move(x, 2);
        x += w->width() + 5;
    }
}

// Switches captions, table names, buttons and help between season and budget. It expects
// BudgetMode, Embedded and Features to be current, so ShowPdkYearView sets those first. The widths
// set here are starting values: LayoutToolBar runs near the end because it measures the new font
// and skips the buttons hidden here.
void TPdkYearForm::ApplyMode()
{
    TRecs *recs = dbRecs::GetRecs();
    if (BudgetMode) {
        setWindowTitle(QStringLiteral("Paddock Budget View"));
        // The record queries are shared through dbRecs::GetRecs, so a change of table names
        // affects their other users too. HideView sets the season tables again for that reason.
        PadGlobals::SetPABRTableNamesForObject(recs, true);
        lblSeason->setText(QStringLiteral("Bud&get :"));
        YearList->setFixedWidth(120);
        QFont f = YearList->font();
        f.setPointSize(8);
        YearList->setFont(f);
        SeasonSpinUp->hide();
        SeasonSpinDown->hide();
        btnView->hide();
        btnSwitchToPaddockDiary->hide();
        btnBudgets->show();
        btnScenarios->hide();
        DeleteFarmPaddockSeason->setText(QStringLiteral("Delete Budget Paddock record..."));
        SeasonCostsAndIncome->setText(QStringLiteral("Budget Costs and Income..."));
    } else {
        setWindowTitle(QStringLiteral("Paddock/Season View"));
        PadGlobals::SetPABRTableNamesForObject(recs, false);
        BuildPanelGrids(true);
        lblSeason->setText(QStringLiteral("&Season :"));
        YearList->setFixedWidth(57);
        QFont f = YearList->font();
        f.setPointSize(11);
        YearList->setFont(f);
        SeasonSpinUp->show();
        SeasonSpinDown->show();
        btnView->show();
        btnBudgets->hide();
        btnScenarios->hide();
        // The diary hand-over needs the paddock activities diary; without it the button stays hidden.
        btnSwitchToPaddockDiary->setVisible(Embedded && bool(Registry::Entry<PdkYearView::TSwitchToDiary>()));
        DeleteFarmPaddockSeason->setText(QStringLiteral("Delete Farm/Paddock/Season record..."));
        SeasonCostsAndIncome->setText(QStringLiteral("Season Costs and Income..."));
    }
    // Help for the view, its panel and its pop-up menu follows the mode.
    const int help = BudgetMode ? 17004 : 9500;
    for (QObject *target :
         {static_cast<QObject *>(this), static_cast<QObject *>(ParentPanel), static_cast<QObject *>(Menu)})
        if (target)
            target->setProperty("HelpContext", help);
    ApplyRecordKindOptions();
    // Has to follow the setText calls above, which put the plain wording back on this menu item.
    Global::ApplyTerminologyToComponent(kForm, DeleteFarmPaddockSeason, false);
    LayoutToolBar();
    SizeRecommendationColumns();
}

void TPdkYearForm::ApplyDisplaySize()
{
    // One size whatever is asked.
    AdjustDisplaySize->setVisible(false);
    SizeSmall->setChecked(true);
    SizeMedium->setChecked(false);
    SizeLarge->setChecked(false);
    TitleFontSize = 10;
    GridFontSize = 8;
    TitleLabelsVisible = false;
    // The stored choice is overwritten as well, so a size saved earlier does not survive the next
    // showing of the view.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("PaddockYearSize"), 0);
    for (TInfoPanel *panel : InfoPanels) {
        QFont f = panel->PanelGrid->font();
        f.setPointSize(GridFontSize);
        panel->PanelGrid->setFont(f);
        QFont t = panel->TitleLabel->font();
        t.setPointSize(TitleFontSize);
        panel->TitleLabel->setFont(t);
        panel->TitleLabel->setVisible(TitleLabelsVisible);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Paddock list, selector and selection

void TPdkYearForm::BuildPaddockList()
{
    // Rebuilds the outline in two levels: farms at level 1, and paddocks at level 2 with the
    // paddock ID in the node's Data. ItemOfPaddock, SelectPaddockByPath and ReadSelection depend
    // on this shape. Item numbers change with a rebuild, so callers note the old selection
    // beforehand and restore it afterwards.
    moPdkYearList->BeginUpdate();
    // Runs on the early returns below and also when the query raises an error. Without it the
    // outline would stay locked for updates and the global budget mode would remain set for other
    // screens.
    auto ended = qScopeGuard([this] {
        moPdkYearList->EndUpdate();
        PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    });
    // Cleared before the season is checked, so an invalid season leaves an empty list rather than
    // the paddocks of the previous one.
    moPdkYearList->Clear();
    PadGlobals::SetBudgetMode(BudgetMode, BudgetID);
    if (YearList->currentText().isEmpty() && YearList->count() == 0)
        return;
    const QString plural = Global::FarmPaddockTermsCapitalised().PaddockPlural;
    if (BudgetMode) {
        moPdkYearList->setToolTip(QString());
    } else {
        bool ok = false;
        // toInt is used just for its success flag. "2023 " passes after trimming, while "23/24"
        // brings up the message and returns the focus to the box.
        YearList->currentText().trimmed().toInt(&ok);
        if (!ok) {
            VekMessage::ShowMessageBox(MessageCaption(), QStringLiteral("Please Note"),
                                       QStringLiteral("Invalid Season has been entered"), 2, VekMessage::taCenter);
            YearList->setFocus();
            return;
        }
        moPdkYearList->setToolTip(QStringLiteral("%1 worked on for season %2").arg(plural, YearList->currentText()));
    }
    // Works on a copy of the query text, so the conditions added below do not pile up in the
    // shared query from one rebuild to the next.
    QString sql = dbRecs::GetRecs()->Query(QStringLiteral("FPYStats"))->SQLText();
    if (BudgetMode)
        dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(BudgetID, false, QStringLiteral("FPYStats_Budget")));
    else
        dbUtil::InsertSQLWhere(sql, QStringLiteral("FPYStats.[Year] = ") + dbUtil::QuoteSQLString(Season));
    if (!Features.GeneralOverheads)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("PaddockListAll.FarmID <> -20"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    // A start value meant to differ from the first farm's name, so that the first row opens a farm
    // node. Nodes are opened on a change of name, so the rows of a farm must arrive together:
    // North, North, South gives two nodes, but North, South, North would give three.
    QString previous = QStringLiteral("$$$");
    int farmItem = 0, overheadsItem = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        // Skipped before the farm node is made, so a farm that is filtered out does not appear as
        // an empty heading.
        if (!FarmFilterServices::IsFarmIncluded(farm))
            continue;
        if (farm != previous) {
            farmItem = moPdkYearList->AddChild(0, farm);
            previous = farm;
            if (Features.GeneralOverheads && !overheadsItem &&
                q->FieldByName(QStringLiteral("FarmID"))->AsInteger() == OverheadsFarmID)
                overheadsItem = farmItem;
        }
        moPdkYearList->AddChildObject(farmItem, q->FieldByName(QStringLiteral("Pdk"))->AsString(),
                                      Global::IDSlot(q->FieldByName(QStringLiteral("PdkID"))->AsInteger()));
    }
    // Moves the overheads farm behind the last farm, wherever the query sorted it. The stored item
    // number is still right at this point because the later nodes were added after it. Nothing
    // moves when it is already last.
    if (overheadsItem) {
        TOutlineNode *node = moPdkYearList->Items(overheadsItem);
        TOutlineNode *root = moPdkYearList->RootNode();
        TOutlineNode *last = root->GetNode(root->ChildCount() - 1);
        if (last != node)
            moPdkYearList->Move(last->Index(), overheadsItem, oaAdd);
    }
    moPdkYearList->FullExpand();
}

void TPdkYearForm::FillSeasonList(const QString &Wanted)
{
    // Index changes send no signals here; the callers do their own refresh once the list is
    // complete.
    const QSignalBlocker block(YearList);
    if (BudgetMode) {
        PABR::FillBudgetNamesCombo(YearList, false);
        int index = -1;
        for (int i = 0; i < YearList->count(); ++i)
            if (Global::SlotID(Global::ItemObject(YearList, i)) == BudgetID)
                index = i;
        // The remembered budget may be gone from the list. The first entry is taken instead, and
        // BudgetID follows it below so that the box and the ID agree. With an empty list the index
        // stays -1 and ReadBudgetSelection clears the ID.
        if (index < 0 && YearList->count() > 0)
            index = 0;
        YearList->setCurrentIndex(index);
        if (index >= 0)
            BudgetID = Global::SlotID(Global::ItemObject(YearList, index));
    } else {
        PadGlobals::FillYearsComboBox(0, YearList);
        const int index = YearList->findText(Wanted);
        // Falls back to the first listed season. If 2030 is wanted and the list holds 2024 and
        // 2023 in that order, 2024 is selected, and Season below takes that text and not the
        // wanted one.
        YearList->setCurrentIndex(index >= 0 ? index : (YearList->count() > 0 ? 0 : -1));
    }
    Season = YearList->currentText();
    LayoutToolBar();
}

void TPdkYearForm::ReadBudgetSelection()
{
    // Season mode leaves here with MonthlyBudget true and the budget fields untouched. For a
    // budget, a stored BudgetType of 0 means monthly, and 0 is also the default passed for a
    // missing value.
    MonthlyBudget = true;
    if (!BudgetMode)
        return;
    const int index = YearList->currentIndex();
    if (index < 0) {
        BudgetSeason.clear();
        BudgetID = PABR::NoPABRID;
        return;
    }
    BudgetID = Global::SlotID(Global::ItemObject(YearList, index));
    const QString where = PABR::BuildPABRIDWhere(BudgetID);
    MonthlyBudget = PABR::GetPABRValue(QStringLiteral("BudgetType"), where, 0, true).toInt() == 0;
    BudgetSeason = PABR::GetPABRValue(QStringLiteral("Season"), where, QString(), true).toString();
}

// Gives the outline item number of a paddock, or 0 when it is not listed; items count from 1, so 0
// is free to mean none. Farm nodes are passed over because their Data holds no paddock ID.
int TPdkYearForm::ItemOfPaddock(int APdkID)
{
    for (int i = 1; i <= moPdkYearList->ItemCount(); ++i) {
        TOutlineNode *node = moPdkYearList->Items(i);
        if (node->Level() == 2 && Global::SlotID(node->Data) == APdkID)
            return i;
    }
    return 0;
}

// The full path of farm and paddock identifies a selection across rebuilds, where an item number
// would not. It is empty when nothing is selected.
QString TPdkYearForm::SelectedPath()
{
    const int item = moPdkYearList->SelectedItem();
    if (item <= 0)
        return QString();
    return moPdkYearList->Items(item)->GetFullPath();
}

// Looks for paddock nodes only, ignoring case. The path of a farm node therefore finds nothing,
// and a selected farm is dropped when the season changes. On failure the current selection is left
// as it was, and the caller has to reset it.
bool TPdkYearForm::SelectPaddockByPath(const QString &Path)
{
    if (Path.isEmpty())
        return false;
    for (int i = 1; i <= moPdkYearList->ItemCount(); ++i) {
        TOutlineNode *node = moPdkYearList->Items(i);
        if (node->Level() == 2 && node->GetFullPath().compare(Path, Qt::CaseInsensitive) == 0) {
            moPdkYearList->SetSelectedItem(i);
            return true;
        }
    }
    return false;
}

void TPdkYearForm::RefreshAndSelect(int AFarmID, int APdkID, const QString &ASeason)
{
    Q_UNUSED(AFarmID);
    PABR::Context().PABRConversion = 0;
    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    FillSeasonList(ASeason);
    ReadBudgetSelection();
    // Read before BuildPaddockList clears the outline. It serves as a fallback: after a paddock is
    // deleted, the one that moved into its place gets selected, as long as the number is still
    // within the list.
    const int previous = moPdkYearList->SelectedItem();
    BuildPaddockList();
    const int item = ItemOfPaddock(APdkID);
    // The click step runs once, after the item is set.
    auto handler = std::move(moPdkYearList->OnChange);
    // A moved-from function object has no guaranteed state, so it is emptied explicitly. Any
    // selection change below then triggers nothing.
    moPdkYearList->OnChange = nullptr;
    if (item > 0)
        moPdkYearList->SetSelectedItem(item);
    else if (previous > 0 && previous <= moPdkYearList->ItemCount())
        moPdkYearList->SetSelectedItem(previous);
    else
        moPdkYearList->ResetSelectedItem();
    moPdkYearList->OnChange = std::move(handler);
    // With a selection the click step runs in full, overheads included. Without one, FilterData
    // still has to run to clear the figures and records of the earlier paddock.
    if (moPdkYearList->SelectedItem() > 0)
        moPdkYearListClick();
    else
        FilterData();
}

void TPdkYearForm::YearListClick()
{
    Global::BeginBusyCursor();
    auto done = qScopeGuard([] { Global::EndBusyCursor(); });
    // The order of these steps matters: the budget ID is needed by the list query, and the
    // selected path has to be taken before BuildPaddockList clears the outline.
    Season = YearList->currentText();
    ReadBudgetSelection();
    const QString path = SelectedPath();
    BuildPaddockList();
    auto handler = std::move(moPdkYearList->OnChange);
    moPdkYearList->OnChange = nullptr;
    const bool found = SelectPaddockByPath(path);
    if (!found)
        moPdkYearList->ResetSelectedItem();
    moPdkYearList->OnChange = std::move(handler);
    if (found)
        moPdkYearListClick();
    else
        FilterData();
}

// The next listed season above (Up) or below the current one; nothing at either end.
void TPdkYearForm::StepSeason(bool Up)
{
    if (Busy || YearList->count() == 0)
        return;
    // Compares the numbers and not the positions, so the list may be sorted either way and a typed
    // season need not be in it. With 2024, 2022 and 2021 listed and 2023 typed, Up goes to 2024
    // and Down to 2022.
    const int current = YearList->currentText().toInt();
    int best = -1;
    for (int i = 0; i < YearList->count(); ++i) {
        const int s = YearList->itemText(i).toInt();
        const bool beyond = Up ? s > current : s < current;
        const bool closer =
            best < 0 || (Up ? s < YearList->itemText(best).toInt() : s > YearList->itemText(best).toInt());
        // Keeps the nearest season on the wanted side: going up from 2021 with 2024 and 2022
        // listed, 2024 is taken first and then replaced by 2022.
        if (beyond && closer)
            best = i;
    }
    if (best < 0)
        return;
    YearList->setCurrentIndex(best);
    YearListClick();
}

void TPdkYearForm::SeasonSpinUpClick()
{
    StepSeason(true);
}

void TPdkYearForm::SeasonSpinDownClick()
{
    StepSeason(false);
}

void TPdkYearForm::moPdkYearListClick()
{
    // These point into grids and data sets that FilterData is about to close and fill again, so
    // they are dropped first.
    ActiveGrid = nullptr;
    CurrentDataSet = nullptr;
    CurrentRowInfo = nullptr;
    ReadSelection();
    // Worked out before FilterData because ShowTitleAndTotals takes the paddock's share from them.
    // They stay 0 for the overheads farm, which must not be charged with its own costs.
    OverheadsTotal = 0;
    TotalArableArea = 0;
    if (Features.GeneralOverheads && FarmID != OverheadsFarmID && !SelFarmName.isEmpty()) {
        try {
            // A budget's overheads are those of its season shown here.
            OverheadsTotal = OverheadsGlobal::GetOnFarmOverheadsTotalValue(
                0, BudgetMode ? BudgetID : 0, BudgetMode ? BudgetSeason : Season, 0,
                BudgetMode ? QStringLiteral("([Year] = %1)").arg(dbUtil::QuoteSQLString(BudgetSeason)) : QString());
            TotalArableArea = OverheadsGlobal::SumCurrentPaddockField(0, 0, QStringLiteral("AArea"), QString());
        } catch (...) {
            // A failure is reported, but the view still refreshes below, so the new selection and
            // the shown records do not drift apart.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.moPdkYearListClick()"));
        }
    }
    FilterData();
}

// Turns the season box and the outline selection into Season, FarmID, PdkID and the two names. A
// farm node gives a farm with PdkID -1, and no selection gives -1 for both IDs. The result is true
// only when both a farm and a paddock are selected.
bool TPdkYearForm::ReadSelection()
{
    Season = YearList->currentText();
    SelFarmName.clear();
    SelPdkName.clear();
    FarmID = -1;
    PdkID = -1;
    const int item = moPdkYearList->SelectedItem();
    if (item > 0) {
        TOutlineNode *node = moPdkYearList->Items(item);
        TOutlineNode *farm = node->Level() == 2 ? node->Parent() : node;
        SelFarmName = farm->Text;
        if (node->Level() == 2) {
            SelPdkName = node->Text;
            PdkID = Global::SlotID(node->Data);
        }
        // The general overheads name is preferred when it is set. A match gives the fixed
        // overheads ID directly, without a lookup by name.
        const QString overheads =
            AreaInfo::GeneralOverheadsName.isEmpty() ? AreaInfo::OverheadsFarmName : AreaInfo::GeneralOverheadsName;
        if (Features.GeneralOverheads && SelFarmName.compare(overheads, Qt::CaseInsensitive) == 0)
            FarmID = OverheadsFarmID;
        else
            FarmID = dBLists::GetFarmIDByName(SelFarmName);
    }
    // Done after the farm lookup, which needs the name as it is listed. "Hill & Dale" becomes
    // "Hill && Dale", so these two fields are meant for captions and must not be used to search by
    // name.
    SelFarmName.replace(QLatin1Char('&'), QStringLiteral("&&"));
    SelPdkName.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return !SelFarmName.isEmpty() && !SelPdkName.isEmpty();
}

// ---------------------------------------------------------------------------------------------------------------
// Refresh and the summary header

int TPdkYearForm::RecordKindFlags() const
{
    // Builds the bit mask handed to FilterRecs: 1 for actuals, 4 for plans, 16 for verifiable
    // records. Actuals and plans together give 5.
    int flags = 0;
    if (ShowActuals1->isChecked())
        flags |= 1;
    // Plans also need their menu item to be shown, so the crop-only edition, which hides it, does
    // not ask for them.
    if (ShowPlans1->isChecked() && ShowPlans1->isVisible())
        flags |= 4;
    if (ShowVerifiable1->isChecked())
        flags |= 16;
    return flags;
}

void TPdkYearForm::FilterData()
{
    // The common end of every selection or filter change. The old data sets are closed first, then
    // the selection is read again from the controls, then the title and totals are written, and
    // the records come last.
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    MasterPanel->hide();
    CurrentDataSet = nullptr;
    Global::CloseDiaryDatasets({Global::cddo_PdkYear});
    ReadSelection();
    // The bands describe rows of the data sets just closed, so they must not outlive them.
    JobBands.clear();
    LastBandOfGrid.clear();
    // Runs before the paddock test because it also writes the title for the case where no paddock
    // is selected.
    ShowTitleAndTotals();
    if (PanelMode & 2) {
        dbRecs::CloseRecsDatasets(false);
        // The diary's grid helpers read the mode from the form.
        setProperty("BudgetMode", BudgetMode);
        setProperty("BudgetID", BudgetID);
        PadGlobals::ClearDiaryGrid(RecommendationsGrid, ShowFins, ShowPlanNo);
        SizeRecommendationColumns();
    }
    // A farm heading or an empty selection has PdkID -1 and goes to the branch that closes the
    // data sets.
    if (PdkID > 0) {
        SuspendPainting();
        auto resume = qScopeGuard([this] { ResumePainting(); });
        if (!BudgetMode) {
            const int flags = RecordKindFlags();
            for (TInfoPanel *panel : InfoPanels) {
                if (!panel->ShowPanel)
                    continue;
                // The grids follow the reopening (their columns are rebuilt from the new fields).
                FilterRecs(FindDataSet(panel->DataSetName), flags);
            }
        }
        FillRecommendationsGrid();
        // The record panels belong to season mode. In budget mode MasterPanel stays hidden and the
        // recommendations grid alone shows the records.
        if (!BudgetMode) {
            ArrangePanels(false);
            MasterPanel->show();
        }
        SizeRecommendationColumns();
        RestoreGridFocus();
        if (!BudgetMode)
            ArrangePanels(false);
    } else {
        for (TovQuery *q : RecDatasets)
            q->Close();
    }
    Commands->UpdateCommandStates();
    LayoutToolBar();
}

void TPdkYearForm::SetupRainfallPanel()
{
    QVariant start;
    Formulae::GetFormulaeValue(QStringLiteral("gsrstart"), 4, dbUtil::CurrentDataAlias, start);
    const int gsr = start.toInt();
    // The setting has to be 1, 2 or 3. A missing value reads as 0 and hides the rainfall lines, as
    // does budget mode.
    const bool visible = (Features.Rainfall || Features.Weather) && !Features.Horticulture && !BudgetMode &&
                         Features.SeasonViewR && gsr >= 1 && gsr <= 3;
    for (QLabel *l : {RainfallTitle, GSR, TotalRain, lGSR, lTotal})
        l->setVisible(visible);
    if (visible) {
        Panel2->setFixedHeight(130);
        // Placeholders that stand until ShowTitleAndTotals finds a rain gauge with a row for the
        // season.
        RainfallTitle->setText(QStringLiteral("No Rainfall records"));
        for (QLabel *l : {RainfallTitle, GSR, TotalRain, lGSR, lTotal}) {
            l->setCursor(Qt::PointingHandCursor);
            l->setToolTip(QStringLiteral("Show Rainfall Recording..."));
        }
        lGSR->setText(QStringLiteral("G.S.R. :"));
        lTotal->setText(QStringLiteral("Total :"));
        GSR->setText(QStringLiteral("(Unavailable)"));
        TotalRain->setText(QStringLiteral("(Unavailable)"));
    } else {
        Panel2->setFixedHeight(75);
    }
}

void TPdkYearForm::ShowTitleAndTotals()
{
    // The gauge and the figures are reset before anything is looked up. Wherever the method leaves
    // early or an error is trapped, the labels then read unavailable instead of keeping the
    // previous paddock's values.
    RainGaugeID = 0;
    for (QLabel *l : {Exp, Inc, Net}) {
        l->setText(QStringLiteral("(Unavailable)"));
        l->setStyleSheet(QStringLiteral("color: black"));
    }
    SetupRainfallPanel();
    const QString paddockWord = Global::FarmPaddockTermsCapitalised().Paddock;
    QString title;
    if (PdkID <= 0) {
        const QString none = QStringLiteral(" (No %1 selected)").arg(paddockWord);
        if (BudgetMode)
            title = Global::ApplyTerminologyToText(QStringLiteral("Paddock Budget")) + QLatin1Char(' ') + BudgetSeason +
                    QStringLiteral(" : ") + SelFarmName + none;
        else
            title = Season + QLatin1Char(' ') + SelFarmName + none;
        pnlDiaryTitle->setText(title + Global::TerminologyMarker);
        return;
    }
    if (BudgetMode)
        title = Global::ApplyTerminologyToText(QStringLiteral("Paddock Budget")) + QLatin1Char(' ') + BudgetSeason +
                QStringLiteral(" : ") + SelFarmName + QStringLiteral(" : ") + SelPdkName;
    else
        title = Season + QStringLiteral("  ") + SelFarmName + QStringLiteral(" : ") + SelPdkName;
    pnlDiaryTitle->setText(title + Global::TerminologyMarker);
    try {
        double area = 0;
        int gauge = 0;
        bool current = false;
        {
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT AArea, [Size], GaugeID, IsCurrent FROM PdkStats WHERE (PdkID = %1) AND %2")
                    .arg(PdkID)
                    .arg(AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats"))),
                dbUtil::ooReRaise);
            if (q->IsEmpty()) {
                Global::ResetBusyCursor();
                VekMessage::ShowMessageBox(MessageCaption(), QStringLiteral("Problem"),
                                           SelFarmName + QStringLiteral(" / ") + SelPdkName +
                                               QStringLiteral(" not found in Paddock List Table?!"),
                                           2, VekMessage::taCenter);
            } else {
                area = q->FieldByName(QStringLiteral("AArea"))->AsFloat();
                gauge = q->FieldByName(QStringLiteral("GaugeID"))->AsInteger();
                current = q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
            }
        }
        // A gauge ID below 0 counts as none and becomes 0, the value the rainfall screen then
        // receives when the box is clicked.
        RainGaugeID = std::max(gauge, 0);
        if (RainfallTitle->isVisible() && gauge > 0) {
            // The station-year's row holds the year's rainfall and its growing-season share.
            std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT Rain, Gsr FROM MonthTot WHERE (GaugeID = :GaugeID) AND ([Year] = :Year)"),
                {{QStringLiteral("GaugeID"), gauge}, {QStringLiteral("Year"), Season}});
            if (!q->IsEmpty()) {
                const QString unit = QLatin1Char(' ') + Global::GetRainUnitShortNameDot();
                RainfallTitle->setText(QStringLiteral("Rainfall : \"%1\"").arg(dBLists::GetRainGaugeName(gauge)));
                TotalRain->setText(SysUtils::FloatToStr(q->FieldByName(QStringLiteral("Rain"))->AsFloat()) + unit);
                GSR->setText(SysUtils::FloatToStr(q->FieldByName(QStringLiteral("Gsr"))->AsFloat()) + unit);
                lTotal->setText(Season + QStringLiteral(" Total :"));
                lGSR->setText(Season + QStringLiteral(" G.S.R. :"));
            }
        }
        QString sql = dbRecs::GetRecs()->Query(QStringLiteral("FPYStats"))->SQLText();
        if (!BudgetMode) {
            dbUtil::InsertSQLWhere(sql,
                                   Global::GetPdkYearWhereClause(PdkID, Season, false, QStringLiteral("FPYStats")));
        } else {
            // ApplyMode may already have put the budget table names into the shared query. The
            // replacement is made only when they are missing, so the name is not changed twice.
            if (!sql.contains(QStringLiteral("FPYStats_Budget"), Qt::CaseInsensitive))
                dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("FPYStats"), QStringLiteral("FPYStats_Budget"));
            dbUtil::InsertSQLWhere(
                sql, PABR::BuildBudgetIDPdkIDWhere(BudgetID, PdkID, false, QStringLiteral("FPYStats_Budget")));
        }
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        if (q->IsEmpty())
            return;
        double expenses = q->FieldByName(QStringLiteral("Total"))->AsFloat();
        const double income = q->FieldByName(QStringLiteral("Income"))->AsFloat() +
                              q->FieldByName(QStringLiteral("OtherIncome"))->AsFloat();
        double net = q->FieldByName(QStringLiteral("Net"))->AsFloat();
        // Adds the paddock's share of the farm overheads, which counts as 0 for a paddock that is
        // not current. With expenses of 2000, a stored net of 800, a share of 500 and an area of
        // 50, the labels show 50 for expenses and 6 for net.
        if (Features.GeneralOverheads && FarmID != OverheadsFarmID) {
            const double share =
                current
                    ? OverheadsGlobal::CalculateProRateredOverheadTotalForArea(OverheadsTotal, area, TotalArableArea)
                    : 0.0;
            expenses += share;
            net -= share;
        }
        // The figures are per unit of area, so an area of 0 or less gets a text of its own instead
        // of a division.
        if (area > 0) {
            const QString unit = QStringLiteral(" / ") + Global::GetAreaUnitShortName();
            Exp->setText(CurrencyText(expenses / area) + unit);
            Inc->setText(CurrencyText(income / area) + unit);
            Net->setText(CurrencyText(net / area) + unit);
            // A net of exactly 0 counts as not negative and stays black.
            Net->setStyleSheet(net >= 0 ? QStringLiteral("color: black") : QStringLiteral("color: red"));
        } else {
            for (QLabel *l : {Exp, Inc, Net})
                l->setText(QStringLiteral("(Area = 0!)"));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.ShowTitleAndTotals()"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Settings, hiding, closing, refreshing

void TPdkYearForm::SaveSettings()
{
    // 145 is used when the splitter has no sizes to report.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("PaddockYearWidth"), HSplit->sizes().value(0, 145));
    // A budget stores its ID, which ShowPdkYearView reads back as the budget to open next time.
    // The recommendations height is stored in season mode only, and just while the panel is
    // visible, so the height of a hidden panel does not replace the user's setting.
    if (BudgetMode)
        ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), BudgetID);
    else if (RecommendationsPanel->isVisible())
        ConfigFiler::SetConfigInteger(5, QStringLiteral("PaddockYearRecHght"), RecommendationsPanel->height());
    if (LayoutChanged)
        SaveLayout();
}

// Registered as the view's OnHide step. It does nothing while Busy, so a hide that arrives during
// docking in ShowPdkYearView neither saves half-set values nor closes what is being opened.
void TPdkYearForm::HideView()
{
    if (Busy)
        return;
    SaveSettings();
    if (!Features.CropOnlyEdition)
        PadGlobals::ShowDiaryStatusBarLegend(0);
    RecommendationsPanel->hide();
    Global::CloseDiaryDatasets({Global::cddo_PdkYear});
    // Puts the shared queries back on the season tables, so that a budget shown here does not
    // affect the screens that use them next.
    PadGlobals::SetPABRTableNamesForObject(dbRecs::GetRecs(), false);
}

void TPdkYearForm::hideEvent(QHideEvent *Event)
{
    QWidget::hideEvent(Event);
}

bool TPdkYearForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The rain box opens the rainfall of the paddock's station and the season.
    if (Event->type() == QEvent::MouseButtonRelease &&
        (Watched == RainfallTitle || Watched == lGSR || Watched == GSR || Watched == lTotal || Watched == TotalRain) &&
        RainfallTitle->isVisible()) {
        // Passes the gauge of the selected paddock, 0 when it has none, and the season as a
        // number. Returning true ends the handling of the click here.
        ScafoldCommands::OpenScreenFor(QStringLiteral("Rainfall Recording"),
                                       ScafoldCommands::Screen<"ShowRainfallRecording">(),
                                       {RainGaugeID, Season.toInt(), 0}, QStringLiteral("TPdkYearForm.RainfallClick()"));
        return true;
    }
    // VSplit is watched before MasterPanel and RecommendationsGrid are created, so the pointers
    // are tested before any resize is acted on.
    if (Event->type() != QEvent::Resize || !MasterPanel || !RecommendationsGrid)
        return QWidget::eventFilter(Watched, Event);
    if (Watched == MasterPanel->viewport() && Event->type() == QEvent::Resize && !BudgetMode && !Busy)
        ArrangePanels(false);
    // The recommendations panel keeps its stored height while the record area takes its size, until the user
    // moves the splitter.
    if (Watched == VSplit && !FRecHeightApplied)
        ApplyRecommendationsHeight();
    // The diary's column layout shares out the grid's own width.
    if (Watched == VSplit || Watched == RecommendationsGrid)
        SizeRecommendationColumns();
    return QWidget::eventFilter(Watched, Event);
}

// Saves and takes the panel out of the main window, if it is the one docked there. The form is not
// deleted, so the next ShowPdkYearView finds it with its last selection.
void TPdkYearForm::CloseView()
{
    SaveSettings();
    if (Global::MainPanel() == ParentPanel)
        Global::SetMainPanel(nullptr);
}

void TPdkYearForm::RefreshView(quint8 Options)
{
    // The creator reselects everything itself when it ends.
    if (Busy)
        return;
    // Bit 1 asks for the season or budget list to be filled again; without it just the outline and
    // the records are refreshed. If the old position is past the end of the new list the first
    // entry is taken, or none when the list is empty.
    if (Options & 1) {
        const int index = YearList->currentIndex();
        const QSignalBlocker block(YearList);
        if (BudgetMode)
            PABR::FillBudgetNamesCombo(YearList, false);
        else
            PadGlobals::FillYearsComboBox(0, YearList);
        YearList->setCurrentIndex(index >= 0 && index < YearList->count() ? index : (YearList->count() ? 0 : -1));
    }
    YearListClick();
}

// Builds the mask of legend entries for the status bar. The base is 3, or 7 with actuals shown;
// plans add 8, recommendations 16 and verifiable records 32. Actuals, plans and recommendations
// together give 31. Budget mode and the crop-only edition give 0.
int TPdkYearForm::StatusBarLegendFlags() const
{
    if (Features.CropOnlyEdition || BudgetMode)
        return 0;
    int flags = ShowActuals1->isChecked() ? 7 : 3;
    if (ShowPlans1->isChecked())
        flags |= 8;
    if (ShowRecommendations1->isChecked())
        flags |= 16;
    if (ShowVerifiable1->isChecked())
        flags |= 32;
    return flags;
}

void TPdkYearForm::ShowStatusBarLegend()
{
    // The crop-only edition leaves the status bar alone altogether, whereas budget mode goes on
    // and passes 0.
    if (Features.CropOnlyEdition)
        return;
    PadGlobals::ShowDiaryStatusBarLegend(StatusBarLegendFlags());
}

// ---------------------------------------------------------------------------------------------------------------

namespace PdkYearView {

// Null until the view has been shown for the first time, and again after FreePdkYearView.
TPdkYearForm *PdkYearForm()
{
    return Form().data();
}

// Creates the form on first use, sets it to the wanted mode, docks its panel and selects the
// paddock. A FarmID or PdkID of 0 and an empty Season mean keep what the form has. The mode, the
// options and the table names have to be in place before RefreshAndSelect, which runs the queries.
void ShowPdkYearView(bool Embedded, int FarmID, int PdkID, bool Budget, const QString &Season)
{
    QWidget *main = Global::MainForm();
    // A disabled main window means that a showing is already under way or that something else
    // blocks input. Disabling it below keeps a second call from starting inside this one, and the
    // guard enables it again on every way out.
    if (main && !main->isEnabled())
        return;
    if (main)
        main->setEnabled(false);
    auto enable = qScopeGuard([main] {
        if (main)
            main->setEnabled(true);
    });
    Global::ResetBusyCursor();
    TPdkYearForm *form = Form();
    if (form) {
        // Has to come before BudgetMode is changed below, because SaveSettings decides by the old
        // mode what to store.
        form->SaveSettings();
    } else {
        form = new TPdkYearForm;
        Form() = form;
        form->Season = QString::number(SysUtils::YearOf(SysUtils::Date()));
        Global::TDiaryView view;
        view.Kind = Global::dvPdkYear;
        view.Form = form;
        view.ParentPanel = form->ParentPanel;
        view.Refresh = [form](quint8 Flags) { form->RefreshView(Flags); };
        view.OnHide = [form](QWidget *) { form->HideView(); };
        // Registered once, when the form is created. The callbacks hold a plain pointer to the
        // form, so the registration must be removed before the form is deleted.
        Global::RegisterDiaryView(view);
    }
    // Kept aside: refreshes on the way (closing datasets, docking) re-read the selection from the controls.
    const QString season = Season.isEmpty() ? form->Season : Season;
    const int farmID = FarmID != 0 ? FarmID : form->FarmID;
    const int pdkID = PdkID != 0 ? PdkID : form->PdkID;
    // From here until the function ends, RefreshView and HideView return at once, and the buttons
    // that test Busy do nothing.
    form->Busy = true;
    auto notBusy = qScopeGuard([form] { form->Busy = false; });
    form->Embedded = Embedded;
    form->ReadFeatures();
    form->MasterPanel->hide();
    Global::CloseDiaryDatasets({Global::cddo_PdkYear});
    // The data sets above are closed while the table names still match the previous mode;
    // ApplyMode sets the names for the new one later.
    PadGlobals::SetPABRTableNamesForObject(dbRecs::GetRecs(), false);
    form->CurrentDataSet = nullptr;
    form->ActiveGrid = nullptr;

    form->ShowFins = ConfigFiler::GetConfigBoolean(5, QStringLiteral("ShowFins"), true);
    form->ShowAreaUnits = ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadShowAreaUnits"), false);
    form->BudgetMode = Budget;
    // Screens of other parts (the budget favourites, the diary's grid helpers) read the mode from the form.
    form->setProperty("BudgetMode", Budget);
    form->BudgetID = PABR::NoPABRID;
    form->MonthlyBudget = true;
    // This is just a wish: FillSeasonList replaces it with the first budget when the stored one is
    // no longer listed.
    if (Budget)
        form->BudgetID = ConfigFiler::GetConfigInteger(3, QStringLiteral("PABRLastBudget"), PABR::NoPABRID);
    try {
        // A failure here is reported and the view opens all the same.
        FarmFilterServices::RefreshFarmFilter();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.RefreshFarmFilter()"));
    }
    form->ApplyActivityFilter();

    // Menus.
    form->AssignProjectForJob->setVisible(form->Features.Projects);
    form->AssignProjectSeparator->setVisible(form->Features.Projects);
    form->ShowActuals1->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ShowActuals"), true));
    form->ShowPlans1->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ShowPlans"), true));
    form->ShowRecommendations1->setChecked(
        ConfigFiler::GetConfigBoolean(5, QStringLiteral("ShowRecommendations"), true));
    const bool crop = form->Features.CropOnlyEdition;
    form->ShowPlans1->setVisible(!crop);
    form->ShowRecommendations1->setVisible(!crop);
    // Unchecked as well as hidden, so a stored setting cannot keep an option switched on that the
    // user can no longer see or change.
    if (crop) {
        form->ShowPlans1->setChecked(false);
        form->ShowRecommendations1->setChecked(false);
    }
    form->btnConvert->setEnabled(!crop);
    form->ActivityPlanningReports->setEnabled(!crop);
    form->RecommendationReports->setEnabled(!crop);
    form->UpdatePlanNumberOption(true);
    form->ShowVerifiable1->setVisible(false);
    form->ShowVerifiable1->setChecked(false);
    form->ConvertToVerifiable->setVisible(false);
    form->ConvertToActual->setVisible(true);
    form->ApplyDisplaySize();

    // Dock.
    Global::BeginBusyCursor();
    {
        auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
        // A panel that is already docked stays where it is. Otherwise the current panel is taken
        // out first, so that it leaves before this one comes in.
        if (Global::MainPanel() != form->ParentPanel) {
            Global::SetMainPanel(nullptr);
            Global::SetMainPanel(form->ParentPanel);
        }
        // Runs after docking and before the selection, as it sets the table names and builds the
        // grids that RefreshAndSelect then fills.
        form->ApplyMode();
        form->MasterPanel->setVisible(!Budget);
        // The main window shows ParentPanel, so the form's own window is kept hidden.
        form->hide();
        form->RefreshAndSelect(farmID, pdkID, season);
    }
    form->ReadSelection();
    form->moPdkYearList->setFocus();
    if (Budget)
        form->RecommendationsGrid->setFocus();
    else
        form->FocusFirstGridWithData();
}

void RefreshView(quint8 Options)
{
    // Without a form there is nothing to refresh, and the view is not created for it.
    if (TPdkYearForm *form = Form())
        form->RefreshView(Options);
}

void ShowStatusBarLegend()
{
    if (TPdkYearForm *form = Form())
        form->ShowStatusBarLegend();
}

void FreePdkYearView()
{
    // The order matters: the panel leaves the main window first, then the callbacks that hold the
    // form pointer are removed, and only then is the form deleted.
    if (TPdkYearForm *form = Form()) {
        if (Global::MainPanel() == form->ParentPanel)
            Global::SetMainPanel(nullptr);
        Global::UnregisterDiaryView(form);
        delete form;
    }
    Form() = nullptr;
}

void RegisterPdkYearViewCommands()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPdkYearView"), [](const QVariantList &Args) {
        // The first argument chooses the mode: a number other than 0 opens the budget view, while
        // 0 or no argument opens the season view. The zeros and the empty season keep the form's
        // last paddock and season.
        ShowPdkYearView(true, 0, 0, !Args.isEmpty() && Args.first().toInt() != 0, QString());
        return QVariant(true);
    });
}

} // namespace PdkYearView
