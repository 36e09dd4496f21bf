/*
 * Six modal graph windows on one base form: cumulative growth with feed on offer, one paddock's
 * grazing history, paddocks compared, the feed wedge, age and sex numbers, and wool history. Each
 * constructor builds its controls and series, Setup fills the lists the window has, and
 * RefreshGraph clears the series, fetches results from the calculation functions and plots them.
 * Signals pass through TPastureGraphForm::Guarded, which drops them while Detached is set, so
 * filling a list starts no drawing. The Show functions create a window on the stack, set it up and
 * run it modally, and RegisterGraphs makes them known to the graph chooser by name.
 */
#include "vek/pasture/forms/PastureGraphs.h"

#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/forms/DateRangeDlg.h"
#include "vek/reports/forms/PdkSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>

#include <cmath>

using namespace PastureGraphs;

namespace {

// Returns the widget in its own type, so that creating, naming and assigning fit in one
// expression.
template <class T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

QCheckBox *Box(QWidget *Parent, const char *Name, const QString &Caption, bool Checked)
{
    auto *b = Named(new QCheckBox(Caption, Parent), Name);
    b->setChecked(Checked);
    return b;
}

TLineSeries *Line(TChart &Chart, const char *Name, const QString &Title, const QColor &Color)
{
    auto *s = Chart.Add<TLineSeries>(QLatin1String(Name));
    s->Title = Title;
    s->Color = Color;
    return s;
}

// The mask is read as UTF-8 because one of the wool masks holds a micro sign, which a Latin-1
// reading would turn into two characters.
QString Formatted(const char *Mask, double Value)
{
    return SysUtils::FormatFloat(QString::fromUtf8(Mask), Value);
}

// An empty or non-numeric text gives 1900, so that a period can still be worked out when the box
// holds no usable year.
int ComboYear(const QComboBox *Combo)
{
    bool ok = false;
    const int year = Combo->currentText().toInt(&ok);
    return ok ? year : 1900;
}

// January stands at index 0, so callers add 1 to get the month number. Index 11 preselects
// December, and twelve months ending there make up one calendar year.
void FillMonths(QComboBox *Months)
{
    for (const QString &m : SysUtils::FormatSettings().LongMonthNames)
        Months->addItem(m);
    Months->setCurrentIndex(11);
}

// Months count from 1 but the names from 0. Outside 1 to 12 the result is empty, which also covers
// a month box without a selection: -1 + 1 = 0.
QString ShortMonth(int Month)
{
    return Month >= 1 && Month <= 12 ? SysUtils::FormatSettings().ShortMonthNames[size_t(Month - 1)] : QString();
}

// Frees nothing itself: the caller's form is a stack object and goes when the caller returns. The
// busy cursor is reset first, so that it does not stay over the open window.
void ShowModalFreed(TGraphForm &Form)
{
    Global::ResetBusyCursor();
    KeyForms::ShowModal(&Form);
}

} // namespace

// ---- The base

TPastureGraphForm::TPastureGraphForm(QWidget *Parent) : TGraphForm(Parent)
{
    resize(1100, 720);
    // Lifts the height limits on the panel, so that the rows of controls a derived window adds can
    // decide its height.
    Panel2->setMinimumHeight(0);
    Panel2->setMaximumHeight(QWIDGETSIZE_MAX);
    Controls = new QWidget(Panel2);
    // Controls is still empty here; each derived constructor gives it a layout of its own. Panel2
    // must have a QHBoxLayout, since the cast does not check it, and the stretch of 1 lets the
    // controls take the spare width.
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, Controls, 1);
    Chart().View3D = false;
}

// Detached is tested at the moment the signal arrives, so a handler wrapped once is silent during
// filling and works afterwards. The result keeps a copy of Handler and the bare form pointer; the
// connections name the form as their context, so Qt drops them when it is destroyed.
std::function<void()> TPastureGraphForm::Guarded(std::function<void()> Handler)
{
    return [this, Handler] {
        if (!Detached)
            AppHooks::Guarded(Handler);
    };
}

// ---- Cumulative growth and feed on offer

TCummPGRGraph::TCummPGRGraph(QWidget *Parent) : TPastureGraphForm(Parent)
{
    setObjectName(QStringLiteral("CummPGRGraph"));
    setWindowTitle(QStringLiteral("Cummulative PGR Graph"));
    auto *grid = new QGridLayout(Controls);
    grid->setContentsMargins(4, 2, 4, 2);
    cbYearStyle = Named(new QComboBox(Controls), "cbYearStyle");
    // The order is a rule: cboYearChange uses the index as the style number, 0 season, 1 calendar
    // year, 2 date span.
    cbYearStyle->addItems({QStringLiteral("Season"), QStringLiteral("Calendar Year"), QStringLiteral("Date Span")});
    cboYear = Named(new QComboBox(Controls), "cboYear");
    btnDateSpan = Named(new QPushButton(QStringLiteral("Select Date Span..."), Controls), "btnDateSpan");
    btnDateSpan->hide();
    Paddocks = Named(new QComboBox(Controls), "Paddocks");
    Paddocks->setMinimumWidth(180);
    cboFOO = Box(Controls, "cboFOO", QStringLiteral("Show Feed on Offer graph"), true);
    cboLimit = Box(Controls, "cboLimit", QStringLiteral("Show Feed on Offer watch limits"), false);
    cboDisplayLb = Box(Controls, "cboDisplayLb", QStringLiteral("Display Value Labels"), true);
    rdbFoo = Named(new QRadioButton(QStringLiteral("FOO"), Controls), "rdbFoo");
    rdbFoo->setChecked(true);
    rdbBudget = Named(new QRadioButton(QStringLiteral("Demand Values in"), Controls), "rdbBudget");
    cboBudget = Named(new QComboBox(Controls), "cboBudget");
    // The plan box counts only while rdbBudget is chosen; the radio buttons' handler switches it
    // on and off.
    cboBudget->setEnabled(false);
    chkHideZero = Box(Controls, "chkHideZero", QStringLiteral("Hide Utilisation where Demand is zero"), true);
    grid->addWidget(new QLabel(QStringLiteral("Period"), Controls), 0, 0);
    grid->addWidget(cbYearStyle, 0, 1);
    grid->addWidget(cboYear, 0, 2);
    grid->addWidget(btnDateSpan, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Paddock / Farm"), Controls), 0, 4);
    grid->addWidget(Paddocks, 0, 5);
    grid->addWidget(cboFOO, 1, 0, 1, 2);
    grid->addWidget(cboLimit, 1, 2, 1, 2);
    grid->addWidget(cboDisplayLb, 1, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Calculate % Utilisation from"), Controls), 2, 0);
    grid->addWidget(rdbFoo, 2, 1);
    grid->addWidget(rdbBudget, 2, 2);
    grid->addWidget(cboBudget, 2, 3);
    grid->addWidget(chkHideZero, 2, 4, 1, 2);
    grid->setColumnStretch(5, 1);
    HelpButton->hide();
    CloseButton->hide();
    AddExtraTileLine1->setVisible(false);

    TChart &chart = Chart();
    chart.Title = {QStringLiteral("Total Dry Matter Production and Feed on Offer")};
    TChartAxis &bottom = chart.BottomAxis();
    bottom.Title = QStringLiteral("Dates");
    bottom.Scale = asDateTime;
    bottom.DateFormat = QStringLiteral("d/MM");
    bottom.LabelAngle = 90;
    chart.LeftAxis().Title = QStringLiteral("Kg Dry Matter/Ha");
    chart.RightAxis().Title = QStringLiteral("% Utilisation");
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Feed On Offer (FOO)");
    Series1->Color = QColor(0x80, 0x80, 0xFF);
    // The bars get dates as X values, like the lines, so that both share the one date axis.
    Series1->AtDates = true;
    Series2 = Line(chart, "Series2", QStringLiteral("Total Dry Matter"), QColor(0, 255, 0));
    Series2->MarksVisible = true;
    Series2->PointersVisible = true;
    Series3 = Line(chart, "Series3", QStringLiteral("FOO at Break of Season"), QColor(255, 0, 255));
    Series4 = Line(chart, "Series4", QStringLiteral("FOO High"), QColor(0, 255, 255));
    Series5 = Line(chart, "Series5", QStringLiteral("FOO Low"), QColor(255, 0x80, 0));
    Series6 = Line(chart, "Series6", QStringLiteral("FOO Residual"), QColor(0x80, 0, 0x80));
    Series7 = chart.Add<TBarSeries>(QStringLiteral("Series7"));
    Series7->Title = QStringLiteral("% Utilisation");
    Series7->AtDates = true;
    Series7->MarksVisible = true;
    // Percentages get the right axis, as beside kilograms per hectare on the left they would
    // hardly show.
    Series7->VerticalAxis = apRight;
    // The list's type is spelled out because bar and line pointers differ and the compiler could
    // not deduce a common one.
    for (TChartSeries *s : std::initializer_list<TChartSeries *>{Series1, Series2, Series3, Series4, Series5, Series6,
                                                                 Series7})
        s->ValueText = [](double V) { return Formatted("#,##0.##", V); };

    // One wrapped handler for the signals that need no more than a new drawing; it takes no
    // arguments, so Qt drops the index or check state they send.
    const auto redraw = Guarded([this] { RefreshGraph(); });
    connect(cbYearStyle, &QComboBox::currentIndexChanged, this, Guarded([this] { cboYearChange(); }));
    connect(cboYear, &QComboBox::currentIndexChanged, this, Guarded([this] { cboYearChange(); }));
    connect(btnDateSpan, &QPushButton::clicked, this, Guarded([this] { btnDateSpanClick(); }));
    connect(Paddocks, &QComboBox::currentIndexChanged, this, redraw);
    connect(cboLimit, &QCheckBox::clicked, this, redraw);
    connect(cboBudget, &QComboBox::currentIndexChanged, this, redraw);
    connect(chkHideZero, &QCheckBox::clicked, this, redraw);
    // The limits are drawn only beside feed on offer, so their box is hidden along with it. It is
    // unticked at each click, so showing feed on offer again starts without limits.
    connect(cboFOO, &QCheckBox::clicked, this, Guarded([this] {
                cboLimit->setVisible(cboFOO->isChecked());
                cboLimit->setChecked(false);
                RefreshGraph();
            }));
    // Both buttons are connected, so the plan box follows the choice in either direction.
    for (QRadioButton *r : {rdbFoo, rdbBudget})
        connect(r, &QRadioButton::clicked, this, Guarded([this] {
                    cboBudget->setEnabled(rdbBudget->isChecked());
                    RefreshGraph();
                }));
    // A repaint is enough here. RefreshGraph leaves this flag alone, so the choice survives later
    // drawings.
    connect(cboDisplayLb, &QCheckBox::clicked, this, Guarded([this] {
                Series2->MarksVisible = Series7->MarksVisible = cboDisplayLb->isChecked();
                Chart1->update();
            }));
}

// Fills the lists with the signals held back, then calls cboYearChange once, which sets the
// period, fills the paddocks and draws. Without a year no period is set and nothing is drawn. Run
// it once per window: a second call would add the plans twice and could remove another year style.
void TCummPGRGraph::Setup()
{
    {
        Detached = true;
        // The guard clears the flag also when reading the names or years throws; otherwise the
        // window would stay deaf to its controls.
        const auto attach = qScopeGuard([this] { Detached = false; });
        for (const TNamedID &plan : PlanNames())
            cboBudget->addItem(plan.Name, plan.ID);
        SeasonRemoved = !CompanySettings::IsPemberlo();
        if (SeasonRemoved)
            cbYearStyle->removeItem(0);
        cbYearStyle->setCurrentIndex(0);
        PadGlobals::FillYearsComboBox(0, cboYear);
        if (cboYear->count() > 0)
            cboYear->setCurrentIndex(0);
    }
    cboLimit->setVisible(cboFOO->isChecked());
    if (cboYear->count() > 0)
        cboYearChange();
}

void TCummPGRGraph::cboYearChange()
{
    // Makes up for the removed season entry, so that 2 means Date Span in either list: without the
    // season it stands at index 1, and 1 + 1 = 2.
    const int style = cbYearStyle->currentIndex() + (SeasonRemoved ? 1 : 0);
    if (style == 2) {
        // The present period and drawing stay until btnDateSpanClick has asked for dates.
        btnDateSpan->show();
        return;
    }
    btnDateSpan->hide();
    PGRGraph::YearPeriod(style, ComboYear(cboYear), StartDate, EndDate);
    FillPaddocks();
    RefreshGraph();
}

void TCummPGRGraph::btnDateSpanClick()
{
    // The dialog works on copies, so cancelling it keeps the period and the chart.
    TDateTime from = StartDate, to = EndDate;
    if (!DateRangeDlg::AskDateRange(from, to))
        return;
    StartDate = from;
    EndDate = to;
    FillPaddocks();
    RefreshGraph();
}

// Goes back to the first paddock of the new list, whatever was chosen before. As this happens with
// the signals held back, nothing is drawn here and the callers have to call RefreshGraph
// afterwards.
void TCummPGRGraph::FillPaddocks()
{
    Detached = true;
    const auto attach = qScopeGuard([this] { Detached = false; });
    Paddocks->clear();
    for (const PGRGraph::TCompareEntry &e : PGRGraph::PaddocksWithRecords(StartDate, EndDate))
        Paddocks->addItem(e.Text, e.ID);
    Paddocks->setCurrentIndex(Paddocks->count() > 0 ? 0 : -1);
}

// Draws from scratch. The running totals come first because the plan's feed on offer, the
// utilisation and the span of the limit lines are worked out from them. Without a paddock the
// chart stays cleared under its plain title.
void TCummPGRGraph::RefreshGraph()
{
    TChart &chart = Chart();
    const QString title = QStringLiteral("Total Dry Matter Production and Feed on Offer");
    for (TChartSeries *s : std::initializer_list<TChartSeries *>{Series1, Series2, Series3, Series4, Series5, Series6,
                                                                 Series7})
        s->Clear();
    chart.Title = {title};
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    PdkID = Paddocks->currentIndex() < 0 ? -999 : Paddocks->currentData().toInt();
    if (PdkID == -999)
        return;
    const std::vector<TPoint> totals = CumulativeTotals(SummedGrowth(PdkID, StartDate, EndDate));
    for (const TPoint &p : totals)
        Series2->AddXY(p.Date, p.Value);
    Series1->ShowInLegend = cboFOO->isChecked();
    if (cboFOO->isChecked()) {
        // Stays empty when demand from a plan is chosen but there is no plan to choose; no
        // feed-on-offer bars are drawn then.
        std::vector<TPoint> foo;
        if (rdbFoo->isChecked())
            foo = MeasuredFOO(PdkID, StartDate, EndDate);
        else if (cboBudget->currentIndex() >= 0)
            foo = PlanFOO(totals, PlanStocking(cboBudget->currentData().toInt(), PdkID, StartDate, EndDate),
                          [](int Month) { return dBLists::GetDSEMonth(Month); });
        for (const TPoint &p : foo)
            Series1->AddXY(p.Date, p.Value);
        // Utilisation is worked out from the totals and the feed on offer, so unticking the
        // feed-on-offer box takes these bars away as well.
        for (const TPoint &p : Utilisation(totals, foo, chkHideZero->isChecked()))
            Series7->AddXY(p.Date, p.Value);
    }
    // The limit lines reach from the first total to the last, so an empty list must be ruled out
    // before front() and back() are called.
    const bool limits = cboLimit->isChecked() && cboFOO->isChecked() && !totals.empty();
    for (TLineSeries *s : {Series3, Series4, Series5, Series6})
        s->ShowInLegend = limits;
    if (limits) {
        const TLimitLines lines = LimitLines(ReadWatchLimits(PdkID), totals.front().Date, totals.back().Date);
        const auto plot = [](TLineSeries *S, const std::vector<TPoint> &Points) {
            for (const TPoint &p : Points)
                S->AddXY(p.Date, p.Value);
        };
        plot(Series3, lines.BreakOfSeason);
        plot(Series4, lines.High);
        plot(Series5, lines.Low);
        plot(Series6, lines.Residual);
    }
    // Set last, so that the paddock and period appear in the title only when a paddock was drawn.
    chart.Title = {title + QLatin1Char(' ') + Paddocks->currentText() + QLatin1Char(' ') +
                   SysUtils::DateToStr(StartDate) + QStringLiteral(" - ") + SysUtils::DateToStr(EndDate)};
}

// ---- A paddock's grazing history

namespace {

// Shared by the two grazing windows. Where the program option is off the box is hidden, and as it
// was created unticked it then stays so.
void AddYearsAndPerKm(QComboBox *Years, QCheckBox *PerKm)
{
    Formulae::FillYears(Years);
    if (Years->count() > 0)
        Years->setCurrentIndex(0);
    PerKm->setVisible(ProgramOptions::Flags().ShowinLUPerKm);
}

// With English month names, index 5 and the year 2023 give "Jun 2023".
QString WindowEnd(const QComboBox *Months, const QComboBox *Years)
{
    return ShortMonth(Months->currentIndex() + 1) + QLatin1Char(' ') + Years->currentText();
}

} // namespace

TLSGraph1Form::TLSGraph1Form(QWidget *Parent) : TPastureGraphForm(Parent)
{
    setObjectName(QStringLiteral("LSGraph1Form"));
    setWindowTitle(QStringLiteral("Paddock Grazing Days Histories"));
    auto *grid = new QGridLayout(Controls);
    months = Named(new QComboBox(Controls), "months");
    years = Named(new QComboBox(Controls), "years");
    pdks = Named(new QComboBox(Controls), "pdks");
    pdks->setMinimumWidth(200);
    CheckBox1 = Box(Controls, "CheckBox1", QStringLiteral("Adjust for Feeding and Fodder Conservation?"), false);
    CheckBox2 = Box(Controls, "CheckBox2", QStringLiteral("Show Rainfall?"), true);
    PerKm1 = Box(Controls, "PerKm1", QStringLiteral("Use L.U./Km²?"), false);
    grid->addWidget(new QLabel(QStringLiteral("12 Months Ending"), Controls), 0, 0);
    grid->addWidget(months, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Year"), Controls), 0, 2);
    grid->addWidget(years, 0, 3);
    grid->addWidget(pdks, 0, 4);
    grid->addWidget(CheckBox1, 1, 0, 1, 2);
    grid->addWidget(CheckBox2, 1, 2, 1, 2);
    grid->addWidget(PerKm1, 1, 4);
    grid->setColumnStretch(4, 1);
    TChart &chart = Chart();
    chart.BottomAxis().Title = QStringLiteral("Months");
    chart.LeftAxis().Title = QStringLiteral("L.U. Grazing Days / Unit Area");
    chart.RightAxis().Title = QStringLiteral("Rainfall (mm)");
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("L.U. Grazing Days/Unit Area");
    Series1->MarksVisible = true;
    Series1->ValueText = [](double V) { return Formatted("#,##0.#", V); };
    Series2 = Line(chart, "Series2", QStringLiteral("Monthly Rainfall (mm)"), QColor(0, 0, 255));
    Series2->PointersVisible = true;
    // Rainfall is measured in millimetres, so it has the right axis to itself.
    Series2->VerticalAxis = apRight;
    // A change of month, year or paddock needs the same new reading, so one handler serves the
    // three boxes.
    for (QComboBox *c : {months, years, pdks})
        connect(c, &QComboBox::currentIndexChanged, this, Guarded([this] { pdksChange(); }));
    for (QCheckBox *b : {CheckBox1, CheckBox2, PerKm1})
        connect(b, &QCheckBox::clicked, this, Guarded([this] { pdksChange(); }));
}

// The paddock entries carry area objects that a QComboBox does not delete, so they are freed here.
// The body runs before the base destructor destroys the box, so its items can still be reached.
TLSGraph1Form::~TLSGraph1Form()
{
    dBLists::FreeAreaInfoObjects(pdks);
}

// The boxes are filled with the signals held back and the chart is drawn once at the end.
// Initialising has to be cleared before that call, as pdksChange does nothing while it is set.
void TLSGraph1Form::Setup()
{
    Initialising = true;
    {
        Detached = true;
        const auto attach = qScopeGuard([this] { Detached = false; });
        FillMonths(months);
        AddYearsAndPerKm(years, PerKm1);
        dBLists::FillFarmsAndPaddocks(pdks, dBLists::fpFarmPdkTexts, 0, QString());
        if (pdks->count() > 0)
            pdks->setCurrentIndex(0);
    }
    Initialising = false;
    pdksChange();
}

// A drawing needs a choice in all three boxes: an index of -1 would mean month 0, no year or no
// area object.
void TLSGraph1Form::pdksChange()
{
    if (!Initialising && pdks->currentIndex() >= 0 && months->currentIndex() >= 0 && years->currentIndex() >= 0)
        RefreshGraph();
}

void TLSGraph1Form::RefreshGraph()
{
    Global::BeginBusyCursor();
    // Pairs with BeginBusyCursor also when there is no area or reading the data throws, so that
    // the busy cursor does not stay on.
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    Series1->Clear();
    Series2->Clear();
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    // The cast relies on Setup having filled this box with area objects; an entry without one ends
    // the drawing with the chart cleared.
    const auto *area = static_cast<const TAreaInfo *>(Global::ItemObject(pdks, pdks->currentIndex()));
    if (!area)
        return;
    const TMonthWindow window = MonthWindow(months->currentIndex() + 1, ComboYear(years));
    std::vector<TGrazingMonth> list;
    const bool rain = CheckBox2->isChecked();
    Series2->ShowInLegend = rain;
    // The chart stays empty when this returns false, but the title below is still written and says
    // which paddock and period were asked for.
    if (AnnualGrazing(area->PdkID, CheckBox1->isChecked(), PerKm1->isChecked(), window, rain, list)) {
        for (int i = 0; i < int(list.size()); ++i) {
            // Bars are added by position, and the rainfall gets the same position as its X value,
            // so that bar and point of a month stand together.
            Series1->AddY(list[size_t(i)].Value, list[size_t(i)].Label);
            if (!rain)
                continue;
            // A month without a rainfall figure gets a null point: it keeps its place on the axis
            // and is not shown as 0 mm.
            if (list[size_t(i)].Rain)
                Series2->AddXY(i, *list[size_t(i)].Rain, list[size_t(i)].Label);
            else
                Series2->AddNullXY(i, list[size_t(i)].Label);
        }
    }
    Chart().Title = {SysUtils::Format(QStringLiteral("12 Month Grazing History for %s ending %s"),
                                      {pdks->currentText(), WindowEnd(months, years)})};
}

// ---- The paddocks compared

TlsGraphForm2::TlsGraphForm2(QWidget *Parent) : TPastureGraphForm(Parent), SelectedPdks(std::make_unique<TAreaList>())
{
    setObjectName(QStringLiteral("lsGraphForm2"));
    setWindowTitle(QStringLiteral("Paddock Comparison Graph"));
    auto *grid = new QGridLayout(Controls);
    months = Named(new QComboBox(Controls), "months");
    years = Named(new QComboBox(Controls), "years");
    CheckBox1 = Box(Controls, "CheckBox1", QStringLiteral("Adjust for Feeding and Fodder?"), false);
    CheckBox2 = Box(Controls, "CheckBox2", QStringLiteral("Show Only Stocked Paddocks"), true);
    PerKm1 = Box(Controls, "PerKm1", QStringLiteral("Use L.U./Km²?"), false);
    PdksList = Named(new QPushButton(QStringLiteral("Select Paddocks..."), Controls), "PdksList");
    grid->addWidget(new QLabel(QStringLiteral("12 Months Ending"), Controls), 0, 0);
    grid->addWidget(months, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Year"), Controls), 0, 2);
    grid->addWidget(years, 0, 3);
    grid->addWidget(PdksList, 0, 4);
    grid->addWidget(CheckBox1, 1, 0, 1, 2);
    grid->addWidget(CheckBox2, 1, 2, 1, 2);
    grid->addWidget(PerKm1, 1, 4);
    grid->setColumnStretch(5, 1);
    TChart &chart = Chart();
    // There is one series, and the title and axis already say what it shows.
    chart.LegendVisible = false;
    chart.BottomAxis().Title = QStringLiteral("Paddocks");
    chart.BottomAxis().LabelAngle = 315;
    chart.LeftAxis().Title = QStringLiteral("L.U. Grazing Days/Unit Area");
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Grazing Days");
    Series1->MarksVisible = true;
    Series1->ValueText = [](double V) { return Formatted("#,##0.#", V); };
    for (QComboBox *c : {months, years})
        connect(c, &QComboBox::currentIndexChanged, this, Guarded([this] { pdksChange(); }));
    for (QCheckBox *b : {CheckBox1, CheckBox2, PerKm1})
        connect(b, &QCheckBox::clicked, this, Guarded([this] { pdksChange(); }));
    connect(PdksList, &QPushButton::clicked, this, Guarded([this] { PdksListClick(); }));
}

// An exception leaving a destructor would end the program, so it is caught and reported here. The
// busy cursor is reset first, so that the message does not appear under it.
TlsGraphForm2::~TlsGraphForm2()
{
    try {
        SelectedPdks->ClearAndFree();
    } catch (...) {
        Global::ResetBusyCursor();
        AppHooks::ShowErrorTrap(std::current_exception(), QStringLiteral("Cleanup of Paddock Comparison Graph objects"));
    }
}

// Draws nothing, unlike the grazing history window: the chart stays empty until a control is
// changed or paddocks are selected. The title gets two lines, of which RefreshGraph rewrites the
// second.
void TlsGraphForm2::Setup()
{
    {
        Detached = true;
        const auto attach = qScopeGuard([this] { Detached = false; });
        FillMonths(months);
        AddYearsAndPerKm(years, PerKm1);
    }
    Chart().Title = {MultiClient::GetCurrentClientName() + QStringLiteral(" : Paddock Grazing Days Comparison Graph"),
                     QString()};
}

void TlsGraphForm2::pdksChange()
{
    // A selection of paddocks is not required here: without one, RefreshGraph passes an empty key
    // list and titles the chart as showing all paddocks.
    if (months->currentIndex() >= 0 && years->currentIndex() >= 0)
        RefreshGraph();
}

void TlsGraphForm2::PdksListClick()
{
    // The selector gets this same list to fill, so the earlier choice is taken out first. Keys
    // mirrors the list and is emptied with it.
    SelectedPdks->ClearAndFree();
    Keys.clear();
    QString season = QStringLiteral("9999");
    if (PdkSelector::SelectAreas(season, true, *SelectedPdks, 0))
        pdksChange();
}

void TlsGraphForm2::RefreshGraph()
{
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    Series1->Clear();
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    const TMonthWindow window = MonthWindow(months->currentIndex() + 1, ComboYear(years));
    // Rebuilt from the selection at each drawing, so that the keys handed to the calculation match
    // the paddocks selected.
    Keys.clear();
    for (int i = 0; i < SelectedPdks->Count(); ++i)
        Keys.push_back({SelectedPdks->Items(i)->Pdk, SelectedPdks->Items(i)->Farm});
    // The term is used with a capital letter in the title. The test for an empty text has to come
    // first, since paddock[0] needs a character to stand on.
    QString paddock = Global::FarmPaddockTerms().Paddock;
    if (!paddock.isEmpty())
        paddock[0] = paddock[0].toUpper();
    // With the term "paddocks", no key gives "All Paddocks " and three keys give "3 Select
    // Paddocks "; the blank at the end parts it from the words that follow.
    const QString selection =
        Keys.empty() ? SysUtils::Format(QStringLiteral("All %s "), {paddock})
                     : QString::number(Keys.size()) + SysUtils::Format(QStringLiteral(" Select %s "), {paddock});
    for (const TPaddockBar &b :
         ComparisonBars(Keys, CheckBox1->isChecked(), PerKm1->isChecked(), CheckBox2->isChecked(), window))
        Series1->AddY(b.Value, b.Label);
    // The second line must exist before it is assigned by index. The first, with the client's
    // name, stays as Setup wrote it.
    if (Chart().Title.size() < 2)
        Chart().Title.resize(2);
    Chart().Title[1] = selection + QStringLiteral("12 Month Grazing Histories ending ") + WindowEnd(months, years);
}

// ---- The feed wedge

TlsFeedWedge::TlsFeedWedge(QWidget *Parent) : TPastureGraphForm(Parent)
{
    setObjectName(QStringLiteral("lsFeedWedge"));
    setWindowTitle(QStringLiteral("Paddock Comparison Graph"));
    auto *grid = new QGridLayout(Controls);
    cbxFarm = Named(new QComboBox(Controls), "cbxFarm");
    cbxFarm->setMinimumWidth(160);
    edtEndDate = Named(new QDateEdit(Controls), "edtEndDate");
    edtEndDate->setCalendarPopup(true);
    edtEndDate->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    edtDaysPrior = Named(new QSpinBox(Controls), "edtDaysPrior");
    edtDaysPrior->setRange(-99999, 99999);
    chkShowPaddockAreas = Box(Controls, "chkShowPaddockAreas", QStringLiteral("Show Paddock Areas"), true);
    cbExcludeCrops = Box(Controls, "cbExcludeCrops", QStringLiteral("Exclude paddocks sown in current season"), true);
    grid->addWidget(new QLabel(QStringLiteral("Farm"), Controls), 0, 0);
    grid->addWidget(cbxFarm, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pasture data recorded on"), Controls), 0, 2);
    grid->addWidget(edtEndDate, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("and/or"), Controls), 0, 4);
    grid->addWidget(edtDaysPrior, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("days prior"), Controls), 0, 6);
    grid->addWidget(chkShowPaddockAreas, 1, 0, 1, 2);
    grid->addWidget(cbExcludeCrops, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Paddock Kg DM/Ha averaged if multiple records found in your date range "),
                               Controls),
                    1, 4, 1, 3);
    grid->setColumnStretch(7, 1);
    TChart &chart = Chart();
    chart.BottomAxis().Title = QStringLiteral("Paddocks");
    chart.BottomAxis().LabelAngle = 90;
    chart.LeftAxis().Title = QStringLiteral("Kg DM/Ha");
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Pasture Cover (Kg DM/Ha)");
    Series1->MarksVisible = true;
    // Replaces a bar's value label with the text at the same index in Labels, so the bar's height
    // shows the cover and its label the area. An index without a text keeps the chart's own label.
    // Labels must therefore stay in step with the bars of Series1.
    Series1->OnGetMarkText = [this](TChartSeries &, int ValueIndex, QString &MarkText) {
        if (ValueIndex >= 0 && ValueIndex < Labels.size())
            MarkText = Labels[ValueIndex];
    };
    const auto redraw = Guarded([this] { RefreshGraph(); });
    connect(cbxFarm, &QComboBox::currentIndexChanged, this, redraw);
    connect(edtEndDate, &QDateEdit::dateChanged, this, redraw);
    connect(edtDaysPrior, &QSpinBox::valueChanged, this, redraw);
    connect(chkShowPaddockAreas, &QCheckBox::clicked, this, redraw);
    connect(cbExcludeCrops, &QCheckBox::clicked, this, redraw);
}

// Fills the farms and sets today's date and 7 days prior, but draws nothing; ShowFeedWedgeGraph
// makes the first drawing once this has returned and Initialising is cleared.
void TlsFeedWedge::Setup()
{
    Initialising = true;
    Detached = true;
    {
        const auto attach = qScopeGuard([this] { Detached = false; });
        for (const TNamedID &farm : FarmNames())
            cbxFarm->addItem(farm.Name, farm.ID);
        cbxFarm->setCurrentIndex(cbxFarm->count() > 0 ? 0 : -1);
        // The whole part of a TDateTime counts days and the fraction is the time of day, so floor
        // leaves the date: 45000.75 becomes 45000.
        edtEndDate->setDate(SysUtils::DateTimeToQDate(std::floor(dbUtil::GetCurrentDateTime())));
        edtDaysPrior->setValue(7);
    }
    Initialising = false;
}

void TlsFeedWedge::RefreshGraph()
{
    const QDate end = edtEndDate->date();
    // A date before 1960, as a half-typed year may give, is passed over like an invalid one. The
    // return comes before anything is cleared, so the present chart stays.
    if (Initialising || cbxFarm->currentIndex() < 0 || !end.isValid() || end < QDate(1960, 1, 1))
        return;
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    const TDateTime endDate = SysUtils::QDateToDateTime(end);
    Chart().Title = {QString(), SysUtils::Format(QStringLiteral("%s Feed Wedge as at %s (Excluding Newly Planted Pasture)"),
                                                 {cbxFarm->currentText(), SysUtils::DateToStr(endDate)})};
    Chart().LeftAxis().Title = QStringLiteral("Kg DM/Ha");
    Series1->Clear();
    // The labels show areas rather than covers, so the box for the paddock areas switches them.
    Series1->MarksVisible = chkShowPaddockAreas->isChecked();
    // Cleared together with the series and filled beside it below, so that the text at an index
    // belongs to the bar at that index.
    Labels.clear();
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    for (const TWedgeBar &b :
         FeedWedge(cbxFarm->currentData().toInt(), endDate, edtDaysPrior->value(), cbExcludeCrops->isChecked())) {
        Series1->AddY(b.Cover, b.Label);
        Labels << b.AreaLabel;
    }
}

// ---- Age-sex numbers

TAgeSex::TAgeSex(QWidget *Parent) : TPastureGraphForm(Parent)
{
    setObjectName(QStringLiteral("AgeSex"));
    setWindowTitle(QStringLiteral("Age Sex Numbers Graph"));
    auto *row = new QHBoxLayout(Controls);
    cats = Named(new QComboBox(Controls), "cats");
    cats->setMinimumWidth(200);
    row->addWidget(new QLabel(QStringLiteral("Category"), Controls));
    row->addWidget(cats);
    row->addStretch();
    TChart &chart = Chart();
    // Stacked, so that a whole bar gives the total born in a year or season and its parts give the
    // sexes.
    chart.MultiBar = mbStacked;
    chart.LeftAxis().Title = QStringLiteral("Numbers");
    chart.BottomAxis().Title = CompanySettings::IsPemberlo() ? QStringLiteral("Season Born") : QStringLiteral("Year Born");
    const char *names[] = {"Series1", "Series2", "Series3", "Series4"};
    for (int i = 0; i < 4; ++i)
        Series[i] = chart.Add<TBarSeries>(QLatin1String(names[i]));
    connect(cats, &QComboBox::currentIndexChanged, this, Guarded([this] { RefreshGraph(); }));
}

// The category is selected with the signals held back, so the first drawing is asked for by hand.
// Without categories it leaves the series empty.
void TAgeSex::Setup()
{
    {
        Detached = true;
        const auto attach = qScopeGuard([this] { Detached = false; });
        for (const LSLookups::TLookupItem &item : LSPickLists::FillCategoryList())
            cats->addItem(item.Text, item.ID);
        cats->setCurrentIndex(cats->count() > 0 ? 0 : -1);
    }
    RefreshGraph();
}

// Rows are matched to the series by position, not by sex: a row's title replaces the fixed one set
// here. A fifth row or later would not be drawn, as there are four series.
void TAgeSex::RefreshGraph()
{
    const QString titles[] = {QStringLiteral("Males"), QStringLiteral("Females"), QStringLiteral("Neuters"),
                              QStringLiteral("Mixed")};
    for (int i = 0; i < 4; ++i) {
        Series[i]->Clear();
        Series[i]->Title = titles[i];
    }
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    if (cats->currentIndex() < 0)
        return;
    const std::vector<TAgeSexRow> rows = AgeSexRows(cats->currentText());
    for (size_t r = 0; r < rows.size() && r < 4; ++r) {
        Series[r]->Title = rows[r].SexName;
        // Heads and Columns run in parallel: the head count is the bar part's height, the column
        // text its label on the axis. Heads must have at least as many entries as Columns.
        for (int c = 0; c < rows[r].Columns.size(); ++c)
            Series[r]->AddY(rows[r].Heads[size_t(c)], rows[r].Columns[c]);
    }
    Chart().Title = {MultiClient::GetCurrentClientName() + QStringLiteral(" : Current Age - Sex - Numbers Graph for ") +
                     cats->currentText()};
}

// ---- Wool history

TWoolGraphs::TWoolGraphs(QWidget *Parent) : TPastureGraphForm(Parent)
{
    setObjectName(QStringLiteral("WoolGraphs"));
    setWindowTitle(QStringLiteral("Wool Graphs"));
    auto *row = new QHBoxLayout(Controls);
    Micron = Box(Controls, "Micron", QStringLiteral("Micron"), true);
    Yield = Box(Controls, "Yield", QStringLiteral("Yield"), false);
    AGFW = Box(Controls, "AGFW", QStringLiteral("Kilograms/Head"), true);
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    ReturnPerHead = Box(Controls, "ReturnPerHead", SysUtils::Format(QStringLiteral("%s / Head"), {currency}), false);
    ReturnPerKilogram = Box(Controls, "ReturnPerKilogram",
                            SysUtils::Format(QStringLiteral("%s / ") + Global::GetMassUnitWord(), {currency}), false);
    XYears = Named(new QRadioButton(QStringLiteral("Years"), Controls), "XYears");
    XYears->setChecked(true);
    XShearings = Named(new QRadioButton(QStringLiteral("Shearings"), Controls), "XShearings");
    Labels = Box(Controls, "Labels", QStringLiteral("Show value labels?"), true);
    for (QWidget *w : std::initializer_list<QWidget *>{Micron, Yield, AGFW, ReturnPerHead, ReturnPerKilogram})
        row->addWidget(w);
    row->addWidget(new QLabel(QStringLiteral("X Axis  "), Controls));
    row->addWidget(XYears);
    row->addWidget(XShearings);
    row->addWidget(Labels);
    row->addStretch();
    TChart &chart = Chart();
    // The X values are plain positions, and the text under them comes from the label given with
    // each point.
    chart.BottomAxis().Scale = asCategory;
    // Names, masks and colours belong together by index, and RefreshGraph uses the same numbers: 0
    // micron, 1 yield, 2 weight per head, 3 return per head, 4 return per kilogram.
    const char *names[] = {"Series1", "Series2", "Series3", "Series4", "Series5"};
    const char *masks[] = {"#,##0.0 µ", "#,##0.0 %", "#0.0", "$#,##0.00", "$#,##0.00"};
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255), QColor(128, 0, 128),
                              QColor(255, 255, 255)};
    for (int i = 0; i < 5; ++i) {
        Series[i] = Line(chart, names[i], QString(), colours[i]);
        Series[i]->PointersVisible = true;
        Series[i]->PointerSize = 5;
        // The pointer is captured by value. It leads to a string literal, which lives as long as
        // the program, so the callback can use it after the masks array is gone.
        const char *mask = masks[i];
        Series[i]->ValueText = [mask](double V) { return Formatted(mask, V); };
        // Micron and yield share the left axis, weight and the two returns the right one.
        Series[i]->VerticalAxis = i < 2 ? apLeft : apRight;
    }
    for (QCheckBox *b : {Micron, Yield, AGFW, ReturnPerHead, ReturnPerKilogram, Labels})
        connect(b, &QCheckBox::clicked, this, Guarded([this] { RefreshGraph(); }));
    for (QRadioButton *r : {XYears, XShearings})
        connect(r, &QRadioButton::clicked, this, Guarded([this] { RefreshGraph(); }));
}

// There are no lists to fill here, so nothing has to be held back and the chart is drawn at once.
void TWoolGraphs::Setup()
{
    Chart().Title = {MultiClient::GetCurrentClientName() + QStringLiteral(" : Wool History Graph")};
    RefreshGraph();
}

// Starts with the series out of the legend and the side axes untitled; a series comes back through
// use() when a year is plotted with its box ticked. Without wool years the legend therefore stays
// empty.
void TWoolGraphs::RefreshGraph()
{
    TChart &chart = Chart();
    for (TLineSeries *s : Series) {
        s->Clear();
        s->ShowInLegend = false;
        s->MarksVisible = false;
    }
    chart.LeftAxis().Title.clear();
    chart.RightAxis().Title.clear();
    chart.BottomAxis().Title = XShearings->isChecked() ? QStringLiteral("Shearings") : QStringLiteral("Years");
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    const QString massWord = Global::GetMassUnitWord();
    // Runs again for each year with the same result. Called beside the plotting, it keeps a series
    // without points out of the legend.
    const auto use = [&](int Index, const QString &Title) {
        Series[Index]->Title = Title;
        Series[Index]->ShowInLegend = true;
        Series[Index]->MarksVisible = Labels->isChecked();
    };
    const std::vector<TWoolYear> years = WoolYears();
    // The position in the list is the X value for the five series, so their points line up and the
    // years stand evenly spaced even when one is missing.
    for (int i = 0; i < int(years.size()); ++i) {
        const TWoolYear &y = years[size_t(i)];
        // A first month of 9 in 2021 gives "Sep 2021" by shearings, with English month names, and
        // "2021" by years.
        const QString label = XShearings->isChecked()
                                  ? ShortMonth(y.FirstMonth) + QLatin1Char(' ') + QString::number(y.Year)
                                  : QString::number(y.Year);
        if (Micron->isChecked()) {
            Series[0]->AddXY(i, y.AverageMicron(), label);
            use(0, QStringLiteral("Micron"));
            chart.LeftAxis().Title = QStringLiteral("Microns");
        }
        if (Yield->isChecked()) {
            Series[1]->AddXY(i, y.AverageYield(), label);
            use(1, QStringLiteral("Yield (%)"));
            // Joins the two titles when the micron block has just written its own. That block
            // resets the title to "Microns" for each year, so the test holds again in the next
            // round; it has to stay before this one.
            chart.LeftAxis().Title = chart.LeftAxis().Title == QStringLiteral("Microns")
                                         ? QStringLiteral("Microns and Percentage Yield")
                                         : QStringLiteral("Percentage Yield");
        }
        if (AGFW->isChecked()) {
            Series[2]->AddXY(i, y.GreasyPerHead(), label);
            use(2, QStringLiteral("Avg.Kg/Head"));
            chart.RightAxis().Title = massWord + QLatin1Char('s');
        }
        if (ReturnPerHead->isChecked()) {
            Series[3]->AddXY(i, y.ReturnPerHead(), label);
            use(3, SysUtils::Format(QStringLiteral("Avg. %s / Head"), {currency}));
        }
        if (ReturnPerKilogram->isChecked()) {
            Series[4]->AddXY(i, y.ReturnPerKilogram(), label);
            use(4, SysUtils::Format(QStringLiteral("Avg. %s / ") + massWord, {currency}));
        }
        // Has to follow the weight block, whose title it replaces: with weight shown the axis
        // names kilograms and the currency, without it the currency alone.
        if (ReturnPerHead->isChecked() || ReturnPerKilogram->isChecked())
            chart.RightAxis().Title = AGFW->isChecked()
                                          ? SysUtils::Format(QStringLiteral("Kilograms and %s"), {currency})
                                          : currency;
    }
}

// ---- Opening them

namespace PastureGraphWindows {

// Setup already draws when there is a year to show, so no drawing is asked for here.
void ShowCummPGRGraph()
{
    TCummPGRGraph form;
    form.Setup();
    ShowModalFreed(form);
}

void ShowAnnualPdkGrazingGraph()
{
    TLSGraph1Form form;
    form.Setup();
    ShowModalFreed(form);
}

// The window opens with an empty chart, as its Setup only fills the boxes and the title.
void ShowComparePdkGrazingGraph()
{
    TlsGraphForm2 form;
    form.Setup();
    ShowModalFreed(form);
}

void ShowFeedWedgeGraph()
{
    TlsFeedWedge form;
    form.Setup();
    // The feed wedge's Setup does not draw, so the first drawing is made here, before the window
    // opens.
    form.RefreshGraph();
    ShowModalFreed(form);
}

void ShowAgeSexGraph()
{
    TAgeSex form;
    form.Setup();
    ShowModalFreed(form);
}

void ShowWoolGraphs()
{
    TWoolGraphs form;
    form.Setup();
    ShowModalFreed(form);
}

// The chooser hands each callback an int that these windows do not use. The function pointer is
// captured by value, so the callbacks remain valid after add has returned.
void RegisterGraphs()
{
    const auto add = [](const char *Name, void (*Show)()) {
        GraphChooser::RegisterGraphCreator(QLatin1String(Name), [Show](int) { Show(); });
    };
    // The registered names differ from the function names in places: this one opens the cumulative
    // growth window.
    add("ShowPastureCoverGraph", ShowCummPGRGraph);
    add("ShowFeedWedgeGraph", ShowFeedWedgeGraph);
    add("ShowGrazingHistoryGraph", ShowAnnualPdkGrazingGraph);
    add("ShowGrazingComparisonGraph", ShowComparePdkGrazingGraph);
    add("ShowAgeSexGraph", ShowAgeSexGraph);
    add("ShowWoolHistoryGraph", ShowWoolGraphs);
}

} // namespace PastureGraphWindows
