#pragma once
// "Supplements for": the feeding dialog of one paddock and period, opened from the planner's Supplements page. A
// slider splits the deficit between supplementary feed and nitrogen; the feed table takes a share per feed, the
// nitrogen table one ticked fertiliser; both recommend amounts that the user may overwrite. The arithmetic and the
// writing are PB_ApplyFeeds::TApplyFeeds'.

#include "vek/base/widgets/KeyForms.h"
#include "vek/pasture/PBApplyFeeds.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;

class TfmPBApplySuppFeeds : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfmPBApplySuppFeeds(PB_Classes::TPaddockObj *Paddock, TDateTime Date, QWidget *Parent = nullptr);

    PB_ApplyFeeds::TApplyFeeds Feeds;
    QLabel *pnlTop, *lbFeed, *lbNitrogen, *lblPcntTotal, *lblPeriod;
    QSlider *tbSupplement;
    QGroupBox *grpFeed, *grpNitrogen;
    QTableWidget *grdFeed, *grdNitrogen;
    QSpinBox *spnPeriod;
    QPushButton *btnClear;
    // Single-shot, 500 ms, restarted by every move of the slider.
    QTimer *tmrRecalc;

    // The slider moved: the shares, the labels and the groups follow; the recalculation waits for the timer.
    void SliderChanged();
    // The timer fired: every row recalculated (nothing while the tables are being filled).
    void TimerFired();
    void ShowRows();
    // OK checks the shares and writes the entries before closing.
    void done(int Result) override;

private:
    bool FShowing = false;
};

namespace PB_ApplyFeedsForm {

// The dialog for the paddock and period; true when closed with OK (the entries are then in the paddock's list and
// the split stored).
bool ShowApplyFeeds(PB_Classes::TPaddockObj *Paddock, TDateTime Date);

} // namespace PB_ApplyFeedsForm
