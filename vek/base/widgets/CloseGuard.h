#pragma once
// A window holding input a person typed and did not save asks before it closes: "Yes" saves it (the window stays
// when the save is refused), "No" throws it away, "Cancel" keeps the window and what was typed. The close box, Esc,
// a window's own Close or Cancel and a settings change that closes windows all ask the same question. What counts
// as unsaved is the window's own test where it gives one; otherwise any key that typed into one of its boxes since
// it was shown or last saved. Every wizard of the program is guarded as it is shown, Yes finishing it.
// Every other dialog of the program with an OK asks the same as it closes other than by its OK (the close
// box, Esc, its Cancel or Close, a reject of its own), where a box a person typed into holds other than it did
// before the first key; Yes runs the dialog's own OK, and a dialog whose OK refuses stays open. A dialog that put a
// question of its own since the person's last key or click (its own "save the changes?") is not asked again. Qt's
// own dialogs, messages, prompts for one value and pickers of a list or a date do not ask, nor does a box that
// only finds (NotInput).

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace CloseGuard {

struct TGuard {
    // Whether the window holds unsaved input; empty: whether a person typed into it since it was shown or saved.
    std::function<bool()> Unsaved;
    // Saves the input; false when it was refused (the window stays open).
    std::function<bool()> Save;
    // Throws the input away (may be empty).
    std::function<void()> Discard;
    // The question; empty: "Do you wish to save the changes made in <window>?".
    QString Question;
};

// Guards Window (a top-level window or a docked view); a second call replaces the guard.
void Guard(QWidget *Window, TGuard Guard);
// Whether Window is guarded and holds unsaved input.
bool HoldsUnsavedInput(const QWidget *Window);
// Typing since now counts as unsaved (after a save).
void MarkSaved(QWidget *Window);
// Asks when Window holds unsaved input: true when it may close (nothing to ask, saved, or thrown away).
bool MayClose(QWidget *Window);
// The guarded windows shown now that hold unsaved input.
QList<QWidget *> UnsavedWindows();

// What is typed into Box (or into any box within it) only finds or filters: it is no input to save.
void NotInput(QWidget *Box);

// Installs the question on closing for every window of the application (once).
void Install();

} // namespace CloseGuard
