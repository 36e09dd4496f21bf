// The livestock wizard's job as the bulk-add dialog reads it (kept apart: the livestock and animal sex types share
// a name).

#include "vek/animals/forms/BulkAddForm.h"
#include "vek/livestock/LSJobServices.h"

namespace BulkAddForm {

void WizardJob(TDateTime &Date, int &OperationID)
{
    const auto &job = LSJobServices::LSWizardData();
    Date = job.GetJobDate();
    OperationID = job.OperationID;
}

} // namespace BulkAddForm
