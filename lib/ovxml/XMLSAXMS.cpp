#include "lib/ovxml/XMLSAXMS.h"

#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXAtt.h"
#include "platform/rtl/Win1252.h"

#include <expat.h>

#include <memory>
#include <vector>

namespace {

// The platform parser's node kinds.
enum TNodeType { ntElement = 0, ntText = 1, ntComment = 2, ntInstruction = 5 };

// One node of the root element's tree in document order: an element's start (its attributes a run of the
// builder's list), its end, or a leaf. Walking the list in order is walking the tree depth first.
struct TEvent {
    TNodeType Type = ntElement;
    bool End = false;
    QString TagName;
    QString Text;
    qsizetype FirstAttribute = 0;
    qsizetype Attributes = 0;
};

// The nodes kept in blocks, so that a long document is never moved to grow its list.
class TEventList {
public:
    TEvent &Add()
    {
        if (FCount % BlockSize == 0)
            FBlocks.push_back(std::make_unique<TEvent[]>(BlockSize));
        TEvent &e = FBlocks.back()[size_t(FCount % BlockSize)];
        ++FCount;
        return e;
    }
    template <class Visit> void ForEach(Visit visit) const
    {
        for (qsizetype i = 0; i < FCount; ++i)
            visit(FBlocks[size_t(i / BlockSize)][size_t(i % BlockSize)]);
    }

private:
    static constexpr qsizetype BlockSize = 4096;
    std::vector<std::unique_ptr<TEvent[]>> FBlocks;
    qsizetype FCount = 0;
};

// Builds the root element's tree. Character data is joined into one text node until the next markup;
// blank text between elements is dropped, as the platform parser does by default.
struct TTreeBuilder {
    XML_Parser Handle = nullptr;
    TEventList Events;
    QList<QPair<QString, QString>> Attributes;
    // The names of the open elements, innermost last.
    std::vector<QString> Open;
    QString DocType;
    QByteArray PendingText;
    // Set when the document nests deeper than the parsers accept: the position of the refused tag.
    bool TooDeep = false;
    XML_Size TooDeepLine = 0;
    XML_Size TooDeepColumn = 0;

    void FlushText()
    {
        if (PendingText.isEmpty())
            return;
        const QString text = QString::fromUtf8(PendingText);
        PendingText.clear();
        if (Open.empty() || SysUtils::Trim(text).isEmpty())
            return;
        TEvent &e = Events.Add();
        e.Type = ntText;
        e.Text = text;
    }

    void AddLeaf(TNodeType type, const QString &name, const QString &text)
    {
        FlushText();
        if (Open.empty())
            return;
        TEvent &e = Events.Add();
        e.Type = type;
        e.TagName = name;
        e.Text = text;
    }

    static void XMLCALL OnStart(void *data, const XML_Char *name, const XML_Char **atts)
    {
        auto *b = static_cast<TTreeBuilder *>(data);
        if (qsizetype(b->Open.size()) >= XMLSAX::MaxDepth) {
            b->TooDeep = true;
            b->TooDeepLine = XML_GetCurrentLineNumber(b->Handle);
            b->TooDeepColumn = XML_GetCurrentColumnNumber(b->Handle);
            XML_StopParser(b->Handle, XML_FALSE);
            return;
        }
        b->FlushText();
        TEvent &e = b->Events.Add();
        e.TagName = QString::fromUtf8(name);
        e.FirstAttribute = b->Attributes.size();
        for (; atts && atts[0]; atts += 2)
            b->Attributes.append({QString::fromUtf8(atts[0]), QString::fromUtf8(atts[1])});
        e.Attributes = b->Attributes.size() - e.FirstAttribute;
        b->Open.push_back(e.TagName);
    }

    static void XMLCALL OnEnd(void *data, const XML_Char *)
    {
        auto *b = static_cast<TTreeBuilder *>(data);
        b->FlushText();
        TEvent &e = b->Events.Add();
        e.End = true;
        e.TagName = std::move(b->Open.back());
        b->Open.pop_back();
    }

    static void XMLCALL OnText(void *data, const XML_Char *s, int len)
    {
        static_cast<TTreeBuilder *>(data)->PendingText.append(s, len);
    }

    static void XMLCALL OnComment(void *data, const XML_Char *text)
    {
        static_cast<TTreeBuilder *>(data)->AddLeaf(ntComment, QString(), QString::fromUtf8(text));
    }

    static void XMLCALL OnInstruction(void *data, const XML_Char *target, const XML_Char *text)
    {
        static_cast<TTreeBuilder *>(data)->AddLeaf(ntInstruction, QString::fromUtf8(target), QString::fromUtf8(text));
    }

    static void XMLCALL OnDocType(void *data, const XML_Char *name, const XML_Char *, const XML_Char *, int)
    {
        static_cast<TTreeBuilder *>(data)->DocType = QString::fromUtf8(name);
    }

    // The documents are in the single-byte code page whatever they declare.
    static int XMLCALL OnUnknownEncoding(void *, const XML_Char *, XML_Encoding *info)
    {
        for (int i = 0; i < 256; ++i)
            info->map[i] = Win1252::ToUnicode(static_cast<unsigned char>(i)).unicode();
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }
};

struct TExpatParser {
    XML_Parser Handle;
    TExpatParser() : Handle(XML_ParserCreate("windows-1252")) {}
    ~TExpatParser() { XML_ParserFree(Handle); }
};

} // namespace

TSAXMSParser::TSAXMSParser(ISAXDocumentHandlerPtr documentHandler, ISAXDTDHandlerPtr dtdHandler,
                           ISAXEntityResolverPtr entityResolver, ISAXErrorHandlerPtr errorHandler)
{
    SetDocumentHandler(std::move(documentHandler));
    SetDTDHandler(std::move(dtdHandler));
    SetEntityResolver(std::move(entityResolver));
    SetErrorHandler(std::move(errorHandler));
}

TSAXMSParser::~TSAXMSParser() = default;

void TSAXMSParser::Parse(const QString &systemId)
{
    const TSAXInputSource source(systemId);
    FSystemId = systemId;
    ParseBytes(source.Data());
}

void TSAXMSParser::ParseInput(TSAXInputSource &source)
{
    ParseBytes(source.Data());
}

void TSAXMSParser::ParseBytes(const QByteArray &data)
{
    TTreeBuilder builder;
    {
        TExpatParser expat;
        if (!expat.Handle)
            throw EOutOfMemory();
        builder.Handle = expat.Handle;
        XML_SetUserData(expat.Handle, &builder);
        XML_SetUnknownEncodingHandler(expat.Handle, &TTreeBuilder::OnUnknownEncoding, nullptr);
        XML_SetElementHandler(expat.Handle, &TTreeBuilder::OnStart, &TTreeBuilder::OnEnd);
        XML_SetCharacterDataHandler(expat.Handle, &TTreeBuilder::OnText);
        XML_SetCommentHandler(expat.Handle, &TTreeBuilder::OnComment);
        XML_SetProcessingInstructionHandler(expat.Handle, &TTreeBuilder::OnInstruction);
        XML_SetStartDoctypeDeclHandler(expat.Handle, &TTreeBuilder::OnDocType);
        if (XML_Parse(expat.Handle, data.constData(), int(data.size()), XML_TRUE) == XML_STATUS_ERROR) {
            if (builder.TooDeep)
                throw ESAXException(QStringLiteral("%1 - line %2, column %3")
                                        .arg(XMLSAX::TooDeepError())
                                        .arg(builder.TooDeepLine)
                                        .arg(builder.TooDeepColumn));
            throw ESAXException(QStringLiteral("%1 - line %2, column %3")
                                    .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(expat.Handle))))
                                    .arg(XML_GetCurrentLineNumber(expat.Handle))
                                    .arg(XML_GetCurrentColumnNumber(expat.Handle)));
        }
    }

    TSAXAttributeList attributes;
    try {
        DoStartDocument();
        DoDocument(builder.DocType);
        builder.Events.ForEach([&](const TEvent &node) {
            if (node.End) {
                DoEndElement(node.TagName);
                return;
            }
            switch (node.Type) {
            case ntElement:
                attributes.Clear();
                for (qsizetype a = node.FirstAttribute; a < node.FirstAttribute + node.Attributes; ++a) {
                    const auto &pair = builder.Attributes.at(a);
                    attributes.Add(TSAXAttribute(pair.first, pair.second, atCData));
                }
                DoStartElement(node.TagName, attributes);
                break;
            case ntText:
                DoText(node.Text);
                break;
            case ntComment:
                DoComment(node.Text);
                break;
            case ntInstruction:
                DoInstruction(node.TagName, node.Text);
                break;
            }
        });
        DoEndDocument();
    } catch (const ESAXParseException &e) {
        FErrorHandler->FatalError(e);
    }
}

void TSAXMSParser::DoStartDocument()
{
    OpenElements.clear();
    FDocumentHandler->StartDocument();
}

void TSAXMSParser::DoDocument(const QString &docType)
{
    FDTDHandler->DocumentType(docType, QString(), QString());
}

void TSAXMSParser::DoEndDocument()
{
    const QString missing = XMLSAX::MissingTagsError(OpenElements);
    if (!missing.isEmpty())
        Error(missing);
    FDocumentHandler->EndDocument();
}

void TSAXMSParser::DoStartElement(const QString &name, const ISAXAttributeList &attributes)
{
    OpenElements.append(name);
    FDocumentHandler->StartElement(name, attributes);
}

void TSAXMSParser::DoEndElement(const QString &name)
{
    const QString mismatch = XMLSAX::ClosingTagError(OpenElements, name);
    if (!mismatch.isEmpty())
        Error(mismatch);
    OpenElements.removeLast();
    FDocumentHandler->EndElement(name);
}

void TSAXMSParser::DoText(const QString &text)
{
    FDocumentHandler->Characters(text);
}

void TSAXMSParser::DoComment(const QString &text)
{
    FDocumentHandler->Comment(text);
}

void TSAXMSParser::DoInstruction(const QString &target, const QString &data)
{
    FDocumentHandler->ProcessingInstruction(target, data);
}

void TSAXMSParser::DoEntity(const QString &name, const QString &publicId, const QString &systemId,
                            const QString &notation)
{
    FDTDHandler->UnparsedEntityDeclaration(name, publicId, systemId, notation);
}

void TSAXMSParser::DoNotation(const QString &name, const QString &publicId, const QString &systemId)
{
    FDTDHandler->NotationDeclaration(name, publicId, systemId);
}

void TSAXMSParser::Error(const QString &message)
{
    throw ESAXParseException(message, FPublicId, FSystemId, -1, -1);
}
