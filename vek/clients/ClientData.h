#pragma once
// The client data updates: the ordered list of named, one-time repairs that complete the data of a client
// database after its structure was brought up to date, run by InitialiseClientData against the client being
// opened. Each step's done flag lives in the client database itself (settings location 6), so every database
// file runs each step once.

#include "vek/clients/DataUpdates.h"
#include "vek/clients/SwitchOptions.h"
#include "vek/base/Registry.h"

#include <functional>

class TProgress;

namespace ClientData {

// What decides which steps are listed, besides the validation options.
struct TClientDataConditions {
    int ClientID = 0;                   // the client being opened
    bool VitOnlyDataset = false;        // a viticulture-only dataset
    bool CropOnly = false;              // crop-only installation: no livestock or individual-animal steps
    bool Horticulture = false;          // the client flag UseHorticulture
    bool Enterprise = false;            // all clients in one shared database
    bool VEK6DB = false;                // the main schema was applied to this database
    bool FixAgistment1162Issue = false; // the installation-wide record that the agistment fix ran
    bool WeatherAndRainfall = false;    // the client uses both the weather and the rainfall modules
};

// The conditions of the open client, read from the edition flags and the settings store.
TClientDataConditions CurrentConditions();
// The main window's client flag UseHorticulture; until one is installed the setting of that name is read.
struct THorticultureFlag : std::function<bool()> {
    using function::function;
    using function::operator=;
};

// The step list in its order. Calls CreateUniqueDataBaseID once, after the first step, as the list is built.
// Never-forced steps are listed only without vdForceDataUpdates or while their done flag is False.
DataUpdates::TUpdateStepList BuildClientDataSteps(TValidateOptions Options, const TClientDataConditions &Conditions);

// Runs the list for an administrator; does nothing at all for anyone else. Ends with EAbort when a step failed.
void InitialiseClientData(TValidateOptions Options, TProgress *Progress);
// Makes InitialiseClientData the client switch's client data service; called once at start-up.
void InstallSwitchService();

} // namespace ClientData
