#pragma once
// The machinery screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace MachineryForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowWorkLists" (arguments: the page and the options) through Register, and the work lists opener of
// the data services below (WorkLists::ShowWorkLists).
void Register(const TScreenRegistrar &Register);

} // namespace MachineryForms
