/*
 * Extends a SELECT so that it also returns the _rowid_ of the tables it reads, which lets a caller
 * trace a result row back to its table rows. The text is split into tokens that remember their
 * position; one pass over them rejects statements whose rows don't stand for single table rows,
 * and a second collects the table references of the FROM clause. The new columns are then inserted
 * into the original text, so the rest of the statement stays as written. An empty result means the
 * statement was turned down, and callers must test for it.
 */
#include "platform/db/LiveSelect.h"

#include <QList>
#include <QSet>

namespace {

// Word is an unquoted identifier or keyword, Name a quoted or bracketed one, so a column called
// [from] is never taken for the keyword. Text keeps its quotes and can go back into SQL as it is;
// Pos is its index in the source string.
struct TTok {
  enum Kind { Word, Name, Other, Open, Close, Comma, Dot } K = Other;
  QString Text;
  int Pos = 0;
};

// Blanks and comments yield no token, so neighbours in the list are neighbours in the syntax. An
// unclosed comment, quote or bracket runs to the end of the text.
QList<TTok> Tokens(const QString& s) {
  QList<TTok> out;
  const int n = s.size();
  int i = 0;
  while (i < n) {
    const QChar c = s[i];
    const int start = i;
    if (c.isSpace()) { ++i; continue; }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const int e = s.indexOf(QLatin1String("*/"), i + 2);
      i = e < 0 ? n : e + 2;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      ++i;
      while (i < n) {
        if (s[i] == c) {
          // A doubled quote is an escaped one: 'it''s' stays a single token.
          if (i + 1 < n && s[i + 1] == c) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      // A single-quoted literal becomes Other, so it can't pass for a table or an alias.
      out.push_back({c == '\'' ? TTok::Other : TTok::Name, s.mid(start, i - start), start});
      continue;
    }
    if (c == '[') {
      const int e = s.indexOf(']', i);
      i = e < 0 ? n : e + 1;
      out.push_back({TTok::Name, s.mid(start, i - start), start});
      continue;
    }
    if (c.isLetter() || c == '_') {
      while (i < n && (s[i].isLetterOrNumber() || s[i] == '_' || s[i] == '$')) ++i;
      out.push_back({TTok::Word, s.mid(start, i - start), start});
      continue;
    }
    ++i;
    TTok::Kind k = TTok::Other;
    if (c == '(') k = TTok::Open;
    else if (c == ')') k = TTok::Close;
    else if (c == ',') k = TTok::Comma;
    else if (c == '.') k = TTok::Dot;
    out.push_back({k, QString(c), start});
  }
  return out;
}

bool Is(const TTok& t, const char* w) {
  return t.K == TTok::Word && t.Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

}  // namespace

// With prefix r, "SELECT a FROM T1 x, T2" becomes "SELECT a, x._rowid_ AS [r0], T2._rowid_ AS [r1]
// FROM T1 x, T2".
QString LiveSelect::AddRowIds(const QString& sql, const QString& prefix) {
  static const QSet<QString> aggregates = {"count", "sum", "avg", "min", "max", "total", "group_concat",
                                           "jet_first", "jet_last", "jet_stdev", "jet_stdevp", "jet_var", "jet_varp",
                                           "jet_cursum"};
  static const QSet<QString> clauseEnd = {"where", "group", "order", "limit", "having", "union", "except",
                                          "intersect", "window"};
  static const QSet<QString> joinWords = {"on", "inner", "left", "right", "outer", "join", "cross", "natural",
                                          "full", "using", "as"};
  const QList<TTok> t = Tokens(sql);
  if (t.isEmpty() || !Is(t[0], "select")) return QString();
  // A row id would make equal rows differ, and DISTINCT would no longer merge them.
  if (t.size() > 1 && (Is(t[1], "distinct") || Is(t[1], "all"))) return QString();
  int depth = 0;
  int from = -1;
  for (int i = 1; i < t.size(); ++i) {
    if (t[i].K == TTok::Open) ++depth;
    else if (t[i].K == TTok::Close) --depth;
    if (depth != 0) continue;
    if (t[i].K == TTok::Word) {
      const QString w = t[i].Text.toLower();
      if (w == QLatin1String("group") || w == QLatin1String("having") || w == QLatin1String("union") ||
          w == QLatin1String("except") || w == QLatin1String("intersect"))
        return QString();
      if (w == QLatin1String("from") && from < 0) from = i;
    }
    // The test goes by name alone, so max(a, b), which SQLite computes per row, is turned down
    // too. A column named total passes, as no bracket follows it.
    if (from < 0 && t[i].K == TTok::Word && i + 1 < t.size() && t[i + 1].K == TTok::Open &&
        aggregates.contains(t[i].Text.toLower()))
      return QString();
  }
  if (from < 0) return QString();
  // Table references: a name after FROM, JOIN, "," or "(" inside the FROM clause.
  QStringList refs;
  depth = 0;
  // Inside a join's ON condition a bracket opens an expression, not a table reference.
  bool inCondition = false;
  for (int i = from + 1; i < t.size(); ++i) {
    const TTok& k = t[i];
    if (Is(k, "on")) inCondition = true;
    if (Is(k, "join")) inCondition = false;
    if (k.K == TTok::Open) {
      if (i + 1 < t.size() && Is(t[i + 1], "select")) return QString();  // a subquery as a source
      ++depth;
      continue;
    }
    if (k.K == TTok::Close) {
      if (--depth < 0) break;
      continue;
    }
    if (depth == 0 && k.K == TTok::Word && clauseEnd.contains(k.Text.toLower())) break;
    const TTok& prev = t[i - 1];
    const bool starts = i == from + 1 || Is(prev, "join") ||
                        (!inCondition && (prev.K == TTok::Comma || prev.K == TTok::Open));
    if (!starts || (k.K != TTok::Word && k.K != TTok::Name)) continue;
    if (k.K == TTok::Word && joinWords.contains(k.Text.toLower())) continue;
    // schema.table or table, then an optional alias.
    QString name = k.Text;
    int j = i + 1;
    if (j + 1 < t.size() && t[j].K == TTok::Dot) {
      name += QLatin1Char('.') + t[j + 1].Text;
      j += 2;
    }
    if (j < t.size() && t[j].K == TTok::Open) return QString();  // a table-valued function
    QString alias;
    if (j < t.size() && Is(t[j], "as")) ++j;
    if (j < t.size() && (t[j].K == TTok::Name || (t[j].K == TTok::Word && !joinWords.contains(t[j].Text.toLower()) &&
                                                  !clauseEnd.contains(t[j].Text.toLower()))))
      alias = t[j].Text;
    // Once a table has an alias, SQLite knows it only by that alias.
    refs << (alias.isEmpty() ? name : alias);
    // The loop's ++i then lands on j, the first token after the reference.
    i = j - 1;
  }
  if (refs.isEmpty()) return QString();
  QString extra;
  for (int k = 0; k < refs.size(); ++k)
    extra += QStringLiteral(", %1._rowid_ AS [%2%3]").arg(refs[k], prefix).arg(k);
  QString out = sql;
  // Before the FROM, after the select list (trailing blanks kept where they were).
  int at = t[from].Pos;
  while (at > 0 && out[at - 1].isSpace()) --at;
  out.insert(at, extra);
  return out;
}
