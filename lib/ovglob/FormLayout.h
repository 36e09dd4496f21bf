#pragma once
// A window's place and size kept in the settings store as "Maximized,Left,Top,Width,Height": the rules the program
// and the libraries beside it share. Both raise; each caller shows its own failure text.

#include <QSize>
#include <QString>

class QWidget;

namespace FormLayout {

// Reset deletes the domain. Otherwise stores the window's bounds ("False",left,top,width,height), or for a
// maximised window "True" with the bounds stored before (for a first store: 50, 50, the screen width - 100 and
// the height in proportion to the screen).
void StoreFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset, QSize Screen);
// Places the window from the stored text, kept on the screen; only a window that may be resized takes the
// stored size and state. Nothing without a stored layout.
void RestoreFormLayout(int Location, const QString &Domain, QWidget *Form, QSize Screen);

} // namespace FormLayout
