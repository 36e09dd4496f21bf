/*
 * Checks the XML writer, the entity escaping and the compact date form of ovXML against exact
 * bytes and strings. The writer works on shared state, one current file and one indentation, so a
 * test creates the file, writes tags and text, closes it and then reads the bytes back from the
 * sandbox. Closing the file does not clear the indentation, which therefore carries over from one
 * test to the next. The escaping and date tests use no file and run through tables of inputs with
 * their expected results.
 */
#include "lib/ovxml/ovXML.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace ovXML;

namespace {

// Opens without text mode, so the CRLF line ends reach the comparison unchanged.
QByteArray ReadBytes(const QString &fileName)
{
    QFile f(fileName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QString TempFile(const char *name)
{
    return TestSupport::SandboxDir() + QStringLiteral("/tmp/") + QLatin1String(name);
}

} // namespace

TEST(ovXMLWriter, WritesHeaderOneTagPerLineAndNests)
{
    const QString file = TempFile("writer.xml");
    CreateXmlFile(file);
    // An opening tag is written at the current indentation and then raises it by two. A tag with a
    // value opens and closes on its own line, and one ending in a slash has no content, so neither
    // changes the level.
    WriteXmlTag(QStringLiteral("a"));
    WriteXmlTag(QStringLiteral("b"), 5);
    WriteXmlTag(QStringLiteral("c x=\"1\"/"));
    WriteXmlTag(QStringLiteral("d"), QString());
    WriteXmlTag(QStringLiteral("e"));
    // Text is escaped but gets neither indentation nor a line end. The closing tag that follows
    // therefore lands on the same line, after its own two spaces.
    WriteXmlText(QStringLiteral("x<y"));
    WriteXmlTag(QStringLiteral("/e"));
    WriteXmlTag(QStringLiteral("/a"));
    CloseXmlFile();

    EXPECT_EQ(ReadBytes(file), QByteArray("<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n"
                                          "<a>\r\n"
                                          "  <b>5</b>\r\n"
                                          "  <c x=\"1\"/>\r\n"
                                          "  <d></d>\r\n"
                                          "  <e>\r\n"
                                          "x&lt;y  </e>\r\n"
                                          "</a>\r\n"));
    EXPECT_EQ(Indentation(), 0);
}

TEST(ovXMLWriter, UnbalancedClosingTagDrivesIndentationNegative)
{
    const QString file = TempFile("negative.xml");
    CreateXmlFile(file);
    // A closing tag lowers the level before it is written: 0 becomes -2, "y" brings it to 0 and
    // "z" to 2. A negative level writes no spaces, so the first three tags start at the margin and
    // "w" is the first one indented.
    WriteXmlTag(QStringLiteral("/x"));
    WriteXmlTag(QStringLiteral("y"));
    WriteXmlTag(QStringLiteral("z"));
    EXPECT_EQ(Indentation(), 2);
    WriteXmlTag(QStringLiteral("w"), 1);
    CloseXmlFile();
    EXPECT_EQ(ReadBytes(file), QByteArray("<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n"
                                          "</x>\r\n<y>\r\n<z>\r\n  <w>1</w>\r\n"));
    // Not reset by the next document: bring it back for the tests that follow.
    CreateXmlFile(file);
    EXPECT_EQ(Indentation(), 2);
    WriteXmlTag(QStringLiteral("/z"));
    CloseXmlFile();
    EXPECT_EQ(Indentation(), 0);
}

TEST(ovXMLWriter, WritingWithoutAnOpenFileRaisesInOutError)
{
    EXPECT_THROW(WriteXmlTag(QStringLiteral("a")), EInOutError);
    EXPECT_THROW(WriteXmlText(QStringLiteral("a")), EInOutError);
    EXPECT_THROW(CloseXmlFile(), EInOutError);
    EXPECT_THROW(CreateXmlFile(TempFile("no/such/folder/x.xml")), EInOutError);
}

// Escaping must treat the ampersand first, or "<" would end as "&amp;lt;". Unescaping must not
// read its own output again: "&amp;lt;" gives "&lt;" and stops there.
TEST(ovXMLEscape, FixedOrderBothWays)
{
    struct Case {
        const char *plain;
        const char *escaped;
    };
    const Case cases[] = {
        {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
        {"\"q\" > p", "&quot;q&quot; &gt; p"},
        {"&lt;", "&amp;lt;"},
        {"&amp;", "&amp;amp;"},
        {"plain", "plain"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(XMLEscape(QString::fromLatin1(c.plain)), QString::fromLatin1(c.escaped)) << c.plain;
        EXPECT_EQ(XMLUnEscape(QString::fromLatin1(c.escaped)), QString::fromLatin1(c.plain)) << c.escaped;
    }
}

// Only complete, lower-case named entities are replaced. A bare ampersand, a missing semicolon,
// "&AMP;" and a numeric reference stay as they are.
TEST(ovXMLEscape, UnEscapeLeavesWhatIsNoEntity)
{
    struct Case {
        const char *escaped;
        const char *plain;
    };
    const Case cases[] = {
        {"&", "&"},
        {"a & b", "a & b"},
        {"&&apos;", "&'"},
        {"&amp;apos;&amp;", "&apos;&"},
        {"&am", "&am"},
        {"&AMP;&lt", "&AMP;&lt"},
        {"x&gt;&gt;&quot;", "x>>\""},
        {"&#38;", "&#38;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XMLUnEscape(QString::fromLatin1(c.escaped)), QString::fromLatin1(c.plain)) << c.escaped;
    // Characters outside Latin-1, one of them a surrogate pair in UTF-16, must survive beside
    // replaced entities.
    const QString greek = QStringLiteral("\u03b1&lt;\u03b2&amp;\U0001F600");
    EXPECT_EQ(XMLUnEscape(greek), QStringLiteral("\u03b1<\u03b2&\U0001F600"));
}

TEST(ovXMLDateTime, CompactFormDropsMilliseconds)
{
    // The 750 milliseconds are cut, not rounded: the result ends in 00, not 01.
    const TDateTime dt = SysUtils::EncodeDate(2004, 1, 15) + SysUtils::EncodeTime(9, 5, 0, 750);
    EXPECT_EQ(XMLDateTimeToStr(dt), QStringLiteral("20040115T09:05:00"));
    EXPECT_EQ(XMLDateTimeToStr(SysUtils::EncodeDate(1999, 12, 31) + SysUtils::EncodeTime(23, 59, 58, 0)),
              QStringLiteral("19991231T23:59:58"));
}

TEST(ovXMLDateTime, ParsesLenientlyAndRejectsWithItsMessage)
{
    const TDateTime expected = SysUtils::EncodeDate(2004, 1, 15) + SysUtils::EncodeTime(9, 5, 0, 0);
    // The characters between the date and time fields are not checked, and text after the seconds
    // is ignored.
    for (const char *text : {"20040115T09:05:00", "20040115T09.05.00", "20040115 09-05-00 and more"})
        EXPECT_DOUBLE_EQ(XMLStrToDateTime(QString::fromLatin1(text)), expected) << text;

    // Rejected are a seconds field of one digit, a month 13, a letter among the digits, an hour 25
    // and a 30 February.
    for (const char *text :
         {"20040115T09:05:0", "20041315T09:05:00", "2004011xT09:05:00", "20040115T25:00:00", "20040230T00:00:00", ""}) {
        try {
            XMLStrToDateTime(QString::fromLatin1(text));
            // Reached when no exception came. It records the failure without leaving the loop, so
            // the remaining texts are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("\"%1\" is not a valid XML date/time").arg(QLatin1String(text)));
        }
    }
}
