#pragma once
// Trait definitions as the register reads them.

#include <QString>

namespace TraitObjects {

// "Numeric", "Text", "List", "Yes/No" or "Date" for the capital codes N, T, L, B, D; empty otherwise.
QString TraitTypeText(const QString &Code);
// True when the trait records one value per animal (CreateType "S" in either case); false for an ID below 1 or
// an unknown trait.
bool TraitIsSingle(int TraitID);

} // namespace TraitObjects
