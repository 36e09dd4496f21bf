#pragma once
// The livestock screens' names for the "Select A Date" pickers (vek/db/widgets/PickDate.h).

#include "vek/db/widgets/PickDate.h"

namespace LSPickDate {
inline bool PickADate(TDateTime &TheDate)
{
    return Global::PickDate(TheDate);
}
inline bool PickADateRange(TDateTime &StartDate, TDateTime &EndDate)
{
    return Global::PickDateRange(StartDate, EndDate);
}
using Global::PrepareDate;
using Global::PrepareRange;
} // namespace LSPickDate
