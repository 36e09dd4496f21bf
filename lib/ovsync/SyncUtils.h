#pragma once
// The component a host synchronises its database with a hand-held device through: the host names the open
// database, the device kind, the tables to receive and send, the folders and the handlers, then calls Execute. The
// component hands the exchange to the Palm or Pocket PC flow and offers them the log, the dated XML archives, the
// table list, the dBase links and the row-by-row table copy.

#include "lib/ovcont/ovProgressWindow.h"
#include "lib/ovsync/SyncDevices.h"
#include "platform/rtl/Classes.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class TDatabase;
class TDataSet;
class TQuery;

enum TSyncHardware { shPalm, shPocketPC, shCitrix };
enum TSyncExecuteMode { exImportExport, exExport, exImport };
enum TSyncAction { saProceed, saSkip };
enum TSyncPopulateTableOption { ptNotPrefixed };
enum TBuildSQLOption { bsDestIsDBF = 1, bsSourceIsDBF = 2, bsDestIsMSSQL = 4 };
using TBuildSQLOptions = int;

// The modal window an exchange runs in: a task heading, an info line and a bar. Cancel closes it as rejected.
class TSyncProgress : public TovProgressWindow
{
    Q_OBJECT
public:
    explicit TSyncProgress(QWidget *Parent = nullptr);
    void SetTask(const QString &Text);
    QString Task() const;
    void SetInfo(const QString &Text);
    QString Info() const;
    void Reset(const QString &Task, int Maximum);
    void SetPosition(int Value);
    // Runs Work from the event loop once the window shows (its failure is kept for TakeError) and closes the window.
    void RunOnShow(const std::function<void()> &Work);
    void CloseWindow();
    using TovProgressWindow::TakeError;

private:
    QLabel *FTask;
};

class TSyncUtility
{
public:
    using TNotify = std::function<void(void *Sender)>;
    using TProceedEvent = std::function<void(void *Sender, bool &AProceed)>;
    using TCopyDBFEvent = std::function<void(void *Sender, const QString &ATableName, TQuery &ADataset, bool &AProceed)>;
    using TFileTransferEvent =
        std::function<void(void *Sender, QString &ATableName, QString &ACreatorID, TSyncAction &AAction)>;
    using TLogEvent = std::function<void(void *Sender, const QString &AText)>;

    TSyncUtility();
    ~TSyncUtility();
    TSyncUtility(const TSyncUtility &) = delete;
    TSyncUtility &operator=(const TSyncUtility &) = delete;

    int ArchiveDaysToKeep = 0;
    const QString &ArchiveFolder() const { return FArchiveFolder; }
    void SetArchiveFolder(const QString &Value);
    QString DatabaseName;
    const QString &DBFPath() const { return FDBFPath; }
    void SetDBFPath(const QString &Value);
    TSyncHardware Hardware = shPalm;
    TStringList &Log() { return FLog; }
    TStringList &CreatorIDList() { return FCreatorIDList; }
    QString CreatorID;
    TSyncExecuteMode ExecuteMode() const { return FExecuteMode; }
    bool MegaLog = false;
    const QString &RemoteDataPath() const { return FRemoteDataPath; }
    void SetRemoteDataPath(const QString &Value);
    QString SatFormsPalmDLL = QStringLiteral("Sddi_PalmDB.dll");
    QString SatFormsDLL = QStringLiteral("SFRMCN52.DLL");
    TStringList &TablesToImport() { return FTablesToImport; }
    // An item may carry a TXMLSQLInfo sort option, owned by the list.
    TStringList &TablesToExport() { return FTablesToExport; }
    QString TablePrefix = QStringLiteral("ZLNK_");
    QString DeviceLabel;

    TNotify OnSyncStart, OnSyncFinish;
    TProceedEvent OnHotSyncStatus;
    TProceedEvent OnAllFilesRecieved;
    TNotify OnAllFilesSent;
    TCopyDBFEvent OnBeforeCopyFromDBF, OnBeforeCopyToDBF;
    TFileTransferEvent OnBeforeFileRequest, OnBeforeFileSend;
    TLogEvent OnLog;

    // The device layers and the clock; the standard ones are this system's (no device) and the system clock.
    std::function<std::shared_ptr<THotSyncControl>()> MakeHotSyncControl;
    std::shared_ptr<TRemoteAccess> RemoteAccess;
    std::function<TDateTime()> Now;
    // The window an exchange runs in, once made (for tests and screenshots).
    std::function<void(TSyncProgress &)> OnProgressShown;

    bool Execute(TSyncExecuteMode Mode);
    void AddLog(const QString &Text);
    void AddLog(const QString &Subject, const QString &SourceSQL, const QString &DestSQL, const std::exception &E);
    void LogIndent(int Delta);
    int Indent() const { return FIndent; }
    void UpdateStatus(const QString &Text);
    void DeleteOldFiles(const QString &Mask, double Days);
    bool IsPocketPCAppRunning(const QString &Name);
    void Archive(const QString &FileName, const QString &Name);
    void Archive(TStringList &Tables, const QString &Name);
    TDatabase *GetDatabase();
    void PopulateTableList(TStringList &List, int Options = -1);
    void EmptyIncomingTables();
    int AttachDBFFiles();
    // Writes the rows of a dBase link back to the .dbf file it came from.
    void WriteLinkToDBF(const QString &LinkName);

    QString BuildInsertSQLFromDataset(const QString &Table, TDataSet &Source, TDataSet &Dest, TBuildSQLOptions Options);
    bool CopyTable(const QString &SourceDatabase, const QString &SourceSQL, const QString &DestDatabase,
                   const QString &DestTable);

    // The window of the running exchange (none between exchanges).
    TSyncProgress *Progress() const { return FProgress; }
    void SetProgress(TSyncProgress *Window) { FProgress = Window; }

    // Deletes every row of the table and inserts one generated statement per source row, in one transaction; a row
    // that fails is counted and reported, anything else undoes the whole copy and raises. The last statement built
    // is kept in LastSQL.
    struct TCopyCount {
        int OK = 0, Failed = 0;
        QString LastSQL;
    };
    void CopyRows(TDatabase &Dest, const QString &DeleteSQL, const QString &DestTable, TDataSet &Source,
                  TBuildSQLOptions Options, TCopyCount &Count,
                  const std::function<void(const QString &Statement, const std::exception &E)> &RowFailed);

    // The dBase name of a column: up to 10 characters, upper case; a longer name ending "ID" keeps the "ID".
    static QString DBaseName(const QString &Name);

private:
    QString FArchiveFolder, FDBFPath, FRemoteDataPath;
    TStringList FLog, FCreatorIDList, FTablesToImport, FTablesToExport;
    TSyncExecuteMode FExecuteMode = exImportExport;
    int FIndent = 0;
    QString FDateQuote = QStringLiteral("#");
    TSyncProgress *FProgress = nullptr;
};
