#pragma once
// What each column of the program's records may hold when a person types it: quantities, rates, areas, prices and
// weights are not negative and stay below a bound their column shows whole; counts and days are whole. The rules
// are given to the dataset layer (InputRanges), so every field of those columns carries them, in every box and grid
// cell bound to it; a box that is not bound to a field takes its column's rule by name (NumberBoxes::ForColumn).

#include "platform/db/InputRanges.h"

#include <QString>

#include <optional>

namespace InputRules {

// The kinds of number, with their ranges.
TInputRange Area();
TInputRange Rate();
TInputRange Quantity();
TInputRange Price();
TInputRange Weight();
TInputRange Count();
TInputRange Days();
TInputRange Percent();
// A day's rain at a gauge, in millimetres (beyond any day's rain recorded).
TInputRange Rainfall();

// The rule of a column (table without its schema, any case), none for a column the rules leave free.
std::optional<TInputRange> ForColumn(const QString &Table, const QString &Column);

// Gives the rules to the dataset layer (start-up and the test programs' set-up).
void Install();

} // namespace InputRules
