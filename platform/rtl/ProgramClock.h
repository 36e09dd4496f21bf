#pragma once
// The program's clock beside the system clock. SysUtils::Now, Date and Time read the program clock
// (SysUtils::ProgramNow), as do the SQL functions Date(), Now() and Time(); these are its Qt forms, and the one
// reading of the machine's own clock.

#include "platform/rtl/SysUtils.h"

#include <QDate>
#include <QDateTime>

namespace SysUtils {

// The program's today and now as Qt values, for date controls and Qt formatting.
QDate TodayDate();
QDateTime NowDateTime();
// The system clock's local time: the program clock's own source when none is set, and stamps that must be the
// machine's; never a date the program shows or stores as "today".
TDateTime SystemNow();

} // namespace SysUtils
