// The query helpers: factories, safe open and close, statement runners, the fetch query, readers and record tests.
#include "vek/db/dbUtil.h"

#include "platform/rtl/ProgramClock.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

namespace dbUtil {

// Opens queries, runs statements and reads single values on the main data, the work data and two
// fixed aliases. The plain openers go through MakeQuery and return a query the caller owns,
// statements go through Execute, and single values through ReadFirst. FetchSQL and ClearSQL
// instead share one query, so each use has to end before the next begins. Errors are shown by what
// is built on SafeOpenDataset, swallowed by the NoError runners, and passed to the caller by the
// bound queries and plain runners. Loading the module also installs the dataset describer and the
// program clock.
const QString QueriesAlias = QStringLiteral("VEKQueriesLocal");
const QString ClientsAndBudgetsAlias = QStringLiteral("VEKCBLocal");

namespace {

// The error trap describes datasets with their SQL once this module is part of the program.
[[maybe_unused]] const bool g_describerInstalled = [] {
    Errors::SetDataSetDescriber(&DescribeDatasetWithSQL);
    // Nothing reads this value; initialising the constant is what makes the call above run.
    return true;
}();

// Returns a reference to the pointer itself, so that FetchSQL can replace the query. The static is
// created at the first call and stays null until the first FetchSQL.
std::unique_ptr<TovQuery> &FetchQueryRef()
{
    static std::unique_ptr<TovQuery> query;
    return query;
}

// Reads CurrentDataAlias at each call, so an empty alias follows a change of the main database.
QString AliasOrMain(const QString &Alias)
{
    return Alias.isEmpty() ? CurrentDataAlias : Alias;
}

// Lets callers pass a bare table name: "Farms" becomes "SELECT * FROM Farms". All text that does
// not begin with SELECT is taken for a table name, so UPDATE or TRANSFORM statements must not come
// through here. Trimming serves the test only.
QString SelectText(const QString &SQL)
{
    if (SysUtils::Trim(SQL).left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("SELECT * FROM ") + SQL;
    return SQL;
}

// The query is returned even when opening it failed and the error was shown or silenced. Unless
// ooReRaise is passed, callers have to check Active() before they read from it.
std::unique_ptr<TovQuery> MakeQuery(const QString &Database, const QString &SQL, bool Live, int Options)
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(Database);
    query->SetRequestLive(Live);
    query->SetSQL(SelectText(SQL));
    SafeOpenDataset(query.get(), Options);
    return query;
}

// The query is local, so it is released on return and also when the statement fails, in which case
// the exception goes on to the caller.
void Execute(const QString &Database, const QString &SQL)
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(Database);
    query.SetSQL(SQL);
    query.ExecSQL();
}

// Swallows every exception without a trace, so the caller cannot tell whether the statement ran.
// Use TryExecSQL where the outcome matters.
void ExecuteNoError(const QString &Database, const QString &SQL)
{
    try {
        Execute(Database, SQL);
    } catch (...) {
    }
}

// A temporary query opened directly (errors propagate); Read of the first field of the first row, or Default when
// there is none or it is NULL.
template <typename T, typename R> T ReadFirst(const QString &Database, const QString &SQL, T Default, R Read)
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(Database);
    query.SetSQL(SQL);
    query.Open();
    // The column count is tested first because Field(0) needs a column, and emptiness before the
    // Null test because that needs a row. A SELECT Count(*) always returns a row, so it gives 0
    // and not Default when nothing matches.
    if (query.FieldCount() == 0 || query.IsEmpty() || query.Field(0)->IsNull())
        return Default;
    return Read(query.Field(0));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<TovQuery> OpenQuery(const QString &SQL, int Options)
{
    // The live flag is taken out of Options here; the rest of Options tells SafeOpenDataset how to
    // treat errors.
    return MakeQuery(CurrentDataAlias, SQL, (Options & ooLive) != 0, Options);
}

// Passes no options, so a failed opening is shown to the user and the query comes back closed.
std::unique_ptr<TovQuery> OpenWorkQuery(const QString &SQL, bool Live)
{
    return MakeQuery(CurrentWorkAlias, SQL, Live, 0);
}

std::unique_ptr<TovQuery> OpenWorkQueryEx(const QString &SQL, int Options)
{
    return MakeQuery(CurrentWorkAlias, SQL, (Options & ooLive) != 0, Options);
}

std::unique_ptr<TovQuery> OpenQueriesQuery(const QString &SQL, bool Live)
{
    return MakeQuery(QueriesAlias, SQL, Live, 0);
}

// Live alone decides whether the result is editable here; an ooLive bit in Options has no effect.
std::unique_ptr<TovQuery> OpenClientsAndBudgetsQuery(const QString &SQL, bool Live, int Options)
{
    return MakeQuery(ClientsAndBudgetsAlias, SQL, Live, Options);
}

// Unlike the openers above, this takes only a complete statement, not a table name, and lets
// errors reach the caller. A query that is returned has therefore been opened.
std::unique_ptr<TovQuery> OpenBoundQuery(const QString &SQL, const TBoundValues &Values, const QString &Database)
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(AliasOrMain(Database));
    query->SetSQL(SQL);
    // Binding has to come after SetSQL, which supplies the parameters, and before Open, which uses
    // their values.
    BindValues(*query, Values);
    query->Open();
    return query;
}

void ExecBoundSQL(const QString &SQL, const TBoundValues &Values, const QString &Database)
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(AliasOrMain(Database));
    query.SetSQL(SQL);
    BindValues(query, Values);
    query.ExecSQL();
}

// Each name has to occur in the SQL as :name, written here without the colon. Parameters of the
// SQL that are missing from Values are left unset.
void BindValues(TovQuery &Query, const TBoundValues &Values)
{
    for (const auto &[name, value] : Values)
        Query.ParamByName(name).SetValue(value);
}

void LoadMemTableFromWorkSQL(TMemTable *MemTable, const QString &SQL)
{
    std::unique_ptr<TovQuery> query = OpenWorkQuery(SQL, true);
    MemTable->LoadFromDataSet(query.get(), true);
}

// ---------------------------------------------------------------------------------------------------------------

void SafeOpenDataset(TDataSet *DataSet, int Options)
{
    // An open dataset is left as it is and not refreshed, so new SQL or parameter values need a
    // close first.
    if (!DataSet || DataSet->Active())
        return;
    try {
        DataSet->Open();
        ShowTableCount();
    } catch (const EDBEngineError &e) {
        // Tested first, so ooReRaise wins when ooSilent is set as well.
        if (Options & ooReRaise)
            throw;
        // This engine message is never shown to the user, but it still reaches the caller under
        // ooReRaise.
        if ((Options & ooSilent) || e.Message().contains(QLatin1String("No current record")))
            return;
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("Open Dataset"));
    } catch (const Exception &) {
        // Covers the remaining errors of the Exception family. A C++ exception outside it is not
        // caught here and reaches the caller even with ooSilent.
        if (Options & ooReRaise)
            throw;
        if (Options & ooSilent)
            return;
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("Open Dataset"));
    }
}

// Shows an error from closing instead of raising it, so it can be used in clean-up code. Null is
// accepted.
void SafeCloseDataset(TDataSet *DataSet)
{
    if (!DataSet)
        return;
    try {
        DataSet->Close();
        // Closing ends the result but leaves the statement prepared, so queries and stored
        // procedures are unprepared too, after the close. Tables have no such step.
        if (auto *query = dynamic_cast<TovQuery *>(DataSet))
            query->UnPrepare();
        else if (auto *proc = dynamic_cast<TovStoredProc *>(DataSet))
            proc->UnPrepare();
    } catch (...) {
        // The cursor is reset before the error is shown, so that the user does not face the
        // message with a busy cursor.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("Close Dataset"));
    }
    ShowTableCount();
}

// ---------------------------------------------------------------------------------------------------------------

void ExecSQL(const QString &SQL)
{
    Execute(CurrentDataAlias, SQL);
}

void RunSQL(const QString &SQL)
{
    Execute(CurrentDataAlias, SQL);
}

void ExecSQLNoError(const QString &SQL)
{
    ExecuteNoError(CurrentDataAlias, SQL);
}

// Numbers are written with the process's decimal separator. Where that is a comma, 2.5 becomes 2,5
// in the SQL, which reads as two values; ExecSQLFmtDot avoids this.
void ExecSQLFmt(const QString &Fmt, std::initializer_list<TVarRec> Args)
{
    ExecSQL(SysUtils::Format(Fmt, Args));
}

void ExecSQLFmtDot(const QString &Fmt, std::initializer_list<TVarRec> Args)
{
    // A copy of the settings with "." and ",": the process's own separators are never touched, so nothing can
    // leave them switched (an exception, or a caller that switched them already).
    TFormatSettings fs = SysUtils::FormatSettings();
    fs.DecimalSeparator = QLatin1Char('.');
    // Set together with the decimal separator, because under some regional settings the thousand
    // separator is itself a point and the two would clash.
    fs.ThousandSeparator = QLatin1Char(',');
    ExecSQL(SysUtils::Format(fs, Fmt, Args));
}

// False means that the statement failed and that the user has already seen the error under
// Context, so the caller need not report it again.
bool TryExecSQL(const QString &SQL, const QString &Context)
{
    try {
        ExecSQL(SQL);
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Context);
        return false;
    }
}

void ExecSQLOnAlias(const QString &SQL, const QString &Alias)
{
    Execute(AliasOrMain(Alias), SQL);
}

// Uses only the name of the database object, which must not be null; the statement runs in a query
// of its own.
void ExecSQLOnDatabase(TovDatabase *Database, const QString &SQL)
{
    Execute(Database->DatabaseName(), SQL);
}

void ExecWorkSQL(const QString &SQL)
{
    Execute(CurrentWorkAlias, SQL);
}

void RunWorkSQL(const QString &SQL)
{
    Execute(CurrentWorkAlias, SQL);
}

void ExecWorkSQLNoError(const QString &SQL)
{
    ExecuteNoError(CurrentWorkAlias, SQL);
}

void ExecClientsAndBudgetsSQL(const QString &SQL)
{
    Execute(ClientsAndBudgetsAlias, SQL);
}

void ExecClientsAndBudgetsSQLNoError(const QString &SQL)
{
    ExecuteNoError(ClientsAndBudgetsAlias, SQL);
}

void ExecQueriesSQL(const QString &SQL)
{
    Execute(QueriesAlias, SQL);
}

void ExecQueriesSQLNoError(const QString &SQL)
{
    ExecuteNoError(QueriesAlias, SQL);
}

// ---------------------------------------------------------------------------------------------------------------

TovQuery *FetchQuery()
{
    // Null before the first FetchSQL, and possibly closed later on. The query stays owned by this
    // module, so callers must not delete it.
    return FetchQueryRef().get();
}

// The expected sequence is FetchSQL, read, ClearSQL. The pointer is valid only until the next
// FetchSQL, which destroys the query. Errors are shown and not raised, so a failed statement
// returns a query that is not active.
TovQuery *FetchSQL(const QString &SQL, int Options)
{
    std::unique_ptr<TovQuery> &fetch = FetchQueryRef();
    // Also met when one use is nested in another. After the warning the earlier result is closed,
    // so the outer caller loses its rows.
    if (fetch && fetch->Active()) {
        VekMessage::ShowMessageBox(QStringLiteral("FetchSQL"), QStringLiteral("Problem"),
                                   QStringLiteral("Warning: FetchSQL() found that the last use didn't call ClearSQL"),
                                   2, 1);
        ClearSQL();
    }
    // A fresh query for every use: a caller that kept the old one after ClearSQL cannot disturb this one.
    bool live = false;
    if (fetch) {
        live = fetch->RequestLive();
        try {
            fetch.reset();
        } catch (...) {
        }
    }
    ovData::Initialise();
    fetch = std::make_unique<TovQuery>();
    fetch->SetDatabaseName(CurrentDataAlias);
    fetch->SetRequestLive(live);
    try {
        fetch->SetFiltered(false);
        fetch->SetRequestLive((Options & ooLive) != 0);
        fetch->SetSQL(SQL);
        // A statement of unknown type raises an exception here, inside the try, so it is shown
        // like a failed opening.
        if (GetSQLStatementType(SQL) == 1)
            fetch->Open();
        else
            fetch->ExecSQL();
        ShowTableCount();
    } catch (...) {
        Global::EndBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), fetch.get(), QStringLiteral("dbUtil.FetchSQL()"));
    }
    return fetch.get();
}

// Closes the shared query but keeps the object, so FetchQuery still returns it until the next
// FetchSQL replaces it.
void ClearSQL()
{
    TovQuery *fetch = FetchQuery();
    // Also true after an INSERT or UPDATE, which leaves nothing open. The line in the log is the
    // only effect, as SafeCloseDataset accepts a null or closed query.
    if (!fetch || !fetch->Active())
        DebugLogLine(QStringLiteral("dbUtil.ClearSQL() - Closed but not open (possible coding error)"));
    SafeCloseDataset(fetch);
    ShowTableCount();
}

// Judges by the first six characters, in any case and without trimming, so a leading space or line
// break makes a valid statement unknown.
int GetSQLStatementType(const QString &SQL)
{
    const QString head = SQL.left(6).toUpper();
    if (head == QLatin1String("SELECT"))
        return 1;
    if (head == QLatin1String("UPDATE"))
        return 2;
    if (head == QLatin1String("DELETE"))
        return 3;
    if (head == QLatin1String("INSERT"))
        return 4;
    // The heads are cut to six characters: "drop table X" is seen as "DROP T" and "drop index X"
    // as "DROP I", both giving 5. "DROP VIEW X" matches nothing and raises the exception below.
    if (head == QLatin1String("DROP T") || head == QLatin1String("DROP I") || head == QLatin1String("ALTER ") ||
        head == QLatin1String("CREATE"))
        return 5;
    if (head == QLatin1String("TRANSF"))
        return 6;
    throw EDatabaseError(QStringLiteral("Unidentified SQL statement type?\r\r") + SQL);
}

// ---------------------------------------------------------------------------------------------------------------

int GetSQLIntegerEx(const QString &SQL, int Default, const QString &Alias)
{
    // Empty SQL gives Default without touching the database. The float, date and string readers
    // have no such test.
    if (SQL.isEmpty())
        return Default;
    // A true Yes/No value comes back as -1, so callers should compare with 0 and not with 1.
    return ReadFirst(AliasOrMain(Alias), SQL, Default, [](TField *f) {
        // Yes/No values keep the engine's -1 for true.
        return f->DataType() == ftBoolean ? (f->AsBoolean() ? -1 : 0) : f->AsInteger();
    });
}

// A result of 0 can mean a zero, a Null or no row at all. To tell these apart, call
// GetSQLIntegerDef with a default that the data cannot hold.
int GetSQLInteger(const QString &SQL)
{
    return GetSQLIntegerEx(SQL, 0, CurrentDataAlias);
}

int GetSQLIntegerDef(const QString &SQL, int Default)
{
    return GetSQLIntegerEx(SQL, Default, CurrentDataAlias);
}

double GetSQLFloat(const QString &SQL, const QString &Alias, double Default)
{
    return ReadFirst(AliasOrMain(Alias), SQL, Default, [](TField *f) { return f->AsFloat(); });
}

TDateTime GetSQLDateTime(const QString &SQL, const QString &Alias, TDateTime Default)
{
    return ReadFirst(AliasOrMain(Alias), SQL, Default, [](TField *f) { return f->AsDateTime(); });
}

// The value passes through unchanged, so a time of day stored in the field is still part of the
// result.
TDateTime GetSQLDate(const QString &SQL, const QString &Alias, TDateTime Default)
{
    return GetSQLDateTime(SQL, Alias, Default);
}

// Default comes before Alias here, the reverse of GetSQLFloat. Both are strings, so the compiler
// does not notice when they are swapped.
QString GetSQLString(const QString &SQL, const QString &Default, const QString &Alias)
{
    return ReadFirst(AliasOrMain(Alias), SQL, Default, [](TField *f) { return f->AsString(); });
}

// Runs on the shared fetch query, so it must not be called while a FetchSQL result is still being
// read: that would bring up the warning and close those rows.
int GetIntegerFromTable(const QString &Expression, const QString &Table, const QString &Condition)
{
    QString sql = QStringLiteral("SELECT ") + Expression + QStringLiteral(" FROM ") + Table;
    if (!Condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    int result = 0;
    try {
        TovQuery *query = FetchSQL(sql, 0);
        // FetchSQL returns a closed query after an error it has shown, so that case leaves the
        // result at 0. A Null field is not tested for here.
        if (query->Active() && query->FieldCount() > 0 && !query->IsEmpty())
            result = query->Field(0)->AsInteger();
    } catch (...) {
        // The shared query has to be closed on this path as well, or the next FetchSQL would warn
        // about it.
        ClearSQL();
        throw;
    }
    ClearSQL();
    return result;
}

// ---------------------------------------------------------------------------------------------------------------

QString BuildRecordExistsSQL(const QString &Table, const QStringList &FieldNames)
{
    // For Farms with FarmID and Farm the lines are "select count(*) from Farms", "where", "FarmID=
    // :FarmID" and "and Farm= :Farm". Each field name doubles as its parameter name, so it has to
    // be a plain word. At least one field is needed, as the "where" is written in any case.
    QStringList lines;
    lines << QStringLiteral("select count(*) from ") + Table << QStringLiteral("where");
    for (int i = 0; i < FieldNames.size(); ++i)
        lines << QString((i > 0 ? QStringLiteral("and ") : QString()) + FieldNames[i] + QStringLiteral("= :") +
                         FieldNames[i]);
    return lines.join(QStringLiteral("\r\n"));
}

bool RecordExistsOnAlias(const QString &Alias, const QString &Table, const QStringList &FieldNames,
                         const QVariantList &Values)
{
    // Values are paired with fields by position, so the counts have to agree before anything is
    // sent.
    if (FieldNames.size() != Values.size())
        throw EBadParam(QStringLiteral("dbUtil.RecordExists() - %1 field names but %2 values")
                            .arg(FieldNames.size())
                            .arg(Values.size()));
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(Alias);
    query.SetSQL(BuildRecordExistsSQL(Table, FieldNames));
    query.Prepare();
    // Parameters are filled by position, in the order of the fields in the text. Every value is
    // passed as a string, whatever its type, and the engine has to convert it to the column's
    // type.
    for (int i = 0; i < Values.size() && i < query.ParamCount(); ++i)
        query.Params()[i].SetAsString(Values[i].toString());
    query.Open();
    // A count returns one row even when nothing matches, so no test for an empty result is needed.
    return query.Field(0)->AsInteger() > 0;
}

bool RecordExists(const QString &Table, const QStringList &FieldNames, const QVariantList &Values)
{
    return RecordExistsOnAlias(CurrentDataAlias, Table, FieldNames, Values);
}

// Trims and upper-cases both sides in the engine, so " north " equals "North". Param is given
// without its colon.
QString SameNameCondition(const QString &Field, const QString &Param)
{
    return QStringLiteral("(UCase(Trim(%1)) = UCase(Trim(:%2)))").arg(Field, Param);
}

// The key fields narrow the search to rows with equal values, for instance the names within one
// farm. They do not leave out the record being edited, so a record checked against its own saved
// name is reported as taken.
bool NameTaken(const QString &Table, const QString &NameField, const QString &Name, const QStringList &KeyFields,
               const QVariantList &KeyValues)
{
    if (KeyFields.size() != KeyValues.size())
        throw EBadParam(QStringLiteral("dbUtil.NameTaken() - %1 key fields but %2 values")
                            .arg(QString::number(KeyFields.size()), QString::number(KeyValues.size())));
    QStringList conditions = {
        SameNameCondition(QLatin1Char('[') + NameField + QLatin1Char(']'), QStringLiteral("Name"))};
    TBoundValues values = {{QStringLiteral("Name"), Name}};
    for (int i = 0; i < KeyFields.size(); ++i) {
        // Parameters are numbered and not named after their fields, so a bracketed field name may
        // contain spaces. The keys FarmID and Year give ([FarmID] = :Key0) AND ([Year] = :Key1).
        conditions << QStringLiteral("([%1] = :Key%2)").arg(KeyFields[i], QString::number(i));
        values << std::pair(QStringLiteral("Key%1").arg(i), KeyValues[i]);
    }
    const std::unique_ptr<TovQuery> query = OpenBoundQuery(
        QStringLiteral("SELECT Count(*) FROM [%1] WHERE ").arg(Table) + conditions.join(QStringLiteral(" AND ")),
        values);
    return query->Field(0)->AsInteger() > 0;
}

bool RecordExistsInWork(const QString &Table, const QStringList &FieldNames, const QVariantList &Values)
{
    return RecordExistsOnAlias(CurrentWorkAlias, Table, FieldNames, Values);
}

// True means that no row has the value, ignoring case. An error is shown and also gives true,
// unless Locate had already found a match. A match on the dataset's current row counts like any
// other.
bool Unique(TDataSet *DataSet, const QString &FieldNames, const QVariant &Value)
{
    bool result = true;
    try {
        // Locate moves to the row it finds, so the position is saved here and put back below.
        const TBookmark mark = DataSet->GetBookmark();
        try {
            result = !DataSet->Locate(FieldNames, QVariant(Value.toString()), {loCaseInsensitive});
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("dbUtil.Unique()"));
            result = true;
        }
        if (mark && DataSet->BookmarkValid(mark))
            DataSet->GotoBookmark(mark);
        DataSet->FreeBookmark(mark);
    } catch (const EAbort &) {
        // Lets a cancel raised by the bookmark calls go on to the caller. One raised by Locate has
        // already been handled by the inner catch.
        throw;
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("dbUtil.Unique()"));
    }
    return result;
}

// A missing field is skipped without a word, while an assignment that fails is shown to the user
// and not raised.
void SetFieldIfExists(TDataSet *DataSet, const QString &FieldName, const QVariant &Value)
{
    try {
        if (TField *field = DataSet->FindField(FieldName))
            field->SetValue(Value);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("dbUtil.SetFieldIfExists()") + FieldName);
    }
}

void ForceFieldValue(TField *Field, const QVariant &Value, TDataSource *DataSource)
{
    // Remembered so that the field gets its own setting back, on success and on failure alike.
    const bool readOnly = Field->ReadOnly();
    Field->SetReadOnly(false);
    try {
        Field->SetValue(Value);
    } catch (...) {
        Field->SetReadOnly(readOnly);
        throw;
    }
    Field->SetReadOnly(readOnly);
    // The handler is called directly, with a null sender, so it must not rely on that argument. It
    // is not reached when the assignment fails.
    if (DataSource && DataSource->OnDataChange)
        DataSource->OnDataChange(nullptr, Field);
}

// A registered TClock takes precedence over the system time. This function is itself installed as
// the program clock below, so its fallback must not read the time through that clock.
TDateTime GetCurrentDateTime()
{
    return Registry::Entry<TClock>() ? Registry::Entry<TClock>()() : SysUtils::SystemNow();
}

namespace {

// The program's clock is this one from the start, so the SQL functions' "today" is the one the program keeps.
const bool kProgramClockSet = (SysUtils::SetProgramClock(&GetCurrentDateTime), true);

} // namespace

void QuerySQLHook(TovQuery *) {}

// Accepts -readonly and /ReadOnly in any case. Only one leading character is removed, so
// --readonly does not match, nor does the bare word.
bool IsReadOnlyMode()
{
    for (const QString &param : Global::ParamList()) {
        if ((param.startsWith(QLatin1Char('-')) || param.startsWith(QLatin1Char('/'))) &&
            param.mid(1).compare(QLatin1String("readonly"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------

void DeleteWhere(const QString &Table, const QString &Condition)
{
    // An empty condition means the whole table, both for the log and for the delete.
    QString selectSQL = QStringLiteral("SELECT * FROM ") + Table;
    QString deleteSQL = QStringLiteral("DELETE FROM ") + Table;
    if (!Condition.isEmpty()) {
        // Both statements get the same condition, so the rows logged are chosen in the same way as
        // the rows deleted.
        selectSQL += QStringLiteral(" WHERE ") + Condition;
        deleteSQL += QStringLiteral(" WHERE ") + Condition;
    }
    // Has to come before the delete, while the rows can still be read. If logging raises an
    // exception, nothing is deleted.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(Table, selectSQL);
    ExecSQL(deleteSQL);
}

// Shows a failure with the table's name and returns nothing, so a caller can go on to its next
// table but is not told that this one failed.
void TryDeleteWhere(const QString &Table, const QString &Condition, const QString &Context)
{
    try {
        DeleteWhere(Table, Condition);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Context + QStringLiteral(" - ") + Table);
    }
}

} // namespace dbUtil
