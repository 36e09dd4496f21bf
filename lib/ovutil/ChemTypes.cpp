/*
 * Looks a chemical type letter up in a fixed table, ignoring case, and returns its English name.
 */
#include "lib/ovutil/ChemTypes.h"

namespace ChemTypes {

QString GetConsumableTypeDescriptionForChemType(const QString &Letter)
{
    static const struct {
        char Letter;
        const char *Name;
    } kTypes[] = {{'D', "Defoliant"},  {'R', "Regulator"},     {'H', "Herbicide"},   {'I', "Insecticide"},
                  {'F', "Fungicide"},  {'W', "Wetting Agent"}, {'A', "Adjuvant"},    {'O', "Spraying Oil"},
                  {'S', "Seed Dressing"}, {'N', "Nutrient"},   {'T', "Attractant"},  {'G', "Organic"},
                  {'Z', "Fertiliser"}, {'V', "Veterinary Treatment"}, {'E', "Rodenticide"}};
    // Only a single character is looked up, so "HD" falls through to "Other" and at(0) is never
    // called on empty text.
    if (Letter.size() == 1)
        for (const auto &type : kTypes)
            if (Letter.at(0).toUpper() == QLatin1Char(type.Letter))
                return QLatin1String(type.Name);
    return QStringLiteral("Other");
}

} // namespace ChemTypes
