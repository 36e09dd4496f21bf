// The command and answer texts byte by byte, the readers over them (case, missing parts, encrypted blocks, bad
// keys), data blocks plain and zipped, the data-block size limit, temporary files and the self-check.
#include "lib/ovinet/ovWebXML.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovutil/NTReg.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Random.h"
#include "platform/zip/Zip.h"
#include "tests/lib/ovinet/WebTestKeys.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ovWebXML;
using TestSupport::MessageOf;

namespace {

// Checks the web XML code from both ends: the builders must give an exact text, and the readers
// must get the same names, values and bytes back out of it. Most tests build a command or answer,
// compare it or read it back, and then try the input that has to be refused. They share
// program-wide state, namely the fixed clock that gives the time stamp and the key table for
// encrypted parameters, so a test that empties the table has to fill it again before it ends. The
// fixture also compares the temporary files before and after each of its tests.
const QString kHead = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n"
                                     "<Function Name=\"QA\" Product=\"TestApp\" Version=\"1.0\">\r\n");

// Adds the items one by one as they stand, so an entry without an equals sign or with several of
// them reaches the builders untouched.
TStringList List(const QStringList &items)
{
    TStringList list;
    for (const QString &i : items)
        list.Add(i);
    return list;
}

QStringList Items(const TStringList &list)
{
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << list.Strings(i);
    return items;
}

// Gives names only, which is enough to see whether a test left a new file behind in the system's
// temporary folder.
QStringList TempFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("ov*.tmp")}, QDir::Files);
}

// A compressed data block whose one member holds the bytes.
QString ZippedBlock(const QByteArray &bytes, const QString &member = DataMemberName)
{
    // The folder and the archive in it vanish when the function returns, so the text has to be
    // complete by then.
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("block.zip"));
    Zip::TZipWriter writer(archive);
    writer.AddData(member, bytes);
    // The archive is finished here, before the same path is opened again for reading.
    writer.Commit();
    QFile in(archive);
    in.open(QIODevice::ReadOnly);
    return QString::fromLatin1(Mime64::EncodeStreamToString(in));
}

// Holds the conditions that the exact texts depend on. Googletest makes a new object for each
// test, so the members exist before SetUp and last until after TearDown.
class ovWebXMLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        // Answers carry the time as TimeStamp, so the clock stands still at 45000.5 and the
        // expected text can name it.
        SysUtils::SetProgramClock([] { return 45000.5; });
        // Files that were there before the test are noted, so leftovers of an earlier run do not
        // fail this one.
        FTempBefore = TempFiles();
    }
    void TearDown() override
    {
        // The replacement clock is program-wide and must not reach tests outside this fixture.
        SysUtils::SetProgramClock(nullptr);
        // Every temporary file made on the way is gone.
        EXPECT_EQ(TempFiles(), FTempBefore);
    }
    TWebTestKeys FKeys;
    QStringList FTempBefore;
};

} // namespace

TEST_F(ovWebXMLTest, CommandTextsAreBuiltLineByLine)
{
    // A command keeps its empty Params element even when there are no parameters, while a null
    // stream leaves out the Data element altogether.
    EXPECT_EQ(BuildCommandXML(QStringLiteral("TestApp"), QStringLiteral("1.0"), QStringLiteral("QA"), nullptr, nullptr, 0),
              kHead + QStringLiteral("  <Params \r\n  ></Params>\r\n</Function>\r\n"));

    // Each entry shows one rule. Text without an equals sign is dropped, the first equals sign
    // ends the name (A=B=C becomes A with the value B=C), and an ampersand is escaped even where
    // it already begins an entity, so &amp; is written as &amp;amp;. The apostrophe stays as it
    // is.
    const TStringList params = List({QStringLiteral("Val1=Value 1"), QStringLiteral("NoEquals"), QStringLiteral("A=B=C"),
                                     QStringLiteral("Q=\"x\" & <y>'s &amp;"), QStringLiteral("Empty=")});
    // Five bytes with the stream at position 1 leave "ello" to be encoded, so the expected block
    // has two padding signs for its four bytes.
    QByteArray data("hello");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    stream.seek(1); // plain data is taken from the stream's position
    EXPECT_EQ(BuildCommandXML(QStringLiteral("TestApp"), QStringLiteral("1.0"), QStringLiteral("QA"), &params, &stream, 0),
              kHead + QStringLiteral("  <Params \r\n"
                                     "        Val1=\"Value 1\" \r\n"
                                     "        A=\"B=C\" \r\n"
                                     "        Q=\"&quot;x&quot; &amp; &lt;y&gt;'s &amp;amp;\" \r\n"
                                     "        Empty=\"\" \r\n"
                                     "  ></Params>\r\n"
                                     "  <Data ID=1>ZWxsbw==</Data>\r\n"
                                     "</Function>\r\n"));

    // Names and values come back unchanged, in order (the parser drops an attribute with an empty value).
    const QString command =
        BuildCommandXML(QStringLiteral("Test\"App"), QStringLiteral("1.0"), QStringLiteral("Q&A"), &params, nullptr, 0);
    // The same list goes through the builder and the reader. Only NoEquals, which was never
    // written, and Empty are missing afterwards.
    TStringList back;
    GetXMLAttributes(command, QStringLiteral("Params"), back);
    EXPECT_EQ(Items(back), QStringList({QStringLiteral("Val1=Value 1"), QStringLiteral("A=B=C"),
                                        QStringLiteral("Q=\"x\" & <y>'s &amp;")}));
    // Element and attribute names are found whatever their case, and escaped characters in the
    // Function element's own attributes come back as they went in.
    EXPECT_EQ(GetXMLAttribute(command, QStringLiteral("function"), QStringLiteral("NAME")), QStringLiteral("Q&A"));
    EXPECT_EQ(GetXMLAttribute(command, QStringLiteral("Function"), QStringLiteral("Product")), QStringLiteral("Test\"App"));
}

TEST_F(ovWebXMLTest, CompressedDataIsZippedFromTheStreamsStart)
{
    // Sixteen bytes with the stream at position 10: reading on from there, as plain data does,
    // would pack only "abcdef". The comparison with all of data below shows that the stream was
    // rewound.
    QByteArray data("0123456789abcdef");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    stream.seek(10);
    const QString command = BuildCommandXML(QStringLiteral("TestApp"), QStringLiteral("1.0"), QStringLiteral("QA"),
                                            nullptr, &stream, xfCompressData);
    const qsizetype open = command.indexOf(QStringLiteral("  <Data ID=1 Compressed=1>"));
    // A missing tag gives -1 and ends the test here; a found one cannot be at 0 because the XML
    // heading comes first.
    ASSERT_GT(open, 0);
    EXPECT_TRUE(command.endsWith(QStringLiteral("</Data>\r\n</Function>\r\n")));
    EXPECT_EQ(GetXMLAttribute(command, QStringLiteral("Data"), QStringLiteral("Compressed")), QStringLiteral("1"));
    const QString block = GetXMLValue(command, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"));
    // Takes the way back through the reader and the unpacker, so the block in the text must be
    // both valid Mime64 and a valid archive.
    EXPECT_EQ(UnMime64AndDecompress(block), data);
    // ListMembers works on a file, so the decoded block is written to one first. An empty list
    // would give a default entry from value(0), which fails the comparison instead of reading past
    // the end.
    EXPECT_EQ(Zip::ListMembers([&] {
                  // Static so that the folder outlives the lambda. A local one would be deleted on
                  // return, before ListMembers opens the file.
                  static QTemporaryDir dir;
                  const QString name = dir.filePath(QStringLiteral("b.zip"));
                  // Closed and flushed when the lambda returns, so the archive is whole on disk by
                  // the time it is listed.
                  QFile f(name);
                  f.open(QIODevice::WriteOnly);
                  f.write(Mime64::DecodeString(block.toLatin1()));
                  return name;
              }())
                  .value(0)
                  .Name,
              DataMemberName);
}

TEST_F(ovWebXMLTest, EncryptedParametersHoldNothingInClearAndReadBack)
{
    // The second value has an ampersand, a blank and quotes, so the way back also shows that
    // encryption does not disturb special characters.
    const TStringList params =
        List({QStringLiteral("User=farmer"), QStringLiteral("Secret=p&ss \"word\""), QStringLiteral("Id=12")});
    QList<int> keysUsed;
    // Several seeds are needed because the check after the loop wants at least two different key
    // numbers.
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Random::TSeedKeeper keeper(seed);
        const QString command = BuildCommandXML(QStringLiteral("TestApp"), QStringLiteral("1.0"), QStringLiteral("QA"),
                                                &params, nullptr, xfEncryptParams);
        // Id is looked for with its equals sign, since two letters alone could turn up by chance
        // in the encrypted text.
        for (const QString &clear : {QStringLiteral("User"), QStringLiteral("farmer"), QStringLiteral("Secret"),
                                     QStringLiteral("word"), QStringLiteral("Id=")})
            EXPECT_FALSE(command.contains(clear)) << clear.toStdString();
        const QString key = GetXMLAttribute(command, QStringLiteral("Params"), QStringLiteral("EncryptionKey"));
        // GetXMLAttribute reads the decrypted list, so the key number is read off the text itself.
        const qsizetype at = command.indexOf(QStringLiteral("<Params EncryptionKey=\""));
        // Stops before the offsets below are worked out from a position of -1.
        ASSERT_GT(at, 0);
        // The searched text is 23 characters long, so the number starts at at + 23. Three
        // characters are enough for 10 and its closing quote, and the part before the quote is the
        // number: 3"> gives 3.
        const int n = command.mid(at + 23, 3).section(QLatin1Char('"'), 0, 0).toInt();
        // Key numbers count from 1 to 10, matching a table of ten keys.
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 10);
        keysUsed << n;
        // The key number is not among the decrypted parameters, so asking for it as an attribute
        // gives empty text.
        EXPECT_TRUE(key.isEmpty());
        const qsizetype blockStart = command.indexOf(QLatin1Char('>'), at) + 1;
        // Counted from behind the opening tag up to the closing one. The length is the same for
        // every seed here, so it does not depend on the key drawn.
        EXPECT_EQ(command.indexOf(QStringLiteral("</Params>\r\n"), blockStart) - blockStart, 5606);
        TStringList back;
        // The reader finds the encrypted block by itself and decrypts it; the caller passes no key
        // and no flag.
        GetXMLAttributes(command, QStringLiteral("PARAMS"), back);
        EXPECT_EQ(Items(back), Items(params));
    }
    // The key is drawn anew for every command.
    std::sort(keysUsed.begin(), keysUsed.end());
    // std::unique only drops equal neighbours, which is why the numbers are sorted first. What
    // remains is the count of different keys.
    EXPECT_GT(std::unique(keysUsed.begin(), keysUsed.end()) - keysUsed.begin(), 1);
}

TEST_F(ovWebXMLTest, AnswerTextsAreBuiltLineByLine)
{
    // The time stamp is the value of the clock set in SetUp.
    const QString head = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<Results TimeStamp=\"45000.5\">\r\n");
    const TStringList params = List({QStringLiteral("Count=2"), QStringLiteral("Note=a<b")});
    QByteArray one("one"), two("two");
    QBuffer first(&one), second(&two);
    first.open(QIODevice::ReadOnly);
    second.open(QIODevice::ReadOnly);
    // The parts come in a fixed order: result, parameters, then the data blocks numbered 1 and 2
    // in the order the streams are passed.
    EXPECT_EQ(BuildResponseXML(QStringLiteral("Fn"), 7, &params, &first, &second, 0),
              head + QStringLiteral("  <Result Function=\"Fn\" Success=\"1\" Value=\"7\"></Result>\r\n"
                                    "  <Params \r\n        Count=\"2\" \r\n        Note=\"a&lt;b\" \r\n  ></Params>\r\n"
                                    "  <Data ID=1>b25l</Data>\r\n  <Data ID=2>dHdv</Data>\r\n</Results>\r\n"));
    // Unlike a command, an answer without parameters has no Params element at all. Negative
    // results are written with their sign.
    EXPECT_EQ(BuildResponseXML(QStringLiteral("Fn"), -3, nullptr, nullptr, 0),
              head + QStringLiteral("  <Result Function=\"Fn\" Success=\"1\" Value=\"-3\"></Result>\r\n</Results>\r\n"));
    // This form puts its text inside the Result element and escapes quotes there too, although XML
    // asks for that only in attribute values.
    EXPECT_EQ(BuildResponseXML(QStringLiteral("QA"), 2, QStringLiteral("a & \"b\"")),
              head + QStringLiteral("  <Result Function=\"QA\" Success=\"1\" Value=\"2\">a &amp; &quot;b&quot;</Result>\r\n"
                                    "</Results>\r\n"));
    // A failure is marked by Success 0, and the message takes the place of the number in Value, so
    // a reader has to look at Success before treating Value as a result.
    const QString error = BuildErrorResponseXML(QStringLiteral("QA"), QStringLiteral("It \"failed\" & <stopped>"));
    EXPECT_EQ(error, head + QStringLiteral("  <Result Function=\"QA\" Success=\"0\" Value=\"It &quot;failed&quot; &amp; "
                                           "&lt;stopped&gt;\"></Result>\r\n</Results>\r\n"));
    EXPECT_EQ(GetXMLAttribute(error, QStringLiteral("result"), QStringLiteral("value")),
              QStringLiteral("It \"failed\" & <stopped>"));
    EXPECT_EQ(GetXMLAttribute(error, QStringLiteral("Result"), QStringLiteral("Success")), QStringLiteral("0"));
    // Two data blocks zipped alike.
    first.seek(0);
    second.seek(0);
    const QString zipped = BuildResponseXML(QStringLiteral("Fn"), 1, nullptr, &first, &second, xfCompressData);
    EXPECT_TRUE(zipped.contains(QStringLiteral("  <Data ID=1 Compressed=1>")));
    EXPECT_TRUE(zipped.contains(QStringLiteral("  <Data ID=2 Compressed=1>")));
    // Asks for the second block by its ID, which shows that the blocks are told apart and not
    // merely found in order.
    EXPECT_EQ(UnMime64AndDecompress(GetXMLValue(zipped, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("2"))),
              QByteArray("two"));
}

TEST_F(ovWebXMLTest, ReadersFindWhatIsThereAndGiveEmptyTextOtherwise)
{
    // Made by hand to hold what the builders do not write: a lower-case element name, a Data
    // element that holds only a child element, and two Data elements with the same ID. The ID
    // values have no quotes, so the parser has to accept that form.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?><Results><Result Success=\"1\" Value=\"5\"></Result>"
                                        "<params a=\"1\" B=\"x &amp;amp; y\"></params>"
                                        "<Data ID=1><Inner>t</Inner></Data><Data ID=1>found</Data></Results>");
    EXPECT_EQ(GetXMLAttribute(text, QStringLiteral("RESULT"), QStringLiteral("value")), QStringLiteral("5"));
    // A missing element and a missing attribute both give empty text, so a caller cannot tell the
    // two apart from the result.
    EXPECT_EQ(GetXMLAttribute(text, QStringLiteral("Missing"), QStringLiteral("Value")), QString());
    EXPECT_EQ(GetXMLAttribute(text, QStringLiteral("Result"), QStringLiteral("Missing")), QString());
    // Attribute values are decoded once.
    EXPECT_EQ(GetXMLAttribute(text, QStringLiteral("Params"), QStringLiteral("b")), QStringLiteral("x &amp; y"));
    // An element without text does not end the search.
    EXPECT_EQ(GetXMLValue(text, QStringLiteral("data"), QStringLiteral("id"), QStringLiteral("1")), QStringLiteral("found"));
    // The element exists but not with this ID, so the attribute value decides and no other block
    // is given instead.
    EXPECT_EQ(GetXMLValue(text, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("2")), QString());
    // Element text is decoded by the parser and unescaped again.
    EXPECT_EQ(GetXMLValue(QStringLiteral("<a k=\"v\">1 &amp;lt; 2 &amp;amp; 3</a>"), QStringLiteral("a"),
                          QStringLiteral("k"), QStringLiteral("V")),
              QStringLiteral("1 < 2 & 3"));

    // A stream is read whole from its start, wherever it stands, and keeps its position.
    QByteArray bytes = text.toLatin1();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // Position 40 lies inside the document, so reading on from there would miss the heading and
    // the opening of the root element.
    stream.seek(40);
    EXPECT_EQ(GetXMLAttribute(stream, QStringLiteral("Result"), QStringLiteral("Value")), QStringLiteral("5"));
    EXPECT_EQ(GetXMLValue(stream, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1")), QStringLiteral("found"));
    // Still 40 after two reads, so a caller can go on using the stream where it left off.
    EXPECT_EQ(stream.pos(), 40);

    // The mark is matched in any case and may follow a few blanks.
    EXPECT_TRUE(IsXML(QStringLiteral("   <?XML version")));
    // It is looked for only near the beginning: three blanks are passed over, fifty are too many.
    EXPECT_FALSE(IsXML(QString(50, QLatin1Char(' ')) + QStringLiteral("<?xml")));
    // Badly nested elements raise an exception, unlike a part that is merely absent.
    EXPECT_NE(MessageOf([] { GetXMLAttribute(QStringLiteral("<a><b></a>"), QStringLiteral("a"), QStringLiteral("b")); }),
              QStringLiteral("<no exception>"));
}

TEST_F(ovWebXMLTest, EncryptionKeysOutsideTheTableAndBadBlocksAreRefused)
{
    // The first four keys lie outside 1 to 10 or are no number. The next four have a valid key,
    // but their contents are missing, broken up by a child element, or not a proper encrypted
    // block. The two messages tell these groups apart.
    const struct {
        const char *Element;
        const char *Message; // empty: read as plain attributes
    } cases[] = {
        {"<Params EncryptionKey=\"0\">abc</Params>", "Invalid Encryption Key"},
        {"<Params EncryptionKey=\"11\">abc</Params>", "Invalid Encryption Key"},
        {"<Params EncryptionKey=\"x\">abc</Params>", "Invalid Encryption Key"},
        {"<Params EncryptionKey=\"-1\">abc</Params>", "Invalid Encryption Key"},
        {"<Params EncryptionKey=\"3\"></Params>", "Invalid Encryption Contents"},
        {"<Params EncryptionKey=\"3\">abc<b/>def</Params>", "Invalid Encryption Contents"},
        {"<Params EncryptionKey=\"3\"><b/></Params>", "Invalid Encryption Contents"},
        {"<Params EncryptionKey=\"3\">YWJj</Params>", "Invalid Encryption Contents"},
        {"<Params EncryptionKey=\"\" A=\"1\">abc</Params>", ""},
    };
    for (const auto &c : cases) {
        // The list starts with an entry of its own, so the case that is read shows whether the
        // reader replaces the list or adds to it.
        TStringList list = List({QStringLiteral("kept=1")});
        const QString message =
            MessageOf([&] { GetXMLAttributes(QString::fromLatin1(c.Element), QStringLiteral("Params"), list); });
        if (*c.Message) {
            EXPECT_EQ(message, QString::fromLatin1(c.Message)) << c.Element;
        } else {
            EXPECT_EQ(message, QStringLiteral("<no exception>")) << c.Element;
            // The entry from before is gone: a successful read replaces the whole list.
            EXPECT_EQ(Items(list), QStringList({QStringLiteral("A=1")}));
        }
    }
    // A key table that is not ten keys is refused, and none is built in.
    EXPECT_NE(MessageOf([] { SetKeyTable({QStringLiteral("{00000000-0000-0000-0000-000000000000}")}); }),
              QStringLiteral("<no exception>"));
    // The two keys differ only in the case of one hex digit, and just the upper-case form is
    // accepted.
    EXPECT_FALSE(IsValidKey(QStringLiteral("{0000000a-0000-0000-0000-000000000000}")));
    EXPECT_TRUE(IsValidKey(QStringLiteral("{0000000A-0000-0000-0000-000000000000}")));
    // An empty list is the exception to the ten-key rule. It clears the table, after which
    // KeyTable has to find one elsewhere or raise.
    SetKeyTable({});
    EXPECT_NE(MessageOf([] { KeyTable(); }), QStringLiteral("<no exception>"));
    // The table belongs to the whole program, so the test keys are put back.
    SetKeyTable(WebTestKeyTable());
}

TEST_F(ovWebXMLTest, DataBlocksOfAMegabyteAreReadWholeAndSavedToFiles)
{
    // Large enough that data handled in pieces has to be joined correctly.
    QByteArray data(1024 * 1024, '\0');
    // The low byte of i * 31 repeats every 256 bytes, and i >> 9 changes it every 512: byte 0 is 0
    // while byte 512 is 1. A piece that was lost or moved would therefore show.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 31) ^ (i >> 9));
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    const QString plain = BuildResponseXML(QStringLiteral("Fn"), 1, nullptr, &stream, 0);
    stream.seek(0);
    const QString zipped = BuildResponseXML(QStringLiteral("Fn"), 1, nullptr, &stream, xfCompressData);

    const QString value = GetXMLValue(plain, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"));
    // Checks the plain block without the file routine, so an error in the text is told apart from
    // an error in saving.
    EXPECT_EQ(Mime64::DecodeString(value.toLatin1()), data);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("block.bin"));
    // Both forms go through the same call with the same arguments; the caller does not say whether
    // the block is compressed.
    for (const QString &answer : {plain, zipped}) {
        // A longer file is replaced completely; a missing one is made.
        QFile longer(target);
        ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
        // 5000 bytes longer than the data, so an old tail would remain visible if the file were
        // only written over.
        longer.write(QByteArray(data.size() + 5000, 'L'));
        longer.close();
        SaveXMLValueToFile(answer, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"), target);
        EXPECT_TRUE(TestSupport::FileBytes(target) == data);
        // With the file removed, the second save has to make it.
        QFile::remove(target);
        SaveXMLValueToFile(answer, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"), target);
        EXPECT_TRUE(TestSupport::FileBytes(target) == data);
    }
    // The folder does not exist, so the target cannot be made.
    const QString folderTarget = dir.filePath(QStringLiteral("no/such/folder/x.bin"));
    const QString message = MessageOf(
        [&] { SaveXMLValueToFile(zipped, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"), folderTarget); });
    // Only the beginning is compared, because the reason after the dash can differ between
    // systems.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Error saving XML binary data to ") + folderTarget + QStringLiteral(" - ")))
        << message.toStdString();
}

TEST_F(ovWebXMLTest, UnpackedBlocksStopAtAZeroByteAndNeedAMember)
{
    // The length is given because the literal would otherwise end at its zero byte: 6 + 1 + 5
    // makes 12. Only the six bytes before the zero come back.
    EXPECT_EQ(UnMime64AndDecompress(ZippedBlock(QByteArray("before\0after", 12))), QByteArray("before"));
    // The first member is read whatever its name.
    EXPECT_EQ(UnMime64AndDecompress(ZippedBlock("named", QStringLiteral("Folder/Other.TXT"))), QByteArray("named"));
    // Empty data still makes a valid archive and is not mistaken for an archive without members.
    EXPECT_EQ(UnMime64AndDecompress(CompressAndMime64(QByteArray())), QByteArray());
    QTemporaryDir dir;
    // An archive without members (the end record alone).
    const QByteArray emptyZip = QByteArray::fromHex("504b0506000000000000000000000000000000000000");
    EXPECT_EQ(MessageOf([&] { UnMime64AndDecompressToFile(QString::fromLatin1(Mime64::EncodeString(emptyZip)),
                                                          dir.filePath(QStringLiteral("x"))); }),
              QStringLiteral("No data found"));
    EXPECT_NE(MessageOf([&] { UnMime64AndDecompress(QStringLiteral("bm90IGEgemlw")); }), QStringLiteral("<no exception>"));
}

TEST_F(ovWebXMLTest, ABlockThatUnpacksBeyondTheLimitIsRefused)
{
    // 300 MB of zeros deflate to about 300 KB: a small answer must not fill the disk.
    const QString bomb = ZippedBlock(QByteArray(300 * 1024 * 1024, '\0'));
    // Confirms that the block really is small, since a size check on the packed text alone would
    // let it through.
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.bin"));
    // Writing to a file and unpacking into memory, checked next, both keep the limit.
    EXPECT_EQ(MessageOf([&] { UnMime64AndDecompressToFile(bomb, target); }), QStringLiteral("Data block too large"));
    EXPECT_THROW(UnMime64AndDecompress(bomb), EXMLError);
    // Wraps the block by hand in an answer marked as compressed, so the limit is also reached
    // through the reader.
    const QString answer = QStringLiteral("<?xml version=\"1.0\"?><Results><Data ID=1 Compressed=1>") + bomb +
                           QStringLiteral("</Data></Results>");
    // The same refusal arrives with the target's path in front, so whoever sees the message knows
    // which file was not written.
    EXPECT_EQ(MessageOf([&] {
                  SaveXMLValueToFile(answer, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"), target);
              }),
              QStringLiteral("Error saving XML binary data to ") + target + QStringLiteral(" - Data block too large"));
    // The target may be missing or empty after the refusals, but must not hold a partly unpacked
    // block.
    EXPECT_FALSE(QFile::exists(target) && QFileInfo(target).size() > 0);
}

namespace {
// Catches message boxes instead of showing them. It registers itself on construction and withdraws
// on destruction, so it has to exist before the code that shows boxes runs. The hooks are
// program-wide, which allows one such object at a time.
class TRecordedBoxes : public TMessageHooks {
public:
    TRecordedBoxes() { MessageHooks::SetHooks(this); }
    ~TRecordedBoxes() override { MessageHooks::SetHooks(nullptr); }
    // Keeps the text only; the kind and the caption are not compared.
    void ShowMessage(TMessageKind, const QString &, const QString &text) override { Texts << text; }
    QStringList Texts;
};
} // namespace

TEST_F(ovWebXMLTest, TheSelfCheckShowsBothResults)
{
    TRecordedBoxes boxes;
    QAXMLUtils();
    // The list is compared whole, so the number and order of the boxes count as well as their
    // wording.
    EXPECT_EQ(boxes.Texts, QStringList({QStringLiteral("Test 1 Success!\r\n\r\nVal1=Value 1\r\nVal2=Value & 2\r\n"
                                                       "Val3=Value 3\r\n"),
                                        QStringLiteral("Test 2 (result) = 2")}));
    // Without a key table the self-check still runs (it encrypts nothing).
    SetKeyTable({});
    // Drops the texts of the first run, so the count below belongs to the second alone.
    boxes.Texts.clear();
    QAXMLUtils();
    EXPECT_EQ(boxes.Texts.size(), 2);
    EXPECT_TRUE(boxes.Texts.value(0).startsWith(QStringLiteral("Test 1 Success!")));
    // Restores the table emptied above for the tests that follow.
    SetKeyTable(WebTestKeyTable());
}

// Stands outside the fixture because it must start without a key table and fill it from the
// registry setting.
TEST(ovWebXMLKeys, TheKeyTableIsReadFromTheMachineSetting)
{
    QTemporaryDir dir;
    // Sends the registry store to a temporary folder, so the machine's own settings are neither
    // read nor changed.
    TestSupport::TScopedEnv registry("VEK_REGISTRY_DIR", dir.path());
    // Closes roots that earlier code may have opened, so the next access goes by the new folder.
    TRegistryStore::CloseRoots();
    // A table already in memory would hide the setting, so it is cleared first. With no setting
    // yet, KeyTable raises.
    SetKeyTable({});
    EXPECT_NE(MessageOf([] { KeyTable(); }), QStringLiteral("<no exception>"));
    {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // The second argument creates the key, as the folder starts empty; the later block passes
        // false and relies on this one.
        ASSERT_TRUE(reg.OpenKey(KeyTableRegistryKey, true));
        // Nine keys are not a table.
        reg.WriteString(KeyTableValueName, WebTestKeyTable().mid(0, 9).join(QLatin1Char(';')));
    }
    // The incomplete setting is refused as a whole, and the failure does not stop the next call
    // from reading the corrected value.
    EXPECT_NE(MessageOf([] { KeyTable(); }), QStringLiteral("<no exception>"));
    {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(KeyTableRegistryKey, false));
        // The keys are parted by a semicolon and a blank here, while the nine above had the
        // semicolon alone. The blanks must not become part of the keys.
        reg.WriteString(KeyTableValueName, WebTestKeyTable().join(QStringLiteral("; ")));
    }
    EXPECT_EQ(KeyTable(), WebTestKeyTable());
    // Forgets the table read from the temporary setting, so nothing after this test works with it.
    SetKeyTable({});
    // The folder is deleted at the end of the test, so no root may stay open on it.
    TRegistryStore::CloseRoots();
}
