/*
 * Passes a PdkID above 0 on as decimal text, and a null text otherwise to cover every agistment
 * paddock.
 */
#include "vek/livestock/LSAgistmentSANJobs.h"

#include "vek/livestock/LSJobServices.h"

#include <QString>

namespace LSAgistmentSANJobs {

void DeleteAgistmentPaddockSANJobs(int PdkID)
{
    LSJobServices::DeleteSANsForAgistmentPaddocks(PdkID > 0 ? QString::number(PdkID) : QString());
}

} // namespace LSAgistmentSANJobs
