// The batch and location picker's rules: captions and texts of its three configurations, the inventory rows it
// offers by the job date (expired, later and finished rows left out), the proposal for a new row, the questions,
// and the marking of unspecified batches and locations in the work rows.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/BatchNoTracking.h"
#include "vek/entry/PickBatchNos.h"
#include "vek/inventory/InvStock.h"

using namespace PickBatchNos;

namespace {

// Checks the picker's functions directly, without opening its form. SetUp switches on batch rules
// for herbicides and stores six inventory rows of consumable 301 whose dates lie around JobDay, so
// each lookup result follows from which rows qualify on that day. The lookup tests run the SQL
// text that LookupSQL returns, while the marking test works on rows in the work database. The
// batch rules are one shared object, created in SetUp and freed in TearDown, and a test may change
// them in between.
const TDateTime JobDay = 45453; // 10/06/2024
// The first flag turns batch numbers on, the second locations.
const TBatchConfig Both{true, true}, BatchOnly{true, false}, LocationOnly{false, true}, Neither{false, false};

class PickBatchNosTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        // Both flags are set here; clearing the herbicide one alone is enough to make batches read
        // as unspecified, as a later test shows.
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES (1, 301, "
                            "'Glyphosate', 2, 'H')"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Shed')"));
        // Two batches in the shed and one without a store; an expired one, a later purchase, a finished one.
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, BatchNo, LocID, ExpieryDate, Finished) VALUES "
            "(1, 301, 45400, 100, 'G-17', 3, 45800, 0), (1, 301, 45401, 50, 'G-18', 3, NULL, 0), "
            "(1, 301, 45402, 20, 'G-18', NULL, NULL, 0), (1, 301, 45300, 10, 'G-01', 3, 45450, 0), "
            "(1, 301, 45460, 10, 'G-19', 3, NULL, 0), (1, 301, 45403, 10, 'G-02', 3, NULL, -1)"));
    }
    void TearDown() override
    {
        // Freed after each test so that a changed herbicide flag does not reach the next one.
        BatchNoTracking::FreeInventoryBatchNoTracking();
        TVekDataFixture::TearDown();
    }
    // Wraps the lookup as a derived table and gives each row as "BatchNo|Location|LocID". The
    // outer query sorts nothing, so the lists compared below depend on the order the lookup
    // yields.
    static QStringList Offered(const TBatchConfig &Config, bool LeaveOutFinished = true,
                               int Kind = InvStock::ikChemical)
    {
        return QueryRows(QStringLiteral("SELECT BatchNo, Location, LocID FROM (%1) AS l")
                             .arg(LookupSQL(301, Kind, JobDay, LeaveOutFinished, Config)));
    }
};

TEST_F(PickBatchNosTest, CaptionsAndTextsOfTheThreeConfigurations)
{
    // With neither batches nor locations tracked, the picker words everything as if both were.
    const struct {
        TBatchConfig Config;
        const char *Form, *Column, *Display, *Summary;
    } cases[] = {
        {Both, "Pick Batch Numbers and Locations", "Batch Number and Location", "G-17 / Shed", "G-17 / Shed"},
        {Neither, "Pick Batch Numbers and Locations", "Batch Number and Location", "G-17 / Shed", "G-17 / Shed"},
        {BatchOnly, "Pick Batch Numbers", "Batch Number", "G-17", "G-17"},
        {LocationOnly, "Pick Locations", "Location", "Shed", "Shed"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Captions(c.Config).Form, QLatin1String(c.Form));
        EXPECT_EQ(Captions(c.Config).Column, QLatin1String(c.Column));
        EXPECT_EQ(DisplayText(QStringLiteral("G-17"), QStringLiteral("Shed"), c.Config), QLatin1String(c.Display));
        EXPECT_EQ(SummaryText({{QStringLiteral("G-17"), QStringLiteral("Shed"), 3}}, c.Config),
                  QLatin1String(c.Summary));
    }
    // Long names are cut; no store reads "Un-specified"; several rows; none.
    EXPECT_EQ(SummaryText({{QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("Northern shed"), 3}}, Both),
              QStringLiteral("ABCDEFGHIJK... / Northern s..."));
    // Location id -2 counts as no store even though the row carries the name Shed. A batch keeps
    // 11 characters before the dots and a location 10, so "Un-specified" with its 12 is cut in
    // both places, each at its own length.
    EXPECT_EQ(SummaryText({{QString(), QStringLiteral("Shed"), -2}}, Both),
              QStringLiteral("Un-specifie... / Un-specifi...")); // cut like any text
    // Two rows give the fixed text even when both are empty; their contents are not looked at for
    // a common value.
    EXPECT_EQ(SummaryText({{}, {}}, Both), QStringLiteral("(Multiple)"));
    EXPECT_EQ(SummaryText({}, Both), QString());
    // Case and surrounding blanks do not matter for the batch text, and the stock marker is
    // compared with a tolerance, since it is a floating-point value.
    EXPECT_TRUE(IsUnspecifiedBatch(QStringLiteral(" un-SPECIFIED ")));
    EXPECT_TRUE(IsUnknownStock(UnknownStockOnHand + 0.00000001));
    EXPECT_FALSE(IsUnknownStock(0));
}

TEST_F(PickBatchNosTest, InventoryRowsOfferedByTheJobDay)
{
    // On day 45453, G-01 has expired (45450), G-19 is not yet bought (45460) and G-02 is finished.
    // G-18 comes twice because its rows differ in location, and the NULL location reads as
    // "Un-specified" with id -2.
    EXPECT_EQ(Offered(Both), (QStringList{"G-17|Shed|3", "G-18|Shed|3", "G-18|Un-specified|-2"}));
    // Without locations the two G-18 rows become equal and are offered once.
    EXPECT_EQ(Offered(BatchOnly), (QStringList{"G-17|Un-specified|-2", "G-18|Un-specified|-2"}));
    EXPECT_EQ(Offered(Both, false).size(), 4); // the finished batch too
    // An untracked type reads every batch as unspecified.
    BatchNoTracking::InventoryBatchNoTracking()->Chemicals.Herbicide.Mandatory = false;
    // G-17 and G-18 in the shed now differ in nothing that is shown, so they merge into one row,
    // leaving one row per location.
    EXPECT_EQ(Offered(LocationOnly), (QStringList{"Un-specified|Shed|3", "Un-specified|Un-specified|-2"}));
}

TEST_F(PickBatchNosTest, SeedIsLookedUpByItsVarietyOnlyOtherKindsByTheirConsumable)
{
    // Variety 301 (seed, in the silo) and consumable 301 (in the shed) share a number.
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 4, 'Silo')"));
    // The seed row has no ConID and the chemical rows have no VarietyID, so a lookup that matched
    // the number in the wrong column would bring in the other store.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, VarietyID, TheDate, Quantity, BatchNo, LocID) "
                              "VALUES (1, NULL, 301, 45400, 500, 'S-1', 4)"));
    // DISTINCT because the shed holds two offered batches of the consumable; the test is about
    // stores alone.
    const auto locations = [](int Kind) {
        return QueryRows(QStringLiteral("SELECT DISTINCT Location FROM (%1) AS l ORDER BY Location")
                             .arg(LookupSQL(301, Kind, JobDay, true, Both)));
    };
    EXPECT_EQ(locations(InvStock::ikSeed), QStringList{"Silo"});
    for (int kind : {InvStock::ikChemical, InvStock::ikFertiliser, InvStock::ikSundry})
        EXPECT_EQ(locations(kind), (QStringList{"Shed", "Un-specified"})) << kind;
}

TEST_F(PickBatchNosTest, ProposalQuestionsAndMarks)
{
    // 150 kg with 100 kg in one row: the new row proposes the rest.
    const TProposal p = ProposeNewRow(150, 100, 100.0 * 100 / 150);
    // 150 - 100 leaves 50 kg, and the 66.67 % already given leaves 33.33 %.
    EXPECT_DOUBLE_EQ(p.Quantity, 50);
    EXPECT_NEAR(p.BatchPC, 33.333333, 1e-6);
    // Both totals are over their limit (160 of 150 kg, 110 of 100 %), and the proposal stops at 0
    // instead of going to -10.
    const TProposal none = ProposeNewRow(150, 160, 110);
    EXPECT_EQ((QList<double>{none.Quantity, none.BatchPC}), (QList<double>{0, 0}));
    // Quantity and percentage are both off here, and the quantity is the one asked about; the
    // percentage gets its own question once the quantity agrees.
    EXPECT_TRUE(
        TotalsQuestion(150, 100, 66.7, QStringLiteral("kg"))
            .startsWith(QStringLiteral("The Total Quantity specified for this Item does not equal 150.000 kg\n\n")));
    EXPECT_TRUE(TotalsQuestion(150, 150, 90, QStringLiteral("kg"))
                    .startsWith(QStringLiteral("The Total percentage specified for this Item does not equal 100%")));
    // A difference of 0.0000001 kg counts as equal, so rounding in the sums raises no question.
    EXPECT_EQ(TotalsQuestion(150, 150.0000001, 100, QStringLiteral("kg")), QString());
    EXPECT_TRUE(IncompleteQuestion(LocationOnly).contains(QStringLiteral("require storage locations when")));
    EXPECT_TRUE(
        IncompleteQuestion(Both).contains(QStringLiteral("without selecting a batch number and storage location")));
    EXPECT_EQ(IncompleteQuestion(Neither), QString());

    const QString work = QStringLiteral("VekWorkLocal");
    // Quantities 1, 2 and 3 serve as row labels: the queries below sort by them, so each result
    // stays in the order of this insert.
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, LocID, Quantity) VALUES "
                              "(1, 9, NULL, NULL, 1), (1, 9, 'G-17', 3, 2), (1, 8, NULL, 0, 3)"),
               work);
    // A NULL location becomes -2 but a location of 0 stays 0; the filled row is left alone.
    MarkUnspecified();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchNo, LocID FROM ChemRecsBatchWork ORDER BY Quantity"), true),
              (QStringList{"Un-specified|-2", "G-17|3", "Un-specified|0"}));
    // Clearing turns both -2 and 0 into NULL, so it is no exact undo: the third row began with
    // location 0 and ends with none.
    ClearUnspecified();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchNo, LocID FROM ChemRecsBatchWork ORDER BY Quantity"), true),
              (QStringList{"-|-", "G-17|3", "-|-"}));
}

} // namespace
