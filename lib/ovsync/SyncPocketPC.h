#pragma once
// One synchronisation with a Pocket PC: the device's "SyncData.xml" (the XML dataset format) is copied into a
// private folder of this exchange, archived and read into the tables to receive; the tables to send are written to
// a new "SyncData.xml" there and copied back to the same place on the device.

#include "lib/ovsync/SyncUtils.h"

#include <QTemporaryDir>

#include <memory>

class TSyncPocketPC
{
public:
    explicit TSyncPocketPC(TSyncUtility &Owner);
    ~TSyncPocketPC();

    bool Execute(TSyncExecuteMode Mode);
    void StartSync();
    bool FileExistOnRemote(const QString &DevicePath);
    void CopyFileFromRemote(const QString &DevicePath, const QString &DesktopPath);
    void CopyFileToRemote(const QString &DesktopPath, const QString &DevicePath);
    void RunApplicationOnRemote(const QString &Program, const QString &Parameters);

    // The exchange's own folder (made on first use, owner-only, removed with this object).
    QString GetLocalDataPath();
    QString GetLocalFileName() { return GetLocalDataPath() + FFileName; }
    QString GetRemoteFileName() const { return FOwner.RemoteDataPath() + FFileName; }
    void ProgessEvent(int Percent, int Done, int Total);

private:
    TSyncUtility &FOwner;
    bool FFinished = false;
    QString FFileName = QStringLiteral("SyncData.xml");
    std::unique_ptr<QTemporaryDir> FLocal;
};
