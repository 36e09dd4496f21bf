#pragma once
// The labour and contract picker: who did the labour (or contract work) of one cost line and what it cost, one row
// per staff member or contractor in LabrRecsWork under the line's work key, with hours, hourly rate, piece work and
// total; plus pre-configured or additional costs. The caller gets one money amount back, per area unit when asked.

#include "vek/db/widgets/PickForms.h"

class QDoubleSpinBox;
class QLabel;

// Option bits of ShowPickLabour. plo_KeepRateWithoutHours: a typed total cost gives the rate only on a row with
// hours; a row without hours keeps its rate.
enum TPickLabourOption : unsigned char {
    plo_PerArea = 1,
    plo_ViewOnly = 2,
    plo_Contractors = 4,
    plo_Staff = 8,
    plo_KeepRateWithoutHours = 16
};

class TPickLabourForm : public T_PickRecsForm {
    Q_OBJECT
public:
    TPickLabourForm(const QString &CostType, int WorkRecsKey, double DefaultHours, double DefaultRatePerItem,
                    unsigned char Options, QWidget *Parent = nullptr);

    QLabel *stOnlyView, *lblTotalXCosts, *stTotalXCosts, *stTotal, *lblPerX, *stTotalXCostsPerX, *stTotalPerX;
    QDoubleSpinBox *edtAdditional, *edtAdditionalPerX;
    QPushButton *Browse;

    const QString CostType;
    const int WorkRecsKey;
    const unsigned char Options;
    double DefaultHours, DefaultRatePerItem;
    bool RowSelection = false;

    bool ItemsShown() const;
    // The rows' total cost.
    double RowsTotal() const;
    // The amount returned on OK: rows and additional costs, per area unit with plo_PerArea.
    double Result() const;
    void UpdateTotals();
    // Sets the additional costs from the amount the caller holds.
    void SetOpeningTotal(double TotalCost);
    void FillLabourCombo(bool NonCurrent);
    // Columns, captions and the handlers of the rows; every field read only in view-only mode.
    void WireFields();
    // The rows the current worker did, picked in the row picker; the row's plants become its items.
    void RowsDlg();

private:
    bool m_Busy = false;
    // The total of the current row from its hours or items, then the rates derived by Trigger.
    void FromHours();
    void FromItems();
    void DeriveRates(const QString &Trigger);
    void LabrIdChange();
};

namespace PickLabour {

// Opens the picker for the work key's rows; True on OK with TotalCost the rows' sum and the additional costs (per
// area unit with plo_PerArea); on Cancel the key's rows are put back as they were and TotalCost is unchanged.
bool ShowPickLabour(const QString &CostType, int WorkRecsKey, double &TotalCost, double DefaultHours,
                    double DefaultRatePerItem, unsigned char Options);

} // namespace PickLabour
