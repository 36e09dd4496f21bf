/*
 * Implements what the parsers share: exceptions that carry an inner message or a position,
 * documents loaded whole into memory, a do-nothing handler and the parser base. A parse by system
 * identifier asks the entity resolver for a source, falls back to a file of that name, records the
 * source's identifiers and passes it to the subclass's ParseInput. The setters put the one shared
 * handler in place of null, so these steps and the subclasses can call handlers without checking.
 */
#include "lib/ovxml/XMLSAXI.h"

#include <QBuffer>
#include <QFile>

ESAXException::ESAXException(const QString &message) : Exception(message) {}

// The inner text is copied, so the inner exception need not outlive this one. With an inner "Disk
// full" and no message of its own, Message gives "Disk full"; with the message "Bad file", Message
// gives that and InnerMessage still "Disk full".
ESAXException::ESAXException(const QString &message, const Exception &inner)
    : Exception(message.isEmpty() ? inner.Message() : message), FHasInner(true), FInnerMessage(inner.Message())
{
}

ESAXException::ESAXException(const Exception &inner) : ESAXException(QString(), inner) {}

ESAXParseException::ESAXParseException(const QString &message, const QString &publicId, const QString &systemId,
                                       int lineNumber, int columnNumber)
    : ESAXException(message), PublicId(publicId), SystemId(systemId), LineNumber(lineNumber), ColumnNumber(columnNumber)
{
}

ESAXParseException::ESAXParseException(const QString &message, const QString &publicId, const QString &systemId,
                                       int lineNumber, int columnNumber, const Exception &inner)
    : ESAXException(message, inner), PublicId(publicId), SystemId(systemId), LineNumber(lineNumber),
      ColumnNumber(columnNumber)
{
}

// Takes the position out of the locator at once, so the exception stays usable after the parser
// has moved on or gone.
ESAXParseException::ESAXParseException(const QString &message, const ISAXLocator &locator)
    : ESAXParseException(message, locator.PublicId(), locator.SystemId(), locator.LineNumber(), locator.ColumnNumber())
{
}

ESAXParseException::ESAXParseException(const QString &message, const ISAXLocator &locator, const Exception &inner)
    : ESAXParseException(message, locator.PublicId(), locator.SystemId(), locator.LineNumber(), locator.ColumnNumber(),
                         inner)
{
}

EParserUnfinished::EParserUnfinished() : Exception(QStringLiteral("Unfinished")) {}

// ---------------------------------------------------------------------------------------------------------------

TSAXInputSource::TSAXInputSource(QIODevice &stream)
{
    CreateCommon(stream);
}

TSAXInputSource::TSAXInputSource(const QByteArray &content) : FData(content) {}

TSAXInputSource::TSAXInputSource(const QString &fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.exists())
        throw ESAXException(QStringLiteral("Cannot load URI - ") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ESAXException(QStringLiteral("Cannot load URI - ") + fileName);
    CreateCommon(file);
}

std::unique_ptr<TSAXInputSource> TSAXInputSource::CreateURI(const QString &fileName)
{
    return std::make_unique<TSAXInputSource>(fileName);
}

void TSAXInputSource::CreateCommon(QIODevice &stream)
{
    // A seekable device is read from its start wherever the caller left it; a sequential one
    // cannot go back, so its content begins at the next unread byte.
    if (!stream.isSequential())
        stream.seek(0);
    FData = stream.readAll();
    Position = 0;
}

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<TSAXInputSource> TSAXHandlerBase::ResolveEntity(const QString &, const QString &)
{
    // Makes Parse fall back to reading the system identifier as a file name.
    return nullptr;
}
void TSAXHandlerBase::DocumentType(const QString &, const QString &, const QString &) {}
void TSAXHandlerBase::NotationDeclaration(const QString &, const QString &, const QString &) {}
void TSAXHandlerBase::UnparsedEntityDeclaration(const QString &, const QString &, const QString &, const QString &) {}
void TSAXHandlerBase::SetDocumentLocator(ISAXLocator *) {}
void TSAXHandlerBase::StartDocument() {}
void TSAXHandlerBase::EndDocument() {}
void TSAXHandlerBase::StartElement(const QString &, const ISAXAttributeList &) {}
void TSAXHandlerBase::EndElement(const QString &) {}
void TSAXHandlerBase::Characters(const QString &) {}
void TSAXHandlerBase::IgnorableWhiteSpace(const QString &) {}
void TSAXHandlerBase::ProcessingInstruction(const QString &, const QString &) {}
void TSAXHandlerBase::Comment(const QString &) {}
void TSAXHandlerBase::Warning(const ESAXParseException &) {}
void TSAXHandlerBase::Error(const ESAXParseException &) {}
void TSAXHandlerBase::FatalError(const ESAXParseException &e)
{
    throw e;
}

namespace XMLSAXI {
std::shared_ptr<TSAXHandlerBase> HandlerBase()
{
    // Made once on first use and then shared by all parsers, across threads too, so
    // TSAXHandlerBase must hold no state.
    static const std::shared_ptr<TSAXHandlerBase> instance = std::make_shared<TSAXHandlerBase>();
    return instance;
}
} // namespace XMLSAXI

// ---------------------------------------------------------------------------------------------------------------

TSAXCustomParser::TSAXCustomParser()
{
    // Null makes each setter store the shared handler, so no handler pointer is null from here on.
    // Virtual calls in a constructor reach this class's setters, not a subclass's override.
    SetEntityResolver(nullptr);
    SetDTDHandler(nullptr);
    SetDocumentHandler(nullptr);
    SetErrorHandler(nullptr);
}

TSAXCustomParser::~TSAXCustomParser() = default;

void TSAXCustomParser::SetEntityResolver(ISAXEntityResolverPtr value)
{
    FEntityResolver = value ? std::move(value) : XMLSAXI::HandlerBase();
}

void TSAXCustomParser::SetDTDHandler(ISAXDTDHandlerPtr value)
{
    FDTDHandler = value ? std::move(value) : XMLSAXI::HandlerBase();
}

void TSAXCustomParser::SetDocumentHandler(ISAXDocumentHandlerPtr value)
{
    FDocumentHandler = value ? std::move(value) : XMLSAXI::HandlerBase();
}

void TSAXCustomParser::SetErrorHandler(ISAXErrorHandlerPtr value)
{
    FErrorHandler = value ? std::move(value) : XMLSAXI::HandlerBase();
}

void TSAXCustomParser::Parse(const QString &systemId)
{
    // The source is owned here until ParseSource returns, so nothing may keep a reference to it
    // past the parse.
    std::unique_ptr<TSAXInputSource> source = FEntityResolver->ResolveEntity(QString(), systemId);
    if (!source)
        source = TSAXInputSource::CreateURI(systemId);
    ParseSource(*source);
}

void TSAXCustomParser::ParseSource(TSAXInputSource &source)
{
    // Set before ParseInput, so that handlers asking the locator during the parse see this
    // document's identifiers.
    FPublicId = source.PublicId;
    FSystemId = source.SystemId;
    ParseInput(source);
}
