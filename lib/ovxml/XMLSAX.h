#pragma once
// The system's own XML parser: a small non-validating reader for one-byte-per-character documents such as the
// system writes, reporting through the SAX handlers.

#include "lib/ovxml/BasePrsr.h"
#include "lib/ovxml/XMLSAXAtt.h"
#include "lib/ovxml/XMLSAXI.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

enum TXMLToken {
    toEOF,
    toElement,
    toComment,
    toInstruction,
    toText,
    toCData,
    toEntityRef,
    toDTD,
    toEntity,
    toNotation
};
enum TXMLTagType { ttOpening, ttClosing, ttEmpty };

class TXMLParser : public TCustomParser {
public:
    explicit TXMLParser(const QByteArray &stream);

    TXMLToken NextToken();
    // ESAXParseException with empty identifiers at the current line and column.
    [[noreturn]] void Error(const QString &message) override;
    // The end message is "End of file encountered in %s" with What; none when What is empty.
    QString ExtractTo(const TCharSet &delimiters, const QString &what) override;

    // The value of a name=value line of TokenParams, empty when absent.
    QString Param(const QString &name) const;

    TXMLToken TokenKind = toEOF;
    TXMLTagType TagType = ttOpening;
    // Attributes of a tag, identifiers of a declaration, or the data of an instruction as its one line.
    QStringList TokenParams;
    bool InDTD = false;

private:
    [[noreturn]] void EndOfFile(const char *what);
    void SplitWords(TSpan span, const char *what);
    void SetParam(const QString &name, const QString &value);
    bool ReadSubset();
    void ReadDeclaration(TXMLToken kind, const char *what);
    void ReadComment(const char *terminator, const char *what);
    void ReadDocType();
    void ReadInstruction();
    void ReadTag();
    void ReadText();

    QStringList FWords;
};

class TSAXDelphiParser : public TSAXCustomParser {
public:
    TSAXDelphiParser(ISAXDocumentHandlerPtr documentHandler = nullptr, ISAXDTDHandlerPtr dtdHandler = nullptr,
                     ISAXEntityResolverPtr entityResolver = nullptr, ISAXErrorHandlerPtr errorHandler = nullptr);
    ~TSAXDelphiParser() override;

    int LineNumber() const override;
    int ColumnNumber() const override;

    void DoStartDocument();
    void DoEndDocument();
    void DoElement(const QString &name, TXMLTagType tagType, const QStringList &attributes);
    void DoComment(const QString &text);
    void DoText(const QString &text);
    void DoInstruction(const QString &target, const QString &data);
    void DoDTD(const QString &name, const QStringList &params);
    void DoEntity(const QString &name, const QStringList &params);
    void DoNotation(const QString &name, const QStringList &params);
    void DoEntityRef(const QString &name);
    // ESAXParseException with the document's identifiers and the current position.
    [[noreturn]] void Error(const QString &message);

    QStringList OpenElements;
    // Declared entities in declaration order; the first declaration of a name binds.
    QList<QPair<QString, QString>> Entities;
    std::unique_ptr<TXMLParser> Tokenizer;

protected:
    void ParseInput(TSAXInputSource &source) override;

private:
    QString EntityValue(const QString &name) const;
    TSAXAttributeList FAttributes;
};

namespace XMLSAX {
// Documents come from outside (restores, web answers); nothing recurses over their depth, and deeper
// nesting than this is refused with the parser's error.
constexpr qsizetype MaxDepth = 100000;
QString TooDeepError();

// Name=value line helpers that keep TStringList's Values rules: names compare without regard to case,
// a value replaces the earlier one in place (under the later spelling), and an empty value removes the line.
QString ValueOf(const QStringList &lines, const QString &name);

// Name=value lines from count (name, value) pairs, given in order, by the rules above. Linear in the pairs:
// a few are compared directly, many through a hash of the case-folded names.
template <class PairAt> QStringList NameValueLines(qsizetype count, PairAt pairAt)
{
    QStringList lines;
    lines.reserve(count);
    auto line = [](const QString &name, const QString &value) -> QString { return name + QLatin1Char('=') + value; };
    constexpr qsizetype few = 8;
    if (count <= few) {
        for (qsizetype i = 0; i < count; ++i) {
            const auto [name, value] = pairAt(i);
            qsizetype at = -1;
            for (qsizetype j = 0; j < lines.size() && at < 0; ++j)
                if (lines.at(j).indexOf(QLatin1Char('=')) == name.size() &&
                    QStringView(lines.at(j)).left(name.size()).compare(name, Qt::CaseInsensitive) == 0)
                    at = j;
            if (at >= 0 && value.isEmpty())
                lines.removeAt(at);
            else if (at >= 0)
                lines[at] = line(name, value);
            else if (!value.isEmpty())
                lines.append(line(name, value));
        }
        return lines;
    }
    // Removed lines stay as null strings until the end, so the hashed positions hold.
    QHash<QString, qsizetype> index;
    index.reserve(count);
    bool removed = false;
    for (qsizetype i = 0; i < count; ++i) {
        const auto [name, value] = pairAt(i);
        const QString key = name.toCaseFolded();
        const auto it = index.constFind(key);
        if (it == index.cend()) {
            if (!value.isEmpty()) {
                index.insert(key, lines.size());
                lines.append(line(name, value));
            }
        } else if (value.isEmpty()) {
            lines[*it] = QString();
            index.erase(it);
            removed = true;
        } else {
            lines[*it] = line(name, value);
        }
    }
    if (removed)
        lines.removeIf([](const QString &s) { return s.isNull(); });
    return lines;
}

// The nesting messages, or "" when the closing tag fits / nothing is left open. Innermost first.
QString ClosingTagError(const QStringList &openElements, const QString &name);
QString MissingTagsError(const QStringList &openElements);
} // namespace XMLSAX
