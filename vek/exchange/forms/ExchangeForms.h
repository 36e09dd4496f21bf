#pragma once
// The screens of the list exchange, registered with the screen registry and the multi-client commands.

namespace ExchangeForms {

void Register();

} // namespace ExchangeForms
