#pragma once
// The log-file viewer as the libraries below the main window reach it: the main window's library fills the entry
// at start-up. Without a viewer nothing is shown.

#include "vek/base/Registry.h"

#include <QString>

#include <functional>

namespace LogViewer {

struct TLogViewer {
    // True when closed with the Close button. An empty Caption, a Width or Height of 0 and a FontSize of 0 or less
    // keep the viewer's own caption, size and font.
    std::function<bool(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap,
                       int FontSize)>
        Show;
};

// False without a viewer.
inline bool ShowLogFile(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap,
                        int FontSize)
{
    const auto &show = Registry::Entry<TLogViewer>().Show;
    return show && show(FileName, Caption, Width, Height, WordWrap, FontSize);
}

} // namespace LogViewer
