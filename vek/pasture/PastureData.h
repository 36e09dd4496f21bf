#pragma once
// Start-up wiring of the pasture plan store: a client switch forgets the loaded plan.

namespace PastureData {

void Register();

} // namespace PastureData
