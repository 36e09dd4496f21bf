#pragma once
// Giving pre-issued tags (animals on no mob) to the unidentified head of mobs, and taking identified animals off
// their mobs again: the rows and candidates are the animal-job context's (MobPdkList rows, WizardAnimals), the
// writes one transaction. An assignment is recorded with JobNo -1, OperationID -1, SAID -1 and one sequence shared
// by every tag placed in one go.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

class TAnimalObj;
struct TGridObj;

namespace LSIdentityAssign {

// The sex code to store for an animal placed in the mob: empty while the animal's sex is known, else the mob
// code's first letter (upper case), none for "X".
QString SexFromMobCode(const QString &SexText, int MobID);
// The day an assigned tag joins its mob: its birth when later than the mob's last stocking, else its detachment
// when it has one after 1970, else the mob's last stocking.
TDateTime AssignDate(const TAnimalObj &Animal);
// The lines of the confirmation the assignment asks for (tags born, or detached, after the mob's last stocking);
// empty when there is nothing to confirm.
QStringList ConfirmationLines();
// The chosen rows with something to do: unidentified head to assign to, or identified animals to take off.
bool RowTakesPart(const TGridObj &Row, bool Assign);
// OK of the dialog: every tag placed on a row gets its movement and job rows and is current in the mob, or every
// chosen animal loses its assignment rows and stands on no mob; then the rows' counts follow. All or nothing: an
// error rolls every write back and propagates.
void SaveIdentityChanges(bool Assign);

} // namespace LSIdentityAssign
