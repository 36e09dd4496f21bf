#pragma once
// The animal data exchange screens' library: what it connects at start-up.

namespace AnimalioForms {

// Connects the "Unknown Value" dialog of the import prompts, the matching screen of the animal imports and the
// screen "ShowSavedImportFormats" (arguments save mode and file type; the chosen FormatID or -1).
void Register();

} // namespace AnimalioForms
