#pragma once
// The paddock plans listing: the planned records the diary's report table holds (filled by the caller), grouped
// by job and by paddock (or by date for one paddock and season), each job's notes under it and ruled lines for
// the operator's comments under each paddock.

#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TPADPlansByPdk : public T_StdListingForm {
public:
    TPADPlansByPdk();
    QString ClassName() const override { return QStringLiteral("TPADPlansByPdk"); }

    TQRLabel *lblPdk, *lblFarm, *lblPlan;
    TQRDBText *txtPdk, *txtFarm, *txtPlan;
};

namespace JobPlans {

// Previews the plans of PaDiaryReport: one job's (JobNo above 0), else one paddock's of a season (PdkName given,
// grouped by date; both names bound), else all rows. The title is the caption + " : " + TitleSuffix.
void PreviewPaddockPlans(const QString &TitleSuffix, const QString &PdkName, const QString &Season, int JobNo);

} // namespace JobPlans
