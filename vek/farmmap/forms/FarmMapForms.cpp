#include "vek/farmmap/forms/FarmMapForms.h"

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
}

} // namespace FarmMapForms
