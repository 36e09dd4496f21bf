/*
 * Makes SAX parses comparable as plain text. TSAXRecorder adds a line to Log for each callback in
 * the order received, so comparing Log with an expected list checks content and sequence together.
 * The PrintTo overloads make a mismatch readable, and LoadTree covers tests that need the built
 * tree instead.
 */
#pragma once
// Shared by the parser tests: a handler that writes every SAX call it receives as one line, so a test compares a
// whole parse at once, and the element tree a parser builds.

#include "lib/ovxml/XMLSAXI.h"
#include "lib/ovxml/XMLSimpleDoc.h"

#include <QStringList>

#include <memory>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must be in the namespace
// of the Qt types, which these macros open if Qt was built with one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}
QT_END_NAMESPACE

class TSAXRecorder : public TSAXHandlerBase {
public:
    // Nothing here clears the log, so a recorder used for a second parse appends to the first.
    QStringList Log;

    void DocumentType(const QString &name, const QString &publicId, const QString &systemId) override
    {
        Log << QStringLiteral("DOCTYPE %1|%2|%3").arg(name, publicId, systemId);
    }
    void NotationDeclaration(const QString &name, const QString &publicId, const QString &systemId) override
    {
        Log << QStringLiteral("NOTATION %1|%2|%3").arg(name, publicId, systemId);
    }
    void UnparsedEntityDeclaration(const QString &name, const QString &publicId, const QString &systemId,
                                   const QString &notationName) override
    {
        Log << QStringLiteral("UNPARSED %1|%2|%3|%4").arg(name, publicId, systemId, notationName);
    }
    void StartDocument() override { Log << QStringLiteral("start"); }
    void EndDocument() override { Log << QStringLiteral("end"); }
    void StartElement(const QString &name, const ISAXAttributeList &attributes) override
    {
        QStringList atts;
        // Attributes are logged in list order with unquoted values, for example <e a=1 b=2>.
        for (int i = 0; i < attributes.Length(); ++i)
            atts << attributes.Name(i) + QLatin1Char('=') + attributes.Value(i);
        Log << QStringLiteral("<%1%2>").arg(name, atts.isEmpty() ? QString()
                                                                 : QLatin1Char(' ') + atts.join(QLatin1Char(' ')));
    }
    void EndElement(const QString &name) override { Log << QStringLiteral("</%1>").arg(name); }
    void Characters(const QString &text) override { Log << QStringLiteral("text[%1]").arg(text); }
    void ProcessingInstruction(const QString &target, const QString &data) override
    {
        Log << QStringLiteral("PI %1|%2").arg(target, data);
    }
    void Comment(const QString &text) override { Log << QStringLiteral("comment[%1]").arg(text); }
};

// The element tree a parser builds from the bytes.
template <class Parser> std::shared_ptr<TXMLSimpleDocHandler> LoadTree(const QByteArray &xml)
{
    auto handler = std::make_shared<TXMLSimpleDocHandler>();
    // One object serves as both handler arguments. It is shared, so the tree outlives the parser
    // and source, which end with this function.
    Parser parser(handler, handler);
    TSAXInputSource source(xml);
    parser.Parse(source);
    return handler;
}
