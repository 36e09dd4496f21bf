#pragma once
// The work lists screen as the data services below the screens reach it: its pages, and the opener the screens
// library connects at start-up (MachineryForms::Register).

#include <functional>

namespace WorkLists {

enum TPage : int {
    pgMachinery,
    pgManualTasks,
    pgStaff,
    pgProjects,
    pgOtherCosts,
    pgPaymentTypes,
    pgBasePayments,
    PageCount
};

// Opens the screen at Page with the screen's options (Registry::Entry<TShowWorkLists>()); unset, nothing opens.
struct TShowWorkLists : std::function<void(int Page, unsigned char Options)> {
    using std::function<void(int Page, unsigned char Options)>::function;
};

} // namespace WorkLists
