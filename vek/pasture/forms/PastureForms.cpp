#include "vek/pasture/forms/PastureForms.h"

#include "vek/pasture/PastureData.h"

namespace PastureForms {

void Register()
{
    PastureData::Register();
}

} // namespace PastureForms
