/*
 * Merges an update file written on a remote copy back into this dataset. LogInClientData drives
 * it: inside one transaction the file is read three times, first for the configuration lists, then
 * to collect deletions and row URIs, then for the data rows; paddock totals and the diary are
 * rebuilt after the commit. Numbers given out on the remote are translated through pairs recorded
 * while the lists are merged, or else shifted by State().IDOffset, so the lists must come before
 * the data. Where the log-out's kept copy is available, each changed value is compared three ways:
 * here, in the file and at log-out.
 */
#include "vek/exchange/ClientLogIn.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "vek/backup/ClientLogOut.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/exchange/ClientUpdate.h"
#include "vek/paddocks/CalculateTotals.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cmath>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

bool Same(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A date or date-time text as the log-in compares it: whole seconds of the day number; empty when unreadable.
QString MomentKey(const QString &Text)
{
    // The fixed form of the update file is tried first, then whatever the general date normaliser
    // accepts. Rounding to whole seconds gives a text usable as a hash key: day number 45000.5
    // becomes "3888043200", whatever tiny error the double carries.
    TDateTime value = 0;
    if (!ListImport::ReadFixedDate(Text, value)) {
        const QString normal = Global::NormaliseDateTimeText(Text, Global::idkDateTime, false);
        if (normal.trimmed().isEmpty() || !SysUtils::TryStrToDateTime(normal, value))
            return {};
    }
    return QString::number(std::llround(value * 86400.0));
}

// Must give the same text as MomentKey for the same moment, because rows read from the table are
// looked up by keys built from the file. UpdateAreasCostsAndDiary also turns this text back into a
// day number.
QString StoredMomentKey(const QVariant &Value)
{
    if (Value.isNull() || !Value.isValid())
        return {};
    return QString::number(std::llround(Value.toDouble() * 86400.0));
}

// A column's text as the log-in compares the three sides of a value (this dataset's, the log-out's and the file's):
// numbers by their value, date-times by their moment in either file's form, truth values by their truth.
QString ComparedText(TFieldType Type, const QString &Text)
{
    // Blank text of every type compares as empty, so a null and a field of spaces count as the
    // same value.
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return {};
    switch (Type) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        bool ok = false;
        // "1.50" and "1.5" both become "1.5", and 15 significant digits drop the noise of binary
        // fractions. Text that is no number is compared as it stands.
        const double v = t.toDouble(&ok);
        return ok ? QString::number(v, 'g', 15) : t;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc: {
        bool ok = false;
        // Leading zeros and a plus sign disappear here: "007" and "7" compare equal.
        const qlonglong v = t.toLongLong(&ok);
        return ok ? QString::number(v) : t;
    }
    case ftBoolean: {
        // The truth value is written differently by different sources, -1 and 1 among them; all
        // are brought to "1" or "0".
        const QString l = t.toLower();
        if (l == S("true") || l == S("-1") || l == S("1"))
            return S("1");
        if (l == S("false") || l == S("0"))
            return S("0");
        return t;
    }
    case ftDate:
    case ftDateTime:
    case ftTimeStamp: {
        TDateTime value = 0;
        if (ListImport::ReadFixedDate(t, value))
            return QString::number(std::llround(value * 86400.0));
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
        // Counts seconds from 30 December 1899, day zero of TDateTime, so the ISO form meets the
        // fixed form above. 1900-01-01T12:00:00 gives 2 * 86400 + 43200 = 216000, the same as day
        // number 2.5.
        if (iso.isValid())
            return QString::number(qint64(QDate(1899, 12, 30).daysTo(iso.date())) * 86400 +
                                   iso.time().msecsSinceStartOfDay() / 1000);
        return t;
    }
    default:
        return t;
    }
}

// A stored value as the log names it: in the update file's own form.
QString ShownText(const TField &Field)
{
    using pt_XMLBase::TXMLExportBase;
    // Date-times are put together from the separate date and time forms. With no date the result
    // stays empty, so Shown prints "(empty)" and not a lone time.
    const TFieldType type = Field.DataType();
    if (type == ftDateTime || type == ftTimeStamp) {
        const QString date = TXMLExportBase::ColumnText(ftDate, Field.Value());
        return date.isEmpty() ? date : date + QLatin1Char(' ') + TXMLExportBase::ColumnText(ftTime, Field.Value());
    }
    return TXMLExportBase::ColumnText(type, Field.Value());
}

QString Shown(const QString &Text)
{
    return Text.isEmpty() ? S("(empty)") : QLatin1Char('"') + Text + QLatin1Char('"');
}

// Columns that AppendMergedRecord shifts by IDOffset when a row's job number is already taken
// here. They have to move together, or the job's linked records would point at the other job's.
const QStringList kClashColumns{S("JobNo"),       S("SprayID"),         S("BatchID"),    S("ChemRecsKey"),
                                S("HarvRecsKey"), S("ContractRecsKey"), S("WorkRecsKey")};

} // namespace

namespace ClientLogIn {

// One state for the whole process, so its values outlive a single log-in. FileContainsTableData
// fills FirstRemoteID and ExportedID from the file's header, and LogInClientData sets IDOffset
// once the lists are merged.
TState &State()
{
    static TState state;
    return state;
}

// Optional replacements for the recalculations at the end of a log-in. Where Totals or Diary is
// not set, UpdateAreasCostsAndDiary calls the built-in routine.
TServices &Services()
{
    static TServices services;
    return services;
}

// True as soon as one log-out with this client and exported ID is still open. With matches that
// are all logged in, or with no match, the user gets a message that tells the two cases apart, and
// the result is false.
bool CheckClientLoggedOut(const QString &Caption, int ClientID, int ExportedID)
{
    const auto q = dbUtil::OpenBoundQuery(S("Select * from BackupLog Where (ClientID = :C) and (exportedid = :E) "
                                            "Order By DateTimeLoggedOut"),
                                          {{S("C"), ClientID}, {S("E"), ExportedID}});
    if (!q->IsEmpty()) {
        // Every log-out this file answers has been logged in already: the same file a second time.
        for (q->First(); !q->Eof(); q->Next())
            if (!q->FieldByName(S("LoggedIn"))->AsBoolean())
                return true;
        VekMessage::ShowMessageBox(Caption, S("Problem"),
                                   S("The data in this file has already been Logged In, and cannot be Logged In again."),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    VekMessage::ShowMessageBox(
        Caption, S("Problem"),
        S("The data file for this client has not been previously Logged Out from this system, or "
          "you have reset your Logged Out status, and cannot be Logged In."),
        VekMessage::mkError, VekMessage::taCenter);
    return false;
}

} // namespace ClientLogIn

XMLClientDataLogin::XMLClientDataLogin(ClientLogIn::TLogInRun &Run) : FRun(Run)
{
    LoadFieldList();
    TableCount = dbUtil::GetSQLIntegerEx(S("SELECT Count(*) AS TableCount FROM TableList"), 0, S("VEKQueriesLocal"));
    // Kept in lower case, as every lookup lowers the name it asks for. DeleteRecord and
    // UpdateDataTables accept a table name from the file only if it is in this list.
    for (const QString &t : ClientLogOut::ListedTables(S("1 = 0")))
        ClientTables << t.toLower();
}

// Loads the description of each table's columns, grouped under the lower-case table name.
// IsIDField and MapID depend on it: a column not marked IsID here is written as a plain value,
// with no translation of its number.
void XMLClientDataLogin::LoadFieldList()
{
    FieldInfo.clear();
    const auto q =
        dbUtil::OpenBoundQuery(S("Select * from FieldList Order by TableName, FieldName"), {}, S("VEKQueriesLocal"));
    for (q->First(); !q->Eof(); q->Next()) {
        TFieldInfo f;
        f.FieldName = q->FieldByName(S("FieldName"))->AsString();
        f.IsID = q->FieldByName(S("IsID"))->AsBoolean();
        f.IsKey = q->FieldByName(S("IsKey"))->AsBoolean();
        f.ForeignKeyTable = q->FieldByName(S("ForeignKeyTable"))->AsString();
        f.ForeignKeyField = q->FieldByName(S("ForeignKeyField"))->AsString();
        FieldInfo[q->FieldByName(S("TableName"))->AsString().toLower()] << f;
    }
}

// Reads the header up to the "tables" tag and returns whether that tag was reached. It runs again
// at each reopening of the file, so the header values are read each time while the checks below,
// with their messages, run once.
bool XMLClientDataLogin::FileContainsTableData()
{
    ClientLogIn::TState &state = ClientLogIn::State();
    ClientExchange::TExchangeFlags &flags = ClientExchange::Flags();
    bool reached = false;
    bool values = true;
    while (!Eof()) {
        GetNextLine();
        const QString tag = CurrentTag;
        if (tag == S("tables")) {
            reached = true;
            break;
        }
        if (!values)
            continue;
        const QString value = ClientExchange::LineValue(CurrentLine, tag).trimmed();
        // Converted on demand, since StrToInt raises an error on text that is no number. Other
        // header tags may hold any text without stopping the log-in.
        const auto strict = [&value] { return SysUtils::StrToInt(value); };
        if (tag == S("primaryid"))
            state.FirstRemoteID = strict();
        else if (tag == S("exportedid"))
            state.ExportedID = strict();
        else if (tag == S("lsedit"))
            flags.LSEdit = strict() == 1;
        else if (tag == S("isvitonly"))
            flags.IsVitOnly = strict() == 1;
        else if (tag == S("isvitpromoted"))
            flags.IsVitPromoted = strict() == 1;
        else if (tag == S("remotekeeplsedit")) {
            flags.RemoteKeepLSEdit = strict() == 1;
            // This is the last header value wanted; whatever stands between it and "tables" is
            // read past.
            values = false;
        }
    }
    if (FHeaderChecked)
        return reached;
    // Set before the checks, so the later passes over the same file skip both the questions and
    // the search for the matching log-out.
    FHeaderChecked = true;
    if (!FRun.MergeWithoutLogOut) {
        // The user has already seen the reason in a message box, so the log-in ends with EAbort,
        // which LogInClientData passes on without an entry in the log.
        if (!ClientLogIn::CheckClientLoggedOut(FRun.CallerCaption, FRun.ClientID, state.ExportedID))
            throw EAbort();
        // The latest of the log-outs this file answers that is not logged in yet.
        const auto q = dbUtil::OpenBoundQuery(S("Select BackupID, FileName from BackupLog Where (ClientID = :C) and "
                                                "(exportedid = :E) and (LoggedIn = 0) Order By DateTimeLoggedOut"),
                                              {{S("C"), FRun.ClientID}, {S("E"), state.ExportedID}});
        // The rows come in order of log-out time and each one overwrites the last, which leaves
        // the latest open log-out. Its ID is marked as logged in at the end, and its kept file
        // feeds the three-way comparison.
        for (q->First(); !q->Eof(); q->Next()) {
            MatchedBackupID = q->Field(0)->AsInteger();
            KeptLogOut = q->Field(1)->AsString().trimmed();
        }
    }
    // Both sides must be of the same kind. The promoted flag is compared only when this dataset is
    // viticulture-only, as it has no bearing otherwise.
    const bool vitOnly = ViticultureOnly::IsVitOnlyDataset(AppContext::Current.Session.CurrentClientID);
    if (vitOnly != flags.IsVitOnly ||
        (vitOnly && ViticultureOnly::VitiGetConfigFlag(S("VitOnlyPromoted")) != flags.IsVitPromoted)) {
        VekMessage::ShowMessageBox(FRun.CallerCaption, S("Please Note"),
                                   S("The data for this client and the Update/Master file are not both the same "
                                     "Viticulture Specific version!"),
                                   VekMessage::mkError, VekMessage::taCenter);
        throw EAbort();
    }
    if (FRun.MergeWithoutLogOut) {
        // Without a log-out the file's livestock lists replace the ones here, whatever the header
        // says: these two values are the pair UpdateDataTables asks for before it clears such a
        // table.
        flags.LSEdit = true;
        flags.RemoteKeepLSEdit = false;
        // IDOffset is MasterCurrentID less FirstRemoteID. With 500 in the file and 450 here it
        // would be -50, and the remote's new numbers would be moved down among existing ones.
        if (state.FirstRemoteID > state.MasterCurrentID) {
            LogError(S("OriginalID > CurrentID"),
                     S("OriginalID value = ") + QString::number(state.FirstRemoteID) + S(", CurrentID value = ") +
                         QString::number(state.MasterCurrentID),
                     S("OriginalID in XML File > CurrentID"));
            VekMessage::ShowMessageBox(S("Data Import"), S("Please Note"),
                                       S("The PrimaryID in the XML file is greater than the Current Primary ID of the "
                                         "dataset you are logging into!") +
                                           S("\n\n") + S("This process will now cancel"),
                                       VekMessage::mkNote, VekMessage::taCenter);
            throw EAbort();
        }
    }
    return reached;
}

// Opens TargetQuery as an editable result, which the Edit, Append and Delete calls that follow
// depend on. Any row the query stood on before is gone afterwards.
void XMLClientDataLogin::OpenTarget(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    // The indexes belong to the previous result and would point at the wrong rows in the new one.
    ClearRowIndexes();
    TargetQuery->Close();
    // An unchanged statement is left in place, so looking up one row after another in the same
    // table just binds a new value.
    if (TargetQuery->SQL().Text().trimmed() != SQL)
        TargetQuery->SetSQL(SQL);
    TargetQuery->SetRequestLive(true);
    dbUtil::BindValues(*TargetQuery, Values);
    TargetQuery->Open();
}

// Turns a failure to open into a log entry and a false result, so one table that cannot be opened
// does not stop the others. In the pass that reads record by record the caller must then call
// SkipTable.
bool XMLClientDataLogin::TryOpenTarget(const QString &SQL, const QString &Context)
{
    try {
        OpenTarget(SQL);
        return true;
    } catch (const std::exception &E) {
        FRun.ErrorIndicator = true;
        LogError(Context, SQL, QString::fromUtf8(E.what()));
        return false;
    }
}

// When records are read one at a time, the rest of a table is still ahead in the file and must be
// read past before NextTable can find the next one. When whole tables are loaded there is nothing
// left to skip.
void XMLClientDataLogin::SkipTable()
{
    if (!OneRecordAtATime)
        return;
    while (!Eof()) {
        GetNextLine();
        if (IsEndOfTable() || IsEndOfTables())
            return;
    }
}

// Calls Work for each record of the current table, from memory or straight from the file, with
// CurrentRecord set. Work returns false to stop; in the record-by-record mode the rest of the
// table is then read past, so the reader still ends at the table's end.
void XMLClientDataLogin::ForEachRecord(const std::function<bool()> &Work)
{
    // CurrentRecord points into Records, which the next read empties. It is cleared on every way
    // out, exceptions included.
    const auto done = qScopeGuard([this] { CurrentRecord = nullptr; });
    if (!OneRecordAtATime) {
        for (const auto &record : Records) {
            CurrentRecord = record.get();
            if (!Work())
                return;
        }
        return;
    }
    while (!IsEndOfTable() && !IsEndOfTables()) {
        ClearRecords();
        ReadNextRecord();
        // A read can come to the end of the table without finding a record; the loop condition
        // then ends the walk.
        if (Records.empty())
            continue;
        CurrentRecord = Records.back().get();
        if (!Work()) {
            SkipTable();
            return;
        }
    }
}

// Looks in the run's own catalogue, from which LogInClientData has removed the excluded tables. An
// excluded list therefore does not count as a catalogue table here.
bool XMLClientDataLogin::IsCatalogueTable(const QString &Table) const
{
    for (const TableObjects::TTableObject &o : FRun.Catalogue)
        if (Same(o.TableName, Table))
            return true;
    return false;
}

bool XMLClientDataLogin::IsIDField(const QString &Table, const QString &Column) const
{
    for (const TFieldInfo &f : FieldInfo.value(Table.toLower()))
        if (f.IsID && Same(f.FieldName, Column))
            return true;
    return false;
}

// Translates a number from the file into this dataset's. With FirstRemoteID 1000 and IDOffset 50,
// 990 was known to both sides and stays, while 1020 was given out on the remote and becomes 1070.
// A pair recorded for the table the column refers to takes precedence over both.
int XMLClientDataLogin::MapID(const QString &Table, const QString &Column, int OldID)
{
    const ClientLogIn::TState &state = ClientLogIn::State();
    int result = OldID > state.FirstRemoteID ? OldID + state.IDOffset : OldID;
    for (const TFieldInfo &f : FieldInfo.value(Table.toLower())) {
        if (!Same(f.FieldName, Column) || f.ForeignKeyTable.isEmpty())
            continue;
        const int pair = FindIDPair(f.ForeignKeyTable, f.ForeignKeyField, OldID);
        // A negative result means no pair is recorded, and the next description of the same
        // column, if there is one, is tried.
        if (pair >= 0) {
            result = pair;
            break;
        }
    }
    // The stored counter is moved on at once, so a number handed out later cannot repeat one just
    // written.
    if (result > HighestID) {
        HighestID = result;
        UpdatePrimaryID();
    }
    return result;
}

// Moves the stored counter past the highest number written, and leaves it alone while that number
// lies within MasterCurrentID. With MasterCurrentID 1050 and HighestID 1070 the counter becomes
// 1071.
void XMLClientDataLogin::UpdatePrimaryID()
{
    if (ClientLogIn::State().MasterCurrentID < HighestID)
        dbUtil::ExecBoundSQL(S("Update Formulae Set PrimaryID = :P"), {{S("P"), HighestID + 1}});
}

// Keeps each paddock and season once, as in "12!!2024", because every entry costs a full
// recalculation later. UpdateAreasCostsAndDiary splits the text at the same mark.
void XMLClientDataLogin::StorePaddockYear(const QString &PdkID, const QString &Year)
{
    const QString text = PdkID + S("!!") + Year;
    if (!PaddockYears.contains(text))
        PaddockYears << text;
}

void XMLClientDataLogin::StoreJobDate(const QString &Date)
{
    if (!Date.isEmpty() && !JobDates.contains(Date))
        JobDates << Date;
}

// Notes which paddock season and which day a row belongs to, so that their totals and diary are
// rebuilt after the merge. It reads the row the query stands on: before a deletion, after a post.
void XMLClientDataLogin::StoreRowKeys(TDataSet &Row)
{
    TField *pdk = Row.FindField(S("PdkID"));
    TField *year = Row.FindField(S("Year"));
    if (pdk && year)
        StorePaddockYear(pdk->AsString(), year->AsString());
    if (TField *date = Row.FindField(S("TheDate")); date && !date->IsNull())
        StoreJobDate(StoredMomentKey(date->Value()));
}

// ---- the configuration lists

void XMLClientDataLogin::ImportTable(const TableObjects::TTableObject &TableObject, bool AllowAppend, bool)
{
    if (!TryOpenTarget(S("select * from [") + TableName + QLatin1Char(']'), S("Opening table - ") + TableName))
        return;
    // KeyField and NameField are members that the append and post routines consult. Left set, they
    // would make the next table's columns be taken for a key or a name.
    const auto close = qScopeGuard([this] {
        ClearRowIndexes();
        TargetQuery->Close();
        KeyField.clear();
        NameField.clear();
    });
    // Lists of this kind are replaced as a whole, not merged entry by entry.
    if (TableObject.ExportWholeTable) {
        if (!ProcessLivestockList())
            FRun.ErrorIndicator = true;
        return;
    }
    if (TableObject.NameField.isEmpty()) {
        ImportListTable(AllowAppend, true);
        return;
    }
    NameField = TableObject.NameField;
    KeyField = TableObject.KeyField;
    const int firstRemote = ClientLogIn::State().FirstRemoteID;
    const bool keyKnown = !KeyField.isEmpty() && TargetQuery->FindField(KeyField);
    // Matches each entry by key, then by URI, then by name. The aim is either to find the entry
    // here and record a pair for its number, or to append it under a new one.
    ForEachRecord([&]() -> bool {
        const QString name = ElementValue(NameField);
        const QString uri = ElementValue(S("URI"));
        int key = 0;
        const bool hasKey = SysUtils::TryStrToInt(ElementValue(KeyField).trimmed(), key);
        try {
            if (keyKnown && hasKey && LocateRow(KeyField, {key})) {
                // The same number with the same name is the same entry, and nothing needs doing.
                if (TargetQuery->FieldByName(NameField)->AsString() == name)
                    return true;
                // The number is used here for something else. If the name exists under another
                // number, the file's number is paired with that one, and the data rows that refer
                // to it follow.
                if (!name.isEmpty() && LocateRow(NameField, {name}))
                    AddIDPair(TableName, KeyField, key, TargetQuery->FieldByName(KeyField)->AsInteger());
                else if (key > firstRemote)
                    AppendMergedRecord(false);
                return true;
            }
            // An unknown number is looked for by URI before name, so an entry renamed on one side
            // is still recognised. An entry without a name is not matched at all.
            if (!name.isEmpty() && ((!uri.isEmpty() && LocateRow(S("URI"), {uri})) || LocateRow(NameField, {name}))) {
                if (hasKey && keyKnown)
                    AddIDPair(TableName, KeyField, key, TargetQuery->FieldByName(KeyField)->AsInteger());
            } else if (AllowAppend) {
                AppendMergedRecord(false);
            }
        } catch (const std::exception &E) {
            FRun.ErrorIndicator = true;
            LogError(S("Writing to table") + S(" : ") + TableName, name, QString::fromUtf8(E.what()));
            // Inside the transaction one bad entry is logged and the rest go on. If there is no
            // transaction, later writes could no longer be undone together, so the error is passed
            // up.
            if (!TargetQuery->Database()->InTransaction())
                throw;
        }
        return true;
    });
}

void XMLClientDataLogin::ImportListTable(bool AllowAppend, bool AllowUpdate)
{
    XMLListImport::ImportListTable(AllowAppend, AllowUpdate);
}

// Empties the current table and fills it from the file's records. With the LSEdit flag off it
// leaves the table as it is and still reports success; false means at least one record failed and
// was logged.
bool XMLClientDataLogin::ProcessLivestockList()
{
    if (!ClientExchange::Flags().LSEdit)
        return true;
    const QString table = TableName;
    TargetQuery->Close();
    dbUtil::ExecBoundSQL(S("DELETE FROM [") + table + QLatin1Char(']'), {});
    const QString sql = S("select * from [") + table + QLatin1Char(']');
    OpenTarget(sql);
    bool ok = true;
    ForEachRecord([&]() -> bool {
        TargetQuery->Append();
        try {
            for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields) {
                TField *field = TargetQuery->FindField(f.FieldName);
                // Counter columns are left to the database, which numbers the new rows itself.
                if (!field || Same(f.FieldName, S("AutoRecID")) || field->DataType() == ftAutoInc)
                    continue;
                if (Same(f.FieldName, S("ConID"))) {
                    // ConID refers to an entry of another list, so its number has to be
                    // translated; the other columns are copied as they are.
                    field->SetAsInteger(MapID(table, f.FieldName, SysUtils::StrToInt(f.FieldValue.trimmed())));
                    continue;
                }
                WriteFieldValue(field, f.FieldValue.trimmed());
            }
            TargetQuery->Post();
        } catch (const std::exception &E) {
            // Drops the half-filled row, so the next record starts with an Append of its own.
            if (TargetQuery->State() == dsInsert)
                TargetQuery->Cancel();
            ok = false;
            LogError(S("ProcessLivestockList() - ") + table, sql, QString::fromUtf8(E.what()));
            if (!TargetQuery->Database()->InTransaction())
                throw;
        }
        return true;
    });
    return ok;
}

// ---- deletions

void XMLClientDataLogin::ScanEditsAndDeletes()
{
    // Changes no data. It collects the remote's deletions for ApplyDeletes and the URIs of the
    // file's data rows for LoadLoggedOutRows, so it has to run before both.
    DeleteList.clear();
    if (!FileContainsTableData())
        return;
    int read = 0;
    while (NextTable() != 0) {
        ++read;
        if (FRun.Progress)
            FRun.Progress->setProgress(int(Global::SafeDivide(read, std::max(1, TableCount)) * 100));
        if (!Same(TableName, S("EditDelete"))) {
            // The data rows the file holds, found in the log-out's copy afterwards.
            if (IsCatalogueTable(TableName))
                continue;
            QSet<QString> &uris = FileURIs[TableName.toLower()];
            for (const auto &record : Records) {
                CurrentRecord = record.get();
                const QString uri = ElementValue(S("URI")).trimmed();
                if (!uri.isEmpty())
                    uris.insert(uri);
            }
            CurrentRecord = nullptr;
            continue;
        }
        for (const auto &record : Records) {
            CurrentRecord = record.get();
            // The same table lists edits too. They need no action here, since the edited rows
            // themselves are in the file.
            if (ElementValue(S("EditOrDelete")).trimmed() != S("D"))
                continue;
            TDeleteRec d;
            d.TableName = ElementValue(S("TableName"));
            d.OldKeyValues = ElementValue(S("OldKeyValues"));
            d.Kind = S("D");
            // The URI of the deleted row is taken from URIField, and from the entry's own URI
            // element when that is empty.
            d.URI = ElementValue(S("URIField"));
            if (d.URI.isEmpty())
                d.URI = ElementValue(S("URI"));
            DeleteList << d;
        }
        CurrentRecord = nullptr;
    }
    ClearRecords();
}

void XMLClientDataLogin::LoadLoggedOutRows()
{
    // Loads from the log-out's kept copy the rows that the file holds as well, which
    // UpdateRecordFromXML uses as the common starting point. Until LoggedOutRowsKnown is set,
    // differing values are simply taken from the file.
    LoggedOutRows.clear();
    LoggedOutRowsKnown = false;
    // A merge without a log-out has no matched entry, and so no copy to compare with.
    if (MatchedBackupID <= 0)
        return;
    const QString file = KeptLogOut.isEmpty() ? QString() : ClientLogOut::KeptLogOutFolder() + KeptLogOut;
    if (file.isEmpty() || !QFile::exists(file)) {
        WriteLogLine(S("The copy of the log-out kept here is not found: a value changed both here and on the remote "
                       "since the log-out cannot be told, and the file's value is taken."));
        return;
    }
    pt_XMLBase::TXMLImportBase reader;
    reader.OpenReadXMLFile(file);
    if (!reader.FileContainsTableData())
        return;
    while (reader.NextTable() != 0) {
        const auto uris = FileURIs.constFind(reader.TableName.toLower());
        // Tables without rows in the file are passed over, as are single rows below, so memory
        // holds no more of the copy than will be compared.
        if (uris == FileURIs.constEnd() || uris->isEmpty())
            continue;
        QHash<QString, QHash<QString, QString>> &rows = LoggedOutRows[uris.key()];
        for (const auto &record : reader.Records) {
            QHash<QString, QString> row;
            for (const pt_XMLBase::TFieldDefinition &f : record->Fields)
                row.insert(f.FieldName.toLower(), f.FieldValue);
            const QString uri = row.value(S("uri")).trimmed();
            if (uris->contains(uri))
                rows.insert(uri, row);
        }
    }
    reader.ClearRecords();
    reader.CloseXMLFile();
    // Set last, once the whole copy is read. A partly read copy would make missing rows look as if
    // they had no earlier state.
    LoggedOutRowsKnown = true;
}

void XMLClientDataLogin::ApplyDeletes()
{
    for (int i = 0; i < DeleteList.size(); ++i) {
        DeleteRecord(DeleteList[i].TableName, DeleteList[i].URI);
        if (FRun.Progress)
            FRun.Progress->setProgress(int(Global::SafeDivide(i + 1, DeleteList.size()) * 100));
    }
}

// Deletes every row of the table with this URI. A blank URI identifies no row and is ignored.
void XMLClientDataLogin::DeleteRecord(const QString &Table, const QString &URI)
{
    if (URI.trimmed().isEmpty())
        return;
    // The name comes from the file and goes into the statement's text, where it cannot be bound as
    // a value, so it must be one of this dataset's tables.
    if (!ClientTables.contains(Table.toLower())) {
        LogError(S("DeleteRecord() - ") + Table, QString(), S("The table is not one of this dataset's tables."));
        FRun.ErrorIndicator = true;
        return;
    }
    const QString sql = S("select * from [") + Table + S("] Where URI = :U");
    try {
        OpenTarget(sql, {{S("U"), URI}});
        while (!TargetQuery->IsEmpty()) {
            // Must come before the deletion: the paddock, season and date can no longer be read
            // afterwards, and their totals would keep the deleted row's costs.
            StoreRowKeys(*TargetQuery);
            TargetQuery->Delete();
        }
        TargetQuery->Close();
    } catch (const std::exception &E) {
        TargetQuery->Close();
        FRun.ErrorIndicator = true;
        LogError(S("DeleteRecord() - ") + Table, sql, QString::fromUtf8(E.what()));
        if (!TargetQuery->Database()->InTransaction())
            throw;
    }
}

// ---- the data tables

void XMLClientDataLogin::ClearTableRows()
{
    dbUtil::ExecBoundSQL(S("DELETE FROM [") + TableName + QLatin1Char(']'), {});
}

// Third pass over the file: merges the data tables, reading one record at a time so that a large
// table need not fit in memory. Each branch below must read its table to the end or skip it, or
// NextTable would start in the middle of one.
void XMLClientDataLogin::UpdateDataTables(const QStringList &ExcludedTables)
{
    OneRecordAtATime = true;
    const auto reset = qScopeGuard([this] { OneRecordAtATime = false; });
    if (!FileContainsTableData())
        return;
    const ClientExchange::TExchangeFlags &flags = ClientExchange::Flags();
    int read = 0;
    while (NextTable() != 0) {
        ++read;
        if (FRun.Progress)
            FRun.Progress->setProgress(int(Global::SafeDivide(read, std::max(1, TableCount)) * 100));
        // Lets the window repaint and react during a long merge.
        QCoreApplication::processEvents();
        bool livestock = false;
        const bool catalogue = IsCatalogueTable(TableName);
        for (const TableObjects::TTableObject &o : FRun.Catalogue)
            if (Same(o.TableName, TableName))
                livestock = o.ExportWholeTable;
        if (!catalogue) {
            // Asked separately because the excluded tables have been taken out of the catalogue
            // and would otherwise be merged as data.
            if (ExcludedTables.contains(TableName, Qt::CaseInsensitive)) {
                SkipTable();
            } else if (!ClientTables.contains(TableName.toLower())) {
                LogError(QString(), TableName + S(" : Table skipped - Not required or does not exist in Database."),
                         QString());
                SkipTable();
            } else {
                UpdateRecTable(false);
            }
        } else if (livestock && flags.LSEdit && !flags.RemoteKeepLSEdit) {
            // IDOffset is set by now, so the list's ConID values are translated with this run's
            // shift. The other catalogue tables were dealt with in the first pass and are skipped.
            ClearTableRows();
            UpdateRecTable(true);
        } else {
            SkipTable();
        }
    }
    // A file cut short is not merged part-way.
    if (CurrentTag != S("/tables"))
        throw EDatabaseError(S("The file ends before its tables do."));
}

// Merges one data table: a record whose row is found here updates it, any other is appended. The
// table is first indexed in memory by the key that identifies its rows, so each record costs one
// lookup and not a search.
void XMLClientDataLogin::UpdateRecTable(bool Replace)
{
    // Data tables have no key column of their own in this merge. An old name would send that
    // column through the list branch of AppendMergedRecord.
    KeyField.clear();
    const QString table = TableName;
    if (Replace) {
        OpenTarget(S("select * from [") + table + QLatin1Char(']'));
        if (!ProcessLivestockList())
            FRun.ErrorIndicator = true;
        TargetQuery->Close();
        return;
    }
    // The table's rows by what finds them, read once; rows appended are added as they are posted.
    const QString lower = table.toLower();
    // Most tables find their rows by URI. The date and gauge tables use what the row is about, so
    // the same gauge and month entered on both sides meet in one row even if their URIs differ.
    enum TFinder { fURI, fDate, fGauge, fGaugeYear, fGaugeYearMonth, fGaugeMonth } finder = fURI;
    if (lower == S("gpddates") || lower == S("jottings"))
        finder = fDate;
    else if (lower == S("monthtot"))
        finder = fGaugeYear;
    else if (lower == S("daytot"))
        finder = fGaugeYearMonth;
    else if (lower == S("lngtrmav") || lower == S("decilemast"))
        finder = fGauge;
    else if (lower == S("deciledet"))
        finder = fGaugeMonth;
    // Opened without rows, just to learn which columns the table has.
    if (!TryOpenTarget(S("select * from [") + table + S("] where 1 = 0"),
                       S("UpdateRecTable() : Opening table - ") + table)) {
        SkipTable();
        return;
    }
    // Rows without a URI cannot be told apart, so such a table is not merged.
    if (!TargetQuery->FindField(S("URI"))) {
        TargetQuery->Close();
        SkipTable();
        return;
    }
    const bool hasJobNo = TargetQuery->FindField(S("JobNo")) != nullptr;
    const auto keyOf = [finder](const QString &URI, const QString &Date, const QString &Gauge, const QString &Year,
                                const QString &Month) -> QString {
        switch (finder) {
        case fDate:
            return Date;
        case fGauge:
            return Gauge;
        case fGaugeYear:
            // The separator keeps joined parts distinct: without it gauge 1 with year 12 and gauge
            // 11 with year 2 would both read "112".
            return Gauge + QChar(0x1F) + Year;
        case fGaugeYearMonth:
            return Gauge + QChar(0x1F) + Year + QChar(0x1F) + Month;
        case fGaugeMonth:
            return Gauge + QChar(0x1F) + Month;
        default:
            return URI;
        }
    };
    // Maps a row's key to its SQLite row id. The value -1 marks a row appended during this run,
    // whose id has not been read back.
    QHash<QString, qint64> rows;
    QSet<int> jobs;
    {
        TQuery scan;
        scan.SetDatabaseName(dbUtil::CurrentDataAlias);
        // Reads just the columns that form the key, plus the job number, so that indexing a wide
        // table stays cheap.
        QStringList columns{S("_rowid_ AS VekRow"), S("URI")};
        if (hasJobNo)
            columns << S("JobNo");
        if (finder == fDate)
            columns << S("TheDate");
        if (finder != fURI && finder != fDate)
            columns << S("GaugeID");
        if (finder == fGaugeYear || finder == fGaugeYearMonth)
            columns << S("[Year]");
        if (finder == fGaugeYearMonth || finder == fGaugeMonth)
            columns << S("[Month]");
        scan.SetSQL(S("SELECT ") + columns.join(S(", ")) + S(" FROM [") + table + QLatin1Char(']'));
        TRowReader reader(scan);
        const auto at = [&reader](const char *Name) {
            for (int i = 0; i < reader.FieldCount(); ++i)
                if (Same(reader.FieldName(i), QLatin1String(Name)))
                    return i;
            return -1;
        };
        const int cRow = at("VekRow"), cURI = at("URI"), cJob = at("JobNo"), cDate = at("TheDate"),
                  cGauge = at("GaugeID"), cYear = at("Year"), cMonth = at("Month");
        const auto text = [&reader](int C) { return C < 0 ? QString() : reader.Value(C).toString().trimmed(); };
        while (reader.Next()) {
            const QString key = keyOf(text(cURI), cDate < 0 ? QString() : StoredMomentKey(reader.Value(cDate)),
                                      text(cGauge), text(cYear), text(cMonth));
            // Where several rows share a key, the first one read is the one that gets updated.
            if (!rows.contains(key))
                rows.insert(key, reader.Value(cRow).toLongLong());
            if (cJob >= 0 && !reader.Value(cJob).isNull())
                jobs.insert(reader.Value(cJob).toInt());
        }
    }
    const QString byRow = S("select * from [") + table + S("] where _rowid_ = :VekRow");
    const ClientLogIn::TState &state = ClientLogIn::State();
    ForEachRecord([&]() -> bool {
        QString uri = ElementValue(S("URI"));
        // A record without a URI gets a new one. In a table matched by URI it therefore finds no
        // row and is appended.
        if (uri.isEmpty())
            uri = URI::GenerateURI();
        int jobNo = -1;
        if (!SysUtils::TryStrToInt(ElementValue(S("JobNo")).trimmed(), jobNo))
            jobNo = -1;
        const QString date = MomentKey(ElementValue(S("TheDate")));
        QString year = ElementValue(S("Year")).trimmed();
        // A blank year is looked up as year 0, so the key has a value in that place.
        if (year.isEmpty())
            year = S("0");
        const QString key =
            keyOf(uri, date, ElementValue(S("GaugeID")).trimmed(), year, ElementValue(S("Month")).trimmed());
        const auto found = rows.constFind(key);
        if (found != rows.constEnd()) {
            if (finder == fDate && lower == S("gpddates"))
                return false; // a date the table already holds ends this table's merge
            // A stored row is opened by its row id, while one appended in this run is opened by
            // its URI.
            if (*found >= 0)
                OpenTarget(byRow, {{S("VekRow"), *found}});
            else
                OpenTarget(S("select * from [") + table + S("] where URI = :U"), {{S("U"), uri}});
            // If the row has gone in the meantime, the record falls through and is appended.
            if (!TargetQuery->IsEmpty()) {
                UpdateRecordFromXML();
                return true;
            }
        }
        // Numbers up to FirstRemoteID are not shifted by MapID, so such a job number may already
        // belong to another row here. With FirstRemoteID 1000, job 990 clashes if it is in use,
        // while job 1020 is shifted and does not count.
        const bool clash = jobNo >= 1 && jobNo <= state.FirstRemoteID && jobs.contains(jobNo);
        // Without a log-out the record is taken as already present and left out; otherwise it is
        // appended under a shifted number and named in the log.
        if (clash && FRun.MergeWithoutLogOut)
            return true;
        // Gives an empty, editable result to append to, without loading the table.
        OpenTarget(byRow, {{S("VekRow"), qint64(-1)}});
        if (clash) {
            FRun.DuplicatesIndicator = true;
            LogRecordInserted(S("DUPLICATE Record Inserted : JobNo : ") + QString::number(jobNo) + S(", JobDate : ") +
                              ElementValue(S("TheDate")));
        }
        // Handed to PostMergedRow, which writes it when the record itself brought no URI. It is
        // cleared straight after, so that it cannot reach another row.
        RecordURI = uri;
        AppendMergedRecord(clash);
        RecordURI.clear();
        // A row appended in this run is found again by its URI (the rare record the file repeats).
        rows.insert(key, -1);
        // Records the number as written, after translation, so later records are checked against
        // it too.
        if (TField *j = TargetQuery->FindField(S("JobNo")); j && !j->IsNull())
            jobs.insert(j->AsInteger());
        return true;
    });
    TargetQuery->Close();
}

// Updates the row that TargetQuery stands on, column by column, from CurrentRecord.
void XMLClientDataLogin::UpdateRecordFromXML()
{
    // The row as the log-out wrote it: a value the file did not change keeps what was typed here since, and one
    // changed on both sides takes the file's and is named in the log.
    const QHash<QString, QString> *loggedOut = nullptr;
    if (LoggedOutRowsKnown)
        if (TField *u = TargetQuery->FindField(S("URI"))) {
            const auto table = LoggedOutRows.constFind(TableName.toLower());
            if (table != LoggedOutRows.constEnd()) {
                const auto row = table->constFind(u->AsString().trimmed());
                if (row != table->constEnd())
                    loggedOut = &*row;
            }
        }
    QStringList conflicts;
    TargetQuery->Edit();
    try {
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields) {
            TField *field = TargetQuery->FindField(f.FieldName);
            if (!field || Same(f.FieldName, KeyField) || Same(f.FieldName, S("AutoRecID")) ||
                field->DataType() == ftAutoInc)
                continue;
            const QString incoming = f.FieldValue.trimmed();
            const QString stored = field->AsString();
            // Identical text needs no write, which also keeps an unchanged row out of the log.
            if (stored.trimmed() == incoming)
                continue;
            // Jottings are left out of the comparison because both sides' text is joined further
            // down, so neither side is lost.
            if (loggedOut && !Same(f.FieldName, S("jotting"))) {
                const TFieldType type = field->DataType();
                const QString here = ComparedText(type, pt_XMLBase::TXMLExportBase::ColumnText(type, field->Value()));
                const QString there = ComparedText(type, incoming);
                const QString was = ComparedText(type, loggedOut->value(f.FieldName.toLower()));
                // Leaves the value here when both sides agree or the remote did not change it. Say
                // it was 5 at log-out: 7 here and 5 in the file keeps 7; 5 here and 8 in the file
                // takes 8; 7 here and 8 in the file takes 8 and is logged as a conflict.
                if (here == there || there == was)
                    continue;
                if (here != was)
                    conflicts << field->FieldName() + S(" : ") + Shown(ShownText(*field)) + S(" here, ") +
                                     Shown(incoming) + S(" in the file");
            }
            if (IsIDField(TableName, f.FieldName)) {
                field->SetAsInteger(MapID(TableName, f.FieldName, SysUtils::StrToInt(incoming)));
            } else if (Same(f.FieldName, S("jotting"))) {
                if (stored.isEmpty()) {
                    field->SetAsString(incoming);
                    continue;
                }
                QString merged = stored;
                bool adding = false;
                // Skips the file's lines until the first one not found in the stored text, then
                // adds that line and everything after it below a blank line. Stored lines A, B and
                // file lines A, C, B give A, B, a blank line, C, B: the second B is kept, so the
                // added passage stays whole.
                for (const QString &line : f.FieldValue.split(QRegularExpression(S("\r\n|\n")))) {
                    if (!adding) {
                        if (line.trimmed().isEmpty() || stored.contains(line))
                            continue;
                        adding = true;
                        merged += S("\r\n\r\n") + line;
                        continue;
                    }
                    merged += S("\r\n") + line;
                }
                field->SetAsString(merged);
            } else {
                WriteFieldValue(field, incoming);
            }
        }
        PostMergedRow(false);
    } catch (...) {
        // Takes the query out of edit mode before the error goes up, where it ends the merge and
        // rolls everything back.
        if (TargetQuery->State() == dsEdit)
            TargetQuery->Cancel();
        throw;
    }
    // Conflicts are written to the log after the post has succeeded, so each entry describes a
    // value that really went into the row.
    if (conflicts.isEmpty())
        return;
    QString record = S("URI = ") + ElementValue(S("URI")).trimmed();
    QStringList keys;
    if (const QString job = ElementValue(S("JobNo")).trimmed(); !job.isEmpty())
        keys << S("JobNo ") + job;
    if (QString date = ElementValue(S("TheDate")).trimmed(); !date.isEmpty()) {
        // A day without a time reads as the day.
        if (date.endsWith(S(" 00:00:00")))
            date.chop(9);
        keys << date;
    }
    if (!keys.isEmpty())
        record += S(" (") + keys.join(S(", ")) + QLatin1Char(')');
    for (const QString &c : conflicts)
        WriteLogLine(S("Conflict : ") + TableName + S(", ") + record + S(", ") + c +
                     S(": changed on both sides since the log-out; the file's value was kept."));
    FRun.Conflicts += int(conflicts.size());
}

// Last step for both updated and appended rows: fills the columns that must not stay null, posts,
// logs the row if it changed and notes its season and day for recalculation.
void XMLClientDataLogin::PostMergedRow(bool IsNew)
{
    RemapPerennialID();
    if (TField *p = TargetQuery->FindField(S("PABRID")); p && p->IsNull())
        p->SetAsInteger(0);
    if (TField *u = TargetQuery->FindField(S("URI")); u && u->IsNull() && !RecordURI.isEmpty())
        u->SetAsString(RecordURI);
    // What the log-in added or changed is named in its log; a row found as it was is not.
    const bool changed = IsNew || RowChanged();
    TargetQuery->Post();
    if (changed) {
        // The log names the row by the best handle there is: the list entry's name, then the URI
        // in the file, then the URI generated for it, and failing all of these a general phrase.
        const QString name = NameField.isEmpty() ? QString() : ElementValue(NameField);
        const QString uri = CurrentRecord ? ElementValue(S("URI")).trimmed() : QString();
        LogRowWritten(IsNew, !name.isEmpty() ? NameField + S(" = ") + name
                             : !uri.isEmpty()       ? S("URI = ") + uri
                             : !RecordURI.isEmpty() ? S("URI = ") + RecordURI
                                                    : S("a row without a URI"));
    }
    // After the post the row holds the translated paddock number, which is the one the totals
    // need.
    StoreRowKeys(*TargetQuery);
}

// Adds CurrentRecord as a new row, with its numbers translated. JobNoClash means that its job
// number is taken here, so the job and its linked columns get shifted numbers even when they lie
// below FirstRemoteID.
void XMLClientDataLogin::AppendMergedRecord(bool JobNoClash)
{
    ClientLogIn::TState &state = ClientLogIn::State();
    const bool catalogue = IsCatalogueTable(TableName);
    const bool pabr = Same(TableName, S("PABR"));
    int pabrType = -1;
    TargetQuery->Append();
    try {
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields) {
            TField *field = TargetQuery->FindField(f.FieldName);
            // The master's counters number its rows: AutoRecID and every other counter column.
            if (!field || Same(f.FieldName, S("AutoRecID")) || field->DataType() == ftAutoInc)
                continue;
            const QString value = f.FieldValue.trimmed();
            if (pabr && Same(f.FieldName, S("PABRType")))
                pabrType = SysUtils::StrToIntDef(value, -1);
            if (!KeyField.isEmpty() && Same(f.FieldName, KeyField)) {
                const int old = SysUtils::StrToIntDef(value, -1);
                int id = old;
                if (catalogue) {
                    // A new list entry takes its number from this dataset's counter, and the pair
                    // lets MapID translate every later reference to the old number.
                    // MasterCurrentID follows the counter, because IDOffset is worked out from it
                    // once the lists are done.
                    id = Formulae::GetNextPrimaryID();
                    state.MasterCurrentID = id;
                    AddIDPair(TableName, KeyField, old, id);
                } else if (old > state.FirstRemoteID) {
                    id = old + state.IDOffset;
                }
                // An unreadable key leaves the column unset.
                if (id != -1)
                    field->SetAsInteger(id);
                if (id > HighestID) {
                    HighestID = id;
                    UpdatePrimaryID();
                }
                continue;
            }
            if (IsIDField(TableName, f.FieldName)) {
                // An unreadable reference raises an error and the row is given up, so no row is
                // stored that points at a made-up record.
                const int old = SysUtils::StrToInt(value);
                int id = 0;
                if (JobNoClash && kClashColumns.contains(f.FieldName, Qt::CaseInsensitive)) {
                    // MapID would leave a number at or below FirstRemoteID unchanged, which is the
                    // very number that clashes, so the shift is applied directly.
                    id = old + state.IDOffset;
                    if (id > HighestID) {
                        HighestID = id;
                        UpdatePrimaryID();
                    }
                } else {
                    id = MapID(TableName, f.FieldName, old);
                }
                field->SetAsInteger(id);
                continue;
            }
            WriteFieldValue(field, value);
        }
        // These records carry a running recommendation number, which the remote may have used for
        // another one. The next number of this dataset replaces the file's, after the loop so that
        // the file's values cannot overwrite it.
        if (pabr && pabrType == 1) {
            int number = 0;
            QString text;
            PABR::GetNextRecommendationNumberDisplay(number, text);
            if (TField *n = TargetQuery->FindField(S("PABRName")))
                n->SetAsString(text);
            if (TField *r = TargetQuery->FindField(S("RecNum")))
                r->SetAsInteger(number);
        }
        PostMergedRow(true);
    } catch (...) {
        if (TargetQuery->State() == dsInsert)
            TargetQuery->Cancel();
        throw;
    }
}

// Rebuilds the totals of every paddock season and the diary of every day the merge touched. It
// runs after the commit, so an error here is logged and does not undo the merged data.
void XMLClientDataLogin::UpdateAreasCostsAndDiary()
{
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([this] {
        Global::EndBusyCursor();
        if (FRun.Progress)
            FRun.Progress->setProgress(0);
    });
    const ClientLogIn::TServices &services = ClientLogIn::Services();
    try {
        if (!PaddockYears.isEmpty()) {
            if (FRun.Activity) {
                QString text = S("Updating Paddock / Season Costs");
                Global::ApplyTerminology(QString(), text);
                FRun.Activity(text);
            }
            for (int i = 0; i < PaddockYears.size(); ++i) {
                const QStringList parts = PaddockYears[i].split(S("!!"));
                const int pdk = SysUtils::StrToIntDef(parts.value(0), 0);
                const QString year = parts.value(1).trimmed();
                // Rows without a paddock or a season have no totals to rebuild.
                if (pdk != 0 && !year.isEmpty()) {
                    try {
                        // Cleared for this season before its totals are worked out, so that they
                        // are not based on values from before the merge.
                        PadGlobals::ClearPerennialsConfigDomains(year, -999, false);
                        PadGlobals::ClearPerennialsConfigDomains(year, -999, true);
                        if (services.Totals) {
                            services.Totals(pdk, year);
                        } else {
                            TProgress progress;
                            CalculateTotals::TTotalsRun run(progress);
                            run.UpdateAllRecs(pdk, year);
                        }
                    } catch (const std::exception &) {
                        // One season's failure leaves the others to be recalculated.
                    }
                }
                if (FRun.Progress)
                    FRun.Progress->setProgress(int(Global::SafeDivide(i + 1, PaddockYears.size()) * 100));
            }
        }
        if (!JobDates.isEmpty()) {
            if (FRun.Activity)
                FRun.Activity(S("Rebuilding Paddock Activities Diary"));
            for (const QString &key : JobDates) {
                bool ok = false;
                const qint64 seconds = key.toLongLong(&ok);
                if (!ok)
                    continue;
                // Reverses the key's form: 3888043200 seconds divided by 86400 is day number
                // 45000.5 again.
                const TDateTime date = double(seconds) / 86400.0;
                if (services.Diary)
                    services.Diary(date);
                else
                    PadGlobals::ValidatePAD(0, 0, date);
            }
        }
    } catch (const std::exception &E) {
        FRun.ErrorIndicator = true;
        LogError(S("UpdateAreasCostsAndDiary"), QString(), QString::fromUtf8(E.what()));
    }
}

namespace ClientLogIn {

// Runs a complete log-in for Run.FileName and leaves the outcome in Run. An error in the
// transaction undoes all database changes and is passed to the caller; single failed list entries
// and deletions just set ErrorIndicator.
void LogInClientData(TLogInRun &Run)
{
    XMLClientDataLogin merge(Run);
    const QVariant excludedList = Global::GetTableListArray(S("IsDMMasterLogInExcluded <> 0"));
    QStringList excluded;
    for (const QVariant &v : excludedList.toList())
        excluded << v.toString().trimmed();
    // Taking the excluded tables out of the catalogue keeps them out of the list import; the same
    // names are passed to UpdateDataTables for the data pass.
    Run.Catalogue.removeIf([&excluded](const TableObjects::TTableObject &o) {
        return excluded.contains(o.TableName, Qt::CaseInsensitive);
    });
    Run.ErrorIndicator = false;
    Run.DuplicatesIndicator = false;
    Run.Conflicts = 0;
    TState &state = State();
    merge.OpenImportLog(state.NewLog);
    state.NewLog = false;
    // Closes the file and the log on every way out, including an error that passes through the
    // transaction.
    const auto log = qScopeGuard([&merge] {
        merge.CloseXMLFile();
        merge.CloseImportLog();
    });
    if (Run.Caption)
        Run.Caption(S("Data Import"));
    if (Run.Activity)
        Run.Activity(S("Updating Configuration Lists"));
    merge.WriteLogLine(S("Import Log for ") + MultiClient::GetCurrentClientName());
    merge.WriteLogLine(S("Date Imported : ") + SysUtils::DateToStr(SysUtils::Date()));

    // The lists, the deletions, the data and the counter: all or nothing.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        merge.OpenReadXMLFile(Run.FileName);
        merge.ImportFile(Run.Catalogue, true, true, 1, Run.Progress);
        merge.CloseXMLFile();

        if (Run.Activity)
            Run.Activity(S("Scanning Data for Changes"));
        // The reader moves forward only, so each pass opens the file afresh.
        merge.OpenReadXMLFile(Run.FileName);
        merge.ScanEditsAndDeletes();
        merge.CloseXMLFile();
        // Needs the URIs collected by the scan just before, and must come before the data pass
        // that compares against these rows.
        merge.LoadLoggedOutRows();

        if (Run.Activity)
            Run.Activity(S("Applying Edits and Deletes "));
        merge.ApplyDeletes();

        // Must stand after the lists, whose new entries have used up numbers, and before the data
        // rows. If they have moved MasterCurrentID to 1053 and FirstRemoteID is 1000, the offset
        // is 53 and the remote's 1001 becomes 1054, the first free number.
        state.IDOffset = state.MasterCurrentID - state.FirstRemoteID;

        if (Run.Activity)
            Run.Activity(S("Updating Data Records"));
        merge.OpenReadXMLFile(Run.FileName);
        try {
            merge.UpdateDataTables(excluded);
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &E) {
            // The error is logged here, while the table's name is still known, and thrown again so
            // that the transaction is rolled back.
            Run.ErrorIndicator = true;
            merge.LogError(S("Updating Data Records"), merge.TableName, QString::fromUtf8(E.what()));
            throw;
        }
        merge.CloseXMLFile();
        merge.UpdatePrimaryID();
        // Part of the same transaction: a failed merge leaves the log-out open for another try,
        // and a completed one makes CheckClientLoggedOut turn the same file away.
        if (merge.MatchedBackupID > 0)
            dbUtil::ExecBoundSQL(S("UPDATE BackupLog SET LoggedIn = True WHERE BackupID = :B"),
                                 {{S("B"), merge.MatchedBackupID}});
    });
    if (Run.Conflicts > 0)
        merge.WriteLogLine(QString::number(Run.Conflicts) +
                           S(" value(s) had been changed both here and on the remote since the log-out: the remote's "
                             "values were kept, each named above with the value it replaced."));
    // The log-out is logged in: its kept copy has done its work.
    if (!merge.KeptLogOut.isEmpty())
        QFile::remove(ClientLogOut::KeptLogOutFolder() + merge.KeptLogOut);
    merge.UpdateAreasCostsAndDiary();
}

} // namespace ClientLogIn
