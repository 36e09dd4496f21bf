#pragma once
// Identities and the start of an animal's life in the register: a Visual ID belongs to at most one animal across
// SA_AllAnimals and the tag list, and every Visual ID in use has a tag row assigned to its animal.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TAnimalObj;

namespace AnimalLifeCycle {

// How CheckVisualIDAvailable may write the tag list.
enum TVIDCheckMode : quint8 {
    vcCreateFreeTag = 0, // a new Visual ID becomes a free tag; the AnimalID is ignored
    vcAddAnimal = 1,     // a new or free Visual ID is assigned to the animal; a different previous one is released
    vcChangeAnimal = 2,  // as vcAddAnimal
    vcCheckOnly = 3,     // nothing is written
};

// Whether the Visual ID (upper-cased) may be used by the animal in the given mode, writing the tag list as the mode
// says; the message tells why not, or that a new Visual ID was created. ClientID answers the current client.
bool CheckVisualIDAvailable(const QString &VisualID, const QString &PreviousVisualID, int AnimalID, quint8 Mode,
                            int &ClientID, QString &Message);
// The animal's first performance row (group 1) from the date, unless it has one; nothing for an AnimalID of -1 or
// a date of 0.
void EnsurePerformanceInfo(int AnimalID, TDateTime StartDate);
// Stores the animal as a new one of the current client: a new AnimalID when it has none, its Visual ID upper-cased
// and checked (a refusal stores nothing and says why), and with Place its initial placement on its mob and paddock
// when it has a mob; then its first performance row. Database errors propagate.
bool AddNewAnimal(TAnimalObj &Animal, bool Place, QString &Message, TDateTime PerformanceStartDate);

} // namespace AnimalLifeCycle
