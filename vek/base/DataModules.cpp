/*
 * Keeps one program-wide list of modules, sorted again at every registration, and hands out copies
 * that later registrations leave unchanged.
 */
#include "vek/base/DataModules.h"

#include <algorithm>

namespace DataModules {
namespace {

std::vector<TDataModule> &Registered()
{
    static std::vector<TDataModule> modules;
    return modules;
}

} // namespace

void Register(TDataModule Module)
{
    std::vector<TDataModule> &modules = Registered();
    const auto same =
        std::find_if(modules.begin(), modules.end(), [&](const TDataModule &M) { return M.Stage == Module.Stage; });
    if (same != modules.end())
        *same = std::move(Module);
    else
        modules.push_back(std::move(Module));
    // A replacement may bring a different Order, so both branches need the sort; being stable, it
    // leaves modules of equal Order in their list order.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const TDataModule &A, const TDataModule &B) { return A.Order < B.Order; });
}

std::vector<TDataModule> Modules()
{
    return Registered();
}

} // namespace DataModules
