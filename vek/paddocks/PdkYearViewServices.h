#pragma once
// What the paddock/season view asks of the screens above it, filled by their Register()s.

#include "platform/rtl/SysUtils.h"

#include <functional>

namespace PdkYearView {

// Called with the diary date when "..to D&iary" hands over (Registry::Entry<TSwitchToDiary>(), filled by the
// diary's library); without it the button is hidden.
struct TSwitchToDiary : std::function<void(TDateTime Date)> {
    using std::function<void(TDateTime Date)>::function;
};

} // namespace PdkYearView
