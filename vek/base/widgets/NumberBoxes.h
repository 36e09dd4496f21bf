#pragma once
// The boxes a person types numbers into. One rule holds for all of them: typing is never interrupted and no
// character typed is dropped (a validator or a spin box that cannot take it keeps it all the same); when the box is
// left (Tab, Enter, a click elsewhere), text that is no number, or a number outside what the box's column may hold
// (InputRanges: not negative for a quantity, rate, area, price or weight, an upper bound that fits the column, whole
// for a count), is refused with one note naming the column ("'-2' is not a valid value for Units /100L. It takes a
// number from 0 to 99999."); the box keeps its text, selected, and the focus for the user to put right. An empty
// box holds no number and passes. The click that left a refused box does nothing more (no button is pressed).
//
// Spin boxes and line edits with a number validator follow the rule by themselves, with their own range; other
// line edits are given their column's rule (ForColumn) or a range of their own (Rule).

#include "platform/db/InputRanges.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QLineEdit;
class QWidget;
class TField;

namespace NumberBoxes {

// Installs the rule for every spin box and number-validated line edit of the application (once).
void Install();

// Whether the box is empty or holds a number its rule takes.
bool HoldsNumber(const QLineEdit *Box);
// Any number (no range); the note is headed by the caption of the box's window.
void RefuseText(QLineEdit *Box);
// A number within Range (any number without one), for the column the note names (the box's label without one).
void Rule(QLineEdit *Box, const std::optional<TInputRange> &Range, const QString &Column = QString());
// The program's rule for the column Column of Table (InputRanges::ForColumn), any number where it has none.
void ForColumn(QLineEdit *Box, const QString &Table, const QString &Column, const QString &Caption = QString());
// Every cell editor View opens holds a number within Range, for the column the note names (the view's column
// title without one): refused when the cell is left, and nothing is written to the cell then.
void RuleCells(QAbstractItemView *View, const std::optional<TInputRange> &Range, const QString &Column = QString());
// The range of the field the box is written to (InputRanges::ForField), read when the box is checked; a field
// that holds no number makes it no number box.
void ForField(QLineEdit *Box, std::function<const TField *()> Field);
// Whether the rule holds Box: a ruled line edit, a spin box or a number-validated line edit.
bool IsNumberBox(const QWidget *Box);
// The note refusing what Box holds now, empty when it passes (any box: a ruled line edit, a spin box, a
// number-validated line edit; empty for others).
QString Refusal(const QWidget *Box);
// For a save: true when every box passes; otherwise the note for the first that does not, which takes the focus.
bool CheckBoxes(const QList<QLineEdit *> &Boxes);
// A box refused as the focus left it for a click: that click goes no further (no button is pressed by it).
void HoldLeavingClick();
// The name the note gives a box: its column where one was given, else its label's text, else its window's title.
QString ColumnName(const QWidget *Box);

// A money box shows its number as money (the currency symbol and its decimals, "$45.00") while it is not typed
// into, and the plain number while it is; text that is no number is left as typed.
void ShowMoney(QLineEdit *Box);
// Puts a number (as typed, empty for none) into a box, shown as money where the box is a money box.
void SetNumber(QLineEdit *Box, const QString &Number);
// The number a box holds as typed, whether or not it is shown as money.
QString Number(const QLineEdit *Box);

} // namespace NumberBoxes
