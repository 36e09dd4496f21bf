#pragma once
// What the forms' test support (vek_test_support) adds to the data fixtures of a test program that links it; a data
// test program runs without. Installed once, before the first test.

#include <functional>
#include <memory>

struct TFormSupport {
    // Puts back the forms' program-wide state; runs with the data fixture's own reset, before and after each test.
    std::function<void()> ResetProgramState;
    // Installs the shell's hooks behind a scripted shell; destroying what it returns takes them away again.
    std::function<std::shared_ptr<void>()> InstallShellHooks;
};

namespace FormSupport {

void Install(const TFormSupport &support);
// The installed support; its members are empty in a data test program.
const TFormSupport &Installed();

} // namespace FormSupport
