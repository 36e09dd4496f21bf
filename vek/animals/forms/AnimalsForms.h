#pragma once
// The individual animal screens' library: what it connects at start-up.

namespace AnimalsForms {

// Connects "ShowVIDList" (the tag list window), "ShowAnimalRecords" (argument Embedded, the animal register
// window docked in the main window) and the register's refresh.
void Register();

} // namespace AnimalsForms
