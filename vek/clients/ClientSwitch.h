#pragma once
// Switching the open client: close what belongs to the old client, point the aliases VEK and Mapping at the new
// client's files, open the data modules again, validate and update the databases and reload the program state
// that depends on the client. Every screen that changes the client goes through SwitchToClient or SwitchToDB.
//
// A switch that fails returns False and puts the previous client back: its files behind the aliases, its ID in
// CurrentClientID and its data modules open. The main window's menus are not touched; a caller re-applies them
// after a successful switch.
//
// The enterprise and mid-tier editions are refused here: without a log-in every user would be user 0 and see
// the client assignments of everyone.

#include "vek/clients/SwitchOptions.h"

#include <QString>

#include "vek/base/Registry.h"

#include <functional>

class TProgress;

namespace MultiClient {

// The switch proper; True when it completed.
bool SetVekClient(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress);
// The switch with the register checks. A register without the main client's row gets it; an ID without a row
// otherwise raises "Unable to select your VEK Database?! (ID n)". Failures other than a failed SetVekClient end
// the program after the "Fatal Error!" box, or with soQuiet reach the caller. Returns SetVekClient's result.
bool SwitchToDB(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress);
bool SwitchToClient(int ClientID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions, TProgress *Progress);
// A GUID that is not registered raises.
bool SwitchToClientByGUID(const QString &GUID, TSwitchOptions SwitchOptions, TValidateOptions ValidateOptions,
                          TProgress *Progress);

// The member names in bit order joined by ", "; "None" for the empty set.
QString SwitchOptionsToText(TSwitchOptions Options);

// The integer of the main database's shared "DefUserClient" setting; Default when missing or not a number.
int GetUserDefaultClient(int Default);
// Rebuilds the current user's report farm filter from the clients assigned to the user.
void FillFarmFilterForUser();
// Private data mode keeps no row 1: the user's lowest-numbered client stands in for it.
void CreateMainDatasetRecordForUser(int &ClientID);
// Copies the open client's register row into its own database when that has none.
void CopyClientInfoToLocalDB();
// Gives every client database without a GUID one, switching to each such client (administrators only).
void EnsureDatabasesHaveGUID();

// The services of other parts of the program that a switch calls on the new client. Each empty one is left out
// of the switch (and traced).
struct TSwitchServices {
    // Rereads the farms the reports of this user cover.
    std::function<void()> RefreshFarmFilter;
    // Rereads which activities are enabled.
    std::function<void()> RefreshActiveActivities;
    // The client data updates.
    std::function<void(TValidateOptions Options, TProgress *Progress)> InitialiseClientData;
};

// What a switch asks of the screens, the map and the shell above this library (Registry::Entry<TSwitchScreens>(),
// filled by their Register()); an empty member is a part that is not there and is left out.
struct TSwitchScreens {
    // Takes the docked view out of the main window; nothing without a main window.
    std::function<void()> ClearMainPanel;
    // The farm map's view closes (ClearPanel: its panel leaves the main window; EAbort when the user cancels the
    // save question) and the new client's map store opens.
    std::function<void(bool ClearPanel)> CloseFarmMapView;
    std::function<void()> PrepareVEKMapping;
    // Closes the map store the way PrepareVEKMapping opened it.
    std::function<void()> UnPrepareVEKMapping;
    // The client whose map the map manager shows.
    std::function<int()> MapClientID;
    std::function<void(int ClientID)> SetMapClientID;
    // The firm switches and terms of the client register.
    std::function<void()> SetCompanySettings;
};

} // namespace MultiClient
