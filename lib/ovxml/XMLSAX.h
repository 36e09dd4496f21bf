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
#include <vector>

namespace XMLSAX {
using TNameValues = QList<QPair<QString, QString>>;
}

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

class TXMLParser final : public TCustomParser {
public:
    explicit TXMLParser(const QByteArray &stream, bool tagParamLines = true);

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
    // The attributes of a tag as (name, value) pairs, the same as TokenParams holds.
    XMLSAX::TNameValues TokenAttributes;
    // Off, a tag's attributes are only in TokenAttributes; the SAX parser reads them there and saves the lines.
    const bool TagParamLines;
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
    bool ReadPlainTag();
    void ReadText();

    QStringList FWords;
    // The words of the tag ReadPlainTag reads, as spans of the input.
    std::vector<TSpan> FSpans;
    TDecodeCache FDecoded;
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
    void StartElement(const QString &name, const XMLSAX::TNameValues &attributes);
    void EndElement(const QString &name);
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

// The (name, value) pairs that count pairs, given in order, leave by the rules above. Linear in the pairs: a
// few are compared directly, many through a hash of the case-folded names.
template <class PairAt> void SettlePairs(TNameValues &pairs, qsizetype count, PairAt pairAt);

template <class PairAt> TNameValues SettledPairs(qsizetype count, PairAt pairAt)
{
    TNameValues pairs;
    SettlePairs(pairs, count, pairAt);
    return pairs;
}

// The same into Pairs, which is emptied first and keeps its room.
template <class PairAt> void SettlePairs(TNameValues &pairs, qsizetype count, PairAt pairAt)
{
    pairs.clear();
    pairs.reserve(count);
    constexpr qsizetype few = 16;
    if (count <= few) {
        for (qsizetype i = 0; i < count; ++i) {
            auto [name, value] = pairAt(i);
            qsizetype at = -1;
            for (qsizetype j = 0; j < pairs.size() && at < 0; ++j)
                if (pairs.at(j).first.size() == name.size() &&
                    pairs.at(j).first.compare(name, Qt::CaseInsensitive) == 0)
                    at = j;
            if (at >= 0 && value.isEmpty())
                pairs.removeAt(at);
            else if (at >= 0)
                pairs[at] = {std::move(name), std::move(value)};
            else if (!value.isEmpty())
                pairs.append({std::move(name), std::move(value)});
        }
        return;
    }
    // Removed pairs stay, with a null name, until the end, so the hashed positions hold.
    QHash<QString, qsizetype> index;
    index.reserve(count);
    bool removed = false;
    for (qsizetype i = 0; i < count; ++i) {
        auto [name, value] = pairAt(i);
        const QString key = name.toCaseFolded();
        const auto it = index.constFind(key);
        if (it == index.cend()) {
            if (!value.isEmpty()) {
                index.insert(key, pairs.size());
                pairs.append({std::move(name), std::move(value)});
            }
        } else if (value.isEmpty()) {
            pairs[*it] = {};
            index.erase(it);
            removed = true;
        } else {
            pairs[*it] = {std::move(name), std::move(value)};
        }
    }
    if (removed)
        pairs.removeIf([](const QPair<QString, QString> &p) { return p.first.isNull(); });
}

// The pairs as name=value lines.
QStringList Lines(const TNameValues &pairs);

// The nesting messages, or "" when the closing tag fits / nothing is left open. Innermost first.
QString ClosingTagError(const QStringList &openElements, const QString &name);
// Whether the closing tag fits, without a message; a name read from the same text as the opening one's (as the
// parsers share their names) fits at once.
inline bool ClosingTagFits(const QStringList &openElements, const QString &name)
{
    if (openElements.isEmpty())
        return false;
    const QString &last = openElements.last();
    return (last.constData() == name.constData() && last.size() == name.size()) || last == name;
}
QString MissingTagsError(const QStringList &openElements);
} // namespace XMLSAX
