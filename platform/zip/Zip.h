#pragma once
// Zip archives over libzip: list members, find one, extract one member streamed to a file with a size cap and a
// cancel check, and write an archive (deflate) that replaces its target only once it is whole. Every unpacking of
// the program goes through ExtractMember: it never writes more than the member declares, nor more than the target's
// volume has free.

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace Zip {

class EZipError : public Exception {
public:
    using Exception::Exception;
    // libzip's error code when libzip reported the failure; 0 otherwise.
    int ZipCode = 0;
    // The member's stored data proved damaged while read: its check failed, or it inflated past its declared size.
    bool Damaged = false;
};

// A member larger than the caller's cap, than the free space of the target's volume, or than it declares (found
// while unpacking).
class EZipTooLarge : public EZipError {
public:
    using EZipError::EZipError;
};

struct TZipMember {
    int Index = -1;
    // As stored, with "/" between folders.
    QString Name;
    qint64 Size = 0;
    qint64 CompressedSize = 0;
    QDateTime Modified;
    bool IsFolder = false;
    // Stored as a Unix symbolic link.
    bool IsLink = false;
};

// Every member in archive order. EZipError when the file is no readable archive.
QList<TZipMember> ListMembers(const QString &Archive);

// The first member whose file name (the part after its last folder) equals Name without regard to case; -1 when
// none. A Name holding "/" compares the whole stored name, still without regard to case.
int FindMember(const QList<TZipMember> &Members, const QString &Name);

// A stored name that is safe to unpack below a folder: not empty, not absolute, no ".." part.
bool IsSafeMemberName(const QString &Name);

struct TExtractOptions {
    // Largest member accepted, in bytes; 0 means no limit but the member's declared size and the free space.
    qint64 SizeCap = 0;
    // Answers an encrypted member.
    QString Password;
    // The caller names the target itself rather than from the stored name: a stored name with folders or climbs
    // is then no reason to refuse.
    bool AnyStoredName = false;
    // Asked after every chunk; true stops with EAbort and removes the partial file.
    std::function<bool()> Cancelled;
    // Bytes written so far, and the member's declared size.
    std::function<void(qint64 Done, qint64 Total)> Progress;
};

// Unpacks the member at Index into Target (created, or a regular file replaced; never written through a link), in
// chunks. Refuses (EZipError) a member whose name IsSafeMemberName rejects (unless AnyStoredName) and a Target that
// is a link or no regular file, and raises EZipTooLarge for one declared larger than the cap or than the free space
// of Target's volume, before Target is touched. A member that inflates past its declared size is refused
// (EZipTooLarge) at the first byte beyond it. An extraction that fails or is cancelled part-way removes Target.
void ExtractMember(const QString &Archive, int Index, const QString &Target, const TExtractOptions &Options = {});

// Collects members and writes the archive at Commit. libzip writes a temporary file beside the target and renames
// it into place, so an existing archive stays whole until the new one is complete.
class TZipWriter {
public:
    // Level: deflate's 1 (fastest) to 9 (smallest); 0 takes zlib's default (6).
    explicit TZipWriter(const QString &Target, int Level = 0);
    ~TZipWriter();
    TZipWriter(const TZipWriter &) = delete;
    TZipWriter &operator=(const TZipWriter &) = delete;

    // The file is read at Commit.
    void AddFile(const QString &MemberName, const QString &SourceFile);
    void AddData(const QString &MemberName, const QByteArray &Data);
    // Progress in 0..1 while writing.
    void Commit(const std::function<void(double Fraction)> &Progress = {});

private:
    struct TEntry {
        QString Name;
        QString SourceFile;
        QByteArray Data;
        bool FromFile = false;
    };
    QString FTarget;
    int FLevel;
    QList<TEntry> FEntries;
};

} // namespace Zip
