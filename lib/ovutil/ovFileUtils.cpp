/*
 * Copies, deletes, sizes and names files, splits delimited text, and reads and writes text files
 * and binary fields. SafeFileCopy() has CopyFileContents() write a whole copy beside the
 * destination and then moves it into place; SafeDirCopy() repeats that file by file. The binary
 * helpers pass numbers through TBinaryFile in a fixed byte order and text as Windows-1252, so
 * fields must be read in the order and with the widths they were written. The parsers share one
 * program-wide delimiter. Many failures reach the caller as exceptions, while DeleteDir() can also
 * show a message and answer false.
 */
#include "lib/ovutil/ovFileUtils.h"

#include "lib/ovutil/MessageHooks.h"
#include "lib/ovutil/ovStrings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>
#include <system_error>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QString kOpenCheckExists =
    QStringLiteral("Check that the file exists, and that it is not being used by another application.");
const QString kOpenCheckDirectory = QStringLiteral(
    "Check that the directory exists, and, if the file already exists, that it is not being used by another "
    "application.");

// Answer of DiskFreeSpaceEstimate() when the file system cannot be asked; it stands for "unknown",
// not for a measured amount.
constexpr qint64 kUnknownFreeSpace = 2147483647;

// Shared by every parse in the program and not locked. A caller that sets another delimiter has to
// put the comma back with ResetParserDelimiter(), or later parses split differently.
QChar g_parserDelimiter = QLatin1Char(',');

fs::path ToPath(const QString &name)
{
    return fs::path(name.toStdString());
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString OpenErrorText(const QString &fileName, const QString &advice)
{
    return QStringLiteral("Unable to open the file named ") + fileName + QStringLiteral("\r\r") + advice;
}

// Goes to the installed handler when there is one, otherwise to the program's message hooks as a
// warning.
void ShowMessage(const QString &text)
{
    if (ovFileUtils::ShowMessageHandler)
        ovFileUtils::ShowMessageHandler(text);
    else
        MessageHooks::Hooks().ShowMessage(TMessageKind::Warning, QCoreApplication::applicationName(), text);
}

// Builds the number from its lowest byte up, so the result does not depend on the machine's byte
// order: the bytes 01 02 read as a word give 0x0201 = 513. The work is done unsigned and cast at
// the end, which brings back negative values. A file that ends inside the number raises through
// ReadExact().
template <typename T>
T ReadLittle(TBinaryFile &f)
{
    std::array<unsigned char, sizeof(T)> b{};
    f.ReadExact(b.data(), sizeof(T));
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
    return static_cast<T>(v);
}

// The same for numbers stored highest byte first: 01 02 gives 0x0102 = 258. The cast inside the
// loop cuts the shifted value back to the width of T, since narrow types are widened to int by the
// shift.
template <typename T>
T ReadBig(TBinaryFile &f)
{
    std::array<unsigned char, sizeof(T)> b{};
    f.ReadExact(b.data(), sizeof(T));
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<std::make_unsigned_t<T>>((v << 8) | b[i]);
    return static_cast<T>(v);
}

// Counterpart of ReadLittle(): 513 as a word goes out as 01 02, whatever the machine's own order.
template <typename T>
void WriteLittle(TBinaryFile &f, T value)
{
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    std::array<unsigned char, sizeof(T)> b{};
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
    f.WriteExact(b.data(), sizeof(T));
}

// The nearest folder of the path that exists, for asking its file system.
// Copies the file From into To (made new, with From's permissions). The space is reserved first: the file system
// then places the copy in one go instead of block by block as it is written.
std::error_code CopyFileContents(const fs::path &From, const fs::path &To)
{
    // Reads errno at the moment it is called, so it has to run before any other system call. That
    // is why the early exits below keep its result first and close the files afterwards.
    const auto failed = [] { return std::error_code(errno, std::generic_category()); };
    const int in = ::open(From.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed();
    struct stat from {};
    if (::fstat(in, &from) != 0) {
        const std::error_code ec = failed();
        ::close(in);
        return ec;
    }
    // The mode given here is still cut by the process's umask; the fchmod() that follows sets the
    // source's exact permission bits.
    const int out = ::open(To.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, from.st_mode & 07777);
    if (out < 0) {
        const std::error_code ec = failed();
        ::close(in);
        return ec;
    }
    std::error_code ec;
    if (::fchmod(out, from.st_mode & 07777) != 0)
        ec = failed();
    // Only a reservation: the size still grows with what is written, so a source that shrinks leaves no tail.
    if (!ec && from.st_size > 0)
        ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, from.st_size);
    bool bytewise = false;
    for (off_t offset = 0; !ec && !bytewise;) {
        // sendfile() advances offset itself and leaves the read position of the source alone. One
        // call may copy less than asked, so the loop goes on until it returns 0 at the end of the
        // source.
        const ssize_t n = ::sendfile(out, in, &offset, 1 << 30);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        // Falls back only while nothing has been copied. Since the source's read position is still
        // at the start, the buffered loop then copies the file from its first byte. The same error
        // later on counts as a failed copy.
        if (n < 0 && (errno == EINVAL || errno == ENOSYS) && offset == 0)
            bytewise = true;
        else if (n < 0)
            ec = failed();
    }
    // A file system sendfile cannot write to is copied through a buffer.
    if (bytewise) {
        std::vector<char> buffer(1 << 16);
        while (!ec) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n == 0)
                break;
            if (n < 0) {
                if (errno != EINTR)
                    ec = failed();
                continue;
            }
            // write() may take only part of the buffer: of 65536 bytes it may accept 40000, and
            // the next round sends the remaining 25536. An interrupted call leaves done unchanged
            // and is repeated.
            for (ssize_t done = 0; done < n && !ec;) {
                const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
                if (w < 0 && errno != EINTR)
                    ec = failed();
                else if (w > 0)
                    done += w;
            }
        }
    }
    // Some file systems report a failed write only at close, so its result counts as well. An
    // earlier error is kept. The incomplete file is not removed here; SafeFileCopy() does that.
    if (::close(out) != 0 && !ec)
        ec = failed();
    ::close(in);
    return ec;
}

// Climbs from the path to the nearest place that exists, so that its file system can be asked
// about a file not made yet. With only /data present, /data/new/a.txt goes to /data/new and then
// to /data. A path that exists is returned itself, also when it is a file. Empty when even the
// root is not found.
QString ExistingAncestor(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // The root is its own parent; without this test the loop would not end there.
        if (parent == info.absoluteFilePath())
            return QString();
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TBinaryFile::TBinaryFile() = default;
// A file still open is closed by QFile, which raises nothing. Call Close() to learn that the last
// buffered bytes could not be written.
TBinaryFile::~TBinaryFile() = default;

// Reopening closes the file held before. A record size below 1 is stored as 1. Failure is told by
// the result, not by an exception; OpenBinaryFile() turns it into one.
bool TBinaryFile::Open(const QString &fileName, QIODevice::OpenMode mode, int recordSize)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(fileName);
    m_recordSize = recordSize > 0 ? recordSize : 1;
    return m_file.open(mode);
}

void TBinaryFile::Close()
{
    if (!m_file.isOpen())
        return;
    // Flushed separately because closing a QFile does not report a failed flush. Files opened for
    // reading skip this. The file is closed before the error is raised, so the object can be
    // opened again either way.
    const bool flushed = !(m_file.openMode() & QIODevice::WriteOnly) || m_file.flush();
    m_file.close();
    if (!flushed)
        throw EInOutError(QStringLiteral("Unable to write the file ") + m_file.fileName() + QStringLiteral(": ") +
                          m_file.errorString());
}

// All or nothing for the caller: fewer bytes than asked raise an error, and the buffer may then be
// partly filled. Use ReadSome() where the end of the file is an expected outcome.
void TBinaryFile::ReadExact(void *data, qint64 count)
{
    if (!m_file.isOpen())
        throw EInOutError(QStringLiteral("File not open"), 103);
    if (m_file.read(static_cast<char *>(data), count) != count)
        throw EInOutError(QStringLiteral("Read beyond end of file"), 38);
}

void TBinaryFile::WriteExact(const void *data, qint64 count)
{
    if (!m_file.isOpen())
        throw EInOutError(QStringLiteral("File not open"), 103);
    if (m_file.write(static_cast<const char *>(data), count) != count)
        throw EInOutError(QStringLiteral("Unable to write the file ") + m_file.fileName() + QStringLiteral(": ") +
                          m_file.errorString(), 101);
}

// Returns the number of bytes read, which is smaller than count near the end of the file and 0 at
// the end. Only a real read error raises.
qint64 TBinaryFile::ReadSome(void *data, qint64 count)
{
    if (!m_file.isOpen())
        throw EInOutError(QStringLiteral("File not open"), 103);
    const qint64 got = m_file.read(static_cast<char *>(data), count);
    if (got < 0)
        throw EInOutError(QStringLiteral("Unable to read the file ") + m_file.fileName() + QStringLiteral(": ") +
                          m_file.errorString(), 100);
    return got;
}

TTextFile::TTextFile() = default;
TTextFile::~TTextFile() = default;

// At most one of reader and writer exists after this, and Eof(), ReadLine() and the write methods
// use that to refuse the wrong direction. Both are dropped first, so an open that raises leaves
// the object closed.
void TTextFile::Open(const QString &fileName, TFileMode mode)
{
    m_reader.reset();
    m_writer.reset();
    switch (mode) {
    case TFileMode::fmRead:
        m_reader = std::make_unique<TextFiles::TTextReader>(fileName);
        break;
    case TFileMode::fmWrite:
        m_writer = std::make_unique<TextFiles::TTextWriter>(fileName, TextFiles::TTextWriter::Rewrite);
        break;
    case TFileMode::fmAppend:
        // Tested beforehand because fmAppend requires the file, while fmAppendOrCreate hands the
        // same Append mode to the writer without this test.
        if (!QFileInfo(fileName).isFile())
            throw EFOpenError(QStringLiteral("File not found: ") + fileName, 2);
        m_writer = std::make_unique<TextFiles::TTextWriter>(fileName, TextFiles::TTextWriter::Append);
        break;
    case TFileMode::fmAppendOrCreate:
        m_writer = std::make_unique<TextFiles::TTextWriter>(fileName, TextFiles::TTextWriter::Append);
        break;
    }
}

void TTextFile::Close()
{
    m_reader.reset();
    if (m_writer) {
        // Taken out of the member first: if the writer's Close() raises, the object already counts
        // as closed and the writer is still destroyed.
        auto writer = std::move(m_writer);
        writer->Close();
    }
}

bool TTextFile::Eof()
{
    if (!m_reader)
        throw EInOutError(QStringLiteral("File not open for input"), 104);
    return m_reader->Eof();
}

QString TTextFile::ReadLine()
{
    if (!m_reader)
        throw EInOutError(QStringLiteral("File not open for input"), 104);
    return m_reader->ReadLine();
}

void TTextFile::Write(const QString &text)
{
    if (!m_writer)
        throw EInOutError(QStringLiteral("File not open for output"), 105);
    m_writer->Write(text);
}

void TTextFile::WriteLine(const QString &text)
{
    if (!m_writer)
        throw EInOutError(QStringLiteral("File not open for output"), 105);
    m_writer->WriteLine(text);
}

// ---------------------------------------------------------------------------------------------------------

namespace ovFileUtils {

std::function<void(const QString &)> ShowMessageHandler;

// Deletes the files in the folder, its sub-folders too with foIncludeSubDirs, and then the folder.
// A folder that is missing, or a path that is no folder, counts as done and gives true. Errors
// caught here raise EFileUtilError with foExceptOnError; otherwise they give false, with a message
// unless foQuiet is set.
bool DeleteDir(const QString &Folder, TFileUtilOptions Options)
{
    const QString dir = SysUtils::IncludeTrailingPathDelimiter(Folder);
    const fs::path path = ToPath(SysUtils::ExcludeTrailingPathDelimiter(Folder));
    try {
        std::error_code ec;
        // Looks at the link itself instead of its target. With plain status() a linked folder
        // would pass as a directory and the contents of its target would be deleted.
        const fs::file_status status = fs::symlink_status(path, ec);
        if (fs::is_symlink(status)) {
            // A link to a folder goes, never what it points at.
            fs::remove(path, ec);
            return true;
        }
        if (!fs::is_directory(status))
            return true;
        for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
            // Links inside the folder are again judged as links, so they are removed like files
            // and not entered.
            const fs::file_status entryStatus = entry.symlink_status();
            if (fs::is_directory(entryStatus)) {
                if (Options.testFlag(TFileUtilOption::foIncludeSubDirs)) {
                    const QString sub = QString::fromStdString(entry.path().string());
                    // A failed sub-folder is raised here and caught below at this level, so each
                    // enclosing folder adds its own message or exception on the way out.
                    if (!DeleteDir(sub, Options))
                        throw EFileUtilError(QStringLiteral("Error deleting directory ") +
                                             Quoted(SysUtils::IncludeTrailingPathDelimiter(sub)));
                }
            } else {
                std::error_code ignored;
                fs::remove(entry.path(), ignored);
            }
        }
        fs::remove(path, ec);
        return true;
    } catch (const std::exception &e) {
        // The library's own exceptions carry their text in Message(); those of the standard
        // library only in what().
        const QString reason =
            dynamic_cast<const Exception *>(&e) ? static_cast<const Exception &>(e).Message() : QString::fromUtf8(e.what());
        const QString text = QStringLiteral("Error deleting directory ") + Quoted(dir) + QLatin1Char('\n') + reason;
        if (Options.testFlag(TFileUtilOption::foExceptOnError))
            throw EFileUtilError(text);
        if (!Options.testFlag(TFileUtilOption::foQuiet))
            ShowMessage(text);
        return false;
    }
}

QString GetTemporaryPath()
{
    return SysUtils::IncludeTrailingPathDelimiter(QDir::tempPath());
}

// The file is created empty, readable and writable by its owner alone, and left in place to hold
// the name. The caller has to delete it. An empty Folder means the system's temporary folder.
QString GetTemporaryFileName(const QString &Folder)
{
    const QString dir = SysUtils::IncludeTrailingPathDelimiter(Folder.isEmpty() ? QDir::tempPath() : Folder);
    // Unpredictable starting number; O_EXCL makes the file ours or moves on to the next number.
    quint32 number = QRandomGenerator::system()->bounded(0x10000u);
    // Tries each of the 65536 numbers at most once, going from FFFF on to 0.
    for (int attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
        const QString name = dir + QStringLiteral("ov") + QString::number(number, 16).toUpper() + QStringLiteral(".tmp");
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a name already taken is worth another try. A missing or write-protected folder
        // would fail for every number, so the loop stops and the exception follows.
        if (errno != EEXIST)
            break;
    }
    throw Exception(QStringLiteral("Unable to get temporary filename in folder ") + Quoted(Folder));
}

// Free bytes on the file system that holds Path, which need not exist yet: the nearest existing
// ancestor is asked instead.
qint64 DiskFreeSpaceEstimate(const QString &Path)
{
    const QString existing = ExistingAncestor(Path);
    if (existing.isEmpty())
        return kUnknownFreeSpace;
    // What this user may still write there (the blocks kept for the system left out).
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(existing).constData(), &info) != 0)
        return kUnknownFreeSpace;
    const qint64 free = qint64(info.f_bavail) * qint64(info.f_frsize);
    return free < 0 ? kUnknownFreeSpace : free;
}

// Opens the file as well, so one that exists but cannot be read is an error too. The message is
// shown before EAbort is raised, and no special size value has to be tested for.
qint64 FileSizeEx(const QString &FileName)
{
    QString reason;
    QFile file(FileName);
    if (!file.exists())
        reason = QStringLiteral("File doesn't exist");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else
        return file.size();
    ShowMessage(QStringLiteral("Error ") + Quoted(reason) + QStringLiteral(" trying to determine size of ") + FileName);
    throw EAbort();
}

void SafeCreateDirectory(const QString &Folder)
{
    if (SysUtils::DirectoryExists(Folder))
        return;
    SysUtils::ForceDirectories(Folder);
    // The outcome is judged by whether the folder exists now, so one that another process made in
    // the meantime is accepted too.
    if (!SysUtils::DirectoryExists(Folder))
        throw Exception(QStringLiteral("Unable to create the directory ") + Quoted(Folder));
}

// Leaves either the finished copy or the earlier destination in place. Returning without an
// exception does not prove that a copy was made, because the options may have skipped it.
void SafeFileCopy(const QString &Source, const QString &Destination, TSafeCopyOptions Options)
{
    const fs::path src = ToPath(Source);
    const fs::path dst = ToPath(Destination);
    std::error_code ec;
    if (!fs::is_regular_file(src, ec))
        throw Exception(QStringLiteral("Unable to copy - file ") + Quoted(Source) + QStringLiteral(" not found?!"));

    const auto size = static_cast<qint64>(fs::file_size(src, ec));
    // Asks for twice the size: a 10 MB file needs 20 MB free. The destination's own space is not
    // counted as gain, as the old file stays until the new one is complete. If the size cannot be
    // read the check is left out.
    if (!ec && DiskFreeSpaceEstimate(Destination) < 2 * size)
        throw Exception(QStringLiteral("Unable to copy file - insufficient disk space."));

    if (fs::exists(dst, ec)) {
        if (Options.testFlag(TSafeCopyOption::scDontCopyIfExists))
            return;
        if (Options.testFlag(TSafeCopyOption::scOnlyIfNewer)) {
            std::error_code e1, e2;
            const auto dstTime = fs::last_write_time(dst, e1);
            const auto srcTime = fs::last_write_time(src, e2);
            // Equal times count as up to date. When either time cannot be read the file is copied.
            if (!e1 && !e2 && dstTime >= srcTime)
                return;
        }
    }

    // The copy is made whole beside the destination and then put in its place: a crash part-way leaves the old
    // destination (or none) and a stray temporary file, never a destination cut short.
    fs::path part = dst;
    // In the destination's own folder, so that putting it in place does not cross file systems.
    // The process number keeps two running programs apart; a leftover of the same name is removed
    // first.
    part += ".vekcopy-" + std::to_string(::getpid());
    fs::remove(part, ec);
    ec.clear();
    const auto dropPart = [&] {
        std::error_code ignored;
        fs::remove(part, ignored);
    };
    ec = CopyFileContents(src, part);
    if (!ec) {
        std::error_code ignored;
        const auto srcTime = fs::last_write_time(src, ignored);
        // Set before the file is put in place, so the destination does not show up with the time
        // of copying. Failing to set it does not fail the copy.
        if (!ignored)
            fs::last_write_time(part, srcTime, ignored);
        // A read-only source would otherwise give a copy its owner could not write to later.
        fs::permissions(part, fs::perms::owner_write, fs::perm_options::add, ignored);
        // A result other than 0 is taken as an errno value and handled below like a failed copy.
        if (const int error = TextFiles::PutFileInPlace(QString::fromStdString(part.string()), Destination))
            ec = std::error_code(error, std::generic_category());
    }
    if (ec) {
        // Removes the temporary file before either exception is raised.
        dropPart();
        if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
            ec == std::errc::read_only_file_system)
            throw Exception(QStringLiteral("Unable to copy to ") + Quoted(Destination) +
                            QStringLiteral(", the file or directory is ") + Quoted(QStringLiteral("read only")) +
                            QStringLiteral("."));
        throw Exception(QStringLiteral("Copy of ") + Quoted(Source) + QStringLiteral(" to ") + Quoted(Destination) +
                        QStringLiteral(" failed! (Code ") + QString::number(ec.value()) + QStringLiteral(")"));
    }
    // The copy keeps the source's modification time (set above), so "only if newer" stays meaningful afterwards.
}

void SafeFileCopy(const QString &Source, const QString &Destination, bool DontCopyIfExists)
{
    SafeFileCopy(Source, Destination,
                 DontCopyIfExists ? TSafeCopyOptions(TSafeCopyOption::scDontCopyIfExists) : TSafeCopyOptions());
}

// Copies the files directly inside Source, in name order, without its sub-folders and without
// names that begin with a dot. The destination folder is not created here. The first file that
// fails raises, leaving those before it copied and the rest untouched.
void SafeDirCopy(const QString &Source, const QString &Destination, TSafeCopyOptions Options)
{
    const QString src = SysUtils::IncludeTrailingPathDelimiter(Source);
    const QString dst = SysUtils::IncludeTrailingPathDelimiter(Destination);
    const QStringList names = QDir(Source).entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        SafeFileCopy(src + name, dst + name, Options);
    }
}

void SafeDirCopy(const QString &Source, const QString &Destination, bool DontCopyIfExists)
{
    SafeDirCopy(Source, Destination,
                DontCopyIfExists ? TSafeCopyOptions(TSafeCopyOption::scDontCopyIfExists) : TSafeCopyOptions());
}

// Errors are dropped, a missing file among them; a caller that depends on the file being gone has
// to check.
void SafeDeleteFile(const QString &FileName)
{
    std::error_code ignored;
    fs::remove(ToPath(FileName), ignored);
}

// Prefers the folder recorded in the registry store, provided it is text and the folder exists.
// Otherwise it takes the desktop's documents folder, then the home folder, and creates it if
// needed. The result ends with a path delimiter.
QString GetMyDocumentsPath()
{
    QString path;
    if (TRegistryStore *store = TRegistryStore::Root(HKEY_CURRENT_USER)) {
        const auto value = store->ReadValue(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Personal"));
        if (value && (value->Type == REG_SZ || value->Type == REG_EXPAND_SZ))
            path = value->ToString();
    }
    if (path.isEmpty() || !SysUtils::DirectoryExists(path)) {
        // The user's own documents folder, never a guessable one under the shared temporary folder.
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (path.isEmpty())
            path = QDir::homePath();
        SysUtils::ForceDirectories(path);
    }
    return SysUtils::IncludeTrailingPathDelimiter(path);
}

// ---------------------------------------------------------------------------------------------------------

void SetParserDelimiter(QChar Delimiter)
{
    g_parserDelimiter = Delimiter;
}

QChar ParserDelimiter()
{
    return g_parserDelimiter;
}

void ResetParserDelimiter()
{
    g_parserDelimiter = QLatin1Char(',');
}

int ParseString(const QString &Text, TStringList &List)
{
    return ParseStringEx(Text, List, true);
}

// Splits at the delimiter and at tabs, and at runs of blanks when Blanks is set, but not inside
// double quotes. With Blanks, one "two three",four gives one, two three and four, and returns 3.
// List is emptied first; blank text gives 0 fields. Delimiters side by side give an empty field:
// a,,b has three.
int ParseStringEx(const QString &Text, TStringList &List, bool Blanks)
{
    List.Clear();
    const QString text = SysUtils::Trim(Text);
    if (text.isEmpty())
        return 0;

    QStringList fields;
    bool inQuotes = false;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            // The quotes stay in the text while splitting and are taken off at the end. After a
            // quote that is not closed, the rest of the text is one field.
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes)
            continue;
        const bool blankRun = Blanks && c == QLatin1Char(' ');
        if (c == g_parserDelimiter || c == QLatin1Char('\t') || blankRun) {
            fields.append(SysUtils::Trim(text.mid(start, i - start)));
            // Skips the rest of the run, so that several blanks separate only once. The loop's own
            // step then passes the last of them.
            if (blankRun)
                while (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' '))
                    ++i;
            start = i + 1;
        }
    }
    // Whatever follows the last separator is a field too, even when empty: a, counts as two.
    fields.append(text.mid(start));

    for (QString &field : fields) {
        // The length test keeps a lone quote mark from being taken as both the opening and the
        // closing one.
        if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
            field = field.mid(1, field.size() - 2);
        List.Add(field);
    }
    return static_cast<int>(fields.size());
}

void ParseStringAttributes(const QString &Text, TStringList &List)
{
    ovStrings::ParseStringAttributes(Text, List);
}

// ---------------------------------------------------------------------------------------------------------

std::uint8_t ReadByte(TBinaryFile &F)
{
    return ReadLittle<std::uint8_t>(F);
}

std::int8_t ReadShortInt(TBinaryFile &F)
{
    return ReadLittle<std::int8_t>(F);
}

std::uint16_t ReadWord(TBinaryFile &F)
{
    return ReadLittle<std::uint16_t>(F);
}

std::int16_t ReadSmallInt(TBinaryFile &F)
{
    return ReadLittle<std::int16_t>(F);
}

std::int32_t ReadInteger(TBinaryFile &F)
{
    return ReadLittle<std::int32_t>(F);
}

// Same four bytes as ReadInteger(); WriteLong() likewise matches WriteInteger().
std::int32_t ReadLong(TBinaryFile &F)
{
    return ReadLittle<std::int32_t>(F);
}

// The bits are put in order as an integer first and then taken over unchanged: 00 00 80 3F becomes
// 0x3F800000, which is 1.0.
float ReadSingle(TBinaryFile &F)
{
    return std::bit_cast<float>(ReadLittle<std::uint32_t>(F));
}

double ReadDouble(TBinaryFile &F)
{
    return std::bit_cast<double>(ReadLittle<std::uint64_t>(F));
}

// The VB readers take the highest byte first, unlike the plain ones. There are no matching writers
// here.
std::uint16_t ReadVBWord(TBinaryFile &F)
{
    return ReadBig<std::uint16_t>(F);
}

// Two bytes wide, whereas ReadInteger() takes four; mixing them up shifts all fields that follow.
std::int16_t ReadVBInteger(TBinaryFile &F)
{
    return ReadBig<std::int16_t>(F);
}

std::int32_t ReadVBLong(TBinaryFile &F)
{
    return ReadBig<std::int32_t>(F);
}

float ReadVBSingle(TBinaryFile &F)
{
    return std::bit_cast<float>(ReadBig<std::uint32_t>(F));
}

// Counterpart of WriteString(). Reads byte by byte so that the file position ends just behind the
// zero byte, ready for the next field. The end of the file also ends the text, without an error.
QString ReadString(TBinaryFile &F)
{
    QByteArray bytes;
    char c = 0;
    while (F.ReadSome(&c, 1) == 1 && c != '\0')
        bytes.append(c);
    return Win1252::Decode(bytes);
}

int ReadStringLen(TBinaryFile &F, QString &Text)
{
    const std::int32_t stored = ReadLittle<std::int32_t>(F);
    // A negative stored length is treated as an empty text.
    const qint64 length = stored > 0 ? stored : 0;
    // A corrupt length cannot make us allocate more than the file could still hold.
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(length, std::max<qint64>(F.Size(), 0))), '\0');
    const qint64 got = bytes.isEmpty() ? 0 : F.ReadSome(bytes.data(), bytes.size());
    bytes.truncate(static_cast<qsizetype>(got));
    Text = Win1252::Decode(bytes) + QString(static_cast<qsizetype>(length - got), QLatin1Char(' '));
    // Counts the bytes that came from the file, without the blanks added to Text.
    return static_cast<int>(got);
}

void WriteByte(TBinaryFile &F, std::uint8_t Value)
{
    WriteLittle(F, Value);
}

void WriteWord(TBinaryFile &F, std::uint16_t Value)
{
    WriteLittle(F, Value);
}

void WriteInteger(TBinaryFile &F, std::int32_t Value)
{
    WriteLittle(F, Value);
}

void WriteLong(TBinaryFile &F, std::int32_t Value)
{
    WriteLittle(F, Value);
}

void WriteSingle(TBinaryFile &F, float Value)
{
    WriteLittle(F, std::bit_cast<std::uint32_t>(Value));
}

void WriteDouble(TBinaryFile &F, double Value)
{
    WriteLittle(F, std::bit_cast<std::uint64_t>(Value));
}

// The zero byte is the only end mark, so a zero character inside Text would end it early for
// ReadString().
void WriteString(TBinaryFile &F, const QString &Text)
{
    QByteArray bytes = Win1252::Encode(Text);
    bytes.append('\0');
    F.WriteExact(bytes.constData(), bytes.size());
}

// The length counts encoded bytes and comes first as a 32-bit number, lowest byte first: abc is
// written as 03 00 00 00 61 62 63. ReadStringLen() reads this form.
void WriteStringLen(TBinaryFile &F, const QString &Text)
{
    const QByteArray bytes = Win1252::Encode(Text);
    WriteLittle(F, static_cast<std::int32_t>(bytes.size()));
    F.WriteExact(bytes.constData(), bytes.size());
}

// A fixed-width field without length or end mark, so the reader must know Count: abc with a Count
// of 5 is followed by two blanks, and longer text is cut. A Count of 0 or less writes nothing.
void WritePadString(TBinaryFile &F, const QString &Text, int Count)
{
    if (Count <= 0)
        return;
    QByteArray bytes = Win1252::Encode(Text.left(Count));
    bytes.append(QByteArray(Count - bytes.size(), ' '));
    F.WriteExact(bytes.constData(), bytes.size());
}

// ---------------------------------------------------------------------------------------------------------

void OpenTextFile(TTextFile &F, const QString &FileName, TFileMode Mode)
{
    try {
        F.Open(FileName, Mode);
    } catch (const EInOutError &) {
        // Replaces the low-level error with advice for the user: check the file when reading, the
        // directory when writing.
        throw Exception(OpenErrorText(FileName, Mode == TFileMode::fmRead ? kOpenCheckExists : kOpenCheckDirectory));
    }
}

void OpenBinaryFile(TBinaryFile &F, const QString &FileName, TFileMode Mode, int RecordSize)
{
    const QIODevice::OpenMode mode =
        Mode == TFileMode::fmRead ? QIODevice::ReadOnly : (QIODevice::ReadWrite | QIODevice::Truncate);
    // Reading needs an existing regular file; QFile would open a folder.
    const bool ok = (Mode != TFileMode::fmRead || QFileInfo(FileName).isFile()) && F.Open(FileName, mode, RecordSize);
    if (!ok)
        throw Exception(OpenErrorText(FileName, kOpenCheckExists));
}

void CloseTextFile(TTextFile &F)
{
    F.Close();
}

void CloseBinaryFile(TBinaryFile &F)
{
    F.Close();
}

QString FileToString(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file ") + Quoted(FileName) + QStringLiteral(". ") +
                          file.errorString());
    const qint64 size = file.size();
    const QByteArray bytes = file.readAll();
    // Catches a file that was cut short or failed while being read, instead of returning part of
    // it as the whole.
    if (bytes.size() != size)
        throw Exception(QStringLiteral("Failed to read all of ") + FileName);
    // The text ends at the first zero byte, if there is one; what follows it is not returned.
    const qsizetype zero = bytes.indexOf('\0');
    return Win1252::Decode(zero < 0 ? bytes : bytes.left(zero));
}

void StringToFile(const QString &Text, const QString &FileName)
{
    TextFiles::WriteAllText(FileName, Text);
}

}  // namespace ovFileUtils
