#pragma once
// The agistment-in page of the livestock wizard: other owners' stock taken onto the farm for a weekly fee, one
// line per mob (chosen or made through the mob dialog) with its head and income a head a week; saved as one
// LS_MobStats row per line with the head stocked into the yards.

#include "vek/lspages/forms/MobLinesPage.h"

class TAgistmentInFrm : public TMobLinesPage {
    Q_OBJECT
public:
    explicit TAgistmentInFrm(QWidget *Parent = nullptr);
    ~TAgistmentInFrm() override;

    double TotalWeeklyIncome = 0;

    // The current line's mob from the mob dialog: its head in the yards before the job with it.
    void MobCodeDialog();
    void UpdateTotals() override;
    // Sets Finish: head on the page, the notice made (cattle-station mode), not view-only, and the current line a
    // mob with head.
    bool CanFinishAgistment();
    void SANDetailsClick();

protected:
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelExit() override;
    void FillPickLists() override;

private:
    void SetupGridForMode();
};
