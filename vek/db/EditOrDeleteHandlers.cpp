// The dataset handlers and the SQL-driven loggers of the edit and delete log.
#include "vek/db/EditOrDelete.h"

#include "vek/db/dbUtil.h"
#include "vek/db/RecsIDs.h"

namespace {

// LogDeletesForSQL passes lkDeletes as a plain 0, so it must stay first.
enum TSQLLogKind { lkDeletes, lkEdits, lkKeyChanges };

QString URIOf(TDataSet *DataSet)
{
    TField *uri = DataSet->FindField(QStringLiteral("URI"));
    return uri ? uri->AsString() : QString();
}

} // namespace

// Joins the values with semicolons in FKeyFields order, e.g. North;12 for two keys. A key field
// the dataset lacks is left out, so a SELECT that omits a key column gives a shorter text.
QString TEditOrDelete::KeyValuesText(TDataSet *DataSet) const
{
    QString keys;
    for (const QString &name : FKeyFields) {
        if (TField *field = DataSet->FindField(name)) {
            if (!keys.isEmpty())
                keys += QLatin1Char(';');
            keys += field->AsString();
        }
    }
    return keys;
}

// Skips the walk over all key entries when the table is already the current one.
void TEditOrDelete::UseTable(const QString &TableName)
{
    if (TableName.compare(FCurrentTable, Qt::CaseInsensitive) != 0)
        SelectTable(TableName);
}

// Only prepares the row: the old key text and URI must be taken here, because by BeforePost the
// record holds its new values. Nothing is written until then.
void TEditOrDelete::BeforeEdit(TDataSet *DataSet, const QString &TableName)
{
    if (!FEnabled || !DataSet)
        return;
    auto *table = dynamic_cast<TTable *>(DataSet);
    UseTable(table ? table->TableName() : TableName);
    FNewKeyValues.clear();
    FNewURIField.clear();
    FURIField = URIOf(DataSet);
    FOldKeyValues = KeyValuesText(DataSet);
}

void TEditOrDelete::BeforePost(TDataSet *DataSet, const QString &TableName)
{
    if (!FEnabled || !DataSet)
        return;
    auto *table = dynamic_cast<TTable *>(DataSet);
    // The prepared old values belong to FCurrentTable, so a post on another table is not logged.
    if ((table ? table->TableName() : TableName).compare(FCurrentTable, Qt::CaseInsensitive) != 0)
        return;
    FNewKeyValues = KeyValuesText(DataSet);
    // With no old key text prepared, the new one stands on both sides of the row; the URI below is
    // treated the same way.
    if (FOldKeyValues.isEmpty())
        FOldKeyValues = FNewKeyValues;
    FNewURIField = URIOf(DataSet);
    if (FURIField.isEmpty())
        FURIField = FNewURIField;
    WriteRow(true, FOldKeyValues, FNewKeyValues, FURIField, FNewURIField);
}

// Needs no preparing call: the record still holds its values, so old and new are both read from it
// and the row is written at once. A table gives its own name; a query uses TableName or, when that
// is empty, a name worked out from the component's. Other datasets are not logged.
void TEditOrDelete::BeforeDelete(TDataSet *DataSet, const QString &TableName)
{
    if (!FEnabled || !DataSet)
        return;
    FOldKeyValues.clear();
    FNewKeyValues.clear();
    FNewURIField.clear();
    QString name;
    if (auto *table = dynamic_cast<TTable *>(DataSet)) {
        name = table->TableName();
    } else if (dynamic_cast<TQuery *>(DataSet)) {
        name = TableName;
        if (name.isEmpty()) {
            // A query named after a record table logs against that kind's physical table.
            const int recsID = dbRecs::GetRecsIDForTableName(DataSet->Name());
            name = DataSet->Name();
            if (recsID != 1) {
                try {
                    name = dbRecs::GetTableNameForRecsID(recsID);
                } catch (const std::exception &) {
                    // Not a record table after all: the component's own name stands.
                }
            }
        }
    } else {
        return;
    }
    UseTable(name);
    FURIField = URIOf(DataSet);
    FOldKeyValues = FNewKeyValues = KeyValuesText(DataSet);
    FNewURIField = FURIField;
    WriteRow(false, FOldKeyValues, FNewKeyValues, FURIField, FNewURIField);
}

void TEditOrDelete::LogEditsForSQL(const QString &TableName, const QString &SelectSQL)
{
    LogForSQL(lkEdits, TableName, SelectSQL, QString(), QString());
}

void TEditOrDelete::LogKeyChangesForSQL(const QString &TableName, const QString &SelectSQL, const QString &NewValue,
                                        const QString &KeyField, const TParams *Params)
{
    LogForSQL(lkKeyChanges, TableName, SelectSQL, NewValue, KeyField, Params);
}

// Walks the records SelectSQL finds and writes one row for each. It has to run before the bulk
// statement, while the old keys can still be read. A failure of the SELECT or the walk ends the
// logging; rows already written are not taken back here.
void TEditOrDelete::LogForSQL(int Kind, const QString &TableName, const QString &SelectSQL, const QString &NewValue,
                              const QString &KeyField, const TParams *Params)
{
    if (!FEnabled)
        return;
    FOldKeyValues.clear();
    FNewKeyValues.clear();
    FURIField.clear();
    FNewURIField.clear();
    try {
        if (Kind == lkKeyChanges)
            UseTable(TableName);
        else
            SelectTable(TableName);
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        query.SetSQL(SelectSQL);
        if (Params)
            query.Params().AssignValues(*Params);
        query.Open();
        // Null when the SELECT has no URI column; the rows then carry an empty URI.
        TField *uri = query.FindField(QStringLiteral("URI"));
        for (query.First(); !query.Eof(); query.Next()) {
            FOldKeyValues = KeyValuesText(&query);
            FNewKeyValues.clear();
            if (Kind == lkKeyChanges) {
                // Built like KeyValuesText, but with NewValue in KeyField's place: old North;12
                // with South for the first key gives South;12. A KeyField that is not among the
                // key fields leaves both texts the same.
                for (const QString &name : FKeyFields) {
                    if (TField *field = query.FindField(name)) {
                        if (!FNewKeyValues.isEmpty())
                            FNewKeyValues += QLatin1Char(';');
                        FNewKeyValues +=
                            name.compare(KeyField, Qt::CaseInsensitive) == 0 ? NewValue : field->AsString();
                    }
                }
            } else {
                FNewKeyValues = FOldKeyValues;
            }
            FURIField = uri ? uri->AsString() : QString();
            FNewURIField = FURIField;
            WriteRow(Kind != lkDeletes, FOldKeyValues, FNewKeyValues, FURIField, FNewURIField);
        }
    } catch (...) {
        // The bulk statement that follows runs whether or not its rows could be logged.
    }
}
