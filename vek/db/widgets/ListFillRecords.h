#pragma once
// The pickers of the paddock records' screens: season lists, the periods of a budget, the budget names and the
// columns of crop lookup combos. Their data (seasons, budgets, periods) is the records library's.

#include "platform/rtl/SysUtils.h"

class QComboBox;
class QObject;
class TwwDBLookupCombo;

namespace PadGlobals {

// Season lists, newest first: 0 FPYStats, 1 CropStats, 2 and 3 calendar and July-to-June years of the paddock
// diary, 4 pasture records, 5 and 6 calendar and July-to-June years of the livestock diary.
void FillYearsComboBox(int Kind, QComboBox *Combo);
void FillPaddockYearsComboBox(QComboBox *Combo);
// Fills a combo box with the periods from Start to End: "January 2011" per month, or "Mon. 3 January 2011" per
// week, each with its first day's number as item data.
void FillObjectWithBudgetDates(QObject *Picker, bool Monthly, TDateTime Start, TDateTime End);
// The drop-down columns of a crop lookup combo: crop first with viticulture, variety first otherwise.
void SetCropLookupDisplayFields(TwwDBLookupCombo *Combo);

} // namespace PadGlobals

namespace PABR {

// The budgets by name; Mapped gives "name\tID" items, else the ID is the item's object.
void FillBudgetNamesCombo(QObject *Combo, bool Mapped);

} // namespace PABR
