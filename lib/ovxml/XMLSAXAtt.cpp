#include "lib/ovxml/XMLSAXAtt.h"

#include "platform/rtl/Classes.h"

const TSAXAttribute &TSAXAttributeList::Item(int index) const
{
    if (index < 0 || index >= FItems.size())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems.at(index);
}

const TSAXAttribute &TSAXAttributeList::FindAttribute(const QString &name) const
{
    for (const TSAXAttribute &a : FItems)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return Item(-1);
}
