#pragma once
// The cost allocation dialog: the share of an activity's cost, in whole percent, that falls in the entry season and
// in each of the four seasons after it. Leaving a share passes what is left of 100 on to the next empty season;
// OK takes only shares that add up to 100.

#include "vek/base/widgets/KeyForms.h"

#include <array>

class QLabel;
class QLineEdit;

class TAllocCostsForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TAllocCostsForm(QWidget *Parent = nullptr);

    std::array<QLabel *, 5> Year;
    std::array<QLineEdit *, 5> Costs;
    QLabel *Total;

    // The remainder of the first season's share goes to the first later season holding 0 or nothing; seasons
    // after the remainder is used up get 0. The total follows, red while it is not 100.
    void CascadeCosts();
    // Closes with OK when the shares add up to 100; otherwise a note and the dialog stays.
    void OKClick();
    // The five shares as typed (nothing counts as 0).
    double Share(int Index) const;

protected:
    // Up and Down move to the previous and the next control.
    bool FormKeyPress(QKeyEvent *Event) override;
};

namespace AllocCosts {

// Shows the dialog for the season and the shares; on OK the five shares are written back. True on OK.
bool ShowCostAllocation(int Season, std::array<double, 5> &Percentages);

} // namespace AllocCosts
