#pragma once
// The animal data exchange screens' library: what it connects at start-up.

namespace AnimalioForms {

// Connects the "Unknown Value" dialog of the import prompts and the matching screen of the animal imports.
void Register();

} // namespace AnimalioForms
