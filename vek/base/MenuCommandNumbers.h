#pragma once
// Stable numbers for menu commands. A stored reference to a command (a favourite report) keeps the command's number,
// never its caption: the number of an action name is the same in every run and every build. The main window's
// library runs the action that carries a number.

#include <QString>

#include <functional>

namespace MenuCommandNumbers {

// The number of an action name ("Favourites1"): positive, never 0.
int NumberOf(const QString &ActionName);

// Runs the main window's command whose action carries Number and says whether there was one; a number no action
// carries does nothing.
struct TRunCommandNumber : std::function<bool(int Number)> {
    using std::function<bool(int)>::function;
};
// The entry, or false when no main window has filled it.
bool RunCommandNumber(int Number);

} // namespace MenuCommandNumbers
