/*
 * Checks the file helpers of ovFileUtils on real files in a temporary folder: deleting, copying,
 * temporary names, free space, field parsing, and typed binary and text files. The fixture gives
 * each of its tests a new folder and catches the library's messages in a list, so a test can prove
 * that something was reported or that nothing was. Errors are compared by their full text through
 * MessageOf. The message handler and the parser's delimiter are shared by the whole process, so
 * whoever changes them must put them back. Most byte-level expectations are checked against the
 * raw file, not only by reading back with the library's own functions.
 */
#include "lib/ovutil/ovFileUtils.h"

#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Classes.h"

#include "tests/support/KilledWriter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <filesystem>

using namespace ovFileUtils;
namespace fs = std::filesystem;

namespace {

using TestSupport::FileBytes;
using TestSupport::MessageOf;

class FileUtilsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The handler is shared by the process and captures this fixture, so TearDown has to clear
        // it; otherwise a later message would reach a destroyed object.
        ShowMessageHandler = [this](const QString &text) { m_messages << text; };
    }
    void TearDown() override { ShowMessageHandler = nullptr; }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Creates missing parent folders and replaces old content. The data reaches the file when f is
    // closed at the end of the function, so the file can be read right after the call. A failed
    // ASSERT here ends only this helper, not the test that called it.
    static void Write(const QString &name, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    static void SetMTime(const QString &name, const QString &reference)
    {
        fs::last_write_time(name.toStdString(), fs::last_write_time(reference.toStdString()));
    }

    QTemporaryDir m_dir;
    QStringList m_messages;
};

// Returns the parsed fields and checks in passing that the count the parser reports is the length
// of the list.
QStringList Fields(const QString &text, bool blanks)
{
    TStringList list;
    const int n = ParseStringEx(text, list, blanks);
    EXPECT_EQ(n, list.Count());
    return list.ToStringList();
}

}  // namespace

TEST_F(FileUtilsTest, DeleteDirRemovesTreeAsOptionsSay)
{
    // A folder that does not exist counts as deleted, so this succeeds.
    EXPECT_TRUE(DeleteDir(Path("missing"), {}));

    Write(Path("a/f1.txt"), "x");
    Write(Path("a/sub/f2.txt"), "y");
    // Without sub-folders: the files go, the sub-folder stays, the folder's own removal fails silently.
    EXPECT_TRUE(DeleteDir(Path("a"), TFileUtilOption::foQuiet));
    EXPECT_FALSE(QFile::exists(Path("a/f1.txt")));
    EXPECT_TRUE(QFile::exists(Path("a/sub/f2.txt")));

    // The same folder with a trailing slash, and now with its sub-folders. The empty message list
    // covers the earlier, incomplete deletion as well.
    EXPECT_TRUE(DeleteDir(Path("a/"), TFileUtilOption::foIncludeSubDirs));
    EXPECT_FALSE(QFileInfo::exists(Path("a")));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(FileUtilsTest, DeleteDirRemovesLinksButNeverFollowsThem)
{
    Write(Path("keep/precious.txt"), "data");
    Write(Path("tree/file.txt"), "x");
    // Two places for a link: inside the tree being deleted, and as the very folder handed to
    // DeleteDir. In both cases only the link may go.
    fs::create_directory_symlink(Path("keep").toStdString(), Path("tree/link").toStdString());
    fs::create_directory_symlink(Path("keep").toStdString(), Path("toplink").toStdString());

    EXPECT_TRUE(DeleteDir(Path("tree"), TFileUtilOption::foIncludeSubDirs));
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
    EXPECT_TRUE(DeleteDir(Path("toplink"), TFileUtilOption::foIncludeSubDirs));
    // Looks at the link itself. An ordinary existence check would follow it to the folder "keep",
    // which is still there.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Path("toplink").toStdString())));
    EXPECT_EQ(FileBytes(Path("keep/precious.txt")), QByteArray("data"));
}

TEST_F(FileUtilsTest, TemporaryFileNamesAreNewFilesOfTheOvForm)
{
    EXPECT_TRUE(GetTemporaryPath().endsWith(QLatin1Char('/')));
    const QString a = GetTemporaryFileName(m_dir.path());
    // The names differ because the first call has already created its file; the size check below
    // confirms that the files exist and are empty.
    const QString b = GetTemporaryFileName(m_dir.path());
    EXPECT_NE(a, b);
    for (const QString &name : {a, b}) {
        EXPECT_TRUE(QFileInfo(name).isFile());
        EXPECT_EQ(QFileInfo(name).size(), 0);
        EXPECT_EQ(QFileInfo(name).absolutePath(), m_dir.path());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^ov[0-9A-F]+\\.tmp$")).match(QFileInfo(name).fileName()).hasMatch())
            << name.toStdString();
    }
    // Without a folder the name lies in the temporary path.
    EXPECT_TRUE(GetTemporaryFileName().startsWith(GetTemporaryPath()));

    const QString missing = Path("nowhere");
    // A file cannot be created in a missing folder, and the message has to name that folder.
    EXPECT_EQ(MessageOf([&] { GetTemporaryFileName(missing); }),
              QStringLiteral("Unable to get temporary filename in folder \"") + missing + QStringLiteral("\""));
}

TEST_F(FileUtilsTest, SafeFileCopyOptions)
{
    struct Case {
        const char *name;
        bool destinationExists;
        int destinationAge;  // seconds older than the source (negative: newer)
        TSafeCopyOptions options;
        bool copied;
    };
    // An empty set of options replaces like scReplaceExisting does. For scOnlyIfNewer an equal
    // time is not newer, so the old content stays.
    const Case cases[] = {
        {"new destination", false, 0, {}, true},
        {"replace", true, 0, TSafeCopyOption::scReplaceExisting, true},
        {"no options replace", true, 0, {}, true},
        {"dont copy if exists", true, 100, TSafeCopyOption::scDontCopyIfExists, false},
        {"only if newer, same time", true, 0, TSafeCopyOption::scOnlyIfNewer, false},
        {"only if newer, destination newer", true, -100, TSafeCopyOption::scOnlyIfNewer, false},
        {"only if newer, destination older", true, 100, TSafeCopyOption::scOnlyIfNewer, true},
    };
    const QString src = Path("src.dat");
    const QString dst = Path("dst.dat");
    Write(src, "source");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a destination, so the result of the previous copy cannot pass
        // for this one's.
        QFile::remove(dst);
        if (c.destinationExists) {
            Write(dst, "old");
            // The destination's time is the source's minus the age: 100 makes it 100 seconds older
            // and -100 makes it 100 seconds newer. Setting it explicitly also gives the exact tie
            // that age 0 needs.
            fs::last_write_time(dst.toStdString(),
                                fs::last_write_time(src.toStdString()) - std::chrono::seconds(c.destinationAge));
        }
        SafeFileCopy(src, dst, c.options);
        EXPECT_EQ(FileBytes(dst), c.copied ? QByteArray("source") : QByteArray("old"));
    }
    // The form taking a bool accepts an existing destination too.
    EXPECT_NO_THROW(SafeFileCopy(src, dst, true));
    EXPECT_EQ(FileBytes(dst), QByteArray("source"));
}

TEST_F(FileUtilsTest, SafeFileCopyKeepsTimeAndClearsReadOnly)
{
    const QString src = Path("src.dat");
    const QString dst = Path("dst.dat");
    Write(src, "source");
    // The source may not be written even by its owner; the copy must gain that one right and
    // otherwise keep the group's reading right.
    fs::permissions(src.toStdString(), fs::perms::owner_read | fs::perms::group_read);
    // Two days back, so a time carried over cannot be confused with the time of copying.
    fs::last_write_time(src.toStdString(), fs::last_write_time(src.toStdString()) - std::chrono::hours(48));
    SafeFileCopy(src, dst, false);
    EXPECT_EQ(fs::last_write_time(dst.toStdString()), fs::last_write_time(src.toStdString()));
    // The source's other rights come along as they are, whatever the process's mask.
    EXPECT_EQ(fs::status(dst.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileUtilsTest, SafeFileCopyKilledHalfWayLeavesTheOldDestinationWhole)
{
    const QString src = Path("src.dat");
    const QString dst = Path("dst.dat");
    // Old and new differ in length and in content, so a partly written or mixed file matches
    // neither.
    const QByteArray fresh(1 << 20, 'n'), old(3000, 'o');
    Write(src, fresh);
    Write(dst, old);
    // The writer is killed after 524288 of 1048576 bytes. The destination can only stay whole if
    // the new content is written elsewhere and takes its place once complete. Comparing inside
    // EXPECT_TRUE keeps a failure from printing a megabyte of data.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(fresh.size() / 2, [&] { SafeFileCopy(src, dst, false); }));
    EXPECT_TRUE(FileBytes(dst) == old) << "the destination is not the old file whole";
    // What the killed copy left behind must not hinder the next one.
    SafeFileCopy(src, dst, false);
    EXPECT_TRUE(FileBytes(dst) == fresh);
    // A finished copy leaves no side file; its name carries the process number, so copies by two
    // processes do not share one.
    EXPECT_FALSE(QFile::exists(dst + QStringLiteral(".vekcopy-") + QString::number(::getpid())));
}

TEST_F(FileUtilsTest, SafeFileCopyFailures)
{
    const QString missing = Path("missing.dat");
    EXPECT_EQ(MessageOf([&] { SafeFileCopy(missing, Path("x"), false); }),
              QStringLiteral("Unable to copy - file \"") + missing + QStringLiteral("\" not found?!"));

    const QString src = Path("src.dat");
    Write(src, "source");
    const QString badDst = Path("no/such/folder/dst.dat");
    // Here the source is fine and the destination's folder is missing: the copy itself fails, and
    // the message gives both names and an error code.
    EXPECT_EQ(MessageOf([&] { SafeFileCopy(src, badDst, false); }),
              QStringLiteral("Copy of \"") + src + QStringLiteral("\" to \"") + badDst +
                  QStringLiteral("\" failed! (Code 2)"));

    // A sparse file larger than half the free space: sizes beyond 32 bits are compared as they are.
    const qint64 free = DiskFreeSpaceEstimate(m_dir.path());
    ASSERT_GT(free, 0);
    const QString big = Path("big.dat");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Half the free space plus 4 GiB. With 100 GiB free that is 54 GiB, which would fit, so
        // the refusal shows that the copy demands more room than the file's own size. Being
        // sparse, the file takes up almost nothing itself and hardly changes the free space.
        if (!f.resize(free / 2 + (qint64(1) << 32)))
            GTEST_SKIP() << "file system refuses a sparse file of that size";
    }
    EXPECT_EQ(MessageOf([&] { SafeFileCopy(big, Path("big2.dat"), false); }),
              QStringLiteral("Unable to copy file - insufficient disk space."));
    // The room is checked before the destination is created, so not even an empty file is left.
    EXPECT_FALSE(QFile::exists(Path("big2.dat")));
}

TEST_F(FileUtilsTest, DiskFreeSpaceFromThePathsFileSystem)
{
    QStorageInfo info(m_dir.path());
    const qint64 free = DiskFreeSpaceEstimate(m_dir.path());
    // Free space moves while tests run; the same file system gives the same order of magnitude.
    EXPECT_GT(free, 0);
    // Allows a difference of one hundredth of the whole file system, for example 5 GB on a disk of
    // 500 GB.
    EXPECT_NEAR(double(free), double(info.bytesAvailable()), double(info.bytesTotal()) / 100.0);
    // A path not yet created is measured on its nearest existing folder.
    EXPECT_NEAR(double(DiskFreeSpaceEstimate(Path("not/yet/file.dat"))), double(free), double(info.bytesTotal()) / 100.0);
}

TEST_F(FileUtilsTest, DirectoryHelpers)
{
    const QString nested = Path("one/two/three");
    SafeCreateDirectory(nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());
    // A folder that already exists is no error, so callers need not check first.
    EXPECT_NO_THROW(SafeCreateDirectory(nested));

    // An ordinary file stands where a parent folder is needed, so the folder cannot be created
    // whatever the permissions.
    Write(Path("blocker"), "file in the way");
    const QString blocked = Path("blocker/sub");
    EXPECT_EQ(MessageOf([&] { SafeCreateDirectory(blocked); }),
              QStringLiteral("Unable to create the directory \"") + blocked + QStringLiteral("\""));

    Write(Path("from/a.txt"), "a");
    Write(Path("from/.hidden"), "h");
    Write(Path("from/sub/b.txt"), "b");
    SafeCreateDirectory(Path("to"));
    SafeDirCopy(Path("from"), Path("to"), false);
    // Hidden entries are listed as well, so a wrongly copied .hidden would show up. Neither it nor
    // the sub-folder comes along.
    EXPECT_EQ(QDir(Path("to")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a.txt")});

    SafeDeleteFile(Path("to/a.txt"));
    EXPECT_FALSE(QFile::exists(Path("to/a.txt")));
    // Deleting a file that is already gone raises nothing.
    EXPECT_NO_THROW(SafeDeleteFile(Path("to/a.txt")));
}

TEST_F(FileUtilsTest, FileSizeExReportsThenAbortsSilently)
{
    Write(Path("five.dat"), "12345");
    EXPECT_EQ(FileSizeEx(Path("five.dat")), 5);

    const QString missing = Path("missing.dat");
    // The user is told through the message handler, and then EAbort ends the operation without a
    // second message; hence exactly one entry in the list.
    EXPECT_THROW(FileSizeEx(missing), EAbort);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0],
              QStringLiteral("Error \"File doesn't exist\" trying to determine size of ") + missing);
}

TEST(ParseStringTest, FieldsQuotesAndBlankRuns)
{
    struct Case {
        const char *text;
        bool blanks;
        QStringList fields;
    };
    // The flag decides whether blanks and tabs separate fields as commas do. With it, a run of
    // blanks counts once, but in "a ,b" the blank ends "a" and the comma then ends an empty field,
    // which gives three. Without it, the blank before a comma is dropped: " lead , trail " loses
    // its leading blanks in the first field only, so the second stays " trail". Quotes protect
    // commas and blanks, and a comma at the end adds an empty field.
    const Case cases[] = {
        {"", true, {}},
        {"   ", true, {}},
        {"a,\"b,c\",d", true, {"a", "b,c", "d"}},
        {"a ,b", true, {"a", "", "b"}},
        {"a ,b", false, {"a", "b"}},
        {"a  b\tc", true, {"a", "b", "c"}},
        {"a  b", false, {"a  b"}},
        {"a,,b", false, {"a", "", "b"}},
        {"a,\"\",b", false, {"a", "", "b"}},
        {"\"x y\" z", true, {"x y", "z"}},
        {" lead , trail ", false, {"lead", " trail"}},
        {"a,", false, {"a", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Fields(QString::fromLatin1(c.text), c.blanks), c.fields);
    }

    TStringList list;
    // The short form gives 3 fields for this text, as ParseStringEx does when blanks separate.
    EXPECT_EQ(ParseString(QStringLiteral("a ,b"), list), 3);

    // The delimiter is kept between calls, so it is reset below; the last check proves that the
    // comma is back and the semicolon is ordinary text again.
    SetParserDelimiter(QLatin1Char(';'));
    EXPECT_EQ(Fields(QStringLiteral("a;b,c"), false), (QStringList{"a", "b,c"}));
    ResetParserDelimiter();
    EXPECT_EQ(Fields(QStringLiteral("a;b,c"), false), (QStringList{"a;b", "c"}));
}

TEST_F(FileUtilsTest, TypedBinaryReadsInBothByteOrders)
{
    const QString name = Path("typed.bin");
    struct Case {
        QByteArray bytes;
        std::function<double(TBinaryFile &)> read;
        double expected;
    };
    // The same bytes read in two orders: 01 80 is 0x8001 with the low byte first, but 0x0180 = 384
    // for the VB functions, which take the high byte first. Signed readers turn FE FF into -2. A
    // double holds each of these results exactly, so one return type serves the whole table.
    const Case cases[] = {
        {QByteArray::fromHex("FF"), [](TBinaryFile &f) { return ReadByte(f); }, 255},
        {QByteArray::fromHex("FF"), [](TBinaryFile &f) { return ReadShortInt(f); }, -1},
        {QByteArray::fromHex("0180"), [](TBinaryFile &f) { return ReadWord(f); }, 0x8001},
        {QByteArray::fromHex("FEFF"), [](TBinaryFile &f) { return ReadSmallInt(f); }, -2},
        {QByteArray::fromHex("FEFFFFFF"), [](TBinaryFile &f) { return ReadInteger(f); }, -2},
        {QByteArray::fromHex("78563412"), [](TBinaryFile &f) { return ReadLong(f); }, 0x12345678},
        {QByteArray::fromHex("0000C03F"), [](TBinaryFile &f) { return ReadSingle(f); }, 1.5},
        {QByteArray::fromHex("000000000000F8BF"), [](TBinaryFile &f) { return ReadDouble(f); }, -1.5},
        {QByteArray::fromHex("0180"), [](TBinaryFile &f) { return ReadVBWord(f); }, 384},
        {QByteArray::fromHex("FFFE"), [](TBinaryFile &f) { return ReadVBInteger(f); }, -2},
        {QByteArray::fromHex("0180"), [](TBinaryFile &f) { return ReadVBInteger(f); }, 384},
        {QByteArray::fromHex("FFFFFFFE"), [](TBinaryFile &f) { return ReadVBLong(f); }, -2},
        {QByteArray::fromHex("3FC00000"), [](TBinaryFile &f) { return ReadVBSingle(f); }, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        Write(name, c.bytes);
        TBinaryFile f;
        OpenBinaryFile(f, name, TFileMode::fmRead, 1);
        EXPECT_EQ(c.read(f), c.expected);
        // Being at the end proves that the reader took exactly as many bytes as its type has.
        EXPECT_TRUE(f.Eof());
        // One byte short of the value raises the in-out error.
        Write(name, c.bytes.chopped(1));
        TBinaryFile shortFile;
        OpenBinaryFile(shortFile, name, TFileMode::fmRead, 1);
        EXPECT_THROW(c.read(shortFile), EInOutError);
    }
}

TEST_F(FileUtilsTest, BinaryWritesReadBack)
{
    const QString name = Path("written.bin");
    TBinaryFile out;
    OpenBinaryFile(out, name, TFileMode::fmWrite, 1);
    WriteByte(out, 0xAB);
    WriteWord(out, 0x1234);
    WriteInteger(out, -5);
    WriteLong(out, 70000);
    WriteSingle(out, 2.5f);
    WriteDouble(out, -0.125);
    WriteString(out, QStringLiteral("caf\u00e9"));
    WriteStringLen(out, QStringLiteral("len"));
    // The text is fitted to the given length: "abcdef" is cut to "abc", and "ab" is filled with
    // blanks to 4 characters.
    WritePadString(out, QStringLiteral("abcdef"), 3);
    WritePadString(out, QStringLiteral("ab"), 4);
    CloseBinaryFile(out);
    // Closing twice is allowed, so clean-up code need not know whether the file is still open.
    CloseBinaryFile(out);

    // Low byte first throughout: AB, then 0x1234 as 34 12, then -5 as FB FF FF FF, then 70000 =
    // 0x11170 as 70 11 01 00.
    EXPECT_EQ(FileBytes(name).mid(0, 11).toHex(), QByteArray("ab3412fbffffff70110100"));
    // Three ways of storing text: ended by a zero byte, preceded by a 4-byte length, and padded
    // with neither. The length 5 is given explicitly so that the zero after "caf\xe9" is kept; é
    // takes a single byte.
    const QByteArray tail = QByteArray("caf\xe9\0", 5) + QByteArray::fromHex("03000000") + "len" + "abc" + "ab  ";
    EXPECT_EQ(FileBytes(name).right(tail.size()), tail);

    TBinaryFile in;
    OpenBinaryFile(in, name, TFileMode::fmRead);
    EXPECT_EQ(ReadByte(in), 0xAB);
    EXPECT_EQ(ReadWord(in), 0x1234);
    EXPECT_EQ(ReadInteger(in), -5);
    EXPECT_EQ(ReadLong(in), 70000);
    EXPECT_EQ(ReadSingle(in), 2.5f);
    EXPECT_EQ(ReadDouble(in), -0.125);
    EXPECT_EQ(ReadString(in), QStringLiteral("caf\u00e9"));
    QString text;
    EXPECT_EQ(ReadStringLen(in, text), 3);
    EXPECT_EQ(text, QStringLiteral("len"));
    EXPECT_EQ(ReadString(in), QStringLiteral("abcab  "));  // no zero byte: reading stops at the end
}

TEST_F(FileUtilsTest, ReadStringLenPadsWhenTheFileEndsEarly)
{
    const QString name = Path("short.bin");
    Write(name, QByteArray::fromHex("06000000") + "abc");
    TBinaryFile f;
    OpenBinaryFile(f, name, TFileMode::fmRead);
    QString text;
    // The file promises 6 characters and holds 3. The result counts those really read, while the
    // text is filled with blanks to the promised length.
    EXPECT_EQ(ReadStringLen(f, text), 3);
    EXPECT_EQ(text, QStringLiteral("abc   "));
}

TEST_F(FileUtilsTest, OpenModesAndTheirMessages)
{
    const QString readAdvice =
        QStringLiteral("\r\rCheck that the file exists, and that it is not being used by another application.");
    const QString writeAdvice = QStringLiteral(
        "\r\rCheck that the directory exists, and, if the file already exists, that it is not being used by another "
        "application.");
    const QString missing = Path("missing.txt");
    const QString badFolder = Path("nofolder/x.txt");
    struct Case {
        QString name;
        TFileMode mode;
        QString advice;
    };
    // fmAppend needs an existing file. fmAppendOrCreate may create the file, but not the folder it
    // should lie in, so it fails like fmWrite does.
    const Case failures[] = {
        {missing, TFileMode::fmRead, readAdvice},
        {missing, TFileMode::fmAppend, writeAdvice},
        {badFolder, TFileMode::fmWrite, writeAdvice},
        {badFolder, TFileMode::fmAppendOrCreate, writeAdvice},
    };
    for (const Case &c : failures) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TTextFile t;
        EXPECT_EQ(MessageOf([&] { OpenTextFile(t, c.name, c.mode); }),
                  QStringLiteral("Unable to open the file named ") + c.name + c.advice);
    }
    TBinaryFile b;
    EXPECT_EQ(MessageOf([&] { OpenBinaryFile(b, missing, TFileMode::fmRead, 1); }),
              QStringLiteral("Unable to open the file named ") + missing + readAdvice);
    // Binary files get the advice for reading even when opened for writing, unlike text files.
    EXPECT_EQ(MessageOf([&] { OpenBinaryFile(b, badFolder, TFileMode::fmWrite, 1); }),
              QStringLiteral("Unable to open the file named ") + badFolder + readAdvice);

    const QString name = Path("lines.txt");
    TTextFile t;
    // The file does not exist yet, so this mode creates it; fmAppend can then add the second line
    // after the first.
    OpenTextFile(t, name, TFileMode::fmAppendOrCreate);
    t.WriteLine(QStringLiteral("one"));
    CloseTextFile(t);
    OpenTextFile(t, name, TFileMode::fmAppend);
    t.WriteLine(QStringLiteral("two"));
    CloseTextFile(t);
    // Lines end in CR and LF on every platform, which is why the raw bytes are compared.
    EXPECT_EQ(FileBytes(name), QByteArray("one\r\ntwo\r\n"));
    OpenTextFile(t, name, TFileMode::fmRead);
    EXPECT_EQ(t.ReadLine(), QStringLiteral("one"));
    // A file opened for reading refuses to be written, with the same error type that a short read
    // gives.
    EXPECT_THROW(t.WriteLine(QStringLiteral("x")), EInOutError);
    CloseTextFile(t);
    // Opening for writing empties the file at once, even if nothing is written.
    OpenTextFile(t, name, TFileMode::fmWrite);
    CloseTextFile(t);
    EXPECT_EQ(FileBytes(name), QByteArray());

    // A missing file cannot be opened for binary reading; any other mode creates or empties it.
    OpenBinaryFile(b, name, TFileMode::fmAppend, 1);
    CloseBinaryFile(b);
    EXPECT_TRUE(QFileInfo::exists(name));
}

TEST_F(FileUtilsTest, WholeFileText)
{
    const QString name = Path("text.txt");
    StringToFile(QStringLiteral("Caf\u00e9 \u20ac"), name);
    // Text is stored in one byte per character, in Windows-1252: é becomes E9 and the euro sign
    // 80.
    EXPECT_EQ(FileBytes(name), QByteArray("Caf\xe9 \x80"));
    EXPECT_EQ(FileToString(name), QStringLiteral("Caf\u00e9 \u20ac"));

    Write(name, QByteArray("before", 6) + QByteArray(1, '\0') + "after");
    // Reading stops at the first zero byte, so "after" is lost.
    EXPECT_EQ(FileToString(name), QStringLiteral("before"));
    EXPECT_THROW(FileToString(Path("missing.txt")), EInOutError);
}

TEST_F(FileUtilsTest, DocumentsFolderFromRegistryOrUserFolder)
{
    TRegistryStore *store = TRegistryStore::Root(HKEY_CURRENT_USER);
    ASSERT_NE(store, nullptr);
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    ASSERT_TRUE(store->CreateKey(key));
    // Other code reads this value too, so it is remembered here and put back at the end.
    const auto saved = store->ReadValue(key, QStringLiteral("Personal"));

    const QString fallback = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath() +
                             QLatin1Char('/');
    struct Case {
        const char *name;
        std::optional<QString> value;
        QString expected;
    };
    // A value that is there but empty and a value that is not there are different states of the
    // store; both, like a folder that does not exist, must lead to the user's documents folder.
    const Case cases[] = {
        {"existing folder", m_dir.path(), m_dir.path() + QLatin1Char('/')},
        {"missing folder", Path("gone"), fallback},
        {"empty value", QString(), fallback},
        {"no value", std::nullopt, fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value)
            ASSERT_TRUE(store->WriteValue(key, QStringLiteral("Personal"), TRegValue::FromString(*c.value)));
        else
            store->DeleteValue(key, QStringLiteral("Personal"));
        const QString path = GetMyDocumentsPath();
        EXPECT_EQ(path, c.expected);
        // Whatever the registry says, the path returned must be a folder that exists.
        EXPECT_TRUE(QFileInfo(path).isDir());
        if (c.expected == fallback) {
            EXPECT_FALSE(path.startsWith(GetTemporaryPath()));
        }
    }
    // Without a former value nothing needs doing, because the last case has deleted the entry.
    if (saved)
        store->WriteValue(key, QStringLiteral("Personal"), *saved);
}
