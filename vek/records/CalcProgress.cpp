#include "vek/records/CalcProgress.h"

#include "vek/base/Registry.h"

namespace PadGlobals {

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
