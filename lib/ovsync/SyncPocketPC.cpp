/*
 * Runs one exchange inside a modal progress window. Execute shows the window and has StartSync
 * called from its event loop; StartSync reads the mode, tables and handlers from the owner,
 * receives, asks the host whether to go on, then sends. The copy helpers raise when the device
 * layer reports failure, and StartSync turns that into a log line, a message and a false result of
 * Execute. The window is shared with the owner by pointer for the length of one Execute only.
 */
#include "lib/ovsync/SyncPocketPC.h"

#include "lib/ovutil/AppRequests.h"
#include "lib/ovxml/ovXMLDB.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

namespace {

QString MessageOf(const std::exception &E)
{
    const auto *known = dynamic_cast<const Exception *>(&E);
    return known ? known->Message() : QString::fromUtf8(E.what());
}

} // namespace

TSyncPocketPC::TSyncPocketPC(TSyncUtility &Owner) : FOwner(Owner) {}

TSyncPocketPC::~TSyncPocketPC() = default;

QString TSyncPocketPC::GetLocalDataPath()
{
    // The folder is made once and kept, so GetLocalFileName names the same file throughout the
    // exchange.
    if (!FLocal) {
        // Not the shared temporary folder under a fixed name: another user could place a link there, and two
        // exchanges would write over each other.
        FLocal = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vek-sync-XXXXXX"));
        if (!FLocal->isValid())
            throw ESyncError(QStringLiteral("Cannot make a folder for the exchange: ") + FLocal->errorString());
        QFile::setPermissions(FLocal->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The trailing slash matters: GetLocalFileName appends the file name directly.
    return FLocal->path() + QLatin1Char('/');
}

// The mode argument is not used; StartSync takes FOwner.ExecuteMode(), which TSyncUtility::Execute
// stores before it calls here. The result is true only when a file was sent to the device, so a
// receive-only, refused or failed exchange gives false.
bool TSyncPocketPC::Execute(TSyncExecuteMode)
{
    FFinished = false;
    if (FOwner.OnSyncStart)
        FOwner.OnSyncStart(this);
    FOwner.DeviceLabel = QStringLiteral("PocketPC");
    TSyncProgress window;
    FOwner.SetProgress(&window);
    // The owner holds a pointer to a window on this stack frame, so both the normal and the
    // failing path must clear it before returning.
    const auto finish = [&] {
        FOwner.SetProgress(nullptr);
        if (FOwner.OnSyncFinish)
            FOwner.OnSyncFinish(this);
    };
    try {
        window.SetTask(QStringLiteral("Synchronising with PocketPC..."));
        window.SetInfo(QStringLiteral("Synchronising..."));
        window.Bar()->setRange(0, 100);
        bool ran = false;
        // This only queues the work; exec() below starts the event loop that runs it. The captured
        // locals stay alive because exec() returns within this frame.
        window.RunOnShow([&] {
            ran = true;
            StartSync();
        });
        if (FOwner.OnProgressShown)
            FOwner.OnProgressShown(window);
        window.exec();
        // The window was closed before the queued work began, which counts as an abort rather than
        // a failure.
        if (!ran)
            throw EAbort();
        // StartSync reports standard exceptions itself, so only what escapes it arrives here.
        if (const std::exception_ptr error = window.TakeError())
            std::rethrow_exception(error);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return FFinished;
}

void TSyncPocketPC::StartSync()
{
    TSyncProgress *window = FOwner.Progress();
    const auto info = [&](const QString &text) {
        if (window)
            window->SetInfo(text);
    };
    const auto position = [&](int value) {
        if (window)
            window->SetPosition(value);
    };
    // These lines go straight to the host's handler with no sender and, unlike AddLog, are not
    // kept in the owner's log.
    const TOnLogEvent log = [this](const QString &text) {
        if (FOwner.OnLog)
            FOwner.OnLog(nullptr, text);
    };
    const TOnProgressEvent progress = [this](int percent, int done, int total) { ProgessEvent(percent, done, total); };
    try {
        const TSyncExecuteMode mode = FOwner.ExecuteMode();
        // A device without the file is not an error: receiving is skipped and the exchange goes
        // on. An export-only run does not ask the device at all.
        if ((mode == exImportExport || mode == exImport) && FileExistOnRemote(GetRemoteFileName())) {
            info(QStringLiteral("Copying from handheld..."));
            CopyFileFromRemote(GetRemoteFileName(), GetLocalFileName());
            // Archived before the import, so the received data is kept even if reading it fails.
            // Archive logs its own standard exceptions, so a failed archive does not stop the
            // exchange.
            FOwner.Archive(GetLocalFileName(), QString());
            if (window)
                window->Reset(QStringLiteral("Transfering to database..."), 100);
            position(20);
            ovXMLDB::XMLtoDB(GetLocalFileName(), FOwner.DatabaseName, &FOwner.TablesToImport(), log, progress, dbBorland,
                             nullptr, nullptr);
        }
        // The handler is the gate to sending: without one, nothing is written back whatever the
        // mode.
        if (FOwner.OnAllFilesRecieved) {
            info(QStringLiteral("Processing..."));
            position(40);
            // Starts as true, so a handler that leaves it alone lets the exchange continue.
            bool proceed = true;
            FOwner.OnAllFilesRecieved(&FOwner, proceed);
            if (!proceed) {
                FOwner.AddLog(QStringLiteral("Application requested not to proceed after receiving files."));
            } else if (mode == exImportExport || mode == exExport) {
                info(QStringLiteral("Transfering from database..."));
                position(55);
                // Received and outgoing data use the same local name, so the received file goes
                // first.
                QFile::remove(GetLocalFileName());
                ovXMLDB::DBtoXML(FOwner.DatabaseName, GetLocalFileName(), &FOwner.TablesToExport(), log, progress,
                                 dbBorland, nullptr);
                if (window)
                    window->Reset(QStringLiteral("Transfering to database..."), 100);
                CopyFileToRemote(GetLocalFileName(), GetRemoteFileName());
                if (FOwner.OnAllFilesSent)
                    FOwner.OnAllFilesSent(&FOwner);
                // Reached only after CopyFileToRemote has found the file on the device and
                // OnAllFilesSent has returned without raising.
                FFinished = true;
            }
        } else {
            FOwner.AddLog(QStringLiteral("No event assigned to AllFilesReceived"));
        }
        if (window)
            window->CloseWindow();
    } catch (const std::exception &e) {
        // Closed first so that the failure message does not appear over a running progress window.
        // The later close by RunOnShow does nothing to a hidden window.
        if (window)
            window->CloseWindow();
        FOwner.AddLog(QStringLiteral("Failed: ") + MessageOf(e));
        AppHooks::ShowMessage(QStringLiteral("Sync failed - ") + MessageOf(e));
    }
}

bool TSyncPocketPC::FileExistOnRemote(const QString &DevicePath)
{
    // Either separator is accepted, whichever comes last. "/Data/SyncData.xml" has cut 5, giving
    // folder "/Data/" and name "SyncData.xml"; with no separator cut is -1, the folder is empty
    // and the whole text is the name.
    const int cut = std::max(DevicePath.lastIndexOf(QLatin1Char('/')), DevicePath.lastIndexOf(QLatin1Char('\\')));
    return !FOwner.RemoteAccess->FindFiles(DevicePath.left(cut + 1), DevicePath.mid(cut + 1)).isEmpty();
}

void TSyncPocketPC::CopyFileFromRemote(const QString &DevicePath, const QString &DesktopPath)
{
    if (!FOwner.RemoteAccess->CopyFromDevice(DevicePath, DesktopPath,
                                             [this](int p, int d, int t) { ProgessEvent(p, d, t); }))
        throw Exception(QStringLiteral("File copy failed?  Is your handheld connected?"));
    // Success reported by the device layer is not enough; the file must really be there before it
    // is archived and read.
    if (!QFileInfo::exists(DesktopPath))
        throw Exception(QStringLiteral("The copied file was not found on your computer after copying finished?\r\n") +
                        DesktopPath);
}

void TSyncPocketPC::CopyFileToRemote(const QString &DesktopPath, const QString &DevicePath)
{
    if (!FOwner.RemoteAccess->CopyToDevice(DesktopPath, DevicePath, [this](int p, int d, int t) { ProgessEvent(p, d, t); }))
        throw Exception(QStringLiteral("File copy failed.  Is your handheld connected?"));
    if (!FileExistOnRemote(DevicePath))
        throw Exception(QStringLiteral("The file was not found on the HandHeld after copying finished?\r\n") + DevicePath);
}

void TSyncPocketPC::RunApplicationOnRemote(const QString &Program, const QString &Parameters)
{
    if (!FOwner.RemoteAccess->RunApplication(Program, Parameters))
        throw Exception(QStringLiteral("Unable to run application \"%1\"").arg(Program));
}

// Shared by the file copies and the XML transfers. The percentage replaces the bar's position, so
// it overrides the fixed steps such as 20 and 55 that StartSync sets.
void TSyncPocketPC::ProgessEvent(int Percent, int, int)
{
    if (FOwner.Progress())
        FOwner.Progress()->SetPosition(Percent);
}
