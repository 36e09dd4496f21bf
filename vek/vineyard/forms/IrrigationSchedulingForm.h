#pragma once
// "Vine Growth and Irrigation Scheduling": dated soil moisture and vine growth readings of a vineyard planting,
// browsed in a season/paddock outline, edited beside it with the planting's irrigation attributes, and the
// irrigation advice with the predicted day of the next irrigation.

#include "vek/base/widgets/KeyForms.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;
class TMultiOutline;
class TovQuery;

class TfmMeradoIrriSched : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmMeradoIrriSched(QWidget *Parent = nullptr);
    ~TfmMeradoIrriSched() override;

    // Fills the phenology list and the outline and selects the first reading group.
    void Prepare();

    TMultiOutline *mol = nullptr;
    QRadioButton *rbByYear = nullptr;
    QRadioButton *rbByPaddock = nullptr;
    QWidget *pnlOutline = nullptr;
    QWidget *pnlRecord = nullptr;
    QLabel *pnlTitle = nullptr;
    QSpinBox *edSeason = nullptr;
    QDateEdit *edTheDate = nullptr;
    QComboBox *cbCrops = nullptr;
    QComboBox *cbGrowthStage = nullptr;
    QLineEdit *edTension[3] = {};
    QRadioButton *rbDepth[3] = {};
    QRadioButton *rbDrySurface = nullptr;
    QRadioButton *rbVisibleMoisture = nullptr;
    QLineEdit *edShoot[10] = {};
    QLineEdit *DBEdit15 = nullptr;
    QLabel *lblAvgShootLengthUnit = nullptr;
    QGroupBox *grpShootLength = nullptr;
    QLabel *imgStressBar = nullptr;
    QSlider *tbAppearanceIndex = nullptr;
    QGroupBox *grpPlanting = nullptr;
    QCheckBox *cbxSandyProfile = nullptr;
    QCheckBox *cbxWaterLimited = nullptr;
    QCheckBox *cbxFrostControlStrategy = nullptr;
    QPushButton *btnSuggest = nullptr;
    QLabel *lblRecmd = nullptr;
    QLabel *lblIrriDays = nullptr;
    QLabel *lblIrriDate = nullptr;
    QPushButton *btnNotes = nullptr;
    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btClose = nullptr;
    QPushButton *Tools = nullptr;
    QMenu *ToolsMenu = nullptr;
    QAction *mniSetupPlan = nullptr;
    QAction *mniGraphSoilMoistureData = nullptr;
    TovQuery *SoilMoistureRecs() const { return FReadings.get(); }
    TovQuery *qryPerennials() const { return FPlanting.get(); }

    // The handlers; each hands its failures to the error trap.
    void molSelect();
    void grpSortByClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnNotesClick();
    void btnSuggestClick();
    void Navigate(int Step);

    // Esc is "&Close": the pending reading is posted first, and the window stays while it cannot be.
    void reject() override;

    int GetSelectedPdkID() const;
    QString GetSelectedSeason() const;
    QString GetSelectedPaddockName() const;

private:
    void Guard(const QString &Routine, const std::function<void()> &Work);
    void FillRecordsOutline(int Order);
    void UpdateControlStates();
    void FillPlantings(bool Preselect);
    void SetPhenology(int GrowthID);
    void ReloadRecords(int PdkID, const QString &Season, int JobNo);
    void ClearRecordControls(bool CloseDatasets);
    void UpdateTitle();
    void MoveDateToSeason();
    void LoadPlanting();
    void LoadReading();
    void ShowIrrigationSchedule(const QString &Threshold);
    void Changed(QObject *Sender);
    void NewRecord();
    void BeforePost();
    void AfterPost();
    bool PostPending();
    int Order() const;
    void closeEvent(QCloseEvent *Event) override;

    std::unique_ptr<TovQuery> FReadings;
    std::unique_ptr<TovQuery> FPlanting;
    bool Loading = false;
    QString FNotes;
};

namespace IrrigationSchedulingForm {

// Creates and prepares the window, shows it modally and frees it.
bool ShowIrrigationScheduling();

} // namespace IrrigationSchedulingForm
