#include "vek/lspages/forms/LSPagesForms.h"

#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/lspages/forms/TreatDetails.h"
#include "vek/lswizard/LSWizard.h"

namespace LSPagesForms {

void Register()
{
    LSWizard::RegisterPageFactory(101, [] { return new TSelectTreatMobs; });
    LSWizard::RegisterPageFactory(122, [] { return new TTreatDetailsForm; });
}

} // namespace LSPagesForms
