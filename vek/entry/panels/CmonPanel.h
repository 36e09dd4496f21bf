#pragma once
// The monitoring pages of the activity wizard, one class for five activities: crop monitoring (18), disease and pest
// counts (6), weed counts (17), yield estimates (20) and contaminants (29). One row per observation of an item: a
// problem found, a reading, the growth and pest stage, the observer, the count and inspection and a comment. The
// observer, inspection and growth stage carry on to the next row and the next page of the job. Saved for the job's
// first area only, without costs.

#include "vek/entry/panels/MultiPanel.h"

class TCmonPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TCmonPanelForm(int ActivityID, QWidget *Parent = nullptr);
    ~TCmonPanelForm() override;

    // The work table of an activity's rows.
    static QString WorkTableForActivity(int ActivityID);

    QAction *NewConsumable, *EditCropItems, *EditGrowthStage, *EditPestStages1;
    // The crop whose lists are shown: -999 in a viticulture-only dataset, else the job's common crop (-1 mixed).
    int CropID = -1;

    void ConfigureMonitoringColumns();
    void FillObservationItems();
    bool ItemHasPestStages(int ItemID) const;
    // A selected pest stage cell of an item without stages moves on to the observer.
    void SkipPestStageColumn();
    // Yield estimates of a viticulture-only dataset start from the latest day's readings of the first area's crop
    // and a row for every estimate item not among them.
    void PrefillYieldEstimates();
    bool PestStageColumnShown() const;

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;

private:
    bool FillingDown = false;
    void WireFields();
    void AfterRowPosted();
};
