#pragma once
// The parts of a Visual ID (tag, year, number).

namespace VisualIDFormat {

// A year of 1000 or more as it is; 80 or less is 2000 + year; 81 to 999 is 1900 + year.
int ExpandVIDYear(int Year);

} // namespace VisualIDFormat
