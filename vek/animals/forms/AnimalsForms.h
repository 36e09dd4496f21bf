#pragma once
// The individual animal screens' library: what it connects at start-up.

namespace AnimalsForms {

// Connects "ShowVIDList" (the tag list window).
void Register();

} // namespace AnimalsForms
