#pragma once
// The spray page of the activity wizard: the job's spray conditions (water rate and total water, tank, band and
// configuration, speed and pressure) and the weather while spraying at the top, one row per chemical applied below,
// each row's quantities linked (rate, units per 100 of water, total units, amount from stock, costs). Saved by the
// chemical record writer as one record per area and line.

#include "vek/entry/ChemPanelCalc.h"
#include "vek/entry/panels/MultiPanel.h"

class QLabel;
class TDBGrid;
class TwwDBComboBox;
class TwwDBSpinEdit;

class TChemPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TChemPanelForm(QWidget *Parent = nullptr);
    ~TChemPanelForm() override;

    TwwDBSpinEdit *edWaterHa, *edTotalWater, *edTankVolume, *BandEdit, *ConfigEdit, *GroundSpeed, *Pressure;
    TDBGrid *grdWeather;
    // The job's sprayer, offered when the job has machinery: choosing one gives the machinery page its row.
    QLabel *lblSprayer;
    TwwDBComboBox *cbMethod;
    QLabel *lblWeatherFooter;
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
    void CreateSprayRow();
    void UpdateWeatherFooter();
    void ReopenSideTables();
    // The machinery page's row of the method, recalculated after its hours were set underneath.
    void RefreshMachineryRow(int MethodID);
};
