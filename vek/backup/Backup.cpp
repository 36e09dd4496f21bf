/*
 * Runs a backup in two passes over DatabaseFiles: the first counts tables and puts files that are
 * not databases straight into the archive's list, the second writes an XML file for each database
 * and adds it to the same list. The archive is then written, checked if Verify is set, and the
 * older ones cleared away. The global file service holds the shared state, above all its Cancelled
 * flag, which is tested after events are processed and after each long step. ResultCode starts as
 * a failure and becomes 0 at the very end, so a step that stops early needs to set nothing.
 */
#include "vek/backup/Backup.h"

#include "platform/db/DBErrors.h"
#include "platform/db/DBTables.h"
#include "platform/db/FileCheck.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/Validation.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Backup {

namespace {

using GlobalFileIO::fmGlobalFileIO;

// The database name each table's query is given in the export pass. It has to lead to the database
// that OpenSource has just opened.
const QString kSourceDatabase = QStringLiteral("VekSrcTempLocal");

// A drive root such as "C:/" already ends in a slash and stays as it is, while "C:/Data" becomes
// "C:/Data/". File names can then be appended directly.
QString WithSlash(QString Folder)
{
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

// The run occupies the calling thread, so the window repaints and takes clicks during these calls.
// Cancelled may have changed on return, which is why the loops test it straight afterwards.
void ProcessMessages()
{
    QCoreApplication::processEvents();
}

} // namespace

bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient)
{
    // Without a registered sender the result is false and Recipient keeps the value it came with.
    if (const auto &sender = Registry::Entry<TEmailSender>())
        return sender(Attachments, Subject, UseBureau, Silent, Recipient);
    return false;
}

bool TBackupExportXMLZIP::ExportField(const QString &FieldName)
{
    // Case is ignored, so a column spelled SYSTEMFLAGS is left out as well.
    return FieldName.compare(QStringLiteral("systemflags"), Qt::CaseInsensitive) != 0;
}

void TBackupExportXMLZIP::WriteHeaders()
{
    // Every character of the data is kept; a restore reads archives of earlier versions in the code page.
    Utf8 = true;
    // The encoding named here must agree with the Utf8 flag set above, or a reader would decode
    // the data wrongly.
    WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    WriteLine(QStringLiteral("<root>"));
    WriteLine(QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"));
    WriteLine(QStringLiteral("  <tables>"));
}

// The folder is dropped and the text after the last dot replaced: "D:/Data/Farm.One.MDB" gives
// "KRN farm.one.xml". A name whose only dot comes first has no extension to cut and is kept whole.
QString XMLMemberName(const QString &DatabasePath)
{
    const QString name = QFileInfo(DatabasePath).fileName().toLower();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return QStringLiteral("KRN ") + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".xml");
}

// The callbacks are optional, so a run without a window does the same work silently.
void TBackupRun::Progress(int Percent)
{
    if (SetProgress)
        SetProgress(Percent);
}

void TBackupRun::Activity(const QString &Text)
{
    if (SetActivity)
        SetActivity(Text);
}

// Needs the database tools to exist already. The source database is closed before its path is
// changed and is left open on return, so the caller can query the tables and must close it. A path
// that cannot be set throws, which ends the whole run in DoXMLZIPBackup's handler.
QStringList TBackupRun::OpenSource(const QString &Path)
{
    pt_Globals::Tpt_Tools *tools = pt_Globals::pt_Tools();
    tools->VekSrcDatabase.Close();
    if (!Global::SetVekDBPath(Global::TVekAlias::VekSrcTemp, Path))
        throw Exception(QStringLiteral("Unable to open ") + Path);
    tools->VekSrcDatabase.Open();
    TStringList names;
    tools->VekSrcDatabase.GetTableNames(names, false);
    QStringList out;
    for (int i = 0; i < names.Count(); ++i)
        out << names[i];
    return out;
}

int TBackupRun::DoXMLZIPBackup()
{
    GlobalFileIO::TfmGlobalFileIO *io = fmGlobalFileIO();
    ResultCode = -1;
    // True when this run created the tools; finish frees them in that case alone, so tools that
    // already existed outlive the backup.
    const bool madeTools = pt_Globals::CreatePT_DBTools();
    const QString folder = WithSlash(QFileInfo(ZipFileName).absolutePath());
    io->DestinationFolder = folder;
    io->DriveLetter = GlobalFileIO::GetPathDriveLetter(folder);
    io->OldFilesDeleted = false;
    io->ProgressBar = [this](int p) { Progress(p); };
    // A flag left over from a cancelled run would otherwise stop this one at its first check.
    io->Cancelled = false;
    Progress(0);
    Activity(ActivityText + QStringLiteral(" :"));
    Global::BeginBusyCursor();
    // The common way out for success, cancel and error. The source database is closed before the
    // tools that own it are freed.
    const auto finish = [&] {
        Progress(0);
        Activity(ActivityText + QStringLiteral(" :"));
        TableList.clear();
        ProcessMessages();
        Global::ResetBusyCursor();
        // A cancel overrides the result set so far. Without one, an early exit leaves the initial
        // -1 in place.
        if (io->Cancelled)
            ResultCode = 1;
        if (pt_Globals::Tpt_Tools *tools = pt_Globals::pt_Tools())
            tools->VekSrcDatabase.Close();
        if (madeTools)
            pt_Globals::FreePT_DBTools();
        io->CleanUpArchiveTempFiles();
    };
    try {
        DisplayName = ZipFileName;
        if (SetDestination)
            SetDestination(DisplayName);
        // Entries of an earlier run would otherwise be packed into this archive too.
        io->Zip.FileList.clear();

        // Counting pass: progress runs over every table of every database.
        int total = 0;
        QList<TDatabaseFile> databases;
        for (const TDatabaseFile &file : DatabaseFiles) {
            ProcessMessages();
            if (io->Cancelled)
                break;
            // A file without the .MDB ending, such as the catalogue, goes into the archive as it
            // is and adds nothing to the table count.
            if (!file.Path.endsWith(QStringLiteral(".MDB"), Qt::CaseInsensitive)) {
                io->Zip.FileList << file.Path;
                continue;
            }
            databases << file;
            total += int(OpenSource(file.Path).size());
            pt_Globals::pt_Tools()->VekSrcDatabase.Close();
        }

        // Export pass.
        int done = 0;
        for (const TDatabaseFile &file : databases) {
            ProcessMessages();
            if (io->Cancelled)
                break;
            TableList = OpenSource(file.Path);
            const QString xml = io->PrivateFolder() + XMLMemberName(file.Path);
            QFile::remove(xml);
            TBackupExportXMLZIP exporter;
            exporter.CreateXMLFile(xml);
            exporter.WriteHeaders();
            for (const QString &table : TableList) {
                TQuery query;
                query.SetDatabaseName(kSourceDatabase);
                query.SetSQL(QStringLiteral("Select * from [") + table + QLatin1Char(']'));
                // A table whose pages cannot be read ends the backup, naming the table and its file: an archive
                // without its rows would restore as a loss.
                const auto damaged = [&] {
                    // Works on the exception being handled, so it may be called only from inside a
                    // catch block. For any other kind of fault it returns false and leaves
                    // DamagedTable alone.
                    if (DBErrors::FileFault(std::current_exception()) != DBErrors::ffDamaged)
                        return false;
                    TFileCheck check;
                    check.Damaged = true;
                    check.Tables = {table};
                    DamagedTable = MultiClient::DamagedFileMessage(file.Path, check) +
                                   QStringLiteral("\n\nThe backup was not made.");
                    return true;
                };
                std::unique_ptr<TRowReader> rows;
                try {
                    rows = std::make_unique<TRowReader>(query);
                } catch (const Exception &) {
                    if (damaged())
                        throw;
                    // Reported as the query layer reports a failed open; the table is written without rows.
                    Errors::ShowErrorTrapDataSet(std::current_exception(), &query, QStringLiteral("Open Dataset"));
                }
                try {
                    if (rows)
                        exporter.ExportTableContents(table, *rows);
                    else
                        exporter.ExportEmptyTable(table);
                } catch (const Exception &) {
                    // The answer is not needed: an error while rows are being written ends the run
                    // in either case, since the XML file is already part written. The call is made
                    // for the message it may leave in DamagedTable.
                    damaged();
                    throw;
                }
                ++done;
                // Counts tables across all databases: 12 done of 40 shows 30.
                Progress(total > 0 ? done * 100 / total : 100);
                ProcessMessages();
                // Leaves the table loop only. The footers are still written and the file closed
                // before the outer loop stops.
                if (io->Cancelled)
                    break;
            }
            exporter.WriteFooters();
            exporter.CloseXMLFile();
            io->Zip.FileList << xml;
            if (io->Cancelled)
                break;
        }
        pt_Globals::pt_Tools()->VekSrcDatabase.Close();

        Activity(QStringLiteral(" ") + QStringLiteral("Writing %1").arg(StepCaption) + QStringLiteral(" :"));
        Progress(0);
        if (io->Cancelled) {
            finish();
            return ResultCode;
        }
        GlobalFileIO::WaitForDriveType(io->DriveLetter, StepCaption, io->Cancelled);
        // The empty body is intended: the check is repeated until the drive is ready or it sets
        // Cancelled through the reference.
        while (!io->Cancelled && !GlobalFileIO::CheckDriveReady(io->DriveLetter, StepCaption, io->Cancelled)) {
        }
        if (io->Cancelled) {
            finish();
            return ResultCode;
        }
        // The older archives go only once the new one is in place (below), never before it is written.
        bool oldDeleted = false;
        if (!GlobalFileIO::PrepareDestinationDrive(0, folder, StepCaption, true, io->Cancelled, io->FirstDisk, false,
                                                   oldDeleted)) {
            // A destination that could not be prepared counts as a cancel, so the run ends with 1
            // and not -1.
            io->Cancelled = true;
            finish();
            return ResultCode;
        }
        io->Zip.ArchiveFile = ZipFileName;
        if (!io->Compress() || io->Cancelled) {
            finish();
            return ResultCode;
        }
        if (Verify) {
            StepCaption = QStringLiteral("Verifying %1").arg(StepCaption);
            Activity(StepCaption + QStringLiteral(" :"));
            Progress(0);
            // A failed check leaves ResultCode at -1, or 1 after a cancel, and the older archives
            // are then not touched.
            if (!DoXMLZIPBackupVerify()) {
                finish();
                return ResultCode;
            }
        }
        if (io->DeleteOldFiles &&
            !GlobalFileIO::PrepareDestinationDrive(2, folder, OperationName, true, io->Cancelled, io->FirstDisk, true,
                                                   io->OldFilesDeleted, ZipFileName)) {
            finish();
            return ResultCode;
        }
        ResultCode = 0;
        finish();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        Global::ResetBusyCursor();
        finish();
        ResultCode = io->Cancelled ? 1 : -1;
        QString fullFolder;
        try {
            // Thrown again only to learn its type: a full disk carries the folder to name in the
            // message.
            std::rethrow_exception(error);
        } catch (const pt_XMLBase::EExportDiskFull &e) {
            fullFolder = e.Folder;
        } catch (...) {
        }
        // Tested first, because a damaged table also arrives here as an ordinary exception and
        // would otherwise get the general error message.
        if (!DamagedTable.isEmpty())
            VekMessage::ShowMessageBox(OperationName, QStringLiteral("Damaged Data File"), DamagedTable,
                                       VekMessage::mkError, VekMessage::taCenter);
        else if (!fullFolder.isEmpty())
            io->NoSpace(fullFolder);
        else
            Errors::ShowErrorTrap(error, QStringLiteral("Tpt_BackupProgressForm.DoXMLZIPBackup()"));
    }
    Global::EndBusyCursor();
    return ResultCode;
}

// Runs after Compress, whose archive name it takes over. It proves that the members can be
// extracted; their contents are not compared with the databases.
bool TBackupRun::DoXMLZIPBackupVerify()
{
    GlobalFileIO::TfmGlobalFileIO *io = fmGlobalFileIO();
    if (io->Cancelled)
        return false;
    try {
        // The archive is extracted into the folder where the XML files were written, so the
        // temporary files are cleared first.
        io->CleanUpArchiveTempFiles();
        io->UnZip.ArchiveFile = io->Zip.ArchiveFile;
        io->UnZip.ExtractDir = io->PrivateFolder();
        io->UnZip.FileList = {QStringLiteral("*.*")};
        // An archive that cannot be opened fails the check, whatever the answer to its error.
        const bool opened = io->Extract() >= 0;
        const bool ok = opened && !io->Cancelled;
        io->CleanUpArchiveTempFiles();
        return ok;
    } catch (...) {
        Global::ResetBusyCursor();
        ResultCode = -1;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("DoXMLZIPBackupVerify()"));
        return false;
    }
}

} // namespace Backup
