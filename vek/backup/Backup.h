#pragma once
// One backup run: each chosen database exported table by table into one XML file in the archive service's own
// folder, the destination volume checked and prepared, the catalogue and the XML files compressed into the
// archive (written whole beside the target and renamed over it), optionally verified by extracting it again, and
// the older archives of the folder removed only once the new one is in place. The databases are read through the
// shared source database (alias "VekSrcTemp"): the program's own database, its aliases and datasets are never
// touched.

#include "vek/base/MailSender.h"
#include "vek/backup/XMLBase.h"
#include "vek/backup/pt_Globals.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Backup {

// The program's one mail sender.
using TEmailSender = MailSender::TEmailSender;
// Through the shell's sender; without one, not sent.
bool SendEmailWithAttachments(const QStringList &Attachments, const QString &Subject, bool UseBureau, bool Silent,
                              QString &Recipient);

// The XML file of one database in a backup: the backup's headers, every column but "SystemFlags".
class TBackupExportXMLZIP : public pt_XMLBase::TXMLExportBase {
  public:
    bool ExportField(const QString &FieldName) override;
    void WriteHeaders() override;
};

// One file of the run: the catalogue (no dataset) or a database with its dataset item.
struct TDatabaseFile {
    QString Path;
    pt_Globals::TClientObj Dataset;
};

// The run's work, driven by the progress window.
class TBackupRun {
  public:
    // Result code: -1 failure (reported), 0 complete, 1 cancelled.
    int DoXMLZIPBackup();
    bool DoXMLZIPBackupVerify();

    bool Verify = false;
    QString OperationName;
    QString StepCaption;
    QString ActivityText;
    QString ZipFileName;
    QString DisplayName;
    QList<TDatabaseFile> DatabaseFiles;
    QStringList TableList;
    int ResultCode = -1;
    // What a person is told of a damaged table that ended the run (empty when none did).
    QString DamagedTable;

    // The window's controls: the bar (0 to 100), the activity label and the destination panel.
    std::function<void(int)> SetProgress;
    std::function<void(const QString &)> SetActivity;
    std::function<void(const QString &)> SetDestination;

  private:
    void Progress(int Percent);
    void Activity(const QString &Text);
    // Points the shared source database at a file and opens it; its table names.
    QStringList OpenSource(const QString &Path);
};

// The archive's member name of a database's XML file: "KRN " + the lower-cased file name with ".xml".
QString XMLMemberName(const QString &DatabasePath);

} // namespace Backup
