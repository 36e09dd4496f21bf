/*
 * Refills a combo box with the manager's titled legends and picks the selection by legend ID.
 */
#include "lib/ovmap/MapLegend.h"

#include "lib/ovmapbase/MapStore.h"

#include <QComboBox>

void MapLegend::FillLegends(QObject *Control, int LegendID)
{
    auto *box = qobject_cast<QComboBox *>(Control);
    if (!box)
        throw Exception(QStringLiteral("FillLegends: ") +
                        QLatin1String(Control ? Control->metaObject()->className() : "nil") +
                        QStringLiteral(" not supported"));
    // Read before clear() drops the item data. With the first item or nothing selected the ID
    // stays negative, and the first legend is chosen below.
    if (LegendID < 0 && box->currentIndex() > 0)
        LegendID = box->currentData().toInt();
    box->clear();
    for (const auto &legend : TMapManager::Instance()->Legends) {
        const QString title = legend->GetDefaultTitle();
        // Only the title's first line is shown.
        if (!title.isEmpty())
            box->addItem(title.section(QLatin1Char('\r'), 0, 0), legend->LegendID);
    }
    const int at = box->findData(LegendID);
    box->setCurrentIndex(at >= 0 ? at : (box->count() > 0 ? 0 : -1));
}
