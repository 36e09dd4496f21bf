/*
 * Forwards progress requests to handlers looked up in the registry on each call, so callers need
 * no knowledge of the window itself. With no handler registered, work still runs on the caller's
 * thread, while show and update requests do nothing.
 */
#include "vek/records/CalcProgress.h"

#include "vek/base/Progress.h"
#include "vek/base/Registry.h"

namespace PadGlobals {

bool RunWithProgressWindow(const TProgressWork &Work, const QString &Caption, const QString &Title, const QString &Text,
                           bool ShowCancel)
{
    if (const auto &run = Registry::Entry<TProgressWindow>().Run)
        return run(Work, Caption, Title, Text, ShowCancel);
    TProgress progress;
    Work(progress);
    // Without a window the result depends on whether Work itself marked this local object as
    // cancelled.
    return !progress.isCancelled();
}

void ShowCalcProgress(const QString &Caption, const QString &Heading, const QString &Line1, const QString &Line2,
                      const QString &Line3, int Max, bool Close)
{
    if (const auto &show = Registry::Entry<TCalcProgressHandlers>().Show)
        show(Caption, Heading, Line1, Line2, Line3, Max, Close);
}

void UpdateCalcProgress(int Position, const QString &Text1, const QString &Text2, const QString &Text3)
{
    if (const auto &update = Registry::Entry<TCalcProgressHandlers>().Update)
        update(Position, Text1, Text2, Text3);
}

} // namespace PadGlobals
