#pragma once
// Named, one-time data repairs run after the table structures are brought up to date. A runner takes an ordered
// list of steps; a named step runs once (its name is the key of a Boolean setting that records it), a step with
// an empty name runs every time.

#include "vek/clients/SwitchOptions.h"

#include <QString>

#include <functional>
#include <vector>

class QProgressBar;

namespace DataUpdates {

struct TUpdateStep {
    QString Name;
    std::function<void()> Proc;
};
using TUpdateStepList = std::vector<TUpdateStep>;

// The shared loop of the user, client and system runners: RunnerName is the trace name
// ("ClientData.InitialiseClientData()"), Location the settings location of the done flags, FirstParagraph the
// runner's own first paragraph of the failure question. Ends with EAbort when any step failed.
void RunUpdateSteps(const QString &RunnerName, int Location, const TUpdateStepList &Steps, TValidateOptions Options,
                    QProgressBar *ProgressBar, const QString &FirstParagraph);

// True when client data is processed: neither vdVEKData nor vdMappingData, or vdVEKData.
bool ClientDataProcessed(TValidateOptions Options);

} // namespace DataUpdates
