/*
 * Checks text file reading and writing down to the bytes on disk: line ends, code page, error
 * types, size limits and saves that are cut short. Expected bytes are compared directly, and input
 * files are written raw, so a mistake shared by reader and writer cannot cancel itself out. Each
 * test works on its own file names in the sandbox folder.
 */
#include "platform/rtl/TextFiles.h"
#include "tests/platform/rtl/RtlTestPrint.h"
#include "platform/rtl/Classes.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace TextFiles;

namespace {

using TestSupport::FileBytes;

// Bypasses TTextWriter, so a test can set up line ends and bytes of its own choosing.
void PutBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TextFiles, WriterUsesCrLfAndTheCodePage)
{
    const QString path = TestSupport::SandboxDir() + "/writer.txt";
    {
        // The block ends the writer's life before the bytes are compared.
        TTextWriter w(path);
        w.Write(QString::fromUtf8("Prix: "));
        w.WriteLine(QString::fromUtf8("5 € – café"));
        w.WriteLine();
    }
    // Each special character takes one byte: the euro is 80, the dash 96 and é E9. The empty
    // WriteLine adds a bare CR LF.
    EXPECT_EQ(FileBytes(path), QByteArray("Prix: 5 \x80 \x96 caf\xE9\r\n\r\n"));
    {
        TTextWriter w(path, TTextWriter::Append);
        w.WriteLine("more");
        w.Close();
        EXPECT_FALSE(w.IsOpen());
        EXPECT_THROW(w.Write("late"), EInOutError);
    }
    EXPECT_EQ(FileBytes(path), QByteArray("Prix: 5 \x80 \x96 caf\xE9\r\n\r\nmore\r\n"));
    // Opening without Append empties the file, even when nothing is written.
    TTextWriter{path};
    EXPECT_EQ(FileBytes(path), QByteArray());
}

TEST(TextFiles, ReadersAcceptEveryLineEnd)
{
    const QString path = TestSupport::SandboxDir() + "/mixed.txt";
    // CR LF, LF and CR each end one line. Two CR LF in a row give an empty line, and the last line
    // counts though nothing ends it.
    PutBytes(path, QByteArray("a\r\nb\nc\rd\r\n\r\ncaf\xE9"));
    const QStringList expected{"a", "b", "c", "d", "", QString::fromUtf8("café")};
    EXPECT_EQ(ReadAllLines(path), expected);

    TTextReader reader(path);
    QStringList streamed;
    while (!reader.Eof())
        streamed << reader.ReadLine();
    EXPECT_EQ(streamed, expected);
    // Reading past the end gives an empty string and does not throw.
    EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextFiles, ReaderKeepsCrLfTogetherAcrossItsBuffer)
{
    // CR as the last byte of the first 64 KiB block, LF as the first of the next.
    const QString path = TestSupport::SandboxDir() + "/boundary.txt";
    // 65,535 letters put the CR at byte 65,536. If the LF then counted as a line end of its own,
    // the next line would be empty instead of "second".
    const QByteArray first(64 * 1024 - 1, 'x');
    PutBytes(path, first + "\r\nsecond\r\n");
    TTextReader reader(path);
    EXPECT_EQ(reader.ReadLine().size(), first.size());
    EXPECT_EQ(reader.ReadLine(), "second");
    EXPECT_TRUE(reader.Eof());
}

TEST(TextFiles, FailuresNameTheFile)
{
    const QString missing = TestSupport::SandboxDir() + "/no/such/dir/file.txt";
    try {
        TTextWriter w(missing);
        FAIL() << "no error";
    } catch (const EFCreateError &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + missing + "\"")) << e.what();
    }
    EXPECT_THROW(ReadAllText(missing), EFOpenError);
    EXPECT_THROW(TTextReader{missing}, EFOpenError);
    EXPECT_THROW(WriteAllText(missing, "x"), EInOutError);

    const QString path = TestSupport::SandboxDir() + "/lines.txt";
    WriteAllLines(path, {"x", "y"});
    // WriteAllLines ends the last line too, while WriteAllText adds nothing.
    EXPECT_EQ(FileBytes(path), QByteArray("x\r\ny\r\n"));
    WriteAllText(path, "no line end");
    EXPECT_EQ(ReadAllText(path), "no line end");
}

// A save killed part-way (its file size limit reached) leaves the old file whole; a save that ends replaces it
// whole, keeps its mode and leaves no temporary file behind.
TEST(TextFiles, ASaveKilledPartWayLeavesTheOldFileWhole)
{
    const QString folder = TestSupport::SandboxDir() + "/whole";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/kept.txt";
    const QByteArray old(4000, 'o');
    PutBytes(path, old);
    // Owner-only access makes a replacement with wider default rights show up in the mode check
    // below.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    TStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines.Add(QStringLiteral("line %1 of the new file").arg(i));
    // The new text is over 48,000 bytes, so even the largest limit stops the save before its end.
    for (const long limit : {0L, 1L, 4096L, 20000L}) {
        EXPECT_TRUE(TestSupport::KilledWhileWriting(limit, [&] { lines.SaveToFile(path); })) << limit;
        EXPECT_EQ(FileBytes(path), old) << "killed at " << limit << " bytes";
        // A killed save cannot tidy up after itself. Its leftovers go here, so the last listing
        // shows only what the completed save leaves.
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            if (name != QLatin1String("kept.txt"))
                QFile::remove(folder + QLatin1Char('/') + name);
    }
    lines.SaveToFile(path);
    EXPECT_EQ(ReadAllLines(path).size(), 2000);
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::ReadOwner),
              QFile::ReadOwner);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"kept.txt"});
    // A file that cannot be made leaves nothing and says so.
    EXPECT_THROW(WriteAllText(folder + "/no such folder/x.txt", QStringLiteral("x")), EInOutError);
}

TEST(TextFiles, ReadsRefuseAFileLargerThanTheCallersLimit)
{
    const QString path = TestSupport::SandboxDir() + "/limit.txt";
    PutBytes(path, QByteArray("a\r\nb\r\n"));
    // The file has exactly 6 bytes: a limit equal to the size passes, one byte less throws.
    EXPECT_EQ(ReadAllLines(path, 6), (QStringList{"a", "b"}));
    EXPECT_EQ(ReadAllText(path), QStringLiteral("a\r\nb\r\n"));
    EXPECT_THROW(ReadAllText(path, 5), EInOutError);
    // A limit of 0 is a real limit here and does not mean unlimited.
    EXPECT_THROW(ReadAllLines(path, 0), EInOutError);
}
