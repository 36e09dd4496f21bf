// Statements over all tables, obsolete tables, table and record copies, values over tables and snapshots.
#include "vek/db/BulkTables.h"
#include "platform/db/Engine.h"
#include "platform/db/Savepoints.h"

#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <optional>

namespace dbUtil {

namespace {

// Names the routine in the error report, and stands in as the report's context when the caller of
// SQLOperateOnAllWildCard gives none.
const QString kOperateRoutine = QStringLiteral("dbUtil.SQLOperateOnAllWildCard()");

// One slot for each registered list. An unset slot means the list has not been read yet, while a
// set but empty list means it was read and held no names. The reference lets RegisteredTables fill
// the slot and ClearTableListCaches reset it in place.
std::optional<QStringList> &TableListCache(bool Mapping)
{
    static std::optional<QStringList> tables;
    static std::optional<QStringList> mappingTables;
    return Mapping ? mappingTables : tables;
}

bool IsNullValue(const QVariant &V)
{
    return !V.isValid() || V.isNull();
}

// Table and field names are compared without regard to case throughout, because the engine's
// spelling and the caller's may differ.
bool ContainsName(const QStringList &Names, const QString &Name)
{
    return Names.contains(Name, Qt::CaseInsensitive);
}

// Turns the loose name arguments of the public functions into a list: null gives no names, a list
// gives its elements, and anything else gives one name. A text is not split, so "A,B" is the
// single name "A,B".
QStringList VariantNames(const QVariant &Value)
{
    QStringList names;
    if (IsNullValue(Value))
        return names;
    if (Value.typeId() == QMetaType::QStringList)
        return Value.toStringList();
    if (Value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : Value.toList())
            names << v.toString();
        return names;
    }
    return {Value.toString()};
}

// Tells a real list from a single name. SQLOperateOnAllWildCard depends on the difference: with a
// list a table must have every field, with a single name just that one.
bool IsList(const QVariant &Value)
{
    return Value.typeId() == QMetaType::QVariantList || Value.typeId() == QMetaType::QStringList;
}

// A pattern's "%s" is the table name; the text is otherwise used as it stands, so a '%' of a quoted value stays.
QString FillPattern(const QString &Pattern, const QString &Table)
{
    QString text = Pattern;
    return text.replace(QLatin1String("%s"), Table);
}

TDatabase *SessionDatabase(const QString &Name)
{
    ovData::Initialise();
    return ovData::ovSession()->OpenDatabase(Name);
}

// Closes the session's idle databases, unless some database still holds a transaction: closing one of those
// would end work its owner has not finished.
void DropIdleConnections()
{
    TSession *session = ovData::ovSession();
    for (int i = 0; i < session->DatabaseCount(); ++i)
        if (session->Databases(i)->InTransaction())
            return;
    session->DropConnections();
}

// The database object for a snapshot's alias. It raises for an alias other than the data and work
// ones, so a restore stops before it deletes anything. Routine only completes the error text.
TDatabase *SnapshotDatabase(Global::TVekAlias AliasKind, const QString &Routine)
{
    switch (AliasKind) {
    case Global::TVekAlias::VEK:
        return MainDatabaseObject();
    case Global::TVekAlias::VEKWork:
        return WorkDatabaseObject();
    default:
        throw EDatabaseError(QStringLiteral("Unsupported alias in ") + Routine);
    }
}

// Every alias but VEKWork maps to the data alias here, so the caller must have refused unsupported
// aliases first, as TakeDatasetSnapshot does itself and RestoreDatasetSnapshot does through
// SnapshotDatabase.
QString SnapshotDatabaseName(Global::TVekAlias AliasKind)
{
    return AliasKind == Global::TVekAlias::VEKWork ? CurrentWorkAlias : CurrentDataAlias;
}

// Null propagates through "+", as the desktop engine's variants do.
QVariant AddValues(const QVariant &A, const QVariant &B)
{
    if (IsNullValue(A) || IsNullValue(B))
        return QVariant();
    // A Bool counts as an integer, so true + true gives 2.
    const auto isInteger = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    };
    // Two texts are joined, not added: "1" and "2" give "12". Only when both sides are texts does
    // this apply.
    if (A.typeId() == QMetaType::QString && B.typeId() == QMetaType::QString)
        return QString(A.toString() + B.toString());
    // Whole numbers are added in 64 bits and stay whole, 2 + 3 giving 5. Any other mix goes
    // through double, so 2 + 1.5 gives 3.5.
    if (isInteger(A) && isInteger(B))
        return A.toLongLong() + B.toLongLong();
    return A.toDouble() + B.toDouble();
}

// A comparison with NULL is never true.
int CompareValues(const QVariant &A, const QVariant &B, bool &Comparable)
{
    // Comparable separates "equal" from "cannot be compared", since both return 0. A caller that
    // looks for less or greater must test the flag as well.
    Comparable = !IsNullValue(A) && !IsNullValue(B);
    if (!Comparable)
        return 0;
    return QVariant::compare(A, B) == QPartialOrdering::Less      ? -1
           : QVariant::compare(A, B) == QPartialOrdering::Greater ? 1
                                                                  : 0;
}

// Copies one value through the accessor that suits the source field's type; the target field's
// type is not looked at. The target's data set must already be in insert or edit state, as it is
// after the Append in CopyTable.
void CopyFieldByType(TField *From, TField *To)
{
    // Null is handled first, because the typed accessors below return plain values and would turn
    // a null into something like 0 or an empty text.
    if (From->IsNull()) {
        To->Clear();
        return;
    }
    switch (From->DataType()) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
        To->SetAsString(From->AsString());
        break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        To->SetAsInteger(From->AsInteger());
        break;
    case ftLargeint:
        To->SetAsLargeInt(From->AsLargeInt());
        break;
    case ftBoolean:
        To->SetAsBoolean(From->AsBoolean());
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        To->SetAsFloat(From->AsFloat());
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        To->SetAsDateTime(From->AsDateTime());
        break;
    // Types without an accessor above, such as binary ones, travel as a variant.
    default:
        To->SetValue(From->Value());
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Table lists

const QStringList &ObsoleteTables()
{
    // RemoveUnlistedTables hides these names from the table listings and DropObsoleteTables drops
    // them. The "zddf" names are hidden but never dropped there. A name may hold a space, as
    // "Paste Errors" does, so a statement that uses one needs brackets round it.
    static const QStringList names = {
        QStringLiteral("ZTempTable"),
        QStringLiteral("ZDDFInfo"),
        QStringLiteral("ZDDFQueryInfo"),
        QStringLiteral("ZDDFOperationsInfo"),
        QStringLiteral("Paste Errors"),
        QStringLiteral("KVS_CarryingCapacity"),
        QStringLiteral("KVS_CCColorTable"),
        QStringLiteral("KVS_DailyWeightGain"),
        QStringLiteral("KVS_DLGColorTable"),
        QStringLiteral("KVS_Livestock"),
        QStringLiteral("KVS_MarketCategory"),
        QStringLiteral("KVS_Opening"),
        QStringLiteral("KVS_Purchases"),
        QStringLiteral("KVS_Sales"),
        QStringLiteral("Machines"),
        QStringLiteral("WorkGroups"),
        QStringLiteral("WorkGroupsLabr"),
        QStringLiteral("EmailConnection"),
        QStringLiteral("LeafTestInformation"),
        QStringLiteral("ExportPhoenix_Useage"),
        QStringLiteral("NutrientRecommendations"),
        QStringLiteral("xxVetWithHold"),
        QStringLiteral("LeafTestOutComes"),
        QStringLiteral("WeatherStations"),
        QStringLiteral("DSEDefaults"),
        QStringLiteral("FertBlendRecsBrowse"),
        QStringLiteral("ActiveIngredientsMaster"),
        QStringLiteral("TankMix"),
    };
    return names;
}

// Reads the list once and then answers from the cache until ClearTableListCaches is called. The
// returned reference points into that cache, so it must not be held across a clear. Names that
// begin with z are left out by the query itself.
const QStringList &RegisteredTables(bool Mapping)
{
    std::optional<QStringList> &cache = TableListCache(Mapping);
    if (!cache) {
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(QueriesAlias);
        query.SetSQL(Mapping ? QStringLiteral("SELECT TableName FROM MappingTableList WHERE TableName NOT LIKE 'z%' "
                                              "ORDER BY TableName")
                             : QStringLiteral("SELECT TableName FROM TableList WHERE TableName NOT LIKE 'z%' ORDER BY "
                                              "TableName"));
        query.Open();
        QStringList names;
        for (query.First(); !query.Eof(); query.Next())
            names << query.Field(0)->AsString();
        // The cache is set only after the whole list has been read, so a failure part way leaves
        // it unset and the next call reads again.
        cache = names;
    }
    return *cache;
}

// Finds the registered tables that have all the given fields. It counts a table's fields that
// occur in FieldNames and wants the full number: for two names, a table with one of them counts 1
// and is left out. The names must therefore differ from each other, since a field counts once.
QStringList TablesWithFields(const QStringList &FieldNames)
{
    TDatabase *db = MainDatabaseObject();
    TStringList found;
    ovData::ovSession()->GetTableNames(db->DatabaseName(), QString(), false, false, found);
    QStringList names = found.ToStringList();
    // Besides filtering the names, this call also drops obsolete tables from the database, so a
    // mere listing can change the schema.
    RemoveUnlistedTables(names, false);
    TovTable fieldReader;
    fieldReader.SetDatabaseName(db->DatabaseName());
    QStringList result;
    for (const QString &name : names) {
        fieldReader.SetTableName(name);
        fieldReader.FieldDefs().Update();
        int count = 0;
        for (int i = 0; i < fieldReader.FieldDefs().Count(); ++i)
            if (ContainsName(FieldNames, fieldReader.FieldDefs()[i].Name))
                ++count;
        if (count == FieldNames.size())
            result << name;
    }
    return result;
}

// Needed when the registered tables change while the program runs, since RegisteredTables does not
// look at the database again by itself.
void ClearTableListCaches()
{
    TableListCache(false).reset();
    TableListCache(true).reset();
}

// Keeps the names that are registered and not obsolete, in their given order and spelling. As a
// second effect it drops the obsolete tables that are still there.
void RemoveUnlistedTables(QStringList &Names, bool Mapping)
{
    const QStringList &registered = RegisteredTables(Mapping);
    const QStringList &obsolete = ObsoleteTables();
    // The survivors go into a new list, so Names is not altered while it is being walked.
    QStringList kept;
    for (const QString &name : Names)
        if (!ContainsName(obsolete, name) && ContainsName(registered, name))
            kept << name;
    Names = kept;
    DropObsoleteTables();
}

void DropObsoleteTables()
{
    // A name the schema registers again (WeatherStations) is a live table, never dropped.
    const QStringList &registered = RegisteredTables(false);
    // Most are long gone: only a table still there is dropped (a drop of a missing one was translated, prepared
    // and refused, each of them on every listing of the tables). A name is looked for where a statement's would be.
    std::function<bool(const QString &)> there = [](const QString &) { return true; };
    try {
        const QString schema = SessionDatabase(CurrentDataAlias)->Schema();
        there = [schema](const QString &Name) {
            TEngine &engine = TEngine::Instance();
            try {
                // Both the alias's own schema and the temporary one are searched.
                return engine.TableExists(schema, Name) || engine.TableExists(QStringLiteral("temp"), Name);
            } catch (const Exception &) {
                // When the look-up itself fails the table counts as present. The worst result is a
                // refused drop, which ExecSQLNoError is there to absorb.
                return true;
            }
        };
    } catch (const Exception &) {
        // The drops say nothing either way.
    }
    for (const QString &name : ObsoleteTables())
        if (!name.toLower().startsWith(QLatin1String("zddf")) && !ContainsName(registered, name) && there(name))
            ExecSQLNoError(QStringLiteral("DROP TABLE [") + name + QLatin1Char(']'));
}

// The database set in dBLists wins when there is one; otherwise the session's database for the
// current data alias is opened. Callers hold the pointer without owning it.
TDatabase *MainDatabaseObject()
{
    if (dBLists::MainDatabase)
        return dBLists::MainDatabase;
    return SessionDatabase(CurrentDataAlias);
}

// Falls back to the current data alias when the open database carries no alias name of its own.
QString CurrentDataAliasName()
{
    const TDatabase *db = SessionDatabase(CurrentDataAlias);
    return db->AliasName().isEmpty() ? CurrentDataAlias : db->AliasName();
}

TDatabase *WorkDatabaseObject()
{
    if (dBLists::WorkDatabase)
        return dBLists::WorkDatabase;
    return SessionDatabase(CurrentWorkAlias);
}

// Runs Work so that it stands or falls as a whole. If the database is already in a transaction,
// Work simply joins it, and commit and rollback stay with the code that started it. An exception
// from Work always reaches the caller.
void RunInTransaction(TDatabase *Database, const std::function<void()> &Work)
{
    const bool own = !Database->InTransaction();
    if (own)
        Database->StartTransaction();
    // The commit is inside the try, so a commit that fails is rolled back as well.
    try {
        Work();
        if (own)
            Database->Commit();
    } catch (...) {
        // The transaction may already be over when the error arrives, so it is tested again before
        // the rollback.
        if (own && Database->InTransaction())
            Database->Rollback();
        throw;
    }
}

// Lets Work fail without costing the rest of an open transaction: its changes are undone to the
// savepoint and the error is passed on, and the outer work can still go on. Without an open
// transaction it is the same as RunInTransaction.
void RunInSavepoint(TDatabase *Database, const std::function<void()> &Work)
{
    if (!Database->InTransaction()) {
        RunInTransaction(Database, Work);
        return;
    }
    DBSavepoints::Start(Database);
    try {
        Work();
    } catch (...) {
        DBSavepoints::RollbackTo(Database);
        throw;
    }
    DBSavepoints::Release(Database);
}

// For work that reports refusal by returning false instead of raising. In a transaction of its own
// a refusal is rolled back. Inside a caller's transaction nothing is undone here, and the caller
// must act on the false result.
bool RunRefusableInTransaction(TDatabase *Database, const std::function<bool()> &Work)
{
    const bool own = !Database->InTransaction();
    bool done = false;
    try {
        RunInTransaction(Database, [&] {
            done = Work();
            // RunInTransaction rolls back only on an exception, so a refusal is turned into a
            // silent EAbort, which is caught again below.
            if (!done && own)
                throw EAbort();
        });
    } catch (const EAbort &) {
        // Within a caller's transaction no EAbort is raised here, so one that arrives comes from
        // Work itself and belongs to the caller. In a transaction of its own, an EAbort raised by
        // Work also ends as false.
        if (!own)
            throw;
        return false;
    }
    return done;
}

// ---------------------------------------------------------------------------------------------------------------
// Statements over tables

bool SQLOperateOnAllWildCard(const QString &Prefix, const QString &Suffix, const QString &Pattern,
                             const QVariant &FieldNames, const QVariant &ExcludedTables, bool UseTransaction,
                             TDatabase *Database, const QString &Context, bool Mapping, bool KeepConnected,
                             const TParams *Params)
{
    // Set to true only after the last statement and the commit. An Exception inside the try is
    // reported and gives false, while one raised earlier, such as in opening the database, goes to
    // the caller.
    bool result = false;
    TDatabase *db = Database ? Database : MainDatabaseObject();
    const bool keptBefore = db->KeepConnection();
    bool ownTransaction = false;
    // Runs on every way out, also for exceptions the handler below does not catch. With
    // KeepConnected the connection setting is left switched on, and the caller has to restore it,
    // as DeleteFromAllTables does.
    const auto cleanup = qScopeGuard([&] {
        if (ownTransaction && db->InTransaction())
            db->Rollback();
        if (!KeepConnected) {
            db->SetKeepConnection(keptBefore);
            DropIdleConnections();
        }
    });

    TStringList found;
    ovData::ovSession()->GetTableNames(db->DatabaseName(), Pattern, false, false, found);
    // Names keep the engine's spelling (the edit/delete log and the error report show them); every comparison
    // ignores case.
    QStringList names = found.ToStringList();

    db->SetKeepConnection(true);
    if (!db->Connected())
        db->Open();
    TovTable fieldReader;
    fieldReader.SetDatabaseName(db->DatabaseName());
    // A transaction that is already open is joined, never committed or rolled back here. After a
    // failure the false result is then the caller's signal to roll back.
    if (UseTransaction && !db->InTransaction()) {
        db->StartTransaction();
        ownTransaction = true;
    }

    // Holds the table being worked on, for the error report.
    QString table;
    try {
        RemoveUnlistedTables(names, Mapping);
        for (const QString &excluded : VariantNames(ExcludedTables))
            names.removeIf([&](const QString &name) { return name.compare(excluded, Qt::CaseInsensitive) == 0; });

        // A list asks for every named field, a single name for that field. With {"CropID",
        // "ClientID"} a table that has only CropID is skipped; with "CropID" alone it is taken.
        const bool fieldList = IsList(FieldNames);
        const QStringList wanted = VariantNames(FieldNames);
        for (const QString &name : names) {
            table = name;
            fieldReader.SetTableName(name);
            fieldReader.FieldDefs().Update();
            int count = 0;
            for (int i = 0; i < fieldReader.FieldDefs().Count(); ++i)
                if (ContainsName(wanted, fieldReader.FieldDefs()[i].Name))
                    ++count;
            // No names at all matches no table, in either form, so an empty argument cannot run
            // the statement on the whole database.
            if (fieldList ? count != wanted.size() || wanted.isEmpty() : count == 0)
                continue;
            // Only "%s" is filled in. For the table Crops, the suffix "WHERE %s.ID = 5" becomes
            // "WHERE Crops.ID = 5"; the name between prefix and suffix is added separately below.
            const QString before = FillPattern(Prefix, name);
            const QString after = FillPattern(Suffix, name);
            // The rows about to go are logged by a SELECT with the same suffix and parameters.
            // This has to come before the Execute, as afterwards the rows can no longer be read.
            if (Prefix.contains(QLatin1String("delete"), Qt::CaseInsensitive))
                EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(name,
                                                                  FillPattern(QStringLiteral("SELECT * FROM"), name) +
                                                                      QLatin1Char(' ') + name + QLatin1Char(' ') +
                                                                      after,
                                                                  Params);
            // Each statement gets its own copy of the parameters, so nothing done to them carries
            // over to the next table or to the caller's set.
            TParams bound;
            if (Params)
                bound.Assign(*Params);
            db->Execute(before + QLatin1Char(' ') + name + QLatin1Char(' ') + after, Params ? &bound : nullptr);
        }
        // Past the loop no single table is at work, so a failed commit is not blamed on the last
        // one.
        table.clear();
        if (ownTransaction) {
            db->Commit();
            ownTransaction = false;
        }
        result = true;
    } catch (Exception &e) {
        Global::ResetBusyCursor();
        const QString crlf = QStringLiteral("\r\n");
        QString details = crlf + QStringLiteral("Table : \"") + table + QLatin1Char('"') + crlf +
                          QStringLiteral("Before Table SQL : \"") + Prefix + QLatin1Char('"') + crlf +
                          QStringLiteral("After Table SQL : \"") + Suffix + QLatin1Char('"') + crlf + crlf;
        // With a context given, that becomes the report's title, so this routine's name moves into
        // the details. Prefix and Suffix are shown as passed, with "%s" unfilled.
        if (!Context.isEmpty())
            details = kOperateRoutine + QStringLiteral(" details ...") + crlf + details;
        e.SetMessage(details + e.Message());
        // The rollback comes before the report, so the user never waits on a box while the file stays locked.
        if (ownTransaction && db->InTransaction())
            db->Rollback();
        // Cleared so that the scope guard does not try a second rollback.
        ownTransaction = false;
        Errors::ShowErrorTrap(std::current_exception(), Context.isEmpty() ? kOperateRoutine : Context);
    }
    return result;
}

// The same run without a name pattern, so it considers all tables of the database.
bool SQLOperateOnAll(const QString &Prefix, const QString &Suffix, const QVariant &FieldNames,
                     const QVariant &ExcludedTables, bool UseTransaction, TDatabase *Database, const QString &Context,
                     bool Mapping, bool KeepConnected, const TParams *Params)
{
    return SQLOperateOnAllWildCard(Prefix, Suffix, QString(), FieldNames, ExcludedTables, UseTransaction, Database,
                                   Context, Mapping, KeepConnected, Params);
}

// Deletes the rows with the given key from every registered table that has the field. With a
// ClientID, tables that also have a client field lose only that client's rows, and tables without
// one lose all rows of the key.
bool DeleteFromAllTables(const QString &FieldName, const QVariant &Value, const QString &Context,
                         const QVariant &ExcludedTables, const QVariant &ClientID)
{
    TParams params;
    params.CreateParam(ftUnknown, QStringLiteral("KeyValue")).SetValue(Value);
    const QString where = QStringLiteral("WHERE [") + FieldName + QStringLiteral("] = :KeyValue");
    if (IsNullValue(ClientID))
        return SQLOperateOnAll(QStringLiteral("DELETE FROM"), where, FieldName, ExcludedTables, true, nullptr, Context,
                               false, false, &params);

    // Two runs in one transaction: the tables with a client field lose the client's rows, the others the key's.
    const QString clientField = QStringLiteral("ClientID");
    // Looked up before the transaction starts and used twice: the first run matches these tables
    // by its field list, the second must exclude them, or it would delete the key's rows of other
    // clients too.
    QStringList withClient = TablesWithFields({FieldName, clientField});
    TParams clientParams;
    clientParams.Assign(params);
    clientParams.CreateParam(ftUnknown, clientField).SetValue(ClientID);
    TDatabase *db = MainDatabaseObject();
    const bool keptBefore = db->KeepConnection();
    db->SetKeepConnection(true);
    if (!db->Connected())
        db->Open();
    // Both runs below find this transaction open and join it, so neither commits alone. If either
    // fails, the guard rolls back both, unless the transaction is the caller's, who then decides.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    const auto cleanup = qScopeGuard([&] {
        if (own && db->InTransaction())
            db->Rollback();
        db->SetKeepConnection(keptBefore);
        DropIdleConnections();
    });
    QVariantList excluded;
    for (const QString &name : VariantNames(ExcludedTables))
        excluded << name;
    for (const QString &name : withClient)
        excluded << name;
    // The second run starts only if the first succeeded. KeepConnected is true for both, so the
    // connection lasts between them and the guard above restores the setting.
    const bool done =
        SQLOperateOnAll(QStringLiteral("DELETE FROM"), where + QStringLiteral(" AND [ClientID] = :ClientID"),
                        QVariantList{FieldName, clientField}, ExcludedTables, true, db, Context, false, true,
                        &clientParams) &&
        SQLOperateOnAll(QStringLiteral("DELETE FROM"), where, FieldName, excluded, true, db, Context, false, true,
                        &params);
    if (done && own)
        db->Commit();
    return done;
}

// Runs one statement built as operation, table, clause: "DELETE FROM", "WHERE ID = 5" and Crops
// give "DELETE FROM Crops WHERE ID = 5". It joins an open transaction or uses its own, and an
// exception passes through to the caller after the guard has rolled back.
bool SQLOperateOnTable(const QString &Operation, const QString &Clause, const QString &Table)
{
    TDatabase *db = MainDatabaseObject();
    const bool keptBefore = db->KeepConnection();
    bool own = false;
    const auto cleanup = qScopeGuard([&] {
        if (own && db->InTransaction())
            db->Rollback();
        db->SetKeepConnection(keptBefore);
        DropIdleConnections();
    });
    db->SetKeepConnection(true);
    if (!db->Connected())
        db->Open();
    if (!db->InTransaction()) {
        db->StartTransaction();
        own = true;
    }
    ExecSQL(Operation + QLatin1Char(' ') + Table + QLatin1Char(' ') + Clause);
    if (own) {
        db->Commit();
        own = false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Copying

void CopyTable(TDataSet *Source, const QString &TableName, Global::TVekAlias Target)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    const bool wasActive = Source->Active();
    try {
        QString database;
        if (Target == Global::TVekAlias::VEKWork) {
            // The table may not exist yet, so a refused drop is no error. Without the drop,
            // CreateTable would meet the old table.
            ExecWorkSQLNoError(QStringLiteral("DROP TABLE ") + TableName);
            database = CurrentWorkAlias;
        } else {
            ExecSQLNoError(QStringLiteral("DROP TABLE ") + TableName);
            database = CurrentDataAlias;
        }
        auto table = std::make_unique<TovTable>();
        table->SetDatabaseName(database);
        // A query describes its columns once it has run, so the source is opened before its definitions are read.
        SafeOpenDataset(Source, ooReRaise);
        Source->FieldDefs().Update();
        table->SetTableName(TableName);
        table->FieldDefs().Assign(Source->FieldDefs());
        table->IndexDefs().Clear();
        table->CreateTable();
        SafeOpenDataset(table.get(), ooReRaise);
        // The copy keeps the rows' numbers, also those of its counter field.
        for (TField *field : table->Fields())
            if (field->DataType() == ftAutoInc)
                field->SetReadOnly(false);
        // Fields are paired by position, which holds because the copy was made from the source's
        // own definitions.
        const int count = std::min(Source->FieldCount(), table->FieldCount());
        for (Source->First(); !Source->Eof(); Source->Next()) {
            table->Append();
            for (int i = 0; i < count; ++i)
                CopyFieldByType(Source->Field(i), table->Field(i));
            table->Post();
        }
        // The copy is closed and freed before the source's state is restored.
        table.reset();
        Source->SetActive(wasActive);
    } catch (...) {
        // A second failure while restoring the source is swallowed, so that the report below shows
        // the first one, the real cause.
        try {
            Source->SetActive(wasActive);
        } catch (...) {
        }
        Errors::ShowErrorTrapDataSet(std::current_exception(), Source, QStringLiteral("dbUtil.CopyTable() Failed"));
    }
}

// Decides between the two supported databases. An empty alias means the data one, and an unknown
// alias raises rather than silently reading or writing the wrong database. The comparison is
// case-sensitive.
bool IsWorkAlias(const QString &Alias)
{
    if (Alias.isEmpty() || Alias == CurrentDataAlias)
        return false;
    if (Alias == CurrentWorkAlias)
        return true;
    throw Exception(QStringLiteral("Unsupported Database Name \"") + Alias + QLatin1Char('"'));
}

std::unique_ptr<TovQuery> OpenQueryOnAlias(const QString &Alias, const QString &SQL, int Options)
{
    return IsWorkAlias(Alias) ? OpenWorkQueryEx(SQL, Options) : OpenQuery(SQL, Options);
}

// Appends the rows of one query to another, matching fields by name. The target is opened only
// when there is something to copy, and always as a live query so that it accepts new rows. Each
// row is posted by itself, with no transaction started here.
void CopyRecords(const QString &SourceAlias, const QString &SourceSQL, int SourceOptions, const QString &TargetAlias,
                 const QString &TargetSQL, int TargetOptions, const QString &ExcludedFields)
{
    try {
        std::unique_ptr<TovQuery> source = OpenQueryOnAlias(SourceAlias, SourceSQL, SourceOptions);
        if (source->Active() && !source->IsEmpty()) {
            std::unique_ptr<TovQuery> target = OpenQueryOnAlias(TargetAlias, TargetSQL, TargetOptions | ooLive);
            for (source->First(); !source->Eof(); source->Next()) {
                target->Append();
                CopyRecordFields(source.get(), target.get(), ExcludedFields);
                target->Post();
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("dbUtil.CopyRecords()"));
    }
}

// Fills the target's current record from the source's, by field name. The caller must have called
// Append or Edit first and posts afterwards. Source fields unknown to the target are passed over,
// and target fields unknown to the source stay untouched.
void CopyRecordFields(TDataSet *Source, TDataSet *Target, const QString &ExcludedFields)
{
    // The names are trimmed and lowered, and empty parts dropped: "ID, Name ,," gives "id" and
    // "name".
    QStringList excluded;
    for (const QString &name : ExcludedFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            excluded << name.trimmed().toLower();
    const Version::TVersionFlags &flags = Version::Flags();
    for (TField *from : Source->Fields()) {
        TField *to = Target->FindField(from->FieldName());
        // Calculated and look-up fields are not stored, so only real data fields are written.
        if (!to || to->FieldKind() != fkData || excluded.contains(to->FieldName().toLower()))
            continue;
        const bool integer = to->DataType() == ftAutoInc || to->DataType() == ftInteger ||
                             to->DataType() == ftSmallint || to->DataType() == ftWord || to->DataType() == ftLargeint;
        // A read-only whole number is typically a counter that the engine fills, and writing to it
        // would fail.
        if (integer && to->ReadOnly())
            continue;
        const QString name = to->FieldName();
        // The copy is a new record, so it must not share its identity with the original.
        // RemoteGUID is renewed only in remote mode 1 and ServerGUID only in mode 2; otherwise
        // they are copied like other fields. The post date and user are set to now and the present
        // user.
        if (name.compare(QLatin1String("GUID"), Qt::CaseInsensitive) == 0)
            to->SetAsString(Global::CreateGUIDString());
        else if (name.compare(QLatin1String("RemoteGUID"), Qt::CaseInsensitive) == 0 && flags.RemoteActive &&
                 flags.RemoteMode == 1)
            to->SetAsString(Global::CreateGUIDString());
        else if (name.compare(QLatin1String("ServerGUID"), Qt::CaseInsensitive) == 0 && flags.RemoteActive &&
                 flags.RemoteMode == 2)
            to->SetAsString(Global::CreateGUIDString());
        else if (name.compare(QLatin1String("dbPostDate"), Qt::CaseInsensitive) == 0)
            to->SetAsDateTime(GetCurrentDateTime());
        else if (name.compare(QLatin1String("dbPostUser"), Qt::CaseInsensitive) == 0)
            to->SetAsString(Global::GetWindowsUserName());
        else
            to->SetValue(from->IsNull() ? QVariant() : from->Value());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Values over tables

void GetValueFromTableList(Global::TVekAlias AliasKind, const QVariant &TableList, int Kind, const QString &Expression,
                           const QString &Condition, bool SkipNulls, const QVariant &Default, bool ReportErrors,
                           QVariant &Result)
{
    // Gathers one expression over several tables into a single value. Result is Default when no
    // row counts or the outcome is null, but 0 after an error, which is raised or reported
    // according to ReportErrors.
    try {
        if (!IsList(TableList))
            throw Exception(QStringLiteral("dbUtil.GetValueFromTableList() - ATableList not a variant array"));
        QStringList parts;
        // Condition is appended as it stands and must bring its own WHERE. For tables A and B with
        // MAX(ID) this gives "SELECT MAX(ID) FROM [A] ..." and the same for B. The three-argument
        // form replaces all places in one pass, so a "%1" inside the expression is not filled
        // again.
        for (const QString &table : VariantNames(TableList))
            parts << QStringLiteral("SELECT %1 FROM [%2] %3").arg(Expression, table, Condition);
        QString database;
        switch (AliasKind) {
        case Global::TVekAlias::VEK:
            database = CurrentDataAlias;
            break;
        case Global::TVekAlias::VEKClientsAndBudgets:
            database = ClientsAndBudgetsAlias;
            break;
        case Global::TVekAlias::VEKWork:
            database = CurrentWorkAlias;
            break;
        default:
            throw Exception(QStringLiteral("dbUtil.GetValueFromTableList()\n\nUnknown VEK Alias : "));
        }
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(database);
        // UNION ALL keeps equal rows. A plain UNION would merge them, and two tables that both
        // give 5 would sum to 5 instead of 10.
        query.SetSQL(parts.join(QStringLiteral(" UNION ALL ")));
        query.Open();
        Result = Default;
        bool first = true;
        for (query.First(); !query.Eof(); query.Next()) {
            TField *field = query.Field(0);
            const QVariant value = field->IsNull() ? QVariant() : field->Value();
            // Without SkipNulls a null takes part: as the first row it becomes the minimum or
            // maximum, later values cannot be compared with it, and the outcome is Default. In a
            // sum one null makes the whole null.
            if (SkipNulls && IsNullValue(value))
                continue;
            bool comparable = false;
            switch (Kind) {
            case taMinimum:
                // The first row counted replaces Default unconditionally, so Default never
                // competes: with Default 0 and rows 7 and 4 the minimum is 4.
                if (first || (CompareValues(value, Result, comparable) < 0 && comparable))
                    Result = value;
                break;
            case taMaximum:
                if (first || (CompareValues(value, Result, comparable) > 0 && comparable))
                    Result = value;
                break;
            case taFirst:
                if (first)
                    Result = value;
                break;
            case taSum:
            case taSum3:
                // The sum starts from Default, not from the first row: Default 0 with rows 2 and 3
                // gives 5.
                Result = AddValues(Result, value);
                break;
            default:
                break;
            }
            first = false;
        }
        if (IsNullValue(Result))
            Result = Default;
    } catch (...) {
        Result = 0;
        if (!ReportErrors)
            throw;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("dbUtil.GetValueFromTableList()"));
    }
}

// Reads one field of the first matching row. Result keeps Default when there is no row, the field
// is null or the read fails. Condition comes without the word WHERE here, unlike in
// GetValueFromTableList.
void GetValueFromDB(const QString &Alias, const QString &Table, const QString &Expression, const QString &FieldName,
                    const QString &Condition, const QVariant &Default, QVariant &Result)
{
    Result = Default;
    try {
        // Declared before the query, so on an exception the query is destroyed first, while its
        // database still exists.
        std::unique_ptr<TovDatabase> database;
        if (!Alias.isEmpty())
            database = OpenDatabase(Alias);
        // The expression gets FieldName as its alias, so that FindField below finds it: "MAX(ID)"
        // with FieldName "Top" gives "SELECT MAX(ID) AS Top".
        QString sql = QStringLiteral("SELECT ") +
                      (Expression.isEmpty() ? FieldName : QString(Expression + QStringLiteral(" AS ") + FieldName)) +
                      QStringLiteral(" FROM ") + Table;
        if (!Condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + Condition;
        TovQuery query;
        query.SetDatabaseName(database ? database->DatabaseName() : CurrentDataAlias);
        query.SetSQL(sql);
        SafeOpenDataset(&query, ooReRaise);
        if (query.Active() && !query.IsEmpty()) {
            if (TField *field = query.FindField(FieldName); field && !field->IsNull())
                Result = field->Value();
        }
        query.Close();
        if (database)
            database->Close();
    } catch (...) {
        const QString routine = QStringLiteral("dbUtil.GetValueFromDB()");
        // The error is thrown again only to get at its text for the debug log. Once this inner
        // block is left, the current exception is the original one again and can be reported.
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception &e) {
            DebugLog(routine, QString::fromUtf8(e.what()));
        } catch (...) {
        }
        Errors::ShowErrorTrap(std::current_exception(), routine);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Snapshots

void TakeDatasetSnapshot(TDatasetSnapshot &Snapshot, Global::TVekAlias AliasKind, const QString &Table,
                         const QString &Condition)
{
    // Null until the read has succeeded, and RestoreDatasetSnapshot ignores a null snapshot. No
    // matching rows gives an empty list instead, which is a valid snapshot: restoring it deletes
    // the rows that have appeared since.
    Snapshot = QVariant();
    if (AliasKind != Global::TVekAlias::VEK && AliasKind != Global::TVekAlias::VEKWork)
        throw EDatabaseError(QStringLiteral("Unsupported alias in TakeDatasetSnapshot"));
    // Raised, not reported: an empty snapshot of rows that could not be read would later delete them.
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(SnapshotDatabaseName(AliasKind));
    query.SetSQL(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Condition);
    query.Open();
    QVariantList rows;
    rows.reserve(query.RecordCount());
    for (query.First(); !query.Eof(); query.Next()) {
        QVariantList row;
        row.reserve(query.FieldCount());
        for (int i = 0; i < query.FieldCount(); ++i)
            row << (query.Field(i)->IsNull() ? QVariant() : query.Field(i)->Value());
        // The wrapping keeps the row as one element. Adding the bare list would append its values
        // one by one and lose the row borders.
        rows << QVariant(row);
    }
    Snapshot = rows;
}

// Puts the rows matching Condition back as they were at the snapshot. Alias, table and condition
// must be the ones it was taken with, since the values are stored by column position without
// names.
void RestoreDatasetSnapshot(const TDatasetSnapshot &Snapshot, Global::TVekAlias AliasKind, const QString &Table,
                            const QString &Condition)
{
    if (IsNullValue(Snapshot))
        return;
    TDatabase *db = SnapshotDatabase(AliasKind, QStringLiteral("RestoreDatasetSnapshot"));
    // The delete and the inserts stand or fall together: a row that cannot be written must not cost the rows
    // that were there.
    RunInTransaction(db, [&] {
        const QString where = QStringLiteral(" WHERE ") + Condition;
        if (AliasKind == Global::TVekAlias::VEKWork)
            RunWorkSQL(QStringLiteral("DELETE FROM ") + Table + where);
        else
            RunSQL(QStringLiteral("DELETE FROM ") + Table + where);
        TovQuery query;
        query.SetDatabaseName(SnapshotDatabaseName(AliasKind));
        query.SetRequestLive(true);
        // After the delete this query normally has no rows; it is opened live to provide the
        // columns for the appends.
        query.SetSQL(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" Where ") + Condition);
        query.Open();
        for (const QVariant &rowValue : Snapshot.toList()) {
            const QVariantList row = rowValue.toList();
            query.Append();
            try {
                // Both bounds are checked, so a column added since the snapshot stays unset.
                // Read-only fields are passed over, as writing to them would fail.
                for (int i = 0; i < query.FieldCount() && i < row.size(); ++i)
                    if (!query.Field(i)->ReadOnly())
                        query.Field(i)->SetValue(row[i]);
                query.Post();
            } catch (...) {
                // The half-filled record is discarded before the error goes on to
                // RunInTransaction, which rolls back the delete too if the transaction is its own.
                query.Cancel();
                throw;
            }
        }
    });
}

} // namespace dbUtil
