// Detail lines of a job copied from the work tables into the record tables, the batch helpers, the inventory
// tracking rules and the labour notice.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/WorkTables.h"

using namespace PadGlobals;

namespace {

// Seeds lines in the work database, runs a copy, delete or scale helper on them, and compares the
// tables afterwards with expected text rows. Values go in through ExecValues and come back through
// Rows, which joins the columns of a row with a bar and shows NULL as a dash. The later tests
// drive the tracking rules and the labour notice, using the answers and messages kept in Shell.
// Process-wide flags and the batch tracking object are changed on the way, so the fixture resets
// them after each test; tests that turn the edit log on turn it off themselves.
const QString Work = QStringLiteral("VekWorkLocal");

class WorkTables : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The copied lines are seeded with ClientID 9, so the 1 expected at the front of the
        // results proves that a copy takes the current client and not the one in the work row.
        MultiClient::CurrentClientID = 1;
        // Kept by value, because Flags() hands out a reference through which a test changes the
        // live flags.
        SavedVersion = Version::Flags();
    }
    // These settings outlive the fixture object, so one left on would change the rules that the
    // next test in the same process sees.
    void TearDown() override
    {
        InventoryInUse = false;
        InvLocationTracking = false;
        Version::Flags() = SavedVersion;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    static QStringList Rows(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
    {
        // The name is reduced to a yes or no: QueryRows gets true for the work database and false
        // for any other name.
        return QueryRows(SQL, Database == Work);
    }
    Version::TVersionFlags SavedVersion;
    // The client's settings in its Config table, the edit log on, with the key fields of the tables it logs.
    static void EnableEditLog()
    {
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        for (const char *table : {"ChemRecsTgt", "ChemRecsBatch"})
            dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                                  "('%1', 'AutoRecID', 0, -1)")
                                       .arg(QLatin1String(table)));
        // The logger is dropped after the FieldList rows are in, so that recording is switched on
        // for the instance fetched after them.
        EditOrDelete::FreeEditOrDelete();
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    }
};

// The labour table also holds a line under key 6, which must stay behind when key 5 is copied.
TEST_F(WorkTables, CopiesConvertValuesAndBindWhatUsersType)
{
    // Texts with both quote characters are stored as typed.
    ExecValues(
        QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, HoursWorked, TotalCost, NumItems, "
                       "RatePerItem, ReceiptNumber, URI) VALUES (9, 5, 7, 4, 100, 3, 2.5, 'R''1\"', 'W1'), "
                       "(9, 5, 0, NULL, NULL, NULL, NULL, '', 'W2'), (9, 6, 8, 1, 1, 1, 1, 'other', 'W3')"),
        Work);
    // The first BatchNo differs from "Un-specified" in case and outer blanks and must still count
    // as no batch. The second starts with a blank that has to survive, so trimming may serve the
    // comparison but not the stored value.
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, Quantity, "
                              "SeedCount, Germination, ReleaseStatus, VarietyCode, URI) VALUES "
                              "(9, 11, '  un-SPECIFIED ', 50, 0, 10, NULL, NULL, '', NULL, 'W4'), "
                              "(9, 11, ' B''7\"', 50, 4, NULL, 200, 90, 'Free', 'V''x', 'W5'), "
                              "(9, 11, '', NULL, -1, 3, 0, 0, NULL, NULL, 'W6')"),
               Work);
    ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID, Result, URI) VALUES "
                              "(9, 21, 5, 80, 'W7'), (9, 21, 0, NULL, 'W8')"),
               Work);
    ExecValues(
        QStringLiteral("INSERT INTO HarvRecsMonWork (ClientID, HarvRecsKey, HarvMonId, MonItemValue, URI) VALUES "
                       "(9, 31, 2, 12.5, 'W9'), (9, 31, -3, NULL, 'W10')"),
        Work);
    // The factor 0.5 applies to hours and total cost, 4 to 2 and 100 to 50, but the item count 3
    // and the rate 2.5 are copied unscaled.
    InsertLabrRecs(5, 900, 0.5);
    InsertBatchRecs(11, 910);
    InsertChemTargetsRecs(21, 920);
    InsertHarvMonRecs(31, 930);
    // The second line shows the conversions: LabrId 0 and an empty receipt number come out as
    // NULL, while missing hours, cost, items and rate become 0.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, NumItems, RatePerItem, "
                            "ReceiptNumber FROM LabrRecs ORDER BY AutoRecID")),
        QStringList({"1|900|7|2|50|3|2.5|R'1\"", "1|900|-|0|0|0|0|-"}));
    // LocID 0 and -1 both end as NULL and 4 is kept. Missing numbers such as BatchPC, Quantity and
    // SeedCount become 0, and an empty ReleaseStatus reads as NULL.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ClientID, BatchID, BatchNo, BatchPC, LocID, Quantity, SeedCount, Germination, "
                            "ReleaseStatus, VarietyCode FROM ChemRecsBatch ORDER BY AutoRecID")),
        QStringList({"1|910|-|50|-|10|0|0|-|-", "1|910| B'7\"|50|4|0|200|90|Free|V'x", "1|910|-|0|-|3|0|0|-|-"}));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ClientID, ChemRecsKey, TargetID, Result FROM ChemRecsTgt ORDER BY AutoRecID")),
        QStringList({"1|920|5|80", "1|920|-|0"}));
    // A negative HarvMonId such as -3 is treated like 0 and stored as NULL.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, HarvRecsKey, HarvMonID, MonItemValue FROM HarvRecsMon")),
              QStringList({"1|930|2|12.5", "1|930|-|0"}));
    // Fresh URIs, never the work rows'.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(DISTINCT URI) FROM LabrRecs WHERE URI IS NOT NULL AND URI NOT LIKE 'W%'")),
        QStringLiteral("2"));
    // Counts the offenders, lines without a URI or with one taken over from the work table, so the
    // right answer is 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecsBatch WHERE URI IS NULL OR URI LIKE 'W%'")),
              QStringLiteral("0"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(WorkTables, KeysAtOrBelowZeroWriteNothing)
{
    // Lines exist under both key 0 and key 5, so a copy from 0 to 900 or from 5 to 0 would find
    // something to write if the keys were not tested first.
    ExecValues(
        QStringLiteral("INSERT INTO LabrRecsWork (WorkRecsKey, LabrId, HoursWorked) VALUES (0, 7, 1), (5, 7, 1)"),
        Work);
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (BatchID, Quantity) VALUES (0, 1), (5, 1)"), Work);
    // The pairs put zero and a negative number once on the work side and once on the target side,
    // with a valid key opposite, so both parameters are tested separately.
    for (const auto &[work, target] : {std::pair{0, 900}, {5, 0}, {-1, 900}, {5, -2}}) {
        InsertLabrRecs(work, target, 1);
        InsertBatchRecs(work, target);
        InsertChemTargetsRecs(work, target);
        InsertHarvMonRecs(work, target);
    }
    for (const char *table : {"LabrRecs", "ChemRecsBatch", "ChemRecsTgt", "HarvRecsMon"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"))
            << table;
}

TEST_F(WorkTables, CopiesAreLoggedByTheNewKeysOutsideSedrowick)
{
    EnableEditLog();
    // This stored line has ChemRecsKey 5, the same number as the work key. Logging by the work key
    // would pick up this line, whereas logging by the new key 920 finds the two copied ones.
    ExecValues(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 5, 1)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ChemRecsKey, TargetID) VALUES (5, 2), (5, 3)"), Work);
    InsertChemTargetsRecs(5, 920);
    const QString logged = QStringLiteral("SELECT Count(*) FROM EditDelete WHERE TableName = 'ChemRecsTgt'");
    // Two copied lines are logged; the row that already had the work key's number is not.
    EXPECT_EQ(Scalar(logged), QStringLiteral("2"));
    // With UseCropOnly on and UseViticulture off the copy still writes its two lines, but the log
    // count stays at 2.
    Version::Flags().UseCropOnly = true;
    Version::Flags().UseViticulture = false;
    InsertChemTargetsRecs(5, 921);
    EXPECT_EQ(Scalar(logged), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecsTgt WHERE ChemRecsKey = 921")), QStringLiteral("2"));
    // Recording is switched off here because TearDown does not do it.
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);
}

TEST_F(WorkTables, BatchLinesDeletedReplacedAndScaled)
{
    EnableEditLog();
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, BatchID, BatchNo) VALUES (1, 7, 'A'), (1, 7, 'B'), "
                              "(1, 8, 'C')"));
    // Key 7 removes lines A and B and logs both as 'D'. Key 0 is ignored, so C remains and the log
    // count stays at 2.
    DeleteBatchRecs(7);
    DeleteBatchRecs(0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT BatchNo FROM ChemRecsBatch")), QStringList({"C"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM EditDelete WHERE TableName = 'ChemRecsBatch' AND "
                                    "EditOrDelete = 'D'")),
              QStringLiteral("2"));
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);

    // X is the plain case, Y lacks a percentage, Z lacks a quantity, and W and V belong to other
    // batch IDs.
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (BatchID, BatchNo, BatchPC, Quantity) VALUES "
                              "(3, 'X', 25, 10), (3, 'Y', NULL, 10), (3, 'Z', 25, NULL), (4, 'W', 25, 10), "
                              "(5, 'V', 50, 1)"),
               Work);
    // The quantity becomes the percentage of the given total, so X gets 200 * 25 / 100 = 50 and
    // its former 10 is not used. Y and Z keep what they had, since one of the two values is NULL.
    // ID 0 changes nothing.
    ApplyBatchPercentagesToQuantity(3, 200);
    ApplyBatchPercentagesToQuantity(0, 200);
    const QString quantities = QStringLiteral("SELECT BatchNo, Quantity FROM ChemRecsBatchWork ORDER BY BatchNo");
    EXPECT_EQ(Rows(quantities, Work), QStringList({"V|1", "W|10", "X|50", "Y|10", "Z|-"}));
    // Takes no batch ID: the factor multiplies the lines of IDs 3, 4 and 5 alike, X from 50 to -25
    // and V from 1 to -0.5. A NULL quantity stays NULL.
    ScaleBatchWorkQuantities(-0.5);
    EXPECT_EQ(Rows(quantities, Work), QStringList({"V|-0.5", "W|-5", "X|-25", "Y|-5", "Z|-"}));

    // One line holding the whole quantity replaces the ID's lines; "Un-specified" is no batch.
    const struct {
        QString batchNo;
        // The BatchNo as Rows prints it, hence a dash where NULL is expected.
        QString stored;
    } cases[] = {{QStringLiteral(" un-specified"), QStringLiteral("-")},
                 {QString(), QStringLiteral("-")},
                 {QStringLiteral("L'9\""), QStringLiteral("L'9\"")}};
    // ID 3 is used in each pass. The first pass must clear X, Y and Z and the later ones the line
    // of the pass before, otherwise more than one row would come back.
    for (const auto &c : cases) {
        InsertBatchWorkRec(3, c.batchNo, 12.5);
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT BatchNo, BatchPC, LocID, Quantity, SeedCount, Germination, ReleaseStatus, "
                                "VarietyCode FROM ChemRecsBatchWork WHERE BatchID = 3"),
                 Work),
            QStringList({c.stored + QStringLiteral("|100|-|12.5|0|0|-|-")}));
    }
    DeleteBatchWorkRec(3);
    EXPECT_EQ(Rows(QStringLiteral("SELECT BatchID FROM ChemRecsBatchWork ORDER BY BatchID"), Work),
              QStringList({"4", "5"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// The rules look at the batch first and at the location after it. When both are missing, just the
// batch question appears, and the location is not reached.
TEST_F(WorkTables, TrackingRulesAskInTheirOrder)
{
    // Has to be on for the table below, because without inventory the rules pass whatever the
    // flags say.
    InventoryInUse = true;
    BatchNoTracking::CreateInventoryBatchNoTracking(false)->Mandatory = true;
    const int all = itCheckBatch | itAskBatch | itCheckLocation | itAskLocation;
    const struct {
        const char *name;
        bool batchTracked, locationTracked;
        int flags;
        QString batch, location;
        // Replies handed to the questions in turn: 6 is Yes and 7 is No, as the case names show.
        // An empty list goes with cases in which no question may appear.
        QList<int> answers;
        // result tells whether the rules are met and goOn whether the user chose to continue
        // regardless. Yes to a question therefore gives false and true, and goOn stays false when
        // the rules are met.
        bool result, goOn;
        QStringList asked; // the first words of each question's text
    } cases[] = {
        {"batch missing, asked, Yes", true, true, all, QString(), QString(), {6}, false, true, {"batch numbers"}},
        {"batch missing, asked, No",
         true,
         true,
         all,
         QStringLiteral("  "),
         QStringLiteral("Shed"),
         {7},
         false,
         false,
         {"batch numbers"}},
        {"batch missing, not asked", true, true, itCheckBatch, QString(), QString(), {}, false, false, {}},
        {"batch not tracked, location missing",
         false,
         true,
         all,
         QString(),
         QString(),
         {6},
         false,
         true,
         {"storage locations"}},
        {"(space) empties the location",
         false,
         true,
         all,
         QStringLiteral(" (SPACE) "),
         QStringLiteral("Shed"),
         {7},
         false,
         false,
         {"storage locations"}},
        {"both given", true, true, all, QStringLiteral("B1"), QStringLiteral("Shed"), {}, true, false, {}},
        {"nothing tracked", false, false, all, QString(), QString(), {}, true, false, {}},
        {"batch not checked", true, false, itCheckLocation, QString(), QString(), {}, true, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The tracking object is shared, so its switch is set anew for each case instead of
        // carrying over from the previous one.
        BatchNoTracking::InventoryBatchNoTracking()->Mandatory = c.batchTracked;
        InvLocationTracking = c.locationTracked;
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        // Starts as the opposite of the expected value, so the check fails if the call leaves the
        // variable untouched.
        bool goOn = !c.goOn;
        EXPECT_EQ(ValidateInvTrackingRules(QStringLiteral("Spray"), c.flags, c.batch, goOn, c.location), c.result);
        EXPECT_EQ(goOn, c.goOn);
        QStringList asked;
        for (const auto &m : Shell.Messages) {
            EXPECT_EQ(m.Caption, QStringLiteral("Spray"));
            EXPECT_EQ(m.Heading, QStringLiteral("Please Note"));
            // The preset answer is 7, No, so continuing without the missing entry takes a
            // deliberate choice.
            EXPECT_EQ(m.DefaultResult, 7);
            // Cuts out the words between "require " and " when", which leaves "batch numbers" or
            // "storage locations" and keeps the table free of the full message text.
            asked << m.Text.section(QStringLiteral("require "), 1).section(QStringLiteral(" when"), 0, 0);
        }
        EXPECT_EQ(asked, c.asked);
    }
    // Only for actuals: a plan being entered passes without a question.
    BatchNoTracking::InventoryBatchNoTracking()->Mandatory = true;
    PABR::Context().CurrentPABRMode = PABR::ptPlan;
    Shell.Messages.clear();
    // Set to true first, to show that a passing check also resets it to false.
    bool goOn = true;
    EXPECT_TRUE(ValidateInvTrackingRules(QString(), all | itActualsOnly, QString(), goOn, QString()));
    EXPECT_FALSE(goOn);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    PABR::Context().CurrentPABRMode = PABR::ptActual;
    // The same itActualsOnly flag no longer exempts the entry once the mode is actual. Without
    // itAskBatch the missing batch fails straight away.
    EXPECT_FALSE(ValidateInvTrackingRules(QString(), itCheckBatch | itActualsOnly, QString(), goOn, QString()));
    // Without inventory nothing is mandatory.
    InventoryInUse = false;
    // Mandatory is still true and all flags are given, so the pass comes from InventoryInUse
    // alone.
    EXPECT_TRUE(ValidateInvTrackingRules(QString(), all, QString(), goOn, QString()));
}

TEST_F(WorkTables, LabourNoticeOnceAndOnlyWithLabourLines)
{
    ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (WorkRecsKey, LabrId) VALUES (5, 1)"), Work);
    bool shown = false;
    // Key 6 has no labour lines. The flag must stay false here, or the notice due for key 5 would
    // be lost.
    ShowLabourRecordsNotice(6, shown);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The first call shows the message and sets the flag; the second sees the flag and stays
    // silent, which is why one message is expected.
    ShowLabourRecordsNotice(5, shown);
    ShowLabourRecordsNotice(5, shown);
    EXPECT_TRUE(shown);
    // An ASSERT, because the lines after it index the first message and must not run on an empty
    // list.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please verify that your Staff/Labour and Contract records are "
                                                     "correct before saving your changes."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
}

} // namespace
