#include "vek/livestock/LSAgistmentSANJobs.h"

#include "vek/db/dbUtil.h"

namespace LSAgistmentSANJobs {

QString DeleteAgistmentPaddockSANJobs(int PdkID)
{
    const QString text = PdkID > 0 ? QStringLiteral("agistment paddock %1: stock advice jobs kept (no stock advice "
                                                    "engine)")
                                         .arg(PdkID)
                                   : QStringLiteral("agistment farm: stock advice jobs kept (no stock advice engine)");
    dbUtil::DebugLog(QStringLiteral("LSAgistmentSANJobs.DeleteAgistmentPaddockSANJobs()"), text);
    return text;
}

} // namespace LSAgistmentSANJobs
