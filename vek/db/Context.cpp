#include "vek/db/Context.h"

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

namespace {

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
