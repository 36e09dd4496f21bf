#pragma once

// The schema processor of the program's database files: creates, verifies, alters and rebuilds tables,
// re-creates saved queries, fills the client and user keys, stamps ZDDFInfo and extracts schemas back.

#include "lib/ovddf/ProcDDF.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TovDatabase;

enum TDDFRebuildAnswer { draAbort, draRetry, draIgnore };

// The two questions the processor asks the user. The default asks through MessageHooks; tests and tools install
// their own answers.
class TDDFDialogs {
public:
    virtual ~TDDFDialogs() = default;
    // Stop icon, Abort / Retry / Ignore, Retry the default; closing the box counts as Retry.
    virtual TDDFRebuildAnswer RebuildFailed(const QString &Caption, const QString &Text);
    // An error box with Yes and No; true for Yes.
    virtual bool ContinueQueries(const QString &Text);
};

class TAccessDDF : public TCustomDDF {
public:
    TAccessDDF();
    ~TAccessDDF() override;

    QString GetSchemaID() override { return QStringLiteral("MSAccess"); }
    void ZapDB(const QString &Alias) override;
    TDateTime GetDBVersionDate(const QString &Alias, const QString &TableName) override;
    void CreateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs *IndexDefs,
                     TDDFOptions Options) override;
    void VerifyTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs,
                     TDDFOptions Options) override;
    using TCustomDDF::ApplySchema;
    void ApplySchema(const QString &SchemaName, const QString &Alias, TDDFOptions Options) override;
    void ExtractSchema(const QString &Alias, const QString &SchemaName, TDDFOptions Options,
                       TCustomDDF *Target) override;

    // A new connection to the alias under a name of its own ("VEK1", "VEK2", ...).
    static std::unique_ptr<TovDatabase> OpenDatabase(const QString &Alias);
    void ExecuteSQL(const QString &SQL);
    void GetTableNames(QStringList &Names);
    bool TableExists(const QString &Name);
    void DeleteTable(const QString &Name);
    void RenameTable(const QString &OldName, const QString &NewName);
    void CopyTable(const QString &Source, const QString &Target);
    void UpdateTable(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs);
    void CreateIndexes(const QString &TableName, TIndexDefs &IndexDefs);
    void CreateQuery(const QString &Name, bool Replace, const QString &SQL);
    void CreateTrigger(const QString &Name, bool Replace, const QString &Named, const QString &Rest);
    void ProcessQueryDDF(const QString &Alias, TDDFList &Items, TDDFOptions Options);
    void SetDBVersionDate(const QString &DatabaseName, const QString &TableName, TDateTime Date);
    void SetDefaultFieldValueProperties(const QString &Path);
    void PopulateDefaultValues(const QStringList &TableNames);
    void ExtractTableDDF(const QString &Alias, TDDFList &Items, TDDFOptions Options);
    void ExtractQueryDDF(const QString &Alias, TDDFList &Items, TDDFOptions Options);

    // Open between the start and the end of ApplySchema.
    std::unique_ptr<TovDatabase> Database;
    std::shared_ptr<TDDFDialogs> Dialogs;

protected:
    QString ClassName() const override { return QStringLiteral("TAccessDDF"); }

private:
    // Defaults of the definitions are the engine's text ("abc", Now(), No) when fromSchema, else SQL text.
    void CreateTableFrom(const QString &TableName, const TFieldDefs &FieldDefs, const TIndexDefs *IndexDefs,
                         bool fromSchema);
    // Runs Work in one transaction. A rebuild failing inside it rolls everything back and asks the user: Retry
    // runs Work again, Ignore runs it again with the rebuild skipped (true passed), Abort raises the silent abort.
    void WithRebuildBox(const QString &TableName, const std::function<void(bool skipRebuild)> &Work);
    // One attempt at the stages of a rebuild; a failing stage raises with its stage text.
    void RebuildOnce(const QString &TableName, const TFieldDefs &FieldDefs, bool fromSchema);
    void VerifyOnce(const QString &TableName, TFieldDefs &FieldDefs, TIndexDefs &IndexDefs, bool skipRebuild);
    // What an interrupted creation by an earlier version can have left out: reason entries, empty when whole.
    QString MissingTriggersAndCatalogue(const QString &TableName);
    // Values of the table that the new definitions cannot hold are converted, cut or emptied, each logged.
    void FitValues(const QString &TableName, const TFieldDefs &FieldDefs);
    TovDatabase &Db();
};

namespace ProcDDFAccess {

// The SQL default for a default of the table-definition text; raises for one it cannot translate.
QString SqlDefault(const QString &EngineDefault);
// The empty value of a field type as SQL text: 0, '' or 0 for dates.
QString ZeroValue(TFieldType type);

} // namespace ProcDDFAccess
