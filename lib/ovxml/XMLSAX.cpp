/*
 * Turns the bytes of an XML document into tokens and the tokens into SAX handler calls. The
 * tokenizer is pulled: NextToken reads one token and leaves its kind, text and attributes in
 * members that the next call clears. ParseInput owns the tokenizer for one run, dispatches on the
 * token kind and keeps the list of open elements against which closing tags are checked. Inside a
 * DOCTYPE's square brackets the InDTD flag sends NextToken through ReadSubset, which yields only
 * entity and notation declarations. Malformed input ends the run with an ESAXParseException
 * carrying the reader's position.
 */
#include "lib/ovxml/XMLSAX.h"

#include "lib/ovxml/ovXML.h"

#include <algorithm>
#include <cstring>

namespace {

// A line matches when its first "=" stands exactly at the name's length and the part before it
// equals the name, ignoring case. "SYSTEM=a=b" is therefore found under "system", a line without
// "=" never matches, and the first of several matches wins.
qsizetype IndexOfName(const QStringList &lines, const QString &name)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq == name.size() && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Setting an empty value removes the line, so a stored name has a non-empty value and an absent
// name reads the same as an empty one. A replaced line keeps its place in the list.
void SetValue(QStringList &lines, const QString &name, const QString &value)
{
    const qsizetype i = IndexOfName(lines, name);
    if (value.isEmpty()) {
        if (i >= 0)
            lines.removeAt(i);
    } else if (i >= 0) {
        lines[i] = name + QLatin1Char('=') + value;
    } else {
        lines.append(name + QLatin1Char('=') + value);
    }
}

} // namespace

namespace XMLSAX {

QString TooDeepError()
{
    return QStringLiteral("Elements nested too deeply - more than %1 levels").arg(MaxDepth);
}

QStringList Lines(const TNameValues &pairs)
{
    QStringList lines;
    lines.reserve(pairs.size());
    for (const auto &p : pairs)
        lines.append(p.first + QLatin1Char('=') + p.second);
    return lines;
}

QString ValueOf(const QStringList &lines, const QString &name)
{
    const qsizetype i = IndexOfName(lines, name);
    return i < 0 ? QString() : lines.at(i).mid(name.size() + 1);
}

// An empty result means the tag fits. With a and b open, closing a gives "Mismatched closing tag -
// a - should be b". Names are compared case-sensitively.
QString ClosingTagError(const QStringList &openElements, const QString &name)
{
    static const QString mismatch = QStringLiteral("Mismatched closing tag - %1 - should be %2");
    // Both texts go into one arg call, so a "%2" inside a tag name is not itself replaced.
    if (openElements.isEmpty())
        return mismatch.arg(name, QStringLiteral("absent"));
    if (openElements.last() != name)
        return mismatch.arg(name, openElements.last());
    return QString();
}

QString MissingTagsError(const QStringList &openElements)
{
    if (openElements.isEmpty())
        return QString();
    QStringList names;
    // Innermost first, the order in which the tags would have to be closed: a then b open gives
    // "b, a".
    for (qsizetype i = openElements.size() - 1; i >= 0; --i)
        names.append(openElements.at(i));
    return QStringLiteral("Missing closing tag(s) - %1").arg(names.join(QStringLiteral(", ")));
}

} // namespace XMLSAX

// ---------------------------------------------------------------------------------------------------------------

TXMLParser::TXMLParser(const QByteArray &stream, bool tagParamLines)
    : TCustomParser(stream), TagParamLines(tagParamLines)
{
    InDTD = false;
    // The base constructor has already read the first character. Going back lets NextToken, which
    // begins with NextChar, read it again as the start of the first token. Callers thus find a
    // token ready after construction and must use it before asking for the next, and malformed
    // input can already throw here.
    Rewind();
    NextToken();
}

void TXMLParser::Error(const QString &message)
{
    throw ESAXParseException(message, QString(), QString(), Line, Column);
}

// The qualified call bypasses virtual dispatch, so the error is this class's ESAXParseException
// even if a descendant overrides Error.
void TXMLParser::EndOfFile(const char *what)
{
    TXMLParser::Error(QStringLiteral("End of file encountered in %1").arg(QLatin1String(what)));
}

// With an empty "what", reaching the end is no error and the text up to there is returned.
QString TXMLParser::ExtractTo(const TCharSet &delimiters, const QString &what)
{
    const QString result = Text(ScanTo(delimiters));
    if (!what.isEmpty() && PeekChar() == '\0')
        Error(QStringLiteral("End of file encountered in %1").arg(what));
    return result;
}

QString TXMLParser::Param(const QString &name) const
{
    return XMLSAX::ValueOf(TokenParams, name);
}

void TXMLParser::SetParam(const QString &name, const QString &value)
{
    SetValue(TokenParams, name, value);
}

// FWords is scratch space shared by the DOCTYPE, tag and declaration readers, so its words have to
// be used before the next split. An unterminated quote is reported as the end of the file inside
// the construct named by "what".
void TXMLParser::SplitWords(TSpan span, const char *what)
{
    try {
        BasePrsr::ExtractParameters(FData + span.Start, span.Length, FWords, &FDecoded);
    } catch (const EParserUnfinished &) {
        EndOfFile(what);
    }
}

TXMLToken TXMLParser::NextToken()
{
    TokenText.clear();
    TokenParams.clear();
    TokenAttributes.clear();
    NextChar();
    // When ReadSubset returns false, the subset has just been closed and CurrentChar is already
    // the character after its ">", so the code below goes on without another NextChar.
    if (InDTD && ReadSubset())
        return TokenKind;

    if (CurrentChar == '\0') {
        TokenKind = toEOF;
        return TokenKind;
    }
    if (CurrentChar == '<') {
        TagType = ttOpening;
        TokenKind = toElement;
        // Only a "!" or a "?" after the "<" can start anything but an element.
        const char next = PeekChar();
        // PeekString consumes what it matches, so each reader starts just after its opening mark.
        // A "!" that introduces none of the three is left unread and the token stays an element,
        // its name beginning with "!".
        if (next == '!') {
            if (PeekString("!--"))
                TokenKind = toComment;
            else if (PeekString("![CDATA["))
                TokenKind = toCData;
            else if (PeekString("!DOCTYPE"))
                TokenKind = toDTD;
        } else if (next == '?' && PeekString("?")) {
            TokenKind = toInstruction;
        }
    } else {
        TokenKind = toText;
    }

    switch (TokenKind) {
    case toComment:
        ReadComment("-->", "comment");
        break;
    case toCData:
        ReadComment("]]>", "character data");
        break;
    case toDTD:
        ReadDocType();
        break;
    case toInstruction:
        ReadInstruction();
        break;
    case toElement:
        if (!ReadPlainTag())
            ReadTag();
        break;
    default:
        ReadText();
        break;
    }
    return TokenKind;
}

// Serves comments and character data alike. The text is taken as it stands, without the unescaping
// that ReadText does. With no terminator the whole input has been consumed, so the error points at
// its end.
void TXMLParser::ReadComment(const char *terminator, const char *what)
{
    bool found = false;
    const TSpan span = ScanPast(terminator, found);
    if (!found)
        EndOfFile(what);
    TokenText = Text(span);
}

// The words are the name, then PUBLIC with two identifiers or SYSTEM with one: note PUBLIC "p" "s"
// gives the text note and the parameters PUBLIC=p and SYSTEM=s. Missing identifiers are simply not
// set.
void TXMLParser::ReadDocType()
{
    static constexpr TCharSet delimiters(">[");
    const TSpan span = ScanTo(delimiters);
    if (PeekChar() == '\0')
        EndOfFile("DTD");
    SplitWords(span, "DTD");
    TokenText = FWords.value(0);
    const QString kind = FWords.value(1);
    if (kind == QLatin1String("PUBLIC")) {
        if (FWords.size() > 2)
            SetParam(QStringLiteral("PUBLIC"), FWords.at(2));
        if (FWords.size() > 3)
            SetParam(QStringLiteral("SYSTEM"), FWords.at(3));
    } else if (kind == QLatin1String("SYSTEM")) {
        if (FWords.size() > 2)
            SetParam(QStringLiteral("SYSTEM"), FWords.at(2));
    }
    // The scan stopped before either ">" or "[". Only the bracket opens a subset, which the
    // following NextToken calls then read.
    InDTD = NextChar() == '[';
}

void TXMLParser::ReadInstruction()
{
    static constexpr TCharSet targetEnd = TCharSet::BlanksAnd("?");
    TokenText = Text(ScanTo(targetEnd));
    if (PeekChar() == '\0')
        EndOfFile("processing instruction");
    // This also consumes the first character after the blanks. When the instruction has no data,
    // that character is the "?" of its end, which is why the search below begins one byte before
    // FPos.
    SkipBlanks();
    if (CurrentChar == '\0')
        EndOfFile("processing instruction");
    // The data starts with the character SkipBlanks stopped on and ends at the first "?>".
    const qsizetype start = FPos - 1;
    const void *hit = memmem(FData + start, size_t(FSize - start), "?>", 2);
    if (!hit) {
        // An empty delimiter set moves the reader on towards the end, so the error is reported
        // there and not at the start of the data.
        ScanTo(TCharSet());
        NextChar();
        EndOfFile("processing instruction");
    }
    const qsizetype length = static_cast<const char *>(hit) - (FData + start);
    TokenParams.append(Decode(FData + start, length));
    // The first data character is already consumed. For the data "ab", FPos is start + 1 and the
    // rest is 2 + 2 - 1 = 3 characters: b, ? and >. For empty data it is 1, the ">". Going through
    // NextChar keeps Line and Column right.
    const qsizetype rest = start + length + 2 - FPos;
    for (qsizetype i = 0; i < rest; ++i)
        NextChar();
}

// Takes the tags ReadPlainTag refuses, and raises the errors for them. Both must split and
// classify a tag alike, so a change to one belongs in the other too.
void TXMLParser::ReadTag()
{
    static constexpr TCharSet delimiters(">");
    TSpan span = ScanTo(delimiters);
    if (PeekChar() == '\0')
        EndOfFile("tag");
    // A closing tag's "/" goes before the split, which saves taking it off the name's text afterwards.
    const bool closing = span.Length > 0 && FData[span.Start] == '/';
    if (closing) {
        ++span.Start;
        --span.Length;
    }
    SplitWords(span, "tag");
    if (FWords.isEmpty())
        EndOfFile("tag");
    NextChar();

    QString name = FWords.at(0);
    if (closing) {
        // The "/" is still on the name here when blanks stood between it and the "<".
        TagType = ttClosing;
    } else if (name.startsWith(QLatin1Char('/'))) {
        TagType = ttClosing;
        name.remove(0, 1);
    }
    if (name.endsWith(QLatin1Char('/'))) {
        TagType = ttEmpty;
        name.chop(1);
    }
    // In a b="1" c="2" / the words are a, b, 1, c, 2 and /, six in all. Dropping the final "/"
    // leaves five: the name and two pairs.
    qsizetype count = FWords.size();
    if (count > 1 && FWords.at(count - 1) == QLatin1String("/")) {
        TagType = ttEmpty;
        --count;
    }
    // After the name, words must come in twos; an odd number left over means a name without a
    // value.
    if ((count - 1) % 2 != 0)
        EndOfFile("tag");
    if (count > 1) {
        // Pair i takes words 1 + 2i and 2 + 2i, so pair 0 is words 1 and 2. Only the values are
        // unescaped.
        TokenAttributes = XMLSAX::SettledPairs((count - 1) / 2, [this](qsizetype i) {
            return std::pair<QString, QString>(FWords.at(1 + 2 * i), ovXML::XMLUnEscape(FWords.at(2 + 2 * i)));
        });
        if (TagParamLines)
            TokenParams = XMLSAX::Lines(TokenAttributes);
    }
    TokenText = name;
}

// A tag that is read as ReadTag reads it, in one pass over its bytes and without a text per word: a tag that
// ends before the end of the input and without a zero byte, with a name and whole name and value pairs. Any other
// tag is left untouched (false) for ReadTag, with its errors.
bool TXMLParser::ReadPlainTag()
{
    const char *const data = FData;
    const char *const hit = static_cast<const char *>(std::memchr(data + FPos, '>', size_t(FSize - FPos)));
    if (!hit)
        return false;
    const qsizetype end = hit - data;
    const bool closing = end > FPos && data[FPos] == '/';
    // Until the tag is accepted only locals and this scratch list change. Line, Column, FPos and
    // the token members must stay untouched before the last "return false", since ReadTag then
    // starts from the same place.
    FSpans.clear();
    int lines = 0;
    qsizetype lastLF = -1;
    // The words as BasePrsr::ExtractParameters splits them.
    for (qsizetype i = FPos + (closing ? 1 : 0);;) {
        // Once the blanks are passed with i still before end, c holds the first byte of the next
        // word; a zero there means a zero byte in the tag.
        unsigned char c = 0;
        while (i < end && (c = static_cast<unsigned char>(data[i])) >= 1 && c <= 32) {
            if (c == '\n') {
                ++lines;
                lastLF = i;
            }
            ++i;
        }
        if (i >= end)
            break;
        if (c == 0)
            return false;
        // Blanks, "=" and the other kind of quote belong to a quoted value. The span leaves the
        // quotes out, and an empty value is kept as a span of length 0 so that the pairs stay
        // aligned.
        if (c == '"' || c == '\'') {
            const qsizetype start = ++i;
            for (; i < end && static_cast<unsigned char>(data[i]) != c; ++i) {
                if (data[i] == '\0')
                    return false;
                if (data[i] == '\n') {
                    ++lines;
                    lastLF = i;
                }
            }
            if (i >= end)
                return false;
            FSpans.push_back({start, i - start});
            ++i;
        } else if (c == '=') {
            FSpans.push_back({i, 1});
            ++i;
        } else {
            const qsizetype start = i;
            while (i < end && static_cast<unsigned char>(data[i]) > 32 && data[i] != '=')
                ++i;
            FSpans.push_back({start, i - start});
            // The byte that ended the word is consumed with it. An "=" right after a name thus
            // leaves no word of its own, so b="1" gives just b and 1. A line feed has to be
            // counted here because the blank loop above will no longer see it.
            if (i < end) {
                if (data[i] == '\0')
                    return false;
                if (data[i] == '\n') {
                    ++lines;
                    lastLF = i;
                }
                ++i;
            }
        }
    }
    if (FSpans.empty())
        return false;
    TSpan name = FSpans.front();
    TXMLTagType type = closing ? ttClosing : ttOpening;
    if (!closing && data[name.Start] == '/') {
        type = ttClosing;
        ++name.Start;
        --name.Length;
    }
    // For <a/> the first word is "a/", which becomes a with the type empty. The length test
    // matters because the "/" taken off above may have been the whole word.
    if (name.Length > 0 && data[name.Start + name.Length - 1] == '/') {
        type = ttEmpty;
        --name.Length;
    }
    if (name.Length == 0)
        return false;
    qsizetype count = qsizetype(FSpans.size());
    if (count > 1 && FSpans.back().Length == 1 && data[FSpans.back().Start] == '/') {
        type = ttEmpty;
        --count;
    }
    if ((count - 1) % 2 != 0)
        return false;

    // Where ScanTo and NextChar would leave the reader: on the ">".
    const qsizetype length = end - FPos;
    // Column counts the bytes since the last line feed. With the line feed at 10 and the ">" at
    // 14, bytes 11 to 13 give 3, and the ">" itself makes it 4.
    if (lines > 0) {
        Line += lines;
        Column = int(end - lastLF - 1);
    } else {
        Column += int(length);
    }
    ++Column;
    FPos = end + 1;
    CurrentChar = '>';

    TagType = type;
    TokenText = FDecoded.Decode(data + name.Start, name.Length);
    if (count > 1) {
        XMLSAX::SettlePairs(TokenAttributes, (count - 1) / 2, [this, data](qsizetype i) {
            const TSpan n = FSpans[size_t(1 + 2 * i)];
            const TSpan v = FSpans[size_t(2 + 2 * i)];
            QString value = FDecoded.Decode(data + v.Start, v.Length);
            // Unescaping is skipped for a value without "&", which keeps the text shared with the
            // cache.
            if (std::memchr(data + v.Start, '&', size_t(v.Length)))
                value = ovXML::XMLUnEscape(value);
            return std::pair<QString, QString>(FDecoded.Decode(data + n.Start, n.Length), std::move(value));
        });
        if (TagParamLines)
            TokenParams = XMLSAX::Lines(TokenAttributes);
    }
    return true;
}

// CurrentChar is already the first character of the text, hence the start at FPos - 1. The "<" is
// left for the next NextToken. Runs of blanks between elements come out as text tokens too.
void TXMLParser::ReadText()
{
    static constexpr TCharSet delimiters("<");
    const qsizetype start = FPos - 1;
    // A short run is looked through here, byte by byte, as ScanTo would take it; a longer one goes on through
    // ScanTo a block at a time.
    constexpr qsizetype shortRun = 32;
    const qsizetype limit = std::min(FSize, FPos + shortRun);
    qsizetype i = FPos;
    int lines = 0;
    qsizetype lastLF = -1;
    for (; i < limit && FData[i] != '<' && FData[i] != '\0'; ++i)
        if (FData[i] == '\n') {
            ++lines;
            lastLF = i;
        }
    // Brings the reader to the state that consuming these bytes one at a time would leave, so
    // ScanTo or the next NextChar can continue from it.
    if (i > FPos) {
        if (lines > 0) {
            Line += lines;
            Column = int(i - lastLF - 1);
        } else {
            Column += int(i - FPos);
        }
        CurrentChar = FData[i - 1];
        FPos = i;
    }
    // Reached only when the short run ended at its limit with input left. Stopping earlier means a
    // "<" or a zero byte was met, and there is nothing more to take.
    if (i == limit && i < FSize)
        ScanTo(delimiters);
    TokenText = ovXML::XMLUnEscape(FDecoded.Decode(FData + start, FPos - start));
}

// Returns true with an entity or notation token read, or false once "]" and ">" have closed the
// subset. Blanks and other markup are passed over in the loop, and anything else outside markup is
// an error.
bool TXMLParser::ReadSubset()
{
    static constexpr TCharSet markupEnd(">");
    for (;;) {
        if (CurrentChar >= 1 && CurrentChar <= 32)
            SkipBlanks();
        if (CurrentChar == '\0')
            EndOfFile("DTD");
        if (CurrentChar == '<') {
            if (PeekString("!ENTITY")) {
                ReadDeclaration(toEntity, "entity");
                return true;
            }
            if (PeekString("!NOTATION")) {
                ReadDeclaration(toNotation, "notation");
                return true;
            }
            // Other markup, such as element and attribute list declarations, is skipped without a
            // token.
            ScanTo(markupEnd);
            if (PeekChar() == '\0')
                EndOfFile("DTD");
            // The first call consumes the ">", the second reads the character after it, which the
            // loop examines next.
            NextChar();
            NextChar();
            continue;
        }
        if (CurrentChar == ']') {
            SkipBlanks();
            if (CurrentChar != '>')
                EndOfFile("DTD");
            InDTD = false;
            // Reads the character after the ">" for NextToken, which carries on with it directly.
            NextChar();
            return false;
        }
        Error(QStringLiteral("Invalid token found - %1").arg(Decode(&CurrentChar, 1)));
    }
}

// The remaining words are matched in a fixed order: PUBLIC with two identifiers, SYSTEM with one,
// NDATA with one, then a plain value. For pic SYSTEM "a.gif" NDATA gif, i goes from 1 to 3 to 5,
// which equals n, so no Value is set. For e "text" none of the keywords match and Value becomes
// text.
void TXMLParser::ReadDeclaration(TXMLToken kind, const char *what)
{
    static constexpr TCharSet delimiters(">");
    TokenKind = kind;
    const TSpan span = ScanTo(delimiters);
    if (PeekChar() == '\0')
        EndOfFile(what);
    SplitWords(span, what);
    NextChar();
    // A parameter entity's "%" is joined to its name, so % x is kept as "%x" and cannot be
    // confused with a general entity x. The size test ensures that a name remains after the
    // removal.
    if (FWords.size() > 1 && FWords.at(0) == QLatin1String("%")) {
        FWords.removeFirst();
        FWords[0].prepend(QLatin1Char('%'));
    }
    TokenText = FWords.value(0);
    const qsizetype n = FWords.size();
    qsizetype i = 1;
    if (i + 2 < n && FWords.at(i) == QLatin1String("PUBLIC")) {
        SetParam(QStringLiteral("PUBLIC"), FWords.at(i + 1));
        SetParam(QStringLiteral("SYSTEM"), FWords.at(i + 2));
        i += 3;
    }
    if (i + 1 < n && FWords.at(i) == QLatin1String("SYSTEM")) {
        SetParam(QStringLiteral("SYSTEM"), FWords.at(i + 1));
        i += 2;
    }
    if (i + 1 < n && FWords.at(i) == QLatin1String("NDATA")) {
        SetParam(QStringLiteral("NDATA"), FWords.at(i + 1));
        i += 2;
    }
    if (i < n)
        SetParam(QStringLiteral("Value"), FWords.at(i));
}

// ---------------------------------------------------------------------------------------------------------------

TSAXDelphiParser::TSAXDelphiParser(ISAXDocumentHandlerPtr documentHandler, ISAXDTDHandlerPtr dtdHandler,
                                   ISAXEntityResolverPtr entityResolver, ISAXErrorHandlerPtr errorHandler)
{
    SetDocumentHandler(std::move(documentHandler));
    SetDTDHandler(std::move(dtdHandler));
    SetEntityResolver(std::move(entityResolver));
    SetErrorHandler(std::move(errorHandler));
}

TSAXDelphiParser::~TSAXDelphiParser() = default;

// The position is the tokenizer's, which has read the whole current token. A handler asking during
// an event therefore gets the place where the token ends; without a tokenizer both numbers are -1.
int TSAXDelphiParser::LineNumber() const
{
    return Tokenizer ? Tokenizer->Line : -1;
}

int TSAXDelphiParser::ColumnNumber() const
{
    return Tokenizer ? Tokenizer->Column : -1;
}

// The parser passes itself as the locator. Its position is still available at this point because
// ParseInput drops the tokenizer only while the exception unwinds.
void TSAXDelphiParser::Error(const QString &message)
{
    throw ESAXParseException(message, *this);
}

void TSAXDelphiParser::ParseInput(TSAXInputSource &source)
{
    // Drops the tokenizer on a normal return and on an exception alike, so no position of a
    // finished run remains.
    struct TokenizerScope {
        std::unique_ptr<TXMLParser> &tokenizer;
        ~TokenizerScope() { tokenizer.reset(); }
    } scope{Tokenizer};

    FDocumentHandler->SetDocumentLocator(this);
    // The first token is read during construction. If it is malformed, the exception leaves before
    // DoStartDocument and the handler never gets StartDocument. Attribute lines are switched off,
    // as the loop uses TokenAttributes.
    Tokenizer = std::make_unique<TXMLParser>(source.Data(), false);
    DoStartDocument();
    TXMLParser &t = *Tokenizer;
    while (t.TokenKind != toEOF) {
        switch (t.TokenKind) {
        case toElement:
            // An empty tag passes both tests and so gives a start and an end event, in that order.
            if (t.TagType != ttClosing)
                StartElement(t.TokenText, t.TokenAttributes);
            if (t.TagType != ttOpening)
                EndElement(t.TokenText);
            break;
        case toComment:
            DoComment(t.TokenText);
            break;
        case toInstruction:
            DoInstruction(t.TokenText, t.TokenParams.value(0));
            break;
        case toText:
        case toCData:
            DoText(t.TokenText);
            break;
        case toEntityRef:
            DoEntityRef(t.TokenText);
            break;
        case toDTD:
            DoDTD(t.TokenText, t.TokenParams);
            break;
        case toEntity:
            DoEntity(t.TokenText, t.TokenParams);
            break;
        case toNotation:
            DoNotation(t.TokenText, t.TokenParams);
            break;
        case toEOF:
            break;
        }
        t.NextToken();
    }
    DoEndDocument();
}

// Clears what an earlier run left, so that one parser can read several documents.
void TSAXDelphiParser::DoStartDocument()
{
    OpenElements.clear();
    // EntityValue returns the first match, so these five, standing at the front, win over any
    // later declaration of the same name.
    Entities = {{QStringLiteral("amp"), QStringLiteral("&")},
                {QStringLiteral("lt"), QStringLiteral("<")},
                {QStringLiteral("gt"), QStringLiteral(">")},
                {QStringLiteral("quot"), QStringLiteral("\"")},
                {QStringLiteral("apos"), QStringLiteral("'")}};
    FDocumentHandler->StartDocument();
}

// With elements still open the error is raised and the handler does not get EndDocument.
void TSAXDelphiParser::DoEndDocument()
{
    const QString missing = XMLSAX::MissingTagsError(OpenElements);
    if (!missing.isEmpty())
        Error(missing);
    FDocumentHandler->EndDocument();
}

void TSAXDelphiParser::DoElement(const QString &name, TXMLTagType tagType, const QStringList &attributes)
{
    if (tagType == ttOpening || tagType == ttEmpty) {
        XMLSAX::TNameValues pairs;
        pairs.reserve(attributes.size());
        // Each line is split at its first "=", so "a=b=c" is the attribute a with the value "b=c".
        for (const QString &line : attributes) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            pairs.append({line.left(eq), line.mid(eq + 1)});
        }
        StartElement(name, pairs);
    }
    if (tagType == ttClosing || tagType == ttEmpty)
        EndElement(name);
}

void TSAXDelphiParser::StartElement(const QString &name, const XMLSAX::TNameValues &attributes)
{
    // Checked before the name is added, so the list never grows beyond MaxDepth. Empty elements
    // count as well, being open until their EndElement.
    if (OpenElements.size() >= XMLSAX::MaxDepth)
        Error(XMLSAX::TooDeepError());
    OpenElements.append(name);
    // One list is refilled for every element, so its contents last only until the next
    // StartElement.
    FAttributes.Clear();
    for (const auto &a : attributes)
        FAttributes.Add(TSAXAttribute(a.first, a.second, atCData));
    FDocumentHandler->StartElement(name, FAttributes);
}

void TSAXDelphiParser::EndElement(const QString &name)
{
    if (!XMLSAX::ClosingTagFits(OpenElements, name))
        Error(XMLSAX::ClosingTagError(OpenElements, name));
    // removeLast needs a non-empty list and relies on the check above to refuse a closing tag when
    // nothing is open.
    OpenElements.removeLast();
    FDocumentHandler->EndElement(name);
}

void TSAXDelphiParser::DoComment(const QString &text)
{
    FDocumentHandler->Comment(text);
}

void TSAXDelphiParser::DoText(const QString &text)
{
    FDocumentHandler->Characters(text);
}

void TSAXDelphiParser::DoInstruction(const QString &target, const QString &data)
{
    FDocumentHandler->ProcessingInstruction(target, data);
}

void TSAXDelphiParser::DoDTD(const QString &name, const QStringList &params)
{
    FDTDHandler->DocumentType(name, XMLSAX::ValueOf(params, QStringLiteral("PUBLIC")),
                              XMLSAX::ValueOf(params, QStringLiteral("SYSTEM")));
}

// A declaration with a Value is kept as it stands, one with NDATA is only reported to the DTD
// handler, and any other is taken as external. An external entity is resolved when it is declared,
// not when it is used, so a resolver returning nothing ends the parse even if the entity is never
// referenced.
void TSAXDelphiParser::DoEntity(const QString &name, const QStringList &params)
{
    const QString publicId = XMLSAX::ValueOf(params, QStringLiteral("PUBLIC"));
    const QString systemId = XMLSAX::ValueOf(params, QStringLiteral("SYSTEM"));
    if (IndexOfName(params, QStringLiteral("Value")) >= 0) {
        Entities.append({name, XMLSAX::ValueOf(params, QStringLiteral("Value"))});
    } else if (IndexOfName(params, QStringLiteral("NDATA")) >= 0) {
        FDTDHandler->UnparsedEntityDeclaration(name, publicId, systemId,
                                               XMLSAX::ValueOf(params, QStringLiteral("NDATA")));
    } else {
        // Documents come from outside (restores, web answers): an outside file is read only when the
        // caller's resolver supplies it.
        std::unique_ptr<TSAXInputSource> source = FEntityResolver->ResolveEntity(publicId, systemId);
        if (!source)
            Error(QStringLiteral("Cannot load URI - ") + systemId);
        Entities.append({name, TCustomParser::Decode(source->Data().constData(), source->Data().size())});
    }
}

void TSAXDelphiParser::DoNotation(const QString &name, const QStringList &params)
{
    FDTDHandler->NotationDeclaration(name, XMLSAX::ValueOf(params, QStringLiteral("PUBLIC")),
                                     XMLSAX::ValueOf(params, QStringLiteral("SYSTEM")));
}

// Names are compared ignoring case, and an unknown name gives an empty text instead of an error.
QString TSAXDelphiParser::EntityValue(const QString &name) const
{
    for (const auto &entity : Entities)
        if (entity.first.compare(name, Qt::CaseInsensitive) == 0)
            return entity.second;
    return QString();
}

// "#65" goes through the numeric branch and "amp" through the entity list. A "#" followed by
// something that is not a number produces no event.
void TSAXDelphiParser::DoEntityRef(const QString &name)
{
    if (name.startsWith(QLatin1Char('#'))) {
        int code = 0;
        if (!SysUtils::TryStrToInt(name.mid(1), code))
            return;
        // Codes 0 to 255 are bytes of the code page, decoded like the document's own text, so 65
        // gives "A". Others are used directly as a UTF-16 unit, so 8364 gives the euro sign.
        const char byte = char(code);
        FDocumentHandler->Characters(code >= 0 && code < 256 ? TCustomParser::Decode(&byte, 1)
                                                             : QString(QChar(char16_t(code))));
        return;
    }
    FDocumentHandler->Characters(EntityValue(name));
}
