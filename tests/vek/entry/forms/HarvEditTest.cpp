// Two-area harvest jobs in the job editor on the cropping fixture: saved by the delivery or the hay, fodder and
// straw writer, loaded into the page's work tables, and saved again unchanged. Each load comes back as one row in
// packages with its split over the areas and its monitoring readings, each fodder variety as one row in packages;
// the saved records equal those before.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/forms/PadEditJob.h"

using namespace PadEditJob;

namespace {

const QString Work = QStringLiteral("VekWorkLocal");
constexpr int Job = 980;

class HarvEditTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        TWizardData &d = WizardData();
        d.TheDate = 45453;
        d.TheTime = 0.5;
        d.JobNo = Job;
        AddArea(CroppingFixture::PdkTop, QStringLiteral("Top"), 40, 30);
        AddArea(CroppingFixture::PdkCreek, QStringLiteral("Creek"), 10, 10);
        Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) "
                            "VALUES (5, 'Bale', 'bl', 20, 3, True)"));
    }
    static bool Post()
    {
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM HarvRecsWork"), dbUtil::ooReRaise);
        PanelPost::THarvPostState state;
        state.SplitByArea = true;
        state.SpecialHarvestUnits = true;
        return PanelPost::PostHarvRecsData(rows.get(), state);
    }
    static void ClearWork()
    {
        for (const char *t : {"HarvRecsWork", "HarvRecsQtyPerAreaWork", "HarvRecsMonWork"})
            ExecValues(QStringLiteral("DELETE FROM ") + QLatin1String(t), Work);
    }
    // The business columns of the job's records and readings, keys left out.
    static QStringList Records()
    {
        return QueryRows(QStringLiteral("SELECT PdkID, Year, CropCode, TheDate, Receipt, Class, HarvDestID, TotUnits, "
                                        "PackID, UnitPrice, Discounts, Premiums, TotCottonUnits, MapId, HarvRecsKey IS "
                                        "NULL FROM HarvRecs WHERE JobNo = 980 ORDER BY PdkID, Receipt, UnitPrice"));
    }
    // The editor's loading of the job's page: the areas from its records, then its work table.
    static TJobPage LoadPage(int RecsID, const QString &Table, const QString &HarvType, const QString &WorkTable)
    {
        WizardData().Reset();
        TJobRow row;
        row.JobNo = Job;
        row.TheDate = 45453;
        row.Year = CroppingFixture::SeasonNew;
        dbRecs::TRecsIDSet tables;
        tables.set(size_t(RecsID));
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(BuildRecordSelectSQL(Job, RecsID, 0, HarvType), dbUtil::ooReRaise);
        LoadJobAreas(q.get(), row, tables);
        TJobPage page;
        page.RecsID = RecsID;
        page.TableName = Table;
        page.HarvType = HarvType;
        PadWizGlobals::TYearPercents split{100, 0, 0, 0, 0};
        bool spray = false;
        std::unique_ptr<TovQuery> e = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + WorkTable, true);
        LoadWorkTables(page, q.get(), e.get(), split, spray);
        return page;
    }
    static QStringList Readings()
    {
        return QueryRows(QStringLiteral("SELECT r.PdkID, r.Receipt, m.HarvMonID, m.MonItemValue FROM HarvRecsMon m "
                                        "INNER JOIN HarvRecs r ON r.HarvRecsKey = m.HarvRecsKey WHERE r.JobNo = 980 "
                                        "ORDER BY r.PdkID, r.Receipt, m.HarvMonID"));
    }
};

TEST_F(HarvEditTest, ATwoAreaJobLoadsOneRowPerLoadAndSavesBackUnchanged)
{
    // Load L-1: 5 bales at 40 a bale, monitored, split by hand 4 and 1; load L-2 in units, split by worked area, and
    // a second load on the same docket that differs only in its price.
    ExecValues(QStringLiteral("INSERT INTO HarvRecsWork (Class, Receipt, HarvDestID, TotUnits, BasePrice, Discounts, "
                              "Premiums, UnitPrice, TotalValue, PackID, HarvRecsKey, HarvQtyPerAreaKey, Applied) "
                              "VALUES ('APW', 'L-1', 3, 5, 42, 4, 2, 40, 200, 5, 901, 801, -1), ('H2', 'L-2', 3, 100, "
                              "12, 0, 0, 12, 1200, 0, 0, 802, -1), ('H2', 'L-2', 3, 40, 13, 0, 0, 13, 520, 0, 0, 803, "
                              "-1)"),
               Work);
    ExecValues(
        QStringLiteral(
            "INSERT INTO HarvRecsQtyPerAreaWork (HarvQtyPerAreaKey, PdkIDYearCropCode, Qty) VALUES "
            "(801, '102024A', 4), (801, '112024A', 1), (802, '102024A', 75), (802, '112024A', 25), (803, '102024A', "
            "10), (803, '112024A', 30)"),
        Work);
    ExecValues(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (901, 1, "
                              "11.5), (901, 2, 80)"),
               Work);
    ASSERT_TRUE(Post());
    const QStringList records = Records(), readings = Readings();
    ASSERT_EQ(records.size(), 6);
    EXPECT_EQ(records[0], QStringLiteral("10|2024|A|10/06/2024|L-1|APW|3|80|5|2|0.2|0.1|0|-|0"));
    ASSERT_EQ(readings.size(), 4);

    // The editor: the job's areas from its records, then the page's work tables.
    ClearWork();
    const TJobPage page = LoadPage(rcHarvest, QStringLiteral("HarvRecs"), QString(), QStringLiteral("HarvRecsWork"));
    ASSERT_EQ(WizardData().AreaList->Count(), 2);

    // One row per load, back in bales at the bale's prices; each load's areas under the load's new key.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Receipt, TotUnits, PackID, UnitPrice, BasePrice, Discounts, Premiums, "
                                       "TotalValue FROM HarvRecsWork ORDER BY Receipt, UnitPrice"),
                        true),
              (QStringList{"L-1|5|5|40|42|4|2|200", "L-2|100|0|12|12|0|0|1200", "L-2|40|0|13|13|0|0|520"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT w.Receipt, a.PdkIDYearCropCode, a.Qty FROM HarvRecsQtyPerAreaWork a "
                                       "INNER JOIN HarvRecsWork w ON w.HarvQtyPerAreaKey = a.HarvQtyPerAreaKey ORDER "
                                       "BY w.Receipt, w.UnitPrice, a.PdkIDYearCropCode"),
                        true),
              (QStringList{"L-1|102024A|4", "L-1|112024A|1", "L-2|102024A|75", "L-2|112024A|25", "L-2|102024A|10",
                           "L-2|112024A|30"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecsQtyPerAreaWork"), true), QStringList{"6"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT m.HarvMonID, m.MonItemValue FROM HarvRecsMonWork m INNER JOIN "
                                       "HarvRecsWork w ON w.HarvRecsKey = m.HarvRecsKey ORDER BY m.HarvMonID"),
                        true),
              (QStringList{"1|11.5", "2|80"}));

    // Saved unchanged: the same records and readings.
    DeletePageRows(page, Job, true);
    EXPECT_TRUE(Records().isEmpty());
    ASSERT_TRUE(Post());
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Readings(), readings);
}

TEST_F(HarvEditTest, AFodderJobLoadsOneRowPerVarietyAndSavesBackUnchanged)
{
    ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Fodder, HarvestUnit, "
                              "HarvestUnitPer) VALUES (1, 81, 'Oats', 'Cereal', True, 3, 4)"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 811, 81, "
                              "'Wintaroo')"));
    // 5 bales of oats at 100 a bale, locked up, with readings; 30 t of wheat at 50 without.
    ExecValues(QStringLiteral("INSERT INTO HarvRecsOtherWork (VarietyId, CropId, PackID, TotUnits, UnitPrice, Income, "
                              "LockedUp, DSEHa, HarvRecsKey, HarvDestID, Applied) VALUES (811, 81, 5, 5, 100, 500, "
                              "45500, 2.5, 901, 3, 0), (51, 5, 0, 30, 50, 1500, NULL, 0, 902, NULL, 0)"),
               Work);
    ExecValues(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (901, 1, "
                              "14), (901, 2, 9)"),
               Work);
    const auto post = [] {
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM HarvRecsOtherWork"), dbUtil::ooReRaise);
        return PanelPost::PostHarvRecsOtherData(rows.get(), 8);
    };
    const auto records = [] {
        return QueryRows(QStringLiteral("SELECT PdkID, CropCode, HarvType, Area, VarietyId, CropId, PackID, TotUnits, "
                                        "UnitPrice, LockedUp, DSEHa, HarvDestID, HarvRecsKey IS NULL FROM "
                                        "HarvRecsOther WHERE JobNo = 980 ORDER BY PdkID, VarietyId"));
    };
    const auto readings = [] {
        return QueryRows(QStringLiteral("SELECT r.PdkID, m.HarvMonID, m.MonItemValue FROM HarvRecsMon m INNER JOIN "
                                        "HarvRecsOther r ON r.HarvRecsKey = m.HarvRecsKey WHERE r.JobNo = 980 ORDER "
                                        "BY r.PdkID, m.HarvMonID"));
    };
    ASSERT_TRUE(post());
    const QStringList saved = records(), savedReadings = readings();
    EXPECT_EQ(saved, (QStringList{"10|A|F|30|51|5|0|30|50|-|0|-|-1", "10|A|F|30|811|81|5|100|5|27/07/2024|2.5|3|0",
                                  "11|A|F|10|51|5|0|30|50|-|0|-|-1", "11|A|F|10|811|81|5|100|5|27/07/2024|2.5|3|0"}));
    EXPECT_EQ(savedReadings, (QStringList{"10|1|14", "10|2|9", "11|1|14", "11|2|9"}));

    ClearWork();
    ExecValues(QStringLiteral("DELETE FROM HarvRecsOtherWork"), Work);
    const TJobPage page =
        LoadPage(rcFodder, QStringLiteral("HarvRecsOther"), QStringLiteral("F"), QStringLiteral("HarvRecsOtherWork"));
    ASSERT_EQ(WizardData().AreaList->Count(), 2);
    EXPECT_DOUBLE_EQ(WizardData().TotalWorkedArea, 40);

    // One row per variety, in bales at the bale's price, with income, yield over the job's 40 and the crop's units;
    // the readings of the row's own record only.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT VarietyId, PackID, TotUnits, UnitPrice, Income, YieldPer, Unit, UnitPer, "
                                 "Monitoring, LockedUp, DSEHa, HarvDestID FROM HarvRecsOtherWork ORDER BY "
                                 "VarietyId"),
                  true),
        (QStringList{"51|0|30|50|1500|0.75|-|-|(space)|-|0|-", "811|5|5|100|500|0.13|3|4|(space)|27/07/2024|2.5|3"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT m.HarvMonID, m.MonItemValue FROM HarvRecsMonWork m INNER JOIN "
                                       "HarvRecsOtherWork w ON w.HarvRecsKey = m.HarvRecsKey ORDER BY m.HarvMonID"),
                        true),
              (QStringList{"1|14", "2|9"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork"), true), QStringList{"2"});

    DeletePageRows(page, Job, true);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMon")), "0");
    WizardData().JobNo = Job;
    ASSERT_TRUE(post());
    EXPECT_EQ(records(), saved);
    EXPECT_EQ(readings(), savedReadings);
}

} // namespace
