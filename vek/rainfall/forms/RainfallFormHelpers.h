#pragma once
// What the rainfall screens share: named buttons, and slots whose failures go to the error trap.

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace RainfallFormHelpers {

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption);
// Runs a slot's work: an exception goes to the error trap under Routine and never leaves the slot.
void Guarded(const QString &Routine, const std::function<void()> &Work);

} // namespace RainfallFormHelpers
