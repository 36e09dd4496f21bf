#pragma once
// The irrigation page of the activity wizard: one row per water source (or, in valve mode, per valve of the job's
// areas) with the hours it ran, its output per hour and in total, the depth applied and its cost. In emitter mode
// the one row is the "Emitters" source, whose output comes from the emitters of the paddocks or perennial blocks.
// Saved as one IrriRecs row per row and area, the totals shared by the areas' worked areas.

#include "vek/entry/panels/MultiPanel.h"

class TIrriPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TIrriPanelForm(QWidget *Parent = nullptr);
    ~TIrriPanelForm() override;

    QAction *NewConsumable, *NewEditPaddocks1;
    // The client's water sources (all of them; the pick list holds those the mode offers).
    std::unique_ptr<TovQuery> PumpList;

    // Fixed when the page is made.
    bool EmitterMode = false, ValveMode = false;
    // The valve warning was shown for this page.
    bool ValveMessageShown = false;
    // False only while the water sources are applied again after editing them.
    bool PumpChangeSetsHours = true;
    double PumpOutput = 0, TotalEmitters = 0;

    static bool MetricSystem();
    // Emitter mode over several areas (each area's output its own emitters'): depths read "Various".
    bool IsEmitterPerArea() const;
    bool IsSingleAreaEdit() const;
    static bool IsLoadingEdit();
    // The row's pump (or, without one, the list's current pump) measures a depth.
    bool IsDepthPump();
    bool IsEmittersPump();

    // The row's pump taken over: its unit, basis, output, and hours as asked.
    void ApplyPumpSelection(bool SetHours, bool SetOutput, bool SetUnit, bool SetBasis);
    // The triangle of hours, rates, volumes and depth; each does nothing while another is at work.
    void HoursChange();
    void OutputChange();
    void TotOpChange();
    void AppRateChange();
    void AppRatePerHourChange();
    void RecalcCostAndDepth();
    // Cost per area unit and per emitter.
    void CalcFields();
    // Emitter mode: the per-emitter columns in place of the output per hour.
    void SetOutputColumns();
    void SetValveColumns();
    // Valve mode: one row per valve of the job's areas, kept where it was entered; notes vanished valves or
    // paddocks no longer on their valve once.
    void PrepareWorkTableRecordsForSelectedValves();
    void FillPumpCombo();
    void ClearAllClick();

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;

private:
    bool Updating = false;
    void WireFields();
    void Put(const char *Name, const QVariant &Value);
    double Value(const char *Name) const;
    bool LocateRowPump();
    void StartEmittersRow();
    void SetEntryReadOnly(const QStringList &Names, bool ReadOnly);
    // Runs Step unless another handler is at work (or, with SkipWhileLoading, the editor loads the job).
    void Guard(bool SkipWhileLoading, const std::function<void()> &Step);
};
