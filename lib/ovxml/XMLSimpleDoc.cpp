#include "lib/ovxml/XMLSimpleDoc.h"

#include "lib/ovxml/BasePrsr.h"

TXMLElement *TXMLElementList::Add(std::unique_ptr<TXMLElement> element)
{
    FItems.push_back(std::move(element));
    return FItems.back().get();
}

void TXMLElementList::SetItems(int index, std::unique_ptr<TXMLElement> element)
{
    FItems.at(size_t(index)) = std::move(element);
}

void TXMLElementList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

TXMLElement::TXMLElement(TXMLElement *parent, TXMLElementType elementType, const QString &name, const QString &text,
                         const TStringList *attributes)
    : ElementType(elementType), Name(name), Text(text), Parent(parent)
{
    if (attributes)
        Attributes.Assign(*attributes);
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
    TStringList lines;
    for (int i = 0; i < attributes.Length(); ++i)
        lines.SetValues(attributes.Name(i), attributes.Value(i));
    CurrentElement = Append(xtElement, name, QString(), &lines);
}

void TXMLSimpleDocHandler::EndElement(const QString &)
{
    CurrentElement = CurrentElement->Parent ? CurrentElement->Parent : Document.get();
}

void TXMLSimpleDocHandler::Characters(const QString &text)
{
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

namespace {
void NormaliseNode(TXMLElement &node)
{
    TXMLElementList &children = node.Children;
    for (int i = children.Count() - 1; i >= 1; --i) {
        TXMLElement *prev = children.Items(i - 1);
        if (prev->ElementType == xtText && children.Items(i)->ElementType == xtText) {
            prev->Text += children.Items(i)->Text;
            children.Delete(i);
        }
    }
    for (int i = 0; i < children.Count(); ++i)
        NormaliseNode(*children.Items(i));
}
} // namespace

void TXMLSimpleDocHandler::Normalise()
{
    if (Document)
        NormaliseNode(*Document);
}
