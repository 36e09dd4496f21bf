/*
 * Exercises the lower layers of XML parsing: splitting of attribute text, the byte-wise
 * TCustomParser, the decode cache, and the SAX exceptions, input source and attribute list. The
 * TCustomParser tests step one object through literal bytes and read its public position fields
 * after the calls, so the order of calls within a test matters. The remaining tests compare
 * results with fixed values or, for the cache, with a direct Win1252 decoding.
 */
#include "lib/ovxml/BasePrsr.h"
#include "lib/ovxml/XMLSAXAtt.h"
#include "lib/ovxml/XMLSAXI.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Win1252.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(ExtractParameters, SplitsWordsQuotesAndStandaloneEquals)
{
    struct Case {
        const char *text;
        QStringList words;
    };
    // An equals sign right after a word only ends it, but one set off by blanks is a word of its
    // own: a = "1" gives three words. Either quote may enclose the other, and empty quotes still
    // yield an empty word.
    const Case cases[] = {
        {"name=\"a b\" c", {"name", "a b", "c"}},
        {"a=\"1\" b='2'", {"a", "1", "b", "2"}},
        {"a = \"1\"", {"a", "=", "1"}},
        {"a=1 b", {"a", "1", "b"}},
        {"x=\"it's\" y='say \"hi\"'", {"x", "it's", "y", "say \"hi\""}},
        {"\t a \r\n b ", {"a", "b"}},
        {"e=\"\"", {"e", ""}},
        {"", {}},
    };
    QStringList words{"stale"};
    for (const Case &c : cases) {
        BasePrsr::ExtractParameters(QString::fromLatin1(c.text), words);
        EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST(ExtractParameters, UnterminatedQuoteIsUnfinishedUnlessAskedToRunToTheEnd)
{
    QStringList words;
    try {
        BasePrsr::ExtractParameters(QStringLiteral("a=\"open b"), words);
        FAIL() << "no exception";
    } catch (const EParserUnfinished &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unfinished"));
    }
    // With the last argument true, the end of the text closes the open quote and the rest becomes
    // the final word.
    BasePrsr::ExtractParameters(QStringLiteral("a=\"open b"), words, true);
    EXPECT_EQ(words, (QStringList{"a", "open b"}));
}

TEST(CustomParser, CountsLinesAndColumnsByByte)
{
    TCustomParser p(QByteArray("ab\ncd"));
    // The constructor has already read the first byte, so the parser stands on 'a' at column 1
    // before any NextChar.
    EXPECT_EQ(p.CurrentChar, 'a');
    EXPECT_TRUE(p.TokenFound);
    EXPECT_EQ(p.TokenText, QStringLiteral("a"));
    EXPECT_EQ(p.Column, 1);
    EXPECT_EQ(p.NextChar(), 'b');
    EXPECT_EQ(p.NextChar(), '\n');
    // Reading the line feed itself moves to the next line and sets column 0, so that the first
    // byte after it is column 1.
    EXPECT_EQ(p.Line, 2);
    EXPECT_EQ(p.Column, 0);
    EXPECT_EQ(p.NextChar(), 'c');
    EXPECT_EQ(p.Column, 1);
    EXPECT_EQ(p.NextChar(), 'd');
    // At the end of the data NextChar returns zero and leaves line and column on the last byte.
    EXPECT_EQ(p.NextChar(), '\0');
    EXPECT_EQ(p.Line, 2);
    EXPECT_EQ(p.Column, 2);
    EXPECT_FALSE(p.NextToken());
}

TEST(CustomParser, PeekStringTakesEverythingBackOnMismatch)
{
    TCustomParser p(QByteArray("x\n<!-x"));
    p.NextChar();
    ASSERT_EQ(p.Line, 2);
    // PeekString compares from the byte after the current one. Three bytes match before x differs
    // from the second dash, and the position must then return to the line feed. A full match is
    // consumed and leaves the parser on its last byte.
    EXPECT_FALSE(p.PeekString("<!--"));
    EXPECT_EQ(p.CurrentChar, '\n');
    EXPECT_EQ(p.Line, 2);
    EXPECT_EQ(p.Column, 0);
    EXPECT_EQ(p.PeekChar(), '<');
    EXPECT_TRUE(p.PeekString("<!-"));
    EXPECT_EQ(p.CurrentChar, '-');
    EXPECT_EQ(p.Column, 3);
}

TEST(CustomParser, SkipBlanksAndExtractTo)
{
    TCustomParser p(QByteArray("a \r\n\tbc;d"));
    p.SkipBlanks();
    EXPECT_EQ(p.CurrentChar, 'b');
    // ExtractTo also starts after the current byte, so b is not part of the result, and it stops
    // in front of the delimiter, which is still to be read.
    EXPECT_EQ(p.ExtractTo(TCharSet(";"), QString()), QStringLiteral("c"));
    EXPECT_EQ(p.PeekChar(), ';');
    p.NextChar();
    // Only d is left and no semicolon follows. With a message given, running out is an error that
    // reports the last byte read: tab, b, c, semicolon and d make column 5.
    EXPECT_EQ(TestSupport::MessageOf([&] { p.ExtractTo(TCharSet(";"), QStringLiteral("Ran out")); }),
              QStringLiteral("Ran out - line 2, column 5"));
    p.SkipBlanks();
    EXPECT_EQ(p.CurrentChar, '\0');
}

TEST(CustomParser, ExtractToStopsAtAZeroByteOrTheFirstDelimiter)
{
    struct Case {
        QByteArray data;
        const char *delimiters;
        QString text;
        char next;
    };
    // The leading x is the byte the constructor takes, so it is missing from every result. Data
    // with an inner zero needs its size given, since QByteArray would otherwise stop there. An
    // empty message makes the end of data a normal stop.
    const Case cases[] = {
        {QByteArray("xab\0c;d", 7), ";", QStringLiteral("ab"), '\0'},
        {QByteArray("xab\0c;d", 7), ",;", QStringLiteral("ab"), '\0'},
        {QByteArray("xa\nb;c\0;"), ";", QStringLiteral("a\nb"), ';'},
        {QByteArray("xa\nb,c;"), ";,", QStringLiteral("a\nb"), ','},
        {QByteArray("xabc"), ";", QStringLiteral("abc"), '\0'},
        {QByteArray("x;"), ";", QString(), ';'},
    };
    for (const Case &c : cases) {
        TCustomParser p(c.data);
        EXPECT_EQ(p.ExtractTo(TCharSet(c.delimiters), QString()), c.text) << c.data.constData();
        EXPECT_EQ(p.PeekChar(), c.next) << c.data.constData();
    }
    TCustomParser lines(QByteArray("xa\nbc;"));
    lines.ExtractTo(TCharSet(";"), QString());
    EXPECT_EQ(lines.Line, 2);
    EXPECT_EQ(lines.Column, 2);
    EXPECT_EQ(lines.CurrentChar, 'c');
}

// Words that share a slot of the cache, lengths on either side of the longest kept, and bytes of the code page's
// own block: every one reads back as its own decoding, however often and in whatever order it comes.
TEST(DecodeCache, EveryTextReadsBackAsItsOwnDecoding)
{
    QList<QByteArray> words;
    for (int i = 0; i < 3000; ++i) {
        QByteArray w = "w" + QByteArray::number(i);
        // Bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1; 0xE9 below is the same
        // in both.
        if (i % 7 == 0)
            w += char(0x80 + i % 32);
        if (i % 11 == 0)
            w += char(0xE9);
        while (w.size() < 28 + i % 8)
            w += char('a' + i % 26);
        // Every third word keeps its 28 to 35 bytes; the others are cut to between 1 and 34, which
        // also produces many duplicates.
        words << w.left(i % 3 == 0 ? w.size() : 1 + i % 34);
    }
    words << QByteArray() << QByteArray(32, 'z') << QByteArray(33, 'z') << QByteArray(1, '\0');
    TDecodeCache cache;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < words.size(); ++i) {
            // The word count, 3004, shares no factor with 7, so stepping by 7 still visits each
            // word once per round. The middle round runs backwards.
            const QByteArray &w = words.at(round == 1 ? words.size() - 1 - i : (i * 7) % words.size());
            ASSERT_EQ(cache.Decode(w.constData(), w.size()), Win1252::Decode(w)) << w.toHex().constData();
        }
}

TEST(SAXExceptions, MessageFallsBackToInnerAndParseErrorKeepsPosition)
{
    const Exception inner(QStringLiteral("inner text"));
    EXPECT_EQ(ESAXException(QString(), inner).Message(), QStringLiteral("inner text"));
    EXPECT_EQ(ESAXException(QStringLiteral("own"), inner).Message(), QStringLiteral("own"));
    EXPECT_EQ(ESAXException::CreateExc(inner).Message(), QStringLiteral("inner text"));

    const ESAXParseException e(QStringLiteral("bad"), QStringLiteral("pub"), QStringLiteral("sys"), 3, 7);
    // The message stays bare; the position is kept in the fields only.
    EXPECT_EQ(e.Message(), QStringLiteral("bad"));
    EXPECT_EQ(e.LineNumber, 3);
    EXPECT_EQ(e.ColumnNumber, 7);
    EXPECT_EQ(e.SystemId, QStringLiteral("sys"));
}

TEST(SAXInputSource, MissingFileCannotBeLoaded)
{
    try {
        // The constructor itself raises the error, before any parser is involved.
        TSAXInputSource source(QStringLiteral("/no/such/file.xml"));
        FAIL() << "no exception";
    } catch (const ESAXException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot load URI - /no/such/file.xml"));
    }
}

TEST(SAXAttributeList, LooksUpByNameIgnoringCaseAndRaisesForAbsentNames)
{
    TSAXAttributeList list;
    list.Add(TSAXAttribute(QStringLiteral("Name"), QStringLiteral("v1")));
    list.Add(TSAXAttribute(QStringLiteral("kind"), QStringLiteral("v2"), atId));
    EXPECT_EQ(list.Length(), 2);
    EXPECT_EQ(list.ValueByName(QStringLiteral("NAME")), QStringLiteral("v1"));
    EXPECT_EQ(list.AttrTypeByName(QStringLiteral("Kind")), atId);
    EXPECT_EQ(list.Name(1), QStringLiteral("kind"));
    EXPECT_THROW(list.ValueByName(QStringLiteral("absent")), EStringListError);
    // With two entries, index 2 is the first one out of range.
    EXPECT_THROW(list.Value(2), EStringListError);
}
