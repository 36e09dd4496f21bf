#pragma once
// Record URIs: text made from the clock that identifies a record across databases, so that rows of one client
// can be matched by URI when datasets are merged, exported and imported.

#include <QString>

class TDataSet;

namespace URI {

// The current date-time as a day number rounded to 10 decimals, written with "." (for example
// "46000.4166666667"). Two URIs of one process never coincide: one asked for before the clock has moved on takes
// the next value after the last one given out.
QString GenerateURI();
// Writes a new URI into the record being edited or inserted when it has none (NULL, "" or "0"), or always with
// Force (bit 0). Returns what was written, empty when nothing was. Never raises.
QString AssignURI(TDataSet *DataSet, int Force);

} // namespace URI
