#include "vek/animals/AnimalObjects.h"

QString TAnimalObj::GetSexCode() const
{
    if (!SexCode.isEmpty())
        return SexCode;
    return SexText.trimmed().left(1).toUpper();
}
