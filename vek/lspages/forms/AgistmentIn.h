#pragma once
// The agistment-in page of the livestock wizard: other owners' stock taken onto the farm for a weekly fee, one
// line per mob (chosen or made through the mob dialog) with its head and income a head a week; saved as one
// LS_MobStats row per line with the head stocked into the yards.

#include "vek/entry/panels/MultiPanel.h"

class QPushButton;

class TAgistmentInFrm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TAgistmentInFrm(QWidget *Parent = nullptr);
    ~TAgistmentInFrm() override;

    QLabel *stOnlyView, *lblTotal, *lblSANWarning;
    QPushButton *btnSAN;
    QAction *MaintainConsignees;

    // The operation's record kind (28 for an agistment in).
    int RecordSetID = 28;
    // The page's post ran (and the save has not failed since).
    bool Posted = false;
    int TotalHead = 0;
    double TotalWeeklyIncome = 0;

    bool ViewOnly() const;
    // The current line's mob from the mob dialog: its head in the yards before the job with it.
    void MobCodeDialog();
    void UpdateTotals();
    // Sets Finish: head on the page, the notice made (cattle-station mode), not view-only, and the current line a
    // mob with head.
    bool CanFinishAgistment();
    void SANDetailsClick();

protected:
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    // The current line's mob in the wizard's Mobs (found by the line's AutoID), made when missing.
    void SyncRowMob();
    void RemoveRowMob();
    void DeleteUnpostedNotice();
    void SetupGridForMode();
    void FillLookupCombos();
    bool FPostPending = false;
};
