#pragma once

// The process's one SQLite connection: attached schemas, translation cache, transactions, statements.
// Internal to the dataset layer.

#include "platform/db/CatalogInfo.h"
#include "platform/db/SqlTranslator.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement, finalised when it goes out of scope.
class TStatement {
 public:
  TStatement(sqlite3* db, const QString& sql);
  ~TStatement();
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* Handle() const { return FStmt; }
  // Binds a stored-form value (null, integer, double, text, bytes) to a 1-based index.
  void Bind(int index, const QVariant& v);
  // Steps once: true while there is a row. Raises on error.
  bool Step();
  void Reset();
  const QString& Sql() const { return FSql; }

 private:
  sqlite3* FDb;
  sqlite3_stmt* FStmt = nullptr;
  QString FSql;
};

class TEngine : public ICatalogInfo {
 public:
  static TEngine& Instance();
  // Closes the connection (tests; a later use opens it again).
  static void Shutdown();
  ~TEngine() override;

  sqlite3* Handle() const { return FDb; }

  // Attaches a file (creating it when missing) and returns its schema name; reused by path.
  QString Attach(const QString& path, const QString& preferredSchema = QString());
  void Detach(const QString& schema);
  // Detaches temporary (IN 'file') attachments no longer needed, outside transactions.
  void DetachIdle();
  QString PathOfSchema(const QString& schema) const;
  bool IsAttached(const QString& schema) const;

  // Translation of desktop-dialect text for a default schema, cached per distinct text and schema.
  std::shared_ptr<const TTranslation> Translate(const QString& sql, const QString& schema);
  void ClearTranslationCache();

  // Runs SQLite text (no rows); returns changes.
  int Exec(const QString& sql);
  int Exec(const QString& sql, const QVariantList& binds);
  // A prepared statement kept for reuse (edits run the same few texts many times); reset it after use.
  sqlite3_stmt* Cached(const QString& sql);
  // First column of the first row (null when none).
  QVariant Scalar(const QString& sql, const QVariantList& binds = {});
  // Raises EDBEngineError for the last error of the connection.
  [[noreturn]] void Fail(const QString& sql) const;

  // Transactions: a stack of owners; the first issues BEGIN, the rest SAVEPOINT.
  int BeginTransaction(const void* owner);  // returns the level (0 outer)
  void CommitTransaction(const void* owner);
  void RollbackTransaction(const void* owner);
  bool InTransaction(const void* owner) const;
  bool AnyTransaction() const { return !FTransactions.empty(); }

  // Metadata tables of a schema, created on first need.
  void EnsureCatalog(const QString& schema);
  void RecordColumn(const QString& schema, const TColumnInfo& c, const QString& engineType);
  void RecordIndex(const TIndexInfo& i);
  void ForgetTable(const QString& schema, const QString& table);
  QStringList TableNames(const QString& schema, bool systemTables, bool views);
  std::vector<TIndexInfo> Indexes(const QString& schema, const QString& table);
  bool TableExists(const QString& schema, const QString& table);

  // ICatalogInfo, answered for the schema set by SetDefaultSchema.
  void SetDefaultSchema(const QString& schema) { FDefaultSchema = schema; }
  QString DefaultSchema() override { return FDefaultSchema; }
  std::optional<QString> SchemaOfTable(const QString& table) override;
  std::optional<TColumnInfo> Column(const QString& schema, const QString& table, const QString& column) override;
  std::vector<TColumnInfo> Columns(const QString& schema, const QString& table) override;
  std::optional<TIndexInfo> Index(const QString& schema, const QString& table, const QString& index) override;
  std::optional<TSavedQuery> SavedQuery(const QString& schema, const QString& name) override;
  QString AttachFile(const QString& path) override;

  // Class of a declared SQLite type as this layer writes them.
  static TColumnClass ClassOfDeclType(const QString& declType, int& size);

 private:
  TEngine();
  void Open();
  static QString NormalPath(const QString& path);

  sqlite3* FDb = nullptr;
  struct TAttachment {
    QString Schema;
    QString Path;
    bool Temporary = false;
  };
  QList<TAttachment> FAttached;
  int FNextExt = 1;
  TSqlTranslationCache FCache;
  struct TTransaction {
    const void* Owner;
    QString Savepoint;
  };
  QList<TTransaction> FTransactions;
  QString FDefaultSchema;
  QHash<QString, bool> FCatalogReady;
  QHash<QString, sqlite3_stmt*> FStatements;
};

// Borrows a cached statement and resets it when done.
class TCachedStatement {
 public:
  explicit TCachedStatement(const QString& sql);
  ~TCachedStatement();
  TCachedStatement(const TCachedStatement&) = delete;
  TCachedStatement& operator=(const TCachedStatement&) = delete;
  sqlite3_stmt* Handle() const { return FStmt; }
  void Bind(int index, const QVariant& v);
  bool Step();

 private:
  sqlite3_stmt* FStmt;
  QString FSql;
};

// Binds a stored-form value (null, Boolean as -1/0, integer, double, bytes, dates as day numbers, text).
int BindVariant(sqlite3_stmt* stmt, int index, const QVariant& v);
// Steps once: true while there is a row; raises EDBEngineError (after a reset) on error.
bool StepStatement(sqlite3_stmt* stmt, const QString& sql);

// Quotes a name for SQLite text.
QString SqlName(const QString& name);
