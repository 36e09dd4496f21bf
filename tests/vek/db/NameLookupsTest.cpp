// Names from IDs and back, captions, display texts, master-list helpers, the stock advice counter and the
// conversion of past records when a consumable's unit changes.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"

using namespace dBLists;

namespace {

// Checks the small lookups between IDs and names, the captions and display texts, the stock advice
// counter and the conversion of past records to a new unit, over a few rows for two clients. The
// first fixture fills the units and base tables, the second adds a main database whose
// transactions can be watched, and the third adds consumables with past records. Much of the
// behaviour hangs on global switches such as the current client, the data alias and the metric
// flag, which tests change in place. Shell collects messages and traps, which tells reported
// errors from thrown ones.
class NameLookups : public TVekDataFixture {
protected:
    // One INSERT per row of a VALUES list.
    void Exec(const QString &sql, const QString &database = QStringLiteral("VekLocal")) { ExecValues(sql, database); }
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Kept so that TearDown can put back the value found here; the flag is global and both
        // SetUp and the caption test overwrite it.
        m_metric = Units::UseMetricUnits;
        // Scale relates a unit to the others of its type. Litres have 1 and millilitres 0.001, so
        // going from one to the other multiplies an amount by 1 / 0.001 = 1000, which the
        // conversion tests rely on.
        for (const char *row : {"(11, 'ha', 'x', 'A', 10000, True, False)", "(25, 'ac', 'x', 'A', 4047, False, True)",
                                "(6, 'L', 'x', 'L', 1, True, False)", "(5, 'mL', 'x', 'L', 0.001, True, False)",
                                "(2, 'kg', 'x', 'M', 1000, True, False)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES ") +
                 QLatin1String(row));
        // Refreshed after the inserts, so that the list in memory holds these rows when the area
        // unit object is made and when units are converted.
        Units::RefreshUnitsList();
        Units::UseMetricUnits = true;
        // Made after the metric flag is set, because the object keeps to the unit that was valid
        // when it was created.
        dbRecs::CreateGlobalAreaUnitObject();
        // Farm -20 belongs to client 2, so the tests, which run as client 1, can reach its paddock
        // 30 just through the overhead switch. Farm 2 of the same client must stay out of reach
        // either way.
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North'), (2, 2, 'Other'), "
                            "(2, -20, 'Overheads')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCode) VALUES "
                            "(1, 1, 10, 'Top', 7), (2, 2, 20, 'Far', NULL), (2, -20, 30, 'Office', NULL)"));
        Exec(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES "
                            "(1, 5, 'Wheat', 'Cereal'), (1, 6, 'Farmer''s Mix', 'Pasture')"));
        Exec(QStringLiteral(
            "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 3, 5, 'Mace')"));
    }
    void TearDown() override
    {
        // The switches are reset here and not at the end of the tests that set them, as a failed
        // ASSERT leaves its test early and would otherwise pass them on to the next one.
        AreaInfo::OverheadPaddocksInUse = false;
        AreaInfo::ShowPdkNumbers = false;
        dBLists::CottonCrops = false;
        dBLists::LSSANStart = 1;
        Version::ResetCompanySettings();
        Version::Flags() = Version::TVersionFlags();
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

private:
    bool m_metric = true;
};

} // namespace

TEST_F(NameLookups, NamesAndIDsOfTheCurrentClient)
{
    // An ID of -1 means that no crop is chosen and gives empty text. An ID without a row gives a
    // visible placeholder with the number instead, so a lost record can be told from an empty
    // choice.
    EXPECT_EQ(GetCropName(-1), QString());
    EXPECT_EQ(GetCropName(5), QStringLiteral("Wheat"));
    EXPECT_EQ(GetCropName(9), QStringLiteral("(Crop 9 missing)"));
    EXPECT_EQ(GetCropVariety(-1), QString());
    EXPECT_EQ(GetCropVariety(3), QStringLiteral("Mace"));
    EXPECT_EQ(GetCropVariety(8), QStringLiteral("(Variety 8 missing)"));
    EXPECT_EQ(GetCropIDByName(QStringLiteral("Farmer's Mix"), true), 6);
    // With false as the second argument the match ignores case, so "wheat" finds "Wheat". A name
    // without a row gives -1.
    EXPECT_EQ(GetCropIDByName(QStringLiteral("wheat"), false), 5);
    EXPECT_EQ(GetCropIDByName(QStringLiteral("Barley"), false), -1);

    EXPECT_EQ(GetPdkName(10), QStringLiteral("Top"));
    EXPECT_EQ(GetPdkName(20), QString()); // another client's
    EXPECT_EQ(GetPdkName(30), QString());
    EXPECT_EQ(GetPdkIDByName(1, QStringLiteral("TOP")), 10);
    // The paddock exists on farm 2, but that farm belongs to another client, so the search reports
    // it as not found.
    EXPECT_EQ(GetPdkIDByName(2, QStringLiteral("Far")), -1);
    EXPECT_EQ(GetFarmIDByName(QStringLiteral("North")), 1);
    EXPECT_EQ(GetFarmIDByName(QStringLiteral("Other")), -1);
    EXPECT_EQ(GetFarmName(1), QStringLiteral("North"));
    EXPECT_EQ(GetFarmIDForPdkID(10), 1);
    // Not found is -999 here and not -1. Farm IDs can be negative, as -20 shows, so a caller must
    // compare with this value and not merely test for less than zero.
    EXPECT_EQ(GetFarmIDForPdkID(20), -999);
    // The three variables start with marks to show that a failed lookup leaves them alone. A
    // caller therefore has to set its own defaults before the call and cannot rely on them being
    // cleared.
    QString pdk = QStringLiteral("kept"), farm = QStringLiteral("kept");
    int farmID = 77;
    GetPdkFarmDetails(20, pdk, farm, farmID);
    EXPECT_EQ(QString(pdk + farm + QString::number(farmID)), QStringLiteral("keptkept77"));
    GetPdkFarmDetails(10, pdk, farm, farmID);
    EXPECT_EQ(QString(pdk + QLatin1Char('|') + farm + QLatin1Char('|') + QString::number(farmID)),
              QStringLiteral("Top|North|1"));

    // The overhead paddocks join the client's while they are in use.
    AreaInfo::OverheadPaddocksInUse = true;
    // The switch opens paddock 30 through the overheads farm, while paddock 20 of the same client
    // must remain hidden. It widens the client's view by the overhead paddocks and not by the
    // whole other client.
    EXPECT_EQ(GetPdkName(30), QStringLiteral("Office"));
    EXPECT_EQ(GetFarmIDForPdkID(30), -20);
    EXPECT_EQ(GetPdkName(20), QString());

    // "Yards" needs no database at all.
    dbUtil::CurrentDataAlias = QStringLiteral("NoSuchDatabase");
    EXPECT_EQ(GetPdkName(-1), QStringLiteral("Yards"));
    // With the alias pointing nowhere a real ID has to throw, which shows that GetPdkName passes
    // database errors on and that the answer for -1 came without a query.
    EXPECT_NE(TestSupport::MessageOf([] { GetPdkName(10); }), QStringLiteral("<no exception>"));
    dbUtil::CurrentDataAlias = QStringLiteral("VekLocal");
}

TEST_F(NameLookups, GaugesDestinationsConsumablesAndSmallQuestions)
{
    Exec(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 1, 'Home'), (1, 2, 'Creek')"));
    Exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 4, 'Silo'), "
                        "(2, 5, 'Port')"));
    Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES "
                        "(1, 100, 'Glyphosate', 2, ' HI '), (1, 101, 'Urea', 1, 'X')"));
    Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, InTake) VALUES (7, 1.25)"));
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, CompanyName) VALUES (1, 'Main', '42'), "
                        "(3, 'Third', 'abc')"));
    EXPECT_EQ(GetRainGaugeName(2), QStringLiteral("Creek"));
    EXPECT_EQ(GetRainGaugeName(9), QString());
    EXPECT_EQ(GetGaugeIDByName(QStringLiteral("HOME")), 1);
    EXPECT_EQ(GetGaugeIDByName(QStringLiteral("Hill")), -1);
    // A client of 0 stands for the current one. Destination 5 belongs to client 2, so it gives the
    // caller's default "-" until client 2 is named outright.
    EXPECT_EQ(GetHarvestDestinationName(0, 4, QStringLiteral("-")), QStringLiteral("Silo"));
    EXPECT_EQ(GetHarvestDestinationName(0, 5, QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(GetHarvestDestinationName(2, 5, QStringLiteral("-")), QStringLiteral("Port"));
    EXPECT_EQ(GetConsumableNameForConID(100), QStringLiteral("Glyphosate"));
    EXPECT_EQ(GetConsumableNameForConID(999), QString());
    // The stored type " HI " comes back trimmed. Urea has "X" stored, but as a fertiliser it
    // returns no chemical type, and a missing consumable gives -999 and empty text.
    const struct {
        int ConID;
        int Type;
        const char *ChemTypes;
    } types[] = {{100, 2, "HI"}, {101, 1, ""}, {999, -999, ""}};
    for (const auto &t : types) {
        int type = 0;
        // Starts with old text, so that the empty results prove the lookup clears the variable and
        // does not just leave it.
        QString chem = QStringLiteral("old");
        GetConsumableAndChemicalTypeCodesForConID(t.ConID, type, chem);
        EXPECT_EQ(type, t.Type) << t.ConID;
        EXPECT_EQ(chem, QLatin1String(t.ChemTypes)) << t.ConID;
    }
    EXPECT_EQ(GetDSEMonth(7), 1.25);
    EXPECT_EQ(GetDSEMonth(8), 0.0);
    // The company number is read from the CompanyName text, so "42" gives 42 and "abc" gives 0.
    // Once the first company flag is on, the client's own ID is returned instead, here 3.
    EXPECT_EQ(GetCompanyIDForClient(), 42);
    MultiClient::CurrentClientID = 3;
    EXPECT_EQ(GetCompanyIDForClient(), 0);
    Version::CompanyFlags()[0] = true; // Quvo
    EXPECT_EQ(GetCompanyIDForClient(), 3);
    EXPECT_EQ(GetEmptyItemText(5), QString());
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // Errors of the reporting lookups go to the trap, with the busy cursor reset.
    dbUtil::CurrentDataAlias = QStringLiteral("NoSuchDatabase");
    // Raises the busy count so that there is something to reset. The failing lookup must bring it
    // to 0, although it was this test and not the lookup that started the cursor.
    Global::BeginBusyCursor();
    EXPECT_EQ(GetConsumableNameForConID(100), QString());
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(GetDSEMonth(7), 0.0);
    dbUtil::CurrentDataAlias = QStringLiteral("VekLocal");
    // ASSERT rather than EXPECT, since the lines below index into the list. The two lookups answer
    // with an empty value and a trap entry, unlike GetPdkName, which throws.
    ASSERT_EQ(Shell.Traps.size(), 2);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Lists.GetConsumableNameForConID()"));
    EXPECT_EQ(Shell.Traps[1].Routine, QStringLiteral("Lists.GetDSEMonth()"));
}

TEST_F(NameLookups, CaptionsWithoutTheDatabase)
{
    const char *const operations[] = {"Any Operation",
                                      "Ploughing",
                                      "Baling / Fodder Production",
                                      "Scarifying",
                                      "Cultivating",
                                      "Fertiliser Application",
                                      "Chaining / Harrowing",
                                      "Seeding / Planting",
                                      "Chemical Application",
                                      "Harvesting",
                                      "Deep Ripping",
                                      "Swathing",
                                      "Rolling"};
    // The position in the array is the operation number. From 0 to 12 the caller's own text is
    // ignored, and just outside either end, at -1 and 13, it is what comes back.
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(GetMachOpDescription(i, QStringLiteral("own")), QLatin1String(operations[i]));
    EXPECT_EQ(GetMachOpDescription(13, QStringLiteral("own")), QStringLiteral("own"));
    EXPECT_EQ(GetMachOpDescription(-1, QStringLiteral("own")), QStringLiteral("own"));

    // The first letter decides, in either case: "a" works like "A", and "Hour" counts as H and so
    // gives the harvest unit, while the caption for hours belongs to T. For I, viticulture wins
    // over horticulture when both are on; O stays the same with both on.
    const struct {
        const char *Letter;
        bool Metric;
        bool Horticulture;
        bool Viticulture;
        const char *Caption;
    } rates[] = {
        {"A", true, false, false, "per ha"},
        {"a", false, false, false, "per ac"},
        {"H", true, false, false, "per Harvest Unit"},
        {"I", true, false, false, "per Item (Piece Work)"},
        {"I", true, true, false, "per Plant"},
        {"I", true, true, true, "per Vine"},
        {"M", true, false, false, "per Applied Tonnes"},
        {"M", false, false, false, "per Applied Tons"},
        {"V", true, false, false, "per Applied Litre"},
        {"V", false, false, false, "per Applied Gallon"},
        {"O", true, true, true, "per Item (Piece Work)"},
        {"T", true, false, false, "per Hour"},
        {"Hour", true, false, false, "per Harvest Unit"},
        {"", true, false, false, "Unknown"},
        {"Z", true, false, false, "Unknown"},
    };
    for (const auto &r : rates) {
        Units::UseMetricUnits = r.Metric;
        // The object has to be made again after each change of the metric flag. Otherwise the area
        // caption would keep the unit of the previous row, "per ha" where "per ac" is expected.
        dbRecs::CreateGlobalAreaUnitObject();
        Version::Flags().Horticulture = r.Horticulture;
        Version::Flags().UseViticulture = r.Viticulture;
        EXPECT_EQ(GetCostTypeCaption(QLatin1String(r.Letter)), QLatin1String(r.Caption)) << r.Letter;
    }

    // Type codes are matched whole: 3 is not read as 1 and 2 together but gives the unknown
    // caption, while 9 has a caption of its own.
    const std::pair<int, const char *> consumables[] = {{1, "Fertiliser"},
                                                        {2, "Chemical"},
                                                        {4, "Sundry Item"},
                                                        {9, "Fertiliser Liquid"},
                                                        {16, "Veterinary Treatment"},
                                                        {32, "Supplementary Feeding"},
                                                        {64, "Crop Seed"},
                                                        {3, "*Unknown*"}};
    for (const auto &[type, name] : consumables)
        EXPECT_EQ(GetConsumableTypeName(type), QLatin1String(name)) << type;

    // Letters count in either case, but the whole text must match. "HF" therefore gives "Other"
    // and not "Herbicide", unlike the cost types above, where the first letter is enough.
    const std::pair<const char *, const char *> chemicals[] = {
        {"D", "Defoliant"},     {"r", "Regulator"},     {"H", "Herbicide"},  {"I", "Insecticide"},
        {"F", "Fungicide"},     {"W", "Wetting Agent"}, {"A", "Adjuvant"},   {"O", "Spraying Oil"},
        {"S", "Seed Dressing"}, {"N", "Nutrient"},      {"T", "Attractant"}, {"G", "Organic"},
        {"Z", "Fertiliser"},    {"e", "Rodenticide"},   {"v", "Veterinary Treatment"}, {"Q", "Other"},
        {"", "Other"},         {"HF", "Other"}};
    for (const auto &[letter, name] : chemicals)
        EXPECT_EQ(GetConsumableTypeDescriptionForChemType(QLatin1String(letter)), QLatin1String(name)) << letter;

    // The name contains the word, yet the answer is false because the CottonCrops switch is still
    // off. The name test needs both the switch and the word.
    EXPECT_FALSE(IsCottonCropName(QStringLiteral("Cotton Bt")));
    EXPECT_FALSE(ClientHasCottonCrops());
    Exec(QStringLiteral(
        "INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 7, 'Sicot', 'COTTON')"));
    // The new crop is called "Sicot", so the answer rests on its crop type, which is matched in
    // spite of its capitals. IsCottonCropName, by contrast, looks for the word in the name,
    // wherever it stands and in whatever case.
    EXPECT_TRUE(ClientHasCottonCrops());
    dBLists::CottonCrops = ClientHasCottonCrops();
    EXPECT_TRUE(IsCottonCropName(QStringLiteral("Dryland cOTTon")));
    EXPECT_FALSE(IsCottonCropName(QStringLiteral("Wheat")));
}

TEST_F(NameLookups, DisplayTextsOfTheCurrentRow)
{
    std::unique_ptr<TovQuery> paddock =
        dbUtil::OpenQuery(QStringLiteral("SELECT Farm, Pdk, IsCode FROM PaddockList WHERE PdkID = 10"));
    EXPECT_EQ(GetPdkNumber(paddock.get()), QStringLiteral("7"));
    EXPECT_EQ(GetFormattedDisplay_FarmAndPaddockName(paddock.get()), QStringLiteral("North : Top"));
    AreaInfo::ShowPdkNumbers = true;
    EXPECT_EQ(GetFormattedDisplay_FarmAndPaddockName(paddock.get()), QStringLiteral("North : Top [7]"));
    // This query lacks IsCode, and the number must come back empty instead of failing. It also
    // selects paddocks without a condition or an order, so just the farm part of the text is
    // compared.
    std::unique_ptr<TovQuery> noCode = dbUtil::OpenQuery(QStringLiteral("SELECT Farm, Pdk FROM PaddockList"));
    EXPECT_EQ(GetPdkNumber(noCode.get()), QString());
    EXPECT_EQ(GetFormattedDisplay_FarmAndPaddockName(noCode.get()).left(8), QStringLiteral("North : "));

    // The rows vary one part each or more. A crop code of "#" is not shown, an area of 0.0000001
    // counts as no area, H and S give hay and straw while X gives nothing, and a PerennialID of 4
    // adds "[P]" where 0 does not.
    Exec(QStringLiteral("INSERT INTO CropStats (PdkID, Year, CropCode, CropID, VarietyID, Area, HarvType, "
                        "PerennialID) VALUES (10, '2024', 'A', 5, 3, 12.5, 'H', 0), (10, '2024', '#', 5, -1, 0, NULL, "
                        "NULL), (10, '2024', 'B', 5, 3, 0.0000001, 'X', 4), (10, '2024', 'C', -1, -1, 3, 'S', NULL)"));
    std::unique_ptr<TovQuery> seeding = dbUtil::OpenQuery(QStringLiteral(
        "SELECT CropNames.CropName, CropVarieties.Variety, CropStats.HarvType, CropStats.CropCode, "
        "CropStats.Area AS CroppedArea, CropStats.PerennialID FROM (CropStats LEFT JOIN CropNames ON "
        "CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID "
        "ORDER BY CropStats.CropCode"));
    QStringList texts;
    for (seeding->First(); !seeding->Eof(); seeding->Next())
        texts << GetFormattedDisplay_SeedingPlantingItem(seeding.get());
    // The blanks belong to the result: a missing variety leaves one after the crop name, and a
    // missing crop leaves one in front of the harvest type. The "#" row comes first because of the
    // order by crop code.
    EXPECT_EQ(texts, QStringList({QStringLiteral("Wheat "), QStringLiteral("Wheat Mace (Hay) (A - 12.5 ha)"),
                                  QStringLiteral("Wheat Mace (B) [P]"), QStringLiteral(" (Straw) (C - 3 ha)")}));
    // The plain Crop field when the row has no crop or variety names.
    std::unique_ptr<TovQuery> plain = dbUtil::OpenQuery(QStringLiteral("SELECT 'Oats' AS Crop, 3.25 AS Area"));
    // The area is taken from a field named Area here, where the query above supplied CroppedArea.
    // With no crop code in the row, the brackets hold the area alone.
    EXPECT_EQ(GetFormattedDisplay_SeedingPlantingItem(plain.get()), QStringLiteral("Oats (3.25 ha)"));
    EXPECT_TRUE(Shell.Traps.isEmpty());

    int crop = 0, variety = 0;
    EXPECT_TRUE(GetCropAndVarietyForCropCode(10, QStringLiteral("2024"), QStringLiteral("A"), crop, variety));
    // Folds both results into one number: crop 5 and variety 3 give 5 x 100 + 3 = 503.
    EXPECT_EQ(crop * 100 + variety, 503);
    EXPECT_FALSE(GetCropAndVarietyForCropCode(10, QStringLiteral("2025"), QStringLiteral("A"), crop, variety));
    // A season that is not found sets both variables to -1, overwriting the 5 and 3 of the call
    // before. GetPdkFarmDetails behaves the other way and leaves its variables as they were.
    EXPECT_EQ(crop + variety, -2);
}

TEST_F(NameLookups, MasterListShortNamesAndIDs)
{
    Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (1, 'Nitrogen', 'N'), "
                        "(2, 'Phosphorus', NULL), (4, 'Boron', '')"));
    Exec(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName, ShortName) VALUES (5, 'Ryegrass', 'RG')"));
    Exec(QStringLiteral("INSERT INTO labrlistunique (labrid, labrname) VALUES (3, 'Tractor Driver')"));
    Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (8, 'Aphids', NULL)"));
    // A null short name gives the start of the long one, "Phosph" for "Phosphorus", but an empty
    // one gives "na". The labour list returns its whole name. Without a table the text itself
    // serves as both ID and short name.
    const struct {
        const char *LongName;
        const char *Table;
        const char *ID;
        const char *Short;
    } cases[] = {
        {"Nitrogen", "MasterNutrients", "1", "N"},
        {"Phosphorus", "masternutrients", "2", "Phosph"},
        {"Boron", "MasterNutrients", "4", "na"},
        {"Ryegrass", "TargetsList", "5", "RG"},
        {"Tractor Driver", "labrlistunique", "3", "Tractor Driver"},
        {"Aphids", "CMonItemsMaster", "8", "Aphids"},
        {"Unknown", "MasterNutrients", "", "na"},
        {"Free text", "", "Free text", "Free text"},
        {"", "MasterNutrients", "", "na"},
    };
    // One query is carried through cases on different tables, so its statement has to be set anew
    // for each. The null entry beside it checks that the lookup also works when the caller
    // supplies no query.
    TovQuery shared;
    shared.SetDatabaseName(QStringLiteral("VekLocal"));
    for (const auto &c : cases)
        for (TovQuery *query : {static_cast<TovQuery *>(nullptr), &shared}) {
            QString id = QStringLiteral("old"), shortName;
            LookupShortNameAndID(QLatin1String(c.LongName), QLatin1String(c.Table), query, id, shortName);
            EXPECT_EQ(id, QLatin1String(c.ID)) << c.LongName;
            EXPECT_EQ(shortName, QLatin1String(c.Short)) << c.LongName;
        }
    // The last case was on MasterNutrients, so finding that table in the statement shows that the
    // lookup used the query it was given.
    EXPECT_TRUE(shared.SQLText().contains(QLatin1String("MasterNutrients")));

    const struct {
        bool WantShort;
        const char *ID;
        const char *Table;
        const char *Name;
    } items[] = {
        {true, "2", "MasterNutrients", "Phosph"},
        {false, "1", "MasterNutrients", "Nitrogen"},
        {true, "1", "MasterNutrients", "N"},
        {true, "5", "TargetsList", "RG"},
        {false, "8", "CMonItemsMaster", "Aphids"},
        {true, "99", "MasterNutrients", "na"},
        {true, "1 OR 1=1", "MasterNutrients", "na"},
        {true, "", "MasterNutrients", "na"},
        {true, "1", "", "na"},
    };
    // The ID arrives as text, and one that is not a plain number finds nothing: "1 OR 1=1" must
    // give "na" and not the name of row 1. An empty ID or table gives "na" as well.
    for (const auto &c : items) {
        QString name;
        LookupItemName(c.WantShort, QLatin1String(c.ID), QLatin1String(c.Table), nullptr, name);
        EXPECT_EQ(name, QLatin1String(c.Name)) << c.ID << " " << c.Table;
    }
}

// A name is a value bound to the look-up, whatever it holds: both quote kinds, keywords, ";", "%", brackets.
TEST_F(NameLookups, HostileNamesFindTheirOwnRows)
{
    const QStringList names = TestSupport::HostileNames();
    for (int i = 0; i < names.size(); ++i) {
        // One multi-argument arg(): a name holding "%2" must not take the next argument.
        const QString name = dbUtil::QuoteSQLString(names[i]);
        // Farms count from 100, paddocks from 200, crops from 300 and nutrients from 400, each
        // plus the position of the name. A wrong result thus tells which table and which name was
        // matched instead; crop name 3 must give 303.
        const auto id = [i](int Base) { return QString::number(Base + i); };
        // The base class's Exec is named outright because this fixture's own version splits a
        // VALUES list into rows, and brackets inside a name could upset that.
        TVekDataFixture::Exec(
            QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, %1, %2)").arg(id(100), name));
        TVekDataFixture::Exec(
            QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, %1, %2)")
                .arg(id(200), name));
        TVekDataFixture::Exec(
            QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, %1, %2)").arg(id(300), name));
        TVekDataFixture::Exec(
            QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (%1, %2, 'S%3')")
                .arg(id(400), name, QString::number(i)));
    }
    TovQuery shared;
    shared.SetDatabaseName(QStringLiteral("VekLocal"));
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(GetFarmIDByName(name), 100 + i);
        EXPECT_EQ(GetPdkIDByName(1, name), 200 + i);
        // The same name on farm 2 must give -1, as the paddocks were put on farm 1 of the current
        // client.
        EXPECT_EQ(GetPdkIDByName(2, name), -1);
        EXPECT_EQ(GetCropIDByName(name, true), 300 + i);
        EXPECT_EQ(GetCropIDByName(name.toLower(), false), 300 + i);
        for (TovQuery *query : {static_cast<TovQuery *>(nullptr), &shared}) {
            QString id, shortName;
            LookupShortNameAndID(name, QStringLiteral("MasterNutrients"), query, id, shortName);
            EXPECT_EQ(id, QString::number(400 + i));
            EXPECT_EQ(shortName, QStringLiteral("S%1").arg(i));
        }
    }
    // The text would end the quoted name and add a condition that holds for every row. Taken as a
    // plain value it matches no farm, although "North" exists.
    EXPECT_EQ(GetFarmIDByName(QStringLiteral("North' OR '1'='1")), -1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(NameLookups, FeedingActivityWorkMethodRatesAndSiteNumbers)
{
    // The table has no feeding activity yet, so the first call adds one. The second must find that
    // row and return the same ID, which the row count of 1 confirms.
    const int id = GetFeedingActivityID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(GetFeedingActivityID(), id);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LS_Activity")), QStringLiteral("1"));
    // The three values are joined into one text in SQL. The comparison of the date yields -1 for
    // true, so the "/-1" at the end says that the new row was given a date.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Activity & '/' & UserDefined & '/' & (TheDate > 40000) FROM "
                                    "LS_Activity")),
              QStringLiteral("Feeding/0/-1"));
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());

    Exec(QStringLiteral("INSERT INTO WorkList (MethodID, Method, ContractCostType, Contract, LabourCostType, Labour) "
                        "VALUES (1, 'Spray', 'Hour', 50, 'Area', 20), (2, 'Rake', '', 0, ' T', 30), "
                        "(3, 'Walk', ' ', 9, NULL, 8)"));
    // The flag chooses the pair that is tried first, so method 1 gives contract H at 50 or labour
    // A at 20. Types are trimmed and cut to one letter. Method 2 has no contract type and falls
    // through to labour T at 30. Method 3 has rates but no usable type on either side, so nothing
    // is found.
    const struct {
        int Method;
        bool ContractFirst;
        bool Found;
        const char *Type;
        double Rate;
    } rates[] = {{1, true, true, "H", 50},
                 {1, false, true, "A", 20},
                 {2, true, true, "T", 30},
                 {3, true, false, "A", 0},
                 {99, true, false, "A", 0}};
    for (const auto &r : rates) {
        // Both variables start with values that no case expects, which proves that a failed lookup
        // still writes its defaults, type A and rate 0.
        QString type = QStringLiteral("x");
        double rate = -1;
        EXPECT_EQ(GetWorkMethodCostRate(r.Method, r.ContractFirst, type, rate), r.Found) << r.Method;
        EXPECT_EQ(type, QLatin1String(r.Type)) << r.Method;
        EXPECT_EQ(rate, r.Rate) << r.Method;
    }

    const double day = SysUtils::EncodeDate(2024, 5, 6);
    EXPECT_EQ(GetNextSiteNo(QStringLiteral("SoilRecs"), 10, day), 1);
    Exec(QStringLiteral("INSERT INTO SoilRecs (PdkID, TheDate, Site) VALUES (10, %1, 1), (10, %1, 3), (10, %2, 9), "
                        "(11, %1, 12)")
             .arg(day)
             .arg(day + 1));
    // The next number is the highest one of the same paddock and day plus one. Sites 1 and 3 give
    // 4, so the gap at 2 stays open, the 9 of the next day gives 10 there, and the 12 of paddock
    // 11 counts for neither.
    EXPECT_EQ(GetNextSiteNo(QStringLiteral("SoilRecs"), 10, day), 4);
    EXPECT_EQ(GetNextSiteNo(QStringLiteral("SoilRecs"), 10, day + 1), 10);
}

namespace {

// Adds a main database object that the tests hold themselves, so they can start transactions on it
// and see whether one is still open. The settings are kept in tables of that same database, which
// is why the counter can take part in them.
class StockAdviceNumbers : public NameLookups {
protected:
    void SetUp() override
    {
        NameLookups::SetUp();
        // The statements of the base SetUp have already used the name VekLocal, so the session is
        // closed before a database object is registered under it.
        ovData::ovSession()->Close();
        m_main = std::make_unique<TovDatabase>(ovData::ovSession());
        m_main->SetDatabaseName(QStringLiteral("VekLocal"));
        m_main->SetAliasName(QStringLiteral("VekLocal"));
        dBLists::MainDatabase = m_main.get();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    }
    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        // A test that fails midway may leave its transaction open. It is undone while the database
        // object still exists, and the global pointer is cleared before the object is destroyed.
        if (m_main->InTransaction())
            m_main->Rollback();
        dBLists::MainDatabase = nullptr;
        m_main.reset();
        NameLookups::TearDown();
    }
    // Returns 0 when nothing is stored, the same value the tests write to make the counter count
    // as unset.
    static int Counter() { return ConfigFiler::GetConfigInteger(6, QStringLiteral("id.san"), 0); }
    std::unique_ptr<TovDatabase> m_main;
};

} // namespace

TEST_F(StockAdviceNumbers, CounterSeededFromTheAdvicesOrTheCompanysFirstNumber)
{
    // With no counter and no advices the numbering begins at LSSANStart, here 1. The value is
    // stored at once, so the next call gives 2.
    EXPECT_EQ(GetNextSANID(), 1);
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(GetNextSANID(), 2);
    EXPECT_FALSE(m_main->InTransaction());

    ConfigFiler::SetConfigInteger(6, QStringLiteral("id.san"), 0);
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID) VALUES (48, 1), (50, 1)"));
    // A counter of 0 counts as unset, so the number comes from the advices on file: the highest is
    // 50, which gives 51. The unused 49 is not filled in.
    EXPECT_EQ(GetNextSANID(), 51);

    Exec(QStringLiteral("DELETE FROM QV_san"));
    ConfigFiler::SetConfigInteger(6, QStringLiteral("id.san"), 0);
    dBLists::LSSANStart = 700;
    // With no advices left, the company's first number is itself handed out, 700 and not 701, and
    // stored as the counter.
    EXPECT_EQ(GetNextSANID(), 700);
    EXPECT_EQ(Counter(), 700);
}

TEST_F(StockAdviceNumbers, OnlyItsOwnTransactionIsEnded)
{
    ConfigFiler::SetConfigInteger(6, QStringLiteral("id.san"), 10);
    // Inside the caller's transaction: the number joins it and the caller decides.
    m_main->StartTransaction();
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID) VALUES (1, 1)"));
    EXPECT_EQ(GetNextSANID(), 11);
    ASSERT_TRUE(m_main->InTransaction());
    m_main->Rollback();
    // The rollback takes the counter back to 10 together with the advice row, so 11 would be
    // handed out again. A caller must not use a number outside the transaction it was drawn in
    // before that is committed.
    EXPECT_EQ(Counter(), 10);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM QV_san")), QStringLiteral("0"));

    // A failure inside the caller's transaction leaves it open with the caller's work.
    m_main->StartTransaction();
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID) VALUES (2, 1)"));
    // Closes the settings and points them at a missing database, so that drawing the number fails
    // while the caller's transaction is open.
    ConfigFiler::FinaliseConfigFiler();
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("NoSuchDatabase"));
    EXPECT_NE(TestSupport::MessageOf([] { GetNextSANID(); }), QStringLiteral("<no exception>"));
    // GetNextSANID may end just a transaction it started itself. Had it rolled back here, the
    // advice inserted above would be lost, and the caller's Commit would have nothing to act on.
    ASSERT_TRUE(m_main->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM QV_san")), QStringLiteral("1"));
    m_main->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM QV_san")), QStringLiteral("1"));

    // A failure of its own transaction leaves none open.
    EXPECT_NE(TestSupport::MessageOf([] { GetNextSANID(); }), QStringLiteral("<no exception>"));
    // The settings still point at the missing database, but this time no transaction was open
    // before the call. One left behind would get in the way of the next StartTransaction.
    EXPECT_FALSE(m_main->InTransaction());
}

namespace {

// Provides one consumable of each of several kinds, with past records in the table of its kind:
// ChemRecs, FertRecs or ls_MobRecs. The seed has stock in the inventory but no such records, which
// the failure test makes use of.
class UnitChanges : public StockAdviceNumbers {
protected:
    void SetUp() override
    {
        StockAdviceNumbers::SetUp();
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 100, 'Glyphosate', "
                            "2), (1, 200, 'Drench', 16), (1, 300, 'Seed', 64), (1, 400, 'Urea', 1)"));
        Exec(QStringLiteral("INSERT INTO Inventory (ConID, Quantity, Cost) VALUES (100, 10, 5), (400, 2, 3), "
                            "(300, 4, 8)"));
        // Two of these rows are controls: the null cost must stay null and not become 0, and the
        // row of consumable 999 must come through unchanged.
        Exec(QStringLiteral("INSERT INTO ChemRecs (ConID, Rate, Cost) VALUES (100, 2, 7), (100, 0.5, NULL), "
                            "(999, 3, 3)"));
        Exec(QStringLiteral("INSERT INTO FertRecs (ConID, Rate, Cost) VALUES (400, 1, 8)"));
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ConID, RateHd, Cost, UnitID) VALUES (200, 4, 6, 6)"));
    }
    // Joins cells with commas and rows with blanks, writing a null as "-". The row order is that
    // of the statement, so a test over several rows should ask for the order it expects.
    QString Rows(const char *SQL) const
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QLatin1String(SQL));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->FieldCount(); ++i)
                cells << (q->Fields()[i]->IsNull() ? QStringLiteral("-") : q->Fields()[i]->AsString());
            rows << cells.join(QLatin1Char(','));
        }
        return rows.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(UnitChanges, ApplicationUnitFromLitresToMillilitresMultipliesTheRates)
{
    Shell.MessageAnswers = {VekMessage::mrYes};
    // After the ID come the old and new purchase unit, then the old and new application unit.
    // Going from 6 to 6 leaves the purchase side alone, and from 6 to 5 turns rates of 2 and 0.5
    // litres into 2000 and 500 millilitres. Costs and stock stay as they were.
    EXPECT_TRUE(ApplyConsumableUnitChanges(2, 100, 6, 6, 6, 5, true));
    EXPECT_EQ(Rows("SELECT Rate, Cost FROM ChemRecs ORDER BY AutoRecID"), QStringLiteral("2000,7 500,- 3,3"));
    EXPECT_EQ(Rows("SELECT Quantity, Cost FROM Inventory WHERE ConID = 100"), QStringLiteral("10,5"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    const VekMessage::TMessageRequest &m = Shell.Messages[0];
    EXPECT_EQ(m.Caption, QStringLiteral("Update Consumable Application Units"));
    EXPECT_EQ(m.Heading, QStringLiteral("Confirmation"));
    // The unit names in the question are not taken from the rows inserted by the fixture, whose
    // long names are all "x".
    EXPECT_EQ(m.Text, QStringLiteral("The Application Units for the Consumable \"Glyphosate\" has changed.\n\n"
                                     "From Litres to MilliLitres.\n\n"
                                     "Past records will need to be updated to reflect this change. Please note that "
                                     "this procedure may take some time.\n\nDo you wish to proceed?"));
    EXPECT_EQ(m.MsgKind, 4);
    EXPECT_EQ(m.Alignment, VekMessage::taCenter);
    EXPECT_EQ(m.Buttons, VekMessage::TMsgButtons::YesNoCancel);
    // The conversion must have ended its own transaction by the time it returns.
    EXPECT_FALSE(m_main->InTransaction());
}

TEST_F(UnitChanges, PurchaseUnitsConvertPricesAndQuantitiesAndTheUserIsAskedOnce)
{
    // Both units of a fertiliser change: one question, prices per millilitre, quantities in millilitres.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(ApplyConsumableUnitChanges(1, 400, 6, 5, 6, 5, true));
    EXPECT_EQ(Shell.Messages.size(), 1);
    // Amounts are multiplied by 1000 and prices divided by it: 2 becomes 2000 and 3 becomes 0.003.
    // The value of the stock stays the same, as 2 x 3 and 2000 x 0.003 both give 6.
    EXPECT_EQ(Rows("SELECT Quantity, Cost FROM Inventory WHERE ConID = 400"), QStringLiteral("2000,0.003"));
    EXPECT_EQ(Rows("SELECT Rate, Cost FROM FertRecs"), QStringLiteral("1000,0.008"));

    // Incompatible units: asked, nothing changes, still True.
    Shell.MessageAnswers = {VekMessage::mrYes};
    // Unit 6 measures litres and unit 2 kilograms. They are of different types, L and M, so there
    // is no factor between them and the records must be left alone.
    EXPECT_TRUE(BackCalculateOnConsumableUnitsChange(2, 100, 6, 2, false, true));
    // The list of messages keeps growing over the test, so 2 means one question for this call.
    EXPECT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Rows("SELECT Quantity, Cost FROM Inventory WHERE ConID = 100"), QStringLiteral("10,5"));
    EXPECT_EQ(Rows("SELECT Rate, Cost FROM ChemRecs WHERE ConID = 100"), QStringLiteral("2,7 0.5,-"));

    // A sundry item's records: prices for the purchase unit, rates for the application unit.
    Exec(QStringLiteral("INSERT INTO SundRecs (ConID, Rate, Quantity, Cost) VALUES (500, 3, 9, 4)"));
    // No consumable 500 was inserted, so the conversion has to work from the type and ID passed
    // in. The rate 3 becomes 3000 and the cost 4 becomes 0.004, while the Quantity of 9 stays.
    EXPECT_TRUE(ApplyConsumableUnitChanges(4, 500, 6, 5, 6, 5, false));
    EXPECT_EQ(Rows("SELECT Rate, Quantity, Cost FROM SundRecs"), QStringLiteral("3000,9,0.004"));

    // A veterinary treatment gets the new unit even when nothing can be converted.
    EXPECT_TRUE(BackCalculateOnConsumableUnitsChange(16, 200, 6, 2, true, false));
    // Just the UnitID changes, from 6 to 2; rate and cost keep their numbers because litres do not
    // convert to kilograms.
    EXPECT_EQ(Rows("SELECT RateHd, Cost, UnitID FROM ls_MobRecs"), QStringLiteral("4,6,2"));

    // Declined, or a unit of -1: nothing happens.
    Shell.MessageAnswers = {VekMessage::mrNo};
    // Declining gives false, whereas incompatible units gave true above. A caller can therefore
    // read false as a change that was not carried out.
    EXPECT_FALSE(ApplyConsumableUnitChanges(2, 100, 6, 6, 6, 5, true));
    EXPECT_FALSE(BackCalculateOnConsumableUnitsChange(2, 100, -1, 5, true, false));
    EXPECT_EQ(Rows("SELECT Rate FROM ChemRecs WHERE ConID = 100"), QStringLiteral("2 0.5"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(UnitChanges, AFailureHalfWayLeavesEveryRowAsItWas)
{
    // Crop seed has no record table: the inventory is converted first, then the conversion fails.
    EXPECT_FALSE(BackCalculateOnConsumableUnitsChange(64, 300, 6, 5, false, false));
    // Had the first step been kept, the stock would read 4000 at 0.008. Finding 4 at 8 shows that
    // the inventory change was taken back together with the failed one.
    EXPECT_EQ(Rows("SELECT Quantity, Cost FROM Inventory WHERE ConID = 300"), QStringLiteral("4,8"));
    EXPECT_FALSE(m_main->InTransaction());
    // This failure is reported through the trap and the false result, not as an exception, so a
    // caller has to look at the return value.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Lists.BackCalculateOnConsumableUnitsChange()\n\n"
                                                     "Consumable : \"\"\n\nNo update table specified."));
    // Running it again converts from the same values, never twice.
    EXPECT_FALSE(BackCalculateOnConsumableUnitsChange(64, 300, 6, 5, false, false));
    EXPECT_EQ(Rows("SELECT Quantity, Cost FROM Inventory WHERE ConID = 300"), QStringLiteral("4,8"));
}
