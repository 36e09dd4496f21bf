// The breed index formula's syntax check: every rule alone, several together, the repeated message of the two
// ends, the incomplete formula, the numbered text; and a stored formula failing it gives no index value.

#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/FormulaCheck.h"

#include <gtest/gtest.h>

namespace {

// A formula as text: A B C breed values, 9 a constant, + - / x ( ) operators; the end marker is added.
std::vector<int> Kinds(const char *Formula)
{
    // Any character without its own case becomes a breed value, so "AB" yields 7 7 0, two
    // adjoining operands, and a capital X would count as an operand too.
    std::vector<int> kinds;
    for (const char *c = Formula; *c; ++c) {
        switch (*c) {
        case '+': kinds.push_back(1); break;
        case '-': kinds.push_back(2); break;
        case '/': kinds.push_back(3); break;
        case 'x': kinds.push_back(4); break;
        case '(': kinds.push_back(5); break;
        case ')': kinds.push_back(6); break;
        case '9': kinds.push_back(8); break;
        case ' ': break;
        default: kinds.push_back(7); break;
        }
    }
    // The end marker goes in even for the empty text, so "" reaches the check as the single
    // element 0 and not as an empty list.
    kinds.push_back(0);
    return kinds;
}

const char *const kIncomplete = "Formula is incomplete.";
// The empty entry at index 0 lets rule(N) use the rule's own number. The texts are compared whole,
// so a changed message in FormulaCheck has to be changed here as well.
const char *const kRule[] = {"",
                             "Numbers of '(' and ')' are mismatched.",
                             "Adjoining operators are present.",
                             "Adjoining operands are present.",
                             "Parentheses does not contain any operators or operands.",
                             "Operand(s) with no operator on left or right.",
                             "'(' not preceeded by an operator.",
                             "')' not leading by an operator.",
                             "operator(s) with no operand on the left.",
                             "operator(s) with no operand on the right."};

TEST(FormulaCheck, EachRuleAloneSeveralTogetherAndTheIncompleteFormula)
{
    struct TCase {
        const char *Formula;
        QStringList Expected;
    };
    const auto rule = [](int N) { return QString::fromLatin1(kRule[N]); };
    // Messages come in rule order, not in the order of their places in the formula. "AB((" is 7 7
    // 5 5 0: two '(' without ')' give rule 1, A beside B gives 3, an operand lacking an operator
    // gives 5, and '(' straight after B gives 6. An empty list means the formula passed.
    const TCase cases[] = {
        {"", {kIncomplete}},
        {"A", {kIncomplete}},
        {"A+B", {}},
        {"(A+B)x9", {}},
        {"A/(B-9)", {}},
        {"(A+B", {rule(1)}},
        {"A+xB", {rule(2)}},
        {"AB+C", {rule(3)}},
        {"A+()", {rule(4)}},
        {"(A)+B", {rule(5)}},
        {"A(B+C)", {rule(6)}},
        {"(A+B)C+9", {rule(7)}},
        {"(+A)", {rule(8)}},
        {"(A+)", {rule(9)}},
        {"+A", {rule(8)}},       // rule 10: the left end
        {"A+", {rule(9)}},       // rule 11: the right end
        {"+A+", {rule(8), rule(9)}},
        // The ends are tested again after the loops: a message may stand twice.
        {"+(+A)", {rule(8), rule(8)}},
        {"(A+)+", {rule(9), rule(9)}},
        {"AB((", {rule(1), rule(3), rule(5), rule(6)}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FormulaCheck::CheckFormula(Kinds(c.Formula)), c.Expected) << c.Formula;
    // The numbers in the text are places in the list, not rule numbers: rule 3 is printed as "2)"
    // because it comes second.
    EXPECT_EQ(FormulaCheck::ErrorText({rule(1), rule(3)}),
              QStringLiteral("The formula has the following error(s):\r\r1) Numbers of '(' and ')' are mismatched.\r\n"
                             "2) Adjoining operands are present.\r\n"));
}

// The empty subclass gives the database test a suite name of its own; the check's test above needs
// no fixture.
class StoredFormulaCheck : public TAnimalDataFixture {};

TEST_F(StoredFormulaCheck, AStoredFormulaFailingTheCheckGivesNoValueAndNoComment)
{
    // The fixture's index 2004 holds one breed value alone: incomplete. With "+ 1" after it, it is evaluated.
    const auto generate = [] {
        // Recalculates the daughter's indexes, then reads back every index row stored for her, so
        // a second row left beside the first would show as a longer list.
        QString message;
        BreedValueObjects::RecalculateBreedIndexes(AnimalFixture::Daughter, AnimalFixture::VisualIDOf(AnimalFixture::Daughter),
                                                   QStringLiteral("Merino"), message, QStringLiteral("F"));
        return QueryRows(QStringLiteral("SELECT BreedIndexID, IndexValue, Comment FROM SA_BreedIndexesRecs WHERE AnimalID = %1")
                             .arg(AnimalFixture::Daughter));
    };
    const QStringList breeds = QueryRows(QStringLiteral("SELECT B.Breed FROM SA_BreedIndexesBreeds AS I INNER JOIN "
                                                        "QV_Breeds AS B ON B.BreedID = I.BreedID WHERE I.BreedIndexID = 2004"));
    // Index 2004 must apply to Merino, the breed passed to the recalculation. If the fixture links
    // no breed to it, the link is made here; a different first breed stops the test, since the
    // results below would then mean nothing.
    if (breeds.isEmpty()) {
        Exec(QStringLiteral("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9901, 1, 'Merino')"));
        Exec(QStringLiteral("INSERT INTO SA_BreedIndexesBreeds (ClientID, BreedIndexID, BreedID) VALUES (1, 2004, 9901)"));
    } else {
        ASSERT_EQ(breeds.first(), QStringLiteral("Merino")) << breeds.first().toStdString();
    }
    // The row itself is still stored for a formula that fails the check; its value and comment are
    // empty, shown as "-".
    EXPECT_EQ(generate(), QStringList{"2004|-|-"});
    // ElementType uses the same codes as Kinds: 1 is '+' here and 8 in the next row is a constant,
    // whose number stands in Value. Order places both behind the breed value, and BreedValueID is
    // -1 as neither element is one.
    Exec(QStringLiteral("INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, [Order], "
                        "[Value]) VALUES (1, 2004, -1, 1, 1, 0)"));
    Exec(QStringLiteral("INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, [Order], "
                        "[Value]) VALUES (1, 2004, -1, 8, 2, 1)"));
    // The formula is now operand, operator, operand and passes. The result 2.25 is the breed
    // value's 1.25 plus the constant 1.
    EXPECT_EQ(generate(), QStringList{"2004|2.25|-"});
}

} // namespace
