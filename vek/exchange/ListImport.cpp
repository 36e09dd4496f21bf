/*
 * Reads a list file and merges its tables into the database, matching rows by URI first and by
 * name or resolved IDs second. Run opens the file and ImportFile takes its tables in file order;
 * ImportTable opens the target table in a transaction and either matches by a name column itself
 * or passes on to a writer through ImportListTable. A writer supplies Read, Match and Write steps,
 * and RunWriter drives them record by record. The steps share the target query, the current record
 * and the row indexes, so one table is handled at a time. Pairs of old and new IDs outlive a
 * table, so referenced tables must come earlier.
 */
#include "vek/exchange/ListImport.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Win1252.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// The column that is searched first for every record, ahead of names and ID combinations.
const QString kURI = QStringLiteral("URI");

// Table, column and element names are compared this way throughout, so a file may spell them in
// another letter case.
bool SameText(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool InList(const QStringList &List, const QString &Name)
{
    return List.contains(Name, Qt::CaseInsensitive);
}

// A strict whole number of the file: raises a conversion error for a text that is not one; 0 when absent.
int StrictInt(const QString &Text)
{
    return Text.trimmed().isEmpty() ? 0 : SysUtils::StrToInt(Text.trimmed());
}

// A whole number, or the default for a text that is not one.
int IntOr(const QString &Text, int Default)
{
    int v = 0;
    return SysUtils::TryStrToInt(Text.trimmed(), v) ? v : Default;
}

// A strict number in the locale's format.
double StrictFloat(const QString &Text)
{
    // The file's decimal sign is changed to the local one first, because StrToFloat reads numbers
    // in the locale's form.
    return SysUtils::StrToFloat(Global::ToLocalDecimalSeparator(Text.trimmed()));
}

// Used for the key text of the log, not for values that go into a field.
QString FloatText(double Value)
{
    return SysUtils::FloatToStr(Value);
}

// A value as a search key of the field, as Locate compares it: text without regard to case, numbers by value.
QString KeyPart(const TField *Field, const QVariant &Value)
{
    // The value is first turned into the field's own type, so the text 12 from the file and the
    // number 12 in the row give the same key.
    QVariant v;
    try {
        v = Field->Coerce(Value);
    } catch (const Exception &) {
        // A value the field cannot take is kept as plain text. It then simply finds no row instead
        // of raising an error.
        v = Value.toString();
    }
    // Null has a mark of its own, so it is not confused with an empty text.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("\x01");
    if (v.typeId() == QMetaType::QString)
        return v.toString().toLower();
    // Seventeen significant digits tell any two different doubles apart, so no two numbers fall
    // together under one key.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString().toLower();
}

} // namespace

// ---- the per-record state of a writer

struct XMLListImport::TRecordValues {
    // Filled by a writer's Read step and used again by its Match and Write steps, under short
    // names such as crop or item. Asking for a name that was never put in gives 0, which the
    // writers treat as not resolved.
    QHash<QString, int> IDs;
    QHash<QString, QString> Texts;
    QHash<QString, double> Numbers;
    // The readable key of the record; RunWriter joins the parts with commas for the log.
    QStringList KeyParts;
    // Once false it stays false for the record, which then goes to the log as an invalid key.
    bool Valid = true;
    // May be set by Read or by Write; in the second case the row already begun is cancelled.
    bool Skip = false; // passed over without a log entry

    void Key(const QString &Label, const QString &Value) { KeyParts << Label + QStringLiteral(" = ") + Value; }
    void Key(const QString &Label, int Value) { Key(Label, QString::number(Value)); }
    // Conditions add up over several calls and in any order, since a later true cannot undo an
    // earlier false.
    void Require(bool Condition)
    {
        if (!Condition)
            Valid = false;
    }
};

// What differs between the list tables, while RunWriter holds the loop they share. For each record
// Read runs first, then Match, and Write only when a row is to be changed or added. Write runs
// with the target row already in edit or insert state.
struct XMLListImport::TWriter {
    // Reads and resolves the record's values, builds the key text and says whether the record is valid.
    std::function<void(XMLListImport &, TRecordValues &)> Read;
    // The match columns after the URI and their values.
    std::function<void(const TRecordValues &, QString &Fields, QVariantList &Values)> Match;
    // Writes the row (new or existing) after the match columns of a new row are set.
    std::function<void(XMLListImport &, TRecordValues &, bool IsNew)> Write;
    // A row already present is left as it is, even when updates are allowed.
    bool AppendOnly = false;
    // Has the ClientID set to 0 after Write in the versions that ask for it.
    bool ClientIDRule = false;
};

// ---- life

XMLListImport::XMLListImport()
    : TargetQuery(std::make_unique<TovQuery>()), LookupQuery(std::make_unique<TovQuery>())
{
    // Two queries on the same database: one stands on the row being written while the other looks
    // up names, so a look-up does not move the target row.
    TargetQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    LookupQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The handlers hold a pointer to this importer, which also owns the query, so they do not
    // outlive it.
    TargetQuery->BeforePost = [this](TDataSet *DataSet) { QueryBeforePost(*DataSet); };
    TargetQuery->AfterPost = [this](TDataSet *DataSet) { QueryAfterPost(*DataSet); };
}

// Closes the file without the closing lines. Totals and the end mark are written by
// CloseImportLog, which has to be called for a complete log.
XMLListImport::~XMLListImport()
{
    if (LogFile.isOpen())
        LogFile.close();
}

// A handler can turn a row down by raising EAbort. The posting code then cancels the row without a
// log entry.
void XMLListImport::QueryBeforePost(TDataSet &DataSet)
{
    if (OnBeforePost)
        OnBeforePost(*this, DataSet);
}

void XMLListImport::QueryAfterPost(TDataSet &DataSet)
{
    if (OnAfterPost)
        OnAfterPost(*this, DataSet);
}

// ---- the log

void XMLListImport::CreateImportLog()
{
    OpenImportLog(true);
}

// Starts a new log or continues the present one. The counters and the current table are reset, so
// totals cover this run only, even when the file is continued.
void XMLListImport::OpenImportLog(bool NewLog)
{
    // Opening again while a log is open closes the old one first, because a QFile cannot be
    // renamed or reopened while open.
    if (LogFile.isOpen())
        LogFile.close();
    LogFile.setFileName(ListImport::ImportLogFileName());
    // Appending is asked for only if a log exists; otherwise a new file is created.
    const bool append = !NewLog && LogFile.exists();
    if (!LogFile.open(append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
        throw EInOutError(QStringLiteral("Unable to open the file named %1").arg(LogFile.fileName()));
    LogTableName.clear();
    UpdatedCount = 0;
    InsertedCount = 0;
}

// Without an open log the call does nothing, so the rest of the importer need not check for one.
void XMLListImport::WriteLogLine(const QString &Text)
{
    if (!LogFile.isOpen())
        return;
    // A message of several lines (an engine error with its statement) stays one entry of CR LF lines.
    QString text = Text;
    // All line ends are first brought to LF and then turned into CR LF. Replacing LF directly
    // would make CR CR LF out of those that were already right.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    LogFile.write(Win1252::Encode(text));
    LogFile.write("\r\n", 2);
}

// Calling it a second time does nothing, as the log is closed by then.
void XMLListImport::CloseImportLog()
{
    if (!LogFile.isOpen())
        return;
    // The totals of the last table are still due here, since they are otherwise written when the
    // next table's heading appears.
    if (!LogTableName.isEmpty())
        LogTableTotals();
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("******** End of Import Log ********"));
    WriteLogLine(QString());
    WriteLogLine(QString());
    LogFile.close();
}

// Setting both counters back to 0 makes them ready for the next table.
void XMLListImport::LogTableTotals()
{
    if (LogTableName.isEmpty())
        return;
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("  Total number of rows inserted in the %1 table : %2").arg(LogTableName).arg(InsertedCount));
    WriteLogLine(QStringLiteral("  Total number of rows updated in the %1 table : %2").arg(LogTableName).arg(UpdatedCount));
    UpdatedCount = 0;
    InsertedCount = 0;
}

// Called before each entry about a table, but writes the heading just once, at the first entry.
// That is also the moment when the totals of the table logged before can be written.
void XMLListImport::LogTableHeading()
{
    if (LogTableName == TableName)
        return;
    // Rows of this table written before its first entry count under it, not under the table logged before.
    const int inserted = InsertedCount - StartInserted, updated = UpdatedCount - StartUpdated;
    // If the counter stood at 5 when this table began and is 7 now, 2 rows belong to this table.
    // It is put back to 5 for the totals of the earlier table and then set to 2.
    InsertedCount = StartInserted;
    UpdatedCount = StartUpdated;
    LogTableTotals();
    LogTableName = TableName;
    InsertedCount = inserted;
    UpdatedCount = updated;
    // The counters now belong to this table alone, so its starting point becomes 0.
    StartInserted = 0;
    StartUpdated = 0;
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Table : ") + TableName);
}

// The heading comes before the increment, because it may write out and reset the counters.
void XMLListImport::LogRecordInserted(const QString &Text)
{
    LogTableHeading();
    WriteLogLine(QStringLiteral("Record Inserted : ") + Text);
    ++InsertedCount;
}

// Parts that are empty are left out of the entry. The flush brings the entry to disk at once, so
// it is still there if the run stops abruptly afterwards.
void XMLListImport::LogError(const QString &ErrorText, const QString &Data, const QString &ErrorMessage)
{
    LogTableHeading();
    if (!ErrorText.isEmpty())
        WriteLogLine(QStringLiteral("Error : ") + ErrorText);
    if (!Data.isEmpty())
        WriteLogLine(QStringLiteral("Data  : ") + Data);
    if (!ErrorMessage.isEmpty())
        WriteLogLine(QStringLiteral("Error Message : ") + ErrorMessage);
    LogFile.flush();
}

void XMLListImport::LogInvalidKey(const QString &KeyText)
{
    LogTableHeading();
    WriteLogLine(QStringLiteral("Invalid Key Value(s)") + QStringLiteral(" : ") + KeyText);
    LogFile.flush();
}

// ---- the table loop

void XMLListImport::ImportFile(const QList<TableObjects::TTableObject> &TableList, bool AllowAppend,
                               bool AllowUpdate, int Mask, TProgress *Progress)
{
    if (Progress) {
        Progress->setMaximum(100);
        Progress->setProgress(0);
    }
    // A file without table data ends the import quietly, before any table is opened.
    if (!FileContainsTableData())
        return;
    int read = 0;
    while (!Eof()) {
        if (NextTable() == 0)
            break;
        ++read;
        // The file sets the order and the catalogue only filters: a table of the file that is not
        // in the list is read and dropped.
        for (const TableObjects::TTableObject &entry : TableList) {
            if (!SameText(entry.TableName, TableName))
                continue;
            // The flag is 1 for an entry with ExportWholeTable and 0 for the others. Entries with
            // 0 are taken whatever the mask is; with 1 they need that bit, so mask 1 takes both
            // kinds and mask 0 leaves the whole tables out.
            const int flag = entry.ExportWholeTable ? 1 : 0;
            if (flag == 0 || (flag & Mask) != 0)
                ImportTable(entry, AllowAppend, AllowUpdate);
            break;
        }
        // The records of one table are released before the next is read, also when the table was
        // not imported.
        ClearRecords();
        if (Progress)
            Progress->setProgress(int(Global::SafeDivide(read, TableList.size()) * 100));
        Global::RefreshActiveForm(true);
    }
}

// Finds a row by one or more columns and leaves the target query standing on it. The first search
// over a set of columns reads the table once and builds an index, so later records need no scan.
// Fields are separated by semicolons, with Values in the same order. The search moves the cursor,
// so it belongs before Edit or Append and not after.
bool XMLListImport::LocateRow(const QString &Fields, const QVariantList &Values)
{
    TovQuery &q = *TargetQuery;
    // The lower-case list of columns names the index, so the same columns in another order get an
    // index of their own.
    const QString name = Fields.toLower();
    auto index = RowIndexes.find(name);
    if (index == RowIndexes.end()) {
        TRowIndex built;
        for (const QString &f : Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            built.Fields << q.FieldByName(f.trimmed()); // a missing column ends the run, as Locate's search does
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList key;
            for (const TField *f : built.Fields)
                key << KeyPart(f, f->Value());
            // The parts are joined by a control character, so that ab with c and a with bc do not
            // give the same key.
            const QString text = key.join(QChar(0x1F));
            // The first row with a key wins, in line with a search from the top of the table.
            if (!built.Rows.contains(text))
                built.Rows.insert(text, q.RecNo());
        }
        index = RowIndexes.insert(name, built);
    }
    QStringList key;
    for (int i = 0; i < index->Fields.size(); ++i)
        key << KeyPart(index->Fields[i], Values.value(i));
    // Built in the same way as the keys of the index; a value missing from Values counts as null.
    const QString text = key.join(QChar(0x1F));
    const auto hit = index->Rows.constFind(text);
    // A miss is final and the table is not searched again. It is therefore essential that every
    // posted row goes through IndexCurrentRow, or a second record with the same key would be
    // inserted twice.
    if (hit == index->Rows.constEnd())
        return false;
    // The stored record number is only a hint, since edits and inserts can shift or change rows.
    // It is used if it is within range and the row there still has the wanted key.
    if (*hit >= 1 && *hit <= q.RecordCount()) {
        q.SetRecNo(*hit);
        QStringList now;
        for (const TField *f : index->Fields)
            now << KeyPart(f, f->Value());
        if (now.join(QChar(0x1F)) == text)
            return true;
    }
    // The row has changed since it was indexed: searched for again.
    const bool found = Values.size() == 1 ? q.Locate(Fields, Values.first(), {loCaseInsensitive})
                                          : q.Locate(Fields, Values, {loCaseInsensitive});
    // The index is corrected with the result of the new search, so the next look-up of this key is
    // quick again.
    if (found)
        index->Rows.insert(text, q.RecNo());
    else
        index->Rows.remove(text);
    return found;
}

// Enters the row just posted into all indexes built so far, so that later records of the same file
// find it. The query must still be standing on that row.
void XMLListImport::IndexCurrentRow()
{
    TovQuery &q = *TargetQuery;
    if (q.IsEmpty())
        return;
    const int mark = q.RecNo();
    for (TRowIndex &index : RowIndexes) {
        QStringList key;
        for (const TField *f : index.Fields)
            key << KeyPart(f, f->Value());
        const QString text = key.join(QChar(0x1F));
        // An older entry under the same key is kept. If that row has changed meanwhile, LocateRow
        // notices and searches again.
        if (!index.Rows.contains(text))
            index.Rows.insert(text, mark);
    }
}

// Asked after a failed write. If the database has ended the transaction by itself, the rows
// written so far are gone and going on would write outside it, so the table's import is stopped
// with an error.
void XMLListImport::CheckTransaction() const
{
    if (TableTransaction && !TableTransaction->InTransaction())
        throw EDatabaseError(QStringLiteral("The import of the table %1 was ended by the database.").arg(TableName));
}

// Imports the records of the file's current table in one transaction. A single bad record is
// logged and passed over; an error that gets as far as this method's own handler undoes the table
// and ends the run, while tables committed earlier stay.
void XMLListImport::ImportTable(const TableObjects::TTableObject &TableObject, bool AllowAppend, bool AllowUpdate)
{
    // The counters at the start of the table let LogTableHeading tell its rows from those of the
    // table logged before.
    StartInserted = InsertedCount;
    StartUpdated = UpdatedCount;
    const auto uncounted = qScopeGuard([this] {
        // A table about which nothing was logged leaves the counters of the table logged before it.
        if (LogTableName != TableName) {
            InsertedCount = StartInserted;
            UpdatedCount = StartUpdated;
        }
    });
    TargetQuery->Close();
    // The name comes from the file, but ImportFile has already matched it against the catalogue.
    TargetQuery->SetSQL(QStringLiteral("select * from [") + TableName + QLatin1Char(']'));
    // Rows are edited and appended through the query, which needs a live result.
    TargetQuery->SetRequestLive(true);
    TargetQuery->Open();
    // The indexes hold pointers to the fields of the open query, so they must not outlast a
    // reopening. The guard below clears them before the query closes for the same reason.
    RowIndexes.clear();
    const auto close = qScopeGuard([this] {
        RowIndexes.clear();
        TargetQuery->Close();
    });

    // The table's rows in one transaction of the database the query works through (joined when the caller has one).
    TDatabase &db = *TargetQuery->Database();
    // If the caller has begun a transaction the table joins it, and neither the commit nor the
    // rollback here is made.
    const bool own = !db.InTransaction();
    if (own)
        db.StartTransaction();
    TableTransaction = &db;
    const auto leave = qScopeGuard([this] { TableTransaction = nullptr; });
    try {
        // New rows draw their keys in blocks; the counter ends as one draw per key leaves it.
        Formulae::TIDBlockScope ids;
        // An entry marked ExportWholeTable or without a name column goes to the writers; the
        // others are matched here by URI and then by name.
        NameField = TableObject.ExportWholeTable ? QString() : TableObject.NameField;
        if (NameField.isEmpty()) {
            ImportListTable(AllowAppend, AllowUpdate);
        } else {
            // The key column stays set when a writer's table follows, which is why the pairing
            // after the commit also asks for a name column.
            KeyField = TableObject.KeyField;
            for (const auto &record : Records) {
                CurrentRecord = record.get();
                NameValue = ElementValue(NameField);
                const QString uri = ElementValue(kURI);
                // A record lacking its name or URI is passed over without an entry. RunWriter, by
                // contrast, logs such a record as an invalid key.
                if (NameValue.isEmpty() || uri.isEmpty())
                    continue;
                try {
                    // The URI goes first, so a row that was renamed on one side is still
                    // recognised and not added a second time.
                    bool found = LocateRow(kURI, {uri});
                    if (!found) {
                        // A row that belongs to a row of an earlier table (a paddock to its farm) is matched by its
                        // name under that row only: two farms may each have a paddock of one name.
                        const auto [parentColumn, parentID] = ParentKey();
                        found = parentColumn.isEmpty() ? LocateRow(NameField, {NameValue})
                                                       : LocateRow(NameField + QLatin1Char(';') + parentColumn,
                                                                   {NameValue, parentID});
                    }
                    // A row found while updates are not allowed, or not found while additions are
                    // not, is left out without a message.
                    if (found && AllowUpdate)
                        UpdateRecordFromXML();
                    else if (!found && AllowAppend)
                        AppendRecordFromXML();
                } catch (const EAbort &) {
                    // The before-post event turned the row down: it is passed over without a word.
                } catch (const std::exception &E) {
                    LogError(QStringLiteral("Writing to table") + QStringLiteral(" : ") + TableName, QString(),
                             QString::fromUtf8(E.what()));
                    // One failed record does not stop the table, unless the failure also ended the
                    // transaction.
                    CheckTransaction();
                }
            }
        }
        CurrentRecord = nullptr;
        // The block of keys is closed while the transaction is still open, ahead of the commit.
        ids.Finish();
        if (own)
            db.Commit();
        // Later tables that carry this table's key refer to its rows by the keys they have here.
        if (!NameField.isEmpty() && !KeyField.isEmpty())
            PairedKeyTables.insert(KeyField.toLower(), TableName);
    } catch (...) {
        // The records are released after the table, so no pointer to one of them may remain.
        CurrentRecord = nullptr;
        if (own && db.InTransaction())
            db.Rollback();
        throw;
    }
}

// If an element occurs more than once, the last one counts. A missing element and an empty one
// both give an empty text; HasElement tells them apart.
QString XMLListImport::ElementValue(const QString &Name) const
{
    QString value;
    if (!CurrentRecord)
        return value;
    for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields)
        if (SameText(f.FieldName, Name))
            value = f.FieldValue;
    return value;
}

bool XMLListImport::HasElement(const QString &Name) const
{
    if (CurrentRecord)
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields)
            if (SameText(f.FieldName, Name))
                return true;
    return false;
}

// Translates a foreign key of the file into the key used here. If an earlier table with the key
// column FarmID had its row 12 stored as 40, an element FarmID with 12 gives 40. Nothing is
// returned for a number that was never paired.
std::optional<int> XMLListImport::PairedID(const pt_XMLBase::TFieldDefinition &Element) const
{
    // The table's own key is not a reference to another table and is handled by the update and
    // append methods.
    if (SameText(Element.FieldName, KeyField))
        return std::nullopt;
    const auto table = PairedKeyTables.constFind(Element.FieldName.toLower());
    if (table == PairedKeyTables.constEnd())
        return std::nullopt;
    bool ok = false;
    const int old = Element.FieldValue.trimmed().toInt(&ok);
    // FindIDPair answers -1 for an unknown pair, so any result from 0 upwards is a real key.
    const int id = ok ? FindIDPair(*table, Element.FieldName, old) : -1;
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

// Where there is no pair, the file's own text is used, trimmed.
QString XMLListImport::PairedValue(const pt_XMLBase::TFieldDefinition &Element) const
{
    const std::optional<int> id = PairedID(Element);
    return id ? QString::number(*id) : Element.FieldValue.trimmed();
}

// Takes the first element that is both a translated key and a column of the target table. An empty
// column name in the result means that the record has no parent among the imported tables.
std::pair<QString, int> XMLListImport::ParentKey() const
{
    if (CurrentRecord)
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields)
            if (const std::optional<int> id = PairedID(f); id && TargetQuery->FindField(f.FieldName))
                return {f.FieldName, *id};
    return {};
}

// Notes which key here stands for the file's key, so that later tables can follow. A key in the
// file that is not a whole number is not noted.
void XMLListImport::PairFileKey(const QString &FileValue, int Key)
{
    bool ok = false;
    const int old = FileValue.trimmed().toInt(&ok);
    if (ok)
        AddIDPair(TableName, KeyField, old, Key);
}

// Brings an existing row to the file's values, element by element. Elements without a column in
// the table are ignored.
void XMLListImport::UpdateRecordFromXML()
{
    TargetQuery->Edit();
    try {
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields) {
            CurrentField = TargetQuery->FindField(f.FieldName);
            if (!CurrentField)
                continue;
            if (SameText(f.FieldName, KeyField)) {
                // The row keeps its own key; just the pairing with the file's key is noted, which
                // is needed even if nothing else in the row changes.
                PairFileKey(f.FieldValue, CurrentField->AsInteger());
                continue;
            }
            const QString value = PairedValue(f);
            // Equal values are not written, so that an unchanged row does not show up as updated
            // in the log.
            if (CurrentField->AsString().trimmed() == value)
                continue;
            WriteFieldValue(CurrentField, value);
        }
        // Has to be asked before Post, because afterwards the old values are no longer available
        // to compare with.
        const bool changed = RowChanged();
        TargetQuery->Post();
        IndexCurrentRow();
        if (changed)
            LogRowWritten(false, NameField + QStringLiteral(" = ") + NameValue);
    } catch (...) {
        // Takes the query out of the edit state, so that the next record can start cleanly. The
        // error then goes on to ImportTable, which logs it.
        TargetQuery->Cancel();
        throw;
    }
}

// Adds a row from all elements that have a column, with foreign keys translated through the pairs.
void XMLListImport::AppendRecordFromXML()
{
    TargetQuery->Append();
    try {
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields) {
            CurrentField = TargetQuery->FindField(f.FieldName);
            if (SameText(f.FieldName, KeyField)) {
                if (CurrentField) {
                    // The file's key is not taken over, since it may already belong to another row
                    // here. A new one is drawn and paired with the old one.
                    const int id = Formulae::GetNextPrimaryID();
                    CurrentField->SetAsInteger(id);
                    PairFileKey(f.FieldValue, id);
                }
            } else if (CurrentField) {
                WriteFieldValue(CurrentField, PairedValue(f));
            }
        }
        TargetQuery->Post();
        IndexCurrentRow();
        LogRowWritten(true, NameField + QStringLiteral(" = ") + NameValue);
    } catch (...) {
        TargetQuery->Cancel();
        throw;
    }
}

// ---- values

namespace ListImport {

// Reads day/month/year with an optional time, in fixed positions and independent of the locale:
// 05/03/2021 is the fifth of March. The length must be exactly 10 or 19 characters after trimming.
// Value is set only when the whole text is good.
bool ReadFixedDate(const QString &Text, TDateTime &Value)
{
    const QString t = Text.trimmed();
    if (t.size() != 10 && t.size() != 19)
        return false;
    // Checks each character before converting, because toInt alone would accept a sign or
    // surrounding blanks.
    const auto digits = [&t](int From, int Count, int &Out) {
        bool ok = false;
        const QString part = t.mid(From, Count);
        for (const QChar c : part)
            if (!c.isDigit())
                return false;
        Out = part.toInt(&ok);
        return ok;
    };
    int d = 0, m = 0, y = 0;
    // The separators are tested at fixed places; the length test above makes these positions
    // valid.
    if (t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/') || !digits(0, 2, d) || !digits(3, 2, m) ||
        !digits(6, 4, y))
        return false;
    TDateTime date = 0;
    // Refuses dates that do not exist, such as 31/02/2021.
    if (!SysUtils::TryEncodeDate(y, m, d, date))
        return false;
    if (t.size() == 19) {
        int h = 0, n = 0, s = 0;
        if (t[10] != QLatin1Char(' ') || t[13] != QLatin1Char(':') || t[16] != QLatin1Char(':') ||
            !digits(11, 2, h) || !digits(14, 2, n) || !digits(17, 2, s))
            return false;
        TDateTime time = 0;
        if (!SysUtils::TryEncodeTime(h, n, s, 0, time))
            return false;
        // A date-time counts days, with the time as the fraction: 18:00:00 adds 0.75.
        date += time;
    }
    Value = date;
    return true;
}

} // namespace ListImport

// Converts a text of the file to the type of the column. A conversion error for a number or a
// plain text is left to the caller, while a date that cannot be read is logged and replaced by the
// current date or time.
void XMLListImport::WriteFieldValue(TField *Field, const QString &Value)
{
    CurrentField = Field;
    CurrentFieldType = Field->DataType();
    switch (CurrentFieldType) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        // Numbers get the local decimal sign before the field reads them.
        Field->SetText(Global::ToLocalDecimalSeparator(Value));
        return;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
        // A blank date is stored as null and not as the current date.
        if (Value.trimmed().isEmpty()) {
            Field->Clear();
            return;
        }
        TDateTime fixed = 0;
        // The fixed format is tried before the locale's rules, so that day and month cannot be
        // swapped on a machine with another date order. A pure time column does not use it.
        if (CurrentFieldType != ftTime && ListImport::ReadFixedDate(Value, fixed)) {
            // A date column drops the time part: the fraction is cut off by rounding down.
            Field->SetAsDateTime(CurrentFieldType == ftDate ? std::floor(fixed) : fixed);
            return;
        }
        const int kind = CurrentFieldType == ftTime ? Global::idkTime
                         : CurrentFieldType == ftDate ? Global::idkDate
                                                      : Global::idkDateTime;
        // The last argument false keeps the current date from being put in at this stage, so that
        // an unreadable text can still be noticed and logged.
        QString text = Global::NormaliseDateTimeText(Value, kind, false);
        // The date-time cascade puts now in the place of what it cannot read; a date without a time that the date
        // cascade cannot read is such a text.
        const bool unreadable =
            text.trimmed().isEmpty() ||
            (CurrentFieldType != ftTime && !Value.contains(QLatin1Char(':')) &&
             Global::NormaliseDateTimeText(Value, Global::idkDate, false).trimmed().isEmpty());
        // Logged before the replacement, with the file's text in the entry, so that the original
        // value can be looked up afterwards.
        if (unreadable) {
            LogError(QStringLiteral("Unreadable date in table ") + TableName + QStringLiteral(", column ") +
                         Field->FieldName(),
                     Value, QStringLiteral("The current date or time was written instead."));
            text = Global::NormaliseDateTimeText(Value, kind, true);
        }
        try {
            Field->SetText(text);
        } catch (const EConvertError &) {
            LogError(QStringLiteral("Unreadable date in table ") + TableName + QStringLiteral(", column ") +
                         Field->FieldName(),
                     Value, QStringLiteral("The current date or time was written instead."));
            // Even the replacement text may be refused by the field; then the value is set
            // directly. For a time column that is the fraction of the current date-time without
            // its day.
            Field->SetAsDateTime(CurrentFieldType == ftTime ? SysUtils::Now() - std::floor(SysUtils::Now())
                                 : CurrentFieldType == ftDate ? SysUtils::Date()
                                                              : SysUtils::Now());
        }
        return;
    }
    default:
        // Other types leave the conversion to the field itself.
        Field->SetText(Value);
    }
}

// ---- look-ups and pairs

void XMLListImport::LookupValue(const QString &Table, const QString &ResultColumn, QString &Value,
                                const QString &KeyValue, const QString &KeyColumn)
{
    // The answer for a name that is not found. The writers rely on 0 meaning unresolved.
    Value = QStringLiteral("0");
    dbUtil::SafeCloseDataset(LookupQuery.get());
    // The same look-up for the next record keeps its prepared text; only the value is bound anew.
    const QString sql = QStringLiteral("Select [%1] from [%2] where [%3] = :KeyValue").arg(ResultColumn, Table, KeyColumn);
    // Setting the SQL anew would throw away the prepared statement, so the text is compared first.
    if (LookupQuery->SQL().Text().trimmed() != sql)
        LookupQuery->SetSQL(sql);
    // Binding the value allows quotation marks in a name without any escaping.
    dbUtil::BindValues(*LookupQuery, {{QStringLiteral("KeyValue"), KeyValue}});
    dbUtil::SafeOpenDataset(LookupQuery.get());
    // If several rows carry the name, the first one returned is taken.
    if (LookupQuery->Active() && !LookupQuery->IsEmpty())
        Value = LookupQuery->Field(0)->AsString();
    dbUtil::SafeCloseDataset(LookupQuery.get());
}

// Turns a name in the file into the ID of this database: the element's text is searched in
// KeyColumn and the value of Column is returned. With a crop Wheat stored under CropID 7, the
// element Wheat gives 7. An absent element, an unknown name and a result that is not a whole
// number all give 0.
int XMLListImport::ResolveID(const QString &Element, const QString &Table, const QString &Column,
                             const QString &KeyColumn)
{
    const QString name = ElementValue(Element);
    if (name.isEmpty())
        return 0;
    QString value;
    LookupValue(Table, Column, value, name, KeyColumn);
    return IntOr(value, 0);
}

QString XMLListImport::PairKey(const QString &Table, const QString &Column, int OldID)
{
    // The unit separator cannot occur in a table or column name, so no two pairs share a key.
    return Table.trimmed().toLower() + QChar(0x1F) + Column.trimmed().toLower() + QChar(0x1F) +
           QString::number(OldID);
}

// The first pairing of an old key stays; a repeated one does not redirect rows that were already
// linked.
void XMLListImport::AddIDPair(const QString &Table, const QString &Column, int OldID, int NewID)
{
    const QString key = PairKey(Table, Column, OldID);
    if (!IDPairs.contains(key))
        IDPairs.insert(key, NewID);
}

// Gives -1 when the old key has no pair in this run.
int XMLListImport::FindIDPair(const QString &Table, const QString &Column, int OldID) const
{
    return IDPairs.value(PairKey(Table, Column, OldID), -1);
}

// An empty result means that there is no new ID, either because the text is no number or because
// the crop was not imported in this run.
void XMLListImport::GetNewPerennialID(const QString &OldIDText, QString &NewIDText) const
{
    NewIDText.clear();
    int old = 0;
    if (!SysUtils::TryStrToInt(OldIDText.trimmed(), old))
        return;
    // The pair is filed under the column name PerennialID, although the key column of the table
    // itself is AutoRecID. ImportPerennialCrops stores it under the same name, and the two must
    // stay alike.
    const int id = FindIDPair(QStringLiteral("PerennialCrops"), QStringLiteral("PerennialID"), old);
    if (id >= 0)
        NewIDText = QString::number(id);
}

// Changes the link in the current target row, for the four tables named below only. The row must
// be in edit or insert state.
void XMLListImport::RemapPerennialID()
{
    static const QStringList tables{QStringLiteral("Cropstats"), QStringLiteral("Cropstats_Budget"),
                                    QStringLiteral("JobRowRecs"), QStringLiteral("LabrRowRecs")};
    if (!InList(tables, TableName))
        return;
    TField *f = TargetQuery->FindField(QStringLiteral("PerennialID"));
    // An empty link, or one of 0 and below, refers to no crop and is left as it is.
    if (!f || f->IsNull() || f->AsInteger() <= 0)
        return;
    QString id;
    GetNewPerennialID(f->AsString(), id);
    // A link to a crop that was not imported is cleared, since the old number could point to an
    // unrelated crop here.
    if (id.isEmpty())
        f->Clear();
    else
        f->SetAsInteger(id.toInt());
}

// ---- the writer pattern

void XMLListImport::ApplyClientIDRule()
{
    // In other versions the ClientID stays as it is.
    if (!(Version::Flags().UseEnterprise || Version::Flags().UseKZQ))
        return;
    if (TField *f = TargetQuery->FindField(QStringLiteral("ClientID")))
        f->SetAsInteger(0);
}

// Copies the elements a writer has not dealt with itself. Foreign keys are not translated here, so
// look-up names and resolved or newly drawn key columns have to be named in Excluded.
void XMLListImport::CopyOtherElements(bool IsNew, const QStringList &Excluded)
{
    for (const pt_XMLBase::TFieldDefinition &e : CurrentRecord->Fields) {
        if (InList(Excluded, e.FieldName))
            continue;
        TField *f = TargetQuery->FindField(e.FieldName);
        if (!f)
            continue;
        // Leaving equal values alone keeps an unchanged row from being logged as updated.
        if (!IsNew && f->AsString().trimmed() == e.FieldValue.trimmed())
            continue;
        WriteFieldValue(f, e.FieldValue);
    }
}

// Compares the current with the old value of each field, so it is meaningful only between Edit and
// Post.
bool XMLListImport::RowChanged() const
{
    for (int i = 0; i < TargetQuery->FieldCount(); ++i) {
        const TField *f = TargetQuery->Field(i);
        // The client's ID is the data layer's to stamp, whatever the file says.
        if (f->Value() != f->OldValue() && !SameText(f->FieldName(), QStringLiteral("ClientID")))
            return true;
    }
    return false;
}

// The heading has to come before the count, as it may write out and reset the counters of the
// previous table.
void XMLListImport::LogRowWritten(bool IsNew, const QString &Text)
{
    LogTableHeading();
    WriteLogLine((IsNew ? QStringLiteral("Record Inserted : ") : QStringLiteral("Record Updated : ")) + Text);
    ++(IsNew ? InsertedCount : UpdatedCount);
}

// Posts the row that a writer has prepared and gives true when it was stored. In every other case
// the row is cancelled, so the query is ready for the next record.
bool XMLListImport::PostTarget(bool IsNew, const QString &Text)
{
    try {
        // Determined ahead of Post, while the old values are still there. A new row always counts
        // as changed.
        const bool changed = IsNew || RowChanged();
        TargetQuery->Post();
        IndexCurrentRow();
        if (changed)
            LogRowWritten(IsNew, Text);
        return true;
    } catch (const EAbort &) {
        // Turned down by the before-post event: passed over without a word.
        if (TargetQuery->State() == dsEdit || TargetQuery->State() == dsInsert)
            TargetQuery->Cancel();
        return false;
    } catch (const std::exception &E) {
        // Cancel is called only if the failed Post has left the row open.
        if (TargetQuery->State() == dsEdit || TargetQuery->State() == dsInsert)
            TargetQuery->Cancel();
        LogError(QStringLiteral("Writing to table") + QStringLiteral(" : ") + TableName, QString(),
                 QString::fromUtf8(E.what()));
        CheckTransaction();
        return false;
    }
}

// The loop shared by the list writers: read, check, find, write and post, one record at a time.
// Each record ends in a posted row, a log entry or a silent pass, and the loop then goes on.
void XMLListImport::RunWriter(const TWriter &Writer, bool AllowAppend, bool AllowUpdate)
{
    for (const auto &record : Records) {
        CurrentRecord = record.get();
        TRecordValues v;
        // Placed before Read, so that Read can include the URI in the key text.
        v.Texts.insert(QStringLiteral("uri"), ElementValue(kURI));
        // Read runs outside the error handling of the single record. A number that a strict
        // conversion refuses therefore leaves the loop, and ImportTable undoes the whole table.
        Writer.Read(*this, v);
        if (v.Skip)
            continue;
        const QString uri = v.Texts.value(QStringLiteral("uri"));
        // A record without a URI counts as invalid too, even if its name is complete.
        if (!v.Valid || uri.isEmpty()) {
            LogInvalidKey(v.KeyParts.join(QStringLiteral(", ")));
            continue;
        }
        QString fields;
        QVariantList values;
        Writer.Match(v, fields, values);
        bool found = LocateRow(kURI, {uri});
        // Only when the URI is unknown do the match columns decide. A writer that gives no columns
        // is matched by URI alone.
        if (!found && !fields.isEmpty())
            found = LocateRow(fields, values);
        bool isNew = false;
        if (found) {
            // Existing rows are passed over without a log entry if updates are off or the list
            // only takes additions.
            if (!AllowUpdate || Writer.AppendOnly)
                continue;
            TargetQuery->Edit();
        } else {
            if (!AllowAppend)
                continue;
            TargetQuery->Append();
            isNew = true;
            // A new row gets its match values here, so a writer's Write step need not set those
            // columns again.
            const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (int i = 0; i < names.size() && i < values.size(); ++i)
                if (TField *f = TargetQuery->FindField(names[i]))
                    f->SetValue(values[i]);
        }
        try {
            Writer.Write(*this, v, isNew);
            // Write may find that the row cannot be kept; the row is dropped without a further
            // entry.
            if (v.Skip) {
                TargetQuery->Cancel();
                continue;
            }
            // Applied after Write, so that it overrides a ClientID copied from the file.
            if (Writer.ClientIDRule)
                ApplyClientIDRule();
        } catch (const std::exception &E) {
            // An error in Write costs this record only, as long as the transaction is still alive.
            TargetQuery->Cancel();
            LogError(QStringLiteral("Writing to table") + QStringLiteral(" : ") + TableName, QString(),
                     QString::fromUtf8(E.what()));
            CheckTransaction();
            continue;
        }
        PostTarget(isNew, v.KeyParts.join(QStringLiteral(", ")));
    }
    // The records are cleared after the table, so the pointer must not stay behind.
    CurrentRecord = nullptr;
}

namespace {

// A column that this database does not have is passed over without an error.
void SetField(TovQuery &Q, const QString &Name, const QVariant &Value)
{
    if (TField *f = Q.FindField(Name))
        f->SetValue(Value);
}

} // namespace

// ---- the writers


// A list matched by its name alone: a new row draws its ID; an existing row takes the other elements, or only
// the column named in OnlyOnUpdate when it differs.
#define VEK_NAME_LIST_WRITER(Method, NameElement, IDColumn, Label, ClientRule, OnlyOnUpdate)                        \
    void XMLListImport::Method(bool AllowAppend, bool AllowUpdate)                                                 \
    {                                                                                                               \
        TWriter w;                                                                                                  \
        w.ClientIDRule = ClientRule;                                                                                \
        w.Read = [](XMLListImport &I, TRecordValues &v) {                                                           \
            const QString name = I.ElementValue(QStringLiteral(NameElement));                                       \
            v.Texts.insert(QStringLiteral("name"), name);                                                           \
            v.Key(QStringLiteral(Label), name);                                                                     \
            v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));                                     \
            v.Require(!name.isEmpty());                                                                             \
        };                                                                                                          \
        w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {                                         \
            F = QStringLiteral(NameElement);                                                                        \
            V = {v.Texts.value(QStringLiteral("name"))};                                                            \
        };                                                                                                          \
        w.Write = [](XMLListImport &I, TRecordValues &, bool IsNew) {                                               \
            const QString only = QStringLiteral(OnlyOnUpdate);                                                      \
            if (IsNew) {                                                                                            \
                SetField(*I.TargetQuery, QStringLiteral(IDColumn), Formulae::GetNextPrimaryID());                  \
                I.CopyOtherElements(true, {QStringLiteral(IDColumn)});                                              \
            } else if (only.isEmpty()) {                                                                            \
                I.CopyOtherElements(false, {QStringLiteral(IDColumn)});                                             \
            } else if (I.HasElement(only)) {                                                                        \
                TField *f = I.TargetQuery->FindField(only);                                                         \
                if (f && f->AsString().trimmed() != I.ElementValue(only).trimmed())                                 \
                    I.WriteFieldValue(f, I.ElementValue(only));                                                     \
            }                                                                                                       \
        };                                                                                                          \
        RunWriter(w, AllowAppend, AllowUpdate);                                                                     \
    }

// Nine lists that differ only in names. Most take all elements of the file on an update, while
// harvest types take just the Price of an existing row. The wool list is the one that goes without
// the ClientID rule. IDs are drawn for new rows and never copied from the file.
VEK_NAME_LIST_WRITER(ImportLSMethods, "Method", "MethodID", "Method", true, "")
VEK_NAME_LIST_WRITER(ImportLSHarvestTypes, "Item", "HarvestID", "Harvest Item", true, "Price")
VEK_NAME_LIST_WRITER(ImportLSSaleClasses, "ClassName", "SalesClassID", "Sale Class", true, "")
VEK_NAME_LIST_WRITER(ImportLSWoolList, "Descr", "WoolBrandID", "Wool Brand", false, "")
VEK_NAME_LIST_WRITER(ImportQVBreeds, "Breed", "BreedID", "Breed", true, "")
VEK_NAME_LIST_WRITER(ImportQVOtherCharges, "OtherCharges", "OtherChargesID", "Other Charge", true, "")
VEK_NAME_LIST_WRITER(ImportQVStations, "Station", "StationID", "Station", true, "")
VEK_NAME_LIST_WRITER(ImportQVTransportModes, "Mode", "ModeID", "Transport Mode", true, "")
VEK_NAME_LIST_WRITER(ImportQVYards, "Yard", "YardID", "Yard", true, "")

#undef VEK_NAME_LIST_WRITER

void XMLListImport::ImportLSActivities(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.ClientIDRule = true;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        // Activities that are not marked as user-defined are passed over without a log entry.
        if (!SameText(I.ElementValue(QStringLiteral("UserDefined")).trimmed(), QStringLiteral("True"))) {
            v.Skip = true;
            return;
        }
        const QString name = I.ElementValue(QStringLiteral("Activity"));
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("Activity"), name);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(!name.isEmpty());
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("Activity");
        V = {v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &, bool IsNew) {
        // A new activity takes all elements but gets its own ID.
        if (IsNew) {
            SetField(*I.TargetQuery, QStringLiteral("ActivityID"), Formulae::GetNextPrimaryID());
            I.CopyOtherElements(true, {QStringLiteral("ActivityID")});
            return;
        }
        // Of an existing activity only the cost per head is changed, and only if the file carries
        // that element and the value differs.
        const QString cost = I.ElementValue(QStringLiteral("CostPerHead"));
        TField *f = I.TargetQuery->FindField(QStringLiteral("CostPerHead"));
        if (f && I.HasElement(QStringLiteral("CostPerHead")) && f->AsString().trimmed() != cost.trimmed())
            I.WriteFieldValue(f, cost);
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// Links an activity with a method. Both names must already be found in their tables, so those have
// to be imported first.
void XMLListImport::ImportLSActMethods(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.ClientIDRule = true;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int act = I.ResolveID(QStringLiteral("Activity"), QStringLiteral("LS_Activity"),
                                    QStringLiteral("ActivityID"), QStringLiteral("Activity"));
        const int method = I.ResolveID(QStringLiteral("Method"), QStringLiteral("LS_Method"),
                                       QStringLiteral("MethodID"), QStringLiteral("Method"));
        v.IDs.insert(QStringLiteral("act"), act);
        v.IDs.insert(QStringLiteral("method"), method);
        // A cost that is missing or unreadable becomes 0 and does not stop the import.
        v.Numbers.insert(QStringLiteral("cost"),
                         Global::SafeStrToFloat(Global::ToLocalDecimalSeparator(I.ElementValue(QStringLiteral("CostPerHead"))), 0));
        v.Key(QStringLiteral("ActId"), act);
        v.Key(QStringLiteral("MethodID"), method);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(act != 0 && method != 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("ActivityID;MethodID");
        V = {v.IDs.value(QStringLiteral("act")), v.IDs.value(QStringLiteral("method"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        // An existing row that was found through its activity and method keeps its own URI and
        // takes the cost only.
        if (IsNew)
            SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
        SetField(*I.TargetQuery, QStringLiteral("CostPerHead"), v.Numbers.value(QStringLiteral("cost")));
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// Category numbers run up to 99. A highest number of 41 gives 42 and 98 gives 99; after 99 the sum
// is 100 and 999 is returned as the sign that none is left.
int XMLListImport::NextCategoryID()
{
    const int next = dbUtil::GetSQLInteger(QStringLiteral("SELECT MAX(CatID) FROM LS_Categories")) + 1;
    return next > 99 ? 999 : next;
}

void XMLListImport::ImportCategories(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.ClientIDRule = true;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const QString name = I.ElementValue(QStringLiteral("Category"));
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("Category"), name);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(!name.isEmpty());
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("Category");
        V = {v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        if (IsNew) {
            const int id = I.NextCategoryID();
            // With no number left, the new category is dropped without a log entry; updates of
            // existing ones go on.
            if (id >= 100) {
                v.Skip = true;
                return;
            }
            SetField(*I.TargetQuery, QStringLiteral("CatID"), id);
        }
        // The file's CatID is not copied: other tables here refer to the category by the number it
        // has in this database.
        I.CopyOtherElements(IsNew, {QStringLiteral("CatID")});
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// The SubCatID is a code that belongs to the data and is taken over unchanged, unlike the drawn
// IDs of other lists. Together with the category it identifies the row.
void XMLListImport::ImportSubCategories(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int cat = I.ResolveID(QStringLiteral("Category"), QStringLiteral("LS_Categories"), QStringLiteral("CatID"),
                                    QStringLiteral("Category"));
        const QString code = I.ElementValue(QStringLiteral("SubCatID"));
        v.IDs.insert(QStringLiteral("cat"), cat);
        v.Texts.insert(QStringLiteral("code"), code);
        v.Key(QStringLiteral("CatId"), cat);
        v.Key(QStringLiteral("SubCatID"), code);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(cat != 0 && !code.isEmpty());
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("CatID;SubCatID");
        V = {v.IDs.value(QStringLiteral("cat")), v.Texts.value(QStringLiteral("code"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &, bool IsNew) {
        // The code is left out because the match step has already set it in a new row and an
        // existing row keeps its own.
        I.CopyOtherElements(IsNew, {QStringLiteral("Category"), QStringLiteral("SubCatID")});
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// Here the name identifies the row within its category, and the SRSubCatID is drawn anew for a new
// row.
void XMLListImport::ImportSRSubCategories(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int cat = I.ResolveID(QStringLiteral("Category"), QStringLiteral("LS_Categories"), QStringLiteral("CatID"),
                                    QStringLiteral("Category"));
        const QString name = I.ElementValue(QStringLiteral("SRSubCategory"));
        v.IDs.insert(QStringLiteral("cat"), cat);
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("SRCatId"), cat);
        v.Key(QStringLiteral("SRSubCategory"), name);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(cat > 0 && !name.isEmpty());
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("SRCatID;SRSubCategory");
        V = {v.IDs.value(QStringLiteral("cat")), v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &, bool IsNew) {
        if (IsNew)
            SetField(*I.TargetQuery, QStringLiteral("SRSubCatID"), Formulae::GetNextPrimaryID());
        I.CopyOtherElements(IsNew, {QStringLiteral("Category"), QStringLiteral("SRSubCatID")});
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

void XMLListImport::ImportStockNumbers(bool AllowAppend, bool AllowUpdate)
{
    ImportStockReturnRows(AllowAppend, AllowUpdate, false);
}

void XMLListImport::ImportDefaultEstDeaths(bool AllowAppend, bool AllowUpdate)
{
    ImportStockReturnRows(AllowAppend, AllowUpdate, true);
}

// Serves both stock numbers and default death rates, whose rows hang on category, subcategory and
// year. They differ only in which years are accepted.
void XMLListImport::ImportStockReturnRows(bool AllowAppend, bool AllowUpdate, bool DefaultDeaths)
{
    TWriter w;
    w.Read = [DefaultDeaths](XMLListImport &I, TRecordValues &v) {
        const int cat = I.ResolveID(QStringLiteral("Category"), QStringLiteral("LS_Categories"), QStringLiteral("CatID"),
                                    QStringLiteral("Category"));
        const int sub = I.ResolveID(QStringLiteral("SRSubCategory"), QStringLiteral("LS_SRSubCats"),
                                    QStringLiteral("SRSubCatID"), QStringLiteral("SRSubCategory"));
        // Default deaths take any year the file gives (0 and below too); a missing one is refused.
        const int year = DefaultDeaths && !I.HasElement(QStringLiteral("YearNumber"))
                             ? -999
                             : IntOr(I.ElementValue(QStringLiteral("YearNumber")), 0);
        v.IDs.insert(QStringLiteral("cat"), cat);
        v.IDs.insert(QStringLiteral("sub"), sub);
        v.IDs.insert(QStringLiteral("year"), year);
        v.Key(QStringLiteral("SRCatId"), cat);
        v.Key(QStringLiteral("SRSubCatID"), sub);
        v.Key(QStringLiteral("YearNumber"), year);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        // A year of 0 is good for default deaths but not for stock numbers. The value -999 stands
        // for a missing year element and is refused.
        v.Require(cat > 0 && sub > 0 && (DefaultDeaths ? year != -999 : year > 0));
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("SRCatID;SRSubCatID;YearNumber");
        V = {v.IDs.value(QStringLiteral("cat")), v.IDs.value(QStringLiteral("sub")), v.IDs.value(QStringLiteral("year"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &, bool IsNew) {
        // The names are no columns of their own here, and the year was already part of the match.
        I.CopyOtherElements(IsNew, {QStringLiteral("Category"), QStringLiteral("SRSubCategory"), QStringLiteral("YearNumber")});
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// ---- crop, consumable and perennial writers

namespace {

// A number of a guide: strict when present, 0 when absent.
double GuideNumber(const QString &Text)
{
    // An absent limit is 0, while a text that is no number raises and so ends the import of the
    // table.
    return Text.trimmed().isEmpty() ? 0 : StrictFloat(Text);
}

} // namespace

void XMLListImport::ImportLeafTestGuide(bool AllowAppend, bool AllowUpdate)
{
    ImportGuide(AllowAppend, AllowUpdate, 1);
}

void XMLListImport::ImportSapTestGuide(bool AllowAppend, bool AllowUpdate)
{
    ImportGuide(AllowAppend, AllowUpdate, 2);
}

void XMLListImport::ImportMonitoringGuide(bool AllowAppend, bool AllowUpdate)
{
    ImportGuide(AllowAppend, AllowUpdate, 0);
}

void XMLListImport::ImportGuide(bool AllowAppend, bool AllowUpdate, int Kind)
{
    // Kind 0: monitoring items, 1: leaf tests (the name kept when it differs only in letter case), 2: sap tests.
    TWriter w;
    // Resolves variety, growth stage and item by name. All three have to be known, and the two
    // test guides also need the test's name.
    w.Read = [Kind](XMLListImport &I, TRecordValues &v) {
        const int variety = I.ResolveID(QStringLiteral("Variety"), QStringLiteral("CropVarieties"),
                                        QStringLiteral("VarietyID"), QStringLiteral("Variety"));
        const int stage = I.ResolveID(QStringLiteral("Stage"), QStringLiteral("GrowthStagesMaster"),
                                      QStringLiteral("GrowthID"), QStringLiteral("Stage"));
        const QString name = I.ElementValue(Kind == 0 ? QStringLiteral("Item") : QStringLiteral("LongName"));
        // The item's table depends on the kind, but the resulting ID goes into the same ItemID
        // column of the guide.
        const int item = Kind == 0   ? I.ResolveID(QStringLiteral("Item"), QStringLiteral("CMonItemsMaster"),
                                                   QStringLiteral("ItemId"), QStringLiteral("Item"))
                         : Kind == 1 ? I.ResolveID(QStringLiteral("LongName"), QStringLiteral("LeafTest"),
                                                   QStringLiteral("Id"), QStringLiteral("LongName"))
                                     : I.ResolveID(QStringLiteral("LongName"), QStringLiteral("SapTest"),
                                                   QStringLiteral("Id"), QStringLiteral("LongName"));
        const double low = GuideNumber(I.ElementValue(QStringLiteral("LowValue")));
        const double high = GuideNumber(I.ElementValue(QStringLiteral("HighValue")));
        v.IDs.insert(QStringLiteral("variety"), variety);
        v.IDs.insert(QStringLiteral("stage"), stage);
        v.IDs.insert(QStringLiteral("item"), item);
        v.Texts.insert(QStringLiteral("name"), name);
        v.Numbers.insert(QStringLiteral("low"), low);
        v.Numbers.insert(QStringLiteral("high"), high);
        v.Key(QStringLiteral("VarietyId"), variety);
        v.Key(QStringLiteral("GrowthID"), stage);
        v.Key(QStringLiteral("ItemID"), item);
        if (Kind != 0)
            v.Key(QStringLiteral("LongName"), name);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Key(QStringLiteral("LowValue"), FloatText(low));
        v.Key(QStringLiteral("HighValue"), FloatText(high));
        v.Require(variety != 0 && stage != 0 && item != 0 && (Kind == 0 || !name.isEmpty()));
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("VarietyID;GrowthID;ItemID");
        V = {v.IDs.value(QStringLiteral("variety")), v.IDs.value(QStringLiteral("stage")),
             v.IDs.value(QStringLiteral("item"))};
    };
    w.Write = [Kind](XMLListImport &I, TRecordValues &v, bool IsNew) {
        TovQuery &q = *I.TargetQuery;
        // Written for existing rows too: one found through its three IDs takes over the file's URI
        // and is found directly by it next time.
        SetField(q, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
        for (const char *column : {"LowValue", "HighValue"}) {
            TField *f = q.FindField(QLatin1String(column));
            const double value = v.Numbers.value(QLatin1String(column) == QLatin1String("LowValue")
                                                     ? QStringLiteral("low")
                                                     : QStringLiteral("high"));
            // Null reads as 0, so it is tested separately; without that, a limit of 0 would not be
            // stored in an empty field.
            if (f && (IsNew || f->IsNull() || f->AsFloat() != value))
                f->SetAsFloat(value);
        }
        // Monitoring items have no LongName to maintain.
        if (Kind == 0)
            return;
        TField *name = q.FindField(QStringLiteral("LongName"));
        const QString text = v.Texts.value(QStringLiteral("name"));
        if (!name)
            return;
        // For leaf tests Nitrate and NITRATE count as equal and the present spelling stays; for
        // sap tests the file's spelling is written.
        if (IsNew || (Kind == 1 ? !SameText(name->AsString(), text) : name->AsString() != text))
            name->SetAsString(text);
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

void XMLListImport::ImportCropMonitoringItems(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int crop = I.ResolveID(QStringLiteral("CropName"), QStringLiteral("CropNames"), QStringLiteral("CropID"),
                                     QStringLiteral("CropName"));
        const int stage = I.ResolveID(QStringLiteral("Stage"), QStringLiteral("GrowthStagesMaster"),
                                      QStringLiteral("GrowthID"), QStringLiteral("Stage"));
        const int item = I.ResolveID(QStringLiteral("Item"), QStringLiteral("CMonItemsMaster"), QStringLiteral("ItemId"),
                                     QStringLiteral("Item"));
        v.IDs.insert(QStringLiteral("crop"), crop);
        v.IDs.insert(QStringLiteral("stage"), stage);
        v.IDs.insert(QStringLiteral("item"), item);
        v.Key(QStringLiteral("CropId"), crop);
        v.Key(QStringLiteral("GrowthID"), stage);
        v.Key(QStringLiteral("ItemID"), item);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        // The growth stage may be missing or unknown; it is then stored as 0 in a new row.
        v.Require(crop != 0 && item != 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("CropID;ItemID");
        V = {v.IDs.value(QStringLiteral("crop")), v.IDs.value(QStringLiteral("item"))};
    };
    // An existing item keeps its growth stage and takes only the file's URI.
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        if (IsNew)
            SetField(*I.TargetQuery, QStringLiteral("GrowthID"), v.IDs.value(QStringLiteral("stage")));
        SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

void XMLListImport::ImportCropGrowthStages(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int crop = I.ResolveID(QStringLiteral("CropName"), QStringLiteral("CropNames"), QStringLiteral("CropID"),
                                     QStringLiteral("CropName"));
        const int stage = I.ResolveID(QStringLiteral("Stage"), QStringLiteral("GrowthStagesMaster"),
                                      QStringLiteral("GrowthID"), QStringLiteral("Stage"));
        const QString days = I.ElementValue(QStringLiteral("DaysFromOrigin"));
        v.IDs.insert(QStringLiteral("crop"), crop);
        v.IDs.insert(QStringLiteral("stage"), stage);
        // A number of days that is not whole raises and ends the table's import; an absent one is
        // 0.
        v.IDs.insert(QStringLiteral("days"), StrictInt(days));
        v.Key(QStringLiteral("CropId"), crop);
        v.Key(QStringLiteral("GrowthID"), stage);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        // Only the crop is required here; an unresolved stage takes part in the match as 0.
        v.Require(crop != 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("CropID;GrowthID");
        V = {v.IDs.value(QStringLiteral("crop")), v.IDs.value(QStringLiteral("stage"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
        TField *f = I.TargetQuery->FindField(QStringLiteral("DaysFromOrigin"));
        const int days = v.IDs.value(QStringLiteral("days"));
        // The test for null is needed because null also reads as 0 days.
        if (f && (IsNew || f->IsNull() || f->AsInteger() != days))
            f->SetAsInteger(days);
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// One routine for the lists that join two things, such as a crop and a pest. The description L
// names the elements, look-up tables and target columns; the first half is always looked up by
// name, the second has three forms.
void XMLListImport::ImportPairList(bool AllowAppend, bool AllowUpdate, const TPairList &L)
{
    TWriter w;
    w.AppendOnly = L.AppendOnly;
    w.ClientIDRule = L.ClientIDRule;
    w.Read = [L](XMLListImport &I, TRecordValues &v) {
        const int first = I.ResolveID(L.FirstElement, L.FirstTable, L.FirstColumn, L.FirstKey);
        v.IDs.insert(QStringLiteral("first"), first);
        v.Key(L.FirstLabel, first);
        // With a look-up table the second half is a name to be resolved. Without one it is either
        // a whole number or a text taken from the file as it is, and none of the three may be 0 or
        // empty.
        if (!L.SecondTable.isEmpty()) {
            const int second = I.ResolveID(L.SecondElement, L.SecondTable, L.SecondColumn, L.SecondKey);
            v.IDs.insert(QStringLiteral("second"), second);
            v.Key(L.SecondLabel, second);
            v.Require(second != 0);
        } else if (L.SecondIsInteger) {
            const int second = IntOr(I.ElementValue(L.SecondElement), 0);
            v.IDs.insert(QStringLiteral("second"), second);
            v.Key(L.SecondLabel, second);
            v.Require(second != 0);
        } else {
            const QString second = I.ElementValue(L.SecondElement);
            v.Texts.insert(QStringLiteral("second"), second);
            v.Key(L.SecondLabel, second);
            v.Require(!second.isEmpty());
        }
        // An unreadable number becomes 0 here and does not stop the import.
        if (!L.NumberElement.isEmpty())
            v.Numbers.insert(QStringLiteral("number"),
                             Global::SafeStrToFloat(Global::ToLocalDecimalSeparator(I.ElementValue(L.NumberElement)), 0));
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(first != 0);
    };
    w.Match = [L](const TRecordValues &v, QString &F, QVariantList &V) {
        F = L.FirstTarget + QLatin1Char(';') + L.SecondTarget;
        // The second value is a text only if Read stored it as one; otherwise it is the ID or
        // number.
        V = {v.IDs.value(QStringLiteral("first")),
             v.Texts.contains(QStringLiteral("second")) ? QVariant(v.Texts.value(QStringLiteral("second")))
                                                        : QVariant(v.IDs.value(QStringLiteral("second")))};
    };
    w.Write = [L](XMLListImport &I, TRecordValues &v, bool IsNew) {
        if (L.CopyOthers) {
            I.CopyOtherElements(IsNew, L.Excluded);
            return;
        }
        // Without CopyOthers a row that already exists is left alone; only a new one gets the URI
        // and the number.
        if (!IsNew)
            return;
        SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
        if (!L.NumberElement.isEmpty())
            SetField(*I.TargetQuery, L.NumberElement, v.Numbers.value(QStringLiteral("number")));
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

namespace {

// Describes a list whose first half is a crop. An empty SecondTable means that the second half is
// not looked up but used as text.
XMLListImport::TPairList CropPair(const char *CropElement, const char *SecondElement, const char *SecondTable,
                                  const char *SecondColumn, const char *SecondKey, const char *SecondTarget,
                                  const char *SecondLabel)
{
    XMLListImport::TPairList l;
    l.FirstElement = QLatin1String(CropElement);
    l.FirstTable = QStringLiteral("CropNames");
    l.FirstColumn = QStringLiteral("CropID");
    l.FirstKey = QLatin1String(CropElement);
    l.FirstTarget = QStringLiteral("CropID");
    l.FirstLabel = QStringLiteral("CropId");
    l.SecondElement = QLatin1String(SecondElement);
    l.SecondTable = QLatin1String(SecondTable);
    l.SecondColumn = QLatin1String(SecondColumn);
    l.SecondKey = QLatin1String(SecondKey);
    l.SecondTarget = QLatin1String(SecondTarget);
    l.SecondLabel = QLatin1String(SecondLabel);
    return l;
}

// Gives the consumable half only; the caller still has to add the first label and the whole second
// half.
XMLListImport::TPairList ConsumablePair()
{
    XMLListImport::TPairList l;
    l.FirstElement = QStringLiteral("Consumable");
    l.FirstTable = QStringLiteral("Consumables");
    l.FirstColumn = QStringLiteral("ConID");
    l.FirstKey = QStringLiteral("Consumable");
    l.FirstTarget = QStringLiteral("ConID");
    return l;
}

} // namespace

// A pest already linked to its crop stays untouched, since the pair itself is all there is to
// store.
void XMLListImport::ImportPestList(bool AllowAppend, bool AllowUpdate)
{
    TPairList l = CropPair("CropName", "ItemName", "TargetsList", "ItemID", "ItemName", "PestID", "PestID");
    l.AppendOnly = true;
    l.ClientIDRule = true;
    ImportPairList(AllowAppend, AllowUpdate, l);
}

// The class is plain text within its crop, so there is no second look-up. The remaining elements,
// such as prices and codes, are copied on updates too.
void XMLListImport::ImportHarvestClasses(bool AllowAppend, bool AllowUpdate)
{
    TPairList l = CropPair("CropName", "Class", "", "", "", "Class", "HarvClass");
    l.ClientIDRule = true;
    l.CopyOthers = true;
    l.Excluded = {QStringLiteral("CropName"), QStringLiteral("Class")};
    ImportPairList(AllowAppend, AllowUpdate, l);
}

// The percentage is stored with a new pair only; one already present keeps its own value.
void XMLListImport::ImportFertNutrients(bool AllowAppend, bool AllowUpdate)
{
    TPairList l = ConsumablePair();
    l.FirstLabel = QStringLiteral("ConId");
    l.SecondElement = QStringLiteral("Nutrient");
    l.SecondTable = QStringLiteral("MasterNutrients");
    l.SecondColumn = QStringLiteral("NutrientID");
    l.SecondKey = QStringLiteral("Nutrient");
    l.SecondTarget = QStringLiteral("NutrientID");
    l.SecondLabel = QStringLiteral("NutrientID");
    l.NumberElement = QStringLiteral("Percent");
    l.AppendOnly = true;
    l.ClientIDRule = true;
    ImportPairList(AllowAppend, AllowUpdate, l);
}

// Works like the fertiliser list with Amount as its number, but without the ClientID rule.
void XMLListImport::ImportCropNutrRemoved(bool AllowAppend, bool AllowUpdate)
{
    TPairList l = CropPair("Cropname", "Nutrient", "MasterNutrients", "NutrientID", "Nutrient", "NutrientID",
                           "NutrientID");
    l.NumberElement = QStringLiteral("Amount");
    l.AppendOnly = true;
    ImportPairList(AllowAppend, AllowUpdate, l);
}

void XMLListImport::ImportHarvMonSel(bool AllowAppend, bool AllowUpdate)
{
    TPairList l = CropPair("Cropname", "Item", "HarvMonMaster", "HarvMonID", "Item", "HarvMonID", "HarvMonID");
    l.AppendOnly = true;
    l.ClientIDRule = true;
    ImportPairList(AllowAppend, AllowUpdate, l);
}

// The ActiveID is taken from the file as a number and is not translated, so it has to mean the
// same in both databases.
void XMLListImport::ImportActiveIngredients(bool AllowAppend, bool AllowUpdate)
{
    TPairList l = ConsumablePair();
    l.FirstLabel = QStringLiteral("ConID");
    l.SecondElement = QStringLiteral("ActiveID");
    l.SecondIsInteger = true;
    l.SecondTarget = QStringLiteral("ActiveID");
    l.SecondLabel = QStringLiteral("ActiveID");
    l.ClientIDRule = true;
    l.CopyOthers = true;
    l.Excluded = {QStringLiteral("ConID"), QStringLiteral("ActiveID")};
    ImportPairList(AllowAppend, AllowUpdate, l);
}

// Takes over the name and URI only; other elements of the file are not stored.
void XMLListImport::ImportRootstocks(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const QString name = I.ElementValue(QStringLiteral("RootStock"));
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("RootName"), name);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(!name.isEmpty());
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("RootStock");
        V = {v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        if (IsNew)
            SetField(*I.TargetQuery, QStringLiteral("RootStockID"), Formulae::GetNextPrimaryID());
        SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// A clone is known by its name within a variety, so the same clone name may occur under two
// varieties.
void XMLListImport::ImportClones(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int variety = I.ResolveID(QStringLiteral("Variety"), QStringLiteral("CropVarieties"),
                                        QStringLiteral("VarietyID"), QStringLiteral("Variety"));
        const QString clone = I.ElementValue(QStringLiteral("Clone"));
        v.IDs.insert(QStringLiteral("variety"), variety);
        v.Texts.insert(QStringLiteral("clone"), clone);
        v.Key(QStringLiteral("VarietyID"), variety);
        v.Key(QStringLiteral("Clone"), clone);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(variety != 0 && !clone.isEmpty());
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("VarietyID;Clone");
        V = {v.IDs.value(QStringLiteral("variety")), v.Texts.value(QStringLiteral("clone"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        if (IsNew)
            SetField(*I.TargetQuery, QStringLiteral("CloneID"), Formulae::GetNextPrimaryID());
        SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

void XMLListImport::ImportCropVarieties(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.ClientIDRule = true;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int crop = I.ResolveID(QStringLiteral("CropName"), QStringLiteral("CropNames"), QStringLiteral("CropID"),
                                     QStringLiteral("CropName"));
        const QString name = I.ElementValue(QStringLiteral("Variety"));
        // The file's ID is needed to note the pair, so a record without one is refused as invalid.
        const int old = StrictInt(I.ElementValue(QStringLiteral("VarietyID")));
        v.IDs.insert(QStringLiteral("crop"), crop);
        v.IDs.insert(QStringLiteral("old"), old);
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("CropId"), crop);
        v.Key(QStringLiteral("Variety"), name);
        v.Key(QStringLiteral("OldID"), old);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(crop != 0 && !name.isEmpty() && old != 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        // The crop is not part of the match: a variety found by name is moved to the crop the file
        // gives.
        F = QStringLiteral("Variety");
        V = {v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        if (IsNew) {
            const int id = Formulae::GetNextPrimaryID();
            SetField(*I.TargetQuery, QStringLiteral("VarietyID"), id);
            // The pair is noted for new varieties only.
            I.AddIDPair(QStringLiteral("CropVarieties"), QStringLiteral("VarietyID"), v.IDs.value(QStringLiteral("old")), id);
        }
        SetField(*I.TargetQuery, QStringLiteral("CropID"), v.IDs.value(QStringLiteral("crop")));
        SetField(*I.TargetQuery, QStringLiteral("URI"), v.Texts.value(QStringLiteral("uri")));
        // The columns set above are left out, so that the file's old VarietyID cannot replace the
        // one in the row.
        I.CopyOtherElements(IsNew, {QStringLiteral("CropName"), QStringLiteral("VarietyID"), QStringLiteral("URI")});
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// Resolves the units, the growth stage and the livestock activity by name, and pairs the file's
// ConID with the new one.
void XMLListImport::ImportConsumables(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.ClientIDRule = true;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const QString name = I.ElementValue(QStringLiteral("Consumable"));
        const int old = StrictInt(I.ElementValue(QStringLiteral("ConID")));
        const auto unit = [&I](const char *Element) {
            return I.ResolveID(QLatin1String(Element), QStringLiteral("Units"), QStringLiteral("UnitID"),
                               QStringLiteral("LongUnit"));
        };
        // The IDs are stored under the names of the target columns, which lets Write find the
        // right one by the element's name.
        v.IDs.insert(QStringLiteral("ApplUnits"), unit("AppUnit"));
        v.IDs.insert(QStringLiteral("PurchUnits"), unit("PurchUnit"));
        v.IDs.insert(QStringLiteral("SundUnitID"), unit("SundUnit"));
        v.IDs.insert(QStringLiteral("RestrictionOnUseGrowthID"),
                     I.ResolveID(QStringLiteral("RestrictedGrowthStage"), QStringLiteral("GrowthStagesMaster"),
                                 QStringLiteral("GrowthID"), QStringLiteral("Stage")));
        if (Version::Flags().UseLivestock)
            v.IDs.insert(QStringLiteral("ActivityID"),
                         I.ResolveID(QStringLiteral("LSActivity"), QStringLiteral("LS_Activity"),
                                     QStringLiteral("ActivityID"), QStringLiteral("Activity")));
        v.IDs.insert(QStringLiteral("old"), old);
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("ConName"), name);
        v.Key(QStringLiteral("ConID"), old);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(!name.isEmpty() && old != 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("Consumable");
        V = {v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        // Names that the export adds for the look-up. They are used in Read and are not to be
        // stored as columns.
        static const QStringList names{QStringLiteral("AppUnit"), QStringLiteral("PurchUnit"),
                                       QStringLiteral("SundUnit"), QStringLiteral("LSActivity"),
                                       QStringLiteral("RestrictedGrowthStage")};
        // Columns that hold IDs of the file's database. For a new row they are replaced by
        // resolved values, and in an existing row they stay as they are.
        static const QStringList kept{QStringLiteral("ConID"),      QStringLiteral("ApplUnits"),
                                      QStringLiteral("PurchUnits"), QStringLiteral("SundUnitID"),
                                      QStringLiteral("ActivityID"), QStringLiteral("RestrictionOnUseGrowthID")};
        const bool enterprise = Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
        for (const pt_XMLBase::TFieldDefinition &e : I.CurrentRecord->Fields) {
            if (InList(names, e.FieldName))
                continue;
            TField *f = I.TargetQuery->FindField(e.FieldName);
            if (!f)
                continue;
            if (!IsNew) {
                if (!InList(kept, e.FieldName))
                    I.WriteFieldValue(f, e.FieldValue);
                continue;
            }
            // The old ConID gives way to a drawn one, and the pair is noted under the table and
            // column name.
            if (SameText(e.FieldName, QStringLiteral("ConID"))) {
                const int id = Formulae::GetNextPrimaryID();
                f->SetAsInteger(id);
                I.AddIDPair(QStringLiteral("Consumables"), QStringLiteral("ConID"), v.IDs.value(QStringLiteral("old")), id);
            } else if (InList(kept, e.FieldName) &&
                       (!SameText(e.FieldName, QStringLiteral("ActivityID")) || Version::Flags().UseLivestock)) {
                // The number in the file is ignored and the ID found by name is stored; it is 0
                // when the name was not found.
                for (const QString &k : kept)
                    if (SameText(k, e.FieldName))
                        f->SetAsInteger(v.IDs.value(k));
            } else if (SameText(e.FieldName, QStringLiteral("ClientID")) && enterprise) {
                f->SetAsInteger(0);
            } else {
                I.WriteFieldValue(f, e.FieldValue);
            }
        }
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

void XMLListImport::ImportPackages(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    // Write is therefore called for new rows only, which is why it takes no notice of the flag.
    w.AppendOnly = true;
    w.ClientIDRule = true;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const QString name = I.ElementValue(QStringLiteral("PackName"));
        const int old = StrictInt(I.ElementValue(QStringLiteral("PackID")));
        v.IDs.insert(QStringLiteral("unit"), I.ResolveID(QStringLiteral("Unitname"), QStringLiteral("Units"),
                                                         QStringLiteral("UnitID"), QStringLiteral("LongUnit")));
        v.IDs.insert(QStringLiteral("old"), old);
        v.Texts.insert(QStringLiteral("name"), name);
        v.Key(QStringLiteral("PackName"), name);
        v.Key(QStringLiteral("PackID"), old);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(!name.isEmpty() && old != 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        F = QStringLiteral("PackName");
        V = {v.Texts.value(QStringLiteral("name"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool) {
        for (const pt_XMLBase::TFieldDefinition &e : I.CurrentRecord->Fields) {
            TField *f = I.TargetQuery->FindField(e.FieldName);
            if (!f)
                continue;
            if (SameText(e.FieldName, QStringLiteral("PackID"))) {
                const int id = Formulae::GetNextPrimaryID();
                f->SetAsInteger(id);
                I.AddIDPair(QStringLiteral("Packages"), QStringLiteral("PackID"), v.IDs.value(QStringLiteral("old")), id);
            } else if (SameText(e.FieldName, QStringLiteral("UnitID"))) {
                f->SetAsInteger(v.IDs.value(QStringLiteral("unit")));
            } else {
                I.WriteFieldValue(f, e.FieldValue);
            }
        }
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// Imports the perennial plantings and notes their old and new IDs. Row sections, row details and
// crop records refer to these IDs, so this table has to come before them.
void XMLListImport::ImportPerennialCrops(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const int crop = I.ResolveID(QStringLiteral("cropname"), QStringLiteral("CropNames"), QStringLiteral("CropID"),
                                     QStringLiteral("cropname"));
        const int variety = I.ResolveID(QStringLiteral("variety"), QStringLiteral("CropVarieties"),
                                        QStringLiteral("VarietyID"), QStringLiteral("variety"));
        const int pdk = I.ResolveID(QStringLiteral("pdk"), QStringLiteral("PdkStats"), QStringLiteral("PdkID"),
                                    QStringLiteral("pdk"));
        const int merge = IntOr(I.ElementValue(QStringLiteral("mergejobno")), 0);
        const int old = IntOr(I.ElementValue(QStringLiteral("autorecid")), 0);
        v.IDs.insert(QStringLiteral("crop"), crop);
        v.IDs.insert(QStringLiteral("variety"), variety);
        v.IDs.insert(QStringLiteral("pdk"), pdk);
        v.IDs.insert(QStringLiteral("merge"), merge);
        v.IDs.insert(QStringLiteral("old"), old);
        v.Key(QStringLiteral("CropId"), crop);
        v.Key(QStringLiteral("VarietyID"), variety);
        v.Key(QStringLiteral("PdkID"), pdk);
        v.Key(QStringLiteral("OldPerennialID"), old);
        v.Key(QStringLiteral("MergeJobno"), merge);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        // The old ID has to be above 0 because dependent rows are linked through it. The merge
        // number may be 0.
        v.Require(crop != 0 && variety != 0 && pdk != 0 && old > 0);
    };
    w.Match = [](const TRecordValues &v, QString &F, QVariantList &V) {
        // Paddock, crop, variety and merge number together identify a planting when its URI is not
        // known here.
        F = QStringLiteral("pdkid;cropid;varietyid;mergejobno");
        V = {v.IDs.value(QStringLiteral("pdk")), v.IDs.value(QStringLiteral("crop")),
             v.IDs.value(QStringLiteral("variety")), v.IDs.value(QStringLiteral("merge"))};
    };
    w.Write = [](XMLListImport &I, TRecordValues &v, bool IsNew) {
        TovQuery &q = *I.TargetQuery;
        if (IsNew) {
            // The new row is posted once with just its key and match values and then opened again.
            // The pair is thus noted only for a row that the database has accepted, and the second
            // post in RunWriter stores the rest.
            SetField(q, QStringLiteral("AutoRecID"), Formulae::GetNextPrimaryID());
            try {
                q.Post();
            } catch (const EAbort &) {
                // A row turned down by the event is dropped here, and Skip tells RunWriter not to
                // go on with it.
                q.Cancel();
                v.Skip = true;
                return;
            } catch (const std::exception &E) {
                q.Cancel();
                // The failed first post is logged at this point, because RunWriter stays silent
                // about a skipped row.
                I.LogError(QStringLiteral("Writing to table") + QStringLiteral(" : ") + I.TableName, QString(),
                           QString::fromUtf8(E.what()));
                I.CheckTransaction();
                v.Skip = true;
                return;
            }
            q.Edit();
        } else {
            // An existing row that was found by its URI may stand under another paddock, crop or
            // variety; it is moved to the file's.
            SetField(q, QStringLiteral("pdkid"), v.IDs.value(QStringLiteral("pdk")));
            SetField(q, QStringLiteral("CropID"), v.IDs.value(QStringLiteral("crop")));
            SetField(q, QStringLiteral("varietyid"), v.IDs.value(QStringLiteral("variety")));
        }
        // Noted for new and existing rows alike, so that dependent rows find the planting in both
        // cases.
        I.AddIDPair(QStringLiteral("PerennialCrops"), QStringLiteral("PerennialID"), v.IDs.value(QStringLiteral("old")),
                    q.FieldByName(QStringLiteral("AutoRecID"))->AsInteger());
        I.CopyOtherElements(IsNew, {QStringLiteral("pdk"), QStringLiteral("cropname"), QStringLiteral("variety"),
                                    QStringLiteral("autorecid"), QStringLiteral("mergejobno")});
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// Used for row sections and row details, both of which hang on a planting.
void XMLListImport::ImportPerennialLinks(bool AllowAppend, bool AllowUpdate)
{
    TWriter w;
    w.Read = [](XMLListImport &I, TRecordValues &v) {
        const QString old = I.ElementValue(QStringLiteral("PerennialID"));
        v.Key(QStringLiteral("OldPerennialID"), old);
        v.Key(QStringLiteral("uri"), v.Texts.value(QStringLiteral("uri")));
        v.Require(!old.trimmed().isEmpty());
    };
    w.Match = [](const TRecordValues &, QString &F, QVariantList &V) {
        // No match columns: these rows have no name to go by, so the URI alone decides whether a
        // row exists.
        F.clear();
        V.clear();
    };
    w.Write = [](XMLListImport &I, TRecordValues &, bool IsNew) {
        for (const pt_XMLBase::TFieldDefinition &e : I.CurrentRecord->Fields) {
            TField *f = I.TargetQuery->FindField(e.FieldName);
            if (!f)
                continue;
            if (SameText(e.FieldName, QStringLiteral("PerennialID"))) {
                QString id;
                I.GetNewPerennialID(e.FieldValue, id);
                // A planting that was not imported in this run leaves the link empty instead of
                // keeping a number from the other database.
                if (id.isEmpty())
                    f->Clear();
                else
                    f->SetAsInteger(id.toInt());
            } else if (IsNew || f->AsString().trimmed() != e.FieldValue.trimmed()) {
                I.WriteFieldValue(f, e.FieldValue);
            }
        }
    };
    RunWriter(w, AllowAppend, AllowUpdate);
}

// ---- dispatch

void XMLListImport::ImportListTable(bool AllowAppend, bool AllowUpdate)
{
    using TMethod = void (XMLListImport::*)(bool, bool);
    // Connects table names with their writers; a new list needs an entry here and a writer. Two
    // tables may share one writer, as the perennial rows do.
    static const struct {
        const char *Table;
        TMethod Writer;
    } writers[] = {
        {"CropMIGSGuide", &XMLListImport::ImportMonitoringGuide},
        {"CropLTGSGuide", &XMLListImport::ImportLeafTestGuide},
        {"CropSTGSGuide", &XMLListImport::ImportSapTestGuide},
        {"LS_Categories", &XMLListImport::ImportCategories},
        {"LS_SubCats", &XMLListImport::ImportSubCategories},
        {"LS_SRSubCats", &XMLListImport::ImportSRSubCategories},
        {"PestList", &XMLListImport::ImportPestList},
        {"CropVarieties", &XMLListImport::ImportCropVarieties},
        {"HarvestClasses", &XMLListImport::ImportHarvestClasses},
        {"FertNutrList", &XMLListImport::ImportFertNutrients},
        {"CropNutrRemoved", &XMLListImport::ImportCropNutrRemoved},
        {"HarvMonSel", &XMLListImport::ImportHarvMonSel},
        {"Consumables", &XMLListImport::ImportConsumables},
        {"ConsumablesActiveIngredients", &XMLListImport::ImportActiveIngredients},
        {"Packages", &XMLListImport::ImportPackages},
        {"PerennialCrops", &XMLListImport::ImportPerennialCrops},
        {"PerennialRowSections", &XMLListImport::ImportPerennialLinks},
        {"PerennialRowDetail", &XMLListImport::ImportPerennialLinks},
        {"CMonItems", &XMLListImport::ImportCropMonitoringItems},
        {"GrowthStages", &XMLListImport::ImportCropGrowthStages},
        {"Vit_Rootstocks", &XMLListImport::ImportRootstocks},
        {"Vit_Clones", &XMLListImport::ImportClones},
        {"LS_Activity", &XMLListImport::ImportLSActivities},
        {"LS_Method", &XMLListImport::ImportLSMethods},
        {"LS_ActMethod", &XMLListImport::ImportLSActMethods},
        {"LS_HarvestTypes", &XMLListImport::ImportLSHarvestTypes},
        {"LS_SaleClasses", &XMLListImport::ImportLSSaleClasses},
        {"LS_WoolList", &XMLListImport::ImportLSWoolList},
        {"QV_Breeds", &XMLListImport::ImportQVBreeds},
        {"QV_OtherCharges", &XMLListImport::ImportQVOtherCharges},
        {"QV_Stations", &XMLListImport::ImportQVStations},
        {"QV_TransportModes", &XMLListImport::ImportQVTransportModes},
        {"QV_Yards", &XMLListImport::ImportQVYards},
        {"LS_StockNumbers", &XMLListImport::ImportStockNumbers},
        {"LS_SRDefaultEstDeaths", &XMLListImport::ImportDefaultEstDeaths},
    };
    for (const auto &w : writers)
        if (SameText(TableName, QLatin1String(w.Table))) {
            (this->*w.Writer)(AllowAppend, AllowUpdate);
            // One writer handles all the records of the table, so the search ends at the first
            // hit.
            return;
        }
    // A catalogue table without a name column and without a writer is not an error: the log says
    // so and the next table follows.
    LogTableHeading();
    WriteLogLine(QStringLiteral("Records could not be imported"));
}

// ---- runs

namespace ListImport {

// One shared setting for the running transfer. File name, catalogue and progress have to be filled
// in before one of the import functions is called.
TTransfer &Transfer()
{
    static TTransfer transfer;
    return transfer;
}

// An empty text means that the file can be imported. The caller has to ask before starting, as the
// import functions here do not.
QString ListFileProblem(const QString &FileName)
{
    switch (pt_XMLBase::CheckTableFile(FileName)) {
    case pt_XMLBase::TTableFile::Whole:
        return {};
    // Happens, for example, when an export was broken off before its footers were written.
    case pt_XMLBase::TTableFile::CutShort:
        return QStringLiteral("The file \"%1\" ends before its lists do: it is not whole, and nothing was imported.")
            .arg(FileName);
    case pt_XMLBase::TTableFile::NotATableFile:
        break;
    }
    return QStringLiteral("The file \"%1\" is not a list file of this program: nothing was imported.").arg(FileName);
}

QString ImportLogFileName()
{
    return Global::GetUserPath() + QStringLiteral("IMPORT.LOG");
}

namespace {

// The log must have been opened by the caller, or the lines written here are lost.
void Run(XMLListImport &Importer, bool AllowAppend, bool AllowUpdate)
{
    // File and log are closed on every way out; after an error the log still gets its totals and
    // end mark.
    const auto close = qScopeGuard([&Importer] {
        Importer.CloseXMLFile();
        Importer.CloseImportLog();
    });
    Importer.WriteLogLine(QStringLiteral("Import Log for ") + MultiClient::GetCurrentClientName());
    Importer.WriteLogLine(QStringLiteral("Date Imported : ") + SysUtils::DateToStr(SysUtils::Date()));
    Importer.OpenReadXMLFile(Transfer().FileName);
    // Mask 1 lets both kinds of catalogue entries through.
    Importer.ImportFile(Transfer().Catalogue, AllowAppend, AllowUpdate, 1, Transfer().Progress);
}

} // namespace

void ImportXMLLists(bool AllowAppend, bool AllowUpdate, const TListImportPostEvent &OnBeforePost,
                    const TListImportPostEvent &OnAfterPost)
{
    XMLListImport importer;
    // The events are set before the run, since they apply from the first posted row.
    importer.OnBeforePost = OnBeforePost;
    importer.OnAfterPost = OnAfterPost;
    importer.CreateImportLog();
    Run(importer, AllowAppend, AllowUpdate);
}

// Runs without events. With NewLog false the entries follow those of the last import, so several
// runs can share one log.
void ImportXMLListsWithLog(bool AllowAppend, bool AllowUpdate, bool NewLog)
{
    XMLListImport importer;
    importer.OpenImportLog(NewLog);
    Run(importer, AllowAppend, AllowUpdate);
}

} // namespace ListImport
