// Stocking rows left behind by older versions: removed once per user and client, when the livestock diary opens.

#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSettings.h"
#include "vek/records/CalcProgress.h"

#include <QScopeGuard>

namespace LSJobServices {

namespace {

const QString kFixedForUser = QStringLiteral("FixLegacyStkdPdks1");
// Per client dataset: written when this program creates or upgrades it, so there is no legacy data to fix.
const QString kFixedForClient = QStringLiteral("LegacyStkdPdksFixed");

} // namespace

void MarkLegacyStkdPdksFixed()
{
    // Run at every schema application: written once.
    if (!LegacyStkdPdksFixed())
        ConfigFiler::SetConfigBoolean(3, kFixedForClient, true);
}

bool LegacyStkdPdksFixed()
{
    return ConfigFiler::GetConfigBoolean(3, kFixedForClient, false);
}

void DeleteStaleJobRows(int JobNo, int MobID)
{
    if (UserCaps::Permissions() && UserCaps::Permissions()->Livestock->IsReadOnly())
        return;
    // Only beside the job's current row of the mob in the same paddock: a job that moved part of a mob elsewhere
    // keeps its remainder row, which a later job closed.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM LS_StkdPdks WHERE ClientID = %1 AND JobNo = %2 AND MobID = %3 AND "
                                   "Nz([Current], 0) = 0 AND PdkID IN (SELECT C.PdkID FROM LS_StkdPdks AS C WHERE "
                                   "C.ClientID = %1 AND C.JobNo = %2 AND C.MobID = %3 AND C.[Current] <> 0)")
                        .arg(MultiClient::CurrentClientID)
                        .arg(JobNo)
                        .arg(MobID));
}

void FixLegacyStkdPdks1()
{
    if (ConfigFiler::GetPrivateConfigBoolean(kFixedForUser, false))
        return;
    if (LegacyStkdPdksFixed()) {
        ConfigFiler::SetPrivateConfigBoolean(kFixedForUser, true);
        return;
    }
    Global::BeginBusyCursor();
    bool progress = false;
    const auto end = qScopeGuard([&] {
        if (progress)
            PadGlobals::ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
        Global::EndBusyCursor();
    });
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM LS_StkdPdks WHERE MobID IS NULL OR PdkID IS NULL OR JobNo IS NULL"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT JobNo, MobID, MobCode FROM ls_StockedPaddocks WHERE ClientID = %1 AND "
                       "[current] <> 0")
            .arg(MultiClient::CurrentClientID),
        dbUtil::ooReRaise);
    const int count = q->RecordCount();
    progress = count > 20;
    if (progress)
        PadGlobals::ShowCalcProgress(
            QStringLiteral("Updating Records") + QStringLiteral(" ..."),
            QStringLiteral("Removing unused Stocked %1 records").arg(LSSettings::PaddockWord()),
            QStringLiteral("Mob Code") + QStringLiteral(":"), QString(), QString(), count, false);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        DeleteStaleJobRows(q->Field(0)->AsInteger(), q->Field(1)->AsInteger());
        if (progress)
            PadGlobals::UpdateCalcProgress(++n, q->Field(2)->AsString(), QString(), QString());
    }
    ConfigFiler::SetPrivateConfigBoolean(kFixedForUser, true);
}

} // namespace LSJobServices
