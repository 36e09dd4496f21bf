#pragma once
// The few services of the application shell that the control libraries call: its message box, the
// application's exception handler, the error trap, help and the calculator. The shell installs its own
// implementation at start-up; until then (and in tools) a plain Qt one answers.

#include "lib/ovutil/AppRequests.h"

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// The input prompt a library asks for: one line of text with a picture mask, refused characters, an optional
// check box, and the password form (each typed character shown as "*"). Text holds the start text and, after
// OK, the answer; Checked the check box's state.
struct TAppInputRequest {
    QString Caption;
    QString Prompt;
    QString EditPrompt;
    QString Mask;
    QString Text;
    // Characters the edit refuses; empty: the prompt's own set. Every character above code 128 is refused too.
    QString RefusedChars;
    // Refuse the characters only as they are typed; text pasted in keeps them.
    bool RefuseTypedOnly = false;
    int MaxLength = 0;
    bool FitWidth = false;
    bool AlignRight = false;
    bool Password = false;
    bool ShowCheck = false;
    QString CheckCaption;
    bool CheckEnabled = true;
    bool Checked = false;
};

class TAppHooks {
public:
    virtual ~TAppHooks() = default;
    // A plain modal message with an OK button.
    virtual void ShowMessage(const QString &text);
    // A warning with Yes, No and Cancel (No the default).
    virtual TAppAnswer AskYesNoCancel(const QString &text);
    // The application's message box; returns the modal result (6, 7 or 2).
    virtual int ShowMessageBox(const TAppMessageRequest &request);
    // The application's input prompt; true after OK, with the answer in the request.
    virtual bool AskForText(TAppInputRequest &request);
    // The application's exception handler: shows the error and returns; silent for EAbort.
    virtual void HandleException(std::exception_ptr e);
    // The error trap naming the routine ("Unit.Routine()"); silent for EAbort.
    virtual void ShowErrorTrap(std::exception_ptr e, const QString &routine);
    virtual void Beep();
    virtual void ShowHelp(QWidget *window, int helpContext);
    // Brings the top-level window titled "Calculator" forward, or opens one.
    virtual void ShowCalculator();
};

namespace AppHooks {

// The installed hooks; never null. SetHooks(nullptr) restores the plain Qt hooks. Not owned.
TAppHooks &Hooks();
void SetHooks(TAppHooks *hooks);

// The calculator window that ShowCalculator opens when none is showing (the controls library registers
// its own; the shell may replace it with an outside program).
void SetCalculatorFactory(std::function<QWidget *()> factory);

// ExceptionMessage, IsAbort, ShowMessage, AskYesNoCancel and HandleException are the data libraries' requests
// (lib/ovutil/AppRequests.h), which the hooks above answer.
// Runs a step for a slot or event handler: whatever it throws goes to HandleException, never to Qt.
void Guarded(const std::function<void()> &step);
void ShowErrorTrap(std::exception_ptr e, const QString &routine);
void Beep();
bool AskForText(TAppInputRequest &request);

// Installs Qt message boxes as the data libraries' MessageHooks (start-up, and tools with a screen).
void InstallMessageBoxes();

} // namespace AppHooks
