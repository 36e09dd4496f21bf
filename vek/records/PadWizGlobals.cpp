#include "vek/records/PadWizGlobals.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace PadWizGlobals {

QString GetNextFreeCropCode(int PdkID, const QString &Year, const QString &Wanted)
{
    Global::BeginBusyCursor();
    struct TBusy {
        ~TBusy() { Global::EndBusyCursor(); }
    } busy;
    QString sql = QStringLiteral("SELECT DISTINCT CropCode FROM ") +
                  (PABR::InBudgetMode() ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats")) +
                  Global::GetPdkYearWhereClause(PdkID, Year, true) + QStringLiteral(" AND (CropCode <> ") +
                  dbUtil::Quote(QStringLiteral("#")) + QStringLiteral(") AND (CropCode <> ") +
                  dbUtil::Quote(QStringLiteral("@")) + QStringLiteral(")");
    if (PABR::InBudgetMode())
        sql += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID);
    QString candidates = CropCodeAlphabet;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString used = q->Field(0)->AsString().toUpper();
        if (used.size() == 1)
            candidates.remove(used);
    }
    const QString wanted = Wanted.left(1).toUpper();
    if (!wanted.isEmpty() && candidates.contains(wanted))
        return wanted;
    if (candidates.isEmpty())
        throw Exception(QStringLiteral("You have reached the maximum number of allowed Crop Codes! (42)"));
    return candidates.left(1);
}

} // namespace PadWizGlobals
