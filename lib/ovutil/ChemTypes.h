// The names of the chemical type letters that consumables and the chemical database share (column ChemType).
#pragma once

#include <QString>

namespace ChemTypes {

// "Herbicide" for "h" or "H", ..., "Veterinary Treatment" for V; "Other" for any other text, the empty one too.
QString GetConsumableTypeDescriptionForChemType(const QString &Letter);

} // namespace ChemTypes
