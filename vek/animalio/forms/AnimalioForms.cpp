#include "vek/animalio/forms/AnimalioForms.h"

namespace AnimalioForms {

void Register()
{
}

} // namespace AnimalioForms
