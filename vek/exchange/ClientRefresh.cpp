/*
 * Replaces the tables of a client database with the rows of a log-out file. RefreshClientData sets
 * two local Formulae values aside, checks the file and then, in one transaction, has
 * ImportAllTables read the header and hand each wanted table to ReplaceTable. These steps share
 * one reading position in the file (CurrentTag, CurrentLine, TableName), so each must leave it
 * where the next expects it: the header reader on the tables tag, the row loop on a closing tag.
 * The local values go back only once the tables are in, since Formulae may be among those
 * replaced.
 */
#include "vek/exchange/ClientRefresh.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/ClientLogOut.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ClientUpdate.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The text between a line's first tag and its closing tag.

bool FlagValue(const QString &Text)
{
    // Only text that reads as the number 1 counts as set: " 1 " gives true, while "0", "True" and
    // an empty value give false.
    bool ok = false;
    return Text.trimmed().toInt(&ok) == 1 && ok;
}

// A file cut short anywhere lacks its closing lines: checked before anything is replaced.
void CheckWholeFile(const QString &FileName)
{
    if (const QString problem = ClientRefresh::ClientFileProblem(FileName); !problem.isEmpty())
        throw Exception(problem);
}

} // namespace

TXMLImportClient::TXMLImportClient()
{
    // ReplaceTable clears Records before each read and takes the last entry as the row to write,
    // so it depends on this reading mode.
    OneRecordAtATime = true;
}

bool TXMLImportClient::FileContainsTableData()
{
    // The flags outlive this object, so the two vit flags are cleared for a header that lacks
    // them. LSEdit and RemoteKeepLSEdit are not cleared and keep their earlier values when the
    // header has no line for them.
    ExportedID = 0;
    ClientExchange::TExchangeFlags &flags = ClientExchange::Flags();
    flags.IsVitOnly = false;
    flags.IsVitPromoted = false;
    ContactDetails.clear();
    while (!Eof()) {
        GetNextLine();
        const QString tag = CurrentTag;
        // Stops on the tables line itself, so that NextTable goes on from there; a header line
        // placed after it would not be read here.
        if (tag == S("tables"))
            return true;
        const QString value = ClientExchange::LineValue(CurrentLine, tag).trimmed();
        if (tag == S("exportedid")) {
            bool ok = false;
            ExportedID = value.toInt(&ok);
            if (!ok)
                ExportedID = 0;
        } else if (tag == S("lsedit")) {
            flags.LSEdit = FlagValue(value);
        } else if (tag == S("isvitonly")) {
            flags.IsVitOnly = FlagValue(value);
        } else if (tag == S("isvitpromoted")) {
            flags.IsVitPromoted = FlagValue(value);
        } else if (tag == S("remotekeeplsedit")) {
            flags.RemoteKeepLSEdit = FlagValue(value);
        } else if (tag == S("contactdetails")) {
            // Only the first contact record is read. Its values are kept untrimmed, unlike the
            // other header values, so the childname comparison in ImportAllTables counts spaces
            // too.
            GetNextLine(); // the record's opening line
            while (!Eof()) {
                GetNextLine();
                if (CurrentTag == S("/record"))
                    break;
                ContactDetails.push_back({CurrentTag, ClientExchange::LineValue(CurrentLine, CurrentTag)});
            }
        }
    }
    return false;
}

// Has to run before ImportAllTables, which may replace the Formulae row. With no row there,
// FHasCounters stays false and RestoreLocalCounters does nothing.
void TXMLImportClient::SaveLocalCounters()
{
    FHasCounters = false;
    const auto q = dbUtil::OpenBoundQuery(S("Select * from Formulae"), {});
    if (q->IsEmpty())
        return;
    FHasCounters = true;
    if (TField *f = q->FindField(S("SundID")))
        FSundID = f->Value();
    if (TField *f = q->FindField(S("SystemFlags")))
        FSystemFlags = f->Value();
}

void TXMLImportClient::RestoreLocalCounters()
{
    if (!FHasCounters)
        return;
    dbUtil::ExecBoundSQL(S("UPDATE Formulae SET SundID = :S, SystemFlags = :F"),
                         {{S("S"), FSundID}, {S("F"), FSystemFlags}});
}

bool TXMLImportClient::ReplaceTable(TProgress *Progress)
{
    TargetQuery->Close();
    // Any failure from here on ends the refresh: the transaction takes back every table replaced so far.
    dbUtil::ExecBoundSQL(S("DELETE From [") + TableName + QLatin1Char(']'), {});
    const QString sql = S("select * from [") + TableName + QLatin1Char(']');
    try {
        TargetQuery->SetSQL(sql);
        // Append and Post below need an editable result, which is also why the query is a plain
        // select on one table.
        TargetQuery->SetRequestLive(true);
        TargetQuery->Open();
    } catch (const std::exception &E) {
        LogError(S("Opening table - ") + TableName, sql, QString::fromUtf8(E.what()));
        return false;
    }
    // Closes the query on every way out from here, including the exception raised by refuse.
    const auto close = qScopeGuard([this] { TargetQuery->Close(); });
    // Logs the row and then always throws, so nothing after a call to it runs for that row.
    const auto refuse = [this](const QStringList &Values, const QString &Error) {
        LogError(S("Writing to table") + S(" : ") + TableName, Values.join(S(", ")), Error);
        // The three texts go into one arg call, which fills all the places in a single pass: a
        // field value that itself contains "%1" is shown as it is and not filled in.
        throw Exception(S("The refresh stopped at a row of the table %1 that could not be written, and nothing was "
                          "changed.\n\n%2\n\n%3")
                            .arg(TableName, Error, Values.join(S(", "))));
    };
    while (!IsEndOfTable() && !IsEndOfTables()) {
        // Lets a click on the stop button be handled during the loop, so that isCancelled can turn
        // true.
        QCoreApplication::processEvents();
        if (Progress && Progress->isCancelled())
            return false;
        ClearRecords();
        ReadNextRecord();
        if (Records.empty()) {
            // An empty Records can also mean that the read met the closing tag instead of a row,
            // so the end is tested again before going on.
            if (IsEndOfTable() || IsEndOfTables())
                break;
            continue; // a record without elements
        }
        // Records keeps ownership; this pointer is good only until the next ClearRecords, and it
        // is reset after the loop.
        CurrentRecord = Records.back().get();
        TargetQuery->Append();
        QStringList values;
        for (const pt_XMLBase::TFieldDefinition &f : CurrentRecord->Fields) {
            // Gathered before the field is written, so an error message shows the row up to and
            // including the value that failed.
            values << f.FieldName + S(" = ") + f.FieldValue;
            // A column of the file that the table does not have is passed over without an error.
            TField *field = TargetQuery->FindField(f.FieldName);
            if (!field)
                continue;
            try {
                if (field->DataType() == ftAutoInc) {
                    // The refresh keeps the master's counters' values (AutoRecID and the like).
                    field->SetReadOnly(false);
                    field->SetText(f.FieldValue.trimmed());
                } else {
                    WriteFieldValue(field, f.FieldValue);
                }
            } catch (const std::exception &E) {
                TargetQuery->Cancel();
                refuse(values, f.FieldName + S(": ") + QString::fromUtf8(E.what()));
            }
        }
        try {
            TargetQuery->Post();
            ++InsertedCount;
        } catch (const std::exception &E) {
            // A failed Post may or may not leave the query in insert or edit state, and only in
            // those is there a pending row to cancel.
            if (TargetQuery->State() == dsInsert || TargetQuery->State() == dsEdit)
                TargetQuery->Cancel();
            refuse(values, QString::fromUtf8(E.what()));
        }
    }
    CurrentRecord = nullptr;
    return true;
}

bool TXMLImportClient::ImportAllTables(TProgress *Progress)
{
    QStringList tables = ClientLogOut::ListedTables(S("IsDMRemoteRefreshExcluded <> 0"));
    // Lower case here and in the test below makes the match ignore case: "Farms" in the file finds
    // "farms" in the list.
    for (QString &t : tables)
        t = t.toLower();
    tables.sort();
    if (Progress) {
        // Kept at 1 or more, so that a list of no or one table still gives the bar a range; 40
        // tables give 39.
        Progress->setMaximum(std::max<int>(1, int(tables.size()) - 1));
        Progress->setProgress(0);
    }
    const auto full = qScopeGuard([Progress] {
        if (Progress)
            Progress->setProgress(Progress->maximum());
    });
    if (!FileContainsTableData())
        return true;
    const QString current = MultiClient::GetCurrentClientName();
    // Asks only when the file's childname differs from the current client's name, and at most
    // once, because the loop ends after a yes.
    for (const pt_XMLBase::TFieldDefinition &d : ContactDetails) {
        if (d.FieldName != S("childname") || d.FieldValue == current)
            continue;
        const QString text = S("You are about to overwrite dataset(s).") + S("\n\n") +
                             S("Incoming Data from ...\n\n%1\n\n... will replace all information for ...\n\n%2")
                                 .arg(d.FieldValue, current) +
                             S("\n\n") + S("Do you wish to proceed?");
        if (VekMessage::AskYesNoNoDefault(S("Refresh Data"), S("Confirmation"), text, VekMessage::mkQuestion,
                                          VekMessage::taCenter) != VekMessage::mrYes)
            return false;
        break;
    }
    while (NextTable() != 0) {
        if (!tables.contains(TableName.toLower())) {
            LogError(QString(), TableName + S(" : Table skipped - Not required or does not exist in Database."),
                     QString());
            // Reads past the unwanted table's rows, so that NextTable starts at the following
            // table.
            while (!Eof()) {
                GetNextLine();
                if (IsEndOfTable() || IsEndOfTables())
                    break;
            }
        } else if (!ReplaceTable(Progress)) {
            return false;
        }
        if (Progress)
            Progress->step();
        Global::RefreshActiveForm(false);
    }
    // NextTable giving 0 does not by itself show that the tables were closed properly; the last
    // tag read does.
    if (CurrentTag != S("/tables")) {
        // A file cut short would leave its last table part-replaced.
        LogError(S("The file ends before its tables do"), TableName, QString());
        throw Exception(S("The file \"%1\" ends before its tables do: it is not whole, and nothing was changed.")
                            .arg(XMLFile.fileName()));
    }
    // Written after the tables, as a Formulae row from the file would otherwise replace the number
    // again.
    dbUtil::ExecBoundSQL(S("Update Formulae Set ExportedID = :E"), {{S("E"), ExportedID}});
    return true;
}

namespace ClientRefresh {

QString ClientFileProblem(const QString &FileName)
{
    switch (pt_XMLBase::CheckTableFile(FileName)) {
    case pt_XMLBase::TTableFile::Whole: {
        // A client's log-out and update files carry their log-out number in the header, before the tables.
        QFile file(FileName);
        // Only the first 65536 bytes are searched, so the header must fit in them. A file that
        // cannot be opened gives an empty head and is refused like any other file without the
        // number.
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(65536) : QByteArray();
        const qsizetype tables = head.indexOf("<tables>");
        if (tables >= 0 && head.left(tables).contains("<exportedid>"))
            return {};
        break;
    }
    case pt_XMLBase::TTableFile::CutShort:
        return S("The file \"%1\" ends before its tables do: it is not whole, and nothing was changed.").arg(FileName);
    case pt_XMLBase::TTableFile::NotATableFile:
        break;
    }
    // Reached both by files of another kind and by whole table files with no log-out number ahead
    // of their tables.
    return S("The file \"%1\" is not a client file: nothing was changed.").arg(FileName);
}

bool RefreshClientData(const QString &FileName, TProgress *Progress)
{
    TXMLImportClient importer;
    importer.SaveLocalCounters();
    importer.CreateImportLog();
    // Declared before the guard of the XML file and so run after it: the log is still open while
    // the file is being closed.
    const auto log = qScopeGuard([&importer] { importer.CloseImportLog(); });
    importer.WriteLogLine(S("Import Log for ") + MultiClient::GetCurrentClientName());
    importer.WriteLogLine(S("Date Imported : ") + SysUtils::DateToStr(SysUtils::Date()));
    // Throws before the file is opened for import and before the transaction starts, so a refusal
    // has no table to take back.
    CheckWholeFile(FileName);
    importer.OpenReadXMLFile(FileName);
    const auto close = qScopeGuard([&importer] { importer.CloseXMLFile(); });
    // All or nothing: the tables, the kept counters, the log-out number and the emptied logs.
    return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&importer, Progress] {
        if (!importer.ImportAllTables(Progress))
            return false;
        importer.RestoreLocalCounters();
        dbUtil::ExecBoundSQL(S("DELETE from [EditDelete]"), {});
        // Removes the records of the current client only; those of other clients stay.
        dbUtil::ExecBoundSQL(S("delete from backuplog where ClientID = :C"),
                             {{S("C"), AppContext::Current.Session.CurrentClientID}});
        return true;
    });
}

} // namespace ClientRefresh
