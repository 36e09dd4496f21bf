// The cropped area summaries' work table on the cropping fixture with the budget of the new season: the four actual
// seasons and the budget row by row (two crops of one paddock, "Out of Crop" rows at the whole arable area, the
// out-of-crop total of the budget season only), the percentages of each season and of each season and farm (a
// farm named with both quote kinds, a season total of 0 left empty), and the listings' crosstab columns.
#include "vek/reports/AreaSummaries.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

const QString Hostile = QStringLiteral("O'Brien \"North\"");

class AreaSummariesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        CroppingFixture::AddGraphData();
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CropNames SET CropType = 'Cereal' WHERE CropID <> :C"),
                             {{QStringLiteral("C"), CropShiraz}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :N WHERE FarmID = :F"),
                             {{QStringLiteral("N"), Hostile}, {QStringLiteral("F"), FarmNorth}});
    }
    // The work table's rows of a season key in the fill's order: farm, crop type, crop, variety, area, percentage.
    static QStringList Rows(const QString &Key)
    {
        QStringList rows;
        auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Farm, CropType, CropName, Variety, Area, [Percentage] FROM AreaSummaryReport "
                           "WHERE Season = :S"),
            {{QStringLiteral("S"), Key}}, dbUtil::CurrentWorkAlias);
        for (; !q->Eof(); q->Next()) {
            QStringList row;
            for (int i = 0; i < 5; ++i)
                row << q->Field(i)->AsString();
            row << (q->Field(5)->IsNull() ? QStringLiteral("-") : QString::number(q->Field(5)->AsFloat(), 'f', 2));
            rows << row.join(u'|');
        }
        return rows;
    }
};

TEST_F(AreaSummariesTest, TheFillListsEachCurrentPaddocksCropsOrItsAreaOutOfCrop)
{
    const AreaSummaries::TFill fill = AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    EXPECT_EQ(fill.SeasonKeys, (QStringList{"xxA2020", "xxA2021", "xxA2022", "xxA2023", "xxB2024"}));
    // The budget crops only Top: the other current paddocks' arable areas, 50 + 25 + 40 + 0 + 18.
    EXPECT_DOUBLE_EQ(fill.OutOfCrop, 133);
    // By farm, then paddock: Top (10) with two crops, Creek (11), Fallow (16), Sold (17); Office; Vines.
    const QString n = Hostile;
    EXPECT_EQ(Rows(QStringLiteral("xxA2023")),
              (QStringList{n + "|Cereal|Wheat|Mace|60|-", n + "|Cereal|Barley||30|-", n + "|Cereal|Wheat|Mace|40|-",
                           n + "|Out of Crop| | |25|-", n + "|Out of Crop| | |40|-", "Overheads|Out of Crop| | |0|-",
                           "South||Shiraz|Clone 1654|15|-"}));
    EXPECT_EQ(Rows(QStringLiteral("xxA2021")).size(), 6);
    EXPECT_EQ(Rows(QStringLiteral("xxA2021")).value(0), n + "|Out of Crop| | |90|-");
    EXPECT_EQ(Rows(QStringLiteral("xxB2024")),
              (QStringList{n + "|Cereal|Wheat||60|-", n + "|Out of Crop| | |50|-", n + "|Out of Crop| | |25|-",
                           n + "|Out of Crop| | |40|-", "Overheads|Out of Crop| | |0|-", "South|Out of Crop| | |18|-"}));
    // A second fill starts from an empty table.
    AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    EXPECT_EQ(Rows(QStringLiteral("xxA2023")).size(), 7);
}

TEST_F(AreaSummariesTest, PercentagesOfEachSeasonOrOfEachSeasonAndFarm)
{
    AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    // Grouped: the hostile farm's 2023 total 60 + 30 + 40 + 25 + 40 = 195; the overheads farm's 0 stays empty.
    AreaSummaries::UpdatePercentages(true);
    QStringList rows = Rows(QStringLiteral("xxA2023"));
    EXPECT_TRUE(rows.value(0).endsWith(QString::number(60 * 100.0 / 195, 'f', 2))) << rows.value(0).toStdString();
    EXPECT_TRUE(rows.value(5).endsWith(QStringLiteral("|-"))) << rows.value(5).toStdString();
    EXPECT_TRUE(rows.value(6).endsWith(QStringLiteral("|100.00"))) << rows.value(6).toStdString();
    // Not grouped: of the season's 210.
    AreaSummaries::UpdatePercentages(false);
    rows = Rows(QStringLiteral("xxA2023"));
    EXPECT_TRUE(rows.value(0).endsWith(QString::number(60 * 100.0 / 210, 'f', 2))) << rows.value(0).toStdString();
    EXPECT_TRUE(rows.value(6).endsWith(QString::number(15 * 100.0 / 210, 'f', 2))) << rows.value(6).toStdString();
}

TEST_F(AreaSummariesTest, TheListingsCrosstabHasAColumnPerSeasonKey)
{
    AreaSummaries::FillAreaSummaryTable(2020, 2024, BudgetID);
    for (const bool grouped : {true, false}) {
        SCOPED_TRACE(grouped);
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(dbUtil::CurrentWorkAlias);
        q->SetSQL(AreaSummaries::ListingSQL(false, grouped));
        q->Open();
        for (const char *key : {"xxA2020", "xxA2023", "xxB2024"})
            EXPECT_TRUE(q->FindField(QString::fromLatin1(key))) << key;
        // The out-of-crop line sums every paddock without a crop: 2021 all current paddocks, 90 + 50 + 25 + 40 + 18.
        double outOfCrop2021 = 0;
        int lines = 0;
        for (; !q->Eof(); q->Next(), ++lines)
            if (q->FieldByName(QStringLiteral("CropType"))->AsString() == QLatin1String("Out of Crop"))
                outOfCrop2021 += q->FieldByName(QStringLiteral("xxA2021"))->AsFloat();
        EXPECT_DOUBLE_EQ(outOfCrop2021, 223);
        // Grouped: per farm, wheat with and without its variety, barley, shiraz, out of crop; else across farms.
        EXPECT_EQ(lines, grouped ? 7 : 5);
    }
    AreaSummaries::EmptyWorkTable();
    EXPECT_TRUE(Rows(QStringLiteral("xxA2023")).isEmpty());
}

} // namespace

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "platform/charts/Chart.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/AreaSummaryReport.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The screen from the options dialog to the preview or the graph, the dialog answered by Choose.
class AreaSummaryReportTest : public AreaSummariesTest {
protected:
    void SetUp() override
    {
        AreaSummariesTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        AreaSummariesTest::TearDown();
    }
    // Runs the screen for the budget with the report item and grouping chosen; the graph window goes to Graph.
    void Run(int Item, bool Grouped, const std::function<void(TBudgetedAreasGraphForm &)> &Graph = nullptr)
    {
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            if (auto *options = qobject_cast<TAreaSummaryRepForm *>(Dialog)) {
                options->cbGroupByFarm->setChecked(Grouped);
                options->rgAreas[Item]->setChecked(true);
                return 1;
            }
            if (auto *graph = qobject_cast<TBudgetedAreasGraphForm *>(Dialog); graph && Graph)
                Graph(*graph);
            return 0;
        });
        AreaSummaryReport::ShowCroppedAreasSummaryReports(QStringLiteral("2024"), QString::number(BudgetID));
        // The work table is emptied at the end of every run.
        EXPECT_TRUE(Rows(QStringLiteral("xxA2023")).isEmpty());
    }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(AreaSummaryReportTest, TheAreasListingGroupedByFarmWithSeasonHeadings)
{
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("areas.pdf"));
    Run(0, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Orientation, poPortrait);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    const QString text = Recorder->Pages.join(u'|');
    for (const char *heading : {"2020 (A)", "2023 (A)", "2024 (B)", "Area Summary Report", "Farm :", "Out of Crop",
                                "* Only \"Current\" Paddocks are used in calculations."})
        EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
    EXPECT_TRUE(text.contains(Hostile));
    // The hostile farm's totals per season: its arable 90 + 50 + 25 + 40 while nothing grew, 195 cropped or out
    // of crop in 2023, the budget's 60 of wheat and 115 out of crop.
    EXPECT_TRUE(text.contains(QStringLiteral("Out of Crop| | |205.0|205.0|205.0|65.0|115.0|")));
    EXPECT_TRUE(text.contains(QStringLiteral("Farm Totals :|205.0|205.0|205.0|195.0|175.0|")));
    // The same figures in the PDF's text; the page against its control image.
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    for (const char *figure : {"205.0", "195.0", "175.0", "115.0", "2024 (B)"})
        EXPECT_TRUE(pages[0].join(u'\n').contains(QString::fromLatin1(figure))) << figure;
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("area-summary.png"), 0.01));
}

TEST_F(AreaSummaryReportTest, PercentagesOfEachSeasonNotGrouped)
{
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("percentages.pdf"));
    Run(1, false);
    ASSERT_EQ(Recorder->Calls, 1);
    // Each season's out-of-crop share read back from the PDF: all of it while nothing grew, 65 of 210 in 2023 and
    // the budget's 133 of 193.
    const QString pdf = ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n');
    for (const double share : {100.0, 65 * 100.0 / 210, 133 * 100.0 / 193})
        EXPECT_TRUE(pdf.contains(SysUtils::FormatFloat(QStringLiteral("######0.0"), share))) << share;
    const QString text = Recorder->Pages.join(u'|');
    EXPECT_TRUE(text.contains(QStringLiteral("Area Summary Report Values Shown as Percentages of Total Area")));
    EXPECT_TRUE(text.contains(QStringLiteral("* Percentages may not add up to exactly 100% due to slight rounding")));
    EXPECT_FALSE(text.contains(QStringLiteral("Farm :")));
    EXPECT_FALSE(text.contains(QStringLiteral("Only \"Current\" paddocks")));
    // Wheat of 2023: (60 + 40) of the season's 210.
    EXPECT_TRUE(text.contains(QStringLiteral("Wheat|Mace|") +
                              SysUtils::FormatFloat(QStringLiteral("######0.0"), 100 * 100.0 / 210)));
}

TEST_F(AreaSummaryReportTest, TheGraphShowsTheBudgetsCropsAndTheAreaOutOfCrop)
{
    QStringList slices;
    QString title;
    ::testing::AssertionResult graphMatches = ::testing::AssertionFailure() << "no graph shown";
    Run(2, true, [&](TBudgetedAreasGraphForm &Form) {
        title = Form.Chart().Title.join(u'|');
        Form.Chart1BeforeDrawSeries();
        for (int i = 0; i < Form.Series1->Count(); ++i)
            slices << Form.Series1->MarkText(i);
        SaveShot(&Form, QStringLiteral("budgeted-areas-graph.png"));
        Form.resize(760, 540);
        Form.show();
        QApplication::processEvents();
        graphMatches = ReportTest::MatchesControl(Form.grab().toImage().convertToFormat(QImage::Format_RGB32),
                                                  QStringLiteral("budgeted-areas-graph.png"), 0.01);
        Form.hide();
    });
    EXPECT_TRUE(graphMatches);
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(title, QStringLiteral("Area Usage for Paddock Budget: Budget 2024"));
    // Top's wheat 60, and the other current paddocks' 133 out of crop.
    EXPECT_EQ(slices, (QStringList{"Wheat " + SysUtils::FormatFloat(QStringLiteral("#.##%"), 60 * 100.0 / 193),
                                   "Out of Crop " + SysUtils::FormatFloat(QStringLiteral("#.##%"), 133 * 100.0 / 193)}));
}

TEST_F(AreaSummaryReportTest, TheOptionsDialogTurnsGroupingOffForTheGraph)
{
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TAreaSummaryRepForm *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 0;
        EXPECT_TRUE(form->rgAreas[0]->isChecked());
        EXPECT_TRUE(form->cbGroupByFarm->isChecked());
        SaveShot(form, QStringLiteral("area-summary-options.png"));
        form->rgAreas[2]->setChecked(true);
        EXPECT_FALSE(form->cbGroupByFarm->isEnabled());
        form->rgAreas[1]->setChecked(true);
        EXPECT_TRUE(form->cbGroupByFarm->isEnabled());
        form->cbGroupByFarm->setChecked(false);
        return 0;
    });
    bool notGrouped = false, percentages = false, graph = true;
    EXPECT_FALSE(AreaSummaryReport::AskAreaSummaryOptions(notGrouped, percentages, graph));
    EXPECT_TRUE(notGrouped);
    EXPECT_TRUE(percentages);
    EXPECT_FALSE(graph);
    EXPECT_ANY_THROW(AreaSummaryReport::ShowCroppedAreasSummaryReports(QStringLiteral("20x4"), QStringLiteral("600")));
}

} // namespace
