#pragma once
// What the activity wizard asks of the screens above the records, filled by their Register()s.

#include <functional>

namespace PadWizard {

// Services of the paddocks screens the wizard calls (Registry::Entry<TWizardServices>()). Unset, SaveProjectJob
// writes the ProjectJobs row itself and ShowWorkLists shows nothing.
struct TWizardServices {
    std::function<void(int ProjectID, int JobNo)> SaveProjectJob;
    std::function<void(int Page)> ShowWorkLists;
};

} // namespace PadWizard
