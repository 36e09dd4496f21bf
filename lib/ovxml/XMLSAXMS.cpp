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

struct TNode {
    TNodeType Type = ntElement;
    QString TagName;
    QString Text;
    QList<QPair<QString, QString>> Attributes;
    std::vector<std::unique_ptr<TNode>> Children;

    TNode() = default;
    TNode(const TNode &) = delete;
    TNode &operator=(const TNode &) = delete;
    // Frees the subtree without recursing over its depth.
    ~TNode()
    {
        std::vector<std::unique_ptr<TNode>> pending = std::move(Children);
        while (!pending.empty()) {
            const std::unique_ptr<TNode> node = std::move(pending.back());
            pending.pop_back();
            for (auto &child : node->Children)
                pending.push_back(std::move(child));
            node->Children.clear();
        }
    }
};

// Builds the root element's tree. Character data is joined into one text node until the next markup;
// blank text between elements is dropped, as the platform parser does by default.
struct TTreeBuilder {
    XML_Parser Handle = nullptr;
    std::unique_ptr<TNode> Root;
    std::vector<TNode *> Open;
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
        auto node = std::make_unique<TNode>();
        node->Type = ntText;
        node->Text = text;
        Open.back()->Children.push_back(std::move(node));
    }

    void AddLeaf(TNodeType type, const QString &name, const QString &text)
    {
        FlushText();
        if (Open.empty())
            return;
        auto node = std::make_unique<TNode>();
        node->Type = type;
        node->TagName = name;
        node->Text = text;
        Open.back()->Children.push_back(std::move(node));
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
        auto node = std::make_unique<TNode>();
        node->TagName = QString::fromUtf8(name);
        for (; atts && atts[0]; atts += 2)
            node->Attributes.append({QString::fromUtf8(atts[0]), QString::fromUtf8(atts[1])});
        TNode *raw = node.get();
        if (b->Open.empty())
            b->Root = std::move(node);
        else
            b->Open.back()->Children.push_back(std::move(node));
        b->Open.push_back(raw);
    }

    static void XMLCALL OnEnd(void *data, const XML_Char *)
    {
        auto *b = static_cast<TTreeBuilder *>(data);
        b->FlushText();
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

    // Depth first with a stack of open elements and their next child, not by recursion.
    struct TOpen {
        const TNode *Node;
        size_t Next;
    };
    std::vector<TOpen> open;
    TSAXAttributeList attributes;
    auto start = [&](const TNode &node) {
        switch (node.Type) {
        case ntElement:
            attributes.Clear();
            for (const auto &a : node.Attributes)
                attributes.Add(TSAXAttribute(a.first, a.second, atCData));
            DoStartElement(node.TagName, attributes);
            open.push_back({&node, 0});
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
    };

    try {
        DoStartDocument();
        DoDocument(builder.DocType);
        if (builder.Root)
            start(*builder.Root);
        while (!open.empty()) {
            TOpen &top = open.back();
            if (top.Next < top.Node->Children.size()) {
                start(*top.Node->Children[top.Next++]);
            } else {
                const TNode *node = top.Node;
                open.pop_back();
                DoEndElement(node->TagName);
            }
        }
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
