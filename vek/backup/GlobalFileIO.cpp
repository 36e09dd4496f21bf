/*
 * Writes ZIP archives under a temporary name and then puts them in place of their target, unpacks
 * archives member by member, turns a parsed XML tree into string lists, dataset rows or work
 * tables, and prepares drives and folders for output. A service object with one shared instance
 * carries the state of the running operation: the caller fills in Zip or UnZip and the optional
 * hooks, clears Cancelled, and then compresses or extracts. Progress reports and tree walks
 * process user interface events, so a cancel can arrive in the middle of the work and is noticed
 * at the next poll of the flag. The XML extractions read the tree left by the last load, so a
 * document must be loaded first. A locked file beside the service's private folder lets a later
 * start tell the leavings of a dead run from a folder still in use.
 */
#include "vek/backup/GlobalFileIO.h"

#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/volumes/Volumes.h"
#include "platform/zip/Zip.h"
#include "platform/zip/ZipApi.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/TempReportFiles.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>


#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using ZipApi::Libzip;

namespace GlobalFileIO {

bool ArchiveSpanned = false;
QString ExchangeXMLFile;
QString ExchangeZipFile;

namespace {

// The owner sits in a function-local static, so it is built on first use and holds null until
// CreateGlobalFileIO fills it.
std::unique_ptr<TfmGlobalFileIO> &Instance()
{
    static std::unique_ptr<TfmGlobalFileIO> instance;
    return instance;
}

const QString kMediaHint =
    QStringLiteral("Please check that the Removable Media is in the drive and that the Write Protect system is disabled.");
const QString kRemoveHint = QStringLiteral(
    "Please remove some files off this Media or insert another Removable Media into the drive.");
// RemoveLeftoversOfDeadRuns spells this prefix out again in its pattern, so the two have to change
// together.
const QString kPrivatePrefix = QStringLiteral(".vekzip-");
// Appended to the private folder's path, which puts the lock beside the folder and not in it:
// emptying the folder leaves the lock alone.
const QString kOwnerSuffix = QStringLiteral(".lock");

void Beep()
{
    // With no beep registered the call is silent.
    if (const auto &beep = Registry::Entry<TBeep>())
        beep();
}

// Handlers run inside this call, so flags such as Cancelled may have changed by the time it
// returns.
void ProcessMessages()
{
    QCoreApplication::processEvents();
}

QString NotReady(const QString &Drive)
{
    return QStringLiteral("Drive \"%1\" Not Ready?").arg(Drive);
}

QString Parts(std::initializer_list<QString> Parts)
{
    return QStringList(Parts).join(QStringLiteral("\n\n"));
}

// A problem prompt: beep, then the three-button question with Yes as default.
bool AskRetry(const QString &Caption, const QString &Heading, int Kind, const QString &Text)
{
    Beep();
    Global::ResetBusyCursor();
    // No and Cancel both come back as false, so callers treat either as giving up.
    return VekMessage::AskYesNoCancelYesDefault(Caption, Heading, Text, Kind, VekMessage::taCenter) ==
           VekMessage::mrYes;
}

QString WithSlash(QString Folder)
{
    // An empty folder stays empty; adding the slash would turn it into the root.
    if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

// Cuts at the last slash of either kind, since archives may store both: "a\b/c.xml" gives "c.xml".
// With no separator both searches give -1 and the whole name is returned; a name ending in a
// separator gives an empty string.
QString BaseName(const QString &Member)
{
    return Member.mid(std::max(Member.lastIndexOf(QLatin1Char('/')), Member.lastIndexOf(QLatin1Char('\\'))) + 1);
}

bool MatchesAny(const QStringList &Specs, const QString &Name)
{
    for (const QString &spec : Specs) {
        // As a plain wildcard "*.*" would demand a dot and miss a name like "README", so it is
        // taken as everything. An empty list of specs matches nothing.
        if (spec == QStringLiteral("*.*") || spec == QStringLiteral("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(spec),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(Name).hasMatch())
            return true;
    }
    return false;
}

// Makes a file writable and removes it.
bool ForceRemove(const QString &Path)
{
    QFile file(Path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    return file.remove();
}

// Copies the text into a QString, because libzip's string belongs to the error object and does not
// outlive zip_error_fini or zip_discard.
QString ZipText(zip_error_t *Error)
{
    return QString::fromLocal8Bit(Libzip().zip_error_strerror(Error));
}

// ---- The element tree

// A comma-separated name list, split as the exchanges' lists are: blanks kept, quotes honoured.
QStringList SplitNames(const QString &Names)
{
    TStringList list;
    // Strict splitting keeps blanks inside a name, so "Code, Unit Price" gives "Code" and, after
    // trimming, "Unit Price".
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(Names);
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i].trimmed();
    return out;
}

// Tag names are compared without regard to case, although XML itself tells cases apart. The first
// match counts, and -1 means not listed.
int IndexOfName(const QStringList &Names, const QString &Name)
{
    for (int i = 0; i < Names.size(); ++i)
        if (Names[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Comments count as values just as text does, so the extractions deliver the content of both.
bool IsValueNode(const TXMLElement &Node)
{
    return Node.ElementType == xtComment || Node.ElementType == xtText;
}

// The element children of a node, in order.
std::vector<const TXMLElement *> ElementChildren(const TXMLElement &Node)
{
    // The pointers borrow from the tree and must not be kept beyond the next load.
    std::vector<const TXMLElement *> out;
    for (int i = 0; i < Node.Children.Count(); ++i)
        if (Node.Children.Items(i)->ElementType == xtElement)
            out.push_back(Node.Children.Items(i));
    return out;
}

// What the walk does after visiting a node.
enum TWalk { wDescend, wSkipChildren, wStop };

// Every element below the document, depth first in document order, without recursing over the depth. Events are
// processed at each node; false when Cancelled ended the walk.
bool WalkElements(const TXMLElement *Document, bool &Cancelled, const std::function<TWalk(const TXMLElement &)> &Visit)
{
    // A missing document is an empty walk and no failure, so callers that need data test the
    // document themselves.
    if (!Document)
        return !Cancelled;
    std::vector<const TXMLElement *> pending;
    // Children go on the stack last to first, so that they come off in document order. For A with
    // child A1, followed by B, the stack holds B and A; A is popped, A1 is pushed above B, and the
    // visits run A, A1, B.
    for (int i = Document->Children.Count() - 1; i >= 0; --i)
        pending.push_back(Document->Children.Items(i));
    while (!pending.empty()) {
        const TXMLElement *node = pending.back();
        pending.pop_back();
        // Events run before the flag is tested, so a cancel click waiting in the queue stops the
        // walk ahead of this node.
        ProcessMessages();
        if (Cancelled)
            return false;
        if (node->ElementType != xtElement)
            continue;
        const TWalk next = Visit(*node);
        // Stopping on request is a success; only a cancel makes the walk return false.
        if (next == wStop)
            return true;
        if (next == wSkipChildren)
            continue;
        for (int i = node->Children.Count() - 1; i >= 0; --i)
            pending.push_back(node->Children.Items(i));
    }
    return !Cancelled;
}

// Never returns. The message reads like "Routine() - AObject not defined", and the extraction
// routines turn it into an error display in their own catch blocks.
[[noreturn]] void NotDefined(const QString &Routine, const QString &Argument)
{
    throw Exception(Routine + QStringLiteral("()") + QStringLiteral(" - %1 not defined").arg(Argument));
}

// Checks an extraction's arguments, then empties the string list or opens the dataset.
void PrepareTarget(const QString &Routine, const TXMLTarget &AObject, const QString &AParentStartTag)
{
    if (!AObject.List && !AObject.DataSet)
        NotDefined(Routine, QStringLiteral("AObject"));
    if (AParentStartTag.isEmpty())
        NotDefined(Routine, QStringLiteral("AParentStartTag"));
    // The list wins when both targets are given. It is emptied, while a dataset that is already
    // open is left as it is.
    if (AObject.List)
        AObject.List->Clear();
    else if (!AObject.DataSet->Active())
        dbUtil::SafeOpenDataset(AObject.DataSet);
}

} // namespace

// ---- The service

TfmGlobalFileIO::TfmGlobalFileIO()
    : m_private(std::make_unique<QTemporaryDir>(Global::ReportTempFolder() + QStringLiteral("archive-XXXXXX")))
{
    ArchiveSpanned = false;
    if (!m_private->isValid())
        throw EInOutError(QStringLiteral("Unable to make the archive folder: ") + m_private->errorString());
    // QTemporaryDir replaces the six X with letters or digits, and the sweep for dead runs relies
    // on exactly that form of name.
    m_ownerFile = m_private->path() + kOwnerSuffix;
    // The descriptor stays open for the life of the service, because the lock ends with it.
    // O_CLOEXEC keeps a started program from inheriting it and holding the lock on, and O_NOFOLLOW
    // refuses a symbolic link under that name.
    m_ownerFd = ::open(QFile::encodeName(m_ownerFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_ownerFd >= 0)
        ::flock(m_ownerFd, LOCK_EX | LOCK_NB);
    Zip.TempDir = UnZip.TempDir = PrivateFolder();
    XMLHandler = std::make_shared<TXMLSimpleDocHandler>();
    // The same handler object serves several of the parser's roles, which is why a Parse call
    // leaves its result in XMLHandler->Document.
    XMLParser = std::make_unique<TSAXDelphiParser>(XMLHandler, XMLHandler, nullptr, XMLHandler);
}

TfmGlobalFileIO::~TfmGlobalFileIO()
{
    // The name is unlinked while the lock is still held, so no other run can find it there unheld.
    // The folder goes afterwards, when m_private is destroyed.
    if (m_ownerFd >= 0) {
        ::unlink(QFile::encodeName(m_ownerFile).constData());
        ::close(m_ownerFd);
    }
}

// Makes two sweeps: the report temp folder for private folders and their locks, then the given
// archive folders for part files whose process is gone. Returns the number of entries removed,
// where a folder and its lock count as two. Exceptions are swallowed, so it can run at program
// start without stopping it.
int RemoveLeftoversOfDeadRuns(const QStringList &ArchiveFolders)
{
    int removed = 0;
    // A lock file no process holds (taken here and let go at once).
    const auto unheld = [](const QString &File) {
        // Opened without O_CREAT, so probing never makes a lock file. One that cannot be opened
        // counts as held, and what it guards is kept.
        const int fd = ::open(QFile::encodeName(File).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        // A flock lock belongs to the open file and not to the process, so this new descriptor is
        // refused even when this very process holds the lock elsewhere. A live service's own
        // folder is therefore spared.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    };
    try {
        const QDir temp(Global::ReportTempFolder());
        // Anchored at both ends, so that a folder such as "archive-old" is not taken for one of
        // the service's.
        static const QRegularExpression service(QStringLiteral("^archive-[A-Za-z0-9]{6}$"));
        for (const QFileInfo &entry : temp.entryInfoList({QStringLiteral("archive-*")},
                                                          QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString name = entry.fileName();
            // Links are passed over, which keeps the removal from reaching a folder elsewhere.
            if (entry.isSymLink())
                continue;
            if (entry.isDir() && service.match(name).hasMatch()) {
                const QString lock = entry.absoluteFilePath() + kOwnerSuffix;
                // A folder without its lock is a live run's in the moment before it takes it, or an older run's.
                const bool dead = QFileInfo::exists(lock)
                                      ? unheld(lock)
                                      : ::time(nullptr) - entry.lastModified().toSecsSinceEpoch() > 600;
                // The folder goes before its lock. If the folder cannot be removed completely, the
                // lock stays and the next start can judge the pair in the same way.
                if (dead && QDir(entry.absoluteFilePath()).removeRecursively()) {
                    ++removed;
                    if (QFile::remove(lock))
                        ++removed;
                }
            } else if (entry.isFile() && name.endsWith(kOwnerSuffix) &&
                       service.match(name.chopped(kOwnerSuffix.size())).hasMatch() &&
                       !QFileInfo::exists(entry.absoluteFilePath().chopped(kOwnerSuffix.size())) &&
                       unheld(entry.absoluteFilePath()) && QFile::remove(entry.absoluteFilePath())) {
                // A lock without its folder goes too, if nobody holds it: "archive-Ab12Cd.lock" is
                // removed when "archive-Ab12Cd" no longer exists.
                ++removed;
            }
        }
        // Captures the process number that Compress put into the name: ".vekzip-4321-0.part" gives
        // 4321. A further suffix after ".part", as libzip's own temporary files add, matches as
        // well.
        static const QRegularExpression part(QStringLiteral("^\\.vekzip-(\\d+)-\\d+\\.part(\\.[A-Za-z0-9]+)?$"));
        for (const QString &folder : ArchiveFolders) {
            for (const QFileInfo &entry : QDir(folder).entryInfoList({kPrivatePrefix + QLatin1Char('*')},
                                                                     QDir::Files | QDir::Hidden | QDir::System)) {
                const QRegularExpressionMatch m = part.match(entry.fileName());
                if (!m.hasMatch() || entry.isSymLink())
                    continue;
                // A number too large to convert gives 0, and the file is kept. Values of 0 and
                // below must not reach kill, where they address groups of processes. Signal 0
                // sends nothing and only tests for existence; ESRCH alone proves the process gone,
                // while EPERM means it runs under another user.
                const pid_t pid = pid_t(m.captured(1).toLongLong());
                // Kept while its process runs (or another one now has that number: it is then left for later).
                if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
                    continue;
                if (QFile::remove(entry.absoluteFilePath()))
                    ++removed;
            }
        }
    } catch (...) {
        // Leftovers are harmless; the start must not fail over them.
    }
    if (removed > 0)
        dbUtil::DebugLog(QStringLiteral("GlobalFileIO.RemoveLeftoversOfDeadRuns()"),
                         QStringLiteral("%1 leftovers of runs that died removed").arg(removed));
    return removed;
}

QString TfmGlobalFileIO::PrivateFolder() const
{
    return WithSlash(m_private->path());
}

// Turns a fraction from 0 to 1 into whole percent, rounding down: 0.256 reports 25. The bar is
// optional, but events are processed either way, and that is where a cancel during a long
// operation gets in.
void TfmGlobalFileIO::Progress(double Fraction)
{
    if (ProgressBar)
        ProgressBar(int(Fraction * 100));
    ProcessMessages();
}

void TfmGlobalFileIO::CancelArchiveOperation()
{
    Global::ResetBusyCursor();
    // This only raises the flag. The running loop or libzip callback sees it at its next poll and
    // does its own cleaning up.
    Cancelled = true;
    ProcessMessages();
}

// Asks with No as the default, and any answer but Yes sets Cancelled. Nothing is returned, because
// Compress gives up the archive after this question whatever the answer is.
void TfmGlobalFileIO::ZipError(const QString &FileName, int ErrorCode, const QString &Message,
                               const QString &ExtendedMessage)
{
    Beep();
    Global::ResetBusyCursor();
    const int answer = VekMessage::AskYesNoCancelNoDefault(
        OperationCaption, QStringLiteral("Error"),
        Parts({FileName, Message, QStringLiteral("Error Code : ") + QString::number(ErrorCode),
               QStringLiteral("Extended Message : ") + ExtendedMessage, QStringLiteral("Do you wish to continue?")}),
        VekMessage::mkError, VekMessage::taCenter);
    if (answer != VekMessage::mrYes)
        CancelArchiveOperation();
}

void TfmGlobalFileIO::NoSpace(const QString &Folder)
{
    // Lets the caller tell a full disk from other failures after the operation has ended; the next
    // Compress clears it.
    OutOfSpace = true;
    Global::ResetBusyCursor();
    VekMessage::ShowMessageBox(OperationCaption, QStringLiteral("Problem"),
                               QStringLiteral("There is not enough disk space in the folder \"%1\" to write the "
                                              "archive. Free some space there, or choose another folder, and try "
                                              "again.")
                                   .arg(QDir::toNativeSeparators(Folder)),
                               VekMessage::mkError, VekMessage::taCenter);
}

// True means that the extraction goes on with the next member. When it returns false Cancelled is
// already set, so the caller only has to leave its loop.
bool TfmGlobalFileIO::UnZipCorruptZipHeader(const QString &ArchiveFile)
{
    Beep();
    Global::ResetBusyCursor();
    const int answer = VekMessage::AskYesNoCancelYesDefault(
        QStringLiteral("Verify %1 File").arg(OperationCaption), QStringLiteral("Error"),
        Parts({QStringLiteral("Corrupted File Header."), ArchiveFile, QStringLiteral("Do you wish to continue?")}),
        VekMessage::mkError, VekMessage::taCenter);
    if (answer == VekMessage::mrYes)
        return true;
    CancelArchiveOperation();
    return false;
}

// Builds the whole archive under a private name in the target's folder and replaces the target at
// the very end, so a failure or cancel before that leaves the old archive as it was. A false
// result comes with Cancelled set and the part file removed. Cancelled is not cleared on entry: a
// flag left over from an earlier run would stop this one.
bool TfmGlobalFileIO::Compress()
{
    ArchiveSpanned = false;
    OutOfSpace = false;
    const QString target = QFileInfo(Zip.ArchiveFile).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    // Our own temporary name beside the target, made exclusively, with the target's mode (or owner access only).
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    QString part;
    int fd = -1;
    // Only a name already taken is worth another try: if ".vekzip-4321-0.part" exists, "-1.part"
    // is next, up to number 99. Any other error would repeat for each name, so it ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        part = folder + QLatin1Char('/') + kPrivatePrefix + QString::number(::getpid()) + QLatin1Char('-') +
               QString::number(attempt) + QStringLiteral(".part");
        // O_EXCL guarantees a new file, never one that was already there. The umask may take bits
        // away from the mode here, so it is set again with fchmod afterwards.
        fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        ZipError(target, errno, QString::fromLocal8Bit(std::strerror(errno)), part);
        Cancelled = true;
        return false;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    const QByteArray partName = QFile::encodeName(part);
    const auto dropPart = [&] {
        ::unlink(partName.constData());
    };

    int error = 0;
    // The part file exists by now but is empty; ZIP_TRUNCATE makes libzip start a new archive over
    // it instead of reading it as one.
    zip_t *za = Libzip().zip_open(partName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) {
        // A failed open leaves no archive handle to question, so the error object is built from
        // the bare code and has to be released with zip_error_fini.
        zip_error_t ze;
        Libzip().zip_error_init_with_code(&ze, error);
        ZipError(target, error, ZipText(&ze), part);
        Libzip().zip_error_fini(&ze);
        dropPart();
        Cancelled = true;
        return false;
    }
    // Codes and text are read before zip_discard, which frees the handle together with its error.
    // A full disk or quota gets its own message, a cancel gets none, and the rest goes to
    // ZipError. It returns false so that a caller can end with "return fail(...)".
    const auto fail = [&](const QString &file) {
        const int code = Libzip().zip_error_code_zip(Libzip().zip_get_error(za));
        const bool cancelled = code == ZIP_ER_CANCELLED || Cancelled;
        const QString text = ZipText(Libzip().zip_get_error(za));
        const int system = Libzip().zip_error_code_system(Libzip().zip_get_error(za));
        Libzip().zip_discard(za);
        dropPart();
        if (system == ENOSPC || system == EDQUOT)
            NoSpace(folder);
        else if (!cancelled)
            ZipError(file, code, text, system ? QString::fromLocal8Bit(std::strerror(system)) : QString());
        Cancelled = true;
        return false;
    };
    for (const QString &file : Zip.FileList) {
        // This only describes the source; libzip reads the file during zip_close, so the listed
        // files must stay in place until then.
        zip_source_t *source = Libzip().zip_source_file(za, QFile::encodeName(file).constData(), 0, -1);
        if (!source)
            return fail(file);
        // Entries carry the bare file name in UTF-8. With ZIP_FL_OVERWRITE a later file of the
        // same name replaces the earlier entry: "a/x.xml" and "b/x.xml" leave one "x.xml".
        const zip_int64_t index =
            Libzip().zip_file_add(za, QFileInfo(file).fileName().toUtf8().constData(), source,
                                  ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful add hands the source over to the archive; after a failed one it is
            // still ours to free.
            Libzip().zip_source_free(source);
            return fail(file);
        }
        if (Libzip().zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
            return fail(file);
    }
    // Both callbacks get a pointer to this local, so it must live until zip_close has returned.
    struct TState {
        TfmGlobalFileIO *Service;
        int Fault = 0;
    } state{this};
    // The precision of 0.01 asks for a report about every percent. The WriteFault hook is
    // questioned at each report until it gives an error number, and that first number is kept.
    Libzip().zip_register_progress_callback_with_state(
        za, 0.01,
        [](zip_t *, double done, void *ud) {
            auto *s = static_cast<TState *>(ud);
            if (s->Service->WriteFault && s->Fault == 0)
                s->Fault = s->Service->WriteFault(done);
            s->Service->Progress(done);
        },
        nullptr, &state);
    // A non-zero answer makes zip_close give up, either for the user's cancel or for an injected
    // fault.
    Libzip().zip_register_cancel_callback_with_state(
        za,
        [](zip_t *, void *ud) {
            auto *s = static_cast<TState *>(ud);
            return s->Fault != 0 || s->Service->Cancelled ? 1 : 0;
        },
        nullptr, &state);
    // The reading, compressing and writing happen in this call. On success it frees the handle; on
    // failure the handle is still valid and has to be discarded.
    if (Libzip().zip_close(za) != 0) {
        // libzip reports an injected fault as a cancel, which fail would pass over in silence, so
        // it is handled here with an error of its own. A real cancel by the user takes precedence.
        if (state.Fault != 0 && !Cancelled) {
            // The injected failure stands for the medium's write error.
            zip_error_t ze;
            Libzip().zip_error_init_with_code(&ze, ZIP_ER_WRITE);
            const QString text = ZipText(&ze);
            Libzip().zip_error_fini(&ze);
            Libzip().zip_discard(za);
            dropPart();
            if (state.Fault == ENOSPC || state.Fault == EDQUOT)
                NoSpace(folder);
            else
                ZipError(target, ZIP_ER_WRITE, text, QString::fromLocal8Bit(std::strerror(state.Fault)));
            Cancelled = true;
            return false;
        }
        return fail(target);
    }
    // Events also run during the last progress report, so a cancel may come when the archive is
    // already complete. It still counts, because the target has not been touched yet.
    if (Cancelled) {
        dropPart();
        return false;
    }
    // The last moment at which the old target still stands under its name.
    if (BeforeReplace)
        BeforeReplace();
    // The result is 0 or a system error number, which is put into words for the message.
    if (const int failed = TextFiles::PutFileInPlace(part, target)) {
        dropPart();
        VekMessage::ShowMessageBox(OperationCaption, QStringLiteral("Please Note"),
                                   ReplaceFailedText + target + QStringLiteral("\n\n") +
                                       QString::fromLocal8Bit(std::strerror(failed)),
                                   VekMessage::mkError, VekMessage::taCenter);
        Cancelled = true;
        return false;
    }
    Progress(1.0);
    return true;
}

// Returns the number of files written, or -1 when the archive is refused as a whole. A cancel part
// way gives the count so far and keeps those files. With RefuseDamaged set, failures that are not
// archive errors are thrown on to the caller. Like Compress, it expects the caller to have cleared
// Cancelled.
int TfmGlobalFileIO::Extract()
{
    ArchiveSpanned = false;
    LastExtractedXML.clear();
    DamagedMember.clear();
    DamagedReason.clear();
    QList<Zip::TZipMember> members;
    try {
        members = Zip::ListMembers(UnZip.ArchiveFile);
    } catch (const Zip::EZipError &e) {
        // Nothing can be read from it, so no "continue" is offered: one plain message.
        Beep();
        Global::ResetBusyCursor();
        // These codes speak for damaged or cut-off contents; others, such as a file that cannot be
        // opened, get the shorter wording.
        const bool cut = e.ZipCode == ZIP_ER_NOZIP || e.ZipCode == ZIP_ER_INCONS || e.ZipCode == ZIP_ER_EOF ||
                         e.ZipCode == ZIP_ER_CRC || e.ZipCode == ZIP_ER_SEEK;
        VekMessage::ShowMessageBox(
            OperationCaption.isEmpty() ? QCoreApplication::applicationName() : OperationCaption, QStringLiteral("Problem"),
            Parts({UnZip.ArchiveFile,
                   cut ? QStringLiteral("This file is not a whole %1: it is damaged or was cut short, and nothing can "
                                        "be read from it.")
                             .arg(ArchiveWord)
                       : QStringLiteral("This %1 cannot be opened.").arg(ArchiveWord),
                   e.Message()}),
            VekMessage::mkError, VekMessage::taCenter);
        Cancelled = true;
        return -1;
    }
    const QString folder = WithSlash(UnZip.ExtractDir.isEmpty() ? PrivateFolder() : UnZip.ExtractDir);
    QDir().mkpath(folder);
    qint64 total = 0, done = 0;
    // Sums up all members, also those skipped later, so the bar can stand short of the end until
    // the closing Progress(1.0).
    for (const Zip::TZipMember &m : members)
        total += m.Size;
    int written = 0;
    // What this extraction wrote, removed again when a member proves hostile.
    QStringList unpacked;
    // Deletes the files finished so far and sets Cancelled. It runs first in each refusal, before
    // the damage details are recorded or a message is shown.
    const auto dropUnpacked = [&] {
        for (const QString &file : unpacked)
            QFile::remove(file);
        LastExtractedXML.clear();
        Cancelled = true;
    };
    for (const Zip::TZipMember &m : members) {
        if (Cancelled)
            break;
        // Any stored path is dropped here: "../a/b.xml" is written as "b.xml" in the target
        // folder. A folder entry such as "docs/" leaves an empty name and is skipped.
        const QString base = BaseName(m.Name);
        if (m.IsLink || m.IsFolder || base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral("..")) {
            dbUtil::DebugLog(QStringLiteral("GlobalFileIO.Extract()"),
                             QStringLiteral("Member skipped: \"") + m.Name + QLatin1Char('"'));
            continue;
        }
        // The specs are tested against the base name, so a pattern containing a folder part would
        // find nothing.
        if (!MatchesAny(UnZip.FileList, base))
            continue;
        // The caption is the part before "!KRN!", with "&" doubled so that it shows as a character
        // and not as a shortcut mark: "Stock & Sales" is passed as "Stock && Sales".
        if (ProgressPanel && ExtractIndex < ExtractFiles.size())
            ProgressPanel(ExtractFiles[ExtractIndex].section(QStringLiteral("!KRN!"), 0, 0).replace(
                QLatin1Char('&'), QStringLiteral("&&")));
        // Counts matching members, including those left unwritten below, and goes on from the
        // value the caller set.
        ++ExtractIndex;
        // Members are written under their base names only, inside the folder: a link there is left alone.
        const QString target = folder + base;
        // An ordinary file of the same name does not stop the member here; a link, folder or other
        // special entry does.
        const QFileInfo existing(target);
        if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
            dbUtil::DebugLog(QStringLiteral("GlobalFileIO.Extract()"),
                             QStringLiteral("Member not written over \"") + base + QLatin1Char('"'));
            continue;
        }
        Zip::TExtractOptions options;
        options.Password = Password;
        options.AnyStoredName = true;
        options.Cancelled = [this] { return Cancelled; };
        // Adds the bytes of this member to those of the finished ones: with a total of 1000, 400
        // done and 100 read here, the bar gets 0.5. The minimum caps a member that yields more
        // than it declared, and the test for 0 avoids a division by zero.
        options.Progress = [&](qint64 Done, qint64) {
            if (total > 0)
                Progress(double(std::min(total, done + Done)) / double(total));
        };
        try {
            Zip::ExtractMember(UnZip.ArchiveFile, m.Index, target, options);
        } catch (const EAbort &) {
            // An abort is the cancel taking effect, so the loop ends without a message and the
            // files already written stay.
            break;
        } catch (const Zip::EZipError &e) {
            // In this mode a bad member ends the extraction without a message, and the caller
            // reports it from DamagedMember and DamagedReason. An EZipTooLarge that is not marked
            // Damaged goes on to the refusal further down.
            if (RefuseDamaged && (e.Damaged || !dynamic_cast<const Zip::EZipTooLarge *>(&e))) {
                dropUnpacked();
                DamagedMember = m.Name;
                DamagedReason = e.Message();
                return -1;
            }
            // For other archive errors the user decides: Yes goes on with the next member,
            // anything else ends the loop.
            if (!dynamic_cast<const Zip::EZipTooLarge *>(&e)) {
                if (!UnZipCorruptZipHeader(UnZip.ArchiveFile))
                    break;
                continue;
            }
            // An archive that lies about its sizes is refused whole: nothing of it stays.
            dropUnpacked();
            Beep();
            Global::ResetBusyCursor();
            VekMessage::ShowMessageBox(OperationCaption.isEmpty() ? QCoreApplication::applicationName()
                                                                  : OperationCaption,
                                       QStringLiteral("Problem"),
                                       Parts({UnZip.ArchiveFile, e.Message(),
                                              QStringLiteral("The archive cannot be extracted.")}),
                                       VekMessage::mkError, VekMessage::taCenter);
            Cancelled = true;
            return -1;
        } catch (const Exception &) {
            if (RefuseDamaged) {
                // A file that cannot be written is no damage of the archive: the caller's to report.
                dropUnpacked();
                throw;
            }
            if (!UnZipCorruptZipHeader(UnZip.ArchiveFile))
                break;
            continue;
        }
        // Reached only after a successful write, so failed members add nothing to the progress,
        // the count or the list for removal.
        done += m.Size;
        unpacked << target;
        ++written;
        // The last XML member in archive order wins: after "a.xml" and "b.xml" this names "b.xml".
        if (base.endsWith(QStringLiteral(".XML"), Qt::CaseInsensitive))
            LastExtractedXML = target;
    }
    if (!Cancelled)
        Progress(1.0);
    return written;
}

// Empties the private folder but keeps the folder itself, since Zip.TempDir and UnZip.TempDir go
// on pointing at it.
void TfmGlobalFileIO::CleanUpArchiveTempFiles()
{
    QDir folder(PrivateFolder());
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as an entry, so the contents it points to are not deleted.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            ForceRemove(entry.absoluteFilePath());
    }
}

// ---- XML documents

bool TfmGlobalFileIO::LoadXMLDocument(const QString &FileName)
{
    // A missing file gives false without a message; a file that cannot be parsed, or holds no
    // data, is reported to the user below.
    if (!QFileInfo::exists(FileName))
        return false;
    Global::BeginBusyCursor();
    bool result = false;
    try {
        XMLParser->Parse(FileName);
        // The tree is normalised before it is tested, so the child count is that of the final
        // tree.
        XMLHandler->Normalise();
        if (!XMLHandler->Document || XMLHandler->Document->Children.Count() == 0)
            throw Exception(QStringLiteral("No Data found in File"));
        result = true;
    } catch (const Exception &e) {
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                                   QStringLiteral("\nUnable to open or read .XML File...\n\n") + FileName +
                                       QStringLiteral("\n\n") + e.Message(),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
    Global::EndBusyCursor();
    return result;
}

// Collects the values of the listed tags into rows. Each row is a TStringList hung as an object on
// an empty string in AStringList. Children of elements at all depths are tested, but the topmost
// element itself serves only as a parent. The Cancelled parameter hides the service's member of
// that name, so it is the caller's flag that stops the walk.
bool TfmGlobalFileIO::ExtractTagDataFromXMLToStringList(const QString &TagNames, TStringList *AStringList,
                                                        bool KeepEmpty, bool &Cancelled)
{
    const QString routine = QStringLiteral("ExtractTagDataFromXMLToStringList");
    try {
        if (!AStringList)
            NotDefined(routine, QStringLiteral("AStringList"));
        // Ownership is switched on before clearing, so that rows left from an earlier call are
        // freed with their entries.
        AStringList->SetOwnsObjects(true);
        AStringList->Clear();
        const QStringList names = SplitNames(TagNames);
        const int wanted = int(names.size());
        // The values of the run as found: a value holding a comma or a double quote stays whole.
        QStringList values;
        // A row closes when as many matching elements have been met as there are names, whichever
        // names they were. The count runs on across parents: for "A,B" the elements A, B, A, B
        // give two rows.
        int counted = 0;
        const auto reset = [&] { values.clear(); };
        const bool walked = WalkElements(XMLHandler->Document.get(), Cancelled, [&](const TXMLElement &E) {
            for (const TXMLElement *child : ElementChildren(E)) {
                if (IndexOfName(names, child->Name) < 0)
                    continue;
                ++counted;
                for (int i = 0; i < child->Children.Count(); ++i) {
                    const TXMLElement &node = *child->Children.Items(i);
                    // A nested element throws away the values gathered for the row, but the
                    // element holding it has already been counted, so the row still closes at the
                    // same place.
                    if (!IsValueNode(node)) {
                        reset();
                        continue;
                    }
                    // Without KeepEmpty an empty value also clears what came before it. For
                    // "A,B,C" with B empty, A's value is dropped and the row closes after C
                    // holding C's value alone.
                    if (node.Text.isEmpty() && !KeepEmpty) {
                        reset();
                        continue;
                    }
                    values << node.Text;
                }
                if (child->Children.Count() == 0) {
                    if (KeepEmpty) {
                        values << QString();
                    } else {
                        reset();
                    }
                }
                if (counted == wanted) {
                    // The list takes over the row and frees it later, since it owns its objects.
                    auto *row = new TStringList;
                    for (const QString &v : values)
                        row->Add(v);
                    AStringList->AddObject(QString(), row);
                    reset();
                    counted = 0;
                }
            }
            return wDescend;
        });
        // Finding none of the tags still gives true with an empty list; false means a cancel or no
        // document content.
        return walked && XMLHandler->Document && XMLHandler->Document->Children.Count() > 0;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return false;
    }
}

// Collects the names of the direct children of the first element called AParentStartTag, each one
// once and in document order. An empty name list accepts all of them. Only a list receives names;
// a dataset is merely opened.
bool TfmGlobalFileIO::ExtractTagNamesFromXMLToObject(TXMLTarget AObject, const QString &AParentStartTag,
                                                     const QString &TagNames, bool &Cancelled)
{
    const QString routine = QStringLiteral("ExtractTagNamesFromXMLToObject");
    try {
        PrepareTarget(routine, AObject, AParentStartTag);
        const QStringList names = SplitNames(TagNames);
        bool found = false;
        const bool walked = WalkElements(XMLHandler->Document.get(), Cancelled, [&](const TXMLElement &E) {
            if (E.Name.compare(AParentStartTag, Qt::CaseInsensitive) != 0)
                return wDescend;
            found = true;
            if (AObject.List)
                for (const TXMLElement *child : ElementChildren(E))
                    if ((names.isEmpty() || IndexOfName(names, child->Name) >= 0) &&
                        AObject.List->IndexOf(child->Name) < 0)
                        AObject.List->Add(child->Name);
            // The first matching parent is enough, since its children stand for the layout of the
            // others.
            return wStop;
        });
        return walked && found;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return false;
    }
}

// Reads rows that lie flat, one after another, inside each parent element. A row begins at the
// child whose place in TagNames is RowStartIndex and is posted at RowEndIndex: "Code,Name,Qty"
// with 0 and 2 turns Code, Name, Qty, Code, Name, Qty into two records. With no names the whole
// parent is one row. A list gets just the sequence of values, without row marks.
bool TfmGlobalFileIO::ExtractRecordsFromXMLToObject(TXMLTarget AObject, const QString &AParentStartTag,
                                                    const QString &TagNames, int RowStartIndex, int RowEndIndex,
                                                    bool UniqueTags, const QString &CarryFields, bool &Cancelled)
{
    const QString routine = QStringLiteral("ExtractRecordsFromXMLToObject");
    try {
        PrepareTarget(routine, AObject, AParentStartTag);
        TDataSet *data = AObject.DataSet;
        const QStringList names = SplitNames(TagNames);
        const QStringList carryFields = SplitNames(CarryFields);
        // False for a list target, where data is null, so the row steps below need no test of
        // their own.
        const auto editing = [data] { return data && (data->State() == dsInsert || data->State() == dsEdit); };
        QStringList used, carried;
        bool gotValue = false;
        const bool walked = WalkElements(XMLHandler->Document.get(), Cancelled, [&](const TXMLElement &P) {
            if (P.Name.compare(AParentStartTag, Qt::CaseInsensitive) != 0)
                return wDescend;
            const std::vector<const TXMLElement *> children = ElementChildren(P);
            for (size_t j = 0; j < children.size(); ++j) {
                const TXMLElement &C = *children[j];
                const int position = IndexOfName(names, C.Name);
                // The row start is tested before unlisted names are skipped; an unlisted name counts as position 0.
                const bool rowStart = names.isEmpty() ? j == 0 : std::max(position, 0) == RowStartIndex;
                if (rowStart) {
                    if (data) {
                        // A row that was begun but never reached its end is cancelled, so that its
                        // values are not posted by the start of the next one.
                        if (editing())
                            data->Cancel();
                        data->Append();
                    }
                    gotValue = false;
                    used.clear();
                }
                if (!names.isEmpty() && position < 0)
                    continue;
                for (int i = 0; i < C.Children.Count(); ++i) {
                    const TXMLElement &node = *C.Children.Items(i);
                    if (!IsValueNode(node))
                        continue;
                    // With UniqueTags a repeated tag within one row is ignored and the first value
                    // stands. The list of used names is cleared at both the start and the end of a
                    // row.
                    if (UniqueTags && IndexOfName(used, C.Name) >= 0)
                        continue;
                    used << C.Name;
                    if (AObject.List) {
                        AObject.List->Add(node.Text);
                        continue;
                    }
                    // A tag without a field in the dataset is passed over and does not count as a
                    // value, so a row made up of such tags alone is cancelled at its end.
                    if (TField *field = data->FindField(C.Name); field && editing()) {
                        field->SetAsString(node.Text);
                        gotValue = true;
                    }
                    // A parent's value ahead of its rows is carried into each of them.
                    if (IndexOfName(carryFields, C.Name) >= 0)
                        carried << node.Text;
                }
                const bool rowEnd = names.isEmpty() ? j + 1 == children.size() : position == RowEndIndex;
                if (rowEnd) {
                    if (editing()) {
                        if (gotValue) {
                            // Carried values are matched by order of appearance and not by name:
                            // for "OrderNo,Date" the document must hold OrderNo first. If the
                            // number collected differs from the number of carry fields, none is
                            // written, so each has to occur once in its parent. A carry field must
                            // also be in TagNames when that list is not empty, or it is skipped
                            // earlier.
                            if (carried.size() == carryFields.size())
                                for (int c = 0; c < carryFields.size(); ++c)
                                    if (TField *field = data->FindField(carryFields[c]))
                                        field->SetAsString(carried[c]);
                            data->Post();
                        } else {
                            data->Cancel();
                        }
                    }
                    gotValue = false;
                    used.clear();
                }
            }
            // Carried values belong to one parent and must not leak into the rows of the next.
            carried.clear();
            // The content of a matched parent is not searched further, so a parent of the same
            // name nested inside it gives no rows.
            return wSkipChildren;
        });
        return walked && XMLHandler->Document && XMLHandler->Document->Children.Count() > 0;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return false;
    }
}

// Drops and recreates the table in the work database. Its datasets are closed around each
// statement, because an open one could hold on to the table. The drop ignores errors, as the table
// may not exist yet. A failed creation is not shown to the user and only gives false.
bool TfmGlobalFileIO::MakeWorkTable(const QString &ATableName, const QStringList &Columns)
{
    const auto closeWork = [] {
        if (TovDatabase *work = dBLists::WorkDatabase)
            work->CloseDataSets();
    };
    try {
        closeWork();
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [") + ATableName + QStringLiteral("] "));
        closeWork();
        dbUtil::ExecWorkSQL(QStringLiteral("CREATE TABLE [") + ATableName + QStringLiteral("] (") +
                            Columns.join(QLatin1Char(',')) + QStringLiteral(") "));
        closeWork();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

bool TfmGlobalFileIO::CreateWorkTableFromXMLTags(const QString &ATableName, const QString &AParentStartTag,
                                                 const QString &TagNames, const QStringList &FieldSizes,
                                                 bool &Cancelled)
{
    const QString routine = QStringLiteral("CreateWorkTableFromXMLTags");
    // These two tests stand outside the try block, so a missing argument throws to the caller,
    // while later failures are shown and give false.
    if (ATableName.isEmpty())
        NotDefined(routine, QStringLiteral("ATableName"));
    if (AParentStartTag.isEmpty())
        NotDefined(routine, QStringLiteral("AParentStartTag"));
    try {
        TStringList names;
        if (!ExtractTagNamesFromXMLToObject(&names, AParentStartTag, TagNames, Cancelled) || Cancelled)
            return false;
        if (names.IsEmpty())
            throw Exception(routine + QStringLiteral(" - No Field Names extracted from file"));
        QStringList columns;
        for (int i = 0; i < names.Count(); ++i) {
            // Sizes go by the order in which the names were found in the document, not by their
            // order in TagNames. Beyond the end of the list the size is empty and becomes 50:
            // sizes {"10"} for Code and Name give TEXT(10) and TEXT(50).
            const QString size = FieldSizes.value(i).trimmed();
            columns << QStringLiteral(" [") + names[i] + QStringLiteral("] TEXT(") +
                           (size.isEmpty() ? QStringLiteral("50") : size) + QLatin1Char(')');
        }
        return MakeWorkTable(ATableName, columns);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return false;
    }
}

// FieldDefs is a flat list of triples of name, type letter and size: {"Code", "T", "20", "Qty",
// "I", ""} makes [Code] TEXT(20) and [Qty] INT. Letters other than I, F, D and B give a text
// column, and entries missing from the last triple read as empty. Missing arguments throw to the
// caller.
bool TfmGlobalFileIO::CreateWorkTableFromStringList(const QString &ATableName, const QStringList &FieldDefs)
{
    const QString routine = QStringLiteral("CreateWorkTableFromStringList");
    if (ATableName.isEmpty())
        NotDefined(routine, QStringLiteral("ATableName"));
    if (FieldDefs.isEmpty())
        throw Exception(routine + QStringLiteral("()") + QStringLiteral(" - No Field Definitions defined!?"));
    QStringList columns;
    for (int i = 0; i < FieldDefs.size(); i += 3) {
        const QString name = FieldDefs.value(i).trimmed();
        const QString type = FieldDefs.value(i + 1).trimmed().toUpper();
        const QString size = FieldDefs.value(i + 2).trimmed();
        QString column = QStringLiteral(" [") + name + QStringLiteral("] ");
        if (type == QStringLiteral("I"))
            column += QStringLiteral("INT");
        else if (type == QStringLiteral("F"))
            column += QStringLiteral("FLOAT");
        else if (type == QStringLiteral("D"))
            column += QStringLiteral("DATETIME");
        else if (type == QStringLiteral("B"))
            column += QStringLiteral("BIT");
        else
            column += QStringLiteral("TEXT(") + (size.isEmpty() ? QStringLiteral("50") : size) + QLatin1Char(')');
        columns << column;
    }
    return MakeWorkTable(ATableName, columns);
}

// Has no result, so the caller reads Cancelled and OutOfSpace afterwards. A missing source file
// returns at once and leaves both flags as they were.
void TfmGlobalFileIO::ZipFileToArchive(const QString &SourceFile, const QString &ZipFile,
                                       std::function<void(int)> Bar)
{
    if (!QFileInfo::exists(SourceFile))
        return;
    Global::BeginBusyCursor();
    try {
        DriveLetter = GetPathDriveLetter(ZipFile);
        DestinationFolder = WithSlash(QFileInfo(ZipFile).absolutePath());
        DeleteOldFiles = OldFilesDeleted = Cancelled = false;
        // The bar stays in the service after the return, and a later extraction reports to it too,
        // so what it captures must live that long.
        ProgressBar = std::move(Bar);
        WaitForDriveType(DriveLetter, OperationCaption, Cancelled);
        // The flag is tested first because CheckDriveReady clears it on entry and would wipe out a
        // cancel made in WaitForDriveType. The body is empty since CheckDriveReady does the asking
        // itself.
        while (!Cancelled && !CheckDriveReady(DriveLetter, OperationCaption, Cancelled)) {
        }
        if (!Cancelled) {
            Zip.FileList = {SourceFile};
            Zip.ArchiveFile = ZipFile;
            Compress();
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Writing ZIP file"));
    }
    Global::EndBusyCursor();
}

// True when at least one file was written, even if a cancel came later; a refused archive (-1) and
// one with nothing to write (0) both give false. XMLFile stays empty when no XML member was
// written. An empty DestFolder means the private folder.
bool TfmGlobalFileIO::ExtractFileFromZIP(const QString &ZipFile, const QString &DestFolder, QString &XMLFile)
{
    Global::BeginBusyCursor();
    bool result = false;
    try {
        XMLFile.clear();
        DriveLetter = GetPathDriveLetter(ZipFile);
        DestinationFolder = WithSlash(QFileInfo(ZipFile).absolutePath());
        Cancelled = false;
        UnZip.ArchiveFile = ZipFile;
        UnZip.FileList = {QStringLiteral("*.*")};
        UnZip.ExtractDir = DestFolder;
        const int written = Extract();
        result = written > 0;
        if (result)
            XMLFile = LastExtractedXML;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ExtractFileFromZIP()"));
        result = false;
    }
    Global::EndBusyCursor();
    return result;
}

void CreateGlobalFileIO()
{
    // A second call keeps the existing service and its state.
    if (!Instance())
        Instance() = std::make_unique<TfmGlobalFileIO>();
}

void FreeGlobalFileIO()
{
    Instance().reset();
}

// Null before CreateGlobalFileIO and after FreeGlobalFileIO. The pointer is only lent: callers
// must not delete it or keep it past the free.
TfmGlobalFileIO *fmGlobalFileIO()
{
    return Instance().get();
}

// ---- Volumes

int GetDriveTypeOf(const QString &Drive)
{
    return Volumes::GetDriveTypeOf(Drive);
}

qint64 GetDriveSizeOf(const QString &Drive)
{
    return Volumes::GetDriveSizeOf(Drive);
}

qint64 GetDriveFreeOf(const QString &Drive)
{
    return Volumes::GetDriveFreeOf(Drive);
}

QString GetPathDriveLetter(const QString &Path)
{
    return Volumes::GetPathDriveLetter(Path);
}

bool CheckDriveReady(const QString &Drive, const QString &Caption, bool &Cancelled)
{
    Cancelled = false;
    for (;;) {
        // A type of 0 or 1, or a size of -1, counts as not ready, and the question repeats until
        // the drive answers or the user gives up.
        if (GetDriveTypeOf(Drive) > 1 && GetDriveSizeOf(Drive) != -1)
            return true;
        if (!AskRetry(Caption, QStringLiteral("Error"), VekMessage::mkError,
                      Parts({NotReady(Drive), kMediaHint, QStringLiteral("Do you wish to try again?")}))) {
            Cancelled = true;
            return false;
        }
    }
}

// Tests only the type, not the size, and tells the outcome through Cancelled alone.
void WaitForDriveType(const QString &Drive, const QString &Caption, bool &Cancelled)
{
    Cancelled = false;
    while (GetDriveTypeOf(Drive) < 2) {
        if (!AskRetry(Caption, QStringLiteral("Error"), VekMessage::mkError,
                      Parts({NotReady(Drive), kMediaHint, QStringLiteral("Do you wish to try again?")}))) {
            Cancelled = true;
            return;
        }
    }
}

// Step 0 runs all four checks in order: drive ready, old archives deleted, free space, folder
// present. A step from 1 to 4 runs that one alone. After a problem the loop starts again from the
// top, because the user may have changed the medium in the meantime.
bool PrepareDestinationDrive(int Step, const QString &Folder, const QString &Caption, bool SpaceCheckOnOptical,
                             bool &Cancelled, bool &FirstDisk, bool DeleteOld, bool &OldDeleted, const QString &Keep)
{
    Cancelled = false;
    const QString drive = GetPathDriveLetter(Folder);
    const auto runs = [&](int s) { return Step == 0 || Step == s; };
    const auto cancel = [&] {
        Cancelled = true;
        return false;
    };
    for (;;) {
        if (runs(1) && !CheckDriveReady(drive, Caption, Cancelled))
            return false;
        // OldDeleted belongs to the caller, so neither a restart of this loop nor a later call
        // with the same flag deletes again. Keep names one archive that is spared.
        if (runs(2) && DeleteOld && !OldDeleted) {
            if (!DeleteFilesOffDrive(Folder, QStringLiteral("*.ZIP"), false, false, true, false, Keep)) {
                if (!AskRetry(Caption, QStringLiteral("Error"), VekMessage::mkError,
                              Parts({NotReady(drive), QStringLiteral("Unable to Delete older %1 File(s).").arg(Caption),
                                     kMediaHint, QStringLiteral("Do you wish to try again?")})))
                    return cancel();
                continue;
            }
            OldDeleted = true;
        }
        if (runs(3) && (SpaceCheckOnOptical || GetDriveTypeOf(drive) != Volumes::vtOptical)) {
            const qint64 free = GetDriveFreeOf(drive);
            // Here -1 means that the space is unknown. Answering Yes measures again; it does not
            // skip the check.
            if (free == -1) {
                if (!AskRetry(Caption, QStringLiteral("Error"), VekMessage::mkNote,
                              Parts({NotReady(drive), QStringLiteral("Unable to retrieve free space for drive."),
                                     QStringLiteral("Do you wish to continue?")})))
                    return cancel();
                continue;
            }
            if (free == 0) {
                if (!AskRetry(Caption, QStringLiteral("Confirmation"), VekMessage::mkNote,
                              Parts({QStringLiteral("This Media is full."), kRemoveHint,
                                     QStringLiteral("Do you wish to continue?")})))
                    return cancel();
                continue;
            }
            // The limit of 51200 bytes is 50 x 1024, the "50.0" Kb of the message, so both change
            // together. Exactly 51200 is enough.
            if (FirstDisk && free < 51200) {
                if (!AskRetry(Caption, QStringLiteral("Confirmation"), VekMessage::mkNote,
                              Parts({QStringLiteral("The first Removable Media requires at least %1 Kb of free space "
                                                    "in order to proceed.")
                                         .arg(QStringLiteral("50.0")),
                                     kRemoveHint, QStringLiteral("Do you wish to continue?")})))
                    return cancel();
                continue;
            }
            // From now on the medium only needs some free space, no longer the 50 Kb.
            FirstDisk = false;
        }
        if (runs(4) && !QFileInfo(Folder).isDir() && !QDir().mkpath(Folder)) {
            if (!AskRetry(Caption, QStringLiteral("Error"), VekMessage::mkError,
                          Parts({NotReady(drive),
                                 QStringLiteral("Unable to create destination folder \"%1\" on Removable Media.")
                                     .arg(Folder),
                                 kMediaHint, QStringLiteral("Do you wish to try again?")})))
                return cancel();
            continue;
        }
        return true;
    }
}

// ---- Files

bool DeleteFilesOffDrive(const QString &Folder, const QString &Mask, bool RemoveFolders, bool Recursive,
                         bool AllowAnyDrive, bool Confirm, const QString &Keep)
{
    // The folder is kept as given (names are case-sensitive here); only the mask ignores case.
    try {
        // True means that no matching file failed to go, which includes finding none. An empty
        // folder or mask, a drive that is not allowed and a refused confirmation all give false
        // with nothing deleted.
        if (Folder.isEmpty() || Mask.isEmpty())
            return false;
        if (!AllowAnyDrive && GetDriveTypeOf(Folder) != Volumes::vtRemovable)
            return false;
        const QString folder = WithSlash(Folder);
        if (Confirm &&
            VekMessage::AskYesNoCancel(
                QCoreApplication::applicationName(), QStringLiteral("Warning"),
                QStringLiteral("All files in ...\n\n%1\n\n... will be permanently removed!").arg(folder + Mask) +
                    QStringLiteral("\n\nDo you wish to proceed?"),
                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return false;
        // The mask is a plain wildcard here, so "*.*" passes over names without a dot, unlike in
        // MatchesAny.
        const QRegularExpression mask(QRegularExpression::wildcardToRegularExpression(Mask),
                                      QRegularExpression::CaseInsensitiveOption);
        bool ok = true;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            // Real subfolders are entered only when Recursive is set. A link to a folder is
            // treated like a file: tested against the mask and removed without being entered.
            if (entry.isDir() && !entry.isSymLink()) {
                // The question was asked once for the whole tree, so Confirm is false further
                // down. A failure in a subfolder keeps that folder but does not change this
                // level's result.
                if (Recursive && DeleteFilesOffDrive(entry.absoluteFilePath(), Mask, RemoveFolders, Recursive,
                                                     AllowAnyDrive, false, Keep) &&
                    RemoveFolders)
                    QDir().rmdir(entry.absoluteFilePath());
                continue;
            }
            // After the first failed removal no more files are deleted at this level, though the
            // loop still enters the remaining subfolders.
            if (!ok || !mask.match(entry.fileName()).hasMatch())
                continue;
            if (!Keep.isEmpty() && entry.absoluteFilePath() == QFileInfo(Keep).absoluteFilePath())
                continue;
            if (!ForceRemove(entry.absoluteFilePath()))
                ok = false;
        }
        // rmdir removes only an empty folder, so files that the mask or Keep spared also save the
        // folder around them.
        if (ok && RemoveFolders)
            QDir().rmdir(folder);
        return ok;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("DeleteFilesOffDrive : ") + Folder + Mask);
        return false;
    }
}

QString GetWindowsTempFolder(const QString &Default)
{
    const QString folder = QDir::tempPath();
    // The system folder is returned with a closing slash, Default exactly as given.
    return folder.isEmpty() ? Default : WithSlash(folder);
}

void DeleteReportTempFiles()
{
    Global::RemoveTempReportFiles();
}

// Replaces the first remaining folder by "...": "/srv/data/docs/" becomes "/.../data/docs/", then
// "/.../docs/", then "/.../". The leading slash and an earlier "..." are taken off first and put
// back as needed, so the marks do not pile up. The root alone becomes empty, which lets repeated
// calls come to an end.
void ShortenPathOneLevel(QString &Folder)
{
    if (Folder == QStringLiteral("/")) {
        Folder.clear();
        return;
    }
    const bool lead = Folder.startsWith(QLatin1Char('/'));
    if (lead)
        Folder.remove(0, 1);
    if (Folder.startsWith(QStringLiteral(".../")))
        Folder.remove(0, 4);
    const qsizetype slash = Folder.indexOf(QLatin1Char('/'));
    Folder = slash < 0 ? QString() : QStringLiteral(".../") + Folder.mid(slash + 1);
    if (lead)
        Folder.prepend(QLatin1Char('/'));
}

// Drops folders from the front until the text fits: "/srv/data/a.zip" goes through
// "/.../data/a.zip", "/.../a.zip" and ".../a.zip" to "a.zip". The file name itself is never cut,
// so the result can still be wider than Width.
QString ShortenPathToWidth(const QString &Path, const QFontMetrics &Metrics, int Width)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    QString folder = Path.left(slash + 1);
    const QString name = Path.mid(slash + 1);
    while (Metrics.horizontalAdvance(folder + name) > Width && !folder.isEmpty()) {
        // The last stages are handled here, because ShortenPathOneLevel would turn "/.../" into
        // "/" and lose the sign that folders were left out.
        if (folder == QStringLiteral("/.../"))
            folder = QStringLiteral(".../");
        else if (folder == QStringLiteral(".../") || folder == QStringLiteral("/"))
            folder.clear();
        else
            ShortenPathOneLevel(folder);
    }
    return folder + name;
}

} // namespace GlobalFileIO
