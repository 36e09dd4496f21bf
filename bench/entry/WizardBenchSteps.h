#pragma once
// What the activity wizard's benchmarks share: the data-entry map's store made once beside the scaled client, and
// the run of a user's steps inside the wizard's modal loop, one per turn.

#include "bench/entry/BenchMapStore.h"
#include "lib/ovcont/ovWizard.h"
#include "vek/records/forms/PadWizard.h"

#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>

template <class T> T *BenchWizardPage()
{
    return ovWizard::WizardForm ? qobject_cast<T *>(ovWizard::WizardForm->CurrentForm.data()) : nullptr;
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
