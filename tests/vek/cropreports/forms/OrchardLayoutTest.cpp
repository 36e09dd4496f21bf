// The tree and row layout report on the cropping client: the varieties the title names and the condition they make,
// the paddocks alive at the reporting date (one ended before it left out, one without an end kept), the acres at
// 2.47 a hectare under unit 25's long name, the summary style's totals only, and the standard report the command
// opens outside Wendmoor.

#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/cropreports/TreeRowLayout.h"
#include "vek/cropreports/forms/OrchardLayout.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"
#include "vek/shell/ScafoldReportCommands.h"

#include <QCheckBox>
#include <QListWidget>

using namespace CroppingFixture;
using namespace TreeRowLayout;

namespace {

// SetUp inserts the variety under this ID. The table of cases in the first test writes the same
// number out as 72, so the two must change together.
constexpr int VarietyGrenache = 72;

// Builds three perennial blocks on two paddocks, with life dates that put one paddock in or out of
// the listing depending on the reporting date.
class OrchardLayoutTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // The seed supplies the 15 ha block on Vines; the inserts below add the two grenache
        // blocks beside it.
        LoadSeed(QStringLiteral("StandardReportsPerennials.xml"));
        // The expected acres come from 2.47 a hectare and not from this scale: 15 ha must print as
        // 37.05, while 15 / 0.4047 would give 37.06.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (25, 'ac', 'Acres', "
                            "'A', 0.4047, False)"));
        // Refreshed after the insert so that the units list takes in the new unit.
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, %1, %2, 'Grenache')")
                 .arg(VarietyGrenache).arg(CropShiraz));
        // Vines: 15 ha of shiraz and 10 ha of grenache, no end of life; Hill's 8 ha of grenache ended in January.
        Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, NumOfRows, "
                            "TotalPlants, CropYear) VALUES (2, 1, %1, %2, %3, 10, 8, 4000, '2015')")
                 .arg(PdkVines).arg(CropShiraz).arg(VarietyGrenache));
        Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, NumOfRows, "
                            "TotalPlants, CropYear) VALUES (3, 1, %1, %2, %3, 8, 5, 3000, '2012')")
                 .arg(PdkHill).arg(CropShiraz).arg(VarietyGrenache));
        // A closed life span: Hill counts in June 2023 and no longer in June 2024, the two dates
        // the listing test asks for.
        Exec(QStringLiteral("UPDATE PdkStats SET LifeBegin = %1, LifeEnd = %2 WHERE PdkID = %3")
                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2000, 1, 1)), dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 1, 31)))
                 .arg(PdkHill));
        // A null end stands for a paddock still in use, which must pass the date condition at any
        // later date.
        Exec(QStringLiteral("UPDATE PdkStats SET LifeEnd = NULL WHERE PdkID = %1").arg(PdkVines));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        // Selections are global, so they are reset before the next test can pick them up.
        ReportSelections::ResetSelections();
        TCroppingClientTest::TearDown();
    }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

TEST_F(OrchardLayoutTest, TheChosenVarietiesNameTheTitleAndMakeTheCondition)
{
    const struct {
        QStringList Names;
        QList<int> IDs;
        const char *Caption, *NameText, *IDText;
    } cases[] = {
        {{}, {}, "All Varieties", "", ""},
        {{"Shiraz", "Grenache"}, {71, 72}, "All Varieties", "", ""}, // both of the two listed
        {{"Shiraz"}, {71}, "Varieties: ", " Shiraz ", " 71"},
    };
    for (const auto &c : cases) {
        // The last argument is how many varieties were on offer. Choosing none or choosing all of
        // them leaves the names and IDs empty and the caption at "All Varieties"; choosing one of
        // two fills all three.
        const TVarieties v = ChosenVarieties(c.Names, c.IDs, 2);
        EXPECT_EQ(v.Caption, QLatin1String(c.Caption));
        EXPECT_EQ(v.Names, QLatin1String(c.NameText));
        EXPECT_EQ(v.IDs, QLatin1String(c.IDText));
        // Empty names mean no variety condition in the query, so the whole list is reported
        // without naming its varieties one by one.
        EXPECT_EQ(ListingSQL(QStringLiteral("SELECT * FROM PaddockList"), v, 0).contains(QLatin1String("VarietyID IN")),
                  !v.Names.isEmpty());
    }
    // Two out of three remain a real choice. One space leads the text and one follows each name,
    // with the comma between them; the IDs have just the leading space.
    EXPECT_EQ(ChosenVarieties({QStringLiteral("A"), QStringLiteral("B")}, {1, 2}, 3).Names, QStringLiteral(" A ,B "));
    EXPECT_EQ(ChosenVarieties({QStringLiteral("A"), QStringLiteral("B")}, {1, 2}, 3).IDs, QStringLiteral(" 1,2"));
}

TEST_F(OrchardLayoutTest, TheLayoutListsTheBlocksAliveAtTheReportingDateWithTheirAcres)
{
    // The command's query is sorted first and then wrapped by ListingSQL, the same base being used
    // for the direct queries and the previews.
    const QString base = SortedSQL(ScafoldReportCommands::PerennialLayoutsSQL(false));
    const TDateTime june = SysUtils::EncodeDate(2024, 6, 30);
    // Every variety: Vines' two blocks; Hill ended in January.
    QStringList rows = QueryRows(QStringLiteral("SELECT Paddock, Variety, CropArea FROM (") +
                                 ListingSQL(base, ChosenVarieties({}, {}, 2), june) + QStringLiteral(") AS q"));
    // QueryRows joins the columns of a row with "|", so the last part of each text is the area in
    // hectares.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Vines|Clone 1654|15"), QStringLiteral("Vines|Grenache|10")}));
    // Before Hill's end it is in.
    rows = QueryRows(QStringLiteral("SELECT Paddock FROM (") +
                     ListingSQL(base, ChosenVarieties({QStringLiteral("Grenache")}, {VarietyGrenache}, 2),
                                SysUtils::EncodeDate(2023, 6, 30)) +
                     QStringLiteral(") AS q"));
    // June 2023 falls between Hill's start in 2000 and its end in January 2024. Vines appears
    // once, because its other block is a different variety.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Hill"), QStringLiteral("Vines")}));

    OrchardLayout::PreviewTreeAndRowLayout(ChosenVarieties({}, {}, 2), june, true, base);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Tree and Row Layout by Paddock: All Varieties"));
    const QString text = Recorder->Texts.join('|');
    // 10 ha make 24.7 acres; the paddock's 25 ha 61.75; the acres headed by unit 25's long name.
    for (const char *figure : {"24.7", "37.05", "61.75", "Acres", "Grenache", "Established", "Report Totals :"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(figure))) << figure << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Hill")));
    // The summary style: the totals only.
    OrchardLayout::PreviewTreeAndRowLayout(ChosenVarieties({QStringLiteral("Clone 1654")}, {VarietyShiraz}, 2), june,
                                           false, base);
    ASSERT_EQ(Recorder->Calls, 2);
    // The two spaces are expected: the caption ends with one and the name text begins with
    // another. The space at the end comes from the name text too.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Tree and Row Layout by Paddock: Varieties:  Clone 1654 "));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Established")));
    // The list is searched for whole texts, so the variety's name inside the title does not count
    // as a printed row.
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Clone 1654")));
    // Just the 15 ha block is chosen, so the total is 15 * 2.47 = 37.05 and no longer the
    // paddock's 61.75.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("37.05"))) << Recorder->Texts.join('|').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(OrchardLayoutTest, TheOptionFormRunsTheListingAndTheStandardReportListsTheBlocks)
{
    auto form = T_ReportSelector::Create<TrepOrchardLayout>();
    // The query is set before FormShow, after which the form must already offer the varieties.
    form->SQL = ScafoldReportCommands::PerennialLayoutsSQL(false);
    form->FormShow();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tree and Row Layout Report..."));
    EXPECT_TRUE(form->chkClientGrouping->isChecked());
    EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Grenache"), Qt::MatchExactly).isEmpty());
    // Dates are day numbers with the time as a fraction, so floor leaves today at midnight, the
    // form's default.
    EXPECT_EQ(form->ReportingDate->Value(), std::floor(SysUtils::Now()));
    // Replaces today with a fixed date so that the result does not depend on when the test runs.
    form->ReportingDate->SetValue(SysUtils::EncodeDate(2024, 6, 30));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("24.7"))) << Recorder->Texts.join('|').toStdString();
    // Outside Wendmoor the command shows the standard report of the same query.
    StdReport::ShowStandardReport(QStringLiteral("qrep_CropLayout2"), QString(), ScafoldReportCommands::PerennialLayoutsSQL(false),
                                  QStringLiteral("9999"), true, 0);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Tree and Row Layout by Paddock"));
    // Hill is expected here although the option form leaves it out: the standard report is given
    // the plain query, with no reporting date to end it.
    for (const char *text : {"Vines", "Grenache", "Clone 1654", "24.7", "Hill", "Report Totals :"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(text))) << text << "\n" << Recorder->Texts.join('|').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
