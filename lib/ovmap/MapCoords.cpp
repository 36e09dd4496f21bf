#include "lib/ovmap/MapCoords.h"

#include <QComboBox>

namespace MapCoords {

void FillObjWithCoordSystems(QObject *Control, TMapCoordSystems Systems)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    combo->clear();
    int selected = 0;
    for (int i = 0; i < MapCoordSystemCount; ++i) {
        const auto system = TMapCoordSystem(i);
        if (!Systems.Contains(system))
            continue;
        if (system == DefaultCoordSystem)
            selected = combo->count();
        combo->addItem(CoordSystemAsText(system), i);
    }
    combo->setCurrentIndex(combo->count() ? selected : -1);
}

} // namespace MapCoords
