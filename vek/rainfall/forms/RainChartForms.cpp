/*
 * Builds the rainfall graph windows and opens them modally. The constructors put selector boxes
 * into the panel and add series to the chart; drawing then passes the current selections to
 * RainCharts and copies the returned points, labels and titles into the series. Where one
 * station's years fill another box, StationChanged refills it when the station changes. Refilling
 * fires the same signals as a user's choice, so the forms share the FFilling convention: while it
 * is set, the handlers do not draw. Series must exist before the first drawing, which fixes the
 * order of steps in the constructors. RegisterGraphs makes the windows available to the graph
 * chooser by name.
 */
#include "vek/rainfall/forms/RainChartForms.h"

#include "platform/charts/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/rainfall/RainCharts.h"
#include "vek/rainfall/RainfallTotals.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QVBoxLayout>
#include "vek/rainfall/forms/RainfallFormHelpers.h"
#include "vek/reports/GraphChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// The rain axis names its unit: "Rainfall (mm)".
QString RainfallAxisTitle()
{
    return QStringLiteral("Rainfall (%1)").arg(Global::GetRainUnitShortName());
}

// Adds a captioned box to the form's selector panel. Index counts label and box pairs, so pair 2
// takes layout places 4 and 5. Callers must add the pairs in ascending order from 0, as the places
// assume the earlier pairs are already there. The panel's layout must be a QHBoxLayout, because
// the cast does not check it.
QComboBox *Selector(TGraphForm *Form, const char *Name, const QString &Caption, int Index)
{
    auto *layout = static_cast<QHBoxLayout *>(Form->Panel2->layout());
    auto *label = new QLabel(Caption, Form->Panel2);
    auto *box = new QComboBox(Form->Panel2);
    box->setObjectName(QLatin1String(Name));
    label->setBuddy(box);
    layout->insertWidget(Index * 2, label);
    layout->insertWidget(Index * 2 + 1, box);
    return box;
}

} // namespace

// Sets up the boxes before connecting any signal, so filling them draws nothing, and then draws
// once itself.
TRain_Frequencies::TRain_Frequencies(bool Cumulative, QWidget *Parent) : TGraphForm(Parent), FCumulative(Cumulative)
{
    setObjectName(QStringLiteral("Rain_Frequencies"));
    setWindowTitle(QStringLiteral("Rain Frequencies"));
    StrChosenGauge = Selector(this, "StrChosenGauge", QStringLiteral("Station :"), 0);
    StrChosenGauge->setMinimumWidth(150);
    DataSource = Selector(this, "DataSource", QStringLiteral("Data source :"), 1);
    // The entries must stay in the order of RainCharts::TFrequencySource, since fillseries1 casts
    // the chosen index straight to that type.
    DataSource->addItems({QStringLiteral("Annual totals"), QStringLiteral("Monthly totals"),
                          QStringLiteral("Growing season")});
    Months = Selector(this, "Months", QStringLiteral("Month:"), 2);
    Months->setToolTip(QStringLiteral("Choose the graph starting month "));
    // January is entry 0, so the month number is the index plus 1 wherever this box is read.
    for (const QString &name : SysUtils::FormatSettings().LongMonthNames)
        Months->addItem(name);
    Series1 = Chart().Add<TBarSeries>(QStringLiteral("Series1"));
    Chart().BottomAxis().Title = QStringLiteral("Rainfall");
    dBLists::FillRainGauges(StrChosenGauge);
    if (StrChosenGauge->count() > 0)
        StrChosenGauge->setCurrentIndex(0);
    DataSource->setCurrentIndex(0);
    Months->setCurrentIndex(0);
    // The month matters for the monthly source alone, and the form starts on annual totals.
    Months->setEnabled(false);
    FFilling = false;
    using RainfallFormHelpers::Guarded;
    const auto redraw = [this] {
        if (!FFilling)
            Guarded(QStringLiteral("TRain_Frequencies.fillseries1()"), [this] { fillseries1(); });
    };
    // The month box is switched before redrawing, so its state already fits the new source while
    // the chart is rebuilt.
    connect(DataSource, &QComboBox::currentIndexChanged, this, [this, redraw] {
        Months->setEnabled(DataSource->currentIndex() == RainCharts::fsMonthly);
        redraw();
    });
    connect(StrChosenGauge, &QComboBox::currentIndexChanged, this, redraw);
    connect(Months, &QComboBox::currentIndexChanged, this, redraw);
    fillseries1();
}

// Rebuilds the chart from the three boxes. Title and legend are set even without a station; the
// bars then stay empty.
void TRain_Frequencies::fillseries1()
{
    Series1->Clear();
    const QString station = StrChosenGauge->currentText();
    // An index of -1, meaning no choice, is raised to 0 so that the cast yields a real source.
    const auto source = RainCharts::TFrequencySource(std::max(0, DataSource->currentIndex()));
    const int month = Months->currentIndex() + 1;
    Chart().Title = QStringList{RainCharts::FrequencyTitle(source, month, FCumulative, station)};
    Series1->Title = QStringLiteral("mm. Rainfall");
    Chart().LegendVisible = false;
    if (StrChosenGauge->currentIndex() >= 0) {
        // The station's ID comes from the object attached to its list entry; the visible name
        // serves for titles only.
        const int gauge = Global::SlotID(Global::ItemObject(StrChosenGauge, StrChosenGauge->currentIndex()));
        const RainCharts::TFrequencies f = RainCharts::Frequencies(
            RainCharts::FrequencyValues(gauge, source, month, SysUtils::YearOf(SysUtils::Date())), FCumulative);
        for (int k = 0; k < f.Points.size(); ++k)
            Series1->AddY(f.Points[k], f.Labels[k]);
        // Without points the left axis keeps the title it had.
        if (!f.Points.isEmpty())
            Chart().LeftAxis().Title = f.AxisTitle;
    }
    Chart1->update();
}

// ---- Charts over years

TRainYearsChart::TRainYearsChart(bool WithMonth, QWidget *Parent) : TGraphForm(Parent)
{
    // Counts the selector pairs so that the places close up: the year boxes are pairs 1 and 2
    // without a month box, 2 and 3 with one. This constructor does not draw, because the derived
    // class has not yet added its series; the derived constructor calls Start for that.
    int at = 0;
    StrChosenGauge = Selector(this, "StrChosenGauge", QStringLiteral("Station :"), at++);
    StrChosenGauge->setMinimumWidth(150);
    // Months is created only for charts that ask for it, which is why Start tests the pointer
    // before connecting it.
    if (WithMonth) {
        Months = Selector(this, "Months", QStringLiteral("Month:"), at++);
        for (const QString &name : SysUtils::FormatSettings().LongMonthNames)
            Months->addItem(name);
        Months->setCurrentIndex(0);
    }
    YearStart = Selector(this, "YearStart", QStringLiteral("Start at:"), at++);
    YearStart->setToolTip(QStringLiteral("Choose starting year of range"));
    YearEnd = Selector(this, "YearEnd", QStringLiteral("End at:"), at++);
    dBLists::FillRainGauges(StrChosenGauge);
    Chart().BottomAxis().Title = QStringLiteral("Years");
    Chart().LeftAxis().Title = RainfallAxisTitle();
}

// Gives 0 when no station is chosen, and the queries then run with that ID.
int TRainYearsChart::GaugeID() const
{
    return StrChosenGauge->currentIndex() < 0
               ? 0
               : Global::SlotID(Global::ItemObject(StrChosenGauge, StrChosenGauge->currentIndex()));
}

// Refills both year boxes for the chosen station and selects its full range. It does not draw; the
// caller does that afterwards.
void TRainYearsChart::StationChanged()
{
    // The flag is restored to its former value, not simply cleared, because Start calls this while
    // the form is still filling and the station handler calls it when it is not.
    const bool was = FFilling;
    FFilling = true;
    const QStringList years = RainCharts::StationYears(GaugeID());
    YearStart->clear();
    YearEnd->clear();
    YearStart->addItems(years);
    YearEnd->addItems(years);
    YearStart->setCurrentIndex(years.isEmpty() ? -1 : 0);
    // For ten years this is index 9 and the start is index 0. With no years it comes to -1, an
    // empty selection.
    YearEnd->setCurrentIndex(int(years.size()) - 1);
    FFilling = was;
}

// Must be the last step of a derived constructor: it ends in Draw, which uses the series and the
// object name set there. The first station is selected before the signals are connected, so
// StationChanged has to be called by hand.
void TRainYearsChart::Start()
{
    if (StrChosenGauge->count() > 0)
        StrChosenGauge->setCurrentIndex(0);
    StationChanged();
    FFilling = false;
    const auto redraw = [this] {
        // The routine name is put together when the signal arrives, for example
        // "AnnualTots.Draw()".
        if (!FFilling)
            RainfallFormHelpers::Guarded(objectName() + QStringLiteral(".Draw()"), [this] { Draw(); });
    };
    // StationChanged suppresses the signals of the year boxes and then restores the flag, so a new
    // station leads to one redraw instead of one per box.
    connect(StrChosenGauge, &QComboBox::currentIndexChanged, this, [this, redraw] {
        StationChanged();
        redraw();
    });
    for (QComboBox *box : {Months, YearStart, YearEnd})
        if (box)
            connect(box, &QComboBox::currentIndexChanged, this, redraw);
    Draw();
}

TAnnualTots::TAnnualTots(QWidget *Parent) : TRainYearsChart(false, Parent)
{
    setObjectName(QStringLiteral("AnnualTots"));
    setWindowTitle(QStringLiteral("Annual Rainfall Totals Graph"));
    Series1 = Chart().Add<TBarSeries>(QStringLiteral("Series1"));
    Series2 = Chart().Add<TBarSeries>(QStringLiteral("Series2"));
    Series3 = Chart().Add<TLineSeries>(QStringLiteral("Series3"));
    // Stacking puts the growing and non-growing parts on top of each other, so the height of a bar
    // is the sum of the two.
    Chart().MultiBar = mbStacked;
    Start();
}

// Clears the three series first, as AddY appends. The year range goes to RainCharts as the texts
// of the boxes.
void TAnnualTots::Draw()
{
    for (TChartSeries *s : std::initializer_list<TChartSeries *>{Series1, Series2, Series3})
        s->Clear();
    const RainCharts::TAnnualTotals t = RainCharts::AnnualTotals(GaugeID(), StrChosenGauge->currentText(),
                                                                 YearStart->currentText(), YearEnd->currentText());
    Chart().Title = t.Title;
    Series1->Title = t.GrowingTitle;
    Series2->Title = t.NonGrowingTitle;
    Series3->Title = t.AverageTitle;
    Chart().LegendVisible = true;
    for (int i = 0; i < t.Labels.size(); ++i) {
        Series1->AddY(t.Growing[i], t.Labels[i]);
        Series2->AddY(t.NonGrowing[i], t.Labels[i]);
        // The average may have fewer entries than there are labels, and the line then ends early.
        // The two bar lists are read without such a test and must be as long as the labels.
        if (i < t.Average.size())
            Series3->AddY(t.Average[i], t.Labels[i]);
    }
    Chart1->update();
}

// Passing true to the base creates the month box, which Draw reads without a null test.
TAnnualMTots::TAnnualMTots(QWidget *Parent) : TRainYearsChart(true, Parent)
{
    setObjectName(QStringLiteral("AnnualMTots"));
    setWindowTitle(QStringLiteral("Annual Monthly Totals Graph"));
    Series1 = Chart().Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Color = Qt::green;
    Start();
}

// Shows one calendar month across the chosen years, a bar for each label returned.
void TAnnualMTots::Draw()
{
    Series1->Clear();
    const RainCharts::TMonthTotals t =
        RainCharts::AnnualMonthTotals(GaugeID(), StrChosenGauge->currentText(), Months->currentIndex() + 1,
                                      YearStart->currentText(), YearEnd->currentText());
    Chart().Title = QStringList{t.Title};
    Series1->Title = t.SeriesTitle;
    Chart().LegendVisible = true;
    for (int i = 0; i < t.Labels.size(); ++i)
        Series1->AddY(t.Values[i], t.Labels[i]);
    Chart1->update();
}

namespace {

// The same rule as TRainYearsChart::GaugeID, for the forms that do not derive from that class: 0
// stands for no station.
int ChosenGauge(const QComboBox *Box)
{
    return Box->currentIndex() < 0 ? 0 : Global::SlotID(Global::ItemObject(Box, Box->currentIndex()));
}

// Fills the station box, selects the first station and runs Changed when the user picks another (not while
// Filling).
void StationBox(QWidget *Form, QComboBox *Box, const bool &Filling, const QString &Routine,
                const std::function<void()> &Changed)
{
    // The box is filled and its first station selected before the connection is made, so Changed
    // does not run for it. The constructors therefore call their StationChanged themselves.
    dBLists::FillRainGauges(Box);
    if (Box->count() > 0)
        Box->setCurrentIndex(0);
    // Filling is held by reference so that the handler sees the form's flag as it is at that
    // moment; it must be a member of the form. Routine and Changed are copied because the
    // arguments are gone once the constructor moves on. With Form as context, the connection ends
    // with the form.
    QObject::connect(Box, &QComboBox::currentIndexChanged, Form, [&Filling, Routine, Changed] {
        if (!Filling)
            RainfallFormHelpers::Guarded(Routine, Changed);
    });
}

} // namespace

// ---- Monthly totals

TMonthTotalsChart::TMonthTotalsChart(bool Cumulative, QWidget *Parent) : TGraphForm(Parent), FCumulative(Cumulative)
{
    // One class serves two windows. FCumulative chooses names and series types here, the
    // comparison choices in StationChanged and the kind of figures in Draw.
    setObjectName(Cumulative ? QStringLiteral("MonthTots1") : QStringLiteral("Monthtots"));
    setWindowTitle(Cumulative ? QStringLiteral("Cummulative Monthly Totals Graphs") : QStringLiteral("Monthly Totals Charts"));
    StrChosenGauge = Selector(this, "StrChosenGauge", QStringLiteral("Station :"), 0);
    StrChosenGauge->setToolTip(QStringLiteral("Choose the rainfall station"));
    StrChosenGauge->setMinimumWidth(140);
    Years = Selector(this, "Years", QStringLiteral("Year :"), 1);
    Years->setToolTip(QStringLiteral("Choose the rainfall year"));
    Months = Selector(this, "Months", QStringLiteral("Start Month :"), 2);
    for (const QString &name : SysUtils::FormatSettings().LongMonthNames)
        Months->addItem(name);
    ComparedTo = Selector(this, "ComparedTo", QStringLiteral("Compare with :"), 3);
    ComparedTo->setToolTip(QStringLiteral("Compare chosen year with this"));
    // Lines for the running totals, bars for single months. The bar style is set through the bar
    // pointers before they are stored in the members that both variants share.
    if (Cumulative) {
        Series1 = Chart().Add<TLineSeries>(QStringLiteral("Series1"));
        Series2 = Chart().Add<TLineSeries>(QStringLiteral("Series2"));
    } else {
        auto *bars1 = Chart().Add<TBarSeries>(QStringLiteral("Series1"));
        auto *bars2 = Chart().Add<TBarSeries>(QStringLiteral("Series2"));
        bars1->BarStyle = bars2->BarStyle = bsGradientRect;
        Series1 = bars1;
        Series2 = bars2;
    }
    Chart().BottomAxis().Title = QStringLiteral("Months");
    Chart().LeftAxis().Title = RainfallAxisTitle();
    Months->setCurrentIndex(0);
    StationBox(this, StrChosenGauge, FFilling, objectName() + QStringLiteral(".StationChange()"),
               [this] { StationChanged(); });
    // Fills the year boxes and draws for the first time, so the series have to be in place by now.
    // The other boxes are connected only after this.
    StationChanged();
    FFilling = false;
    for (QComboBox *box : {Years, Months, ComparedTo})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!FFilling)
                RainfallFormHelpers::Guarded(objectName() + QStringLiteral(".Draw()"), [this] { Draw(); });
        });
}

// Refills the year and comparison boxes for the station and then draws. The closing Draw does not
// depend on the flag, so it also serves as the first drawing from the constructor.
void TMonthTotalsChart::StationChanged()
{
    const bool was = FFilling;
    FFilling = true;
    const int gauge = StrChosenGauge->currentIndex() < 0
                          ? 0
                          : Global::SlotID(Global::ItemObject(StrChosenGauge, StrChosenGauge->currentIndex()));
    const QStringList years = RainCharts::StationYears(gauge);
    Years->clear();
    Years->addItems(years);
    ComparedTo->clear();
    // "Nothing" is offered for the plain totals only, so the preselected entry 0 is no comparison
    // there and the averages in the cumulative window.
    if (!FCumulative)
        ComparedTo->addItem(QLatin1String(RainCharts::CompareNothing));
    ComparedTo->addItem(QLatin1String(RainCharts::CompareAverages));
    ComparedTo->addItems(years);
    // Prefers the current year and otherwise takes the last one listed. With 2019 to 2023 stored
    // and 2025 as the current year, findText gives -1 and index 4, 2023, is chosen. Without years
    // the result is -1.
    const int now = Years->findText(QString::number(SysUtils::YearOf(SysUtils::Date())));
    Years->setCurrentIndex(now >= 0 ? now : int(years.size()) - 1);
    ComparedTo->setCurrentIndex(0);
    FFilling = was;
    Draw();
}

// The comparison is passed as the text of the box, which is why the entries come from the
// RainCharts constants: that text tells the averages, a year and no comparison apart.
void TMonthTotalsChart::Draw()
{
    Series1->Clear();
    Series2->Clear();
    const int gauge = StrChosenGauge->currentIndex() < 0
                          ? 0
                          : Global::SlotID(Global::ItemObject(StrChosenGauge, StrChosenGauge->currentIndex()));
    const RainCharts::TMonthlySeries m =
        RainCharts::MonthlyTotals(gauge, StrChosenGauge->currentText(), Years->currentText(), Months->currentIndex() + 1,
                                  ComparedTo->currentText(), FCumulative);
    Chart().Title = QStringList{m.Title};
    Series1->Title = m.Series1Title;
    Series2->Title = m.Series2Title;
    // A hidden second series also leaves the legend, and its values are not read below.
    Series2->ShowInLegend = m.Series2Visible;
    for (int i = 0; i < m.Labels.size(); ++i) {
        Series1->AddY(m.Values1[i], m.Labels[i]);
        if (m.Series2Visible)
            Series2->AddY(m.Values2[i], m.Labels[i]);
    }
    Chart1->update();
}

// ---- Monthly pattern

TRainPattern::TRainPattern(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("RainPattern"));
    setWindowTitle(QStringLiteral("Rainfall Monthly Pattern"));
    StrChosenGauge = Selector(this, "StrChosenGauge", QStringLiteral("Station :"), 0);
    StrChosenGauge->setMinimumWidth(150);
    auto *layout = static_cast<QHBoxLayout *>(Panel2->layout());
    auto *label = new QLabel(QStringLiteral("5 years starting :"), Panel2);
    YearStart = new QSpinBox(Panel2);
    YearStart->setObjectName(QStringLiteral("YearStart"));
    YearStart->setSingleStep(1);
    YearStart->setSpecialValueText(QStringLiteral("N/A"));
    label->setBuddy(YearStart);
    // Places 2 and 3 follow the station's label and box, which Selector put at 0 and 1.
    layout->insertWidget(2, label);
    layout->insertWidget(3, YearStart);
    Series1 = Chart().Add<TAreaSeries>(QStringLiteral("Series1"));
    Series2 = Chart().Add<TLineSeries>(QStringLiteral("Series2"));
    TChartAxis &bottom = Chart().BottomAxis();
    // The axis is fixed because the chart spans five years: 5 times 12 months makes 60 places, and
    // Draw sets its points by month index from 0.
    bottom.AutomaticMinimum = bottom.AutomaticMaximum = false;
    bottom.Minimum = 0;
    bottom.Maximum = 60;
    StationBox(this, StrChosenGauge, FFilling, QStringLiteral("TRainPattern.StationChange()"), [this] { StationChanged(); });
    StationChanged();
    FFilling = false;
    // The test of FHasYears keeps the chart from being drawn for a station that has no years.
    connect(YearStart, &QSpinBox::valueChanged, this, [this] {
        if (!FFilling && FHasYears && YearStart->value() >= 0)
            RainfallFormHelpers::Guarded(QStringLiteral("TRainPattern.Draw()"), [this] { Draw(); });
    });
}

// Gives the spin box the station's years as its range and starts at the first. The list's first
// and last entries become the limits, so it has to be in ascending order.
void TRainPattern::StationChanged()
{
    const bool was = FFilling;
    FFilling = true;
    const QStringList years = RainCharts::StationYears(ChosenGauge(StrChosenGauge));
    FHasYears = !years.isEmpty();
    if (FHasYears) {
        // The range is set before the value, since a spin box forces a value into its current
        // limits. Both calls can fire valueChanged, which the flag keeps from drawing.
        YearStart->setRange(years.first().toInt(), years.last().toInt());
        YearStart->setValue(years.first().toInt());
    } else {
        YearStart->setRange(0, 0);
        YearStart->setValue(0);
    }
    FFilling = was;
    // Cleared here as well as in Draw, because without years Draw is not called and the former
    // station's curves would remain.
    Series1->Clear();
    Series2->Clear();
    if (FHasYears)
        Draw();
}

void TRainPattern::Draw()
{
    Global::BeginBusyCursor();
    // The guard ends the busy cursor on every way out, including an exception from the query or
    // the chart.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    Series1->Clear();
    Series2->Clear();
    Series1->Title = QStringLiteral("Monthly Totals");
    Series2->Title = QStringLiteral("Long Term Monthly Averages");
    Chart().LegendVisible = true;
    const RainCharts::TPattern p =
        RainCharts::RainPattern(ChosenGauge(StrChosenGauge), StrChosenGauge->currentText(), YearStart->value());
    Chart().Title = QStringList{p.Title};
    for (int i = 0; i < p.Totals.size(); ++i) {
        // Points are placed by index to match the fixed axis: the first month is at 0 and the
        // first month of the second year at 12. The averages may be the shorter list.
        Series1->AddXY(i, p.Totals[i], p.Labels[i]);
        if (i < p.Averages.size())
            Series2->AddXY(i, p.Averages[i], p.Labels[i]);
    }
    Chart1->update();
}

// ---- Deciles

TDeciles::TDeciles(int StartMonth, QWidget *Parent) : TGraphForm(Parent), FStartMonth(StartMonth)
{
    // The start month is fixed when the form is created; the user can change the station and the
    // year compared with.
    setObjectName(QStringLiteral("Deciles"));
    setWindowTitle(QStringLiteral("Rainfall Deciles Graph"));
    StrChosenGauge = Selector(this, "StrChosenGauge", QStringLiteral("Station :"), 0);
    StrChosenGauge->setMinimumWidth(150);
    YearStart = Selector(this, "YearStart", QStringLiteral("Compare with :"), 1);
    YearStart->setToolTip(QStringLiteral("Compare the decile ranges to this year"));
    // Drawn in order, each band over the one before.
    Decile9 = Chart().Add<TAreaSeries>(QStringLiteral("Decile9"));
    Decile9->Title = QStringLiteral("Decile 9");
    Decile5 = Chart().Add<TAreaSeries>(QStringLiteral("Decile5"));
    Decile5->Title = QStringLiteral("Decile 5");
    // White covers the lower part of the Decile 9 area, so that colour remains visible only
    // between deciles 5 and 9. Decile 1 then paints the lowest part blue.
    Decile5->Color = Qt::white;
    Decile1 = Chart().Add<TAreaSeries>(QStringLiteral("Decile1"));
    Decile1->Title = QStringLiteral("Decile 1");
    Decile1->Color = Qt::blue;
    Actual = Chart().Add<TLineSeries>(QStringLiteral("Actual"));
    Actual->Color = QColor(0, 255, 0);
    Actual->PointersVisible = true;
    Chart().BottomAxis().Title = QStringLiteral("Months");
    Chart().LeftAxis().Title = RainfallAxisTitle();
    StationBox(this, StrChosenGauge, FFilling, QStringLiteral("TDeciles.StationChange()"), [this] { StationChanged(); });
    // Ends in the first Draw, so the four series must have been added above.
    StationChanged();
    FFilling = false;
    connect(YearStart, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            RainfallFormHelpers::Guarded(QStringLiteral("TDeciles.Draw()"), [this] { Draw(); });
    });
}

// Selects the station's last listed year and draws. With no years the index is -1 and Draw works
// with an empty year text.
void TDeciles::StationChanged()
{
    const bool was = FFilling;
    FFilling = true;
    YearStart->clear();
    YearStart->addItems(RainCharts::StationYears(ChosenGauge(StrChosenGauge)));
    YearStart->setCurrentIndex(YearStart->count() - 1);
    FFilling = was;
    Draw();
}

void TDeciles::Draw()
{
    for (TChartSeries *s : std::initializer_list<TChartSeries *>{Decile9, Decile5, Decile1, Actual})
        s->Clear();
    const RainCharts::TDecileChart d = RainCharts::DecileChart(ChosenGauge(StrChosenGauge), StrChosenGauge->currentText(),
                                                               YearStart->currentText(), FStartMonth);
    Chart().Title = QStringList{d.Title};
    // The legend names the line by the year it shows, so this has to be set again at each drawing.
    Actual->Title = YearStart->currentText();
    // The periods run from the start month ("Jan", "Jan-Feb", ... "Jan-Dec"): twelve such labels side by side are
    // each cut to "Ja...", so the axis shows each period's last month and its title the month they all run from.
    QString from;
    for (int i = 0; i < d.Labels.size(); ++i) {
        const QString &period = d.Labels[i];
        // "Sep" has no dash and is used whole, both as the start and as the month. "Sep-Oct" gives
        // "Oct" for the axis, and the start stays "Sep" because it is taken from the first label
        // only.
        const qsizetype dash = period.indexOf(QLatin1Char('-'));
        if (from.isEmpty())
            from = dash > 0 ? period.left(dash) : period;
        const QString month = dash > 0 ? period.mid(dash + 1) : period;
        Decile9->AddY(d.Decile9[i], month);
        Decile5->AddY(d.Decile5[i], month);
        Decile1->AddY(d.Decile1[i], month);
        // The compared year may have fewer months than the decile lists; its line then stops at
        // its last value.
        if (i < d.Actual.size())
            Actual->AddY(d.Actual[i], month);
    }
    // Without labels no start month was found, and the axis gets its plain title.
    Chart().BottomAxis().Title =
        from.isEmpty() ? QStringLiteral("Months") : QStringLiteral("Months (the totals from %1 to the month)").arg(from);
    Chart1->update();
}

// ---- Daily environmental data

TDailyWeather::TDailyWeather(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("DailyWeather"));
    setWindowTitle(QStringLiteral("Daily Environmental Data Graphs"));
    StrChosenGauge = Selector(this, "StrChosenGauge", QStringLiteral("Station :"), 0);
    StrChosenGauge->setMinimumWidth(140);
    Years = Selector(this, "Years", QStringLiteral("Year"), 1);
    Months = Selector(this, "Months", QStringLiteral("Start Month"), 2);
    for (const QString &name : SysUtils::FormatSettings().LongMonthNames)
        Months->addItem(name);
    auto *layout = static_cast<QHBoxLayout *>(Panel2->layout());
    auto *label = new QLabel(QStringLiteral("Number of Months"), Panel2);
    NumberOfMonths = new QSpinBox(Panel2);
    NumberOfMonths->setObjectName(QStringLiteral("NumberOfMonths"));
    NumberOfMonths->setRange(1, 999);
    label->setBuddy(NumberOfMonths);
    // The three selector pairs above fill places 0 to 5, so this pair follows at 6 and 7. Another
    // selector would move these numbers.
    layout->insertWidget(6, label);
    layout->insertWidget(7, NumberOfMonths);
    // The measures in a strip of their own under the selectors.
    auto *boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("pnlMeasures"));
    auto *boxLayout = new QHBoxLayout(boxes);
    boxLayout->setContentsMargins(8, 0, 8, 2);
    // The captions follow the order of RainCharts::WeatherMeasures. One index joins caption, check
    // box, series and the point lists in Draw, so a change of order has to be made in all of them.
    const char *captions[] = {"Rainfall", "Evaporation", "Min Temp.", "Max Temp.", "Min Humidity", "Max Humidity",
                              "Humidity at Max Temp"};
    for (int m = 0; m < 7; ++m) {
        Measures[m] = new QCheckBox(QLatin1String(captions[m]), boxes);
        Measures[m]->setObjectName(QStringLiteral("cb") + QLatin1String(RainCharts::WeatherMeasures[m]));
        boxLayout->addWidget(Measures[m]);
        // The stretch after the last box takes up the spare width and keeps the boxes together on
        // the left.
        if (m == 6)
            boxLayout->addStretch();
        Series[m] = Chart().Add<TLineSeries>(QLatin1String(RainCharts::WeatherMeasures[m]));
        // Rain has the left axis to itself; temperatures, humidities and evaporation share the
        // right one.
        Series[m]->VerticalAxis = m == 0 ? apLeft : apRight;
    }
    // Rainfall is always part of the chart: ticked and then disabled, so the user cannot remove
    // it.
    Measures[0]->setChecked(true);
    Measures[0]->setEnabled(false);
    // Place 1 puts the strip after the form's first layout item. The cast relies on the form
    // having a vertical box layout.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, boxes);
    Chart().BottomAxis().Title = QStringLiteral("Date");
    Chart().BottomAxis().Scale = asDateTime;
    Chart().LeftAxis().Title = QStringLiteral("Rainfall (mm)");
    Chart().RightAxis().Title = QStringLiteral("Percentages & Degrees");
    Months->setCurrentIndex(0);
    StationBox(this, StrChosenGauge, FFilling, QStringLiteral("TDailyWeather.StationChange()"), [this] { StationChanged(); });
    // Fills the years without drawing, so the window opens with an empty chart.
    StationChanged();
    FFilling = false;
    const auto redraw = [this] {
        if (!FFilling)
            RainfallFormHelpers::Guarded(QStringLiteral("TDailyWeather.Draw()"), [this] { Draw(); });
    };
    connect(Years, &QComboBox::currentIndexChanged, this, redraw);
    connect(Months, &QComboBox::currentIndexChanged, this, redraw);
    connect(NumberOfMonths, &QSpinBox::valueChanged, this, redraw);
    for (QCheckBox *box : Measures)
        connect(box, &QCheckBox::toggled, this, redraw);
}

// Lists the years of the station's MonthTot rows for the current client, latest first.
void TDailyWeather::StationChanged()
{
    const bool was = FFilling;
    FFilling = true;
    Years->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("Select [Year] FROM MonthTot WHERE GaugeID = :ID AND ClientID = :Client ORDER By [Year] DESC"),
        {{QStringLiteral("ID"), ChosenGauge(StrChosenGauge)}, {QStringLiteral("Client"), MultiClient::CurrentClientID}});
    for (q->First(); !q->Eof(); q->Next())
        Years->addItem(q->Field(0)->AsString());
    // No year is chosen: nothing is drawn until the user picks one.
    Years->setCurrentIndex(-1);
    FFilling = was;
}

// Returns before touching the chart while no year is chosen. Otherwise it rebuilds the seven
// series for a period that starts at the chosen month and runs for the given number of months.
void TDailyWeather::Draw()
{
    if (Years->currentIndex() < 0)
        return;
    QList<bool> ticked;
    for (int m = 0; m < 7; ++m) {
        Series[m]->Clear();
        // The ticks are collected in measure order and handed to RainCharts. An unticked measure
        // also disappears from the legend.
        ticked << Measures[m]->isChecked();
        Series[m]->Title = Measures[m]->text();
        Series[m]->ShowInLegend = ticked[m];
    }
    const RainCharts::TDailyWeather w =
        RainCharts::DailyWeather(ChosenGauge(StrChosenGauge), MultiClient::CurrentClientID, StrChosenGauge->currentText(),
                                 Years->currentText().toInt(), Months->currentIndex() + 1, NumberOfMonths->value(), ticked);
    Chart().Title = w.Title;
    // The x value is the date itself, matching the bottom axis, which is set to a date scale in
    // the constructor.
    for (int m = 0; m < 7; ++m)
        for (const auto &[date, value] : w.Points[m])
            Series[m]->AddXY(date, value);
    TChartAxis &left = Chart().LeftAxis();
    // The left axis limits come with the data, so automatic scaling has to be off for them to
    // apply.
    left.AutomaticMinimum = left.AutomaticMaximum = false;
    left.Minimum = w.AxisMinimum;
    left.Maximum = w.AxisMaximum;
    Chart1->update();
}

namespace RainChartForms {

// The form lives on the stack and is gone when the modal call returns. Without a station the
// window is not shown at all.
void ShowDailyWeatherChart()
{
    TDailyWeather form;
    if (form.StrChosenGauge->count() > 0)
        KeyForms::ShowModal(&form);
}

void ShowRainMonthPattern()
{
    TRainPattern form;
    if (form.StrChosenGauge->count() > 0)
        KeyForms::ShowModal(&form);
}

// Opens even when there is no station; the chart is then requested for ID 0.
void ShowRainDecilesChart(int StartMonth, int)
{
    TDeciles form(StartMonth);
    KeyForms::ShowModal(&form);
}

void ShowMonthTotalsChart()
{
    TMonthTotalsChart form(false);
    if (form.StrChosenGauge->count() > 0)
        KeyForms::ShowModal(&form);
}

void ShowCumulativeMonthTotalsChart()
{
    TMonthTotalsChart form(true);
    if (form.StrChosenGauge->count() > 0)
        KeyForms::ShowModal(&form);
}


// The form draws in its constructor, so the chart is complete before the window appears.
void ShowAnnualTotalsChart()
{
    TAnnualTots form;
    KeyForms::ShowModal(&form);
}

void ShowAnnualMonthTotalsChart()
{
    TAnnualMTots form;
    KeyForms::ShowModal(&form);
}


void ShowRainFrequencies(bool Cumulative)
{
    TRain_Frequencies form(Cumulative);
    KeyForms::ShowModal(&form);
}

// Ties the chooser's graph names to the windows. The names are lookup keys and must match those
// used to request a graph. The number handed to a creator is ignored.
void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowCumulativeRainFrequencyGraph"),
                                       [](int) { ShowRainFrequencies(true); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowRelativeRainFrequencyGraph"),
                                       [](int) { ShowRainFrequencies(false); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowMonthlyRainTotalsGraph"), [](int) { ShowMonthTotalsChart(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowCumulativeRainTotalsGraph"),
                                       [](int) { ShowCumulativeMonthTotalsChart(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowMonthlyRainPatternGraph"), [](int) { ShowRainMonthPattern(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowGrowingSeasonDecilesGraph"), [](int) {
        // The growing season is read when the graph is opened, not at registration, so a changed
        // season applies the next time the window opens.
        const Rainfall::TGrowingSeason season = Rainfall::ReadGrowingSeason();
        ShowRainDecilesChart(season.Start, season.Stop);
    });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowDailyEnvironmentalGraph"), [](int) { ShowDailyWeatherChart(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowAnnualRainTotalsGraph"), [](int) { ShowAnnualTotalsChart(); });
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowAnnualRainTotalsForMonthGraph"),
                                       [](int) { ShowAnnualMonthTotalsChart(); });
}

} // namespace RainChartForms
