#pragma once
// Byte-level reading primitives shared by the system's parsers: one character is one byte of the
// single-byte code page, with line and column counting and look-ahead that can be taken back.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class TCharSet {
public:
    constexpr TCharSet() = default;
    constexpr TCharSet(const char *chars)
    {
        FSingle = chars[0] != '\0' && chars[1] == '\0' ? chars[0] : '\0';
        for (; *chars; ++chars)
            FBits[static_cast<unsigned char>(*chars)] = true;
    }
    // The control characters and the blank (1 to 32) as well as the given characters.
    static constexpr TCharSet BlanksAnd(const char *chars)
    {
        TCharSet s(chars);
        s.FSingle = '\0';
        for (int c = 1; c <= 32; ++c)
            s.FBits[c] = true;
        return s;
    }
    constexpr bool Contains(char c) const { return FBits[static_cast<unsigned char>(c)]; }
    // The one character of a set made of a single one, else '\0'.
    constexpr char Single() const { return FSingle; }

private:
    std::array<bool, 256> FBits{};
    char FSingle = '\0';
};

class TCustomParser {
public:
    // Line 1, column 0, then the first character is read.
    explicit TCustomParser(const QByteArray &stream);
    virtual ~TCustomParser();

    // Raises Exception "%s - line %d, column %d".
    [[noreturn]] virtual void Error(const QString &message);
    // Characters up to (not including) the next delimiter or the end; with an end message, reaching the end
    // of the input is an error.
    virtual QString ExtractTo(const TCharSet &delimiters, const QString &endMessage);
    virtual char NextChar();
    virtual char PeekChar();
    // Consumes S when the input continues with it; otherwise the reader is left exactly where it was.
    virtual bool PeekString(const char *s);
    // Stops at (and consumes) the first character outside 1 to 32.
    virtual void SkipBlanks();
    // Reads one character as a token. Descendants replace it with their own tokens.
    bool NextToken();

    int Line = 1;
    int Column = 0;
    char CurrentChar = 0;
    bool TokenFound = false;
    QString TokenText;

    // Bytes of the single-byte code page to text.
    static QString Decode(const char *data, qsizetype size);

protected:
    struct TSpan {
        qsizetype Start;
        qsizetype Length;
    };
    // Fast form of ExtractTo without the text: consumes up to the next delimiter or the end.
    TSpan ScanTo(const TCharSet &delimiters);
    // Consumes up to and including the next occurrence of pattern; Found false (all consumed) when there is none.
    TSpan ScanPast(const char *pattern, bool &found);
    void Rewind();
    bool AtEnd() const { return FPos >= FSize; }
    QString Text(TSpan span) const { return Decode(FData + span.Start, span.Length); }

    QByteArray FStream;
    const char *FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FPos = 0;

private:
    void Advance(qsizetype count);
};

// Short texts decoded before, kept by their bytes: a document repeats its names and the blanks between its
// elements, and a kept text is shared rather than decoded and allocated again.
class TDecodeCache {
public:
    using TDecoder = QString (*)(const char *data, qsizetype size);
    // The code page's decode unless another is given (the expat-backed parser keeps UTF-8 texts).
    explicit TDecodeCache(TDecoder decoder = &TCustomParser::Decode) : FDecoder(decoder) {}

    QString Decode(const char *data, qsizetype size);

private:
    TDecoder FDecoder;
    static constexpr qsizetype MaxLength = 32;
    // Up to 16 bytes, a text's length and its first and last eight (or fewer) are all of it.
    struct TEntry {
        qsizetype Length = -1;
        quint64 Head = 0;
        quint64 Tail = 0;
        char Bytes[MaxLength];
        QString Text;
    };
    std::array<TEntry, 256> FEntries;
};

namespace BasePrsr {
// Splits the inside of a tag or declaration into words: quoted values lose their quotes, and an equals sign
// standing on its own is the word "="; an unterminated quote raises EParserUnfinished, or with
// unfinishedRunsToEnd forms a word up to the end of the text.
void ExtractParameters(const QString &text, QStringList &list, bool unfinishedRunsToEnd = false);
// The same on the bytes of a tag; word texts are decoded from the code page.
void ExtractParameters(const char *data, qsizetype size, QStringList &list, TDecodeCache *cache = nullptr);
} // namespace BasePrsr
