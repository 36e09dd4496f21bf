// The record-table catalogue: the conversions as tables, unknown values (message, 1, -1, exception, quiet), the
// lookup order over shared tables, captions and the datasets of a kind.
#include "tests/vek/support/ScriptedShell.h"
#include "vek/db/Version.h"
#include "vek/entry/dbDirect.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/RecsDatasets.h"
#include "vek/base/Registry.h"

#include <gtest/gtest.h>

using namespace dbRecs;

namespace {

// One expected row of the catalogue, run through the conversions by ConversionsBothWays. A table
// may stand in several rows: 8, 11, 12 and 13 share HarvRecsOther, so a table name alone does not
// settle the RecsID and that direction is checked in NamesInTheLookupOrder. Activity 0 (row 2) is
// a known value; only a negative one means unknown.
struct TRow {
    int recsID;
    const char *table;  // GetTableNameForRecsID, nullptr: raises
    int activityID;     // GetActivityIDForRecsID, -1: unknown
    const char *caption;
};

// The catalogue as the program knows it (horticulture off, no company setting).
const TRow kRows[] = {
    {2, nullptr, 0, "Area Selection"},
    {3, "ChemRecs", 3, "Chemical Applications"},
    {4, "IrriRecs", 11, "Irrigation"},
    {5, "FertRecs", 7, "Fertiliser Applications"},
    {6, "ManuRecs", 9, "Manual Tasks"},
    {7, "HarvRecs", 14, "Harvest Delivery"},
    {8, "HarvRecsOther", -1, "Unknown Recs (8)"},
    {9, "CropRecs", 15, "Seeding and Planting"},
    {10, "MachRecs", 12, "Machinery Operations"},
    {11, "HarvRecsOther", 8, "Fodder Production"},
    {12, "HarvRecsOther", 10, "Hay Production"},
    {13, "HarvRecsOther", 1, "Straw Production"},
    {14, "SundRecs", 16, "Sundries Consumed"},
    {15, "CMonRecs", 18, "Crop Monitoring"},
    {16, "CMonRecs", 17, "Weed Counts"},
    {17, "CMonRecs", 6, "Disease and Pest Counts"},
    {18, "CottRecs", -1, "Cotton"},
    {19, "CMonRecs", 20, "Yield Estimates"},
    {20, "PastureRecs", 27, "Pasture Monitoring"},
    {21, "DiseaseAssessmentRecs", 28, "Disease Assessments"},
    {22, "CMonRecs", 29, "Contaminants Monitoring"},
    {23, "vetrecs", 1158, "Veterinary Treatments"},
    {24, "movrecs", 1153, "Livestock Movements"},
    {32, "trnrecs", 1166, "Mob Transfers"},
    {34, "attrecs", -1, "Adjust Mob Attributes"},
    {38, "quvogrpsalesrecs", 1174, "Group Transfer"},
    {39, "pdkrecs", -1, "Mob Paddock Total"},
    {42, "srreclassrecs", -1, "Stock Return Reclass"},
    {43, "errorrecs", -1, "Livestock Tally Errors"},
    {44, "attrecs", -1, "Mob Attributes"},
    {45, "shearingrecs", 1182, "Shearing and Crutching"},
    {46, nullptr, 1183, "Agistment Event"},
    {47, nullptr, 1184, "Accept Transfer"},
    {48, "weaningrecs", 1186, "Weanings"},
    {49, nullptr, 1187, "Accept Agistment"},
    {1, nullptr, -1, "Unknown Recs (1)"},
    {50, nullptr, -1, "Unknown Recs (50)"},
};

class Catalogue : public testing::Test {
protected:
    TScriptedShell Shell;
};

TEST_F(Catalogue, ConversionsBothWays)
{
    for (const TRow &row : kRows) {
        SCOPED_TRACE(row.recsID);
        if (row.table)
            EXPECT_EQ(GetTableNameForRecsID(row.recsID), QString::fromLatin1(row.table));
        else
            EXPECT_THROW(GetTableNameForRecsID(row.recsID), Exception);
        // Emptied for each row, so that the count below belongs to this one call: row 43 with -1
        // must give exactly one message, row 2 with activity 0 none.
        Shell.Messages.clear();
        EXPECT_EQ(GetActivityIDForRecsID(row.recsID), row.activityID);
        EXPECT_EQ(Shell.Messages.size(), row.activityID < 0 ? 1 : 0);
        EXPECT_EQ(GetDisplayNameForRecsID(row.recsID), QString::fromLatin1(row.caption));
        // Every activity of the catalogue leads back to its RecsID.
        if (row.activityID >= 0) {
            // Works because no activity occurs twice among the rows. Other activities can lead to
            // the same RecsID: 1167 also gives 24, whose own activity is 1153.
            EXPECT_EQ(GetRecsIDForActivityID(row.activityID), row.recsID);
        }
    }
    // The combined look-ups must agree with going through the RecsID: activity 10 belongs to 12,
    // hence Hay Production; WEEDRECS is found as 16 whatever its case, hence Weed Counts.
    EXPECT_EQ(GetDisplayNameForActivityID(10), QStringLiteral("Hay Production"));
    EXPECT_EQ(GetDisplayNameForTableName(QStringLiteral("WEEDRECS")), QStringLiteral("Weed Counts"));
    EXPECT_EQ(GetTableNameForActivityID(17), QStringLiteral("CMonRecs"));
    EXPECT_EQ(GetActivityIDForTableName(QStringLiteral("PestRecs")), 6);
}

TEST_F(Catalogue, UnknownValuesAndTheirMessages)
{
    // RecsID 1 is the answer where there is no record kind. Activities 21 and 26 get it without a
    // message, while 9999 reports unless quiet is set. Several activities may end at one RecsID,
    // such as 1175 and 1185 at 33, or 1155 and 1181 at 44, which has no activity of its own.
    const struct {
        int activity, recsID;
        bool quiet;
        int messages;
    } cases[] = {
        {1167, 24, false, 0}, {21, 1, false, 0},     {26, 1, false, 0}, {9999, 1, false, 1},
        {9999, 1, true, 0},   {1155, 44, false, 0},  {1156, 28, false, 0}, {1165, 32, false, 0},
        {1175, 33, false, 0}, {1185, 33, false, 0},  {1178, 42, false, 0}, {1181, 44, false, 0},
    };
    for (const auto &c : cases) {
        Shell.Messages.clear();
        EXPECT_EQ(GetRecsIDForActivityID(c.activity, c.quiet), c.recsID) << c.activity;
        ASSERT_EQ(Shell.Messages.size(), c.messages) << c.activity;
    }
    Shell.Messages.clear();
    GetRecsIDForActivityID(9999);
    // Has to be the fatal form, because the next lines index Messages[0], which an empty list does
    // not have.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("RecsCVT.GetRecsIDForActivityID()"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Error"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Unknown RecsID for ActivityID 9999"));
    Shell.Messages.clear();
    EXPECT_EQ(GetActivityIDForRecsID(43), -1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("RecsCVT.GetActivityIDForRecsID()"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Unknown ActivityID for RecsID 43"));
    try {
        GetTableNameForRecsID(46);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("RecsCVT.GetTableNameForRecsID() : Unknown RecsID 46"));
    }
    EXPECT_FALSE(ActivityHasRecordTable(21));
    EXPECT_FALSE(ActivityHasRecordTable(9999));
    EXPECT_TRUE(ActivityHasRecordTable(29));
}

TEST_F(Catalogue, NamesInTheLookupOrder)
{
    // Where kinds share a table, the name yields one fixed kind, not always the lowest:
    // HarvRecsOther gives 8, but attrecs gives 44 although 34 uses it too. Names such as hayrecs
    // or PestRecs single out one kind of a shared table. CMonRecs and errorrecs give 1 although
    // the catalogue lists them as tables, so a result of GetTableNameForRecsID cannot always be
    // turned back into its RecsID.
    const struct {
        const char *name;
        int recsID;
    } cases[] = {
        {"CHEMRECS", 3},     {"chemrecs", 3},      {"HarvRecsOther", 8}, {"harvotherrecs", 8}, {"hayrecs", 12},
        {"FoddRecs", 11},    {"StrawRecs", 13},    {"CObsRecs", 15},     {"WeedRecs", 16},     {"PestRecs", 17},
        {"YieldEstRecs", 19}, {"ContaminantsRecs", 22}, {"attrecs", 44}, {"lserrorrecs", 43},  {"errorrecs", 1},
        {"CMonRecs", 1},     {"Farms", 1},         {"", 1},             {"weaningrecs", 48},  {"CottRecs", 18},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetRecsIDForTableName(QString::fromLatin1(c.name)), c.recsID) << c.name;
    // Checked once for the whole list: an unknown table name yields 1 silently, unlike an unknown
    // activity.
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(Catalogue, TableListsOfSets)
{
    TRecsIDSet set;
    // 8 and 11 share HarvRecsOther, which is listed once. 46 has no table and is passed over,
    // although GetTableNameForRecsID(46) raises.
    for (int id : {3, 8, 11, 46})
        set.set(size_t(id));
    EXPECT_EQ(GetTableNameListForRecsSet(set), (QStringList{"ChemRecs", "HarvRecsOther"}));
    set.reset();
    for (int id : {22, 15, 2, 51, 20})
        set.set(size_t(id));
    // 51 lies beyond what is looked at; 2 has no table.
    EXPECT_EQ(GetTableNameListForRecsSet(set), (QStringList{"CMonRecs", "PastureRecs"}));
    EXPECT_TRUE(GetTableNameListForRecsSet(TRecsIDSet()).isEmpty());
    EXPECT_EQ(GetTestRecsTableList(), (QStringList{"SoilRecs", "SapRecs", "LeafRecs", "NutrientRecs"}));
}

TEST_F(Catalogue, ConditionalCaptions)
{
    // The flags outlive the test, so each is put back afterwards; otherwise later tests would see
    // changed captions, for example Planting for row 9 of kRows.
    const bool horticulture = Version::Flags().Horticulture;
    Version::Flags().Horticulture = true;
    EXPECT_EQ(GetDisplayNameForRecsID(9), QStringLiteral("Planting"));
    Version::Flags().Horticulture = horticulture;
    const bool pemberlo = Version::CompanyFlag("pemberlo");
    Version::SetCompanyFlag("pemberlo", true);
    EXPECT_EQ(GetDisplayNameForRecsID(32), QStringLiteral("Stock Transfers In"));
    EXPECT_EQ(GetDisplayNameForRecsID(38), QStringLiteral("Stock Transfers Out"));
    Version::SetCompanyFlag("pemberlo", pemberlo);
    // With the setting put back the usual caption returns, so the caption has to be worked out at
    // each call and must not be cached.
    EXPECT_EQ(GetDisplayNameForRecsID(32), QStringLiteral("Mob Transfers"));
}

TEST_F(Catalogue, DirectDatasetOfAKind)
{
    ASSERT_EQ(Direct, nullptr);
    EXPECT_THROW(GetDatasetForRecsID(3), Exception);
    TDirect direct;
    Direct = &direct;
    EXPECT_EQ(GetDatasetForRecsID(3)->Name(), QStringLiteral("ChemRecs"));
    // Kinds of a shared table find the shared dataset.
    EXPECT_EQ(GetDatasetForRecsID(12), GetDatasetForRecsID(8));
    try {
        // 23 has a table in the catalogue but no dataset in TDirect; the message ends with the
        // table name, vetrecs.
        GetDatasetForRecsID(23);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("RecsCVT.GetDatasetForRecsID() : No dataset found in dbDirect for vetrecs"));
    }
    // The object lives on the stack, so the global pointer must be cleared before the test ends;
    // the check at the top also relies on null.
    Direct = nullptr;
}

TEST_F(Catalogue, LivestockKindsAreClosedByTheLivestockModule)
{
    // The lambda below captures nothing and can reach the list only because it is static. A static
    // list outlives the test, hence the clear, which keeps a repeated run from seeing old entries.
    static QStringList closed;
    closed.clear();
    Registry::Entry<dbRecs::TLivestockDatasetCloser>() = [](int RecsID, const QString &Name) {
        closed << QStringLiteral("%1:%2").arg(RecsID).arg(Name);
    };
    CloseRecsDatasetForRecsID(24);
    CloseRecsDatasetForActivityID(1155); // 44
    CloseRecsDatasetForRecsID(41);       // none
    CloseRecsDatasetForRecsID(3);        // the records module, not made here: nothing
    Registry::Entry<dbRecs::TLivestockDatasetCloser>() = nullptr;
    EXPECT_EQ(closed, (QStringList{"24:MovRecs", "44:AttRecs"}));
}

} // namespace
