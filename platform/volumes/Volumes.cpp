#include "platform/volumes/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace Volumes {

namespace {

QString WithSlash(QString Path)
{
    if (!Path.endsWith(QLatin1Char('/')))
        Path += QLatin1Char('/');
    return Path;
}

// The block device's own "removable" flag; a partition asks its disk.
bool DeviceRemovable(const QByteArray &Device)
{
    if (!Device.startsWith("/dev/"))
        return false;
    const QString name = QString::fromLocal8Bit(Device.mid(5));
    QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return false;
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        block = QFileInfo(block).path();
    QFile flag(block + QStringLiteral("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

std::optional<TVolume> Describe(const QStorageInfo &Info)
{
    if (!Info.isValid())
        return std::nullopt;
    const QString root = WithSlash(Info.rootPath());
    const auto type =
        ClassifyVolume(QString::fromLatin1(Info.fileSystemType()), root, DeviceRemovable(Info.device()));
    if (!type)
        return std::nullopt;
    TVolume v;
    v.Root = root;
    v.Ready = Info.isReady();
    v.Type = *type;
    if (v.Ready) {
        v.Total = Info.bytesTotal() > 0 ? Info.bytesTotal() : -1;
        v.Free = Info.bytesAvailable() >= 0 ? Info.bytesAvailable() : -1;
    }
    return v;
}

class TSystemVolumes final : public TVolumeProvider {
  public:
    std::optional<TVolume> VolumeOf(const QString &Path) const override
    {
        if (Path.isEmpty())
            return std::nullopt;
        // A folder still to be made lies on the volume of its nearest existing parent.
        QString existing = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
        while (!QFileInfo::exists(existing)) {
            const QString parent = QFileInfo(existing).path();
            if (parent == existing)
                return std::nullopt;
            existing = parent;
        }
        return Describe(QStorageInfo(existing));
    }
    QList<TVolume> MountedVolumes() const override
    {
        QList<TVolume> out;
        for (const QStorageInfo &info : QStorageInfo::mountedVolumes())
            if (const auto v = Describe(info))
                out << *v;
        std::sort(out.begin(), out.end(), [](const TVolume &a, const TVolume &b) { return a.Root < b.Root; });
        return out;
    }
};

std::unique_ptr<TVolumeProvider> &Current()
{
    static std::unique_ptr<TVolumeProvider> provider;
    return provider;
}

} // namespace

const TVolumeProvider &Provider()
{
    static const TSystemVolumes system;
    return Current() ? *Current() : static_cast<const TVolumeProvider &>(system);
}

void SetProvider(std::unique_ptr<TVolumeProvider> Provider)
{
    Current() = std::move(Provider);
}

std::optional<int> ClassifyVolume(const QString &FileSystemType, const QString &Root, bool RemovableDevice)
{
    static const QSet<QString> pseudo = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),     QStringLiteral("devpts"),
        QStringLiteral("devtmpfs"),   QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"),   QStringLiteral("tracefs"),
        QStringLiteral("pstore"),     QStringLiteral("bpf"),       QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),  QStringLiteral("configfs"),  QStringLiteral("fusectl"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),       QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs")};
    static const QSet<QString> remote = {QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                         QStringLiteral("smb3"), QStringLiteral("smbfs"),
                                         QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs")};
    static const QSet<QString> optical = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    const QString fs = FileSystemType.toLower();
    if (fs.isEmpty() || pseudo.contains(fs))
        return std::nullopt;
    if (remote.contains(fs))
        return vtRemote;
    if (optical.contains(fs))
        return vtOptical;
    if (RemovableDevice || Root.startsWith(QStringLiteral("/media/")) || Root.startsWith(QStringLiteral("/run/media/")))
        return vtRemovable;
    if (fs == QStringLiteral("tmpfs") || fs == QStringLiteral("ramfs"))
        return vtRamDisk;
    return vtFixed;
}

QString GetPathDriveLetter(const QString &Path)
{
    const auto v = Provider().VolumeOf(Path);
    return v ? v->Root : QString();
}

int GetDriveTypeOf(const QString &Path)
{
    const auto v = Provider().VolumeOf(Path);
    return v && v->Type != vtUnknown ? v->Type : -1;
}

qint64 GetDriveSizeOf(const QString &Path)
{
    const auto v = Provider().VolumeOf(Path);
    return v && v->Ready && v->Total > 0 ? v->Total : -1;
}

qint64 GetDriveFreeOf(const QString &Path)
{
    const auto v = Provider().VolumeOf(Path);
    return v && v->Ready ? v->Free : -1;
}

} // namespace Volumes
