/*
 * Scans a byte buffer for a parser and splits text into words. FPos is the next unread byte and
 * CurrentChar the last one consumed; NextChar moves them singly and Advance in blocks, and both
 * must keep Line and Column in step. A zero byte doubles as the end mark in most of the scanning.
 * Scans return spans into the buffer, which become text only when decoded, and TDecodeCache spares
 * repeated decoding of short texts.
 */
#include "lib/ovxml/BasePrsr.h"

#include "lib/ovxml/XMLSAXI.h"
#include "platform/rtl/Win1252.h"

#include <cstring>

TCustomParser::TCustomParser(const QByteArray &stream)
    : FStream(stream), FData(FStream.constData()), FSize(FStream.size())
{
    // Consumes the first byte. During construction this runs the base class's NextToken, even if a
    // derived class has its own.
    NextToken();
}

TCustomParser::~TCustomParser() = default;

QString TCustomParser::Decode(const char *data, qsizetype size)
{
    return Win1252::Decode(data, size);
}

void TCustomParser::Error(const QString &message)
{
    throw Exception(QStringLiteral("%1 - line %2, column %3").arg(message).arg(Line).arg(Column));
}

void TCustomParser::Advance(qsizetype count)
{
    // Needs 1 <= count <= FSize - FPos, because end[-1] is read below. The result equals count
    // calls of NextChar: for "ab", LF, "cd" and count 5, Line grows by 1 and Column becomes 5 - 2
    // - 1 = 2.
    const char *p = FData + FPos;
    const char *end = p + count;
    const char *lastLF = nullptr;
    int lines = 0;
    for (const char *q = p; (q = static_cast<const char *>(std::memchr(q, '\n', end - q))) != nullptr; ++q) {
        ++lines;
        lastLF = q;
    }
    if (lastLF) {
        Line += lines;
        Column = int(end - lastLF - 1);
    } else {
        Column += int(count);
    }
    FPos += count;
    CurrentChar = end[-1];
}

TCustomParser::TSpan TCustomParser::ScanTo(const TCharSet &delimiters)
{
    qsizetype i = FPos;
    if (const char d = delimiters.Single()) {
        // One delimiter: found, and any zero byte before it, a block at a time.
        const char *p = FData + FPos;
        const size_t rest = size_t(FSize - FPos);
        const char *hit = static_cast<const char *>(std::memchr(p, d, rest));
        size_t length = hit ? size_t(hit - p) : rest;
        if (const char *zero = static_cast<const char *>(std::memchr(p, '\0', length)))
            length = size_t(zero - p);
        i = FPos + qsizetype(length);
    } else {
        while (i < FSize && FData[i] != '\0' && !delimiters.Contains(FData[i]))
            ++i;
    }
    TSpan span{FPos, i - FPos};
    // The delimiter stays unread for the caller to peek at. An empty span must not reach Advance,
    // and leaves CurrentChar as it was.
    if (span.Length > 0)
        Advance(span.Length);
    return span;
}

TCustomParser::TSpan TCustomParser::ScanPast(const char *pattern, bool &found)
{
    // The pattern must not be empty. It is consumed but left out of the span: for "-->" in "x-->y"
    // the span has length 1 and Advance moves 4 bytes. Zero bytes do not stop this search, unlike
    // ScanTo.
    const qsizetype n = qsizetype(std::strlen(pattern));
    const void *hit = memmem(FData + FPos, size_t(FSize - FPos), pattern, size_t(n));
    if (!hit) {
        found = false;
        TSpan span{FPos, FSize - FPos};
        if (span.Length > 0)
            Advance(span.Length);
        // At the end of the data this only sets CurrentChar to zero, so the caller sees the end
        // rather than the last byte.
        NextChar();
        return span;
    }
    found = true;
    TSpan span{FPos, static_cast<const char *>(hit) - (FData + FPos)};
    Advance(span.Length + n);
    return span;
}

void TCustomParser::Rewind()
{
    // Nothing is read here, and TokenText and TokenFound keep their old values until the next
    // NextToken.
    FPos = 0;
    Line = 1;
    Column = 0;
    CurrentChar = 0;
}

QString TCustomParser::ExtractTo(const TCharSet &delimiters, const QString &endMessage)
{
    const QString result = Text(ScanTo(delimiters));
    // Without a message, reaching the end is accepted and the text found so far is returned.
    if (!endMessage.isEmpty() && PeekChar() == '\0')
        Error(endMessage);
    return result;
}

char TCustomParser::NextChar()
{
    // At the end the position, Line and Column stay put, so repeated calls are harmless.
    if (FPos >= FSize) {
        CurrentChar = '\0';
        return CurrentChar;
    }
    CurrentChar = FData[FPos++];
    if (CurrentChar == '\n') {
        ++Line;
        Column = 0;
    } else {
        ++Column;
    }
    return CurrentChar;
}

char TCustomParser::PeekChar()
{
    return FPos < FSize ? FData[FPos] : '\0';
}

bool TCustomParser::PeekString(const char *s)
{
    // Taken whole when every character follows, as NextChar would take them one by one.
    const qsizetype n = qsizetype(std::strlen(s));
    // Returns before Advance, which cannot take a count of zero.
    if (n == 0)
        return true;
    // A mismatch consumes nothing, so the caller can go on to try another string.
    if (FSize - FPos < n || std::memcmp(FData + FPos, s, size_t(n)) != 0)
        return false;
    Advance(n);
    return true;
}

void TCustomParser::SkipBlanks()
{
    // At least one byte is read, even if CurrentChar is already non-blank. Afterwards CurrentChar
    // holds the first non-blank, already consumed, or zero at the end.
    do
        NextChar();
    while (CurrentChar >= 1 && CurrentChar <= 32);
}

bool TCustomParser::NextToken()
{
    TokenText.clear();
    NextChar();
    TokenFound = CurrentChar != '\0';
    if (TokenFound)
        TokenText = Decode(&CurrentChar, 1);
    return TokenFound;
}

QString TDecodeCache::Decode(const char *data, qsizetype size)
{
    // Sending empty texts away here also protects the data[0] read below.
    if (size <= 0 || size > MaxLength)
        return FDecoder(data, size);
    // The slot from the first and last eight bytes (fewer for a shorter text) and the length.
    quint64 head = 0, tail = 0;
    if (size >= 8) {
        std::memcpy(&head, data, 8);
        std::memcpy(&tail, data + size - 8, 8);
    } else if (size >= 4) {
        quint32 h = 0, t = 0;
        std::memcpy(&h, data, 4);
        std::memcpy(&t, data + size - 4, 4);
        head = h;
        tail = t;
    } else {
        head = static_cast<unsigned char>(data[0]) | unsigned(static_cast<unsigned char>(data[size / 2])) << 8;
        tail = static_cast<unsigned char>(data[size - 1]);
    }
    const quint64 hash = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + quint64(size)) * 0xC2B2AE3D27D4EB4Full);
    // The top eight bits pick one slot from 0 to 255. The hash decides nothing else; a different
    // text in the slot is simply overwritten.
    TEntry &entry = FEntries[size_t(hash >> 56)];
    // Up to 16 bytes, head, tail and length cover the whole text: with 11 bytes, head holds bytes
    // 0 to 7 and tail 3 to 10. Longer texts have unseen middle bytes and need the full comparison.
    const bool same = entry.Length == size && entry.Head == head && entry.Tail == tail &&
                      (size <= 16 || std::memcmp(entry.Bytes, data, size_t(size)) == 0);
    if (!same) {
        // Decoding comes before the key is changed, so an exception from the decoder leaves the
        // old entry consistent.
        entry.Text = FDecoder(data, size);
        std::memcpy(entry.Bytes, data, size_t(size));
        entry.Length = size;
        entry.Head = head;
        entry.Tail = tail;
    }
    return entry.Text;
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// Word splitting over any character type; `at` gives the character code at an index, 0 past the end.
template <class At, class Emit> void SplitWords(qsizetype n, At at, Emit emit, bool unfinishedRunsToEnd = false)
{
    qsizetype i = 0;
    auto blank = [](unsigned c) { return c >= 1 && c <= 32; };
    for (;;) {
        while (i < n && blank(at(i)))
            ++i;
        const unsigned c = i < n ? at(i) : 0;
        if (c == 0)
            return;
        if (c == '"' || c == '\'') {
            // The quotes are not part of the word, which may be empty or contain blanks and equals
            // signs.
            const qsizetype start = ++i;
            while (i < n && at(i) != c && at(i) != 0)
                ++i;
            if ((i >= n || at(i) == 0) && !unfinishedRunsToEnd)
                throw EParserUnfinished();
            emit(start, i - start);
            ++i;
        } else if (c == '=') {
            emit(i, 1);
            ++i;
        } else {
            const qsizetype start = i;
            while (i < n && at(i) > 32 && at(i) != '=')
                ++i;
            emit(start, i - start);
            // Skips the character that ended the word, even an equals sign: a=1 gives a and 1,
            // while a = 1 gives a, = and 1.
            if (i < n && at(i) != 0)
                ++i;
        }
    }
}

} // namespace

namespace BasePrsr {

void ExtractParameters(const QString &text, QStringList &list, bool unfinishedRunsToEnd)
{
    list.clear();
    const QChar *d = text.constData();
    SplitWords(
        text.size(), [d](qsizetype i) { return unsigned(d[i].unicode()); },
        [&](qsizetype start, qsizetype len) { list.append(text.mid(start, len)); }, unfinishedRunsToEnd);
}

void ExtractParameters(const char *data, qsizetype size, QStringList &list, TDecodeCache *cache)
{
    list.clear();
    // An unfinished quote always raises EParserUnfinished in this overload, with the words before
    // it already in the list.
    SplitWords(
        size, [data](qsizetype i) { return unsigned(static_cast<unsigned char>(data[i])); },
        [&](qsizetype start, qsizetype len) {
            // With a cache, the cache's own decoder determines the text; without one it is read as
            // Windows-1252.
            list.append(cache ? cache->Decode(data + start, len) : TCustomParser::Decode(data + start, len));
        });
}

} // namespace BasePrsr
