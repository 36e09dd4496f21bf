// The mob weight reports on the month of livestock data with weighed stocking: the wethers at 50 kg in June and
// 56 kg from July, the steers at 400 kg since May, the ewes at 150 kg; the rams never weighed. The monthly table's
// window, headings and cells, its gain and daily gain; the head in each weight band on a date with the bounds and
// a weight on a band boundary; the selector through StartupServices::Connect().

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSData.h"
#include "vek/lsreports/MobWeights.h"
#include "vek/lsreports/forms/MobWeightReports.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>

namespace {

using namespace LivestockFixture;
using namespace MobWeightReports;

class MobWeightReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Exec;
        // The wethers weighed 50 kg to the end of June, then 56 kg from 1 July.
        Exec(QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 50, OutDate = :o, [Current] = 0 WHERE MobID = :m"),
             {{QStringLiteral("o"), double(Day(30, 6))}, {QStringLiteral("m"), MobWethers}});
        LSBoundSQL::Insert(QStringLiteral("LS_StkdPdks"), {{QStringLiteral("StkdID"), 9900},
                                                           {QStringLiteral("ClientID"), 1},
                                                           {QStringLiteral("MobID"), MobWethers},
                                                           {QStringLiteral("PdkID"), PdkGully},
                                                           {QStringLiteral("TheDate"), double(Day(1))},
                                                           {QStringLiteral("TheTime"), 0.0},
                                                           {QStringLiteral("Current"), -1},
                                                           {QStringLiteral("Tally"), 25},
                                                           {QStringLiteral("DSE"), 1.5},
                                                           {QStringLiteral("BodyWgt"), 56.0},
                                                           {QStringLiteral("JobNo"), 0},
                                                           {QStringLiteral("Sequence"), 0}});
        Exec(QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 400 WHERE MobID = :m"), {{QStringLiteral("m"), MobSteers}});
        Exec(QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 150 WHERE MobID = :m AND PdkID = :p"),
             {{QStringLiteral("m"), MobEwes}, {QStringLiteral("p"), PdkFlat}});
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    static QString MobsSQL()
    {
        QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("MobWeightsReport"));
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Category;SubCategory;MobCode"), QStringLiteral("AAA"));
        return sql;
    }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

} // namespace

TEST_F(MobWeightReportsTest, TheWindowAndTheCellEachMonthPrintsIn)
{
    // Twelve months to June: July of the year before to June; July is the first cell, June the last.
    const MobWeights::TWindow june = MobWeights::Window(2024, 12, 6);
    EXPECT_EQ(june.StartMonth, 7);
    EXPECT_EQ(june.StartYear, 2023);
    EXPECT_EQ(june.StartDate, Day(1, 7, 2023));
    EXPECT_EQ(june.EndDate, Day(30, 6, 2024));
    const struct {
        int Month, Months, EndMonth, Cell;
    } cells[] = {{7, 12, 6, 1}, {6, 12, 6, 12}, {12, 3, 2, 1}, {2, 3, 2, 3}, {8, 12, 12, 8}};
    for (const auto &c : cells)
        EXPECT_EQ(MobWeights::CellOf(c.Month, c.Months, c.EndMonth), c.Cell) << c.Month << "/" << c.EndMonth;
    // Across a year end: three months to February start in December.
    const MobWeights::TWindow feb = MobWeights::Window(2025, 3, 2);
    EXPECT_EQ(feb.StartDate, Day(1, 12, 2024));
    EXPECT_EQ(MobWeights::MonthlyTitle(QStringLiteral("Annual Mob Weights Report"), 2025, 3, 2),
              QStringLiteral("Annual Mob Weights Report for the 3 month period to the end of February 2025"));
}

TEST_F(MobWeightReportsTest, EachWeighedMobsMonthlyWeightsWithItsGain)
{
    Recorder->Shot = QStringLiteral("ls-monthly-weights.png");
    RunMonthlyMobWeightsReport(MobsSQL(), 2024, 12, 7);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Annual Mob Weights Report for the 12 month period to the end of July 2024"));
    // Headings August to July, made as the report starts.
    EXPECT_EQ(Named(QStringLiteral("lblMonth0")), QStringList{QStringLiteral("Aug")});
    EXPECT_EQ(Named(QStringLiteral("lblMonth11")), QStringList{QStringLiteral("Jul")});
    // The steers (cattle) and the ewes and wethers weighed; the rams and the mixed mob never.
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")).size(), 3);
    // By category and sub-category: the steers at 400 since May (no gain, no days); the wethers 50 in June and 56
    // in July, 6 kg over 61 days; the ewes at 150.
    EXPECT_EQ(Named(QStringLiteral("txtCell10")), QStringList{QStringLiteral(" 400.0")});
    EXPECT_EQ(Named(QStringLiteral("txtCell11")),
              (QStringList{QStringLiteral(" 400.0"), QStringLiteral("  50.0"), QStringLiteral(" 150.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtCell12")),
              (QStringList{QStringLiteral(" 400.0"), QStringLiteral("  56.0"), QStringLiteral(" 150.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtGain")),
              (QStringList{QStringLiteral("   0.0"), QStringLiteral("   6.0"), QStringLiteral("   0.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtDailyGain")),
              (QStringList{QStringLiteral("  0.00"), QStringLiteral("  0.10"), QStringLiteral("  0.00")}));
    EXPECT_EQ(Named(QStringLiteral("txtDays")), QStringList{QStringLiteral("61")});
    EXPECT_TRUE(Named(QStringLiteral("lblNote")).value(0).startsWith(QStringLiteral("*Only date ranges")));

    // Three months to August: June in the first cell; only the chosen mobs.
    Recorder->Shot.clear();
    ReportSelections::SelectedAreas().Add(Named(QStringLiteral("txtMobCode")).value(1) + QStringLiteral(": ") + Sheep);
    RunMonthlyMobWeightsReport(MobsSQL(), 2024, 3, 8);
    EXPECT_EQ(Named(QStringLiteral("lblMonth0")), QStringList{QStringLiteral("Jun")});
    EXPECT_EQ(Named(QStringLiteral("txtCell1")), QStringList{QStringLiteral("  50.0")});
    EXPECT_EQ(Named(QStringLiteral("txtCell2")), QStringList{QStringLiteral("  56.0")});
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")).size(), 1);
}

TEST_F(MobWeightReportsTest, TheHeadInEachWeightBandOnADate)
{
    Recorder->Shot = QStringLiteral("ls-weight-bands.png");
    RunWeightRangesReport(0, 500, 50, false, Day(5));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stock Numbers in Weight Ranges as at 5/07/2024"));
    // On 5 July: the wethers at 56, the ewes at 150 (a boundary: the higher band), the steers at 400.
    EXPECT_EQ(Named(QStringLiteral("txtBand")), (QStringList{QStringLiteral("2 : 50 - 99"), QStringLiteral("4 : 150 - 199"),
                                                             QStringLiteral("9 : 400 - 449")}));
    EXPECT_EQ(Named(QStringLiteral("txtBandTally")),
              (QStringList{QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("20")}));
    EXPECT_EQ(Named(QStringLiteral("txtBandCategory")).last(), Cattle);
    EXPECT_EQ(Named(QStringLiteral("txtTally")).size(), 3);
    Recorder->Shot.clear();
    // Below the low weight left out; the summary alone.
    RunWeightRangesReport(100, 500, 50, true, Day(5));
    EXPECT_EQ(Named(QStringLiteral("txtBandTally")), (QStringList{QStringLiteral("30"), QStringLiteral("20")}));
    EXPECT_TRUE(Named(QStringLiteral("txtTally")).isEmpty());
    // In June the wethers weighed 50: band 2 still, from their earlier row.
    RunWeightRangesReport(0, 500, 25, false, Day(20, 6));
    EXPECT_EQ(Named(QStringLiteral("txtBand")).value(0), QStringLiteral("3 : 50 - 74"));
}

TEST_F(MobWeightReportsTest, TheSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    QStringList titles;
    int shown = 0;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMobHistoryRepsForm2 *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Mob Weight History Reports "));
        EXPECT_EQ(form->cbEndMonth->currentText(), QStringLiteral("August"));
        EXPECT_EQ(form->seYear->value(), 2024);
        EXPECT_EQ(form->seMonths->value(), 12);
        EXPECT_TRUE(form->grpMonths->isEnabled());
        EXPECT_FALSE(form->grpRange->isEnabled());
        SaveShot(form, QStringLiteral("ls-weights-selector-monthly.png"));
        form->cbEndMonth->setCurrentIndex(6);
        form->btDoItClick();
        titles << Recorder->Title;
        form->cbReportList->setCurrentIndex(MobWeights::weBands);
        EXPECT_FALSE(form->grpMonths->isEnabled());
        EXPECT_TRUE(form->grpRange->isEnabled());
        EXPECT_EQ(form->seLow->value(), 400);
        SaveShot(form, QStringLiteral("ls-weights-selector-bands.png"));
        form->btDoItClick();
        titles << Recorder->Title;
        form->hide();
        return 2;
    });
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("A&verage Liveweight Reports..."),
                                   QStringLiteral("ShowAverageLiveweightReports"), {}, QStringLiteral("test"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Annual Mob Weights Report for the 12 month period to the end of "
                                                  "July 2024"),
                                   QStringLiteral("Stock Numbers in Weight Ranges as at 1/08/2024")}));
    // Today the steers at 400 are the one band between 400 and 500.
    EXPECT_EQ(Named(QStringLiteral("txtBandTally")), QStringList{QStringLiteral("20")});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
