#include "vek/paddocks/PaddockServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/MgmtGroups.h"

namespace PaddockServices {

namespace {
TShowManagementGroupsHook &GroupsHook()
{
    static TShowManagementGroupsHook hook;
    return hook;
}
TShowFarmsAndPaddocksListHook &PaddocksHook()
{
    static TShowFarmsAndPaddocksListHook hook;
    return hook;
}
} // namespace

void SetShowManagementGroupsHook(TShowManagementGroupsHook Hook)
{
    GroupsHook() = std::move(Hook);
}

bool ShowManagementGroups(TAreaList *Areas, const QString &Year)
{
    return GroupsHook() ? GroupsHook()(Areas, Year) : PdkGroups::ShowManagementGroups(Areas, Year);
}

void SetShowFarmsAndPaddocksListHook(TShowFarmsAndPaddocksListHook Hook)
{
    PaddocksHook() = std::move(Hook);
}

bool ShowFarmsAndPaddocksList(int PdkID)
{
    return PaddocksHook() ? PaddocksHook()(PdkID) : false;
}

void SetPerennialGrowthStage(int PerennialID, int GrowthID, TDateTime Date)
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(QStringLiteral("UPDATE PerennialCrops SET GrowthID = :GrowthID, GrowthIDLastUpdated = :TheDate "
                            "WHERE AutoRecID = :PerennialID"));
    q.ParamByName(QStringLiteral("GrowthID")).SetAsInteger(GrowthID);
    q.ParamByName(QStringLiteral("TheDate")).SetAsDateTime(Date);
    q.ParamByName(QStringLiteral("PerennialID")).SetAsInteger(PerennialID);
    q.ExecSQL();
}

} // namespace PaddockServices
