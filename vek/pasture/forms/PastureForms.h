#pragma once
// Start-up wiring of the pasture planner's dialogs.

namespace PastureForms {

void Register();

} // namespace PastureForms
