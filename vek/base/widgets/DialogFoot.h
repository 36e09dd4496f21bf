#pragma once
// Room under a dialog's lowest control: a dialog laid out to its edge, or sized to its contents without the
// margin a window keeps, shows its bottom row of buttons pressed against the window's frame, which a person reads
// as a strip cut off under them. Every dialog is given its window's bottom margin as it is first shown.

class QDialog;
class QObject;

namespace DialogFoot {

// The room Dialog needs under its lowest shown control (a button or a box; the style's bottom margin of a window).
int Margin(const QDialog *Dialog);

// How far the lowest shown control of Dialog lies below the line its margin leaves free (0 when none does).
int Shortfall(const QDialog *Dialog);

// Grows Dialog by its shortfall: its layout's bottom margin and its height (a fixed height too).
void Fit(QDialog *Dialog);

// Fits every dialog of the application as it is shown (start-up, and the widget tests' set-up).
void Install();

} // namespace DialogFoot
