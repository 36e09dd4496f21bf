// The pasture growth rate graph on the pasture fixture: the series read back from the chart for the paddock's
// growth, cumulative growth and carrying capacity, forecasts shifted a week, the farm average plain and weighted,
// the comparison lines (long-term average, another paddock, another year moved onto the displayed year), the
// period choices, the kept options, and the window opened from the graph chooser.

#include "tests/vek/pasture/forms/GraphPoints.h"
#include "tests/vek/pasture/forms/PastureFormsFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/charts/Chart.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/pasture/PGRGraphData.h"
#include "vek/pasture/forms/PGRGraph.h"
#include "vek/reports/GraphChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace PGRGraph;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkRidge;
using LivestockFixture::PdkTop;

namespace {

using GraphPoints::D;

QStringList Points(const std::vector<TPoint> &P)
{
    return GraphPoints::Points(P, QStringLiteral("d/M/yy"));
}

QStringList Points(const TChartSeries &S)
{
    return GraphPoints::Points(S, QStringLiteral("d/M/yy"));
}

class TPGRGraphTest : public TPastureFormsTest {
protected:
    void SetUp() override
    {
        TPastureFormsTest::SetUp();
        CompanySettings::ClearCompanySwitches();
        Exec(QStringLiteral("UPDATE PdkStats SET InCropThisYear = 0, InCrop = 0"));
        // The flat is in its first year out of crop; the top keeps 30 kg/ha at the break of season.
        Exec(QStringLiteral("UPDATE PdkStats SET InCrop = -1, DseArea = 60 WHERE PdkID = 11"));
        Exec(QStringLiteral("UPDATE PdkStats SET FOOatBreakOfSeason = 30 WHERE PdkID = 10"));
        InsertRows(QStringLiteral("INSERT INTO FPYStats (ClientID, PdkID, [Year])"),
                   {QStringLiteral("1, 10, '2023'"), QStringLiteral("1, 10, '2024'")});
        int rec = 0;
        const auto pasture = [&](int Pdk, TDateTime Date, const QString &PGR, const QString &Forecast) {
            Exec(QStringLiteral("INSERT INTO PastureRecs (AutoRecID, ClientID, PdkID, TheDate, PGR, ForecastPGR) "
                                "VALUES (%1, 1, %2, %3, %4, %5)")
                     .arg(++rec)
                     .arg(Pdk)
                     .arg(dbUtil::DateToSQL(Date), PGR, Forecast));
        };
        pasture(PdkTop, D(2023, 12, 26), QStringLiteral("NULL"), QStringLiteral("5"));
        pasture(PdkTop, D(2024, 3, 1), QStringLiteral("2"), QStringLiteral("NULL"));
        pasture(PdkTop, D(2024, 3, 8), QStringLiteral("3"), QStringLiteral("NULL"));
        pasture(PdkTop, D(2024, 3, 18), QStringLiteral("1.25"), QStringLiteral("NULL"));
        pasture(PdkTop, D(2024, 3, 25), QStringLiteral("NULL"), QStringLiteral("4"));
        pasture(PdkTop, D(2024, 12, 28), QStringLiteral("NULL"), QStringLiteral("6"));
        pasture(PdkTop, D(2023, 3, 10), QStringLiteral("9"), QStringLiteral("NULL"));
        pasture(PdkFlat, D(2024, 3, 1), QStringLiteral("8"), QStringLiteral("NULL"));
        pasture(PdkRidge, D(2024, 3, 5), QStringLiteral("7"), QStringLiteral("NULL"));
    }
    void TearDown() override
    {
        CompanySettings::ClearCompanySwitches();
        TPastureFormsTest::TearDown();
    }
};

TEST_F(TPGRGraphTest, SeriesDataFromThePastureRecords)
{
    const TDateTime from = D(2024, 1, 1), to = D(2024, 12, 31);
    const std::vector<TPoint> growth = PaddockGrowth(PdkTop, from, to);
    // Records without a rate are left out; 1.25 is plotted as 1.3.
    EXPECT_EQ(Points(growth), (QStringList{"1/3/24=2", "8/3/24=3", "18/3/24=1.3"}));
    // The first record counts as a week, the next ones as the days since the one before.
    EXPECT_EQ(CumulativeGrowth(growth), (std::vector<double>{14, 35, 48}));
    EXPECT_EQ(ReadFOOTarget(PdkTop), 30);
    EXPECT_EQ(ReadFOOTarget(PdkFlat), 0);
    TMonthValues intake = ReadMonthValues(QStringLiteral("IntakeDefaults"), QStringLiteral("Intake"));
    EXPECT_EQ(intake[3], 1.2);
    EXPECT_EQ(intake[6], 0);
    // Nothing until the 30 kg/ha target is grown, then the rate over March's intake; no intake gives 0.
    const std::vector<TPoint> cc = CarryingCapacity(growth, 30, intake);
    ASSERT_EQ(cc.size(), 3u);
    EXPECT_EQ(cc[0].Value, 0);
    EXPECT_DOUBLE_EQ(cc[1].Value, 3 / 1.2);
    EXPECT_DOUBLE_EQ(cc[2].Value, 1.3 / 1.2);
    intake[3] = 0;
    EXPECT_EQ(CarryingCapacity(growth, 0, intake)[0].Value, 0);
    // The forecast of the week before the range is drawn inside it; the one of its last week is not.
    EXPECT_EQ(Points(Forecasts(PdkTop, from, to)), (QStringList{"2/1/24=5", "1/4/24=4"}));

    const TMonthValues defaults = ReadMonthValues(QStringLiteral("PGRDefaults"), QStringLiteral("PGR"));
    struct TCase {
        bool Pemberlo, Omit, UseDefaults;
        QStringList Expected;
    } cases[] = {
        // Weighted by DseArea (top 20, flat 60): (2 * 20 + 8 * 60) / 80.
        {false, false, false, {"1/3/24=6.5", "8/3/24=3", "18/3/24=1.3"}},
        {true, false, false, {"1/3/24=5", "8/3/24=3", "18/3/24=1.3"}},
        {false, true, false, {"1/3/24=2", "8/3/24=3", "18/3/24=1.3"}},
        // Dates without any rate take March's and December's defaults (10) only when asked.
        {false, false, true, {"1/3/24=6.5", "8/3/24=3", "18/3/24=1.3", "25/3/24=10", "28/12/24=10"}},
    };
    for (const TCase &c : cases) {
        const TFarmAverage average = FarmAverage(LivestockFixture::FarmRiver, from, to, c.Pemberlo, c.Omit,
                                                 c.UseDefaults, defaults);
        EXPECT_EQ(average.Farm, LivestockFixture::FarmRiverName);
        EXPECT_EQ(Points(average.Points), c.Expected) << c.Pemberlo << c.Omit << c.UseDefaults;
    }

    // Another year's points on the displayed year; 29 February falls on the 28th in a year without it.
    const std::vector<TPoint> compared{{D(2024, 2, 29), 1}, {D(2024, 8, 3), 2}};
    EXPECT_EQ(Points(MoveOntoYear(compared, 2023, false)), (QStringList{"28/2/23=1", "3/8/23=2"}));
    EXPECT_EQ(Points(MoveOntoYear(compared, 2025, true)), (QStringList{"28/2/25=1", "3/8/24=2"}));
    TDateTime a = 0, b = 0;
    ComparedRange(D(2023, 7, 1), D(2024, 6, 30), 2020, true, a, b);
    EXPECT_EQ(Points({{a, 0}, {b, 0}}), (QStringList{"1/7/19=0", "30/6/20=0"}));

    const std::vector<TCompareEntry> entries = CompareEntries(PdkTop, QStringLiteral("Top : Riverbend"), from, to);
    QStringList texts;
    for (const TCompareEntry &e : entries)
        texts << e.Text + u'#' + QString::number(e.ID);
    EXPECT_EQ(texts, (QStringList{"Top : Riverbend-Long Term Average#-777", "Top : Riverbend-2024#10",
                                  "Top : Riverbend-2023#10", "Ridge : Hillside#12", "Flat : Riverbend#11"}));
}

TEST_F(TPGRGraphTest, TheWindowDrawsItsSeriesTitlesAndComparisons)
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("ShowForecast"), true);
    TFoodOnOfferGraph form;
    form.Setup();
    // Without the Pemberlo company there is no season; the years come newest first.
    EXPECT_EQ(form.cbYearStyle->count(), 2);
    EXPECT_EQ(form.cbYearStyle->currentText(), QStringLiteral("Calendar Year"));
    ASSERT_EQ(form.cboYear->currentText(), QStringLiteral("2024"));
    form.RefreshGraph();
    EXPECT_EQ(form.StartDate, D(2024, 1, 1));
    EXPECT_EQ(form.EndDate, D(2024, 12, 31));
    // Farms and paddocks in name order.
    EXPECT_EQ(form.Paddocks->currentText(), QStringLiteral("Ridge : Hillside"));
    form.Paddocks->setCurrentIndex(form.Paddocks->findData(PdkTop));
    EXPECT_EQ(Points(*form.Series2), (QStringList{"1/3/24=2", "8/3/24=3", "18/3/24=1.3"}));
    EXPECT_EQ(Points(*form.Series3), (QStringList{"2/1/24=5", "1/4/24=4"}));
    // The stored omit choice leaves out the flat, in its first year out of crop.
    EXPECT_EQ(Points(*form.Series4), (QStringList{"1/3/24=2", "8/3/24=3", "18/3/24=1.3"}));
    EXPECT_EQ(form.CarryingCapacity->Count(), 3);
    EXPECT_EQ(form.Series4->Title, QStringLiteral("Riverbend Average PGR"));
    EXPECT_EQ(form.Chart().LeftAxis().Maximum, 10);
    ASSERT_EQ(form.Chart().Title.size(), 2);
    EXPECT_EQ(form.Chart().Title[0],
              QStringLiteral("Pasture Growth Rate Top : Riverbend ") + SysUtils::DateToStr(D(2024, 1, 1)) +
                  QStringLiteral(" - ") + SysUtils::DateToStr(D(2024, 12, 31)));
    EXPECT_EQ(form.Chart().Title[1],
              QStringLiteral(" and Estimated Carrying Capacity to Maintain FOO at 30 Kg/Ha"));
    EXPECT_EQ(form.Series2->MarkText(2), QStringLiteral("1.3"));

    // The long-term average on every plotted date, the ridge's growth, and 2023 moved onto 2024.
    ASSERT_EQ(form.cboCompare->count(), 5);
    for (int i : {0, 2, 3})
        form.cboCompare->SetChecked(i, true);
    ASSERT_EQ(form.Chart().SeriesCount(), 7);
    EXPECT_EQ(form.Chart().Series(4)->Title, QStringLiteral("Top : Riverbend-Long Term Average"));
    EXPECT_EQ(Points(*form.Chart().Series(4)),
              (QStringList{"2/1/24=10", "1/3/24=10", "1/3/24=10", "8/3/24=10", "8/3/24=10", "18/3/24=10",
                           "18/3/24=10", "1/4/24=10"}));
    EXPECT_EQ(Points(*form.Chart().Series(5)), QStringList{"10/3/24=9"});
    EXPECT_EQ(Points(*form.Chart().Series(6)), QStringList{"5/3/24=7"});
    // The displayed year, never widened to the compared one.
    EXPECT_EQ(Points({{form.Chart().BottomAxis().Minimum, 0}, {form.Chart().BottomAxis().Maximum, 0}}),
              (QStringList{"1/1/24=0", "31/12/24=0"}));
    EXPECT_TRUE(form.Chart().Title[0].startsWith(QStringLiteral("Pasture Growth Rate Within Farm Comparisons ")));
    EXPECT_EQ(form.Series2->Title, QStringLiteral("Top : Riverbend"));
    SaveShot(&form, QStringLiteral("pasture-growth-rate-graph.png"));
    form.cboCompare->SetAllChecked(false);
    EXPECT_EQ(form.Chart().SeriesCount(), 4);

    // The options are kept; the farm average off hides and clears the omit box, and on again leaves it clear.
    form.cboForeCast->click();
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ShowForecast"), true));
    EXPECT_EQ(form.Series3->Count(), 0);
    EXPECT_FALSE(form.Series3->ShowInLegend);
    EXPECT_TRUE(form.cboOmit->isChecked());
    form.cboFarmAvg->click();
    EXPECT_FALSE(form.cboOmit->isVisibleTo(&form) || form.cboOmit->isChecked());
    EXPECT_EQ(form.Series4->Count(), 0);
    form.cboFarmAvg->click();
    EXPECT_TRUE(form.cboOmit->isVisibleTo(&form));
    EXPECT_FALSE(form.cboOmit->isChecked());
    EXPECT_EQ(Points(*form.Series4), (QStringList{"1/3/24=6.5", "8/3/24=3", "18/3/24=1.3"}));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ShowFarmAvg"), false));
    form.cboDisplayLb->click();
    EXPECT_FALSE(form.Series2->MarksVisible);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("DisplayLB"), true));
    // Without the carrying capacity the title names the growth alone; the date span only shows its button.
    form.cboCC->click();
    EXPECT_EQ(form.Chart().Title[1], QString());
    EXPECT_FALSE(form.CarryingCapacity->ShowInLegend);
    form.cbYearStyle->setCurrentIndex(1);
    EXPECT_TRUE(form.btnDateSpan->isVisibleTo(&form));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(TPGRGraphTest, ThePemberloSeasonAndTheChoosersRow)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("OmitFirst"), false);
    PGRGraphs::RegisterGraphs();
    GraphChooser::TConditions conditions;
    conditions.Flags.Pasture = true;
    std::function<void()> open;
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(0, conditions))
        if (GraphChooser::SplitEntry(e.Text).Title == QLatin1String("Pasture Growth Rate"))
            open = e.Creator;
    ASSERT_TRUE(open);
    QStringList styles, season;
    QString title;
    KeyForms::SetModalRunner([&](QDialog *d) {
        if (auto *form = qobject_cast<TFoodOnOfferGraph *>(d)) {
            for (int i = 0; i < form->cbYearStyle->count(); ++i)
                styles << form->cbYearStyle->itemText(i);
            season = Points({{form->StartDate, 0}, {form->EndDate, 0}});
            title = form->Chart().Title.value(0);
            form->Paddocks->setCurrentIndex(form->Paddocks->findData(PdkTop));
            // The season's farm average is plain.
            season << Points(*form->Series4);
        }
        return int(QDialog::Rejected);
    });
    open();
    EXPECT_EQ(styles, (QStringList{"Season", "Calendar Year", "Date Span"}));
    EXPECT_EQ(season, (QStringList{"1/7/23=0", "30/6/24=0", "1/3/24=5", "8/3/24=3", "18/3/24=1.3"}));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Pasture Growth Rate Ridge : Hillside"))) << title.toStdString();
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

} // namespace
