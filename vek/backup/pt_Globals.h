#pragma once
// What backup and restore share around the archive catalogue "Backup.inf" and the list of datasets: the dataset
// item, the list filled from the client register, the catalogue's writer and reader, the description texts, the
// file name of a newly restored database, the result message, and the shared databases restore copies through.

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace pt_Globals {

// Dataset kinds of an item.
enum : quint8 { dkMain = 1, dkClient = 2, dkMapping = 5 };

// One dataset of the backup and restore lists.
struct TClientObj {
    QString Description;
    int ID = 0;
    quint8 Kind = dkClient;
};

// "Process Complete" (0) or "Process Cancelled" (1) under "Please Note".
void ShowBackupResult(const QString &Caption, int Code);
// The home folder + "VekBackup/".
QString DefaultBackupFolder();
QString GetDatasetDescription(const QString &ChildMDB, const QString &ChildName, bool Mapping);
// The register's datasets: the main dataset first and its mapping dataset second, then the others.
void FillBackupDatasetList(QList<TClientObj> &List);

// The work folder + "Backup.inf" for the datasets; raises "Unable to make ..." when it cannot be written (an
// EInOutError with the disk's errno when the write failed there), and the
// register's client-not-found error for a dataset without its row.
void WriteBackupInf(const QList<TClientObj> &Datasets, QString &Path);

// The catalogue as loaded: "key=value" lines with the number of their entry block (from 1).
struct TBackupInfLine {
    QString Text;
    int Entry = 0;
};
QList<TBackupInfLine> &BackupInfLines();
// The program version that wrote the catalogue last loaded ("Version="; empty when it names none).
QString &BackupInfVersion();
// Empties the loaded catalogue (tests).
void ResetBackupInfLines();
void ReadBackupInf(const QString &FileName, TDateTime &TimeDate, bool &IsClientArchive, bool &IsMultiClientArchive,
                   int &FileVersion, double &BackupVersion);
void GetBackupInfValue(const QString &Key, int Entry, QString &Value);
void GetBackupInfLineKey(int Index, QString &Key);
void GetBackupInfLineValue(int Index, QString &Value);

int ExtractNumberFromName(const QString &Text);
void GetNewClientDBFileName(quint8 Kind, bool Mapping, QString &Path);

// The shared databases of backup and restore, made on demand.
class Tpt_Tools {
  public:
    Tpt_Tools();
    ~Tpt_Tools();
    TovDatabase VekSrcDatabase;
    TovDatabase VekDstDatabase;
    TovDatabase MappingDstDatabase;
};
Tpt_Tools *pt_Tools();
// Makes it when missing; true when it made it.
bool CreatePT_DBTools();
void FreePT_DBTools();

} // namespace pt_Globals
