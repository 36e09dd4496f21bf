#include "vek/animals/sa_DataMod.h"

#include "vek/base/DataModules.h"

Tdm *dm = nullptr;

Tdm::Tdm(QObject *Owner) : QObject(Owner)
{
}

Tdm::~Tdm()
{
    if (dm == this)
        dm = nullptr;
}

namespace sa_DataMod {

void Register()
{
    DataModules::Register(DataModules::ModuleOf(80, QStringLiteral("SingleAnimals"), dm));
}

} // namespace sa_DataMod
