// The program-wide selections and the record filters that test rows against them.

#include "platform/db/MemTable.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/reports/ListingSupport.h"
#include "vek/reports/ReportSelections.h"

#include <QFont>
#include <QFontMetricsF>

using namespace ReportSelections;

namespace {

// Checks the program-wide area, season and item selections by testing one-row tables against them.
// The fixture keeps a memory table; Row refills it with a single record, Choose replaces the
// selections, and the filter under test then reads both. Because the selections outlive a test,
// they are emptied before and after each one. The remaining tests cover the helpers around the
// selections: the sort order of area objects, finding a selected area in free text, table names by
// test kind, and padding text to a pixel width.
class SelectionsTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        // The selections are global, so whatever an earlier test in the same run chose would
        // otherwise filter this test's rows.
        ResetSelections();
        ResetReportOwners();
        Rows.FieldDefs().Add(QStringLiteral("Farm"), ftString, 40);
        Rows.FieldDefs().Add(QStringLiteral("Pdk"), ftString, 40);
        Rows.FieldDefs().Add(QStringLiteral("Year"), ftString, 4);
        Rows.FieldDefs().Add(QStringLiteral("Item"), ftString, 40);
        Rows.FieldDefs().Add(QStringLiteral("Item2"), ftString, 40);
        Rows.FieldDefs().Add(QStringLiteral("ChemType"), ftString, 1);
        // The table is built from the field definitions, so they must all be added before this
        // call.
        Rows.CreateTable();
    }
    void TearDown() override
    {
        ResetSelections();
        ListingFixture::TearDown();
    }
    // One row; a null paddock when pdk is "<null>".
    void Row(const QString &farm, const QString &pdk, const QString &year = QString(), const QString &item = QString(),
             const QString &item2 = QString())
    {
        // Emptying first keeps the table at one record, so the new row is the current one when a
        // filter reads it.
        Rows.EmptyTable();
        Rows.Append();
        Rows.FieldByName(QStringLiteral("Farm"))->SetAsString(farm);
        // Skipping the assignment leaves the field null, which an empty string would not do; the
        // yards cases depend on that.
        if (pdk != u"<null>")
            Rows.FieldByName(QStringLiteral("Pdk"))->SetAsString(pdk);
        Rows.FieldByName(QStringLiteral("Year"))->SetAsString(year);
        Rows.FieldByName(QStringLiteral("Item"))->SetAsString(item);
        Rows.FieldByName(QStringLiteral("Item2"))->SetAsString(item2);
        Rows.Post();
    }
    static void Choose(const QStringList &areas, const QStringList &years, const QStringList &items)
    {
        // Starts from nothing, so the selections are exactly the three lists passed and none
        // carries over from the previous case.
        ResetSelections();
        for (const QString &a : areas)
            SelectedAreas().Add(a);
        for (const QString &y : years)
            SelectedYears().Add(y);
        for (const QString &i : items)
            SelectedItems().Add(i);
    }
    TMemTable Rows;
};

TEST_F(SelectionsTest, FilterRecordBySelectionsAppliesTheTestsTheListAndTheSelectionsCallFor)
{
    const QStringList none;
    // Fields lists column names whose position, not name, sets their role: farm, paddock, season,
    // item, second item. With "Farm;Pdk;Item" and 2025 chosen, the Item column is compared with
    // the seasons; it holds "2025", so the row passes although its Year is "x" and Urea is the
    // chosen item. A kind of selection left empty, or one without a position in the list, tests
    // nothing.
    struct TCase {
        const char *Name;
        QStringList Areas, Years, Items;
        const char *Fields;
        QStringList Row; // farm, paddock, season, item, item2
        bool Passes;
    } cases[] = {
        {"nothing chosen passes every row", none, none, none, "Farm;Pdk;Year;Item", {"Hill", "North"}, true},
        {"area text is paddock: farm", {"North: Hill"}, none, none, "Farm;Pdk", {"Hill", "North"}, true},
        {"areas compare without case", {"north: HILL"}, none, none, "Farm;Pdk", {"Hill", "North"}, true},
        {"another area fails", {"South: Hill"}, none, none, "Farm;Pdk", {"Hill", "North"}, false},
        {"YARDS in any case passes with the yards chosen", {"*Yards*"}, none, none, "Farm;Pdk", {"Hill", "yards"}, true},
        {"*yards* passes with the yards chosen", {"*Yards*"}, none, none, "Farm;Pdk", {"Hill", "*YARDS*"}, true},
        {"a yards row also passes by its own text", {"Yards: Hill"}, none, none, "Farm;Pdk", {"Hill", "Yards"}, true},
        {"yards row fails without the yards", {"North: Hill"}, none, none, "Farm;Pdk", {"Hill", "Yards"}, false},
        {"season tested on the third name", none, {"2025"}, none, "Farm;Pdk;Year", {"Hill", "North", "2025"}, true},
        {"other season fails", none, {"2025"}, none, "Farm;Pdk;Year", {"Hill", "North", "2024"}, false},
        {"trailing empty name ignored", none, {"2025"}, none, "Farm;Pdk;Year;", {"Hill", "North", "2025"}, true},
        {"three names never test items", none, none, {"Urea"}, "Farm;Pdk;Year", {"Hill", "North", "2025", "Lime"}, true},
        {"three names: the third against seasons", none, {"2025"}, {"Urea"}, "Farm;Pdk;Item", {"Hill", "North", "x", "2025"}, true},
        {"four names test the item", none, none, {"Urea"}, "Farm;Pdk;Year;Item", {"Hill", "North", "2025", "urea"}, true},
        {"four names: other item fails", none, none, {"Urea"}, "Farm;Pdk;Year;Item", {"Hill", "North", "2025", "Lime"}, false},
        {"five names: the fifth may carry the item", none, none, {"Urea"}, "Farm;Pdk;Year;Item;Item2", {"Hill", "North", "2025", "Lime", "Urea"}, true},
        {"five names: the fourth may carry it", none, none, {"Urea"}, "Farm;Pdk;Year;Item;Item2", {"Hill", "North", "2025", "Urea", "Lime"}, true},
        {"five names: neither carries it", none, none, {"Urea"}, "Farm;Pdk;Year;Item;Item2", {"Hill", "North", "2025", "Lime", "Gypsum"}, false},
        {"every applicable test must pass", {"North: Hill"}, {"2025"}, {"Urea"}, "Farm;Pdk;Year;Item", {"Hill", "North", "2024", "Urea"}, false},
        {"all pass", {"North: Hill"}, {"2025"}, {"Urea"}, "Farm;Pdk;Year;Item", {"Hill", "North", "2025", "Urea"}, true},
    };
    for (const auto &c : cases) {
        QStringList r = c.Row;
        // Cases give just the leading values they need; the rest become empty strings so that r[0]
        // to r[4] exist.
        while (r.size() < 5)
            r << QString();
        Row(r[0], r[1], r[2], r[3], r[4]);
        Choose(c.Areas, c.Years, c.Items);
        EXPECT_EQ(FilterRecordBySelections(&Rows, QString::fromLatin1(c.Fields)), c.Passes) << c.Name;
    }
}

TEST_F(SelectionsTest, FilterRecordByAreasAndItemsTakesANullPaddockForTheYards)
{
    // Here the third name is the item, where FilterRecordBySelections takes it for the season. A
    // null paddock stands for the yards: it passes when "*Yards*" is chosen and fails when just
    // "North: Hill" is.
    struct TCase {
        const char *Name;
        QStringList Areas, Items;
        const char *Fields;
        QString Farm, Pdk, Item;
        bool Passes;
    } cases[] = {
        {"null paddock with the yards chosen", {"*Yards*"}, {}, "Farm;Pdk", "Hill", "<null>", "", true},
        {"null paddock without the yards", {"North: Hill"}, {}, "Farm;Pdk", "Hill", "<null>", "", false},
        {"paddock and farm", {"North: Hill"}, {}, "Farm;Pdk", "Hill", "North", "", true},
        {"two names never test items", {}, {"Urea"}, "Farm;Pdk", "Hill", "North", "Lime", true},
        {"third name is the item", {}, {"Urea"}, "Farm;Pdk;Item", "Hill", "North", "Lime", false},
        {"item and area", {"North: Hill"}, {"Urea"}, "Farm;Pdk;Item", "Hill", "North", "UREA", true},
    };
    for (const auto &c : cases) {
        Row(c.Farm, c.Pdk, QString(), c.Item);
        Choose(c.Areas, {}, c.Items);
        EXPECT_EQ(FilterRecordByAreasAndItems(&Rows, QString::fromLatin1(c.Fields)), c.Passes) << c.Name;
    }
}

TEST_F(SelectionsTest, ItemTestsByFieldNameAndChemicalType)
{
    Row(QStringLiteral("Hill"), QStringLiteral("North"), QString(), QStringLiteral("Urea"));
    Rows.Edit();
    Rows.FieldByName(QStringLiteral("ChemType"))->SetAsString(QStringLiteral("H"));
    Rows.Post();
    // The chemical type is chosen by its word while the row stores a letter: "Herbicide" matches
    // H, and after the edit below F matches neither chosen item.
    Choose({QStringLiteral("North: Hill")}, {}, {QStringLiteral("Herbicide"), QStringLiteral("urea")});
    EXPECT_TRUE(IsChemTypeSelected(&Rows));
    EXPECT_TRUE(IsFieldValueSelected(&Rows, QStringLiteral("Item")));
    // The field name's letter case counts.
    EXPECT_THROW(IsFieldValueSelected(&Rows, QStringLiteral("item")), EDatabaseError);
    // With no dataset the given text alone is compared, without regard to case.
    EXPECT_TRUE(IsAreaNameSelected(nullptr, QStringLiteral("NORTH: hill")));
    EXPECT_FALSE(IsAreaNameSelected(nullptr, QStringLiteral("South: Hill")));
    Rows.Edit();
    Rows.FieldByName(QStringLiteral("ChemType"))->SetAsString(QStringLiteral("F"));
    Rows.Post();
    EXPECT_FALSE(IsChemTypeSelected(&Rows));
}

TEST_F(SelectionsTest, AreaObjectsSortByBusinessUnitWithTheOverheadsFarmLastInEachUnit)
{
    // Both rows with FarmID -20 must end their unit because of that number, not their name: "Aaa
    // Overheads" would come before "Acacia" alphabetically, yet Beta/Shed is last. Among the
    // others the farm name decides before the paddock, so Banksia's West precedes Wattle's Creek.
    struct TArea {
        const char *Unit;
        int FarmID;
        const char *Farm, *Pdk;
    } areas[] = {{"Beta", 3, "Acacia", "North"},  {"Alpha", -20, "General Overheads", "Office"},
                 {"Alpha", 7, "Wattle", "East"},  {"Alpha", -1, "", "*Yards*"},
                 {"Beta", -20, "Aaa Overheads", "Shed"}, {"Alpha", 2, "Wattle", "Creek"},
                 {"Alpha", 2, "Banksia", "West"}};
    TStringList list;
    // The list frees the area objects created below, so the test must not delete them.
    list.SetOwnsObjects(true);
    for (const auto &a : areas) {
        auto *o = new TReportAreaObject;
        o->BusinessUnit = QString::fromLatin1(a.Unit);
        o->FarmID = a.FarmID;
        o->Farm = QString::fromLatin1(a.Farm);
        o->Pdk = QString::fromLatin1(a.Pdk);
        list.AddObject(o->BusinessUnit + QLatin1Char('/') + o->Pdk, o);
    }
    // The comparison uses the attached objects; the list's strings serve only to read the
    // resulting order back.
    list.CustomSort([](TStringList &l, int x, int y) {
        return CompareAreaObjects(*l.ObjectAs<TReportAreaObject>(x), *l.ObjectAs<TReportAreaObject>(y));
    });
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order << list[i];
    EXPECT_EQ(order, QStringList({"Alpha/*Yards*", "Alpha/West", "Alpha/Creek", "Alpha/East", "Alpha/Office",
                                  "Beta/North", "Beta/Shed"}));
    const TReportAreaObject &first = *list.ObjectAs<TReportAreaObject>(0);
    // The clone is a separate object outside the list's ownership, so the test has to free it
    // itself.
    std::unique_ptr<TReportAreaObject> copy(first.Clone());
    EXPECT_EQ(CompareAreaObjects(first, *copy), 0);
    EXPECT_EQ(copy->FarmID, -1);
    TReportAreaObject fresh;
    EXPECT_EQ(fresh.PdkID, -1);
    EXPECT_EQ(fresh.ClientID, -1);
    EXPECT_EQ(fresh.Area, 0);
    EXPECT_TRUE(fresh.Text.isEmpty());
}

TEST_F(SelectionsTest, FindSelectedAreaInTextFindsPaddockOrPaddockWithFarmPrefix)
{
    EXPECT_EQ(FindSelectedAreaInText(QStringLiteral("sprayed North"), false, 1, true), -1); // nothing selected
    // The searched text is the paddock plus the first three letters of the farm in brackets:
    // "North: Hillside" becomes "North (Hil)". "Creek: " has no farm, which leaves "Creek".
    Choose({QStringLiteral("North: Hillside"), QStringLiteral("Creek: ")}, {}, {});
    // Positions count from 1, and -1 means not found. In "Sprayed north (HIL) today" the seven
    // letters and the space put the match at 9; the case-sensitive search misses it because "north
    // (HIL)" differs from "North (Hil)".
    struct TCase {
        const char *Text;
        bool CaseSensitive;
        int Expected;
    } cases[] = {{"", false, -1},
                 {"   ", false, -1},
                 {"Sprayed north (HIL) today", false, 9},
                 {"Sprayed north (HIL) today", true, -1},
                 {"Sprayed North (Hil) today", true, 9},
                 {"Sprayed North today", false, -1}, // the farm part makes the search "North (Hil)"
                 {"Flooded creek", false, 9}};        // no farm part: the paddock alone
    for (const auto &c : cases)
        EXPECT_EQ(FindSelectedAreaInText(QString::fromLatin1(c.Text), c.CaseSensitive, 1, true), c.Expected) << c.Text;
}

TEST_F(SelectionsTest, TestTableNamesAndPixelPadding)
{
    // The index is the test kind. Kinds 9 and 10 share a table, while 0, 12 and negative kinds
    // give an empty name.
    const char *names[] = {"", "SoilTest", "LeafTest", "WaterTest", "SapTest", "SaltTest", "VirusTest",
                           "MasterNutrients", "CMonItemsMaster", "TargetsList", "TargetsList", "BudTest", ""};
    for (int kind = 0; kind <= 12; ++kind)
        EXPECT_EQ(GetTestTableName(kind), QString::fromLatin1(names[kind])) << kind;
    EXPECT_EQ(GetTestTableName(-1), QString());

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QFontMetricsF m(font);
    const QString padded = PadTextToPixelWidth(QStringLiteral("Ab"), font, 9, QLatin1Char('_'), QLatin1Char(' '));
    EXPECT_TRUE(padded.startsWith(QLatin1String("Ab ")));
    // The target is the width of nine underscores in this font. Glyph widths depend on the
    // installed fonts, so the test checks bounds instead of an exact string: the result reaches
    // the target, and one character fewer would fall short.
    EXPECT_GE(m.horizontalAdvance(padded), m.horizontalAdvance(QString(9, QLatin1Char('_'))));
    EXPECT_LT(m.horizontalAdvance(padded.chopped(1)), m.horizontalAdvance(QString(9, QLatin1Char('_'))));
    const QString wide = QStringLiteral("A name wider than seven underscores");
    // Text already past the target comes back unchanged, never cut.
    EXPECT_EQ(PadTextToPixelWidth(wide, font, 7, QLatin1Char('_'), QLatin1Char(' ')), wide);
}

} // namespace
