/*
 * Holds statement parameters as a variant plus a field type, and finds them by name in an ordered
 * list. The type matters as much as the value: dates and times set through the typed setters are
 * plain doubles, and only FDataType tells AsString how to write them. StorageValue turns the pair
 * into the form meant for the database. TParams owns its parameters through pointers, so a
 * reference to one survives CreateParam but not Assign, which rebuilds the list.
 */
#include "platform/db/DB.h"

#include <QDate>
#include <QDateTime>

#include <type_traits>

using namespace SysUtils;

// Takes the field type from the variant's own type. A type not listed, or an empty variant, leaves
// FDataType as it was, so a type declared earlier survives setting a null. Unsigned 32-bit values
// go to ftLargeint because their upper half does not fit an int.
void TParam::SetValue(const QVariant& v) {
  FValue = v;
  FBound = true;
  switch (v.typeId()) {
    case QMetaType::QString: FDataType = ftString; break;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: FDataType = ftInteger; break;
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: FDataType = ftLargeint; break;
    case QMetaType::Double: case QMetaType::Float: FDataType = ftFloat; break;
    case QMetaType::Bool: FDataType = ftBoolean; break;
    case QMetaType::QDate:
      FValue = QDateToDateTime(v.toDate());
      FDataType = ftDate;
      break;
    case QMetaType::QDateTime:
      FValue = QDateTimeToDateTime(v.toDateTime());
      FDataType = ftDateTime;
      break;
    case QMetaType::QByteArray: FDataType = ftBlob; break;
    default: break;
  }
}

// Only the value goes: type, name and FBound stay, so a parameter that was bound becomes a bound
// null of the same type.
void TParam::Clear() {
  FValue = QVariant();
}

QString TParam::AsString() const {
  if (FValue.isNull()) return QString();
  switch (FDataType) {
    case ftBoolean: return FValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftFloat: case ftCurrency: return FloatToStr(FValue.toDouble());
    case ftDate: return DateToStr(FValue.toDouble());
    case ftTime: return TimeToStr(FValue.toDouble());
    case ftDateTime: return DateTimeToStr(FValue.toDouble());
    default: return FValue.toString();
  }
}

// An empty text is still a value in Qt 6, not a null, so StorageValue hands it on as text; Clear
// is the way to a null.
void TParam::SetAsString(const QString& v) { FValue = v; FDataType = ftString; FBound = true; }
int TParam::AsInteger() const { return FValue.isNull() ? 0 : FValue.toInt(); }
void TParam::SetAsInteger(int v) { FValue = v; FDataType = ftInteger; FBound = true; }
void TParam::SetAsSmallInt(int v) { FValue = v; FDataType = ftSmallint; FBound = true; }
qint64 TParam::AsLargeInt() const { return FValue.isNull() ? 0 : FValue.toLongLong(); }
void TParam::SetAsLargeInt(qint64 v) { FValue = v; FDataType = ftLargeint; FBound = true; }
double TParam::AsFloat() const { return FValue.isNull() ? 0 : FValue.toDouble(); }
void TParam::SetAsFloat(double v) { FValue = v; FDataType = ftFloat; FBound = true; }
void TParam::SetAsCurrency(double v) { FValue = v; FDataType = ftCurrency; FBound = true; }
bool TParam::AsBoolean() const { return !FValue.isNull() && FValue.toBool(); }
void TParam::SetAsBoolean(bool v) { FValue = v; FDataType = ftBoolean; FBound = true; }
TDateTime TParam::AsDateTime() const { return FValue.isNull() ? 0 : FValue.toDouble(); }
void TParam::SetAsDateTime(TDateTime v) { FValue = v; FDataType = ftDateTime; FBound = true; }
void TParam::SetAsDate(TDateTime v) { FValue = v; FDataType = ftDate; FBound = true; }
void TParam::SetAsTime(TDateTime v) { FValue = v; FDataType = ftTime; FBound = true; }
void TParam::SetAsMemo(const QString& v) { FValue = v; FDataType = ftMemo; FBound = true; }
void TParam::SetAsBlob(const QByteArray& v) { FValue = v; FDataType = ftBlob; FBound = true; }

// The parameter takes the field's name as well as its value, while FParamType stays. The value is
// stored without the date conversion of SetValue; StorageValue does that later.
void TParam::AssignField(const TField* f) {
  FName = f->FieldName();
  FDataType = f->DataType() == ftAutoInc ? ftInteger : f->DataType();
  FValue = f->Value();
  FBound = true;
}

void TParam::Assign(const TParam& other) {
  FName = other.FName;
  FDataType = other.FDataType;
  FParamType = other.FParamType;
  FValue = other.FValue;
  FBound = other.FBound;
}

// True becomes -1 and False 0. The value's own type is looked at first, then FDataType, so an
// integer 1 in an ftBoolean parameter also gives -1.
QVariant TParam::StorageValue() const {
  if (FValue.isNull()) return QVariant();
  switch (FValue.typeId()) {
    case QMetaType::Bool: return FValue.toBool() ? -1 : 0;
    case QMetaType::QDate: return QDateToDateTime(FValue.toDate());
    case QMetaType::QDateTime: return QDateTimeToDateTime(FValue.toDateTime());
    default: break;
  }
  if (FDataType == ftBoolean) return FValue.toBool() ? -1 : 0;
  return FValue;
}

// ---------------------------------------------------------------------------------------------------------------

TParam& TParams::Items(int i) {
  if (i < 0 || i >= Count()) throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(i));
  return *FItems[size_t(i)];
}

const TParam& TParams::Items(int i) const {
  if (i < 0 || i >= Count()) throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(i));
  return *FItems[size_t(i)];
}

namespace {

// Whether a parameter's name is the one asked for: a name written in the program (ASCII, as its names are) is
// matched letter by letter, its case folded on the second pass; any other through Qt's comparison.
bool SameName(const QString& own, QAnyStringView name, Qt::CaseSensitivity cs) {
  return name.visit([&](auto v) {
    if constexpr (std::is_same_v<decltype(v), QStringView>) {
      return own.size() == v.size() && QStringView(own).compare(v, cs) == 0;
    } else {
      const qsizetype n = v.size();
      // Read as unsigned, since a plain char may be signed and a byte beyond ASCII would then pass
      // the test below as negative.
      const auto* bytes = reinterpret_cast<const uchar*>(v.data());
      const QChar* chars = own.constData();
      bool ascii = true;
      for (qsizetype i = 0; i < n && ascii; ++i) ascii = bytes[i] < 0x80;
      if (!ascii) return QAnyStringView::compare(own, name, cs) == 0;
      // ASCII has one byte per character, so the lengths can be compared directly, and the loop
      // below stays inside both texts.
      if (own.size() != n) return false;
      for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = chars[i].unicode();
        const char16_t b = bytes[i];
        if (a == b) continue;
        if (cs == Qt::CaseSensitive) return false;
        if (a >= 0x80) return QAnyStringView::compare(own, name, cs) == 0;  // a letter that folds to ASCII
        // Setting bit 0x20 folds 'A' (0x41) to 'a' (0x61), but it also makes '[' and '{' alike,
        // hence the check that the result is a letter.
        if ((a | 0x20) != (b | 0x20) || (b | 0x20) < 'a' || (b | 0x20) > 'z') return false;
      }
      return true;
    }
  });
}

}  // namespace

// An exact spelling wins over an earlier one that differs in case: with "id" and "ID" in the list,
// "ID" finds the second, "Id" the first. Among equal names the first is found; null means none.
TParam* TParams::FindParam(QAnyStringView name) {
  for (auto& p : FItems)
    if (SameName(p->Name(), name, Qt::CaseSensitive)) return p.get();
  for (auto& p : FItems)
    if (SameName(p->Name(), name, Qt::CaseInsensitive)) return p.get();
  return nullptr;
}

TParam& TParams::ParamByName(QAnyStringView name) {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name.toString()));
}

// Names are not checked for duplicates; a second parameter of the same spelling is reached through
// Items, not by name.
TParam& TParams::CreateParam(TFieldType type, const QString& name, TParamType paramType) {
  auto p = std::make_unique<TParam>(name);
  p->SetDataType(type);
  p->SetParamType(paramType);
  FItems.push_back(std::move(p));
  return *FItems.back();
}

// Goes by name, not position: with A and B here and B and C there, only B changes. Assign copies
// the name too, so B also takes the other list's spelling, type and bound state.
void TParams::AssignValues(const TParams& other) {
  for (const auto& o : other.FItems)
    if (TParam* p = FindParam(o->Name())) p->Assign(*o);
}

void TParams::Assign(const TParams& other) {
  // Without this test, clearing the list would empty the source as well.
  if (&other == this) return;
  FItems.clear();
  for (const auto& o : other.FItems) {
    auto p = std::make_unique<TParam>();
    p->Assign(*o);
    FItems.push_back(std::move(p));
  }
}

// Compares position by position, so A=1, B=2 differs from B=2, A=1. Data types and bound states
// are not compared.
bool TParams::IsEqual(const TParams& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Items(i).Name().compare(other.Items(i).Name(), Qt::CaseInsensitive) != 0 ||
        Items(i).Value() != other.Items(i).Value())
      return false;
  return true;
}
