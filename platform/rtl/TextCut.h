#pragma once
// Text cut to the size of the column or edit that keeps it.

#include <QString>

namespace TextCut {

// The text cut to Size units of text, as a string column of that size keeps it: never between the two halves of a
// character outside the basic plane. Size 0 or less leaves the text whole.
QString CutToSize(const QString &Text, int Size);

} // namespace TextCut
