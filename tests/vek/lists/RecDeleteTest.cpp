// Deleting cropping records, jobs, crops and configuration items: every table is compared row by row with its
// state before the call, so a deletion that takes too much or too little shows as the rows it got wrong.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"

#include <QMainWindow>

#include <map>

using namespace RecDelete;
namespace CF = CroppingFixture;

namespace {

// Table (lower case) -> its rows, each as the text of all its values, sorted.
using TSnapshot = std::map<QString, QStringList>;

QStringList RowsOf(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
{
    TovQuery q;
    q.SetDatabaseName(Database);
    q.SetSQL(SQL);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << (q.Field(i)->IsNull() ? QStringLiteral("<null>") : q.Field(i)->AsString());
        rows << values.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

QStringList Minus(QStringList A, const QStringList &B)
{
    for (const QString &row : B)
        A.removeOne(row);
    return A;
}

// Expected removals: table -> condition of the rows (read before the call).
using TExpected = std::vector<std::pair<QString, QString>>;

// A transaction of the caller's own, on its own database object.
struct TCallerTransaction {
    TovDatabase Database;
    TCallerTransaction()
    {
        Database.SetDatabaseName(QStringLiteral("RecDeleteCaller"));
        Database.SetAliasName(QStringLiteral("VekLocal"));
        Database.StartTransaction();
    }
    ~TCallerTransaction()
    {
        if (Database.InTransaction())
            Database.Rollback();
    }
};

class RecDeleteTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::RegisterClientTables();
        PABR::ResetPABRContext();
        CF::Build();
        AddDeletionRows();
        RecDeleteServices::ResetServices();
        RecDeleteServices::TServices &s = RecDeleteServices::Services();
        s.UpdateFPYCosts = [this](int PdkID, const QString &Year) {
            Calls << QStringLiteral("FPY %1/%2%3").arg(PdkID).arg(Year, PABR::InBudgetMode() ? QStringLiteral(" budget %1").arg(PABR::Context().CurrentPABRID) : QString());
        };
        s.RecalcCropStatsCosts = [this](int PdkID, const QString &Year, const QString &CropCode, double) {
            Calls << QStringLiteral("Crop %1/%2/%3").arg(PdkID).arg(Year, CropCode);
        };
        s.RecalcYearAllocForAreaList = [this](TAreaList &Areas, bool UpdateCosts) {
            for (int i = 0; i < Areas.Count(); ++i)
                Calls << QStringLiteral("YearAlloc %1/%2%3")
                             .arg(Areas.Items(i)->PdkID)
                             .arg(Areas.Items(i)->Year, UpdateCosts ? QStringLiteral(" costs") : QString());
        };
        s.CalculateTotalsForPaddockYear = [this](int PdkID, const QString &Year, bool) {
            Calls << QStringLiteral("Totals %1/%2").arg(PdkID).arg(Year);
        };
        s.SetMainWindowEnabled = [this](bool Enabled) { WindowStates << Enabled; };
        ClientDataServices::SetValidatePAD([this](int, int, TDateTime Date) {
            Calls << (Date > 0 ? QStringLiteral("Diary ") + SysUtils::FormatDateTime(QStringLiteral("d/m/yyyy"), Date)
                               : QStringLiteral("Diary all"));
        });
    }
    void TearDown() override
    {
        RecDeleteServices::ResetServices();
        ClientDataServices::SetValidatePAD(nullptr);
        PABR::ResetPABRContext();
        Global::ClearParamList();
        UserCaps::RebuildPermissions(0, 0);
        TVekDataFixture::TearDown();
    }

    // The rows the deletion cases need beyond the cropping client: child rows under shared and unshared keys,
    // job-level rows, test rows, crop rows without variety or crop, a perennial setup with a budget crop row,
    // precision data and animals.
    void AddDeletionRows()
    {
        const char *rows[] = {
            // Job 1 (chemical and machinery): its spray, targets, batch and map link; a plan converted into it.
            "UPDATE ChemRecs SET ChemRecsKey = 901, SprayID = 902, BatchID = 903, MapId = 4000 WHERE JobNo = 1",
            "INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 901, 7)",
            "INSERT INTO ChemRecsSpray (ClientID, SprayID, SprayerMethodID) VALUES (1, 902, 2)",
            "INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp) VALUES (1, 902, 21)",
            "INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo) VALUES (1, 1, 903, 'B-1')",
            "INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES (1, 4000, 10, 'A', 77, '2024')",
            "INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 1, 3, 1)",
            "UPDATE PlannedJobs SET ConvertedToJobNo = 1 WHERE JobNo = 20",
            // The harvest shares its key with a second harvest of another job.
            "UPDATE HarvRecs SET HarvRecsKey = 950 WHERE JobNo = 6",
            "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, HarvRecsKey, CropID) VALUES (1, 30, 11, '2024', 'A', 0, 950, 5)",
            "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 950, 4, 11.5)",
            "INSERT INTO CottRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, PABRID) VALUES (1, 6, 950, 10, '2024', 'A', 0)",
            // Sap test of the wheat on Top, with its detail row.
            "INSERT INTO SapRecs (JobNo, ClientID, PdkID, [Year], CropCode, PABRID) VALUES (40, 1, 10, '2024', 'A', 0)",
            "INSERT INTO SapRecsDet (JobNo, ID, Result, ClientID) VALUES (40, 3, 1.5, 1)",
            // Creek 2023: wheat without variety (0), with a record. Hill 2023: a crop area without crop (0).
            "UPDATE CropStats SET VarietyID = 0 WHERE PdkID = 11 AND [Year] = '2023'",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 41, 11, '2023', 'A', 0, 101)",
            "UPDATE CropStats SET CropID = 0 WHERE PdkID = 12",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 42, 12, '2023', 'A', 0, 101)",
            // Top shows wheat as its current crop.
            "UPDATE PdkStats SET CropID = 5, VarietyID = 51 WHERE PdkID = 10",
            // The perennial block: setup rows and a budget crop row.
            "INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) VALUES (1, 1, 1, 1)",
            "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID) VALUES (1, 1, 1, 1)",
            "INSERT INTO fpystats_Budget (ClientID, FarmID, PdkID, [Year], BudgetID) VALUES (1, 2, 13, '2024', 600)",
            "INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, BudgetID, PABRID) VALUES (1, 13, '2024', 'A', 7, 71, 1, 600, 600)",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 43, 13, '2024', 'A', 600, 101)",
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 44, 13, '2023', 'A', 0, 100)",
            // Precision data and an animal of Creek.
            "INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year]) VALUES (1, 1, 'North', 'Creek', '2023')",
            "INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year]) VALUES (2, 1, 'North', 'Creek', '2024')",
            "INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year]) VALUES (3, 1, 'North', 'Top', '2024')",
            "INSERT INTO MapDataSnapshots (ClientID, DataSetID) VALUES (1, 1)",
            "INSERT INTO MapDataSnapshots (ClientID, DataSetID) VALUES (1, 3)",
            "INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID) VALUES (1, 1, 5, 11)",
            // Perennial season marks.
            "INSERT INTO Config (Domain, ClientID, Value1) VALUES ('Perennials_2024', 1, '1')",
            "INSERT INTO Config (Domain, ClientID, Value1) VALUES ('Perennials_2024_600', 1, '1')",
            "INSERT INTO Config (Domain, ClientID, Value1) VALUES ('Perennials_2023', 1, '1')",
        };
        for (const char *sql : rows)
            Exec(QLatin1String(sql));
    }

    // Every table of the client database, and the work table of the perennial deletion.
    TSnapshot Snapshot()
    {
        TSnapshot snapshot;
        if (Tables.isEmpty()) {
            TStringList names;
            ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QStringLiteral("*"), false, false, names);
            for (int i = 0; i < names.Count(); ++i)
                Tables << names[i];
        }
        for (const QString &table : Tables)
            snapshot[table.toLower()] = RowsOf(QStringLiteral("SELECT * FROM [%1]").arg(table));
        snapshot[QStringLiteral("work:perennialwork")] =
            RowsOf(QStringLiteral("SELECT * FROM PerennialWork"), QStringLiteral("VekWorkLocal"));
        return snapshot;
    }

    std::map<QString, QStringList> Select(const TExpected &Expected)
    {
        std::map<QString, QStringList> rows;
        for (const auto &[table, condition] : Expected)
            rows[table.toLower()] += RowsOf(QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(table, condition));
        for (auto &[table, list] : rows)
            list.sort();
        return rows;
    }

    // Compares every table: the rows removed are exactly the expected ones; none is added or changed unless the
    // table is listed in Changed (checked by the caller).
    void ExpectRemoved(const TSnapshot &Before, const std::map<QString, QStringList> &Removed,
                       const QStringList &Changed = {})
    {
        const TSnapshot after = Snapshot();
        for (const auto &[table, rows] : Before) {
            if (Changed.contains(table, Qt::CaseInsensitive))
                continue;
            if (!after.count(table)) {
                ADD_FAILURE() << "no table " << table.toStdString() << " after the call";
                continue;
            }
            const QStringList now = after.at(table);
            auto expected = Removed.find(table);
            const QStringList gone = Minus(rows, now);
            EXPECT_EQ(gone, expected == Removed.end() ? QStringList() : expected->second) << "removed from " << table.toStdString();
            EXPECT_EQ(Minus(now, rows), QStringList()) << "added to " << table.toStdString();
        }
    }

    // The record's row as a live single-table dataset named after its table.
    std::unique_ptr<TovQuery> Record(const QString &Table, const QString &Condition)
    {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(QStringLiteral("VekLocal"));
        q->SetName(Table);
        q->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Table, Condition));
        q->SetRequestLive(true);
        q->Open();
        EXPECT_EQ(q->RecordCount(), 1) << Table.toStdString() << " " << Condition.toStdString();
        return q;
    }

    void Restrict()
    {
        Global::SetParamList({QStringLiteral("/reporter")});
        UserCaps::RebuildPermissions(0, 0);
    }

    QStringList Calls;
    QList<bool> WindowStates;
    QStringList Tables; // the client tables, listed once
};

TEST_F(RecDeleteTest, SingleRecordTakesItsUnsharedChildRowsAndTheJobRowsWithTheLastRecordOfItsJob)
{
    // Job 1 holds a chemical and a machinery record: the chemical goes with its spray, targets, batch and map
    // link; the job's notes, project and plan links stay while the machinery record remains.
    TSnapshot before = Snapshot();
    auto removed = Select({{"ChemRecs", "JobNo = 1"},
                           {"ChemRecsTgt", "ChemRecsKey = 901"},
                           {"ChemRecsSpray", "SprayID = 902"},
                           {"ChemRecsWeather", "SprayID = 902"},
                           {"ChemRecsBatch", "BatchID = 903"},
                           {"MapLinks", "DataLinkID = 4000"}});
    auto chem = Record(QStringLiteral("ChemRecs"), QStringLiteral("JobNo = 1"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(DeleteJobOrRecord(chem.get(), DefaultRecDeleteOptions));
    ExpectRemoved(before, removed);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Delete..."));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you want to delete the selected record?"));
    EXPECT_EQ(Calls, (QStringList{"Diary 6/5/2024", "Crop 10/2024/A", "FPY 10/2024"}));

    // The machinery record is the job's last: its labour, notes, project row, and the plan links go with it.
    before = Snapshot();
    removed = Select({{"MachRecs", "JobNo = 1"},
                      {"LabrRecs", "WorkRecsKey = 77"},
                      {"JobNotes", "JobNo = 1"},
                      {"ProjectJobs", "JobNo = 1"}});
    auto mach = Record(QStringLiteral("MachRecs"), QStringLiteral("JobNo = 1"));
    EXPECT_TRUE(DeleteJobOrRecord(mach.get(), DefaultRecDeleteOptions & ~Opt(rdoConfirm)));
    ExpectRemoved(before, removed, {"PlannedJobs"});
    EXPECT_EQ(Scalar("SELECT Count(*) FROM PlannedJobs WHERE ConvertedToJobNo IS NULL AND JobNo = 20"), "1");
    EXPECT_EQ(Scalar("SELECT Count(*) FROM PlannedJobs"), "1");
}

// The record tables' rows of a paddock-season crop.
const char *const kRecordTables[] = {"ChemRecs", "IrriRecs", "FertRecs", "ManuRecs", "HarvRecs", "HarvRecsOther",
                                     "CropRecs", "MachRecs", "SundRecs", "CMonRecs", "PastureRecs",
                                     "DiseaseAssessmentRecs"};

TExpected RecordRows(const QString &Condition)
{
    TExpected rows;
    for (const char *table : kRecordTables)
        rows.push_back({QLatin1String(table), Condition});
    return rows;
}

TExpected Plus(TExpected A, const TExpected &B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The rows that hang on the wheat of Top 2024: job 1's spray, targets, batch, map link, labour, notes and project
// row, and the fertiliser's year allocation.
const TExpected kTopWheatDependants = {
    {"ChemRecsTgt", "ChemRecsKey = 901"}, {"ChemRecsSpray", "SprayID = 902"}, {"ChemRecsWeather", "SprayID = 902"},
    {"ChemRecsBatch", "BatchID = 903"},   {"MapLinks", "DataLinkID = 4000"}, {"LabrRecs", "WorkRecsKey = 77"},
    {"JobNotes", "JobNo = 1"},            {"ProjectJobs", "JobNo = 1"},     {"YearAlloc", "YearPCID = 7000"}};

TEST_F(RecDeleteTest, DecliningDeletesNothing)
{
    const TSnapshot before = Snapshot();
    for (int answer : {int(VekMessage::mrNo), int(VekMessage::mrCancel)}) {
        auto chem = Record(QStringLiteral("ChemRecs"), QStringLiteral("JobNo = 1"));
        Shell.MessageAnswers = {answer};
        EXPECT_FALSE(DeleteJobOrRecord(chem.get(), DefaultRecDeleteOptions)) << answer;
    }
    // The sowing record asks through the crop-record dialog; cancelling it ends the deletion too.
    int asked = 0;
    RecDeleteServices::Services().ShowCropRecDelete = [&](int Flags, bool &, bool &) {
        EXPECT_EQ(Flags, 1);
        ++asked;
        return false;
    };
    auto sowing = Record(QStringLiteral("CropRecs"), QStringLiteral("JobNo = 3"));
    EXPECT_FALSE(DeleteJobOrRecord(sowing.get(), DefaultRecDeleteOptions));
    EXPECT_EQ(asked, 1);
    ExpectRemoved(before, {});
    EXPECT_TRUE(Calls.isEmpty()) << Calls.join(", ").toStdString();
}

TEST_F(RecDeleteTest, SharedHarvestKeyKeepsMonitoringRowsButCottonResultsGo)
{
    const TSnapshot before = Snapshot();
    const auto removed = Select({{"HarvRecs", "JobNo = 6"}, {"CottRecs", "HarvRecsKey = 950"}});
    auto harvest = Record(QStringLiteral("HarvRecs"), QStringLiteral("JobNo = 6"));
    EXPECT_TRUE(DeleteJobOrRecord(harvest.get(), Opt(rdoUpdateCosts) | Opt(rdoExcludeBudgets)));
    ExpectRemoved(before, removed);
    // Actual records re-apply the year allocations of their job (none here) with cost updates.
    EXPECT_EQ(Calls, (QStringList{"Crop 10/2024/A", "FPY 10/2024"}));
}

TEST_F(RecDeleteTest, JobRowsFollowTheLastRecordExceptPlanLinksDuringAConversion)
{
    const struct {
        const char *name;
        const char *table;
        const char *record;
        int conversion;
        TExpected removed;
    } cases[] = {
        {"plan, no conversion", "ChemRecs", "JobNo = 20", 0, {{"ChemRecs", "JobNo = 20"}, {"PlannedJobs", "JobNo = 20"}}},
        {"plan converted to an actual", "ChemRecs", "JobNo = 20", 1, {{"ChemRecs", "JobNo = 20"}}},
        {"plan converted to a verifiable job", "ChemRecs", "JobNo = 20", 8, {{"ChemRecs", "JobNo = 20"}}},
        {"last record of a recommendation", "FertRecs", "JobNo = 21", 0, {{"FertRecs", "JobNo = 21"}, {"PABR", "PABRID = 500"}}},
        {"last record of a budget", "ChemRecs", "JobNo = 22", 0, {{"ChemRecs", "JobNo = 22"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TCallerTransaction caller;
        const TSnapshot before = Snapshot();
        const auto removed = Select(c.removed);
        PABR::Context().PABRConversion = c.conversion;
        auto record = Record(QLatin1String(c.table), QLatin1String(c.record));
        EXPECT_TRUE(DeleteJobOrRecord(record.get(), 0));
        PABR::ResetPABRContext();
        ExpectRemoved(before, removed);
    }
}

TEST_F(RecDeleteTest, SowingRecordDeletesTheWholeCropOrKeepsItsRecordsOnThePaddock)
{
    const QString topWheat = QStringLiteral("PdkID = 10 AND [Year] = '2024' AND CropCode = 'A'");
    const QString actuals = topWheat + QStringLiteral(" AND PABRID = 0");
    auto sowing = [&] { return Record(QStringLiteral("CropRecs"), QStringLiteral("JobNo = 3")); };

    {
        SCOPED_TRACE("keep: barley remains on Top, so the wheat's records go to the paddock alone (\"@\")");
        TCallerTransaction caller;
        const TSnapshot before = Snapshot();
        const QString harvestAndObservations =
            actuals + QStringLiteral(" AND (JobNo IN (3, 6, 7, 8, 9, 11, 12, 14, 15))");
        const auto removed = Select(Plus(RecordRows(harvestAndObservations),
                                         {{"CropStats", topWheat}, {"PdkGroups", "PdkID = 10 AND [Year] = '2024'"}}));
        const QStringList recoded = RowsOf(QStringLiteral("SELECT JobNo FROM ChemRecs WHERE ") + actuals);
        bool answeredKeep = false;
        RecDeleteServices::Services().ShowCropRecDelete = [&](int Flags, bool &Keep, bool &) {
            EXPECT_EQ(Flags, 1);
            EXPECT_FALSE(Keep); // the option's initial answer
            Keep = answeredKeep = true;
            return true;
        };
        auto record = sowing();
        EXPECT_TRUE(DeleteJobOrRecord(record.get(), DefaultRecDeleteOptions));
        EXPECT_TRUE(answeredKeep);
        // Pest counts (job 13) are kept and re-coded with the other records; the budget's records stay on "A".
        ExpectRemoved(before, removed, {"ChemRecs", "IrriRecs", "FertRecs", "ManuRecs", "MachRecs", "SundRecs",
                                        "CMonRecs", "PastureRecs", "DiseaseAssessmentRecs", "SapRecs", "CottRecs"});
        EXPECT_EQ(RowsOf(QStringLiteral("SELECT JobNo FROM ChemRecs WHERE PdkID = 10 AND CropCode = '@' AND PABRID = 0")),
                  recoded);
        EXPECT_EQ(RowsOf(QStringLiteral("SELECT JobNo FROM CMonRecs WHERE CropCode = '@'")), QStringList{"13"});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE CropCode = 'A' AND PABRID = 600")), "1");
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SapRecs")), "@");
        EXPECT_EQ(Calls.last(), QStringLiteral("Diary all"));
    }
    {
        SCOPED_TRACE("delete: every actual record of the crop and what hangs on it; the sap test re-coded \"#\"");
        TCallerTransaction caller;
        Calls.clear();
        const TSnapshot before = Snapshot();
        const auto removed = Select(Plus(Plus(RecordRows(actuals), kTopWheatDependants),
                                         {{"CropStats", topWheat},
                                          {"PdkGroups", "PdkID = 10 AND [Year] = '2024'"},
                                          {"CottRecs", "HarvRecsKey = 950"}}));
        RecDeleteServices::Services().ShowCropRecDelete = [&](int, bool &Keep, bool &) {
            Keep = false;
            return true;
        };
        auto record = sowing();
        EXPECT_TRUE(DeleteJobOrRecord(record.get(), DefaultRecDeleteOptions | Opt(rdoKeepCropRecords)));
        ExpectRemoved(before, removed, {"SapRecs", "PlannedJobs"});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SapRecs")), "#");
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ConvertedToJobNo FROM PlannedJobs WHERE JobNo = 20")), "<null>");
        EXPECT_TRUE(Calls.contains(QStringLiteral("FPY 10/2024")));
        EXPECT_EQ(Calls.last(), QStringLiteral("Diary all"));
    }
}

} // namespace
