#include "lib/ovxml/XMLSAXMS.h"

#include "lib/ovxml/BasePrsr.h"
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXAtt.h"
#include "platform/rtl/Win1252.h"

#include <expat.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The documents are in the single-byte code page whatever they declare.
int XMLCALL OnUnknownEncoding(void *, const XML_Char *, XML_Encoding *info)
{
    for (int i = 0; i < 256; ++i)
        info->map[i] = Win1252::ToUnicode(static_cast<unsigned char>(i)).unicode();
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Expat's own ISO 8859-1 decoder is faster than one for a code page of ours, and reads the same as the code page
// except for the bytes 0x80 to 0x9F (other characters), 0xAA, 0xB5, 0xB7 and 0xBA (which it takes as letters of
// names) and a byte-order mark. A document without any of these is read through it.
// How a document is given to expat. Plain ASCII (the bytes 1 to 127) reads the same in every one of these and in
// UTF-8, expat's own, in which it hands texts over without converting them; a document whose bytes of 0x80 or more
// all read the same in ISO 8859-1 and the code page, and without a zero byte, is given to it converted to UTF-8,
// which reads the same too (a character is a column either way). Anything else goes through one of its decoders.
enum class TCoding { Ascii, Latin1ToUtf8, Latin1, CodePage };

struct TCodingOf {
    TCoding Coding;
    qsizetype HighBytes; // of 0x80 or more: one more byte each in UTF-8
};

TCodingOf CodingOf(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype size = data.size();
    if (size > 0 && bytes[0] >= 0x80)
        return {TCoding::CodePage, 0};
    const auto differs = [](unsigned char b) {
        return (b & 0xE0) == 0x80 || b == 0xAA || b == 0xB5 || b == 0xB7 || b == 0xBA;
    };
    qsizetype high = 0;
    // Bit 7 of a byte of zero is set for a zero byte of the word (and for no other where there is none).
    quint64 zero = 0;
    const auto zeroBytes = [](quint64 word) {
        return (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
    };
    qsizetype at = 0;
    // Eight bytes at a time; only a word with a byte of 0x80 or more is looked at byte by byte.
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, bytes + at, 8);
        zero |= zeroBytes(word);
        if ((word & 0x8080808080808080ULL) == 0)
            continue;
        for (qsizetype i = at; i < at + 8; ++i) {
            if (differs(bytes[i]))
                return {TCoding::CodePage, 0};
            high += bytes[i] >= 0x80;
        }
    }
    for (; at < size; ++at) {
        if (differs(bytes[at]))
            return {TCoding::CodePage, 0};
        high += bytes[at] >= 0x80;
        zero |= bytes[at] == 0;
    }
    // Expat takes a length in an int.
    if (zero || size + high > std::numeric_limits<int>::max())
        return {TCoding::Latin1, high};
    return {high ? TCoding::Latin1ToUtf8 : TCoding::Ascii, high};
}

XML_Parser CreateParser(TCoding coding)
{
    switch (coding) {
    case TCoding::Ascii:
    case TCoding::Latin1ToUtf8:
        return XML_ParserCreate("UTF-8");
    case TCoding::Latin1:
        return XML_ParserCreate("ISO-8859-1");
    case TCoding::CodePage:
        break;
    }
    return XML_ParserCreate("windows-1252");
}

// ISO 8859-1 bytes as UTF-8 at To, which has room for them; the length written.
qsizetype Latin1ToUtf8(const char *from, qsizetype size, char *to)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(from);
    char *out = to;
    qsizetype at = 0;
    while (at < size) {
        // ASCII eight bytes at a time.
        if (at + 8 <= size) {
            quint64 word;
            std::memcpy(&word, bytes + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                std::memcpy(out, &word, 8);
                out += 8;
                at += 8;
                continue;
            }
        }
        const unsigned char b = bytes[at++];
        if (b < 0x80) {
            *out++ = char(b);
        } else {
            *out++ = char(0xC0 | (b >> 6));
            *out++ = char(0x80 | (b & 0x3F));
        }
    }
    return out - to;
}

// Blocks of the trees of finished parses, kept for the next parse, so that a large document does not fault
// fresh pages in and have them zeroed for every node it holds. Up to HotBlocks stay as they are, up to
// LazyBlocks more are handed to the system as free to take back (MADV_FREE: under memory pressure it takes them
// without swapping; a block is always written before it is read, so one taken back serves as well), the rest
// are unmapped.
class TTreeBlocks {
public:
    static constexpr size_t BlockSize = 256 * 1024;

    static TTreeBlocks &Pool()
    {
        static auto *pool = new TTreeBlocks; // never destroyed: a parse may end during the process's exit
        return *pool;
    }

    char *Take()
    {
        {
            const std::lock_guard<std::mutex> lock(FLock);
            std::vector<char *> &from = FHot.empty() ? FLazy : FHot;
            if (!from.empty()) {
                char *block = from.back();
                from.pop_back();
                return block;
            }
        }
        void *block = mmap(nullptr, BlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<char *>(block);
    }

    void Give(const std::vector<char *> &blocks)
    {
        const std::lock_guard<std::mutex> lock(FLock);
        for (char *block : blocks) {
            if (FHot.size() < HotBlocks)
                FHot.push_back(block);
            else if (FLazy.size() < LazyBlocks && madvise(block, BlockSize, MADV_FREE) == 0)
                FLazy.push_back(block);
            else
                munmap(block, BlockSize);
        }
    }

private:
    static constexpr size_t HotBlocks = 64;    // 16 MB
    static constexpr size_t LazyBlocks = 2048; // 512 MB
    std::mutex FLock;
    std::vector<char *> FHot;
    std::vector<char *> FLazy;
};

// The pool's blocks one parse holds, given back when it ends.
class TBlockHold {
public:
    TBlockHold() = default;
    ~TBlockHold() { TTreeBlocks::Pool().Give(FBlocks); }
    TBlockHold(const TBlockHold &) = delete;
    TBlockHold &operator=(const TBlockHold &) = delete;

    char *Take()
    {
        FBlocks.reserve(FBlocks.size() + 1);
        FBlocks.push_back(TTreeBlocks::Pool().Take());
        return FBlocks.back();
    }

private:
    std::vector<char *> FBlocks;
};

// The platform parser's node kinds; ntEnd marks an element's end.
enum TNodeType : quint32 { ntElement = 0, ntText = 1, ntComment = 2, ntInstruction = 5, ntEnd = 7 };

// A count or length of a node, kept in 32 bits; a longer one stands in the builder's list of long lengths.
constexpr quint32 LongLength = 0xFFFFFFFF;

// One node of the root element's tree in document order: an element's start, its end, or a leaf. Walking the
// list in order is walking the tree depth first. The kind is in the low three bits of Word, the name (an index
// into the builder's table of distinct names) above them. An element's start holds how many attributes it has
// (the next ones of the builder's list), a leaf the length of its text (the next run of the builder's texts).
struct TEvent {
    quint32 Word;
    quint32 Length;
    TNodeType Type() const { return TNodeType(Word & 7); }
    int Name() const { return int(Word >> 3); }
};

struct TAttributeRun {
    quint32 Name;
    quint32 Length;
};

// Items in the pool's blocks, read back in the order added.
template <class T> class TBlockList {
public:
    explicit TBlockList(TBlockHold &hold) : FHold(hold) {}
    T &Add()
    {
        if (FCount % PerBlock == 0)
            FBlocks.push_back(reinterpret_cast<T *>(FHold.Take()));
        return FBlocks.back()[size_t(FCount++ % PerBlock)];
    }
    qsizetype Count() const { return FCount; }
    const T &At(qsizetype i) const { return FBlocks[size_t(i / PerBlock)][size_t(i % PerBlock)]; }

private:
    static constexpr qsizetype PerBlock = qsizetype(TTreeBlocks::BlockSize / sizeof(T));
    TBlockHold &FHold;
    std::vector<T *> FBlocks;
    qsizetype FCount = 0;
};

// The tree's texts (attribute values, character data, comments, instructions) one after another; a text never
// spans two blocks, and one longer than a block has one of its own. Read back in the order written.
class TTextStore {
public:
    explicit TTextStore(TBlockHold &hold) : FHold(hold) {}

    // Starts a text, which grows by Append until the next Start.
    void Start() { FTextStart = FUsed; }
    void Append(const char *s, size_t length)
    {
        if (length == 0)
            return;
        if (FCapacity - FUsed < length) {
            const size_t partial = FUsed - FTextStart;
            char *block = nullptr;
            size_t capacity = TTreeBlocks::BlockSize;
            if (partial + length <= capacity) {
                block = FHold.Take();
            } else {
                capacity = 2 * (partial + length);
                FOwn.emplace_back(new char[capacity]);
                block = FOwn.back().get();
            }
            if (partial)
                std::memcpy(block, FBlocks.back().Data + FTextStart, partial);
            if (!FBlocks.empty())
                FBlocks.back().Used = FTextStart;
            FBlocks.push_back({block, 0});
            FCapacity = capacity;
            FTextStart = 0;
            FUsed = partial;
        }
        std::memcpy(FBlocks.back().Data + FUsed, s, length);
        FUsed += length;
        FBlocks.back().Used = FUsed;
    }
    // Drops the text being written.
    void Undo()
    {
        FUsed = FTextStart;
        if (!FBlocks.empty())
            FBlocks.back().Used = FUsed;
    }
    qsizetype Length() const { return qsizetype(FUsed - FTextStart); }
    const char *Text() const { return FBlocks.empty() ? "" : FBlocks.back().Data + FTextStart; }

    // The next text of the given length, in the order written. Short texts come through a cache: values and
    // texts repeat from row to row.
    QString Next(qsizetype length)
    {
        if (length == 0)
            return QString::fromUtf8("", 0);
        while (FBlocks[FReadBlock].Used - FReadAt < size_t(length)) {
            ++FReadBlock;
            FReadAt = 0;
        }
        const char *text = FBlocks[FReadBlock].Data + FReadAt;
        FReadAt += size_t(length);
        return FDecoded.Decode(text, length);
    }

private:
    struct TBlock {
        char *Data;
        size_t Used;
    };
    TBlockHold &FHold;
    std::vector<TBlock> FBlocks;
    std::vector<std::unique_ptr<char[]>> FOwn;
    size_t FCapacity = 0;
    size_t FUsed = 0;
    size_t FTextStart = 0;
    size_t FReadBlock = 0;
    size_t FReadAt = 0;
    TDecodeCache FDecoded{&FromUtf8};

    static QString FromUtf8(const char *text, qsizetype length) { return QString::fromUtf8(text, length); }
};

// Element, attribute and instruction names, each distinct name converted once and shared by every node that
// carries it.
class TNameTable {
public:
    int Intern(const char *name)
    {
        const std::string_view key(name);
        const auto found = FIds.find(key);
        if (found != FIds.end())
            return found->second;
        if (FNames.size() >= MaxNames)
            throw EOutOfMemory();
        const int id = int(FNames.size());
        FNames.push_back(QString::fromUtf8(key.data(), qsizetype(key.size())));
        FIds.emplace(std::string_view(FKeys.emplace_back(key)), id);
        return id;
    }
    // The same, trying first the name a like node had: rows of a document mostly repeat their names.
    int Intern(const char *name, int likely)
    {
        if (likely >= 0 && std::strcmp(FKeys[size_t(likely)].c_str(), name) == 0)
            return likely;
        return Intern(name);
    }
    const QString &Name(int id) const { return FNames[size_t(id)]; }

    // What a node's word holds above its kind.
    static constexpr size_t MaxNames = size_t(1) << 29;

private:
    std::vector<QString> FNames;
    std::deque<std::string> FKeys; // never moved, so the map's views stay valid
    std::unordered_map<std::string_view, int> FIds;
};

// Builds the root element's tree. Character data is joined into one text node until the next markup;
// blank text between elements is dropped, as the platform parser does by default.
struct TTreeBuilder {
    XML_Parser Handle = nullptr;
    TBlockHold Blocks;
    TBlockList<TEvent> Events{Blocks};
    TBlockList<TAttributeRun> Attributes{Blocks};
    TNameTable Names;
    TTextStore Texts{Blocks};
    // Lengths of LongLength or more, in the order their nodes come.
    std::vector<qsizetype> LongLengths;
    // The names of the open elements, innermost last.
    std::vector<int> Open;
    // The name of the last element started and of the attributes of the last elements, place by place.
    int LastStart = -1;
    std::vector<int> LastAttributes;
    QString DocType;
    bool PendingText = false;
    // Set when the document nests deeper than the parsers accept: the position of the refused tag.
    bool TooDeep = false;
    XML_Size TooDeepLine = 0;
    XML_Size TooDeepColumn = 0;

    quint32 ShortLength(qsizetype length)
    {
        if (length < qsizetype(LongLength))
            return quint32(length);
        LongLengths.push_back(length);
        return LongLength;
    }

    void AddEvent(TNodeType type, int name, qsizetype length)
    {
        TEvent &e = Events.Add();
        e.Word = (quint32(name) << 3) | type;
        e.Length = ShortLength(length);
    }

    qsizetype AddText(const char *s)
    {
        const size_t length = std::strlen(s);
        Texts.Start();
        Texts.Append(s, length);
        return qsizetype(length);
    }

    void FlushText()
    {
        if (!PendingText)
            return;
        PendingText = false;
        const char *text = Texts.Text();
        // UTF-8 keeps every character up to the space in one byte of its own, so a run of such bytes is blank.
        const bool blank = std::all_of(text, text + Texts.Length(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
        if (Open.empty() || blank)
            Texts.Undo();
        else
            AddEvent(ntText, 0, Texts.Length());
    }

    void AddLeaf(TNodeType type, const char *name, const char *text)
    {
        FlushText();
        if (Open.empty())
            return;
        const int id = name ? Names.Intern(name) : 0;
        AddEvent(type, id, AddText(text));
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
        qsizetype count = 0;
        for (; atts && atts[0]; atts += 2, ++count) {
            // The attribute in the same place of the last element that had one there.
            if (size_t(count) == b->LastAttributes.size())
                b->LastAttributes.push_back(-1);
            int &last = b->LastAttributes[size_t(count)];
            last = b->Names.Intern(atts[0], last);
            TAttributeRun &a = b->Attributes.Add();
            a.Name = quint32(last);
            a.Length = b->ShortLength(b->AddText(atts[1]));
        }
        b->LastStart = b->Names.Intern(name, b->LastStart);
        b->Open.push_back(b->LastStart);
        b->AddEvent(ntElement, b->Open.back(), count);
    }

    static void XMLCALL OnEnd(void *data, const XML_Char *)
    {
        auto *b = static_cast<TTreeBuilder *>(data);
        b->FlushText();
        b->AddEvent(ntEnd, b->Open.back(), 0);
        b->Open.pop_back();
    }

    static void XMLCALL OnText(void *data, const XML_Char *s, int len)
    {
        auto *b = static_cast<TTreeBuilder *>(data);
        if (!b->PendingText) {
            b->PendingText = true;
            b->Texts.Start();
        }
        b->Texts.Append(s, size_t(len));
    }

    static void XMLCALL OnComment(void *data, const XML_Char *text)
    {
        static_cast<TTreeBuilder *>(data)->AddLeaf(ntComment, nullptr, text);
    }

    static void XMLCALL OnInstruction(void *data, const XML_Char *target, const XML_Char *text)
    {
        static_cast<TTreeBuilder *>(data)->AddLeaf(ntInstruction, target, text);
    }

    static void XMLCALL OnDocType(void *data, const XML_Char *name, const XML_Char *, const XML_Char *, int)
    {
        static_cast<TTreeBuilder *>(data)->DocType = QString::fromUtf8(name);
    }
};

struct TExpatParser {
    XML_Parser Handle;
    explicit TExpatParser(TCoding coding)
        : Handle(CreateParser(coding))
    {
        if (Handle)
            XML_SetUnknownEncodingHandler(Handle, &OnUnknownEncoding, nullptr);
    }
    ~TExpatParser() { XML_ParserFree(Handle); }
    TExpatParser(const TExpatParser &) = delete;
    TExpatParser &operator=(const TExpatParser &) = delete;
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
        const TCodingOf coding = CodingOf(data);
        TExpatParser expat(coding.Coding);
        if (!expat.Handle)
            throw EOutOfMemory();
        builder.Handle = expat.Handle;
        XML_SetUserData(expat.Handle, &builder);
        XML_SetElementHandler(expat.Handle, &TTreeBuilder::OnStart, &TTreeBuilder::OnEnd);
        XML_SetCharacterDataHandler(expat.Handle, &TTreeBuilder::OnText);
        XML_SetCommentHandler(expat.Handle, &TTreeBuilder::OnComment);
        XML_SetProcessingInstructionHandler(expat.Handle, &TTreeBuilder::OnInstruction);
        XML_SetStartDoctypeDeclHandler(expat.Handle, &TTreeBuilder::OnDocType);
        XML_Status status = XML_STATUS_ERROR;
        if (coding.Coding == TCoding::Latin1ToUtf8) {
            // Converted straight into expat's buffer, where it would copy the document to anyway.
            const qsizetype size = data.size() + coding.HighBytes;
            if (void *buffer = XML_GetBuffer(expat.Handle, int(size))) {
                Latin1ToUtf8(data.constData(), data.size(), static_cast<char *>(buffer));
                status = XML_ParseBuffer(expat.Handle, int(size), XML_TRUE);
            }
        } else {
            status = XML_Parse(expat.Handle, data.constData(), int(data.size()), XML_TRUE);
        }
        if (status == XML_STATUS_ERROR) {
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
        qsizetype nextAttribute = 0;
        size_t nextLong = 0;
        const auto length = [&](quint32 stored) {
            return stored == LongLength ? builder.LongLengths[nextLong++] : qsizetype(stored);
        };
        for (qsizetype i = 0; i < builder.Events.Count(); ++i) {
            const TEvent &node = builder.Events.At(i);
            switch (node.Type()) {
            case ntEnd:
                DoEndElement(builder.Names.Name(node.Name()));
                break;
            case ntElement:
                for (quint32 a = 0; a < node.Length; ++a) {
                    const TAttributeRun &run = builder.Attributes.At(nextAttribute++);
                    attributes.Put(int(a), builder.Names.Name(int(run.Name)), builder.Texts.Next(length(run.Length)));
                }
                attributes.Truncate(int(node.Length));
                DoStartElement(builder.Names.Name(node.Name()), attributes);
                break;
            case ntText:
                DoText(builder.Texts.Next(length(node.Length)));
                break;
            case ntComment:
                DoComment(builder.Texts.Next(length(node.Length)));
                break;
            case ntInstruction:
                DoInstruction(builder.Names.Name(node.Name()), builder.Texts.Next(length(node.Length)));
                break;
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
    if (!XMLSAX::ClosingTagFits(OpenElements, name))
        Error(XMLSAX::ClosingTagError(OpenElements, name));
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
