#pragma once
// Boxes outside the grids that take a number (a cost, a rate, a scale): text that is no number is refused when the
// box is left, as a grid's number cell refuses it, with the note "'abc' is not a valid floating point value"; the
// box keeps the focus with its text selected for the user to put right. An empty box holds no number and passes.

#include <QList>

class QLineEdit;

namespace NumberBoxes {

// Whether the box is empty or holds a number.
bool HoldsNumber(const QLineEdit *Box);
// Refuses what is no number each time the box is left (Tab, a click elsewhere, Enter). The note is headed by the
// caption of the box's window.
void RefuseText(QLineEdit *Box);
// For a save: true when every box passes; otherwise the note for the first that does not, which takes the focus
// (no second note when leaving the box for the button that asks for the save has just given it).
bool CheckBoxes(const QList<QLineEdit *> &Boxes);

// A money box shows its number as money (the currency symbol and its decimals, "$45.00") while it is not typed
// into, and the plain number while it is; text that is no number is left as typed.
void ShowMoney(QLineEdit *Box);
// Puts a number (as typed, empty for none) into a box, shown as money where the box is a money box.
void SetNumber(QLineEdit *Box, const QString &Number);
// The number a box holds as typed, whether or not it is shown as money.
QString Number(const QLineEdit *Box);

} // namespace NumberBoxes
