// The water use efficiency listing on the cropping fixture: the water counted by the three boxes, each harvested
// cropped area's yield, efficiency, percentage of potential yield and money per mm as the formulas give them, the
// rows in the ranking's order, the title, a failure while the work table is filled reaching the error trap with
// no preview, and the options window's boxes kept in the settings store.
#include "vek/reports/forms/WUEReport.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Errors.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/WUEGraphs.h"
#include "vek/reports/forms/ReportsForms.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/reports/GraphChooser.h"

#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class WUEReportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        CroppingFixture::AddGraphData();
        FMetric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        Errors::SetPresenter(nullptr);
        ReportSelections::ResetSelections();
        Units::UseMetricUnits = FMetric;
        TVekDataFixture::TearDown();
    }
    static QStringList WorkRows()
    {
        QStringList rows;
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(
            QStringLiteral("SELECT Pdk, AvailableWater, PotentialYield, WUE, PCofPY FROM WaterUseEfficiency ORDER BY "
                           "Pdk"),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q->Fields()[0]->AsString())
                        .arg(q->Fields()[1]->AsFloat())
                        .arg(q->Fields()[2]->AsFloat())
                        .arg(q->Fields()[3]->AsFloat())
                        .arg(q->Fields()[4]->AsFloat());
        return rows;
    }
    bool FMetric = true;
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

TEST_F(WUEReportTest, TheWaterCountedByTheBoxesAndEachAreasFigures)
{
    // Top's wheat: 120 t on 60 ha (2000 kg/ha), soil moisture 50, no gauge rain, 55 mm of irrigation records;
    // Creek's wheat: 40 t on 40 ha, soil moisture 40, no irrigation. Potential yield 20 kg/ha/mm of water.
    struct TCase {
        bool Irrigation, Rain, Soil;
        QStringList Rows;
    };
    const TCase cases[] = {
        {false, false, true, {"Creek 40 800 25 125", "Top 50 1000 40 200"}},
        {true, false, true, {"Creek 40 800 25 125", "Top 105 2100 19.05 95.24"}},
        {true, false, false, {"Top 55 1100 36.36 181.82"}},
        {false, false, false, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1%2%3").arg(c.Irrigation).arg(c.Rain).arg(c.Soil).toStdString());
        WUEReport::ShowWUEvsYieldReport(c.Irrigation, c.Rain, c.Soil, 0);
        EXPECT_EQ(WorkRows(), c.Rows);
    }
}

TEST_F(WUEReportTest, TheListingRanksItsRowsAndNamesTheWaterInItsTitle)
{
    Recorder->Shot = QStringLiteral("wue-listing.png");
    WUEReport::ShowWUEvsYieldReport(true, false, true, 1);
    ASSERT_GE(Recorder->Calls, 1);
    // The title wraps onto a second line.
    EXPECT_TRUE(Recorder->Texts.join(u' ').contains(
        QStringLiteral("Water Use Efficiency vs Yield Report Including [Irrigation Water] [Stored Soil Moisture] "
                       "Ranked by Percentage of Potential Yield")))
        << Recorder->Texts.join(u'|').toStdString();
    // By percentage of potential yield, highest first; the yield per area from the total yield.
    EXPECT_EQ(Recorder->Column(QStringLiteral("dbPaddock")), (QStringList{"Creek", "Top"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("dbPCofPY")), (QStringList{"125", "95.24"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblYieldValue")), (QStringList{"1", "2"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("dbWater")), (QStringList{"40", "105"}));

    // Only the chosen crops: the selector's crop-variety list names the variety.
    ReportSelections::SelectedAreas().Add(QStringLiteral("Spartacus"));
    WUEReport::ShowWUEvsYieldReport(true, false, true, 0);
    EXPECT_TRUE(WorkRows().isEmpty());
    ReportSelections::SelectedAreas().Add(QStringLiteral("Mace"));
    WUEReport::ShowWUEvsYieldReport(true, false, true, 0);
    EXPECT_EQ(WorkRows().size(), 2);
}

TEST_F(WUEReportTest, AFailureWhileTheWorkTableIsFilledReachesTheErrorTrapWithoutAPreview)
{
    QStringList traps;
    Errors::SetPresenter([&traps](const Errors::TErrorTrapRequest &r) {
        traps << r.Routine;
        return 0;
    });
    WUEReport::ShowWUEvsYieldReport(false, false, true, 0);
    ASSERT_EQ(Recorder->Calls, 1);
    // The work table gone: the fill fails at its first statement.
    dbUtil::ExecWorkSQL(QStringLiteral("DROP TABLE WaterUseEfficiency"));
    WUEReport::ShowWUEvsYieldReport(false, false, true, 0);
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(traps, QStringList{"WUEvsYldRep() - Populating Temp report table"});
}

TEST_F(WUEReportTest, TheOptionsWindowKeepsItsBoxesAndRunsTheChosenRanking)
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("Rep_WUEvYield_IncludeSoilMoisture"), true);
    {
        auto form = T_ReportSelector::Create<TREP_WUEvsYieldForm>(false);
        EXPECT_TRUE(form->SoilMoisture->isChecked());
        EXPECT_FALSE(form->Irrigation->isChecked());
        EXPECT_TRUE(form->Irrigation2->isHidden());
        form->cbReportList->setCurrentIndex(2);
        form->cbReportListChange();
        // The money label of the client's units in the story, the title and the column head.
        const QString money = WUEReport::MoneyPerAreaPerRain();
        EXPECT_TRUE(form->TheStory->text().endsWith(QStringLiteral("ranks the listing by ") + money +
                                                    QStringLiteral(" of Water")))
            << form->TheStory->text().toStdString();
        form->Irrigation->setChecked(true);
        // Shown, it offers crops and varieties (not the paddocks every selector starts on); none chosen is all.
        form->FormShow();
        QStringList offered;
        for (int i = 0; i < form->AvailableAreas->count(); ++i)
            offered << form->AvailableAreas->item(i)->text();
        EXPECT_TRUE(offered.contains(QStringLiteral("Wheat: Mace"))) << offered.join(u'|').toStdString();
        form->btDoItClick();
        EXPECT_EQ(Recorder->Calls, 1);
        EXPECT_EQ(WorkRows().size(), 2);
        EXPECT_TRUE(Recorder->Texts.join(u' ').contains(
            QStringLiteral("[Irrigation Water] [Stored Soil Moisture] Ranked by")));
        EXPECT_EQ(WUEGraphs::ReportTitle(QStringLiteral("T"), false, true, false, 2, QStringLiteral("$ / ha / mm")),
                  QStringLiteral("T Including [Rainfall] Ranked by $ / ha / mm Water"));
    }
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("Rep_WUEvYield_IncludeIrri"), false));
    auto graph = T_ReportSelector::Create<TREP_WUEvsYieldForm>(true);
    EXPECT_TRUE(graph->Irrigation2->isChecked());
    EXPECT_TRUE(graph->Irrigation->isHidden());
    EXPECT_EQ(graph->btDoIt->text(), QStringLiteral("Generate Graph"));
}

TEST_F(WUEReportTest, TheLineGraphOverSeasonsAndItsOptions)
{
    // 2024: 160 t on 100 ha; water x area 50 x 60 + 40 x 40 = 4600; potential 20 kg/ha/mm x water, area-weighted
    // (1000 x 60 + 800 x 40) / 100 = 920 kg/ha, 0.92 t/ha in the crop's harvest unit.
    std::vector<QStringList> series;
    QString caption;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        caption = Dialog->windowTitle();
        if (auto *graph = qobject_cast<TWUEvsYield *>(Dialog)) {
            series.clear();
            for (TChartSeries *s : {static_cast<TChartSeries *>(graph->Series1), static_cast<TChartSeries *>(graph->Series2),
                                    static_cast<TChartSeries *>(graph->Series3)})
                series.push_back(ChartPoints(*s, 5).filter(QStringLiteral("2024=")));
            SaveShot(graph, QStringLiteral("wue-vs-yield.png"));
        }
        return 0;
    });
    WUEReport::ShowWUEvsYieldGraph(false);
    EXPECT_EQ(caption, QStringLiteral("Crop Water Use Efficiency vs Yield Graph"));
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0], QStringList{"2024=34.783"});
    EXPECT_EQ(series[1], QStringList{"2024=1.6"});
    EXPECT_EQ(series[2], QStringList{"2024=0.92"});
    // With the irrigation (Top 55 mm more): water x area 4600 + 55 x 60.
    WUEReport::ShowWUEvsYieldGraph(true);
    EXPECT_EQ(series[0], QStringList{QStringLiteral("2024=") + QString::number(1600 / (7900 / 100.0), 'g', 5)});

    // The graph mode of the options and the chooser's row.
    series.clear();
    WUEReport::RegisterGraphs();
    GraphChooser::TConditions conditions;
    conditions.Flags.WUE = true;
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(1, conditions))
        if (GraphChooser::SplitEntry(e.Text).Image == 6)
            e.Creator();
    EXPECT_EQ(caption, QStringLiteral("Crop Water Use Efficiency vs Yield"));
    auto options = T_ReportSelector::Create<TREP_WUEvsYieldForm>(true);
    options->btDoItClick();
    EXPECT_EQ(caption, QStringLiteral("Crop Water Use Efficiency vs Yield Graph"));
    EXPECT_EQ(series.size(), 3u);
}

} // namespace
