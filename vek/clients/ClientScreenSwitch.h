#pragma once
// The client switch as the client screens (selection, new client, the MultiClient menu) call it. The real switch
// closes and re-points every database and validates them; tests of the screens put their own in its place.

#include "vek/clients/SwitchOptions.h"
#include "vek/base/Registry.h"

#include <functional>

class TProgress;

namespace ClientScreenSwitch {

// ViaSwitchToDB: the plain database switch (SwitchToDB) rather than SwitchToClient.
// Empty puts the real switch back.
struct TSwitcher : std::function<bool(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress, bool ViaSwitchToDB)> {
    using function::function;
    using function::operator=;
};

bool SwitchToClient(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress);
bool SwitchToDB(int ClientID, TSwitchOptions Options, TValidateOptions Validate, TProgress *Progress);

} // namespace ClientScreenSwitch
