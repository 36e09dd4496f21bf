#pragma once
// Rows and settings every installation must hold, put right after the schemas were applied: activities and
// operations, machinery operations, livestock types and clean-ups of old settings. Named steps run once per
// installation.

#include "vek/clients/SwitchOptions.h"

class TProgress;

namespace SystemData {

void InitialiseSystemData(TValidateOptions Options, TProgress *Progress);

} // namespace SystemData
