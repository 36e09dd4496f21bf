#pragma once
// The variable-rate vocabulary (lib/ovmapbase/MapVRTGlobal.h) and the unit combo boxes of the rate screens.

#include "lib/ovmapbase/MapVRTGlobal.h"

class QComboBox;

namespace MapVRTGlobal {

// Selects the item reading the unit's text, only when it is found past the first item.
void SetVRTUnitComboItemIndex(QComboBox *ComboBox, TVRTUnit Unit);
void SetVRTUnitComboItemIndex(QComboBox *ComboBox, const QString &Text);

} // namespace MapVRTGlobal
