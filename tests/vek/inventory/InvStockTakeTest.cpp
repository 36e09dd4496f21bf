// The register's statement and deletions, and the stock take: the rows it lists per location, batch and type, the
// stock on hand it writes to the work table, Escape half-way, the variances and tolerance decisions, and the
// adjustment records, all or none.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Registry.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/InvRegister.h"
#include "vek/inventory/InvSOHReport.h"
#include "vek/inventory/InvStockTake.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const TDateTime Today = 46020; // 29 December 2025

// Seeds two consumables, two stores and four stock rows, and fixes the clock at noon of Today. The
// stock works out as 100 - 10 = 90 for batch G-17 in Shed A, 50 for G-18 in Shed B and 20 for the
// twine, which has neither batch nor store. The tests below build on these figures.
class InvStockTakeTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Registry::Entry<dbUtil::TClock>() = [] { return TDateTime(46020.5); };
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        // The twine's name holds both kinds of quote, a semicolon and "%2". QString::arg would
        // take the latter for a place marker if the name were put into a text that is filled in
        // again later.
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, Cost) VALUES "
                                  "(1, 301, 'Glyphosate', 2, 'H', 8), (1, 305, 'Twine \"O''Brien\"; %2', 4, NULL, 2)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (1, 3, 'Shed A', 0, -1), (1, 4, 'Shed B', 0, -1)"));
        // Glyphosate: batch G-17 bought into Shed A and partly written off, G-18 into Shed B; twine without a batch.
        ExecValues(QStringLiteral(
            "INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, TheDate, Quantity, Cost, BatchNo, LocID, "
            "Purchase, TransactionType) VALUES "
            "(1, 701, 801, 301, 46000, 100, 8, 'G-17', 3, -1, 'P'), (1, 702, 802, 301, 46005, -10, 8, 'G-17', 3, 0, "
            "'W'), (1, 703, 803, 301, 46006, 50, 9, 'G-18', 4, -1, 'P'), (1, 704, 804, 305, 46001, 20, 2, NULL, NULL, "
            "-1, 'P')"));
    }
    // The clock, the batch rules and the location flag are shared by the whole process, so they
    // are put back here. A test that switches location tracking on relies on this.
    void TearDown() override
    {
        Registry::Entry<dbUtil::TClock>() = nullptr;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        ProgramOptions::Flags().InvLocationTracking = false;
        TVekDataFixture::TearDown();
    }
    // Selects everything the fixture holds: both stores, both item types and -2, which stands for
    // stock without a location. Tests narrow the returned copy.
    static InvStockTake::TSelection All(bool Locations = false)
    {
        InvStockTake::TSelection s;
        s.LocationTracking = Locations;
        s.Locations = {-2, 3, 4};
        s.Types = {2, 4};
        return s;
    }
};

TEST_F(InvStockTakeTest, TheRegistersOrdersAndFilters)
{
    // An unknown tag such as 99 gets the same order as tag 0. SortFieldNames gives the same fields
    // as the statement's order, but without DESC.
    const struct {
        int Tag;
        const char *Order;
    } orders[] = {{0, "TheDate DESC,InventoryID DESC,DisplayItem,BatchNo,Destination"},
                  {5, "Destination,DisplayItem,BatchNo,TheDate DESC,InventoryID DESC"},
                  {12, "CertificationNo,SeedGeneration,DisplayItem,BatchNo,Destination,TheDate DESC,InventoryID DESC"},
                  {99, "TheDate DESC,InventoryID DESC,DisplayItem,BatchNo,Destination"}};
    for (const auto &o : orders)
        EXPECT_TRUE(InvRegister::RegisterSQL(false, false, o.Tag, Today).endsWith(QLatin1String(o.Order))) << o.Tag;
    EXPECT_EQ(InvRegister::SortFieldNames(5), (QStringList{"Destination", "DisplayItem", "BatchNo", "TheDate",
                                                           "InventoryID"}));
    // Every order runs; the filters keep unbatched rows and drop consumed batches and rows older than a year.
    ExecValues(QStringLiteral("UPDATE Inventory SET Finished = -1 WHERE BatchNo = 'G-18'"));
    // Row 705 is 1020 days old and has neither batch nor flag. Row 706 is 320 days old and flagged
    // as consumed, but its batch is an empty string, so it tests the rule that unbatched rows are
    // kept.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, InventoryID, ConID, TheDate, Quantity, BatchNo, "
                              "Finished) VALUES (1, 705, 305, 45000, 1, NULL, NULL), (1, 706, 305, 45700, 1, '', -1)"));
    // With both filters off, each order has to run and return all six rows: the fixture's four and
    // the two added above.
    for (const auto &o : InvRegister::SortOrders())
        EXPECT_EQ(QueryRows(InvRegister::RegisterSQL(false, false, o.Tag, Today)).size(), 6) << o.Tag;
    // The register's statement is wrapped as a subquery, so the test can sort by ID and compare
    // the filters without depending on the register's own order.
    auto ids = [](bool Consumed, bool Old) {
        QStringList out;
        for (const QString &row : QueryRows(QStringLiteral("SELECT InventoryID FROM (") +
                                            InvRegister::RegisterSQL(Consumed, Old, 0, Today) +
                                            QStringLiteral(") ORDER BY InventoryID")))
            out << row;
        return out;
    };
    // A row without a batch whose flag was never set is hidden as well: neither test holds for NULL.
    EXPECT_EQ(ids(true, false), (QStringList{"701", "702", "704", "706"}));
    // The age filter alone drops row 705. Row 703 returns, because its consumed batch matters to
    // the other filter.
    EXPECT_EQ(ids(false, true), (QStringList{"701", "702", "703", "704", "706"}));
    EXPECT_EQ(InvRegister::QuantityText(2.5, false, QStringLiteral("L")), QStringLiteral("2.50 L"));
    EXPECT_EQ(InvRegister::CostText(3, false, QString()), QStringLiteral("$3.00"));
    EXPECT_EQ(InvRegister::CostText(6.5, false, QStringLiteral("L")), QStringLiteral("$6.50 / L"));
}

TEST_F(InvStockTakeTest, DeletingATransferTakesBothHalvesAndAPurchaseItsActivesOrNothing)
{
    // The two halves of a transfer share job number 900 and move 5 from one store to the other.
    // Deleting one half alone would change the total stock.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, TheDate, Quantity, "
                              "LocID, Purchase, TransactionType) VALUES (1, 710, 900, 305, 46010, -5, 3, 0, 'T'), "
                              "(1, 711, 900, 305, 46010, 5, 4, 0, 'T')"));
    ExecValues(QStringLiteral("INSERT INTO InvActiveIngredients (InventoryID, ActiveID, URI) VALUES (701, 1, 'a'), "
                              "(703, 2, 'b')"));
    // Row 711 is named, yet 710 goes as well, found through the shared job number.
    InvRegister::DeleteRegisterRow({711, 900, false, true}, true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM Inventory WHERE MergeJobNo = 900")), QStringList{"0"});
    // An adjustment goes alone.
    InvRegister::DeleteRegisterRow({702, 802, false, false}, true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT InventoryID FROM Inventory ORDER BY InventoryID")),
              (QStringList{"701", "703", "704"}));
    // The actives' delete fails: the purchase stays with them.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON InvActiveIngredients BEGIN SELECT "
                              "RAISE(ABORT, 'injected fault'); END"));
    // The trigger aborts the delete of the active ingredients. The purchase must still be there
    // afterwards, so both deletes have to belong to one transaction.
    EXPECT_ANY_THROW(InvRegister::DeleteRegisterRow({701, 801, true, false}, true));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM Inventory WHERE InventoryID = 701")), QStringList{"1"});
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    // With the trigger gone the same call succeeds and removes the purchase together with its own
    // ingredients. Those of purchase 703 stay.
    InvRegister::DeleteRegisterRow({701, 801, true, false}, true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT InventoryID FROM InvActiveIngredients")), QStringList{"703"});
}

TEST_F(InvStockTakeTest, GenerationListsTheChosenRowsWithTheirStock)
{
    const QString columns = QStringLiteral("SELECT ConID, Consumable, Location, LocID, BatchNo, SOH, Finished, Type "
                                           "FROM InvSOH ORDER BY Consumable, BatchNo");
    // The return value is the number of rows listed. Without location tracking the location is
    // NULL and its ID 0, while batches of one item remain separate rows.
    EXPECT_EQ(InvStockTake::Generate(All(), true, 46020.5), 3);
    EXPECT_EQ(QueryRows(columns, true), (QStringList{"301|Glyphosate|-|0|G-17|90|False|2",
                                                     "301|Glyphosate|-|0|G-18|50|False|2",
                                                     "305|Twine \"O'Brien\"; %2|-|0|-|20|False|4"}));
    // By location: the twine has none; a location or type not ticked lists nothing of it.
    ProgramOptions::Flags().InvLocationTracking = true;
    // Ticking Shed A and the unspecified location drops G-18, which is in Shed B. The twine now
    // appears as "Un-specified" with a NULL location ID, not with the -2 used in the selection.
    InvStockTake::TSelection s = All(true);
    s.Locations = {3, -2};
    EXPECT_EQ(InvStockTake::Generate(s, true, 46020.5), 2);
    EXPECT_EQ(QueryRows(columns, true), (QStringList{"301|Glyphosate|Shed A|3|G-17|90|False|2",
                                                     "305|Twine \"O'Brien\"; %2|Un-specified|-|-|20|False|4"}));
    // No ticked location means no rows; an empty list is not read as "all".
    s.Locations.clear();
    EXPECT_EQ(InvStockTake::Generate(s, true, 46020.5), 0);
    s = All(true);
    s.Types = {4};
    // Item and type must both fit. Item 301 is of type 2, so it gives nothing while type 4 alone
    // is ticked and its two batches once type 2 is.
    s.ItemID = 301;
    EXPECT_EQ(InvStockTake::Generate(s, true, 46020.5), 0);
    s.Types = {2};
    EXPECT_EQ(InvStockTake::Generate(s, true, 46020.5), 2);
    // Escape after the first row leaves the work table empty.
    EXPECT_EQ(InvStockTake::Generate(All(), true, 46020.5, [](int Row, int) { return Row < 1; }), 0);
    // The callback lets row 0 pass and stops at row 1. The zero result has to agree with the
    // table, so rows written before the stop must not remain in it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM InvSOH"), true), QStringList{"0"});
}

TEST_F(InvStockTakeTest, VariancesDecisionsAndUnresolvedRows)
{
    // The difference is observed minus calculated, and each figure is rounded on its own. For 8
    // and 8.05 at cost 1 the quantity 0.05 shows as 0.1, but the value stays 0.05 and the
    // percentage is 0.625, shown as 0.63; both come from the unrounded difference. With nothing
    // calculated there is no base to divide by, so a surplus counts as 100 percent, and 0 against
    // 0 as 0.
    const struct {
        double Calc, Observed, Cost;
        InvStockTake::TVariances Expected;
    } variances[] = {{10, 12, 2.5, {2, 5, 20}},
                     {0, 5, 3, {5, 15, 100}},
                     {0, 0, 3, {0, 0, 0}},
                     {3, 2, 0.005, {-1, -0.01, -33.33}},
                     {8, 8.05, 1, {0.1, 0.05, 0.63}}};
    for (const auto &v : variances) {
        const InvStockTake::TVariances got = InvStockTake::Variances(v.Calc, v.Observed, v.Cost);
        EXPECT_DOUBLE_EQ(got.Quantity, v.Expected.Quantity) << v.Calc << " " << v.Observed;
        EXPECT_DOUBLE_EQ(got.Value, v.Expected.Value) << v.Calc << " " << v.Observed;
        EXPECT_DOUBLE_EQ(got.Percent, v.Expected.Percent) << v.Calc << " " << v.Observed;
    }
    // Both have 5 percent, within the limit of 10, so the value decides: -4 is inside and -12
    // outside by its size, whatever its sign. Inside the limits an empty decision becomes "I".
    // Outside them an "I" is taken back to empty, while "S", "W" and "A" are left as they are.
    const InvStockTake::TVariances small{1, -4, 5}, large{1, -12, 5};
    const struct {
        const char *Decision;
        InvStockTake::TVariances V;
        const char *Expected;
    } decisions[] = {{"", small, "I"}, {"I", small, "I"}, {"I", large, ""}, {"", large, ""},
                     {"S", small, "S"}, {"W", large, "W"}, {"A", large, "A"}};
    for (const auto &d : decisions)
        EXPECT_EQ(InvStockTake::ToleranceDecision(QLatin1String(d.Decision), d.V, 10, 10), QLatin1String(d.Expected))
            << d.Decision;
    // A row stays unresolved without a count, without a decision, or without the third argument's
    // number. "W" also needs a text, and one of blanks alone does not count; "I" needs none.
    EXPECT_TRUE(InvStockTake::IsUnresolved(std::nullopt, QStringLiteral("I"), 1, QString()));
    EXPECT_TRUE(InvStockTake::IsUnresolved(1, QString(), 1, QString()));
    EXPECT_TRUE(InvStockTake::IsUnresolved(1, QStringLiteral("W"), 1, QStringLiteral("  ")));
    EXPECT_TRUE(InvStockTake::IsUnresolved(1, QStringLiteral("I"), std::nullopt, QString()));
    EXPECT_FALSE(InvStockTake::IsUnresolved(1, QStringLiteral("I"), 1, QString()));
    EXPECT_FALSE(InvStockTake::IsUnresolved(1, QStringLiteral("W"), 1, QStringLiteral("broken")));
}

TEST_F(InvStockTakeTest, AdjustingWritesACopyOfTheLatestRowPerDifferenceOrNothing)
{
    InvStockTake::Generate(All(), true, 46020.5);
    // G-17 counted empty, G-18 counted as calculated, the twine counted 25.
    ExecValues(QStringLiteral("UPDATE InvSOH SET ObservedSOH = 0 WHERE BatchNo = 'G-17'"), QStringLiteral("VekWork"));
    // The count differs from 50 by a ten-millionth. That is treated as equal, so this batch must
    // not get an adjustment.
    ExecValues(QStringLiteral("UPDATE InvSOH SET ObservedSOH = 50.0000001 WHERE BatchNo = 'G-18'"),
               QStringLiteral("VekWork"));
    ExecValues(QStringLiteral("UPDATE InvSOH SET ObservedSOH = 25 WHERE ConID = 305"), QStringLiteral("VekWork"));
    // The order matters to the fault below: Glyphosate comes before the twine, so one adjustment
    // has been written when the twine's fails.
    const QList<InvStockTake::TCountedRow> rows = InvStockTake::CountedRows(QStringLiteral("Consumable, BatchNo"), {});
    ASSERT_EQ(rows.size(), 3);

    // A fault at the second adjustment leaves every row as it was.
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM Inventory ORDER BY InvID"));
    // The trigger fires for the twine's insert alone. Comparing whole rows before and after shows
    // that the first adjustment and any flag set with it are undone too.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON Inventory WHEN NEW.ConID = 305 BEGIN "
                              "SELECT RAISE(ABORT, 'injected fault'); END"));
    EXPECT_ANY_THROW(InvStockTake::AdjustStock(rows, false, Today));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM Inventory ORDER BY InvID")), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));

    // Three rows were counted and two differ, so two adjustments are written.
    EXPECT_EQ(InvStockTake::AdjustStock(rows, false, Today), 2);
    // The quantity is the count minus the calculated stock: 0 - 90 = -90 and 25 - 20 = 5. Cost,
    // batch and store come from the item's latest row, but the purchase flag is not carried over.
    // Both new numbers lie above 804, the highest number in the fixture's rows.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, TheDate, Quantity, Cost, BatchNo, LocID, Purchase, "
                                       "UseThisCost, Package, TransactionType, InventoryID > 804, MergeJobNo > 804, "
                                       "URI IS NOT NULL FROM Inventory WHERE InvID > 4 ORDER BY InvID")),
              (QStringList{"301|29/12/2025|-90|8|G-17|3|False|False|||-1|-1|-1",
                           "305|29/12/2025|5|2|-|-|False|False|||-1|-1|-1"}));
    // The emptied batch's rows are totally consumed; the other batch and the twine are not.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchNo, Finished FROM Inventory WHERE InvID <= 4 ORDER BY InvID")),
              (QStringList{"G-17|True", "G-17|True", "G-18|False", "-|False"}));
    // Generating again has to arrive at the counted figures. The emptied batch is still listed,
    // with stock 0 and marked as finished.
    InvStockTake::Generate(All(), true, 46020.5);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchNo, SOH, Finished FROM InvSOH ORDER BY Consumable, BatchNo"), true),
              (QStringList{"G-17|0|True", "G-18|50|False", "-|25|False"}));
}

TEST_F(InvStockTakeTest, TheStockOnHandReportsFiguresRoundHalfToEvenAndItsDayRunsToItsEnd)
{
    using namespace InvSOHReport;
    // A tie goes to the even digit: 1.00005 falls to 1.0000 and 1.00015 rises to 1.0002. Such
    // decimals have no exact binary form, so the expected results hold only if a value right next
    // to a tie is handled as one.
    const struct {
        double X, Expected;
    } rounding[] = {{1.00005, 1.0}, {1.00015, 1.0002}, {2.71828, 2.7183}, {-1.00005, -1.0}, {0.00004, 0}};
    for (const auto &r : rounding)
        EXPECT_DOUBLE_EQ(RoundHalfEven(r.X, 4), r.Expected) << r.X;
    // The totals add the values as printed: 3 at 0.3334 (0.33335 to even) and 1 at 0.0000.
    TTotals totals;
    // Starting the group and then the item clears the sums before the first Add.
    totals.StartGroup();
    totals.StartItem();
    // The price is rounded before it is multiplied: 3 x 0.3334 = 1.0002. Multiplying first would
    // give 1.00005, which rounds to 1.0000. The second line adds no value, yet its quantity still
    // counts, which makes 4.
    EXPECT_DOUBLE_EQ(totals.Add(3, 0.33335), 1.0002);
    EXPECT_DOUBLE_EQ(totals.Add(1, 0.00005), 0);
    EXPECT_DOUBLE_EQ(totals.ItemValue, 1.0002);
    EXPECT_DOUBLE_EQ(totals.ItemQuantity, 4);
    const struct {
        bool Batch, Prices, Summary, Zero, Location;
        int Expected;
    } options[] = {{true, true, false, true, false, 2 + 16 + 8 + 64},
                   {false, false, true, false, true, 32 + 128},
                   {false, true, false, false, false, 16 + 64}};
    for (const auto &o : options)
        EXPECT_EQ(Options(o.Batch, o.Prices, o.Summary, o.Zero, o.Location), o.Expected);
    // The title takes its wording from the same option bits: 2 brings the batch number and 128 the
    // grouping by location.
    EXPECT_EQ(Title(2 + 128, 46005), QStringLiteral("Stock on Hand Report by Batch Number - Grouped by Location as at "
                                                    "14/12/2025"));

    // As at 5 December: the write-off of that day counts, the purchase of the 6th does not.
    ExecValues(QStringLiteral("UPDATE Inventory SET Cost = 8 WHERE InventoryID = 702"));
    // Fill prepares the work table and returns the report's SELECT, which is run here before the
    // table is read. Empty item and location lists mean no restriction, unlike an empty location
    // list in the stock take. Day 46005 includes the write-off, 100 - 10 = 90, but not the 50
    // bought on 46006.
    QueryRows(Fill(roByType, {}, {}, 46005), true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, SOH FROM InvSOH ORDER BY ConID"), true),
              (QStringList{"301|90", "305|20"}));
    // By location with "Un-specified": the twine has no store; excluding zero leaves out an emptied item.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, InventoryID, ConID, TheDate, Quantity, LocID, "
                              "Purchase) VALUES (1, 720, 305, 46010, -20, NULL, 0)"));
    const QString sql = Fill(roByLocation, {301, 305}, {-2, 3}, 46020);
    // The report's order is cut off and its column list replaced, so that three columns can be
    // compared in a fixed order. Store 4 was not asked for, so G-18 is missing; the twine is at 20
    // - 20 = 0 and still listed.
    EXPECT_EQ(QueryRows(sql.section(QStringLiteral(" ORDER BY"), 0, 0).replace(QStringLiteral("SELECT *"),
                                                                            QStringLiteral("SELECT ConID, LocID, SOH")) +
                            QStringLiteral(" ORDER BY ConID, LocID"),
                        true),
              (QStringList{"301|3|90", "305|-2|0"}));
    QueryRows(Fill(roByLocation | roExcludeZero, {}, {}, 46020), true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, LocID FROM InvSOH ORDER BY ConID, LocID"), true),
              (QStringList{"301|3", "301|4"}));
}

// "Adjust Stock" over 200 counted items in a child killed at moments spread over its run: reopened, the inventory
// holds the rows before or those after, never some of the adjustments or some of the flags.
TEST_F(InvStockTakeTest, AnAdjustmentKilledAnywhereLeavesTheStockBeforeOrAfter)
{
    // Each item gets its own consumable and one purchase of 10, so an adjustment touches many rows
    // and a kill has time to land in the middle.
    constexpr int Items = 200;
    for (int i = 0; i < Items; ++i) {
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, %1, 'Item "
                                  "%1', 4)")
                       .arg(1000 + i));
        ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, TheDate, "
                                  "Quantity, Cost, Purchase, Finished) VALUES (1, %1, %1, %1, 46000, 10, 1, -1, 0)")
                       .arg(1000 + i));
    }
    QList<InvStockTake::TCountedRow> rows;
    for (int i = 0; i < Items; ++i) {
        InvStockTake::TCountedRow r;
        r.ItemID = 1000 + i;
        r.Type = 4;
        r.Calculated = 10;
        // Every item differs from its calculated 10, so each gets an adjustment. The odd ones are
        // counted empty, which also sets the consumed flags.
        r.Observed = i % 2 ? 0 : 7;
        rows << r;
    }
    // Packs two counts into one number: all rows times 1000 plus the flagged ones. There are at
    // most 404 rows, so the flagged count cannot spill into the thousands. The state is 204000
    // before and 404200 after, and a partial run would give something else.
    const char *state = "SELECT COUNT(*) * 1000 + (SELECT COUNT(*) FROM Inventory WHERE Finished <> 0) FROM Inventory";
    // The connections are closed first, so that the file is at rest when it is saved and the
    // adjustment has to open its own.
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const long long before = KilledChild::Read(ClientFile(), state);
    const auto adjust = [&] { InvStockTake::AdjustStock(rows, false, Today); };
    QElapsedTimer clock;
    clock.start();
    // A delay of 0 lets the run finish. It supplies the state after a full adjustment and, in
    // microseconds, the time that the kills are spread over.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, adjust));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long after = KilledChild::Read(ClientFile(), state);
    // The fixture's four rows, a copy per item, and the emptied half's purchases and copies marked consumed.
    ASSERT_EQ(after, (4 + 2 * Items) * 1000 + Items);
    // The kills fall at one ninth to eight ninths of the measured time, so neither the very start
    // nor the very end is used.
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // Each run must start from the saved file, since the full run or the one before may have
        // left the adjustments in it.
        saved.Restore();
        killed += KilledChild::RunKilledAfter(span * run / (Runs + 1), adjust) ? 0 : 1;
        const long long found = KilledChild::Read(ClientFile(), state);
        EXPECT_TRUE(found == before || found == after) << "run " << run << ": " << found;
    }
    // If every child finished in time, each check above would pass without testing anything, so at
    // least one run must really have been cut short.
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
