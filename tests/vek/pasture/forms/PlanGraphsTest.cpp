// The planner's graphs read back from their chart series for a small plan: the stacked growth, fertiliser, feed
// and residual bars with negative growth moved into the residual, the demand line, the utilisation title in both
// forms, the paddock and demand choices, the cover against the flat residual line, and the kept "exact values"
// choice.

#include "tests/vek/pasture/PastureFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/charts/Chart.h"
#include "vek/pasture/forms/PBPlanGraphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>

using namespace PB_Classes;

class TPlanGraphsTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 12, 0, {LivestockFixture::PdkTop,
                 LivestockFixture::PdkRidge}, {ClassEwes}, 1500, 300);
        PB_Globals::LoadIntakeDefaults();
        Plan = std::make_unique<TMasterObj>(10);
        Top = Plan->Paddocks.GetItem(Plan->Paddocks.IndexOfPaddock(LivestockFixture::PdkTop));
        // 100 ewes of 1 DSE on the top paddock in July (6 kg DM/ha/day eaten); September's growth is -20.
        TBudgetObj *ewes = Plan->Budgets.GetItem(0);
        ewes->Tallies.SetValue(true, true, Day(1, 7), TCurrency::FromInt(100));
        ewes->DSERatings.SetValue(true, true, Day(1, 7), TCurrency::FromInt(1));
        ewes->RecalcIntake();
        Top->Allocations.SetTally(ClassEwes, 0, Day(1, 7), TCurrency::FromInt(100), true, true);
        Top->GrowthRates.SetValue(true, true, Day(1, 9), TCurrency::FromInt(-20));
        Plan->RecalcPaddockDSE();
        Plan->Paddocks.RecalcCapacity();
    }
    static QString Values(const TChartSeries *Series, int Count = 3)
    {
        QStringList v;
        for (int i = 0; i < Count && i < Series->Count(); ++i)
            v << QString::number(Series->Point(i).Y);
        return v.join(u' ');
    }
    std::unique_ptr<TMasterObj> Plan;
    TPaddockObj *Top = nullptr;
};

TEST_F(TPlanGraphsTest, SupplyAndDemandOfOnePaddockAndOfTheFarm)
{
    TfmSupplyDemandGraph graph(Plan.get());
    ASSERT_EQ(graph.cbxPaddock->count(), 3);
    EXPECT_EQ(graph.cbxPaddock->itemText(0), QStringLiteral("All Paddocks"));
    EXPECT_EQ(graph.cbxPaddock->itemText(2), QStringLiteral("Riverbend : Top"));
    graph.cbxPaddock->setCurrentIndex(2);
    EXPECT_FALSE(graph.rgDemand->isVisibleTo(&graph));
    EXPECT_EQ(graph.Chart().Title, (QStringList{QStringLiteral("Feed Supply vs Demand"), QStringLiteral("July plan"),
                                                QStringLiteral("Riverbend : Top")}));
    // July opens with 1500 / 30 carried over and grows 10; August carries 50 + 10 - 6; September's -20 comes off
    // what August left (54 + 10).
    EXPECT_EQ(Values(graph.Series1), QStringLiteral("10 10 0"));
    EXPECT_EQ(Values(graph.Series3), QStringLiteral("50 54 44"));
    EXPECT_EQ(Values(graph.Series4), QStringLiteral("0 0 0"));
    EXPECT_EQ(Values(graph.Series5), QStringLiteral("0 0 0"));
    EXPECT_EQ(Values(graph.Series2), QStringLiteral("6 0 0"));
    EXPECT_EQ(graph.Series1->Count(), 12);
    EXPECT_EQ(graph.Series1->Point(0).Label, QStringLiteral("July 2024"));
    EXPECT_EQ(graph.Chart().MultiBar, mbStacked);
    EXPECT_EQ(graph.Series6->VerticalAxis, apRight);
    EXPECT_TRUE(graph.Series6->Title.startsWith(QStringLiteral("%Utilisation (Average = ")));
    // Drawn: the residual bars' red cross-hatching is on the picture.
    graph.resize(800, 560);
    const QImage picture = graph.grab().toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(red);
    SaveShot(&graph, QStringLiteral("pasture-supply-demand.png"));

    // The whole farm: the classes' whole intake (100 head x 1.2 kg) over both paddocks' 70 ha; the allocated
    // demand is the paddocks' demand weighted by area (6 on 20 of the 70 ha).
    graph.cbxPaddock->setCurrentIndex(0);
    EXPECT_TRUE(graph.rgDemand->isVisibleTo(&graph));
    EXPECT_EQ(graph.Series2->Point(0).Y, std::round(120.0 / 70 * 10) / 10);
    graph.rbAllocatedDemand->setChecked(true);
    EXPECT_EQ(graph.Series2->Point(0).Y, std::round(6.0 * 20 / 70 * 10) / 10);

    EXPECT_EQ(TfmSupplyDemandGraph::UtilisationTitle(300, 800), QStringLiteral("%Utilisation (Average = 37.5%)"));
    EXPECT_EQ(TfmSupplyDemandGraph::UtilisationTitle(800, 800), QStringLiteral("%Utilisation (Average = 100%)"));
    EXPECT_EQ(TfmSupplyDemandGraph::UtilisationTitle(0, 0), QStringLiteral("%Utilisation (Average = 100%)"));
    graph.cbUtilisation->setChecked(false);
    EXPECT_FALSE(graph.Series6->ShowInLegend);
}

TEST_F(TPlanGraphsTest, TheCoverAgainstTheResidualAndTheKeptMarksChoice)
{
    {
        TfmPastureCoverGraph graph(Plan.get());
        graph.cbxPaddock->setCurrentIndex(2);
        // 1500 at the start; August: + 31 x (10 - 6); September: + 31 x 10.
        EXPECT_EQ(Values(graph.Series1), QStringLiteral("1500 1624 1934"));
        EXPECT_EQ(Values(graph.Series2, 12), QStringLiteral("300 300 300 300 300 300 300 300 300 300 300 300"));
        EXPECT_FALSE(graph.chkMarks->isChecked());
        graph.chkMarks->setChecked(true);
        EXPECT_TRUE(graph.Series1->MarksVisible);
        SaveShot(&graph, QStringLiteral("pasture-cover.png"));
    }
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(1, QStringLiteral("PB_GraphPC_Marks"), false));
    TfmPastureCoverGraph again(Plan.get());
    EXPECT_TRUE(again.chkMarks->isChecked());
    EXPECT_TRUE(again.Series1->MarksVisible);
    // All paddocks: the allocated view averages the paddocks' covers by area.
    again.rbAllocatedDemand->setChecked(true);
    const double mean = std::round((1624.0 * 20 + Plan->Paddocks.GetItem(0)->GetPastureCover(Day(1, 8)).ToDouble() * 50) /
                                   70 * 10) /
                        10;
    EXPECT_EQ(again.Series1->Point(1).Y, mean);
}
