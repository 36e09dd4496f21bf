// The chemical record writer on the cropping fixture: a two-area spray job (worked areas 30 and 10) of a herbicide
// with targets and two batches and a wetting agent without either, part of the cost in the next season; the same
// job with the areas not linked as one job; a sowing's seed dressings for one area under a given job; and the
// refused arguments. Expected values are worked out here from the writer's rules.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/ChemPost.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

namespace CF = CroppingFixture;

namespace {

constexpr int ConHerbicide = 301, ConWetter = 302;
constexpr int WorkTargetKey = 701, WorkBatchID = 801, WorkWetterBatchID = 802;
// The SQL below repeats this day serial as the literal 45453 to pick out the records a test has
// written, so the date and those queries must change together.
const TDateTime JobDay = 45453; // 10/06/2024

// Plays the part of the spray page just before saving: the chemical lines, targets, batches, spray
// conditions and weather sit in the VekWorkLocal tables, while the season, date, job number and
// areas sit in the shared wizard data. Each test passes Lines to PostChemRecsData and then reads
// back the permanent tables.
class ChemPostTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        ExecValues(
            QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, CurrentlyInUse) "
                           "VALUES (1, 301, 'Glyphosate', 2, 'H', -1), (1, 302, 'Wetter', 2, 'W', -1)"));
        // Herbicides must carry batch numbers; wetting agents need none.
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        const QString work = QStringLiteral("VekWorkLocal");
        // The figures agree with the 40 units of worked area: 1.5 x 40 = 60 units costing 400, and
        // 0.2 x 40 = 8 units costing 100. The herbicide deducts 20 rather than its 60 total units,
        // so a writer that shared out the wrong column would show up. The wetter carries keys 702
        // and 802 although it has no real target and no tracked batch, which lets the tests see
        // them dropped.
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecsWork (ConID, ChemType, Rate, PcWater, ConcentrationFactor, TotUnits, "
                           "AmountToDeductFromInventory, Cost, TotCst, Target, BatchNo, BatchID, ChemRecsKey, Applied) "
                           "VALUES (301, 'H', 1.5, 1.5, 1.25, 60, 20, 6.6667, 400, 'Ryegrass, Wild oats', "
                           "'G-17; G-18', 801, 701, -1), "
                           "(302, 'W', 0.2, 0.2, 1, 8, 8, 12.5, 100, '(space)', '', 802, 702, -1)"),
            work);
        // Key 701 ties both targets to the herbicide line; nothing is stored under the wetter's
        // 702.
        ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID) VALUES (1, 701, 41), "
                                  "(1, 701, 42)"),
                   work);
        // The quantities 12 and 8 are 60 % and 40 % of the 20 that the herbicide line deducts.
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, Quantity) "
                           "VALUES (1, 801, 'G-17', 60, 3, 12), (1, 801, 'G-18', 40, 3, 8)"),
            work);
        // SprayID -1 is only the work row's own value; the tests expect the saved row under the
        // SprayID of the records. The total water is 100 x 40 = 4000.
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecsSprayWork (SprayID, WaterRate, TotalWater, BandPc, ConfigPc, "
                           "GroundSpd, Vigour, SprayerMethodID) VALUES (-1, 100, 4000, 50, 100, 12, 'Good', 77)"),
            work);
        // These rows carry no SprayID, so the link to a spray has to come from the writer. The
        // rising start times give the later ORDER BY StartTime one fixed result.
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecsWeatherWork (StartTime, StopTime, Temp, WindDir, WindStr) VALUES "
                           "(45453.25, 45453.3, 14, 'N', 6), (45453.3, 45453.35, 16, 'NNE', 8), "
                           "(45453.35, 45453.4, 18, 'NE', 11)"),
            work);

        // The wizard data is shared between tests, so it is emptied before the season, job and
        // areas are filled in.
        TWizardData &d = WizardData();
        d.Reset();
        d.Year = CF::SeasonNew;
        d.TheDate = JobDay;
        d.JobNo = Formulae::GetNextPrimaryID();
        AddArea(CF::PdkTop, 30);
        AddArea(CF::PdkCreek, 10);
        // Has to follow both AddArea calls, so that the totals cover 30 + 10 = 40, the base of the
        // 0.75 and 0.25 shares.
        PadWizGlobals::CalcJobAreaTotals();
        // Opened after the work rows are inserted, so that the query finds them; sorting by ConID
        // puts the herbicide before the wetter.
        Lines = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM ChemRecsWork ORDER BY ConID"), dbUtil::ooReRaise);
    }
    void TearDown() override
    {
        // The query is released before the base class takes down the data it reads from.
        Lines.reset();
        // Puts back empty hooks, since the registry entry outlives a test and the lambdas set for
        // unlinked areas would otherwise steer the tests that follow.
        Registry::Entry<PadWizard::TAreaPageHooks>() = {};
        WizardData().Reset();
        PABR::ResetPABRContext();
        BatchNoTracking::FreeInventoryBatchNoTracking();
        TVekDataFixture::TearDown();
    }
    // Adds an area worked over its whole crop area and hands its ownership to the wizard's list.
    // The order of calls matters: the first area added gets the first job number, and the second
    // is reached as Items(1).
    static void AddArea(int PdkID, double Worked)
    {
        auto area = std::make_unique<TAreaInfo>();
        area->FarmID = CF::FarmNorth;
        area->PdkID = PdkID;
        area->Year = CF::SeasonNew;
        area->CropCode = QStringLiteral("A");
        area->CropID = CF::CropWheat;
        area->CropArea = Worked;
        area->WorkedArea = Worked;
        WizardData().AreaList->Add(std::move(area));
    }
    QString Rows(const QString &Sql) { return QueryRows(Sql).join(QLatin1Char(' ')); }

    std::unique_ptr<TovQuery> Lines;
    // The entry season takes 60 % and the following one 40 %. The zero seasons get no YearAlloc
    // row, so each record has exactly one.
    const PadWizGlobals::TYearPercents Split{60, 40, 0, 0, 0};
};

TEST_F(ChemPostTest, EachLineOncePerAreaWithItsShareTargetsBatchesSprayAndWeather)
{
    const int job = WizardData().JobNo;
    // Without a single area or a given job number (null and -999), the writer covers both listed
    // areas under the wizard's own JobNo.
    ASSERT_TRUE(ChemPanel::PostChemRecsData(Lines.get(), Split, ChemPanel::SprayPostOptions, nullptr, -999));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // Share 0.75 and 0.25; the record's cost is the entry season's 60 %; the factor keeps one decimal.
    const QString records = QStringLiteral("SELECT PdkID, CropCode, Area, JobNo, ConID, AmountToDeductFromInventory, "
                                           "TotCst, YrPercent, ConcentrationFactor, Target, BatchNo, PABRID "
                                           "FROM ChemRecs WHERE TheDate = 45453 ORDER BY PdkID, ConID");
    const QString j = QString::number(job);
    // For the herbicide on paddock 10, 20 x 0.75 = 15 is deducted and 400 x 0.75 = 300 is its
    // cost, of which 60 % is 180. On paddock 11 that makes 5, and 60 out of 100. The wetter gives
    // 6 and 45 out of 75, then 2 and 15 out of 25.
    EXPECT_EQ(QueryRows(records), (QStringList{"10|A|30|" + j + "|301|15|180|60|1.3|Ryegrass, Wild oats|G-17; G-18|0",
                                               "10|A|30|" + j + "|302|6|45|60|1|(space)||0",
                                               "11|A|10|" + j + "|301|5|60|60|1.3|Ryegrass, Wild oats|G-17; G-18|0",
                                               "11|A|10|" + j + "|302|2|15|60|1|(space)||0"}));
    // A real target and a tracked batch get keys of their own per record; "(space)" and an untracked line none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT ChemRecsKey) & '/' & COUNT(DISTINCT BatchID) FROM ChemRecs "
                                    "WHERE ConID = 301 AND TheDate = 45453")),
              "2/2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE ConID = 302 AND TheDate = 45453 AND "
                                    "ChemRecsKey Is Null AND BatchID Is Null")),
              "2");
    // Each record's target and batch rows are the work rows under its own keys.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, t.TargetID FROM ChemRecs r INNER JOIN ChemRecsTgt t ON "
                                       "r.ChemRecsKey = t.ChemRecsKey ORDER BY r.PdkID, t.TargetID")),
              (QStringList{"10|41", "10|42", "11|41", "11|42"}));
    // The percentages stay 60 and 40 on both paddocks, because an area's share changes the amount
    // used and not the mix of batches.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, b.BatchNo, b.BatchPC, b.LocID FROM ChemRecs r INNER JOIN "
                                       "ChemRecsBatch b ON r.BatchID = b.BatchID ORDER BY r.PdkID, b.BatchNo")),
              (QStringList{"10|G-17|60|3", "10|G-18|40|3", "11|G-17|60|3", "11|G-18|40|3"}));
    // One job, one spray: one conditions row and the three weather rows, under the records' SprayID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT SprayID) FROM ChemRecs WHERE TheDate = 45453")), "1");
    // First() is enough here, as the check above has found a single distinct SprayID.
    const QString spray = Scalar(QStringLiteral("SELECT First(SprayID) FROM ChemRecs WHERE TheDate = 45453"));
    // There is no WHERE clause, so a surplus conditions row would lengthen the joined text and
    // fail the comparison.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SprayID, ClientID, WaterRate, TotalWater, BandPc, ConfigPc, GroundSpd, "
                                  "Vigour, SprayerMethodID, URI Is Not Null FROM ChemRecsSpray")),
              spray + "|1|100|4000|50|100|12|Good|77|-1");
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT SprayID, Temp, WindDir, WindStr FROM ChemRecsWeather ORDER BY StartTime")),
        (QStringList{spray + "|14|N|6", spray + "|16|NNE|8", spray + "|18|NE|11"}));
    // Later seasons get the area's whole cost times their share: 40 % of 300, 75, 100 and 25.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, a.[Year], a.Percent, a.TotCst, a.SrcTable FROM "
                                 "ChemRecs r INNER JOIN YearAlloc a ON r.YearPCID = a.YearPCID WHERE r.TheDate = "
                                 "45453 ORDER BY r.PdkID, r.ConID")),
        (QStringList{"10|301|2025|40|120|C", "10|302|2025|40|30|C", "11|301|2025|40|40|C", "11|302|2025|40|10|C"}));
    // The diary knows the day's spray.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemRecs FROM PA_Diary WHERE TheDate = 45453")), "True");
}

TEST_F(ChemPostTest, AreasNotLinkedAreJobsOfTheirOwnWithTheirOwnSprayRows)
{
    // Both hooks are needed for this case: the choice of one job is offered, and the answer is no.
    // JobNoForArea, passed to the writer below, then supplies the number for each area.
    Registry::Entry<PadWizard::TAreaPageHooks>().LinkAllAreasAsOneJob = [] { return false; };
    Registry::Entry<PadWizard::TAreaPageHooks>().OneJobChoiceOffered = [] { return true; };
    const int first = WizardData().JobNo;
    ASSERT_TRUE(ChemPanel::PostChemRecsData(Lines.get(), Split, ChemPanel::SprayPostOptions, nullptr, -999,
                                            PadWizard::JobNoForArea));
    // Two numbers for two areas, none drawn after the last; the job ends on the last area's number.
    const QList<int> jobs = WizardData().JobNos;
    // Stops the test on a wrong count, because jobs.at(1) is read further down.
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs.first(), first);
    EXPECT_EQ(WizardData().JobNo, jobs.last());
    // Each paddock has two records, one per chemical, that share one SprayID within their job.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, JobNo, COUNT(*), COUNT(DISTINCT SprayID) FROM ChemRecs WHERE "
                                       "TheDate = 45453 GROUP BY PdkID, JobNo ORDER BY PdkID")),
              (QStringList{QStringLiteral("10|%1|2|1").arg(jobs.at(0)), QStringLiteral("11|%1|2|1").arg(jobs.at(1))}));
    // Each job's spray has its conditions row and its three weather rows.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.JobNo, COUNT(*) FROM ChemRecsWeather w INNER JOIN (SELECT DISTINCT "
                                       "JobNo, SprayID FROM ChemRecs WHERE TheDate = 45453) AS r ON w.SprayID = "
                                       "r.SprayID GROUP BY r.JobNo ORDER BY r.JobNo")),
              (QStringList{QStringLiteral("%1|3").arg(jobs.at(0)), QStringLiteral("%1|3").arg(jobs.at(1))}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray WHERE SprayID IN (SELECT SprayID FROM ChemRecs "
                                    "WHERE TheDate = 45453)")),
              "2");
}

TEST_F(ChemPostTest, SeedDressingsOfOneAreaUnderTheGivenJobWriteNoSprayRowsOrTargets)
{
    // Creek was added second. The list keeps ownership, so the pointer holds only while the area
    // stays in it.
    const TAreaInfo *creek = WizardData().AreaList->Items(1);
    // 4242 differs from the number drawn in SetUp, so finding the records under it shows that the
    // given job number was used.
    ASSERT_TRUE(ChemPanel::PostChemRecsData(Lines.get(), Split, ChemPanel::SeedDressingPostOptions, creek, 4242));
    // A dash stands for Null, while the wetter's empty batch number prints as nothing. The target
    // text is dropped even for the herbicide, but its batch link is kept.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, JobNo, ConID, Target, ChemRecsKey, SprayID, BatchNo, "
                                       "BatchID Is Not Null FROM ChemRecs WHERE JobNo = 4242 ORDER BY ConID")),
              (QStringList{"11|4242|301|-|-|-|G-17; G-18|-1", "11|4242|302|-|-|-||0"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray")), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWeather")), "0");
    // Looks for the target ids themselves, since these records have no ChemRecsKey to join on.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsTgt WHERE TargetID IN (41, 42)")), "0");
    // Both rows are the herbicide's G-17 and G-18; the wetter's record has no BatchID to match.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsBatch WHERE BatchID IN (SELECT BatchID FROM ChemRecs "
                                    "WHERE JobNo = 4242)")),
              "2");
}

TEST_F(ChemPostTest, RefusesAMissingJobNumberOrAreaAndWritesNothing)
{
    // Each case sets one option and withholds the argument it calls for: a job number of 0, or a
    // null area. The null area is passed in both cases, so the trap text is what tells the two
    // refusals apart.
    const struct {
        int Options;
        int JobNo;
        const char *Trap;
    } cases[] = {
        {ChemPanel::cpGivenJobNo, 0, "ChemPanel.PostChemRecsData() - invalid JobNo param!?"},
        {ChemPanel::cpOneArea, -999, "ChemPanel.PostChemRecsData() - invalid AreaInfo param!?"},
    };
    for (const auto &c : cases) {
        // Traps pile up from call to call, and each case expects exactly one of its own.
        Shell.Traps.clear();
        EXPECT_FALSE(ChemPanel::PostChemRecsData(Lines.get(), Split, c.Options, nullptr, c.JobNo));
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_TRUE(Shell.TrapTexts().first().contains(QLatin1String(c.Trap)))
            << Shell.TrapTexts().first().toStdString();
    }
    // Checked after both refusals, so a record left behind by either call would be counted.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = 45453")), "0");
}

} // namespace
