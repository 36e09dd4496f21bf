#pragma once
// The shared calculation progress window as the records library reaches it: the paddocks module, which owns the
// window, fills the two handlers (Registry::Entry<TCalcProgressHandlers>()); without them the records' long
// operations run without a window.

#include <QString>

#include <functional>

class TProgress;

namespace PadGlobals {

// The modal progress window of the records' long work, filled at start-up by the screens' wiring: shows the window
// (Caption, Title, operation Text), runs Work with the window's progress object once it is on screen, and returns
// false when the user cancelled.
using TProgressWork = std::function<void(TProgress &Progress)>;
struct TProgressWindow {
    std::function<bool(const TProgressWork &Work, const QString &Caption, const QString &Title, const QString &Text,
                       bool ShowCancel)>
        Run;
};
// Without a window the work runs at once with a progress object nobody watches.
bool RunWithProgressWindow(const TProgressWork &Work, const QString &Caption, const QString &Title, const QString &Text,
                           bool ShowCancel);

using TShowCalcProgress = std::function<void(const QString &Caption, const QString &Heading, const QString &Line1,
                                             const QString &Line2, const QString &Line3, int Max, bool Close)>;
using TUpdateCalcProgress =
    std::function<void(int Position, const QString &Text1, const QString &Text2, const QString &Text3)>;

struct TCalcProgressHandlers {
    TShowCalcProgress Show;
    TUpdateCalcProgress Update;
};
void ShowCalcProgress(const QString &Caption, const QString &Heading, const QString &Line1, const QString &Line2,
                      const QString &Line3, int Max, bool Close);
void UpdateCalcProgress(int Position, const QString &Text1, const QString &Text2, const QString &Text3);

} // namespace PadGlobals
