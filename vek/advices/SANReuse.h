#pragma once
// Giving a new notice the number of a cancelled one (client-company mode): the cancelled notices that may be
// re-used, and the copy that re-opens the chosen one's details under the open notice's number.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace SANReuse {

// Cancelled notices of the type on the date, never the open notice itself.
QString CancelledSANsSQL(int OpenSANID, int SANType, TDateTime Date);
// The chosen notice's rows copied over the open notice's, which is re-opened for the job; in one transaction (a
// failure undoes both and propagates).
void ReuseCancelledSAN(int ChosenSANID, int OpenSANID, int JobNo);

} // namespace SANReuse
