// Saved mixes on a database made from schema/: the mix table of each activity, the fields a saved line writes, and
// the replace check, rename and delete by name in any letter case, for the open client only and with names holding
// both quote kinds.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/MixStore.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/PadOperations.h"

#include <gtest/gtest.h>

namespace {

// Each test runs with its own TDirect published through the global Direct, and as client 1. Both
// are process-wide state, so whatever a test changes there has to be put back in TearDown.
class MixStoreTest : public TVekDataFixture {
protected:
    // Owns the object; Direct only borrows the pointer, so it is valid from SetUp until the reset
    // in TearDown.
    std::unique_ptr<TDirect> FDirect;

    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        FDirect = std::make_unique<TDirect>();
        Direct = FDirect.get();
    }
    void TearDown() override
    {
        FDirect.reset();
        EditOrDelete::FreeEditOrDelete();
        // One test switches the client part way through. The global outlives the test, so client 1
        // is restored here even if that test stops early.
        AppContext::CurrentClientID = 1;
        TVekDataFixture::TearDown();
    }
    // The lines of a mix differ only in item and rate. The other fields get fixed values, mostly
    // distinct, so that a value saved in the wrong column shows up in the expected rows.
    static void Fill(TMixInfo &Line, int ItemID, double Rate)
    {
        Line.ItemID = ItemID;
        Line.Rate = Rate;
        Line.RowSpacing = 0.5;
        Line.SowDepth = 3;
        Line.ConcentrationFactor = 2;
        Line.PCWater = 0.25;
        Line.MainCrop = true;
    }
};

// Each row of Rows (";"-separated) as saved under "Spring" by client 1.
QString Expected(const char *Rows)
{
    // "11|1.5;12|3" becomes "Spring|1|11|1.5;Spring|1|12|3", the name and client that each query
    // selects ahead of the case's own columns.
    QStringList rows = QString::fromLatin1(Rows).split(u';');
    for (QString &row : rows)
        row.prepend(QStringLiteral("Spring|1|"));
    return rows.join(u';');
}

TEST_F(MixStoreTest, EachActivitySavesItsLinesInItsOwnTable)
{
    struct TCase {
        int ActivityID;
        const char *Table;
        const char *Select; // the saved rows
        const char *Rows;
    };
    // Activities 6, 17 and 18 share CmonMixes and are told apart by CmonType 2, 1 and 0. PCWater,
    // 0.25 from Fill, is expected in UnitsPer100Ltrs.
    const TCase cases[] = {
        {3, "ChemMixes", "ConID, Rate, ConcentrationFactor, UnitsPer100Ltrs", "11|1.5|2|0.25;12|3|2|0.25"},
        {7, "FertMixes", "ConID, Rate", "11|1.5;12|3"},
        {12, "MachMixes", "MethodID, Rate", "11|1.5;12|3"},
        {15, "CropMixes", "VarietyID, Rate, RowSpacing, SowDepth, MainCrop", "11|1.5|0.5|3|True;12|3|0.5|3|True"},
        {6, "CmonMixes", "CmonItemID, CmonType, CropID", "11|2|0;12|2|0"},
        {17, "CmonMixes", "CmonItemID, CmonType, CropID", "11|1|0;12|1|0"},
        {18, "CmonMixes", "CmonItemID, CmonType, CropID", "11|0|40;12|0|40"},
    };
    TMixInfo first, second;
    Fill(first, 11, 1.5);
    Fill(second, 12, 3);
    for (const TCase &c : cases) {
        // The query below reads the whole table, so rows left by activity 6 would otherwise appear
        // in the results for 17 and 18.
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.Table)));
        // Crop 40 is passed for every activity but expected only in the rows of 18; 6 and 17 must
        // store 0.
        const MixStore::TMixTable mix = MixStore::MixTableForActivity(c.ActivityID, 40);
        EXPECT_EQ(mix.Table, QLatin1String(c.Table));
        MixStore::SaveMixLines(mix, QStringLiteral("Spring"), {&first, &second});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MixName, ClientID, %1 FROM %2 ORDER BY MixID")
                                .arg(QLatin1String(c.Select), QLatin1String(c.Table)))
                      .join(u';'),
                  Expected(c.Rows))
            << c.ActivityID;
    }
    // The livestock and transport mixes take the livestock pages' lines by position; a paddock line is refused
    // there, and a livestock line on a paddock mix, before anything is written.
    TLSMixInfo ls;
    // Every item and value is different, so a saved number shows which position it came from:
    // Decks, for example, must be 2.5, the second value, not the first.
    const int items[5] = {21, 22, 23, 24, 25};
    const double values[4] = {1.5, 2.5, 3.5, 4.5};
    std::copy(std::begin(items), std::end(items), ls.Items);
    std::copy(std::begin(values), std::end(values), ls.Values);
    ls.Flags[0] = true;
    const TCase livestock[] = {
        {106, "LS_BirthsMixes", "MobID, BreedID, MarketCategoryID, Tally, MinWeight, AvgWeight, MaxWeight",
         "21|22|23|24|1.5|2.5|3.5"},
        {117, "LS_SuppFeedMixes", "ActivityID, ConID, MethodID, RateHD", "21|22|23|1.5"},
        {122, "LS_VetMixes", "ActivityID, ConID, MethodID, RateHD", "21|22|23|1.5"},
        {-200, "QV_SANOtherChargesMixes", "OtherChargeID, OCSupplierID, OCCost, IsCostPerHead, StationPaysCosts",
         "21|22|1.5|True|False"},
        {-100, "QV_TransportMixes",
         "TransportModeID, CarrierID, SourceYardID, DestinationYardID, CombinationID, Decks, StationPaysCosts",
         "21|22|23|24|25|2.5|True"},
    };
    // No clearing is needed in this loop, since each livestock case has a table of its own.
    for (const TCase &c : livestock) {
        const MixStore::TMixTable mix = MixStore::MixTableForActivity(c.ActivityID);
        EXPECT_EQ(mix.Table, QLatin1String(c.Table));
        // The valid livestock line comes first, so a save that wrote line by line would leave an
        // "X" row behind, and the unfiltered query below would show it.
        EXPECT_THROW(MixStore::SaveMixLines(mix, QStringLiteral("X"), {&ls, &first}), Exception) << c.Table;
        MixStore::SaveMixLines(mix, QStringLiteral("Spring"), {&ls});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MixName, ClientID, %1 FROM %2")
                                .arg(QLatin1String(c.Select), QLatin1String(c.Table)))
                      .join(u';'),
                  Expected(c.Rows))
            << c.ActivityID;
    }
    // Removes the two rows saved for activity 3 above, so a count of 0 proves that the refused
    // save wrote nothing, not even its valid first line.
    Exec(QStringLiteral("DELETE FROM ChemMixes"));
    EXPECT_THROW(MixStore::SaveMixLines(MixStore::MixTableForActivity(3), QStringLiteral("X"), {&first, &ls}),
                 Exception);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemMixes")), "0");
    // A try block instead of EXPECT_THROW, because the message text is checked as well as the
    // type.
    try {
        MixStore::MixTableForActivity(16);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown mix type in Mixes form!"));
    }
}

TEST_F(MixStoreTest, NamesMatchInAnyCaseForTheOpenClientOnly)
{
    // Two clients share the file; the second names a mix as the first does.
    const QString quoted = QStringLiteral("It's \"Max\" & Co");
    // Client 2 holds the name in two letter cases, so a rename or delete that ignored the client
    // would alter its rows visibly.
    for (const char *table : {"ChemMixes", "LS_VetMixes", "QV_TransportMixes"})
        for (const char *row : {"1, 'Spring'", "1, 'Autumn'", "2, 'Spring'", "2, 'SPRING'"})
            Exec(QStringLiteral("INSERT INTO %1 (ClientID, MixName) VALUES (%2)")
                     .arg(QLatin1String(table), QLatin1String(row)));
    TMixInfo line;
    Fill(line, 5, 1);
    for (const char *table : {"ChemMixes", "LS_VetMixes", "QV_TransportMixes"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                              "('%1', 'MixID', 0, -1)")
                                   .arg(QLatin1String(table)));
    // Dropped and fetched again after the FieldList rows are in, so the object used below is
    // obtained once MixID is marked as a key.
    EditOrDelete::FreeEditOrDelete();
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    for (const int activity : {3, 122, -100}) {
        const MixStore::TMixTable mix = MixStore::MixTableForActivity(activity);
        const QString rows = QStringLiteral("SELECT ClientID, MixName FROM %1 ORDER BY ClientID, MixID").arg(mix.Table);
        EXPECT_TRUE(MixStore::MixExists(mix, QStringLiteral("sPRING")));
        EXPECT_FALSE(MixStore::MixExists(mix, quoted));
        // Client 3 has no mixes, so finding "Spring" here would mean that another client's rows
        // were matched. Client 1 must be back before the renames.
        AppContext::CurrentClientID = 3;
        EXPECT_FALSE(MixStore::MixExists(mix, QStringLiteral("Spring")));
        AppContext::CurrentClientID = 1;

        // Renaming onto another mix's name joins them; the other client's mixes stay as they were.
        MixStore::RenameMix(mix, QStringLiteral("AUTUMN"), QStringLiteral("spring"));
        // The Autumn row takes the new name exactly as typed, while the row already called
        // "Spring" keeps its own spelling.
        EXPECT_EQ(QueryRows(rows).join(u';'), QStringLiteral("1|Spring;1|spring;2|Spring;2|SPRING")) << activity;
        // Both of client 1's rows, "Spring" and "spring", match the old name and are renamed
        // together.
        MixStore::RenameMix(mix, QStringLiteral("Spring"), quoted);
        EXPECT_TRUE(MixStore::MixExists(mix, quoted));
        EXPECT_EQ(QueryRows(rows).join(u';'), QStringLiteral("1|%1;1|%1;2|Spring;2|SPRING").arg(quoted)) << activity;

        // The stored name is in mixed case, so the delete must also ignore case with both quote
        // kinds in the text.
        MixStore::DeleteMix(mix, quoted.toUpper());
        EXPECT_EQ(QueryRows(rows).join(u';'), QStringLiteral("2|Spring;2|SPRING")) << activity;
        // Each deleted row is logged, and only those.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM EditDelete WHERE EditOrDelete = 'D' AND TableName = '%1'")
                             .arg(mix.Table)),
                  "2")
            << activity;
        // Saves under the quoted name directly, where the steps above only reached it by renaming.
        // Only the paddock mix can do this, as the livestock tables refuse a TMixInfo line.
        if (activity == 3) {
            MixStore::SaveMixLines(mix, quoted, {&line});
            EXPECT_TRUE(MixStore::MixExists(mix, quoted));
        }
    }
}

} // namespace
