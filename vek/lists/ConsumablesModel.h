#pragma once
// The rules that hold for a consumable whichever screen edits it: the kind words, the defaults of a new row,
// what is stamped at saving, the name check, the inventory variance limits, the list numbers of the pick lists,
// and the deletion of a consumable with everything that refers to it.

#include <QString>

class TDataSet;

namespace ConsumablesModel {

// The consumable type codes.
enum TConsumableType : int {
    ctFertiliser = 1,
    ctChemical = 2,
    ctSundry = 4,
    ctFertiliserLiquid = 9,
    ctVetTreatment = 16,
    ctSupplementaryFeed = 32,
    ctCropSeed = 64
};

// "Chemical", "Fertiliser" (1 and 9), "Sundry Item", "livestock consumable" (16 and 32); empty for other codes.
QString ConsumableKindWord(int Type);
// The pick list number that MarkListChanged takes for the kind: 3, 5 (1 and 9), 14, 23, 35; -1 for other codes.
int ConsumableListNumber(int Type);
// Marks the kind's pick list changed; nothing for a code without a list.
void MarkConsumableListChanged(int Type);

// Fills the defaults of a new row of the kind (Liquid: a fertiliser that can be applied as liquid). The dataset
// must be in insert state.
void SetNewConsumableDefaults(TDataSet *DataSet, int Type, bool Liquid = false);
// Before every save of a row from a list page or a dialog: TheDate becomes today; a chemical without a letter
// gets "H" and an empty rate type 0.
void PrepareConsumableForSave(TDataSet *DataSet);

// The name check of the add and edit dialogs: the refusal message (ending with "Please try again."), or empty when
// the name may be saved. Name is trimmed first; an edited row is checked only when its name changed.
QString CheckConsumableName(const QString &KindName, const QString &Name, bool IsNew, const QString &OldName);

struct TInvTolerances {
    double Value = 0;
    double Percentage = 0;
    // The default of the item's kind (and letter), shown beside the limit; 0 when the kind has none.
    double DefaultValue = 0;
    double DefaultPercentage = 0;
};
// The variance limits of the consumable: its own values where set, else the default of its type (a chemical: of
// its type and letter), else 0. Errors propagate.
TInvTolerances GetInvTolerances(int ConID);

// Deletes the consumable with everything that carries its ConID (and, for a chemical outside the Sedrowick
// edition, the active ingredients of its inventory purchases), after both questions. DataSet is the list's
// dataset (refused while it is being edited). True when the rows are gone.
bool DeleteConsumable(TDataSet *DataSet, int ConID, const QString &Name, int Type);
// The same for the dataset's current row (its ConID and Consumable).
bool DeleteConsumable(TDataSet *DataSet, int Type);

} // namespace ConsumablesModel
