#include "vek/base/Registry.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Registry {
namespace {

struct TResetters {
    std::mutex Lock;
    std::unordered_map<std::type_index, std::function<void()>> ByType;
};

TResetters &Resetters()
{
    static TResetters resetters;
    return resetters;
}

} // namespace

void Detail::AddResetter(const std::type_info &Type, std::function<void()> Reset)
{
    TResetters &r = Resetters();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.ByType.emplace(std::type_index(Type), std::move(Reset));
}

void Reset()
{
    std::vector<std::function<void()>> resets;
    {
        TResetters &r = Resetters();
        std::lock_guard<std::mutex> guard(r.Lock);
        for (const auto &[type, reset] : r.ByType)
            resets.push_back(reset);
    }
    for (const auto &reset : resets)
        reset();
}

} // namespace Registry
