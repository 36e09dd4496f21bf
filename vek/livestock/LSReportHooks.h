#pragma once
// The livestock reports the mob engine's screens open. They are laid out on the report framework's listing base,
// a screens library of their own floor, whose Register() fills Registry::Entry<THooks>(); until then each is empty and
// the diary's items that run it stay disabled.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QString>

#include <functional>

namespace LSReportHooks {

struct THooks {
    // Previews livestock numbers by farm, category, sex and mob as at a date for the query text; Detailed shows
    // the mobs' lines.
    std::function<void(const QString &SQL, bool Detailed, TDateTime AsAtDate)> ShowReconciliationReport;
    // The diary report table (filled beforehand) grouped by date or by paddock; AllRows drops the report
    // selector's record filter.
    std::function<void(const QString &Title, bool AllRows, bool ShowNotes)> ShowLADiaryByDateReport;
    std::function<void(const QString &Title, bool AllRows, bool ShowNotes)> ShowLADiaryByPaddockReport;
    // Previews the printed stock advice notice of the job; True when the user printed it from the preview.
    std::function<bool(int JobNo, int SANType)> PrintSANForJob;
};

} // namespace LSReportHooks
