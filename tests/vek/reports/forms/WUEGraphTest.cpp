// The water use efficiency comparison graph on the cropping fixture: one bar per harvested cropped area of the
// season, valued by each of the four modes from the area's yield, water and money, the applied irrigation added
// by the check box, the areas chosen with the paddock selector, and the chooser's four rows.
#include "vek/reports/forms/WUEGraph.h"

#include "platform/charts/Chart.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/db/Units.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/forms/PdkSelector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

class WUEGraphTest : public TGraphFixture {
protected:
    void SetUp() override
    {
        TGraphFixture::SetUp();
        FMetric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
    }
    void TearDown() override
    {
        Units::UseMetricUnits = FMetric;
        TGraphFixture::TearDown();
    }
    bool FMetric = true;
};

QStringList SeriesBars(const TChartSeries &S)
{
    QStringList bars = ChartPoints(S, 5);
    bars.sort();
    return bars;
}

TEST_F(WUEGraphTest, EachModeValuesTheSeasonsHarvestedAreas)
{
    // Top: 120 t on 60 ha = 2000 kg/ha, 50 mm, potential 20 x 50; net (30000 - 1600) / 60 per mm. Creek: 1000 kg/ha,
    // 40 mm, potential 20 x 40, no income and 210 of costs. Top's barley has no harvest: no bar.
    struct TCase {
        int Mode;
        QStringList Bars;
        const char *Caption;
    };
    const TCase cases[] = {
        {1, {"Creek:Wheat/Mace=-0.13125", "Top:Wheat/Mace=9.4667"}, "Net $/mm. of Available Water"},
        {2, {"Creek:Wheat/Mace=125", "Top:Wheat/Mace=200"}, "Percentage of Potential Yield"},
        {3, {"Creek:Wheat/Mace=25", "Top:Wheat/Mace=40"}, "Water Use Efficiency"},
        {4, {"Creek:Wheat/Mace=40", "Top:Wheat/Mace=50"}, "Effective Rainfall"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Mode);
        TWUEGraphForm form(c.Mode);
        EXPECT_TRUE(form.windowTitle().contains(QLatin1String(c.Caption))) << form.windowTitle().toStdString();
        form.YearList->addItems({SeasonNew, SeasonOld});
        form.YearListChange();
        EXPECT_EQ(SeriesBars(*form.Series1), c.Bars);
        EXPECT_TRUE(form.Chart().Title.value(0).endsWith(QStringLiteral("ALL AREAS for the year :   2024")))
            << form.Chart().Title.value(0).toStdString();
        EXPECT_EQ(form.Chart().Title.size(), c.Mode == 1 ? 2 : 1);
        if (c.Mode == 3)
            SaveShot(&form, QStringLiteral("wue-comparison.png"));
    }
}

TEST_F(WUEGraphTest, AppliedIrrigationAndChosenAreas)
{
    TWUEGraphForm form(4);
    form.YearList->addItem(SeasonNew);
    form.YearListChange();
    // Top's irrigation records of 12, 8 and 5 mm and the budget's 30 (the water-use sum counts every record of
    // the crop, plans and budgets too).
    form.Irrigation->setChecked(true);
    EXPECT_EQ(SeriesBars(*form.Series1), (QStringList{"Creek:Wheat/Mace=40", "Top:Wheat/Mace=105"}));
    EXPECT_TRUE(form.Chart().Title.value(0).endsWith(QStringLiteral("(Incl. Applied Irrigation Water)")));
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TPdkSelector *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->cbDisplayAsList->setChecked(true);
        for (int i = 0; i < d->AvailablePdks->count(); ++i)
            d->AvailablePdks->item(i)->setSelected(d->AvailablePdks->item(i)->text().contains(QStringLiteral("Creek")));
        d->btnOK->click();
    });
    form.PdksListClick();
    EXPECT_EQ(SeriesBars(*form.Series1), QStringList{"Creek:Wheat/Mace=40"});
    EXPECT_TRUE(form.Chart().Title.value(0).contains(QStringLiteral("1 Selected Areas  2024")));

    WUEGraph::RegisterGraphs();
    GraphChooser::TConditions conditions;
    conditions.Flags.WUE = true;
    int rows = 0;
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(1, conditions))
        rows += GraphChooser::SplitEntry(e.Text).Image >= 3 && GraphChooser::SplitEntry(e.Text).Image <= 7 &&
                GraphChooser::SplitEntry(e.Text).Image != 6;
    EXPECT_EQ(rows, 4);
}

} // namespace
