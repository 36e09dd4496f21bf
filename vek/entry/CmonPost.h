#pragma once
// The record writer of the monitoring pages (crop monitoring, disease and pest counts, weed counts, yield estimates,
// contaminants): each observation row becomes one CMonRecs record of the job's first area, marked with the kind of
// monitoring, without costs; then the diary and the first area's summaries.

#include <QString>

class TDataSet;

namespace CmonPost {

// The kind of monitoring stored with an activity's records (CmonType); raises "Unsupported Activity ID " and the ID
// for any other activity.
int CmonTypeForActivity(int ActivityID);
// Observation rows (fields of CmonRecsWork, PestRecsWork or WeedRecsWork) of ActivityID as CMonRecs of the job's
// first area. A reading left empty is stored as 0. False after an error, which goes to the error trap.
bool PostCmonRecsData(TDataSet *Rows, int ActivityID);

} // namespace CmonPost
