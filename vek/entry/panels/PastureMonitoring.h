#pragma once
// The pasture monitoring page of the activity wizard: one pasture quality reading (site, cover, growth rate, protein,
// energy, fibre, forecast growth, dry matter) and the species present with their share, entered once for the job
// and saved for every area of it.

#include "vek/entry/panels/MultiPanel.h"

class TwwDBSpinEdit;
class TovPanel;

class TPastureMonitoringForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TPastureMonitoringForm(QWidget *Parent = nullptr);
    ~TPastureMonitoringForm() override;

    QAction *NewConsumable;
    QWidget *paPastureQuality;
    QLabel *paMessages;
    TwwDBSpinEdit *edSite, *edPastureCover, *edGrowthRate, *edCrudeProtein, *edMetabolisableEnergy, *edFibre,
        *edForecastPGR, *edDryMatter;
    // The quality reading (PastureRecsWork); the job editor loads one per area, the first is the job's.
    std::unique_ptr<TovQuery> tbPastureQuality;
    std::unique_ptr<TDataSource> tbPastureQualitySource;

    void FillSpecies();
    void NewConsumableClick();

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    void WireFields();
};
