#pragma once
// Mounted volumes stand in for drives: the drive of a path is the root folder of the volume that holds it, and a
// drive's type follows the Windows numbering the callers test (2 removable, 3 fixed, 4 remote, 5 optical, 6 RAM
// disk). Pseudo file systems (proc, sysfs, ...) are no volumes. Everything is asked of one provider, which tests
// replace by a fake (a volume not ready, full, with little space, of each type).

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Volumes {

enum TVolumeType { vtUnknown = 0, vtNoRootDir = 1, vtRemovable = 2, vtFixed = 3, vtRemote = 4, vtOptical = 5, vtRamDisk = 6 };

struct TVolume {
    QString Root;      // the mount root, with a trailing "/"
    bool Ready = false;
    qint64 Total = -1; // bytes; -1 when unknown
    qint64 Free = -1;  // bytes the user may still write; -1 when unknown
    int Type = vtUnknown;
};

class TVolumeProvider {
  public:
    virtual ~TVolumeProvider() = default;
    // The volume holding Path (the nearest existing folder of it); none for a pseudo file system or no volume.
    virtual std::optional<TVolume> VolumeOf(const QString &Path) const = 0;
    // The mounted volumes, in root order.
    virtual QList<TVolume> MountedVolumes() const = 0;
};

// The provider in use (the system's unless a test put another in place).
const TVolumeProvider &Provider();
// Puts a provider in place; none puts the system's back.
void SetProvider(std::unique_ptr<TVolumeProvider> Provider);

// The type of a mounted file system: pseudo file systems give nullopt. Removable is the block device's flag.
std::optional<int> ClassifyVolume(const QString &FileSystemType, const QString &Root, bool RemovableDevice);

// The drive of a path: its volume's root; empty when there is none.
QString GetPathDriveLetter(const QString &Path);
// The type of the volume holding Path; -1 when unknown or there is none.
int GetDriveTypeOf(const QString &Path);
// Total bytes; -1 when unreadable or 0.
qint64 GetDriveSizeOf(const QString &Path);
// Free bytes; -1 when unreadable.
qint64 GetDriveFreeOf(const QString &Path);

} // namespace Volumes
