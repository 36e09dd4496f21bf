// The paddock and livestock graphs on the pasture fixture (the clock at noon of 1 August 2024): the rules of
// cumulative growth, plan feed on offer, utilisation and watch limits as tables; each window's series read back
// from its chart for fixture settings; hostile farm and paddock names in the labels; the six windows opened from
// the graph chooser's creators.

#include "tests/vek/pasture/forms/GraphPoints.h"
#include "tests/vek/pasture/forms/PastureFormsFixture.h"

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/SaveShot.h"

#include "platform/charts/Chart.h"
#include "vek/base/Registry.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/pasture/forms/PastureForms.h"
#include "vek/records/PadGlobals.h"
#include "vek/pasture/PastureGraphsData.h"
#include "vek/pasture/forms/PGRGraph.h"
#include "vek/pasture/forms/PastureGraphs.h"
#include "vek/reports/GraphChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace PastureGraphs;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkGully;
using LivestockFixture::PdkRidge;
using LivestockFixture::PdkTop;

namespace {

using GraphPoints::D;

// The day/month text leaves the year out, so two points a year apart at the same date would read
// alike; the tests that use it keep to one year.
QStringList Points(const std::vector<TPoint> &P)
{
    return GraphPoints::Points(P, QStringLiteral("d/M"));
}

QStringList DatePoints(const TChartSeries &S)
{
    return GraphPoints::Points(S, QStringLiteral("d/M"));
}

// Lists a series by its labels rather than its dates, for charts whose axis holds months, paddocks
// or years. A null point prints as "-", which keeps "no figure" apart from a real 0.
QStringList Labelled(const TChartSeries &S)
{
    QStringList t;
    for (int i = 0; i < S.Count(); ++i)
        t << S.Point(i).Label + u'=' + (S.Point(i).Null ? QStringLiteral("-") : QString::number(S.Point(i).Y));
    return t;
}

// The chart as drawn at a fixed size, for the control images.
QImage Drawn(TChart &Chart)
{
    QImage image(QSize(800, 500), QImage::Format_RGB32);
    // An image made from a size alone holds undefined pixels, so it must be filled before
    // painting; otherwise whatever the chart leaves uncovered would vary between runs and upset
    // the comparison.
    image.fill(Qt::white);
    QPainter painter(&image);
    Chart.Draw(painter, QRectF(0, 0, 800, 500));
    return image;
}

// The tests write their records straight to the database through Pasture and Stock, then build a
// window, whose Setup and controls read them back. Records that a window should find at set-up
// must therefore be inserted before it is made.
class PastureGraphs_ : public TPastureFormsTest {
protected:
    // The last pasture record number used. Each test gets its own fixture object, so numbering
    // starts again from 1, and every insert through Pasture takes the next number.
    int Rec = 0;
    // The base set-up comes first, since the update needs the database it prepares. Every paddock
    // then starts out of crop, so a test that wants a crop has to add it.
    void SetUp() override
    {
        TPastureFormsTest::SetUp();
        CompanySettings::ClearCompanySwitches();
        Exec(QStringLiteral("UPDATE PdkStats SET InCropThisYear = 0, InCrop = 0"));
    }
    // Growth and cover are passed as SQL text, not numbers, so that a caller can write NULL for a
    // figure that was not measured. They go into the statement unquoted.
    void Pasture(int Pdk, TDateTime Date, const QString &PGR, const QString &TDM)
    {
        Exec(QStringLiteral("INSERT INTO PastureRecs (AutoRecID, ClientID, PdkID, TheDate, PGR, Tdm) "
                            "VALUES (%1, 1, %2, %3, %4, %5)")
                 .arg(++Rec)
                 .arg(Pdk)
                 .arg(dbUtil::DateToSQL(Date), PGR, TDM));
    }
    // Puts a mob into a paddock and leaves it there: the stay has no leaving date and is flagged
    // current, so it runs on to the fixture's today. DSE is the rating of one head, and the whole
    // mob counts as Tally times DSE.
    void Stock(int StkdID, int Mob, int Pdk, TDateTime In, int Tally, double DSE)
    {
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, ClientID, MobID, PdkID, TheDate, TheTime, OutDate, "
                            "OutTime, [Current], Tally, BodyWgt, DSE, JobNo, Sequence) VALUES (%1, 1, %2, %3, %4, 0, "
                            "NULL, 0, -1, %5, 50, %6, 0, 0)")
                 .arg(StkdID)
                 .arg(Mob)
                 .arg(Pdk)
                 .arg(dbUtil::DateToSQL(In))
                 .arg(Tally)
                 .arg(DSE));
    }
};

} // namespace

// These rules work on plain lists of points, so the test needs neither the database nor a window,
// and every expected figure can be worked out by hand.
TEST(PastureGraphRules, CumulativeGrowthPlanFeedOnOfferUtilisationAndLimits)
{
    // 1, 8 and 22 March at 10, 20 and 30: the first counts a week.
    const std::vector<TPoint> totals = CumulativeTotals({{D(2024, 3, 1), 10}, {D(2024, 3, 8), 20}, {D(2024, 3, 22), 30}});
    // Each rate is multiplied by the days since the record before it and added on: 10 x 7 = 70,
    // then 70 + 20 x 7 = 210, then 210 + 30 x 14 = 630. The later record's rate covers the whole
    // gap.
    EXPECT_EQ(Points(totals), (QStringList{"1/3=70", "8/3=210", "22/3=630"}));

    // Utilisation is the part of the total no longer on offer: (2000 - 500) / 2000 = 75 %, and
    // (3000 - 1000) / 3000 rounds to 66.67. A zero total gives 0 instead of a division by zero,
    // and HideZero drops the dates with nothing on offer, which would otherwise show 100.
    struct TCase {
        const char *Name;
        double Total, FOO;
        bool HideZero;
        QStringList Expected;
    } cases[] = {
        {"measured 500 of 2,000", 2000, 500, true, {"1/3=75"}},
        {"none on offer, hidden", 2000, 0, true, {}},
        {"none on offer, shown", 2000, 0, false, {"1/3=100"}},
        {"two decimals", 3000, 1000, true, {"1/3=66.67"}},
        {"nothing grown", 0, 10, true, {"1/3=0"}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Points(Utilisation({{D(2024, 3, 1), c.Total}}, {{D(2024, 3, 1), c.FOO}}, c.HideZero)), c.Expected)
            << c.Name;
    // A total without a bar at its date has no utilisation.
    EXPECT_TRUE(Utilisation({{D(2024, 3, 1), 100}}, {{D(2024, 3, 2), 10}}, false).empty());

    // Weekly records from 15 March to 17 May: bars at the first March date, the last March and April dates, and the
    // last date; demand = intake 2 a day x the month's first stocking rate x its days.
    std::vector<TPoint> weekly;
    // The total rises by 10 a day, so it can be read off any date: 10,140 on 29 March, 10,420 on
    // 26 April and 10,630 on 17 May.
    for (TDateTime d = D(2024, 3, 15); d <= D(2024, 5, 17); d += 7)
        weekly.push_back({d, 10000 + (d - D(2024, 3, 15)) * 10});
    // The rate of 99 on 20 March must have no effect, since a month is charged at its first rate
    // only.
    const std::vector<TStocking> stocking = {{D(2024, 3, 1), 10}, {D(2024, 3, 20), 99}, {D(2024, 4, 1), 20},
                                             {D(2024, 5, 1), 30}};
    // The intake is the same whatever argument it is called with, so the bars differ only by
    // total, stocking rate and length of month.
    const auto intake = [](int) { return 2.0; };
    // March's demand is 2 x 10 x 31 = 620, so 10,000 gives 9,380 and 10,140 gives 9,520. April
    // takes 2 x 20 x 30 = 1,200 from 10,420, and May 2 x 30 x 31 = 1,860 from 10,630. Each bar
    // bears its own month's demand only; earlier months are not carried forward.
    EXPECT_EQ(Points(PlanFOO(weekly, stocking, intake)),
              (QStringList{"15/3=9380", "29/3=9520", "26/4=9220", "17/5=8770"}));
    // A month without a stocking rate gets no bar; demand above the total gives 0.
    EXPECT_EQ(Points(PlanFOO(weekly, {{D(2024, 4, 1), 1000}}, intake)), (QStringList{"26/4=0"}));

    // Ninety days: break of season over the first thirty, residual over the last thirty.
    const TLimitLines lines = LimitLines({1500, 2500, 800, 600}, D(2024, 3, 1), D(2024, 3, 1) + 90);
    // 1 March plus 90 days is 30 May, so the first third ends on 31 March and the last third
    // begins on 30 April. The high and low lines below span the whole range.
    EXPECT_EQ(Points(lines.BreakOfSeason), (QStringList{"1/3=1500", "31/3=1500"}));
    EXPECT_EQ(Points(lines.Residual), (QStringList{"30/4=600", "30/5=600"}));
    EXPECT_EQ(Points(lines.High), (QStringList{"1/3=2500", "30/5=2500"}));
    EXPECT_EQ(Points(lines.Low), (QStringList{"1/3=800", "30/5=800"}));

    // The twelve months ending June 2010 run from July 2009; December takes the calendar year.
    const TMonthWindow june = MonthWindow(6, 2010);
    // The checks after this one read the first and last elements, which would be undefined on an
    // empty list, so a wrong size ends the test here.
    ASSERT_EQ(june.Starts.size(), 12);
    EXPECT_EQ(june.Starts.front(), D(2009, 7, 1));
    EXPECT_EQ(june.Ends.back(), D(2010, 6, 30));
    const TMonthWindow december = MonthWindow(12, 2010);
    EXPECT_EQ(december.Starts.front(), D(2010, 1, 1));
    EXPECT_EQ(december.Ends.back(), D(2010, 12, 31));
    // Index 1 is February in a calendar-year window. The ends are the last day of each month
    // itself, not the first day of the next.
    EXPECT_EQ(december.Ends[1], D(2010, 2, 28));
}

TEST_F(PastureGraphs_, TheCumulativeGraphDrawsTotalsMeasuredAndPlannedFeedAndLimits)
{
    Exec(QStringLiteral("UPDATE PdkStats SET FOOatBreakOfSeason = 1500, FOOHigh = 2500, FOOLow = 800, FOOResidual = 600 "
                        "WHERE PdkID = %1")
             .arg(PdkTop));
    Pasture(PdkTop, D(2024, 3, 1), QStringLiteral("10"), QStringLiteral("40"));
    // 8 March is split over two records, one with growth only and one with cover only. The missing
    // growth must not dilute the rate, which stays 20 and adds 140 to the total, whereas the
    // missing cover does count: (0 + 100) / 2 = 50.
    Pasture(PdkTop, D(2024, 3, 8), QStringLiteral("20"), QStringLiteral("NULL"));
    Pasture(PdkTop, D(2024, 3, 8), QStringLiteral("NULL"), QStringLiteral("100"));
    Pasture(PdkTop, D(2024, 3, 22), QStringLiteral("30"), QStringLiteral("630"));
    // Another paddock's and another year's records stay out.
    Pasture(PdkRidge, D(2024, 3, 8), QStringLiteral("50"), QStringLiteral("5"));
    Pasture(PdkTop, D(2023, 3, 8), QStringLiteral("50"), QStringLiteral("5"));
    Exec(QStringLiteral("INSERT INTO FPYStats (ClientID, PdkID, [Year]) VALUES (1, %1, '2024')").arg(PdkTop));

    TCummPGRGraph form;
    form.Setup();
    form.cboYear->setCurrentIndex(form.cboYear->findText(QStringLiteral("2024")));
    ASSERT_EQ(form.cbYearStyle->currentText(), QStringLiteral("Calendar Year"));
    const int top = form.Paddocks->findData(PdkTop);
    // findData gives -1 for a paddock that is not listed, and choosing -1 would clear the box;
    // stopping here keeps that from showing up as puzzling chart failures further on.
    ASSERT_GE(top, 0);
    form.Paddocks->setCurrentIndex(top);
    // No refresh is called in between: choosing the year and the paddock is enough to redraw the
    // chart.
    EXPECT_EQ(DatePoints(*form.Series2), (QStringList{"1/3=70", "8/3=210", "22/3=630"}));
    // Measured cover averages a date's records, a record without cover counting 0.
    EXPECT_EQ(DatePoints(*form.Series1), (QStringList{"1/3=40", "8/3=50", "22/3=630"}));
    // Utilisation pairs the two series above by date: (70 - 40) / 70 = 42.86 %, (210 - 50) / 210 =
    // 76.19 %, and on 22 March cover equals the total, which leaves 0.
    EXPECT_EQ(DatePoints(*form.Series7), (QStringList{"1/3=42.86", "8/3=76.19", "22/3=0"}));
    EXPECT_EQ(form.Series3->Count(), 0);
    EXPECT_TRUE(form.Chart().Title.value(0).startsWith(QStringLiteral("Total Dry Matter Production and Feed on Offer ")));
    EXPECT_TRUE(form.Chart().Title.value(0).contains(form.Paddocks->currentText()));

    // The limit lines stay empty until this box is ticked. A click is used because, unlike setting
    // the state from code, it also sends the button's clicked signal, as a user's click does.
    form.cboLimit->click();
    EXPECT_EQ(DatePoints(*form.Series4), (QStringList{"1/3=2500", "22/3=2500"}));
    // The partial lines take a third of the range, not a fixed thirty days: 1 to 22 March is 21
    // days, so break of season covers the first seven and the residual the last seven.
    EXPECT_EQ(DatePoints(*form.Series3), (QStringList{"1/3=1500", "8/3=1500"}));
    EXPECT_EQ(DatePoints(*form.Series6), (QStringList{"15/3=600", "22/3=600"}));

    // A plan's demand: 2 stock units a hectare in March at the fixture's intake of 1.2 a day.
    Exec(QStringLiteral("INSERT INTO PB_Budgets (BudgetID, BudgetName) VALUES (7, 'Spring ''plan''')"));
    Exec(QStringLiteral("INSERT INTO PB_PdkStats (BudgetID, TheDate, PdkID, TallyType, Tally) VALUES (7, %1, %2, 1, 2)")
             .arg(dbUtil::DateToSQL(D(2024, 3, 1)))
             .arg(PdkTop));
    // The first window was set up before the plan was inserted, so a second one is made that can
    // list it.
    TCummPGRGraph planned;
    planned.Setup();
    planned.cboYear->setCurrentIndex(planned.cboYear->findText(QStringLiteral("2024")));
    planned.Paddocks->setCurrentIndex(planned.Paddocks->findData(PdkTop));
    // The only plan is already selected while the box is still disabled; clicking the budget
    // button just enables it and switches the bars from measured to planned feed.
    ASSERT_EQ(planned.cboBudget->currentText(), QStringLiteral("Spring 'plan'"));
    EXPECT_FALSE(planned.cboBudget->isEnabled());
    planned.rdbBudget->click();
    EXPECT_TRUE(planned.cboBudget->isEnabled());
    // 1.2 x 2 x 31 = 74.4 of demand: the first date 0 (hidden with the box), the last 555.6.
    EXPECT_EQ(DatePoints(*planned.Series1), (QStringList{"1/3=0", "22/3=555.6"}));
    // On 22 March (630 - 555.6) / 630 = 11.81 %. 8 March has neither bar nor utilisation, as a
    // plan is drawn only at the first date and at the last date of each month.
    EXPECT_EQ(DatePoints(*planned.Series7), (QStringList{"22/3=11.81"}));
    // Unticking brings back the date with nothing on offer: (70 - 0) / 70 is 100 % used.
    planned.chkHideZero->click();
    EXPECT_EQ(DatePoints(*planned.Series7), (QStringList{"1/3=100", "22/3=11.81"}));
    // Without feed on offer neither bars nor utilisation are drawn.
    planned.cboFOO->click();
    EXPECT_EQ(planned.Series1->Count() + planned.Series7->Count(), 0);
    EXPECT_FALSE(planned.cboLimit->isVisible() && planned.cboLimit->isChecked());
    // Trapped errors are recorded by the fixture instead of stopping the test, so this check is
    // what makes one count as a failure; the joined texts tell which routine raised it.
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(PastureGraphs_, GrazingHistoryOfAPaddockWithRainfallAndThePaddocksCompared)
{
    using LivestockFixture::MobEwes;
    using LivestockFixture::MobRams;
    // Twenty head at 1.5 on Top (area 20) from 5 July 2024; ten at 1 on Gully (area 10) from 1 June 2024.
    Stock(9001, MobRams, PdkTop, Day(5, 7), 20, 1.5);
    // Day takes the day first and then the month, so this is 1 June.
    Stock(9002, MobEwes, PdkGully, Day(1, 6), 10, 1);
    // Rainfall reaches the graph through the paddock's gauge number, which has to match the gauge
    // of the monthly totals inserted next.
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = 3 WHERE PdkID = %1").arg(PdkTop));
    // The gauge has 2024 only: 2023's months get no rainfall point.
    Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], ClientID, JanTot, JunTot, JulTot, AugTot) VALUES "
                        "(3, '2024', 1, 11, 22, 33, 44)"));

    TLSGraph1Form form;
    form.Setup();
    form.years->setCurrentIndex(form.years->findText(QStringLiteral("2024")));
    ASSERT_GE(form.years->currentIndex(), 0);
    form.pdks->setCurrentIndex(form.pdks->findText(QStringLiteral("Riverbend : Top"), Qt::MatchStartsWith));
    ASSERT_GE(form.pdks->currentIndex(), 0) << form.pdks->itemText(0).toStdString();
    form.months->setCurrentIndex(8); // September: October 2023 to September 2024
    const auto &names = SysUtils::FormatSettings().ShortMonthNames;
    ASSERT_EQ(form.Series1->Count(), 12);
    // Points run from the oldest month to the newest: 0 is October 2023, 3 is January 2024, 9 is
    // July and 11 is September. The month names count from 0, so names[9] is October.
    EXPECT_EQ(form.Series1->Point(0).Label, names[9]);
    // July from the 5th to its end at 1.5 x 20 over 20 head-days per hectare; August has begun (today 1 August at
    // noon counts), September is still to come.
    const double july = 27;
    // The 5th to the 31st of July is 27 days with both ends counted, which gives 1.5 x 20 x 27 /
    // 20 = 40.5 a hectare.
    EXPECT_NEAR(form.Series1->Point(9).Y, 1.5 * 20 * july / 20, 1e-3);
    EXPECT_EQ(form.Series1->Point(11).Y, 0);
    // The slice holds December 2023 and January 2024, on either side of the point where the
    // gauge's figures begin: a month without a record is null, not a rainfall of 0.
    EXPECT_EQ(Labelled(*form.Series2).mid(2, 2), (QStringList{names[11] + "=-", names[0] + "=11"}));
    EXPECT_EQ(form.Series2->Point(9).Y, 33);
    EXPECT_EQ(form.Chart().Title.value(0),
              SysUtils::Format(QStringLiteral("12 Month Grazing History for %s ending %s"),
                               {form.pdks->currentText(), names[8] + QStringLiteral(" 2024")}));
    // On this window CheckBox2 switches the rainfall; on the comparison window further down, the
    // box of the same name decides whether paddocks with a zero are shown.
    form.CheckBox2->click();
    EXPECT_EQ(form.Series2->Count(), 0);
    const double perHa = form.Series1->Point(9).Y;
    // A square kilometre is 100 hectares, so July's 40.5 becomes 4,050. The per-hectare figure is
    // saved beforehand because the click redraws the series.
    form.PerKm1->click();
    EXPECT_NEAR(form.Series1->Point(9).Y, perHa * 100, 1e-6);

    // Compared: every stocked paddock but the yards, labelled with the farm's first three letters.
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = 'O''Neil''s \"Top\" 50%_²' WHERE PdkID = %1").arg(PdkTop));
    Exec(QStringLiteral("UPDATE Farms SET Farm = 'H\"i''ll%_²' WHERE FarmID = %1").arg(LivestockFixture::FarmHill));
    TlsGraphForm2 compare;
    compare.Setup();
    // Setup alone draws no bars here; they appear once a year and a month are chosen.
    EXPECT_EQ(compare.Series1->Count(), 0);
    compare.years->setCurrentIndex(compare.years->findText(QStringLiteral("2024")));
    // The list counts from 0, so 7 is August and the window runs from September 2023 to August
    // 2024.
    compare.months->setCurrentIndex(7);
    // June, July and the first day of August at one stock unit a head on ten hectares.
    const double gully = 10.0 * 1 * (30 + 31 + 1) / 10;
    // Gully comes to 10 x 62 / 10 = 62 and stands second, after Top at 1.5 x 20 x 28 / 20 = 42, so
    // unlike the feed wedge the bars are not sorted by height.
    ASSERT_EQ(compare.Series1->Count(), 2) << Labelled(*compare.Series1).join(u',').toStdString();
    EXPECT_EQ(compare.Series1->Point(0).Label, QStringLiteral("O'Neil's \"Top\" 50%_² (Riv)"));
    EXPECT_NEAR(compare.Series1->Point(1).Y, gully, 0.01);
    // The first three characters of the farm's name are taken as they stand, even when one of them
    // is a quote mark.
    EXPECT_EQ(compare.Series1->Point(1).Label, QStringLiteral("Gully (H\"i)"));
    EXPECT_EQ(compare.Chart().Title.value(1),
              QStringLiteral("All Paddock 12 Month Grazing Histories ending ") + names[7] + QStringLiteral(" 2024"));
    // A window before any stocking: the paddocks are still stocked at some time, so unticking shows their zeros.
    compare.years->setCurrentIndex(compare.years->findText(QStringLiteral("2023")));
    // These checks run only when the list offers 2023. The month stays at August, so the window is
    // September 2022 to August 2023, before either mob arrived.
    if (compare.years->currentIndex() >= 0) {
        EXPECT_EQ(compare.Series1->Count(), 0);
        compare.CheckBox2->click();
        EXPECT_EQ(Labelled(*compare.Series1),
                  (QStringList{QStringLiteral("O'Neil's \"Top\" 50%_² (Riv)=0"), QStringLiteral("Gully (H\"i)=0")}));
    }
    // A chosen paddock by its name and farm, the hostile name matched as typed.
    std::vector<TPaddockKey> chosen = {{QStringLiteral("O'Neil's \"Top\" 50%_²"), LivestockFixture::FarmRiverName}};
    // MonthWindow counts months from 1, so 8 is the same August that the window's list holds at
    // index 7.
    const std::vector<TPaddockBar> one = ComparisonBars(chosen, false, false, true, MonthWindow(8, 2024));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].PdkID, PdkTop);
    // A chosen paddock is found by the farm's full name, although its label on the chart shows
    // only three letters of it.
    chosen = {{QStringLiteral("Gully"), QStringLiteral("H\"i'll%_²")}};
    const std::vector<TPaddockBar> gullyOnly = ComparisonBars(chosen, false, false, true, MonthWindow(8, 2024));
    ASSERT_EQ(gullyOnly.size(), 1u);
    EXPECT_EQ(gullyOnly[0].PdkID, PdkGully);
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(PastureGraphs_, TheFeedWedgeAveragesRecentCoverHighestFirst)
{
    // End date 15 March with 7 days prior: 8 to 15 March.
    Pasture(PdkTop, D(2024, 3, 8), QStringLiteral("NULL"), QStringLiteral("1800"));
    Pasture(PdkTop, D(2024, 3, 15), QStringLiteral("NULL"), QStringLiteral("2200"));
    // 7 March lies one day outside the window. It is given a very high cover so that letting it in
    // would show at once.
    Pasture(PdkTop, D(2024, 3, 7), QStringLiteral("NULL"), QStringLiteral("8000"));
    // A cover of 0 is left out of the average: Top is (1800 + 2200) / 2 = 2000, where counting the
    // zero would give 1333.
    Pasture(PdkTop, D(2024, 3, 10), QStringLiteral("NULL"), QStringLiteral("0"));
    Pasture(PdkFlat, D(2024, 3, 12), QStringLiteral("NULL"), QStringLiteral("2500"));
    // Another farm's paddock stays out.
    Pasture(PdkRidge, D(2024, 3, 12), QStringLiteral("NULL"), QStringLiteral("3000"));
    // 12.25 lies exactly halfway between two one-decimal values, so the expected label of 12.3
    // settles that halves are rounded up.
    Exec(QStringLiteral("UPDATE PdkStats SET DseArea = 12.25 WHERE PdkID = %1").arg(PdkFlat));

    TlsFeedWedge form;
    form.Setup();
    form.cbxFarm->setCurrentIndex(form.cbxFarm->findData(LivestockFixture::FarmRiver));
    // Before it is changed, the end date is the fixture's today, 1 August 2024.
    EXPECT_EQ(form.edtEndDate->date(), QDate(2024, 8, 1));
    form.edtDaysPrior->setValue(7);
    form.edtEndDate->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(Labelled(*form.Series1), (QStringList{"Flat=2500", "Top=2000"}));
    // The marks show each paddock's area, not its cover, and follow the order of the bars, so
    // Flat's comes first.
    EXPECT_EQ(form.Labels, (QStringList{"12.3", "20.0"}));
    EXPECT_EQ(form.Series1->MarkText(0), QStringLiteral("12.3"));
    EXPECT_EQ(form.Chart().Title.value(1),
              SysUtils::Format(QStringLiteral("%s Feed Wedge as at %s (Excluding Newly Planted Pasture)"),
                               {LivestockFixture::FarmRiverName, SysUtils::DateToStr(D(2024, 3, 15))}));
    // Sown in the end date's season: left out while the box is ticked.
    Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate) VALUES (1, 1, %1, "
                        "%2, 'W', %3)")
             .arg(PdkFlat)
             .arg(dbUtil::QuoteSQLString(QString::number(PadGlobals::CalculateSeason(D(2024, 3, 15)))),
                  dbUtil::DateToSQL(D(2024, 3, 1))));
    // Changing the days redraws the wedge, which now finds the crop and leaves Flat out. It also
    // moves the start back to 7 March, so Top becomes (8000 + 1800 + 2200) / 3 = 4000.
    form.edtDaysPrior->setValue(8);
    EXPECT_EQ(Labelled(*form.Series1), (QStringList{"Top=4000"}));
    form.cbExcludeCrops->click();
    // Flat returns below Top, whereas it led before: the order is worked out afresh at each
    // redraw.
    EXPECT_EQ(Labelled(*form.Series1), (QStringList{"Top=4000", "Flat=2500"}));
    form.chkShowPaddockAreas->click();
    EXPECT_FALSE(form.Series1->MarksVisible);
    // A date before 1960 leaves the wedge as it was.
    form.edtEndDate->setDate(QDate(1959, 12, 31));
    // The two bars are those of the last valid date; the early date neither clears the chart nor
    // raises an error.
    EXPECT_EQ(form.Series1->Count(), 2);
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(PastureGraphs_, AgeSexNumbersStackBySexWordAndYearBorn)
{
    using LivestockFixture::CatSheep;
    // The category's own words for each sex become the titles of the series, so they are set
    // before the window is made.
    Exec(QStringLiteral("UPDATE LS_Categories SET Males = 'Rams', Females = 'Ewes', Neuter = 'Wethers' WHERE CatID = %1")
             .arg(CatSheep));
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2022' WHERE MobID IN (101, 102)"));
    // MX is the stored mark for a mob of mixed age, and the chart shows it as the year "Mixed".
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = 'MX' WHERE MobID = 103"));
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2023' WHERE MobID = 104"));
    TAgeSex form;
    form.Setup();
    form.cats->setCurrentIndex(form.cats->findText(QStringLiteral("Sheep"), Qt::MatchStartsWith));
    ASSERT_GE(form.cats->currentIndex(), 0);
    form.RefreshGraph();
    QStringList drawn;
    // Every series has a point for every year, with 0 where it has no stock, so the stacked bars
    // line up. "Mixed" appears in two senses: as a title it is the mob of mixed sex, as a label
    // the mixed year of birth.
    for (TBarSeries *s : form.Series)
        drawn << s->Title + u':' + Labelled(*s).join(u' ');
    // The fixture's four sheep mobs of 50 in the yards: rams and ewes born 2022, wethers of mixed age, a mixed-sex
    // mob born 2023; rows come in the crosstab's order of sex words.
    EXPECT_EQ(drawn, (QStringList{"Ewes:2022=50 2023=0 Mixed=0", "Mixed:2022=0 2023=50 Mixed=0",
                                  "Rams:2022=50 2023=0 Mixed=0", "Wethers:2022=0 2023=0 Mixed=50"}));
    EXPECT_EQ(form.Chart().BottomAxis().Title, QStringLiteral("Year Born"));
    // Only females left: the first series takes the females' word, the others keep theirs and draw nothing.
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET [Current] = 0 WHERE MobID IN (101, 103, 104)"));
    // Only the database has changed and no control was touched, so the window must be told to read
    // again.
    form.RefreshGraph();
    EXPECT_EQ(form.Series[0]->Title, QStringLiteral("Ewes"));
    // This series was titled "Mixed" in the first drawing. It is back to its standing title, so
    // the words of an earlier drawing do not linger.
    EXPECT_EQ(form.Series[1]->Title, QStringLiteral("Females"));
    EXPECT_EQ(form.Series[1]->Count() + form.Series[2]->Count() + form.Series[3]->Count(), 0);
    EXPECT_TRUE(form.Chart().Title.value(0).endsWith(QStringLiteral("Current Age - Sex - Numbers Graph for ") +
                                                     form.cats->currentText()));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(PastureGraphs_, WoolHistoryWeighsEachYearByGreasyWool)
{
    // Two shearings share 2023 and must merge into one year. Their months are text, in which '10'
    // sorts before '9', so the first month checked below comes out right only if they are compared
    // as numbers.
    InsertRows(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, Name, ShearYear, ShearMonth)"),
               {QStringLiteral("1, 1, 'Spring', '2023', '9'"), QStringLiteral("2, 1, 'Autumn', '2023', '10'"),
                QStringLiteral("3, 1, 'Main', '2024', '3'")});
    InsertRows(QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, AveYield, AveMicron, "
                              "SumTotGFW, SumNet, SumTally)"),
               {QStringLiteral("1, 1, 1, 70, 20, 1000, 8000, 200"), QStringLiteral("2, 1, 2, 60, 18, 3000, 30000, 400"),
                QStringLiteral("3, 1, 3, 65, 19, 0, 0, 0")});
    const std::vector<TWoolYear> years = WoolYears();
    ASSERT_EQ(years.size(), 2u);
    // Weighted by greasy wool, micron is (20 x 1000 + 18 x 3000) / 4000 = 18.5, where a plain mean
    // would give 19. Yield works the same way: (70 x 1000 + 60 x 3000) / 4000 = 62.5, not 65.
    EXPECT_DOUBLE_EQ(years[0].AverageMicron(), 18.5);
    EXPECT_DOUBLE_EQ(years[0].AverageYield(), 62.5);
    EXPECT_DOUBLE_EQ(years[0].GreasyPerHead(), 4000.0 / 600);
    EXPECT_DOUBLE_EQ(years[0].ReturnPerHead(), 38000.0 / 600);
    // The year's sums are divided, 38,000 / 4,000 = 9.5, instead of averaging each shearing's own
    // 8 and 10.
    EXPECT_DOUBLE_EQ(years[0].ReturnPerKilogram(), 9.5);
    EXPECT_EQ(years[0].FirstMonth, 9);
    // No wool: every quotient 0.
    EXPECT_EQ(years[1].AverageMicron() + years[1].GreasyPerHead() + years[1].ReturnPerKilogram(), 0);

    TWoolGraphs form;
    form.Setup();
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    EXPECT_EQ(Labelled(*form.Series[0]), (QStringList{"2023=18.5", "2024=0"}));
    EXPECT_EQ(form.Series[0]->MarkText(0), QString::fromUtf8("18.5 µ"));
    // An axis title names what is currently drawn against that axis, so the clicks below change it
    // step by step.
    EXPECT_EQ(form.Chart().LeftAxis().Title, QStringLiteral("Microns"));
    EXPECT_EQ(form.Chart().RightAxis().Title, QStringLiteral("Kilograms"));
    EXPECT_EQ(form.Series[1]->Count(), 0);
    form.Yield->click();
    EXPECT_EQ(form.Chart().LeftAxis().Title, QStringLiteral("Microns and Percentage Yield"));
    // Micron starts ticked, so this click removes it and leaves yield alone on the left axis.
    form.Micron->click();
    EXPECT_EQ(form.Chart().LeftAxis().Title, QStringLiteral("Percentage Yield"));
    form.ReturnPerKilogram->click();
    EXPECT_EQ(form.Chart().RightAxis().Title, SysUtils::Format(QStringLiteral("Kilograms and %s"), {currency}));
    // Greasy wool per head also starts ticked; taking it away leaves only money on the right axis.
    form.AGFW->click();
    EXPECT_EQ(form.Chart().RightAxis().Title, currency);
    EXPECT_EQ(form.Series[4]->Title, SysUtils::Format(QStringLiteral("Avg. %s / Kilogram"), {currency}));
    EXPECT_EQ(form.Series[4]->MarkText(0), QStringLiteral("$9.50"));
    form.XShearings->click();
    // By shearing, the labels carry month and year. 2023's first shearing is in month 9, which is
    // index 8 in the month names.
    EXPECT_EQ(form.Series[4]->Point(0).Label, SysUtils::FormatSettings().ShortMonthNames[8] + QStringLiteral(" 2023"));
    EXPECT_EQ(form.Chart().BottomAxis().Title, QStringLiteral("Shearings"));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(PastureGraphs_, TheGraphChooserOpensEachWindowWithoutArguments)
{
    // The creators are looked up by name in a registry that this call fills, so it has to come
    // before the lookup.
    PastureForms::Register();
    QStringList opened;
    // The runner stands in for the modal loop, so each window is noted and closed at once instead
    // of waiting for a user. It refers to the local list, which is why it must not outlive this
    // test; the fixture's tear-down removes it.
    KeyForms::SetModalRunner([&](QDialog *Form) {
        opened << Form->objectName() + u'|' + Form->windowTitle();
        return 0;
    });
    const auto &creators = Registry::Entry<GraphChooser::TGraphCreators>().ByName;
    for (const char *name : {"ShowPastureCoverGraph", "ShowFeedWedgeGraph", "ShowGrazingHistoryGraph",
                             "ShowGrazingComparisonGraph", "ShowAgeSexGraph", "ShowWoolHistoryGraph"}) {
        const auto c = creators.find(QLatin1String(name));
        // Calling through a creator that was not found would be undefined, so a missing name ends
        // the test here and is printed.
        ASSERT_NE(c, creators.end()) << name;
        c->second(0);
    }
    // Object names and captions are compared letter for letter, unusual spellings included, in the
    // order of the names above.
    EXPECT_EQ(opened, (QStringList{"CummPGRGraph|Cummulative PGR Graph", "lsFeedWedge|Paddock Comparison Graph",
                                   "LSGraph1Form|Paddock Grazing Days Histories",
                                   "lsGraphForm2|Paddock Comparison Graph", "AgeSex|Age Sex Numbers Graph",
                                   "WoolGraphs|Wool Graphs"}));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

// Each window for one fixture setting looks as its control image (within 2 % of the pixels), and the cumulative
// graph printed through the report engine reads back from its PDF as its control.
TEST_F(PastureGraphs_, EachWindowLooksAsItsControlAndTheCumulativeGraphPrints)
{
    using LivestockFixture::MobEwes;
    using LivestockFixture::MobRams;
    Exec(QStringLiteral("UPDATE PdkStats SET FOOatBreakOfSeason = 300, FOOHigh = 900, FOOLow = 200, FOOResidual = 150 "
                        "WHERE PdkID = %1")
             .arg(PdkTop));
    // Eight weekly records from 1 March to 19 April, with growth rising from 5 to 19 and cover
    // from 100 to 380. The total ends at 7 x 96 = 672, below the high limit of 900.
    for (int w = 0; w < 8; ++w)
        Pasture(PdkTop, D(2024, 3, 1) + 7 * w, QString::number(5 + w * 2), QString::number(100 + w * 40));
    Exec(QStringLiteral("INSERT INTO FPYStats (ClientID, PdkID, [Year]) VALUES (1, %1, '2024')").arg(PdkTop));
    Stock(9001, MobRams, PdkTop, Day(5, 5), 20, 1.5);
    Stock(9002, MobEwes, PdkGully, Day(1, 6), 10, 1);
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = 3 WHERE PdkID = %1").arg(PdkTop));
    Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year], ClientID, JanTot, FebTot, MarTot, AprTot, MayTot, "
                        "JunTot, JulTot, AugTot) VALUES (3, '2024', 1, 11, 22, 33, 44, 55, 40, 30, 20)"));
    InsertRows(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, Name, ShearYear, ShearMonth)"),
               {QStringLiteral("1, 1, 'A', '2022', '9'"), QStringLiteral("2, 1, 'B', '2023', '9'"),
                QStringLiteral("3, 1, 'C', '2024', '3'")});
    InsertRows(QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, AveYield, AveMicron, "
                              "SumTotGFW, SumNet, SumTally)"),
               {QStringLiteral("1, 1, 1, 70, 20, 1000, 8000, 200"), QStringLiteral("2, 1, 2, 60, 18, 3000, 30000, 400"),
                QStringLiteral("3, 1, 3, 65, 19, 2000, 18000, 350")});

    // This window is kept for the whole test, because it is printed at the end with the same
    // settings as its control image.
    TCummPGRGraph cumm;
    cumm.Setup();
    cumm.cboYear->setCurrentIndex(cumm.cboYear->findText(QStringLiteral("2024")));
    cumm.Paddocks->setCurrentIndex(cumm.Paddocks->findData(PdkTop));
    cumm.cboLimit->click();
    SaveShot(&cumm, QStringLiteral("pasture-cumm-pgr.png"));
    // The comparison uses the chart drawn at a fixed size, not the saved picture of the window, so
    // the layout of the controls has no part in it.
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(cumm.Chart()), QStringLiteral("pasture-cumm-pgr.png"), 0.02));

    TFoodOnOfferGraph growth;
    growth.Setup();
    growth.cboYear->setCurrentIndex(growth.cboYear->findText(QStringLiteral("2024")));
    growth.Paddocks->setCurrentIndex(growth.Paddocks->findData(PdkTop));
    // As its opening routine does, once set up.
    growth.RefreshGraph();
    // An empty chart is caught here, before its image is compared.
    ASSERT_GT(growth.Series2->Count(), 0);
    SaveShot(&growth, QStringLiteral("pasture-growth-rate.png"));
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(growth.Chart()), QStringLiteral("pasture-growth-rate.png"), 0.02));

    TLSGraph1Form history;
    history.Setup();
    history.years->setCurrentIndex(history.years->findText(QStringLiteral("2024")));
    history.pdks->setCurrentIndex(history.pdks->findText(QStringLiteral("Riverbend : Top"), Qt::MatchStartsWith));
    history.months->setCurrentIndex(7);
    SaveShot(&history, QStringLiteral("pasture-grazing-history.png"));
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(history.Chart()), QStringLiteral("pasture-grazing-history.png"), 0.02));

    TlsGraphForm2 compare;
    compare.Setup();
    compare.years->setCurrentIndex(compare.years->findText(QStringLiteral("2024")));
    compare.months->setCurrentIndex(7);
    SaveShot(&compare, QStringLiteral("pasture-grazing-compare.png"));
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(compare.Chart()), QStringLiteral("pasture-grazing-compare.png"), 0.02));

    TlsFeedWedge wedge;
    wedge.Setup();
    wedge.cbxFarm->setCurrentIndex(wedge.cbxFarm->findData(LivestockFixture::FarmRiver));
    wedge.edtEndDate->setDate(QDate(2024, 4, 20));
    // Thirty days back from 20 April is 21 March, which takes in Top's last five records: 220,
    // 260, 300, 340 and 380, averaging 300.
    wedge.edtDaysPrior->setValue(30);
    SaveShot(&wedge, QStringLiteral("pasture-feed-wedge.png"));
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(wedge.Chart()), QStringLiteral("pasture-feed-wedge.png"), 0.02));

    TAgeSex ages;
    ages.Setup();
    ages.cats->setCurrentIndex(ages.cats->findText(QStringLiteral("Sheep"), Qt::MatchStartsWith));
    SaveShot(&ages, QStringLiteral("pasture-age-sex.png"));
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(ages.Chart()), QStringLiteral("pasture-age-sex.png"), 0.02));

    TWoolGraphs wool;
    wool.Setup();
    // This adds the return per kilogram to the series drawn at the start, so the right axis
    // carries both kilograms and money.
    wool.ReturnPerKilogram->click();
    SaveShot(&wool, QStringLiteral("pasture-wool.png"));
    EXPECT_TRUE(ReportTest::MatchesControl(Drawn(wool.Chart()), QStringLiteral("pasture-wool.png"), 0.02));

    // The directory and the PDF in it are deleted when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cumm.pdf"));
    // The print code receives a bare pointer, so the writer is owned out here and lives on after
    // the function that creates it has returned.
    std::unique_ptr<QPdfWriter> writer;
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        writer = std::make_unique<QPdfWriter>(pdf);
        writer->setResolution(96);
        return writer.get();
    };
    cumm.btPrint->click();
    // The writer is destroyed before the file is read, so that the PDF is finished and closed by
    // then.
    writer.reset();
    // The registered function refers to locals of this test, so it must be removed before they go
    // out of scope; a later print would otherwise call into dead variables.
    Registry::Entry<Global::TPrintDevice>() = nullptr;
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(pdf, 1, 40), QStringLiteral("pasture-cumm-print.png"),
                                           0.02));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}
