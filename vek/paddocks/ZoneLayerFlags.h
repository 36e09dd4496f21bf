#pragma once
// The management zone layers of the current client as the zone list edits them: who may change the flags, the
// work table of layers filled from the zones and the flags written back to every zone of each layer.

namespace ZoneLayers {

// Administrators may change the flags; under Wendmoor a read-only configuration right also makes the list
// read-only.
bool CanEditZoneLayers();
// Refills the work table with the client's distinct layer and flag pairs.
void FillZoneLayers();
// Sets the flag of every zone of the client named like each listed layer, in list order.
void WriteBackZoneLayers();

} // namespace ZoneLayers
