#pragma once
// The stock advice notice dialog as the livestock pages reach it: filled by the notice screens when they are built;
// until then the trading pages keep their notice buttons hidden.

#include "platform/rtl/SysUtils.h"

#include <functional>

namespace LSJobServices {

// The notice dialog of a job: its number, the notice mode and the job date.
struct TShowSANForJob : std::function<void(int JobNo, int Mode, TDateTime TheDate)> {
    using function::function;
    using function::operator=;
};

} // namespace LSJobServices
