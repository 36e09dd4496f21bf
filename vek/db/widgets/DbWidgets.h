#pragma once
// The start-up wiring of the list widgets' library.

namespace DbWidgets {

// Puts the browse data modules into the database start-up (program start) and the lists' and map reports'
// closers into the diaries' entry.
void Register();

} // namespace DbWidgets
