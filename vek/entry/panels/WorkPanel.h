#pragma once
// The machinery and manual task pages of the activity wizard share one engine: one row per work method with its
// hours, cost units and costs per area unit, each cost component costed by its method's rate and cost-type letter,
// staff and contractor details kept in the labour picker under the row's two keys. The machinery page adds the
// machine's worked area, machinery and fuel costs, the operation filter and the sprayer row owned by the spray page;
// the manual task page has staff and contract labour only, spread over the job's total area.

#include "vek/entry/panels/MultiPanel.h"

class QComboBox;
class QLabel;

class TWorkPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    TWorkPanelForm(int ActivityID, const QString &WorkTable, bool Manual, QWidget *Parent = nullptr);
    ~TWorkPanelForm() override;

    const bool Manual;
    QAction *NewConsumable;

    // The row's costs after its hours (ForCostUnits false) or its cost units changed.
    void RecalcRowCosts(bool ForCostUnits);
    void MethodIDChange();
    // The row's total: the cost per area unit by its worked area (manual tasks: the job's area).
    void SumValChange();
    // The job's quantity (harvest units, water rate or applied tonnes by operation) as every row's cost units
    // (manual tasks: only rows without), when the page's mark asks for it; the mark is cleared.
    void ApplyJobCostUnits();
    // Rows without hours get the job's hours, and so do the labour lines without.
    void FillBlankHours();
    // Staff (Contract false) or contractor details of the current row through the labour picker.
    void LabourDlgCustomDlg(bool Contract);
    // The area the row's per-area costs are spread over.
    double RowArea() const;
    // The filter operation (machinery) and whether it is a harvest delivery.
    int MachOpID = 0;
    bool HarvestDelivery = false;
    bool LabourNoteShown = false;

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;
    // The operation the job's quantities are counted for.
    int OperationID() const;
    virtual void SetupCostUnitColumn() = 0;
    void FillMethods();
    void WireFields();
    double JobAreaAtEntry = 0;
    bool CostTypesCopied = false;

private:
    void SetRowCostUnits();
};

class TMachPanelForm : public TWorkPanelForm {
    Q_OBJECT
public:
    explicit TMachPanelForm(QWidget *Parent = nullptr);

    QComboBox *cbOperation;
    QAction *EditMachineOperations;
    // The spray page's sprayer is one of the rows: it can neither be deleted nor change its method.
    bool HasSprayerRow = false;
    bool IsSprayerRow() const;

    void cbOperationChange();
    // The worked area snaps back to the job's when 0 or larger than the job's area.
    void AreaChange();
    // The default operation of a new job, by its first activity.
    static int DefaultOperationForActivity(int ActivityID);

protected:
    void PanelNew() override;
    void PanelEntry() override;
    void SetupCostUnitColumn() override;

private:
    int m_Preselect = 0;
    void FillOperations(int OnlyMachOpID);
    void UpdateSprayerRowLock();
};

class TManuPanelForm : public TWorkPanelForm {
    Q_OBJECT
public:
    explicit TManuPanelForm(QWidget *Parent = nullptr);
    // A typed total above the row's costs raises its staff labour.
    void TotCstChange();

protected:
    void SetupCostUnitColumn() override;
};
