/*
 * Holds the progress window and the host-facing component that starts an exchange. Execute stores
 * the mode, empties the tables to receive and hands control to the flow for the chosen hardware,
 * which calls back for logging, archiving and progress. Paths are stored with a trailing separator
 * so that the other methods can append names directly. Log lines are kept in a list and also
 * passed to the host's handler, while the progress window is only borrowed from the running flow.
 */
#include "lib/ovsync/SyncUtils.h"

#include "lib/ovsync/SyncDBUtils.h"
#include "lib/ovsync/SyncPalm.h"
#include "lib/ovsync/SyncPocketPC.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/DBTables.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

#include "lib/ovglob/GlobalTools.h"


namespace {

// "C:/Data" becomes "C:/Data/", and a path already ending in either separator is unchanged. Empty
// stays empty, because Archive takes an empty folder to mean that archiving is off.
QString WithSeparator(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\')))
        return Path;
    return Path + QLatin1Char('/');
}

} // namespace

TSyncProgress::TSyncProgress(QWidget *Parent) : TovProgressWindow(Parent)
{
    setWindowTitle(QStringLiteral("Synchronising"));
    FTask = new QLabel(Heading());
    FTask->setObjectName(QStringLiteral("lblTask"));
    // Plain text keeps Qt from reading markup characters in a task name as formatting.
    FTask->setTextFormat(Qt::PlainText);
    FTask->setGeometry(8, 6, 354, 20);
    QFont bold = FTask->font();
    bold.setBold(true);
    FTask->setFont(bold);
}

void TSyncProgress::SetTask(const QString &Text)
{
    FTask->setText(Text);
}

QString TSyncProgress::Task() const
{
    return FTask->text();
}

void TSyncProgress::SetInfo(const QString &Text)
{
    Operation()->setText(Text);
}

QString TSyncProgress::Info() const
{
    return Operation()->text();
}

void TSyncProgress::Reset(const QString &Task, int Maximum)
{
    SetTask(Task);
    // A negative maximum becomes 0; Qt shows a range of 0 to 0 as a busy indicator.
    Bar()->setRange(0, std::max(Maximum, 0));
    Bar()->setValue(0);
}

void TSyncProgress::SetPosition(int Value)
{
    // QProgressBar ignores a value outside its range, so it is clamped: 130 on a 0 to 100 bar
    // shows as 100 instead of leaving the old position.
    Bar()->setValue(std::clamp(Value, Bar()->minimum(), Bar()->maximum()));
}

void TSyncProgress::RunOnShow(const std::function<void()> &Work)
{
    // A zero timer fires only once an event loop runs, so the caller must follow with exec().
    // Passing this as context drops the call if the window is destroyed first. Work is copied, but
    // whatever it captured by reference must outlive the run.
    QTimer::singleShot(0, this, [this, Work] {
        RunWork(Work);
        CloseWindow();
    });
}

void TSyncProgress::CloseWindow()
{
    // The flow and RunOnShow both close the window; the check makes the second call harmless and
    // keeps the result of a window that was already cancelled.
    if (isVisible())
        done(QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------------------------------

TSyncUtility::TSyncUtility()
    : RemoteAccess(std::make_shared<TUnavailableRemoteAccess>()), Now([] { return SysUtils::Now(); })
{
    MakeHotSyncControl = [] { return std::make_shared<TUnavailableHotSync>(); };
}

TSyncUtility::~TSyncUtility() = default;

void TSyncUtility::SetArchiveFolder(const QString &Value)
{
    // An empty value creates no folder and leaves archiving disabled.
    FArchiveFolder = WithSeparator(Value);
    if (!FArchiveFolder.isEmpty())
        QDir().mkpath(FArchiveFolder);
}

void TSyncUtility::SetDBFPath(const QString &Value)
{
    FDBFPath = WithSeparator(Value);
}

void TSyncUtility::SetRemoteDataPath(const QString &Value)
{
    FRemoteDataPath = WithSeparator(Value);
}

bool TSyncUtility::Execute(TSyncExecuteMode Mode)
{
    // Stored before a flow starts, since the Pocket PC flow reads it from here and not from its
    // argument.
    FExecuteMode = Mode;
    if (!OnAllFilesRecieved)
        AddLog(QStringLiteral("NOTE: No event to handle received files is defined."));
    // Done in every mode and before the hardware is looked at, so the tables to receive stay empty
    // if the exchange then fails or brings no data. It raises when DatabaseName is not open, which
    // ends the exchange here.
    EmptyIncomingTables();
    switch (Hardware) {
    case shPocketPC: {
        AddLog(QStringLiteral("SyncStart"));
        TSyncPocketPC flow(*this);
        return flow.Execute(Mode);
    }
    case shPalm: {
        // The list has priority over CreatorID: with "AAAA" and "BBBB" listed, CreatorID becomes
        // "AAAA" whatever it was. An empty list is filled from CreatorID, and that entry remains
        // for later calls.
        if (FCreatorIDList.IsEmpty()) {
            if (CreatorID.isEmpty())
                throw ESyncError(QStringLiteral("No CreatorID specified."));
            FCreatorIDList.Add(CreatorID);
        }
        CreatorID = FCreatorIDList.Strings(0);
        if (TablePrefix.isEmpty())
            throw ESyncError(QStringLiteral("Palm sync must specify a table prefix."));
        AddLog(QStringLiteral("SyncStart - default CreatorID \"%1\"").arg(CreatorID));
        // Declared before the flow, which receives a reference to the control, so the control is
        // destroyed after it.
        const std::shared_ptr<THotSyncControl> control = MakeHotSyncControl();
        TSyncUtilityPalm flow(*this, *control);
        return flow.Execute(Mode);
    }
    // shCitrix ends here too: it has an archive tag but no flow.
    default:
        throw EUnsupportedSyncHardware(QString::number(int(Hardware)));
    }
}

void TSyncUtility::AddLog(const QString &Text)
{
    QStringList lines;
    // "\r\n" stands first in the pattern so that it counts as one break and not two.
    for (QString line : Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Continuations are indented by two blanks, which count towards the limit: a line of 250
        // characters becomes pieces of 120, 120 and 14. The limit must stay above 2 or the loop
        // would not end.
        while (line.size() > 120) {
            lines << line.left(120);
            line = QStringLiteral("  ") + line.mid(120);
        }
        lines << line;
    }
    const QString blanks(FIndent, QLatin1Char(' '));
    const QString prefix = SysUtils::FormatDateTime(QStringLiteral("dd/mm/yy hh:nn"), Now()) + QStringLiteral(": ") + blanks;
    const QString crlf = QStringLiteral("\r\n");
    const QString joined = lines.join(crlf);
    // The whole text is one log entry, with the time and indent repeated after each inner break.
    // The handler below gets the text without the time.
    FLog.Add(prefix + QString(joined).replace(crlf, crlf + prefix));
    if (OnLog)
        OnLog(this, blanks + joined);
}

void TSyncUtility::AddLog(const QString &Subject, const QString &SourceSQL, const QString &DestSQL, const std::exception &E)
{
    // Makes three separate entries, so each has its own time and a long statement is wrapped by
    // the other AddLog.
    const auto *known = dynamic_cast<const Exception *>(&E);
    AddLog(QStringLiteral("Error in \"%1\" - %2").arg(Subject, known ? known->Message() : QString::fromUtf8(E.what())));
    AddLog(QStringLiteral("  Source SQL: ") + SourceSQL);
    AddLog(QStringLiteral("  Destination SQL: ") + DestSQL);
}

void TSyncUtility::LogIndent(int Delta)
{
    // Each level is four blanks. The floor of 0 absorbs a surplus step back, since FIndent is used
    // as a string length.
    FIndent = std::max(0, FIndent + 4 * Delta);
}

void TSyncUtility::UpdateStatus(const QString &Text)
{
    AddLog(Text);
    if (FProgress)
        FProgress->SetInfo(Text);
}

void TSyncUtility::DeleteOldFiles(const QString &Mask, double Days)
{
    const QFileInfo mask(Mask);
    const QDir folder(mask.path());
    // Age is measured against the replaceable Now clock, not directly against the system's.
    const QDateTime now = SysUtils::DateTimeToQDateTime(Now());
    QStringList expired;
    const QFileInfoList found =
        folder.entryInfoList({mask.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : found) {
        // The filter admits hidden entries and folders, so dot files and folders matching the mask
        // are left out here.
        if (file.fileName().startsWith(QLatin1Char('.')) || file.isDir())
            continue;
        // Days are turned into milliseconds: 7 days is 604800000. The comparison is strict, so a
        // file of exactly that age stays, as does one dated in the future.
        if (file.lastModified().msecsTo(now) > Days * 86400000.0)
            expired << file.fileName();
    }
    for (const QString &name : expired) {
        AddLog(QStringLiteral("Deleted expired archive ") + name);
        QFile::remove(folder.filePath(name));
    }
}

bool TSyncUtility::IsPocketPCAppRunning(const QString &Name)
{
    try {
        return RemoteAccess->RunningProcesses().contains(Name);
    } catch (const std::exception &e) {
        const auto *known = dynamic_cast<const Exception *>(&e);
        // Any standard failure is raised again as one Exception that names the program and keeps
        // the original text.
        throw Exception(QStringLiteral("Unable to determine if ") + Name +
                        QStringLiteral(" is running on your PocketPC.\r\nCheck that the handheld is connected. Error was \"") +
                        (known ? known->Message() : QString::fromUtf8(e.what())) + QLatin1Char('"'));
    }
}

void TSyncUtility::Archive(const QString &FileName, const QString &Name)
{
    // A limit of 0 or 1 day switches archiving off, so 2 is the smallest that works. Old archives
    // are not removed either while it is off.
    if (FArchiveFolder.isEmpty() || ArchiveDaysToKeep <= 1) {
        AddLog(QStringLiteral("Archiving is disabled"));
        return;
    }
    // Standard exceptions end as a warning in the log, so callers cannot tell from this call
    // whether the archive was written.
    try {
        AddLog(QStringLiteral("Removing old archives"));
        // Every archive this component writes starts "Archive-".
        DeleteOldFiles(FArchiveFolder + QStringLiteral("Archive-*.xml"), ArchiveDaysToKeep);
        const QString tag = Hardware == shPalm       ? QStringLiteral("Palm")
                            : Hardware == shPocketPC ? QStringLiteral("PPC")
                            : Hardware == shCitrix   ? QStringLiteral("Citrix")
                                                     : QStringLiteral("UnknownHardware");
        // The tag tells archives of different devices apart, but the mask above matches them all,
        // so expiry covers every device. An empty Name adds no suffix.
        const QString target = FArchiveFolder + QStringLiteral("Archive-") + tag + QLatin1Char('_') +
                               SysUtils::FormatDateTime(QStringLiteral("yyyy-mm-dd_hh-nn-ss"), Now()) +
                               (Name.isEmpty() ? QString() : QLatin1Char('_') + Name) + QStringLiteral(".xml");
        AddLog(QStringLiteral("Archiving to ") + target);
        // QFile::copy refuses to overwrite, so an archive of the same name made within the same
        // second is replaced.
        QFile::remove(target);
        if (!QFile::copy(FileName, target))
            throw Exception(QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(FileName, target));
    } catch (const std::exception &e) {
        const auto *known = dynamic_cast<const Exception *>(&e);
        AddLog(QStringLiteral("WARNING! Archive Failed - ") + (known ? known->Message() : QString::fromUtf8(e.what())));
    }
}

void TSyncUtility::Archive(TStringList &Tables, const QString &Name)
{
    // Checked here as well, to avoid exporting the tables only for the other Archive to decline
    // them.
    if (FArchiveFolder.isEmpty() || ArchiveDaysToKeep <= 1) {
        AddLog(QStringLiteral("Archiving is disabled"));
        return;
    }
    // The clock's number names the scratch file, with the point replaced: 12345.5 gives "12345_5".
    // The name lacks the "Archive-" start, so the expiry mask does not match it.
    QString stamp = QString::number(Now(), 'g', 15);
    stamp.replace(stamp.indexOf(QLatin1Char('.')), stamp.contains(QLatin1Char('.')) ? 1 : 0, QStringLiteral("_"));
    const QString scratch = FArchiveFolder + stamp + QStringLiteral(".xml");
    try {
        // The XML routines' lines go to the host's log handler, without the component as sender.
        ovXMLDB::DBtoXML(DatabaseName, scratch, &Tables,
                         [this](const QString &text) {
                             if (OnLog)
                                 OnLog(nullptr, text);
                         },
                         nullptr, dbBorland, nullptr);
        Archive(scratch, Name);
    } catch (...) {
        // The scratch file is removed on both paths. A failed export reaches the caller, unlike a
        // failed copy, which the other Archive only logs.
        QFile::remove(scratch);
        throw;
    }
    QFile::remove(scratch);
}

TDatabase *TSyncUtility::GetDatabase()
{
    TDatabase *db = Session().FindDatabase(DatabaseName);
    // Callers rely on this never returning null and use the result unchecked.
    if (!db)
        throw ESyncError(QStringLiteral("Unable to locate database \"%1\"").arg(DatabaseName));
    return db;
}

void TSyncUtility::PopulateTableList(TStringList &List, int Options)
{
    try {
        // Cleared before the names are read, so a failure leaves the caller's old list gone.
        List.Clear();
        TStringList names;
        Session().GetTableNames(DatabaseName, QStringLiteral("*"), false, false, names);
        for (int i = 0; i < names.Count(); ++i) {
            const QString name = names.Strings(i);
            // The default option of -1 lists every name. With ptNotPrefixed and "ZLNK_",
            // "zlnk_Items" is left out because case is ignored. An empty prefix must be tested
            // first, as every name starts with an empty string.
            if (Options == ptNotPrefixed && !TablePrefix.isEmpty() && name.startsWith(TablePrefix, Qt::CaseInsensitive))
                continue;
            List.Add(name);
        }
    } catch (const std::exception &e) {
        const auto *known = dynamic_cast<const Exception *>(&e);
        throw ESyncError(QStringLiteral("Error getting table list from \"%1\", %2")
                             .arg(DatabaseName, known ? known->Message() : QString::fromUtf8(e.what())));
    }
}

void TSyncUtility::EmptyIncomingTables()
{
    // Looked up before the loop, so a database that is not open raises even when there are no
    // tables to empty.
    TDatabase *db = GetDatabase();
    for (int i = 0; i < FTablesToImport.Count(); ++i)
        db->Execute(QStringLiteral("DELETE FROM ") + FTablesToImport.Strings(i));
}

namespace {
// The file behind the open database: its alias's when it has one.
QString DatabaseFile(TDatabase &Db)
{
    // The alias takes precedence over the path of the open database.
    if (!Db.AliasName().isEmpty())
        return TMDBUtility::GetPathForMDBAlias(Db.AliasName());
    return Db.FilePath();
}
} // namespace

int TSyncUtility::AttachDBFFiles()
{
    TMDBUtility util;
    // PopulateTableList filters on the same TablePrefix, so changing it between linking and
    // listing would let the earlier links through.
    util.SetPrefixForExternal(TablePrefix);
    const QString file = DatabaseFile(*GetDatabase());
    util.EstLinkDosDBtoDB(file, FDBFPath, QStringLiteral("dBASE 5.0;"), false);
    return util.GetDBDosTableCount();
}
