#pragma once
// The date index of the livestock activities diary: LA_Diary holds one row per date on which livestock records
// exist, with one Boolean column per record kind. It is derived data, rebuilt here from the record tables.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QStringList>

#include <functional>

namespace LADiary {

// The record-kind columns of LA_Diary, in the table's order (the order of the kind labels in the diary).
const QStringList &KindColumns();

// FromDate 0 (or less): every date; otherwise that date, or that date and every later one (FromDateOnwards).
// ShowProgress allows the shared progress window, shown only for a full rebuild of more than 500 rows. The delete
// and the rewrite run in one transaction: the caller's when one is open (a failure then reaches the caller), else
// its own, rolled back and reported on failure. RefreshDiary refreshes the diary window, when there is one, at
// FromDate afterwards.
void RebuildLADiary(TDateTime FromDate, bool ShowProgress, bool FromDateOnwards, bool RefreshDiary);

// The diary window installs its refresh while it exists (an empty function when it goes).
struct TDiaryRefresh : std::function<void(TDateTime AtDate)> {
    using function::function;
    using function::operator=;
};

} // namespace LADiary
