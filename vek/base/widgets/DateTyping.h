#pragma once
// Whole dates typed into the program's date boxes (QDateEdit). The box edits a date part by part, so a date typed
// over it went into the part under the caret and kept the old digits of the rest. Once the whole text is selected
// (Ctrl+A, or the click that brings the focus into the box selects it), what is typed replaces it: the digits and
// separators are taken as they come and read as a date when the box is left (Tab, Enter, a click elsewhere). A text
// that is no date (31/02/2026, one outside the box's range, a box rubbed out), typed whole, is
// refused with a note naming the box, which keeps the text and the focus: the box's date is never replaced by
// another day. Esc gives up the typing.

namespace DateTyping {

// Installs the behaviour for every date box of the application (once; nothing without an application).
void Install();

} // namespace DateTyping
