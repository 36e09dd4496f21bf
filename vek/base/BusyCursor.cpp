/*
 * Passes busy nesting on to one shared TBusyCount and keeps one replaceable repaint callback; both
 * are built on first use, so calls made during static initialisation find them ready.
 */
#include "vek/base/BusyCursor.h"

#include "lib/ovutil/BusyCount.h"

namespace Global {
namespace {

TBusyCount &Busy()
{
    static TBusyCount count;
    return count;
}

} // namespace

int BusyCount()
{
    return Busy().Count();
}

void BeginBusyCursor()
{
    Busy().Begin();
}

void EndBusyCursor()
{
    Busy().End();
}

void ResetBusyCursor()
{
    Busy().Reset();
}

namespace {

std::function<void(bool)> &Refresher()
{
    static std::function<void(bool)> refresher;
    return refresher;
}

} // namespace

void RefreshActiveForm(bool ProcessMessages)
{
    // Calling an empty std::function would throw std::bad_function_call, hence the test before the
    // call.
    if (Refresher())
        Refresher()(ProcessMessages);
}

void SetActiveFormRefresher(std::function<void(bool ProcessMessages)> Installed)
{
    Refresher() = std::move(Installed);
}

} // namespace Global
