// Documents from outside may be deep or wide: both parsers and the element tree must take them in time
// linear in the input and without recursing over their depth.
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXAtt.h"
#include "lib/ovxml/XMLSAXMS.h"
#include "lib/ovxml/XMLSimpleDoc.h"

#include "tests/lib/ovxml/SAXRecorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// depth elements <a>, each opened on a line of its own and holding the text "t" before its child.
QByteArray Nested(int depth)
{
    QByteArray xml;
    xml.reserve(depth * 12);
    for (int i = 0; i < depth; ++i)
        xml += "<a>t\n";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

// Walks down the first child element of each level; the depth reached and every level's text must match.
int DepthOf(const TXMLElement &document)
{
    int depth = 0;
    const TXMLElement *node = &document;
    for (;;) {
        const TXMLElement *next = nullptr;
        for (int i = 0; i < node->Children.Count(); ++i) {
            const TXMLElement *child = node->Children.Items(i);
            if (child->ElementType == xtElement && !next)
                next = child;
            else if (child->ElementType == xtText && child->Text != QLatin1String("t\n"))
                return -1;
        }
        if (!next)
            return depth;
        if (next->Parent != node)
            return -1;
        node = next;
        ++depth;
    }
}

// One tag with count attributes n0..n<count-1>, then N5 again (replacing n5, other case) and N7 empty (removing
// n7), so the later value of a name wins and an empty one takes the name away.
QByteArray Wide(int count)
{
    QByteArray xml = "<w";
    for (int i = 0; i < count; ++i)
        xml += " n" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"";
    return xml + " N5=\"later\" N7=\"\"/>";
}

// Looks every attribute up by name while the list is handed over.
class TLookupHandler : public TSAXHandlerBase {
public:
    int Length = 0;
    int Found = 0;
    QString ValueOfN5;
    void StartElement(const QString &, const ISAXAttributeList &attributes) override
    {
        Length = attributes.Length();
        for (int i = 0; i < attributes.Length(); ++i)
            Found += attributes.ValueByName(attributes.Name(i)) == attributes.Value(i);
        ValueOfN5 = attributes.ValueByName(QStringLiteral("n5"));
    }
};

} // namespace

TEST(XMLLimits, HundredThousandNestedElementsBuildNormaliseAndFree)
{
    const QByteArray xml = Nested(int(XMLSAX::MaxDepth));
    {
        const auto doc = LoadTree<TSAXDelphiParser>(xml);
        EXPECT_EQ(DepthOf(*doc->Document), XMLSAX::MaxDepth);
        EXPECT_EQ(doc->CurrentElement, doc->Document.get());
        doc->Normalise();
        EXPECT_EQ(DepthOf(*doc->Document), XMLSAX::MaxDepth);
    }
    {
        const auto doc = LoadTree<TSAXMSParser>(xml);
        EXPECT_EQ(DepthOf(*doc->Document), XMLSAX::MaxDepth);
    }
    // A tree made by hand is freed without recursion too.
    auto root = std::make_unique<TXMLElement>(nullptr, xtDocument, QStringLiteral("XML Document"), QString(), nullptr);
    TXMLElement *node = root.get();
    for (int i = 0; i < 300000; ++i)
        node = node->Children.Add(std::make_unique<TXMLElement>(node, xtElement, QStringLiteral("a"), QString(), nullptr));
    root.reset();
}

TEST(XMLLimits, DeeperNestingIsRefusedWithLineAndColumn)
{
    const QByteArray xml = Nested(int(XMLSAX::MaxDepth) + 1);
    const QString expected = QStringLiteral("Elements nested too deeply - more than 100000 levels");
    {
        auto recorder = std::make_shared<TSAXRecorder>();
        TSAXDelphiParser parser(recorder);
        TSAXInputSource source(xml);
        try {
            parser.Parse(source);
            FAIL() << "no exception";
        } catch (const ESAXParseException &e) {
            EXPECT_EQ(e.Message(), expected);
            EXPECT_EQ(e.LineNumber, 100001);
            EXPECT_EQ(e.ColumnNumber, 3);
        }
        // Nothing reaches the handler after the error.
        EXPECT_EQ(recorder->Log.last(), QStringLiteral("text[t\n]"));
    }
    {
        auto handler = std::make_shared<TXMLSimpleDocHandler>();
        TSAXMSParser parser(handler, handler);
        TSAXInputSource source(xml);
        EXPECT_EQ(TestSupport::MessageOf([&] { parser.Parse(source); }), expected + " - line 100001, column 0");
    }
}

TEST(XMLLimits, FortyThousandAttributesKeepTheLaterValueOfAName)
{
    const int count = 40000;
    const QByteArray xml = Wide(count);
    for (const bool native : {true, false}) {
        SCOPED_TRACE(native ? "native" : "expat");
        const auto doc = native ? LoadTree<TSAXDelphiParser>(xml) : LoadTree<TSAXMSParser>(xml);
        const TStringList &attributes = doc->Document->Children.Items(0)->Attributes;
        ASSERT_EQ(attributes.Count(), count - 1);
        EXPECT_EQ(attributes[5], QStringLiteral("N5=later"));
        EXPECT_EQ(attributes[6], QStringLiteral("n6=v6"));
        EXPECT_EQ(attributes[7], QStringLiteral("n8=v8"));
        EXPECT_EQ(attributes[count - 2], QStringLiteral("n39999=v39999"));
        EXPECT_EQ(attributes.IndexOfName(QStringLiteral("n7")), -1);
    }

    // The native parser hands over the list already settled; the expat one as written, found by first name.
    auto lookups = std::make_shared<TLookupHandler>();
    TSAXDelphiParser native(lookups);
    TSAXInputSource source(xml);
    native.Parse(source);
    EXPECT_EQ(lookups->Length, count - 1);
    EXPECT_EQ(lookups->Found, count - 1);
    EXPECT_EQ(lookups->ValueOfN5, QStringLiteral("later"));

    TSAXMSParser expat(lookups);
    expat.Parse(source);
    EXPECT_EQ(lookups->Length, count + 2);
    EXPECT_EQ(lookups->ValueOfN5, QStringLiteral("v5"));
}

TEST(XMLLimits, TwoHundredThousandNeighbouringTextPiecesBecomeOne)
{
    const int pieces = 200000;
    QByteArray xml = "<r><x/>";
    QString expected;
    for (int i = 0; i < pieces / 2; ++i) {
        xml += "a" + QByteArray::number(i % 10) + "<![CDATA[<b>]]>";
        expected += QStringLiteral("a%1<b>").arg(i % 10);
    }
    xml += "<!--c-->z</r>";
    const auto doc = LoadTree<TSAXDelphiParser>(xml);
    const TXMLElement &r = *doc->Document->Children.Items(0);
    ASSERT_EQ(r.Children.Count(), 4);
    EXPECT_EQ(r.Children.Items(0)->Name, QStringLiteral("x"));
    EXPECT_EQ(r.Children.Items(1)->ElementType, xtText);
    EXPECT_EQ(r.Children.Items(1)->Text, expected);
    EXPECT_EQ(r.Children.Items(2)->ElementType, xtComment);
    EXPECT_EQ(r.Children.Items(3)->Text, QStringLiteral("z"));

    // Runs in several places of one list, made through the handler's own calls.
    TXMLSimpleDocHandler handler;
    handler.StartDocument();
    for (int run = 0; run < 4; ++run) {
        for (int i = 0; i < pieces / 4; ++i)
            handler.Characters(QStringLiteral("p"));
        handler.Comment(QString::number(run));
    }
    handler.EndDocument();
    const TXMLElementList &top = handler.Document->Children;
    ASSERT_EQ(top.Count(), 8);
    for (int run = 0; run < 4; ++run) {
        EXPECT_EQ(top.Items(2 * run)->Text, QString(pieces / 4, QLatin1Char('p')));
        EXPECT_EQ(top.Items(2 * run + 1)->Text, QString::number(run));
    }
}

// The expat-backed parser holds the whole tree before its first call: texts and attribute values of every
// length, joined text longer than its storage blocks, and a second document read right after the first (on
// storage the first gave back) must all come back whole and in order.
TEST(XMLLimits, ExpatBackedParserHandsBackLongDocumentsWholeAndInOrder)
{
    QByteArray xml = "<rows>\n";
    QStringList expected{QStringLiteral("start"), QStringLiteral("DOCTYPE ||"), QStringLiteral("<rows>")};
    for (int i = 0; i < 6000; ++i) {
        const QByteArray value(i % 97, char('a' + i % 26));
        const QByteArray text = QByteArray::number(i) + QByteArray(i % 300, 'x');
        xml += "  <row n=\"" + QByteArray::number(i) + "\" v=\"" + value + "\">" + text + "</row>\n";
        expected << QStringLiteral("<row n=%1 v=%2>").arg(i).arg(QString::fromLatin1(value))
                 << QStringLiteral("text[%1]").arg(QString::fromLatin1(text)) << QStringLiteral("</row>");
        if (i == 3000) {
            // Pieces joined across the storage block they started in, and longer than a block.
            QByteArray pieces = "<long>";
            QString joined;
            for (int p = 0; p < 40000; ++p) {
                pieces += "abcdefgh<![CDATA[&]]>";
                joined += QStringLiteral("abcdefgh&");
            }
            xml += pieces + "</long>\n";
            expected << QStringLiteral("<long>") << QStringLiteral("text[%1]").arg(joined) << QStringLiteral("</long>");
        }
    }
    xml += "</rows>\n";
    expected << QStringLiteral("</rows>") << QStringLiteral("end");

    for (int round = 0; round < 2; ++round) {
        auto recorder = std::make_shared<TSAXRecorder>();
        TSAXMSParser parser(recorder, recorder);
        TSAXInputSource source(xml);
        parser.Parse(source);
        ASSERT_EQ(recorder->Log.size(), expected.size()) << "round " << round;
        for (qsizetype i = 0; i < expected.size(); ++i)
            ASSERT_EQ(recorder->Log.at(i), expected.at(i)) << "round " << round << ", call " << i;
    }
}
