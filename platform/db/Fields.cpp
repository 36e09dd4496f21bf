/*
 * Converts field values between variants, typed C++ values and text, and keeps a dataset's lists
 * of fields, field definitions and index definitions. Typed reads take a value straight from the
 * cells of the dataset's cursor when it holds the field's slot; otherwise they fetch a variant
 * with RawValue and branch on its type. Writes pass through the field class's Coerce, which gives
 * the form to store or throws, and then go to the dataset; stock classes have shorter ways in for
 * typed values. FormatValue works the other way and makes the text to show or to edit. Creating a
 * field from a definition and attaching it to a dataset are separate steps, and attaching needs
 * the dataset closed.
 */
#include "platform/db/DB.h"
#include "platform/rtl/TextCodec.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <cmath>
#include <typeinfo>

using namespace SysUtils;

namespace {

// Byte arrays count as text, so the typed readers and most Coerce methods parse them as
// characters: the bytes "42" become 42 in an integer field.
bool IsTextVariant(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QString || t == QMetaType::QChar || t == QMetaType::QByteArray;
}

// Bool and the date types are left out, so a caller must deal with them before or after this test.
// It matters for Bool: the numeric Coerce methods store true as -1, while a plain number
// conversion gives 1.
bool IsNumberVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// Gives a count of days with the time of day as its fraction: a QTime of 06:00 is 21600000 /
// 86400000 = 0.25. Callers must look at ok, since the 0 returned on failure is also a valid value.
// Texts are refused here; the callers parse them first.
TDateTime VariantToDateTime(const QVariant& v, bool& ok) {
  ok = true;
  switch (v.typeId()) {
    case QMetaType::QDate:
      return QDateToDateTime(v.toDate());
    case QMetaType::QDateTime:
      return QDateTimeToDateTime(v.toDateTime());
    case QMetaType::QTime: {
      const QTime t = v.toTime();
      return t.msecsSinceStartOfDay() / 86400000.0;
    }
    default:
      break;
  }
  // True comes out as 1 here. TFloatField::Coerce wants -1 and so handles Bool before it calls
  // this.
  if (IsNumberVariant(v) || v.typeId() == QMetaType::Bool) return v.toDouble();
  ok = false;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

TField::TField(TFieldType type, const QString& name, int size) : FFieldName(name), FDataType(type), FSize(size) {}

TField::~TField() = default;

// The dataset takes ownership, and the pointer returned is only a view of the field. All checks
// come before the first change, so a refused field is destroyed with its unique_ptr and the
// dataset stays as it was.
TField* TField::Attach(std::unique_ptr<TField> field, TDataSet* dataSet) {
  if (!dataSet) throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(field->FieldName()));
  if (dataSet->Active())
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
  // Both lists are searched because this method adds the field to FOwnedFields only: a field
  // attached earlier may not be in FFields yet, and its name would otherwise be accepted twice.
  // Names are compared without regard to case.
  if (dataSet->FFields.FindField(field->FieldName()) ||
      std::any_of(dataSet->FOwnedFields.begin(), dataSet->FOwnedFields.end(),
                  [&](const auto& f) { return SameText(f->FieldName(), field->FieldName()); }))
    throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(field->FieldName()));
  TField* raw = field.get();
  raw->FDataSet = dataSet;
  // A persistent field never counts as AsMade, even with every other property at its default.
  raw->FPersistent = true;
  dataSet->FOwnedFields.push_back(std::move(field));
  return raw;
}

// Also -1 for a field that has a dataset but is not in its FFields list, as Attach alone leaves
// it.
int TField::Index() const { return FDataSet ? FDataSet->FFields.IndexOf(this) : -1; }

// Moves the field within the dataset's list. An index out of range is clamped to the first or last
// place instead of being refused.
void TField::SetIndex(int index) {
  if (!FDataSet) return;
  std::vector<TField*>& list = FDataSet->FFields.FList;
  const int from = FDataSet->FFields.IndexOf(this);
  if (from < 0) return;
  const int to = std::clamp(index, 0, int(list.size()) - 1);
  if (to == from) return;
  // The index means the place after the move, so it needs no correction for the erased entry:
  // moving A to 2 in A B C D leaves B C D, and inserting at 2 gives B C A D. For the last place
  // the insert position is the end of the shortened list, which insert allows.
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, this);
}

// A width of 0 means none was set, and a default by type is used: a text field takes its size, or
// 20 when it has none.
int TField::DisplayWidth() const {
  if (FDisplayWidth > 0) return FDisplayWidth;
  switch (FDataType) {
    case ftString: case ftFixedChar: case ftWideString: case ftGuid:
      return FSize > 0 ? FSize : 20;
    case ftBoolean:
      return 5;
    case ftDate: case ftTime:
      return 10;
    case ftDateTime:
      return 18;
    default:
      return 10;
  }
}

// True while the field differs in nothing tested here from a newly made one. The texts are tested
// with isNull, not isEmpty, so a label set to an empty but non-null string counts as a change.
// Subclasses with properties of their own extend the test.
bool TField::AsMade() const {
  return FFieldKind == fkData && FVisible && !FPersistent && FDisplayLabel.isNull() && FDisplayWidth == 0 &&
         FDisplayFormat.isNull() && FEditFormat.isNull() && FTag == 0 && !FLookupDataSet &&
         FLookupKeyFields.isNull() && FLookupResultField.isNull() && FKeyFields.isNull() && !FInputRange &&
         !OnChange && !OnValidate && !OnGetText && !OnSetText;
}

// Fields that are not plain data can be written only while the dataset is in its dsCalcFields
// state; data fields follow the dataset's own rule. Read-only wins over both.
bool TField::CanModify() const {
  if (FReadOnly || !FDataSet) return false;
  if (FFieldKind != fkData) return FDataSet->State() == dsCalcFields;
  return FDataSet->CanModify();
}


// Coerce runs before the dataset is called, so a value it refuses leaves the row untouched.
void TField::SetValue(const QVariant& v) {
  if (!FDataSet) throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(FFieldName));
  FDataSet->SetFieldValue(this, Coerce(v));
}

bool TField::IsNull() const { return !FDataSet || FDataSet->FieldIsNull(this); }

// Each Coerce in this file lets a null through, so clearing raises no conversion or range error; a
// field without a dataset still throws.
void TField::Clear() { SetValue(QVariant()); }

// Null when there is nothing earlier to give: no slot in the row, no current row, or a row still
// being inserted.
QVariant TField::OldValue() const {
  if (!FDataSet || FSlot < 0) return QVariant();
  const TDataSet::TRow* row = FDataSet->CurrentRow();
  if (!row || FDataSet->State() == dsInsert) return QVariant();
  return FDataSet->RowValue(*row, FSlot);
}

// The typed readers below take a browsed row's numbers and texts straight from the row store's cells (see
// TDataSet::FieldRaw), without a variant; the results are those the variant would give.

namespace {

// A cell holding a number or nothing, as the typed readers take it (I 0 for a null, 1 or 0 for a Yes/No).
struct TNumberCell {
  TRowStore::TKind Kind = TRowStore::Null;
  qint64 I = 0;
  double D = 0;
};

// False for a text or byte value, which is read through its variant.
bool NumberCell(const TRowStore::TCells& cells, int slot, TNumberCell& out) {
  out.Kind = TRowStore::TKind(cells.Kinds[slot]);
  switch (out.Kind) {
    case TRowStore::Null: return true;
    case TRowStore::Int32:
    case TRowStore::Int64:
    case TRowStore::Bool: out.I = cells.Payloads[slot].I; return true;
    case TRowStore::Double: out.D = cells.Payloads[slot].D; return true;
    default: return false;
  }
}

// The typed setters below give a stock field its stored value straight from the typed value, as its Coerce makes
// it from the value's variant, without the variant's type tests (each a call into Qt, several a value). A field of
// another class (its own Coerce) and any value Coerce would refuse or change go through SetValue.
// The classes' type records are compared by address: equal records of one class in two modules would only send
// the value the general way, while comparing records of different classes by name (what their == does) cost a
// string comparison for every class tried.
template <class... TFieldClass>
bool IsStock(const TField& f) {
  // typeid on a reference gives the object's actual class. A class derived from TStringField
  // therefore does not match, and its own Coerce is still called.
  const std::type_info* t = &typeid(f);
  return ((t == &typeid(TFieldClass)) || ...);
}

bool IsStockFloat(const TField& f) { return IsStock<TFloatField, TCurrencyField>(f); }
bool IsStockDateTime(const TField& f) { return IsStock<TDateTimeField, TDateField, TTimeField>(f); }

}  // namespace

QString TField::AsString() const {
  // The first read of a row (just opened) finds its cells here, so that a text comes without a variant.
  if (FDataSet && !FDataSet->CursorHolds(FSlot)) FDataSet->FindCursor();
  // Tested again because the search above may still leave the cursor without this slot; the value
  // then comes through RawValue.
  if (FDataSet && FDataSet->CursorHolds(FSlot)) {
    const TRowStore::TCells& cells = FDataSet->FCursor.Cells;
    const quint8 kind = cells.Kinds[FSlot];
    if (kind == TRowStore::Null) return QString();
    // Text fields show a text as it is (other fields format their own values).
    const bool plain = FDataType == ftString || FDataType == ftMemo || FDataType == ftFixedChar || FDataType == ftWideString;
    // A text cell in a field of another type, such as ftGuid, goes on to FormatValue like the
    // numbers do.
    if (kind == TRowStore::Text && plain) return TRowStore::String(cells, FSlot);
  }
  // The false asks for the edit form, so a DisplayFormat does not alter the string read here.
  const QVariant v = RawValue();
  return v.isNull() ? QString() : FormatValue(v, false);
}

void TField::SetAsString(const QString& v) {
  // Cut to the field's size, as TStringField::Coerce does.
  if (FDataSet && IsStock<TStringField>(*this)) {
    // A text that fits is shared as it is, without a copy for the cut.
    if (FSize <= 0 || v.size() <= FSize) return FDataSet->SetFieldText(this, v);
    // With a size of 3, "abcd" is stored as "abc". A size of 0 or less means no limit and never
    // gets here.
    return FDataSet->SetFieldText(this, LeftChars(v, FSize));
  }
  SetValue(v);
}

// Reads the wide value first and checks it, so 2147483648 throws instead of wrapping round to a
// negative int.
int TField::AsInteger() const {
  const qint64 v = AsLargeInt();
  if (v < INT_MIN || v > INT_MAX) RangeError(v);
  return int(v);
}

// Each shortcut must hand over the same type the class's Coerce would give, since the variant's
// type is what later readers branch on.
void TField::SetAsInteger(int v) {
  if (FDataSet) {
    // Every int is in an Integer field's range (a small integer's or word's is checked by Coerce).
    if (IsStock<TIntegerField, TAutoIncField>(*this) && FDataType != ftLargeint) return FDataSet->SetFieldInt(this, v);
    // Widened to qint64 first, because TLargeintField::Coerce stores that type and not an int.
    if (IsStock<TLargeintField>(*this)) return FDataSet->SetFieldValue(this, QVariant(qint64(v)));
    if (IsStockFloat(*this)) return FDataSet->SetFieldDouble(this, double(v));
  }
  SetValue(v);
}

qint64 TField::AsLargeInt() const {
  TNumberCell c;
  if (FDataSet && FDataSet->CursorHolds(FSlot) && NumberCell(FDataSet->FCursor.Cells, FSlot, c)) {
    if (c.Kind == TRowStore::Double) return qint64(std::llround(c.D));
    // A Yes/No cell holds 1 or 0, but true must read as -1, the same as in the variant branch
    // below.
    return c.Kind == TRowStore::Bool ? -c.I : c.I;
  }
  const QVariant v = RawValue();
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
  if (IsTextVariant(v)) {
    qint64 r = 0;
    if (!TryStrToInt64(v.toString().trimmed(), r))
      throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return r;
  }
  if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
  return v.toLongLong();
}

// There is no shortcut here: the value may be too large for an integer, small integer or word
// field, and Coerce makes that check.
void TField::SetAsLargeInt(qint64 v) { SetValue(v); }

double TField::AsFloat() const {
  // Numbers straight from the row store; texts and edited values through their variant.
  double number = 0;
  // A field without a dataset reads as 0. When FieldNumber returns true it has filled in the
  // number, and nothing more is needed.
  if (!FDataSet || FDataSet->FieldNumber(this, number)) return number;
  const QVariant v = RawValue();
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
  if (IsTextVariant(v)) {
    double r = 0;
    if (!TryStrToFloat(v.toString().trimmed(), r))
      throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    return r;
  }
  return v.toDouble();
}

void TField::SetAsFloat(double v) {
  // Only the date classes need the finite test: their Coerce refuses NaN and infinity, so such a
  // value is sent through SetValue to get that error.
  if (FDataSet && (IsStockFloat(*this) || (IsStockDateTime(*this) && std::isfinite(v))))
    return FDataSet->SetFieldDouble(this, v);
  SetValue(v);
}

// Any number other than 0 is true, be it 1, -1 or 0.25; a null is false.
bool TField::AsBoolean() const {
  TNumberCell c;
  if (FDataSet && FDataSet->CursorHolds(FSlot) && NumberCell(FDataSet->FCursor.Cells, FSlot, c))
    return c.Kind == TRowStore::Double ? c.D != 0 : c.I != 0;
  const QVariant v = RawValue();
  if (v.isNull()) return false;
  if (IsTextVariant(v)) {
    bool r = false;
    if (!TryStrToBool(v.toString().trimmed(), r))
      throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(v.toString()));
    return r;
  }
  // Doubles are compared before any conversion to an integer, which would turn 0.25 into 0 and so
  // into false.
  if (v.typeId() == QMetaType::Double) return v.toDouble() != 0;
  return v.toLongLong() != 0;
}

void TField::SetAsBoolean(bool v) {
  if (FDataSet && IsStock<TBooleanField>(*this)) return FDataSet->SetFieldBool(this, v);
  SetValue(v);
}

// A null gives 0, which is also a valid date value; only IsNull tells the two apart.
TDateTime TField::AsDateTime() const {
  TNumberCell c;
  if (FDataSet && FDataSet->CursorHolds(FSlot) && NumberCell(FDataSet->FCursor.Cells, FSlot, c))
    return c.Kind == TRowStore::Double ? c.D : double(c.I);  // a Yes/No as 1 or 0, as its variant converts
  const QVariant v = RawValue();
  if (v.isNull()) return 0;
  if (IsTextVariant(v)) return StrToDateTime(v.toString());
  bool ok = false;
  const TDateTime d = VariantToDateTime(v, ok);
  if (!ok) ConvertError(QStringLiteral("DateTime"));
  return d;
}

// Float fields take the day count as a plain number. The finite test is there for the same reason
// as in SetAsFloat.
void TField::SetAsDateTime(TDateTime v) {
  if (FDataSet && (IsStockFloat(*this) || (IsStockDateTime(*this) && std::isfinite(v))))
    return FDataSet->SetFieldDouble(this, v);
  SetValue(v);
}

// A value that is not bytes is given as its edit text in UTF-8: the number 12 comes back as the
// two bytes "12".
QByteArray TField::AsBytes() const {
  const QVariant v = RawValue();
  if (v.isNull()) return QByteArray();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  return AsString().toUtf8();
}

void TField::SetAsBytes(const QByteArray& v) { SetValue(v); }

// An OnGetText handler replaces the formatting completely: its text is used even if it is left
// empty. The last argument is true for display and false for editing, as Text passes it.
QString TField::DisplayText() const {
  QString text;
  if (OnGetText) {
    OnGetText(const_cast<TField*>(this), text, true);
    return text;
  }
  const QVariant v = RawValue();
  // Nulls of the memo and blob types still go to FormatValue, because those classes show a marker
  // such as "(Memo)" for an empty value. Other nulls show nothing.
  return v.isNull() && FDataType != ftMemo && FDataType != ftBlob && FDataType != ftGraphic
             ? QString()
             : FormatValue(v, true);
}

QString TField::Text() const {
  QString text;
  if (OnGetText) {
    OnGetText(const_cast<TField*>(this), text, false);
    return text;
  }
  return AsString();
}

// With an OnSetText handler nothing is stored here; the handler itself has to set the value.
void TField::SetText(const QString& v) {
  if (OnSetText)
    OnSetText(this, v);
  else
    SetAsString(v);
}

// A null that still carries a type becomes the plain empty variant, so a null is stored in one
// form whatever its source. The subclasses do the same.
QVariant TField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  return v;
}

QString TField::FormatValue(const QVariant& v, bool) const { return v.toString(); }

// A refused value names the field as its column shows it: the display label, its title line breaks ("~") as blanks.
QString TField::MessageName() const { return QString(DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char(' ')); }

// Never returns. Callers rely on that and go on as if the value had been converted.
void TField::ConvertError(const QString& typeName) const {
  throw EDatabaseError(QStringLiteral("Field '%1' cannot be converted to type %2").arg(FFieldName, typeName));
}

void TField::RangeError(const QVariant& v) const {
  throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'").arg(v.toString(), MessageName()));
}

// ---------------------------------------------------------------------------------------------------------------

QVariant TStringField::Coerce(const QVariant& v) const {
  // Doubles, Yes/No values and dates get their text from the platform routines instead of Qt's
  // toString, which would write "true" where "True" is wanted.
  if (v.isNull()) return QVariant();
  QString s;
  if (v.typeId() == QMetaType::Double)
    s = FloatToStr(v.toDouble());
  else if (v.typeId() == QMetaType::Bool)
    s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
    // The flag needs no test, since only QDate and QDateTime values reach this branch and both
    // convert.
    bool ok = false;
    s = DateTimeToStr(VariantToDateTime(v, ok));
  } else
    s = v.toString();
  // As the platform's string fields did: the text is cut to the field's size (SQL statements still refuse).
  if (Size() > 0) s = LeftChars(s, Size());
  return s;
}

// Text must be a whole number, and blank text clears the field. Doubles are rounded and true
// becomes -1. Whatever the source, the result passes the range test before it is stored.
QVariant TIntegerField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  qint64 r = 0;
  if (IsTextVariant(v)) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QVariant();
    if (!TryStrToInt64(s, r))
      throw EConvertError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v.toString(), MessageName()));
  } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
    const double d = v.toDouble();
    // Tested before llround, whose result is unspecified for a value that does not fit. The half
    // on either side lets through what may round into range: with a maximum of 2147483647,
    // 2147483647.4 rounds down and is kept, while 2147483647.5 rounds up to 2147483648 and is
    // refused by the range test below.
    if (!std::isfinite(d) || d < double(MinValue()) - 0.5 || d > double(MaxValue()) + 0.5) RangeError(v);
    r = qint64(std::llround(d));
  } else if (v.typeId() == QMetaType::Bool) {
    r = v.toBool() ? -1 : 0;
  } else if (IsNumberVariant(v)) {
    r = v.toLongLong();
  } else {
    ConvertError(QStringLiteral("Integer"));
  }
  if (r < MinValue() || r > MaxValue())
    throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                             .arg(r)
                             .arg(MessageName())
                             .arg(MinValue())
                             .arg(MaxValue()));
  // The cast to int loses nothing only because the range was checked first, so the limits of every
  // type but ftLargeint must lie within int.
  return DataType() == ftLargeint ? QVariant(r) : QVariant(int(r));
}

// DisplayFormat is for display only; the edit text is always plain digits, which Coerce can read
// back.
QString TIntegerField::FormatValue(const QVariant& v, bool display) const {
  if (display && !DisplayFormat().isEmpty()) return FormatFloat(DisplayFormat(), v.toDouble());
  return QString::number(v.toLongLong());
}

// Blank text clears the field, a double is rounded (2.5 to 3) and true is stored as -1, which
// matches what AsLargeInt reads. The result is always a qint64 variant.
QVariant TLargeintField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  if (IsTextVariant(v)) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QVariant();
    qint64 r = 0;
    if (!TryStrToInt64(s, r))
      throw EConvertError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v.toString(), MessageName()));
    return r;
  }
  if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
  if (v.typeId() == QMetaType::Bool) return qint64(v.toBool() ? -1 : 0);
  if (!IsNumberVariant(v)) ConvertError(QStringLiteral("Largeint"));
  return v.toLongLong();
}

QString TLargeintField::FormatValue(const QVariant& v, bool) const { return QString::number(v.toLongLong()); }

// A property added to this class must be tested here too, or a field changed only in that property
// would still count as made.
bool TFloatField::AsMade() const {
  return TField::AsMade() && FPrecision == MadePrecision && FMinValue == 0 && FMaxValue == 0 && !FCurrency;
}

QVariant TFloatField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  if (IsTextVariant(v)) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QVariant();
    double r = 0;
    if (!TryStrToFloat(s, r))
      throw EConvertError(
          QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(v.toString(), MessageName()));
    return InRange(r);
  }
  // Must come before VariantToDateTime, which would give 1 for true instead of -1.
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
  bool ok = false;
  // Numbers and dates both convert here, so a date put into a float field is kept as its day
  // count, and a QTime of 12:00 as 0.5.
  const double d = VariantToDateTime(v, ok);
  if (!ok) ConvertError(QStringLiteral("Float"));
  return InRange(d);
}

// Both limits at 0 mean no limits. Setting one makes the other count at 0: a maximum of 10 alone
// allows 0 to 10. The test is written as "not within" so that NaN, which fails every comparison,
// is refused when limits are set.
QVariant TFloatField::InRange(double v) const {
  if ((FMinValue != 0 || FMaxValue != 0) && !(v >= FMinValue && v <= FMaxValue))
    throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                             .arg(FloatToStr(v), MessageName(), FloatToStr(FMinValue), FloatToStr(FMaxValue)));
  return v;
}

// An explicit format wins over the currency form, and the currency form is used for display only,
// so the edit text stays a plain number that Coerce can parse.
QString TFloatField::FormatValue(const QVariant& v, bool display) const {
  const QString& fmt = display ? DisplayFormat() : EditFormat();
  if (!fmt.isEmpty()) return FormatFloat(fmt, v.toDouble());
  if (display && FCurrency) return FloatToStrF(v.toDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals);
  return FloatToStrF(v.toDouble(), ffGeneral, FPrecision, 0);
}

// Unlike TFloatField this shows the currency form without asking FCurrency, and its edit text has
// 15 digits whatever the field's precision.
QString TCurrencyField::FormatValue(const QVariant& v, bool display) const {
  const QString& fmt = display ? DisplayFormat() : EditFormat();
  if (!fmt.isEmpty()) return FormatFloat(fmt, v.toDouble());
  if (display) return FloatToStrF(v.toDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals);
  return FloatToStrF(v.toDouble(), ffGeneral, 15, 0);
}

bool TBooleanField::AsMade() const { return TField::AsMade() && FDisplayValues.isNull(); }

QVariant TBooleanField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  if (IsTextVariant(v)) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QVariant();
    // The field's own two words are tried before the general ones, so with display values "No;Yes"
    // the text "No" means true. A missing first or second word never matches, because blank text
    // has already returned as null.
    const QStringList parts = (FDisplayValues.isEmpty() ? QStringLiteral("True;False") : FDisplayValues).split(';');
    if (SameText(s, parts.value(0))) return true;
    if (parts.size() > 1 && SameText(s, parts.value(1))) return false;
    bool r = false;
    if (TryStrToBool(s, r)) return r;
    if (SameText(s, QStringLiteral("T")) || SameText(s, QStringLiteral("Y")) || SameText(s, QStringLiteral("Yes")))
      return true;
    if (SameText(s, QStringLiteral("F")) || SameText(s, QStringLiteral("N")) || SameText(s, QStringLiteral("No")))
      return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(v.toString(), MessageName()));
  }
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  // Dates are refused here; any number but 0 is true, 0.25 included.
  if (!IsNumberVariant(v)) ConvertError(QStringLiteral("Boolean"));
  return v.toDouble() != 0;
}

// With a single display word and no semicolon, false shows as an empty text, since value(1) past
// the end gives an empty string.
QString TBooleanField::FormatValue(const QVariant& v, bool) const {
  const QStringList parts = (FDisplayValues.isEmpty() ? QStringLiteral("True;False") : FDisplayValues).split(';');
  return v.toBool() ? parts.value(0) : parts.value(1);
}

// Stores a double counting days. Blank text clears the field, and numbers are taken as day counts:
// 1.5 is noon of day 1.
QVariant TDateTimeField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  if (IsTextVariant(v)) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QVariant();
    TDateTime d = 0;
    // An ftTime field reads its text as a time of day only; the other types accept a date with a
    // time.
    if (DataType() == ftTime ? TryStrToTime(s, d) : TryStrToDateTime(s, d)) return d;
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time for field '%2'").arg(s, MessageName()));
  }
  bool ok = false;
  const TDateTime d = VariantToDateTime(v, ok);
  // NaN and infinity stand for no date, so they are refused here. The shortcuts in SetAsFloat and
  // SetAsDateTime leave them to this test.
  if (!ok || !std::isfinite(d)) ConvertError(QStringLiteral("DateTime"));
  return d;
}

// Without a display format the field's type decides which parts are written; the edit text always
// takes this way.
QString TDateTimeField::FormatValue(const QVariant& v, bool display) const {
  const TDateTime d = v.toDouble();
  if (display && !DisplayFormat().isEmpty()) return FormatDateTime(DisplayFormat(), d);
  switch (DataType()) {
    case ftDate:
      return DateToStr(d);
    case ftTime:
      return TimeToStr(d);
    default:
      return DateTimeToStr(d);
  }
}

// Anything but bytes is stored as its text in UTF-8, which FormatValue decodes again for the edit
// text.
QVariant TBlobField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  if (v.typeId() == QMetaType::QByteArray) return v;
  return v.toString().toUtf8();
}

QString TBlobField::FormatValue(const QVariant& v, bool display) const {
  if (display) {
    // The case of the marker tells whether there is content: a null shows "(Blob)" and a value
    // "(BLOB)", likewise "(Graphic)" and "(GRAPHIC)".
    const QString name = DataType() == ftGraphic ? QStringLiteral("Graphic") : QStringLiteral("Blob");
    return QStringLiteral("(%1)").arg(v.isNull() ? name : name.toUpper());
  }
  return v.typeId() == QMetaType::QByteArray ? TextCodec::FromUtf8(v.toByteArray()) : v.toString();
}

// The file is opened before the field is touched, so a failed open throws and leaves the old value
// in place.
void TBlobField::LoadFromFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
  SetAsBytes(f.readAll());
}

// Opening for writing empties an existing file, and a null field then leaves it with no bytes.
void TBlobField::SaveToFile(const QString& fileName) const {
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly)) throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(fileName));
  f.write(AsBytes());
}

// Bytes are decoded as UTF-8 text and doubles are written by FloatToStr, as in a string field, but
// a memo is not cut to a size.
QVariant TMemoField::Coerce(const QVariant& v) const {
  if (v.isNull()) return QVariant();
  if (v.typeId() == QMetaType::QByteArray) return TextCodec::FromUtf8(v.toByteArray());
  if (v.typeId() == QMetaType::Double) return FloatToStr(v.toDouble());
  return v.toString();
}

QString TMemoField::FormatValue(const QVariant& v, bool display) const {
  if (display) return v.isNull() ? QStringLiteral("(Memo)") : QStringLiteral("(MEMO)");
  return v.toString();
}

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<TField> CreateFieldOfType(TFieldType type, const QString& name, int size) {
  // Only the text types use the size, and 0 or less becomes 20, the same fallback as in
  // DisplayWidth. The caller owns the new field, which has no dataset until it is attached.
  switch (type) {
    case ftString: case ftFixedChar: case ftWideString: case ftGuid:
      return std::make_unique<TStringField>(name, size > 0 ? size : 20, type);
    case ftSmallint:
      return std::make_unique<TSmallintField>(name);
    case ftInteger:
      return std::make_unique<TIntegerField>(name);
    case ftWord:
      return std::make_unique<TWordField>(name);
    case ftAutoInc:
      return std::make_unique<TAutoIncField>(name);
    case ftLargeint:
      return std::make_unique<TLargeintField>(name);
    case ftBoolean:
      return std::make_unique<TBooleanField>(name);
    // The BCD types share the float class, whose Coerce gives a double, so digits beyond a
    // double's precision are lost.
    case ftFloat: case ftBCD: case ftFMTBcd:
      return std::make_unique<TFloatField>(name);
    case ftCurrency:
      return std::make_unique<TCurrencyField>(name);
    case ftDate:
      return std::make_unique<TDateField>(name);
    case ftTime:
      return std::make_unique<TTimeField>(name);
    case ftDateTime: case ftTimeStamp:
      return std::make_unique<TDateTimeField>(name);
    case ftMemo: case ftFmtMemo: case ftOraClob:
      return std::make_unique<TMemoField>(name);
    case ftGraphic:
      return std::make_unique<TGraphicField>(name);
    // The type is passed on because one class serves all of these; otherwise the field could not
    // tell which of them it was made for.
    case ftBlob: case ftBytes: case ftVarBytes: case ftTypedBinary: case ftOraBlob: case ftParadoxOle: case ftDBaseOle:
      return std::make_unique<TBlobField>(name, type);
    default:
      throw EDatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(name));
  }
}

QString FieldTypeName(TFieldType type) {
  // Indexed by the value of the type, so the names must stay in the order of TFieldType; a type
  // added in the middle needs its name at the same place.
  static const char* const names[] = {
      "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date", "Time",
      "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle", "DBaseOle",
      "TypedBinary", "Cursor", "FixedChar", "WideString", "Largeint", "ADT", "Array", "Reference", "DataSet",
      "OraBlob", "OraClob", "Variant", "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd"};
  const int i = int(type);
  return i >= 0 && i < int(std::size(names)) ? QString::fromLatin1(names[i]) : QStringLiteral("Unknown");
}

// ---------------------------------------------------------------------------------------------------------------

void TFields::IndexError(int i) {
  throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(i));
}

TField* TFields::FindField(const QString& name) const {
  // Names of another length never match, case folded or not: that test spares most comparisons.
  for (TField* f : FList)
    if (f->FieldName().size() == name.size() && f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

// For callers that need the field to exist: it throws where FindField returns null, and puts the
// dataset's name in front of the message when it has one.
TField* TFields::FieldByName(const QString& name) const {
  if (TField* f = FindField(name)) return f;
  const QString owner = FDataSet && !FDataSet->Name().isEmpty() ? FDataSet->Name() + QStringLiteral(": ") : QString();
  throw EDatabaseError(owner + QStringLiteral("Field '%1' not found").arg(name));
}

int TFields::IndexOf(const TField* f) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i] == f) return int(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<TField> TFieldDef::CreateField() const {
  auto f = CreateFieldOfType(DataType, Name, Size);
  f->SetRequired(Required);
  return f;
}

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required) {
  return AddDef(std::make_unique<TFieldDef>(name, type, size, required));
}

// A duplicate name, compared without regard to case, throws before the list changes.
TFieldDef& TFieldDefs::AddDef(std::unique_ptr<TFieldDef> def) {
  if (Find(def->Name)) throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def->Name));
  // Numbered from 1 and taken before the item is added: the first definition gets 1, the second 2.
  def->FieldNo = Count() + 1;
  FItems.push_back(std::move(def));
  // Each definition is held by its own pointer, so this reference stays good as more are added.
  // Assign to this list ends it.
  return *FItems.back();
}

TFieldDef* TFieldDefs::Find(const QString& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : FItems[size_t(i)].get();
}

int TFieldDefs::IndexOf(const QString& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TFieldDefs::Assign(const TFieldDefs& other) {
  // Without this test the clear below would destroy the very definitions about to be copied.
  if (&other == this) return;
  FItems.clear();
  for (const auto& d : other.FItems) {
    // Each definition is copied, not shared, so a later change in one list does not reach the
    // other. The copy keeps its FieldNo, which is right because the order is kept too.
    auto copy = std::make_unique<TFieldDef>(*d);
    FItems.push_back(std::move(copy));
  }
  FUpdated = other.FUpdated;
}

// Names are not checked for duplicates as in TFieldDefs, and Find gives the first match. The
// definitions are held by value, so the reference points into the list itself.
TIndexDef& TIndexDefs::Add(const QString& name, const QString& fields, TIndexOptions options) {
  FItems.push_back(TIndexDef{name, fields, options});
  return FItems.back();
}

TIndexDef* TIndexDefs::Find(const QString& name) {
  for (auto& d : FItems)
    if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}
