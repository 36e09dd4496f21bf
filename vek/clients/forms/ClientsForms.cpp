#include "vek/clients/forms/ClientsForms.h"

#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/farmmap/FarmMap.h"

namespace ClientsForms {

void Register()
{
    MultiClientCommands::RegisterMultiClientCommands();
    // The multi-client commands save, close and reopen the farm map around a switch.
    auto &hooks = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>();
    hooks.AskSaveMapChanges = [] { FarmMap::AskSaveMapChanges(); };
    hooks.CloseFarmMapView = [](bool ClearMainPanel) { FarmMap::CloseFarmMapView(ClearMainPanel); };
    hooks.PrepareVEKMapping = [] { FarmMap::PrepareVEKMapping(); };
}

} // namespace ClientsForms
