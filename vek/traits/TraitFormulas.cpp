/*
 * Keeps a formula as a list of typed elements closed by an end element of type 0, edits that list
 * at a cursor, checks it and moves it to and from the database. Two things hold after each edit:
 * the end element stays last, and the cursor points at an existing element. LoadFormula rebuilds
 * the list by inserting the stored elements one at a time, so they get the same normalising as
 * typed ones. StoreFormula leaves the end element out, and LoadElements appends a fresh one.
 * StoreFormula does not call ValidationProblems, so an unsound formula can be stored unless the
 * caller checks first.
 */
#include "vek/traits/TraitFormulas.h"

#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"

#include <functional>

namespace TraitFormulas {

namespace {

// Only the four arithmetic signs count; the brackets, types 5 and 6, are shown through
// OperatorText too but are tested separately by the check.
bool IsOperator(int Type)
{
    return Type >= 1 && Type <= 4;
}

// Operands as the check counts them: breed values are neither operands nor operators there.
bool IsCheckedOperand(int Type)
{
    return Type >= 7 && Type <= 10;
}

// An empty text is bound as NULL. Text() turns NULL back into an empty string, so the round trip
// loses nothing.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// A missing column and a NULL both read as 0, so a caller cannot tell them from a stored 0.
int Integer(TDataSet *Q, const char *Name)
{
    TField *f = Q->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString Text(TDataSet *Q, const char *Name)
{
    TField *f = Q->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// Differs from IsCheckedOperand at both ends: the constant (8) is left out because it has no
// CalcType, and the breed value (11) is included.
bool IsNamedOperand(int Type)
{
    return Type == 7 || Type == 9 || Type == 10 || Type == 11;
}

// The trailing blank belongs to the text and counts in the element's width. Type 8 gets an empty
// string here, since Insert builds a constant's text from its own Value.
QString OperatorText(int Type)
{
    switch (Type) {
    case 1:
        return QStringLiteral("+ ");
    case 2:
        return QStringLiteral("- ");
    case 3:
        return QStringLiteral("/ ");
    case 4:
        return QStringLiteral("x ");
    case 5:
        return QStringLiteral("( ");
    case 6:
        return QStringLiteral(") ");
    default:
        return QString();
    }
}

// The end element exists from the start, so Current() has something to return even for an empty
// formula.
TFormula::TFormula()
{
    FElements.push_back(TElement{});
}

// Takes the element by value because it is normalised before it goes in: flags that do not apply
// are dropped and the text of signs and constants is rebuilt.
void TFormula::Insert(TElement Element)
{
    if (!IsNamedOperand(Element.Type)) {
        Element.CalcType = 0;
        Element.DailyVariance = Element.WeightedAverage = false;
    }
    // Whatever Value the caller gave a sign or bracket is overwritten. A constant is trimmed
    // before its blank is added, so "12" and a reloaded "12 " both end up as "12 ".
    if (Element.Type >= 1 && Element.Type <= 6)
        Element.Value = OperatorText(Element.Type);
    else if (Element.Type == 8)
        Element.Value = Element.Value.trimmed() + QLatin1Char(' ');
    FElements.insert(FElements.begin() + FCursor, Element);
    // The insertion pushed the cursor's element one place to the right, so the cursor follows it.
    // Repeated inserts therefore come out in the order they were made.
    ++FCursor;
    Positions();
}

void TFormula::MoveLeft()
{
    if (!CanMove())
        return;
    // The cursor wraps round. With three elements and the end element, going left from 0 lands on
    // 3, the end, where Insert appends.
    FCursor = FCursor == 0 ? int(FElements.size()) - 1 : FCursor - 1;
}

void TFormula::MoveRight()
{
    if (!CanMove())
        return;
    FCursor = FCursor == int(FElements.size()) - 1 ? 0 : FCursor + 1;
}

void TFormula::DeleteAtCursor()
{
    // The end element must survive, as the cursor, Text and StoreFormula rely on it. Because it is
    // never erased, the cursor still points at an element after a deletion: the one that followed.
    if (FCursor >= int(FElements.size()) - 1)
        return;
    FElements.erase(FElements.begin() + FCursor);
    Positions();
}

void TFormula::Clear()
{
    // Leaves one fresh end element rather than an empty list, the same state the constructor
    // gives.
    FElements.assign(1, TElement{});
    FCursor = 0;
}

void TFormula::SetCalcType(int CalcType, bool DailyVariance, bool WeightedAverage)
{
    TElement &e = FElements[size_t(FCursor)];
    // Breed values are refused here although Insert lets them keep a CalcType; signs, brackets,
    // constants and the end element are refused as well.
    if (e.Type != 7 && e.Type != 9 && e.Type != 10)
        return;
    e.CalcType = CalcType;
    // The two flags only mean something for an average, so choosing plain or sum clears them even
    // when the caller passes true.
    e.DailyVariance = CalcType == 1 && DailyVariance;
    e.WeightedAverage = CalcType == 1 && WeightedAverage;
    // The shown form depends on CalcType, so this element's width may change and shift everything
    // after it.
    Positions();
}

QString TFormula::Text() const
{
    std::vector<TFormulaElement> line;
    for (const TElement &e : FElements)
        line.push_back(TFormulaElement{quint8(e.Type), quint8(e.CalcType), e.Value, e.Start, e.End});
    return RegisterUtils::FormulaLine(line);
}

// Must run after each change to the elements. Every element is rendered alone and the widths are
// added up: widths 5, 2 and 4 give the spans 0-5, 5-7 and 7-11. The spans match Text() as long as
// FormulaLine renders an element the same way alone as within a line.
void TFormula::Positions()
{
    int at = 0;
    for (TElement &e : FElements) {
        std::vector<TFormulaElement> one{TFormulaElement{quint8(e.Type), quint8(e.CalcType), e.Value, 0, 0}};
        const int width = int(RegisterUtils::FormulaLine(one).size());
        e.Start = at;
        e.End = at + width;
        at += width;
    }
}

// Each rule looks at an element and its direct neighbours and adds its line at most once, however
// many places break it. The list must include the end element, since several bounds count on it.
// An empty formula, the end element alone, yields no lines.
QStringList ValidationProblems(const std::vector<TElement> &Elements)
{
    const int n = int(Elements.size());
    // Out-of-range positions give -1, which matches no type, so the tests below may look one place
    // past either end.
    const auto type = [&](int i) { return i >= 0 && i < n ? Elements[size_t(i)].Type : -1; };
    const auto any = [&](int From, int To, const std::function<bool(int)> &Test) {
        for (int i = From; i < To; ++i)
            if (Test(i))
                return true;
        return false;
    };
    QStringList lines;
    // One real element plus the end element. A lone operand gets this line and also the one about
    // having no operator on either side.
    if (n - 1 == 1)
        lines << QStringLiteral("Formula is incomplete.");
    int open = 0, close = 0;
    for (const TElement &e : Elements) {
        open += e.Type == 5;
        close += e.Type == 6;
    }
    if (open != close)
        lines << QStringLiteral("Numbers of '(' and ')' are mismatched.");
    // A breed value is neither sign nor operand here, so a trait directly followed by one does not
    // count as adjoining operands.
    if (any(0, n, [&](int i) { return IsOperator(type(i)) && IsOperator(type(i + 1)); }))
        lines << QStringLiteral("Adjoining operators are present.");
    if (any(0, n, [&](int i) { return IsCheckedOperand(type(i)) && IsCheckedOperand(type(i + 1)); }))
        lines << QStringLiteral("Adjoining operands are present.");
    if (any(0, n, [&](int i) { return type(i) == 5 && type(i + 1) == 6; }))
        lines << QStringLiteral("Parentheses does not contain any operators or operands.");
    // One operator on either side is enough: in "A + B" the first operand has it on the right, the
    // second on the left. An operand alone in brackets, "( A )", has none and is reported.
    if (any(0, n, [&](int i) {
            return IsCheckedOperand(type(i)) && !IsOperator(type(i - 1)) && !IsOperator(type(i + 1));
        }))
        lines << QStringLiteral("Operand(s) with no operator on left or right.");
    // Starts at 1 because a bracket opening the formula needs nothing before it. "( (" is allowed.
    if (any(1, n, [&](int i) { return type(i) == 5 && !IsOperator(type(i - 1)) && type(i - 1) != 5; }))
        lines << QStringLiteral("'(' not preceeded by an operator.");
    // Stops before n - 2, the last real element, because a closing bracket there is followed only
    // by the end element.
    if (any(0, n - 2, [&](int i) { return type(i) == 6 && !IsOperator(type(i + 1)) && type(i + 1) != 6; }))
        lines << QStringLiteral("')' not leading by an operator.");
    if (any(0, n, [&](int i) { return IsOperator(type(i)) && type(i - 1) == 5; }))
        lines << QStringLiteral("operator(s) with no operand on the left.");
    if (any(0, n, [&](int i) { return IsOperator(type(i)) && type(i + 1) == 6; }))
        lines << QStringLiteral("operator(s) with no operand on the right.");
    // A sign at the very start has no left neighbour, so the bracket test above misses it. A
    // formula with both cases gets the same text twice.
    if (n > 1 && IsOperator(type(0)))
        lines << QStringLiteral("operator(s) with no operand on the left.");
    // n - 2 is the last element before the end: for "A +" the list has n = 3 and type(1) is the
    // sign.
    if (n > 1 && IsOperator(type(n - 2)))
        lines << QStringLiteral("operator(s) with no operand on the right.");
    return lines;
}

QString NumberedProblems(const QStringList &Problems)
{
    QString text;
    // The number is filled in before the problem text is joined on, so a percent sign in that text
    // is not taken for a placeholder.
    for (int i = 0; i < Problems.size(); ++i)
        text += QStringLiteral("%1) ").arg(i + 1) + Problems[i] + QStringLiteral("\r\n");
    return text;
}

// Start and End stay 0 here; they are only worked out once the elements go through
// TFormula::Insert. An unknown ID gives a list with just the end element.
std::vector<TElement> LoadElements(int FormulaID)
{
    std::vector<TElement> elements;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM SA_FormulaRecs WHERE (FormulaID = :ID) ORDER BY [Order]"),
        {{QStringLiteral("ID"), FormulaID}});
    for (q->First(); !q->Eof(); q->Next()) {
        TElement e;
        e.Type = Integer(q.get(), "ElementType");
        e.CalcType = Integer(q.get(), "CalcType");
        e.DailyVariance = Integer(q.get(), "DailyVariance") != 0;
        e.WeightedAverage = Integer(q.get(), "WeightedAverage") != 0;
        e.Value = Text(q.get(), "Value");
        elements.push_back(e);
    }
    elements.push_back(TElement{});
    return elements;
}

bool LoadFormula(int FormulaID, TStoredFormula &Stored)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM SA_Formula WHERE (FormulaID = :ID)"), {{QStringLiteral("ID"), FormulaID}});
    // Returns before anything is assigned, so Stored keeps its former contents when the ID is
    // unknown.
    if (q->IsEmpty())
        return false;
    Stored.FormulaID = FormulaID;
    Stored.Name = Text(q.get(), "FormulaName");
    Stored.Comment = Text(q.get(), "Comment");
    Stored.ExportName = Text(q.get(), "ExportName");
    Stored.Date = TFormulaDateDef{};
    RegisterUtils::ReadFormulaDateDefinition(Stored.Date, q.get());
    Stored.Formula.Clear();
    std::vector<TElement> elements = LoadElements(FormulaID);
    // The cleared formula already has its own end element; inserting the loaded one too would put
    // a type 0 in the middle. After the loop the cursor stands on the end.
    elements.pop_back();
    for (const TElement &e : elements)
        Stored.Formula.Insert(e);
    return true;
}

bool FormulaNameTaken(const QString &Name, int ExceptID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT FormulaID, FormulaName FROM SA_Formula WHERE FormulaID <> :ID"),
        {{QStringLiteral("ID"), ExceptID}});
    // Both sides are trimmed and case-folded in code, so " Gain" and "GAIN" count as the same name
    // whatever the database's own comparison does.
    const QString folded = Name.trimmed().toCaseFolded();
    for (q->First(); !q->Eof(); q->Next())
        if (q->Field(1)->AsString().trimmed().toCaseFolded() == folded)
            return true;
    return false;
}

void StoreFormula(TStoredFormula &Stored)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // An ID of 0 or below, such as the default -1, marks a new formula. An existing one keeps
        // its ID, so references to it stay valid.
        const int id = Stored.FormulaID > 0 ? Stored.FormulaID : Formulae::GetNextPrimaryID();
        const int client = AppContext::CurrentClientID;
        // Old rows go first, so a formula that became shorter leaves no surplus elements behind.
        for (const char *table : {"SA_Formula", "SA_FormulaRecs"})
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE (FormulaID = :ID)").arg(QLatin1String(table)),
                                 {{QStringLiteral("ID"), id}});
        const TFormulaDateDef &d = Stored.Date;
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_Formula (ClientID, FormulaID, FormulaName, Comment, ExportName, DateType) "
                           "VALUES (:C, :ID, :N, :M, :X, :T)"),
            {{QStringLiteral("C"), client},
             {QStringLiteral("ID"), id},
             {QStringLiteral("N"), TextOrNull(Stored.Name)},
             {QStringLiteral("M"), TextOrNull(Stored.Comment)},
             {QStringLiteral("X"), TextOrNull(Stored.ExportName)},
             {QStringLiteral("T"), d.DateType}});
        // The row was inserted with DateType alone. Only the columns that belong to type 1 or 2
        // are filled in; for other types they are not written.
        if (d.DateType == 1)
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_Formula SET TheDate = :D WHERE (FormulaID = :ID)"),
                                 {{QStringLiteral("D"), double(d.TheDate)}, {QStringLiteral("ID"), id}});
        else if (d.DateType == 2)
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE SA_Formula SET Interval = :I, IntervalType = :IT, BeforeAfter = :BA, "
                               "FirstLast = :FL, TraitID = :TR, ElementType = :ET WHERE (FormulaID = :ID)"),
                {{QStringLiteral("I"), d.Interval},
                 {QStringLiteral("IT"), d.IntervalType},
                 {QStringLiteral("BA"), d.BeforeAfter},
                 {QStringLiteral("FL"), d.FirstLast},
                 {QStringLiteral("TR"), d.TraitID},
                 {QStringLiteral("ET"), d.ElementType},
                 {QStringLiteral("ID"), id}});
        const std::vector<TElement> &elements = Stored.Formula.Elements();
        // The bound i + 1 skips the end element. [Order] runs from 0 without gaps, and
        // LoadElements sorts by it.
        for (size_t i = 0; i + 1 < elements.size(); ++i) {
            const TElement &e = elements[i];
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO SA_FormulaRecs (ClientID, FormulaID, [Order], ElementType, CalcType, "
                               "DailyVariance, WeightedAverage, [Value]) VALUES (:C, :ID, :O, :T, :CT, :DV, :WA, :V)"),
                {{QStringLiteral("C"), client},
                 {QStringLiteral("ID"), id},
                 {QStringLiteral("O"), int(i)},
                 {QStringLiteral("T"), e.Type},
                 {QStringLiteral("CT"), e.CalcType},
                 {QStringLiteral("DV"), e.DailyVariance},
                 {QStringLiteral("WA"), e.WeightedAverage},
                 {QStringLiteral("V"), TextOrNull(e.Value)}});
        }
        // Set last, so if a statement above throws, Stored still has its former ID.
        Stored.FormulaID = id;
    });
}

// Both tables are emptied of the ID together, so no elements remain without their formula. An
// unknown ID simply matches no rows.
void DeleteFormula(int FormulaID)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const char *table : {"SA_Formula", "SA_FormulaRecs"})
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE FormulaID = :ID").arg(QLatin1String(table)),
                                 {{QStringLiteral("ID"), FormulaID}});
    });
}

} // namespace TraitFormulas
