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
        {0, 305, 0, Day, "", ikSundry, -7},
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
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, ConID, BatchNo) VALUES (1, 950, 301, 'G-17'), "
                              "(1, 950, 302, 'W-1'), (1, 950, 304, 'S-1')"));
    const auto rows = [](const QString &Expression) {
        return QueryRows(QStringLiteral("SELECT ChemRecs.ConID, %1 FROM ChemRecs INNER JOIN Consumables ON "
                                        "ChemRecs.ConID = Consumables.ConID WHERE JobNo = 950 ORDER BY ChemRecs.ConID")
                             .arg(Expression));
    };
    EXPECT_EQ(rows(InvStock::GetInvBatchNoExpression(QStringLiteral("ChemRecs"), true, QStringLiteral("n/a"))),
              (QStringList{"301|G-17", "302|n/a", "304|S-1"}));
    EXPECT_EQ(rows(InvStock::GetInvBatchNoExpression(QStringLiteral("ChemRecs"), false, QString())),
              (QStringList{"301|G-17", "302|-", "304|S-1"}));
    // With nothing tracked the expression is the default alone.
    Version::Flags().UseCropOnly = true;
    EXPECT_EQ(InvStock::GetInvBatchNoExpression(QStringLiteral("ChemRecs"), true, QStringLiteral("it's")),
              QStringLiteral("'it''s' AS BatchNo"));
}

} // namespace
