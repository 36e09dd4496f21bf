#pragma once
// The two device layers the sync flows talk through: the HotSync forms control of Palm devices and the remote
// access to a Pocket PC. Neither device layer exists on this system: the standard implementations refuse with
// NotAvailableText, and tests drive the flows through fakes of their own.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ESyncError : public Exception
{
public:
    using Exception::Exception;
};

class EUnsupportedSyncHardware : public Exception
{
public:
    using Exception::Exception;
};

namespace SyncDevices {
extern const QString NotAvailableText;
}

// Progress of a copy: percent, done, total.
using TSyncProgressEvent = std::function<void(int percent, int done, int total)>;

class THotSyncControl
{
public:
    virtual ~THotSyncControl() = default;
    virtual QString PilotUserName() const = 0;
    virtual QString CreatorString() const = 0;
    virtual int CmdType() const = 0;
    // Enabling lets the control answer the device's HotSync; its status events then arrive through the event loop.
    virtual void SetEnabled(bool Value) = 0;
    virtual void GetTableFromPalmPilot(const QString &FileName, const QString &CreatorID, const QString &PalmDLL,
                                       int Flags, bool A, bool B) = 0;
    virtual void CopyTableToPalmPilot(const QString &FileName, const QString &CreatorID, const QString &PalmDLL,
                                      int Flags, bool A, bool B) = 0;
    // Status 1 start, 2 end (param 1 success), 3 a transfer command completed (param 1 success).
    std::function<void(int Status, int Param)> OnHotSyncStatus;
};

class TRemoteAccess
{
public:
    virtual ~TRemoteAccess() = default;
    // Names of the device's files in the folder that match the mask.
    virtual QStringList FindFiles(const QString &Folder, const QString &Mask) = 0;
    virtual bool CopyFromDevice(const QString &DevicePath, const QString &DesktopPath, const TSyncProgressEvent &Progress) = 0;
    virtual bool CopyToDevice(const QString &DesktopPath, const QString &DevicePath, const TSyncProgressEvent &Progress) = 0;
    virtual bool RunApplication(const QString &Program, const QString &Parameters) = 0;
    virtual QStringList RunningProcesses() = 0;
};

// This system's device layers: every use raises ESyncError with NotAvailableText.
class TUnavailableHotSync : public THotSyncControl
{
public:
    QString PilotUserName() const override { return QString(); }
    QString CreatorString() const override { return QString(); }
    int CmdType() const override { return 0; }
    void SetEnabled(bool Value) override;
    void GetTableFromPalmPilot(const QString &, const QString &, const QString &, int, bool, bool) override;
    void CopyTableToPalmPilot(const QString &, const QString &, const QString &, int, bool, bool) override;
};

class TUnavailableRemoteAccess : public TRemoteAccess
{
public:
    QStringList FindFiles(const QString &, const QString &) override;
    bool CopyFromDevice(const QString &, const QString &, const TSyncProgressEvent &) override;
    bool CopyToDevice(const QString &, const QString &, const TSyncProgressEvent &) override;
    bool RunApplication(const QString &, const QString &) override;
    QStringList RunningProcesses() override;
};
