/*
 * Both lookups read the first row of the same query, so the ID and the name belong to one station;
 * if several are marked, the lowest StationID wins.
 */
#include "vek/backup/KVSStations.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace KVSStations {

namespace {

std::unique_ptr<TovQuery> CurrentStation()
{
    return dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT StationID, Station FROM QV_Stations WHERE CurrentStation <> 0 ORDER BY StationID"), {});
}

} // namespace

int GetCurrentStationID()
{
    std::unique_ptr<TovQuery> q = CurrentStation();
    return q->IsEmpty() ? 99 : q->Field(0)->AsInteger();
}

QString GetCurrentStationName()
{
    std::unique_ptr<TovQuery> q = CurrentStation();
    return q->IsEmpty() ? QString() : q->Field(1)->AsString();
}

} // namespace KVSStations
