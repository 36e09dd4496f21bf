// The sundry consumables reports (the query of each entry by paddocks and by crops, a budget joined to its own
// crops, two dates, a record without area, the selector's entries and stories) and the herbicide resistance group
// hits (the groups offered, actual records only, the chosen groups and each group's count of hits per paddock).

#include "lib/ovcont/DatePanel.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/base/Scafold.h"
#include "vek/cropreports/HerbicideHits.h"
#include "vek/cropreports/SundryReports.h"
#include "vek/cropreports/forms/HerbicideHitsForms.h"
#include "vek/cropreports/forms/SundryForms.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>

using namespace CroppingFixture;

namespace {

// Fixture with sundry and herbicide records on the paddock Top, each set holding actual work and
// one record of a plan. SundRecs is compared before and after every test; the report selections
// and the budget number are global and are cleared in TearDown.
class SundryAndHerbicideReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        LoadSeed(QStringLiteral("StandardReportsSundries.xml"));
        // Sundries: one without area in July, one of the budget on its wheat.
        Sundry(60, 0, 0, SysUtils::EncodeDate(2024, 7, 1));
        // The budget's record has an area of 20 and the fixed total of 100, which gives the cost
        // per area of 5 expected later.
        Sundry(61, 20, BudgetID, SysUtils::EncodeDate(2024, 5, 6));
        // Herbicides: group A twice on Top, a group of its own (second group Z) once; a plan's never counts.
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, ResistGroup) VALUES "
                            "(1, 301, 'Herb A', 2, 'H', 'a')"));
        // The two herbicides get their groups from different columns. The 'a' in ResistGroup above
        // is reported as "A Group", while this one carries a first group with stray spaces, to be
        // trimmed, and a second group, so one spraying counts for both.
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, ChemGroup, "
                            "ChemScndGroup) VALUES (1, 302, 'Herb B', 2, 'H', ' Group 22 ', 'Z Group')"));
        // Jobs 62 and 63 hit group A, 64 hits the two groups of Herb B, and 65 is the plan's,
        // which would make a third hit for group A if it were counted. The arg() calls fill the
        // lowest marker left, so their order must follow the columns.
        for (const auto &[job, con, pabr] : {std::tuple{62, 301, 0}, {63, 301, 0}, {64, 302, 0}, {65, 301, -1}})
            Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                                "ConID, Rate) VALUES (1, %1, %2, '2024', 'A', 12.5, 45450, %3, %4, 1.5)")
                     .arg(job).arg(PdkTop).arg(pabr).arg(con));
        QRPreview::RegisterPreviewHandler(Recorder);
        // Taken after the inserts above, so that only a change made during the test shows up as a
        // difference.
        Before = QueryRows(QStringLiteral("SELECT * FROM SundRecs"));
    }
    // The comparison uses EXPECT, so a difference still lets the resets run and the next test
    // starts without this one's handler, selections and budget.
    void TearDown() override
    {
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM SundRecs")), Before);
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    // Adds a sundry on Top with fixed figures, a total of 100, so that the area alone decides the
    // cost per area. An area of 0 gives the case where there is nothing to divide by.
    void Sundry(int Job, double Area, int PABRID, TDateTime Date)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, "
                                            "PABRID, ConID, Quantity, Cost, TotCst) VALUES (1, :J, :P, '2024', 'A', :A, "
                                            ":D, :B, :C, 4, 25, 100)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), PdkTop}, {QStringLiteral("A"), Area},
                              {QStringLiteral("D"), Date}, {QStringLiteral("B"), PABRID}, {QStringLiteral("C"), ConSundry}});
    }
    // Job number and cost per area of each row of a run.
    static QStringList JobsAndCosts(const QString &SQL)
    {
        // Builds "job:cost:crop" for each row. The job number followed by a colon lets the tests
        // pick out one record with filter("61:").
        QStringList rows;
        auto q = dbUtil::OpenBoundQuery(SQL, {});
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("JobNo"))->AsString() + QStringLiteral(":") +
                        q->FieldByName(QStringLiteral("CostPerHa"))->AsString() + QStringLiteral(":") +
                        q->FieldByName(QStringLiteral("CropName"))->AsString();
        return rows;
    }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QStringList Before;
};

} // namespace

TEST_F(SundryAndHerbicideReportsTest, SundryRunsByEntryBudgetAndDates)
{
    using namespace SundryReports;
    // For each entry and mode: the report, its filter fields and a part of its sort order. The
    // first two are compared exactly, including upper and lower case. The order is searched for in
    // the lowercased SQL, so it has to be written in lower case here.
    const struct {
        int Entry;
        bool ByCrops;
        const char *Report, *Filter, *Order;
    } cases[] = {
        {eByArea, false, "qrep_SundsBypdk", "Farm;Pdk;Year;Item", "order by [paddocklist].[farm],[paddocklist].[pdk],[sundrecs].[year]"},
        {eByArea, true, "qrep_SundsOnCrops", "Variety;CropName;Year;Item", "order by [cropnames].[cropname],[cropvarieties].[variety]"},
        {eBySundry, false, "qrep_SundsBySunds", "Farm;Pdk;Year;Item", "order by consumables.consumable,[paddocklist].[farm]"},
        {eBySundry, true, "qrep_CSundsBySunds", "Variety;CropName;Year;item", "order by consumables.consumable,[cropnames].[cropname]"},
    };
    for (const auto &c : cases) {
        // A new input for each case keeps its settings from leaking into the next. No budget is
        // set, which means actual records.
        TGenerateInput in;
        in.Entry = c.Entry;
        in.ByCrops = c.ByCrops;
        const TGenerated run = BuildRun(in);
        EXPECT_EQ(run.ReportName, QLatin1String(c.Report));
        EXPECT_EQ(run.FilterFields, QLatin1String(c.Filter));
        EXPECT_TRUE(run.SQL.toLower().contains(QLatin1String(c.Order))) << run.SQL.toStdString();
        // Actual records: the base sundry and the one without area, whose cost per area is 0.
        const QStringList rows = JobsAndCosts(run.SQL);
        // An area of 0 must yield a cost of 0 and keep the row, not fail on the division or lose
        // the record.
        EXPECT_TRUE(rows.contains(QStringLiteral("60:0:Wheat"))) << rows.join(' ').toStdString();
        // Record 61 belongs to the budget and must stay out of a run of actual records.
        EXPECT_EQ(rows.filter(QStringLiteral("61:")).size(), 0);
    }
    // A budget: its own record only, on the budget's wheat, titled with its name.
    TGenerateInput budget;
    budget.BudgetID = BudgetID;
    // The quotes in the name must reach the title unchanged, neither doubled nor stripped.
    budget.BudgetName = QStringLiteral("Plan 'A'");
    const TGenerated b = BuildRun(budget);
    EXPECT_EQ(b.Suffix, QStringLiteral(" - Budget: Plan 'A'"));
    // The cost is 100 / 20 = 5. Comparing the whole list also shows that no actual record gets
    // into the budget's run and that the join to its crops doesn't repeat the row.
    EXPECT_EQ(JobsAndCosts(b.SQL), QStringList{QStringLiteral("61:5:Wheat")}) << b.SQL.toStdString();
    // Two dates: the July record is outside May.
    TGenerateInput dated;
    dated.TwoDates = true;
    dated.FromDate = SysUtils::EncodeDate(2024, 5, 1);
    dated.ToDate = SysUtils::EncodeDate(2024, 5, 31);
    const QStringList may = JobsAndCosts(BuildRun(dated).SQL);
    // Without this check an empty result would satisfy the next one; the range must still find a
    // record dated in May.
    EXPECT_FALSE(may.isEmpty());
    EXPECT_TRUE(may.filter(QStringLiteral("60:")).isEmpty()) << may.join(' ').toStdString();
}

TEST_F(SundryAndHerbicideReportsTest, TheSundrySelectorRunsBothEntriesInBothModes)
{
    // The year is put into the global selections, so it applies to the forms of both modes.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    // The items offered are the sundries in use.
    Exec(QStringLiteral("UPDATE Consumables SET Type = 4, CurrentlyInUse = -1 WHERE ConID = %1").arg(ConSundry));
    for (const bool byCrops : {false, true}) {
        auto form = T_ReportSelector::Create<TREP_Sundries>(byCrops);
        // Called directly to run the form's show step without opening a window.
        form->FormShow();
        ASSERT_EQ(form->cbReportList->count(), 2);
        EXPECT_EQ(form->cbReportList->itemText(0), byCrops ? QStringLiteral("Sundry Items Consumed : Grouped by Crops")
                                                            : QStringLiteral("Sundry Consumables : Grouped by Paddocks"));
        EXPECT_TRUE(form->TheStory->text().contains(byCrops ? QLatin1String("consumed on crop showing")
                                                             : QLatin1String("consumed on paddock showing")))
            << form->TheStory->text().toStdString();
        // Only the item given its type and in-use mark above qualifies.
        EXPECT_EQ(form->AvailableItems->count(), 1);
        // Indexed by mode and then entry; byCrops converts to 0 or 1.
        const char *titles[2][2] = {{"Sundry Consumables : Grouped by Paddocks", "Sundry Consumables : Grouped by Sundry Items"},
                                    {"Sundry Items Consumed : Grouped by Crops", "Crop Sundry Consumables : Grouped by Sundry Items"}};
        for (int entry = 0; entry < 2; ++entry) {
            form->cbReportList->setCurrentIndex(entry);
            // Called explicitly because a combo box sends no change signal when the index stays
            // the same, as it does for entry 0 on a new form.
            form->cbReportListChange();
            const int before = Recorder->Calls;
            form->btDoItClick();
            ASSERT_EQ(Recorder->Calls, before + 1);
            // Only the beginning is compared, which leaves room for a suffix after the report's
            // name.
            EXPECT_TRUE(Recorder->Title.startsWith(QLatin1String(titles[byCrops][entry]))) << Recorder->Title.toStdString();
            EXPECT_FALSE(Recorder->Rows.empty()) << Recorder->Title.toStdString();
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(SundryAndHerbicideReportsTest, HerbicideHitsCountEachGroupOfAPaddock)
{
    const QStringList items = HerbicideHits::GroupItems();
    // The 27 include "Group 22" once; Herb B's second group adds nothing.
    ASSERT_EQ(items.size(), 27) << items.join('|').toStdString();
    EXPECT_EQ(items.first(), QStringLiteral("A Group"));
    EXPECT_EQ(items.last(), QStringLiteral("Group 22")); // trimmed; its second group Z is listed already
    // An area is selected by the text "paddock: farm", so the farm's name is read from the table
    // and not assumed.
    const QString farm = QueryRows(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")).value(0);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: ") + farm);
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    // No group chosen: every group.
    HerbicideHitsForms::ShowHerbicideGroupHitsReport(HerbicideHits::HitsSQL());
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Herbicide Group Hits on Paddocks"));
    // Four rows from three sprayings: two for Herb A, and Herb B's single job once under each of
    // its groups. A third "A Group" would be the plan's record.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtGroup")),
              (QStringList{QStringLiteral("A Group"), QStringLiteral("A Group"), QStringLiteral("Group 22"),
                           QStringLiteral("Z Group")}));
    // The unit comes from the program's settings, so the expected text is put together in the same
    // way and not written out.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtArea")).first(), QStringLiteral("12.5 ") + Global::GetAreaUnitShortName());
    QStringList hits;
    // The count is the text recorded right after its label. Stopping one short of the end keeps i
    // + 1 within the list, also when nothing was recorded.
    for (int i = 0; i + 1 < Recorder->Texts.size(); ++i)
        if (Recorder->Texts[i] == QLatin1String("Total Hits :"))
            hits << Recorder->Texts[i + 1];
    EXPECT_EQ(hits, (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")}));
    // One group chosen.
    ReportSelections::SelectedItems().Add(QStringLiteral("Z Group"));
    // The SQL is built again because it takes the chosen groups from the global selections. Herb B
    // is found through its second group alone, and Herb A is left out.
    HerbicideHitsForms::ShowHerbicideGroupHitsReport(HerbicideHits::HitsSQL());
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtConsumable")), QStringList{QStringLiteral("Herb B")});

    // The selector: no report list, dates or style; its items are the groups.
    auto form = T_ReportSelector::Create<THerbiResRepForm>(2);
    form->FormShow();
    EXPECT_EQ(form->btDoIt->text(), QStringLiteral("Generate Graph"));
    // All the groups are offered even though one of them is still selected from the run above.
    EXPECT_EQ(form->AvailableItems->count(), 27);
    // The form has not been opened, so isVisible() would be false for everything; isVisibleTo()
    // tells whether the group would show once the form does.
    EXPECT_FALSE(form->grpReport->isVisibleTo(form.get()));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
