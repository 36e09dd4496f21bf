#pragma once
// The client register: the data module holding the register's database, the current client and the user ID.
// Only what the data services need so far; the register's operations join it here.

#include "lib/ovdata/ovData.h"

#include <memory>

// The register's data module; one instance, made on first use by GetMultiClient.
class TdbMultiClient {
public:
    TdbMultiClient();
    ~TdbMultiClient();
    TdbMultiClient(const TdbMultiClient &) = delete;
    TdbMultiClient &operator=(const TdbMultiClient &) = delete;

    // Database name "VEKCBLocal" on alias "VEKClientsAndBudgets".
    TovDatabase *ClientsAndBudgets() const { return FClientsAndBudgets.get(); }

private:
    std::unique_ptr<TovDatabase> FClientsAndBudgets;
};

namespace MultiClient {

// The ID of the open client (1, the main client, until a client switch says otherwise).
extern int CurrentClientID;

// The data module, made on first use; nullptr once the application is terminating.
TdbMultiClient *GetMultiClient();
// The module if it has been made, without making it.
TdbMultiClient *MultiClientIfExists();

// The current user's numeric ID (0: nothing in the program assigns another).
int GetUserID();
void ResetUserID();

} // namespace MultiClient
