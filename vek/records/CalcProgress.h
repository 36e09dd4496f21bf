#pragma once
// The shared calculation progress window as the records library reaches it: the paddocks module, which owns the
// window, fills the two handlers (Registry::Entry<TCalcProgressHandlers>()); without them the records' long
// operations run without a window.

#include <QString>

#include <functional>

namespace PadGlobals {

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
