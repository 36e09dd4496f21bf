/*
 * Returns the stored prefix without reading the record passed in.
 */
#include "vek/animalio/VisualIDParts.h"

QString TCSVVIDObj::GetValue(const TCSVRecord *) const
{
    return FPrefix;
}
