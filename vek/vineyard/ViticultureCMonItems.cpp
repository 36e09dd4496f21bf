// The fixed monitoring items of a viticulture-only dataset.
#include "vek/vineyard/ViticultureOnly.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Context.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/ViticultureConfigCopy.h"
#include "vek/vineyard/ViticultureMasterCrop.h"

namespace ViticultureOnly {

namespace {

// One monitoring item with a fixed negative ID. OldName is only searched for, while Name and
// ShortName are what gets written.
struct TFixedItem {
    int ItemID;
    const char *OldName;
    const char *Name;
    const char *ShortName;
};
const TFixedItem kFixedItems[] = {{-100, "Bunch Count per Vine", "Bunch Number per Vine", "BNV"},
                                  {-101, "Bunch Weight", "Bunch Weight", "BWE"},
                                  {-102, "Target Bud Count", "Target Bud Number", "TBN"},
                                  {-103, "Actual Bud Count", "Actual Bud Number", "ABN"}};

// The ItemID of the master list's item of that name (without regard to case), or nothing.
std::optional<int> ItemNamed(const QString &Name)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("SELECT ItemID FROM CMonItemsMaster WHERE ") +
                 dbUtil::SameNameCondition(QStringLiteral("Item"), QStringLiteral("Name")));
    query.ParamByName(QStringLiteral("Name")).SetAsString(Name);
    query.Open();
    // Absence needs its own result, since the fixed items have negative IDs and no number could
    // stand for "none". If several items share the name, the first row returned is taken.
    if (query.IsEmpty())
        return std::nullopt;
    return query.Field(0)->AsInteger();
}

bool ItemIDExists(int ItemID)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM CMonItemsMaster WHERE ItemID = %1").arg(ItemID),
                                   0, QString()) > 0;
}

// The columns that refer to a monitoring item, as the field list names them (table, field).
QList<QPair<QString, QString>> ItemReferences()
{
    QList<QPair<QString, QString>> columns;
    // The field list decides which columns follow an item to its new ID. A column that refers to
    // items but is not listed there keeps the old ID.
    std::unique_ptr<TovQuery> list = dbUtil::OpenQueriesQuery(
        QStringLiteral("SELECT TableName, FieldName FROM FieldList WHERE (ForeignKeyTable = 'CMonItemsMaster') AND "
                       "(ForeignKeyField = 'ItemID') ORDER BY TableName, FieldName"));
    for (list->First(); !list->Eof(); list->Next()) {
        const QString table = list->Field(0)->AsString();
        // The item list and its crops' rows are re-keyed first, by name.
        if (table.compare(QLatin1String("CMonItemsMaster"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("CMonItems"), Qt::CaseInsensitive) == 0)
            continue;
        columns.append({table, list->Field(1)->AsString()});
    }
    return columns;
}

// The paddock-year details are kept only by datasets that came from the older program.
bool HasPaddockYearDetails()
{
    // The caller asks this before updating PdkYearRecDet, because an update of a table that does
    // not exist would fail.
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("PdkYearRecDet"), false, false, names);
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(QLatin1String("PdkYearRecDet"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ReKey(const QString &Table, const QString &Field, int OldID, int NewID)
{
    // The first arg call fills the table and field, the next two the new and the old ID:
    // CMonItems, ItemID, 57, -100 gives UPDATE [CMonItems] SET [ItemID] = -100 WHERE ([ItemID] =
    // 57). Finding no row to change is fine.
    dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE ([%2] = %4)").arg(Table, Field).arg(NewID).arg(OldID));
}

} // namespace

// Works in a fixed order: old names are changed once, then each item gets its fixed ID by
// re-keying or inserting, then the master crop gets its rows, and last those rows are copied to
// the other grape crops. Each step relies on the one before, as re-keying looks items up by their
// new names. A repeated run finds the IDs and rows present and adds nothing.
bool VitiAddHardwiredCMonItems()
{
    if (!IsVitOnlyDataset(AppContext::CurrentClientID) || !AppContext::UserIsAdmin())
        return false;
    ovData::Initialise();
    bool appended = false;
    const bool done = RunInOneTransaction(QStringLiteral("VitiAddHardwiredCMonItems"), [&] {
        // The flag limits the renaming to one successful run, so an item that is later given an
        // old name by a user is not renamed.
        if (!VitiGetConfigFlag(QStringLiteral("VitiOnlyCmonFix1"))) {
            for (const TFixedItem &item : kFixedItems) {
                // An item is left alone when the old name is absent or the new one is already
                // taken, which avoids two items of the same name. For -101 both names are equal,
                // so it is never renamed here.
                const std::optional<int> old = ItemNamed(QString::fromLatin1(item.OldName));
                if (!old || ItemNamed(QString::fromLatin1(item.Name)))
                    continue;
                TovQuery rename;
                rename.SetDatabaseName(dbUtil::CurrentDataAlias);
                rename.SetSQL(QStringLiteral("UPDATE CMonItemsMaster SET Item = :Name, ShortName = :Short WHERE "
                                             "ItemID = %1")
                                  .arg(*old));
                rename.ParamByName(QStringLiteral("Name")).SetAsString(QString::fromLatin1(item.Name));
                rename.ParamByName(QStringLiteral("Short")).SetAsString(QString::fromLatin1(item.ShortName));
                rename.ExecSQL();
            }
            // The throw leaves the transaction body, so no re-keying follows a renaming that was
            // not recorded.
            if (!VitiSetConfigFlag(QStringLiteral("VitiOnlyCmonFix1"), true))
                throw Exception(QStringLiteral("The renaming of the fixed monitoring items could not be recorded"));
        }
        const QList<QPair<QString, QString>> references = ItemReferences();
        for (const TFixedItem &item : kFixedItems) {
            // An ID already present means the item was dealt with before, whatever name it has
            // now.
            if (ItemIDExists(item.ItemID))
                continue;
            // The old ID must be held before the first update, because afterwards the name leads
            // to the new one. If "Bunch Number per Vine" has ID 57, the master list, the crop rows
            // and every listed reference change from 57 to -100, so recorded data stays with its
            // item.
            if (const std::optional<int> old = ItemNamed(QString::fromLatin1(item.Name))) {
                ReKey(QStringLiteral("CMonItemsMaster"), QStringLiteral("ItemID"), *old, item.ItemID);
                ReKey(QStringLiteral("CMonItems"), QStringLiteral("ItemID"), *old, item.ItemID);
                for (const auto &column : references)
                    ReKey(column.first, column.second, *old, item.ItemID);
                if (HasPaddockYearDetails())
                    ReKey(QStringLiteral("PdkYearRecDet"), QStringLiteral("ConID"), *old, item.ItemID);
            } else {
                TovQuery add;
                add.SetDatabaseName(dbUtil::CurrentDataAlias);
                add.SetSQL(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (%1, :Name, "
                                          ":Short)")
                               .arg(item.ItemID));
                add.ParamByName(QStringLiteral("Name")).SetAsString(QString::fromLatin1(item.Name));
                add.ParamByName(QStringLiteral("Short")).SetAsString(QString::fromLatin1(item.ShortName));
                add.ExecSQL();
            }
        }
        // A separate pass over all items, since one whose ID already existed may still lack its
        // master crop row. Rows re-keyed above already carry the fixed ID and are found by this
        // count.
        for (const TFixedItem &item : kFixedItems) {
            if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM CMonItems WHERE (CropID = %1) AND "
                                                       "(ItemID = %2)")
                                            .arg(kMasterCropID)
                                            .arg(item.ItemID),
                                        0, QString()) > 0)
                continue;
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO CMonItems (ClientID, ItemID, CropID, URI) VALUES (%1, %2, %3, "
                                           "%4)")
                                .arg(AppContext::CurrentClientID)
                                .arg(item.ItemID)
                                .arg(kMasterCropID)
                                .arg(dbUtil::QuoteSQLString(URI::GenerateURI())));
            // Only a new master crop row calls for the copy below; renaming or re-keying alone
            // does not.
            appended = true;
        }
    });
    if (!done)
        return false;
    // The copy runs its own transaction, so it waits until the one above has ended. It is called
    // without options: on a dataset not yet promoted it copies nothing and still gives true.
    return appended ? VitiUpdateCropConfigurationItems({QStringLiteral("cmonitems")}) : true;
}

} // namespace ViticultureOnly
