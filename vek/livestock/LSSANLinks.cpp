// The mob engine's side of a job's stock advice notice: cancelling it and deleting notices with their dependants.

#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSettings.h"

namespace LSJobServices {

void CancelSANForJob(int JobNo)
{
    if (!LSSettings::IsCattleStation() || !LSSettings::IsQuvoClient())
        return;
    try {
        LSBoundSQL::Exec(QStringLiteral("UPDATE QV_san SET Cancelled = -1, EmailDate = NULL, Status = 'B' WHERE JobNo "
                                        "= :job"),
                         {{QStringLiteral("job"), JobNo}});
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.CancelSANForJob():%1").arg(JobNo));
    }
}

void DeleteSANViaField(bool ForceAll, const QString &Field, int Value)
{
    if (!LSSettings::IsCattleStation() || (!ForceAll && LSWizardData().IsEdit))
        return;
    // Field is one of the notice's key columns named by the callers, never outside input.
    const QString where = QStringLiteral("[%1] = %2").arg(Field).arg(Value);
    try {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT SANID FROM QV_san WHERE ") + where, dbUtil::ooReRaise);
        if (q->IsEmpty())
            return;
        // The notices' charges, transport and declarations tables come with the notice screens; until then a
        // notice has no dependent rows to remove.
        dbUtil::ExecSQL(QStringLiteral("UPDATE LS_MobStats SET SupplierID = 0, SanID = 0 WHERE ") + where);
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM QV_san WHERE ") + where);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Delete") + LSSettings::ShortSANWord() + QStringLiteral("ViaField()"));
    }
}

} // namespace LSJobServices
