#pragma once

// The contract between the dataset engine and the SQL dialect translator.
//
// The translator is a pure function: desktop-dialect text plus what it may ask of the catalog gives SQLite text.
// The engine owns the catalog (the attached schemas and their hidden metadata tables) and implements
// ICatalogInfo over it; tests can implement it with a fake.
//
// Entry points expected from the translator's files (same folder):
//   SqlTranslator.h:  namespace SqlTranslator { TTranslation Translate(const QString& sql, ICatalogInfo& catalog); }
//   JetFunctions.h:   namespace JetFunctions  { void Register(sqlite3* db); }   // jet_* functions, like(), aggregates
// The engine includes them when present and otherwise passes SQL through unchanged.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// Hidden metadata tables kept in every schema. All share the prefix, and GetTableNames hides names with it
// unless system tables are asked for. Layouts (all text columns COLLATE NOCASE):
//   MSysColumns (TableName, ColumnName, EngineType, Size, Required, DefaultValue, TimeOnly)
//       EngineType is the engine's DDL word as recorded: text, memo, long, short, byte, counter, yesno, double,
//       single, currency, datetime, longbinary, guid
//   MSysIndexes (TableName, IndexName, PhysicalName, Fields, IsPrimary, IsUnique, IsDescending, IgnoreNulls)
//       Fields joined by ";"; PhysicalName is CatalogNames::PhysicalIndexName(TableName, IndexName)
//   MSysQueries (Name, SqlText, Kind)      saved queries SQLite cannot hold as views; Kind: crosstab, parameter, action
//   MSysCounters (TableName, ColumnName, NextValue)   counters that are not the table's sole key
//   MSysLinks (Name, SourcePath, SourceTable, Connect) linked tables
namespace CatalogNames {
inline const QString Prefix = QStringLiteral("MSys");
inline const QString Columns = QStringLiteral("MSysColumns");
inline const QString Indexes = QStringLiteral("MSysIndexes");
inline const QString Queries = QStringLiteral("MSysQueries");
inline const QString Counters = QStringLiteral("MSysCounters");
inline const QString Links = QStringLiteral("MSysLinks");

// Index names are per table in the desktop engine and per schema in SQLite.
inline QString PhysicalIndexName(const QString& table, const QString& index) { return table + QLatin1Char('$') + index; }

inline bool IsSystemTable(const QString& name) {
  return name.startsWith(Prefix, Qt::CaseInsensitive) || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}
}  // namespace CatalogNames

enum class TColumnClass {
  Unknown,
  Text,      // TEXT(n) COLLATE NOCASE
  Memo,      // LONGTEXT COLLATE NOCASE
  Integer,   // LONG
  SmallInt,  // SHORT
  Byte,      // BYTE
  Counter,   // INTEGER PRIMARY KEY AUTOINCREMENT, or COUNTER with a trigger
  Boolean,   // YESNO, -1 / 0
  Float,     // DOUBLE
  Single,    // SINGLE REAL
  Currency,  // CURRENCY
  DateTime,  // DATETIME, REAL day numbers
  Time,      // DATETIME recorded as time only
  Binary,    // LONGBINARY
  Guid,      // TEXT(40) COLLATE NOCASE
  LargeInt   // BIGINT
};

struct TColumnInfo {
  QString Schema;
  QString Table;
  QString Name;
  QString DeclaredType;  // as SQLite holds it
  TColumnClass Class = TColumnClass::Unknown;
  int Size = 0;  // characters of a text column
  bool Required = false;
  bool PrimaryKey = false;
  QString DefaultValue;  // SQL text of the default, empty for none

  // Numeric, date and boolean columns: '+' on them adds.
  bool IsNumeric() const {
    switch (Class) {
      case TColumnClass::Integer: case TColumnClass::SmallInt: case TColumnClass::Byte: case TColumnClass::Counter:
      case TColumnClass::Boolean: case TColumnClass::Float: case TColumnClass::Single: case TColumnClass::Currency:
      case TColumnClass::DateTime: case TColumnClass::Time: case TColumnClass::LargeInt:
        return true;
      default:
        return false;
    }
  }
};

struct TIndexInfo {
  QString Schema;
  QString Table;
  QString Name;          // the engine's (logical) name
  QString PhysicalName;  // the SQLite name
  QStringList Fields;
  bool Primary = false;
  bool Unique = false;
  bool Descending = false;
};

struct TSavedQuery {
  QString Schema;
  QString Name;
  QString SqlText;  // desktop dialect, as stored
  QString Kind;     // "view", "crosstab", "parameter", "action"
};

// What the translator may ask. Names are compared without regard to case.
class ICatalogInfo {
 public:
  virtual ~ICatalogInfo() = default;

  // Schema of the database the statement runs on; unqualified tables belong to it.
  virtual QString DefaultSchema() = 0;
  // The schema holding a table or view of that name: the default schema first, then "temp". Empty when unknown.
  virtual std::optional<QString> SchemaOfTable(const QString& table) = 0;
  virtual std::optional<TColumnInfo> Column(const QString& schema, const QString& table, const QString& column) = 0;
  virtual std::vector<TColumnInfo> Columns(const QString& schema, const QString& table) = 0;
  virtual std::optional<TIndexInfo> Index(const QString& schema, const QString& table, const QString& index) = 0;
  virtual std::optional<TSavedQuery> SavedQuery(const QString& schema, const QString& name) = 0;
  // Schema name of a database file named by `FROM ... IN 'path'`, attaching it when needed.
  // Raises EDatabaseError when it cannot be attached.
  virtual QString AttachFile(const QString& path) = 0;
};

enum class TStatementKind {
  Select,      // rows are read from the last statement
  Exec,        // statements run in order; RowsAffected from the last
  CrossTab,    // Pivot holds the two-step plan
  SelectInto,  // create and fill a table (catalog changes)
  DDL          // schema change (catalog changes; cached translations are dropped)
};

struct TPivotPlan {
  QString KeysSql;          // step 1: one column of distinct pivot keys as text, in the order of the columns
  QStringList FixedKeys;    // PIVOT ... IN (list): the columns, step 1 not run
  // Step 2 for the keys found (or fixed): one SQLite SELECT giving row columns then one column per key.
  std::function<QString(const QStringList& keys)> BuildSql;
};

struct TTranslation {
  TStatementKind Kind = TStatementKind::Select;
  QStringList Statements;  // SQLite text, run in order
  QStringList ParamNames;  // names of ?1 .. ?N (without ':'); a ':name' left in the text binds by name
  std::optional<TPivotPlan> Pivot;
  bool Cacheable = true;   // false when the text depends on state that may change (e.g. today's date)
  // Computed result columns whose type the engine gives them (dates, currency), by lower-case column name.
  // SQLite reports no type for an expression; without an entry the type is taken from the values read.
  QHash<QString, TColumnClass> ExprClasses = {};
  // Values of literals the engine lifted out of the statement text, bound to ?N+1, ?N+2, ... after the N
  // parameters of ParamNames (see TEngine::Translate).
  QVariantList Literals = {};
};
