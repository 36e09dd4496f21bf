#pragma once
// The livestock wizard pages of this library, registered with the wizard's page registry.

namespace LSPagesForms {

// The mob selection page (page 101) and the treatment details page (page 122).
void Register();

} // namespace LSPagesForms
