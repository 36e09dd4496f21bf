#pragma once
// The start-up steps that belong to units above the shell (validation, the client switch, the map store, the
// totals): the program connects them before it calls Init, so the shell does not depend on those units. A step
// the program did not connect ends the start-up with an error naming it.

#include "vek/base/Registry.h"

#include <functional>

namespace Initialise {

struct TStartupServices {
    // Schema and static data of the register, work, queries and chemical databases; Force applies the schemas
    // whatever their time stamps.
    std::function<void(bool Force)> ValidateGlobalDatabases;
    // Every client database ("ddfall"), each reported on standard output; True when every one passed.
    std::function<bool(bool Force)> ValidateAllClientDatabases;
    // Opens a client with no options (desktop editions).
    std::function<void(int ClientID)> SwitchToDB;
    // The user's default client (enterprise mode).
    std::function<void()> SwitchToDefaultClientForUser;
    // Opens the map store; raises when it cannot.
    std::function<void()> PrepareVEKMapping;
    // Completes or rolls back the files of a restore a kill interrupted, before any database is opened (optional:
    // a program without restore has none to complete).
    std::function<void()> CompleteInterruptedRestore;
    // Removes the temporary files of earlier runs that died (optional).
    std::function<void()> RemoveLeftovers;

    // Runs a connected step; raises "The start-up step ... is not available" otherwise.
    static void Run(const std::function<void()> &Step, const char *Name);
    static void Run(const std::function<void()> &Call, bool Connected, const char *Name);
};

} // namespace Initialise
