/*
 * Runs SQL on the databases whose aliases TMapManager gives, in two styles. The fetch routines
 * keep one long-lived query per database: FetchShared readies it, RunFetch opens or executes it,
 * and the caller reads the rows and clears it before the next fetch. Exec and the scalars use a
 * local query that is gone on return and let errors through, whereas fetching, opening and closing
 * hand errors to TMapManager::HandleDBException. The hourglass and the locale are switched in
 * pairs, so a change here must keep the undo on the failure path as well.
 */
#include "lib/ovmapbase/dbMapUtil.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovdata/unMDBUtil.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/rtl/Classes.h"

#include <QCoreApplication>

namespace dbMapUtil {
namespace {

// Returns the owning pointer by reference, still empty before the first fetch, so that FetchShared
// can fill it in place.
std::unique_ptr<TovQuery> &SharedQuery(bool Data)
{
    static std::unique_ptr<TovQuery> mapQuery;
    static std::unique_ptr<TovQuery> dataQuery;
    static bool registered = false;
    // qAddPostRoutine callbacks run when the application object is destroyed. Without an
    // application yet, the flag stays false and a later call registers the release.
    if (!registered && QCoreApplication::instance()) {
        // Kept until the program ends, and released before the session goes.
        qAddPostRoutine([] {
            mapQuery.reset();
            dataQuery.reset();
        });
        registered = true;
    }
    return Data ? dataQuery : mapQuery;
}

// Opens, executes or refuses by the statement's first six characters; errors end in the silent abort.
void RunFetch(TovQuery *Q, const QString &SQL, TovMapSQLOptions Options)
{
    try {
        Q->SetFiltered(false);
        MapGlobal::PushCursorWait();
        Q->SetRequestLive(Options.Contains(spMapRequestLive));
        Q->SetSQL(SQL);
        // Six characters tell DROP TABLE ("DROP T") and DROP INDEX ("DROP I") apart from other
        // DROP statements. Case doesn't matter, but a leading space does: " SELECT" is cut to "
        // SELEC" and refused. Other statements, such as CREATE, have to go through the exec
        // routines.
        const QString kind = SQL.left(6).toUpper();
        if (kind == QLatin1String("SELECT"))
            Q->Open();
        else if (kind == QLatin1String("INSERT") || kind == QLatin1String("DELETE") ||
                 kind == QLatin1String("DROP T") || kind == QLatin1String("DROP I") || kind == QLatin1String("UPDATE"))
            Q->ExecSQL();
        else
            throw EDatabaseError(QStringLiteral("Unidentified SQL?\r\r") + SQL);
        MapGlobal::PopCursorWait();
    } catch (...) {
        // The hourglass goes before the handler runs, as that may show a message.
        MapGlobal::PopCursorWait();
        TMapManager::HandleDBException(std::current_exception(), Q, QStringLiteral("FetchSQL"));
    }
}

// The query stays owned here and is reused, so a second fetch on the same database replaces the
// rows of the first. Nested reads need MapCreateQuery.
TovQuery *FetchShared(bool Data, const QString &SQL, TovMapSQLOptions Options)
{
    std::unique_ptr<TovQuery> &q = SharedQuery(Data);
    if (!q)
        q = std::make_unique<TovQuery>();
    const QString alias = Data ? TMapManager::DataDatabaseName() : TMapManager::DatabaseName();
    // The manager may name another database between two fetches. The query is closed before it is
    // moved, so this path gives no warning below.
    if (q->DatabaseName() != alias) {
        q->Close();
        q->SetDatabaseName(alias);
    }
    // Only a SELECT that was never cleared leaves the query active. The old rows are dropped and
    // the new statement still runs.
    if (q->Active()) {
        AppHooks::ShowMessage(QStringLiteral("Warning: FetchSQL() found that the last use didn't call ClearSQL"));
        q->Close();
        q->UnPrepare();
    }
    RunFetch(q.get(), SQL, Options);
    return q.get();
}

void ClearShared(bool Data)
{
    if (TovQuery *q = SharedQuery(Data).get()) {
        q->Close();
        q->UnPrepare();
    }
}

// The statement's kind is not checked here, and no rows can be read back.
void Exec(const QString &Alias, const QString &SQL)
{
    MapGlobal::PushCursorWait();
    try {
        TovQuery q;
        q.SetDatabaseName(Alias);
        q.SetSQL(SQL);
        q.ExecSQL();
    } catch (...) {
        MapGlobal::PopCursorWait();
        throw;
    }
    MapGlobal::PopCursorWait();
}

// Runs the scalar's query and hands its first column of the current row to Read, or gives false.
template <typename Read> bool FirstValue(const QString &Alias, const QString &SQL, Read read)
{
    TovQuery q;
    q.SetDatabaseName(Alias);
    q.SetSQL(SQL);
    q.Open();
    // The tests run in this order so that the field is touched only when a column and a row exist.
    if (q.FieldCount() == 0 || q.IsEmpty() || q.Field(0)->IsNull())
        return false;
    read(q.Field(0));
    return true;
}

int IntegerScalar(const QString &Alias, const QString &SQL, int Default)
{
    // Preset to Default, which remains when FirstValue finds nothing and never calls the reader.
    int value = Default;
    FirstValue(Alias, SQL,
               [&](TField *f) { value = f->DataType() == ftBoolean ? (f->AsBoolean() ? -1 : 0) : f->AsInteger(); });
    return value;
}

// Starts an edit for a setter; true when the setter must post it.
bool BeginFieldEdit(TField *Field)
{
    TDataSet *ds = Field->DataSet();
    const TDataSetState state = ds->State();
    // In these states the caller has already begun the edit and remains responsible for posting,
    // so a setter can be used in the middle of filling a row.
    if (state == dsEdit || state == dsInsert || state == dsSetKey)
        return false;
    ds->Edit();
    return true;
}

void EndFieldEdit(TField *Field, bool Post)
{
    if (Post)
        Field->DataSet()->Post();
}

} // namespace

TovQuery *MapFetchSQL(const QString &SQL, TovMapSQLOptions Options)
{
    return FetchShared(false, SQL, Options);
}

void MapClearSQL()
{
    ClearShared(false);
}

TovQuery *MapDataFetchSQL(const QString &SQL, TovMapSQLOptions Options)
{
    return FetchShared(true, SQL, Options);
}

void MapDataClearSQL()
{
    ClearShared(true);
}

// The caller owns the result and needs no clear call; destroying the query ends its use.
std::unique_ptr<TovQuery> MapCreateQuery(const QString &SQL, TovMapSQLOptions Options)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(TMapManager::DatabaseName());
    RunFetch(q.get(), SQL, Options);
    return q;
}

void MapExecSQL(const QString &SQL, TovMapSQLOptions)
{
    Exec(TMapManager::DatabaseName(), SQL);
}

void MapDataExecSQL(const QString &SQL, TovMapSQLOptions)
{
    Exec(TMapManager::DataDatabaseName(), SQL);
}

void MapSQLExec(const QString &SQL, TovMapSQLOptions Options)
{
    MapExecSQL(SQL, Options);
}

// Swallows every exception, so the caller cannot tell whether the statement ran. Suited only to
// statements whose failure doesn't matter.
void MapSQLExecNoError(const QString &SQL, TovMapSQLOptions Options)
{
    try {
        MapExecSQL(SQL, Options);
    } catch (...) {
    }
}

// Where is added as given, without the keyword and with its values already quoted: "Maps" and
// "MapID=4" give "DELETE FROM Maps WHERE MapID=4".
void MapSQLDelete(const QString &Table, const QString &Where, TovMapSQLOptions Options)
{
    QString sql = QStringLiteral("DELETE FROM ") + Table;
    if (!Where.isEmpty())
        sql += QStringLiteral(" WHERE ") + Where;
    MapExecSQL(sql, Options);
}

int MapSQLScalar(const QString &SQL, TovMapSQLOptions Options)
{
    return MapSQLScalar(SQL, 0, Options, QString());
}

int MapSQLScalar(const QString &SQL, int Default, TovMapSQLOptions, const QString &Alias)
{
    // An alias in the call takes precedence over the map database.
    return IntegerScalar(Alias.isEmpty() ? TMapManager::DatabaseName() : Alias, SQL, Default);
}

int MapDataSQLScalar(const QString &SQL, TovMapSQLOptions Options)
{
    // The literal 0 selects the integer overload, not the one with a text default.
    return MapDataSQLScalar(SQL, 0, Options);
}

int MapDataSQLScalar(const QString &SQL, int Default, TovMapSQLOptions)
{
    return IntegerScalar(TMapManager::DataDatabaseName(), SQL, Default);
}

QString MapDataSQLScalar(const QString &SQL, const QString &Default, TovMapSQLOptions)
{
    QString value = Default;
    FirstValue(TMapManager::DataDatabaseName(), SQL, [&](TField *f) { value = f->AsString(); });
    return value;
}

double MapSQLScalarFloat(const QString &SQL, double Default, TovMapSQLOptions)
{
    double value = Default;
    FirstValue(TMapManager::DatabaseName(), SQL, [&](TField *f) { value = f->AsFloat(); });
    return value;
}

void OpenTb(TDataSet *DataSet, TovMapSQLOptions)
{
    if (DataSet->Active())
        return;
    try {
        if (dynamic_cast<TovTable *>(DataSet) || dynamic_cast<TovQuery *>(DataSet))
            DataSet->SetFilterOptions({});
        MapGlobal::PushCursorWait();
        // The inner try takes the hourglass down before the outer handler reports the error.
        try {
            DataSet->Open();
        } catch (...) {
            MapGlobal::PopCursorWait();
            throw;
        }
        MapGlobal::PopCursorWait();
    } catch (...) {
        TMapManager::HandleDBException(std::current_exception(), DataSet, QStringLiteral("Open Dataset"));
    }
}

void CloseTb(TDataSet *DataSet)
{
    try {
        DataSet->Close();
        if (auto *q = dynamic_cast<TQuery *>(DataSet))
            q->UnPrepare();
        else if (auto *p = dynamic_cast<TStoredProc *>(DataSet))
            p->UnPrepare();
    } catch (...) {
        // Resets the cursor outright, since this routine pushed no hourglass that it could pop.
        MapGlobal::ForceDefaultCursor();
        TMapManager::HandleDBException(std::current_exception(), DataSet, QStringLiteral("Close Table"));
    }
}

// O'Brien becomes "O'Brien" in double quotes, and a text without an apostrophe gets single ones.
// Inner quotes are not doubled, which is why a text with both kinds has to raise.
QString Quote(const QString &S)
{
    const bool single = S.contains(QLatin1Char('\''));
    if (single && S.contains(QLatin1Char('"')))
        throw Exception(
            QCoreApplication::translate("dbMapUtil", "The text %1 holds both kinds of quote and cannot be quoted")
                .arg(S));
    const QChar quote = single ? QLatin1Char('"') : QLatin1Char('\'');
    return quote + S + quote;
}

// Accepts any text, unlike Quote: O'Brien becomes 'O''Brien'.
QString FilterQuote(const QString &S)
{
    QString inner = S;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SQLDate(TDateTime Date)
{
    return TMDBUtil::SQLDate(Date);
}

QString SQLDateAndTime(TDateTime DateTime)
{
    QString text = SQLDate(DateTime);
    // Inserts before the closing #: "#m/d/yyyy#" has ten characters, so the time goes in at index
    // 9 and the # stays last.
    text.insert(text.size() - 1,
                QLatin1Char(' ') + SysUtils::FormatDateTime(QStringLiteral("hh.nn.ss ampm"), DateTime));
    return text;
}

// Under a decimal-comma locale 2.5 would come out as "2,5", which SQL reads as two values. The
// user's locale is restored on both ways out.
QString SQLFloat(double Value)
{
    MapGlobal::SwitchLocaleToAus();
    QString text;
    try {
        text = SysUtils::FloatToStr(Value);
    } catch (...) {
        MapGlobal::SwitchLocaleToCurrent();
        throw;
    }
    MapGlobal::SwitchLocaleToCurrent();
    return text;
}

double SQLFloat(const QString &Text)
{
    MapGlobal::SwitchLocaleToAus();
    double value = 0;
    try {
        // Text that is no number raises from here, after the locale has been put back.
        value = SysUtils::StrToFloat(Text);
    } catch (...) {
        MapGlobal::SwitchLocaleToCurrent();
        throw;
    }
    MapGlobal::SwitchLocaleToCurrent();
    return value;
}

QString SQLFormatFloat(const QString &Format, double Value)
{
    MapGlobal::SwitchLocaleToAus();
    QString text;
    try {
        text = SysUtils::FormatFloat(Format, Value);
    } catch (...) {
        MapGlobal::SwitchLocaleToCurrent();
        throw;
    }
    MapGlobal::SwitchLocaleToCurrent();
    return text;
}

QString GetAliasPath(const QString &Alias)
{
    TStringList params;
    ovData::ovSession()->GetAliasParams(Alias, params);
    for (int i = 0; i < params.Count(); ++i)
        if (params[i].startsWith(QLatin1String("PATH=")))
            return params[i].mid(5);
    return QString();
}

// Meant for use while an error is being reported, so it raises nothing of its own: failures, a
// null dataset and other classes end in the fallback text.
QString IdentifyDataset(const TDataSet *DataSet, const QString &OwnerName)
{
    try {
        const QString owner =
            OwnerName.isEmpty() ? QStringLiteral(" (No owner)") : QStringLiteral(" Owner: ") + OwnerName;
        if (auto *q = dynamic_cast<const TovQuery *>(DataSet))
            return QStringLiteral("TovQuery \"") + q->Name() + QLatin1Char('"') + owner + QStringLiteral("\r\r") +
                   q->SQLText();
        if (auto *t = dynamic_cast<const TovTable *>(DataSet))
            return QStringLiteral("TovTable \"") + t->Name() + QLatin1Char('"') + owner +
                   QStringLiteral(" TableName \"") + t->TableName() + QLatin1Char('"');
    } catch (...) {
    }
    return QStringLiteral("(dataset unidentifiable)");
}

void CopyMatchingFields(const TDataSet *Source, TDataSet *Target)
{
    for (int i = 0; i < Source->FieldCount(); ++i) {
        const TField *from = Source->Field(i);
        TField *to = Target->FindField(from->FieldName());
        // Source fields without a partner in Target are skipped. The name autorecid is compared in
        // lower case, so any spelling of it is left out and Target keeps its own value.
        if (to && to->FieldKind() == fkData && from->FieldName().toLower() != QLatin1String("autorecid"))
            to->SetValue(from->Value());
    }
}

void SetHexValue(TField *Field, qint64 Value)
{
    const bool post = BeginFieldEdit(Field);
    // The field's size sets the number of digits: 255 in a field of size 4 is stored as "00FF".
    Field->SetAsString(SysUtils::IntToHex(Value, Field->Size()));
    EndFieldEdit(Field, post);
}

void SetHexValue2(TField *Field, qint64 Value)
{
    const bool post = BeginFieldEdit(Field);
    // Stores decimal digits without padding, so 255 becomes "255".
    Field->SetAsString(QString::number(Value));
    EndFieldEdit(Field, post);
}

void SetStringValue(TField *Field, const QString &Text)
{
    const bool post = BeginFieldEdit(Field);
    // Text longer than the field is cut: 12 characters in a field of size 10 lose the last two. A
    // size of 0 counts as no limit.
    Field->SetAsString(Field->Size() > 0 ? Text.left(Field->Size()) : Text);
    EndFieldEdit(Field, post);
}

} // namespace dbMapUtil
