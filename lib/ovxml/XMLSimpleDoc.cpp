/*
 * Builds a tree of nodes from the events a SAX parser reports. StartDocument creates the root and
 * points CurrentElement at it; a start tag moves CurrentElement down to the new node and an end
 * tag moves it back to the parent. Text, comments and instructions are added under the current
 * node. StartDocument has to come first, because Append works through CurrentElement, which is
 * null until then.
 */
#include "lib/ovxml/XMLSimpleDoc.h"

#include "lib/ovxml/BasePrsr.h"
#include "lib/ovxml/XMLSAX.h"

// The returned pointer stays valid when the list grows, since growth moves the owning pointers and
// not the nodes.
TXMLElement *TXMLElementList::Add(std::unique_ptr<TXMLElement> element)
{
    FItems.push_back(std::move(element));
    return FItems.back().get();
}

void TXMLElementList::SetItems(int index, std::unique_ptr<TXMLElement> element)
{
    // An index outside the list throws std::out_of_range, a negative one included, as the cast
    // makes it huge. The replaced node is destroyed with its subtree.
    FItems.at(size_t(index)) = std::move(element);
}

void TXMLElementList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

void TXMLElementList::MergeTexts()
{
    // kept is the next free slot. For text "a", text "b", an element and text "c", "b" is joined
    // into slot 0, the element moves to slot 1 and "c" to slot 2, so the resize leaves three
    // nodes.
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (kept > 0 && FItems[kept - 1]->ElementType == xtText && FItems[i]->ElementType == xtText) {
            FItems[kept - 1]->Text += FItems[i]->Text;
            FItems[i].reset();
        } else if (kept != i) {
            FItems[kept++] = std::move(FItems[i]);
        } else {
            ++kept;
        }
    }
    FItems.resize(kept);
}

TXMLElement::TXMLElement(TXMLElement *parent, TXMLElementType elementType, const QString &name, const QString &text,
                         const TStringList *attributes)
    : ElementType(elementType), Name(name), Text(text), Parent(parent)
{
    if (attributes)
        Attributes.Assign(*attributes);
}

TXMLElement::~TXMLElement()
{
    std::vector<std::unique_ptr<TXMLElement>> pending = Children.TakeAll();
    while (!pending.empty()) {
        const std::unique_ptr<TXMLElement> node = std::move(pending.back());
        pending.pop_back();
        // With its list emptied here, the node's own destructor finds nothing to descend into, so
        // deep nesting can't exhaust the stack.
        for (auto &child : node->Children.TakeAll())
            pending.push_back(std::move(child));
    }
}

// ---------------------------------------------------------------------------------------------------------------

TXMLSimpleDocHandler::~TXMLSimpleDocHandler()
{
    FreeInternal();
}

void TXMLSimpleDocHandler::FreeInternal()
{
    CurrentElement = nullptr;
    Document.reset();
    Entities.clear();
    Notations.clear();
}

TXMLElement *TXMLSimpleDocHandler::Append(TXMLElementType type, const QString &name, const QString &text,
                                          const TStringList *attributes)
{
    return CurrentElement->Children.Add(std::make_unique<TXMLElement>(CurrentElement, type, name, text, attributes));
}

void TXMLSimpleDocHandler::DocumentType(const QString &name, const QString &publicId, const QString &systemId)
{
    DocTypeName = name;
    PublicId = publicId;
    SystemId = systemId;
}

void TXMLSimpleDocHandler::NotationDeclaration(const QString &name, const QString &publicId, const QString &systemId)
{
    Notations.append({name, publicId, systemId});
}

void TXMLSimpleDocHandler::UnparsedEntityDeclaration(const QString &name, const QString &publicId,
                                                     const QString &systemId, const QString &notationName)
{
    Entities.append({name, publicId, systemId, notationName});
}

void TXMLSimpleDocHandler::StartDocument()
{
    // Everything from an earlier parse is dropped here, so a document type or entity reported
    // before this call would be lost.
    DocTypeName.clear();
    PublicId.clear();
    SystemId.clear();
    Encoding.clear();
    Standalone = false;
    XMLVersion = 0;
    FreeInternal();
    Document = std::make_unique<TXMLElement>(nullptr, xtDocument, QStringLiteral("XML Document"), QString(), nullptr);
    CurrentElement = Document.get();
}

void TXMLSimpleDocHandler::EndDocument()
{
    Normalise();
}

void TXMLSimpleDocHandler::StartElement(const QString &name, const ISAXAttributeList &attributes)
{
    if (attributes.Length() == 0) {
        CurrentElement = Append(xtElement, name, QString());
        return;
    }
    TStringList lines;
    lines.AddStrings(XMLSAX::Lines(XMLSAX::SettledPairs(attributes.Length(), [&attributes](qsizetype i) {
        return std::pair<QString, QString>(attributes.Name(int(i)), attributes.Value(int(i)));
    })));
    CurrentElement = Append(xtElement, name, QString(), &lines);
}

void TXMLSimpleDocHandler::EndElement(const QString &)
{
    // The document node has no parent, so a surplus end tag leaves CurrentElement on it.
    CurrentElement = CurrentElement->Parent ? CurrentElement->Parent : Document.get();
}

void TXMLSimpleDocHandler::Characters(const QString &text)
{
    // Trim only decides whether the text is kept: blank runs between tags vanish, while " a " is
    // stored with its spaces.
    if (!SysUtils::Trim(text).isEmpty())
        Append(xtText, QString(), text);
}

void TXMLSimpleDocHandler::Comment(const QString &text)
{
    Append(xtComment, QString(), text);
}

void TXMLSimpleDocHandler::ProcessingInstruction(const QString &target, const QString &data)
{
    if (target.compare(QLatin1String("XML"), Qt::CaseInsensitive) == 0) {
        QStringList words;
        BasePrsr::ExtractParameters(data, words, true);
        // Names and values alternate in words; the i + 1 test skips a last name that has no value.
        for (qsizetype i = 0; i + 1 < words.size(); i += 2) {
            const QString &name = words.at(i);
            const QString &value = words.at(i + 1);
            if (name == QLatin1String("encoding")) {
                Encoding = value;
            } else if (name == QLatin1String("standalone")) {
                Standalone = value.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
            } else if (name == QLatin1String("version")) {
                if (!SysUtils::TryStrToFloat(value, XMLVersion))
                    XMLVersion = 0;
            }
        }
    }
    Append(xtInstruction, target, data);
}

void TXMLSimpleDocHandler::Normalise()
{
    std::vector<TXMLElement *> pending;
    if (Document)
        pending.push_back(Document.get());
    while (!pending.empty()) {
        TXMLElement *node = pending.back();
        pending.pop_back();
        // Merging comes before the children are queued, because it destroys the joined nodes and a
        // queued pointer to one would dangle.
        node->Children.MergeTexts();
        for (int i = 0; i < node->Children.Count(); ++i)
            pending.push_back(node->Children.Items(i));
    }
}
