// The inventory rules the entry screens ask: batch tracking per kind and chemical type (never in the Sedrowick
// edition, entry also required by location tracking), the stock on hand of an item by batch, location and day
// from purchases, adjustments and the actual records' usage split over their batches, and the batch expression.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/BatchNoTracking.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/inventory/InvStock.h"

namespace CF = CroppingFixture;

namespace {

constexpr int ConHerbicide = 301, ConTiny = 303;
const TDateTime Day = 45453;

class InvStockTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        rules->Sundries.Mandatory = true;
    }
    void TearDown() override
    {
        BatchNoTracking::FreeInventoryBatchNoTracking();
        Version::Flags().UseCropOnly = false;
        ProgramOptions::Flags().InvLocationTracking = false;
        TVekDataFixture::TearDown();
    }
};

TEST_F(InvStockTest, TrackingRulesByKindAndTypeAndEdition)
{
    using namespace InvStock;
    const struct {
        bool Sedrowick, Locations;
        int Kind;
        const char *Type;
        bool Mandatory, Required;
    } cases[] = {
        {false, false, ikChemical, "H", true, true},   {false, false, ikChemical, "h", true, true},
        {false, false, ikChemical, "W", false, false}, {false, false, ikChemical, "X", false, false},
        {false, false, ikSundry, "", true, true},      {false, false, ikFertiliser, "", false, false},
        {false, true, ikFertiliser, "", false, true},  {true, true, ikChemical, "H", false, false},
        {true, false, ikSundry, "", false, false},
    };
    for (const auto &c : cases) {
        Version::Flags().UseCropOnly = c.Sedrowick;
        ProgramOptions::Flags().InvLocationTracking = c.Locations;
        const QString type = QLatin1String(c.Type);
        EXPECT_EQ(IsBatchNoTrackingMandatory(c.Kind, type), c.Mandatory) << c.Kind << c.Type << c.Sedrowick;
        EXPECT_EQ(IsBatchNoEntryRequired(c.Kind, type), c.Required) << c.Kind << c.Type << c.Sedrowick << c.Locations;
    }
    // The master switch off makes no rule mandatory.
    Version::Flags().UseCropOnly = false;
    BatchNoTracking::InventoryBatchNoTracking()->Mandatory = false;
    EXPECT_FALSE(IsBatchNoTrackingMandatory(ikChemical, QStringLiteral("H")));
}

TEST_F(InvStockTest, StockOnHandByBatchLocationAndDay)
{
    // Purchases of two batches in two stores, an unbatched adjustment, a later purchase, another client's purchase;
    // seed of variety 51 beside a consumable numbered 51.
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES "
                              "(1, 301, 'Glyphosate', 2, 'H'), (1, 303, 'Trace', 2, 'H'), (1, 305, 'Twine', 4, NULL), "
                              "(1, 51, 'Fifty-one', 2, 'F')"));
    ExecValues(QStringLiteral(
        "INSERT INTO Inventory (ClientID, ConID, VarietyID, TheDate, Quantity, BatchNo, LocID, Purchase) VALUES "
        "(1, 301, NULL, 45443, 100, 'G-17', 3, -1), (1, 301, NULL, 45448, 50, 'G-18', 4, -1), "
        "(1, 301, NULL, 45451, -5, NULL, NULL, 0), (1, 301, NULL, 45458, 30, 'G-17', 3, -1), "
        "(2, 301, NULL, 45443, 1000, 'G-17', 3, -1), (1, NULL, 51, 45443, 10, NULL, NULL, -1), "
        "(1, 51, NULL, 45443, 99, NULL, NULL, -1), (1, 303, NULL, 45443, 0.00000005, NULL, NULL, -1)"));
    // The actual spray takes 20 split 60/40 over both batches; a plan's and another client's usage do not count;
    // a sundry without batch rows takes its whole quantity.
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, TheDate, ConID, "
                              "AmountToDeductFromInventory, BatchID, PABRID) VALUES (1, 900, 10, 45453, 301, 20, 900, "
                              "0), (1, 901, 10, 45453, 301, 10, NULL, 20), (2, 902, 10, 45453, 301, 10, NULL, 0)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC, LocID, Quantity) "
                              "VALUES (1, 900, 900, 'G-17', 60, 3, 999), (1, 900, 900, 'G-18', 40, 4, 999)"));
    Exec(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, TheDate, ConID, Quantity, PABRID) VALUES (1, "
                        "903, 10, 45453, 305, 7, 0)"));
    using namespace InvStock;
    const struct {
        int Options, Item, Location;
        TDateTime AsAt;
        const char *Batch;
        int Kind;
        double Stock;
    } cases[] = {
        {0, ConHerbicide, 0, Day, "", ikChemical, 125},
        {0, ConHerbicide, 0, Day - 1, "", ikChemical, 145},
        {0, ConHerbicide, 0, Day + 5, "", ikChemical, 155},
        {soBatch, ConHerbicide, 0, Day, "G-17", ikChemical, 88},
        {soBatch, ConHerbicide, 0, Day, " ", ikChemical, -5}, // the unspecified batch
        {soLocation, ConHerbicide, 4, Day, "", ikChemical, 42},
        {soLocation, ConHerbicide, -2, Day, "", ikChemical, -5}, // no location
        {soBatch | soLocation, ConHerbicide, 3, Day, "G-17", ikChemical, 88},
        {soBatch | soLocation, ConHerbicide, 4, Day, "G-17", ikChemical, 0},
        {0, 305, 0, Day, "", ikSundry, 0}, // usage before its first stock row does not count
        {0, 51, 0, Day, "", ikSeed, 10},
        {0, 51, 0, Day, "", ikChemical, 99},
        {0, ConTiny, 0, Day, "", ikChemical, 0}, // within the tolerance of 0
        {0, 0, 0, Day, "", ikChemical, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GetStockOnHand(c.Options, 1, c.Item, c.Location, c.AsAt, QLatin1String(c.Batch), c.Kind),
                         c.Stock)
            << c.Options << " " << c.Item << " " << c.Location << " " << c.Batch;
}

TEST_F(InvStockTest, BatchExpressionReadsTrackedTypesOnly)
{
    ExecValues(
        QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES "
                       "(1, 301, 'Glyphosate', 2, 'H'), (1, 302, 'Wetter', 2, 'W'), (1, 304, 'Gloves', 4, NULL)"));
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, VarietyID, TheDate, Quantity, BatchNo) VALUES "
                              "(1, 301, NULL, 45443, 1, 'G-17'), (1, 302, NULL, 45443, 1, 'W-1'), "
                              "(1, 304, NULL, 45443, 1, 'S-1'), (1, NULL, 51, 45443, 1, 'SEED-1')"));
    const auto rows = [](const QString &Expression) {
        return QueryRows(QStringLiteral("SELECT ConID, %1 FROM InventoryTransactions WHERE TableType = 'Z' AND "
                                        "ConID IN (301, 302, 304, 51) ORDER BY Type, ConID")
                             .arg(Expression));
    };
    // Herbicides and sundries tracked: the wetter's batch does not count, seed (untracked here) neither.
    EXPECT_EQ(InvStock::GetBatchTrackedConsumableTypes(), QStringLiteral("4, 2"));
    EXPECT_EQ(InvStock::GetBatchTrackedChemicalTypes(), QStringLiteral("'H'"));
    EXPECT_EQ(rows(InvStock::BatchNoSQLExpression(QStringLiteral("InventoryTransactions"), true, QStringLiteral("n/a"))),
              (QStringList{"301|G-17", "302|n/a", "304|S-1", "51|n/a"}));
    EXPECT_EQ(rows(InvStock::BatchNoSQLExpression(QStringLiteral("InventoryTransactions"), false)),
              (QStringList{"301|G-17", "302|-", "304|S-1", "51|-"}));
    EXPECT_EQ(InvStock::BatchNoSQLExpression(QStringLiteral("T"), false),
              QStringLiteral("(IIF(T.Type IN (4, 2), IIF((T.Type <> 2) OR ((T.Type = 2) AND T.ChemType IN ('H')), "
                             "T.BatchNo, NULL), NULL) )"));
    // Seed and fertilisers (liquid ones too) tracked, no chemical: the one-level form.
    BatchNoTracking::InventoryBatchNoTracking()->Chemicals.Herbicide.Mandatory = false;
    BatchNoTracking::InventoryBatchNoTracking()->CropSeeds.Mandatory = true;
    BatchNoTracking::InventoryBatchNoTracking()->Fertilisers.Mandatory = true;
    EXPECT_EQ(InvStock::GetBatchTrackedConsumableTypes(), QStringLiteral("1, 9, 4, 64"));
    EXPECT_EQ(InvStock::BatchNoSQLExpression(QStringLiteral("T"), true),
              QStringLiteral("(IIF(T.Type IN (1, 9, 4, 64), T.BatchNo, NULL) ) AS BatchNo "));
    EXPECT_EQ(rows(InvStock::BatchNoSQLExpression(QStringLiteral("InventoryTransactions"), false)),
              (QStringList{"301|-", "302|-", "304|S-1", "51|SEED-1"}));
    // With nothing tracked the expression is NULL, or the replacement quoted.
    Version::Flags().UseCropOnly = true;
    EXPECT_EQ(InvStock::BatchNoSQLExpression(QStringLiteral("T"), false), QStringLiteral("(NULL)"));
    EXPECT_EQ(InvStock::BatchNoSQLExpression(QStringLiteral("T"), true, QStringLiteral("it's")),
              QStringLiteral("('it''s') AS BatchNo "));
}

TEST_F(InvStockTest, MovementCaptionsAndTheTransferTest)
{
    const struct {
        const char *Code;
        bool Purchase;
        const char *Caption;
    } captions[] = {{"p", true, "Purchase"},  {"p", false, ""},           {"a", true, ""},
                    {"A", false, "Adjustment"}, {"", true, "Purchase"},   {" ", false, "Adjustment"},
                    {"w", true, "Write On/Off"}, {"Transfer", false, "Transfer"}, {"S", true, "StockTake"},
                    {"C", false, "Consumption"}, {"X", false, ""}};
    for (const auto &c : captions)
        EXPECT_EQ(InvStock::GetInventoryTransactionTypeCaption(QLatin1String(c.Code), c.Purchase),
                  QLatin1String(c.Caption))
            << c.Code << c.Purchase;
    EXPECT_TRUE(InvStock::IsIventoryTransferRecord(nullptr, QStringLiteral("t")));
    EXPECT_TRUE(InvStock::IsIventoryTransferRecord(nullptr, QStringLiteral("Transfer")));
    EXPECT_FALSE(InvStock::IsIventoryTransferRecord(nullptr, QStringLiteral(" T")));
    EXPECT_FALSE(InvStock::IsIventoryTransferRecord(nullptr, QStringLiteral("W")));
    try {
        InvStock::IsIventoryTransferRecord(nullptr, QStringLiteral("  "));
        ADD_FAILURE() << "a blank code without a dataset must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Inv_Globals.IsIventoryTransferRecord  - Dataset is nil and TypeCode is empty!?"));
    }
}

TEST_F(InvStockTest, FirstPurchaseDateReadsStoredTrueAndTheInterfacingWalkCountsEarlierUsage)
{
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 305, 'Twine', 4), "
                              "(1, 306, 'Tape', 4)"));
    EXPECT_DOUBLE_EQ(InvStock::FirstPurchaseDate(), 0);
    // A purchase of another item on day 45440 (True stored as -1); the twine's own stock arrives on 45450.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Purchase) VALUES "
                              "(1, 306, 45440, 3, -1), (1, 305, 45450, 20, 0)"));
    ExecValues(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, ConID, TheDate, Quantity, PABRID) VALUES "
                              "(1, 960, 305, 45445, 4, 0), (1, 961, 305, 45430, 1, 0)"));
    EXPECT_DOUBLE_EQ(InvStock::FirstPurchaseDate(), 45440);
    EXPECT_DOUBLE_EQ(InvStock::CalculateStockOnHand(0, 1, 305, 0, Day, QString(), InvStock::ikSundry), 20);
    InvStock::ForceConsumableInterfacingForTests(true);
    // Usage since the first purchase of any item counts; the earlier one still does not.
    EXPECT_DOUBLE_EQ(InvStock::CalculateStockOnHand(0, 1, 305, 0, Day, QString(), InvStock::ikSundry), 16);
    InvStock::ForceConsumableInterfacingForTests(false);
}

// The report's work table: one row per item (by location, by batch), stock as at the day; the -2 of the location list
// standing for no location; zero rows left out with option 4; a seed name longer than 40 characters stored whole.
TEST_F(InvStockTest, StockOnHandTableByItemLocationAndBatch)
{
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, ACCode) VALUES "
                              "(1, 301, 'Glyphosate', 2, 'H', 'GLY'), (1, 305, 'Twine', 4, NULL, 'TW')"));
    ExecValues(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (77, 'Wheat of the long northern "
                              "paddocks')"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 78, 77, "
                              "'Mace of the river flats')"));
    ExecValues(QStringLiteral(
        "INSERT INTO Inventory (ClientID, ConID, VarietyID, TheDate, Quantity, BatchNo, LocID, Purchase, MergeJobNo) "
        "VALUES (1, 301, NULL, 45443, 100, 'G-17', 3, -1, 1), (1, 301, NULL, 45448, 50, 'G-18', 4, -1, 2), "
        "(1, 301, NULL, 45451, -150, 'G-18', NULL, 0, 3), (1, 305, NULL, 45443, 12, 'T-1', 3, -1, 4), "
        "(1, 305, NULL, 45443, -12, 'T-1', 3, 0, 5), (1, NULL, 78, 45443, 8, NULL, NULL, -1, 6), "
        "(1, 305, NULL, 45460, 99, NULL, 3, -1, 7)"));
    const QString columns = QStringLiteral("SELECT ConID, Consumable, ItemNo, LocID, BatchNo, SOH, Type FROM InvSOH "
                                           "ORDER BY Type, ConID, LocID, BatchNo");
    using namespace InvStock;
    InvStock::BuildStockOnHandTable(0, QString(), QString(), Day);
    const QString seed = QStringLiteral("78|Wheat of the long northern paddocks : Mace of the river flats|-|0|-|8|64");
    ASSERT_GT(seed.section(u'|', 1, 1).size(), 40);
    EXPECT_EQ(QueryRows(columns, true), (QStringList{"301|Glyphosate|GLY|0|-|0|2", "305|Twine|TW|0|-|0|4", seed}));
    // By batch (herbicides and sundries tracked) and location; the later twine is after the day.
    InvStock::BuildStockOnHandTable(stBatch | stLocation, QString(), QString(), Day);
    EXPECT_EQ(QueryRows(columns, true),
              (QStringList{"301|Glyphosate|GLY|-2|G-18|-150|2", "301|Glyphosate|GLY|3|G-17|100|2",
                           "301|Glyphosate|GLY|4|G-18|50|2", "305|Twine|TW|3|T-1|0|4", "78|" + seed.section(u'|', 1, 1) +
                           "|-|-2|-|8|64"}));
    // No zero rows; one item; the rows without a location (-2) and location 4.
    InvStock::BuildStockOnHandTable(stBatch | stLocation | stLeaveOutZero, QStringLiteral("301, 305"),
                                    QStringLiteral("-2,4"), Day);
    EXPECT_EQ(QueryRows(columns, true),
              (QStringList{"301|Glyphosate|GLY|-2|G-18|-150|2", "301|Glyphosate|GLY|4|G-18|50|2"}));
    InvStock::BuildStockOnHandTable(stLocation, QStringLiteral("305"), QStringLiteral("-2"), Day);
    EXPECT_EQ(QueryRows(columns, true), QStringList());
}

} // namespace

// Fertiliser and seed taken by actual records: rate x area in the application (or the crop's plant) unit, converted
// to the purchase (or the variety's seed cost) unit and split over the record's batch rows; plans do not count.
TEST_F(InvStockTest, FertiliserAndSeedUsageInPurchaseUnits)
{
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                              "UserDefined) VALUES (91, 'kg', 'kilograms', 'M', 1, -1, 0, 0), (92, 't', 'tonnes', "
                              "'M', 1000, -1, 0, 0)"));
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ApplUnits, PurchUnits) "
                              "VALUES (1, 401, 'Urea', 1, 91, 92), (1, 402, 'Gypsum', 1, NULL, NULL)"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, SeedCostUnit) VALUES "
                              "(1, 59, 6, 'Trial', 92)"));
    Exec(QStringLiteral("UPDATE CropNames SET PlantUnits = 91 WHERE CropID = 6"));
    ExecValues(QStringLiteral(
        "INSERT INTO Inventory (ClientID, ConID, VarietyID, TheDate, Quantity, BatchNo, LocID, Purchase) VALUES "
        "(1, 401, NULL, 45443, 4, 'F-1', 3, -1), (1, 401, NULL, 45443, 1, 'F-2', 3, -1), "
        "(1, 402, NULL, 45443, 50, NULL, NULL, -1), (1, NULL, 59, 45443, 10, NULL, NULL, -1)"));
    // 100 kg over 20 area units is 2 t, split 75/25; a plan's 9 t is not taken; gypsum without units is taken as
    // rate x area; 80 kg of seed over 25 area units is 2 t.
    ExecValues(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, TheDate, ConID, Rate, Area, BatchID, "
                              "PABRID) VALUES (1, 910, 10, 45453, 401, 100, 20, 910, 0), (1, 911, 10, 45453, 401, "
                              "900, 10, NULL, 20), (1, 912, 10, 45453, 402, 2, 5, NULL, 0)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC, LocID, Quantity) "
                              "VALUES (1, 910, 910, 'F-1', 75, 3, 999), (1, 910, 910, 'F-2', 25, 3, 999)"));
    ExecValues(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, TheDate, CropID, VarietyID, SowRate, "
                              "Area, PABRID) VALUES (1, 913, 10, 45453, 6, 59, 80, 25, 0)"));
    // A batch condition holds only where the kind's batches are tracked.
    BatchNoTracking::InventoryBatchNoTracking()->Fertilisers.Mandatory = true;
    using namespace InvStock;
    const struct {
        int Options, Item;
        const char *Batch;
        int Kind;
        double Stock;
    } cases[] = {
        {0, 401, "", ikFertiliser, 3},
        {soBatch, 401, "F-1", ikFertiliser, 2.5},
        {soBatch, 401, "F-2", ikFertiliser, 0.5},
        {0, 402, "", ikFertiliser, 40},
        {0, 59, "", ikSeed, 8},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GetStockOnHand(c.Options, 1, c.Item, 0, Day, QLatin1String(c.Batch), c.Kind), c.Stock)
            << c.Item << " " << c.Batch;
    // Before the job day nothing is taken yet.
    EXPECT_DOUBLE_EQ(GetStockOnHand(0, 1, 401, 0, Day - 1, QString(), ikFertiliser), 5);
}

// The livestock records' treatments and feeds: the rate a head in the record's unit times its mob's head, in the
// item's purchase unit, split over the line's batch rows (one batch row shared by every mob of the line); a plan's
// record and a mating record (no item) take nothing.
TEST_F(InvStockTest, TreatmentAndFeedUsageFromTheMobRecords)
{
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                              "UserDefined) VALUES (93, 'mL', 'millilitres', 'L', 0.001, -1, 0, 0), (94, 'L', "
                              "'litres', 'L', 1, -1, 0, 0), (91, 'kg', 'kilograms', 'M', 1, -1, 0, 0), (92, 't', "
                              "'tonnes', 'M', 1000, -1, 0, 0)"));
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ApplUnits, PurchUnits) "
                              "VALUES (1, 501, 'Drench', 16, 93, 94), (1, 502, 'Lupins', 32, 91, 92)"));
    ExecValues(QStringLiteral(
        "INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, BatchNo, LocID, Purchase) VALUES "
        "(1, 501, 45443, 5, 'D-1', 3, -1), (1, 501, 45443, 5, 'D-2', 3, -1), (1, 502, 45443, 2, NULL, NULL, -1)"));
    // The drench line at 20 mL a head over mobs of 60 and 40 head is 2 L, split 75/25; the lupins at 2.5 kg a head
    // over 200 head are 0.5 t, one row with no unit of its own (the item's application unit).
    ExecValues(QStringLiteral(
        "INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ConID, RateHd, UnitID, Tally, BatchID, "
        "ActivityID, PABRID) VALUES (1, 920, 101, 10, 45453, 501, 20, 93, 60, 920, 5, 0), (1, 920, 102, 11, 45453, "
        "501, 20, 93, 40, 920, 5, 0), (1, 921, 101, 10, 45453, 502, 2.5, NULL, 200, NULL, 1, 0), (1, 922, 101, 10, "
        "45453, 501, 500, 93, 60, NULL, 5, 7), (1, 923, 102, 11, 45453, 0, 4, NULL, 40, NULL, -1, 0)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC, LocID, Quantity) "
                              "VALUES (1, 920, 920, 'D-1', 75, 3, 999), (1, 920, 920, 'D-2', 25, 3, 999)"));
    BatchNoTracking::InventoryBatchNoTracking()->VetTreatments.Mandatory = true;
    using namespace InvStock;
    const struct {
        int Options, Item;
        const char *Batch;
        int Kind;
        double Stock;
    } cases[] = {
        {0, 501, "", ikTreatment, 8},
        {soBatch, 501, "D-1", ikTreatment, 3.5},
        {soBatch | soLocation, 501, "D-2", ikTreatment, 4.5},
        {0, 502, "", ikFeed, 1.5},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(GetStockOnHand(c.Options, 1, c.Item, c.Options & soLocation ? 3 : 0, Day, QLatin1String(c.Batch),
                                   c.Kind),
                    c.Stock, 1e-9)
            << c.Item << " " << c.Batch;
    // The usage rows the view gives: the item, its kind, the batch and the quantity out.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, Type, BatchNo, Round(QuantityOut, 4) FROM "
                                       "InventoryTransactions WHERE TableType = 'A' AND ConID IN (501, 502) ORDER BY "
                                       "ConID, BatchNo, QuantityOut")),
              (QStringList{"501|16|D-1|0.6", "501|16|D-1|0.9", "501|16|D-2|0.2", "501|16|D-2|0.3", "502|32|-|0.5"}));
}
