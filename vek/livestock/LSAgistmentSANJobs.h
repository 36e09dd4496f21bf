#pragma once
// The stock advice jobs of the agistment farm's paddocks, which go before such a paddock or the farm is deleted.
// Their deletion belongs to the stock advice engine, which is not part of the program yet: today the call is traced
// and leaves the stock advice rows as they are.

#include <QString>

namespace LSAgistmentSANJobs {

// Every livestock job whose stock advice names a paddock of the agistment farm (only PdkID when above 0) as
// supplier. Returns the trace line written (tests read it).
QString DeleteAgistmentPaddockSANJobs(int PdkID);

} // namespace LSAgistmentSANJobs
