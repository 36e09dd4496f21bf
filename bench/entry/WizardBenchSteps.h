#pragma once
// What the activity wizard's benchmarks share: the data-entry map's store made once beside the scaled client, and
// the run of a user's steps inside the wizard's modal loop, one per turn.

#include "bench/entry/BenchMapStore.h"
#include "lib/ovcont/ovWizard.h"
#include "vek/records/forms/PadWizard.h"

#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>

template <class T> T *BenchWizardPage()
{
    return ovWizard::WizardForm ? qobject_cast<T *>(ovWizard::WizardForm->CurrentForm.data()) : nullptr;
}

// The first page: the operation whose name contains Name as an actual, every offered activity ticked when asked.
inline TPadWizardForm *BenchChooseOperation(const char *Name, bool AllActivities = false)
{
    auto *first = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
    for (int i = 0; i < first->lbOperations->count(); ++i)
        if (first->lbOperations->item(i)->text().contains(QLatin1String(Name)))
            first->lbOperations->setCurrentRow(i);
    first->rbActual->setChecked(true);
    for (int i = 0; AllActivities && i < first->ActivitiesList->count(); ++i)
        first->ActivitiesList->item(i)->setCheckState(Qt::Checked);
    return first;
}

// Clicks the open wizard's Finish and gives the milliseconds the click took.
inline double TimeBenchFinish()
{
    QElapsedTimer timer;
    timer.start();
    ovWizard::WizardForm->Commit->click();
    return timer.nsecsElapsed() / 1e6;
}

// Opens the wizard on 10/06/2024 and runs the steps in its loop; a step that clears Ok, or the end of the steps,
// cancels a wizard still open. True when the wizard saved and every step went as expected.
inline bool RunBenchWizard(std::deque<std::function<void()>> Steps, const bool &Ok)
{
    using ovWizard::WizardForm;
    std::function<void()> next = [&] {
        if (!WizardForm)
            return;
        if (!Ok || Steps.empty()) {
            WizardForm->Cancel->click();
            return;
        }
        auto step = std::move(Steps.front());
        Steps.pop_front();
        step();
        QTimer::singleShot(0, next);
    };
    QTimer::singleShot(0, next);
    TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
    const bool saved = PadWizard::ShowPadWizard(date, QStringLiteral("2024"), -999);
    return Ok && saved;
}

// Times the runs as the state's iterations after one untimed run, which fills the lists and prepares the statements
// once per session. A run gives the time it measured in ms, or a negative value; false (the state skipped with
// Failed) when one did.
inline bool TimeBenchWizardRuns(benchmark::State &State, const std::function<double()> &RunOnce,
                                const char *const &Failed)
{
    if (RunOnce() < 0) {
        State.SkipWithError(Failed);
        return false;
    }
    for (auto _ : State) {
        const double ms = RunOnce();
        if (ms < 0) {
            State.SkipWithError(Failed);
            return false;
        }
        State.SetIterationTime(ms / 1000);
    }
    return true;
}
