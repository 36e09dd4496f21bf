#pragma once
// The sowing and planting page of the activity wizard: one row per sown variety with its seed cost, sowing rate and
// quantity for the whole job, batches, seed dressings, depth, row spacing and whether it is the area's main crop;
// above the grid the seed details of the job, which work out the sowing rate a wanted establishment needs. Leaving
// the page forwards settles each area's crop against the crops already growing there; Finish writes the sowing.

#include "vek/entry/PanelPost.h"
#include "vek/entry/CropPost.h"
#include "vek/entry/panels/MultiPanel.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TCropPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TCropPanelForm(QWidget *Parent = nullptr);
    ~TCropPanelForm() override;

    QAction *NewConsumable, *NewEditSeedDressings1;
    QWidget *pnlSeedDetails, *TipPanel;
    QLabel *TipTitle, *lblSeedsPerSqMetreOrFoot, *lblGramsPer, *stKgOrLbsSeedPerAreaRequired,
        *lblSeedWeightPerAreaRequiredUnits, *lblSoilMoistureUnits;
    QLineEdit *edtEstRate, *edtSeedWeight, *edtGermination, *edtFieldLossPerc, *edtSoilMoisture;
    QComboBox *cbSeedWeightPerXSeeds;
    QCheckBox *chkSeedGraded, *chkInoculated;
    QPushButton *btnSeedDetail;

    bool ExistingCropsTested = false;
    bool MainCropDefaulted = false;
    int OrigMainCropID = -1, OrigMainVarietyID = -1;
    double SeedDressingsCost = 0;
    int SeedDressingsCount = 0;
    bool SeedDetailsLoaded = false, SeedDressingsRescaled = false;
    // The existing-crop test's outcome, read by the post.
    bool NewCropsCreated = false;
    int ClashChoice = 2;
    PanelPost::TCropPostState PostState;

    // Seed details are asked on a sowing with the client's soil moisture setting, outside viticulture-only
    // datasets and the Pemberlo option.
    static bool SeedDetailsEnabled();
    void SetMainCropReadOnly(bool ReadOnly);
    void ResetSeedDetails();
    void CalcRequiredSowRate();
    CropPost::TSeedDetails SeedDetails() const;
    void SetPanelTitles(bool Apply);
    void LoadSeedDetailsFromRows();
    // The job editor's rows take their variety's crop, name and units (the records keep none of them).
    void FillVarietyUnits();
    double GetSowRatePerAreaUnit() const;
    bool CanDeleteMainCropRow(bool ShowMessage);
    void SetSeedDressingsText();
    // Settles each area's crop code against the crops already in its season; false keeps the page.
    bool TestExistingCrops();

    // Row handlers, also run by tests as a user's typing would.
    void VarietyIDChange();
    void SowRateChange();
    void TotUnitsChange();
    void BatchDlgCustomDlg() override;
    void SeedDressingsCustomDlg();
    void SeedDetailClick();
    void NewConsumableClick();
    void FillVarieties();
    void LoadRows(TDataSet *Records) override;

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;
    void RowsChanged() override;

private:
    void WireFields();
    void BuildSeedDetails();
    void MainCropRule();
    void RecalcCostHa();
    QString Caption() const;
    bool InMainCropUpdate = false;
    bool FSeedHandlersOn = true;
    CropPost::TCropCodeDraw FCodes;
    std::function<void(TDataSet *)> FBaseNewRecord, FBaseAfterPost;
    const TField *FWiredField = nullptr;
    // The rate, spacing and depth the last variety chosen on a row filled in, so that choosing another variety
    // refills what the user has not typed over since.
    struct TVarietyFill {
        int RecNo = -1;
        double Values[3] = {0, 0, 0};
    } FVarietyFill;
};
