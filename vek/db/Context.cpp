#include "vek/db/Context.h"
#include "vek/base/Registry.h"

#include <QLocale>

EClientNotFound::EClientNotFound(int ID)
    : Exception(QStringLiteral("I was unable to locate the details for Client ID #%1").arg(ID))
{
}

namespace AppContext {

bool TSettings::DefaultMetricUnits()
{
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}

void Reset()
{
    Current = TContext{};
}

int UserID()
{
    return Current.Session.UserID;
}

void SetUserID(int ID)
{
    Current.Session.UserID = ID;
}

int SessionUserID()
{
    return Current.Session.SessionUserID;
}

void SetSessionUserID(int ID)
{
    Current.Session.SessionUserID = ID;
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
