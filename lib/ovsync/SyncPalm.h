#pragma once
// One synchronisation with a Palm device: the desktop enables the HotSync control, the user presses the HotSync
// button, and the control's status events drive the exchange. Each table travels as one dBase file of DBFPath:
// the files are requested one after the other and read into the desktop tables through their links, then the tables
// to send are written to their dBase files and sent one after the other, all while the progress window is open.

#include "lib/ovsync/SyncUtils.h"

enum THotSyncState { hsCopyFromPalm, hsCopyToPalm, hsOverwritePalm, hsFinished };

class TSyncUtilityPalm
{
public:
    TSyncUtilityPalm(TSyncUtility &Owner, THotSyncControl &Control);
    ~TSyncUtilityPalm();

    bool Execute(TSyncExecuteMode Mode);
    int GetTotalFileCount() const;
    int GetFilesRemainingCount() const { return GetTotalFileCount() - FCounter; }
    QStringList GetDBFTableNames() const;
    void HotSyncStatus(int Status, int Param);
    void CopyFromDBF();
    void CopyToDBF();
    void CopyTable(const QString &SourceName, const QString &DestTable, TQuery &Query, bool ToDBF);
    THotSyncState State() const { return FState; }

    // DBFPath + the first 8 characters of the table upper-cased + ".DBF".
    QString DBFFileName(const QString &Table) const;
    QString LinkName(const QString &Table) const;

private:
    bool RequestNextFile();
    bool SendNextFile();
    bool BeginSendPhase();
    void CloseProgress();

    TSyncUtility &FOwner;
    THotSyncControl &FControl;
    THotSyncState FState = hsCopyFromPalm;
    bool FFinished = false;
    int FCounter = 0;
};
