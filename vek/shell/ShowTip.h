#pragma once

#include "vek/base/Registry.h"
// A small modal window with a tip or a short help text, and the two tips the main window shows at its first starts.

#include <QString>

#include <functional>

namespace ShowTipForm {

// Shows the window modally; 7 when "Please don't show this message again" was ticked, else 0.
int ShowTip(const QString &Caption, const QString &Heading, const QString &Title, const QString &LinkAddress,
            const QString &LinkText, bool ShowCheckBox, const QString &Text);
// Kind 0: the demonstration-data tip, 1: the new-features tip; any other Kind shows nothing and gives 0.
int ShowStartupTip(int Kind);
// The address behind the new-features tip's link (an installation setting).
QString InventoryHelpNoteAddress();

// Answers for the modal window instead of the user (tests, scripted runs): called with the window before it is
// shown; the result is taken as though the user closed it then.
class TShowTipDialog;
struct TTipAnswer : std::function<void(TShowTipDialog *)> {
    using function::function;
    using function::operator=;
};

} // namespace ShowTipForm
