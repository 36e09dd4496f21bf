#pragma once
// Long map work under the one modal progress window: the work is handed over, started once the window shows, and
// reports through the update routines, which also turn the user's Abort into the silent abort.

#include "lib/ovcont/ovProgress.h"

#include <functional>

using TMapProgressMode = TovProgressMode;

namespace MapProgress {

// Runs Work under the window (caption "Progress - " + Title when a title is given); a cancelled or aborted run
// ends in the silent abort. The bar redraws on each rise of one per cent.
void OpenProgress(const QString &Task, const QString &Info, int Max, const std::function<void()> &Work,
                  const QString &Title);
// The next phase: a new range (negative counts as 0) drawn in steps of five per cent from 0; Info when given.
void ResetProgress(const QString &Info, int Max);
void UpdateProgress(int Position);
void UpdateProgress(const QString &Info);
// MSecs below 1000: the ticker's interval.
void UpdateProgress(TMapProgressMode Mode, int MSecs);
// The work is finished: the bar full, the window closing when the work returns.
void CloseProgress();

} // namespace MapProgress
