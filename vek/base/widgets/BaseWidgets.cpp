/*
 * Plugs the widget routines into the hooks of the layers below, so that those layers can show
 * boxes, repaint and ask about locks without naming a widget.
 */
#include "vek/base/widgets/BaseWidgets.h"

#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/CloseGuard.h"
#include "vek/base/widgets/DateTyping.h"
#include "vek/base/widgets/DialogFoot.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/base/widgets/ErrorTrapForm.h"
#include "vek/base/widgets/VekMessageForm.h"

#include "platform/db/Engine.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/InputRules.h"

#include <QTimer>

namespace BaseWidgets {

void Register()
{
    VekMessage::SetFormPresenter(VekMessage::ShowForm);
    Errors::SetWindowPresenter(ErrorTrapForm::ShowWindow);
    Global::SetActiveFormRefresher(Global::RepaintActiveForm);
    DateTyping::Install();
    NumberBoxes::Install();
    CloseGuard::Install();
    InputRules::Install();
    DialogFoot::Install();
    TEngine::SetBusyQuestion(Errors::AskTryAgainInUse);
    // A wait for another program's lock shows the busy cursor at once, until the event loop runs again.
    TEngine::SetBusyWaitShown([] {
        // Pairs one BeginBusyCursor with one EndBusyCursor: of five calls before the event loop
        // runs, the first raises the cursor and four return, then the timer lowers it once and
        // clears the flag for the next wait.
        static bool shown = false;
        if (shown)
            return;
        shown = true;
        Global::BeginBusyCursor();
        QTimer::singleShot(0, [] {
            shown = false;
            Global::EndBusyCursor();
        });
    });
}

} // namespace BaseWidgets
