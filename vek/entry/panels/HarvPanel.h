#pragma once
// The harvest delivery page of the activity wizard: one row per delivered load with its class, load ID,
// destination, quantity (in the crop's harvest unit, or in packages of a special harvest unit), prices and value,
// its monitoring readings and, for a job of several areas, its split over the areas. Leaving the page hands the
// job's harvest quantity to the machinery and manual pages; saving writes one HarvRecs row per load and area.

#include "vek/entry/panels/MultiPanel.h"

#include "platform/db/DB.h"

#include <QStringList>
#include <QVariantList>

class THarvPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit THarvPanelForm(QWidget *Parent = nullptr);
    ~THarvPanelForm() override;

    int CropID = -1, HarvestUnit = 0, HarvestUnitPer = 0;
    bool IsCotton = false, SpecialHarvestUnits = false, QtyPerAreaMode = false, AllocationsBuilt = false;
    // The first row posted after a new job: new rows start as its copy.
    QVariantList TemplateRow;
    int LastHarvRecsKey = -1;
    // Units per package of the current row's package; 1 without one.
    double PackMultiplier = 1.0;
    QAction *NewConsumable, *NewDestination, *NewMonitoring, *NewHarvestUnits1;
    QStringList LoadedHarvKeys;

    // The crop's units, classes and destinations, and the layout they call for.
    void Configure();
    // A typed value, quantity or price part; each does nothing while another is at work or the editor loads.
    void PricePartChange();
    void TotUnitsChange();
    void TotalValueChange();
    void ClassChange();
    // With special harvest units: the class price per package of the row.
    void PackIDChange();
    // A budget's yield per area unit gives the load over the job's worked area.
    void YieldChange();
    bool BudgetYield() const;
    // Cotton with its ginning results shown (a budget, or a stored job edited), and a cotton budget.
    bool GinningColumns() const;
    bool CottonBudget() const;
    // An edited actual cotton delivery shows its ginning results without taking them: those columns are skipped
    // and painted read-only.
    bool GinningReadOnly() const;
    static bool IsGinningColumn(const QString &FieldName);
    // The crop's classes (current ones only outside the job editor) as the choices of the class column.
    void FillClasses();
    // The Tools menu: the crop's classes or monitoring items in the crop set-up, the destinations, a new package.
    void NewConsumableClick();
    void NewDestinationClick();
    void NewMonitoringClick();
    void NewHarvestUnits1Click();
    // The job's harvest quantity for the pages costed per harvest unit.
    void PublishHarvestQuantity();
    // Every load's split over the areas, built where missing; with Check, false (after the note) when one does not
    // add up. Without the per-area editor (Wendmoor) the split is rebuilt by area every time and not checked.
    bool SetQtyPerAreaMode(bool Build, bool Check);
    // The per-area editor of the current row.
    void QtyPerAreaDlg();
    // The monitoring picker of the current row.
    void MonitoringDlg();
    QString UnitText() const;

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    // The base's row handlers, which the page's own run first.
    TDataSetNotifyEvent FBaseNewRecord, FBaseAfterPost, FBaseBeforeDelete;
    bool FromQtyPerAreaEditor = false;
    void WireFields();
    bool SeveralAreas() const;
};
