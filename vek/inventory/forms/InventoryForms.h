#pragma once
// The inventory screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace InventoryForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowInventoryOfConsumables" (argument: the mode) through Register, and the package dialog to
// UnitsOfMeasure::UnitsDialogs().
void Register(const TScreenRegistrar &Register);
// Runs a handler's Step; a failure reaches the error trap under Routine, never the event loop.
void Guarded(const QString &Routine, const std::function<void()> &Step);

} // namespace InventoryForms
