#pragma once
// "Generate Breed Indexes...": every animal of the file (whatever its business unit) with a breed and a sex gets
// its breed index values again, each animal in its own transaction; the run reports through a progress object and
// reads its cancel. The log names the animals that failed or lack a breed or sex; their Visual IDs can be stored
// as a tag file that "From CSV File..." lists.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>

class TProgress;

namespace BreedIndexGeneration {

struct TRun {
    bool Cancelled = false; // the user confirmed the cancel
    QStringList Log;        // ends with "CSV Animal List" and the Visual IDs when any animal needs attention
};

// The run. A cancel seen before an animal asks ConfirmCancel: True stops (the values so far kept), False goes on.
// A failing statement rolls back that animal and propagates, ending the run.
TRun GenerateAll(TProgress &Progress, const std::function<bool()> &ConfirmCancel);
// The Visual IDs after "CSV Animal List", moved out of the log with that line.
QStringList TakeTagList(QStringList &Log);
// The tag file of the Visual IDs ("VisualID" heading them) stored as an imported file of kind 0, named
// "Breed Index Generation on " and the moment; its name.
QString StoreTagFile(const QStringList &VisualIDs, TDateTime Now);

} // namespace BreedIndexGeneration
