#pragma once

// The process's one SQLite connection: attached schemas, translation cache, transactions, statements.
// Internal to the dataset layer.

#include "platform/db/CatalogInfo.h"
#include "platform/db/EngineFolder.h"
#include "platform/db/SqlTranslator.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A name as SQLite compares names (only the ASCII letters fold), as a hash key: any spelling finds it, and no
// folded copy is made to look it up.
struct TNocaseName {
  QString Name;
};
bool operator==(const TNocaseName& a, const TNocaseName& b) noexcept;
size_t qHash(const TNocaseName& key, size_t seed = 0) noexcept;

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
  // Gives the statement up to the caller, who finalizes it (TEngine::Finalize).
  sqlite3_stmt* Release();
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
  // Whether the connection is open (so a destructor need not open it).
  static bool Running();
  // How long a statement waits for another program's lock on a file before it fails as busy (tests shorten it).
  static void SetBusyTimeout(int ms);
  static int BusyTimeout();
  // Asked when another program still holds the write lock after that wait, as a write transaction begins (before
  // anything of it is done): true waits and tries again, false gives the work up silently (EAbort). Without a
  // question the engine's error is raised.
  static void SetBusyQuestion(std::function<bool()> ask);
  // Told once as a statement starts to wait for another program's lock, so that the wait shows at once (the
  // program's busy cursor); the wait then lasts the busy timeout at most.
  static void SetBusyWaitShown(std::function<void()> shown);
  ~TEngine() override;
  // SQLite's busy handler: sleeps in short steps up to the busy timeout, telling the wait's start.
  static int OnBusy(void* ctx, int count);

  sqlite3* Handle() const { return FDb; }
  // The private folder of the connection's main database (see EngineFolder.h).
  QString PrivateFolder() const { return FFolder ? FFolder->Path() : QString(); }

  // Attaches a file (creating it when missing) and returns its schema name; reused by path.
  QString Attach(const QString& path, const QString& preferredSchema = QString());
  void Detach(const QString& schema);
  // Detaches temporary (IN 'file') attachments no longer needed and idle ones (below), outside transactions.
  void DetachIdle();
  // The last database of a file has closed: the file is detached, or, while a hold lives, kept attached but
  // idle, and taken up again by the next Attach of its path (an attachment reads the file's whole schema again).
  void Release(const QString& schema);
  void BeginHold() { ++FHolds; }
  // The last hold's end detaches the idle files.
  void EndHold();
  QString PathOfSchema(const QString& schema) const;
  // The first Bytes bytes of the attached file behind schema and the file's size, read through the connection's
  // own handle of it (no second opening of the file); false when the schema is not attached or the read fails.
  bool ReadFileStart(const QString& schema, int bytes, QByteArray& start, qint64& size) const;
  bool IsAttached(const QString& schema) const;
  // The schema the file is attached as (the first, where it is attached more than once); empty when it is not.
  QString SchemaOfFile(const QString& path) const;
  // Every attached file holds a shared lock on its lock file (the path + "-lock") while it stays attached, so
  // other programs can tell a database in use (the operating system lets an open file be deleted).
  static QString LockFileName(const QString& path);
  // True while any process, this one included, has the file open through the layer.
  static bool IsDatabaseFileInUse(const QString& path);
  // Detaches every attachment of the file in this connection (outside transactions); raises inside one.
  void DetachFile(const QString& path);

  // Translation of desktop-dialect text for a default schema, cached per distinct text and schema.
  std::shared_ptr<const TTranslation> Translate(const QString& sql, const QString& schema);
  void ClearTranslationCache();
  // After a statement that changed the schema (DDL, SELECT ... INTO): the translations that read the names its
  // statements made, dropped or changed go; every translation goes where those are not all known.
  void ForgetChangedTranslations();
  // Changes whenever the translations are emptied, so a holder of one knows to ask again.
  quint64 TranslationGeneration() const { return FTranslationGeneration; }
  // Changes whenever the connection is opened or closed or a file is attached or detached (as the statement is
  // prepared: one that then fails changes it too), so a holder of what it read of a schema knows whether the schema
  // may since name another file.
  quint64 FilesGeneration() const { return FFilesGeneration; }

  // Runs SQLite text (no rows); returns changes.
  int Exec(const QString& sql);
  int Exec(const QString& sql, const QVariantList& binds);
  // A prepared statement kept for reuse (edits run the same few texts many times); reset it after use.
  sqlite3_stmt* Cached(const QString& sql);
  // The same, remembered by the caller: while the kept statements stay (none was finalized since the
  // generation the caller holds), the remembered statement is given without looking its text up. Its bindings
  // are left as they were: bind every parameter.
  sqlite3_stmt* Cached(const QString& sql, sqlite3_stmt*& memo, quint64& generation);
  // Prepared statements of reads, kept so that a screen opening the same query again and again prepares it once.
  // Each carries what its reader learnt about its columns (the shape), valid while SQLite has not prepared the
  // statement again (a schema change). See TReadStatement.
  void FinalizeReads();
  // First column of the first row (null when none).
  QVariant Scalar(const QString& sql, const QVariantList& binds = {});
  // Raises EDBEngineError for the last error of the connection.
  [[noreturn]] void Fail(const QString& sql) const;

  // Transactions. The connection has one real transaction (BEGIN IMMEDIATE by the first owner); each owner
  // (a database) commits or rolls back its own part. The real COMMIT waits until every owner has committed. The
  // first owner's rollback is the real ROLLBACK (it undoes what others did inside it, and they learn so); another
  // owner's rollback undoes its own changes from a log kept while more than one owner shares the transaction.
  // `schema` attributes changes made outside a work scope; `name` appears in messages.
  int BeginTransaction(const void* owner, const QString& schema = QString(), const QString& name = QString());
  void CommitTransaction(const void* owner);
  void RollbackTransaction(const void* owner);
  bool InTransaction(const void* owner);
  // A savepoint of the owner's open transaction (raises without one): what is done after it can be undone alone,
  // the rest of the transaction kept. Savepoints nest; each is released or rolled back, innermost first.
  void Savepoint(const void* owner);
  void ReleaseSavepoint(const void* owner);
  void RollbackToSavepoint(const void* owner);
  bool AnyTransaction() const { return !FTransactions.empty(); }
  // Changes whenever a real transaction begins or ends and whenever work inside one is undone (a savepoint's or
  // an owner's rollback): while it holds, everything written since it was read is still in the open transaction.
  quint64 TransactionMark() const { return FTransactionMark; }
  // True while the connection holds a real transaction open (SQLite is out of autocommit).
  bool RealTransactionOpen() const;
  // True when the owner started the real transaction and others' transactions are still open inside it.
  bool HoldsOthers(const void* owner) const;
  // Ends the owner's part whatever others do: its own rollback, or, for the holder of open others, the real
  // ROLLBACK with every other owner told (a database destroyed while holding the transaction).
  void AbandonTransaction(const void* owner);
  // The owners' parts now open, counted as AbandonTransactionsAbove takes it.
  int OpenTransactionCount() const { return int(FTransactions.size()); }
  // Rolls back every part opened after `count` parts were open, innermost first (all of them, and the real
  // transaction, for 0): work that an error ended before it committed or rolled back what it had opened. Each
  // owner's next Commit raises, saying so; its Rollback does nothing more.
  void AbandonTransactionsAbove(int count);
  // When SQLite has ended the transaction itself (a conflict clause ROLLBACK, an I/O error), every owner learns
  // so: it is no longer in a transaction and its next Commit raises.
  void CheckTransactionEnded(const QString& cause = QString());
  // Changes made inside a scope belong to its owner.
  class TWorkScope {
   public:
    explicit TWorkScope(const void* owner);
    ~TWorkScope();
    TWorkScope(const TWorkScope&) = delete;
    TWorkScope& operator=(const TWorkScope&) = delete;

   private:
    const void* FPrevious;
  };

  // Metadata tables of a schema, created on first need.
  void EnsureCatalog(const QString& schema);
  void RecordColumn(const QString& schema, const TColumnInfo& c, const QString& engineType);
  void RecordIndex(const TIndexInfo& i);
  void ForgetTable(const QString& schema, const QString& table);
  QStringList TableNames(const QString& schema, bool systemTables, bool views);
  std::vector<TIndexInfo> Indexes(const QString& schema, const QString& table);
  bool TableExists(const QString& schema, const QString& table);
  // What a name is in a schema: bit 1 a table, 2 a view, 4 anything else (an index, a trigger); 0 when nothing.
  // Case-insensitive as SQLite's names are (ASCII letters only).
  int NameKinds(const QString& schema, const QString& name);
  // Prepares one statement on the connection (sqlite3_prepare_v3's result code), noting what it will do to the
  // names of the schemas; Finalize forgets that with the statement.
  int Prepare(const QByteArray& utf8, unsigned flags, sqlite3_stmt** stmt);
  static void Finalize(sqlite3_stmt* stmt);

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
  static TColumnClass ClassOfNewDeclType(const QString& declType, int& size);
  std::optional<TSavedQuery> ReadSavedQuery(const QString& schema, const QString& name);
  // Inside a pass, takes the schema's hold (see TCatalogPass) before the look-up reads it.
  void KeepPassLock(const QString& schema);
  TEngine();
  void Open();
  static QString NormalPath(const QString& path);

  // Declared before the connection's members: it goes once the connection is closed.
  std::unique_ptr<TEngineFolder> FFolder;
  sqlite3* FDb = nullptr;
  struct TAttachment {
    QString Schema;
    QString Path;
    bool Temporary = false;
    int LockFd = -1;
    // No database uses it; kept while a hold lives.
    bool Idle = false;
  };
  int FHolds = 0;
  QList<TAttachment> FAttached;
  int FNextExt = 1;
  TSqlTranslationCache FCache;
  // Translations of statements whose compared values were lifted out, by default schema and the text with
  // stand-ins for those values; null where lifting did not give the same statements (see Translate).
  struct TKeptTranslation {
    std::shared_ptr<const TTranslation> Translation;
    TTranslationLookups Lookups;
  };
  QHash<QString, TKeptTranslation> FLifted;
  std::shared_ptr<const TTranslation> TranslateLifted(const QString& sql, TTranslationLookups& lookups);
  // Whether a text is one whose compared values may be lifted out (selects, updates and deletes).
  static bool MayLift(const QString& sql);
  // What lifting gave a text as written, by default schema and text (null: translated as written), emptied with
  // the other translations.
  QHash<QString, TKeptTranslation> FByText;
  quint64 FTranslationGeneration;
  // The names that this connection's statements made, dropped or changed since the translations were last
  // looked through (NOCASE form), and whether a change of unknown names ran meanwhile.
  QSet<QString> FChangedNames;
  // The schemas they changed (NOCASE form): a view reads its own schema's tables only, a temporary view any.
  QSet<QString> FChangedSchemas;
  bool FChangedUnknown = false;
  // What the open real transaction changed that translations, column descriptions, the catalog's readiness and the
  // schemas' names may have read since: its rollback forgets only that. Unknown: anything may be stale (a change of
  // unknown names, catalog rows written, translations emptied inside it).
  struct TTransactionChanges {
    QSet<QString> Names, Schemas;  // NOCASE form
    bool Unknown = false;
    bool EverySchema = false;      // every schema's names are to be read again
    QSet<QString> Catalogs;        // schemas whose catalog tables were made inside it (lower case)
  };
  TTransactionChanges FInTransaction;
  // Whether any view of a schema names one of the names (see ForgetChangedTranslations).
  bool ViewsName(const QString& schema, const QSet<QString>& names);
  // The text of a schema's views (NOCASE form) and the words in it, read again when this connection makes or
  // drops a view, the translations are emptied, or the schema's number of views changes.
  struct TViewWords {
    qint64 Count = -1;
    QString Text;
    QSet<QString> Words;
  };
  QHash<QString, TViewWords> FViewWords;
  // Column descriptions per schema and table, read once: statements are translated column by column. Emptied
  // wherever the translations are, and by any statement that changes a table's shape; a schema's go when its
  // names are read again (a change the engine did not follow, such as another connection's).
  QHash<TNocaseName, QHash<TNocaseName, std::vector<TColumnInfo>>> FColumnCache;
  const std::vector<TColumnInfo>& CachedColumns(const QString& schema, const QString& table);
  // The names in a schema's sqlite_master, found as SQLite's NOCASE compares them, read once: every
  // table a statement names is looked up while it is translated, and sqlite_master has no index. What this
  // connection's own statements create and drop is applied to the names as each statement succeeds (see
  // TNameChange); a change of the schema version that they do not account for (another connection's change, a
  // statement the engine did not prepare) has the names read again. Rollbacks, which may give an old version
  // number back, drop the names.
  enum : int { nkTable = 1, nkView = 2, nkIndex = 8, nkTrigger = 16, nkOther = 32 };
  struct TSchemaNames {
    qint64 Version = -1;
    quint64 Serial = 0;  // tells a set read again from the one a statement started with
    QHash<TNocaseName, int> Names;  // nk bits
    // The table of each index and trigger: dropping a table or view takes its own with it.
    QHash<TNocaseName, TNocaseName> IndexTable, TriggerTable;
    // False while only some names are known: tables SQLite's own schema has (and what this connection's
    // statements made or dropped since), until a question they cannot answer reads them all.
    bool Complete = true;
    int OneNameReads = 0;  // names not tables read from sqlite_master one by one meanwhile
  };
  // NameKinds, or with tableEnough a table's kind (1) from SQLite's own schema where a name is a table, which
  // spares reading every name of a file that is only asked whether it has tables and views.
  int LookUpName(const QString& schema, const QString& name, bool tableEnough);
  // Whether SQLite's schema of the file has the table (not a view); verify first has SQLite compare its schema
  // with the file's, which another connection may have changed.
  bool SqliteHasTable(const QString& schema, const QString& name, bool verify);
  QHash<QString, TSchemaNames> FSchemaNames;
  quint64 FNamesSerial = 0;
  // What a statement will do to the names, as the authorizer reports it while the statement is prepared: an
  // object created or dropped (schema, name and, for an index or trigger, its table, all folded), a table
  // altered (its schema's names read again), or a file attached or detached or a savepoint rolled back (every
  // schema's names read again).
  struct TNameChange {
    int Action;
    QString Schema, Name, Table;
  };
  // Statements prepared through the engine that change names, with their text (a finalized statement's address
  // may come back for another).
  struct TChangingStatement {
    QByteArray Sql;
    std::vector<TNameChange> Changes;
  };
  QHash<sqlite3_stmt*, TChangingStatement> FChangingStatements;
  // Notes a statement's name changes as part of the open real transaction (none is open: nothing to note).
  void NoteTransactionChanges(const std::vector<TNameChange>& changes, bool unknown);
  // After the real transaction rolled back: drops what it made stale.
  void ForgetRolledBack();
  // The changes of the statement being prepared through the engine; null while none is.
  std::vector<TNameChange>* FCollecting = nullptr;
  // Name changes reported outside a preparation of the engine's (a statement prepared by other code on the
  // connection, one SQLite prepares again, SQL run by a virtual table) drop their schemas' names.
  void NoteNameChange(int action, const char* a, const char* b, const char* schema);
  void ForgetNames(const QString& schemaKey);
  // Applies a change to a schema's names: 1 when it changed them, 0 when not (IF NOT EXISTS found the name),
  // -1 when what it did cannot be told from them.
  static int ApplyNameChange(TSchemaNames& names, const TNameChange& change);
  bool StepChangingNames(sqlite3_stmt* stmt, const QString& sql);
  friend bool StepStatement(sqlite3_stmt* stmt, const QString& sql);
  static void RolledBack(void* ctx);
  std::vector<TColumnInfo> ReadColumns(const QString& schema, const QString& table);
  // The catalog's own statements, prepared once per schema (NOCASE key), with their text for messages.
  struct TKeptStatement {
    sqlite3_stmt* Stmt = nullptr;
    QString Sql;
  };
  struct TCatalogStatements {
    QString Quoted;  // the schema as SQL names it
    TKeptStatement Version, SavedQuery, ColumnFlags, Indexes;
    // During a pass: the version read, its statement left on its row until the pass ends.
    bool Held = false;
    qint64 HeldVersion = -1;
  };
  std::map<QString, TCatalogStatements> FCatalogStatements;  // references stay valid as schemas are added
  TKeptStatement FTableInfo;
  class TCatalogRun;
  TCatalogStatements& CatalogStatements(const QString& schema);
  void FinalizeCatalogStatements();
  // The schema version as the file holds it now (read through the file, so another connection's change shows);
  // raises when the schema is not attached.
  qint64 ReadVersion(const QString& schema);
  // The same, -1 when it cannot be read.
  qint64 ReadVersionOrNone(const QString& schema);
  // Inside a pass, the version as the pass first read it (see TCatalogPass); elsewhere ReadVersion.
  qint64 PassVersion(const QString& schema);
  // Ends the pass's holds: the files are unlocked, and the versions and saved queries it read are asked again.
  void EndPassHolds();
  // A pass of catalog look-ups (one translation). Each schema's version is read once in it, by a statement left on
  // its row until the pass ends: the file stays read-locked meanwhile, so no other connection can change it, what
  // was read of it stays right for the whole pass, and the pass's other look-ups take no lock of their own.
  // Attaching, detaching or a statement that changes names ends the holds; the next look-up reads again.
  class TCatalogPass {
   public:
    explicit TCatalogPass(TEngine& engine) : FEngine(engine) { ++FEngine.FPassDepth; }
    ~TCatalogPass() {
      if (--FEngine.FPassDepth == 0) FEngine.EndPassHolds();
    }
    TCatalogPass(const TCatalogPass&) = delete;
    TCatalogPass& operator=(const TCatalogPass&) = delete;

   private:
    TEngine& FEngine;
  };

  int FPassDepth = 0;
  bool FPassHolds = false;
  // Set where the holds cannot be ended at once (inside SQLite's callbacks): the next look-up ends them.
  bool FPassStale = false;
  quint64 FPassMark = 0;  // TransactionMark() as the first hold was taken
  QHash<std::pair<QString, QString>, std::optional<TSavedQuery>> FPassQueries;
  static int WatchShapes(void* ctx, int action, const char* a, const char* b, const char* schema, const char* trigger);
  struct TTransaction {
    const void* Owner;
    QString Schema;
    QString Name;
    bool Done = false;  // committed by its owner; the real COMMIT waits for the others
  };
  QList<TTransaction> FTransactions;
  // Owners whose transaction others or SQLite ended: the message their next Commit raises.
  QHash<const void*, QString> FEnded;
  // Changes of owners other than the first, kept to undo one owner's part.
  struct TUndo {
    const void* Owner;
    int Op;
    QString Schema;
    QString Table;
    qint64 OldKey;
    qint64 NewKey;
    QVariantList Old;
  };
  std::vector<TUndo> FUndo;
  // Open savepoints, innermost last: the undo log's length when each was set.
  std::vector<size_t> FSavepoints;
  quint64 FTransactionMark = 0;
  const void* FWorkOwner = nullptr;
  bool FUndoing = false;
  bool FHookOn = false;
  // Pragmas that could not be set inside a transaction, run once it ends.
  QStringList FPendingPragmas;
  int OpenIndex(const void* owner) const;
  void FinishIfDone();
  // Ends the real transaction; open owners keep the message (made from their name) for their next Commit.
  void EndAll(const std::function<QString(const QString&)>& message, bool rollback);
  void SetUndoHook(bool on);
  void UndoOwner(const void* owner);
  void RunPendingPragmas();
  static void PreUpdate(void* ctx, sqlite3* db, int op, const char* schema, const char* table, qint64 oldKey,
                        qint64 newKey);
  QString FDefaultSchema;
  QHash<QString, bool> FCatalogReady;
  QHash<QString, sqlite3_stmt*> FStatements;
  quint64 FStatementGeneration;  // changes whenever kept statements are finalized
  quint64 FFilesGeneration;
  friend class TReadStatement;
  struct TRead {
    sqlite3_stmt* Stmt = nullptr;
    bool Busy = false;
    quint64 Used = 0;  // for dropping the least recently used
    std::shared_ptr<const void> Shape;
    int ShapeReprepares = -1;  // SQLite's count of re-preparations when the shape was learnt
  };
  // Each entry stays where it is while its reader holds it (the reader reaches it without looking it up again).
  QHash<QString, std::shared_ptr<TRead>> FReads;
  quint64 FReadClock = 0;
  // Keeps a prepared read under its text, dropping the least recently used one when the cache is full.
  std::shared_ptr<TRead> KeepRead(const QString& sql, sqlite3_stmt* stmt);
};

// Where a reader that reads one text again and again keeps the cache's entry it was given last (see
// TReadStatement): while the entry stays in the cache it is given again without its text being looked up.
struct TReadMemo {
  std::weak_ptr<void> Read;
  QString Sql;
  const void* Engine = nullptr;
};

// Borrows the cached prepared statement of a read (or prepares a private one while the cached one is in use),
// and resets it when done, so no read lock lingers. Column names and types of a statement may change when SQLite
// prepares it again after a schema change, which happens at its first step: the shape is asked for after that.
class TReadStatement {
 public:
  explicit TReadStatement(const QString& sql, TReadMemo* memo = nullptr);
  ~TReadStatement();
  TReadStatement(const TReadStatement&) = delete;
  TReadStatement& operator=(const TReadStatement&) = delete;
  sqlite3_stmt* Handle() const { return FStmt; }
  bool Step();
  // The shape learnt at an earlier read of the same preparation; null when there is none.
  std::shared_ptr<const void> Shape() const;
  void SetShape(std::shared_ptr<const void> shape);

 private:
  sqlite3_stmt* FStmt = nullptr;
  QString FSql;
  bool FPrivate = false;
  std::shared_ptr<TEngine::TRead> FRead;  // the cache's entry (none for a private statement)
  const TEngine* FEngine = nullptr;
};

// Borrows a cached statement and resets it when done.
class TCachedStatement {
 public:
  explicit TCachedStatement(const QString& sql);
  TCachedStatement(const QString& sql, sqlite3_stmt*& memo, quint64& generation);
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
