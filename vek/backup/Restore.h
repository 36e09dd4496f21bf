#pragma once
// The restore engine: the chosen datasets of a backup archive extracted into the archive service's own folder,
// each XML dataset file read record by record into a fresh database file made from the schema, and once every
// dataset is read, all those files put in place of their targets (an existing client, the main dataset, a new
// client it registers, or a mapping database) as one, through the dataset layer's replacement of a set of files:
// a kill at any point leaves every target old or every target restored once the next start has completed or
// rolled back the set. The target's identity values are kept, and the client switch left to bring the restored
// database up to date. The program's own aliases are pointed back on every path.

#include "vek/backup/XMLBase.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace Restore {

// The reader of a backup's XML files, one record at a time.
class Tpt_XMLImport : public pt_XMLBase::TXMLImportBase {};

// Where a dataset goes, as the target dialog answers: the target's file and client name; false when cancelled.
// Kind 0 a restore, 4 a crop QA import, 5 maps.
struct TAskTarget : std::function<bool(const QString &ChildType, const QString &Name, int Kind, QString &TargetFile,
                                       QString &TargetName)> {
    using function::function;
    using function::operator=;
};

// The one-off fix-ups of a restored mapping database, run while the map store is open on it (filled by the
// screens, which own the map's library).
struct TMapFixUps : std::function<void()> {
    using function::function;
    using function::operator=;
};

// The random values of a new dataset (its SundID below 30000, its GUID); tests fix them.
struct TIdentitySource {
    std::function<int()> SundID;
    std::function<QString()> GUID;
};
TIdentitySource &IdentitySource();

// "Unable to copy file ..." with both paths and the error number, under "Problem".
QString CopyErrorText(const QString &Source, const QString &Destination, int ErrorCode);
// A date, time or date-time text of a backup: "dd/mm/yyyy[ hh:nn:ss]" by its fixed positions (day first whatever
// the locale), "yyyy-mm-ddThh:nn:ss", "hh:nn:ss", else through the program's date normaliser. False when unreadable.
bool ReadBackupDate(const QString &Text, int FieldType, TDateTime &Value);
// The refusal of a backup whose member fails its check: the file, the member and why, and that nothing of the
// backup has been restored.
QString DamagedBackupText(const QString &ZipFile, const QString &Member, const QString &Reason);
// A full disk met while the restore builds its datasets, naming the folder, and that nothing has been restored.
QString NoSpaceText(const QString &Folder);
// The archive member of a catalogue block's FullPath ("KRN " + its file name, split at "\" or "/", with ".xml").
QString MemberNameOfPath(const QString &FullPath);
// The members of an archive with the sizes they declare (none when it cannot be read).
struct TArchiveMember {
    QString Name;
    qint64 Size = 0;
};
QList<TArchiveMember> ArchiveMembers(const QString &ZipFile);

class TRestoreRun {
  public:
    // (dataset name, catalogue block) in the screen's order.
    QList<QPair<QString, int>> Datasets;
    QString FileName;
    bool RestoreAll = true;
    bool PaddocksAndCrops = false, Livestock = false, Rainfall = false, GeneralPurposeDiary = false;
    quint8 Mode = 0;
    bool AutoReplaceCreate = false;

    std::function<void(int)> SetProgress;
    std::function<void(const QString &)> SetActivity;
    std::function<void(const QString &)> SetDatasetName;
    std::function<void(const QString &)> SetCaption;

    // The whole run; true when every pair was restored.
    bool DoRestore();
    // One XML file into a database file made from the schema; true when read whole without cancellation.
    bool FillMDBFromXMLFile(const QString &XMLFile, const QString &MDBFile, bool Maps);
    // The lower-cased tables of a subset (0 crop, 1 livestock, 2 diary, 3 rainfall, 4 system) added once.
    void FillTablesToCopy(quint8 Kind);

    // Lines of records that failed to store and of dates that could not be read.
    QStringList ErrorLog;
    // Target client names with their IDs, in restore order.
    QList<QPair<QString, int>> Restored;
    QStringList TablesToCopy;
    bool Cancelled() const;
    // The log file written at the end of a run with errors (empty when none).
    QString LogFile;

  private:
    bool RestoreDataset(const QString &Name, int Block, const QString &XMLFile, const QString &MDBFile);
    bool RestoreMaps(const QString &Name, int Block, const QString &XMLFile, const QString &MDBFile);
    bool DoPartialRestoreTableCopy(const QString &Target, const QString &MDBFile);
    // One season of a crop QA export (the filled new file) merged into a copy of the target (or of the export when
    // the target does not exist yet); the result goes back into the new file. False when cancelled.
    bool QACropImport(const QString &Target, const QString &XMLFile, const QString &MDBFile);
    // A dataset's new file waiting to go in place with every other file of the run.
    struct TPending {
        QString MDBFile, Target, RequiredTable, XMLFile;
        // Run once every file is in place: registers and opens the dataset; false puts every old file back.
        std::function<bool(TPending &)> Switch;
        // The register name (empty for maps) and ID (0 until a new client is registered).
        QString TargetName;
        int ClientID = 0;
        // The register row was added by Switch (taken out again when the old files go back).
        bool NewlyRegistered = false;
    };
    QList<TPending> Pending;
    // The pending dataset (not maps) of a register name; the last one for an empty name; null when none.
    const TPending *PendingDataset(const QString &TargetName) const;
    // Every pending file in place as one, then each switch; false (every old file back) when a step fails.
    bool CommitPending();
    bool CheckCancelled();
    void Progress(int Percent);
    QString SavedVek, SavedMapping;
};

// The run in the given order; the screen and the shell read the engine through this.
bool RunRestore(TRestoreRun &Run);

// The journal of a restore's files while they go in place (in the data folder).
QString JournalFile();
// A start-up step: completes, or rolls back, the files of a restore a kill interrupted; true when there was one.
bool CompleteInterruptedRestore();

} // namespace Restore
