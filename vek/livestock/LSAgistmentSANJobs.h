#pragma once
// The stock advice jobs of the agistment farm's paddocks, which go before such a paddock or the farm is deleted,
// so that no notice is left naming a supplier paddock that no longer exists.

namespace LSAgistmentSANJobs {

// Every stock advice notice of a job whose statistics rows name a paddock of the agistment farm (only PdkID when
// above 0) as supplier, with its dependent rows. Errors are reported; the deletion goes on.
void DeleteAgistmentPaddockSANJobs(int PdkID);

} // namespace LSAgistmentSANJobs
