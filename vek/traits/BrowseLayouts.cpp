/*
 * Keeps each named layout as one row in SA_BrowseLayout and one row per item in
 * SA_BrowseLayoutTraits, tied together by LayoutID. A search by name goes through the full list
 * from Layouts() and compares in memory, while a search by ID asks the database. Both ways of
 * saving items write the name row first through SaveBrowseLayout, then delete the stored item rows
 * and insert new ones in the same transaction. SaveLayoutWithItems gets bare IDs, so it also reads
 * the old orders before the delete and puts them back afterwards.
 */
#include "vek/traits/BrowseLayouts.h"

#include "vek/db/BulkTables.h"
#include "vek/livestock/LSBoundSQL.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>

namespace BrowseLayouts {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

int LayoutIDOfName(const QString &Name)
{
    // Folding is done by Qt on both sides, so the match does not depend on how the database
    // compares letters. Blanks at the ends are ignored too: " Bulls " finds "bulls". If several
    // names fold alike, the first one by Layouts() order answers.
    const QString wanted = Name.trimmed().toCaseFolded();
    for (const auto &[id, name] : Layouts())
        if (name.trimmed().toCaseFolded() == wanted)
            return id;
    // LayoutNameExists takes 0 as "no such layout", so a stored layout needs another ID.
    return 0;
}

bool LayoutNameExists(const QString &Name)
{
    return LayoutIDOfName(Name) != 0;
}

bool LayoutIDExists(int LayoutID)
{
    // Only the presence of a row counts, so a layout whose name is null still exists.
    return !LSBoundSQL::Open(S("SELECT Layout FROM SA_BrowseLayout WHERE (LayoutID = :i)"), {{S("i"), LayoutID}})
                ->IsEmpty();
}

void SaveBrowseLayout(int LayoutID, const QString &Name)
{
    // Cut before the branch, so that a rename and a new row store the same text.
    const QString name = SysUtils::LeftChars(Name, 50);
    if (LayoutIDExists(LayoutID))
        LSBoundSQL::Exec(S("UPDATE SA_BrowseLayout SET Layout = :n WHERE (LayoutID = :i)"),
                         {{S("n"), name}, {S("i"), LayoutID}});
    else
        LSBoundSQL::Insert(S("SA_BrowseLayout"), {{S("LayoutID"), LayoutID}, {S("Layout"), name}});
}

void SaveLayoutWithItems(int LayoutID, const QString &Name, const QList<int> &ItemIDs)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        SaveBrowseLayout(LayoutID, Name);
        // The item rows are the only place the orders are kept, so they must be read before the
        // DELETE below.
        QHash<int, int> orderByID;
        QHash<QString, int> orderByName;
        for (const TLayoutItem &item : LayoutItems(LayoutID)) {
            if (item.TraitID < 1)
                orderByName.insert(item.TraitName, item.TraitOrder);
            else
                orderByID.insert(item.TraitID, item.TraitOrder);
        }
        LSBoundSQL::Exec(S("DELETE FROM SA_BrowseLayoutTraits WHERE (LayoutID = :i)"), {{S("i"), LayoutID}});
        // New rows start with order 0 and the updates below restore known orders. With 5 at order
        // 1 and 7 at order 2 stored, choosing 7 and 9 leaves 7 at 2 and 9 at 0, so 9 sorts first;
        // the update for 5 matches no row.
        for (const int id : ItemIDs)
            LSBoundSQL::Insert(
                S("SA_BrowseLayoutTraits"),
                {{S("LayoutID"), LayoutID}, {S("TraitID"), id}, {S("TraitName"), QVariant()}, {S("TraitOrder"), 0}});
        for (auto it = orderByID.cbegin(); it != orderByID.cend(); ++it)
            LSBoundSQL::Exec(
                S("UPDATE SA_BrowseLayoutTraits SET TraitOrder = :o WHERE (LayoutID = :l) AND (TraitID = :t)"),
                {{S("o"), it.value()}, {S("l"), LayoutID}, {S("t"), it.key()}});
        for (auto it = orderByName.cbegin(); it != orderByName.cend(); ++it)
            LSBoundSQL::Exec(
                S("UPDATE SA_BrowseLayoutTraits SET TraitOrder = :o WHERE (LayoutID = :l) AND (TraitName = :n)"),
                {{S("o"), it.value()}, {S("l"), LayoutID}, {S("n"), it.key()}});
    });
}

void SaveLayoutColumns(int LayoutID, const QString &Name, const QList<TLayoutItem> &Items)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        SaveBrowseLayout(LayoutID, Name);
        LSBoundSQL::Exec(S("DELETE FROM SA_BrowseLayoutTraits WHERE (LayoutID = :i)"), {{S("i"), LayoutID}});
        // The order comes from the item, not from its place in the list. A name is stored only for
        // an ID below 1; with a positive ID it is written as null even if the item carries one.
        for (const TLayoutItem &item : Items)
            LSBoundSQL::Insert(S("SA_BrowseLayoutTraits"),
                               {{S("LayoutID"), LayoutID},
                                {S("TraitID"), item.TraitID},
                                {S("TraitName"), item.TraitID > 0 ? QVariant() : QVariant(item.TraitName)},
                                {S("TraitOrder"), item.TraitOrder}});
    });
}

void DeleteLayoutRows(int LayoutID)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The table names are constants of this list, so they can be joined into the statement;
        // the ID is bound.
        for (const char *table : {"SA_BrowseLayout", "SA_BrowseLayoutTraits"})
            LSBoundSQL::Exec(S("DELETE FROM ") + S(table) + S(" WHERE (LayoutID = :i)"), {{S("i"), LayoutID}});
    });
}

QList<QPair<int, QString>> Layouts()
{
    QList<QPair<int, QString>> result;
    LSBoundSQL::Read(S("SELECT LayoutID, Layout FROM SA_BrowseLayout ORDER BY Layout"), {}, [&](TovQuery &q) {
        for (q.First(); !q.Eof(); q.Next())
            result.append({q.Field(0)->AsInteger(), q.Field(1)->AsString()});
    });
    return result;
}

QList<TLayoutItem> LayoutItems(int LayoutID)
{
    QList<TLayoutItem> result;
    // TraitOrder is the only sort key, so items sharing an order, such as several new ones at 0,
    // come in no fixed sequence.
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT TraitID, TraitName, TraitOrder FROM SA_BrowseLayoutTraits WHERE (LayoutID = :i) ORDER BY TraitOrder"),
        {{S("i"), LayoutID}});
    for (q->First(); !q->Eof(); q->Next())
        result.append({q->Field(0)->AsInteger(), q->Field(1)->AsString(), q->Field(2)->AsInteger()});
    return result;
}

} // namespace BrowseLayouts
