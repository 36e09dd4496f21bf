/*
 * Reads and writes whole files or single lines, and turns failures to open or write into
 * exceptions. Whole-file reads go through ReadAllBytes and are then decoded, either as
 * Windows-1252 or by detection for imports; whole-file writes are encoded first and end in
 * WriteFileWhole, which fills a temporary file and has PutFileInPlace swap it in. TTextWriter
 * works on the target file directly, without that swap. TTextReader keeps a buffer that Fill
 * extends, and its position counts from the start of that buffer, not of the file.
 */
#include "platform/rtl/TextFiles.h"

#include "platform/rtl/TextCodec.h"
#include "platform/rtl/Win1252.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFiles {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

QString Reason(const QFile &file)
{
    const QString s = file.errorString();
    return s.isEmpty() ? QStringLiteral("Unknown error") : s;
}

[[noreturn]] void ThrowOpen(const QString &fileName, const QFile &file)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, Reason(file)), int(file.error()));
}

[[noreturn]] void ThrowCreate(const QString &fileName, const QFile &file)
{
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, Reason(file)), int(file.error()));
}

[[noreturn]] void ThrowWrite(const QString &fileName, const QFile &file)
{
    throw EInOutError(QStringLiteral("Cannot write to file \"%1\". %2").arg(fileName, Reason(file)), int(file.error()));
}

QByteArray NativeName(const QString &fileName)
{
    return QFile::encodeName(fileName);
}

bool SyncFolderOf(const QString &fileName)
{
    const QByteArray folder = NativeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

QByteArray ReadAllBytes(const QString &fileName, qint64 maxBytes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        ThrowOpen(fileName, f);
    if (maxBytes >= 0 && f.size() > maxBytes)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". It is larger than %2 bytes.")
                              .arg(fileName, QString::number(maxBytes)));
    // readAll reports no failure through its result, so the error state is checked before the
    // bytes are handed on.
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, Reason(f)), int(f.error()));
    return bytes;
}

// The order matters: with the data synced before the rename, the final name can't come to point at
// contents that never reached the disk.
int PutFileInPlace(const QString &part, const QString &fileName)
{
    const QByteArray from = NativeName(part), to = NativeName(fileName);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is saved at once because close may overwrite it.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced != 0)
        return synced;
    if (::rename(from.constData(), to.constData()) != 0)
        return errno;
    // The rename itself is on the disk only once the folder is.
    return SyncFolderOf(fileName) ? 0 : errno;
}

std::function<int()> &WriteFault()
{
    // Callers get a reference to this one shared object, so a test sets the hook by assigning to
    // the result and must clear it again.
    static std::function<int()> fault;
    return fault;
}

void WriteFileWhole(const QString &fileName, const QByteArray &bytes)
{
    // The part file sits beside its target because rename can't cross file systems, and the
    // process id keeps two processes from sharing one.
    const QString part = fileName + QStringLiteral(".vekpart-") + QString::number(::getpid());
    const QByteArray partName = NativeName(part);
    struct stat old {};
    // The old mode has to be read before the rename, which puts the new file under this name.
    const bool replacing = ::stat(NativeName(fileName).constData(), &old) == 0;
    // 0666 is narrowed by the umask; a file that replaces nothing keeps the result.
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))),
                            errno);
    int error = WriteFault() ? WriteFault()() : 0;
    // write may accept fewer bytes than asked, so the loop goes on from what was taken: 4096 of
    // 10000 leaves 5904 for the next call. An interrupted call (EINTR) is simply repeated.
    for (qsizetype done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    // The file keeps the mode of the one it replaces.
    if (error == 0 && replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    // close can report a write error that came late. It counts only if nothing failed earlier, so
    // the first cause is the one raised.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = PutFileInPlace(part, fileName);
    if (error != 0) {
        ::unlink(partName.constData());
        throw EInOutError(QStringLiteral("Cannot write to file \"%1\". %2")
                              .arg(fileName, QString::fromLocal8Bit(std::strerror(error))),
                          error);
    }
}

namespace {

} // namespace

// ---------------------------------------------------------------------------------------------------------

TTextWriter::TTextWriter(const QString &fileName, TMode mode) : m_fileName(fileName), m_file(new QFile(fileName))
{
    const QIODevice::OpenMode flags =
        mode == Append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_file->open(flags))
        ThrowCreate(fileName, *m_file);
}

TTextWriter::~TTextWriter()
{
    if (m_file && m_file->isOpen())
        m_file->close();
}

void TTextWriter::Write(const QString &text)
{
    if (!IsOpen())
        throw EInOutError(QStringLiteral("File \"%1\" is not open").arg(m_fileName));
    const QByteArray bytes = Win1252::Encode(text);
    // QFile buffers its output, so success here doesn't mean the bytes are on the disk; a full
    // disk may show up only in Flush or Close.
    if (m_file->write(bytes) != bytes.size())
        ThrowWrite(m_fileName, *m_file);
}

void TTextWriter::WriteLine(const QString &text)
{
    Write(text + QLatin1String("\r\n"));
}

void TTextWriter::Flush()
{
    if (IsOpen() && !m_file->flush())
        ThrowWrite(m_fileName, *m_file);
}

void TTextWriter::Close()
{
    if (!IsOpen())
        return;
    // The result of the flush is kept and the file closed before anything is thrown, so the writer
    // is closed even when this raises.
    const bool flushed = m_file->flush();
    m_file->close();
    if (!flushed)
        ThrowWrite(m_fileName, *m_file);
}

bool TTextWriter::IsOpen() const
{
    return m_file && m_file->isOpen();
}

// ---------------------------------------------------------------------------------------------------------

TTextReader::TTextReader(const QString &fileName) : m_fileName(fileName), m_file(new QFile(fileName))
{
    if (!m_file->open(QIODevice::ReadOnly))
        ThrowOpen(fileName, *m_file);
}

TTextReader::~TTextReader() = default;

// Appends the next chunk and first discards the bytes already consumed. This moves the unread
// bytes to the front and resets m_pos, so an index into the buffer held across a call is stale.
// False means nothing was added.
bool TTextReader::Fill()
{
    if (m_atEnd || !m_file->isOpen())
        return false;
    const QByteArray chunk = m_file->read(kReadChunk);
    if (chunk.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    m_buffer += chunk;
    return true;
}

// May read from the file to find out, but consumes nothing, so it can be called freely between
// calls of ReadLine.
bool TTextReader::Eof()
{
    while (m_pos >= m_buffer.size()) {
        if (!Fill())
            return true;
    }
    return false;
}

// Looks for a line end from m_pos and calls Fill until one turns up or the data runs out, so a
// line may span many chunks. A last line without a line end is returned as well.
QString TTextReader::ReadLine()
{
    qsizetype scan = m_pos;
    for (;;) {
        while (scan < m_buffer.size() && m_buffer[scan] != '\r' && m_buffer[scan] != '\n')
            ++scan;
        if (scan < m_buffer.size()) {
            // A CR at the end of the buffer may be the first half of CR LF.
            if (m_buffer[scan] == '\r' && scan + 1 >= m_buffer.size()) {
                // The distance from m_pos survives Fill, the index doesn't: with m_pos 10 and scan
                // 15 the offset is 5, and scan resumes at 5. If no data follows, the CR alone ends
                // the line.
                const qsizetype offset = scan - m_pos;
                if (Fill()) {
                    scan = m_pos + offset;
                    continue;
                }
            }
            break;
        }
        const qsizetype offset = scan - m_pos;
        if (!Fill())
            break;
        scan = m_pos + offset;
    }
    // One byte is one character in this code page, so a chunk boundary can't split a character.
    const QString line = Win1252::Decode(m_buffer.constData() + m_pos, scan - m_pos);
    // Steps over the line end: for "ab\r\ncd" scan stops at 2, and the two increments leave m_pos
    // at 4, on "c".
    if (scan < m_buffer.size()) {
        if (m_buffer[scan] == '\r' && scan + 1 < m_buffer.size() && m_buffer[scan + 1] == '\n')
            ++scan;
        ++scan;
    }
    m_pos = scan;
    return line;
}

void TTextReader::Close()
{
    if (m_file)
        m_file->close();
    m_buffer.clear();
    m_pos = 0;
    // Without this Eof would go on to ask Fill for data; after Close it reports the end and
    // ReadLine returns "".
    m_atEnd = true;
}

// ---------------------------------------------------------------------------------------------------------

QStringList SplitLines(const QString &text)
{
    // "a\r\n\r\nb" gives "a", "" and "b": CR LF counts as one line end, and an empty line in the
    // middle is kept. Empty text gives an empty list.
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList ReadAllLines(const QString &fileName, qint64 maxBytes)
{
    return SplitLines(ReadAllText(fileName, maxBytes));
}

QString ReadAllText(const QString &fileName, qint64 maxBytes)
{
    // No detection here: a UTF-8 byte-order mark would come back as three ordinary characters.
    // Files of unknown origin go through ReadImportText.
    return Win1252::Decode(ReadAllBytes(fileName, maxBytes));
}

QString ReadImportText(const QString &fileName, qint64 maxBytes)
{
    return TextCodec::Decode(ReadAllBytes(fileName, maxBytes));
}

QStringList ReadImportLines(const QString &fileName, qint64 maxBytes)
{
    return SplitLines(ReadImportText(fileName, maxBytes));
}

void WriteAllText(const QString &fileName, const QString &text)
{
    // Characters outside the code page are written as '?'; WriteExportText switches to UTF-8 for
    // them instead.
    WriteFileWhole(fileName, Win1252::Encode(text));
}

namespace {

// The last line gets its line end too, so SplitLines returns the same list, trailing empty lines
// included, as long as no line holds a CR or LF itself. An empty list gives an empty file.
QString CrLfText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

} // namespace

void WriteAllLines(const QString &fileName, const QStringList &lines)
{
    WriteAllText(fileName, CrLfText(lines));
}

void WriteExportText(const QString &fileName, const QString &text)
{
    WriteFileWhole(fileName, TextCodec::Encode(text));
}

void WriteExportLines(const QString &fileName, const QStringList &lines)
{
    WriteExportText(fileName, CrLfText(lines));
}

} // namespace TextFiles
