#include "platform/zip/Zip.h"

#include "platform/zip/ZipApi.h"
#include "platform/volumes/Volumes.h"

#include <QFile>
#include <QFileInfo>


#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ZipApi::Libzip;

namespace Zip {
namespace {

constexpr qint64 kChunk = 64 * 1024;

struct TArchiveCloser {
    void operator()(zip_t *z) const { Libzip().zip_discard(z); }
};
struct TFileCloser {
    void operator()(zip_file_t *f) const { Libzip().zip_fclose(f); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveCloser>;

QString LibzipMessage(int code)
{
    zip_error_t error;
    Libzip().zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(Libzip().zip_error_strerror(&error));
    Libzip().zip_error_fini(&error);
    return text;
}

TArchive OpenForReading(const QString &Archive)
{
    int code = 0;
    zip_t *z = Libzip().zip_open(QFile::encodeName(Archive).constData(), ZIP_RDONLY, &code);
    if (!z) {
        EZipError error(QStringLiteral("Cannot open the archive ") + QFileInfo(Archive).fileName() +
                        QStringLiteral(": ") + LibzipMessage(code));
        error.ZipCode = code;
        throw error;
    }
    return TArchive(z);
}

} // namespace

QList<TZipMember> ListMembers(const QString &Archive)
{
    TArchive z = OpenForReading(Archive);
    QList<TZipMember> members;
    const zip_int64_t count = Libzip().zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        Libzip().zip_stat_init(&st);
        if (Libzip().zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0)
            continue;
        TZipMember m;
        m.Index = int(i);
        m.Name = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
        m.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        m.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (st.valid & ZIP_STAT_MTIME)
            m.Modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        m.IsFolder = m.Name.endsWith(QLatin1Char('/'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (Libzip().zip_file_get_external_attributes(z.get(), zip_uint64_t(i), 0, &opsys, &attributes) == 0)
            m.IsLink = opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        members << m;
    }
    return members;
}

int FindMember(const QList<TZipMember> &Members, const QString &Name)
{
    const bool whole = Name.contains(QLatin1Char('/'));
    for (const TZipMember &m : Members) {
        if (m.IsFolder)
            continue;
        const QString candidate = whole ? m.Name : m.Name.mid(m.Name.lastIndexOf(QLatin1Char('/')) + 1);
        if (candidate.compare(Name, Qt::CaseInsensitive) == 0)
            return m.Index;
    }
    return -1;
}

bool IsSafeMemberName(const QString &Name)
{
    if (Name.isEmpty() || Name.startsWith(QLatin1Char('/')) || Name.startsWith(QLatin1Char('\\')))
        return false;
    if (Name.size() > 1 && Name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

void ExtractMember(const QString &Archive, int Index, const QString &Target, const TExtractOptions &Options)
{
    TArchive z = OpenForReading(Archive);
    if (!Options.Password.isEmpty())
        Libzip().zip_set_default_password(z.get(), Options.Password.toUtf8().constData());
    zip_stat_t st;
    Libzip().zip_stat_init(&st);
    if (Index < 0 || Libzip().zip_stat_index(z.get(), zip_uint64_t(Index), 0, &st) != 0)
        throw EZipError(QStringLiteral("The archive has no member %1").arg(Index));
    const QString name = st.name ? QString::fromUtf8(st.name) : QString();
    if (!Options.AnyStoredName && !IsSafeMemberName(name))
        throw EZipError(QStringLiteral("The archive member name \"%1\" is not allowed").arg(name));
    const qint64 declared = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    if (Options.SizeCap > 0 && declared > Options.SizeCap)
        throw EZipTooLarge(QStringLiteral("The archive member \"%1\" is larger than %2 bytes")
                               .arg(name)
                               .arg(Options.SizeCap));
    const qint64 free = Volumes::GetDriveFreeOf(QFileInfo(Target).absolutePath());
    if (free >= 0 && declared > free)
        throw EZipTooLarge(QStringLiteral("The archive member \"%1\" needs %2 bytes; the volume of %3 has %4 free")
                               .arg(name)
                               .arg(declared)
                               .arg(Target)
                               .arg(free));

    std::unique_ptr<zip_file_t, TFileCloser> in(Libzip().zip_fopen_index(z.get(), zip_uint64_t(Index), 0));
    if (!in) {
        EZipError error(QStringLiteral("Cannot read the archive member \"%1\": %2")
                            .arg(name, QString::fromUtf8(Libzip().zip_strerror(z.get()))));
        error.ZipCode = Libzip().zip_error_code_zip(Libzip().zip_get_error(z.get()));
        throw error;
    }
    // A regular file of that name is replaced; a link or anything else there is never written through.
    const QByteArray native = QFile::encodeName(Target);
    struct stat existing {};
    if (::lstat(native.constData(), &existing) == 0 &&
        (!S_ISREG(existing.st_mode) || ::unlink(native.constData()) != 0))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". It is no regular file that can be replaced")
                                .arg(Target));
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(Target, QString::fromLocal8Bit(std::strerror(errno))));
    QFile out;
    out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    // Whatever stops the extraction removes what was written.
    struct TPartial {
        QFile &File;
        const QByteArray &Native;
        bool Done = false;
        ~TPartial()
        {
            if (!Done) {
                File.close();
                ::unlink(Native.constData());
            }
        }
    } partial{out, native};

    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const zip_int64_t got = Libzip().zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0) {
            EZipError error(QStringLiteral("Cannot read the archive member \"%1\": %2")
                                .arg(name, QString::fromUtf8(Libzip().zip_file_strerror(in.get()))));
            error.ZipCode = Libzip().zip_error_code_zip(Libzip().zip_file_get_error(in.get()));
            error.Damaged = true;
            throw error;
        }
        if (got == 0)
            break;
        done += got;
        // The declared size bounds every unpacking: the space checks above trusted it.
        if (done > declared) {
            EZipTooLarge error(QStringLiteral("The archive member \"%1\" holds more than the %2 bytes it declares")
                                   .arg(name)
                                   .arg(declared));
            error.Damaged = true;
            throw error;
        }
        if (out.write(buffer.constData(), got) != got)
            throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(Target, out.errorString()));
        if (Options.Progress)
            Options.Progress(done, declared);
        if (Options.Cancelled && Options.Cancelled())
            throw EAbort();
    }
    if (!out.flush())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(Target, out.errorString()));
    out.close();
    partial.Done = true;
}

TZipWriter::TZipWriter(const QString &Target, int Level) : FTarget(Target), FLevel(Level) {}

TZipWriter::~TZipWriter() = default;

void TZipWriter::AddFile(const QString &MemberName, const QString &SourceFile)
{
    FEntries << TEntry{MemberName, SourceFile, {}, true};
}

void TZipWriter::AddData(const QString &MemberName, const QByteArray &Data)
{
    FEntries << TEntry{MemberName, {}, Data, false};
}

namespace {
void OnProgress(zip_t *, double fraction, void *state)
{
    const auto *progress = static_cast<const std::function<void(double)> *>(state);
    (*progress)(fraction);
}
} // namespace

void TZipWriter::Commit(const std::function<void(double Fraction)> &Progress)
{
    for (const TEntry &e : FEntries)
        if (!IsSafeMemberName(e.Name))
            throw EZipError(QStringLiteral("The archive member name \"%1\" is not allowed").arg(e.Name));
    int code = 0;
    TArchive z(Libzip().zip_open(QFile::encodeName(FTarget).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z)
        throw EZipError(QStringLiteral("Cannot create the archive ") + QFileInfo(FTarget).fileName() +
                        QStringLiteral(": ") + LibzipMessage(code));
    const auto fail = [&](const QString &what) {
        return EZipError(what + QStringLiteral(": ") + QString::fromUtf8(Libzip().zip_strerror(z.get())));
    };
    for (const TEntry &e : FEntries) {
        const QByteArray name = e.Name.toUtf8();
        zip_source_t *src = nullptr;
        if (e.FromFile) {
            if (!QFileInfo(e.SourceFile).isFile())
                throw EFOpenError(QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(e.SourceFile));
            src = Libzip().zip_source_file(z.get(), QFile::encodeName(e.SourceFile).constData(), 0, -1);
        } else {
            // libzip reads the buffer at zip_close; the entry keeps it alive until then.
            src = Libzip().zip_source_buffer(z.get(), e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
        }
        if (!src)
            throw fail(QStringLiteral("Cannot add \"%1\"").arg(e.Name));
        const zip_int64_t index =
            Libzip().zip_file_add(z.get(), name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            Libzip().zip_source_free(src);
            throw fail(QStringLiteral("Cannot add \"%1\"").arg(e.Name));
        }
        Libzip().zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(FLevel));
    }
    if (Progress)
        Libzip().zip_register_progress_callback_with_state(z.get(), 0.01, OnProgress, nullptr,
                                                  const_cast<std::function<void(double)> *>(&Progress));
    if (Libzip().zip_close(z.get()) != 0)
        throw fail(QStringLiteral("Cannot write the archive ") + QFileInfo(FTarget).fileName());
    z.release();
}

} // namespace Zip
