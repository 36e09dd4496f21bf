// The writers of the lists that refer to other lists: each case arranges a client, imports a file with updates and
// appends allowed, and compares the stored rows and the log's invalid-key lines.

#include "tests/vek/exchange/ListExchangeFixture.h"

namespace {

using TR = QList<std::pair<QString, QString>>;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// One case: the rows to start from, the file to import, and what the tables and the log must hold
// afterwards. The loop below handles every case in the same way, so a new rule can be tested by
// adding data alone.
struct TCase {
    const char *Name;
    // Run in order on emptied tables, with fixed small IDs, so that rows that were kept are easy
    // to tell from new ones numbered from 7000.
    QStringList Setup;
    // The order counts, since a list has to come before those that refer to it. Mace gets its key
    // 7000 in CropVarieties, and the clone record after it finds the variety under that key. In
    // the same way perennial crops come before their row sections.
    QList<std::pair<QString, QList<TR>>> Tables;
    // Where several rows are expected the query sorts them, as the rows are compared in order. A
    // column without a value reads "-", like the cost of Glyphosate, for which the file gives
    // none.
    QList<std::pair<QString, QStringList>> Expected; // query, rows
    // The complete list of such lines in the order of the run, so an empty list means that none
    // may appear. A name that is not found shows as 0 and a missing year as -999. Year 0 is
    // accepted for LS_SRDefaultEstDeaths but is an invalid key for LS_StockNumbers.
    QStringList InvalidKeys;
    // When set, a new breed is stored under client 0 although its record says 4, while the wool
    // list keeps its 4. The cases that leave it out run with the flag off.
    bool Enterprise = false;
};

class ListWritersTest : public TListExchange {};

// A writer decides for its table how a record finds its row, which columns an update may touch and
// how a new row is numbered. Drench, for instance, takes the file's cost of 2.5 but keeps its
// account code A1, while Shear, which is not user-defined, is not added at all.
TEST_F(ListWritersTest, EachWriterFollowsItsTablesRules)
{
    // New keys are drawn from Formulae: Mace takes 7000, its clone 7001, and 7002 is left for the
    // next. Categories are numbered by themselves instead, so Cattle follows 5 as 6 and is dropped
    // without an invalid-key line once 99 is taken. Units go by name and not by the file's number:
    // Glyphosate's PurchUnits of 5 becomes 2 through "Litres", and its ApplUnits, given without a
    // name, becomes 0. Perennial 77 matches row 50, so its section is stored under 50, while the
    // section of the unknown 999 gets no perennial.
    const TCase cases[] = {
        {"varieties move to the file's crop, new ones get pairs the clones use",
         {S("INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')"),
          S("INSERT INTO CropNames (CropID, CropName) VALUES (2, 'Barley')"),
          S("INSERT INTO CropVarieties (VarietyID, CropID, Variety, URI) VALUES (10, 1, 'Scout', 'v10')")},
         {{S("CropVarieties"),
           {TR{{S("CropName"), S("Barley")}, {S("VarietyID"), S("55")}, {S("Variety"), S("scout")}, {S("URI"), S("vX")}},
            TR{{S("CropName"), S("Wheat")}, {S("VarietyID"), S("56")}, {S("Variety"), S("Mace")}, {S("URI"), S("v56")}},
            TR{{S("CropName"), S("Oats")}, {S("VarietyID"), S("57")}, {S("Variety"), S("Wintaroo")}, {S("URI"), S("v57")}}}},
          {S("Vit_Clones"), {TR{{S("Variety"), S("Mace")}, {S("Clone"), S("C1")}, {S("URI"), S("cl1")}}}}},
         {{S("SELECT VarietyID, CropID, Variety, URI FROM CropVarieties ORDER BY VarietyID"),
           {S("10|2|scout|vX"), S("7000|1|Mace|v56")}},
          {S("SELECT CloneID, VarietyID, Clone, URI FROM Vit_Clones"), {S("7001|7000|C1|cl1")}},
          {S("SELECT PrimaryId FROM Formulae"), {S("7002")}}},
         {S("Invalid Key Value(s) : CropId = 0, Variety = Wintaroo, OldID = 57, uri = v57")}},
        {"a consumable keeps its ID and units, a new one takes resolved units; packages and nutrients append only",
         {S("INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (1, 'kg', 'Kilograms')"),
          S("INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (2, 'L', 'Litres')"),
          S("INSERT INTO Consumables (ConID, Consumable, ApplUnits, PurchUnits, Cost, URI) VALUES (20, 'Urea', 1, 1, 5, 'k20')"),
          S("INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'N')"),
          S("INSERT INTO FertNutrList (ConID, NutrientID, [Percent], URI) VALUES (20, 1, 46, 'f1')"),
          S("INSERT INTO Packages (PackID, PackName, UnitID, URI) VALUES (3, 'Drum', 2, 'p3')")},
         {{S("Consumables"),
           {TR{{S("ConID"), S("99")}, {S("Consumable"), S("urea")}, {S("AppUnit"), S("Litres")}, {S("ApplUnits"), S("2")},
               {S("Cost"), S("6.5")}, {S("URI"), S("k99")}},
            TR{{S("ConID"), S("98")}, {S("Consumable"), S("Glyphosate")}, {S("ApplUnits"), S("5")}, {S("PurchUnit"), S("Litres")},
               {S("PurchUnits"), S("5")}, {S("URI"), S("k98")}},
            TR{{S("Consumable"), S("")}, {S("URI"), S("k97")}}}},
          {S("Packages"),
           {TR{{S("PackID"), S("3")}, {S("PackName"), S("drum")}, {S("UnitID"), S("7")}, {S("URI"), S("pX")}},
            TR{{S("PackID"), S("4")}, {S("PackName"), S("Shuttle")}, {S("Unitname"), S("Litres")}, {S("UnitID"), S("9")}, {S("URI"), S("p4")}}}},
          {S("FertNutrList"), {TR{{S("Consumable"), S("Urea")}, {S("Nutrient"), S("N")}, {S("Percent"), S("40")}, {S("URI"), S("f2")}}}}},
         {{S("SELECT ConID, Consumable, ApplUnits, PurchUnits, Cost, URI FROM Consumables ORDER BY ConID"),
           {S("20|urea|1|1|6.5|k99"), S("7000|Glyphosate|0|2|-|k98")}},
          {S("SELECT PackID, PackName, UnitID, URI FROM Packages ORDER BY PackID"), {S("3|Drum|2|p3"), S("7001|Shuttle|2|p4")}},
          {S("SELECT ConID, NutrientID, [Percent], URI FROM FertNutrList"), {S("20|1|46|f1")}}},
         {S("Invalid Key Value(s) : ConName = , ConID = 0, uri = k97")}},
        {"livestock lists: numbering, user-defined activities, costs and prices only, stock return years",
         {S("INSERT INTO LS_Categories (CatID, Category, URI) VALUES (5, 'Sheep', 'cat5')"),
          S("INSERT INTO LS_Activity (ActivityID, Activity, UserDefined, CostPerHead, ACCode, URI) VALUES (30, 'Drench', 1, 1, 'A1', 'a30')"),
          S("INSERT INTO LS_Method (MethodID, Method, URI) VALUES (1, 'Oral', 'm1')"),
          S("INSERT INTO LS_ActMethod (ActivityID, MethodID, CostPerHead, URI) VALUES (30, 1, 1, 'am1')"),
          S("INSERT INTO LS_HarvestTypes (HarvestID, Item, Price, ACCode, URI) VALUES (1, 'Wool', 5, 'X', 'h1')"),
          S("INSERT INTO LS_SRSubCats (SRCatID, SRSubCatID, SRSubCategory, URI) VALUES (5, 40, 'Ewes', 's40')")},
         {{S("LS_Categories"), {TR{{S("CatID"), S("1")}, {S("Category"), S("Cattle")}, {S("URI"), S("cat1")}}}},
          {S("LS_SubCats"), {TR{{S("Category"), S("Goats")}, {S("SubCatID"), S("W")}, {S("URI"), S("sc1")}}}},
          {S("LS_Activity"),
           {TR{{S("Activity"), S("Drench")}, {S("UserDefined"), S("True")}, {S("CostPerHead"), S("2.5")}, {S("ACCode"), S("B2")}, {S("URI"), S("a30")}},
            TR{{S("Activity"), S("Shear")}, {S("UserDefined"), S("False")}, {S("URI"), S("a31")}}}},
          {S("LS_ActMethod"), {TR{{S("Activity"), S("Drench")}, {S("Method"), S("Oral")}, {S("CostPerHead"), S("3")}, {S("URI"), S("am2")}}}},
          {S("LS_HarvestTypes"), {TR{{S("Item"), S("Wool")}, {S("Price"), S("6")}, {S("ACCode"), S("Y")}, {S("URI"), S("h1")}}}},
          {S("LS_SRDefaultEstDeaths"),
           {TR{{S("Category"), S("Sheep")}, {S("SRSubCategory"), S("Ewes")}, {S("YearNumber"), S("0")}, {S("Pcnt"), S("2")}, {S("URI"), S("d1")}},
            TR{{S("Category"), S("Sheep")}, {S("SRSubCategory"), S("Ewes")}, {S("Pcnt"), S("3")}, {S("URI"), S("d2")}}}},
          {S("LS_StockNumbers"),
           {TR{{S("Category"), S("Sheep")}, {S("SRSubCategory"), S("Ewes")}, {S("YearNumber"), S("0")}, {S("URI"), S("n1")}}}}},
         {{S("SELECT CatID, Category, URI FROM LS_Categories ORDER BY CatID"), {S("5|Sheep|cat5"), S("6|Cattle|cat1")}},
          {S("SELECT Count(*) FROM LS_SubCats"), {S("0")}},
          {S("SELECT ActivityID, Activity, CostPerHead, ACCode, URI FROM LS_Activity"), {S("30|Drench|2.5|A1|a30")}},
          {S("SELECT ActivityID, MethodID, CostPerHead, URI FROM LS_ActMethod"), {S("30|1|3|am1")}},
          {S("SELECT HarvestID, Item, Price, ACCode FROM LS_HarvestTypes"), {S("1|Wool|6|X")}},
          {S("SELECT SRCatID, SRSubCatID, YearNumber, Pcnt, URI FROM LS_SRDefaultEstDeaths"), {S("5|40|0|2|d1")}},
          {S("SELECT Count(*) FROM LS_StockNumbers"), {S("0")}}},
         {S("Invalid Key Value(s) : CatId = 0, SubCatID = W, uri = sc1"),
          S("Invalid Key Value(s) : SRCatId = 5, SRSubCatID = 40, YearNumber = -999, uri = d2"),
          S("Invalid Key Value(s) : SRCatId = 5, SRSubCatID = 40, YearNumber = 0, uri = n1")}},
        {"no category beyond 99; in an enterprise edition new rows take client 0 where the rule holds",
         {S("INSERT INTO LS_Categories (CatID, Category, URI) VALUES (99, 'Sheep', 'cat99')")},
         {{S("LS_Categories"), {TR{{S("Category"), S("Cattle")}, {S("URI"), S("cat1")}}}},
          {S("QV_Breeds"), {TR{{S("Breed"), S("Angus")}, {S("ClientID"), S("4")}, {S("URI"), S("b1")}}}},
          {S("LS_WoolList"), {TR{{S("Descr"), S("AAA")}, {S("ClientID"), S("4")}, {S("WoolListID"), S("1")}, {S("URI"), S("w1")}}}}},
         {{S("SELECT CatID FROM LS_Categories"), {S("99")}},
          {S("SELECT Breed, ClientID FROM QV_Breeds"), {S("Angus|0")}},
          {S("SELECT Descr, ClientID, WoolBrandID FROM LS_WoolList"), {S("AAA|4|7001")}}},
         {},
         true},
        {"perennial crops matched keep their ID and link their row sections; guides keep a name differing in case",
         {S("INSERT INTO Farms (FarmID, Farm) VALUES (1, 'Home')"),
          S("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (3, 1, 'Block A')"),
          S("INSERT INTO CropNames (CropID, CropName) VALUES (4, 'Grapes')"),
          S("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (12, 4, 'Shiraz')"),
          S("INSERT INTO PerennialCrops (AutoRecID, PdkID, CropID, VarietyID, MergeJobNo, Area, URI) VALUES (50, 3, 4, 12, 0, 1, 'pc50')"),
          S("INSERT INTO LeafTest (Id, LongName) VALUES (1, 'Nitrogen')"),
          S("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (1, 'Flowering')"),
          S("INSERT INTO CropLTGSGuide (VarietyID, GrowthID, ItemID, LongName, LowValue, HighValue, URI) VALUES (12, 1, 1, 'Nitrogen', 1, 2, 'g1')")},
         {{S("PerennialCrops"),
           {TR{{S("cropname"), S("Grapes")}, {S("variety"), S("Shiraz")}, {S("pdk"), S("Block A")}, {S("mergejobno"), S("0")},
               {S("autorecid"), S("77")}, {S("Area"), S("2.5")}, {S("URI"), S("pcX")}},
            TR{{S("cropname"), S("Grapes")}, {S("variety"), S("Shiraz")}, {S("pdk"), S("Block A")}, {S("mergejobno"), S("9")},
               {S("autorecid"), S("78")}, {S("Area"), S("1.5")}, {S("URI"), S("pc78")}}}},
          {S("PerennialRowSections"),
           {TR{{S("PerennialID"), S("77")}, {S("SectionNumber"), S("1")}, {S("SectionID"), S("1")}, {S("URI"), S("rs1")}},
            TR{{S("PerennialID"), S("78")}, {S("SectionNumber"), S("1")}, {S("SectionID"), S("2")}, {S("URI"), S("rs2")}},
            TR{{S("PerennialID"), S("999")}, {S("SectionNumber"), S("2")}, {S("SectionID"), S("3")}, {S("URI"), S("rs3")}}}},
          {S("CropLTGSGuide"),
           {TR{{S("Variety"), S("Shiraz")}, {S("Stage"), S("Flowering")}, {S("LongName"), S("NITROGEN")}, {S("LowValue"), S("1.5")},
               {S("HighValue"), S("2")}, {S("URI"), S("g2")}}}}},
         {{S("SELECT AutoRecID, MergeJobNo, Area, URI FROM PerennialCrops ORDER BY AutoRecID"), {S("50|0|2.5|pcX"), S("7000|9|1.5|pc78")}},
          {S("SELECT PerennialID, SectionNumber, URI FROM PerennialRowSections ORDER BY URI"),
           {S("50|1|rs1"), S("7000|1|rs2"), S("-|2|rs3")}},
          {S("SELECT LongName, LowValue, HighValue, URI FROM CropLTGSGuide"), {S("Nitrogen|1.5|2|g2")}}},
         {}},
    };
    // Each pass starts from the same state and ends with its checks. Those do not stop the loop,
    // so one run shows every case that fails.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // All the tables that the cases fill are emptied, not just those of the case in hand,
        // because a row left over could be matched by name or URI and turn an expected insert into
        // an update. A case that uses a further table needs it added here.
        for (const char *table : {"CropNames", "CropVarieties", "Vit_Clones", "Units", "Consumables", "MasterNutrients",
                                  "FertNutrList", "Packages", "LS_Categories", "LS_SubCats", "LS_Activity", "LS_Method",
                                  "LS_ActMethod", "LS_HarvestTypes", "LS_SRSubCats", "LS_SRDefaultEstDeaths",
                                  "LS_StockNumbers", "QV_Breeds", "LS_WoolList", "Farms", "PdkStats", "PerennialCrops",
                                  "PerennialRowSections", "LeafTest", "GrowthStagesMaster", "CropLTGSGuide"})
            Exec(S("DELETE FROM ") + QLatin1String(table));
        // The counter holds the next key to be given out. Without the reset, the 7000 and 7001
        // expected in one case would depend on how many keys the cases before it had used.
        Exec(S("UPDATE Formulae SET PrimaryId = 7000"));
        // The flag is global, so it is set on every pass; otherwise the one enterprise case would
        // change the rules for the cases that come after it.
        Version::Flags().UseEnterprise = c.Enterprise;
        for (const QString &sql : c.Setup)
            Exec(sql);
        // The file and the catalogue are built from the same list, so every table in the file has
        // its entry and both have the same order.
        QList<TTable> tables;
        QList<TableObjects::TTableObject> catalogue;
        for (const auto &[name, records] : c.Tables) {
            tables << TTable{name, records};
            // The entries carry no name or key field, so the generic path has nothing to match by,
            // and the outcome rests on each table's own rules.
            catalogue << Entry(name);
        }
        // The file is written after the setup and read at once. Each import also has to start its
        // log afresh, or the invalid-key lines of earlier cases would be counted below.
        Import(WriteFile(tables), catalogue);
        for (const auto &[sql, rows] : c.Expected)
            EXPECT_EQ(QueryRows(sql), rows) << sql.toStdString();
        // The lines are compared in full, so the IDs and names they quote are checked too. On a
        // mismatch the whole log is printed, as an error line elsewhere in it often tells why a
        // record was not stored.
        EXPECT_EQ(LogLines().filter(S("Invalid Key")), c.InvalidKeys) << LogLines().join(u'\n').toStdString();
    }
}

} // namespace
