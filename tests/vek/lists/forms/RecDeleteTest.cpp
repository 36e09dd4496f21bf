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
#include "vek/records/PadGlobals.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <map>

using namespace RecDelete;
namespace CF = CroppingFixture;
using ListsTestSupport::RowsOf;

namespace {

// Table (lower case) -> its rows, each as the text of all its values, sorted.
using TSnapshot = std::map<QString, QStringList>;

// Tells whether a client table has the column. The condition 1 = 0 makes the query return no rows
// but still describe its columns, so the check also works on an empty table and never reads data.
bool HasField(const QString &Table, const QString &Field)
{
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("VekLocal"));
    q.SetSQL(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table));
    q.Open();
    return q.FindField(Field) != nullptr;
}

// Difference of two row lists that respects duplicates: each entry of B takes out at most one
// equal entry of A. With A = (x, x, y) and B = (x), the result is (x, y), so losing one of two
// identical rows still shows. The order of A is kept, which the comparison in ExpectRemoved
// depends on.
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
    // Opened on the same alias as the client data but under its own database name. Cases that
    // declare one of these before taking their snapshot start from the fixture's rows again,
    // because everything the deletion did inside it is rolled back when the block or loop pass
    // ends.
    TovDatabase Database;
    TCallerTransaction()
    {
        Database.SetDatabaseName(QStringLiteral("RecDeleteCaller"));
        Database.SetAliasName(QStringLiteral("VekLocal"));
        Database.StartTransaction();
    }
    ~TCallerTransaction()
    {
        // Rolls back only while the transaction is still open, so the destructor does nothing if
        // it was ended earlier.
        if (Database.InTransaction())
            Database.Rollback();
    }
};

// Each test gets a freshly built client, deletes through the public functions and compares tables
// with Snapshot, Select and ExpectRemoved. The services that the deletion calls are replaced by
// hooks that write to Calls and WindowStates, so the tests check which recalculations were
// requested, for which paddock-year, and in what order.
class RecDeleteTest : public TVekDataFixture {
protected:
    // The order matters: the base fixture comes first, the cropping client is built next, and
    // AddDeletionRows follows because many of its statements update rows that CF::Build created,
    // such as job 1 or job 20. The service hooks go in last, after the reset that would otherwise
    // wipe them.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::RegisterClientTables();
        PABR::ResetPABRContext();
        CF::Build();
        AddDeletionRows();
        RecDeleteServices::ResetServices();
        // This must be a reference to the registry entry; the hooks assigned through it are the
        // ones the deletion code looks up.
        RecDeleteServices::TServices &s = Registry::Entry<RecDeleteServices::TServices>();
        // Logs for example "FPY 10/2024", or "FPY 10/2024 budget 600" when the call comes during a
        // budget pass. The suffix lets a test tell the actual and the budget recalculation of the
        // same paddock-year apart.
        s.UpdateFPYCosts = [this](int PdkID, const QString &Year) {
            Calls << QStringLiteral("FPY %1/%2%3")
                         .arg(PdkID)
                         .arg(Year, PABR::InBudgetMode()
                                        ? QStringLiteral(" budget %1").arg(PABR::Context().CurrentPABRID)
                                        : QString());
        };
        s.RecalcCropStatsCosts = [this](int PdkID, const QString &Year, const QString &CropCode, double) {
            Calls << QStringLiteral("Crop %1/%2/%3").arg(PdkID).arg(Year, CropCode);
        };
        // One entry is logged per area in the list, with " costs" added when cost updates were
        // asked for. Tests that compare the complete Calls list therefore also prove that no year
        // allocation was re-applied.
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
        // A date above zero is logged as "Diary 6/5/2024", anything else as "Diary all".
        // Single-record deletions are expected to give the first form, and crop-wide or
        // configuration deletions the second.
        Registry::Entry<ClientDataServices::TValidatePAD>() = [this](int, int, TDateTime Date) {
            Calls << (Date > 0 ? QStringLiteral("Diary ") + SysUtils::FormatDateTime(QStringLiteral("d/m/yyyy"), Date)
                               : QStringLiteral("Diary all"));
        };
    }
    // The hooks capture this fixture object, so they have to leave the registry before it is
    // destroyed. The parameter list is cleared before the permissions are rebuilt, the same order
    // as in Restrict, so that a restricted test does not leave its rights to the next one.
    void TearDown() override
    {
        RecDeleteServices::ResetServices();
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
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
        // The statements run in the order listed. The key numbers tie parent and child rows
        // together (901 targets, 902 spray and weather, 903 batch, 4000 map link, 950 harvest),
        // and the expected removals in the tests name the same numbers, so a change here has to be
        // repeated there.
        const char *rows[] = {
            // Job 1 (chemical and machinery): its spray, targets, batch and map link; a plan converted into it.
            "UPDATE ChemRecs SET ChemRecsKey = 901, SprayID = 902, BatchID = 903, MapId = 4000 WHERE JobNo = 1",
            "INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 901, 7)",
            "INSERT INTO ChemRecsSpray (ClientID, SprayID, SprayerMethodID) VALUES (1, 902, 2)",
            "INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp) VALUES (1, 902, 21)",
            "INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo) VALUES (1, 1, 903, 'B-1')",
            "INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES (1, 4000, 10, 'A', "
            "77, '2024')",
            "INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 1, 3, 1)",
            "UPDATE PlannedJobs SET ConvertedToJobNo = 1 WHERE JobNo = 20",
            // The harvest shares its key with a second harvest of another job.
            "UPDATE HarvRecs SET HarvRecsKey = 950 WHERE JobNo = 6",
            "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, HarvRecsKey, CropID) VALUES (1, "
            "30, 11, '2024', 'A', 0, 950, 5)",
            "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 950, 4, 11.5)",
            "INSERT INTO CottRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, PABRID) VALUES (1, 6, 950, "
            "10, '2024', 'A', 0)",
            // Sap test of the wheat on Top, with its detail row.
            "INSERT INTO SapRecs (JobNo, ClientID, PdkID, [Year], CropCode, PABRID) VALUES (40, 1, 10, '2024', 'A', 0)",
            "INSERT INTO SapRecsDet (JobNo, ID, Result, ClientID) VALUES (40, 3, 1.5, 1)",
            // Creek 2023: wheat without variety (0), with a record. Hill 2023: a crop area without crop (0).
            "UPDATE CropStats SET VarietyID = 0 WHERE PdkID = 11 AND [Year] = '2023'",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 41, 11, '2023', "
            "'A', 0, 101)",
            "UPDATE CropStats SET CropID = 0 WHERE PdkID = 12",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 42, 12, '2023', "
            "'A', 0, 101)",
            // Top shows wheat as its current crop.
            "UPDATE PdkStats SET CropID = 5, VarietyID = 51 WHERE PdkID = 10",
            // The perennial block: setup rows and a budget crop row.
            "INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) VALUES (1, 1, 1, 1)",
            "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID) VALUES (1, 1, 1, 1)",
            "INSERT INTO fpystats_Budget (ClientID, FarmID, PdkID, [Year], BudgetID) VALUES (1, 2, 13, '2024', 600)",
            "INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, "
            "BudgetID, PABRID) VALUES (1, 13, '2024', 'A', 7, 71, 1, 600, 600)",
            "INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 43, 13, '2024', "
            "'A', 600, 101)",
            "INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, ConID) VALUES (1, 44, 13, '2023', "
            "'A', 0, 100)",
            // Precision data and an animal of Creek.
            "INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year]) VALUES (1, 1, 'North', 'Creek', "
            "'2023')",
            "INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year]) VALUES (2, 1, 'North', 'Creek', "
            "'2024')",
            "INSERT INTO MapDataSets (DataSetID, ClientID, [Group], Area, [Year]) VALUES (3, 1, 'North', 'Top', "
            "'2024')",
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
        // The map holds full row texts, not counts, so a changed value is as visible as a deleted
        // row.
        TSnapshot snapshot;
        // The table names are read on the first call and reused by later snapshots, so the state
        // before and the state after cover the same set. The paddock test also walks this list and
        // therefore has to take a snapshot first.
        if (Tables.isEmpty()) {
            TStringList names;
            ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QStringLiteral("*"), false, false, names);
            for (int i = 0; i < names.Count(); ++i)
                Tables << names[i];
        }
        // Keys are lower case here and in Select, so the spelling used in a test's expectation
        // does not have to match the spelling in the database.
        for (const QString &table : Tables)
            snapshot[table.toLower()] = RowsOf(QStringLiteral("SELECT * FROM [%1]").arg(table));
        // The work table lives in a different database. The prefix with a colon keeps its key
        // apart from the client tables.
        snapshot[QStringLiteral("work:perennialwork")] =
            RowsOf(QStringLiteral("SELECT * FROM PerennialWork"), QStringLiteral("VekWorkLocal"));
        return snapshot;
    }

    // Reads the rows that a deletion is expected to take, so it has to run before the deletion;
    // afterwards the same conditions would find nothing. A condition that matches no row gives an
    // empty list, which ExpectRemoved treats as "nothing removed". Conditions for one table must
    // not overlap, since a row found twice is expected to disappear twice.
    std::map<QString, QStringList> Select(const TExpected &Expected)
    {
        std::map<QString, QStringList> rows;
        // Appends instead of assigning, because one table may be named several times, for instance
        // by RecordRows and again by an extra entry.
        for (const auto &[table, condition] : Expected)
            rows[table.toLower()] += RowsOf(QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(table, condition));
        // Joined lists need sorting again: (a, c) followed by (b) reads (a, c, b), while the
        // snapshot side yields (a, b, c), and the two are compared as ordered lists.
        for (auto &[table, list] : rows)
            list.sort();
        return rows;
    }

    // Compares every table: the rows removed are exactly the expected ones; none is added or changed unless the
    // table is listed in Changed (checked by the caller).
    void ExpectRemoved(const TSnapshot &Before, const std::map<QString, QStringList> &Removed,
                       const QStringList &Changed = {})
    {
        // An altered row counts as both gone and added, because rows are compared by the text of
        // all their values. That is why tables whose rows are re-coded or unlinked have to be
        // listed in Changed, and why the caller then checks those values with queries of its own.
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
            // A table without an entry in Removed must not lose a single row, so forgetting a
            // dependent table in an expectation makes the test fail instead of passing silently.
            EXPECT_EQ(gone, expected == Removed.end() ? QStringList() : expected->second)
                << "removed from " << table.toStdString();
            EXPECT_EQ(Minus(now, rows), QStringList()) << "added to " << table.toStdString();
        }
    }

    // The record's row as a live single-table dataset named after its table.
    std::unique_ptr<TovQuery> Record(const QString &Table, const QString &Condition)
    {
        // Builds the argument for DeleteJobOrRecord the way a form would hold it: an open,
        // editable query standing on one row. The caller owns the query and passes the raw
        // pointer, so it has to stay in scope until the call returns.
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(QStringLiteral("VekLocal"));
        // The dataset's name carries the table name to the deletion code, which receives nothing
        // but the dataset and the options.
        q->SetName(Table);
        q->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Table, Condition));
        q->SetRequestLive(true);
        q->Open();
        // Guards the expectation itself: with zero or several matching rows, the deletion would
        // act on something other than the row the test describes.
        EXPECT_EQ(q->RecordCount(), 1) << Table.toStdString() << " " << Condition.toStdString();
        return q;
    }

    // The permissions are rebuilt after the parameter is set so that they take it into account.
    // Nothing lifts the restriction before TearDown, so blocks that follow in the same test run
    // restricted as well.
    void Restrict()
    {
        Global::SetParamList({QStringLiteral("/reporter")});
        UserCaps::RebuildPermissions(0, 0);
    }

    // Filled in call order by the hooks. Tests that run several cases clear it between them
    // wherever an older entry could satisfy a later check.
    QStringList Calls;
    // One entry per request to enable or disable the main window; a complete call leaves false
    // followed by true.
    QList<bool> WindowStates;
    QStringList Tables; // the client tables, listed once
};

TEST_F(RecDeleteTest, SingleRecordTakesItsUnsharedChildRowsAndTheJobRowsWithTheLastRecordOfItsJob)
{
    // Job 1 holds a chemical and a machinery record: the chemical goes with its spray, targets, batch and map
    // link; the job's notes, project and plan links stay while the machinery record remains.
    TSnapshot before = Snapshot();
    // LabrRecs, JobNotes and ProjectJobs are deliberately absent here: ExpectRemoved then demands
    // that their rows survive while job 1 still has its machinery record.
    auto removed = Select({{"ChemRecs", "JobNo = 1"},
                           {"ChemRecsTgt", "ChemRecsKey = 901"},
                           {"ChemRecsSpray", "SprayID = 902"},
                           {"ChemRecsWeather", "SprayID = 902"},
                           {"ChemRecsBatch", "BatchID = 903"},
                           {"MapLinks", "DataLinkID = 4000"}});
    auto chem = Record(QStringLiteral("ChemRecs"), QStringLiteral("JobNo = 1"));
    // Supplies the reply to the confirmation that the default options ask for; the message texts
    // are checked below.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(DeleteJobOrRecord(chem.get(), DefaultRecDeleteOptions));
    ExpectRemoved(before, removed);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Delete..."));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you want to delete the selected record?"));
    // The full list in order: the diary for the record's own date, then the crop's statistics,
    // then the paddock-year.
    EXPECT_EQ(Calls, (QStringList{"Diary 6/5/2024", "Crop 10/2024/A", "FPY 10/2024"}));

    // The machinery record is the job's last: its labour, notes, project row, and the plan links go with it.
    before = Snapshot();
    // Selected afresh after the first deletion, because the chemical record and its children are
    // already gone from the new starting state.
    removed = Select({{"MachRecs", "JobNo = 1"},
                      {"LabrRecs", "WorkRecsKey = 77"},
                      {"JobNotes", "JobNo = 1"},
                      {"ProjectJobs", "JobNo = 1"}});
    auto mach = Record(QStringLiteral("MachRecs"), QStringLiteral("JobNo = 1"));
    // Taking the confirm bit out of the default options means no question is asked, so no answer
    // is queued for this call.
    EXPECT_TRUE(DeleteJobOrRecord(mach.get(), DefaultRecDeleteOptions & ~Opt(rdoConfirm)));
    // The plan itself survives and only loses its link to job 1, so its row text changes. The two
    // counts that follow check this: the link is null, and the single plan row is still there.
    ExpectRemoved(before, removed, {"PlannedJobs"});
    EXPECT_EQ(Scalar("SELECT Count(*) FROM PlannedJobs WHERE ConvertedToJobNo IS NULL AND JobNo = 20"), "1");
    EXPECT_EQ(Scalar("SELECT Count(*) FROM PlannedJobs"), "1");
}

// The record tables' rows of a paddock-season crop.
const char *const kRecordTables[] = {"ChemRecs", "IrriRecs",      "FertRecs",    "ManuRecs",
                                     "HarvRecs", "HarvRecsOther", "CropRecs",    "MachRecs",
                                     "SundRecs", "CMonRecs",      "PastureRecs", "DiseaseAssessmentRecs"};

// Spreads one condition over the twelve record tables. Tables in which nothing matches add an
// empty list, so a case need not know which of them hold rows.
TExpected RecordRows(const QString &Condition)
{
    TExpected rows;
    for (const char *table : kRecordTables)
        rows.push_back({QLatin1String(table), Condition});
    return rows;
}

// Takes A by value and returns the extended copy, so shared lists such as kTopWheatDependants are
// not altered. The same table may occur in both parts, since Select merges the entries.
TExpected Plus(TExpected A, const TExpected &B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The rows that hang on the wheat of Top 2024: job 1's spray, targets, batch, map link, labour, notes and project
// row, and the fertiliser's year allocation.
const TExpected kTopWheatDependants = {{"ChemRecsTgt", "ChemRecsKey = 901"},
                                       {"ChemRecsSpray", "SprayID = 902"},
                                       {"ChemRecsWeather", "SprayID = 902"},
                                       {"ChemRecsBatch", "BatchID = 903"},
                                       {"MapLinks", "DataLinkID = 4000"},
                                       {"LabrRecs", "WorkRecsKey = 77"},
                                       {"JobNotes", "JobNo = 1"},
                                       {"ProjectJobs", "JobNo = 1"},
                                       {"YearAlloc", "YearPCID = 7000"}};

TEST_F(RecDeleteTest, DecliningDeletesNothing)
{
    const TSnapshot before = Snapshot();
    // No and Cancel both have to end the deletion with a false result.
    for (int answer : {int(VekMessage::mrNo), int(VekMessage::mrCancel)}) {
        auto chem = Record(QStringLiteral("ChemRecs"), QStringLiteral("JobNo = 1"));
        Shell.MessageAnswers = {answer};
        EXPECT_FALSE(DeleteJobOrRecord(chem.get(), DefaultRecDeleteOptions)) << answer;
    }
    // The sowing record asks through the crop-record dialog; cancelling it ends the deletion too.
    int asked = 0;
    // A false result from this hook means that the dialog was cancelled. The counter proves that
    // it was shown exactly once, so the untouched tables are not merely the effect of a deletion
    // that ended before asking.
    Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = [&](int Flags, bool &, bool &) {
        EXPECT_EQ(Flags, 1);
        ++asked;
        return false;
    };
    auto sowing = Record(QStringLiteral("CropRecs"), QStringLiteral("JobNo = 3"));
    EXPECT_FALSE(DeleteJobOrRecord(sowing.get(), DefaultRecDeleteOptions));
    EXPECT_EQ(asked, 1);
    ExpectRemoved(before, {});
    // Declining must also come before any recalculation, so the log has to be empty and not just
    // the tables unchanged.
    EXPECT_TRUE(Calls.isEmpty()) << Calls.join(", ").toStdString();
}

TEST_F(RecDeleteTest, SharedHarvestKeyKeepsMonitoringRowsButCottonResultsGo)
{
    const TSnapshot before = Snapshot();
    // Jobs 6 and 30 both carry harvest key 950. The HarvRecsMon row with that key still belongs to
    // job 30 and so is not expected to go, while the CottRecs row bears job number 6 itself and
    // leaves with it.
    const auto removed = Select({{"HarvRecs", "JobNo = 6"}, {"CottRecs", "HarvRecsKey = 950"}});
    auto harvest = Record(QStringLiteral("HarvRecs"), QStringLiteral("JobNo = 6"));
    // Without the confirm option no question appears, and with only these two options no diary
    // call is expected either, in contrast to the default options.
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
        // Value given to PABRConversion for the call. With 0 the plan link of job 20 goes with its
        // last record; with 1 or 8 the same deletion has to leave the PlannedJobs row alone.
        int conversion;
        TExpected removed;
    } cases[] = {
        {"plan, no conversion",
         "ChemRecs",
         "JobNo = 20",
         0,
         {{"ChemRecs", "JobNo = 20"}, {"PlannedJobs", "JobNo = 20"}}},
        {"plan converted to an actual", "ChemRecs", "JobNo = 20", 1, {{"ChemRecs", "JobNo = 20"}}},
        {"plan converted to a verifiable job", "ChemRecs", "JobNo = 20", 8, {{"ChemRecs", "JobNo = 20"}}},
        {"last record of a recommendation",
         "FertRecs",
         "JobNo = 21",
         0,
         {{"FertRecs", "JobNo = 21"}, {"PABR", "PABRID = 500"}}},
        {"last record of a budget", "ChemRecs", "JobNo = 22", 0, {{"ChemRecs", "JobNo = 22"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Three of the cases delete the same job 20, so each pass needs its own rollback for the
        // next one to find the record again.
        TCallerTransaction caller;
        const TSnapshot before = Snapshot();
        const auto removed = Select(c.removed);
        PABR::Context().PABRConversion = c.conversion;
        auto record = Record(QLatin1String(c.table), QLatin1String(c.record));
        // Options 0 ask for neither confirmation nor cost updates, which leaves the removal of
        // rows as the only thing under test.
        EXPECT_TRUE(DeleteJobOrRecord(record.get(), 0));
        // Put back at once, so that a conversion value does not carry over into the next case.
        PABR::ResetPABRContext();
        ExpectRemoved(before, removed);
    }
}

TEST_F(RecDeleteTest, SowingRecordDeletesTheWholeCropOrKeepsItsRecordsOnThePaddock)
{
    const QString topWheat = QStringLiteral("PdkID = 10 AND [Year] = '2024' AND CropCode = 'A'");
    // Actual records have PABRID 0. Plans, recommendations and budgets share crop code "A" on Top
    // 2024 but carry other numbers, and this condition keeps them out of the expected removals.
    const QString actuals = topWheat + QStringLiteral(" AND PABRID = 0");
    // Opens the record anew for each block, after that block's transaction and snapshot.
    auto sowing = [&] { return Record(QStringLiteral("CropRecs"), QStringLiteral("JobNo = 3")); };

    {
        SCOPED_TRACE("keep: barley remains on Top, so the wheat's records go to the paddock alone (\"@\")");
        TCallerTransaction caller;
        const TSnapshot before = Snapshot();
        // Even when the records are kept, these jobs go: they make no sense without the crop,
        // unlike the treatments that move to the paddock. The sowing itself, job 3, is among them.
        const QString harvestAndObservations =
            actuals + QStringLiteral(" AND (JobNo IN (3, 6, 7, 8, 9, 11, 12, 14, 15))");
        const auto removed = Select(Plus(RecordRows(harvestAndObservations),
                                         {{"CropStats", topWheat}, {"PdkGroups", "PdkID = 10 AND [Year] = '2024'"}}));
        // Job numbers of the actual chemical records before the call. After it, the same numbers
        // must be found under "@", which shows that the records were re-coded and that none was
        // lost or gained.
        const QStringList recoded = RowsOf(QStringLiteral("SELECT JobNo FROM ChemRecs WHERE ") + actuals);
        bool answeredKeep = false;
        Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = [&](int Flags, bool &Keep, bool &) {
            EXPECT_EQ(Flags, 1);
            EXPECT_FALSE(Keep); // the option's initial answer
            // Sets the dialog's answer and notes that the hook ran, so a deletion that skipped the
            // dialog cannot pass.
            Keep = answeredKeep = true;
            return true;
        };
        auto record = sowing();
        EXPECT_TRUE(DeleteJobOrRecord(record.get(), DefaultRecDeleteOptions));
        EXPECT_TRUE(answeredKeep);
        // Pest counts (job 13) are kept and re-coded with the other records; the budget's records stay on "A".
        ExpectRemoved(before, removed,
                      {"ChemRecs", "IrriRecs", "FertRecs", "ManuRecs", "MachRecs", "SundRecs", "CMonRecs",
                       "PastureRecs", "DiseaseAssessmentRecs", "SapRecs", "CottRecs"});
        EXPECT_EQ(
            RowsOf(QStringLiteral("SELECT JobNo FROM ChemRecs WHERE PdkID = 10 AND CropCode = '@' AND PABRID = 0")),
            recoded);
        // The harvest and observation jobs are removed while the pest count, job 13, moves to "@"
        // with the treatments, so it has to be the only CMonRecs row with that code.
        EXPECT_EQ(RowsOf(QStringLiteral("SELECT JobNo FROM CMonRecs WHERE CropCode = '@'")), QStringList{"13"});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE CropCode = 'A' AND PABRID = 600")), "1");
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SapRecs")), "@");
        EXPECT_EQ(Calls.last(), QStringLiteral("Diary all"));
    }
    {
        SCOPED_TRACE("delete: every actual record of the crop and what hangs on it; the sap test re-coded \"#\"");
        TCallerTransaction caller;
        // The previous block already logged calls for this paddock-year; without clearing, the
        // "FPY 10/2024" check below could be met by them.
        Calls.clear();
        const TSnapshot before = Snapshot();
        // The HarvRecsMon row of key 950 is not expected here: only the wheat of Top goes, and job
        // 30 on Creek still uses that key.
        const auto removed = Select(
            Plus(Plus(RecordRows(actuals), kTopWheatDependants), {{"CropStats", topWheat},
                                                                  {"PdkGroups", "PdkID = 10 AND [Year] = '2024'"},
                                                                  {"CottRecs", "HarvRecsKey = 950"}}));
        Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = [&](int, bool &Keep, bool &) {
            Keep = false;
            return true;
        };
        auto record = sowing();
        // The keep option only preselects the dialog's answer. Here it is set and the dialog
        // replies false, while the block above has it unset and the dialog replies true; in both
        // the reply decides.
        EXPECT_TRUE(DeleteJobOrRecord(record.get(), DefaultRecDeleteOptions | Opt(rdoKeepCropRecords)));
        ExpectRemoved(before, removed, {"SapRecs", "PlannedJobs"});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SapRecs")), "#");
        // The plan that was converted into job 1 stays but points to no job once job 1 has gone.
        // PlannedJobs is excluded from the row comparison for this reason.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ConvertedToJobNo FROM PlannedJobs WHERE JobNo = 20")), "<null>");
        EXPECT_TRUE(Calls.contains(QStringLiteral("FPY 10/2024")));
        EXPECT_EQ(Calls.last(), QStringLiteral("Diary all"));
    }
}

TEST_F(RecDeleteTest, AKindOutsideTheListChangesNothingAndEnablesTheWindowAgain)
{
    const TSnapshot before = Snapshot();
    for (int kind : {-1, 6, 200}) {
        // Cleared for each kind so that every call shows its own pair of disable and enable.
        WindowStates.clear();
        EXPECT_FALSE(DeleteFromConfig(kind, CF::PdkTop, CF::SeasonNew, QString(), PABR::NoPABRID, "North", "Top"));
        // The window is disabled before the kind is examined, so even a refused call has to enable
        // it again; otherwise the user would be left with a dead main window.
        EXPECT_EQ(WindowStates, (QList<bool>{false, true})) << kind;
    }
    ExpectRemoved(before, {});
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(RecDeleteTest, CropAndVarietyDeletionsProcessOnlyTheRowsThatHoldThem)
{
    // Wheat grows on Top and Creek in both seasons (Creek 2023 without a variety), and in the budget on Top 2024;
    // Hill 2023 has a crop area without crop and Barley shares Top. Rows that held 0 before stay with their
    // records.
    const TExpected wheatDependants = Plus(kTopWheatDependants, {{"PABR", "PABRID = 500"},
                                                                 {"PlannedJobs", "JobNo = 20"},
                                                                 {"HarvRecsMon", "HarvRecsKey = 950"},
                                                                 {"CottRecs", "HarvRecsKey = 950"}});
    // Both cases share one check sequence. The differences lie in which paddock-seasons match the
    // deleted item and in whether the budget's crop row matches it too.
    const struct {
        const char *name;
        int kind;
        int id;
        TExpected removed;
        QString budgetRecords; // budget records that stay
    } cases[] = {
        {"crop", ckCrop, CF::CropWheat,
         Plus(Plus(RecordRows("PdkID IN (10, 11) AND CropCode = 'A'"), wheatDependants),
              {{"CropStats", "CropID = 5"}, {"CropStats_Budget", "CropID = 5"}}),
         "0"},
        {"variety", ckVariety, CF::VarietyMace,
         Plus(Plus(RecordRows("((PdkID IN (10, 12)) OR (PdkID = 11 AND [Year] = '2024')) AND CropCode = 'A' AND "
                              "PABRID <> 600"),
                   wheatDependants),
              {{"CropStats", "VarietyID = 51"}}),
         "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TCallerTransaction caller;
        // The checks on Calls below expect some entries to be absent, so entries of the previous
        // case must not remain.
        Calls.clear();
        const TSnapshot before = Snapshot();
        const auto removed = Select(c.removed);
        EXPECT_TRUE(DeleteFromConfig(c.kind, c.id));
        // PdkStats and SapRecs change values without losing rows, and the next two checks cover
        // them.
        ExpectRemoved(before, removed, {"PdkStats", "SapRecs"});
        EXPECT_EQ(Scalar("SELECT CropCode FROM SapRecs"), "#");
        // Deleting the crop empties both the crop and the variety shown for Top. Deleting the
        // variety empties the variety only and leaves crop 5 in place.
        EXPECT_EQ(RowsOf("SELECT PdkID, CropID, VarietyID FROM PdkStats WHERE PdkID = 10"),
                  QStringList{c.kind == ckCrop ? "10|<null>|<null>" : "10|5|<null>"});
        // One chemical record hangs on the budget's wheat. The crop deletion reaches it and the
        // count falls to 0; the variety deletion leaves it, so the count stays 1.
        EXPECT_EQ(Scalar("SELECT Count(*) FROM ChemRecs WHERE PABRID = 600 AND PdkID = 10"), c.budgetRecords);
        // The crop case runs a pass in budget mode, so both the mode and the current PABRID have
        // to be back at their starting values when the call returns.
        EXPECT_FALSE(PABR::InBudgetMode());
        EXPECT_EQ(PABR::Context().CurrentPABRID, 0);
        EXPECT_EQ(Calls.last(), "Diary all");
        // Creek 2023 holds the crop but no variety, Hill 2023 the variety but no crop.
        EXPECT_EQ(Calls.contains("FPY 11/2023"), c.kind == ckCrop);
        EXPECT_EQ(Calls.contains("FPY 12/2023"), c.kind == ckVariety);
        // Only the crop deletion found a row in CropStats_Budget, so only there is the
        // paddock-year recalculated a second time for budget 600.
        EXPECT_EQ(Calls.contains("FPY 10/2024 budget 600"), c.kind == ckCrop);
    }
}

TEST_F(RecDeleteTest, PaddockDeletionForFullAndRestrictedUsers)
{
    {
        SCOPED_TRACE("full data rights: every row of the paddock, its precision data; animals moved off with IAR");
        TCallerTransaction caller;
        Registry::Entry<RecDeleteServices::TServices>().UseIAR = [] { return true; };
        const TSnapshot before = Snapshot();
        TExpected expected = {{"MapDataSets", "Area = 'Creek'"},
                              {"MapDataSnapshots", "DataSetID = 1"},
                              {"Config", "Domain LIKE 'Perennials*'"}};
        // Takes every client table with a PdkID column into the expectation, so a table added to
        // the schema later is covered without a change here. SA_AllAnimals is left out because its
        // rows are moved, not deleted.
        for (const QString &table : Tables)
            if (table.compare("SA_AllAnimals", Qt::CaseInsensitive) != 0 && HasField(table, "PdkID"))
                expected.push_back({table, "PdkID = 11"});
        const auto removed = Select(expected);
        // Select accepts conditions that find nothing, so this makes sure that Creek really has a
        // row to lose.
        ASSERT_GT(removed.at("pdkstats").size(), 0);
        EXPECT_TRUE(DeleteFromConfig(ckPaddock, CF::PdkCreek, QString(), QString(), PABR::NoPABRID, "North", "Creek"));
        ExpectRemoved(before, removed, {"SA_AllAnimals"});
        // The animal of Creek keeps its row, but both its mob and its paddock are set to -99.
        EXPECT_EQ(RowsOf("SELECT MobID, PdkID FROM SA_AllAnimals"), QStringList{"-99|-99"});
        EXPECT_TRUE(Calls.contains("FPY 11/2023"));
    }
    {
        SCOPED_TRACE("restricted, with actual records: only the precision data and non-actual rows go");
        TCallerTransaction caller;
        Restrict();
        // With this service answering false, the animal has to stay on Creek unchanged;
        // SA_AllAnimals is therefore part of the comparison this time.
        Registry::Entry<RecDeleteServices::TServices>().UseIAR = [] { return false; };
        const TSnapshot before = Snapshot();
        const auto removed = Select({{"MapDataSets", "Area = 'Creek'"},
                                     {"MapDataSnapshots", "DataSetID = 1"},
                                     {"Config", "Domain LIKE 'Perennials*'"}});
        // The call still reports success although the paddock itself and its actual records
        // remain; the result does not tell a caller that everything was removed.
        EXPECT_TRUE(DeleteFromConfig(ckPaddock, CF::PdkCreek, QString(), QString(), PABR::NoPABRID, "North", "Creek"));
        ExpectRemoved(before, removed);
    }
}

TEST_F(RecDeleteTest, PerennialCropGoesInEverySeasonAndBudgetWithItsSetup)
{
    Restrict(); // the setup goes even for a user who keeps actual records
    // The planting's map link (7001) goes with it.
    Exec("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, ObjectID, SubArea) VALUES (1, 7001, 13, 78, 0)");
    const TSnapshot before = Snapshot();
    // Of the records on paddock 13, only job 43 is expected, since it belongs to budget 600. Job
    // 44 has PABRID 0 and is left out, so the comparison fails if it disappears.
    const auto removed = Select({{"CropStats_Budget", "PdkID = 13"},
                                 {"MapLinks", "DataLinkID = 7001"},
                                 {"FertRecs", "JobNo = 43"},
                                 {"PerennialCrops", "AutoRecID = 1"},
                                 {"PerennialRowDetail", "PerennialID = 1"},
                                 {"PerennialRowSections", "PerennialID = 1"},
                                 {"Config", "Domain LIKE 'Perennials*'"},
                                 {"CropStats", "PdkID = 13"}});
    EXPECT_TRUE(DeleteFromConfig(ckPerennialCrop, CF::PerennialBlock));
    // The actual chemical record of 2023 stays for the restricted user.
    ExpectRemoved(before, removed);
    // The order is part of the check: the actual seasons ascending, then the budget. The budget
    // suffix also proves that the last recalculation ran in budget mode.
    EXPECT_EQ(Calls.filter("FPY").join(", "), "FPY 13/2023, FPY 13/2024, FPY 13/2024 budget 600");
    EXPECT_EQ(Calls.last(), "Diary all");
    EXPECT_FALSE(PABR::InBudgetMode());
    // The deletion stages rows in this table of the work database and has to leave it empty.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM PerennialWork", "VekWorkLocal"), "0");
}

TEST_F(RecDeleteTest, PaddockSeasonAndBudgetDeletions)
{
    {
        SCOPED_TRACE("Top 2024 outside budget mode: the season's records but the budget's; its crop and season rows");
        TCallerTransaction caller;
        const TSnapshot before = Snapshot();
        // The condition PABRID <> 600 covers actual records, plans and recommendations in one go,
        // and leaves out the budget's, which need a call in budget mode.
        const auto removed =
            Select(Plus(Plus(RecordRows("PdkID = 10 AND [Year] = '2024' AND PABRID <> 600"), kTopWheatDependants),
                        {{"PABR", "PABRID = 500"},
                         {"PlannedJobs", "JobNo = 20"},
                         {"CropStats", "PdkID = 10 AND [Year] = '2024'"},
                         {"fpystats", "PdkID = 10 AND [Year] = '2024'"},
                         {"MapDataSets", "DataSetID = 3"},
                         {"MapDataSnapshots", "DataSetID = 3"}}));
        EXPECT_TRUE(DeleteFromConfig(ckPaddockSeason, CF::PdkTop, "2024", QString(), PABR::NoPABRID, "North", "Top"));
        ExpectRemoved(before, removed);
    }
    {
        SCOPED_TRACE("Top 2024 in budget mode: that budget's rows of the paddock only");
        TCallerTransaction caller;
        // The mode is switched on before the snapshot and passed on again through the PABRID
        // argument below. It is global state outside the transaction, so the block has to switch
        // it off itself.
        PadGlobals::SetBudgetMode(true, CF::BudgetID);
        const TSnapshot before = Snapshot();
        const auto removed = Select({{"ChemRecs", "JobNo = 22"},
                                     {"CropStats_Budget", "PdkID = 10"},
                                     {"fpystats_Budget", "PdkID = 10"},
                                     {"MapDataSets", "DataSetID = 3"},
                                     {"MapDataSnapshots", "DataSetID = 3"}});
        EXPECT_TRUE(DeleteFromConfig(ckPaddockSeason, CF::PdkTop, "2024", QString(), CF::BudgetID, "North", "Top"));
        ExpectRemoved(before, removed);
        PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    }
    {
        SCOPED_TRACE("a restricted user keeps the actual records and crop rows; the totals are recalculated");
        TCallerTransaction caller;
        // The rollback does not undo this, so the budget block after it also runs with restricted
        // rights.
        Restrict();
        Calls.clear();
        const TSnapshot before = Snapshot();
        // Jobs 20, 21 and 23 are the rows that are not actual records. The season's crop and
        // fpystats rows stay because actual records still depend on them, which is why totals are
        // requested instead.
        const auto removed = Select({{"ChemRecs", "JobNo = 20"},
                                     {"PlannedJobs", "JobNo = 20"},
                                     {"FertRecs", "JobNo = 21"},
                                     {"PABR", "PABRID = 500"},
                                     {"ManuRecs", "JobNo = 23"},
                                     {"MapDataSets", "DataSetID = 3"},
                                     {"MapDataSnapshots", "DataSetID = 3"}});
        EXPECT_TRUE(DeleteFromConfig(ckPaddockSeason, CF::PdkTop, "2024", QString(), PABR::NoPABRID, "North", "Top"));
        ExpectRemoved(before, removed);
        EXPECT_TRUE(Calls.contains("Totals 10/2024"));
    }
    {
        SCOPED_TRACE("a budget: its records, crop and season rows, header and season marks; actuals stay");
        TCallerTransaction caller;
        const TSnapshot before = Snapshot();
        // A budget spans paddocks: job 22 lies on Top and job 43 on the perennial block. Of the
        // three season marks, only the one ending in the budget's number goes.
        const auto removed = Select({{"ChemRecs", "JobNo = 22"},
                                     {"FertRecs", "JobNo = 43"},
                                     {"CropStats_Budget", "BudgetID = 600"},
                                     {"fpystats_Budget", "BudgetID = 600"},
                                     {"PABR", "PABRID = 600"},
                                     {"Config", "Domain = 'Perennials_2024_600'"}});
        EXPECT_TRUE(DeleteFromConfig(ckBudget, CF::BudgetID));
        ExpectRemoved(before, removed);
    }
}

// Faults injected half-way: a trigger makes one statement fail.
TEST_F(RecDeleteTest, AFailureHalfWayUndoesTheWholeCall)
{
    // Taken once for the whole test. Each part has to restore this very state, so a failed
    // rollback also shows up in the parts that follow.
    const TSnapshot before = Snapshot();
    // Triggers are outside the program's dialect: a connection of its own puts them into the client file.
    auto raw = [&](const QString &SQL) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
        // Closed before the result is checked, because a failing ASSERT leaves the lambda at once
        // and would otherwise keep the connection open.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << SQL.toStdString();
    };
    auto inject = [&](const char *Table) {
        // RAISE(ABORT) undoes only the failing statement and leaves the surrounding transaction
        // open with its earlier deletions. The restored tables are thus the work of the deletion's
        // own rollback. The trigger fires per row, so the chosen table must hold at least one row
        // that the call tries to delete.
        raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'injected "
                           "fault'); END")
                .arg(QLatin1String(Table)));
    };
    // Has to run before the next inject, since all the triggers share one name.
    auto remove = [&] { raw(QStringLiteral("DROP TRIGGER InjectedFault")); };

    // A child table of the third record of a crop-wide pass: reported, then everything undone.
    inject("ChemRecsBatch");
    Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = [](int, bool &Keep, bool &) {
        Keep = false;
        return true;
    };
    auto sowing = Record(QStringLiteral("CropRecs"), QStringLiteral("JobNo = 3"));
    // This failure is reported in a trap message and turned into a false result, unlike the
    // budget-pass failures further down, which reach the caller as exceptions.
    EXPECT_FALSE(DeleteJobOrRecord(sowing.get(), DefaultRecDeleteOptions));
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().value(0).startsWith("RecDelete.DoChildTableDelete() - ChemRecsBatch"))
        << Shell.TrapTexts().join("\n").toStdString();
    remove();
    ExpectRemoved(before, {});

    // One table of an all-tables statement (a crop's season marks are cleared first, then its records).
    Shell.Traps.clear();
    inject("CottRecs");
    // The faulty table is reached through Top's cotton row, which has PdkID 10. Config marks
    // cleared before it must come back as well.
    EXPECT_FALSE(DeleteFromConfig(ckPaddock, CF::PdkTop, QString(), QString(), PABR::NoPABRID, "North", "Top"));
    EXPECT_EQ(Shell.Traps.size(), 1);
    remove();
    ExpectRemoved(before, {});

    // A statement of a budget pass that fails unreported: the exception reaches the caller after the rollback,
    // budget mode is left, the PABRID restored and the window enabled again.
    inject("CropStats_Budget");
    WindowStates.clear();
    // A value other than the usual 0, so that restoring the earlier PABRID can be told from simply
    // resetting it.
    PABR::Context().CurrentPABRID = -1;
    EXPECT_THROW(DeleteFromConfig(ckCrop, CF::CropWheat), Exception);
    EXPECT_FALSE(PABR::InBudgetMode());
    EXPECT_EQ(PABR::Context().CurrentPABRID, -1);
    EXPECT_EQ(WindowStates, (QList<bool>{false, true}));
    remove();
    ExpectRemoved(before, {});

    // The perennial deletion's budget pass: the staging rows are emptied too.
    inject("PerennialRowSections");
    EXPECT_THROW(DeleteFromConfig(ckPerennialCrop, CF::PerennialBlock), Exception);
    // The staging table belongs to the work database, so it is checked directly, in addition to
    // the comparison below.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM PerennialWork", "VekWorkLocal"), "0");
    remove();
    ExpectRemoved(before, {});

    // Nested in a caller's transaction that the caller rolls back.
    {
        TCallerTransaction caller;
        EXPECT_TRUE(DeleteFromConfig(ckBudget, CF::BudgetID));
        // Inside the caller's transaction the deletion is visible, and after the block it has
        // vanished. A deletion that committed on its own would leave the budget gone and fail the
        // last comparison.
        EXPECT_EQ(Scalar("SELECT Count(*) FROM PABR WHERE PABRID = 600"), "0");
    }
    ExpectRemoved(before, {});
}

TEST_F(RecDeleteTest, APerennialPlantedThisSeasonIsOfferedForDeletionWithItsSowing)
{
    // A new block on Top, planted (job 70, crop C) in the current season only; block 1 is in use since 2023.
    const QString season = QString::number(PadGlobals::CalculateSeason(dbUtil::GetCurrentDateTime()));
    // The fixture's data lies in 2023 and 2024. The current season has to be a later one, or
    // "planted this season only" could not be told from those rows.
    ASSERT_GT(season.toInt(), 2024);
    // Block 1 now has a crop row in 2023 and one in the current season, so its sowing, job 71, is
    // not a first planting.
    Exec("UPDATE CropStats SET [Year] = '" + season + "' WHERE PdkID = 13 AND [Year] = '2024'");
    for (const char *sql : {
             "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area) VALUES (2, 1, 10, 7, "
             "71, 5)",
             "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, PABRID) VALUES "
             "(1, 10, '%1', 'C', 7, 71, 2, 0)",
             "INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId, MainCrop, SowDepth) "
             "VALUES (1, 70, 10, '%1', 'C', 0, 7, True, 0)",
             "INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId, MainCrop, SowDepth) "
             "VALUES (1, 71, 13, '%1', 'A', 0, 7, True, 0)",
         })
        Exec(QString::fromLatin1(sql).arg(season));
    EXPECT_TRUE(JobHasNewPerennialPlanting(70));
    EXPECT_FALSE(JobHasNewPerennialPlanting(71));
    EXPECT_EQ(GetSinglePerennialID(CF::PdkTop, season, "C", 0), 2);
    // The result -999 stands for "no perennial": crop A on Top in 2024 is the wheat.
    EXPECT_EQ(GetSinglePerennialID(CF::PdkTop, "2024", "A", 0), -999);
    PABR::Context().PABRConversion = 1;
    EXPECT_FALSE(JobHasNewPerennialPlanting(70)) << "never while a job is converted";
    PABR::ResetPABRContext();

    // The dialog is expected to receive 5 for the new planting and 1 for the older block, so the
    // offer to delete the perennial adds 4 to the flags.
    const struct {
        const char *record;
        int flags;
        bool setupGoes;
    } cases[] = {{"JobNo = 70", 5, true}, {"JobNo = 71", 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        // Each case has to start with both perennials in place, since the final check counts them:
        // 2 before, 1 if the setup goes.
        TCallerTransaction caller;
        // Starts at 0, which neither case expects, so a dialog that is not shown fails the
        // comparison.
        int flags = 0;
        Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete = [&](int Flags, bool &Keep,
                                                                                bool &DeletePerennial) {
            flags = Flags;
            Keep = false;
            // Answered true in both cases. For job 71 the setup must survive all the same, because
            // the deletion may not act on an answer to something it never offered.
            DeletePerennial = true; // the answer counts only where the dialog offered it
            return true;
        };
        auto sowing = Record("CropRecs", c.record);
        EXPECT_TRUE(DeleteJobOrRecord(sowing.get(), DefaultRecDeleteOptions));
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(Scalar("SELECT Count(*) FROM PerennialCrops"), c.setupGoes ? "1" : "2");
    }
}

} // namespace

TEST_F(RecDeleteTest, TheDefaultServicesRebuildThePaddockYearSummary)
{
    // Without the test's recording hooks the deletion runs the paddock records' own cost routines: the chemical
    // costs of the paddock-year no longer count the deleted record.
    RecDeleteServices::ResetServices();
    Registry::Entry<RecDeleteServices::TServices>().SetMainWindowEnabled = [](bool) {};
    // Leaves out job 1, so the sum read before the deletion is already what the summary must show
    // after it. Coalesce gives 0 when no record remains, and rounding to two places keeps tiny
    // floating-point differences out of the text comparison.
    const QString remaining =
        QStringLiteral("SELECT Round(Coalesce(Sum(TotCst), 0), 2) FROM ChemRecs WHERE PdkID = 10 AND [Year] = '2024' "
                       "AND PABRID = 0 AND JobNo <> 1");
    const QString expected = Scalar(remaining);
    // If job 1 had no chemical cost, both sums would be equal and the final check would pass even
    // without a recalculation.
    ASSERT_NE(Scalar("SELECT Round(Coalesce(Sum(TotCst), 0), 2) FROM ChemRecs WHERE PdkID = 10 AND [Year] = '2024' "
                     "AND PABRID = 0"),
              expected)
        << "the fixture's job 1 must carry a chemical cost";
    auto chem = Record(QStringLiteral("ChemRecs"), QStringLiteral("JobNo = 1"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    ASSERT_TRUE(DeleteJobOrRecord(chem.get(), DefaultRecDeleteOptions));
    EXPECT_EQ(Scalar("SELECT Round(Chem, 2) FROM fpystats WHERE PdkID = 10 AND [Year] = '2024'"), expected);
}

TEST_F(RecDeleteTest, ASowingIsLinkedWhenItsCropHoldsRecordsOfOtherJobs)
{
    // The fixture's sowing (job 3) is on Top's crop A with the season's other jobs; a sowing of its own crop C
    // (job 70) has nothing linked; a plan sowing does not count.
    Exec("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId, MainCrop, SowDepth) VALUES "
         "(1, 70, 10, '2024', 'C', 0, 5, True, 0)");
    // A plan sowing (PABRID -1) placed on crop A, where other jobs do have records. Job 72 can
    // therefore only be refused for being a plan, not for lack of linked jobs.
    Exec("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId, MainCrop, SowDepth) VALUES "
         "(1, 72, 10, '2024', 'A', -1, 5, True, 0)");
    EXPECT_TRUE(JobHasLinkedMainCropSowing(CF::JobSowing));
    EXPECT_FALSE(JobHasLinkedMainCropSowing(70));
    EXPECT_FALSE(JobHasLinkedMainCropSowing(72));
    EXPECT_FALSE(JobHasLinkedMainCropSowing(CF::JobChemAndMach)); // no sowing in the job
    // Repeats the call that has just returned true, so the conversion value is the only thing that
    // can turn the answer to false.
    PABR::Context().PABRConversion = 1;
    EXPECT_FALSE(JobHasLinkedMainCropSowing(CF::JobSowing)) << "never while a job is converted";
    PABR::ResetPABRContext();
}
