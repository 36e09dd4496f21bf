// The frequencies chart offscreen: its series from a station's past years, the title by data source and mode, the
// month selector following the data source, and its two entries in the graph chooser.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/charts/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/GraphChooser.h"
#include "vek/rainfall/forms/RainChartForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Drives the rainfall chart forms through their own controls and checks what lands in their
// series, titles and axes. SetUp stores one station with ten past years and one without rows, so a
// test can look at the empty chart first and at the filled one after choosing the other station.
// Changes go in through combo boxes, spin boxes and a check box, and the form is expected to
// redraw by itself, since no test asks for a redraw. Points turns a series into label=value
// strings, so that a whole curve is compared in one expectation.
class RainChartFormsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        // Alpha is stored second and with the higher ID, yet the forms open on it: the station
        // list goes by name. Since Alpha gets no MonthTot rows, a newly opened form shows its
        // empty state.
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'Hill'), (1, 6, 'Alpha')"));
        const int rains[] = {300, 320, 410, 450, 500, 510, 550, 600, 640, 700};
        // Year 1990 + i gets January i * 10 and a growing season of half its rain. 1995 is i = 5:
        // rain 510, January 50, GSR 255. The expected points in the tests below follow from these
        // rules, so a change here moves them.
        for (int i = 0; i < 10; ++i)
            ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, Rain, JanTot, GSR) VALUES "
                                      "(1, 5, '%1', %2, %3, %4)")
                           .arg(1990 + i)
                           .arg(rains[i])
                           .arg(i * 10)
                           .arg(rains[i] / 2));
        // The current year never counts.
        ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, Rain) VALUES (1, 5, '%1', 5000)")
                       .arg(SysUtils::YearOf(SysUtils::Date())));
    }
};

// Four significant digits are kept: 100 / 9 reads 11.11, while a whole value such as 150 stays
// 150.
QStringList Points(const TChartSeries &S)
{
    QStringList points;
    for (int i = 0; i < S.Count(); ++i)
        points << S.Point(i).Label + QLatin1Char('=') + QString::number(S.Point(i).Y, 'g', 4);
    return points;
}

TEST_F(RainChartFormsTest, TheFrequenciesOfTheChosenStationAndSource)
{
    TRain_Frequencies form(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rain Frequencies"));
    ASSERT_EQ(form.StrChosenGauge->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(form.Series1->Count(), 0);
    EXPECT_FALSE(form.Months->isEnabled());
    // Selecting by text keeps the test independent of the list's order. The change of index is
    // what makes the form load the station's years.
    form.StrChosenGauge->setCurrentIndex(form.StrChosenGauge->findText(QStringLiteral("Hill")));
    EXPECT_EQ(form.Chart().Title, QStringList{"Annual totals, cumulative frequencies for Hill"});
    // The rains run from 300 to 700, so nine classes are 400 / 9 = 44 wide and the first middle is
    // 300 + 22 = 322. 300 sits on the lower edge and is not counted; 320 gives 1 / 9, shown as 11.
    // No year falls in 344 to 388, so 366 repeats 11, and 500 and 510 together lift 454's 33 to
    // 55. The last class ends at 696, short of 700, so the curve stays at 88.
    EXPECT_EQ(Points(*form.Series1), (QStringList{"322=11", "366=11", "410=22", "454=33", "498=55", "542=66", "586=77",
                                                  "630=88", "674=88"}));
    EXPECT_EQ(form.Chart().LeftAxis().Title, QStringLiteral("% Chance of rain less than X mm."));
    EXPECT_EQ(form.Chart().BottomAxis().Title, QStringLiteral("Rainfall"));
    EXPECT_FALSE(form.Chart().LegendVisible);
    SaveShot(&form, QStringLiteral("rain-frequencies.png"));
    // January's totals 0, 10, ..., 90: width 10, the first value in no class; each point made whole on the one
    // before, so the last is 99, not 100.
    form.DataSource->setCurrentIndex(1);
    // The month selector matters to the monthly source alone, so it must open here and close again
    // when the source moves on to the growing season below.
    EXPECT_TRUE(form.Months->isEnabled());
    EXPECT_EQ(form.Chart().Title, QStringList{"January cumulative frequencies for Hill"});
    EXPECT_EQ(Points(*form.Series1), (QStringList{"5=11", "15=22", "25=33", "35=44", "45=55", "55=66", "65=77",
                                                  "75=88", "85=99"}));
    form.DataSource->setCurrentIndex(2);
    EXPECT_FALSE(form.Months->isEnabled());
    EXPECT_EQ(form.Chart().Title, QStringList{"Growing season totals, cumulative frequencies for Hill"});

    // False selects the relative mode: the same classes, but each point stands for its own class
    // instead of adding up the ones before.
    TRain_Frequencies relative(false);
    relative.StrChosenGauge->setCurrentIndex(relative.StrChosenGauge->findText(QStringLiteral("Hill")));
    EXPECT_EQ(relative.Chart().Title, QStringList{"Annual totals, relative frequencies for Hill"});
    // One value of nine is 11.11 per cent. The relative mode keeps the decimals that the
    // cumulative points drop.
    EXPECT_EQ(Points(*relative.Series1).first(), QStringLiteral("322=11.11"));
    EXPECT_EQ(relative.Chart().LeftAxis().Title, QStringLiteral("Relative Chance (%)"));
}

TEST_F(RainChartFormsTest, AnnualTotalsFollowTheStationAndItsYears)
{
    TAnnualTots form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Annual Rainfall Totals Graph"));
    ASSERT_EQ(form.StrChosenGauge->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(form.YearStart->count(), 0);
    form.StrChosenGauge->setCurrentIndex(form.StrChosenGauge->findText(QStringLiteral("Hill")));
    // The range first spans the station's whole list of years. It ends with the current year,
    // because SetUp stored a row for that one too.
    EXPECT_EQ(form.YearStart->currentText(), QStringLiteral("1990"));
    EXPECT_EQ(form.YearEnd->currentText(), QString::number(SysUtils::YearOf(SysUtils::Date())));
    // Moving the end back to 1992 leaves 1990, 1991 and 1992. Their average is (300 + 320 + 410) /
    // 3 = 343.3, printed as 343, so it is taken over the full yearly rain and not over either
    // series.
    form.YearEnd->setCurrentIndex(form.YearEnd->findText(QStringLiteral("1992")));
    EXPECT_EQ(form.Chart().Title,
              (QStringList{"Annual Totals for Hill : From 1990 to 1992", " Average for Selected Years   343"}));
    // GSR is half of Rain in the fixture, so the two series carry equal parts: 300 becomes 150 and
    // 150, 410 becomes 205 and 205.
    EXPECT_EQ(Points(*form.Series1), (QStringList{"1990=150", "1991=160", "1992=205"}));
    EXPECT_EQ(Points(*form.Series2), (QStringList{"1990=150", "1991=160", "1992=205"}));
    EXPECT_EQ(form.Series3->Count(), 0);
    EXPECT_EQ(form.Chart().BottomAxis().Title, QStringLiteral("Years"));
    SaveShot(&form, QStringLiteral("rain-annual-totals.png"));

    TAnnualMTots month;
    month.StrChosenGauge->setCurrentIndex(month.StrChosenGauge->findText(QStringLiteral("Hill")));
    month.YearStart->setCurrentIndex(month.YearStart->findText(QStringLiteral("1995")));
    month.YearEnd->setCurrentIndex(month.YearEnd->findText(QStringLiteral("1997")));
    EXPECT_EQ(month.Chart().Title, QStringList{"January Totals for Hill : 1995 to 1997"});
    // January holds (year - 1990) * 10, hence 50, 60 and 70.
    EXPECT_EQ(Points(*month.Series1), (QStringList{"1995=50", "1996=60", "1997=70"}));
    SaveShot(&month, QStringLiteral("rain-annual-month-totals.png"));
}

TEST_F(RainChartFormsTest, MonthlyTotalsAsBarsAndAsRunningSums)
{
    TMonthTotalsChart bars(false);
    EXPECT_EQ(bars.windowTitle(), QStringLiteral("Monthly Totals Charts"));
    bars.StrChosenGauge->setCurrentIndex(bars.StrChosenGauge->findText(QStringLiteral("Hill")));
    // The current year is the station's: it is selected; the bar chart can compare with nothing.
    EXPECT_EQ(bars.Years->currentText(), QString::number(SysUtils::YearOf(SysUtils::Date())));
    // The bar chart has an extra first entry for no comparison. The running sums at the end of
    // this test start their list with the averages instead, so the same index means different
    // things in the two modes.
    EXPECT_EQ(bars.ComparedTo->itemText(0), QStringLiteral("< Nothing >"));
    EXPECT_EQ(bars.ComparedTo->itemText(1), QStringLiteral("L.T.Averages"));
    bars.Years->setCurrentIndex(bars.Years->findText(QStringLiteral("1995")));
    EXPECT_EQ(bars.Chart().Title, QStringList{"Monthly Totals Hill : 1995"});
    // Twelve points are expected although SetUp fills January alone. The assertion also guards the
    // Point(0) reads that follow.
    ASSERT_EQ(bars.Series1->Count(), 12);
    EXPECT_EQ(bars.Series1->Point(0).Label + QString::number(bars.Series1->Point(0).Y), QStringLiteral("Jan50"));
    EXPECT_EQ(bars.Series2->Count(), 0);
    // Choosing a second year fills Series2, empty until now, and extends the title. January 1996
    // is i = 6, so 60.
    bars.ComparedTo->setCurrentIndex(bars.ComparedTo->findText(QStringLiteral("1996")));
    EXPECT_EQ(bars.Chart().Title, QStringList{"Monthly Totals Hill : 1995 Versus 1996"});
    EXPECT_EQ(bars.Series2->Point(0).Y, 60);
    SaveShot(&bars, QStringLiteral("rain-monthly-totals.png"));
    TMonthTotalsChart lines(true);
    EXPECT_EQ(lines.windowTitle(), QStringLiteral("Cummulative Monthly Totals Graphs"));
    EXPECT_EQ(lines.ComparedTo->itemText(0), QStringLiteral("L.T.Averages"));
}

TEST_F(RainChartFormsTest, ThePatternAndTheDecilesOfTheChosenStation)
{
    TRainPattern pattern;
    EXPECT_EQ(pattern.windowTitle(), QStringLiteral("Rainfall Monthly Pattern"));
    // Alpha has no years.
    EXPECT_EQ(pattern.YearStart->text(), QStringLiteral("N/A"));
    EXPECT_EQ(pattern.Series1->Count(), 0);
    pattern.StrChosenGauge->setCurrentIndex(pattern.StrChosenGauge->findText(QStringLiteral("Hill")));
    EXPECT_EQ(pattern.YearStart->value(), 1990);
    // Ten past years of twelve months make 120 points; the current year's row adds none.
    EXPECT_EQ(pattern.Series1->Count(), 120);
    // The axis ends at 60, half of the points, which is five years at twelve a year.
    EXPECT_EQ(pattern.Chart().BottomAxis().Maximum, 60);
    pattern.YearStart->setValue(1995);
    // Point 5 lies within the first twelve, so its label belongs to the first year shown. It reads
    // 95 once the start has moved to 1995.
    EXPECT_EQ(pattern.Series1->Point(5).Label, QStringLiteral("95"));
    SaveShot(&pattern, QStringLiteral("rain-pattern.png"));

    // Two periods are stored, so each decile series gets two points and not twelve. They go in
    // before the deciles form is built.
    ExecValues(QStringLiteral("INSERT INTO DecileDet (ClientID, GaugeID, Month, MonthLabel, Decile1, Decile5, Decile9) "
                              "VALUES (1, 5, 1, 'Jan', 10, 20, 30), (1, 5, 2, 'Jan-Feb', 15, 25, 35)"));
    TDeciles deciles(1);
    deciles.StrChosenGauge->setCurrentIndex(deciles.StrChosenGauge->findText(QStringLiteral("Hill")));
    EXPECT_EQ(deciles.YearStart->currentText(), QString::number(SysUtils::YearOf(SysUtils::Date())));
    // 1991 has 10 in January and nothing for February, so its running total is 10 in both periods.
    deciles.YearStart->setCurrentIndex(deciles.YearStart->findText(QStringLiteral("1991")));
    EXPECT_EQ(deciles.Chart().Title, QStringList{"Deciles for : Hill"});
    EXPECT_EQ(deciles.Actual->Title, QStringLiteral("1991"));
    // Each period is labelled by its last month, read whole; the axis says where the periods begin.
    EXPECT_EQ(Points(*deciles.Actual), (QStringList{"Jan=10", "Feb=10"}));
    EXPECT_EQ(Points(*deciles.Decile9), (QStringList{"Jan=30", "Feb=35"}));
    EXPECT_EQ(deciles.Chart().BottomAxis().Title, QStringLiteral("Months (the totals from Jan to the month)"));
    SaveShot(&deciles, QStringLiteral("rain-deciles.png"));
}

// Every rain axis names its unit.
TEST_F(RainChartFormsTest, TheRainAxesNameTheirUnit)
{
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                              "(31, 'mm', 'Millimetres', 'D', 1, True)"));
    // The unit list is filled from the table on request, so the refresh has to follow the insert
    // and come before the forms are built.
    Units::RefreshUnitsList();
    // The guard drops the list on every way out of the test. The forms are declared after it and
    // are therefore destroyed first, while the list still exists.
    const auto units = qScopeGuard([] { Units::DestroyUnitsList(); });
    TAnnualTots years;
    TMonthTotalsChart months(false);
    TDeciles deciles(1);
    TDailyWeather daily;
    for (TGraphForm *form : std::initializer_list<TGraphForm *>{&years, &months, &deciles, &daily})
        EXPECT_EQ(form->Chart().LeftAxis().Title, QStringLiteral("Rainfall (mm)")) << form->windowTitle().toStdString();
}

TEST_F(RainChartFormsTest, TheDailyEnvironmentalChartWaitsForAYear)
{
    Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, TheDate, Rainfall, MaxTemp) VALUES (1, 5, %1, 3, 30)")
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(1995, 2, 3))));
    TDailyWeather form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Daily Environmental Data Graphs"));
    form.StrChosenGauge->setCurrentIndex(form.StrChosenGauge->findText(QStringLiteral("Hill")));
    // No year is chosen for the user. The list still starts with the current year, although the
    // station's one weather row is from 1995.
    EXPECT_EQ(form.Years->currentIndex(), -1);
    EXPECT_EQ(form.Years->itemText(0), QString::number(SysUtils::YearOf(SysUtils::Date())));
    EXPECT_EQ(form.Series[0]->Count(), 0);
    EXPECT_FALSE(form.Measures[0]->isEnabled());
    form.NumberOfMonths->setValue(2);
    // setChecked works on a box that is still disabled, where click() would do nothing. The tick
    // is therefore in place when the year is chosen and the chart is drawn.
    form.Measures[3]->setChecked(true);
    form.Years->setCurrentIndex(form.Years->findText(QStringLiteral("1995")));
    // Two months from January 1995 end on 28 February, as 1995 is no leap year.
    EXPECT_EQ(form.Chart().Title, (QStringList{"Daily Weather Data For -Hill", "1/01/1995-28/02/1995"}));
    EXPECT_EQ(form.Series[0]->Count(), 1);
    EXPECT_EQ(form.Series[3]->Count(), 1);
    EXPECT_EQ(form.Series[3]->Title, QStringLiteral("Max Temp."));
    // The highest value plotted is the temperature of 30, and the axis leaves room above it.
    EXPECT_EQ(form.Chart().LeftAxis().Maximum, 35);
    SaveShot(&form, QStringLiteral("rain-daily-weather.png"));
}

TEST_F(RainChartFormsTest, TheChooserOffersTheChartsBuilt)
{
    // The entries must be registered before LoadStrings is asked for them. The checks look for
    // each title in the list and so allow other entries beside them.
    RainChartForms::RegisterGraphs();
    GraphChooser::TConditions conditions;
    QStringList titles;
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(2, conditions))
        titles << GraphChooser::SplitEntry(e.Text).Title;
    EXPECT_TRUE(titles.contains(QStringLiteral("Cumulative Frequencies"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Relative Frequencies"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Annual Totals"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Annual Totals for a Selected Month"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Monthly Totals"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Cumulative Totals"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Monthly Rainfall Pattern over Years"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Deciles for Growing Season Rainfall"))) << titles.join(u',').toStdString();
}

} // namespace
