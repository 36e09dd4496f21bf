#include "vek/clients/forms/ClientsForms.h"

#include "vek/clients/forms/MultiClientCommands.h"

namespace ClientsForms {

void Register()
{
    MultiClientCommands::RegisterMultiClientCommands();
}

} // namespace ClientsForms
