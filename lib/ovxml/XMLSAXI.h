#pragma once
// The event-based parsing contract: handler interfaces, input sources, parse exceptions and the parser base
// that every parser of the system derives from.

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

enum TSAXAttributeType { atCData, atId, atIdref, atIdrefs, atNMToken, atNMTokens, atEntity, atEntities, atNotation };

// Its message is its own when that is not empty, else the inner exception's.
class ESAXException : public Exception {
public:
    explicit ESAXException(const QString &message);
    ESAXException(const QString &message, const Exception &inner);
    explicit ESAXException(const Exception &inner);

    // The braces need the two-argument constructor to stay non-explicit.
    static ESAXException CreateMsgExc(const QString &message, const Exception &inner) { return {message, inner}; }
    static ESAXException CreateExc(const Exception &inner) { return ESAXException(inner); }

    QString GetMessage() const { return Message(); }
    bool HasInner() const { return FHasInner; }
    QString InnerMessage() const { return FInnerMessage; }

private:
    // Tells an inner exception with an empty message from none at all.
    bool FHasInner = false;
    QString FInnerMessage;
};

class ISAXLocator;

// The position is kept in fields; the message never includes it.
class ESAXParseException : public ESAXException {
public:
    ESAXParseException(const QString &message, const QString &publicId, const QString &systemId, int lineNumber,
                       int columnNumber);
    ESAXParseException(const QString &message, const QString &publicId, const QString &systemId, int lineNumber,
                       int columnNumber, const Exception &inner);
    ESAXParseException(const QString &message, const ISAXLocator &locator);
    ESAXParseException(const QString &message, const ISAXLocator &locator, const Exception &inner);

    QString PublicId;
    QString SystemId;
    // -1 stands for an unknown position, as from a parser that keeps the base class's LineNumber
    // and ColumnNumber.
    int LineNumber = -1;
    int ColumnNumber = -1;
};

// Derives from Exception directly, so a catch of ESAXException lets it through.
class EParserUnfinished : public Exception {
public:
    EParserUnfinished();
};

// A private in-memory copy of a document.
class TSAXInputSource {
public:
    TSAXInputSource() = default;
    explicit TSAXInputSource(QIODevice &stream);
    explicit TSAXInputSource(const QByteArray &content);
    // Reads a local file whole; "Cannot load URI - " when it does not exist. No network access.
    explicit TSAXInputSource(const QString &fileName);
    static std::unique_ptr<TSAXInputSource> CreateURI(const QString &fileName);

    const QByteArray &Data() const { return FData; }
    // Data ignores this and gives the whole content.
    qint64 Position = 0;
    // The constructors leave both identifiers empty, the one taking a file name too. Set them
    // before the parse starts, as ParseSource copies them then.
    QString PublicId;
    QString SystemId;

private:
    void CreateCommon(QIODevice &stream);
    QByteArray FData;
};

// Positions run from 0 to Length() - 1. TSAXAttributeList raises on a position outside that and on
// an unknown name, so a handler looking for an optional attribute has to go through the positions.
class ISAXAttributeList {
public:
    virtual ~ISAXAttributeList() = default;
    virtual int Length() const = 0;
    virtual QString Name(int index) const = 0;
    virtual TSAXAttributeType AttrType(int index) const = 0;
    virtual TSAXAttributeType AttrTypeByName(const QString &name) const = 0;
    virtual QString Value(int index) const = 0;
    virtual QString ValueByName(const QString &name) const = 0;
};

class ISAXLocator {
public:
    virtual ~ISAXLocator() = default;
    virtual QString PublicId() const = 0;
    virtual QString SystemId() const = 0;
    virtual int LineNumber() const = 0;
    virtual int ColumnNumber() const = 0;
};

class ISAXEntityResolver {
public:
    virtual ~ISAXEntityResolver() = default;
    // Null means "not resolved".
    virtual std::unique_ptr<TSAXInputSource> ResolveEntity(const QString &publicId, const QString &systemId) = 0;
};

class ISAXDocumentHandler {
public:
    virtual ~ISAXDocumentHandler() = default;
    // The locator is valid during the parse only.
    virtual void SetDocumentLocator(ISAXLocator *locator) = 0;
    virtual void StartDocument() = 0;
    // TSAXMSParser skips this when a parse fails, so a handler's clean-up cannot rest on it.
    virtual void EndDocument() = 0;
    // TSAXMSParser refills one list for every element, so a handler must copy what it wants to
    // keep after the call returns.
    virtual void StartElement(const QString &name, const ISAXAttributeList &attributes) = 0;
    virtual void EndElement(const QString &name) = 0;
    virtual void Characters(const QString &text) = 0;
    // TSAXMSParser never calls this: it drops blank text while it builds its tree.
    virtual void IgnorableWhiteSpace(const QString &text) = 0;
    virtual void ProcessingInstruction(const QString &target, const QString &data) = 0;
    virtual void Comment(const QString &text) = 0;
};

class ISAXErrorHandler {
public:
    virtual ~ISAXErrorHandler() = default;
    virtual void Warning(const ESAXParseException &e) = 0;
    virtual void Error(const ESAXParseException &e) = 0;
    // TSAXMSParser passes an ESAXParseException raised while it reports events here, one thrown by
    // a handler included. If this returns, Parse returns normally although the events stopped
    // short. Malformed text does not come this way: it raises a plain ESAXException to the caller.
    virtual void FatalError(const ESAXParseException &e) = 0;
};

class ISAXDTDHandler {
public:
    virtual ~ISAXDTDHandler() = default;
    // TSAXMSParser calls this right after StartDocument even without a document type, then with an
    // empty name; the identifiers it passes are always empty.
    virtual void DocumentType(const QString &name, const QString &publicId, const QString &systemId) = 0;
    virtual void NotationDeclaration(const QString &name, const QString &publicId, const QString &systemId) = 0;
    virtual void UnparsedEntityDeclaration(const QString &name, const QString &publicId, const QString &systemId,
                                           const QString &notationName) = 0;
};

using ISAXEntityResolverPtr = std::shared_ptr<ISAXEntityResolver>;
using ISAXDocumentHandlerPtr = std::shared_ptr<ISAXDocumentHandler>;
using ISAXErrorHandlerPtr = std::shared_ptr<ISAXErrorHandler>;
using ISAXDTDHandlerPtr = std::shared_ptr<ISAXDTDHandler>;

class ISAXParser {
public:
    virtual ~ISAXParser() = default;
    virtual ISAXEntityResolverPtr EntityResolver() const = 0;
    virtual void SetEntityResolver(ISAXEntityResolverPtr value) = 0;
    virtual ISAXDTDHandlerPtr DTDHandler() const = 0;
    virtual void SetDTDHandler(ISAXDTDHandlerPtr value) = 0;
    virtual ISAXDocumentHandlerPtr DocumentHandler() const = 0;
    virtual void SetDocumentHandler(ISAXDocumentHandlerPtr value) = 0;
    virtual ISAXErrorHandlerPtr ErrorHandler() const = 0;
    virtual void SetErrorHandler(ISAXErrorHandlerPtr value) = 0;
    virtual void Parse(const QString &systemId) = 0;
    virtual void Parse(TSAXInputSource &source) = 0;
};

// Does nothing, so a handler implements only the calls it needs; FatalError raises what it is given, so a
// parser reporting to the default handler still stops.
class TSAXHandlerBase : public ISAXErrorHandler,
                        public ISAXDocumentHandler,
                        public ISAXDTDHandler,
                        public ISAXEntityResolver {
public:
    std::unique_ptr<TSAXInputSource> ResolveEntity(const QString &publicId, const QString &systemId) override;
    void DocumentType(const QString &name, const QString &publicId, const QString &systemId) override;
    void NotationDeclaration(const QString &name, const QString &publicId, const QString &systemId) override;
    void UnparsedEntityDeclaration(const QString &name, const QString &publicId, const QString &systemId,
                                   const QString &notationName) override;
    void SetDocumentLocator(ISAXLocator *locator) override;
    void StartDocument() override;
    void EndDocument() override;
    void StartElement(const QString &name, const ISAXAttributeList &attributes) override;
    void EndElement(const QString &name) override;
    void Characters(const QString &text) override;
    void IgnorableWhiteSpace(const QString &text) override;
    void ProcessingInstruction(const QString &target, const QString &data) override;
    void Comment(const QString &text) override;
    void Warning(const ESAXParseException &e) override;
    void Error(const ESAXParseException &e) override;
    void FatalError(const ESAXParseException &e) override;
};

namespace XMLSAXI {
// The shared do-nothing handler that stands in for every handler a caller leaves unset.
std::shared_ptr<TSAXHandlerBase> HandlerBase();
} // namespace XMLSAXI

// Being an ISAXLocator, a parser can pass itself to SetDocumentLocator; one that tracks its
// position overrides LineNumber and ColumnNumber, as TSAXDelphiParser does. A subclass overriding
// just one Parse overload hides the other from calls through its own type.
class TSAXCustomParser : public ISAXLocator, public ISAXParser {
public:
    TSAXCustomParser();
    ~TSAXCustomParser() override;

    ISAXEntityResolverPtr EntityResolver() const override { return FEntityResolver; }
    void SetEntityResolver(ISAXEntityResolverPtr value) override;
    ISAXDTDHandlerPtr DTDHandler() const override { return FDTDHandler; }
    void SetDTDHandler(ISAXDTDHandlerPtr value) override;
    ISAXDocumentHandlerPtr DocumentHandler() const override { return FDocumentHandler; }
    void SetDocumentHandler(ISAXDocumentHandlerPtr value) override;
    ISAXErrorHandlerPtr ErrorHandler() const override { return FErrorHandler; }
    void SetErrorHandler(ISAXErrorHandlerPtr value) override;

    // Asks the entity resolver first; without an answer the system identifier is read as a file name.
    void Parse(const QString &systemId) override;
    void Parse(TSAXInputSource &source) override { ParseSource(source); }
    virtual void ParseSource(TSAXInputSource &source);

    QString PublicId() const override { return FPublicId; }
    QString SystemId() const override { return FSystemId; }
    int LineNumber() const override { return -1; }
    int ColumnNumber() const override { return -1; }

protected:
    // ParseSource calls this with FPublicId and FSystemId already set.
    virtual void ParseInput(TSAXInputSource &source) = 0;

    // Never null: the constructor and the setters see to it, and TSAXMSParser calls through them
    // unchecked. Code assigning these fields directly must keep that.
    ISAXEntityResolverPtr FEntityResolver;
    ISAXDTDHandlerPtr FDTDHandler;
    ISAXDocumentHandlerPtr FDocumentHandler;
    ISAXErrorHandlerPtr FErrorHandler;
    // ParseSource fills both from the source. TSAXMSParser::Parse with a system identifier goes
    // round it and sets FSystemId itself.
    QString FPublicId;
    QString FSystemId;
};
