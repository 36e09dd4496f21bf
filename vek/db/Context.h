#pragma once
// What the data services read of the session: the open client, the user, the session number and the user's rights.
// They read only this; the client register and the rights code (vek/clients) keep it current and answer the
// look-ups they own (MultiClient::RegisterContext, called at start-up).

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QString>

#include <functional>

class TovDatabase;

// A client ID without a register row.
class EClientNotFound : public Exception {
public:
    explicit EClientNotFound(int ID);
};

namespace AppContext {

// The ID of the open client (1, the main client, until a client switch says otherwise).
inline int CurrentClientID = 1;

// The current user's numeric ID, and the number that tells concurrent program instances apart in per-user work
// tables.
int UserID();
void SetUserID(int ID);
int SessionUserID();
void SetSessionUserID(int ID);

// The open client's name from the client register; "(Unknown)" while no register answers.
QString CurrentClientName();
// The current user holds the administrator's rights; false while no rights code answers.
bool UserIsAdmin();

// The client register's database, which the database start-up opens first; nullptr while no register answers
// (the program ends).
TovDatabase *ClientRegister();

// The answers of the client register and the rights code, filled by MultiClient::RegisterContext(); an empty entry
// gives the plain answers above.
struct TClientNameSource : std::function<QString()> {
    using function::function;
    using function::operator=;
};
struct TUserIsAdminSource : std::function<bool()> {
    using function::function;
    using function::operator=;
};
struct TClientRegisterSource : std::function<TovDatabase *()> {
    using function::function;
    using function::operator=;
};

} // namespace AppContext
