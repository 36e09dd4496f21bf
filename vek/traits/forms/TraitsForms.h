#pragma once
// Connects the traits screens to the program.

namespace TraitsForms {

void Register();

} // namespace TraitsForms
