// Volumes as drives: the kind of each file system, the system's volume of a path, and the provider a test puts in
// place.

#include "tests/platform/volumes/FakeVolumes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace Volumes;

// Runs ClassifyVolume on fixed combinations of file system, root and removable flag, so the result
// does not depend on the machine's mounts.
TEST(Volumes, EachFileSystemHasItsDriveType)
{
    struct TCase {
        const char *Fs;
        const char *Root;
        bool Removable;
        // Empty means the file system is no drive at all, which differs from a drive of some type.
        std::optional<int> Type;
    };
    // The flag is not the only sign: the sticks under /media/ and /run/media/ are removable
    // without it, and iso9660 stays optical with it. UDF in capitals is recognised too.
    const TCase cases[] = {
        {"ext4", "/", false, vtFixed},
        {"ext4", "/data/", true, vtRemovable},
        {"vfat", "/media/usb/", false, vtRemovable},
        {"exfat", "/run/media/me/STICK/", false, vtRemovable},
        {"nfs4", "/mnt/share/", false, vtRemote},
        {"cifs", "/mnt/win/", false, vtRemote},
        {"smb3", "/mnt/win3/", false, vtRemote},
        {"fuse.sshfs", "/mnt/ssh/", false, vtRemote},
        {"iso9660", "/media/cdrom/", true, vtOptical},
        {"UDF", "/mnt/dvd/", false, vtOptical},
        {"tmpfs", "/tmp/", false, vtRamDisk},
        {"proc", "/proc/", false, std::nullopt},
        {"sysfs", "/sys/", false, std::nullopt},
        {"cgroup2", "/sys/fs/cgroup/", false, std::nullopt},
        {"", "/x/", false, std::nullopt},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ClassifyVolume(QString::fromLatin1(c.Fs), QString::fromLatin1(c.Root), c.Removable), c.Type)
            << c.Fs << " " << c.Root;
}

TEST(Volumes, TheSystemsVolumeOfAPathAndOfAFolderStillToBeMade)
{
    QTemporaryDir dir;
    const auto v = Provider().VolumeOf(dir.path());
    // The checks below dereference v, so the test has to stop here if there is no volume.
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Ready);
    // The temporary folder may lie on a disk, in memory or on a removable medium, depending on the
    // machine.
    EXPECT_TRUE(v->Type == vtFixed || v->Type == vtRamDisk || v->Type == vtRemovable) << v->Type;
    // The added slash lets a path that is itself a mount point match its root, which ends in one.
    EXPECT_TRUE(QString(dir.path() + QLatin1Char('/')).startsWith(v->Root)) << v->Root.toStdString();
    EXPECT_GT(GetDriveSizeOf(dir.path()), 0);
    EXPECT_GE(GetDriveFreeOf(dir.path()), 0);
    // A path that does not exist yet must give the volume of the folder it would be made in, here
    // that of the temporary folder.
    EXPECT_EQ(GetPathDriveLetter(dir.path() + QStringLiteral("/not/made/yet")), v->Root);
    EXPECT_EQ(GetDriveTypeOf(dir.path() + QStringLiteral("/not/made/yet")), v->Type);
    // Pseudo file systems are no drives.
    if (QDir(QStringLiteral("/proc/self")).exists()) {
        EXPECT_EQ(GetDriveTypeOf(QStringLiteral("/proc/self")), -1);
        EXPECT_EQ(GetPathDriveLetter(QStringLiteral("/proc/self")), QString());
    }
    EXPECT_EQ(GetPathDriveLetter(QString()), QString());
    for (const TVolume &m : Provider().MountedVolumes())
        EXPECT_NE(m.Root, QStringLiteral("/proc/"));
}

TEST(Volumes, AFakeProviderAnswersWhileInPlace)
{
    {
        TFakeVolumesScope volumes;
        // The volume has 40000 bytes free, and a path below its root must report the same figure.
        volumes.Set(QStringLiteral("/media/stick/"), vtRemovable, 40000);
        // A volume that is not ready keeps its type, but its size and free space read -1, whatever
        // free value is passed.
        volumes.Set(QStringLiteral("/media/gone/"), vtRemovable, 0, false);
        EXPECT_EQ(GetDriveTypeOf(QStringLiteral("/media/stick/backups")), vtRemovable);
        EXPECT_EQ(GetDriveFreeOf(QStringLiteral("/media/stick/backups")), 40000);
        EXPECT_EQ(GetPathDriveLetter(QStringLiteral("/media/stick/backups")), QStringLiteral("/media/stick/"));
        EXPECT_EQ(GetDriveTypeOf(QStringLiteral("/media/gone/x")), vtRemovable);
        EXPECT_EQ(GetDriveSizeOf(QStringLiteral("/media/gone/x")), -1);
        EXPECT_EQ(GetDriveFreeOf(QStringLiteral("/media/gone/x")), -1);
        // No root in the fake holds this path, so there is no volume and the type is -1.
        EXPECT_EQ(GetDriveTypeOf(QStringLiteral("/elsewhere")), -1);
    }
    QTemporaryDir dir;
    // The scope's end has removed the fake, which knew no root for this folder, so an answer shows
    // that the system's provider is back.
    EXPECT_NE(GetDriveTypeOf(dir.path()), -1);
}

} // namespace
