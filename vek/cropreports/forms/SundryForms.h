#pragma once
// The sundry consumables reports' selector "Sundry Consumables Reports", by paddocks or by crops: the sundries
// used grouped by area or by sundry item, as standard reports.

#include "vek/reports/forms/SelectReport.h"

class TREP_Sundries : public T_ReportSelector {
    Q_OBJECT
public:
    TREP_Sundries(bool ByCrops, QWidget *Parent = nullptr);
    bool ByCrops = false;

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
};

namespace SundryForms {

void ShowSundryConsumablesReportsSelection(bool ByCrops);

} // namespace SundryForms
