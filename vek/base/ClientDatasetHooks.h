#pragma once
// What the areas do to a client dataset this program has made, or has upgraded after making it: such a dataset holds
// none of the rows older versions left behind, so an area marks its repairs of those rows as not needed. Each
// area's Register() adds its step; the client schema's application runs them once the schema stands.

#include <QString>

#include <functional>

namespace ClientDatasetHooks {

// Adds a step, or replaces the one of the same name.
void RegisterMadeByProgram(const QString &Name, std::function<void()> Step);
// Runs every registered step in the order registered.
void RunMadeByProgram();

} // namespace ClientDatasetHooks
