/*
 * Maintains five pick lists through one set of routines: the page number selects an entry of
 * kLists, whose table and column names are put into the SQL text while names and keys are bound as
 * values. SaveItem runs PostCheck before it writes, and DeleteOrRetire lets CountReferences decide
 * between deleting an item and keeping it.
 */
#include "vek/advices/SupplierLists.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

namespace SupplierLists {

namespace {

// The position in this table is the page number less one, so the entries must not be reordered.
// Table and column names go into statements as they stand.
const TPickList kLists[] = {
    {"QV_Stations", "Station", "StationID", "Station"},
    {"QV_OtherCharges", "OtherCharges", "OtherChargesID", "Other Charges"},
    {"QV_TransportModes", "Mode", "ModeID", "Transport Mode"},
    {"QV_Yards", "Yard", "YardID", "Yard"},
    {"QV_TruckingCombinations", "Combination", "CombinationID", "Trucking Combination"},
};

} // namespace

const TPickList &PickList(int Page)
{
    // Page 4 gives index 3, the yards. An unknown page such as 0 or 9 gives index 2, so saving or
    // deleting with it works on the transport modes instead of failing.
    return kLists[(Page >= 1 && Page <= 5) ? Page - 1 : 2];
}

int PageToOpen(int Page, bool StationsShown)
{
    // Page 5 is sent to page 3 too, in line with PageShown, which does not show it in any mode.
    if (Page < 1 || Page > 5 || Page == 5 || (Page == 1 && !StationsShown))
        return 3;
    return Page;
}

bool PageShown(int Page, bool CattleStation, bool FarmingCorporation)
{
    switch (Page) {
    case 1:
        return CattleStation && !FarmingCorporation;
    case 2:
        return CattleStation || FarmingCorporation;
    case 3:
    case 4:
        return CattleStation;
    default:
        return false;
    }
}

QString PostCheck(int Page, const QString &Name, bool IsNew, int Key)
{
    const TPickList &l = PickList(Page);
    // An existing row that is renamed is not compared with the others. An empty name skips the
    // query and is refused below.
    if (IsNew && !Name.isEmpty()) {
        // SQL equality ignores letter case; the names are compared here exactly.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = :n").arg(l.NameColumn, l.KeyColumn, l.Table),
            {{QStringLiteral("n"), Name}});
        // Several rows can match when their names differ only in case, so all are looked at. With
        // only "NORTH" stored, a new "North" passes.
        for (q->First(); !q->Eof(); q->Next())
            if (q->Field(0)->AsString() == Name && q->Field(1)->AsInteger() != Key)
                return QStringLiteral("%1 \"%2\" already exists").arg(QString::fromLatin1(l.Label), Name);
    }
    if (Name.trimmed().isEmpty())
        return QStringLiteral("Please specify the %1 before proceeding.").arg(QString::fromLatin1(l.Label));
    return QString();
}

int SaveItem(int Page, int Key, const QString &Name, bool IsCurrent)
{
    // Cut before the check, so PostCheck sees the text that is stored: two names that differ only
    // after the 50th character count as the same.
    const QString name = Name.left(50);
    const QString refused = PostCheck(Page, name, Key == 0, Key);
    if (!refused.isEmpty())
        throw Exception(refused);
    const TPickList &l = PickList(Page);
    if (Key == 0) {
        Key = Formulae::GetNextPrimaryID();
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (%2, %3, IsCurrent, ClientID) VALUES (:k, :n, :c, :cl)")
                                 .arg(l.Table, l.KeyColumn, l.NameColumn),
                             {{QStringLiteral("k"), Key},
                              {QStringLiteral("n"), name},
                              {QStringLiteral("c"), IsCurrent ? -1 : 0},
                              {QStringLiteral("cl"), MultiClient::CurrentClientID}});
    } else {
        // The row's ClientID is written on insert only; an update leaves it alone.
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE %1 SET %2 = :n, IsCurrent = :c WHERE %3 = :k")
                .arg(l.Table, l.NameColumn, l.KeyColumn),
            {{QStringLiteral("k"), Key}, {QStringLiteral("n"), name}, {QStringLiteral("c"), IsCurrent ? -1 : 0}});
    }
    return Key;
}

int CountReferences(int Page, int Key)
{
    const TPickList &l = PickList(Page);
    // Both sides are lowercased, so the spelling in fieldlist does not matter. A column that
    // refers to a pick list must be entered there; otherwise an item used only in that column
    // counts as unused and DeleteOrRetire deletes it.
    std::unique_ptr<TovQuery> refs = dbUtil::OpenQueriesQuery(
        QStringLiteral("SELECT DISTINCTROW tablename,fieldname from fieldlist where (lcase(foreignkeytable)=%1) and "
                       "(lcase(foreignkeyfield)= %2)")
            .arg(dbUtil::Quote(QString::fromLatin1(l.Table).toLower()),
                 dbUtil::Quote(QString::fromLatin1(l.KeyColumn).toLower())));
    int total = 0;
    for (refs->First(); !refs->Eof(); refs->Next())
        total += unDBDelete::DBDelAll(refs->Field(0)->AsString(), refs->Field(1)->AsString(), QString::number(Key),
                                      true, false, false, true);
    return total;
}

bool DeleteOrRetire(int Page, int Key, bool ClearCurrentWhenUsed)
{
    const TPickList &l = PickList(Page);
    bool deleted = false;
    // Counting and deleting share one transaction, so the decision and its effect belong together.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const dbUtil::TBoundValues key{{QStringLiteral("k"), Key}};
        if (CountReferences(Page, Key) == 0) {
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :k").arg(l.Table, l.KeyColumn), key);
            deleted = true;
        } else if (ClearCurrentWhenUsed) {
            // The row stays, so the rows that refer to it still find its name. Without
            // ClearCurrentWhenUsed nothing is written, and the result is False as well: False
            // means "not deleted", not "retired".
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET IsCurrent = 0 WHERE %2 = :k").arg(l.Table, l.KeyColumn),
                                 key);
        }
    });
    return deleted;
}

} // namespace SupplierLists
