#include "vek/farmmap/forms/FarmMapForms.h"

#include "lib/ovmap/MapView.h"
#include "vek/farmmap/forms/FarmMapView.h"
#include "vek/farmmap/forms/JobMapReport.h"
#include "vek/farmmap/forms/MapReports.h"
#include "vek/farmmap/forms/VRTProjects.h"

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
            form->ShowImageManager(true);
        return QVariant();
    });
    // The thematic map reports dialog.
    Register(QStringLiteral("ShowMapReports"), [](const QVariantList &) {
        MapReports::ShowMapReports();
        return QVariant();
    });
    // The prescription projects: the picker answers the chosen ID, the set-up works on the farm map's view.
    Register(QStringLiteral("PickVRTProject"),
             [](const QVariantList &) { return QVariant(VRTProjects::PickVRTProject()); });
    Register(QStringLiteral("ShowVRTProject"), [](const QVariantList &Args) {
        TFarmMapViewForm *form = FarmMapView::FarmMapViewForm();
        return QVariant(VRTProjects::ShowVRTProject(Args.value(0).toInt(), form ? form->MapView : nullptr));
    });
    // After the map reports: the farm map window, when open, draws its map again.
    Register(QStringLiteral("RedrawFarmMap"), [](const QVariantList &) {
        if (TFarmMapViewForm *form = FarmMapView::FarmMapViewForm(); form && form->MapView)
            form->MapView->InvalidateMap();
        return QVariant();
    });
}

} // namespace FarmMapForms
