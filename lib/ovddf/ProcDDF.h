#pragma once

// Schema (DDF) files and the base of the schema processors: reading, scanning and writing the files, the
// table-definition text they carry, the time-stamp test and the flow of applying one database schema.

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TCustomDDF;
class TovDatabase;

enum TDDFOption { doForceUpdate, doIsTempDatabase, doGenerateSQL, doDBUpgrade };
using TDDFOptions = TSet<TDDFOption>;

enum TDDFProgressMode { dpMax, dpPosition, dpInc, dpComplete };

class TDDFItem;

using TDDFProgress = std::function<void(TCustomDDF *Sender, TDDFProgressMode Mode, int Value)>;
using TDDFLog = std::function<void(TCustomDDF *Sender, const QString &AText)>;
using TDDFEvent = std::function<void(TCustomDDF *Sender)>;
// The handler may change the item or put another in its place.
using TDDFProcessEvent = std::function<void(TCustomDDF *Sender, std::unique_ptr<TDDFItem> &DDFItem)>;

// Raised by the retired routines; the message is the routine's name.
class EDDFSystemUnsupported : public Exception {
public:
    using Exception::Exception;
};

class TDDFFunctionNotImplemented : public Exception {
public:
    using Exception::Exception;
};

class TDDFItem {
public:
    TDDFItem(const QString &name, const QString &definition);
    TDDFItem(const QString &name, const QString &definition, const QString &dropCommand, int minSQLServerVersion);

    QString Name;
    QString Definition;
    QString DropCommand;
    int MinSQLServerVersion() const { return FMinSQLServerVersion; }
    // Versions below 8 are stored as 8.
    void SetMinSQLServerVersion(int value);

private:
    int FMinSQLServerVersion = 8;
};

// Owns its items.
class TDDFList {
public:
    TDDFList();
    int Count() const { return int(FItems.size()); }
    TDDFItem *GetObject(int index) const { return FItems.at(size_t(index)).get(); }
    void PutObject(int index, std::unique_ptr<TDDFItem> item);
    TDDFItem *Add(std::unique_ptr<TDDFItem> item);
    // Frees the items; the time stamp becomes now.
    void Clear();
    // Copies the items of Source; the time stamp is not copied.
    void CopyFrom(const TDDFList &source);

    TDateTime TimeStamp;

private:
    std::vector<std::unique_ptr<TDDFItem>> FItems;
};

class TDDFDatabaseSchema {
public:
    explicit TDDFDatabaseSchema(const QString &name);
    void Clear();

    QString Name;
    TDateTime TimeStamp;
    TDDFList Tables;
    TDDFList Views;
    TDDFList StoredProcs;
};

class TCustomDDF {
public:
    TCustomDDF();
    virtual ~TCustomDDF();
    TCustomDDF(const TCustomDDF &) = delete;
    TCustomDDF &operator=(const TCustomDDF &) = delete;

    // Engine operations.
    virtual void ZapDB(const QString &Alias) = 0;
    virtual TDateTime GetDBVersionDate(const QString &Alias, const QString &TableName) = 0;
    virtual void ProcessTableDDF(const QStringList &ExistingTables, const QString &Alias, TDDFList &Items,
                                 TDDFOptions Options);
    virtual void CreateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs *IndexDefs,
                             TDDFOptions Options) = 0;
    virtual void VerifyTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs,
                             TDDFOptions Options) = 0;
    virtual QString GetSchemaID() = 0;
    // Writes the opening log line; engines override it and call it first.
    virtual void ApplySchema(const QString &SchemaName, const QString &Alias, TDDFOptions Options);
    virtual void ApplySchema(const QString &Name, TDDFOptions Options);
    virtual void ApplySchemaFromFile(const QString &FileName, const QString &Name, TDDFOptions Options);
    virtual void ApplySchemaFromFile(const QString &FileName, const QString &SchemaName, const QString &Alias,
                                     TDDFOptions Options);
    virtual void ExtractSchema(const QString &Alias, const QString &SchemaName, TDDFOptions Options,
                               TCustomDDF *Target) = 0;
    virtual QString GetCreateTableSQL(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs,
                                      TDDFOptions Options);

    void Clear();
    TDDFDatabaseSchema *AddDatabase(const QString &Name);
    TDDFDatabaseSchema *FindDatabase(const QString &Name) const;
    int SchemaCount() const { return int(FSchemas.size()); }
    TDDFDatabaseSchema *Schemas(int index) const { return FSchemas.at(size_t(index)).get(); }

    void LoadContentsFromFile(const QString &FileName);
    void LoadFromFile(const QString &FileName);
    void SaveToFile(const QString &FileName);
    bool HasSchemaExpired(const QString &Alias, TDDFDatabaseSchema &Schema);

    void Log(const QString &Text);
    void DDFLog(const QString &Text) { Log(Text); }
    void DDFProgress(TDDFProgressMode Mode, int Value);
    static int DDFParseString(const QString &Line, QStringList &Values);
    // Value Name of Key under RootKey ("HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE"), read-only; Default when
    // the key or value cannot be read.
    static QString GetRegistryValue(const QString &RootKey, const QString &Key, const QString &Name,
                                    const QString &Default);

    void SetOnBeforeDDF(TDDFEvent value) { OnBeforeDDF = std::move(value); }
    void SetOnAfterDDF(TDDFEvent value) { OnAfterDDF = std::move(value); }
    void SetOnProcessDDFContents(TDDFProcessEvent value) { OnProcessDDFContents = std::move(value); }

    QString FileName;
    bool Loaded = false;
    bool SchemaApplied = false;
    // True while a schema is being applied: its log lines tell of a change, the others only of a check.
    bool Applying = false;
    bool HasErrors = false;
    TDateTime DBVersionDate = 0;
    TCustomDDF *SQLTarget = nullptr;
    QString SQLText;
    TDDFProgress OnProgress;
    TDDFLog OnLog;
    TDDFEvent OnBeforeDDF;
    TDDFEvent OnAfterDDF;
    TDDFProcessEvent OnProcessDDFContents;

protected:
    // The class name the MSSQL default-value rule is keyed on.
    virtual QString ClassName() const { return QStringLiteral("TCustomDDF"); }
    TDDFDatabaseSchema &FindSchemaInFile(const QString &SchemaName);
    void RunApplication(const QString &SchemaName, const QString &Alias, TDDFOptions Options, bool readFile);

private:
    std::vector<std::unique_ptr<TDDFDatabaseSchema>> FSchemas;
};

// The letter of the table-definition text for a field type; empty when it has none.
QString DDFTypeLetter(TFieldType type);

// Retired routines: each raises EDDFSystemUnsupported with its own name.
namespace ProcDDF {
[[noreturn]] void ProcessDDF(const QString &, TStringList *, bool, bool);
[[noreturn]] void ProcessTableDDF(const QString &, const QString &, bool, bool);
[[noreturn]] void ProcessTableDDFEx(const QString &, const QString &, const QString &, bool, bool);
[[noreturn]] void ProcessQueryDDF(const QString &, const QString &, bool);
[[noreturn]] void ZapDB(const QString &);
[[noreturn]] TDateTime GetLastDDFDBVersionDateTime();
[[noreturn]] void CreateDBQuery(TovDatabase *, const QString &, const QString &, bool);
[[noreturn]] void DropDBQuery(const QString &, const QString &);
} // namespace ProcDDF
