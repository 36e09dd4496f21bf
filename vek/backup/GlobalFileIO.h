#pragma once
// The file and archive service of backup, restore and the exchanges: zip archives written whole and extracted
// member by member into the service's own folder, the checks and preparation of a destination volume with their
// prompts, file deletion limited to removable volumes, and the clean-up of what archive work leaves behind.
// One service object lives from CreateGlobalFileIO to FreeGlobalFileIO around each archive operation; callers set
// and read its state fields directly.

#include "platform/rtl/Classes.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class TDataSet;
class TSAXDelphiParser;
class TXMLSimpleDocHandler;

namespace GlobalFileIO {

// The beep before a prompt that reports a problem (filled by the screens' Register()).
struct TBeep : std::function<void()> {
    using function::function;
    using function::operator=;
};

// Archives never span media here: stays false.
extern bool ArchiveSpanned;

class TfmGlobalFileIO;

// What an extraction collects into: a string list or a dataset; neither when the argument is missing.
struct TXMLTarget {
    TXMLTarget(TStringList *List) : List(List) {}
    TXMLTarget(TDataSet *DataSet) : DataSet(DataSet) {}
    TStringList *List = nullptr;
    TDataSet *DataSet = nullptr;
};

// The compression side: the files of FileList stored under their file names, Deflate, into ArchiveFile.
struct TZip {
    QStringList FileList;
    QString ArchiveFile;
    QString TempDir;
};

// The extraction side: members of ArchiveFile matching FileList ("*.*" every one) into ExtractDir.
struct TUnZip {
    QStringList FileList;
    QString ArchiveFile;
    QString ExtractDir;
    QString TempDir;
};

class TfmGlobalFileIO {
  public:
    TfmGlobalFileIO();
    ~TfmGlobalFileIO();

    // The service's own folder (owner access only): the temporary folder of both sides.
    QString PrivateFolder() const;

    // Writes Zip.ArchiveFile whole: under a temporary name beside it, flushed and renamed over it. False when
    // cancelled or failed (the earlier archive is then as it was, and the temporary file gone).
    bool Compress();
    // Extracts the matching members; the number written, -1 when the archive was refused (and the user told, unless
    // DamagedMember names why). Members are written under their base names only, inside ExtractDir, never through an
    // existing link. A file that is no readable archive is told once, plainly: nothing can go on from it.
    int Extract();
    // Deletes everything inside the private folder; nothing anywhere else.
    void CleanUpArchiveTempFiles();
    // Sets Cancelled; the running side stops at its next step.
    void CancelArchiveOperation();
    // A single file into an archive of its own.
    void ZipFileToArchive(const QString &SourceFile, const QString &ZipFile, std::function<void(int)> Bar);
    // Every member of ZipFile into DestFolder; XMLFile is the last ".XML" member written with a passed CRC check.
    bool ExtractFileFromZIP(const QString &ZipFile, const QString &DestFolder, QString &XMLFile);

    // ---- XML documents: the element tree of the file last loaded. Tag and field lists are comma-separated names,
    // compared without regard to case. Each extraction processes pending events at every node and ends, false,
    // once Cancelled is set; its errors (a missing argument among them) go to the error trap and give false.

    // Parses the file into the tree; false when it is missing, or (after the error shown) unreadable or empty.
    bool LoadXMLDocument(const QString &FileName);
    // One entry per run of the names found among an element's children: an empty text whose object (a string
    // list, owned by the list) holds the values. A child holding an element, or (without KeepEmpty) an empty
    // value, starts the run's values afresh.
    bool ExtractTagDataFromXMLToStringList(const QString &TagNames, TStringList *AStringList, bool KeepEmpty,
                                           bool &Cancelled);
    // The names of the children of the first element named AParentStartTag (only TagNames' when given), each once,
    // into a string list; true when that element was found.
    bool ExtractTagNamesFromXMLToObject(TXMLTarget AObject, const QString &AParentStartTag, const QString &TagNames,
                                        bool &Cancelled);
    // The children's values of every element named AParentStartTag: into a string list, or as rows of a dataset
    // begun at the name of position RowStartIndex in TagNames and posted at RowEndIndex (the first and last
    // child without TagNames), the values of CarryFields repeated into each later row of the same parent.
    bool ExtractRecordsFromXMLToObject(TXMLTarget AObject, const QString &AParentStartTag, const QString &TagNames,
                                       int RowStartIndex, int RowEndIndex, bool UniqueTags, const QString &CarryFields,
                                       bool &Cancelled);
    // A work table of text columns named by the children of AParentStartTag, sized by FieldSizes' lines (50 when
    // none). A missing table name or tag raises to the caller; SQL errors give false silently.
    bool CreateWorkTableFromXMLTags(const QString &ATableName, const QString &AParentStartTag, const QString &TagNames,
                                    const QStringList &FieldSizes, bool &Cancelled);
    // A work table from triples of lines: name, type letter (I, F, D, B, else text), size. Argument errors raise to
    // the caller; SQL errors give false silently.
    bool CreateWorkTableFromStringList(const QString &ATableName, const QStringList &FieldDefs);

    // The prompts of the archive events.
    void ZipError(const QString &FileName, int ErrorCode, const QString &Message, const QString &ExtendedMessage);
    // The folder of the archive has no room left: one plain message naming it, and the run ends as cancelled.
    void NoSpace(const QString &Folder);
    // The last archive written ended for want of space (it was told: no "cancelled" note follows).
    bool OutOfSpace = false;
    // "Corrupted File Header.": true to go on (the member is skipped), false cancels.
    bool UnZipCorruptZipHeader(const QString &ArchiveFile);
    // Set by a caller that needs every matching member whole (a restore): a member that fails its check ends the
    // extraction at once, without the question above, everything it wrote removed, Cancelled set and -1 returned;
    // DamagedMember and DamagedReason then name the member and the failure, for the caller to tell.
    bool RefuseDamaged = false;
    QString DamagedMember;
    QString DamagedReason;
    // What the plain message of an unreadable file calls it ("archive", "backup").
    QString ArchiveWord = QStringLiteral("archive");

    bool Cancelled = false;
    QString DestinationFolder;
    QString DriveLetter; // the destination volume's root
    QString OperationCaption;
    bool OldFilesDeleted = false;
    bool DeleteOldFiles = false;
    bool FirstDisk = true;
    std::function<void(int Percent)> ProgressBar;
    QString Password;
    QString CatalogueFile;
    QString LastExtractedXML;
    std::function<void(const QString &Caption)> ProgressPanel;
    int ExtractIndex = 0;
    QStringList ExtractFiles;
    TZip Zip;
    TUnZip UnZip;
    // Test hook: called with the fraction written so far; a non-zero errno fails the write as the medium would.
    std::function<int(double Done)> WriteFault;
    // The start of the note shown when the new archive cannot be put in place of the old one.
    QString ReplaceFailedText = QStringLiteral("Cant remove existing file ");
    // Test hook: called once the new archive is complete and flushed, just before it is renamed into place.
    std::function<void()> BeforeReplace;

    std::shared_ptr<TXMLSimpleDocHandler> XMLHandler;
    std::unique_ptr<TSAXDelphiParser> XMLParser;

  private:
    // The lock beside the service's folder ("archive-XXXXXX.lock"), held while the service lives: a folder whose
    // lock no one holds was left by a run that died.
    int m_ownerFd = -1;
    QString m_ownerFile;
    void Progress(double Fraction);
    // Drops and makes the work table; false on any SQL error.
    bool MakeWorkTable(const QString &ATableName, const QStringList &Columns);
    std::unique_ptr<QTemporaryDir> m_private;
};

// A start-up step: removes what archive work of runs that died left behind (the program's own names only, and
// only what no running copy holds): service folders "archive-XXXXXX" in the temporary folder whose lock is free,
// and the partial archives ".vekzip-<pid>-<n>.part" (with libzip's own temporary files beside them) in
// ArchiveFolders whose process is gone. The number of files and folders removed.
int RemoveLeftoversOfDeadRuns(const QStringList &ArchiveFolders);

void CreateGlobalFileIO();
void FreeGlobalFileIO();
TfmGlobalFileIO *fmGlobalFileIO();

// ---- Volumes (the drive of a path is its volume's root)
int GetDriveTypeOf(const QString &Drive);
qint64 GetDriveSizeOf(const QString &Drive);
qint64 GetDriveFreeOf(const QString &Drive);
QString GetPathDriveLetter(const QString &Path);
bool CheckDriveReady(const QString &Drive, const QString &Caption, bool &Cancelled);
void WaitForDriveType(const QString &Drive, const QString &Caption, bool &Cancelled);
// Step 0 all, 1 ready, 2 old archives, 3 free space, 4 folder.
bool PrepareDestinationDrive(int Step, const QString &Folder, const QString &Caption, bool SpaceCheckOnOptical,
                             bool &Cancelled, bool &FirstDisk, bool DeleteOld, bool &OldDeleted,
                             const QString &Keep = {});

// ---- Files
// The system's temporary folder with a trailing "/"; Default when there is none.
QString GetWindowsTempFolder(const QString &Default);
// The XML and zip files of the current exchange (set by the dataset import, read by the log-out and exports).
extern QString ExchangeXMLFile;
extern QString ExchangeZipFile;
// Deletes Folder's files matching Mask (compared without regard to case), Keep excepted; true when every deletion
// succeeded.
bool DeleteFilesOffDrive(const QString &Folder, const QString &Mask, bool RemoveFolders, bool Recursive,
                         bool AllowAnyDrive, bool Confirm, const QString &Keep = {});
void DeleteReportTempFiles();
// The path shortened folder by folder ("\...\") until it fits Width; at least the file name.
QString ShortenPathToWidth(const QString &Path, const QFontMetrics &Metrics, int Width);
void ShortenPathOneLevel(QString &Folder);

} // namespace GlobalFileIO
