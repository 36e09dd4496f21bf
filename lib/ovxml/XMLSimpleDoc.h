#pragma once
// The in-memory XML document: a SAX handler that builds a tree of elements while a parser runs.

#include "lib/ovxml/XMLSAXI.h"
#include "platform/rtl/Classes.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

enum TXMLElementType { xtDocument, xtElement, xtComment, xtInstruction, xtText };

class TXMLElement;

// Child nodes in document order, owned by their parent.
class TXMLElementList {
public:
    TXMLElement *Add(std::unique_ptr<TXMLElement> element);
    TXMLElement *Items(int index) const { return FItems.at(size_t(index)).get(); }
    void SetItems(int index, std::unique_ptr<TXMLElement> element);
    void Delete(int index);
    int Count() const { return int(FItems.size()); }
    // Joins every run of neighbouring text nodes into the first of the run, in one pass.
    void MergeTexts();
    // Hands over every node, leaving the list empty.
    std::vector<std::unique_ptr<TXMLElement>> TakeAll() { return std::exchange(FItems, {}); }

private:
    std::vector<std::unique_ptr<TXMLElement>> FItems;
};

class TXMLElement {
public:
    // The attribute lines are copied; null gives none.
    TXMLElement(TXMLElement *parent, TXMLElementType elementType, const QString &name, const QString &text,
                const TStringList *attributes);
    // Frees the whole subtree without recursing over its depth.
    ~TXMLElement();

    TXMLElementType ElementType;
    QString Name;
    QString Text;
    TStringList Attributes;
    TXMLElementList Children;
    TXMLElement *Parent;
};

struct TXMLEntity {
    QString Name;
    QString PublicId;
    QString SystemId;
    QString NotationName;
};

struct TXMLNotation {
    QString Name;
    QString PublicId;
    QString SystemId;
};

using TXMLEntityList = QList<TXMLEntity>;
using TXMLNotationList = QList<TXMLNotation>;

// Give it to a parser as document and DTD handler, parse, then read Document. The tree lives until the next
// StartDocument or the handler's end; readers must not keep nodes beyond that.
class TXMLSimpleDocHandler : public TSAXHandlerBase {
public:
    TXMLSimpleDocHandler() = default;
    ~TXMLSimpleDocHandler() override;

    void DocumentType(const QString &name, const QString &publicId, const QString &systemId) override;
    void NotationDeclaration(const QString &name, const QString &publicId, const QString &systemId) override;
    void UnparsedEntityDeclaration(const QString &name, const QString &publicId, const QString &systemId,
                                   const QString &notationName) override;
    void StartDocument() override;
    void EndDocument() override;
    void StartElement(const QString &name, const ISAXAttributeList &attributes) override;
    void EndElement(const QString &name) override;
    void Characters(const QString &text) override;
    void ProcessingInstruction(const QString &target, const QString &data) override;
    void Comment(const QString &text) override;

    void FreeInternal();
    // Joins every run of neighbouring text nodes into one.
    void Normalise();

    std::unique_ptr<TXMLElement> Document;
    QString DocTypeName;
    QString PublicId;
    QString SystemId;
    QString Encoding;
    bool Standalone = false;
    double XMLVersion = 0;
    TXMLEntityList Entities;
    TXMLNotationList Notations;
    TXMLElement *CurrentElement = nullptr;

private:
    TXMLElement *Append(TXMLElementType type, const QString &name, const QString &text,
                        const TStringList *attributes = nullptr);
};
