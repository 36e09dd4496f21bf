#pragma once
// An animal's membership of a livestock job (SA_Jobs).

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace AnimalJobs {

// One SA_Jobs row with a new URI. A Sequence of -2 is written as 0, a ClientID of 0 means the current client, an
// empty comment is stored as NULL. Errors propagate.
void InsertSAJob(int AnimalID, int JobNo, int Sequence, TDateTime Date, int OperationID, int SAID,
                 const QString &Comment, int AlterType, double SalePrice, double PurchasePrice, int ClientID);

// Replaces every weighing of the animal on that day by one weighing of no weight kind in the job, written for the
// current client; both steps or neither. Errors propagate.
void SetAnimalJobWeight(int AnimalID, int JobNo, TDateTime Date, double Weight);
// Whether a mob's animals are recorded one by one: every mob's are.
bool IsIndividualAnimalMob(int MobID);
// The fate's InPickList and MakesAnimalInactive flags; false for a fate without a row.
bool FateInPickList(int FateID);
bool FateMakesAnimalInactive(int FateID);

} // namespace AnimalJobs
