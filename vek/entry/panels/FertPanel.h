#pragma once
// The fertiliser page of the activity wizard: one row per fertiliser with its rate per area unit, the quantity and
// cost of the whole job and its batches, each row's values kept consistent; special blends made or picked here.
// Saved as one FertRecs row per row and area (or per constituent of a saved mix under the Pemberlo option).

#include "vek/entry/panels/MultiPanel.h"

class TFertPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TFertPanelForm(QWidget *Parent = nullptr);
    ~TFertPanelForm() override;

    QAction *NewConsumable, *SpecialBlends, *BrowseSpecialBlends, *BrowseFertilisers1;

    // The row's values after one of them changed; each does nothing while another is at work, and a failed
    // computation gives 0.
    void ConIDChange();
    void RateChange();
    void TotUnitsChange();
    void CostChange();
    void TotCstChange();
    // Adds a row of the fertiliser (after a new fertiliser or a made or picked blend); a once-off blend is taken off
    // the fertilisers in use. Nothing when the fertiliser is not listed.
    void AddFertiliserRow(int ConID);
    // The name a fertiliser is shown with: a special blend as "Special Blend", numbered by the blends already listed.
    QString DisplayNameFor(const QString &Name) const;
    // The applied tonnes of the rows measured by mass.
    void SumAppliedTonnes();
    // The batch picker of the current row.
    void BatchDlgCustomDlg() override;
    void SpecialBlendsClick();
    void BrowseSpecialBlendsClick();
    // Refills the fertilisers offered (those in use, or every one in the job editor).
    void FillKeyCombo();
    // The job editor's load entry; the fertilisers of the rows stay offered.
    void LoadRows(TDataSet *Records) override;

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    void WireFields();
    void RecalcCostHa();
};
