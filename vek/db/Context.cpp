#include "vek/db/Context.h"
#include "vek/base/Registry.h"

EClientNotFound::EClientNotFound(int ID)
    : Exception(QStringLiteral("I was unable to locate the details for Client ID #%1").arg(ID))
{
}

namespace AppContext {
namespace {

int g_userID = 0;
int g_sessionUserID = 0;

} // namespace

int UserID()
{
    return g_userID;
}

void SetUserID(int ID)
{
    g_userID = ID;
}

int SessionUserID()
{
    return g_sessionUserID;
}

void SetSessionUserID(int ID)
{
    g_sessionUserID = ID;
}

QString CurrentClientName()
{
    return Registry::Entry<TClientNameSource>() ? Registry::Entry<TClientNameSource>()() : QStringLiteral("(Unknown)");
}

bool UserIsAdmin()
{
    return Registry::Entry<TUserIsAdminSource>() && Registry::Entry<TUserIsAdminSource>()();
}

TovDatabase *ClientRegister()
{
    return Registry::Entry<TClientRegisterSource>() ? Registry::Entry<TClientRegisterSource>()() : nullptr;
}

} // namespace AppContext
