#pragma once
// The planned consumables selector of the paddock activities diary and the paddock/season view: the consumables
// that planned jobs or recommendations will use, as a list of the products required (chemicals and paddocks
// chosen, a season or two dates) or month by month in quantities or costs (a season).

#include "vek/reports/forms/SelectReport.h"

class TREP_PlannedConsumables : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TREP_PlannedConsumables(QWidget *Parent = nullptr);

    TSelectorRadioGroup *rgActivityType;

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    // The season Generate reports on: a chosen season, else the list's first, else today's; 0 with two dates.
    int ReportSeason() const;
};

namespace PlannedConsumables {

// Report 0 the products required, 1 the quantities per month, 2 the costs per month; on the planned jobs or the
// recommendations.
void ShowPlannedConsumablesReports(int Report, bool Planned);

} // namespace PlannedConsumables
