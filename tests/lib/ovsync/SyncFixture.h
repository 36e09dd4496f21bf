/*
 * Supplies the sync tests with sandbox paths, fresh databases, readable query results and
 * in-process replacements for the handhelds and the message display. A test opens a work database
 * under a name, gives that name to the sync component, and plugs in one of the fakes, whose
 * "device" is an ordinary folder. After the exchange it compares database rows, files and log
 * lines as plain text. The fakes keep their state between exchanges, so a test that runs several
 * must reset what it reuses.
 */
#pragma once
// Work databases made from the schema, the two fake devices and a component set up against them.

#include "platform/dbf/DbfTable.h"
#include "lib/ovsync/SyncUtils.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/db/DBTables.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// GoogleTest finds PrintTo through the namespace of the argument's type. Qt's string types are in
// the global namespace, so this overload and the next must stay outside SyncFixture to be used in
// failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (const QString &text : list)
        *os << "\n  \"" << text.toStdString() << '"';
    *os << " }";
}

namespace SyncFixture {

inline QString Sandbox(const QString &below)
{
    // Only the parent folder is created. The entry itself may be absent, which lets callers use
    // the result as the path of a file that must not exist.
    const QString path = TestSupport::SandboxDir() + QStringLiteral("/sync/") + below;
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

inline QString CleanFolder(const QString &below)
{
    const QString path = Sandbox(below);
    QDir(path).removeRecursively();
    // removeRecursively deletes the folder itself as well as its contents, so it has to be made
    // again.
    QDir().mkpath(path);
    return path;
}

// A VEKWork database under its own name, with the test's own "PaddockRecords" table.
inline std::unique_ptr<TDatabase> WorkDatabase(const QString &name)
{
    const QString file = Sandbox(name + QStringLiteral(".mdb"));
    // The name serves both as file name and as database name. A second call with the same name
    // replaces the file, so the earlier database must be closed by then.
    QFile::remove(file);
    SchemaFixture::CreateDatabase(QStringLiteral("VEKWork"), file);
    auto db = std::make_unique<TDatabase>(&Session());
    // This name is how Rows and the sync component reach the database; they are never handed the
    // TDatabase object.
    db->SetDatabaseName(name);
    db->Params().Add(QStringLiteral("PATH=") + file);
    db->Open();
    db->Execute(QStringLiteral("CREATE TABLE PaddockRecords (PaddockRecordID LONG, Description TEXT(60), TheDate DATETIME, "
                               "Done YESNO)"));
    return db;
}

// The rows of a statement, each as its values' text joined by "|" ("<null>" for NULL).
inline QStringList Rows(const QString &databaseName, const QString &sql)
{
    TQuery q;
    q.SetDatabaseName(databaseName);
    q.SetSQL(sql);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList values;
        // NULL gets its own marker so that it can be told from empty text, which leaves nothing
        // between two bars.
        for (TField *f : q.Fields())
            values << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The DBF counterpart of the PaddockRecords table. DBF field names hold at most ten characters:
// Description is cut to DESCRIPTIO, while PaddockRecordID becomes PADDOCKRID and keeps its ending.
// The Palm tests rely on rows passing between these fields and the table's columns.
inline std::vector<DbfTable::TField> PaddockFields()
{
    return {{QStringLiteral("PADDOCKRID"), 'N', 9, 0},
            {QStringLiteral("DESCRIPTIO"), 'C', 60, 0},
            {QStringLiteral("THEDATE"), 'D', 8, 0},
            {QStringLiteral("DONE"), 'L', 1, 0}};
}

// The HotSync control of a device that plays the test's status events one per turn of the event loop while it is
// enabled, and keeps the files it is asked for in a folder standing for the device.
class TFakeHotSync : public THotSyncControl
{
public:
    // One request made by the component, in the order received; Kind is "get" or "send".
    struct TCall {
        QString Kind, FileName, Creator, PalmDLL;
    };
    QString User = QStringLiteral("User1"), Creator = QStringLiteral("ABCDxyz");
    // Pairs of status and parameter, passed as they are to OnHotSyncStatus. Played is the index of
    // the next pair and is not reset by SetEnabled, so a test sets it to 0 to play a script again.
    std::vector<std::pair<int, int>> Script;
    QString DeviceFolder;
    std::vector<TCall> Calls;
    size_t Played = 0;

    QString PilotUserName() const override { return User; }
    QString CreatorString() const override { return Creator; }
    int CmdType() const override { return 7; }
    void SetEnabled(bool Value) override
    {
        // Disabling doesn't cancel an event already queued; PlayNext looks at this flag again when
        // the event comes due and drops it.
        FEnabled = Value;
        if (Value)
            PlayNext();
    }
    void GetTableFromPalmPilot(const QString &FileName, const QString &CreatorID, const QString &PalmDLL, int, bool,
                               bool) override
    {
        Calls.push_back({QStringLiteral("get"), FileName, CreatorID, PalmDLL});
        const QString onDevice = DeviceFolder + QLatin1Char('/') + QFileInfo(FileName).fileName();
        // QFile::copy doesn't overwrite, so the target goes first. If the device lacks the file,
        // the desktop is left without one as well.
        QFile::remove(FileName);
        if (QFile::exists(onDevice))
            QFile::copy(onDevice, FileName);
    }
    void CopyTableToPalmPilot(const QString &FileName, const QString &CreatorID, const QString &PalmDLL, int, bool,
                              bool) override
    {
        Calls.push_back({QStringLiteral("send"), FileName, CreatorID, PalmDLL});
        const QString onDevice = DeviceFolder + QLatin1Char('/') + QFileInfo(FileName).fileName();
        QFile::remove(onDevice);
        QFile::copy(FileName, onDevice);
    }

private:
    void PlayNext()
    {
        // The zero timer delivers the event from the event loop, not from inside SetEnabled, so
        // the component must be running a loop to receive it.
        QTimer::singleShot(0, &FContext, [this] {
            if (!FEnabled || Played >= Script.size())
                return;
            // The position moves on before the handler runs, so the handler sees this event
            // already counted. If it disables the control, the PlayNext below queues a turn that
            // does nothing.
            const auto [status, param] = Script[Played++];
            if (OnHotSyncStatus)
                OnHotSyncStatus(status, param);
            PlayNext();
        });
    }
    bool FEnabled = false;
    // The context of the timers: when it is destroyed with the control, pending turns are dropped
    // and can't run on a deleted object.
    QObject FContext;
};

// A Pocket PC that is a folder of the desktop: device paths are paths inside it.
class TFolderDevice : public TRemoteAccess
{
public:
    // When set, both copy directions and RunApplication report failure, and the copies return
    // before they touch a file.
    bool FailCopies = false;
    QStringList Processes;
    QStringList FindFiles(const QString &Folder, const QString &Mask) override
    {
        // Gives bare file names without the folder, and no subfolders.
        return QDir(Folder).entryList({Mask}, QDir::Files);
    }
    bool CopyFromDevice(const QString &DevicePath, const QString &DesktopPath, const TSyncProgressEvent &Progress) override
    {
        if (FailCopies)
            return false;
        QFile::remove(DesktopPath);
        Progress(100, 1, 1);
        return QFile::copy(DevicePath, DesktopPath);
    }
    bool CopyToDevice(const QString &DesktopPath, const QString &DevicePath, const TSyncProgressEvent &Progress) override
    {
        if (FailCopies)
            return false;
        QFile::remove(DevicePath);
        Progress(100, 1, 1);
        return QFile::copy(DesktopPath, DevicePath);
    }
    bool RunApplication(const QString &, const QString &) override { return !FailCopies; }
    QStringList RunningProcesses() override { return Processes; }
};

// Keeps the messages the component shows.
class TMessages : public TAppRequests
{
public:
    // Receives the application's messages for as long as the object lives. The destructor sets the
    // hook to null and does not restore an earlier receiver, so only one of these should exist at
    // a time.
    TMessages() { AppHooks::SetRequests(this); }
    ~TMessages() override { AppHooks::SetRequests(nullptr); }
    void ShowMessage(const QString &text) override { Shown << text; }
    QStringList Shown;
};

// The log's texts without their time prefix.
inline QStringList LogTexts(TSyncUtility &sync)
{
    QStringList texts;
    // The prefix is taken as the first 16 characters, so a line no longer than that comes out
    // empty.
    for (int i = 0; i < sync.Log().Count(); ++i)
        texts << sync.Log().Strings(i).mid(16).trimmed();
    return texts;
}

inline TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    // A date is a whole number of days and a time a fraction of one, so they add up: 14:05:30 is
    // 50730 of 86400 seconds, about 0.587 of a day.
    return SysUtils::EncodeDate(y, m, d) + SysUtils::EncodeTime(h, n, s, 0);
}

} // namespace SyncFixture
