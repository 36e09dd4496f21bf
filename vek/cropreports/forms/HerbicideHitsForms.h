#pragma once
// The herbicide resistance reports' selector "Herbicide Resistance Reports" and its listing "Herbicide Group Hits
// on Paddocks": per paddock and resistance group, the herbicide applications of the chosen seasons and their count.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class THerbiResRepForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit THerbiResRepForm(int Mode, QWidget *Parent = nullptr);
    int Mode = 1;

    void FormCreate() override;
    void FillHerbiGroups();
    void PrepareSelections(bool Reload, bool Refill) override;
    void btDoItClick() override;
};

class Tqrep_HerbiGroups : public T_StdListingForm {
public:
    Tqrep_HerbiGroups();
    QString ClassName() const override { return QStringLiteral("Tqrep_HerbiGroups"); }
};

namespace HerbicideHitsForms {

// Mode 2 captions Generate "Generate Graph"; both modes produce the listing.
void ShowHerbicideResistanceReportsSelection(int Mode);
void ShowHerbicideGroupHitsReport(const QString &SQL);

} // namespace HerbicideHitsForms
