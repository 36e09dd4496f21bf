#pragma once
// What a person may type into a number: each field carries its range (a field's own, else its column's as the
// program's column rules give it, else the bounds of its type), and every box and grid cell that takes typed text
// for a field asks here before the text is stored. The check is for typed input only: values the program itself
// writes are not held to it.

#include <QString>

#include <functional>
#include <optional>

class TField;

struct TInputRange {
  double Min = 0;
  double Max = 0;
  // A count: no fraction.
  bool Whole = false;
};

namespace InputRanges {

// Reads a typed number: the whole text, with the format settings' decimal separator and an optional exponent.
bool ReadNumber(const QString& Text, double& Value);

// The note refusing Text for the column named Column, or empty when Text is empty or a number within Range (any
// number without one): "'-2' is not a valid value for Units /100L. It takes a number from 0 to 99999."
QString Refusal(const QString& Text, const std::optional<TInputRange>& Range, const QString& Column);

// The program's rules by column (its table, without schema, and its name); the program installs them at start-up.
using TColumnRules = std::function<std::optional<TInputRange>(const QString& Table, const QString& Column)>;
void SetColumnRules(TColumnRules Rules);
std::optional<TInputRange> ForColumn(const QString& Table, const QString& Column);

// The range typed text for Field must keep to; none for a field that holds no number.
std::optional<TInputRange> ForField(const TField& Field);
// The note refusing Text typed for Field (naming its column as shown), or empty when the field takes it.
QString FieldRefusal(const TField& Field, const QString& Text);

}  // namespace InputRanges
