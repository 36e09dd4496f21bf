#pragma once
// What the data services ask of the main window. The main window registers itself when it is created and
// unregisters when it closes; until then (and in tests without a window) there is none, and the services that
// would show progress or counts on it do nothing.

#include <QString>

#include <functional>

class QAction;

class TMainWindowHooks {
public:
    virtual ~TMainWindowHooks() = default;
    // The window and its status bar are visible.
    virtual bool StatusBarShowing() const = 0;
    // Whether the main window is on the screen (false while the program starts).
    virtual bool WindowShown() const { return false; }
    // Mode 0 starts a run with Value as maximum, 1 sets the position to Value, 2 advances by one.
    virtual void ShowStatusBarProgress(int Mode, int Value) = 0;
    // Hides the progress bar, clears status panel 1 (when there is more than one panel) and repaints.
    virtual void HideStatusBarProgress() = 0;
    // The text shown beside the progress bar when a run starts (empty: the window's own); a window without such a
    // text ignores it.
    virtual void SetProgressCaption(const QString &Caption) { (void)Caption; }
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &Caption) = 0;
};

namespace Scafold {

// The main window, or nullptr.
TMainWindowHooks *ScafoldForm();
void SetScafoldForm(TMainWindowHooks *Form);
// The menu command the user chose last; the error trap forgets it, so a failed command is not repeated.
extern QAction *LastMenuCommand;
// The budget the cropping report selectors report on (0: actual records).
extern int ReportBudgetID;

// Menu and toolbar commands by the name of their action ("mnuSelectClient"). The units that own a screen register
// its commands; the main window runs the registered command when the action fires and tells the user plainly when
// a command's screen is not part of this build yet.
using TMenuCommand = std::function<void()>;
void RegisterMenuCommand(const QString &ActionName, TMenuCommand Command);
// The registered command, or an empty function.
TMenuCommand MenuCommand(const QString &ActionName);

// A status panel of the main window that names long work ("Deleting Budget...") while it runs: added once with
// the text and width, or removed (the main window's library fills the entry; without a main window nothing shows).
struct TStatusNote {
    std::function<void(bool Show, const QString &Text, int Width)> Show;
};

// Runs the main window's command of a menu item that another window copied into its own menu (the paddock budget
// view's copies of the budget reports), with the copy as the item chosen (LastMenuCommand), so that the command
// knows where it was chosen. The main window's library fills the entry.
struct TCopiedMenuCommand {
    std::function<void(QAction *Copy, const QString &ActionName)> Run;
};

} // namespace Scafold
