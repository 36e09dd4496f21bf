#include "vek/reports/forms/ReportsForms.h"

#include "vek/reports/forms/ovRepPreview.h"

namespace ReportsForms {

void Register()
{
    ovRepPreview::RegisterPreviewInterface();
}

} // namespace ReportsForms
