#pragma once
// Connects the runtime libraries' shell hooks to the shell's own message box and error trap, so that every
// message and error of the program goes through one box and one trap (and one seam for tests).

#include "lib/ovglob/AppHooks.h"

class TShellHooks : public TAppHooks {
public:
    // A message of the libraries: the shell's box, kind note, centred, captioned with the application's name.
    void ShowMessage(const QString &text) override;
    // A question of the libraries: the shell's box, kind warning, No the default.
    TAppAnswer AskYesNoCancel(const QString &text) override;
    // A library's own message box request: the shell's box with the request's heading, kind, alignment and buttons.
    int ShowMessageBox(const TAppMessageRequest &request) override;
    // A library's input prompt: the shell's input box.
    bool AskForText(TAppInputRequest &request) override;
    // The application's exception handler: the error trap without a routine name; never raises (it runs for slots
    // and event handlers), so Abort there only ends the handler that failed.
    void HandleException(std::exception_ptr e) override;
    // The shell's trap; Abort raises EAbort in the caller.
    void ShowErrorTrap(std::exception_ptr e, const QString &routine) override;
    // The help file's topic of the context (the dialog bases' Help button).
    void ShowHelp(QWidget *window, int helpContext) override;
};

namespace ShellHooks {

// Installs the shell's hooks for the runtime libraries, the message boxes of the data libraries, the base floor's
// forms, the error trap's support report and its listener (start-up, and tests that drive library code).
void InstallShellHooks();

} // namespace ShellHooks
