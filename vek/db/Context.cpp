#include "vek/db/Context.h"

EClientNotFound::EClientNotFound(int ID)
    : Exception(QStringLiteral("I was unable to locate the details for Client ID #%1").arg(ID))
{
}

namespace AppContext {
namespace {

int g_userID = 0;
int g_sessionUserID = 0;

std::function<QString()> &ClientNameSource()
{
    static std::function<QString()> source;
    return source;
}

std::function<bool()> &UserIsAdminSource()
{
    static std::function<bool()> source;
    return source;
}

std::function<TovDatabase *()> &ClientRegisterSource()
{
    static std::function<TovDatabase *()> source;
    return source;
}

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
    return ClientNameSource() ? ClientNameSource()() : QStringLiteral("(Unknown)");
}

bool UserIsAdmin()
{
    return UserIsAdminSource() && UserIsAdminSource()();
}

TovDatabase *ClientRegister()
{
    return ClientRegisterSource() ? ClientRegisterSource()() : nullptr;
}

void SetClientNameSource(std::function<QString()> Source)
{
    ClientNameSource() = std::move(Source);
}

void SetUserIsAdminSource(std::function<bool()> Source)
{
    UserIsAdminSource() = std::move(Source);
}

void SetClientRegisterSource(std::function<TovDatabase *()> Source)
{
    ClientRegisterSource() = std::move(Source);
}

} // namespace AppContext
