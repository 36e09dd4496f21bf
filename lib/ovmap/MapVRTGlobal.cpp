/*
 * Picks the entry of a rate screen's combo box by its text; the unit overload first turns the unit
 * into text.
 */
#include "lib/ovmap/MapVRTGlobal.h"

#include <QComboBox>

namespace MapVRTGlobal {

void SetVRTUnitComboItemIndex(QComboBox *ComboBox, const QString &Text)
{
    const int index = ComboBox->findText(Text);
    if (index > 0)
        ComboBox->setCurrentIndex(index);
}

void SetVRTUnitComboItemIndex(QComboBox *ComboBox, TVRTUnit Unit)
{
    SetVRTUnitComboItemIndex(ComboBox, VRTUnitAsText(Unit));
}

} // namespace MapVRTGlobal
