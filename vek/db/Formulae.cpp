/*
 * Hands out record IDs from the counter PrimaryId in the Formulae table, reads and writes single
 * Formulae columns, and keeps the year range Year1 to Year2. GetNextPrimaryID advances the counter
 * with one UPDATE and works the ID out from the new value. Inside a TIDBlockScope with a
 * transaction open it draws 256 IDs at a time into the shared Block, and the outermost scope gives
 * back what is left. Code that finds the table empty creates a default row and tries again.
 * GetMaxIDNumber works out a new counter value from the IDs in the data tables.
 */
#include "vek/db/Formulae.h"

#include "lib/ovutil/MessageHooks.h"
#include "platform/db/Engine.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace Formulae {
namespace {

const QString kYearMin = QStringLiteral("Min(iif([Year] is Null,0,Val([Year])))");
const QString kYearMax = QStringLiteral("Max(iif([Year] is Null,0,Val([Year])))");


int CurrentYear()
{
    return SysUtils::YearOf(dbUtil::GetCurrentDateTime());
}

QString NotFound(const QString &FieldName)
{
    return SysUtils::Format(QStringLiteral("Field \"%s\" not found in Formulae table!"), {FieldName});
}

// The ID is the counter (lifted to JobId + 1 when it lags behind, 0 counting as 1000); the counter becomes ID +
// Count. One statement, and the first of its transaction, so the write lock is taken before the counter is read.
QString AdvanceText(int Count)
{
    // PrimaryId 1500 with JobId 2000 is lifted to 2001, so a draw of one leaves 2002 and hands out
    // 2001. With both 0 or Null the ID is 1000.
    const QString lifted = QStringLiteral("iif(Nz(PrimaryId,0) < Nz(JobId,0), Nz(JobId,0) + 1, Nz(PrimaryId,0))");
    return QStringLiteral("UPDATE Formulae SET PrimaryId = iif(%1 = 0, 1000, %1) + %2").arg(lifted).arg(Count);
}

// IDs a block holds: bulk work inside one transaction pays one statement pair per this many rows.
constexpr int kBlockSize = 256;

bool IsBusy(const EDBEngineError &e)
{
    // SQLite's extended codes keep the primary code in the low byte: 517 (a busy snapshot) & 0xff
    // is 5.
    const int primary = e.ErrorCode() & 0xff;
    return primary == 5 || primary == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

TDatabase *MainDatabaseObject()
{
    ovData::Initialise();
    TovQuery probe;
    probe.SetDatabaseName(dbUtil::CurrentDataAlias);
    return probe.OpenDatabase();
}

// The counter advanced; the rows changed. Its statements stay prepared, as bulk work draws an ID per row.
int Advance(const QString &Text)
{
    TovQuery advance;
    advance.SetDatabaseName(dbUtil::CurrentDataAlias);
    advance.SetSQL(Text);
    advance.ExecSQL();
    return advance.RowsAffected();
}

// The first of Count IDs drawn together (the counter ends Count past it).
int DrawIDs(int Count)
{
    // Count must be 1 or kBlockSize: any other value would still advance by a whole block but
    // subtract Count below.
    static const QString one = AdvanceText(1);
    static const QString block = AdvanceText(kBlockSize);
    const QString &text = Count == 1 ? one : block;
    if (Advance(text) == 0) {
        CreateDefaultFormulaeRecordOn(dbUtil::CurrentDataAlias);
        if (Advance(text) == 0)
            throw EInternal(QStringLiteral("Insert new record failed!"));
    }
    // Read in the same transaction as the UPDATE, whose write lock keeps other connections from
    // moving the counter in between. After a block drawn from 1000 it reads 1256, and 1256 - 256
    // gives 1000.
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT PrimaryId FROM Formulae"), 0, dbUtil::CurrentDataAlias) - Count;
}

int DrawID()
{
    return DrawIDs(1);
}

// The block of the open scopes: IDs Next up to End (the counter as the block left it), taken from the database of
// Alias while the engine's transaction mark was Mark.
struct TBlock {
    int Depth = 0;
    int Next = 0;
    int End = 0;
    quint64 Mark = 0;
    QString Alias;
};
TBlock Block;

// Block's IDs count only while the transaction mark and the data alias are still those of the
// draw; otherwise a new draw is needed.
bool BlockValid()
{
    return Block.Next < Block.End && Block.Mark == TEngine::Instance().TransactionMark() &&
           Block.Alias == dbUtil::CurrentDataAlias;
}

// The counter back to the first unused ID, unless something else has moved it further since.
void GiveBlockBack()
{
    const bool valid = BlockValid();
    const int next = Block.Next;
    const int end = Block.End;
    // Emptied before the statement runs, so a failure cannot lead to the same block being given
    // back twice.
    Block.Next = Block.End = 0;
    // With 1000 to 1255 drawn and three used, the counter 1256 goes back to 1003. A counter at
    // 1300 matches neither condition and stays; one below 1003 is raised to it.
    if (valid)
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE Formulae SET PrimaryId = :N WHERE PrimaryId = :E OR Nz(PrimaryId, 0) < :L"),
            {{QStringLiteral("N"), next}, {QStringLiteral("E"), end}, {QStringLiteral("L"), next}}, dbUtil::CurrentDataAlias);
}

int YearValue(TField *field)
{
    return SysUtils::StrToIntDef(SysUtils::Trim(field->AsString()), 0);
}

// Years of 1 or less count as blank and become Base. With Base 2021, the pair 0 and 2019 becomes
// 2021 and 2019, then is swapped to 2019 and 2021.
void Normalise(int &Low, int &High, int Base)
{
    if (Low <= 1)
        Low = Base;
    if (High <= 1)
        High = Base;
    if (High < Low)
        std::swap(Low, High);
}

} // namespace

int GetNextPrimaryID()
{
    // Another instance may hold the file longer than the busy timeout covers (or win every race for it while it
    // draws many IDs): give way and try again, a few times.
    for (int attempt = 1;; ++attempt) {
        TDatabase *db = nullptr;
        bool own = false;
        try {
            if (Block.Depth > 0 && BlockValid())
                return Block.Next++;
            db = MainDatabaseObject();
            // In the caller's transaction the draw commits or rolls back with it. Without a scope
            // one ID is drawn; in a scope a block is: a first ID of 1000 leaves Next 1001 and End
            // 1256, so the next 255 calls can be served from memory.
            if (db->InTransaction()) {
                if (Block.Depth == 0)
                    return DrawID();
                const int first = DrawIDs(kBlockSize);
                Block.Next = first + 1;
                Block.End = first + kBlockSize;
                Block.Mark = TEngine::Instance().TransactionMark();
                Block.Alias = dbUtil::CurrentDataAlias;
                return first;
            }
            // With no transaction open the counter is committed at once, and a single ID is drawn
            // even in a scope.
            db->StartTransaction();
            // Set only after StartTransaction has returned, so the handlers below never roll back
            // a transaction begun elsewhere.
            own = true;
            const int id = DrawID();
            db->Commit();
            return id;
        } catch (const EDBEngineError &e) {
            if (own && db->InTransaction())
                db->Rollback();
            // Inside the caller's transaction its work would be lost by a retry: the caller decides.
            if (!IsBusy(e) || (db && !own && db->InTransaction()) || attempt >= 20)
                throw;
        } catch (...) {
            if (own && db->InTransaction())
                db->Rollback();
            throw;
        }
        // The waits grow from 50 ms to 950 ms, 9.5 s in all over 19 retries, and block the calling
        // thread; the twentieth failure is rethrown.
        QThread::msleep(50 * attempt);
    }
}

// Only the outermost scope owns the block; nested ones raise the depth and share it. FOuter is
// therefore worked out before Depth is raised.
TIDBlockScope::TIDBlockScope()
    : FOuter(Block.Depth == 0)
{
    ++Block.Depth;
    if (FOuter)
        Block.Next = Block.End = 0;
}

TIDBlockScope::~TIDBlockScope()
{
    if (FOuter) {
        // An exception must not leave a destructor. If giving back fails, the unused IDs just stay
        // a gap.
        try {
            GiveBlockBack();
        } catch (...) {
        }
    }
    --Block.Depth;
}

// Gives the rest back where a failure can still reach the caller. The block is empty afterwards,
// so the destructor writes nothing unless more IDs were drawn. It must run while the transaction
// mark is still that of the draw, or nothing is given back.
void TIDBlockScope::Finish()
{
    if (FOuter)
        GiveBlockBack();
}

// Value stays Default when the column is Null or no row could be made. An empty Alias means the
// current data. Failures other than EAbort come out as EInternal.
void GetFormulaeValue(const QString &FieldName, const QVariant &Default, const QString &Alias, QVariant &Value)
{
    Value = Default;
    try {
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(Alias.isEmpty() ? dbUtil::CurrentDataAlias : Alias);
        query.SetFilterByID(false);
        query.SetSQL(QStringLiteral("SELECT [") + FieldName + QStringLiteral("] FROM Formulae"));
        query.Open();
        if (query.IsEmpty()) {
            query.Close();
            CreateDefaultFormulaeRecord(&query);
            query.Open();
        }
        if (!query.IsEmpty() && !query.Field(0)->IsNull())
            Value = query.Field(0)->Value();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        throw EInternal(NotFound(FieldName));
    }
}

void SetFormulaeValue(const QString &FieldName, const QVariant &Value, const QString &Alias)
{
    try {
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(Alias.isEmpty() ? dbUtil::CurrentDataAlias : Alias);
        query.SetFilterByID(false);
        // Edit and Post below need a live result to write through to the table.
        query.SetRequestLive(true);
        query.SetSQL(QStringLiteral("SELECT [") + FieldName + QStringLiteral("] FROM Formulae"));
        dbUtil::SafeOpenDataset(&query);
        if (query.Active() && query.IsEmpty()) {
            query.Close();
            CreateDefaultFormulaeRecord(&query);
            dbUtil::SafeOpenDataset(&query);
        }
        query.Edit();
        query.Field(0)->SetValue(Value);
        query.Post();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        throw EInternal(NotFound(FieldName));
    }
}

void CreateDefaultFormulaeRecord(TDBDataSet *Query)
{
    CreateDefaultFormulaeRecordOn(Query ? Query->DatabaseName() : QStringLiteral("VekLocal"));
}

// A table that has a row with a PrimaryID is left without a new one, so repeated calls do not pile
// up rows. Rows without a PrimaryID go first, or they would be counted and prevent the insert. In
// 2024 the new row spans 2022 to 2026, with both counters at 1000. Errors are handed to
// ShowErrorTrap, so callers check again for a row.
void CreateDefaultFormulaeRecordOn(const QString &DatabaseName)
{
    try {
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM Formulae WHERE PrimaryID IS NULL"), DatabaseName);
        const QString count = QStringLiteral("SELECT Count(*) FROM Formulae");
        if (dbUtil::GetSQLIntegerEx(count, 0, DatabaseName) == 0) {
            const int year = CurrentYear();
            dbUtil::ExecSQLOnAlias(
                QStringLiteral("INSERT INTO Formulae (ClientID, Year1, SummerRn, RunOff, PotYield, BaseProte, "
                               "LowestPro, TurningPo, IncBelow, IncAbove, Gsrstart, Gsrstop, Year2, IrriUnits, "
                               "PrimaryId, JobId) VALUES (0, '%1', 30, 100, 20, 10, 6, 10.5, 0.5, 0.2, 1, 12, '%2', "
                               "NULL, 1000, 1000)")
                    .arg(year - 2)
                    .arg(year + 2),
                DatabaseName);
            if (dbUtil::GetSQLIntegerEx(count, 0, DatabaseName) == 0)
                throw EInternal(QStringLiteral("Insert new record failed!"));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Formulae.CreateDefaultFormulaeRecord()"));
    }
}

// Year -1 rebuilds the stored range from the data and returns false. Another year only widens it:
// with 2018 to 2022 stored, 2025 sets Year2 and returns true, while 2020 changes nothing and
// returns false.
bool UpdateFormulaeYears(int Year)
{
    const QString main = dbUtil::CurrentDataAlias;
    const int base =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT ") + kYearMin + QStringLiteral(" FROM fpystats"), 1, main);
    if (Year == -1) {
        int lo = base, hi = base;
        if (Registry::Entry<TRecordYearsSource>())
            Registry::Entry<TRecordYearsSource>()(kYearMin, kYearMax, base, lo, hi);
        std::unique_ptr<TovQuery> stats =
            dbUtil::OpenQuery(QStringLiteral("SELECT %1,%2 FROM fpystats UNION ALL SELECT %1,%2 FROM fpystats_Budget")
                                  .arg(kYearMin, kYearMax),
                              dbUtil::ooReRaise);
        for (stats->First(); !stats->Eof(); stats->Next()) {
            // An aggregate over an empty table still gives a row, of Nulls.
            if (stats->Field(0)->IsNull())
                continue;
            lo = std::min(lo, stats->Field(0)->AsInteger());
            hi = std::max(hi, stats->Field(1)->AsInteger());
        }
        Normalise(lo, hi, base);
        SetFormulaeValue(QStringLiteral("Year1"), lo, main);
        SetFormulaeValue(QStringLiteral("Year2"), hi, main);
        return false;
    }

    const QString sql = QStringLiteral("SELECT Year1,Year2 FROM Formulae");
    std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
    if (query->IsEmpty()) {
        query->Close();
        CreateDefaultFormulaeRecordOn(main);
        query = dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
    }
    if (query->IsEmpty())
        return false;
    TField *year1 = query->FieldByName(QStringLiteral("Year1"));
    TField *year2 = query->FieldByName(QStringLiteral("Year2"));
    int lo = YearValue(year1);
    int hi = YearValue(year2);
    const bool storedBlank = lo <= 1 || hi <= 1;
    Normalise(lo, hi, base);
    bool changed = false;
    // Filling in blank years is saved but does not count as a change in the return value.
    if (storedBlank) {
        query->Edit();
        year1->SetAsString(QString::number(lo));
        year2->SetAsString(QString::number(hi));
        query->Post();
    }
    if (Year < lo) {
        query->Edit();
        year1->SetAsString(QString::number(Year));
        query->Post();
        changed = true;
    } else if (Year > hi) {
        query->Edit();
        year2->SetAsString(QString::number(Year));
        query->Post();
        changed = true;
    }
    return changed;
}


// Start and End keep the caller's values when no row can be fetched. Otherwise End is at least the
// current year: a stored 2020 gives 2024 in 2024.
void SetStartEndYears(int &Start, int &End)
{
    const QString sql = QStringLiteral("SELECT Year1, Year2 FROM Formulae");
    try {
        TovQuery *query = dbUtil::FetchSQL(sql);
        if (query->Active() && query->IsEmpty()) {
            dbUtil::ClearSQL();
            CreateDefaultFormulaeRecordOn(dbUtil::CurrentDataAlias);
            query = dbUtil::FetchSQL(sql);
        }
        if (query->Active() && !query->IsEmpty()) {
            Start = YearValue(query->Field(0));
            End = std::max(YearValue(query->Field(1)), CurrentYear());
        }
    } catch (...) {
        dbUtil::ClearSQL();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Formulae.FillYears().SetStartEndYears()"));
        return;
    }
    dbUtil::ClearSQL();
}

// Takes the highest of the stored counter, 1000 and the listed ID columns, and adds 1000 when that
// is above 1000: 5230 gives 6230, while 1000 stays 1000. After a failure the result is what was
// found so far, 0 if the counter was not yet read.
int GetMaxIDNumber()
{
    const QString routine = QStringLiteral("Formulae.GetMaxIDNumber()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    int result = 0;
    try {
        dbUtil::DebugLogLine(QStringLiteral("Getting Database TableNames"));
        ovData::Initialise();
        TStringList names;
        ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, names);
        dbUtil::DebugLogLine(QStringLiteral("Removing Unused Tables"));
        QStringList tables;
        for (int i = 0; i < names.Count(); ++i)
            tables << names[i];
        // A table the program does not register (a user's copy, an old import) holds no IDs it hands out.
        dbUtil::RemoveUnlistedTables(tables, false);
        for (QString &table : tables)
            table = table.toLower();

        dbUtil::DebugLogLine(QStringLiteral("Getting Default Result from Formulae"));
        QVariant value;
        GetFormulaeValue(QStringLiteral("PrimaryID"), 1000, dbUtil::CurrentDataAlias, value);
        result = value.toInt();
        dbUtil::DebugLogLine(QStringLiteral("Default Result = %1").arg(result));
        if (result < 1000) {
            result = 1000;
            dbUtil::DebugLogLine(QStringLiteral("Default Result was < 1000, set to 1000"));
        }

        dbUtil::DebugLogLine(QStringLiteral("Querying Tables using VEKQueries.FieldList"));
        // Ordered, so that each table's fields come together.
        std::unique_ptr<TovQuery> fields = dbUtil::OpenQueriesQuery(
            QStringLiteral("SELECT DISTINCT TableName, FieldName FROM FieldList WHERE (IsID <> 0) "
                           "ORDER BY TableName, FieldName"));
        // This first SQL only yields a query object to reuse; scanTable replaces it for each
        // table.
        std::unique_ptr<TovQuery> maxima = dbUtil::OpenQuery(QStringLiteral("SELECT -999 FROM formulae"));
        auto scanTable = [&](const QString &table, const QStringList &columns) {
            if (!tables.contains(table.toLower()) || columns.isEmpty())
                return;
            QString terms;
            for (const QString &column : columns)
                terms += QStringLiteral("MAX(") + column + QStringLiteral("),");
            // Drops the last comma: columns A and B give MAX(A),MAX(B), so one statement reads all
            // the ID columns of a table.
            terms.chop(1);
            dbUtil::SafeCloseDataset(maxima.get());
            maxima->SetSQL(QStringLiteral("SELECT ") + terms + QStringLiteral(" FROM [") + table + QLatin1Char(']'));
            dbUtil::SafeOpenDataset(maxima.get());
            if (maxima->Active() && !maxima->IsEmpty())
                for (int i = 0; i < maxima->FieldCount(); ++i)
                    if (!maxima->Field(i)->IsNull() && maxima->Field(i)->AsInteger() > result)
                        result = maxima->Field(i)->AsInteger();
            // Keeps the program responsive during a long scan; other event handlers can therefore
            // run between tables.
            QCoreApplication::processEvents();
        };
        QString table;
        QStringList columns;
        for (fields->First(); fields->Active() && !fields->Eof(); fields->Next()) {
            const QString name = fields->Field(0)->AsString();
            // A new table name ends the previous group. At the first row that group is still empty
            // and scanTable returns at once; the last group has no name after it, hence the call
            // after the loop.
            if (name.compare(table, Qt::CaseInsensitive) != 0) {
                scanTable(table, columns);
                table = name;
                columns.clear();
            }
            columns << fields->Field(1)->AsString();
        }
        scanTable(table, columns);

        if (result > 1000)
            result += 1000;
        dbUtil::DebugLogLine(QStringLiteral("Result = %1").arg(result));
    } catch (...) {
        dbUtil::DebugLogLine(MessageHooks::ExceptionMessage(std::current_exception()));
        dbUtil::DebugLog(routine, QStringLiteral("End"));
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return result;
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
    return result;
}

// Returns the stored value, or 0 on failure. The scan starts from the counter itself, so a run on
// 6230 with no higher IDs stores 7230.
int UpdateFormulaePrimaryIDWithMaxIDNumber()
{
    const QString routine = QStringLiteral("Formulae.UpdateFormulaePrimaryIDWithMaxIDNumber()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    int result = 0;
    try {
        dbUtil::DebugLogLine(QStringLiteral("Getting Maximumn ID value"));
        const int max = GetMaxIDNumber();
        // 0 means the scan failed before the counter was read; storing it would wipe the counter.
        if (max <= 0)
            throw Exception(QStringLiteral("MaxID <= 0!?"));
        SetFormulaeValue(QStringLiteral("PrimaryID"), max, dbUtil::CurrentDataAlias);
        dbUtil::DebugLogLine(QStringLiteral("Formulae Maximumn ID value updated to : %1").arg(max));
        result = max;
    } catch (...) {
        dbUtil::DebugLogLine(MessageHooks::ExceptionMessage(std::current_exception()));
        dbUtil::DebugLog(routine, QStringLiteral("End"));
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return 0;
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
    return result;
}

} // namespace Formulae
