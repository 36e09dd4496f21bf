// The record writers of the fertiliser, sundries, machinery and manual task pages on the cropping fixture: a job on
// two areas of one crop, the first worked on 30 of its 40 units, the second on all of its 10 (shares 0.75 and 0.25
// by worked area), 20 % of the cost in the next season. Expected values are worked out here from the pages' rules.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

namespace CF = CroppingFixture;

namespace {

// Fills the entry pages' work tables with known rows, runs the record writers over them and
// compares the stored rows with figures worked out by hand. The fixture puts the job's areas,
// season and number into the shared wizard data, and the writers get the work rows as an open
// query, so both must be ready before a writer is called. Single tests then change one condition:
// a company switch, the job numbering, the areas or the operation. The job's day is repeated as
// the literal 45453 in the queries, so the two must change together.
const TDateTime JobDay = 45453; // 10/06/2024
const QString Work = QStringLiteral("VekWorkLocal");

// SetUp prepares only what the tests share. Work rows are added by the Enter helpers or the test
// itself, so a test pays only for the pages it posts.
class PanelPostTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        // The consumables below are applied in unit 2 and bought in unit 3. The scales 1 and 1000
        // are what make 100 kg over 40 worked units come to 4 t, or 2000 at 500 a tonne.
        for (const char *row :
             {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
        // Runs after the inserts so that the list holds the two new units; TearDown destroys it
        // again.
        Units::RefreshUnitsList();
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, CurrentlyInUse, ApplUnits, "
            "PurchUnits, Cost) VALUES (1, 401, 'Urea', 1, 1, -1, 2, 3, 500), (1, 402, 'MAP', 1, 1, -1, 2, 3, 700), "
            "(1, 403, 'Spring Mix', 1, 1, -1, 2, 3, 400), (1, 404, 'Gloves', 4, 0, -1, NULL, NULL, 2.5)"));
        ExecValues(QStringLiteral("INSERT INTO FertiliserMixes (MixID, MixName, ClientID) VALUES (77, 'Spring', 1)"));
        ExecValues(QStringLiteral("INSERT INTO FertiliserMixesConstituents (ClientID, MixID, ConID, Percentage) VALUES "
                                  "(1, 77, 401, 60), (1, 77, 402, 40)"));
        // Fertilisers must carry batch numbers.
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        // The general switch and the fertilisers' own one are both set. The rules object is not
        // deleted here, as TearDown frees it through the tracking module.
        rules->Mandatory = true;
        rules->Fertilisers.Mandatory = true;

        TWizardData &d = WizardData();
        // Reset comes first, since it would wipe the fields set below.
        d.Reset();
        d.Year = CF::SeasonNew;
        d.TheDate = JobDay;
        d.JobNo = Formulae::GetNextPrimaryID();
        d.CostUnitID = 3;
        // Crop area and worked area differ here on purpose: 30 worked of a worked total of 40
        // gives 0.75, while 10 of 40 gives the other area 0.25.
        AddArea(CF::PdkTop, 40, 30);
        AddArea(CF::PdkCreek, 10, 10);
        // Must follow the last AddArea, because the job totals are taken from the list as it
        // stands at the call.
        PadWizGlobals::CalcJobAreaTotals();
    }
    void TearDown() override
    {
        // The query is released first, while the database that the base class tears down last is
        // still there.
        Rows.reset();
        // The registry entry outlives the test, so the lambdas set for unlinked areas would
        // otherwise decide the job numbers of later tests.
        Registry::Entry<PadWizard::TAreaPageHooks>() = {};
        WizardData().Reset();
        PABR::ResetPABRContext();
        BatchNoTracking::FreeInventoryBatchNoTracking();
        // Switched off for every test, used or not; left on, it would split the mix row where
        // another test expects a single record.
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    // Builds an area of the same farm, season and crop each time and hands its ownership to the
    // job's list. It does not refresh the job totals, so the caller runs CalcJobAreaTotals after
    // the last one.
    static void AddArea(int PdkID, double Crop, double Worked)
    {
        auto area = std::make_unique<TAreaInfo>();
        area->FarmID = CF::FarmNorth;
        area->PdkID = PdkID;
        area->Year = CF::SeasonNew;
        area->CropCode = QStringLiteral("A");
        area->CropID = CF::CropWheat;
        area->CropArea = Crop;
        area->WorkedArea = Worked;
        WizardData().AreaList->Add(std::move(area));
    }
    // Call this once the work rows are written, so that the writer sees them. It replaces the
    // query held in Rows, which ends the previous one, and an error while opening is raised again
    // and fails the test.
    void OpenRows(const QString &Table)
    {
        Rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM %1").arg(Table), dbUtil::ooReRaise);
    }
    // Enters one plain row and one row of mix 77, then leaves the fertiliser table open in Rows.
    // The totals fit the worked 40: 200 kg each is 8 t, and at 400 a tonne 3200.
    void EnterFertiliser()
    {
        ExecValues(QStringLiteral("INSERT INTO FertRecsWork (ConID, Rate, TotUnits, BatchNo, Cost, TotCst, ApplUnits, "
                                  "PurchUnits, BatchID, MixID, Applied) VALUES (401, 100, 4, 'U-1', 500, 2000, 2, 3, "
                                  "901, 0, -1), (403, 200, 8, '(space)', 400, 3200, 2, 3, 902, 77, 0)"),
                   Work);
        // Only batch 901 gets a batch row. The mix row names batch 902 but has nothing here, which
        // is why its records are expected without a BatchID.
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, Quantity) "
                           "VALUES (1, 901, 'U-1', 100, 3, 4)"),
            Work);
        OpenRows(QStringLiteral("FertRecsWork"));
    }
    // The machinery and manual rows with their staff and contractor lines.
    void EnterWork()
    {
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
            "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES "
            "(1, 61, 'Tractor', 5, 0, -1, 'T', 60, 'A', 5, 'T', 30, 'A', 2.5, 10), "
            "(1, 62, 'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'T', 30, 'A', 5, 0)"));
        // The cost per unit of area is the sum of its parts, 6 + 5 + 2.5 + 3 = 16.5, and over 40
        // it gives 660. Change one part and both totals have to follow.
        ExecValues(QStringLiteral(
                       "INSERT INTO WorkRecsWork (ClientID, MethodId, Area, Hours, CostUnit, OHeads, Fuel, Contract, "
                       "Labour, CostHa, TotCst, WorkRecsKey, ContractRecsKey, WorkCostType, FuelCostType, "
                       "LabourCostType, ContractCostType, Applied) VALUES (1, 61, 40, 4, 0, 6, 5, 2.5, 3, 16.5, 660, "
                       "5001, 5002, 'T', 'A', 'T', 'A', -1)"),
                   Work);
        // The same sum for the manual task: 5 + 3 = 8, and over 40 it is 320.
        ExecValues(
            QStringLiteral(
                "INSERT INTO ManuRecsWork (ClientID, MethodId, Hours, CostUnit, Contract, Labour, CostHa, TotCst, "
                "WorkRecsKey, ContractRecsKey, LabourCostType, ContractCostType, Applied) VALUES (1, 62, 4, 0, "
                "5, 3, 8, 320, 6001, 6002, 'T', 'A', -1)"),
            Work);
        // Staff and contractor lines share the WorkRecsKey column: 5001 is the machinery row's
        // work key and 5002 its contract key. The manual row has two staff lines under 6001 and
        // none under 6002.
        ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, HoursWorked, TotalCost) "
                                  "VALUES (1, 5001, 31, 4, 80), (1, 5002, 32, 4, 100), (1, 6001, 31, 2, 40), "
                                  "(1, 6001, 33, 2, 60)"),
                   Work);
    }

    std::unique_ptr<TovQuery> Rows;
    // Percentages by season, starting with the entry season; they add up to 100.
    const PadWizGlobals::TYearPercents Split{80, 20, 0, 0, 0};
};

// Traced for Urea on the first area: 2000 x 0.75 = 1500, of which the record keeps 80 %, 1200, and
// the season allocation gets 300. The second area's 500 splits into 400 and 100.
TEST_F(PanelPostTest, FertiliserSharesByWorkedAreaWithTheEntrySeasonOnTheRecordAndLaterSeasonsOfTheFullCost)
{
    EnterFertiliser();
    // The number is drawn in SetUp and not fixed, so it is spliced into the expected rows. Both
    // areas carry it, as no numbering function is passed to the writer.
    const QString j = QString::number(WizardData().JobNo);
    ASSERT_TRUE(PanelPost::PostFertRecsData(Rows.get(), Split));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Shares 0.75 and 0.25 of the worked 40 (the crop's 40 would have given the first area the whole cost); the
    // record keeps 80 % rounded to cents; the mix row stays one record without the Pemberlo option.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, JobNo, ConID, Rate, Cost, TotCst, YrPercent, MixID, "
                                       "BatchNo, BatchID Is Not Null, Applied, PABRID FROM FertRecs WHERE TheDate = "
                                       "45453 ORDER BY PdkID, ConID")),
              (QStringList{"10|30|" + j + "|401|100|500|1200|80|-|U-1|-1|True|0",
                           "10|30|" + j + "|403|200|400|1920|80|77|(space)|0|False|0",
                           "11|10|" + j + "|401|100|500|400|80|-|U-1|-1|True|0",
                           "11|10|" + j + "|403|200|400|640|80|77|(space)|0|False|0"}));
    // The next season gets 20 % of each area's whole cost, not of what the record kept.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, a.[Year], a.Percent, a.TotCst, a.SrcTable FROM "
                                 "FertRecs r INNER JOIN YearAlloc a ON r.YearPCID = a.YearPCID WHERE r.TheDate = "
                                 "45453 ORDER BY r.PdkID, r.ConID")),
        (QStringList{"10|401|2025|20|300|F", "10|403|2025|20|480|F", "11|401|2025|20|100|F", "11|403|2025|20|160|F"}));
    // A tracked batch: each record has its own copy of the batch rows.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT r.PdkID, b.BatchNo, b.BatchPC FROM FertRecs r INNER JOIN ChemRecsBatch b "
                                 "ON r.BatchID = b.BatchID ORDER BY r.PdkID")),
        (QStringList{"10|U-1|100", "11|U-1|100"}));
    // Posting must also mark the day in the diary as one with fertiliser records.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FertRecs FROM PA_Diary WHERE TheDate = 45453")), "True");
}

// The mix row's 1920 for the first area is divided by percentage: 60 % gives 1152 and 40 % gives
// 768. Rate and cost are divided the same way, 200 into 120 and 80, 400 into 240 and 160.
TEST_F(PanelPostTest, AMixRowUnderThePemberloOptionWritesOneRecordPerConstituent)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    EnterFertiliser();
    // Stands in for the lookup of a mix's parts and returns an empty list for any other mix. The
    // parts come with 402 first, while the check sorts by ConID.
    const PanelPost::TMixConstituents constituents = [](int MixID) {
        // MAP and Urea, by name.
        return MixID == 77 ? QList<PanelPost::TMixConstituent>{{402, 40, 2}, {401, 60, 2}}
                           : QList<PanelPost::TMixConstituent>{};
    };
    // The empty third argument is the place of the numbering function, so the records keep the
    // job's own number.
    ASSERT_TRUE(PanelPost::PostFertRecsData(Rows.get(), Split, {}, constituents));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, Rate, Cost, TotCst, MixID FROM FertRecs WHERE TheDate = 45453 "
                                       "AND PdkID = 10 AND MixID = 77 ORDER BY ConID")),
              (QStringList{"401|120|240|1152|77", "402|80|160|768|77"}));
    // A row not of a mix keeps one record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM FertRecs WHERE TheDate = 45453 AND MixID Is Null")), "2");
}

TEST_F(PanelPostTest, AreasNotLinkedShareOneNumberPerAreaOverTheFourPages)
{
    // The choice is offered and answered with no, the combination under which JobNoForArea gives
    // each area a number of its own.
    Registry::Entry<PadWizard::TAreaPageHooks>().LinkAllAreasAsOneJob = [] { return false; };
    Registry::Entry<PadWizard::TAreaPageHooks>().OneJobChoiceOffered = [] { return true; };
    EnterFertiliser();
    EnterWork();
    ExecValues(QStringLiteral("INSERT INTO SundRecsWork (ClientID, ConId, Quantity, Cost, TotCst) VALUES "
                              "(1, 404, 12, 2.5, 30)"),
               Work);
    // EnterFertiliser left its table open, so this page needs no OpenRows. The same numbering
    // function goes to all four writers; the later pages must reuse the numbers that the first one
    // drew.
    ASSERT_TRUE(PanelPost::PostFertRecsData(Rows.get(), Split, PadWizard::JobNoForArea));
    OpenRows(QStringLiteral("WorkRecsWork"));
    ASSERT_TRUE(PanelPost::PostWorkRecsData(PanelPost::wkMachinery, Rows.get(), Split, 5, PadWizard::JobNoForArea));
    OpenRows(QStringLiteral("ManuRecsWork"));
    ASSERT_TRUE(PanelPost::PostWorkRecsData(PanelPost::wkManual, Rows.get(), Split, 0, PadWizard::JobNoForArea));
    OpenRows(QStringLiteral("SundRecsWork"));
    ASSERT_TRUE(PanelPost::PostSundRecsData(Rows.get(), PadWizard::JobNoForArea));
    // Read after the fourth page: two entries for two areas show that no page drew further
    // numbers.
    const QList<int> jobs = WizardData().JobNos;
    ASSERT_EQ(jobs.size(), 2);
    // UNION ALL keeps equal pairs of area and number, which the count relies on. Each area has two
    // fertiliser records and one each from machinery, manual tasks and sundries, five in all.
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT PdkID, JobNo, COUNT(*) FROM (SELECT PdkID, JobNo FROM FertRecs WHERE TheDate = 45453 UNION "
                  "ALL SELECT PdkID, JobNo FROM MachRecs WHERE TheDate = 45453 UNION ALL SELECT PdkID, JobNo FROM "
                  "ManuRecs WHERE TheDate = 45453 UNION ALL SELECT PdkID, JobNo FROM SundRecs WHERE TheDate = 45453) "
                  "AS r GROUP BY PdkID, JobNo ORDER BY PdkID")),
              (QStringList{QStringLiteral("10|%1|5").arg(jobs.at(0)), QStringLiteral("11|%1|5").arg(jobs.at(1))}));
}

TEST_F(PanelPostTest, SundriesTakeUnroundedSharesAndStayInTheJobsSeason)
{
    // One total divides evenly by three, 30 into 10 each, and the other does not, 0.1 into
    // 0.0333..., so rounding to cents would show.
    ExecValues(QStringLiteral("INSERT INTO SundRecsWork (ClientID, ConId, Quantity, Cost, TotCst, BatchNo) VALUES "
                              "(1, 404, 12, 2.5, 30, ''), (1, 402, 1, 0.1, 0.1, '')"),
               Work);
    // Three areas of 1 each: a third of a cent is kept.
    WizardData().AreaList->ClearAndFree();
    for (int pdk : {CF::PdkTop, CF::PdkCreek, CF::PdkVines})
        AddArea(pdk, 1, 1);
    // Without this the totals would still be those of the two areas from SetUp, and an area of 1
    // would no longer be a third of the job.
    PadWizGlobals::CalcJobAreaTotals();
    OpenRows(QStringLiteral("SundRecsWork"));
    ASSERT_TRUE(PanelPost::PostSundRecsData(Rows.get()));
    // Read field by field as doubles, so that the comparison does not depend on how a third is
    // written as text.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Quantity, TotCst, Cost FROM SundRecs WHERE TheDate = 45453 AND ConID = 402 "
                       "ORDER BY PdkID"),
        dbUtil::ooReRaise);
    int n = 0;
    for (; !q->Eof(); q->Next(), ++n) {
        EXPECT_DOUBLE_EQ(q->Fields()[0]->AsFloat(), 1.0 / 3);
        EXPECT_DOUBLE_EQ(q->Fields()[1]->AsFloat(), 0.1 / 3);
        EXPECT_DOUBLE_EQ(q->Fields()[2]->AsFloat(), 0.1);
    }
    // The loop checks nothing when no row comes back, so the count is what proves that all three
    // areas were written.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(TotCst) FROM SundRecs WHERE TheDate = 45453 AND ConID = 404")), "30");
    // The sundries writer takes no season split: the whole cost stays on the records and no
    // allocation rows may appear.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc WHERE SrcTable = 'S'")), "0");
}

// The first area's machinery cost is 16.5 x 30 = 495, kept at 80 % as 396 with 99 for the next
// season; the manual task's 8 x 30 = 240 gives 192 and 48. Rates per unit of area, such as fuel,
// are stored undivided.
TEST_F(PanelPostTest, MachineryAndManualRowsPerAreaWithTheirLabourLinesUnderNewKeys)
{
    EnterWork();
    OpenRows(QStringLiteral("WorkRecsWork"));
    ASSERT_TRUE(PanelPost::PostWorkRecsData(PanelPost::wkMachinery, Rows.get(), Split, 5));
    OpenRows(QStringLiteral("ManuRecsWork"));
    ASSERT_TRUE(PanelPost::PostWorkRecsData(PanelPost::wkManual, Rows.get(), Split, 0));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The machine's worked 40 by the share; hours by the share; 80 % of the cost per area by the record's area.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, Hours, OHeads, Fuel, Contract, Labour, TotCst, YRPercent, "
                                       "MachOpID, MethodID, CostUnitID FROM MachRecs WHERE TheDate = 45453 ORDER BY "
                                       "PdkID")),
              (QStringList{"10|30|3|6|5|2.5|3|396|80|5|61|3", "11|10|1|6|5|2.5|3|132|80|5|61|3"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, Hours, Contract, Labour, TotCst, YRPercent, MethodID FROM "
                                       "ManuRecs WHERE TheDate = 45453 ORDER BY PdkID")),
              (QStringList{"10|30|3|5|3|192|80|62", "11|10|1|5|3|64|80|62"}));
    // Mind the source letters: W marks allocations of machinery records and M those of manual
    // ones, as the amounts 99 and 48 show.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT a.SrcTable, r.PdkID, a.TotCst FROM YearAlloc a INNER JOIN (SELECT PdkID, "
                                 "YearPCID FROM MachRecs WHERE TheDate = 45453 UNION ALL SELECT PdkID, YearPCID "
                                 "FROM ManuRecs WHERE TheDate = 45453) AS r ON a.YearPCID = r.YearPCID ORDER BY "
                                 "a.SrcTable, r.PdkID")),
        (QStringList{"M|10|48", "M|11|16", "W|10|99", "W|11|33"}));
    // Each record's staff and contractor lines, scaled by its share, under keys of its own.
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT r.PdkID, l.LabrID, l.HoursWorked, l.TotalCost FROM MachRecs r INNER JOIN LabrRecs l ON "
                  "(l.WorkRecsKey = r.WorkRecsKey OR l.WorkRecsKey = r.ContractRecsKey) WHERE r.TheDate = 45453 "
                  "ORDER BY r.PdkID, l.LabrID")),
              (QStringList{"10|31|3|60", "10|32|3|75", "11|31|1|20", "11|32|1|25"}));
    // Labour lines follow the area share only and are not cut to 80 %: the 40 of person 31 becomes
    // 30 and 10, which still adds up to 40.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, l.LabrID, l.TotalCost FROM ManuRecs r INNER JOIN LabrRecs l ON "
                                       "l.WorkRecsKey = r.WorkRecsKey WHERE r.TheDate = 45453 ORDER BY r.PdkID, "
                                       "l.LabrID")),
              (QStringList{"10|31|30", "10|33|45", "11|31|10", "11|33|15"}));
    // The work tables' keys must not reach the stored records. Two areas keeping 5001 would both
    // match the same labour lines.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE TheDate = 45453 AND (WorkRecsKey IN (5001, "
                                    "5002) OR ContractRecsKey IN (5001, 5002))")),
              "0");
}

// Here the share comes from the harvest allotted to an area and not from its worked area. The
// lookups are checked first, then the share on its own, then a full machinery posting.
TEST_F(PanelPostTest, AHarvestDeliverySharesRowsCostedPerHarvestUnitByTheAreasHarvest)
{
    TOperation delivery;
    delivery.OperationID = 1151;
    // The job holds only the address of this local, which is why it is set back to null at the
    // end.
    WizardData().Operation = &delivery;
    WizardData().HarvestUnits = 40;
    EnterWork();
    // The text key joins area, season and crop, so 102024A is area 10 in 2024 with crop A. The
    // first area has quantities under two keys, 20 and 10, and all three rows add up to the job's
    // 40 harvest units.
    ExecValues(QStringLiteral("INSERT INTO HarvRecsQtyPerAreaWork (HarvQtyPerAreaKey, PdkIDYearCropCode, Qty) VALUES "
                              "(1, '102024A', 20), (2, '102024A', 10), (1, '112024A', 10)"),
               Work);
    // With -999 the quantities of an area are added over all keys, 20 + 10. With an empty area the
    // next call adds key 1 over the areas, again 20 + 10, and a pair without a row gives 0.
    EXPECT_DOUBLE_EQ(PickHarvQtyPerArea::GetAllocatedQty(-999, QStringLiteral("102024A")), 30);
    EXPECT_DOUBLE_EQ(PickHarvQtyPerArea::GetAllocatedQty(1, QString()), 30);
    EXPECT_DOUBLE_EQ(PickHarvQtyPerArea::GetAllocatedQty(2, QStringLiteral("112024A")), 0);
    EXPECT_EQ(PickHarvQtyPerArea::AreaKey(10, QStringLiteral("2024"), QStringLiteral("A")), QStringLiteral("102024A"));
    // Machinery at the job's 40 harvest units, contract per harvest unit: 75 % and 25 %; a manual task at 50 units
    // first scales the areas' quantities by 50 / 40.
    ExecValues(QStringLiteral("UPDATE WorkRecsWork SET CostUnit = 40, ContractCostType = 'H'"), Work);
    ExecValues(QStringLiteral("UPDATE ManuRecsWork SET CostUnit = 50, ContractCostType = 'H'"), Work);
    // Machinery divides the quantity as it is: 30 / 40 = 0.75, but 30 / 50 = 0.6. A manual task
    // scales it first: 30 x 50 / 40 = 37.5, and 37.5 / 50 is 0.75 again.
    const struct {
        PanelPost::TWorkKind Kind;
        double CostUnit;
        double Top, Creek;
    } shares[] = {{PanelPost::wkMachinery, 40, 0.75, 0.25},
                  {PanelPost::wkManual, 50, 0.75, 0.25},
                  {PanelPost::wkMachinery, 50, 0.6, 0.2}};
    for (const auto &s : shares) {
        EXPECT_DOUBLE_EQ(PanelPost::HarvestShareOfArea(s.Kind, QStringLiteral("102024A"), s.CostUnit, 40), s.Top);
        EXPECT_DOUBLE_EQ(PanelPost::HarvestShareOfArea(s.Kind, QStringLiteral("112024A"), s.CostUnit, 40), s.Creek);
    }
    // Opened after the updates, so the writer sees the cost unit of 40 and the contract type H.
    OpenRows(QStringLiteral("WorkRecsWork"));
    // The cost is 660 x 0.75 x 80 % = 396. Unlike contract type A, where 2.5 is stored unchanged
    // for both areas, type H stores 2.5 x 0.75 = 1.875 and 2.5 x 0.25 = 0.625.
    ASSERT_TRUE(PanelPost::PostWorkRecsData(PanelPost::wkMachinery, Rows.get(), Split, 9));
    // The job's cost over its whole area by the harvest share; the contract component by the share too.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Contract, TotCst FROM MachRecs WHERE TheDate = 45453 ORDER BY "
                                       "PdkID")),
              (QStringList{"10|1.875|396", "11|0.625|132"}));
    // Joined on the contract key alone, so only the contractor's line of 100 is found, shared as
    // 75 and 25.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, l.TotalCost FROM MachRecs r INNER JOIN LabrRecs l ON "
                                       "l.WorkRecsKey = r.ContractRecsKey WHERE r.TheDate = 45453 ORDER BY r.PdkID")),
              (QStringList{"10|75", "11|25"}));
    WizardData().Operation = nullptr;
}

} // namespace
