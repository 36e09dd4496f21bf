#pragma once
// Named, one-time data repairs run after the table structures are brought up to date. A runner takes an ordered
// list of steps; a named step runs once (its name is the key of a Boolean setting that records it), a step with
// an empty name runs every time.

#include "vek/clients/SwitchOptions.h"

#include <QString>

#include <functional>
#include <vector>

class TProgress;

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
                    TProgress *Progress, const QString &FirstParagraph);

// True when client data is processed: neither vdVEKData nor vdMappingData, or vdVEKData.
bool ClientDataProcessed(TValidateOptions Options);

// Pieces of the loop the schema-hooked runners share.
// The trace lines "Validate Options : ...", "Process All Data : ON" and the like.
void TraceValidateOptions(const QString &RunnerName, TValidateOptions Options);
// The failure question's text around the runner's first paragraph.
QString FailureQuestionText(const QString &FirstParagraph);
// The loop of the routines around the schema processor: every step runs, a named one only while its done flag
// at FlagLocation is False (0: no flags), and its flag is set once it returned; failures are collected and the
// remaining steps still run. Done(i, count) follows each step that returned. Ends like the runners when a step
// failed.
void RunSchemaHookSteps(const QString &RoutineName, const TUpdateStepList &Steps, int FlagLocation,
                        const std::function<void(int Done, int Count)> &Done);
// Asks whether to make an error report of ErrorList (Yes shows it in the error trap), then raises EAbort.
[[noreturn]] void ReportFailures(const QString &RunnerName, const QString &ErrorList, const QString &FirstParagraph);

} // namespace DataUpdates
