// The job editor's data rules on the cropping fixture: the pages a job gets and their order, the record query,
// the rescaling of work rows, the conversion numbers and the project link, and the loading of sundry, machinery,
// manual task and pasture rows with the job's totals.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "tests/vek/support/MapSquare.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/forms/PadEditJob.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/VineRows.h"
#include "vek/db/Global.h"
#include "lib/ovmapbase/MapManager.h"

namespace CF = CroppingFixture;
using namespace PadEditJob;

namespace {

const QString Work = QStringLiteral("VekWorkLocal");

class PadEditJobData : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
    }
    void TearDown() override
    {
        PABR::ResetPABRContext();
        WizardData().Reset();
        TVekDataFixture::TearDown();
    }
    static std::vector<TJobPage> Pages(int Job, int RowRecsID, int &Operation)
    {
        return FindJobPages(
            Job, RowRecsID, [](const TJobPage &) { return true; }, Operation);
    }
    // The job's rows of a kind, the job's areas loaded from them as from the editor's first page.
    static std::unique_ptr<TovQuery> LoadJob(int Job, int RecsID, std::initializer_list<int> Tables)
    {
        TJobRow row;
        row.JobNo = Job;
        row.TheDate = 45453;
        row.Year = CF::SeasonNew;
        dbRecs::TRecsIDSet tables;
        for (int t : Tables)
            tables.set(size_t(t));
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(BuildRecordSelectSQL(Job, RecsID, 0, QString()), dbUtil::ooReRaise);
        LoadJobAreas(q.get(), row, tables);
        return q;
    }
    // The page's rows of Q loaded into its work table (empty before); the year split it read.
    static PadWizGlobals::TYearPercents LoadPage(int RecsID, TDataSet *Q, const QString &WorkTable,
                                                 PadWizGlobals::TYearPercents Split = {100, 0, 0, 0, 0})
    {
        TJobPage page;
        page.RecsID = RecsID;
        bool spray = false;
        std::unique_ptr<TovQuery> e = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + WorkTable, true);
        LoadWorkTables(page, Q, e.get(), Split, spray);
        return Split;
    }
    static QString Describe(const std::vector<TJobPage> &Pages)
    {
        QStringList out;
        for (const TJobPage &p : Pages)
            out << QStringLiteral("%1/%2/%3%4/%5")
                       .arg(p.RecsID)
                       .arg(p.ActivityID)
                       .arg(p.CMonType)
                       .arg(p.HarvType)
                       .arg(p.ProcessOrder);
        return out.join(QLatin1Char(' '));
    }
};

TEST(PadEditJobOrder, ExchangeSortAndTheMachineryPlace)
{
    struct TCase {
        const char *Name;
        std::vector<std::pair<int, int>> In; // RecsID, order
        std::vector<int> Out;                // RecsIDs
    } cases[] = {
        {"machinery after a spray", {{10, 1}, {3, 2}}, {3, 10}},
        {"manual after machinery after harvest", {{6, 1}, {10, 2}, {7, 3}}, {7, 10, 6}},
        {"machinery and manual alone keep their orders", {{6, 2}, {10, 1}}, {10, 6}},
        // Equal orders: the exchange sort puts the later 3 first (not list order).
        {"equal orders as the exchange sort leaves them", {{5, 4}, {14, 3}, {20, 3}, {15, 1}}, {15, 20, 14, 5}},
    };
    for (const TCase &c : cases) {
        std::vector<TJobPage> pages;
        for (const auto &[recs, order] : c.In) {
            TJobPage p;
            p.RecsID = recs;
            p.ProcessOrder = order;
            pages.push_back(p);
        }
        OrderJobPages(pages);
        std::vector<int> ids;
        for (const TJobPage &p : pages)
            ids.push_back(p.RecsID);
        EXPECT_EQ(ids, c.Out) << c.Name;
    }
}

TEST_F(PadEditJobData, PagesOfMonitoringSubtypesHarvestOtherAndTheOperation)
{
    ExecValues(QStringLiteral(
        "INSERT INTO CMonRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, CmonType) VALUES (1, 700, 10, '2024', "
        "'A', 45453, 1), (1, 700, 11, '2024', 'A', 45453, 0), (1, 700, 10, '2024', 'A', 45453, 1)"));
    ExecValues(QStringLiteral("INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, Year, CropCode, TheDate, HarvType) "
                              "VALUES (1, 701, 10, '2024', '#', 45453, 'f')"));
    ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, MethodID) VALUES "
                              "(1, 701, 10, '2024', '#', 45453, 3)"));
    ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                              "(1142, 8, 0, 'Fodder'), (1150, 8, 0, 'Later fodder')"));
    ExecValues(QStringLiteral(
        "INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, CanFinish, CanDisable, "
        "Enabled, IsVisible) VALUES (1, 1142, 1, 0, 0, 0, -1, -1), (1, 1142, 2, 8, -1, 0, -1, -1), (1, 1142, 3, 16, "
        "-1, -1, -1, -1), (1, 1142, 4, 12, -1, -1, 0, -1), (1, 1142, 5, 18, -1, -1, -1, -1), (1, 1142, 6, 29, -1, -1, "
        "-1, -1), (1, 1150, 1, 16, -1, -1, -1, -1)"));
    int operation = 0;
    // Two monitoring subtypes, two pages; no operation for the pests activity.
    EXPECT_EQ(Describe(Pages(700, 17, operation)), QStringLiteral("17/6/1/999 15/18/0/999"));
    EXPECT_EQ(operation, -1);
    // A fodder job opens on its fodder rows with the first fodder operation's other activities; the disabled
    // activity and the contaminants stay out, machinery goes after the harvest page.
    EXPECT_EQ(Describe(Pages(701, 10, operation)), QStringLiteral("11/8/0F/2 14/16/255/3 15/18/0/5 10/12/0/100"));
    EXPECT_EQ(operation, 1142);
    ExecValues(QStringLiteral("UPDATE CMonRecs SET CmonType = 7 WHERE JobNo = 700"));
    try {
        Pages(700, 17, operation);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported CMon Type 7"));
    }
}

TEST_F(PadEditJobData, RecordQueriesRunForEveryKindAndBudgetJoin)
{
    struct TCase {
        int RecsID, CMonType;
        const char *HarvType;
        bool Budget;
        const char *Contains;
    } cases[] = {
        {3, 0, "", false, " WHERE (JobNo = 5)  ORDER BY ChemRecs.AutoRecID"},
        {16, 2, "", false, " AND (CMonRecs.CmonType = 2) ORDER BY CMonRecs.AutoRecID"},
        {12, 0, "H", false, " AND (HarvRecsOther.HarvType = 'H') ORDER BY"},
        {14, 0, "", true, "LEFT JOIN CropStats_Budget ON (SundRecs.CropCode = CropStats_Budget.CropCode)"},
    };
    for (const TCase &c : cases) {
        PABR::Context().CurrentPABRMode = c.Budget ? PABR::ptBudget : PABR::ptActual;
        const QString sql = BuildRecordSelectSQL(5, c.RecsID, c.CMonType, QLatin1String(c.HarvType));
        EXPECT_TRUE(sql.contains(QLatin1String(c.Contains))) << sql.toStdString();
        EXPECT_EQ(c.Budget, sql.contains(QLatin1String("AND (CropStats_Budget.BudgetID = SundRecs.PABRID)")));
        EXPECT_NO_THROW(QueryRows(sql)) << sql.toStdString();
    }
}

TEST_F(PadEditJobData, RescalingIsInvertibleAndAFactorOfZeroChangesNothing)
{
    ExecValues(QStringLiteral("INSERT INTO ChemRecsWork (ConID, TotUnits, AmountToDeductFromInventory, TotCst, Rate) "
                              "VALUES (301, 75, 75, 750, 1.5), (302, 10, NULL, 50, 0.2)"),
               Work);
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ChemRecsWork ORDER BY ConID"), true);
    const QStringList fields = RescaleFields(rcChemical, false, false, false);
    const auto values = [] {
        return QueryRows(QStringLiteral("SELECT ConID, TotUnits, AmountToDeductFromInventory, TotCst, Rate FROM "
                                        "ChemRecsWork ORDER BY ConID"),
                         true);
    };
    UpdateWorkRecsFromAreaChange(rows.get(), rcChemical, fields, 0.25);
    EXPECT_EQ(values(), (QStringList{"301|18.75|18.75|187.5|1.5", "302|2.5|-|12.5|0.2"}));
    UpdateWorkRecsFromAreaChange(rows.get(), rcChemical, fields, 4);
    EXPECT_EQ(values(), (QStringList{"301|75|75|750|1.5", "302|10|-|50|0.2"}));
    UpdateWorkRecsFromAreaChange(rows.get(), rcChemical, fields, 0);
    UpdateWorkRecsFromAreaChange(rows.get(), rcIrrigation, fields, 3);
    EXPECT_EQ(values(), (QStringList{"301|75|75|750|1.5", "302|10|-|50|0.2"}));
    // The lists per kind, from the area dialog and from the apply box.
    EXPECT_EQ(RescaleFields(rcMachinery, true, false, false), QStringList{"Area"});
    EXPECT_EQ(RescaleFields(rcMachinery, false, false, false), (QStringList{"Hours", "Area"}));
    EXPECT_EQ(RescaleFields(rcManual, true, false, false), QStringList{"TotCst"});
    EXPECT_EQ(RescaleFields(rcHarvest, true, true, false), (QStringList{"TotUnits", "TotalValue", "TotCottonUnits"}));
    EXPECT_EQ(RescaleFields(rcIrrigation, true, false, true), (QStringList{"Hours", "TotCst"}));

    ExecValues(
        QStringLiteral("INSERT INTO LabrRecsWork (WorkRecsKey, LabrID, Rate, HoursWorked, TotalCost, RatePerItem) "
                       "VALUES (1, 2, 30, 4, 120, 5)"),
        Work);
    ScaleLabourWorkRows(0.5, true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Rate, HoursWorked, TotalCost, RatePerItem FROM LabrRecsWork"), true),
              QStringList{"15|4|60|2.5"});
    ScaleLabourWorkRows(2, false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Rate, HoursWorked, TotalCost, RatePerItem FROM LabrRecsWork"), true),
              QStringList{"15|8|120|5"});
}

TEST_F(PadEditJobData, ConversionNumbersAndTheProjectLink)
{
    struct TCase {
        int Mode;
        bool Retain;
        int PABRID;
        bool NewNumber;
    } cases[] = {{0, false, 7, false}, {1, false, 0, false}, {1, true, 0, true},   {2, false, -1, true},
                 {3, false, 0, true},  {4, false, -1, true}, {7, false, 0, false}, {8, false, -2, false},
                 {8, true, -2, true},  {10, false, -2, true}};
    for (const TCase &c : cases) {
        EXPECT_EQ(ConvertedPABRID(c.Mode, 7), c.PABRID) << c.Mode;
        EXPECT_EQ(ConversionGivesNewNumber(c.Mode, c.Retain), c.NewNumber) << c.Mode << c.Retain;
    }
    ExecValues(
        QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 1, 44, 800)"));
    CopyProjectLink(800, 801);
    CopyProjectLink(800, 801);
    CopyProjectLink(802, 803);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ProjectID, JobNo FROM ProjectJobs ORDER BY JobNo")),
              (QStringList{"44|800", "44|801"}));
}

TEST_F(PadEditJobData, SundryAndMachineryRowsLoadOnePerItemWithTheJobsTotals)
{
    ExecValues(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, "
                              "Quantity, Cost, TotCst) VALUES (1, 900, 10, '2024', 'A', 45453, 60, 201, 10, 2, 20), "
                              "(1, 900, 11, '2024', 'A', 45453, 40, 201, 20, 2, 40)"));
    ExecValues(QStringLiteral(
        "INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, MethodID, Hours, OHeads, Fuel, "
        "Contract, Labour, WorkRecsKey, ContractRecsKey) VALUES (1, 900, 10, '2024', 'A', 45453, 60, 3, 2, 10, 4, 0, "
        "6, "
        "71, 72), (1, 900, 11, '2024', 'A', 45453, 40, 3, 1, 20, 4, 0, 1, 73, 74)"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES (1, "
                              "71, 5, 2, 60), (1, 73, 5, 1, 40)"));
    std::unique_ptr<TovQuery> q = LoadJob(900, rcSundries, {rcSundries, rcMachinery});
    const TWizardData &d = WizardData();
    ASSERT_EQ(d.AreaList->Count(), 2);
    EXPECT_DOUBLE_EQ(d.TotalWorkedArea, 100);
    EXPECT_EQ(d.AreaList->Items(0)->WorkedArea, 60);

    LoadPage(rcSundries, q.get(), QStringLiteral("SundRecsWork"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, Quantity, Cost, TotCst FROM SundRecsWork"), true),
              QStringList{"201|30|2|60"});

    std::unique_ptr<TovQuery> mq = LoadJob(900, rcMachinery, {rcSundries, rcMachinery});
    LoadPage(rcMachinery, mq.get(), QStringLiteral("WorkRecsWork"));
    // Hours summed, area summed, cost components weighted by area; the staff lines folded per person.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MethodID, Area, Hours, WorkRecsKey, ContractRecsKey, OHeads, Fuel, Labour "
                                 "FROM WorkRecsWork"),
                  true),
        QStringList{"3|100|3|71|72|14|4|4"});
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost, Rate FROM LabrRecsWork"), true),
        QStringList{"71|5|3|100|40"});
}

TEST_F(PadEditJobData, PastureSpeciesLoadOnceAndAnEditedTwoAreaJobKeepsOneRowPerSpeciesAndArea)
{
    // A two-area job as the wizard stores it: a quality reading per area, each species once per area.
    ExecValues(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, Tdm, "
                              "PGR, Site, URI) VALUES (1, 960, 10, '2024', 'A', 45453, 40, 1800, 25, 1, 'Q1'), (1, "
                              "960, 11, '2024', 'A', 45453, 30, 1800, 25, 1, 'Q2')"));
    ExecValues(
        QStringLiteral("INSERT INTO PastureRecsDet (ClientID, JobNo, SpeciesID, Result, URI) VALUES (1, 960, 31, "
                       "50, 'D1'), (1, 960, 32, 30, 'D2'), (1, 960, 33, 20, 'D3'), (1, 960, 31, 50, 'D4'), (1, "
                       "960, 32, 30, 'D5'), (1, 960, 33, 20, 'D6')"));
    TJobPage pasture;
    pasture.RecsID = rcPasture;
    pasture.TableName = QStringLiteral("PastureRecs");
    const auto details = [] {
        return QueryRows(QStringLiteral("SELECT JobNo, SpeciesID, Result FROM PastureRecsDet ORDER BY SpeciesID, URI"));
    };
    const QStringList stored{"960|31|50", "960|31|50", "960|32|30", "960|32|30", "960|33|20", "960|33|20"};
    // Load and save twice: the species rows stay one per species and area.
    for (int edit = 1; edit <= 2; ++edit) {
        std::unique_ptr<TovQuery> q = LoadJob(960, rcPasture, {rcPasture});
        ASSERT_EQ(WizardData().AreaList->Count(), 2);
        PadWizGlobals::TYearPercents split{100, 0, 0, 0, 0};
        bool spray = false;
        std::unique_ptr<TovQuery> species =
            dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureRecsDetWork ORDER BY SpeciesID"), true);
        LoadWorkTables(pasture, q.get(), species.get(), split, spray);
        EXPECT_EQ(
            QueryRows(QStringLiteral("SELECT SpeciesID, Result FROM PastureRecsDetWork ORDER BY SpeciesID"), true),
            (QStringList{"31|50", "32|30", "33|20"}))
            << edit;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tdm, PGR FROM PastureRecsWork ORDER BY PdkID"), true),
                  (QStringList{"10|1800|25", "11|1800|25"}))
            << edit;
        DeletePageRows(pasture, 960, true);
        EXPECT_TRUE(QueryRows(QStringLiteral("SELECT URI FROM PastureRecsDet")).isEmpty());
        std::unique_ptr<TovQuery> quality =
            dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureRecsWork ORDER BY PdkID"), true);
        ASSERT_TRUE(PanelPost::PostPastureRecsData(quality.get(), species.get()));
        EXPECT_EQ(details(), stored) << edit;
        // The area of a quality record is the paddock's size, not the area worked.
        EXPECT_EQ(QueryRows(QStringLiteral(
                      "SELECT JobNo, PdkID, Area, Tdm FROM PastureRecs WHERE JobNo = 960 ORDER BY PdkID")),
                  (QStringList{"960|10|100|1800", "960|11|60|1800"}))
            << edit;
    }
    // No quality record, nothing written.
    ExecValues(QStringLiteral("DELETE FROM PastureRecsWork"), Work);
    std::unique_ptr<TovQuery> none = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureRecsWork"), true);
    std::unique_ptr<TovQuery> species = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureRecsDetWork"), true);
    EXPECT_TRUE(PanelPost::PostPastureRecsData(none.get(), species.get()));
    EXPECT_EQ(details(), stored);
}

TEST_F(PadEditJobData, ManualTaskRowsLoadOnePerMethodWithStaffFoldedAndTheCostBackToTheWholeJob)
{
    // Two areas, 60 % of the cost in the entry season; two staff on the first area, one of them on the second too.
    ExecValues(QStringLiteral(
        "INSERT INTO ManuRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, MethodID, Hours, Contract, "
        "Labour, TotCst, WorkRecsKey, ContractRecsKey, YRPercent, YearPCID) VALUES (1, 970, 10, '2024', 'A', 45453, "
        "60, 4, 3, 5, 20, 900, 81, 82, 60, 990), (1, 970, 11, '2024', 'A', 45453, 40, 4, 2, 0, 30, 600, 83, 84, 60, "
        "990)"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) "
                              "VALUES (1, 81, 5, 3, 90, 'L1'), (1, 81, 6, 3, 60, 'L2'), (1, 83, 5, 2, 60, 'L3'), (1, "
                              "84, 7, NULL, 50, 'L4')"));
    ExecValues(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, Year, Percent, TotCst) VALUES (1, 990, "
                              "'2025', 30, 450), (1, 990, '2026', 10, 150)"));
    std::unique_ptr<TovQuery> q = LoadJob(970, rcManual, {rcManual});
    EXPECT_EQ(LoadPage(rcManual, q.get(), QStringLiteral("ManuRecsWork")),
              (PadWizGlobals::TYearPercents{60, 30, 10, 0, 0}));
    // Hours summed, keys the smallest, components weighted by area, the cost of both areas over all seasons.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MethodId, Hours, WorkRecsKey, ContractRecsKey, Contract, Labour, "
                                       "TotCst FROM ManuRecsWork"),
                        true),
              QStringList{"4|5|81|82|3|24|2500"});
    // One line per person under the method's keys: hours and costs summed, the rate the highest per hour. The
    // contractor of the second area only goes under the row's contract key too, so the save finds him.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost, Rate FROM LabrRecsWork "
                                       "ORDER BY WorkRecsKey, LabrID"),
                        true),
              (QStringList{"81|5|5|150|30", "81|6|3|60|20", "82|7|0|50|0"}));
}

TEST_F(PadEditJobData, TheYearSplitReadsZeroAsAHundredAndLeavesWholeSeasonsAlone)
{
    ExecValues(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, Year, Percent, TotCst) VALUES (1, 991, "
                              "'2025', 25, 0)"));
    struct {
        const char *Percent;
        PadWizGlobals::TYearPercents Split;
    } cases[] = {
        {"60", {60, 25, 0, 0, 0}},
        {"0", {100, 25, 0, 0, 0}},
        {"100", {90, 10, 0, 0, 0}}, // untouched
        {"120", {90, 10, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        ExecValues(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = 971"));
        ExecValues(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, "
                                  "ConID, Rate, YrPercent, YearPCID) VALUES (1, 971, 10, '2024', 'A', 45453, 60, 101, "
                                  "1, %1, 991)")
                       .arg(QLatin1String(c.Percent)));
        std::unique_ptr<TovQuery> q = LoadJob(971, rcFertiliser, {rcFertiliser});
        ExecValues(QStringLiteral("DELETE FROM FertRecsWork"), Work);
        EXPECT_EQ(LoadPage(rcFertiliser, q.get(), QStringLiteral("FertRecsWork"), {90, 10, 0, 0, 0}), c.Split)
            << c.Percent;
    }
}

} // namespace

namespace {

// The client's map store with a user map, ready for a job's data entry, and a layer of its paddock objects.
class PadEditJobMap : public PadEditJobData {
protected:
    void SetUp() override
    {
        PadEditJobData::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4, 5})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        MakeClientMapStore(Dir());
        PadGlobals::PrepareDataEntryMap();
        FUseDatabase = TMapManager::Instance()->UseDatabase;
        TMapManager::Instance()->UseDatabase = false;
        Paddocks = TMapLayer::Create(WizardData().DataEntryLayerGroup);
        Paddocks->SetDescription(QStringLiteral("Paddocks"));
    }
    void TearDown() override
    {
        TMapManager::Instance()->UseDatabase = FUseDatabase;
        PadGlobals::ReleaseDataEntryMap();
        TMapManager::Instance()->Clear();
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        PadEditJobData::TearDown();
    }
    TMapLayer *Paddocks = nullptr;

private:
    bool FUseDatabase = true;
};

} // namespace

// Loading a job's map objects: each record's objects selected for its area with the object's area as worked area;
// a stored sub-area drawn again on the data-entry layer (its stored object hidden) once, however many pages name
// it; a record whose link has no objects falls back to its crop's; an object the store lacks is skipped; the job's
// areas keep the objects their records were linked to. The hidden sub-area shows again when the editor lets go.
TEST_F(PadEditJobMap, MapObjectsAndSubAreasOfTheRecordsAreSelectedOnce)
{
    TMapObject *wheat = MapSquare(Paddocks, 10), *drawn = MapSquare(Paddocks, 90), *barley = MapSquare(Paddocks, 170);
    ExecValues(
        QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, "
                       "Quantity, MapID) VALUES (1, 901, 10, '2024', 'A', 45453, 60, 201, 10, 7100), (1, 901, "
                       "11, '2024', 'A', 45453, 40, 201, 20, 7101), (1, 901, 10, '2024', 'B', 45453, 30, 201, 5, "
                       "0)"));
    ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) "
                              "VALUES (1, 7100, %1, 10, '2024', 'A', 0), (1, 7100, 399, 10, '2024', 'A', 0), (1, 7101, "
                              "%2, 11, '2024', 'A', -1), (1, 8010, %3, 10, '2024', 'B', 0)")
                   .arg(wheat->GetID())
                   .arg(drawn->GetID())
                   .arg(barley->GetID()));
    std::unique_ptr<TovQuery> q = LoadJob(901, rcSundries, {rcSundries, rcMachinery});
    QList<int> links;
    PrepareMapObjects(q.get(), rcSundries, 0, false, links);
    const TWizardData &d = WizardData();
    const auto units = [](const TMapObject *Object) {
        return Global::RoundToDecimals(3, Object->Area() / PadGlobals::AreaScale());
    };
    EXPECT_EQ(links, (QList<int>{7100, 7101})) << "the crop's own link is not the records'";
    ASSERT_EQ(d.SubAreaMapObjects->size(), 1);
    TMapObject *copy = TMapManager::Instance()->FindObjectID(d.SubAreaMapObjects->at(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Layer(), d.DataEntryLayer);
    EXPECT_NE(copy->GetID(), drawn->GetID());
    EXPECT_FALSE(drawn->Flags() & ofVisible) << "the stored sub-area gives way to its copy";
    EXPECT_TRUE(wheat->Flags() & ofVisible);
    ASSERT_EQ(d.SubAreaAreaInfo->Count(), 1);
    EXPECT_EQ(d.SubAreaAreaInfo->Items(0)->OldMapObjectID, drawn->GetID());
    EXPECT_EQ(d.SubAreaAreaInfo->Items(0)->PdkID, CF::PdkCreek);
    QStringList selected;
    for (int i = 0; i < d.MapAreaInfo->Count(); ++i) {
        const TAreaInfo *a = d.MapAreaInfo->Items(i);
        selected << QStringLiteral("%1/%2 %3 %4=%5")
                        .arg(a->PdkID)
                        .arg(a->CropCode)
                        .arg(a->DataLinkID)
                        .arg(a->MapObjectID == copy->GetID() ? QStringLiteral("copy") : QString::number(a->MapObjectID))
                        .arg(a->WorkedArea);
    }
    EXPECT_EQ(selected, (QStringList{QStringLiteral("10/A 7100 %1=%2").arg(wheat->GetID()).arg(units(wheat)),
                                     QStringLiteral("11/A 7101 copy=%1").arg(units(copy)),
                                     QStringLiteral("10/B 0 %1=%2").arg(barley->GetID()).arg(units(barley))}));
    // The areas the records are saved with keep their links.
    ASSERT_EQ(d.AreaList->Count(), 3);
    EXPECT_EQ(d.AreaList->Items(0)->MapObjectID, wheat->GetID());
    EXPECT_EQ(d.AreaList->Items(1)->MapObjectID, drawn->GetID());
    EXPECT_TRUE(d.AreaList->Items(1)->FreshlyDrawn);
    EXPECT_LE(d.AreaList->Items(2)->MapObjectID, 0) << "linked by its crop, as it was saved";

    // A second page naming the same objects adds nothing.
    PrepareMapObjects(q.get(), rcMachinery, 0, false, links);
    EXPECT_EQ(d.SubAreaMapObjects->size(), 1);
    EXPECT_EQ(d.SubAreaAreaInfo->Count(), 1);
    EXPECT_EQ(d.MapAreaInfo->Count(), 3);
    EXPECT_EQ(d.DataEntryLayer->Objects().Count(), 1);
    EXPECT_EQ(links, (QList<int>{7100, 7101}));

    // The editor's end shows the stored sub-area again.
    ReleaseMapObjects();
    EXPECT_TRUE(drawn->Flags() & ofVisible);
}
