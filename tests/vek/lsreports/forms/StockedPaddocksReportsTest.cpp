// The stocked paddocks listing on the month of livestock data as at 5 July: the paddocks' head, livestock units
// (1.5 a head), average weights and stocking rates, the farms' and the report's, a paddock without a grazing area
// at 0, the rate turned into area per unit by the setting, the client company's rates all 0, the summary style;
// the selector reached through StartupServices::Connect().

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Terminology.h"
#include "vek/lsreports/StockedPaddocks.h"
#include "vek/lsreports/forms/StockedPaddocksReports.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

namespace {

using namespace LivestockFixture;

class StockedPaddocksReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        ProgramOptions::Flags().ShowinHaPerDSE = false;
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    void Run(bool Full = true)
    {
        StockedPaddocksReports::RunStockedPaddocksReport(StockedPaddocks::EntrySQL(StockedPaddocks::seStockedPaddocks),
                                                         Full, Day(5));
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

} // namespace

TEST_F(StockedPaddocksReportsTest, PaddockFarmAndReportFiguresWithTheirStockingRates)
{
    Recorder->Shot = QStringLiteral("stocked-paddocks.png");
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stocked Paddocks Report as at 5/07/2024"));
    // Hillside: Gully's wethers (25 on 10), Ridge's steers (20 on 50); Riverbend: Flat's ewes (30, no area), Top's
    // rams and mixed mob (40 and 12 on 20).
    EXPECT_EQ(Named(QStringLiteral("txtPdkName")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtPdkTally")),
              (QStringList{QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("52")}));
    EXPECT_EQ(Named(QStringLiteral("txtPdkLU")),
              (QStringList{QStringLiteral("37.5"), QStringLiteral("30.0"), QStringLiteral("45.0"), QStringLiteral("78.0")}));
    // Units per hectare; the paddock without an area at 0.
    EXPECT_EQ(Named(QStringLiteral("txtPdkRate")),
              (QStringList{QStringLiteral("3.8"), QStringLiteral("0.6"), QStringLiteral("0.0"), QStringLiteral("3.9")}));
    // The livestock-unit term of the listing's wording stands for "L.U.".
    EXPECT_EQ(Named(QStringLiteral("lblRate")), QStringList{QStringLiteral("LU / Ha")});
    EXPECT_EQ(Named(QStringLiteral("txtFarmName")), (QStringList{FarmHillName, FarmRiverName}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmTally")), (QStringList{QStringLiteral("45"), QStringLiteral("82")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), (QStringList{QStringLiteral("60.0"), QStringLiteral("20.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmRate")).value(0), QStringLiteral("1.1")); // 67.5 / 60
    EXPECT_EQ(Named(QStringLiteral("txtRepTally")), QStringList{QStringLiteral("127")});
    EXPECT_EQ(Named(QStringLiteral("txtRepArea")), QStringList{QStringLiteral("80.0")});
    EXPECT_EQ(Named(QStringLiteral("txtRepRate")), QStringList{QStringLiteral("2.4")}); // 190.5 / 80
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")).size(), 5);
    EXPECT_EQ(Named(QStringLiteral("txtTotalLU")).size(), 5);

    // Area per livestock unit by the setting: heading and every rate turned over.
    ProgramOptions::Flags().ShowinHaPerDSE = true;
    Run();
    // (The fixture has no area unit: the heading is then empty.)
    EXPECT_EQ(Named(QStringLiteral("lblRate")).value(0), Global::GetAreaPerLUCaption());
    EXPECT_EQ(Named(QStringLiteral("txtPdkRate")),
              (QStringList{QStringLiteral("0.3"), QStringLiteral("1.7"), QStringLiteral("0.0"), QStringLiteral("0.3")}));
    EXPECT_EQ(Named(QStringLiteral("txtRepRate")), QStringList{QStringLiteral("0.4")}); // 80 / 190.5

    // The summary style: the paddocks' lines without the mobs'.
    Run(false);
    EXPECT_TRUE(Named(QStringLiteral("txtMobCode")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtPdkTally")).size(), 4);
}

TEST_F(StockedPaddocksReportsTest, TheClientCompanysRatesAreZero)
{
    UseQuvo(true);
    Run();
    EXPECT_EQ(Named(QStringLiteral("txtPdkRate")),
              (QStringList{QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtRepRate")), QStringList{QStringLiteral("0.0")});
    EXPECT_EQ(Named(QStringLiteral("txtRepTally")), QStringList{QStringLiteral("127")});
}

TEST_F(StockedPaddocksReportsTest, TheSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    int shown = 0, form_entries = 0;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TStkdPdksRep *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Stocked Paddocks Reports"));
        form_entries = form->cbReportList->count();
        EXPECT_TRUE(form->DatePanel1->edToDate->isHidden());
        EXPECT_TRUE(form->TheStory->text().contains(QStringLiteral("showing mobs in selected categories")));
        SaveShot(form, QStringLiteral("stocked-paddocks-selector.png"));
        form->DatePanel1->SetFromDate(Day(5));
        form->btDoItClick();
        form->cbReportList->setCurrentIndex(StockedPaddocks::seWhereabouts);
        form->btDoItClick();
        form->hide();
        return 2;
    });
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Stocked Paddocks Reports..."),
                                   QStringLiteral("ShowStockedPaddocksReports"), {}, QStringLiteral("test"));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(form_entries, 3);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mob Whereabouts Report as at 5/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtSumTally")), QStringList{QStringLiteral("127")});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(StockedPaddocksReportsTest, TheConciseListingNamesEachPaddockOnceAndTotalsOnlyPaddocksOfSeveralMobs)
{
    // Every paddock current: the whole farm's area counts each.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET IsCurrent = -1"), {});
    Recorder->Shot = QStringLiteral("stocked-paddocks-concise.png");
    StockedPaddocksReports::RunConciseStockedPaddocksReport(StockedPaddocks::EntrySQL(StockedPaddocks::seConcise), true,
                                                            Day(5));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Stocked Paddocks Report as at 5/07/2024"));
    // Top's two mobs: its name on the first line only.
    EXPECT_EQ(Named(QStringLiteral("txtPdkName")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")).size(), 5);
    // The running rate of each line: Gully 37.5 / 10, Ridge 30 / 50, Flat without area blank, Top 60 then 78 on 20.
    const QStringList running = Named(QStringLiteral("txtRunRate"));
    ASSERT_EQ(running.size(), 5) << running.join(u'|').toStdString();
    EXPECT_EQ(running[0], QStringLiteral("3.8"));
    EXPECT_EQ(running[1], QStringLiteral(".6"));
    EXPECT_TRUE(running[2].trimmed().isEmpty());
    EXPECT_EQ(running.mid(3), (QStringList{QStringLiteral("3.0"), QStringLiteral("3.9")}));
    // Only Top, with two lines, has a paddock total.
    EXPECT_EQ(Named(QStringLiteral("txtCPdkTally")), QStringList{QStringLiteral("52")});
    EXPECT_EQ(Named(QStringLiteral("txtCPdkRate")), QStringList{QStringLiteral("3.9")});
    // Hillside: 67.5 units on its 60 stocked and 60 current hectares; the report's 190.5 on 80.
    EXPECT_EQ(Named(QStringLiteral("txtFarmStocked")).value(0), QStringLiteral("  1.1 *"));
    EXPECT_EQ(Named(QStringLiteral("txtFarmAll")).value(0), QStringLiteral("  1.1 **"));
    EXPECT_EQ(Named(QStringLiteral("txtRepStocked")), QStringList{QStringLiteral("  2.4 *")});
    EXPECT_EQ(Named(QStringLiteral("txtRepTally")), QStringList{QStringLiteral("127")});
    EXPECT_TRUE(Named(QStringLiteral("lblStockedNote")).value(0).startsWith(QStringLiteral("* Stocking Rate over total stocked")));

    // The summary style: no mob lines, every paddock's total.
    StockedPaddocksReports::RunConciseStockedPaddocksReport(StockedPaddocks::EntrySQL(StockedPaddocks::seConcise), false,
                                                            Day(5));
    EXPECT_TRUE(Named(QStringLiteral("txtMobCode")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtCPdkTally")),
              (QStringList{QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("52")}));
    EXPECT_EQ(Named(QStringLiteral("txtCPdkName")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
}
