// Cropped areas, management groups, zones, perennial plantings, record outlines and valve areas over a client
// with two farms, overhead paddocks, management groups and a perennial planting.
#include "tests/vek/db/widgets/ListFillFixture.h"
#include "vek/records/CroppedAreas.h"
#include "vek/records/PABR.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"

#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <QProcessEnvironment>

using namespace dBLists;

namespace {

// Each test calls a list filler against one small seeded database and compares the control's
// texts, through the fixture's readers, with literal expectations. SetUp seeds before each test,
// so a test may add or update rows without affecting the others. The expected strings depend on
// metric units and on the seeded areas, so changing a seed row means going through every test that
// shows it.
class ListFillAreas : public TListFillFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because it makes the database that ExecAll writes to.
        // The units switch is a program-wide global, so its old value is kept for TearDown, and it
        // is set before any filler formats an area as "ha".
        TListFillFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // Several rows are here to be left out. Client 2 has a 2011 wheat area that must not show
        // for client 1, farm -20 holds the overhead paddock, and Creek has a 2010 cotton season.
        // Paddock 10 has two 2011 areas, A with 60 ha and B with 30 ha, so a paddock ID alone does
        // not identify an area. IsActive appears as -1, 0 and NULL to cover all three states.
        ExecAll({"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home'), (1, 2, 'Back & Hill'), "
                 "(1, -20, 'Overheads'), (2, 3, 'Other')",
                 "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Code, Size, AArea, IsCurrent) VALUES "
                 "(1, 1, 10, 'North', 'N1', 100, 90, -1), (1, 1, 11, 'South', 'S1', 50, 40, 0), "
                 "(1, 2, 12, 'Creek', 'C1', 30, 30, -1), (1, -20, 14, 'Office', 'O', 5, 5, -1), "
                 "(2, 3, 16, 'Elsewhere', 'E', 10, 10, -1)",
                 "INSERT INTO CropNames (CropID, CropName, CropType, Fodder) VALUES (1, 'Wheat', 'Cereal', 0), "
                 "(2, 'Oaten hay', 'fodder', 0), (3, 'Cotton', 'Cotton', 0), (4, 'Grapes', NULL, NULL)",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (11, 1, 'Mace'), (12, 1, 'Scepter'), "
                 "(21, 2, 'Wintaroo'), (31, 3, 'Sicot'), (41, 4, 'Shiraz')",
                 "INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, PerennialID, "
                 "AcquirerID, ContractNumber, IsActive) VALUES (1, 10, '2011', 'A', 1, 11, 60, NULL, 5, 'C-1', -1), "
                 "(1, 10, '2011', 'B', 2, 21, 30, NULL, NULL, NULL, 0), (1, 12, '2011', 'A', 1, 12, 30, NULL, 5, NULL, "
                 "NULL), (1, 11, '2011', 'A', 4, 41, 40, 7, NULL, NULL, -1), (1, 12, '2010', 'A', 3, 31, 25, NULL, "
                 "NULL, NULL, NULL), (1, 14, '2011', 'A', 1, 11, 5, NULL, NULL, NULL, NULL), "
                 "(2, 16, '2011', 'A', 1, 11, 10, NULL, NULL, NULL, NULL)",
                 "INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID, CropCode, PdkCategoryID) VALUES "
                 "(1, '2011', 'West', 10, 'A', 1), (1, '2011', 'East', 10, 'A', 2), (1, '2011', 'Dry', 10, 'A', 1), "
                 "(1, '2011', 'East', 12, 'A', 2), (1, '2011', 'Spare', 11, '#', 1), (1, '2011', 'Office', 14, '#', 1), "
                 "(1, '2010', 'Old', 12, '#', 1)"});
    }
    void TearDown() override
    {
        // The switch goes back before the base class takes its own state down, so a later test in
        // the same process finds the units it started with.
        Units::UseMetricUnits = m_metric;
        TListFillFixture::TearDown();
    }

    // Filler errors are collected in Shell.Traps instead of reaching the test as exceptions, so a
    // filler could fail and still leave a plausible list. Tests call this after their last regular
    // fill, and a failure prints the trapped texts.
    void ExpectNoTraps() { EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString(); }

private:
    bool m_metric = true;
};

TEST_F(ListFillAreas, OptionsChooseTheCroppedAreas)
{
    // North's three group rows were inserted as West, East, Dry, yet give one entry with the names
    // sorted and joined. The oats on the same paddock show none, because those group rows carry
    // crop code A and the oats are B. South's "Spare" row has code '#', so it is not shown on the
    // grapes either.
    const QString north = "Mace North : Home (A - 60 ha)  [MGrp : Dry,East,West]";
    const QString oats = "Wintaroo North : Home (B - 30 ha)";
    const QString creek = "Scepter Creek : Back & Hill (A - 30 ha)  [MGrp : East]";
    const QString grapes = "Shiraz South : Home (A - 40 ha) [P]";
    struct TCase {
        const char *Name;
        int Options;
        const char *Year;
        int AcquirerID, PdkID;
        QStringList Farms;
        QStringList Expected;
    };
    // Sorting by crop uses the crop name, which these texts do not show: Grapes, Oaten hay, Wheat,
    // then Mace before Scepter. Creek has buyer 5 but no contract number, so it appears both under
    // that buyer and under -777, while North with 'C-1' drops out of the latter. Creek's NULL
    // IsActive counts as active, and only the oats with 0 go. Year "0" lifts the season limit and
    // brings in the 2010 cotton.
    const QList<TCase> cases = {
        {"a season, by crop", 0, "2011", 0, 0, {}, {grapes, oats, north, creek}},
        {"fodder only", 8, "2011", 0, 0, {}, {oats}},
        // The grapes have neither a type nor the fodder flag: no fodder crop.
        {"no fodder", 0x40, "2011", 0, 0, {}, {grapes, north, creek}},
        {"perennials", 4, "2011", 0, 0, {}, {grapes}},
        {"active (or not marked)", 0x20, "2011", 0, 0, {}, {grapes, north, creek}},
        {"current paddocks", 0x80, "2011", 0, 0, {}, {oats, north, creek}},
        {"without a buyer contract", 0, "2011", -777, 0, {}, {grapes, oats, creek}},
        {"one buyer's", 0, "2011", 5, 0, {}, {north, creek}},
        {"one paddock", 0, "2011", 0, 12, {}, {creek}},
        {"farm filter", 0, "2011", 0, 0, {"home"}, {grapes, oats, north}},
        {"every season", 0, "0", 0, 0, {}, {"Sicot Creek : Back & Hill (A - 25 ha)", grapes, oats, north, creek}},
        {"by farm", 2, "2011", 0, 0, {}, {creek, oats, north, grapes}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Set again for each case, as the filter lives in a global registry and would otherwise
        // carry over. An empty list includes every farm, and names must be given in lower case:
        // "home" lets 'Home' through.
        IncludeFarms(c.Farms);
        QListWidget list;
        FillAreas(&list, c.Options, QString::fromLatin1(c.Year), c.AcquirerID, c.PdkID);
        EXPECT_EQ(Texts(&list), c.Expected);
        // The areas hang on the items as objects, so they are freed through the control while it
        // still exists.
        FreeAll(&list);
    }
    ExpectNoTraps();
}

// The rows themselves, as a job's area list takes them without a control: each area once with all of its
// management groups, in the statement's order, the farms a filter refuses left out.
TEST_F(ListFillAreas, TheRowsOfTheListsWithoutAControl)
{
    // Gives one text per area: paddock 10 with crop A becomes "10A Dry,East,West", and an area
    // without groups keeps the blank, as in "11A ". The crop code and groups go into one arg()
    // call, so a percent marker inside the code could not be taken for the next placeholder.
    const auto rows = [](int Options, const std::function<bool(const QString &)> &Farms) {
        QStringList out;
        for (const CroppedAreas::TCroppedArea &row :
             CroppedAreas::ReadCroppedAreas(Options, QStringLiteral("2011"), QString(), 0, 0, Farms))
            out << QStringLiteral("%1%2 %3").arg(row.Area->PdkID).arg(row.Area->CropCode, row.Groups.join(','));
        return out;
    };
    // This filter gets the farm name as stored, so it compares with "Home" exactly, unlike the
    // lower-case names that IncludeFarms takes.
    const auto home = [](const QString &Farm) { return Farm == QLatin1String("Home"); };
    // A case with {} passes an empty std::function, which the reader must accept as "no filter"
    // without calling it. The orders match those the controls show for the same options, so 11A,
    // 10B, 10A, 12A is the order by crop seen in the list box.
    const struct {
        const char *name;
        int options;
        std::function<bool(const QString &)> farms;
        QStringList expected;
    } cases[] = {
        {"every farm, by crop", 0, {}, {"11A ", "10B ", "10A Dry,East,West", "12A East"}},
        {"by farm", 2, {}, {"12A East", "10B ", "10A Dry,East,West", "11A "}},
        {"perennials", 4, {}, {"11A "}},
        {"one farm", 0, home, {"11A ", "10B ", "10A Dry,East,West"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.options, c.farms), c.expected);
    }
    ExpectNoTraps();
}

TEST_F(ListFillAreas, EachControlKindShowsTheAreas)
{
    // Crop and variety texts without option 1; a combo takes the group rows without showing them.
    QComboBox combo;
    FillAreasEx(&combo, 0, QStringLiteral("2011"), QString(), 0, 0);
    // The texts lack both the paddock and the management groups. North's three group rows still
    // must not turn into three wheat entries.
    EXPECT_EQ(Texts(&combo), (QStringList{"Grapes Shiraz (A - 40 ha) [P]", "Oaten hay Wintaroo (B - 30 ha)",
                                          "Wheat Mace (A - 60 ha)", "Wheat Scepter (A - 30 ha)"}));
    // ItemObject gives an untyped pointer, which dynamic_cast cannot take, so it is first cast to
    // the TListObject base and only then checked as a TAreaInfo. Index 2 is the Mace wheat,
    // paddock 10 crop A, and its fields must describe that same row.
    auto *area = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Global::ItemObject(&combo, 2)));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->PdkID, 10);
    EXPECT_EQ(area->CropCode, QStringLiteral("A"));
    EXPECT_EQ(area->VarietyID, 11);
    EXPECT_DOUBLE_EQ(area->CropArea, 60);
    FreeAll(&combo);

    TMultiOutline byCrop;
    FillAreasEx(&byCrop, 0, QStringLiteral("2011"), QString(), 0, 0);
    // Here the headings come from the sort: crops with option 0, farms with option 2. A heading is
    // made once and collects its areas, so both wheat varieties sit under one "Wheat".
    EXPECT_EQ(Texts(&byCrop), (QStringList{"Grapes", "  Grapes Shiraz (A - 40 ha) [P]", "Oaten hay",
                                           "  Oaten hay Wintaroo (B - 30 ha)", "Wheat",
                                           "  Wheat Mace (A - 60 ha)  [MGrp : Dry,East,West]",
                                           "  Wheat Scepter (A - 30 ha)  [MGrp : East]"}));
    FreeAll(&byCrop);
    TMultiOutline byFarm;
    FillAreas(&byFarm, 2, QStringLiteral("2011"), 0, 0);
    // Under farm headings the child texts begin with the paddock instead. North appears twice
    // below Home because it has two crop seasons.
    EXPECT_EQ(Texts(&byFarm), (QStringList{"Back & Hill", "  Creek : Wheat Scepter (A - 30 ha)  [MGrp : East]", "Home",
                                           "  North : Oaten hay Wintaroo (B - 30 ha)",
                                           "  North : Wheat Mace (A - 60 ha)  [MGrp : Dry,East,West]",
                                           "  South : Grapes Shiraz (A - 40 ha) [P]"}));
    FreeAll(&byFarm);

    TStringGrid grid;
    grid.SetColCount(4);
    FillAreasEx(&grid, 2, QStringLiteral("2011"), QString(), 0, 0);
    // One header row plus the four areas of 2011. Data starts at row 1, which is also where the
    // loop below and the fixture's grid reader begin.
    ASSERT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral(" Paddock / Farm"));
    // The grid gives the management groups a column of their own, where the list and outline
    // append them to the text. The heading contains the season passed in.
    EXPECT_EQ(grid.Cells(3, 0), QStringLiteral(" 2011 Management Groups"));
    QStringList rows;
    for (int r = 1; r < grid.RowCount(); ++r)
        rows << grid.Cells(0, r) + "|" + grid.Cells(1, r) + "|" + grid.Cells(2, r) + "|" + grid.Cells(3, r);
    EXPECT_EQ(rows, (QStringList{"Creek : Back & Hill|Wheat Scepter|(A - 30 ha)|East",
                                 "North : Home|Oaten hay Wintaroo|(B - 30 ha)|",
                                 "North : Home|Wheat Mace|(A - 60 ha)|Dry,East,West",
                                 "South : Home|Grapes Shiraz|(A - 40 ha) [P]|"}));
    FreeAll(&grid);

    // TAreaList is no control but owns its areas, so nothing has to be freed by hand here.
    TAreaList list;
    list.Add(std::make_unique<TAreaInfo>()); // emptied and freed first
    FillAreas(&list, 4, QStringLiteral("2011"), 0, 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->PerennialID, 7);
    EXPECT_EQ(list.Items(0)->Farm, QStringLiteral("Home"));
    ExpectNoTraps();
}

TEST_F(ListFillAreas, OverheadsBudgetsCustomSQLAndTheSeedCompany)
{
    QListWidget list;
    // With this switch on, overhead paddocks can be listed, and farm -20 shows as "General
    // Overheads" instead of its stored name 'Overheads'. The paddock argument then narrows the
    // list to paddock 10 or 14.
    AreaInfo::OverheadPaddocksInUse = true;
    FillAreas(&list, 0, QStringLiteral("2011"), 0, 10);
    EXPECT_EQ(Texts(&list), (QStringList{"Wintaroo North : Home (B - 30 ha)",
                                         "Mace North : Home (A - 60 ha)  [MGrp : Dry,East,West]"}));
    FillAreas(&list, 0, QStringLiteral("2011"), 0, 14);
    EXPECT_EQ(Texts(&list), (QStringList{"Mace Office : General Overheads (A - 5 ha)"}));
    AreaInfo::OverheadPaddocksInUse = false;
    // The same call as before now gives nothing: asking for paddock 14 by its ID does not get
    // round the switch. The empty result also shows that a fill clears what the list held before.
    FillAreas(&list, 0, QStringLiteral("2011"), 0, 14);
    EXPECT_EQ(Texts(&list), QStringList());

    // Budget mode reads the budget's crop seasons of the current budget.
    ExecAll({"INSERT INTO CropStats_Budget (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, BudgetID) "
             "VALUES (1, 10, '2011', 'A', 1, 12, 55, 3), (1, 12, '2011', 'A', 1, 11, 1, 4)"});
    PABR::Context() = {3, 3, 0};
    FillAreas(&list, 0, QStringLiteral("2011"), 0, 0);
    // The 55 ha of budget 3 replace North's 60 ha from CropStats, and Creek's row belongs to
    // budget 4 and stays out. The groups still come from PdkGroups, matched by paddock and crop
    // code.
    EXPECT_EQ(Texts(&list), (QStringList{"Scepter North : Home (A - 55 ha)  [MGrp : Dry,East,West]"}));
    // Needed before the next fills, which would otherwise go on reading the budget's seasons.
    PABR::ResetPABRContext();

    // A caller's own SQL gets the season and the sort; its columns decide what the areas hold (no perennial
    // planting here).
    FillAreasEx(&list, 1, QStringLiteral("2011"),
                QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk, CropStats.PdkID, CropStats.[Year], "
                               "CropStats.CropCode, CropStats.CropID, CropStats.VarietyID, CropStats.Area AS "
                               "CroppedArea, CropNames.CropName, CropVarieties.Variety FROM ((CropStats INNER JOIN "
                               "PaddockList ON CropStats.PdkID = PaddockList.PdkID) LEFT JOIN CropNames ON "
                               "CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                               "CropVarieties.VarietyID WHERE CropStats.ClientID = 1"),
                0, 0);
    // The statement names no season, so the missing 2010 cotton shows that the year was added to
    // it. It has no overhead condition either, and therefore Office appears with the switch off,
    // under its stored farm name. No group column is selected and no groups are shown.
    EXPECT_EQ(Texts(&list), (QStringList{"Shiraz South : Home (A - 40 ha)", "Wintaroo North : Home (B - 30 ha)",
                                         "Mace North : Home (A - 60 ha)", "Mace Office : Overheads (A - 5 ha)",
                                         "Scepter Creek : Back & Hill (A - 30 ha)"}));
    FreeAll(&list);

    // The seed company lists sown areas only, and outlines show the sowing's line number for the crop code.
    ExecAll({"INSERT INTO CropRecs (ClientID, PdkID, Year, CropCode, PABRID, LineNo) VALUES "
             "(1, 10, '2011', 'A', 0, 3), (1, 12, '2011', 'A', 0, 0), (1, 10, '2011', 'B', 2, 1)"});
    const int orbanvale = 1;
    Version::CompanyFlags()[orbanvale] = true;
    TMultiOutline outline;
    FillAreas(&outline, 2, QStringLiteral("2011"), 0, 0);
    // Of the four areas two remain. Mace on North has line number 3 and shows "3 - 60 ha", while
    // Creek's line number 0 leaves just "30 ha". The oats have a sowing record, but with PABRID 2,
    // which does not count here, and the grapes have none.
    EXPECT_EQ(Texts(&outline), (QStringList{"Back & Hill", "  Creek : Wheat Scepter (30 ha)  [MGrp : East]", "Home",
                                            "  North : Wheat Mace (3 - 60 ha)  [MGrp : Dry,East,West]"}));
    FreeAll(&outline);
    FillAreas(&list, 0, QStringLiteral("2011"), 0, 10);
    // A plain list keeps the crop code A in the text, but the limit to sown areas applies here
    // too, so North's oats are missing.
    EXPECT_EQ(Texts(&list), (QStringList{"Mace North : Home (A - 60 ha)  [MGrp : Dry,East,West]"}));
    FreeAll(&list);
    ExpectNoTraps();
}

TEST_F(ListFillAreas, ManagementGroupsWithTheirPaddocks)
{
    QListWidget names;
    FillPdkGroups(&names, 0, QStringLiteral("2011"), 0);
    // A flat control gets each name once, although East has two paddocks. 'Old' belongs to 2010
    // and is left out.
    EXPECT_EQ(Texts(&names), (QStringList{"Dry", "East", "Office", "Spare", "West"}));
    // The last argument picks a category, and an empty year is accepted. Category 2 occurs only in
    // the two East rows, which again give one name.
    FillPdkGroups(&names, 0, QString(), 2);
    EXPECT_EQ(Texts(&names), (QStringList{"East"}));

    struct TCase {
        int Options;
        QStringList Expected;
    };
    // Groups with code '#' refer to the whole paddock, so Spare shows South without a crop. With 2
    // | 8 the overhead group Office disappears and South gains its un-cropped area, 40 ha, equal
    // to the paddock's AArea.
    const QList<TCase> cases = {
        {0,
         {"Dry", "  Home : North Wheat/Mace  (A - 60 ha)", "East", "  Back & Hill : Creek Wheat/Scepter  (A - 30 ha)",
          "  Home : North Wheat/Mace  (A - 60 ha)", "Office", "  Overheads : Office", "Spare", "  Home : South",
          "West", "  Home : North Wheat/Mace  (A - 60 ha)"}},
        {2 | 8,
         {"Dry", "  Home : North Wheat/Mace  (A - 60 ha)", "East", "  Back & Hill : Creek Wheat/Scepter  (A - 30 ha)",
          "  Home : North Wheat/Mace  (A - 60 ha)", "Spare", "  Home : South  (Un-Cropped : 40 ha)", "West",
          "  Home : North Wheat/Mace  (A - 60 ha)"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Options);
        TMultiOutline outline;
        FillPdkGroups(&outline, c.Options, QStringLiteral("2011"), 0);
        EXPECT_EQ(Texts(&outline), c.Expected);
        FreeAll(&outline);
    }
    // Option 4 drops paddocks without un-cropped area and the groups left empty.
    Exec(QStringLiteral("UPDATE PdkStats SET AArea = 0 WHERE PdkID IN (11, 14)"));
    QTreeWidget tree;
    FillPdkGroups(&tree, 4, QStringLiteral("2011"), 0);
    EXPECT_EQ(Texts(&tree), (QStringList{"Dry", "  Home : North Wheat/Mace  (A - 60 ha)", "East",
                                         "  Back & Hill : Creek Wheat/Scepter  (A - 30 ha)",
                                         "  Home : North Wheat/Mace  (A - 60 ha)", "West",
                                         "  Home : North Wheat/Mace  (A - 60 ha)"}));
    // The role after UserRole tells the levels apart: 0 on a group heading and 2 on a paddock
    // below it.
    EXPECT_EQ(tree.topLevelItem(0)->data(0, Qt::UserRole + 1).toInt(), 0);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->data(0, Qt::UserRole + 1).toInt(), 2);
    FreeAll(&tree);
    ExpectNoTraps();
}

TEST_F(ListFillAreas, ZonesUnderTheirPaddocks)
{
    ExecAll({"INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, LayerName, Area, MapID, ObjectID) VALUES "
             "(1, 1, 10, 'Sand', 'Soil zones', 12.3456, 100, 7), (2, 1, 10, 'Clay', 'Soil zones', 20, 101, 8), "
             "(3, 1, 12, 'Flat', 'Soil zones', 5, 102, 9), (4, 1, 10, 'Hill', 'Yield zones', 3, 103, 10), "
             "(5, 1, 11, 'Unmapped', 'Soil zones', 4, NULL, 11)"});
    TMultiOutline outline;
    FillPdkZones(&outline, 1, QStringLiteral("Soil zones"));
    EXPECT_EQ(Items(&outline).size(), 3);
    // Zones are sorted by name and their areas rounded to three decimals, so 12.3456 shows as
    // 12.346. 'Hill' is in another layer. 'Unmapped' has no MapID and is skipped, and South,
    // having no other zone, gets no heading.
    EXPECT_EQ(Texts(&outline), (QStringList{"North", "  Clay [20.000 ha]", "  Sand [12.346 ha]"}));
    // Outline items count from 1: North, Clay, Sand, so item 3 is Sand. Its MapObjectID takes the
    // MapID 100, not the ObjectID 7, and CropID -1 marks an area without a crop.
    auto *zone = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(outline.Items(3)->Data));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->PdkID, 10);
    EXPECT_EQ(zone->CropID, -1);
    EXPECT_EQ(zone->MapObjectID, 100);
    FreeAll(&outline);
    FillPdkZones(&outline, 2, QStringLiteral("Soil zones"));
    EXPECT_EQ(Texts(&outline), (QStringList{"Creek", "  Flat [5.000 ha]"}));
    FreeAll(&outline);
    QListWidget notAnOutline;
    FillPdkZones(&notAnOutline, 1, QStringLiteral("Soil zones"));
    // A control of the wrong kind is trapped, not crashed on. The count of exactly one also shows
    // that the two outline fills above trapped nothing, which is why ExpectNoTraps is not used
    // here.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Lists.FillPdkZones()"));
}

TEST_F(ListFillAreas, PerennialPlantings)
{
    // Planting 7 is already referred to by South's grapes, and the update ties planting 8 to
    // North's wheat. The first filter row is stored for the user whose filter applies, falling
    // back to the session user when GetUserID() is not positive. The second belongs to another
    // user ID and must not let North through.
    ExecAll({"INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID) VALUES "
             "(7, 1, 11, 4, 41), (8, 1, 10, 1, 11)",
             "UPDATE CropStats SET PerennialID = 8 WHERE PdkID = 10 AND CropCode = 'A'",
             QString("INSERT INTO Filter_Areas (UserID, ClientID, PdkID, Year, CropCode) VALUES (%1, 1, 11, '2011', "
                     "'A'), (%2, 1, 10, '2011', 'A')")
                 .arg(MultiClient::GetUserID() > 0 ? MultiClient::GetUserID() : MultiClient::SessionUserID())
                 .arg(MultiClient::SessionUserID() + 1)});
    QComboBox combo;
    // With option 8 the result is the index of the area given by paddock, year and crop code.
    // South is item 1, found although the code is passed as "a". The items carry the planting's
    // ID, not the paddock's.
    EXPECT_EQ(FillPerennials(&combo, 0, QStringLiteral("2011"), 8, 11, QStringLiteral("2011"), QStringLiteral("a")), 1);
    EXPECT_EQ(Items(&combo), (QStringList{"North : Mace (A - 60 ha)=8", "South : Shiraz (A - 40 ha)=7"}));
    // Creek has no perennial planting, so nothing matches and the result is -1, but the list is
    // still filled. The added options 2 and 4 put farm and crop names into the texts.
    EXPECT_EQ(FillPerennials(&combo, 0, QStringLiteral("2011"), 8 | 2 | 4, 12, QStringLiteral("2011"),
                             QStringLiteral("A")),
              -1);
    EXPECT_EQ(Texts(&combo), (QStringList{"North : Home Wheat Mace (A - 60 ha)", "South : Home Grapes Shiraz (A - 40 ha)"}));
    // The second argument limits the list to one paddock. Without option 8 no area is looked for,
    // hence -1.
    EXPECT_EQ(FillPerennials(&combo, 10, QStringLiteral("2011"), 0, 0, QString(), QString()), -1);
    EXPECT_EQ(Items(&combo), (QStringList{"North : Mace (A - 60 ha)=8"}));
    // The user's area filter, areas kept as objects.
    FillPerennials(&combo, 0, QStringLiteral("2011"), 0x10 | 1, 0, QString(), QString());
    EXPECT_EQ(Items(&combo), (QStringList{"South : Shiraz (A - 40 ha)=obj"}));
    FreeAll(&combo);
    TwwDBComboBox mapped;
    // Set before filling, because it decides where the filler puts the IDs: in the combo's mapped
    // values, which the reader shows as "v8".
    mapped.SetMapList(true);
    FillPerennials(&mapped, 0, QStringLiteral("2011"), 0, 0, QString(), QString());
    EXPECT_EQ(Items(&mapped), (QStringList{"North : Mace (A - 60 ha)=v8", "South : Shiraz (A - 40 ha)=v7"}));
    // An empty year does nothing.
    EXPECT_EQ(FillPerennials(&mapped, 0, QString(), 8, 10, QStringLiteral("2011"), QStringLiteral("A")), -1);
    // The two old entries are still there, so the empty year returns before the list is cleared.
    EXPECT_EQ(mapped.count(), 2);
    // Budget mode reads the budget's seasons.
    ExecAll({"INSERT INTO CropStats_Budget (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, BudgetID, "
             "PerennialID) VALUES (1, 11, '2011', 'A', 4, 41, 38, 3, 7), (1, 11, '2011', 'A', 4, 41, 1, 4, 7)"});
    PABR::Context() = {3, 3, 6};
    FillPerennials(&combo, 0, QStringLiteral("2011"), 0, 0, QString(), QString());
    // South shows the 38 ha of budget 3, not the 40 ha of CropStats or the 1 ha of budget 4.
    // North's planting has no budget season and is absent.
    EXPECT_EQ(Items(&combo), (QStringList{"South : Shiraz (A - 38 ha)=7"}));
    ExpectNoTraps();
}

TEST_F(ListFillAreas, TestAndCropRecordOutlines)
{
    // The leaf records include a duplicate, a crop code '#', another client's record and one
    // without a year. The first two must give one entry each, the last two none. The cotton list
    // reads HarvRecs, where only Creek in 2010 is a cotton area, and North's 2011 harvest is
    // wheat.
    ExecAll({"INSERT INTO LeafRecs (ClientID, PdkID, Year, CropCode) VALUES (1, 10, '2011', 'A'), "
             "(1, 10, '2011', 'A'), (1, 12, '2010', 'A'), (1, 10, '2009', '#'), (2, 16, '2011', 'A'), "
             "(1, 11, NULL, 'A')",
             "INSERT INTO SoilRecs (ClientID, PdkID, Year, CropCode) VALUES (1, 12, '2011', '#')",
             "INSERT INTO SapRecs (ClientID, PdkID, Year, CropCode) VALUES (1, 11, '2011', 'A')",
             "INSERT INTO NutrientRecs (ClientID, PdkID, Year, CropCode) VALUES (1, 10, '2010', 'A')",
             "INSERT INTO HarvRecs (ClientID, PdkID, Year, CropCode) VALUES (1, 12, '2010', 'A'), (1, 10, '2011', 'A')",
             "INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (1, 'Bore', 1), (2, 'Creek pump', 1)",
             "INSERT INTO WaterRecs (JobNo, ClientID, PumpID, TheDate) VALUES (1, 1, 1, #3/1/2010#), (2, 1, 1, #5/1/2011#), "
             "(3, 1, 2, #7/1/2011#), (4, 1, 2, NULL)"});
    TMultiOutline outline;
    FillMOLLeafRecs(&outline, 0, false);
    // Option 0 groups by farm with the years ascending. Option 1 below groups by year, newest
    // first.
    EXPECT_EQ(Texts(&outline), (QStringList{"Back & Hill", "  Creek / 2010", "Home", "  North / 2009", "  North / 2011"}));
    auto *area = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(outline.Items(5)->Data));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->PdkID, 10);
    EXPECT_EQ(area->Year, QStringLiteral("2011"));
    EXPECT_EQ(area->CropCode, QStringLiteral("A"));
    FillMOLLeafRecs(&outline, 1, false); // the old areas are freed by the refill
    EXPECT_EQ(Texts(&outline), (QStringList{"2011", "  North / Home", "2010", "  Creek / Back & Hill", "2009",
                                            "  North / Home"}));
    IncludeFarms({"home"});
    // Only the last argument makes the outline follow the farm filter. The 2010 heading goes as
    // well, since its one paddock is on Back & Hill.
    FillMOLLeafRecs(&outline, 1, true);
    EXPECT_EQ(Texts(&outline), (QStringList{"2011", "  North / Home", "2009", "  North / Home"}));
    IncludeFarms({});
    FillMOLSoilRecs(&outline, 0, false);
    EXPECT_EQ(Texts(&outline), (QStringList{"Back & Hill", "  Creek / 2011"}));
    FillMOLSapRecs(&outline, 1, false);
    EXPECT_EQ(Texts(&outline), (QStringList{"2011", "  South / Home"}));
    FillMOLNutrientRecs(&outline, 0, false);
    EXPECT_EQ(Texts(&outline), (QStringList{"Home", "  North / 2010"}));
    FillMOLCottonRecs(&outline, 0, false);
    // The harvest record holds no variety, so Sicot comes from the crop season of the same
    // paddock, year and code.
    EXPECT_EQ(Texts(&outline), (QStringList{"Back & Hill", "  Creek / 2010 / Sicot"}));
    FillMOLCottonRecs(&outline, 1, false);
    EXPECT_EQ(Texts(&outline), (QStringList{"2010", "  Creek / Back & Hill / Sicot"}));
    FillMOLWaterRecs(&outline, 2);
    // Years are taken from the jobs' dates, newest first. Job 4 has no date and adds no entry, so
    // Creek pump has 2011 alone. Option 3 turns the levels round, with pumps below years.
    EXPECT_EQ(Texts(&outline), (QStringList{"Bore", "  2011", "  2010", "Creek pump", "  2011"}));
    area = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(outline.Items(2)->Data));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->VarietyID, 1); // the pump
    FillMOLWaterRecs(&outline, 3);
    EXPECT_EQ(Texts(&outline), (QStringList{"2011", "  Bore", "  Creek pump", "2010", "  Bore"}));
    FreeAll(&outline);
    // Checked here because the next call is meant to trap.
    ExpectNoTraps();
    QListWidget list;
    FillMOLWaterRecs(&list, 2);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Lists.FillMOLWaterRecs()"));
}

TEST_F(ListFillAreas, ValveAreas)
{
    ExecAll({"INSERT INTO Valves (ValveID, Valve, ClientID, PumpID) VALUES (1, 'V1', 1, 5), (2, 'V2', 1, 0), "
             "(3, 'V3', 1, 6)",
             "INSERT INTO ValvePdks (ClientID, ValveID, PdkID, Emmiters) VALUES (1, 1, 10, 40), (1, 1, 12, 10), "
             "(1, 1, 11, 0), (1, 2, 11, 5), (1, 3, 11, 8)"});
    // The caller owns the returned list, so no FreeAll is needed. With 0, 0 it covers all valves,
    // and South appears once although three valves serve it.
    std::unique_ptr<TAreaList> all = GetValvePdksAsAreaList(0, 0);
    ASSERT_NE(all, nullptr);
    QStringList got;
    for (int i = 0; i < all->Count(); ++i)
        got << all->Items(i)->GetPdkFarmText();
    EXPECT_EQ(got, (QStringList{"Creek : Back & Hill", "North : Home", "South : Home"}));
    // Mode 1 with 3 means the valve with ID 3, which serves only South. The area's AArea of 40
    // comes from the paddock record, not from the emitter count of 8.
    std::unique_ptr<TAreaList> one = GetValvePdksAsAreaList(1, 3);
    ASSERT_EQ(one->Count(), 1);
    EXPECT_EQ(one->Items(0)->PdkID, 11);
    EXPECT_DOUBLE_EQ(one->Items(0)->AArea, 40);
    ExpectNoTraps();
}

TEST_F(ListFillAreas, AFilledOutlineAndGridAsTheUserSeesThem)
{
    // The pictures are written only when this variable is set. Without it the test still fills and
    // renders both controls, so it runs without leaving files behind.
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VEK_SCREENSHOT_DIR"));
    TMultiOutline outline;
    FillAreas(&outline, 2, QStringLiteral("2011"), 0, 0);
    // Opens the farm headings so that the areas below them are visible in the picture. Item
    // numbers start at 1, hence the loop runs up to and including ItemCount().
    for (int i = 1; i <= outline.ItemCount(); ++i)
        if (outline.Items(i)->Level() == 1)
            outline.Items(i)->Expand();
    outline.resize(420, 200);
    TStringGrid grid;
    grid.SetColCount(4);
    FillAreasEx(&grid, 2, QStringLiteral("2011"), QString(), 0, 0);
    // The wider last column takes the group names. Together the columns need 3 * 150 + 190 = 640,
    // which fits the width of 660 set below.
    for (int col = 0; col < 4; ++col)
        grid.SetColWidths(col, col == 3 ? 190 : 150);
    grid.resize(660, 140);
    // grab() renders a widget that was never shown, so no window has to open.
    const QImage outlineImage = outline.grab().toImage();
    const QImage gridImage = grid.grab().toImage();
    EXPECT_FALSE(outlineImage.isNull());
    EXPECT_FALSE(gridImage.isNull());
    if (!dir.isEmpty()) {
        outlineImage.save(dir + QStringLiteral("/areas-outline.png"));
        gridImage.save(dir + QStringLiteral("/areas-grid.png"));
    }
    FreeAll(&outline);
    FreeAll(&grid);
}

} // namespace
