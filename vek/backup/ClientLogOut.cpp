#include "vek/backup/ClientLogOut.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace ClientLogOut {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

QString Element(const QString &Indent, const QString &Name, const QString &Value)
{
    return Indent + QLatin1Char('<') + Name + QLatin1Char('>') + Value + S("</") + Name + QLatin1Char('>');
}

} // namespace

bool TXMLLogOut::ExportField(const QString &FieldName)
{
    return FieldName.compare(S("systemflags"), Qt::CaseInsensitive) != 0;
}

void TXMLLogOut::WriteHeaders()
{
    QString client;
    Global::GetCurrentClientInfo(0, 0, client);
    const bool vitOnly = ViticultureOnly::IsVitOnlyDataset(AppContext::Current.Session.CurrentClientID);
    const bool promoted = vitOnly && ViticultureOnly::VitiGetConfigFlag(S("VitOnlyPromoted"));
    const QString two = S("  ");
    // Every character of the data is kept: the refresh reads the file back into the remote's copy.
    Utf8 = true;
    WriteLine(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    WriteLine(S("<root>"));
    WriteLine(Element(two, S("databaseid"), Global::GetUniqueDataBaseID()));
    WriteLine(Element(two, S("clientid"), client.trimmed()));
    WriteLine(Element(two, S("exportedid"), S("0")));
    WriteLine(Element(two, S("lsedit"), S("0")));
    WriteLine(Element(two, S("isvitonly"), vitOnly ? S("1") : S("0")));
    WriteLine(Element(two, S("isvitpromoted"), promoted ? S("1") : S("0")));
    WriteLine(two + S("<remotekeeplsedit>0</remotekeeplsedit>"));
    WriteContactDetails();
    WriteLine(two + S("<tables>"));
}

void TXMLLogOut::WriteContactDetails()
{
    WriteLine(S("  <contactdetails>"));
    WriteLine(S("    <record>"));
    const auto row = MultiClient::OpenClientsQuery(
        S("SELECT * FROM ClientBudget ") + MultiClient::ClientWhereClause(AppContext::Current.Session.CurrentClientID),
        false);
    if (!row->IsEmpty()) {
        for (TField *f : row->Fields()) {
            const QString name = f->FieldName().toLower();
            if (name == S("parentmdb") || name == S("childmdb") || name == S("childtype") || name == S("id") ||
                f->IsNull())
                continue;
            QString value = f->AsString();
            if (name == S("childname") && CompanySettings::IsQuvo() &&
                value.trimmed().compare(S("Quvo"), Qt::CaseInsensitive) == 0)
                value.clear();
            if (!value.isEmpty())
                WriteLine(Element(S("      "), name, XMLString(value)));
        }
    }
    WriteLine(S("    </record>"));
    WriteLine(S("  </contactdetails>"));
}

QStringList ListedTables(const QString &ExcludedCondition)
{
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QString(), false, false, names);
    QStringList tables;
    for (int i = 0; i < names.Count(); ++i)
        tables << names[i];
    dbUtil::RemoveUnlistedTables(tables, false);
    const QVariant excluded = Global::GetTableListArray(ExcludedCondition);
    for (const QVariant &name : excluded.toList())
        for (int i = int(tables.size()) - 1; i >= 0; --i)
            if (tables[i].compare(name.toString(), Qt::CaseInsensitive) == 0)
                tables.removeAt(i);
    tables.sort(Qt::CaseInsensitive);
    return tables;
}

QStringList LogOutTables()
{
    return ListedTables(S("IsDMMasterLogOutExcluded <> 0"));
}

void StampExportedIDs()
{
    // PrimaryId holds the next ID to hand out: the remote's own records start above the last one handed out.
    dbUtil::ExecBoundSQL(S("UPDATE Formulae SET ExportedPrimaryID = PrimaryId - 1, ExportedDBID = :DB, "
                           "ExportedClientID = :Client, ExportedID = 0"),
                         {{S("DB"), Global::GetUniqueDataBaseID()},
                          {S("Client"), AppContext::Current.Session.CurrentClientID}});
}

QString KeptLogOutFolder()
{
    return QFileInfo(dbUtil::MainDatabaseObject()->FilePath()).absolutePath() + S("/LogOuts/");
}

namespace {

// A copy of the log-out file in the kept folder; its file name, or empty when it could not be made (the log-in
// then says it cannot tell values changed on both sides).
QString KeepLogOutCopy(const QString &FileName)
{
    const QString folder = KeptLogOutFolder();
    // Named by the program's clock; a second log-out within the same thousandth (a clock held still) takes a
    // number after it rather than failing on the first one's file.
    const QString stem = S("Client%1-%2")
                             .arg(AppContext::Current.Session.CurrentClientID)
                             .arg(SysUtils::NowDateTime().toString(S("yyyyMMdd-hhmmsszzz")));
    QString name = stem + S(".XML");
    for (int n = 2; QFileInfo::exists(folder + name); ++n)
        name = S("%1-%2.XML").arg(stem).arg(n);
    if (!QDir().mkpath(folder) || !QFile::copy(FileName, folder + name)) {
        qWarning("The log-out file could not be kept in %s", qUtf8Printable(folder));
        return QString();
    }
    return name;
}

} // namespace

void ExportLogOutData(const TLogOutHost &Host)
{
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    const QStringList tables = LogOutTables();
    if (Host.Activity)
        Host.Activity(S("Data Export"));
    if (Host.Progress)
        Host.Progress(0);
    if (Host.UpdateFieldsOnExport)
        Host.UpdateFieldsOnExport(tables, {S("mergejobno"), S("URI")});
    StampExportedIDs();
    {
        TXMLLogOut writer;
        writer.CreateXMLFile(Host.FileName);
        writer.WriteHeaders();
        for (int i = 0; i < tables.size(); ++i) {
            const QString &table = tables[i];
            if (writer.TableExists(table, dbUtil::CurrentDataAlias)) {
                TQuery query;
                query.SetDatabaseName(dbUtil::CurrentDataAlias);
                query.SetSQL(S("Select * from [") + table + QLatin1Char(']'));
                TRowReader rows(query);
                writer.ExportTableContents(table, rows);
            }
            if (Host.Progress)
                Host.Progress(int((i + 1) * 100 / tables.size()));
            Global::RefreshActiveForm(false);
        }
        writer.WriteFooters();
        writer.CloseXMLFile();
    }
    const QString kept = KeepLogOutCopy(Host.FileName);
    Global::LoadLoggedOutState();
    // The log-out's record and the logged-out state are kept together or not at all.
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&kept] {
            dbUtil::ExecBoundSQL(S("INSERT INTO BackupLog (ClientID, TheDate, exportedid, DateTimeLoggedOut, "
                                   "LastPrimaryID, LoggedIn, FileName) SELECT :Client, %1, 0, %2, PrimaryId, 0, :Kept "
                                   "FROM Formulae")
                                     .arg(dbUtil::DateToSQL(SysUtils::Date()), dbUtil::DateTimeToSQL(SysUtils::Now())),
                                 {{S("Client"), AppContext::Current.Session.CurrentClientID}, {S("Kept"), kept}});
            Global::SetLoggedOutState(true, Global::AllowLSEdit());
        });
    } catch (...) {
        if (!kept.isEmpty())
            QFile::remove(KeptLogOutFolder() + kept);
        throw;
    }
    if (Host.Label)
        Host.Label(S(" ") + S("Writing %1").arg(QString()).trimmed() + S(" :"));
    // The exchange archive names are set only by a dataset import (and cleared when its window closes), so there is
    // nothing to compress here: the log-out's result is the XML file.
}

} // namespace ClientLogOut
