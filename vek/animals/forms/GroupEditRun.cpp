// The group edit window's run, apart from the window: the livestock wizard's services name their sex type as the
// animal codes do, and the two cannot be read together.

#include "vek/animals/forms/GroupEditForm.h"

#include "vek/livestock/LSJobServices.h"

namespace GroupEditForm {

bool Execute(const TAnimalList *Selected, bool FellBack)
{
    TfmGroupEdit form(Selected, FellBack);
    KeyForms::ShowModal(&form);
    // One rebuild, from the earliest fate change that moved mob numbers.
    if (form.EarliestMove() < 999999)
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, form.EarliestMove(), true, false, true);
    return form.Saved();
}

} // namespace GroupEditForm
