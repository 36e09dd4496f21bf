#pragma once

// The library's dataset, database and session classes: the engine's classes plus a per-database before-post
// hook, an alias-change event on the default session, large-integer table fields as integers, and the
// properties form definitions carry for either data engine.

#include "platform/db/DBTables.h"

#include <functional>
#include <memory>

enum TovDatabaseEngine { deAccess, deSQLServer };
enum TovAuthentication { ovSQLAuth, ovWindowsAuth };
enum TovDBServerPermission { dpDatabaseCreator };
using TovDBServerPermissions = TSet<TovDBServerPermission>;

// Sender, the SQL text (in and out) and a changed flag (in and out).
using TovSQLParseEvent = std::function<void(void* Sender, QString& SQL, bool& Changed)>;
using TovDatabaseNotifyEvent = std::function<void(class TovDatabase* Sender)>;

class EDBNotImplemented : public Exception {
 public:
  using Exception::Exception;
};

// Options kept with forms for the server engine; nothing reads them.
class TMSDataSetOptions {
 public:
  bool EnableBCD = false;
  bool UniqueRecords = false;
  bool SetFieldsReadOnly = false;
  bool CursorUpdate = false;
  bool QueryIdentity = false;
  bool CheckRowVersion = false;
  bool FullRefresh = false;
  bool RequiredFields = false;
  bool StrictUpdate = false;
  bool NumberRange = false;
  bool QueryRecCount = false;
  bool AutoPrepare = false;
  bool ReturnParams = false;
  bool TrimFixedChar = false;
  bool LongStrings = false;
  bool RemoveOnRefresh = false;
  bool FlatBuffers = false;
  bool QuoteNames = false;
  int DetailDelay = 0;

  void Assign(const TMSDataSetOptions& other) { *this = other; }
  // The values a stored form leaves out (a value equal to its default is not stored).
  static TMSDataSetOptions PublishedDefaults();
  bool operator==(const TMSDataSetOptions&) const = default;
};

// Properties shared by the library's table and query.
class TovDataSetProperties {
 public:
  TovDataSetProperties();
  virtual ~TovDataSetProperties();

  TovDatabaseEngine DBEngine() const { return deAccess; }
  TStringList& ControlType() { return *FControlType; }
  void SetControlType(const TStringList& v) { FControlType->Assign(v); }
  const QString& DetailFields() const { return FDetailFields; }
  void SetDetailFields(const QString& v) { FDetailFields = v; }
  // Read only by the settings store's before-post handler; it does not limit what is read.
  bool FilterByID() const { return FFilterByID; }
  void SetFilterByID(bool v) { FFilterByID = v; }
  TMSDataSetOptions& Options() { return FOptions; }
  void SetOptions(const TMSDataSetOptions& v) { FOptions.Assign(v); }

 protected:
  // The database's hook, after the dataset's own BeforePost.
  static void CallDatabaseBeforePost(TDBDataSet* dataSet);

 private:
  std::unique_ptr<TStringList> FControlType;
  QString FDetailFields;
  bool FFilterByID = false;
  TMSDataSetOptions FOptions;
};

// MasterSource, MasterFields, IndexFieldNames, IndexName order and link the table as the engine's table does.
class TovTable : public TTable, public TovDataSetProperties {
 protected:
  void DoBeforePost() override;
  // Large-integer columns become ordinary integer fields.
  std::unique_ptr<TField> MakeField(TFieldType type, const QString& name, int size) override;
};

class TovQuery : public TQuery, public TovDataSetProperties {
 public:
  // Kept for form compatibility only; a query follows a master through DataSource.
  TDataSource* MasterSource() const { return FMasterSource; }
  void SetMasterSource(TDataSource* v) { FMasterSource = v; }
  const QString& MasterFields() const { return FMasterFields; }
  void SetMasterFields(const QString& v) { FMasterFields = v; }
  const QString& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const QString& v) { FIndexFieldNames = v; }

 protected:
  void DoBeforePost() override;

 private:
  TDataSource* FMasterSource = nullptr;
  QString FMasterFields;
  QString FIndexFieldNames;
};

class TovStoredProc : public TStoredProc {
 public:
  TovDatabaseEngine DBEngine() const { return deAccess; }
  bool FilterByID() const { return FFilterByID; }
  void SetFilterByID(bool v) { FFilterByID = v; }

 private:
  bool FFilterByID = false;
};

class TovDatabase : public TDatabase {
 public:
  explicit TovDatabase(TSession* session = nullptr);
  ~TovDatabase() override;

  // The owned list, holding the single line "Mode=Microsoft JET"; writing is ignored.
  TStringList& About();
  void SetAbout(const TStringList&) {}
  TovDatabaseEngine DBEngine() const { return deAccess; }
  int FilterID() const { return FFilterID; }
  void SetFilterID(int v) { FFilterID = v; }
  bool FilterIDActive() const { return FFilterIDActive; }
  void SetFilterIDActive(bool v) { FFilterIDActive = v; }
  const QString& FilterIDFieldName() const { return FFilterIDFieldName; }
  void SetFilterIDFieldName(const QString& v) { FFilterIDFieldName = v; }
  // Table names through the session: every table, system tables only when asked.
  void GetTableNames(TStringList& list, bool systemTables);

  // Sets the alias, then tells the default session's OnDatabaseAliasChange.
  void SetAliasName(const QString& v) override;

  // Called for every record posted by a TovTable or TovQuery attached to this database.
  TDataSetNotifyEvent BeforePost;

 private:
  std::unique_ptr<TStringList> FAbout;
  int FFilterID = 0;
  bool FFilterIDActive = false;
  QString FFilterIDFieldName;
};

class TovSession : public TSession {
 public:
  using TSession::TSession;
  TovSQLParseEvent OnParseSQL;  // raised by no operation of this library
  TovDatabaseNotifyEvent OnDatabaseAliasChange;
};

class TovSessionList : public TSessionList {};

// The field definition the schema processor makes; DefaultValue holds the column's default text.
class TovFieldDef : public TFieldDef {
 public:
  using TFieldDef::TFieldDef;
};

namespace ovData {

// Installs the library's session list and its default session "Default" (once; later calls do nothing).
void Initialise();
// The default session and the session list, as the library's classes.
TovSession* ovSession();
TovSessionList* ovSessions();

}  // namespace ovData
