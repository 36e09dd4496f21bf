#pragma once
// The spray page of the activity wizard: the job's spray conditions (water rate and total water, tank, band and
// configuration, speed and pressure) and the weather while spraying at the top, one row per chemical applied below,
// each row's quantities linked (rate, units per 100 of water, total units, amount from stock, costs). Saved by the
// chemical record writer as one record per area and line.

#include "vek/entry/ChemPanelCalc.h"
#include "vek/entry/panels/MultiPanel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDBGrid;
class TFieldDataLink;
class TwwDBComboBox;
class TwwDBSpinEdit;

class TChemPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TChemPanelForm(QWidget *Parent = nullptr);
    ~TChemPanelForm() override;

    TwwDBSpinEdit *edWaterHa, *edTotalWater, *edTankVolume, *BandEdit, *ConfigEdit, *GroundSpeed, *Pressure;
    QLineEdit *Vigour;
    QLabel *lblGrowthStage, *lblBand, *lblConfig;
    TwwDBComboBox *cbGrowthStage, *cbNozzle;
    TDBGrid *grdWeather;
    // The job's sprayer, offered when the job has machinery: choosing one gives the machinery page its row.
    QLabel *lblSprayer;
    TwwDBComboBox *cbMethod;
    QToolButton *btnLastSprayerCalibrationDetails;
    QAction *BrowseSprayers1, *NewConsumable, *BrowseChemicals, *NewGrowthStage1;
    // The central mixes bar (with the setting "CentralChemMixes"): its list is filled elsewhere; Clear deselects
    // the mix, or with none chosen clears the rows.
    QWidget *ovChemMixes;
    TwwDBComboBox *cbCMMixes;
    QPushButton *btnClear;
    QRadioButton *rbMixesPickList, *rbStandardMethod;
    void btnClearClick();
    // A weather row was posted since the machinery and manual rows last took the spraying hours.
    bool SprayHoursChanged = false;
    std::unique_ptr<TovQuery> ChemRecsSprayWork, tbWeather;
    std::unique_ptr<TDataSource> ChemRecsSprayDataSource, tbWeatherDataSource;

    // The quantities of the current entry row against the spray row.
    ChemPanel::TSprayContext SprayContext() const;
    // Per dosing rule of the current row (it is in edit).
    void RecalcRowByRateType();
    // Hours sprayed over the weather rows.
    double GetSprayHoursTotal() const;
    // The spray row's water rate, band or configuration changed: total water and every line follow.
    void WaterRateChanged();
    void TotalWaterChanged();
    // The sprayers of the work list, the job's one chosen; then the sprayer's rows and edit rules as chosen.
    void FillSprayerList();
    // The sprayer chosen: the machinery page's row moves from the previous sprayer to this one (hours from the
    // weather rows, else the sprayer's default), and the spray row takes its sprayer and tank volume.
    void cbMethodChange();
    // A sprayer of type 4 sets the total water, from which the water rate follows; other types the other way round.
    void SetWaterRateMode();
    // The machinery and manual rows all take Hours, each recalculated as though typed.
    void UpdateMachineryHoursAndCostsForAllMethods(double Hours);
    // The date-time picker of the current weather row's start or stop.
    void WeatherTimeDropDown(TField *Field);
    // The calibration button is offered for a chosen sprayer (in the horticulture edition not of type 4).
    void UpdateCalibrationButton();
    void btnLastSprayerCalibrationDetailsClick();
    void BrowseSprayers1Click();
    // With the company's nozzle settings a chosen nozzle gives the spray row its water rate, speed and pressure.
    void cbNozzleCloseUp();
    void FillNozzleList();
    // The chemicals the rows offer; a new one made from the Tools menu is entered as a new row.
    void FillChemicalList();
    void AddItemClick();
    // The crop set-up's growth stages for the job's crop, then every crop's stages offered.
    void NewGrowthStage1Click();
    // The targets picker for the current row: only chemicals of types F, I, H, T and G have targets.
    void TargetDlgCustomDlg();
    // The batch picker for the current row's amount taken from stock (its total units when that is hidden).
    void BatchDlgCustomDlg();

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    bool Recalculating = false;
    bool m_Wired = false;

    void WireEntryFields();
    void WireSprayFields();
    // The quantities of a line as the chain reads them.
    static ChemPanel::TChemLine LineOf(TDataSet *Row);
    // Runs Step on the current row's quantities and writes back what changed, the guard set meanwhile.
    void RunChain(const std::function<void(ChemPanel::TChemLine &, const ChemPanel::TSprayContext &)> &Step);
    void ConIDChange();
    // The batch cell's picker, offered as the current row's chemical type is tracked (or locations are).
    void ConfigureBatchColumn();
    void CreateSprayRow();
    void UpdateWeatherFooter();
    void ReopenSideTables();
    // The machinery page's row of the method, recalculated after its hours were set underneath.
    void RefreshMachineryRow(int MethodID);
    // Binds a combo's value or a line edit's text to a field of the spray row.
    void BindCombo(TwwDBComboBox *Combo, const QString &Field);
    void BindLine(QLineEdit *Edit, const QString &Field);
    // The sprayer's last calibration: its vehicle's machinery row, tank volume, nozzle and, in the horticulture
    // edition, speed, pressure and water rate.
    void ApplySprayerCalibration(int Sprayer, double Hours);
    // Moving on after the weather changed: asks whether the machinery and manual rows take its hours.
    void AskSprayHours();
    // The sprayer's label, list, calibration button and Tools item.
    void ShowSprayerControls(bool Visible);
    std::vector<std::unique_ptr<TFieldDataLink>> m_Links;
};
