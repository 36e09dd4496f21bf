// Stocking queries at a moment: the mob/paddock list under its options and targets, the in-force tests of a row,
// the tally before a moment and the latest stocking.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSStockingQueries.h"

#include <functional>

using namespace LivestockFixture;
using namespace LSStockingQueries;

namespace {

// Five mobs are spread from the yards by dated moves, and the queries are then asked about moments
// before, during and after those moves. After 9 July the ewes stand 10 in the yards and 40 in Top,
// the rams 50 in Ridge, and the wethers 30 in the yards and 20 in Flat. The steers stand 10 in the
// yards and 6 in Gully, with 4 off the farm. The mixed mob is still whole in the yards.
class StockingQueries : public TLivestockTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the moves below need its mobs and their opening
        // rows.
        TLivestockTest::SetUp();
        // The job's kind is left at its default, which works as a move. The group is named after
        // the mob's number, so a text shows whether a row was opened by a move ("Grp 102") or is
        // what was left in the yards.
        auto move = [](int Mob, int From, int To, int Tally, int DayOfJuly) {
            TJob j;
            j.MobID = Mob;
            j.FromPdkID = From;
            j.Dests = {{To, Tally, 0}};
            j.Date = Day(DayOfJuly);
            j.Group = QStringLiteral("Grp %1").arg(Mob);
            Apply(j, false);
            return j;
        };
        move(MobEwes, Yards, PdkTop, 40, 5);
        move(MobRams, Yards, PdkRidge, 50, 6);
        // The steers start with 20 head, so this leaves 10 in the yards.
        move(MobSteers, Yards, PdkGully, 10, 7);
        move(MobWethers, Yards, PdkFlat, 20, 8);
        // This depends on the move of 7 July: of the 10 steers put into Gully, 4 leave the farm
        // and 6 remain. It is also the latest stocking, so a question dated before 9 July is a
        // question about history.
        move(MobSteers, PdkGully, OffFarm, 4, 9);
        // Makes this the one mob that the year-born filters treat as mixed-age.
        Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = 'MX' WHERE MobID = %1").arg(MobMixed));
    }

    // Puts "# " before items of level 0, which are the headings of an outline. The items of the
    // other targets must have another level, or their texts would gain the mark as well.
    static QStringList Texts(const TMobPdkList &List)
    {
        QStringList texts;
        for (const TMobPdkItem &i : List.Items)
            texts << QStringLiteral("%1%2").arg(i.Level == 0 ? QStringLiteral("# ") : QString(), i.Text);
        return texts;
    }
};

// One call of the list: the target, a function that changes the default options, and the expected
// result and texts.
struct TListCase {
    const char *Name;
    TMobListTarget Target;
    std::function<void(TMobPdkListOptions &)> Set;
    // This is not always the number of texts. The sex conditions and the choice of a past day take
    // items away without lowering it, while farm, category and year-born filters do lower it. It
    // is -1 when nothing is found.
    int Result;
    QStringList Texts;
};

} // namespace

TEST_F(StockingQueries, TheListUnderItsOptions)
{
    // By paddock the yards come first, then the paddocks of one farm after the other: Gully and
    // Ridge, then Flat and Top. By mob the order is the mob code, and the paddock name is centred
    // in 20 characters, so "Top" has 8 blanks before it and 9 after. An emptied paddock is not
    // listed: the rams no longer show in the yards.
    const QList<TListCase> cases = {
        {"current, all farms",
         mtListBox,
         [](TMobPdkListOptions &) {},
         8,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]"), QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]"),
          QStringLiteral("Flat : N-22-003-01B - Grp 103 [20]"), QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"current, all farms, by mob",
         mtListBox,
         [](TMobPdkListOptions &o) { o.SortByMob = true; },
         8,
         {QStringLiteral("F-22-002-01A :       *Yards*        - F-22-002-01A mob [10]"),
          QStringLiteral("F-22-002-01A :         Top          - Grp 102 [40]"),
          QStringLiteral("M-22-001-01A :        Ridge         - Grp 101 [50]"),
          QStringLiteral("N-22-003-01B :       *Yards*        - N-22-003-01B mob [30]"),
          QStringLiteral("N-22-003-01B :         Flat         - Grp 103 [20]"),
          QStringLiteral("U-22-005-02A :       *Yards*        - U-22-005-02A mob [10]"),
          QStringLiteral("U-22-005-02A :        Gully         - Grp 105 [6]"),
          QStringLiteral("X-MX-004-01B :       *Yards*        - X-MX-004-01B mob [50]")}},
        {"a farm takes its paddocks and the yards",
         mtListBox,
         [](TMobPdkListOptions &o) { o.Farm = FarmHillName; },
         6,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]"), QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]")}},
        {"the agistment farm (absent) takes nothing",
         mtListBox,
         [](TMobPdkListOptions &o) { o.Farm = QStringLiteral("Agisted Livestock"); },
         -1,
         {}},
        {"one category",
         mtListBox,
         [](TMobPdkListOptions &o) { o.Category = QStringLiteral("Cattle"); },
         2,
         {QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]")}},
        {"females with the mixed mobs",
         mtListBox,
         [](TMobPdkListOptions &o) { o.Sex = sexFemales; },
         8,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]"),
          QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"females without the mixed mobs",
         mtListBox,
         [](TMobPdkListOptions &o) {
             // Of the 8 rows counted, the two of the ewes are left. The case before it differs in
             // keeping the mixed mob, which passes as female unless it is switched off.
             o.Sex = sexFemales;
             o.IncludeMixedSex = false;
         },
         8,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"all sexes without the mixed mobs",
         mtListBox,
         [](TMobPdkListOptions &o) { o.IncludeMixedSex = false; },
         8,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]"), QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]"),
          QStringLiteral("Flat : N-22-003-01B - Grp 103 [20]"), QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"yards only",
         mtListBox,
         [](TMobPdkListOptions &o) { o.YardsOnly = true; },
         4,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]")}},
        {"off farm only",
         mtListBox,
         [](TMobPdkListOptions &o) {
             o.OffFarmOnly = true;
             // With this value a list box shows no figure at all, so the text ends after the
             // group. The same value makes a combo show tallies. The paddock part is empty for
             // stock off the farm.
             o.ValueShown = 4;
         },
         1,
         {QStringLiteral(" : U-22-005-02A - Grp 105")}},
        {"linked to accounts",
         mtListBox,
         [](TMobPdkListOptions &o) { o.AccountsLink = 1; },
         6,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]"),
          QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]"), QStringLiteral("Flat : N-22-003-01B - Grp 103 [20]"),
          QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"not linked to accounts",
         mtListBox,
         [](TMobPdkListOptions &o) { o.AccountsLink = 2; },
         2,
         {QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]")}},
        {"breeders",
         mtListBox,
         [](TMobPdkListOptions &o) { o.BreedersOnly = true; },
         3,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]"), QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"livestock type 5 is type 0 too",
         mtListBox,
         [](TMobPdkListOptions &o) { o.LivestockType = 5; },
         2,
         {QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]")}},
        {"livestock type 0",
         mtListBox,
         [](TMobPdkListOptions &o) { o.LivestockType = 0; },
         2,
         {QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]")}},
        {"mixed-age mobs only",
         mtListBox,
         [](TMobPdkListOptions &o) { o.YearBornFilter = 1; },
         1,
         {QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]")}},
        {"no mixed-age mobs",
         mtListBox,
         [](TMobPdkListOptions &o) { o.YearBornFilter = 2; },
         7,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]"), QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]"),
          QStringLiteral("Flat : N-22-003-01B - Grp 103 [20]"), QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"an extra condition",
         mtListBox,
         [](TMobPdkListOptions &o) { o.ExtraCondition = QStringLiteral("Tally >= 40 OR Tally < 7"); },
         4,
         {QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]"),
          QStringLiteral("Gully : U-22-005-02A - Grp 105 [6]"), QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]"),
          QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}},
        {"history on 6 July with DSE values",
         mtListBox,
         [](TMobPdkListOptions &o) {
             // On 6 July the rams have already gone to Ridge, since a move counts from its own
             // day, but the steers and wethers are still whole in the yards. The result of 14 fits
             // the rows on file: five opening rows and two for each of the five moves make 15,
             // less the one off the farm.
             o.AtDate = Day(6);
             o.ValueShown = 1;
         },
         14,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [1.5]"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [1.5]"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [1.0]"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [1.5]"),
          QStringLiteral("Ridge : M-22-001-01A - Grp 101 [1.5]"),
          QStringLiteral("Top : F-22-002-01A - Grp 102 [1.5]")}},
        {"history on 5 July, tally and DSE",
         mtListBox,
         [](TMobPdkListOptions &o) {
             // A day earlier the rams are still in the yards with 50, while the ewes' move of that
             // day already shows as 10 and 40.
             o.AtDate = Day(5);
             // Shows the tally in brackets followed by the DSE figure, the latter with one decimal
             // and the label LU.
             o.ValueShown = 5;
         },
         14,
         {QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]  (LU 1.5)"),
          QStringLiteral("*Yards* : M-22-001-01A - M-22-001-01A mob [50]  (LU 1.5)"),
          QStringLiteral("*Yards* : N-22-003-01B - N-22-003-01B mob [50]  (LU 1.5)"),
          QStringLiteral("*Yards* : U-22-005-02A - U-22-005-02A mob [20]  (LU 1.0)"),
          QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]  (LU 1.5)"),
          QStringLiteral("Top : F-22-002-01A - Grp 102 [40]  (LU 1.5)")}},
        {"an outline by paddock",
         mtOutline,
         [](TMobPdkListOptions &o) { o.Farm = FarmRiverName; },
         6,
         {QStringLiteral("# *Yards*"), QStringLiteral("F-22-002-01A - F-22-002-01A mob [10]"),
          QStringLiteral("N-22-003-01B - N-22-003-01B mob [30]"),
          QStringLiteral("U-22-005-02A - U-22-005-02A mob [10]"),
          QStringLiteral("X-MX-004-01B - X-MX-004-01B mob [50]"), QStringLiteral("# Flat"),
          QStringLiteral("N-22-003-01B - Grp 103 [20]"), QStringLiteral("# Top"),
          QStringLiteral("F-22-002-01A - Grp 102 [40]")}},
        {"an outline by mob",
         mtOutline,
         [](TMobPdkListOptions &o) {
             // The farm leaves out Gully and Ridge but keeps the yards, which belong to whichever
             // farm is asked for. The result stays 6 although the outline has 10 lines, because
             // its four headings are not counted.
             o.Farm = FarmRiverName;
             o.SortByMob = true;
         },
         6,
         {QStringLiteral("# F-22-002-01A"), QStringLiteral("      *Yards*        - F-22-002-01A mob [10]"),
          QStringLiteral("        Top          - Grp 102 [40]"), QStringLiteral("# N-22-003-01B"),
          QStringLiteral("      *Yards*        - N-22-003-01B mob [30]"),
          QStringLiteral("        Flat         - Grp 103 [20]"), QStringLiteral("# U-22-005-02A"),
          QStringLiteral("      *Yards*        - U-22-005-02A mob [10]"), QStringLiteral("# X-MX-004-01B"),
          QStringLiteral("      *Yards*        - X-MX-004-01B mob [50]")}},
        {"a combo by paddock with tallies",
         mtCombo,
         [](TMobPdkListOptions &o) {
             o.Farm = FarmRiverName;
             // A combo by paddock names neither paddock nor group, so a mob in two places appears
             // twice and is told apart by its tally alone: N-22-003-01B has 30 in the yards and 20
             // in Flat.
             o.ValueShown = 4;
         },
         6,
         {QStringLiteral("F-22-002-01A [10]"), QStringLiteral("N-22-003-01B [30]"), QStringLiteral("U-22-005-02A [10]"),
          QStringLiteral("X-MX-004-01B [50]"), QStringLiteral("N-22-003-01B [20]"),
          QStringLiteral("F-22-002-01A [40]")}},
        {"a combo by mob",
         mtCombo,
         [](TMobPdkListOptions &o) {
             o.Farm = FarmRiverName;
             // By mob, a combo adds the paddock name after the code, without the centring a list
             // box uses. With the default value it shows no figures.
             o.SortByMob = true;
         },
         6,
         {QStringLiteral("F-22-002-01A : *Yards*"), QStringLiteral("F-22-002-01A : Top"),
          QStringLiteral("N-22-003-01B : *Yards*"), QStringLiteral("N-22-003-01B : Flat"),
          QStringLiteral("U-22-005-02A : *Yards*"), QStringLiteral("X-MX-004-01B : *Yards*")}},
        {"a string list by mob with weights",
         mtStringList,
         [](TMobPdkListOptions &o) {
             o.Farm = FarmRiverName;
             o.SortByMob = true;
             // Shows the weight with one decimal. It is 0.0 throughout because no move in the
             // set-up gives a weight. The layout is that of a list box by mob.
             o.ValueShown = 3;
         },
         6,
         {QStringLiteral("F-22-002-01A :       *Yards*        - F-22-002-01A mob [0.0]"),
          QStringLiteral("F-22-002-01A :         Top          - Grp 102 [0.0]"),
          QStringLiteral("N-22-003-01B :       *Yards*        - N-22-003-01B mob [0.0]"),
          QStringLiteral("N-22-003-01B :         Flat         - Grp 103 [0.0]"),
          QStringLiteral("U-22-005-02A :       *Yards*        - U-22-005-02A mob [0.0]"),
          QStringLiteral("X-MX-004-01B :       *Yards*        - X-MX-004-01B mob [0.0]")}},
        {"no target: the count only", mtNone, [](TMobPdkListOptions &) {}, 8, {}},
    };
    for (const TListCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TMobPdkListOptions o;
        // A date after the last move makes the list read the current stocking. It is set before
        // the case's own options so that the history cases can replace it.
        o.AtDate = Day(1, 8);
        c.Set(o);
        const TMobPdkList list = FillMobPdkList(c.Target, o);
        EXPECT_EQ(list.Result, c.Result);
        EXPECT_EQ(Texts(list), c.Texts);
    }
}

// Covers results that do not come back as ordinary items: rows copied to a table, an extra item
// for single animals, and an error shown to the user.
TEST_F(StockingQueries, TheWorkTableCopyTheOffFarmItemAndTheErrorBox)
{
    TMobPdkListOptions o;
    o.AtDate = Day(1, 8);
    o.Farm = FarmHillName;
    // The rows go to LSStockedPaddocks in place of the item list, so the items stay empty while
    // the result still gives the 6 rows copied.
    o.ToWorkTable = true;
    const TMobPdkList copied = FillMobPdkList(mtListBox, o);
    EXPECT_EQ(copied.Result, 6);
    EXPECT_TRUE(copied.Items.empty());
    // Ordering by paddock number puts the yards (-1) first, then Ridge (12) and Gully (13), so the
    // order differs from that of the list on screen.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MobCode, PdkId, Tally, [Group], SubCategory FROM LSStockedPaddocks ORDER "
                                 "BY PdkId, MobCode"),
                  true),
        (QStringList{QStringLiteral("F-22-002-01A|-1|10|F-22-002-01A mob|Merino"),
                     QStringLiteral("N-22-003-01B|-1|30|N-22-003-01B mob|Crossbred"),
                     QStringLiteral("U-22-005-02A|-1|10|U-22-005-02A mob|Angus"),
                     QStringLiteral("X-MX-004-01B|-1|50|X-MX-004-01B mob|Crossbred"),
                     QStringLiteral("M-22-001-01A|12|50|Grp 101|Merino"),
                     QStringLiteral("U-22-005-02A|13|6|Grp 105|Angus")}));

    int animal = 1;
    // Adds animals 1 to 3, two female and one male, that belong to no listed mob: mob and paddock
    // are both -99.
    for (const char *sex : {"F", "F", "M"})
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID, OffFarm, Sex) VALUES (1, %1, "
                            "-99, -99, -1, '%2')")
                 .arg(animal++)
                 .arg(QLatin1String(sex)));
    // An argument of 0 counts both sexes, 2 the females and 1 the males.
    EXPECT_EQ(CountOffFarmAnimals(0), 3);
    EXPECT_EQ(CountOffFarmAnimals(2), 2);
    EXPECT_EQ(CountOffFarmAnimals(1), 1);
    TMobPdkListOptions off;
    off.AtDate = Day(1, 8);
    off.AddOffFarmAnimals = true;
    // The sex applies to the extra item too, so it reports 2 of the 3 animals.
    off.Sex = sexFemales;
    TMobPdkList list = FillMobPdkList(mtListBox, off);
    // The test must stop here on an empty list, because taking the last item of one is undefined.
    ASSERT_FALSE(list.Items.empty());
    // This refers to an item inside the list, so it has to be checked in full before the list is
    // filled again further down.
    const TMobPdkItem &last = list.Items.back();
    EXPECT_EQ(last.Text, QStringLiteral("Off Farm Animals [2]"));
    EXPECT_EQ(last.Mob->MobCode, QStringLiteral("N/A"));
    // The extra item carries a made-up mob whose numbers are the -99 of the animals' rows, with
    // the count as its tally.
    EXPECT_EQ(last.Mob->MobID, -99);
    EXPECT_EQ(last.Mob->PdkID, -99);
    EXPECT_EQ(last.Mob->Tally, 2);
    EXPECT_TRUE(last.Mob->OffFarm);
    // The extra item is not counted: the result is still the 8 mob rows.
    EXPECT_EQ(list.Result, 8);
    // Only a list box gets it, and only when mobs were found.
    list = FillMobPdkList(mtCombo, off);
    EXPECT_NE(list.Items.back().Text, QStringLiteral("Off Farm Animals [2]"));
    // No mob is of this category, so the list stays empty even though the animals off the farm are
    // still there and still asked for.
    off.Category = QStringLiteral("Goats");
    list = FillMobPdkList(mtListBox, off);
    EXPECT_EQ(list.Result, -1);
    EXPECT_TRUE(list.Items.empty());

    TMobPdkListOptions bad;
    // The condition becomes part of the query, so an unknown column makes the query itself fail.
    bad.ExtraCondition = QStringLiteral("NoSuchColumn = 1");
    // A failure returns the same -1 as an empty list. The message is what tells the two apart.
    EXPECT_EQ(FillMobPdkList(mtListBox, bad).Result, -1);
    // Exactly one message also shows that the empty list above raised none. The assertion guards
    // the indexing that follows.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Livestock..."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    // The middle of the text is the database's own wording, so only the beginning and the end are
    // checked.
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Error : ")));
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("\n\n... in function : \"Fill Mob/Paddock List\"")));
    EXPECT_EQ(Shell.Messages[0].MsgKind, VekMessage::mkError);
}

TEST_F(StockingQueries, ARowInForceOnADay)
{
    // Each row gives the current flag, the days in and out, the day asked about and the day of the
    // latest stocking. For a past day the row must have begun by then and not yet ended: 3 to 6
    // holds on day 5, but 3 to 5 does not, since the day out no longer counts. From the latest
    // stocking onwards the current flag decides, so the current row 5 to 5 holds on day 5.
    const struct {
        bool Current;
        int In, Out, At, Last;
        bool Stocked;
    } rows[] = {{true, 1, 0, 10, 10, true}, {false, 1, 5, 10, 10, false}, {false, 5, 5, 5, 20, false},
                {true, 5, 5, 5, 5, true},   {true, 3, 0, 5, 20, true},    {false, 6, 9, 5, 20, false},
                {false, 3, 6, 5, 20, true}, {false, 3, 5, 5, 20, false},  {true, 6, 0, 5, 20, false}};
    for (const auto &r : rows)
        EXPECT_EQ(IsStockedAtDate(r.Current, Day(r.In), r.Out ? Day(r.Out) : 0, Day(r.At) + 0.7, Day(r.Last)),
                  r.Stocked)
            << r.Current << " " << r.In << "-" << r.Out << " at " << r.At << " last " << r.Last;
}

// Several jobs can fall on one day, so a date alone does not say what stood before a given job.
// These checks use the sequence to split 5 July into the time before and after the ewes' move.
TEST_F(StockingQueries, ARowInForceAtASequenceAndTheTallyBefore)
{
    // The sequence of the ewes' opening row, found by its date as they have no other row on 1
    // July.
    const int f = Scalar(QStringLiteral("SELECT Sequence FROM LS_StkdPdks WHERE MobID = %1 AND TheDate = %2")
                             .arg(MobEwes)
                             .arg(double(Day(1))))
                      .toInt();
    // The sequence of the row the move wrote in Top. Only one move went there, so the query finds
    // a single row.
    const int j =
        Scalar(
            QStringLiteral("SELECT Sequence FROM LS_StkdPdks WHERE MobID = %1 AND PdkID = %2").arg(MobEwes).arg(PdkTop))
            .toInt();
    // Asked at the move's own sequence, the opening row still holds although it closed that day,
    // and the row of the move does not exist yet. One sequence later it is the other way round. A
    // sequence of -1 means the end of the day, which gives the same answers as after the move.
    const struct {
        int AtSequence, RowSequence;
        bool Current;
        int In, Out;
        bool Stocked;
    } rows[] = {{j, f, false, 1, 5, true},      {j, j, true, 5, 0, false}, {j + 1, j, true, 5, 0, true},
                {j + 1, f, false, 1, 5, false}, {-1, j, true, 5, 0, true}, {-1, f, false, 1, 5, false}};
    for (const auto &r : rows)
        EXPECT_EQ(IsMobRowStockedAt(r.Current, MobEwes, Yards, Day(r.In), r.Out ? Day(r.Out) : 0, Day(5), Day(9),
                                    r.AtSequence, r.RowSequence),
                  r.Stocked)
            << r.AtSequence << " row " << r.RowSequence;
    // Just before the move the yards hold the full 50, and at the end of that day the 10 left by
    // it. The other two ask before the first row exists, in Top on 4 July and in the yards ahead
    // of the opening row, and get 0.
    EXPECT_EQ(GetMobTallyBefore(j, Yards, MobEwes, Day(5)), 50);
    EXPECT_EQ(GetMobTallyBefore(-1, Yards, MobEwes, Day(5)), 10);
    EXPECT_EQ(GetMobTallyBefore(-1, PdkTop, MobEwes, Day(4)), 0);
    EXPECT_EQ(GetMobTallyBefore(0, Yards, MobEwes, Day(1)), 0);
}

TEST_F(StockingQueries, BeforeTheLatestStocking)
{
    // The highest sequence of 9 July marks the latest stocking within its day.
    const int last =
        Scalar(QStringLiteral("SELECT Max(Sequence) FROM LS_StkdPdks WHERE TheDate = %1").arg(double(Day(9)))).toInt();
    // On the latest day itself the sequence decides: the latest row's own sequence is still before
    // it, the next one is not, and -1 counts as the end of the day. On any other day the date
    // alone decides, so 10 July with sequence 0 is not before it.
    const struct {
        int Sequence, Day;
        bool Before;
    } moments[] = {{-1, 9, false}, {last, 9, true}, {last + 1, 9, false}, {-1, 8, true}, {0, 10, false}};
    for (const auto &m : moments) {
        // Reset for each moment, so the check below proves that the call fills it in whether it
        // answers yes or no.
        TDateTime lastDate = 0;
        EXPECT_EQ(IsBeforeLastStocking(m.Sequence, lastDate, Day(m.Day)), m.Before) << m.Sequence << " " << m.Day;
        EXPECT_EQ(lastDate, Day(9));
    }
    Exec(QStringLiteral("DELETE FROM LS_StkdPdks"));
    TDateTime lastDate = 0;
    // With no stocking there is nothing to be before, whatever the sequence. The date still comes
    // back filled, as 1 August, the day the pickers' test uses as today.
    EXPECT_FALSE(IsBeforeLastStocking(5, lastDate, Day(1)));
    EXPECT_EQ(lastDate, Day(1, 8));
    // Without stocking rows the current view is read: nothing.
    TMobPdkListOptions o;
    o.AtDate = Day(1);
    EXPECT_EQ(FillMobPdkList(mtListBox, o).Result, -1);
}

// Each picker is the general list with some options fixed, so the expected texts show which mobs a
// picker leaves out.
TEST_F(StockingQueries, ThePickersFixedOptions)
{
    const TDateTime today = Day(1, 8);
    // The sheep's males of every farm: the rams on Ridge; the mixed mob only passes with mixed mobs in.
    EXPECT_EQ(Texts(FillSireMobList(QStringLiteral("Sheep"), today, -1, 0)),
              (QStringList{QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob [50]"),
                           QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]")}));
    // This counts before the sex is applied, as the list's result does: two rows each for ewes and
    // wethers and one each for rams and the mixed mob make 6, though the list above shows 2. The
    // steers' two rows give the 2 for cattle.
    EXPECT_EQ(CountSireMobs(QStringLiteral("Sheep"), today, -1), 6);
    EXPECT_EQ(CountSireMobs(QStringLiteral("Cattle"), today, -1), 2);
    EXPECT_EQ(
        Texts(FillFemaleMobPdkList(mtListBox, FarmRiverName, AllCategories, false, today, -1, 4, false, false, 0)),
        (QStringList{QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob"),
                     QStringLiteral("*Yards* : X-MX-004-01B - X-MX-004-01B mob"),
                     QStringLiteral("Top : F-22-002-01A - Grp 102")}));
    // Narrower than the plain breeders option, which also lists the rams: here breeding females
    // alone remain, and the mixed mob is left out.
    EXPECT_EQ(Texts(FillBreederMobPdkList(mtListBox, AllFarmsMarker, AllCategories, false, today, -1, 0, true, true)),
              (QStringList{QStringLiteral("*Yards* : F-22-002-01A - F-22-002-01A mob [10]"),
                           QStringLiteral("Top : F-22-002-01A - Grp 102 [40]")}));
    // No mob is on agistment yet, so the list is empty for all farms.
    EXPECT_EQ(FillAgistedMobPdkList(mtListBox, AllFarmsMarker, AllCategories, false, today, -1, 0, false).Result, -1);
    // The flag is stored as -1 for true. It belongs to the mob, so the rams are then found
    // wherever they stand, here in Ridge.
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobRams));
    EXPECT_EQ(Texts(FillAgistedMobPdkList(mtListBox, AllFarmsMarker, AllCategories, false, today, -1, 0, false)),
              QStringList{QStringLiteral("Ridge : M-22-001-01A - Grp 101 [50]")});
    // Sheep of one farm and the yards, with the tallies that the value 4 gives a combo. The steers
    // fall out by category, and the mixed mob does not pass either although it stands in the
    // yards.
    EXPECT_EQ(Texts(FillMobPdkListAtDate(mtCombo, FarmHillName, QStringLiteral("Sheep"), false, today, 0, -1, 4, false,
                                         false, false, false, 0, 2)),
              (QStringList{QStringLiteral("F-22-002-01A [10]"), QStringLiteral("N-22-003-01B [30]"),
                           QStringLiteral("M-22-001-01A [50]")}));
}
