/*
 * Feeds short byte strings to TSAXDelphiParser and compares what its handlers were told, or the
 * exception it raised, with the expected result. Documents that parse go through ParseNative,
 * which returns the recorder's event log. Refused ones go through ParseFailure, which returns
 * message, position and the events reported before the error. The later tests build a parser
 * themselves, because they check state it holds after Parse: its handler, entity list, line number
 * and tokenizer.
 */
#include "lib/ovxml/XMLSAX.h"

#include "tests/lib/ovxml/SAXRecorder.h"

#include <gtest/gtest.h>

namespace {

// One recorder fills both handler places, so document and DTD events land in a single log in the
// order they were raised. Exceptions are not caught here: a refused document ends the calling
// test.
QStringList ParseNative(const QByteArray &xml, std::shared_ptr<ISAXEntityResolver> resolver = nullptr)
{
    auto recorder = std::make_shared<TSAXRecorder>();
    TSAXDelphiParser parser(recorder, recorder, std::move(resolver));
    TSAXInputSource source(xml);
    parser.Parse(source);
    return recorder->Log;
}

struct Failure {
    QString message;
    int line = 0;
    int column = 0;
    QStringList log;
};

// The log is copied out with the error, so it shows how far the parser got. Only
// ESAXParseException is caught; another type passes to the test.
Failure ParseFailure(const QByteArray &xml)
{
    auto recorder = std::make_shared<TSAXRecorder>();
    TSAXDelphiParser parser(recorder, recorder);
    TSAXInputSource source(xml);
    try {
        parser.Parse(source);
    } catch (const ESAXParseException &e) {
        return {e.Message(), e.LineNumber, e.ColumnNumber, recorder->Log};
    }
    // FAIL() returns without a value and would not compile in this function, so the failure is
    // added and an empty result returned.
    ADD_FAILURE() << "parsed without error: " << xml.constData();
    return {};
}

} // namespace

TEST(NativeParser, ReportsWellFormedDocuments)
{
    struct Case {
        const char *xml;
        QStringList events;
    };
    // Attribute names match regardless of case: for b="1" B="2" the later spelling and value take
    // the first one's place, and an empty value removes the name. References are expanded once, so
    // &amp;lt; gives &lt;, and &#65; in text stays as written. In the DTD, ELEMENT and the entity
    // with a plain value raise no event.
    const Case cases[] = {
        {"", {"start", "end"}},
        {"<a b=\"1\"/>", {"start", "<a b=1>", "</a>", "end"}},
        {"<a b=\"1\" B=\"2\" c=\"\" d='x' />", {"start", "<a B=2 d=x>", "</a>", "end"}},
        {"<a b=\"1\" b=\"\"></a>", {"start", "<a>", "</a>", "end"}},
        {"<a t=\"x &amp; &quot;y&quot; &lt;&apos;&gt;\"/>", {"start", "<a t=x & \"y\" <'>>", "</a>", "end"}},
        {"<r>&lt;x&gt; &amp;lt; &#65;</r>", {"start", "<r>", "text[<x> &lt; &#65;]", "</r>", "end"}},
        {"<r>\r\n  <c/>\r\n</r>", {"start", "<r>", "text[\r\n  ]", "<c>", "</c>", "text[\r\n]", "</r>", "end"}},
        {"<?xml version=\"1.0\"?><!-- a - b --><r><![CDATA[<b>&amp;]]></r>",
         {"start", "PI xml|version=\"1.0\"", "comment[ a - b ]", "<r>", "text[<b>&amp;]", "</r>", "end"}},
        {"<?pi   some data ?x ?>", {"start", "PI pi|some data ?x ", "end"}},
        {"<?empty?>", {"start", "PI empty|", "end"}},
        {"<!--->--><r/>", {"start", "comment[->]", "<r>", "</r>", "end"}},
        {"<!DOCTYPE r><r/>", {"start", "DOCTYPE r||", "<r>", "</r>", "end"}},
        {"<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", {"start", "DOCTYPE r||r.dtd", "<r>", "</r>", "end"}},
        {"<!DOCTYPE r PUBLIC \"-//P\" 'r.dtd' [\n <!ELEMENT r ANY>\n <!ENTITY e \"val\">\n"
         " <!NOTATION gif SYSTEM \"viewer\">\n <!ENTITY pic SYSTEM \"p.gif\" NDATA gif>\n ] ><r/>",
         {"start", "DOCTYPE r|-//P|r.dtd", "NOTATION gif||viewer", "UNPARSED pic||p.gif|gif", "<r>", "</r>", "end"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseNative(c.xml), c.events) << c.xml;
}

TEST(NativeParser, RaisesItsOwnMessagesAndStopsReporting)
{
    struct Case {
        const char *xml;
        const char *message;
    };
    // Closing names are compared with their case, so A does not close a. With nothing open the
    // expected name reads "absent", and elements left open at the end are listed innermost first,
    // as in "b, a".
    const Case cases[] = {
        {"<a b = \"1\">", "End of file encountered in tag"},
        {"<a b=\">\">", "End of file encountered in tag"},
        {"<a b=\"1\" c>", "End of file encountered in tag"},
        {"<a", "End of file encountered in tag"},
        {"<>", "End of file encountered in tag"},
        {"</a>", "Mismatched closing tag - a - should be absent"},
        {"<a></A>", "Mismatched closing tag - A - should be a"},
        {"<a><b></a>", "Mismatched closing tag - a - should be b"},
        {"<a><b>", "Missing closing tag(s) - b, a"},
        {"<!-- x -", "End of file encountered in comment"},
        {"<![CDATA[x]]", "End of file encountered in character data"},
        {"<?pi x ?", "End of file encountered in processing instruction"},
        {"<?pi", "End of file encountered in processing instruction"},
        {"<!DOCTYPE r \"open>", "End of file encountered in DTD"},
        {"<!DOCTYPE r", "End of file encountered in DTD"},
        {"<!DOCTYPE r [ ", "End of file encountered in DTD"},
        {"<!DOCTYPE r [ <!ELEMENT r ANY> ] x", "End of file encountered in DTD"},
        {"<!DOCTYPE r [ x ]>", "Invalid token found - x"},
        {"<!DOCTYPE r [ <!ENTITY e \"v\" ", "End of file encountered in entity"},
        {"<!DOCTYPE r [ <!NOTATION n 'v ]>", "End of file encountered in notation"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseFailure(c.xml).message, QString::fromLatin1(c.message)) << c.xml;

    const Failure mismatch = ParseFailure("<r>\n<a></b>text");
    EXPECT_EQ(mismatch.log, (QStringList{"start", "<r>", "text[\n]", "<a>"}));
    EXPECT_EQ(mismatch.line, 2);
    EXPECT_EQ(mismatch.column, 7);
}

// Tags and texts over several lines, words that touch, a closing tag written as an empty one, names equal but for
// case, and texts longer than a short run: each document then closes a tag it never opened, so the position after
// what came before shows in the error.
TEST(NativeParser, TagsAndTextsKeepTheWordRulesAndThePositionAfterThem)
{
    struct Case {
        QByteArray xml;
        QStringList log;
        int line;
        int column;
    };
    const QByteArray longText = "0123456789\n0123456789012345678901234\n01234567890123";
    const Case cases[] = {
        {"<a\n b='1'\r\n c=\"x\ny\"\n/></z>", {"start", "<a b=1 c=x\ny>", "</a>"}, 5, 6},
        {"<a>< /a></z>", {"start", "<a>", "</a>"}, 1, 12},
        {"<a></a/></z>", {"start", "<a>", "<a>", "</a>"}, 1, 12},
        {"<a b='1'c=\"2\"d=3/></z>", {"start", "<a b=1 c=2 d=3/>"}, 1, 22},
        {"<a \xC9=\"1\" \xE9=\"2\" x=\"&lt;\"/></z>", {"start", "<a \u00E9=2 x=<>", "</a>"}, 1, 29},
        {"<r><a x=\"1\" y=\"2\"/><b z=\"3\"/>\n</z>", {"start", "<r>", "<a x=1 y=2>", "</a>", "<b z=3>", "</b>",
                                                      "text[\n]"}, 2, 4},
        {"<r>" + longText + "</z>", {"start", "<r>", "text[" + QString::fromLatin1(longText) + "]"}, 3, 18},
        {"<r>" + longText + "&amp;" + longText + "</z>",
         {"start", "<r>", "text[" + QString::fromLatin1(longText + "&" + longText) + "]"}, 5, 18},
    };
    for (const Case &c : cases) {
        const Failure f = ParseFailure(c.xml);
        // Only the start is compared, since the rest names the element still open, or "absent",
        // and differs between cases.
        EXPECT_TRUE(f.message.startsWith(QLatin1String("Mismatched closing tag - z"))) << c.xml.constData();
        EXPECT_EQ(f.log, c.log) << c.xml.constData();
        EXPECT_EQ(f.line, c.line) << c.xml.constData();
        EXPECT_EQ(f.column, c.column) << c.xml.constData();
    }
}

TEST(NativeParser, ParseErrorsCarryTheDocumentIdentifiers)
{
    TSAXDelphiParser parser;
    TSAXInputSource source(QByteArray("<a>"));
    source.SystemId = QStringLiteral("doc.xml");
    try {
        parser.Parse(source);
        FAIL() << "no exception";
    } catch (const ESAXParseException &e) {
        EXPECT_EQ(e.SystemId, QStringLiteral("doc.xml"));
    }
    // Once Parse has ended, here by an exception, there is no current line and -1 is returned.
    EXPECT_EQ(parser.LineNumber(), -1);
}

TEST(NativeParser, WithoutHandlersAWellFormedDocumentRaisesNothing)
{
    TSAXDelphiParser parser;
    EXPECT_EQ(parser.DocumentHandler(), XMLSAXI::HandlerBase());
    parser.SetDocumentHandler(nullptr);
    // Setting null puts the shared base handler back, so the parser still has an object to call.
    EXPECT_EQ(parser.DocumentHandler(), XMLSAXI::HandlerBase());
    TSAXInputSource source(QByteArray("<?xml version=\"1.0\"?><a x=\"1\"><!--c--><b>t</b></a>"));
    EXPECT_NO_THROW(parser.Parse(source));
    const ESAXParseException e(QStringLiteral("m"), QString(), QString(), 1, 1);
    EXPECT_THROW(XMLSAXI::HandlerBase()->FatalError(e), ESAXParseException);
}

namespace {
// Gives the same text for whatever is asked and notes each request as "public|system".
class TFixedResolver : public TSAXHandlerBase {
public:
    QStringList Asked;
    std::unique_ptr<TSAXInputSource> ResolveEntity(const QString &publicId, const QString &systemId) override
    {
        Asked << publicId + QLatin1Char('|') + systemId;
        return std::make_unique<TSAXInputSource>(QByteArray("outside text"));
    }
};
} // namespace

TEST(NativeParser, ExternalEntitiesComeOnlyFromTheCallersResolver)
{
    const QByteArray xml = "<!DOCTYPE r [ <!ENTITY ext SYSTEM \"/etc/hostname\"> <!ENTITY inl \"in\"> ]><r/>";
    // Without a resolver the declaration alone is enough to be refused; the entity need not be
    // referenced.
    EXPECT_EQ(ParseFailure(xml).message, QStringLiteral("Cannot load URI - /etc/hostname"));

    auto resolver = std::make_shared<TFixedResolver>();
    TSAXDelphiParser parser(nullptr, nullptr, resolver);
    TSAXInputSource source(xml);
    parser.Parse(source);
    EXPECT_EQ(resolver->Asked, (QStringList{"|/etc/hostname"}));
    // Two entities are declared but seven are held: five stand in front, so ext is at 5 and inl at
    // 6. The resolver was asked for ext only, as inl brings its own value.
    ASSERT_EQ(parser.Entities.size(), 7);
    EXPECT_EQ(parser.Entities.at(5), qMakePair(QStringLiteral("ext"), QStringLiteral("outside text")));
    EXPECT_EQ(parser.Entities.at(6), qMakePair(QStringLiteral("inl"), QStringLiteral("in")));
}

TEST(NativeParser, EntityReferencesGivenDirectly)
{
    auto recorder = std::make_shared<TSAXRecorder>();
    TSAXDelphiParser parser(recorder);
    TSAXInputSource source(QByteArray("<!DOCTYPE r [ <!ENTITY who \"World\"> ]><r/>"));
    parser.Parse(source);
    // The entities declared in the document outlive Parse, so "who" still resolves. Clearing the
    // log leaves just the events of the direct calls.
    recorder->Log.clear();
    for (const char *name : {"who", "#65", "#xyz", "lt", "undeclared"})
        parser.DoEntityRef(QString::fromLatin1(name));
    // Five names give four events: "#xyz" is not a number and reports nothing, while an undeclared
    // name reports an empty text.
    EXPECT_EQ(recorder->Log, (QStringList{"text[World]", "text[A]", "text[<]", "text[]"}));
}

TEST(NativeParser, HandlerExceptionsPassThroughUnchanged)
{
    class TThrowing : public TSAXHandlerBase {
    public:
        void StartElement(const QString &, const ISAXAttributeList &) override { throw EAbort(); }
    };
    TSAXDelphiParser parser(std::make_shared<TThrowing>());
    TSAXInputSource source(QByteArray("<a/>"));
    EXPECT_THROW(parser.Parse(source), EAbort);
    // The tokenizer is dropped even when a handler's exception cuts the parse short.
    EXPECT_EQ(parser.Tokenizer, nullptr);
}

TEST(NativeParser, BytesAreTheSingleByteCodePage)
{
    // Each byte becomes one character: 0x80 is the euro sign, and 0xB0 the degree sign. Read as
    // UTF-8, these bytes would be invalid.
    EXPECT_EQ(ParseNative("<r n=\"\xB0\">\x80\xAD\xB2</r>"),
              (QStringList{"start", QString::fromUtf8("<r n=°>"), QString::fromUtf8("text[€\u00AD²]"), "</r>", "end"}));
}
