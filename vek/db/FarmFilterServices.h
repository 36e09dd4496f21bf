#pragma once
// The farm filter as the libraries below the main window reach it: the main window's library, which keeps the
// filter, fills the entry at start-up. Without it every farm is included and a refresh does nothing.

#include "vek/base/Registry.h"

#include <QString>

#include <functional>

namespace FarmFilterServices {

struct TFarmFilter {
    std::function<bool(const QString &FarmName)> IsFarmIncluded;
    std::function<void()> RefreshFarmFilter;
};

// What the main window does when the filter is refreshed: re-apply its cotton-related menu items (only while it
// exists) and show the caption in its status bar (always, also after a failed refresh).
struct TFarmFilterHooks {
    std::function<void()> ApplyCottonMenus;
    std::function<void(const QString &Caption)> ShowFilterCaption;
};

// Re-applies the main window's cotton-related menu items (nothing without a main window).
inline void ApplyCottonMenus()
{
    if (const auto &apply = Registry::Entry<TFarmFilterHooks>().ApplyCottonMenus)
        apply();
}

inline bool IsFarmIncluded(const QString &FarmName)
{
    const auto &included = Registry::Entry<TFarmFilter>().IsFarmIncluded;
    return !included || included(FarmName);
}

inline void RefreshFarmFilter()
{
    if (const auto &refresh = Registry::Entry<TFarmFilter>().RefreshFarmFilter)
        refresh();
}

} // namespace FarmFilterServices
