#include "vek/farmmap/forms/FarmMapForms.h"

#include "lib/ovmap/MapView.h"
#include "vek/farmmap/forms/FarmMapView.h"
#include "vek/farmmap/forms/JobMapReport.h"

namespace FarmMapForms {

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowJobMapReport"), [](const QVariantList &Args) {
        return QVariant(FarmMap::ShowJobMapReport(Args.value(0).toString(), Args.value(1).toString(),
                                                  Args.value(2).toInt(), Args.value(3, -1).toInt()));
    });
    // The image list of the open farm map window (the command opens the window first).
    Register(QStringLiteral("ShowImageManager"), [](const QVariantList &) {
        if (TFarmMapViewForm *form = FarmMapView::FarmMapViewForm())
            form->ShowImageManagerClick();
        return QVariant();
    });
    // After the map reports: the farm map window, when open, draws its map again.
    Register(QStringLiteral("RedrawFarmMap"), [](const QVariantList &) {
        if (TFarmMapViewForm *form = FarmMapView::FarmMapViewForm(); form && form->MapView)
            form->MapView->InvalidateMap();
        return QVariant();
    });
}

} // namespace FarmMapForms
