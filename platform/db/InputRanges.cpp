/*
 * Turns typed text into either acceptance, given as an empty string, or a note that names the
 * column and what it takes. FieldRefusal gets the range from ForField and leaves the test and the
 * wording to Refusal. ForField stops at the first source that answers, so the order of its steps
 * is the order of precedence. The column rules live in one static shared by SetColumnRules and
 * ForColumn; until they are set, ForColumn finds no range.
 */
#include "platform/db/InputRanges.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <limits>

namespace InputRanges {

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialization.
TColumnRules& Rules() {
  static TColumnRules rules;
  return rules;
}

}  // namespace

// Without the finite check, a text that converts to infinity or NaN would pass wherever no range
// applies.
bool ReadNumber(const QString& Text, double& Value) {
  return SysUtils::TryStrToFloat(Text, Value) && std::isfinite(Value);
}

QString Refusal(const QString& Text, const std::optional<TInputRange>& Range, const QString& Column) {
  const QString text = Text.trimmed();
  if (text.isEmpty()) return QString();
  double value = 0;
  const bool number = ReadNumber(text, value);
  // Both bounds are inclusive, and a whole number is judged by value, not spelling: 2.0 passes a
  // Whole range and 2.5 does not.
  if (number && (!Range || ((!Range->Whole || value == std::floor(value)) && value >= Range->Min &&
                            value <= Range->Max)))
    return QString();
  const bool whole = Range && Range->Whole;
  QString takes = whole ? QStringLiteral("It takes a whole number.") : QStringLiteral("It takes a number.");
  // The bounds are named just when both are finite; an open range keeps the short wording.
  if (Range && std::isfinite(Range->Min) && std::isfinite(Range->Max))
    takes = QStringLiteral("It takes a %1 from %2 to %3.")
                .arg(whole ? QStringLiteral("whole number") : QStringLiteral("number"),
                     SysUtils::FloatToStr(Range->Min), SysUtils::FloatToStr(Range->Max));
  return QStringLiteral("'%1' is not a valid value for %2. %3").arg(text, Column, takes);
}

void SetColumnRules(TColumnRules R) { Rules() = std::move(R); }

std::optional<TInputRange> ForColumn(const QString& Table, const QString& Column) {
  return Rules() ? Rules()(Table, Column) : std::nullopt;
}

std::optional<TInputRange> ForField(const TField& Field) {
  if (Field.OwnInputRange()) return Field.OwnInputRange();
  switch (Field.DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftAutoInc:
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
      break;
    default:
      return std::nullopt;
  }
  // The origin reads "schema.table.column" where the result knows it.
  const QString& origin = Field.Origin();
  const int last = int(origin.lastIndexOf(QLatin1Char('.')));
  const int first = int(origin.indexOf(QLatin1Char('.')));
  // "dbo.Orders.Qty" has its dots at 3 and 10, giving table "Orders" and column "Qty". With a
  // single dot first equals last, and the table stays empty.
  const QString table = first >= 0 && last > first ? origin.mid(first + 1, last - first - 1) : QString();
  const QString column = last >= 0 ? origin.mid(last + 1) : Field.FieldName();
  if (auto rule = ForColumn(table, column)) return rule;
  // A result column may carry another name than its origin, so a rule under the field's own name
  // is tried second.
  if (column.compare(Field.FieldName(), Qt::CaseInsensitive) != 0)
    if (auto rule = ForColumn(table, Field.FieldName())) return rule;
  // Two zero limits count as no limits set.
  if (const auto* f = dynamic_cast<const TFloatField*>(&Field); f && (f->MinValue() != 0 || f->MaxValue() != 0))
    return TInputRange{f->MinValue(), f->MaxValue(), false};
  switch (Field.DataType()) {
    case ftSmallint: return TInputRange{-32768, 32767, true};
    case ftWord: return TInputRange{0, 65535, true};
    case ftInteger: case ftAutoInc: return TInputRange{-2147483648.0, 2147483647.0, true};
    // Kept just inside the 64-bit bounds, whose upper end a double cannot hold exactly.
    case ftLargeint: return TInputRange{-9.2e18, 9.2e18, true};
    default: return TInputRange{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), false};
  }
}

QString FieldRefusal(const TField& Field, const QString& Text) {
  const auto range = ForField(Field);
  if (!range) return QString();
  QString column = Field.DisplayLabel();
  column.replace(QLatin1Char('~'), QLatin1Char(' '));
  return Refusal(Text, range, column);
}

}  // namespace InputRanges
