/*
 * Runs ordered lists of data repair steps and records each finished named step as a Boolean
 * setting, so that later runs can pass over it. There are two loops: RunUpdateSteps stops at the
 * first step that fails, while RunSchemaHookSteps carries on and collects the failures. Both keep
 * the error text until the loop is over and then hand it to ReportFailures, which asks the user
 * about an error report and leaves by Abort. A caller therefore gets a normal return only when no
 * step failed.
 */
#include "vek/clients/DataUpdates.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/MessageHooks.h"
#include "vek/clients/Validation.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>

namespace DataUpdates {
namespace {

const QString kMaker = QStringLiteral("Olvenmar Technologies");

QString OnOff(bool Value)
{
    return Value ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Keeps the caller's progress as it was: 0..100 while the steps run, its own maximum and position 0 afterwards.
class TProgressGuard {
public:
    explicit TProgressGuard(TProgress *Progress) : FProgress(Progress)
    {
        // Progress may be null; each method checks for it, so the loop can use the guard without
        // asking.
        if (!FProgress)
            return;
        FMaximum = FProgress->maximum();
        FProgress->setMaximum(100);
    }
    ~TProgressGuard()
    {
        if (FProgress)
            FProgress->setMaximum(FMaximum);
    }
    void Step(int Done, int Count)
    {
        if (!FProgress || Count <= 0)
            return;
        // The division is done in double because an integer division would stay at 0 until the
        // last step. Step 3 of 8 gives 37.5, which is cut to 37.
        FProgress->setProgress(int(double(Done) / Count * 100));
    }
    // A copy would put the caller's maximum back a second time, at a moment nobody expects.
    TProgressGuard(const TProgressGuard &) = delete;
    TProgressGuard &operator=(const TProgressGuard &) = delete;

private:
    TProgress *FProgress;
    int FMaximum = 100;
};

} // namespace

bool ClientDataProcessed(TValidateOptions Options)
{
    // Neither flag means everything, so an empty set gives True, vdMappingData alone gives False
    // and both flags together give True through the second test.
    const bool all = !Options.Contains(vdVEKData) && !Options.Contains(vdMappingData);
    return all || Options.Contains(vdVEKData);
}

void TraceValidateOptions(const QString &RunnerName, TValidateOptions Options)
{
    const bool all = !Options.Contains(vdVEKData) && !Options.Contains(vdMappingData);
    dbUtil::DebugLog(RunnerName, QStringLiteral("Validate Options : ") + MultiClient::ValidateOptionsToText(Options));
    dbUtil::DebugLog(RunnerName, QStringLiteral("Process All Data : ") + OnOff(all));
    dbUtil::DebugLog(RunnerName, QStringLiteral("Process VEK Data : ") + OnOff(all || Options.Contains(vdVEKData)));
    dbUtil::DebugLog(RunnerName,
                     QStringLiteral("Process Mapping Data : ") + OnOff(all || Options.Contains(vdMappingData)));
}

QString FailureQuestionText(const QString &FirstParagraph)
{
    const QString title = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK")
                                                                         : QCoreApplication::applicationName();
    // Each arg call belongs to its own literal and not to the joined text, so a percent sign in
    // FirstParagraph is never taken for a place marker.
    const QString body =
        FirstParagraph + QStringLiteral("\r\n\r\n") +
        QStringLiteral("We recommend you restart your computer and reinstall %1 to correct the error.").arg(title) +
        QStringLiteral("\r\n\r\n") +
        QStringLiteral("If this problem persists then please select the \"Yes\" button to generate an error report, "
                       "which you may then send to your dealer or to %1.")
            .arg(kMaker);
    return body + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Please contact %1 or your dealer if you require further assistance.").arg(kMaker);
}

void ReportFailures(const QString &RunnerName, const QString &ErrorList, const QString &FirstParagraph)
{
    const int answer = VekMessage::AskYesNoCancelNoDefault(RunnerName, QStringLiteral("Error"),
                                                           FailureQuestionText(FirstParagraph), VekMessage::mkError,
                                                           VekMessage::taCenter);
    // Yes only adds the error trap. Each other answer goes straight to the Abort below, so the
    // caller is stopped whatever the user chose.
    if (answer == VekMessage::mrYes) {
        try {
            // Thrown and caught on the spot because ShowErrorTrap wants an exception pointer, and
            // std::current_exception() yields one only inside a handler.
            throw Exception(ErrorList);
        } catch (const Exception &) {
            Errors::ShowErrorTrap(std::current_exception(), RunnerName + QStringLiteral(" - Error List"));
        }
    }
    Abort();
}

// A step that fails is not recorded as done, so it is tried again at the next run; the steps after it wait for
// it, because later repairs may rely on the data an earlier one puts right.
void RunUpdateSteps(const QString &RunnerName, int Location, const TUpdateStepList &Steps, TValidateOptions Options,
                    TProgress *Progress, const QString &FirstParagraph)
{
    dbUtil::DebugLog(RunnerName, QStringLiteral("Start"));
    // The try also covers ReportFailures, so the closing trace line is written when the run ends
    // by EAbort too.
    try {
        TraceValidateOptions(RunnerName, Options);
        const bool forced = Options.Contains(vdForceDataUpdates);
        QString errors;
        {
            // The guard lives in a block of its own: the caller's maximum is back before
            // ReportFailures puts up its question.
            TProgressGuard progress(Progress);
            const int count = int(Steps.size());
            for (int i = 0; i < count; ++i) {
                const TUpdateStep &step = Steps[size_t(i)];
                const bool named = !step.Name.isEmpty();
                // vdForceDataUpdates only bypasses the reading of the flag. A forced step that
                // succeeds still has its flag written again.
                if (named && !forced && ConfigFiler::GetConfigBoolean(Location, step.Name, false))
                    continue;
                const QString text = QLatin1Char('.') + step.Name + QStringLiteral("()");
                if (named)
                    dbUtil::DebugLogLine(QStringLiteral("Start Function : ") + text);
                try {
                    step.Proc();
                } catch (const std::exception &) {
                    // The text has to be taken here, while the exception is still the current one.
                    const QString message = MessageHooks::ExceptionMessage(std::current_exception());
                    if (named)
                        dbUtil::DebugLogLine(QStringLiteral("End Function : ") + text);
                    errors += RunnerName + text + QStringLiteral("\r\n") + message + QStringLiteral("\r\n\r\n");
                    dbUtil::DebugLogLine(QStringLiteral("**** Errors encounted ... the remaining updates wait for "
                                                        "the next run"));
                    dbUtil::DebugLogLine(text);
                    dbUtil::DebugLogLine(message);
                    break;
                }
                if (named) {
                    dbUtil::DebugLogLine(QStringLiteral("End Function : ") + text);
                    // Flags are written one by one and not at the end of the run. If step 3 of 5
                    // fails, steps 1 and 2 stay recorded and the next run begins its work at step
                    // 3, apart from unnamed steps, which are repeated.
                    ConfigFiler::SetConfigBoolean(Location, step.Name, true);
                }
                progress.Step(i + 1, count);
            }
        }
        if (!errors.isEmpty())
            ReportFailures(RunnerName, errors, FirstParagraph);
    } catch (...) {
        dbUtil::DebugLog(RunnerName, QStringLiteral("End"));
        throw;
    }
    dbUtil::DebugLog(RunnerName, QStringLiteral("End"));
}

void RunSchemaHookSteps(const QString &RoutineName, const TUpdateStepList &Steps, int FlagLocation,
                        const std::function<void(int Done, int Count)> &Done)
{
    QString errors;
    const int count = int(Steps.size());
    for (int i = 0; i < count; ++i) {
        const TUpdateStep &step = Steps[size_t(i)];
        // Reading and writing the flag hang on this one condition, so a step without a name or a
        // location leaves no record and runs at each call.
        const bool flagged = FlagLocation != 0 && !step.Name.isEmpty();
        if (flagged && ConfigFiler::GetConfigBoolean(FlagLocation, step.Name, false))
            continue;
        const QString text = QLatin1Char('.') + step.Name + QStringLiteral("()");
        try {
            step.Proc();
            // The flag is set before Done is called. Done is inside the try as well, so an
            // exception from it is listed under this step while the step itself counts as
            // finished.
            if (flagged)
                ConfigFiler::SetConfigBoolean(FlagLocation, step.Name, true);
            if (Done)
                Done(i + 1, count);
        } catch (const std::exception &) {
            const QString message = MessageHooks::ExceptionMessage(std::current_exception());
            errors += RoutineName + text + QStringLiteral("\r\n") + message + QStringLiteral("\r\n\r\n");
            dbUtil::DebugLogLine(QStringLiteral(" errors encounted ... continuing\r\n") + RoutineName + text + message);
        }
    }
    // Asked once for all failures together. By now the steps that succeeded have their flags, so
    // the Abort does not make them run again.
    if (!errors.isEmpty())
        ReportFailures(
            RoutineName, errors,
            QStringLiteral("One or more errors were encountered when attempting to initialise this Application Data."));
}

} // namespace DataUpdates
