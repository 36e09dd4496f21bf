#pragma once
// The start-up wiring of the list widgets' library.

namespace DbWidgets {

// Puts the browse data modules into the database start-up (program start) and gives the records their notes
// editor.
void Register();

} // namespace DbWidgets
