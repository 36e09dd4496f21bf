#include "lib/ovxml/ovXMLDB.h"

#include "lib/ovdata/ovDBUtil.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXML.h"
#include "platform/rtl/Win1252.h"

#include <algorithm>
#include <cmath>

using namespace SysUtils;

namespace {

bool g_continueOnError = false;

const QString kCRLF = QStringLiteral("\r\n");

[[noreturn]] void CannotOpen(const QString &fileName)
{
    throw EInOutError(QStringLiteral("Unable to open the file named %1").arg(fileName) + kCRLF +
                      QStringLiteral("Perhaps it is being used by another application?"));
}

void Log(const TOnLogEvent &onLog, const QString &text)
{
    if (onLog)
        onLog(text);
}

// The desktop dialect brackets names and has no escape for "]".
QString Bracketed(const QString &name)
{
    if (name.contains(QLatin1Char(']')))
        throw EDatabaseError(QStringLiteral("Invalid table name %1").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The open database of that name in the session the data-access choice uses.
TDatabase *FindOpenDatabase(TXMLDBType dbType, const QString &databaseName)
{
    TSession &session = dbType == dbOlvenmar ? *ovData::ovSession() : Session();
    TDatabase *database = session.FindDatabase(databaseName);
    if (!database || !database->Connected())
        throw Exception(QStringLiteral("Database ") + databaseName + QStringLiteral(" not found!"));
    return database;
}

void ListTables(TDatabase &database, TStringList &list)
{
    list.Clear();
    if (auto *ovDatabase = dynamic_cast<TovDatabase *>(&database))
        ovDatabase->GetTableNames(list, false);
    else
        database.Session()->GetTableNames(database.DatabaseName(), QStringLiteral("*"), false, false, list);
}

std::unique_ptr<TQuery> MakeQuery(TXMLDBType dbType, const QString &databaseName)
{
    std::unique_ptr<TQuery> query = dbType == dbOlvenmar ? std::make_unique<TovQuery>() : std::make_unique<TQuery>();
    query->SetDatabaseName(databaseName);
    return query;
}

// "&#n;" and "&#xh;" to their characters; anything else that starts with "&#" stays as written.
QString DecodeCharacterReferences(const QString &s)
{
    qsizetype at = s.indexOf(QLatin1String("&#"));
    if (at < 0)
        return s;
    QString r;
    r.reserve(s.size());
    qsizetype done = 0;
    for (; at >= 0; at = s.indexOf(QLatin1String("&#"), at + 1)) {
        if (at < done)
            continue;
        const bool hex = at + 2 < s.size() && (s.at(at + 2) == QLatin1Char('x') || s.at(at + 2) == QLatin1Char('X'));
        const qsizetype digits = at + (hex ? 3 : 2);
        const qsizetype end = s.indexOf(QLatin1Char(';'), digits);
        if (end <= digits || end - digits > 8)
            continue;
        const QStringView number = QStringView(s).mid(digits, end - digits);
        const auto isDigit = [hex](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                   (hex && ((c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('F'))));
        };
        if (!std::all_of(number.begin(), number.end(), isDigit))
            continue;
        const uint code = number.toUInt(nullptr, hex ? 16 : 10);
        if (code > 0x10FFFF)
            continue;
        r += QStringView(s).mid(done, at - done);
        const char32_t ucs4 = code;
        r += QString::fromUcs4(&ucs4, 1);
        done = end + 1;
    }
    r += QStringView(s).mid(done);
    return r;
}

bool IsBinary(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
    case ftGraphic:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob:
        return true;
    default:
        return false;
    }
}

// Blob bytes travel as this prefix and their Base64; a value without it is the older raw text form.
const QString kBase64Prefix = QStringLiteral("base64:");

// ---- Lenient date and time reading of the import

QString NormalisedDate(QString s)
{
    const TFormatSettings &fs = FormatSettings();
    for (QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/')})
        s.replace(c, fs.DateSeparator);
    for (const auto *names : {&fs.LongDayNames, &fs.ShortDayNames})
        for (size_t i = 0; i < names->size(); ++i)
            s.replace((*names)[i], QString::number(i + 1), Qt::CaseInsensitive);
    for (const auto *names : {&fs.LongMonthNames, &fs.ShortMonthNames})
        for (size_t i = 0; i < names->size(); ++i)
            s.replace((*names)[i], QString::number(i + 1), Qt::CaseInsensitive);
    return s;
}

int PartAt(const QString &s, int index, int count)
{
    return StrToIntDef(Copy(s, index, count), 0);
}

bool ReadDate(const QString &text, TDateTime &value)
{
    return TryStrToDate(text, value) || TryStrToDate(NormalisedDate(text), value) ||
           TryEncodeDate(PartAt(text, 7, 4), PartAt(text, 4, 2), PartAt(text, 1, 2), value);
}

bool ReadTime(const QString &text, TDateTime &value)
{
    return TryStrToTime(text, value) ||
           TryEncodeTime(PartAt(text, 1, 2), PartAt(text, 4, 2), PartAt(text, 7, 2), 0, value);
}

bool ReadDateTime(const QString &text, TDateTime &value)
{
    if (TryStrToDateTime(text, value) || TryStrToDateTime(NormalisedDate(text), value))
        return true;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(PartAt(text, 7, 4), PartAt(text, 4, 2), PartAt(text, 1, 2), date) ||
        !TryEncodeTime(PartAt(text, 12, 2), PartAt(text, 15, 2), PartAt(text, 18, 2), 0, time))
        return false;
    value = date >= 0 ? date + time : date - time;
    return true;
}

// Sets a field from its file text. Returns false when a date or time cannot be read: the field stays empty.
bool SetFieldFromText(TField &field, const QString &text)
{
    TDateTime value = 0;
    switch (field.DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        QString s = text;
        field.SetAsString(s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator));
        return true;
    }
    case ftDate:
        if (!ReadDate(text, value))
            return false;
        field.SetAsDateTime(value);
        return true;
    case ftTime:
        if (!ReadTime(text, value))
            return false;
        field.SetAsDateTime(value);
        return true;
    case ftDateTime:
    case ftTimeStamp:
        if (!ReadDateTime(text, value))
            return false;
        field.SetAsDateTime(value);
        return true;
    default:
        if (IsBinary(field.DataType()) && text.startsWith(kBase64Prefix)) {
            const auto decoded = QByteArray::fromBase64Encoding(text.mid(kBase64Prefix.size()).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) {
                field.SetAsBytes(*decoded);
                return true;
            }
        }
        field.SetAsString(text);
        return true;
    }
}

// Inserts the buffer's row with bound values; every field of the table takes part, absent ones as NULL.
void InsertRow(TDatabase &database, const QString &table, TDataSet &buffer)
{
    QStringList names, values;
    TParams params;
    for (int i = 0; i < buffer.FieldCount(); ++i) {
        const TField *field = buffer.Field(i);
        const QString name = QStringLiteral("p%1").arg(i);
        names << QLatin1Char('[') + field->FieldName() + QLatin1Char(']');
        values << QLatin1Char(':') + name;
        TParam &param = params.CreateParam(field->DataType(), name);
        const bool text = field->DataType() == ftString || field->DataType() == ftMemo ||
                          field->DataType() == ftWideString || field->DataType() == ftFixedChar;
        if (field->IsNull() || (text && field->AsString().isEmpty())) {
            param.Clear();
            param.SetDataType(field->DataType());
        } else {
            param.AssignField(field);
            param.SetName(name);
        }
    }
    database.Execute(QStringLiteral("INSERT INTO ") + Bracketed(table) + QStringLiteral(" (") +
                         names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) +
                         QLatin1Char(')'),
                     &params);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TXMLBase::TXMLBase() = default;

TXMLBase::~TXMLBase()
{
    try {
        CloseXMLFile();
    } catch (...) {
    }
}

void TXMLBase::OpenXMLFile(const QString &fileName, TAccessMode mode)
{
    CloseXMLFile();
    if (mode == amRead) {
        if (!FileExists(fileName))
            CannotOpen(fileName);
        try {
            XMLTextFile = std::make_unique<TextFiles::TTextReader>(fileName);
        } catch (const EInOutError &) {
            CannotOpen(fileName);
        }
    } else {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            CannotOpen(fileName);
        XMLFileStream = std::move(file);
    }
}

void TXMLBase::CloseXMLFile()
{
    if (XMLFileStream) {
        std::unique_ptr<QFile> file = std::move(XMLFileStream);
        file->close();
        if (file->error() != QFileDevice::NoError)
            throw EInOutError(file->errorString());
    } else if (XMLTextFile) {
        XMLTextFile.reset();
    }
}

// ---------------------------------------------------------------------------------------------------------------

bool TXMLExportBase::ExportField(const QString &)
{
    return true;
}

void TXMLExportBase::WriteExtraInformation(TDataSet &) {}

void TXMLExportBase::CreateXMLFile(const QString &fileName)
{
    OpenXMLFile(fileName, amWrite);
}

void TXMLExportBase::Write(QFile &stream, const QString &s)
{
    const QByteArray bytes = Win1252::Encode(s);
    if (stream.write(bytes) != bytes.size())
        throw EInOutError(stream.errorString());
}

void TXMLExportBase::WriteLn(QFile &stream, const QString &s)
{
    Write(stream, s + kCRLF);
}

QString TXMLExportBase::XMLString(const QString &s)
{
    QString r;
    r.reserve(s.size() + s.size() / 8);
    const qsizetype n = s.size();
    auto reference = [&r](char32_t code) { r += QStringLiteral("&#%1;").arg(quint32(code)); };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case '&':
            r += QLatin1String("&amp;");
            break;
        case '<':
            r += QLatin1String("&lt;");
            break;
        case '>':
            r += QLatin1String("&gt;");
            break;
        case '"':
            r += QLatin1String("&quot;");
            break;
        case '\'':
            r += QLatin1String("&apos;");
            break;
        case 0xAD:
        case 0xB0:
        case 0xB2:
            reference(c.unicode());
            break;
        // The reader joins the lines of a value with CR LF: only CR LF may stand as it is.
        case '\r':
            if (i + 1 < n && s.at(i + 1) == QLatin1Char('\n')) {
                r += kCRLF;
                ++i;
            } else {
                reference(c.unicode());
            }
            break;
        case '\n':
            reference(c.unicode());
            break;
        default:
            // What the code page cannot hold goes as a character reference, a pair of surrogates as one.
            if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
                reference(QChar::surrogateToUcs4(c, s.at(i + 1)));
                ++i;
            } else if (!Win1252::IsEncodable(c)) {
                reference(c.unicode());
            } else {
                r += c;
            }
        }
    }
    return r;
}

void TXMLExportBase::WriteHeaders()
{
    QFile &out = *XMLFileStream;
    WriteLn(out, QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLn(out, QStringLiteral("<root>"));
    if (OnBeforeFirstTag) {
        Log(OnLog, QStringLiteral("DBtoXML - OnBeforeFirstTag"));
        OnBeforeFirstTag(*this, out);
    }
    WriteLn(out, QStringLiteral("  <parameters>"));
    for (int i = 0; i < Params.Count(); ++i) {
        const QString name = Params.Names(i);
        WriteLn(out, QStringLiteral("    <") + name + QLatin1Char('>') + XMLString(Params.Values(name)) +
                         QStringLiteral("</") + name + QLatin1Char('>'));
    }
    WriteLn(out, QStringLiteral("  </parameters>"));
    WriteLn(out, QStringLiteral("<tables>"));
}

void TXMLExportBase::WriteFooters()
{
    QFile &out = *XMLFileStream;
    WriteLn(out, QStringLiteral("</tables>"));
    if (OnAfterLastTag) {
        Log(OnLog, QStringLiteral("DBtoXML - OnAfterLastTag"));
        OnAfterLastTag(*this, out);
    }
    WriteLn(out, QStringLiteral("</root>"));
}

QString TXMLExportBase::FieldText(const TField &field) const
{
    const TFieldType type = field.DataType();
    const bool dated = type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
    const TDateTime value = dated ? field.AsDateTime() : 0;
    switch (type) {
    case ftDate:
        return value > 0 ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), value) : QString();
    case ftTime:
        return value > 0 ? FormatDateTime(QStringLiteral("hh:nn:ss"), value) : QString();
    case ftDateTime:
    case ftTimeStamp: {
        if (value <= 0)
            return QString();
        const qint64 ms = std::llround((value - std::floor(value)) * 86400000.0);
        return FormatDateTime(ms > 999 ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : QStringLiteral("dd/mm/yyyy"), value);
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftBoolean:
        return field.AsString();
    default:
        if (IsBinary(type))
            return kBase64Prefix + QString::fromLatin1(field.AsBytes().toBase64());
        return XMLString(field.AsString());
    }
}

int TXMLExportBase::ExportTableContents(const QString &tableName, TDataSet &dataSet)
{
    QFile &out = *XMLFileStream;
    WriteLn(out, QStringLiteral("  <") + tableName + QLatin1Char('>'));
    int rows = 0;
    while (!dataSet.Eof()) {
        WriteLn(out, QStringLiteral("    <record>"));
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField &field = *dataSet.Field(i);
            if (field.AsString().isEmpty() || !ExportField(field.FieldName()))
                continue;
            const QString &name = field.FieldName();
            Write(out, QStringLiteral("      <") + name + QLatin1Char('>'));
            Write(out, FieldText(field));
            WriteLn(out, QStringLiteral("</") + name + QLatin1Char('>'));
        }
        WriteExtraInformation(dataSet);
        WriteLn(out, QStringLiteral("    </record>"));
        ++rows;
        dataSet.Next();
    }
    WriteLn(out, QStringLiteral("  </") + tableName + QLatin1Char('>'));
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------

void TXMLImportBase::OpenReadXMLFile(const QString &fileName)
{
    OpenXMLFile(fileName, amRead);
}

bool TXMLImportBase::AtEnd()
{
    return !XMLTextFile || XMLTextFile->Eof();
}

QString TXMLImportBase::FixXMLString(const QString &s)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString r = s;
    r.replace(QLatin1String("&lt;"), QLatin1String("<"));
    r.replace(QLatin1String("&gt;"), QLatin1String(">"));
    r.replace(QLatin1String("&quot;"), QLatin1String("\""));
    r.replace(QLatin1String("&apos;"), QLatin1String("'"));
    r.replace(QLatin1String("&shy;"), QString(QChar(0xAD)));
    r.replace(QLatin1String("&#173;"), QString(QChar(0xAD)));
    r.replace(QLatin1String("&deg;"), QString(QChar(0xB0)));
    r.replace(QLatin1String("&#176;"), QString(QChar(0xB0)));
    r.replace(QLatin1String("&sup2;"), QString(QChar(0xB2)));
    r.replace(QLatin1String("&#178;"), QString(QChar(0xB2)));
    r = DecodeCharacterReferences(r);
    r.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return r;
}

void TXMLImportBase::GetNextLine()
{
    if (AtEnd())
        return;
    CurrentLine = XMLTextFile->ReadLine();
    TagPos = Pos(QStringLiteral("<"), CurrentLine);
    const int close = Pos(QStringLiteral(">"), CurrentLine);
    if (TagPos > 0 && close > 0)
        CurrentTag = Copy(CurrentLine, TagPos + 1, close - TagPos - 1);
}

bool TXMLImportBase::EndOfTable()
{
    return CurrentTag == QLatin1Char('/') + TableName || AtEnd();
}

bool TXMLImportBase::EndOfAllTables()
{
    return CurrentTag == QLatin1String("/tables") || CurrentTag == QLatin1String("/parameters") || AtEnd();
}

bool TXMLImportBase::EndOfRecord()
{
    return CurrentTag == QLatin1String("/record") || CurrentTag == QLatin1String("/parameters") || AtEnd();
}

void TXMLImportBase::GetNextFieldLine()
{
    GetNextLine();
    if (EndOfRecord())
        return;
    CurrentValue.clear();
    if (CurrentTag.endsWith(QLatin1Char('/')))
        return;
    const QString closing = QStringLiteral("</") + CurrentTag + QLatin1Char('>');
    bool found = CurrentLine.contains(closing);
    while (!found && !AtEnd()) {
        const QString next = XMLTextFile->ReadLine();
        CurrentLine += kCRLF + next;
        found = next.contains(closing);
    }
    // The closing tag ends the (possibly joined) line.
    const int tagLength = int(CurrentTag.size());
    const int count = int(CurrentLine.size()) - TagPos - 2 * (tagLength + 2);
    CurrentValue = count > 0 ? FixXMLString(Copy(CurrentLine, TagPos + tagLength + 2, count)) : QString();
}

void TXMLImportBase::AddRecordToTable()
{
    Records.push_back(std::make_unique<TTableRecord>());
    CurrentRecord = Records.back().get();
    ++RecordCount;
}

void TXMLImportBase::AddFieldToRecord()
{
    if (CurrentRecord && !CurrentValue.isEmpty())
        CurrentRecord->Fields.append({CurrentTag, CurrentValue});
}

void TXMLImportBase::GetNextField()
{
    GetNextFieldLine();
    if (!EndOfRecord())
        AddFieldToRecord();
}

void TXMLImportBase::GetNextRecord()
{
    GetNextLine();
    if (EndOfTable())
        return;
    AddRecordToTable();
    do
        GetNextField();
    while (!EndOfRecord());
    if (CurrentRecord->FieldCount() == 0) {
        Records.pop_back();
        CurrentRecord = nullptr;
        --RecordCount;
    }
}

bool TXMLImportBase::FileContainsTableData()
{
    Params.Clear();
    while (!AtEnd()) {
        GetNextLine();
        if (CurrentTag == QLatin1String("tables"))
            return true;
        if (CurrentTag == QLatin1String("parameters")) {
            while (!AtEnd()) {
                GetNextFieldLine();
                if (SameText(CurrentTag, QStringLiteral("/parameters")))
                    break;
                Params.Add(CurrentTag + QLatin1Char('=') + CurrentValue);
            }
        }
    }
    return false;
}

bool TXMLImportBase::NextTable()
{
    Records.clear();
    CurrentRecord = nullptr;
    RecordCount = 0;
    GetNextLine();
    if (EndOfAllTables())
        return false;
    TableName = CurrentTag;
    if (RecordsOnDemand)
        return true;
    while (!EndOfTable())
        GetNextRecord();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------

TXMLSQLInfo::TXMLSQLInfo(const QString &text, const QString &orderBy) : Text(Trim(text)), OrderBy(Trim(orderBy)) {}

QString TXMLSQLInfo::GetOrderBy() const
{
    return OrderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + OrderBy;
}

// ---------------------------------------------------------------------------------------------------------------

namespace ovXMLDB {

bool DBtoXML(const QString &databaseName, const QString &fileName, TStringList *tables, const TOnLogEvent &onLog,
             const TOnProgressEvent &onProgress, TXMLDBType dbType, const TBeforeTableOpenEvent &onBeforeTableOpen)
{
    return DBtoXMLWithParams(databaseName, fileName, nullptr, tables, onLog, onProgress, dbType, onBeforeTableOpen);
}

bool DBtoXMLWithParams(const QString &databaseName, const QString &fileName, const TStringList *params,
                       TStringList *tables, const TOnLogEvent &onLog, const TOnProgressEvent &onProgress,
                       TXMLDBType dbType, const TBeforeTableOpenEvent &onBeforeTableOpen)
{
    return DBtoXMLEx(databaseName, fileName, params, tables, onLog, onProgress, dbType, nullptr, nullptr,
                     onBeforeTableOpen);
}

bool DBtoXMLEx(const QString &databaseName, const QString &fileName, const TStringList *params, TStringList *tables,
               const TOnLogEvent &onLog, const TOnProgressEvent &onProgress, TXMLDBType dbType,
               const TXMLExportTagEvent &onBeforeFirstTag, const TXMLExportTagEvent &onAfterLastTag,
               const TBeforeTableOpenEvent &onBeforeTableOpen)
{
    Log(onLog, QStringLiteral("DBtoXML - Begin - ") + databaseName + QStringLiteral(" to ") + fileName);
    TXMLExportBase exporter;
    struct TFinally {
        TXMLExportBase &exporter;
        const TOnLogEvent &onLog;
        ~TFinally()
        {
            try {
                exporter.CloseXMLFile();
                Log(onLog, QStringLiteral("DBtoXML - End"));
            } catch (...) {
            }
        }
    } finally{exporter, onLog};

    TDatabase *database = FindOpenDatabase(dbType, databaseName);
    TStringList tableNames;
    try {
        ListTables(*database, tableNames);
    } catch (const Exception &e) {
        Log(onLog,
            QStringLiteral("Warning: Refreshing database as failed to get TableNames (known bug)..") + e.Message());
        database->Close();
        database->Open();
        ListTables(*database, tableNames);
    }
    tableNames.Sort();

    exporter.OnLog = onLog;
    exporter.OnBeforeFirstTag = onBeforeFirstTag;
    exporter.OnAfterLastTag = onAfterLastTag;
    if (params)
        exporter.Params.Assign(*params);
    exporter.Params.SetValues(QStringLiteral("TimeStamp"), ovXML::XMLDateTimeToStr(Now()));
    exporter.CreateXMLFile(fileName);
    exporter.WriteHeaders();

    const std::unique_ptr<TQuery> query = MakeQuery(dbType, databaseName);
    const int n = tableNames.Count();
    const bool filtered = tables && tables->Count() > 0;
    for (int i = 0; i < n; ++i) {
        const QString name = tableNames[i];
        if (onProgress)
            onProgress(int(std::trunc(double(i) / n * 100)), i, n);
        const int listed = filtered ? tables->IndexOf(name) : -1;
        if (filtered && listed < 0)
            continue;
        QString sql = QStringLiteral("SELECT * FROM ") + Bracketed(name);
        try {
            if (listed >= 0 && tables->Objects(listed))
                sql += static_cast<const TXMLSQLInfo *>(tables->Objects(listed))->GetOrderBy();
            query->SetSQL(sql);
            if (onBeforeTableOpen) {
                onBeforeTableOpen(sql, *query, name);
                query->SetSQL(sql);
            }
            query->Open();
            const int rows = exporter.ExportTableContents(name, *query);
            query->Close();
            Log(onLog, QStringLiteral("Exported ") + name + QStringLiteral("     (") + QString::number(rows) +
                           QStringLiteral(" records)"));
        } catch (const Exception &e) {
            Log(onLog, QStringLiteral("Export Failed - ") + e.Message() + QStringLiteral(" -- ") + sql);
            throw;
        }
    }
    exporter.WriteFooters();
    return true;
}

namespace {

// Empties one table and fills it from the file's records, inside one transaction of its own (or the caller's),
// so a table is never left half emptied.
void ImportTable(TXMLDBImport &importer, TDatabase &database, TQuery &query, const QString &fileName,
                 const QString &table, const TOnLogEvent &onLog, const TBeforeTableClearEvent &onBeforeTableClear,
                 const TBeforeRecordInsertEvent &onBeforeRecordInsert)
{
    const bool ownTransaction = !database.InTransaction();
    if (ownTransaction)
        database.StartTransaction();
    try {
        const QString select = QStringLiteral("SELECT TOP 1 * FROM ") + Bracketed(table);
        query.Close();
        query.SetSQL(select);
        query.SetRequestLive(true);
        query.Open();
        QString clear = QStringLiteral("DELETE FROM ") + Bracketed(table);
        if (onBeforeTableClear)
            onBeforeTableClear(clear, query, fileName);
        database.Execute(clear);
        query.Close();
        query.Open();

        struct TBufferScope {
            TQuery &query;
            ~TBufferScope()
            {
                try {
                    query.Cancel();
                    query.Close();
                } catch (...) {
                }
            }
        } scope{query};
        if (query.IsEmpty())
            query.Insert();
        else
            query.Edit();
        // Counters come back with their values, so that keys other tables hold stay valid; a row without one
        // gets the engine's next number.
        for (int i = 0; i < query.FieldCount(); ++i)
            query.Field(i)->SetReadOnly(false);

        int rows = 0;
        QString lastInsert;
        while (!importer.EndOfAllTables() && !importer.EndOfTable()) {
            importer.Records.clear();
            importer.CurrentRecord = nullptr;
            importer.RecordCount = 0;
            importer.GetNextRecord();
            if (!importer.CurrentRecord)
                continue;
            try {
                for (int i = 0; i < query.FieldCount(); ++i)
                    query.Field(i)->Clear();
                for (const TFieldDefinition &def : importer.CurrentRecord->Fields) {
                    TField *field = query.FindField(def.FieldName);
                    if (!field)
                        continue;
                    try {
                        if (!SetFieldFromText(*field, def.FieldValue))
                            Log(onLog, QStringLiteral("Unreadable date or time \"%1\" in %2.%3 left empty")
                                           .arg(def.FieldValue, fileName, def.FieldName));
                    } catch (const EDatabaseError &) {
                        field->Clear();
                    } catch (const EConvertError &) {
                        field->Clear();
                    }
                }
                if (onBeforeRecordInsert)
                    onBeforeRecordInsert(query);
                lastInsert = ovDBUtil::BuildInsertSQLFromDataset(table, query, QStringLiteral("[]"));
                InsertRow(database, table, query);
                ++rows;
            } catch (const Exception &e) {
                const QString message = QStringLiteral("Error adding record ") + QString::number(rows + 1) +
                                        QStringLiteral(" to ") + fileName + QStringLiteral(" - ") + e.Message();
                Log(onLog, message);
                if (!lastInsert.isEmpty())
                    Log(onLog, lastInsert);
                if (!g_continueOnError)
                    throw Exception(message);
            }
        }
        Log(onLog, QStringLiteral("Imported ") + fileName + QStringLiteral("     (") + QString::number(rows) +
                       QStringLiteral(" records)"));
    } catch (...) {
        if (ownTransaction && database.InTransaction())
            database.Rollback();
        throw;
    }
    if (ownTransaction)
        database.Commit();
}

} // namespace

bool XMLtoDB(const QString &fileName, const QString &databaseName, TStringList *tables, const TOnLogEvent &onLog,
             const TOnProgressEvent &onProgress, TXMLDBType dbType, const TBeforeTableClearEvent &onBeforeTableClear,
             const TBeforeRecordInsertEvent &onBeforeRecordInsert)
{
    TStringList params;
    return XMLtoDBWithParams(fileName, databaseName, tables, onLog, onProgress, &params, dbType, onBeforeTableClear,
                             onBeforeRecordInsert);
}

bool XMLtoDBWithParams(const QString &fileName, const QString &databaseName, TStringList *tables,
                       const TOnLogEvent &onLog, const TOnProgressEvent &onProgress, TStringList *params,
                       TXMLDBType dbType, const TBeforeTableClearEvent &onBeforeTableClear,
                       const TBeforeRecordInsertEvent &onBeforeRecordInsert)
{
    Log(onLog, QStringLiteral("XMLtoDB - Begin - ") + fileName + QStringLiteral(" to ") + databaseName);
    if (params)
        params->Clear();
    Log(onLog, dbType == dbOlvenmar ? QStringLiteral("Using TovQuery") : QStringLiteral("Using TQuery"));
    TDatabase *database = FindOpenDatabase(dbType, databaseName);

    TXMLDBImport importer;
    importer.RecordsOnDemand = true;
    try {
        importer.OpenReadXMLFile(fileName);
        const bool hasTables = importer.FileContainsTableData();
        if (params)
            params->Assign(importer.Params);
        if (!hasTables) {
            importer.CloseXMLFile();
            return true;
        }

        TStringList databaseTables;
        ListTables(*database, databaseTables);
        if (auto *ovDatabase = dynamic_cast<TovDatabase *>(database))
            ovDatabase->SetFilterIDActive(false);
        databaseTables.Sort();
        if (tables)
            tables->Sort();
        TStringList &listed = tables && tables->Count() > 0 ? *tables : databaseTables;

        const std::unique_ptr<TQuery> query = MakeQuery(dbType, databaseName);
        while (!importer.AtEnd() && importer.NextTable()) {
            const QString name = importer.TableName;
            const int idx = listed.IndexOf(name);
            if (idx >= 0 && onProgress)
                onProgress(int(std::trunc(double(idx) / listed.Count() * 100)), idx, listed.Count());
            if (listed.Count() > 0 && idx < 0) {
                while (!importer.EndOfTable() && !importer.EndOfAllTables())
                    importer.GetNextLine();
                continue;
            }
            // Names from the file reach SQL only as the database's own table names.
            const int known = databaseTables.IndexOf(name);
            if (known < 0)
                throw EDatabaseError(QStringLiteral("Table %1 does not exist in %2").arg(name, databaseName));
            ImportTable(importer, *database, *query, name, databaseTables[known], onLog, onBeforeTableClear,
                        onBeforeRecordInsert);
        }
        importer.CloseXMLFile();
        Log(onLog, QStringLiteral("XMLtoDB - End"));
    } catch (const Exception &e) {
        Log(onLog, QStringLiteral("Fatal Error: ") + e.Message());
        try {
            importer.CloseXMLFile();
        } catch (...) {
        }
        throw;
    }
    return true;
}

TDateTime XMLGetFileTimeStamp(const QString &fileName)
{
    if (!FileExists(fileName))
        CannotOpen(fileName);
    TextFiles::TTextReader reader(fileName);
    const QString open = QStringLiteral("<TimeStamp>"), close = QStringLiteral("</TimeStamp>");
    while (!reader.Eof()) {
        const QString line = reader.ReadLine();
        const qsizetype start = line.indexOf(open);
        if (start < 0)
            continue;
        const qsizetype end = line.indexOf(close);
        if (end < 0)
            break;
        return ovXML::XMLStrToDateTime(line.mid(start + open.size(), end - start - open.size()));
    }
    throw Exception(QStringLiteral("No, or incorrect timestamp"));
}

void XMLSetContinueOnError(bool value)
{
    g_continueOnError = value;
}

bool FieldFromFileText(TField &field, const QString &text)
{
    return SetFieldFromText(field, text);
}

} // namespace ovXMLDB
