/*
 * Builds the list of record kinds for the filter and keeps the set of hidden kinds in step with
 * the feature switches. The choices come from the Boolean columns of LA_Diary, narrowed by Offered
 * and labelled by Caption. SwitchedOffKinds feeds both the adding of kinds to a hidden set and
 * their discounting when the filter state is judged, so the two must go on sharing it. Settings
 * are read again on each call; nothing is cached here.
 */
#include "vek/livestock/LADiaryFilter.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSettings.h"

namespace LADiaryFilter {

namespace {

// Kinds per feature switch, hidden while it is off.
QList<int> SwitchedOffKinds()
{
    QList<int> kinds;
    if (!LSSettings::UseLSTransfers())
        kinds << 32 << 38;
    if (!LSSettings::UseLSAgistAway())
        kinds << 36 << 37;
    if (!LSSettings::UseLSAgistIn())
        kinds << 28;
    if (!LSSettings::UseLSBreeding())
        kinds << 27 << 29 << 30 << 48;
    if (!ProgramOptions::Flags().LSHarvest)
        kinds << 31;
    return kinds;
}

// A kind not named here is offered, so a new diary column shows up without a change to this
// switch.
bool Offered(int RecsID)
{
    switch (RecsID) {
    case 39:
    case 42:
        return false;
    case 27:
    case 29:
    case 30:
        return LSSettings::UseLSBreeding();
    case 28:
        return LSSettings::UseLSAgistIn();
    case 31:
        return ProgramOptions::Flags().LSHarvest;
    case 32:
        return LSSettings::UseLSTransfers();
    case 36:
    case 37:
        return LSSettings::UseLSAgistAway();
    case 38:
        return LSSettings::IsCattleStation();
    case 48:
        return LSSettings::IsPemberloClient();
    default:
        return true;
    }
}

QString Caption(int RecsID)
{
    // This test comes before the cattle station one, so a client that meets both gets the group
    // wording.
    if (RecsID == 32 && LSSettings::IsQuvoClient())
        return QStringLiteral("Group Transfers In");
    if (RecsID == 32 && LSSettings::IsCattleStation())
        return QStringLiteral("Stock Transfers In");
    if (RecsID == 38)
        return LSSettings::IsQuvoClient() ? QStringLiteral("Group Transfers") : QStringLiteral("Stock Transfers Out");
    return dbRecs::GetDisplayNameForRecsID(RecsID);
}

} // namespace

QList<TActivityKind> DiaryActivityKinds()
{
    QList<TActivityKind> kinds;
    // The condition matches no row: the query is opened for its column definitions alone.
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LA_Diary WHERE 1 = 0"), dbUtil::ooReRaise);
    for (int i = 0; i < q->Fields().Count(); ++i) {
        TField *f = q->Field(i);
        if (f->DataType() != ftBoolean)
            continue;
        // The column name is looked up as a table name; a negative result means no record kind
        // belongs to it.
        const int id = dbRecs::GetRecsIDForTableName(f->FieldName());
        if (id < 0 || !Offered(id))
            continue;
        kinds.append({id, Caption(id)});
    }
    return kinds;
}

void AddDisabledFeatureKinds(THiddenKinds &HiddenKinds, bool ClearFirst)
{
    if (ClearFirst)
        HiddenKinds.reset();
    for (int id : SwitchedOffKinds())
        HiddenKinds.set(static_cast<size_t>(id));
}

bool IsActivityFilterActive(const THiddenKinds &HiddenKinds)
{
    if (HiddenKinds.none())
        return false;
    THiddenKinds left = HiddenKinds;
    // With transfers off, a set of 32 and 38 ends up empty and gives false; add 39 and one kind is
    // left, giving true.
    for (int id : SwitchedOffKinds())
        left.reset(static_cast<size_t>(id));
    return left.any();
}

THiddenKinds HiddenKindsFromUnchecked(const QList<int> &Unchecked)
{
    THiddenKinds hidden;
    // The range test comes before the cast, since a negative ID would turn into a huge bit
    // position.
    for (int id : Unchecked)
        if (id >= 0 && id <= 55)
            hidden.set(static_cast<size_t>(id));
    // Passing false keeps the user's choices just gathered; true would wipe them.
    AddDisabledFeatureKinds(hidden, false);
    return hidden;
}

} // namespace LADiaryFilter
