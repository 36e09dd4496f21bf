#pragma once
// An animal's membership of a livestock job (SA_Jobs).

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace AnimalJobs {

// One SA_Jobs row with a new URI. A Sequence of -2 is written as 0, a ClientID of 0 means the current client, an
// empty comment is stored as NULL. Errors propagate.
void InsertSAJob(int AnimalID, int JobNo, int Sequence, TDateTime Date, int OperationID, int SAID,
                 const QString &Comment, int AlterType, double SalePrice, double PurchasePrice, int ClientID);

} // namespace AnimalJobs
