#pragma once
// The pick lists of a page's grid drop-downs from a lookup's items: the plain names, each carrying its name (a
// text column) or its ID; and the ID of a chosen name.

#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSLookups.h"

#include <QSet>

namespace LSPickListItems {

inline QList<TDBGrid::TPickItem> PickItems(const LSLookups::TLookupItems &Items, bool ByName)
{
    QList<TDBGrid::TPickItem> items;
    for (const LSLookups::TLookupItem &i : Items)
        items.append({i.Text, ByName ? QVariant(i.Text) : i.ID});
    return items;
}

// -1 when the name is not listed.
inline int IDOfName(const LSLookups::TLookupItems &Items, const QString &Name)
{
    for (const LSLookups::TLookupItem &i : Items)
        if (i.Text == Name)
            return i.ID.toInt();
    return -1;
}

// The livestock activities as a pick list carrying each one's ID; IDs gets the IDs listed.
inline QList<TDBGrid::TPickItem> LSActivityItems(QSet<int> &IDs)
{
    TStringList operations;
    dBLists::FillLSActivities(&operations, false);
    IDs.clear();
    QList<TDBGrid::TPickItem> items;
    for (int i = 0; i < operations.Count(); ++i) {
        const int id = Global::SlotID(operations.Objects(i));
        IDs.insert(id);
        items.append({operations.Strings(i), id});
    }
    return items;
}

} // namespace LSPickListItems
