// The map file helpers: the parser, the open messages, the binary readers and writers, the copy with its
// messages, transient files and the copy offer, 8.3 names and the path rules in Windows and native form.
#include "lib/ovmapbase/MapFile.h"
#include "platform/rtl/Classes.h"
#include "tests/lib/ovutil/RecordingRequests.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace MapFile;

namespace {

// Wipes and recreates a folder named for the calling test under the sandbox, so files left by an
// earlier run cannot change a result. The listing counts and the 8.3 numbering both rely on
// starting empty.
QString Folder(const QString &Name)
{
    const QString dir = TestSupport::SandboxDir() + QStringLiteral("/mapfile/") + Name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// WriteOnly truncates, so a second call on one path replaces its bytes. A failed open ends only
// this helper, since ASSERT_TRUE just returns from the function it stands in; the calling test
// goes on. The bytes reach the disk when f is destroyed on return.
void Touch(const QString &Path, const QByteArray &Bytes = "x")
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

} // namespace

TEST(MapFile, ParsesDelimitedLines)
{
    struct TCase {
        const char *Line;
        bool Compress, Trim;
        QChar Delimiter;
        QStringList Fields;
    };
    const QChar comma = QLatin1Char(',');
    // Where the flags are both true, spaces split as well as the comma: "1 2   3" gives three
    // fields because a run of spaces is one break, but "a, b" gives an empty field between the
    // comma and the space. With either flag off, spaces do not split, while the tab in "a\tb;c"
    // still does. Quotes protect a delimiter, and doubled quotes inside a quoted field stay
    // doubled. A blank line gives no fields.
    const TCase cases[] = {
        {"a,b,c", true, true, comma, {"a", "b", "c"}},
        {"1 2   3", true, true, comma, {"1", "2", "3"}},
        {"a, b", true, true, comma, {"a", "", "b"}},
        {"\"x,y\",z", true, true, comma, {"x,y", "z"}},
        {"a,b,", true, true, comma, {"a", "b", ""}},
        {"  a ,, b  ", false, true, comma, {"a", "", " b"}},
        {"a\tb;c", false, true, QLatin1Char(';'), {"a", "b", "c"}},
        {"\"\",\",\"say \"\"hi\"\"\"", false, true, comma, {"", ",\"say \"\"hi\"\""}},
        {"\"\",x", false, true, comma, {"", "x"}},
        {" a , b ", false, false, comma, {" a ", " b "}},
        {"a  ", true, false, comma, {"a  "}},
        {"   ", true, true, comma, {}},
    };
    // One list serves all the cases, so each parse has to replace what the case before it left.
    // The blank line comes after a case with one field and would show a leftover.
    TStringList list;
    for (const TCase &c : cases) {
        // The delimiter is parser state set apart from the parse call and it outlasts that call,
        // so it is set for each case and reset after the loop.
        SetParserDelimiter(c.Delimiter);
        const int count = ParseStringEx(QLatin1String(c.Line), list, c.Compress, c.Trim);
        QStringList got;
        for (int i = 0; i < list.Count(); ++i)
            got << list[i];
        EXPECT_EQ(count, c.Fields.size()) << c.Line;
        EXPECT_EQ(got, c.Fields) << c.Line << " -> " << got.join(u'|').toStdString();
    }
    ResetParserDelimiter();
    // ParseString takes no flags and gives the same three fields as ParseStringEx with both flags
    // true.
    EXPECT_EQ(ParseString(QStringLiteral("a, b"), list), 3);
}

TEST(MapFile, OpenMessagesAndBinaryValues)
{
    const QString dir = Folder(QStringLiteral("binary"));
    const QString missing = dir + QStringLiteral("/missing.dat");
    TTextFile text;
    const QString readHint =
        QStringLiteral("Check that the file exists, and that it is not being used by another application.");
    EXPECT_EQ(TestSupport::MessageOf([&] { OpenTextFile(text, missing, TFileMode::fmRead); }),
              QStringLiteral("Unable to open the file named ") + missing + QStringLiteral("\r\r") + readHint);
    const QString noFolder = dir + QStringLiteral("/no/x.txt");
    EXPECT_EQ(TestSupport::MessageOf([&] { OpenTextFile(text, noFolder, TFileMode::fmWrite); }),
              QStringLiteral("Unable to open the file named ") + noFolder +
                  QStringLiteral("\r\rCheck that the directory exists, and, if the file already exists, that it is "
                                 "not being used by another application."));
    TBinaryFile bin;
    // A binary open for writing carries the same hint as the text open for reading, not the
    // directory hint of the text open for writing.
    EXPECT_EQ(TestSupport::MessageOf([&] { OpenBinaryFile(bin, noFolder, TFileMode::fmWrite, 1); }),
              QStringLiteral("Unable to open the file named ") + noFolder + QStringLiteral("\r\r") + readHint);

    const QString path = dir + QStringLiteral("/values.dat");
    OpenBinaryFile(bin, path, TFileMode::fmWrite, 1);
    WriteWord(bin, 0x1234);
    WriteInteger(bin, -2);
    WriteDouble(bin, 2.5);
    WriteString(bin, QStringLiteral("Ab"));
    // A pad character of zero still pads with spaces: "Ab" at width 5 is stored as "Ab" and three
    // spaces. At width 1 below, the text is cut to "A".
    WritePadString(bin, QStringLiteral("Ab"), 5, QChar(0));
    WritePadString(bin, QStringLiteral("Ab"), 1);
    // Three byte pairs for the VB readers further down, which take the high byte first: FF FE is
    // -2 as a signed integer, 00 80 is 128, and 80 00 is 32768 as an unsigned word.
    for (unsigned char b : {0xFF, 0xFE, 0x00, 0x80, 0x80, 0x00})
        WriteByte(bin, b);
    CloseBinaryFile(bin);
    // Closing a file that is already closed must pass without an exception.
    CloseBinaryFile(bin);
    // The skipped 14 bytes are the word (2), the integer (4) and the double (8). WriteString ends
    // its text with a zero byte. The length 15 has to be given because the literal contains zero
    // bytes and would otherwise stop at the first one.
    EXPECT_EQ(TestSupport::FileBytes(path).mid(14), QByteArray("Ab\0Ab   A\xFF\xFE\x00\x80\x80\x00", 15));

    OpenBinaryFile(bin, path, TFileMode::fmRead, 1);
    EXPECT_EQ(ReadWord(bin), 0x1234);
    EXPECT_EQ(ReadInteger(bin), -2);
    EXPECT_EQ(ReadDouble(bin), 2.5);
    // Steps over the three strings, 3 + 5 + 1 bytes, to reach the byte pairs.
    for (int i = 0; i < 9; ++i)
        ReadByte(bin);
    EXPECT_EQ(ReadVBInteger(bin), -2);
    EXPECT_EQ(ReadVBInteger(bin), 128);
    EXPECT_EQ(ReadVBWord(bin), 32768);
    // The reads so far have used up all 29 bytes, so one more fails.
    EXPECT_THROW(ReadByte(bin), EInOutError);
    CloseBinaryFile(bin);
}

TEST(MapFile, SafeCopyAndItsMessages)
{
    const QString dir = Folder(QStringLiteral("copy"));
    const QString source = dir + QStringLiteral("/a.shp");
    const QString target = dir + QStringLiteral("/b.shp");
    Touch(source, "shape");
    // The source is made read-only to show that the copy does not inherit this: the target must
    // come out writable.
    QFile::setPermissions(source, QFileDevice::ReadOwner);
    SafeCopyFile(source, target, true);
    EXPECT_EQ(TestSupport::FileBytes(target), QByteArray("shape"));
    EXPECT_TRUE(QFileInfo(target).isWritable());
    // Over an existing copy.
    Touch(dir + QStringLiteral("/c.shp"), "older and longer");
    // The old content is longer than the new, so a copy that did not truncate would leave a tail
    // behind "shape".
    SafeCopyFile(source, dir + QStringLiteral("/c.shp"), true);
    EXPECT_EQ(TestSupport::FileBytes(dir + QStringLiteral("/c.shp")), QByteArray("shape"));

    const QString missing = dir + QStringLiteral("/none.shp");
    EXPECT_EQ(TestSupport::MessageOf([&] { SafeCopyFile(missing, target, true); }),
              QStringLiteral("Source file \"") + missing + QStringLiteral("\" not found?!"));
    // With the last argument false, a missing source is passed over silently and no target
    // appears; with true it raises the message above.
    SafeCopyFile(missing, dir + QStringLiteral("/d.shp"), false);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/d.shp")));

    // Root may write to a read-only file, so the failure expected here would not happen under that
    // user.
    if (geteuid() != 0) {
        const QString readOnly = dir + QStringLiteral("/ro.shp");
        Touch(readOnly);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
        EXPECT_EQ(TestSupport::MessageOf([&] { SafeCopyFile(source, readOnly, true); }),
                  QStringLiteral("Copy of \"") + source + QStringLiteral("\" to \"") + readOnly +
                      QStringLiteral("\" failed! - is destination file read only?"));
    }
    const QString noFolder = dir + QStringLiteral("/no/e.shp");
    // Only the start is compared, as the code number that follows comes from the failure itself.
    // The copy does not create a missing target folder.
    EXPECT_TRUE(TestSupport::MessageOf([&] { SafeCopyFile(source, noFolder, true); })
                    .startsWith(QStringLiteral("Copy of \"") + source + QStringLiteral("\" to \"") + noFolder +
                                QStringLiteral("\" failed! (Code ")));
}

TEST(MapFile, TransientFilesAndTheCopyOffer)
{
    QString kind = QStringLiteral("unchanged");
    // The path is judged by its form, so no such server has to exist.
    EXPECT_TRUE(IsFileTransient(QStringLiteral("\\\\server\\share\\x.shp"), kind));
    EXPECT_EQ(kind, QStringLiteral("network drive"));
    kind = QStringLiteral("unchanged");
    // A path that is not transient must leave the kind untouched, which the marker text proves
    // after all three calls.
    EXPECT_FALSE(IsFileTransient(QStringLiteral("x.shp"), kind));
    EXPECT_FALSE(IsFileTransient(QStringLiteral("C:\\Data\\x.shp"), kind));
    EXPECT_FALSE(IsFileTransient(TestSupport::SandboxDir() + QStringLiteral("/x.shp"), kind));
    EXPECT_EQ(kind, QStringLiteral("unchanged"));

    // A local file is not offered.
    TRecordingRequests hooks;
    QString newPath = QStringLiteral("unchanged");
    EXPECT_FALSE(
        CopyTransientFile(TestSupport::SandboxDir() + QStringLiteral("/x.shp"), QStringLiteral("/tmp/y"), newPath));
    EXPECT_EQ(newPath, QStringLiteral("unchanged"));
    EXPECT_TRUE(hooks.Questions.isEmpty());

    // A network file: the question, then a copy only on Yes.
    const QString unc = QStringLiteral("\\\\server\\share\\x.shp");
    const QString dir = Folder(QStringLiteral("offer"));
    const QString question =
        QStringLiteral("The file is located on a network drive and may not be available in future sessions...\r\r"
                       "Would you like to copy the file to your hard drive (to \"") +
        dir + QStringLiteral("/maps/x.shp\") ?");
    // One answer is used per question: No and Cancel in the two passes of the loop, Yes in the
    // call after it.
    hooks.Answers = {TAppAnswer::No, TAppAnswer::Cancel, TAppAnswer::Yes};
    for (int i = 0; i < 2; ++i) {
        newPath.clear();
        EXPECT_FALSE(CopyTransientFile(unc, dir + QStringLiteral("/maps/target.shp"), newPath));
        // The proposed path takes its folder from the second argument but its file name from the
        // source, so target.shp becomes x.shp. It is filled in even when the user declines.
        EXPECT_EQ(newPath, dir + QStringLiteral("/maps/x.shp"));
    }
    // Yes makes the folder; the source cannot be reached here, and a missing source copies nothing.
    EXPECT_TRUE(CopyTransientFile(unc, dir + QStringLiteral("/maps/target.shp"), newPath));
    EXPECT_TRUE(QDir(dir + QStringLiteral("/maps")).exists());
    EXPECT_EQ(hooks.Questions, QStringList(3, question));
}

TEST(MapFile, EightDotThreeNames)
{
    struct TCase {
        const char *Name;
        const char *Unique;
    };
    // A base over eight characters is cut to seven plus a digit. A long extension alone also
    // forces a number: Short.html becomes Short1.htm. A base of exactly eight characters is left
    // as it is.
    for (const TCase c :
         {TCase{"C:\\Data\\LongFileName.shp", "C:\\Data\\LongFil1.shp"},
          TCase{"C:\\Data\\Short.shp", "C:\\Data\\Short.shp"}, TCase{"C:\\Data\\Short.html", "C:\\Data\\Short1.htm"},
          TCase{"C:\\Data\\Eight888.shp", "C:\\Data\\Eight888.shp"}})
        EXPECT_EQ(GetUnique8Dot3FileName(QLatin1String(c.Name)), QLatin1String(c.Unique)) << c.Name;

    const QString dir = Folder(QStringLiteral("names"));
    const QString name = dir + QStringLiteral("/LongFileName.shp");
    EXPECT_EQ(GetUnique8Dot3FileName(name), dir + QStringLiteral("/LongFil1.shp"));
    Touch(dir + QStringLiteral("/LongFil1.shp"));
    EXPECT_EQ(GetUnique8Dot3FileName(name), dir + QStringLiteral("/LongFil2.shp"));
    for (int n = 2; n <= 9; ++n)
        Touch(dir + QStringLiteral("/LongFil%1.shp").arg(n));
    // From 10 the base is cut to six characters.
    EXPECT_EQ(GetUnique8Dot3FileName(name), dir + QStringLiteral("/LongFi10.shp"));
    // The function only proposes a name and does not create the file.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/LongFi10.shp")));
}

TEST(MapFile, PathsInBothForms)
{
    struct TCase {
        QString Got;
        const char *Expected;
    };
    const QString longName = QStringLiteral("\\") + QString(1500, QLatin1Char('n'));
    // The form follows the path itself: a drive letter or leading backslashes mean Windows,
    // anything else, even a bare name, is native. In the Windows form FixPath drops a forward
    // slash as an illegal character, so "C:\Da*ta/x" ends as one folder, Datax. Joining leaves
    // exactly one separator, whether neither or one side brings it.
    const TCase cases[] = {
        {JoinPath(QStringLiteral("C:\\Data"), QStringLiteral("\\file.txt")), "C:\\Data\\file.txt"},
        {JoinPath(QStringLiteral("C:\\Data\\"), QStringLiteral("file.txt")), "C:\\Data\\file.txt"},
        {JoinPath(QStringLiteral("/data"), QStringLiteral("/file.txt")), "/data/file.txt"},
        {JoinPath(QStringLiteral("/data/"), QStringLiteral("file.txt")), "/data/file.txt"},
        {FixPath(QStringLiteral("C:\\Da*ta/x")), "C:\\Datax\\"},
        {FixPath(QStringLiteral("\\\\server\\share")), "\\\\server\\share\\"},
        {FixPath(QStringLiteral("/home/a?b")), "/home/ab/"},
        {FixPath(QStringLiteral("maps")), "maps/"},
        {FixFileName(QStringLiteral("a:b?c")), "abc"},
        {FixFileName(QStringLiteral("a/b\\c*<\">|d")), "abcd"},
        {ChangeFilePath(QStringLiteral("C:\\Old\\x.shp"), QStringLiteral("D:\\New")), "D:\\New\\x.shp"},
        {ChangeFilePath(QStringLiteral("/old/x.shp"), QStringLiteral("/new")), "/new/x.shp"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(c.Got, QLatin1String(c.Expected));
    // The whole of a long name is kept after its separator.
    EXPECT_EQ(JoinPath(QStringLiteral("C:\\Data"), longName), QStringLiteral("C:\\Data\\") + longName.mid(1));
    EXPECT_EQ(GetCDDrivePath(), QString());
    EXPECT_TRUE(GetTemporaryPath().endsWith(QLatin1Char('/')));
    const QString temp = GetTemporaryFileName();
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral("ov")));
    // Removal succeeds only if the file exists, so this also shows that asking for a temporary
    // name creates the file.
    EXPECT_TRUE(QFile::remove(temp));
}

TEST(MapFile, SizesAndListings)
{
    TRecordingRequests hooks;
    const QString dir = Folder(QStringLiteral("listing"));
    Touch(dir + QStringLiteral("/b.shp"), "12345");
    Touch(dir + QStringLiteral("/a.shp"));
    Touch(dir + QStringLiteral("/a.dbf"));
    // A folder whose name fits the mask is listed and counted like a file, hence 3 below.
    QDir().mkpath(dir + QStringLiteral("/sub.shp"));
    EXPECT_EQ(FileSizeEx(dir + QStringLiteral("/b.shp")), 5);
    const QString missing = dir + QStringLiteral("/none.shp");
    // The failure is reported as a message first, then thrown as EAbort.
    EXPECT_THROW(FileSizeEx(missing), EAbort);
    EXPECT_EQ(hooks.Messages,
              QStringList{QStringLiteral("Error \"File does not exist\" trying to determine size of ") + missing});

    TStringList list;
    list.Add(QStringLiteral("stale"));
    // The list is replaced, so "stale" must be gone. Entries are full paths in name order, though
    // b.shp was created before a.shp.
    EXPECT_EQ(GetFilesInDirectory(dir, QStringLiteral("*.shp"), &list), 3);
    QStringList got;
    for (int i = 0; i < list.Count(); ++i)
        got << list[i];
    EXPECT_EQ(got, (QStringList{dir + QStringLiteral("/a.shp"), dir + QStringLiteral("/b.shp"),
                                dir + QStringLiteral("/sub.shp")}));
    // A trailing slash on the folder is accepted, and no match gives zero.
    EXPECT_EQ(GetFilesInDirectory(dir + QStringLiteral("/"), QStringLiteral("*.xyz"), &list), 0);
}
