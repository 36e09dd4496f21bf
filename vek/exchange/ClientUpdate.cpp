/*
 * Writes a remote's new and edited rows to an XML update file, and finds the XML file in whatever
 * the user chose for reading. CreateClientUpdateFile drives the writer: the edited keys are loaded
 * first, then the header is written, then each table's rows, with RecordChanged as the test of
 * which rows count as changed. That test needs the key and ID columns BeginTable loads for the
 * table in hand. HeaderLine and LineValue are the two sides of the header's one-line format, and
 * Flags carries the switches between reading one file's header and writing another's.
 */
#include "vek/exchange/ClientUpdate.h"

#include "platform/db/DBTables.h"
#include "platform/zip/Zip.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ListExport.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace ClientExchange {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

QString Flag(bool Value)
{
    return Value ? S("1") : S("0");
}

// Treats "0" like a missing number, so WriteHeaders falls back to this database's own IDs in both
// cases.
bool EmptyOrZero(const QString &Text)
{
    return Text.trimmed().isEmpty() || Text.trimmed() == S("0");
}

} // namespace

// Value is written as given, with no escaping: the name "clientid" and the value "7" give "
// <clientid>7</clientid>".
QString HeaderLine(const QString &Name, const QString &Value)
{
    return S("  <") + Name + QLatin1Char('>') + Value + S("</") + Name + QLatin1Char('>');
}

// Gives an empty text when the opening tag is not on the line, and the rest of the line when only
// the closing tag is missing.
QString LineValue(const QString &Line, const QString &Tag)
{
    const QString open = QLatin1Char('<') + Tag + QLatin1Char('>');
    const qsizetype start = Line.indexOf(open);
    if (start < 0)
        return {};
    // In "  <clientid>7</clientid>" the opening tag starts at 2 and is 10 long, so the value
    // starts at 12; the closing tag is found at 13, which leaves the one character "7".
    const qsizetype from = start + open.size();
    const qsizetype end = Line.indexOf(S("</") + Tag + QLatin1Char('>'), from);
    return pt_XMLBase::TXMLImportBase::XMLUnescape(end < 0 ? Line.mid(from) : Line.mid(from, end - from));
}

// One object for the whole program run: ClientRefresh sets it from a file's header, and the update
// file written later repeats two of its values.
TExchangeFlags &Flags()
{
    static TExchangeFlags flags;
    return flags;
}

TXMLExportClient::TXMLExportClient()
{
    // Takes the ID limit that RecordChanged measures rows against, so Formulae must already hold
    // the values of the last log-out when the writer is created.
    const auto q = dbUtil::OpenBoundQuery(S("Select ExportedPrimaryID, ExportedID from Formulae"), {});
    if (!q->IsEmpty()) {
        ExportedPrimaryID = q->Field(0)->AsInteger();
        ExportedID = q->Field(1)->AsInteger();
    }
}

void TXMLExportClient::WriteHeaders()
{
    QString databaseID, clientID;
    const auto q = dbUtil::OpenBoundQuery(S("Select ExportedDBID, ExportedClientID, ExportedPrimaryID, ExportedID "
                                            "from Formulae"),
                                          {});
    QString primaryID = S("0"), exportedID = S("0");
    if (!q->IsEmpty()) {
        databaseID = q->Field(0)->AsString().trimmed();
        clientID = q->Field(1)->AsString().trimmed();
        primaryID = QString::number(q->Field(2)->AsInteger());
        exportedID = QString::number(q->Field(3)->AsInteger());
    }
    // Formulae may hold no IDs from a log-out; the header then names this database and the current
    // client instead.
    if (EmptyOrZero(databaseID))
        databaseID = Global::GetUniqueDataBaseID().trimmed();
    if (EmptyOrZero(clientID))
        clientID = QString::number(AppContext::Current.Session.CurrentClientID);
    const bool vitOnly = ViticultureOnly::IsVitOnlyDataset(AppContext::Current.Session.CurrentClientID);
    // The promotion flag is looked up for a viticulture-only dataset alone; for others it is
    // written as 0.
    const bool promoted = vitOnly && ViticultureOnly::VitiGetConfigFlag(S("VitOnlyPromoted"));
    // Every character of the remote's work is kept for the master's log-in.
    Utf8 = true;
    // Utf8 has to be set before this first line, so that the text written agrees with the encoding
    // declared here.
    WriteLine(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    WriteLine(S("<root>"));
    WriteLine(HeaderLine(S("databaseid"), databaseID));
    WriteLine(HeaderLine(S("clientid"), clientID));
    WriteLine(HeaderLine(S("primaryid"), primaryID));
    WriteLine(HeaderLine(S("exportedid"), exportedID));
    WriteLine(HeaderLine(S("lsedit"), Flag(Flags().LSEdit)));
    WriteLine(HeaderLine(S("isvitonly"), Flag(vitOnly)));
    WriteLine(HeaderLine(S("isvitpromoted"), Flag(promoted)));
    WriteLine(HeaderLine(S("remotekeeplsedit"), Flag(Flags().RemoteKeepLSEdit)));
    WriteContactDetails();
    // Ends the header. Readers stop looking for header values at this tag, and ClientFileProblem
    // accepts the file only if exportedid comes before it.
    WriteLine(S("  <tables>"));
}

QString TXMLExportClient::ExportValue(TFieldType Type, const QVariant &Value)
{
    if (Type == ftDateTime || Type == ftTimeStamp) {
        const QString date = ColumnText(ftDate, Value);
        // An empty date gives an empty text, so a time never stands alone after a blank.
        return date.isEmpty() ? date : date + QLatin1Char(' ') + ColumnText(ftTime, Value);
    }
    return ColumnText(Type, Value);
}

// Both the loading of the edit log and the test of a row build their key here, so the two always
// have the same form. The key values themselves keep their case.
QString TXMLExportClient::EditedKey(const QString &Table, const QString &Keys)
{
    // Table names compare without regard to case; the separator keeps "Farms"+"12" apart from "Farms1"+"2".
    return Table.trimmed().toLower() + QChar(0x1F) + Keys;
}

// Takes the edits only; deletions reach the file as rows of EditDelete, which RecordChanged always
// lets through. NewKeyValues is used because the row is looked up by the key it has now.
void TXMLExportClient::LoadEditedKeys()
{
    FEditedKeys.clear();
    const auto q =
        dbUtil::OpenBoundQuery(S("SELECT TableName, NewKeyValues FROM EditDelete WHERE EditOrDelete = 'E'"), {});
    for (q->First(); !q->Eof(); q->Next())
        FEditedKeys.insert(EditedKey(q->Field(0)->AsString(), q->Field(1)->AsString()));
}

// The FieldName order fixes the order in which GetKeyValues joins the keys, and that must agree
// with the key texts in the edit log. A different order would leave edited rows with several keys
// unfound.
void TXMLExportClient::LoadTableFieldList(const QString &TableName)
{
    KeyFields.clear();
    IDFields.clear();
    try {
        const auto q =
            dbUtil::OpenBoundQuery(S("Select * from FieldList where TableName = :T Order by TableName, FieldName"),
                                   {{S("T"), TableName}}, S("VEKQueriesLocal"));
        for (q->First(); !q->Eof(); q->Next()) {
            const QString field = q->FieldByName(S("FieldName"))->AsString();
            if (q->FieldByName(S("IsKey"))->AsBoolean())
                KeyFields << field;
            if (q->FieldByName(S("IsID"))->AsBoolean())
                IDFields << field;
        }
    } catch (const std::exception &) {
        // The lists stay as far as they were read.
    }
}

namespace {

// Ignores case, since names from FieldList may be written differently from the table's columns; -1
// when the row has no such column.
int FieldIndex(const TRowReader &Dataset, const QString &Name)
{
    for (int i = 0; i < Dataset.FieldCount(); ++i)
        if (Dataset.FieldName(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString KeyText(const QVariant &Value)
{
    if (Value.isNull() || !Value.isValid())
        return {};
    // A whole number held as a double is written without a fraction, so 12.0 gives "12" and can
    // match a logged key; 12.5 goes on to the general conversion.
    if (Value.typeId() == QMetaType::Double) {
        const double d = Value.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return Value.toString();
}

} // namespace

QString TXMLExportClient::GetKeyValues(TRowReader &Dataset) const
{
    QString keys;
    for (const QString &name : KeyFields) {
        const int i = FieldIndex(Dataset, name);
        if (i < 0)
            continue;
        const QString text = KeyText(Dataset.Value(i));
        // The separator is added only once there is text before it: 12 and 2004 give "12;2004",
        // while an empty first key followed by 5 gives just "5".
        if (!keys.isEmpty())
            keys += QLatin1Char(';');
        keys += text;
    }
    return keys;
}

// Tries the cheapest tests first: tables written whole, then IDs drawn since the log-out, then the
// edit log. A row that passes none of them stays out of the file.
bool TXMLExportClient::RecordChanged(const QString &TableName, TRowReader &Dataset)
{
    if (WholeTables.contains(TableName, Qt::CaseInsensitive) ||
        TableName.compare(S("EditDelete"), Qt::CaseInsensitive) == 0)
        return true;
    // Any ID column will do, not just a key, so an older row that points to a new record is
    // written too.
    for (const QString &name : IDFields) {
        const int i = FieldIndex(Dataset, name);
        if (i < 0)
            continue;
        const QVariant v = Dataset.Value(i);
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        // The limit itself counts as new: with ExportedPrimaryID at 5000 a row with ID 5000 is
        // written, and one with 4999 only if the edit log names it.
        if (!v.isNull() && ok && id >= qint64(ExportedPrimaryID))
            return true;
    }
    return FEditedKeys.contains(EditedKey(TableName, GetKeyValues(Dataset)));
}

// Must run before the table's rows are tested, or RecordChanged would use the columns of the
// previous table.
void TXMLExportClient::BeginTable(const QString &TableName)
{
    LoadTableFieldList(TableName);
}

void CreateClientUpdateFile(const TUpdateFileHost &Host)
{
    QStringList tables = ClientLogOut::ListedTables(S("IsDMRemoteUpdateExcluded <> 0"));
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    if (Host.Activity)
        Host.Activity(S("Data Export"));
    if (Host.Progress)
        Host.Progress->setProgress(0);
    ListExport::UpdateFieldsOnExport(tables, {S("mergejobno"), S("URI")}, nullptr);
    QStringList catalogue;
    for (const TableObjects::TTableObject &o : Host.Catalogue)
        catalogue << o.TableName;
    {
        // The block ends the writer's life before the XML file is zipped and removed below.
        TXMLExportClient writer;
        // Makes RecordChanged accept every row the catalogue tables' queries return, changed or
        // not.
        writer.WholeTables = catalogue;
        // Both loops step once per entry, written or not, so 40 tables and 5 catalogue entries
        // make 45 steps.
        if (Host.Progress)
            Host.Progress->setMaximum(int(tables.size() + Host.Catalogue.size()));
        writer.CreateXMLFile(Host.XMLFile);
        writer.LoadEditedKeys();
        writer.WriteHeaders();
        const auto write = [&writer](const QString &Table, const QString &SQL) {
            TQuery query;
            query.SetDatabaseName(dbUtil::CurrentDataAlias);
            query.SetSQL(SQL);
            TRowReader rows(query);
            writer.ExportTableContents(Table, rows);
        };
        for (const TableObjects::TTableObject &o : Host.Catalogue) {
            if (writer.TableExists(o.TableName, dbUtil::CurrentDataAlias)) {
                // The plain select stands for tables exported whole; for the others GetListSQL is
                // given the chance to put its own query in its place.
                QString sql = S("Select * from [") + o.TableName + QLatin1Char(']');
                if (!o.ExportWholeTable)
                    ListExport::GetListSQL(o.TableName, sql);
                write(o.TableName, sql);
            }
            if (Host.Progress)
                Host.Progress->step();
        }
        for (const QString &table : tables) {
            // A table that is also in the catalogue was written by the first loop and must not
            // appear twice.
            if (!catalogue.contains(table, Qt::CaseInsensitive) &&
                writer.TableExists(table, dbUtil::CurrentDataAlias)) {
                QString sql;
                ListExport::GetListSQL(table, sql);
                write(table, sql);
            }
            if (Host.Progress)
                Host.Progress->step();
            Global::RefreshActiveForm(false);
        }
        writer.WriteFooters();
        writer.CloseXMLFile();
    }
    if (!Flags().RemoteKeepLSEdit) {
        // The remote's livestock data entry stops until its next refresh.
        Global::LoadLoggedOutState();
        // The state is loaded just before, so that LoggedOut is passed back unchanged and only the
        // second value is switched off.
        Global::SetLoggedOutState(Global::LoggedOut(), false);
    }
    // The place is filled with nothing and the blank trimmed, so the label reads " Writing :".
    if (Host.Label)
        Host.Label(S(" ") + S("Writing %1").arg(QString()).trimmed() + S(" :"));
    if (!Host.ZipFile.isEmpty()) {
        Zip::TZipWriter zip(Host.ZipFile);
        // Stored under the bare file name, because ExchangeFileFromChosen refuses a member name
        // with a folder in it.
        zip.AddFile(QFileInfo(Host.XMLFile).fileName(), Host.XMLFile);
        zip.Commit([&Host](double Fraction) {
            // Uses the same bar again from its start: half the archive written with a maximum of
            // 45 shows 22.
            if (Host.Progress)
                Host.Progress->setProgress(int(Fraction * Host.Progress->maximum()));
        });
        // Runs only after Commit has returned, so an error while zipping leaves the XML file in
        // place.
        QFile::remove(Host.XMLFile);
    }
}

// Gives the path to read: the chosen file itself, or the one XML file of an archive extracted into
// PrivateFolder. Cap applies to archives only. An archive with no XML file, or with more than one,
// raises.
QString ExchangeFileFromChosen(const QString &Chosen, const QString &PrivateFolder, qint64 Cap)
{
    if (!Chosen.endsWith(S(".zip"), Qt::CaseInsensitive))
        return Chosen;
    const QList<Zip::TZipMember> members = Zip::ListMembers(Chosen);
    int found = -1;
    for (const Zip::TZipMember &m : members) {
        if (m.IsFolder || !m.Name.endsWith(S(".xml"), Qt::CaseInsensitive))
            continue;
        if (found >= 0)
            throw Zip::EZipError(S("The archive %1 holds more than one XML file.").arg(Chosen));
        // Holds the member's own index as the archive counts it, not its place in this list, which
        // is why the member is searched for again below.
        found = m.Index;
    }
    if (found < 0)
        throw Zip::EZipError(S("The archive %1 holds no XML file.").arg(Chosen));
    const Zip::TZipMember &member =
        *std::find_if(members.begin(), members.end(), [found](const Zip::TZipMember &m) { return m.Index == found; });
    // The name becomes a file name in PrivateFolder, so it must have no folder part:
    // "sub/update.xml" is refused, and so is any name containing two dots in a row.
    if (member.Name.contains(QLatin1Char('/')) || member.Name.contains(QLatin1Char('\\')) ||
        member.Name.contains(S("..")) || !Zip::IsSafeMemberName(member.Name))
        throw Zip::EZipError(
            S("The archive %1 holds its XML file under the name %2, which is not accepted.").arg(Chosen, member.Name));
    if (member.Size > Cap)
        throw Zip::EZipTooLarge(S("The XML file in the archive %1 is larger than %2 bytes.").arg(Chosen).arg(Cap));
    const QString target = QDir(PrivateFolder).filePath(member.Name);
    Zip::TExtractOptions options;
    // The size tested above is only what the archive states, so the extraction is held to the same
    // limit.
    options.SizeCap = Cap;
    Zip::ExtractMember(Chosen, found, target, options);
    return target;
}

} // namespace ClientExchange
