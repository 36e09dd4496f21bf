// Record copy lists and the convert button: which kinds and records may be copied or re-dated, the list built from
// a diary grid (valve irrigation and seed dressings left out, PABR types filtered, texts from the grid's cells), the
// sort orders, the monitoring types, and the convert button's hint, tag, menu and glyph per kind of record.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/forms/CopyInfo.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/PABR.h"
#include "vek/records/dbRecs.h"
#include "vek/records/AreaInfo.h"

#include <QMenu>
#include <QPushButton>

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// Each case asks IsCopyableRecsID() three ways, so a kind can pass one purpose and fail another.
// Kind 9 may be copied and re-dated freely but fails the restricted date edit, while kind 20 may
// not be copied and yet passes both date edits.
TEST(CopyRules, KindsPerPurpose)
{
    // RecsID: copy, date edit restricted, date edit free.
    const struct {
        int recsID;
        bool copy, restricted, free;
    } cases[] = {{3, true, true, true},   {4, true, true, true},    {6, true, true, true},  {9, true, false, true},
                 {10, true, true, true},  {14, true, true, true},   {7, false, false, true}, {15, false, false, true},
                 {20, false, true, true}, {22, false, false, true}, {2, false, false, false}, {23, false, false, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(IsCopyableRecsID(c.recsID, false, false), c.copy) << c.recsID;
        EXPECT_EQ(IsCopyableRecsID(c.recsID, true, true), c.restricted) << c.recsID;
        EXPECT_EQ(IsCopyableRecsID(c.recsID, false, true), c.free) << c.recsID;
    }
    // The monitoring types do not follow the order of the RecsIDs: 16 gives 2 and 17 gives 1.
    // Kinds that are no monitoring give -1, which keeps them apart from the valid type 0.
    const std::pair<int, int> monitoring[] = {{15, 0}, {16, 2}, {17, 1}, {19, 3}, {22, 4}, {3, -1}, {20, -1}};
    for (const auto &[id, type] : monitoring)
        EXPECT_EQ(GetMonitoringTypeForRecsID(id), type) << id;
}

TEST(CopyRules, SortOrders)
{
    // Season and date default to the same values, so entries built from a job and a record alone
    // are told apart by those two numbers only.
    auto entry = [](int Job, int Rec, const char *Year = "2024", double Date = 1) {
        auto e = std::make_shared<TCopyInfo>();
        e->JobNo = Job;
        e->AutoRecID = Rec;
        e->Year = QLatin1String(Year);
        e->TheDate = Date;
        return e;
    };
    // The list starts in reverse on both keys. The job counts first, so 9/1 moves to the front,
    // and the records 3 and 7 of job 10 then follow in that order.
    TCopyInfoList list{entry(10, 7), entry(10, 3), entry(9, 1)};
    SortCopyInfoList(list);
    EXPECT_EQ(list[0]->JobNo, 9);
    EXPECT_EQ(list[1]->AutoRecID, 3);
    EXPECT_EQ(list[2]->AutoRecID, 7);
    // Crop-code reassignment: season, then date, then job and record.
    EXPECT_TRUE(CompareCropCodeReAssignment(*entry(20, 1, "2023", 9), *entry(1, 1, "2024", 1)));
    EXPECT_TRUE(CompareCropCodeReAssignment(*entry(20, 1, "2024", 1), *entry(1, 1, "2024", 2)));
    // Job 2 does not come before job 1 although its record number 1 is lower than 9: the record
    // decides only between entries of the same job.
    EXPECT_FALSE(CompareCropCodeReAssignment(*entry(2, 1), *entry(1, 9)));
}

// Fills a diary grid from the cropping data and keeps it for the length of a test. The settings it
// changes are shared by the whole program, so they are saved in SetUp() and put back in
// TearDown().
class CopyLists : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        // Both calls follow Build(), so that nothing read from the tables before they were filled
        // is used by the tests.
        ListRefresh::MarkAllListsChanged();
        PABR::ResetPABRContext();
        m_irrigation = AreaInfo::IrrigationInUse;
        m_version = Version::Flags();
        AreaInfo::IrrigationInUse = true;
        // With this flag on, irrigation that has a valve is left out of the copy list. One test
        // turns it off at its end to see the opposite.
        Version::Flags().Horticulture = true;
    }
    void TearDown() override
    {
        ClearDiaryGrid(&m_grid, false, false);
        AreaInfo::IrrigationInUse = m_irrigation;
        Version::Flags() = m_version;
        delete Recs;
        TVekDataFixture::TearDown();
    }
    // Adds the rows of one table to what the grid already holds, so several calls build a mixed
    // diary. KindOptions chooses which PABR kinds are read.
    void Fill(const QString &Kind, int KindOptions)
    {
        AddDiaryRowsFromRecordTable(Kind, QString(), {}, false, false, KindOptions, ddoUnits, nullptr, &m_grid);
    }
    TStringGrid m_grid;
    bool m_irrigation = false;
    Version::TVersionFlags m_version;
};

TEST_F(CopyLists, FromTheDiaryGridLeavesOutValvesAndSeedDressings)
{
    // A second chemical row of job 1 that dresses seed, and valve irrigation.
    Exec(QStringLiteral("INSERT INTO ChemRecs (AutoRecID, ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, "
                        "ConID, Rate, SeedDressingsKey) SELECT 900, ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                        "PABRID, ConID, Rate, 4 FROM ChemRecs WHERE JobNo = 1"));
    // Puts a valve on all the irrigation, so none of it can reach the list while the horticulture
    // flag is on.
    Exec(QStringLiteral("UPDATE IrriRecs SET ValveID = 6"));
    m_grid.setObjectName(QStringLiteral("RecList"));
    ClearDiaryGrid(&m_grid, false, false);
    Fill(QStringLiteral("ChemRecs"), PABR::koActuals | PABR::koPlans);
    Fill(QStringLiteral("IrriRecs"), PABR::koActuals);
    Fill(QStringLiteral("CObsRecs"), PABR::koActuals);
    TCopyInfoList list;
    // The set holds the PABR types allowed in the list. In the results below, type 0 is the actual
    // and type 2 the plan.
    BuildCopyInfoList(&m_grid, list, {0, 2, 4}, false, false);
    SortCopyInfoList(list);
    // Only the actual and the plan from ChemRecs remain. The seed dressing, the valve irrigation
    // and the observation were in the grid but are passed over.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->JobNo, CF::JobChemAndMach);
    EXPECT_EQ(list[0]->PabrType, 0);
    EXPECT_EQ(list[0]->ItemText, QStringLiteral("Glyphosate"));
    EXPECT_EQ(list[0]->RateText, QStringLiteral("1.5"));
    EXPECT_EQ(list[0]->TableName, QStringLiteral("ChemRecs"));
    EXPECT_EQ(list[0]->Year, CF::SeasonNew);
    EXPECT_DOUBLE_EQ(list[0]->Area, 10);
    // The entries borrow a query that others use too, so they must not free it.
    EXPECT_FALSE(list[0]->OwnsDataSet);
    // The shared query finds each entry's record again by its RecNo.
    for (const auto &e : list) {
        // The entries share one cursor, so it has to be moved to an entry's RecNo before that
        // entry's fields are read.
        e->DataSet->SetRecNo(e->RecNo);
        EXPECT_EQ(e->DataSet->FieldByName(QStringLiteral("AutoRecID"))->AsInteger(), e->AutoRecID);
    }
    EXPECT_EQ(list[1]->JobNo, CF::JobPlan);
    EXPECT_EQ(list[1]->PabrType, 2);
    // Plans not allowed: only the actual; a date edit takes the observation too.
    list.clear();
    BuildCopyInfoList(&m_grid, list, {0}, false, false);
    EXPECT_EQ(list.size(), 1);
    list.clear();
    // The last argument asks for a date edit, which lets the observation in beside the one actual:
    // two entries.
    BuildCopyInfoList(&m_grid, list, {0}, false, true);
    EXPECT_EQ(list.size(), 2);
    // Outside the horticulture edition the valve irrigation is copied.
    Version::Flags().Horticulture = false;
    list.clear();
    BuildCopyInfoList(&m_grid, list, {0}, false, false);
    // The grid was not filled again, so the flag is read when the list is built. The actual and
    // the irrigation make two.
    EXPECT_EQ(list.size(), 2);
}

TEST_F(CopyLists, RecommendationsGridTakesOnlyRecommendations)
{
    m_grid.setObjectName(QStringLiteral("RecommendationsGrid"));
    ClearDiaryGrid(&m_grid, false, false);
    Fill(QStringLiteral("FertRecs"), PABR::koRecommendations);
    // The actuals go in only to be refused: the list below allows type 1 alone.
    Fill(QStringLiteral("FertRecs"), PABR::koActuals);
    TCopyInfoList list;
    BuildCopyInfoList(&m_grid, list, {1}, false, false);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->JobNo, CF::JobRecommendation);
    EXPECT_EQ(list[0]->PABRID, CF::RecommendationID);
    EXPECT_EQ(list[0]->ItemText, QStringLiteral("Urea")); // column 7 of a recommendations grid
}

TEST_F(CopyLists, ConvertButtonPerKindOfRecord)
{
    // The form is the parent of the menu and the button. SetupConvertButton() is not handed the
    // menu, so it has to reach it through the form.
    QWidget form;
    auto *menu = new QMenu(&form);
    menu->setObjectName(QStringLiteral("PABRConvertMenu"));
    for (int i = 0; i < 3; ++i)
        menu->addAction(QStringLiteral("item"));
    auto *button = new QPushButton(&form);
    // Sets the paddock word, so that the text expected for a budget's menu item does not depend on
    // other tests.
    Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"),
                                 QStringLiteral("Paddocks")});
    const struct {
        int pabrID;
        bool enabled, glyph;
        const char *hint;
        // Tag 1 goes with a recommendation or a budget that has the glyph. The same budget without
        // the glyph gets 0.
        int tag;
        const char *item0;
        int spacing;
    } cases[] = {
        {0, true, true, "", 0, "item", 2},
        {-1, true, true, "Convert selected Plan to Actual", 0, "item", 4},
        {-2, true, false, "Convert selected Verifiable to Actual", 0, "item", 4},
        {CF::RecommendationID, true, true, "Convert selected Recommendation to...", 1, "Convert Recommendation to Plan...", 2},
        {CF::BudgetID, true, true, "Convert selected Budget to...", 1, "Convert Paddock Budget activity to Plan...", 2},
        {CF::BudgetID, true, false, "Convert selected Budget to...", 0, "Convert Paddock Budget activity to Plan...", 4},
        {-1, false, true, "", 0, "item", 4},
    };
    // All cases use the same button, so each one also checks that the state left by the case
    // before it is replaced.
    for (const auto &c : cases) {
        // A recommendation or a budget renames the first item and the other kinds leave it alone.
        // Without this reset the last case, a plan, would still find the budget's text.
        menu->actions()[0]->setText(QStringLiteral("item"));
        button->setEnabled(c.enabled);
        SetupConvertButton(&form, button, c.glyph, c.pabrID);
        EXPECT_EQ(button->toolTip(), QLatin1String(c.hint)) << c.pabrID;
        EXPECT_EQ(button->property("tag").toInt(), c.tag) << c.pabrID;
        EXPECT_EQ(menu->actions()[0]->text(), QLatin1String(c.item0)) << c.pabrID;
        EXPECT_EQ(button->property("glyphSpacing").toInt(), c.spacing) << c.pabrID;
        EXPECT_EQ(!button->icon().isNull(), c.glyph) << c.pabrID;
        // The popup menu comes and goes with the glyph: the -2 case follows one that set the menu
        // and must take it away again.
        EXPECT_EQ(button->property("popupMenu").isValid(), c.glyph) << c.pabrID;
    }
    SetFilterButtonGlyph(&form, button, true);
    EXPECT_FALSE(button->icon().isNull());
    SetFilterButtonGlyph(&form, button, false);
    EXPECT_TRUE(button->icon().isNull());
}

} // namespace
