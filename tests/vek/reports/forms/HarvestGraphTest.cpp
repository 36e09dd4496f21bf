// The harvest deliveries graph on the cropping fixture: the paddocks with actual harvests in the period, one bar
// per record of the chosen paddock (plans, budgets and other periods left out), and the period changed through the
// date selection dialog, which Cancel leaves alone.
#include "vek/reports/forms/HarvestGraph.h"

#include "lib/ovcont/DatePanel.h"
#include "platform/charts/Chart.h"
#include "tests/vek/reports/forms/GraphFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/forms/DateRangeDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

// Adds four deliveries for the Top paddock to the shared graph data, chosen so that each filter of
// the graph has a record to leave out.
class HarvestGraphTest : public TGraphFixture {
protected:
    void SetUp() override
    {
        TGraphFixture::SetUp();
        const QString sql = QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                                           "PABRID, CropID, TotUnits) VALUES (:C, :J, :P, '2024', 'A', :D, :B, :W, :U)");
        // For 15 May to 30 June, jobs 90 and 91 count. Job 92 falls inside the period but carries
        // a budget's ID, and job 93 is dated August.
        for (const auto &[job, date, pabr, units] :
             {std::tuple<int, QDate, int, double>{90, QDate(2024, 5, 20), 0, 30},
              {91, QDate(2024, 6, 2), 0, 12.5},
              {92, QDate(2024, 6, 10), BudgetID, 99},
              {93, QDate(2024, 8, 1), 0, 7}})
            dbUtil::ExecBoundSQL(sql, {{QStringLiteral("C"), ClientID},
                                       {QStringLiteral("J"), job},
                                       {QStringLiteral("P"), PdkTop},
                                       {QStringLiteral("D"), Day(date)},
                                       {QStringLiteral("B"), pabr},
                                       {QStringLiteral("W"), CropWheat},
                                       {QStringLiteral("U"), units}});
    }
    static TDateTime Day(const QDate &D) { return SysUtils::EncodeDate(D.year(), D.month(), D.day()); }
};

TEST_F(HarvestGraphTest, ThePaddocksHarvestsInThePeriodAsBars)
{
    THarvestGraph form;
    form.FromDate = Day(QDate(2024, 5, 15));
    form.ToDate = Day(QDate(2024, 6, 30));
    form.FillPaddocks();
    ASSERT_EQ(form.Paddocks->count(), 2);
    EXPECT_EQ(form.Paddocks->itemText(0), QStringLiteral("Creek : North"));
    // Filling the list also selects its first paddock and draws it; no further call is needed.
    EXPECT_EQ(form.PdkID, PdkCreek);
    // Creek's delivery comes from the shared data. Its quantity is 0, yet the paddock is listed
    // and the record gets its point.
    EXPECT_EQ(ChartPoints(*form.Series1), QStringList{"20/06/2024=0"});
    // Changing the selection is enough to set PdkID and reload the bars.
    form.Paddocks->setCurrentIndex(1);
    EXPECT_EQ(form.PdkID, PdkTop);
    EXPECT_EQ(ChartPoints(*form.Series1), (QStringList{"20/05/2024=30", "2/06/2024=12.5"}));
    EXPECT_EQ(form.Chart().Title, QStringList{"Harvest Records Graph : Top : North 15/05/2024 - 30/06/2024"});
    EXPECT_EQ(form.Series1->Title, QStringLiteral("Harvested Quantities"));
    SaveShot(&form, QStringLiteral("harvest-deliveries.png"));

    // A period without harvests: no paddocks, the plain title.
    form.FromDate = form.ToDate = Day(QDate(2024, 9, 1));
    form.FillPaddocks();
    EXPECT_EQ(form.Paddocks->count(), 0);
    // With an empty list PdkID becomes -999 and does not keep the paddock shown before.
    EXPECT_EQ(form.PdkID, -999);
    EXPECT_EQ(form.Series1->Count(), 0);
    EXPECT_EQ(form.Chart().Title, QStringList{"Harvest Records Graph"});
}

TEST_F(HarvestGraphTest, TheReportPeriodIsAskedAndCancelKeepsIt)
{
    THarvestGraph form;
    form.FromDate = Day(QDate(2024, 5, 15));
    form.ToDate = Day(QDate(2024, 6, 30));
    form.FillPaddocks();
    // Captured by reference, so the same runner cancels the first time and accepts once this is
    // set to 1.
    int answer = 0;
    QString caption;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        caption = Dialog->windowTitle();
        auto *dlg = qobject_cast<TGPD_ReportInfoP *>(Dialog);
        EXPECT_NE(dlg, nullptr);
        // The expectation above does not end the test, so a null pointer has to be kept out here.
        if (dlg) {
            EXPECT_EQ(dlg->DatePanel1->DateSelectionCaption(), QStringLiteral("Date selection"));
            dlg->DatePanel1->SetFromDate(Day(QDate(2024, 7, 1)));
            dlg->DatePanel1->SetToDate(Day(QDate(2024, 8, 31)));
        }
        return answer;
    });
    // The new dates are entered in the dialog but the answer is 0, so the form must keep its
    // period and both paddocks.
    form.Button1->click();
    EXPECT_EQ(caption, QStringLiteral("Date Selection..."));
    EXPECT_EQ(form.FromDate, Day(QDate(2024, 5, 15)));
    EXPECT_EQ(form.Paddocks->count(), 2);
    answer = 1;
    form.Button1->click();
    EXPECT_EQ(form.FromDate, Day(QDate(2024, 7, 1)));
    EXPECT_EQ(form.ToDate, Day(QDate(2024, 8, 31)));
    // July and August hold job 93 alone, so Creek drops out and the list is refilled without a
    // further call.
    ASSERT_EQ(form.Paddocks->count(), 1);
    EXPECT_EQ(ChartPoints(*form.Series1), QStringList{"1/08/2024=7"});

    // The dialog on its own gives the panel's dates whatever the answer.
    answer = 0;
    TDateTime from = 0, to = 0;
    // The result tells whether the user accepted, while both dates are filled either way. A caller
    // must check the result before using them.
    EXPECT_FALSE(DateRangeDlg::AskDateRange(from, to));
    EXPECT_EQ(from, Day(QDate(2024, 7, 1)));
    EXPECT_EQ(to, Day(QDate(2024, 8, 31)));
}

TEST_F(HarvestGraphTest, TheChoosersRowOpensItFromTheLastQuarter)
{
    HarvestGraph::RegisterGraphs();
    const TDateTime today = Day(QDate(2024, 8, 15));
    // The clock is shared by the process, so the old one is kept and put back when the test ends.
    dbUtil::TClock kept = Registry::Entry<dbUtil::TClock>();
    // Noon on that day, so the period's end is worked out from a time with a fraction and the
    // title must still show 15/08/2024.
    Registry::Entry<dbUtil::TClock>() = [today] { return today + 0.5; };
    const auto restore = qScopeGuard([kept] { Registry::Entry<dbUtil::TClock>() = kept; });
    QStringList titles;
    KeyForms::SetModalRunner([&titles](QDialog *Dialog) {
        // Copied while the runner has the dialog, because the window may be gone once the creator
        // returns.
        titles = static_cast<THarvestGraph *>(Dialog)->Chart().Title;
        return 0;
    });
    GraphChooser::TConditions conditions;
    conditions.Flags.Crops = true;
    int rows = 0;
    // Finds the row by its image number and runs its creator as the chooser would. Counting the
    // matches shows that the graph was registered exactly once.
    for (const GraphChooser::TEntry &e : GraphChooser::LoadStrings(0, conditions))
        if (GraphChooser::SplitEntry(e.Text).Image == 5) {
            ++rows;
            e.Creator();
        }
    EXPECT_EQ(rows, 1);
    // From 1 April (the previous quarter's start) to today: Top's May and June harvests, Creek's in June.
    EXPECT_EQ(titles, QStringList{"Harvest Records Graph : Creek : North 1/04/2024 - 15/08/2024"});
}

} // namespace
