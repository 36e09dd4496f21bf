/*
 * Keeps named steps in one program-wide list; after A and B are registered, registering A again
 * swaps its step in place, so A still runs before B.
 */
#include "vek/base/ClientDatasetHooks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ClientDatasetHooks {
namespace {

std::vector<std::pair<QString, std::function<void()>>> &Steps()
{
    static std::vector<std::pair<QString, std::function<void()>>> steps;
    return steps;
}

} // namespace

void RegisterMadeByProgram(const QString &Name, std::function<void()> Step)
{
    auto &steps = Steps();
    const auto same = std::find_if(steps.begin(), steps.end(), [&](const auto &S) { return S.first == Name; });
    if (same != steps.end())
        same->second = std::move(Step);
    else
        steps.emplace_back(Name, std::move(Step));
}

void RunMadeByProgram()
{
    // A step must not register a new name from here, as growing the vector would invalidate this
    // loop.
    for (const auto &step : Steps())
        if (step.second)
            step.second();
}

} // namespace ClientDatasetHooks
