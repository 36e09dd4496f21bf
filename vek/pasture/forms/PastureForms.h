#pragma once
// Start-up wiring of the pasture planner: its data module's hooks, the planner window "ShowPastureBudget" (argument:
// docked, 1 by default) and what the main window asks of the docked planner (Global::TPastureBudgetViewHooks).

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace PastureForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;

// The data module's hooks only.
void Register();
void Register(const TScreenRegistrar &RegisterScreen);

} // namespace PastureForms
