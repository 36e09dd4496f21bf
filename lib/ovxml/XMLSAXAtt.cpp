/*
 * Serves attribute look-ups by position and by name; a name not found becomes index -1, so it
 * fails in the same range check as a bad position.
 */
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
    constexpr qsizetype few = 8;
    if (FItems.size() <= few) {
        for (const TSAXAttribute &a : FItems)
            if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
                return a;
        return Item(-1);
    }
    // Empty means not built yet: each change to the items clears it.
    if (FIndex.isEmpty()) {
        FIndex.reserve(FItems.size());
        for (int i = int(FItems.size()) - 1; i >= 0; --i) // backwards, so the first of a name stays
            FIndex.insert(FItems.at(i).Name.toCaseFolded(), i);
    }
    return Item(FIndex.value(name.toCaseFolded(), -1));
}
