/*
 * Checks the element tree that TXMLSimpleDocHandler builds from parser events, and then how the
 * expat-backed TSAXMSParser differs from the native one. Trees are flattened by Dump into one line
 * of text, so structure, order, attributes and text are compared in a single step. The tests of
 * refusals and byte decoding use TSAXRecorder's log instead, because they need to see which calls
 * were made. The last test calls the parser's end-of-element and end-of-document steps directly,
 * without a document.
 */
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXMS.h"
#include "lib/ovxml/XMLSimpleDoc.h"

#include "tests/lib/ovxml/SAXRecorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes kind:name, then attributes in braces, text in brackets and children in parentheses,
// leaving out what is empty. For example, <r x="1">t<a/></r> gives el:r{x=1}(text:[t] el:a). It
// recurses once per level, so it suits the shallow trees used here.
QString Dump(const TXMLElement &e)
{
    // Indexed by ElementType, so the order must follow the values of that enumeration.
    static const char *kinds[] = {"doc", "el", "comment", "pi", "text"};
    QString s = QLatin1String(kinds[e.ElementType]) + QLatin1Char(':') + e.Name;
    if (e.Attributes.Count() > 0)
        s += QLatin1Char('{') + e.Attributes.CommaText() + QLatin1Char('}');
    if (!e.Text.isEmpty())
        s += QLatin1Char('[') + e.Text + QLatin1Char(']');
    if (e.Children.Count() > 0) {
        QStringList children;
        for (int i = 0; i < e.Children.Count(); ++i) {
            // Parent links do not show in the text, so each is checked on the way down; a wrong
            // one fails the test without stopping the dump.
            EXPECT_EQ(e.Children.Items(i)->Parent, &e);
            children << Dump(*e.Children.Items(i));
        }
        s += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return s;
}

} // namespace

TEST(SimpleDocHandler, BuildsTheTreeByItsRules)
{
    struct Case {
        const char *xml;
        const char *tree;
    };
    // Neighbouring text and CDATA join into one node, while a comment or processing instruction
    // between them starts a new one. Text of white space alone is left out, but " x " keeps its
    // blanks. X="2" replaces x="1" in its place, and the empty y disappears.
    const Case cases[] = {
        {"<r>a<![CDATA[b]]>c</r>", "doc:XML Document(el:r(text:[abc]))"},
        {"<r>\r\n  <a> x </a>\r\n  <b/>\r\n</r>", "doc:XML Document(el:r(el:a(text:[ x ]) el:b))"},
        {"<r x=\"1\" y=\"\" X=\"2\" z=\"3\"/>", "doc:XML Document(el:r{X=2,z=3})"},
        {"<?xml version=\"1.0\"?><!--c--><r>t<?p d?>u<!--k-->v</r>",
         "doc:XML Document(pi:xml[version=\"1.0\"] comment:[c] el:r(text:[t] pi:p[d] text:[u] comment:[k] "
         "text:[v]))"},
    };
    for (const Case &c : cases) {
        const auto doc = LoadTree<TSAXDelphiParser>(c.xml);
        // Must stop the test here, as the next lines dereference the document.
        ASSERT_TRUE(doc->Document) << c.xml;
        EXPECT_EQ(Dump(*doc->Document), QString::fromLatin1(c.tree)) << c.xml;
        // Each closing tag steps back to the parent, so a finished parse ends on the document
        // node.
        EXPECT_EQ(doc->CurrentElement, doc->Document.get()) << c.xml;
    }
}

TEST(SimpleDocHandler, ReadsTheXmlDeclaration)
{
    struct Case {
        const char *xml;
        double version;
        const char *encoding;
        bool standalone;
    };
    // The target and the value of standalone are matched regardless of case, but the name Encoding
    // with a capital is not recognised. A version that is not a number gives 0. In the last case
    // the closing quote is missing and the value still counts as YES.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?><r/>", 1.0, "windows-1252", true},
        {"<?XML version='1.5' standalone='No'?><r/>", 1.5, "", false},
        {"<?xml?><r/>", 0, "", false},
        {"<?xml version=\"one\" Encoding=\"x\"?><r/>", 0, "", false},
        {"<?xml encoding=\"utf-8\" standalone=\"YES?><r/>", 0, "utf-8", true},
    };
    for (const Case &c : cases) {
        const auto doc = LoadTree<TSAXDelphiParser>(c.xml);
        EXPECT_DOUBLE_EQ(doc->XMLVersion, c.version) << c.xml;
        EXPECT_EQ(doc->Encoding, QString::fromLatin1(c.encoding)) << c.xml;
        EXPECT_EQ(doc->Standalone, c.standalone) << c.xml;
    }

    // The version is a number in the system's own format.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    // With a comma as separator, "1,5" reads as 1.5 and "1.0" is no number, which gives 0.
    EXPECT_DOUBLE_EQ(LoadTree<TSAXDelphiParser>("<?xml version=\"1,5\"?><r/>")->XMLVersion, 1.5);
    EXPECT_DOUBLE_EQ(LoadTree<TSAXDelphiParser>("<?xml version=\"1.0\"?><r/>")->XMLVersion, 0);
    // The separator is shared state that later tests would otherwise inherit. The checks above are
    // EXPECT, so a failed comparison still reaches this line.
    TestSupport::PinFormatSettings();
}

TEST(SimpleDocHandler, KeepsDeclarationsAndStartsAfreshForEachDocument)
{
    auto handler = std::make_shared<TXMLSimpleDocHandler>();
    TSAXDelphiParser parser(handler, handler);
    TSAXInputSource first(QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE r SYSTEM \"r.dtd\" ["
                                     "<!NOTATION gif PUBLIC \"-//G\" \"g\"><!ENTITY p SYSTEM \"p.gif\" NDATA gif>]>"
                                     "<r><a/></r>"));
    parser.Parse(first);
    EXPECT_EQ(handler->DocTypeName, QStringLiteral("r"));
    EXPECT_EQ(handler->SystemId, QStringLiteral("r.dtd"));
    ASSERT_EQ(handler->Notations.size(), 1);
    EXPECT_EQ(handler->Notations.at(0).PublicId, QStringLiteral("-//G"));
    ASSERT_EQ(handler->Entities.size(), 1);
    EXPECT_EQ(handler->Entities.at(0).NotationName, QStringLiteral("gif"));

    // Same handler and parser again, with a document that declares nothing: anything kept from the
    // first would show in the checks below.
    TSAXInputSource second(QByteArray("<s/>"));
    parser.Parse(second);
    EXPECT_EQ(Dump(*handler->Document), QStringLiteral("doc:XML Document(el:s)"));
    EXPECT_TRUE(handler->Notations.isEmpty());
    EXPECT_TRUE(handler->Entities.isEmpty());
    EXPECT_FALSE(handler->Standalone);
    EXPECT_DOUBLE_EQ(handler->XMLVersion, 0);
}

TEST(ExpatBackedParser, ReplaysTheRootElementLikeTheNativeParser)
{
    // The declaration, the first comment and the last instruction stand outside the root, where
    // the two parsers differ. The bytes 0xB0 and 0x80 check that both decode alike.
    const QByteArray xml = "<?xml version=\"1.0\"?>\r\n<!-- outside -->\r\n<!DOCTYPE root>\r\n"
                           "<root a=\"1\" b=\"x &amp; y\">\r\n  <c>t&lt;u<![CDATA[<v>]]></c>\r\n  <!--in-->"
                           "<?pi data?>\r\n  <d e=\"\xB0\">\x80</d>\r\n</root>\r\n<?after x?>";
    const auto native = LoadTree<TSAXDelphiParser>(xml);
    const auto expat = LoadTree<TSAXMSParser>(xml);
    EXPECT_EQ(Dump(*expat->Document),
              QString::fromUtf8("doc:XML Document(el:root{a=1,\"b=x & y\"}(el:c(text:[t<u<v>]) comment:[in] "
                                "pi:pi[data] el:d{e=°}(text:[€])))"));
    // The native parser also reports what stands outside the root element.
    EXPECT_EQ(Dump(*native->Document),
              QString::fromUtf8("doc:XML Document(pi:xml[version=\"1.0\"] comment:[ outside ] el:root{a=1,\"b=x & y\"}"
                                "(el:c(text:[t<u<v>]) comment:[in] pi:pi[data] el:d{e=°}(text:[€])) pi:after[x])"));
    // The name from the DOCTYPE is handed over although it stands outside the root element.
    EXPECT_EQ(expat->DocTypeName, QStringLiteral("root"));
}

TEST(ExpatBackedParser, RefusedDocumentsRaiseThePlatformError)
{
    // The native parser accepts two of these: empty input gives just start and end, and for a
    // repeated attribute the later value wins.
    for (const char *xml : {"<a><b></a>", "<a>", "", "<a x='1' x='2'/>"}) {
        auto recorder = std::make_shared<TSAXRecorder>();
        TSAXMSParser parser(recorder, recorder);
        // Braces are needed: with parentheses this line would declare a function taking a
        // QByteArray named xml.
        TSAXInputSource source{QByteArray(xml)};
        EXPECT_THROW(parser.Parse(source), ESAXException) << xml;
        // The whole document is read before the first handler call, so a refused one leaves no
        // events at all, not even "start".
        EXPECT_TRUE(recorder->Log.isEmpty()) << xml;
    }
}

// The documents are Windows-1252 whatever they declare, whichever of expat's decoders reads them: its ISO 8859-1
// one differs in 0x80 to 0x9F, in 0xAA, 0xB5, 0xB7 and 0xBA in names, and in a byte-order mark.
TEST(ExpatBackedParser, ReadsEveryByteAsTheCodePageDoes)
{
    struct Case {
        QByteArray xml;
        const char *log; // nullptr: refused
    };
    // 0xB5 and 0xBA are accepted in an attribute value but refused in a name, and 0xAA is refused
    // as a name too. 0xB7 may follow the first character of a name.
    const Case cases[] = {
        {"<r a=\"\xB5\xBA\">\xE9\xB0\xFF</r>", "<r a=\u00B5\u00BA>|text[\u00E9\u00B0\u00FF]|</r>"},
        {"<r>\x80\x8A\x9F \xE9</r>", "<r>|text[\u20AC\u0160\u0178 \u00E9]|</r>"},
        {"<r\x8A>x</r\x8A>", "<r\u0160>|text[x]|</r\u0160>"},
        {"<Cr\xBApID>1</Cr\xBApID>", nullptr},
        {"<\xAA/>", nullptr},
        {"<\xB5/>", nullptr},
        {"<a\xB7/>", "<a\u00B7>|</a\u00B7>"},
        {"<\xE9t\xE9/>", "<\u00E9t\u00E9>|</\u00E9t\u00E9>"},
        {"<r a=\"\xE9\xFF\" \xC0=\"\xA0&amp;\">\xB0\xE9 x</r>", "<r a=\u00E9\u00FF \u00C0=\u00A0&>|text[\u00B0\u00E9 x]|</r>"},
        {"\xEF\xBB\xBF<r/>", nullptr},
    };
    for (const Case &c : cases) {
        auto recorder = std::make_shared<TSAXRecorder>();
        TSAXMSParser parser(recorder, recorder);
        TSAXInputSource source(c.xml);
        if (!c.log) {
            // Shown as hex, since the raw bytes would not print as readable text.
            EXPECT_THROW(parser.Parse(source), ESAXException) << c.xml.toHex().constData();
            EXPECT_TRUE(recorder->Log.isEmpty());
            continue;
        }
        EXPECT_NO_THROW(parser.Parse(source)) << c.xml.toHex().constData();
        // Cuts off "start" and the DOCTYPE entry in front and "end" behind: from six entries,
        // mid(2, 3) keeps the three of the root element.
        EXPECT_EQ(recorder->Log.mid(2, recorder->Log.size() - 3).join(QLatin1Char('|')), QString::fromUtf8(c.log))
            << c.xml.toHex().constData();
    }
}

// A document of plain ASCII, one with a Latin-1 letter and one with a byte of the code page's own are read in three
// different ways: the refusal reads the same, at the same line and column (expat gives the column of the closing
// tag's name, after the letter, which is one column in each), in a long document as in a short one.
TEST(ExpatBackedParser, RefusalsStandWhereTheyAreWhateverTheDecoder)
{
    // About 300 KB of empty elements, one per line, to move the error far into the document.
    QByteArray filler;
    for (int i = 0; i < 60000; ++i)
        filler += "<x/>\n";
    for (const QByteArray &before : {QByteArray(), filler}) {
        const int line = 3 + int(before.count('\n'));
        for (const char *letter : {"e", "\xE9", "\x80"}) {
            const QByteArray xml = "<r>" + before + "<!--" + letter + "-->\n<a>\n  <b>" + letter + "</a></r>";
            auto recorder = std::make_shared<TSAXRecorder>();
            TSAXMSParser parser(recorder, recorder);
            TSAXInputSource source(xml);
            try {
                parser.Parse(source);
                ADD_FAILURE() << "no exception for " << letter;
            } catch (const ESAXException &e) {
                EXPECT_EQ(e.Message().toStdString(),
                          QStringLiteral("mismatched tag - line %1, column 8").arg(line).toStdString())
                    << letter;
            }
            EXPECT_TRUE(recorder->Log.isEmpty());
        }
    }
}

TEST(ExpatBackedParser, ChecksNestingWithTheNativeMessages)
{
    TSAXMSParser parser;
    parser.OpenElements << QStringLiteral("outer");
    struct Case {
        const char *name;
        const char *message;
    };
    // The order matters, as the calls share one list. The refused "inner" leaves "outer" open, so
    // the second call can close it, and the third then finds nothing open.
    for (const Case &c : {Case{"inner", "Mismatched closing tag - inner - should be outer"}, Case{"outer", nullptr},
                          Case{"x", "Mismatched closing tag - x - should be absent"}}) {
        if (!c.message) {
            EXPECT_NO_THROW(parser.DoEndElement(QString::fromLatin1(c.name)));
            continue;
        }
        try {
            parser.DoEndElement(QString::fromLatin1(c.name));
            ADD_FAILURE() << "no exception for " << c.name;
        } catch (const ESAXParseException &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
            // No document is being read, so the error has no position.
            EXPECT_EQ(e.LineNumber, -1);
        }
    }
    parser.OpenElements = QStringList{"a", "b"};
    try {
        parser.DoEndDocument();
        FAIL() << "no exception";
    } catch (const ESAXParseException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Missing closing tag(s) - b, a"));
    }
}
