/*
 * Hands the progress calls of map work on to ovProgress; only ResetProgress adds to this, setting
 * how often the bar redraws in the new phase.
 */
#include "lib/ovmap/MapProgress.h"

#include <QProgressBar>

#include <cfenv>
#include <cmath>

namespace MapProgress {

void OpenProgress(const QString &Task, const QString &Info, int Max, const std::function<void()> &Work,
                  const QString &Title)
{
    ovProgress::OpenProgress(Task, Info, Max, Work, Title);
}

void ResetProgress(const QString &Info, int Max)
{
    ovProgress::ResetProgress(Info, Max);
    TovProgressForm *form = ovProgress::ProgressForm();
    if (!form)
        return;
    // Halves go to the even neighbour.
    const int rounding = std::fegetround();
    // Five per cent of Max: 50 gives 2.5 and so 2, 30 gives 1.5 and so 2. The rounding mode
    // belongs to the whole thread, so the previous one is put back straight afterwards.
    std::fesetround(FE_TONEAREST);
    form->OnePercent = int(std::nearbyint(std::max(0, Max) * 0.05));
    std::fesetround(rounding);
    form->LastPosition = 0;
    form->ProgressBar->repaint();
}

void UpdateProgress(int Position)
{
    ovProgress::UpdateProgress(Position);
}

void UpdateProgress(const QString &Info)
{
    ovProgress::UpdateProgress(Info);
}

void UpdateProgress(TMapProgressMode Mode, int MSecs)
{
    ovProgress::UpdateProgress(Mode, MSecs);
}

void CloseProgress()
{
    ovProgress::CloseProgress();
}

} // namespace MapProgress
