/*
 * Parses expression text by recursive descent into a tree of nodes, resolves its field names
 * against the dataset, and computes the tree's value on demand. TQREvaluator::Prepare runs the
 * parser, which also notes the aggregate nodes in a list of plain pointers into the tree. Update
 * then walks that list and adds the current record to running totals kept inside the nodes, while
 * Value walks the tree and only reads those totals. So Prepare comes first, Update once per
 * record, Value as often as needed, and Reset where a new run of totals begins.
 */
#include "platform/report/QRExpr.h"

#include "platform/db/DB.h"

#include <cmath>
#include <limits>

// The parser works on characters rather than tokens because a bare field name may hold blanks: at each name
// it asks the dataset for the longest field name that the text continues with.

QString TQREvResult::AsText() const
{
    switch (Kind) {
    case resNull:
        return QString();
    case resDouble:
        return SysUtils::FloatToStr(Num);
    case resString:
        return Str;
    case resBool:
        return Num != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case resDate:
        return SysUtils::DateToStr(Num);
    }
    return QString();
}

// Null gives 0, because Num keeps its default, and a Boolean gives 1 or 0. A text that does not
// read as a number counts as 0 and raises nothing.
double TQREvResult::AsNumber() const
{
    if (Kind == resString) {
        double v = 0;
        return SysUtils::TryStrToFloat(Str, v) ? v : 0.0;
    }
    return Num;
}

// Of the texts only "True", in any case, is true; the text '1' is false. Null is false, and any
// number or date other than 0 is true.
bool TQREvResult::AsBool() const
{
    if (Kind == resString)
        return Str.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return Num != 0;
}

QString TQREvResult::Format(const QString &mask) const
{
    if (Kind == resNull)
        return QString();
    // Only numbers and dates take a mask; texts and Booleans print in their plain form whatever
    // the mask says.
    if (mask.isEmpty() || !IsNumeric())
        return AsText();
    return Kind == resDate ? SysUtils::FormatDateTime(mask, Num) : SysUtils::FormatFloat(mask, Num);
}

// One struct serves every operation, and Op decides which members mean something: Constant for
// opConst, Field for opField, Args for operators and functions, the totals for aggregates. Args
// owns the subtrees; Field is borrowed from the dataset, so the field must live as long as the
// prepared expression is used.
struct TQREvaluator::TNode {
    // The order matters in one place: IsAggregate tests the range opSum to opMax, so a new
    // aggregate belongs inside that run and nothing else does.
    enum TOp {
        opConst,
        opField,
        opNeg,
        opNot,
        opAdd,
        opSub,
        opMul,
        opDiv,
        opEq,
        opNe,
        opLt,
        opGt,
        opLe,
        opGe,
        opAnd,
        opOr,
        opIf,
        opStr,
        opFormatNumeric,
        opSum,
        opCount,
        opAverage,
        opMin,
        opMax,
        opPageNumber,
        opColumnNumber,
        opReportTitle
    };
    TOp Op = opConst;
    TQREvResult Constant;
    TField *Field = nullptr;
    std::vector<std::unique_ptr<TNode>> Args;
    // Aggregate state.
    double Sum = 0;
    // Count is the number of records added, Values the number of those whose argument was not
    // null. Averages divide by Values, and Min and Max mean nothing while it is 0.
    int Count = 0;
    int Values = 0;
    double Min = 0;
    double Max = 0;

    bool IsAggregate() const { return Op >= opSum && Op <= opMax; }
};

namespace {

using TNode = TQREvaluator::TNode;

struct TFunctionName {
    const char *Name;
    TNode::TOp Op;
    int MinArgs;
    int MaxArgs;
};

// The names are compared without regard to case, and two names may share an operation, as AVERAGE
// and AVG do. A function with MinArgs 0 may also be written without parentheses, see ParseName.
const TFunctionName kFunctions[] = {
    {"IF", TNode::opIf, 3, 3},
    {"STR", TNode::opStr, 1, 1},
    {"FORMATNUMERIC", TNode::opFormatNumeric, 2, 2},
    {"SUM", TNode::opSum, 1, 1},
    {"COUNT", TNode::opCount, 0, 1},
    {"AVERAGE", TNode::opAverage, 1, 1},
    {"AVG", TNode::opAverage, 1, 1},
    {"MIN", TNode::opMin, 1, 1},
    {"MAX", TNode::opMax, 1, 1},
    {"PAGENUMBER", TNode::opPageNumber, 0, 0},
    {"COLUMNNUMBER", TNode::opColumnNumber, 0, 0},
    {"REPORTTITLE", TNode::opReportTitle, 0, 0},
};

const TFunctionName *FindFunction(const QString &name)
{
    for (const TFunctionName &f : kFunctions)
        if (name.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Each precedence level has its own method, from OR (loosest) through AND, NOT, comparison, + and
// -, * and /, and signs down to ParsePrimary; each calls the next tighter one for its operands.
// The parser holds references to the text, the context and the aggregate list, so these must
// outlive it. Every failure goes through Fail, which throws.
class TParser {
public:
    TParser(const QString &text, const TQRExprContext &context, std::vector<TNode *> &aggregs)
        : m_text(text), m_context(context), m_aggregs(aggregs)
    {
    }

    std::unique_ptr<TNode> Parse()
    {
        auto node = ParseOr();
        // ParseOr stops at the first thing it cannot use, so whatever is left is an error: "1 2"
        // yields the constant 1 and then fails at "2".
        SkipBlanks();
        if (m_pos < m_text.size())
            Fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_pos, 10)));
        return node;
    }

private:
    [[noreturn]] void Fail(const QString &what)
    {
        throw EQRExprError(QStringLiteral("Error in report expression \"%1\": %2").arg(m_text, what));
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Moves m_pos past blanks as well as looking, so afterwards m_text[m_pos] is the returned
    // character. A null character means the end of the text.
    QChar Peek()
    {
        SkipBlanks();
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }

    // Moves past the symbol only when it is there; blanks before it stay skipped either way.
    bool Accept(const char *symbol)
    {
        SkipBlanks();
        const QLatin1String s(symbol);
        if (m_text.mid(m_pos, s.size()) == s) {
            m_pos += s.size();
            return true;
        }
        return false;
    }

    // A keyword as a whole word.
    bool AcceptWord(const char *word)
    {
        SkipBlanks();
        const QLatin1String w(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = m_pos + w.size();
        // Without this test the start of a longer word would pass as a keyword, as the OR in
        // "ORDERS".
        if (end < m_text.size() && IsNameChar(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }

    static std::unique_ptr<TNode> Make(TNode::TOp op, std::unique_ptr<TNode> a = {}, std::unique_ptr<TNode> b = {})
    {
        auto n = std::make_unique<TNode>();
        n->Op = op;
        if (a)
            n->Args.push_back(std::move(a));
        if (b)
            n->Args.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<TNode> ParseOr()
    {
        auto left = ParseAnd();
        while (AcceptWord("OR"))
            left = Make(TNode::opOr, std::move(left), ParseAnd());
        return left;
    }

    std::unique_ptr<TNode> ParseAnd()
    {
        auto left = ParseNot();
        while (AcceptWord("AND"))
            left = Make(TNode::opAnd, std::move(left), ParseNot());
        return left;
    }

    // NOT binds looser than a comparison, so NOT a = b means NOT (a = b). Calling itself lets NOT
    // be repeated.
    std::unique_ptr<TNode> ParseNot()
    {
        if (AcceptWord("NOT"))
            return Make(TNode::opNot, ParseNot());
        return ParseComparison();
    }

    std::unique_ptr<TNode> ParseComparison()
    {
        auto left = ParseAdditive();
        // The two-character symbols are tried first: if "<" came before "<=", the text "a <= b"
        // would be split after "<" and fail at "=". At most one comparison is taken here, so "a <
        // b < c" is refused by Parse unless it has parentheses.
        static const std::pair<const char *, TNode::TOp> ops[] = {{"<>", TNode::opNe}, {"<=", TNode::opLe},
                                                                  {">=", TNode::opGe}, {"=", TNode::opEq},
                                                                  {"<", TNode::opLt},  {">", TNode::opGt}};
        for (const auto &[sym, op] : ops)
            if (Accept(sym))
                return Make(op, std::move(left), ParseAdditive());
        return left;
    }

    // The loop groups from the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5. Recursion on the right
    // side would give 9.
    std::unique_ptr<TNode> ParseAdditive()
    {
        auto left = ParseTerm();
        for (;;) {
            if (Accept("+"))
                left = Make(TNode::opAdd, std::move(left), ParseTerm());
            else if (Accept("-"))
                left = Make(TNode::opSub, std::move(left), ParseTerm());
            else
                return left;
        }
    }

    std::unique_ptr<TNode> ParseTerm()
    {
        auto left = ParseUnary();
        for (;;) {
            if (Accept("*"))
                left = Make(TNode::opMul, std::move(left), ParseUnary());
            else if (Accept("/"))
                left = Make(TNode::opDiv, std::move(left), ParseUnary());
            else
                return left;
        }
    }

    // A sign binds tighter than * and /, and may follow an operator, as in 2 * -3. A plus sign
    // leaves no node behind.
    std::unique_ptr<TNode> ParseUnary()
    {
        if (Accept("-"))
            return Make(TNode::opNeg, ParseUnary());
        if (Accept("+"))
            return ParseUnary();
        return ParsePrimary();
    }

    std::unique_ptr<TNode> Constant(const TQREvResult &v)
    {
        auto n = std::make_unique<TNode>();
        n->Constant = v;
        return n;
    }

    // The first character alone decides what kind of operand follows. Each branch leaves m_pos
    // just behind what it read.
    std::unique_ptr<TNode> ParsePrimary()
    {
        const QChar c = Peek();
        if (c.isNull())
            Fail(QStringLiteral("the expression ends too early"));
        if (c == QLatin1Char('(')) {
            ++m_pos;
            auto inner = ParseOr();
            if (!Accept(")"))
                Fail(QStringLiteral("\")\" expected"));
            return inner;
        }
        if (c == QLatin1Char('\''))
            return Constant(TQREvResult::Text(ParseString()));
        if (c.isDigit() || c == QLatin1Char('.'))
            return Constant(TQREvResult::Number(ParseNumber()));
        if (c == QLatin1Char('['))
            return FieldNode(ParseBracketed());
        if (IsNameStart(c))
            return ParseName();
        Fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    QString ParseString()
    {
        // Steps over the opening quote that ParsePrimary saw. Inside the text a doubled quote
        // stands for one quote, so 'it''s' reads as it's; a single one ends it.
        ++m_pos;
        QString out;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('\'')) {
                if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\'')) {
                    out += c;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
        Fail(QStringLiteral("unterminated text"));
    }

    double ParseNumber()
    {
        const int start = m_pos;
        // Takes any run of digits and points, so "1.2.3" is read whole and then refused as a bad
        // number instead of being split. A sign never belongs to the number; ParseUnary handles
        // it.
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('e') || m_text[m_pos] == QLatin1Char('E'))) {
            int p = m_pos + 1;
            if (p < m_text.size() && (m_text[p] == QLatin1Char('+') || m_text[p] == QLatin1Char('-')))
                ++p;
            // The exponent is taken only when a digit follows, so in "2e" the letter stays in the
            // text for the caller.
            if (p < m_text.size() && m_text[p].isDigit()) {
                m_pos = p;
                while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                    ++m_pos;
            }
        }
        bool ok = false;
        const double v = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("bad number \"%1\"").arg(m_text.mid(start, m_pos - start)));
        return v;
    }

    QString ParseBracketed()
    {
        // The name runs to the first closing bracket, so it may hold blanks, signs or keywords but
        // no "]". Blanks at its ends are dropped.
        const int close = m_text.indexOf(QLatin1Char(']'), m_pos);
        if (close < 0)
            Fail(QStringLiteral("\"]\" expected"));
        const QString name = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
        m_pos = close + 1;
        return name;
    }

    // The longest field name of the dataset that the text continues with at m_pos, or "" (m_pos unchanged).
    QString LongestFieldAt()
    {
        if (!m_context.DataSet)
            return QString();
        QString best;
        for (TField *f : m_context.DataSet->Fields()) {
            const QString &n = f->FieldName();
            // Only a strictly longer name can replace the best so far, and a name that would run
            // past the end of the text is skipped. With fields "Total" and "Total DM", the text
            // "Total DM * 2" gives "Total DM" in either field order.
            if (n.size() <= best.size() || m_pos + n.size() > m_text.size())
                continue;
            if (QStringView(m_text).mid(m_pos, n.size()).compare(n, Qt::CaseInsensitive) != 0)
                continue;
            const int end = m_pos + n.size();
            // A name must not stop in the middle of a word: the field "Total" does not match
            // "Totals". The test applies only when the name itself ends in a letter, digit or
            // underscore; after a name ending in another sign any character may follow.
            if (end < m_text.size() && IsNameChar(m_text[end]) && IsNameChar(m_text[end - 1]))
                continue;
            best = n;
        }
        m_pos += best.size();
        return best;
    }

    QString ReadWord()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // Resolves the name while parsing and keeps the field itself, so evaluation needs no lookup.
    // Without a dataset every name is unknown.
    std::unique_ptr<TNode> FieldNode(const QString &name)
    {
        TField *f = m_context.DataSet ? m_context.DataSet->FindField(name) : nullptr;
        if (!f)
            Fail(QStringLiteral("unknown name \"%1\"").arg(name));
        auto n = std::make_unique<TNode>();
        n->Op = TNode::opField;
        n->Field = f;
        return n;
    }

    // Tries the readings in a fixed order: a call, a prefixed field, a bare field, TRUE or FALSE,
    // then a function without parentheses. A field therefore hides a constant or function of the
    // same name, unless "(" follows it; a field called Count is read by Count, the function by
    // COUNT().
    std::unique_ptr<TNode> ParseName()
    {
        const int start = m_pos;
        const QString word = ReadWord();
        // A function call.
        if (Peek() == QLatin1Char('(')) {
            if (const TFunctionName *fn = FindFunction(word))
                return ParseCall(*fn);
            // A field whose name looks like a call cannot exist, so this is an unknown function.
            Fail(QStringLiteral("unknown function \"%1\"").arg(word));
        }
        // Dataset.Field: the prefix names the report's dataset and is not checked further.
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('.')) {
            ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('['))
                return FieldNode(ParseBracketed());
            const QString field = LongestFieldAt();
            if (!field.isEmpty())
                return FieldNode(field);
            Fail(QStringLiteral("unknown name \"%1\"").arg(word + QLatin1Char('.') + ReadWord()));
        }
        // Goes back to the first character, because a bare field name may be longer than the
        // single word read above.
        m_pos = start;
        const QString field = LongestFieldAt();
        if (!field.isEmpty())
            return FieldNode(field);
        m_pos = start + word.size();
        if (word.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return Constant(TQREvResult::Boolean(true));
        if (word.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return Constant(TQREvResult::Boolean(false));
        // Only functions that need no argument may stand without parentheses, such as PAGENUMBER
        // or COUNT.
        if (const TFunctionName *fn = FindFunction(word); fn && fn->MinArgs == 0) {
            auto n = std::make_unique<TNode>();
            n->Op = fn->Op;
            if (n->IsAggregate())
                m_aggregs.push_back(n.get());
            return n;
        }
        Fail(QStringLiteral("unknown name \"%1\"").arg(word));
    }

    std::unique_ptr<TNode> ParseCall(const TFunctionName &fn)
    {
        // Consumes the "(" that ParseName has only looked at.
        Accept("(");
        auto n = std::make_unique<TNode>();
        n->Op = fn.Op;
        if (!Accept(")")) {
            do {
                n->Args.push_back(ParseOr());
            } while (Accept(","));
            if (!Accept(")"))
                Fail(QStringLiteral("\")\" expected"));
        }
        const int count = int(n->Args.size());
        if (count < fn.MinArgs || count > fn.MaxArgs)
            Fail(QStringLiteral("wrong number of arguments for %1").arg(QLatin1String(fn.Name)));
        // A call enters the list after its arguments have been parsed, so nested aggregates stand
        // before the outer one and Update feeds them first: over three records SUM(COUNT()) adds 1
        // + 2 + 3 = 6. The pointer stays good when the node is moved into its parent, since only
        // the unique_ptr moves.
        if (n->IsAggregate())
            m_aggregs.push_back(n.get());
        return n;
    }

    const QString &m_text;
    const TQRExprContext &m_context;
    std::vector<TNode *> &m_aggregs;
    int m_pos = 0;
};

// If either side is text, both are compared as text, with case and character by character: '10' is
// below the number 9 because "1" sorts before "9". Otherwise numbers are compared, where null
// counts as 0, so a null number equals 0; against a text null counts as "".
int Compare(const TQREvResult &a, const TQREvResult &b)
{
    if (a.Kind == TQREvResult::resString || b.Kind == TQREvResult::resString)
        return a.AsText().compare(b.AsText());
    const double x = a.AsNumber(), y = b.AsNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Declared ahead because Arith and Eval call each other.
TQREvResult Eval(TNode &n, const TQRExprContext &ctx);

TQREvResult Arith(TNode &n, const TQRExprContext &ctx)
{
    const TQREvResult a = Eval(*n.Args[0], ctx);
    const TQREvResult b = Eval(*n.Args[1], ctx);
    // Joining comes before the null test, so a null side adds nothing to the text instead of
    // blanking all of it: 'Sum: ' + null is 'Sum: '.
    if (n.Op == TNode::opAdd && (a.Kind == TQREvResult::resString || b.Kind == TQREvResult::resString))
        return TQREvResult::Text(a.AsText() + b.AsText());
    if (a.IsNull() || b.IsNull())
        return TQREvResult::Null();
    const double x = a.AsNumber(), y = b.AsNumber();
    switch (n.Op) {
    case TNode::opAdd:
        // Exactly one date makes the sum a date, as in date + 7 days. Below, date minus number is
        // a date, but date minus date is a plain number of days.
        return (a.Kind == TQREvResult::resDate) != (b.Kind == TQREvResult::resDate) ? TQREvResult::Date(x + y)
                                                                                    : TQREvResult::Number(x + y);
    case TNode::opSub:
        return a.Kind == TQREvResult::resDate && b.Kind != TQREvResult::resDate ? TQREvResult::Date(x - y)
                                                                                : TQREvResult::Number(x - y);
    case TNode::opMul:
        return TQREvResult::Number(x * y);
    // Of the four operations Eval sends here, only opDiv is left.
    default:
        return y == 0 ? TQREvResult::Null() : TQREvResult::Number(x / y);
    }
}

// Computes a node from its arguments, depth first. Aggregates return what Accumulate has gathered
// so far and are not changed, so evaluating twice gives the same result.
TQREvResult Eval(TNode &n, const TQRExprContext &ctx)
{
    switch (n.Op) {
    case TNode::opConst:
        return n.Constant;
    case TNode::opField:
        return QRExpr::FieldValue(n.Field);
    case TNode::opNeg: {
        const TQREvResult v = Eval(*n.Args[0], ctx);
        // The result is a plain number even when the operand was a date.
        return v.IsNull() ? v : TQREvResult::Number(-v.AsNumber());
    }
    case TNode::opNot:
        return TQREvResult::Boolean(!Eval(*n.Args[0], ctx).AsBool());
    case TNode::opAdd:
    case TNode::opSub:
    case TNode::opMul:
    case TNode::opDiv:
        return Arith(n, ctx);
    case TNode::opEq:
    case TNode::opNe:
    case TNode::opLt:
    case TNode::opGt:
    case TNode::opLe:
    case TNode::opGe: {
        const int c = Compare(Eval(*n.Args[0], ctx), Eval(*n.Args[1], ctx));
        const bool r = n.Op == TNode::opEq   ? c == 0
                       : n.Op == TNode::opNe ? c != 0
                       : n.Op == TNode::opLt ? c < 0
                       : n.Op == TNode::opGt ? c > 0
                       : n.Op == TNode::opLe ? c <= 0
                                             : c >= 0;
        return TQREvResult::Boolean(r);
    }
    case TNode::opAnd:
        // The right side is evaluated only when the left is true, and for OR only when the left is
        // false.
        return TQREvResult::Boolean(Eval(*n.Args[0], ctx).AsBool() && Eval(*n.Args[1], ctx).AsBool());
    case TNode::opOr:
        return TQREvResult::Boolean(Eval(*n.Args[0], ctx).AsBool() || Eval(*n.Args[1], ctx).AsBool());
    case TNode::opIf:
        // Only the chosen branch is evaluated. Aggregates in the other branch still take in every
        // record, because Update goes by the list and not by the tree.
        return Eval(*n.Args[0], ctx).AsBool() ? Eval(*n.Args[1], ctx) : Eval(*n.Args[2], ctx);
    case TNode::opStr:
        return TQREvResult::Text(Eval(*n.Args[0], ctx).AsText());
    case TNode::opFormatNumeric: {
        const QString mask = Eval(*n.Args[0], ctx).AsText();
        const TQREvResult v = Eval(*n.Args[1], ctx);
        return TQREvResult::Text(v.IsNull() ? QString() : SysUtils::FormatFloat(mask, v.AsNumber()));
    }
    case TNode::opSum:
        // Over no records SUM and COUNT are 0, while AVERAGE, MIN and MAX are null and print
        // blank.
        return TQREvResult::Number(n.Sum);
    case TNode::opCount:
        return TQREvResult::Number(n.Count);
    case TNode::opAverage:
        // Null arguments do not pull the average down: 10, null, 20 gives 30 / 2 = 15.
        return n.Values == 0 ? TQREvResult::Null() : TQREvResult::Number(n.Sum / n.Values);
    case TNode::opMin:
        return n.Values == 0 ? TQREvResult::Null() : TQREvResult::Number(n.Min);
    case TNode::opMax:
        return n.Values == 0 ? TQREvResult::Null() : TQREvResult::Number(n.Max);
    case TNode::opPageNumber:
        // A context without the callback gives page 0; the column number falls back to 1 and the
        // title to "".
        return TQREvResult::Number(ctx.PageNumber ? ctx.PageNumber() : 0);
    case TNode::opColumnNumber:
        return TQREvResult::Number(ctx.ColumnNumber ? ctx.ColumnNumber() : 1);
    case TNode::opReportTitle:
        return TQREvResult::Text(ctx.ReportTitle ? ctx.ReportTitle() : QString());
    }
    return TQREvResult::Null();
}

void Accumulate(TNode &n, const TQRExprContext &ctx)
{
    // Counted before the argument is looked at, so COUNT takes in the record even when its
    // argument is null.
    ++n.Count;
    if (n.Args.empty())
        return;
    const TQREvResult v = Eval(*n.Args[0], ctx);
    if (v.IsNull())
        return;
    const double x = v.AsNumber();
    // The first value sets both limits. Starting from the 0 they hold after Reset would give a
    // minimum of 0 for values that are all positive.
    if (n.Values == 0) {
        n.Min = x;
        n.Max = x;
    } else {
        n.Min = std::min(n.Min, x);
        n.Max = std::max(n.Max, x);
    }
    ++n.Values;
    n.Sum += x;
}

} // namespace

// Constructor and destructor are defined here because destroying the unique_ptr to TNode needs the
// full struct, which the header only declares.
TQREvaluator::TQREvaluator() = default;
TQREvaluator::~TQREvaluator() = default;

void TQREvaluator::Prepare(const QString &expression, const TQRExprContext &context)
{
    // The parser refers to these members and not to the arguments, and Value and Update use the
    // stored context later, so the copies are made first.
    m_text = expression;
    m_context = context;
    m_root.reset();
    m_aggregs.clear();
    m_aggregCount = 0;
    m_empty = expression.trimmed().isEmpty();
    if (m_empty)
        return;
    TParser parser(m_text, m_context, m_aggregs);
    m_root = parser.Parse();
    m_aggregCount = int(m_aggregs.size());
}

TQREvResult TQREvaluator::Value()
{
    if (!m_root)
        return TQREvResult::Null();
    return Eval(*m_root, m_context);
}

// The list order matters, as nested aggregates must be up to date before the outer one reads them.
void TQREvaluator::Update()
{
    for (TNode *n : m_aggregs)
        Accumulate(*n, m_context);
}

// Only the totals go; the tree stays, so the next group needs no new Prepare.
void TQREvaluator::Reset()
{
    for (TNode *n : m_aggregs) {
        n->Sum = 0;
        n->Count = 0;
        n->Values = 0;
        n->Min = 0;
        n->Max = 0;
    }
}

namespace QRExpr {

TQREvResult FieldValue(TField *f)
{
    // Two passes over the type: text types return before the null test, all others after it.
    switch (f->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
    case ftGuid:
        // Text fields read as "" when null, so that joined texts keep their other parts.
        return TQREvResult::Text(f->AsString());
    default:
        break;
    }
    if (f->IsNull())
        return TQREvResult::Null();
    switch (f->DataType()) {
    case ftBoolean:
        return TQREvResult::Boolean(f->AsBoolean());
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return TQREvResult::Date(f->AsDateTime());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
        return TQREvResult::Number(f->AsFloat());
    // Types not named above read as text, but unlike the text types they are null when the field
    // is.
    default:
        return TQREvResult::Text(f->AsString());
    }
}

TQREvResult Evaluate(const QString &expression, const TQRExprContext &context)
{
    TQREvaluator e;
    e.Prepare(expression, context);
    // One Update puts the current record into any aggregate, so SUM(x) gives x and COUNT gives 1.
    // Without it they would report an empty run.
    e.Update();
    return e.Value();
}

} // namespace QRExpr
