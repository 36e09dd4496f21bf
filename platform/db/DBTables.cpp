#include "platform/db/DBTables.h"

#include "platform/db/AttachmentHold.h"
#include "platform/db/Engine.h"
#include "platform/rtl/TextCodec.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/LiveSelect.h"
#include "platform/registry/RegistryStore.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <optional>

using namespace SysUtils;

namespace {

const QString AliasKey = QStringLiteral("Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\");
const QString RowIdPrefix = QStringLiteral("__vek_rowid");

QStringList SplitNames(const QString& names) {
  QStringList out;
  for (const QString& n : names.split(';', Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) out << n.trimmed();
  return out;
}

TFieldType FieldTypeOfClass(TColumnClass c) {
  switch (c) {
    case TColumnClass::Text: case TColumnClass::Guid: return ftString;
    case TColumnClass::Memo: return ftMemo;
    case TColumnClass::Integer: return ftInteger;
    case TColumnClass::SmallInt: case TColumnClass::Byte: return ftSmallint;
    case TColumnClass::Counter: return ftAutoInc;
    case TColumnClass::Boolean: return ftBoolean;
    case TColumnClass::Float: case TColumnClass::Single: return ftFloat;
    case TColumnClass::Currency: return ftCurrency;
    case TColumnClass::DateTime: return ftDateTime;
    case TColumnClass::Time: return ftTime;
    case TColumnClass::Binary: return ftBlob;
    case TColumnClass::LargeInt: return ftLargeint;
    default: return ftUnknown;
  }
}

QString Utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The field type of a parameter declared with the engine's type word (as the catalog records it).
TFieldType FieldTypeOfEngineType(const QString& t) {
  static const QHash<QString, TFieldType> types = {
      {"text", ftString},    {"memo", ftMemo},         {"long", ftInteger},   {"counter", ftInteger},
      {"short", ftSmallint}, {"byte", ftSmallint},     {"yesno", ftBoolean},  {"double", ftFloat},
      {"single", ftFloat},   {"currency", ftCurrency}, {"datetime", ftDateTime}, {"longbinary", ftBlob},
      {"guid", ftString}};
  return types.value(t, ftUnknown);
}

// Reads one column of the current row into the field type's stored form.
QVariant ReadValue(sqlite3_stmt* s, int c, TFieldType type) {
  const int storage = sqlite3_column_type(s, c);
  if (storage == SQLITE_NULL) return QVariant();
  switch (type) {
    case ftString: case ftMemo: case ftFixedChar: case ftWideString: case ftGuid: case ftFmtMemo:
      return TextCodec::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    case ftInteger: case ftSmallint: case ftWord: case ftAutoInc:
      if (storage == SQLITE_INTEGER) {
        const qint64 v = sqlite3_column_int64(s, c);
        if (v >= INT_MIN && v <= INT_MAX) return int(v);
        return v;
      }
      if (storage == SQLITE_FLOAT) return int(std::llround(sqlite3_column_double(s, c)));
      break;
    case ftLargeint:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return qint64(sqlite3_column_int64(s, c));
      break;
    case ftBoolean:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return sqlite3_column_double(s, c) != 0;
      break;
    case ftFloat: case ftCurrency: case ftBCD: case ftDate: case ftTime: case ftDateTime: case ftFMTBcd:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return sqlite3_column_double(s, c);
      break;
    case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
    default:
      break;
  }
  // A value of another storage class than the column's type (SQLite does not enforce types): keep it as read.
  switch (storage) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(s, c));
    case SQLITE_FLOAT: return sqlite3_column_double(s, c);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
    default:
      return TextCodec::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
  }
}

// How a column's values go into the row store, from its field type: decided once per read, not per cell.
enum class TStoreAs : quint8 { Text, Integer, Large, Boolean, Real, Bytes, AsStored };

TStoreAs StoreAsOf(TFieldType type) {
  switch (type) {
    case ftString: case ftMemo: case ftFixedChar: case ftWideString: case ftGuid: case ftFmtMemo:
      return TStoreAs::Text;
    case ftInteger: case ftSmallint: case ftWord: case ftAutoInc:
      return TStoreAs::Integer;
    case ftLargeint: return TStoreAs::Large;
    case ftBoolean: return TStoreAs::Boolean;
    case ftFloat: case ftCurrency: case ftBCD: case ftDate: case ftTime: case ftDateTime: case ftFMTBcd:
      return TStoreAs::Real;
    case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary:
      return TStoreAs::Bytes;
    default: return TStoreAs::AsStored;
  }
}

// The values of the current row's columns, as sqlite3_column_value gives them: read through the value instead of
// two or three sqlite3_column_* calls, each of which takes the connection's lock (the connection serves one
// thread, so the unprotected values are safe to read here). A result row lies in consecutive registers of the
// statement (the opcode that returns a row names the first and how many), so after the first column the others
// are found one register's size apart instead of by a call each. That is checked on every row against the last
// column; a row where it does not hold has each value asked for.
class TRowValues {
 public:
  TRowValues(sqlite3_stmt* s, int n) : FStmt(s), FCount(n) {}
  void Row() {
    FFirst = reinterpret_cast<char*>(sqlite3_column_value(FStmt, 0));
    FSpaced = false;
    if (FCount < 2) return;
    if (FStride == 0) FStride = reinterpret_cast<char*>(sqlite3_column_value(FStmt, 1)) - FFirst;
    FSpaced = FStride > 0 &&
              reinterpret_cast<char*>(sqlite3_column_value(FStmt, FCount - 1)) == FFirst + (FCount - 1) * FStride;
  }
  sqlite3_value* operator[](int c) const {
    if (c == 0) return reinterpret_cast<sqlite3_value*>(FFirst);
    return FSpaced ? reinterpret_cast<sqlite3_value*>(FFirst + c * FStride) : sqlite3_column_value(FStmt, c);
  }

 private:
  sqlite3_stmt* FStmt;
  int FCount;
  std::ptrdiff_t FStride = 0;
  char* FFirst = nullptr;
  bool FSpaced = false;
};

// Stores one column's value of the current row as ReadValue reads it, without making a variant.
void StoreColumn(TRowStore& store, TRowStore::TOut rec, int col, sqlite3_value* v, TStoreAs as) {
  const int storage = sqlite3_value_type(v);
  if (storage == SQLITE_NULL) return;  // a new record's cells are Null
  auto text = [&] {
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    store.SetUtf8(rec, col, p, sqlite3_value_bytes(v));
  };
  auto bytes = [&] {
    const char* p = static_cast<const char*>(sqlite3_value_blob(v));
    store.SetBytes(rec, col, p, sqlite3_value_bytes(v));
  };
  switch (as) {
    case TStoreAs::Text: return text();
    case TStoreAs::Integer:
      if (storage == SQLITE_INTEGER) {
        const qint64 i = sqlite3_value_int64(v);
        if (i >= INT_MIN && i <= INT_MAX) return store.SetInt32(rec, col, int(i));
        return store.SetInt64(rec, col, i);
      }
      if (storage == SQLITE_FLOAT) return store.SetInt32(rec, col, int(std::llround(sqlite3_value_double(v))));
      break;
    case TStoreAs::Large:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return store.SetInt64(rec, col, sqlite3_value_int64(v));
      break;
    case TStoreAs::Boolean:
      // An integer is non-zero exactly when it is as a double.
      if (storage == SQLITE_INTEGER) return store.SetBool(rec, col, sqlite3_value_int64(v) != 0);
      if (storage == SQLITE_FLOAT) return store.SetBool(rec, col, sqlite3_value_double(v) != 0);
      break;
    case TStoreAs::Real:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return store.SetDouble(rec, col, sqlite3_value_double(v));
      break;
    case TStoreAs::Bytes: return bytes();
    case TStoreAs::AsStored: break;
  }
  switch (storage) {
    case SQLITE_INTEGER: return store.SetInt64(rec, col, sqlite3_value_int64(v));
    case SQLITE_FLOAT: return store.SetDouble(rec, col, sqlite3_value_double(v));
    case SQLITE_BLOB: return bytes();
    default: return text();
  }
}

// The value as SQLite stores it; currency is kept to its four decimals.
QVariant StorageValue(const QVariant& v, TFieldType type = ftUnknown) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
  if (type == ftCurrency && !v.isNull()) return JetFunctions::RoundHalfEven(v.toDouble(), 4);
  return v;
}

// Binds a value as StorageValue gives it (Yes/No -1/0, currency to four places), without making a variant;
// text goes through one reused buffer.
int BindStored(sqlite3_stmt* s, int index, const QVariant& v, TFieldType type) {
  if (v.isNull()) return sqlite3_bind_null(s, index);
  if (v.typeId() == QMetaType::Bool) return sqlite3_bind_int(s, index, v.toBool() ? -1 : 0);
  if (type == ftCurrency) return sqlite3_bind_double(s, index, JetFunctions::RoundHalfEven(v.toDouble(), 4));
  switch (v.typeId()) {
    case QMetaType::Int: return sqlite3_bind_int(s, index, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(s, index, v.toDouble());
    case QMetaType::QString: {
      static QByteArray buffer;
      const QString& text = *static_cast<const QString*>(v.constData());
      QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
      const qsizetype need = utf8.requiredSpace(text.size());
      if (buffer.size() < need) buffer.resize(std::max(need, qsizetype(256)));
      const char* end = utf8.appendToBuffer(buffer.data(), text);
      return sqlite3_bind_text64(s, index, buffer.constData(), sqlite3_uint64(end - buffer.constData()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default: return BindVariant(s, index, v);
  }
}

// An insert statement bound for one step. The row's texts are encoded into one buffer and bound where they lie:
// SQLite then copies none of them (a bound copy is allocated and freed again per text and row). A kept statement
// keeps its buffer in its entry, which lives as long as the statement is its own (every use of a kept statement
// binds every parameter again, and one found again in the engine's cache is unbound there); a statement not kept
// is unbound before its buffer goes. A statement run to its end is reset as it is used again (the engine resets
// a kept statement as it hands it out), not once more as it ends.
class TRowBinder {
 public:
  // `chars`: the UTF-16 length of all the texts to be bound; `kept` whether the entry stays after the call.
  TRowBinder(TEngine& engine, const QString& sql, sqlite3_stmt*& memo, quint64& generation, std::vector<char>& texts,
             qsizetype chars, bool kept)
      : FStmt(engine.Cached(sql, memo, generation)), FSql(sql), FKept(kept) {
    // As the encoder's requiredSpace gives it, without making one.
    const size_t room = size_t(3 * chars + 3);
    if (texts.size() < room) texts.resize(std::max(room, texts.size() * 2));
    FAt = texts.data();
  }
  ~TRowBinder() {
    if (!FKept) sqlite3_clear_bindings(FStmt);
    if (!FStepped) sqlite3_reset(FStmt);
  }
  TRowBinder(const TRowBinder&) = delete;
  TRowBinder& operator=(const TRowBinder&) = delete;
  sqlite3_stmt* Handle() const { return FStmt; }
  int BindText(int index, QStringView text) {
    // Most texts are ASCII, whose UTF-8 is their bytes; the others go through the encoder.
    char* end = FAt + text.size();
    if (!NarrowAscii(text.utf16(), text.size(), FAt)) [[unlikely]] {
      if (!FUtf8) FUtf8.emplace(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
      end = FUtf8->appendToBuffer(FAt, text);
    }
    const int rc = sqlite3_bind_text64(FStmt, index, FAt, sqlite3_uint64(end - FAt), SQLITE_STATIC, SQLITE_UTF8);
    FAt = end;
    return rc;
  }
  // Raises (the statement reset) when the engine refuses the row.
  void Step() {
    StepStatement(FStmt, FSql);
    FStepped = true;
  }

 private:
  // Narrows ASCII text; false, with `out` partly written, at the first character beyond ASCII.
  static bool NarrowAscii(const char16_t* in, qsizetype len, char* out) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(qint16(0xff80));
    for (; i + 8 <= len; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xffff) return false;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
    }
    if (i + 4 <= len) {
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
      if ((_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) & 0xff) != 0xff) return false;
      const int four = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
      std::memcpy(out + i, &four, sizeof four);
      i += 4;
    }
#endif
    for (; i < len; ++i) {
      if (in[i] >= 0x80) return false;
      out[i] = char(in[i]);
    }
    return true;
  }

  sqlite3_stmt* FStmt;
  const QString& FSql;
  bool FKept;
  bool FStepped = false;
  std::optional<QStringEncoder> FUtf8;
  char* FAt = nullptr;
};

TRegistryStore* RegistryRoot(HKEY root) {
  try {
    return TRegistryStore::Root(root);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

// Follows a master data source on behalf of a detail dataset.
class TMasterLink : public TDataLink {
 public:
  explicit TMasterLink(std::function<void()> changed) : FChanged(std::move(changed)) {}
  QVariantList LastValues;
  bool HasValues = false;

 protected:
  void ActiveChanged() override { FChanged(); }
  void DataSetChanged() override { FChanged(); }
  void DataSetScrolled(int) override { FChanged(); }
  void RecordChanged(TField* field) override {
    if (!field) FChanged();
  }

 private:
  std::function<void()> FChanged;
};

// ---------------------------------------------------------------------------------------------------------------
// TDBDataSet

TDBDataSet::TDBDataSet() = default;

TDBDataSet::~TDBDataSet() {
  if (FDatabase) FDatabase->RemoveDataSet(this);
}

void TDBDataSet::SetDatabaseName(const QString& v) {
  if (v == FDatabaseName) return;
  if (Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
  if (FDatabase) FDatabase->RemoveDataSet(this);
  FDatabase = nullptr;
  FDatabaseName = v;
}

TSession* TDBDataSet::DBSession() const {
  if (!FSessionName.isEmpty())
    if (TSession* s = Sessions().FindSession(FSessionName)) return s;
  return &Session();
}

TDatabase* TDBDataSet::OpenDatabase() {
  if (!FDatabase) {
    if (FDatabaseName.isEmpty())
      throw EDatabaseError(QStringLiteral("%1Missing DatabaseName property").arg(FName.isEmpty() ? QString() : FName + QStringLiteral(": ")));
    FDatabase = DBSession()->OpenDatabase(FDatabaseName);
    FDatabase->AddDataSet(this);
  } else if (!FDatabase->Connected()) {
    FDatabase->Open();
  }
  return FDatabase;
}

bool TDBDataSet::CanModify() const {
  return FLive && !FTargets.empty() && !(FDatabase && FDatabase->ReadOnly());
}

void TDBDataSet::InternalClose() {
  FTargets.clear();
  FLive = false;
}

namespace {

// What a read statement's columns are: names as the fields get them, types, origins, which rowids it carries.
// Learnt once per preparation of the statement and kept with it.
struct TReadShape {
  std::vector<TDataSet::TColumnDesc> Columns;
  std::vector<TFieldType> Types;
  std::vector<bool> Inferred;    // an expression without a declared type: typed from the values read
  std::vector<bool> RowIdAlias;  // an INTEGER PRIMARY KEY counter
  QStringList Tables;
  QStringList Databases;
  QHash<QString, TColumnClass> Classes;  // the translation's expression classes it was made with
  // What every reading of the shape does alike, made at its first reading (see ReadPlan).
  struct TTarget {
    QString Schema, Table;
    int RowIdSlot = -1, RowIdAliasSlot = -1;
    QList<int> Slots;
    QStringList Columns;
  };
  struct TPlan {
    std::vector<TDataSet::TColumnDesc> Columns;  // the columns as a reading gives them (read-only flags set)
    std::vector<TStoreAs> StoreAs;      // how each column is kept
    std::vector<TTarget> Targets;       // the tables a live result edits, in the order they are found
    std::vector<int> ReadOnlyColumns;   // the columns of no target
  };
  mutable std::shared_ptr<const TPlan> Plan;
};

// How each column of a shape is stored, and the tables a live result edits (one per base table whose rowid the
// result carries, a table joined to itself left out as its columns cannot be told apart): the same at every
// reading of the statement, so learnt at its first.
const TReadShape::TPlan& ReadPlan(const TReadShape& shape) {
  if (shape.Plan) return *shape.Plan;
  auto plan = std::make_shared<TReadShape::TPlan>();
  const auto& columns = shape.Columns;
  const int n = int(columns.size());
  plan->StoreAs.resize(size_t(n));
  for (int c = 0; c < n; ++c) plan->StoreAs[size_t(c)] = StoreAsOf(shape.Types[size_t(c)]);
  auto& targets = plan->Targets;
  for (int c = 0; c < n; ++c) {
    if (!columns[size_t(c)].Hidden) continue;
    TReadShape::TTarget t;
    t.Schema = shape.Databases[c];
    t.Table = shape.Tables[c];
    t.RowIdSlot = c;
    if (t.Table.isEmpty()) continue;
    bool twice = false;
    for (const auto& o : targets)
      if (o.Schema == t.Schema && o.Table.compare(t.Table, Qt::CaseInsensitive) == 0) twice = true;
    if (twice) continue;
    targets.push_back(t);
  }
  for (int c = 0; c < n; ++c) {
    const TDataSet::TColumnDesc& d = columns[size_t(c)];
    if (d.Hidden || d.Origin.isEmpty()) continue;
    if (targets.empty()) {
      plan->ReadOnlyColumns.push_back(c);
      continue;
    }
    const int lastDot = d.Origin.lastIndexOf('.');
    const int firstDot = d.Origin.indexOf('.');
    const QString schema = d.Origin.left(firstDot);
    const QString table = d.Origin.mid(firstDot + 1, lastDot - firstDot - 1);
    const QString column = d.Origin.mid(lastDot + 1);
    bool found = false;
    for (auto& t : targets)
      if (t.Schema == schema && t.Table.compare(table, Qt::CaseInsensitive) == 0) {
        t.Slots << c;
        t.Columns << column;
        if (d.Type == ftAutoInc && shape.RowIdAlias[size_t(c)]) t.RowIdAliasSlot = c;
        found = true;
      }
    if (!found) plan->ReadOnlyColumns.push_back(c);
  }
  plan->Columns = columns;
  for (const int c : plan->ReadOnlyColumns) plan->Columns[size_t(c)].ReadOnly = true;
  shape.Plan = plan;
  return *plan;
}

std::shared_ptr<TReadShape> DescribeColumns(sqlite3_stmt* s, const QHash<QString, TColumnClass>* classes) {
  TEngine& engine = TEngine::Instance();
  auto shape = std::make_shared<TReadShape>();
  if (classes) shape->Classes = *classes;
  const int n = sqlite3_column_count(s);
  auto& columns = shape->Columns;
  columns.resize(size_t(n));
  shape->Types.assign(size_t(n), ftUnknown);
  shape->Inferred.assign(size_t(n), false);
  shape->RowIdAlias.assign(size_t(n), false);
  QStringList& tables = shape->Tables;
  for (int c = 0; c < n; ++c) {
    TDataSet::TColumnDesc& d = columns[size_t(c)];
    d.Name = Utf8(sqlite3_column_name(s, c));
    tables << Utf8(sqlite3_column_table_name(s, c));
    shape->Databases << Utf8(sqlite3_column_database_name(s, c));
    const QString origin = Utf8(sqlite3_column_origin_name(s, c));
    if (!origin.isEmpty())
      d.Origin = shape->Databases.last() + QLatin1Char('.') + tables.last() + QLatin1Char('.') + origin;
    else
      d.ReadOnly = true;
    if (d.Name.startsWith(RowIdPrefix)) d.Hidden = true;
    const char* decl = sqlite3_column_decltype(s, c);
    if (decl) {
      int size = 0;
      TColumnClass cls = TEngine::ClassOfDeclType(Utf8(decl), size);
      // An INTEGER PRIMARY KEY counter declares plain INTEGER: the catalog knows it is a counter.
      if (cls == TColumnClass::Integer && qstricmp(decl, "INTEGER") == 0 && !origin.isEmpty()) {
        const auto info = engine.Column(shape->Databases.last(), tables.last(), origin);
        if (info && info->Class == TColumnClass::Counter) {
          cls = TColumnClass::Counter;
          shape->RowIdAlias[size_t(c)] = info->PrimaryKey;
        }
      }
      d.Type = FieldTypeOfClass(cls);
      d.Size = d.Type == ftString ? size : 0;
      if (cls == TColumnClass::Counter) d.ReadOnly = true;
    } else if (classes) {
      d.Type = FieldTypeOfClass(classes->value(d.Name.toLower(), TColumnClass::Unknown));
    }
    if (d.Type == ftUnknown) shape->Inferred[size_t(c)] = true;
    shape->Types[size_t(c)] = d.Type;
  }
  // SQLite numbers repeated names of a "*" ("ClientID:1"); the engine named both by their tables instead.
  static const QRegularExpression numbered(QStringLiteral("^(.+):\\d+$"));
  for (int c = 0; c < n; ++c) {
    const auto m = numbered.match(columns[size_t(c)].Name);
    if (!m.hasMatch()) continue;
    for (int k = 0; k < c; ++k)
      if (columns[size_t(k)].Name.compare(m.captured(1), Qt::CaseInsensitive) == 0) columns[size_t(c)].Name = m.captured(1);
  }
  // Joined duplicates are named Table.Column, so a by-name lookup of the bare name finds neither. One source column
  // selected twice keeps its bare name on the first occurrence; the repeat is numbered below ("CropCode_1").
  const auto source = [&](int c) {
    const TDataSet::TColumnDesc& d = columns[size_t(c)];
    return d.Origin.isEmpty() ? QString() : d.Origin.toLower();
  };
  std::vector<bool> duplicated(size_t(n), false);
  for (int c = 0; c < n; ++c)
    for (int k = 0; k < n; ++k)
      if (k != c && !columns[size_t(c)].Hidden && !columns[size_t(k)].Hidden &&
          columns[size_t(k)].Name.compare(columns[size_t(c)].Name, Qt::CaseInsensitive) == 0 &&
          (source(c).isEmpty() || source(c) != source(k)))
        duplicated[size_t(c)] = true;
  for (int c = 0; c < n; ++c)
    if (duplicated[size_t(c)] && !tables[c].isEmpty())
      columns[size_t(c)].Name = tables[c] + QLatin1Char('.') + columns[size_t(c)].Name;
  for (int c = 0; c < n; ++c) {
    int serial = 1;
    for (int k = 0; k < c; ++k)
      if (columns[size_t(k)].Name.compare(columns[size_t(c)].Name, Qt::CaseInsensitive) == 0) {
        columns[size_t(c)].Name = columns[size_t(c)].Name + QLatin1Char('_') + QString::number(serial++);
        k = -1;
      }
  }
  return shape;
}

}  // namespace

void TDBDataSet::ReadStatement(const QString& sql, const std::function<void(sqlite3_stmt*)>& bind,
                               const QHash<QString, TColumnClass>* classes) {
  if (!FReadMemo) FReadMemo = std::make_unique<TReadMemo>();
  TReadStatement st(sql, FReadMemo.get());
  sqlite3_stmt* s = st.Handle();
  if (bind) bind(s);
  // Stepped before the columns are described: a statement SQLite prepares again after a schema change is
  // re-prepared by its first step, and may then have other columns.
  bool more = st.Step();
  auto shape = std::static_pointer_cast<const TReadShape>(st.Shape());
  if (!shape || shape->Classes != (classes ? *classes : QHash<QString, TColumnClass>())) {
    auto made = DescribeColumns(s, classes);
    st.SetShape(made);
    shape = std::move(made);
  }
  const int n = int(shape->Columns.size());
  const std::vector<bool>& inferred = shape->Inferred;
  const TReadShape::TPlan& plan = ReadPlan(*shape);
  // The last opening's columns are these again when the same statement is read again (and nothing changed
  // them since, as the types taken from the values or a table's catalog do).
  if (FLastColumns == plan.Columns) {
    FColumns.swap(FLastColumns);
    FLastColumns.clear();
  } else {
    FColumns = plan.Columns;
  }
  const std::vector<TStoreAs>& storeAs = plan.StoreAs;
  ForgetCursor();
  FStore.Reset(n, ReadInOrder());
  TRowValues values(s, n);
  while (more) {
    const TRowStore::TOut out = FStore.Append();
    if (n > 0) values.Row();
    for (int c = 0; c < n; ++c) StoreColumn(FStore, out, c, values[c], storeAs[size_t(c)]);
    more = st.Step();
  }
  // A result large enough to spill its cells has read, and often sorted, many pages that it will not read again:
  // the engine gives back those it keeps (the result is done with them) before the rows' entries take their room.
  if (FStore.Spills() && FStore.SpilledBlocks() > 0) sqlite3_db_release_memory(sqlite3_db_handle(s));
  // The rows' entries are made once the count is known: one allocation instead of a growing list.
  const int records = FStore.RecordCount();
  FRows.reserve(FRows.size() + records);
  for (int rec = 0; rec < records; ++rec) FRows.push_back(TRow{NewRowId(), rec, {}});

  // Expression columns take their type from the values read. Integers and texts are read from the store as
  // they are; other values through their variant.
  for (int c = 0; c < n; ++c) {
    if (!inferred[size_t(c)]) continue;
    TColumnDesc& d = FColumns[size_t(c)];
    TFieldType t = ftUnknown;
    bool large = false;
    for (int rec = 0; rec < records; ++rec) {
      TFieldType vt = ftString;
      switch (FStore.Kind(rec, c)) {
        case TRowStore::Null: continue;
        case TRowStore::Int64: {
          vt = ftInteger;
          const qint64 x = FStore.Integer(rec, c);
          if (x < INT_MIN || x > INT_MAX) large = true;
          break;
        }
        case TRowStore::Double: vt = ftFloat; break;
        case TRowStore::Bytes: vt = ftBlob; break;
        default: break;
      }
      if (t == ftUnknown) t = vt;
      else if (t != vt) t = (t == ftInteger && vt == ftFloat) || (t == ftFloat && vt == ftInteger) ? ftFloat : ftString;
    }
    if (t == ftUnknown) t = ftString;
    if (t == ftInteger && large) t = ftLargeint;
    int maxLen = 0;
    if (t == ftString) {
      for (int rec = 0; rec < records; ++rec) {
        const TRowStore::TKind k = FStore.Kind(rec, c);
        if (k == TRowStore::Null) continue;
        const qsizetype len =
            k == TRowStore::Text ? FStore.TextLength(rec, c) : FStore.Value(rec, c).toString().size();
        maxLen = std::max(maxLen, int(len));
      }
      if (maxLen > 255) t = ftMemo;
    }
    d.Type = t;
    d.Size = t == ftString ? std::max(maxLen, 255) : 0;
    for (int rec = 0; rec < records; ++rec) {
      const TRowStore::TKind k = FStore.Kind(rec, c);
      if (k == TRowStore::Null) continue;
      // An integer column holds only Int64 cells; a float column Int64 and Double ones.
      if (t == ftInteger) FStore.SetInt32(rec, c, int(FStore.Integer(rec, c)));
      else if (t == ftFloat && k == TRowStore::Int64) FStore.SetDouble(rec, c, double(FStore.Integer(rec, c)));
      else if ((t == ftString || t == ftMemo) && k != TRowStore::Text) FStore.SetText(rec, c, FStore.Value(rec, c).toString());
    }
  }

  // Live editing: one target per base table whose rowid the result carries (as the shape's plan found them).
  FTargets.clear();
  FTargets.reserve(plan.Targets.size());
  for (const TReadShape::TTarget& p : plan.Targets) {
    TEditTarget t;
    t.Schema = p.Schema;
    t.Table = p.Table;
    t.RowIdSlot = p.RowIdSlot;
    t.Slots = p.Slots;
    t.Columns = p.Columns;
    t.RowIdAliasSlot = p.RowIdAliasSlot;
    FTargets.push_back(std::move(t));
  }
}

void TDBDataSet::DoBeforePost() { TDataSet::DoBeforePost(); }

bool TDBDataSet::CanModifySlot(int slot, const TRow& editRow) const {
  for (const TEditTarget& t : FTargets)
    if (t.Slots.contains(slot)) return !editRow.V.value(t.RowIdSlot).isNull();
  return true;
}

TDBDataSet::TEditTarget& TDBDataSet::InsertTarget(const bool* given) {
  if (FTargets.size() == 1) return FTargets.front();
  TEditTarget* target = nullptr;
  for (TEditTarget& t : FTargets)
    for (int slot : std::as_const(t.Slots))
      if (given[slot]) {
        if (target && target != &t)
          throw EDatabaseError(QStringLiteral("Cannot insert a row into more than one table (%1, %2)")
                                   .arg(target->Table, t.Table));
        target = &t;
      }
  return target ? *target : FTargets.front();
}

quint64 TDBDataSet::AssignedSet(const TEditTarget& target, const bool* given) {
  const int* slots = target.Slots.constData();
  const qsizetype n = std::min(target.Slots.size(), qsizetype(64));
  quint64 assigned = 0;
  for (qsizetype k = 0; k < n; ++k) assigned |= quint64(given[slots[k]]) << k;
  return assigned;
}

TDBDataSet::TEditTarget::TInsert& TDBDataSet::InsertEntry(TEditTarget& target, quint64 assigned, const bool* given,
                                                          TEditTarget::TInsert& unkept) {
  // The text depends only on which columns were assigned: appending many rows builds it once, and binds the
  // values straight from the row.
  // Appending rows assigns the same columns each time: the last text found is tried first.
  TEditTarget::TInsert* insert = &unkept;
  const bool keyed = target.Slots.size() <= 64;
  if (keyed) {
    if (!target.LastInsert || target.LastAssigned != assigned) [[unlikely]] {
      target.LastInsert = &target.Inserts[assigned];  // a new entry may move the others: found again
      target.LastAssigned = assigned;
    }
    insert = target.LastInsert;
  }
  if (insert->Sql.isEmpty()) [[unlikely]] {
    QStringList cols, marks;
    insert->Bound.clear();
    insert->ReadsBack = false;
    for (int k = 0; k < target.Slots.size(); ++k) {
      const int slot = target.Slots[k];
      if (keyed ? !(assigned >> k & 1) : !given[slot]) {
        // The rowid and the counter that is the rowid are known once the row is written.
        if (slot != target.RowIdSlot && slot != target.RowIdAliasSlot) insert->ReadsBack = true;
        continue;
      }
      cols << SqlName(target.Columns[k]);
      marks << QStringLiteral("?");
      insert->Bound.push_back({slot, FColumns[size_t(slot)].Type});
    }
    insert->Sql = cols.isEmpty()
                      ? QStringLiteral("INSERT INTO %1.%2 DEFAULT VALUES").arg(SqlName(target.Schema), SqlName(target.Table))
                      : QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                            .arg(SqlName(target.Schema), SqlName(target.Table), cols.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
  }
  return *insert;
}

void TDBDataSet::InsertFromStore(int rec) {
  TEngine& engine = TEngine::Instance();
  TEngine::TWorkScope scope(FDatabase);
  const int width = FStore.Width();
  const TRowStore::TOut out = FStore.Out(rec);
  const TRowStore::TCells cells{out.Kinds, out.Payloads};
  // Which slots hold a value: as a list by slot only where the row may go to one of several tables, or the
  // table has more columns than a set holds.
  TEditTarget* target = &FTargets.front();
  QVarLengthArray<bool, 64> given;
  quint64 assigned = 0;
  if (FTargets.size() > 1 || target->Slots.size() > 64) {
    given.resize(width);
    for (int slot = 0; slot < width; ++slot) given[slot] = cells.Kinds[slot] != TRowStore::Null;
    target = &InsertTarget(given.data());
    assigned = AssignedSet(*target, given.data());
  } else {
    const int* slots = target->Slots.constData();
    for (qsizetype k = 0, n = target->Slots.size(); k < n; ++k)
      assigned |= quint64(cells.Kinds[slots[k]] != TRowStore::Null) << k;
  }
  TEditTarget::TInsert unkept;
  TEditTarget::TInsert& insert = InsertEntry(*target, assigned, given.data(), unkept);
  if (!target->Settled) [[unlikely]] {
    target->OtherCurrency.clear();
    for (int c = 0; c < width; ++c)
      if (FColumns[size_t(c)].Type == ftCurrency && !target->Slots.contains(c)) target->OtherCurrency.push_back(c);
    target->Settled = true;
  }
  // Currency is kept as written, to four places: the values bound are written back once the row is.
  struct TRounded {
    int Slot;
    double Value;
  };
  QVarLengthArray<TRounded, 8> rounded;
  {
    qsizetype chars = 0;
    for (const TEditTarget::TInsert::TBound& b : insert.Bound)
      if (cells.Kinds[b.Slot] == TRowStore::Text && b.Type != ftCurrency) chars += TRowStore::TextAt(cells, b.Slot).size();
    TRowBinder binder(engine, insert.Sql, insert.Stmt, insert.Generation, insert.Texts, chars, &insert != &unkept);
    sqlite3_stmt* h = binder.Handle();
    int index = 0;
    for (const TEditTarget::TInsert::TBound& b : insert.Bound) {
      const quint8 kind = cells.Kinds[b.Slot];
      const TRowStore::TPayload& p = cells.Payloads[b.Slot];
      ++index;
      int rc = SQLITE_OK;
      if (kind == TRowStore::Bool) {
        rc = sqlite3_bind_int(h, index, p.I != 0 ? -1 : 0);
      } else if (b.Type == ftCurrency) {
        const double v = kind == TRowStore::Double                                ? p.D
                         : kind == TRowStore::Int32 || kind == TRowStore::Int64 ? double(p.I)
                                                                                  : FStore.Value(rec, b.Slot).toDouble();
        const double r = JetFunctions::RoundHalfEven(v, 4);
        rc = sqlite3_bind_double(h, index, r);
        rounded.push_back({b.Slot, r});
      } else if (kind == TRowStore::Text) {
        rc = binder.BindText(index, TRowStore::TextAt(cells, b.Slot));
      } else if (kind == TRowStore::Int32) {
        rc = sqlite3_bind_int(h, index, int(p.I));
      } else if (kind == TRowStore::Double) {
        rc = sqlite3_bind_double(h, index, p.D);
      } else {
        rc = BindStored(h, index, FStore.Value(rec, b.Slot), b.Type);
      }
      if (rc != SQLITE_OK) engine.Fail(insert.Sql);
    }
    binder.Step();
  }
  // The row is written: what the engine gave it goes into its record.
  const qint64 rowid = sqlite3_last_insert_rowid(engine.Handle());
  const int alias = target->RowIdAliasSlot;
  const bool aliasLeft = alias >= 0 && alias != target->RowIdSlot && cells.Kinds[alias] == TRowStore::Null;
  TRowStore::SetInt64(out, target->RowIdSlot, rowid);
  if (aliasLeft) TRowStore::SetInt32(out, alias, int(rowid));
  for (const TRounded& r : rounded) TRowStore::SetDouble(out, r.Slot, r.Value);
  for (int c : target->OtherCurrency) {
    const TRowStore::TKind kind = TRowStore::TKind(cells.Kinds[c]);
    if (kind != TRowStore::Null && kind != TRowStore::Bool)
      FStore.SetDouble(rec, c, JetFunctions::RoundHalfEven(FStore.Value(rec, c).toDouble(), 4));
  }
  if (!insert.ReadsBack) return;
  // Counters and defaults the engine filled, read back as for a row of variants.
  ReadBack(*target, rowid, [&](int slot, QVariant&& v) { FStore.Set(rec, slot, v); });
}

void TDBDataSet::ReadBack(const TEditTarget& target, const QVariant& rowid,
                          const std::function<void(int slot, QVariant&& value)>& put) const {
  if (target.Columns.isEmpty()) return;
  QStringList cols;
  for (const QString& c : target.Columns) cols << SqlName(c);
  TCachedStatement st(QStringLiteral("SELECT %1 FROM %2.%3 WHERE _rowid_ = ?")
                          .arg(cols.join(QStringLiteral(", ")), SqlName(target.Schema), SqlName(target.Table)));
  st.Bind(1, rowid);
  if (st.Step())
    for (int k = 0; k < target.Slots.size(); ++k)
      put(target.Slots[k], ReadValue(st.Handle(), k, FColumns[size_t(target.Slots[k])].Type));
}

void TDBDataSet::InternalPost(TRow& values, const TRow* old) {
  TEngine& engine = TEngine::Instance();
  if (FTargets.empty()) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
  // A new row that holds no variants is written from its record.
  if (!old && values.V.isEmpty() && values.Rec >= 0) return InsertFromStore(values.Rec);
  // Targets whose row must be read back: SQLite filled columns left null (counters, defaults).
  std::vector<TEditTarget*> touched;
  // Currency values an insert has already rounded as it bound them.
  QVarLengthArray<bool, 64> rounded(values.V.size());
  std::fill(rounded.begin(), rounded.end(), false);
  TEngine::TWorkScope scope(FDatabase);
  if (old) {
    struct TUpdate {
      QString Sql;
      QVariantList Binds;
    };
    std::vector<TUpdate> updates;
    for (TEditTarget& t : FTargets) {
      QStringList sets;
      QVariantList binds;
      QString firstColumn;
      for (int k = 0; k < t.Slots.size(); ++k) {
        const int slot = t.Slots[k];
        const QVariant& nv = values.V[slot];
        const QVariant& ov = old->V[slot];
        if (nv.isNull() == ov.isNull() && (nv.isNull() || nv == ov)) continue;
        sets << SqlName(t.Columns[k]) + QStringLiteral(" = ?");
        binds << StorageValue(nv, FColumns[size_t(slot)].Type);
        if (firstColumn.isEmpty()) firstColumn = FColumns[size_t(slot)].Name;
      }
      if (sets.isEmpty()) continue;
      // The missing row of an outer join: its columns are read-only.
      if (old->V[t.RowIdSlot].isNull())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(firstColumn));
      binds << old->V[t.RowIdSlot];
      updates.push_back({QStringLiteral("UPDATE %1.%2 SET %3 WHERE _rowid_ = ?")
                             .arg(SqlName(t.Schema), SqlName(t.Table), sets.join(QStringLiteral(", "))),
                         binds});
    }
    // Several tables change together or not at all.
    const bool several = updates.size() > 1;
    if (several) engine.Exec(QStringLiteral("SAVEPOINT vek_post"));
    try {
      for (const TUpdate& u : updates) {
        TCachedStatement st(u.Sql);
        for (int i = 0; i < u.Binds.size(); ++i) st.Bind(i + 1, u.Binds[i]);
        st.Step();
        if (sqlite3_changes(engine.Handle()) == 0)
          throw EDatabaseError(QStringLiteral("Couldn't perform the edit because another user changed the record."));
      }
    } catch (...) {
      if (several && sqlite3_get_autocommit(engine.Handle()) == 0)
        sqlite3_exec(engine.Handle(), "ROLLBACK TO vek_post; RELEASE vek_post", nullptr, nullptr, nullptr);
      throw;
    }
    if (several) engine.Exec(QStringLiteral("RELEASE vek_post"));
  } else {
    // An insert writes the assigned columns of one table; the others take their defaults. Which slots hold a
    // value is asked once (a variant's null test is a call into Qt, and the loops below ask it of every slot).
    const QList<QVariant>& row = std::as_const(values.V);
    QVarLengthArray<bool, 64> given(row.size());
    for (qsizetype slot = 0; slot < row.size(); ++slot) given[slot] = !TRowStore::IsNullValue(row[slot]);
    TEditTarget* target = &InsertTarget(given.data());
    TEditTarget::TInsert unkept;
    TEditTarget::TInsert* insert = &InsertEntry(*target, AssignedSet(*target, given.data()), given.data(), unkept);
    {
      auto plainText = [&](int slot) {
        return given[slot] && TRowStore::Holds<QString>(row[slot]) && FColumns[size_t(slot)].Type != ftCurrency;
      };
      qsizetype chars = 0;
      for (int slot : std::as_const(target->Slots))
        if (plainText(slot)) chars += static_cast<const QString*>(row[slot].constData())->size();
      TRowBinder binder(engine, insert->Sql, insert->Stmt, insert->Generation, insert->Texts, chars, insert != &unkept);
      sqlite3_stmt* h = binder.Handle();
      int index = 0;
      const QList<int>& slots = target->Slots;
      for (int k = 0; k < slots.size(); ++k) {
        const int slot = slots[k];
        if (!given[slot]) continue;
        const TFieldType type = FColumns[size_t(slot)].Type;
        const QVariant& v = row[slot];
        const void* p = v.constData();
        int rc = SQLITE_OK;
        // As BindStored binds them, the values fields hold told apart without calls into Qt.
        if (plainText(slot)) {
          rc = binder.BindText(++index, *static_cast<const QString*>(p));
        } else if (TRowStore::Holds<bool>(v)) {
          rc = sqlite3_bind_int(h, ++index, *static_cast<const bool*>(p) ? -1 : 0);
        } else if (type == ftCurrency) {
          // Kept as written, to four places (done here once rather than again below).
          const double r = JetFunctions::RoundHalfEven(v.toDouble(), 4);
          rc = sqlite3_bind_double(h, ++index, r);
          TRowStore::MoveInto(values.V[slot], QVariant(r));
          rounded[slot] = true;
        } else if (TRowStore::Holds<int>(v)) {
          rc = sqlite3_bind_int(h, ++index, *static_cast<const int*>(p));
        } else if (TRowStore::Holds<double>(v)) {
          rc = sqlite3_bind_double(h, ++index, *static_cast<const double*>(p));
        } else {
          rc = BindStored(h, ++index, v, type);
        }
        if (rc != SQLITE_OK) engine.Fail(insert->Sql);
      }
      binder.Step();
    }
    const qint64 rowid = sqlite3_last_insert_rowid(engine.Handle());
    TRowStore::MoveInto(values.V[target->RowIdSlot], QVariant(rowid));
    given[target->RowIdSlot] = true;
    if (target->RowIdAliasSlot >= 0 && !given[target->RowIdAliasSlot]) {
      TRowStore::MoveInto(values.V[target->RowIdAliasSlot], QVariant(int(rowid)));
      given[target->RowIdAliasSlot] = true;
    }
    for (int slot : std::as_const(target->Slots))
      if (!given[slot]) {
        touched.push_back(target);
        break;
      }
  }
  // Currency is kept as written: to four places.
  for (size_t c = 0; c < FColumns.size(); ++c)
    if (FColumns[c].Type == ftCurrency && !rounded[qsizetype(c)]) {
      const QVariant& v = std::as_const(values.V)[int(c)];
      if (!v.isNull() && v.typeId() != QMetaType::Bool) values.V[int(c)] = JetFunctions::RoundHalfEven(v.toDouble(), 4);
    }
  // Re-read what was written: counters, defaults and normalised values become visible.
  for (TEditTarget* t : touched)
    ReadBack(*t, values.V[t->RowIdSlot], [&](int slot, QVariant&& v) { values.V[slot] = std::move(v); });
}

void TDBDataSet::InternalDelete(const TRow& row) {
  if (FTargets.empty()) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
  const TEditTarget& t = FTargets.front();
  TEngine::TWorkScope scope(FDatabase);
  TEngine::Instance().Exec(QStringLiteral("DELETE FROM %1.%2 WHERE _rowid_ = ?").arg(SqlName(t.Schema), SqlName(t.Table)),
                           {row.V[t.RowIdSlot]});
}

// ---------------------------------------------------------------------------------------------------------------
// TQuery

namespace {

// Parameter names of a statement in order of first appearance (":name"), skipping strings, names and dates.
QStringList ScanParamNames(const QString& sql) {
  QStringList out;
  const int n = sql.size();
  const QChar* const text = sql.constData();
  int i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == '\'' || c == '"') {
      ++i;
      while (i < n && !(text[i] == c && (i + 1 >= n || text[i + 1] != c))) i += text[i] == c ? 2 : 1;
      ++i;
    } else if (c == '[') {
      while (i < n && text[i] != ']') ++i;
      ++i;
    } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const int e = sql.indexOf(QLatin1String("*/"), i + 2);
      i = e < 0 ? n : e + 2;
    } else if (c == '#') {
      // A date literal may hold ':' (#14:05:30#); anything else starting with '#' is a name.
      int e = i + 1;
      while (e < n && (text[e].isDigit() || QStringLiteral("/:. -apmAPM").contains(text[e]))) ++e;
      i = (e < n && text[e] == '#') ? e + 1 : i + 1;
    } else if (c == ':' && i + 1 < n && text[i + 1] == ':') {
      i += 2;
    } else if (c == ':' && i + 1 < n && (text[i + 1].isLetterOrNumber() || text[i + 1] == '_')) {
      int e = i + 1;
      while (e < n && (text[e].isLetterOrNumber() || text[e] == '_')) ++e;
      const QString name = sql.mid(i + 1, e - i - 1);
      if (!out.contains(name, Qt::CaseInsensitive)) out << name;
      i = e;
    } else {
      ++i;
    }
  }
  return out;
}

// Binds a statement's parameters from a parameter list: by ':name', by '?N' through the translation's names, or
// by position.
// The names of a statement's parameters by index (null for a plain '?'). SQLite looks a name up by walking its
// list from the start, so a statement of many parameters has its names read once per text and kept.
const std::vector<const char*>& RawParamNames(sqlite3_stmt* s, int count) {
  static std::vector<const char*> small;
  struct TNames {
    std::vector<QByteArray> Text;
    std::vector<const char*> Raw;
  };
  static QHash<QByteArray, TNames> kept;
  const auto read = [&](std::vector<const char*>& out) {
    out.resize(size_t(count) + 1);
    for (int i = 1; i <= count; ++i) out[size_t(i)] = sqlite3_bind_parameter_name(s, i);
  };
  if (count <= 16) {
    read(small);
    return small;
  }
  const QByteArray sql(sqlite3_sql(s));
  auto found = kept.find(sql);
  if (found != kept.end() && found->Raw.size() == size_t(count) + 1) return found->Raw;
  if (kept.size() > 256) kept.clear();
  TNames& names = kept[sql];
  std::vector<const char*> raw;
  read(raw);
  names.Text.assign(size_t(count) + 1, QByteArray());
  names.Raw.assign(size_t(count) + 1, nullptr);
  for (int i = 1; i <= count; ++i)
    if (raw[size_t(i)]) {
      names.Text[size_t(i)] = QByteArray(raw[size_t(i)]);
      names.Raw[size_t(i)] = names.Text[size_t(i)].constData();
    }
  return names.Raw;
}

// Binds a parameter's value as its StorageValue gives it: the whole numbers and doubles parameters mostly hold
// straight from the value, without the copy.
int BindParam(sqlite3_stmt* s, int index, const TParam& p) {
  const QVariant& v = p.Value();
  if (p.DataType() != ftBoolean && !TRowStore::IsNullValue(v)) {
    if (TRowStore::Holds<int>(v)) return sqlite3_bind_int64(s, index, *static_cast<const int*>(v.constData()));
    if (TRowStore::Holds<qint64>(v)) return sqlite3_bind_int64(s, index, *static_cast<const qint64*>(v.constData()));
    if (TRowStore::Holds<double>(v)) return sqlite3_bind_double(s, index, *static_cast<const double*>(v.constData()));
  }
  return BindVariant(s, index, p.StorageValue());
}

void BindParams(sqlite3_stmt* s, TParams& params, const TTranslation& t) {
  const QStringList& names = t.ParamNames;
  const int count = sqlite3_bind_parameter_count(s);
  const std::vector<const char*>& raws = RawParamNames(s, count);
  // A statement run for every record binds here each time: names are read without copies, and a parameter is
  // looked for first at its own place in the list, where the text's order puts it (the same name as written
  // told before the comparison that folds case).
  auto named = [&](const QString& name, int place) -> TParam* {
    if (place >= 0 && place < params.Count()) {
      const QString& own = params[place].Name();
      if (own == name || own.compare(name, Qt::CaseInsensitive) == 0) return &params[place];
    }
    return params.FindParam(name);
  };
  static const QString none;
  for (int i = 1; i <= count; ++i) {
    const char* raw = raws[size_t(i)];
    const QString* nameOf = &none;
    QString name;
    TParam* p = nullptr;
    if (raw && (raw[0] == ':' || raw[0] == '@' || raw[0] == '$')) {
      // A name in ASCII, as the program's are, is matched at its place without making a string of it.
      const char* given = raw + 1;
      bool ascii = true;
      for (const char* c = given; *c && ascii; ++c) ascii = quint8(*c) < 0x80;
      if (ascii && i - 1 < params.Count() &&
          params[i - 1].Name().compare(QLatin1StringView(given), Qt::CaseInsensitive) == 0) {
        p = &params[i - 1];
      } else {
        name = QString::fromUtf8(given);
        p = named(name, i - 1);
      }
    } else if (raw && raw[0] == '?' && raw[1] != 0) {
      // SQLite's numbers are small and plain digits: read here rather than through the C library's locale-aware
      // parser, which every parameter of every opening asked.
      int number = 0;
      for (const char* c = raw + 1; *c >= '0' && *c <= '9'; ++c) number = number * 10 + (*c - '0');
      // Literals the engine lifted out of the text follow the statement's own parameters.
      if (const int literal = number - 1 - int(names.size()); literal >= 0 && literal < t.Literals.size()) {
        if (BindVariant(s, i, t.Literals[literal]) != SQLITE_OK) TEngine::Instance().Fail(Utf8(sqlite3_sql(s)));
        continue;
      }
      if (number >= 1 && number <= names.size()) {
        nameOf = &names[number - 1];
        p = named(*nameOf, number - 1);
      }
    } else {
      if (i - 1 < names.size()) nameOf = &names[i - 1];
      if (nameOf->isEmpty() && i <= params.Count()) p = &params[i - 1];
      else if (!nameOf->isEmpty()) p = named(*nameOf, i - 1);
    }
    if (!p) {
      const QString& shown = name.isEmpty() ? *nameOf : name;
      throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(shown.isEmpty() ? Utf8(raw) : shown));
    }
    const int rc = BindParam(s, i, *p);
    if (rc != SQLITE_OK) TEngine::Instance().Fail(Utf8(sqlite3_sql(s)));
  }
}

}  // namespace

TQuery::TQuery() : FSQL(std::make_unique<TStringList>()) {
  FSQL->OnChange = [this](TStringList&) {
    if (Active()) Close();
    FTranslation.reset();
    FPrepared = false;
    SyncParams();
  };
}

TQuery::~TQuery() {
  FMasterLink.reset();
  if (Active()) {
    try {
      Close();
    } catch (...) {
    }
  }
}

TStringList& TQuery::SQL() { return *FSQL; }

void TQuery::SetSQL(const QString& text) { FSQL->SetText(text); SyncParams(); }

QString TQuery::SQLText() const { return FSQL->Text(); }

void TQuery::SyncParams() {
  const QString& text = FSQL->Text();
  if (TColumnDesc::SameString(text, FParsedText) && (FParams.Count() > 0 || text.isEmpty() || FParsedNone)) return;
  FParsedText = text;
  // The parameters a text names, kept by text: a statement run row by row builds a query for each row.
  struct TNamed {
    QList<QPair<QString, QString>> Declared;
    QStringList Scanned;
  };
  thread_local QHash<QString, TNamed> named;
  auto found = named.constFind(text);
  if (found == named.constEnd()) {
    if (named.size() >= 512) named.clear();
    found = named.insert(text, {SqlTranslator::DeclaredParameters(text), ScanParamNames(text)});
  }
  TParams fresh;
  // A PARAMETERS clause declares its parameters with their types, ahead of any ':name' of the text.
  for (const auto& [name, engineType] : found->Declared)
    if (!fresh.FindParam(name)) fresh.CreateParam(FieldTypeOfEngineType(engineType), name);
  for (const QString& name : found->Scanned)
    if (!fresh.FindParam(name)) fresh.CreateParam(ftUnknown, name);
  FParsedNone = fresh.Count() == 0;
  fresh.AssignValues(FParams);
  FParams.Assign(fresh);
}

const TTranslation& TQuery::Translation() {
  const QString& text = FSQL->Text();
  const QString& schema = OpenDatabase()->Schema();
  TEngine& engine = TEngine::Instance();
  // A query run again keeps its translation while the engine's translations stand (one that depends on the
  // moment, today's date, is made again).
  if (!FTranslation || !FTranslation->Cacheable || !TColumnDesc::SameString(FTranslatedText, text) ||
      !TColumnDesc::SameString(FTranslatedSchema, schema) || FTranslationGeneration != engine.TranslationGeneration()) {
    FTranslation = engine.Translate(text, schema);
    FTranslatedText = text;
    FTranslatedSchema = schema;
    FTranslationGeneration = engine.TranslationGeneration();
  }
  return *FTranslation;
}

void TQuery::Prepare() {
  SyncParams();
  Translation();
  FPrepared = true;
}

void TQuery::UnPrepare() {
  FTranslation.reset();
  FPrepared = false;
}

void TQuery::SetDataSource(TDataSource* v) {
  if (v && v->DataSet() == this)
    throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  FDataSource = v;
  if (!v) {
    FMasterLink.reset();
    return;
  }
  FMasterLink = std::make_unique<TMasterLink>([this] { MasterChanged(); });
  FMasterLink->SetDataSource(v);
}

void TQuery::FillParamsFromMaster() {
  if (!FDataSource || !FDataSource->DataSet() || !FDataSource->DataSet()->Active()) return;
  TDataSet* master = FDataSource->DataSet();
  for (int i = 0; i < FParams.Count(); ++i) {
    TParam& p = FParams[i];
    if (TField* f = master->FindField(p.Name())) p.AssignField(f);
  }
}

void TQuery::MasterChanged() {
  if (!Active() || State() == dsEdit || State() == dsInsert) return;
  QVariantList now;
  if (FDataSource && FDataSource->DataSet() && FDataSource->DataSet()->Active())
    for (int i = 0; i < FParams.Count(); ++i)
      if (TField* f = FDataSource->DataSet()->FindField(FParams[i].Name())) now << f->Value();
  if (FMasterLink->HasValues && now == FMasterLink->LastValues) return;
  RereadRows();
  First();
}

void TQuery::InternalOpen() {
  TDatabase* db = OpenDatabase();
  SyncParams();
  FillParamsFromMaster();
  if (FMasterLink) {
    FMasterLink->LastValues.clear();
    if (FDataSource && FDataSource->DataSet() && FDataSource->DataSet()->Active())
      for (int i = 0; i < FParams.Count(); ++i)
        if (TField* f = FDataSource->DataSet()->FindField(FParams[i].Name())) FMasterLink->LastValues << f->Value();
    FMasterLink->HasValues = true;
  }
  // Held for the whole opening (not copied: its lists are read as they are).
  Translation();
  const std::shared_ptr<const TTranslation> held = FTranslation;
  const TTranslation& t = *held;
  TEngine& engine = TEngine::Instance();
  engine.SetDefaultSchema(db->Schema());
  auto bind = [&](sqlite3_stmt* s) { BindParams(s, FParams, t); };
  if (t.Kind != TStatementKind::Select && t.Kind != TStatementKind::CrossTab)
    throw EDatabaseError(QStringLiteral("Error creating cursor handle: the statement returns no rows\n%1").arg(SQLText()));
  if (t.Statements.isEmpty() && !t.Pivot) throw EDatabaseError(QStringLiteral("No SQL statement available"));
  for (int i = 0; i + 1 < t.Statements.size(); ++i) {
    TStatement st(engine.Handle(), t.Statements[i]);
    bind(st.Handle());
    while (st.Step()) {
    }
  }
  FLive = false;
  if (t.Kind == TStatementKind::CrossTab && t.Pivot) {
    QStringList keys = t.Pivot->FixedKeys;
    if (keys.isEmpty()) {
      TStatement st(engine.Handle(), t.Pivot->KeysSql);
      bind(st.Handle());
      while (st.Step()) {
        const QVariant v = ReadValue(st.Handle(), 0, ftString);
        keys << (v.isNull() ? QStringLiteral("<>") : v.toString());
      }
    }
    ReadStatement(t.Pivot->BuildSql(keys), bind, &t.ExprClasses);
    FTargets.clear();
    return;
  }
  const QString& last = t.Statements.last();
  if (FRequestLive) {
    const QString live = LiveSelect::AddRowIds(last, RowIdPrefix);
    if (!live.isEmpty()) {
      try {
        ReadStatement(live, bind, &t.ExprClasses);
        FLive = true;
        return;
      } catch (const EDBEngineError&) {
        ForgetCursor();
        FRows.clear();  // the table has no rowid (a view): read-only result
        FStore.Clear();
      }
    }
  }
  ReadStatement(last, bind, &t.ExprClasses);
  FTargets.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// TRowReader

TRowReader::TRowReader(TQuery& query) {
  TDatabase* db = query.OpenDatabase();
  query.SyncParams();
  query.FillParamsFromMaster();
  const TTranslation& t = query.Translation();
  if (t.Kind != TStatementKind::Select || t.Statements.isEmpty())
    throw EDatabaseError(QStringLiteral("Error creating cursor handle: the statement returns no rows\n%1").arg(query.SQLText()));
  TEngine& engine = TEngine::Instance();
  engine.SetDefaultSchema(db->Schema());
  for (int i = 0; i + 1 < t.Statements.size(); ++i) {
    TStatement st(engine.Handle(), t.Statements[i]);
    BindParams(st.Handle(), query.Params(), t);
    while (st.Step()) {
    }
  }
  FStatement = std::make_unique<TReadStatement>(t.Statements.last());
  sqlite3_stmt* s = FStatement->Handle();
  BindParams(s, query.Params(), t);
  // Stepped before the columns are described, as a dataset's read is (a re-preparation may change them).
  FHasRow = FStatement->Step();
  const auto shape = DescribeColumns(s, &t.ExprClasses);
  for (size_t c = 0; c < shape->Columns.size(); ++c) {
    if (shape->Columns[c].Hidden) continue;
    FNames.push_back(shape->Columns[c].Name);
    FSlots.push_back(int(c));
    TFieldType type = shape->Types[c];
    // An expression without a declared type: typed by its first value, as a dataset types it from all of them.
    if (shape->Inferred[c]) {
      switch (FHasRow ? sqlite3_column_type(s, int(c)) : SQLITE_NULL) {
        case SQLITE_INTEGER: type = ftInteger; break;
        case SQLITE_FLOAT: type = ftFloat; break;
        case SQLITE_BLOB: type = ftBlob; break;
        default: type = ftString; break;
      }
    }
    FTypes.push_back(type);
  }
}

TRowReader::~TRowReader() = default;

bool TRowReader::Next() {
  if (FFirst) {
    FFirst = false;
    return FHasRow;
  }
  if (FHasRow) FHasRow = FStatement->Step();
  return FHasRow;
}

QVariant TRowReader::Value(int i) const {
  if (!FHasRow || FFirst || i < 0 || i >= FieldCount()) return QVariant();
  return ReadValue(FStatement->Handle(), FSlots[size_t(i)], FTypes[size_t(i)]);
}

bool TQuery::CanModify() const { return FRequestLive && TDBDataSet::CanModify(); }

void TQuery::ExecSQL() {
  TDatabase* db = OpenDatabase();
  TEngine::TWorkScope scope(db);
  SyncParams();
  FillParamsFromMaster();
  Translation();
  const std::shared_ptr<const TTranslation> held = FTranslation;
  const TTranslation& t = *held;
  TEngine& engine = TEngine::Instance();
  engine.SetDefaultSchema(db->Schema());
  QStringList statements = t.Statements;
  if (t.Kind == TStatementKind::CrossTab && t.Pivot) statements = QStringList{t.Pivot->KeysSql};
  FRowsAffected = 0;
  for (const QString& sql : statements) {
    TCachedStatement st(sql);
    BindParams(st.Handle(), FParams, t);
    while (st.Step()) {
    }
    FRowsAffected = sqlite3_changes(engine.Handle());
  }
  if (t.Kind == TStatementKind::DDL || t.Kind == TStatementKind::SelectInto) {
    engine.ForgetChangedTranslations();
    FTranslation.reset();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// TTable

TTable::TTable() { FIndexDefs.FDataSet = this; }

TTable::~TTable() {
  FMasterLink.reset();
  if (Active()) {
    try {
      Close();
    } catch (...) {
    }
  }
}

void TTable::SetTableName(const QString& v) {
  if (Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
  FTableName = v;
}

void TTable::SetIndexName(const QString& v) {
  FIndexName = v;
  FIndexFieldNames.clear();
  if (Active()) {
    CheckBrowseMode();
    RereadRows();
    First();
  }
}

void TTable::SetIndexFieldNames(const QString& v) {
  FIndexFieldNames = v;
  FIndexName.clear();
  if (Active()) {
    CheckBrowseMode();
    RereadRows();
    First();
  }
}

void TTable::SetMasterSource(TDataSource* v) {
  if (v && v->DataSet() == this) throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  FMasterSource = v;
  if (!v) {
    FMasterLink.reset();
  } else {
    FMasterLink = std::make_unique<TMasterLink>([this] { MasterChanged(); });
    FMasterLink->SetDataSource(v);
  }
  if (Active()) MasterChanged();
}

void TTable::SetMasterFields(const QString& v) {
  FMasterFields = v;
  if (Active() && FMasterLink) {
    FMasterLink->HasValues = false;
    MasterChanged();
  }
}

QString TTable::Schema() { return OpenDatabase()->Schema(); }

QString TTable::QualifiedName() { return SqlName(Schema()) + QLatin1Char('.') + SqlName(FTableName); }

QStringList TTable::OrderFields() {
  if (!FIndexFieldNames.isEmpty()) return SplitNames(FIndexFieldNames);
  if (!FIndexName.isEmpty()) {
    const auto idx = TEngine::Instance().Index(Schema(), FTableName, FIndexName);
    if (!idx) throw EDatabaseError(QStringLiteral("Index '%1' not found in table '%2'").arg(FIndexName, FTableName));
    return idx->Fields;
  }
  return QStringList();
}

void TTable::MasterChanged() {
  if (!Active() || !FMasterLink || State() == dsEdit || State() == dsInsert) return;
  QVariantList now;
  TDataSet* master = FMasterSource ? FMasterSource->DataSet() : nullptr;
  if (master && master->Active() && !master->IsEmpty())
    for (const QString& f : SplitNames(FMasterFields)) now << master->FieldByName(f)->Value();
  if (FMasterLink->HasValues && now == FMasterLink->LastValues) return;
  RereadRows();
  First();
}

void TTable::InternalOpen() {
  if (FTableName.isEmpty()) throw EDatabaseError(QStringLiteral("%1: Missing TableName property").arg(FName));
  TDatabase* db = OpenDatabase();
  TEngine& engine = TEngine::Instance();
  const QString schema = db->Schema();
  if (!engine.TableExists(schema, FTableName))
    throw EDatabaseError(QStringLiteral("Table '%1' does not exist").arg(FTableName));
  QString sql = QStringLiteral("SELECT _rowid_ AS %1, * FROM %2").arg(SqlName(RowIdPrefix + QLatin1Char('0')), QualifiedName());
  QVariantList binds;
  bool noRows = false;
  if (FMasterLink) {
    const QStringList masterFields = SplitNames(FMasterFields);
    QStringList detailFields = OrderFields();
    if (detailFields.size() < masterFields.size()) detailFields = masterFields;
    TDataSet* master = FMasterSource ? FMasterSource->DataSet() : nullptr;
    FMasterLink->LastValues.clear();
    if (!masterFields.isEmpty()) {
      if (!master || !master->Active() || master->IsEmpty()) {
        noRows = true;
      } else {
        QStringList conds;
        for (int i = 0; i < masterFields.size(); ++i) {
          const QVariant v = master->FieldByName(masterFields[i])->Value();
          FMasterLink->LastValues << v;
          if (v.isNull()) {
            noRows = true;
          }
          conds << SqlName(detailFields[i]) + QStringLiteral(" = ?");
          binds << StorageValue(v);
        }
        sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
      }
    }
    FMasterLink->HasValues = true;
  }
  QStringList order;
  bool descending = false;
  if (FIndexFieldNames.isEmpty() && !FIndexName.isEmpty()) {
    const auto idx = engine.Index(schema, FTableName, FIndexName);
    if (!idx) throw EDatabaseError(QStringLiteral("Index '%1' not found in table '%2'").arg(FIndexName, FTableName));
    order = idx->Fields;
    descending = idx->Descending;
  } else if (!FIndexFieldNames.isEmpty()) {
    order = SplitNames(FIndexFieldNames);
  } else {
    for (const TIndexInfo& i : engine.Indexes(schema, FTableName))
      if (i.Primary) order = i.Fields;
  }
  QStringList orderSql;
  for (const QString& f : order) orderSql << SqlName(f) + (descending ? QStringLiteral(" DESC") : QString());
  orderSql << QStringLiteral("_rowid_");
  sql += QStringLiteral(" ORDER BY ") + orderSql.join(QStringLiteral(", "));
  if (noRows) sql += QStringLiteral(" LIMIT 0");
  ReadStatement(sql, [&](sqlite3_stmt* s) {
    for (int i = 0; i < binds.size(); ++i) BindVariant(s, i + 1, binds[i]);
  });
  FLive = true;
  // The catalog adds what declared types cannot say.
  const std::vector<TColumnInfo> info = engine.Columns(schema, FTableName);
  for (TColumnDesc& d : FColumns)
    for (const TColumnInfo& c : info)
      if (c.Name.compare(d.Name, Qt::CaseInsensitive) == 0) {
        if (c.Class == TColumnClass::Time) d.Type = ftTime;
        d.Required = c.Required && c.Class != TColumnClass::Counter;
      }
}

bool TTable::CanModify() const { return !FReadOnly && TDBDataSet::CanModify(); }

void TTable::DoOnNewRecord() {
  // A detail's new rows carry the master's key.
  if (FMasterLink && FMasterSource && FMasterSource->DataSet() && FMasterSource->DataSet()->Active()) {
    const QStringList masterFields = SplitNames(FMasterFields);
    QStringList detailFields = OrderFields();
    if (detailFields.size() < masterFields.size()) detailFields = masterFields;
    for (int i = 0; i < masterFields.size(); ++i)
      FieldByName(detailFields[i])->SetValue(FMasterSource->DataSet()->FieldByName(masterFields[i])->Value());
  }
  TDataSet::DoOnNewRecord();
}

void TTable::InternalInitFieldDefs() {
  if (Active()) {
    TDataSet::InternalInitFieldDefs();
    return;
  }
  TEngine& engine = TEngine::Instance();
  const QString schema = Schema();
  FieldDefs().Clear();
  for (const TColumnInfo& c : engine.Columns(schema, FTableName)) {
    TFieldDef& d = FieldDefs().Add(c.Name, FieldTypeOfClass(c.Class), c.Class == TColumnClass::Text || c.Class == TColumnClass::Guid ? c.Size : 0,
                                   c.Required && c.Class != TColumnClass::Counter);
    d.DefaultValue = c.DefaultValue;
  }
}

void TTable::InternalUpdateIndexDefs() {
  FIndexDefs.FItems.clear();
  for (const TIndexInfo& i : TEngine::Instance().Indexes(Schema(), FTableName)) {
    TIndexOptions o;
    if (i.Primary) o.Include(ixPrimary);
    if (i.Unique) o.Include(ixUnique);
    if (i.Descending) o.Include(ixDescending);
    FIndexDefs.FItems.push_back(TIndexDef{i.Name, i.Fields.join(';'), o});
  }
}

namespace {

QString DeclaredTypeOf(const TFieldDef& d, bool soleKeyCounter) {
  switch (d.DataType) {
    case ftString: case ftFixedChar: case ftWideString:
      return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(d.Size > 0 ? d.Size : 255);
    case ftGuid: return QStringLiteral("TEXT(40) COLLATE NOCASE");
    case ftMemo: case ftFmtMemo: return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case ftInteger: case ftWord: return QStringLiteral("LONG");
    case ftLargeint: return QStringLiteral("BIGINT");
    case ftSmallint: return QStringLiteral("SHORT");
    case ftAutoInc: return soleKeyCounter ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("COUNTER");
    case ftBoolean: return QStringLiteral("YESNO");
    case ftFloat: case ftBCD: case ftFMTBcd: return QStringLiteral("DOUBLE");
    case ftCurrency: return QStringLiteral("CURRENCY");
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return QStringLiteral("DATETIME");
    case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary: return QStringLiteral("LONGBINARY");
    // A computed column of a table made by SELECT ... INTO has no type: its copy has none either and keeps the
    // values as they are.
    case ftUnknown: return QString();
    default: throw EDatabaseError(QStringLiteral("Field '%1' has a type that cannot be stored").arg(d.Name));
  }
}

QString EngineTypeOf(TFieldType t) {
  switch (t) {
    case ftString: case ftFixedChar: case ftWideString: return QStringLiteral("text");
    case ftGuid: return QStringLiteral("guid");
    case ftMemo: case ftFmtMemo: return QStringLiteral("memo");
    case ftSmallint: return QStringLiteral("short");
    case ftAutoInc: return QStringLiteral("counter");
    case ftBoolean: return QStringLiteral("yesno");
    case ftFloat: case ftBCD: case ftFMTBcd: return QStringLiteral("double");
    case ftCurrency: return QStringLiteral("currency");
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return QStringLiteral("datetime");
    case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary: return QStringLiteral("longbinary");
    default: return QStringLiteral("long");
  }
}

}  // namespace

void TTable::CreateTable() {
  if (Active()) Close();
  if (FieldDefs().Count() == 0) throw EDatabaseError(QStringLiteral("Table '%1': no field definitions").arg(FTableName));
  TEngine& engine = TEngine::Instance();
  const QString schema = Schema();
  if (engine.TableExists(schema, FTableName)) DeleteTable();

  const TIndexDef* primary = nullptr;
  for (int i = 0; i < FIndexDefs.Count(); ++i)
    if (FIndexDefs[i].Options.Contains(ixPrimary)) primary = &FIndexDefs[i];
  const QStringList primaryFields = primary ? SplitNames(primary->Fields) : QStringList();

  QStringList cols;
  QList<const TFieldDef*> booleans, counters;
  bool soleKeyUsed = false;
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const TFieldDef& d = FieldDefs()[i];
    bool soleKey = false;
    if (d.DataType == ftAutoInc) {
      soleKey = !soleKeyUsed && (primaryFields.isEmpty() || (primaryFields.size() == 1 &&
                                                             primaryFields[0].compare(d.Name, Qt::CaseInsensitive) == 0));
      soleKeyUsed = soleKeyUsed || soleKey;
      if (!soleKey) counters << &d;
    }
    QString col = SqlName(d.Name) + QLatin1Char(' ') + DeclaredTypeOf(d, soleKey);
    if (d.Required && d.DataType != ftAutoInc) col += QStringLiteral(" NOT NULL");
    if (!d.DefaultValue.isEmpty()) col += QStringLiteral(" DEFAULT (%1)").arg(d.DefaultValue);
    // SQL that writes text longer than the column raises, as the engine did (string fields cut it before).
    if ((d.DataType == ftString || d.DataType == ftFixedChar || d.DataType == ftWideString) && d.Size > 0)
      col += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                 .arg(SqlName(QStringLiteral("%1 is longer than %2 characters").arg(d.Name).arg(d.Size)), SqlName(d.Name))
                 .arg(d.Size);
    cols << col;
    if (d.DataType == ftBoolean) booleans << &d;
  }
  engine.ForgetTable(schema, FTableName);

  const QString s = SqlName(schema);
  const QString t = SqlName(FTableName);
  engine.Exec(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(s, t, cols.join(QStringLiteral(", "))));
  // Yes/No columns hold -1 and 0 whatever non-zero value is written.
  for (const TFieldDef* d : booleans) {
    const QString c = SqlName(d->Name);
    const QString body = QStringLiteral("WHEN NEW.%1 IS NOT NULL AND NEW.%1 NOT IN (0, -1) BEGIN UPDATE %2 SET %1 = -1 "
                                        "WHERE _rowid_ = NEW._rowid_; END").arg(c, t);
    engine.Exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3 %4")
                    .arg(s, SqlName(FTableName + QStringLiteral("$yni$") + d->Name), t, body));
    engine.Exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER UPDATE OF %3 ON %4 %5")
                    .arg(s, SqlName(FTableName + QStringLiteral("$ynu$") + d->Name), c, t, body));
  }
  // Counters that are not the sole key number themselves through the catalog, never reusing a value.
  for (const TFieldDef* d : counters) {
    const QString c = SqlName(d->Name);
    engine.EnsureCatalog(schema);
    engine.Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysCounters (TableName, ColumnName, NextValue) VALUES (?, ?, 1)").arg(s),
                {FTableName, d->Name});
    const QString key = QStringLiteral("TableName = '%1' AND ColumnName = '%2'")
                            .arg(QString(FTableName).replace('\'', QLatin1String("''")), QString(d->Name).replace('\'', QLatin1String("''")));
    engine.Exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3 WHEN NEW.%4 IS NULL BEGIN "
                               "UPDATE %3 SET %4 = (SELECT NextValue FROM MSysCounters WHERE %5) WHERE _rowid_ = NEW._rowid_; "
                               "UPDATE MSysCounters SET NextValue = NextValue + 1 WHERE %5; END")
                    .arg(s, SqlName(FTableName + QStringLiteral("$cn$") + d->Name), t, c, key));
    engine.Exec(QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3 WHEN NEW.%4 IS NOT NULL BEGIN "
                               "UPDATE MSysCounters SET NextValue = max(NextValue, NEW.%4 + 1) WHERE %5; END")
                    .arg(s, SqlName(FTableName + QStringLiteral("$cx$") + d->Name), t, c, key));
  }
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const TFieldDef& d = FieldDefs()[i];
    TColumnInfo info;
    info.Schema = schema;
    info.Table = FTableName;
    info.Name = d.Name;
    info.Size = d.DataType == ftString ? (d.Size > 0 ? d.Size : 255) : (d.DataType == ftGuid ? 40 : 0);
    info.Required = d.Required;
    info.DefaultValue = d.DefaultValue;
    info.Class = d.DataType == ftTime ? TColumnClass::Time : TColumnClass::Unknown;
    engine.RecordColumn(schema, info, EngineTypeOf(d.DataType));
  }
  for (int i = 0; i < FIndexDefs.Count(); ++i) AddIndex(FIndexDefs[i].Name, FIndexDefs[i].Fields, FIndexDefs[i].Options);
  engine.ClearTranslationCache();
}

void TTable::DeleteTable() {
  if (Active()) Close();
  TEngine& engine = TEngine::Instance();
  const QString schema = Schema();
  engine.Exec(QStringLiteral("DROP TABLE %1").arg(QualifiedName()));
  engine.ForgetTable(schema, FTableName);
}

void TTable::EmptyTable() {
  TEngine::Instance().Exec(QStringLiteral("DELETE FROM %1").arg(QualifiedName()));
  if (Active()) {
    RereadRows();
    First();
  }
}

void TTable::RenameTable(const QString& newName) {
  if (Active()) Close();
  TEngine& engine = TEngine::Instance();
  const QString schema = Schema();
  const std::vector<TIndexInfo> indexes = engine.Indexes(schema, FTableName);
  for (const TIndexInfo& i : indexes)
    engine.Exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(SqlName(schema), SqlName(i.PhysicalName)));
  engine.Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QualifiedName(), SqlName(newName)));
  for (const QString& t : {CatalogNames::Columns, CatalogNames::Indexes, CatalogNames::Counters})
    engine.Exec(QStringLiteral("UPDATE %1.%2 SET TableName = ? WHERE TableName = ?").arg(SqlName(schema), t),
                {newName, FTableName});
  FTableName = newName;
  for (const TIndexInfo& i : indexes) {
    TIndexOptions o;
    if (i.Primary) o.Include(ixPrimary);
    if (i.Unique) o.Include(ixUnique);
    if (i.Descending) o.Include(ixDescending);
    AddIndex(i.Name, i.Fields.join(';'), o);
  }
  engine.ClearTranslationCache();
}

bool TTable::Exists() { return TEngine::Instance().TableExists(Schema(), FTableName); }

void TTable::AddIndex(const QString& name, const QString& fields, TIndexOptions options) {
  TEngine& engine = TEngine::Instance();
  const QString schema = Schema();
  TIndexInfo i;
  i.Schema = schema;
  i.Table = FTableName;
  i.Name = name;
  i.PhysicalName = CatalogNames::PhysicalIndexName(FTableName, name);
  i.Fields = SplitNames(fields);
  i.Primary = options.Contains(ixPrimary);
  i.Unique = i.Primary || options.Contains(ixUnique);
  i.Descending = options.Contains(ixDescending);
  // An expression index counts a null as 0 (the catalogue lists its plain fields).
  const bool nullAsZero = options.Contains(ixExpression);
  QStringList cols;
  for (const QString& f : i.Fields)
    cols << (nullAsZero ? QStringLiteral("ifnull(%1, 0)").arg(SqlName(f)) : SqlName(f)) +
                (i.Descending ? QStringLiteral(" DESC") : QString());
  engine.Exec(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                  .arg(i.Unique ? QStringLiteral("UNIQUE ") : QString(), SqlName(schema), SqlName(i.PhysicalName),
                       SqlName(FTableName), cols.join(QStringLiteral(", "))));
  engine.RecordIndex(i);
}

void TTable::DeleteIndex(const QString& name) {
  TEngine& engine = TEngine::Instance();
  const QString schema = Schema();
  engine.Exec(QStringLiteral("DROP INDEX %1.%2").arg(SqlName(schema), SqlName(CatalogNames::PhysicalIndexName(FTableName, name))));
  engine.Exec(QStringLiteral("DELETE FROM %1.MSysIndexes WHERE TableName = ? AND IndexName = ?").arg(SqlName(schema)),
              {FTableName, name});
}

void TTable::GetIndexNames(TStringList& list) {
  list.Clear();
  for (const TIndexInfo& i : TEngine::Instance().Indexes(Schema(), FTableName)) list.Add(i.Name);
}

// ---------------------------------------------------------------------------------------------------------------
// TStoredProc

namespace {
[[noreturn]] void NoStoredProcs(const QString& name) {
  throw EDatabaseError(
      QStringLiteral("Stored procedure '%1' is not available: the SQLite engine has no stored procedures").arg(name));
}
}  // namespace

void TStoredProc::ExecProc() { NoStoredProcs(FStoredProcName); }
void TStoredProc::Prepare() { NoStoredProcs(FStoredProcName); }
void TStoredProc::InternalOpen() { NoStoredProcs(FStoredProcName); }

// ---------------------------------------------------------------------------------------------------------------
// TDatabase

TDatabase::TDatabase(TSession* session) : FParams(std::make_unique<TStringList>()), FSession(session ? session : &::Session()) {
  FSession->AddDatabase(this);
}

TDatabase::~TDatabase() {
  try {
    // A destructor cannot refuse: a transaction holding others' is rolled back and they are told.
    // Without the engine (gone at exit) nothing is attached any more: there is nothing to close.
    if (TEngine::Running()) {
      TEngine::Instance().AbandonTransaction(this);
      Close();
    }
  } catch (...) {
  }
  for (TDBDataSet* ds : FDataSets) ds->FDatabase = nullptr;
  if (FSession) FSession->RemoveDatabase(this);
}

const QString& TDatabase::SessionName() const {
  static const QString none;
  return FSession ? FSession->SessionName() : none;
}

void TDatabase::SetDatabaseName(const QString& v) {
  if (FConnected && v != FDatabaseName)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
  FDatabaseName = v;
}

void TDatabase::SetAliasName(const QString& v) {
  if (FConnected && v != FAliasName)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
  FAliasName = v;
}

QString TDatabase::FilePath() const {
  const int i = FParams->IndexOfName(QStringLiteral("PATH"));
  if (i >= 0 && !FParams->ValueFromIndex(i).trimmed().isEmpty()) return FParams->ValueFromIndex(i).trimmed();
  TSession* s = FSession ? FSession : &::Session();
  return s->AliasPath(FAliasName.isEmpty() ? FDatabaseName : FAliasName);
}

void TDatabase::Open() {
  if (FConnected) return;
  const QString path = FilePath();
  if (path.isEmpty())
    throw EDatabaseError(QStringLiteral("Unknown database: alias '%1' not found")
                             .arg(FAliasName.isEmpty() ? FDatabaseName : FAliasName));
  if (QFileInfo(path).isDir())
    throw EDatabaseError(QStringLiteral("Cannot open database '%1': \"%2\" is a folder, not a database file")
                             .arg(FDatabaseName, path));
  TEngine& engine = TEngine::Instance();
  FSchema = engine.Attach(path, FAliasName.isEmpty() ? FDatabaseName : FAliasName);
  engine.EnsureCatalog(FSchema);
  FConnected = true;
}

void TDatabase::Close() {
  if (!FConnected) return;
  TEngine& engine = TEngine::Instance();
  // Rolling back the real transaction would undo the others' work without their knowing.
  if (engine.HoldsOthers(this))
    throw EDatabaseError(QStringLiteral("Cannot close database %1: other databases have transactions open inside "
                                        "its transaction; commit or roll them back first")
                             .arg(FDatabaseName));
  CloseDataSets();
  if (engine.InTransaction(this)) engine.RollbackTransaction(this);
  FConnected = false;
  // Free the attachment when no other connected database uses the file.
  bool used = false;
  for (int si = 0; si < Sessions().Count() && !used; ++si) {
    TSession* s = Sessions()[si];
    for (int d = 0; d < s->DatabaseCount() && !used; ++d)
      used = s->Databases(d) != this && s->Databases(d)->Connected() && s->Databases(d)->Schema() == FSchema;
  }
  if (!used && !engine.AnyTransaction()) engine.Release(FSchema);
}

TAttachmentHold::TAttachmentHold() { TEngine::Instance().BeginHold(); }

TAttachmentHold::~TAttachmentHold() {
  // Detaching finalises statements; a failure there must not leave a destructor.
  try {
    if (TEngine::Running()) TEngine::Instance().EndHold();
  } catch (...) {
  }
}

void TDatabase::CloseDataSets() {
  const auto sets = FDataSets;
  for (TDBDataSet* ds : sets) ds->Close();
}

void TDatabase::StartTransaction() {
  Open();
  TEngine& engine = TEngine::Instance();
  if (engine.InTransaction(this))
    throw EDatabaseError(QStringLiteral("%1: a transaction is already active").arg(FDatabaseName));
  FTransactionLevel = engine.BeginTransaction(this, FSchema, FDatabaseName);
}

void TDatabase::Commit() {
  TEngine::Instance().CommitTransaction(this);
  FTransactionLevel = -1;
}

void TDatabase::Rollback() {
  TEngine::Instance().RollbackTransaction(this);
  FTransactionLevel = -1;
}

bool TDatabase::InTransaction() const { return TEngine::Instance().InTransaction(this); }

int TDatabase::Execute(const QString& sql, TParams* params) {
  Open();
  TEngine& engine = TEngine::Instance();
  TEngine::TWorkScope scope(this);
  const auto t = engine.Translate(sql, FSchema);
  engine.SetDefaultSchema(FSchema);
  TParams none;
  TParams& p = params ? *params : none;
  QStringList statements = t->Statements;
  if (t->Kind == TStatementKind::CrossTab && t->Pivot) statements = QStringList{t->Pivot->KeysSql};
  int changes = 0;
  for (const QString& s : statements) {
    // A statement whose values were lifted out is one of many of its shape: it is prepared once.
    if (!t->Literals.isEmpty()) {
      TCachedStatement st(s);
      BindParams(st.Handle(), p, *t);
      while (st.Step()) {
      }
    } else {
      TStatement st(engine.Handle(), s);
      BindParams(st.Handle(), p, *t);
      while (st.Step()) {
      }
    }
    changes = sqlite3_changes(engine.Handle());
  }
  if (t->Kind == TStatementKind::DDL || t->Kind == TStatementKind::SelectInto) engine.ForgetChangedTranslations();
  return changes;
}

void TDatabase::GetTableNames(TStringList& list, bool systemTables) {
  Open();
  list.Clear();
  for (const QString& n : TEngine::Instance().TableNames(FSchema, systemTables, false)) list.Add(n);
}

void TDatabase::GetQueryNames(TStringList& list) {
  Open();
  list.Clear();
  TEngine& engine = TEngine::Instance();
  QStringList names = engine.TableNames(FSchema, false, true);
  TStatement st(engine.Handle(), QStringLiteral("SELECT Name FROM %1.MSysQueries").arg(SqlName(FSchema)));
  while (st.Step()) names << Utf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
  names.sort(Qt::CaseInsensitive);
  for (const QString& n : names) list.Add(n);
}

void TDatabase::GetFieldNames(const QString& tableName, TStringList& list) {
  Open();
  list.Clear();
  for (const TColumnInfo& c : TEngine::Instance().Columns(FSchema, tableName)) list.Add(c.Name);
}

void TDatabase::AddDataSet(TDBDataSet* ds) {
  if (std::find(FDataSets.begin(), FDataSets.end(), ds) == FDataSets.end()) FDataSets.push_back(ds);
}

void TDatabase::RemoveDataSet(TDBDataSet* ds) {
  FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), ds), FDataSets.end());
}

// ---------------------------------------------------------------------------------------------------------------
// TSession

TSession::TSession(const QString& name) : FSessionName(name) {}

TSession::~TSession() {
  FTemporary.clear();
  for (TDatabase* db : FDatabases) db->FSession = nullptr;
}

void TSession::AddDatabase(TDatabase* db) { FDatabases.push_back(db); }

void TSession::RemoveDatabase(TDatabase* db) {
  FDatabases.erase(std::remove(FDatabases.begin(), FDatabases.end(), db), FDatabases.end());
}

void TSession::AddAlias(const QString& name, const QString& driver, TStringList& params) {
  if (IsAlias(name) && FAliases.contains(name.toLower()))
    throw EDatabaseError(QStringLiteral("Alias '%1' already exists").arg(name));
  QStringList p = params.ToStringList();
  if (!driver.isEmpty()) p << QStringLiteral("DRIVER=") + driver;
  FAliases.insert(name.toLower(), {name, p});
}

void TSession::AddStandardAlias(const QString& name, const QString& path, const QString& defaultDriver) {
  TStringList p;
  p.Add(QStringLiteral("PATH=") + path);
  AddAlias(name, defaultDriver, p);
}

void TSession::ModifyAlias(const QString& name, TStringList& params) {
  auto it = FAliases.find(name.toLower());
  if (it == FAliases.end()) throw EDatabaseError(QStringLiteral("Alias '%1' not found").arg(name));
  TStringList current(it->second);
  for (int i = 0; i < params.Count(); ++i) current.SetValues(params.Names(i), params.ValueFromIndex(i));
  it->second = current.ToStringList();
}

void TSession::DeleteAlias(const QString& name) { FAliases.remove(name.toLower()); }

void TSession::GetAliasNames(TStringList& list) {
  list.Clear();
  QStringList names;
  for (const auto& a : FAliases) names << a.first;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    if (TRegistryStore* r = RegistryRoot(root))
      if (const auto keys = r->EnumKeys(AliasKey))
        for (const QString& k : *keys)
          if (!names.contains(k, Qt::CaseInsensitive)) names << k;
  names.sort(Qt::CaseInsensitive);
  for (const QString& n : names) list.Add(n);
}

void TSession::GetAliasParams(const QString& alias, TStringList& list) {
  list.Clear();
  auto it = FAliases.find(alias.toLower());
  if (it != FAliases.end()) {
    for (const QString& p : it->second) list.Add(p);
    return;
  }
  const QString path = AliasPath(alias);
  if (path.isEmpty()) throw EDatabaseError(QStringLiteral("Alias '%1' not found").arg(alias));
  list.Add(QStringLiteral("PATH=") + path);
}

QString TSession::GetAliasDriverName(const QString& alias) {
  auto it = FAliases.find(alias.toLower());
  if (it != FAliases.end()) {
    TStringList p(it->second);
    if (!p.Values(QStringLiteral("DRIVER")).isEmpty()) return p.Values(QStringLiteral("DRIVER"));
  }
  return QStringLiteral("SQLITE");
}

bool TSession::IsAlias(const QString& name) {
  if (name.isEmpty()) return false;
  if (FAliases.contains(name.toLower())) return true;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    if (TRegistryStore* r = RegistryRoot(root))
      if (r->KeyExists(AliasKey + name)) return true;
  return false;
}

QString TSession::AliasPath(const QString& alias) {
  if (alias.isEmpty()) return QString();
  auto it = FAliases.find(alias.toLower());
  if (it != FAliases.end()) {
    TStringList p(it->second);
    return p.Values(QStringLiteral("PATH"));
  }
  // The driver's aliases: the current user's before the machine's.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    if (TRegistryStore* r = RegistryRoot(root))
      if (const auto v = r->ReadValue(AliasKey + alias, QStringLiteral("Path"))) return v->ToString();
  return QString();
}

TDatabase* TSession::FindDatabase(const QString& databaseName) const {
  for (TDatabase* db : FDatabases)
    if (db->DatabaseName().compare(databaseName, Qt::CaseInsensitive) == 0) return db;
  return nullptr;
}

TDatabase* TSession::OpenDatabase(const QString& databaseName) {
  TDatabase* db = FindDatabase(databaseName);
  if (!db) {
    auto temp = std::make_unique<TDatabase>(this);
    temp->SetDatabaseName(databaseName);
    temp->SetTemporary(true);
    if (IsAlias(databaseName)) {
      temp->SetAliasName(databaseName);
    } else if (databaseName.contains('/') || databaseName.contains('\\')) {
      temp->Params().Add(QStringLiteral("PATH=") + databaseName);
    } else {
      throw EDatabaseError(QStringLiteral("Unknown database: alias '%1' not found").arg(databaseName));
    }
    db = temp.get();
    FTemporary.push_back(std::move(temp));
  }
  db->Open();
  return db;
}

void TSession::CloseDatabase(TDatabase* db) {
  if (!db) return;
  db->Close();
  if (db->Temporary()) {
    for (TDBDataSet* ds : std::vector<TDBDataSet*>(db->FDataSets)) {
      ds->FDatabase = nullptr;
    }
    db->FDataSets.clear();
    FTemporary.erase(std::remove_if(FTemporary.begin(), FTemporary.end(), [&](const auto& p) { return p.get() == db; }),
                     FTemporary.end());
  }
}

void TSession::DropConnections() {
  std::vector<TDatabase*> idle;
  for (const auto& d : FTemporary) {
    bool active = false;
    for (TDBDataSet* ds : d->FDataSets) active = active || ds->Active();
    if (!active) idle.push_back(d.get());
  }
  for (TDatabase* d : idle) CloseDatabase(d);
}

void TSession::ReleaseMemory() {
  if (TEngine::Running()) sqlite3_db_release_memory(TEngine::Instance().Handle());
#if defined(__GLIBC__)
  // The engine keeps the heap's freed room (see TEngine::Open): handed back here, it is not counted twice.
  malloc_trim(0);
#endif
}

void TSession::Close() {
  for (TDatabase* db : std::vector<TDatabase*>(FDatabases)) db->Close();
  DropConnections();
}

void TSession::GetDatabaseNames(TStringList& list) {
  TStringList aliases;
  GetAliasNames(aliases);
  list.Clear();
  QStringList names = aliases.ToStringList();
  for (TDatabase* db : FDatabases)
    if (!names.contains(db->DatabaseName(), Qt::CaseInsensitive)) names << db->DatabaseName();
  names.sort(Qt::CaseInsensitive);
  for (const QString& n : names) list.Add(n);
}

void TSession::GetTableNames(const QString& databaseName, const QString& pattern, bool, bool systemTables,
                             TStringList& list) {
  TDatabase* db = OpenDatabase(databaseName);
  TStringList all;
  db->GetTableNames(all, systemTables);
  list.Clear();
  const QString p = pattern.isEmpty() ? QStringLiteral("*") : pattern;
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion),
                              QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()), QRegularExpression::CaseInsensitiveOption);
  for (int i = 0; i < all.Count(); ++i)
    if (anchored.match(all[i]).hasMatch()) list.Add(all[i]);
}

void TSession::GetQueryNames(const QString& databaseName, TStringList& list) { OpenDatabase(databaseName)->GetQueryNames(list); }

void TSession::GetFieldNames(const QString& databaseName, const QString& tableName, TStringList& list) {
  OpenDatabase(databaseName)->GetFieldNames(tableName, list);
}

void TSession::GetDriverNames(TStringList& list) {
  list.Clear();
  list.Add(QStringLiteral("SQLITE"));
}

// ---------------------------------------------------------------------------------------------------------------
// Session list

TSessionList::TSessionList() = default;

TSessionList::~TSessionList() {
  FSessions.clear();
  FOwned.clear();
}

TSession* TSessionList::FindSession(const QString& name) const {
  for (TSession* s : FSessions)
    if (s->SessionName().compare(name, Qt::CaseInsensitive) == 0) return s;
  return nullptr;
}

TSession* TSessionList::OpenSession(const QString& name) {
  if (TSession* s = FindSession(name)) return s;
  return Adopt(std::make_unique<TSession>(name));
}

TSession* TSessionList::Adopt(std::unique_ptr<TSession> session) {
  TSession* s = session.get();
  FOwned.push_back(std::move(session));
  FSessions.push_back(s);
  if (!FCurrent) FCurrent = s;
  return s;
}

void TSessionList::GetSessionNames(TStringList& list) {
  list.Clear();
  for (TSession* s : FSessions) list.Add(s->SessionName());
}

TSession* TSessionList::DefaultSession() {
  if (TSession* s = FindSession(QStringLiteral("Default"))) return s;
  return Adopt(std::make_unique<TSession>(QStringLiteral("Default")));
}

namespace {
std::unique_ptr<TSessionList>& SessionListInstance() {
  static std::unique_ptr<TSessionList> list;
  return list;
}
}  // namespace

TSessionList& Sessions() {
  auto& l = SessionListInstance();
  if (!l) l = std::make_unique<TSessionList>();
  return *l;
}

TSession& Session() { return *Sessions().DefaultSession(); }

void SetSessions(std::unique_ptr<TSessionList> list) { SessionListInstance() = std::move(list); }
