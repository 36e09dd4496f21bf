#pragma once
// Deleting a livestock activity record or its whole job from the livestock diary: the questions (job size, matings
// of several mobs, the plain confirmation, job notes), one transaction for the livestock rows and the animals'
// clean-up, the stock advice, and the stock-number rebuild from the job's date however the deletion ends.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>

class TDataSet;

namespace LSRecDelete {

// Rows of a SELECT (opened with the options); a database error is reported and counts 0.
int GetRecordCountForDS(const QString &SQL, int Options);
// The dataset's current record (its name is the record kind's table name): true when something was deleted.
bool LSDeleteJobOrRecord(TDataSet *DataSet);
// The individual-animal clean-up of the job (with individual animal records only); errors propagate.
void DeleteAnimalRecordsForJob(int RecsID, int JobNo, TDateTime JobDate);

// Failure injection for tests (Registry::Entry<TStepHook>()): called with each step's name before it runs in the
// animal clean-up.
struct TStepHook : std::function<void(const QString &Step)> {
    using std::function<void(const QString &Step)>::function;
};

} // namespace LSRecDelete
