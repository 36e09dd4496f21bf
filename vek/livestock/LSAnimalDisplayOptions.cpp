// Kept apart from the context: the animal codes and the mob objects name their sex types alike.
#include "vek/animals/AnimalCodes.h"
#include "vek/livestock/LSAnimalContext.h"

namespace LSAnimalContext {

bool AnimalDisplayOption(int Option) { return AnimalCodes::AnimalDisplayOption(Option); }
void SetAnimalDisplayOption(int Option, bool Flag) { AnimalCodes::SetAnimalDisplayOption(Option, Flag); }
QString MatingTypeText(const QString &Code) { return AnimalCodes::MatingTypeText(Code); }

} // namespace LSAnimalContext
