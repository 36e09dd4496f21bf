// The data behind the mob screens: the SQL function RecordinDateRange registered through the data module's start-up,
// the mobs-by-category outline and the mob list box, the category dialogs' checks and rows, the picker's new mob,
// and the sub-category move with its values in one transaction.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSCategoryEdit.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSStockingQueries.h"

using namespace LivestockFixture;

namespace {

// Calls the livestock screens' data functions against the fixture's database and compares exact
// text, either returned by the call or read back with plain SQL. SetUp runs the base fixture and
// then registers the data module, which lets a query sent through the connection call
// RecordinDateRange. The tests bend the fixture's rows with direct UPDATE and INSERT statements
// before calling the function under test. Expected mob codes, tallies and category numbers
// therefore rest on the fixture's rows, and a change to those rows has to be carried into the
// tables here.
class TMobScreensData : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // The program's wiring registers the function with the data module.
        LSDataModule::Register();
    }
};

// Puts the same eight questions to the SQL function and to its C++ counterpart IsStockedAtDate, so
// the two cannot drift apart unnoticed. It then checks a caller that depends on the same rule,
// OffFarmYearsBorn.
TEST_F(TMobScreensData, RecordinDateRangeAnswersAsIsStockedAtDateWithTheLatestStockingDateOfTheClient)
{
    // The latest stocking row is the fixture's creation day (1 July); a later row makes 20 July the latest day.
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, InDate, OutDate, MobID, PdkID, "
                        "Tally, [Current]) VALUES (1, 1, 1, %1, %1, %2, %3, -99, 5, 0)")
             .arg(Day(5))
             .arg(Day(10))
             .arg(MobEwes));
    // This row is given no OutDate and is current, so it stands for a stocking still open. Its
    // date also becomes the latest stocking day that the last two cases turn on.
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, InDate, MobID, PdkID, Tally, "
                        "[Current]) VALUES (1, 2, 2, %1, %1, %2, -99, 7, -1)")
             .arg(Day(20))
             .arg(MobRams));
    // A stocking counts from its first day up to, but not including, its last: the row from 5 to
    // 10 is in force on days 5 and 9 and no longer on day 10.
    const struct {
        const char *Row; // TheDate, OutDate, Current of the row
        TDateTime At;
        bool InForce;
    } cases[] = {
        {"5 to 10 closed", Day(4), false},
        {"5 to 10 closed", Day(5), true},
        {"5 to 10 closed", Day(9), true},
        {"5 to 10 closed", Day(10), false},
        {"20 open current", Day(19), false},
        {"20 open current", Day(25), true},
        // On the latest stocking day only current rows are in force.
        {"5 to 10 closed", Day(20), false},
        {"20 open current", Day(20), true},
    };
    for (const auto &c : cases) {
        // The first character of the label picks the row, so a label for the closed row has to
        // start with "5".
        const bool closed = QLatin1String(c.Row).startsWith(QLatin1String("5"));
        // Paddock -99 together with the mob narrows the query to the one row inserted above,
        // leaving out the stockings the fixture made for the same mob.
        const QString sql = QStringLiteral("SELECT RecordinDateRange(TheDate, OutDate, %1, [Current], ClientID) FROM "
                                           "LS_StkdPdks WHERE PdkID = -99 AND MobID = %2")
                                .arg(c.At)
                                .arg(closed ? MobEwes : MobRams);
        // Any answer other than "0" passes for true, so the check holds whether the function
        // returns 1 or -1.
        EXPECT_EQ(Scalar(sql) != QStringLiteral("0"), c.InForce) << c.Row << " at " << c.At;
        // The C++ form takes the row's values directly: the current flag, the first day, the last
        // day with 0 for an open row, the day asked about and the client's latest stocking day.
        // The SQL form gets the ClientID instead of that last value and has to find the day
        // itself.
        EXPECT_EQ(
            LSStockingQueries::IsStockedAtDate(!closed, closed ? Day(5) : Day(20), closed ? Day(10) : 0, c.At, Day(20)),
            c.InForce);
    }
    // The client-company year list reads the off-farm mobs in force through it.
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2019' WHERE MobID = %1").arg(MobEwes));
    // Day 7 lies inside the ewes' stocking from 5 to 10, so their year is listed. Day 12 lies
    // after it and gives an empty list.
    EXPECT_EQ(LSCategoryEdit::OffFarmYearsBorn(CatSheep, QStringLiteral("A"), QStringLiteral("F"), Day(7)),
              QStringList{QStringLiteral("2019")});
    EXPECT_TRUE(
        LSCategoryEdit::OffFarmYearsBorn(CatSheep, QStringLiteral("A"), QStringLiteral("F"), Day(12)).isEmpty());
    // The rams are off the farm too, but their row starts on day 20, so nothing male is in force
    // on day 7.
    EXPECT_TRUE(LSCategoryEdit::OffFarmYearsBorn(CatSheep, QStringLiteral("A"), QStringLiteral("M"), Day(7)).isEmpty());
}

// Sets up one mob for each special case (non-current, agisted, transferred in) and then reads the
// same mobs through the outline and through the list box, which treat them differently.
TEST_F(TMobScreensData, TheOutlineListsMobsUnderTheirCategoriesAndTheListBoxFilters)
{
    // Clears the nicknames first, so that the expected texts show a nickname only where the next
    // statement sets one.
    Exec(QStringLiteral("UPDATE LS_MobsList SET Nickname = ''"));
    Exec(QStringLiteral("UPDATE LS_MobsList SET Nickname = 'Old', [Current] = 0 WHERE MobID = %1").arg(MobMixed));
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobWethers));
    // The steers are the cattle mob of the expected lists. Marked as transferred in they drop out
    // of the outline, and the Cattle heading goes with them, yet the list box below still shows
    // them.
    Exec(QStringLiteral("UPDATE LS_MobsList SET TransferedIN = -1 WHERE MobID = %1").arg(MobSteers));
    QStringList texts;
    // Headings have level 0 and carry -1 as their mob number, while mobs are indented and carry
    // their own. Printing the number catches an entry tied to the wrong mob even when its text is
    // right.
    for (const LSPickLists::TMobListItem &it : LSPickLists::FillMobsByCategoryOutline())
        texts << QStringLiteral("%1%2 [%3]")
                     .arg(it.Level ? QStringLiteral("  ") : QString(), it.Text)
                     .arg(it.Entry.MobID);
    // The order is part of this check: the mobs follow their codes, F before M, although their
    // numbers run 102, 101.
    EXPECT_EQ(texts, (QStringList{"Sheep [-1]", "  F-22-002-01A :  [102]", "  M-22-001-01A :  [101]",
                                  "  N-22-003-01B :  [103]", "  X-MX-004-01B : Old <Non-Current> [104]"}));
    texts.clear();
    // Passing true leaves out the agisted wethers, N-22-003-01B, which the default call above
    // lists.
    for (const LSPickLists::TMobListItem &it : LSPickLists::FillMobsByCategoryOutline(true))
        texts << it.Text;
    EXPECT_FALSE(texts.join(u',').contains(QStringLiteral("N-22-003")));

    // The list box: current mobs with their head, by category and code; filters as a table.
    auto options = [](const QString &Category, bool NonCurrent, bool AgistedOnly, TSexType Sex, int Link,
                      bool ExcludeAgisted) {
        // Fills the option record by position, so that each row of the table below fits on a line.
        // The booleans are easy to swap: non-current comes first, agisted only second, and agisted
        // left out is the last argument.
        LSPickLists::TMobsListBoxOptions o;
        o.Category = Category;
        o.IncludeNonCurrent = NonCurrent;
        o.AgistedOnly = AgistedOnly;
        o.Sex = Sex;
        o.AccountsLink = Link;
        o.ExcludeAgisted = ExcludeAgisted;
        return o;
    };
    // The number in brackets is the mob's head count. Spacing is compared exactly: the
    // agisted-only list has two spaces before the bracket where the others have three.
    const struct {
        const char *Name;
        LSPickLists::TMobsListBoxOptions Options;
        QStringList Expected;
    } cases[] = {
        {"all current",
         options({}, false, false, sexAll, 0, false),
         {"M-22-001-01A :   [50]", "F-22-002-01A :   [50]", "N-22-003-01B :   [50]", "U-22-005-02A :   [20]"}},
        {"cattle", options(QStringLiteral("Cattle"), false, false, sexAll, 0, false), {"U-22-005-02A :   [20]"}},
        {"non-current too, females", options({}, true, false, sexFemales, 0, false), {"F-22-002-01A :   [50]"}},
        {"agisted only", options({}, false, true, sexAll, 0, false), {"N-22-003-01B :  [50]"}},
        {"agisted left out",
         options({}, false, false, sexAll, 0, true),
         {"M-22-001-01A :   [50]", "F-22-002-01A :   [50]", "U-22-005-02A :   [20]"}},
        {"linked to the accounts",
         options({}, false, false, sexAll, 1, false),
         {"M-22-001-01A :   [50]", "F-22-002-01A :   [50]", "N-22-003-01B :   [50]"}},
    };
    for (const auto &c : cases) {
        QStringList got;
        for (const auto &it : LSPickLists::FillMobsListBox(c.Options)) {
            got << it.Text;
            // Stops at an item without its mob object, since a right text alone would not show
            // that it is missing.
            ASSERT_TRUE(it.Mob);
        }
        // Both lists are sorted on the code without its sex letter and dash, so the order
        // FillMobsListBox returns is not checked here, only its contents.
        std::sort(got.begin(), got.end(), [](const QString &A, const QString &B) { return A.mid(2) < B.mid(2); });
        QStringList expected = c.Expected;
        std::sort(expected.begin(), expected.end(),
                  [](const QString &A, const QString &B) { return A.mid(2) < B.mid(2); });
        EXPECT_EQ(got, expected) << c.Name;
    }
}

// Works upwards through the category numbers until none is left, then checks names, the words for
// the sexes and loading. The later checks rely on the Goats row inserted near the start.
TEST_F(TMobScreensData, CategoryChecksNumbersAndSexWords)
{
    // Sheep and cattle hold 1 and 2, so 3 is the first free number.
    EXPECT_EQ(LSCategoryEdit::FreeCategoryNumbers().first(), 3);
    Exec(QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category) VALUES (1, 4, 'Goats')"));
    Exec(QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category) VALUES (1, 3, 'Deer')"));
    // With 3 and 4 both taken the list begins at 5, and 5 to 99 makes the 95 numbers expected
    // next.
    EXPECT_EQ(LSCategoryEdit::FreeCategoryNumbers().first(), 5);
    EXPECT_EQ(LSCategoryEdit::FreeCategoryNumbers().size(), 95);
    // Uses up the rest of the range. An empty list, rather than 100, shows that 99 is the upper
    // limit.
    for (int i = 5; i <= 99; ++i)
        Exec(QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category) VALUES (1, %1, 'C%1')").arg(i));
    EXPECT_TRUE(LSCategoryEdit::FreeCategoryNumbers().isEmpty());

    // Another category's name in any case is taken; the modified category's own name in another case is free.
    EXPECT_TRUE(LSCategoryEdit::CategoryNameExists(QStringLiteral("gOATS"), QString()));
    // The name is matched without its outer spaces and in any case. The second argument names the
    // category being modified, here Goats, so Sheep still counts as taken.
    EXPECT_TRUE(LSCategoryEdit::CategoryNameExists(QStringLiteral(" sheep "), QStringLiteral("Goats")));
    EXPECT_FALSE(LSCategoryEdit::CategoryNameExists(QStringLiteral("GOATS"), QStringLiteral("Goats")));
    EXPECT_FALSE(LSCategoryEdit::CategoryNameExists(QStringLiteral("Alpacas"), QString()));

    const struct {
        const char *Type, *Words;
    } words[] = {{"Cattle", "Bulls|Cows|Steers"},
                 {"Dairy Cattle", "Bulls|Cows|Steers"},
                 {"Sheep", "Rams|Ewes|Wethers"},
                 {"Horses", "Stallions|Mares|Geldings"},
                 {"Goats", "Billies|Nannies|Wethers"},
                 {"Pigs", "Boars|Sows|"},
                 {"Deer", "Stags|Hinds|"},
                 {"sheep", "||"},
                 {"Camels", "||"}};
    for (const auto &w : words) {
        // The three words start as "x", so a type without words passes only if the function clears
        // them rather than leaving them alone.
        QString m = QStringLiteral("x"), f = QStringLiteral("x"), n = QStringLiteral("x");
        // The type is matched exactly: "Sheep" gives three words and "sheep" gives none. Pigs and
        // deer have no third word, which leaves the trailing bar in the expected text.
        LSCategoryEdit::SexWordsOfType(QLatin1String(w.Type), m, f, n);
        EXPECT_EQ(QStringList({m, f, n}).join(u'|'), QLatin1String(w.Words)) << w.Type;
    }
    // Number 100 lies outside the range filled above, so no row has it. Loading throws here,
    // whereas LoadSubCategory reports a missing row through a flag.
    EXPECT_THROW(LSCategoryEdit::LoadCategory(100), Exception);
    EXPECT_EQ(LSCategoryEdit::LoadCategory(CatSheep).Males, QStringLiteral("Rams"));
}

// Covers the clash rules for a sub-category's name and code, then a load, update and read-back of
// sheep "B", and last the order of the category tree.
TEST_F(TMobScreensData, SubCategoryChecksWithinTheCategory)
{
    const struct {
        const char *Name, *Code, *Default;
        bool Clash;
    } cases[] = {
        {"Dorper", "C", "", false},       {"merino", "C", "", true}, // a name in another case
        {"Dorper", "b", "", true},                                   // a code in use, even with a new name
        {"Angus", "C", "", false},                                   // another category's name
        {"MERINO", "B", "Merino", false},                            // edited without renaming: unchecked
        {"Dorper", "A", "Merino", false},                            // renamed, keeping its own code
        {"Dorper", "B", "Merino", true},                             // renamed onto another row's code
    };
    // The last argument is the name the row had before editing. "MERINO" with code B passes
    // although B is in use, because the name differs from "Merino" only in case and nothing
    // further is checked.
    for (const auto &c : cases)
        EXPECT_EQ(LSCategoryEdit::SubCategoryClash(CatSheep, QLatin1String(c.Name), QLatin1String(c.Code),
                                                   QLatin1String(c.Default)),
                  c.Clash)
            << c.Name << " " << c.Code;
    // Codes are compared in any case, so "a" finds "A". Naming "A" as the row being edited, as the
    // next line does, keeps a row from clashing with itself.
    EXPECT_TRUE(LSCategoryEdit::SubCategoryCodeExists(CatSheep, QStringLiteral("a"), QString()));
    EXPECT_FALSE(LSCategoryEdit::SubCategoryCodeExists(CatSheep, QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_TRUE(LSCategoryEdit::SubCategoryNameExists(CatSheep, QStringLiteral("crossBRED"), QStringLiteral("A")));

    bool found = false;
    LSLookups::TSubCategoryRecord r = LSCategoryEdit::LoadSubCategory(CatSheep, QStringLiteral("B"), found);
    ASSERT_TRUE(found);
    // Both kinds of quote in one name show that the text reaches the table unharmed, however the
    // statement is built.
    r.SubCategory = QStringLiteral("O'Neil \"cross\"");
    r.ShortName = QStringLiteral("Cross");
    r.MaxReportYears = 7;
    LSCategoryEdit::UpdateSubCategory(CatSheep, QStringLiteral("B"), r);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SubCategory, ShortName, MaxReportYears FROM LS_SubCats WHERE CatID = 1 "
                                       "AND SubCatID = 'B'")),
              QStringList{QStringLiteral("O'Neil \"cross\"|Cross|7")});
    // Updating a code that has no row throws instead of silently changing nothing.
    EXPECT_THROW(LSCategoryEdit::UpdateSubCategory(CatSheep, QStringLiteral("Z"), r), Exception);
    LSCategoryEdit::LoadSubCategory(CatSheep, QStringLiteral("Z"), found);
    EXPECT_FALSE(found);

    QStringList tree;
    // The rows are compared unsorted: Cattle comes before Sheep although its number is higher, so
    // the tree goes by name.
    for (const TCatObj &o : LSCategoryEdit::CategoryTreeRows())
        tree << QStringLiteral("%1 %2 %3").arg(o.Category).arg(o.CatID).arg(o.SubCatID);
    EXPECT_EQ(tree, (QStringList{"Cattle 2 A", "Sheep 1 A", "Sheep 1 B"}));
}

// First creates a mob as the picker does and shows which values are tidied on the way in, then
// moves a sub-category to another category and follows the change into its mobs.
TEST_F(TMobScreensData, ThePickersNewMobIsItsRowAloneAndAMovedSubCategoryKeepsItsValues)
{
    LSMobConfig::TMobDetails m;
    // The degree sign checks that a character beyond ASCII survives the round trip. The space
    // inside the code has to stay, unlike those around the tag and the nickname.
    m.MobCode = QStringLiteral("F") + QChar(0xB0) + QStringLiteral("19-AB -01A");
    m.SexCode = QStringLiteral("F");
    m.Year = QStringLiteral("2019");
    m.Tag = QStringLiteral(" AB ");
    m.CatID = CatSheep;
    m.SubCatID = QStringLiteral("A");
    m.Nickname = QStringLiteral("Agisted ");
    m.MapSymbol = QStringLiteral("7x");
    m.MapColor = 255;
    // The expected row shows the tidying: the tag " AB " is stored as "AB", the symbol "7x" as
    // "7", and day 3 plus 0.4 as the plain date 3/07/2024. The true passed here arrives as
    // OnAgistment.
    const int id = LSMobConfig::CreatePickedMob(m, true, Day(3) + 0.4);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobCode, Sex, YearBorn, Tag, CatID, SubCatID, Nickname, OnAgistment, "
                                       "[Current], LstUpdate, NumStart, MapSymbol, MapColor FROM LS_MobsList WHERE "
                                       "MobID = %1")
                            .arg(id)),
              QStringList{m.MobCode + QStringLiteral("|F|2019|AB|1|A|Agisted|True|True|3/07/2024|1|7|255")});
    // The mob has no stocking and no statistics yet, so both tables have to stay empty for it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_StkdPdks WHERE MobID = %1").arg(id)), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE MobID = %1").arg(id)), QStringLiteral("0"));

    // Sheep "B" moves to cattle as "D" with a new stock class: its row, its mobs and their codes, together.
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2022', Tag = Mid(MobCode, 6, 3)"));
    bool found = false;
    LSLookups::TSubCategoryRecord r = LSCategoryEdit::LoadSubCategory(CatSheep, QStringLiteral("B"), found);
    r.SubCatID = QStringLiteral("D");
    r.ShortName = QStringLiteral("XB");
    // The record carries the new code and short name but keeps the name "Crossbred" it was loaded
    // with, which is how the next query finds it. A single row there shows that the old one did
    // not stay behind.
    ASSERT_TRUE(LSCategoryEdit::MoveSubCategoryTo(CatSheep, QStringLiteral("B"), CatCattle, r));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, SubCatID, SubCategory, ShortName FROM LS_SubCats WHERE "
                                       "SubCategory = 'Crossbred'")),
              QStringList{QStringLiteral("2|D|Crossbred|XB")});
    // Characters 10 to 12 of a mob code hold the category and sub-category. N-22-003-01B therefore
    // ends in 02D once sheep "B" has become cattle "D".
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, SubCatID, Mid(MobCode, 10, 3) FROM LS_MobsList WHERE MobID IN "
                                       "(%1, %2) ORDER BY MobID")
                            .arg(MobWethers)
                            .arg(MobMixed)),
              (QStringList{"2|D|02D", "2|D|02D"}));
}

} // namespace
