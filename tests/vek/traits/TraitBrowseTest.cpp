// The trait browser's table and its saved layouts: the values of the chosen animals gathered per kind, dated
// single traits moved to the last day, weights of 0 or none left out, the include-all rows, the ID batches, the
// result table cell by cell; layouts stored with every kind of name, their orders kept, a fault half-way leaving
// the tables as they were.

#include "tests/support/HostileNames.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/traits/BrowseLayouts.h"
#include "vek/traits/TraitBrowse.h"

#include <gtest/gtest.h>

namespace {

using namespace TraitBrowse;

// Builds the trait browser's result table from seeded records and compares its columns and cells,
// then tests the layouts that are saved for it. A request names the listed animals, the items of
// each kind and a date range; Generate gathers the values and leaves one row per animal in
// SA_Temptbl1, with one column per item and date. The column names carry kind, ID and date, and
// further tests read these back out of the names. The layout tests write to the client tables and
// use triggers to make a statement fail part of the way through.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Whole day serial of the date as text, ready to be put into the INSERT statements.
QString Day(int Y, int M, int D)
{
    return QString::number(int(double(SysUtils::EncodeDate(Y, M, D))));
}

class TraitBrowseTest : public TVekDataFixture {
protected:
    // Each record stands for one rule of the gathering. A1 and A2 hold all the values between
    // them, while A3 has none, so it can appear only when every listed animal is asked for.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        for (const QString &row : QStringList{
                 S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) "
                   "VALUES (1, 10, 'Score', 'N', 'M', -1)"),
                 S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) "
                   "VALUES (1, 11, 'Colour', 'T', 'M', -1)"),
                 S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) "
                   "VALUES (1, 12, 'Horned', 'N', 'S', -1)"),
                 S("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Tattoo, [SET], WeanRank) VALUES "
                   "(1, 1, 'A1', 'T-1', 3, 2)"),
                 S("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Tattoo) VALUES (1, 2, 'A2', 'T-2')"),
                 S("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 3, 'A3')"),
                 // Score twice on one day (the first stored wins), once later and once outside the range.
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 1, 10, ") +
                     Day(2005, 3, 15) + S(", 4.5)"),
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 1, 10, ") +
                     Day(2005, 3, 15) + S(", 9)"),
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 2, 10, ") +
                     Day(2005, 12, 1) + S(", 6)"),
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 2, 10, ") +
                     Day(2001, 1, 1) + S(", 1)"),
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, TextValue) VALUES (1, 2, 11, ") +
                     Day(2005, 3, 15) + S(", 'Red roan')"),
                 // A value without a date gives no column.
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, TextValue) VALUES (1, 1, 11, "
                   "NULL, 'Black')"),
                 // A single trait on two dates lands in one column dated the last day of the range.
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 1, 12, ") +
                     Day(2000, 5, 5) + S(", 1)"),
                 S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 2, 12, ") +
                     Day(2003, 5, 5) + S(", 0)"),
                 S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 1, 1, ") +
                     Day(2006, 7, 1) + S(", 250.5)"),
                 S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 1, 2, ") +
                     Day(2006, 8, 1) + S(", 0)"),
                 S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 2, 2, ") +
                     Day(2006, 8, 1) + S(", NULL)"),
                 S("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, BreedValueID, TheDate, Rate) VALUES (1, 1, "
                   "3, ") +
                     Day(2006, 6, 30) + S(", -1.25)"),
                 S("INSERT INTO SA_BreedIndexesRecs (ClientID, AnimalID, BreedIndexID, LastDate, IndexValue) VALUES "
                   "(1, 2, 7, ") +
                     Day(2007, 2, 1) + S(", 112)"),
                 S("INSERT INTO SA_BreedIndexesRecs (ClientID, AnimalID, BreedIndexID, LastDate, IndexValue) VALUES "
                   "(1, 1, 7, NULL, 99)"),
             })
            Exec(row);
    }

    // Asks for every kind of item that SetUp seeds. Weights need no entry of their own, yet still
    // come out as a W-1 column. The date filter and the include-all flag stay at their defaults,
    // which are off, and a test sets them when it needs them.
    TBrowseRequest Everything() const
    {
        TBrowseRequest r;
        // The first number is the row in the list, the second the animal's ID. AnimalBatches cuts
        // by the row, not by the count of IDs.
        r.Animals = {{0, 1}, {1, 2}, {2, 3}};
        r.MultipleText = {11};
        r.MultipleNumeric = {10};
        r.SingleNumeric = {12};
        r.BreedValues = {3};
        r.BreedIndexes = {7};
        r.FromDate = SysUtils::EncodeDate(2005, 1, 1);
        // Used even when the range is off: the single trait's column is dated with this day and so
        // reads T12~31/12/2007 in every case.
        r.ToDate = SysUtils::EncodeDate(2007, 12, 31);
        return r;
    }

    // Gives each column as its name and its size, or F for a float field, so that one comparison
    // covers order, names and types.
    QStringList Columns() const
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_Temptbl1"), dbUtil::ooReRaise);
        QStringList names;
        for (TField *f : q->Fields())
            names << f->FieldName() + (f->DataType() == ftFloat ? S(":F") : S(":") + QString::number(f->Size()));
        return names;
    }
};

// In the expected columns an item's dates run by time and not by text: 15/03/2005 comes before
// 01/12/2005. A trait value of 0 is kept, as A2 shows under T12, while a weight of 0 brings no
// column, so 01/08/2006 is missing.
TEST_F(TraitBrowseTest, OneRowPerAnimalWithOneColumnPerItemAndDate)
{
    struct {
        const char *Name;
        bool UseDateRange, IncludeAll;
        QStringList Columns, Rows;
    } cases[] = {
        {"every kind, no range",
         false,
         false,
         {S("VisualID:20"), S("Tattoo:7"), S("Set:7"), S("WeanRank:F"), S("B3~30/06/2006:7"), S("I7~01/02/2007:7"),
          S("T10~01/01/2001:10"), S("T10~15/03/2005:10"), S("T10~01/12/2005:10"), S("T11~15/03/2005:8"),
          S("T12~31/12/2007:10"), S("W-1~01/07/2006:F")},
         {S("A1|T-1|3|2|-1.25|-|-|4.5|-|-|1|250.5"), S("A2|T-2|-|-|-|112|1|-|6|Red roan|0|-")}},
        {"the range filters multiple traits only",
         true,
         false,
         {S("VisualID:20"), S("Tattoo:7"), S("Set:7"), S("WeanRank:F"), S("B3~30/06/2006:7"), S("I7~01/02/2007:7"),
          S("T10~15/03/2005:10"), S("T10~01/12/2005:10"), S("T11~15/03/2005:8"), S("T12~31/12/2007:10"),
          S("W-1~01/07/2006:F")},
         {S("A1|T-1|3|2|-1.25|-|4.5|-|-|1|250.5"), S("A2|T-2|-|-|-|112|-|6|Red roan|0|-")}},
        {"include-all adds the animal without values, in one row per animal",
         false,
         true,
         {S("VisualID:20"), S("Tattoo:7"), S("Set:7"), S("WeanRank:F"), S("B3~30/06/2006:7"), S("I7~01/02/2007:7"),
          S("T10~01/01/2001:10"), S("T10~15/03/2005:10"), S("T10~01/12/2005:10"), S("T11~15/03/2005:8"),
          S("T12~31/12/2007:10"), S("W-1~01/07/2006:F")},
         {S("A1|T-1|3|2|-1.25|-|-|4.5|-|-|1|250.5"), S("A2|T-2|-|-|-|112|1|-|6|Red roan|0|-"),
          S("A3|-|-|-|-|-|-|-|-|-|-|-")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so the flags of one do not carry over to the next.
        TBrowseRequest r = Everything();
        r.UseDateRange = c.UseDateRange;
        r.IncludeAll = c.IncludeAll;
        // Given in another order and case than the result shows. The columns still come out as
        // Tattoo, Set, WeanRank, and "set" finds its field.
        r.DetailColumns = {S("set"), S("Tattoo"), S("WeanRank")};
        Generate(r);
        EXPECT_EQ(Columns(), c.Columns);
        // The ordering makes the row comparison independent of the order in which the animals were
        // inserted.
        EXPECT_EQ(QueryRows(S("SELECT * FROM SA_Temptbl1 ORDER BY VisualID, [B3~30/06/2006]"), true), c.Rows);
    }
}

TEST_F(TraitBrowseTest, IDsGoOutInBatchesFlushedAfterEveryTwoHundredthRow)
{
    QList<TListedAnimal> animals;
    // 401 animals on rows 0 to 400. Row 0 does not flush, so the first batch holds rows 0 to 200,
    // which is 201 IDs, and the second rows 201 to 400.
    for (int row = 0; row <= 400; ++row)
        animals.append({row, row + 1});
    const QStringList batches = AnimalBatches(animals);
    // Row 400 flushes the second batch exactly at the end of the list, and no empty third one may
    // follow.
    ASSERT_EQ(batches.size(), 2);
    EXPECT_EQ(batches[0].split(u',').size(), 201);
    EXPECT_EQ(batches[1].split(u',').size(), 200);
    EXPECT_EQ(batches[1].split(u',').last(), S("401"));
    // Counted rows skip positions: a row of 200 not counted flushes nothing.
    EXPECT_EQ(AnimalBatches({{199, 1}, {201, 2}, {400, 3}, {401, 4}}), (QStringList{S("1,2,3"), S("4")}));
    // An empty list must give no batch, so that no statement with an empty ID list is built from
    // it.
    EXPECT_TRUE(AnimalBatches({}).isEmpty());
}

TEST_F(TraitBrowseTest, AFailingGatherIsReportedAndTheOthersStillRun)
{
    // Taking the table away makes this one gather fail, while all the others still find theirs.
    Exec(S("DROP TABLE SA_BreedValueRecs"));
    QStringList reported;
    // The handler receives the exception and the name of the routine. Passing it turns a failing
    // gather into a report, and Generate goes on.
    Generate(Everything(), [&](std::exception_ptr, const QString &Routine) { reported << Routine; });
    EXPECT_EQ(reported, QStringList{S("AddBreedValues")});
    // Breed indexes and weights are both still filled. A3 is missing, since the request leaves
    // include-all off.
    EXPECT_EQ(
        QueryRows(S("SELECT VisualID, [I7~01/02/2007], [W-1~01/07/2006] FROM SA_Temptbl1 ORDER BY VisualID"), true),
        (QStringList{S("A1|-|250.5"), S("A2|112|-")}));
}

TEST_F(TraitBrowseTest, ColumnNamesCarryTheirDatesDayFirstWhateverTheShortFormat)
{
    // The test date, 5 March, has a day that could also be a month, so a swap by the second format
    // would show as 03/05/2005.
    for (const char *format : {"dd/mm/yyyy", "M/d/yyyy"}) {
        SCOPED_TRACE(format);
        auto &fs = SysUtils::FormatSettings();
        // FormatSettings hands out a reference to shared settings, so the old format is kept here
        // and put back at the end of the pass.
        const QString saved = fs.ShortDateFormat;
        fs.ShortDateFormat = S(format);
        EXPECT_EQ(ColumnDateText(SysUtils::EncodeDate(2005, 3, 5)), S("05/03/2005"));
        TDateTime date = 0;
        // The text after the second tilde must not disturb the date, which ends there.
        ASSERT_TRUE(ColumnDate(S("W-1~05/03/2005~(Merge 2)"), date));
        EXPECT_EQ(date, SysUtils::EncodeDate(2005, 3, 5));
        fs.ShortDateFormat = saved;
    }
    TDateTime date = 0;
    // A tilde alone does not make a dated column: "Date" is no date, so the answer is false.
    EXPECT_FALSE(ColumnDate(S("D12~Date"), date));
    EXPECT_FALSE(ColumnDate(S("VisualID"), date));
    QChar kind;
    int id = 0;
    // The ID may be negative. The minus sign belongs to the number, so W-1 gives kind W and ID -1.
    ASSERT_TRUE(ColumnItem(S("W-1~01/07/2006"), kind, id));
    EXPECT_EQ(kind, u'W');
    EXPECT_EQ(id, -1);
    ASSERT_TRUE(ColumnItem(S("I7~01/02/2007"), kind, id));
    EXPECT_EQ(id, 7);
    // Begins with T like a trait column, so the first letter alone must not be enough to count as
    // an item.
    EXPECT_FALSE(ColumnItem(S("Tattoo"), kind, id));
}

using namespace BrowseLayouts;

TEST_F(TraitBrowseTest, LayoutsStoreEveryNameAsTypedAndKeepTheirOrders)
{
    EXPECT_TRUE(Layouts().isEmpty());
    // Raised before each save, so the first name gets 101, the layout that the second half of this
    // test goes on working with.
    int id = 100;
    for (const QString &name : TestSupport::HostileNames()) {
        SCOPED_TRACE(name.toStdString());
        SaveLayoutWithItems(++id, name, {10, 12});
        EXPECT_TRUE(LayoutNameExists(name));
        // Upper and lower case must both find the layout, even though the name is stored as typed.
        EXPECT_TRUE(LayoutNameExists(name.toUpper()));
        EXPECT_EQ(LayoutIDOfName(name.toLower()), id);
        // The stored name is cut to 50 characters, while the look-ups above are handed the full
        // one.
        EXPECT_EQ(QueryRows(S("SELECT Layout FROM SA_BrowseLayout WHERE LayoutID = ") + QString::number(id)),
                  QStringList{SysUtils::LeftChars(name, 50)});
    }
    // A kept order comes back under its ID and, for IDs below 1, under its name; new items start at 0.
    Exec(S("UPDATE SA_BrowseLayoutTraits SET TraitOrder = 5 WHERE LayoutID = 101 AND TraitID = 12"));
    Exec(S(
        "INSERT INTO SA_BrowseLayoutTraits (LayoutID, TraitID, TraitName, TraitOrder) VALUES (101, 0, 'O''Neil', 3)"));
    // Saves the same layout again with trait 10 and the named entry left out, so both rows must
    // go. Trait 12 keeps its order 5, and trait 3 is new and gets 0.
    SaveLayoutWithItems(101, S("Renamed"), {12, 3});
    EXPECT_EQ(QueryRows(S("SELECT LayoutID, TraitID, TraitName, TraitOrder FROM SA_BrowseLayoutTraits WHERE LayoutID = "
                          "101 ORDER BY TraitID")),
              (QStringList{S("101|3|-|0"), S("101|12|-|5")}));
    // Exactly one row under 101: saving an existing ID renames the layout and does not add a
    // second one.
    EXPECT_EQ(QueryRows(S("SELECT Layout FROM SA_BrowseLayout WHERE LayoutID = 101")), QStringList{S("Renamed")});
    // A new ID under a name already used adds a row.
    SaveBrowseLayout(900, S("Renamed"));
    // Layouts are told apart by ID, so two rows may share a name.
    EXPECT_EQ(QueryRows(S("SELECT LayoutID FROM SA_BrowseLayout WHERE Layout = 'Renamed' ORDER BY LayoutID")),
              (QStringList{S("101"), S("900")}));
    // Has to clear both tables, since items left behind would turn up again under a reused ID.
    DeleteLayoutRows(101);
    EXPECT_FALSE(LayoutIDExists(101));
    EXPECT_TRUE(QueryRows(S("SELECT * FROM SA_BrowseLayoutTraits WHERE LayoutID = 101")).isEmpty());
}

TEST_F(TraitBrowseTest, AFaultHalfWayLeavesTheLayoutAsItWas)
{
    SaveLayoutWithItems(1, S("Kept"), {10, 11});
    // Gives one item an order other than the 0 that new items get, so a lost order would show in
    // the comparison.
    Exec(S("UPDATE SA_BrowseLayoutTraits SET TraitOrder = 2 WHERE TraitID = 11"));
    // Both tables are read before a trigger exists, and every case has to come back to this same
    // state.
    const QStringList names = QueryRows(S("SELECT * FROM SA_BrowseLayout ORDER BY LayoutID"));
    const QStringList items = QueryRows(S("SELECT * FROM SA_BrowseLayoutTraits ORDER BY TraitID"));
    struct {
        const char *Name, *Trigger;
        std::function<void()> Run;
    } cases[] = {
        {"a save failing at an order update",
         "CREATE TRIGGER t_fail BEFORE UPDATE OF TraitOrder ON SA_BrowseLayoutTraits BEGIN SELECT RAISE(ABORT, "
         "'injected'); END",
         [] {
             // Changes the name as well, so by the time the order update fails there is already a
             // new name to roll back.
             SaveLayoutWithItems(1, S("Changed"), {10, 11});
         }},
        {"a delete failing at its second table",
         "CREATE TRIGGER t_fail BEFORE DELETE ON SA_BrowseLayoutTraits BEGIN SELECT RAISE(ABORT, 'injected'); END",
         [] { DeleteLayoutRows(1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Set up directly on the client file, outside the layout functions under test.
        RawSQL(ClientFile(), S(c.Trigger));
        EXPECT_ANY_THROW(c.Run());
        // Both cases use the name t_fail, so the trigger must be gone before the next one is
        // created.
        RawSQL(ClientFile(), S("DROP TRIGGER t_fail"));
        EXPECT_EQ(QueryRows(S("SELECT * FROM SA_BrowseLayout ORDER BY LayoutID")), names);
        EXPECT_EQ(QueryRows(S("SELECT * FROM SA_BrowseLayoutTraits ORDER BY TraitID")), items);
    }
}

} // namespace
