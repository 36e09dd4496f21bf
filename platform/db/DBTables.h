#pragma once

// Tables, queries, stored procedures, databases and sessions over the process's SQLite engine.

#include "platform/db/DB.h"

#include <QHash>
#include <QMap>

#include <memory>
#include <vector>

class TDatabase;
class TSession;
struct TTranslation;
struct TReadMemo;
enum class TColumnClass;

enum TTransIsolation { tiDirtyRead, tiReadCommitted, tiRepeatableRead };
enum TConfigMode { cmPersistent, cmSession, cmAll };

// A dataset reading through a database of a session.
class TDBDataSet : public TDataSet {
 public:
  TDBDataSet();
  ~TDBDataSet() override;

  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& v);
  const QString& SessionName() const { return FSessionName; }
  void SetSessionName(const QString& v) { FSessionName = v; }
  // The database object the dataset works through (found or made by its session); nullptr when none yet.
  TDatabase* Database() const { return FDatabase; }
  // Finds (or has the session make) the database of DatabaseName and connects it.
  TDatabase* OpenDatabase();
  TSession* DBSession() const;

  bool CanModify() const override;

 protected:
  friend class TDatabase;
  friend class TSession;
  // Reads a SQLite statement's rows into the buffer, describing the columns.
  // `liveTables` are the tables whose hidden rowid columns the statement carries (their names end the list).
  // classes: the translation's types of computed columns (dates, currency), by lower-case name.
  void ReadStatement(const QString& sql, const std::function<void(struct sqlite3_stmt*)>& bind,
                     const QHash<QString, TColumnClass>* classes = nullptr);
  void InternalPost(TRow& values, const TRow* old) override;
  void InternalDelete(const TRow& row) override;
  bool CanModifySlot(int slot, const TRow& editRow) const override;
  bool PostsFromStore() const override { return true; }
  void DoBeforePost() override;
  void InternalClose() override;

  // Tables that can be edited: one per base table of the result that carries its rowid.
  struct TEditTarget {
    QString Schema;
    QString Table;
    int RowIdSlot = -1;
    QList<int> Slots;      // slots of the columns of this table
    QStringList Columns;   // their column names in the table
    int RowIdAliasSlot = -1;  // the INTEGER PRIMARY KEY counter, which is the rowid itself
    struct TInsert {
      QString Sql;
      struct sqlite3_stmt* Stmt = nullptr;  // its kept statement, while the engine's generation stays
      quint64 Generation = 0;
      // The texts of the row it wrote last, bound where they lie here (every use binds every parameter again).
      std::vector<char> Texts;
      // The assigned columns in the order the statement binds them, with their types (settled once the dataset
      // is open), made with the text.
      struct TBound {
        int Slot;
        TFieldType Type;
      };
      std::vector<TBound> Bound;
      // Whether a column of the table is left to the engine (a default, a counter other than the rowid): the
      // written row is then read back.
      bool ReadsBack = false;
    };
    QHash<quint64, TInsert> Inserts;  // by the set of assigned columns (bit k: Slots[k])
    TInsert* LastInsert = nullptr;    // the entry the last insert used, and its set
    quint64 LastAssigned = 0;
    // Found at the first insert from the store (the columns' types are settled once the dataset is open): the
    // currency columns of the result outside this table.
    bool Settled = false;
    std::vector<int> OtherCurrency;
  };
  std::vector<TEditTarget> FTargets;
  // The table an insert writes, from which slots were given (raises when they lie in several), and the kept
  // statement for that set of columns (`unkept` when none can be kept).
  TEditTarget& InsertTarget(const bool* given);
  // `assigned`: bit k for Slots[k] given (see AssignedSet); `given` by slot, needed only for a table of more than
  // 64 columns.
  TEditTarget::TInsert& InsertEntry(TEditTarget& target, quint64 assigned, const bool* given,
                                    TEditTarget::TInsert& unkept);
  static quint64 AssignedSet(const TEditTarget& target, const bool* given);
  // Inserts the row whose values are the record `rec` of the store, and gives the record the row's counter,
  // rounded currency and the defaults the engine filled.
  void InsertFromStore(int rec);
  // Reads a written row's columns of `target` back (counters, defaults and normalised values the engine filled),
  // handing each slot's value to `put`.
  void ReadBack(const TEditTarget& target, const QVariant& rowid,
                const std::function<void(int slot, QVariant&& value)>& put) const;
  bool FLive = false;
  TDatabase* FDatabase = nullptr;
  // The kept statement the last read used (a query opened again and again reads the same text).
  std::unique_ptr<TReadMemo> FReadMemo;

 private:
  QString FDatabaseName;
  QString FSessionName;
};

class TQuery : public TDBDataSet {
 public:
  TQuery();
  ~TQuery() override;

  // The statement text. Changing it closes the query and drops the prepared translation.
  TStringList& SQL();
  void SetSQL(const QString& text);
  QString SQLText() const;
  TParams& Params() { return FParams; }
  TParam& ParamByName(QAnyStringView name) { return FParams.ParamByName(name); }
  int ParamCount() const { return FParams.Count(); }
  // Parameters are filled from same-named fields of this source's dataset; the query re-opens when it moves.
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* v);

  void ExecSQL();
  int RowsAffected() const { return FRowsAffected; }
  void Prepare();
  void UnPrepare();
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool v) { v ? Prepare() : UnPrepare(); }
  bool RequestLive() const { return FRequestLive; }
  void SetRequestLive(bool v) { FRequestLive = v; }
  bool UniDirectional() const { return FUniDirectional; }
  void SetUniDirectional(bool v) { FUniDirectional = v; }
  bool CanModify() const override;

 protected:
  void InternalOpen() override;
  void MasterChanged() override;

 private:
  friend class TRowReader;
  void SyncParams();
  const TTranslation& Translation();
  void FillParamsFromMaster();

  std::unique_ptr<TStringList> FSQL;
  QString FParsedText;  // the text FParams were made for
  bool FParsedNone = false;  // it names no parameter (so an empty list is its own)
  TParams FParams;
  TDataSource* FDataSource = nullptr;
  std::unique_ptr<class TMasterLink> FMasterLink;
  int FRowsAffected = -1;
  bool FPrepared = false;
  bool FRequestLive = false;
  bool FUniDirectional = false;
  std::shared_ptr<const TTranslation> FTranslation;
  QString FTranslatedText;
  QString FTranslatedSchema;
  quint64 FTranslationGeneration = 0;
};

// Reads a query's rows forward only: its one statement is stepped row by row and nothing is held beyond the current
// row, so a table of any size is read in bounded memory (what UniDirectional asks of a query). The query gives the
// text, parameters and database; it is not opened. Fields are typed as the query types them; an expression
// without a declared type takes the type of its value in the first row.
class TRowReader {
 public:
  explicit TRowReader(TQuery& query);
  ~TRowReader();
  TRowReader(const TRowReader&) = delete;
  TRowReader& operator=(const TRowReader&) = delete;

  int FieldCount() const { return int(FNames.size()); }
  const QString& FieldName(int i) const { return FNames[size_t(i)]; }
  TFieldType FieldType(int i) const { return FTypes[size_t(i)]; }
  // Moves to the next row (the first at the first call); false at the end.
  bool Next();
  // A value of the current row in the field type's stored form (null for NULL).
  QVariant Value(int i) const;

 private:
  std::unique_ptr<class TReadStatement> FStatement;
  std::vector<QString> FNames;
  std::vector<TFieldType> FTypes;
  std::vector<int> FSlots;  // the statement's column of each field
  bool FFirst = true;
  bool FHasRow = false;
};

class TTable : public TDBDataSet {
 public:
  TTable();
  ~TTable() override;

  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& v);
  // Ordering: a named index of the table, or fields joined by ";". Setting one clears the other.
  const QString& IndexName() const { return FIndexName; }
  void SetIndexName(const QString& v);
  const QString& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const QString& v);
  // The detail follows its master: rows whose first index fields equal the master's MasterFields.
  TDataSource* MasterSource() const { return FMasterSource; }
  void SetMasterSource(TDataSource* v);
  const QString& MasterFields() const { return FMasterFields; }
  void SetMasterFields(const QString& v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool v) { FExclusive = v; }
  TIndexDefs& IndexDefs() { return FIndexDefs; }

  // Creates the table from FieldDefs and IndexDefs, replacing a table of the same name.
  void CreateTable();
  void DeleteTable();
  void EmptyTable();
  void RenameTable(const QString& newName);
  bool Exists();
  void AddIndex(const QString& name, const QString& fields, TIndexOptions options);
  void DeleteIndex(const QString& name);
  void GetIndexNames(TStringList& list);
  bool CanModify() const override;

  // The fields the rows are ordered by (from IndexFieldNames or the named index).
  QStringList OrderFields();

 protected:
  void InternalOpen() override;
  void MasterChanged() override;
  void InternalInitFieldDefs() override;
  void InternalUpdateIndexDefs() override;
  void DoOnNewRecord() override;
  friend class TFieldDefs;
  friend class TIndexDefs;

 private:
  QString Schema();
  QString QualifiedName();

  QString FTableName;
  QString FIndexName;
  QString FIndexFieldNames;
  TDataSource* FMasterSource = nullptr;
  QString FMasterFields;
  std::unique_ptr<class TMasterLink> FMasterLink;
  bool FReadOnly = false;
  bool FExclusive = false;
  TIndexDefs FIndexDefs;
};

// SQLite has no stored procedures; the class exists so forms and code that name it keep working until used.
class TStoredProc : public TDBDataSet {
 public:
  const QString& StoredProcName() const { return FStoredProcName; }
  void SetStoredProcName(const QString& v) { FStoredProcName = v; }
  TParams& Params() { return FParams; }
  TParam& ParamByName(QAnyStringView name) { return FParams.ParamByName(name); }
  void ExecProc();  // raises: not available
  void Prepare();   // raises: not available
  void UnPrepare() { FPrepared = false; }
  bool Prepared() const { return FPrepared; }

 protected:
  void InternalOpen() override;  // raises: not available

 private:
  QString FStoredProcName;
  TParams FParams;
  bool FPrepared = false;
};

class TDatabase {
 public:
  explicit TDatabase(TSession* session = nullptr);
  virtual ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  const QString& Name() const { return FName; }
  void SetName(const QString& v) { FName = v; }
  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& v);
  const QString& AliasName() const { return FAliasName; }
  virtual void SetAliasName(const QString& v);
  const QString& DriverName() const { return FDriverName; }
  void SetDriverName(const QString& v) { FDriverName = v; }
  // "PATH=" names the file directly; otherwise the alias's path is used.
  TStringList& Params() { return *FParams; }
  TSession* Session() const { return FSession; }
  const QString& SessionName() const;

  bool Connected() const { return FConnected; }
  void SetConnected(bool v) { v ? Open() : Close(); }
  void Open();
  void Close();
  bool KeepConnection() const { return FKeepConnection; }
  void SetKeepConnection(bool v) { FKeepConnection = v; }
  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool v) { FLoginPrompt = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool v) { FExclusive = v; }
  bool Temporary() const { return FTemporary; }
  void SetTemporary(bool v) { FTemporary = v; }
  TTransIsolation TransIsolation() const { return FTransIsolation; }
  void SetTransIsolation(TTransIsolation v) { FTransIsolation = v; }

  // The file and schema behind the database (after Open).
  QString FilePath() const;
  const QString& Schema() const { return FSchema; }

  // One real transaction for the process: the first database to start opens it, the others nest savepoints.
  // Starting while this database is already in a transaction raises.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Runs a statement of the desktop dialect; returns the rows affected.
  int Execute(const QString& sql, TParams* params = nullptr);
  void GetTableNames(TStringList& list, bool systemTables = false);
  // Saved queries (views and stored texts).
  void GetQueryNames(TStringList& list);
  void GetFieldNames(const QString& tableName, TStringList& list);

  // Datasets attached to this database.
  int DataSetCount() const { return int(FDataSets.size()); }
  TDBDataSet* DataSets(int i) const { return FDataSets.at(i); }
  void CloseDataSets();

 protected:
  friend class TDBDataSet;
  friend class TSession;
  void AddDataSet(TDBDataSet* ds);
  void RemoveDataSet(TDBDataSet* ds);

 private:
  QString FName;
  QString FDatabaseName;
  QString FAliasName;
  QString FDriverName;
  std::unique_ptr<TStringList> FParams;
  TSession* FSession;
  bool FConnected = false;
  bool FKeepConnection = true;
  bool FLoginPrompt = false;
  bool FReadOnly = false;
  bool FExclusive = false;
  bool FTemporary = false;
  TTransIsolation FTransIsolation = tiReadCommitted;
  QString FSchema;
  QString FSavepoint;  // empty for the outer transaction
  int FTransactionLevel = -1;  // index in the engine's stack; -1 when none
  std::vector<TDBDataSet*> FDataSets;
};

// The alias registry and the databases of a session.
class TSession {
 public:
  explicit TSession(const QString& name = QString());
  virtual ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  const QString& SessionName() const { return FSessionName; }
  void SetSessionName(const QString& v) { FSessionName = v; }
  bool Active() const { return FActive; }
  void SetActive(bool v) { FActive = v; }
  bool KeepConnections() const { return FKeepConnections; }
  void SetKeepConnections(bool v) { FKeepConnections = v; }
  TConfigMode ConfigMode() const { return FConfigMode; }
  void SetConfigMode(TConfigMode v) { FConfigMode = v; }

  // Aliases: the session's own, then the driver's registry keys (current user before machine).
  void AddAlias(const QString& name, const QString& driver, TStringList& params);
  void AddStandardAlias(const QString& name, const QString& path, const QString& defaultDriver = QString());
  void ModifyAlias(const QString& name, TStringList& params);
  void DeleteAlias(const QString& name);
  void GetAliasNames(TStringList& list);
  void GetAliasParams(const QString& alias, TStringList& list);
  QString GetAliasDriverName(const QString& alias);
  bool IsAlias(const QString& name);
  // The file of an alias; empty when unknown.
  QString AliasPath(const QString& alias);
  void SaveConfigFile() {}

  // Databases.
  int DatabaseCount() const { return int(FDatabases.size()); }
  TDatabase* Databases(int i) const { return FDatabases.at(i); }
  TDatabase* FindDatabase(const QString& databaseName) const;
  // Finds the database, or makes a temporary one for an alias name; connects it.
  TDatabase* OpenDatabase(const QString& databaseName);
  void CloseDatabase(TDatabase* db);
  void DropConnections();
  void Close();
  // Gives back the memory the data layer keeps only to be quicker next time: the engine's cached pages of the
  // open files and the heap's freed room. For a long job whose data is read already (a large report making its
  // pages).
  void ReleaseMemory();

  void GetDatabaseNames(TStringList& list);
  void GetTableNames(const QString& databaseName, const QString& pattern, bool extensions, bool systemTables,
                     TStringList& list);
  void GetQueryNames(const QString& databaseName, TStringList& list);
  void GetFieldNames(const QString& databaseName, const QString& tableName, TStringList& list);
  void GetDriverNames(TStringList& list);

 protected:
  friend class TDatabase;
  void AddDatabase(TDatabase* db);
  void RemoveDatabase(TDatabase* db);

 private:
  QString FSessionName;
  bool FActive = true;
  bool FKeepConnections = true;
  TConfigMode FConfigMode = cmAll;
  QMap<QString, std::pair<QString, QStringList>> FAliases;  // lower-case name -> (name, params)
  std::vector<TDatabase*> FDatabases;
  std::vector<std::unique_ptr<TDatabase>> FTemporary;
};

class TSessionList {
 public:
  TSessionList();
  virtual ~TSessionList();
  TSessionList(const TSessionList&) = delete;
  TSessionList& operator=(const TSessionList&) = delete;

  int Count() const { return int(FSessions.size()); }
  TSession* Sessions(int i) const { return FSessions.at(i); }
  TSession* operator[](int i) const { return Sessions(i); }
  TSession* FindSession(const QString& name) const;
  TSession* OpenSession(const QString& name);
  TSession* CurrentSession() const { return FCurrent; }
  void SetCurrentSession(TSession* s) { FCurrent = s; }
  void GetSessionNames(TStringList& list);
  // Takes ownership of a session made elsewhere (a subclass) and adds it.
  TSession* Adopt(std::unique_ptr<TSession> session);
  // The default session: the one named "Default" (made when missing).
  TSession* DefaultSession();

 private:
  std::vector<TSession*> FSessions;
  std::vector<std::unique_ptr<TSession>> FOwned;
  TSession* FCurrent = nullptr;
};

// The process's session list and default session. Replaceable (the data-access library installs its own).
TSessionList& Sessions();
TSession& Session();
void SetSessions(std::unique_ptr<TSessionList> list);
