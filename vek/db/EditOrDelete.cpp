/*
 * Keeps the one change logger with its on/off setting and its list of key fields, and writes the
 * log rows. The constructor loads the key fields of every table once; SelectTable narrows them to
 * one table, and WriteRow stores a row under that table's name. So a table must be selected before
 * a row is written. The logger is made on first use and lives until it is freed.
 */
#include "vek/db/EditOrDelete.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/dbUtil.h"

#include <memory>

namespace {

const QString kSetting = QStringLiteral("RecordEditsDeletes");
const QString kSeparator = QStringLiteral("!KRN!");

std::unique_ptr<TEditOrDelete> &Logger()
{
    static std::unique_ptr<TEditOrDelete> logger;
    return logger;
}

bool ReadSetting()
{
    try {
        return ConfigFiler::GetConfigBoolean(3, kSetting, false);
    } catch (...) {
        // No settings store yet (start-up, tools): nothing is recorded.
        return false;
    }
}

} // namespace

// The key fields are loaded even when logging is off, so turning it on later needs no reload. An
// entry reads like TABLE!KRN!Field; the query's order fixes the order of the values in each key
// text.
TEditOrDelete::TEditOrDelete() : FEnabled(ReadSetting())
{
    try {
        std::unique_ptr<TovQuery> query = dbUtil::OpenQueriesQuery(QStringLiteral(
            "Select TableName,FieldName from FieldList where IsKey = True Order by TableName, FieldName"));
        for (query->First(); query->Active() && !query->Eof(); query->Next())
            FAllKeyFields << query->FieldByName(QStringLiteral("TableName"))->AsString().toUpper() + kSeparator +
                                 query->FieldByName(QStringLiteral("FieldName"))->AsString();
    } catch (...) {
        // Without the metadata every key text is empty.
    }
}

void TEditOrDelete::SetRecordEditsDeletes(bool Value)
{
    // Stored first: if that throws, FEnabled keeps its old value.
    ConfigFiler::SetConfigBoolean(3, kSetting, Value);
    FEnabled = Value;
}

bool TEditOrDelete::ReadRecordEditsDeletes()
{
    FEnabled = ReadSetting();
    return FEnabled;
}

void TEditOrDelete::SelectTable(const QString &TableName)
{
    FCurrentTable = TableName;
    FKeyFields.clear();
    // The whole text before the separator is compared, so a table whose name merely begins the
    // same does not match. A table without entries ends with no key fields and empty key texts.
    for (const QString &entry : FAllKeyFields) {
        const int p = int(entry.indexOf(kSeparator));
        if (entry.left(p).compare(TableName, Qt::CaseInsensitive) == 0)
            FKeyFields << entry.mid(p + kSeparator.size());
    }
}

void TEditOrDelete::WriteRow(bool IsEdit, const QString &OldKeyValues, const QString &NewKeyValues,
                             const QString &URIField, const QString &NewURIField)
{
    // Bound: key values are the user's names as often as not. A failed log entry never blocks the edit itself.
    try {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO EditDelete (TableName, OldKeyValues, NewKeyValues, "
                                            "EditOrDelete, URIField, NewURiField) VALUES (:T, :O, :N, :K, :U, :V)"),
                             {{QStringLiteral("T"), FCurrentTable},
                              {QStringLiteral("O"), OldKeyValues},
                              {QStringLiteral("N"), NewKeyValues},
                              {QStringLiteral("K"), IsEdit ? QStringLiteral("E") : QStringLiteral("D")},
                              {QStringLiteral("U"), URIField},
                              {QStringLiteral("V"), NewURIField}});
    } catch (const std::exception &) {
    }
}

void TEditOrDelete::LogDeletesForSQL(const QString &TableName, const QString &SelectSQL, const TParams *Params)
{
    // Kind 0 is lkDeletes, an enum private to the handlers' source.
    LogForSQL(0, TableName, SelectSQL, QString(), QString(), Params);
}

namespace EditOrDelete {

TEditOrDelete *GetEditOrDelete()
{
    if (!Logger())
        Logger() = std::make_unique<TEditOrDelete>();
    return Logger().get();
}

// Pointers handed out by GetEditOrDelete are dead after this.
void FreeEditOrDelete()
{
    Logger().reset();
}

} // namespace EditOrDelete
