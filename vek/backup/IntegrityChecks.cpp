/*
 * Finds records that break the uniqueness or numbering rules of the client data, and renumbers two
 * kinds of them. RunCheck picks a test by the item's CheckID and fills the item's Results; a fix
 * function then takes a single result and works from its table, field, value and client. ValueKind
 * steers both sides: 3 is a value handled as an integer, 1 a value passed on as it was read. A
 * ResultClientID of -999 means that no client is known, which sends the single-field fix down its
 * row-by-row path. Checks only read, and a fix leaves the Results list as it was, so a new
 * RunCheck is needed to see its effect.
 */
#include "vek/backup/IntegrityChecks.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>

namespace IntegrityChecks {

namespace {

// Quotes a table or field name for SQL, so that a name with a space or one that is a reserved word
// still parses. Names cannot be bound as parameters, which is why they are put into the statement
// text at all.
QString Bracket(const QString &Name)
{
    return QLatin1Char('[') + Name + QLatin1Char(']');
}

// Asks the main database for the table's columns and compares them without regard to case. Unlike
// HasClientColumn it looks at the structure and not at a row, so a table with the column but no
// rows still gives true.
bool HasField(const QString &Table, const QString &Field)
{
    TStringList names;
    dbUtil::MainDatabaseObject()->GetFieldNames(Table, names);
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(Field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A TOP 1 read of the table's ClientID: no row, a null and any error all count as no client column.
bool HasClientColumn(const QString &Table)
{
    try {
        return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT TOP 1 ClientID FROM ") + Bracket(Table), -999,
                                       dbUtil::CurrentDataAlias) != -999;
    } catch (...) {
        return false;
    }
}

// Every value of Table.Field held by more than one row, with its count, ordered by the value.
void FindDuplicates(TDataIntegrityCheckListItem &Item, const QString &Table, const QString &Field,
                    const QString &Where, int Kind, bool ByClient)
{
    // Grouping gives one row for each repeated value: a field holding 5, 5, 7 yields DupValue 5
    // with a count of 2, and 7 is dropped by HAVING. Where is either empty or a whole clause
    // including the word WHERE.
    const QString sql = QStringLiteral("SELECT %1 AS DupValue, Count(*) AS CountOfDuplicates FROM %2 %3 GROUP BY %1 "
                                       "HAVING (Count(*) > 1) ORDER BY %1")
                            .arg(Bracket(Field), Bracket(Table), Where);
    // The column type is examined once, before the loop, and settles the kind for every result of
    // this call. A caller passing 3 for a text field therefore gets results of kind 1, while a
    // caller passing 1 keeps 1 even on an integer column.
    std::unique_ptr<TovQuery> query = dbUtil::OpenBoundQuery(sql, {});
    // An ID field of text (a class or sub-category code) is reported, and renumbered, as text.
    switch (query->FieldByName(QStringLiteral("DupValue"))->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        break;
    default:
        Kind = 1;
    }
    for (query->First(); !query->Eof(); query->Next()) {
        TDataIntegrityCheckListItemResult result;
        result.ResultTable = Table;
        result.ResultField = Field;
        result.ValueKind = Kind;
        result.FieldValue = Kind == 3 ? QVariant(query->FieldByName(QStringLiteral("DupValue"))->AsInteger())
                                      : query->FieldByName(QStringLiteral("DupValue"))->AsVariant();
        result.DuplicateCount = query->FieldByName(QStringLiteral("CountOfDuplicates"))->AsInteger();
        // Max picks the highest client holding the value, and that is the client whose rows the
        // fix will move. With value 12 under clients 3 and 7 the result names 7, so client 3 keeps
        // its number. Max passes over nulls; when no client at all is found it is null and the
        // result gets -999.
        if (ByClient) {
            std::unique_ptr<TovQuery> client = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT Max(ClientID) AS C FROM %1 WHERE %2 = :V").arg(Bracket(Table), Bracket(Field)),
                {{QStringLiteral("V"), result.FieldValue}});
            result.ResultClientID = client->Fields().Field(0)->IsNull() ? -999 : client->Fields().Field(0)->AsInteger();
        }
        Item.Results << result;
    }
}

// Takes the fields to test from the FieldList and TableList dictionary instead of a fixed list.
// Fields with a foreign key are left out, since an ID that points to another table may rightly
// repeat; a null and an empty ForeignKeyTable both count as having none.
void CheckSingleIDFields(TDataIntegrityCheckListItem &Item)
{
    std::unique_ptr<TovQuery> pairs = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT FieldList.TableName, FieldList.FieldName FROM FieldList INNER JOIN TableList "
                       "ON FieldList.TableName = TableList.TableName WHERE (TableList.IsConfigTable <> 0) AND "
                       "(FieldList.IsID <> 0) AND ((FieldList.ForeignKeyTable Is Null) OR "
                       "(FieldList.ForeignKeyTable = '')) AND (FieldList.FieldName <> 'ClientID') AND "
                       "(FieldList.FieldName <> 'MergeJobNo') ORDER BY FieldList.TableName, FieldList.FieldName"),
        {}, dbUtil::QueriesAlias);
    // Table and field pairs that are not tested although the dictionary query may return them.
    // Both names must match, without regard to case, so another ID field of the same table is
    // still checked.
    static const QList<std::pair<QString, QString>> skipped = {
        {QStringLiteral("ConsumablesActiveIngredients"), QStringLiteral("ActiveID")},
        {QStringLiteral("PerennialCrops"), QStringLiteral("MergeJobNo")},
        {QStringLiteral("PerennialRowDetail"), QStringLiteral("RowID")}};
    for (pairs->First(); !pairs->Eof(); pairs->Next()) {
        const QString table = pairs->FieldByName(QStringLiteral("TableName"))->AsString();
        const QString field = pairs->FieldByName(QStringLiteral("FieldName"))->AsString();
        bool skip = false;
        for (const auto &[t, f] : skipped)
            skip = skip || (t.compare(table, Qt::CaseInsensitive) == 0 && f.compare(field, Qt::CaseInsensitive) == 0);
        if (skip)
            continue;
        // Kind 3 is a first assumption, which FindDuplicates lowers to 1 for a field that is not
        // an integer. A table whose first row yields no ClientID is searched without looking up
        // clients.
        FindDuplicates(Item, table, field, QString(), 3, HasClientColumn(table));
    }
}

// Accepts the English name as well as its translation, because the stored name may have been
// written under another interface language than the one running now.
bool IsDemonstrationName(const QString &Name)
{
    return Name.compare(QStringLiteral("Demonstration Data"), Qt::CaseInsensitive) == 0 ||
           Name.compare(QCoreApplication::translate("IntegrityChecks", "Demonstration Data"), Qt::CaseInsensitive) == 0;
}

// The client 2 of the register, then of the main database, when it is not the demonstration data.
void CheckClientTwo(TDataIntegrityCheckListItem &Item)
{
    const QString sql = QStringLiteral("SELECT ChildName FROM ClientBudget WHERE (ID = 2)");
    // Adds at most one result: the first database where client 2 bears another name ends the
    // search. A missing row or the demonstration name only moves on to the next database, so a
    // real client 2 in the main database is found even if the register has none.
    for (const QString &database : {dbUtil::ClientsAndBudgetsAlias, QString()}) {
        std::unique_ptr<TovQuery> query = dbUtil::OpenBoundQuery(sql, {}, database);
        if (query->Eof())
            continue;
        const QString name = query->Fields().Field(0)->AsString();
        if (IsDemonstrationName(name))
            continue;
        TDataIntegrityCheckListItemResult result;
        result.ResultClientID = 2;
        result.ResultTable = QStringLiteral("ClientBudget");
        result.ResultField = QStringLiteral("ChildName");
        result.ValueKind = 1;
        result.FieldValue = name;
        result.DuplicateCount = 1;
        Item.Results << result;
        return;
    }
}

// Runs on the main database. The new value must be bound as N, and each parameter named in Where
// must be in Values too; Where is put into the text as it stands, without the word WHERE.
void Update(const QString &Table, const QString &Field, const QString &Where, const dbUtil::TBoundValues &Values)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET %2 = :N WHERE %3").arg(Bracket(Table), Bracket(Field), Where),
                         Values);
}

} // namespace

QString TDataIntegrityCheckListItemResult::DisplayText() const
{
    // All five texts go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a field value containing something like "%5" would itself be taken for a
    // marker.
    return QStringLiteral("Table : \"%1\"  FieldName : \"%2\"  ClientID : %3  Field Value : %4  (Count : %5)")
        .arg(ResultTable, ResultField, QString::number(ResultClientID), FieldValue.toString(),
             QString::number(DuplicateCount));
}

// The order here is the order of the returned list and is free to change, but CheckID is not:
// RunCheck selects the test by it. Only checks 7 and 1 are Enabled, and these are the two that
// have a fix function here.
QList<TDataIntegrityCheckListItem> MakeCheckList()
{
    const auto item = [](int ID, const char *Title, int Severity, bool Ticked, bool Enabled, const char *Symptoms,
                         const char *Causes, const char *Resolutions) {
        TDataIntegrityCheckListItem i;
        i.CheckID = ID;
        i.Title = QString::fromUtf8(Title);
        i.Severity = Severity;
        i.Ticked = Ticked;
        i.Enabled = Enabled;
        i.Symptoms = QString::fromUtf8(Symptoms);
        i.Causes = QString::fromUtf8(Causes);
        i.Resolutions = QString::fromUtf8(Resolutions);
        return i;
    };
    return {
        item(7, "Invalid ClientID value of 2 from installation", 1, true, true, "  All Program areas.",
             "  On Installation, ClientID was being set to 2 which is the hardwired Demonstration Data ClientID.",
             "  1. Run Fix to automatically Re-Number ClientID value across all tables."),
        item(1, "Duplicate ID Fields in Configuration Tables - Single ID field test", 1, true, true,
             "  All Program areas. Duplicate records displayed in Diaries and Reports.",
             "  Merged Backup/Restore, Data Merging, or other external data import routines.",
             "  1. Check with Developer before proceeding. Not all records may be invalid. Typically Farms and PdkStats "
             "tables.\n  2. Run Fix to automatically Re-Number ID values across all tables where used."),
        item(5, "Duplicate Farms table records", 1, true, false,
             "  Cropping Data Entry and Reporting. Program functionality failure.", "  Merged Backup/Restore.",
             "  1. Check with Developer before proceeding.\n  2. Manual Fix at present."),
        item(2, "Duplicate Formulae table records", 1, true, false,
             "  All Program areas. New record IDs cannot be handed out.",
             "  Merged Backup/Restore, or other external data import routines.",
             "  1. Check with Developer before proceeding.\n  2. Manual Fix at present."),
        item(3, "Duplicate PABR table records", 1, true, false,
             "  Croping Data Entry and Reporting. Duplicate records displayed in Diaries and Reports.",
             "  Merged Backup/Restore, or other external data import routines.",
             "  1. Check with Developer before proceeding. Only PABRID's <= 0 should be unique.\n  2. Manual Fix at "
             "present."),
        item(4, "Duplicate Config table records", 2, false, false,
             "  All Program areas. Program and User selection Options failure.", "  Merged Backup/Restore.",
             "  1. Check with Developer before proceeding.\n  2. Run Fix to automatically remove duplicate records."),
        item(6, "Missing Chemical Type, Purchase or Application Units values in Consumables Config table records", 2,
             false, false, "  Croping Data Entry and Reporting. Causes ACS and APS reports to fail.",
             "  External data import routines.",
             "  1. Check with Developer before proceeding.\n  2. Manual Fix at present."),
    };
}

void RunCheck(TDataIntegrityCheckListItem &Item)
{
    ovData::Initialise();
    // Emptied first so that running a check again replaces its findings and does not add to them.
    Item.Results.clear();
    switch (Item.CheckID) {
    case 1:
        CheckSingleIDFields(Item);
        break;
    case 2:
        // Formulae is expected to hold a single row, so the finding concerns the whole table: one
        // result with "N/A" as its field, -999 as a filler value and the row count as its
        // DuplicateCount. With 0 or 1 rows nothing is reported.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM Formulae"), 0, dbUtil::CurrentDataAlias) > 1) {
            TDataIntegrityCheckListItemResult result;
            result.ResultTable = QStringLiteral("Formulae");
            result.ResultField = QStringLiteral("N/A");
            result.ValueKind = 1;
            result.FieldValue = -999;
            result.DuplicateCount =
                dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM Formulae"), 0, dbUtil::CurrentDataAlias);
            Item.Results << result;
        }
        break;
    case 3:
        // Positive PABRID values may repeat, so the search is limited to zero and below: two rows
        // with -4 are reported, two rows with 4 are not.
        FindDuplicates(Item, QStringLiteral("PABR"), QStringLiteral("PABRID"), QStringLiteral("WHERE (PABRID <= 0)"),
                       1, false);
        break;
    case 5:
        // Farms is searched twice, by its ID and by the Farm field, and both sets of findings go
        // into the same list. A pair of rows equal in both fields thus gives two results.
        FindDuplicates(Item, QStringLiteral("Farms"), QStringLiteral("FarmID"), QString(), 1, false);
        FindDuplicates(Item, QStringLiteral("Farms"), QStringLiteral("Farm"), QString(), 1, false);
        break;
    case 7:
        CheckClientTwo(Item);
        break;
    default:
        break;
    }
}

// Gives the duplicates of one result new IDs in one of two ways. If other clients hold the value
// too, the rows of the result's client move together to one new ID and the references of that
// client follow. Otherwise the rows are renumbered singly and references stay untouched. One call
// moves one client: with a value under clients 3, 5 and 7, only 7 moves, and 3 and 5 are still
// duplicates at the next check.
void ExecuteFix_ReNumberSingleIDField(const TDataIntegrityCheckListItemResult &Result, QStringList &NotRenumbered)
{
    // Any other kind is refused here, before anything has been read or written.
    if (Result.ValueKind != 1 && Result.ValueKind != 3)
        throw Exception(QStringLiteral("ExecuteFix_ReNumberSingleIDField.GetUpdateSQL() - Unsupported FieldType"));
    const QString &table = Result.ResultTable;
    const QString &field = Result.ResultField;
    const QVariant value = Result.ValueKind == 3 ? QVariant(Result.FieldValue.toInt()) : Result.FieldValue;
    const bool clientColumn = HasField(table, QStringLiteral("ClientID"));
    const bool byClient = Result.ResultClientID != -999 && clientColumn;
    // A null value turns into empty text, and "=" never matches a null in SQL, so such rows have
    // to be selected with Is Null.
    const QString valueWhere = Result.ValueKind == 1 && Result.FieldValue.toString().isEmpty()
                                   ? QStringLiteral("(%1 Is Null)").arg(Bracket(field))
                                   : QStringLiteral("(%1 = :V)").arg(Bracket(field));

    // Inside one client (or a table without clients) the rows cannot be told apart by client: the first keeps
    // the value, each other its own new ID, and references stay with the first.
    bool withinOneClient = !byClient;
    if (byClient) {
        // Counts the rows with this value outside the result's client. Rows without a client need
        // their own test, because a null ClientID makes "<>" neither true nor false and they would
        // be left out. A count of 0 means that all duplicates belong to the one client.
        std::unique_ptr<TovQuery> others = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 AND ((ClientID <> :C) OR (ClientID Is Null))")
                .arg(Bracket(table), valueWhere),
            {{QStringLiteral("V"), value}, {QStringLiteral("C"), Result.ResultClientID}});
        withinOneClient = others->Fields().Field(0)->AsInteger() == 0;
    }
    if (withinOneClient) {
        // The rowid is what still tells apart rows that may be equal in every column. Sorting by
        // it makes the oldest number the one that keeps the value: of rowids 4, 9 and 15, row 4
        // stays and 9 and 15 each get an ID of their own.
        std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT rowid AS RowNo FROM %1 WHERE %2 ORDER BY rowid").arg(Bracket(table), valueWhere),
            {{QStringLiteral("V"), value}});
        QList<qint64> ids;
        for (rows->First(); !rows->Eof(); rows->Next())
            ids << rows->Fields().Field(0)->AsLargeInt();
        // The row numbers are collected and the query is released before the updates, so that no
        // read is still open on the table being changed.
        rows.reset();
        // Starts at 1 to spare the first row; with one row or none left, nothing is changed.
        for (int i = 1; i < ids.size(); ++i)
            Update(table, field, QStringLiteral("rowid = :R"),
                   {{QStringLiteral("N"), Formulae::GetNextPrimaryID()}, {QStringLiteral("R"), ids[i]}});
        return;
    }

    // One new ID is drawn for both the table and its references, so that they still match
    // afterwards. If value 12 is held by clients 3 and 7 and the new ID is 501, client 7's rows
    // and its references change from 12 to 501, while those of client 3 keep 12.
    const int newID = Formulae::GetNextPrimaryID();
    const dbUtil::TBoundValues values = {
        {QStringLiteral("N"), newID}, {QStringLiteral("V"), value}, {QStringLiteral("C"), Result.ResultClientID}};
    Update(table, field, valueWhere + QStringLiteral(" AND (ClientID = :C)"), values);
    std::unique_ptr<TovQuery> references = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT TableName, FieldName FROM FieldList WHERE (ForeignKeyTable = :T) AND "
                       "(ForeignKeyField = :F) ORDER BY TableName, FieldName"),
        {{QStringLiteral("T"), table}, {QStringLiteral("F"), field}}, dbUtil::QueriesAlias);
    for (references->First(); !references->Eof(); references->Next()) {
        const QString refTable = references->FieldByName(QStringLiteral("TableName"))->AsString();
        const QString refField = references->FieldByName(QStringLiteral("FieldName"))->AsString();
        const QString refWhere = QStringLiteral("(%1 = :V)").arg(Bracket(refField));
        // Without a ClientID column nothing shows which client a reference belongs to, and
        // changing them all would also break those of the clients that keep the old value. Such a
        // table is left alone and its name handed back once, for the caller to report.
        if (HasField(refTable, QStringLiteral("ClientID")))
            Update(refTable, refField, refWhere + QStringLiteral(" AND (ClientID = :C)"), values);
        else if (!NotRenumbered.contains(refTable, Qt::CaseInsensitive))
            NotRenumbered << refTable;
    }
}

// Moves everything under client 2 to a free number: first the ClientID columns of the main
// database, then those of Mapping, then the register and the ClientBudget row of the main
// database. Returns the new ID, or 0 when the result is not about client 2 and nothing was done. A
// failed pass over the tables raises EAbort, so the later steps do not run.
int ExecuteFix_ReNumberClientIDField(const TDataIntegrityCheckListItemResult &Result, QStringList &AffectedClients)
{
    if (Result.ResultClientID != 2)
        return 0;
    const bool server = MultiClient::EnterpriseMode();
    const QString countSQL = QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ([ID] <> 2)");
    const int others = server ? dbUtil::GetSQLIntegerEx(countSQL, 0, dbUtil::CurrentDataAlias)
                              : MultiClient::GetClientsInteger(countSQL, 0);
    // With fewer than two other clients a fixed number is tried, 1000 in enterprise mode and 1
    // otherwise. A single other client may already be number 1; the count below then finds it and
    // the next free number is fetched instead.
    int newID = others < 2 ? (server ? 1000 : 1) : MultiClient::GetNextClientID();
    // The fixed choice must not land on a client that is registered already.
    if (MultiClient::GetClientsInteger(QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ([ID] = %1)")
                                           .arg(newID),
                                       0) > 0)
        newID = MultiClient::GetNextClientID();

    const QString suffix = QStringLiteral("SET [ClientID] = %1 WHERE ([ClientID] = 2)").arg(newID);
    // An optional callback from the registry, told after each stage that it is done: "main",
    // "mapping", "register". It may be empty, hence the test before each call.
    const auto &step = Registry::Entry<TClientRenumberStep>();
    if (!dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), suffix, QStringLiteral("ClientID"), QVariant(), false,
                                 nullptr, kClientFixContext, false, true))
        throw EAbort();
    if (step)
        step(QStringLiteral("main"));
    std::unique_ptr<TovDatabase> mapping = dbUtil::OpenDatabase(QStringLiteral("Mapping"));
    const bool mapped = dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), suffix, QStringLiteral("ClientID"),
                                                QVariant(), false, mapping.get(), kClientFixContext, true, true);
    // Closed before the outcome is tested, so that the database is also closed when the pass
    // failed and EAbort is raised.
    mapping->Close();
    if (!mapped)
        throw EAbort();
    if (step)
        step(QStringLiteral("mapping"));
    const dbUtil::TBoundValues values = {{QStringLiteral("N"), newID}};
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Config SET ClientID = :N WHERE (ClientID = 2)"), values,
                         dbUtil::ClientsAndBudgetsAlias);
    // ClientBudget holds the client's number in ID, not in ClientID, so the suffix used for the
    // other tables does not change it and it needs a statement of its own.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ClientBudget SET [ID] = :N WHERE ([ID] = 2)"), values,
                         dbUtil::ClientsAndBudgetsAlias);
    // The main database may have no ClientBudget.ID column, so it is looked for first; an update
    // without it would fail after the other stages had been written.
    if (HasField(QStringLiteral("ClientBudget"), QStringLiteral("ID")))
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ClientBudget SET [ID] = :N WHERE ([ID] = 2)"), values);
    if (step)
        step(QStringLiteral("register"));
    // The list holds client numbers as text, each once, so a number already present is not added
    // again.
    if (!AffectedClients.contains(QString::number(newID)))
        AffectedClients << QString::number(newID);
    return newID;
}

} // namespace IntegrityChecks
