#pragma once
// Connects the stock advice notice screens: "DisplaySANList" (the notice to locate), "ShowTransportAndChargesLists"
// (the page), "ShowAlterMobDescriptions" and the notice dialog of the livestock pages (LSJobServices::TShowSANForJob).

#include <QString>

#include <functional>

namespace AdvicesForms {

void Register();
// Runs a step of a slot: an EAbort ends it quietly, any other error goes to the error trap under Routine.
void Guarded(const QString &Routine, const std::function<void()> &Step);

} // namespace AdvicesForms
