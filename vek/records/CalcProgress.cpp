#include "vek/records/CalcProgress.h"

#include "vek/base/Progress.h"
#include "vek/base/Registry.h"

namespace PadGlobals {

namespace {

TShowCalcProgress &ShowHandler()
{
    static TShowCalcProgress handler;
    return handler;
}

TUpdateCalcProgress &UpdateHandler()
{
    static TUpdateCalcProgress handler;
    return handler;
}

} // namespace

bool RunWithProgressWindow(const TProgressWork &Work, const QString &Caption, const QString &Title, const QString &Text,
                           bool ShowCancel)
{
    if (const auto &run = Registry::Entry<TProgressWindow>().Run)
        return run(Work, Caption, Title, Text, ShowCancel);
    TProgress progress;
    Work(progress);
    return !progress.isCancelled();
}

void SetCalcProgressHandlers(TShowCalcProgress Show, TUpdateCalcProgress Update)
{
    ShowHandler() = std::move(Show);
    UpdateHandler() = std::move(Update);
}

void ShowCalcProgress(const QString &Caption, const QString &Heading, const QString &Line1, const QString &Line2,
                      const QString &Line3, int Max, bool Close)
{
    if (ShowHandler())
        ShowHandler()(Caption, Heading, Line1, Line2, Line3, Max, Close);
}

void UpdateCalcProgress(int Position, const QString &Text1, const QString &Text2, const QString &Text3)
{
    if (UpdateHandler())
        UpdateHandler()(Position, Text1, Text2, Text3);
}

} // namespace PadGlobals
