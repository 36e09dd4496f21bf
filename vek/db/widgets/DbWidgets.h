#pragma once
// The start-up wiring of the list widgets' library.

namespace DbWidgets {

// Puts the browse data modules into the database start-up (program start), gives the records what they reach
// of the screens (the notes editor, the progress window of their long work, the activity wizard on screen) and
// puts the lists' and map reports' closers into the diaries' entry.
void Register();

} // namespace DbWidgets
