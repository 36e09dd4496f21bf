#pragma once
// The start-up wiring of the list widgets' library.

namespace DbWidgets {

// Puts the browse data modules into the database start-up (program start) and gives the records what they reach
// of the screens: the notes editor, the progress window of their long work and the activity wizard on screen.
void Register();

} // namespace DbWidgets
