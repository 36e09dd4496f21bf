/*
 * Runs a Palm synchronisation as a state machine, fed by the control's status events while Execute
 * keeps a modal progress window open. Execute chooses the starting state and enables the control;
 * status 1 then begins the exchange, status 3 moves on to the next file, and status 2 closes the
 * window. FState decides what a completed command means, and FCounter is the position in that
 * direction's table list. Received files are linked and copied into the desktop tables before the
 * send phase starts, because the application may build its outgoing data from them.
 */
#include "lib/ovsync/SyncPalm.h"

#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/DBTables.h"

#include <QProgressBar>

namespace {

// Exception carries its text as a QString in Message(); any other exception offers just what(),
// read here as UTF-8.
QString MessageOf(const std::exception &E)
{
    const auto *known = dynamic_cast<const Exception *>(&E);
    return known ? known->Message() : QString::fromUtf8(E.what());
}

} // namespace

TSyncUtilityPalm::TSyncUtilityPalm(TSyncUtility &Owner, THotSyncControl &Control) : FOwner(Owner), FControl(Control)
{
    // The callback captures this, which is why the destructor has to clear it: the control is held
    // by reference and may outlive this object.
    FControl.OnHotSyncStatus = [this](int Status, int Param) { HotSyncStatus(Status, Param); };
}

TSyncUtilityPalm::~TSyncUtilityPalm()
{
    FControl.OnHotSyncStatus = nullptr;
}

QString TSyncUtilityPalm::DBFFileName(const QString &Table) const
{
    // No separator is added, so DBFPath() has to end with one. Listed tables must differ within
    // their first eight characters: Customers and CustomerOrders both give CUSTOMER.DBF.
    return FOwner.DBFPath() + Table.left(8).toUpper() + QStringLiteral(".DBF");
}

QString TSyncUtilityPalm::LinkName(const QString &Table) const
{
    // Uses the same shortening as DBFFileName, so a link and its file keep matching names. With
    // the prefix "ext_", Customers becomes ext_CUSTOMER. Change the two together.
    return FOwner.TablePrefix + Table.left(8).toUpper();
}

int TSyncUtilityPalm::GetTotalFileCount() const
{
    if (FState == hsCopyFromPalm)
        return FOwner.TablesToImport().Count();
    if (FState == hsCopyToPalm)
        return FOwner.TablesToExport().Count();
    // hsOverwritePalm has no list of its own and ends up here, so the count, and with it
    // GetFilesRemainingCount, may be asked for only once a copying state is set.
    throw ESyncError(QStringLiteral("Unknown mode in GetTotalFileCount (%1)").arg(int(FState)));
}

QStringList TSyncUtilityPalm::GetDBFTableNames() const
{
    QStringList names;
    for (int i = 0; i < FOwner.TablesToImport().Count(); ++i)
        names << LinkName(FOwner.TablesToImport().Strings(i));
    return names;
}

bool TSyncUtilityPalm::Execute(TSyncExecuteMode Mode)
{
    // Import with and without export start alike and part after the last received file, where the
    // owner's ExecuteMode is consulted. A plain export starts in hsOverwritePalm, since its files
    // have yet to be written; BeginSendPhase moves it on to hsCopyToPalm.
    if (Mode == exImportExport || Mode == exImport)
        FState = hsCopyFromPalm;
    else if (Mode == exExport)
        FState = hsOverwritePalm;
    else
        throw ESyncError(QStringLiteral("Unknown Execute Mode ") + QString::number(int(Mode)));
    FFinished = false;
    if (FOwner.OnSyncStart)
        FOwner.OnSyncStart(this);
    TSyncProgress window;
    FOwner.SetProgress(&window);
    // Runs on success and on failure alike. The owner's pointer to the window is dropped first
    // because the window is a local of this method, and an error while disabling is swallowed so
    // that it cannot replace the one being reported.
    const auto finish = [&] {
        FOwner.SetProgress(nullptr);
        try {
            FControl.SetEnabled(false);
        } catch (const std::exception &) {
        }
        if (FOwner.OnSyncFinish)
            FOwner.OnSyncFinish(this);
    };
    try {
        FControl.SetEnabled(true);
        window.SetTask(QStringLiteral("Synchronising with Palm..."));
        window.SetInfo(QStringLiteral("Please press the HotSync button now..."));
        window.Bar()->setRange(0, 100);
        if (FOwner.OnProgressShown)
            FOwner.OnProgressShown(window);
        // Blocks here for the whole exchange; the status events arrive while the window is open. A
        // window ended in any way but Accepted becomes EAbort, which is passed on to the caller
        // but not logged as a failure.
        if (window.exec() != QDialog::Accepted)
            throw EAbort();
    } catch (const std::exception &e) {
        if (!dynamic_cast<const EAbort *>(&e))
            FOwner.AddLog(QStringLiteral("Failed: ") + MessageOf(e));
        finish();
        throw;
    }
    finish();
    // True only if an event handler saw the exchange through. A HotSync that ends early closes the
    // window too, but leaves this false.
    return FFinished;
}

void TSyncUtilityPalm::CloseProgress()
{
    if (FOwner.Progress())
        FOwner.Progress()->CloseWindow();
}

// Handles one event from the control. Errors stop at the catch below and become a status message,
// so they do not reach the control, and the log indent is taken back on either path.
void TSyncUtilityPalm::HotSyncStatus(int Status, int Param)
{
    FOwner.AddLog(QStringLiteral("Begin Hot Sync"));
    FOwner.LogIndent(1);
    try {
        const QString creator = FControl.CreatorString(), user = FControl.PilotUserName();
        const QString tag = creator + QLatin1Char('/') + user;
        FOwner.DeviceLabel = QStringLiteral("Palm/") + user;
        if (FOwner.MegaLog) {
            switch (Status) {
            case 1:
                FOwner.AddLog(QStringLiteral("HotSyncStart ") + tag);
                break;
            case 2:
                FOwner.AddLog(Param == 1 ? QStringLiteral("HotSyncEnd - Success ") + tag : QStringLiteral("HotSyncEnd - Fail") + tag);
                break;
            case 3:
                FOwner.AddLog((Param == 1 ? QStringLiteral("HotSyncCommandComplete - Success")
                                          : QStringLiteral("HotSyncCommandComplete - Fail")) +
                              QStringLiteral("  (CmdType ") + QString::number(FControl.CmdType()) + QStringLiteral(") ") + tag);
                break;
            default:
                FOwner.AddLog(QStringLiteral("FSyncUtils.HotSync - Unsupported Status .. ") + QString::number(Status) +
                              QLatin1Char(' ') + tag);
            }
        }
        // A creator is listed when it begins with an entry, ignoring case: the entry "Ab" accepts
        // "ABxy" but not "A". With an empty list, every event that gets this far is ignored.
        const auto listed = [&] {
            TStringList &ids = FOwner.CreatorIDList();
            for (int i = 0; i < ids.Count(); ++i)
                if (creator.left(ids.Strings(i).size()).compare(ids.Strings(i), Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        bool proceed = true;
        if (Status == -4 || Status == -3 || Status == -2) {
            // nothing more for these
        } else if (!listed()) {
            FOwner.AddLog(QStringLiteral("Not a listed Creator Code - ignored ") + tag);
        } else if (FOwner.OnHotSyncStatus && (FOwner.OnHotSyncStatus(&FOwner, proceed), !proceed)) {
            FOwner.AddLog(QStringLiteral("Custom handler choose to ignore Creator code ") + tag);
        } else if (Status == 1) {
            switch (FState) {
            case hsCopyFromPalm:
                FOwner.AddLog(QStringLiteral("Beginning CopyFromPalm"));
                // The counter may still hold the end position of an earlier run, so it goes back
                // to 0 before the first request.
                FCounter = 0;
                if (FOwner.Progress())
                    FOwner.Progress()->Reset(QStringLiteral("Transfering files from Palm..."), GetTotalFileCount());
                RequestNextFile();
                break;
            // Execute never starts in this state. It is met when a second HotSync start arrives
            // after the send phase has begun; the raise ends in the log through the catch below.
            case hsCopyToPalm:
                throw Exception(QStringLiteral("In wrong mode at start of Sync?!"));
            case hsOverwritePalm:
                FOwner.AddLog(QStringLiteral("Beginning OverwritePalm"));
                // Without the send phase nothing goes to the device; the HotSync's end closes the window.
                BeginSendPhase();
                break;
            default:
                FOwner.AddLog(QStringLiteral("Unexpected HotSyncState #") + QString::number(int(FState)));
            }
        } else if (Status == 2) {
            CloseProgress();
        } else if (Status == 3) {
            if (Param == 0)
                FOwner.UpdateStatus(QStringLiteral("*** Last command failed!! ***"));
            if (FState == hsCopyFromPalm) {
                // Each completed command triggers one more request. False means that the list is
                // used up, and only then are the received files processed.
                if (!RequestNextFile()) {
                    FOwner.AddLog(QStringLiteral("All Files Recieved"));
                    // The links hold copies of the files' rows: they are made from the files just received.
                    FOwner.AttachDBFFiles();
                    TStringList links(GetDBFTableNames());
                    // The links are archived before the copy and the desktop tables after it,
                    // under separate names, so the rows as received are kept apart from the
                    // result.
                    FOwner.Archive(links, user + QStringLiteral("_DBF"));
                    CopyFromDBF();
                    FOwner.Archive(FOwner.TablesToImport(), user);
                    // For exImport the test stops at its first half, so the application is not
                    // asked about sending. If the send phase does begin, the window stays open and
                    // the next status 3 is handled in hsCopyToPalm.
                    if (FOwner.ExecuteMode() == exImport || !BeginSendPhase()) {
                        FOwner.AddLog(QStringLiteral("Synchronisation completed."));
                        CloseProgress();
                        // Execute reads the flag after its window's exec has returned, which is
                        // after this handler is done, so setting it after the close is early
                        // enough.
                        FFinished = true;
                    }
                }
            } else if (FState == hsCopyToPalm) {
                if (Param == 0)
                    FOwner.UpdateStatus(QStringLiteral("Last file send failed."));
                // False means that the command just completed was the last one. The run counts as
                // finished from here, while the window waits for status 2.
                if (!SendNextFile()) {
                    if (FOwner.OnAllFilesSent)
                        FOwner.OnAllFilesSent(&FOwner);
                    FOwner.UpdateStatus(QStringLiteral("Waiting for HotSync to finish..."));
                    FFinished = true;
                }
            }
        }
    } catch (const std::exception &e) {
        FOwner.UpdateStatus(QStringLiteral("HotSync Error! ") + MessageOf(e));
    }
    FOwner.LogIndent(-1);
    FOwner.AddLog(QStringLiteral("End Hot Sync"));
}

// Issues at most one request per call, and the completion event of that request leads to the next
// call. With three tables and the second skipped by the handler, the calls request the first, then
// the third, then return false.
bool TSyncUtilityPalm::RequestNextFile()
{
    TStringList &tables = FOwner.TablesToImport();
    while (true) {
        if (GetFilesRemainingCount() < 1) {
            FOwner.UpdateStatus(QStringLiteral("Handheld to Desktop - All files transfered"));
            return false;
        }
        FOwner.UpdateStatus(QStringLiteral("Handheld to Desktop File %1 of %2").arg(FCounter + 1).arg(GetTotalFileCount()));
        // File and creator are set afresh for each table, so a handler's change to them does not
        // carry over to the next one.
        QString file = DBFFileName(tables.Strings(FCounter));
        QString creator = FOwner.CreatorID;
        if (FOwner.Progress())
            FOwner.Progress()->SetPosition(FCounter);
        TSyncAction action = saProceed;
        if (FOwner.OnBeforeFileRequest)
            FOwner.OnBeforeFileRequest(&FOwner, file, creator, action);
        // A skipped file starts no command and so brings no completion event; the loop has to go
        // on to the next table itself.
        if (action == saSkip) {
            ++FCounter;
            continue;
        }
        FOwner.AddLog(QStringLiteral("Requesting ") + file);
        FControl.GetTableFromPalmPilot(file, creator, FOwner.SatFormsPalmDLL, 0, false, false);
        // Advanced after the request, so if the call raises, the counter still points at the table
        // that failed.
        ++FCounter;
        return true;
    }
}

// The counterpart of RequestNextFile for the export list, with the same one command per call and
// the same meaning of the result. It relies on FState being hsCopyToPalm, since the remaining
// count follows the state.
bool TSyncUtilityPalm::SendNextFile()
{
    TStringList &tables = FOwner.TablesToExport();
    while (true) {
        if (GetFilesRemainingCount() < 1) {
            FOwner.UpdateStatus(QStringLiteral("Desktop to Handheld - All files transfered"));
            return false;
        }
        FOwner.UpdateStatus(QStringLiteral("Desktop to Handheld File %1 of %2").arg(FCounter + 1).arg(GetTotalFileCount()));
        QString file = DBFFileName(tables.Strings(FCounter));
        QString creator = FOwner.CreatorID;
        if (FOwner.Progress())
            FOwner.Progress()->SetPosition(FCounter);
        TSyncAction action = saProceed;
        if (FOwner.OnBeforeFileSend)
            FOwner.OnBeforeFileSend(&FOwner, file, creator, action);
        if (action == saSkip) {
            ++FCounter;
            continue;
        }
        FOwner.AddLog(QStringLiteral("Sending ") + file + QStringLiteral(", ") + creator);
        FControl.CopyTableToPalmPilot(file, creator, FOwner.SatFormsPalmDLL, 0, false, false);
        ++FCounter;
        return true;
    }
}

// Sending needs an OnAllFilesRecieved handler, even in a plain export where nothing was received.
// Without one, or when it refuses, the result is false and the state stays unchanged.
bool TSyncUtilityPalm::BeginSendPhase()
{
    if (!FOwner.OnAllFilesRecieved) {
        FOwner.AddLog(QStringLiteral("No event assigned to AllFilesRx"));
        return false;
    }
    bool proceed = true;
    FOwner.OnAllFilesRecieved(&FOwner, proceed);
    if (!proceed) {
        FOwner.AddLog(QStringLiteral("Application requested not to proceed after receiving files."));
        return false;
    }
    // The dBase files must be complete before the first one is handed to the control.
    CopyToDBF();
    // Set before the count is taken below: GetTotalFileCount would raise in hsOverwritePalm and
    // count the import list in hsCopyFromPalm.
    FState = hsCopyToPalm;
    if (FOwner.Progress())
        FOwner.Progress()->Reset(QStringLiteral("Transfering files to Palm..."), GetTotalFileCount());
    FCounter = 0;
    SendNextFile();
    return true;
}

// Reads each link into the desktop table of the same position in the import list. The links must
// already have been made from the received files, which HotSyncStatus sees to.
void TSyncUtilityPalm::CopyFromDBF()
{
    FOwner.AddLog(QString());
    FOwner.AddLog(QStringLiteral("Begin copying From DBF"));
    FOwner.LogIndent(1);
    TQuery query;
    query.SetDatabaseName(FOwner.DatabaseName);
    query.SetUniDirectional(true);
    TStringList &tables = FOwner.TablesToImport();
    if (FOwner.Progress())
        FOwner.Progress()->Reset(QStringLiteral("Migrating files..."), tables.Count());
    for (int i = 0; i < tables.Count(); ++i) {
        const QString link = LinkName(tables.Strings(i));
        // One query serves all tables, so the previous result is closed before the SQL is
        // replaced.
        query.Close();
        query.SetSQL(QStringLiteral("SELECT * FROM [") + link + QLatin1Char(']'));
        try {
            bool proceed = true;
            // Called before the query opens, so the handler can still adjust it, or skip this
            // table through the flag.
            if (FOwner.OnBeforeCopyFromDBF)
                FOwner.OnBeforeCopyFromDBF(&FOwner, link, query, proceed);
            if (proceed) {
                query.Open();
                CopyTable(link, tables.Strings(i), query, false);
                if (FOwner.Progress())
                    FOwner.Progress()->SetPosition(i);
            }
        } catch (const std::exception &e) {
            // Logs the SQL as it now stands, including a handler's change. The raise then ends the
            // loop: later tables are not copied, and the indent is restored here because the line
            // after the loop is not reached.
            FOwner.AddLog(QStringLiteral("Error copying \"%1\" from DBF - %2  (SQL: %3)").arg(link, MessageOf(e), query.SQLText()));
            FOwner.LogIndent(-1);
            throw;
        }
    }
    FOwner.LogIndent(-1);
    FOwner.AddLog(QStringLiteral("Finished copying From DBF"));
}

// The reverse of CopyFromDBF: each table goes into its link, and the link is then written out to
// its file.
void TSyncUtilityPalm::CopyToDBF()
{
    FOwner.AddLog(QString());
    FOwner.AddLog(QStringLiteral("Begin copying To DBF"));
    FOwner.LogIndent(1);
    // The links are made from the dBase files now in DBFPath, the files the rows are written back to.
    FOwner.AttachDBFFiles();
    TQuery query;
    query.SetDatabaseName(FOwner.DatabaseName);
    query.SetUniDirectional(true);
    TStringList &tables = FOwner.TablesToExport();
    if (FOwner.Progress())
        FOwner.Progress()->Reset(QStringLiteral("Migrating files..."), tables.Count());
    for (int i = 0; i < tables.Count(); ++i) {
        const QString table = tables.Strings(i);
        const QString link = LinkName(table);
        QString sql = QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']');
        // The attached object is optional. When present, its ordering goes on a line of its own
        // after the SELECT; otherwise the database decides the row order.
        if (const auto *info = tables.ObjectAs<TXMLSQLInfo>(i))
            sql += QLatin1Char('\n') + info->GetOrderBy();
        query.Close();
        query.SetSQL(sql);
        try {
            bool proceed = true;
            if (FOwner.OnBeforeCopyToDBF)
                FOwner.OnBeforeCopyToDBF(&FOwner, table, query, proceed);
            if (proceed) {
                query.Open();
                CopyTable(table, link, query, true);
                // CopyTable fills only the link, which is a table of the database file. This step
                // carries its rows to the dBase file, so it has to follow the copy.
                FOwner.WriteLinkToDBF(link);
                if (FOwner.Progress())
                    FOwner.Progress()->SetPosition(i);
            }
        } catch (const std::exception &e) {
            FOwner.AddLog(QStringLiteral("Error migrating \"%1\" to DBF - %2  (SQL: %3)").arg(link, MessageOf(e), query.SQLText()));
            FOwner.LogIndent(-1);
            throw;
        }
    }
    FOwner.LogIndent(-1);
    FOwner.AddLog(QStringLiteral("Finished copying To DBF"));
}

// Replaces the destination's rows instead of merging: the DELETE is passed to CopyRows along with
// the query. ToDBF tells it which side is dBase. The query must already be open, as both callers
// ensure.
void TSyncUtilityPalm::CopyTable(const QString &SourceName, const QString &DestTable, TQuery &Query, bool ToDBF)
{
    TDatabase *db = FOwner.GetDatabase();
    if (FOwner.MegaLog) {
        FOwner.AddLog(QString());
        FOwner.AddLog(QStringLiteral("------------- CopyTable: ") + Query.DatabaseName() + QLatin1Char('.') + SourceName +
                      QStringLiteral(" to ") + db->DatabaseName() + QLatin1Char('.') + DestTable + QStringLiteral("------------"));
        FOwner.AddLog(QStringLiteral(" -> ") + Query.SQLText());
    }
    TSyncUtility::TCopyCount count;
    try {
        FOwner.CopyRows(*db, QStringLiteral("DELETE FROM [") + DestTable + QLatin1Char(']'),
                        QLatin1Char('[') + DestTable + QLatin1Char(']'), Query, ToDBF ? bsDestIsDBF : bsSourceIsDBF, count,
                        [&](const QString &statement, const std::exception &e) {
                            FOwner.AddLog(QStringLiteral("CopyError: ") + MessageOf(e) + QStringLiteral(" : ") +
                                          db->DatabaseName() + QLatin1Char('.') + statement);
                        });
    } catch (const std::exception &e) {
        FOwner.AddLog(QStringLiteral("Error copying \"%1\" to \"%2\" (Copied %3 records) - %4")
                          .arg(SourceName, DestTable)
                          .arg(count.OK)
                          .arg(MessageOf(e)));
        return;
    }
    // Rows that failed singly are reported together once the copy is through: of ten rows with two
    // rejected, the log shows 8 ok and 2 with errors. The raise then stops the caller's loop.
    if (count.Failed > 0) {
        FOwner.AddLog(QStringLiteral("Not all records copied from \"%1\" to \"%2\" - %3 ok, %4 had errors")
                          .arg(SourceName, DestTable)
                          .arg(count.OK)
                          .arg(count.Failed));
        throw Exception(QStringLiteral("CopyTable had errors"));
    }
    FOwner.AddLog(QStringLiteral("Copied all %1 records from \"%2\" to \"%3\"").arg(count.OK).arg(SourceName, DestTable));
}
