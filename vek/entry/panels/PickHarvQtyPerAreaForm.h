#pragma once
// The split of one delivered load over the job's areas, typed area by area or spread by worked area: the rows of
// HarvRecsQtyPerAreaWork under the load's key. OK only when the split adds up to the load's total without negative
// quantities; Cancel puts the rows back as built when the editor opened.

#include "vek/db/widgets/PickForms.h"

class QCheckBox;
class QLabel;
class TRightEdit;

class TPickHarvQtyPerAreaForm : public T_PickRecsForm {
    Q_OBJECT
public:
    explicit TPickHarvQtyPerAreaForm(QWidget *Parent = nullptr);

    int Key = 0;
    double Total = 0;
    QString LoadID, UnitsText;
    bool Loading = false;

    QLabel *lblTotUnits, *lblHarvUnits, *lblTitle;
    TRightEdit *edTotUnits;
    QCheckBox *cbxAutoMode;

    // The grid's columns and the rows' handlers, once the rows are shown.
    void WireFields();
    void UpdateAllocatedLabel();
    // Posts the pending row; closes with OK when the split checks.
    void OKClick();
    void edTotUnitsChange();
    // With automatic allocation on: what the rows above the current one (all rows when FromFirst) leave of the
    // total is spread over the rows below by worked area.
    void ProRateRemainingAreasQtyValues(bool FromFirst);
};

namespace PickHarvQtyPerArea {

// The editor for the load Key; true and Total the edited total on OK.
bool ShowPickHarvQtyPerArea(int Key, const QString &LoadID, const QString &UnitsText, double &Total);

} // namespace PickHarvQtyPerArea
