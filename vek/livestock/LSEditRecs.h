#pragma once
// Editing a saved livestock job: the entry point that puts the wizard state into edit mode from a diary entry and
// runs the livestock wizard, and the read-back of the job's saved rows that the wizard's pages show (the pages put
// the result into their outline, grid and combos).

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/base/Registry.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

namespace LSEditRecs {

// The user's livestock write right as the livestock screens read it: the permission's, unless an edit has switched
// it for the time its wizard runs.
bool LSLivestockWrite();
void SetLSLivestockWrite(bool Value);
// Back to the permission's value.
void ClearLSLivestockWrite();

// The livestock wizard, registered by the wizard's library; without one ShowLSWizard answers false.
struct TLSWizardRequest {
    TDateTime Date = 0;
    int RecordKind = 24;
    bool FixedOperation = false;
    TDateTime Time = 0;
    bool ShowTime = true;
    bool RestrictedList = false;
};
struct TShowLSWizard : std::function<bool(const TLSWizardRequest &Request)> {
    using function::function;
    using function::operator=;
};
bool ShowLSWizard(const TLSWizardRequest &Request);
bool LSWizardAvailable();

// The date selected in the livestock diary's date list, installed by the diary window while it exists.
struct TSelectedDiaryDate : std::function<bool(TDateTime &Date)> {
    using function::function;
    using function::operator=;
};
// The diary's selected date; false without the diary or with a month or nothing selected.
bool GetSelectedDiaryDate(TDateTime &Date);

// The RecsID an entry is edited as: a "Mob Attributes" entry (44) as the job it belongs to.
int ResolveLSJobRecsID(int RecsID, int JobNo);
// The first national livestock number of the job's statistics rows; empty when none.
QString GetJobNationalLivestockNumber(int JobNo);
// The job's dam tally: the largest DamTally of each dam mob and paddock, summed.
int GetJobDamTally(int JobNo);

// Puts the wizard state into edit mode for the job under Entry. Raises (with the notice that the entry cannot be
// edited) for an entry without a job number, an invalid job number or no date.
void SetLSEditingData(TDataSet *Entry, int RecsID);
// Edits the job under Entry in the livestock wizard; true when the job was saved and changed. Raises for an entry
// of an unknown dataset class or without JobNo or Sequence; other failures go to the error trap and give false.
bool EditLSDiaryEntry(TDataSet *Entry, int RecsID);
// The name other parts of the program use.
inline bool EditLivestockRecord(TDataSet *Entry, int RecsID)
{
    return EditLSDiaryEntry(Entry, RecsID);
}

// ---- Read-back of a job for the wizard's pages
enum TEditListKind { elNone, elOutline, elGrid };

struct TLSEditRequest {
    int RecsID = 0;
    TEditListKind ListKind = elNone;
    // The items of the page's combos (a combo not given: Has... false).
    bool HasFarmCombo = false, HasCategoryCombo = false, HasMatingCombo = false;
    QStringList FarmItems, CategoryItems, MatingItems;
    int ValueShown = 0;
    int JobNo = 0; // 0: the wizard state's
    int WeaningMatingID = 0;
};

// One entry of the page's outline: a paddock heading (Level 0) or a mob (Level 1) with its object.
struct TLSEditNode {
    QString Text;
    int Level = 1;
    std::unique_ptr<TMobObj> Mob;
    bool Selected = false;
};

using TLSEditGridRow = LSPickLists::TMobGridRow;

struct TLSEditResult {
    bool OK = false;
    int FarmIndex = -1, CategoryIndex = -1, MatingIndex = -1;
    std::vector<TLSEditNode> Nodes;
    std::vector<TLSEditGridRow> GridRows;
    int TotalTally = 0;
    std::array<double, 12> Value{}; // Value[1] .. Value[11]
    bool Flag1 = false, Flag2 = false, Flag3 = false;
};

// The job's saved rows read back for a page: combo choices, the mobs available at the job's moment with the job's
// own mobs selected in them, the job's figures, and for the trading kinds the rows copied into lsMobSelections.
// A job dated later than before is listed as it will be without itself (a replay that is rolled back when this
// routine started the transaction). Raises "Cannot edit unknown livestock dataset... process terminated." for a
// kind it cannot read; other failures are reported and give OK false.
TLSEditResult SetupLSEdit(const TLSEditRequest &Request);

} // namespace LSEditRecs
