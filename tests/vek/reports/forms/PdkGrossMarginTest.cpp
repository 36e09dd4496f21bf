// The paddock income and expenses listings on the cropping fixture's new season: the per-area, total and ranked
// listings paddock by paddock with their farm and report figures, the general overheads spread by arable area
// (none for a paddock that is no longer current, the overheads column gone when the option is off), the ranked
// order kept when the allocation changes the printed net, the budget's rows and title, and the selector's entries,
// stories and hand-over to the operations and financial summary.
#include "vek/reports/forms/PdkGrossMargin.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovcont/DatePanel.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/ReportSelections.h"
#include "tests/vek/support/PinnedClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

class PdkGrossMarginTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        CroppingFixture::AddGraphData();
        // The overhead item's season total: 2230 over the current arable area 90 + 50 + 18 + 25 + 40 = 223.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE fpystats SET Total = 2230 WHERE PdkID = :P AND [Year] = :Y"),
                             {{QStringLiteral("P"), PdkOffice}, {QStringLiteral("Y"), SeasonNew}});
        ReportSelections::ResetSelections();
        Scafold::ReportBudgetID = 0;
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        Errors::SetPresenter(nullptr);
        Registry::Entry<CropReportHooks::THooks>().ShowOpsAndFinancialSummaryReport = nullptr;
        ReportSelections::ResetSelections();
        Scafold::ReportBudgetID = 0;
        TVekDataFixture::TearDown();
    }
    // The new season of Top, Creek and Vines.
    static void ChooseSeasonAndAreas()
    {
        ReportSelections::SelectedYears().Add(SeasonNew);
        for (const char *a : {"Top: North", "Creek: North", "Vines: South"})
            ReportSelections::SelectedAreas().Add(QString::fromLatin1(a));
    }
    static void Overheads(bool On)
    {
        // The business's own settings are written by an administrator.
        ConfigFiler::SetConfigUserName(QStringLiteral("Admin"), true);
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("GeneralOverheads"), On);
        ConfigFiler::SetConfigUserName(QString(), false);
        ASSERT_EQ(PaddockGrossMargins::GeneralOverheadsOn(), On);
    }
    QStringList Column(const char *Name) const { return Recorder->ByName.value(QString::fromLatin1(Name)); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(PdkGrossMarginTest, PerAreaListingWithoutOverheadsClosesUpItsColumns)
{
    using namespace PaddockGrossMargins;
    Overheads(false);
    ChooseSeasonAndAreas();
    Recorder->Shot = QStringLiteral("pdk-gm-per-area.png");
    PdkGrossMargin::PreviewPaddockIncomePerArea(SeasonNew, SourceSQL(glPerArea, 0), true, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Column("dbPaddock"), (QStringList{"Creek", "Top", "Vines"}));
    EXPECT_EQ(Column("dbFarm"), (QStringList{"North", "South"}));
    // Top: seed 400 / 90, net (5000 + 300 - 2300) / 90; Creek's chemical credit -20 / 50; Vines no seed (blank).
    EXPECT_EQ(Column("dbSeed"), (QStringList{"2.0", "4.4", " "}));
    EXPECT_EQ(Column("dbChem"), (QStringList{"-.4", "2.8", "-2.2"}));
    EXPECT_EQ(Column("lblNetValue"), (QStringList{"-5.6", "33.3", " "}));
    EXPECT_EQ(Column("lblTotCstValue"), (QStringList{"5.6", "25.6", " "}));
    // Farm averages over the group's arable area: North seed 500 / 140, net (3000 - 280) / 140.
    EXPECT_EQ(Column("farmSeed"), (QStringList{"3.6", " "}));
    EXPECT_EQ(Column("farmNet"), (QStringList{"19.4", " "}));
    EXPECT_EQ(Column("sumNet"), (QStringList{"17.2"}));
    EXPECT_EQ(Column("lblFarmAverages"), (QStringList{"Farm Averages :", "Farm Averages :"}));
    // The option off: no overheads column, allocation asked for but not made, the right-hand columns moved left.
    EXPECT_TRUE(Column("lblOHeads").isEmpty());
    EXPECT_TRUE(Column("lblOHeadsValue").isEmpty());
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    EXPECT_TRUE(Recorder->Pages.value(0).contains(
        QStringLiteral("Paddock Income and Expenditure : Displayed as $/Ha : Grouped by Farm 2024")));

    // Summary only: the detail lines gone, the averages kept.
    PdkGrossMargin::PreviewPaddockIncomePerArea(QStringLiteral("9999"), SourceSQL(glPerArea, 0), false, false);
    EXPECT_TRUE(Column("dbPaddock").isEmpty());
    EXPECT_EQ(Column("farmSeed"), (QStringList{"3.6", " "}));
}

TEST_F(PdkGrossMarginTest, OverheadsSpreadByArableAreaOverCurrentPaddocks)
{
    using namespace PaddockGrossMargins;
    Overheads(true);
    ChooseSeasonAndAreas();
    // 2230 x arable / 223: Creek 500, Top 900, Vines 180; per area 10 each.
    PdkGrossMargin::PreviewPaddockIncomePerArea(SeasonNew, SourceSQL(glPerArea, 0), true, true);
    EXPECT_EQ(Column("lblOHeadsValue"), (QStringList{"10.0", "10.0", "10.0"}));
    EXPECT_EQ(Column("lblNetValue"), (QStringList{"-15.6", "23.3", "-10.0"}));
    EXPECT_EQ(Column("lblTotCstValue"), (QStringList{"15.6", "35.6", "10.0"}));
    EXPECT_EQ(Column("farmOHeads"), (QStringList{"10.0", "10.0"}));
    // North: (2720 - 1400) / 140 printed whole; the report (2720 - 1580) / 158 to two decimals.
    EXPECT_EQ(Column("farmNet"), (QStringList{"9", "-10"}));
    EXPECT_EQ(Column("sumNet"), (QStringList{"7.22"}));

    // Totals: Top's other costs 50 + 900, total 2300 + 900, net 3000 - 900; the note in the page footer.
    PdkGrossMargin::PreviewPaddockIncomeTotals(SeasonNew, SourceSQL(glTotals, 0), true, true);
    EXPECT_EQ(Column("lblOtherCostsValue"), (QStringList{"500", "950", "180"}));
    EXPECT_EQ(Column("lblTotCstValue"), (QStringList{"780", "3200", "180"}));
    EXPECT_EQ(Column("lblNetValue"), (QStringList{"-780", "2100", "-180"}));
    EXPECT_EQ(Column("lblNetHaValue"), (QStringList{"-15.6", "23.33", "-10"}));
    EXPECT_EQ(Column("farmNet"), (QStringList{"1320", "-180"}));
    EXPECT_EQ(Column("sumTotCst"), (QStringList{"4160"}));
    EXPECT_FALSE(Column("lblNote").isEmpty());

    // A paddock no longer current carries none: Hill's old season.
    ReportSelections::ResetSelections();
    ReportSelections::SelectedYears().Add(SeasonOld);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Hill: South"));
    PdkGrossMargin::PreviewPaddockIncomeTotals(SeasonOld, SourceSQL(glTotals, 0), true, true);
    EXPECT_EQ(Column("dbPaddock"), QStringList{"Hill"});
    EXPECT_EQ(Column("lblTotCstValue"), QStringList{"0"});

    // Vines without arable area: no share and no per-area costs (blank); overheads, costs and net per area print 0.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET AArea = 0 WHERE PdkID = :P"), {{QStringLiteral("P"), PdkVines}});
    ReportSelections::ResetSelections();
    ChooseSeasonAndAreas();
    PdkGrossMargin::PreviewPaddockIncomePerArea(SeasonNew, SourceSQL(glPerArea, 0), true, true);
    EXPECT_EQ(Column("dbPaddock").value(2), QStringLiteral("Vines"));
    EXPECT_EQ(Column("dbFert").value(2), QString());
    EXPECT_EQ(Column("lblOHeadsValue").value(2), QStringLiteral(".0"));
    EXPECT_EQ(Column("lblTotCstValue").value(2), QStringLiteral(".0"));
    EXPECT_EQ(Column("lblNetValue").value(2), QStringLiteral(".0"));
}

TEST_F(PdkGrossMarginTest, RankedListingKeepsTheStoredOrder)
{
    using namespace PaddockGrossMargins;
    ChooseSeasonAndAreas();
    // Vines' total of 0 to 300 and net to -300: -16.67 per area, below Creek's -5.6; with its overheads of 10 per
    // area Creek's printed net -15.6 stays above Vines' -26.67.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE fpystats SET Total = 300 WHERE PdkID = :P AND [Year] = :Y"),
                         {{QStringLiteral("P"), PdkVines}, {QStringLiteral("Y"), SeasonNew}});
    Overheads(false);
    PdkGrossMargin::PreviewPaddockIncomeRanked(QStringLiteral("9999"), SourceSQL(glRanked, 0), true);
    EXPECT_EQ(Column("dbPaddock"), (QStringList{"Top", "Creek", "Vines"}));
    EXPECT_EQ(Column("lblNetHaValue"), (QStringList{"33.33", "-5.60", "-16.67"}));
    EXPECT_EQ(Column("sumNet"), (QStringList{"$2420"}));
    EXPECT_TRUE(Column("lblNote").isEmpty());
    // Vines no longer current and overheads of 3000 over 205 (14.63 per area): Creek's printed -20.23 falls below
    // Vines' -16.67, which carries none, and the rows stay where the stored net put them.
    Overheads(true);
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET IsCurrent = 0 WHERE PdkID = :P"), {{QStringLiteral("P"), PdkVines}});
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE fpystats SET Total = 3000 WHERE PdkID = :P AND [Year] = :Y"),
                         {{QStringLiteral("P"), PdkOffice}, {QStringLiteral("Y"), SeasonNew}});
    PdkGrossMargin::PreviewPaddockIncomeRanked(QStringLiteral("9999"), SourceSQL(glRanked, 0), true);
    EXPECT_EQ(Column("dbPaddock"), (QStringList{"Top", "Creek", "Vines"}));
    EXPECT_EQ(Column("lblNetHaValue"), (QStringList{"18.7", "-20.23", "-16.67"}));
    EXPECT_FALSE(Column("lblNote").isEmpty());
}

TEST_F(PdkGrossMarginTest, TheSelectorsEntriesStoriesAndBudget)
{
    // The selector offers the seasons up to the current one: the fixture's are of the day it was written on.
    const TPinnedClock pinned(SysUtils::EncodeDate(2026, 12, 31) + 0.5);
    Overheads(true);
    QStringList seen;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TREP_PdkIncExp *>(Dialog);
        if (!form)
            return 0;
        for (int i = 0; i < form->cbReportList->count(); ++i)
            seen << form->cbReportList->itemText(i);
        seen << form->DatePanel1->cbDate->currentText();
        seen << (form->cbxAllocateOverheadsToPaddocks->isHidden() ? "no allocate" : "allocate");
        SaveShot(form, Scafold::ReportBudgetID > 0 ? QStringLiteral("pdk-gm-selector-budget.png")
                                                   : QStringLiteral("pdk-gm-selector.png"));
        form->cbReportList->setCurrentIndex(0);
        form->cbReportListChange();
        seen << form->TheStory->text().left(56);
        form->YearList->clearSelection();
        for (int i = 0; i < form->YearList->count(); ++i)
            form->YearList->item(i)->setSelected(form->YearList->item(i)->text() == SeasonNew);
        form->btDoItClick();
        return 0;
    });
    PdkGrossMargin::ShowPaddockGrossMarginReports();
    EXPECT_EQ(seen, (QStringList{"Income and expenditure : Values in $/Ha", "Income and expenditure : Values in Total $'s",
                                 "Income and expenditure : Ranked by Net $/Ha", "Operations and Financial Summary Report",
                                 "This Financial Year-to-date", "allocate",
                                 "This report lists income and expenses for paddocks shown"}));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Column("dbPaddock").contains(QStringLiteral("Top")));

    // With a budget: three entries, the budget's name in the label and the title, its rows.
    seen.clear();
    Scafold::ReportBudgetID = BudgetID;
    PdkGrossMargin::ShowPaddockGrossMarginReports();
    EXPECT_EQ(seen.mid(0, 3), (QStringList{"Income and expenditure : Values in $/Ha",
                                           "Income and expenditure : Values in Total $'s",
                                           "Income and expenditure : Ranked by Net $/Ha"}));
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Pages.value(0).contains(QStringLiteral("Grouped by Farm  - Budget: Budget 2024")))
        << Recorder->Pages.value(0).toStdString();
    // Top's budget: income 4500, fertiliser 700 on 90.
    EXPECT_TRUE(Column("dbPaddock").contains(QStringLiteral("Top")));
    EXPECT_TRUE(Column("dbFert").contains(QStringLiteral("7.8")));
}

TEST_F(PdkGrossMarginTest, TheFourthEntryHandsOverItsOptions)
{
    std::vector<QVariantList> calls;
    Registry::Entry<CropReportHooks::THooks>().ShowOpsAndFinancialSummaryReport =
        [&](int Budget, bool ByPaddock, bool Allocate, double From, double To) {
            calls.push_back({Budget, ByPaddock, Allocate, From <= To});
        };
    Overheads(true);
    auto form = T_ReportSelector::Create<TREP_PdkIncExp>();
    form->FormShow();
    form->cbReportList->setCurrentIndex(3);
    form->cbReportListChange();
    EXPECT_TRUE(form->UsesTwoDates());
    EXPECT_TRUE(form->TheStory->text().contains(QStringLiteral("with Totals for each Operation")));
    // Unallocated, the overhead items may be chosen as paddocks.
    EXPECT_TRUE(form->ListOverheadPaddocks());
    form->cbxAllocateOverheadsToPaddocks->setChecked(true);
    EXPECT_FALSE(form->ListOverheadPaddocks());
    form->FullorSummary->SetItemIndex(1);
    form->btDoItClick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (QVariantList{0, false, true, true}));
    form->cbReportList->setCurrentIndex(0);
    form->cbReportListChange();
    EXPECT_TRUE(form->UsesSeasons());
    EXPECT_FALSE(form->ListOverheadPaddocks());
}

// The per-area listing with the overheads in a PDF: each paddock's net per area and overheads per area, worked here
// from the fixture's money, read back from the page's text; the page against its control image.
TEST_F(PdkGrossMarginTest, ThePerAreaListingInAPdf)
{
    using namespace PaddockGrossMargins;
    Overheads(true);
    ChooseSeasonAndAreas();
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("margins.pdf"));
    PdkGrossMargin::PreviewPaddockIncomePerArea(SeasonNew, SourceSQL(glPerArea, 0), true, true);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages[0].join(u'\n');
    const double perArea = 2230.0 / 223;
    struct TPdk {
        const char *Name;
        double Net, Arable;
    };
    for (const TPdk &p : {TPdk{"Top", 5300 - 2300, 90}, TPdk{"Creek", -280, 50}, TPdk{"Vines", 0, 18}}) {
        SCOPED_TRACE(p.Name);
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(p.Name)));
        EXPECT_TRUE(text.contains(SysUtils::FormatFloat(QStringLiteral("##########.0"), p.Net / p.Arable - perArea)));
    }
    EXPECT_TRUE(text.contains(SysUtils::FormatFloat(QStringLiteral("##########.0"), perArea)));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("paddock-gross-margins.png"), 0.01));
}

} // namespace
