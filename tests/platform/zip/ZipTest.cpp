// The zip layer: listing and finding members, streamed extraction with its size caps (the caller's, the declared
// size, the free space), cancel and name checks, and an archive written whole before it replaces its target.
#include "platform/zip/Zip.h"

#include "tests/platform/volumes/FakeVolumes.h"
#include "tests/support/LyingZip.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

using namespace Zip;

namespace {

// An archive written with libzip itself, so that members the writer refuses can be made.
void WriteRaw(const QString &path, const QList<QPair<QByteArray, QByteArray>> &members)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto &m : members) {
        zip_source_t *src = zip_source_buffer(z, m.second.constData(), zip_uint64_t(m.second.size()), 0);
        ASSERT_GE(zip_file_add(z, m.first.constData(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

TEST(Zip, MembersAreListedAndFoundWithoutCaseOrFolder)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    TZipWriter writer(archive);
    writer.AddData(QStringLiteral("Reports/Summary.TXT"), "summary");
    writer.AddData(QStringLiteral("data"), QByteArray(100000, 'z'));
    std::vector<double> fractions;
    writer.Commit([&](double f) { fractions.push_back(f); });
    EXPECT_FALSE(fractions.empty());

    const QList<TZipMember> members = ListMembers(archive);
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].Name, QStringLiteral("Reports/Summary.TXT"));
    EXPECT_EQ(members[1].Size, 100000);
    EXPECT_LT(members[1].CompressedSize, 1000); // deflated
    EXPECT_EQ(FindMember(members, QStringLiteral("summary.txt")), 0);
    EXPECT_EQ(FindMember(members, QStringLiteral("reports/summary.txt")), 0);
    EXPECT_EQ(FindMember(members, QStringLiteral("other/summary.txt")), -1);
    EXPECT_EQ(FindMember(members, QStringLiteral("DATA")), 1);

    EXPECT_THROW(ListMembers(dir.filePath(QStringLiteral("missing.zip"))), EZipError);
    QFile junk(dir.filePath(QStringLiteral("junk.zip")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();
    EXPECT_THROW(ListMembers(junk.fileName()), EZipError);
}

TEST(Zip, ExtractionStreamsToTheTargetWithinItsCap)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    const QByteArray big(3 * 1024 * 1024, '\0'); // a zip bomb in small: 3 MB of zeros pack into a few KB
    WriteRaw(archive, {{"small.txt", "hello"}, {"zeros.bin", big}, {"../escape.txt", "x"}, {"/etc/abs.txt", "x"}});
    const QString target = dir.filePath(QStringLiteral("out.bin"));

    // Replaces a longer file completely.
    QFile longer(target);
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    longer.write(QByteArray(1000, 'L'));
    longer.close();
    ExtractMember(archive, 0, target);
    EXPECT_EQ(TestSupport::FileBytes(target), QByteArray("hello"));

    TExtractOptions capped;
    capped.SizeCap = 1024 * 1024;
    // Refused on its declared size before the target is touched.
    EXPECT_THROW(ExtractMember(archive, 1, target, capped), EZipTooLarge);
    EXPECT_EQ(TestSupport::FileBytes(target), QByteArray("hello"));

    qint64 last = 0;
    int chunks = 0;
    TExtractOptions cancel;
    cancel.Progress = [&](qint64 done, qint64 total) {
        last = done;
        EXPECT_EQ(total, big.size());
    };
    cancel.Cancelled = [&] { return ++chunks == 3; };
    EXPECT_THROW(ExtractMember(archive, 1, target, cancel), EAbort);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_GT(last, 0);
    EXPECT_LT(last, big.size());

    for (int unsafe : {2, 3}) {
        EXPECT_THROW(ExtractMember(archive, unsafe, target), EZipError) << unsafe;
        EXPECT_FALSE(QFile::exists(target));
    }
    // A cap of 0 takes any size.
    ExtractMember(archive, 1, target);
    EXPECT_EQ(TestSupport::FileBytes(target), big);
    EXPECT_THROW(ExtractMember(archive, 9, target), EZipError);
    for (const char *name : {"", "/abs", "a/../b", "..", "C:\\x", "\\\\server\\x"})
        EXPECT_FALSE(IsSafeMemberName(QString::fromLatin1(name))) << name;
    for (const char *name : {"data", "a/b/c.txt", "..name", "a..b"})
        EXPECT_TRUE(IsSafeMemberName(QString::fromLatin1(name))) << name;
}

TEST(Zip, AFailedWriteLeavesTheOldArchiveWhole)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    {
        TZipWriter writer(archive);
        writer.AddData(QStringLiteral("first.txt"), "first");
        writer.Commit();
    }
    const QByteArray before = TestSupport::FileBytes(archive);
    {
        TZipWriter writer(archive);
        writer.AddData(QStringLiteral("second.txt"), "second");
        writer.AddFile(QStringLiteral("gone.txt"), dir.filePath(QStringLiteral("no-such-file")));
        EXPECT_THROW(writer.Commit(), EInOutError);
    }
    {
        TZipWriter writer(archive);
        writer.AddData(QStringLiteral("../up.txt"), "x");
        EXPECT_THROW(writer.Commit(), EZipError);
    }
    EXPECT_EQ(TestSupport::FileBytes(archive), before);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList({QStringLiteral("a.zip")}));
}

// A member that inflates past the size it declares (64 KB of zeros declared as 1,000 bytes) is refused at the first
// byte beyond it, whatever the caller's cap, and leaves no file; the honest members of the archive still unpack.
TEST(Zip, AMemberInflatingPastItsDeclaredSizeIsRefused)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("bomb.zip"));
    WriteRaw(archive, {{"VEK.XML", QByteArray(64 * 1024 * 4, '\0')}, {"honest.txt", "honest"}});
    ASSERT_TRUE(TestSupport::DeclareMemberSize(archive, "VEK.XML", 1000));
    const QList<TZipMember> members = ListMembers(archive);
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].Size, 1000);
    const QString target = dir.filePath(QStringLiteral("VEK.XML"));
    for (const qint64 cap : {qint64(0), qint64(1 << 20)}) {
        TExtractOptions options;
        options.SizeCap = cap;
        qint64 most = 0;
        options.Progress = [&](qint64 Done, qint64) { most = std::max(most, Done); };
        try {
            ExtractMember(archive, 0, target, options);
            ADD_FAILURE() << "unpacked past its declared size";
        } catch (const EZipTooLarge &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("more than the 1000 bytes it declares"))) << e.what();
        }
        EXPECT_LE(most, 1000);
        EXPECT_FALSE(QFile::exists(target)) << cap;
    }
    ExtractMember(archive, 1, dir.filePath(QStringLiteral("honest.txt")));
    EXPECT_EQ(TestSupport::FileBytes(dir.filePath(QStringLiteral("honest.txt"))), QByteArray("honest"));
}

// A member that would not fit the free space of the target's volume is refused before the target is touched; a
// link in the target's place is never written through.
TEST(Zip, ExtractionStaysWithinTheFreeSpaceAndNeverFollowsALink)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    WriteRaw(archive, {{"big.bin", QByteArray(2 << 20, 'b')}, {"small.txt", "small"}});
    TFakeVolumesScope volumes;
    volumes.Set(QStringLiteral("/"), Volumes::vtFixed, 1 << 20);
    const QString target = dir.filePath(QStringLiteral("big.bin"));
    EXPECT_THROW(ExtractMember(archive, 0, target), EZipTooLarge);
    EXPECT_FALSE(QFile::exists(target));
    ExtractMember(archive, 1, dir.filePath(QStringLiteral("small.txt")));

    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("mine");
    v.close();
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(victim, link));
    EXPECT_THROW(ExtractMember(archive, 1, link), EInOutError);
    EXPECT_EQ(TestSupport::FileBytes(victim), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
