// The harvest delivery writer on the cropping fixture: two areas of one crop, the first harvested on 30 of its 40
// units, the second on all of its 10. Each load becomes one record per area with the area's allocated quantity,
// loads without an ID are numbered per area, packages become the crop's unit, monitoring readings are copied only
// for a load that has them, and a cotton job keeps the whole load on each area and follows its ginning rows.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/PickHarvQtyPerArea.h"

namespace {

const TDateTime JobDay = 45453;
const QString Work = QStringLiteral("VekWorkLocal");

class HarvPostTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        TWizardData &d = WizardData();
        d.TheDate = JobDay;
        d.TheTime = 0.5;
        d.JobNo = Formulae::GetNextPrimaryID();
        AddArea(CroppingFixture::PdkTop, QStringLiteral("Top"), 40, 30);
        AddArea(CroppingFixture::PdkCreek, QStringLiteral("Creek"), 10, 10);
    }
    void TearDown() override
    {
        Rows.reset();
        THarvestJobFixture::TearDown();
    }
    void OpenRows() { Rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM HarvRecsWork"), dbUtil::ooReRaise); }
    static QStringList Records()
    {
        return QueryRows(QStringLiteral("SELECT PdkID, Receipt, Class, TotUnits, PackID, UnitPrice, Discounts, "
                                        "Premiums, Area, HarvDestID, HarvRecsKey IS NULL FROM HarvRecs WHERE TheDate = "
                                        "45453 ORDER BY PdkID, AutoRecID"));
    }
    std::unique_ptr<TovQuery> Rows;
};

TEST_F(HarvPostTest, EachLoadGoesToEveryAreaWithItsAllocatedQuantity)
{
    // Load 1 (no ID, monitored) is split by worked area as built: 75 and 25; load 2 was split by hand: 10 and 30.
    ExecValues(QStringLiteral("INSERT INTO HarvRecsWork (Class, Receipt, HarvDestID, TotUnits, BasePrice, Discounts, "
                              "Premiums, UnitPrice, TotalValue, HarvRecsKey, HarvQtyPerAreaKey, Applied, TheTime) "
                              "VALUES ('APW', NULL, 3, 100, 12, 2.004, 0, 9.996, 999.6, 901, 801, -1, NULL), "
                              "('H2', 'L-2', 3, 40, 12, 0, 1, 13, 520, 902, 802, -1, 0.25)"),
               Work);
    ExecValues(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (901, 1, "
                              "11.5), (901, 2, 80)"),
               Work);
    EXPECT_EQ(PickHarvQtyPerArea::ValidateHarvQtyPerArea(801, QStringLiteral("t"), PickHarvQtyPerArea::vfBuild,
                                                         QString(), 100),
              -1);
    ExecValues(QStringLiteral("INSERT INTO HarvRecsQtyPerAreaWork (HarvQtyPerAreaKey, PdkIDYearCropCode, Qty) VALUES "
                              "(802, '102024A', 10), (802, '112024A', 30)"),
               Work);
    OpenRows();
    PanelPost::THarvPostState state;
    state.SplitByArea = true;
    ASSERT_TRUE(PanelPost::PostHarvRecsData(Rows.get(), state));
    // Area 0 on the record; discounts and premiums to 2 decimals; only the monitored load keeps a key.
    EXPECT_EQ(Records(), (QStringList{"10|1|APW|75|0|9.996|2|0|0|3|0", "10|L-2|H2|10|0|13|0|1|0|3|-1",
                                      "11|1|APW|25|0|9.996|2|0|0|3|0", "11|L-2|H2|30|0|13|0|1|0|3|-1"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, m.HarvMonID, m.MonItemValue FROM HarvRecsMon m INNER JOIN "
                                       "HarvRecs r ON r.HarvRecsKey = m.HarvRecsKey ORDER BY r.PdkID, m.HarvMonID")),
              (QStringList{"10|1|11.5", "10|2|80", "11|1|11.5", "11|2|80"}));
    // The load's own time, else the job's.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT Receipt, TheTime FROM HarvRecs WHERE TheDate = 45453 ORDER BY "
                                       "Receipt")),
              (QStringList{"1|30/12/1899 12:00:00 PM", "L-2|30/12/1899 6:00:00 AM"}));
}

TEST_F(HarvPostTest, PackagesBecomeUnitsAndCottonKeepsTheWholeLoadOnEachArea)
{
    Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) VALUES (5, "
                        "'Bale', 'bl', 20, 3, True)"));
    ExecValues(QStringLiteral("INSERT INTO HarvRecsWork (Receipt, TotUnits, TotCottonUnits, UnitPrice, UnitPriceLint, "
                              "Discounts, PackID, HarvRecsKey, TrashKg) VALUES (NULL, 3, 1, 40, 8, 2, 5, 903, 17), "
                              "('', 4, 1, 10, 0, 0, 0, 0, 0)"),
               Work);
    ExecValues(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, PdkID) VALUES (1, 903, 10), (1, 904, 10)"));
    OpenRows();
    PanelPost::THarvPostState state;
    state.Cotton = true;
    state.SpecialHarvestUnits = true;
    state.LoadedHarvKeys = {QStringLiteral("903"), QStringLiteral("904")};
    ASSERT_TRUE(PanelPost::PostHarvRecsData(Rows.get(), state));
    // 3 bales of 20 are 60 units at 2 a unit; a load without a package counts as one; every record has a key.
    EXPECT_EQ(Records(), (QStringList{"10|1||60|5|2|0.1|0|0|-|0", "10|<none>||4|0|10|0|0|0|-|0",
                                      "11|1||60|5|2|0.1|0|0|-|0", "11|<none>||4|0|10|0|0|0|-|0"}));
    // A new delivery's trash is its load; turnout is lint over load.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, TotCottonUnits, TrashKg, TurnOut FROM HarvRecs WHERE Receipt = "
                                       "'1' ORDER BY PdkID")),
              (QStringList{"10|20|60|33.3333333333333", "11|20|60|33.3333333333333"}));
    // The kept load's ginning row follows its first area's record; the row of the load gone is deleted.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT c.HarvRecsKey = r.HarvRecsKey FROM CottRecs c LEFT JOIN HarvRecs r ON "
                                       "r.HarvRecsKey = c.HarvRecsKey AND r.PdkID = 10 AND r.Receipt = '1'")),
              QStringList{"-1"});
    EXPECT_TRUE(state.LoadedHarvKeys.isEmpty());
}

} // namespace
