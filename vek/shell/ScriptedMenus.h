#pragma once
// The scripted mode's menu commands (ScriptedAnswers.h), chosen as a person chooses them: a menu bar's menu opened
// by a click on its title, each sub-menu by a click on its item, then a click on the item itself at the place the
// menu shows it; a button's pop-up menu opened by a click on that button (a tool button's at its arrow), a context
// menu by the right button on its widget, a tool bar's command by a click on its button. Each answer is empty when
// the command was chosen, else why a person could not choose it (hidden, disabled, on no menu shown, its menu not
// reachable), for the transcript.

#include <QString>

class QAction;
class QWidget;

namespace ScriptedMenus {

// Chooses Action of Form's window (or of the main window's docked screen) from its menu or button.
QString ChooseAction(QWidget *Form, QAction *Action);

// "opener>item" clicks the widget Form holds of that name and chooses the item of that name from the menu that
// shows (a menu the button pops up by its own code); "opener>>item" opens it with the right button instead (a
// context menu); "opener@120x8>>item" presses the right button at that pixel of it (a grid's column title).
// Handled says whether Step is of that kind.
QString ChooseFromOpener(QWidget *Form, const QString &Step, bool &Handled);

// Chord pressed on Target as the keyboard presses it: a shortcut (a menu item's, a button's) takes it first, else
// Target gets the press (with Text) and the release.
void PressChord(QWidget *Target, QKeyCombination Chord, const QString &Text);

} // namespace ScriptedMenus
