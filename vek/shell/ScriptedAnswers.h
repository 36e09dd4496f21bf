#pragma once
// Scripted runs of the program itself (CI, benchmarks, screenshots): with the environment variable
// VEK_SCRIPTED_ANSWERS set, every message box and error trap is answered from it instead of waiting for a user,
// and written to standard error, so that a run without a user neither blocks nor hides what it would have asked.
//
// VEK_SCRIPTED_ANSWERS: comma-separated answers (6 Yes, 7 No, 2 Cancel). "Caption=7" answers every question of
// that caption (the box's title); a plain number answers the next question that has no answer by caption; any
// other question takes its default button. Plain messages are answered OK, error traps Ignore (traps are a
// failure the run reports), tips closed unticked. Empty but set: defaults only.

//
// VEK_SCRIPTED_DIALOGS: what to do in the program's own dialogs, one entry per dialog in the order they appear,
// separated by ";": the dialog's object name, ":", then steps separated by blanks, each naming a child widget by
// its object name (of pages holding one each, the shown page's): "name=text" puts the text into an edit or combo box, selects the list item of that text, or
// clicks the item of that text of an outline (an item below another also by its path, "Farm\Paddock") or the
// first cell of that text of a string grid; "name+=text" ticks the item of that text of a check list and
// "name-=text" clears it; "name[row,Field]=text" types the text into the data grid's cell of that row (from 0) and
// field, choosing it where the column offers a drop-down, the row after the last being a new row, and without
// "=text" opens that cell's dialog (as its "..." button does); a plain "name"
// clicks that button or triggers that menu item (a disabled one fails the step); "name=2" on a page control shows
// its page of that index; and "grab" saves a picture of the dialog where VEK_SCREENSHOT says ("%1" becoming
// "dialog1", "dialog2" ...). In a text a blank is written "%20", ";" "%3B" and "%" "%25". "frmClientAdd:
// edtChildName=Smith btnOK" adds a client "Smith". A dialog not named next is cancelled once it has stood for a
// moment ("Dialog: name | caption -> closed"), so that a run never waits for a user; a window that runs its work
// and closes by itself (property "vekClosesItself") is left to close. An entry without steps ("fmProgress:") is done
// once its window has been shown since the entry before it was taken up, also when it has closed again before the
// script looked (the show events are recorded); one with steps acts only on its window shown. An entry
// may also name a form shown in the main window (a docked diary): it runs once no dialog is open, and its "grab"
// pictures the whole window. An entry whose dialog does not come within 30 seconds while none is open is given up.
// "text*" on an outline selects the first item beginning so; "grid[col,row]=text" on a string grid types the
// text into that cell and leaves it.
// "name=text" on a list view clicks its row whose first column reads so; a plain "name" on a button box presses
// its accepting button, so that a file dialog is answered by "fileNameEdit=/path/file buttonBox". "name=text" on a
// plain text box (a notes memo) replaces its text.
// "table[col,row]=text" on a table of cells types the text into that cell, or chooses the item of that text where
// the cell holds a drop-down; "table=text" chooses the row of its first cell of that text (the step fails when
// none reads so).
// "grid[col,row]>>other[col,row]" drags from a string grid's cell onto another grid's cell (a press, a move and a
// release of the left button).
// "name?=text" checks what a widget shows: a label's, button's, edit's, memo's or combo box's text, or its "shownText"
// (a chart's titles and points), a menu item's caption after its check mark ("[x] " ticked, "[ ] " not), or, named
// by the window's own name, its caption; the step fails unless that holds the text.
// A menu item is chosen as a person chooses it (ScriptedMenus.h): its menu opened from the menu bar, the menu above
// it or the button that carries it, then the item clicked; hidden, disabled or on no menu shown, the step fails.
// "opener>item" clicks the button opener and chooses the item (object name or caption) from the menu that shows, for
// a menu the button pops up by its own code; "opener>>item" opens the widget's context menu with the right button
// ("opener@120x8>>item" at that pixel of it).
// "{Esc}", "{Shift+Tab}", "{Ctrl+Shift+0}" press that key on what has the focus, as the keyboard does: a shortcut it
// stands for takes it first (a screen's maker's items shown by their keys).

// VEK_SCRIPTED_PRINTER: a PDF file that stands for the default printer; printing writes the job into it.

// VEK_SCRIPTED_COMMANDS (vek/main.cpp) may hold window steps besides menu commands: "@name: step step ..." runs
// the dialog steps above on the shown window or docked screen of that object name (waited for up to 30 seconds); there a plain "name" also
// triggers an action of that name (a screen's menu command), and "name@120x80" clicks the widget at that pixel of
// it ("name@@120x80" double-clicks), as on a map. "@FarmMapViewForm: DrawingTools" opens the drawing tools.

#include <QString>
#include <QStringList>

class QWidget;

namespace ScriptedAnswers {

// Installs the scripted presenters when the variable is set; True when it did.
bool InstallFromEnvironment();
// The same from a text (tests).
void Install(const QString &Answers);
// The dialog script alone (tests); "Dialog: name -> done" lines go to the transcript.
void InstallDialogs(const QString &Script);
// Runs one window entry ("name: steps", without its "@") in the shown window, its shown child or the main window's
// docked screen of that name; the step that found nothing, empty when all ran. A
// "Window: entry -> done" line goes to the transcript.
QString RunWindowSteps(const QString &Entry);
// "Cut:" lines for the texts of Window that a person cannot read whole (ScriptedLayoutCheck.h).
void CheckLayout(QWidget *Window);
// Whether entries of the dialog script are still to come.
bool DialogsPending();
// The first entry's wait for its dialog starts again (the main window is up: the start-up's time does not count).
void RestartEntryWait();
// VEK_SCRIPTED_SWEEP: clicks the Add, New and Edit buttons of Window (a docked screen a command opened), each
// dialog they open swept and closed as an unscripted one is.
void SweepOpenersOf(QWidget *Window);
// Removes them.
void Uninstall();
// The lines written so far ("Message: caption | heading | text" and "Trap: routine | message").
QStringList Transcript();

} // namespace ScriptedAnswers
