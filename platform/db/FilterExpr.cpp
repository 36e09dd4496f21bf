/*
 * Turns a filter text into a tree once, then tests records against that tree. Compile lexes the
 * whole text into tokens and builds nodes by recursive descent, one parse method per precedence
 * level, so a syntax error is raised before a record is looked at. Evaluate walks the tree and
 * fetches field values through the caller's reader, which is where field names meet real fields
 * for the first time. The program is not changed by evaluation, so one compiled filter serves many
 * records.
 */
#include "platform/db/FilterExpr.h"

#include <QRegularExpression>

#include <cmath>

using namespace SysUtils;

namespace {

enum class TTok { Name, String, Number, Op, LParen, RParen, End };

// And, or, not, like, is and null have no kinds of their own: they arrive as Name, and the parser
// tells them apart by position and text.
struct TToken {
  TTok Kind = TTok::End;
  QString Text;
};

// And, Or and Compare own both children, Not only L, and the leaves none. A fresh node is Null,
// which ParseCompare relies on for the right side of "is null".
struct TNode {
  enum Kind { And, Or, Not, Compare, Field, Literal, Null } K = Null;
  QString Op;  // comparisons
  QString Name;  // fields
  QVariant Value;  // literals
  std::unique_ptr<TNode> L, R;
};

}  // namespace

// Root stays empty for a blank filter, and Evaluate then accepts the record.
struct TFilterProgram {
  std::unique_ptr<TNode> Root;
};

namespace {

class TParser {
 public:
  explicit TParser(const QString& text) : FText(text) { Lex(); }

  // The End check catches leftovers: in "A = 1 B = 2" the tree is complete after the 1, and B
  // raises the error.
  std::unique_ptr<TNode> Parse() {
    auto n = ParseOr();
    if (Peek().Kind != TTok::End) Error(QStringLiteral("unexpected '%1'").arg(Peek().Text));
    return n;
  }

 private:
  [[noreturn]] void Error(const QString& what) const {
    throw EDatabaseError(QStringLiteral("Filter expression '%1' cannot be read: %2").arg(FText, what));
  }

  void Lex() {
    const QString& s = FText;
    int i = 0;
    while (i < s.size()) {
      const QChar c = s[i];
      if (c.isSpace()) { ++i; continue; }
      if (c == '(') { FToks.push_back({TTok::LParen, "("}); ++i; continue; }
      if (c == ')') { FToks.push_back({TTok::RParen, ")"}); ++i; continue; }
      if (c == '\'' || c == '"') {
        QString v;
        ++i;
        for (;;) {
          if (i >= s.size()) Error(QStringLiteral("unterminated string"));
          if (s[i] == c) {
            // A doubled quote stands for one quote character, so 'it''s' gives it's. The other
            // kind of quote needs no doubling inside the string.
            if (i + 1 < s.size() && s[i + 1] == c) { v += c; i += 2; continue; }
            ++i;
            break;
          }
          v += s[i++];
        }
        FToks.push_back({TTok::String, v});
        continue;
      }
      // Brackets admit names with spaces or signs. The name runs to the first "]", so it cannot
      // contain one.
      if (c == '[') {
        const int e = s.indexOf(']', i);
        if (e < 0) Error(QStringLiteral("unterminated name"));
        FToks.push_back({TTok::Name, s.mid(i + 1, e - i - 1)});
        i = e + 1;
        continue;
      }
      if (c == '<' || c == '>' || c == '=') {
        QString op(c);
        if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
        i += op.size();
        FToks.push_back({TTok::Op, op});
        continue;
      }
      // There is no arithmetic in this syntax, so a minus is read only as the sign of a number
      // that follows directly.
      if (c.isDigit() || (c == '.' && i + 1 < s.size() && s[i + 1].isDigit()) ||
          (c == '-' && i + 1 < s.size() && (s[i + 1].isDigit() || s[i + 1] == '.'))) {
        int j = i + 1;
        // The scan is greedy and does not judge the form: "1.2.3" becomes one token that
        // ParsePrimary rejects. A sign continues the number only straight after an e, as in 1e-5.
        while (j < s.size() && (s[j].isDigit() || s[j] == '.' || s[j] == 'e' || s[j] == 'E' ||
                                ((s[j] == '-' || s[j] == '+') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
          ++j;
        FToks.push_back({TTok::Number, s.mid(i, j - i)});
        i = j;
        continue;
      }
      if (c.isLetter() || c == '_') {
        int j = i + 1;
        while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '.')) ++j;
        FToks.push_back({TTok::Name, s.mid(i, j - i)});
        i = j;
        continue;
      }
      Error(QStringLiteral("unexpected '%1'").arg(c));
    }
    // The closing End token lets the parser look ahead without testing for the end of the list.
    FToks.push_back({TTok::End, QString()});
  }

  // Neither Peek nor Take checks FPos. That holds because End is the last token and the paths that
  // take it raise an error at once; a new caller of Take must keep to this.
  const TToken& Peek() const { return FToks[FPos]; }
  TToken Take() { return FToks[FPos++]; }
  bool IsWord(const char* w) const {
    return Peek().Kind == TTok::Name && Peek().Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  // The loosest level: "A = 1 or B = 2 and C = 3" becomes Or(A, And(B, C)), because each side is
  // read by ParseAnd. Repeated operators group to the left.
  std::unique_ptr<TNode> ParseOr() {
    auto l = ParseAnd();
    while (IsWord("or")) {
      Take();
      auto n = std::make_unique<TNode>();
      n->K = TNode::Or;
      n->L = std::move(l);
      n->R = ParseAnd();
      l = std::move(n);
    }
    return l;
  }

  std::unique_ptr<TNode> ParseAnd() {
    auto l = ParseNot();
    while (IsWord("and")) {
      Take();
      auto n = std::make_unique<TNode>();
      n->K = TNode::And;
      n->L = std::move(l);
      n->R = ParseNot();
      l = std::move(n);
    }
    return l;
  }

  // Calls itself, so "not not" nests. It binds tighter than "and" but looser than a comparison:
  // "not A = 1 and B = 2" is And(Not(A = 1), B = 2).
  std::unique_ptr<TNode> ParseNot() {
    if (IsWord("not")) {
      Take();
      auto n = std::make_unique<TNode>();
      n->K = TNode::Not;
      n->L = ParseNot();
      return n;
    }
    return ParseCompare();
  }

  // The variant's type records how a literal was written: QString for quoted text, double for a
  // number, bool for True and False.
  static bool IsTextLiteral(const TNode& n) { return n.Value.typeId() == QMetaType::QString; }

  std::unique_ptr<TNode> ParseCompare() {
    auto l = ParsePrimary();
    if (Peek().Kind == TTok::Op) {
      auto n = std::make_unique<TNode>();
      n->K = TNode::Compare;
      n->Op = Take().Text;
      n->L = std::move(l);
      n->R = ParsePrimary();
      return n;
    }
    if (IsWord("like")) {
      Take();
      auto n = std::make_unique<TNode>();
      n->K = TNode::Compare;
      n->Op = QStringLiteral("like");
      n->L = std::move(l);
      n->R = ParsePrimary();
      if (n->R->K != TNode::Literal || !IsTextLiteral(*n->R)) Error(QStringLiteral("a quoted pattern expected after 'like'"));
      return n;
    }
    if (IsWord("is")) {
      Take();
      bool negate = false;
      if (IsWord("not")) { Take(); negate = true; }
      if (!IsWord("null")) Error(QStringLiteral("null expected after 'is'"));
      Take();
      // "is null" yields the same node as "= null", and "is not null" the same as "<> null", so
      // Eval needs no separate case.
      auto n = std::make_unique<TNode>();
      n->K = TNode::Compare;
      n->Op = negate ? QStringLiteral("<>") : QStringLiteral("=");
      n->L = std::move(l);
      n->R = std::make_unique<TNode>();
      return n;
    }
    // A lone operand is refused. As parentheses lead back through this method, "(A) = 1" is
    // refused too: they group conditions, not operands.
    if (l->K == TNode::Field || l->K == TNode::Literal || l->K == TNode::Null)
      Error(QStringLiteral("comparison expected after '%1'").arg(l->K == TNode::Field ? l->Name : l->Value.toString()));
    return l;
  }

  std::unique_ptr<TNode> ParsePrimary() {
    const TToken t = Take();
    auto n = std::make_unique<TNode>();
    switch (t.Kind) {
      case TTok::LParen:
        n = ParseOr();
        if (Take().Kind != TTok::RParen) Error(QStringLiteral("')' expected"));
        return n;
      case TTok::String:
        n->K = TNode::Literal;
        n->Value = t.Text;
        return n;
      case TTok::Number: {
        bool ok = false;
        const double d = t.Text.toDouble(&ok);
        if (!ok) Error(QStringLiteral("bad number '%1'").arg(t.Text));
        n->K = TNode::Literal;
        n->Value = d;
        return n;
      }
      case TTok::Name:
        if (t.Text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
          n->K = TNode::Null;
        } else if (t.Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                   t.Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
          n->K = TNode::Literal;
          n->Value = t.Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else {
          n->K = TNode::Field;
          n->Name = t.Text;
        }
        return n;
      default:
        Error(t.Kind == TTok::End ? QStringLiteral("unexpected end") : QStringLiteral("unexpected '%1'").arg(t.Text));
    }
  }

  QString FText;
  QList<TToken> FToks;
  int FPos = 0;
};

// For a literal, Type stays ftUnknown and IsField false. Eval needs the first to choose a
// conversion and the second to decide whether a trailing "*" is a wildcard.
struct TOperand {
  QVariant V;
  TFieldType Type = ftUnknown;
  bool IsField = false;
};

TOperand Value(const TNode& n, const FilterExpr::TFieldReader& reader) {
  TOperand o;
  if (n.K == TNode::Field) {
    o.V = reader(n.Name, o.Type);
    o.IsField = true;
  } else if (n.K == TNode::Literal) {
    o.V = n.Value;
  }
  return o;
}

bool IsText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

// Number of a literal compared with a numeric, date or boolean field.
bool ToNumber(const TOperand& o, TFieldType otherType, double& out) {
  // True counts as -1 here and below, so both sides of a Boolean comparison share one scale.
  if (o.V.typeId() == QMetaType::Bool) { out = o.V.toBool() ? -1 : 0; return true; }
  if (IsText(o.V)) {
    const QString s = o.V.toString().trimmed();
    // The other side's type decides how text is read: as a date, as a Boolean word, or otherwise
    // as a number.
    if (IsDateType(otherType)) return TryStrToDateTime(s, out);
    if (otherType == ftBoolean) {
      bool b = false;
      if (!TryStrToBool(s, b)) return false;
      out = b ? -1 : 0;
      return true;
    }
    return TryStrToFloat(s, out);
  }
  bool ok = false;
  out = o.V.toDouble(&ok);
  return ok;
}

bool Compare(const QString& op, int c) {
  if (op == QLatin1String("=")) return c == 0;
  if (op == QLatin1String("<>")) return c != 0;
  if (op == QLatin1String("<")) return c < 0;
  if (op == QLatin1String(">")) return c > 0;
  if (op == QLatin1String("<=")) return c <= 0;
  return c >= 0;
}

// The whole text against a pattern in which "*" stands for any run of characters (none included).
bool Like(const QString& text, const QString& pattern, TFilterOptions options) {
  QString re;
  // Splitting keeps empty parts, so 'a*' gives "a.*.*" and the chop leaves "a.*"; 'a*b' ends as
  // "a.*b". Everything but "*" is escaped, and an empty pattern matches only empty text.
  for (const QString& part : pattern.split(QLatin1Char('*'))) re += QRegularExpression::escape(part) + QStringLiteral(".*");
  re.chop(2);
  QRegularExpression rx(QRegularExpression::anchoredPattern(re),
                        (options.Contains(foCaseInsensitive) ? QRegularExpression::CaseInsensitiveOption
                                                             : QRegularExpression::NoPatternOption) |
                            QRegularExpression::DotMatchesEverythingOption);
  return rx.match(text).hasMatch();
}

bool Eval(const TNode& n, const FilterExpr::TFieldReader& reader, TFilterOptions options) {
  switch (n.K) {
    // The right side is skipped once the left decides, so its fields are not read and an unknown
    // name there raises nothing for that record.
    case TNode::And: return Eval(*n.L, reader, options) && Eval(*n.R, reader, options);
    case TNode::Or: return Eval(*n.L, reader, options) || Eval(*n.R, reader, options);
    case TNode::Not: return !Eval(*n.L, reader, options);
    case TNode::Compare: break;
    default: {
      // A bare field or literal acts as a Boolean test.
      const TOperand o = Value(n, reader);
      return !o.V.isNull() && o.V.toDouble() != 0;
    }
  }
  const TOperand a = Value(*n.L, reader);
  const TOperand b = Value(*n.R, reader);
  const bool aNull = n.L->K == TNode::Null || a.V.isNull();
  const bool bNull = n.R->K == TNode::Null || b.V.isNull();
  // The null keyword works only with "=" and "<>"; an ordering or "like" against it is false.
  if (n.R->K == TNode::Null || n.L->K == TNode::Null) {
    const bool bothNull = aNull && bNull;
    if (n.Op == QLatin1String("=")) return bothNull;
    if (n.Op == QLatin1String("<>")) return !bothNull;
    return false;
  }
  // An empty field fails every comparison with a value, "<>" included. Logic is two-valued, so
  // with A null, "A <> 1" is false while "not A = 1" is true.
  if (aNull || bNull) return false;
  // Both sides are taken as text whatever the field's type, so a whole-number field holding 120
  // matches '1*'.
  if (n.Op == QLatin1String("like")) return Like(a.V.toString(), b.V.toString(), options);
  // Dates delivered as text are left to the numeric path below, since comparing their characters
  // would not follow time order.
  if (IsText(a.V) && IsText(b.V) && !IsDateType(a.Type) && !IsDateType(b.Type)) {
    const Qt::CaseSensitivity cs =
        options.Contains(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString x = a.V.toString();
    QString y = b.V.toString();
    if (!options.Contains(foNoPartialCompare) && (n.Op == QLatin1String("=") || n.Op == QLatin1String("<>"))) {
      // With 'Smi*' the star is cut and "Smith" matches by its first three characters. A star
      // stored in a field's value is ordinary text, hence the IsField test.
      if (!b.IsField && y.endsWith('*')) {
        const bool match = x.startsWith(y.left(y.size() - 1), cs);
        return n.Op == QLatin1String("=") ? match : !match;
      }
      if (!a.IsField && x.endsWith('*')) {
        const bool match = y.startsWith(x.left(x.size() - 1), cs);
        return n.Op == QLatin1String("=") ? match : !match;
      }
    }
    return Compare(n.Op, x.compare(y, cs));
  }
  double x = 0, y = 0;
  // Text that cannot be converted makes the comparison false for every operator, "<>" too.
  if (!ToNumber(a, b.Type, x) || !ToNumber(b, a.Type, y)) return false;
  // A Boolean field may deliver 1 where the literal True gives -1; folding nonzero values to -1
  // makes them equal.
  if (a.Type == ftBoolean || b.Type == ftBoolean) {
    x = x != 0 ? -1 : 0;
    y = y != 0 ? -1 : 0;
  }
  return Compare(n.Op, x < y ? -1 : (x > y ? 1 : 0));
}

}  // namespace

std::shared_ptr<TFilterProgram> FilterExpr::Compile(const QString& text) {
  auto p = std::make_shared<TFilterProgram>();
  if (!text.trimmed().isEmpty()) p->Root = TParser(text).Parse();
  return p;
}

bool FilterExpr::Evaluate(const TFilterProgram& program, const TFieldReader& reader, TFilterOptions options) {
  return !program.Root || Eval(*program.Root, reader, options);
}
