#pragma once
// The alternative SAX parser: a platform XML parser reads the whole document into its own node tree, which is
// then replayed as handler calls, root element only.

#include "lib/ovxml/XMLSAXI.h"

#include <QStringList>

class TSAXMSParser : public TSAXCustomParser {
public:
    TSAXMSParser(ISAXDocumentHandlerPtr documentHandler = nullptr, ISAXDTDHandlerPtr dtdHandler = nullptr,
                 ISAXEntityResolverPtr entityResolver = nullptr, ISAXErrorHandlerPtr errorHandler = nullptr);
    ~TSAXMSParser() override;

    // Reads the named file; a document the platform parser refuses raises its error unchanged.
    void Parse(const QString &systemId) override;
    using TSAXCustomParser::Parse;

    void DoStartDocument();
    void DoDocument(const QString &docType);
    void DoEndDocument();
    void DoStartElement(const QString &name, const ISAXAttributeList &attributes);
    void DoEndElement(const QString &name);
    void DoText(const QString &text);
    void DoComment(const QString &text);
    void DoInstruction(const QString &target, const QString &data);
    void DoEntity(const QString &name, const QString &publicId, const QString &systemId, const QString &notation);
    void DoNotation(const QString &name, const QString &publicId, const QString &systemId);
    // ESAXParseException with the document's identifiers and no position (-1).
    [[noreturn]] void Error(const QString &message);

    QStringList OpenElements;

protected:
    void ParseInput(TSAXInputSource &source) override;

private:
    void ParseBytes(const QByteArray &data);
};
