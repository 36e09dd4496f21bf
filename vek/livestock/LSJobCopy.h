#pragma once
// Repeat / Copy of a treatment or feeding job: one new job per day of a range, each with its own job number (also
// its sequence, so the next sequence repair leaves the original's place in its day alone), its own batch and labour
// rows. All days or none: the copy runs in one transaction.

#include "platform/rtl/SysUtils.h"

#include <QList>

namespace LSJobCopy {

// The new job numbers, one per day from Start to End; a failure rolls every day back and reaches the caller.
QList<int> CopyLivestockJob(int JobNo, TDateTime Start, TDateTime End);

} // namespace LSJobCopy
