/*
 * Shows one paddock's growth over a period as a line chart with four standing series, plus one
 * extra line for each ticked comparison. A change of period refills the paddock box, a change of
 * paddock refills the compare list, and both end in RefreshGraph, which reads the data and draws
 * anew. Widget signals pass through a wrapper that drops them while FDetached is set, so lists can
 * be filled without a redraw for each item. Setup must run once after construction; it keeps
 * Initialising set, so the handlers it calls prepare options and axes without plotting, and the
 * caller draws afterwards.
 */
#include "vek/pasture/forms/PGRGraph.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/forms/DateRangeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

using namespace PGRGraph;

namespace {

const QString kTitle = QStringLiteral("Pasture Growth Rate");

QString ValueText(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#,##0.#"), Value);
}

// The title passed in is a starting value; RefreshGraph writes others, for instance the farm's
// name or the compared paddock.
TLineSeries *AddLine(TChart &Chart, const QString &Name, const QString &Title, const QColor &Color)
{
    auto *s = Chart.Add<TLineSeries>(Name);
    s->Title = Title;
    s->Color = Color;
    s->PenWidth = 3;
    s->ValueText = ValueText;
    return s;
}

// Hiding also empties the series, so showing it again needs its points plotted anew.
void Show(TChartSeries *Series, bool Visible)
{
    Series->ShowInLegend = Visible;
    if (!Visible)
        Series->Clear();
}

QString PerAreaStockUnit()
{
    return SysUtils::Format(Global::GetPerAreaFormat(), Global::LivestockUnitLabel());
}

// One stored display choice: its key in the configuration and the value that applies while nothing
// is stored.
struct TOption {
    const char *Key;
    bool Default;
};
// Reading and writing share these constants. Changing a key would leave the values stored under
// the old one behind and bring the default back. cbUseAvg has no entry and starts unticked in each
// new window.
constexpr TOption kShowPGR{"ShowPGR", true}, kShowCC{"ShowCC", true}, kShowForecast{"ShowForecast", false},
    kDisplayLB{"DisplayLB", true}, kShowFarmAvg{"ShowFarmAvg", true}, kOmitFirst{"OmitFirst", true};

// The 2 has to match the one in the SetConfigBoolean calls, or the choices written there would not
// be read back.
bool Stored(const TOption &O)
{
    return ConfigFiler::GetConfigBoolean(2, QLatin1String(O.Key), O.Default);
}

} // namespace

TFoodOnOfferGraph::TFoodOnOfferGraph(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("FoodOnOfferGraph"));
    setWindowTitle(kTitle);
    resize(1100, 720);
    // Lifts the height limits on the panel so that it can take the four rows of controls laid out
    // below.
    Panel2->setMinimumHeight(0);
    Panel2->setMaximumHeight(QWIDGETSIZE_MAX);
    auto *controls = new QWidget(Panel2);
    auto *grid = new QGridLayout(controls);
    grid->setContentsMargins(4, 2, 4, 2);
    cbYearStyle = new QComboBox(controls);
    cbYearStyle->setObjectName(QStringLiteral("cbYearStyle"));
    // The order is a rule: cboYearChange uses the index as the style number, 0 season, 1 calendar
    // year, 2 date span.
    cbYearStyle->addItems({QStringLiteral("Season"), QStringLiteral("Calendar Year"), QStringLiteral("Date Span")});
    cboYear = new QComboBox(controls);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    btnDateSpan = new QPushButton(QStringLiteral("Select Date Span..."), controls);
    btnDateSpan->setObjectName(QStringLiteral("btnDateSpan"));
    btnDateSpan->hide();
    Paddocks = new QComboBox(controls);
    Paddocks->setObjectName(QStringLiteral("Paddocks"));
    Paddocks->setMinimumWidth(180);
    cboCompare = new TCheckedComboBox(controls);
    cboCompare->setObjectName(QStringLiteral("cboCompare"));
    cboCompare->SetDropDownLines(10);
    cboCompare->setMinimumWidth(180);
    const auto box = [&](const char *Name, const QString &Caption) {
        auto *b = new QCheckBox(Caption, controls);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    cboShowPGR = box("cboShowPGR", QStringLiteral("Calculated PGR"));
    cboShowPGR->setChecked(true);
    // Greyed, so a click cannot change it; its state comes from the stored option in Setup, and
    // RefreshGraph still tests it.
    cboShowPGR->setEnabled(false);
    cboCC = box("cboCC", QStringLiteral("Estimated Carrying Capacity"));
    cboForeCast = box("cboForeCast", QStringLiteral("Show Forecast PGR"));
    cboDisplayLb = box("cboDisplayLb", QStringLiteral("Display Value Labels"));
    cboFarmAvg = box("cboFarmAvg", QStringLiteral("Show Farm Average graph"));
    cboOmit = box("cboOmit", QStringLiteral("Omit \"1st year out of crop\" paddocks"));
    cbUseAvg = box("cbUseAvg", QStringLiteral("Use Default PGR values when"));
    auto *useAvgLabel = new QLabel(QStringLiteral("PGR values are zero?"), controls);
    auto *useAvg = new QHBoxLayout;
    useAvg->addWidget(cbUseAvg);
    useAvg->addWidget(useAvgLabel);
    useAvg->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Period"), controls), 0, 0);
    grid->addWidget(cbYearStyle, 0, 1);
    grid->addWidget(cboYear, 0, 2);
    grid->addWidget(btnDateSpan, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Paddock / Farm"), controls), 0, 4);
    grid->addWidget(Paddocks, 0, 5);
    grid->addWidget(cboShowPGR, 1, 0, 1, 2);
    grid->addWidget(cboCC, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Compare to"), controls), 1, 4);
    grid->addWidget(cboCompare, 1, 5);
    grid->addWidget(cboForeCast, 2, 0, 1, 2);
    grid->addWidget(cboDisplayLb, 2, 2, 1, 2);
    grid->addWidget(cboFarmAvg, 3, 0, 1, 2);
    grid->addWidget(cboOmit, 3, 2, 1, 2);
    grid->addLayout(useAvg, 3, 4, 1, 2);
    grid->setColumnStretch(5, 1);
    // The base form has to give Panel2 a QHBoxLayout, as static_cast does not check it.
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    bar->insertWidget(0, controls, 1);
    AddExtraTileLine1->setVisible(false);

    TChart &chart = Chart();
    chart.Title = {kTitle};
    chart.View3D = false;
    TChartAxis &bottom = chart.BottomAxis();
    bottom.Title = QStringLiteral("Dates");
    bottom.Scale = asDateTime;
    bottom.DateFormat = QStringLiteral("d/MM");
    bottom.LabelAngle = 90;
    // SetDateAxis sets the range, so the axis shows the whole chosen period even where no growth
    // was recorded.
    bottom.AutomaticMinimum = bottom.AutomaticMaximum = false;
    TChartAxis &left = chart.LeftAxis();
    left.Title = QStringLiteral("Kg Dry Matter/Ha/Day");
    left.AutomaticMinimum = left.AutomaticMaximum = false;
    left.Minimum = 0;
    left.Maximum = 10;
    // These four must be created first: RefreshGraph removes the series from index 4 on, so a
    // further permanent series would be lost at the next drawing.
    Series2 = AddLine(chart, QStringLiteral("Series2"), QStringLiteral("Calculated PGR"), QColor(0, 255, 0));
    Series3 = AddLine(chart, QStringLiteral("Series3"), QStringLiteral("Forecast PGR"), QColor(0, 0x40, 0));
    Series4 = AddLine(chart, QStringLiteral("Series4"), QStringLiteral("Farm Average PGR"), QColor(0, 0, 255));
    CarryingCapacity = AddLine(chart, QStringLiteral("CarryingCapacity"), QStringLiteral("Carrying Capacity"),
                               QColor(255, 0, 255));
    // Stock per area has another scale than kilograms per hectare and day, hence the right axis;
    // RefreshGraph also plots it without adjusting the left one.
    CarryingCapacity->VerticalAxis = apRight;
    Series2->MarksVisible = Series3->MarksVisible = true;

    // FDetached is tested when the signal arrives, not when it is connected. Handler is captured
    // by copy because the lambda outlives this constructor.
    const auto guarded = [this](std::function<void()> Handler) {
        return [this, Handler] {
            if (!FDetached)
                AppHooks::Guarded(Handler);
        };
    };
    connect(cbYearStyle, &QComboBox::currentIndexChanged, this, guarded([this] { cboYearChange(); }));
    connect(cboYear, &QComboBox::currentIndexChanged, this, guarded([this] { cboYearChange(); }));
    connect(btnDateSpan, &QPushButton::clicked, this, guarded([this] { btnDateSpanClick(); }));
    connect(Paddocks, &QComboBox::currentIndexChanged, this, guarded([this] { PaddocksChange(); }));
    connect(cboCompare->model(), &QAbstractItemModel::dataChanged, this,
            [this, refresh = guarded([this] { RefreshGraph(); })](const QModelIndex &, const QModelIndex &,
                                                                    const QList<int> &Roles) {
                // Ticking an entry changes the model, not the current index. In Qt an empty role
                // list means that anything may have changed, so it counts as a tick; changes of
                // other roles alone are passed over.
                if (Roles.isEmpty() || Roles.contains(Qt::CheckStateRole))
                    refresh();
            });
    // clicked, unlike toggled, is not sent by setChecked, so Setup and cboFarmAvgClick can set
    // boxes without entering these handlers.
    for (QCheckBox *b : {cboShowPGR, cboCC, cboForeCast, cboOmit})
        connect(b, &QCheckBox::clicked, this, guarded([this, b] { OptionClick(b); }));
    connect(cboFarmAvg, &QCheckBox::clicked, this, guarded([this] { cboFarmAvgClick(); }));
    connect(cboDisplayLb, &QCheckBox::clicked, this, guarded([this] { cboDisplayLbClick(); }));
    connect(cbUseAvg, &QCheckBox::clicked, this, guarded([this] { RefreshGraph(); }));
}

// The order matters: options first, then the years, then cboYearChange, which derives the period
// and fills the paddocks. A second call on the same window could remove another year style, since
// item 0 is taken out each time.
void TFoodOnOfferGraph::Setup()
{
    Initialising = true;
    {
        FDetached = true;
        const auto attach = qScopeGuard([this] { FDetached = false; });
        // Without the season entry the others move up by one, and SeasonRemoved lets cboYearChange
        // make up for it: Calendar Year then stands at index 0, and 0 + 1 gives style 1.
        SeasonRemoved = !CompanySettings::IsPemberlo();
        if (SeasonRemoved)
            cbYearStyle->removeItem(0);
        cbYearStyle->setCurrentIndex(0);
        cboShowPGR->setChecked(Stored(kShowPGR));
        cboCC->setChecked(Stored(kShowCC));
        cboForeCast->setChecked(Stored(kShowForecast));
        cboDisplayLb->setChecked(Stored(kDisplayLB));
        cboFarmAvg->setChecked(Stored(kShowFarmAvg));
    }
    // Writes the values just read back to the configuration; the redraw inside stops early because
    // Initialising is set.
    for (QCheckBox *b : {cboShowPGR, cboCC, cboForeCast})
        OptionClick(b);
    cboDisplayLbClick();
    cboFarmAvgClick();
    // The farm average's handler clears the omit box; the stored choice comes back when the average is shown.
    cboOmit->setChecked(cboFarmAvg->isChecked() && Stored(kOmitFirst));
    OptionClick(cboOmit);
    {
        FDetached = true;
        const auto attach = qScopeGuard([this] { FDetached = false; });
        PadGlobals::FillYearsComboBox(0, cboYear);
        if (cboYear->count() > 0)
            cboYear->setCurrentIndex(0);
    }
    // Called by hand because the signals were held back. Without a year no period is derived and
    // the paddock list stays empty.
    if (cboYear->count() > 0)
        cboYearChange();
    RaisePGRAxisMax(false, 10);
    Chart().RightAxis().Title = QStringLiteral("Carrying Capacity ") + PerAreaStockUnit();
    Initialising = false;
}

// Serves both the style box and the year box. A year text that is not a number counts as 1900.
void TFoodOnOfferGraph::cboYearChange()
{
    bool ok = false;
    int year = cboYear->currentText().toInt(&ok);
    if (!ok)
        year = 1900;
    const int style = cbYearStyle->currentIndex() + (SeasonRemoved ? 1 : 0);
    // Date Span keeps the present period and drawing until btnDateSpanClick has asked for dates.
    if (style == 2) {
        btnDateSpan->show();
        return;
    }
    btnDateSpan->hide();
    YearPeriod(style, year, StartDate, EndDate);
    FillPaddocks();
    RefreshGraph();
}

void TFoodOnOfferGraph::btnDateSpanClick()
{
    // The dialog works on copies, so cancelling leaves the period as it was.
    TDateTime from = StartDate, to = EndDate;
    if (!DateRangeDlg::AskDateRange(from, to))
        return;
    StartDate = from;
    EndDate = to;
    FillPaddocks();
    RefreshGraph();
}

// Refills the box for the current period and goes back to its first paddock. PaddocksChange then
// runs once in place of the suppressed signals, also for an empty list, so that the compare list
// is emptied too.
void TFoodOnOfferGraph::FillPaddocks()
{
    {
        FDetached = true;
        const auto attach = qScopeGuard([this] { FDetached = false; });
        Paddocks->clear();
        for (const TCompareEntry &e : PaddocksWithRecords(StartDate, EndDate))
            Paddocks->addItem(e.Text, e.ID);
        Paddocks->setCurrentIndex(Paddocks->count() > 0 ? 0 : -1);
    }
    PaddocksChange();
}

void TFoodOnOfferGraph::PaddocksChange()
{
    // -999 marks that no paddock is chosen; FillCompareList then leaves its list empty.
    PdkID = Paddocks->currentIndex() < 0 ? -999 : Paddocks->currentData().toInt();
    SetDateAxis(false, StartDate, EndDate);
    FillCompareList(Paddocks->currentText());
    RefreshGraph();
}

void TFoodOnOfferGraph::FillCompareList(const QString &PaddockText)
{
    // Adding and unticking entries changes the model that is watched for ticks, so the signals are
    // held back here.
    FDetached = true;
    const auto attach = qScopeGuard([this] { FDetached = false; });
    cboCompare->clear();
    if (PdkID == -999)
        return;
    for (const TCompareEntry &e : CompareEntries(PdkID, PaddockText, StartDate, EndDate)) {
        cboCompare->addItem(e.Text, e.ID);
        cboCompare->SetChecked(cboCompare->count() - 1, false);
    }
}

// Without Widen the maximum is set outright, even downwards. With Widen it only grows, to 5 above
// the value, so the line stays clear of the top edge: from 10, a value of 12 gives 17, and a
// following 16 changes nothing.
void TFoodOnOfferGraph::RaisePGRAxisMax(bool Widen, double Value)
{
    TChartAxis &left = Chart().LeftAxis();
    if (!Widen)
        left.Maximum = Value;
    else if (left.Maximum < Value)
        left.Maximum = Value + 5;
}

// Goes down to the value itself, without a margin. As RefreshGraph resets the minimum to 0, only a
// negative value moves it.
void TFoodOnOfferGraph::LowerPGRAxisMin(double Value)
{
    TChartAxis &left = Chart().LeftAxis();
    if (Value < left.Minimum)
        left.Minimum = Value;
}

void TFoodOnOfferGraph::SetDateAxis(bool Widen, TDateTime Start, TDateTime End)
{
    TChartAxis &bottom = Chart().BottomAxis();
    // When moving to a later period the maximum goes up first, so the minimum set next does not
    // pass it.
    if (Start > bottom.Maximum)
        bottom.Maximum = Start;
    if (!Widen) {
        bottom.Minimum = Start;
        bottom.Maximum = End;
        return;
    }
    // Only a side that lies outside the range moves, and then with a week's margin; a range
    // already covered stays as it is.
    if (Start < bottom.Minimum)
        bottom.Minimum = Start - 7;
    if (End > bottom.Maximum)
        bottom.Maximum = End + 7;
}

void TFoodOnOfferGraph::AdjustAxis(double Value)
{
    RaisePGRAxisMax(true, Value);
    LowerPGRAxisMin(Value);
}

// Adjust is false for a series on the right axis, whose values would otherwise stretch the growth
// scale on the left.
void TFoodOnOfferGraph::Plot(TLineSeries *Series, const std::vector<TPoint> &Points, bool Adjust)
{
    for (const TPoint &p : Points) {
        Series->AddXY(p.Date, p.Value);
        if (Adjust)
            AdjustAxis(p.Value);
    }
}

// Clears and retitles before the early return, so without a paddock the chart is blank rather than
// showing the last one. Axes are reset before the first Plot widens them, and the comparisons come
// last because they use the dates gathered from the standing lines.
void TFoodOnOfferGraph::RefreshGraph()
{
    TChart &chart = Chart();
    const QString perArea = PerAreaStockUnit();
    chart.Title = {kTitle};
    Series2->Title = QStringLiteral("Calculated PGR");
    Series3->Title = QStringLiteral("Forecast PGR");
    CarryingCapacity->Title = QStringLiteral("Carrying Capacity (") + perArea + QStringLiteral(")");
    for (TLineSeries *s : {Series2, Series3, Series4, CarryingCapacity})
        s->Clear();
    chart.RemoveSeriesFrom(4);
    // Runs on the early returns as well, so the cleared chart is painted too.
    const auto repaint = qScopeGuard([this] { Chart1->update(); });
    if (Initialising || Paddocks->currentIndex() < 0)
        return;
    PdkID = Paddocks->currentData().toInt();
    FarmID = dBLists::GetFarmIDForPdkID(PdkID);
    const bool pemberlo = CompanySettings::IsPemberlo();
    const TMonthValues defaultPGR = ReadMonthValues(QStringLiteral("PGRDefaults"), QStringLiteral("PGR"));
    const int target = ReadFOOTarget(PdkID);
    const TMonthValues intake = ReadMonthValues(QStringLiteral("IntakeDefaults"), QStringLiteral("Intake"));
    RaisePGRAxisMax(false, 10);
    chart.LeftAxis().Minimum = 0;
    Show(CarryingCapacity, cboCC->isChecked());

    // Dates of the growth, forecast and farm average points. The long-term average needs them, as
    // it has a value per month but no dates of its own.
    std::vector<TDateTime> plotted;
    const std::vector<TPoint> growth = PaddockGrowth(PdkID, StartDate, EndDate);
    for (const TPoint &p : growth)
        plotted.push_back(p.Date);
    if (cboShowPGR->isChecked())
        Plot(Series2, growth, true);
    // The qualifier is needed because the member series of the same name hides the function here.
    if (cboCC->isChecked())
        Plot(CarryingCapacity, PGRGraph::CarryingCapacity(growth, target, intake), false);
    Show(Series3, cboForeCast->isChecked());
    if (cboForeCast->isChecked()) {
        const std::vector<TPoint> forecast = Forecasts(PdkID, StartDate, EndDate);
        Plot(Series3, forecast, true);
        for (const TPoint &p : forecast)
            plotted.push_back(p.Date);
    }
    Show(Series4, cboFarmAvg->isChecked());
    if (cboFarmAvg->isChecked()) {
        const TFarmAverage average = FarmAverage(FarmID, StartDate, EndDate, pemberlo, cboOmit->isChecked(),
                                                 cbUseAvg->isChecked(), defaultPGR);
        Series4->Title = average.Farm + QStringLiteral(" Average PGR");
        Plot(Series4, average.Points, true);
        for (const TPoint &p : average.Points)
            plotted.push_back(p.Date);
    }
    // The three sources were appended one after another; unsorted, the long-term line would run
    // back and forth. Equal dates may stay, since they give the same point twice.
    std::sort(plotted.begin(), plotted.end());

    const QString paddock = Paddocks->currentText();
    const QString period = SysUtils::DateToStr(StartDate) + QStringLiteral(" - ") + SysUtils::DateToStr(EndDate);
    const QString maintain = QStringLiteral("Estimated Carrying Capacity to Maintain FOO at ") +
                             QString::number(target) + QStringLiteral(" Kg/Ha");
    // The empty second line has to exist, because the cases below assign Title[1] by index.
    chart.Title = {kTitle + QLatin1Char(' ') + paddock + QLatin1Char(' ') + period, QString()};
    if (cboShowPGR->isChecked()) {
        if (cboCC->isChecked())
            chart.Title[1] = QStringLiteral(" and ") + maintain;
    } else {
        if (cboCC->isChecked())
            chart.Title[0] = maintain + QStringLiteral(" ~ ") + paddock + QLatin1Char(' ') + period;
        if (cboForeCast->isChecked())
            chart.Title[1] = QStringLiteral(" and Forecast PGR");
    }

    bool comparing = false;
    for (int i = 0; i < cboCompare->count(); ++i)
        comparing = comparing || cboCompare->Checked(i);
    if (!comparing)
        return;
    chart.Title[0] = QStringLiteral("Pasture Growth Rate Within Farm Comparisons ") + period;
    Series2->Title = paddock;
    Series3->Title = QStringLiteral("Forecast PGR (") + paddock + QStringLiteral(")");
    bool ok = false;
    int displayYear = cboYear->currentText().toInt(&ok);
    if (!ok)
        displayYear = 1900;
    // The entry's ID decides what is drawn: the monthly default growth, another paddock over the
    // same period, or, for the shown paddock's own ID, another of its years.
    for (int i = 0; i < cboCompare->count(); ++i) {
        if (!cboCompare->Checked(i))
            continue;
        const int id = cboCompare->itemData(i).toInt();
        TLineSeries *line = chart.Add<TLineSeries>();
        line->Title = cboCompare->itemText(i);
        line->PenWidth = 3;
        line->ValueText = ValueText;
        if (id == LongTermAverage) {
            SetDateAxis(true, StartDate, EndDate);
            for (TDateTime d : plotted) {
                int y = 0, m = 0, day = 0;
                SysUtils::DecodeDate(d, y, m, day);
                // The month number is the index, so a date in March takes defaultPGR[3].
                line->AddXY(d, defaultPGR[m]);
            }
        } else if (id != PdkID) {
            SetDateAxis(true, StartDate, EndDate);
            line->MarksVisible = cboDisplayLb->isChecked();
            Plot(line, PaddockGrowth(id, StartDate, EndDate), true);
        } else {
            // The year is read from the last four characters of the entry's text, so
            // CompareEntries must end such a text with it.
            const int year = line->Title.right(4).toInt();
            TDateTime from = 0, to = 0;
            ComparedRange(StartDate, EndDate, year, pemberlo, from, to);
            // The points are drawn on the displayed year's dates, so the axis keeps the displayed range.
            SetDateAxis(true, StartDate, EndDate);
            Plot(line, MoveOntoYear(PaddockGrowth(PdkID, from, to), displayYear, pemberlo), true);
        }
    }
}

// A box other than the three tested counts as cboOmit, so connecting a further one here would
// overwrite the stored omit choice.
void TFoodOnOfferGraph::OptionClick(QCheckBox *Box)
{
    const TOption &option = Box == cboShowPGR ? kShowPGR : Box == cboCC ? kShowCC : Box == cboForeCast ? kShowForecast
                                                                                                     : kOmitFirst;
    ConfigFiler::SetConfigBoolean(2, QLatin1String(option.Key), Box->isChecked());
    RefreshGraph();
}

// The omit choice bears on the farm average alone, so its box is hidden with it and unticked at
// each click. The stored omit choice is not written here.
void TFoodOnOfferGraph::cboFarmAvgClick()
{
    ConfigFiler::SetConfigBoolean(2, QLatin1String(kShowFarmAvg.Key), cboFarmAvg->isChecked());
    cboOmit->setVisible(cboFarmAvg->isChecked());
    cboOmit->setChecked(false);
    RefreshGraph();
}

// Labels are a property of the series, so a repaint is enough and no data is read again.
void TFoodOnOfferGraph::cboDisplayLbClick()
{
    for (TLineSeries *s : {Series2, Series3, Series4, CarryingCapacity})
        s->MarksVisible = cboDisplayLb->isChecked();
    ConfigFiler::SetConfigBoolean(2, QLatin1String(kDisplayLB.Key), cboDisplayLb->isChecked());
    Chart1->update();
}

namespace PGRGraphs {

void ShowFoodOnOfferGraph()
{
    TFoodOnOfferGraph form;
    form.Setup();
    Global::ResetBusyCursor();
    // Needed because Setup ran with Initialising set and so plotted nothing.
    form.RefreshGraph();
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowPastureGrowthRateGraph"), [](int) { ShowFoodOnOfferGraph(); });
}

} // namespace PGRGraphs
