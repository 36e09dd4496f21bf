// Trait browser formulas: the element list's positions through inserts, moves, deletes and average/sum switches;
// the check as one table of formulas and their lines; the store and load of both tables with names as users type
// them, one transaction each (a failure at the third element or at the second table's delete leaves both tables);
// and the calculated columns: operand values by calculation kind, the parse text, the column date and the column
// filled under each missing-data setting.

#include "tests/support/HostileNames.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/MathParser.h"
#include "vek/traits/CalculatedColumns.h"
#include "vek/traits/TraitFormulas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace TraitFormulas;

// Reads the literal as UTF-8, so the expected texts compare as QString without a conversion at
// each use.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Builds an element as a caller hands it to TFormula: type, value and calculation kind only. Start
// and End stay at their defaults, because the formula sets the positions on insert. For type 7 the
// value is the trait's ID, for type 8 the number as text; the other types need none.
TElement E(int Type, const char *Value = "", int CalcType = 0)
{
    TElement e;
    e.Type = Type;
    e.Value = QString::fromUtf8(Value);
    e.CalcType = CalcType;
    return e;
}

// Makes a bare element list for the check without going through TFormula. The default element at
// the end stands for the end element that a formula's own list carries, so the check sees the same
// shape of list. Constants get the value "2".
std::vector<TElement> Kinds(std::initializer_list<int> Types)
{
    std::vector<TElement> list;
    for (int t : Types)
        list.push_back(E(t, t == 8 ? "2" : ""));
    list.push_back(TElement{});
    return list;
}

// Writes each element's range as "start-end", the end element included. That one is empty, so its
// two numbers are equal and give the length of the whole text.
QString Spans(const TFormula &F)
{
    QStringList spans;
    for (const TElement &e : F.Elements())
        spans << QStringLiteral("%1-%2").arg(e.Start).arg(e.End);
    return spans.join(u' ');
}

// Runs on the fixture's own database, with the configuration kept in tables and one trait, ID 10,
// named Score. An element of type 7 with the value "10" therefore shows as "Score" in the formula
// texts.
class TraitFormulasTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The settings read and written through ConfigFiler need a database for their location;
        // the last test writes to location 3.
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 10, 'Score', 'N', 'M', -1)"));
    }
    // Reads both formula tables completely and in a fixed order, so that two equal snapshots mean
    // that no row was added, changed or lost. Order is an SQL keyword and has to stand in
    // brackets.
    QStringList Snapshot() const
    {
        return QueryRows(S("SELECT * FROM SA_Formula ORDER BY FormulaID")) +
               QueryRows(S("SELECT * FROM SA_FormulaRecs ORDER BY FormulaID, [Order]"));
    }
};

TEST_F(TraitFormulasTest, PositionsFollowEveryChange)
{
    TFormula f;
    // On the end element an insert appends; the cursor stays on the end element.
    for (const TElement &e : {E(7, "10"), E(1), E(9), E(3), E(8, "2")})
        f.Insert(e);
    EXPECT_EQ(f.Text(), S("Score + Weight / 2 "));
    // Each element's text ends in a blank that belongs to its range: "Score " takes 0-6, "+ " 6-8,
    // "Weight " 8-15. An element starts where the one before it ends.
    EXPECT_EQ(Spans(f), S("0-6 6-8 8-15 15-17 17-19 19-19"));
    // Index 5 is the end element behind the five inserted ones.
    EXPECT_EQ(f.Cursor(), 5);
    // Deleting on the end element does nothing.
    f.DeleteAtCursor();
    EXPECT_EQ(f.Elements().size(), 6u);
    // The weight taken as an average: five characters wider, the rest moved on.
    f.MoveLeft();
    f.MoveLeft();
    f.MoveLeft();
    // Three moves from index 5 lead to index 2, the weight. The calls below act on the element at
    // the cursor, so a wrong position has to stop the test here.
    ASSERT_EQ(f.Current().Type, 9);
    f.SetCalcType(1, true, false);
    EXPECT_EQ(f.Text(), S("Score + AVE(Weight) / 2 "));
    EXPECT_EQ(Spans(f), S("0-6 6-8 8-20 20-22 22-24 24-24"));
    EXPECT_TRUE(f.Current().DailyVariance);
    // A bracket goes to the left of the cursor, which stays on the weight.
    f.Insert(E(5));
    // The bracket took index 2 and pushed the weight to 3. The cursor has to move along with it,
    // otherwise the next call would change the bracket.
    EXPECT_EQ(f.Current().Type, 9);
    EXPECT_EQ(f.Text(), S("Score + ( AVE(Weight) / 2 "));
    // A constant or an operator cannot be averaged; the sum switches back to plain on raising.
    f.MoveRight();
    // The cursor is now on the "/", where the request for a sum is ignored without an error.
    f.SetCalcType(2);
    EXPECT_EQ(f.Current().CalcType, 0);
    f.MoveLeft();
    f.SetCalcType(2);
    EXPECT_EQ(f.Text(), S("Score + ( SUM(Weight) / 2 "));
    f.SetCalcType(0);
    EXPECT_EQ(f.Text(), S("Score + ( Weight / 2 "));
    // The moves wrap at both ends; deleting takes the element at the cursor.
    while (f.Cursor() != 0)
        f.MoveLeft();
    // From index 0 the move goes to the end element, not to the last visible one; the move right
    // from there comes back to 0.
    f.MoveLeft();
    EXPECT_EQ(f.Cursor(), int(f.Elements().size()) - 1);
    f.MoveRight();
    EXPECT_EQ(f.Cursor(), 0);
    // Removes "Score " with its six characters, so all later ranges start again from 0: "+ "
    // becomes 0-2 and the end element 15-15.
    f.DeleteAtCursor();
    EXPECT_EQ(f.Text(), S("+ ( Weight / 2 "));
    EXPECT_EQ(Spans(f), S("0-2 2-4 4-11 11-13 13-15 15-15"));
    f.Clear();
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_FALSE(f.CanMove());
}

TEST_F(TraitFormulasTest, TheCheckNamesEachProblemOnce)
{
    // The messages are compared character for character, so their wording and spelling here have
    // to match those of the check exactly.
    const QString incomplete = S("Formula is incomplete."), mismatched = S("Numbers of '(' and ')' are mismatched."),
                  operators = S("Adjoining operators are present."), operands = S("Adjoining operands are present."),
                  empty = S("Parentheses does not contain any operators or operands."),
                  lonely = S("Operand(s) with no operator on left or right."),
                  open = S("'(' not preceeded by an operator."), close = S("')' not leading by an operator."),
                  left = S("operator(s) with no operand on the left."),
                  right = S("operator(s) with no operand on the right.");
    // Types 1 to 4 are operators, 5 and 6 the brackets, 7 to 10 operands. The expected lines are
    // in the order in which the check reports them, and an empty list means that the formula
    // passes. A single element is incomplete; two operands side by side are not, but they adjoin
    // and have no operator. In 7,5,9,6 the bracket follows an operand directly, which gives both
    // the missing operator and the bracket's own message.
    const struct {
        std::initializer_list<int> Types;
        QStringList Lines;
    } cases[] = {
        {{}, {}},
        {{7, 1, 8}, {}},
        {{5, 7, 3, 9, 6, 4, 10}, {}},
        {{7}, {incomplete, lonely}},
        {{11}, {incomplete}},
        {{5, 7, 1, 8}, {mismatched}},
        {{7, 1, 2, 8}, {operators}},
        {{7, 9}, {operands, lonely}},
        {{7, 1, 5, 6}, {empty}},
        {{7, 5, 9, 6}, {lonely, open}},
        {{5, 7, 1, 9, 6, 10}, {lonely, close}},
        {{5, 1, 7, 6}, {left}},
        {{5, 7, 1, 6}, {right}},
        {{1, 7}, {left}},
        {{7, 4}, {right}},
        {{1, 1}, {operators, left, right}},
    };
    // The types are joined into the trace, e.g. "7,1,2,8", since a failure in the loop would
    // otherwise not tell which row it came from.
    for (const auto &c : cases) {
        QStringList types;
        for (int t : c.Types)
            types << QString::number(t);
        SCOPED_TRACE(types.join(u',').toStdString());
        EXPECT_EQ(ValidationProblems(Kinds(c.Types)), c.Lines);
    }
    // Every line ends in CR LF, the last one too.
    EXPECT_EQ(NumberedProblems({incomplete, lonely}), S("1) Formula is incomplete.\r\n2) Operand(s) with no operator on "
                                                        "left or right.\r\n"));
}

TEST_F(TraitFormulasTest, FormulasAreStoredAsTypedAndLoadedAgain)
{
    int n = 0;
    // Each name goes through the name, the comment and the export name, so a name that is not
    // passed to the SQL correctly shows up either as an error or as a changed text.
    for (const QString &name : TestSupport::HostileNames()) {
        SCOPED_TRACE(name.toStdString());
        TStoredFormula stored;
        stored.Name = name;
        stored.Comment = name + S(" comment");
        // Every second formula gets an empty export name, which the query below shows as "-" and
        // which has to load as empty again.
        stored.ExportName = n % 2 ? QString() : name;
        stored.Date.DateType = 2;
        stored.Date.Interval = 3;
        stored.Date.IntervalType = 1;
        stored.Date.BeforeAfter = 0;
        stored.Date.FirstLast = 1;
        stored.Date.TraitID = 10;
        stored.Date.ElementType = 7;
        for (const TElement &e : {E(7, "10", 1), E(4), E(8, "12")})
            stored.Formula.Insert(e);
        // Writes the new ID back into the structure; the queries and the load below depend on it.
        StoreFormula(stored);
        ASSERT_GT(stored.FormulaID, 0);
        ++n;
        const QString id = QString::number(stored.FormulaID);
        EXPECT_EQ(QueryRows(S("SELECT ClientID, FormulaName, Comment, ExportName, DateType, Interval, IntervalType, "
                              "BeforeAfter, FirstLast, TraitID, ElementType FROM SA_Formula WHERE FormulaID = ") + id),
                  QStringList{S("1|") + name + u'|' + name + S(" comment|") +
                                      (stored.ExportName.isEmpty() ? S("-") : stored.ExportName) + S("|2|3|1|0|1|10|7")});
        // The rows count from 0 and the end element is not stored. A trait is kept as its bare ID,
        // while operators and constants are kept as their text with the trailing blank: "x " and
        // "12 ".
        EXPECT_EQ(QueryRows(S("SELECT ClientID, [Order], ElementType, CalcType, DailyVariance, WeightedAverage, [Value] "
                              "FROM SA_FormulaRecs WHERE FormulaID = ") + id + S(" ORDER BY [Order]")),
                  (QStringList{S("1|0|7|1|0|0|10"), S("1|1|4|0|0|0|x "), S("1|2|8|0|0|0|12 ")}));
        // The name is compared without regard to case. The second argument is the formula to leave
        // out: -1 leaves out none, its own ID lets a formula keep its name when it is stored
        // again.
        EXPECT_TRUE(FormulaNameTaken(name.toUpper(), -1));
        EXPECT_FALSE(FormulaNameTaken(name, stored.FormulaID));
        TStoredFormula loaded;
        ASSERT_TRUE(LoadFormula(stored.FormulaID, loaded));
        EXPECT_EQ(loaded.Name, name);
        EXPECT_EQ(loaded.ExportName, stored.ExportName);
        EXPECT_EQ(loaded.Date.Interval, 3);
        // The trait's name is looked up again from the stored ID 10, so the text is rebuilt and
        // not read back.
        EXPECT_EQ(loaded.Formula.Text(), S("AVE(Score) x 12 "));
        // Equal ranges also show that the constant, stored as "12 ", did not get a second blank on
        // loading.
        EXPECT_EQ(Spans(loaded.Formula), Spans(stored.Formula));
    }
    // A formula keeps its ID across edits; its elements are replaced.
    TStoredFormula edited;
    // The lowest ID is the first formula stored by the loop above, which had three elements.
    ASSERT_TRUE(LoadFormula(QueryRows(S("SELECT Min(FormulaID) FROM SA_Formula"))[0].toInt(), edited));
    const int id = edited.FormulaID;
    edited.Formula.Clear();
    edited.Formula.Insert(E(9));
    // Clears the relative date first, so that nothing of the interval or its operand is left
    // beside the fixed date of type 1.
    edited.Date = TFormulaDateDef{};
    edited.Date.DateType = 1;
    edited.Date.TheDate = SysUtils::EncodeDate(2024, 3, 5);
    StoreFormula(edited);
    EXPECT_EQ(edited.FormulaID, id);
    // One row instead of three: the old elements are gone, not merely overwritten from the front.
    EXPECT_EQ(QueryRows(S("SELECT Count(*) FROM SA_FormulaRecs WHERE FormulaID = %1").arg(id)), QStringList{S("1")});
    TStoredFormula again;
    ASSERT_TRUE(LoadFormula(id, again));
    EXPECT_EQ(again.Date.TheDate, SysUtils::EncodeDate(2024, 3, 5));
    EXPECT_EQ(again.Formula.Text(), S("Weight "));
    // An unknown ID is reported by the return value, not by an exception.
    EXPECT_FALSE(LoadFormula(999999, again));
}

TEST_F(TraitFormulasTest, AFailureHalfWayLeavesBothTables)
{
    TStoredFormula stored;
    stored.Name = S("Gain");
    for (const TElement &e : {E(9), E(2), E(7, "10")})
        stored.Formula.Insert(e);
    StoreFormula(stored);
    // Taken after a successful store, so there are old rows in both tables that a failed edit
    // could damage.
    const QStringList before = Snapshot();
    // The third element refused: neither the row nor any element changes.
    RawSQL(ClientFile(), S("CREATE TRIGGER FailThird BEFORE INSERT ON SA_FormulaRecs WHEN NEW.[Order] = 2 BEGIN "
                           "SELECT RAISE(ABORT, 'disk full'); END"));
    // The changed name would show in the formula table if its update outlived the failure of the
    // elements.
    stored.Name = S("Gain 2");
    stored.Formula.Insert(E(1));
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open with the
    // earlier ones in it. The old rows come back only if the store rolls the whole transaction
    // back.
    EXPECT_THROW(StoreFormula(stored), std::exception);
    EXPECT_EQ(Snapshot(), before);
    // A new formula that fails keeps no ID.
    TStoredFormula fresh;
    fresh.Name = S("Fresh");
    for (const TElement &e : {E(9), E(2), E(9)})
        fresh.Formula.Insert(e);
    EXPECT_THROW(StoreFormula(fresh), std::exception);
    // An ID left in the structure would point to a row that the rollback removed.
    EXPECT_EQ(fresh.FormulaID, -1);
    EXPECT_EQ(Snapshot(), before);
    RawSQL(ClientFile(), S("DROP TRIGGER FailThird"));
    // The delete failing at its second table keeps the formula row too.
    RawSQL(ClientFile(), S("CREATE TRIGGER FailDelete BEFORE DELETE ON SA_FormulaRecs BEGIN SELECT RAISE(ABORT, "
                           "'locked'); END"));
    EXPECT_THROW(DeleteFormula(stored.FormulaID), std::exception);
    EXPECT_EQ(Snapshot(), before);
    RawSQL(ClientFile(), S("DROP TRIGGER FailDelete"));
    // With the trigger gone the same call succeeds. This was the only formula in the tables, so
    // both have to be empty afterwards.
    DeleteFormula(stored.FormulaID);
    EXPECT_TRUE(Snapshot().isEmpty());
}

// The worked example: an average operand over three weighings of 100 (1 January), 110 (11 January) and 130
// (31 January), with a zero and a text that count for nothing.
TEST_F(TraitFormulasTest, OperandValuesByCalculation)
{
    // The values as text, the way they stand in a table's cells. The blanks around 110 must not
    // keep it from counting.
    const QHash<QString, QString> cells{{S("W-1~01/01/2024"), S("100")}, {S("W-1~11/01/2024"), S(" 110 ")},
                                        {S("W-1~31/01/2024"), S("130")}, {S("W-1~05/01/2024"), S("0")},
                                        {S("W-1~06/01/2024"), S("heavy")}};
    const QStringList columns{S("W-1~01/01/2024"), S("W-1~05/01/2024"), S("W-1~06/01/2024"), S("W-1~11/01/2024"),
                              S("W-1~31/01/2024")};
    // All uses the five columns, Two the first four, None only the zero and the text. Sum: 100 +
    // 110 + 130 = 340. Average: 340 / 3, as only three values count. Daily variance: (130 - 100) /
    // 30 days = 1, and (110 - 100) / 10 days = 1 as well. The weighted average is 3200 / 30, about
    // 106.67, against 113.33 for the plain one; with two weighings both give 105. With both flags
    // set the daily variance wins, and an unknown kind gives 0.
    const struct {
        int CalcType;
        bool Daily, Weighted;
        double All, Two, None;
    } cases[] = {
        {0, false, false, 130, 110, 0},           {2, false, false, 340, 210, 0},
        {1, false, false, 340.0 / 3, 105, 0},     {1, true, false, 1, 1, 0},
        {1, false, true, 3200.0 / 30, 105, 0},    {1, true, true, 1, 1, 0},
        {3, false, false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Gives each combination its own number, e.g. 1 * 4 + 2 + 0 = 6 for the average with daily
        // variance.
        SCOPED_TRACE(c.CalcType * 4 + c.Daily * 2 + c.Weighted);
        CalculatedColumns::TFormulaItem item;
        item.CalcType = c.CalcType;
        item.DailyVariance = c.Daily;
        item.WeightedAverage = c.Weighted;
        // The values come through a callback, so the calculation can be tested without a table.
        const auto cell = [&](const QString &Column) { return cells.value(Column); };
        item.Columns = columns;
        EXPECT_NEAR(CalculatedColumns::VariableValue(item, cell), c.All, 1e-9);
        // Drops 31 January, which leaves 100 and 110 as the values that count.
        item.Columns = columns.mid(0, 4);
        EXPECT_NEAR(CalculatedColumns::VariableValue(item, cell), c.Two, 1e-9);
        // Keeps only 5 and 6 January. With nothing to count the result is 0, and the averages must
        // not divide by the count or by the days.
        item.Columns = columns.mid(1, 2);
        EXPECT_NEAR(CalculatedColumns::VariableValue(item, cell), c.None, 1e-9);
    }
}

TEST_F(TraitFormulasTest, ParseTextAndColumnDate)
{
    // A trait, "/", 2: "f0/ 2 "; the multiply sign becomes "*".
    std::vector<TElement> elements{E(7, "10"), E(3), E(8, "2"), E(4), E(9), TElement{}};
    // This list does not come from TFormula, so the texts it would have set are filled in by hand:
    // the operator's text for types 1 to 6 and the trailing blank for a constant.
    for (TElement &e : elements)
        if (e.Type >= 1 && e.Type <= 6)
            e.Value = OperatorText(e.Type);
        else if (e.Type == 8)
            e.Value += u' ';
    // One association for each operand that needs a column: the trait and the weight. The constant
    // gets none.
    QList<CalculatedColumns::TAssociation> associations = CalculatedColumns::Associations(elements);
    ASSERT_EQ(associations.size(), 2);
    // The operand's candidates; a plain operand keeps one column, a click on it again takes it off.
    const QStringList fields{S("VisualID"), S("T10~02/03/2024"), S("T10~01/02/2024"), S("T11~01/02/2024"),
                             S("W-1~10/01/2024"), S("W2~20/01/2024")};
    // A trait takes only the columns with its own ID, so T11 is left out. The weight takes both
    // W-1 and W2, whatever follows the W.
    EXPECT_EQ(CalculatedColumns::Candidates(associations[0], fields), (QStringList{fields[1], fields[2]}));
    EXPECT_EQ(CalculatedColumns::Candidates(associations[1], fields), (QStringList{fields[4], fields[5]}));
    CalculatedColumns::Associate(associations[0], fields[1]);
    CalculatedColumns::Associate(associations[0], fields[2]);
    // The second column replaced the first, because a plain operand has the calculation kind 0.
    EXPECT_EQ(associations[0].Columns, QStringList{fields[2]});
    // The trait has its column, but the weight still has none. The first argument tells whether a
    // formula is selected.
    EXPECT_EQ(CalculatedColumns::OkRefusal(true, associations),
              S("You must associate all Trait(s) with a field before creating a calculated field"));
    // As an average the weight may keep several columns. They are added later date first, so that
    // the sorting further down has something to do.
    associations[1].CalcType = 1;
    for (const QString &c : {fields[5], fields[4]})
        CalculatedColumns::Associate(associations[1], c);
    // Without a formula the command is refused even though every operand has its columns by now.
    EXPECT_EQ(CalculatedColumns::OkRefusal(false, associations),
              S("You must select a formula before creating a calculated field"));
    EXPECT_EQ(CalculatedColumns::OkRefusal(true, associations), QString());
    // The trait's only column, T10~01/02/2024, is not among the given ones, so it is named by its
    // trait. The weight is not listed although W2~20/01/2024 is missing too: one column that is
    // still there is enough.
    EXPECT_EQ(CalculatedColumns::MissingOperands(associations, {S("VisualID"), S("W-1~10/01/2024")}),
              QStringList{S("Score")});

    CalculatedColumns::TFormulaObj formula;
    CalculatedColumns::FillFormulaObj(formula, elements, associations, 42, TFormulaDateDef{});
    // The operands are numbered in the order of the formula. "/ " and "2 " keep their blanks,
    // while the multiply sign "x " becomes a bare "*".
    EXPECT_EQ(formula.ParseText, S("f0/ 2 *f1"));
    EXPECT_EQ(formula.FormulaID, S("42"));
    ASSERT_EQ(formula.Items.size(), 2);
    // The columns by their dates, earliest first.
    EXPECT_EQ(formula.Items[1].Columns, (QStringList{fields[4], fields[5]}));
    // A weight has no trait ID and carries -1, the value by which the date definitions below refer
    // to it.
    EXPECT_EQ(formula.Items[1].ID, -1);

    // The column's date: none, fixed, or counted from the weights' first or last date.
    const struct {
        // The weights run from 10/01/2024 to 20/01/2024. FirstLast 0 takes the first date and 1
        // the last, BeforeAfter 0 counts back and 1 forward, and IntervalType 0 to 3 are days,
        // weeks, months and years. In the fourth row two weeks after 20 January give 3 February.
        // In the last row trait 11 is not an operand of the formula, so there is no date to count
        // from.
        int DateType, Interval, IntervalType, BeforeAfter, FirstLast, TraitID, ElementType;
        const char *Suffix;
    } dates[] = {
        {0, 0, 0, 0, 0, 0, 0, ""},
        {2, 5, 0, 1, 0, -1, 9, "~15/01/2024"},
        {2, 5, 0, 0, 1, -1, 9, "~15/01/2024"},
        {2, 2, 1, 1, 1, -1, 9, "~03/02/2024"},
        {2, 1, 2, 0, 0, -1, 9, "~10/12/2023"},
        {2, 1, 3, 1, 1, -1, 9, "~20/01/2025"},
        {2, 3, 0, 1, 0, 10, 7, "~04/02/2024"},
        {2, 3, 0, 1, 0, 11, 7, ""},
    };
    for (const auto &d : dates) {
        SCOPED_TRACE(d.Suffix);
        // Starts each row from a fresh definition, so nothing carries over from the row before.
        formula.Date = TFormulaDateDef{};
        formula.Date.DateType = d.DateType;
        formula.Date.Interval = d.Interval;
        formula.Date.IntervalType = d.IntervalType;
        formula.Date.BeforeAfter = d.BeforeAfter;
        formula.Date.FirstLast = d.FirstLast;
        formula.Date.TraitID = d.TraitID;
        formula.Date.ElementType = d.ElementType;
        EXPECT_EQ(CalculatedColumns::DateSuffix(formula), S(d.Suffix));
    }
    formula.Date = TFormulaDateDef{};
    formula.Date.DateType = 1;
    formula.Date.TheDate = SysUtils::EncodeDate(2024, 7, 9);
    EXPECT_EQ(CalculatedColumns::DateSuffix(formula), S("~09/07/2024"));
    // An operand without columns gives no date.
    formula.Items[1].Columns.clear();
    // The same operand as in the rows above that gave a date, so the empty result comes from the
    // missing columns alone.
    formula.Date.DateType = 2;
    formula.Date.TraitID = -1;
    formula.Date.ElementType = 9;
    EXPECT_EQ(CalculatedColumns::DateSuffix(formula), QString());
    // Several columns whose date cannot be read stop the command.
    associations[1].Columns = QStringList{S("W-1~31/02/2024"), S("W-1~01/01/2024")};
    EXPECT_THROW(CalculatedColumns::FillFormulaObj(formula, elements, associations, 42, TFormulaDateDef{}),
                 std::exception);
}

TEST_F(TraitFormulasTest, TheParserRaisesItsFlagForEveryFailure)
{
    // A failure has to set the flag and leave the value at 0: a division by zero, an operator
    // without its right operand, two operands without an operator and an unknown variable. The
    // others are plain arithmetic, e.g. (1.5 + 2) * 2 = 7, with and without blanks.
    const struct {
        const char *Text;
        double F0, F1;
        bool Error;
        double Result;
    } cases[] = {
        {"f0/ 2 ", 9, 0, false, 4.5}, {"( f0+ f1) * 2", 1.5, 2, false, 7}, {"f0/ f1", 1, 0, true, 0},
        {"f0+ ", 1, 0, true, 0},      {"f0 f1", 1, 1, true, 0},           {"F1-f0", 1, 4, false, 3},
        {"f2+ 1", 1, 1, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        TMathParser p;
        p.ParseString = S(c.Text);
        // The return value tells the parser whether the name is known. For f2 a number is still
        // written to Value, so the parser has to go by the return value. Names are compared in
        // lower case, so "F1" is found as f1.
        p.OnGetVar = [&](const QString &Name, double &Value) {
            const QString n = Name.toLower();
            Value = n == S("f0") ? c.F0 : c.F1;
            return n == S("f0") || n == S("f1");
        };
        p.Parse();
        EXPECT_EQ(p.ParseError, c.Error);
        EXPECT_DOUBLE_EQ(p.ParseValue, c.Result);
    }
}

// A column filled over SA_Browse: a division by zero gets the missing-data value of the setting; two applications
// of one formula are numbered apart.
TEST_F(TraitFormulasTest, CalculatedColumnsUnderEachMissingDataSetting)
{
    RawSQL(WorkFile(), S("DROP TABLE IF EXISTS SA_Browse"));
    // The score column is text and the weight column a number, so both kinds of cell are read as
    // operands.
    RawSQL(WorkFile(), S("CREATE TABLE SA_Browse (VisualID TEXT, [W-1~01/07/2006] DOUBLE, [T10~15/03/2005] TEXT)"));
    for (const char *row : {"INSERT INTO SA_Browse VALUES ('A1', 250, '4')", "INSERT INTO SA_Browse VALUES ('A2', 300, '0')",
                            "INSERT INTO SA_Browse VALUES ('A3', NULL, 'x')"})
        RawSQL(WorkFile(), S(row));
    CalculatedColumns::TFormulaObj formula;
    formula.FormulaID = S("7");
    formula.ParseText = S("f0/ f1");
    CalculatedColumns::TFormulaItem weight, score;
    // The item names have to match the variables in ParseText, as that is how the parser's request
    // finds its columns.
    weight.Name = S("f0");
    weight.Columns = QStringList{S("W-1~01/07/2006")};
    score.Name = S("f1");
    score.Columns = QStringList{S("T10~15/03/2005")};
    formula.Items = {weight, score};
    // A1 gives 250 / 4 = 62.5 under every setting. A2 divides by 0, and A3 does too, since neither
    // the NULL nor the "x" counts as a value. Setting 1 leaves the cell NULL, shown as "-", 2
    // writes 0 and 3 writes -999999.
    const struct {
        int Missing;
        QStringList Values;
    } cases[] = {{1, {S("A1|62.5"), S("A2|-"), S("A3|-")}},
                 {2, {S("A1|62.5"), S("A2|0"), S("A3|0")}},
                 {3, {S("A1|62.5"), S("A2|-999999"), S("A3|-999999")}}};
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Missing);
        ConfigFiler::SetConfigInteger(3, S("TBSG_MissingDUse9"), c.Missing);
        int told = 0;
        // Each pass adds one more column to the same table, so the number has to rise or the names
        // would collide. The progress call gets the three rows as its total and has to end on the
        // last one.
        const QString name = CalculatedColumns::AddCalculatedColumn(formula, ++number, [&](int Done, int Total) {
            EXPECT_EQ(Total, 3);
            told = Done;
        });
        // "C" and the formula's ID, then the number. There is no date in between, because the
        // formula has no date definition yet.
        EXPECT_EQ(name, S("C7~(Calc %1)").arg(number));
        EXPECT_EQ(told, 3);
        EXPECT_EQ(QueryRows(S("SELECT VisualID, [") + name + S("] FROM SA_Browse ORDER BY VisualID"), true), c.Values);
    }
    // Rounded to the decimals of the setting, dated by the formula.
    ConfigFiler::SetConfigInteger(3, S("TBSG_DecPlaces"), 0);
    formula.ParseText = S("f0/ 3 ");
    formula.Date.DateType = 1;
    formula.Date.TheDate = SysUtils::EncodeDate(2006, 7, 2);
    const QString name = CalculatedColumns::AddCalculatedColumn(formula, ++number);
    EXPECT_EQ(name, S("C7~02/07/2006~(Calc 4)"));
    // 250 / 3 = 83.33 is rounded to 83. A3 has no weight, which counts as 0 and gives 0 / 3 = 0:
    // an empty operand alone is not treated as missing data.
    EXPECT_EQ(QueryRows(S("SELECT [") + name + S("] FROM SA_Browse ORDER BY VisualID"), true),
              (QStringList{S("83"), S("100"), S("0")}));
}

} // namespace
